// The engine systems each back end installs. Physics, drawing, the UI canvas and audio add
// themselves here as they are built, so the executable and the full-engine test fixtures agree.
#include "platform/app/App.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/io/FileIO.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Renderer.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/UISystem.h"

namespace engine {

void InstallPlatformSystems(Engine& engine, const CommandLineOptions& options) {
    auto* audio = engine.AddSystem(std::make_unique<AudioSystem>(engine, options.headless));
    RendererOptions drawing;
    drawing.headless = options.headless;
    drawing.width = options.windowWidth;
    drawing.height = options.windowHeight;
    drawing.fullscreen = options.fullscreen;
    drawing.windowSizeGiven = options.windowSizeGiven;
    if (!engine.config().cacheDir.empty()) drawing.pictureFolder = JoinPath(engine.config().cacheDir, "pictures");
    auto* renderer = engine.AddSystem(std::make_unique<Renderer>(engine, drawing));
    // The sound device opens while the content is read and checked (SDL's video and input,
    // which the Renderer starts with the window, are up by now).
    audio->OpenDeviceInBackground();
    auto* ui = engine.AddSystem(std::make_unique<UISystem>(engine));
    ui->picture = [renderer] { return renderer->ok() ? renderer->viewport() : LetterboxViewport(1280, 720); };
    engine.AddSystem(std::make_unique<Physics2D>(engine));
    engine.AddSystem(std::make_unique<RewardedVideo>(engine));
}

}  // namespace engine
