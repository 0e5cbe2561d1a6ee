/*
 * Turns a periodic kernel timer into ticks for one target. WaitForTick creates the timer on first
 * use, adds up its expirations until a frame interval has passed, then goes through Fire, which
 * callers may also use directly without any timer.
 */
#include "Host/DisplayLink.h"

#include <cerrno>
#include <sys/timerfd.h>
#include <unistd.h>
#include <utility>

namespace Tarnwick::Platform {

DisplayLink::DisplayLink(std::function<void()> target) : m_Target(std::move(target)) {}

DisplayLink::~DisplayLink() {
    if (m_TimerFd >= 0)
        ::close(m_TimerFd);
}

void DisplayLink::SetFrameInterval(int interval) {
    m_FrameInterval = interval < 1 ? 1 : interval;
}

bool DisplayLink::Fire() {
    if (m_Paused || !m_Target)
        return false;
    // Counted before the call, so a target that reads TickCount sees its own tick included.
    ++m_Ticks;
    m_Target();
    return true;
}

bool DisplayLink::EnsureTimer() {
    if (m_TimerFd >= 0)
        return true;
    m_TimerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    if (m_TimerFd < 0)
        return false;
    // Integer division gives 16666666 ns, below the one-second limit of tv_nsec.
    constexpr long kPeriodNs = 1000000000L / kRefreshRate;
    itimerspec spec{};
    spec.it_interval.tv_nsec = kPeriodNs;
    // The first expiry must be nonzero, since a zero it_value leaves a timerfd disarmed.
    spec.it_value.tv_nsec = kPeriodNs;
    if (::timerfd_settime(m_TimerFd, 0, &spec, nullptr) != 0) {
        ::close(m_TimerFd);
        // Marks the descriptor as gone, so a later wait tries again and the destructor does not
        // close it twice.
        m_TimerFd = -1;
        return false;
    }
    return true;
}

bool DisplayLink::WaitForTick() {
    if (!EnsureTimer())
        return false;
    while (m_PendingRefreshes < static_cast<uint64_t>(m_FrameInterval)) {
        uint64_t expirations = 0;
        const ssize_t got = ::read(m_TimerFd, &expirations, sizeof expirations);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != static_cast<ssize_t>(sizeof expirations))
            return false;
        // One read returns all expirations since the last. With an interval of 2, two reads of 1
        // make a tick, and so does a single read of 5.
        m_PendingRefreshes += expirations;
    }
    // Refreshes missed while a frame ran are dropped, as a display link does.
    m_PendingRefreshes = 0;
    // The result is ignored: a paused link still waits out its interval and reports true.
    Fire();
    return true;
}

} // namespace Tarnwick::Platform
