// The template and scene reader: any file is read into a template or refused with faults that
// name the file.
#include "FuzzSupport.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplate.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::EnsureGame();
    // The content context (registries, layers, template library), never destroyed: the engine's
    // own statics may be gone at exit.
    static engine::Engine* context = new engine::Engine();
    std::vector<std::string> faults;
    auto t = engine::ObjectTemplate::Parse(std::string(fuzz_support::Text(data, size)), "fuzz.json", context->Content(),
                                           faults);
    if (!t && faults.empty()) std::abort();  // a refusal always says why
    for (const auto& f : faults)
        if (f.rfind("fuzz.json", 0) != 0) std::abort();
    return 0;
}
