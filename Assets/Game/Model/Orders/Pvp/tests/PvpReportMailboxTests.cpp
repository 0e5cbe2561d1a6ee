// The defender's report from the order host to the defender's mailbox: the host runs a PvP
// mission to its finish, its mail target goes out as the backend delivers it (sender, recipient,
// subject, the body's JSON text), and the defender's own mailbox files the report under Reports.
// The same body sent by the attacker's client is a forged report and stays dropped.
#include "PvpBattleTestSupport.h"

#include "ClientKit/VornOn/IVornOnPort.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Operators/Mail/Mailbox.h"
#include "Vornon/Messages/Generated/MailMessages.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Protocol/Messages.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {

// A backend port with one authenticated player and no backend facade.
class ReportPort final : public System::Object, public ClientKit::VornOn::IVornOnPort {
    FERROX_CLASS(ReportPort, System::Object)
public:
    ReportPort() = default;
    std::string playerId;
    void add_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    void remove_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    Vornon::Vornon* VornOn() override { return nullptr; }
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> PlayerInfo() override {
        return ClientKit::VornOn::VornOnPlayerInfo::New(S(playerId.c_str()), S("Rival"));
    }
    bool Authenticated() override { return true; }
    void Init() override {}
    bool Initialized() override { return true; }
    void SetServerTime(System::DateTime) override {}
};
FERROX_DESCRIBE(ReportPort) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::VornOn::IVornOnPort>());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests

// The backend's mail messages, the mailbox and the port double (the order tests register the
// port's interface).
void RegisterPvpReportMailboxClasses(ferrox::Image& image) {
    using namespace Vorn;
    CoreLib::Serialization::RegisterSerializationClasses(image);
    Vornon::RegisterVornonMessageClasses(image);
    Vornon::RegisterServiceMessageClasses(image);
    Tarnwick::Game::Operators::RegisterMailboxClasses(image);
    ferrox::RegisterClass<Tarnwick::Game::Orders::Tests::TARNWICK_TEST_UNIT::ReportPort>(image,
                                                                                         "Tests");
}

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

// A mail of the host as the backend hands it to its recipient.
ferrox::Ref<Vornon::MailMessage> Delivered(const Host::PvpHostWorld::Mail& mail,
                                           const std::string& sender, const std::string& recipient,
                                           const char* id) {
    auto message = ferrox::New<Vornon::MailMessage>();
    message->id = S(id);
    message->fromPlayerInfo = ferrox::New<Vornon::PlayerInfo>();
    message->fromPlayerInfo->playerId = S(sender.c_str());
    message->toPlayerInfo = ferrox::New<Vornon::PlayerInfo>();
    message->toPlayerInfo->playerId = S(recipient.c_str());
    message->subject = S(mail.subject.c_str());
    message->body = Json()->SerializeObject(mail.body.Get());
    return message;
}

class PvpReportMailboxTest : public OrdersTest {};

TEST_F(PvpReportMailboxTest, TheHostsReportReachesTheDefendersMailbox) {
    Battle b;
    b.Start();
    b.Run(Attack("rival"));
    b.Run(Finish("rival"));
    auto mails = b.pvp.MailsTo("rival");
    ASSERT_EQ(mails.size(), 1u);

    auto port = ferrox::New<ReportPort>();
    port->playerId = "rival";
    auto mailbox =
        Operators::Mailbox::New(20, nullptr, nullptr, nullptr, nullptr,
                                ferrox::Ref<System::Object>(dynamic_cast<System::Object*>(Json())),
                                ferrox::Ref<System::Object>(port.Get()), true);

    // The game server's report, sent as its mail target says.
    auto report = Delivered(mails[0], mails[0].sender, "rival", "report-1");
    ASSERT_TRUE(mailbox->CreateMailFromVornOnMessage(*report));
    auto reports = mailbox->GetInboxByCategory(Model::Mailing::MailCategory::Reports);
    ASSERT_EQ(reports->Count(), 1);
    auto* held = dynamic_cast<Model::Mailing::PvPReportMail*>(reports->get_Item(0).Get());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(U(held->attackerName), "Marten");
    EXPECT_EQ(U(held->messageId), "report-1");
    EXPECT_EQ(mailbox->RejectedMailCount(), 0);

    // The same report written by the attacker's client: a player may send only private chat
    // mail, so the forged report is dropped.
    auto forged = Delivered(mails[0], "me", "rival", "forged-1");
    EXPECT_FALSE(mailbox->CreateMailFromVornOnMessage(*forged));
    EXPECT_EQ(mailbox->RejectedMailCount(), 1);
    EXPECT_EQ(mailbox->GetInboxFetched(), 1);
    mailbox->Dispose();
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
