#include "Services/Startup/StartupSteps.h"

#include <cstdio>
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

void PrintStepsToStandardOutput() {
    SetStepSink([](std::string_view step) {
        std::fprintf(stdout, "startup: %.*s\n", static_cast<int>(step.size()), step.data());
        std::fflush(stdout);
    });
}

void ReportStep(std::string_view step) {
    if (const StepSink& sink = Sink())
        sink(step);
}

} // namespace Vorn::Tarnwick::Services::Startup
