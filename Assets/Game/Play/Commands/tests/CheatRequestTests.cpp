// The cheat command: without TARNWICK_CHEATS neither it nor its registration exists; with it,
// its payload carries the command name, the versions and the whole cheat record as given, the
// server's reply reaches the caller as the response class, and offline it answers "OK" one
// second after the start without reaching the backend.
#include "PlayCommandsWorld.h"

#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/Operations/DelegateOperation.h"
#include "Game/Play/Commands/CheatRequest.h"
#include "Game/Play/Commands/GameServerCommands.h"
#include "ferrox/runtime/Class.h"

namespace Vorn::Tarnwick::Game::Play::Commands::Tests {
namespace {

const ferrox::Class* CommandClassNamed(const char* name) {
    return ferrox::ClassFromName(ferrox::ClassOf<ChangeNickname>()->image,
                                 "Vorn.Tarnwick.Game.Play.Commands", name);
}

#ifndef TARNWICK_CHEATS

TEST(CheatRequestTest, TheCommandExistsOnlyInBuildsWithCheats) {
    EXPECT_NE(CommandClassNamed("ChangeNickname"), nullptr);
    EXPECT_EQ(CommandClassNamed("CheatRequest"), nullptr);
    EXPECT_EQ(CommandClassNamed("CheatRegistration"), nullptr);
}

#else

using Model::Rules::Cheat;

std::vector<std::string> g_Seen;
ferrox::Ref<System::Object> s_Serializer, s_Version;

class CheatRequestTest : public PlayCommandsWorld {
protected:
    void SetUp() override {
        PlayCommandsWorld::SetUp();
        g_Seen.clear();
        serializer = ClientKit::Serialization::MarlJSONSerializer::New(
            {}, std::vector<const ferrox::Class*>{});
        version = ferrox::New<ClientKit::VornOn::ClientVersion>();
        version->referenceVersion = Str("ref-3");
        version->clientDlcVersion = Str("client-4");
        version->contentDlcVersion = Str("content-5");
        s_Serializer = ferrox::Ref<System::Object>(serializer.Get());
        s_Version = ferrox::Ref<System::Object>(version.Get());
        container->Register<System::String>(Str("mainCgsId"), [](ferrox::Ref<DI::Container>) {
            return ferrox::NewString("cgs-main");
        });
        container->Register<ClientKit::VornOn::ClientVersion>([](ferrox::Ref<DI::Container>) {
            return ferrox::Ref<ClientKit::VornOn::ClientVersion>(
                static_cast<ClientKit::VornOn::ClientVersion*>(s_Version.Get()));
        });
        container->Register<ClientKit::Common::ISerializer>(
            [](ferrox::Ref<DI::Container>) { return s_Serializer; });
        container->Register<ClientKit::VornOn::ResyncFactory>(
            Str("resync"), [](ferrox::Ref<DI::Container>) {
                return ClientKit::VornOn::ResyncFactory::Static([] {
                    auto op = ClientKit::Operations::DelegateOperation::New(
                        ClientKit::Operations::ExecuteHandler::Static([] {}));
                    return ferrox::Ref<System::Object>(op.Get());
                });
            });
        container->Register<ClientKit::VornOn::InvalidVersionHandler>(
            Str("resyncVersion"), [](ferrox::Ref<DI::Container>) {
                return ClientKit::VornOn::InvalidVersionHandler::Static(
                    [] { g_Seen.push_back("outdated client"); });
            });
        RegisterGameServerCommandServices(container.Get());
    }
    void TearDown() override {
        s_Serializer = s_Version = {};
        PlayCommandsWorld::TearDown();
    }
    static std::string PayloadOf(ClientKit::VornOn::VornOnCommand& command) {
        auto* request = static_cast<Vornon::CustomGameServerMessageRequest*>(
            command.CurrentMessage()->request());
        return static_cast<System::String*>(request->payload.Get())->ToUtf8();
    }
    ferrox::Ref<CheatRequest> Command(ferrox::Ref<Cheat> cheat) {
        auto args = ferrox::New<CheatRequestRequestParameters>();
        args->cheat = std::move(cheat);
        return container->Resolve<CheatRequest::Factory>()->Invoke(
            args, CheatRequest::ResponseHandler::Static([](ferrox::Ref<CheatRequestResponse> r) {
                g_Seen.push_back("cheat " + (r->result ? r->result->ToUtf8() : "(none)"));
            }),
            GameServerFail::Static([] { g_Seen.push_back("cheat fail"); }));
    }
    static ferrox::Ref<Cheat> SampleCheat() {
        auto cheat = Cheat::New();
        cheat->resetUser = true;
        cheat->addMoney = 50;
        cheat->pvpEnergy = -3;
        cheat->awZeroAF = true;
        return cheat;
    }

    ferrox::Ref<ClientKit::Serialization::MarlJSONSerializer> serializer;
    ferrox::Ref<ClientKit::VornOn::ClientVersion> version;
};

TEST_F(CheatRequestTest, ThePayloadCarriesTheVersionsAndTheWholeRecord) {
    Offline();
    EXPECT_NE(CommandClassNamed("CheatRequest"), nullptr);
    EXPECT_NE(CommandClassNamed("CheatRegistration"), nullptr);
    auto cheat = SampleCheat();
    auto command = Command(cheat);
    EXPECT_EQ(ferrox::ToUtf8(command->Name().Get()), "cheat");
    EXPECT_EQ(ferrox::ToUtf8(command->Code().Get()), "cht");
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
    EXPECT_NE(payload.find(R"("parameters":{"cheat":)" + record + "}"), std::string::npos)
        << payload;
    for (const char* part :
         {R"("cheat":{"skipTutorial":false,"skipPveTutorial":false,)", R"("resetUser":true)",
          R"("addMoney":50)", R"("pvpEnergy":-3)", R"("awZeroAF":true,"awCheatSeason":false})"})
        EXPECT_NE(payload.find(part), std::string::npos) << part << " in " << payload;
    // The payload was fixed when the command was made.
    cheat->addMoney = 9;
    EXPECT_EQ(PayloadOf(*command), payload);
    command->Terminate({});
}

TEST_F(CheatRequestTest, TheServersReplyReachesTheCaller) {
    Online();
    bson_t* doc = bson_new();
    BSON_APPEND_UTF8(doc, "payload", R"({"result":"OK"})");
    VornonTests::Bytes extra(bson_get_data(doc), bson_get_data(doc) + doc->len);
    bson_destroy(doc);
    peer->SetAnswer("cgsq", {"cgsp", extra, {}});
    queue->Enqueue(ferrox::Ref<System::Object>(Command(SampleCheat()).Get()));
    ASSERT_TRUE(PumpUntil([] { return !g_Seen.empty(); }));
    EXPECT_EQ(g_Seen, std::vector<std::string>{"cheat OK"});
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
    Frame(0.99f);
    EXPECT_TRUE(g_Seen.empty());
    Frame(0.01f);
    EXPECT_EQ(g_Seen, std::vector<std::string>{"cheat OK"});
    EXPECT_TRUE(peer->Received().empty());
}

#endif

} // namespace
} // namespace Vorn::Tarnwick::Game::Play::Commands::Tests
