#pragma once
// Shared set-up of the fuzz targets: the game's registries, a quiet log, a scratch folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace fuzz_support {

/// Registers the game's components and operations once and keeps the console quiet (the targets
/// feed the loaders faulty input on purpose, and every fault is logged).
void EnsureGame();

/// The input as text.
inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// A folder of this process for files a target writes, emptied on each call.
std::string FreshFolder();

/// A headless engine with the game's systems and its scene loaded, made once and kept.
engine::Engine& RunningGame();

}  // namespace fuzz_support
