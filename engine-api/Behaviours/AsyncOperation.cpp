#include "engine-api/Behaviours/AsyncOperation.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace AsyncOperationCalls {
using Self = System::Object*;
constinit ferrox::InternalCall<bool(Self)> s_IsDone{"OndraEngine.AsyncOperation::get_isDone()"};
constinit ferrox::InternalCall<float(Self)> s_Progress{
    "OndraEngine.AsyncOperation::get_progress()"};
constinit ferrox::InternalCall<void(Self)> s_Destroy{
    "OndraEngine.AsyncOperation::InternalDestroy()"};
} // namespace AsyncOperationCalls
} // namespace

AsyncOperation::~AsyncOperation() {
    if (m_Ptr == nullptr)
        return;
    try {
        InternalDestroy();
    } catch (const ferrox::ScriptException&) {
    }
}

bool AsyncOperation::get_isDone() {
    return AsyncOperationCalls::s_IsDone(this);
}
float AsyncOperation::get_progress() {
    return AsyncOperationCalls::s_Progress(this);
}
void AsyncOperation::InternalDestroy() {
    AsyncOperationCalls::s_Destroy(this);
}

FERROX_DESCRIBE(AsyncOperation) {
    ONDRA_ASYNC_OPERATION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_isDone);
    FERROX_METHOD(builder, get_progress);
    FERROX_METHOD(builder, InternalDestroy);
}

} // namespace OndraEngine
