#include "engine-api/UI/ExecuteEvents.h"

#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine::EventSystems {

namespace {
ferrox::Ref<ExecuteEvents::TransformList> s_InternalTransformList;
} // namespace

ExecuteEvents::TransformList& ExecuteEvents::SharedChain() {
    if (s_InternalTransformList == nullptr)
        s_InternalTransformList = TransformList::New(30);
    return *s_InternalTransformList;
}

void ExecuteEvents::GetEventChain(GameObject* root, TransformList* eventChain) {
    eventChain->Clear();
    if (!IsAlive(ferrox::Ref<GameObject>(root)))
        return;
    for (ferrox::Ref<Transform> t = root->get_transform(); t != nullptr; t = t->get_parent())
        eventChain->Add(t);
}

FERROX_DESCRIBE(ExecuteEvents) {
    FERROX_METHOD(builder, GetEventChain);
}

} // namespace OndraEngine::EventSystems
