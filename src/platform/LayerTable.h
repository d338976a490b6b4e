#pragma once
// Named object layers (at most 32), read from content/physics.json; masks select layers in queries.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class LayerTable {
public:
    LayerTable() : names_{"Default"} {}
    /// Index of NAME, or -1 when there is no such layer.
    int IndexOf(const std::string& name) const;
    const std::string& Name(int index) const;
    int Count() const { return static_cast<int>(names_.size()); }
    /// Replaces the table; false when there are more than 32 names or duplicates.
    bool SetNames(std::vector<std::string> names);
    /// A mask of the named layers; unknown names are skipped.
    std::uint32_t Mask(std::initializer_list<const char*> names) const;

private:
    std::vector<std::string> names_;
};

}  // namespace engine
