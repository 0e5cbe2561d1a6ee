/*
 * Keeps the step sink in a function-local static, so steps reported before one is installed are
 * simply dropped.
 */
#include "Services/Startup/StartupSteps.h"

#include <string>
#include <utility>

namespace Vorn::Tarnwick::Services::Startup {

namespace {

StepSink& Sink() {
    static StepSink sink;
    return sink;
}

} // namespace

void SetStepSink(StepSink sink) {
    Sink() = std::move(sink);
}

void ReportStep(std::string_view step) {
    if (const StepSink& sink = Sink())
        sink(step);
}

} // namespace Vorn::Tarnwick::Services::Startup
