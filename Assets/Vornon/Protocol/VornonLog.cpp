/*
 * Hands each log line to one atomic function pointer, which SetVornonLogSink swaps together with
 * the BSON codec's log hook, and also holds the process-wide settings.
 */
#include "Vornon/Protocol/VornonLog.h"

#include "Vornon/Protocol/VornonSettings.h"
#include "Vornon/Serialization/Bson.h"

#include <atomic>

namespace Vorn::Vornon {

namespace {

std::atomic<VornonLogSink> s_Sink{nullptr};

void BsonLine(std::string_view text, std::int32_t level) {
    VornonLog(text, static_cast<LogLevel>(level), LOGID_BSON);
}

} // namespace

void SetVornonLogSink(VornonLogSink sink) noexcept {
    s_Sink.store(sink);
    CoreLib::Serialization::SetBsonLog(sink ? &BsonLine : nullptr);
}

void VornonLog(std::string_view text, LogLevel level, std::int32_t logId) {
    // One load serves both the test and the call, so a concurrent reset cannot null it between
    // them.
    if (VornonLogSink sink = s_Sink.load())
        sink(text, level, logId);
}

VornonSettings& Settings() {
    static VornonSettings settings;
    return settings;
}

} // namespace Vorn::Vornon
