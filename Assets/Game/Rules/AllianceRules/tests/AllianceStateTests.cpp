// The alliance state as the backend sends it: group attributes, member attributes, history lines
// and every push kind through the real JSON codec.
#include "AllianceTestSupport.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Model/State/Durables/Durables.h"

namespace Vorn::Tarnwick::Game::Model::Alliances::Tests {
namespace {

using Plexa::Collections::Generic::LinqDictionary;
using State::AllianceState;
using State::AttributeMap;

// Builds the kind of map the backend's attributes arrive in. The values are general object
// references, so text, boxed numbers and null can stand side by side in one list.
AttributeMap Attrs(std::initializer_list<std::pair<const char*, ferrox::ObjectRef>> pairs) {
    AttributeMap map = LinqDictionary<ferrox::StringRef, ferrox::ObjectRef>::New();
    for (const auto& [key, value] : pairs)
        map->set_Item(S(key), value);
    return map;
}
// Retypes the string as a general object reference, the value type that Attrs takes.
ferrox::ObjectRef Str(const char* text) {
    return ferrox::ObjectRef(S(text).Get());
}
// Boxes a 32-bit integer; the tests use it both where a number is right and where it is the wrong
// type.
ferrox::ObjectRef Int(std::int32_t value) {
    return ferrox::Box(value);
}

// Adds nothing to the shared fixture except a suite name of its own.
class AllianceStateTest : public Model::Rules::Tests::RulesTest {};

// One call carries every accepted form at once: plain text, enum names, boxed numbers and flags, a
// 64-bit time as text and a JSON list as text.
TEST_F(AllianceStateTest, SummaryAttributesConvertAndApply) {
    AllianceWorld w;
    ferrox::Ref<AllianceState> state = AllianceState::New();
    // Held so that the end of the test can tell whether the state still has the same list object.
    auto durables = state->durables;
    // The two enum values are spelled differently on purpose: the recruitment policy comes with
    // JSON quotes inside the text, the time grid mode as a bare name, and both must convert.
    state->ApplyAttributes(Attrs({{"name", Str("abc")},
                                  {"displayName", Str("The ABC")},
                                  {"recruitmentPolicy", Str("\"InvitesOnly\"")},
                                  {"timeGridMode", Str("Configured")},
                                  {"level", Int(4)},
                                  {"funds", Int(250)},
                                  {"creationTimeMS", Str("1767225600000")},
                                  {"timeSlotIds", Str(R"(["slot_b","slot_a"])")},
                                  {"isOpen", ferrox::Box(false)},
                                  {"ownerPlayerId", Str("p9")},
                                  {"groupSize", Int(7)},
                                  {"tag", Int(5)}}),
                           Json(w.player.reference.Get()));
    EXPECT_EQ(U(state->name), "abc");
    EXPECT_EQ(U(state->displayName), "The ABC");
    EXPECT_EQ(state->recruitmentPolicy, Terms::RecruitmentPolicy::InvitesOnly);
    EXPECT_EQ(state->timeGridMode, W::TimeGrid::Configured);
    EXPECT_EQ(state->level, 4);
    EXPECT_EQ(state->funds, 250);
    // The time is sent as text and is far above the 32-bit range, so it has to be parsed and kept
    // as 64 bits.
    EXPECT_EQ(state->creationTimeMS, 1767225600000LL);
    ASSERT_EQ(state->timeSlotIds->Count(), 2);
    // The slots keep the order in which they were sent: slot_b, then slot_a, without sorting.
    EXPECT_EQ(U(state->timeSlotIds->get_Item(1)), "slot_a");
    // The flag isOpen is stored as a status, so false becomes Closed. The next two checks also
    // cross names: ownerPlayerId fills leaderPlayerId and groupSize fills membersCount.
    EXPECT_EQ(state->recruitmentStatus, Terms::RecruitmentStatus::Closed);
    EXPECT_EQ(U(state->leaderPlayerId), "p9");
    EXPECT_EQ(state->membersCount, 7);
    // A string field given another value type becomes none; absent keys keep their values.
    EXPECT_FALSE(state->tag);
    // Compares addresses, not contents: no durables key was sent, so the list must not have been
    // replaced by an equal one.
    EXPECT_EQ(state->durables.Get(), durables.Get());
}

// Each case sends two good values along with a bad one. The good ones must not be applied either,
// and the error text must contain the bad key.
TEST_F(AllianceStateTest, BadValuesChangeNothingAndNameTheKey) {
    AllianceWorld w;
    struct Case {
        const char* key;
        ferrox::ObjectRef value;
        const char* message;
    };
    // The values fail for different reasons: text where a number belongs, a flag where a number
    // belongs, an enum name that does not exist, an enum given as a digit, a number where a flag
    // belongs, and null for the bastion.
    const Case cases[] = {
        {"level", Str("5"), "level"},
        {"warsWon", ferrox::Box(true), "warsWon"},
        {"recruitmentPolicy", Str("Sometimes"), "recruitmentPolicy"},
        {"recruitmentPolicy", Str("1"), "recruitmentPolicy"},
        {"isOpen", Int(1), "isOpen"},
        {"groupSize", Str("3"), "groupSize"},
        {"bastion", ferrox::ObjectRef(), "bastion"},
    };
    for (const Case& c : cases) {
        // A new state for each case, so that a value applied by one case cannot hide in the next.
        ferrox::Ref<AllianceState> state = AllianceState::New();
        // Level and name get known values before the call, so that a partial update would show as
        // a difference.
        state->level = 2;
        state->name = S("before");
        const std::string error = MessageOf([&] {
            state->ApplyAttributes(
                Attrs({{"name", Str("after")}, {"displayName", Str("x")}, {c.key, c.value}}),
                Json(w.player.reference.Get()));
        });
        EXPECT_NE(error.find(c.message), std::string::npos) << c.key << ": " << error;
        EXPECT_EQ(U(state->name), "before") << c.key;
        EXPECT_EQ(state->level, 2) << c.key;
        // The display name was never set, so it must still be none although the map held a valid
        // value for it.
        EXPECT_FALSE(state->displayName) << c.key;
    }
    // A null attribute map has to raise as well; an empty message would mean that no error came.
    EXPECT_NE(MessageOf([&] { AllianceState::New()->ApplyAttributes(nullptr, nullptr); }), "");
}

// Unlike the bad values above, an unreadable creation time does not raise: the call goes through
// and stores zero.
TEST_F(AllianceStateTest, CreationTimeThatDoesNotParseIsZero) {
    AllianceWorld w;
    // The text 12x must not count as 12, and the last one has twenty digits, more than a 64-bit
    // integer can hold.
    for (const char* text : {"abc", "", "12x", "99999999999999999999"}) {
        ferrox::Ref<AllianceState> state = AllianceState::New();
        // Starts at 5 so that a stored zero can be told from a field left alone.
        state->creationTimeMS = 5;
        state->ApplyAttributes(Attrs({{"creationTimeMS", Str(text)}}), Json());
        EXPECT_EQ(state->creationTimeMS, 0) << text;
    }
}

TEST_F(AllianceStateTest, BastionAndDurablesArriveAsSerializedText) {
    AllianceWorld w;
    auto* json = Json(w.player.reference.Get());
    // The bastion is serialized before the vault is ordered and the durables after it, so the
    // durables text holds the running activity.
    const ferrox::StringRef bastion = json->Serialize(w.A().bastion);
    w.alliance->SpecializeStructure(S("str_1"), S("vault"));
    const ferrox::StringRef durables = json->Serialize(w.A().durables);
    ferrox::Ref<AllianceState> state = AllianceState::New();
    // Structured values travel as JSON text inside a string attribute, next to the plain number
    // for funds.
    state->ApplyAttributes(Attrs({{"bastion", ferrox::ObjectRef(bastion.Get())},
                                  {"durables", ferrox::ObjectRef(durables.Get())},
                                  {"funds", Int(50)}}),
                           json);
    ASSERT_TRUE(state->bastion);
    ASSERT_EQ(state->bastion->structures->Count(), 10);
    EXPECT_EQ(U(state->bastion->structures->get_Item(4)->structureId), "str_4");
    // The address must match: the codec was made with the player's reference data, so hq resolves
    // to the existing record and not to a copy.
    EXPECT_EQ(state->bastion->structures->get_Item(0)->structureRef.Get(),
              w.Get<W::StructureRef>("hq").Get());
    ASSERT_EQ(state->durables->Count(), 1);
    // The list element is cast to its concrete class, which shows that the activity came back as
    // that class and not just as a general durable.
    auto* activity = dynamic_cast<Model::State::Activities::SpecializeStructureActivity*>(
        state->durables->get_Item(0).Get());
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->newStructure.Get(), w.Get<W::StructureRef>("vault").Get());
    // Fixes the number of summary attributes; a key added to or removed from that list must change
    // this number too.
    EXPECT_EQ(State::AllianceStateSummary::SummaryAttributes()->Count(), 21);
    EXPECT_EQ(U(State::AllianceStateSummary::BastionAttributes()->get_Item(1)), "bastion");
}

TEST_F(AllianceStateTest, MemberAndApplicationAttributes) {
    ferrox::Ref<State::AllyState> ally = ferrox::New<State::AllyState>();
    // The rank converts without a codec, so null is enough for the second argument.
    ally->ApplyAttributes(Attrs({{"rank", Str("\"Officer\"")}}), nullptr);
    EXPECT_EQ(ally->rank, AllyRank::Officer);
    // Player data has its own call and its own keys, and the total experience sent as
    // playerXpForAllTime is read back through GetPlayerXp.
    ally->ApplyPlayerAttributes(Attrs({{"playerLevel", Int(12)},
                                       {"playerXpForAllTime", Int(900)},
                                       {"teamLeaderRefId", Str("a1")}}));
    EXPECT_EQ(ally->GetPlayerLevel(), 12);
    EXPECT_EQ(ally->GetPlayerXp(), 900);
    EXPECT_EQ(U(ally->GetTeamLeaderRefId()), "a1");
    EXPECT_EQ(State::AllyState::PlayerAttributes()->Count(), 6);
    // The level 3 is valid but the battle rank is text, so the whole call must raise and the level
    // must stay 12.
    EXPECT_NE(
        MessageOf([&] {
            ally->ApplyPlayerAttributes(Attrs({{"playerLevel", Int(3)}, {"battleRank", Str("x")}}));
        }),
        "");
    EXPECT_EQ(ally->playerLevel, 12); // nothing applied
    ferrox::Ref<State::ApplicationState> application = ferrox::New<State::ApplicationState>();
    application->ApplyPlayerAttributes(Attrs({{"battleRank", Int(4)}}));
    EXPECT_EQ(application->battleRank, 4);
    EXPECT_EQ(U(State::ApplicationState::PlayerAttributes()->get_Item(0)), "playerLevel");
}

TEST_F(AllianceStateTest, HistoryLines) {
    using namespace State;
    using Terms::RecruitmentPolicy;
    using Terms::RecruitmentStatus;
    // Pairs each operation with its exact line. The first policy case has status Open and policy
    // Closed, which proves that the status decides; the other three keep the status Closed and
    // vary the policy.
    const std::pair<ferrox::Ref<AllianceOperationEntry>, const char*> cases[] = {
        {PromoteOp::New(S("boss"), S("ann"), AllyRank::Officer),
         "ann was promoted to Officer by boss"},
        {DemoteOp::New(S("boss"), S("ann"), AllyRank::Initiate),
         "ann was demoted to Initiate by boss"},
        {JoinOp::New(S("ann")), "ann joined the alliance"},
        {LeaveOp::New(S("ann")), "ann left the alliance"},
        {KickOp::New(S("boss"), S("ann")), "ann was kicked by boss"},
        {SendInviteOp::New(S("boss"), S("ann")), "boss invited ann to alliance"},
        {ChangePolicyOp::New(S("boss"), RecruitmentStatus::Open, RecruitmentPolicy::Closed, 5, 2),
         "Alliance leader changed recruitment rules to OPEN, required player level to 5, required "
         "player battle rank to 2"},
        {ChangePolicyOp::New(S("boss"), RecruitmentStatus::Closed, RecruitmentPolicy::Closed, 1, 1),
         "Alliance leader changed recruitment rules to CLOSED, required player level to 1, "
         "required player battle rank to 1"},
        {ChangePolicyOp::New(S("boss"), RecruitmentStatus::Closed, RecruitmentPolicy::Applications,
                             1, 1),
         "Alliance leader changed recruitment rules to APPLY, required player level to 1, "
         "required player battle rank to 1"},
        {ChangePolicyOp::New(S("boss"), RecruitmentStatus::Closed, RecruitmentPolicy::InvitesOnly,
                             1, 1),
         "Alliance leader changed recruitment rules to INVITE, required player level to 1, "
         "required player battle rank to 1"},
    };
    for (const auto& [entry, line] : cases)
        EXPECT_EQ(U(entry->GetDescription()), line);
    // A history list travels polymorphically.
    AllianceWorld w;
    // This is the world's own history list, and the count of 2 expected below relies on it being
    // empty at the start.
    auto history = w.A().history;
    history->Add(KickOp::New(S("boss"), S("ann")));
    history->Add(JoinOp::New(S("bob")));
    // The list is typed by the general entry, so each element must carry its concrete class
    // through the JSON for GetDescription to give the right text.
    auto back = Model::Rules::Tests::FromJson<
        Plexa::Collections::Generic::LinqList<ferrox::Ref<AllianceOperationEntry>>>(
        Model::Rules::Tests::ToJson(history));
    ASSERT_EQ(back->Count(), 2);
    EXPECT_EQ(U(back->get_Item(0)->GetDescription()), "ann was kicked by boss");
    EXPECT_EQ(U(back->get_Item(1)->GetDescription()), "bob joined the alliance");
}

TEST_F(AllianceStateTest, EveryPushKindTravelsAsItsClass) {
    AllianceWorld w;
    using ClientPush = ::Vorn::ClientKit::Pushes::ClientPush;
    std::vector<ferrox::Ref<Pushes::AlliancePush>> pushes;
// Makes one push of each kind in the order of the kinds list, ignoring the field lists, so every
// kind needs a New that takes a player id.
#define VORN_TEST_PUSH(Name_, FIELDS_) pushes.push_back(Pushes::Name_::New(S("p1")));
    VORN_ALLIANCE_PUSH_KINDS(VORN_TEST_PUSH)
#undef VORN_TEST_PUSH
    ASSERT_EQ(pushes.size(), 20u);
    // The fixed positions 12 and 16 depend on the order of the kinds list, and static_cast does
    // not check the class. A kind inserted before them means that these numbers must move.
    auto kick = ferrox::Ref<Pushes::AllianceKickPush>(
        static_cast<Pushes::AllianceKickPush*>(pushes[12].Get()));
    kick->historyEntry = State::KickOp::New(S("boss"), S("ann"));
    kick->allianceId = S("abc");
    auto season = ferrox::Ref<Pushes::AllianceSeasonChangedPush>(
        static_cast<Pushes::AllianceSeasonChangedPush*>(pushes[16].Get()));
    season->prevSeason = w.Get<Reference::Alliances::SeasonRef>("s1");
    for (auto& push : pushes) {
        // The last argument is the milliseconds, 250 here, and the later push uses 251.
        push->timestamp = At(2026, 3, 1, 12, 0, 0, 250);
        // Runs after the timestamp is set, because the revision must reflect it.
        push->GenerateRevision();
        auto* json = Json(w.player.reference.Get());
        // Read back as the general ClientPush, so the concrete class has to come from the text
        // itself.
        ferrox::Ref<ClientPush> back =
            json->Deserialize<ferrox::Ref<ClientPush>>(json->Serialize(push).Get());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetClass(), push->GetClass());
        auto* alliancePush = dynamic_cast<Pushes::AlliancePush*>(back.Get());
        ASSERT_TRUE(alliancePush);
        EXPECT_EQ(alliancePush->revision, push->revision);
        EXPECT_EQ(U(alliancePush->playerId), "p1");
    }
    // Revisions are 64-bit and tell pushes a millisecond apart.
    auto later = Pushes::AllianceJoinPush::New(S("p1"));
    later->timestamp = At(2026, 3, 1, 12, 0, 0, 251);
    later->GenerateRevision();
    EXPECT_GT(later->revision, pushes[0]->revision);
    // Two to the power 40 is 1,099,511,627,776, above the 32-bit maximum of 4,294,967,295, so a
    // revision cut to 32 bits would fail here.
    EXPECT_GT(later->revision, std::int64_t(1) << 40);
    // The kick push holds a history entry, so a second polymorphic object inside the first must
    // also come back as its own class.
    auto back = Json(w.player.reference.Get())
                    ->Deserialize<ferrox::Ref<ClientPush>>(
                        Json(w.player.reference.Get())->Serialize(kick).Get());
    auto* kickBack = dynamic_cast<Pushes::AllianceKickPush*>(back.Get());
    ASSERT_TRUE(kickBack && kickBack->historyEntry);
    EXPECT_EQ(U(kickBack->historyEntry->GetDescription()), "ann was kicked by boss");
    back = Json(w.player.reference.Get())
               ->Deserialize<ferrox::Ref<ClientPush>>(
                   Json(w.player.reference.Get())->Serialize(season).Get());
    // Compares addresses again: the season must resolve to the record in the reference data.
    EXPECT_EQ(dynamic_cast<Pushes::AllianceSeasonChangedPush*>(back.Get())->prevSeason.Get(),
              season->prevSeason.Get());
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Alliances::Tests
