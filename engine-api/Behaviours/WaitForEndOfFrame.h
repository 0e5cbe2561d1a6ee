// OndraEngine.WaitForEndOfFrame: resumes after the frame was rendered, before it is presented.
#pragma once

#include "engine-api/Behaviours/YieldInstruction.h"

namespace OndraEngine {

class WaitForEndOfFrame : public YieldInstruction {
    FERROX_CLASS(WaitForEndOfFrame, YieldInstruction)
public:
    WaitForEndOfFrame() = default;
};

} // namespace OndraEngine
