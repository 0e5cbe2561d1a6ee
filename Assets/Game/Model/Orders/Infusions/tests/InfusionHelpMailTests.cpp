// The help mail from the order host to the members' mailboxes: the host runs the help-mail order,
// its alliance mail goes out to each member as the backend delivers it (sender, recipient,
// subject, the body's JSON text), and each member's own mailbox files it under Boss as the
// game's mail. The same body sent by a member's client is a forged mail and stays dropped.
#include "InfusionOrdersTestSupport.h"
#include "TestOrders.h"

#include "Game/Model/Mail/GameMails.h"
#include "Game/Operators/Mail/Mailbox.h"
#include "Vornon/Messages/Generated/MailMessages.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Protocol/Messages.h"
#include "Vornon/Serialization/Bson.h"

// The backend's mail messages and the mailbox (the order tests register the port double).
void RegisterInfusionHelpMailClasses(ferrox::Image& image) {
    using namespace Vorn;
    CoreLib::Serialization::RegisterSerializationClasses(image);
    Vornon::RegisterVornonMessageClasses(image);
    Vornon::RegisterServiceMessageClasses(image);
    Tarnwick::Game::Operators::RegisterMailboxClasses(image);
}

namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using Delivered = InfusionHostWorld::DeliveredMail;

// A mail as the backend hands it to its recipient; the sender "" is no sender at all.
ferrox::Ref<Vornon::MailMessage> AsBackendMail(const Delivered& mail, const std::string& sender,
                                               const char* id) {
    auto message = ferrox::New<Vornon::MailMessage>();
    message->id = S(id);
    if (!sender.empty()) {
        message->fromPlayerInfo = ferrox::New<Vornon::PlayerInfo>();
        message->fromPlayerInfo->playerId = S(sender.c_str());
    }
    message->toPlayerInfo = ferrox::New<Vornon::PlayerInfo>();
    message->toPlayerInfo->playerId = S(mail.recipient.c_str());
    message->subject = S(mail.subject.c_str());
    message->body = Model::Rules::Tests::Json()->SerializeObject(mail.body.Get());
    return message;
}

// The recipient's mailbox reads bodies with the game's reference data, as the game's does (a
// help mail names its boss by the reference's entry).
ferrox::Ref<Operators::Mailbox> MailboxOf(const std::string& playerId, System::Object* reference) {
    auto port = ferrox::New<Game::Orders::Tests::TestPort>();
    port->playerId = S(playerId.c_str());
    return Operators::Mailbox::New(20, nullptr, nullptr, nullptr, nullptr,
                                   ferrox::Ref<System::Object>(dynamic_cast<System::Object*>(
                                       Model::Rules::Tests::Json(reference))),
                                   ferrox::Ref<System::Object>(port.Get()), true);
}

TEST_F(InfusionOrdersTest, TheHelpMailReachesEachMembersMailboxAsTheGamesMail) {
    BossOrdersWorld w;
    w.p1.player.state->nickname = S("Agent One");
    ASSERT_TRUE(w.ShareWithAlliance());
    HostRun run = w.Run1(SendShareInfusionMailOrder::New(S("abc"), 0.25f, 120, w.Boss(w.p1)));
    ASSERT_TRUE(run.validated);
    ASSERT_EQ(w.bosses.deliveredMails.size(), 2u); // p1 and p2, the members of abc
    int n = 0;
    for (const Delivered& mail : w.bosses.deliveredMails) {
        SCOPED_TRACE(mail.recipient);
        EXPECT_EQ(mail.sender, ""); // the game server's mail names no player
        auto mailbox = MailboxOf(mail.recipient, w.p1.player.reference.Get());
        const std::string id = "help-" + std::to_string(++n);
        ASSERT_TRUE(
            mailbox->CreateMailFromVornOnMessage(*AsBackendMail(mail, mail.sender, id.c_str())));
        auto boss = mailbox->GetInboxByCategory(Mailing::MailCategory::Boss);
        ASSERT_EQ(boss->Count(), 1);
        auto* held = dynamic_cast<Mailing::ShareInfusionMail*>(boss->get_Item(0).Get());
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(U(held->senderName), "Agent One");
        EXPECT_EQ(held->timeLeft, 120);
        EXPECT_EQ(mailbox->RejectedMailCount(), 0);

        // The same help mail written by a member's client: a player may send only private chat
        // mail, so it is dropped.
        const char* other = mail.recipient == "p1" ? "p2" : "p1";
        EXPECT_FALSE(mailbox->CreateMailFromVornOnMessage(*AsBackendMail(mail, other, "forged")));
        EXPECT_EQ(mailbox->RejectedMailCount(), 1);
        EXPECT_EQ(mailbox->GetInboxByCategory(Mailing::MailCategory::Boss)->Count(), 1);
        mailbox->Dispose();
    }
}

// The call for help names a boss event the sender shared with his alliance, with no more time
// left than its lifetime: any other mail is refused and nobody is mailed.
TEST_F(InfusionOrdersTest, TheHelpMailOnlyForABossSharedWithTheAlliance) {
    struct Case {
        const char* name;
        bool share;       // p1 shares his "boss" with abc first
        const char* boss; // the entry the mail names
        std::int32_t timeLeft;
        bool passes;
    };
    const Case cases[] = {
        {"shared, within its lifetime", true, "boss", 3600, true},
        {"shared, a second past its lifetime", true, "boss", 3601, false},
        {"never shared", false, "boss", 120, false},
        {"shared, another boss named", true, "plain", 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BossOrdersWorld w;
        if (c.share) {
            ASSERT_TRUE(w.ShareWithAlliance());
        } else {
            ASSERT_TRUE(w.CreatePersonal()); // a personal boss event only
        }
        const std::size_t mailed = w.bosses.deliveredMails.size();
        HostRun run = w.Run1(
            SendShareInfusionMailOrder::New(S("abc"), 0.25f, c.timeLeft, w.Boss(w.p1, c.boss)));
        EXPECT_EQ(run.validated, c.passes);
        EXPECT_EQ(w.bosses.deliveredMails.size(), mailed + (c.passes ? 2u : 0u));
        if (!c.passes) {
            EXPECT_EQ(Manifests(run), std::vector<std::string>{"ResponseManifest"});
        }
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Infusions::Tests
