/*
 * Sets up what a test runs on: a throwaway folder, a headless engine with the game registered, and
 * object templates parsed from text or from content files. Faults collected while loading or
 * parsing become non-fatal test failures, so the caller still gets the result and the test carries
 * on. The path to a template on disk runs through ContentTemplate, which reads the file and hands
 * its text to MakeTemplate.
 */
#include "support/TestEngine.h"

#include "game/Game.h"
#include "platform/io/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <mutex>

namespace testing_support {

void EnsureGameRegistered() {
    // The registries are shared by the whole process and each MakeEngine call comes through here,
    // so the flag lets only the first call fill them.
    static std::once_flag once;
    std::call_once(once, [] {
        // Tests read the log through LogCapture; the console only needs what went wrong.
        engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
        auto setup = Regolith::MakeGameSetup();
        if (setup.registerGame)
            setup.registerGame(engine::ComponentRegistry::Global(), engine::OperationRegistry::Global());
    });
}

TempDir::TempDir() {
    // The process id keeps parallel test programs apart and the counter keeps folders within one
    // program apart: process 4711 makes regolith-test-4711-0, then regolith-test-4711-1.
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() /
                ("regolith-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a run that ended without its destructors may have left a folder
    // of this name.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    path_ = base.string();
}

TempDir::~TempDir() {
    // The error code keeps a failed removal from throwing, which in a destructor would end the
    // program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::unique_ptr<engine::Engine> MakeEngine(const TestEngineOptions& options) {
    EnsureGameRegistered();
    engine::EngineConfig config;
    config.headless = true;
    config.dataDir = options.dataDir;
    config.seed = options.seed;
    config.autoplay = options.autoplay;
    config.unattended = options.unattended;
    config.language = options.language;
    auto e = std::make_unique<engine::Engine>(config);
    // The device's language is what a test sets (SetPreferredLocales), not the developer's locale.
    e->app().SetEnvironment([](const char*) -> const char* { return nullptr; });
    std::vector<std::string> errors;
    engine::LoadLayers(*e, errors);
    for (const auto& err : errors) ADD_FAILURE() << err;
    if (options.systems) {
        engine::CommandLineOptions cl;
        cl.headless = true;
        cl.autoplay = options.autoplay;
        engine::InstallPlatformSystems(*e, cl);
    }
    return e;
}

std::shared_ptr<engine::ObjectTemplate> MakeTemplate(engine::Engine& engine, const std::string& jsonText,
                                                     const std::string& file) {
    std::vector<std::string> errors;
    auto t = engine::ObjectTemplate::Parse(jsonText, file, engine.Content(), errors);
    for (const auto& err : errors) ADD_FAILURE() << err;
    return t;
}

std::shared_ptr<engine::ObjectTemplate> ContentTemplate(engine::Engine& engine, const std::string& file) {
    const std::string path = engine::JoinPath(engine.config().contentDir, file);
    auto text = engine::ReadFile(path);
    if (!text) {
        // The ASSERT macros return without a value and do not compile in a function that returns
        // one, hence ADD_FAILURE and an explicit null.
        ADD_FAILURE() << "cannot read " << path;
        return nullptr;
    }
    return MakeTemplate(engine, *text, path);
}

}  // namespace testing_support
