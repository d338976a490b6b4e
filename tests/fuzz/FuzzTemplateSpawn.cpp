// A template that reads cleanly, spawned into a running game and played for a few frames: the
// game survives whatever components and fields it has.
#include "FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& game = fuzz_support::RunningGame();
    std::vector<std::string> faults;
    auto t =
        engine::ObjectTemplate::Parse(std::string(fuzz_support::Text(data, size)), "fuzz.json", game.Content(), faults);
    if (!t) return 0;
    // The copy may destroy itself while it plays (an explosion, a timed pick-up): hold it weakly.
    engine::Ref<engine::GameObject> copy = game.Spawn(t.get(), engine::Vec3{0, 0, 0}, 0.0f);
    game.RunFrames(3);
    if (copy) game.Destroy(copy.get());
    game.RunFrames(1);
    return 0;
}
