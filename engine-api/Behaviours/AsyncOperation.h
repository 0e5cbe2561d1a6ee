// OndraEngine.AsyncOperation: a reference on a native asynchronous operation (level load,
// resource or bundle request), made by the native side; a coroutine may yield it.
#pragma once

#include "ferrox/runtime/Declare.h"

namespace OndraEngine {

class AsyncOperation : public System::Object {
    FERROX_CLASS(AsyncOperation, System::Object)
public:
#define ONDRA_ASYNC_OPERATION_FIELDS(F) F(void*, m_Ptr, ::ferrox::kFieldPrivate)
    ONDRA_ASYNC_OPERATION_FIELDS(FERROX_DECLARE_FIELD)

    AsyncOperation() = default;
    // The finaliser drops the reference on the native operation.
    ~AsyncOperation() override;

    bool get_isDone();
    float get_progress();
    void InternalDestroy();
};

} // namespace OndraEngine
