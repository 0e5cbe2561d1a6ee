// The player digest's orders through the real order routing into a recording queue: the durables
// check gives the screen back on every end, one war-state order at a time, and an invite refusal
// only for a cached invite.
// The war order headers name the alliance pushes relative to their namespace: they come first.
#include "Game/Model/Orders/Warfare/BastionSlotOrders.h"
#include "Game/Model/Orders/Warfare/KeycardScheduleOrders.h"
#include "Game/Model/Orders/Warfare/StructureOrders.h"
#include "Game/Model/Orders/Warfare/SyncWarfareOrder.h"

#include "AllianceDigestTestSupport.h"
#include "ClientKit/Notifications/NotificationDigest.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Services/Notifications/InGameNotifications.h"

namespace Vorn::Tarnwick::Services::Tests {

namespace {

namespace OW = ::Vorn::Tarnwick::Game::Model::Orders::Warfare;

// World for one digest under test. Building it may already log events, so the constructor reads
// Events() once and throws the result away; Events() hands back what was logged since its last
// read, joined by spaces, and starts afresh. Without that first read every exact string compared
// below could carry setup noise. The three optional inputs are the alliance (null for none), the
// offline switch and extra game attributes.
struct OrdersWorld : DigestWorld {
    explicit OrdersWorld(const char* alliance, bool offline = false,
                         const std::string& gameAttributes = "")
        : DigestWorld(alliance, offline, Player, gameAttributes) {
        Events();
    }
    // Looks at a recorded order as a concrete type. A bad index is a non-fatal failure that yields
    // null, and so does an order of another type, so callers assert on the pointer before they
    // read args. The pointer is borrowed: the entry in orders->sent keeps the order alive.
    template <class T> T* Sent(std::size_t index) {
        EXPECT_LT(index, orders->sent.size());
        return index < orders->sent.size() ? dynamic_cast<T*>(orders->sent[index].order.Get())
                                           : nullptr;
    }
    // Plays the server by invoking the answer callback stored with the recorded order. The entry
    // stays in the log, so the same index can be answered again with a different response. A
    // failed ASSERT here only leaves this helper, and the calling test runs on.
    void Reply(std::size_t index, ClientKit::Orders::OrderResponse* response) {
        ASSERT_LT(index, orders->sent.size());
        orders->sent[index].onResponse->Invoke(
            ferrox::Ref<ClientKit::Orders::OrderResponse>(response));
    }
    // Answers the newest order, for tests where earlier orders make a fixed index awkward. The
    // emptiness check must come first, because size() - 1 on an empty log would wrap around to a
    // huge index.
    void ReplyLast(ClientKit::Orders::OrderResponse* response) {
        ASSERT_FALSE(orders->sent.empty());
        Reply(orders->sent.size() - 1, response);
    }
    // Ends the order's command without an answer by invoking its failure callback. onFail is used
    // without a null check, so a test that calls this relies on the order having been sent with
    // one.
    void Fail(std::size_t index) {
        ASSERT_LT(index, orders->sent.size());
        orders->sent[index].onFail->Invoke();
    }
};

class PlayerAllianceDigestOrdersTest : public Game::Model::Rules::Tests::RulesTest {};

TEST_F(PlayerAllianceDigestOrdersTest, TheDurablesCheckGivesTheScreenBackOnEveryEnd) {
    {
        OrdersWorld w("abc");
        w.player->HandleOnDurableFinished();
        auto* order = w.Sent<OW::CheckDurablesOrder>(0);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(U(order->args->allianceId), "abc");
        // Reading the log here empties it, which is why the check after the reply sees "screen:on"
        // alone, while the failure case below, which reads once at the end, sees both events.
        EXPECT_EQ(w.Events(), "screen:off");
        auto response = ferrox::New<OW::WarfareOrderResponse>();
        response->Ctor();
        response->validationPassed = true;
        w.Reply(0, response.Get());
        EXPECT_EQ(w.Events(), "screen:on");
    }
    {
        OrdersWorld w("abc");
        w.player->HandleOnDurableFinished();
        w.Fail(0);
        EXPECT_EQ(w.Events(), "screen:off screen:on");
    }
    {
        // With the offline world the call itself ends in an error, whose text MessageOf returns.
        // Nothing reaches the queue, so no callback will ever come to restore the screen; the
        // digest has to do it on the way out.
        OrdersWorld w("abc", true);
        EXPECT_NE(MessageOf([&] { w.player->HandleOnDurableFinished(); }), "");
        EXPECT_EQ(w.Events(), "screen:off screen:on");
        EXPECT_TRUE(w.orders->sent.empty());
    }
    {
        // Without an alliance there is nothing to check, and the screen must not even be switched
        // off, since no order exists that would switch it on again.
        OrdersWorld w(nullptr);
        w.player->HandleOnDurableFinished();
        EXPECT_EQ(w.Events(), "");
        EXPECT_TRUE(w.orders->sent.empty());
    }
}

TEST_F(PlayerAllianceDigestOrdersTest, OneWarStateOrderAtATime) {
    OrdersWorld w("abc");
    auto first = Game::Operators::ValidationAnswer::Bind(
        w.orders, [](OrderLog* log, ferrox::Ref<Game::Model::Orders::ValidatedResponse>) {
            log->events.push_back("first");
        });
    auto second = Game::Operators::ValidationAnswer::Bind(
        w.orders, [](OrderLog* log, ferrox::Ref<Game::Model::Orders::ValidatedResponse>) {
            log->events.push_back("second");
        });
    // While the first order is unanswered, a second call returns the very same operation and sends
    // nothing. Its callback is not queued behind the first one either: the log after the reply
    // holds "first" and no "second".
    ferrox::Ref<System::Object> op = w.player->SyncWarState(first);
    EXPECT_EQ(w.player->SyncWarState(second).Get(), op.Get());
    ASSERT_EQ(w.orders->sent.size(), 1u);
    ASSERT_NE(w.Sent<OW::SyncWarfareOrder>(0), nullptr);
    // The sync acts on the player's own alliance: the sender names it.
    EXPECT_EQ(U(w.Sent<OW::SyncWarfareOrder>(0)->args->allianceId), "abc");

    auto response = OW::SyncWarfareOrderResponse::New();
    response->validationPassed = true;
    response->warState = ferrox::New<Game::Model::Warfare::WarState>();
    // The queue only records commands, so the test ends this one by hand before the reply. The
    // later SyncWarState call then meets a finished operation instead of one still under way.
    w.queue->commands.back()->status = OperationStatus::Finalized;
    w.Reply(0, response.Get());
    // Identity, not equality: the digest adopts the war state object carried by the response as
    // its current war.
    EXPECT_EQ(w.player->GetRules()->GetState()->currentWar.Get(), response->warState.Get());
    EXPECT_EQ(w.Events(), "first");
    // The answered order has ended: the next call sends again; a failure reaches the hub.
    w.gameEvents->OnAWMatchmakingFailed = Analytics::GameEventTypes::OnText::Bind(
        w.orders, [](OrderLog* log, ferrox::StringRef reason) {
            log->events.push_back("hub:failed " + U(reason));
        });
    w.player->SyncWarState(second);
    ASSERT_EQ(w.orders->sent.size(), 2u);
    // The log must hold the hub event alone, so the callback given as second stays silent when the
    // command fails. The reason "SERVER" comes from the digest, as Fail passes no text.
    w.Fail(1);
    EXPECT_EQ(w.Events(), "hub:failed SERVER");
}

TEST_F(PlayerAllianceDigestOrdersTest, AnInviteIsRefusedOnlyWhenCached) {
    OrdersWorld w(nullptr);
    auto replies = Game::Operators::ValidationResultCallback::Bind(
        w.orders, [](OrderLog* log, ferrox::Ref<ClientKit::Orders::OrderResponse> response) {
            log->events.push_back(response && response->validationPassed ? "reply:passed"
                                                                         : "reply:refused");
        });
    // No invite for "abc" is cached yet, so no order goes out. The callback stays silent too: the
    // next read of the log, after the refused answer, finds exactly one "reply:refused", which
    // leaves no room for an event from this call.
    w.player->AllianceRejectInvite(S("abc"), replies);
    EXPECT_TRUE(w.orders->sent.empty());

    auto invite = ferrox::New<AS::InviteState>();
    invite->id = S("inv-1");
    invite->groupName = S("abc");
    // The invite is cached before the listeners are attached, so whatever adding it may raise
    // cannot reach the log that is compared later.
    w.player->GetRules()->AddInvite(invite);
    w.player->add_OnInviteRemoved(
        InviteRemovedHandler::Bind(w.orders, [](OrderLog* log, ferrox::StringRef alliance) {
            log->events.push_back("removed " + U(alliance));
        }));
    w.gameEvents->OnAllianceDeclineInvite = w.Recorder("hub:declined");
    w.player->add_OnInvitesChanged(w.Recorder("invites"));
    w.player->AllianceRejectInvite(S("abc"), replies);
    auto* order = w.Sent<Game::Model::Orders::Alliances::AllianceRejectInviteOrder>(0);
    ASSERT_NE(order, nullptr);
    // The caller names the alliance, but the order carries the id of the cached invite: "abc" is
    // looked up and "inv-1" is sent. That lookup is why the invite has to be in the cache.
    EXPECT_EQ(U(order->args->inviteId), "inv-1");
    EXPECT_EQ(U(order->args->playerId), "p1");

    // A fresh response has validationPassed false, so it counts as a refusal without further
    // setup. The refusal reaches the caller and leaves the invite cached, so the player can try
    // again.
    auto refused = Game::Model::Orders::AllianceOrderResponse::New();
    w.Reply(0, refused.Get());
    EXPECT_EQ(w.Events(), "reply:refused");
    EXPECT_NE(w.player->GetRules()->GetInvite(S("abc")).Get(), nullptr);

    auto passed = Game::Model::Orders::AllianceOrderResponse::New();
    passed->validationPassed = true;
    // The same recorded order is answered a second time, now with a pass. The expected string
    // fixes the order of effects: the removal event, the list change, the hub event and last the
    // caller's reply, so a caller that reads the invites in its callback already finds this one
    // gone.
    w.Reply(0, passed.Get());
    EXPECT_EQ(w.Events(), "removed abc invites hub:declined reply:passed");
    EXPECT_EQ(w.player->GetRules()->GetInvite(S("abc")).Get(), nullptr);
}

// The orders a screen waits on carry its failure callback into the order command: a command
// ending unanswered runs it (and not the answer), an answer runs the answer (and not it); the
// plain orders leave a failure unheard.
TEST_F(PlayerAllianceDigestOrdersTest, TheOrdersAScreenWaitsOnCarryItsFailureCallback) {
    using Send = void (*)(PlayerAllianceDigest&, ferrox::Ref<Game::Operators::ValidationAnswer>,
                          ferrox::Ref<System::Action<>>);
    using Terms = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::AllyRank;
    using Status = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentStatus;
    using Policy = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentPolicy;
    // A row pairs a name for failure messages with a plain function pointer. The generic lambdas
    // convert to it only because they capture nothing, so a row that needs outside data must build
    // it inside its own body, as the application rows do.
    struct Case {
        const char* name;
        Send send;
    } const cases[] = {
        {"kick", [](PlayerAllianceDigest& d, auto answer,
                    auto fail) { d.AllianceKickOrFail(S("p2"), answer, fail); }},
        {"rank",
         [](PlayerAllianceDigest& d, auto answer, auto fail) {
             d.AllianceChangeRankOrFail(S("p2"), Terms::Officer, true, answer, fail);
         }},
        {"accept application",
         [](PlayerAllianceDigest& d, auto answer, auto fail) {
             auto application = ferrox::New<AS::ApplicationState>();
             application->playerId = S("p3");
             d.AllianceAcceptApplicationOrFail(S("abc"), application, answer, fail);
         }},
        {"reject application",
         [](PlayerAllianceDigest& d, auto answer, auto fail) {
             auto application = ferrox::New<AS::ApplicationState>();
             application->playerId = S("p3");
             d.AllianceRejectApplicationOrFail(S("abc"), application, answer, fail);
         }},
        {"donate", [](PlayerAllianceDigest& d, auto answer,
                      auto fail) { d.AllianceDonateOrFail(40, answer, fail); }},
        {"rename", [](PlayerAllianceDigest& d, auto answer,
                      auto fail) { d.ChangeAllianceNameOrderOrFail(S("Owls"), answer, fail); }},
        {"summary",
         [](PlayerAllianceDigest& d, auto answer, auto fail) {
             d.ChangeAllianceSummaryOrderOrFail(S("b"), S("d"), answer, fail);
         }},
        {"recruitment",
         [](PlayerAllianceDigest& d, auto answer, auto fail) {
             d.AllianceChangeRecruitmentPolicyOrFail(Status::Open, Policy::Applications, 3, 2,
                                                     answer, fail);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each of the eight orders runs once to failure and once to an answer, in a world of its
        // own, so sixteen runs in all. With a fresh world the order is at index 0 and no event
        // leaks from one run into the next.
        for (bool answered : {false, true}) {
            OrdersWorld w("abc");
            auto answer = Game::Operators::ValidationAnswer::Bind(
                w.orders, [](OrderLog* log, ferrox::Ref<Game::Model::Orders::ValidatedResponse>) {
                    log->events.push_back("answer");
                });
            c.send(*w.player, answer, w.Recorder("failed"));
            ASSERT_EQ(w.orders->sent.size(), 1u);
            ASSERT_TRUE(w.orders->sent[0].onFail);
            // The answer used here is a default one, hence a refusal. It still has to run the
            // answer callback and not the failure callback: failure means that no answer came, not
            // that the server said no.
            if (answered)
                w.Reply(0, Game::Model::Orders::AllianceOrderResponse::New().Get());
            else
                w.Fail(0);
            EXPECT_EQ(w.Events(), answered ? "answer" : "failed");
        }
    }
    // The plain order: its command's failure reaches no one.
    OrdersWorld w("abc");
    // A null answer callback is allowed. Fail still invokes the recorded onFail, so the plain form
    // must send some handler with its command, one that tells nobody.
    w.player->AllianceDonate(40, nullptr);
    ASSERT_EQ(w.orders->sent.size(), 1u);
    w.Fail(0);
    EXPECT_EQ(w.Events(), "");
}

// Builds the general alliance response with a verdict and the revisions of the pushes that the
// order caused. The digest compares those revisions with pushes it has already handled, so that a
// change which arrives by both routes is applied once. An empty list is valid and is used for
// answers that name no push.
ferrox::Ref<Game::Model::Orders::AllianceOrderResponse>
Answer(bool passed, std::initializer_list<std::int64_t> revisions) {
    auto response = Game::Model::Orders::AllianceOrderResponse::New();
    response->validationPassed = passed;
    response->pushRevisions =
        ::Vorn::Plexa::Collections::Generic::LinqList<std::int64_t>::Of(revisions);
    return response;
}

// Push 6 is handled before every kick. A passed answer with {5, 7} is new, so the data reloads and
// 5 is recorded. A passed answer with {5, 6} overlaps the handled push, so the whole answer is
// skipped and even 5 stays unrecorded. A refused {5, 7} changes nothing.
TEST_F(PlayerAllianceDigestOrdersTest, AKickAnswerAppliesOnlyRevisionsNotSeenBefore) {
    struct Case {
        const char* name;
        bool passed;
        std::vector<std::int64_t> revisions;
        bool reloads;
        bool records5;
    };
    const Case cases[] = {
        {"new", true, {5, 7}, true, true},
        {"push came first", true, {5, 6}, false, false},
        {"refused", false, {5, 7}, false, false},
    };
    for (const Case& c : cases) {
        OrdersWorld w("abc");
        // The push is built and given its revision inside a lambda called on the spot, then
        // returned as the base push type that ProcessPush takes. Its only part here is to mark
        // revision 6 as handled.
        w.player->ProcessPush([] {
            auto push =
                Game::Model::Alliances::Pushes::AllianceApplicationRejectedPush::New(S("p1"));
            push->revision = 6;
            return ferrox::Ref<Game::Model::Alliances::Pushes::AlliancePush>(push.Get());
        }());
        w.player->AllianceKick(
            S("p2"),
            Game::Operators::ValidationAnswer::Bind(
                w.orders, [](OrderLog* log, ferrox::Ref<Game::Model::Orders::ValidatedResponse>) {
                    log->events.push_back("reply");
                }));
        auto* order = w.Sent<Game::Model::Orders::Alliances::AllianceKickOrder>(0);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(U(order->args->targetAllyId), "p2");
        EXPECT_EQ(U(order->args->allianceId), "abc");
        // The response is put together by hand because this is the kick's own response type, while
        // Answer() makes the general one. Its revision list is created explicitly before the loop
        // adds to it.
        auto response = ferrox::New<Game::Model::Orders::Alliances::AllianceKickOrderResponse>();
        response->Ctor();
        response->validationPassed = c.passed;
        response->pushRevisions =
            ::Vorn::Plexa::Collections::Generic::LinqList<std::int64_t>::New();
        for (std::int64_t r : c.revisions)
            response->pushRevisions->Add(r);
        w.Reply(0, response.Get());
        // The leaver's soldier leaves the bastion too: the bastion (with its roster) reloads.
        EXPECT_EQ(!w.requests->rosters.empty(), c.reloads) << c.name;
        EXPECT_EQ(w.requests->Asks(false).size(), c.reloads ? 1u : 0u) << c.name;
        EXPECT_EQ(w.player->WasPushHandled(std::int64_t{5}), c.records5) << c.name;
        // The caller hears the answer in all three cases, including the one refused and the one
        // whose effects were already applied by a push.
        EXPECT_EQ(w.Events(), "reply") << c.name;
    }
}

TEST_F(PlayerAllianceDigestOrdersTest, JoinLeaveAndApplicationsFollowTheirAnswers) {
    OrdersWorld w(nullptr);
    w.player->add_OnAllianceChanged(w.Recorder("changed"));
    w.player->add_OnApplicationsChanged(w.Recorder("applications"));
    w.gameEvents->OnAllianceJoined = w.Recorder("hub:joined");
    w.player->AllianceJoin(S("abc"), nullptr);
    // A refusal must not record its revision. The second join is answered with the same revision
    // 1, and it could not take effect if this refusal had marked 1 as handled.
    w.ReplyLast(Answer(false, {1}).Get());
    EXPECT_FALSE(w.player->HasAlliance());
    EXPECT_EQ(w.Events(), "");
    w.player->AllianceJoin(S("abc"), nullptr);
    w.ReplyLast(Answer(true, {1}).Get());
    EXPECT_EQ(U(w.player->GetName()), "abc");
    EXPECT_EQ(w.Events(), "changed hub:joined");

    // Accepting removes the application even when the join push came first.
    auto application = ferrox::New<AS::ApplicationState>();
    application->playerId = S("p7");
    application->groupName = S("abc");
    // The application is put straight into the cached list, so the later count of 0 shows that
    // accepting removed this entry.
    w.player->GetRules()->GetApplications()->Add(application);
    auto push = Game::Model::Alliances::Pushes::AllianceJoinPush::New(S("p7"));
    push->revision = 2;
    push->allianceId = S("abc");
    w.player->ProcessPush(ferrox::Ref<Game::Model::Alliances::Pushes::AlliancePush>(push.Get()));
    // The count is taken after the join push and before the answer. Both carry revision 2, so the
    // answer may remove the application and tell the hub but must not ask for the roster again.
    const std::size_t rosters = w.requests->rosters.size();
    w.player->AllianceAcceptApplication(S("abc"), application, nullptr);
    w.ReplyLast(Answer(true, {2}).Get());
    EXPECT_EQ(w.player->GetRules()->GetApplications()->Count(), 0);
    EXPECT_EQ(w.requests->rosters.size(), rosters) << "the join was applied once";
    EXPECT_EQ(w.Events(), "applications hub:joined");

    w.player->AllianceLeave(S("abc"), nullptr);
    w.ReplyLast(Answer(true, {3}).Get());
    EXPECT_FALSE(w.player->HasAlliance());
}

// Six orders run with and without an alliance. Setting up a slot and assigning a keycard are sent
// in both cases; the other four send nothing without an alliance and return a null operation,
// which is how a caller can tell that no answer will follow.
TEST_F(PlayerAllianceDigestOrdersTest, BastionOrdersNeedAnAllianceExceptTheSlotSetUp) {
    auto slots = ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
    slots->Add(S("slot_a"));
    // std::function is used instead of a function pointer because the time slot row captures slots
    // by reference. That list is declared before the table and outlives it.
    struct Case {
        const char* name;
        bool needsAlliance;
        std::function<ferrox::Ref<System::Object>(PlayerAllianceDigest&)> send;
        std::function<bool(ClientKit::Orders::Order*)> isOrder;
    };
    const Case cases[] = {
        {"setup slot", false,
         [](PlayerAllianceDigest& d) {
             return d.SetupBastionSlot(S("p3"), S("p4"), S("hq"), nullptr);
         },
         [](ClientKit::Orders::Order* o) {
             return dynamic_cast<OW::SetupBastionSlotOrder*>(o) != nullptr;
         }},
        {"update slot", true, [](PlayerAllianceDigest& d) { return d.UpdateSlot(nullptr); },
         [](ClientKit::Orders::Order* o) {
             return dynamic_cast<OW::UpdateSlotOrder*>(o) != nullptr;
         }},
        {"upgrade", true,
         [](PlayerAllianceDigest& d) { return d.UpgradeStructure(S("hq"), S("hq_2"), nullptr); },
         [](ClientKit::Orders::Order* o) {
             return dynamic_cast<OW::UpgradeStructureOrder*>(o) != nullptr;
         }},
        {"specialize", true,
         [](PlayerAllianceDigest& d) {
             return d.SpecializeStructure(S("wh"), S("vault"), nullptr);
         },
         [](ClientKit::Orders::Order* o) {
             return dynamic_cast<OW::SpecializeStructureOrder*>(o) != nullptr;
         }},
        {"time slots", true,
         [&slots](PlayerAllianceDigest& d) {
             return d.SetWarTimeslots(slots, Game::Model::Warfare::TimeGrid::Configured, nullptr);
         },
         [](ClientKit::Orders::Order* o) {
             return dynamic_cast<OW::SetWarTimeslotsOrder*>(o) != nullptr;
         }},
        {"keycard", false,
         [](PlayerAllianceDigest& d) { return d.AssignKeycard(S("p3"), S("p4"), nullptr); },
         [](ClientKit::Orders::Order* o) {
             return dynamic_cast<OW::AssignKeycardOrder*>(o) != nullptr;
         }},
    };
    for (const Case& c : cases) {
        for (const char* alliance : {static_cast<const char*>(nullptr), "abc"}) {
            OrdersWorld w(alliance);
            // Orders are counted from here, so anything sent while the world was built does not
            // disturb the result.
            const std::size_t before = w.orders->sent.size();
            ferrox::Ref<System::Object> op = c.send(*w.player);
            // For "upgrade" this gives false with a null alliance and true with "abc"; for
            // "keycard" it is true both times because needsAlliance is false.
            const bool sends = alliance || !c.needsAlliance;
            EXPECT_EQ(w.orders->sent.size() - before, sends ? 1u : 0u) << c.name;
            EXPECT_EQ(static_cast<bool>(op), sends) << c.name;
            if (sends) {
                ClientKit::Orders::Order* sent = w.orders->sent.back().order.Get();
                EXPECT_TRUE(c.isOrder(sent)) << c.name;
                // Each of these acts on the sender's own alliance, which the sender fills in.
                EXPECT_NE(dynamic_cast<Game::Model::Orders::IMyAllianceOrder*>(sent), nullptr)
                    << c.name;
            }
        }
    }
}

// The slot, keycard and structure orders hand their caller's failure to their command: a command
// that ends without an answer tells the caller once; the plain forms keep a failure that does
// nothing.
TEST_F(PlayerAllianceDigestOrdersTest, TheSlotAndKeycardOrdersTellTheirCallerWhenNoAnswerWillCome) {
    using Send = std::function<ferrox::Ref<System::Object>(PlayerAllianceDigest&,
                                                           ferrox::Ref<System::Action<>>)>;
    // In every row the answer callback is null, so the failure callback is the only way the caller
    // can hear about the order, and it has to work without an answer callback beside it.
    const std::pair<const char*, Send> cases[] = {
        {"slot",
         [](PlayerAllianceDigest& d, ferrox::Ref<System::Action<>> failed) {
             return d.SetupBastionSlotOrFail(S("p3"), S("p4"), S("str_1"), nullptr,
                                             std::move(failed));
         }},
        {"keycard",
         [](PlayerAllianceDigest& d, ferrox::Ref<System::Action<>> failed) {
             return d.AssignKeycardOrFail(S("p3"), S("p4"), nullptr, std::move(failed));
         }},
        {"upgrade",
         [](PlayerAllianceDigest& d, ferrox::Ref<System::Action<>> failed) {
             return d.UpgradeStructureOrFail(S("hq"), S("hq_2"), nullptr, std::move(failed));
         }},
        {"specialisation",
         [](PlayerAllianceDigest& d, ferrox::Ref<System::Action<>> failed) {
             return d.SpecializeStructureOrFail(S("str_1"), S("vault"), nullptr, std::move(failed));
         }},
        {"war slots",
         [](PlayerAllianceDigest& d, ferrox::Ref<System::Action<>> failed) {
             auto slots = ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::StringRef>::New();
             slots->Add(S("slot_a"));
             return d.SetWarTimeslotsOrFail(slots, Game::Model::Warfare::TimeGrid::Configured,
                                            nullptr, std::move(failed));
         }},
    };
    for (const auto& [name, send] : cases) {
        SCOPED_TRACE(name);
        OrdersWorld w("abc");
        auto failed = System::Action<>::Bind(
            w.orders, [](OrderLog* log) { log->events.push_back("caller heard the failure"); });
        // A non-null operation shows that the order was accepted for sending. The empty log two
        // lines on shows that sending alone does not run the failure callback.
        ASSERT_TRUE(send(*w.player, failed));
        ASSERT_EQ(w.orders->sent.size(), 1u);
        EXPECT_EQ(w.Events(), "");
        w.Fail(0);
        EXPECT_EQ(w.Events(), "caller heard the failure");
        // Without a failure of its caller's the order still sends, and its failure is quiet.
        ASSERT_TRUE(send(*w.player, nullptr));
        w.Fail(1);
        EXPECT_EQ(w.Events(), "");
    }
}

class PendingDigest final : public System::Object,
                            public ClientKit::Notifications::INotificationDigest {
    FERROX_CLASS(PendingDigest, System::Object)
public:
    PendingDigest() = default;
    ferrox::Ref<ClientKit::Notifications::PendingChangedHandler> handlers;
    ferrox::Ref<System::Object> pending;
    void
    add_OnPendingChanged(ferrox::Ref<ClientKit::Notifications::PendingChangedHandler> v) override {
        // Handlers are combined rather than replaced, so several subscribers can listen at once,
        // and the first one is combined with a null reference.
        handlers = ferrox::corlib::Combine(handlers, v);
    }
    void remove_OnPendingChanged(
        ferrox::Ref<ClientKit::Notifications::PendingChangedHandler> v) override {
        handlers = ferrox::corlib::Remove(handlers, v);
    }
    ferrox::Ref<ClientKit::Notifications::NotificationList> GetDigest() override { return nullptr; }
    ferrox::Ref<System::Object> GetPending() override { return pending; }
    void Append(ferrox::Ref<System::Object>) override {}
    void MarkAsRead(ferrox::Ref<System::Object>) override {}
    void Reset() override {}
    void Show(ferrox::Ref<System::Object> notification) {
        // The pending notification is stored before the handlers run. They get no argument and
        // have to fetch it through GetPending, so the other order would show them the previous
        // one. With no subscriber the notification is only stored.
        pending = std::move(notification);
        if (handlers)
            handlers->Invoke();
    }
};

// Each block sends one kind of order in its own world and checks what a passed answer changes in
// the cache, and where the hub event falls relative to the caller's reply. That position differs
// between orders, so the exact strings matter.
TEST_F(PlayerAllianceDigestOrdersTest, OtherOrdersFoldTheirAnswers) {
    using AllyRank = Game::Model::Alliances::Terms::AllyRank;
    auto reply = [](DigestWorld& w) {
        return Game::Operators::ValidationAnswer::Bind(
            w.orders, [](OrderLog* log, ferrox::Ref<Game::Model::Orders::ValidatedResponse>) {
                log->events.push_back("reply");
            });
    };
    {
        OrdersWorld w("abc");
        w.gameEvents->OnAlliancePromoted = Analytics::GameEventTypes::OnText::Bind(
            w.orders, [](OrderLog* log, ferrox::StringRef who) {
                log->events.push_back("hub:promoted " + U(who));
            });
        // A promotion names the ally to the hub before the caller is told. The passed answer also
        // asks for the roster once and records revision 9, so a later push with that revision
        // counts as handled.
        w.player->AllianceChangeRank(S("p2"), AllyRank::Officer, true, reply(w));
        w.ReplyLast(Answer(true, {9}).Get());
        EXPECT_EQ(w.Events(), "hub:promoted p2 reply");
        EXPECT_EQ(w.requests->rosters.size(), 1u);
        EXPECT_TRUE(w.player->WasPushHandled(std::int64_t{9}));
    }
    {
        OrdersWorld w(nullptr);
        w.gameEvents->OnAllianceApplied = w.Recorder("hub:applied");
        w.player->AllianceSendApplication(S("abc"), reply(w));
        w.ReplyLast(Answer(true, {}).Get());
        // For an application the caller hears first and the hub second, the reverse of a
        // promotion. The refused answer below reaches the caller alone, without a hub event.
        EXPECT_EQ(w.Events(), "reply hub:applied");
        w.player->AllianceSendApplication(S("abc"), reply(w));
        w.ReplyLast(Answer(false, {}).Get());
        EXPECT_EQ(w.Events(), "reply");
    }
    {
        OrdersWorld w(nullptr);
        w.player->add_OnInvitesChanged(w.Recorder("invites"));
        auto invite = ferrox::New<AS::InviteState>();
        invite->id = S("inv-2");
        invite->groupName = S("xyz");
        w.player->GetRules()->AddInvite(invite);
        // The name of the alliance to join comes from the invite's groupName, so after the passed
        // answer the digest is named "xyz" although the call itself never mentions that name.
        w.player->AllianceAcceptInvite(invite, reply(w));
        w.ReplyLast(Answer(true, {4}).Get());
        EXPECT_EQ(U(w.player->GetName()), "xyz");
        EXPECT_EQ(w.Events(), "invites reply");
    }
    {
        OrdersWorld w("abc");
        w.player->add_OnApplicationsChanged(w.Recorder("applications"));
        w.gameEvents->OnAllianceDeclineApply = w.Recorder("hub:declined");
        auto application = ferrox::New<AS::ApplicationState>();
        application->playerId = S("p8");
        w.player->GetRules()->GetApplications()->Add(application);
        w.player->AllianceRejectApplication(S("abc"), application, reply(w));
        auto* order = w.Sent<Game::Model::Orders::Alliances::AllianceRejectApplicationOrder>(
            w.orders->sent.size() - 1);
        ASSERT_NE(order, nullptr);
        // The requester is the player who sends the refusal, "p1", not the applicant "p8".
        EXPECT_EQ(U(order->args->requesterPlayerId), "p1");
        w.ReplyLast(Answer(true, {}).Get());
        EXPECT_EQ(w.player->GetRules()->GetApplications()->Count(), 0);
        EXPECT_EQ(w.Events(), "applications hub:declined reply");
    }
    {
        OrdersWorld w("abc");
        w.gameEvents->OnAllianceInvite = w.Recorder("hub:invited");
        w.player->AllianceSendInvite(S("abc"), S("p9"), reply(w));
        auto* order = w.Sent<Game::Model::Orders::Alliances::AllianceSendInviteOrder>(
            w.orders->sent.size() - 1);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(U(order->args->targetPlayerId), "p9");
        w.ReplyLast(Answer(true, {}).Get());
        // The policy push changes the cache; the answer only reaches the caller.
        w.player->AllianceChangeRecruitmentPolicy(
            Game::Model::Alliances::Terms::RecruitmentStatus::Closed,
            Game::Model::Alliances::Terms::RecruitmentPolicy::InvitesOnly, 3, 4, reply(w));
        w.ReplyLast(Answer(true, {}).Get());
        // Here the passed answer itself writes the banner and description into the cache, with no
        // push needed, and raises the summary event before the reply. The log checked below reads
        // as three answers: "reply hub:invited" for the invite, "reply" for the policy and
        // "summary reply" for this one.
        w.player->ChangeAllianceSummaryOrder(S("banner_2"), S("About us"), reply(w));
        w.ReplyLast(Answer(true, {}).Get());
        EXPECT_EQ(U(w.player->GetRules()->GetState()->banner), "banner_2");
        EXPECT_EQ(U(w.player->GetRules()->GetState()->description), "About us");
        EXPECT_EQ(w.Events(), "reply hub:invited reply summary reply");
    }
    {
        OrdersWorld w("abc");
        // The day's total is read first so that the check holds for whatever amount the player
        // starts with: a passed donation of 40 adds exactly 40.
        const std::int32_t before = w.world.player.state->donatedToday;
        w.player->AllianceDonate(40, reply(w));
        w.ReplyLast(Answer(true, {}).Get());
        EXPECT_EQ(w.world.player.state->donatedToday, before + 40);
        EXPECT_EQ(w.requests->Asks(true).size(), 1u) << "the summary is asked again";
        EXPECT_EQ(w.Events(), "reply");
    }
    {
        OrdersWorld w("abc");
        w.player->AllianceDisband(S("abc"), reply(w));
        w.ReplyLast(Answer(true, {}).Get());
        EXPECT_FALSE(w.player->HasAlliance());
    }
}

TEST_F(PlayerAllianceDigestOrdersTest, ARenameIsChargedOnlyOnAPassedAnswer) {
    // The attribute sets the rename cost to 5, so the charge can be checked as an exact difference
    // in HC.
    OrdersWorld w("abc", false, R"(alliance_name_edit_cost="5" )");
    const auto hc = Game::Model::Enums::Resource::HC;
    const std::int32_t before = w.world.player.Res(hc);
    w.player->ChangeAllianceNameOrder(S("New Name"), nullptr);
    // The refused answer leaves the balance, the name and the log untouched. Two renames are sent
    // in this test, yet the final balance is before - 5, so the charge belongs to the passed
    // answer and not to sending.
    w.ReplyLast(Answer(false, {}).Get());
    EXPECT_EQ(w.world.player.Res(hc), before);
    EXPECT_FALSE(w.player->GetRules()->GetState()->displayName);
    EXPECT_EQ(w.Events(), "");
    w.player->ChangeAllianceNameOrder(S("New Name"), nullptr);
    w.ReplyLast(Answer(true, {}).Get());
    EXPECT_EQ(w.world.player.Res(hc), before - 5);
    EXPECT_EQ(U(w.player->GetRules()->GetState()->displayName), "New Name");
    EXPECT_EQ(w.Events(), "summary");
}

TEST_F(PlayerAllianceDigestOrdersTest, ALevelUpUpdatesTheBastionSlot) {
    // An alliance is needed here because a slot update is not sent without one.
    OrdersWorld w("abc");
    auto notifications = ferrox::New<PendingDigest>();
    w.player->SetupNotificationDigest(notifications);
    const std::size_t before = w.orders->sent.size();
    // Both notifications use the same outer type and differ only in the inner one, so the digest
    // has to look inside: the season end sends nothing and the level up sends one order.
    auto other = ferrox::New<Notifications::PlayRulesNotification>();
    other->notification =
        ferrox::New<Game::Model::State::Notifications::AllianceWarSeasonEndedNotification>();
    notifications->Show(other);
    EXPECT_EQ(w.orders->sent.size(), before);
    auto levelUp = ferrox::New<Notifications::PlayRulesNotification>();
    levelUp->notification = ferrox::New<Game::Model::State::Notifications::LevelUpNotification>();
    notifications->Show(levelUp);
    ASSERT_EQ(w.orders->sent.size(), before + 1);
    EXPECT_NE(dynamic_cast<OW::UpdateSlotOrder*>(w.orders->sent.back().order.Get()), nullptr);
}

} // namespace

// Declares the interface to the runtime type description as well; the C++ base class alone does
// not put it there.
FERROX_DESCRIBE(PendingDigest) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Notifications::INotificationDigest>());
}

// Adds the in-game notification classes and the digest double to the given image. It sits outside
// the unnamed namespace so that other sources can call it, while PendingDigest itself cannot be
// named from there.
void RegisterAllianceOrdersTestDoubles(ferrox::Image& image) {
    Notifications::RegisterInGameNotificationClasses(image);
    ferrox::RegisterClass<PendingDigest>(image, "Vorn.Tarnwick.Services.Tests");
}

} // namespace Vorn::Tarnwick::Services::Tests
