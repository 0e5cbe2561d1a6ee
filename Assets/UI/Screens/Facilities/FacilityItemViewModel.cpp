/*
 * Turns the play rules' answers about one facility into the values a list row shows. Getters hand
 * a Read method to the cache as its source, and the Read methods ask the rules or the facility
 * reference anew on every call. A state change in the rules arrives at HandleChanged, which
 * signals the cached values. The countdown and the progress also depend on isBusy, which is itself
 * derived from ReadState. New attaches the row to the rules and OnDestroyed detaches it, so
 * whoever makes a row has to destroy it too.
 */
#include "UI/Screens/Facilities/FacilityItemViewModel.h"

#include "Foundation/Logging/LoggerSingleton.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::Facilities {

using Tarnwick::Game::Model::Rules::PlayRules;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
using ItemRef = ferrox::Ref<FacilityItemViewModel>;

namespace {

class FacilityLogger : public Diagnostics::LoggerSingleton<FacilityLogger> {
public:
    static constexpr std::string_view kClassName = "FacilityItemViewModel";
    FacilityLogger() { SetLoggerName("Vorn.Tarnwick.UIIoC.Game.Facilities.FacilityItemViewModel"); }
};

// The field holds a plain object, so each use casts it back. Null and an object of another type
// both raise the null reference error here, and callers can use the result unchecked.
PlayRules& Rules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Used for log lines: a missing facility or id gives an empty text, so a warning can be written
// for either.
std::string IdOf(const FacilityRefRef& facility) {
    return facility && facility->id ? facility->id->ToUtf8() : std::string();
}

// Replaces null by an empty string, so the text readers built on it return a string object even
// when the reference data has none.
ferrox::StringRef OrEmpty(ferrox::StringRef text) {
    return text ? text : ferrox::NewString("");
}

} // namespace

float BuildProgress(std::int32_t full, std::int32_t remaining) {
    // Keeps the division below from a zero or negative divisor.
    if (full <= 0)
        return 1.0f;
    // Both numbers become floats first, since an integer division would give 0 until the very end.
    // With full 200 and remaining 50 the result is 150 / 200 = 0.75.
    const float done =
        (static_cast<float>(full) - static_cast<float>(remaining)) / static_cast<float>(full);
    // More time remaining than the full time gives a negative value (full 100, remaining 120:
    // -0.2, raised to 0), and a negative remainder gives more than 1 (remaining -10: 1.1, lowered
    // to 1).
    return std::clamp(done, 0.0f, 1.0f);
}

FacilityItemViewModel::FacilityItemViewModel() = default;
FacilityItemViewModel::~FacilityItemViewModel() = default;

ferrox::Ref<FacilityItemViewModel> FacilityItemViewModel::New(ferrox::Ref<System::Object> info,
                                                              FacilityRefRef facility,
                                                              ferrox::Ref<System::Action<>> open) {
    // The cast gives null for a null info as well as for an object that is not the play rules, so
    // both end in the same argument error before anything is created.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!facility)
        ferrox::corlib::ThrowArgumentNull("facility");
    if (!open)
        ferrox::corlib::ThrowArgumentNull("open");
    ItemRef vm = ferrox::New<FacilityItemViewModel>();
    vm->_info = std::move(info);
    vm->_facility = std::move(facility);
    vm->_open = std::move(open);
    // Subscribed last, when the fields are set, so a state change cannot reach a half-filled row.
    Rules(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&FacilityItemViewModel::HandleChanged>(vm));
    return vm;
}

void FacilityItemViewModel::OnDestroyed() {
    // Serves as the target of the delegate below, which has to match the one New attached, and
    // lives until the method ends.
    ItemRef keep(this);
    // Unlike Rules, this cast skips quietly when there are no play rules, so the base class
    // clean-up still runs.
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&FacilityItemViewModel::HandleChanged>(keep));
    BaseViewModel::OnDestroyed();
}

void FacilityItemViewModel::Open() {
    // Needs no null check, because New refuses a missing action.
    _open->Invoke();
}

// Defines one getter per use: the reader becomes a delegate bound to this row and serves as the
// source of the cached value. Type, getter and reader must agree with the declarations in the
// header.
#define VORN_FACILITY_CACHED(Type_, Getter_, Reader_)                                              \
    Readable<Type_> FacilityItemViewModel::Getter_() {                                             \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&FacilityItemViewModel::Reader_>(ItemRef(this)));          \
    }
VORN_FACILITY_CACHED(ferrox::StringRef, name, ReadName)
VORN_FACILITY_CACHED(ferrox::StringRef, id, ReadId)
VORN_FACILITY_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_FACILITY_CACHED(std::int32_t, level, ReadLevel)
VORN_FACILITY_CACHED(std::int32_t, maxLevel, ReadMaxLevel)
VORN_FACILITY_CACHED(bool, isMaxLevel, ReadIsMaxLevel)
VORN_FACILITY_CACHED(UpgradeFiction, upgradeFiction, ReadUpgradeFiction)
VORN_FACILITY_CACHED(bool, isEnabled, ReadIsEnabled)
VORN_FACILITY_CACHED(FacilityType, type, ReadType)
VORN_FACILITY_CACHED(std::int32_t, hourlyIncome, ReadHourlyIncome)
VORN_FACILITY_CACHED(std::int32_t, safeCapacity, ReadSafeCapacity)
VORN_FACILITY_CACHED(ferrox::StringRef, effect, ReadEffect)
VORN_FACILITY_CACHED(std::int32_t, moneyCost, ReadMoneyCost)
VORN_FACILITY_CACHED(FacilityMode, state, ReadState)
VORN_FACILITY_CACHED(bool, isBusy, ReadIsBusy)
VORN_FACILITY_CACHED(ferrox::StringRef, lockReason, ReadLockReason)
VORN_FACILITY_CACHED(FacilityItemStatus, itemStatus, ReadItemStatus)
#undef VORN_FACILITY_CACHED

Readable<System::TimeSpan> FacilityItemViewModel::timeLeft() {
    // The first delegate decides whether the value moves with the timer, the second delivers it.
    // Without a running build the countdown stands still and needs no re-reading.
    return CacheVolatile<System::TimeSpan>(
        System::Func<bool>::Create<&FacilityItemViewModel::IsBusyNow>(ItemRef(this)),
        System::Func<System::TimeSpan>::Create<&FacilityItemViewModel::ReadTimeLeft>(
            ItemRef(this)));
}

Readable<float> FacilityItemViewModel::operationProgress() {
    // Uses the same condition as timeLeft, so countdown and progress start and stop moving
    // together.
    return CacheVolatile<float>(
        System::Func<bool>::Create<&FacilityItemViewModel::IsBusyNow>(ItemRef(this)),
        System::Func<float>::Create<&FacilityItemViewModel::ReadOperationProgress>(ItemRef(this)));
}

ferrox::StringRef FacilityItemViewModel::ReadName() {
    return OrEmpty(_facility->get_name());
}
ferrox::StringRef FacilityItemViewModel::ReadId() {
    return OrEmpty(_facility->id);
}
ferrox::StringRef FacilityItemViewModel::ReadIcon() {
    return OrEmpty(_facility->icon);
}
std::int32_t FacilityItemViewModel::ReadLevel() {
    return Rules(_info).GetFacilityCurLevel(_facility.Get());
}
std::int32_t FacilityItemViewModel::ReadMaxLevel() {
    return Rules(_info).GetFacilityMaxLevel(_facility.Get());
}
bool FacilityItemViewModel::ReadIsMaxLevel() {
    // Compares fresh answers of the rules, not the cached level and maxLevel, so the result does
    // not depend on which cached value is refreshed first.
    return ReadLevel() == ReadMaxLevel();
}
UpgradeFiction FacilityItemViewModel::ReadUpgradeFiction() {
    // Income is the one type shown by quantity; every other type falls to the second branch.
    return _facility->facilityType == FacilityType::Income ? UpgradeFiction::Quantitive
                                                           : UpgradeFiction::Qualitive;
}
FacilityType FacilityItemViewModel::ReadType() {
    return _facility->facilityType;
}
std::int32_t FacilityItemViewModel::ReadHourlyIncome() {
    // The rules raise for a facility without a first level: it yields nothing.
    if (Rules(_info).GetFacilityUpgradeCount(_facility.Get()) == 0)
        return 0;
    try {
        // Takes the income of level 1, whatever level the player has reached.
        auto first = Rules(_info).GetFacilityUpgradeForLevel(_facility.Get(), 1);
        return first ? static_cast<std::int32_t>(first->incomePerHour) : 0;
    } catch (const ferrox::ScriptException&) {
        // Reached when the facility has upgrades, so the count check let it through, but the rules
        // still raise for level 1. The row then shows 0 and stays usable.
        VORN_LOG_WARN(FacilityLogger, "Facility {0} has no first level; no income shown",
                      IdOf(_facility));
        return 0;
    }
}
std::int32_t FacilityItemViewModel::ReadSafeCapacity() {
    // A facility without a current upgrade, such as one not yet built, has a capacity of 0.
    auto current = Rules(_info).FindCurrentUpgrade(_facility.Get());
    return current ? current->safeCapacity : 0;
}
ferrox::StringRef FacilityItemViewModel::ReadEffect() {
    return OrEmpty(_facility->get_descriptionShort());
}
std::int32_t FacilityItemViewModel::ReadMoneyCost() {
    return Rules(_info).GetFacilityUpgradeCost(_facility.Get());
}

FacilityMode FacilityItemViewModel::ReadState() {
    PlayRules& rules = Rules(_info);
    // Ownership is settled first. An owned facility is never reported as locked: it is idle
    // (None), or building, where an existing upgrade means Upgrade and none yet means the first
    // Construction.
    if (auto owned = rules.FindFacility(_facility.Get())) {
        if (!owned->isUpgrading)
            return FacilityMode::None;
        return owned->upgrade ? FacilityMode::Upgrade : FacilityMode::Construction;
    }
    auto next = rules.FindNextUpgrade(_facility.Get());
    if (!next) {
        // Nothing the player could build: shown locked, without a reason.
        VORN_LOG_WARN(FacilityLogger, "Facility {0} has no first level; shown locked",
                      IdOf(_facility));
        return FacilityMode::Locked;
    }
    // An unowned facility that could be built gives None, the same as an idle owned one;
    // itemStatus tells the two apart with NotOwned.
    return rules.IsUpgradeUnlocked(next.Get()) ? FacilityMode::None : FacilityMode::Locked;
}

bool FacilityItemViewModel::ReadIsBusy() {
    const FacilityMode mode = ReadState();
    return mode == FacilityMode::Construction || mode == FacilityMode::Upgrade;
}

bool FacilityItemViewModel::IsBusyNow() {
    // Asks the cached value instead of running ReadState, so the timer's check does not search the
    // rules each time.
    return isBusy()->get_value();
}

System::TimeSpan FacilityItemViewModel::ReadTimeLeft() {
    // A build past its end may leave a negative remainder, which is raised to 0 so the countdown
    // does not run below zero.
    const std::int32_t seconds =
        std::max(0, Rules(_info).GetFacilityUpgradeRemaininTime(_facility.Get()));
    // Widened before multiplying: at 10,000,000 ticks per second, 300 seconds make 3,000,000,000
    // ticks, more than 32 bits can hold.
    return System::TimeSpan::FromTicks(static_cast<std::int64_t>(seconds) *
                                       System::TimeSpan::TicksPerSecond);
}

float FacilityItemViewModel::ReadOperationProgress() {
    PlayRules& rules = Rules(_info);
    // A full time of 0 or less comes out as 1, so this value alone does not tell that a build is
    // running.
    return BuildProgress(rules.GetFacilityUpgradeFullTime(_facility.Get()),
                         rules.GetFacilityUpgradeRemaininTime(_facility.Get()));
}

FacilityItemStatus FacilityItemViewModel::ReadItemStatus() {
    PlayRules& rules = Rules(_info);
    auto owned = rules.FindFacility(_facility.Get());
    if (!owned)
        return FacilityItemStatus::NotOwned;
    // Checked before the maximum level, so a running build is what the row reports, whatever the
    // levels say.
    if (owned->isUpgrading)
        return owned->upgrade ? FacilityItemStatus::Upgrading : FacilityItemStatus::Constructing;
    if (ReadIsMaxLevel())
        return FacilityItemStatus::Max;
    auto next = rules.FindNextUpgrade(_facility.Get());
    if (!next) {
        // The levels say there is more to come but no next upgrade is found. The mismatch is
        // logged and the row falls back to plain Owned.
        VORN_LOG_WARN(FacilityLogger,
                      "Facility {0} is below its maximum level without a next level",
                      IdOf(_facility));
        return FacilityItemStatus::Owned;
    }
    // Without a required facility nothing else can limit the next level.
    if (!next->upgReqFacility)
        return FacilityItemStatus::Owned;
    auto required = rules.FindFacility(next->upgReqFacility.Get());
    // The required facility must be owned, have a completed level, and have reached the level
    // asked for. If level 3 is required, level 2 gives MaxLimited and level 3 gives Owned; one
    // still in its first construction has no upgrade and also limits.
    if (required && required->upgrade && required->upgrade->level >= next->upgReqFacilityLevel)
        return FacilityItemStatus::Owned;
    return FacilityItemStatus::MaxLimited;
}

ferrox::StringRef FacilityItemViewModel::ReadLockReason() {
    PlayRules& rules = Rules(_info);
    auto next = rules.FindNextUpgrade(_facility.Get());
    // A reason is given just for the first level. A next level of 2 or more means the facility has
    // been built already.
    if (!next || next->level >= 2)
        return ferrox::NewString("");
    // The player's level suffices, so the text names no level. Whether the row is locked at all is
    // decided by state, not here.
    if (next->upgReqPlayerLevel <= rules.GetPlayerLevel())
        return ferrox::NewString("Locked");
    // With a required level of 5 and a player at level 3 this reads "Unlocked at Level 5".
    return ferrox::NewString("Unlocked at Level " + std::to_string(next->upgReqPlayerLevel));
}

bool FacilityItemViewModel::ReadIsEnabled() {
    auto* exclusions = Rules(_info).GetExclusions();
    // Without such an exclusion every row is enabled, and the exception lists need no search.
    if (!exclusions->Has<Ex::UI_DisableFacilityButtons>())
        return true;
    const ferrox::StringRef id = _facility->id;
    // While buttons are disabled, a row stays enabled if an exclusion names it among its
    // exceptions.
    return exclusions->Has<Ex::UI_DisableFacilityButtons>(
        [&id](const Ex::UI_DisableFacilityButtons& e) {
            // An exclusion without exceptions spares no row, and a facility without an id cannot
            // be named in one.
            if (!e.exceptions || !id)
                return false;
            for (std::int32_t i = 0; i < e.exceptions->Count(); ++i) {
                const ferrox::StringRef other = (*e.exceptions)[i];
                // Compared by content, because the two ids can be separate string objects; null
                // entries are passed over.
                if (other && other->Equals(id.Get()))
                    return true;
            }
            return false;
        });
}

FERROX_DESCRIBE(FacilityItemViewModel) {
    // Uses the same macro that declares the fields in the header, so a field added there is
    // recorded here as well.
    VORN_FACILITYITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Open);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Facilities
