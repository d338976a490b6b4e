#include "platform/app/App.h"

#include "platform/app/detail/SdlLoop.h"
#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/io/ContentLocation.h"
#include "platform/io/DirectoryLock.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/io/UserFolders.h"
#include "platform/io/detail/SdlLocales.h"
#include "platform/render/Renderer.h"
#include "platform/services/ServicesBackend.h"
#include "platform/text/Font.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

void LoadLayers(Engine& engine, std::vector<std::string>& errors) {
    std::string file = JoinPath(engine.config().contentDir, "physics.json");
    auto text = ReadFile(file);
    if (!text) return;  // only the Default layer
    try {
        auto j = nlohmann::json::parse(*text);
        if (!j.contains("layers")) return;
        const auto& l = j["layers"];
        if (!l.is_array() || l.empty()) {
            errors.push_back(file + ": layers: expected a list of names");
            return;
        }
        std::vector<std::string> names;
        for (size_t i = 0; i < l.size(); ++i) {
            if (!l[i].is_string()) {
                errors.push_back(file + ": layers[" + std::to_string(i) + "]: expected a name");
                return;
            }
            names.push_back(l[i].get<std::string>());
        }
        if (!engine.layers().SetNames(names))
            errors.push_back(file + ": layers: at most 32 names, each once");
        else
            engine.layers().ReadCollisions(j, file, errors);
    } catch (const nlohmann::json::exception& e) {
        errors.push_back(file + ": not valid JSON: " + e.what());
    }
}

std::vector<std::string> CheckContent(Engine& engine, const GameSetup& setup) {
    std::vector<std::string> errors;
    LoadLayers(engine, errors);
    engine.templates().LoadAll(errors);
    CheckFontAssets(engine.config().contentDir, errors);
    std::string sceneFile = JoinPath(engine.config().contentDir, setup.scene);
    if (auto text = ReadFile(sceneFile))
        ObjectTemplate::Parse(*text, sceneFile, engine.Content(), errors);
    else
        errors.push_back(sceneFile + ": cannot be read");
    for (const auto& check : setup.contentChecks) check(engine, errors);
    return errors;
}

std::shared_ptr<ObjectTemplate> StartGame(Engine& engine, const GameSetup& setup, const CommandLineOptions& options,
                                          std::vector<std::string>& faults) {
    LoadLayers(engine, faults);
    InstallPlatformSystems(engine, options);
    if (setup.beforeScene) setup.beforeScene(engine, options);

    // Every template is parsed and checked now, so a broken one stops the start (not a spawn
    // in the middle of play) and no spawn reads a file.
    engine.templates().LoadAll(faults);
    std::string sceneFile = JoinPath(engine.config().contentDir, setup.scene);
    std::shared_ptr<ObjectTemplate> scene;
    if (auto text = ReadFile(sceneFile))
        scene = ObjectTemplate::Parse(*text, sceneFile, engine.Content(), faults);
    else
        faults.push_back(sceneFile + ": cannot be read");
    // The game's own records (maps, vehicles, sounds, sheets, fonts, services) are checked as
    // --check-content checks them: a game on broken records would run without a player or texts.
    CheckFontAssets(engine.config().contentDir, faults);
    for (const auto& check : setup.contentChecks) check(engine, faults);
    return faults.empty() ? scene : nullptr;
}

namespace {

void ApplyScriptActions(Engine& engine, const InputScript& script, long long frame, std::vector<std::string>& shots) {
    for (const ScriptAction* a : script.ActionsAt(frame)) {
        switch (a->kind) {
            case ScriptAction::Kind::Press:
            case ScriptAction::Kind::Release: {
                bool down = a->kind == ScriptAction::Kind::Press;
                if (Input::ButtonIndex(a->name) >= 0)
                    engine.input().SetButton(a->name, down, InputSource::Script);
                else
                    engine.input().SetKey(KeyFromName(a->name), down);
                break;
            }
            case ScriptAction::Kind::Axis:
                engine.input().SetAxis(a->name, a->value, InputSource::Script);
                break;
            case ScriptAction::Kind::Click:
                if (!engine.uiClick || !engine.uiClick(a->name))
                    Log::Warningf("Input script line {}: no UI object \"{}\" to click", a->line, a->name);
                break;
            case ScriptAction::Kind::Call:
                // Run inside the frame, once its components have started, as a button would.
                engine.Post([&engine, call = a->name] { engine.operations().Invoke(engine, call); });
                break;
            case ScriptAction::Kind::Screenshot:
                shots.push_back(a->name);
                break;
        }
    }
}

bool TakeScreenshot(Engine& engine, const std::string& file) {
    if (!engine.screenshot) {
        Log::Warningf("No picture to write to {}: nothing draws yet", file);
        return false;
    }
    return engine.screenshot(file);
}

}  // namespace

void TuneAllocator() {
#ifdef __GLIBC__
    // Two heaps: the main thread's and one the workers share. One alone made the workers wait
    // for the main thread at a stage start (frames over 4 ms); one per thread is the default.
    mallopt(M_ARENA_MAX, 2);
#endif
}

namespace {

// Reads the --input-script FILE into SCRIPT; false (told on stderr) when it cannot be read or
// holds a wrong line.
bool ReadInputScript(const std::string& file, InputScript& script) {
    // A script is a few thousand lines at most; the cap stops /dev/zero and the like.
    constexpr std::size_t kMaxScriptBytes = 16u << 20;
    std::string why;
    auto text = ReadFileLimited(file, kMaxScriptBytes, why);
    if (!text) {
        std::cerr << "regolith: --input-script: " << file << " " << why << "\n" << Usage();
        return false;
    }
    if (!script.Parse(*text, file, why)) {
        std::cerr << "regolith: " << why << "\n";
        return false;
    }
    return true;
}

// The engine's configuration from the command line OPT, with the content folder found; false
// (told on stderr, with the folders looked in) when there is none.
bool ConfigureEngine(const CommandLineOptions& opt, EngineConfig& config, UserFolders& folders) {
    // The content is found beside the executable (installed or in the build tree); tests and
    // content authors point the game at another folder with REGOLITH_CONTENT_DIR.
    std::vector<std::string> searched;
    auto location = FindContent(ExecutableDirectory(), std::getenv("REGOLITH_CONTENT_DIR"), config.contentDir,
                                config.generatedDir, searched);
    if (!location) {
        std::cerr << "regolith: cannot find the game's content folder (a folder holding scenes/); looked in:\n";
        for (const auto& s : searched) std::cerr << "  " << s << "\n";
        return false;
    }
    config.contentDir = location->contentDir;
    config.generatedDir = location->generatedDir;
    config.headless = opt.headless || opt.checkContent;
    // Saves in the data folder, settings in the config folder, the log in the state folder;
    // --data-dir puts all three in one.
    folders = opt.dataDir.empty() ? DefaultUserFolders() : SingleFolder(opt.dataDir);
    config.dataDir = folders.data;
    config.configDir = folders.config;
    // The cache goes with the data: the player's own, or one inside the folder given.
    config.cacheDir = opt.dataDir.empty() ? DefaultCacheDirectory() : JoinPath(opt.dataDir, "cache");
    config.language = opt.language;
    config.autoplay = opt.autoplay;
    config.services = opt.services;
    config.undead = opt.undead;
    config.unattended = opt.headless || opt.autoplay;
    if (opt.seed) config.seed = *opt.seed;
    return true;
}

// --check-content: every fault of the content printed, then the exit status.
int CheckContentOnly(EngineConfig config, const GameSetup& setup) {
    config.dataDir.clear();  // the check never touches the player's files
    config.configDir.clear();
    config.cacheDir.clear();
    Engine engine(config);
    auto faults = CheckContent(engine, setup);
    for (const auto& f : faults) std::cout << f << "\n";
    std::cout << (faults.empty() ? "content is clean\n" : std::to_string(faults.size()) + " fault(s)\n");
    return faults.empty() ? 0 : 1;
}

// Makes the player's folders, takes the data folder for this copy of the game, moves the files
// of an older layout and opens the log; null (told on stderr) when a folder cannot be made or
// another copy has the data folder.
std::unique_ptr<DirectoryLock> TakeDataDirectory(const UserFolders& folders) {
    std::string folderWhy;
    if (!MakeUserFolders(folders, folderWhy)) {
        std::cerr << "regolith: " << folderWhy << "\n";
        return nullptr;
    }
    // Two copies on one data directory would each write their own progress, and the last
    // writer would win: the second copy stops instead.
    std::string lockWhy;
    auto lock = DirectoryLock::TryLock(folders.data, lockWhy);
    if (!lock) {
        std::cerr << "regolith: " << lockWhy << "\n";
        return nullptr;
    }
    // Under the lock: two starts never move the older layout's files at once.
    const std::vector<std::string> moved = MoveOlderLayout(folders);
    Log::OpenFile(JoinPath(folders.state, "regolith.log"));
    for (const auto& line : moved) Log::Info(line);
    return lock;
}

// The game's scene, started on ENGINE; null (each fault told on stderr and in the log) when the
// content is broken.
std::shared_ptr<ObjectTemplate> StartGameOrTellWhy(Engine& engine, const GameSetup& setup,
                                                   const CommandLineOptions& opt) {
    std::vector<std::string> faults;
    std::shared_ptr<ObjectTemplate> scene = StartGame(engine, setup, opt, faults);
    if (faults.empty()) return scene;
    for (const auto& f : faults) {
        std::cerr << f << "\n";
        Log::Error(f);
    }
    std::cerr << "regolith: the content is broken; the game cannot start\n";
    return nullptr;
}

// Without a window: frames of a fixed length until --frames or a quit, with the status lines.
void RunHeadless(Engine& engine, const ObjectTemplate& scene, const CommandLineOptions& opt,
                 const InputScript& script) {
    Log::SetConsoleLevel(LogLevel::Warning);
    engine.LoadScene(scene);
    std::vector<std::string> shots;
    long long frames = opt.frames.value_or(-1);
    for (long long f = 1; frames < 0 || f <= frames; ++f) {
        ApplyScriptActions(engine, script, f, shots);
        engine.Frame(Engine::kHeadlessFrameTime);
        for (const auto& s : shots) TakeScreenshot(engine, s);
        shots.clear();
        if (opt.statusEvery > 0 && f % opt.statusEvery == 0 && f != frames)
            std::cout << engine.status().Line(f) << std::endl;
        if (engine.app().QuitRequested()) break;
    }
    std::cout << engine.status().Line(engine.time().frameCount) << std::endl;
}

// In the window, until it closes; the exit status.
int RunWindowed(Engine& engine, const ObjectTemplate& scene, const CommandLineOptions& opt, const InputScript& script) {
    std::vector<std::string> shots;
    return detail::RunSdlLoop(
        engine, scene, opt, [&](long long f) { ApplyScriptActions(engine, script, f, shots); },
        [&]() {
            for (const auto& s : shots) TakeScreenshot(engine, s);
            shots.clear();
        });
}

}  // namespace

int RunApp(const std::vector<std::string>& args, const GameSetup& setup) {
    TuneAllocator();
    CommandLineOptions opt;
    std::string error;
    if (!ParseCommandLine(args, opt, error)) {
        std::cerr << "regolith: " << error << "\n" << Usage();
        return 2;
    }
    // The services' back end is named by a URI the services know; the command line only carries it.
    if (!opt.services.empty() && !ServicesBackendAvailable(opt.services, error)) {
        std::cerr << "regolith: --services: " << error << "\n" << Usage();
        return 2;
    }
    if (opt.help) {
        std::cout << Usage();
        return 0;
    }
    if (opt.version) {
        std::cout << "regolith " << REGOLITH_VERSION << "\n";
        return 0;
    }
    if (setup.registerGame) setup.registerGame(ComponentRegistry::Global(), OperationRegistry::Global());
    InputScript script;
    if (!opt.inputScript.empty() && !ReadInputScript(opt.inputScript, script)) return 2;
    EngineConfig config;
    UserFolders folders;
    if (!ConfigureEngine(opt, config, folders)) return 2;
    if (opt.checkContent) return CheckContentOnly(config, setup);

    // Without a display the window would be invisible and the loop would spin unseen: stop at
    // once and say how to run without one.
    // The check keeps SDL's video started for the window (it outlives the engine below).
    std::unique_ptr<VideoDeviceHold> video;
    if (!config.headless) {
        std::string why;
        video = HoldUsableVideoDevice(why);
        if (!video) {
            std::cerr << "regolith: " << why << "\n";
            return 2;
        }
    }
    // A self-driving run plays with settings and progress of its own, in memory: its records,
    // coins and choices never reach the player's, unless a data folder is named for it.
    if (opt.autoplay && opt.dataDir.empty()) {
        config.dataDir.clear();
        config.configDir.clear();
        config.cacheDir.clear();
        Log::Info("Self-driving run: the player's progress and settings are left untouched (--data-dir keeps them)");
    }
    std::unique_ptr<DirectoryLock> dataLock;
    if (!config.dataDir.empty() && !(dataLock = TakeDataDirectory(folders))) return 2;

    Engine engine(config);
    // The device's language: the environment's, by gettext's rules; where the environment says
    // nothing, the system's preferred locales.
    engine.app().SetPreferredLocales(detail::SdlPreferredLocales());
    std::shared_ptr<ObjectTemplate> scene = StartGameOrTellWhy(engine, setup, opt);
    if (!scene) return 2;
    int status = 0;
    if (config.headless)
        RunHeadless(engine, *scene, opt, script);
    else
        status = RunWindowed(engine, *scene, opt, script);
    if (!opt.screenshot.empty()) TakeScreenshot(engine, opt.screenshot);
    engine.settings().Save();
    engine.Clear();
    return status;
}

}  // namespace engine
