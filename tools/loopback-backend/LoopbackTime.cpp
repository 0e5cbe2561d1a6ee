/*
 * Gives the server's UTC time from a shared clock: the clock's own reading when it runs on frames,
 * otherwise the machine's time moved by the clock's offset.
 */
#include "LoopbackTime.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace Tarnwick::LoopbackBackend {

FERROX_DESCRIBE(LoopbackTime) {
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Common::ITimeProvider>());
}

ferrox::Ref<LoopbackTime> LoopbackTime::New(std::shared_ptr<const BackendClock> clock) {
    ferrox::Ref<LoopbackTime> time = ferrox::New<LoopbackTime>();
    time->m_Clock = std::move(clock);
    return time;
}

System::DateTime LoopbackTime::GetUtcTime() {
    // A tick is 100 nanoseconds, so each millisecond counts 10'000: a reading of 1'500 lands
    // 15'000'000 ticks after the Unix epoch.
    if (m_Clock && m_Clock->UsesFrameClock())
        return System::DateTime::FromTicks(
            System::DateTime::UnixEpochTicks + m_Clock->Now(0) * 10'000, System::DateTimeKind::Utc);
    const System::DateTime machine = System::DateTime::UtcNow();
    return m_Clock ? machine.AddMilliseconds(static_cast<double>(m_Clock->OffsetMilliseconds()))
                   : machine;
}

void RegisterLoopbackTimeClasses(ferrox::Image& image) {
    ferrox::RegisterClass<LoopbackTime>(image, "Tarnwick.LoopbackBackend");
}

} // namespace Tarnwick::LoopbackBackend
