// The core of the alliance rules: construction and wiring, the default state of a new alliance,
// members, history, XP and levels, funds and donations, the alliance's durables, the effect
// caches and the names of the contribution leaderboards.
#include "Game/Rules/AllianceRules/AllianceRules.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Foundation/Plexa/Exceptions.h"
#include "Foundation/Plexa/Math.h"
#include "Foundation/Plexa/WrappingArithmetic.h"
#include "Game/Model/Effects/EffectRules.h"
#include "Game/Model/Effects/EffectsStack.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Game/Rules/State/StateDates.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <limits>
#include <string>

namespace Vorn::Tarnwick::Game::Model::Alliances::Rules {

using Model::State::Durables::Abstracts::CountDurable;
using Model::State::Durables::Abstracts::Durable;
using Model::State::Durables::Abstracts::TimeDurable;
using Plexa::Math;
using Plexa::Collections::Generic::LinqList;

FERROX_DESCRIBE(AllianceRules) {}

// Single access point for methods that cannot work without a state: it turns a missing one into an
// exception. The leaderboard names and GetAllianceId test the field directly, because for them no
// state is a normal case.
AllianceState& AllianceRules::S() {
    if (!state)
        ferrox::Throw<System::NullReferenceException>("AllianceRules: no alliance state");
    return *state;
}

// The configuration is loaded in New and only if a reference was given. Rules built without one
// can exist, but reading a setting then throws.
R::Game::GameRef& AllianceRules::Cfg() {
    if (!gameCfg)
        ferrox::Throw<System::NullReferenceException>("AllianceRules: no game configuration");
    return *gameCfg;
}

// SetEffectRules may take none: a read through the engine then is an error, not a crash.
Effects::EffectRules& AllianceRules::EffectEngine() {
    if (!effectRules)
        ferrox::Throw<System::NullReferenceException>("AllianceRules: no effect rules");
    return *effectRules;
}

// Wires up a usable object except for the logger and the time provider. SetTimeProvider must be
// called before anything that reads the clock, such as creating an alliance, starting an upgrade
// or checking timed durables.
ferrox::Ref<AllianceRules> AllianceRules::New(ferrox::Ref<AllianceState> state,
                                              ClientKit::Reference::IReference* reference) {
    ferrox::Ref<AllianceRules> rules = ferrox::New<AllianceRules>();
    rules->SetSeed(Effects::ConstSeedProvider::New(0).Get());
    rules->SetState(std::move(state));
    rules->reference = reference;
    rules->_referenceObject = ferrox::ObjectRef(dynamic_cast<System::Object*>(reference));
    if (reference)
        rules->gameCfg = reference->Get<R::Game::GameRef>(ferrox::NewString("default"));
    // The effect engine gets a seed provider of its own. SetSeed later replaces only the one held
    // by these rules, not the engine's.
    rules->effectRules =
        Effects::EffectRules::New(reference, Effects::ConstSeedProvider::New(0).Get());
    return rules;
}

void AllianceRules::SetState(ferrox::Ref<AllianceState> newState) {
    state = std::move(newState);
    // Raised after the assignment, so that listeners already see the new state.
    if (m_OnStateChanged)
        m_OnStateChanged->Invoke();
}

void AllianceRules::SetEffectRules(ferrox::Ref<Effects::EffectRules> rules) {
    effectRules = std::move(rules);
}

// The interface pointer does not own its object, so an ObjectRef to the same object is stored
// beside it. New passes a provider whose own reference ends with that statement; from then on this
// field is what holds it. The logger and time provider setters follow the same pattern, and both
// fields must change together.
void AllianceRules::SetSeed(Effects::ISeedProvider* seed) {
    _seedObject = ferrox::ObjectRef(dynamic_cast<System::Object*>(seed));
    _seed = seed;
}

void AllianceRules::SetLogger(ClientKit::Orders::IOrderLogger* logger) {
    _loggerObject = ferrox::ObjectRef(dynamic_cast<System::Object*>(logger));
    _logger = logger;
}

void AllianceRules::SetTimeProvider(ClientKit::Common::ITimeProvider* timeProvider) {
    _timeProviderObject = ferrox::ObjectRef(dynamic_cast<System::Object*>(timeProvider));
    _timeProvider = timeProvider;
}

System::DateTime AllianceRules::DateTimeUtcNow() {
    if (!_timeProvider)
        ferrox::Throw<System::NullReferenceException>("AllianceRules: no time provider");
    return _timeProvider->GetUtcTime();
}

ferrox::Ref<W::StructureState>
AllianceRules::NewStructure(const char* id, std::int32_t x, std::int32_t y,
                            const ferrox::Ref<W::StructureRef>& type) {
    ferrox::Ref<W::StructureState> structure = W::StructureState::New();
    structure->structureId = ferrox::NewString(id);
    structure->posX = x;
    structure->posY = y;
    structure->destroyed = false;
    // The type is set through SetUpgrades and not directly, so a new structure also starts with
    // the rank 1 entries of its type.
    SetUpgrades(structure.Get(), type);
    return structure;
}

// Builds a fresh state and replaces the current one without raising m_OnStateChanged, unlike
// SetState. It needs the game configuration for the player level and the grid size, so it throws
// on rules created without a reference.
void AllianceRules::ApplyDefaultAllianceState() {
    ferrox::Ref<AllianceState> fresh = AllianceState::New();
    state = fresh;
    AllianceState& s = *fresh;
    s.level = 1;
    s.funds = 100;
    s.xp = 0;
    s.xpNextLevel = 0;
    s.playerLevelRequired = Cfg().alliance_player_level_required;
    s.playerBattleRankRequired = 1;
    // The first registered durable gets passport 1.
    s.lastDurableIndex = 1;
    s.durables = LinqList<ferrox::Ref<Durable>>::New();
    s.bastion = W::BastionState::New();
    // The first type of each category in table order is used for the starting layout.
    ferrox::Ref<W::StructureRef> hqType, warehouseType;
    for (const auto& type : AllOf<W::StructureRef>()) {
        if (!hqType && type->category == W::StructureCategory::HQ)
            hqType = type;
        if (!warehouseType && type->category == W::StructureCategory::Warehouse)
            warehouseType = type;
    }
    // The HQ sits at (0, 0), outside the grid that starts at (1, 1); GetStructureFullName depends
    // on that position.
    s.bastion->structures->Add(NewStructure("hq", 0, 0, hqType));
    // Fills the grid with warehouses, with posX running up to aw_base_rows_count and posY up to
    // aw_base_col_count.
    for (std::int32_t y = 1; y <= Cfg().aw_base_col_count; ++y)
        for (std::int32_t x = 1; x <= Cfg().aw_base_rows_count; ++x) {
            // Numbers run along posX with a fixed stride of 3: posX 2, posY 3 gives 3 * 2 + 2 = 8,
            // so "str_8". The ids stay distinct as long as posX goes no further than 3.
            const std::string id = "str_" + std::to_string(3 * (y - 1) + x);
            s.bastion->structures->Add(NewStructure(id.c_str(), x, y, warehouseType));
        }
    s.currentWar = ferrox::New<W::WarState>();
    ResetWarStateToNonWar();
    InvalidateEffectsCache();
    s.allianceSeasonState = State::AllianceSeasonState::New();
    ResetAllianceSeasonState(nullptr);
}

void AllianceRules::CreateAllianceState(ferrox::StringRef allianceId, ferrox::StringRef banner,
                                        RecruitmentStatus recruitmentStatus,
                                        RecruitmentPolicy recruitmentPolicy,
                                        ferrox::StringRef description, ferrox::StringRef ownerId,
                                        PlayRules* playRules) {
    // Must come first: it swaps the state object, so a reference taken from S() earlier would
    // point at the old one and the values below would miss the new alliance.
    ApplyDefaultAllianceState();
    AllianceState& s = S();
    // The id is used both as the internal name and as the first display name. The internal name is
    // what GetAllianceId returns and what the leaderboard names are built from.
    s.name = allianceId;
    s.displayName = allianceId;
    s.banner = std::move(banner);
    s.recruitmentStatus = recruitmentStatus;
    s.recruitmentPolicy = recruitmentPolicy;
    s.description = std::move(description);
    s.ownerId = std::move(ownerId);
    s.creationTimeMS = Model::State::Dates::TotalMilliseconds(DateTimeUtcNow());
    SyncSeasons(playRules, nullptr, nullptr);
}

// Besides building the record, this asks for a structure slot for the player's soldier, so it
// should be called once per joining player. The method itself does not store the returned record;
// that is left to the caller.
ferrox::Ref<AllyState> AllianceRules::CreateAllyState(ferrox::StringRef playerId,
                                                      ferrox::StringRef nickname, AllyRank rank,
                                                      PlayRules* playInfo) {
    ferrox::Ref<AllyState> ally = ferrox::New<AllyState>();
    ally->playerId = playerId;
    ally->nickname = nickname;
    ally->rank = rank;
    ally->registered = true;
    AddSoldierToFreeStructureSlot(playerId, nickname, playInfo);
    return ally;
}

void AllianceRules::AddHistoryEntry(ferrox::Ref<State::AllianceOperationEntry> entry) {
    S().history->Add(std::move(entry));
}

// Gives the XP needed to step from the previous level to this one, not a running total. It is a
// sum of two power terms in level - 1 plus a constant. With coefficients 100 and 50, powers 2 and
// 1 and constant 0, level 3 has x = 2 and needs 400 + 100 = 500.
std::int32_t AllianceRules::GetXPRequiredForLevel(std::int32_t level) {
    R::Game::GameRef& cfg = Cfg();
    const float x = static_cast<float>(level - 1);
    const float value =
        cfg.allianceXpCoef_a * static_cast<float>(Math::Pow(x, cfg.allianceXpPower_a)) +
        cfg.allianceXpCoef_b * static_cast<float>(Math::Pow(x, cfg.allianceXpPower_b)) +
        cfg.allianceXpCoef_c;
    // Rounds up, so a fractional requirement costs a whole extra point.
    return Math::CeilToInt(value);
}

// Keeps two counters: xp is the running total, while xpNextLevel is the progress since the last
// level-up. One grant can pass several levels. If levels 2, 3 and 4 need 100, 250 and 500,
// granting 400 to a new alliance leaves 300 after level 2 and 50 after level 3, where the loop
// stops with xp at 400 and xpNextLevel at 50.
void AllianceRules::GrantXP(std::int32_t amount) {
    AllianceState& s = S();
    s.xp = Plexa::WrapAdd(s.xp, amount);
    s.xpNextLevel = Plexa::WrapAdd(s.xpNextLevel, amount);
    while (true) {
        const std::int32_t next = Plexa::WrapAdd(s.level, 1);
        const std::int32_t required = GetXPRequiredForLevel(next);
        if (s.xpNextLevel < required)
            break;
        // Subtracting a requirement below 1 never lowers the counter: the loop would not end.
        if (required < 1)
            Plexa::Exceptions::ThrowRuntime("AllianceRules::GrantXP() -> the XP requirement of "
                                            "level " +
                                            std::to_string(next) + " is below 1");
        s.level = next;
        s.xpNextLevel = Plexa::WrapSub(s.xpNextLevel, GetXPRequiredForLevel(s.level));
    }
}

std::int32_t AllianceRules::GetLevel() {
    return S().level;
}
std::int32_t AllianceRules::GetXP() {
    return S().xp;
}
std::int32_t AllianceRules::GetFunds() {
    return S().funds;
}

// Adds up the requirements from level 1 through the level after the current one; at level 2 that
// is levels 1, 2 and 3.
std::int32_t AllianceRules::GetMaxXP() {
    std::int32_t sum = 0;
    // Counted in 64 bits, because adding 1 to the largest 32-bit level would overflow and the loop
    // bound would be lost.
    const std::int64_t last = static_cast<std::int64_t>(S().level) + 1;
    for (std::int64_t i = 1; i <= last; ++i)
        sum = Plexa::WrapAdd(sum, GetXPRequiredForLevel(static_cast<std::int32_t>(i)));
    return sum;
}

// Funds have no bound; like the XP counters they wrap in 32 bits as the server's integers do.
void AllianceRules::GainFunds(std::int32_t funds) {
    S().funds = Plexa::WrapAdd(S().funds, funds);
}
// Does not test the balance, so consuming 30 from 10 leaves -20. Callers that need enough funds
// must check beforehand.
void AllianceRules::ConsumeFunds(std::int32_t funds) {
    S().funds = Plexa::WrapSub(S().funds, funds);
}

// Takes final amounts and applies them as given; ConvertDonatedXP and ConvertDonatedFunds are the
// methods that turn a donation into them. XP goes first, so if GrantXP throws, the funds are not
// added.
void AllianceRules::Donate(std::int32_t xp, std::int32_t funds) {
    GrantXP(xp);
    GainFunds(funds);
}

// Applies the alliance's effects to the conversion rate and not to the donated amount, which
// leaves a single rounding step for the callers.
float AllianceRules::GetEffectiveDonationIncome(float baseIncome, bool canProc) {
    return EffectiveFloat(GetAllianceEffectsAll(), Effects::EffectTarget::AllianceDonationIncome,
                          Effects::EffectDomain::AW, baseIncome, canProc);
}

std::int32_t AllianceRules::ConvertDonatedXP(std::int32_t sc, bool canProc) {
    // Rounds down after multiplying, so a fraction is not credited. With a rate of 0.5 raised to
    // 0.75 by effects, donating 10 gives 7.5 and thus 7 XP.
    return Math::FloorToInt(GetEffectiveDonationIncome(Cfg().alliance_sc_to_xp, canProc) *
                            static_cast<float>(sc));
}

std::int32_t AllianceRules::ConvertDonatedFunds(std::int32_t sc, bool canProc) {
    return Math::FloorToInt(GetEffectiveDonationIncome(Cfg().alliance_sc_to_funds, canProc) *
                            static_cast<float>(sc));
}

std::int32_t AllianceRules::RegisterDurable() {
    AllianceState& s = S();
    // Returns the index and then advances it, so successive calls give 1, 2, 3 on a new alliance.
    // The counter is part of the state and does not go back when a durable is removed, so
    // passports are not reused.
    return s.lastDurableIndex++;
}

// Timed durables are finished from the exact end moment on, and counted ones as soon as the target
// count is met. A null pointer fails both casts and ends in the argument error, like an unknown
// kind.
bool AllianceRules::IsDurableFinished(Durable* durable) {
    if (auto* timed = dynamic_cast<TimeDurable*>(durable))
        return DateTimeUtcNow() >= timed->durableToBeFinished;
    if (auto* counted = dynamic_cast<CountDurable*>(durable))
        return counted->countCurrent >= counted->countToBeFinished;
    ferrox::RaiseArgument("AllianceRules.IsDurableFinished: neither a time nor a count durable");
}

// Only signals that something is due; it neither removes durables nor applies results. One event
// is raised per call however many are finished, and since the list is unchanged, later calls raise
// it again until CheckDurables has run.
void AllianceRules::ClientCheckDurables() {
    if (!S().bastion)
        return;
    const auto copy = S().durables->Clone();
    for (const auto& durable : *copy)
        if (IsDurableFinished(durable.Get())) {
            if (m_OnDurableFinished)
                m_OnDurableFinished->Invoke();
            return;
        }
}

// Works in three passes: collect what is finished, remove all of it, then apply the results. If
// the finished test throws for one durable, nothing has been removed yet.
void AllianceRules::CheckDurables() {
    if (!S().bastion)
        return;
    std::vector<ferrox::Ref<Durable>> finished;
    const auto copy = S().durables->Clone();
    for (const auto& durable : *copy)
        if (IsDurableFinished(durable.Get()))
            finished.push_back(durable);
    if (!finished.empty()) {
        // Removal comes before handling so that listeners of the upgrade event no longer find
        // these activities. Otherwise IsBastionUpgrading would still report the bastion as busy at
        // the moment its upgrade completes.
        for (const auto& durable : finished)
            S().durables->Remove(durable);
        // Finished durables that are not activities have no result to apply here and are simply
        // gone from the list.
        for (const auto& durable : finished)
            if (auto* activity =
                    dynamic_cast<Model::State::Durables::Abstracts::Activity*>(durable.Get()))
                HandleActivityDone(
                    ferrox::Ref<Model::State::Durables::Abstracts::Activity>(activity));
    }
    // Runs even when nothing was finished, so each call on an alliance with a bastion drops the
    // cached effects.
    InvalidateEffectsCache();
}

// Chooses the handler by the concrete type. An activity of another type matches neither branch and
// ends without effect, so a new kind needs its own branch here.
void AllianceRules::HandleActivityDone(
    const ferrox::Ref<Model::State::Durables::Abstracts::Activity>& activity) {
    namespace Act = Model::State::Activities;
    if (auto* rank = dynamic_cast<Act::UpgradeStructureRankActivity*>(activity.Get()))
        HandleUpgradeRankDone(ferrox::Ref<Act::UpgradeStructureRankActivity>(rank));
    else if (auto* spec = dynamic_cast<Act::SpecializeStructureActivity*>(activity.Get()))
        HandleSpecializationDone(ferrox::Ref<Act::SpecializeStructureActivity>(spec));
}

// Clears the HQ, structure and soldier caches together. It has to be called after a change to a
// structure's type or ranks, as both completion handlers do, or old effect values stay in use.
void AllianceRules::InvalidateEffectsCache() {
    _effectsHQ = nullptr;
    _effectsByStructure.clear();
    _effectsBySoldier.clear();
}

namespace {
ferrox::StringRef Suffixed(const ferrox::StringRef& name, const char* suffix) {
    return ferrox::NewString(ferrox::ToUtf8(name.Get()) + suffix);
}
} // namespace

// Without a state these name methods return null instead of throwing. The prefix is the internal
// name, so a change of displayName does not move an alliance to another leaderboard.
ferrox::StringRef AllianceRules::GetLeaderboardNameWarPoints() {
    return state ? Suffixed(state->name, LEADERBOARD_WAR_POINTS_CONTRIBUTIONS) : nullptr;
}
ferrox::StringRef AllianceRules::GetLeaderboardNameVillains() {
    return state ? Suffixed(state->name, LEADERBOARD_VILLAINS_CONTRIBUTIONS) : nullptr;
}
ferrox::StringRef AllianceRules::GetLeaderboardNameXP(bool includeDonations) {
    if (!state)
        return nullptr;
    // XP with and without donations goes by two separate leaderboard names, and the flag picks
    // between them; the funds method works the same way.
    return Suffixed(state->name, includeDonations ? LEADERBOARD_XP_CONTRIBUTIONS
                                                  : LEADERBOARD_XP_CONTRIBUTIONS_NO_DONATIONS);
}
ferrox::StringRef AllianceRules::GetLeaderboardNameFunds(bool includeDonations) {
    if (!state)
        return nullptr;
    return Suffixed(state->name, includeDonations ? LEADERBOARD_FUNDS_CONTRIBUTIONS
                                                  : LEADERBOARD_FUNDS_CONTRIBUTIONS_NO_DONATIONS);
}

ferrox::StringRef AllianceRules::GetAllianceId() {
    return state ? state->name : nullptr;
}

// Whole-number form of EffectiveFloat for values that must not be negative. It rounds first and
// then clamps: 7.6 becomes 8, while -3.4 becomes -3 and then 0.
std::int32_t AllianceRules::Effective(const StackRef& stack, Effects::EffectTarget target,
                                      Effects::EffectDomain domain, float base, bool canProc) {
    const float value = EffectiveFloat(stack, target, domain, base, canProc);
    return Math::Clamp(Math::RoundToInt(value), 0, std::numeric_limits<std::int32_t>::max());
}

// Passes the engine's result on unrounded and unclamped, so callers that need limits set them
// themselves. Throws through EffectEngine when no effect rules are set.
float AllianceRules::EffectiveFloat(const StackRef& stack, Effects::EffectTarget target,
                                    Effects::EffectDomain domain, float base, bool canProc) {
    return EffectEngine().ModifyTargetValue(stack, target, domain, base, nullptr, canProc);
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::Rules
