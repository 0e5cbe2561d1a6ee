// OndraEngine.WaitForFixedUpdate: resumes after the next fixed step's FixedUpdate calls.
#pragma once

#include "engine-api/Behaviours/YieldInstruction.h"

namespace OndraEngine {

class WaitForFixedUpdate : public YieldInstruction {
    FERROX_CLASS(WaitForFixedUpdate, YieldInstruction)
public:
    WaitForFixedUpdate() = default;
};

} // namespace OndraEngine
