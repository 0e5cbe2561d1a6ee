// Two small targets compile SwitchProbe.cpp: one with every logging switch off, one with only
// LOGGING_LEVEL_WARN. Each probe makes every switch-macro call once (with and without a context)
// and counts in `evaluations` each argument that was evaluated.
#pragma once

#include "Foundation/Logging/LoggerSingleton.h"

namespace Vorn::Diagnostics::SwitchProbes {

class ProbeLogger : public LoggerSingleton<ProbeLogger> {
public:
    static constexpr std::string_view kClassName = "ProbeLogger";
    ProbeLogger() { SetLoggerName("SwitchProbe"); }
};

void AllSwitchesOff(int& evaluations, const System::Object* context);
void OnlyLevelWarn(int& evaluations, const System::Object* context);

} // namespace Vorn::Diagnostics::SwitchProbes
