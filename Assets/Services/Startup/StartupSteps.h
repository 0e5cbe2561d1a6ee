// The start-up's step report: one line per step of either start-up variant, for whoever watches
// the start (the player installs a sink that prints them on standard output). Nothing is reported
// until a sink is installed. Main thread only.
#pragma once

#include <functional>
#include <string_view>

namespace Vorn::Tarnwick::Services::Startup {

using StepSink = std::function<void(std::string_view step)>;

// Replaces the sink; an empty one reports nothing.
void SetStepSink(StepSink sink);
// Hands one step to the sink.
void ReportStep(std::string_view step);

} // namespace Vorn::Tarnwick::Services::Startup
