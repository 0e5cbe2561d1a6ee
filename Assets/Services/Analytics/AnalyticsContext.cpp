/*
 * Builds the records that analytics keeps between game events and turns their enum values into
 * reported names. Each record type is described to the ferrox runtime from its field list, made by
 * a static New and, where it needs starting values, filled by a Ctor that runs after allocation.
 * Mission records for PvE, PvP, alliance war and boss fights pass their type, id and tier through
 * the shared MissionContext Ctor before setting their own fields. AnalyticsContext can be started
 * over a stored core, and GetCore hands the same objects back in a new core for storing.
 * RegisterAnalyticsContextClasses makes the enums and records known to an image.
 */
#include "Services/Analytics/AnalyticsContext.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/MissionRecords.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Math.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <array>
#include <cstdio>
#include <limits>
#include <string_view>

namespace Vorn::Tarnwick::Services::Analytics {

namespace {

namespace Pvp = ::Vorn::Tarnwick::Game::Model::State::Pvp;
using ::Vorn::Tarnwick::Game::Model::Enums::CoreStat;

// The position in each of these tables is the enum's numeric value, so entries must keep the order
// of the enum declarations: MissionType::attack is 4 and finds the fifth entry. A value inserted
// in an enum without its entry here shifts each later name in the reports.
constexpr std::array<std::string_view, 7> kMissionTypeNames{"field",  "secret", "specops", "pvp",
                                                            "attack", "heal",   "boss"};
// The same names appear again as runtime constants in RegisterAnalyticsContextClasses, and the two
// lists have to change together.
constexpr std::array<std::string_view, 9> kMissionResultNames{
    "Forfeit",   "ChangeOpp", "FinishFailed", "NoPower",  "NoEnergy",
    "NoStamina", "Timer",     "HP",           "Completed"};
constexpr std::array<std::string_view, 3> kIAPTypeNames{"ITEM", "HC", "OTHER"};
// GameFeature and IAPOrigin are not declared in AnalyticsContext.h; their tables must follow the
// numbering in the header that does declare them.
constexpr std::array<std::string_view, 19> kGameFeatureNames{
    "SinglePVE",  "SinglePVP",    "AW",           "Boss",        "Alliance",
    "Facilities", "Agents",       "Gear",         "Reputation",  "Q",
    "IAP_Shop",   "MB_Shop",      "Special_Shop", "Events_Shop", "Class_Shop",
    "Guild_Chat", "Private_Chat", "Global_Chat",  "Other"};
constexpr std::array<std::string_view, 2> kIAPOriginNames{"GAME", "STORE"};

// N comes from the table passed in, so the bound follows the table's length without a separate
// constant.
template <std::size_t N>
ferrox::StringRef NameIn(const std::array<std::string_view, N>& names, std::int32_t value) {
    // The sign is tested before the cast to an unsigned index. With the seven mission types, 6
    // gives "boss", while 7 and -1 both give the empty text instead of reading outside the table.
    if (value < 0 || static_cast<std::size_t>(value) >= N)
        return ferrox::EmptyString();
    return ferrox::NewString(names[static_cast<std::size_t>(value)]);
}

// The stat of a map, 0 when absent.
std::int32_t StatOf(const ::Vorn::Tarnwick::Game::Model::State::Types::StatMap& stats,
                    CoreStat stat) {
    // A null map and a map without the stat give the same answer, so callers need no null test of
    // their own.
    if (!stats)
        return 0;
    std::int32_t value = 0;
    return stats->TryGetValue(stat, &value) ? value : 0;
}

} // namespace

// The overloads differ only in the enum type, which picks the table. Passing a bare integer would
// not select one, so the enum type has to be kept up to the call.
ferrox::StringRef NameOf(MissionType value) {
    return NameIn(kMissionTypeNames, static_cast<std::int32_t>(value));
}
ferrox::StringRef NameOf(MissionResult value) {
    return NameIn(kMissionResultNames, static_cast<std::int32_t>(value));
}
ferrox::StringRef NameOf(IAPType value) {
    return NameIn(kIAPTypeNames, static_cast<std::int32_t>(value));
}
ferrox::StringRef NameOf(GameFeature value) {
    return NameIn(kGameFeatureNames, static_cast<std::int32_t>(value));
}
ferrox::StringRef NameOf(IAPOrigin value) {
    return NameIn(kIAPOriginNames, static_cast<std::int32_t>(value));
}

// The field list macro is expanded twice, once in the class to declare the members and once here
// to describe them, so a field added to the list reaches both. A member declared outside the list
// is not described.
FERROX_DESCRIBE(MissionStats){VORN_MISSIONSTATS_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<MissionStats> MissionStats::New() {
    return ferrox::New<MissionStats>();
}

FERROX_DESCRIBE(MissionContext) {
    // Ctor is overloaded, so the cast names which signature each constructor entry refers to; a
    // plain member pointer would be ambiguous.
    VORN_MISSIONCONTEXT_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (MissionContext::*)()>(&MissionContext::Ctor)>();
    builder.Constructor<static_cast<void (MissionContext::*)(
        MissionType, ferrox::StringRef, ferrox::StringRef)>(&MissionContext::Ctor)>();
}

void MissionContext::Ctor() {}

// Only the three identifying fields are set. missionStats stays null until someone assigns it, so
// code that counts starts or actions must provide the object first.
void MissionContext::Ctor(MissionType type, ferrox::StringRef id, ferrox::StringRef tier) {
    missionType = type;
    missionId = std::move(id);
    missionTier = std::move(tier);
}

ferrox::Ref<MissionContext> MissionContext::New() {
    return ferrox::New<MissionContext>();
}

// Allocation and filling are two steps: ferrox::New gives the object and Ctor gives it its values.
// A record made by ferrox::New alone would have no id or tier.
ferrox::Ref<MissionContext> MissionContext::New(MissionType type, ferrox::StringRef id,
                                                ferrox::StringRef tier) {
    ferrox::Ref<MissionContext> mission = ferrox::New<MissionContext>();
    mission->Ctor(type, std::move(id), std::move(tier));
    return mission;
}

FERROX_DESCRIBE(PvEMissionContext) {
    VORN_PVEMISSIONCONTEXT_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&PvEMissionContext::Ctor>();
    FERROX_METHOD(builder, get_mid);
}

void PvEMissionContext::Ctor(MissionType type, ferrox::StringRef id, std::int32_t tier,
                             std::int32_t number) {
    // Sixteen bytes hold the longest 32-bit number, eleven characters with its sign, and the
    // terminator. The width is a minimum, so tier 123 stays "123".
    char text[16];
    std::snprintf(text, sizeof text, "%02d", tier);
    // The base Ctor has to be named with its class, because this class's own Ctor hides it. The
    // tier is kept both as text for reports and as a number for get_mid.
    MissionContext::Ctor(type, std::move(id), ferrox::NewString(text));
    tierNumber = tier;
    missionNumber = number;
}

ferrox::Ref<PvEMissionContext> PvEMissionContext::New(MissionType type, ferrox::StringRef id,
                                                      std::int32_t tier, std::int32_t number) {
    ferrox::Ref<PvEMissionContext> mission = ferrox::New<PvEMissionContext>();
    mission->Ctor(type, std::move(id), tier, number);
    return mission;
}

// The text is rebuilt on each call from tierNumber, missionNumber and missionType, so it follows
// later changes to them; missionTier is not read. The padding is a minimum width: mission 12345 in
// tier 3 gives "03_12345_field". A type outside the table leaves the text ending in the
// underscore.
ferrox::StringRef PvEMissionContext::get_mid() const {
    char text[48];
    std::snprintf(text, sizeof text, "%02d_%04d_", tierNumber, missionNumber);
    std::string mid = text;
    mid += ferrox::ToUtf8(NameOf(missionType).Get());
    return ferrox::NewString(mid);
}

FERROX_DESCRIBE(PvPMissionContext) {
    VORN_PVPMISSIONCONTEXT_FIELDS(FERROX_RECORD_FIELD)
    // The constructor takes the rules' interface, which script thunks do not carry: native only.
}

// Both state and opponent may be null, and each is handled on its own: the opponent fills the
// rating, id, level and allies, the mission state fills the training level, health and pvpType.
void PvPMissionContext::Ctor(Pvp::PvpMissionState* state, Pvp::PvpOpponent* opponent,
                             Game::Model::Rules::IPlayInfo* rules) {
    (void)rules; // the training level is the rules' static reading of the agent
    // The id and tier are fixed words for every PvP mission; what tells one fight from another is
    // in the opponent fields.
    MissionContext::Ctor(MissionType::pvp, ferrox::NewString("individual"),
                         ferrox::NewString("pvp"));
    // A missing opponent or state record leaves the opponent fields 0 rather than failing.
    if (opponent) {
        if (opponent->state) {
            const std::int64_t rating = opponent->state->rating;
            // The 64-bit rating is checked before it is narrowed, since a plain cast would change
            // the number silently: 2147483648 raises the overflow error here. The error leaves the
            // constructor, so New returns no record.
            if (rating < std::numeric_limits<std::int32_t>::min() ||
                rating > std::numeric_limits<std::int32_t>::max())
                ferrox::corlib::ThrowOverflow("Value was either too large or too small for an "
                                              "Int32.");
            opponentRating = static_cast<std::int32_t>(rating);
            // The rank is given the same number as the rating, not a value read separately.
            opponentRank = opponentRating;
            const std::int32_t members = opponent->state->membersCount;
            // The opponent is taken off the member count: 5 members give 4 allies. Counts of 1, 0
            // or less give 0, so the result is never negative.
            opponentAlliesCount = members < 2 ? 0 : members - 1;
        }
        // The id and level come from the opponent itself, so they are filled even when its state
        // is null.
        opponentId = opponent->id;
        opponentLevel = opponent->level;
    }
    // Without a mission state the record is still usable: the opponent fields set above stay, and
    // the training level, health and pvpType keep their initial values.
    if (!state)
        return;
    // The first defending agent stands for the whole team. The count is tested first because an
    // empty list has no item 0.
    if (state->defenderAgents && state->defenderAgents->get_Count() > 0)
        opponentAgentTrainigLevel =
            ::Vorn::Tarnwick::Game::Model::Rules::PlayRules::GetTrainingLevel(
                state->defenderAgents->get_Item(0).Get());
    if (state->defenderStats && state->defenderMaxStats) {
        const std::int32_t max = StatOf(state->defenderMaxStats, CoreStat::HP);
        const double ratio = static_cast<double>(StatOf(state->defenderStats, CoreStat::HP)) / max;
        // A maximum of 0 reads as no health rather than an undefined quotient.
        opponentHealthPC = max == 0 ? 0
                                    : static_cast<std::int32_t>(System::Math::Round(
                                          ratio, System::MidpointRounding::AwayFromZero));
    }
    pvpType = state->missionType;
}

ferrox::Ref<PvPMissionContext> PvPMissionContext::New(Pvp::PvpMissionState* state,
                                                      Pvp::PvpOpponent* opponent,
                                                      Game::Model::Rules::IPlayInfo* rules) {
    ferrox::Ref<PvPMissionContext> mission = ferrox::New<PvPMissionContext>();
    mission->Ctor(state, opponent, rules);
    return mission;
}

FERROX_DESCRIBE(AWStructureContext){VORN_AWSTRUCTURECONTEXT_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<AWStructureContext> AWStructureContext::New() {
    return ferrox::New<AWStructureContext>();
}

FERROX_DESCRIBE(AWMissionContext) {
    VORN_AWMISSIONCONTEXT_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AWMissionContext::Ctor>();
}

// The one flag decides both the type and the id: true gives an attack on "enemy", false a heal of
// "friend". The id therefore names the side, and the actual target is found in targetId.
void AWMissionContext::Ctor(bool opponent, ferrox::StringRef target) {
    MissionContext::Ctor(opponent ? MissionType::attack : MissionType::heal,
                         ferrox::NewString(opponent ? "enemy" : "friend"), ferrox::NewString("aw"));
    isOpponent = opponent;
    targetId = std::move(target);
}

ferrox::Ref<AWMissionContext> AWMissionContext::New(bool opponent, ferrox::StringRef target) {
    ferrox::Ref<AWMissionContext> mission = ferrox::New<AWMissionContext>();
    mission->Ctor(opponent, std::move(target));
    return mission;
}

FERROX_DESCRIBE(BossMissionContext) {
    VORN_BOSSMISSIONCONTEXT_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&BossMissionContext::Ctor>();
}

// Both parameters are strings, so swapping them compiles without complaint. The first becomes
// uniqueBossId, the second the missionId of the base record.
void BossMissionContext::Ctor(ferrox::StringRef uniqueId, ferrox::StringRef id) {
    MissionContext::Ctor(MissionType::boss, std::move(id), ferrox::NewString("boss"));
    uniqueBossId = std::move(uniqueId);
    damageInflicted = 0;
}

ferrox::Ref<BossMissionContext> BossMissionContext::New(ferrox::StringRef uniqueId,
                                                        ferrox::StringRef id) {
    ferrox::Ref<BossMissionContext> mission = ferrox::New<BossMissionContext>();
    mission->Ctor(std::move(uniqueId), std::move(id));
    return mission;
}

FERROX_DESCRIBE(AWContext){VORN_AWCONTEXT_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<AWContext> AWContext::New() {
    return ferrox::New<AWContext>();
}

FERROX_DESCRIBE(IAPContext){VORN_IAPCONTEXT_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<IAPContext> IAPContext::New() {
    return ferrox::New<IAPContext>();
}

FERROX_DESCRIBE(ADContext){VORN_ADCONTEXT_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<ADContext> ADContext::New() {
    return ferrox::New<ADContext>();
}

FERROX_DESCRIBE(AnalyticsContextCore) {
    VORN_ANALYTICSCONTEXTCORE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AnalyticsContextCore::Ctor>();
}

// The dictionaries are created here and not by the default constructor, so a core made without
// this call has null dictionaries.
void AnalyticsContextCore::Ctor() {
    previousPVEMissionsStats = MissionStatsMap::New();
    previousBossMissionsStats = MissionStatsMap::New();
    featureTimes = FeatureTimeMap::New();
}

ferrox::Ref<AnalyticsContextCore> AnalyticsContextCore::New() {
    ferrox::Ref<AnalyticsContextCore> core = ferrox::New<AnalyticsContextCore>();
    core->Ctor();
    return core;
}

FERROX_DESCRIBE(AnalyticsContext) {
    VORN_ANALYTICSCONTEXT_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<static_cast<void (AnalyticsContext::*)()>(&AnalyticsContext::Ctor)>();
    builder.Constructor<static_cast<void (AnalyticsContext::*)(AnalyticsContextCore*)>(
        &AnalyticsContext::Ctor)>();
    FERROX_METHOD(builder, GetCore);
}

// The base Ctor runs first to create the dictionaries. Of the records held by reference, only
// adContext is created here; currentMission, awContext, awStructureContext and iapContext start
// null, and readers must allow for that.
void AnalyticsContext::Ctor() {
    AnalyticsContextCore::Ctor();
    iapOrigin = IAPOrigin::STORE;
    adContext = ADContext::New();
    currentFeature = GameFeature::Other;
}

void AnalyticsContext::Ctor(AnalyticsContextCore* core) {
    // The fresh state is built first, so a null core, or a core with gaps, still leaves a complete
    // context. Fields outside the core keep these starting values because nothing below touches
    // them.
    Ctor();
    if (!core)
        return;
    // These are taken over without a test, since 0 or null is also what a fresh context holds. The
    // dictionaries below differ: a null there would replace a usable empty one.
    timeInGame = core->timeInGame;
    lastStartedMission = core->lastStartedMission;
    lastBossMission = core->lastBossMission;
    // A stored core may lack a dictionary (an older or hand-edited file): keep the fresh one.
    if (core->previousPVEMissionsStats)
        previousPVEMissionsStats = core->previousPVEMissionsStats;
    if (core->previousBossMissionsStats)
        previousBossMissionsStats = core->previousBossMissionsStats;
    if (core->featureTimes)
        featureTimes = core->featureTimes;
    lastUnlockedPveMission = core->lastUnlockedPveMission;
}

ferrox::Ref<AnalyticsContext> AnalyticsContext::New() {
    ferrox::Ref<AnalyticsContext> context = ferrox::New<AnalyticsContext>();
    context->Ctor();
    return context;
}

ferrox::Ref<AnalyticsContext> AnalyticsContext::New(AnalyticsContextCore* core) {
    ferrox::Ref<AnalyticsContext> context = ferrox::New<AnalyticsContext>();
    context->Ctor(core);
    return context;
}

// The new core skips its own Ctor because the dictionaries that call would create are replaced at
// once. Later entries added to a shared dictionary show in the returned core too, but timeInGame
// is a copied number and a reassigned reference is not followed, so a fresh core is needed for the
// current values.
ferrox::Ref<AnalyticsContextCore> AnalyticsContext::GetCore() const {
    ferrox::Ref<AnalyticsContextCore> core = ferrox::New<AnalyticsContextCore>();
    core->timeInGame = timeInGame;
    core->lastStartedMission = lastStartedMission;
    core->lastBossMission = lastBossMission;
    core->previousPVEMissionsStats = previousPVEMissionsStats;
    core->previousBossMissionsStats = previousBossMissionsStats;
    core->featureTimes = featureTimes;
    core->lastUnlockedPveMission = lastUnlockedPveMission;
    return core;
}

// Registers three enums with their constants, then the twelve record classes, with base classes
// ahead of those that derive from them. GameFeature and IAPOrigin are used by the records but are
// not registered here.
void RegisterAnalyticsContextClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Services.Analytics";
    ferrox::Class& type = ferrox::RegisterEnum<MissionType>(image, ns);
    // The numbers are written out by hand and must equal those in the enum declaration, as must
    // the order of the name table that NameOf reads.
    ferrox::corlib::SetEnumConstants(&type, {{"field", 0},
                                             {"secret", 1},
                                             {"specops", 2},
                                             {"pvp", 3},
                                             {"attack", 4},
                                             {"heal", 5},
                                             {"boss", 6}});
    ferrox::Class& result = ferrox::RegisterEnum<MissionResult>(image, ns);
    ferrox::corlib::SetEnumConstants(&result, {{"Forfeit", 0},
                                               {"ChangeOpp", 1},
                                               {"FinishFailed", 2},
                                               {"NoPower", 3},
                                               {"NoEnergy", 4},
                                               {"NoStamina", 5},
                                               {"Timer", 6},
                                               {"HP", 7},
                                               {"Completed", 8}});
    ferrox::Class& iapType = ferrox::RegisterEnum<IAPType>(image, ns);
    ferrox::corlib::SetEnumConstants(&iapType, {{"ITEM", 0}, {"HC", 1}, {"OTHER", 2}});
    ferrox::RegisterClass<MissionStats>(image, ns);
    ferrox::RegisterClass<MissionContext>(image, ns);
    ferrox::RegisterClass<PvEMissionContext>(image, ns);
    ferrox::RegisterClass<PvPMissionContext>(image, ns);
    ferrox::RegisterClass<AWStructureContext>(image, ns);
    ferrox::RegisterClass<AWMissionContext>(image, ns);
    ferrox::RegisterClass<BossMissionContext>(image, ns);
    ferrox::RegisterClass<AWContext>(image, ns);
    ferrox::RegisterClass<IAPContext>(image, ns);
    ferrox::RegisterClass<ADContext>(image, ns);
    // The core comes before AnalyticsContext, which derives from it, and after the mission records
    // its fields refer to. A new record class needs its own line in this list.
    ferrox::RegisterClass<AnalyticsContextCore>(image, ns);
    ferrox::RegisterClass<AnalyticsContext>(image, ns);
}

} // namespace Vorn::Tarnwick::Services::Analytics
