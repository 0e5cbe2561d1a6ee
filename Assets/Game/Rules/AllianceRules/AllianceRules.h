// Vorn.Tarnwick.Game.Model.Alliances.Rules.AllianceRules: the rules engine over one alliance's
// state, as the play rules are over the player's. The same rules run on the backend, so every
// operation is deterministic over the state, the reference data, the clock and the seeds.
// Families: core (construction, events, default state, XP, funds, donations, durables, caches,
// leaderboard names), bastion structures, effects, soldiers and keycards, membership, seasons,
// war bookkeeping, and (in builds with cheats) the alliance cheats.
#pragma once

#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Orders/OrderLoggers.h"
#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Effects/EffectEnums.h"
#include "Game/Model/Effects/EffectRules.h"
#include "Game/Model/Effects/SeedProviders.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/State/Events/CustomEvent.h"
#include "Game/Model/State/Seasons/SeasonRewards.h"
#include "Game/Model/State/Terms/ValidationResult.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Rules/AllianceRules/AlliancePushes.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/PlayRules/RuleEvents.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::State::Activities {
// Declarations are enough here, since the handlers below take these activities by reference to a
// handle.
class SpecializeStructureActivity;
class UpgradeStructureRankActivity;
class UpgradeStructureActivity;
} // namespace Vorn::Tarnwick::Game::Model::State::Activities

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {

namespace W = ::Vorn::Tarnwick::Game::Model::Warfare;
namespace R = ::Vorn::Tarnwick::Game::Model::Reference;
namespace RA = ::Vorn::Tarnwick::Game::Model::Reference::Alliances;
using Model::Rules::PlayRules;
using State::AllianceState;
using State::AllyState;
using Terms::AllyPermission;
using Terms::AllyRank;
using Terms::RecruitmentPolicy;
using Terms::RecruitmentStatus;
using ::Vorn::Tarnwick::Game::Model::Terms::ValidationResult;
using StackRef = ferrox::Ref<Effects::EffectsStack>;
using Activity = ::Vorn::Tarnwick::Game::Model::State::Activities::UpgradeStructureActivity;

namespace AllianceRulesTypes {
using StructureHandler = System::Action<ferrox::StringRef>;
using FundsHandler = System::Action<bool, ferrox::Ref<Enums::AnalyticItemInfo>>;
} // namespace AllianceRulesTypes

// clang-format off
#define VORN_ALLIANCERULES_EVENTS(E)                                                               \
    E(OnStructureUpgradeDone, AllianceRulesTypes::StructureHandler)                                \
    E(OnStateChanged, System::Action<>)                                                            \
    E(OnDurableFinished, System::Action<>)                                                         \
    E(OnFundsChanged, AllianceRulesTypes::FundsHandler)
// clang-format on

class AllianceRules : public Model::Rules::AllianceRules {
    // The base has the same short name in another namespace. It has to be written qualified,
    // because a plain AllianceRules inside this class means the class itself. Code that holds the
    // base type reaches this class through the methods marked override.
    FERROX_CLASS(AllianceRules, Model::Rules::AllianceRules)
    VORN_ALLIANCERULES_EVENTS(VORN_PLAYRULES_EVENT_FIELD)

public:
    static constexpr const char* ALLIANCE_GROUP_TYPE = "Alliance";
    static constexpr const char* RANK_BY_REQ_LVL = "RankByReqLvl";
    static constexpr const char* RANK_BY_REQ_BR = "RankByReqBR";
    static constexpr const char* ALLIANCE_NOTIFICIATIONS = "AllianceNotifications@";
    static constexpr const char* TIMESLOT_DEBUG = "timeslot_debug";
    // A fixed figure, separate from GetEffectiveMaxAllies, which is worked out at run time.
    static constexpr std::int32_t ALLIANCE_GROUP_SIZE_MAX = 1024;
    // War points and villains have one name each. XP and funds have two, with and without
    // donations, in line with the includeDonations flag of GetLeaderboardNameXP and
    // GetLeaderboardNameFunds.
    static constexpr const char* LEADERBOARD_WAR_POINTS_CONTRIBUTIONS = "WarPoints";
    static constexpr const char* LEADERBOARD_VILLAINS_CONTRIBUTIONS = "Villains";
    static constexpr const char* LEADERBOARD_XP_CONTRIBUTIONS = "XP";
    static constexpr const char* LEADERBOARD_XP_CONTRIBUTIONS_NO_DONATIONS = "XPNoDonations";
    static constexpr const char* LEADERBOARD_FUNDS_CONTRIBUTIONS = "Funds";
    static constexpr const char* LEADERBOARD_FUNDS_CONTRIBUTIONS_NO_DONATIONS = "FundsNoDonations";

    // Leaves the state handle empty and the reference, seed, logger and time provider null. AllOf
    // calls through reference, so it has to be set before reference entities can be listed; New
    // takes it as an argument.
    AllianceRules() = default;

    // ---- Core ----
    // `state` may be none (the create order then calls CreateAllianceState).
    static ferrox::Ref<AllianceRules> New(ferrox::Ref<AllianceState> state,
                                          ClientKit::Reference::IReference* reference);
    // The effect caches hold no mark of the state they were built from. Stacks kept across a
    // change of state would answer for the old one, so the two have to be replaced together.
    void SetState(ferrox::Ref<AllianceState> state);
    // Another handle to the live state, not a snapshot: what a caller changes through it changes
    // for the rules too. It is empty while no state has been supplied.
    ferrox::Ref<AllianceState> GetState() const { return state; }
    void SetEffectRules(ferrox::Ref<Effects::EffectRules> rules);
    ferrox::Ref<Effects::EffectRules> GetEffectRules() const { return effectRules; }
    void SetSeed(Effects::ISeedProvider* seed);
    void SetLogger(ClientKit::Orders::IOrderLogger* logger);
    void SetTimeProvider(ClientKit::Common::ITimeProvider* timeProvider);
    // Rules that depend on time have to ask here and not the machine's clock; otherwise the
    // backend's run of the same operation would see another time and could reach another result.
    System::DateTime DateTimeUtcNow();
    // A borrowed pointer; the caller gets no share in the object's lifetime.
    ClientKit::Reference::IReference* GetReference() const { return reference; }
    void ApplyDefaultAllianceState();
    // Needed after New was given no state, before any operation that reads or changes the
    // alliance.
    void CreateAllianceState(ferrox::StringRef allianceId, ferrox::StringRef banner,
                             RecruitmentStatus recruitmentStatus,
                             RecruitmentPolicy recruitmentPolicy, ferrox::StringRef description,
                             ferrox::StringRef ownerId, PlayRules* playRules);
    // A new registered member, placed as a soldier in a free slot; not added to the roster.
    // The player's data comes from the player's rules (the one implementation of the query).
    ferrox::Ref<AllyState> CreateAllyState(ferrox::StringRef playerId, ferrox::StringRef nickname,
                                           AllyRank rank, PlayRules* playInfo);
    void AddHistoryEntry(ferrox::Ref<State::AllianceOperationEntry> entry);
    void GrantXP(std::int32_t amount);
    std::int32_t GetXPRequiredForLevel(std::int32_t level);
    std::int32_t GetLevel();
    std::int32_t GetXP();
    std::int32_t GetFunds();
    std::int32_t GetMaxXP();
    void GainFunds(std::int32_t funds);
    // Returns nothing, so a caller can't learn from this call whether the balance was enough;
    // compare with GetFunds beforehand.
    void ConsumeFunds(std::int32_t funds);
    // Takes the two amounts separately. ConvertDonatedXP and ConvertDonatedFunds each turn the
    // same kind of sc amount into one of them.
    void Donate(std::int32_t xp, std::int32_t funds);
    float GetEffectiveDonationIncome(float baseIncome, bool canProc);
    std::int32_t ConvertDonatedXP(std::int32_t sc, bool canProc);
    std::int32_t ConvertDonatedFunds(std::int32_t sc, bool canProc);
    // Returns a number without being given a durable, so it is up to the caller to tie the number
    // to the durable it creates.
    std::int32_t RegisterDurable();
    bool IsDurableFinished(Model::State::Durables::Abstracts::Durable* durable);
    void ClientCheckDurables();
    void CheckDurables();
    // Durables::Abstracts::Activity is spelled out because the short name Activity in this
    // namespace is an alias for UpgradeStructureActivity. Dropping the qualifier would still
    // compile as a declaration, but for the narrower type.
    void
    HandleActivityDone(const ferrox::Ref<Model::State::Durables::Abstracts::Activity>& activity);
    // Has to follow any change to what the stacks are built from, such as structures, upgrades or
    // soldiers. The stacks are built once and then reused, so without this the effect queries
    // would go on with old figures.
    void InvalidateEffectsCache();
    // Does no more than forward to InvalidateEffectsCache, so the cost of rebuilding falls on the
    // next effect query.
    void NotifyChanges() { InvalidateEffectsCache(); }
    ferrox::StringRef GetLeaderboardNameWarPoints();
    ferrox::StringRef GetLeaderboardNameVillains();
    ferrox::StringRef GetLeaderboardNameXP(bool includeDonations);
    ferrox::StringRef GetLeaderboardNameFunds(bool includeDonations);
    ferrox::StringRef GetAllianceId() override;

    // ---- Bastion structures ----
    ferrox::Ref<W::BastionState> GetBastion();
    ::Vorn::ClientKit::Reference::EntityList<W::StructureState> GetStructures();
    ferrox::Ref<W::StructureState> GetStructure(const ferrox::StringRef& structureId);
    // The reverse lookup, from a player to the structure where that player's soldier stands.
    ferrox::Ref<W::StructureState> GetStructureWithSoldier(const ferrox::StringRef& playerId);
    ferrox::Ref<W::StructureState> GetHQ();
    // Static: the answer comes from the two structures alone and needs no alliance state.
    static bool SameColStructures(W::StructureState* a, W::StructureState* b);
    std::vector<ferrox::Ref<W::StructureState>>
    GetStructureNeighbours(W::StructureState* structure);
    ferrox::StringRef GetStructureFullName(W::StructureState* structure);
    std::vector<ferrox::Ref<W::StructureRef>>
    GetAvailableSpecializations(W::StructureState* structure);
    // Asked by structure type and not by structure, as is the cap check below, so the count runs
    // over the bastion's structures of that type.
    std::int32_t GetBuiltSpecializedStructuresCount(W::StructureRef* specialized);
    bool IsSpecializedStructureCapReached(W::StructureRef* specialized);
    // Specialising takes three calls: this check, SpecializeStructure to start the work, and
    // HandleSpecializationDone when its activity ends. SpecializeStructure returns nothing, so a
    // reason for refusal can only come from here.
    ValidationResult CanStructureBeSpecialized(const ferrox::StringRef& structureId,
                                               const ferrox::StringRef& structureRefId);
    void SpecializeStructure(const ferrox::StringRef& structureId,
                             const ferrox::StringRef& structureRefId);
    void HandleSpecializationDone(
        const ferrox::Ref<Model::State::Activities::SpecializeStructureActivity>& activity);
    void SetUpgrades(W::StructureState* structure,
                     const ferrox::Ref<W::StructureRef>& structureRef);
    // Upgrades have two levels: a StructureUpgradeRef is one upgrade, and a
    // StructureUpgradeRankRef is one rank of it. GetCurrentUpgradeRank and GetMaxUpgrade ask by
    // upgrade, while the check and the start below take the id of a rank.
    std::vector<ferrox::Ref<W::StructureUpgradeRankRef>> GetUpgrades(W::StructureState* structure);
    std::int32_t GetCurrentUpgradeRank(W::StructureState* structure, W::StructureUpgradeRef* grade);
    ferrox::Ref<W::StructureUpgradeRankRef> GetMaxUpgrade(W::StructureUpgradeRef* upgradeRef);
    bool IsMaxUpgradeReached(const ferrox::StringRef& structureId,
                             W::StructureUpgradeRef* upgradeRef);
    // Follows the same pattern as specialising: check, start, then HandleUpgradeRankDone. Passing
    // an upgrade's id where a rank's id is expected still compiles, since both are strings.
    ValidationResult CanStructureBeUpgraded(const ferrox::StringRef& structureId,
                                            const ferrox::StringRef& upgradeRankRefId);
    void UpgradeStructure(const ferrox::StringRef& structureId,
                          const ferrox::StringRef& upgradeRankRefId);
    void HandleUpgradeRankDone(
        const ferrox::Ref<Model::State::Activities::UpgradeStructureRankActivity>& activity);
    // Takes no structure and so answers for the whole bastion; GetUpgradeStructureActivity asks
    // about one structure.
    bool IsBastionUpgrading();
    // The alias Activity means UpgradeStructureActivity here, not the UpgradeStructureRankActivity
    // that HandleUpgradeRankDone receives.
    ferrox::Ref<Activity> GetUpgradeStructureActivity(const ferrox::StringRef& structureId);
    std::int32_t GetStructureUpgradeFullTime(const ferrox::StringRef& structureId);
    std::int32_t GetStructureUpgradeRemainingTime(const ferrox::StringRef& structureId);
    // Static, as the full length follows from the activity alone. The remaining time below also
    // depends on the current moment and so needs the rules object with its clock.
    static std::int32_t GetActivityDuration(Activity* activity);
    std::int32_t GetActivityRemainingSeconds(Activity* activity);
    ValidationResult IsAllyEligibleToUpgradeStructure(IAllyInfo* requester);

    // ---- Effects ----
    StackRef GetAllianceEffectsAll();
    // The returned handle shares the cached stack. A caller that alters the stack alters it for
    // later queries as well, until the cache is dropped.
    StackRef GetAllianceEffectsByStructure(W::StructureState* structure);
    StackRef GetAllianceEffectsBySoldier(W::SoldierState* soldier);
    // In this family canProc has no default, so each call site has to decide whether procs may
    // take part. The base comes in as a float and the result is a whole number, so converting
    // parts one by one and adding them can give another total than one call on their sum.
    std::int32_t GetEffectiveSCIncome(float baseIncome, bool canProc);
    std::int32_t GetEffectiveAllianceFundsIncome(float baseIncome, bool canProc);
    // Takes a whole-number base, unlike its neighbours, because the signature has to match the
    // base class; with a float here, override would not compile.
    std::int32_t GetEffectiveAllianceFacilityIncome(std::int32_t baseIncome, bool canProc) override;
    std::int32_t GetEffectiveClassXPIncome(float baseIncome, bool canProc);
    std::int32_t GetEffectiveMaxAllies();
    std::int32_t GetEffectiveDonationLimit() override;
    std::int32_t GetEffectiveStructureHealthCap(W::StructureState* structure);
    std::int32_t GetEffectiveStructureSolidersCap(W::StructureState* structure);
    // The maximum is passed in, so the caller has to have worked it out before asking for the
    // starting value.
    std::int32_t GetEffectiveSoldierAWEStart(W::SoldierState* soldier, std::int32_t maxValue);
    // Returns a float because a period can have fractions that a whole number would lose.
    float GetEffectiveSoldierEAWRegenPeriod(W::SoldierState* soldier, bool alerted);
    // One query per trigger: heal, class attack, AOE attack and critical. None takes a base value
    // or canProc, so the caller supplies just the soldier.
    std::int32_t GetEffectiveSoldierEAWRestoreOnHeal(W::SoldierState* soldier);
    std::int32_t GetEffectiveSoldierEAWRestoreOnClassAttack(W::SoldierState* soldier);
    std::int32_t GetEffectiveSoldierEAWRestoreOnAOEAttack(W::SoldierState* soldier);
    std::int32_t GetEffectiveSoldierEAWRestoreOnCritical(W::SoldierState* soldier);
    // Turns a base amount into the amount after effects and returns it. The caller still has to
    // take it from the soldier's health.
    std::int32_t GetEffectiveSoldierDamageTaken(W::SoldierState* soldier, float baseDamage,
                                                bool canProc);
    std::int32_t GetEffectiveSoldierCounterDamage(W::SoldierState* soldier, float baseDamage,
                                                  bool canProc);
    // Splash damage has its own query, so effects can treat it differently from direct damage.
    std::int32_t GetEffectiveSoldierSplashDamageTaken(W::SoldierState* soldier, float baseDamage,
                                                      bool canProc);
    std::int32_t GetEffectiveSoldierHealReceive(W::SoldierState* soldier, float baseHealth,
                                                bool canProc);
    std::int32_t GetEffectiveSoldierBounceBackCriticalChance(W::SoldierState* soldier);
    std::int32_t GetEffectiveSoldierCounterClassBonusOffence(W::SoldierState* soldier,
                                                             float baseOffence, bool canProc);
    std::int32_t GetEffectiveSoldierCritChance(W::SoldierState* soldier, float baseCrit,
                                               bool canProc);
    // The soldier's stack is cached, so whatever differs from one call to the next has to come in
    // through condContext and can't be stored in the stack.
    float GetEffectiveSoldierCritBonus(W::SoldierState* soldier, bool canProc,
                                       const Effects::ConditionContextRef& condContext);
    std::int32_t GetEffectiveSoldierHPCap(W::SoldierState* soldier);
    std::int32_t GetEffectiveSoldierHPStart(W::SoldierState* soldier);
    std::int32_t GetEffectiveSoldierGuardDogsSkill(W::SoldierState* soldier);
    std::int32_t GetEffectiveSoldierRubberMaskSkill(W::SoldierState* soldier);
    // Offence and defence come in four scopes: the player, one agent, the team and the total. A
    // change to the rule of one scope should be checked against the wider ones.
    std::int32_t GetEffectiveSoldierPlayerOffence(W::SoldierState* soldier, bool canProc);
    std::int32_t GetEffectiveSoldierPlayerDefence(W::SoldierState* soldier, bool canProc);
    std::int32_t GetEffectiveSoldierAgentOffence(W::SoldierState* soldier,
                                                 Reference::Agents::AgentRef* agent, bool canProc);
    std::int32_t GetEffectiveSoldierAgentDefence(W::SoldierState* soldier,
                                                 Reference::Agents::AgentRef* agent, bool canProc);
    std::int32_t GetEffectiveSoldierTeamOffence(W::SoldierState* soldier, bool canProc);
    std::int32_t GetEffectiveSoldierTeamDefence(W::SoldierState* soldier, bool canProc);
    std::int32_t GetEffectiveSoldierTotalOffence(W::SoldierState* soldier, bool canProc);
    std::int32_t GetEffectiveSoldierTotalDefence(W::SoldierState* soldier, bool canProc);

    // ---- Soldiers and keycards ----
    ferrox::Ref<W::SoldierState> GetSoldier(W::StructureState* structure,
                                            const ferrox::StringRef& playerId);
    // Differs from the overload above in taking the structure's id in place of the object. Both
    // arguments are strings, so swapping them compiles but asks for the wrong thing.
    ferrox::Ref<W::SoldierState> GetSoldier(const ferrox::StringRef& structureId,
                                            const ferrox::StringRef& playerId);
    // For callers that don't know where the soldier stands. It returns a single soldier, which
    // fits as long as a player stands in one structure at a time.
    ferrox::Ref<W::SoldierState> GetSoldier(const ferrox::StringRef& playerId);
    bool DoesStructureContainSoldier(const ferrox::StringRef& structureId,
                                     const ferrox::StringRef& playerId);
    void UpdateSoldierState(W::SoldierState* soldier, const ferrox::StringRef& nickname,
                            PlayRules* playInfo);
    void SetMaskClass(W::SoldierState* soldier,
                      const ferrox::Ref<Reference::PlayerClasses::PlayerClassRef>& playerClass);
    // The caller picks the structure here; AddSoldierToFreeStructureSlot takes none and has to
    // find a place itself.
    void PutSoldierIntoStructure(const ferrox::StringRef& playerId,
                                 const ferrox::StringRef& nickname, PlayRules* playInfo,
                                 W::StructureState* structure);
    void AddSoldierToFreeStructureSlot(const ferrox::StringRef& playerId,
                                       const ferrox::StringRef& nickname, PlayRules* playInfo);
    // Each ally comes with its own PlayRules, so the two pairs have to be kept in matching order,
    // or one player's data would end up under the other's name. Nothing is returned; ask
    // IsAllyEligibleToBePutIntoStructure for a verdict first.
    void ReplaceSoldierInStructure(IAllyInfo* replacementAlly, IAllyInfo* targetAlly,
                                   PlayRules* replacementPlayInfo, PlayRules* targetPlayInfo,
                                   const ferrox::StringRef& structureId);
    ValidationResult IsAllyEligibleToBePutIntoStructure(IAllyInfo* replacement, IAllyInfo* target,
                                                        const ferrox::StringRef& structureId);
    // Judges the member who gives the order. Whether the two soldiers may change places is the
    // separate question answered by IsAllyEligibleToBePutIntoStructure, so an order needs both
    // checks.
    ValidationResult IsAllyEligibleToAssignSoldierSlot(IAllyInfo* requester);
    ValidationResult IsAllyEligibleToAssignKeycard(IAllyInfo* requester);
    // Looks at one structure, while StructureColHasKeycard asks about its column.
    bool StructureHasKeyCard(W::StructureState* structure);
    bool StructureColHasKeycard(W::StructureState* structure);
    ValidationResult CanKeycardBeAssignedToPlayer(const ferrox::StringRef& playerHolderId,
                                                  const ferrox::StringRef& previousHolderId);
    // Unlike SpecializeStructure or UpgradeStructure, the action itself returns a
    // ValidationResult, so a caller has to look at it before taking the keycard as moved. The
    // previous holder is named so that a keycard can pass from one player to another.
    ValidationResult AssignKeycardToPlayer(const ferrox::StringRef& playerHolderId,
                                           const ferrox::StringRef& previousHolderId);
    std::int32_t GetKeycardCount();
    ::Vorn::ClientKit::Reference::StringList GetBastionSoldiersIdsWithKeycards();
    ValidationResult CheckAWKeycardsCountRestriction();

    // ---- Membership ----
    static bool IsPlayerInAlliance(IAllyInfo* ally) { return ally != nullptr; }
    // Static, so permissions depend on the rank alone and are the same in every alliance.
    static bool RankHavePermission(AllyRank rank, AllyPermission permission);
    // Compares the target's ranks only. Whether the requester may make the change is a matter for
    // IsAllyEligibleToChangeRankForOtherAlly.
    static bool IsNewRankValid(AllyRank targetCurrentRank, AllyRank newRank);
    // The eligibility checks take IAllyInfo, so they work on any implementation of it, while the
    // operations that change a member take the concrete AllyState. They return a ValidationResult
    // and not a bool, which lets the caller tell one refusal from another.
    ValidationResult IsAllyEligibleToChangeRankForOtherAlly(IAllyInfo* requester, IAllyInfo* target,
                                                            AllyRank newRank);
    ValidationResult IsAllyEligibleToKickOtherAlly(IAllyInfo* requester, IAllyInfo* target);
    ValidationResult IsAllyEligibleToDisbandAlliance(IAllyInfo* requester);
    ValidationResult IsAllyEligibleToManageApplication(IAllyInfo* requester);
    ValidationResult IsAllyEligibleToSendInvites(IAllyInfo* requester);
    ValidationResult IsAllyEligibleToLeaveAlliance(IAllyInfo* requester);
    ValidationResult IsAllyEligibleToChangeSummary(IAllyInfo* requester);
    ValidationResult IsAllyEligibleToChangeAllianceName(IAllyInfo* requester);
    ValidationResult IsAllyEligibleToSetWarTimeslot(IAllyInfo* requester);
    // Takes the player's own rules and not an IAllyInfo, because someone who wants to join has no
    // member entry in this alliance yet.
    ValidationResult IsPlayerEligibleToJoinAlliance(PlayRules* player);
    ValidationResult IsPlayerEligibleToSendApplication(PlayRules* player);
    // The count comes from the caller, which has to be consistent about whether it already
    // includes the player about to join.
    ValidationResult CheckMemberCap(std::int32_t currentMemberCount);
    static bool ValidateName(const ferrox::StringRef& name);
    ValidationResult ValidateAllianceId(const ferrox::StringRef& allianceId);
    ValidationResult ValidateDisplayName(const ferrox::StringRef& name);
    std::int32_t GetMinAllianceIdLength();
    std::int32_t GetMaxAllianceIdLength();
    // Tags have two or three characters. These limits are fixed in code and static, whereas the
    // limits for alliance ids are asked of a rules object.
    static std::int32_t GetMinTagLength() { return 2; }
    static std::int32_t GetMaxTagLength() { return 3; }
    // Hands back the push that describes the change. LeaveAlliance and ChangeSummary return
    // nothing, so for those the caller has to create the push itself.
    ferrox::Ref<Pushes::AllianceRankChangedPush>
    ChangeRankOrder(AllyState* requester, AllyState* target, AllyRank newRank);
    // This overload knows who asked and returns a push with room for a ChangePolicyOp history
    // entry. The one below has no requester and returns nothing, so it suits changes that aren't
    // made in a member's name.
    ferrox::Ref<Pushes::AlliancePolicyChangedPush>
    ChangeRecruitmentPolicy(AllyState* requester, RecruitmentStatus status,
                            RecruitmentPolicy policy, std::int32_t playerLevelRequired,
                            std::int32_t playerBattleRankRequired);
    void ChangeRecruitmentPolicy(RecruitmentStatus status, RecruitmentPolicy policy,
                                 std::int32_t playerLevelRequired,
                                 std::int32_t playerBattleRankRequired);
    ferrox::Ref<Pushes::AllianceKickPush> KickAlly(AllyState* requester, AllyState* target,
                                                   const ferrox::StringRef& allianceId);
    void LeaveAlliance(AllyState* ally);
    // Gets an id and a nickname but no PlayRules, which CreateAllyState asks for. Building the
    // full member therefore needs a step where the player's rules are at hand.
    ferrox::Ref<Pushes::AllianceApplicationAcceptedPush>
    AcceptApplication(const ferrox::StringRef& playerId, const ferrox::StringRef& nickname);
    ferrox::Ref<Pushes::AllianceApplicationRejectedPush>
    RejectApplication(const ferrox::StringRef& playerId);
    ferrox::Ref<Pushes::AllianceInviteSentPush> SendInvite(const ferrox::StringRef& playerId);
    void ChangeSummary(const ferrox::StringRef& displayName, const ferrox::StringRef& banner,
                       const ferrox::StringRef& description);
    void ClearInvites();
    // Invites in this group are stored and found by alliance id, whereas SendInvite names a
    // player. The two ids are both strings and must not be mixed up.
    void AddInvite(const ferrox::Ref<State::InviteState>& inviteState);
    void RemoveInvite(const ferrox::StringRef& allianceId);
    ferrox::Ref<State::InviteState> GetInvite(const ferrox::StringRef& allianceId);
    ferrox::StringRef GetName() override;
    ferrox::StringRef GetDisplayName();
    ferrox::StringRef GetTag();
    ferrox::StringRef GetBanner();
    ferrox::StringRef GetDescription();
    RecruitmentStatus GetRecruitmentStatus();
    RecruitmentPolicy GetRecruitmentPolicy();
    std::int32_t GetPlayerLevelRequired();
    std::int32_t GetBattleRankRequired();
    State::HistoryList GetHistory();
    State::ApplicationList GetApplications();
    ferrox::StringRef GetLeaderName();
    std::int32_t GetMembersCount();
    // 64 bits are needed: a signed 32-bit count of milliseconds runs out after about 24.8 days.
    std::int64_t GetCreationTimeMS();
    State::RosterList GetRoster();
    ferrox::Ref<AllyState> GetAllyState(const ferrox::StringRef& playerId);

    // ---- Seasons and leagues ----
    ferrox::Ref<RA::SeasonRef> GetCurrentSeason();
    // A separate query from GetCurrentSeason, as the two can differ between the end of a season
    // and the moment the alliance's state has caught up.
    ferrox::Ref<RA::SeasonRef> GetLastActiveSeason();
    ferrox::Ref<RA::AWLeagueRef> GetLastActiveLeague();
    std::int32_t GetSeasonRemainingTimeSec(RA::SeasonRef* season);
    ferrox::Ref<RA::AWLeagueRef> GetCurrentLeague();
    // Goes from a points total to a league, while GetLeagueByRank takes the league's rank number.
    // Both arguments are plain integers, so the compiler won't notice a mix-up.
    ferrox::Ref<RA::AWLeagueRef> GetAllianceLeagueByPoints(std::int32_t battlePoints);
    ferrox::Ref<RA::AWLeagueRef> GetLeagueByRank(std::int32_t rank);
    std::int32_t GetMaxLeagueRank();
    std::vector<ferrox::Ref<RA::AWLeagueRef>> GetAllLeagues();
    std::vector<ferrox::Ref<RA::AWLeagueRef>> GetAllianceLeaguesByRanks(std::int32_t minRank,
                                                                        std::int32_t maxRank);
    // Built from season and league, so each league has its own board. The villains name below
    // takes the season alone, which gives one board for all leagues.
    static ferrox::StringRef GetSeasonLeaderboardNameAW(RA::SeasonRef* season,
                                                        RA::AWLeagueRef* league);
    static ferrox::StringRef GetSeasonLeaderboardNameVillains(RA::SeasonRef* season);
    ferrox::StringRef GetLastActiveSeasonLeaderboardNameAW();
    ferrox::StringRef GetLastActiveSeasonLeaderboardNameVillains();
    std::int32_t GetBattlePoints();
    std::int32_t GetBattleRank();
    std::int32_t GetEFactor();
    void ResetAllianceSeasonState(const ferrox::Ref<RA::SeasonRef>& season);
    // The leaderboard entries are handed in by the caller, so the rules need no lookup of their
    // own, and the backend can run the step on the same input.
    bool SyncSeasons(PlayRules* playRules, ClientKit::Leaderboards::GroupLeaderboardEntry* awEntry,
                     ClientKit::Leaderboards::GroupLeaderboardEntry* villainsEntry);
    void AllianceFinishSeason(ClientKit::Leaderboards::GroupLeaderboardEntry* awEntry,
                              ClientKit::Leaderboards::GroupLeaderboardEntry* villainsEntry);
    void SyncSeasonLeagues(PlayRules* playRules);
    bool AllianceUpdateSeasonLeagueRewards(const ferrox::Ref<RA::SeasonRef>& season);
    ferrox::Ref<State::AllianceSeasonRewardsState>
    GetAllianceSeasonRewardsState(const ferrox::Ref<RA::SeasonRef>& season);
    // Static and free of side effects on the rules object: it judges one reward by the league and
    // the two leaderboard positions. Both positions are integers in a fixed order, war first and
    // villains second, as in GrantSeasonReward.
    static bool CheckSeasonReward(RA::SeasonRewardRef* seasonReward, RA::AWLeagueRef* league,
                                  std::int32_t awLeaderboardPosition,
                                  std::int32_t villainLeaderboardPosition);
    void GrantSeasonReward(RA::SeasonRef* season, RA::AWLeagueRef* league,
                           std::int32_t awLeaderboardPosition,
                           std::int32_t villainLeaderboardPosition);
    // Depends on the league reached and takes no leaderboard positions, unlike GrantSeasonReward
    // above.
    void GrantSeasonLeagueReward(RA::SeasonRef* season, const ferrox::Ref<RA::AWLeagueRef>& league);
    ferrox::Ref<State::SeasonRewards>
    CurrentRewardsForSeason(const ferrox::Ref<RA::SeasonRef>& season, std::int32_t fromRank);
    void PlayerUpdateSeasons(PlayRules* playRules);
    std::int32_t RewardLeagueBattlePoints(bool win, std::int32_t opponentBattleRank,
                                          std::int32_t E_opponent);
    // Static in spirit but not in declaration: every input comes in as an argument and the result
    // is returned for the caller to store. Both sides' values should be those from before the war;
    // updating one side first would change the other side's result.
    std::int32_t CalculateEFactor(std::int32_t E, std::int32_t K, std::int32_t E_opponent,
                                  bool victory);

    // ---- War bookkeeping ----
    void ResetWarStateToNonWar();
    ferrox::Ref<W::WarState> GetWarState();
    bool InWar();
    // Slots and grid mode are set in one call, so no caller can leave new slots standing beside an
    // old mode.
    void SetWarTimeslots(::Vorn::ClientKit::Reference::StringList slotIds,
                         W::TimeGrid timeGridMode);
    bool IsTimeSlotSelected(W::TimeSlotRef* timeSlot);
    W::TimeGrid GetTimeGridMode();
    std::vector<ferrox::Ref<W::TimeSlotRef>> GetTimeSlots();
    ValidationResult CheckAWMebmerCountRestriction(std::int32_t currentMemberCount);
    std::int32_t GetWarsWon();
    std::int32_t GetWarsFailed();
    void IncrementWarsWon();
    void IncrementWarsFailed();
    ferrox::Ref<W::PreviousWarResult> GetPreviousWarResult();
    // Beside the result it takes the opponent values that RewardLeagueBattlePoints also asks for,
    // so the caller has to know them at the time the result is recorded.
    void SetPreviousWarResult(const ferrox::Ref<W::PreviousWarResult>& result, std::int32_t classCF,
                              std::int32_t opponentBattleRank, std::int32_t E_opponent);
    // The seed is an argument and not the member _seed. Draws for matchmaking leave the rules' own
    // sequence untouched, unless the caller passes that same provider.
    std::int32_t GetAWMatchmakingScore(Effects::ISeedProvider* seed);
    std::vector<ferrox::Ref<Model::Terms::MatchmakingTableScore>>
    PrepareScores(Effects::ISeedProvider* seed, W::TimeSlotState* currentTimeSlot);

#ifdef TARNWICK_CHEATS
    // ---- Cheats (builds with cheats only) ----
    std::int32_t CheatFunds(std::int32_t delta);
    // Declared only where TARNWICK_CHEATS is set. All sources of one program need the same
    // setting, since the class would otherwise have two differing definitions.
    void CheatZeroFunds();
    void CheatZeroBattlePoints();
    std::int32_t CheatBattlePoints(std::int32_t delta);
    std::int32_t CheatELO(std::int32_t delta);
    void CheatSeason();
#endif

private:
    AllianceState& S();
    R::Game::GameRef& Cfg();
    // Returns a reference and so can't report a missing engine; effectRules has to be set before
    // any effect query.
    Effects::EffectRules& EffectEngine();
    // The cached stacks, built on first use (the Get* forms hand out copies of the handles).
    const StackRef& AllStack();
    // The returned reference points into the cache. Adding stacks for other structures leaves it
    // valid, as std::unordered_map doesn't move its elements, but clearing the cache ends it.
    // Don't hold it across InvalidateEffectsCache.
    const StackRef& StructureStack(W::StructureState* structure);
    const StackRef& SoldierStack(W::SoldierState* soldier);
    template <class T> std::vector<ferrox::Ref<T>> AllOf();
    // Shared form for the public effect queries: the stack says whose effects count, target and
    // domain say which figure, and base is the value before effects. EffectiveFloat is the variant
    // for results that must keep their fraction.
    std::int32_t Effective(const StackRef& stack, Effects::EffectTarget target,
                           Effects::EffectDomain domain, float base, bool canProc);
    float EffectiveFloat(const StackRef& stack, Effects::EffectTarget target,
                         Effects::EffectDomain domain, float base, bool canProc);
    // The caller passes the result to give on refusal, so one helper can serve many checks while
    // each still reports its own reason.
    ValidationResult RankCheck(IAllyInfo* requester, AllyPermission permission,
                               ValidationResult refusal);
    ferrox::Ref<W::StructureState> NewStructure(const char* id, std::int32_t x, std::int32_t y,
                                                const ferrox::Ref<W::StructureRef>& type);

    ferrox::Ref<AllianceState> state;
    // Interfaces are kept in pairs: an ObjectRef to the object and a typed raw pointer for the
    // calls. The raw pointer alone keeps nothing alive, so a setter has to replace both halves
    // together. The seed, logger and time provider below follow the same pattern.
    ferrox::ObjectRef _referenceObject;
    ClientKit::Reference::IReference* reference = nullptr;
    // Comes from the reference data, for which this class has no setter, so it need not be dropped
    // when the effect caches are.
    ferrox::Ref<R::Game::GameRef> gameCfg;
    ferrox::Ref<Effects::EffectRules> effectRules;
    ferrox::ObjectRef _seedObject;
    Effects::ISeedProvider* _seed = nullptr;
    ferrox::ObjectRef _loggerObject;
    ClientKit::Orders::IOrderLogger* _logger = nullptr;
    ferrox::ObjectRef _timeProviderObject;
    ClientKit::Common::ITimeProvider* _timeProvider = nullptr;
    // Stacks by structure or player id; looked up by the id's characters without a copy.
    struct IdHash {
        using is_transparent = void;
        // A std::u16string key converts to a view on the way in, so a stored key and a view of the
        // same characters hash alike. is_transparent works together with std::equal_to<> in
        // StackCache: without either, find would need a whole std::u16string. Inserting still
        // needs an owned string.
        std::size_t operator()(std::u16string_view id) const noexcept {
            return std::hash<std::u16string_view>{}(id);
        }
    };
    using StackCache = std::unordered_map<std::u16string, StackRef, IdHash, std::equal_to<>>;
    // A single handle and no map, because this stack belongs to no structure or player id.
    StackRef _effectsHQ;
    // Structures and soldiers have separate maps, so a structure id and a player id with the same
    // characters can't overwrite each other's stack.
    StackCache _effectsByStructure;
    StackCache _effectsBySoldier;
};

// Returns the reference entities of type T as handles, in the order TrySortedEntities gives them;
// three entities A, B, C become three handles A, B, C. The stable order matters to rules that take
// the first match, since client and backend must pick the same one. Each call fills a new vector,
// so callers may sort or filter it freely, but loops should call it once.
template <class T> std::vector<ferrox::Ref<T>> AllianceRules::AllOf() {
    std::vector<ferrox::Ref<T>> all;
    // A null list is not an error: the loop is skipped and the caller gets an empty vector, just
    // as for an empty list. The static_cast in the loop has no run-time check and relies on the
    // list for ClassOf<T>() holding nothing but T.
    if (const auto* entities = reference->TrySortedEntities(ferrox::ClassOf<T>()))
        for (ClientKit::Reference::EntityRef* entity : *entities)
            all.push_back(ferrox::Ref<T>(static_cast<T*>(entity)));
    return all;
}

// Also registers the terms, history, state and push classes, so a caller should not register those
// on the same image again.
void RegisterAllianceRulesClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Rules
