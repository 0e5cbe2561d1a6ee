// The nine tiles' view models: what each reads of the play rules (and, for the badges, of the
// seen marks in the player preferences or the boss lobby's last answer), cached and re-read
// when the rules raise their state change. The PvP tile reads once and follows nothing. Click
// runs the tap action the home registration hands in (it resolves a navigation command).
#pragma once

#include "UI/Screens/Home/HomeViewModelTypes.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Home {

// `_playInfo` is the play rules, `_playerPrefs` an IPlayerPrefsWrapper, `_bossLobby` an
// IInfusionLobby (may be null: no boss lobby, no badge).
#define VORN_HOMETILE_FIELDS(F)                                                                    \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<System::Action<>>, _onClick, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<System::Object>, _playerPrefs, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Object>, _bossLobby, ferrox::kFieldPrivate)

// What every tile shares: its collaborators, the subscription and the tap.
#define VORN_HOME_TILE_COMMON(Name_)                                                               \
public:                                                                                            \
    VORN_HOMETILE_FIELDS(FERROX_DECLARE_FIELD)                                                     \
    Name_() = default;                                                                             \
    static ferrox::Ref<Name_> New(ferrox::Ref<System::Object> playInfo,                            \
                                  ferrox::Ref<System::Object> second,                              \
                                  ferrox::Ref<System::Action<>> onClick);                          \
    void Click() override;                                                                         \
    void HandleChanged() {                                                                         \
        SignalStuffThatChanged();                                                                  \
    }                                                                                              \
                                                                                                   \
protected:                                                                                         \
    void OnDestroyed() override;                                                                   \
                                                                                                   \
public:

// The agents tile: badge, number of agents and highest training level. `second` must be the player
// preferences, or New throws. As in the other tiles, a getter hands out a Readable and the Read
// method of the same subject computes its value.
class HomeAgentsItemViewModel final : public IHomeAgentsItemViewModel {
    FERROX_CLASS(HomeAgentsItemViewModel, IHomeAgentsItemViewModel)
    VORN_HOME_TILE_COMMON(HomeAgentsItemViewModel)
    Readable<std::int32_t> badgeCount() override;
    Readable<std::int32_t> count() override;
    Readable<std::int32_t> maxTier() override;
    // Adds up unlocked agents for purchase not yet seen and agents to train, so it can stay above
    // 0 when all have been seen.
    std::int32_t ReadBadgeCount();
    std::int32_t ReadCount();
    // The highest training level among the player's agents, 0 without agents.
    std::int32_t ReadMaxTier();
};

// The missions tile, showing one location: that of the last played mission or, failing that, the
// first PvE one. It has no use for `second`, which New drops.
class HomeMissionsItemViewModel final : public IHomeMissionsItemViewModel {
    FERROX_CLASS(HomeMissionsItemViewModel, IHomeMissionsItemViewModel)
    VORN_HOME_TILE_COMMON(HomeMissionsItemViewModel)
    Readable<float> locationProgress() override;
    Readable<ferrox::StringRef> locationName() override;
    // The location's progress as the rules give it, 0 when there is no location to show.
    float ReadProgress();
    // Empty, not null, when there is no location or it has no name.
    ferrox::StringRef ReadName();
};

// The PvP tile: the current influence rank and the points towards the next. New does not hook
// HandleChanged to the rules here, so a change of rank does not signal this tile.
class HomePVPItemViewModel final : public IHomePVPItemViewModel {
    FERROX_CLASS(HomePVPItemViewModel, IHomePVPItemViewModel)
    VORN_HOME_TILE_COMMON(HomePVPItemViewModel)
    Readable<std::int32_t> currentRank() override;
    Readable<ferrox::StringRef> currentRankName() override;
    Readable<std::int32_t> influencePointsTotal() override;
    Readable<std::int32_t> influencePointsOfNextRank() override;
    std::int32_t ReadRank();
    // Reads "_" when the rank or its name is missing.
    ferrox::StringRef ReadRankName();
    std::int32_t ReadTotal();
    // The influence the next rank asks for; 0 means there is no next rank, so test it before
    // dividing.
    std::int32_t ReadNext();
};

// The facilities tile: badge, hourly income and the running upgrade. Its upgrade figures share no
// stored state; each Read method looks up the upgrading facility again and has its own answer for
// none (0, false or null).
class HomeFacilitiesItemViewModel final : public IHomeFacilitiesItemViewModel {
    FERROX_CLASS(HomeFacilitiesItemViewModel, IHomeFacilitiesItemViewModel)
    VORN_HOME_TILE_COMMON(HomeFacilitiesItemViewModel)
    Readable<std::int32_t> badgeCount() override;
    Readable<std::int32_t> incomePerHour() override;
    Readable<bool> hasTimer() override;
    // Depends on the tile having a timer when this is called: with one the value is volatile and
    // can count down, without one it is an ordinary cached value.
    Readable<std::int32_t> timeRemaining() override;
    Readable<std::int32_t> totalTime() override;
    Readable<ferrox::Ref<System::Object>> upgradingFacility() override;
    Readable<bool> isUpgrading() override;
    // Counts facilities that are unseen, not yet found among the player's and whose next upgrade
    // is unlocked.
    std::int32_t ReadBadgeCount();
    std::int32_t ReadIncome();
    bool ReadHasTimer();
    std::int32_t ReadRemaining();
    std::int32_t ReadTotal();
    ferrox::Ref<System::Object> ReadUpgrading();
    // Stricter than ReadHasTimer: the upgrading facility must also carry its upgrade.
    bool ReadIsUpgrading();
};

// The gear tile, a badge only. It needs the player preferences as `second` for the seen marks.
class HomeGearItemViewModel final : public IHomeGearItemViewModel {
    FERROX_CLASS(HomeGearItemViewModel, IHomeGearItemViewModel)
    VORN_HOME_TILE_COMMON(HomeGearItemViewModel)
    Readable<std::int32_t> badgeCount() override;
    // Counts gear that is unseen, not owned and not locked; any one of the three failing leaves a
    // piece out.
    std::int32_t ReadBadgeCount();
};

// The reputation tile reads no figures: it has just the shared tap and change signal.
class HomeReputationItemViewModel final : public IHomeReputationItemViewModel {
    FERROX_CLASS(HomeReputationItemViewModel, IHomeReputationItemViewModel)
    VORN_HOME_TILE_COMMON(HomeReputationItemViewModel)
};

// The class shop tile: whether player classes are still locked and the name of the active one. The
// two are read independently, so a name text is there even while the shop is locked.
class HomeClassShopItemViewModel final : public IHomeClassShopItemViewModel {
    FERROX_CLASS(HomeClassShopItemViewModel, IHomeClassShopItemViewModel)
    VORN_HOME_TILE_COMMON(HomeClassShopItemViewModel)
    Readable<bool> isLocked() override;
    // The spelling is that of the interface member it overrides, so a rename has to change both.
    Readable<ferrox::StringRef> acitveClassName() override;
    bool ReadLocked();
    // The active class's name, or the localized "none" text when there is no class or no name.
    ferrox::StringRef ReadClassName();
};

// The laboratory tile, a badge only, with the player preferences as `second`.
class HomeLaboratoryItemViewModel final : public IHomeLaboratoryItemViewModel {
    FERROX_CLASS(HomeLaboratoryItemViewModel, IHomeLaboratoryItemViewModel)
    VORN_HOME_TILE_COMMON(HomeLaboratoryItemViewModel)
    Readable<std::int32_t> badgeCount() override;
    // The sum of two counts: unseen items not locked for crafting, and items of the second
    // craftable list that are not being crafted. Only the first looks at the seen marks.
    std::int32_t ReadBadgeCount();
};

// The boss tile, the one tile whose `second` is the boss lobby. It signals a change on finished
// lobby requests as well as on the rules' state change.
class HomeBossItemViewModel final : public IHomeBossItemViewModel {
    FERROX_CLASS(HomeBossItemViewModel, IHomeBossItemViewModel)
    VORN_HOME_TILE_COMMON(HomeBossItemViewModel)
    Readable<std::int32_t> badgeCount() override;
    // The length of the lobby's active list, 0 without a lobby or a list.
    std::int32_t ReadBadgeCount();
};

#undef VORN_HOME_TILE_COMMON

void RegisterHomeItemViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Home
