#include "Game/Rules/AllianceRules/AllianceState.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Rules/AllianceRules/AllianceAttributes.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <optional>

namespace Vorn::Tarnwick::Game::Model::Alliances::State {

using Plexa::Collections::Generic::LinqDictionary;
using Plexa::Collections::Generic::LinqList;
namespace A = Attributes;

namespace {
// The value under `key`, or null with `present` false.
System::Object* Lookup(const AttributeMap& attributes, const char* key, bool* present) {
    ferrox::ObjectRef value;
    *present = attributes->TryGetValue(ferrox::NewString(key), &value);
    return value.Get();
}
AllianceStateTypes::StringList Keys(std::initializer_list<const char*> keys) {
    AllianceStateTypes::StringList list = LinqList<ferrox::StringRef>::New();
    for (const char* key : keys)
        list->Add(ferrox::NewString(key));
    return list;
}
void RequireAttributes(const AttributeMap& attributes) {
    if (!attributes)
        ferrox::Throw<System::NullReferenceException>("Alliance attributes are missing");
}
} // namespace

// clang-format off
#define VORN_MEMBER_PAIR(name_, value_) {#name_, value_},
#define VORN_POLICY_MEMBERS {VORN_ALLIANCE_ENUM_RecruitmentPolicy(VORN_MEMBER_PAIR)}
#define VORN_TIMEGRID_MEMBERS {VORN_WARFARE_ENUM_TimeGrid(VORN_MEMBER_PAIR)}
#define VORN_RANK_MEMBERS {VORN_ALLIANCE_ENUM_AllyRank(VORN_MEMBER_PAIR)}
// clang-format on

// ---- Season records ----

FERROX_DESCRIBE(AllianceSeasonRewardsState){
    VORN_ALLIANCESEASONREWARDSSTATE_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(AllianceSeasonState) {
    VORN_ALLIANCESEASONSTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AllianceSeasonState::Ctor>();
}
void AllianceSeasonState::Ctor() {
    rewardsStates = LinqDictionary<AllianceStateTypes::SeasonRef,
                                   ferrox::Ref<AllianceSeasonRewardsState>>::New();
}
ferrox::Ref<AllianceSeasonState> AllianceSeasonState::New() {
    ferrox::Ref<AllianceSeasonState> state = ferrox::New<AllianceSeasonState>();
    state->Ctor();
    return state;
}

FERROX_DESCRIBE(AllianceSeasonRewards) {
    VORN_ALLIANCESEASONREWARDS_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AllianceSeasonRewards::Ctor>();
}
void AllianceSeasonRewards::Ctor() {
    seasonAllianceRewards = LinqList<ferrox::Ref<Reference::Prizes::RewardRef>>::New();
    leagueAllianceRewards = LinqDictionary<AllianceStateTypes::LeagueRef,
                                           ferrox::Ref<Reference::Prizes::RewardRef>>::New();
}

// ---- Summary ----

FERROX_DESCRIBE(AllianceStateSummary) {
    VORN_ALLIANCESTATESUMMARY_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AllianceStateSummary::Ctor>();
}
void AllianceStateSummary::Ctor() {
    durables = LinqList<ferrox::Ref<Model::State::Durables::Abstracts::Durable>>::New();
    timeSlotIds = LinqList<ferrox::StringRef>::New();
    timeGridMode = Warfare::TimeGrid::None;
}

AllianceStateTypes::StringList AllianceStateSummary::SummaryAttributes() {
    return Keys({"name",
                 "displayName",
                 "banner",
                 "tag",
                 "description",
                 "recruitmentPolicy",
                 "level",
                 "xp",
                 "xpNextLevel",
                 "funds",
                 "playerLevelRequired",
                 "playerBattleRankRequired",
                 "lastDurableIndex",
                 "durables",
                 "timeGridMode",
                 "timeSlotIds",
                 "bastion",
                 "warsWon",
                 "warsFailed",
                 "allianceSeasonState",
                 "creationTimeMS"});
}

AllianceStateTypes::StringList AllianceStateSummary::BastionAttributes() {
    return Keys({"durables", "bastion", "funds"});
}

struct AllianceStateSummary::Pending {
    std::optional<ferrox::StringRef> name, displayName, banner, tag, description;
    std::optional<Terms::RecruitmentPolicy> recruitmentPolicy;
    std::optional<std::int32_t> level, funds, xp, xpNextLevel, playerLevelRequired,
        playerBattleRankRequired, lastDurableIndex, warsWon, warsFailed;
    std::optional<AllianceStateTypes::DurableList> durables;
    std::optional<Warfare::TimeGrid> timeGridMode;
    std::optional<AllianceStateTypes::StringList> timeSlotIds;
    std::optional<ferrox::Ref<Warfare::BastionState>> bastion;
    std::optional<std::int64_t> creationTimeMS;
    std::optional<ferrox::Ref<AllianceSeasonState>> allianceSeasonState;
};

void AllianceStateSummary::Convert(const AttributeMap& attributes,
                                   ClientKit::Common::ISerializer* serializer, Pending& p) {
    RequireAttributes(attributes);
    bool has = false;
    System::Object* v = nullptr;
#define VORN_TAKE(key_) if ((v = Lookup(attributes, key_, &has)), has)
    VORN_TAKE("name") p.name = A::AsString(v);
    VORN_TAKE("displayName") p.displayName = A::AsString(v);
    VORN_TAKE("banner") p.banner = A::AsString(v);
    VORN_TAKE("tag") p.tag = A::AsString(v);
    VORN_TAKE("description") p.description = A::AsString(v);
    VORN_TAKE("recruitmentPolicy")
    p.recruitmentPolicy = static_cast<Terms::RecruitmentPolicy>(
        A::AsEnum("recruitmentPolicy", v, VORN_POLICY_MEMBERS));
    VORN_TAKE("level") p.level = A::AsInt("level", v);
    VORN_TAKE("funds") p.funds = A::AsInt("funds", v);
    VORN_TAKE("xp") p.xp = A::AsInt("xp", v);
    VORN_TAKE("xpNextLevel") p.xpNextLevel = A::AsInt("xpNextLevel", v);
    VORN_TAKE("playerLevelRequired") p.playerLevelRequired = A::AsInt("playerLevelRequired", v);
    VORN_TAKE("playerBattleRankRequired")
    p.playerBattleRankRequired = A::AsInt("playerBattleRankRequired", v);
    VORN_TAKE("lastDurableIndex") p.lastDurableIndex = A::AsInt("lastDurableIndex", v);
    VORN_TAKE("durables")
    p.durables =
        serializer->Deserialize<AllianceStateTypes::DurableList>(A::AsText("durables", v).Get());
    VORN_TAKE("timeGridMode")
    p.timeGridMode =
        static_cast<Warfare::TimeGrid>(A::AsEnum("timeGridMode", v, VORN_TIMEGRID_MEMBERS));
    VORN_TAKE("timeSlotIds")
    p.timeSlotIds =
        serializer->Deserialize<AllianceStateTypes::StringList>(A::AsText("timeSlotIds", v).Get());
    VORN_TAKE("bastion")
    p.bastion =
        serializer->Deserialize<ferrox::Ref<Warfare::BastionState>>(A::AsText("bastion", v).Get());
    VORN_TAKE("warsWon") p.warsWon = A::AsInt("warsWon", v);
    VORN_TAKE("warsFailed") p.warsFailed = A::AsInt("warsFailed", v);
    VORN_TAKE("creationTimeMS") p.creationTimeMS = A::AsLong(v);
    VORN_TAKE("allianceSeasonState")
    p.allianceSeasonState = serializer->Deserialize<ferrox::Ref<AllianceSeasonState>>(
        A::AsText("allianceSeasonState", v).Get());
#undef VORN_TAKE
}

void AllianceStateSummary::Commit(const Pending& p) {
#define VORN_STORE(field_)                                                                         \
    if (p.field_)                                                                                  \
        field_ = *p.field_;
    VORN_STORE(name)
    VORN_STORE(displayName)
    VORN_STORE(banner)
    VORN_STORE(tag)
    VORN_STORE(description)
    VORN_STORE(recruitmentPolicy)
    VORN_STORE(level)
    VORN_STORE(funds)
    VORN_STORE(xp)
    VORN_STORE(xpNextLevel)
    VORN_STORE(playerLevelRequired)
    VORN_STORE(playerBattleRankRequired)
    VORN_STORE(lastDurableIndex)
    VORN_STORE(durables)
    VORN_STORE(timeGridMode)
    VORN_STORE(timeSlotIds)
    VORN_STORE(bastion)
    VORN_STORE(warsWon)
    VORN_STORE(warsFailed)
    VORN_STORE(creationTimeMS)
    VORN_STORE(allianceSeasonState)
#undef VORN_STORE
}

void AllianceStateSummary::ApplyAttributes(const AttributeMap& attributes,
                                           ClientKit::Common::ISerializer* serializer) {
    Pending pending;
    Convert(attributes, serializer, pending);
    Commit(pending);
}

// ---- Alliance ----

FERROX_DESCRIBE(AllianceState) {
    VORN_ALLIANCESTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AllianceState::Ctor>();
}
void AllianceState::Ctor() {
    AllianceStateSummary::Ctor();
    history = LinqList<ferrox::Ref<AllianceOperationEntry>>::New();
    roster = LinqList<ferrox::Ref<AllyState>>::New();
    allianceApplications = LinqList<ferrox::Ref<ApplicationState>>::New();
    allianceInvites = LinqDictionary<ferrox::StringRef, ferrox::Ref<InviteState>>::New();
}
ferrox::Ref<AllianceState> AllianceState::New() {
    ferrox::Ref<AllianceState> state = ferrox::New<AllianceState>();
    state->Ctor();
    return state;
}

void AllianceState::ApplyAttributes(const AttributeMap& attributes,
                                    ClientKit::Common::ISerializer* serializer) {
    RequireAttributes(attributes);
    bool has = false;
    System::Object* v = nullptr;
    std::optional<bool> open;
    std::optional<ferrox::StringRef> ownerId, ownerNick;
    std::optional<std::int32_t> groupSize;
    if ((v = Lookup(attributes, isOpenAttributeName, &has)), has)
        open = A::AsBool(isOpenAttributeName, v);
    if ((v = Lookup(attributes, ownerPlayerIdAttributeName, &has)), has)
        ownerId = A::AsString(v);
    if ((v = Lookup(attributes, ownerPlayerNickNameAttributeName, &has)), has)
        ownerNick = A::AsString(v);
    if ((v = Lookup(attributes, groupSizeAttributeName, &has)), has)
        groupSize = A::AsInt(groupSizeAttributeName, v);
    Pending pending;
    Convert(attributes, serializer, pending);
    if (open)
        recruitmentStatus =
            *open ? Terms::RecruitmentStatus::Open : Terms::RecruitmentStatus::Closed;
    if (ownerId)
        leaderPlayerId = *ownerId;
    if (ownerNick)
        leaderNickname = *ownerNick;
    if (groupSize)
        membersCount = *groupSize;
    Commit(pending);
}

// ---- Members ----

FERROX_DESCRIBE(AllyStateSummary){VORN_ALLYSTATESUMMARY_FIELDS(FERROX_RECORD_FIELD)}

AllianceStateTypes::StringList AllyStateSummary::SummaryAttributes() {
    return Keys({"rank"});
}

void AllyStateSummary::ApplyAttributes(const AttributeMap& attributes,
                                       ClientKit::Common::ISerializer*) {
    RequireAttributes(attributes);
    bool has = false;
    if (System::Object* v = Lookup(attributes, "rank", &has); has)
        rank = static_cast<Terms::AllyRank>(A::AsEnum("rank", v, VORN_RANK_MEMBERS));
}

FERROX_DESCRIBE(AllyState) {
    VORN_ALLYSTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<Rules::IAllyInfo>());
}

AllianceStateTypes::StringList AllyState::PlayerAttributes() {
    return Keys({"playerLevel", "playerXpForAllTime", "battlePoints", "battleRank",
                 "teamLeaderRefId", "teamLeaderTrainingLevel"});
}

void AllyState::ApplyPlayerAttributes(const AttributeMap& attributes) {
    RequireAttributes(attributes);
    bool has = false;
    System::Object* v = nullptr;
    std::optional<std::int32_t> level, xp, bp, br, training;
    std::optional<ferrox::StringRef> leader;
    if ((v = Lookup(attributes, "playerLevel", &has)), has)
        level = A::AsInt("playerLevel", v);
    if ((v = Lookup(attributes, "playerXpForAllTime", &has)), has)
        xp = A::AsInt("playerXpForAllTime", v);
    if ((v = Lookup(attributes, "battlePoints", &has)), has)
        bp = A::AsInt("battlePoints", v);
    if ((v = Lookup(attributes, "battleRank", &has)), has)
        br = A::AsInt("battleRank", v);
    if ((v = Lookup(attributes, "teamLeaderRefId", &has)), has)
        leader = A::AsString(v);
    if ((v = Lookup(attributes, "teamLeaderTrainingLevel", &has)), has)
        training = A::AsInt("teamLeaderTrainingLevel", v);
    if (level)
        playerLevel = *level;
    if (xp)
        playerXpForAllTime = *xp;
    if (bp)
        battlePoints = *bp;
    if (br)
        battleRank = *br;
    if (leader)
        teamLeaderRefId = *leader;
    if (training)
        teamLeaderTrainingLevel = *training;
}

FERROX_DESCRIBE(ApplicationState){VORN_APPLICATIONSTATE_FIELDS(FERROX_RECORD_FIELD)}

AllianceStateTypes::StringList ApplicationState::PlayerAttributes() {
    return Keys({"playerLevel", "battleRank", "teamLeaderRefId", "teamLeaderTrainingLevel"});
}

void ApplicationState::ApplyPlayerAttributes(const AttributeMap& attributes) {
    RequireAttributes(attributes);
    bool has = false;
    System::Object* v = nullptr;
    std::optional<std::int32_t> level, br, training;
    std::optional<ferrox::StringRef> leader;
    if ((v = Lookup(attributes, "playerLevel", &has)), has)
        level = A::AsInt("playerLevel", v);
    if ((v = Lookup(attributes, "battleRank", &has)), has)
        br = A::AsInt("battleRank", v);
    if ((v = Lookup(attributes, "teamLeaderRefId", &has)), has)
        leader = A::AsString(v);
    if ((v = Lookup(attributes, "teamLeaderTrainingLevel", &has)), has)
        training = A::AsInt("teamLeaderTrainingLevel", v);
    if (level)
        playerLevel = *level;
    if (br)
        battleRank = *br;
    if (leader)
        teamLeaderRefId = *leader;
    if (training)
        teamLeaderTrainingLevel = *training;
}

FERROX_DESCRIBE(InviteState) {
    VORN_INVITESTATE_FIELDS(FERROX_RECORD_FIELD)
}

void RegisterAllianceStateClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Model.Alliances.State";
    ferrox::RegisterClass<AllianceSeasonRewardsState>(image, ns);
    ferrox::RegisterClass<AllianceSeasonState>(image, ns);
    ferrox::RegisterClass<AllianceSeasonRewards>(image, ns);
    ferrox::RegisterClass<AllianceStateSummary>(image, ns);
    ferrox::RegisterClass<AllianceState>(image, ns);
    ferrox::RegisterClass<AllyStateSummary>(image, ns);
    ferrox::RegisterClass<AllyState>(image, ns);
    ferrox::RegisterClass<ApplicationState>(image, ns);
    ferrox::RegisterClass<InviteState>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Model::Alliances::State
