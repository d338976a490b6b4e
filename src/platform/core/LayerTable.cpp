/*
 * Keeps the layer names and, for each of 32 layer indexes, a mask of the layers it collides with.
 * A name's position in the list is its index and also its bit in every mask, which ties the table
 * to 32 names. Set the names before reading the collision pairs: pairs are looked up in the
 * current names, and SetNames puts the matrix back to all colliding.
 */
#include "platform/core/LayerTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace engine {

int LayerTable::IndexOf(const std::string& name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

const std::string& LayerTable::Name(int index) const {
    static const std::string none;
    // The reference to a real name lasts only until SetNames replaces the list; the empty one is
    // static.
    return index >= 0 && index < Count() ? names_[static_cast<size_t>(index)] : none;
}

bool LayerTable::SetNames(std::vector<std::string> names) {
    // Both checks come before any assignment, so a refused list leaves names and matrix untouched.
    // An empty list is refused too.
    if (names.empty() || names.size() > 32) return false;
    if (std::set<std::string>(names.begin(), names.end()).size() != names.size()) return false;
    names_ = std::move(names);
    collisions_.fill(0xFFFFFFFFu);
    return true;
}

std::uint32_t LayerTable::Mask(std::initializer_list<const char*> names) const {
    std::uint32_t m = 0;
    for (const char* n : names)
        if (int i = IndexOf(n); i >= 0) m |= 1u << i;
    return m;
}

std::uint32_t LayerTable::CollisionMask(int layer) const {
    return layer >= 0 && layer < 32 ? collisions_[static_cast<size_t>(layer)] : 0xFFFFFFFFu;
}

void LayerTable::SetCollisionPairs(const std::vector<std::pair<int, int>>& pairs) {
    collisions_.fill(0);
    for (auto [a, b] : pairs) {
        // A pair is stored from both sides: (1, 3) sets bit 3 in row 1 (8) and bit 1 in row 3 (2).
        if (a < 0 || a >= 32 || b < 0 || b >= 32) continue;
        collisions_[static_cast<size_t>(a)] |= 1u << b;
        collisions_[static_cast<size_t>(b)] |= 1u << a;
    }
}

void LayerTable::ReadCollisions(const nlohmann::json& physics, const std::string& file,
                                std::vector<std::string>& errors) {
    if (!physics.is_object() || !physics.contains("collisions")) return;
    const auto& list = physics["collisions"];
    if (!list.is_array()) {
        errors.push_back(file + ": collisions: expected a list of pairs of layer names");
        return;
    }
    std::vector<std::pair<int, int>> pairs;
    // ERRORS may already hold faults from elsewhere, so only growth beyond this count matters.
    size_t before = errors.size();
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& p = list[i];
        std::string where = file + ": collisions[" + std::to_string(i) + "]";
        if (!p.is_array() || p.size() != 2) {
            errors.push_back(where + ": expected a pair of layer names, [\"Player\", \"Ground\"]");
            continue;
        }
        int ends[2] = {-1, -1};
        for (size_t k = 0; k < 2; ++k) {
            if (!p[k].is_string()) {
                errors.push_back(where + "[" + std::to_string(k) + "]: expected a layer name");
                continue;
            }
            ends[k] = IndexOf(p[k].get<std::string>());
            if (ends[k] < 0)
                errors.push_back(where + "[" + std::to_string(k) + "]: no layer \"" + p[k].get<std::string>() + "\"");
        }
        if (ends[0] >= 0 && ends[1] >= 0) pairs.emplace_back(ends[0], ends[1]);
    }
    // All or nothing: one bad pair keeps the old matrix. An empty list is valid and turns every
    // collision off.
    if (errors.size() == before) SetCollisionPairs(pairs);
}

}  // namespace engine
