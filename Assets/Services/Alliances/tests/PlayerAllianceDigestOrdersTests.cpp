// The player digest's orders through the real order routing into a recording queue: the durables
// check gives the screen back on every end, one war-state order at a time, and an invite refusal
// only for a cached invite.
// The war order headers name the alliance pushes relative to their namespace: they come first.
#include "Game/Model/Orders/Warfare/StructureOrders.h"
#include "Game/Model/Orders/Warfare/SyncWarfareOrder.h"

#include "AllianceDigestTestSupport.h"
#include "Game/Model/Orders/Alliances/AllianceOrders.h"

namespace Vorn::Tarnwick::Services::Tests {

namespace {

namespace OW = ::Vorn::Tarnwick::Game::Model::Orders::Warfare;

struct OrdersWorld : DigestWorld {
    explicit OrdersWorld(const char* alliance, bool offline = false)
        : DigestWorld(alliance, offline, Player) {
        Events();
    }
    template <class T> T* Sent(std::size_t index) {
        EXPECT_LT(index, orders->sent.size());
        return index < orders->sent.size() ? dynamic_cast<T*>(orders->sent[index].order.Get())
                                           : nullptr;
    }
    void Reply(std::size_t index, ClientKit::Orders::OrderResponse* response) {
        ASSERT_LT(index, orders->sent.size());
        orders->sent[index].onResponse->Invoke(
            ferrox::Ref<ClientKit::Orders::OrderResponse>(response));
    }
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
        OrdersWorld w("abc", true);
        EXPECT_NE(MessageOf([&] { w.player->HandleOnDurableFinished(); }), "");
        EXPECT_EQ(w.Events(), "screen:off screen:on");
        EXPECT_TRUE(w.orders->sent.empty());
    }
    {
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
    ferrox::Ref<System::Object> op = w.player->SyncWarState(first);
    EXPECT_EQ(w.player->SyncWarState(second).Get(), op.Get());
    ASSERT_EQ(w.orders->sent.size(), 1u);
    ASSERT_NE(w.Sent<OW::SyncWarfareOrder>(0), nullptr);

    auto response = OW::SyncWarfareOrderResponse::New();
    response->validationPassed = true;
    response->warState = ferrox::New<Game::Model::Warfare::WarState>();
    w.queue->commands.back()->status = OperationStatus::Finalized;
    w.Reply(0, response.Get());
    EXPECT_EQ(w.player->GetRules()->GetState()->currentWar.Get(), response->warState.Get());
    EXPECT_EQ(w.Events(), "first");
    // The answered order has ended: the next call sends again; a failure reaches the hub.
    w.gameEvents->OnAWMatchmakingFailed = Analytics::GameEventTypes::OnText::Bind(
        w.orders, [](OrderLog* log, ferrox::StringRef reason) {
            log->events.push_back("hub:failed " + U(reason));
        });
    w.player->SyncWarState(second);
    ASSERT_EQ(w.orders->sent.size(), 2u);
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
    w.player->AllianceRejectInvite(S("abc"), replies);
    EXPECT_TRUE(w.orders->sent.empty());

    auto invite = ferrox::New<AS::InviteState>();
    invite->id = S("inv-1");
    invite->groupName = S("abc");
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
    EXPECT_EQ(U(order->args->inviteId), "inv-1");
    EXPECT_EQ(U(order->args->playerId), "p1");

    auto refused = Game::Model::Orders::AllianceOrderResponse::New();
    w.Reply(0, refused.Get());
    EXPECT_EQ(w.Events(), "reply:refused");
    EXPECT_NE(w.player->GetRules()->GetInvite(S("abc")).Get(), nullptr);

    auto passed = Game::Model::Orders::AllianceOrderResponse::New();
    passed->validationPassed = true;
    w.Reply(0, passed.Get());
    EXPECT_EQ(w.Events(), "removed abc invites hub:declined reply:passed");
    EXPECT_EQ(w.player->GetRules()->GetInvite(S("abc")).Get(), nullptr);
}

} // namespace

} // namespace Vorn::Tarnwick::Services::Tests
