/*
 * Holds the logic of the war schedule dialog: which time slots are listed, which may be chosen,
 * and when the choice can be sent. The dialog model builds one row model per slot and listens to
 * each row's selected value. Any change there recounts the selection against the cap, then locks
 * or unlocks the unselected rows. Apply gathers the ids of the selected rows and sends them as a
 * single order while a screen block is held; the answer, or the lack of one, lifts it. Whatever
 * New subscribes to, OnDestroyed must unsubscribe from.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleViewModels.h"

#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Play/ValidationResultToLocalizedString.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Warfare/Rules/WarfareInfo.h"
#include "Game/Model/Warfare/WarfareEnums.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Localization/Strings.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarScreenReads.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace W = Tarnwick::Game::Model::Warfare;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using Tarnwick::Game::Model::Orders::ValidatedResponse;
using Tarnwick::Game::Model::Terms::ValidationResult;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
using Tarnwick::Game::Operators::IBastionOrders;
using Tarnwick::Game::Operators::IWarfareDigest;
using Tarnwick::Game::Operators::ValidationAnswer;
using Tarnwick::Game::Operators::WarDigestEvent;
using RowRef = ferrox::Ref<ScheduleSlotViewModel>;
using DialogRef = ferrox::Ref<ScheduleDialogViewModel>;
using SlotList = System::Collections::Generic::List<TimeSlotRefRef>;
using ValueChangedHandler = UIIoC::Common::ViewModels::ValueChangedHandler;

namespace {

// Returns null both for a null digest and for one that is not an IWarAllianceDigest, so callers
// need only the one test for having no alliance.
ferrox::Ref<Tarnwick::Game::Model::Alliances::Rules::AllianceRules>
ScheduleAlliance(System::Object* playerDigest) {
    auto* own = dynamic_cast<Services::IWarAllianceDigest*>(playerDigest);
    return own ? own->GetRules() : nullptr;
}

// Compares identity, not hour and minute: two distinct slots at the same time remain two rows.
bool SameSlot(TimeSlotRefRef a, TimeSlotRefRef b) {
    return a.Get() == b.Get();
}

} // namespace

// False unless the alliance, the player id and the player's ally state are all present and the
// alliance rules answer Passed; every other validation result counts as a refusal.
bool MaySetSchedule(System::Object* playerDigest, const ferrox::StringRef& playerId) {
    auto alliance = ScheduleAlliance(playerDigest);
    if (!alliance || !playerId)
        return false;
    auto ally = alliance->GetAllyState(playerId);
    return ally && alliance->IsAllyEligibleToSetWarTimeslot(ally.Get()) == ValidationResult::Passed;
}

// Places the slot on the current UTC day and converts it to the device's time zone. With a slot of
// 14:30 and a device at UTC+2 the result is 16:30. The day is that of utcNow even if the slot's
// time has already gone by.
System::DateTime LocalTimeOfSlot(System::DateTime utcNow, std::int32_t hour, std::int32_t minute) {
    // The kind is set explicitly because ToLocalTime leaves a value marked as local unchanged,
    // which would show the UTC hour as if it were local.
    const System::DateTime day =
        System::DateTime::SpecifyKind(utcNow.Date(), System::DateTimeKind::Utc);
    return day.AddHours(hour).AddMinutes(minute).ToLocalTime();
}

// ---- a row ----------------------------------------------------------------------------------

RowRef ScheduleSlotViewModel::New(TimeSlotRefRef timeSlot, ferrox::Ref<System::Object> playInfo,
                                  ferrox::Ref<System::Object> playerDigest,
                                  ferrox::StringRef playerId) {
    if (!timeSlot)
        ferrox::corlib::ThrowArgumentNull("timeSlot");
    // Checked once here because ReadLocalTimeSlot dereferences the play rules without a test; the
    // slot check above serves it and GetId in the same way.
    if (!PlayRulesOf(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    RowRef vm = ferrox::New<ScheduleSlotViewModel>();
    vm->_timeSlot = std::move(timeSlot);
    vm->_playInfo = std::move(playInfo);
    vm->_playerDigest = std::move(playerDigest);
    vm->_playerId = std::move(playerId);
    // A row starts out unlocked; the dialog withdraws the permission afterwards if the cap is
    // already reached.
    vm->_permission = true;
    auto alliance = ScheduleAlliance(vm->_playerDigest.Get());
    // The starting value comes from the alliance's current schedule and is in place before the
    // handler is added, so filling it in raises no change.
    vm->_selected = BoolHolder::New(alliance && alliance->IsTimeSlotSelected(vm->_timeSlot.Get()));
    vm->_selected->add_onValueChanged(
        ValueChangedHandler::Create<&ScheduleSlotViewModel::HandleChanged>(vm));
    if (auto* own = dynamic_cast<Services::IWarPlayerAllianceDigest*>(vm->_playerDigest.Get()))
        own->add_OnPlayerRankWasChanged(
            Services::AllyRankChanged::Create<&ScheduleSlotViewModel::HandleRankChanged>(vm));
    return vm;
}

// Takes off the handlers added in New. The local reference keeps the row alive until the end, even
// if a removed handler held the last other one.
void ScheduleSlotViewModel::OnDestroyed() {
    RowRef keep(this);
    _selected->remove_onValueChanged(
        ValueChangedHandler::Create<&ScheduleSlotViewModel::HandleChanged>(keep));
    if (auto* own = dynamic_cast<Services::IWarPlayerAllianceDigest*>(_playerDigest.Get()))
        own->remove_OnPlayerRankWasChanged(
            Services::AllyRankChanged::Create<&ScheduleSlotViewModel::HandleRankChanged>(keep));
    BaseViewModel::OnDestroyed();
}

System::DateTime ScheduleSlotViewModel::ReadLocalTimeSlot() {
    return LocalTimeOfSlot(PlayRulesOf(_playInfo.Get())->DateTimeUtcNow(), _timeSlot->hour,
                           _timeSlot->minute);
}
// Two separate conditions: the dialog's cap permission, and the player's own right to set the
// schedule. Neither can stand in for the other.
bool ScheduleSlotViewModel::ReadCanSetTime() {
    return _permission && MaySetSchedule(_playerDigest.Get(), _playerId);
}
Readable<System::DateTime> ScheduleSlotViewModel::localTimeSlot() {
    return Cache<System::DateTime>(
        System::Func<System::DateTime>::Create<&ScheduleSlotViewModel::ReadLocalTimeSlot>(
            RowRef(this)));
}
Readable<bool> ScheduleSlotViewModel::canSetTime() {
    return Cache<bool>(
        System::Func<bool>::Create<&ScheduleSlotViewModel::ReadCanSetTime>(RowRef(this)));
}
// The signal is needed because _permission is a plain field: canSetTime depends on it but would
// not otherwise learn of the change.
void ScheduleSlotViewModel::SetPermissionToChange(bool permission) {
    _permission = permission;
    SignalStuffThatChanged();
}
ferrox::StringRef ScheduleSlotViewModel::GetId() {
    return _timeSlot->id;
}

// ---- the dialog -----------------------------------------------------------------------------

DialogRef ScheduleDialogViewModel::New(
    ferrox::Ref<System::Object> playerDigest, ferrox::Ref<System::Object> warfareDigest,
    ferrox::Ref<System::Object> bastionOrders,
    ferrox::Ref<Common::MessageDialogCommand> showMessage,
    ferrox::Ref<Common::EnableScreenCommand> enableScreen, ferrox::Ref<System::Action<>> close,
    ferrox::Ref<System::Action<>> navigateToAllianceLandingPage,
    ferrox::Ref<System::Object> reference, ferrox::Ref<ScheduleSlotViewModelFactory> items,
    ferrox::Ref<System::Action<>> showBastionScreen, ferrox::Ref<System::Object> exclusions) {
    // Only these two arguments are required. The remaining ones may be null, and the code that
    // uses them tests for that first.
    if (!enableScreen)
        ferrox::corlib::ThrowArgumentNull("enableScreen");
    if (!items)
        ferrox::corlib::ThrowArgumentNull("itemsFactory");
    DialogRef vm = ferrox::New<ScheduleDialogViewModel>();
    vm->_playerDigest = std::move(playerDigest);
    vm->_warfareDigest = std::move(warfareDigest);
    vm->_bastionOrders = std::move(bastionOrders);
    vm->_showMessage = std::move(showMessage);
    vm->_enableScreenCommand = std::move(enableScreen);
    vm->_close = std::move(close);
    vm->_navigateToAllianceLandingPage = std::move(navigateToAllianceLandingPage);
    vm->_reference = std::move(reference);
    vm->_itemsFactory = std::move(items);
    vm->_showBastionScreen = std::move(showBastionScreen);
    vm->_exclusions = std::move(exclusions);
    // Must come before the first HandleSlotSelectedChanged below: the cap is read from _gameRef,
    // and without it the cap counts as 0.
    if (auto* rules = PlayRulesOf(vm->_exclusions.Get()))
        vm->_gameRef = rules->GetConfig();
    auto alliance = ScheduleAlliance(vm->_playerDigest.Get());
    vm->_isDebugTimeGridMode =
        BoolHolder::New(alliance && alliance->GetTimeGridMode() == W::TimeGrid::Debug_Mode);
    if (auto* own = dynamic_cast<Services::IWarPlayerAllianceDigest*>(vm->_playerDigest.Get()))
        own->add_OnAllianceChanged(
            System::Action<>::Create<&ScheduleDialogViewModel::HandleAllianceChanged>(vm));
    if (auto* digest = dynamic_cast<IWarfareDigest*>(vm->_warfareDigest.Get()))
        digest->add_OnWarStateChanged(
            WarDigestEvent::Create<&ScheduleDialogViewModel::HandleWarStateChanged>(vm));
    vm->_isDebugTimeGridMode->add_onValueChanged(
        ValueChangedHandler::Create<&ScheduleDialogViewModel::HandleChanged>(vm));
    // Run once by hand so that the rows exist with the right locks from the start; a schedule
    // already at the cap opens with its unselected rows locked. It needs the factory, the
    // reference and the configuration set above.
    vm->HandleSlotSelectedChanged();
    // Screen watchers are told last, once the model is complete.
    if (auto* rules = PlayRulesOf(vm->_exclusions.Get()))
        if (auto created = rules->GetExclusions()->Get<Ex::UI_OnScreenCreated>(
                [](const Ex::UI_OnScreenCreated& e) { return e.screen == UIScreen::ScheduleWar; }))
            if (created->onCreated)
                created->onCreated->Invoke(UIScreen::ScheduleWar);
    return vm;
}

void ScheduleDialogViewModel::OnDestroyed() {
    DialogRef keep(this);
    // Set before anything else, so an answer that arrives after this point neither shows a message
    // nor invokes close again.
    _destroyed = true;
    // A dialog closed while its order is out never leaves the screen blocked.
    m_Block.Release();
    if (auto* own = dynamic_cast<Services::IWarPlayerAllianceDigest*>(_playerDigest.Get()))
        own->remove_OnAllianceChanged(
            System::Action<>::Create<&ScheduleDialogViewModel::HandleAllianceChanged>(keep));
    if (auto* digest = dynamic_cast<IWarfareDigest*>(_warfareDigest.Get()))
        digest->remove_OnWarStateChanged(
            WarDigestEvent::Create<&ScheduleDialogViewModel::HandleWarStateChanged>(keep));
    _isDebugTimeGridMode->remove_onValueChanged(
        ValueChangedHandler::Create<&ScheduleDialogViewModel::HandleChanged>(keep));
    // Counterpart of the created notice in New, looked up for the same screen.
    if (auto* rules = PlayRulesOf(_exclusions.Get()))
        if (auto gone = rules->GetExclusions()->Get<Ex::UI_OnScreenDestroyed>(
                [](const Ex::UI_OnScreenDestroyed& e) {
                    return e.screen == UIScreen::ScheduleWar;
                }))
            if (gone->onDestroyed)
                gone->onDestroyed->Invoke(UIScreen::ScheduleWar);
    BaseViewModel::OnDestroyed();
}

// Lists every slot in the reference data by time of day; with no reference the list is empty.
ferrox::Ref<SlotList> ScheduleDialogViewModel::ReadSlots() {
    auto list = ferrox::New<SlotList>();
    auto* reference = dynamic_cast<ClientKit::Reference::IReference*>(_reference.Get());
    if (!reference)
        return list;
    auto all = reference->GetAll<W::TimeSlotRef>();
    std::vector<TimeSlotRefRef> slots;
    for (std::int32_t i = 0; all && i < all->Count(); ++i)
        slots.push_back((*all)[i]);
    // The key is minutes since midnight, so 9:30 gives 570 and sorts before 14:00 at 840. The sort
    // is stable: slots with equal times keep their reference order. The order is by UTC time,
    // while the rows show local time.
    std::stable_sort(slots.begin(), slots.end(),
                     [](const TimeSlotRefRef& a, const TimeSlotRefRef& b) {
                         return a->hour * 60 + a->minute < b->hour * 60 + b->minute;
                     });
    for (auto& slot : slots)
        list->Add(slot);
    return list;
}

// Subscribes the dialog to the new row's selection, which is how a click on one row reaches the
// locks of the others. RemoveRow undoes exactly this.
ferrox::Ref<IScheduleSlotViewModel> ScheduleDialogViewModel::MakeRow(TimeSlotRefRef slot) {
    ferrox::Ref<IScheduleSlotViewModel> row = _itemsFactory->Invoke(std::move(slot));
    row->selected()->add_onValueChanged(
        ValueChangedHandler::Create<&ScheduleDialogViewModel::HandleSlotSelectedChanged>(
            DialogRef(this)));
    return row;
}

// The dialog unsubscribes before the row is destroyed, so nothing the row does while shutting down
// can start a recount.
void ScheduleDialogViewModel::RemoveRow(ferrox::Ref<IScheduleSlotViewModel> row) {
    if (!row)
        return;
    row->selected()->remove_onValueChanged(
        ValueChangedHandler::Create<&ScheduleDialogViewModel::HandleSlotSelectedChanged>(
            DialogRef(this)));
    row->Destroy();
}

// The four callbacks give the collection its source list, its test for the same slot, and the
// paired ways to build and discard a row.
ferrox::Ref<ScheduleSlotCollection> ScheduleDialogViewModel::items() {
    return CacheCollection<TimeSlotRefRef, ferrox::Ref<IScheduleSlotViewModel>>(
        ScheduleSlotCollection::Query::Create<&ScheduleDialogViewModel::ReadSlots>(DialogRef(this)),
        ScheduleSlotCollection::Comparer::Static(&SameSlot),
        ScheduleSlotCollection::Factory::Create<&ScheduleDialogViewModel::MakeRow>(DialogRef(this)),
        ScheduleSlotCollection::Remover::Create<&ScheduleDialogViewModel::RemoveRow>(
            DialogRef(this)));
}

// Counts from the rows themselves, so choices not yet sent are included.
std::int32_t ScheduleDialogViewModel::GetSelectedCount() {
    ferrox::Ref<ScheduleSlotCollection> rows = items();
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < rows->get_Count(); ++i)
        if (rows->get_Item(i)->selected()->get_value())
            ++count;
    return count;
}

// With a cap of 2, one selected slot gives false and two give true. Without a configuration the
// cap is 0, which counts as reached even with nothing selected.
bool ScheduleDialogViewModel::IsCapReached() {
    auto* game = dynamic_cast<Tarnwick::Game::Model::Reference::Game::GameRef*>(_gameRef.Get());
    const std::int32_t cap = game ? game->aw_timeslot_cap : 0;
    return GetSelectedCount() >= cap;
}

// True as soon as one structure other than an HQ holds soldiers: five in the HQ alone give false,
// one more elsewhere gives true. A structure without a structureRef is treated as not being an HQ.
bool ScheduleDialogViewModel::HasSoldiersInStructures() {
    auto alliance = ScheduleAlliance(_playerDigest.Get());
    auto bastion = alliance ? alliance->GetBastion() : nullptr;
    if (!bastion || !bastion->structures)
        return false;
    for (std::int32_t i = 0; i < bastion->structures->Count(); ++i) {
        auto structure = (*bastion->structures)[i];
        if (!structure || !structure->soldiers || structure->soldiers->Count() == 0)
            continue;
        if (structure->structureRef &&
            structure->structureRef->category == W::StructureCategory::HQ)
            continue;
        return true;
    }
    return false;
}

// Applies the cap to the rows. With a cap of 2, selecting a second slot locks all the unselected
// rows; deselecting one brings the count to 1 and unlocks them again, including the row just
// cleared.
void ScheduleDialogViewModel::HandleSlotSelectedChanged() {
    DialogRef keep(this);
    const bool capReached = IsCapReached();
    ferrox::Ref<ScheduleSlotCollection> rows = items();
    for (std::int32_t i = 0; i < rows->get_Count(); ++i) {
        ferrox::Ref<IScheduleSlotViewModel> row = rows->get_Item(i);
        // Selected rows are passed over, so they keep their permission at the cap and can still be
        // deselected; locking them would leave no way back.
        if (!row->selected()->get_value())
            row->SetPermissionToChange(!capReached);
    }
    // The dialog's own canSetTime depends on the rows' selection, so it has to be signalled as
    // well.
    SignalStuffThatChanged();
    if (auto* rules = PlayRulesOf(_exclusions.Get()))
        if (auto watch = rules->GetExclusions()->Get<Ex::UI_OnWarTimeSlotCapReached>())
            if (watch->onChanged)
                watch->onChanged->Invoke(capReached);
}

// Decides whether the schedule can be sent. Normally the player must be eligible, at least one
// slot must be selected and soldiers must stand outside the HQ.
bool ScheduleDialogViewModel::ReadCanSetTime() {
    // While this exclusion is present it replaces all the other conditions: only a full selection
    // counts, so with a cap of 2 a single slot is not enough.
    if (auto* rules = PlayRulesOf(_exclusions.Get()))
        if (rules->GetExclusions()->Has<Ex::UI_ForceScheduleAllWars>())
            return IsCapReached();
    auto* digest = dynamic_cast<IWarfareDigest*>(_warfareDigest.Get());
    // Without a war digest the player id is null, which MaySetSchedule answers with false.
    const ferrox::StringRef player = digest ? OwnPlayerId(*digest) : nullptr;
    if (!ScheduleAlliance(_playerDigest.Get()) || !MaySetSchedule(_playerDigest.Get(), player))
        return false;
    // In debug grid mode no slot has to be selected; the soldiers are still required.
    if (_isDebugTimeGridMode->get_value())
        return HasSoldiersInStructures();
    return GetSelectedCount() > 0 && HasSoldiersInStructures();
}

// Enabled by default, also when there are no play rules; only an exclusion naming this very button
// turns it off.
bool ScheduleDialogViewModel::ReadIsCloseButtonEnabled() {
    auto* rules = PlayRulesOf(_exclusions.Get());
    return !(rules &&
             rules->GetExclusions()->Has<Ex::UI_DisableElement>([](const Ex::UI_DisableElement& e) {
                 return e.element == UIElement::WarScheduleCloseButton;
             }));
}

Readable<bool> ScheduleDialogViewModel::canSetTime() {
    return Cache<bool>(
        System::Func<bool>::Create<&ScheduleDialogViewModel::ReadCanSetTime>(DialogRef(this)));
}
Readable<bool> ScheduleDialogViewModel::isCloseButtonEnabled() {
    return Cache<bool>(
        System::Func<bool>::Create<&ScheduleDialogViewModel::ReadIsCloseButtonEnabled>(
            DialogRef(this)));
}

// Sends the selected slots as one order. The block doubles as the marker of an order in progress:
// a second call while it is held does nothing, and both outcome handlers release it.
void ScheduleDialogViewModel::Apply() {
    DialogRef keep(this);
    if (m_Block.IsHeld())
        return; // one order at a time
    // Taken before the order goes out, because a handler may already run inside the call and must
    // find the block to release.
    m_Block = Common::ScreenBlock::Take(_enableScreenCommand);
    auto ids = Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
    ferrox::Ref<ScheduleSlotCollection> rows = items();
    for (std::int32_t i = 0; i < rows->get_Count(); ++i)
        if (rows->get_Item(i)->selected()->get_value())
            ids->Add(rows->get_Item(i)->GetId());
    auto* orders = dynamic_cast<IBastionOrders*>(_bastionOrders.Get());
    ferrox::Ref<System::Object> sent;
    if (orders)
        sent = orders->SetWarTimeslotsOrFail(
            ids,
            _isDebugTimeGridMode->get_value() ? W::TimeGrid::Debug_Mode : W::TimeGrid::Configured,
            ValidationAnswer::Create<&ScheduleDialogViewModel::HandleAnswer>(keep),
            System::Action<>::Create<&ScheduleDialogViewModel::HandleUnanswered>(keep));
    // A block no longer held means that a handler has already dealt with the outcome, so running
    // HandleUnanswered as well would be pointless even though nothing was returned.
    if (sent || !m_Block.IsHeld())
        return;
    // Nothing went out (offline, or no alliance): no answer will come to lift the block.
    HandleUnanswered();
}

void ScheduleDialogViewModel::HandleUnanswered() {
    DialogRef keep(this);
    // Also the order's command ending without an answer: the dialog stays open, unblocked.
    if (!m_Block.IsHeld())
        return;
    // Released before the message is shown, so the screen is usable again by then and a repeated
    // call stops at the test above.
    m_Block.Release();
    if (!_destroyed && _showMessage)
        _showMessage->Invoke(Localization::Strings::GetString("IDS_ERROR"),
                             Tarnwick::Game::Play::ValidationResultToLocalizedString::Convert(
                                 ValidationResult::InvalidArgs),
                             System::Action<>::Static([] {}));
}

// Releasing the block first also turns a later HandleUnanswered for the same order into a no-op,
// so one order yields one outcome.
void ScheduleDialogViewModel::HandleAnswer(ferrox::Ref<ValidatedResponse> answer) {
    DialogRef keep(this);
    m_Block.Release();
    if (_destroyed)
        return;
    // A missing answer is reported as InvalidArgs; a refused one gives its own validation result.
    if (!answer || !answer->validationPassed)
        if (_showMessage)
            _showMessage->Invoke(
                Localization::Strings::GetString("IDS_ERROR"),
                Tarnwick::Game::Play::ValidationResultToLocalizedString::Convert(
                    answer ? answer->validationResult : ValidationResult::InvalidArgs),
                System::Action<>::Static([] {}));
    // Reached after a refusal too: any answer closes the dialog, unlike HandleUnanswered, which
    // leaves it open.
    if (_close)
        _close->Invoke();
}

void ScheduleDialogViewModel::Close() {
    if (_close)
        _close->Invoke();
}

// Any alliance change leaves the dialog for the landing page, as the rows and rights were worked
// out for the previous alliance state.
void ScheduleDialogViewModel::HandleAllianceChanged() {
    if (_navigateToAllianceLandingPage)
        _navigateToAllianceLandingPage->Invoke();
}

// Acts only once the war state reads as in war; other state changes leave the dialog open with its
// selection intact.
void ScheduleDialogViewModel::HandleWarStateChanged() {
    auto* digest = dynamic_cast<IWarfareDigest*>(_warfareDigest.Get());
    if (digest && IsInWar(*digest) && _showBastionScreen)
        _showBastionScreen->Invoke();
}

FERROX_DESCRIBE(IScheduleSlotViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(IScheduleDialogModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// The fields come from the same macro lists that name the members, so a field added to a list is
// recorded without a change here. Methods are listed by hand.
FERROX_DESCRIBE(ScheduleSlotViewModel){VORN_SCHEDULESLOTVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(ScheduleDialogViewModel) {
    VORN_SCHEDULEDIALOGVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Apply);
    FERROX_METHOD(builder, Close);
}
VORN_DESCRIBE_SHELL_DELEGATE(ScheduleSlotViewModelFactory)

void RegisterScheduleViewModelClasses(ferrox::Image& image) {
    // Covers the two interfaces, the two models and the row factory delegate, all under the
    // bastion namespace.
    const char* ns = kAllianceBastionNamespace;
    ferrox::RegisterClass<IScheduleSlotViewModel>(image, ns);
    ferrox::RegisterClass<IScheduleDialogModel>(image, ns);
    ferrox::RegisterClass<ScheduleSlotViewModel>(image, ns);
    ferrox::RegisterClass<ScheduleDialogViewModel>(image, ns);
    ferrox::RegisterClass<ScheduleSlotViewModelFactory>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
