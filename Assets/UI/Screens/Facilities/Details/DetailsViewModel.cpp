/*
 * Turns the play rules' state for one facility into the values a details dialog shows, and carries
 * out its purchase and speed-up commands. New checks the collaborators, records the current level
 * as a baseline and subscribes to rule changes; OnDestroyed undoes the subscription. Getters wrap
 * reader methods in cached values, and the readers ask the rules afresh when run. Purchase and
 * Speedup put their target in _buying and open the spend-money command, whose callback then gives
 * the actual order. HandleOnSomeStateChanged compares the level with the baseline to announce
 * finished builds, then signals the changed values.
 */
#include "UI/Screens/Facilities/Details/DetailsViewModel.h"

#include "Foundation/Logging/LoggerSingleton.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Screens/Facilities/FacilityItemViewModel.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Details {

using Tarnwick::Game::Model::Enums::Resource;
using Tarnwick::Game::Model::Rules::PlayRules;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
namespace Enums = Tarnwick::Game::Model::Enums;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;
using Tarnwick::Game::Model::Tutorial::Enums::UIScreen;
using UpgradeRef = ferrox::Ref<Tarnwick::Game::Model::Reference::Facilities::FacilityUpgradeRef>;
using UpgradeActivity = Tarnwick::Game::Model::State::Activities::UpgradeFacility;
using SpendMoney = Common::NotEnoughMoney::SpendMoneyDialogCommand;
using Localization::Strings;
using VmRef = ferrox::Ref<DetailsViewModel>;

namespace {

// Carries the warnings written below when reference data lacks an expected level or an upgrade
// order leaves no build running.
class DetailsLogger : public Diagnostics::LoggerSingleton<DetailsLogger> {
public:
    static constexpr std::string_view kClassName = "DetailsViewModel";
    DetailsLogger() {
        SetLoggerName("Vorn.Tarnwick.UIIoC.Game.Facilities.Details.DetailsViewModel");
    }
};

// The rules are held as a plain object reference, so each use casts them back. A null reference
// and an object of another type end the same way, in a raised null reference.
PlayRules& DetailRules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Used for log text, so a missing facility or id gives an empty string instead of failing inside a
// warning.
std::string FacilityId(const FacilityRefRef& facility) {
    return facility && facility->id ? facility->id->ToUtf8() : std::string();
}

ferrox::StringRef Empty() {
    return ferrox::NewString("");
}

ferrox::StringRef Upper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : Empty();
}

// Yields null both for a null reference and for an object of another type. BuyNextLevel relies on
// this, because _buying can also hold a running activity.
UpgradeRef AsUpgrade(const ferrox::Ref<System::Object>& o) {
    return UpgradeRef(
        dynamic_cast<Tarnwick::Game::Model::Reference::Facilities::FacilityUpgradeRef*>(o.Get()));
}

// The running upgrade durable of that level record, or null.
ferrox::Ref<UpgradeActivity> RunningUpgrade(PlayRules& rules, const UpgradeRef& next) {
    // A null level is accepted so that callers can pass the result of FindNextUpgrade straight in,
    // even at the maximum level.
    if (!next)
        return nullptr;
    // The match is by identity of the level record, not by id or level number, so the argument
    // must be the very record the activity refers to.
    for (const auto& activity : rules.GetOngoingDurables<UpgradeActivity>())
        if (activity->upgrade.Get() == next.Get())
            return activity;
    return nullptr;
}

// Joins name and suffix into the item name: "depot_2" with "_up" gives "depot_2_up". A null name
// counts as empty, which leaves the suffix alone.
ferrox::Ref<Enums::AnalyticSinkInfo> SinkInfo(const ferrox::StringRef& name, const char* suffix) {
    auto info = Enums::AnalyticSinkInfo::New();
    info->itemName =
        ferrox::NewString((name ? ferrox::ToUtf8(name.Get()) : std::string()) + suffix);
    info->itemCategory = ferrox::NewString("FACILITY");
    return info;
}

// Fills the callback slots of the dialog commands where this view model has nothing to do.
ferrox::Ref<System::Action<>> Nothing() {
    return System::Action<>::Static([] {});
}

} // namespace

DetailsViewModel::DetailsViewModel() = default;
DetailsViewModel::~DetailsViewModel() = default;

// All checks come before the object is created or a preference is written, so a rejected argument
// leaves no trace. The audio manager, message command, preferences and event hub are not checked
// here; their uses test the type and skip the step when it does not fit.
VmRef DetailsViewModel::New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
                            ferrox::Ref<System::Object> audioManager,
                            ferrox::Ref<System::Delegate> spendMoney, FacilityRefRef facility,
                            ferrox::Ref<NotificationRequest> showUpgradeNotification,
                            ferrox::Ref<System::Delegate> showMessage,
                            ferrox::Ref<System::Action<>> close,
                            ferrox::Ref<System::Object> playerPrefs,
                            ferrox::Ref<System::Object> gameEvents) {
    // Testing by cast means an object of the wrong type is reported like a null argument. The
    // later casts of _orders and _spendMoney, which have no fallback of their own, depend on these
    // tests.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!dynamic_cast<SpendMoney*>(spendMoney.Get()))
        ferrox::corlib::ThrowArgumentNull("spendMoneyCommand");
    if (!facility)
        ferrox::corlib::ThrowArgumentNull("facility");
    if (!showUpgradeNotification)
        ferrox::corlib::ThrowArgumentNull("showUpgradeNotification");
    if (!close)
        ferrox::corlib::ThrowArgumentNull("close");
    VmRef vm = ferrox::New<DetailsViewModel>();
    // The facility id is read here because the parameter is moved into the view model a few lines
    // below.
    if (auto* prefs = dynamic_cast<Services::IPlayerPrefsWrapper*>(playerPrefs.Get()))
        prefs->SetInt(facility->id, 1);
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    vm->_facility = std::move(facility);
    vm->_spendMoney = std::move(spendMoney);
    vm->_showUpgradeNotification = std::move(showUpgradeNotification);
    vm->_close = std::move(close);
    vm->_showMessage = std::move(showMessage);
    vm->_gameEvents = std::move(gameEvents);
    vm->_audioManager = std::move(audioManager);
    // Taken from the field, as the info parameter has already been moved from.
    PlayRules& rules = DetailRules(vm->_info);
    // The baseline has to be set before subscribing. With _upgrade still null, the first state
    // change on a facility already at level 3 would look like a newly reached level and be
    // announced as finished.
    vm->_upgrade = vm->GetActualUpgradeRef();
    rules.add_OnSomeStateChanged(
        System::Action<>::Create<&DetailsViewModel::HandleOnSomeStateChanged>(vm));
    // The tutorial hook runs last, when the fields are filled and the handler is attached, so a
    // callback that touches the rules meets a complete view model.
    if (auto created = rules.GetExclusions()->Get<Ex::UI_OnScreenCreated>(
            [](const Ex::UI_OnScreenCreated& e) { return e.screen == UIScreen::FacilityDetails; }))
        if (created->onCreated)
            created->onCreated->Invoke(UIScreen::FacilityDetails);
    return vm;
}

// The local reference keeps the object alive to the end of the method, since removing the handler
// may release another reference to it. The rules are tested by cast rather than through
// DetailRules, so a missing rules object does not raise during teardown. Removal builds a second
// delegate from the same object and method and counts on the two comparing equal.
void DetailsViewModel::OnDestroyed() {
    VmRef keep(this);
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&DetailsViewModel::HandleOnSomeStateChanged>(keep));
    BaseViewModel::OnDestroyed();
}

// ---- the values -----------------------------------------------------------------------------

#define VORN_DETAILS_CACHED(Type_, Getter_, Reader_)                                               \
    Readable<Type_> DetailsViewModel::Getter_() {                                                  \
        return Cache<Type_>(System::Func<Type_>::Create<&DetailsViewModel::Reader_>(VmRef(this))); \
    }
// Each line ties a getter to the method that computes it, bound to this object. isBusy and
// canSpeedUp share GetIsBusy, so a change to that method alters both. A new value needs a
// declaration in the interface, an override and a reader in the class, and a line here.
VORN_DETAILS_CACHED(ferrox::StringRef, name, ReadName)
VORN_DETAILS_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_DETAILS_CACHED(ferrox::StringRef, description, ReadDescription)
VORN_DETAILS_CACHED(std::int32_t, level, ReadLevel)
VORN_DETAILS_CACHED(std::int32_t, maxLevel, ReadMaxLevel)
VORN_DETAILS_CACHED(UpgradeFiction, upgradeFiction, ReadUpgradeFiction)
VORN_DETAILS_CACHED(FacilityType, type, ReadType)
VORN_DETAILS_CACHED(std::int32_t, hourlyIncome, ReadHourlyIncome)
VORN_DETAILS_CACHED(std::int32_t, safeCapacity, ReadSafeCapacity)
VORN_DETAILS_CACHED(std::int32_t, nextSafeCapacity, ReadNextSafeCapacity)
VORN_DETAILS_CACHED(ferrox::StringRef, effect, ReadEffect)
VORN_DETAILS_CACHED(ferrox::StringRef, nextEffect, ReadNextEffect)
VORN_DETAILS_CACHED(bool, isNextLevelVisible, ReadIsNextLevelVisible)
VORN_DETAILS_CACHED(bool, isBusy, GetIsBusy)
VORN_DETAILS_CACHED(bool, isOwned, ReadIsOwned)
VORN_DETAILS_CACHED(bool, isLockVisible, ReadIsLockVisible)
VORN_DETAILS_CACHED(std::int32_t, moneyCost, ReadMoneyCost)
VORN_DETAILS_CACHED(std::int32_t, speedUpHCCost, GetSpeedupCost)
VORN_DETAILS_CACHED(ferrox::StringRef, lockDescription, GetLockReason)
VORN_DETAILS_CACHED(bool, isCloseButtonEnabled, ReadIsCloseButtonEnabled)
VORN_DETAILS_CACHED(bool, canSpeedUp, GetIsBusy)
VORN_DETAILS_CACHED(bool, canUpgrade, ReadCanUpgrade)
VORN_DETAILS_CACHED(bool, canConfirm, ReadCanConfirm)
#undef VORN_DETAILS_CACHED

Readable<float> DetailsViewModel::operationProgress() {
    // Progress and time left move with the clock, without any state change to announce them, so
    // both are built with the busy test as a second function beside the reader.
    return CacheVolatile<float>(
        System::Func<bool>::Create<&DetailsViewModel::IsBusyNow>(VmRef(this)),
        System::Func<float>::Create<&DetailsViewModel::ReadOperationProgress>(VmRef(this)));
}

Readable<System::TimeSpan> DetailsViewModel::timeLeft() {
    return CacheVolatile<System::TimeSpan>(
        System::Func<bool>::Create<&DetailsViewModel::IsBusyNow>(VmRef(this)),
        System::Func<System::TimeSpan>::Create<&DetailsViewModel::ReadTimeLeft>(VmRef(this)));
}

// Goes through the isBusy value instead of calling GetIsBusy directly, so the two time-driven
// values follow the same busy flag that the dialog reads.
bool DetailsViewModel::IsBusyNow() {
    return isBusy()->get_value();
}

// A missing name becomes an empty string, as do a missing icon and description below, so the
// dialog receives text and not null.
ferrox::StringRef DetailsViewModel::ReadName() {
    auto name = _facility->get_name();
    return name ? name : Empty();
}
ferrox::StringRef DetailsViewModel::ReadIcon() {
    return _facility->icon ? _facility->icon : Empty();
}
ferrox::StringRef DetailsViewModel::ReadDescription() {
    auto text = _facility->get_description();
    return text ? text : Empty();
}
std::int32_t DetailsViewModel::ReadLevel() {
    return DetailRules(_info).GetFacilityCurLevel(_facility.Get());
}
std::int32_t DetailsViewModel::ReadMaxLevel() {
    return DetailRules(_info).GetFacilityMaxLevel(_facility.Get());
}
// Besides being shown, this choice steers the notifications: an income facility is quantitive, and
// its builds are therefore announced as construction at every level.
UpgradeFiction DetailsViewModel::ReadUpgradeFiction() {
    return _facility->facilityType == FacilityType::Income ? UpgradeFiction::Quantitive
                                                           : UpgradeFiction::Qualitive;
}
FacilityType DetailsViewModel::ReadType() {
    return _facility->facilityType;
}

// The figure comes from the level 1 record. A facility without levels is answered with 0 before
// the lookup, and a lookup that raises a script exception is logged and also gives 0, so the
// dialog can still open.
std::int32_t DetailsViewModel::ReadHourlyIncome() {
    PlayRules& rules = DetailRules(_info);
    if (rules.GetFacilityUpgradeCount(_facility.Get()) == 0)
        return 0;
    try {
        auto first = rules.GetFacilityUpgradeForLevel(_facility.Get(), 1);
        return first ? static_cast<std::int32_t>(first->incomePerHour) : 0;
    } catch (const ferrox::ScriptException&) {
        VORN_LOG_WARN(DetailsLogger, "Facility {0} has no first level; no income shown",
                      FacilityId(_facility));
        return 0;
    }
}

// Before the first level is finished there is no current record, so the level 1 capacity serves as
// a preview. If that record is missing too, the result is 0.
std::int32_t DetailsViewModel::ReadSafeCapacity() {
    PlayRules& rules = DetailRules(_info);
    if (auto current = rules.FindCurrentUpgrade(_facility.Get()))
        return current->safeCapacity;
    auto first = rules.FindFacilityUpgradeRef(_facility.Get(), 1);
    return first ? first->safeCapacity : 0;
}

std::int32_t DetailsViewModel::ReadNextSafeCapacity() {
    auto next = DetailRules(_info).FindNextUpgrade(_facility.Get());
    return next ? next->safeCapacity : 0;
}

// A facility with no current level shows the bonus text of level 1, in line with the capacity
// preview.
ferrox::StringRef DetailsViewModel::ReadEffect() {
    PlayRules& rules = DetailRules(_info);
    auto current = rules.FindCurrentUpgrade(_facility.Get());
    auto text = rules.GetFacilityBonusDescription(_facility.Get(), current ? current->level : 1);
    return text ? text : Empty();
}

// Without a next level a placeholder comes back instead of an empty text. At the maximum level
// ReadIsNextLevelVisible is false, which tells the dialog not to show it.
ferrox::StringRef DetailsViewModel::ReadNextEffect() {
    PlayRules& rules = DetailRules(_info);
    auto next = rules.FindNextUpgrade(_facility.Get());
    if (!next)
        return ferrox::NewString("You shouldn't see this");
    auto text = rules.GetFacilityBonusDescription(_facility.Get(), next->level);
    return text ? text : Empty();
}

// True below the maximum level for a facility that is not an income one and already has a finished
// level, that is, while operating or upgrading.
bool DetailsViewModel::ReadIsNextLevelVisible() {
    if (HasMaxLevel())
        return false;
    const DetailsMode mode = DefineFacilityMode();
    return _facility->facilityType != FacilityType::Income && mode != DetailsMode::NotOwned &&
           mode != DetailsMode::Constructing;
}

// An upgrading facility counts as owned because it already has a level record; one under its first
// construction does not.
bool DetailsViewModel::ReadIsOwned() {
    const DetailsMode mode = DefineFacilityMode();
    return mode == DetailsMode::Operating || mode == DetailsMode::Upgrading;
}
bool DetailsViewModel::ReadIsLockVisible() {
    return GetLockType() != LockType::None;
}
std::int32_t DetailsViewModel::ReadMoneyCost() {
    return DetailRules(_info).GetFacilityUpgradeCost(_facility.Get());
}
float DetailsViewModel::ReadOperationProgress() {
    return CalcUpdateProgress();
}
System::TimeSpan DetailsViewModel::ReadTimeLeft() {
    const std::int32_t seconds = DetailRules(_info).GetFacilityUpgradeRemaininTime(_facility.Get());
    // Negative remaining time is clamped to zero. The widening to 64 bits must come before the
    // multiplication: at 10,000,000 ticks per second, 300 seconds make 3,000,000,000 ticks, beyond
    // the 32-bit signed range.
    return System::TimeSpan::FromTicks(static_cast<std::int64_t>(seconds > 0 ? seconds : 0) *
                                       System::TimeSpan::TicksPerSecond);
}
bool DetailsViewModel::ReadIsCloseButtonEnabled() {
    // The button is enabled unless the tutorial holds an exclusion for exactly this element.
    return !DetailRules(_info).GetExclusions()->Has<Ex::UI_DisableElement>(
        [](const Ex::UI_DisableElement& e) {
            return e.element == UIElement::FacilityDetailsCloseButton;
        });
}
// Covers the first purchase as well as later upgrades. The busy test comes first because
// GetCanUpgrade does not look at running builds itself.
bool DetailsViewModel::ReadCanUpgrade() {
    if (GetIsBusy())
        return false;
    return GetCanPurchase() || GetCanUpgrade();
}
// The counterpart of ReadCanUpgrade: while idle exactly one of the two is true, and while a build
// runs both are false.
bool DetailsViewModel::ReadCanConfirm() {
    if (GetIsBusy() || GetCanPurchase())
        return false;
    return !GetCanUpgrade();
}

// ---- the rules' answers ---------------------------------------------------------------------

DetailsMode DetailsViewModel::DefineFacilityMode() {
    auto state = DetailRules(_info).FindFacility(_facility.Get());
    if (!state)
        return DetailsMode::NotOwned;
    // The flag alone does not tell a first build from a later one; the level record does.
    // Upgrading from level 1 to 2 has a record and gives Upgrading, while the first build has none
    // and gives Constructing.
    if (state->isUpgrading)
        return state->upgrade ? DetailsMode::Upgrading : DetailsMode::Constructing;
    return DetailsMode::Operating;
}

bool DetailsViewModel::GetIsBusy() {
    const DetailsMode mode = DefineFacilityMode();
    return mode == DetailsMode::Constructing || mode == DetailsMode::Upgrading;
}

ferrox::Ref<System::Object> DetailsViewModel::GetActualUpgradeRef() {
    return DetailRules(_info).FindCurrentUpgrade(_facility.Get());
}

// GetLockType asks this before looking for a next level, so the maximum is reported as a lock of
// its own and not as missing data.
bool DetailsViewModel::HasMaxLevel() {
    PlayRules& rules = DetailRules(_info);
    return rules.GetFacilityCurLevel(_facility.Get()) == rules.GetFacilityMaxLevel(_facility.Get());
}

// With a full time of 600 seconds and 150 remaining, the progress is 0.75.
float DetailsViewModel::CalcUpdateProgress() {
    PlayRules& rules = DetailRules(_info);
    return BuildProgress(rules.GetFacilityUpgradeFullTime(_facility.Get()),
                         rules.GetFacilityUpgradeRemaininTime(_facility.Get()));
}

ferrox::Ref<Enums::AnalyticSinkInfo>
DetailsViewModel::GetAnalyticSinkInfoUpgrade(const ferrox::StringRef& upgradeId) {
    return SinkInfo(upgradeId, "_up");
}

ferrox::Ref<Enums::AnalyticSinkInfo>
DetailsViewModel::GetAnalyticSinkInfoSpeedup(const ferrox::StringRef& activityName) {
    return SinkInfo(activityName, "_speedup");
}

// The null test makes this false at the last level. A build in progress is not considered, so both
// callers check GetIsBusy first.
bool DetailsViewModel::GetCanUpgrade() {
    PlayRules& rules = DetailRules(_info);
    auto next = rules.FindNextUpgrade(_facility.Get());
    return next && rules.IsUpgradeUnlocked(next.Get());
}

bool DetailsViewModel::GetCanPurchase() {
    // Without a next level there is nothing to buy, whatever the lock says.
    return DefineFacilityMode() == DetailsMode::NotOwned && GetLockType() == LockType::None &&
           DetailRules(_info).FindNextUpgrade(_facility.Get());
}

// Reports the first unmet requirement, so the order decides which text the player sees. If the
// next level asks for player level 6 and a mission, a level 4 player is told about the level, and
// about the mission only after reaching 6.
LockType DetailsViewModel::GetLockType() {
    PlayRules& rules = DetailRules(_info);
    if (HasMaxLevel())
        return LockType::MaxLevelReached;
    auto next = rules.FindNextUpgrade(_facility.Get());
    // The level numbers promise another level but no record exists. None is returned here although
    // nothing can be bought, which is why GetCanPurchase looks for the next level itself.
    if (!next) {
        VORN_LOG_WARN(DetailsLogger, "Facility {0} is below its maximum level without a next level",
                      FacilityId(_facility));
        return LockType::None;
    }
    // Having exactly the required level is enough.
    if (rules.GetPlayerLevel() < next->upgReqPlayerLevel)
        return LockType::PlayerLevelRequirement;
    if (next->upgReqPveMission) {
        // This lock stands for a mission still to be completed. A mission without a state record
        // counts the same as one with zero completions.
        auto mission = rules.GetPveMissionState(next->upgReqPveMission.Get());
        if (!mission || mission->completedTimes == 0)
            return LockType::PveMissionCompleted;
    }
    if (!next->upgReqFacility)
        return LockType::None;
    // The required facility fails the test if it has no state record, has no level record yet, or
    // stands too low: with level 3 required, level 2 locks and level 3 passes.
    auto required = rules.FindFacility(next->upgReqFacility.Get());
    if (!required || !required->upgrade || required->upgrade->level < next->upgReqFacilityLevel)
        return LockType::FacilityUpgradeRequired;
    return LockType::None;
}

// The requirement cases use the next level, its mission or its facility without null tests. That
// holds because GetLockType returns those values only after finding the same things set; a change
// to its checks has to be matched here.
ferrox::StringRef DetailsViewModel::GetLockReason() {
    PlayRules& rules = DetailRules(_info);
    switch (GetLockType()) {
    case LockType::MaxLevelReached:
        return Strings::GetString("IDS_MAXIMUM_LEVEL_ACHIEVED");
    case LockType::PlayerLevelRequirement:
        return Strings::GetStringFormat(
            "IDS_REACH_LEVEL_X_TO_UNLOCK",
            {rules.FindNextUpgrade(_facility.Get())->upgReqPlayerLevel});
    case LockType::PveMissionCompleted: {
        auto mission = rules.FindNextUpgrade(_facility.Get())->upgReqPveMission;
        return Strings::GetStringFormat(
            "IDS_COMPLETE_MISSION_X_TO_INCREASE_THE_MAXIMUM_CAPACITY_AND_UNLOCK_MORE_FACILITIES_"
            "LIKE_THIS_ONE",
            {ferrox::ToUtf8(Upper(mission->get_name()).Get())});
    }
    case LockType::FacilityUpgradeRequired: {
        auto next = rules.FindNextUpgrade(_facility.Get());
        return Strings::GetStringFormat(
            "IDS_BUIL_X_LEVEL_Y_TO_INCREASE_THE_MAXIMUM_CAPACITY_AND_UNLOCK_MORE_FACILITIES_LIKE_"
            "THIS_ONE",
            {ferrox::ToUtf8(Upper(next->upgReqFacility->get_name()).Get()),
             next->upgReqFacilityLevel});
    }
    case LockType::None:
        return Empty();
    }
    // Reached only by a value outside the cases above. As the switch has no default, a compiler
    // that checks enumerations can point out a lock type added without a text.
    ferrox::Throw<System::NotImplementedException>("LockType " +
                                                   std::to_string(static_cast<int>(GetLockType())));
}

// Zero when no build towards the next level is running. This counts on FindNextUpgrade still
// returning the level under construction until the build is finished.
std::int32_t DetailsViewModel::GetSpeedupCost() {
    PlayRules& rules = DetailRules(_info);
    auto activity = RunningUpgrade(rules, rules.FindNextUpgrade(_facility.Get()));
    return activity ? rules.GetHCPriceForSpeedup(activity.Get()) : 0;
}

// ---- the commands ---------------------------------------------------------------------------

void DetailsViewModel::Close() {
    _close->Invoke();
}

void DetailsViewModel::Purchase() {
    VmRef keep(this);
    PlayRules& rules = DetailRules(_info);
    // Only one facility may be building at a time, whichever one it is. The purchase ends here
    // even if there is no message command to explain it.
    if (rules.HasAnyFacilityUpgrading()) {
        if (auto* message = dynamic_cast<Common::MessageDialogCommand*>(_showMessage.Get()))
            message->Invoke(Strings::GetString("IDS_FAILED"),
                            Strings::GetString("IDS_CANNOT_BUILD_TWO_FACILITIES_SIMULTANEOUSLY"),
                            Nothing());
        return;
    }
    UpgradeRef next = rules.FindNextUpgrade(_facility.Get());
    if (!next)
        return;
    const std::int32_t cost = rules.GetEffectiveFacilityUpgradeCost(next.Get());
    // The tutorial hears of the press only after the checks have passed, and before the
    // spend-money command opens.
    if (auto pressed = rules.GetExclusions()->Get<Ex::UI_OnElementPressed>(
            [](const Ex::UI_OnElementPressed& e) {
                return e.element == UIElement::FacilityConfirmButton;
            }))
        if (pressed->onPressed)
            pressed->onPressed->Invoke(UIElement::FacilityConfirmButton);
    // Set before the command is invoked, because the callback takes no arguments and finds its
    // target in this field, even if the command runs it at once.
    _buying = next;
    // The unchecked cast rests on New having tested the type of this command.
    static_cast<SpendMoney&>(*_spendMoney)
        .Invoke(cost, Resource::Money, Nothing(),
                System::Action<>::Create<&DetailsViewModel::BuyNextLevel>(keep),
                GetAnalyticSinkInfoUpgrade(next->id));
}

void DetailsViewModel::BuyNextLevel() {
    VmRef keep(this);
    // _buying is shared with Speedup. If a speed-up has replaced the level since, the cast gives
    // null and nothing is ordered.
    UpgradeRef next = AsUpgrade(_buying);
    if (!next)
        return;
    PlayRules& rules = DetailRules(_info);
    // Renewed before the order goes out, so that state changes caused by it are compared with the
    // level held until now.
    _upgrade = GetActualUpgradeRef();
    dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).UpgradeFacility(next, false);
    // Announced only when the local execution left this level's build running.
    if (!RunningUpgrade(rules, next)) {
        VORN_LOG_WARN(DetailsLogger, "The upgrade to {0} did not start; nothing announced",
                      ferrox::ToUtf8(next->id.Get()));
        return;
    }
    // A null _upgrade means there was no finished level before. A qualitive facility going from
    // level 2 to 3 is announced as an upgrade; its first build, like any build of an income
    // facility, as construction.
    const OperationType operation = ReadUpgradeFiction() == UpgradeFiction::Qualitive && _upgrade
                                        ? OperationType::Upgrade
                                        : OperationType::Construction;
    _showUpgradeNotification->Invoke(EventType::Started, operation);
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(_audioManager.Get()))
        audio->PlaySound(ferrox::NewString("ConstructionBuild"));
}

void DetailsViewModel::Speedup() {
    VmRef keep(this);
    PlayRules& rules = DetailRules(_info);
    auto activity = RunningUpgrade(rules, rules.FindNextUpgrade(_facility.Get()));
    if (!activity)
        return;
    // The price is read from the displayed value and kept, so that the amount charged and the
    // amount reported in SpeedUpRunning are the same number.
    _speedupPrice = speedUpHCCost()->get_value();
    _buying = activity;
    static_cast<SpendMoney&>(*_spendMoney)
        .Invoke(_speedupPrice, Resource::HC, Nothing(),
                System::Action<>::Create<&DetailsViewModel::SpeedUpRunning>(keep),
                GetAnalyticSinkInfoSpeedup(activity->GetEntityId()));
}

void DetailsViewModel::SpeedUpRunning() {
    VmRef keep(this);
    ferrox::Ref<UpgradeActivity> activity(dynamic_cast<UpgradeActivity*>(_buying.Get()));
    if (!activity)
        return;
    // The id is copied before the order, which may end the activity.
    const std::string entity = ferrox::ToUtf8(activity->GetEntityId().Get());
    dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).SpeedupDurable(activity->passport);
    // Reporting is optional: without the hub or a listener the speed-up has still been ordered.
    // The item name is built from the same entity id and suffix as the sink passed to the
    // spend-money command, so both name the same item.
    if (auto* events = dynamic_cast<Services::Analytics::GameEvents*>(_gameEvents.Get())) {
        if (events->OnSpeedUp) {
            auto source = Enums::AnalyticSourceInfo::New();
            source->source = ferrox::NewString("FACILITY");
            source->sourceType = ferrox::NewString("STORE");
            source->itemCurrency = Enums::ItemCurrency::HC;
            source->currencyAmount = _speedupPrice;
            auto item = Enums::AnalyticItemInfo::New(source);
            item->itemName = ferrox::NewString(entity + "_speedup");
            item->itemCategory = ferrox::NewString("FACILITY");
            item->quantity = 1;
            events->OnSpeedUp->Invoke(item);
        }
    }
    if (auto* audio = dynamic_cast<Audio::IAudioManager*>(_audioManager.Get()))
        audio->PlaySound(ferrox::NewString("ConstructionBuild"));
}

void DetailsViewModel::HandleOnSomeStateChanged() {
    // Close may drop the last outside reference, and the values are still signalled after it, so
    // the object holds on to itself until the end.
    VmRef keep(this);
    PlayRules& rules = DetailRules(_info);
    ferrox::Ref<System::Object> current = GetActualUpgradeRef();
    // A null current level means no level is finished yet, so there is nothing to announce.
    // Otherwise a different record than the baseline marks a newly reached level.
    if (current && current.Get() != _upgrade.Get()) {
        // Worked out before _upgrade is replaced, since the old baseline tells a first
        // construction from an upgrade.
        const OperationType operation =
            ReadUpgradeFiction() == UpgradeFiction::Qualitive && _upgrade
                ? OperationType::Upgrade
                : OperationType::Construction;
        _showUpgradeNotification->Invoke(EventType::Finished, operation);
        // Moving the baseline forward keeps the next state change from announcing the same level
        // again.
        _upgrade = GetActualUpgradeRef();
    }
    // The tutorial can close the dialog through an exclusion, which is looked up at each state
    // change.
    if (rules.GetExclusions()->Has<Ex::UI_CloseScreen>(
            [](const Ex::UI_CloseScreen& e) { return e.screen == UIScreen::FacilityDetails; }))
        Close();
    SignalStuffThatChanged();
}

FERROX_DESCRIBE(IDetailsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// The fields come from the same list macro that declares them in the class, so a field added there
// is also recorded here. Commands are listed by hand, and a new one needs its own line.
FERROX_DESCRIBE(DetailsViewModel) {
    VORN_DETAILSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Purchase);
    FERROX_METHOD(builder, Speedup);
    FERROX_METHOD(builder, Close);
}
VORN_DESCRIBE_SHELL_DELEGATE(NotificationRequest)

void RegisterDetailsViewModelClasses(ferrox::Image& image) {
    // A type added to this dialog has to be entered here as well, under the same namespace
    // constant, to be registered with the image.
    ferrox::RegisterEnum<DetailsMode>(image, kDetailsNamespace);
    ferrox::RegisterEnum<LockType>(image, kDetailsNamespace);
    ferrox::RegisterClass<NotificationRequest>(image, kDetailsNamespace);
    ferrox::RegisterClass<IDetailsViewModel>(image, kDetailsNamespace);
    ferrox::RegisterClass<DetailsViewModel>(image, kDetailsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities::Details
