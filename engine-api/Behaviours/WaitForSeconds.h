// OndraEngine.WaitForSeconds: resumes the coroutine once game time has advanced by m_Seconds.
#pragma once

#include "engine-api/Behaviours/YieldInstruction.h"

namespace OndraEngine {

class WaitForSeconds : public YieldInstruction {
    FERROX_CLASS(WaitForSeconds, YieldInstruction)
public:
#define ONDRA_WAIT_FOR_SECONDS_FIELDS(F) F(float, m_Seconds, ::ferrox::kFieldPublic)
    ONDRA_WAIT_FOR_SECONDS_FIELDS(FERROX_DECLARE_FIELD)

    WaitForSeconds() = default;
    void Ctor(float seconds) {
        m_Seconds = seconds;
    }
    static ferrox::Ref<WaitForSeconds> New(float seconds);
};

} // namespace OndraEngine
