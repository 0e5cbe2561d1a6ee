// Feeds arbitrary bytes to the loopback backend's clock as a control file's request: a refused
// request must leave the clock as it was, a taken one must move it forward and no more than a
// day past the machine's; a crash or a sanitizer report is a fault.
#include "BackendClock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Tarnwick::LoopbackBackend::BackendClock;
    // A fixed machine time keeps a run repeatable: 2027-01-01 00:00:00 UTC.
    constexpr std::int64_t kMachineNow = 1798761600000LL;
    BackendClock clock;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    // Twice: the second request is judged against the clock the first one left.
    for (int round = 0; round < 2; ++round) {
        const std::int64_t before = clock.Now(kMachineNow);
        const bool taken = clock.Request(text, kMachineNow, error);
        const std::int64_t after = clock.Now(kMachineNow);
        if (!taken && after != before)
            std::abort();
        if (taken &&
            (after < before || clock.OffsetMilliseconds() > BackendClock::kMaxAheadMilliseconds))
            std::abort();
    }
    return 0;
}
