// The members of an order's text that are the server's to fill: the pushes the order makes for
// others ("affilates") and its log ("logger"). A client's text that carries pushes of its own
// (an alliance broadcast, a notification to a player of another alliance), or none of these
// members' objects, runs as the plain text does: the same answer, the same targets, the same
// states.
#include "AllianceOrdersTestSupport.h"

#include "Game/Rules/AllianceRules/AlliancePushes.h"
#include "Game/Rules/State/PlayState.h"
#include "OrderCommands.h"

#include <functional>

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using OrderRef = ferrox::Ref<ClientKit::Orders::Order>;
using ::Vorn::Tarnwick::Game::Orders::Tests::MessageOf;
using ::Vorn::Tarnwick::Game::Orders::Tests::ToJsonText;

OrderRef Leave() {
    auto order = AllianceLeaveOrder::New();
    order->SetMyAllianceId(S("abc"));
    return OrderRef(order);
}

OrderRef Disband() {
    auto order = AllianceDisbandOrder::New();
    order->SetMyAllianceId(S("abc"));
    return OrderRef(order);
}

// What the run answered and targeted, and the states after it.
std::string Outcome(AllianceOrdersWorld& w, const char* requester, const HostRun& run) {
    std::string targets;
    for (const auto& target : run.targets) {
        targets += target.manifest;
        // The pushes a target sends, by the player they name.
        for (const char* key : {"notification", "payload"})
            if (target.parameters->contains(S(key)))
                targets += std::string(" ") + key + "=" + ToJsonText(ObjectOf(target, key));
        targets += ";";
    }
    return (run.response ? ToJsonText(run.response.Get()) : "<none>") + "|" + targets + "|" +
           ToJsonText(w.P(requester)->GetPlayState().Get()) + "|" +
           ToJsonText(w.abc->GetState().Get()) + "|" + ToJsonText(w.xyz->GetState().Get());
}

TEST_F(AllianceOrdersTest, TheServersMembersOfAnOrdersTextAreNotRead) {
    struct Case {
        const char* name;
        std::function<void(ClientKit::Orders::Order&)> forge;
    };
    const Case cases[] = {
        {"plain", {}},
        {"a push for a member of another alliance",
         [](ClientKit::Orders::Order& order) {
             auto push = Model::Alliances::Pushes::AllianceTimeslotsChangedPush::New(S("q1"));
             push->allianceId = S("xyz");
             order.affilates->clientPushes->set_Item(S("q1"), push);
         }},
        {"no pushes object", [](ClientKit::Orders::Order& order) { order.affilates = nullptr; }},
        {"no logger", [](ClientKit::Orders::Order& order) { order.logger = nullptr; }},
    };
    const struct {
        const char* command;
        const char* requester;
        std::function<OrderRef()> order;
    } orders[] = {{"AllianceLeaveOrder", "p3", Leave}, {"AllianceDisbandOrder", "p1", Disband}};
    for (const auto& o : orders) {
        std::string plain;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(o.command) + ": " + c.name);
            AllianceOrdersWorld w;
            OrderRef sent = o.order();
            if (c.forge)
                c.forge(*sent);
            const std::string text = ToJsonText(sent.Get());
            HostRun run;
            EXPECT_EQ(MessageOf([&] {
                          w.host.SetRequester(o.requester, w.P(o.requester));
                          run = w.host.Run(::Vorn::Tarnwick::Game::Orders::Host::ReadOrderCommand(
                              *Model::Rules::Tests::Json(w.base.player.reference.Get()), o.command,
                              text));
                      }),
                      "")
                << text;
            EXPECT_TRUE(run.validated);
            const std::string outcome = Outcome(w, o.requester, run);
            if (plain.empty())
                plain = outcome;
            else
                EXPECT_EQ(outcome, plain) << text;
        }
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests
