// The progress record's reader and writer: any text is read or refused, and a record that was
// read writes a text that reads back as the same record.
#include "FuzzSupport.h"
#include "progress/CustomData.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CustomData record;
    std::string why;
    if (!CustomData::FromText(fuzz_support::Text(data, size), record, why)) return 0;
    const std::string written = record.ToText();
    CustomData back;
    if (!CustomData::FromText(written, back, why)) std::abort();  // our own text must read back
    if (!(back == record)) std::abort();
    if (back.ToText() != written) std::abort();  // and write the same again
    return 0;
}
