// Keeps a scroll view centred on one child of its object (the cells of a carousel's grid): when
// a drag of the view ends, the view's panel springs to the child nearest the middle of its clip
// region; `CenterOn` springs it to a given child. Only the scroll view's axes move.
#pragma once

#include "UI/Widgets/UITweens.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Declare.h"

class UIScrollView;

#define VORN_UICENTERONCHILD_FIELDS(F)                                                             \
    F(float, springStrength, ferrox::kFieldPublic)                                                 \
    F(ferrox::Ref<SpringFinished>, onFinished, ferrox::kFieldPublic | ferrox::kFieldNotSerialized)

class UICenterOnChild final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UICenterOnChild, OndraEngine::FerroxBehaviour)
public:
    VORN_UICENTERONCHILD_FIELDS(FERROX_DECLARE_FIELD)
    UICenterOnChild() : springStrength(8.0f) {}

    // The object last centred on (null before the first centring, or once it is destroyed).
    ferrox::Ref<OndraEngine::GameObject> get_centeredObject();
    // Listens to the drags of the nearest scroll view up the parents (from this object).
    void OnEnable();
    void OnDisable();
    // Centres on the active child nearest the middle of the clip region; nothing without an
    // active child.
    void Recenter();
    // Springs the scroll view's panel (at `springStrength`) until the target stands in the middle
    // of the clip region along the view's axes, then runs `onFinished`. The target becomes the
    // centred object even without a scroll view to move; a null target changes nothing.
    void CenterOn(ferrox::Ref<OndraEngine::Transform> target);

private:
    void OnDragFinished();
    // The scroll view it listens to (found anew while it has none).
    ferrox::Ref<UIScrollView> ScrollView();
    // The middle of the panel's clip region, in the panel's space.
    static OndraEngine::Vector3 RegionMiddle(UIScrollView& view);

    ferrox::Ref<UIScrollView> m_ScrollView;
    ferrox::Ref<System::Action<>> m_Listener;
    ferrox::Ref<OndraEngine::GameObject> m_Centered;
};
