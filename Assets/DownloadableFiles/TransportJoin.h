// The headless host's join of the content downloads at a frame boundary: every request queued or
// running has ended and posted what it reports to the main-thread pump, so the frame that hears of
// it is fixed by the run's input, whatever the transfers cost.
#pragma once

#include <chrono>

namespace Vorn::DownloadableFiles {

// Starts the requests posted since the last call (held, see below), then waits until no request
// is queued or running, at most `limit`; false when it ran out.
bool AwaitTransportIdle(std::chrono::milliseconds limit);
// Held, a request posted while a frame runs starts only at the next join (AwaitTransportIdle),
// so that it cannot end and report within the frame that started it on a quick transfer and on
// the next on a slow one. Turning it off starts what is held.
void HoldTransportRequests(bool on);

} // namespace Vorn::DownloadableFiles
