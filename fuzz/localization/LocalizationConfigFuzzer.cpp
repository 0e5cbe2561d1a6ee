// Feeds arbitrary bytes to the localization configuration reader. A malformed document or an
// unsupported version is an accepted answer; a document that reads is saved, and the saved
// form must read back to the same locations.
#include "Localization/LocalizationConfig.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace Vorn::Localization::Config;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RuntimeConfig config;
    try {
        config.Load(bytes);
    } catch (const ConfigXmlException&) {
        return 0;
    } catch (const InvalidConfigException&) {
        return 0;
    }
    std::string saved;
    try {
        saved = config.Save();
    } catch (const InvalidConfigException&) {
        return 0;
    }
    RuntimeConfig again;
    again.Load(saved);
    if (again.Locations != config.Locations)
        std::abort();
    return 0;
}
