/*
 * Draws the agent's dossier with its gear items and registers the states, factories and actions
 * that open and run it. The dialog state makes the view model from the opening event and gives the
 * view its factories through Setup; Wire then binds values to widgets and buttons to commands, so
 * Setup has to come first. Taps go through the view model to small holder objects, which run a
 * navigation command, write the list mode or dispatch an event. A state machine beside the dialog
 * answers the gear event by showing the details. Widgets tested for null may be left unset.
 */
#include "UI/Screens/Agents/Dialogs/AgentsDossierView.h"

#include "ClientKit/Timer/ITimer.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Agents/AgentScreenEvents.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "UI/Screens/Agents/AgentViewHelpers.h"
#include "UI/Screens/Agents/GearEffectDetails/GearEffectDetails.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = Common::RegistrationTools;
namespace Fsm = UIIoC::Common::Fsm;
namespace H = ViewHelpers;
namespace Details = GearEffectDetails;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Rarity = Tarnwick::Game::Model::Enums::Rarity;
using DossierViewRef = ferrox::Ref<AgentsDossierView>;
using GearViewRef = ferrox::Ref<GearView>;

// Builds NGUI markup: level 7 of 10 becomes 7[f9d130][sub]/10[/sub][-], with the maximum coloured
// and set as a subscript. The tags nest, so [/sub] has to come before the [-] that ends the
// colour.
ferrox::StringRef DossierLevelText(std::int32_t level, std::int32_t levelMax) {
    return ferrox::NewString(
        (std::to_string(level) + "[f9d130][sub]/" + std::to_string(levelMax) + "[/sub][-]")
            .c_str());
}

// Same pattern as the level but without the subscript: 40 of 100 becomes 40[f9d130]/100[-].
ferrox::StringRef DossierXpText(std::int32_t xp, std::int32_t xpMax) {
    return ferrox::NewString(
        (std::to_string(xp) + "[f9d130]/" + std::to_string(xpMax) + "[-]").c_str());
}

namespace {
// The line for the next training level, with name and value in colours of their own. A text
// "Speed" and the value 12 give [00FFFF]Speed[-] [00f990]12[-]. A null text leaves the name empty
// and still shows the value.
ferrox::StringRef NextStatLine(const char* key, std::int32_t value) {
    const ferrox::StringRef name = Localization::Strings::GetString(key);
    return ferrox::NewString(("[00FFFF]" + (name ? name->ToUtf8() : std::string()) +
                              "[-] [00f990]" + std::to_string(value) + "[-]")
                                 .c_str());
}
} // namespace

// ---- one gear item

void GearView::Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory,
                     ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
    // Has to run before Wire, which passes the texture factory on while it runs. The colour mapper
    // is read later, inside the rarity callback. The registration fetches both with TryResolve, so
    // either may be null.
    _textureBindingFactory = std::move(textureBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

void GearView::Wire() {
    using V = GearView;
    const ferrox::Ref<IGearViewModel> vm = get_viewModel();
    H::BindPicture(*this, _textureBindingFactory, vm->icon().Object(), Icon, "Gear/");
    // The plus turns the lambda into a plain function pointer, so it cannot capture anything and
    // gets the view as v. The mapper and the frame are tested inside the callback because either
    // may be absent.
    H::Bind<V, Rarity>(
        *this, vm->rarity(), +[](V* v, Rarity r) {
            if (v->_rarityToColor && v->RarityFrame)
                v->RarityFrame->set_color(v->_rarityToColor->Invoke(r));
        });
    // The action is bound to the interface's virtual Open, so the implementation made by the
    // factory is the one that runs. An item without a button is display only.
    if (OpenButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            OpenButton, System::Action<>::Create<&IGearViewModel::Open>(vm)));
}

// ---- the dossier view

AgentsDossierView::AgentsDossierView()
    : NormalPhotoColor(1.0f, 1.0f, 1.0f, 1.0f), InjuredPhotoColor(0.5f, 0.5f, 0.5f, 1.0f) {}

// Must come before Wire: that is where _gearFactory is tested, once, to decide whether the gear is
// bound at all. A factory set afterwards would leave the grid empty.
void AgentsDossierView::Setup(
    ferrox::Ref<Common::Asset::CharactersIconBindingWithShiftingFactory> icons,
    ferrox::Ref<Common::Asset::AgentBackgroundBindingFactory> backgrounds,
    ferrox::Ref<DossierGearViewFactory> gearFactory,
    ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
    _iconBindingFactory = std::move(icons);
    _agentBackgroundBindingFactory = std::move(backgrounds);
    _gearFactory = std::move(gearFactory);
    _rarityToColor = std::move(rarityToColor);
}

// Runs at each enabling, so a dossier shown again starts from the scroll view's initial position
// too. The reset is scheduled and not done here; code must not count on it when this method
// returns.
void AgentsDossierView::OnEnable() {
    Schedule(1,
             System::Action<>::Create<&AgentsDossierView::ResetScrollView>(DossierViewRef(this)));
}

void AgentsDossierView::ResetScrollView() {
    if (ScrollView)
        ScrollView->ResetPosition();
}

// Makes one item of the grid: spawns the view, puts it under the grid and only then gives it its
// model. The gear binding calls it through the factory delegate made in Wire.
GearViewRef AgentsDossierView::CreateGear(ferrox::Ref<IGearViewModel> item) {
    // Wire binds the collection only if both are set, so this stops a call that comes by another
    // path before it does half the work.
    if (!_gearFactory || !GearGrid)
        ferrox::RaiseNullReference();
    GearViewRef view = _gearFactory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    // Cameras draw by layer, so the spawned object takes the grid's layer to be drawn along with
    // the grid.
    go->set_layer(GearGrid->get_gameObject()->get_layer());
    ferrox::Ref<OndraEngine::Transform> t = go->get_transform();
    // With false the object keeps its local values instead of its place in the world. The next
    // lines then overwrite position, rotation and scale, so nothing the spawned object brought
    // along can shift or stretch it in the grid.
    t->SetParent(GearGrid->get_transform().Get(), false);
    t->set_localPosition({0.0f, 0.0f, 0.0f});
    t->set_localRotation(OndraEngine::Quaternion::identity());
    t->set_localScale({1.0f, 1.0f, 1.0f});
    // Comes last because Wire reads the model from the view: bindings can start only from here on,
    // and by then the item already sits in the grid.
    view->set_viewModel(std::move(item));
    return view;
}

// The layout step of the gear binding. Items are created at position zero, so without it they
// would lie on top of one another.
void AgentsDossierView::RepositionGear() {
    if (GearGrid)
        GearGrid->Reposition();
}

// The colour is looked up once and given to all widgets in the array, skipping empty entries. With
// no mapper or no array the widgets keep the colour they have.
void AgentsDossierView::ShowRarity(Rarity rarity) {
    if (!_rarityToColor || !RarityWidgets)
        return;
    const OndraEngine::Color colour = _rarityToColor->Invoke(rarity);
    for (std::int32_t i = 0; i < RarityWidgets.Length(); ++i)
        if (RarityWidgets[i])
            RarityWidgets[i]->set_color(colour);
}

// Injury shows in both modes, as the extra group and a tinted photo; the constructor's default
// halves the red, green and blue. Healing is offered only in Buy: an injured agent in Overview
// gets the group and the dark photo but no button.
void AgentsDossierView::ShowInjured(bool injured, DossierMode mode) {
    if (InjuredGroup)
        for (std::int32_t i = 0; i < InjuredGroup.Length(); ++i)
            H::SetActive(InjuredGroup[i], injured);
    if (Photo)
        Photo->set_color(injured ? InjuredPhotoColor : NormalPhotoColor);
    H::SetShown(HealButton, mode == DossierMode::Buy && injured);
}

void AgentsDossierView::Wire() {
    using V = AgentsDossierView;
    using Mode = DossierMode;
    using I = std::int32_t;
    using Str = ferrox::StringRef;
    // A counted reference to this view for the delegates of the gear binding, which need an owner
    // to call back on.
    const DossierViewRef self(this);
    const ferrox::Ref<IAgentsDossierViewModel> vm = get_viewModel();
    // Binds two values to one callback because the button depends on both: Buy with canAssign
    // false hides it, and so does canAssign true in Overview.
    H::Bind<V, Mode, bool>(
        *this, vm->mode(), vm->canAssign(),
        +[](V* v, Mode m, bool can) { H::SetShown(v->AssignButton, m == Mode::Buy && can); });
    H::Bind<V, Str>(
        *this, vm->factionIcon(), +[](V* v, Str s) {
            // A null icon becomes an empty sprite name, so the sprite is not left showing an
            // earlier agent's faction.
            if (v->FactionSprite)
                v->FactionSprite->set_spriteName(s ? s : ferrox::NewString(""));
        });
    H::Bind<V, Str>(
        *this, vm->name(), +[](V* v, Str s) { H::SetText(v->NameLabel, H::Upper(s)); });
    H::Bind<V, I, I>(
        *this, vm->level(), vm->levelMax(),
        +[](V* v, I level, I max) { H::SetText(v->LevelLabel, DossierLevelText(level, max)); });
    H::Bind<V, I, I>(
        *this, vm->xp(), vm->xpMax(),
        +[](V* v, I xp, I max) { H::SetText(v->XpLabel, DossierXpText(xp, max)); });
    // The casts come before the division on purpose: 30 of 120 gives 0.25, where dividing the
    // integers would give 0.
    H::Bind<V, I, I>(
        *this, vm->xp(), vm->xpMax(), +[](V* v, I xp, I max) {
            // An agent with nothing more to earn shows a full bar rather than a division by 0.
            if (v->XpBar)
                v->XpBar->set_value(max != 0 ? static_cast<float>(xp) / static_cast<float>(max)
                                             : 1.0f);
        });
    // Value and text go by different names: offense is shown under IDS_SPEED and defense under
    // IDS_STEALTH. The lines for the next level use the same pairs, so a change here has to be
    // made there too.
    H::Bind<V, I>(
        *this, vm->offenseCur(),
        +[](V* v, I n) { H::SetText(v->CurrentOffenseLabel, H::StatLine("IDS_SPEED", n)); });
    H::Bind<V, I>(
        *this, vm->defenseCur(),
        +[](V* v, I n) { H::SetText(v->CurrentDefenseLabel, H::StatLine("IDS_STEALTH", n)); });
    H::Bind<V, I>(
        *this, vm->offenseNext(),
        +[](V* v, I n) { H::SetText(v->NextOffenseLabel, NextStatLine("IDS_SPEED", n)); });
    H::Bind<V, I>(
        *this, vm->defenseNext(),
        +[](V* v, I n) { H::SetText(v->NextDefenseLabel, NextStatLine("IDS_STEALTH", n)); });
    // At the maximum there is no next level to compare with, so the arrow and the next level's
    // group go off and the caption changes its text. Two bindings further down switch the same
    // groups.
    H::Bind<V, bool>(
        *this, vm->isAtMaxTrainingLevel(), +[](V* v, bool atMax) {
            H::SetActive(v->ArrowGroup, !atMax);
            H::SetActive(v->NextTrainingLevelGroup, !atMax);
            H::SetText(v->CurrentTrainingLevelCaptionLabel,
                       Localization::Strings::GetString(atMax ? "IDS_REACHED_MAX_TRAINING_LEVEL"
                                                              : "IDS_CURRENT_TRAINING_LEVEL"));
        });
    // One value feeds two labels, so the number at the top and the one in the comparison cannot
    // drift apart.
    H::Bind<V, I>(
        *this, vm->trainingLevel(), +[](V* v, I n) {
            H::SetNumber(v->TrainingLevelLabel, n);
            H::SetNumber(v->CurrentTrainingLevelLabel, n);
        });
    H::Bind<V, I>(
        *this, vm->nextTrainingLevel(),
        +[](V* v, I n) { H::SetNumber(v->NextTrainingLevelLabel, n); });
    H::Bind<V, Str>(
        *this, vm->biography(), +[](V* v, Str s) { H::SetText(v->BiographyLabel, s); });
    H::BindPicture(*this, _iconBindingFactory, vm->photo().Object(), Photo, "dossier");
    H::BindPicture(*this, _agentBackgroundBindingFactory, vm->background().Object(),
                   PhotoBackground, "dossier");
    H::Bind<V, Rarity>(
        *this, vm->rarity(), +[](V* v, Rarity r) { v->ShowRarity(r); });
    // A locked agent shows the lock in modes other than Overview, where it stays hidden. The
    // reason's text is set regardless, by the next binding.
    H::Bind<V, bool, Mode>(
        *this, vm->isLocked(), vm->mode(), +[](V* v, bool locked, Mode m) {
            H::SetActive(v->LockGroup, locked && m != Mode::Overview);
        });
    H::Bind<V, Str>(
        *this, vm->lockReason(), +[](V* v, Str s) { H::SetText(v->LockReasonLabel, H::Upper(s)); });
    H::Bind<V, bool>(
        *this, vm->canBeBought(), +[](V* v, bool can) { H::SetShown(v->BuyButton, can); });
    H::Bind<V, Mode>(
        *this, vm->mode(), +[](V* v, Mode m) { H::SetShown(v->OkButton, m == Mode::Overview); });
    H::Bind<V, I>(
        *this, vm->price(), +[](V* v, I n) { H::SetNumber(v->PriceLabel, n); });
    H::Bind<V, Str>(
        *this, vm->talentsCur(), +[](V* v, Str s) { H::SetText(v->TalentEffectLabel, s); });
    H::Bind<V, Str>(
        *this, vm->talentsNext(), +[](V* v, Str s) { H::SetText(v->TalentEffectNextLabel, s); });
    // Injury takes precedence over leadership: an injured leader shows no leader mark, and it
    // returns once isIncapacitated turns false, provided the mode is Buy.
    H::Bind<V, bool, bool, Mode>(
        *this, vm->isLeader(), vm->isIncapacitated(), vm->mode(),
        +[](V* v, bool leader, bool injured, Mode m) {
            H::SetActive(v->LeaderIndicator, leader && !injured && m == Mode::Buy);
        });
    H::Bind<V, bool, Mode>(
        *this, vm->isIncapacitated(), vm->mode(),
        +[](V* v, bool injured, Mode m) { v->ShowInjured(injured, m); });
    H::Bind<V, System::TimeSpan>(
        *this, vm->incapacitationRemainingTime(),
        +[](V* v, System::TimeSpan t) { H::SetText(v->RemainingSecLabel, CountdownText(t)); });
    H::Bind<V, I>(
        *this, vm->healingPrice(), +[](V* v, I n) { H::SetNumber(v->HealingPriceLabel, n); });
    H::Bind<V, bool>(
        *this, vm->isCurrentTrainingLevelVisible(),
        +[](V* v, bool shown) { H::SetActive(v->CurrentTrainingLevelGroup, shown); });
    // Acts on the group that the isAtMaxTrainingLevel binding also switches, as the arrow's
    // binding below does. The values have to be opposites of that one; otherwise the later change
    // wins.
    H::Bind<V, bool>(
        *this, vm->isNextTrainingLevelVisible(),
        +[](V* v, bool shown) { H::SetActive(v->NextTrainingLevelGroup, shown); });
    H::Bind<V, bool>(
        *this, vm->isTrainingLevelTransitionVisible(),
        +[](V* v, bool shown) { H::SetActive(v->ArrowGroup, shown); });
    // Without a grid or a view factory the gear is left out and the rest of the dossier still
    // works. This test also keeps CreateGear from raising its null reference.
    if (GearGrid && _gearFactory) {
        using Binding =
            Bindings::ObservableCollectionBinding<ferrox::Ref<IGearViewModel>, GearViewRef>;
        AddBinding(
            Binding::Create(vm->gear(), Binding::Factory::Create<&V::CreateGear>(self),
                            Binding::Placer::Static([](GearViewRef view, std::int32_t i) {
                                // Names the object by its index with at least two digits: 3 gives
                                // 03, 12 stays 12. Sorted as text, the names then follow the index
                                // up to 99, whereas plain numbers would put 10 before 2.
                                std::string name = std::to_string(i);
                                // The test is needed because size is unsigned: for index 100, 2 -
                                // 3 would wrap round to a huge count instead of going negative.
                                if (name.size() < 2)
                                    name.insert(0, 2 - name.size(), '0');
                                view->get_gameObject()->set_name(ferrox::NewString(name).Get());
                            }),
                            Binding::Remover::Static([](GearViewRef view, std::int32_t) {
                                // Taken before the view is destroyed, because the object is still
                                // needed afterwards to be destroyed itself.
                                ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
                                // Destroying an engine object can take effect later than the call.
                                // Switching it off and taking it out of the grid first means it is
                                // neither drawn nor counted when the grid is laid out again.
                                go->SetActive(false);
                                go->get_transform()->SetParent(nullptr);
                                view->Destroy();
                                OndraEngine::Object::Destroy(go.Get());
                            }),
                            System::Action<>::Create<&V::RepositionGear>(self)));
    }
    // Adds a binding only for a button that is set, so a layout may leave buttons out. It captures
    // by reference and is used only within Wire, while those locals exist.
    const auto button = [&](const ferrox::Ref<UIButton>& b, ferrox::Ref<System::Action<>> run) {
        if (b)
            AddBinding(Bindings::UIButtonBinding::Create(b, std::move(run)));
    };
    // Exit and OK run the same command. OK is shown only in Overview, while the exit button's
    // visibility is not touched here.
    button(ExitButton, System::Action<>::Create<&IAgentsDossierViewModel::Close>(vm));
    button(OkButton, System::Action<>::Create<&IAgentsDossierViewModel::Close>(vm));
    button(AssignButton, System::Action<>::Create<&IAgentsDossierViewModel::Assign>(vm));
    button(BuyButton, System::Action<>::Create<&IAgentsDossierViewModel::Buy>(vm));
    button(HealButton, System::Action<>::Create<&IAgentsDossierViewModel::Heal>(vm));
    button(HelpButton, System::Action<>::Create<&IAgentsDossierViewModel::ShowHelp>(vm));
}

// ---- the registration

// A gear item's tap: the details of its gear and bonus over the dossier.
#define VORN_GEARDETAILSOPEN_FIELDS(F)                                                             \
    F(ferrox::Ref<DI::Container>, container, ferrox::kFieldPublic)                                 \
    F(::Vorn::Tarnwick::UIIoC::Game::Agents::DossierGearRef, gear, ferrox::kFieldPublic)           \
    F(::Vorn::Tarnwick::UIIoC::Game::Agents::GearBonusRef, bonus, ferrox::kFieldPublic)
// Holds what one tap needs, since the action given to the gear's view model takes no arguments.
// There is one such object per gear item, so the taps of different items do not mix.
class GearDetailsOpen final : public System::Object {
    FERROX_CLASS(GearDetailsOpen, System::Object)
public:
    // The same field list is expanded again in the class description near the end of the file. A
    // field has to be added to the list and not beside it, or it would be declared without being
    // recorded.
    VORN_GEARDETAILSOPEN_FIELDS(FERROX_DECLARE_FIELD)
    GearDetailsOpen() = default;
    void Run() {
        ferrox::Ref<Details::EvtShowGearEffectDetails> evt =
            ferrox::New<Details::EvtShowGearEffectDetails>();
        // The bonus travels in the event field called effect. The event goes to the state machine
        // built in BuildDossierState, which opens the details when it is idle.
        evt->gear = gear;
        evt->effect = bonus;
        Common::Dispatch(container, evt);
    }
};

// The dossier's actions for the agent and the opener's list mode.
#define VORN_DOSSIERTAPS_FIELDS(F)                                                                 \
    F(ferrox::Ref<DI::Container>, container, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, agent,              \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<System::Object>, listMode, ferrox::kFieldPublic)
// One object per opened dossier, shared by its four actions. It keeps the container, the agent and
// the list mode at hand for as long as an action may still run.
class DossierTaps final : public System::Object {
    FERROX_CLASS(DossierTaps, System::Object)
public:
    VORN_DOSSIERTAPS_FIELDS(FERROX_DECLARE_FIELD)
    DossierTaps() = default;
    // The command is resolved at the tap and not when the dossier opens, so an absent registration
    // shows up only then. Healing and help work the same way.
    void Close() { container->Resolve<ExitFromShowAgentsDossier>()->Invoke(); }
    // Tells the opener through the shared list mode which agent is to get a slot. No navigation
    // command is run here.
    void Assign() { WriteAgentMode(listMode.Get(), AssignSlotMode::New(agent)); }
    // The dossier is about an agent and not a place in a team, so the slot is passed as Undefined.
    // The list mode goes along to the healing dialog.
    void Heal() {
        container->Resolve<ShowHealAgent>()->Invoke(
            agent, -1, Tarnwick::Game::Model::Enums::TeamSlot::Undefined, listMode);
    }
    void Help() {
        container->Resolve<Common::ShowHelp>()->Invoke(
            ferrox::Box(Tarnwick::Game::Model::Enums::HelpTextLink::AgentTalents));
    }
};

namespace {

// Hands an event on to the state just entered, since the transition alone does not give it the
// gear and bonus. The cast is to a reference, so a target that is not an IState throws
// std::bad_cast instead of being skipped.
template <class E> void Forward(System::Object* target, ferrox::Ref<E> e) {
    dynamic_cast<Fsm::IState&>(*target).Dispatch<E>(e);
}

ferrox::Ref<IAgentsDossierViewModel> MakeDossier(DI::Container* c,
                                                 ferrox::Ref<EvtShowAgentsDossier> e) {
    // Checked first because the agent and the list mode are read from the event straight away.
    if (!e)
        ferrox::corlib::ThrowArgumentNull("e");
    ferrox::Ref<DossierTaps> taps = ferrox::New<DossierTaps>();
    taps->container = CRef(c);
    taps->agent = e->agentRef;
    taps->listMode = e->listMode;
    DossierActions actions;
    actions.close = System::Action<>::Create<&DossierTaps::Close>(taps);
    actions.assign = System::Action<>::Create<&DossierTaps::Assign>(taps);
    actions.showHealAgent = System::Action<>::Create<&DossierTaps::Heal>(taps);
    actions.showHelp = System::Action<>::Create<&DossierTaps::Help>(taps);
    // The required services come through Resolve. The mode is read from the opener's list mode at
    // this moment, when the dossier opens.
    ferrox::Ref<AgentsDossierViewModel> vm = AgentsDossierViewModel::New(
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
        c->Resolve<Tarnwick::Game::Play::IPlayOrders>(), e->agentRef,
        ReadAgentMode(e->listMode.Get()), actions,
        c->Resolve<UIIoC::Game::Common::NotEnoughMoney::SpendMoneyDialogCommand>(),
        c->Resolve<DossierGearFactory>(), c->Resolve<Services::IPlayerPrefsWrapper>());
    // The timer is fetched with TryResolve, unlike the services above, so the dossier can be built
    // without one being registered.
    vm->Setup(c->TryResolve<ClientKit::Common::ITimer>());
    return vm;
}

// Builds two things that run side by side: the dialog itself and a small machine that goes from
// idle to the gear details and back. Keeping them apart lets the details come and go without
// closing the dossier.
ObjectRef BuildDossierState(DI::Container* c) {
    const CRef container(c);
    const ObjectRef idle = Fsm::DelegateState::New();
    ObjectRef details;
    // The details are optional. Without their factory a warning is logged and the machine gets no
    // transitions, so it stays idle when a gear item is tapped.
    if (auto factory = c->TryResolve<Details::GearEffectDetailsUIStateFactory>())
        // The dialog reports itself by name, as the navigation's screens do.
        details = Common::ScreenReport::Watch(
            ferrox::NewString("GearEffectDetailsUIState"),
            factory->Invoke(System::Action<>::Bind(container, [](DI::Container* c) {
                // Closing the details only dispatches an event; the machine's transition back to
                // idle is what ends their state.
                Common::Dispatch(CRef(c), ferrox::New<Details::EvtExitFromGearEffectDetails>());
            })));
    else
        OndraEngine::Debug::LogWarning(
            ferrox::NewString("Agents: no gear effect details are registered").Get());
    ferrox::Ref<Fsm::Fsm> machine = Fsm::Fsm::New();
    machine->StartsIn(idle);
    if (details) {
        // The reaction sends the opening event on to the details state, which is how it learns
        // which gear and bonus to show. The way back below needs no reaction, as idle has nothing
        // to receive.
        machine->In(idle)->On<Details::EvtShowGearEffectDetails>()->TransitTo(details)->Execute(
            Fsm::Reaction<Details::EvtShowGearEffectDetails>::Bind(
                details, &Forward<Details::EvtShowGearEffectDetails>));
        machine->In(details)->On<Details::EvtExitFromGearEffectDetails>()->TransitTo(idle);
    }
    // Everything here comes through TryResolve and may be null. Wire and ShowRarity test for the
    // gear factory and the colour mapper and leave out what depends on them.
    auto setup = Tools::ViewSetup<AgentsDossierView>::Bind(
        container, [](DI::Container* c, DossierViewRef view) {
            view->Setup(c->TryResolve<Common::Asset::CharactersIconBindingWithShiftingFactory>(),
                        c->TryResolve<Common::Asset::AgentBackgroundBindingFactory>(),
                        c->TryResolve<DossierGearViewFactory>(),
                        c->TryResolve<Common::Mappers::RarityToColor>());
        });
    // EvtShowAgentsDossier starts the dialog and is also the argument given to MakeDossier, so the
    // model is built for the agent of that very opening.
    ObjectRef dialog = Tools::CreateDialogStartableUIState<IAgentsDossierViewModel,
                                                           AgentsDossierView, EvtShowAgentsDossier>(
        container, ferrox::NewString("AgentsDossierView"),
        Tools::StartedFactory<IAgentsDossierViewModel, EvtShowAgentsDossier>::Bind(container,
                                                                                   &MakeDossier),
        setup);
    // The array's length has to match the entries set below; another part needs a larger length as
    // well as its own line.
    auto parts = ferrox::ArrayRef<ObjectRef>::New(2);
    parts[0] = dialog;
    parts[1] = machine;
    return Fsm::MultiState::New(parts);
}

} // namespace

void AgentsDossierRegistration::Register(DI::Container* container) {
    const CRef c(container);
    // Registered as an IState under a name, so a lookup has to use exactly this string. The state
    // is built when the container calls the function, not during registration.
    c->Register<Fsm::IState>(ferrox::NewString("AgentsDossierUIState"),
                             [](CRef c) { return BuildDossierState(c.Get()); });
    c->Register<DossierGearFactory>([](CRef c) {
        return DossierGearFactory::Bind(
            c, [](DI::Container* c, DossierGearRef gear, GearBonusRef bonus) {
                ferrox::Ref<GearDetailsOpen> open = ferrox::New<GearDetailsOpen>();
                open->container = CRef(c);
                // Copied before gear and bonus are moved into the view model below. Moving first
                // would leave the tap with empty references.
                open->gear = gear;
                open->bonus = bonus;
                return ferrox::Ref<IGearViewModel>(GearViewModel::New(
                    c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(), std::move(gear),
                    std::move(bonus), System::Action<>::Create<&GearDetailsOpen::Run>(open)));
            });
    });
    // The view is set up before it is handed out, so CreateGear can assign the model straight away
    // and Wire finds the factories in place.
    c->Register<DossierGearViewFactory>([](CRef c) {
        return DossierGearViewFactory::Bind(c, [](DI::Container* c) {
            GearViewRef view = Tools::Spawn<GearView>(CRef(c), ferrox::NewString("AgentGearView"));
            view->Setup(c->TryResolve<Common::Asset::TextureBindingFactory>(),
                        c->TryResolve<Common::Mappers::RarityToColor>());
            return view;
        });
    });
}

// ---- reflection

VORN_DESCRIBE_SHELL_DELEGATE(DossierGearViewFactory)

FERROX_DESCRIBE(GearView){
    VORN_GEARVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AgentsDossierView) {
    VORN_AGENTSDOSSIERVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnEnable);
}
FERROX_DESCRIBE(GearDetailsOpen){
    VORN_GEARDETAILSOPEN_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(DossierTaps){
    VORN_DOSSIERTAPS_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AgentsDossierRegistration) {
    // The interface and the attribute mark the class as a registrator in its class data, so it can
    // be recognised there without being named in code.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// The registration class goes into a namespace of its own, unlike the others. A new class
// described above needs a line here as well to become part of the image.
void RegisterAgentsDossierViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<GearView>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentsDossierView>(image, kAgentsNamespace);
    ferrox::RegisterClass<DossierGearViewFactory>(image, kAgentsNamespace);
    ferrox::RegisterClass<GearDetailsOpen>(image, kAgentsNamespace);
    ferrox::RegisterClass<DossierTaps>(image, kAgentsNamespace);
    ferrox::RegisterClass<AgentsDossierRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
