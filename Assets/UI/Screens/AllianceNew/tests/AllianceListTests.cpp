// The alliance rows and the landing page of a player without an alliance, over the real play
// rules and alliance rules: a row's values before and after its alliance's summary, its tap,
// the suggestion request answered (none, twenty, in order), failed and left unanswered, and
// the change of the player's alliance.
#include "AllianceTestWorld.h"
#include "ClientKit/Notifications/Records.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/AllianceNew/AllianceInfoItem.h"
#include "UI/Screens/AllianceNew/AllianceNonMember.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Screens/AllianceNew/SearchAlliance/SearchAlliance.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing {

namespace Q = ::Vorn::Tarnwick::Game::Operators;
using DigestLinqList = ::Vorn::Plexa::Collections::Generic::LinqList<ferrox::Ref<System::Object>>;

// Keeps the suggestion request's callbacks; every other query is not asked by these screens.
class KeptRequests final : public System::Object, public Q::IVornOnRequests {
    FERROX_CLASS(KeptRequests, System::Object)
public:
    KeptRequests() = default;
    // The value -1 means that no suggestion request has been sent. A sent one stores the count it
    // was given, which the landing test reads as 20; an offline one returns earlier and leaves -1
    // in place.
    std::int32_t asked = -1;
    // While this is set, both request methods return null before they record anything, so counts,
    // handlers and operation stay as the last sent request left them. It stands for a request that
    // could not be sent, as distinct from one that was sent and failed.
    bool offline = false;
    // SuggestAlliances and FindAlliances share this slot and the two below, and each request sent
    // overwrites them. A test therefore answers or fails the latest request, and has to copy what
    // it needs of an older one before the next goes out.
    ferrox::Ref<Q::DigestListHandler> answer;
    ferrox::Ref<Q::QueryFail> fail;
    // A fresh operation for each request sent. The tests keep a reference to it across the view
    // model's Destroy and then read its terminated flag, which tells whether the pending request
    // was stopped.
    ferrox::Ref<KeptOperation> operation;
    // Nothing is answered here: the handlers are stored and the caller gets an operation at once,
    // so the test decides when the answer or failure comes by invoking answer or fail itself.
    ferrox::Ref<System::Object> SuggestAlliances(std::int32_t count,
                                                 ferrox::Ref<Q::DigestListHandler> onResponse,
                                                 ferrox::Ref<Q::QueryFail> onFail) override {
        if (offline)
            return nullptr;
        asked = count;
        answer = std::move(onResponse);
        fail = std::move(onFail);
        operation = ferrox::New<KeptOperation>();
        return operation;
    }
// The body of each query these screens should not make. ADD_FAILURE marks the test as failed
// without stopping it, and the null return lets the calling code run on, so the remaining checks
// are still reported.
#define VORN_NOT_ASKED(...)                                                                        \
    {                                                                                              \
        ADD_FAILURE() << "not asked by the alliance lists";                                        \
        return nullptr;                                                                            \
    }
    // One name search as it was sent. The searches are kept in a list, not just the last one, so a
    // test can count them and so prove that a refused search sent nothing.
    struct Find {
        std::int32_t page, size;
        std::string name;
    };
    std::vector<Find> finds;
    // Works as SuggestAlliances does, but appends its arguments to finds. The name is copied into
    // a std::string through Text, so the record does not depend on the caller's string object.
    ferrox::Ref<System::Object> FindAlliances(std::int32_t page, std::int32_t size,
                                              ferrox::StringRef name,
                                              ferrox::Ref<Q::DigestListHandler> onResponse,
                                              ferrox::Ref<Q::QueryFail> onFail) override {
        if (offline)
            return nullptr;
        finds.push_back({page, size, Text(name)});
        answer = std::move(onResponse);
        fail = std::move(onFail);
        operation = ferrox::New<KeptOperation>();
        return operation;
    }
    // Each VORN_NOT_ASKED() from here on is the body of the declaration before it, although the
    // layout puts the next declaration on the same line. A new query needs both its declaration
    // and a body of its own.
    ferrox::Ref<System::Object> RequestInvites(ferrox::Ref<Q::InviteListHandler>,
                                               ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> RequestApplications(
            ferrox::Ref<Q::ApplicationListHandler>, ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> FindPlayerByNickname(
            ferrox::StringRef, ferrox::Ref<Q::TextHandler>, ferrox::Ref<Q::QueryFail>,
            ferrox::Ref<Q::QueryDone>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> GetPlayersInRoom(
            ferrox::StringRef, ferrox::Ref<Q::ShortcutListHandler>,
            ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> SendRoomMessage(
            ferrox::StringRef, ferrox::Ref<::Vorn::Tarnwick::Game::Model::Chat::TextMessage>,
            ferrox::Ref<Q::QueryDone>, ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> LeaveRoom(ferrox::StringRef,
                                                               ferrox::Ref<Q::QueryDone>,
                                                               ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> JoinRoom(ferrox::StringRef,
                                                              ferrox::Ref<Q::QueryDone>,
                                                              ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> GetPlayerAlliance(
            ferrox::Ref<Q::TextHandler>, ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> RequestAllianceRoster(
            ferrox::StringRef, std::int32_t, std::int32_t, ferrox::Ref<Q::RosterHandler>,
            ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> RequestAllianceStateAttributes(
            ferrox::StringRef, ferrox::Ref<Q::StringList>, ferrox::Ref<Q::AttributesHandler>,
            ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> RequestPlayerAllyState(
            ferrox::StringRef, ferrox::Ref<Q::AllyStateHandler>, ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED() ferrox::Ref<System::Object> GetAttributesForPlayers(
            ferrox::Ref<Q::StringList>, ferrox::Ref<Q::StringList>,
            ferrox::Ref<Q::PlayersAttributesHandler>, ferrox::Ref<Q::QueryFail>) override
        VORN_NOT_ASKED()
#undef VORN_NOT_ASKED
};
// Keeps the leaderboard requests of the range searches.
class KeptBoards final : public System::Object, public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(KeptBoards, System::Object)
public:
    KeptBoards() = default;
    // The arguments of one range query, after the view model has filled in and limited the range.
    // A search with the minimum 20 alone is recorded with min 20, max 99999, page 0, size 15 and
    // ascending true.
    struct Ask {
        std::string board;
        std::int32_t min, max, page, size;
        bool ascending;
    };
    std::vector<Ask> asks;
    ferrox::Ref<Tarnwick::Game::Play::GroupLeaderboardReceived> answer;
    // Records the query and keeps its answer handler. The operation it returns is not stored, so a
    // board request's termination can't be read here; the range tests look at the view model's
    // state instead.
    ferrox::Ref<System::Object> GetGroupLeaderboardByScore(
        ferrox::StringRef board, std::int32_t min, std::int32_t max, std::int32_t page,
        std::int32_t size, bool ascending,
        ferrox::Ref<Tarnwick::Game::Play::GroupLeaderboardReceived> onResponse) override {
        asks.push_back({Text(board), min, max, page, size, ascending});
        answer = std::move(onResponse);
        return ferrox::New<KeptOperation>();
    }
    // Set only by GetGroupLeaderboardByScoreOrFail. In a test's first range search, a handler
    // found here shows that the view model chose the query that can report a failure.
    ferrox::Ref<System::Action<>> fail;
    // Keeps the failure handler and passes the rest on to the plain query. One request thus makes
    // exactly one entry in asks, and answer and fail belong to that same request.
    ferrox::Ref<System::Object> GetGroupLeaderboardByScoreOrFail(
        ferrox::StringRef board, std::int32_t min, std::int32_t max, std::int32_t page,
        std::int32_t size, bool ascending,
        ferrox::Ref<Tarnwick::Game::Play::GroupLeaderboardReceived> onResponse,
        ferrox::Ref<System::Action<>> onFailure) override {
        fail = std::move(onFailure);
        return GetGroupLeaderboardByScore(std::move(board), min, max, page, size, ascending,
                                          std::move(onResponse));
    }
};
FERROX_DESCRIBE(KeptBoards) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

FERROX_DESCRIBE(KeptRequests) {
    builder.AddInterface(ferrox::ClassOf<Q::IVornOnRequests>());
}

// Stands before the unnamed namespace and so has external linkage, which lets another source file
// call it. Both fakes are registered under the same assembly name; a further ferrox test class in
// these tests belongs in this list too.
void RegisterAllianceListTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<KeptRequests>(image, "AllianceNewTests");
    ferrox::RegisterClass<KeptBoards>(image, "AllianceNewTests");
}

namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using Status = Terms::RecruitmentStatus;
using Policy = Terms::RecruitmentPolicy;

// The fixture of the landing page and the row tests. The delegates it builds are lambdas without
// captures, so what they record goes to static places: opened for the tapped rows and s_world for
// navigations and screen blocks.
class AllianceListTest : public AllianceWorld {
protected:
    void SetUp() override {
        AllianceWorld::SetUp();
        requests = ferrox::New<KeptRequests>();
        // The list is static and outlives each fixture object, so it is emptied both here and in
        // TearDown. Otherwise a row opened in one test would be counted in the next, and its
        // digest would be kept alive between them.
        opened.clear();
    }
    void TearDown() override {
        if (requests) {
            // The kept handlers are dropped by hand before the fake itself. Whatever they hold is
            // then released before the base world is torn down, even if something else still has a
            // reference to the fake.
            requests->answer = nullptr;
            requests->fail = nullptr;
        }
        requests = nullptr;
        opened.clear();
        AllianceWorld::TearDown();
    }
    // The tap action given to the rows: it appends the digest to opened, so a test sees both
    // whether a row opened and which alliance it passed on.
    static ferrox::Ref<OpenAlliance> Recorder() {
        return OpenAlliance::Static([](ObjectRef digest) { opened.push_back(digest); });
    }
    // Makes a digest over real alliance rules. The fixed 3, 2 and 9 come out in the row as the
    // required member level, the required battle rank and the number of members. Take care with
    // the order: this helper takes the policy before the status, while NewAlliance takes the
    // status first.
    ferrox::Ref<TestDigest> Listed(const std::string& id, Policy policy, Status status) {
        auto digest = ferrox::New<TestDigest>();
        digest->rules = NewAlliance(id, status, policy, 3, 2, 9);
        return digest;
    }
    // Building the view model is enough to send the suggestion request: right after this call
    // requests->asked is 20 and the screen is blocked. Set requests->offline before calling it,
    // not after.
    ferrox::Ref<AllianceNonMemberViewModel> MakeLanding() {
        AllianceNonMemberServices s;
        s.info = rules;
        s.playerDigest = playerDigest;
        s.vornOnRequests = requests;
        s.itemsFactory = AllianceInfoItemViewModelFactory::Static([](ObjectRef digest) {
            return ObjectRef(AllianceInfoItemViewModel::New(digest, Recorder()));
        });
        s.landingPage = System::Action<>::Static([] { s_world->navigations.push_back("landing"); });
        // Disabling the screen adds one to blocks and enabling it takes one away. A balance of 0
        // means each block was released once: a forgotten release leaves 1, and a release too many
        // gives -1, so both fail the same check.
        s.enableScreen =
            Common::EnableScreenCommand::Static([](bool on) { s_world->blocks += on ? -1 : 1; });
        return AllianceNonMemberViewModel::New(s);
    }
    ferrox::Ref<KeptRequests> requests;
    static inline std::vector<ObjectRef> opened;
};

TEST_F(AllianceListTest, ARowShowsTheDefaultsUntilItsSummaryAndOpensOnlyThen) {
    auto digest = Listed("Night_Owls", Policy::Closed, Status::Closed);
    digest->rules->GetState()->banner = S("banner_07");
    // The alliance's information is complete, yet the digest says its summary is not valid. The
    // row has to go by that mark: it asks for the summary once and shows defaults, even though the
    // real values could already be read.
    digest->validSummary = false;
    auto row = AllianceInfoItemViewModel::New(digest, Recorder());
    EXPECT_EQ(digest->summaryRequests, 1);
    EXPECT_EQ(row->icon()->get_value(), nullptr);
    EXPECT_EQ(Text(row->allianceName()->get_value()), "");
    EXPECT_EQ(row->allianceLevel()->get_value(), 1);
    EXPECT_EQ(row->allianceBattleRank()->get_value(), 1);
    EXPECT_EQ(row->membersCount()->get_value(), 0);
    EXPECT_EQ(row->requiredMemberLevel()->get_value(), 0);
    // The default is Open although this alliance is closed in both policy and status, so the check
    // fails if the row reads the rules too early. The same goes for the name, which is empty and
    // not Night_Owls.
    EXPECT_EQ(row->recruitmentExclusivity()->get_value(), RecruitmentPolicy::Open);
    EXPECT_FALSE(row->isLocked()->get_value());
    // A tap before the summary is ignored and not remembered: opened holds just one entry after
    // the later tap, not two.
    row->Open();
    EXPECT_TRUE(opened.empty());

    // Delivers the summary to the handlers registered on the digest. The row made earlier changes
    // in place, so its views need no new view model.
    digest->SyncSummary();
    EXPECT_EQ(Text(row->icon()->get_value()), "banner_07");
    EXPECT_EQ(Text(row->allianceName()->get_value()), "Night_Owls");
    EXPECT_EQ(row->membersCount()->get_value(), 9);
    EXPECT_EQ(row->requiredMemberLevel()->get_value(), 3);
    EXPECT_EQ(row->requiredBattleRank()->get_value(), 2);
    EXPECT_EQ(row->recruitmentExclusivity()->get_value(), RecruitmentPolicy::Closed);
    EXPECT_TRUE(row->isLocked()->get_value());
    row->Open();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Get(), static_cast<System::Object*>(digest.Get()));

    // No banner name: no icon.
    digest->rules->GetState()->banner = S("");
    // The row goes on listening after its first summary. This second one takes the icon away
    // again, as null and not as an empty name.
    digest->SyncSummary();
    EXPECT_EQ(row->icon()->get_value(), nullptr);
    row->Destroy();
    // The digest outlives its row, so Destroy has to take the row's handler off it; a handler left
    // here would call into a destroyed row at the next summary.
    EXPECT_TRUE(digest->summaryHandlers.empty());
}

TEST_F(AllianceListTest, TwentySuggestionsAreListedInTheAnswersOrder) {
    auto vm = MakeLanding();
    EXPECT_EQ(requests->asked, 20);
    EXPECT_EQ(blocks, 1);
    // The list exists and is empty while the answer is awaited, so a view can bind to it at once.
    EXPECT_EQ(vm->items()->get_Count(), 0);
    auto answer = DigestLinqList::New();
    std::vector<ferrox::Ref<TestDigest>> digests;
    for (int i = 0; i < 20; ++i) {
        // The names run down from A19 to A0. That is neither the order of the numbers nor
        // alphabetical order in either direction, so a list that sorted its rows would fail the
        // comparison below.
        digests.push_back(Listed("A" + std::to_string(19 - i), Policy::Applications, Status::Open));
        answer->Add(digests.back());
    }
    requests->answer->Invoke(answer);
    EXPECT_EQ(blocks, 0);
    auto items = vm->items();
    ASSERT_EQ(items->get_Count(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Text(items->get_Item(i)->allianceName()->get_value()),
                  "A" + std::to_string(19 - i));
    EXPECT_EQ(vm->allianceCreationCost()->get_value(), rules->GetAllianceCreationCostHC());
    vm->Destroy();
    // The rows went with the screen: they listen to their alliances no more.
    for (auto& d : digests)
        EXPECT_TRUE(d->summaryHandlers.empty());
}

TEST_F(AllianceListTest, EveryEndOfTheSuggestionRequestReleasesTheScreen) {
    struct Case {
        const char* what;
        // Each number selects what the test does to the request below. Only case 3 acts before the
        // view model is made, because offline has to be known when the request is attempted.
        int end; // 0 empty answer, 1 failure, 2 destruction, 3 offline (nothing sent)
    } const cases[] = {
        {"no groups", 0}, {"failure", 1}, {"left before the answer", 2}, {"offline", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once, and it runs TearDown after the loop. Tearing
        // down first and setting up again therefore keeps the pairs matched and gives each case
        // new fakes and a blocks count of its own.
        TearDown();
        SetUp();
        requests->offline = c.end == 3;
        auto vm = MakeLanding();
        // Offline the constructor already leaves the balance at 0: no answer will ever come to
        // release the screen, so a block left behind here would last.
        EXPECT_EQ(blocks, c.end == 3 ? 0 : 1);
        if (c.end == 0)
            requests->answer->Invoke(DigestLinqList::New());
        if (c.end == 1)
            requests->fail->Invoke();
        // Taken before Destroy so that its state can be read afterwards. It is null in the offline
        // case, and only the case that leaves before the answer looks into it.
        auto operation = requests->operation;
        if (c.end != 2) {
            EXPECT_EQ(blocks, 0);
            EXPECT_EQ(vm->items()->get_Count(), 0);
        }
        vm->Destroy();
        // Checked again after Destroy for two different reasons. In the unanswered case Destroy
        // itself has to bring the balance from 1 to 0; in the others it is 0 already, and a second
        // release would make it -1.
        EXPECT_EQ(blocks, 0);
        if (c.end == 2)
            EXPECT_TRUE(operation->terminated);
        // No end of the suggestion request tells the player anything, a failure included: the page
        // just stays without suggestions.
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(AllianceListTest, AChangeOfThePlayersAllianceGoesToTheLandingPage) {
    auto vm = MakeLanding();
    requests->answer->Invoke(DigestLinqList::New());
    // Goes over a copy of the handlers, since a handler may take itself off the digest while it
    // runs, and changing a vector during a loop over it would make the loop's iterators invalid.
    for (auto& h : std::vector(playerDigest->allianceHandlers))
        h->Invoke();
    // Comparing the whole list also proves that the landing page was opened only once for the
    // change.
    EXPECT_EQ(navigations, std::vector<std::string>{"landing"});
    vm->Destroy();
    EXPECT_TRUE(playerDigest->allianceHandlers.empty());
}

// --- the search

class SearchAllianceTest : public AllianceListTest {
protected:
    // The base goes first, because MakeSearch needs both the requests it makes and the boards made
    // here. TearDown runs the other way round: this class drops its own fakes before the base
    // takes the world down.
    void SetUp() override {
        AllianceListTest::SetUp();
        boards = ferrox::New<KeptBoards>();
        s_known.clear();
    }
    void TearDown() override {
        if (boards) {
            boards->answer = nullptr;
            boards->fail = nullptr;
        }
        boards = nullptr;
        s_known.clear();
        AllianceListTest::TearDown();
    }
    // Builds a search over both fakes: name searches arrive in requests->finds and range searches
    // in boards->asks. Unlike the landing page it sends nothing when made; a test has to call
    // Search.
    ferrox::Ref<SearchAlliance::SearchAllianceViewModel> MakeSearch() {
        SearchAlliance::SearchAllianceServices s;
        s.orders = boards;
        s.vornOnRequests = requests;
        // The digests the leaderboard names become: found among those the test made.
        s.digestFactory = SearchAlliance::DigestFactory::Static([](ferrox::StringRef id) {
            for (auto& d : s_known)
                if (Text(d->rules->GetName()) == Text(id))
                    return ObjectRef(d);
            // A name that was not made with Known gives a null digest. Asking twice for the same
            // name gives the same digest object, not a new one.
            return ObjectRef();
        });
        s.allianceFactory = SearchAlliance::AllianceFactory::Static([](ObjectRef digest) {
            return ObjectRef(AllianceInfoItemViewModel::New(digest, Recorder()));
        });
        s.enableScreen =
            Common::EnableScreenCommand::Static([](bool on) { s_world->blocks += on ? -1 : 1; });
        s.showMessage = Common::MessageDialogCommand::Static(
            [](ferrox::StringRef caption, ferrox::StringRef message,
               ferrox::Ref<System::Action<>> onClose) -> ferrox::Ref<System::Action<>> {
                // Records the message with its close action and hands back an action that does
                // nothing. No dialog is shown, so the tests judge a refused search by the number
                // of messages alone.
                s_world->messages.push_back({Text(caption), Text(message), onClose, nullptr});
                return System::Action<>::Static([] {});
            });
        return SearchAlliance::SearchAllianceViewModel::New(s);
    }
    // Registers the digest for the digest factory, which looks it up when a leaderboard answer is
    // turned into results; call it before that answer is invoked.
    ferrox::Ref<TestDigest> Known(const std::string& id, Status status) {
        auto d = Listed(id, Policy::Applications, status);
        s_known.push_back(d);
        return d;
    }
    ferrox::Ref<KeptBoards> boards;
    static inline std::vector<ferrox::Ref<TestDigest>> s_known;
};

using Mode = SearchAlliance::SearchMode;
using SearchAlliance::OptionalInt;

TEST_F(SearchAllianceTest, RangesAreCheckedAndSentWithinBounds) {
    // An end that is left out is filled in, and an end outside 0 to 99999 is moved to the nearest
    // bound: 20 alone is sent as 20 to 99999, and 1 to 200000 as 1 to 99999. Two cases are
    // refused, a minimum above the maximum and a range with no end at all.
    struct Case {
        const char* what;
        OptionalInt min, max;
        bool sent;
        std::int32_t sentMin, sentMax;
    } const cases[] = {
        {"20 to 10", 20, 10, false, 0, 0},
        {"20 alone", 20, std::nullopt, true, 20, 99999},
        {"5 as maximum alone", std::nullopt, 5, true, 0, 5},
        {"-3 sent as 0", -3, 7, true, 0, 7},
        {"none", std::nullopt, std::nullopt, false, 0, 0},
        {"above the top", 1, 200000, true, 1, 99999},
    };
    // Both kinds of range follow the same rules and differ only in the properties they read and
    // the board they ask. Each case runs with a new view model, so no value is left from the case
    // before.
    for (Mode mode : {Mode::ByRank, Mode::ByLevel}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            boards->asks.clear();
            messages.clear();
            auto vm = MakeSearch();
            vm->searchMode()->set_value(mode);
            auto min = mode == Mode::ByRank ? vm->minRank() : vm->minLevel();
            auto max = mode == Mode::ByRank ? vm->maxRank() : vm->maxLevel();
            min->set_value(c.min);
            max->set_value(c.max);
            EXPECT_EQ(vm->canSearch()->get_value(), c.sent);
            // Search is called even when canSearch is false. It has to refuse by itself, with one
            // message and no request, since the button's state alone would not stop a direct call.
            vm->Search();
            // An ASSERT and not an EXPECT, because the lines below read asks[0], which does not
            // exist when nothing was sent.
            ASSERT_EQ(boards->asks.size(), c.sent ? 1u : 0u);
            EXPECT_EQ(messages.size(), c.sent ? 0u : 1u);
            if (c.sent) {
                EXPECT_EQ(boards->asks[0].board,
                          mode == Mode::ByRank ? "RankByReqBR" : "RankByReqLvl");
                EXPECT_EQ(boards->asks[0].min, c.sentMin);
                EXPECT_EQ(boards->asks[0].max, c.sentMax);
                EXPECT_EQ(boards->asks[0].page, 0);
                EXPECT_EQ(boards->asks[0].size, 15);
                EXPECT_TRUE(boards->asks[0].ascending);
            }
            // The sent request was never answered, so it is Destroy that has to release the screen
            // before the balance is checked.
            vm->Destroy();
            EXPECT_EQ(blocks, 0);
        }
    }
}

TEST_F(SearchAllianceTest, ClearButtonsFollowTheirValues) {
    auto vm = MakeSearch();
    EXPECT_FALSE(vm->canClearName()->get_value());
    EXPECT_FALSE(vm->canClearMinRank()->get_value());
    vm->allianceName()->set_value(S("N"));
    vm->minRank()->set_value(3);
    // Zero is a value like any other: the clear button depends on whether there is a value and not
    // on its being above zero. An empty optional is what hides the button.
    vm->maxLevel()->set_value(0);
    EXPECT_TRUE(vm->canClearName()->get_value());
    EXPECT_TRUE(vm->canClearMinRank()->get_value());
    EXPECT_TRUE(vm->canClearMaxLevel()->get_value());
    // The maximum rank was not touched, so its button stays hidden although the minimum beside it
    // has a value.
    EXPECT_FALSE(vm->canClearMaxRank()->get_value());
    vm->ClearName();
    vm->ClearMinRank();
    vm->ClearMaxLevel();
    EXPECT_FALSE(vm->canClearName()->get_value());
    EXPECT_FALSE(vm->canClearMinRank()->get_value());
    EXPECT_FALSE(vm->canClearMaxLevel()->get_value());
    vm->Destroy();
}

TEST_F(SearchAllianceTest, ATextThatIsNoNumberGivesNoValue) {
    namespace Inputs = UIIoC::Common::Views::Bindings::UIInputBindings;
    // The whole text has to be a number. Reading stops at no partial result, so 12a gives nothing
    // and not 12, while blanks around a number are allowed, as the last line shows.
    EXPECT_EQ(Inputs::ParseOptionalInteger(S("12a").Get()), std::nullopt);
    EXPECT_EQ(Inputs::ParseOptionalInteger(S("").Get()), std::nullopt);
    EXPECT_EQ(Inputs::ParseOptionalInteger(S(" 12 ").Get()), OptionalInt(12));
}

TEST_F(SearchAllianceTest, NamePagesAppendOnceAndFilterTheClosedOnes) {
    auto vm = MakeSearch();
    vm->Search();
    EXPECT_EQ(messages.size(), 1u); // no name yet
    vm->allianceName()->set_value(S("Ni"));
    vm->Search();
    ASSERT_EQ(requests->finds.size(), 1u);
    EXPECT_EQ(requests->finds[0].name, "Ni");
    EXPECT_EQ(requests->finds[0].size, 15);
    EXPECT_EQ(blocks, 1);
    // A second search while one is out is refused.
    vm->Search();
    // The refusal adds a message and leaves the pending request alone. That it sent nothing shows
    // further down, where the next page is the second entry in finds and not the third.
    EXPECT_EQ(messages.size(), 2u);
    auto page = DigestLinqList::New();
    page->Add(Listed("Night_Owls", Policy::Applications, Status::Open));
    page->Add(Listed("Nine_Lives", Policy::Applications, Status::Closed));
    requests->answer->Invoke(page);
    EXPECT_EQ(blocks, 0);
    // The closed alliance is listed too, since the filter for open ones is still off.
    EXPECT_EQ(vm->results()->get_Count(), 2);
    // The next page repeats an alliance: listed once; one summary still to come stays hidden.
    vm->LoadMoreResults();
    // A further page marks the list as busy, where the first page blocks the whole screen. Results
    // already on show stay usable while more are on the way.
    EXPECT_TRUE(vm->isBusy()->get_value());
    ASSERT_EQ(requests->finds.size(), 2u);
    // Pages count from 0, so the second is page 1. It is asked for even though the first brought
    // two alliances of the fifteen requested; a short page is not taken for the last one.
    EXPECT_EQ(requests->finds[1].page, 1);
    auto late = Listed("Nimble", Policy::Applications, Status::Open);
    late->validSummary = false;
    auto second = DigestLinqList::New();
    // The very same digest object as on the first page. It has to be dropped, while the other new
    // alliance is held back until its summary comes; that is why the count stays at 2.
    second->Add(page->get_Item(0));
    second->Add(late);
    requests->answer->Invoke(second);
    EXPECT_FALSE(vm->isBusy()->get_value());
    EXPECT_EQ(vm->results()->get_Count(), 2);
    EXPECT_EQ(late->summaryRequests, 1);
    late->SyncSummary();
    EXPECT_EQ(vm->results()->get_Count(), 3);
    // The screen stopped listening; what listens now is the alliance's own row.
    EXPECT_EQ(late->summaryHandlers.size(), 1u);
    // Only the open ones, at once, without a request.
    vm->isFreeForJoinOnly()->set_value(true);
    // Night_Owls and Nimble have the open status and stay. Nine_Lives is closed, though it takes
    // applications, and goes, which brings three down to two.
    EXPECT_EQ(vm->results()->get_Count(), 2);
    EXPECT_FALSE(vm->isNothingFound()->get_value());
    vm->Destroy();
}

TEST_F(SearchAllianceTest, AFailedOrUnansweredRequestEndsTheWait) {
    auto vm = MakeSearch();
    vm->allianceName()->set_value(S("Ni"));
    vm->Search();
    requests->fail->Invoke();
    EXPECT_EQ(blocks, 0);
    // Mended: after the failure the next search goes out.
    vm->Search();
    EXPECT_EQ(requests->finds.size(), 2u);
    // The failure itself shows no message, and the retry is not refused as a search made while
    // another is out.
    EXPECT_EQ(messages.size(), 0u);
    // This is the operation of the second search, which is still unanswered. It is copied so that
    // its end can be checked once the view model is gone.
    auto pending = requests->operation;
    vm->Destroy();
    EXPECT_TRUE(pending->terminated);
    EXPECT_EQ(blocks, 0);

    // Offline nothing is sent: the screen is not left blocked.
    requests->offline = true;
    vm = MakeSearch();
    vm->allianceName()->set_value(S("Ni"));
    vm->Search();
    EXPECT_EQ(blocks, 0);
    // The player can try again straight away; an attempt that was not sent must not count as a
    // search still under way.
    EXPECT_TRUE(vm->canSearch()->get_value());
    vm->Destroy();
}

TEST_F(SearchAllianceTest, RankResultsBecomeDigestsByTheirGroupName) {
    Known("Night_Owls", Status::Open);
    Known("Iron_Men", Status::Closed);
    auto vm = MakeSearch();
    vm->searchMode()->set_value(Mode::ByRank);
    // A minimum alone is a complete range, so the search goes out without a maximum.
    vm->minRank()->set_value(1);
    vm->Search();
    ASSERT_NE(boards->answer, nullptr);
    auto entries = ::Vorn::Plexa::Collections::Generic::LinqList<
        ferrox::Ref<::Vorn::ClientKit::Leaderboards::GroupLeaderboardEntry>>::New();
    // The order here is the reverse of the Known calls above, so Iron_Men in first place proves
    // that the results keep the leaderboard's order and not the order in which the digests were
    // made.
    for (const char* name : {"Iron_Men", "Night_Owls"}) {
        auto entry = ferrox::New<::Vorn::ClientKit::Leaderboards::GroupLeaderboardEntry>();
        entry->groupName = S(name);
        entries->Add(entry);
    }
    boards->answer->Invoke(entries);
    auto items = vm->results();
    ASSERT_EQ(items->get_Count(), 2);
    EXPECT_EQ(Text(items->get_Item(0)->allianceName()->get_value()), "Iron_Men");
    EXPECT_EQ(blocks, 0);
    vm->Destroy();
}

// A found alliance is known by its group name before its summary (and with it the name in its
// information) arrives: the same alliance on a later page, through a digest of its own, is listed
// once and asked for its summary once.
TEST_F(SearchAllianceTest, AnAllianceIsKnownByItsGroupNameBeforeItsSummary) {
    auto unsynced = [this](const char* id) {
        auto d = Listed(id, Policy::Applications, Status::Open);
        // Only the digest's own group name tells which alliance this is. The name in the
        // alliance's state is taken away on the next line, so code that compared that one would
        // find no difference between these digests.
        d->groupName = S(id);
        d->rules->GetState()->name = nullptr;
        d->validSummary = false;
        return d;
    };
    auto sync = [](const ferrox::Ref<TestDigest>& d) {
        // The name has to be in place before the summary is announced, because the handlers called
        // by SyncSummary read it. In the other order the row would be filled while the name is
        // still null.
        d->rules->GetState()->name = d->groupName;
        d->SyncSummary();
    };
    auto vm = MakeSearch();
    vm->allianceName()->set_value(S("Ni"));
    vm->Search();
    // The first two are separate objects for one alliance, so comparing digest references would
    // not find the repeat; only the group name does.
    auto first = unsynced("Night_Owls"), again = unsynced("Night_Owls"), other = unsynced("Nimble");
    auto page = DigestLinqList::New();
    page->Add(first);
    requests->answer->Invoke(page);
    vm->LoadMoreResults();
    ASSERT_EQ(requests->finds.size(), 2u);
    auto next = DigestLinqList::New();
    next->Add(again);
    next->Add(other);
    requests->answer->Invoke(next);
    EXPECT_EQ(first->summaryRequests, 1);
    // The repeat is dropped when its page arrives and not when summaries come in, so no request is
    // spent on it.
    EXPECT_EQ(again->summaryRequests, 0);
    EXPECT_EQ(other->summaryRequests, 1);
    EXPECT_EQ(vm->results()->get_Count(), 0);
    // The dropped digest gets its summary as well, last of all. A count of 2 afterwards proves
    // that it cannot come in late as a third row.
    for (const auto& d : {first, other, again})
        sync(d);
    auto items = vm->results();
    ASSERT_EQ(items->get_Count(), 2);
    EXPECT_EQ(Text(items->get_Item(0)->allianceName()->get_value()), "Night_Owls");
    EXPECT_EQ(Text(items->get_Item(1)->allianceName()->get_value()), "Nimble");
    vm->Destroy();
}

// A range search's page that ends without an answer ends its wait as an answer does: the first
// page frees the screen, a further one hides the busy mark, and the next search or page goes out.
// A page stopped with the screen changes nothing more.
TEST_F(SearchAllianceTest, ARangePageEndingUnansweredEndsTheWait) {
    Known("Night_Owls", Status::Open);
    auto vm = MakeSearch();
    vm->searchMode()->set_value(Mode::ByLevel);
    vm->maxLevel()->set_value(30);
    vm->Search();
    ASSERT_EQ(blocks, 1);
    // Without the failure handler this test could not end the page unanswered, and the Invoke on
    // the next line would be made on a null reference.
    ASSERT_TRUE(boards->fail);
    boards->fail->Invoke();
    EXPECT_EQ(blocks, 0);
    // A first page that failed does not count as a search made, so the screen has no ground to say
    // that nothing was found.
    EXPECT_FALSE(vm->hasAnySearchBeenMade()->get_value());
    EXPECT_TRUE(vm->canSearch()->get_value());
    vm->Search();
    ASSERT_EQ(boards->asks.size(), 2u);
    // The new search begins at page 0 again; the failed one has not moved the page on.
    EXPECT_EQ(boards->asks[1].page, 0);
    auto entries = ::Vorn::Plexa::Collections::Generic::LinqList<
        ferrox::Ref<::Vorn::ClientKit::Leaderboards::GroupLeaderboardEntry>>::New();
    auto entry = ferrox::New<::Vorn::ClientKit::Leaderboards::GroupLeaderboardEntry>();
    entry->groupName = S("Night_Owls");
    entries->Add(entry);
    boards->answer->Invoke(entries);
    EXPECT_EQ(vm->results()->get_Count(), 1);
    EXPECT_EQ(blocks, 0);

    vm->LoadMoreResults();
    ASSERT_EQ(boards->asks.size(), 3u);
    EXPECT_EQ(boards->asks[2].page, 1);
    EXPECT_TRUE(vm->isBusy()->get_value());
    boards->fail->Invoke();
    EXPECT_FALSE(vm->isBusy()->get_value());
    // The block balance stays at 0 through a further page and its failure. Releasing the screen
    // here as for a first page would make it -1.
    EXPECT_EQ(blocks, 0);
    vm->LoadMoreResults();
    ASSERT_EQ(boards->asks.size(), 4u);
    EXPECT_EQ(boards->asks[3].page, 2);
    EXPECT_EQ(messages.size(), 0u);

    // The handler of the page still out is copied and then called after Destroy, like a reply on
    // its way when the screen was left. It may not release the screen a second time.
    const auto stopped = boards->fail;
    vm->Destroy();
    stopped->Invoke();
    EXPECT_EQ(blocks, 0);
}

// --- the lists as virtual lists

using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using RowRef = ferrox::Ref<AllianceInfoItemView>;

// The new object is placed under its parent, so a test that destroys its root takes down with it
// the lists, inputs and blockers made this way.
GoRef ChildOf(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// A list window of `height` pixels over rows of kRowHeight, one to a line, its rows under a
// virtual grid; rows come from a factory that counts them and go to a disposer that counts them.
constexpr std::int32_t kRowHeight = 120;
struct ListWindow {
    GoRef list;
    ferrox::Ref<UIPanel> panel;
    ferrox::Ref<UICustomScrollView> scroll;
    ferrox::Ref<UIVirtualGridScroll> provider;
    ferrox::Ref<UIVirtualGrid> grid;
    // Static because the factory and the disposer are lambdas without captures. Each new window
    // sets both counters to 0, so the counts are of use only while a single window is alive.
    static inline std::int32_t made = 0, disposed = 0;

    ListWindow(const GoRef& root, float height) {
        made = disposed = 0;
        list = ChildOf(root, "List");
        panel = list->AddComponent<UIPanel>();
        panel->set_baseClipRegion({0.0f, 0.0f, 600.0f, height});
        scroll = list->AddComponent<UICustomScrollView>();
        scroll->movement = UIScrollViewMovement::Vertical;
        provider = list->AddComponent<UIVirtualGridScroll>();
        // With one row to a line the line number is also the item's index, which lets Check
        // compare the provider's visible range directly with the rows' names.
        provider->maxPerLine = 1;
        provider->cellSize = kRowHeight;
        grid = ChildOf(list, "Rows")->AddComponent<UIVirtualGrid>();
    }
    static ferrox::Ref<AllianceInfoItemViewFactory> Factory() {
        return AllianceInfoItemViewFactory::Static([]() -> ObjectRef {
            ++made;
            // The row starts without a parent. Check looks for it among the children of the grid,
            // so a row made but not placed there counts in made and is missing from the rows
            // found.
            GoRef go = OndraEngine::GameObject::New(S("Row").Get());
            return ObjectRef(go->AddComponent<AllianceInfoItemView>());
        });
    }
    static ferrox::Ref<AllianceInfoItemViewDisposer> Disposer() {
        return AllianceInfoItemViewDisposer::Static([](RowRef row) {
            ++disposed;
            // Destroys at once and not at the end of the frame, so a test can count the grid's
            // children directly after the view is unbound.
            OndraEngine::Object::DestroyImmediate(row->get_gameObject().Get());
        });
    }
    // The indexes the provider reports for `count` items (empty when none).
    std::pair<std::int32_t, std::int32_t> Shown(std::int32_t count) const {
        // The provider works from the window alone and can name lines before the first item or
        // after the last. With 20 items, a reported range of -1 to 22 becomes 0 to 19. With none,
        // last is -1 at most, which gives an empty range.
        return {std::max(0, provider->get_FirstPotentiallyVisibleItem()),
                std::min(count - 1, provider->get_LastPotentiallyVisibleItem())};
    }
    // Every bound row is named by its index in `digits` digits, lies in the shown range and
    // shows the item at its index; every index of the range has one. The rows shown.
    template <class Items>
    std::int32_t Check(const Items& items, std::int32_t digits, std::int32_t at) {
        const std::int32_t count = items->get_Count();
        const auto [first, last] = Shown(count);
        std::vector<std::int32_t> bound;
        auto strip = grid->get_transform();
        for (std::int32_t i = 0; i < strip->get_childCount(); ++i) {
            GoRef go = strip->GetChild(i)->get_gameObject();
            auto row = go->GetComponent<AllianceInfoItemView>();
            // Passes over children that are not bound rows: the busy indicator of the search,
            // which has no row view, and rows that are inactive or have no view model.
            if (!row || !go->get_activeSelf() || !row->get_viewModel())
                continue;
            const std::string name = Text(go->get_name());
            EXPECT_EQ(name.size(), static_cast<std::size_t>(digits)) << name << " at " << at;
            // Reads the name in base ten, leading zeros and all, so 019 gives 19. The length is
            // checked separately above, because the number alone would not show a missing zero.
            const std::int32_t index = std::stoi(name);
            bound.push_back(index);
            EXPECT_TRUE(index >= first && index <= last) << index << " at " << at;
            // The range check above does not stop the test, so this guard keeps a wrong index from
            // reading past the end of the items.
            if (index < count)
                EXPECT_EQ(row->get_viewModel().Get(), items->get_Item(index).Get())
                    << index << " at " << at;
        }
        // Reused rows need not stand in index order among the children. Sorted, 3, 1, 2 matches
        // the expected 1, 2, 3, whereas 1, 1, 2 does not: an index bound twice or left out is
        // found by the same comparison.
        std::sort(bound.begin(), bound.end());
        std::vector<std::int32_t> expected;
        for (std::int32_t i = first; i <= last; ++i)
            expected.push_back(i);
        EXPECT_EQ(bound, expected) << "at " << at;
        return std::max(0, last - first + 1);
    }
    // Scrolls from the top to the end in steps that cross rows unevenly; the most rows shown.
    template <class Items>
    std::int32_t ScrollThrough(const Items& items, std::int32_t digits, void (*frame)()) {
        std::int32_t mostShown = 0;
        const std::int32_t length = items->get_Count() * kRowHeight;
        // The step of 170 is no multiple of the row height, so the window's edge falls at changing
        // places within a row: 0, 50, 100, then 30 pixels in. Twenty rows are 2400 pixels long,
        // which gives 15 positions, the last at 2380.
        for (std::int32_t y = 0; y <= length; y += 170) {
            panel->set_clipOffset({0.0f, -static_cast<float>(y)});
            // The rows are compared with the new scroll position only after a frame has run, which
            // gives the list its chance to follow the offset.
            frame();
            mostShown = std::max(mostShown, Check(items, digits, y));
            // Compared at each position with the most rows shown so far, this one included.
            // Scrolling on may therefore make a row only when more are shown at once than before;
            // otherwise rows have to be reused.
            EXPECT_LE(made, mostShown) << "at " << y;
        }
        return mostShown;
    }
};

// A row view shows its policy's text, colour, marker and background, and its name, member and
// requirement lines in the unlocked colours, or in the locked ones for a private alliance.
TEST_F(AllianceListTest, ARowViewDrawsItsPolicyAndThePrivateAlliancesLockedColours) {
    using Localization::Strings;
    using Label = UIIoC::Common::Localization::LabelLocalization;
    GoRef go = OndraEngine::GameObject::New(S("Row").Get());
    auto view = go->AddComponent<AllianceInfoItemView>();
    // Puts the UILabel and the localized label on the same object, the UILabel first, and returns
    // the localized one, whose text the checks read.
    auto label = [&](const char* name) {
        GoRef child = ChildOf(go, name);
        child->AddComponent<UILabel>();
        return child->AddComponent<Label>();
    };
    view->AllianceFirstLineLabel = label("First");
    view->ApplicationPolicyLabel = label("Policy");
    view->RequirementsLabel = label("Requirements");
    view->MembersCountLabel = label("Members");
    view->ApplicationPolicySprite = ChildOf(go, "PolicySprite")->AddComponent<UISprite>();
    view->OpenModeGroup = ChildOf(go, "Open");
    view->ApplicationModeGroup = ChildOf(go, "Apply");
    view->InvitesModeGroup = ChildOf(go, "Invite");
    view->ClosedModeGroup = ChildOf(go, "Closed");
    view->NormalBackground = ChildOf(go, "Normal");
    view->ClosedBackground = ChildOf(go, "ClosedBackground");
    // The four colours differ only in their red part, so reading that one number from the sprite
    // tells which of them was used.
    view->FreeForJoinColor = OndraEngine::Color(0.1f, 0.0f, 0.0f, 1.0f);
    view->ByApplicationColor = OndraEngine::Color(0.2f, 0.0f, 0.0f, 1.0f);
    view->ByInviteColor = OndraEngine::Color(0.3f, 0.0f, 0.0f, 1.0f);
    view->PrivateColor = OndraEngine::Color(0.4f, 0.0f, 0.0f, 1.0f);
    const auto shown = [](const ferrox::Ref<Label>& l) { return Text(l->get_nonLocalizedText()); };
    // The expected texts come from the same string table as the view's own, so the test does not
    // depend on the language in use.
    const auto key = [](const char* k) { return Text(Strings::GetString(k)); };

    // The status is looked at first and the policy only after it: an open alliance is free to join
    // even with the closed policy, as in the first case. With the closed status the policy decides
    // between application, invitation and private.
    const struct {
        Policy policy;
        Status status;
        RecruitmentPolicy expected;
        const char* text;
        float red;
    } cases[] = {
        {Policy::Closed, Status::Open, RecruitmentPolicy::Open, "IDS_FREE_TO_JOIN", 0.1f},
        {Policy::Applications, Status::Closed, RecruitmentPolicy::Apply, "IDS_BY_APPLICATION",
         0.2f},
        {Policy::InvitesOnly, Status::Closed, RecruitmentPolicy::Invite, "IDS_BY_INVITE", 0.3f},
        {Policy::Closed, Status::Closed, RecruitmentPolicy::Closed, "IDS_PRIVATE", 0.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto row =
            AllianceInfoItemViewModel::New(Listed("Night_Owls", c.policy, c.status), Recorder());
        ASSERT_EQ(row->recruitmentExclusivity()->get_value(), c.expected);
        // One view is bound to the four rows in turn, so a group, colour or background left on
        // from the case before would be noticed.
        view->set_viewModel(row);
        const bool locked = c.expected == RecruitmentPolicy::Closed;
        EXPECT_EQ(shown(view->ApplicationPolicyLabel), key(c.text));
        EXPECT_FLOAT_EQ(view->ApplicationPolicySprite->get_color().r, c.red);
        EXPECT_EQ(view->OpenModeGroup->get_activeSelf(), c.expected == RecruitmentPolicy::Open);
        EXPECT_EQ(view->ApplicationModeGroup->get_activeSelf(),
                  c.expected == RecruitmentPolicy::Apply);
        EXPECT_EQ(view->InvitesModeGroup->get_activeSelf(),
                  c.expected == RecruitmentPolicy::Invite);
        EXPECT_EQ(view->ClosedModeGroup->get_activeSelf(), locked);
        EXPECT_EQ(view->NormalBackground->get_activeSelf(), !locked);
        EXPECT_EQ(view->ClosedBackground->get_activeSelf(), locked);

        const std::string level = Text(
            Strings::GetStringFormat("IDS_LVL_X_IN_BRACKETS", {row->allianceLevel()->get_value()}));
        // The name is drawn in capitals, each part between a colour code and its closing mark.
        // Unlocked, the line begins with [ffffff]NIGHT_OWLS[-] and goes on with the level in a
        // colour of its own.
        EXPECT_EQ(shown(view->AllianceFirstLineLabel),
                  std::string(locked ? "[000982]" : "[ffffff]") + "NIGHT_OWLS[-] " +
                      (locked ? "[000982]" : "[39a2fa]") + level + "[-]");
        // The member count stands before the colour code and keeps the label's own colour. Only
        // the slash and the cap take the code, as small text: an unlocked row gives
        // 9[fdc900][sub]/, the cap and the closing marks.
        EXPECT_EQ(shown(view->MembersCountLabel),
                  std::string("9") + (locked ? "[000000]" : "[fdc900]") + "[sub]/" +
                      std::to_string(row->membersCap()->get_value()) + "[/sub][-]");
        const std::string c2 = locked ? "00ffff" : "ffffff";
        const std::string c3 = locked ? "ffffff" : "438ad9";
        const std::string c4 = locked ? "000000" : "fdc900";
        // The 3+ and 2+ are the required level and battle rank set by Listed. Four colours
        // alternate along the line, so the expected text is put together piece by piece.
        EXPECT_EQ(shown(view->RequirementsLabel),
                  "[" + c2 + "]" + key("IDS_REQUIRED") + "[-] [" + c3 + "]" + key("IDS_LEVEL") +
                      ":[-] [" + c4 + "]3+[-] [" + c2 + "]/[-] [" + c3 + "]" +
                      key("IDS_BATTLE_RANK") + ":[-] [" + c4 + "]2+[-]");
        // The view lets go of the row before the row is destroyed, so it is not bound to a
        // destroyed view model when the next case begins.
        view->set_viewModel(nullptr);
        row->Destroy();
    }
    OndraEngine::Object::DestroyImmediate(go.Get());
}

// The suggestions are a virtual list: scrolled from the top to the end of twenty, only the rows
// the window may show have views, each named by its index in three digits and bound to the
// suggestion at that index; no more row views are made than shown at once, and leaving the
// screen gives every one of them to the disposer.
TEST_F(AllianceListTest, SuggestionsHaveRowViewsOnlyForTheRowsTheWindowShows) {
    GoRef root = OndraEngine::GameObject::New(S("Landing").Get());
    auto view = root->AddComponent<AllianceNonMemberView>();
    // A window of 400 pixels over rows of 120 touches four rows when it starts at a row's edge and
    // five when it starts more than 80 pixels into one. The limits of 3 and 5 below follow from
    // this.
    ListWindow window(root, 400.0f);
    view->ItemsScroll = window.scroll;
    view->ItemVisibilityProvider = window.provider;
    view->ItemsRoot = window.grid;
    // The factory and disposer are set, and one frame has run, before the view model is bound, so
    // rows can be made as soon as items arrive.
    view->Setup(ListWindow::Factory(), ListWindow::Disposer());
    Frame(); // the grid scroll finds its panel and scroll view
    auto vm = MakeLanding();
    view->set_viewModel(ferrox::Ref<IAllianceNonMemberViewModel>(vm));
    EXPECT_EQ(ListWindow::made, 0); // nothing to show before the answer
    auto answer = DigestLinqList::New();
    for (int i = 0; i < 20; ++i)
        answer->Add(Listed("A" + std::to_string(i), Policy::Applications, Status::Open));
    requests->answer->Invoke(answer);
    auto items = vm->items();
    ASSERT_EQ(items->get_Count(), 20);
    const std::int32_t mostShown = window.ScrollThrough(items, 3, &Frame);
    EXPECT_GE(mostShown, 3);
    EXPECT_LE(mostShown, 5);
    // The last row is named after the twentieth index.
    bool last = false;
    // ScrollThrough leaves the window near the end of the list, so the row of index 19 is still in
    // place here.
    for (std::int32_t i = 0; i < window.grid->get_transform()->get_childCount(); ++i)
        last =
            last ||
            Text(window.grid->get_transform()->GetChild(i)->get_gameObject()->get_name()) == "019";
    EXPECT_TRUE(last);
    view->set_viewModel(nullptr);
    // Rows kept aside for reuse have to be handed back as well as those on show; otherwise the two
    // counts would differ.
    EXPECT_EQ(ListWindow::disposed, ListWindow::made);
    EXPECT_EQ(window.grid->get_transform()->get_childCount(), 0);
    vm->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

// Puts the real search view over the view model and the fakes of the search tests. Each test
// starts with a bound view, an empty result list and the search by name.
class SearchListTest : public SearchAllianceTest {
protected:
    void SetUp() override {
        SearchAllianceTest::SetUp();
        root = OndraEngine::GameObject::New(S("Search").Get());
        view = root->AddComponent<SearchAlliance::SearchAllianceView>();
        window = std::make_unique<ListWindow>(root, 400.0f);
        view->ScrollView = window->scroll;
        view->VisibilityProvider = window->provider;
        view->ItemsLayout = window->grid;
        // The busy indicator shares its parent with the rows, which is why it takes a name that
        // continues their numbering.
        view->BusyIndicator = ChildOf(window->grid->get_gameObject(), "Busy");
        const auto input = [this](const char* name) {
            return ChildOf(root, name)->AddComponent<UIInput>();
        };
        view->AllianceNameInput = input("Name");
        view->MinRankInput = input("MinRank");
        view->MaxRankInput = input("MaxRank");
        view->MinLevelInput = input("MinLevel");
        view->MaxLevelInput = input("MaxLevel");
        view->MinRankClearButton = ChildOf(root, "ClearMinRank")->AddComponent<UIButton>();
        view->AllianceNameBlocker = ChildOf(root, "NameBlocker");
        // Goes through pointers to the two fields so that each receives an array of its own. With
        // two blockers in each, a view that switched only the first would be noticed.
        for (auto* blockers : {&view->AllianceRankBlocker, &view->AllianceLevelBlocker}) {
            *blockers = ferrox::ArrayRef<GoRef>::New(2);
            for (std::int32_t i = 0; i < 2; ++i)
                (*blockers)[i] = ChildOf(root, "Blocker");
        }
        view->Setup(ListWindow::Factory(), ListWindow::Disposer());
        Frame();
        vm = MakeSearch();
        view->set_viewModel(ferrox::Ref<SearchAlliance::ISearchAllianceViewModel>(vm));
    }
    void TearDown() override {
        // A test may have unbound the view already, so setting null a second time has to be
        // harmless. The view is released before its view model is destroyed, and the scene objects
        // go last.
        view->set_viewModel(nullptr);
        vm->Destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
        window.reset();
        vm = nullptr;
        view = nullptr;
        root = nullptr;
        SearchAllianceTest::TearDown();
    }
    // A page of `count` open alliances named from `from` on.
    ferrox::Ref<DigestLinqList> Page(std::int32_t from, std::int32_t count) {
        auto page = DigestLinqList::New();
        for (std::int32_t i = from; i < from + count; ++i)
            page->Add(Listed("Night_" + std::to_string(i), Policy::Applications, Status::Open));
        return page;
    }
    void ListEnd(UICustomScrollViewListEnd end) {
        // The ASSERT leaves only this helper when there is no handler. The test itself goes on,
        // with the failure recorded.
        ASSERT_NE(window->scroll->onListEndReached, nullptr);
        window->scroll->onListEndReached->Invoke(end);
    }
    GoRef root;
    ferrox::Ref<SearchAlliance::SearchAllianceView> view;
    std::unique_ptr<ListWindow> window;
    ferrox::Ref<SearchAlliance::SearchAllianceViewModel> vm;
};

// The results are a virtual list: two pages (the second repeating one alliance of the first)
// come in as the list's tail is reached; scrolled from the top to the end, only the rows the
// window may show have views, named by index in five digits and bound to the result at that
// index, and the busy row is named after the last result.
TEST_F(SearchListTest, ResultsHaveRowViewsOnlyForTheRowsTheWindowShowsAndTheTailAsksTheNextPage) {
    vm->allianceName()->set_value(S("Night"));
    vm->Search();
    ASSERT_EQ(requests->finds.size(), 1u);
    // Reaching an end before any result asks nothing.
    ListEnd(UICustomScrollViewListEnd::Tail);
    EXPECT_EQ(requests->finds.size(), 1u);
    requests->answer->Invoke(Page(0, 15));
    EXPECT_EQ(vm->results()->get_Count(), 15);
    // Only the tail asks for more. Reaching the head of the same list leaves the number of
    // requests as it was.
    ListEnd(UICustomScrollViewListEnd::Head);
    EXPECT_EQ(requests->finds.size(), 1u);
    ListEnd(UICustomScrollViewListEnd::Tail);
    ASSERT_EQ(requests->finds.size(), 2u);
    EXPECT_EQ(requests->finds[1].page, 1);
    EXPECT_EQ(requests->finds[1].name, "Night");
    EXPECT_TRUE(view->BusyIndicator->get_activeSelf());
    requests->answer->Invoke(Page(14, 15));
    EXPECT_FALSE(view->BusyIndicator->get_activeSelf());
    auto results = vm->results();
    // Fifteen and fifteen, less Night_14 that is on both pages, make 29.
    ASSERT_EQ(results->get_Count(), 29);
    // The last result has index 28, so the busy row is named with the index that follows, in the
    // same five digits as the rows.
    EXPECT_EQ(Text(view->BusyIndicator->get_name()), "00029");
    const std::int32_t mostShown = window->ScrollThrough(results, 5, &Frame);
    EXPECT_GE(mostShown, 3);
    EXPECT_LE(mostShown, 5);

    // Only the open ones: the list follows at once with the rows it still shows.
    auto closed = Listed("Night_closed", Policy::Closed, Status::Closed);
    ListEnd(UICustomScrollViewListEnd::Tail);
    ASSERT_EQ(requests->finds.size(), 3u);
    auto last = DigestLinqList::New();
    last->Add(closed);
    requests->answer->Invoke(last);
    EXPECT_EQ(vm->results()->get_Count(), 30);
    vm->isFreeForJoinOnly()->set_value(true);
    EXPECT_EQ(vm->results()->get_Count(), 29);
    // Back to the top, and one frame later the rows have to match the filtered list by index, name
    // and item.
    window->panel->set_clipOffset({0.0f, 0.0f});
    Frame();
    window->Check(vm->results(), 5, 0);

    // Once unwired, the list's end and the inputs reach the screen no more.
    const std::int32_t made = ListWindow::made;
    view->set_viewModel(nullptr);
    EXPECT_EQ(ListWindow::disposed, made);
    // Unbinding may either clear the handler or leave one that does nothing; the test accepts
    // both, as long as no fourth request goes out.
    if (auto handler = window->scroll->onListEndReached)
        handler->Invoke(UICustomScrollViewListEnd::Tail);
    EXPECT_EQ(requests->finds.size(), 3u);
    view->MinRankInput->set_isSelected(true);
    // The view model is still alive, so an input that was still wired would have changed its mode
    // to the rank search.
    EXPECT_EQ(vm->searchMode()->get_value(), Mode::ByName);
    view->MinRankInput->set_isSelected(false);
}

// Taking an input picks its way of searching and the blockers cover the other two; a range is
// read when its input is left, a text that is no number giving no value and no clear button.
TEST_F(SearchListTest, TakingAnInputPicksItsModeAndARangeIsReadWhenTheInputIsLeft) {
    // Says whether the blockers are as the mode requires. For the rank search that means name
    // covered, rank free and level covered, or true, false, true.
    const auto covered = [this](Mode mode) {
        const auto all = [](const ferrox::ArrayRef<GoRef>& gos) {
            bool on = true;
            for (const GoRef& go : gos)
                on = on && go->get_activeSelf();
            return on;
        };
        return std::vector<bool>{view->AllianceNameBlocker->get_activeSelf(),
                                 all(view->AllianceRankBlocker), all(view->AllianceLevelBlocker)} ==
               std::vector<bool>{mode != Mode::ByName, mode != Mode::ByRank, mode != Mode::ByLevel};
    };
    EXPECT_TRUE(covered(Mode::ByName));
    // The inputs are ordered so that each one changes the mode, starting from the search by name.
    // An input that did nothing would leave the mode before it and fail.
    struct Case {
        ferrox::Ref<UIInput> input;
        Mode mode;
    } const cases[] = {{view->MaxRankInput, Mode::ByRank},
                       {view->MinLevelInput, Mode::ByLevel},
                       {view->AllianceNameInput, Mode::ByName},
                       {view->MinRankInput, Mode::ByRank},
                       {view->MaxLevelInput, Mode::ByLevel}};
    for (const Case& c : cases) {
        c.input->set_isSelected(true);
        EXPECT_EQ(vm->searchMode()->get_value(), c.mode)
            << Text(c.input->get_gameObject()->get_name());
        EXPECT_TRUE(covered(c.mode)) << Text(c.input->get_gameObject()->get_name());
        c.input->set_isSelected(false);
    }

    // The texts run on one view model. The 7 read first has to disappear when 12a follows, not
    // stay as the last good value. A typed -3 is kept as it is; the limit of 0 is applied only
    // when the search is sent.
    struct Typed {
        const char* text;
        OptionalInt value;
    } const typed[] = {{" 7 ", 7}, {"12a", std::nullopt}, {"", std::nullopt}, {"-3", -3}};
    for (const Typed& t : typed) {
        view->MinRankInput->set_isSelected(true);
        view->MinRankInput->set_value(S(t.text));
        view->MinRankInput->Submit();
        // Leaving the input is what has its text read into the view model, so the value is checked
        // only after this line.
        view->MinRankInput->set_isSelected(false);
        EXPECT_EQ(vm->minRank()->get_value(), t.value) << t.text;
        EXPECT_EQ(view->MinRankClearButton->get_gameObject()->get_activeSelf(), t.value.has_value())
            << t.text;
    }
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing
