// The values a coroutine yields to say when its next step runs: OndraEngine.YieldInstruction and
// the three waits. The native stepping reads WaitForSeconds.m_Seconds.
#pragma once

#include "ferrox/runtime/Declare.h"

namespace OndraEngine {

class YieldInstruction : public System::Object {
    FERROX_CLASS(YieldInstruction, System::Object)
public:
    YieldInstruction() = default;
};

} // namespace OndraEngine
