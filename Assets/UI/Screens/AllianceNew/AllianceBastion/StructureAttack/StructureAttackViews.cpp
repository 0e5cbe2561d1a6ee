/*
 * Shows a war structure with its row of soldier slots, plays the outcome of a hit, and builds the
 * UI state that hosts the screen and its attack selection dialog. Wiring binds view model values
 * to widgets, and two collections to slot views and result lines. Data flows from view model to
 * widgets through these bindings; clicks, the selected index and the end of a result animation
 * flow back. Setup has to come before wiring, which reads the factories it stores. Running
 * animations are kept in fields, so a replacement or a teardown can end them.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViews.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/BastionSubViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/SelectAttack/SelectAttackViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarViewHelpers.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Utilities/Random.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Fsm = UIIoC::Common::Fsm;
namespace GA = ::Vorn::UI::GameActions;
namespace Tools = UIIoC::Game::Common::RegistrationTools;
using namespace WarViews;
using Localization::Strings;
using SlotViewRef = ferrox::Ref<StructureAttackSlotView>;
using SlotModelRef = ferrox::Ref<IStructureAttackSlotViewModel>;
using LineViewRef = ferrox::Ref<AttackResultSidebarView>;
using LineModelRef = ferrox::Ref<IAttackResultSidebarViewModel>;

namespace {

// Gives a localized text as UTF-8, ready to be joined with numbers. A null lookup becomes an empty
// string, so a damage of 12 without its caption still reads "12 " and nothing dereferences null.
std::string AttackText(const char* key) {
    const ferrox::StringRef text = Strings::GetString(key);
    return text ? text->ToUtf8() : std::string();
}

// "[06FEFE]{caption}[-] {value}".
std::string CaptionedCount(const char* key, std::int32_t value) {
    return "[06FEFE]" + AttackText(key) + "[-] " + std::to_string(value);
}

// The null test here and in the helpers below lets a layout leave curves unassigned: the missing
// part of an animation is skipped and the rest still plays.
template <class C> void ResetCurve(const ferrox::Ref<C>& curve) {
    if (curve)
        curve->SetRelativeTime(0.0f);
}
template <class C> void PlayCurve(const ferrox::Ref<C>& curve, std::int32_t direction) {
    if (curve)
        curve->Play(direction);
}
// Gathers the curve's elements before rewinding, so the elements just collected are the ones put
// at time 0. Both Wire methods and the result line factory call it ahead of the first play.
template <class C> void CollectCurve(const ferrox::Ref<C>& curve) {
    if (curve) {
        curve->CollectElements();
        curve->SetRelativeTime(0.0f);
    }
}
// A curve has a single Delay that serves both directions. That is why the leaving animations
// rewrite it between the entrance and the exit instead of setting both up front.
void DelayCurve(const ferrox::Ref<UIAnimationCurvesBase>& curve, float seconds) {
    if (curve)
        curve->Delay = seconds;
}

// x = 50 times a whole number from `fromX` up to but not including `toX`; y = 350 plus 50 times
// one from 0 to 5 (excluded); z = 0.
void PlaceAtRandom(const ferrox::Ref<UITexture>& widget, std::int32_t fromX, std::int32_t toX) {
    if (!widget)
        return;
    // With the ranges used for a hit, the shot (-3, 5) lands at x from -150 to 200 and the
    // explosions (-7, 6) at x from -350 to 250; y runs from 350 to 550 for all three.
    const float x = 50.0f * static_cast<float>(OndraEngine::Random::RangeInt(fromX, toX));
    const float y = 350.0f + 50.0f * static_cast<float>(OndraEngine::Random::RangeInt(0, 5));
    widget->get_transform()->set_localPosition(OndraEngine::Vector3(x, y, 0.0f));
}

// Sets a bar to value / max and hides its fill at zero or below. 30 of 120 gives 0.25 with the
// fill shown; 0 of 120 gives 0 with the fill's object inactive. The division is done on floats, as
// integers would cut 30 / 120 to 0.
void ShowAttackFraction(const ferrox::Ref<UIProgressBar>& bar, std::int32_t value,
                        std::int32_t max) {
    if (!bar)
        return;
    // A maximum below 1 reads as an empty bar, never a quotient that is not a number.
    const float fraction = max >= 1 ? static_cast<float>(value) / static_cast<float>(max) : 0.0f;
    if (ferrox::Ref<UIWidget> fg = bar->get_foregroundWidget())
        fg->get_gameObject()->SetActive(fraction > 0.0f);
    bar->set_value(fraction);
}

void EnableAttackButton(const ferrox::Ref<UIButton>& button, bool on) {
    if (button)
        button->set_isEnabled(on);
}

} // namespace

// ---- a result line

FERROX_DESCRIBE(AttackResultSidebarView) {
    // The field list comes from a macro that takes another macro, so a field added to that list is
    // recorded here without a change to this block.
    VORN_ATTACKRESULTSIDEBARVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SetLeaveDelays);
}

namespace {

// Leaves an unassigned curve out of the accord, so no action is ever built around a null curve.
// Direction 1 plays forwards for the entrance, -1 backwards for the exit.
void AddLineCurve(GA::ActionAccord& accord, const ferrox::Ref<UIAnimationCurvesBase>& curve,
                  std::int32_t direction) {
    if (curve)
        accord.Add(GA::ActionCurves::New(curve, direction));
}

} // namespace

// Plays a result line's whole life: it enters after a delay that grows with its index, stays a
// while, then plays the same two curves backwards. Calling it again, as placing the line anew
// does, ends the running animation and starts over with the new index.
void AttackResultSidebarView::Appear(std::int32_t index) {
    if (_animation && _animation->IsRunning())
        _animation->Terminate();
    // Kept in a field because SetLeaveDelays runs later, from inside the sequence, and works out
    // its own delay from it.
    _index = index;
    // Lines come in one after another, 0.1 seconds apart: index 0 starts at once, index 3 after
    // 0.3 seconds.
    const float in = 0.1f * static_cast<float>(index);
    DelayCurve(PositionCurve, in);
    DelayCurve(AlphaCurve, in);
    ferrox::Ref<GA::ActionAccord> enter = GA::ActionAccord::New();
    AddLineCurve(*enter, PositionCurve, 1);
    AddLineCurve(*enter, AlphaCurve, 1);
    ferrox::Ref<GA::ActionAccord> leave = GA::ActionAccord::New();
    // The exit delays can't be set before the sequence starts, since the entrance still needs its
    // own. The call is added ahead of the two curves so that the new delays are written before
    // those curves are played backwards.
    leave->Add(
        GA::ActionCall::New(System::Action<>::Create<&AttackResultSidebarView::SetLeaveDelays>(
            ferrox::Ref<AttackResultSidebarView>(this))));
    AddLineCurve(*leave, PositionCurve, -1);
    AddLineCurve(*leave, AlphaCurve, -1);
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    sequence->Add(enter);
    sequence->Add(leave);
    // Stored before Start, so that a later Appear or OnDestroyed finds the sequence and can end
    // it.
    _animation = sequence;
    sequence->Start();
}

// Holds the line on screen for 2 seconds plus the same 0.1 second step per index as on entry, so
// lines leave in the order they came: index 0 waits 2.0 seconds, index 3 waits 2.3.
void AttackResultSidebarView::SetLeaveDelays() {
    const float out = 2.0f + 0.1f * static_cast<float>(_index);
    DelayCurve(PositionCurve, out);
    DelayCurve(AlphaCurve, out);
}

// Ends a running sequence before the view goes, since its actions refer to this view and its
// curves. Dropping the reference also breaks the cycle between the view and the sequence, whose
// call holds the view.
void AttackResultSidebarView::OnDestroyed() {
    if (_animation && _animation->IsRunning())
        _animation->Terminate();
    _animation = nullptr;
}

void AttackResultSidebarView::Wire() {
    using V = AttackResultSidebarView;
    // The unary plus turns the lambda into a plain function pointer, which is possible only
    // without captures. The view therefore arrives as the argument v, here and in the other
    // bindings written this way.
    Bind<V, ferrox::StringRef>(
        *this, get_viewModel()->text(), +[](V* v, ferrox::StringRef s) { SetText(v->text, s); });
}

// ---- a soldier slot

FERROX_DESCRIBE(StructureAttackSlotView) {
    VORN_STRUCTUREATTACKSLOTVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SetLeaveDelays);
    FERROX_METHOD(builder, FinishResult);
}

// Expands to a label's four curves in the order alpha, position, white, scale.
// BuildResultAnimation relies on there being exactly four per label when it assigns delays, so a
// curve added here has to be matched by the loop there.
#define VORN_SLOT_LABEL_CURVES(Prefix)                                                             \
    Prefix##LabelAlphaCurve, Prefix##LabelPositionCurve, Prefix##LabelWhiteCurve,                  \
        Prefix##LabelScaleCurve

namespace {

template <class C>
void AddSlotCurve(GA::ActionAccord& accord, const ferrox::Ref<C>& curve, std::int32_t direction) {
    if (curve)
        accord.Add(GA::ActionCurves::New(curve, direction));
}

// Curve groups are added forwards only. The explosions that use them have no exit, so there is no
// direction to pass.
void AddSlotGroup(GA::ActionAccord& accord, const ferrox::Ref<UIAnimationCurvesGroup>& group) {
    if (group)
        accord.Add(GA::ActionCurvesGroup::New(group, 1));
}

} // namespace

// Builds and starts the sequence for one hit: rewind, place the shot and explosions, enter, hold,
// change delays, leave. The old sequence is moved out of the field before it is terminated; its
// terminate handler then finds that it is no longer the current one, and FinishResult returns
// without telling the view model.
void StructureAttackSlotView::BuildResultAnimation() {
    // A result still showing gives way to the new one without ending the slot's result.
    if (ferrox::Ref<GA::GameAction> running = std::move(_resultAnimation))
        if (running->IsRunning())
            running->Terminate();
    // The order matters: four labels of four curves each, result, damage, power, points. The
    // position in this array decides which entrance delay a curve gets.
    const ferrox::Ref<UIAnimationCurvesBase> labels[] = {
        VORN_SLOT_LABEL_CURVES(Result), VORN_SLOT_LABEL_CURVES(Damage),
        VORN_SLOT_LABEL_CURVES(Power), VORN_SLOT_LABEL_CURVES(Points)};
    // Everything goes back to time 0 first. The exit doesn't play shake, scale or explosions
    // backwards, so without this the next hit would begin with them still at the end of their run.
    ResetCurve(AgentShakeCurve);
    ResetCurve(ShotPositionCurve);
    ResetCurve(ShotAlphaCurve);
    ResetCurve(ShotScaleCurve);
    ResetCurve(Explosion01Appear);
    ResetCurve(Explosion02Appear);
    const float delays[] = {0.1f, 0.17f, 0.24f, 0.32f};
    for (int i = 0; i < 16; ++i) {
        ResetCurve(labels[i]);
        // Dividing by 4 maps a curve to its label: curves 0 to 3 (result) wait 0.1 seconds, 4 to 7
        // (damage) 0.17, 8 to 11 (power) 0.24 and 12 to 15 (points) 0.32. The labels thus appear
        // one after another while each label's own curves stay together.
        DelayCurve(labels[i], delays[i / 4]);
    }
    // The shot and both explosions land somewhere else on every hit, on a 50-unit grid.
    PlaceAtRandom(Shot, -3, 5);
    PlaceAtRandom(Boom01, -7, 6);
    PlaceAtRandom(Boom02, -7, 6);

    ferrox::Ref<GA::ActionAccord> in = GA::ActionAccord::New();
    AddSlotCurve(*in, AgentShakeCurve, 1);
    AddSlotCurve(*in, ShotPositionCurve, 1);
    AddSlotCurve(*in, ShotAlphaCurve, 1);
    AddSlotCurve(*in, ShotScaleCurve, 1);
    AddSlotGroup(*in, Explosion01Appear);
    AddSlotGroup(*in, Explosion02Appear);
    for (const auto& curve : labels)
        AddSlotCurve(*in, curve, 1);
    // The labels leave in reverse order; the shot fades. Scale, shake and explosions stay.
    ferrox::Ref<GA::ActionAccord> out = GA::ActionAccord::New();
    // The shot fades with whatever delay its curve already has, as SetLeaveDelays touches the
    // label curves alone.
    AddSlotCurve(*out, ShotAlphaCurve, -1);
    for (const auto& curve : {PointsLabelAlphaCurve, PowerLabelAlphaCurve, DamageLabelAlphaCurve,
                              ResultLabelAlphaCurve})
        AddSlotCurve(*out, curve, -1);
    for (const auto& curve :
         {ResultLabelPositionCurve, ResultLabelWhiteCurve, DamageLabelPositionCurve,
          DamageLabelWhiteCurve, PowerLabelPositionCurve, PowerLabelWhiteCurve,
          PointsLabelPositionCurve, PointsLabelWhiteCurve})
        AddSlotCurve(*out, curve, -1);

    const ferrox::Ref<StructureAttackSlotView> self(this);
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    sequence->Add(in);
    // The hold comes after the entering accord in the sequence, so it is counted from the end of
    // the entrance and not from the hit itself.
    sequence->Add(GA::ActionDelayRealtimeSec::New(self, kResultHold));
    // A step of its own between hold and exit: the entering curves are finished with their delays
    // by now, and the leaving ones haven't started.
    sequence->Add(GA::ActionCall::New(
        System::Action<>::Create<&StructureAttackSlotView::SetLeaveDelays>(self)));
    sequence->Add(out);
    // One handler serves both a normal end and a termination, so a result that is cut short while
    // still current is reported as finished too. FinishResult tells a current sequence from a
    // replaced one by identity.
    auto finished = GA::GameActionHandler::Create<&StructureAttackSlotView::FinishResult>(self);
    sequence->add_OnFinish(finished);
    sequence->add_OnTerminate(finished);
    // Has to be assigned before Start. FinishResult ignores a sequence that isn't in this field,
    // so one that ended during Start would otherwise go unreported.
    _resultAnimation = sequence;
    sequence->Start();
}

// Reverses the entrance order by listing the labels from points to result against the same rising
// delays: points leaves after 0.1 seconds, power after 0.17, damage after 0.24, result after 0.32.
// Scale curves are absent because the exit doesn't play them.
void StructureAttackSlotView::SetLeaveDelays() {
    const float delays[] = {0.1f, 0.17f, 0.24f, 0.32f};
    const ferrox::Ref<UIAnimationCurvesBase> leaving[][3] = {
        {PointsLabelAlphaCurve, PointsLabelPositionCurve, PointsLabelWhiteCurve},
        {PowerLabelAlphaCurve, PowerLabelPositionCurve, PowerLabelWhiteCurve},
        {DamageLabelAlphaCurve, DamageLabelPositionCurve, DamageLabelWhiteCurve},
        {ResultLabelAlphaCurve, ResultLabelPositionCurve, ResultLabelWhiteCurve}};
    for (int i = 0; i < 4; ++i)
        for (const auto& curve : leaving[i])
            DelayCurve(curve, delays[i]);
}

void StructureAttackSlotView::FinishResult(ferrox::Ref<GA::GameAction> sequence) {
    // Only the sequence now showing ends the result (one replaced or unwired does not).
    if (!sequence || sequence.Get() != _resultAnimation.Get())
        return;
    // Cleared before the view model is told. If it answers by showing the next result straight
    // away, BuildResultAnimation stores a new sequence here, and clearing afterwards would lose
    // it.
    _resultAnimation = nullptr;
    if (const SlotModelRef vm = get_viewModel())
        vm->ResultAnimationFinished();
}

// The previous state is read before SetActive changes it. A repeated true during a running result
// is ignored, so the animation isn't restarted halfway; a true after the group was hidden, or
// after the result ended, plays again. Passing false hides the group and leaves the sequence to
// run out.
void StructureAttackSlotView::ShowAttackResultGroup(bool shown) {
    const bool was = attackResultGroup && attackResultGroup->get_activeSelf();
    SetActive(attackResultGroup, shown);
    if (shown && (!was || !IsResultRunning()))
        BuildResultAnimation();
}

// Picks the one text that describes the action. An opponent's slot shows damage even when it is 0.
// For an own slot a heal wins over damage, and with both at 0 the pass text is shown: damage 0 and
// heal 40 gives "40" and the heal caption.
void StructureAttackSlotView::ShowDamage(std::int32_t damage, std::int32_t heal, bool isOpponent) {
    std::string shown;
    if (isOpponent)
        shown = std::to_string(damage) + " " + AttackText("IDS_DAMAGE");
    else if (heal != 0)
        shown = std::to_string(heal) + " " + AttackText("IDS_HEAL");
    else if (damage != 0)
        shown = std::to_string(damage) + " " + AttackText("IDS_DAMAGE");
    else
        shown = AttackText("IDS_PASS");
    SetText(attackDamage, shown);
}

void StructureAttackSlotView::ShowHealth(std::int32_t health, std::int32_t healthMax) {
    SetText(healthLabel, std::to_string(health));
    SetText(healthMaxLabel, "/" + std::to_string(healthMax));
    if (!healthBar)
        return;
    // Both layers lose their fill at zero health, as the bar draws a top and a bottom one. Layers
    // and fills are checked one by one because a layout may lack either.
    for (const ferrox::Ref<UIProgressBar>& layer : {healthBar->TopLayer, healthBar->BottomLayer})
        if (layer)
            if (ferrox::Ref<UIWidget> fg = layer->get_foregroundWidget())
                fg->get_gameObject()->SetActive(health > 0);
    // A maximum of 0 or less yields an empty bar instead of a division by zero; 45 of 60 gives
    // 0.75. The cast keeps the division from being done on integers.
    healthBar->SetValue(
        healthMax > 0 ? static_cast<float>(health) / static_cast<float>(healthMax) : 0.0f, false);
}

// Zero or negative health counts as dead: the portrait is tinted reddish and the dead group shown.
// White restores the picture's own colours, so the same call also undoes the state when health
// rises again.
void StructureAttackSlotView::ShowPortraitHealth(std::int32_t health) {
    const bool dead = health <= 0;
    if (iconTexture)
        iconTexture->set_color(dead ? OndraEngine::Color(0.91f, 0.43f, 0.33f, 1.0f)
                                    : OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    SetActive(DeadGroup, dead);
}

// Connects one slot's view model to its widgets. Health is bound twice on purpose: alone for the
// portrait's dead state, and together with the maximum for the numbers and the bar. The view model
// is read through once at the start, so it has to be set before this runs.
void StructureAttackSlotView::Wire() {
    using V = StructureAttackSlotView;
    const ferrox::Ref<V> self(this);
    const SlotModelRef vm = get_viewModel();
    Bind<V, std::int32_t>(
        *this, vm->playerHealth(), +[](V* v, std::int32_t n) { v->ShowPortraitHealth(n); });
    Bind<V, bool>(
        *this, vm->showAttackResult(), +[](V* v, bool on) { v->ShowAttackResultGroup(on); });
    Bind<V, ferrox::StringRef>(
        *this, vm->attackResult(), +[](V* v, ferrox::StringRef s) { SetText(v->attackResult, s); });
    // Bound as a group because the text depends on all three values; a change in any of them has
    // to choose the wording afresh.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t, bool>::New(
        System::Action<std::int32_t, std::int32_t, bool>::Create<&V::ShowDamage>(self),
        vm->attackDamage(), vm->attackHeal(), vm->isOpponent()));
    Bind<V, std::int32_t>(
        *this, vm->attackPoints(), +[](V* v, std::int32_t n) {
            SetText(v->attackPoints, "+" + std::to_string(n) + " " + AttackText("IDS_POINTS"));
        });
    // A positive power gets an explicit plus, while a negative one brings its own sign and zero
    // has none: 5 reads "+5", 0 reads "0", -5 reads "-5". Points above carry the plus in every
    // case.
    Bind<V, std::int32_t>(
        *this, vm->attackPower(), +[](V* v, std::int32_t n) {
            SetText(v->attackPower, (n > 0 ? "+" : "") + std::to_string(n));
        });
    // The factory is held as a plain object and cast here. A null or a factory of another type
    // makes the cast null, and the slot is then wired without a portrait binding. A null binding
    // is likewise not added.
    if (auto* icons = dynamic_cast<UIIoC::Game::Common::Asset::AgentIconBindingFactory*>(
            _iconBindingFactory.Get()))
        if (iconTexture)
            if (ferrox::Ref<System::Object> picture = icons->Invoke(
                    vm->playerIcon().Object(), iconTexture, ferrox::NewString("full")))
                AddBinding(std::move(picture));
    Bind<V, ferrox::StringRef>(
        *this, vm->playerName(),
        +[](V* v, ferrox::StringRef s) { SetText(v->playerNameLabel, s); });
    Bind<V, std::int32_t>(
        *this, vm->playerLevel(), +[](V* v, std::int32_t n) {
            SetText(v->playerLevelLabel,
                    AttackText("IDS_LEVEL") + " [F9C505]" + std::to_string(n) + "[-]");
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->playerBattleRankIcon(),
        +[](V* v, ferrox::StringRef s) { SetSprite(v->battleRankIcon, s); });
    // A training level of 0 or less hides the label, though its text is still written.
    Bind<V, std::int32_t>(
        *this, vm->playerTrainingLevel(), +[](V* v, std::int32_t n) {
            if (v->playerTierLabel) {
                v->playerTierLabel->get_gameObject()->SetActive(n > 0);
                SetText(v->playerTierLabel, std::to_string(n));
            }
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->playerClassIcon(), +[](V* v, ferrox::StringRef s) {
            // Without a class icon name the sprite object is hidden and its old name left alone;
            // the name is set only when there is something to show.
            const bool shown = s && !s->View().empty();
            if (v->playerClassIcon) {
                v->playerClassIcon->get_gameObject()->SetActive(shown);
                if (shown)
                    v->playerClassIcon->set_spriteName(s);
            }
        });
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&V::ShowHealth>(self),
        vm->playerHealth(), vm->playerHealthMax()));
    // Gathers and rewinds every curve that BuildResultAnimation plays, labels first, then shot and
    // explosions. A curve added to that animation belongs in this list as well.
    for (const ferrox::Ref<UIAnimationCurvesBase>& curve :
         {AgentShakeCurve, VORN_SLOT_LABEL_CURVES(Result), VORN_SLOT_LABEL_CURVES(Damage),
          VORN_SLOT_LABEL_CURVES(Power), VORN_SLOT_LABEL_CURVES(Points)})
        CollectCurve(curve);
    CollectCurve(ShotPositionCurve);
    CollectCurve(ShotAlphaCurve);
    CollectCurve(ShotScaleCurve);
    CollectCurve(Explosion01Appear);
    CollectCurve(Explosion02Appear);
}
#undef VORN_SLOT_LABEL_CURVES

// Ends a result still playing when the view model is taken away. As in BuildResultAnimation, the
// field is emptied first, so the termination doesn't call ResultAnimationFinished on the way out.
void StructureAttackSlotView::Unwire() {
    if (ferrox::Ref<GA::GameAction> running = std::move(_resultAnimation))
        if (running->IsRunning())
            running->Terminate();
}

// ---- the screen

VORN_DESCRIBE_SHELL_DELEGATE(StructureAttackSlotViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(StructureAttackSlotViewDisposer)

FERROX_DESCRIBE(StructureAttackView) {
    VORN_STRUCTUREATTACKVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&StructureAttackView::Update>("Update");
}

// Stores what the screen needs to create, dispose of and decorate its slots. Wire reads the
// texture factory, and slot creation reads the item and icon factories, so this has to happen
// before the view model is set.
void StructureAttackView::Setup(ferrox::Ref<StructureAttackSlotViewFactory> itemViewFactory,
                                ferrox::Ref<StructureAttackSlotViewDisposer> itemViewDisposer,
                                ferrox::Ref<System::Object> iconBindingFactory,
                                ferrox::Ref<System::Object> textureBindingFactory) {
    _itemViewFactory = std::move(itemViewFactory);
    _itemViewDisposer = std::move(itemViewDisposer);
    _iconBindingFactory = std::move(iconBindingFactory);
    _textureBindingFactory = std::move(textureBindingFactory);
}

// Switches the navigation and selection buttons together. The perform button isn't among them, as
// it follows canAttack in ShowCanAttack.
void StructureAttackView::SetEnabled(bool enabled) {
    for (const ferrox::Ref<UIButton>& button :
         {exitButton, selectActionButton, moveLeftButton, moveRightButton, leaderboardButton})
        EnableAttackButton(button, enabled);
}

std::int32_t StructureAttackView::SlotCount() {
    return itemsRoot ? itemsRoot->get_transform()->get_childCount() : 0;
}

// Finds a child by comparing object pointers along the parent's children. A null argument or an
// object that isn't a child gives 0, the same answer as the first child, so the result is usable
// as an index as long as the row isn't empty.
std::int32_t StructureAttackView::GetChildIndex(const ferrox::Ref<OndraEngine::GameObject>& parent,
                                                const ferrox::Ref<OndraEngine::GameObject>& child) {
    if (!parent || !child)
        return 0;
    ferrox::Ref<OndraEngine::Transform> row = parent->get_transform();
    for (std::int32_t i = 0; i < row->get_childCount(); ++i)
        if (row->GetChild(i)->get_gameObject().Get() == child.Get())
            return i;
    return 0;
}

// Derives the index from the object now centred instead of keeping a counter, so it stays right
// after the player drags the row. With no row, no centring or nothing centred it is 0.
std::int32_t StructureAttackView::Selected() {
    if (!itemsRoot || !itemsCenterChild)
        return 0;
    return GetChildIndex(itemsRoot->get_gameObject(), itemsCenterChild->get_centeredObject());
}

namespace {
// The view model exposes the index as a general value, so it is cast to the writable type before
// writing. If the cast fails, or there is no view model, the selection stays within the view.
void WriteSelected(const ferrox::Ref<IStructureAttackViewModel>& vm, std::int32_t i) {
    if (vm)
        if (auto* index = dynamic_cast<SelectedIndexValue*>(vm->selectedIndex().Get()))
            index->set_value(i);
}
} // namespace

// Moves the selection by a step and wraps round at the ends. One correction each way is enough
// while the step is no larger than the row: with 5 slots, step -1 from 0 gives -1 and becomes 4,
// and step 1 from 4 gives 5 and becomes 0. An empty row is left alone before any index is used.
void StructureAttackView::MoveSelection(std::int32_t step) {
    const std::int32_t n = SlotCount();
    if (n <= 0 || !itemsCenterChild)
        return;
    std::int32_t i = step + Selected();
    if (i < 0)
        i += n;
    if (i >= n)
        i -= n;
    itemsCenterChild->CenterOn(itemsRoot->get_transform()->GetChild(i));
    // Written at once with the target index, without waiting for Update to notice that another
    // object is centred.
    WriteSelected(get_viewModel(), i);
    UpdateMoveButtons(i);
}

// Catches selection changes that don't come from the arrow buttons, such as a drag. The pointer
// comparison keeps an unchanged selection from writing the index and buttons again.
void StructureAttackView::Update() {
    if (!itemsCenterChild || !get_viewModel())
        return;
    ferrox::Ref<OndraEngine::GameObject> centred = itemsCenterChild->get_centeredObject();
    if (centred.Get() == _lastSelectedObject.Get())
        return;
    _lastSelectedObject = centred;
    const std::int32_t i = Selected();
    WriteSelected(get_viewModel(), i);
    UpdateMoveButtons(i);
}

void StructureAttackView::CenterOnFirst() {
    if (itemsCenterChild && SlotCount() > 0)
        itemsCenterChild->CenterOn(itemsRoot->get_transform()->GetChild(0));
}

// Arrows are disabled at their own end of the row: with 5 slots, index 0 turns left off and index
// 4 turns right off. With one slot or none both are off, since 0 is not below SlotCount() - 1 in
// either case.
void StructureAttackView::UpdateMoveButtons(std::int32_t index) {
    EnableAttackButton(moveLeftButton, index > 0);
    EnableAttackButton(moveRightButton, index < SlotCount() - 1);
}

SlotViewRef StructureAttackView::CreateStructureAttackSlotView(SlotModelRef item) {
    SlotViewRef view = _itemViewFactory ? _itemViewFactory->Invoke() : SlotViewRef();
    // A slot is essential to the screen, so a missing factory or a null view raises here. A result
    // line, by contrast, is allowed to be missing.
    if (!view)
        ferrox::RaiseNullReference();
    if (itemsRoot)
        PutUnder(view->get_gameObject().Get(), itemsRoot->get_gameObject().Get());
    view->get_gameObject()->SetActive(true);
    // The icon factory goes in before the view model, because the slot's Wire looks for it when it
    // binds the portrait.
    view->Setup(_iconBindingFactory);
    view->set_viewModel(std::move(item));
    return view;
}

void StructureAttackView::PlaceStructureAttackSlotView(SlotViewRef view, std::int32_t index) {
    if (view)
        NameWarRow(view->get_gameObject().Get(), index);
}

// A reference can outlive its engine object, hence the IsAlive test before the game object is
// touched. The row is detached first and then handed to the disposer given in Setup, or disposed
// of directly when there is none.
void StructureAttackView::RemoveStructureAttackSlotView(SlotViewRef view, std::int32_t) {
    if (!view || !OndraEngine::IsAlive(view))
        return;
    DetachWarRow(view->get_gameObject().Get());
    if (_itemViewDisposer)
        _itemViewDisposer->Invoke(view);
    else
        DisposeWarRow(view->get_gameObject().Get());
}

void StructureAttackView::Reposition() {
    if (itemsRoot)
        itemsRoot->Reposition();
}

void StructureAttackView::ResetScroll() {
    if (itemsScroll)
        itemsScroll->ResetPosition();
}

// Makes a result line from the prefab, puts it under the sidebar root, and gives it its view
// model. It may return null, which the placing and removing methods below accept.
LineViewRef StructureAttackView::CreateAttackResultSidebarView(LineModelRef item) {
    ferrox::Ref<OndraEngine::GameObject> go;
    // The copy comes back as a general object; if it isn't a game object the cast gives null, and
    // the missing view is handled in the same way as a missing prefab.
    if (sidebarItemPrefab)
        go = ferrox::Ref<OndraEngine::GameObject>(dynamic_cast<OndraEngine::GameObject*>(
            OndraEngine::Object::Instantiate(sidebarItemPrefab.Get()).Get()));
    LineViewRef view = go ? go->GetComponent<AttackResultSidebarView>() : LineViewRef();
    if (!view) {
        // A layout without a line prefab shows no result lines rather than failing the hit.
        if (go)
            OndraEngine::Object::Destroy(go.Get());
        OndraEngine::Debug::LogWarning(
            ferrox::NewString("Structure attack: the result line prefab has no line view").Get());
        return nullptr;
    }
    if (sidebarItemsRoot)
        PutUnder(go.Get(), sidebarItemsRoot->get_gameObject().Get());
    go->SetActive(true);
    view->set_viewModel(std::move(item));
    // The curves are gathered and rewound here because Appear, called when the line is placed,
    // plays them without doing so itself.
    CollectCurve(view->PositionCurve);
    CollectCurve(view->AlphaCurve);
    return view;
}

// Naming the row and starting its animation belong together: the index sets both its place and its
// delay, so a line placed again replays its entrance.
void StructureAttackView::PlaceAttackResultSidebarView(LineViewRef view, std::int32_t index) {
    if (!view)
        return;
    NameWarRow(view->get_gameObject().Get(), index);
    view->Appear(index);
}

void StructureAttackView::RemoveAttackResultSidebarView(LineViewRef view, std::int32_t) {
    if (!view || !OndraEngine::IsAlive(view))
        return;
    DisposeWarRow(view->get_gameObject().Get());
}

void StructureAttackView::RepositionAttackResultSidebars() {
    if (sidebarItemsRoot)
        sidebarItemsRoot->Reposition();
}

// Shows the token count and reacts to the difference from the last one seen. While _first is set,
// the number is shown without a reaction, so the count delivered during wiring doesn't look like a
// gain from nothing. An unchanged count plays neither reaction.
void StructureAttackView::ShowEnergy(std::int32_t energy) {
    SetText(allianceEnergyLabel, std::to_string(energy));
    if (!_first && energy > _currentWarTokens && TokenGainedReaction) {
        TokenGainedReaction->SetRelativeTime(0.0f);
        TokenGainedReaction->Play(1);
    } else if (!_first && energy < _currentWarTokens) {
        // The difference is negative here and so brings its own minus: from 12 to 9 the floating
        // label reads "-3". Widening to 64 bits keeps the subtraction from overflowing.
        SetText(FloatingWarTokenLabel,
                std::to_string(static_cast<std::int64_t>(energy) - _currentWarTokens));
        if (TokenSpentReaction) {
            TokenSpentReaction->SetRelativeTime(0.0f);
            TokenSpentReaction->Play(1);
        }
    }
    // Updated in every case, the first included, so the next change is measured from the count now
    // on screen.
    _currentWarTokens = energy;
}

// Uses the seconds alone. The other two parameters are there because the binding also listens to
// energy and its maximum, and refreshes the timer text when either changes.
void StructureAttackView::ShowEnergyTimer(float seconds, std::int32_t, std::int32_t) {
    if (allianceEnergyTimerLabel)
        allianceEnergyTimerLabel->set_nonLocalizedText(FormatTokenTimer(seconds));
}

void StructureAttackView::ShowHealth(std::int32_t health, std::int32_t healthMax) {
    SetText(healthLabel, std::to_string(health));
    SetText(healthMaxLabel, "/" + std::to_string(healthMax));
    ShowAttackFraction(healthBar, health, healthMax);
}

void StructureAttackView::ShowStructureHealth(std::int32_t health, std::int32_t healthMax) {
    SetText(healthStructureLabel, CaptionedCount("IDS_HEALTH", health));
    SetText(healthStructureMaxLabel, "/" + std::to_string(healthMax));
    ShowAttackFraction(healthStructureBar, health, healthMax);
}

// Lets the perform button follow canAttack, while the select button also needs the view model's
// isButtonsEnabled at this moment. Without a view model the select button is off.
void StructureAttackView::ShowCanAttack(bool canAttack) {
    EnableAttackButton(performActionButton, canAttack);
    const ferrox::Ref<IStructureAttackViewModel> vm = get_viewModel();
    EnableAttackButton(selectActionButton, canAttack && vm && vm->isButtonsEnabled()->get_value());
}

// Connects the whole screen: header values of both alliances, structure data, the two collections,
// the buttons, and last the delayed layout steps. The collections create their rows through
// methods of this view, which is why Setup has to have stored the factories by now.
void StructureAttackView::Wire() {
    using V = StructureAttackView;
    using Slots = Bindings::ObservableCollectionBinding<SlotModelRef, SlotViewRef>;
    using Lines = Bindings::ObservableCollectionBinding<LineModelRef, LineViewRef>;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IStructureAttackViewModel> vm = get_viewModel();
    // A row laid out without its centring gets one on its grid.
    if (itemsRoot && !itemsCenterChild) {
        ferrox::Ref<OndraEngine::GameObject> grid = itemsRoot->get_gameObject();
        itemsCenterChild = grid->GetComponent<UICenterOnChild>();
        if (!itemsCenterChild)
            itemsCenterChild = grid->AddComponent<UICenterOnChild>();
    }
    // No binding is added when the helper returns null, so a banner that can't be bound leaves the
    // rest of the wiring untouched.
    if (ferrox::Ref<System::Object> banner = TextureBinding(
            _textureBindingFactory, vm->allianceBanner().Object(), allianceBanner, "Banners/"))
        AddBinding(std::move(banner));
    Bind<V, ferrox::StringRef>(
        *this, vm->allianceRankIcon(),
        +[](V* v, ferrox::StringRef s) { SetSprite(v->rankIcon, s); });
    Bind<V, ferrox::StringRef>(
        *this, vm->allianceName(),
        +[](V* v, ferrox::StringRef s) { SetText(v->allianceNameLabel, s); });
    Bind<V, std::int32_t>(
        *this, vm->battleRank(),
        +[](V* v, std::int32_t n) { SetText(v->allianceBattleRankLabel, RankText(n)); });
    Bind<V, std::int32_t>(
        *this, vm->level(),
        +[](V* v, std::int32_t n) { SetText(v->allianceLevelLabel, LevelText(n)); });
    // A bastion records what was scored against it: each header shows the other bastion's.
    Bind<V, std::int32_t>(
        *this, vm->points(),
        +[](V* v, std::int32_t n) { SetText(v->opponentPointsLabel, std::to_string(n)); });
    Bind<V, std::int32_t>(
        *this, vm->keycardsKilled(),
        +[](V* v, std::int32_t n) { SetText(v->opponentKeycards, std::to_string(n)); });
    Bind<V, std::int32_t>(
        *this, vm->energy(), +[](V* v, std::int32_t n) { v->ShowEnergy(n); });
    Bind<V, bool>(
        *this, vm->energyTimerActive(), +[](V* v, bool on) {
            if (v->allianceEnergyTimerLabel)
                v->allianceEnergyTimerLabel->get_gameObject()->SetActive(on);
        });
    // The timer is bound together with energy and its maximum, and energy also has its own binding
    // above; that one drives the gain and spend reactions, which a ticking timer must not set off.
    AddBinding(Bindings::ReadableBinding<float, std::int32_t, std::int32_t>::New(
        System::Action<float, std::int32_t, std::int32_t>::Create<&V::ShowEnergyTimer>(self),
        vm->energyTimer(), vm->energy(), vm->energyMax()));
    Bind<V, std::int32_t>(
        *this, vm->energyMax(),
        +[](V* v, std::int32_t n) { SetText(v->allianceEnergyMaxLabel, "/" + std::to_string(n)); });
    Bind<V, bool>(
        *this, vm->isButtonsEnabled(), +[](V* v, bool on) { v->SetEnabled(on); });
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&V::ShowHealth>(self), vm->health(),
        vm->healthMax()));
    // The same button attacks an opponent's structure and heals an own one, so its caption follows
    // isOpponent.
    Bind<V, bool>(
        *this, vm->isOpponent(), +[](V* v, bool opponent) {
            SetText(v->performActionLabel,
                    Strings::GetString(opponent ? "IDS_ATTACK" : "IDS_HEAL"));
        });
    Bind<V, bool>(
        *this, vm->canAttack(), +[](V* v, bool can) { v->ShowCanAttack(can); });
    if (ferrox::Ref<System::Object> banner =
            TextureBinding(_textureBindingFactory, vm->opponentAllianceBanner().Object(),
                           opponentAllianceBanner, "Banners/"))
        AddBinding(std::move(banner));
    Bind<V, ferrox::StringRef>(
        *this, vm->opponentAllianceRankIcon(),
        +[](V* v, ferrox::StringRef s) { SetSprite(v->opponentRankIcon, s); });
    Bind<V, ferrox::StringRef>(
        *this, vm->opponentName(),
        +[](V* v, ferrox::StringRef s) { SetText(v->opponentAllianceNameLabel, s); });
    Bind<V, std::int32_t>(
        *this, vm->opponentBattleRank(),
        +[](V* v, std::int32_t n) { SetText(v->opponentBRLabel, RankText(n)); });
    Bind<V, std::int32_t>(
        *this, vm->opponentLevel(),
        +[](V* v, std::int32_t n) { SetText(v->opponentLevelLabel, LevelText(n)); });
    Bind<V, std::int32_t>(
        *this, vm->opponentPoints(),
        +[](V* v, std::int32_t n) { SetText(v->alliancePointsLabel, std::to_string(n)); });
    Bind<V, std::int32_t>(
        *this, vm->keycardsKilledOpponent(),
        +[](V* v, std::int32_t n) { SetText(v->allianceKeycards, std::to_string(n)); });
    Bind<V, ferrox::StringRef>(
        *this, vm->structureName(), +[](V* v, ferrox::StringRef s) {
            // Upper is given a non-null name only; a null one clears the label.
            SetText(v->nameLabel, s ? Upper(s) : ferrox::NewString(""));
        });
    Bind<V, std::int32_t>(
        *this, vm->playerSlots(),
        +[](V* v, std::int32_t n) { SetText(v->slotsLabel, CaptionedCount("IDS_PLAYERS", n)); });
    Bind<V, std::int32_t>(
        *this, vm->playerSlotsMax(),
        +[](V* v, std::int32_t n) { SetText(v->slotsMaxLabel, "/" + std::to_string(n)); });
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&V::ShowStructureHealth>(self),
        vm->healthStructure(), vm->healthStructureMax()));
    Bind<V, ferrox::StringRef>(
        *this, vm->description(),
        +[](V* v, ferrox::StringRef s) { SetText(v->descriptionLabel, s); });
    Bind<V, ferrox::StringRef>(
        *this, vm->remainingTime(), +[](V* v, ferrox::StringRef s) {
            SetText(v->timerLabel, s ? Upper(s) : ferrox::NewString(""));
        });
    // Hands the slot collection four callbacks on this view: create, place, remove, and a final
    // one that lays out the grid. Adding or removing a slot model thus changes the row without any
    // further code here.
    AddBinding(Slots::Create(vm->items(),
                             Slots::Factory::Create<&V::CreateStructureAttackSlotView>(self),
                             Slots::Placer::Create<&V::PlaceStructureAttackSlotView>(self),
                             Slots::Remover::Create<&V::RemoveStructureAttackSlotView>(self),
                             System::Action<>::Create<&V::Reposition>(self)));
    // Result lines work the same way, with the difference that placing a line also starts its
    // animation.
    AddBinding(Lines::Create(vm->attackSidebars(),
                             Lines::Factory::Create<&V::CreateAttackResultSidebarView>(self),
                             Lines::Placer::Create<&V::PlaceAttackResultSidebarView>(self),
                             Lines::Remover::Create<&V::RemoveAttackResultSidebarView>(self),
                             System::Action<>::Create<&V::RepositionAttackResultSidebars>(self)));
    // Exit and back lead to the same view model call. Either may be absent from a layout, as may
    // the buttons below.
    for (const ferrox::Ref<UIButton>& button : {exitButton, backButton})
        if (button)
            AddBinding(Bindings::UIButtonBinding::Create(
                button, System::Action<>::Create<&IStructureAttackViewModel::ClickExit>(vm)));
    if (selectActionButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            selectActionButton,
            System::Action<>::Create<&IStructureAttackViewModel::ClickSelectAction>(vm)));
    if (performActionButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            performActionButton,
            System::Action<>::Create<&IStructureAttackViewModel::ClickPerformAction>(vm)));
    if (leaderboardButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            leaderboardButton,
            System::Action<>::Create<&IStructureAttackViewModel::ClickLeaderboards>(vm)));
    // The arrows call the view and not the view model, because the selection is found from the
    // row's centring; MoveSelection then reports the index.
    if (moveLeftButton)
        AddBinding(Bindings::UIButtonBinding::Create(moveLeftButton,
                                                     System::Action<>::Create<&V::MoveLeft>(self)));
    if (moveRightButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            moveRightButton, System::Action<>::Create<&V::MoveRight>(self)));
    // Forgetting the last centred object makes Update treat the next one as new, so the index is
    // written for this view model even if the same object is centred. Until then the arrows are
    // set as for the first slot.
    _lastSelectedObject = nullptr;
    UpdateMoveButtons(0);
    // The three steps depend on each other and are queued at 1, 2 and 3: the grid has to lay out
    // its slots before the scroll is reset, and the first slot is centred last, so the reset
    // doesn't move it away again.
    if (delayCall) {
        delayCall->Add(1, System::Action<>::Create<&V::Reposition>(self));
        delayCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        delayCall->Add(3, System::Action<>::Create<&V::CenterOnFirst>(self));
        delayCall->Restart();
    }
    for (const ferrox::Ref<UIAnimationCurvesGroup>& group :
         {TokenGainedReaction, TokenSpentReaction})
        CollectCurve(group);
    // Comes last, after the energy binding has been made: from here on a change in energy counts
    // as a gain or a spend.
    _first = false;
}

// Drops the layout steps still queued, so they don't move the row after the view model is gone.
void StructureAttackView::Unwire() {
    if (delayCall)
        delayCall->Clear();
}

// ---- the state

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

// Opens the selection dialog for the given target and passes on the callback that carries out the
// attack. The command is resolved when an attack is requested and not when the screen is built.
void AttackThroughSelection(DI::Container* c, SoldierInfoRef target,
                            ferrox::Ref<OnAttackDelegate> onAttack) {
    c->Resolve<ShowSelectAttack>()->Invoke(std::move(target), std::move(onAttack));
}

// Builds the view model for one visit to the screen from the event that led there. A null event is
// accepted and gives a null structure id and an own, not an opponent's, structure. The navigation
// commands are resolved inside the callbacks, so each is looked up when it is used.
ferrox::Ref<IStructureAttackViewModel>
MakeAttackScreen(DI::Container* c, ferrox::Ref<Common::EvtNavigateToStructureAttack> evt) {
    const CRef container(c);
    auto toBastion = System::Action<>::Bind(container, [](DI::Container* c) {
        c->Resolve<Common::NavigateToAllianceBastion>()->Invoke();
    });
    // The bastion callback is passed twice, on either side of the attack command: two separate
    // exits of the view model lead to the same place.
    auto vm = StructureAttackViewModel::New(
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(), evt ? evt->structureId : nullptr,
        evt && evt->isOpponent, c->Resolve<Tarnwick::Game::Operators::IWarfareDigest>(),
        c->Resolve<StructureAttackSlotViewModelFactory>(),
        c->Resolve<Common::MessageDialogCommand>(),
        System::Action<>::Bind(container,
                               [](DI::Container* c) {
                                   c->Resolve<Common::NavigateToAllianceLandingPage>()->Invoke();
                               }),
        toBastion, AttackCommand::Bind(container, &AttackThroughSelection), toBastion,
        c->Resolve<Common::EnableScreenCommand>(),
        System::Action<ObjectRef>::Bind(container, [](DI::Container* c, ObjectRef digest) {
            c->Resolve<Common::NavigateToAllianceLeaderboard>()->Invoke(std::move(digest));
        }));
    // Runs before the view model is returned, so it already has its timer by the time the screen
    // gets it.
    vm->Setup(c->TryResolve<ClientKit::Common::ITimer>());
    return vm;
}

// Gives the view its factories. The slot factory is a thin wrapper that resolves the registered
// one for each slot, while the disposer needs no container and is therefore static. The icon and
// texture factories are asked for with TryResolve, and the slot's Wire copes with a missing icon
// factory.
void SetupAttackScreen(DI::Container* c, ferrox::Ref<StructureAttackView> view) {
    view->Setup(StructureAttackSlotViewFactory::Bind(
                    CRef(c),
                    [](DI::Container* c) {
                        return c->Resolve<StructureAttackSlotViewFactory>()->Invoke();
                    }),
                StructureAttackSlotViewDisposer::Static([](ferrox::Ref<StructureAttackSlotView> v) {
                    if (v)
                        DisposeWarRow(v->get_gameObject().Get());
                }),
                c->TryResolve<UIIoC::Game::Common::Asset::AgentIconBindingFactory>(),
                c->TryResolve<UIIoC::Game::Common::Asset::TextureBindingFactory>());
}

// Passes the event that opened the dialog on to the dialog's own state, which needs it for its
// content. The cast is to a reference, so a target that isn't a state throws instead of being
// skipped.
void ForwardSelectAttack(System::Object* target, ferrox::Ref<EvtShowSelectAttack> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<EvtShowSelectAttack>(e);
}

} // namespace

// Combines two parts that are active side by side: the titled screen, and a small machine that is
// either idle or showing the attack selection. Since the dialog is a state of the machine and not
// of the screen, opening and closing it leaves the screen in place.
ObjectRef BuildStructureAttackState(DI::Container* c) {
    const CRef container(c);
    // The title is read once, when the shell builds its screens.
    const ferrox::StringRef title = Strings::GetString("IDS_MAINBARTITLE_ALLIANCE_WAR");
    const ObjectRef screen =
        Tools::CreateScreenStartableUIState<IStructureAttackViewModel, StructureAttackView,
                                            Common::EvtNavigateToStructureAttack>(
            container, ferrox::NewString("StructureAttackView"),
            Tools::StartedFactory<IStructureAttackViewModel,
                                  Common::EvtNavigateToStructureAttack>::Bind(container,
                                                                              &MakeAttackScreen),
            Tools::ViewSetup<StructureAttackView>::Bind(container, &SetupAttackScreen));
    // The resting state stands for "no dialog open"; the machine needs one to start in and to come
    // back to.
    const ObjectRef idle = Fsm::DelegateState::New();
    // The attack selection dialog reports under its own name, as the shell's dialogs do.
    const ferrox::StringRef selectName = ferrox::NewString("SelectAttackUIState");
    const ObjectRef select =
        Common::ScreenReport::Watch(selectName, c->Resolve<Fsm::IState>(selectName));
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    // The event does two jobs: it moves the machine to the dialog and is then forwarded to it. The
    // reaction is bound to the same watched object that the machine enters, so both act on one
    // state.
    machine->StartsIn(idle)->On<EvtShowSelectAttack>()->TransitTo(select)->Execute(
        Fsm::Reaction<EvtShowSelectAttack>::Bind(select, &ForwardSelectAttack));
    // Closing returns the machine to idle, from where the next show event can open the dialog
    // again. Without this transition it would open once and stay in that state.
    machine->In(select)->On<EvtCloseSelectAttack>()->TransitTo(idle);
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = Tools::AddTitle(container, title, screen);
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

// Registers the five types described above under one namespace name, the two delegates included. A
// new view or delegate with a description of its own needs a line here too.
void RegisterStructureAttackViewClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<AttackResultSidebarView>(image, ns);
    ferrox::RegisterClass<StructureAttackSlotView>(image, ns);
    ferrox::RegisterClass<StructureAttackSlotViewFactory>(image, ns);
    ferrox::RegisterClass<StructureAttackSlotViewDisposer>(image, ns);
    ferrox::RegisterClass<StructureAttackView>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
