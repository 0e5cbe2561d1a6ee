// OndraEngine.Coroutine: made by the native side for a running coroutine (m_Ptr is its record);
// yielded to wait for that coroutine, passed to StopCoroutine to stop it.
#pragma once

#include "engine-api/Behaviours/YieldInstruction.h"

namespace OndraEngine {

class Coroutine : public YieldInstruction {
    FERROX_CLASS(Coroutine, YieldInstruction)
public:
#define ONDRA_COROUTINE_FIELDS(F) F(void*, m_Ptr, ::ferrox::kFieldPrivate)
    ONDRA_COROUTINE_FIELDS(FERROX_DECLARE_FIELD)

    Coroutine() = default;
    // The finaliser releases the record (a running one only loses its mark).
    ~Coroutine() override;
    void ReleaseCoroutine();
};

} // namespace OndraEngine
