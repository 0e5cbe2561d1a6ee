// OndraEngine.ResourceRequest: an asynchronous resource load; `asset` loads at the moment it is
// read.
#pragma once

#include "engine-api/Behaviours/AsyncOperation.h"
#include "engine-api/Objects/Object.h"

namespace OndraEngine {

class ResourceRequest : public AsyncOperation {
    FERROX_CLASS(ResourceRequest, AsyncOperation)
public:
#define ONDRA_RESOURCE_REQUEST_FIELDS(F)                                                           \
    F(ferrox::Ref<System::String>, m_Path, ::ferrox::kFieldPrivate)                                \
    F(ferrox::Ref<System::Type>, m_Type, ::ferrox::kFieldPrivate)
    ONDRA_RESOURCE_REQUEST_FIELDS(FERROX_DECLARE_FIELD)

    ResourceRequest() = default;
    ferrox::Ref<OndraEngine::Object> get_asset();
};

} // namespace OndraEngine
