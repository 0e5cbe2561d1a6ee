/*
 * Builds the view models behind the keycard assignment dialog and registers them, with their
 * factories and open and exit commands, in the container. The dialog turns the alliance digest
 * into a list of holder ids, with null for a free keycard, and makes one row per id through the
 * row factory. A row derives its state from that digest and sends the assign order when pressed.
 * From the press until an answer, an unanswered end, a failed send or destruction, the row's
 * screen block is held, and that block also tells the handlers whether the order is still open.
 * Both view models subscribe to digest events in New and unsubscribe in OnDestroyed, so the two
 * must stay in step.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/Keycards/KeycardViewModels.h"

#include "UI/Screens/AllianceNew/AllianceBastion/Keycards/KeycardViews.h"

#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Play/ValidationResultToLocalizedString.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Localization::Strings;
using Tarnwick::Game::Model::Orders::ValidatedResponse;
using Tarnwick::Game::Model::Terms::ValidationResult;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
using Tarnwick::Game::Operators::IBastionOrders;
using Tarnwick::Game::Operators::IWarfareDigest;
using Tarnwick::Game::Operators::ValidationAnswer;
using Tarnwick::Game::Operators::WarDigestEvent;
using KeyRowRef = ferrox::Ref<KeycardSlotViewModel>;
using KeyDialogRef = ferrox::Ref<AssignKeycardViewModel>;
using KeyList = System::Collections::Generic::List<ferrox::StringRef>;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

namespace {

// Null and empty ids both count as "no holder"; the null test comes first because View() is
// reached through the reference.
bool Present(const ferrox::StringRef& s) {
    return s && !s->View().empty();
}

// Compares row keys for the collection in items(). Two nulls are equal, so one free keycard
// matches another, while null against "p1" differs. Unlike Present, it treats null and an empty
// string as different keys.
bool SameHolder(ferrox::StringRef a, ferrox::StringRef b) {
    if (!a || !b)
        return !a && !b;
    return a->View() == b->View();
}

void DestroyKeycardRow(ferrox::Ref<IKeycardSlotViewModel> row) {
    if (row)
        row->Destroy();
}

// The own alliance's rules while its digest holds a valid bastion; else null.
ferrox::Ref<Tarnwick::Game::Model::Alliances::Rules::AllianceRules>
BastionAlliance(System::Object* playerDigest) {
    // dynamic_cast gives null for a null pointer as well as for another type, so callers have a
    // single null result to test for no digest, a foreign digest and no valid bastion.
    auto* own = dynamic_cast<Services::IWarAllianceDigest*>(playerDigest);
    return own && own->HasValidBastion() ? own->GetRules() : nullptr;
}

Tarnwick::Services::Analytics::GameEvents* EventsOf(const ObjectRef& events) {
    return dynamic_cast<Tarnwick::Services::Analytics::GameEvents*>(events.Get());
}

// The structure id holding `playerId` in the war's own alliance information; null for none.
ferrox::StringRef StructureOf(System::Object* warfareDigest, const ferrox::StringRef& playerId) {
    // This goes through the war's information, not the player digest that BastionAlliance uses.
    // Each step passes null on, so a missing digest, info, alliance, player id or structure all
    // end in null.
    auto* digest = dynamic_cast<IWarfareDigest*>(warfareDigest);
    auto* info = digest ? digest->GetInfo() : nullptr;
    auto alliance = info ? info->GetAllianceInfo() : nullptr;
    auto structure = alliance && playerId ? alliance->GetStructureWithSoldier(playerId) : nullptr;
    return structure ? structure->structureId : nullptr;
}

} // namespace

// With cap 5 and holders A and B the keys are A, B, null, null, null; with hideAssigned they are
// just the three nulls. Without a valid bastion the list is empty, whatever the cap.
std::vector<ferrox::StringRef> KeycardRowKeys(System::Object* playerDigest, std::int32_t cap,
                                              bool hideAssigned) {
    std::vector<ferrox::StringRef> keys;
    auto alliance = BastionAlliance(playerDigest);
    if (!alliance)
        return keys;
    auto holders = alliance->GetBastionSoldiersIdsWithKeycards();
    const std::int32_t held = holders ? holders->Count() : 0;
    if (!hideAssigned)
        for (std::int32_t i = 0; i < held; ++i)
            keys.push_back((*holders)[i]);
    // Counting starts at held even when the holders were left out, so hiding them doesn't turn
    // their keycards into free ones. If held reaches or exceeds cap, the loop adds nothing, and
    // the holders already listed are not cut down to the cap.
    for (std::int32_t i = held; i < cap; ++i)
        keys.push_back(nullptr);
    return keys;
}

// ---- a row ----------------------------------------------------------------------------------

KeyRowRef KeycardSlotViewModel::New(ferrox::StringRef potentialHolderId,
                                    ferrox::StringRef currentHolderId,
                                    ferrox::Ref<System::Object> warfareDigest,
                                    ferrox::Ref<System::Object> bastionOrders,
                                    ferrox::Ref<Common::EnableScreenCommand> enableScreen,
                                    ferrox::Ref<Common::MessageDialogCommand> messageDialog,
                                    ferrox::Ref<System::Object> exclusions,
                                    ferrox::Ref<System::Object> gameEvents) {
    // The block in PlaceHere is taken with this command, so a row can't be built without it. The
    // message dialog and the event hub may be null and are tested where they are used.
    if (!enableScreen)
        ferrox::corlib::ThrowArgumentNull("enableScreen");
    KeyRowRef vm = ferrox::New<KeycardSlotViewModel>();
    vm->_potentialHolderId = std::move(potentialHolderId);
    vm->_currentHolderId = std::move(currentHolderId);
    vm->_warfareDigest = std::move(warfareDigest);
    // Reads from the field, not the parameter, because the parameter was moved from on the line
    // before.
    vm->_playerDigest = WarDigestOf(vm->_warfareDigest.Get()).GetPlayerAllianceDigest();
    vm->_bastionOrders = std::move(bastionOrders);
    vm->_enableScreenCommand = std::move(enableScreen);
    vm->_messageDialog = std::move(messageDialog);
    vm->_exclusions = std::move(exclusions);
    vm->_gameEvents = std::move(gameEvents);
    // Subscribes last, once the fields are filled, so a bastion change can't reach a half-built
    // row. OnDestroyed removes the handler with the same method and target.
    WarDigestOf(vm->_warfareDigest.Get())
        .add_OnBastionChanged(
            WarDigestEvent::Create<&KeycardSlotViewModel::HandleOnBastionChanged>(vm));
    return vm;
}

void KeycardSlotViewModel::OnDestroyed() {
    // Holds a reference for the whole method, since removing the handler may drop the last other
    // one.
    KeyRowRef keep(this);
    // Set before anything else is undone: an answer may still arrive for an order in flight, and
    // HandleAnswer then stops without dialogs or events.
    _destroyed = true;
    WarDigestOf(_warfareDigest.Get())
        .remove_OnBastionChanged(
            WarDigestEvent::Create<&KeycardSlotViewModel::HandleOnBastionChanged>(keep));
    // A row that goes while its order is out never leaves the screen blocked.
    m_Block.Release();
    BaseViewModel::OnDestroyed();
}

bool KeycardSlotViewModel::ReadIsAssigned() {
    return Present(_currentHolderId);
}
// Null has two meanings here: a free keycard, or a holder whose structure can't be found. The view
// tells them apart through isAssigned.
ferrox::StringRef KeycardSlotViewModel::ReadCurrentPlacement() {
    if (!Present(_currentHolderId))
        return nullptr;
    auto alliance = BastionAlliance(_playerDigest.Get());
    auto structure = alliance ? alliance->GetStructureWithSoldier(_currentHolderId) : nullptr;
    return structure ? alliance->GetStructureFullName(structure.Get()) : nullptr;
}
// A free keycard can be given out at once. A held one can move if its holder and the dialog's
// soldier stand in different structures: holder in S1 and soldier in S2 gives true, both in S1
// gives false.
bool KeycardSlotViewModel::ReadCanBeAssigned() {
    if (!Present(_currentHolderId))
        return true;
    auto alliance = BastionAlliance(_playerDigest.Get());
    if (!alliance)
        return false;
    auto current = alliance->GetStructureWithSoldier(_currentHolderId);
    auto target =
        _potentialHolderId ? alliance->GetStructureWithSoldier(_potentialHolderId) : nullptr;
    // Compares the structure objects themselves, not their ids. If neither soldier has a
    // structure, both sides are null and the answer is false.
    return current.Get() != target.Get();
}

Readable<ferrox::StringRef> KeycardSlotViewModel::currentPlacement() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&KeycardSlotViewModel::ReadCurrentPlacement>(
            KeyRowRef(this)));
}
Readable<bool> KeycardSlotViewModel::isAssigned() {
    return Cache<bool>(
        System::Func<bool>::Create<&KeycardSlotViewModel::ReadIsAssigned>(KeyRowRef(this)));
}
Readable<bool> KeycardSlotViewModel::canBeAssigned() {
    return Cache<bool>(
        System::Func<bool>::Create<&KeycardSlotViewModel::ReadCanBeAssigned>(KeyRowRef(this)));
}

// Sends the order to give this keycard to the dialog's soldier. The outcome arrives through
// HandleAnswer or HandleUnanswered, possibly before the send call has returned.
void KeycardSlotViewModel::PlaceHere() {
    KeyRowRef keep(this);
    // A held block means an order is still open, so a second press is ignored.
    if (m_Block.IsHeld())
        return; // one order at a time
    auto* events = EventsOf(_gameEvents);
    // Taken before the order goes out, so HandleAnswer can report the structure the keycard left
    // as it was at the press. The lookup is skipped when nobody listens or the keycard is free,
    // and the null also clears the value of an earlier press.
    _removedFrom = events && events->OnKeycardRemoved && Present(_currentHolderId)
                       ? StructureOf(_warfareDigest.Get(), _currentHolderId)
                       : nullptr;
    // The block must be taken before sending: a handler that runs inside the call releases it, and
    // taking it afterwards would leave the screen blocked with no answer to come.
    m_Block = Common::ScreenBlock::Take(_enableScreenCommand);
    auto* orders = dynamic_cast<IBastionOrders*>(_bastionOrders.Get());
    ObjectRef sent;
    // An empty holder id is sent as null, so the order sees one form for a free keycard. If the
    // cast above failed, sent stays null and the failure path below runs.
    if (orders)
        sent = orders->AssignKeycardOrFail(
            _potentialHolderId, Present(_currentHolderId) ? _currentHolderId : nullptr,
            ValidationAnswer::Create<&KeycardSlotViewModel::HandleAnswer>(keep),
            System::Action<>::Create<&KeycardSlotViewModel::HandleUnanswered>(keep));
    // Returns if an order is on its way, or if a handler has already run inside the call and
    // released the block. Without the second test, such an order with a null result would be
    // reported to the player twice.
    if (sent || !m_Block.IsHeld())
        return;
    // Nothing went out (offline, or no alliance): no answer will lift the block.
    m_Block.Release();
    if (_messageDialog)
        _messageDialog->Invoke(Strings::GetString("IDS_ORDER_FAILED"),
                               Tarnwick::Game::Play::ValidationResultToLocalizedString::Convert(
                                   ValidationResult::InvalidArgs),
                               System::Action<>::Static([] {}));
}

// Runs when the order ends without an answer. The block serves as the marker: if HandleAnswer or
// OnDestroyed has already released it, there is nothing left to do and no second message appears.
void KeycardSlotViewModel::HandleUnanswered() {
    KeyRowRef keep(this);
    // The order's command ended without an answer: none will lift the block.
    if (!m_Block.IsHeld())
        return;
    m_Block.Release();
    if (!_destroyed && _messageDialog)
        _messageDialog->Invoke(Strings::GetString("IDS_ORDER_FAILED"),
                               Tarnwick::Game::Play::ValidationResultToLocalizedString::Convert(
                                   ValidationResult::InvalidArgs),
                               System::Action<>::Static([] {}));
}

void KeycardSlotViewModel::HandleAnswer(ferrox::Ref<ValidatedResponse> answer) {
    KeyRowRef keep(this);
    // Released before any early return and before dialogs or listeners run, so none of them can
    // leave the screen blocked.
    m_Block.Release();
    // A destroyed row reports nothing, not even a successful order: the tutorial hook and the game
    // events are skipped too.
    if (_destroyed)
        return;
    // A missing answer is shown as InvalidArgs, the same text PlaceHere uses when nothing was
    // sent.
    const ValidationResult result =
        answer ? answer->validationResult : ValidationResult::InvalidArgs;
    // Success is decided by validationPassed; the result code just picks the message.
    if (!answer || !answer->validationPassed) {
        if (!_messageDialog)
            return;
        // This one refusal has its own title and text, naming the soldier with a keycard in the
        // same row of structures. Other codes share the general title and a converted text.
        if (result == ValidationResult::StructureRowAlreadyHasKeycard)
            _messageDialog->Invoke(
                Strings::GetString("IDS_KEYCARD_ASSIGN_FAILED"),
                Strings::GetString(
                    "IDS_THERE_IS_ANOTHER_SOLDIER_WITH_KEYCARD_IN_THIS_ROW_OF_STRUCTURES"),
                System::Action<>::Static([] {}));
        else
            _messageDialog->Invoke(
                Strings::GetString("IDS_ORDER_FAILED"),
                Tarnwick::Game::Play::ValidationResultToLocalizedString::Convert(result),
                System::Action<>::Static([] {}));
        return;
    }
    // The tutorial hook comes first and the game events after it. Each level may be absent, and a
    // missing hook doesn't stop the events below.
    if (auto* rules = PlayRulesOf(_exclusions.Get()))
        if (auto assigned = rules->GetExclusions()->Get<Ex::Game_OnKeycardAssigned>())
            if (assigned->onAssigned)
                assigned->onAssigned->Invoke();
    // Moving a keycard from a soldier in S1 to one in S2 raises OnKeycardRemoved with S1 and then
    // OnKeycardPlaced with S2. A free keycard left _removedFrom null, so just the second is
    // raised.
    auto* events = EventsOf(_gameEvents);
    if (events && events->OnKeycardRemoved && Present(_removedFrom))
        events->OnKeycardRemoved->Invoke(_removedFrom);
    // The target's structure is looked up now, after success, unlike _removedFrom. If the soldier
    // no longer has one, no placed event is raised.
    if (events && events->OnKeycardPlaced && Present(_potentialHolderId))
        if (ferrox::StringRef placed = StructureOf(_warfareDigest.Get(), _potentialHolderId))
            events->OnKeycardPlaced->Invoke(placed);
}

// ---- the dialog -----------------------------------------------------------------------------

KeyDialogRef AssignKeycardViewModel::New(
    ferrox::StringRef structureId, ferrox::StringRef playerId, ferrox::Ref<System::Object> playInfo,
    ferrox::Ref<System::Object> playerDigest, ferrox::Ref<KeycardSlotViewModelFactory> items,
    ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
    ferrox::Ref<System::Action<>> onExit) {
    // MakeRow invokes the factory without a test, so a null one is refused here instead of failing
    // when the first row is built.
    if (!items)
        ferrox::corlib::ThrowArgumentNull("itemsFactory");
    KeyDialogRef vm = ferrox::New<AssignKeycardViewModel>();
    vm->_structureId = std::move(structureId);
    vm->_playerId = std::move(playerId);
    vm->_playInfo = std::move(playInfo);
    vm->_playerDigest = std::move(playerDigest);
    vm->_itemsFactory = std::move(items);
    vm->_navigateToAllianceLandingPage = std::move(navigateToAllianceLandingPage);
    vm->_onExit = std::move(onExit);
    // The tutorial's hook on this screen's creation.
    if (auto* rules = PlayRulesOf(vm->_playInfo.Get()))
        if (auto created = rules->GetExclusions()->Get<Ex::UI_OnScreenCreated>(
                [](const Ex::UI_OnScreenCreated& e) {
                    // Picks the hook meant for this screen; entries for other screens are passed
                    // over.
                    return e.screen == UIScreen::AssignKeycard;
                }))
            if (created->onCreated)
                created->onCreated->Invoke(UIScreen::AssignKeycard);
    // With no digest of this type the dialog still opens but follows no changes. An alliance
    // change leaves the dialog, while a bastion change signals it to refresh.
    if (auto* own = dynamic_cast<Services::IWarPlayerAllianceDigest*>(vm->_playerDigest.Get())) {
        own->add_OnAllianceChanged(
            System::Action<>::Create<&AssignKeycardViewModel::HandleAllianceChanged>(vm));
        own->add_OnBastionChanged(
            System::Action<>::Create<&AssignKeycardViewModel::HandleChanged>(vm));
    }
    return vm;
}

void AssignKeycardViewModel::OnDestroyed() {
    KeyDialogRef keep(this);
    // The same cast as in New, so handlers are removed under the condition that added them.
    if (auto* own = dynamic_cast<Services::IWarPlayerAllianceDigest*>(_playerDigest.Get())) {
        own->remove_OnAllianceChanged(
            System::Action<>::Create<&AssignKeycardViewModel::HandleAllianceChanged>(keep));
        own->remove_OnBastionChanged(
            System::Action<>::Create<&AssignKeycardViewModel::HandleChanged>(keep));
    }
    BaseViewModel::OnDestroyed();
}

// Supplies the row keys. Without play rules the cap is 0 and nothing is hidden, so held keycards
// are listed and no free ones are added.
ferrox::Ref<KeyList> AssignKeycardViewModel::GetItems() {
    auto list = ferrox::New<KeyList>();
    auto* rules = PlayRulesOf(_playInfo.Get());
    const std::int32_t cap = rules ? rules->GetKeycardCap() : 0;
    const bool hide = rules && rules->GetExclusions()->Has<Ex::UI_DontShowAssignedKeycards>();
    // The returned vector lives until the loop ends and nobody else uses it, so its strings can be
    // moved out.
    for (ferrox::StringRef& key : KeycardRowKeys(_playerDigest.Get(), cap, hide))
        list->Add(std::move(key));
    return list;
}

// The dialog's soldier is the potential holder of every row; the key is the row's current holder,
// null for a free keycard.
ferrox::Ref<IKeycardSlotViewModel> AssignKeycardViewModel::MakeRow(ferrox::StringRef holder) {
    return _itemsFactory->Invoke(_playerId, std::move(holder));
}

// GetItems gives the keys, SameHolder compares them, MakeRow builds a row from a key and
// DestroyKeycardRow disposes of one. Destroying matters because a row holds a digest subscription
// and maybe a screen block.
ferrox::Ref<KeycardSlotCollection> AssignKeycardViewModel::items() {
    return CacheCollection<ferrox::StringRef, ferrox::Ref<IKeycardSlotViewModel>>(
        KeycardSlotCollection::Query::Create<&AssignKeycardViewModel::GetItems>(KeyDialogRef(this)),
        KeycardSlotCollection::Comparer::Static(&SameHolder),
        KeycardSlotCollection::Factory::Create<&AssignKeycardViewModel::MakeRow>(
            KeyDialogRef(this)),
        KeycardSlotCollection::Remover::Static(&DestroyKeycardRow));
}

// The button is on unless a tutorial exclusion names it, so missing play rules leave it on.
bool AssignKeycardViewModel::ReadIsCloseButtonEnabled() {
    auto* rules = PlayRulesOf(_playInfo.Get());
    return !(rules &&
             rules->GetExclusions()->Has<Ex::UI_DisableElement>([](const Ex::UI_DisableElement& e) {
                 return e.element == UIElement::AssignKeycardBackButton;
             }));
}
Readable<bool> AssignKeycardViewModel::isCloseButtonEnabled() {
    return Cache<bool>(
        System::Func<bool>::Create<&AssignKeycardViewModel::ReadIsCloseButtonEnabled>(
            KeyDialogRef(this)));
}

void AssignKeycardViewModel::Exit() {
    if (_onExit)
        _onExit->Invoke();
}
// Goes to the landing page without calling _onExit; the two ways out are separate actions.
void AssignKeycardViewModel::HandleAllianceChanged() {
    if (_navigateToAllianceLandingPage)
        _navigateToAllianceLandingPage->Invoke();
}

// ---- the registration -----------------------------------------------------------------------

namespace {

ferrox::Ref<IAssignKeycardViewModel>
MakeKeycardDialog(DI::Container* c, ferrox::StringRef structureId, ferrox::StringRef playerId) {
    const CRef container(c);
    // The local reference keeps the digest alive while its alliance digest is read from it.
    const ObjectRef digest = c->Resolve<IWarfareDigest>();
    auto vm = AssignKeycardViewModel::New(
        std::move(structureId), std::move(playerId),
        c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
        WarDigestOf(digest.Get()).GetPlayerAllianceDigest(),
        c->Resolve<KeycardSlotViewModelFactory>(),
        System::Action<>::Bind(container,
                               [](DI::Container* c) {
                                   c->Resolve<Common::NavigateToAllianceLandingPage>()->Invoke();
                               }),
        System::Action<>::Bind(
            container, [](DI::Container* c) { c->Resolve<ExitFromAssignKeycard>()->Invoke(); }));
    return vm;
}

// The order is potential holder, then current holder, as MakeRow passes them. Both are plain
// string references, so a swap would compile and send the order for the wrong soldier.
ferrox::Ref<IKeycardSlotViewModel> MakeKeycardRow(DI::Container* c, ferrox::StringRef potential,
                                                  ferrox::StringRef current) {
    return KeycardSlotViewModel::New(std::move(potential), std::move(current),
                                     c->Resolve<IWarfareDigest>(), c->Resolve<IBastionOrders>(),
                                     c->Resolve<Common::EnableScreenCommand>(),
                                     c->Resolve<Common::MessageDialogCommand>(),
                                     c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
                                     c->Resolve<Tarnwick::Services::Analytics::GameEvents>());
}

} // namespace

// Registers how to make each item; the bodies run later, on resolve or invoke. Opening and leaving
// are done by dispatching events, so callers of the commands never touch the view models.
void AssignKeycardRegistration::Register(DI::Container* container) {
    container->Register<AssignKeycard>([](CRef c) {
        return AssignKeycard::Bind(
            c, [](DI::Container* c, ferrox::StringRef structureId, ferrox::StringRef playerId) {
                auto evt = ferrox::New<EvtAssignKeycard>();
                evt->structureId = std::move(structureId);
                evt->playerId = std::move(playerId);
                Common::Dispatch(CRef(c), std::move(evt));
            });
    });
    container->Register<ExitFromAssignKeycard>([](CRef c) {
        return ExitFromAssignKeycard::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtExitFromAssignKeycard>());
        });
    });
    container->Register<AssignKeycardViewModelFactory>(
        [](CRef c) { return AssignKeycardViewModelFactory::Bind(c, &MakeKeycardDialog); });
    container->Register<KeycardSlotViewModelFactory>(
        [](CRef c) { return KeycardSlotViewModelFactory::Bind(c, &MakeKeycardRow); });
    // Adds the UI state started by EvtAssignKeycard, along with the prefab and the view factories
    // that state relies on.
    RegisterAssignKeycardDialog(container);
}

// The field macros from the header are expanded twice, to declare the members and to record them
// here, so a field added to a list reaches both.
FERROX_DESCRIBE(EvtAssignKeycard){
    VORN_EVTASSIGNKEYCARD_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(EvtExitFromAssignKeycard) {}
FERROX_DESCRIBE(IKeycardSlotViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IAssignKeycardViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// m_Block is declared outside the field list and so isn't among the recorded fields.
FERROX_DESCRIBE(KeycardSlotViewModel) {
    VORN_KEYCARDSLOTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, PlaceHere);
}
FERROX_DESCRIBE(AssignKeycardViewModel) {
    VORN_ASSIGNKEYCARDVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Exit);
}
// FERROX_CLASS names just System::Object as the base, so the registrator interface is added by
// hand, together with the attribute.
FERROX_DESCRIBE(AssignKeycardRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
VORN_DESCRIBE_SHELL_DELEGATE(AssignKeycardViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(KeycardSlotViewModelFactory)

void RegisterKeycardClasses(ferrox::Image& image) {
    // Each type described above is registered under the same namespace, with the two interfaces
    // ahead of the classes that derive from them.
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<EvtAssignKeycard>(image, ns);
    ferrox::RegisterClass<EvtExitFromAssignKeycard>(image, ns);
    ferrox::RegisterClass<IKeycardSlotViewModel>(image, ns);
    ferrox::RegisterClass<IAssignKeycardViewModel>(image, ns);
    ferrox::RegisterClass<KeycardSlotViewModel>(image, ns);
    ferrox::RegisterClass<AssignKeycardViewModel>(image, ns);
    ferrox::RegisterClass<AssignKeycardRegistration>(image, ns);
    ferrox::RegisterClass<AssignKeycardViewModelFactory>(image, ns);
    ferrox::RegisterClass<KeycardSlotViewModelFactory>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
