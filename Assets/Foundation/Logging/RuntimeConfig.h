// The logging configuration: per-logger levels and propagation, the global threshold and the
// three switches (console handler, file handler, engine-log capture), read from and written to
// the XML document of the resource "Conf/logging".
#pragma once

#include "ferrox/runtime/Exception.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Diagnostics {

// The configuration's error ("Unsupported config version {0}", malformed values).
FERROX_DECLARE_EXCEPTION(SerializationException, System::Exception)
// A document that is not well-formed XML; loading the resource swallows it.
FERROX_DECLARE_EXCEPTION(ConfigSyntaxException, SerializationException)

class RuntimeConfig {
public:
    struct Logger {
        std::string Name;
        std::int32_t Level = 0;
        bool Propagate = false;
        friend bool operator==(const Logger&, const Logger&) = default;
    };

    RuntimeConfig() { Reset(); }
    // No loggers, threshold 0, both handlers on, no capture.
    void Reset();

    std::int32_t LoggerCount() const { return static_cast<std::int32_t>(m_Loggers.size()); }
    // Raises ArgumentOutOfRangeException outside the list.
    Logger GetLogger(std::int32_t index) const;
    void AddLogger(Logger logger) { m_Loggers.push_back(std::move(logger)); }
    void Remove(std::int32_t index);

    std::int32_t GetDisabled() const { return m_Disabled; }
    void SetDisabled(std::int32_t v) { m_Disabled = v; }
    bool GetDebugLogHandlerEnabled() const { return m_DebugLogHandlerEnabled; }
    void SetDebugLogHandlerEnabled(bool v) { m_DebugLogHandlerEnabled = v; }
    bool GetFileHandlerEnabled() const { return m_FileHandlerEnabled; }
    void SetFileHandlerEnabled(bool v) { m_FileHandlerEnabled = v; }
    bool GetCaptureOndraLog() const { return m_CaptureOndraLog; }
    void SetCaptureOndraLog(bool v) { m_CaptureOndraLog = v; }

    // Reads a document (UTF-8). Members are found by name; a member the document leaves out
    // takes its zero value. A version other than 1 raises SerializationException; text that is
    // not well-formed raises ConfigSyntaxException. Nothing changes when it raises.
    void Load(std::string_view document);
    // The document: UTF-8, indented by two spaces, members in the fixed order.
    std::string Save() const;

private:
    std::vector<Logger> m_Loggers;
    std::int32_t m_Disabled = 0;
    bool m_DebugLogHandlerEnabled = true;
    bool m_FileHandlerEnabled = true;
    bool m_CaptureOndraLog = false;
};

} // namespace Vorn::Diagnostics
