/*
 * Registers the Tree component and answers its pre-draw message by putting the local wind into the
 * mesh renderer's property block. RegisterTreeClass hands the registry two callbacks, one
 * describing the class and one binding the message to a free function that forwards to the method.
 * The component stores no wind: it is computed again from the renderer's world bounds at each
 * message.
 */
#include "Terrain/Tree.h"

#include "Camera/NoiseAndWind.h"
#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "GfxDevice/ShaderProperties.h"
#include "Meshes/MeshRenderer.h"
#include "Scene/Renderer/PropertyBlock.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"

namespace {

// The static cast holds because this handler is registered under Tree's class ID only.
void OnWillRenderObject(Object* receiver, int, MessageData&) {
    static_cast<Tree*>(receiver)->OnWillRenderObject();
}

} // namespace

void Tree::RegisterClass() {
    ::RegisterClass(kClassID, ClassID_Component, "Tree", sizeof(Tree), &ProduceObject<Tree>, false);
}

void Tree::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnWillRenderObject, &::OnWillRenderObject);
}

template <class TransferFunction> void Tree::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(Tree)

void Tree::OnWillRenderObject() {
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr)
        return;
    auto* renderer =
        static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::kClassID));
    if (renderer == nullptr)
        return;
    Vector4f wind(0, 0, 0, 0);
    WindZones::ComputeWindAt(wind, GetWindZones(), renderer->GetWorldAABB());
    // Only x, y and z form a direction and are rotated; w goes to the shader unchanged. Without a
    // transform the direction stays in world space.
    Vector3f local(wind.x, wind.y, wind.z);
    if (auto* transform = static_cast<Transform*>(go->GetTransformComponent()))
        local = transform->InverseTransformDirection(local);
    // The name's property ID is looked up once; the registry keeps it for the process.
    static FastPropertyName windName;
    if (!windName.IsValid())
        windName.Init("_Wind");
    const float value[4] = {local.x, local.y, local.z, wind.w};
    PropertyBlock* block = renderer->GetPropertyBlock();
    // Clearing first keeps one wind entry per block, and the hash is updated last so that it
    // covers the new contents.
    block->Clear();
    block->AddVector(windName.index, value);
    renderer->UpdateCustomPropertiesHash();
}

void RegisterTreeClass() {
    RegisterClassCallbacks(Tree::kClassID, &Tree::RegisterClass, &Tree::InitializeClass, nullptr,
                           nullptr);
}
