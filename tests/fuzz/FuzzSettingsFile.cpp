// The stored settings file: any file is read (or moved aside), and what is then saved reads back
// with the same values, never as a damaged file.
#include "FuzzSupport.h"
#include "platform/io/FileIO.h"
#include "platform/io/Settings.h"

#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::EnsureGame();
    const std::string folder = fuzz_support::FreshFolder();
    const std::string file = engine::JoinPath(folder, "settings.json");
    if (!engine::WriteFileAtomic(file, std::string(fuzz_support::Text(data, size)))) return 0;
    engine::Settings settings(file);
    settings.SetInt("Touched", 1);  // something to save in every case
    if (!settings.Save()) std::abort();
    engine::Settings again(file);
    // The saved file is clean: nothing more was moved aside by reading it.
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) ++aside;
    if (aside > 1) std::abort();
    if (again.GetInt("Touched") != 1) std::abort();
    return 0;
}
