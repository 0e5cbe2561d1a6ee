// The leaderboard queries on the order host: each order's one step with its parameters (ranks
// and scores as 64-bit integers, page counts as 32-bit ones, the ascending flag always sent),
// the rows copied into the result as delivered, and null rows when the step delivers none.
#include "ServerOrdersTestSupport.h"

#include "ClientKit/Notifications/Records.h"
#include "Game/Model/Orders/Leaderboards/LeaderboardQueries.h"

namespace Vorn::Tarnwick::Game::Orders::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using namespace Model::Orders;
using ClientKit::Orders::DynamicProcessorContext;
using ClientKit::Orders::Parameters;
using Model::Terms::ValidationResult;
using OrderRef = ferrox::Ref<ClientKit::Orders::Order>;
namespace L = ClientKit::Leaderboards;

// What the scripted leaderboard processors saw and answer.
struct Board {
    // Holding a counted reference keeps the parameters readable after the run has ended. Each step
    // overwrites it, so it describes the latest run and must be checked before the next one.
    static inline ferrox::Ref<Parameters> seen;
    // Read when a processor runs, not when it is installed, so a test may still change it after
    // Install.
    static inline bool deliver = true;
    static inline ferrox::Ref<::ManifestTypes::PlayerLeaderboardEntryList> players;
    static inline ferrox::Ref<::ManifestTypes::GroupLeaderboardEntryList> groups;
    static inline ferrox::Ref<L::PlayerLeaderboardEntry> player;
};

// Must be called after SetUp has filled the Board. The list processors capture the raw list
// pointers at this moment, while the Board's references keep those objects alive. A list put into
// the Board later would not be answered.
void Install(Host::OrderHost& host) {
    auto answer = [](System::Object* value) {
        return [value](Host::OrderHost&, Parameters& p, DynamicProcessorContext& c) {
            // Recorded before the delivery check, so the parameters can also be compared in the
            // round that delivers nothing.
            Board::seen = ferrox::Ref<Parameters>(&p);
            // Without delivery the "entries" key is left unset, which is not the same as setting
            // it to null.
            if (Board::deliver)
                c.set(S("entries"), ferrox::ObjectRef(value));
        };
    };
    host.SetProcessor(ferrox::ClassOf<::PlayerLeaderboardManifest>(), answer(Board::players.Get()));
    host.SetProcessor(ferrox::ClassOf<::GroupLeaderboardManifest>(), answer(Board::groups.Get()));
    // Both group manifests answer with the same list, so the rows cannot tell the two queries
    // apart; the step name and its parameters do.
    host.SetProcessor(ferrox::ClassOf<::GroupLeaderboardByScoreRangeManifest>(),
                      answer(Board::groups.Get()));
    // This step answers with a single row under "entry" instead of a list under "entries". It
    // looks up Board::player at run time, unlike the list processors.
    host.SetProcessor(ferrox::ClassOf<::GetPlayerLeaderboardScoreManifest>(),
                      [](Host::OrderHost&, Parameters& p, DynamicProcessorContext& c) {
                          Board::seen = ferrox::Ref<Parameters>(&p);
                          if (Board::deliver)
                              c.set(S("entry"), ferrox::ObjectRef(Board::player.Get()));
                      });
}

class LeaderboardQueryTest : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        Board::players = ::ManifestTypes::PlayerLeaderboardEntryList::New();
        auto row = ferrox::New<L::PlayerLeaderboardEntry>();
        row->playerId = S("p-2");
        row->nickname = S("Kestrel");
        row->score = 900;
        row->rank = 1;
        row->leaderboard = S("lb_12");
        Board::players->Add(row);
        // The list's element and the single answer are one object, shared by the range query and
        // the player query.
        Board::player = row;
        Board::groups = ::ManifestTypes::GroupLeaderboardEntryList::New();
        auto group = ferrox::New<L::GroupLeaderboardEntry>();
        group->groupName = S("abc");
        group->score = 40;
        group->rank = 3;
        Board::groups->Add(group);
        Board::deliver = true;
    }
    // The Board is static and outlives the fixture, so its references are dropped here; otherwise
    // the rows and the last parameters would stay alive into the next test.
    void TearDown() override {
        Board::seen = nullptr;
        Board::players = nullptr;
        Board::groups = nullptr;
        Board::player = nullptr;
        Board::deliver = true;
    }
};

struct QueryCase {
    const char* name;
    // A factory and not a finished order: every case runs once with rows and once without, and a
    // fresh order keeps the first round's result out of the second.
    std::function<OrderRef()> make;
    // Class name of the manifest expected as the only step.
    const char* step;
    // Exact text of the whole args object, so the order of its fields and the lack of quotes
    // around numbers are checked too.
    const char* args;
    // The parameters the step received, as "key=type:value" joined with ",".
    const char* params;
    std::function<System::Object*(OrderRef)> rows; // the result's rows
    // Called at the comparison, where it yields the raw pointer of the object the Board holds.
    System::Object* (*expected)();
};

// Renders the listed parameters with their types, in the order of `keys` and not in the order they
// were set. A missing key is skipped, so an absent parameter shows up as a shorter text; a key
// outside the list goes unnoticed.
std::string Describe(const ferrox::Ref<Parameters>& p, std::initializer_list<const char*> keys) {
    std::string out;
    for (const char* key : keys) {
        if (!p->contains(S(key)))
            continue;
        ferrox::ObjectRef value = p->get(S(key));
        std::string text;
        // Numbers are told apart by the exact class of the boxed value. A page of 2 held as 32
        // bits gives "page=int:2"; held as 64 bits it would give "page=long:2" and fail the
        // comparison.
        if (auto* s = dynamic_cast<System::String*>(value.Get()))
            text = "text:" + s->ToUtf8();
        else if (value && value->GetClass() == ferrox::ClassOf<std::int64_t>())
            text = "long:" + std::to_string(p->getAs<std::int64_t>(S(key)));
        else if (value && value->GetClass() == ferrox::ClassOf<std::int32_t>())
            text = "int:" + std::to_string(p->getAs<std::int32_t>(S(key)));
        else if (value && value->GetClass() == ferrox::ClassOf<bool>())
            text = std::string("bool:") + (p->getAs<bool>(S(key)) ? "true" : "false");
        else
            text = value ? "object" : "null";
        out += (out.empty() ? "" : ",") + std::string(key) + "=" + text;
    }
    return out;
}

TEST_F(LeaderboardQueryTest, EachQueryRunsItsStepAndCopiesTheRows) {
    const QueryCase cases[] = {
        {"GetLeaderboardOrder",
         [] {
             auto o = GetLeaderboardOrder::New();
             o->args->minRank = 1;
             o->args->maxRank = 50;
             // The argument is called leaderboardName, but the step receives it under the key
             // "leaderboard".
             o->args->leaderboardName = S("lb_12");
             return OrderRef(o);
         },
         "PlayerLeaderboardManifest", R"({"minRank":1,"maxRank":50,"leaderboardName":"lb_12"})",
         "leaderboard=text:lb_12,minRank=long:1,maxRank=long:50",
         [](OrderRef o) -> System::Object* {
             return o->Result<GetLeaderboardOrderResponse>()->players.Get();
         },
         [] { return static_cast<System::Object*>(Board::players.Get()); }},
        {"GetGroupsLeaderboardOrder",
         [] {
             auto o = GetGroupsLeaderboardOrder::New();
             o->args->minRank = 5;
             o->args->maxRank = 2; // passed through unchecked
             o->args->leaderboardName = S("groups");
             return OrderRef(o);
         },
         "GroupLeaderboardManifest", R"({"minRank":5,"maxRank":2,"leaderboardName":"groups"})",
         "leaderboard=text:groups,minRank=long:5,maxRank=long:2",
         [](OrderRef o) -> System::Object* {
             return o->Result<GetGroupsLeaderboardOrderResponse>()->groups.Get();
         },
         [] { return static_cast<System::Object*>(Board::groups.Get()); }},
        {"GetGroupLeaderboardByScoreOrder",
         [] {
             auto o = GetGroupLeaderboardByScoreOrder::New();
             o->args->leaderboardName = S("groups");
             o->args->minScore = 10;
             o->args->maxScore = 99;
             o->args->page = 2;
             o->args->pageSize = 20;
             // False is the telling value here: a flag sent only when set would be missing, while
             // the expected text demands "ascending=bool:false".
             o->args->ascending = false;
             return OrderRef(o);
         },
         "GroupLeaderboardByScoreRangeManifest",
         R"({"leaderboardName":"groups","minScore":10,"maxScore":99,"page":2,"pageSize":20,"ascending":false})",
         "leaderboard=text:groups,minScore=long:10,maxScore=long:99,page=int:2,pageSize=int:20,"
         "ascending=bool:false",
         [](OrderRef o) -> System::Object* {
             return o->Result<GetGroupLeaderboardByScoreOrderResponse>()->groups.Get();
         },
         [] { return static_cast<System::Object*>(Board::groups.Get()); }},
        {"GetPlayerLeaderboardScoreOrder",
         [] {
             auto o = GetPlayerLeaderboardScoreOrder::New();
             o->args->playerId = S("p-2");
             o->args->leaderboardName = S("lb_12");
             return OrderRef(o);
         },
         "GetPlayerLeaderboardScoreManifest", R"({"playerId":"p-2","leaderboardName":"lb_12"})",
         "playerId=text:p-2,leaderboard=text:lb_12",
         [](OrderRef o) -> System::Object* {
             return o->Result<GetPlayerLeaderboardScoreResponse>()->player.Get();
         },
         [] { return static_cast<System::Object*>(Board::player.Get()); }},
    };
    // The round without rows repeats all the checks, since a step that delivers nothing must still
    // pass validation and give a reply that can be serialised.
    for (bool deliver : {true, false}) {
        for (const QueryCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (deliver ? "" : " (nothing delivered)"));
            // A new host for each case, so no state or recorded step carries over.
            HostWorld w;
            Install(w.host);
            Board::deliver = deliver;
            auto order = c.make();
            const std::string json = ToJsonText(order.Get());
            EXPECT_TRUE(PythonAcceptsJson(json)) << json;
            EXPECT_NE(json.find(std::string("\"args\":") + c.args), std::string::npos) << json;
            auto run = w.host.Run(order);
            // Fatal on failure, because the next check reads steps[0].
            ASSERT_EQ(run.steps.size(), 1u);
            EXPECT_EQ(run.steps[0], c.step);
            EXPECT_TRUE(run.validated);
            EXPECT_EQ(order->Result<PlayerResponse>()->validationResult, ValidationResult::Passed);
            // The keys stand in the order used by the expected texts; moving one would break the
            // comparison although the parameters were right.
            EXPECT_EQ(
                Describe(Board::seen, {"playerId", "leaderboard", "minRank", "maxRank", "minScore",
                                       "maxScore", "page", "pageSize", "ascending"}),
                c.params);
            // Only the single-player query may name a player; the range queries must not carry the
            // key at all.
            EXPECT_FALSE(Board::seen->contains(S("playerId")) &&
                         std::string(c.step) != "GetPlayerLeaderboardScoreManifest");
            // Compares addresses: the result must hold the very object the processor handed over,
            // and an equal copy would fail. Without delivery it must be null, not an empty list.
            EXPECT_EQ(c.rows(order), deliver ? c.expected() : nullptr);
            EXPECT_EQ(TargetNames(run), "ResponseManifest");
            const std::string reply = ToJsonText(order->response.Get());
            EXPECT_TRUE(PythonAcceptsJson(reply)) << reply;
        }
    }
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Orders::Tests
