// The alliance leaderboard and its league choice over the real play rules and alliance rules of
// a reference with three leagues and a season: the filter and the first page, the wait for the
// opened alliance's summary, the villains, paging, the league choice, the score's low bits, the
// reset date, the texts, and every end of a wait releasing the screen once.
#include "BoardDoubles.h"
#include "ChatTestWorld.h"

#include "ClientKit/Notifications/Records.h"
#include "ClientKit/Operations/IOperation.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Localization/testing/CatalogueDouble.h"
#include "UI/Screens/AllianceNew/Leaderboards/Leaderboard.h"
#include "UI/Screens/AllianceNew/Leaderboards/LeaderboardSort.h"
#include "UI/Screens/AllianceNew/Leaderboards/RankingsRewards.h"
#include "UI/Widgets/LabelMarkup.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::Testing {

using AllianceRules = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules;
namespace Ops = ::Vorn::ClientKit::Operations;

namespace {

using Common::Chat::Testing::World;
using ObjectRef = ferrox::Ref<System::Object>;
using GroupEntry = ::Vorn::ClientKit::Leaderboards::GroupLeaderboardEntry;
using Entries = ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<GroupEntry>>;
using RA = ::Vorn::Tarnwick::Game::Model::Reference::Alliances::AWLeagueRef;
using SeasonRef = ::Vorn::Tarnwick::Game::Model::Reference::Alliances::SeasonRef;

// The world and the orders are fresh for each test, but the counters and lists are static, because
// the callbacks handed to the view models are lambdas without captures and can reach nothing else.
// SetUp and TearDown therefore have to empty them by hand.
class LeaderboardTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The last argument adds the three leagues, the rewards and season s1 to the world's
        // reference, where League and Alliance look them up.
        world = std::make_unique<World>(false, 6, kBoardLeagues);
        orders = ferrox::New<BoardOrders>();
        blocks = 0;
        shownSort.clear();
        rewardsShown = 0;
    }
    void TearDown() override {
        // The digests and orders go before the world because the digests' rules were built on its
        // reference. Dropping the string catalogues keeps one test's texts out of the next.
        made.clear();
        orders = nullptr;
        world.reset();
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    ferrox::Ref<RA> League(const char* id) { return world->reference->Get<RA>(S(id)); }
    // Alliance rules named `name`, in league `league` of season s1 (none: no season).
    ferrox::Ref<AllianceRules> Alliance(const char* name, const char* league = "amber",
                                        std::int32_t level = 4, std::int32_t members = 7) {
        auto rules = AllianceRules::New(nullptr, world->reference.Get());
        rules->SetTimeProvider(world->clock.Get());
        // The default state has to exist before GetState is used below, as the season state filled
        // in further down is part of it.
        rules->ApplyDefaultAllianceState();
        auto state = rules->GetState();
        state->name = S(name);
        state->displayName = S(name);
        state->banner = S("banner_fox");
        state->level = level;
        state->membersCount = members;
        // A summary without the bastion, as a listed alliance's digest holds it.
        state->bastion = nullptr;
        // With a null league the season state stays at its default, which is how a test gets an
        // alliance without a season.
        if (league) {
            state->allianceSeasonState->lastActiveSeason =
                world->reference->Get<SeasonRef>(S("s1"));
            state->allianceSeasonState->lastActiveLeague = League(league);
        }
        return rules;
    }
    ferrox::Ref<BoardDigest> Digest(const char* name, bool summary, const char* league = "amber") {
        auto digest = ferrox::New<BoardDigest>();
        digest->rules = Alliance(name, league);
        digest->validSummary = summary;
        return digest;
    }
    // Opens the real view model on doubles: requests stay in `orders`, and the callbacks only
    // count or record, so no other screen is needed.
    ferrox::Ref<LeaderboardViewModel> Open(const ferrox::Ref<BoardDigest>& digest) {
        LeaderboardServices s;
        s.playInfo = world->rules;
        s.orders = orders;
        s.allianceDigest = digest;
        s.itemFactory = AllianceLeaderboardItemViewModelFactory::Static(
            [](ObjectRef alliance, std::int32_t score, std::int32_t place, Mode mode) {
                // The rows are the real view models, so their fallbacks and summary requests are
                // exercised as well.
                return ObjectRef(LeaderboardItemViewModel::New(alliance, score, place, mode));
            });
        s.showRewards = System::Action<>::Static([] { ++rewardsShown; });
        s.showSort = ShowAllianceLeaderboardSort::Static(
            [](LeagueRefPtr league, ferrox::Ref<LeagueApplied> apply) {
                shownSort.push_back(league ? Text(league->id) : "none");
                applied = apply;
            });
        // `blocks` is the number of disable calls minus the enable calls. One open wait gives 1, a
        // free screen gives 0, and a wait released twice would show as -1.
        s.enableScreen =
            Common::EnableScreenCommand::Static([](bool on) { blocks += on ? -1 : 1; });
        s.allianceDigestFactory = BoardDigestFactory::Static([](ferrox::StringRef name) {
            auto digest = ferrox::New<BoardDigest>();
            // Without a capture the world is reached through its static pointer. The digest starts
            // with no valid summary, so each row has to ask for one, and `made` keeps it for the
            // test to inspect.
            digest->rules = AllianceRules::New(nullptr, World::s_World->reference.Get());
            digest->rules->ApplyDefaultAllianceState();
            digest->rules->GetState()->name = name;
            made.push_back(digest);
            return ObjectRef(digest);
        });
        return LeaderboardViewModel::New(s);
    }
    // Answers the last request with `count` alliances "A0".. scored from 1000 down.
    void Answer(std::int32_t count) {
        auto entries = Entries::New();
        // Answer(3) gives A0 with score 1000 and rank 1 down to A2 with 998 and rank 3. Answer(0)
        // sends an empty list, not a null one.
        for (std::int32_t i = 0; i < count; ++i) {
            auto entry = ferrox::New<GroupEntry>();
            entry->groupName = S(("A" + std::to_string(i)).c_str());
            entry->score = 1000 - i;
            entry->rank = i + 1;
            entries->Add(entry);
        }
        // Stops before a null callback is invoked when no request was sent. A failed ASSERT leaves
        // only this helper, and the calling test runs on.
        ASSERT_TRUE(orders->answer);
        orders->answer->Invoke(entries);
    }

    std::unique_ptr<World> world;
    ferrox::Ref<BoardOrders> orders;
    static inline std::int32_t blocks = 0;
    static inline std::int32_t rewardsShown = 0;
    static inline std::vector<std::string> shownSort;
    // The callback the league choice would invoke on Apply; a test invokes it in the dialog's
    // place.
    static inline ferrox::Ref<LeagueApplied> applied;
    static inline std::vector<ferrox::Ref<BoardDigest>> made;
};

TEST_F(LeaderboardTest, AValidSummaryFiltersByItsLeagueAndLoadsTheFirstPageAtOnce) {
    auto vm = Open(Digest("Home", true, "gold"));
    EXPECT_EQ(Text(vm->rankFilter()->get_value()->id), "gold");
    ASSERT_EQ(orders->asks.size(), 1u);
    const BoardOrders::Ask& ask = orders->asks[0];
    // The name is made of the season id, the league id and a fixed ending, so s1 and gold give
    // this board.
    EXPECT_EQ(ask.board, "s1_gold_AW_V3");
    // The bounds span the whole 32-bit range, so no alliance is left out by its score. The minimum
    // is written as a subtraction because 2147483648 does not fit an int and cannot simply be
    // negated as one.
    EXPECT_EQ(ask.min, -2147483647 - 1);
    EXPECT_EQ(ask.max, 2147483647);
    EXPECT_EQ(ask.page, 0);
    EXPECT_EQ(ask.size, 10);
    EXPECT_FALSE(ask.ascending);
    EXPECT_EQ(blocks, 1);
    Answer(3);
    EXPECT_EQ(blocks, 0);
    auto rows = vm->alliances();
    ASSERT_EQ(rows->get_Count(), 3);
    // The response's order, each row a digest of its own that asks for its summary.
    EXPECT_EQ(Text(rows->get_Item(0)->name()->get_value()), "A0");
    EXPECT_EQ(rows->get_Item(0)->score()->get_value(), 1000);
    // Places count from 1, so the row at index 2 holds place 3.
    EXPECT_EQ(rows->get_Item(2)->place()->get_value(), 3);
    ASSERT_EQ(made.size(), 3u);
    // One request per row: building the row asks for the summary, and nothing asks again.
    EXPECT_EQ(made[1]->summaryRequests, 1);
    EXPECT_EQ(Text(vm->statusString()->get_value()), "");
    // The operation ending after its answer releases nothing more.
    orders->operation->Finish();
    EXPECT_EQ(blocks, 0);
    vm->Destroy();
}

TEST_F(LeaderboardTest, WithoutASummaryTheScreenWaitsAndThenLoadsTheLowestLeague) {
    auto home = Digest("Home", false, "gold");
    auto vm = Open(home);
    // No page can be asked for yet. The one block counted below belongs to the summary request.
    EXPECT_EQ(home->summaryRequests, 1);
    EXPECT_TRUE(orders->asks.empty());
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(Text(vm->statusString()->get_value()),
              "requesting source alliance digest summary...");
    // The lowest index, though the reference lists it second.
    EXPECT_EQ(Text(vm->rankFilter()->get_value()->id), "bronze");
    // Sync marks the summary valid before it calls the handlers, so the view model already finds
    // it valid when it reacts.
    home->Sync();
    ASSERT_EQ(orders->asks.size(), 1u);
    // The alliance itself is in gold, yet bronze is requested: the league picked while the summary
    // was missing stays the filter after it arrives.
    EXPECT_EQ(orders->asks[0].board, "s1_bronze_AW_V3");
    // The summary's wait is over; the page's holds the screen.
    EXPECT_EQ(blocks, 1);
    // An empty list is still an answer. It ends the wait and leaves its own status text.
    Answer(0);
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(Text(vm->statusString()->get_value()), "empty response");
    vm->Destroy();
}

TEST_F(LeaderboardTest, EveryEndOfAWaitReleasesTheScreenOnce) {
    // A summary request that ends unanswered.
    auto home = Digest("Home", false);
    auto vm = Open(home);
    EXPECT_EQ(blocks, 1);
    // Finish only reports the operation's final status. The summary stays invalid, as it would
    // after a request that failed.
    home->summaryOperation->Finish();
    EXPECT_EQ(blocks, 0);
    vm->Destroy();
    // The wait was already released, so a second release by Destroy would bring the count to -1.
    EXPECT_EQ(blocks, 0);

    // A page request that ends unanswered, then a late answer.
    vm = Open(Digest("Home", true));
    EXPECT_EQ(blocks, 1);
    orders->operation->Finish();
    EXPECT_EQ(blocks, 0);
    // No newer request has replaced this one, so its late answer still fills the page. The screen
    // was freed when the operation ended and must not be freed again.
    Answer(2);
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(vm->alliances()->get_Count(), 2);

    // A page request out when the screen goes.
    vm->PageNext();
    EXPECT_EQ(blocks, 1);
    // Nothing will answer this request any more, so Destroy itself has to give the screen back.
    vm->Destroy();
    EXPECT_EQ(blocks, 0);

    // Offline nothing is sent and nothing blocks; the summary's offline request neither.
    orders->offline = true;
    vm = Open(Digest("Home", true));
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(Text(vm->statusString()->get_value()), "operation is null");
    vm->Destroy();
    auto offlineHome = Digest("Home", false);
    // The digest then returns null from RequestSummary, which is the same case for the summary's
    // wait.
    offlineHome->offline = true;
    vm = Open(offlineHome);
    EXPECT_EQ(blocks, 0);
    vm->Destroy();
}

// The opened alliance's summary arriving again reloads the page: the first request's answer,
// late, must not mix its rows into the page that the second request fills, and an answer
// delivered twice lists its page once.
TEST_F(LeaderboardTest, OnlyTheLastPageRequestsAnswerFillsThePageAndOnlyOnce) {
    auto home = Digest("Home", false);
    auto vm = Open(home);
    home->Sync();
    ASSERT_EQ(orders->asks.size(), 1u);
    // BoardOrders keeps only the latest callback, so the first one is saved before the second
    // request overwrites it.
    const ferrox::Ref<Tarnwick::Game::Play::GroupLeaderboardReceived> first = orders->answer;
    home->Sync();
    ASSERT_EQ(orders->asks.size(), 2u);
    // The count is 1 and not 2: the first request's hold ended when the second took over.
    EXPECT_EQ(blocks, 1);

    // The stale list has three rows and the real answer two, so the counts below tell which list
    // filled the page. Scores and ranks do not matter here and are left unset.
    auto stale = Entries::New();
    for (const char* name : {"Old0", "Old1", "Old2"}) {
        auto entry = ferrox::New<GroupEntry>();
        entry->groupName = S(name);
        stale->Add(entry);
    }
    first->Invoke(stale);
    EXPECT_EQ(vm->alliances()->get_Count(), 0);
    EXPECT_EQ(blocks, 1); // the second request still holds the screen
    EXPECT_EQ(Text(vm->statusString()->get_value()), "reloading page...");

    const ferrox::Ref<Tarnwick::Game::Play::GroupLeaderboardReceived> second = orders->answer;
    Answer(2);
    EXPECT_EQ(blocks, 0);
    ASSERT_EQ(vm->alliances()->get_Count(), 2);
    EXPECT_EQ(Text(vm->alliances()->get_Item(0)->name()->get_value()), "A0");
    // The same callback is used again, now with the three-row list. A count that stays at 2 shows
    // that a callback is spent after its first answer.
    second->Invoke(stale);
    EXPECT_EQ(vm->alliances()->get_Count(), 2);
    EXPECT_EQ(blocks, 0);

    // A reload that sends nothing (offline) drops the answer still out as well.
    vm->PageNext();
    // PageNext's request is still out when PagePrevious reloads offline. That reload clears the
    // rows and sends nothing, yet it must still outdate this callback, or three old rows would
    // appear.
    const ferrox::Ref<Tarnwick::Game::Play::GroupLeaderboardReceived> third = orders->answer;
    orders->offline = true;
    vm->PagePrevious();
    EXPECT_EQ(Text(vm->statusString()->get_value()), "operation is null");
    third->Invoke(stale);
    EXPECT_EQ(vm->alliances()->get_Count(), 0);
    vm->Destroy();
    EXPECT_EQ(blocks, 0);

    // An answer that comes back before the request returns is the page's own.
    orders->offline = false;
    // BoardOrders now invokes the callback inside the request call, before the view model has
    // received the operation. The three rows show that such an early answer is not taken for a
    // stale one.
    orders->answerAtOnce = stale;
    vm = Open(Digest("Home", true));
    EXPECT_EQ(vm->alliances()->get_Count(), 3);
    vm->Destroy();
    EXPECT_EQ(blocks, 0);
}

TEST_F(LeaderboardTest, NoSeasonMeansNoRequestAndNoResetDate) {
    // Without a season no board name can be built, so the request stops before anything is sent or
    // blocked.
    auto vm = Open(Digest("Home", true, nullptr));
    EXPECT_TRUE(orders->asks.empty());
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(Text(vm->statusString()->get_value()), "leaderboard name is null or empty");
    // MinValue stands for "no reset date" in this view model.
    EXPECT_TRUE(vm->leaderboardResetDate()->get_value() == System::DateTime::MinValue());
    EXPECT_EQ(vm->alliances()->get_Count(), 0);
    vm->Destroy();

    vm = Open(Digest("Home", true));
    // The date is the endDate of season s1 in the reference text, 2026-03-10.
    const System::DateTime reset = vm->leaderboardResetDate()->get_value();
    EXPECT_EQ(reset.Year(), 2026);
    EXPECT_EQ(reset.Month(), 3);
    EXPECT_EQ(reset.Day(), 10);
    vm->Destroy();
}

TEST_F(LeaderboardTest, PagesStayWithinTheirBoundsAndReloadEvenWhenUnchanged) {
    auto vm = Open(Digest("Home", true));
    Answer(10);
    // Ten rows fill a page exactly, which ties the answers below to the page size.
    EXPECT_EQ(vm->alliances()->get_Count(), vm->pageSize()->get_value());
    // Page 0 is the lower bound, so the number stays at 0, but the page is asked for again.
    vm->PagePrevious();
    Answer(10);
    EXPECT_EQ(orders->asks.back().page, 0);
    // Starting from page 0, 99 steps reach page 99 and the other 21 stay there, which proves the
    // upper bound.
    for (int i = 0; i < 120; ++i) {
        vm->PageNext();
        Answer(10);
    }
    EXPECT_EQ(orders->asks.back().page, 99);
    EXPECT_EQ(vm->pageNumber()->get_value(), 99);
    // The page number can no longer change, so the number of requests is what shows that the
    // reload still happens.
    const std::size_t asked = orders->asks.size();
    vm->PageNext();
    EXPECT_EQ(orders->asks.size(), asked + 1);
    EXPECT_EQ(orders->asks.back().page, 99);
    Answer(9);
    EXPECT_EQ(vm->alliances()->get_Count(), 9);
    EXPECT_EQ(blocks, 0);
    vm->Destroy();
}

TEST_F(LeaderboardTest, TheVillainsStartAtPageZeroAndTheirRowsArePoints) {
    auto vm = Open(Digest("Home", true));
    Answer(10);
    // Moving to page 1 first makes the page 0 below a real reset and not just the starting value.
    vm->PageNext();
    Answer(10);
    // Setting the mode is enough to reload; no other call sends the request.
    vm->mode()->set_value(Mode::Villains);
    // The villains' board name holds the season but no league, so the league filter plays no part
    // in it.
    EXPECT_EQ(orders->asks.back().board, "s1_VILL_V3");
    EXPECT_EQ(orders->asks.back().page, 0);
    Answer(2);
    auto rows = vm->alliances();
    ASSERT_EQ(rows->get_Count(), 2);
    // The row takes its kind from the mode it was made in. It is not our own either, as the
    // answered names are A0 and A1 and the opened alliance is Home.
    EXPECT_TRUE(rows->get_Item(0)->isBossItem()->get_value());
    EXPECT_FALSE(rows->get_Item(0)->isOurItem()->get_value());
    vm->mode()->set_value(Mode::Wars);
    // The league filter outlives the visit to the villains: amber is used again on the way back.
    EXPECT_EQ(orders->asks.back().board, "s1_amber_AW_V3");
    vm->Destroy();
}

TEST_F(LeaderboardTest, AChosenLeagueReloadsFromPageZero) {
    auto vm = Open(Digest("Home", true));
    Answer(10);
    vm->PageNext();
    Answer(10);
    // The current filter goes along with the click so that the choice can open with it selected.
    vm->ClickRank();
    ASSERT_EQ(shownSort.size(), 1u);
    EXPECT_EQ(shownSort[0], "amber");
    ASSERT_TRUE(applied);
    // Stands in for Apply in the dialog. Page 1 was showing, so the page 0 below shows that a new
    // league starts over.
    applied->Invoke(League("gold"));
    EXPECT_EQ(orders->asks.back().board, "s1_gold_AW_V3");
    EXPECT_EQ(orders->asks.back().page, 0);
    EXPECT_EQ(Text(vm->rankFilter()->get_value()->id), "gold");
    Answer(1);
    vm->ShowRewards();
    EXPECT_EQ(rewardsShown, 1);
    // The static would otherwise keep the callback alive after this test, since neither SetUp nor
    // TearDown clears it.
    applied = nullptr;
    vm->Destroy();
}

TEST_F(LeaderboardTest, AnswersBecomeRowsWithTheScoresLowBitsAndNamelessOnesAreLeftOut) {
    auto vm = Open(Digest("Home", true));
    auto entries = Entries::New();
    // A score arrives as 64 bits and the row keeps the low 32 as a signed number. 2147483648 is
    // 2^31 and turns into -2147483648; 4294967297 is 2^32 + 1 and turns into 1; -3 fits and stays.
    const std::pair<const char*, std::int64_t> answered[] = {
        {"Big", 2147483648LL}, {"", 5}, {"Huge", 4294967297LL}, {"Small", -3}};
    for (const auto& [name, score] : answered) {
        auto entry = ferrox::New<GroupEntry>();
        entry->groupName = S(name);
        entry->score = score;
        entries->Add(entry);
    }
    orders->answer->Invoke(entries);
    auto rows = vm->alliances();
    // Four entries give three rows: the one without a name is dropped, and Huge moves up to index
    // 1.
    ASSERT_EQ(rows->get_Count(), 3);
    EXPECT_EQ(rows->get_Item(0)->score()->get_value(), -2147483647 - 1);
    EXPECT_EQ(Text(rows->get_Item(1)->name()->get_value()), "Huge");
    EXPECT_EQ(rows->get_Item(1)->score()->get_value(), 1);
    EXPECT_EQ(rows->get_Item(2)->score()->get_value(), -3);
    vm->Destroy();
}

TEST_F(LeaderboardTest, ARowShowsItsFallbacksUntilItsSummaryArrives) {
    auto digest = Digest("Foxes", false, "gold");
    auto row = LeaderboardItemViewModel::New(digest, 77, 4, Mode::Wars);
    // Building the row is what sends the summary request.
    EXPECT_EQ(digest->summaryRequests, 1);
    // The name is shown at once, while the values below wait for the summary even though the rules
    // already hold level 4 and 7 members.
    EXPECT_EQ(Text(row->name()->get_value()), "Foxes");
    EXPECT_EQ(Text(row->image()->get_value()), "");
    EXPECT_EQ(row->level()->get_value(), 0);
    // The alliance is in gold, but until the summary is valid the row shows rank 1 and the bronze
    // icon.
    EXPECT_EQ(row->rank()->get_value(), 1);
    EXPECT_EQ(Text(row->rankIcon()->get_value()), "league_bronze");
    EXPECT_EQ(row->members()->get_value(), 0);
    EXPECT_EQ(row->membersMax()->get_value(), 0);
    digest->Sync();
    EXPECT_EQ(Text(row->image()->get_value()), "banner_fox");
    EXPECT_EQ(row->level()->get_value(), 4);
    EXPECT_EQ(row->members()->get_value(), 7);
    // The maximum comes from the play rules and not from this test's data, so it is only checked
    // to be above zero.
    EXPECT_GT(row->membersMax()->get_value(), 0);
    row->Destroy();
    // Destroy has to unsubscribe from the digest. Removing the only handler leaves the list null.
    EXPECT_FALSE(digest->handlers);
}

TEST_F(LeaderboardTest, TheScreensTextsAndOtherPlayersNamesEscaped) {
    Localization::Testing::InstallCatalogues({{"en",
                                               {{{"", "IDS_RANK"}, "Rank"},
                                                {{"", "IDS_PAGE"}, "Page"},
                                                {{"", "IDS_LEADERBOARDS_RESETS_ON"}, "Resets on"},
                                                {{"", "IDS_LVL_X_IN_BRACKETS"}, "(Lv {0})"}}}});
    EXPECT_EQ(Text(RankFilterText(League("gold"))), "Rank(3)");
    // A null league counts as index 0 instead of being read.
    EXPECT_EQ(Text(RankFilterText(nullptr)), "Rank(0)");
    EXPECT_EQ(Text(PageText(0)), "Page 0");
    EXPECT_EQ(Text(ResetDateText(S("3/10/26").Get())), "Resets on [FFDB11]3/10/26[-]");
    // The bracketed tags are label markup: the maximum is tinted and set as a subscript, and the
    // current count stays plain.
    EXPECT_EQ(Text(MembersText(7, 30)), "7[sub][FFDB11]/30[-][/sub]");
    EXPECT_EQ(Text(NameLevelText(S("foxes").Get(), 4)), "FOXES [39A2FA](Lv 4)[-]");
    // A typed colour stays text: the name shows as typed (upper-cased), only the level is tinted.
    const ferrox::StringRef typed = NameLevelText(S("[e8833e]x[-]").Get(), 1);
    const auto runs = Vorn::UI::Widgets::ParseMarkup(typed->View());
    // Two runs are expected: the name with its trailing space in the default colour, then the
    // tinted level. Had the typed brackets worked as markup, the first run would be a coloured "X"
    // without them.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, u"[E8833E]X[-] ");
    EXPECT_EQ(runs[0].color, (Vorn::UI::Widgets::MarkupColor{}));
    const System::DateTime end =
        System::DateTime::Create(2026, 3, 10, 0, 0, 0, 0, System::DateTimeKind::Utc);
    // One day in three styles: en-US without leading zeros, de-DE with the day first, and ja-JP
    // with a four-digit year.
    EXPECT_EQ(ShortDateText(end, "en-US"), "3/10/26");
    EXPECT_EQ(ShortDateText(end, "de-DE"), "10.03.26");
    EXPECT_EQ(ShortDateText(end, "ja-JP"), "2026/03/10");
}

ferrox::Ref<OndraEngine::GameObject> Part(const ferrox::Ref<OndraEngine::GameObject>& parent,
                                          const char* name) {
    // Builds one named child the way a prefab would hold it. The caller then adds the widget it
    // needs.
    auto go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// The screen as its prefab holds it, its rows made like the row prefab.
TEST_F(LeaderboardTest, TheScreenShowsThePageAndEnablesPagingByWhatItHolds) {
    Localization::Testing::InstallCatalogues(
        {{"en",
          {{{"", "IDS_RANK"}, "Rank"},
           {{"", "IDS_PAGE"}, "Page"},
           {{"", "IDS_LEADERBOARDS_RESETS_ON"}, "Resets"},
           {{"", "IDS_LVL_X_IN_BRACKETS"}, "({0})"},
           {{"", "IDS_ALLIANCE_LEADERBOARD_ITEM_FUNDS"}, "Funds"},
           {{"", "IDS_ALLIANCE_LEADERBOARD_ITEM_POINTS"}, "Points"}}}},
        "en-US");
    auto go = OndraEngine::GameObject::New(S("AllianceLeaderboardScreen").Get());
    auto view = go->AddComponent<LeaderboardView>();
    // The widgets and the row factory are in place before set_viewModel, because the texts checked
    // right after that call are written during it.
    view->RankLabel = Part(go, "Rank")->AddComponent<UILabel>();
    view->DateLabel = Part(go, "Date")->AddComponent<UILabel>();
    view->PageLabel = Part(go, "Page")->AddComponent<UILabel>();
    view->RankButton = Part(go, "RankButton")->AddComponent<UIButton>();
    view->RewardsButton = Part(go, "Rewards")->AddComponent<UIButton>();
    view->NextPageButton = Part(go, "Next")->AddComponent<UIButton>();
    view->PreviousPageButton = Part(go, "Previous")->AddComponent<UIButton>();
    view->NoDataFoundGroup = Part(go, "NoData");
    view->ItemsLayout = Part(go, "Items")->AddComponent<UIVirtualGrid>();
    view->Setup(LeaderboardItemFactory::Static([]() -> ObjectRef {
        auto row = OndraEngine::GameObject::New(S("AllianceLeaderboardItem").Get());
        auto item = row->AddComponent<LeaderboardItemView>();
        item->NameLevelLabel = Part(row, "Name")->AddComponent<UILabel>();
        item->FundsLabel = Part(row, "Caption")->AddComponent<UILabel>();
        item->FundsValueLabel = Part(row, "Score")->AddComponent<UILabel>();
        // The factory hands back the view component and not its game object, as the list expects a
        // view.
        return ObjectRef(item);
    }));
    auto vm = Open(Digest("Home", true, "gold"));
    view->set_viewModel(vm);
    EXPECT_EQ(Text(view->RankLabel->get_text()), "Rank(3)");
    EXPECT_EQ(Text(view->PageLabel->get_text()), "Page 0");
    EXPECT_TRUE(view->DateLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(view->DateLabel->get_text()), "Resets [FFDB11]3/10/26[-]");
    // On page 0 there is no page to go back to.
    EXPECT_FALSE(view->PreviousPageButton->get_isEnabled());
    // The request is still out, but a page without rows already counts as "no data".
    EXPECT_TRUE(view->NoDataFoundGroup->get_activeSelf());
    Answer(10);
    EXPECT_FALSE(view->NoDataFoundGroup->get_activeSelf());
    // A full page of ten suggests more may follow, so paging on is allowed. The nine rows of the
    // next page switch it off.
    EXPECT_TRUE(view->NextPageButton->get_isEnabled());
    ASSERT_EQ(view->ItemsLayout->get_transform()->get_childCount(), 10);
    auto first = view->ItemsLayout->get_transform()->GetChild(0)->get_gameObject();
    // Rows are named by index with five digits, so the first one is "00000".
    EXPECT_EQ(Text(first->get_name()), "00000");
    auto row = first->GetComponent<LeaderboardItemView>();
    EXPECT_EQ(Text(row->FundsValueLabel->get_text()), "1000");
    EXPECT_EQ(Text(row->FundsLabel->get_text()), "Funds");
    vm->PageNext();
    Answer(9);
    EXPECT_EQ(Text(view->PageLabel->get_text()), "Page 1");
    EXPECT_TRUE(view->PreviousPageButton->get_isEnabled());
    EXPECT_FALSE(view->NextPageButton->get_isEnabled());
    // The villains: no rewards or league choice, every score in points.
    vm->mode()->set_value(Mode::Villains);
    Answer(1);
    EXPECT_FALSE(view->RewardsButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->RankButton->get_gameObject()->get_activeSelf());
    // The row is looked up again because the page was refilled after the change of mode.
    row = view->ItemsLayout->get_transform()
              ->GetChild(0)
              ->get_gameObject()
              ->GetComponent<LeaderboardItemView>();
    EXPECT_EQ(Text(row->FundsLabel->get_text()), "Points");
    // The view lets go of its view model first, so its bindings are gone before the objects and
    // the view model are destroyed.
    view->set_viewModel(nullptr);
    OndraEngine::Object::Destroy(go.Get());
    vm->Destroy();
}

// --- the season's rewards over the same reference

std::string RewardLines(const ferrox::Ref<RankingsRewards::LineCollection>& lines) {
    using Type = RankingsRewards::LeagueRewardViewModelType;
    // Writes the list as one string with a space before each line: a letter for the type, then its
    // numbers. Title 1 gives " T1", and a band of league 2 from 1 to 10 gives " A2(1-10)".
    std::string out;
    for (std::int32_t i = 0; i < lines->get_Count(); ++i) {
        const auto line = lines->get_Item(i);
        switch (line->type()->get_value()) {
        case Type::Title:
            out += " T" + std::to_string(line->rank()->get_value());
            break;
        case Type::AdditionalTitle:
            out += " A" + std::to_string(line->rank()->get_value()) + "(" +
                   std::to_string(line->rankFrom()->get_value()) + "-" +
                   std::to_string(line->rankTo()->get_value()) + ")";
            break;
        case Type::Item:
            out += " I" + std::to_string(line->count()->get_value());
            break;
        case Type::Currency:
            // Only the end of the sprite name is kept: a count of 40 with "ui_icon_currency_AF"
            // gives " C40AF". A name shorter than the prefix would make substr throw.
            out += " C" + std::to_string(line->count()->get_value()) +
                   Text(RankingsRewards::CurrencySprite(line->currency()->get_value()))
                       .substr(std::string("ui_icon_currency_").size());
            break;
        }
    }
    return out;
}

TEST_F(LeaderboardTest, ARunningSeasonListsEveryLeaguesRewardsByRank) {
    auto digest = Digest("Home", true);
    // The digest's alliance is in amber, yet all three leagues are listed. The reward `top` gives
    // 40 alliance funds and, through `members`, 50 of the other currency; its experience of 0 gets
    // no line. The reward `all` gives the "I4" that closes each league's block.
    auto vm = RankingsRewards::RankingsRewardsViewModel::New(world->rules, digest, nullptr,
                                                             System::Action<>::Static([] {}));
    EXPECT_TRUE(vm->isSeasonActive()->get_value());
    EXPECT_TRUE(vm->hasRewards()->get_value());
    EXPECT_EQ(vm->dateEnd()->get_value().Day(), 10);
    // Rank 0 has no league; the top-ten band of league 2 before its every-alliance reward; an
    // alliance reward without funds or members' reward gives its experience only.
    EXPECT_EQ(RewardLines(vm->ranksRewards()),
              " T1 A1(-1--1) I4 T2 A2(1-10) C40AF C50HC A2(-1--1) I4 T3 A3(-1--1) I4");
    vm->Destroy();
    // Once the end date has passed the season counts as over: nothing was granted.
    world->clock->now =
        System::DateTime::Create(2026, 3, 11, 0, 0, 0, 0, System::DateTimeKind::Utc);
    // The clock now stands one day past the end date. A new view model is made over the same
    // digest, so only the time differs from the first half.
    auto after = RankingsRewards::RankingsRewardsViewModel::New(world->rules, digest, nullptr,
                                                                System::Action<>::Static([] {}));
    EXPECT_FALSE(after->isSeasonActive()->get_value());
    EXPECT_FALSE(after->hasRewards()->get_value());
    EXPECT_EQ(after->ranksRewards()->get_Count(), 0);
    after->Destroy();
}

// The rewards dialog and its lines as their prefabs hold them.
TEST_F(LeaderboardTest, TheRewardsDialogShowsEachLineInItsGroup) {
    Localization::Testing::InstallCatalogues(
        {{"en",
          {{{"", "IDS_RANK"}, "Rank"},
           {{"", "IDS_CROSS"}, "x"},
           {{"", "IDS_ALLIANCE_XP"}, "alliance XP"},
           {{"", "IDS_ALLIANCES_WITH_RANKS_X_X_WILL_GET"}, "ranks {0}-{1}"},
           {{"", "IDS_ALL_RANK_X_ALLIANCES_WILL_GET"}, "all of league {0}"},
           {{"", "IDS_LEADERBOARDS_WILL_RESET_AND_PRIZES_WILL_BE_GIVEN_ON"}, "until {0}"}}}},
        "en-US");
    auto go = OndraEngine::GameObject::New(S("RankingsRewardsView").Get());
    auto view = go->AddComponent<RankingsRewards::RankingsRewardsView>();
    view->DateLabel = Part(go, "Date")->AddComponent<UILabel>();
    view->LeagueRewardsListGrid = Part(go, "Grid")->AddComponent<UIWidgetGrid>();
    // Each group is a child of its own with its texts inside it, so hiding a group hides its texts
    // as well.
    view->Setup(RankingsRewards::LeagueRewardsViewFactory::Static([]() -> ObjectRef {
        auto line = OndraEngine::GameObject::New(S("LeagueRewardsView").Get());
        auto item = line->AddComponent<RankingsRewards::LeagueRewardsView>();
        item->TitleGroup = Part(line, "Title");
        item->TitleLabel = Part(item->TitleGroup, "Text")->AddComponent<UILabel>();
        item->AdditionalTitleGroup = Part(line, "Band");
        item->AdditionalTitleLabel =
            Part(item->AdditionalTitleGroup, "Text")->AddComponent<UILabel>();
        item->ItemGroup = Part(line, "Item");
        item->ItemDescLabel = Part(item->ItemGroup, "Text")->AddComponent<UILabel>();
        item->CurrencyGroup = Part(line, "Currency");
        item->CurrencyIcon = Part(item->CurrencyGroup, "Icon")->AddComponent<UISprite>();
        item->CurrencyLabel = Part(item->CurrencyGroup, "Text")->AddComponent<UILabel>();
        return ObjectRef(item);
    }));
    auto vm = RankingsRewards::RankingsRewardsViewModel::New(
        world->rules, Digest("Home", true), nullptr, System::Action<>::Static([] {}));
    view->set_viewModel(vm);
    // The date appears in the en-US style because that is the locale installed with the catalogue
    // above.
    EXPECT_EQ(Text(view->DateLabel->get_text()), "until 3/10/26");
    auto lines = view->LeagueRewardsListGrid->get_transform();
    // One grid child is made for each reward line, in the list's order, which is why the indices
    // below can be read off the string of the test before.
    ASSERT_EQ(lines->get_childCount(), vm->ranksRewards()->get_Count());
    // Index 4 is league 2's top-ten band, and 5 and 6 are the two currencies that belong to it.
    const auto line = [&](std::int32_t i) {
        return lines->GetChild(i)
            ->get_gameObject()
            ->GetComponent<RankingsRewards::LeagueRewardsView>();
    };
    // " T1 A1(-1--1) I4 T2 A2(1-10) C40AF C50HC ...": each line shows only its own group.
    EXPECT_EQ(Text(line(0)->get_gameObject()->get_name()), "00");
    EXPECT_TRUE(line(0)->TitleGroup->get_activeSelf());
    EXPECT_FALSE(line(0)->ItemGroup->get_activeSelf());
    EXPECT_EQ(Text(line(0)->TitleLabel->get_text()), "Rank 1");
    EXPECT_EQ(Text(line(1)->AdditionalTitleLabel->get_text()), "all of league 1");
    EXPECT_EQ(Text(line(2)->ItemDescLabel->get_text()), "[04F1F3]4x[-] alliance XP");
    EXPECT_EQ(Text(line(4)->AdditionalTitleLabel->get_text()), "ranks 1-10");
    EXPECT_TRUE(line(5)->CurrencyGroup->get_activeSelf());
    EXPECT_EQ(Text(line(5)->CurrencyIcon->get_spriteName()), "ui_icon_currency_AF");
    EXPECT_EQ(Text(line(6)->CurrencyLabel->get_text()), "[FEC900]x50[-]");
    view->set_viewModel(nullptr);
    OndraEngine::Object::Destroy(go.Get());
    vm->Destroy();
}

TEST_F(LeaderboardTest, TheRewardsListRefusesALineOfAnotherKindBeforeMakingItsView) {
    static std::int32_t madeViews = 0;
    // A static keeps its value if the test runs again in the same process, so it is set back here
    // and not only initialised.
    madeViews = 0;
    auto go = OndraEngine::GameObject::New(S("RankingsRewardsView").Get());
    auto view = go->AddComponent<RankingsRewards::RankingsRewardsView>();
    view->LeagueRewardsListGrid = Part(go, "Grid")->AddComponent<UIWidgetGrid>();
    view->Setup(RankingsRewards::LeagueRewardsViewFactory::Static([]() -> ObjectRef {
        ++madeViews;
        auto line = OndraEngine::GameObject::New(S("LeagueRewardsView").Get());
        return ObjectRef(line->AddComponent<RankingsRewards::LeagueRewardsView>());
    }));
    // CreateItem is called directly, without a view model on the dialog, so nothing but the line's
    // class can cause the exception.
    EXPECT_EQ(Raised([&] { view->CreateItem(ferrox::New<ForeignRewardLine>()); }),
              "System.NotImplementedException: The rewards list shows only its own lines.");
    // Zero views and an empty grid show that the class check runs before the factory.
    EXPECT_EQ(madeViews, 0);
    EXPECT_EQ(view->LeagueRewardsListGrid->get_transform()->get_childCount(), 0);
    OndraEngine::Object::Destroy(go.Get());
}

// --- the league choice

class LeaderboardSortTest : public LeaderboardTest {
protected:
    // Clears the static records first, so a test can open the choice and count from zero. Apply
    // and Close are recorded apart: `chosen` gets the league's id and `closes` counts how often
    // the dialog was asked to close.
    ferrox::Ref<AllianceLeaderboardSortViewModel> OpenSort(LeagueRefPtr preselected) {
        chosen.clear();
        closes = 0;
        return AllianceLeaderboardSortViewModel::New(
            world->rules, AllianceLeaderboardSortItemViewModelFactory::Static([](LeagueRefPtr l) {
                return ObjectRef(AllianceLeaderboardSortItemViewModel::New(l));
            }),
            std::move(preselected),
            LeagueApplied::Static([](LeagueRefPtr l) { chosen.push_back(Text(l->id)); }),
            System::Action<>::Static([] { ++closes; }));
    }
    // One character per row, so "-x-" means that the second of three is selected. A faulty double
    // selection would show as a second x.
    static std::string Selected(const ferrox::Ref<SortItems>& rows) {
        std::string out;
        for (std::int32_t i = 0; i < rows->get_Count(); ++i)
            out += rows->get_Item(i)->selected()->get_value() ? "x" : "-";
        return out;
    }
    static inline std::vector<std::string> chosen;
    static inline std::int32_t closes = 0;
};

TEST_F(LeaderboardSortTest, RowsFollowTheReferenceWithTheFilterPreselected) {
    auto vm = OpenSort(League("bronze"));
    auto rows = vm->items();
    ASSERT_EQ(rows->get_Count(), 3);
    std::vector<std::string> labels;
    for (std::int32_t i = 0; i < rows->get_Count(); ++i)
        labels.push_back(Text(SortItemText(rows->get_Item(i)->leagueIndex()->get_value(),
                                           rows->get_Item(i)->leagueName()->get_value().Get())));
    // The rows keep the order of the reference and are not sorted by index, so amber with index 2
    // comes before bronze with index 1.
    EXPECT_EQ(labels, (std::vector<std::string>{"2. AMBER", "1. BRONZE", "3. GOLD"}));
    EXPECT_EQ(Selected(rows), "-x-");
    // The preselected league counts as chosen, so Apply hands it back without a tap.
    vm->ClickApply();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(chosen, (std::vector<std::string>{"bronze"}));
    vm->Destroy();
}

TEST_F(LeaderboardSortTest, ATapSelectsOnlyItsRowAndApplyHandsItBack) {
    auto vm = OpenSort(nullptr);
    auto rows = vm->items();
    EXPECT_EQ(Selected(rows), "---");
    // Nothing chosen: Apply only closes.
    vm->ClickApply();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(chosen.empty());
    // Two taps on different rows leave one mark, so the second tap has to clear the first.
    rows->get_Item(0)->Click();
    rows->get_Item(2)->Click();
    EXPECT_EQ(Selected(rows), "--x");
    // Close reports no league but leaves the selection alone, which is why the Apply below still
    // hands back gold.
    vm->ClickClose();
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(chosen.empty());
    vm->ClickApply();
    EXPECT_EQ(chosen, (std::vector<std::string>{"gold"}));
    vm->Destroy();
}

// The registered row factory makes each row from its prefab without a parent (the dialog puts it
// under its grid), not under the screens' root.
TEST_F(LeaderboardSortTest, TheRegisteredRowFactoryMakesRowsWithoutAParent) {
    auto c = DI::Container::New();
    // Static so that the lambda registered below can reach it without a capture.
    static ferrox::Ref<OndraEngine::GameObject> ui2d;
    ui2d = OndraEngine::GameObject::New(S("UI2D").Get());
    c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
        [](ferrox::Ref<DI::Container>) -> ObjectRef { return ferrox::New<BoardPrefabs>(); });
    // The screens' root is registered too, so a factory that used it as the parent would be seen
    // in the log as "@UI2D".
    c->Register<OndraEngine::Transform>(
        S("UI2D"), [](ferrox::Ref<DI::Container>) { return ui2d->get_transform(); });
    // The log is shared by all tests and has to be empty before the factory runs.
    BoardPrefabs::Asked().clear();
    ferrox::New<ScheduleDialogRegistration>()->Register(c.Get());
    ObjectRef made = c->Resolve<AllianceLeaderboardSortItemViewFactory>()->Invoke();
    auto* row = dynamic_cast<AllianceLeaderboardSortItemView*>(made.Get());
    ASSERT_NE(row, nullptr);
    // Checked on the row itself as well as in the log, so a parent set after the request would
    // also be noticed.
    EXPECT_FALSE(row->get_transform()->get_parent());
    EXPECT_EQ(BoardPrefabs::Asked(),
              (std::vector<std::string>{"AllianceLeaderboardSortItemView@-"}));
    OndraEngine::Object::Destroy(row->get_gameObject().Get());
    OndraEngine::Object::Destroy(ui2d.Get());
    // The static would otherwise keep a reference to the destroyed object after the test.
    ui2d = nullptr;
}

// The dialog as its prefab holds it, its rows made like the row prefab.
TEST_F(LeaderboardSortTest, TheDialogNamesItsRowsInOrderAndMarksTheSelectedOne) {
    auto go = OndraEngine::GameObject::New(S("AllianceLeaderboardSortView").Get());
    auto view = go->AddComponent<AllianceLeaderboardSortView>();
    view->ItemsRoot = Part(go, "Items")->AddComponent<UIGrid>();
    view->ApplyButton = Part(go, "Apply")->AddComponent<UIButton>();
    // Each call builds a new row holding the label and the marker that the checks below read.
    view->Setup(AllianceLeaderboardSortItemViewFactory::Static([]() -> ObjectRef {
        auto row = OndraEngine::GameObject::New(S("AllianceLeaderboardSortItemView").Get());
        auto item = row->AddComponent<AllianceLeaderboardSortItemView>();
        item->LeagueName = Part(row, "Name")->AddComponent<UILabel>();
        item->SelectedGroup = Part(row, "Selected");
        return ObjectRef(item);
    }));
    auto vm = OpenSort(League("gold"));
    view->set_viewModel(vm);
    auto rows = view->ItemsRoot->get_transform();
    ASSERT_EQ(rows->get_childCount(), 3);
    const auto row = [&](std::int32_t i) {
        return rows->GetChild(i)->get_gameObject()->GetComponent<AllianceLeaderboardSortItemView>();
    };
    // These rows are named with three digits, unlike the two of the rewards lines and the five of
    // the leaderboard's.
    EXPECT_EQ(Text(row(0)->get_gameObject()->get_name()), "000");
    EXPECT_EQ(Text(row(2)->LeagueName->get_text()), "3. GOLD");
    EXPECT_TRUE(row(2)->SelectedGroup->get_activeSelf());
    EXPECT_FALSE(row(0)->SelectedGroup->get_activeSelf());
    // A row that is not selected has a blue label, about 64/255 red and 241/255 blue. The
    // tolerance of 0.01 is wider than one step of an 8-bit channel (1/255, about 0.004), so
    // rounding cannot fail the check.
    const OndraEngine::Color blue = row(0)->LeagueName->get_color();
    EXPECT_NEAR(blue.r, 64.0f / 255.0f, 0.01f);
    EXPECT_NEAR(blue.b, 241.0f / 255.0f, 0.01f);
    EXPECT_NEAR(row(2)->LeagueName->get_color().g, 1.0f, 0.01f);
    // The tap goes to the view model only. Both markers below must follow through the bindings,
    // without the view being set up again.
    vm->items()->get_Item(0)->Click();
    EXPECT_TRUE(row(0)->SelectedGroup->get_activeSelf());
    EXPECT_FALSE(row(2)->SelectedGroup->get_activeSelf());
    view->set_viewModel(nullptr);
    OndraEngine::Object::Destroy(go.Get());
    vm->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Leaderboards::Testing
