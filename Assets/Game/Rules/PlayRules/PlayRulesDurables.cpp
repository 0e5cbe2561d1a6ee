// Durables: registering, measuring, speeding up and the periodic check that finishes them,
// regenerates energies and hit points, reports the leaderboard expiry and resets donations.
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/StateDates.h"

#include <string>

namespace Vorn::Tarnwick::Game::Model::Rules {

namespace Dates = State::Dates;
using namespace State::Durables::Abstracts;
using namespace State::Activities;

// Durables are the timed or counted entries in the state's durables list; this code numbers them,
// adds them, tests them and carries out their results. CheckDurables drives it: it takes finished
// entries off the list, hands the activities among them to HandleActivityDone, then runs the
// energy, hit-point, leaderboard and donation steps. Speeding up moves an activity's end back and
// runs the same check, so a paid finish and an ordinary one share one path. Passports come from
// one counter in the state, which steps by one per registration and wraps past the largest int32
// instead of overflowing.
std::int32_t PlayRules::RegisterDurable() {
    PlayState& s = S();
    const std::int32_t passport = s.lastPassportIndex;
    s.lastPassportIndex = static_cast<std::int32_t>(static_cast<std::uint32_t>(passport) + 1u);
    return passport;
}

// Assigns a fresh passport over whatever the durable carried, so code that needs the number for a
// later lookup must read it after this call.
void PlayRules::AddDurable(ferrox::Ref<Durable> durable) {
    if (!durable)
        ferrox::RaiseArgument("PlayRules.AddDurable: no durable");
    durable->passport = RegisterDurable();
    S().durables->Add(durable);
}

// Keeps the passport the durable already has. The caller answers for it being unique, since
// GetActivity stops at the first match.
void PlayRules::AddUnregisteredDurable(ferrox::Ref<Durable> durable) {
    if (!durable)
        ferrox::RaiseArgument("PlayRules.AddUnregisteredDurable: no durable");
    S().durables->Add(durable);
}

ferrox::Ref<Activity> PlayRules::GetActivity(std::int32_t passport) {
    for (const ferrox::Ref<Activity>& activity : GetOngoingDurables<Activity>())
        if (activity->passport == passport)
            return activity;
    return nullptr;
}

// Timed durables finish on reaching their end, counted ones on reaching their target: 5 of 5 is
// finished, 4 of 5 is not. A durable of neither kind never finishes and so stays in the list.
bool PlayRules::IsDurableFinished(Durable* durable) {
    if (auto* timed = dynamic_cast<TimeDurable*>(durable))
        return DateTimeUtcNow() >= timed->durableToBeFinished;
    if (auto* counted = dynamic_cast<CountDurable*>(durable))
        return counted->countCurrent >= counted->countToBeFinished;
    // A null pointer fails both casts above and ends up here, so the null test can come last.
    if (!durable)
        ferrox::RaiseArgument("PlayRules.IsDurableFinished: no durable");
    return false;
}

bool PlayRules::IsDurableGoing(Durable* durable) {
    if (auto* timed = dynamic_cast<TimeDurable*>(durable)) {
        const System::DateTime now = DateTimeUtcNow();
        // Both ends count as going. At the exact end moment a timed durable is therefore going and
        // finished at once, while a counted one is never both.
        return now >= timed->durableStarted && now <= timed->durableToBeFinished;
    }
    if (auto* counted = dynamic_cast<CountDurable*>(durable))
        return counted->countCurrent < counted->countToBeFinished;
    if (!durable)
        ferrox::RaiseArgument("PlayRules.IsDurableGoing: no durable");
    return false;
}

namespace {
TimeDurable& TimedOf(IActivity* activity) {
    if (!activity)
        ferrox::RaiseArgument("PlayRules: no activity");
    return *activity->GetActivity();
}
} // namespace

std::int32_t PlayRules::GetActivityRemainingSeconds(IActivity* activity) {
    return Dates::SecondsBetween(DateTimeUtcNow(), TimedOf(activity).durableToBeFinished);
}

std::int32_t PlayRules::GetActivityDurationSeconds(IActivity* activity) {
    TimeDurable& timed = TimedOf(activity);
    return Dates::SecondsBetween(timed.durableStarted, timed.durableToBeFinished);
}

// The price is taken first, while the durable still has its real end. If the player can't afford
// it, the method returns before anything is charged or moved.
void PlayRules::SpeedUpDurable(ferrox::Ref<TimeDurable> durable) {
    const std::int32_t hc = GetHCPriceForSpeedup(durable.Get());
    if (!IsEnoughHC(hc))
        return;
    const bool named = dynamic_cast<State::Activities::UpgradeFacility*>(durable.Get()) ||
                       dynamic_cast<Delivery*>(durable.Get()) ||
                       dynamic_cast<State::Activities::CraftItem*>(durable.Get());
    const ferrox::StringRef entityId = durable->GetEntityId();
    ferrox::Ref<AnalyticSinkInfo> sinkInfo;
    // Only facility upgrades, deliveries and crafts get a sink record. For other kinds, or with
    // analytics off, sinkInfo stays null and the callback below hands out that null.
    if (analyticsIsOn && named) {
        sinkInfo = AnalyticSinkInfo::New();
        sinkInfo->itemName =
            ferrox::NewString((ferrox::ToUtf8(entityId.Get()) + "_speedup").c_str());
        if (dynamic_cast<State::Activities::UpgradeFacility*>(durable.Get())) {
            sinkInfo->itemCategory = ferrox::NewString("FACILITY");
        } else {
            ferrox::Ref<ClientKit::Reference::EntityRef> entity;
            if (auto* delivery = dynamic_cast<Delivery*>(durable.Get()))
                entity = ferrox::Ref<ClientKit::Reference::EntityRef>(delivery->item.Get());
            else if (auto* craft = dynamic_cast<State::Activities::CraftItem*>(durable.Get()))
                entity = ferrox::Ref<ClientKit::Reference::EntityRef>(craft->craftable.Get());
            sinkInfo->itemCategory = GetEntityCategory(entity.Get());
        }
    }
    ConsumeHardCurrency(hc, [sinkInfo]() { return sinkInfo; });
    Raise(m_OnHcSpent, ferrox::NewString(("speedup|" + ferrox::ToUtf8(entityId.Get())).c_str()),
          hc);
    // Taking off the whole planned length puts the end back at the start. A durable running from
    // 10:00 to 12:00 loses 7200 seconds and ends at 10:00, so the check that follows finds it
    // finished.
    SpeedUpDurable(durable,
                   Dates::SecondsBetween(durable->durableStarted, durable->durableToBeFinished));
}

void PlayRules::SpeedUpDurable(ferrox::Ref<TimeDurable> durable, std::int32_t seconds) {
    // Negating through unsigned arithmetic keeps the smallest int32 from being an undefined
    // overflow.
    durable->durableToBeFinished =
        Dates::AddSeconds(durable->durableToBeFinished,
                          static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(seconds)));
    CheckDurables();
}

void PlayRules::CheckDurables() {
    PlayState& s = S();
    // Finished durables are gathered before anything is handled, because handlers may add durables
    // and must not do so while the list is being walked. A durable added by a handler waits for
    // the next check.
    std::vector<ferrox::Ref<Durable>> finished;
    for (const ferrox::Ref<Durable>& durable : *s.durables)
        if (IsDurableFinished(durable.Get()))
            finished.push_back(durable);
    // Events raised by the steps below are held until RaiseDefferedEvents, so listeners run once
    // the whole check is through.
    EnableDefferentEventRaising();
    try {
        if (!finished.empty()) {
            // Removal comes before handling, so a handler no longer sees its own durable in the
            // list. Entries are matched by object identity, not by passport.
            s.durables->RemoveAll([&finished](const ferrox::Ref<Durable>& durable) {
                for (const auto& done : finished)
                    if (done.Get() == durable.Get())
                        return true;
                return false;
            });
            for (const ferrox::Ref<Durable>& durable : finished)
                if (auto* activity = dynamic_cast<Activity*>(durable.Get()))
                    HandleActivityDone(ferrox::Ref<Activity>(activity));
        }
        RegeneratePvpEnergy();
        RegeneratePveEnergy();
        RegenerateHP();
        SpendHitPointsForBosses();
        CheckLeaderboards();
        UpdateDonationLimits();
    } catch (...) {
        // A failing step leaves deferral off so later changes are not swallowed.
        _deferedEventRaising = false;
        _defferedEvents = 0;
        throw;
    }
    RaiseDefferedEvents();
}

// Picks the effect by the activity's concrete type. A type with no branch here has already left
// the list and ends without any effect, so a new activity type needs its own branch.
void PlayRules::HandleActivityDone(ferrox::Ref<Activity> activity) {
    if (auto* delivery = dynamic_cast<Delivery*>(activity.Get())) {
        HandleGearDelivery(delivery->item, delivery->amount);
    } else if (dynamic_cast<IncapacitationActivity*>(activity.Get())) {
        HandleIncapacitationActivityDone();
    } else if (auto* upgrade = dynamic_cast<State::Activities::UpgradeFacility*>(activity.Get())) {
        HandleUpgradeFacility(*upgrade);
    } else if (auto* craft = dynamic_cast<State::Activities::CraftItem*>(activity.Get())) {
        HandleCraftItem(*craft);
    } else if (dynamic_cast<FactionActivity*>(activity.Get())) {
        HandleFactionActivityDone();
    } else if (dynamic_cast<LoyaltyCapActivity*>(activity.Get())) {
        ResetDailyLoyaltyCap();
    } else if (auto* ability = dynamic_cast<UpgradePlayerClassAbilityActivity*>(activity.Get())) {
        SetPlayerClassAbilityUpgrade(ability->upgrade);
    }
}

void PlayRules::HandleUpgradeFacility(State::Activities::UpgradeFacility& upgrade) {
    // The upgrade is dated by the durable's own end, not by the time of the check, which may run
    // much later.
    UpgradeFacility(upgrade.upgrade, upgrade.durableToBeFinished);
    for (auto& entry :
         GetCurrentObjectives<State::Objectives::FacilityObjectiveState>(S().currentObjectives)) {
        entry->OnFacilityAdded(ferrox::NewString(""), this);
        CheckObjectiveCompletion(entry.view);
    }
}

void PlayRules::HandleCraftItem(State::Activities::CraftItem& craft) {
    // The item is added before the objectives hear of it, so they see it already owned. Crafting
    // something other than gear stops after this step.
    AddUnknownItem(craft.craftable);
    auto* gear = dynamic_cast<R::Gear::GearRef*>(craft.craftable.Get());
    if (!gear)
        return;
    for (auto& entry :
         GetCurrentObjectives<State::Objectives::ICraftGearObjective>(S().currentObjectives)) {
        entry->GearCrafted(ferrox::Ref<R::Gear::GearRef>(gear));
        CheckObjectiveCompletion(dynamic_cast<State::Objectives::IObjective*>(entry.object.Get()));
    }
}

void PlayRules::HandleGearDelivery(ferrox::Ref<R::Items::ItemRef> item, std::int32_t amount) {
    if (dynamic_cast<R::Gear::GearRef*>(item.Get()))
        AddItemToInventory(item, amount, nullptr);
}

void PlayRules::HandleIncapacitationActivityDone() {
    ThrowEvent();
}

void PlayRules::HandleFactionActivityDone() {
    ThrowEvent();
}

void PlayRules::CheckLeaderboards() {
    ferrox::Ref<LeaderboardEvent> event = S().leaderboardEvent;
    // The event stays in the state here, so the expiry is raised again at each check until
    // something else removes or replaces it.
    if (event && DateTimeUtcNow() >= event->durableToBeFinished)
        Raise(m_OnLeaderboardTimeExpired, event);
}

void PlayRules::UpdateDonationLimits() {
    PlayState& s = S();
    // The unit is one hour in debug mode and one day otherwise, in milliseconds. Dividing by it
    // numbers the periods, so the limit resets at the period boundary, not a full period after the
    // last donation: donating at 23:59 and checking at 00:01 already gives a new day.
    const std::int64_t unit = Cfg().debug_dontations ? 3600000 : 86400000;
    const std::int64_t now = Dates::TotalMilliseconds(DateTimeUtcNow()) / unit;
    const std::int64_t last = Dates::TotalMilliseconds(s.lastTimeDonated) / unit;
    // A clock set back makes now smaller than last and leaves the count as it is.
    if (now > last)
        s.donatedToday = 0;
}

void PlayRules::HandleLoyaltyActivityDone(ferrox::Ref<Activity> previous) {
    ferrox::Ref<LoyaltyCapActivity> next = ferrox::New<LoyaltyCapActivity>();
    next->passport = RegisterDurable();
    // The next period starts where the previous one ended, not at the current time, so periods
    // join without gaps and a late check does not shift the daily boundary.
    next->durableStarted = previous->durableToBeFinished;
    next->durableToBeFinished = Dates::AddHours(previous->durableToBeFinished, 24);
    AddDurable(next);
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
