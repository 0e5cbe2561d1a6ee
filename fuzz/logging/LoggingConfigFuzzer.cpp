// Feeds arbitrary bytes to the logging configuration reader. A malformed document, an
// unsupported version or a bad value is an accepted answer (a script exception); a document
// that reads is saved, and the saved form must read back to the same configuration and save to
// the same text.
#include "Foundation/Logging/LoggingRegistration.h"
#include "Foundation/Logging/RuntimeConfig.h"
#include "ferrox/testing/RuntimeStart.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using Vorn::Diagnostics::RuntimeConfig;

namespace {
bool Same(const RuntimeConfig& a, const RuntimeConfig& b) {
    if (a.LoggerCount() != b.LoggerCount() || a.GetDisabled() != b.GetDisabled() ||
        a.GetDebugLogHandlerEnabled() != b.GetDebugLogHandlerEnabled() ||
        a.GetFileHandlerEnabled() != b.GetFileHandlerEnabled() ||
        a.GetCaptureOndraLog() != b.GetCaptureOndraLog())
        return false;
    for (std::int32_t i = 0; i < a.LoggerCount(); ++i)
        if (!(a.GetLogger(i) == b.GetLogger(i)))
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const ferrox::ImageDefinition images[] = {
        {"Vorn.Game", &Vorn::Diagnostics::RegisterLoggingClasses}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RuntimeConfig config;
    try {
        config.Load(bytes);
    } catch (const ferrox::ScriptException&) {
        return 0;
    }
    const std::string saved = config.Save();
    RuntimeConfig again;
    again.Load(saved); // a saved configuration must read; an exception here is a fault
    if (!Same(config, again) || again.Save() != saved)
        std::abort();
    return 0;
}
