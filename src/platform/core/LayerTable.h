#pragma once
// Named object layers (at most 32), read from content/physics.json; masks select layers in
// queries, and the collision matrix there says which layers' colliders touch.
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A set of layers, one bit per layer index. In content files it is written as a list of layer
/// names (`"m_WhatIsGround": ["Ground"]`); the loader reports a name that is not a layer.
struct LayerMask {
    std::uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}
    static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u) != 0; }
    constexpr bool operator==(const LayerMask&) const = default;
};

class LayerTable {
public:
    LayerTable() : names_{"Default"} { collisions_.fill(0xFFFFFFFFu); }
    /// Index of NAME, or -1 when there is no such layer.
    int IndexOf(const std::string& name) const;
    const std::string& Name(int index) const;
    int Count() const { return static_cast<int>(names_.size()); }
    /// Replaces the table; false when there are more than 32 names or duplicates. Every layer
    /// then collides with every layer until a collision matrix is read.
    bool SetNames(std::vector<std::string> names);
    /// A mask of the named layers; unknown names are skipped.
    std::uint32_t Mask(std::initializer_list<const char*> names) const;

    // ---- the collision matrix ----
    /// The layers whose colliders touch colliders on LAYER (all layers for an unknown index).
    std::uint32_t CollisionMask(int layer) const;
    bool Collides(int a, int b) const { return b < 0 || b >= 32 || ((CollisionMask(a) >> b) & 1u) != 0; }
    /// Only these pairs of layers collide (the matrix is symmetric; a pair may name one layer
    /// twice for a layer that collides with itself).
    void SetCollisionPairs(const std::vector<std::pair<int, int>>& pairs);
    /// Reads physics.json's "collisions": a list of pairs of layer names, ["Player", "Ground"].
    /// Without the entry every layer collides with every layer. Each fault (not a pair, a name
    /// that is not a layer) adds "FILE: collisions[i][k]: reason" to ERRORS and the matrix is
    /// left as it was.
    void ReadCollisions(const nlohmann::json& physics, const std::string& file, std::vector<std::string>& errors);

private:
    std::vector<std::string> names_;
    std::array<std::uint32_t, 32> collisions_{};
};

}  // namespace engine
