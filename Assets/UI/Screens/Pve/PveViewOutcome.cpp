/*
 * Plays the result of a mission step as a chain of card animations. PlayOutcome builds the whole
 * chain up front from the view model: an intro with the step card, a run of follow-up cards, and
 * an outro. The intro's finish starts the cards, and the cards' finish or termination starts the
 * outro, which calls CardsAnimationEnded to give the screen back. PveOutcomeShow holds the state
 * these parts share, PveOutcomeCall carries out one step on it between animations, and PveCardData
 * fills a card's view model while the card is flipped away. ActionCheckTerminate, placed between
 * cards, can cut the run short.
 */
#include "UI/Screens/Pve/PveViewOutcome.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Pve/PveView.h"
#include "UI/Screens/Pve/StepCards/CardShade.h"
#include "UI/Screens/Pve/StepCards/StepCardViews.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

namespace GA = ::Vorn::UI::GameActions;
namespace SC = StepCards;
namespace Refs = ::Vorn::Tarnwick::Game::Model::Reference;
using Refs::Pve::PveStatusUpdateType;
using ObjectRef = ferrox::Ref<System::Object>;
using GORef = ferrox::Ref<OndraEngine::GameObject>;
using CurvesRef = ferrox::Ref<::UIAnimationCurvesBase>;
using ActionRef = ferrox::Ref<GA::GameAction>;

// ---- the check

FERROX_DESCRIBE(ActionCheckTerminate){VORN_ACTIONCHECKTERMINATE_FIELDS(FERROX_RECORD_FIELD)}

// The target is the sequence that the check itself is added to, so a raised flag ends the run from
// inside.
ferrox::Ref<ActionCheckTerminate> ActionCheckTerminate::New(
    UIIoC::Common::ViewModels::ReadableRef<bool> terminateFlag,
    ferrox::Ref<GA::ActionSequence> target) {
    ferrox::Ref<ActionCheckTerminate> check = ferrox::New<ActionCheckTerminate>();
    // Stored as a plain object and cast back to the readable interface in Start. The flag is
    // therefore read when the check is reached, not when the show is built, and a request raised
    // halfway through a card still counts at the next check.
    check->_terminateFlag = terminateFlag.Object();
    check->_target = std::move(target);
    return check;
}

// Either terminates the target or finishes itself, never both. With a missing flag, a flag of
// another type or no target it just finishes, so the sequence moves on to its next card.
void ActionCheckTerminate::Start() {
    // Terminating the target can release the sequence that owns this check, so the check holds
    // itself until Start returns.
    const ferrox::Ref<ActionCheckTerminate> keep(this);
    GameAction::Start();
    auto* flag =
        dynamic_cast<UIIoC::Common::ViewModels::IReadableValue<bool>*>(_terminateFlag.Get());
    if (flag && flag->get_value() && _target)
        _target->Terminate();
    else
        Finish();
}

namespace {

// One call of the show: what it acts on and which step it is.
enum class ShowStep : std::int32_t {
    Begin,
    ShowStepCard,
    ShowRewards,
    ShowCard,
    SpawnEffect,
    ShowMissionComplete,
    MissionCompleteLeave,
    ShowChoice,
    ChoiceBar,
    StartCards,
    StartOutro,
    End,
};

} // namespace

// What a show's calls act on; one per outcome.
#define VORN_PVEOUTCOMESHOW_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::PveView>, view, ferrox::kFieldPublic)        \
    F(ferrox::Ref<OndraEngine::GameObject>, frame, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::StepCards::StepCardView>, card,              \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::UI::GameActions::ActionSequence>, cards, ferrox::kFieldPublic)           \
    F(ferrox::Ref<::Vorn::UI::GameActions::ActionSequence>, outro, ferrox::kFieldPublic)           \
    F(bool, outroStarted, ferrox::kFieldPublic)
// Created once per PlayOutcome call and kept alive by the calls and handlers that refer to it.
// frame is the instance of the step card prefab, and card is the StepCardView found inside it.
// cards and outro are filled in while PlayOutcome builds the show and must both be set before the
// intro starts, because the two handlers below reach them through this object.
class PveOutcomeShow final : public System::Object {
    FERROX_CLASS(PveOutcomeShow, System::Object)
public:
    VORN_PVEOUTCOMESHOW_FIELDS(FERROX_DECLARE_FIELD)
    PveOutcomeShow() = default;
    // Hooked to the intro's OnFinish. The action passed in is the one that ended; it is not
    // needed, but the handler's signature asks for it.
    void StartCards(ferrox::Ref<GA::GameAction>) {
        if (cards)
            cards->Start();
    }
    // Hooked to both OnFinish and OnTerminate of the cards. The outro destroys the frame and
    // reports the end to the view model, so a second start would repeat both.
    void StartOutro(ferrox::Ref<GA::GameAction>) {
        // The cards end once: finished or terminated.
        if (outroStarted || !outro)
            return;
        // Set before Start, so that a further notification arriving while the outro is starting is
        // already turned away.
        outroStarted = true;
        outro->Start();
    }
};
// The field list is expanded twice, once to declare the members and once here to record them, so a
// field added to the macro reaches both.
FERROX_DESCRIBE(PveOutcomeShow) {
    VORN_PVEOUTCOMESHOW_FIELDS(FERROX_RECORD_FIELD)
}

// One call made during the show, on a game object, a card view or a card view model.
#define VORN_PVEOUTCOMECALL_FIELDS(F)                                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pve::PveOutcomeShow>, show, ferrox::kFieldPublic) \
    F(std::int32_t, step, ferrox::kFieldPublic)                                                    \
    F(ferrox::Ref<System::Object>, target, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<System::Object>, subject, ferrox::kFieldPublic)                                  \
    F(std::int32_t, number, ferrox::kFieldPublic)
// The meaning of target and subject depends on the step. ShowCard takes the card's game object as
// target; SpawnEffect takes the effect root as target and the prefab as subject; the mission and
// choice steps take their card view as target. The other steps leave both empty and work on the
// show alone.
class PveOutcomeCall final : public System::Object {
    FERROX_CLASS(PveOutcomeCall, System::Object)
public:
    VORN_PVEOUTCOMECALL_FIELDS(FERROX_DECLARE_FIELD)
    PveOutcomeCall() = default;
    void Run();
};
FERROX_DESCRIBE(PveOutcomeCall) {
    VORN_PVEOUTCOMECALL_FIELDS(FERROX_RECORD_FIELD)
}

namespace {

// A card's data: the view model's setter, called with the subject of one sequence (the
// level-up card takes the passport instead).
#define VORN_PVECARDDATA_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::Object>, viewModel, ferrox::kFieldPublic)                                \
    F(std::int32_t, passport, ferrox::kFieldPublic)
} // namespace
// Bound to one view model at build time and run between flip-out and flip-in. A card view that is
// reused for several subjects gets one PveCardData per subject, all pointing to the same view
// model.
class PveCardData final : public System::Object {
    FERROX_CLASS(PveCardData, System::Object)
public:
    VORN_PVECARDDATA_FIELDS(FERROX_DECLARE_FIELD)
    PveCardData() = default;
    // Picks the setter by the view model's actual type. The subject is cast to the type that
    // setter expects, and a subject of another type reaches it as a null reference. A view model
    // that matches no branch is left untouched.
    void Run(ferrox::Ref<System::Object> subject) {
        ObjectRef keep = viewModel;
        if (auto* item = dynamic_cast<SC::ItemGainedCardViewModel*>(viewModel.Get()))
            item->SetItem(ferrox::Ref<Refs::Items::ItemRef>(
                dynamic_cast<Refs::Items::ItemRef*>(subject.Get())));
        else if (auto* levelUp = dynamic_cast<SC::AgentLevelUpCardViewModel*>(viewModel.Get()))
            levelUp->SetAgent(passport);
        else if (auto* agent = dynamic_cast<SC::AgentGainedCardViewModel*>(viewModel.Get()))
            agent->SetAgent(ferrox::Ref<Refs::Agents::AgentRef>(
                dynamic_cast<Refs::Agents::AgentRef*>(subject.Get())));
        else if (auto* mission = dynamic_cast<SC::MissionUnlockedCardViewModel*>(viewModel.Get()))
            mission->SetMission(ferrox::Ref<Refs::Pve::PveMissionRef>(
                dynamic_cast<Refs::Pve::PveMissionRef*>(subject.Get())));
        else if (auto* region = dynamic_cast<SC::RegionUnlockedCardViewModel*>(viewModel.Get()))
            region->SetRegion(ferrox::Ref<Refs::World::LocationRef>(
                dynamic_cast<Refs::World::LocationRef*>(subject.Get())));
    }
};
FERROX_DESCRIBE(PveCardData) {
    VORN_PVECARDDATA_FIELDS(FERROX_RECORD_FIELD)
}

namespace {

void SetShown(const GORef& go, bool shown) {
    if (go)
        go->SetActive(shown);
}

// Puts a curve at its start before it is first played, so the card does not show the end state for
// a moment. The elements are collected first because setting the time acts on them.
void Prepare(const CurvesRef& curves) {
    if (curves) {
        curves->CollectElements();
        curves->SetRelativeTime(0.0f);
    }
}

// Writes to the curve object itself, so the delay stays in force for later plays in either
// direction until it is set again. Missing curves are skipped.
void SetCurveDelay(std::initializer_list<const CurvesRef*> curves, float delay) {
    for (const auto* c : curves)
        if (*c)
            (*c)->Delay = delay;
}

// A group, a sequence and their parts; a missing curve adds nothing.
class Builder {
public:
    explicit Builder(PveView& view) : m_View(view) {}
    // Direction 1 plays the curve forward and -1 plays it back. A missing curve gives an empty
    // reference, which Group, Sequence and Append leave out, so callers can list optional curves
    // without testing them.
    ActionRef Curves(const CurvesRef& curves, std::int32_t direction, bool completable = false) {
        return curves ? ActionRef(GA::ActionCurves::New(curves, direction, completable))
                      : ActionRef();
    }
    ActionRef Delay(float seconds) {
        return GA::ActionDelayRealtimeSec::New(ferrox::Ref<PveView>(&m_View), seconds);
    }
    // The parts of a group run side by side, those of a sequence one after another. A staggered
    // start is therefore written as a group whose later parts are sequences that begin with a
    // delay.
    ferrox::Ref<GA::ActionAccord> Group(std::initializer_list<ActionRef> parts) {
        ferrox::Ref<GA::ActionAccord> group = GA::ActionAccord::New();
        for (const ActionRef& a : parts)
            if (a)
                group->Add(a);
        return group;
    }
    ferrox::Ref<GA::ActionSequence> Sequence(std::initializer_list<ActionRef> parts) {
        ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
        Append(*sequence, parts);
        return sequence;
    }
    static void Append(GA::ActionSequence& sequence, std::initializer_list<ActionRef> parts) {
        for (const ActionRef& a : parts)
            if (a)
                sequence.Add(a);
    }
    // The call object is made now but runs when the sequence reaches it. Whatever it needs has to
    // be handed over here as references, which also keeps the target and subject alive until then.
    ActionRef Call(const ferrox::Ref<PveOutcomeShow>& show, ShowStep step, ObjectRef target = {},
                   ObjectRef subject = {}, std::int32_t number = 0) {
        ferrox::Ref<PveOutcomeCall> call = ferrox::New<PveOutcomeCall>();
        call->show = show;
        // Stored as a plain integer because the field is a recorded one; Run casts it back. A new
        // ShowStep value has no effect until Run has a case for it.
        call->step = static_cast<std::int32_t>(step);
        call->target = std::move(target);
        call->subject = std::move(subject);
        call->number = number;
        return GA::ActionCallCustom::New(GA::ActionCallback::Create<&PveOutcomeCall::Run>(call));
    }
    // A card change is done in two halves: this one turns the current card away, then the calls
    // swap the card or its data, then FlipIn turns the result to the front. Both halves play the
    // step card's own curves, whichever card is on display.
    ActionRef FlipOut(SC::StepCardView& card) {
        return Group({Curves(card.CurvesRotate0, 1), Curves(card.CurvesFlipPosition0, 1)});
    }
    ActionRef FlipIn(SC::StepCardView& card) {
        return Group({Curves(card.CurvesRotate1, 1), Curves(card.CurvesFlipPosition1, 1)});
    }

private:
    // A plain reference is enough because the builder is a local of PlayOutcome, which holds the
    // view for the whole call.
    PveView& m_View;
};

// A hidden card of the prefab under the step card's spawn root, set up and given its model.
template <class TView> ferrox::Ref<TView> CreateCard(SC::StepCardView& card, const GORef& prefab) {
    if (!prefab)
        return {};
    // Without a dedicated spawn root the new card hangs directly under the step card's own object.
    GORef parent = card.SpawnOtherRoot ? card.SpawnOtherRoot : card.get_gameObject();
    GORef go = NGUITools::AddChild(parent.Get(), prefab.Get());
    ferrox::Ref<TView> view = go->GetComponent<TView>();
    // Cards are created while the show is being built, well before their turn, so each stays
    // inactive until SwitchCard activates it.
    go->SetActive(false);
    return view;
}

// One follow-up sequence's data call: the setter and the subject it is called with.
struct CardData {
    ferrox::Ref<PveCardData> data;
    ObjectRef subject;
};

template <class TView> GORef EffectPrefabOf(const ferrox::Ref<TView>& view) {
    return view ? view->EffectPrefab : GORef();
}

} // namespace

// Relies on show and its view being set. The step card is used without a test because PlayOutcome
// returns before building any call when there is none.
void PveOutcomeCall::Run() {
    const ferrox::Ref<PveOutcomeCall> keep(this);
    PveView& view = *show->view;
    SC::StepCardView* card = show->card.Get();
    switch (static_cast<ShowStep>(step)) {
    case ShowStep::Begin:
        // Input is blocked and the exit button disabled for the length of the show.
        // CardsAnimationEnded undoes both, so every path that runs this step has to end there.
        if (view.InputBlocker)
            view.InputBlocker->get_gameObject()->SetActive(true);
        if (view.CurvesBackgroundIn)
            view.CurvesBackgroundIn->get_gameObject()->SetActive(true);
        if (view.ExitButton)
            view.ExitButton->set_isEnabled(false);
        break;
    case ShowStep::ShowStepCard:
        view.SwitchCard(card->get_gameObject());
        // Set before the colour curves are rewound and the outcome group is hidden, so the step
        // card arrives without its rewards. ShowRewards brings the group back after
        // MainCardBeforeRewardDelay.
        card->SetOutcome(view.get_viewModel()->stepOutcome()->get_value());
        for (const CurvesRef* c :
             {&card->CurvesEnergyColor, &card->CurvesXPColor, &card->CurvesMoneyColor})
            Prepare(*c);
        SetShown(card->OutcomeGroup, false);
        break;
    case ShowStep::ShowRewards:
        card->OverrideMaterials();
        SetShown(card->OutcomeGroup, true);
        break;
    case ShowStep::ShowCard:
        // The first follow-up of a card view runs this; later ones with the same view do not,
        // since SwitchCard would destroy the card it is about to show.
        view.SwitchCard(GORef(dynamic_cast<OndraEngine::GameObject*>(target.Get())));
        break;
    case ShowStep::SpawnEffect: {
        auto* root = dynamic_cast<OndraEngine::GameObject*>(target.Get());
        auto* prefab = dynamic_cast<OndraEngine::GameObject*>(subject.Get());
        if (root && prefab)
            NGUITools::AddChild(root, prefab);
        break;
    }
    case ShowStep::ShowMissionComplete: {
        auto* mission = dynamic_cast<SC::MissionCompleteCardView*>(target.Get());
        view.SwitchCard(mission->get_gameObject());
        // On the way in the ribbon waits 0.1 s and its label 0.2 s, so the label lands after the
        // ribbon. The logo's delays are left as they are. This has to happen before the forward
        // curves start, which are played after the flip-in.
        SetCurveDelay({&mission->RibbonScaleCurve, &mission->RibbonWhiteCurve}, 0.1f);
        SetCurveDelay({&mission->RibbonLabelAlphaCurve, &mission->RibbonLabelScaleCurve}, 0.2f);
        break;
    }
    case ShowStep::MissionCompleteLeave: {
        // The way out plays the same six curve objects backwards, so their delays are rewritten
        // here, between the pause and the backward group. Setting them while the show is built
        // would let one set overwrite the other.
        auto* mission = dynamic_cast<SC::MissionCompleteCardView*>(target.Get());
        // The ribbon leaves first, the logo 0.1 s later.
        SetCurveDelay({&mission->RibbonScaleCurve, &mission->RibbonWhiteCurve,
                       &mission->RibbonLabelAlphaCurve, &mission->RibbonLabelScaleCurve},
                      0.05f);
        SetCurveDelay({&mission->SorvaneLogoAlphaCurve, &mission->SorvaneLogoScaleCurve}, 0.15f);
        break;
    }
    case ShowStep::ShowChoice: {
        auto* choice = dynamic_cast<SC::ChoiceCardView*>(target.Get());
        view.SwitchCard(choice->get_gameObject());
        Prepare(choice->CurvesSplashAppear);
        break;
    }
    case ShowStep::ChoiceBar:
        // The choice sequence waits on these two values right afterwards, so they have to be set
        // before the waits begin.
        view.get_viewModel()->buttonsMode()->set_value(ButtonsMode::Choices);
        view.get_viewModel()->cardsPaused()->set_value(true);
        break;
    case ShowStep::StartCards:
    case ShowStep::StartOutro:
        break;
    case ShowStep::End:
        // The frame is passed on for destruction; after this no step may touch the step card.
        view.CardsAnimationEnded(show->frame);
        break;
    }
}

// The outgoing card is destroyed, not hidden, so a card gets one turn on screen. Passing null just
// removes the current card. Passing the card that is already current would destroy it.
void PveView::SwitchCard(GORef card) {
    const ferrox::Ref<PveView> keep(this);
    if (_currentCard)
        UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(_currentCard.Get());
    _currentCard = std::move(card);
    if (_currentCard)
        _currentCard->SetActive(true);
}

// Common end of a full show and of one that had no step card. The frame may be null in the second
// case. It can be called from an action that belongs to the show, hence the reference to itself.
void PveView::CardsAnimationEnded(GORef frame) {
    const ferrox::Ref<PveView> keep(this);
    const ferrox::Ref<IPveViewModel> vm = get_viewModel();
    SwitchCard(nullptr);
    if (frame)
        UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(frame.Get());
    // The button gets the state the view model holds now, not the one it had before the show,
    // since that may have changed in the meantime.
    if (ExitButton)
        ExitButton->set_isEnabled(vm->exitButtonEnabled()->get_value());
    if (InputBlocker)
        InputBlocker->get_gameObject()->SetActive(false);
    if (CurvesBackgroundIn)
        CurvesBackgroundIn->get_gameObject()->SetActive(false);
    // The running flag drops before the view model is told to go on, so whatever
    // ShowAPDistribution and OnCardsAnimationEnded trigger already sees the cards as finished.
    vm->cardsAnimationRunning()->set_value(false);
    vm->ShowAPDistribution();
    vm->OnCardsAnimationEnded();
}

// Builds the show, starts it and returns while it is still playing. With hasOutcome false nothing
// happens at all: the view model is not asked to accept anything and no card is made.
void PveView::PlayOutcome(bool hasOutcome) {
    if (!hasOutcome)
        return;
    const ferrox::Ref<PveView> self(this);
    const ferrox::Ref<IPveViewModel> vm = get_viewModel();
    // Both accepts come before stepOutcome and the card view models are read below, so the show is
    // built from the state they leave behind.
    vm->AcceptOutcome();
    vm->AcceptStatusUpdate();
    Builder b(*this);
    ferrox::Ref<PveOutcomeShow> show = ferrox::New<PveOutcomeShow>();
    show->view = self;
    if (CardPrefabStep)
        show->frame = NGUITools::AddChild(CardSpawnRoot.Get(), CardPrefabStep.Get());
    if (show->frame)
        show->card = show->frame->GetComponentInChildren<SC::StepCardView>();
    SC::StepCardView* card = show->card.Get();
    if (!card) {
        // Nothing to show the outcome on: the show ends at once, so the screen stays usable
        // and the view model still hears the end of its cards.
        OndraEngine::Debug::LogWarning(
            ferrox::NewString("The mission screen has no step card to show the outcome on").Get());
        // Raised first so that CardsAnimationEnded lowers it just as after a full show, and
        // observers of the flag see a start and an end.
        vm->cardsAnimationRunning()->set_value(true);
        CardsAnimationEnded(show->frame);
        return;
    }
    card->Setup(_textureBindingFactory);
    card->set_viewModel(vm->stepCardViewModel()->get_value());
    if (auto button = show->frame->GetComponentInChildren<UIButton>()) {
        _cardButton = button;
        auto click = EventDelegate::New(
            System::Action<>::Create<&PveView::CardButtonClick>(ferrox::Ref<PveView>(this)));
        _cardButtonClick = click;
        EventDelegate::Add(button->OnClickList().Get(), click);
    }
    // Stays inactive until ShowStepCard, which runs after Begin has blocked the input.
    card->get_gameObject()->SetActive(false);
    const auto outcome = vm->stepOutcome()->get_value();
    // True on the last step of a mission that is not special. It moves the bottom bar away during
    // the intro and back in the outro, and it also decides whether the mission complete and choice
    // cards are built.
    const bool hideBar = outcome && outcome->lastStep && !vm->isSpecialMission()->get_value();
    // Collects the sequences that go into CompletableActions. The reward fade, the choice and the
    // region cards are left out.
    std::vector<ActionRef> completable;

    // The step card arrives and its rewards count in.
    auto shade = Pvp::StepCards::ActionCardShadeFactor::New(
        self, Pvp::StepCards::SetShadeFactor::Create<&SC::StepCardView::SetShadeFactor>(show->card),
        0.2f, 1.0f, 0.25f);
    // After the pause the rewards start 0.15 s apart: money at 0, XP at 0.15 and energy at 0.3 s.
    // Their curves are marked completable, while the card's own arrival is not.
    auto mainCard = b.Sequence(
        {b.Call(show, ShowStep::ShowStepCard),
         b.Group({b.Curves(card->CurvesPositionIn, 1), b.Curves(CurvesBackgroundIn, 1)}),
         b.Delay(MainCardBeforeRewardDelay), b.Call(show, ShowStep::ShowRewards),
         b.Group(
             {shade, b.Curves(card->CurvesMoneyColor, 1, true),
              b.Curves(card->CurvesMoneyPosition, 1, true),
              b.Sequence({b.Delay(0.15f), b.Group({b.Curves(card->CurvesXPColor, 1, true),
                                                   b.Curves(card->CurvesXPPosition, 1, true)})}),
              b.Sequence(
                  {b.Delay(0.3f), b.Group({b.Curves(card->CurvesEnergyColor, 1, true),
                                           b.Curves(card->CurvesEnergyPosition, 1, true)})})})});
    completable.push_back(mainCard);
    // Plays the colour curves backwards in the same order, but 0.1 s apart: money at 0, XP at 0.1,
    // energy at 0.2 s. It opens the cards sequence, so it also runs when no follow-up card comes
    // after it.
    auto rewardFade =
        b.Sequence({b.Delay(MainCardRewardDelay),
                    b.Group({b.Curves(card->CurvesMoneyColor, -1),
                             b.Sequence({b.Delay(0.1f), b.Curves(card->CurvesXPColor, -1)}),
                             b.Sequence({b.Delay(0.2f), b.Curves(card->CurvesEnergyColor, -1)})})});

    ferrox::Ref<GA::ActionSequence> cards = GA::ActionSequence::New();
    // Stored before anything can start, because StartCards finds the sequence through the show.
    show->cards = cards;
    // Makes a new check on each use, since an action can sit at only one place in the sequence.
    // With a check after the fade and after a card, a stop request takes effect between cards and
    // does not break off a flip.
    auto check = [&] { return ActionCheckTerminate::New(vm->terminateCardsAnimation(), cards); };
    cards->Add(rewardFade);
    cards->Add(check());

    // A follow-up card's sequence: flip out, its effect, shown on the first, its data, flip in,
    // the pause.
    auto followUp = [&](const ObjectRef& cardView, const GORef& cardObject, const GORef& effectRoot,
                        const GORef& effectPrefab, bool first, const CardData& data) {
        // For two items on one card view this gives: flip out, effect, show card, data 1, flip in,
        // pause; then flip out, effect, data 2, flip in, pause. The second round keeps the card
        // and changes only its data, which is why the data call sits between the flips.
        auto sequence = b.Sequence({b.FlipOut(*card)});
        if (effectRoot && effectPrefab)
            Builder::Append(*sequence,
                            {b.Call(show, ShowStep::SpawnEffect, effectRoot, effectPrefab)});
        if (first)
            Builder::Append(*sequence, {b.Call(show, ShowStep::ShowCard, cardObject)});
        if (data.data)
            Builder::Append(*sequence,
                            {GA::ActionCallObject<ObjectRef>::New(
                                data.subject,
                                System::Action<ObjectRef>::Create<&PveCardData::Run>(data.data))});
        Builder::Append(*sequence, {b.FlipIn(*card), b.Delay(OtherCardsDelay)});
        (void)cardView;
        return sequence;
    };
    auto dataOf = [](ObjectRef viewModel, ObjectRef subject, std::int32_t passport) {
        CardData data{ferrox::New<PveCardData>(), std::move(subject)};
        data.data->viewModel = std::move(viewModel);
        data.data->passport = passport;
        return data;
    };

    // The wounded agent.
    if (auto stepModel = vm->stepCardViewModel()->get_value();
        stepModel && stepModel->IsAgentIncapacitated()) {
        // Built by hand instead of through followUp because this card has neither an effect nor
        // per-subject data; its view model is complete from the start.
        if (auto wounded =
                CreateCard<SC::AgentWoundedCardView>(*card, AgentWoundedCardViewPrefab)) {
            wounded->Setup(_iconBindingFactory, _backBindingFactory);
            wounded->set_viewModel(vm->agentWoundedCardViewModel()->get_value());
            auto sequence = b.Sequence({b.FlipOut(*card),
                                        b.Call(show, ShowStep::ShowCard, wounded->get_gameObject()),
                                        b.FlipIn(*card), b.Delay(OtherCardsDelay)});
            completable.push_back(sequence);
            cards->Add(sequence);
            cards->Add(check());
        }
    }

    // The special prizes: items first, then agents, each in the array's order.
    const auto prizes = vm->specialRewards()->get_value();
    // Needs a special mission, whereas the mission complete block needs one that is not special,
    // so a show has one or the other.
    if (vm->isSpecialMission()->get_value() && outcome && outcome->specialReward && prizes &&
        prizes.Length() > 0) {
        std::vector<ObjectRef> items, agents;
        for (std::int32_t i = 0; i < prizes.Length(); ++i) {
            // A null prize, or one that is neither gear, a recombinator nor an agent, fails all
            // the casts and gets no card. For example, agent A, gear G, null, recombinator R plays
            // as G, R, A.
            ObjectRef item = prizes[i] ? ObjectRef(prizes[i]->item) : ObjectRef();
            if (dynamic_cast<Refs::Gear::GearRef*>(item.Get()) ||
                dynamic_cast<Refs::Items::RecombinatorRef*>(item.Get()))
                items.push_back(item);
            else if (dynamic_cast<Refs::Agents::AgentRef*>(item.Get()))
                agents.push_back(item);
        }
        // Each card is made once the prizes are shown, whether or not a prize of its kind came.
        if (auto view = CreateCard<SC::ItemGainedCardView>(*card, ItemGainedCardViewPrefab)) {
            view->Setup(_textureBindingFactory);
            view->set_viewModel(vm->itemGainedCardViewModel()->get_value());
            for (std::size_t i = 0; i < items.size(); ++i) {
                auto sequence =
                    followUp(view, view->get_gameObject(), view->EffectRoot, view->EffectPrefab,
                             i == 0, dataOf(ObjectRef(view->get_viewModel()), items[i], 0));
                completable.push_back(sequence);
                cards->Add(sequence);
                cards->Add(check());
            }
        }
        if (auto view = CreateCard<SC::AgentGainedCardView>(*card, AgentGainedCardViewPrefab)) {
            view->Setup(_iconBindingFactory, _backBindingFactory);
            view->set_viewModel(vm->agentGainedCardViewModel()->get_value());
            for (std::size_t i = 0; i < agents.size(); ++i) {
                auto sequence =
                    followUp(view, view->get_gameObject(), view->EffectRoot, view->EffectPrefab,
                             i == 0, dataOf(ObjectRef(view->get_viewModel()), agents[i], 0));
                completable.push_back(sequence);
                cards->Add(sequence);
                cards->Add(check());
            }
        }
    }

    // The mission's end: the complete card, then the loyalty choice when one is due.
    if (hideBar) {
        ferrox::Ref<SC::MissionCompleteCardView> mission;
        if (auto* factory = dynamic_cast<SC::MissionCompleteCardViewFactory*>(
                _missionCompleteCardViewFactory.Get());
            factory && MissionCompleteCardViewPrefab)
            mission = factory->Invoke(MissionCompleteCardViewPrefab);
        if (mission) {
            mission->set_viewModel(vm->missionCompleteCardViewModel()->get_value());
            GORef go = mission->get_gameObject();
            go->SetActive(false);
            GORef parent = card->SpawnOtherRoot ? card->SpawnOtherRoot : card->get_gameObject();
            go->get_transform()->SetParent(parent->get_transform().Get(), false);
            go->get_transform()->set_localPosition({0.0f, 0.0f, 0.0f});
            go->get_transform()->set_localRotation(OndraEngine::Quaternion::identity());
            go->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
            NGUITools::SetLayer(go.Get(), parent->get_layer());
            const CurvesRef* six[] = {
                &mission->SorvaneLogoAlphaCurve, &mission->SorvaneLogoScaleCurve,
                &mission->RibbonWhiteCurve,      &mission->RibbonScaleCurve,
                &mission->RibbonLabelAlphaCurve, &mission->RibbonLabelScaleCurve};
            // Two groups over the same six curves, one per direction. Only the forward one is
            // completable.
            auto forward = b.Group({});
            auto backward = b.Group({});
            for (const CurvesRef* c : six) {
                if (ActionRef a = b.Curves(*c, 1, true))
                    forward->Add(a);
                if (ActionRef a = b.Curves(*c, -1))
                    backward->Add(a);
            }
            auto sequence =
                b.Sequence({b.FlipOut(*card), b.Call(show, ShowStep::ShowMissionComplete, mission),
                            b.FlipIn(*card)});
            // Here the effect comes after the flip-in, unlike in followUp, so it starts with the
            // card already facing the player.
            if (mission->EffectRoot && mission->EffectPrefab)
                Builder::Append(*sequence, {b.Call(show, ShowStep::SpawnEffect, mission->EffectRoot,
                                                   mission->EffectPrefab)});
            Builder::Append(
                *sequence,
                {forward, b.Delay(OtherCardsDelay),
                 GA::ActionCall::New(GA::ActionCallback::Create<&PveOutcomeCall::Run>([&] {
                     ferrox::Ref<PveOutcomeCall> call = ferrox::New<PveOutcomeCall>();
                     call->show = show;
                     call->step = static_cast<std::int32_t>(ShowStep::MissionCompleteLeave);
                     call->target = mission;
                     return call;
                 }())),
                 backward});
            completable.push_back(sequence);
            // No check follows this sequence, so a choice that is due comes next without the flag
            // being read in between.
            cards->Add(sequence);
        }
        if (vm->needToMakeChoice()->get_value() && vm->hasChoices()->get_value())
            if (auto choice = CreateCard<SC::ChoiceCardView>(*card, ChoiceCardViewPrefab)) {
                choice->Setup(_textureBindingFactory);
                ferrox::Ref<SC::ChoiceCardViewModel> model = vm->choiceCardViewModel()->get_value();
                choice->set_viewModel(model);
                if (model)
                    model->SetChoiceText(vm->choiceText()->get_value());
                // Brings the bottom bar back for the choice even though the intro moved it away.
                // The first wait, on buttonsMode, holds the bar; the second, on cardsPaused, holds
                // the splash. The bar is moved away again in between, so the outro finds it where
                // it expects it.
                cards->Add(
                    b.Sequence({b.FlipOut(*card), b.Call(show, ShowStep::ShowChoice, choice),
                                b.FlipIn(*card), b.Call(show, ShowStep::ChoiceBar),
                                b.Group({b.Curves(choice->CurvesSplashAppear, 1, true),
                                         b.Curves(CurveBottomButtons, -1, true)}),
                                GA::ActionWaitForContinue<ButtonsMode>::New(vm->buttonsMode()),
                                b.Curves(CurveBottomButtons, 1),
                                GA::ActionWaitForContinue<bool>::New(vm->cardsPaused()),
                                b.Curves(choice->CurvesSplashAppear, -1)}));
            }
    }

    // Level-ups, unlocked agents, missions and regions, in this order of kinds.
    std::vector<Refs::Pve::PveStatusUpdate*> levelUps, agentsFree, missions, regions;
    if (outcome && outcome->statusUpdates)
        for (std::int32_t i = 0; i < outcome->statusUpdates->get_Count(); ++i) {
            Refs::Pve::PveStatusUpdate* update = outcome->statusUpdates->get_Item(i).Get();
            if (!update)
                continue;
            // Sorting by kind keeps the list's order within a kind. Updates region, level-up A,
            // mission, level-up B play as A, B, mission, region. Other types get no card.
            switch (update->type) {
            case PveStatusUpdateType::AgentLevelup:
                levelUps.push_back(update);
                break;
            case PveStatusUpdateType::AgentAvailable:
                agentsFree.push_back(update);
                break;
            case PveStatusUpdateType::MissionUnlocked:
                missions.push_back(update);
                break;
            case PveStatusUpdateType::LocationUnlocked:
                regions.push_back(update);
                break;
            default:
                break;
            }
        }
    // Adds one follow-up and one check per update, all on a single view. subjectOf and passportOf
    // pick what the card's setter needs from the update: level-ups use the passport with an empty
    // subject, the other kinds a reference with passport 0.
    auto kind = [&](auto* view, const std::vector<Refs::Pve::PveStatusUpdate*>& updates,
                    bool isCompletable, auto subjectOf, auto passportOf) {
        if (!view)
            return;
        for (std::size_t i = 0; i < updates.size(); ++i) {
            auto sequence = followUp(ObjectRef(view), view->get_gameObject(), view->EffectRoot,
                                     view->EffectPrefab, i == 0,
                                     dataOf(ObjectRef(view->get_viewModel()), subjectOf(updates[i]),
                                            passportOf(updates[i])));
            if (isCompletable)
                completable.push_back(sequence);
            cards->Add(sequence);
            cards->Add(check());
        }
    };
    auto none = [](Refs::Pve::PveStatusUpdate*) { return ObjectRef(); };
    auto zero = [](Refs::Pve::PveStatusUpdate*) { return 0; };
    if (!levelUps.empty())
        if (auto view = CreateCard<SC::AgentLevelUpCardView>(*card, AgentLevelUpCardViewPrefab)) {
            view->Setup(_iconBindingFactory, _backBindingFactory);
            view->set_viewModel(vm->agentLevelUpCardViewModel()->get_value());
            kind(view.Get(), levelUps, true, none,
                 [](Refs::Pve::PveStatusUpdate* u) { return u->agentPassport; });
        }
    if (!agentsFree.empty())
        if (auto view = CreateCard<SC::AgentUnlockedCardView>(*card, AgentUnlockedCardViewPrefab)) {
            view->Setup(_iconBindingFactory, _backBindingFactory);
            view->set_viewModel(vm->agentUnlockedCardViewModel()->get_value());
            kind(
                view.Get(), agentsFree, true,
                [](Refs::Pve::PveStatusUpdate* u) { return ObjectRef(u->agentRef); }, zero);
        }
    if (!missions.empty())
        if (auto view =
                CreateCard<SC::MissionUnlockedCardView>(*card, MissionUnlockedCardViewPrefab)) {
            view->Setup(_textureBindingFactory);
            view->set_viewModel(vm->missionUnlockedCardViewModel()->get_value());
            kind(
                view.Get(), missions, true,
                [](Refs::Pve::PveStatusUpdate* u) { return ObjectRef(u->pveMissionRef); }, zero);
        }
    if (!regions.empty())
        if (auto view =
                CreateCard<SC::RegionUnlockedCardView>(*card, RegionUnlockedCardViewPrefab)) {
            view->Setup(_textureBindingFactory);
            view->set_viewModel(vm->regionUnlockedCardViewModel()->get_value());
            // A region's card is never shortened by a tap.
            kind(
                view.Get(), regions, false,
                [](Refs::Pve::PveStatusUpdate* u) { return ObjectRef(u->locationRef); }, zero);
        }

    // The whole show, the cards after it and the outro after them.
    auto whole =
        b.Sequence({b.Call(show, ShowStep::Begin),
                    b.Group({mainCard, hideBar ? b.Curves(CurveBottomButtons, 1) : ActionRef()})});
    // The End call sits after the reverse curves because it destroys the card they move. The bar's
    // return can follow it, since that curve belongs to the view and not to the frame.
    show->outro = b.Sequence(
        {b.Group({b.Curves(card->CurvesPositionIn, -1), b.Curves(CurvesBackgroundIn, -1)}),
         GA::ActionCall::New(GA::ActionCallback::Create<&PveOutcomeCall::Run>([&] {
             ferrox::Ref<PveOutcomeCall> call = ferrox::New<PveOutcomeCall>();
             call->show = show;
             call->step = static_cast<std::int32_t>(ShowStep::End);
             return call;
         }())),
         hideBar ? b.Curves(CurveBottomButtons, -1) : ActionRef()});
    // Cleared first, so that no sequence of an earlier outcome is left in the list.
    CompletableActions().Clear();
    for (const ActionRef& a : completable)
        CompletableActions().Add(a);
    // The handlers are attached and the running flag raised before Start. Should the intro finish
    // within Start, the cards would still follow, and the flag would not be raised again after the
    // end had lowered it.
    whole->add_OnFinish(GA::GameActionHandler::Create<&PveOutcomeShow::StartCards>(show));
    cards->add_OnFinish(GA::GameActionHandler::Create<&PveOutcomeShow::StartOutro>(show));
    cards->add_OnTerminate(GA::GameActionHandler::Create<&PveOutcomeShow::StartOutro>(show));
    vm->cardsAnimationRunning()->set_value(true);
    whole->Start();
    // Played once, right after the intro is started. A missing or zero-length name, or an audio
    // manager of another type, means no sound, and the show goes on regardless.
    const ferrox::StringRef sound = vm->actionSound()->get_value();
    if (sound && sound->GetLength() > 0)
        if (auto* audio = dynamic_cast<Audio::IAudioManager*>(_audioManager.Get()))
            audio->PlaySound(sound);
}

// Lists the classes described above, which are created through ferrox::New. A further class of
// this kind has to be registered here as well.
void RegisterPveOutcomeClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ActionCheckTerminate>(image, kPveNamespace);
    ferrox::RegisterClass<PveOutcomeShow>(image, kPveNamespace);
    ferrox::RegisterClass<PveOutcomeCall>(image, kPveNamespace);
    ferrox::RegisterClass<PveCardData>(image, kPveNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
