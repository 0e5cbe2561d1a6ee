// The alliance invitation mail's life: it marks itself read when its invitation goes away, and
// deleting it declines the invitation, only when the player's digest holds an invitation from
// exactly that alliance. Real alliance rules hold the invitations; the digest, the alliance
// orders and the mailbox are recording doubles.
#include "AllianceTestSupport.h"
#include "Game/Model/Mail/MailReader.h"

#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Model::Mailing::Tests {

using Alliances::Tests::AllianceWorld;
using Alliances::Tests::Ally;
using Model::Rules::Tests::At;
using Model::Rules::Tests::S;
using Model::Rules::Tests::U;

// One object plays all three services, so a test reads a single call log in call order. The
// members a test has no interest in do nothing.
class LifeDoubles final : public System::Object,
                          public Services::IPlayerAllianceDigest,
                          public Operators::IAllianceOrders,
                          public Operators::NullMailboxMembers {
    FERROX_CLASS(LifeDoubles, System::Object)
public:
    LifeDoubles() = default;
    ferrox::Ref<Services::AllianceInfo> info;
    bool validInvites = true;
    std::vector<ferrox::Ref<Services::InviteRemovedHandler>> inviteHandlers;
    // Each entry is a verb, a colon and an id, such as "reject:abc". A missing callback adds a
    // suffix, so comparing whole strings also proves that callbacks were passed.
    std::vector<std::string> calls;

    ferrox::Ref<Services::AllianceInfo> GetInfo() override { return info; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    // Duplicates are kept, so a mail that subscribed twice would show as two entries.
    void add_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler> handler) override {
        inviteHandlers.push_back(handler);
    }
    void remove_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler> handler) override {
        // Handlers match by object identity: the mail must hand back the very handler it added, or
        // the entry stays and the tests that expect an empty list fail.
        auto found = std::find_if(inviteHandlers.begin(), inviteHandlers.end(),
                                  [&](const auto& h) { return h.Get() == handler.Get(); });
        if (found != inviteHandlers.end())
            inviteHandlers.erase(found);
    }
    bool HasValidInvites() override { return validInvites; }
    void ClientCheckDurables() override {}
    bool get_HasAlliance() override { return false; }
    void RaiseInviteRemoved(const char* allianceId) {
        // Iterates over a copy because a mail that reacts removes its own handler during Invoke,
        // which would invalidate iterators into inviteHandlers.
        auto handlers = inviteHandlers;
        for (const auto& handler : handlers)
            handler->Invoke(S(allianceId));
    }

    void AllianceRejectInvite(ferrox::StringRef allianceId,
                              ferrox::Ref<Operators::ValidationResultCallback> callback) override {
        calls.push_back("reject:" + U(allianceId) + (callback ? "" : " (no callback)"));
    }
    void MarkAsRead(ferrox::Ref<ClientKit::Mail::Mail> mail, bool manual,
                    ferrox::Ref<Operators::MailFinished> onFinished,
                    ferrox::Ref<Operators::MailFailed> onFail) override {
        calls.push_back("read:" + U(mail->messageId) + (manual ? " manual" : "") +
                        (onFinished && onFail ? "" : " (no callbacks)"));
    }
};
FERROX_DESCRIBE(LifeDoubles) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<Operators::IAllianceOrders>());
    builder.AddInterface(ferrox::ClassOf<Operators::IMailbox>());
}

namespace {

class MailLifeTest : public Model::Rules::Tests::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        world = std::make_unique<AllianceWorld>();
        doubles = ferrox::New<LifeDoubles>();
        // The digest hands out the world's own alliance, so invitations added later through Invite
        // are visible to the mail.
        doubles->info = world->alliance;
        auto requester = Ally("p9", Alliances::Terms::AllyRank::Leader);
        mail = AllianceInviteMail::New(*world->alliance, *requester, S("Boss"), 4,
                                       At(2026, 3, 1, 12, 0, 0));
        // The mail is built without a message id; the MarkAsRead double prints this one.
        mail->messageId = S("mail-1");
    }
    void TearDown() override {
        // References into the world are dropped before the world itself goes.
        mail = nullptr;
        doubles = nullptr;
        world.reset();
    }
    void Invite(const char* allianceId) {
        auto invite = ferrox::New<Alliances::State::InviteState>();
        invite->id = S("inv-1");
        // The alliance id travels in groupName; the invitation's own id is the same for every
        // call, so it cannot tell alliances apart.
        invite->groupName = S(allianceId);
        world->alliance->AddInvite(invite);
    }
    // Kept out of SetUp because tests first change isRead, allianceId or the invitations. The same
    // double fills all three parameters.
    void SetUpMail() { mail->Setup(doubles, doubles, doubles); }

    std::unique_ptr<AllianceWorld> world;
    ferrox::Ref<LifeDoubles> doubles;
    ferrox::Ref<AllianceInviteMail> mail;
};

TEST_F(MailLifeTest, ReadsItselfWhenItsInvitationGoesAway) {
    ASSERT_EQ(U(mail->allianceId), "abc");
    SetUpMail();
    ASSERT_EQ(doubles->inviteHandlers.size(), 1u);
    // Another alliance's removal must leave the mail unread and still subscribed: the next raise
    // has to reach it.
    doubles->RaiseInviteRemoved("other");
    EXPECT_TRUE(doubles->calls.empty());
    doubles->RaiseInviteRemoved("abc");
    EXPECT_EQ(doubles->calls, std::vector<std::string>{"read:mail-1 manual"});
    EXPECT_TRUE(doubles->inviteHandlers.empty());
}

TEST_F(MailLifeTest, AReadMailFollowsNothing) {
    // Must be set before Setup, which decides there whether to subscribe.
    mail->isRead = true;
    SetUpMail();
    EXPECT_TRUE(doubles->inviteHandlers.empty());
    // Even a direct call with the matching id records nothing once the mail is read.
    mail->MarkAsRead(S("abc"));
    EXPECT_TRUE(doubles->calls.empty());
}

TEST_F(MailLifeTest, DeletingDeclinesTheInvitation) {
    Invite("abc");
    SetUpMail();
    mail->OnDelete();
    // The exact list also shows that deleting does not mark the mail as read.
    EXPECT_EQ(doubles->calls, std::vector<std::string>{"reject:abc"});
    EXPECT_TRUE(doubles->inviteHandlers.empty());
}

TEST_F(MailLifeTest, DeletingWithoutAValidInvitationOnlyUnsubscribes) {
    SetUpMail();
    mail->OnDelete(); // the alliance has no invitation for the player
    EXPECT_TRUE(doubles->calls.empty());
    EXPECT_TRUE(doubles->inviteHandlers.empty());

    // Now a matching invitation exists, so validInvites alone holds the rejection back.
    Invite("abc");
    doubles->validInvites = false; // the invitations are not known yet
    SetUpMail();
    mail->OnDelete();
    EXPECT_TRUE(doubles->calls.empty());
}

TEST_F(MailLifeTest, DeletingDeclinesOnlyInvitationsThePlayerReceived) {
    // A mail naming an alliance the player has no invitation from declines nothing, even when
    // the player holds another invitation.
    Invite("other");
    mail->allianceId = S("forged");
    SetUpMail();
    mail->OnDelete();
    EXPECT_TRUE(doubles->calls.empty());

    // A null id must match no invitation.
    mail->allianceId = nullptr;
    SetUpMail();
    mail->OnDelete();
    EXPECT_TRUE(doubles->calls.empty());

    // A mail that was never set up has no services: deleting it does nothing.
    auto bare = ferrox::New<AllianceInviteMail>();
    // This id matches the invitation held since the start of the test, so only the absent services
    // explain the empty log.
    bare->allianceId = S("other");
    bare->OnDelete();
    EXPECT_TRUE(doubles->calls.empty());
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Mailing::Tests

// Defined in the global namespace because the mail model tests declare and call it there.
void RegisterMailLifeTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Vorn::Tarnwick::Game::Model::Mailing::Tests::LifeDoubles>(
        image, "Vorn.Tarnwick.Game.Model.Mailing.Tests");
}
