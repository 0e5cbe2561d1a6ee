#include "engine-api/Behaviours/WaitForSeconds.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

ferrox::Ref<WaitForSeconds> WaitForSeconds::New(float seconds) {
    auto made = ferrox::New<WaitForSeconds>();
    made->Ctor(seconds);
    return made;
}

FERROX_DESCRIBE(WaitForSeconds) {
    ONDRA_WAIT_FOR_SECONDS_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&WaitForSeconds::Ctor>();
}

} // namespace OndraEngine
