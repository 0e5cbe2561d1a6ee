/*
 * Turns control requests into an offset on top of the machine's time or the frame clock.
 * TakeClockRequest reads and removes the file and passes its text to Request, which works out
 * "now" and "+N" and leaves the rest to Set, where the limits are checked and the offset is
 * stored. One machineNow goes through all the steps, so they judge the same moment. An empty error
 * text means success.
 */
#include "BackendClock.h"

#include <chrono>
#include <fstream>
#include <ios>
#include <system_error>

namespace Tarnwick::LoopbackBackend {

namespace {

// The most a request may hold: a time in seconds has 11 digits for the next thousands of years.
constexpr std::size_t kMaxRequestBytes = 64;
// Twelve digits times 1000 stay far below the limit of a 64-bit integer, so Set cannot overflow.
constexpr std::size_t kMaxDigits = 12;

// The request as the log shows it: printable characters only, cut short.
std::string Shown(std::string_view text) {
    std::string shown;
    for (const char c : text.substr(0, 24))
        shown += c >= 0x20 && c < 0x7f ? c : '?';
    return shown + (text.size() > 24 ? "..." : "");
}

} // namespace

std::int64_t BackendClock::MachineNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool BackendClock::Set(std::string_view text, std::int64_t machineNow, std::string& error) {
    std::string_view digits = text;
    // The newline goes first, so that "\r\n" is removed whole.
    if (!digits.empty() && digits.back() == '\n')
        digits.remove_suffix(1);
    if (!digits.empty() && digits.back() == '\r')
        digits.remove_suffix(1);
    if (digits.empty() || digits.size() > kMaxDigits ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
        error = "not a UTC time in whole seconds since 1970: \"" + Shown(digits) + "\"";
        return false;
    }
    std::int64_t seconds = 0;
    for (const char c : digits)
        seconds = seconds * 10 + (c - '0');
    const std::int64_t at = seconds * 1000;
    const std::int64_t now = Now(machineNow);
    // Compared in milliseconds: at 1700000000.750 a request for 1700000000 is already in the past.
    if (at < now) {
        error = "the clock runs only forward: " + std::string(digits) + " is before its now (" +
                std::to_string(now / 1000) + ")";
        return false;
    }
    const std::int64_t base = Base(machineNow);
    // Measured from the base, not from the current reading, so repeated "+N" requests cannot add
    // up to more than a day.
    if (at - base > kMaxAheadMilliseconds) {
        error = std::string(digits) + " is more than a day ahead of the " +
                (UsesFrameClock() ? "frame" : "machine's") + " clock (" +
                std::to_string(base / 1000) + ")";
        return false;
    }
    m_Offset.store(at - base, std::memory_order_relaxed);
    return true;
}

bool BackendClock::Request(std::string_view text, std::int64_t machineNow, std::string& error) {
    // "now" asks the clock's time and changes nothing: with the frame clock a group reads where
    // the clock stands (it moves only while a player runs) before it sets the next place. "+N"
    // moves it N whole seconds on from its now, rounded up to a whole second.
    std::string_view request = text;
    while (!request.empty() && (request.back() == '\n' || request.back() == '\r'))
        request.remove_suffix(1);
    if (request == "now")
        return true;
    // The size includes the plus sign, which leaves at most 11 digits. A lone "+" falls through to
    // Set and is refused there.
    if (request.size() > 1 && request.size() <= kMaxDigits && request.front() == '+' &&
        request.find_first_not_of("0123456789", 1) == std::string_view::npos) {
        std::int64_t seconds = 0;
        for (const char c : request.substr(1))
            seconds = seconds * 10 + (c - '0');
        // Rounding down could land before the clock's now. At 1700000000.750 this gives
        // 1700000001, and "+5" sets 1700000006.
        const std::int64_t from = (Now(machineNow) + 999) / 1000;
        return Set(std::to_string(from + seconds), machineNow, error);
    }
    return Set(text, machineNow, error);
}

bool BackendClock::AdvanceByFrames(std::int64_t ticks) {
    if (!UsesFrameClock() || ticks < 0 || ticks > kMaxFrameAdvanceTicks)
        return false;
    // Ticks are summed before Base divides them, so two advances of 5000 make one millisecond
    // instead of none.
    m_FrameTicks.fetch_add(ticks, std::memory_order_relaxed);
    return true;
}

std::optional<std::string> TakeClockRequest(const std::filesystem::path& file, BackendClock& clock,
                                            std::int64_t machineNow, bool& removed) {
    removed = true;
    std::error_code code;
    // Does not follow links, so a link is refused as not a plain file and the link itself is
    // removed.
    const std::filesystem::file_status status = std::filesystem::symlink_status(file, code);
    if (!std::filesystem::exists(status))
        return std::nullopt;
    std::string text, error;
    if (std::filesystem::is_regular_file(status)) {
        std::ifstream in(file, std::ios::binary);
        // One byte over the limit is enough to tell a request that is too long from one that just
        // fits.
        text.resize(kMaxRequestBytes + 1);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        if (!in.is_open() || in.bad())
            error = "cannot read " + file.string();
        else if (text.size() > kMaxRequestBytes)
            error = "more than " + std::to_string(kMaxRequestBytes) + " bytes in " + file.string();
    } else {
        error = "not a plain file: " + file.string();
    }
    // Removed before it is applied: if this fails the clock stays as it was, otherwise a "+N" left
    // in place would move it again each time.
    std::filesystem::remove(file, code);
    if (code) {
        removed = false;
        return "clock refused: cannot remove " + file.string() + ": " + code.message();
    }
    if (error.empty())
        clock.Request(text, machineNow, error);
    if (!error.empty())
        return "clock refused: " + error;
    return "clock " + std::to_string(clock.Now(machineNow) / 1000);
}

} // namespace Tarnwick::LoopbackBackend
