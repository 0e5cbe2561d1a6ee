/*
 * Connects the native UI classes with their script counterparts in both directions. A script call
 * arrives in a small function that resolves the scripting object to its native one, converts the
 * value types and forwards to the class or to RectTransformUtility; tables pair these functions
 * with script names. The other way, two hook objects invoke script methods when a rect transform
 * or the canvases ask for it. UIBindingsModule ties the registration of the tables and the
 * installing and removing of the hooks to the engine's module system.
 */
#include "UI/ScriptBindings/UIBindings.h"

#include "Camera/Camera.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingInvocation.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Shaders/Material.h"
#include "Textures/Texture.h"
#include "UI/Canvas.h"
#include "UI/CanvasGroup.h"
#include "UI/CanvasManager.h"
#include "UI/CanvasRenderer.h"
#include "UI/RectTransform.h"
#include "UI/RectTransformUtility.h"
#include "UI/UIModule.h"
#include "engine-api/Text/TextRecords.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/Runtime.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using OndraEngine::Rect;
using OndraEngine::Vector2;

// The result is dereferenced without a null test, so this relies on ScriptingObjectToOrRaise
// raising for an object it cannot resolve. Use it only where an exception is the wanted answer.
RectTransform& RectOrRaise(ScriptingObjectPtr self) {
    return *ScriptingObjectToOrRaise<RectTransform>(self);
}

// A null destination drops the value without raising.
void Store(Vector2* out, const Vector2f& value) {
    if (out != nullptr)
        *out = Vector2{value.x, value.y};
}

// A null pointer reads as (0, 0), so a setter called with null stores zero instead of leaving the
// property alone.
Vector2f Load(const Vector2* value) {
    return value != nullptr ? Vector2f(value->x, value->y) : Vector2f(0.0f, 0.0f);
}

void RectTransform_get_rect(ScriptingObjectPtr self, Rect* out) {
    // The object is resolved before out is looked at, so a bad self raises even when there is
    // nowhere to store the result.
    const RectTransformRect r = RectOrRaise(self).GetRect();
    if (out != nullptr)
        *out = Rect(r.x, r.y, r.width, r.height);
}

// Generates one getter and one setter for each Vector2 property. The generated names, such as
// RectTransform_get_pivot, are the ones kRectTransformCalls refers to, so a property added here
// also needs its two rows there.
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

// The raycaster's index entry of one graphic: true with the box its rectangle test without a
// camera can hold a point in, when the graphic's renderer (on the rect transform's own game
// object) belongs to the canvas or to one nested in it, so that the canvas's screen change
// count moves with it. False otherwise: that graphic is tested at every event.
bool RectTransformUtility_ScreenPointBox(ScriptingObjectPtr rect, ScriptingObjectPtr renderer,
                                         ScriptingObjectPtr canvas, float* box) {
    // These conversions can come back null, and here null leads to false instead of an exception,
    // which sends the graphic to the full test.
    auto* t = ScriptingObjectTo<RectTransform>(rect);
    auto* r = ScriptingObjectTo<CanvasRenderer>(renderer);
    auto* c = ScriptingObjectTo<Canvas>(canvas);
    // The renderer must sit on the rect transform's own game object: the walk below checks the
    // renderer's canvas, which would say nothing about a rectangle that belongs to another object.
    if (t == nullptr || r == nullptr || c == nullptr || box == nullptr ||
        r->GetGameObjectPtr() != t->GetGameObjectPtr())
        return false;
    bool belongs = false;
    // Walks from the renderer's nearest canvas outward. With B nested in A, a renderer in B
    // belongs to both A and B, while a renderer in A does not belong to B. A renderer without a
    // canvas ends the loop at once with false.
    for (Canvas* up = r->GetCanvas(); up != nullptr && !belongs; up = up->GetParentCanvas())
        belongs = up == c;
    // The box is written only when the renderer belongs to the canvas; on false the caller's four
    // floats hold nothing new.
    return belongs && RectTransformUtility::ScreenPointBox(t, box);
}

// Null objects pass through: the point or rectangle comes back unsnapped.
void RectTransformUtility_PixelAdjustPoint(const Vector2* point, ScriptingObjectPtr transform,
                                           ScriptingObjectPtr canvas, Vector2* out) {
    Store(out, RectTransformUtility::PixelAdjustPoint(Load(point),
                                                      ScriptingObjectTo<Transform>(transform),
                                                      ScriptingObjectTo<Canvas>(canvas)));
}
Rect RectTransformUtility_PixelAdjustRect(ScriptingObjectPtr rect, ScriptingObjectPtr canvas) {
    // A null rect transform gives an all-zero rectangle, as there is nothing to pass through; a
    // null canvas gives the plain, unsnapped one.
    const RectTransformRect r = RectTransformUtility::PixelAdjustRect(
        ScriptingObjectTo<RectTransform>(rect), ScriptingObjectTo<Canvas>(canvas));
    return Rect(r.x, r.y, r.width, r.height);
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

// --- OndraEngine.CanvasRenderer ---

static_assert(sizeof(OndraEngine::UIVertex) == sizeof(CanvasVertex), "one 60-byte vertex");

// The counterpart of RectOrRaise for canvas renderers. The functions below call it before they
// look at their other arguments, so a bad self raises first.
CanvasRenderer& RendererOrRaise(ScriptingObjectPtr self) {
    return *ScriptingObjectToOrRaise<CanvasRenderer>(self);
}

void CanvasRenderer_SetColor(ScriptingObjectPtr self, const OndraEngine::Color* color) {
    CanvasRenderer& renderer = RendererOrRaise(self);
    // A null colour leaves the renderer's colour as it is, unlike Load, which turns a null vector
    // into zero.
    if (color != nullptr)
        renderer.SetColor(ColorRGBAf(color->r, color->g, color->b, color->a));
}
OndraEngine::Color CanvasRenderer_GetColor(ScriptingObjectPtr self) {
    const ColorRGBAf& c = RendererOrRaise(self).GetColor();
    return OndraEngine::Color{c.r, c.g, c.b, c.a};
}
// The flag arrives as a 32-bit integer and goes through ScriptingBoolArgument, so the conversion
// to bool is left to that one helper.
void CanvasRenderer_set_isMask(ScriptingObjectPtr self, std::int32_t value) {
    RendererOrRaise(self).SetIsMask(ScriptingBoolArgument(value));
}
void CanvasRenderer_SetMaterial(ScriptingObjectPtr self, ScriptingObjectPtr material,
                                ScriptingObjectPtr texture) {
    CanvasRenderer& renderer = RendererOrRaise(self);
    Object* m = ScriptingObjectToObject(material, Ondra::Material::kClassID);
    Object* t = ScriptingObjectToObject(texture, ClassID_Texture);
    // The renderer receives instance ids and not pointers; 0 stands for no material or no texture.
    renderer.SetMaterial(m != nullptr ? m->GetInstanceID() : 0,
                         t != nullptr ? t->GetInstanceID() : 0);
}
// Only a List<UIVertex> is taken, and never more vertices than its backing array holds.
void CanvasRenderer_SetVerticesInternal(ScriptingObjectPtr self, ScriptingObjectPtr list) {
    CanvasRenderer& renderer = RendererOrRaise(self);
    // A null list is a valid request: it takes all vertices away and needs none of the type checks
    // below.
    if (list == nullptr) {
        renderer.SetVertices(nullptr, 0);
        return;
    }
    // The list is read straight from its memory, through the fields that hold its backing array
    // and its count, so no script code runs while the vertices are fetched.
    ScriptingClassPtr listClass = list->GetClass();
    ScriptingFieldPtr itemsField = GetGenericListItemsField(listClass);
    ScriptingFieldPtr sizeField = GetGenericListSizeField(listClass);
    FerroxManager* manager = GetFerroxManagerOrNull();
    ScriptingClassPtr vertexClass =
        manager != nullptr ? manager->GetEngineClass("UIVertex", true) : nullptr;
    // This check must precede the reads below. They trust the field offsets and treat the array's
    // elements as vertices, which holds only for a list whose backing array has UIVertex as its
    // element class.
    if (itemsField == nullptr || sizeField == nullptr || vertexClass == nullptr ||
        itemsField->type.GetClassOrElementClass() != vertexClass)
        RaiseArgumentException("%s", "The vertices must be a List of UIVertex.");
    const ScriptingFieldHolder holder{true, list, listClass};
    // Reads the reference to the backing array out of the list. It may be null, which the length
    // below counts as 0.
    auto items = reinterpret_cast<ScriptingArrayPtr>(
        GetReferenceSlot(ScriptingFieldAddress(holder, itemsField->offset)));
    std::int32_t size = 0;
    // The count is copied as bytes from the field's address, using the offset the class reports
    // for it.
    std::memcpy(&size, ScriptingFieldAddress(holder, sizeField->offset), sizeof size);
    const std::int32_t length = items != nullptr ? GetScriptingArrayLength(items) : 0;
    // The list's count may be smaller than its array, as lists keep spare room, but not larger.
    // With an array of 4, a count of 3 passes three vertices on and a count of 5 raises.
    if (size < 0 || size > length)
        RaiseArgumentException("%s", "The vertex list's count exceeds its storage.");
    // The address of element 0 is asked for only when there is one. The cast to CanvasVertex
    // depends on both vertex types having the same layout; the assertion above compares only their
    // sizes, so a change to the field order must be made in both.
    const auto* vertices = size > 0 ? static_cast<const CanvasVertex*>(GetScriptingArrayElementPtr(
                                          items, 0, sizeof(CanvasVertex)))
                                    : nullptr;
    renderer.SetVertices(vertices, size);
}
void CanvasRenderer_SetVerticesInternalArray(ScriptingObjectPtr self, ScriptingObjectPtr array,
                                             std::int32_t size) {
    CanvasRenderer& renderer = RendererOrRaise(self);
    auto items = reinterpret_cast<ScriptingArrayPtr>(array);
    const std::int32_t length = items != nullptr ? GetScriptingArrayLength(items) : 0;
    // The count is clamped here instead of raising as the list variant does: for an array of 4, a
    // size of 10 becomes 4 and a size of -1 becomes 0. A null array has length 0 and so clears the
    // vertices.
    const std::int32_t count = std::max(0, std::min(size, length));
    const auto* vertices = count > 0 ? static_cast<const CanvasVertex*>(GetScriptingArrayElementPtr(
                                           items, 0, sizeof(CanvasVertex)))
                                     : nullptr;
    renderer.SetVertices(vertices, count);
}
void CanvasRenderer_Clear(ScriptingObjectPtr self) {
    RendererOrRaise(self).Clear();
}
std::int32_t CanvasRenderer_get_absoluteDepth(ScriptingObjectPtr self) {
    CanvasRenderer& renderer = RendererOrRaise(self);
    // A renderer in no canvas list has no depth: answered before the canvas lookup.
    const int depth = renderer.GetAbsoluteDepth();
    // -1 means no depth. A renderer that still has a depth but finds no canvas reports -1 as well.
    return depth != -1 && renderer.GetCanvas() != nullptr ? depth : -1;
}

// --- OndraEngine.Canvas ---

Canvas& CanvasOrRaise(ScriptingObjectPtr self) {
    return *ScriptingObjectToOrRaise<Canvas>(self);
}
// A null native object becomes an empty reference, so a canvas without a camera reads as null in
// the script and does not raise.
ferrox::ObjectRef WrapObject(Object* object) {
    return ferrox::ObjectRef(object != nullptr ? GetScriptingWrapperForObject(object) : nullptr);
}

// Goes with RectTransformUtility_ScreenPointBox: a box taken there is tied to this count, which is
// why that function accepts only renderers under the given canvas.
std::int32_t Canvas_GetScreenChangeCount(ScriptingObjectPtr self) {
    return static_cast<std::int32_t>(CanvasOrRaise(self).GetScreenChangeCount());
}
// The mode goes out as a bare number, so the script's values must agree with those of Canvas.
std::int32_t Canvas_get_renderMode(ScriptingObjectPtr self) {
    return CanvasOrRaise(self).GetRenderMode();
}
bool Canvas_get_isRootCanvas(ScriptingObjectPtr self) {
    return CanvasOrRaise(self).IsRootCanvas();
}
ferrox::ObjectRef Canvas_get_worldCamera(ScriptingObjectPtr self) {
    return WrapObject(CanvasOrRaise(self).GetWorldCamera());
}
float Canvas_get_scaleFactor(ScriptingObjectPtr self) {
    return CanvasOrRaise(self).GetScaleFactor();
}
// The setter writes the root scale factor, while the getter above reads GetScaleFactor. The
// reference pixels per unit below are split in the same way.
void Canvas_set_scaleFactor(ScriptingObjectPtr self, float value) {
    CanvasOrRaise(self).SetRootScaleFactor(value);
}
float Canvas_get_referencePixelsPerUnit(ScriptingObjectPtr self) {
    return CanvasOrRaise(self).GetReferencePixelsPerUnit();
}
void Canvas_set_referencePixelsPerUnit(ScriptingObjectPtr self, float value) {
    CanvasOrRaise(self).SetRootReferencePixelsPerUnit(value);
}
bool Canvas_get_pixelPerfect(ScriptingObjectPtr self) {
    return CanvasOrRaise(self).GetPixelPerfect();
}
std::int32_t Canvas_get_renderOrder(ScriptingObjectPtr self) {
    return CanvasOrRaise(self).GetRenderOrder();
}
std::int32_t Canvas_get_sortingOrder(ScriptingObjectPtr self) {
    return CanvasOrRaise(self).GetSortingOrder();
}
std::int32_t Canvas_get_cachedSortingLayerValue(ScriptingObjectPtr self) {
    return CanvasOrRaise(self).GetCachedSortingLayerValue();
}
// Takes no self: the default materials come from static functions of Canvas, so a script can ask
// for them without having a canvas.
ferrox::ObjectRef Canvas_GetDefaultCanvasMaterial() {
    return WrapObject(Canvas::GetDefaultUIMaterial());
}
ferrox::ObjectRef Canvas_GetDefaultCanvasTextMaterial() {
    return WrapObject(Canvas::GetDefaultUITextMaterial());
}

// Each row binds the full name of a script method to the function that answers it. The name must
// be spelled exactly as the script side declares it, prefix included, and the function's
// parameters must fit that declaration. The same holds for the three tables below.
const InternalCallEntry kCanvasRendererCalls[] = {
    InternalCallEntry("OndraEngine.CanvasRenderer::INTERNAL_CALL_SetColor",
                      &CanvasRenderer_SetColor),
    InternalCallEntry("OndraEngine.CanvasRenderer::GetColor", &CanvasRenderer_GetColor),
    InternalCallEntry("OndraEngine.CanvasRenderer::set_isMask", &CanvasRenderer_set_isMask),
    InternalCallEntry("OndraEngine.CanvasRenderer::SetMaterial", &CanvasRenderer_SetMaterial),
    InternalCallEntry("OndraEngine.CanvasRenderer::SetVerticesInternal",
                      &CanvasRenderer_SetVerticesInternal),
    InternalCallEntry("OndraEngine.CanvasRenderer::SetVerticesInternalArray",
                      &CanvasRenderer_SetVerticesInternalArray),
    InternalCallEntry("OndraEngine.CanvasRenderer::Clear", &CanvasRenderer_Clear),
    InternalCallEntry("OndraEngine.CanvasRenderer::get_absoluteDepth",
                      &CanvasRenderer_get_absoluteDepth),
};

// The two default-material rows name static script methods; the other functions in this table
// expect a canvas as their first argument.
const InternalCallEntry kCanvasCalls[] = {
    InternalCallEntry("OndraEngine.Canvas::get_renderMode", &Canvas_get_renderMode),
    InternalCallEntry("OndraEngine.Canvas::INTERNAL_GetScreenChangeCount",
                      &Canvas_GetScreenChangeCount),
    InternalCallEntry("OndraEngine.Canvas::get_isRootCanvas", &Canvas_get_isRootCanvas),
    InternalCallEntry("OndraEngine.Canvas::get_worldCamera", &Canvas_get_worldCamera),
    InternalCallEntry("OndraEngine.Canvas::get_scaleFactor", &Canvas_get_scaleFactor),
    InternalCallEntry("OndraEngine.Canvas::set_scaleFactor", &Canvas_set_scaleFactor),
    InternalCallEntry("OndraEngine.Canvas::get_referencePixelsPerUnit",
                      &Canvas_get_referencePixelsPerUnit),
    InternalCallEntry("OndraEngine.Canvas::set_referencePixelsPerUnit",
                      &Canvas_set_referencePixelsPerUnit),
    InternalCallEntry("OndraEngine.Canvas::get_pixelPerfect", &Canvas_get_pixelPerfect),
    InternalCallEntry("OndraEngine.Canvas::get_renderOrder", &Canvas_get_renderOrder),
    InternalCallEntry("OndraEngine.Canvas::get_sortingOrder", &Canvas_get_sortingOrder),
    InternalCallEntry("OndraEngine.Canvas::get_cachedSortingLayerValue",
                      &Canvas_get_cachedSortingLayerValue),
    InternalCallEntry("OndraEngine.Canvas::GetDefaultCanvasMaterial",
                      &Canvas_GetDefaultCanvasMaterial),
    InternalCallEntry("OndraEngine.Canvas::GetDefaultCanvasTextMaterial",
                      &Canvas_GetDefaultCanvasTextMaterial),
};

// In this table the names with INTERNAL_ belong to functions that take a pointer to a value or
// buffer. PixelAdjustRect takes only objects and returns its rectangle by value.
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
    InternalCallEntry("OndraEngine.RectTransformUtility::INTERNAL_CALL_ScreenPointBox",
                      &RectTransformUtility_ScreenPointBox),
    InternalCallEntry("OndraEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint",
                      &RectTransformUtility_PixelAdjustPoint),
    InternalCallEntry("OndraEngine.RectTransformUtility::PixelAdjustRect",
                      &RectTransformUtility_PixelAdjustRect),
};

// Only getters are bound, so these rows give a script no way to change a canvas group.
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
        // The run time is tested first because the class, wrapper and method lookups below all
        // need it. Each missing piece ends the call quietly, as loading or deactivating a
        // transform must not fail for want of a script.
        if (!ferrox::IsInitialized())
            return;
        ScriptingClassPtr klass = GetEngineScriptingClass("RectTransform", true);
        if (klass == nullptr)
            return;
        // The wrapper is passed as the method's one argument, so the script learns which rect
        // transform the call is about.
        ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(&rect);
        if (wrapper == nullptr)
            return;
        ScriptingInvocation invocation;
        invocation.InitByName(klass, "SendReapplyDrivenProperties");
        if (invocation.method == nullptr)
            return;
        invocation.arguments.AddObject(wrapper);
        // Both steps are needed to discard an exception: this one keeps it out of the log, and the
        // local reference receives it and is then dropped.
        invocation.logException = false;
        ferrox::ExceptionRef ignored;
        invocation.Invoke(&ignored);
    }
};

// The slot is given this object's address, so it has static lifetime and stays valid for as long
// as the hook can be installed.
ScriptRectTransformHooks g_Hooks;

// The per-frame will-render-canvases event: the static script method raises it.
class ScriptCanvasHooks final : public CanvasScriptHooks {
public:
    // Follows the same steps as the rect transform hook but passes no arguments, and it leaves
    // logException at its default, so a failing handler shows up in the log.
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

// Hands RegisterUIBindings over as a callback and registers no internal call itself.
void AddUIBindings() {
    AddInternalCallRegistration(&RegisterUIBindings);
}

void InstallUIScriptHooks() {
    RectTransformScriptHooksSlot().Install(&g_Hooks);
    CanvasScriptHooksSlot().Install(&g_CanvasHooks);
}

void UninstallUIScriptHooks() {
    // The slot is reset only while it still holds this object. If other hooks were installed over
    // it in the meantime, they stay in place.
    if (&RectTransformScriptHooksSlot().Get() == &g_Hooks)
        RectTransformScriptHooksSlot().Reset();
    if (&CanvasScriptHooksSlot().Get() == &g_CanvasHooks)
        CanvasScriptHooksSlot().Reset();
}

} // namespace

// The span refers to the static table itself, so it stays valid for the whole run and nothing is
// copied. The three functions below work alike.
std::span<const InternalCallEntry> RectTransformInternalCalls() {
    return kRectTransformCalls;
}

std::span<const InternalCallEntry> CanvasGroupInternalCalls() {
    return kCanvasGroupCalls;
}

std::span<const InternalCallEntry> CanvasRendererInternalCalls() {
    return kCanvasRendererCalls;
}

std::span<const InternalCallEntry> CanvasInternalCalls() {
    return kCanvasCalls;
}

// Registers all four tables. A new table needs its own line here, or its script methods stay
// unbound.
void RegisterUIBindings() {
    RegisterInternalCalls(kRectTransformCalls);
    RegisterInternalCalls(kCanvasGroupCalls);
    RegisterInternalCalls(kCanvasRendererCalls);
    RegisterInternalCalls(kCanvasCalls);
}

const EngineModule& UIBindingsModule() {
    // Both are static because the module description refers to this array after the function has
    // returned. The entries are addresses of accessor functions, which are not called here, so
    // building the description does not depend on the other modules being built first.
    static const EngineModuleAccessor needs[] = {&UIModule, &FerroxModule};
    // Built on the first call and shared by later ones. The install and uninstall functions belong
    // together: a hook added to one must be added to the other, or its slot keeps pointing here
    // after the module is shut down.
    static const EngineModule module{.name = "canvas UI bindings",
                                     .needs = needs,
                                     .registerClasses = &AddUIBindings,
                                     .installServices = &InstallUIScriptHooks,
                                     .uninstallServices = &UninstallUIScriptHooks};
    return module;
}
