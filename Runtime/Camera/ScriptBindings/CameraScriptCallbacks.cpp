/*
 * Puts two forwarding objects in front of whatever the behaviour-modules and camera-render slots
 * held, so that script behaviours take part in rendering. The first collects behaviours for the
 * render-object pass and turns image callbacks into camera filters; the second passes each service
 * on and then calls the collected behaviours. They share the global list. Install and uninstall
 * must be paired, because uninstall puts the earlier holders back and empties the shared state.
 */
#include "Camera/ScriptBindings/CameraScriptCallbacks.h"

#include "Camera/Camera.h"
#include "Camera/ImageFilters.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/Object.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/ScriptBehaviourModules.h"
#include "Scene/BehaviourManager.h"
#include "Textures/Texture.h"

#include <vector>

namespace {

BehaviourManagerList g_RenderObjectScripts;
// The behaviours' image callback (FerroxBehaviour's): one for every script filter.
ScriptRenderImageCallback g_RenderImage = nullptr;

// Each script filter is registered with this one function, so the behaviour and this address
// together identify it for removal. After uninstall the callback is null and the filter does
// nothing.
void ScriptImageFilter(Component& behaviour, Texture* source, Texture* destination) {
    if (g_RenderImage != nullptr)
        g_RenderImage(&behaviour, source, destination);
}

Camera* AsCamera(Component& component) {
    return component.IsDerivedFrom(Camera::kClassID) ? static_cast<Camera*>(&component) : nullptr;
}

class CameraScriptBehaviourModules final : public ForwardingScriptBehaviourModules {
public:
    void AddRenderObjectScript(ListNode& node) override {
        // A node already in a list is left where it is, so adding a behaviour twice does not call
        // it twice.
        if (!node.IsInList())
            g_RenderObjectScripts.PushBack(node);
    }
    void AddImageFilter(Component& camera, FerroxBehaviour& behaviour,
                        ScriptRenderImageCallback callback, bool transformsToLDR,
                        bool opaque) override {
        Camera* target = AsCamera(camera);
        if (target == nullptr)
            return;
        g_RenderImage = callback;
        target->RemoveImageFilter(behaviour, &ScriptImageFilter); // never listed twice
        target->AddImageFilter({&behaviour, &ScriptImageFilter, transformsToLDR, opaque});
    }
    void RemoveImageFilter(Component& camera, FerroxBehaviour& behaviour,
                           ScriptRenderImageCallback) override {
        if (Camera* target = AsCamera(camera))
            target->RemoveImageFilter(behaviour, &ScriptImageFilter);
    }
};

// Calls the OnRenderObject list after whatever the module installed before does its part.
class CameraScriptRenderServices final : public CameraRenderServices {
public:
    // The earlier holder of the slot, or null; Next then uses the fallback, so the forwarding
    // calls need no test.
    CameraRenderServices* next = nullptr;
    NullCameraRenderServices fallback;
    CameraRenderServices& Next() { return next != nullptr ? *next : fallback; }

    int GetDefaultRenderingPath() override { return Next().GetDefaultRenderingPath(); }
    int GetShaderLevel() override { return Next().GetShaderLevel(); }
    bool SupportsLightPrePass() override { return Next().SupportsLightPrePass(); }
    bool SupportsRenderTextures() override { return Next().SupportsRenderTextures(); }
    int GetDisplayCount() override { return Next().GetDisplayCount(); }
    void RenderFlares(Camera& camera) override { Next().RenderFlares(camera); }
    void UpdateCanvasesForRender() override { Next().UpdateCanvasesForRender(); }
    void RenderCanvasesForCamera(Camera& camera) override {
        Next().RenderCanvasesForCamera(camera);
    }
    void InvokeOnRenderObject() override {
        Next().InvokeOnRenderObject();
        // The calls may add, remove or destroy behaviours: the list is read first, and each
        // behaviour is found again by its instance ID and called only while it is still listed
        // (one that an earlier listener disabled is skipped).
        std::vector<int> ids;
        // The list is a ring through head, so the walk ends on coming back to head, and an empty
        // list gives no IDs.
        for (ListNode* node = g_RenderObjectScripts.head.next; node != &g_RenderObjectScripts.head;
             node = node->next)
            if (node->owner != nullptr)
                ids.push_back(node->owner->GetInstanceID());
        for (int id : ids)
            if (FerroxBehaviour* behaviour = AsFerroxBehaviour(ResolveInstanceID(id));
                behaviour != nullptr && behaviour->IsListedForRenderObject())
                behaviour->CallOnRenderObject();
    }
};

CameraScriptBehaviourModules g_Modules;
CameraScriptRenderServices g_RenderServices;
bool g_Installed = false;

} // namespace

void InstallCameraScriptCallbacks() {
    // A second install would get this same object back as the previous holder and make it forward
    // to itself without end.
    if (g_Installed)
        return;
    g_Installed = true;
    g_Modules.next = ScriptBehaviourModulesSlot().Install(&g_Modules);
    g_RenderServices.next = CameraRenderServicesSlot().Install(&g_RenderServices);
}

void UninstallCameraScriptCallbacks() {
    if (!g_Installed)
        return;
    g_Installed = false;
    // The earlier holder goes back only while ours is still the current one; otherwise a later
    // install would be thrown out of the slot.
    if (&ScriptBehaviourModulesSlot().Get() == &g_Modules)
        ScriptBehaviourModulesSlot().Install(g_Modules.next);
    if (&CameraRenderServicesSlot().Get() == &g_RenderServices)
        CameraRenderServicesSlot().Install(g_RenderServices.next);
    g_Modules.next = nullptr;
    g_RenderServices.next = nullptr;
    // The nodes come from the callers, so they are unlinked, not deleted; each pass takes out the
    // first until the ring is empty.
    while (!g_RenderObjectScripts.Empty())
        g_RenderObjectScripts.head.next->RemoveFromList();
    g_RenderImage = nullptr;
}
