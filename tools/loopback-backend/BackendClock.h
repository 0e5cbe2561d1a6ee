// The loopback backend's clock: the machine's UTC time moved on by an offset that a headless
// group sets through a control file, so that the group puts the game server's time where it
// needs it (in a war slot, between two) instead of waiting for the machine's clock. Every clock
// of the backend's game server reads it; the player syncs his time from the game server, so both
// sides agree. The clock only runs forward (the players' durables and a launched war are stamped
// with it) and at most a day ahead of the machine's. With the frame clock the machine's time is
// not read: the clock starts at a fixed moment and moves on only by the time the headless
// player's frames report (and the control), so the server's times are a function of the run's
// input too. Plain C++: read from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Tarnwick::LoopbackBackend {

class BackendClock {
public:
    // The furthest the clock may be ahead of the machine's.
    static constexpr std::int64_t kMaxAheadMilliseconds = 24LL * 60 * 60 * 1000;

    // Where the frame clock starts: 2026-01-01 12:00:00 UTC, in milliseconds since 1970.
    static constexpr std::int64_t kFrameClockStartMilliseconds = 1767268800000;
    // The most one report of the player's frames moves the frame clock on.
    static constexpr std::int64_t kMaxFrameAdvanceTicks = 24LL * 60 * 60 * 10'000'000;

    // From here on the clock reads the frame clock instead of the machine's.
    void UseFrameClock() { m_Frames.store(true, std::memory_order_relaxed); }
    bool UsesFrameClock() const { return m_Frames.load(std::memory_order_relaxed); }
    // Moves the frame clock on by `ticks` of 100 ns that the player's frames took (0 to
    // kMaxFrameAdvanceTicks); false, the clock unchanged, for any other advance or without the
    // frame clock.
    bool AdvanceByFrames(std::int64_t ticks);
    // The time the control's offset is added to, in milliseconds since 1970: the machine's
    // (`machineNow`), or the frame clock's.
    std::int64_t Base(std::int64_t machineNow) const {
        return UsesFrameClock() ? kFrameClockStartMilliseconds +
                                      m_FrameTicks.load(std::memory_order_relaxed) / 10'000
                                : machineNow;
    }

    // How far the control moved the clock ahead of its base (0 until set).
    std::int64_t OffsetMilliseconds() const { return m_Offset.load(std::memory_order_relaxed); }
    // The clock's time, in milliseconds since 1970 (UTC), when the machine's reads `machineNow`.
    std::int64_t Now(std::int64_t machineNow) const {
        return Base(machineNow) + OffsetMilliseconds();
    }

    // Sets the clock to read `text` now (the machine's clock reading `machineNow`, milliseconds
    // since 1970): a UTC time in whole seconds since 1970, digits only, a line end allowed after
    // them. False with the reason, the clock unchanged, for anything else, a time before the
    // clock's now or more than a day ahead of its base (the machine's or the frame clock's).
    bool Set(std::string_view text, std::int64_t machineNow, std::string& error);
    // A control's request: a time as for Set, "+N" (N whole seconds on from the clock's now,
    // rounded up to a whole second), or "now" (nothing changes); a line end allowed after each.
    bool Request(std::string_view text, std::int64_t machineNow, std::string& error);

    // The machine's UTC time in milliseconds since 1970.
    static std::int64_t MachineNow();

private:
    std::atomic<std::int64_t> m_Offset{0};
    std::atomic<bool> m_Frames{false};
    std::atomic<std::int64_t> m_FrameTicks{0};
};

// Takes the request waiting in the control file `file`, if there is one: reads it (its first 64
// bytes at most), removes it and sets `clock` from it ("+N": N seconds on from its now), or with
// "now" only reads it. Nothing when
// there is no file; else the line the backend logs: "clock SECONDS" once set or read, "clock
// refused: REASON" otherwise. `removed`
// says whether the file is gone (a file that cannot be removed would be taken again and again).
std::optional<std::string> TakeClockRequest(const std::filesystem::path& file, BackendClock& clock,
                                            std::int64_t machineNow, bool& removed);

} // namespace Tarnwick::LoopbackBackend
