/*
 * Builds the runtime records that hold an alliance's state and fills them from attribute maps. An
 * apply method wraps the map in a StagedAttributes reader, whose reads look keys up through Find
 * and queue one store per converted value. Commit then runs the queue, so it has to come last and
 * the target fields keep their old values until then. The key lists name what can be requested,
 * and the read chains turn the matching values into fields. Descriptions near each record tell the
 * runtime about its fields, and one registration function at the end adds the classes to an image.
 */
#include "Game/Rules/AllianceRules/AllianceState.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Rules/AllianceRules/AllianceAttributes.h"
#include "Game/Rules/AllianceRules/StagedAttributes.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <type_traits>

namespace Vorn::Tarnwick::Game::Model::Alliances::State {

using Plexa::Collections::Generic::LinqDictionary;
using Plexa::Collections::Generic::LinqList;
namespace A = Attributes;

namespace {
// Makes a new list on every call, so a caller that changes its copy does not affect the next one.
// The order of the keys is kept.
AllianceStateTypes::StringList Keys(std::initializer_list<const char*> keys) {
    AllianceStateTypes::StringList list = LinqList<ferrox::StringRef>::New();
    for (const char* key : keys)
        list->Add(ferrox::NewString(key));
    return list;
}
} // namespace

// ---- Staged attribute reads ----

StagedAttributes::StagedAttributes(const AttributeMap& attributes) : m_Attributes(attributes) {
    // A null map is refused here, before any key is looked up or any store queued.
    if (!attributes)
        ferrox::Throw<System::NullReferenceException>("Alliance attributes are missing");
}

// The return value tells a missing key from a key whose value is null: both set *value to null,
// but only the second returns true.
bool StagedAttributes::Find(const char* key, System::Object** value) const {
    ferrox::ObjectRef found;
    const bool present = m_Attributes->TryGetValue(ferrox::NewString(key), &found);
    *value = found.Get();
    // The caller gets a bare pointer, since the local reference ends here. It holds nothing alive
    // by itself, so the value should be used while the map still has it.
    return present;
}

// Runs the stores in the order they were queued, so if two wrote the same field the later one
// would win.
void StagedAttributes::Commit() {
    for (const auto& store : m_Stores)
        store();
    // Emptying the queue makes a second Commit do nothing, unless more reads were staged in
    // between.
    m_Stores.clear();
}

// clang-format off
#define VORN_MEMBER_PAIR(name_, value_) {#name_, value_},
// Each enumerator becomes a pair of its own spelling and its value, for AsEnum to match against.
// Renaming a member in the enumeration's list therefore also changes the text that goes with it.
#define VORN_POLICY_MEMBERS {VORN_ALLIANCE_ENUM_RecruitmentPolicy(VORN_MEMBER_PAIR)}
#define VORN_TIMEGRID_MEMBERS {VORN_WARFARE_ENUM_TimeGrid(VORN_MEMBER_PAIR)}
#define VORN_RANK_MEMBERS {VORN_ALLIANCE_ENUM_AllyRank(VORN_MEMBER_PAIR)}
// clang-format on

// ---- Season records ----

FERROX_DESCRIBE(AllianceSeasonRewardsState){
    // The same field list that declares the members in the class body describes them here, so the
    // two cannot drift apart. The record creates no collections, so it has no Ctor to add.
    VORN_ALLIANCESEASONREWARDSSTATE_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(AllianceSeasonState) {
    VORN_ALLIANCESEASONSTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AllianceSeasonState::Ctor>();
}
void AllianceSeasonState::Ctor() {
    rewardsStates = LinqDictionary<AllianceStateTypes::SeasonRef,
                                   ferrox::Ref<AllianceSeasonRewardsState>>::New();
}
// Ctor is called explicitly because the C++ constructor is defaulted; Ctor is what creates the
// rewards map.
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
    // Season rewards are a flat list, while league rewards are looked up by league, with one
    // reward reference per league.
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

// Holds the same 21 keys that ReadSummary looks up, though in another order: "funds" follows
// "xpNextLevel" here and precedes "xp" there. Lookup goes by key, so only the set has to match.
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

// These three keys are a subset of the summary keys, so a map holding just them can go through
// ApplyAttributes and leaves the other summary fields as they were.
AllianceStateTypes::StringList AllianceStateSummary::BastionAttributes() {
    return Keys({"durables", "bastion", "funds"});
}

// Queues stores but never commits, so that a caller can add its own reads to the same batch. The
// serializer is needed for four keys only: durables, timeSlotIds, bastion and allianceSeasonState.
// AsLong takes no key, hence the small lambda around it for creationTimeMS.
void AllianceStateSummary::ReadSummary(StagedAttributes& read,
                                       ClientKit::Common::ISerializer* serializer) {
    // A serialized value: the value's text read back through the serializer.
    const auto stored = [serializer](auto& target) {
        using T = std::remove_reference_t<decltype(target)>;
        // The target is used only for its type, which picks the Deserialize instance; the field
        // itself is not written here.
        return [serializer](const char* key, System::Object* v) {
            return serializer->Deserialize<T>(A::AsText(key, v).Get());
        };
    };
    read.Read("name", name, A::ToString)
        .Read("displayName", displayName, A::ToString)
        .Read("banner", banner, A::ToString)
        .Read("tag", tag, A::ToString)
        .Read("description", description, A::ToString)
        .Read("recruitmentPolicy", recruitmentPolicy,
              [](const char* key, System::Object* v) {
                  // AsEnum's result still has to be cast to the field's enumeration; the pair list
                  // passed in limits which names can match.
                  return static_cast<Terms::RecruitmentPolicy>(
                      A::AsEnum(key, v, VORN_POLICY_MEMBERS));
              })
        .Read("level", level, A::ToInt)
        .Read("funds", funds, A::ToInt)
        .Read("xp", xp, A::ToInt)
        .Read("xpNextLevel", xpNextLevel, A::ToInt)
        .Read("playerLevelRequired", playerLevelRequired, A::ToInt)
        .Read("playerBattleRankRequired", playerBattleRankRequired, A::ToInt)
        .Read("lastDurableIndex", lastDurableIndex, A::ToInt)
        .Read("durables", durables, stored(durables))
        .Read("timeGridMode", timeGridMode,
              [](const char* key, System::Object* v) {
                  return static_cast<Warfare::TimeGrid>(A::AsEnum(key, v, VORN_TIMEGRID_MEMBERS));
              })
        .Read("timeSlotIds", timeSlotIds, stored(timeSlotIds))
        .Read("bastion", bastion, stored(bastion))
        .Read("warsWon", warsWon, A::ToInt)
        .Read("warsFailed", warsFailed, A::ToInt)
        .Read("creationTimeMS", creationTimeMS,
              [](const char*, System::Object* v) { return A::AsLong(v); })
        .Read("allianceSeasonState", allianceSeasonState, stored(allianceSeasonState));
}

void AllianceStateSummary::ApplyAttributes(const AttributeMap& attributes,
                                           ClientKit::Common::ISerializer* serializer) {
    StagedAttributes read(attributes);
    ReadSummary(read, serializer);
    read.Commit();
}

// ---- Alliance ----

FERROX_DESCRIBE(AllianceState) {
    VORN_ALLIANCESTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&AllianceState::Ctor>();
}
void AllianceState::Ctor() {
    // The base part comes first and creates durables and timeSlotIds; leaving this call out would
    // skip both.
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

// One reader covers the group keys and the summary keys. If isOpen converts but recruitmentPolicy
// names no member, the error leaves before Commit and recruitmentStatus keeps its old value too.
// Calling the base ApplyAttributes instead would commit the summary as a separate batch.
void AllianceState::ApplyAttributes(const AttributeMap& attributes,
                                    ClientKit::Common::ISerializer* serializer) {
    StagedAttributes read(attributes);
    read.Read(isOpenAttributeName, recruitmentStatus,
              [](const char* key, System::Object* v) {
                  // The attribute is a boolean but the field is an enumeration: true gives Open,
                  // false gives Closed.
                  return A::AsBool(key, v) ? Terms::RecruitmentStatus::Open
                                           : Terms::RecruitmentStatus::Closed;
              })
        .Read(ownerPlayerIdAttributeName, leaderPlayerId, A::ToString)
        .Read(ownerPlayerNickNameAttributeName, leaderNickname, A::ToString)
        .Read(groupSizeAttributeName, membersCount, A::ToInt);
    ReadSummary(read, serializer);
    read.Commit();
}

// ---- Members ----

FERROX_DESCRIBE(AllyStateSummary){VORN_ALLYSTATESUMMARY_FIELDS(FERROX_RECORD_FIELD)}

AllianceStateTypes::StringList AllyStateSummary::SummaryAttributes() {
    return Keys({"rank"});
}

// The serializer goes unnamed because rank is converted through AsEnum and nothing here is
// deserialized.
void AllyStateSummary::ApplyAttributes(const AttributeMap& attributes,
                                       ClientKit::Common::ISerializer*) {
    StagedAttributes read(attributes);
    read.Read("rank", rank, [](const char* key, System::Object* v) {
        return static_cast<Terms::AllyRank>(A::AsEnum(key, v, VORN_RANK_MEMBERS));
    });
    read.Commit();
}

FERROX_DESCRIBE(AllyState) {
    // The class macro names only the C++ base class, so IAllyInfo has to be added to the
    // description separately.
    VORN_ALLYSTATE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<Rules::IAllyInfo>());
}

AllianceStateTypes::StringList AllyState::PlayerAttributes() {
    return Keys({"playerLevel", "playerXpForAllTime", "battlePoints", "battleRank",
                 "teamLeaderRefId", "teamLeaderTrainingLevel"});
}

// Commits its own batch, apart from the one that stores rank, so a failure here does not undo a
// rank applied earlier.
void AllyState::ApplyPlayerAttributes(const AttributeMap& attributes) {
    StagedAttributes read(attributes);
    read.Read("playerLevel", playerLevel, A::ToInt)
        .Read("playerXpForAllTime", playerXpForAllTime, A::ToInt)
        .Read("battlePoints", battlePoints, A::ToInt)
        .Read("battleRank", battleRank, A::ToInt)
        .Read("teamLeaderRefId", teamLeaderRefId, A::ToString)
        .Read("teamLeaderTrainingLevel", teamLeaderTrainingLevel, A::ToInt)
        .Commit();
}

FERROX_DESCRIBE(ApplicationState){VORN_APPLICATIONSTATE_FIELDS(FERROX_RECORD_FIELD)}

AllianceStateTypes::StringList ApplicationState::PlayerAttributes() {
    return Keys({"playerLevel", "battleRank", "teamLeaderRefId", "teamLeaderTrainingLevel"});
}

// Reads the same names as AllyState does, less playerXpForAllTime and battlePoints, which an
// application has no fields for.
void ApplicationState::ApplyPlayerAttributes(const AttributeMap& attributes) {
    StagedAttributes read(attributes);
    read.Read("playerLevel", playerLevel, A::ToInt)
        .Read("battleRank", battleRank, A::ToInt)
        .Read("teamLeaderRefId", teamLeaderRefId, A::ToString)
        .Read("teamLeaderTrainingLevel", teamLeaderTrainingLevel, A::ToInt)
        .Commit();
}

FERROX_DESCRIBE(InviteState) {
    VORN_INVITESTATE_FIELDS(FERROX_RECORD_FIELD)
}

// Classes that serve as a base here are registered ahead of those derived from them, for example
// ApplicationState before InviteState.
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
