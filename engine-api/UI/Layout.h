// Automatic layout of rect transforms (OndraEngine.UI): the contracts between components that
// say how large they want to be (layout elements) and components that place and size rect
// transforms (layout controllers); LayoutRebuilder, which finds the top of a layout hierarchy
// and lays it out once per frame from the update registry's layout stage; LayoutUtility, which
// settles what size a rect wants when several of its components answer; and LayoutElement, a
// designer's override of one object's sizes. Axis 0 is horizontal; any other axis is vertical.
#pragma once

#include "engine-api/UI/CanvasElement.h"
#include "engine-api/UI/Collections.h"
#include "engine-api/UI/UIBehaviour.h"

#include <cstdint>

namespace OndraEngine {
class RectTransform;
} // namespace OndraEngine

namespace OndraEngine::UI {

// How large a component wants its rect. A negative size means "no answer": the layout
// utility skips it.
class ILayoutElement {
    FERROX_INTERFACE(ILayoutElement)
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float get_minWidth() = 0;
    virtual float get_preferredWidth() = 0;
    virtual float get_flexibleWidth() = 0;
    virtual float get_minHeight() = 0;
    virtual float get_preferredHeight() = 0;
    virtual float get_flexibleHeight() = 0;
    virtual std::int32_t get_layoutPriority() = 0;
};

// Places and sizes rect transforms, widths first.
class ILayoutController {
    FERROX_INTERFACE(ILayoutController)
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Marks a controller that lays out its children.
class ILayoutGroup : public virtual ILayoutController {
    FERROX_INTERFACE(ILayoutGroup)
};

// Marks a controller that sizes its own rect; it runs before the groups on its object.
class ILayoutSelfController : public virtual ILayoutController {
    FERROX_INTERFACE(ILayoutSelfController)
};

class ILayoutIgnorer {
    FERROX_INTERFACE(ILayoutIgnorer)
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool get_ignoreLayout() = 0;
};

// One pending rebuild of one layout root. Two rebuilders of one root are equal and hash alike,
// so the registry's layout queue keeps one per root however often it is marked.
class LayoutRebuilder : public System::Object, public ICanvasElement {
    FERROX_CLASS(LayoutRebuilder, System::Object)
public:
    // What a pass does to one listed component.
    using ComponentAction = void (*)(Component*);

#define ONDRA_LAYOUT_REBUILDER_FIELDS(F)                                                           \
    F(ferrox::Ref<RectTransform>, m_ToRebuild, ::ferrox::kFieldPrivate | ::ferrox::kFieldInitOnly) \
    F(std::int32_t, m_CachedHashFromTransform, ::ferrox::kFieldPrivate | ::ferrox::kFieldInitOnly)
    ONDRA_LAYOUT_REBUILDER_FIELDS(FERROX_DECLARE_FIELD)

    LayoutRebuilder() = default;
    // A null root raises a null-reference error.
    void Ctor(RectTransform* controller);
    static ferrox::Ref<LayoutRebuilder> New(RectTransform* controller);

    // Climbs to the layout root above the rect and queues it; nothing for a rect that is
    // neither under a layout group nor a controller itself.
    static void MarkLayoutForRebuild(RectTransform* rect);
    static void MarkLayoutRootForRebuild(RectTransform* controller);
    // The root MarkLayoutForRebuild would queue for the rect, or null when it queues nothing.
    static ferrox::Ref<RectTransform> FindLayoutRoot(RectTransform* rect);
    // Moves whenever a layout group or controller is enabled or disabled (added and removed
    // ones included, since a component comes and goes through those): a layout root found for
    // a rect holds while this stays and the rect's own parents stay (the rect hears of those).
    static std::uint64_t LayoutShapeEpoch() {
        return s_LayoutShapeEpoch;
    }
    static void LayoutShapeChanged() {
        ++s_LayoutShapeEpoch;
    }
    static void ReapplyDrivenProperties(RectTransform* driven);

    // The four passes for the Layout stage; other stages do nothing.
    void Rebuild(CanvasUpdate executing) override;
    ferrox::Ref<Transform> get_transform() override;
    bool IsDestroyed() override;
    // The same root under engine-object equality.
    bool Equals(System::Object* obj);
    std::int32_t GetHashCode() {
        return m_CachedHashFromTransform;
    }
    ferrox::StringRef ToString();

    // Bottom-up: children first, then the rect's enabled layout elements.
    static void PerformLayoutCalculation(RectTransform* rect, ComponentAction action);
    // Top-down: self controllers, then the other controllers, then the children.
    static void PerformLayoutControl(RectTransform* rect, ComponentAction action);
    // Drops behaviours that are disabled or not active and enabled.
    static void StripDisabledBehavioursFromList(ComponentList* components);
    static bool ValidLayoutGroup(RectTransform* parent);
    static bool ValidController(RectTransform* layoutRoot);

private:
    static inline std::uint64_t s_LayoutShapeEpoch = 1;
    // Subscribes ReapplyDrivenProperties to the rect transforms' notification once.
    static void EnsureSubscribed();
};

// What size a rect wants when several of its components answer. A null rect yields 0.
class LayoutUtility : public System::Object {
    FERROX_CLASS(LayoutUtility, System::Object)
public:
    // A property of a layout element.
    using Property = float (*)(ILayoutElement*);

    LayoutUtility() = default;
    static float GetMinSize(RectTransform* rect, std::int32_t axis);
    static float GetPreferredSize(RectTransform* rect, std::int32_t axis);
    static float GetFlexibleSize(RectTransform* rect, std::int32_t axis);
    static float GetMinWidth(RectTransform* rect);
    static float GetPreferredWidth(RectTransform* rect);
    static float GetFlexibleWidth(RectTransform* rect);
    static float GetMinHeight(RectTransform* rect);
    static float GetPreferredHeight(RectTransform* rect);
    static float GetFlexibleHeight(RectTransform* rect);
    static float GetLayoutProperty(RectTransform* rect, Property property, float defaultValue);
    // The highest priority with a non-negative answer wins; among equal priorities the
    // largest answer, the earlier component on a tie. The source (the answering component) is
    // null when none answered.
    static float GetLayoutProperty(RectTransform* rect, Property property, float defaultValue,
                                   ferrox::Ref<Component>* source);
};

// A designer's override of one object's sizes; -1 leaves a size unset.
class LayoutElement : public EventSystems::UIBehaviour,
                      public ILayoutElement,
                      public ILayoutIgnorer {
    FERROX_CLASS(LayoutElement, EventSystems::UIBehaviour)
public:
#define ONDRA_LAYOUT_ELEMENT_FIELDS(F)                                                             \
    F(bool, m_IgnoreLayout, ::ferrox::kFieldPrivate)                                               \
    F(float, m_MinWidth, ::ferrox::kFieldPrivate)                                                  \
    F(float, m_MinHeight, ::ferrox::kFieldPrivate)                                                 \
    F(float, m_PreferredWidth, ::ferrox::kFieldPrivate)                                            \
    F(float, m_PreferredHeight, ::ferrox::kFieldPrivate)                                           \
    F(float, m_FlexibleWidth, ::ferrox::kFieldPrivate)                                             \
    F(float, m_FlexibleHeight, ::ferrox::kFieldPrivate)
    ONDRA_LAYOUT_ELEMENT_FIELDS(FERROX_DECLARE_FIELD)

    LayoutElement();

    bool get_ignoreLayout() override {
        return m_IgnoreLayout;
    }
    void set_ignoreLayout(bool value);
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float get_minWidth() override {
        return m_MinWidth;
    }
    void set_minWidth(float value);
    float get_minHeight() override {
        return m_MinHeight;
    }
    void set_minHeight(float value);
    float get_preferredWidth() override {
        return m_PreferredWidth;
    }
    void set_preferredWidth(float value);
    float get_preferredHeight() override {
        return m_PreferredHeight;
    }
    void set_preferredHeight(float value);
    float get_flexibleWidth() override {
        return m_FlexibleWidth;
    }
    void set_flexibleWidth(float value);
    float get_flexibleHeight() override {
        return m_FlexibleHeight;
    }
    void set_flexibleHeight(float value);
    std::int32_t get_layoutPriority() override {
        return 1;
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override;
    void OnBeforeTransformParentChanged() override;

protected:
    // Marks the layout around this object when it is active.
    void SetDirty();
};

} // namespace OndraEngine::UI
