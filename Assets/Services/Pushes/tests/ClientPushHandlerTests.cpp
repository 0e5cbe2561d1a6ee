// The push handler over a real player state: patches of pushes to the logged-in player are
// applied, pushes naming another player (or none, or with nobody logged in) change nothing, a
// PvP-finish push resynchronises, and each money gift makes one self-mail with the localized
// texts and the time provider's time.
#include "Services/Pushes/ClientPushHandler.h"

#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailReader.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Pushes/GamePushes.h"
#include "Game/Model/State/Pushes/StatePatches.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Localization/testing/CatalogueDouble.h"
#include "RulesTestSupport.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Play {
// Declared by hand because the test needs this one function; its namespace and signature must
// match the definition, or the test program does not link.
void RegisterPlayOrdersInterface(ferrox::Image& image);
}

namespace Vorn::Tarnwick::Services::Tests {

using ClientKit::Pushes::ClientPushHandler;

// Keeps one handler, not a list: a later subscription replaces the earlier one, so after a test
// builds a second push handler over the same source, pushes reach the newest alone. Unsubscribing
// does nothing.
class PushSource final : public System::Object, public ClientKit::Pushes::IClientPushTransmitter {
    FERROX_CLASS(PushSource, System::Object)
public:
    PushSource() = default;
    ferrox::Ref<ClientPushHandler> handler;
    void add_onClientPushed(ferrox::Ref<ClientPushHandler> value) override { handler = value; }
    void remove_onClientPushed(ferrox::Ref<ClientPushHandler>) override {}
};

// A port whose login state is the player field alone. Null means nobody is logged in, and
// Authenticated follows it, so a test changes the login by assigning the field, even after the
// handler is built.
class LoggedInPort final : public System::Object, public ClientKit::VornOn::IVornOnPort {
    FERROX_CLASS(LoggedInPort, System::Object)
public:
    LoggedInPort() = default;
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> player;
    void add_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    void remove_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    Vornon::Vornon* VornOn() override { return nullptr; }
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> PlayerInfo() override { return player; }
    bool Authenticated() override { return player != nullptr; }
    void Init() override {}
    bool Initialized() override { return true; }
    void SetServerTime(System::DateTime) override {}
};

// Records the mails handed to SendSelfMail in order of arrival. The other orders come from the
// NullPlayOrdersMembers base.
class MailingOrders final : public System::Object, public Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(MailingOrders, System::Object)
public:
    MailingOrders() = default;
    std::vector<ferrox::Ref<Game::Model::Mailing::GameMail>> mails;
    void SendSelfMail(ferrox::Ref<Game::Model::Mailing::GameMail> mail) override {
        mails.push_back(mail);
    }
};

// The doubles are handed to the handler as plain System::Object references, so their interface is
// described to the runtime as well as inherited in C++. The same holds for the two descriptions
// below.
FERROX_DESCRIBE(PushSource) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Pushes::IClientPushTransmitter>());
}
FERROX_DESCRIBE(LoggedInPort) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::VornOn::IVornOnPort>());
}
FERROX_DESCRIBE(MailingOrders) {
    builder.AddInterface(ferrox::ClassOf<Game::Play::IPlayOrders>());
}

} // namespace Vorn::Tarnwick::Services::Tests

// Enters what the tests need in the image: the model classes first, then the interfaces, and last
// the handler and the doubles whose descriptions name those interfaces.
void RegisterPushHandlerTestClasses(ferrox::Image& image) {
    using namespace Vorn;
    Tarnwick::Game::Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    Tarnwick::Game::Model::Chat::RegisterChatClasses(image);
    Tarnwick::Game::Model::Mailing::RegisterMailClasses(image);
    Tarnwick::Game::Play::RegisterPlayOrdersInterface(image);
    ferrox::RegisterInterface<ClientKit::Pushes::IClientPushTransmitter>(image,
                                                                         "Vorn.ClientKit.Pushes");
    ferrox::RegisterInterface<ClientKit::VornOn::IVornOnPort>(image, "Vorn.ClientKit.VornOn");
    ferrox::RegisterClass<ClientKit::VornOn::VornOnPlayerInfo>(image, "Vorn.ClientKit.VornOn");
    Tarnwick::Services::RegisterClientPushHandlerClasses(image);
    constexpr const char* ns = "Services.Tests";
    ferrox::RegisterClass<Tarnwick::Services::Tests::PushSource>(image, ns);
    ferrox::RegisterClass<Tarnwick::Services::Tests::LoggedInPort>(image, ns);
    ferrox::RegisterClass<Tarnwick::Services::Tests::MailingOrders>(image, ns);
}

namespace Vorn::Tarnwick::Services::Tests {
namespace {

using Game::Model::Enums::Resource;
using Game::Model::Rules::Tests::S;
using Game::Model::Rules::Tests::U;

// At namespace scope so that the resync lambdas can count without a capture. It outlives a test,
// which is why SetUp sets it back to 0.
int g_Resyncs = 0;

class ClientPushHandlerTest : public Game::Model::Rules::Tests::RulesTest {
protected:
    // The base fixture is set up before the world is made, and the handler comes last because it
    // takes the other objects. Building it is also what connects it: the tests never call
    // HandlePush or NotifyWithMail themselves, but go through the source or the rules.
    void SetUp() override {
        RulesTest::SetUp();
        g_Resyncs = 0;
        world = std::make_unique<Game::Model::Rules::Tests::World>();
        source = ferrox::New<PushSource>();
        port = ferrox::New<LoggedInPort>();
        port->player = ferrox::New<ClientKit::VornOn::VornOnPlayerInfo>();
        port->player->PlayerId = S("p-me");
        orders = ferrox::New<MailingOrders>();
        handler = Services::ClientPushHandler::New(
            ferrox::ObjectRef(source.Get()), world->rules, ferrox::ObjectRef(orders.Get()),
            ferrox::ObjectRef(world->clock.Get()),
            ClientKit::Issues::ResyncClient::Static([] { ++g_Resyncs; }),
            ferrox::ObjectRef(port.Get()));
    }
    // The catalogues are installed through a static call and not held by the fixture, so they are
    // dropped here to keep the mail test's texts out of later tests.
    void TearDown() override {
        Localization::Strings::Destroy();
        world.reset();
    }
    // A push of `money` Money for `player` (none: no player id).
    template <class P> ferrox::Ref<P> MoneyPush(const char* player, int money) {
        auto push = ferrox::New<P>();
        // Ctor runs before AddPatch is used; the bare push of the PvP test skips it and gets no
        // patch.
        push->Ctor();
        // A null player leaves playerId unset, while "" sets an empty id. The table below has a
        // case for each.
        if (player)
            push->playerId = S(player);
        auto patch = Game::Model::State::ResourcePatch::New(S("gift"), S("GAME"));
        // The amount is a change, not a new total: from a starting 100, 30 gives 130 and -40 gives
        // 60.
        patch->resources->set_Item(Resource::Money, money);
        push->AddPatch(patch);
        return push;
    }
    // ASSERT_NE needs a function returning void, and a failure leaves this helper only; the
    // calling test goes on to its own checks.
    void Push(const ferrox::Ref<ClientKit::Pushes::ClientPush>& push) {
        ASSERT_NE(source->handler, nullptr);
        source->handler->Invoke(push);
    }

    std::unique_ptr<Game::Model::Rules::Tests::World> world;
    ferrox::Ref<PushSource> source;
    ferrox::Ref<LoggedInPort> port;
    ferrox::Ref<MailingOrders> orders;
    ferrox::Ref<Services::ClientPushHandler> handler;
};

TEST_F(ClientPushHandlerTest, OnlyPushesToTheLoggedInPlayerPatchTheState) {
    struct Case {
        const char* what;
        const char* pushPlayer;
        const char* loggedIn; // none: nobody logged in
        int money;
    };
    // The money column is the starting 100, plus 30 where the patch must apply. "p-me2" would
    // expose a comparison by prefix, and the last case a plain equality test: both ids are equal
    // there, yet the push must change nothing.
    const Case cases[] = {
        {"to the logged-in player", "p-me", "p-me", 130},
        {"to another player", "p-other", "p-me", 100},
        {"to a player whose id only starts alike", "p-me2", "p-me", 100},
        {"without a player id", nullptr, "p-me", 100},
        {"with nobody logged in", "p-me", nullptr, 100},
        {"with an empty logged-in id", "", "", 100},
    };
    for (const Case& c : cases) {
        // A new world for each case brings Money back to 100; otherwise the first case's 30 would
        // show in the next ones. The handler is rebuilt because it works on the rules of one
        // world.
        world = std::make_unique<Game::Model::Rules::Tests::World>();
        handler = Services::ClientPushHandler::New(
            ferrox::ObjectRef(source.Get()), world->rules, ferrox::ObjectRef(orders.Get()),
            ferrox::ObjectRef(world->clock.Get()),
            ClientKit::Issues::ResyncClient::Static([] { ++g_Resyncs; }),
            ferrox::ObjectRef(port.Get()));
        // The login changes after the handler is built, so the handler must ask the port at each
        // push. In the case with nobody logged in, it is built while "p-me" from the case before
        // is still set; an id remembered from then would let the patch through and give 130.
        if (c.loggedIn) {
            port->player = ferrox::New<ClientKit::VornOn::VornOnPlayerInfo>();
            port->player->PlayerId = S(c.loggedIn);
        } else {
            port->player = nullptr;
        }
        Push(MoneyPush<ClientKit::Pushes::ClientPush>(c.pushPlayer, 30));
        EXPECT_EQ(world->Res(Resource::Money), c.money) << c.what;
    }
}

TEST_F(ClientPushHandlerTest, APvpFinishPushResynchronisesAfterItsPatches) {
    Push(MoneyPush<Game::Model::Pushes::PvPFinishPush>("p-me", -40));
    EXPECT_EQ(world->Res(Resource::Money), 60);
    EXPECT_EQ(g_Resyncs, 1);
    // A plain push to the same player is patched, 60 to 61, but leaves the resync count at 1: the
    // push's type decides, not the patch.
    Push(MoneyPush<ClientKit::Pushes::ClientPush>("p-me", 1));
    EXPECT_EQ(g_Resyncs, 1);
    // For another player, even a finish push neither takes the 40 nor resynchronises.
    Push(MoneyPush<Game::Model::Pushes::PvPFinishPush>("p-other", -40));
    EXPECT_EQ(g_Resyncs, 1);
    EXPECT_EQ(world->Res(Resource::Money), 61);
    // A push without patches applies none.
    auto bare = ferrox::New<Game::Model::Pushes::PvPFinishPush>();
    // The right player and the right type are enough: the count goes to 2 with no patch to apply,
    // and Money stays at 61.
    bare->playerId = S("p-me");
    Push(bare);
    EXPECT_EQ(g_Resyncs, 2);
    EXPECT_EQ(world->Res(Resource::Money), 61);
}

// The gifts go straight into the rules and not through the push source, so this covers the path
// from the rules to the handler's mail. {0} takes the amount and {1} the localized word for gold.
TEST_F(ClientPushHandlerTest, EachMoneyGiftMakesOneSelfMail) {
    Localization::Testing::InstallCatalogues(
        {{"en",
          {{{"", "IDS_YOU_HAVE_RECEIVED_X_Y"}, "You have received {0} {1}!"},
           {{"", "IDS_GOLD"}, "gold"},
           {{"", "IDS_GIFT"}, "A gift"}}}});
    for (int amount : {25, 7}) {
        auto gift = ferrox::New<Game::Model::State::Pushes::AddMoneyPush>();
        gift->amount = amount;
        world->rules->ProcessPush(gift);
    }
    // Other pending pushes make no mail.
    world->rules->ProcessPush(ferrox::New<Game::Model::State::Pushes::Abstracts::PendingPush>());
    // Stops the test before mails[0] and mails[1] are indexed if the count is wrong. Two also
    // shows that the plain PendingPush added nothing.
    ASSERT_EQ(orders->mails.size(), 2u);
    auto* first = dynamic_cast<Game::Model::Mailing::NotificationMail*>(orders->mails[0].Get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(U(first->notificationMessage), "You have received 25 gold!");
    // Despite their names, both id fields hold the localized text and not the catalogue key.
    EXPECT_EQ(U(first->titleId), "A gift");
    EXPECT_EQ(U(first->messageId), "A gift");
    // An exact match holds only while the world's clock gives the same time to the handler and to
    // this line.
    EXPECT_EQ(first->timestamp, world->clock->GetUtcTime());
    EXPECT_EQ(U(dynamic_cast<Game::Model::Mailing::NotificationMail*>(orders->mails[1].Get())
                    ->notificationMessage),
              "You have received 7 gold!");
}

} // namespace
} // namespace Vorn::Tarnwick::Services::Tests
