// Feeds arbitrary bytes to the XML forms a save or a data file is read with: a dictionary of
// texts to numbers, one of numbers to labels' localized strings. A document that does not fit
// is an accepted answer; what is read is written and must read back the same, and no text may
// be longer than the input.
#include "Localization/LocalizedString.h"
#include "Storage/StorageXml.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

using Vorn::Localization::LocalizedString;
using Numbers = Vorn::XmlDictionary<std::string, std::int32_t>;
using Labels = Vorn::XmlDictionary<std::int64_t, LocalizedString>;

template <class T> bool Read(const std::vector<std::uint8_t>& bytes, T& value) {
    try {
        value = Vorn::StorageXml::FromXml<T>(bytes);
        return true;
    } catch (const Vorn::StorageXml::XmlException&) {
    } catch (const std::invalid_argument&) { // a repeated key
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    Numbers numbers;
    if (Read(bytes, numbers)) {
        Numbers again;
        if (!Read(Vorn::StorageXml::ToXml(numbers), again) || again.Count() != numbers.Count())
            std::abort();
        for (const auto& [key, value] : numbers) {
            if (key.size() > size || again.Find(key) == nullptr || *again.Find(key) != value)
                std::abort();
        }
    }
    Labels labels;
    if (Read(bytes, labels)) {
        Labels again;
        if (!Read(Vorn::StorageXml::ToXml(labels), again) || again.Count() != labels.Count())
            std::abort();
        for (const auto& [key, value] : labels) {
            const LocalizedString* back = again.Find(key);
            if (value.id.size() > size || back == nullptr || back->id != value.id ||
                back->context != value.context || back->comment != value.comment)
                std::abort();
        }
    }
    return 0;
}
