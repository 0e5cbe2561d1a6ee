// The host's display link: a 60 Hz refresh from a timerfd, delivering a tick to its target
// every `frameInterval` refreshes while it is not paused. Tests call Fire() instead of
// waiting; the host's run loop waits with WaitForTick().
#pragma once

#include <cstdint>
#include <functional>

namespace Tarnwick::Platform {

class DisplayLink {
public:
    static constexpr int kRefreshRate = 60;

    explicit DisplayLink(std::function<void()> target);
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    // Refreshes per tick; values below 1 are kept as 1.
    void SetFrameInterval(int interval);
    int FrameInterval() const { return m_FrameInterval; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }

    // Delivers one tick to the target unless paused; true when delivered.
    bool Fire();
    // Waits until the next tick is due (frameInterval refreshes after the last one), then
    // fires. False when the timer could not be made or read (nothing fired).
    bool WaitForTick();
    // Ticks delivered so far.
    uint64_t TickCount() const { return m_Ticks; }

private:
    bool EnsureTimer();

    std::function<void()> m_Target;
    int m_FrameInterval = 1;
    bool m_Paused = false;
    int m_TimerFd = -1;
    uint64_t m_PendingRefreshes = 0;
    uint64_t m_Ticks = 0;
};

} // namespace Tarnwick::Platform
