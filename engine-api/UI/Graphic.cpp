#include "engine-api/UI/Graphic.h"

#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Textures/Texture2D.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/CanvasGroup.h"
#include "engine-api/UI/CanvasRenderer.h"
#include "engine-api/UI/CanvasUpdateRegistry.h"
#include "engine-api/UI/Collections.h"
#include "engine-api/UI/CoroutineTween.h"
#include "engine-api/UI/Layout.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/Values/Color32.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstddef>
#include <typeinfo>

namespace OndraEngine::UI {

namespace {

using GraphicSet = Collections::IndexedSet<ferrox::Ref<Graphic>>;
using GraphicMap =
    System::Collections::Generic::Dictionary<ferrox::Ref<Canvas>, ferrox::Ref<GraphicSet>>;
using VertexPool = ObjectPool<VertexList>;

void ClearVertices(VertexList* list) {
    list->Clear();
}

VertexPool& VboPool() {
    if (Graphic::s_VboPool == nullptr)
        Graphic::s_VboPool =
            VertexPool::New(nullptr, VertexPool::Action::Static(&ClearVertices).Get());
    return static_cast<VertexPool&>(*Graphic::s_VboPool);
}

GraphicMap& Graphics(GraphicRegistry& registry) {
    return static_cast<GraphicMap&>(*registry.m_Graphics);
}

template <class I> void ComponentsOf(GameObject* go, ComponentList* list) {
    go->GetComponents<Component>(list);
    list->RemoveAll(
        [](const ferrox::Ref<Component>& c) { return dynamic_cast<I*>(c.Get()) == nullptr; });
}

} // namespace

ferrox::Ref<System::Object> Graphic::s_VboPool;
ferrox::Ref<GraphicRegistry> GraphicRegistry::s_Instance;
ferrox::Ref<GraphicRegistry::GraphicList> GraphicRegistry::s_EmptyList;
std::uint32_t GraphicRegistry::s_Generation = 0;

// GraphicRegistry

ferrox::Ref<GraphicRegistry> GraphicRegistry::get_instance() {
    if (s_Instance == nullptr) {
        s_Instance = ferrox::New<GraphicRegistry>();
        s_Instance->m_Graphics = GraphicMap::New();
        ++s_Generation;
    }
    return s_Instance;
}

void GraphicRegistry::RegisterGraphicForCanvas(Canvas* c, Graphic* graphic) {
    if (!OndraEngine::Object::op_Implicit(c))
        return;
    GraphicMap& graphics = Graphics(*get_instance());
    ferrox::Ref<Canvas> key(c);
    ferrox::Ref<GraphicSet> set;
    if (const ferrox::Ref<GraphicSet>* found = graphics.Lookup(key); found != nullptr) {
        set = *found;
    } else {
        set = GraphicSet::New();
        graphics.set_Item(key, set);
    }
    set->Add(ferrox::Ref<Graphic>(graphic));
}

void GraphicRegistry::UnregisterGraphicForCanvas(Canvas* c, Graphic* graphic) {
    if (!OndraEngine::Object::op_Implicit(c))
        return;
    GraphicMap& graphics = Graphics(*get_instance());
    if (const ferrox::Ref<GraphicSet>* found = graphics.Lookup(ferrox::Ref<Canvas>(c)))
        (*found)->Remove(ferrox::Ref<Graphic>(graphic));
}

ferrox::Ref<GraphicRegistry::GraphicList> GraphicRegistry::GetGraphicsForCanvas(Canvas* canvas) {
    GraphicMap& graphics = Graphics(*get_instance());
    // A null canvas is no key: it has no graphics.
    if (canvas != nullptr) {
        if (const ferrox::Ref<GraphicSet>* found = graphics.Lookup(ferrox::Ref<Canvas>(canvas)))
            return (*found)->m_List;
    }
    if (s_EmptyList == nullptr)
        s_EmptyList = GraphicList::New();
    return s_EmptyList;
}

FERROX_DESCRIBE(GraphicRegistry) {
    builder.AddStaticField("s_Instance", &s_Instance, ferrox::kFieldPrivate);
    builder.AddStaticField("s_EmptyList", &s_EmptyList, ferrox::kFieldPrivate);
    FERROX_METHOD(builder, get_instance);
    FERROX_METHOD(builder, RegisterGraphicForCanvas);
    FERROX_METHOD(builder, UnregisterGraphicForCanvas);
    FERROX_METHOD(builder, GetGraphicsForCanvas);
}

// Graphic

void Graphic::Ctor() {
    m_Color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    if (m_ColorTweenRunner == nullptr)
        m_ColorTweenRunner = ferrox::New<ColorTweenRunner>();
    m_ColorTweenRunner->Init(this);
}

void Graphic::set_color(Color value) {
    if (SetPropertyUtility::SetColor(m_Color, value))
        SetVerticesDirty();
}

ferrox::Ref<RectTransform> Graphic::get_rectTransform() {
    if (m_RectTransform == nullptr)
        m_RectTransform = OndraEngine::As<RectTransform>(get_transform().Get());
    return m_RectTransform;
}

ferrox::Ref<Canvas> Graphic::get_canvas() {
    if (!OndraEngine::Object::op_Implicit(m_Canvas.Get()))
        CacheCanvas();
    return m_Canvas;
}

ferrox::Ref<CanvasRenderer> Graphic::get_canvasRenderer() {
    if (!OndraEngine::Object::op_Implicit(m_CanvasRender.Get()))
        m_CanvasRender = get_gameObject()->GetComponent<CanvasRenderer>();
    return m_CanvasRender;
}

std::int32_t Graphic::get_depth() {
    // As get_canvasRenderer, with the renderer read in place: the pointer's raycast asks the
    // depth of every graphic under it, and no handle needs to be taken for the question.
    if (!OndraEngine::Object::op_Implicit(m_CanvasRender.Get()))
        m_CanvasRender = get_gameObject()->GetComponent<CanvasRenderer>();
    return m_CanvasRender->get_absoluteDepth();
}

ferrox::Ref<Material> Graphic::get_defaultGraphicMaterial() {
    if (!OndraEngine::Object::op_Implicit(s_DefaultUI.Get()))
        s_DefaultUI = Canvas::GetDefaultCanvasMaterial();
    return s_DefaultUI;
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty() {
    if (!IsActive())
        return;
    // The root is searched again only when the layout's shape or this graphic's place moved.
    const std::uint64_t epoch = LayoutRebuilder::LayoutShapeEpoch();
    if (m_KeptLayoutEpoch != epoch) {
        m_KeptLayoutRoot = LayoutRebuilder::FindLayoutRoot(get_rectTransform().Get());
        m_KeptLayoutEpoch = epoch;
    }
    if (m_KeptLayoutRoot != nullptr)
        LayoutRebuilder::MarkLayoutRootForRebuild(m_KeptLayoutRoot.Get());
    if (ferrox::Ref<Events::OndraAction> callback = m_OnDirtyLayoutCallback)
        callback->Invoke();
}

void Graphic::SetVerticesDirty() {
    if (!IsActive())
        return;
    m_VertsDirty = true;
    CanvasUpdateRegistry::RegisterTicketedForGraphicRebuild(this, m_GraphicQueueTicket);
    if (ferrox::Ref<Events::OndraAction> callback = m_OnDirtyVertsCallback)
        callback->Invoke();
}

void Graphic::SetMaterialDirty() {
    if (!IsActive())
        return;
    m_MaterialDirty = true;
    CanvasUpdateRegistry::RegisterTicketedForGraphicRebuild(this, m_GraphicQueueTicket);
    if (ferrox::Ref<Events::OndraAction> callback = m_OnDirtyMaterialCallback)
        callback->Invoke();
}

ferrox::Ref<Material> Graphic::get_defaultMaterial() {
    return get_defaultGraphicMaterial();
}

ferrox::Ref<Material> Graphic::get_material() {
    if (OndraEngine::Object::op_Implicit(m_Material.Get()))
        return m_Material;
    return get_defaultMaterial();
}

void Graphic::set_material(Material* value) {
    if (OndraEngine::Object::op_Equality(m_Material.Get(), value))
        return;
    m_Material = value;
    SetMaterialDirty();
}

ferrox::Ref<Material> Graphic::get_materialForRendering() {
    ferrox::Ref<ComponentList> components = ComponentListPool::Get();
    ComponentsOf<IMaterialModifier>(get_gameObject().Get(), components.Get());
    ferrox::Ref<Material> current = get_material();
    for (std::int32_t i = 0; i < components->Count(); ++i)
        current = dynamic_cast<IMaterialModifier*>(components->get_Item(i).Get())
                      ->GetModifiedMaterial(current.Get());
    ComponentListPool::Release(components.Get());
    return current;
}

ferrox::Ref<Texture> Graphic::get_mainTexture() {
    return ferrox::Ref<Texture>(s_WhiteTexture.Get());
}

void Graphic::DropKeptLayoutRoot() {
    m_KeptLayoutRoot = nullptr;
    m_KeptLayoutEpoch = 0;
}

void Graphic::OnEnable() {
    DropKeptLayoutRoot();
    CacheCanvas();
    GraphicRegistry::RegisterGraphicForCanvas(get_canvas().Get(), this);
    if (!OndraEngine::Object::op_Implicit(s_WhiteTexture.Get()))
        s_WhiteTexture = Texture2D::get_whiteTexture();
    SetAllDirty();
    SendGraphicEnabledDisabled();
}

void Graphic::OnDisable() {
    DropKeptLayoutRoot();
    GraphicRegistry::UnregisterGraphicForCanvas(get_canvas().Get(), this);
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    if (ferrox::Ref<CanvasRenderer> renderer = get_canvasRenderer();
        OndraEngine::Object::op_Implicit(renderer.Get()))
        renderer->Clear();
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform().Get());
    SendGraphicEnabledDisabled();
}

void Graphic::OnRectTransformDimensionsChange() {
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    SetVerticesDirty();
    if (!CanvasUpdateRegistry::IsRebuildingLayout())
        SetLayoutDirty();
}

void Graphic::OnBeforeTransformParentChanged() {
    DropKeptLayoutRoot();
    GraphicRegistry::UnregisterGraphicForCanvas(get_canvas().Get(), this);
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform().Get());
}

void Graphic::OnTransformParentChanged() {
    DropKeptLayoutRoot();
    if (!IsActive())
        return;
    CacheCanvas();
    GraphicRegistry::RegisterGraphicForCanvas(get_canvas().Get(), this);
    SetAllDirty();
}

void Graphic::OnDidApplyAnimationProperties() {
    SetAllDirty();
}

void Graphic::OnCanvasHierarchyChanged() {
    DropKeptLayoutRoot();
    if (!IsActive())
        return;
    ferrox::Ref<Canvas> old = m_Canvas;
    CacheCanvas();
    if (!OndraEngine::Object::op_Equality(old.Get(), m_Canvas.Get())) {
        GraphicRegistry::UnregisterGraphicForCanvas(old.Get(), this);
        GraphicRegistry::RegisterGraphicForCanvas(get_canvas().Get(), this);
    }
}

void Graphic::CacheCanvas() {
    ferrox::Ref<CanvasList> canvases = CanvasListPool::Get();
    get_gameObject()->GetComponentsInParent<Canvas>(false, canvases.Get());
    // Out of every canvas the graphic keeps the one it had.
    if (canvases->Count() > 0)
        m_Canvas = canvases->get_Item(0);
    CanvasListPool::Release(canvases.Get());
}

void Graphic::SendGraphicEnabledDisabled() {
    ferrox::Ref<ComponentList> components = ComponentListPool::Get();
    ComponentsOf<IGraphicEnabledDisabled>(get_gameObject().Get(), components.Get());
    for (std::int32_t i = 0; i < components->Count(); ++i)
        dynamic_cast<IGraphicEnabledDisabled*>(components->get_Item(i).Get())
            ->OnSiblingGraphicEnabledDisabled();
    ComponentListPool::Release(components.Get());
}

void Graphic::Rebuild(CanvasUpdate update) {
    if (update != CanvasUpdate::PreRender)
        return;
    if (m_VertsDirty) {
        UpdateGeometry();
        m_VertsDirty = false;
    }
    if (m_MaterialDirty) {
        UpdateMaterial();
        m_MaterialDirty = false;
    }
}

void Graphic::UpdateGeometry() {
    ferrox::Ref<VertexList> vbo = VboPool().Get();
    if (ferrox::Ref<RectTransform> rect = get_rectTransform(); rect != nullptr) {
        const Rect r = rect->get_rect();
        if (r.width() >= 0.0f && r.height() >= 0.0f)
            OnFillVBO(vbo.Get());
    }
    ferrox::Ref<ComponentList> components = ComponentListPool::Get();
    ComponentsOf<IVertexModifier>(get_gameObject().Get(), components.Get());
    for (std::int32_t i = 0; i < components->Count(); ++i)
        dynamic_cast<IVertexModifier*>(components->get_Item(i).Get())->ModifyVertices(vbo.Get());
    ComponentListPool::Release(components.Get());
    get_canvasRenderer()->SetVertices(vbo.Get());
    VboPool().Release(vbo.Get());
}

void Graphic::UpdateMaterial() {
    if (!IsActive())
        return;
    get_canvasRenderer()->SetMaterial(get_materialForRendering().Get(), get_mainTexture().Get());
}

void Graphic::OnFillVBO(VertexList* vbo) {
    const Rect r = GetPixelAdjustedRect();
    const float xMin = r.x();
    const float yMin = r.y();
    const float xMax = r.x() + r.width();
    const float yMax = r.y() + r.height();
    UIVertex vert = UIVertex::simpleVert;
    vert.color = Color32(m_Color);
    const struct {
        float x, y, u, v;
    } corners[] = {{xMin, yMin, 0.0f, 0.0f},
                   {xMin, yMax, 0.0f, 1.0f},
                   {xMax, yMax, 1.0f, 1.0f},
                   {xMax, yMin, 1.0f, 0.0f}};
    for (const auto& corner : corners) {
        vert.position = Vector3{corner.x, corner.y, 0.0f};
        vert.uv0 = Vector2{corner.u, corner.v};
        vbo->Add(vert);
    }
}

namespace {

// What a component is to the raycast filter walk: its raycast filter (null when it implements
// none) and its canvas group (null when it is none). Both depend only on the component's
// dynamic type, where each lies from the component fixed by it, so the last few types met keep
// those places instead of two casts through the whole class graph for every component of every
// ancestor of every graphic under the pointer. Main thread only, as the raycast is.
struct FilterView {
    ICanvasRaycastFilter* filter;
    CanvasGroup* group;
};

FilterView ViewOf(Component* component) {
    struct Entry {
        const std::type_info* type;
        bool filter;
        std::ptrdiff_t filterAt;
        bool group;
    };
    constexpr std::size_t kEntries = 16;
    static Entry entries[kEntries] = {};
    static std::size_t next = 0;
    char* const base = reinterpret_cast<char*>(component);
    const std::type_info* type = &typeid(*component);
    for (const Entry& e : entries)
        if (e.type == type)
            return {e.filter ? reinterpret_cast<ICanvasRaycastFilter*>(base + e.filterAt) : nullptr,
                    e.group ? static_cast<CanvasGroup*>(component) : nullptr};
    auto* filter = dynamic_cast<ICanvasRaycastFilter*>(component);
    auto* group = dynamic_cast<CanvasGroup*>(component);
    entries[next] = {type, filter != nullptr,
                     filter != nullptr ? reinterpret_cast<char*>(filter) - base : 0,
                     group != nullptr};
    next = (next + 1) % kEntries;
    return {filter, group};
}

} // namespace

bool Graphic::Raycast(Vector2 sp, Camera* eventCamera) {
    ferrox::Ref<ComponentList> components = ComponentListPool::Get();
    bool ignoreParentGroups = false;
    bool valid = true;
    for (ferrox::Ref<Transform> t = get_transform(); valid && t != nullptr; t = t->get_parent()) {
        t->GetComponents<Component>(components.Get());
        // The list is this walk's own and holds every component it lists: they are read in
        // place, whatever a filter asked does.
        for (std::int32_t i = 0; i < components->Count(); ++i) {
            Component* component = (*components)[i].Get();
            if (component == nullptr)
                continue;
            const FilterView view = ViewOf(component);
            ICanvasRaycastFilter* filter = view.filter;
            if (filter == nullptr)
                continue;
            CanvasGroup* group = view.group;
            bool answer = true;
            if (group == nullptr) {
                answer = filter->IsRaycastLocationValid(sp, eventCamera);
            } else if (ignoreParentGroups) {
                continue;
            } else if (group->get_ignoreParentGroups()) {
                answer = filter->IsRaycastLocationValid(sp, eventCamera);
                if (answer)
                    ignoreParentGroups = true;
            } else {
                answer = filter->IsRaycastLocationValid(sp, eventCamera);
            }
            if (!answer) {
                valid = false;
                break;
            }
        }
    }
    ComponentListPool::Release(components.Get());
    return valid;
}

void Graphic::RegisterDirtyLayoutCallback(Events::OndraAction* action) {
    m_OnDirtyLayoutCallback =
        ferrox::corlib::Combine(m_OnDirtyLayoutCallback, ferrox::Ref<Events::OndraAction>(action));
}
void Graphic::UnregisterDirtyLayoutCallback(Events::OndraAction* action) {
    m_OnDirtyLayoutCallback =
        ferrox::corlib::Remove(m_OnDirtyLayoutCallback, ferrox::Ref<Events::OndraAction>(action));
}
void Graphic::RegisterDirtyVerticesCallback(Events::OndraAction* action) {
    m_OnDirtyVertsCallback =
        ferrox::corlib::Combine(m_OnDirtyVertsCallback, ferrox::Ref<Events::OndraAction>(action));
}
void Graphic::UnregisterDirtyVerticesCallback(Events::OndraAction* action) {
    m_OnDirtyVertsCallback =
        ferrox::corlib::Remove(m_OnDirtyVertsCallback, ferrox::Ref<Events::OndraAction>(action));
}
void Graphic::RegisterDirtyMaterialCallback(Events::OndraAction* action) {
    m_OnDirtyMaterialCallback = ferrox::corlib::Combine(m_OnDirtyMaterialCallback,
                                                        ferrox::Ref<Events::OndraAction>(action));
}
void Graphic::UnregisterDirtyMaterialCallback(Events::OndraAction* action) {
    m_OnDirtyMaterialCallback =
        ferrox::corlib::Remove(m_OnDirtyMaterialCallback, ferrox::Ref<Events::OndraAction>(action));
}

Rect Graphic::GetPixelAdjustedRect() {
    ferrox::Ref<Canvas> canvas = get_canvas();
    if (OndraEngine::Object::op_Implicit(canvas.Get()) && canvas->get_pixelPerfect())
        return RectTransformUtility::PixelAdjustRect(get_rectTransform().Get(), canvas.Get());
    return get_rectTransform()->get_rect();
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point) {
    ferrox::Ref<Canvas> canvas = get_canvas();
    if (!OndraEngine::Object::op_Implicit(canvas.Get()) || !canvas->get_pixelPerfect())
        return point;
    return RectTransformUtility::PixelAdjustPoint(point, get_transform().Get(), canvas.Get());
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale,
                             bool useAlpha) {
    CrossFadeColor(targetColor, duration, ignoreTimeScale, useAlpha, true);
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRGB) {
    ferrox::Ref<CanvasRenderer> renderer = get_canvasRenderer();
    if (!OndraEngine::Object::op_Implicit(renderer.Get()) || (!useRGB && !useAlpha))
        return;
    const Color current = renderer->GetColor();
    if (current.r == targetColor.r && current.g == targetColor.g && current.b == targetColor.b &&
        current.a == targetColor.a)
        return;
    using Mode = CoroutineTween::ColorTween::ColorTweenMode;
    CoroutineTween::ColorTween tween;
    tween.set_tweenMode(useRGB && useAlpha ? Mode::All : (useRGB ? Mode::RGB : Mode::Alpha));
    tween.set_duration(duration);
    tween.set_startColor(current);
    tween.set_targetColor(targetColor);
    tween.set_ignoreTimeScale(ignoreTimeScale);
    tween.AddOnChangedCallback(
        Events::OndraActionOf<Color>::Bind(renderer, [](CanvasRenderer* target, Color color) {
            target->SetColor(color);
        }).Get());
    m_ColorTweenRunner->StartTween(std::move(tween));
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(CreateColorFromAlpha(alpha), duration, ignoreTimeScale, true, false);
}

Color Graphic::CreateColorFromAlpha(float alpha) {
    return Color{0.0f, 0.0f, 0.0f, alpha};
}

FERROX_DESCRIBE(Graphic) {
    using ferrox::kMethodVirtual;
    ONDRA_GRAPHIC_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ICanvasElement>());
    builder.AddStaticField("s_DefaultUI", &s_DefaultUI,
                           ferrox::kFieldFamily | ferrox::kFieldStatic);
    builder.AddStaticField("s_WhiteTexture", &s_WhiteTexture,
                           ferrox::kFieldFamily | ferrox::kFieldStatic);
    builder.Constructor<&Graphic::Ctor>();
    FERROX_METHOD(builder, get_color);
    FERROX_METHOD(builder, set_color);
    FERROX_METHOD(builder, get_rectTransform);
    FERROX_METHOD(builder, get_canvas);
    FERROX_METHOD(builder, get_canvasRenderer);
    FERROX_METHOD(builder, get_depth);
    FERROX_METHOD(builder, get_defaultGraphicMaterial);
    FERROX_METHOD(builder, SetAllDirty, kMethodVirtual);
    FERROX_METHOD(builder, SetLayoutDirty, kMethodVirtual);
    FERROX_METHOD(builder, SetVerticesDirty, kMethodVirtual);
    FERROX_METHOD(builder, SetMaterialDirty, kMethodVirtual);
    FERROX_METHOD(builder, get_defaultMaterial, kMethodVirtual);
    FERROX_METHOD(builder, get_material, kMethodVirtual);
    FERROX_METHOD(builder, set_material, kMethodVirtual);
    FERROX_METHOD(builder, get_materialForRendering, kMethodVirtual);
    FERROX_METHOD(builder, get_mainTexture, kMethodVirtual);
    FERROX_METHOD(builder, Rebuild, kMethodVirtual);
    FERROX_METHOD(builder, UpdateGeometry, kMethodVirtual);
    FERROX_METHOD(builder, UpdateMaterial, kMethodVirtual);
    FERROX_METHOD(builder, OnFillVBO, kMethodVirtual);
    FERROX_METHOD(builder, SetNativeSize, kMethodVirtual);
    FERROX_METHOD(builder, Raycast, kMethodVirtual);
    FERROX_METHOD(builder, OnEnable, kMethodVirtual);
    FERROX_METHOD(builder, OnDisable, kMethodVirtual);
    FERROX_METHOD(builder, OnRectTransformDimensionsChange, kMethodVirtual);
    FERROX_METHOD(builder, OnBeforeTransformParentChanged, kMethodVirtual);
    FERROX_METHOD(builder, OnTransformParentChanged, kMethodVirtual);
    FERROX_METHOD(builder, OnDidApplyAnimationProperties, kMethodVirtual);
    FERROX_METHOD(builder, OnCanvasHierarchyChanged, kMethodVirtual);
    FERROX_METHOD(builder, get_transform, kMethodVirtual);
    FERROX_METHOD(builder, IsDestroyed, kMethodVirtual);
    FERROX_METHOD(builder, RegisterDirtyLayoutCallback);
    FERROX_METHOD(builder, UnregisterDirtyLayoutCallback);
    FERROX_METHOD(builder, RegisterDirtyVerticesCallback);
    FERROX_METHOD(builder, UnregisterDirtyVerticesCallback);
    FERROX_METHOD(builder, RegisterDirtyMaterialCallback);
    FERROX_METHOD(builder, UnregisterDirtyMaterialCallback);
    FERROX_METHOD(builder, GetPixelAdjustedRect);
    FERROX_METHOD(builder, PixelAdjustPoint);
    builder.Def<static_cast<void (Graphic::*)(Color, float, bool, bool)>(&Graphic::CrossFadeColor)>(
        "CrossFadeColor");
    builder.Def<static_cast<void (Graphic::*)(Color, float, bool, bool, bool)>(
        &Graphic::CrossFadeColor)>("CrossFadeColor");
    FERROX_METHOD(builder, CrossFadeAlpha);
    FERROX_METHOD(builder, CreateColorFromAlpha);
}

} // namespace OndraEngine::UI
