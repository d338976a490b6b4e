/*
 * Holds layer names whose position doubles as a bit number, which is why 32 is the limit for a
 * 32-bit mask. A refused SetNames leaves the old table in place.
 */
#include "platform/LayerTable.h"

#include <algorithm>
#include <set>

namespace engine {

int LayerTable::IndexOf(const std::string& name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

const std::string& LayerTable::Name(int index) const {
    static const std::string none;
    return index >= 0 && index < Count() ? names_[static_cast<size_t>(index)] : none;
}

bool LayerTable::SetNames(std::vector<std::string> names) {
    if (names.empty() || names.size() > 32) return false;
    if (std::set<std::string>(names.begin(), names.end()).size() != names.size()) return false;
    names_ = std::move(names);
    return true;
}

std::uint32_t LayerTable::Mask(std::initializer_list<const char*> names) const {
    std::uint32_t m = 0;
    // With layers A, B, C, asking for A and C gives 1 | 4 = 5.
    for (const char* n : names)
        if (int i = IndexOf(n); i >= 0) m |= 1u << i;
    return m;
}

}  // namespace engine
