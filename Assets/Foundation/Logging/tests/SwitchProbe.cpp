/*
 * Holds one probe function whose name and surviving log calls depend on the build's macros, so a
 * test can link several builds of it and compare them. The caller's counter shows which arguments
 * were evaluated.
 */
#include "SwitchProbe.h"

#if defined(SWITCH_PROBE_ALL_OFF) &&                                                               \
    (defined(LOGGING_ENABLED) || defined(LOGGING_LEVEL_DEBUG) || defined(LOGGING_LEVEL_INFO) ||    \
     defined(LOGGING_LEVEL_WARN) || defined(LOGGING_LEVEL_ERROR) ||                                \
     defined(LOGGING_LEVEL_CRITICAL))
#error "the all-off probe must be built without any logging switch"
#endif

namespace Vorn::Diagnostics::SwitchProbes {

namespace {
// Returns the new count, so the logged number tells the order among the calls that remain. With
// all switches off nothing calls it, hence maybe_unused.
[[maybe_unused]] int Evaluate(int& evaluations) {
    return ++evaluations;
}
} // namespace

void SWITCH_PROBE_NAME(int& evaluations, const System::Object* context) {
    VORN_LOG_DEBUG(ProbeLogger, "debug {0}", Evaluate(evaluations));
    VORN_LOG_DEBUG(ProbeLogger, context, "debug {0}", Evaluate(evaluations));
    VORN_LOG_INFO(ProbeLogger, "info {0}", Evaluate(evaluations));
    VORN_LOG_INFO(ProbeLogger, context, "info {0}", Evaluate(evaluations));
    VORN_LOG_WARN(ProbeLogger, "warn {0}", Evaluate(evaluations));
    VORN_LOG_WARN(ProbeLogger, context, "warn {0}", Evaluate(evaluations));
    VORN_LOG_ERROR(ProbeLogger, "error {0}", Evaluate(evaluations));
    VORN_LOG_ERROR(ProbeLogger, context, "error {0}", Evaluate(evaluations));
    VORN_LOG_CRITICAL(ProbeLogger, "critical {0}", Evaluate(evaluations));
    VORN_LOG_CRITICAL(ProbeLogger, context, "critical {0}", Evaluate(evaluations));
    // Takes its level as an argument, and still remains when only LOGGING_LEVEL_WARN is defined.
    VORN_LOG(ProbeLogger, 35, "log {0}", Evaluate(evaluations));
    VORN_LOG(ProbeLogger, context, 35, "log {0}", Evaluate(evaluations));
}

} // namespace Vorn::Diagnostics::SwitchProbes
