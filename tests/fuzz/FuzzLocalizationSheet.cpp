// The localisation sheets: any sheet is read with its faults reported, and look-ups of what it
// holds answer in every language.
#include "FuzzSupport.h"
#include "languages/CsvSheet.h"
#include "languages/LocalizationTable.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::EnsureGame();
    std::vector<CsvFault> faults;
    auto rows = CsvSheet::Parse(fuzz_support::Text(data, size), faults);
    for (const auto& f : faults)
        if (f.line < 1) std::abort();
    LocalizationTable table;
    table.ReadSheet(fuzz_support::Text(data, size), "fuzz.csv");
    for (const auto& row : rows) {
        if (row.cells.empty()) continue;
        for (const char* language : {"English", "Arabic", "Turkish"}) {
            table.SetLanguage(language);
            (void)table.Localize(row.cells[0]);
        }
    }
    return 0;
}
