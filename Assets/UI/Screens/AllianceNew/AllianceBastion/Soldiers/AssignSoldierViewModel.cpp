/*
 * Lists the soldiers who can be put into a place of a structure and closes the dialog once a row
 * reports its assignment complete. The factory builds the model from the war digest's player
 * alliance digest, and the model then listens to that digest for alliance, bastion and roster
 * changes. A bastion change refreshes the stored structure, which `GetItems` compares against to
 * leave out soldiers already in it. The resulting ids go through a cached collection that makes
 * and drops the row models. Subscriptions made in `New` and `MakeRow` are undone in `OnDestroyed`
 * and `DropRow`.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierViewModel.h"

#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierViews.h"

#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
using Tarnwick::Game::Operators::IWarfareDigest;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using AssignDialogRef = ferrox::Ref<AssignSoldierViewModel>;
using IdList = System::Collections::Generic::List<ferrox::StringRef>;

namespace {

// Gives null when the digest is null or doesn't offer this interface, so callers test the result
// and don't need to test the digest first.
Services::IWarAllianceDigest* WarDigestOfPlayer(System::Object* digest) {
    return dynamic_cast<Services::IWarAllianceDigest*>(digest);
}

// A digest that keeps a roster says whether it holds one; the war digest's own view of the
// alliance holds it with the alliance's rules.
bool HasRoster(System::Object* digest) {
    // The roster interface is asked first and its answer is final, even when it is false. Only a
    // digest without that interface is judged by whether it has rules.
    if (auto* roster = dynamic_cast<Services::IAllianceDigest*>(digest))
        return roster->HasValidRoster();
    auto* war = WarDigestOfPlayer(digest);
    return war && war->GetRules();
}

// Compares ids by their text and not by reference, since the same id can arrive in different
// string objects. Two nulls are equal, and a null never equals a real id, so "a1" and null give
// false.
bool SameSoldierId(ferrox::StringRef a, ferrox::StringRef b) {
    if (!a || !b)
        return !a && !b;
    return a->View() == b->View();
}

} // namespace

AssignDialogRef
AssignSoldierViewModel::New(ferrox::StringRef structureId, ferrox::StringRef playerId,
                            ObjectRef playerDigest, ferrox::Ref<SoldierSlotViewModelFactory> items,
                            ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
                            ferrox::Ref<System::Action<>> onExit, ObjectRef exclusions) {
    // Checked before the model exists, so a failed call leaves no half-built model subscribed to
    // the digest. `MakeRow` relies on this and calls the factory without a test.
    if (!items)
        ferrox::corlib::ThrowArgumentNull("itemsFactory");
    AssignDialogRef vm = ferrox::New<AssignSoldierViewModel>();
    // Starts the event with a handler that does nothing, so there is something to invoke before
    // anyone subscribes.
    vm->OnRosterSynced = System::Action<>::Static(&AssignSoldierViewModel::Nothing);
    vm->_structureId = std::move(structureId);
    vm->_playerId = std::move(playerId);
    vm->_playerDigest = std::move(playerDigest);
    vm->_itemsFactory = std::move(items);
    vm->_navigateToAllianceLandingPage = std::move(navigateToAllianceLandingPage);
    vm->_onExit = std::move(onExit);
    vm->_exclusions = std::move(exclusions);
    // Asks for the roster only when none is held yet. The list stays empty until it arrives, and
    // the roster event subscribed to below then refreshes it.
    if (!HasRoster(vm->_playerDigest.Get()))
        if (auto* roster = dynamic_cast<Services::IAllianceDigest*>(vm->_playerDigest.Get()))
            roster->RequestRoster(0);
    // The alliance change event belongs to a narrower interface than the bastion and roster
    // events, so each interface is cast for and tested separately.
    if (auto* own = dynamic_cast<Services::IWarPlayerAllianceDigest*>(vm->_playerDigest.Get()))
        own->add_OnAllianceChanged(
            System::Action<>::Create<&AssignSoldierViewModel::HandleAllianceChanged>(vm));
    if (auto* war = WarDigestOfPlayer(vm->_playerDigest.Get())) {
        war->add_OnBastionChanged(
            System::Action<>::Create<&AssignSoldierViewModel::HandleOnBastionChanged>(vm));
        war->add_OnRosterSynced(
            System::Action<>::Create<&AssignSoldierViewModel::HandleOnRosterSynced>(vm));
    }
    // Called directly once so that `_structureState` is filled before the first read of the list,
    // without waiting for a change event.
    vm->HandleOnBastionChanged();
    // `_exclusions` holds the play info, from which the play rules are taken. If they carry a
    // screen-created exclusion for this screen, its callback is told that the dialog exists. This
    // comes last, so the callback meets a fully set up model.
    if (auto* rules = PlayRulesOf(vm->_exclusions.Get()))
        if (auto created = rules->GetExclusions()->Get<Ex::UI_OnScreenCreated>(
                [](const Ex::UI_OnScreenCreated& e) {
                    return e.screen == UIScreen::AssignSoldier;
                }))
            if (created->onCreated)
                created->onCreated->Invoke(UIScreen::AssignSoldier);
    return vm;
}

void AssignSoldierViewModel::OnDestroyed() {
    // Holds a reference to the model while its handlers are removed, since the digest's delegates
    // may be among the last things that keep it alive.
    AssignDialogRef keep(this);
    // The delegates passed here are new objects. Removal works because delegates are matched by
    // target and method, so these pairs have to mirror the ones added in `New`.
    if (auto* own = dynamic_cast<Services::IWarPlayerAllianceDigest*>(_playerDigest.Get()))
        own->remove_OnAllianceChanged(
            System::Action<>::Create<&AssignSoldierViewModel::HandleAllianceChanged>(keep));
    if (auto* war = WarDigestOfPlayer(_playerDigest.Get())) {
        war->remove_OnBastionChanged(
            System::Action<>::Create<&AssignSoldierViewModel::HandleOnBastionChanged>(keep));
        war->remove_OnRosterSynced(
            System::Action<>::Create<&AssignSoldierViewModel::HandleOnRosterSynced>(keep));
    }
    BaseViewModel::OnDestroyed();
}

void AssignSoldierViewModel::add_OnRosterSynced(ferrox::Ref<System::Action<>> handler) {
    // Combining gives a new delegate and leaves the old one unchanged, so a list that is being
    // invoked is not affected by a subscription made during the call.
    OnRosterSynced = ferrox::corlib::Combine(OnRosterSynced, handler);
}
void AssignSoldierViewModel::remove_OnRosterSynced(ferrox::Ref<System::Action<>> handler) {
    OnRosterSynced = ferrox::corlib::Remove(OnRosterSynced, handler);
}

void AssignSoldierViewModel::HandleOnBastionChanged() {
    auto* war = WarDigestOfPlayer(_playerDigest.Get());
    auto rules = war ? war->GetRules() : nullptr;
    // Without the alliance's information the dialog keeps what it had.
    if (rules)
        _structureState = rules->GetStructure(_structureId);
    // Signals even when the structure was not refreshed, because other values read from the digest
    // may have changed.
    SignalStuffThatChanged();
}

void AssignSoldierViewModel::HandleOnRosterSynced() {
    // A handler may close the dialog and release the model, so this reference keeps it alive until
    // the method returns.
    AssignDialogRef keep(this);
    // Bound values are signalled before the event is raised, so listeners to the event run after
    // the model has announced its change.
    SignalStuffThatChanged();
    if (auto handler = OnRosterSynced)
        handler->Invoke();
}

// Builds a new list of candidate ids on each call, in roster order. It returns an empty list and
// never null when the rules or the roster are missing, so the collection simply shows no rows.
ferrox::Ref<IdList> AssignSoldierViewModel::GetItems() {
    auto list = IdList::New();
    auto* war = WarDigestOfPlayer(_playerDigest.Get());
    auto rules = war ? war->GetRules() : nullptr;
    if (!rules || !HasRoster(_playerDigest.Get()))
        return list;
    // Ids that the play rules want hidden are copied out as UTF-8 text once, before the loop, and
    // roster ids are converted the same way to compare with them. Null ids in the rules are
    // skipped.
    std::vector<std::string> hidden;
    if (auto* play = PlayRulesOf(_exclusions.Get()))
        if (auto hide = play->GetExclusions()->Get<Ex::UI_HideSoldiersInAssignList>())
            if (hide->soldierIds)
                for (std::int32_t i = 0; i < hide->soldierIds->get_Count(); ++i)
                    if (ferrox::StringRef id = hide->soldierIds->get_Item(i))
                        hidden.push_back(id->ToUtf8());
    auto roster = rules->GetRoster();
    if (!roster)
        return list;
    for (std::int32_t i = 0; i < roster->get_Count(); ++i) {
        auto ally = roster->get_Item(i);
        ferrox::StringRef id = ally ? ally->GetPlayerId() : nullptr;
        // A missing roster entry and an entry without an id are both passed over, so no null key
        // reaches the rows.
        if (!id)
            continue;
        // Everyone already in this structure (the place's own soldier too) stays out.
        if (rules->GetStructureWithSoldier(id).Get() == _structureState.Get())
            continue;
        if (std::find(hidden.begin(), hidden.end(), id->ToUtf8()) != hidden.end())
            continue;
        list->Add(id);
    }
    return list;
}

// A row gets the candidate, the soldier now in the place and the structure, which is what it needs
// to make the swap itself. Its completion event is tied to `Exit`, so one finished assignment
// closes the whole dialog.
ferrox::Ref<ISoldierSlotViewModel> AssignSoldierViewModel::MakeRow(ferrox::StringRef candidateId) {
    ferrox::Ref<ISoldierSlotViewModel> row =
        _itemsFactory->Invoke(std::move(candidateId), _playerId, _structureId);
    if (row)
        row->add_OnAssignComplete(
            System::Action<>::Create<&AssignSoldierViewModel::Exit>(AssignDialogRef(this)));
    return row;
}

// The counterpart of `MakeRow`: the handler is removed before the row is destroyed, so a row on
// its way out can no longer close the dialog.
void AssignSoldierViewModel::DropRow(ferrox::Ref<ISoldierSlotViewModel> row) {
    if (!row)
        return;
    row->remove_OnAssignComplete(
        System::Action<>::Create<&AssignSoldierViewModel::Exit>(AssignDialogRef(this)));
    row->Destroy();
}

// The collection is keyed by player id. The query supplies the current ids, the comparer matches
// them by text, and the last two delegates make and drop the row for an id.
ferrox::Ref<SoldierCandidateCollection> AssignSoldierViewModel::items() {
    return CacheCollection<ferrox::StringRef, ferrox::Ref<ISoldierSlotViewModel>>(
        SoldierCandidateCollection::Query::Create<&AssignSoldierViewModel::GetItems>(
            AssignDialogRef(this)),
        SoldierCandidateCollection::Comparer::Static(&SameSoldierId),
        SoldierCandidateCollection::Factory::Create<&AssignSoldierViewModel::MakeRow>(
            AssignDialogRef(this)),
        SoldierCandidateCollection::Remover::Create<&AssignSoldierViewModel::DropRow>(
            AssignDialogRef(this)));
}

// The button is enabled unless the rules hold a disabling exclusion for exactly this element.
// Without play rules the result is true, and an exclusion for another element doesn't change it.
bool AssignSoldierViewModel::ReadIsCloseButtonEnabled() {
    auto* rules = PlayRulesOf(_exclusions.Get());
    return !(rules &&
             rules->GetExclusions()->Has<Ex::UI_DisableElement>([](const Ex::UI_DisableElement& e) {
                 return e.element == UIElement::AssignSoldierBackButton;
             }));
}
// Wraps the plain read in a cached readable, which is the form the view binds to.
Readable<bool> AssignSoldierViewModel::isCloseButtonEnabled() {
    return Cache<bool>(
        System::Func<bool>::Create<&AssignSoldierViewModel::ReadIsCloseButtonEnabled>(
            AssignDialogRef(this)));
}

// Only asks for the exit through the given action. The model doesn't destroy itself here.
void AssignSoldierViewModel::Exit() {
    if (_onExit)
        _onExit->Invoke();
}
void AssignSoldierViewModel::HandleAllianceChanged() {
    if (_navigateToAllianceLandingPage)
        _navigateToAllianceLandingPage->Invoke();
}

// ---- the factories ------------------------------------------------------------------------

namespace {

ferrox::Ref<IAssignSoldierViewModel>
MakeSoldierDialog(DI::Container* c, ferrox::StringRef structureId, ferrox::StringRef playerId) {
    const CRef container(c);
    const ObjectRef digest = c->Resolve<IWarfareDigest>();
    // The digest passed on is the player's own alliance digest taken from the war digest, and the
    // play info goes in as the last argument, where the model keeps it as `_exclusions`.
    return AssignSoldierViewModel::New(
        std::move(structureId), std::move(playerId),
        WarDigestOf(digest.Get()).GetPlayerAllianceDigest(),
        c->Resolve<SoldierSlotViewModelFactory>(),
        System::Action<>::Bind(container,
                               [](DI::Container* c) {
                                   // The command is resolved when the action runs and not when the
                                   // dialog is made, so building the model doesn't need the
                                   // navigation command yet.
                                   c->Resolve<Common::NavigateToAllianceLandingPage>()->Invoke();
                               }),
        System::Action<>::Bind(
            container, [](DI::Container* c) { c->Resolve<ExitFromAssignSoldier>()->Invoke(); }),
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>());
}

// The first three arguments vary from row to row and come from `MakeRow`. The rest are services
// resolved from the container for the row being made.
ferrox::Ref<ISoldierSlotViewModel> MakeSoldierRow(DI::Container* c, ferrox::StringRef candidate,
                                                  ferrox::StringRef current,
                                                  ferrox::StringRef structure) {
    return SoldierSlotViewModel::New(
        std::move(candidate), std::move(current), std::move(structure),
        c->Resolve<IWarfareDigest>(), c->Resolve<Tarnwick::Game::Operators::IBastionOrders>(),
        c->Resolve<Common::EnableScreenCommand>(), c->Resolve<Common::MessageDialogCommand>(),
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
        c->Resolve<Tarnwick::Services::Analytics::GameEvents>());
}

} // namespace

void AssignSoldierViewModelRegistration::Register(DI::Container* container) {
    container->Register<AssignSoldierViewModelFactory>(
        [](CRef c) { return AssignSoldierViewModelFactory::Bind(c, &MakeSoldierDialog); });
    container->Register<SoldierSlotViewModelFactory>(
        [](CRef c) { return SoldierSlotViewModelFactory::Bind(c, &MakeSoldierRow); });
    // The view side is registered from here, so this one registrator sets up the models and the
    // dialog together.
    RegisterAssignSoldierDialog(container);
}

FERROX_DESCRIBE(IAssignSoldierViewModel) {
    // Marks the interface as abstract in the runtime's class data, to match its role as a base
    // that is not created itself.
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(AssignSoldierViewModel){VORN_ASSIGNSOLDIERVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AssignSoldierViewModelRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
VORN_DESCRIBE_SHELL_DELEGATE(AssignSoldierViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(SoldierSlotViewModelFactory)

void RegisterAssignSoldierViewModelClasses(ferrox::Image& image) {
    // The delegate types used as factories are registered with the models, under the namespace
    // shared by this screen's classes.
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<IAssignSoldierViewModel>(image, ns);
    ferrox::RegisterClass<AssignSoldierViewModel>(image, ns);
    ferrox::RegisterClass<AssignSoldierViewModelRegistration>(image, ns);
    ferrox::RegisterClass<AssignSoldierViewModelFactory>(image, ns);
    ferrox::RegisterClass<SoldierSlotViewModelFactory>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
