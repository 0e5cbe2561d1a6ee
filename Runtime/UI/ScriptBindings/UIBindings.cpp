#include "UI/ScriptBindings/UIBindings.h"

#include "Camera/Camera.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingInvocation.h"
#include "UI/CanvasGroup.h"
#include "UI/CanvasManager.h"
#include "UI/RectTransform.h"
#include "UI/RectTransformUtility.h"
#include "UI/UIModule.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/Runtime.h"

namespace {

using OndraEngine::Rect;
using OndraEngine::Vector2;

RectTransform& RectOrRaise(ScriptingObjectPtr self) {
    return *ScriptingObjectToOrRaise<RectTransform>(self);
}

void Store(Vector2* out, const Vector2f& value) {
    if (out != nullptr)
        *out = Vector2{value.x, value.y};
}

Vector2f Load(const Vector2* value) {
    return value != nullptr ? Vector2f(value->x, value->y) : Vector2f(0.0f, 0.0f);
}

void RectTransform_get_rect(ScriptingObjectPtr self, Rect* out) {
    const RectTransformRect r = RectOrRaise(self).GetRect();
    if (out != nullptr)
        *out = Rect(r.x, r.y, r.width, r.height);
}

#define ONDRA_RECT_VALUE(Name_, Getter_, Setter_)                                                  \
    void RectTransform_get_##Name_(ScriptingObjectPtr self, Vector2* out) {                        \
        Store(out, RectOrRaise(self).Getter_());                                                   \
    }                                                                                              \
    void RectTransform_set_##Name_(ScriptingObjectPtr self, const Vector2* value) {                \
        RectOrRaise(self).Setter_(Load(value));                                                    \
    }
ONDRA_RECT_VALUE(anchorMin, GetAnchorMin, SetAnchorMin)
ONDRA_RECT_VALUE(anchorMax, GetAnchorMax, SetAnchorMax)
ONDRA_RECT_VALUE(anchoredPosition, GetAnchoredPosition, SetAnchoredPosition)
ONDRA_RECT_VALUE(sizeDelta, GetSizeDelta, SetSizeDelta)
ONDRA_RECT_VALUE(pivot, GetPivot, SetPivot)
#undef ONDRA_RECT_VALUE

// Neither object raises: a null or destroyed rect transform contains every point, a missing
// camera means the straight ray.
bool RectTransformUtility_RectangleContainsScreenPoint(ScriptingObjectPtr rect,
                                                       const Vector2* point,
                                                       ScriptingObjectPtr camera) {
    return RectTransformUtility::RectangleContainsScreenPoint(
        ScriptingObjectTo<RectTransform>(rect), Load(point), ScriptingObjectTo<Camera>(camera));
}

bool CanvasGroup_get_interactable(ScriptingObjectPtr self) {
    return ScriptingObjectToOrRaise<CanvasGroup>(self)->GetInteractable();
}
bool CanvasGroup_get_blocksRaycasts(ScriptingObjectPtr self) {
    return ScriptingObjectToOrRaise<CanvasGroup>(self)->GetBlocksRaycasts();
}
bool CanvasGroup_get_ignoreParentGroups(ScriptingObjectPtr self) {
    return ScriptingObjectToOrRaise<CanvasGroup>(self)->GetIgnoreParentGroups();
}

const InternalCallEntry kRectTransformCalls[] = {
    InternalCallEntry("OndraEngine.RectTransform::INTERNAL_get_rect", &RectTransform_get_rect),
    InternalCallEntry("OndraEngine.RectTransform::INTERNAL_get_anchorMin",
                      &RectTransform_get_anchorMin),
    InternalCallEntry("OndraEngine.RectTransform::INTERNAL_set_anchorMin",
                      &RectTransform_set_anchorMin),
    InternalCallEntry("OndraEngine.RectTransform::INTERNAL_get_anchorMax",
                      &RectTransform_get_anchorMax),
    InternalCallEntry("OndraEngine.RectTransform::INTERNAL_set_anchorMax",
                      &RectTransform_set_anchorMax),
    InternalCallEntry("OndraEngine.RectTransform::INTERNAL_get_anchoredPosition",
                      &RectTransform_get_anchoredPosition),
    InternalCallEntry("OndraEngine.RectTransform::INTERNAL_set_anchoredPosition",
                      &RectTransform_set_anchoredPosition),
    InternalCallEntry("OndraEngine.RectTransform::INTERNAL_get_sizeDelta",
                      &RectTransform_get_sizeDelta),
    InternalCallEntry("OndraEngine.RectTransform::INTERNAL_set_sizeDelta",
                      &RectTransform_set_sizeDelta),
    InternalCallEntry("OndraEngine.RectTransform::INTERNAL_get_pivot", &RectTransform_get_pivot),
    InternalCallEntry("OndraEngine.RectTransform::INTERNAL_set_pivot", &RectTransform_set_pivot),
    InternalCallEntry(
        "OndraEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint",
        &RectTransformUtility_RectangleContainsScreenPoint),
};

const InternalCallEntry kCanvasGroupCalls[] = {
    InternalCallEntry("OndraEngine.CanvasGroup::get_interactable", &CanvasGroup_get_interactable),
    InternalCallEntry("OndraEngine.CanvasGroup::get_blocksRaycasts",
                      &CanvasGroup_get_blocksRaycasts),
    InternalCallEntry("OndraEngine.CanvasGroup::get_ignoreParentGroups",
                      &CanvasGroup_get_ignoreParentGroups),
};

// The script's driven-property handlers after a rect transform loads and when it is
// deactivated: only with a script run time, any exception discarded.
class ScriptRectTransformHooks final : public RectTransformScriptHooks {
public:
    void SendReapplyDrivenProperties(RectTransform& rect) override {
        if (!ferrox::IsInitialized())
            return;
        ScriptingClassPtr klass = GetEngineScriptingClass("RectTransform", true);
        if (klass == nullptr)
            return;
        ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(&rect);
        if (wrapper == nullptr)
            return;
        ScriptingInvocation invocation;
        invocation.InitByName(klass, "SendReapplyDrivenProperties");
        if (invocation.method == nullptr)
            return;
        invocation.arguments.AddObject(wrapper);
        invocation.logException = false;
        ferrox::ExceptionRef ignored;
        invocation.Invoke(&ignored);
    }
};

ScriptRectTransformHooks g_Hooks;

// The per-frame will-render-canvases event: the static script method raises it.
class ScriptCanvasHooks final : public CanvasScriptHooks {
public:
    void SendWillRenderCanvases() override {
        if (!ferrox::IsInitialized())
            return;
        ScriptingClassPtr klass = GetEngineScriptingClass("Canvas", true);
        if (klass == nullptr)
            return;
        ScriptingInvocation invocation;
        invocation.InitByName(klass, "SendWillRenderCanvases");
        if (invocation.method == nullptr)
            return;
        ferrox::ExceptionRef exception; // logged by the invocation
        invocation.Invoke(&exception);
    }
};

ScriptCanvasHooks g_CanvasHooks;

void AddUIBindings() {
    AddInternalCallRegistration(&RegisterUIBindings);
}

void InstallUIScriptHooks() {
    RectTransformScriptHooksSlot().Install(&g_Hooks);
    CanvasScriptHooksSlot().Install(&g_CanvasHooks);
}

void UninstallUIScriptHooks() {
    if (&RectTransformScriptHooksSlot().Get() == &g_Hooks)
        RectTransformScriptHooksSlot().Reset();
    if (&CanvasScriptHooksSlot().Get() == &g_CanvasHooks)
        CanvasScriptHooksSlot().Reset();
}

} // namespace

std::span<const InternalCallEntry> RectTransformInternalCalls() {
    return kRectTransformCalls;
}

std::span<const InternalCallEntry> CanvasGroupInternalCalls() {
    return kCanvasGroupCalls;
}

void RegisterUIBindings() {
    RegisterInternalCalls(kRectTransformCalls);
    RegisterInternalCalls(kCanvasGroupCalls);
}

const EngineModule& UIBindingsModule() {
    static const EngineModuleAccessor needs[] = {&UIModule, &FerroxModule};
    static const EngineModule module{.name = "canvas UI bindings",
                                     .needs = needs,
                                     .registerClasses = &AddUIBindings,
                                     .installServices = &InstallUIScriptHooks,
                                     .uninstallServices = &UninstallUIScriptHooks};
    return module;
}
