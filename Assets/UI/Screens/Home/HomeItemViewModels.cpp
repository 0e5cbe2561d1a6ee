/*
 * Turns the play rules into the figures, names and badges of the home tiles. MakeTile checks a
 * tile's collaborators, stores them and hooks HandleChanged to the rules' state change and, where
 * there is a boss lobby, to its finished requests. The getters wrap a Read method in a cached
 * Readable, and HandleChanged signals that the values may have moved. The Read methods keep
 * nothing between calls and ask the rules anew. On destruction Unsubscribe takes the same handlers
 * off before the base class cleans up.
 */
#include "UI/Screens/Home/HomeItemViewModels.h"

#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Localization/Strings.h"
#include "UI/Screens/Home/InfusionLobby.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::Home {

using Services::IInfusionLobby;
using Services::IPlayerPrefsWrapper;
using Tarnwick::Game::Model::Enums::CoreStat;
using Tarnwick::Game::Model::Rules::PlayRules;

namespace {

// Gives a reference, so the Read methods need no null test of their own: a missing or wrongly
// typed object raises a null reference here.
PlayRules& TileRules(const ferrox::Ref<System::Object>& playInfo) {
    auto* rules = dynamic_cast<PlayRules*>(playInfo.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Raises for a tile that was built without preferences, so Unseen belongs only in tiles whose
// Prefs_ flag is true.
IPlayerPrefsWrapper& Prefs(const ferrox::Ref<System::Object>& prefs) {
    auto* wrapper = dynamic_cast<IPlayerPrefsWrapper*>(prefs.Get());
    if (!wrapper)
        ferrox::RaiseNullReference();
    return *wrapper;
}

// A reference entry counts as unseen while the integer stored under its id is 0.
template <class R> bool Unseen(const ferrox::Ref<System::Object>& prefs, R* entry) {
    // The entry is dereferenced at once; callers test it for null first.
    return Prefs(prefs).GetInt(entry->id) == 0;
}

// The fallback replaces a null text only, so that a tile's string is not null.
ferrox::StringRef OrEmpty(ferrox::StringRef text, const char* fallback) {
    return text ? text : ferrox::NewString(fallback);
}

// The tile's location: the last played mission's, else the first PvE location.
ferrox::Ref<Tarnwick::Game::Model::Reference::World::LocationRef> ShownLocation(PlayRules& rules) {
    // Each step can fail: no last mission, a mission without its reference, or a reference without
    // a location. Any of them falls through to the first PvE location.
    if (auto last = rules.GetLastPlayedPveMission(); last && last->missionRef)
        if (auto location = rules.GetMissionLocation(last->missionRef.Get()))
            return location;
    // Null when there are no PvE locations either; both missions readers handle that.
    auto locations = rules.GetPveLocations();
    return locations.empty() ? nullptr : locations.front();
}

// Builds a tile: the collaborators, then its subscriptions. `second` is the player
// preferences, the boss lobby or nothing, by tile.
template <class VM>
ferrox::Ref<VM> MakeTile(ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> second,
                         ferrox::Ref<System::Action<>> onClick, bool prefs, bool lobby,
                         bool subscribe) {
    // The cast rejects a wrong type as well as null, and all checks run before the tile exists, so
    // a failed call leaves no subscription behind.
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!onClick)
        ferrox::corlib::ThrowArgumentNull("onClick");
    // Only a preferences tile insists on `second`. A boss tile may get null and then shows no
    // badge.
    if (prefs && !dynamic_cast<IPlayerPrefsWrapper*>(second.Get()))
        ferrox::corlib::ThrowArgumentNull("playerPrefs");
    ferrox::Ref<VM> vm = ferrox::New<VM>();
    vm->_playInfo = std::move(playInfo);
    vm->_onClick = std::move(onClick);
    // The flags decide which field takes `second`; with both false it is dropped and the two
    // fields stay null.
    if (prefs)
        vm->_playerPrefs = std::move(second);
    else if (lobby)
        vm->_bossLobby = std::move(second);
    // Reads the rules through the tile's own field because `playInfo` was moved from above; using
    // the parameter here would raise.
    if (subscribe)
        TileRules(vm->_playInfo)
            .add_OnSomeStateChanged(System::Action<>::Create<&VM::HandleChanged>(vm));
    // Not tied to the subscribe flag: the field is null for tiles without a lobby, the cast then
    // gives null and nothing is hooked.
    if (auto* boss = dynamic_cast<IInfusionLobby*>(vm->_bossLobby.Get()))
        boss->add_OnRequestFinished(System::Action<>::Create<&VM::HandleChanged>(vm));
    return vm;
}

// Undoes MakeTile's subscriptions. The handler is made anew from the same object and method, so
// removal relies on such delegates comparing equal; a change of method in MakeTile must be made
// here too. It also runs for a tile that never subscribed to the rules.
template <class VM> void Unsubscribe(VM& vm) {
    ferrox::Ref<VM> self(&vm);
    auto handler = System::Action<>::Create<&VM::HandleChanged>(self);
    if (auto* rules = dynamic_cast<PlayRules*>(vm._playInfo.Get()))
        rules->remove_OnSomeStateChanged(handler);
    if (auto* boss = dynamic_cast<IInfusionLobby*>(vm._bossLobby.Get()))
        boss->remove_OnRequestFinished(handler);
}

} // namespace

// Generates what the tiles have in common: field records, New, Click and OnDestroyed. Click needs
// no null test because MakeTile refuses a null action. In OnDestroyed `keep` holds the tile alive
// while its handlers, which refer to it, are being removed, and the base clean-up comes after
// that.
#define VORN_HOME_TILE_DEFINE(Name_, Prefs_, Lobby_, Subscribe_)                                   \
    FERROX_DESCRIBE(Name_) {                                                                       \
        VORN_HOMETILE_FIELDS(FERROX_RECORD_FIELD)                                                  \
        FERROX_METHOD(builder, Click);                                                             \
    }                                                                                              \
    ferrox::Ref<Name_> Name_::New(ferrox::Ref<System::Object> playInfo,                            \
                                  ferrox::Ref<System::Object> second,                              \
                                  ferrox::Ref<System::Action<>> onClick) {                         \
        return MakeTile<Name_>(std::move(playInfo), std::move(second), std::move(onClick), Prefs_, \
                               Lobby_, Subscribe_);                                                \
    }                                                                                              \
    void Name_::Click() {                                                                          \
        _onClick->Invoke();                                                                        \
    }                                                                                              \
    void Name_::OnDestroyed() {                                                                    \
        ferrox::Ref<Name_> keep(this);                                                             \
        Unsubscribe(*this);                                                                        \
        BaseViewModel::OnDestroyed();                                                              \
    }
// The flags are, in order: needs preferences, takes the boss lobby, follows the rules' state
// change. The Read methods below depend on them: a badge that calls Unseen needs the first to be
// true.
VORN_HOME_TILE_DEFINE(HomeAgentsItemViewModel, true, false, true)
VORN_HOME_TILE_DEFINE(HomeMissionsItemViewModel, false, false, true)
VORN_HOME_TILE_DEFINE(HomePVPItemViewModel, false, false, false)
VORN_HOME_TILE_DEFINE(HomeFacilitiesItemViewModel, true, false, true)
VORN_HOME_TILE_DEFINE(HomeGearItemViewModel, true, false, true)
VORN_HOME_TILE_DEFINE(HomeReputationItemViewModel, false, false, true)
VORN_HOME_TILE_DEFINE(HomeClassShopItemViewModel, false, false, true)
VORN_HOME_TILE_DEFINE(HomeLaboratoryItemViewModel, true, false, true)
VORN_HOME_TILE_DEFINE(HomeBossItemViewModel, false, true, true)
#undef VORN_HOME_TILE_DEFINE

#define VORN_HOME_CACHED(Class_, Type_, Getter_, Reader_)                                          \
    Readable<Type_> Class_::Getter_() {                                                            \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&Class_::Reader_>(ferrox::Ref<Class_>(this)));             \
    }

// --- agents

VORN_HOME_CACHED(HomeAgentsItemViewModel, std::int32_t, badgeCount, ReadBadgeCount)
VORN_HOME_CACHED(HomeAgentsItemViewModel, std::int32_t, count, ReadCount)
VORN_HOME_CACHED(HomeAgentsItemViewModel, std::int32_t, maxTier, ReadMaxTier)

std::int32_t HomeAgentsItemViewModel::ReadBadgeCount() {
    PlayRules& rules = TileRules(_playInfo);
    std::int32_t count = 0;
    // Null is tested first, then the lock, then the seen mark. A locked agent is not counted even
    // if unseen, and starts to count once it unlocks.
    for (const auto& agent : rules.GetAgentsForPurchase())
        if (agent && rules.AgentIsUnlocked(agent.Get()) && Unseen(_playerPrefs, agent.Get()))
            ++count;
    // Agents to train are added whatever their seen marks: two new agents and three to train give
    // 5.
    return count + rules.GetAgentsToTrainCount();
}

std::int32_t HomeAgentsItemViewModel::ReadCount() {
    // The list itself may be null, which counts as no agents.
    auto agents = TileRules(_playInfo).GetAgents();
    return agents ? agents->Count() : 0;
}

std::int32_t HomeAgentsItemViewModel::ReadMaxTier() {
    auto agents = TileRules(_playInfo).GetAgents();
    // Starting from 0 makes 0 the answer for no agents or only empty slots; levels 2, 5 and 3 give
    // 5.
    std::int32_t tier = 0;
    for (std::int32_t i = 0; agents && i < agents->Count(); ++i)
        if (auto agent = (*agents)[i])
            tier = std::max(tier, PlayRules::GetTrainingLevel(agent.Get()));
    return tier;
}

// --- missions

VORN_HOME_CACHED(HomeMissionsItemViewModel, float, locationProgress, ReadProgress)
VORN_HOME_CACHED(HomeMissionsItemViewModel, ferrox::StringRef, locationName, ReadName)

float HomeMissionsItemViewModel::ReadProgress() {
    PlayRules& rules = TileRules(_playInfo);
    // ReadName picks its location by the same helper, so the percentage and the name describe the
    // same place.
    auto location = ShownLocation(rules);
    return location ? rules.GetLocationProgress(location) : 0.0f;
}

ferrox::StringRef HomeMissionsItemViewModel::ReadName() {
    auto location = ShownLocation(TileRules(_playInfo));
    return location ? OrEmpty(location->get_name(), "") : ferrox::NewString("");
}

// --- PvP

VORN_HOME_CACHED(HomePVPItemViewModel, std::int32_t, currentRank, ReadRank)
VORN_HOME_CACHED(HomePVPItemViewModel, ferrox::StringRef, currentRankName, ReadRankName)
VORN_HOME_CACHED(HomePVPItemViewModel, std::int32_t, influencePointsTotal, ReadTotal)
VORN_HOME_CACHED(HomePVPItemViewModel, std::int32_t, influencePointsOfNextRank, ReadNext)

std::int32_t HomePVPItemViewModel::ReadRank() {
    return TileRules(_playInfo).GetCurrentInfluenceRank();
}

ferrox::StringRef HomePVPItemViewModel::ReadRankName() {
    auto rank = TileRules(_playInfo).GetCurrentInfluenceRankRef();
    // A missing rank and a rank without a name both read "_", so the text is never null.
    return rank ? OrEmpty(rank->get_name(), "_") : ferrox::NewString("_");
}

std::int32_t HomePVPItemViewModel::ReadTotal() {
    return TileRules(_playInfo).GetEffectiveCoreCurStat(CoreStat::Influence);
}

std::int32_t HomePVPItemViewModel::ReadNext() {
    auto next = TileRules(_playInfo).GetNextInfluenceRankRef();
    // Without a next rank the answer is 0, a value HomeFormats::Fraction turns into 0 instead of
    // dividing by it.
    return next ? next->influence : 0;
}

// --- facilities

VORN_HOME_CACHED(HomeFacilitiesItemViewModel, std::int32_t, badgeCount, ReadBadgeCount)
VORN_HOME_CACHED(HomeFacilitiesItemViewModel, std::int32_t, incomePerHour, ReadIncome)
VORN_HOME_CACHED(HomeFacilitiesItemViewModel, bool, hasTimer, ReadHasTimer)
VORN_HOME_CACHED(HomeFacilitiesItemViewModel, std::int32_t, totalTime, ReadTotal)
VORN_HOME_CACHED(HomeFacilitiesItemViewModel, ferrox::Ref<System::Object>, upgradingFacility,
                 ReadUpgrading)
VORN_HOME_CACHED(HomeFacilitiesItemViewModel, bool, isUpgrading, ReadIsUpgrading)

Readable<std::int32_t> HomeFacilitiesItemViewModel::timeRemaining() {
    const ferrox::Ref<HomeFacilitiesItemViewModel> self(this);
    // Without a timer the countdown cannot follow time: it is read when the state changes.
    if (!timer())
        return Cache<std::int32_t>(
            System::Func<std::int32_t>::Create<&HomeFacilitiesItemViewModel::ReadRemaining>(self));
    // Two delegates over the same lookup: ReadHasTimer tells whether an upgrade is running,
    // ReadRemaining gives the time left and falls back to 0 when there is none.
    return CacheVolatile<std::int32_t>(
        System::Func<bool>::Create<&HomeFacilitiesItemViewModel::ReadHasTimer>(self),
        System::Func<std::int32_t>::Create<&HomeFacilitiesItemViewModel::ReadRemaining>(self));
}

std::int32_t HomeFacilitiesItemViewModel::ReadBadgeCount() {
    PlayRules& rules = TileRules(_playInfo);
    std::int32_t count = 0;
    for (const auto& facility : rules.GetAllFacilities()) {
        if (!facility || !Unseen(_playerPrefs, facility.Get()))
            continue;
        // A facility that FindFacility already returns earns no badge; the badge is for those it
        // does not find.
        if (rules.FindFacility(facility.Get()))
            continue;
        auto next = rules.FindNextUpgrade(facility.Get());
        // Counts only if there is a next upgrade and it is unlocked. Of three unseen facilities,
        // one found already and one with a locked upgrade, the badge shows 1.
        if (next && rules.IsUpgradeUnlocked(next.Get()))
            ++count;
    }
    return count;
}

std::int32_t HomeFacilitiesItemViewModel::ReadIncome() {
    return TileRules(_playInfo).GetFacilityIncomePerHour();
}

bool HomeFacilitiesItemViewModel::ReadHasTimer() {
    // Needs only the upgrading facility itself, while ReadIsUpgrading also asks for its upgrade
    // entry; the two can differ.
    return static_cast<bool>(TileRules(_playInfo).FindUpgradingFacility());
}

std::int32_t HomeFacilitiesItemViewModel::ReadRemaining() {
    auto upgrading = TileRules(_playInfo).FindUpgradingFacility();
    // The time is looked up by the facility reference, so a state without one reads 0, as does no
    // upgrade at all.
    return upgrading && upgrading->facility
               ? TileRules(_playInfo).GetFacilityUpgradeRemaininTime(upgrading->facility.Get())
               : 0;
}

std::int32_t HomeFacilitiesItemViewModel::ReadTotal() {
    auto upgrading = TileRules(_playInfo).FindUpgradingFacility();
    // Guarded the same way as ReadRemaining, so both are 0 together when idle;
    // HomeFormats::UpgradeBar makes a full bar of a total of 0.
    return upgrading && upgrading->facility
               ? TileRules(_playInfo).GetFacilityUpgradeFullTime(upgrading->facility.Get())
               : 0;
}

ferrox::Ref<System::Object> HomeFacilitiesItemViewModel::ReadUpgrading() {
    // Handed out as a plain Object and null when nothing is upgrading, so a reader has to cast and
    // test it.
    return TileRules(_playInfo).FindUpgradingFacility();
}

bool HomeFacilitiesItemViewModel::ReadIsUpgrading() {
    auto upgrading = TileRules(_playInfo).FindUpgradingFacility();
    // True only if the state found also carries its upgrade.
    return upgrading && upgrading->upgrade;
}

// --- gear, laboratory, boss

VORN_HOME_CACHED(HomeGearItemViewModel, std::int32_t, badgeCount, ReadBadgeCount)
VORN_HOME_CACHED(HomeLaboratoryItemViewModel, std::int32_t, badgeCount, ReadBadgeCount)
VORN_HOME_CACHED(HomeBossItemViewModel, std::int32_t, badgeCount, ReadBadgeCount)

std::int32_t HomeGearItemViewModel::ReadBadgeCount() {
    PlayRules& rules = TileRules(_playInfo);
    // Fetched once before the loop, since every unseen piece of gear is searched for in it.
    const auto owned = rules.GetOwnedGear();
    std::int32_t count = 0;
    for (const auto& gear : rules.GetGear()) {
        if (!gear || !Unseen(_playerPrefs, gear.Get()))
            continue;
        // Ownership is matched by object identity, not by id: it holds only while both lists hand
        // out the same reference objects.
        const bool isOwned = std::any_of(owned.begin(), owned.end(),
                                         [&](const auto& o) { return o.Get() == gear.Get(); });
        // Counts gear that is unseen, not owned and not locked. Owned gear is left out even if it
        // was never marked as seen.
        if (!isOwned && !rules.GearIsLocked(gear.Get()))
            ++count;
    }
    return count;
}

std::int32_t HomeLaboratoryItemViewModel::ReadBadgeCount() {
    PlayRules& rules = TileRules(_playInfo);
    std::int32_t count = 0;
    // First pass: unseen items that are not locked for crafting. Marking an item as seen takes it
    // out of this part.
    for (const auto& item : rules.GetAllCraftableItems(false))
        if (item && Unseen(_playerPrefs, item.Get()) && !rules.IsItemLockedForCrafting(item.Get()))
            ++count;
    // Second pass, added to the first: it ignores the seen marks and drops an item only while it
    // is being crafted, so this part of the badge stays after everything has been looked at.
    for (const auto& item : rules.GetAllCraftableItems(true))
        if (item && !rules.IsItemCrafting(item.Get()))
            ++count;
    return count;
}

std::int32_t HomeBossItemViewModel::ReadBadgeCount() {
    auto* lobby = dynamic_cast<IInfusionLobby*>(_bossLobby.Get());
    // Both the lobby and its list may be null, and either way the badge is 0. The value can move
    // with a finished lobby request as well as with the rules, which is why this tile follows both
    // events.
    auto active = lobby ? lobby->get_activeInfoList() : nullptr;
    return active ? active->Count() : 0;
}

// --- class shop

VORN_HOME_CACHED(HomeClassShopItemViewModel, bool, isLocked, ReadLocked)
VORN_HOME_CACHED(HomeClassShopItemViewModel, ferrox::StringRef, acitveClassName, ReadClassName)

bool HomeClassShopItemViewModel::ReadLocked() {
    // The rules answer "unlocked" and the tile shows "locked", hence the negation.
    return !TileRules(_playInfo).IsPlayerClassesUnlocked();
}

ferrox::StringRef HomeClassShopItemViewModel::ReadClassName() {
    auto active = TileRules(_playInfo).GetActivePlayerClass();
    // No active class and a class with a null name end alike, in the localized "none" text.
    if (active)
        if (ferrox::StringRef name = active->get_name())
            return name;
    return Localization::Strings::GetString("IDS_NONE");
}

#undef VORN_HOME_CACHED

} // namespace Vorn::Tarnwick::UIIoC::Game::Home

namespace Vorn::Tarnwick::Services {
// No members are described for this interface. It lives in the Services namespace, so the home
// namespace is closed before it and opened again after it.
FERROX_DESCRIBE(IInfusionLobby) {}
void RegisterInfusionLobbyInterface(ferrox::Image& image) {
    ferrox::RegisterInterface<IInfusionLobby>(image, "Vorn.Tarnwick.Services");
}
} // namespace Vorn::Tarnwick::Services

namespace Vorn::Tarnwick::UIIoC::Game::Home {

// A new tile needs a line here besides its VORN_HOME_TILE_DEFINE, or its class is not added to the
// image.
void RegisterHomeItemViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterClass<HomeAgentsItemViewModel>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeMissionsItemViewModel>(image, kHomeNamespace);
    ferrox::RegisterClass<HomePVPItemViewModel>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeFacilitiesItemViewModel>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeGearItemViewModel>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeReputationItemViewModel>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeClassShopItemViewModel>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeLaboratoryItemViewModel>(image, kHomeNamespace);
    ferrox::RegisterClass<HomeBossItemViewModel>(image, kHomeNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
