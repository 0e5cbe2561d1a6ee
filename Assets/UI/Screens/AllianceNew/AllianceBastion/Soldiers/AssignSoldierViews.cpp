/*
 * Binds the assignment dialog and its candidate rows to their view models, and registers the
 * dialog's state, prefab and factories with the container. The state turns its start event into a
 * view model, then asks the appearance factory for a view. That factory instantiates the prefab,
 * hands over the collaborators with Setup and only then assigns the view model, because Wire reads
 * both. Rows follow the same order: CreateSoldierSlotView runs Setup, and the list binding's
 * binder gives the view model later. A roster synchronisation comes back as an event that restarts
 * the delayed layout calls added in Wire.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierViews.h"

#include "Localization/Strings.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierCommands.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarViewHelpers.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Asset = UIIoC::Game::Common::Asset;
using namespace WarViews;
using Localization::Strings;
using ObjectRef = ferrox::Ref<System::Object>;
using CRef = ferrox::Ref<DI::Container>;
using SoldierRowViewRef = ferrox::Ref<SoldierSlotView>;
using SoldierRowRef = ferrox::Ref<ISoldierSlotViewModel>;
using Tarnwick::Game::Model::Enums::Rarity;

// One string serves as the container key, the name passed to Instantiate and the name in the
// missing-component error, so registration and lookup cannot drift apart.
inline constexpr const char* kAssignSoldierPrefab = "AssignSoldierView";

namespace {

// The factory arrives untyped and is cast to F here. A null factory, one of another type and an
// absent texture all give null, which the caller takes as no binding to add. The value is the
// readable's own object, not a string read once.
template <class F>
ObjectRef AgentPicture(const ObjectRef& factory, const ObjectRef& value,
                       const ferrox::Ref<UITexture>& target) {
    auto* pictures = dynamic_cast<F*>(factory.Get());
    if (!pictures || !target)
        return nullptr;
    return pictures->Invoke(value, target, ferrox::NewString("head"));
}

} // namespace

// ---- a row

FERROX_DESCRIBE(SoldierSlotView) {
    VORN_SOLDIERSLOTVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Has to run before Wire, which uses the two picture factories once to build its bindings; a later
// Setup would not change bindings already made. The colour mapper is looked up anew on each
// ShowRarity.
void SoldierSlotView::Setup(ObjectRef iconBindingFactory, ObjectRef backBindingFactory,
                            ObjectRef rarityToColor) {
    _iconBindingFactory = std::move(iconBindingFactory);
    _backBindingFactory = std::move(backBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

// The two values are read separately in the row model, so assigned can be true while placement is
// null, when the alliance has no valid bastion any more. The format then gets an empty string
// instead of a null dereference.
void SoldierSlotView::ShowPlacement(bool assigned, ferrox::StringRef placement) {
    SetText(placementLabel,
            assigned ? Strings::GetStringFormat(
                           "IDS_IS_IN_X", {placement ? Upper(placement)->ToUtf8() : std::string()})
                     : Strings::GetString("IDS_IS_NOT_ASSIGNED"));
}

void SoldierSlotView::ShowRarity(Rarity rarity) {
    OndraEngine::Color colour(1.0f, 1.0f, 1.0f, 1.0f);
    if (auto* mapper =
            dynamic_cast<UIIoC::Game::Common::Mappers::RarityToColor*>(_rarityToColor.Get()))
        colour = mapper->Invoke(rarity);
    // Name and frame share one colour, and each widget is checked on its own, so a prefab with
    // only one of them still shows the rarity.
    if (playerNameLabel)
        playerNameLabel->set_color(colour);
    if (agentFrame)
        agentFrame->set_color(colour);
}

// Null and empty both hide the icon; the row model sends an empty string for a soldier without a
// class icon. The sprite name is written only when shown, so a hidden icon keeps its former name
// until the next real one replaces it.
void SoldierSlotView::ShowClassIcon(ferrox::StringRef icon) {
    const bool shown = icon && !icon->View().empty();
    if (agentClassIcon) {
        agentClassIcon->get_gameObject()->SetActive(shown);
        if (shown)
            agentClassIcon->set_spriteName(icon);
    }
}

// Zero or less hides the label. The row model gives 0 both for a soldier it has no data on and for
// a stored level of -1, so neither shows a number; level 3 shows "3".
void SoldierSlotView::ShowTraining(std::int32_t level) {
    if (!playerTrainingLevel)
        return;
    playerTrainingLevel->get_gameObject()->SetActive(level > 0);
    SetText(playerTrainingLevel, std::to_string(level));
}

// Connects each readable of the row model to its widget. The lambdas capture nothing and receive
// the view as an argument; the unary plus turns them into plain function pointers, so any state
// they need has to come through that argument.
void SoldierSlotView::Wire() {
    using V = SoldierSlotView;
    const ferrox::Ref<V> self(this);
    const SoldierRowRef vm = get_viewModel();
    // A missing picture factory or texture drops only that picture; the rest of the row is still
    // bound.
    if (ObjectRef icon = AgentPicture<Asset::AgentIconBindingFactory>(
            _iconBindingFactory, vm->playerIcon().Object(), agentIcon))
        AddBinding(std::move(icon));
    if (ObjectRef back = AgentPicture<Asset::AgentBackgroundBindingFactory>(
            _backBindingFactory, vm->playerBackIcon().Object(), agentIconBack))
        AddBinding(std::move(back));
    Bind<V, ferrox::StringRef>(
        *this, vm->playerClassIcon(), +[](V* v, ferrox::StringRef s) { v->ShowClassIcon(s); });
    // The placement text depends on both values, so one binding watches the two together, and a
    // change in either rewrites the whole text.
    AddBinding(Bindings::ReadableBinding<bool, ferrox::StringRef>::New(
        System::Action<bool, ferrox::StringRef>::Create<&V::ShowPlacement>(self),
        vm->isPlayerAssigned(), vm->currentPlacement()));
    Bind<V, Rarity>(
        *this, vm->rarity(), +[](V* v, Rarity r) { v->ShowRarity(r); });
    Bind<V, ferrox::StringRef>(
        *this, vm->playerName(),
        +[](V* v, ferrox::StringRef s) { SetText(v->playerNameLabel, Upper(s)); });
    // For level 12 the text is the localised caption followed by " [F9C505]12[-]": only the number
    // sits inside the colour tags. A missing caption counts as empty text.
    Bind<V, std::int32_t>(
        *this, vm->playerLevel(), +[](V* v, std::int32_t n) {
            const ferrox::StringRef caption = Strings::GetString("IDS_LEVEL");
            SetText(v->playerLevelLabel, (caption ? caption->ToUtf8() : std::string()) +
                                             " [F9C505]" + std::to_string(n) + "[-]");
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->playerBattleRankIcon(),
        +[](V* v, ferrox::StringRef s) { SetSprite(v->playerBattleRankIcon, s); });
    Bind<V, std::int32_t>(
        *this, vm->playerTrainingLevel(), +[](V* v, std::int32_t n) { v->ShowTraining(n); });
    // The click goes straight to the view model held at wiring time. Repeated clicks need no check
    // here, since PlaceHere ignores them while its order is out.
    if (placeButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            placeButton, System::Action<>::Create<&ISoldierSlotViewModel::PlaceHere>(vm)));
}

// ---- the dialog

VORN_DESCRIBE_SHELL_DELEGATE(SoldierSlotViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AssignSoldierAppearanceFactory)

FERROX_DESCRIBE(AssignSoldierView) {
    VORN_ASSIGNSOLDIERVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// The dialog does not use the two picture factories and the colour mapper itself; it keeps them to
// pass on to each row it creates.
void AssignSoldierView::Setup(ferrox::Ref<SoldierSlotViewFactory> itemViewFactory,
                              ObjectRef iconBindingFactory, ObjectRef backBindingFactory,
                              ObjectRef rarityToColor) {
    _itemViewFactory = std::move(itemViewFactory);
    _iconBindingFactory = std::move(iconBindingFactory);
    _backBindingFactory = std::move(backBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

SoldierRowViewRef AssignSoldierView::CreateSoldierSlotView() {
    SoldierRowViewRef row = _itemViewFactory ? _itemViewFactory->Invoke() : SoldierRowViewRef();
    // Covers both an absent row factory and one that returned nothing. The list cannot go on
    // without a row, so this raises instead of returning null.
    if (!row)
        ferrox::RaiseNullReference();
    if (itemsRoot)
        PutUnder(row->get_gameObject().Get(), itemsRoot->get_gameObject().Get());
    // Done here, before BindSoldierRow assigns a view model, because the row's Wire needs the
    // picture factories at that moment.
    row->Setup(_iconBindingFactory, _backBindingFactory, _rarityToColor);
    return row;
}

void AssignSoldierView::Reposition() {
    if (itemsRoot)
        itemsRoot->Reposition();
}

void AssignSoldierView::ResetScroll() {
    if (itemsScroll)
        itemsScroll->ResetPosition();
}

// Only restarts the timer; the work is in the two calls that Wire added to it. Without a delayCall
// in the prefab a synchronisation triggers no layout from here.
void AssignSoldierView::HandleRosterSycned() {
    if (delayCall)
        delayCall->Restart();
}

void AssignSoldierView::PlaceSoldierSlotView(SoldierRowViewRef view, std::int32_t index) {
    NameWarRow(view->get_gameObject().Get(), index);
}
void AssignSoldierView::RemoveSoldierSlotView(SoldierRowViewRef view) {
    DisposeWarRow(view->get_gameObject().Get());
}

namespace {

void BindSoldierRow(SoldierRowViewRef row, SoldierRowRef vm) {
    row->get_gameObject()->SetActive(true);
    row->set_viewModel(std::move(vm));
}
// Takes away the view model but leaves the object alive, so the row can be bound to another
// candidate. Destroying it is the job of RemoveSoldierSlotView.
void UnbindSoldierRow(SoldierRowViewRef row) {
    row->set_viewModel(nullptr);
}

} // namespace

void AssignSoldierView::Wire() {
    using V = AssignSoldierView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IAssignSoldierViewModel> vm = get_viewModel();
    if (closeButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            closeButton, System::Action<>::Create<&IAssignSoldierViewModel::Exit>(vm)));
    Bind<V, bool>(
        *this, vm->isCloseButtonEnabled(), +[](V* v, bool on) {
            if (v->closeButton)
                v->closeButton->set_isEnabled(on);
        });
    // The list binding drives the rows through these callbacks: create, place by index, remove,
    // bind, unbind, and finally a layout of the grid. Without a virtual scroll no candidate is
    // shown at all, though the close button still works.
    if (itemsVirtualScroll)
        AddBinding(Bindings::CreateVirtualCollectionBinding<SoldierRowRef, SoldierRowViewRef>(
            vm->items(), itemsVirtualScroll,
            Bindings::RowFactoryDelegate<SoldierRowViewRef>::Create<&V::CreateSoldierSlotView>(
                self),
            Bindings::ItemPlacementDelegate<SoldierRowViewRef>::Static(&V::PlaceSoldierSlotView),
            Bindings::RowRemoverDelegate<SoldierRowViewRef>::Static(&V::RemoveSoldierSlotView),
            Bindings::ItemBinderDelegate<SoldierRowRef, SoldierRowViewRef>::Static(&BindSoldierRow),
            Bindings::ItemUnbinderDelegate<SoldierRowViewRef>::Static(&UnbindSoldierRow),
            System::Action<>::Create<&V::Reposition>(self)));
    // Kept in a field so that Unwire can hand the same delegate back to the event.
    _rosterSynced = System::Action<>::Create<&V::HandleRosterSycned>(self);
    vm->add_OnRosterSynced(_rosterSynced);
    if (delayCall) {
        // The layout has delay 1 and the scroll reset delay 2, so the reset works on a grid that
        // is already laid out. The Restart gives the freshly opened dialog the same treatment
        // without waiting for a synchronisation.
        delayCall->Add(1, System::Action<>::Create<&V::Reposition>(self));
        delayCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        delayCall->Restart();
    }
}

// Undoes the parts of Wire that were not handed to AddBinding or Bind: the event subscription and
// the delayed calls. Without the Clear, wiring the view again would add both calls a second time,
// and pending ones could still reach a view that has let go of its model.
void AssignSoldierView::Unwire() {
    if (const ferrox::Ref<IAssignSoldierViewModel> vm = get_viewModel())
        if (_rosterSynced)
            vm->remove_OnRosterSynced(_rosterSynced);
    _rosterSynced = nullptr;
    if (delayCall)
        delayCall->Clear();
}

// ---- the state and factories

namespace {

ObjectRef MakeSoldierDialogAppearance(DI::Container* c, ferrox::Ref<IAssignSoldierViewModel> vm) {
    ferrox::Ref<OndraEngine::GameObject> go =
        c->Resolve<OndraEngine::GameObject>(ferrox::NewString(kAssignSoldierPrefab));
    ferrox::Ref<AssignSoldierView> view = go->GetComponent<AssignSoldierView>();
    if (!view)
        UIIoC::Game::Common::RegistrationDetail::RaiseMissingComponent(
            ferrox::NewString(kAssignSoldierPrefab).Get(), ferrox::ClassOf<AssignSoldierView>());
    // The row factory is required, hence Resolve. The other three may be absent, hence TryResolve:
    // rows then go without the portrait or background, or stay white.
    view->Setup(c->Resolve<SoldierSlotViewFactory>(),
                c->TryResolve<Asset::AgentIconBindingFactory>(),
                c->TryResolve<Asset::AgentBackgroundBindingFactory>(),
                c->TryResolve<UIIoC::Game::Common::Mappers::RarityToColor>());
    // Comes after Setup, because wiring the view needs the row factory in place.
    view->set_viewModel(std::move(vm));
    return c
        ->Resolve<UIIoC::Game::Common::UpTweenedStackedDialogAppearanceFactory>(
            ferrox::NewString("Fullscreen"))
        ->Invoke(go);
}

// An event of another type, or none, leads to null ids rather than a failed cast.
ObjectRef MakeSoldierDialogModel(DI::Container* c, ObjectRef evt) {
    auto* start = dynamic_cast<EvtAssignSoldier*>(evt.Get());
    return c->Resolve<AssignSoldierViewModelFactory>()->Invoke(start ? start->structureId : nullptr,
                                                               start ? start->playerId : nullptr);
}

// The state passes view models around untyped; the cast restores the interface that the appearance
// factory takes.
ObjectRef AppearanceOf(DI::Container* c, ObjectRef vm) {
    return c->Resolve<AssignSoldierAppearanceFactory>()->Invoke(
        ferrox::Ref<IAssignSoldierViewModel>(dynamic_cast<IAssignSoldierViewModel*>(vm.Get())));
}

} // namespace

// Each entry looks up the others only when its own function is called, so the order of these
// registrations does not matter.
void RegisterAssignSoldierDialog(DI::Container* container) {
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString("AssignSoldierUIState"), [](CRef c) -> ObjectRef {
            return UIIoC::Game::Common::StartableUIState::New<EvtAssignSoldier>(
                UIIoC::Game::Common::StartedViewModelFactory::Bind(c, &MakeSoldierDialogModel),
                UIIoC::Game::Common::ViewAppearanceFactory::Bind(c, &AppearanceOf));
        });
    container->Register<AssignSoldierAppearanceFactory>([](CRef c) {
        return AssignSoldierAppearanceFactory::Bind(c, &MakeSoldierDialogAppearance);
    });
    container->Register<OndraEngine::GameObject>(
        ferrox::NewString(kAssignSoldierPrefab), [](CRef c) {
            return UIIoC::Game::Common::RegistrationDetail::Instantiate(
                *c, ferrox::NewString(kAssignSoldierPrefab).Get());
        });
    container->Register<SoldierSlotViewFactory>([](CRef c) {
        // Made with no parent: the dialog puts each row under its grid.
        return SoldierSlotViewFactory::Bind(c, [](DI::Container* c) {
            return WarViews::SpawnWithoutParent<SoldierSlotView>(*c, "SoldierSlotView");
        });
    });
}

// Covers four runtime classes: the two views and the two factory delegates described above.
void RegisterAssignSoldierViewClasses(ferrox::Image& image) {
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<SoldierSlotView>(image, ns);
    ferrox::RegisterClass<SoldierSlotViewFactory>(image, ns);
    ferrox::RegisterClass<AssignSoldierAppearanceFactory>(image, ns);
    ferrox::RegisterClass<AssignSoldierView>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
