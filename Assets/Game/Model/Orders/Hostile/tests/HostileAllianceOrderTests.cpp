// A hostile client on the alliance orders: ranks, recruitment settings, requirements, donations
// and history pages a client could forge. Each is refused with its validation result before the
// rules run, the host does not fail, and the requester's state and both alliances' states are,
// byte for byte in their JSON form, what they were.
#include "AllianceOrdersTestSupport.h"
#include "HostileTables.h"

#include "Game/Rules/State/PlayState.h"

#include <functional>
#include <limits>

namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests {
namespace TARNWICK_TEST_UNIT {
namespace {

using VR = ValidationResult;
using OrderRef = ferrox::Ref<ClientKit::Orders::Order>;
using ::Vorn::Tarnwick::Game::Orders::Tests::MessageOf;
using ::Vorn::Tarnwick::Game::Orders::Tests::ToJsonText;

// Takes the rank as a plain number and casts it, so a row can carry a value that names no rank,
// such as 9 or -1. The target p3 is fixed, which leaves the rank as the one thing that varies.
OrderRef Rank(std::int32_t rank) {
    auto order = AllianceChangeRankOrder::New();
    order->SetMyAllianceId(S("abc"));
    order->args->targetAllyId = S("p3");
    order->args->newRank = static_cast<AllyRank>(rank);
    return OrderRef(order);
}

// The four numbers go in unchecked. A row spoils one of them and keeps the others at sound values,
// so Policy(0, 0, -1, 0) can only be refused for its level requirement.
OrderRef Policy(std::int32_t status, std::int32_t policy, std::int32_t level, std::int32_t rank) {
    auto order = AllianceChangeRecruitmentPolicyOrder::New();
    order->SetMyAllianceId(S("abc"));
    order->args->recruitmentStatus = static_cast<RecruitmentStatus>(status);
    order->args->recruitmentPolicy = static_cast<RecruitmentPolicy>(policy);
    order->args->playerLevelRequired = level;
    order->args->playerBattleRankRequired = rank;
    return OrderRef(order);
}

// Banner and description are short fixed texts here, so a refusal comes from the status or the
// policy.
OrderRef Create(std::int32_t status, std::int32_t policy) {
    auto order = AllianceCreateOrder::New();
    order->args->allianceId = S("newa");
    order->args->banner = S("b7");
    order->args->recruitmentStatus = static_cast<RecruitmentStatus>(status);
    order->args->recruitmentPolicy = static_cast<RecruitmentPolicy>(policy);
    order->args->description = S("new");
    return OrderRef(order);
}

// Builds texts of an exact length from one repeated letter. Status and policy are not set, so that
// only the lengths are under test.
OrderRef CreateWith(std::size_t bannerLength, std::size_t descriptionLength) {
    auto order = AllianceCreateOrder::New();
    order->args->allianceId = S("newa");
    order->args->banner = S(std::string(bannerLength, 'b').c_str());
    order->args->description = S(std::string(descriptionLength, 'd').c_str());
    return OrderRef(order);
}

// Changes the texts of the existing alliance abc, with the same length scheme as CreateWith. The
// two builders let one pair of limits be tried on both orders.
OrderRef Summary(std::size_t bannerLength, std::size_t descriptionLength) {
    auto order = ChangeAllianceSummaryOrder::New();
    order->SetMyAllianceId(S("abc"));
    order->args->banner = S(std::string(bannerLength, 'b').c_str());
    order->args->description = S(std::string(descriptionLength, 'd').c_str());
    return OrderRef(order);
}

// For rows where the content matters and not the length. The text passes through a C string, so a
// zero byte would cut it short and cannot be tested this way.
OrderRef SummaryText(const std::string& banner, const std::string& description) {
    auto order = ChangeAllianceSummaryOrder::New();
    order->SetMyAllianceId(S("abc"));
    order->args->banner = S(banner.c_str());
    order->args->description = S(description.c_str());
    return OrderRef(order);
}

// The amount is signed, so a row can try a negative donation, which would otherwise mean taking
// money out.
OrderRef Donate(std::int32_t amount) {
    auto order = AllianceDonationOrder::New();
    order->SetMyAllianceId(S("abc"));
    order->args->donationSC = amount;
    return OrderRef(order);
}

// Index and size are set separately, so a row can forge one while the other stays sound, as in
// History(-1, 2) and History(0, -2).
OrderRef History(std::int32_t pageIndex, std::int32_t pageSize) {
    auto order = AllianceHistoryOrder::New();
    order->SetMyAllianceId(S("abc"));
    order->args->pageIndex = pageIndex;
    order->args->pageSize = pageSize;
    return OrderRef(order);
}

// One row of the table: who sends the order, how to build it and the exact code expected. The
// order is kept as a builder, so each use gets a fresh object and no result is carried over from
// an earlier run.
struct HostileCase {
    const char* name;
    const char* requester;
    std::function<OrderRef()> order;
    VR code;
};

// Joins the requester's play state and the states of abc and xyz into one text. Both alliances are
// included because some rows are sent from one and name the other.
std::string Snapshot(AllianceOrdersWorld& w, const char* requester) {
    return ToJsonText(w.P(requester)->GetPlayState().Get()) + "|" +
           ToJsonText(w.abc->GetState().Get()) + "|" + ToJsonText(w.xyz->GetState().Get());
}

// Length rows go one past the limit, 129 for a banner and 1025 for a description, with the other
// text at 4, so the limit that refuses is known. The p2 row breaks both limits at once and still
// expects the permission code, which pins the rank check ahead of the length checks.
std::vector<HostileCase> Cases() {
    // The lambdas that use this capture it by copy, so they stay valid after this function has
    // returned.
    const std::int32_t huge = std::numeric_limits<std::int32_t>::max();
    return {
        {"rank: past the last rank", "p1", [] { return Rank(9); }, VR::NewRankIsInvalid},
        {"rank: negative", "p1", [] { return Rank(-1); }, VR::NewRankIsInvalid},
        {"policy: a status out of range", "p1", [] { return Policy(5, 0, 1, 0); }, VR::InvalidArgs},
        {"policy: a policy out of range", "p1", [] { return Policy(0, 9, 1, 0); }, VR::InvalidArgs},
        {"policy: a negative level requirement", "p1", [] { return Policy(0, 0, -1, 0); },
         VR::InvalidArgs},
        {"policy: a negative battle rank requirement", "p1", [] { return Policy(0, 0, 1, -3); },
         VR::InvalidArgs},
        {"create: a status out of range", "f1", [] { return Create(7, 0); }, VR::InvalidArgs},
        {"create: a policy out of range", "f1", [] { return Create(0, -2); }, VR::InvalidArgs},
        {"create: a banner past its limit", "f1", [] { return CreateWith(129, 4); },
         VR::InvalidArgs},
        {"create: a description past its limit", "f1", [] { return CreateWith(4, 1025); },
         VR::InvalidArgs},
        {"summary: a banner past its limit", "p1", [] { return Summary(129, 4); }, VR::InvalidArgs},
        {"summary: a description past its limit", "p1", [] { return Summary(4, 1025); },
         VR::InvalidArgs},
        {"summary: no permission before the limits", "p2", [] { return Summary(129, 1025); },
         VR::RankDoesntHavePermissionToChangeSummary},
        {"summary: an escape in the banner", "p1", [] { return SummaryText("\x1b[2Jb", "d"); },
         VR::InvalidArgs},
        {"summary: a line break in the description", "p1",
         [] { return SummaryText("b", "one\ntwo"); }, VR::InvalidArgs},
        {"summary: a C1 control in the description", "p1",
         [] { return SummaryText("b", "c1\xc2\x9b"); }, VR::InvalidArgs},
        {"policy: a level requirement past the top level", "p1",
         [=] { return Policy(0, 0, huge, 0); }, VR::InvalidArgs},
        {"policy: a battle rank requirement past the top rank", "p1",
         [=] { return Policy(0, 0, 1, huge); }, VR::InvalidArgs},
        {"policy: naming another alliance", "p1",
         [] {
             OrderRef order = Policy(0, 0, 1, 0);
             // Starts from a sound order for abc and swaps only the alliance id, so the refusal is
             // about membership. The cast to a reference throws if the order does not implement
             // the interface, so a wrong row cannot pass unnoticed.
             dynamic_cast<IMyAllianceOrder&>(*order).SetMyAllianceId(S("xyz"));
             return order;
         },
         VR::RequesterIsNotInAlliance},
        {"summary: naming another alliance", "p1",
         [] {
             OrderRef order = SummaryText("b", "d");
             dynamic_cast<IMyAllianceOrder&>(*order).SetMyAllianceId(S("xyz"));
             return order;
         },
         VR::RequesterIsNotInAlliance},
        {"donation: naming another alliance", "p3",
         [] {
             OrderRef order = Donate(1);
             // A donation of 1 is a small sound amount, which keeps the amount checks out of this
             // row.
             dynamic_cast<IMyAllianceOrder&>(*order).SetMyAllianceId(S("xyz"));
             return order;
         },
         VR::RequesterIsNotInAlliance},
        {"application: from a member of another alliance", "q2",
         [] {
             // Here the alliance named is a real one and the sender is what is wrong: q2 already
             // belongs to another.
             auto order = AllianceSendApplicationOrder::New();
             order->args->allianceId = S("abc");
             return OrderRef(order);
         },
         VR::PlayerIsInAllianceAlready},
        {"donation: negative", "p3", [] { return Donate(-10); }, VR::InvalidArgs},
        {"donation: more than held", "p3", [=] { return Donate(huge); }, VR::NotEnoughMON},
        {"history: a negative page", "p3", [] { return History(-1, 2); }, VR::InvalidArgs},
        {"history: another alliance's page", "p3",
         [] {
             OrderRef order = History(0, 2);
             dynamic_cast<IMyAllianceOrder&>(*order).SetMyAllianceId(S("xyz"));
             return order;
         },
         VR::RequesterIsNotInAlliance},
        {"history: a negative page size", "p3", [] { return History(0, -2); }, VR::InvalidArgs},
        {"history: a page past its size limit", "p3", [=] { return History(0, huge); },
         VR::InvalidArgs},
    };
}

// The initializer runs during static initialization, and the stored bool exists only to give that
// call a place. The table lists the order class of each row, repeats included, so the two rank
// rows give the same name twice.
const bool kTable = ::Vorn::Tarnwick::Game::Orders::Tests::Hostile::AddTable("alliance orders", [] {
    std::vector<std::string> names;
    for (const HostileCase& c : Cases())
        names.push_back(c.order()->GetClass()->name);
    return names;
});

TEST_F(AllianceOrdersTest, ForgedArgumentsAreRefusedAndChangeNothing) {
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new world for each row keeps one row's effects from hiding or causing another's
        // failure.
        AllianceOrdersWorld w;
        const std::string before = Snapshot(w, c.requester);
        OrderRef order = c.order();
        HostRun run;
        // An empty message means that the host ran the order without an error escaping. A refusal
        // must arrive as a response, not as an exception.
        EXPECT_EQ(MessageOf([&] { run = w.RunAs(c.requester, order); }), "");
        EXPECT_FALSE(run.validated);
        // Comparing names instead of numbers makes a failure readable. The exact code matters,
        // since a row refused for another reason would not prove its own check.
        EXPECT_EQ(Name(CodeOf(run)), Name(c.code));
        // The response is the sole target written, so nothing is sent on to any other state.
        EXPECT_EQ(TargetNames(run), std::vector<std::string>{"ResponseManifest"});
        EXPECT_EQ(Snapshot(w, c.requester), before);
    }
}

// The longest banner and description still pass.
TEST_F(AllianceOrdersTest, BannerAndDescriptionAtTheirLimitsPass) {
    AllianceOrdersWorld w;
    // These are the values one below the refused 129 and 1025, so the two tests together fix the
    // limits as inclusive.
    HostRun run = w.RunAs("p1", Summary(128, 1024));
    EXPECT_EQ(Name(CodeOf(run)), Name(VR::Passed));
    EXPECT_EQ(U(w.abc->GetBanner()), std::string(128, 'b'));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::Game::Model::Orders::Alliances::Tests
