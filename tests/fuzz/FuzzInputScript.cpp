// The input script reader: any text is read or refused with a message naming its line.
#include "FuzzSupport.h"
#include "platform/input/InputScript.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::InputScript script;
    std::string error;
    if (!script.Parse(std::string(fuzz_support::Text(data, size)), "fuzz.txt", error)) {
        if (error.rfind("fuzz.txt:", 0) != 0) std::abort();  // every refusal names where
        return 0;
    }
    for (long long frame = 1; frame <= 64; ++frame)
        for (const engine::ScriptAction* a : script.ActionsAt(frame))
            if (a->kind == engine::ScriptAction::Kind::Axis && !(std::isfinite(a->value) && std::fabs(a->value) <= 1))
                std::abort();
    return 0;
}
