// The cheat command: without TARNWICK_CHEATS neither it nor its registration exists; with it,
// its payload carries the command name, the versions and the whole cheat record as given, the
// server's reply reaches the caller as the response class, and offline it answers "OK" one
// second after the start without reaching the backend.
#include "PlayCommandsWorld.h"

#include "Game/Play/Commands/CheatRequest.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "ferrox/runtime/Class.h"

namespace Vorn::Tarnwick::Game::Play::Commands::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

// Finds a class by its text name in the image that holds ChangeNickname. A lookup by name compiles
// whether or not the class exists, so the same helper serves the build with cheats and the build
// without them.
const ferrox::Class* CommandClassNamed(const char* name) {
    return ferrox::ClassFromName(ferrox::ClassOf<ChangeNickname>()->image,
                                 "Vorn.Tarnwick.Game.Play.Commands", name);
}

#ifndef TARNWICK_CHEATS

// ChangeNickname is the control: finding it shows that the image and the namespace are right, so
// the two null results mean the classes are absent and not that the lookup was aimed wrongly.
TEST(CheatRequestTest, TheCommandExistsOnlyInBuildsWithCheats) {
    EXPECT_NE(CommandClassNamed("ChangeNickname"), nullptr);
    EXPECT_EQ(CommandClassNamed("CheatRequest"), nullptr);
    EXPECT_EQ(CommandClassNamed("CheatRegistration"), nullptr);
}

#else

using Model::Rules::Cheat;

// The handlers below capture nothing, so they write their entries here. SetUp empties the log,
// which keeps one test's entries out of the next.
std::vector<std::string> g_Seen;

class CheatRequestTest : public PlayCommandsWorld {
protected:
    // The base set-up comes first because the container filled here is inherited from it. The log
    // is emptied before its address is handed on.
    void SetUp() override {
        PlayCommandsWorld::SetUp();
        g_Seen.clear();
        RegisterGameServerDependencies(&g_Seen);
        RegisterGameServerCommandServices(container.Get());
    }
    // Makes the command through the registered factory but does not start it: the caller must
    // enqueue it or terminate it. A reply with result "OK" is logged as "cheat OK", a reply
    // without a result as "cheat (none)".
    ferrox::Ref<CheatRequest> Command(ferrox::Ref<Cheat> cheat) {
        auto args = ferrox::New<CheatRequestRequestParameters>();
        args->cheat = std::move(cheat);
        return container->Resolve<CheatRequest::Factory>()->Invoke(
            args, CheatRequest::ResponseHandler::Static([](ferrox::Ref<CheatRequestResponse> r) {
                g_Seen.push_back("cheat " + (r->result ? r->result->ToUtf8() : "(none)"));
            }),
            GameServerFail::Static([] { g_Seen.push_back("cheat fail"); }));
    }
    // Mixes true flags, a positive number and a negative one, and leaves the other fields at their
    // defaults, so the payload test can look for set and unset values alike.
    static ferrox::Ref<Cheat> SampleCheat() {
        auto cheat = Cheat::New();
        cheat->resetUser = true;
        cheat->addMoney = 50;
        cheat->pvpEnergy = -3;
        cheat->awZeroAF = true;
        return cheat;
    }
};

TEST_F(CheatRequestTest, ThePayloadCarriesTheVersionsAndTheWholeRecord) {
    Offline();
    EXPECT_NE(CommandClassNamed("CheatRequest"), nullptr);
    EXPECT_NE(CommandClassNamed("CheatRegistration"), nullptr);
    auto cheat = SampleCheat();
    auto command = Command(cheat);
    EXPECT_EQ(ferrox::ToUtf8(command->Name().Get()), "cheat");
    EXPECT_EQ(ferrox::ToUtf8(command->Code().Get()), "cht");
    // The cast is unchecked and relies on the command's current message holding this request type.
    auto* cgs =
        static_cast<Vornon::CustomGameServerMessageRequest*>(command->CurrentMessage()->request());
    EXPECT_EQ(ferrox::ToUtf8(cgs->cgsId.Get()), "cgs-main");
    const std::string payload = PayloadOf(*command);
    EXPECT_NE(payload.find(R"("command":"cheat","referenceVersion":"ref-3",)"
                           R"("clientDlcVersion":"client-4","contentDlcVersion":"content-5")"),
              std::string::npos)
        << payload;
    // The record travels whole, every field under its name, as the caller gave it.
    const std::string record = ferrox::ToUtf8(serializer->Serialize(cheat).Get());
    // Comparing with the serializer's own text covers the whole record, but would miss a field the
    // serializer drops in both places. The literal parts checked next close that gap.
    EXPECT_NE(payload.find(R"("parameters":{"cheat":)" + record + "}"), std::string::npos)
        << payload;
    for (const char* part :
         {R"("cheat":{"skipTutorial":false,"skipPveTutorial":false,)", R"("resetUser":true)",
          R"("addMoney":50)", R"("pvpEnergy":-3)", R"("awZeroAF":true,"awCheatSeason":false})"})
        EXPECT_NE(payload.find(part), std::string::npos) << part << " in " << payload;
    // The payload was fixed when the command was made.
    cheat->addMoney = 9;
    // The record now says 9, yet the payload must still say 50.
    EXPECT_EQ(PayloadOf(*command), payload);
    // The command was never enqueued, so the test ends it by hand.
    command->Terminate({});
}

TEST_F(CheatRequestTest, TheServersReplyReachesTheCaller) {
    Online();
    bson_t* doc = bson_new();
    BSON_APPEND_UTF8(doc, "payload", R"({"result":"OK"})");
    // bson_get_data points into the document's own memory, so the bytes have to be taken before
    // bson_destroy frees it.
    VornonTests::Bytes extra(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    peer->SetAnswer("cgsq", {"cgsp", extra, {}});
    queue->Enqueue(ferrox::Ref<System::Object>(Command(SampleCheat()).Get()));
    ASSERT_TRUE(PumpUntil([] { return !g_Seen.empty(); }));
    EXPECT_EQ(g_Seen, std::vector<std::string>{"cheat OK"});
    // Without this check the loop below would pass even if no "cgsq" message had arrived.
    ASSERT_TRUE(PeerGot("cgsq"));
    for (const auto& m : peer->Received())
        if (m.code == "cgsq") {
            EXPECT_NE(m.strings.at("payload").find(R"("addMoney":50)"), std::string::npos);
        }
}

TEST_F(CheatRequestTest, OfflineTheCommandAnswersOkOneSecondLater) {
    Offline();
    queue->Enqueue(ferrox::Ref<System::Object>(Command(SampleCheat()).Get()));
    Frame();
    // 0.99 s falls just short of the delay, and the 0.01 s that follows completes it, which pins
    // the answer to one second from both sides.
    Frame(0.99f);
    EXPECT_TRUE(g_Seen.empty());
    Frame(0.01f);
    EXPECT_EQ(g_Seen, std::vector<std::string>{"cheat OK"});
    EXPECT_TRUE(peer->Received().empty());
}

#endif

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Play::Commands::Tests
