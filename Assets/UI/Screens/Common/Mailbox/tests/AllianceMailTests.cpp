// The alliance mails over the real play rules and alliance rules: an alliance mail's sender,
// text and stored alliance panel; an invitation's wait for the player's invitations (also over
// the player's real digest, whose request fails), its accept button, its accepting (passed: the
// mail goes and the screen closes; refused: the reason shows and the mail stays), its leaving
// while the wait is still out, and its summary with other players' names as typed.
#include "ChatTestWorld.h"

#include "ClientKit/Operations/IOperation.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Alliances/PlayerAllianceDigest.h"
#include "UI/Screens/Common/Mailbox/AllianceMails.h"
#include "UI/Widgets/LabelMarkup.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Testing {

namespace Mailing = Tarnwick::Game::Model::Mailing;
namespace Ops = Tarnwick::Game::Operators;
namespace COps = ::Vorn::ClientKit::Operations;
using AllianceRules = Tarnwick::Game::Model::Alliances::Rules::AllianceRules;
using InviteState = Tarnwick::Game::Model::Alliances::State::InviteState;
using ValidatedResponse = Tarnwick::Game::Model::Orders::ValidatedResponse;
using ValidationResult = Tarnwick::Game::Model::Terms::ValidationResult;

// A request that never moves by itself: it starts as Executing, and only Terminate or a test
// writing `status` ends it. Its status subscribers are dropped, so nobody hears of a change by
// event; whoever waits must read Status() or be told by another route, such as the digest's change
// event.
class InvitesOperation final : public System::Object, public COps::IOperation {
    FERROX_CLASS(InvitesOperation, System::Object)
public:
    InvitesOperation() = default;
    COps::OperationStatus status = COps::OperationStatus::Executing;
    bool terminated = false;
    void add_OnStatusChanged(ferrox::Ref<COps::StatusChangedHandler>) override {}
    void remove_OnStatusChanged(ferrox::Ref<COps::StatusChangedHandler>) override {}
    void Execute() override {}
    // Ends the operation at once and leaves the passed handler uncalled. `terminated` separates an
    // operation that was stopped from one that a test finished by writing `status`.
    void Terminate(ferrox::Ref<COps::TerminatedHandler>) override {
        terminated = true;
        status = COps::OperationStatus::Finalized;
    }
    void Assign(ferrox::Ref<System::Object>) override {}
    COps::OperationStatus Status() override { return status; }
    ferrox::StringRef Name() override { return S("invites"); }
    ferrox::StringRef Code() override { return S("invites"); }
    ferrox::Ref<System::Object> Queue() override { return {}; }
    std::int64_t TotalSize() override { return 0; }
    float Progress() override { return 0.0f; }
    ferrox::StringRef ProgressLabelLocalized() override { return S(""); }
};

// The player's digest with its invitations, and the alliance orders (the accept is kept).
class InviteDigest final : public System::Object,
                           public Services::IPlayerAllianceDigest,
                           public Ops::IAllianceOrders {
    FERROX_CLASS(InviteDigest, System::Object)
public:
    InviteDigest() = default;
    // The fixture must set this before the first Sync with an alliance, because Sync adds the
    // invitation straight into these rules.
    ferrox::Ref<AllianceRules> rules;
    bool hasAlliance = false;
    bool validInvites = false;
    bool offline = false;
    // Holds only the latest request. A test that wants to look at an earlier one has to copy the
    // reference before the next request replaces it.
    ferrox::Ref<InvitesOperation> operation;
    // The joined handlers of everyone listening, null while nobody is. The leaving test reads it
    // directly to see that the view model has unsubscribed.
    ferrox::Ref<System::Action<>> invitesChanged;
    // The callback of the accept that is still out. Answer moves it away, so each answer needs its
    // own accept first.
    ferrox::Ref<Ops::ValidationAnswer> accepted;
    std::string acceptedId;

    ferrox::Ref<AllianceRules> GetInfo() override { return rules; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void add_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    void remove_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    bool HasValidInvites() override { return validInvites; }
    void ClientCheckDurables() override {}
    bool get_HasAlliance() override { return hasAlliance; }
    // Offline gives null and leaves `operation` as it was, so an old operation there does not mean
    // that something was asked.
    ferrox::Ref<System::Object> RequestInvites() override {
        if (offline)
            return nullptr;
        operation = ferrox::New<InvitesOperation>();
        return operation;
    }
    void add_OnInvitesChanged(ferrox::Ref<System::Action<>> h) override {
        // Combine hands back the joined delegate, so the result has to be stored again; the same
        // goes for Remove below.
        invitesChanged = ferrox::corlib::Combine(invitesChanged, h);
    }
    void remove_OnInvitesChanged(ferrox::Ref<System::Action<>> h) override {
        invitesChanged = ferrox::corlib::Remove(invitesChanged, h);
    }
    void AllianceRejectInvite(ferrox::StringRef,
                              ferrox::Ref<Ops::ValidationResultCallback>) override {}
    // Keeps the order instead of answering it, so a test can look at the state while the order is
    // out and then choose the outcome with Answer. The recorded id is the invitation's groupName,
    // for instance "foxes", and not its id, which Sync sets to "invite-1".
    void AllianceAcceptInvite(InviteRef invite,
                              ferrox::Ref<Ops::ValidationAnswer> answer) override {
        acceptedId = invite ? Text(invite->groupName) : "";
        accepted = std::move(answer);
    }
    // The invitations arrive (with one from `allianceId` when it is set).
    void Sync(const char* allianceId) {
        // With nullptr nothing is added and nothing is taken away: invitations from earlier calls
        // stay in the rules, and the listeners are merely told to look again.
        if (allianceId) {
            auto invite = ferrox::New<InviteState>();
            invite->groupName = S(allianceId);
            invite->id = S("invite-1");
            rules->AddInvite(invite);
        }
        // Set before the handlers run, so a listener that asks HasValidInvites during the call
        // already gets true. It stays true for the rest of the digest's life.
        validInvites = true;
        // A handler may unsubscribe while it runs, which reassigns `invitesChanged`. The local
        // reference keeps the delegate being invoked alive until the call returns.
        if (ferrox::Ref<System::Action<>> h = invitesChanged)
            h->Invoke();
    }
    // Needs an accept that has been made and not yet answered. The result is handed on as it is,
    // so one helper serves both the passed and the refused case.
    void Answer(ValidationResult result) {
        auto response = ferrox::New<ValidatedResponse>();
        response->validationResult = result;
        // Moved out before the call, so an accept made from inside the answer would be kept as the
        // new pending one instead of being wiped afterwards.
        ferrox::Ref<Ops::ValidationAnswer> answer = std::move(accepted);
        answer->Invoke(response);
    }
};

// The backend queries of a real player digest: each invitations request is kept with its answer
// and its failure for the test to end; the digest makes no other query without an alliance.
class InviteRequests final : public System::Object, public Ops::IVornOnRequests {
    FERROX_CLASS(InviteRequests, System::Object)
public:
    InviteRequests() = default;
    // One request as the digest made it: the two ways it can end, and the operation the digest was
    // given to watch.
    struct Ask {
        ferrox::Ref<Ops::InviteListHandler> onResponse;
        ferrox::Ref<Ops::QueryFail> onFail;
        ferrox::Ref<InvitesOperation> operation;
    };
    // Oldest first. Answer and Fail work on the last entry, so at least one request must have been
    // made before either is called.
    std::vector<Ask> asks;

    ferrox::Ref<System::Object> RequestInvites(ferrox::Ref<Ops::InviteListHandler> onResponse,
                                               ferrox::Ref<Ops::QueryFail> onFail) override {
        // Each request gets an operation of its own, which reads Executing until the test ends it.
        // That lets the digest tell a request still running from one that is over.
        asks.push_back({std::move(onResponse), std::move(onFail), ferrox::New<InvitesOperation>()});
        return asks.back().operation;
    }
    // The last request answers with one invitation from `allianceId`.
    void Answer(const char* allianceId) {
        auto invite = ferrox::New<InviteState>();
        invite->groupName = S(allianceId);
        invite->id = S("invite-1");
        auto invites =
            ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<InviteState>>::New();
        invites->Add(invite);
        Ask& ask = asks.back();
        // The operation is over before the answer is delivered. Fail does it the other way round:
        // during onFail the status still reads Executing, so code told of the failure cannot yet
        // learn from the status that the request has ended.
        ask.operation->status = COps::OperationStatus::Finalized;
        ask.onResponse->Invoke(invites);
    }
    // The last request ends without an answer (the command failed or was dropped).
    void Fail() {
        Ask& ask = asks.back();
        ask.onFail->Invoke();
        ask.operation->status = COps::OperationStatus::Finalized;
    }

    // From here on the queries start nothing: each drops its handlers and returns null, so a
    // caller waiting for an answer from one of them would wait forever.
    ferrox::Ref<System::Object> FindAlliances(std::int32_t, std::int32_t, ferrox::StringRef,
                                              ferrox::Ref<Ops::DigestListHandler>,
                                              ferrox::Ref<Ops::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> SuggestAlliances(std::int32_t, ferrox::Ref<Ops::DigestListHandler>,
                                                 ferrox::Ref<Ops::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> RequestApplications(ferrox::Ref<Ops::ApplicationListHandler>,
                                                    ferrox::Ref<Ops::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> FindPlayerByNickname(ferrox::StringRef,
                                                     ferrox::Ref<Ops::TextHandler>,
                                                     ferrox::Ref<Ops::QueryFail>,
                                                     ferrox::Ref<Ops::QueryDone>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> GetPlayersInRoom(ferrox::StringRef,
                                                 ferrox::Ref<Ops::ShortcutListHandler>,
                                                 ferrox::Ref<Ops::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object>
    SendRoomMessage(ferrox::StringRef, ferrox::Ref<Tarnwick::Game::Model::Chat::TextMessage>,
                    ferrox::Ref<Ops::QueryDone>, ferrox::Ref<Ops::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> LeaveRoom(ferrox::StringRef, ferrox::Ref<Ops::QueryDone>,
                                          ferrox::Ref<Ops::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> JoinRoom(ferrox::StringRef, ferrox::Ref<Ops::QueryDone>,
                                         ferrox::Ref<Ops::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> GetPlayerAlliance(ferrox::Ref<Ops::TextHandler>,
                                                  ferrox::Ref<Ops::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> RequestAllianceRoster(ferrox::StringRef, std::int32_t, std::int32_t,
                                                      ferrox::Ref<Ops::RosterHandler>,
                                                      ferrox::Ref<Ops::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object>
    RequestAllianceStateAttributes(ferrox::StringRef, ferrox::Ref<Ops::StringList>,
                                   ferrox::Ref<Ops::AttributesHandler>,
                                   ferrox::Ref<Ops::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> RequestPlayerAllyState(ferrox::StringRef,
                                                       ferrox::Ref<Ops::AllyStateHandler>,
                                                       ferrox::Ref<Ops::QueryFail>) override {
        return nullptr;
    }
    ferrox::Ref<System::Object> GetAttributesForPlayers(ferrox::Ref<Ops::StringList>,
                                                        ferrox::Ref<Ops::StringList>,
                                                        ferrox::Ref<Ops::PlayersAttributesHandler>,
                                                        ferrox::Ref<Ops::QueryFail>) override {
        return nullptr;
    }
};

FERROX_DESCRIBE(InviteRequests) {
    builder.AddInterface(ferrox::ClassOf<Ops::IVornOnRequests>());
}
FERROX_DESCRIBE(InvitesOperation) {
    builder.AddInterface(ferrox::ClassOf<COps::IOperation>());
}
FERROX_DESCRIBE(InviteDigest) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerAllianceDigest>());
    // IAllianceDigest is named here too, although the class does not list it among its direct C++
    // bases.
    builder.AddInterface(ferrox::ClassOf<Services::IAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<Ops::IAllianceOrders>());
}

// Stands outside the unnamed namespace so that it can be called from another source file. It
// covers the three FERROX_CLASS types above.
void RegisterAllianceMailTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<InvitesOperation>(image,
                                            "Vorn.Tarnwick.UIIoC.Game.Common.Mailbox.Testing");
    ferrox::RegisterClass<InviteDigest>(image, "Vorn.Tarnwick.UIIoC.Game.Common.Mailbox.Testing");
    ferrox::RegisterClass<InviteRequests>(image, "Vorn.Tarnwick.UIIoC.Game.Common.Mailbox.Testing");
}

// The mailbox the message screens delete through (MailboxTests.cpp).
ferrox::Ref<System::Object> NewRecordingMailbox();
// Gives the calls as text, such as "delete:i1" for the deletion of the mail with messageId "i1".
std::string RecordedMailCalls(System::Object* mailbox);
// Lets the recorded calls complete. The tests check the recorded delete before this call and look
// for the screen's "exit" after it.
void FinishRecordedMailCalls(System::Object* mailbox);

namespace {

namespace Message = Alliance::MailMessage;
using Chat::Testing::World;

// Gives each test a new world, recording mailbox and digest. The digest starts without an alliance
// and without invitations, so a view model made for an invitation has something to wait for until
// the test calls Sync.
class AllianceMailTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        world = std::make_unique<World>();
        mailbox = NewRecordingMailbox();
        digest = ferrox::New<InviteDigest>();
        digest->rules = AllianceRules::New(nullptr, world->reference.Get());
        digest->rules->ApplyDefaultAllianceState();
    }
    void TearDown() override {
        // The digest's handlers can lead to view models, and those were given the digest in their
        // services. Dropping the handlers first breaks that ring before the digest, the mailbox
        // and the world go.
        digest->invitesChanged = nullptr;
        digest->accepted = nullptr;
        digest = nullptr;
        mailbox = nullptr;
        world.reset();
        // One test installs its own catalogues; without this their texts would still be there for
        // the next test.
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // Fills the fields that the alliance mail kinds share. The allianceId "foxes" is the one
    // Sync("foxes") answers for, and both the alliance and the sender have names that look like
    // colour markup, so a missing escape shows up in the expected texts. No sender agent is set;
    // tests that need one add it.
    template <class M> ferrox::Ref<M> Mail(const char* id) {
        auto mail = ferrox::New<M>();
        mail->messageId = S(id);
        mail->allianceId = S("foxes");
        mail->allianceDisplayName = S("[FF0000]Foxes");
        mail->allianceBanner = S("");
        mail->allianceLeaderName = S("Vix");
        mail->membersCount = 17;
        mail->battleRank = 4;
        mail->senderName = S("[FF0000]Bob");
        mail->senderRank = Message::AllyRank::Officer;
        return mail;
    }
    // Builds services for a screen showing a single mail. The same digest serves as the source of
    // invitations and as the receiver of orders, so a test can follow both through one object.
    Message::AllianceMailServices Services(Mailing::GameMail* first) {
        Message::AllianceMailServices s;
        s.mails = Message::GameMailList::New();
        s.mails->Add(ferrox::Ref<Mailing::GameMail>(first));
        s.mailbox = mailbox;
        s.playInfo = world->rules;
        s.playerDigest = digest;
        s.allianceOrders = digest;
        s.enableScreen = world->container->Resolve<EnableScreenCommand>();
        s.showMessage = world->container->Resolve<MessageDialogCommand>();
        // The exit is written to the same list as the screen and message commands, so one
        // comparison checks their order as well. The lambda captures nothing and therefore reaches
        // the world through its static pointer.
        s.onExit = System::Action<>::Static([] { World::s_World->seen.push_back("exit"); });
        return s;
    }
    std::unique_ptr<World> world;
    ferrox::Ref<System::Object> mailbox;
    ferrox::Ref<InviteDigest> digest;
};

TEST_F(AllianceMailTest, AnAllianceMailShowsItsSenderItsTextAndTheAllianceItCarries) {
    auto kick = Mail<Mailing::AllianceKickMail>("k1");
    auto vm = Message::AllianceMailViewModel::New(Services(kick.Get()));
    EXPECT_EQ(Text(Message::SenderRankName(vm->senderRank()->get_value())), "Officer");
    // Another player's name shows as typed.
    EXPECT_EQ(Text(vm->senderTagName()->get_value()), "[[]FF0000]Bob");
    EXPECT_EQ(Text(vm->mailText()->get_value()), "You were kicked by");
    auto panel = vm->allianceInfoVM()->get_value();
    ASSERT_TRUE(panel);
    EXPECT_EQ(Text(panel->icon()->get_value()), "ui_alliance_logo_0001");
    // The opening bracket is escaped as "[[]" and the rest is left alone: "[FF0000]Foxes" becomes
    // "[[]FF0000]Foxes", which a label shows as the typed name instead of red text.
    EXPECT_EQ(Text(panel->allianceName()->get_value()), "[[]FF0000]Foxes");
    EXPECT_EQ(Text(panel->description()->get_value()), "");
    EXPECT_EQ(panel->memberCount()->get_value(), 17);
    // The panel comes as a more general type; the leader's name is read through the stored mail
    // panel. The assertion after the cast stops the test before a null is used.
    auto* stored = dynamic_cast<Message::AllianceInfoMailViewModel*>(panel.Get());
    ASSERT_TRUE(stored);
    EXPECT_EQ(panel->battleRank()->get_value(), 4);
    EXPECT_FALSE(panel->canEditAlliance()->get_value());
    EXPECT_EQ(Text(stored->leaderName()->get_value()), "Vix");
    // Nothing asked, nothing blocked.
    EXPECT_EQ(world->Seen(), "");
    vm->Destroy();
    // A mail that is not an alliance mail is refused while the view model is being made, so no
    // half-filled screen results.
    EXPECT_THROW(Message::AllianceMailViewModel::New(
                     Services(Mailing::NotificationMail::New(S("x"), world->clock->now).Get())),
                 ferrox::ScriptException);
}

TEST_F(AllianceMailTest, AnInvitationWaitsForTheInvitationsAndEnablesAcceptOnlyForAPendingOne) {
    auto invite = Mail<Mailing::AllianceInviteMail>("i1");
    auto vm = Message::AllianceInviteMailViewModel::New(Services(invite.Get()));
    // "screen:0" is the screen being blocked and "screen:1" its release. Making the view model
    // already blocks, because the invitations are asked for at once.
    EXPECT_EQ(world->Seen(), "screen:0");
    EXPECT_FALSE(vm->hasInvite()->get_value());
    // Without a sender agent: the default portrait in a common frame.
    EXPECT_EQ(Text(vm->leaderIconId()->get_value()), "agent_pic_dorin_vaskel");
    EXPECT_EQ(vm->rarity()->get_value(), Message::Rarity::Common);
    EXPECT_EQ(Text(vm->inviteTitle()->get_value()), "Alliance Invite");
    // The invitation's groupName equals the mail's allianceId, both "foxes", so this one call ends
    // the wait and turns the accept button on.
    digest->Sync("foxes");
    EXPECT_EQ(world->Seen(), "screen:0,screen:1");
    EXPECT_TRUE(vm->hasInvite()->get_value());
    ASSERT_TRUE(vm->inviteState()->get_value());
    // Joined an alliance meanwhile: the button goes off on the next change of the state.
    digest->hasAlliance = true;
    // The invitation from "foxes" is still in the rules, so it is the joined alliance alone that
    // turns the button off. The wait ended with the first Sync, which is why no second "screen:1"
    // follows.
    digest->Sync(nullptr);
    EXPECT_FALSE(vm->hasInvite()->get_value());
    EXPECT_EQ(world->Seen(), "screen:0,screen:1");
    vm->Destroy();

    // No invitation from that alliance.
    digest->hasAlliance = false;
    auto other = Mail<Mailing::AllianceInviteMail>("i2");
    other->allianceId = S("owls");
    auto agent =
        world->reference->Get<Tarnwick::Game::Model::Reference::Agents::AgentRef>(S("leader"));
    // With an agent set, portrait and rarity come from the agent's reference data instead of the
    // defaults checked above: "agent_pic_leader" and Rare.
    other->senderAgent = agent;
    other->trainintLevel = 12;
    vm = Message::AllianceInviteMailViewModel::New(Services(other.Get()));
    digest->Sync(nullptr);
    EXPECT_FALSE(vm->hasInvite()->get_value());
    EXPECT_EQ(Text(vm->leaderIconId()->get_value()), "agent_pic_leader");
    EXPECT_EQ(vm->rarity()->get_value(), Message::Rarity::Rare);
    EXPECT_EQ(vm->leaderTrainingLevel()->get_value(), 12);
    vm->Destroy();
}

TEST_F(AllianceMailTest, AcceptingDeletesTheMailOnlyWhenTheOrderPassed) {
    // Gives the refusal a known text, so the message can be recognised by its "Failed" beginning.
    Localization::Testing::InstallCatalogues({{"en", {{{"", "IDS_ORDER_FAILED"}, "Failed"}}}});
    auto invite = Mail<Mailing::AllianceInviteMail>("i1");
    auto vm = Message::AllianceInviteMailViewModel::New(Services(invite.Get()));
    digest->Sync("foxes");
    // Drops the block and release from waiting for the invitations; the positions read below then
    // count from the accept: 0 is the block, 1 the release, 2 the message.
    world->seen.clear();
    vm->AcceptInvite();
    EXPECT_EQ(digest->acceptedId, "foxes");
    EXPECT_EQ(world->Seen(), "screen:0");
    digest->Answer(ValidationResult::AllianceDoesNotExist);
    EXPECT_EQ(RecordedMailCalls(mailbox.Get()), "");
    // An assertion rather than an expectation, because the next lines index into the list.
    ASSERT_EQ(world->seen.size(), 3u);
    EXPECT_EQ(world->seen[1], "screen:1");
    // rfind from position 0 can match only at the very start, so this tests for a prefix and
    // leaves whatever follows the bar open.
    EXPECT_EQ(world->seen[2].rfind("message:Failed|", 0), 0u) << world->seen[2];
    EXPECT_FALSE(vm->IsWaiting());

    world->seen.clear();
    // Accepting again works because the refusal left both the mail and the invitation in place and
    // ended the wait.
    vm->AcceptInvite();
    digest->Answer(ValidationResult::Passed);
    EXPECT_EQ(RecordedMailCalls(mailbox.Get()), "delete:i1");
    FinishRecordedMailCalls(mailbox.Get());
    // Two blocks in a row: the first pair is the accept and its answer, the second the deletion it
    // leads to, and only then does the screen close.
    EXPECT_EQ(world->Seen(), "screen:0,screen:1,screen:0,screen:1,exit");
    vm->Destroy();
}

TEST_F(AllianceMailTest, LeavingWhileTheInvitationsAreAskedForStopsTheRequestAndFreesTheScreen) {
    auto invite = Mail<Mailing::AllianceInviteMail>("i1");
    auto vm = Message::AllianceInviteMailViewModel::New(Services(invite.Get()));
    // An own reference, so the operation can still be examined once the view model is gone.
    ferrox::Ref<InvitesOperation> asked = digest->operation;
    EXPECT_EQ(world->Seen(), "screen:0");
    vm->Destroy();
    EXPECT_TRUE(asked->terminated);
    EXPECT_EQ(world->Seen(), "screen:0,screen:1");
    // No handler may be left behind, or a later Sync would call into a destroyed view model.
    EXPECT_FALSE(digest->invitesChanged);

    // Offline nothing is asked and nothing blocks.
    world->seen.clear();
    // RequestInvites now returns null, so the view model has no operation to wait for and must not
    // block the screen.
    digest->offline = true;
    vm = Message::AllianceInviteMailViewModel::New(Services(invite.Get()));
    EXPECT_EQ(world->Seen(), "");
    vm->Destroy();
}

// Over the player's real digest: an invitations request that ends unanswered ends the mail's
// wait, the invitations stay as they were, and rejecting (deleting) still works.
TEST_F(AllianceMailTest, AnInvitationsRequestThatFailsFreesTheScreenAndKeepsTheInvitations) {
    // The two cases differ in what the digest knew before the failure. `hasInvite` is expected to
    // follow that earlier answer, since a failed request brings no news either way.
    struct Case {
        const char* name;
        const char* answeredBefore; // an earlier answer's invitation, or none
        bool hasInvite;
    } const cases[] = {
        {"never answered", nullptr, false},
        {"answered before with this alliance's invitation", "foxes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto requests = ferrox::New<InviteRequests>();
        auto player = Tarnwick::Services::PlayerAllianceDigest::New(
            S("me"), world->rules, requests, nullptr, nullptr, 10, nullptr, nullptr, false, nullptr,
            nullptr, nullptr, nullptr, nullptr, world->reference, nullptr, world->clock, nullptr);
        // Making the digest sends the first request by itself, before any mail is opened. Answer
        // in the next step relies on that entry.
        ASSERT_EQ(requests->asks.size(), 1u) << "without an alliance the invitations are asked";
        if (c.answeredBefore)
            requests->Answer(c.answeredBefore);
        world->seen.clear();
        auto invite = Mail<Mailing::AllianceInviteMail>("i1");
        auto services = Services(invite.Get());
        // Services puts in the test digest; both fields are replaced so that the view model asks
        // for invitations and sends its orders through the same real one.
        services.playerDigest = player;
        services.allianceOrders = player;
        auto vm = Message::AllianceInviteMailViewModel::New(services);
        EXPECT_TRUE(vm->IsWaiting());
        EXPECT_EQ(world->Seen(), "screen:0");
        // Ends the last request kept, be it the digest's own first one or a later one, so the
        // check does not depend on which of them the mail is waiting for.
        requests->Fail();
        EXPECT_FALSE(vm->IsWaiting());
        EXPECT_EQ(world->Seen(), "screen:0,screen:1");
        // The failure neither marks unanswered invitations as valid nor throws away an answer
        // received earlier.
        EXPECT_EQ(player->HasValidInvites(), c.answeredBefore != nullptr);
        EXPECT_EQ(vm->hasInvite()->get_value(), c.hasInvite);
        // Rejecting is deleting the mail.
        world->seen.clear();
        vm->DeleteMessage();
        EXPECT_EQ(RecordedMailCalls(mailbox.Get()), "delete:i1");
        FinishRecordedMailCalls(mailbox.Get());
        EXPECT_EQ(world->Seen(), "screen:0,screen:1,exit");
        vm->Destroy();
        // The failed request is over: the next one goes out.
        const std::size_t asked = requests->asks.size();
        // Were the failed request still counted as running, no new one would be sent and the count
        // would stay at `asked`.
        player->RequestInvites();
        EXPECT_EQ(requests->asks.size(), asked + 1);
        // The next case deletes a mail with the same id, "i1". A new recorder keeps this case's
        // delete from being taken for that one.
        mailbox = NewRecordingMailbox();
    }
}

// Makes a named child below `parent`. The tests destroy only the root object, so each part has to
// hang beneath it.
ferrox::Ref<OndraEngine::GameObject> Part(const ferrox::Ref<OndraEngine::GameObject>& parent,
                                          const char* name) {
    auto go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// The invitation's view as its prefab holds it: the accept button follows the invitation.
TEST_F(AllianceMailTest, TheInvitationsViewEnablesAcceptOnlyForAPendingInvitation) {
    auto go = OndraEngine::GameObject::New(S("AllianceInviteMailView").Get());
    // No prefab is loaded, so the parts a prefab would supply are assigned by hand before the view
    // is given its view model.
    auto view = go->AddComponent<Message::AllianceInviteMailView>();
    view->acceptInviteButton = Part(go, "Accept")->AddComponent<UIButton>();
    view->rejectInviteButton = Part(go, "Reject")->AddComponent<UIButton>();
    auto summary = Part(go, "Summary");
    summary->AddComponent<UILabel>();
    view->SummaryLabel = summary->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    view->LeaderTrainingLevelLabel = Part(go, "Level")->AddComponent<UILabel>();
    view->RarityFrame = Part(go, "Frame")->AddComponent<UISprite>();
    // Common maps to grey and every other rarity to red, so the red channel alone tells them
    // apart: 0.5 against 1.0. The mail has no sender agent and is therefore Common, which is the
    // 0.5 checked below.
    view->Setup(nullptr, Mappers::RarityToColor::Static([](Message::Rarity rarity) {
                    return rarity == Message::Rarity::Common
                               ? OndraEngine::Color(0.5f, 0.5f, 0.5f, 1.0f)
                               : OndraEngine::Color(1.0f, 0.0f, 0.0f, 1.0f);
                }));
    auto invite = Mail<Mailing::AllianceInviteMail>("i1");
    invite->trainintLevel = 7;
    auto vm = Message::AllianceInviteMailViewModel::New(Services(invite.Get()));
    view->set_viewModel(vm);
    EXPECT_FALSE(view->acceptInviteButton->get_isEnabled());
    EXPECT_EQ(Text(view->LeaderTrainingLevelLabel->get_text()), "7");
    EXPECT_NEAR(view->RarityFrame->get_color().r, 0.5f, 0.01f);
    EXPECT_EQ(Text(view->SummaryLabel->get_nonLocalizedText()), Text(vm->summary()->get_value()));
    // The view model is not set again: the button has to follow the change through the binding
    // made by set_viewModel.
    digest->Sync("foxes");
    EXPECT_TRUE(view->acceptInviteButton->get_isEnabled());
    // Unbound first, so the view lets go of the view model while both still exist; only then are
    // the objects and the view model destroyed.
    view->set_viewModel(nullptr);
    OndraEngine::Object::Destroy(go.Get());
    vm->Destroy();
}

// Other players' names in the invitation's summary show as typed: neither the view model's text
// nor its label reads them as markup.
TEST_F(AllianceMailTest, TheInvitationsSummaryShowsTheNamesItCarriesAsTyped) {
    // Four shapes that could be read as markup: a colour code, a bare tag, an enclosing pair and a
    // tag that is never closed.
    for (const char* name : {"[FF0000]Red", "[-]", "[sub]x[/sub]", "[b]"}) {
        SCOPED_TRACE(name);
        auto invite = Mail<Mailing::AllianceInviteMail>("i1");
        invite->senderName = S(name);
        invite->allianceDisplayName = S(name);
        // The mail's own summary holds the names unescaped and is what a player should read. The
        // view model's text may differ from it by its escapes, but must parse back to exactly
        // this.
        const std::string typed = Text(invite->GetSummary());
        auto vm = Message::AllianceInviteMailViewModel::New(Services(invite.Get()));
        const ferrox::StringRef summary = vm->summary()->get_value();
        const auto runs = Vorn::UI::Widgets::ParseMarkup(summary->View());
        // A name read as markup could lose its tag from the text, split the summary into several
        // runs or change its style. The single run, the equal text and the comparison below rule
        // out these three in turn.
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(Text(ferrox::NewStringUtf16(runs[0].text)), typed);
        // The run compared against carries the same text and leaves its other fields at their
        // defaults, so equality means that no style was applied.
        EXPECT_EQ(runs[0], Vorn::UI::Widgets::MarkupRun{runs[0].text}) << "styled";

        auto go = OndraEngine::GameObject::New(S("AllianceInviteMailView").Get());
        auto view = go->AddComponent<Message::AllianceInviteMailView>();
        auto part = Part(go, "Summary");
        auto label = part->AddComponent<UILabel>();
        view->SummaryLabel = part->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
        view->set_viewModel(vm);
        // The label holds the escaped text unchanged: the view neither strips the escapes nor adds
        // a second layer of them.
        EXPECT_EQ(Text(label->get_text()), Text(summary));
        view->set_viewModel(nullptr);
        OndraEngine::Object::Destroy(go.Get());
        vm->Destroy();
    }
}

// Gives the container's factory lambda, which captures nothing, a way to reach the current test's
// mailbox. The reference is static and outlives the test, so the test that sets it must clear it.
ferrox::Ref<System::Object>& RegisteredMailbox() {
    static ferrox::Ref<System::Object> held;
    return held;
}

TEST_F(AllianceMailTest, EachAllianceKindOpensWithItsOwnViewModel) {
    RegisteredMailbox() = mailbox;
    world->container->Register<Ops::IMailbox>(
        [](ferrox::Ref<DI::Container>) { return RegisteredMailbox(); });
    Message::MailMessageRegistration().Register(world->container.Get());
    auto factory = world->container->Resolve<Message::MailMessageViewModelFactory>();
    // The factory takes a list of mails, so each mail is wrapped in a list of its own.
    const auto open = [&](Mailing::GameMail* mail) {
        auto list = Message::GameMailList::New();
        list->Add(ferrox::Ref<Mailing::GameMail>(mail));
        return factory->Invoke(list);
    };
    auto invite = open(Mail<Mailing::AllianceInviteMail>("i").Get());
    EXPECT_TRUE(dynamic_cast<Message::AllianceInviteMailViewModel*>(invite.Get()));
    // The kick and application mails are turned into references to their common base, so one loop
    // can go through both.
    for (auto mail :
         {ferrox::Ref<Mailing::AllianceMail>(Mail<Mailing::AllianceKickMail>("k")),
          ferrox::Ref<Mailing::AllianceMail>(Mail<Mailing::AllianceApplicationMail>("a"))}) {
        auto vm = open(mail.Get());
        EXPECT_TRUE(dynamic_cast<Message::AllianceMailViewModel*>(vm.Get()));
        // The plain alliance kinds must not get the invitation's view model, which would ask for
        // invitations and block the screen.
        EXPECT_FALSE(dynamic_cast<Message::AllianceInviteMailViewModel*>(vm.Get()));
        vm->Destroy();
    }
    invite->Destroy();
    // Cleared before TearDown, so the static reference does not keep this test's mailbox alive.
    RegisteredMailbox() = nullptr;
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Testing
