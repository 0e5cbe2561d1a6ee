// The order kinds and their results: the order's JSON form inside its backend command (against
// a golden text and Python's json module), validation of the three kinds, the results' starting
// values, and the directive path's reply handling.
#include "OrdersTestSupport.h"
#include "TestOrders.h"

#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Rules/State/PlayState.h"
#include "JsonChecks.h"

#include <fstream>
#include <sstream>

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using ClientKit::Orders::OrderCGSCommand;
using ClientKit::Orders::OrderCGSRequest;
using ClientKit::Orders::OrderCGSRequestParameters;
using Model::Enums::Resource;
using Model::Orders::ApplyDirectiveReply;
using Model::Orders::DirectiveResponse;
using Model::Orders::PlayerResponse;
using Model::Orders::PvPResponse;
using Model::Terms::ValidationResult;

// A golden file that cannot be opened gives an empty text, so the comparison fails instead of
// throwing. Trailing newlines are dropped, so a file ending in "}\n" equals JSON ending in "}".
std::string ReadGolden(const std::string& name) {
    std::ifstream in(std::string(VORN_ORDERS_GOLDEN_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    while (!content.empty() && content.back() == '\n')
        content.pop_back();
    return content;
}

// The request the order's backend command writes: command name, versions, the order.
std::string RequestJson(const ferrox::Ref<ClientKit::Orders::Order>& order) {
    auto version = ferrox::New<ClientKit::VornOn::ClientVersion>();
    // Fixed texts, because the result is compared with a golden file character by character;
    // changing one means changing that file.
    version->referenceVersion = S("ref-3");
    version->clientDlcVersion = S("client-4");
    version->contentDlcVersion = S("content-5");
    auto request = ferrox::New<OrderCGSRequest>();
    // The command name is taken from the order's runtime class, which is why "ProbeDirectiveOrder"
    // is expected both as "command" and as the order's "@type".
    request->Ctor(nullptr, S(order->GetClass()->name.c_str()), version.Get());
    request->parameters = ferrox::New<OrderCGSRequestParameters>();
    request->parameters->order = order;
    return ToJsonText(request.Get());
}

class OrderKindTest : public OrdersTest {};

TEST_F(OrderKindTest, DirectiveOrderTravelsInItsCommand) {
    // The quotes inside the argument make the writer escape them; both the golden text and
    // Python's parser would reveal a missing backslash.
    const std::string json = RequestJson(ProbeDirectiveOrder::New(17, "say \"hi\""));
    EXPECT_EQ(json, ReadGolden("directive-order-request.json"));
    EXPECT_TRUE(PythonAcceptsJson(json));
    // "@type" comes first in the order object, which has no "states".
    EXPECT_NE(json.find("\"order\":{\"@type\":\"ProbeDirectiveOrder\""), std::string::npos);
    EXPECT_NE(json.find("\"command\":\"ProbeDirectiveOrder\""), std::string::npos);
    EXPECT_NE(json.find("\"response\":null"), std::string::npos);
    EXPECT_NE(json.find("\"affilates\":{\"clientPushes\":{}},\"logger\":{}"), std::string::npos);
    // Searches the whole request, so the word may not appear in the command's own members either.
    EXPECT_EQ(json.find("states"), std::string::npos);
}

TEST_F(OrderKindTest, OrderWithoutArgsHasNoArgsMember) {
    // Here the order is written on its own, without the request around it, so the golden text
    // holds no command name or versions.
    const std::string json = ToJsonText(ProbePlayerOrder::New().Get());
    EXPECT_EQ(json, ReadGolden("player-order.json"));
    EXPECT_TRUE(PythonAcceptsJson(json));
    EXPECT_EQ(json.find("\"args\""), std::string::npos);
}

TEST_F(OrderKindTest, KindsValidateWithPassedInTheirOwnResult) {
    auto player = ProbePlayerOrder::New();
    auto directive = ProbeDirectiveOrder::New(1, nullptr);
    auto pvp = ferrox::New<ProbePvPOrder>();
    pvp->Ctor();
    // Validate runs before the results are looked at, since the checks below read what it left in
    // each order's response.
    EXPECT_TRUE(player->Validate());
    EXPECT_TRUE(directive->Validate());
    EXPECT_TRUE(pvp->Validate());
    // Compares the runtime classes exactly, so a result of a base or derived class would fail,
    // which a cast would let through.
    EXPECT_EQ(player->response->GetClass(), ferrox::ClassOf<PlayerResponse>());
    EXPECT_EQ(directive->response->GetClass(), ferrox::ClassOf<DirectiveResponse>());
    EXPECT_EQ(pvp->response->GetClass(), ferrox::ClassOf<PvPResponse>());
    EXPECT_EQ(directive->Result<DirectiveResponse>()->validationResult, ValidationResult::Passed);
    // Nothing in the client sets validationPassed.
    EXPECT_FALSE(directive->response->validationPassed);
    // The result's log is the order logger's own list.
    EXPECT_EQ(directive->response->log.Get(), directive->logger->GetLogEntries().Get());
}

TEST_F(OrderKindTest, ResultIsMadeOnceAndKeepsItsCode) {
    auto pvp = ferrox::New<ProbePvPOrder>();
    pvp->Ctor();
    // Asks for the result without calling Validate first, so this call has to create it.
    auto first = pvp->Result<PvPResponse>();
    ASSERT_TRUE(first->statePatches); // empty, not absent
    EXPECT_EQ(first->statePatches->Count(), 0);
    // A code other than Passed serves as a mark: had the second call made a new result or reset
    // the old one, the mark would be gone.
    first->validationResult = ValidationResult::PacketHitCountZero;
    auto second = pvp->Result<PvPResponse>();
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(second->validationResult, ValidationResult::PacketHitCountZero);
    EXPECT_FALSE(DirectiveResponse::New()->resources);
}

TEST_F(OrderKindTest, DirectiveWithoutRulesLeavesResourcesAbsent) {
    // The order is driven by hand with no host and no player rules attached, so Execute has no
    // resources to report and must cope with that.
    auto order = ProbeDirectiveOrder::New(5, nullptr);
    EXPECT_TRUE(order->Validate());
    order->Execute();
    EXPECT_FALSE(order->Result<DirectiveResponse>()->resources);
}

// One reply of the backend and whether it should replace the player's resources; the flag is both
// the expected return value and the choice of checks that follow.
struct ReplyCase {
    const char* name;
    const char* result; // the reply's "result" object
    bool replaces;
};

TEST_F(OrderKindTest, DirectiveReplyReplacesResourcesOnlyWhenItCarriesThem) {
    const ReplyCase cases[] = {
        {"with resources",
         R"({"@type":"DirectiveResponse","resources":{"HC":5,"Money":7,"CF":1},)"
         R"("validationResult":"Passed","validationPassed":true,"utc":"2026-03-01 12:00:00","log":[]})",
         true},
        {"resources null",
         R"({"@type":"DirectiveResponse","resources":null,"validationResult":"Passed",)"
         R"("validationPassed":true,"utc":"2026-03-01 12:00:00","log":[]})",
         false},
        {"another class",
         R"({"@type":"PlayerResponse","validationResult":"Passed","validationPassed":true,)"
         R"("utc":"2026-03-01 12:00:00","log":["a"]})",
         false},
    };
    // A new World per case keeps the resources replaced by the first reply from reaching the next
    // two, which expect the starting values.
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        // Holding the old object keeps it alive, so a new one cannot take its address and pass for
        // it in the comparisons below.
        auto before = world.state->resources;
        const std::string payload = std::string(R"({"result":)") + c.result + "}";
        ASSERT_TRUE(PythonAcceptsJson(payload));
        auto result = OrderCGSCommand::DecodeReply(dynamic_cast<System::Object*>(Json()),
                                                   S(payload.c_str()).Get());
        EXPECT_EQ(ApplyDirectiveReply(*world.rules, result.Get()), c.replaces);
        if (c.replaces) {
            // The reply's object takes the place of the old one instead of having its values
            // copied in, so code that kept the old reference would not see the new amounts.
            EXPECT_NE(world.state->resources.Get(), before.Get());
            EXPECT_EQ(world.Res(Resource::HC), 5);
            EXPECT_EQ(world.Res(Resource::Money), 7);
            EXPECT_EQ(world.Res(Resource::CF), 1);
        } else {
            // Without resources in the reply, both the object and its content must stay: Money is
            // still the world's starting 100, not 0 or 7.
            EXPECT_EQ(world.state->resources.Get(), before.Get());
            EXPECT_EQ(world.Res(Resource::Money), 100);
        }
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
