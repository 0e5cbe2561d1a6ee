// The headless host's join of the content downloads at a frame boundary: every request queued or
// running has ended and posted what it reports to the main-thread pump, so the frame that hears of
// it is fixed by the run's input, whatever the transfers cost.
#pragma once

#include <chrono>

namespace Vorn::DownloadableFiles {

// Waits until no request is queued or running, at most `limit`; false when it ran out.
bool AwaitTransportIdle(std::chrono::milliseconds limit);

} // namespace Vorn::DownloadableFiles
