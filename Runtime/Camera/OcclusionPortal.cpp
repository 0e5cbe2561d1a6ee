/*
 * Stores a portal's open flag, hands the change to the renderer scene, and registers the
 * component's class.
 */
#include "Camera/OcclusionPortal.h"

#include "Camera/CullingScene.h"
#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"

void OcclusionPortal::SetOpen(bool open) {
    m_Open = open;
    // Without a renderer scene the flag is only stored.
    if (CullingRendererScene* scene = GetRendererScene())
        scene->UpdatePortalGate(*this);
}

bool OcclusionPortal::CountsAsOpen() {
    GameObject* go = GetGameObjectPtr();
    return m_Open || go == nullptr || !go->IsActiveInHierarchy();
}

void OcclusionPortal::RegisterClass() {
    // The record names Component as its base, so Component is registered first when its record is
    // still missing.
    if (FindClassRecord(ClassID_Component) == nullptr)
        Component::RegisterClass();
    ::RegisterClass(kClassID, ClassID_Component, "OcclusionPortal", sizeof(OcclusionPortal),
                    &ProduceObject<OcclusionPortal>, false);
}

void RegisterOcclusionPortalClasses() {
    RegisterClassCallbacks(OcclusionPortal::kClassID, &OcclusionPortal::RegisterClass, nullptr,
                           nullptr, nullptr);
}
