// The player state's wire form through the "JSON_1_0_0" serializer: member order and names,
// enumeration keys, whole-second dates, references by id, polymorphic records and free texts.
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/Reference/World/LocationRef.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Model/State/Objectives/ObjectiveStates.h"
#include "Game/Model/State/Pushes/StatePatches.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/StateDates.h"
#include "RulesTestSupport.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

class PlayStateWireTest : public RulesTest {};

// The rows the "@id" references in these tests point to; reading a state back needs them to turn
// such a text into the object again. knife is a gear row but is fetched as a plain item below.
const char* kWireRecords = R"(<r refClass="AgentRarityRef" id="common" rarity="Common"/>
    <r refClass="AgentRef" id="a1" tDelta_O="1:5" tDelta_D="1:4"/>
    <r refClass="GearRef" id="knife"/>
    <r refClass="ItemRef" id="paper"/>
    <r refClass="LocationRef" id="paris"/>
    <r refClass="PveMissionRef" id="m1"/>)";

// Plain substring search. A part that spans several members therefore also checks that they are
// neighbours and in that order.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST_F(PlayStateWireTest, FreshStateEncodes) {
    auto state = PlayState::New();
    const std::string text = ToJson(state);
    // An outside parser judges the text, so a mistake shared by the encoder and decoder here
    // cannot hide.
    EXPECT_TRUE(PythonAcceptsJson(text)) << text;
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // first members and their order.
    EXPECT_EQ(text.rfind("{\"version\":null,\"conversions\":[],\"abTestingResolution\":{},", 0), 0u)
        << text;
    // These parts fix what an untouched member looks like: some are null, collections are empty,
    // and an unset date is the year 1. The last part includes the closing brace, so pendingPushes
    // must end the state.
    for (const char* part :
         {"\"softResyncPatches\":null", "\"lastPassportIndex\":1", "\"durables\":[]",
          "\"maxStats\":{}", "\"resources\":{}", "\"hpMiner\":null", "\"teamPresets\":[]",
          "\"firstLaunchDateTime\":\"0001-01-01 00:00:00\"",
          "\"tutorialState\":{\"exclusions\":[],\"stickyExclusions\":[],\"currentStep\":"
          "\"Undefined\"}",
          "\"pendingPushes\":[]}"})
        EXPECT_TRUE(Has(text, part)) << part;
    auto back = FromJson<PlayState>(text);
    ASSERT_TRUE(back);
    // Comparing texts covers every written member without an equality test on the state itself. No
    // reference data is passed, as a fresh state refers to none.
    EXPECT_EQ(ToJson(back), text);
}

// The boards a player finished came later than the stored states: a state written without them
// reads with none and writes back unchanged; once one is recorded it is written last and reads
// back.
TEST_F(PlayStateWireTest, FinishedBoardsAreAbsentFromOlderStates) {
    const std::string old = ToJson(PlayState::New());
    EXPECT_FALSE(Has(old, "finishedLeaderboards")) << old;
    // 19 is the length of the expected ending, closing brace included, so nothing may follow
    // pendingPushes.
    EXPECT_EQ(old.substr(old.size() - 19), "\"pendingPushes\":[]}");
    auto back = FromJson<PlayState>(old);
    ASSERT_TRUE(back);
    // The list must stay null after reading, not become an empty list, for a state without it to
    // write back unchanged.
    EXPECT_FALSE(back->finishedLeaderboards);
    EXPECT_EQ(ToJson(back), old);

    // Whoever records the first finished board has to create the list, since older states read
    // without one.
    back->finishedLeaderboards = System::Collections::Generic::List<ferrox::StringRef>::New();
    back->finishedLeaderboards->Add(S("lb_7"));
    const std::string text = ToJson(back);
    EXPECT_TRUE(Has(text, "\"pendingPushes\":[],\"finishedLeaderboards\":[\"lb_7\"]}")) << text;
    auto again = FromJson<PlayState>(text);
    ASSERT_TRUE(again && again->finishedLeaderboards);
    ASSERT_EQ(again->finishedLeaderboards->Count(), 1);
    EXPECT_EQ(U(again->finishedLeaderboards->get_Item(0)), "lb_7");
    EXPECT_EQ(ToJson(again), text);
}

TEST_F(PlayStateWireTest, DurablesResourcesAndDatesOnTheWire) {
    World w(kWireRecords);
    auto craft = ferrox::New<State::Activities::CraftItem>();
    craft->craftable = w.Get<Reference::Items::ItemRef>("paper");
    // The 250 milliseconds are there to be dropped: the expected text below has whole seconds
    // only.
    craft->durableStarted = At(2026, 3, 1, 12, 0, 0, 250);
    craft->durableToBeFinished = At(2026, 3, 1, 12, 5, 0);
    w.rules->AddDurable(craft);
    // The starting amounts are removed so that the whole resources object can be compared, with
    // exactly the two entries set here.
    w.state->resources->Clear();
    w.state->resources->set_Item(Resource::HC, 5);
    w.state->resources->set_Item(Resource::Money, 100);
    // 900 milliseconds tell cutting from rounding: the wire must say 12:00:00, not 12:00:01.
    w.state->hpMiner->lastMineTime = At(2026, 3, 1, 12, 0, 0, 900);
    w.state->hpMiner->cart = 0.5f;
    const std::string text = ToJson(w.state);
    // The codec writes a class's own members before those of its bases.
    EXPECT_TRUE(Has(text, "\"durables\":[{\"@type\":\"CraftItem\",\"craftable\":\"@paper\","
                          "\"durableStarted\":\"2026-03-01 12:00:00\","
                          "\"durableToBeFinished\":\"2026-03-01 12:05:00\",\"passport\":1}]"))
        << text;
    EXPECT_TRUE(Has(text, "\"resources\":{\"HC\":5,\"Money\":100}")) << text;
    EXPECT_TRUE(Has(text, "\"hpMiner\":{\"lastMineTime\":\"2026-03-01 12:00:00\",\"cart\":0.5}"))
        << text;
    auto back = FromJson<PlayState>(text, w.reference.Get());
    ASSERT_TRUE(back);
    // The fraction of a second is lost: the miner mines at most one more second after a reload.
    EXPECT_EQ(back->hpMiner->lastMineTime, At(2026, 3, 1, 12, 0, 0));
    // At 12:00:01 a full second has passed for the reloaded miner, but only a tenth for the
    // original with its 12:00:00.900. That gap is worth one unit here.
    EXPECT_EQ(back->hpMiner->Mine(At(2026, 3, 1, 12, 0, 1), 3600) -
                  w.state->hpMiner->Mine(At(2026, 3, 1, 12, 0, 1), 3600),
              1);
    ASSERT_EQ(back->durables->Count(), 1);
    auto* backCraft =
        dynamic_cast<State::Activities::CraftItem*>(back->durables->get_Item(0).Get());
    ASSERT_TRUE(backCraft);
    // Compares pointers: "@paper" must lead back to the very object in the reference data, not to
    // a copy of it.
    EXPECT_EQ(backCraft->craftable.Get(), craft->craftable.Get());
}

TEST_F(PlayStateWireTest, UnregisteredRecordClassIsRefused) {
    // This test builds no World, so it starts the runtime itself before it decodes.
    EnsureRuntime();
    const std::string text = R"({"durables":[{"@type":"TeleportActivity","passport":1}]})";
    std::string message;
    // Caught by hand instead of with MessageOf, because the inner exception is needed too. If
    // nothing is raised, message stays empty and the check below fails.
    try {
        FromJson<PlayState>(text);
    } catch (const ferrox::ScriptException& e) {
        // The codec's error carries the cause as its inner exception.
        message = ferrox::ExceptionMessage(e.Get());
        if (e.Get()->m_innerException)
            message += " / " + ferrox::ExceptionMessage(e.Get()->m_innerException.Get());
    }
    // The text is matched letter for letter, spelling included, and has to name the class that was
    // refused.
    EXPECT_NE(message.find("Trying to deserialize polymorhpic type which is not registered in "
                           "serializer: TeleportActivity"),
              std::string::npos)
        << message;
}

// Free texts that look like wire syntax come back as the same text.
TEST_F(PlayStateWireTest, FreeTextsSurvive) {
    World w(kWireRecords);
    // "@paris" is the sharpest case: it names a real row, so a reader that went by the look of the
    // text instead of the type of the member would take it for a reference.
    const char* texts[] = {"say \"hi\"", "back\\slash",         "@paris",
                           "@",          "2026-03-01 12:00:00", "null",
                           "{\"a\":1}",  "line\nbreak",         "caf\xC3\xA9 \xE2\x98\x85"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        w.rules->ChangeNickname(S(text));
        w.rules->ChangeMotto(S(text));
        const std::string json = ToJson(w.state);
        // The codec writes texts as they are (only quotes and trailing backslashes escaped), so
        // a backslash or a control character is not strict JSON; everything else is.
        const std::string raw = text;
        // Skips the strict parser for two of the texts, the one with the backslash and the one
        // with the line break. The round trip below is still checked for all of them.
        if (raw.find('\\') == std::string::npos && raw.find('\n') == std::string::npos) {
            EXPECT_TRUE(PythonAcceptsJson(json));
        }
        auto back = FromJson<PlayState>(json, w.reference.Get());
        ASSERT_TRUE(back);
        EXPECT_EQ(U(back->nickname), text);
        EXPECT_EQ(U(back->motto), text);
    }
}

// A state with every kind of record round-trips to the same text.
TEST_F(PlayStateWireTest, FullStateRoundTrip) {
    World w(kWireRecords);
    PlayState& s = *w.state;
    s.version = S("1.2.3");
    s.conversions->Add(S("first_purchase"));
    s.abTestingResolution->set_Item(S("shop"), S("B"));
    s.nickname = S("Agent_7");
    s.firstLaunchDateTime = At(2025, 12, 31, 23, 59, 59);
    auto shortcut = ferrox::New<Chat::PlayerShortcut>();
    shortcut->playerId = S("p9");
    shortcut->nickname = S("Spammer");
    s.blockedUsers->Add(shortcut);
    // The training level 2 and experience level 3 given here come back in the expected text as
    // "trainingLevels":[2] and "xpLevel":3.
    auto agent = w.AddAgent("a1", 2, 3);
    w.Seat(0, agent->passport);
    auto delivery = ferrox::New<State::Activities::Delivery>();
    delivery->item = w.Get<Reference::Items::ItemRef>("knife");
    delivery->amount = 2;
    delivery->durableStarted = w.clock->now;
    delivery->durableToBeFinished = State::Dates::AddSeconds(w.clock->now, 90);
    w.rules->AddDurable(delivery);
    auto incapacitated = ferrox::New<State::Activities::IncapacitationActivity>();
    // agentId takes the passport of the agent, a number, so it is written as a plain 1 and not as
    // an "@" reference.
    incapacitated->agentId = agent->passport;
    w.rules->AddDurable(incapacitated);
    auto levelUp = ferrox::New<State::Notifications::LevelUpNotification>();
    levelUp->newPlayerLevel = 4;
    s.pendingNotifications->Add(levelUp);
    s.inventory->set_Item(w.Get<Reference::Items::ItemRef>("knife"), 3);
    s.intel->set_Item(w.Get<Reference::World::LocationRef>("paris"), 2);
    s.unlockedLocations->Add(w.Get<Reference::World::LocationRef>("paris"));
    s.location = w.Get<Reference::World::LocationRef>("paris");
    auto mission = ferrox::New<State::Pve::PveMissionState>();
    mission->missionRef = w.Get<Reference::Pve::PveMissionRef>("m1");
    mission->completedTimes = 2;
    mission->specialRewardChance = 0.25f;
    s.pveMissions->Add(mission);
    auto pvp = ferrox::New<State::Pvp::PvpMissionState>();
    pvp->opponentId = S("enemy");
    // Larger than 32 bits can hold (4294967295 at most), so a narrowing anywhere on the way would
    // change the number.
    pvp->defenderInfluenceRank = 5000000000LL;
    pvp->missionType = State::Pvp::PvpType::SOCIAL;
    pvp->finalOutcome = ferrox::New<State::Pvp::PvpMissionOutcome>();
    pvp->finalOutcome->winner = State::Objectives::WardogRole::Defender;
    s.pvpMission = pvp;
    s.executionChanceBonus->set_Item(S("exec1"), 0.5f);
    s.completedObjectives->Add(S("obj_done"));
    // The lambda runs at once and hands the push over as the base type the list takes. The "@type"
    // on the wire must still name the derived class.
    s.pendingPushes->Add([] {
        auto push = ferrox::New<State::Pushes::AddMoneyPush>();
        push->amount = 10;
        return ferrox::Ref<State::Pushes::Abstracts::PendingPush>(push.Get());
    }());
    s.lastParticipatedWar = ferrox::New<Warfare::TimeSlotState>();
    s.lastParticipatedWar->timeSlotIndex = 2;
    s.tutorialState->currentStep = Tutorial::Enums::TutorialStep::PvpBattle;
    s.seed = -7;
    s.iapRealMoneySpent = 9.99f;

    const std::string text = ToJson(w.state);
    EXPECT_TRUE(PythonAcceptsJson(text)) << text;
    for (const char* part :
         {"\"agents\":[{\"agentRef\":\"@a1\",\"trainingLevels\":[2],\"xpLevel\":3,",
          "{\"@type\":\"Delivery\",\"item\":\"@knife\",\"amount\":2,",
          "{\"@type\":\"IncapacitationActivity\",\"agentId\":1,",
          "\"pendingNotifications\":[{\"@type\":\"LevelUpNotification\",\"newPlayerLevel\":4}]",
          "\"inventory\":{\"@knife\":3}", "\"intel\":{\"@paris\":2}", "\"missionType\":\"SOCIAL\"",
          "\"defenderInfluenceRank\":5000000000", "\"winner\":\"Defender\"",
          "\"pendingPushes\":[{\"@type\":\"AddMoneyPush\",\"amount\":10}]",
          "\"currentStep\":\"PvpBattle\"", "\"teamSlotLockStates\":[false,true,true,true,true]"})
        EXPECT_TRUE(Has(text, part)) << part << "\n" << text;
    auto back = FromJson<PlayState>(text, w.reference.Get());
    ASSERT_TRUE(back);
    // The parts above spot-check the format; this comparison covers all other members as well.
    EXPECT_EQ(ToJson(back), text);
    // The read state binds and plays: its agent sits in the active team.
    w.rules->AssignPlayState(back);
    EXPECT_TRUE(w.rules->IsAgentActive(agent->agentRef.Get()));
    EXPECT_EQ(w.rules->GetAgentStateAtSlot(0, Enums::TeamSlot::Slot1)->passport, agent->passport);
}

// Damaged and odd texts decode to a state or a script error, and a decoded state binds and runs
// the durables check or fails with a script error: never a crash.
TEST_F(PlayStateWireTest, DamagedTextsNeverCrash) {
    World w(kWireRecords);
    auto agent = w.AddAgent("a1");
    w.Seat(0, agent->passport);
    const std::string full = ToJson(w.state);
    // Chosen by kind of damage: texts that break off, roots that are not an object, members of the
    // wrong type, nulls in place of objects, an unknown reference or enumeration key, an
    // impossible date and a team index of 7.
    std::vector<std::string> inputs = {
        "",
        "{",
        "}",
        "[]",
        "null",
        "42",
        "\"text\"",
        "{\"durables\":{}}",
        "{\"durables\":[{\"@type\":\"Delivery\",\"item\":\"@nothing\"}]}",
        "{\"curStats\":null}",
        "{\"teamPresets\":[{\"agentPassports\":null}]}",
        "{\"resources\":{\"Gold\":1}}",
        "{\"hpMiner\":{\"cart\":\"x\"}}",
        "{\"lastTimeDonated\":\"2026-13-45 99:99:99\"}",
        "{\"agents\":[null]}",
        "{\"activeTeamPreset\":7}"};
    // A fixed start value gives the same damaged texts on every run, so a failure can be repeated.
    std::uint32_t noise = 12345;
    // Cuts the full text at every 97th character, from the empty text upwards, to break off inside
    // many different members.
    for (std::size_t cut = 0; cut < full.size(); cut += 97)
        inputs.push_back(full.substr(0, cut));
    for (int i = 0; i < 60; ++i) {
        std::string damaged = full;
        for (int k = 0; k < 3; ++k) {
            // A linear congruential step; unsigned arithmetic wraps, so the overflow is well
            // defined. The picks below use the higher bits, as the low bits of such a generator
            // repeat quickly.
            noise = noise * 1103515245u + 12345u;
            // The literal has 11 visible characters plus its terminating zero, hence 12: index 11
            // is valid and puts a zero byte into the text.
            damaged[(noise >> 8) % damaged.size()] = "{}[]:,\"@0a-"[(noise >> 20) % 12];
        }
        inputs.push_back(damaged);
    }
    int decoded = 0;
    for (const std::string& text : inputs) {
        // Made anew for each text, so after a failed decode it is null and not the state of the
        // previous text.
        ferrox::Ref<PlayState> state;
        MessageOf([&] { state = FromJson<PlayState>(text, w.reference.Get()); });
        if (!state)
            continue;
        ++decoded;
        // The first error ends this group of calls and is swallowed. Script errors are an allowed
        // outcome here; only a crash or another kind of failure would stop the test.
        MessageOf([&] {
            w.rules->AssignPlayState(state);
            w.rules->CheckDurables();
            w.rules->GetEffectiveCoreMaxStats();
            w.rules->GetActiveAgents();
        });
        // In a call of its own, so a state is encoded again even when binding it or running the
        // checks has failed.
        MessageOf([&] { ToJson(state); });
    }
    // If every text were refused, the steps after decoding would never run and the test would
    // prove nothing.
    EXPECT_GT(decoded, 0);
}

// The game's polymorphic list names ObjectiveState after the interface it implements: the
// second serializer must still resolve, and read objective states through either name.
TEST_F(PlayStateWireTest, TheSecondSerializerResolvesOverTheGamesClasses) {
    auto container = DI::Container::New();
    ClientKit::Common::SerializerSetup setup;
    setup.module = ferrox::OpenAssembly("Vorn.Game");
    setup.polymorphicBases = Assets::Scripts::Model::GameManifest::PolymorphicBaseClasses();
    ClientKit::Common::RegisterSerializers(container.Get(), setup);
    // Holds the serializer for the rest of the test; json below is a plain pointer to the same
    // object and does not keep it alive.
    ferrox::ObjectRef resolved =
        container->Resolve<ClientKit::Common::ISerializer>(S("JSON_2_0_0"));
    auto* json = dynamic_cast<ClientKit::Common::ISerializer*>(resolved.Get());
    ASSERT_NE(json, nullptr);
    auto objective = ferrox::New<State::Objectives::AddFacilityObjectiveState>();
    objective->objectiveId = S("build");
    objective->_targetValue = 4;
    // Passed as the base type, so the text has to carry the class name for the reader to find the
    // derived class again.
    const ferrox::StringRef text =
        json->Serialize(ferrox::Ref<State::Objectives::ObjectiveState>(objective));
    EXPECT_TRUE(Has(U(text), "\"@type\":\"AddFacilityObjectiveState\"")) << U(text);
    // Only the base class is asked for. The concrete class must come from the "@type" in the text.
    ferrox::ObjectRef read =
        json->DeserializeObject(text.Get(), ferrox::ClassOf<State::Objectives::ObjectiveState>());
    ASSERT_TRUE(read);
    // Must hold before the cast below, which does no check of its own at run time.
    ASSERT_EQ(read->GetClass(), ferrox::ClassOf<State::Objectives::AddFacilityObjectiveState>());
    auto* back = static_cast<State::Objectives::AddFacilityObjectiveState*>(read.Get());
    EXPECT_EQ(U(back->objectiveId), "build");
    EXPECT_EQ(back->_targetValue, 4);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests
