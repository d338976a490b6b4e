#pragma once
// A headless engine for tests, with the game's components and operations registered.
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/io/FileIO.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace testing_support {

/// Registers the game's components and operations in the global registries (once).
void EnsureGameRegistered();

/// A fresh empty folder under the system's temp folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return engine::JoinPath(path_, name); }

private:
    std::string path_;
};

/// Options for a test engine.
struct TestEngineOptions {
    std::string dataDir;  ///< empty: settings and saves in memory
    bool systems = true;  ///< install the platform systems (physics, drawing, ...)
    std::uint32_t seed = 1;
    bool autoplay = false;
    bool unattended = false;  ///< a run no player attends (as --headless makes it)
    std::string language;
};

/// A headless engine with the game registered and the layer table loaded from content. Its device
/// language ignores the process's locale variables: only preferred locales a test sets count.
std::unique_ptr<engine::Engine> MakeEngine(const TestEngineOptions& options = {});

/// Parses a template from JSON text; fails the test on errors.
std::shared_ptr<engine::ObjectTemplate> MakeTemplate(engine::Engine& engine, const std::string& jsonText,
                                                     const std::string& file = "test.json");

/// Reads and parses the template FILE of the engine's content folder (e.g. "scenes/Game.json");
/// a missing file or a fault in it fails the test. Null when it could not be read.
std::shared_ptr<engine::ObjectTemplate> ContentTemplate(engine::Engine& engine, const std::string& file);

}  // namespace testing_support
