// Feeds arbitrary bytes to the catalogue reader, then loads them as a string table. A
// malformed catalogue is an accepted answer; what is read is written and must read back the
// same, and no entry may hold more text than the input did.
#include "Localization/LocalizationManager.h"
#include "Localization/PortableObject.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace Vorn::Localization;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<Entry> entries;
    try {
        Parser parser(bytes);
        while (std::optional<Entry> entry = parser.Next()) {
            // Every replacement character may stand for one input byte (3 bytes each).
            if (entry->Id->size() > 3 * size || entry->String->size() > 3 * size)
                std::abort();
            if (entry->IsValid()) // a context with an empty id is read but cannot be written
                entries.push_back(std::move(*entry));
        }
    } catch (const InvalidDataException&) {
        return 0;
    }
    PortableObjectWriter writer;
    writer.Write(entries);
    const std::vector<Entry> again = Parser::Parse(writer.Text());
    if (again.size() != entries.size())
        std::abort();
    for (size_t i = 0; i < again.size(); ++i)
        if (again[i].Context != entries[i].Context || again[i].Id != entries[i].Id ||
            again[i].String != entries[i].String)
            std::abort();
    Internal::StringManager strings;
    if (!strings.Load(bytes))
        std::abort();
    return 0;
}
