/*
 * Answers a request's asset by calling Resources::Load with the recorded path and type; every read
 * loads again.
 */
#include "engine-api/Resources/ResourceRequest.h"

#include "engine-api/Resources/Resources.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

ferrox::Ref<OndraEngine::Object> ResourceRequest::get_asset() {
    return Resources::Load(m_Path.Get(), m_Type.Get());
}

FERROX_DESCRIBE(ResourceRequest) {
    // Records the same field list that declares the members.
    ONDRA_RESOURCE_REQUEST_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_asset);
}

} // namespace OndraEngine
