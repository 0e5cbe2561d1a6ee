// On a kit scroll view's panel: keeps the panel at one of two positions, springing to the other
// when a finished drag ends far enough from the current one; the visible content stays in place
// on the screen while the panel moves.
#pragma once

#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/Transform.h"

#include <cstdint>

using SwitchSpringPanelOnSwitched = System::Action<>;

#define VORN_SWITCHSPRINGPANEL_FIELDS(F)                                                           \
    F(OndraEngine::Vector3, target0Position, ferrox::kFieldPublic)                                 \
    F(OndraEngine::Vector3, target1Position, ferrox::kFieldPublic)                                 \
    F(std::int32_t, _targetIndex, ferrox::kFieldPrivate)                                           \
    F(float, strength, ferrox::kFieldPublic)                                                       \
    F(float, switchThreshold, ferrox::kFieldPublic)                                                \
    F(bool, mTerminalState, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                   \
    F(ferrox::Ref<UIPanel>, mPanel, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)           \
    F(ferrox::Ref<OndraEngine::Transform>, mTrans,                                                 \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<UIScrollView>, mDrag, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)       \
    F(ferrox::Ref<SwitchSpringPanelOnSwitched>, onSwitched,                                        \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

class SwitchSpringPanel : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(SwitchSpringPanel, OndraEngine::FerroxBehaviour)
public:
    using OnSwitchedDelegate = SwitchSpringPanelOnSwitched;
    VORN_SWITCHSPRINGPANEL_FIELDS(FERROX_DECLARE_FIELD)
    SwitchSpringPanel();

    std::int32_t get_TargetIndex() { return _targetIndex; }
    // 0 or 1 (else an argument-out-of-range error); a new value starts the move.
    void set_TargetIndex(std::int32_t value);
    OndraEngine::Vector3 GetCurrentTarget();
    void add_onSwitched(ferrox::Ref<OnSwitchedDelegate> listener);
    void remove_onSwitched(ferrox::Ref<OnSwitchedDelegate> listener);

    void Start();
    void OnDestroy();
    void Update() { AdvanceTowardsPosition(); }
    // Flips the target when the drag ended beyond switchThreshold from it.
    void OnDragFinished();

protected:
    virtual void AdvanceTowardsPosition();
};
