// Vorn.Tarnwick.Game.Model.Rules.PlayRules: the rules engine over one player's state. Every
// player action ends in one of its operations; the server runs the same rules on the same state,
// so all randomness comes from seeds kept in the state and all time from the injected clock.
// Families: core (binding, events, clock, names), resources and energy, durables, state
// synchronisation, effects and effective values, progression, teams; the reads later families
// make of each other are here too.
#pragma once

#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/IReference.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Effects/EffectEnums.h"
#include "Game/Model/Effects/SeedProviders.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/State/Events/CustomEvent.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Model/State/Rules/GenericOperations.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Model/State/Seasons/SeasonRewards.h"
#include "Game/Model/State/Terms/ValidationResult.h"
#include "Game/Rules/PlayRules/ChatTerms.h"
#include "Game/Rules/PlayRules/Cheat.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/RuleEvents.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Game/Rules/State/TutorialState.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Effects {
class EffectRules;
class EffectsStack;
class EffectContributor;
} // namespace Vorn::Tarnwick::Game::Model::Effects
namespace Vorn::Tarnwick::Game::Model::State::Durables::Abstracts {
class TimeDurable;
class Activity;
class IActivity;
} // namespace Vorn::Tarnwick::Game::Model::State::Durables::Abstracts
namespace Vorn::Tarnwick::Game::Model::State::Objectives {
class IObjective;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Prizes {
class RewardInfo;
}
namespace Vorn::ClientKit::Orders {
class StatePatch;
class IOrderLogger;
class InstantOperationExecutor;
class AbstractOperationsFactory;
} // namespace Vorn::ClientKit::Orders
namespace Vorn::Tarnwick::Game::Model::State::Infusions {
class InfusionState;
class InfusionActiveState;
class InfusionLocalState;
class InfusionDynamics;
} // namespace Vorn::Tarnwick::Game::Model::State::Infusions
namespace Vorn::Tarnwick::Game::Model::Reference::Pve {
class PveRequirement;
}
namespace Vorn::Tarnwick::Game::Model::Reference::Missions {
class TargetRef;
}
namespace Vorn::Tarnwick::Game::Model::State {
class PvpInfoPatch;
}
namespace Vorn::Tarnwick::Game::Model::Warfare {
class AllianceWarReward;
class TimeSlotState;
} // namespace Vorn::Tarnwick::Game::Model::Warfare

namespace Vorn::Tarnwick::Game::Model::Rules {

namespace R = ::Vorn::Tarnwick::Game::Model::Reference;
using Enums::AnalyticSinkInfo;
using Enums::AnalyticSourceInfo;
using Enums::CoreStat;
using Enums::Resource;
using State::PlayState;
using State::Agents::AgentState;
using State::Durables::Abstracts::Durable;

// Shared constants of the rules.
struct PlayConst {
    // The passport of an empty team slot and of an agent not yet registered.
    static constexpr std::int32_t EMPTY_PASSPORT = 0;
    static constexpr std::int32_t SERVER_TIME_JIT = 5;
};

// What an agent is doing; every agent is Idle.
enum class AgentOperatingState : std::int32_t {
    Idle = 0,
    Healing = 1,
    Recruiting = 2,
    Training = 3,
    Promoting = 4,
    Traveling = 5,
    Investigating = 6,
    Executing = 7,
};

// Where the next level of a class ability stands.
enum class PlayerClassAbilityStatus : std::int32_t {
    Locked = 0,
    Available = 1,
    Upgrading = 2,
    Full = 3,
};

// Where a gear stands in research and crafting.
enum class GearStatus : std::int32_t {
    LevelLocked = 0,
    Unresearched = 1,
    ResearchLocked = 2,
    Researching = 3,
    Researched = 4,
    CraftLocked = 5,
    Crafting = 6,
};

// The sub-kinds an objective of kind Agents or Pve names by its parameter.
enum class AgentObjectiveType : std::int32_t { Recruit = 0, Train = 1, Upgrade = 2 };
enum class PveObjectiveType : std::int32_t {
    CompleteXMissions = 0,
    FinishXTimes = 1,
    CompleteRegion = 2,
    UnlockRegion = 3,
};

// The player's spending class.
enum class PayerType : std::int32_t { NonPayer = 0, Payer = 1, Whale = 2 };

// The kinds of the list-changed raise.
enum class EventListType : std::int32_t {
    Agents = 0,
    Contacts = 1,
    GearRecipies = 2,
    GearOwned = 3,
    Schematics = 4,
    Operatives = 5,
    Inventory = 6,
    Structures = 7,
    Missions = 8,
};

namespace PlayRulesTypes {
using HcSpentHandler = System::Action<ferrox::StringRef, std::int32_t>;
using PackageItemsHandler =
    System::Action<::Vorn::ClientKit::Reference::EntityList<R::Items::PackageItemRef>>;
using NotificationHandler = System::Action<ferrox::Ref<State::Notifications::Notification>>;
using LeaderboardHandler =
    System::Action<ferrox::Ref<State::Durables::Abstracts::LeaderboardEvent>>;
using AgentHandler = System::Action<ferrox::Ref<AgentState>>;
using PveMissionHandler = System::Action<ferrox::Ref<State::Pve::PveMissionState>>;
using HealAgentHandler =
    System::Action<ferrox::Ref<AgentState>, ::Vorn::ClientKit::Reference::EnumIntMap<Resource>>;
using AgentPurchasedHandler = System::Action<ferrox::Ref<AgentState>, std::int32_t>;
using GearPurchasedHandler =
    System::Action<ferrox::Ref<R::Gear::GearRef>, std::int32_t, std::int32_t>;
using FacilityUpgradeHandler = System::Action<ferrox::Ref<State::FacilityState>, std::int32_t>;
using PvpAttackHandler = System::Action<State::Objectives::WardogRole,
                                        State::Objectives::WardogRole, std::int32_t, std::int32_t>;
using PendingPushHandler = System::Action<ferrox::Ref<State::Pushes::Abstracts::PendingPush>>;
using ExclusionHandler = System::Action<ferrox::Ref<Tutorial::Exclusions::Exclusion>>;
using TutorialStepHandler = System::Action<Tutorial::Enums::TutorialStep>;
using IAPHandler = System::Action<ferrox::Ref<R::Items::IAPRef>>;
using ItemInfoHandler = System::Action<ferrox::Ref<Enums::AnalyticItemInfo>>;
} // namespace PlayRulesTypes

// Analytics arguments: called only when analytics is on; may be empty or return null.
using SourceFn = std::function<ferrox::Ref<AnalyticSourceInfo>()>;
using SinkFn = std::function<ferrox::Ref<AnalyticSinkInfo>()>;

using ResourceMap = ::Vorn::ClientKit::Reference::EnumIntMap<Resource>;
using StatMap = ::Vorn::ClientKit::Reference::EnumIntMap<CoreStat>;
using TagList = ::Vorn::ClientKit::Reference::StringList;

class PlayRules;
class PveRules;
class PvpRules;
class TutorialRules;
class AllianceRules;

// Seeds for the effect rules: the state's seed (or server-only seed), advanced by one per draw.
class PlayRulesSeedProvider final : public System::Object, public Effects::ISeedProvider {
    FERROX_CLASS(PlayRulesSeedProvider, System::Object)
public:
    PlayRulesSeedProvider() = default;
    static ferrox::Ref<PlayRulesSeedProvider> New(PlayRules* rules, bool serverOnly);
    std::int32_t NextSeed() override;

private:
    ferrox::WeakRef<PlayRules> m_Rules;
    bool m_ServerOnly = false;
};

// An agent with its stats (agents sorted by a stat).
class AgentStat final : public System::Object {
    FERROX_CLASS(AgentStat, System::Object)
public:
    ferrox::Ref<AgentState> agent;
    StatMap stat;
    AgentStat() = default;
};

// The player's PvP record.
struct PvpStats {
    std::int32_t wins = 0;
    std::int32_t loses = 0;
    std::int32_t executionsPerformed = 0;
    std::int32_t executionsSuffered = 0;
};

// One faction effect in force.
struct FactionEffect {
    ferrox::Ref<R::Effects::EffectRef> effect;
    ferrox::Ref<R::Factions::FactionRef> faction;
};

// The tutorial rules of one engine. The engine holds them and hands them the bound state and
// alliance, which they keep. A step's set-up records the step and clears the previous step's
// exclusions and overlays; the tutorial library's steps (ITutorialSteps) then add the step's own
// exclusions, and run the start-up with its resume rules.
class ITutorialSteps {
    FERROX_INTERFACE(ITutorialSteps)
public:
    virtual ~ITutorialSteps() = default;
    virtual void StartUp(TutorialRules& rules) = 0;
    virtual void AddStepExclusions(TutorialRules& rules, Tutorial::Enums::TutorialStep step) = 0;
};

class TutorialRules final : public System::Object {
    FERROX_CLASS(TutorialRules, System::Object)
public:
    TutorialRules() = default;
    // Runs the steps' start-up when steps are installed (every player state assignment).
    void Setup();
    // Installs the steps (a script object implementing ITutorialSteps; none: the common part
    // only) and runs the start-up again.
    void SetSteps(ferrox::ObjectRef steps);
    ITutorialSteps* GetSteps() const { return m_Steps; }
    // Records `step` as the current step, then clears the exclusions, sends the overlay resets
    // (arrow and blink to None, text box hidden) and clears the exclusions again.
    void SetStep(Tutorial::Enums::TutorialStep step);
    Tutorial::Enums::TutorialStep GetStep();
    void SetAllianceRules(const ferrox::Ref<AllianceRules>& alliance);
    ferrox::WeakRef<PlayRules> playRules;
    ferrox::Ref<System::Action<>> onTutorialEnd;

    ferrox::Ref<AllianceRules> GetAllianceRules() const { return m_Alliance.Lock(); }

private:
    ferrox::WeakRef<AllianceRules> m_Alliance;
    ferrox::ObjectRef m_StepsObject;
    ITutorialSteps* m_Steps = nullptr;
};

// The engine's handle on the rules of the player's alliance (none while the player has none):
// what the play rules ask of them. The alliance rules
// (Vorn.Tarnwick.Game.Model.Alliances.Rules.AllianceRules) derive from it.
class AllianceRules : public System::Object {
    FERROX_CLASS(AllianceRules, System::Object)
public:
    AllianceRules() = default;
    // The alliance id (its group name); none without a state.
    virtual ferrox::StringRef GetAllianceId() { return nullptr; }
    // The alliance's name, as other players see it beside a member's nickname.
    virtual ferrox::StringRef GetName() { return nullptr; }
    // Facility income after the alliance-wide effects.
    virtual std::int32_t GetEffectiveAllianceFacilityIncome(std::int32_t baseIncome, bool) {
        return baseIncome;
    }
    // The member's donation limit after the alliance-wide effects (none: the tuning's base).
    virtual std::int32_t GetEffectiveDonationLimit() { return -1; }
};

class PlayRules final : public System::Object,
                        public IPlayInfo,
                        public Tutorial::Exclusions::IExclusionInfo {
    FERROX_CLASS(PlayRules, System::Object)
    VORN_PLAYRULES_EVENTS(VORN_PLAYRULES_EVENT_FIELD, VORN_PLAYRULES_EVENT_OVERRIDE)

public:
    using StateChangedHandler = System::Action<>;
    PlayRules() = default;

    // ---- Construction and binding ----
    static ferrox::Ref<PlayRules> New(ferrox::Ref<R::Game::GameRef> cfg,
                                      ClientKit::Reference::IReference* reference,
                                      ClientKit::Common::ITimeProvider* timeProvider,
                                      ferrox::Ref<System::Action<>> onTutorialEnd);
    void AssignGame(ferrox::Ref<R::Game::GameRef> cfg, ferrox::Ref<PlayState> state);
    void AssignPlayState(ferrox::Ref<PlayState> state);
    void AssignAlliance(ferrox::Ref<AllianceRules> alliance);
    ferrox::Ref<PlayState> GetPlayState() const { return state; }
    ClientKit::Reference::IReference* GetReference() const { return reference; }
    ferrox::Ref<TutorialRules> GetTutorialRules() const { return tutorialRules; }
    ferrox::Ref<Effects::EffectRules> GetEffectRules() const { return effectRules; }
    ferrox::Ref<R::Game::GameRef> GetConfig() const { return cfg; }
    void EnableAnalytics(bool on) { analyticsIsOn = on; }
    bool IsAnalyticsEnabled() const { return analyticsIsOn; }
    virtual System::DateTime DateTimeUtcNow();
    // The clock the rules read; without one DateTimeUtcNow raises NullReferenceException.
    ClientKit::Common::ITimeProvider* GetTimeProvider() const { return timeProvider; }

    // ---- Names ----
    bool ValidateNickname(const ferrox::StringRef& nickname);
    std::int32_t GetMaxNicknameLength();
    void ChangeNickname(ferrox::StringRef nickname);
    void ChangeMotto(ferrox::StringRef motto);
    std::int32_t GetPlayerLevel();
    std::int32_t GetPlayerBattleRank();

    // ---- Events ----
    void add_OnSomeStateChanged(const ferrox::Ref<StateChangedHandler>& handler) override;
    void remove_OnSomeStateChanged(const ferrox::Ref<StateChangedHandler>& handler) override;
    // The state-changed raise (deferred while deferral is on).
    void ThrowEvent();
    // The list-changed raise.
    void ThrowEvent(EventListType listType);
    void ThrowResourceChangeEvent();
    void InvalidateEffectsCache();
    // Deferral of the state-changed raise (the durables check uses it).
    PlayRules* EnableDefferentEventRaising();
    void RaiseDefferedEvents();
    bool IsDeferring() const { return _deferedEventRaising; }
    // Runs one compound change of the state (several writes, each raising the state change)
    // with its state-changed raises gathered into one, made when the change ends (also when it
    // throws). Each write still clears the effects cache at once, so reads inside the change
    // see what the writes before them did; the listeners hear of the change once, at its end.
    template <class Change> void RaisingOnce(Change&& change);

    // ---- Resources, currencies and energy ----
    void GainResource(Resource resource, std::int32_t amount, const SourceFn& source);
    void ConsumeResource(Resource resource, std::int32_t amount, const SinkFn& sink);
    void GainResources(const ResourceMap& resources, const SourceFn& source);
    void ApplyResourceChanges(const ResourceMap& changes, const SourceFn& source,
                              const SinkFn& sink);
    bool IsEnoughResource(Resource resource, std::int32_t amount);
    bool IsEnoughResources(const ResourceMap& cost, ResourceMap* missing = nullptr);
    bool IsEnoughHC(std::int32_t amount);
    ResourceMap GetPlayerResources();
    float GetResourceBoostCoef() { return 1.0f; }
    void SyncResources(const ResourceMap& resources);
    void AddItemToInventory(ferrox::Ref<R::Items::ItemRef> item, std::int32_t count,
                            const SourceFn& source);
    std::int32_t GetAttributePoints();
    void GainIntel(ferrox::Ref<R::World::LocationRef> location, std::int32_t amount);
    std::int32_t GetIntel(ferrox::Ref<R::World::LocationRef> location);
    ferrox::Ref<R::Economy::UpsellRef> GetUpsellForAmount(Enums::UpsellType type,
                                                          std::int32_t amount);
    static std::int32_t CalcHCPrice(R::Economy::UpsellRef* upsell, std::int32_t amount);
    std::int32_t GetHCPriceForSpeedup(std::int32_t seconds);
    std::int32_t GetHCPriceForSpeedup(State::Durables::Abstracts::TimeDurable* durable);
    std::int32_t GetHCPriceForSC(std::int32_t amount);
    void PurchaseScForHc(std::int32_t scAmount, ferrox::Ref<AnalyticSinkInfo> purchaseSinkInfo);
    void RegeneratePveEnergy();
    void RegeneratePvpEnergy();
    void RegenerateHP();
    void RegenerateAWEnergy(float period);
    void SpendHitPointsForBosses();
    std::int32_t GetEnergyRefillRemainingSeconds(CoreStat stat);
    float GetCurrentEAWRefillRemainingSeconds();
    std::int32_t GetPvpEnergyRefillCost();
    std::int32_t GetPvEEnergyRefillCost();
    // Analytics records of this family.
    void AnalyticsGameItemAcquired(ClientKit::Reference::EntityRef* item, std::int32_t count,
                                   const SourceFn& source);
    void AnalyticsHCAcquired(std::int32_t amount, const SourceFn& source);
    void AnalyticsHCLost(std::int32_t amount, const SinkFn& sink);
    void AnalyticsResourceAcquired(Resource resource, std::int32_t amount, const SourceFn& source);
    void AnalyticsResourceLost(Resource resource, std::int32_t amount, const SinkFn& sink);
    void AnalyticsAPAcquired(std::int32_t amount, const SourceFn& source);
    void AnalyticsReqPackAcquired(const SourceFn& source);

    // ---- Durables ----
    std::int32_t RegisterDurable();
    void AddDurable(ferrox::Ref<Durable> durable);
    void AddUnregisteredDurable(ferrox::Ref<Durable> durable);
    template <class T> std::vector<ferrox::Ref<T>> GetOngoingDurables();
    // The same, keeping only the durables the filter (over a T&) accepts.
    template <class T, class Filter>
    std::vector<ferrox::Ref<T>> GetOngoingDurables(Filter&& filter);
    ferrox::Ref<State::Durables::Abstracts::Activity> GetActivity(std::int32_t passport);
    bool IsDurableFinished(Durable* durable);
    bool IsDurableGoing(Durable* durable);
    std::int32_t GetActivityRemainingSeconds(State::Durables::Abstracts::IActivity* activity);
    static std::int32_t GetActivityDurationSeconds(State::Durables::Abstracts::IActivity* activity);
    void SpeedUpDurable(ferrox::Ref<State::Durables::Abstracts::TimeDurable> durable);
    void SpeedUpDurable(ferrox::Ref<State::Durables::Abstracts::TimeDurable> durable,
                        std::int32_t seconds);
    void CheckDurables();
    void HandleActivityDone(ferrox::Ref<State::Durables::Abstracts::Activity> activity);
    void CheckLeaderboards();
    void UpdateDonationLimits();
    void HandleLoyaltyActivityDone(ferrox::Ref<State::Durables::Abstracts::Activity> previous);
    void HandleGearDelivery(ferrox::Ref<R::Items::ItemRef> item, std::int32_t amount);
    void HandleUpgradeFacility(State::Activities::UpgradeFacility& upgrade);
    void HandleCraftItem(State::Activities::CraftItem& craft);
    void HandleIncapacitationActivityDone();
    void HandleFactionActivityDone();

    // ---- State synchronisation ----
    void ApplyPatches(
        const ::Vorn::ClientKit::Reference::EntityList<::Vorn::ClientKit::Orders::StatePatch>&
            patches);
    void ApplyPatch(const ferrox::Ref<::Vorn::ClientKit::Orders::StatePatch>& patch);
    void ProcessPushes();
    void ProcessPush(const ferrox::Ref<State::Pushes::Abstracts::PendingPush>& push);
    std::int32_t ReEvaluateMMR(std::int32_t opponentRating, bool won);
    std::int32_t GetMMRCached();
    ::Vorn::ClientKit::Reference::EntityList<R::Game::BannerRef> GetLandingPageBanners();
    void SetMMRCached(std::int32_t rating);

    // ---- Effects and effective values ----
    ferrox::Ref<Effects::EffectsStack> GetPlayerEffectsByScope(R::Agents::AgentRef* agentScope,
                                                               R::Gear::TeamSlotRef* slotScope,
                                                               bool allTeamAndSlotsScope);
    ferrox::Ref<Effects::EffectsStack> GetPlayerEffectsAll();
    // Moves whenever the stack GetPlayerEffectsAll gives is another one than before: a change of
    // the player's state that leaves every entry of the stack as it was keeps the stack and this
    // number (whatever else changed). Reading it gathers the stack when it is not made yet.
    std::uint64_t GetEffectsRevision();
    ferrox::Ref<Effects::EffectsStack> GetPlayerEffectsByAgent(R::Agents::AgentRef* agent);
    ferrox::Ref<Effects::EffectsStack> GetPlayerEffectsBySlot(R::Gear::TeamSlotRef* slot);
    std::int32_t GetPlayerEffectCounter(R::Effects::EffectRef* effect);
    static std::int32_t
    GetItemsCountWithTags(const std::vector<ClientKit::Reference::EntityRef*>& items,
                          const TagList& tags);
    ferrox::StringRef GetEffectsDescription(
        const ferrox::StringRef& text,
        const ::Vorn::ClientKit::Reference::EntityList<R::Effects::EffectRef>& effects,
        std::int32_t rank);
    ferrox::StringRef GetTalentDescription(R::Agents::AgentTalentRef* talent, std::int32_t rank);
    // The description made anew, without the entries of made ones.
    ferrox::StringRef MakeEffectsDescription(
        const ferrox::StringRef& text,
        const ::Vorn::ClientKit::Reference::EntityList<R::Effects::EffectRef>& effects,
        std::int32_t rank);
    ferrox::StringRef
    GetClassAbilityDescription(R::PlayerClasses::PlayerClassAbilityUpgradeRef* classPower);
    std::int32_t GetEffectivePlayerOffence(Effects::EffectDomain context, bool canProc);
    std::int32_t GetEffectivePlayerDefence(Effects::EffectDomain context, bool canProc);
    std::int32_t GetEffectiveHP();
    std::int32_t GetEffectiveEPvE();
    std::int32_t GetEffectiveEPvP();
    std::int32_t GetEffectiveEAW();
    std::int32_t GetEffectiveInfluence();
    std::int32_t GetEffectivePvEEnergyCost(std::int32_t baseCost, bool canProc);
    std::int32_t GetEffectivePvPEnergyCost(std::int32_t baseCost, Effects::EffectDomain context,
                                           bool canProc);
    std::int32_t GetEffectiveXPGained(R::Gear::TeamSlotRef* slot);
    std::int32_t GetEffectiveXPGained(AgentState* agent);
    std::int32_t GetEffectiveCoreMaxStat(CoreStat stat);
    std::int32_t GetEffectiveCoreCurStat(CoreStat stat);
    StatMap GetEffectiveCoreMaxStats();
    StatMap GetEffectiveCoreCurStats();
    StatMap GetCleanCoreMaxStats();
    StatMap GetDeltaCoreMaxStats();
    static bool IsAffectsCoreStat(R::Effects::EffectRef* effect, CoreStat stat);
    std::int32_t GetEffectiveAgentOffence(AgentState* agent, Effects::EffectDomain context,
                                          bool canProc);
    std::int32_t GetEffectiveAgentDefence(AgentState* agent, Effects::EffectDomain context,
                                          bool canProc);
    std::int32_t GetEffectiveTeamOffence(Effects::EffectDomain context, bool canProc);
    std::int32_t GetEffectiveTeamDefence(Effects::EffectDomain context, bool canProc);
    std::int32_t GetEffectiveTotalOffence(Effects::EffectDomain context, bool canProc,
                                          State::Pvp::PvpType type);
    std::int32_t GetEffectiveTotalDefence(Effects::EffectDomain context, bool canProc,
                                          State::Pvp::PvpType type);
    std::int32_t GetEffectiveDamageDeal(std::int32_t baseDamageDeal, Effects::EffectDomain context,
                                        bool canProc);
    std::int32_t GetEffectiveDamageTaken(std::int32_t baseDamageTaken,
                                         Effects::EffectDomain context, bool canProc);
    std::int32_t GetEffectiveCounterClassBonusOffence(std::int32_t baseOffence,
                                                      Effects::EffectDomain context, bool canProc);
    std::int32_t GetEffectiveExecutionThreshold(Effects::EffectDomain context, bool canProc);
    std::int32_t GetEffectiveExecutionCost(std::int32_t baseCost, Effects::EffectDomain context,
                                           bool canProc);
    std::int32_t GetEffectiveLoyaltyGain(std::int32_t baseValue, Effects::EffectDomain context,
                                         const TagList& sourceTags, bool canProc);
    std::int32_t GetEffectiveIncome(std::int32_t baseIncome, Effects::EffectDomain context,
                                    const TagList& sourceTags, bool canProc);
    ResourceMap GetEffectiveIncome(const ResourceMap& baseIncome, Effects::EffectDomain context,
                                   const TagList& tags, bool canProc);
    std::int32_t GetEffectiveCost(std::int32_t baseCost, Effects::EffectDomain context,
                                  const TagList& itemTags);
    ResourceMap GetEffectiveCost(const ResourceMap& baseCost, Effects::EffectDomain context,
                                 const TagList& tags);
    ResourceMap GetEffectiveHealingCost(const ResourceMap& baseCost, const TagList& tags);
    std::int32_t GetEffectiveDuration(std::int32_t baseDuration, Effects::EffectDomain context,
                                      const TagList& itemTags);
    std::int32_t GetEffectiveSafeCapacity(R::Facilities::FacilityUpgradeRef* upgrade);
    std::int32_t GetEffectiveAWFundsIncome(std::int32_t baseIncome, bool canProc);
    std::int32_t GetEffectiveGearCost(R::Gear::GearRef* gear);
    std::int32_t GetEffectiveCraftingTime(R::Gear::GearRef* gear);
    std::int32_t GetEffectiveFacilityUpgradingTime(R::Facilities::FacilityUpgradeRef* upgrade);
    std::int32_t GetEffectiveFacilityUpgradeCost(R::Facilities::FacilityUpgradeRef* upgrade);
    std::int32_t GetEffectivePlayerClassAbilityUpgradeCost(
        R::PlayerClasses::PlayerClassAbilityUpgradeRef* upgrade);
    std::int32_t GetEffectiveDonationLimit();
    std::int32_t GetTeamStat(CoreStat stat);
    std::int32_t GetTotalStat(CoreStat stat, State::Pvp::PvpType type);
    std::vector<ferrox::Ref<Effects::EffectContributor>> GetStatEffectContributors(CoreStat stat);
    ferrox::Ref<Effects::EffectsStack> GetAllBakedAndPackedSoldierEffects();
    ferrox::Ref<Effects::EffectsStack>
    GetClassPowerEffects(R::PlayerClasses::PlayerClassAbilityUpgradeRef* classPower, bool baked);
    ferrox::StringRef GetTalentsDescription(R::Agents::AgentRef* agent, std::int32_t rank);
    ferrox::StringRef GetFacilityBonusDescription(R::Facilities::FacilityRef* facilityRef,
                                                  std::int32_t rank);

    // ---- Progression ----
    ferrox::Ref<R::Player::PlayerLevelupRef> GetPlayerLevelUpRef(std::int32_t level);
    std::int32_t GetPlayerXPRequiredForLevel(std::int32_t level);
    std::int32_t GetPlayerXP();
    std::int32_t GetPlayerXpForAllTime();
    std::int32_t GetPlayerHC() override;
    ferrox::Ref<R::World::LocationRef> GetPlayerCurrentLocation();
    std::int32_t GetNormalMissionsComplete();
    std::int32_t GetSecretMissionsComplete();
    ferrox::StringRef GetPlayerNickname();
    ferrox::StringRef GetPlayerMotto();
    void GrantPlayerXP(std::int32_t amount, bool grantToClass, const SourceFn& source);
    void GrantXpToAgentInActiveTeam(std::int32_t xp);
    void GrantXPToActivePlayerClass(std::int32_t classXP);
    void CheckSlotUnlockByPlayerLevel();
    void CheckSlotUnlockByInfluence();
    void RefillStat(CoreStat stat);
    void GrantStat(CoreStat stat, std::int32_t amount);
    void IncreaseStat(CoreStat stat, std::int32_t amount);
    void ConsumeStat(CoreStat stat, std::int32_t amount);
    void ApplyStatChanges(const StatMap& stats);
    void RefreshStats();
    void GainAttributePoints(std::int32_t gainAmount, const SourceFn& source);
    void SpendAttributePoint(CoreStat stat);
    std::int32_t GetStatAttributePointCost(CoreStat stat);
    void AnalyticsAPLost(std::int32_t amount, const SinkFn& sink);
    // Every influence rank, by rank (ties in reference order): a copy the rules keep; the
    // reference store's own list is never reordered.
    ::Vorn::ClientKit::Reference::EntityList<R::Pvp::InfluenceRankRef> GetInfluenceRanks();
    ferrox::Ref<R::Pvp::InfluenceRankRef> GetInfluenceRankByRank(std::int32_t rank);
    ferrox::Ref<R::Pvp::InfluenceRankRef> GetInfluenceRank(std::int32_t influence);
    ferrox::Ref<R::Pvp::InfluenceRankRef> GetCurrentInfluenceRankRef();
    std::int32_t GetCurrentInfluenceRank();
    ferrox::Ref<R::Pvp::InfluenceRankRef> GetNextInfluenceRankRef();
    bool IsInfluenceRankWasGained(std::int32_t rank);
    void GrantReward(R::Prizes::RewardInfo* reward, AgentState* agent, std::int32_t amount,
                     bool grantXPtoClass, const SourceFn& source);
    void PurchasePlayerHeal(std::int32_t cost);
    // The heal's analytics record, raised when analytics is on and the getter gives a record.
    void AnalyticsPlayerHealAcquired(const SourceFn& getSourceInfo);
    std::int32_t GetPlayerHealingSCRequired();
    void CreateNotification(ferrox::Ref<State::Notifications::Notification> notification);
    void CheckObjectiveCompletion(State::Objectives::IObjective* objective);

    // ---- Teams ----
    std::int32_t GetTeamPresetsCount();
    ferrox::Ref<State::Teams::TeamPreset> GetActiveTeamPreset();
    ferrox::Ref<State::Teams::TeamPreset> GetTeamPreset(std::int32_t teamIndex);
    bool IsTeamPresetActive(std::int32_t teamIndex);
    std::int32_t GetTeamPresetIndx(State::Teams::TeamPreset* teamPreset);
    void SetActiveTeamPreset(std::int32_t presetIndx);
    bool IsTeamSlotLocked(Enums::TeamSlot slot);
    ferrox::Ref<AgentState> GetAgentStateAtSlot(std::int32_t teamIndex, Enums::TeamSlot slot);
    ferrox::Ref<R::Gear::TeamSlotRef> GetTeamSlotRef(Enums::TeamSlot slot);
    ferrox::Ref<R::Gear::TeamSlotRef> GetTeamSlotRef(std::int32_t slotIndex);
    ferrox::StringRef GetSlotBonusDescription(Enums::TeamSlot slot);
    ferrox::StringRef GetSlotUnlockDescription(Enums::TeamSlot slot);
    ferrox::StringRef GetSlotName(Enums::TeamSlot slot);
    bool IsAgentActive(R::Agents::AgentRef* agent);
    Enums::TeamSlot GetAgentTeamSlot(R::Agents::AgentRef* agent);
    void CheckSlotUnlockByMission();

    // ---- Agents: roster, purchase, XP and training ----
    ferrox::Ref<AgentState> GetAgentState(std::int32_t passport);
    ferrox::Ref<AgentState> GetAgentState(const ferrox::StringRef& agentRefId);
    State::PlayStateTypes::AgentList GetAgents();
    AgentOperatingState GetAgentOperatingState(AgentState* agent);
    State::PlayStateTypes::AgentList
    GetAgentsByOperatingState(AgentOperatingState agentOperatingState);
    std::int32_t GetPossibleUniqueAgentsCount();
    std::int32_t GetOwnedAgentCount(R::Agents::AgentRef* agentRef);
    bool AgentIsBought(R::Agents::AgentRef* agentRef);
    bool AgentIsUnlocked(R::Agents::AgentRef* agentRef);
    std::vector<ferrox::Ref<R::Agents::AgentRef>> GetAgentsForPurchase();
    std::vector<ferrox::Ref<R::Agents::AgentRef>> GetUnlockedAgents();
    bool PurchaseAgent(const ferrox::StringRef& agentRefId);
    void RegisterAgent(const ferrox::Ref<AgentState>& agent);
    void UnregisterAgent(const ferrox::Ref<AgentState>& agent);
    void TrainAgent(std::int32_t agentPassport, std::int32_t initialTrainingLevel);
    void TrainingLevelUpAgent(AgentState* agent, std::int32_t levelNum);
    std::vector<R::Agents::AgentToTrain> GetAgentsToTrain();
    std::int32_t GetAgentsToTrainCount();
    std::int32_t GetOwnedAgentsCountAtGivenTrainingLevel(R::Agents::AgentRef* agent,
                                                         std::int32_t trainingLevel);
    static std::int32_t AgentTrainingLevelCount(AgentState* agent, std::int32_t trainingLevel);
    static std::int32_t GetTrainingLevel(AgentState* agent);
    static std::int32_t GetAgentMaxTrainingLevel(R::Agents::AgentRef* agentRef);
    static bool IsAgentAtMaxTrainingLevel(AgentState* agent);
    static std::int32_t GetAgentMaxXpLevel(R::Agents::AgentRef* agentRef,
                                           std::int32_t trainingLevel);
    static bool IsAgentAtMaxXpLevel(AgentState* agent);
    std::int32_t GetXPRequiredForLevel(R::Agents::AgentRef* agentRef, std::int32_t xpLevel);
    std::vector<ferrox::Ref<R::Agents::AgentLevelRef>>
    GetAllAgentLevelsUpToCurrent(R::Agents::AgentRef* agentRef, std::int32_t currentLevel);
    std::int32_t GetAgentNextLevelXP(R::Agents::AgentRef* agentRef, std::int32_t trainingLevel,
                                     std::int32_t xpLevel);
    void GrantAgentXP(std::int32_t agentId, std::int32_t amount);
    ferrox::Ref<State::Notifications::AgentLevelUpNotification>
    XpLevelUpAgent(const ferrox::Ref<AgentState>& agent);
    std::int32_t GetEffectiveXPShared(AgentState* agent);
    // The active team's agents with their slot index, in slot order.
    std::vector<std::pair<ferrox::Ref<AgentState>, std::int32_t>> GetActiveAgents();
    // Offense and Defense of an agent at a training and an XP level.
    static StatMap GetAgentStats(R::Agents::AgentRef* agent, std::int32_t trainingLevel,
                                 std::int32_t xpLevel);
    StatMap GetAgentStats(AgentState* agent);
    StatMap GetAgentStats(std::int32_t agentId);
    static StatMap GetAgentMaxStats(R::Agents::AgentRef* agentRef, std::int32_t trainingLevel);
    // Always a new empty table: agents have no initial stats of their own.
    static StatMap GetAgentInitialStats(AgentState* agent);
    static StatMap GetAgentInitialStats(R::Agents::AgentRef* agentRef);
    std::vector<ferrox::Ref<R::Agents::AgentTalentRef>>
    GetAgentTalents(R::Agents::AgentRef* agentRef, std::int32_t currentLevel);
    std::vector<ferrox::Ref<AgentState>> GetAgentsSortedByStat(CoreStat sortStat);
    void AnalyticsAgentAcquired(R::Agents::AgentRef* itemRef, bool isUpgrade,
                                const SourceFn& getSourceInfo);
    void AnalyticsGameItemLost(R::Items::ItemRef* itemRef, std::int32_t count,
                               const SinkFn& getSinkInfo);
    // A new agent registered with the next passport, or one more copy (training level 1) of the
    // owned agent of that kind, which is returned.
    ferrox::Ref<AgentState> CreateAgent(ferrox::Ref<R::Agents::AgentRef> agentRef,
                                        const SourceFn& source, std::int32_t trainingLevel = 1);
    // Copies the active team leader's id and training level into the state.
    void UpdateTeamLeaderInfo();
    ferrox::Ref<AgentState> GetActiveTeamLeader();
    ferrox::Ref<AgentState> GetTeamLeader(std::int32_t teamIndex);

    // ---- Agents: incapacitation, healing and evolution ----
    void IncapacitateAgent(const ferrox::Ref<AgentState>& agentState);
    bool IsAgentIncapacitated(AgentState* agentState);
    std::int32_t GetIncapacitationActivityRemainingSeconds(AgentState* agentState);
    bool IsActiveLeaderIncapacitated();
    ResourceMap GetHealingResourcesRequired(AgentState* agentState);
    bool PurchaseAgentHeal(std::int32_t agentPassport);
    void ConsumeResources(const ResourceMap& transaction, const SinkFn& getSinkInfo);
    void HealAgent(std::int32_t agentPassport);
    void RemoveDurable(const ferrox::Ref<Durable>& durable);
    ferrox::StringRef GetTeamLeaderRefId();
    std::int32_t GetTeamLeaderTrainingLevel();
    void EvolveAgent(std::int32_t agentPassport, std::int32_t initialTrainingLevel,
                     std::int32_t agentUsed1, std::int32_t agentUsed2);
    bool CheckAgentForEvolve(AgentState* agent, std::int32_t trainingLevel);
    std::int32_t GetNumberCopiesOfAgentSuitableToUseForEvolve(AgentState* agent,
                                                              Enums::Rarity requiredRarity,
                                                              std::int32_t requiredTrainingLevel);
    std::vector<ferrox::Ref<AgentState>>
    GetAgentsToUseForEvolve(R::Agents::AgentRef* trainee,
                            const std::vector<ferrox::Ref<R::Agents::AgentRef>>& excludeList,
                            std::int32_t trainingLevel);
    ferrox::Ref<R::Items::RecombinatorRef> GetRecombinatorNeeded(R::Agents::AgentRef* agentRef);
    bool HaveRecombinator(R::Agents::AgentRef* agentRef);

    // ---- Inventory reads and removals ----
    std::int32_t GetInventoryItemCount(R::Items::ItemRef* itemRef);
    void RemoveItemFromInventory(R::Items::ItemRef* itemRef, const SinkFn& getSinkInfo);
    void RemoveItemFromInventory(R::Items::ItemRef* itemRef, std::int32_t count,
                                 const SinkFn& getSinkInfo);

    // ---- Store, inventory and mystery boxes ----
    bool PurchaseAndUseInventoryItem(const ferrox::Ref<R::Items::StoreItemRef>& item,
                                     std::int32_t count, bool canUseFree);
    void UseStoreItem(const ferrox::Ref<R::Items::StoreItemRef>& itemRef, bool remove,
                      std::int32_t count, const SinkFn& getSinkInfo);
    void UseStoreItem(const ferrox::Ref<R::Items::StoreItemRef>& itemRef);
    void OpenMysteryBox(ferrox::Ref<R::Prizes::MysteryBoxRef> mbox, std::int32_t count);
    // The entries drawn with one seed, or none (nothing drawn, or a key at the empty entry).
    ferrox::Ref<Plexa::Collections::Generic::LinqList<ferrox::Ref<R::Items::PackageItemRef>>>
    GetMysteryBoxDrop(R::Prizes::MysteryBoxRef* mbox, std::int32_t keyCount);
    static std::int32_t GetPriceForMysteryBox(R::Prizes::MysteryBoxRef* mbRef, std::int32_t count);
    static ferrox::Ref<Plexa::Collections::Generic::LinqList<ferrox::Ref<R::Items::PackageItemRef>>>
    GetPrizeContent(R::Prizes::PrizeRef* prize);
    void GrantPrize(R::Prizes::PrizeRef* prize, std::int32_t amount, const SourceFn& getSourceInfo);
    void GrantPackageItems(const ferrox::Ref<Plexa::Collections::Generic::LinqList<
                               ferrox::Ref<R::Items::PackageItemRef>>>& packageItems,
                           const SourceFn& getSourceInfo);
    void AcquireItem(const ferrox::Ref<R::Items::ItemRef>& item, std::int32_t amount,
                     const SourceFn& getSourceInfo);
    ferrox::Ref<R::Prizes::RewardInfo> GetEffectiveReward(R::Prizes::RewardRef* reward,
                                                          Effects::EffectDomain context,
                                                          const TagList& tags, bool canProc);
    void AddItemToInventory(const ferrox::Ref<R::Items::StoreItemRef>& itemRef,
                            const SourceFn& getSourceInfo);
    void ConsumeFreeMbox(std::int32_t count);
    std::int32_t GetFreeMboxCount();
    std::vector<ferrox::Ref<R::Items::StoreItemBundleRef>>
    GetBundleContent(const ferrox::Ref<R::Items::StoreItemRef>& item);
    ferrox::Ref<R::Agents::AgentUpsellRef> GetAgentUpsell();
    ferrox::Ref<R::Gear::GearUpsellRef> GetGearUpsell();
    ferrox::Ref<R::Agents::AgentRef> GetAgentForStore();
    std::vector<ferrox::Ref<R::Items::StoreItemRef>> GetStoreItems();
    static std::int32_t GetStoreItemPrice(R::Items::ItemRef* itemRef);

    // ---- Objectives ----
    bool IsObjectiveUnlocked(R::Objectives::ObjectiveRef* entry);
    ferrox::Ref<State::Objectives::ObjectiveState>
    GetObjectiveState(R::Objectives::ObjectiveRef* entry);
    bool IsObjectiveComplete(R::Objectives::ObjectiveRef* entry);
    float GetObjectiveProgress(R::Objectives::ObjectiveRef* entry);
    bool IsObjectiveRewardClaimed(const ferrox::StringRef& objId);
    bool IsObjectiveRewardClaimed(R::Objectives::ObjectiveRef* entry);
    void AddCurrentObjective(const ferrox::Ref<R::Objectives::ObjectiveRef>& entry);
    // Adds every enabled, unlocked, unclaimed objective without a current state.
    void AddUnlockedObjectives();
    void ForceCompleteObjective(const ferrox::StringRef& id);
    void ClaimObjectiveReward(R::Objectives::ObjectiveRef* entry);
    std::vector<ferrox::Ref<R::Objectives::ObjectiveRef>> GetCurrentAndCompletedObjectives();
    std::int32_t GetCompletedNotClaimedObjectivesCount();

    // ---- Gear and crafting ----
    void PurchaseGear(const ferrox::Ref<R::Gear::GearRef>& gear, std::int32_t amount, bool instant);
    std::vector<ferrox::Ref<R::Gear::GearRef>> GetGear();
    static StatMap GetGearStats(R::Gear::GearRef* gear);
    static CoreStat GetGearType(R::Gear::GearRef* gear);
    // Every gear counts as researched: the research steps are not part of the game.
    static GearStatus GetGearStatus(R::Gear::GearRef* gear);
    static bool IsGearWeapon(Enums::GearClass gearClass);
    bool GearIsLocked(R::Gear::GearRef* gear);
    ferrox::Ref<State::Activities::Delivery> GetGearDelivery(R::Gear::GearRef* gear);
    std::int32_t GetGearActivityRemainingSeconds(R::Gear::GearRef* gear);
    bool IsAnyGearCrafting();
    void CraftItem(const ferrox::Ref<R::Items::ItemRef>& item, bool isInstant);
    void ConsumeItem(const ferrox::Ref<R::Items::ItemRef>& item, const SinkFn& getSinkInfo);
    void AddUnknownItem(ferrox::Ref<R::Items::ItemRef> item, const SourceFn& getSourceInfo = {});
    // The components one craft would take; none when the recipe cannot be met.
    std::optional<std::vector<ferrox::Ref<R::Items::ItemRef>>>
    GetCraftComponents(R::Items::ItemRef* item);
    bool HasAllCompoments(R::Items::ItemRef* item);
    std::int32_t GetItemCount(R::Items::ItemRef* item);
    std::int32_t GetComponentCountWithBulkTag(const ferrox::StringRef& bulkTag);
    std::vector<ferrox::Ref<R::Items::ItemRef>> GetAllCraftableItems(bool hasAllComponents);
    std::vector<ferrox::Ref<R::Items::ItemRef>> GetAllCraftComponents();
    bool IsItemLockedForCrafting(R::Items::ItemRef* item);
    bool IsAnyItemCrafting();
    bool IsItemCrafting(R::Items::ItemRef* item);
    std::int32_t GetRemainingCraftingTime(R::Items::ItemRef* item);
    StatMap GetItemStats(R::Items::ItemRef* item);
    static Enums::Rarity GetItemRarity(R::Items::ItemRef* item);

    // ---- Facilities ----
    // Buys a level: pays, then completes it at once or starts its activity.
    void UpgradeFacility(ferrox::Ref<R::Facilities::FacilityUpgradeRef> upgrade, bool instant);
    // Completes a level at `when` (the end of its activity, or now for an instant purchase).
    void UpgradeFacility(ferrox::Ref<R::Facilities::FacilityUpgradeRef> upgrade,
                         System::DateTime when);
    void CollectFacilityIncomeImpl();
    ferrox::Ref<State::FacilityState>
    AddFacility(const ferrox::Ref<R::Facilities::FacilityRef>& facility);
    ferrox::Ref<State::FacilityState> FindFacility(R::Facilities::FacilityRef* facility);
    std::vector<ferrox::Ref<R::Facilities::FacilityRef>> GetAllFacilities();
    std::vector<ferrox::Ref<R::Facilities::FacilityRef>>
    GetFacilityRefsByType(Enums::FacilityType type);
    std::int32_t GetFacilityCurLevel(R::Facilities::FacilityRef* facility);
    std::int32_t GetFacilityUpgradeCount(R::Facilities::FacilityRef* facility);
    std::int32_t GetFacilityMaxLevel(R::Facilities::FacilityRef* facility);
    ferrox::Ref<R::Facilities::FacilityUpgradeRef>
    FindFacilityUpgradeRef(R::Facilities::FacilityRef* facility, std::int32_t level);
    ferrox::Ref<R::Facilities::FacilityUpgradeRef>
    GetFacilityUpgradeForLevel(R::Facilities::FacilityRef* facility, std::int32_t level);
    ferrox::Ref<R::Facilities::FacilityUpgradeRef>
    FindCurrentUpgrade(R::Facilities::FacilityRef* facility);
    ferrox::Ref<R::Facilities::FacilityUpgradeRef>
    FindNextUpgrade(R::Facilities::FacilityRef* facility);
    bool IsUpgradeUnlocked(R::Facilities::FacilityUpgradeRef* upgrade);
    bool HasAnyFacilityUpgrading();
    ferrox::Ref<State::FacilityState> FindUpgradingFacility();
    std::int32_t GetFacilityUpgradeCost(R::Facilities::FacilityRef* facility);
    std::int32_t GetFacilityUpgradeFullTime(R::Facilities::FacilityRef* facility);
    std::int32_t GetFacilityUpgradeRemaininTime(R::Facilities::FacilityRef* facility);
    std::int32_t GetEffectiveFacilityRate(State::FacilityState* state);
    std::int32_t GetFacilityCapacitySC();
    std::int32_t GetFacilityCollectedSC(System::DateTime currentTime);
    void AnalyticsFacilityAcquired(R::Facilities::FacilityUpgradeRef* upgrade, bool flag,
                                   const SourceFn& getSourceInfo);

    // ---- Reads and operations of the later families that these families call ----
    std::int32_t GetSpecificGearCount(R::Gear::GearRef* gear);
    std::int32_t GetGearCountWithTags(const TagList& tags);
    // The owned gear, each as many times as owned, in inventory order.
    std::vector<ferrox::Ref<R::Gear::GearRef>> GetOwnedGear();
    // The strongest owned gear (attack plus defence boost), or none owned.
    std::vector<ferrox::Ref<R::Gear::GearRef>> GetPvpGear(State::Pvp::PvpType type);
    ferrox::Ref<R::PlayerClasses::PlayerClassRef> GetActivePlayerClass();
    ferrox::Ref<State::PlayerClasses::PlayerClassState>
    GetPlayerClassState(R::PlayerClasses::PlayerClassRef* playerClass);
    ferrox::Ref<State::PlayerClasses::PlayerClassAbilityState>
    GetPlayerClassAbilityState(R::PlayerClasses::PlayerClassAbilityRef* ability);
    ferrox::Ref<R::Facilities::FacilityRef> FindFacilityRef(const ferrox::StringRef& tag);
    bool IsMissionCompletedAtLeastOnce(R::Pve::PveMissionRef* mission);
    std::vector<FactionEffect> GetFactionEffects();
    void GrantHC(std::int32_t amount, const SourceFn& source);
    void ConsumeHardCurrency(std::int32_t amount, const SinkFn& sink);
    void GrantFreeMbox(std::int32_t count);
    ferrox::StringRef GetEntityCategory(ClientKit::Reference::EntityRef* entity);
    // PvP executions: the success chance in percent (at most 100), whether the player level and
    // the prerequisites' chances unlock one, and the unlocked ones in store order.
    float GetExecutionSuccessChance(R::Pvp::PvpExecutionRef* execution);
    bool IsExecutionUnlocked(R::Pvp::PvpExecutionRef* execution);
    std::vector<ferrox::Ref<R::Pvp::PvpExecutionRef>> GetUnlockedExecutions();
    // Analytics of the executions unlocked since `before` was taken.
    void CheckExecutionUnlock(const std::vector<ferrox::Ref<R::Pvp::PvpExecutionRef>>& unlocked1,
                              const SourceFn& source);
    // ---- Default and bot states ----
    // Builds a new player's state from the new-game constants, binds it and returns it.
    ferrox::Ref<PlayState> AssignDefaultPlayState();
    // The same overlaid with the bot (its resources replace the new-game amounts); a bot without
    // a team is refused (RuntimeException) before anything is built.
    ferrox::Ref<PlayState> AssignBotPlayState(const ferrox::Ref<R::Pvp::BotGameRef>& bot);
    // A second engine with this one's configuration, reference data and clock, bound to the
    // bot's new state: the defender of a PvP mission against a bot.
    ferrox::Ref<PlayRules> CreateBotRules(const ferrox::Ref<R::Pvp::BotGameRef>& bot);
    void CreateLoyaltyDurable();
    void InitPlayerClassStates();

    // ---- Offers, sales and in-app purchases ----
    static bool IsAnySale() { return false; }
    static std::int32_t GetSaleRemainingTime() { return 123456; }
    std::vector<ferrox::Ref<R::Prizes::MysteryBoxRef>> GetAllMysteryBoxesInStore();
    std::vector<ferrox::Ref<R::Prizes::MysteryBoxRef>> GetMysteryBoxesOnSale();
    bool IsMysteryBoxLockedForPurchase(R::Prizes::MysteryBoxRef* mysteryBox);
    std::vector<ferrox::Ref<R::Items::StoreItemRef>> GetBundlesOnSale();
    bool isOfferBundleVisible(const ferrox::Ref<R::Items::StoreItemRef>& itemRef);
    PayerType GetPayerType();
    bool IsOfferTimerSaved(R::Items::StoreItemRef* itemRef);
    void AddOfferTimer(const ferrox::Ref<R::Items::StoreItemRef>& itemRef);
    // Seconds until the offer ends (negative once ended), 0 before its timer starts.
    std::int32_t GetOfferRemainingSeconds(const ferrox::Ref<R::Items::StoreItemRef>& storeItem);
    std::vector<ferrox::Ref<R::Items::IAPRef>> GetIAPs();
    bool IsIAPVisible(R::Items::IAPRef* iap);
    // Moves whenever what the mystery boxes in store, their purchase locks and the visible
    // in-app products depend on has changed since the last reading: the reference data (the
    // store bound and the box and product entities it holds), the game configuration bound,
    // the player's level and payer type. A store-wide reading of those
    // stands while this number stays (the bundles on sale also follow the clock: not covered).
    std::uint64_t GetStoreOffersRevision();
    ferrox::StringRef GetIAPPriceString(R::Items::IAPRef* iapRef);
    // Grants a validated purchase; a product whose attached store item does not exist is
    // refused (RuntimeException) before anything is granted.
    void PurchaseIAP(const ferrox::StringRef& productId);

    // ---- Personal bosses and infusions ----
    ferrox::Ref<R::Infusions::InfusionRef> GetInfusionRefById(const ferrox::StringRef& id);
    std::vector<ferrox::Ref<State::Infusions::InfusionState>> GetAllBossesForCreation();
    bool IsInfusionCreationLockedByRequirements(R::Infusions::InfusionRef* infusionRef);
    void SpendItemsForInfusionCreation(R::Infusions::InfusionRef* infusionRef);
    // Creates the personal boss (nothing when it exists or its requirements are not met).
    void CreateInfusionLocalState(const ferrox::Ref<R::Infusions::InfusionRef>& infusionRef,
                                  const ferrox::StringRef& playerId, std::int64_t creationTimeMS);
    ferrox::Ref<State::Infusions::InfusionState>
    GetPersonalActiveInfusionByRef(R::Infusions::InfusionRef* infusionRef);
    static bool AreInfusionStatesEqual(State::Infusions::InfusionState* lhs,
                                       State::Infusions::InfusionState* rhs);
    ferrox::Ref<State::Infusions::InfusionActiveState>
    GetActiveInfusion(State::Infusions::InfusionState* infState);
    ferrox::Ref<State::Infusions::InfusionLocalState>
    GetInfusionLocalState(R::Infusions::InfusionRef* infusionRef);
    ferrox::Ref<State::Infusions::InfusionDynamics>
    GetPersonalInfusionDynamics(R::Infusions::InfusionRef* infusionRef);
    ferrox::Ref<State::Infusions::InfusionDynamics>
    GetPersonalInfusionDynamics(R::Infusions::InfusionRef* infusionRef,
                                ferrox::Ref<ClientKit::Orders::InstantOperationExecutor> executor,
                                ferrox::Ref<ClientKit::Orders::AbstractOperationsFactory> factory);
    void SetPersonalInfusionDymanics(R::Infusions::InfusionRef* infusionRef,
                                     const ::Vorn::ClientKit::Reference::StringMap& dict);
    void DeleteInfusionFromPersonal(R::Infusions::InfusionRef* infusionRef);
    bool HasAnyPersonalBosses();
    bool CanBossBeJoined(R::Infusions::InfusionRef* infusionRef);
    bool CanPlayerHitBossByHP();
    void
    AddInfusionStateToActiveList(const ferrox::Ref<State::Infusions::InfusionState>& infusionState);
    void RemoveInfusionStateFromActive(
        const ferrox::Ref<State::Infusions::InfusionActiveState>& infActiveState);
    void ClearActiveInfusions();
    // Banks the area damage accrued at the current rate into the boss miner's cart.
    void StoreIntermediateBossAOE();
    // The reward threshold reached (its box used), or 0; the boss is marked rewarded.
    std::int32_t RewardActiveInfusion(State::Infusions::InfusionState* infState);

    // ---- PvP opponents ----
    // The stored opponents with a team leader (none and the text "null" are hidden).
    std::vector<ferrox::Ref<State::Pvp::PvpOpponent>> GetPvpOpponents();
    std::int32_t GetMaxPvpOpponents();
    ResourceMap GetResourcesAvailableToSteal();
    // Bot opponents drawn with the state's seed (not advanced), at most `count`.
    std::vector<ferrox::Ref<State::Pvp::PvpOpponent>> CreateFakePvpOpponents(std::int32_t count);
    std::vector<ferrox::Ref<State::Pvp::PvpOpponent>>
    CreatePvpOpponents(const ::Vorn::ClientKit::Reference::EntityList<State::Pvp::PvpOpponentState>&
                           opponentStates);
    ferrox::Ref<R::Pve::StatusUpdateRef> GetPvPStatusUpdate(bool win);
    ferrox::Ref<R::Pve::StatusUpdateRef> GetSpecialAssignmentStatusUpdate(bool win);
    float GetSocialPvpAgentsCoef();
    float GetSocialPvpGearCoef();
    std::int32_t GetMaxPvpExecutionAttempts();
    std::int32_t GetMaxPvpExecutionHpPenalty();
    ferrox::Ref<R::Pvp::InfluenceRankRef> GetMaxInfluenceRank();
    ferrox::Ref<State::Pvp::PvpOpponent> SelfAsOpponent(const ferrox::StringRef& id);
    void SetPvpOpponents(const State::PlayStateTypes::OpponentList& opponents);
    void ApplyPvpInfoPatch(const ferrox::Ref<State::PvpInfoPatch>& patch);

    // ---- PvP missions, attacks and executions ----
    void StartPvpMission(PlayRules* defenderRules, ClientKit::Orders::IOrderLogger* logger);
    void StartSocialPvpMission(PlayRules* defenderRules, std::int32_t attackerAllyCount,
                               std::int32_t defenderAllyCount,
                               ClientKit::Orders::IOrderLogger* logger);
    void StartPvpMissionWithBots(PlayRules* defenderRules,
                                 const ferrox::Ref<State::Pvp::PvpOpponent>& robotInfo,
                                 ClientKit::Orders::IOrderLogger* logger);
    void StartSocialPvpMissionWithBots(PlayRules* defenderRules, std::int32_t attackerAllyCount,
                                       ClientKit::Orders::IOrderLogger* logger);
    void PerformPvpAttack(const ferrox::Ref<State::Pvp::PvpMissionState>& mission,
                          ClientKit::Orders::IOrderLogger* logger);
    void PerformPvpExecution(const ferrox::Ref<State::Pvp::PvpMissionState>& mission,
                             const ferrox::Ref<R::Pvp::PvpExecutionRef>& executionRef,
                             ClientKit::Orders::IOrderLogger* logger);
    void FinishPvpMission(const ferrox::Ref<State::Pvp::PvpMissionState>& mission,
                          ClientKit::Orders::IOrderLogger* logger);
    void CancelPvpMission(const ferrox::Ref<State::Pvp::PvpMissionState>& mission,
                          ClientKit::Orders::IOrderLogger* logger);
    ferrox::Ref<State::Pvp::PvpMissionState> GetActivePvpMission();
    ferrox::Ref<PvpRules> GetPvpInfo(const ferrox::Ref<State::Pvp::PvpMissionState>& mission);
    ferrox::Ref<State::Agents::DeploymentCost>
    GetPvpDeploymentCost(const ferrox::Ref<State::Pvp::PvpMissionState>& mission);
    std::vector<ferrox::Ref<AgentState>>
    GetPvpAgents(const ferrox::Ref<State::Pvp::PvpMissionState>& mission,
                 State::Pvp::WardogRole role);
    std::int32_t GetPvPGearOffence(State::Pvp::PvpType type);
    std::int32_t GetPvPGearDefence(State::Pvp::PvpType type);
    std::vector<ferrox::Ref<R::Pvp::PvpExecutionRef>> GetExecutions();
    PvpStats GetPvpStats();
    bool IsResourcesCanBeStealed();
    std::int32_t GetTotalMoneyToLock();
    std::int32_t GetPlayerMoneyToSteal();
    std::vector<ferrox::Ref<R::Gear::GearRef>> GetExtraPvpGear(State::Pvp::PvpType type,
                                                               std::int32_t maxCount);
    std::vector<ferrox::Ref<AgentState>> GetExtraPvpAgents(std::int32_t maxCount);
    StatMap GetAgentsStats(const std::vector<ferrox::Ref<AgentState>>& agents);
    std::int32_t CalculatePvpInfluenceReward(State::Pvp::WardogRole winner,
                                             std::int64_t defenderRank);
    void GainExecutionSuccessChance(const ferrox::Ref<R::Pvp::PvpExecutionRef>& executionRef,
                                    float delta);
    void AnalyticsExecutionUpgrade(R::Pvp::PvpExecutionRef* executionRef,
                                   const SourceFn& getSourceInfo);

    // ---- PvE locations, operations and missions ----
    // The player's state of this very mission, or none.
    ferrox::Ref<State::Pve::PveMissionState> GetPveMissionState(R::Pve::PveMissionRef* missionRef);
    ferrox::Ref<State::Pve::PveMissionState> GetLastPlayedPveMission();
    // Open ordinary missions of the location (every location for none).
    std::vector<ferrox::Ref<R::Pve::PveMissionRef>> GetPveMissions(R::World::LocationRef* location);
    // Open special missions of every location (the argument does not narrow the list).
    std::vector<ferrox::Ref<R::Pve::PveMissionRef>>
    GetSpecialMissions(R::World::LocationRef* location);
    ferrox::Ref<R::World::LocationRef> GetMissionLocation(R::Pve::PveMissionRef* mission) override;
    std::int32_t GetGatheredIntelForLocation(R::World::LocationRef* location);
    std::int32_t GetTotalIntelForLocation(R::World::LocationRef* location);
    ferrox::Ref<R::Pve::PveRequirement> GetPveMissionRequirement(R::Pve::PveMissionRef* missionRef);
    bool ArePveMissionRequirementsMet(R::Pve::PveMissionRef* missionRef);
    ferrox::Ref<PveRules> GetPveInfo(const ferrox::Ref<State::Pve::PveMissionState>& mission);
    std::vector<ferrox::Ref<R::Pve::SecretOperationRef>> GetPveOperations();
    bool IsPveOperationLocked(R::Pve::SecretOperationRef* operation);
    ferrox::Ref<R::Pve::SecretOperationRef>
    GetPveOperationForMission(R::Pve::PveMissionRef* mission);
    bool IsMissionInPveOperation(R::Pve::PveMissionRef* mission);
    bool IsLastMissionInPveOperation(R::Pve::PveMissionRef* mission);
    std::int32_t GetCompletedPveOperationMissions(R::Pve::SecretOperationRef* operationRef);
    bool IsPveOperationMissionUnlocked(R::Pve::PveMissionRef* missionRef);
    bool IsOperationMissionUnlocked(R::Pve::PveMissionRef* mission);
    std::vector<ferrox::Ref<R::World::LocationRef>> GetAllLocations();
    std::vector<ferrox::Ref<R::World::LocationRef>> GetAllPveLocations();
    std::vector<ferrox::Ref<R::World::LocationRef>> GetPveLocations();
    // Raises KeyNotFoundException for an unknown id.
    ferrox::Ref<R::Missions::TargetRef> GetVillainById(const ferrox::StringRef& id);
    std::int32_t GetCurrentLoyalty(R::Factions::FactionRef* faction);
    ferrox::Ref<R::Game::GameRef> GetGameRef() const { return cfg; }
    static std::int32_t GetCraftedGearCount(R::Gear::GearRef*) { return 0; }
    void StartPveMission(const ferrox::Ref<R::Pve::PveMissionRef>& missionRef,
                         std::int32_t agentId);
    void ResumePveMission(const ferrox::Ref<State::Pve::PveMissionState>& missionState);
    void PerformPveTap(const ferrox::Ref<State::Pve::PveMissionState>& mission);
    void MakePveChoise(const ferrox::Ref<State::Pve::PveMissionState>& mission,
                       const ferrox::StringRef& choice);
    void FinishPveMission(const ferrox::Ref<State::Pve::PveMissionState>& mission);
    // A new empty record appended to the player's missions; the caller sets mission and agent.
    ferrox::Ref<State::Pve::PveMissionState>
    CreateMissionState(const ferrox::Ref<R::Pve::PveMissionRef>& missionRef, std::int32_t agentId);

    // ---- Player classes and abilities ----
    bool IsPlayerClassesUnlocked();
    std::vector<ferrox::Ref<R::PlayerClasses::PlayerClassRef>> GetAllPlayerClasses();
    void SetActivePlayerClass(const ferrox::Ref<R::PlayerClasses::PlayerClassRef>& classRef);
    // Reads the seed without advancing it; none with no classes, the only one with one.
    ferrox::Ref<R::PlayerClasses::PlayerClassRef> GetRandomPlayerClass(bool serverOnly);
    ferrox::Ref<State::PlayerClasses::PlayerClassState>
    AddPlayerClass(const ferrox::Ref<R::PlayerClasses::PlayerClassRef>& classRef);
    std::int32_t GetPlayerClassCurrentXP(R::PlayerClasses::PlayerClassRef* classRef);
    std::int32_t GetPlayerClassMaxLevel(R::PlayerClasses::PlayerClassRef* classRef);
    ferrox::Ref<R::PlayerClasses::PlayerClassLevelRef>
    GetPlayerClassCurrentLevel(R::PlayerClasses::PlayerClassRef* classRef);
    ferrox::Ref<R::PlayerClasses::PlayerClassLevelRef>
    GetPlayerClassNextLevel(R::PlayerClasses::PlayerClassRef* classRef);
    bool IsPlayerClassAbilityPurchased(R::PlayerClasses::PlayerClassAbilityRef* abilityRef);
    static ferrox::Ref<R::PlayerClasses::PlayerClassAbilityUpgradeRef>
    GetPlayerClassAbilityCurrentUpgradeInt(State::PlayerClasses::PlayerClassAbilityState* state);
    ferrox::Ref<R::PlayerClasses::PlayerClassAbilityUpgradeRef>
    GetPlayerClassAbilityCurrentOrFirstUpgrade(R::PlayerClasses::PlayerClassAbilityRef* abilityRef);
    static std::int32_t
    GetPlayerClassAbilityMaxUpgradeLevel(R::PlayerClasses::PlayerClassAbilityRef* abilityRef);
    static ferrox::Ref<R::PlayerClasses::PlayerClassAbilityUpgradeRef>
    GetPlayerClassAbilityNextUpgradeInt(State::PlayerClasses::PlayerClassAbilityState* state,
                                        R::PlayerClasses::PlayerClassAbilityRef* abilityRef);
    ferrox::Ref<R::PlayerClasses::PlayerClassAbilityUpgradeRef>
    GetPlayerClassAbilityNextUpgrade(R::PlayerClasses::PlayerClassAbilityRef* abilityRef);
    std::int32_t
    GetPlayerClassAbilityUpgradeCostCFInt(State::PlayerClasses::PlayerClassAbilityState* state,
                                          R::PlayerClasses::PlayerClassAbilityRef* abilityRef);
    std::int32_t
    GetPlayerClassAbilityUpgradeCostCF(R::PlayerClasses::PlayerClassAbilityRef* abilityRef);
    static std::int32_t
    GetPlayerClassAbilityUpgradeFullTimeInt(State::PlayerClasses::PlayerClassAbilityState* state,
                                            R::PlayerClasses::PlayerClassAbilityRef* abilityRef);
    std::int32_t
    GetPlayerClassAbilityUpgradeFullTime(R::PlayerClasses::PlayerClassAbilityRef* abilityRef);
    ferrox::Ref<State::Activities::UpgradePlayerClassAbilityActivity>
    PlayerClassAbilityUpgradingActivity(
        R::PlayerClasses::PlayerClassAbilityUpgradeRef* nextUpgrade);
    std::int32_t GetPlayerClassAbilityUpgradeRemaininTimeInt(
        State::PlayerClasses::PlayerClassAbilityState* state,
        R::PlayerClasses::PlayerClassAbilityRef* abilityRef);
    std::int32_t
    GetPlayerClassAbilityUpgradeRemaininTime(R::PlayerClasses::PlayerClassAbilityRef* abilityRef);
    bool IsAnyClassAbilityUpgrading();
    bool
    IsPlayerClassAbilityUpgradeLocked(R::PlayerClasses::PlayerClassAbilityUpgradeRef* nextUpgrade);
    PlayerClassAbilityStatus
    GetPlayerClassAbilityStatusInt(R::PlayerClasses::PlayerClassAbilityUpgradeRef* nextUpgrade);
    PlayerClassAbilityStatus
    GetPlayerClassAbilityStatus(R::PlayerClasses::PlayerClassAbilityRef* abilityRef);
    void UpgradePlayerClassAbility(
        const ferrox::Ref<R::PlayerClasses::PlayerClassAbilityRef>& abilityRef, bool instant);
    std::int32_t GetEffectivePlayerClassAbilityUpgradingTime(
        R::PlayerClasses::PlayerClassAbilityUpgradeRef* upgrade);
    // The ability's state takes the level (an ability without a state gets one).
    void SetPlayerClassAbilityUpgrade(
        ferrox::Ref<R::PlayerClasses::PlayerClassAbilityUpgradeRef> upgrade);
    void AnalyticsClassAbilityAcquired(R::PlayerClasses::PlayerClassAbilityRef* abilityRef,
                                       bool isUpgrade, const SourceFn& getSourceInfo);
    std::int32_t UpdateClassPowerCounter(
        const ferrox::Ref<R::PlayerClasses::PlayerClassAbilityUpgradeRef>& classPower);
    static std::int32_t BattleWeightOfGear(R::Gear::GearRef* gear);
    std::vector<ferrox::Ref<R::Gear::GearRef>>
    GetPlayerClassCurrentBattleGears(R::PlayerClasses::PlayerClassRef* classRef);

    // ---- Factions and loyalty ----
    void SetCurrentFaction(const ferrox::Ref<R::Factions::FactionRef>& factionRef, bool grantAgent);
    void StartFactionDurable(const ferrox::Ref<R::Factions::FactionRef>& factionRef);
    bool CanSetCurrentFaction();
    std::int32_t GetFactionTimeRemaining(R::Factions::FactionRef* factionRef);
    ferrox::Ref<R::Factions::FactionRef> GetActiveFaction() override;
    ferrox::Ref<R::Factions::FactionRef> GetPermanentFaction();
    std::vector<ferrox::Ref<R::Factions::FactionRef>> GetFactions();
    bool IsMaxLoyaltyGained(R::Factions::FactionRef* faction);
    void GrantLoyalty(const ferrox::Ref<R::Factions::FactionRef>& faction, std::int32_t amount);
    void GrantLoyalty(std::int32_t amount);
    std::int32_t GrantLoyaltyCapped(const ferrox::Ref<R::Factions::FactionRef>& faction,
                                    std::int32_t amount);
    void GrantLoyaltyCapped(std::int32_t amount);
    void ResetDailyLoyaltyCap();
    void SetTeamPresetSlot(std::int32_t presetIndx, std::int32_t slotIndx,
                           std::int32_t agentPassport);

    // ---- Tutorial state and exclusions ----
    Tutorial::Exclusions::IExclusionInfo* GetExclusions() { return this; }
    ferrox::Ref<Tutorial::State::TutorialState> GetTutorialState();
    Tutorial::Enums::TutorialStep GetTutorialStep();
    // Runs the step through the tutorial rules; raises OnTutorialStepChanged with `step` when the
    // current step afterwards differs from the one before.
    void SetTutorialStep(Tutorial::Enums::TutorialStep step);
    void AddExclusion(ferrox::Ref<Tutorial::Exclusions::Exclusion> exclusion) override;
    void RemoveAllExclusions() override;
    void RemoveExclusion(const ferrox::Ref<Tutorial::Exclusions::Exclusion>& exclusion) override;
    void RemoveAllStickyExclusions() override;
    void AddStickyExclusion(ferrox::Ref<Tutorial::Exclusions::Exclusion> exclusion) override;
    const Tutorial::Exclusions::ExclusionList& ExclusionsOfStep() override;
    const Tutorial::Exclusions::ExclusionList& StickyExclusionsList() override;
    void ExclusionsChanged() override { ThrowEvent(); }
    using Tutorial::Exclusions::IExclusionInfo::RemoveExclusion;

    // ---- Alliance, seasons, war values, chat and leaderboards (player side) ----
    ferrox::Ref<AllianceRules> GetAllianceRules() const { return alliance; }
    std::int32_t GetPlayerLevelRequirementToUseAlliance();
    Terms::ValidationResult IsPlayerEligibleToUseAlliance();
    Terms::ValidationResult IsPlayerEligibleToAcceptInvite();
    std::int32_t GetAllianceCreationCostHC();
    std::int32_t GetAllianceNameEditCostHC();
    std::int32_t GetAllianceRosterPageSize();
    std::int32_t GetInviteMailExpirationTimeSec();
    std::int32_t GetMinMemberCountToScheduleAllianceWar();
    std::int32_t GetKeycardCap();
    void SpendDonationSC(std::int32_t funds);
    ferrox::Ref<Alliances::State::SeasonSyncInfo> GetSeasonSyncInfo();
    State::PlayStateTypes::SeasonRewardsMap GetGrantedSeasonsRewards();
    void PlayerUpdateSeasons(const ferrox::StringRef& allianceId, System::DateTime syncTime,
                             const ferrox::Ref<R::Alliances::SeasonRef>& currentSeason,
                             const State::PlayStateTypes::SeasonRewardsMap& allianceSeasonsRewards,
                             bool cheatMode);
    void PlayerUpdateLeagues(const ferrox::StringRef& allianceId,
                             const ferrox::Ref<R::Alliances::SeasonRef>& currentSeason,
                             const ferrox::Ref<Alliances::State::SeasonRewards>& seasonRewards,
                             bool cheatMode);
    void SyncAllianceSeasonRewards(
        const ferrox::Ref<R::Alliances::SeasonRef>& season,
        const ferrox::Ref<Alliances::State::SeasonRewards>& allianceSeasonRewards, bool cheatMode);
    static std::int32_t MaxLeagueRankAchieved(Alliances::State::SeasonRewards* seasonRewards);
    void ClaimSeasonsRewards();
    void GrantSeasonReward(R::Prizes::RewardRef* reward);
    ferrox::Ref<Warfare::TimeSlotState> GetLastParticipatedWar();
    void SetLastParticipatedWar(ferrox::Ref<Warfare::TimeSlotState> war);
    void ResetWarValues();
    ferrox::Ref<Warfare::TimeSlotState> GetLastRewardedWar();
    void SetLastRewardedWar(ferrox::Ref<Warfare::TimeSlotState> war);
    void AddWarPoints(std::int32_t amount);
    bool GetAlerted();
    void SetAlerted(bool alertedStatus);
    void SetThirdEnergy(std::int32_t energy);
    void GrantAWReward(const ferrox::Ref<Warfare::AllianceWarReward>& reward);
    void BlockUser(const ferrox::Ref<Chat::PlayerShortcut>& playerShortcut);
    void UnblockUser(const ferrox::StringRef& playerId);
    bool IsUserInBlockedList(const ferrox::StringRef& playerId);
    std::int32_t GetMaxMessageLength();
    std::int32_t GetMaxMiniChatMessagesCount();
    std::int32_t GetMaxActiveRooms();
    std::int32_t GetMaxChatHistoryEntries(Chat::RoomType roomType);
    float GetChatHistorySaveInterval();
    void OnChatMessageSent(const ferrox::StringRef& message);
    void SetActiveLeaderboard(ferrox::Ref<State::Durables::Abstracts::LeaderboardEvent> evt);
    ferrox::Ref<State::Durables::Abstracts::LeaderboardEvent> GetActiveLeaderboardEvent();
    std::vector<ferrox::Ref<R::Leaderboards::LeaderboardRef>> GetActiveLeaderboards();
    std::int32_t GetLeaderboardRemainingTimeSec(R::Leaderboards::LeaderboardRef* boardRef);

    // ---- IPlayInfo ----
    std::int32_t GetFacilityCount() override;
    std::int32_t GetFacilityIncomePerHour() override;
    ferrox::Ref<R::World::LocationRef> GetLocationById(ferrox::StringRef id) override;
    float GetLocationProgress(ferrox::Ref<R::World::LocationRef> location) override;
    bool IsLocationUnlocked(ferrox::Ref<R::World::LocationRef> location) override;

#ifdef TARNWICK_CHEATS
    // ---- Debug cheats ----
    // Applies each set field of the record in a fixed order, then raises the state-changed
    // notification once. An id naming no agent, an unowned facility to upgrade or a location
    // mission without an agent fails with an error; the changes already applied stay. An absent
    // record fails with ArgumentNullException before any change.
    void Cheat(const ferrox::Ref<Rules::Cheat>& cheat);
    // Raises every owned facility one level (toMax: to its maximum) and completes it at once,
    // when the reference data holds that level; otherwise the facility keeps its level.
    void Cheat_UpgradeAll(bool toMax);
    // Owns every facility of the reference data not owned yet (no level).
    void Cheat_BuildAll();
    // Plays the mission's remaining steps with notifications and status updates off.
    void Cheat_OneMission(const ferrox::Ref<State::Pve::PveMissionState>& missionState);
    // Plays the mission until its intel is full, within the bounds of RunMissionUntilIntelFull.
    void Cheat_FiveMission(const ferrox::Ref<State::Pve::PveMissionState>& missionState);
    // Plays each mission of the location once (secrets: until its intel is full), starting a
    // run with the player's first agent where the mission has no state yet.
    void Cheat_UnlockLocation(const ferrox::Ref<R::World::LocationRef>& locationRef, bool secrets);
    // Plays each mission of the location's secret operations until its intel is full.
    void Cheat_FinishLocation(const ferrox::Ref<R::World::LocationRef>& location);
    // A seed from the millisecond part of the clock: differs between client and backend.
    std::int32_t GetRandomSeed();
#endif

    // Raises a typed event with its payload when someone subscribes.
    template <class D, class... A> static void Raise(const ferrox::Ref<D>& handler, A&&... args) {
        if (handler)
            handler->Invoke(std::forward<A>(args)...);
    }
    // Invokes the action when someone subscribes.
    static void ThrowEvent(const ferrox::Ref<System::Action<>>& action) {
        Raise(action);
    }
    // Invokes every subscriber of the event.
    static void ThrowEvent(CustomEvent<ferrox::Ref<StateChangedHandler>>& e) {
        e.Invoke([](const ferrox::Ref<StateChangedHandler>& h) { h->Invoke(); });
    }

private:
    // The bound state; misuse before binding raises NullReferenceException.
    PlayState& S();
    R::Game::GameRef& Cfg();
    // Every reference entity of class T in the store's order; none when the store has no table
    // of that class.
    template <class T> std::vector<ferrox::Ref<T>> AllOf() {
        std::vector<ferrox::Ref<T>> all;
        if (const auto* entities = reference->TrySortedEntities(ferrox::ClassOf<T>()))
            for (ClientKit::Reference::EntityRef* entity : *entities)
                all.push_back(ferrox::Ref<T>(static_cast<T*>(entity)));
        return all;
    }
    ferrox::Ref<Enums::AnalyticItemInfo> SourceRecord(const SourceFn& source);
    ferrox::Ref<Enums::AnalyticItemInfo> SinkRecord(const SinkFn& sink);
    // Gathers the effects of a scope, giving back kept (the same scope's stack of before) when
    // every entry comes out the same; none for kept gathers into a new stack.
    ferrox::Ref<Effects::EffectsStack>
    GatherPlayerEffects(R::Agents::AgentRef* agentScope, R::Gear::TeamSlotRef* slotScope,
                        bool allTeamAndSlotsScope, const ferrox::Ref<Effects::EffectsStack>& kept);
    std::int32_t Effective(const ferrox::Ref<Effects::EffectsStack>& stack,
                           Effects::EffectTarget target, Effects::EffectDomain domain, float base,
                           const TagList& tags, bool canProc);
    std::int32_t RegenerationRate(float periodSeconds);
    void Regenerate(ferrox::Ref<State::Miner>& miner, float periodSeconds, CoreStat stat);
    static std::int32_t SlotIndex(Enums::TeamSlot slot);
    static Enums::TeamSlot SlotAt(std::int32_t index);
    void CheckSlotUnlock(Enums::TeamSlotUnlockType type, std::int32_t threshold);
    void GrantAgentXPShared(AgentState* agent, std::int32_t amount);
    ferrox::Ref<PlayState> BuildState(R::Pvp::BotGameRef* bot);
    ferrox::Ref<State::Store::StoreOfferRecord> GetOfferRecord(R::Items::StoreItemRef* itemRef);
    bool IsAllItelGathered(R::Pve::PveMissionRef* mission);
    ferrox::Ref<State::Pve::PveMissionState> GetPveMissionState(const ferrox::StringRef& missionId);
    // Open: reqMission empty, or its state completed at least once.
    bool IsRequiredMissionDone(R::Pve::PveMissionRef* mission);

    CustomEvent<ferrox::Ref<StateChangedHandler>> _onSomeStateChanged;
    ferrox::Ref<PlayState> state;
    ferrox::Ref<R::Game::GameRef> cfg;
    // The reference store and the clock are interfaces of script objects: the object is held,
    // the interface is used.
    ferrox::ObjectRef _referenceObject;
    ClientKit::Reference::IReference* reference = nullptr;
    ferrox::Ref<Effects::EffectRules> effectRules;
    ferrox::Ref<AllianceRules> alliance;
    ferrox::Ref<TutorialRules> tutorialRules;
    bool analyticsIsOn = false;
    ferrox::ObjectRef _timeProviderObject;
    ClientKit::Common::ITimeProvider* timeProvider = nullptr;
    bool _deferedEventRaising = false;
    std::int32_t _defferedEvents = 0;
    // Compound changes under way (RaisingOnce) and whether a raise waits for their end.
    std::int32_t _raiseOnceDepth = 0;
    bool _raiseOncePending = false;
    void EndRaisingOnce();
    ferrox::Ref<Effects::EffectsStack> _effects;
    std::vector<std::pair<ferrox::Ref<R::Agents::AgentRef>, ferrox::Ref<Effects::EffectsStack>>>
        _effectsByAgent;
    std::vector<std::pair<ferrox::Ref<R::Gear::TeamSlotRef>, ferrox::Ref<Effects::EffectsStack>>>
        _effectsBySlot;
    // The stacks of the last clearing, one per scope: gathering a scope again gives back its kept
    // stack when the entries come out the same (so a state change that leaves the effects as they
    // were makes no new stack and keeps the values read from it).
    ferrox::Ref<Effects::EffectsStack> _keptEffects;
    std::vector<std::pair<ferrox::Ref<R::Agents::AgentRef>, ferrox::Ref<Effects::EffectsStack>>>
        _keptEffectsByAgent;
    std::vector<std::pair<ferrox::Ref<R::Gear::TeamSlotRef>, ferrox::Ref<Effects::EffectsStack>>>
        _keptEffectsBySlot;
    std::uint64_t _effectsRevision = 0;
    // Effective values read from the whole stack without chances or tags, for the stack of
    // _keptValuesRevision.
    struct KeptValue {
        Effects::EffectTarget target;
        Effects::EffectDomain domain;
        float base;
        std::int32_t value;
    };
    std::vector<KeptValue> _keptValues;
    std::uint64_t _keptValuesRevision = 0;
    // What the store offers' revision was last read over.
    struct StoreOffersKey {
        const void* reference = nullptr;
        const void* cfg = nullptr;
        std::uint64_t boxes = 0;
        std::uint64_t products = 0;
        std::int32_t level = 0;
        PayerType payer = PayerType::NonPayer;
        bool operator==(const StoreOffersKey&) const = default;
    };
    StoreOffersKey _storeOffersKey;
    std::uint64_t _storeOffersRevision = 0;
    // Effect descriptions already made, one per effect list and rank: the text is a function of
    // the template text and the list's effects alone, so an entry stands while both are the same
    // (the effects are kept with it, so a changed list is told apart from the one it was).
    struct EffectsDescriptionEntry {
        ferrox::ObjectRef list;
        std::int32_t rank = 0;
        std::vector<ferrox::ObjectRef> effects;
        std::u16string text;
        ferrox::StringRef description;
    };
    std::vector<EffectsDescriptionEntry> _effectsDescriptions;
    // The influence ranks sorted by rank (ties in reference order), made on first use from the
    // reference data bound at that time.
    ::Vorn::ClientKit::Reference::EntityList<R::Pvp::InfluenceRankRef> _influenceRanks;
    const void* _influenceRanksSource = nullptr;
    // The XP shares passed on along the current chain of agent XP grants: {passport, share}.
    std::vector<std::pair<std::int32_t, std::int32_t>> _xpShareChain;
};

template <class Change> void PlayRules::RaisingOnce(Change&& change) {
    ++_raiseOnceDepth;
    try {
        change();
    } catch (...) {
        EndRaisingOnce();
        throw;
    }
    EndRaisingOnce();
}

template <class T> std::vector<ferrox::Ref<T>> PlayRules::GetOngoingDurables() {
    std::vector<ferrox::Ref<T>> out;
    for (const auto& durable : *S().durables)
        if (auto* kind = dynamic_cast<T*>(durable.Get()))
            if (!IsDurableFinished(durable.Get()))
                out.push_back(ferrox::Ref<T>(kind));
    return out;
}

template <class T, class Filter>
std::vector<ferrox::Ref<T>> PlayRules::GetOngoingDurables(Filter&& filter) {
    std::vector<ferrox::Ref<T>> out;
    for (ferrox::Ref<T>& durable : GetOngoingDurables<T>())
        if (filter(*durable))
            out.push_back(std::move(durable));
    return out;
}

void RegisterPlayRulesClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Rules
