/*
 * Springs a panel's transform towards one of two local positions and shifts its clip offset by the
 * opposite amount. Start hooks the scroll view's drag-finished event, whose handler may flip the
 * target index; Update then advances one step per frame. mTerminalState links the two: it is false
 * while a move is under way and true once the arrival has been announced, so listeners hear of
 * each arrival once.
 */
#include "UI/Framework/ScrollViews/SwitchSpringPanel.h"

#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

using OndraEngine::Vector2;
using OndraEngine::Vector3;
namespace Listeners = Vorn::Tarnwick::UIIoC::Common::ViewModels::Listeners;

namespace {
// Does nothing; it gives onSwitched a target from construction on, before any listener is added.
void NotSwitched() {}
float SqrDistance(Vector3 a, Vector3 b) {
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z;
}
} // namespace

FERROX_DESCRIBE(SwitchSpringPanel) {
    VORN_SWITCHSPRINGPANEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, AdvanceTowardsPosition, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_TargetIndex);
    FERROX_METHOD(builder, set_TargetIndex);
    FERROX_METHOD(builder, GetCurrentTarget);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, OnDestroy);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, OnDragFinished);
}

SwitchSpringPanel::SwitchSpringPanel()
    : target0Position{0, 0, 0}, target1Position{0, 0, 0}, strength(10.0f), switchThreshold(200.0f),
      mTerminalState(true) {
    onSwitched = SwitchSpringPanelOnSwitched::Static(&NotSwitched);
}

void SwitchSpringPanel::set_TargetIndex(std::int32_t value) {
    if (value != 0 && value != 1)
        ferrox::corlib::ThrowArgumentOutOfRange("Value must be 0 or 1");
    // Setting the current index again neither restarts the move nor enables a disabled component.
    if (value == _targetIndex)
        return;
    // Clearing the flag lets the coming arrival be announced, even if the panel already stands at
    // the new target. Enabling comes last because the move is driven from Update.
    mTerminalState = false;
    _targetIndex = value;
    set_enabled(true);
}

Vector3 SwitchSpringPanel::GetCurrentTarget() {
    return _targetIndex == 1 ? target1Position : target0Position;
}

void SwitchSpringPanel::add_onSwitched(ferrox::Ref<OnSwitchedDelegate> l) {
    Listeners::Add(onSwitched, l);
}

void SwitchSpringPanel::remove_onSwitched(ferrox::Ref<OnSwitchedDelegate> l) {
    Listeners::Remove(onSwitched, l);
}

void SwitchSpringPanel::Start() {
    mPanel = GetComponent<UIPanel>();
    mDrag = GetComponent<UIScrollView>();
    mTrans = get_transform();
    if (OndraEngine::IsAlive(mDrag))
        Listeners::Add(mDrag->onDragFinished,
                       System::Action<>::Create<&SwitchSpringPanel::OnDragFinished>(
                           ferrox::Ref<SwitchSpringPanel>(this)));
}

void SwitchSpringPanel::OnDestroy() {
    // The delegate is built afresh from the same method and object as in Start, so removal relies
    // on delegates comparing by those two, not by identity.
    if (OndraEngine::IsAlive(mDrag))
        Listeners::Remove(mDrag->onDragFinished,
                          System::Action<>::Create<&SwitchSpringPanel::OnDragFinished>(
                              ferrox::Ref<SwitchSpringPanel>(this)));
}

void SwitchSpringPanel::OnDragFinished() {
    if (!OndraEngine::IsAlive(mTrans))
        return;
    // Both sides are squared, which spares a root: with the default threshold of 200, a drag
    // ending 250 away compares 62500 with 40000 and flips the index. A shorter drag leaves it, and
    // the spring pulls the panel back.
    if (SqrDistance(mTrans->get_localPosition(), GetCurrentTarget()) >
        switchThreshold * switchThreshold)
        set_TargetIndex(1 - _targetIndex);
}

void SwitchSpringPanel::AdvanceTowardsPosition() {
    if (!OndraEngine::IsAlive(mTrans) || !OndraEngine::IsAlive(mPanel))
        return;
    // The spring waits while the user drags, so the two don't fight over the position.
    if (OndraEngine::IsAlive(mDrag) && mDrag->get_isDragging())
        return;
    const Vector3 target = GetCurrentTarget();
    const Vector3 before = mTrans->get_localPosition();
    const Vector3 next = NGUIMath::SpringLerp(before, target, strength, RealTime::get_deltaTime());
    Vector3 placed = next;
    // The limit is a squared distance, so the panel snaps to the target once the next step would
    // end less than 0.1 units from it.
    if (SqrDistance(next, target) < 0.01f) {
        if (mTerminalState)
            return;
        // Holds a reference to this object while listeners run, since one of them might drop the
        // last other one.
        ferrox::Ref<SwitchSpringPanel> keep(this);
        Listeners::Raise(onSwitched);
        mTerminalState = true;
        placed = target;
    } else {
        // Being away from the target rearms the announcement, so a short drag that springs back to
        // the same target raises onSwitched again on landing.
        mTerminalState = false;
    }
    mTrans->set_localPosition(placed);
    // The content stays where it is on the screen while the panel moves.
    const Vector2 offset = mPanel->get_clipOffset();
    // A step of 5 to the right lowers the clip offset's x by 5, which cancels the transform's
    // movement for the clip window. It uses the placed position, so the final snap is compensated
    // too.
    mPanel->set_clipOffset({offset.x - (placed.x - before.x), offset.y - (placed.y - before.y)});
    if (OndraEngine::IsAlive(mDrag))
        mDrag->UpdateScrollbars(false);
}
