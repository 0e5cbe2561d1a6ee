// The widget kit's static helpers: children made under a parent in its layer, activity tests,
// layers, the next free depth, searches up the hierarchy; spring maths and pivots; the real-time
// frame clock.
#pragma once

#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Declare.h"

class NGUITools final : public System::Object {
    FERROX_CLASS(NGUITools, System::Object)
public:
    // A new empty child (or a clone of the prefab) under the parent, in the parent's layer, with
    // a neutral local transform. A missing parent makes a root object.
    static ferrox::Ref<OndraEngine::GameObject> AddChild(OndraEngine::GameObject* parent);
    static ferrox::Ref<OndraEngine::GameObject> AddChild(OndraEngine::GameObject* parent,
                                                         OndraEngine::GameObject* prefab);
    // Active in the hierarchy (a game object), or enabled on an active object (a behaviour).
    static bool GetActive(OndraEngine::GameObject* go);
    static bool GetActive(OndraEngine::Behaviour* behaviour);
    static void SetActive(OndraEngine::GameObject* go, bool state);
    // The object and every descendant in that layer.
    static void SetLayer(OndraEngine::GameObject* go, std::int32_t layer);
    static void SetChildLayer(OndraEngine::Transform* t, std::int32_t layer);
    // One more than the highest widget depth under the object's root; 0 without widgets.
    static std::int32_t CalculateNextDepth(OndraEngine::GameObject* go);
    // Raises every panel on the object and below it by one amount, so that the lowest of them
    // is one deeper than the deepest panel drawing elsewhere: the whole object then draws over
    // everything else (what opening a dialog asks), its own panels keeping their order among
    // themselves. Nothing changes when it already draws over the rest or has no panel.
    // Panels from this depth up are overlays (the tutorial's arrow and dialog) that stay over
    // every dialog: bringing an object forward raises it over the panels below it only.
    static constexpr std::int32_t kOverlayDepth = 5000;
    static void BringForward(OndraEngine::GameObject* go);
    // Puts the object's panels just under the object drawn on top, over everything else: that
    // is the one, among the object's siblings, holding the panel drawn last outside the object
    // (that panel's own object when it is not under the object's parent); a dialog brought
    // forward as it opened. The object is brought forward, then the one on top over it. With no
    // panel drawing outside it, the object is only brought forward.
    static void PutUnderTop(OndraEngine::GameObject* go);
    // The nearest T on the object or its parents, or null.
    template <class T> static ferrox::Ref<T> FindInParents(OndraEngine::GameObject* go) {
        if (!go)
            return nullptr;
        for (ferrox::Ref<OndraEngine::Transform> t = go->get_transform(); t; t = t->get_parent())
            if (ferrox::Ref<T> found = t->get_gameObject()->template GetComponent<T>();
                OndraEngine::IsAlive(found))
                return found;
        return nullptr;
    }
    // The T on the object, added when it has none (so repeated calls reuse one).
    template <class T> static ferrox::Ref<T> AddMissingComponent(OndraEngine::GameObject* go) {
        ferrox::Ref<T> found = go->template GetComponent<T>();
        return OndraEngine::IsAlive(found) ? found : go->template AddComponent<T>();
    }
};

// A backdrop opened behind what has just opened over it (the dialogs' click blocker and its
// dim): whenever it is enabled, its object goes under the object drawn on top
// (NGUITools::PutUnderTop), so it covers everything but that.
class UIUnderTop final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIUnderTop, OndraEngine::FerroxBehaviour)
public:
    UIUnderTop() = default;
    void OnEnable();
};

class NGUIMath final : public System::Object {
    FERROX_CLASS(NGUIMath, System::Object)
public:
    // The share of the way a spring of that strength covers in deltaTime seconds, whatever the
    // frame rate: 1 - (1 - 0.001 strength)^(milliseconds), 1 past a second.
    static float SpringLerp(float strength, float deltaTime);
    static float SpringLerp(float from, float to, float strength, float deltaTime);
    static OndraEngine::Vector3 SpringLerp(OndraEngine::Vector3 from, OndraEngine::Vector3 to,
                                           float strength, float deltaTime);
    // This frame's displacement of a velocity that decays in place.
    static OndraEngine::Vector3 SpringDampen(OndraEngine::Vector3* velocity, float strength,
                                             float deltaTime);
    // x from 0 (left) to 1 (right), y from 0 (bottom) to 1 (top).
    static OndraEngine::Vector2 GetPivotOffset(UIWidgetPivot pivot);
};

// The unscaled frame clock of the kit.
class RealTime final : public System::Object {
    FERROX_CLASS(RealTime, System::Object)
public:
    static float get_time();
    static float get_deltaTime();
};

void RegisterNGUIToolsClasses(ferrox::Image& image);
