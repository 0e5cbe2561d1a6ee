// The log of the backend client library: every line goes to one sink, which the backend
// client sets to its LogMessage (text, level, log identifier). Callable from any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace Vorn::Vornon {

enum class LogLevel : std::int32_t {
    LOG_LEVEL_DEBUG = 0,
    LOG_LEVEL_INFO = 1,
    LOG_LEVEL_WARN = 2,
    LOG_LEVEL_ERROR = 3
};

inline constexpr std::int32_t LOGID_SDK = 0;
inline constexpr std::int32_t LOGID_BSON = 1;

using VornonLogSink = void (*)(std::string_view text, LogLevel level, std::int32_t logId);
// Sets the sink (also the BSON codec's); null drops the lines.
void SetVornonLogSink(VornonLogSink sink) noexcept;
void VornonLog(std::string_view text, LogLevel level, std::int32_t logId = LOGID_SDK);

} // namespace Vorn::Vornon
