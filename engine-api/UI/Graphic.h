// OndraEngine.UI.Graphic: the abstract drawable UI component. It owns a colour and a material,
// finds its canvas and canvas renderer, tracks what is dirty, fills its vertex list when the
// update registry asks and hands vertices, material and texture to the canvas renderer. Also
// the three interfaces it looks for among the components of its own game object.
#pragma once

#include "engine-api/Text/TextRecords.h"
#include "engine-api/UI/CanvasElement.h"
#include "engine-api/UI/UIBehaviour.h"
#include "engine-api/Values/Color.h"
#include "engine-api/Values/Rect.h"
#include "engine-api/Values/Vector2.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

namespace OndraEngine {
class Camera;
class Canvas;
class CanvasRenderer;
class Material;
class RectTransform;
class Texture;
class Texture2D;
namespace Events {
class OndraAction;
} // namespace Events
} // namespace OndraEngine

namespace OndraEngine::UI::CoroutineTween {
struct ColorTween;
template <class T> class TweenRunner;
} // namespace OndraEngine::UI::CoroutineTween

namespace OndraEngine::UI {

using VertexList = System::Collections::Generic::List<UIVertex>;

// Changes the filled vertex list in place, after every geometry rebuild.
class IVertexModifier {
    FERROX_INTERFACE(IVertexModifier)
public:
    virtual ~IVertexModifier() = default;
    virtual void ModifyVertices(VertexList* verts) = 0;
};

// Replaces the material each time materialForRendering is read.
class IMaterialModifier {
    FERROX_INTERFACE(IMaterialModifier)
public:
    virtual ~IMaterialModifier() = default;
    virtual ferrox::Ref<Material> GetModifiedMaterial(Material* baseMaterial) = 0;
};

// Told when a graphic on the same game object is enabled or disabled.
class IGraphicEnabledDisabled {
    FERROX_INTERFACE(IGraphicEnabledDisabled)
public:
    virtual ~IGraphicEnabledDisabled() = default;
    virtual void OnSiblingGraphicEnabledDisabled() = 0;
};

class Graphic : public EventSystems::UIBehaviour, public ICanvasElement {
    FERROX_CLASS(Graphic, EventSystems::UIBehaviour)
public:
    using ColorTweenRunner = CoroutineTween::TweenRunner<CoroutineTween::ColorTween>;

#define ONDRA_GRAPHIC_FIELDS(F)                                                                    \
    F(ferrox::Ref<::OndraEngine::Material>, m_Material, ::ferrox::kFieldFamily)                    \
    F(::OndraEngine::Color, m_Color, ::ferrox::kFieldPrivate)                                      \
    F(ferrox::Ref<::OndraEngine::RectTransform>, m_RectTransform, ::ferrox::kFieldPrivate)         \
    F(ferrox::Ref<::OndraEngine::CanvasRenderer>, m_CanvasRender, ::ferrox::kFieldPrivate)         \
    F(ferrox::Ref<::OndraEngine::Canvas>, m_Canvas, ::ferrox::kFieldPrivate)                       \
    F(bool, m_VertsDirty, ::ferrox::kFieldPrivate)                                                 \
    F(bool, m_MaterialDirty, ::ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<::OndraEngine::Events::OndraAction>, m_OnDirtyLayoutCallback,                    \
      ::ferrox::kFieldFamily)                                                                      \
    F(ferrox::Ref<::OndraEngine::Events::OndraAction>, m_OnDirtyVertsCallback,                     \
      ::ferrox::kFieldFamily)                                                                      \
    F(ferrox::Ref<::OndraEngine::Events::OndraAction>, m_OnDirtyMaterialCallback,                  \
      ::ferrox::kFieldFamily)                                                                      \
    F(ferrox::Ref<::OndraEngine::UI::Graphic::ColorTweenRunner>, m_ColorTweenRunner,               \
      ::ferrox::kFieldPrivate)
    ONDRA_GRAPHIC_FIELDS(FERROX_DECLARE_FIELD)

    static inline ferrox::Ref<Material> s_DefaultUI;
    static inline ferrox::Ref<Texture2D> s_WhiteTexture;

    Graphic() = default;
    // White colour, then the tween runner bound to this graphic.
    void Ctor();

    Color get_color() {
        return m_Color;
    }
    // Any channel different: store and SetVerticesDirty.
    void set_color(Color value);
    ferrox::Ref<RectTransform> get_rectTransform();
    ferrox::Ref<Canvas> get_canvas();
    ferrox::Ref<CanvasRenderer> get_canvasRenderer();
    std::int32_t get_depth();
    static ferrox::Ref<Material> get_defaultGraphicMaterial();

    // Virtual operations, in slot order.
    virtual void SetAllDirty();
    virtual void SetLayoutDirty();
    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    virtual ferrox::Ref<Material> get_defaultMaterial();
    virtual ferrox::Ref<Material> get_material();
    virtual void set_material(Material* value);
    virtual ferrox::Ref<Material> get_materialForRendering();
    virtual ferrox::Ref<Texture> get_mainTexture();
    void Rebuild(CanvasUpdate update) override;
    virtual void UpdateGeometry();
    virtual void UpdateMaterial();
    virtual void OnFillVBO(VertexList* vbo);
    virtual void SetNativeSize() {}
    virtual bool Raycast(Vector2 sp, Camera* eventCamera);

    // UIBehaviour handlers.
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnBeforeTransformParentChanged() override;
    void OnTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override;
    void OnCanvasHierarchyChanged() override;

    // ICanvasElement.
    ferrox::Ref<Transform> get_transform() override {
        return Component::get_transform();
    }
    bool IsDestroyed() override {
        return UIBehaviour::IsDestroyed();
    }

    void RegisterDirtyLayoutCallback(Events::OndraAction* action);
    void UnregisterDirtyLayoutCallback(Events::OndraAction* action);
    void RegisterDirtyVerticesCallback(Events::OndraAction* action);
    void UnregisterDirtyVerticesCallback(Events::OndraAction* action);
    void RegisterDirtyMaterialCallback(Events::OndraAction* action);
    void UnregisterDirtyMaterialCallback(Events::OndraAction* action);

    Rect GetPixelAdjustedRect();
    Vector2 PixelAdjustPoint(Vector2 point);
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // Black with the given alpha.
    static Color CreateColorFromAlpha(float alpha);

    // Vertex lists for geometry rebuilds, cleared when returned.
    static ferrox::Ref<System::Object> s_VboPool;

protected:
    void CacheCanvas();

private:
    void SendGraphicEnabledDisabled();
    // Forgets the kept layout root: the graphic's parents or enabled state change.
    void DropKeptLayoutRoot();

    // The layout root SetLayoutDirty queues (null: none), found at m_KeptLayoutEpoch of the
    // layout's shape (0: not found yet); valid while that epoch stays and the graphic is
    // neither re-enabled nor moved under other parents.
    ferrox::Ref<RectTransform> m_KeptLayoutRoot;
    std::uint64_t m_KeptLayoutEpoch = 0;
    // The graphic queue's ticket from this graphic's last registration for a graphic rebuild.
    std::uint64_t m_GraphicQueueTicket = 0;
};

// The enabled graphics of every canvas, which the graphic raycaster tests.
class GraphicRegistry : public System::Object {
    FERROX_CLASS(GraphicRegistry, System::Object)
public:
    using GraphicList = System::Collections::Generic::List<ferrox::Ref<Graphic>>;

    GraphicRegistry() = default;
    static ferrox::Ref<GraphicRegistry> get_instance();
    // Nothing for a null or destroyed canvas; a graphic already held is not added twice.
    static void RegisterGraphicForCanvas(Canvas* c, Graphic* graphic);
    // Nothing for a null or destroyed canvas; an emptied set stays.
    static void UnregisterGraphicForCanvas(Canvas* c, Graphic* graphic);
    // The canvas's live list, or the one shared empty list; callers only read it.
    static ferrox::Ref<GraphicList> GetGraphicsForCanvas(Canvas* canvas);

    static ferrox::Ref<GraphicRegistry> s_Instance;
    static ferrox::Ref<GraphicList> s_EmptyList;
    // Moves each time the registry is made anew (its lists with it); native, not a field.
    static std::uint32_t s_Generation;
    // Canvas to IndexedSet of Graphic.
    ferrox::Ref<System::Object> m_Graphics;
};

} // namespace OndraEngine::UI
