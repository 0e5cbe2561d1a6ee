// The member list over the real alliance rules and play rules of the sample reference: the rank
// groups and their rows, the applicants group, the contribution list joined from a leaderboard
// answer, the ally and applicant dialogs with every way their orders end, and the screen's
// machine of dialogs.
#include "AllianceTestWorld.h"
#include "ClientKit/Notifications/Records.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Localization/Strings.h"
#include "UI/Screens/AllianceNew/AllianceValidity.h"
#include "UI/Screens/AllianceNew/MemberActions.h"
#include "UI/Screens/AllianceNew/MemberList/MemberListScreen.h"
#include "UI/Screens/AllianceNew/MemberList/MemberListViews.h"
#include "UI/Shell/Navigation/History.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing {

using Entry = ::Vorn::ClientKit::Leaderboards::PlayerLeaderboardEntry;
using EntryList = ::Vorn::Tarnwick::Game::Play::PlayOrdersTypes::PlayerEntryList;

// Keeps the leaderboard requests with their callbacks.
class KeptLeaderboards final : public System::Object,
                               public Tarnwick::Game::Play::NullPlayOrdersMembers {
    // Of the play orders this class overrides only the leaderboard request and inherits the rest
    // from the Null base. Nothing here answers by itself, so a test decides when a request ends
    // and how: by an answer, by a failure, or not at all.
    FERROX_CLASS(KeptLeaderboards, System::Object)
public:
    KeptLeaderboards() = default;
    // One request as the list sent it. Both callbacks are kept because a request may end through
    // either one, and they live as long as the record stays in the vector.
    struct Request {
        std::string board;
        std::int32_t minRank, maxRank;
        ferrox::Ref<Tarnwick::Game::Play::PlayerLeaderboardReceived> onResponse;
        ferrox::Ref<System::Action<>> onFailure;
    };
    // Oldest first, so back() is the newest request and the size tells how many were sent.
    // Answer() replies to the newest one; a test that wants to reply to an older one must keep its
    // callback before the next request arrives.
    std::vector<Request> requests;
    void GetPlayerLeaderboardOrFail(ferrox::StringRef board, std::int32_t minRank,
                                    std::int32_t maxRank,
                                    ferrox::Ref<Tarnwick::Game::Play::PlayerLeaderboardReceived> r,
                                    ferrox::Ref<System::Action<>> f) override {
        // The board name is copied into a std::string so that it outlives the call, and the
        // callbacks are moved into the record, which then owns them.
        requests.push_back({Text(board), minRank, maxRank, std::move(r), std::move(f)});
    }
};
FERROX_DESCRIBE(KeptLeaderboards) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

// The port's player.
class FixedPort final : public System::Object, public ClientKit::VornOn::IVornOnPort {
    // PlayerInfo() is the one method whose result a test sets. The two handler methods drop what
    // they are given, so this port raises no authentication event, while Authenticated() and
    // Initialized() answer true from the start.
    FERROX_CLASS(FixedPort, System::Object)
public:
    FixedPort() = default;
    // Filled in SetUp with the player id "me". HomeAlliance puts an ally with the same id into the
    // roster, and that match is how a row is known to be the player's own.
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> info;
    void add_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    void remove_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    Vornon::Vornon* VornOn() override { return nullptr; }
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> PlayerInfo() override { return info; }
    bool Authenticated() override { return true; }
    void Init() override {}
    bool Initialized() override { return true; }
    void SetServerTime(System::DateTime) override {}
};
FERROX_DESCRIBE(FixedPort) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::VornOn::IVornOnPort>());
}

// Cuts a dotted class name down to its last part, so "A.B.EvtX" gives "EvtX". A name without a dot
// comes back whole: rfind then returns npos, and npos + 1 wraps to 0.
inline std::string Short(const std::string& full) {
    return full.substr(full.rfind('.') + 1);
}

// Records entering, leaving and the events of a dialog's state.
class RecordingState final : public System::Object, public UIIoC::Common::Fsm::IState {
    // Stands in for a dialog in the screen's machine. Several of these write to one shared log, so
    // the log shows the order of calls across dialogs and not just within one.
    FERROX_CLASS(RecordingState, System::Object)
public:
    RecordingState() = default;
    std::string name;
    // Not owned. It must be set before the machine enters the state, as each method writes through
    // it without a null check, and the vector has to outlive the state.
    std::vector<std::string>* log = nullptr;
    void Enter() override { log->push_back("enter " + name); }
    void Exit() override { log->push_back("exit " + name); }
    // The event's kind is ignored; what is logged is the short class name of the event object,
    // such as "ally got EvtShowAllyActions". The object must not be null.
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind,
                       const ferrox::Ref<System::Object>& evt) override {
        log->push_back(name + " got " + Short(evt->GetClass()->FullName()));
        // A dialog's state handles none of the machine's own events.
        return false;
    }
};
FERROX_DESCRIBE(RecordingState) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

// Holds one registration for each class above that carries FERROX_CLASS, so a further test double
// needs its own line here. It lies outside the unnamed namespace below, which lets code in another
// source file call it.
void RegisterMemberListTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<KeptLeaderboards>(image, "AllianceNewTests");
    ferrox::RegisterClass<FixedPort>(image, "AllianceNewTests");
    ferrox::RegisterClass<RecordingState>(image, "AllianceNewTests");
}

namespace TARNWICK_TEST_UNIT {
namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using Localization::Strings;
using Rank = Terms::AllyRank;
namespace ML = MemberList;

// Gives the text that the current string table holds for a key. The tests compare with this and
// not with fixed words, so a change of wording in the table does not break them.
std::string Key(const char* key) {
    return Text(Strings::GetString(key));
}

class MemberListTest : public AllianceWorld {
protected:
    // The base set-up runs first because it prepares the world that the objects made below belong
    // to. The exit counter is static and would otherwise carry its count over from the test
    // before.
    void SetUp() override {
        AllianceWorld::SetUp();
        orders = ferrox::New<KeptLeaderboards>();
        port = ferrox::New<FixedPort>();
        port->info = ferrox::New<ClientKit::VornOn::VornOnPlayerInfo>();
        port->info->PlayerId = S("me");
        exits = 0;
    }
    // GoogleTest runs TearDown even when SetUp failed, so orders can still be null here. The kept
    // callbacks are dropped first, so that whatever they hold is released while the world still
    // stands; the base tears that world down last.
    void TearDown() override {
        if (orders)
            orders->requests.clear();
        orders = nullptr;
        port = nullptr;
        AllianceWorld::TearDown();
    }
    // Records each message in place of showing it. The returned action does nothing when called,
    // so a test that wants the message closed has to invoke the recorded onClose itself.
    static ferrox::Ref<Common::MessageDialogCommand> Dialog() {
        return Common::MessageDialogCommand::Static(
            [](ferrox::StringRef caption, ferrox::StringRef message,
               ferrox::Ref<System::Action<>> onClose) -> ferrox::Ref<System::Action<>> {
                s_world->messages.push_back({Text(caption), Text(message), onClose, nullptr});
                return System::Action<>::Static([] {});
            });
    }
    // Keeps both answers without choosing one. An order that needs confirmation stays unsent until
    // the test invokes yes, and the no branch can be tested the same way.
    static ferrox::Ref<Common::ConfirmationDialogCommand> Confirm() {
        return Common::ConfirmationDialogCommand::Static(
            [](ferrox::StringRef caption, ferrox::StringRef message,
               ferrox::Ref<System::Action<>> yes, ferrox::Ref<System::Action<>> no) {
                s_world->confirmations.push_back({Text(caption), Text(message), yes, no});
            });
    }
    // Counts blocks in place of switching input: false adds one and true takes one away. A count
    // of 1 means that one holder blocks the screen, 0 means input is on, and a double release
    // would show as -1, which a plain flag would hide.
    static ferrox::Ref<Common::EnableScreenCommand> Blocker() {
        return Common::EnableScreenCommand::Static([](bool on) { s_world->blocks += on ? -1 : 1; });
    }
    // Used wherever a view model asks for a way to close. Each call is counted, so a test can tell
    // closing once from closing twice.
    static ferrox::Ref<System::Action<>> Exit() {
        return System::Action<>::Static([] { ++exits; });
    }

    // The player's alliance with the player of `rank` in its roster, and its roster loaded.
    void HomeAlliance(Rank rank) {
        // JoinPlayer has to come first, since the next line adds the player's ally to the rules of
        // the alliance joined here. Tests that need an unloaded roster or summary clear the
        // matching flag after this call.
        JoinPlayer(rank);
        playerDigest->player = AddAlly(playerDigest->rules, "me", rank);
        playerDigest->validRoster = true;
    }

    // Makes a single row. With the defaults it is a row inside a rank group, which hides
    // contributions; any other sort mode makes it a row of the flat list and gives amount a
    // meaning.
    ferrox::Ref<ML::MemberViewModel> Member(ObjectRef digest, ObjectRef ally,
                                            ML::SortMode type = ML::SortMode::None,
                                            std::int64_t amount = 0) {
        return ML::MemberViewModel::New(rules, port, std::move(digest), std::move(ally), type,
                                        amount, Exit());
    }
    ferrox::Ref<ML::RankedGroupViewModel> Group(ObjectRef digest, Rank rank) {
        // The digest is copied into the row factory here and moved into the group only at the end.
        // With the order turned round, the factory would be bound to a reference that had already
        // been moved from.
        auto rows = ML::RankedMemberFactory::Bind(
            digest, [](System::Object* d, ObjectRef ally) -> ferrox::Ref<ML::IMemberViewModel> {
                auto* test = static_cast<MemberListTest*>(s_world);
                return test->Member(ObjectRef(d), std::move(ally));
            });
        return ML::RankedGroupViewModel::New(std::move(digest), rank, rows);
    }
    // Takes no digest, unlike Group(): the applications always come from the player's own
    // alliance. Each application is turned into a row by the factory when the group asks for it.
    ferrox::Ref<ML::ApplicantsGroupViewModel> Applicants() {
        auto rows = ML::ApplicantFactory::Static([](ferrox::Ref<ApplicationState> a) -> ObjectRef {
            auto* test = static_cast<MemberListTest*>(s_world);
            return ML::ApplicantViewModel::New(test->rules, test->port, test->playerDigest,
                                               std::move(a), Exit());
        });
        return ML::ApplicantsGroupViewModel::New(playerDigest, rows);
    }
    // Wires the list to the same helpers that the single-object tests use, so its groups and rows
    // are real view models. The digest decides whose alliance is listed, which lets one helper
    // serve both the player's alliance and a foreign one.
    ferrox::Ref<ML::MemberListViewModel> List(ObjectRef digest) {
        ML::MemberListServices s;
        s.playInfo = rules;
        s.playOrders = orders;
        s.digest = digest;
        s.applicantsGroupFactory =
            ML::ApplicantGroupMaker::Static([]() -> ferrox::Ref<ML::IGroupViewModel> {
                return static_cast<MemberListTest*>(s_world)->Applicants();
            });
        s.rankedGroupFactory = ML::RankedGroupMaker::Bind(
            digest, [](System::Object* d, Rank rank) -> ferrox::Ref<ML::IGroupViewModel> {
                return static_cast<MemberListTest*>(s_world)->Group(ObjectRef(d), rank);
            });
        // The group rows leave sort mode and amount at their defaults, while this maker passes
        // both on. It serves the flat contribution list, where each row carries its score.
        s.memberFactory =
            ML::MemberMaker::Bind(digest,
                                  [](System::Object* d, ObjectRef ally, ML::SortMode type,
                                     std::int64_t amount) -> ferrox::Ref<ML::IMemberViewModel> {
                                      return static_cast<MemberListTest*>(s_world)->Member(
                                          ObjectRef(d), std::move(ally), type, amount);
                                  });
        s.enableScreenCommand = Blocker();
        s.showHelp = System::Action<>::Static([] {});
        return ML::MemberListViewModel::New(s);
    }
    // The ally's digest and the player's digest are passed apart. They are the same object for a
    // member of the player's alliance and differ for a stranger, and that difference is what the
    // dialog's permissions rest on. Exit() counts closings; the action after it does nothing.
    ferrox::Ref<AllyActionsViewModel> AllyDialog(ObjectRef ally, ObjectRef digest) {
        return AllyActionsViewModel::New(std::move(ally), std::move(digest), playerDigest, Dialog(),
                                         Blocker(), Exit(), System::Action<>::Static([] {}),
                                         Confirm());
    }
    ferrox::Ref<ApplicantsActionsViewModel> ApplicantDialog(ferrox::Ref<ApplicationState> a) {
        return ApplicantsActionsViewModel::New(std::move(a), playerDigest, Dialog(), Blocker(),
                                               Exit(), System::Action<>::Static([] {}));
    }
    // The last leaderboard request answered with `entries` (player id, score).
    void Answer(const std::vector<std::pair<std::string, std::int64_t>>& entries) {
        // Replies to the newest request, so at least one must have been sent. Entries keep the
        // given order, and only the id and the score are filled in. An empty argument sends an
        // empty list, which is a different case from a null one.
        EntryList list = EntryList::Element::New();
        for (const auto& [id, score] : entries) {
            auto entry = ferrox::New<Entry>();
            entry->playerId = S(id.c_str());
            entry->score = score;
            list->Add(entry);
        }
        orders->requests.back().onResponse->Invoke(list);
    }
    // Reads rows through get_Item, so on a list that makes its rows on demand this call would make
    // all of them.
    static std::vector<std::string> Names(const ferrox::Ref<ML::MemberCollection>& rows) {
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < rows->get_Count(); ++i)
            names.push_back(Text(rows->get_Item(i)->name()->get_value()));
        return names;
    }

    ferrox::Ref<KeptLeaderboards> orders;
    ferrox::Ref<FixedPort> port;
    // Static because the action from Exit() captures nothing and so has no fixture to write to.
    static inline int exits = 0;
};

// --- groups and rows

TEST_F(MemberListTest, GroupListsItsRanksMembersInRosterOrderOnceTheRosterArrives) {
    // The roster ends up holding me, o1, m1 and o2, and the Officer group must pick o1 and o2 out
    // of it. Both flags are cleared so that the group starts with neither roster nor summary and
    // has to wait for them.
    HomeAlliance(Rank::Leader);
    playerDigest->validRoster = false;
    AddAlly(playerDigest->rules, "o1", Rank::Officer);
    AddAlly(playerDigest->rules, "m1", Rank::Member);
    AddAlly(playerDigest->rules, "o2", Rank::Officer);
    playerDigest->validSummary = false;
    auto group = Group(playerDigest, Rank::Officer);
    // Asks for the summary it lacks and for the roster every time.
    EXPECT_EQ(playerDigest->summaryRequests, 1);
    EXPECT_EQ(playerDigest->rosterRequests, 1);
    EXPECT_TRUE(group->isExpanded()->get_value());
    EXPECT_EQ(group->members()->get_Count(), 0);
    // Marks the moment at which the answer to the roster request arrives. The group fills itself
    // from its handler; nobody calls it directly.
    playerDigest->SyncRoster();
    EXPECT_EQ(Names(group->members()), (std::vector<std::string>{"Nick_o1", "Nick_o2"}));
    group->ToggleExpanded();
    EXPECT_FALSE(group->isExpanded()->get_value());
    // Destroying the group has to take its handlers off the digest. The digest outlives the group,
    // and a handler left behind would be called at the next sync for a group that is gone.
    group->Destroy();
    EXPECT_TRUE(playerDigest->rosterHandlers.empty());
    EXPECT_TRUE(playerDigest->summaryHandlers.empty());
}

// The two requests follow different rules: the summary is asked for only when it is missing, here
// not at all, while the roster is asked for again even though it is loaded. The rows do not wait
// for the new roster and show the one at hand.
TEST_F(MemberListTest, GroupAsksForTheRosterEvenWhenItHoldsOne) {
    HomeAlliance(Rank::Leader);
    auto group = Group(playerDigest, Rank::Leader);
    EXPECT_EQ(playerDigest->rosterRequests, 1);
    EXPECT_EQ(playerDigest->summaryRequests, 0);
    EXPECT_EQ(Names(group->members()), (std::vector<std::string>{"Nick_me"}));
    group->Destroy();
}

TEST_F(MemberListTest, GroupHeightCountsHeaderRowsAndSpace) {
    // The height is 124 for the header plus 260 for each row shown. Three open rows give 124 + 3 *
    // 260 = 904 and one gives 384. A collapsed group counts no rows, so it stays at 124 however
    // many it has.
    struct Case {
        bool expanded;
        std::int32_t rows, height;
    } cases[] = {{true, 0, 124}, {false, 0, 124}, {true, 3, 904}, {false, 3, 124}, {true, 1, 384}};
    for (const Case& c : cases)
        EXPECT_EQ(ML::GroupHeight(c.expanded, c.rows), c.height) << c.expanded << " " << c.rows;
    EXPECT_EQ(ML::RankTitle(Rank::Officer), "OFFICER");
    EXPECT_EQ(ML::RankTitle(Rank::Initiate), "INITIATE");
}

TEST_F(MemberListTest, MemberRowShowsTheMemberAndKnowsThePlayersOwnRow) {
    HomeAlliance(Rank::Officer);
    auto other = AddAlly(playerDigest->rules, "o1", Rank::Member);
    // An id that the reference data does not hold, so that the lookup of the portrait fails for
    // this member while the rest of the row still has to work.
    other->teamLeaderRefId = S("no_such_agent");
    auto mine = Member(playerDigest, playerDigest->player);
    // The score is far above 2147483647, the largest signed 32-bit value, so it would come out
    // changed if any step on the way narrowed it.
    auto theirs = Member(playerDigest, other, ML::SortMode::AllianceFunds, 1234567890123LL);
    EXPECT_TRUE(mine->isCurrentPlayer()->get_value());
    EXPECT_FALSE(theirs->isCurrentPlayer()->get_value());
    EXPECT_EQ(Text(theirs->name()->get_value()), "Nick_o1");
    EXPECT_EQ(theirs->rank()->get_value(), Rank::Member);
    EXPECT_EQ(theirs->level()->get_value(), 7);
    EXPECT_EQ(theirs->trainingLevel()->get_value(), 3);
    // In a group the contributions are hidden; in the flat list they show with their 64-bit score.
    EXPECT_FALSE(mine->areContributionsVisible()->get_value());
    EXPECT_TRUE(theirs->areContributionsVisible()->get_value());
    EXPECT_EQ(theirs->contributions()->get_value(), 1234567890123LL);
    EXPECT_EQ(ML::MemberView::GetContributionName(ML::SortMode::AllianceFunds),
              Key("IDS_FUNDS") + ":");
    EXPECT_EQ(ML::MemberView::GetContributionName(ML::SortMode::Villains), Key("IDS_POINTS") + ":");
    EXPECT_EQ(ML::MemberView::GetContributionName(ML::SortMode::None), "");
    // An agent missing from the reference data shows no portrait.
    EXPECT_EQ(theirs->photo()->get_value(), nullptr);
    // The battle rank's icon comes from the influence ranks.
    auto influence = rules->GetInfluenceRankByRank(1);
    EXPECT_EQ(Text(theirs->battleRankIcon()->get_value()),
              Text(influence ? influence->icon : nullptr));
    // Opening a row runs the exit action it was given, which is the way a row leaves the list for
    // the member's own page.
    theirs->Open();
    EXPECT_EQ(exits, 1);
    mine->Destroy();
    theirs->Destroy();
    EXPECT_TRUE(playerDigest->rosterHandlers.empty());
}

// The allies are there but the roster is marked as not loaded, so the row must leave portrait and
// background null and not read them from the ally.
TEST_F(MemberListTest, MemberRowHasNoPortraitBeforeTheRoster) {
    HomeAlliance(Rank::Leader);
    playerDigest->validRoster = false;
    auto row = Member(playerDigest, playerDigest->player);
    EXPECT_EQ(row->photo()->get_value(), nullptr);
    EXPECT_EQ(row->photoBackground()->get_value(), nullptr);
    row->Destroy();
}

TEST_F(MemberListTest, ApplicantsGroupListsNewestFirstAndFollowsTheDigest) {
    HomeAlliance(Rank::Officer);
    // The last argument works as an age: 60 is older than 5, so "new" has to come first although
    // it was added second. The older one is kept in a variable because it is the one removed
    // further down.
    auto older = AddApplication(playerDigest->rules, "old", 60);
    AddApplication(playerDigest->rules, "new", 5);
    auto group = Applicants();
    EXPECT_EQ(playerDigest->applicationRequests, 1);
    EXPECT_TRUE(group->isExpanded()->get_value());
    // Not loaded yet: empty.
    EXPECT_EQ(group->members()->get_Count(), 0);
    playerDigest->SyncApplications();
    ASSERT_EQ(group->members()->get_Count(), 2);
    EXPECT_EQ(Text(group->members()->get_Item(0)->name()->get_value()), "Nick_new");
    EXPECT_EQ(Text(group->members()->get_Item(1)->name()->get_value()), "Nick_old");
    EXPECT_EQ(group->members()->get_Item(0)->level()->get_value(), 12);
    // An accepted application leaves the list.
    auto applications = playerDigest->rules->GetState()->allianceApplications;
    for (std::int32_t i = 0; i < applications->Count(); ++i)
        if (applications->get_Item(i).Get() == older.Get())
            applications->RemoveAt(i);
    playerDigest->SyncApplications();
    EXPECT_EQ(group->members()->get_Count(), 1);
    group->Destroy();
    EXPECT_TRUE(playerDigest->applicationHandlers.empty());
    EXPECT_TRUE(playerDigest->summaryHandlers.empty());
}

// The mark comes from comparing the application's player id with the port's player. The same
// application is used twice, first with "me" and then with another id, so the id is the only thing
// that differs between the two rows.
TEST_F(MemberListTest, ThePlayersOwnApplicationIsMarked) {
    HomeAlliance(Rank::Leader);
    auto application = AddApplication(playerDigest->rules, "me", 1);
    auto row = ML::ApplicantViewModel::New(rules, port, playerDigest, application, Exit());
    EXPECT_TRUE(row->isCurrentPlayer()->get_value());
    application->playerId = S("someone");
    auto other = ML::ApplicantViewModel::New(rules, port, playerDigest, application, Exit());
    EXPECT_FALSE(other->isCurrentPlayer()->get_value());
    row->Destroy();
    other->Destroy();
}

// These two are at file level because the size handler below captures nothing. The counter is
// reset inside the test; the flag is read only after a change has set it.
int s_sizeChanges = 0;
bool s_lastFromToggle = false;

// The applicants group's view: its height from its rows and state, its cards named in list order
// (newest first), the grid and arrow following the state, and the list told of every change.
TEST_F(MemberListTest, ApplicantsGroupViewSizesNamesAndTellsTheList) {
    HomeAlliance(Rank::Officer);
    AddApplication(playerDigest->rules, "old", 60);
    AddApplication(playerDigest->rules, "mid", 30);
    AddApplication(playerDigest->rules, "new", 5);
    using GoRef = ferrox::Ref<OndraEngine::GameObject>;
    GoRef root = OndraEngine::GameObject::New(S("Applicants").Get());
    // Makes a named object under the root. The view is put together by hand here, so each widget
    // it works with has to be assigned before a view model is set.
    const auto child = [&](const char* name) {
        GoRef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        return go;
    };
    auto view = root->AddComponent<ML::ApplicantsGroupView>();
    view->BoundsWidget = child("Bounds")->AddComponent<UIWidget>();
    view->Grid = child("Grid")->AddComponent<UIWidgetTable>();
    view->Grid->columns = 1;
    view->ArrowSprite = child("Arrow")->AddComponent<UISprite>();
    // The maker is handed over before the view model, since setting a view model is what leads the
    // view to ask for cards.
    view->Setup(ML::ApplicantViewMaker::Static([] {
        return OndraEngine::GameObject::New(S("Card").Get())->AddComponent<ML::ApplicantView>();
    }));
    s_sizeChanges = 0;
    // Subscribed before the view model is set, so that the first sizing is counted too; the check
    // for more than zero changes below relies on that.
    view->add_OnSizeChanged(ML::GroupSizeChanged::Static([](ObjectRef, bool fromToggle) {
        ++s_sizeChanges;
        s_lastFromToggle = fromToggle;
    }));
    auto group = Applicants();
    view->set_viewModel(group);
    Frame();
    // The applications are not loaded yet: the header alone.
    EXPECT_EQ(view->BoundsWidget->get_height(), 124);
    EXPECT_GT(s_sizeChanges, 0);
    playerDigest->SyncApplications();
    Frame();
    // Three cards give 124 + 3 * 260 = 904. The change came from the digest and not from a tap, so
    // the handler must have received false.
    EXPECT_EQ(view->BoundsWidget->get_height(), 904);
    EXPECT_FALSE(s_lastFromToggle);
    // Cards are looked up by object name, so the order of the children in the grid does not
    // matter. Names are padded to three digits, which keeps text order equal to number order:
    // "002" sorts before "010", while "2" would sort after "10".
    std::map<std::string, std::string> cards;
    auto grid = view->Grid->get_transform();
    for (std::int32_t i = 0; i < grid->get_childCount(); ++i) {
        GoRef card = grid->GetChild(i)->get_gameObject();
        cards[Text(card->get_name())] =
            Text(card->GetComponent<ML::ApplicantView>()->get_viewModel()->name()->get_value());
    }
    const std::map<std::string, std::string> expected = {
        {"000", "Nick_new"}, {"001", "Nick_mid"}, {"002", "Nick_old"}};
    EXPECT_EQ(cards, expected);
    EXPECT_EQ(view->ArrowSprite->get_flip(), UIBasicSprite::Flip::Nothing);

    // The exact number of notifications is left open. What counts is that the tap causes at least
    // one more, and that the last one carries the toggle flag.
    const int before = s_sizeChanges;
    group->ToggleExpanded();
    Frame();
    EXPECT_EQ(view->BoundsWidget->get_height(), 124);
    EXPECT_GT(s_sizeChanges, before);
    EXPECT_TRUE(s_lastFromToggle);
    EXPECT_FALSE(view->Grid->get_gameObject()->get_activeSelf());
    EXPECT_EQ(view->ArrowSprite->get_flip(), UIBasicSprite::Flip::Vertically);
    group->ToggleExpanded();
    Frame();
    EXPECT_EQ(view->BoundsWidget->get_height(), 904);
    EXPECT_TRUE(view->Grid->get_gameObject()->get_activeSelf());

    // The view lets go of the group before the group is destroyed, and the objects go last, so
    // neither side is left holding the other after it has ended.
    view->set_viewModel(nullptr);
    group->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

// --- the list

TEST_F(MemberListTest, AnotherAllianceHasFourGroupsAndNoSortButton) {
    // The foreign alliance is open by status and closed by policy, and the list has to show Open:
    // the policy counts only when the status does not already let everyone in.
    otherDigest->rules =
        NewAlliance("Far_Team", Terms::RecruitmentStatus::Open, Terms::RecruitmentPolicy::Closed);
    auto list = List(otherDigest);
    // One group for each of the ranks Leader, Officer, Member and Initiate. There is no applicants
    // group, because the player has no say over another alliance's applications.
    EXPECT_EQ(list->groups()->get_Count(), 4);
    EXPECT_FALSE(list->canSeeContributions()->get_value());
    EXPECT_EQ(list->recruitmentExclusivity()->get_value(), RecruitmentPolicy::Open);
    list->Destroy();
    EXPECT_TRUE(otherDigest->summaryHandlers.empty());
    EXPECT_TRUE(otherDigest->rosterHandlers.empty());
}

TEST_F(MemberListTest, ApplicantsGroupComesLastOnlyForARankThatManagesApplications) {
    // Four rank groups are always there, and the fifth is for applicants. Leader and Officer may
    // manage applications and so get 5; Member and Initiate get 4. Contributions are visible to
    // all four ranks, so that check stands outside the condition.
    struct Case {
        Rank rank;
        std::int32_t groups;
    } cases[] = {{Rank::Leader, 5}, {Rank::Officer, 5}, {Rank::Member, 4}, {Rank::Initiate, 4}};
    for (const Case& c : cases) {
        HomeAlliance(c.rank);
        auto list = List(playerDigest);
        EXPECT_EQ(list->groups()->get_Count(), c.groups) << static_cast<int>(c.rank);
        // Index 4 is the fifth and last place. The cast checks which kind of group stands there,
        // since the count alone would also pass if the applicants came first.
        if (c.groups == 5)
            EXPECT_NE(
                dynamic_cast<ML::ApplicantsGroupViewModel*>(list->groups()->get_Item(4).Get()),
                nullptr);
        EXPECT_TRUE(list->canSeeContributions()->get_value());
        list->Destroy();
    }
}

TEST_F(MemberListTest, SummaryArrivingLaterAddsTheApplicantsGroupOnce) {
    HomeAlliance(Rank::Leader);
    // Without a summary the list cannot know the player's rights, so it starts with the four rank
    // groups and with default values: an empty name, level 0 and rank 1.
    playerDigest->validSummary = false;
    auto list = List(playerDigest);
    EXPECT_EQ(list->groups()->get_Count(), 4);
    EXPECT_EQ(Text(list->allianceName()->get_value()), "");
    EXPECT_EQ(list->allianceLevel()->get_value(), 0);
    EXPECT_EQ(list->allianceRank()->get_value(), 1);
    playerDigest->SyncSummary();
    EXPECT_EQ(list->groups()->get_Count(), 5);
    EXPECT_EQ(Text(list->allianceName()->get_value()), "Home_Team");
    // A second summary is an ordinary refresh. The handler has to notice that the applicants group
    // is already present, or each refresh would add another one.
    playerDigest->SyncSummary();
    EXPECT_EQ(list->groups()->get_Count(), 5);
    list->Destroy();
}

TEST_F(MemberListTest, MemberCountsFollowSummaryAndRoster) {
    HomeAlliance(Rank::Leader);
    playerDigest->validRoster = false;
    // The roster now holds two allies, "me" and "a", while the summary reports three. The
    // different numbers reveal which source the count was read from: 3 before the roster and 2
    // after it.
    AddAlly(playerDigest->rules, "a", Rank::Member);
    auto list = List(playerDigest);
    // The summary's count until the roster is there; the cap only with the roster.
    EXPECT_EQ(list->memberCount()->get_value(), 3);
    EXPECT_EQ(list->maxMemberCount()->get_value(), 0);
    playerDigest->SyncRoster();
    EXPECT_EQ(list->memberCount()->get_value(), 2);
    EXPECT_EQ(list->maxMemberCount()->get_value(), playerDigest->rules->GetEffectiveMaxAllies());
    list->Destroy();
}

TEST_F(MemberListTest, SortButtonCyclesTheModesAndEachContributionModeAsksItsLeaderboard) {
    HomeAlliance(Rank::Member);
    auto list = List(playerDigest);
    const std::string name = "Home_Team";
    // The cycle starts from None, the grouped view, so the first tap leads to AllianceWars and the
    // fifth comes back to None.
    const ML::SortMode expected[] = {ML::SortMode::AllianceWars, ML::SortMode::Villains,
                                     ML::SortMode::AllianceFunds, ML::SortMode::AllianceXp,
                                     ML::SortMode::None};
    // Funds and XP have two boards each, and the flag chooses between them. False is expected here
    // because includeDonations has not been switched on.
    const std::string boards[] = {Text(playerDigest->rules->GetLeaderboardNameWarPoints()),
                                  Text(playerDigest->rules->GetLeaderboardNameVillains()),
                                  Text(playerDigest->rules->GetLeaderboardNameFunds(false)),
                                  Text(playerDigest->rules->GetLeaderboardNameXP(false))};
    for (int tap = 0; tap < 5; ++tap) {
        list->SelectSortMode();
        EXPECT_EQ(list->sortMode()->get_value(), expected[tap]);
        EXPECT_EQ(list->members()->get_Count(), 0);
        // The requests are left unanswered on purpose of the count: with four of them sent, blocks
        // must still be 1, so each change of mode has to release the block of the request it
        // leaves. The donation switch applies from the third tap on, to Funds and XP.
        if (tap < 4) {
            ASSERT_EQ(orders->requests.size(), static_cast<std::size_t>(tap + 1));
            EXPECT_EQ(orders->requests.back().board, boards[tap]);
            EXPECT_EQ(orders->requests.back().minRank, 0);
            EXPECT_EQ(orders->requests.back().maxRank, 99999);
            EXPECT_EQ(blocks, 1);
            EXPECT_EQ(list->canToggleDonations()->get_value(), tap >= 2);
        }
    }
    // Back to groups: no request, nothing blocked.
    EXPECT_EQ(orders->requests.size(), 4u);
    EXPECT_EQ(blocks, 0);
    list->Destroy();
}

TEST_F(MemberListTest, DonationsToggleAsksTheOtherBoardOfTheSameKind) {
    HomeAlliance(Rank::Member);
    auto list = List(playerDigest);
    list->ChangeContributionsMode(ML::SortMode::AllianceXp);
    Answer({});
    // Setting the property is enough to send a new request; there is no separate call to reload.
    // The board asked for must be the XP board with donations.
    list->includeDonations()->set_value(true);
    ASSERT_EQ(orders->requests.size(), 2u);
    EXPECT_EQ(orders->requests.back().board, Text(playerDigest->rules->GetLeaderboardNameXP(true)));
    // Guards the check above. If both XP boards had the same name in the sample data, that check
    // would pass whatever the flag did.
    EXPECT_NE(orders->requests[0].board, orders->requests[1].board);
    // Changing the mode keeps the flag.
    Answer({});
    list->ChangeContributionsMode(ML::SortMode::AllianceFunds);
    EXPECT_EQ(orders->requests.back().board,
              Text(playerDigest->rules->GetLeaderboardNameFunds(true)));
    EXPECT_TRUE(list->includeDonations()->get_value());
    // The third request is still open at this point, so destroying the list has to release its
    // block.
    list->Destroy();
    EXPECT_EQ(blocks, 0);
}

TEST_F(MemberListTest, ContributionListJoinsTheAnswerWithTheRosterInAnswerOrder) {
    HomeAlliance(Rank::Member);
    // The roster order is me, a, b, c and the answer's order is b, gone, a, me. The rows must come
    // out as b, a, me, so the answer leads the join and the roster only supplies the member for
    // each id.
    AddAlly(playerDigest->rules, "a", Rank::Officer);
    AddAlly(playerDigest->rules, "b", Rank::Initiate);
    AddAlly(playerDigest->rules, "c", Rank::Member);
    auto list = List(playerDigest);
    list->ChangeContributionsMode(ML::SortMode::AllianceFunds);
    // "gone" left the alliance; "c" has no entry.
    Answer({{"b", 900}, {"gone", 800}, {"a", 700}, {"me", 5}});
    EXPECT_EQ(blocks, 0);
    auto rows = list->members();
    ASSERT_EQ(rows->get_Count(), 3);
    const std::vector<std::pair<std::string, std::int64_t>> shown = {
        {"Nick_b", 900}, {"Nick_a", 700}, {"Nick_me", 5}};
    for (std::int32_t i = 0; i < 3; ++i) {
        auto row = rows->get_Item(i);
        EXPECT_EQ(Text(row->name()->get_value()), shown[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(row->contributions()->get_value(), shown[static_cast<std::size_t>(i)].second);
        EXPECT_EQ(row->contributionsType()->get_value(), ML::SortMode::AllianceFunds);
    }
    // Returning to the groups empties the flat list at once, without waiting for an answer.
    list->ChangeContributionsMode(ML::SortMode::None);
    EXPECT_EQ(list->members()->get_Count(), 0);
    list->Destroy();
}

// A player id the roster holds more than once joins each of its allies, in roster order, with
// the others' rows between them left where the answer puts them.
TEST_F(MemberListTest, AnIdTheRosterHoldsMoreThanOnceJoinsEachOfItsAlliesInRosterOrder) {
    HomeAlliance(Rank::Member);
    // Three allies share one id and differ in rank, with "solo" standing between them in the
    // roster. The rank is what tells their rows apart, as all three show the same nickname.
    AddAlly(playerDigest->rules, "twin", Rank::Officer);
    AddAlly(playerDigest->rules, "solo", Rank::Member);
    AddAlly(playerDigest->rules, "twin", Rank::Initiate);
    AddAlly(playerDigest->rules, "twin", Rank::Leader);
    auto list = List(playerDigest);
    list->ChangeContributionsMode(ML::SortMode::AllianceFunds);
    // Three entries become five rows: solo gives one, twin gives three, me gives one. A join that
    // kept a single ally for each id would stop at three rows.
    Answer({{"solo", 900}, {"twin", 700}, {"me", 5}});
    auto rows = list->members();
    const std::vector<std::pair<std::string, Rank>> shown = {{"Nick_solo", Rank::Member},
                                                             {"Nick_twin", Rank::Officer},
                                                             {"Nick_twin", Rank::Initiate},
                                                             {"Nick_twin", Rank::Leader},
                                                             {"Nick_me", Rank::Member}};
    ASSERT_EQ(rows->get_Count(), static_cast<std::int32_t>(shown.size()));
    for (std::int32_t i = 0; i < rows->get_Count(); ++i) {
        auto row = rows->get_Item(i);
        const auto& [name, rank] = shown[static_cast<std::size_t>(i)];
        EXPECT_EQ(Text(row->name()->get_value()), name) << i;
        EXPECT_EQ(row->rank()->get_value(), rank) << i;
    }
    list->Destroy();
}

// The contribution list holds its rows as plain values: a row's member view model is made when
// the row is first read and kept; a new answer that differs destroys those made and resets the
// list, one that joins the same rows leaves it alone.
TEST_F(MemberListTest, AContributionRowMakesItsViewModelOnlyWhenRead) {
    HomeAlliance(Rank::Member);
    // Scores fall by one with each member, from 1000 down to 881, so a row's score proves its
    // index: row 7 must show 993.
    std::vector<std::pair<std::string, std::int64_t>> board;
    for (std::int32_t i = 0; i < 120; ++i) {
        const std::string id = "m" + std::to_string(i);
        AddAlly(playerDigest->rules, id, Rank::Member);
        board.push_back({id, 1000 - i});
    }
    auto list = List(playerDigest);
    list->ChangeContributionsMode(ML::SortMode::AllianceFunds);
    Answer(board);
    // Held by its concrete type because MadeCount() is asked of it. The list refills this same
    // collection on later answers, so the reference stays good through the whole test.
    ferrox::Ref<ML::ContributionRows> rows = list->members();
    ASSERT_EQ(rows->get_Count(), 120);
    EXPECT_EQ(rows->MadeCount(), 0);
    // The first read makes the view model and the second must return the same object. If a new one
    // were made on each read, a view could bind to one row while its handlers sat on another.
    auto row = rows->get_Item(7);
    EXPECT_EQ(row.Get(), rows->get_Item(7).Get());
    EXPECT_EQ(Text(row->name()->get_value()), "Nick_m7");
    EXPECT_EQ(row->contributions()->get_value(), 993);
    EXPECT_EQ(rows->MadeCount(), 1);
    EXPECT_EQ(rows->IndexOf(row), 7);
    // The valid indexes are 0 to 119, so 120 is the first one past the end. Add is refused because
    // the rows follow from the joined answer and a caller may not put in its own.
    EXPECT_THROW(rows->get_Item(120), ferrox::ScriptException);
    EXPECT_THROW(rows->get_Item(-1), ferrox::ScriptException);
    EXPECT_THROW(rows->Add(row), ferrox::ScriptException);

    // Static because the handlers capture nothing, and set to zero on a line of their own because
    // a static initializer runs once, even if the test is repeated in the same process.
    static std::int32_t resets = 0, destroyed = 0;
    resets = destroyed = 0;
    rows->add_ContentsReset(System::Action<>::Static([] { ++resets; }));
    row->add_onDestroyed(System::Action<>::Static([] { ++destroyed; }));
    // The same join again (the answer's rows as they were): nothing changes.
    rows->SignalIfChanged();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(rows->get_Item(7).Get(), row.Get());
    // Another mode's answer with one score changed: every row replaced.
    list->ChangeContributionsMode(ML::SortMode::AllianceXp);
    // The score rises to 5000 but the entry stays at index 3. The list keeps the answer's order
    // and does not sort by score, so the new value is looked for at the same index.
    board[3].second = 5000;
    Answer(board);
    // At least one reset is asked for, not exactly one, since leaving the old mode may already
    // empty the list before the answer fills it. Only row 7 had been made, so one destruction is
    // all there can be to count.
    EXPECT_GE(resets, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(rows->MadeCount(), 0);
    ASSERT_EQ(rows->get_Count(), 120);
    EXPECT_EQ(rows->get_Item(3)->contributions()->get_value(), 5000);
    EXPECT_EQ(rows->get_Item(3)->contributionsType()->get_value(), ML::SortMode::AllianceXp);
    list->Destroy();
    // The test's own reference keeps the collection alive after the list has gone, and it must be
    // empty by then and not hold rows of a destroyed list.
    EXPECT_EQ(rows->get_Count(), 0);
}

// Every way a leaderboard request ends releases the screen.
TEST_F(MemberListTest, LeaderboardBlockEndsOnAnswerNoListFailureAndDestruction) {
    enum class End { Answer, NoList, Failure, Destruction };
    // One fixture serves all four rounds, so the block count and the kept requests are reset each
    // time. Otherwise a block left over from one round would show up in the next.
    for (End end : {End::Answer, End::NoList, End::Failure, End::Destruction}) {
        blocks = 0;
        orders->requests.clear();
        HomeAlliance(Rank::Member);
        auto list = List(playerDigest);
        list->ChangeContributionsMode(ML::SortMode::AllianceWars);
        ASSERT_EQ(blocks, 1);
        switch (end) {
        case End::Answer:
            Answer({{"me", 3}});
            EXPECT_EQ(list->members()->get_Count(), 1);
            break;
        // A null list counts as an answer without entries: the rows stay empty and the block is
        // released, and nothing may be read from the list.
        case End::NoList:
            orders->requests.back().onResponse->Invoke(nullptr);
            EXPECT_EQ(list->members()->get_Count(), 0);
            break;
        case End::Failure:
            orders->requests.back().onFailure->Invoke();
            break;
        // Nothing is answered here, so the request is still open when Destroy runs below. In the
        // other rounds the block has already been released, and the same Destroy must not release
        // it again, which would bring the count to -1.
        case End::Destruction:
            break;
        }
        list->Destroy();
        EXPECT_EQ(blocks, 0) << static_cast<int>(end);
    }
}

TEST_F(MemberListTest, AnAnswerForALeftModeIsIgnored) {
    HomeAlliance(Rank::Member);
    auto list = List(playerDigest);
    list->ChangeContributionsMode(ML::SortMode::AllianceWars);
    // The callback is copied out before the mode changes, because back() will then point to the
    // second request.
    auto stale = orders->requests.back().onResponse;
    list->ChangeContributionsMode(ML::SortMode::Villains);
    // Two requests have been sent but only one block is held: leaving the first mode released its
    // block, and the second request took a new one.
    EXPECT_EQ(blocks, 1);
    EntryList late = EntryList::Element::New();
    auto entry = ferrox::New<Entry>();
    entry->playerId = S("me");
    entry->score = 77;
    late->Add(entry);
    // The late answer carries the score 77 and the valid one 4. If the late one were taken, it
    // would fill the list with the wrong scores and release a block that belongs to the open
    // request.
    stale->Invoke(late);
    // The villains' request still holds the screen and the list stays empty.
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(list->members()->get_Count(), 0);
    Answer({{"me", 4}});
    EXPECT_EQ(blocks, 0);
    ASSERT_EQ(list->members()->get_Count(), 1);
    EXPECT_EQ(list->members()->get_Item(0)->contributions()->get_value(), 4);
    list->Destroy();
}

TEST_F(MemberListTest, NoLeaderboardNameSendsNothingAndKeepsInputOn) {
    HomeAlliance(Rank::Member);
    auto list = List(playerDigest);
    // A digest without alliance information names no leaderboard.
    playerDigest->validSummary = false;
    playerDigest->rules = nullptr;
    // With no board name no request goes out, so no answer could come to end a block. The screen
    // must therefore not be blocked in the first place.
    list->ChangeContributionsMode(ML::SortMode::AllianceWars);
    EXPECT_TRUE(orders->requests.empty());
    EXPECT_EQ(blocks, 0);
    list->Destroy();
}

TEST_F(MemberListTest, MappersOfTheListView) {
    EXPECT_EQ(ML::MemberListView::SortModeToString(ML::SortMode::None), Key("IDS_RANK"));
    EXPECT_EQ(ML::MemberListView::SortModeToString(ML::SortMode::AllianceXp),
              Key("IDS_ALLIANCE_XP"));
    EXPECT_EQ(ML::MemberListView::PolicyToText(RecruitmentPolicy::Apply),
              Key("IDS_BY_APPLICATION"));
    EXPECT_EQ(ML::MemberListView::PolicyToText(RecruitmentPolicy::Closed), Key("IDS_PRIVATE"));
    // A value outside the enumeration throws and is not shown as an empty label, so a mode added
    // without its text is noticed at once.
    EXPECT_THROW(ML::MemberListView::SortModeToString(static_cast<ML::SortMode>(9)),
                 ferrox::ScriptException);
    EXPECT_THROW(ML::MemberListView::PolicyToText(static_cast<RecruitmentPolicy>(9)),
                 ferrox::ScriptException);
}

// The contribution list is virtual: scrolled from the top to the end of a long list, it keeps
// one bound row per index its window may show, each named by its index and showing the member
// at that index, and never makes more row views than the most rows shown at once.
TEST_F(MemberListTest, TheContributionListMakesRowsOnlyForTheRowsItsWindowShows) {
    HomeAlliance(Rank::Member);
    constexpr std::int32_t kMembers = 120;
    constexpr std::int32_t kRowHeight = 260;
    // A member's index can be read from its id and from its score. The ids are numbered without
    // padding, and each row's label is later checked against the index in its object's name.
    std::vector<std::pair<std::string, std::int64_t>> board;
    for (std::int32_t i = 0; i < kMembers; ++i) {
        const std::string id = "m" + std::to_string(i);
        AddAlly(playerDigest->rules, id, Rank::Member);
        board.push_back({id, 100000 - i});
    }
    using GoRef = ferrox::Ref<OndraEngine::GameObject>;
    const auto child = [](const GoRef& parent, const char* name) {
        GoRef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
        return go;
    };
    GoRef root = OndraEngine::GameObject::New(S("MemberList").Get());
    auto view = root->AddComponent<ML::MemberListView>();
    GoRef members = child(root, "Members");
    auto panel = members->AddComponent<UIPanel>();
    // A window of 1000 pixels: four rows and parts of two more.
    panel->set_baseClipRegion({0.0f, 0.0f, 580.0f, 1000.0f});
    view->MembersScroll = members->AddComponent<UICustomScrollView>();
    view->MembersScroll->movement = UIScrollViewMovement::Vertical;
    view->MembersVisibilityProvider = members->AddComponent<UIVirtualGridScroll>();
    view->MembersVisibilityProvider->maxPerLine = 1;
    // The provider turns the scroll position into an index range by this cell size. It has to
    // agree with the height of a row, since the loop below scrolls up to kMembers * kRowHeight =
    // 31200.
    view->MembersVisibilityProvider->cellSize = kRowHeight;
    view->MembersLayout = child(members, "Rows")->AddComponent<UIVirtualGrid>();
    // Counts the row views made over the whole scroll. It is reset apart from its declaration for
    // the same reason as other statics in a test: the initializer runs only once.
    static std::int32_t made = 0;
    made = 0;
    // The group makers are null because this view is given no groups table. Each row gets a name
    // label, the one widget the test reads.
    view->Setup(nullptr, nullptr, nullptr, ML::MemberViewMaker::Static([] {
                    ++made;
                    GoRef go = OndraEngine::GameObject::New(S("Row").Get());
                    auto row = go->AddComponent<ML::MemberView>();
                    GoRef name = OndraEngine::GameObject::New(S("Name").Get());
                    name->get_transform()->SetParent(go->get_transform().Get(), false);
                    row->NameLabel = name->AddComponent<UILabel>();
                    return row;
                }));
    Frame(); // the grid scroll finds its panel and scroll view
    auto list = List(playerDigest);
    view->set_viewModel(ferrox::Ref<ML::IMemberListViewModel>(list));
    list->ChangeContributionsMode(ML::SortMode::AllianceFunds);
    Answer(board);
    auto rows = list->members();
    ASSERT_EQ(rows->get_Count(), kMembers);

    std::int32_t mostShown = 0;
    // Steps of 370 are not a multiple of the row height, so the window's top edge falls at
    // changing places within a row: 110 pixels into row 1, then 220 into row 2. The last stop is
    // 31080, where only row 119 is left.
    for (std::int32_t y = 0; y <= kMembers * kRowHeight; y += 370) {
        panel->set_clipOffset({0.0f, -static_cast<float>(y)});
        Frame();
        auto* provider = view->MembersVisibilityProvider.Get();
        // The range is only potential and may reach past both ends of the list, so it is cut to 0
        // and 119 before it is compared with the rows that exist.
        const std::int32_t first = std::max(0, provider->get_FirstPotentiallyVisibleItem());
        const std::int32_t last =
            std::min(kMembers - 1, provider->get_LastPotentiallyVisibleItem());
        const std::int32_t shown = std::max(0, last - first + 1);
        mostShown = std::max(mostShown, shown);
        std::vector<std::int32_t> bound;
        auto strip = view->MembersLayout->get_transform();
        for (std::int32_t i = 0; i < strip->get_childCount(); ++i) {
            GoRef go = strip->GetChild(i)->get_gameObject();
            auto row = go->GetComponent<ML::MemberView>();
            // Row views that are not in use at the moment stay under the strip, inactive or
            // without a view model. They are left out, since their names may still carry an
            // earlier index.
            if (!go->get_activeSelf() || !row->get_viewModel())
                continue;
            const std::int32_t index = std::stoi(Text(go->get_name()));
            bound.push_back(index);
            ASSERT_TRUE(index >= first && index <= last) << index << " at " << y;
            // The label shows the nickname in capitals, so "Nick_m7" is expected as "NICK_M7".
            // This catches a reused row that took the new name but kept the old member.
            EXPECT_EQ(Text(row->NameLabel->get_text()), "NICK_M" + std::to_string(index));
        }
        // Reused rows keep their place among the children, so child order is not index order.
        // After sorting, a missing index or one bound twice shows up as a difference.
        std::sort(bound.begin(), bound.end());
        std::vector<std::int32_t> expected;
        for (std::int32_t i = first; i <= last; ++i)
            expected.push_back(i);
        EXPECT_EQ(bound, expected) << "at " << y;
        // The limit is the largest number shown so far, so each view that scrolls out has to be
        // used again. Making a view per member would reach 120.
        EXPECT_LE(made, mostShown) << "at " << y;
    }
    // Bounds for the measurement itself. If the provider reported an empty range, the comparisons
    // above would hold with nothing in them, and this check is what would fail.
    EXPECT_GE(mostShown, 4);
    EXPECT_LE(mostShown, 6);
    view->set_viewModel(nullptr);
    list->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

// The groups' window scrolls over every group: its content reaches from the first group's top
// to the last group's bottom, and a group whose header is tapped is brought to the window's top
// on the second frame after the tap, the content staying within its ends.
TEST_F(MemberListTest, TheGroupsWindowScrollsOverEveryGroupAndBringsATappedOneToItsTop) {
    // With "me" as a Member the roster holds eight allies: one leader, two officers, three members
    // and two initiates.
    HomeAlliance(Rank::Member);
    AddAlly(playerDigest->rules, "boss", Rank::Leader);
    for (const char* id : {"o1", "o2"})
        AddAlly(playerDigest->rules, id, Rank::Officer);
    for (const char* id : {"m1", "m2"})
        AddAlly(playerDigest->rules, id, Rank::Member);
    for (const char* id : {"i1", "i2"})
        AddAlly(playerDigest->rules, id, Rank::Initiate);
    using GoRef = ferrox::Ref<OndraEngine::GameObject>;
    const auto child = [](const GoRef& parent, const char* name) {
        GoRef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
        return go;
    };
    constexpr float kWindow = 390.0f;
    GoRef root = OndraEngine::GameObject::New(S("MemberList").Get());
    auto view = root->AddComponent<ML::MemberListView>();
    GoRef groups = child(root, "Groups");
    auto panel = groups->AddComponent<UIPanel>();
    panel->set_clipping(UIDrawCallClipping::SoftClip);
    panel->set_clipSoftness({0.0f, 0.0f});
    // The region is given by its centre and its size. A centre at -195 with a height of 390 puts
    // the upper edge at 0, where the first group starts. Softness is zero so that the edge is
    // exact.
    panel->set_baseClipRegion({0.0f, -kWindow / 2.0f, 600.0f, kWindow});
    view->GroupsScroll = groups->AddComponent<UICustomScrollView>();
    view->GroupsScroll->movement = UIScrollViewMovement::Vertical;
    view->GroupsTable = child(groups, "Table")->AddComponent<UIWidgetTable>();
    view->GroupsTable->columns = 1;
    view->Setup(
        nullptr, nullptr,
        ML::RankedGroupViewMaker::Static([]() -> ferrox::Ref<ML::RankedGroupView> {
            GoRef go = OndraEngine::GameObject::New(S("Group").Get());
            auto group = go->AddComponent<ML::RankedGroupView>();
            GoRef bounds = OndraEngine::GameObject::New(S("Bounds").Get());
            bounds->get_transform()->SetParent(go->get_transform().Get(), false);
            group->BoundsWidget = bounds->AddComponent<UIWidget>();
            // With the pivot at the top, the widget's position is the group's upper edge. The
            // helper topOf depends on this, as it reads nothing but that position.
            group->BoundsWidget->set_pivot(UIWidgetPivot::Top);
            group->BoundsWidget->set_width(600);
            GoRef grid = OndraEngine::GameObject::New(S("Grid").Get());
            grid->get_transform()->SetParent(go->get_transform().Get(), false);
            group->Grid = grid->AddComponent<UIWidgetTable>();
            group->Grid->columns = 1;
            group->Setup(ML::MemberViewMaker::Static([] {
                return OndraEngine::GameObject::New(S("Row").Get())->AddComponent<ML::MemberView>();
            }));
            return group;
        }),
        ML::MemberViewMaker::Static([] {
            return OndraEngine::GameObject::New(S("Row").Get())->AddComponent<ML::MemberView>();
        }));
    Frame(); // the scroll view finds its panel
    auto list = List(playerDigest);
    view->set_viewModel(ferrox::Ref<ML::IMemberListViewModel>(list));
    // The groups get their rows and then their places over the following frames, so the layout is
    // given time to settle before it is measured.
    for (int i = 0; i < 3; ++i)
        Frame();

    // Four groups, all open: one leader, two officers, three members, two initiates.
    const auto contentHeight = [&] { return view->GroupsScroll->get_bounds().size().y; };
    constexpr float kHeader = 124.0f, kRow = 260.0f;
    // 4 * 124 + 8 * 260 = 2576, more than six times the window's height, so there is room to
    // scroll.
    EXPECT_FLOAT_EQ(contentHeight(), 4 * kHeader + 8 * kRow);
    // Searches the table by the rank of the bound view model, as the order of the children is not
    // relied on. It gives a null reference if no group has that rank, so callers must ask for a
    // rank that is listed.
    const auto groupOf = [&](Rank rank) {
        auto table = view->GroupsTable->get_transform();
        for (std::int32_t i = 0; i < table->get_childCount(); ++i)
            if (auto group =
                    table->GetChild(i)->get_gameObject()->GetComponent<ML::RankedGroupView>())
                if (group->get_viewModel()->rank()->get_value() == rank)
                    return group;
        return ferrox::Ref<ML::RankedGroupView>();
    };
    // The window's top and a group's top, both in the scroll view's space.
    const auto windowTop = [&] {
        // The region's y is its centre and w its height, so half the height is added to get the
        // upper edge.
        const auto clip = panel->get_finalClipRegion();
        return clip.y + clip.w / 2.0f;
    };
    const auto topOf = [&](Rank rank) {
        auto bounds = groupOf(rank)->BoundsWidget->get_transform();
        return view->GroupsScroll->get_transform()->InverseTransformPoint(bounds->get_position()).y;
    };
    EXPECT_NEAR(windowTop(), topOf(Rank::Leader), 0.5f);

    // The cases build on one another, so their order matters: each height assumes the toggles
    // before it. The rows left go 8, 5, 3, 1 and then 4 when the members open again, which gives
    // 1796, 1276, 756 and 1536.
    struct Case {
        Rank tapped;
        float height;  // of the content once the group is toggled
        bool toItsTop; // else the content's end holds the window
    } const cases[] = {
        {Rank::Member, 4 * kHeader + 5 * kRow, true},    // collapsed: three rows fewer
        {Rank::Officer, 4 * kHeader + 3 * kRow, true},   // collapsed: two fewer
        {Rank::Initiate, 4 * kHeader + 1 * kRow, false}, // collapsed: the last group stays low
        {Rank::Member, 4 * kHeader + 4 * kRow, true},    // opened again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tapped));
        groupOf(c.tapped)->get_viewModel()->ToggleExpanded();
        // Measured before any frame has passed, so the content's size must follow the toggle at
        // once. The scroll that comes later is held within this size.
        EXPECT_FLOAT_EQ(contentHeight(), c.height);
        // Enough frames for the movement to come to rest, since the positions are compared to
        // within one unit.
        for (int i = 0; i < 300; ++i)
            Frame();
        const float bottom = view->GroupsScroll->get_bounds().min().y;
        if (c.toItsTop)
            EXPECT_NEAR(windowTop(), topOf(c.tapped), 1.0f);
        else
            EXPECT_NEAR(windowTop() - kWindow, bottom, 1.0f);
    }
    view->set_viewModel(nullptr);
    list->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

// --- the ally actions

TEST_F(MemberListTest, AllyActionsFollowTheRulesForRequesterAndTarget) {
    // A requester may act on ranks below its own and not on its equals: Leader on Officer is
    // allowed, Officer on Officer is not. An Initiate can not be demoted, having no rank below it.
    // Member and Initiate may do nothing, and a target of unknown rank allows nothing either.
    struct Case {
        Rank requester, target;
        bool promote, demote, kick;
    } cases[] = {
        {Rank::Leader, Rank::Officer, true, true, true},
        {Rank::Leader, Rank::Initiate, true, false, true},
        {Rank::Officer, Rank::Officer, false, false, false},
        {Rank::Officer, Rank::Member, true, true, true},
        {Rank::Member, Rank::Initiate, false, false, false},
        {Rank::Initiate, Rank::Member, false, false, false},
        {Rank::Leader, Rank::Unknown, false, false, false},
    };
    for (const Case& c : cases) {
        HomeAlliance(c.requester);
        auto target = AddAlly(playerDigest->rules, "t", c.target);
        auto dialog = AllyDialog(target, playerDigest);
        const std::string label = std::to_string(static_cast<int>(c.requester)) + " on " +
                                  std::to_string(static_cast<int>(c.target));
        EXPECT_EQ(dialog->canPromote()->get_value(), c.promote) << label;
        EXPECT_EQ(dialog->canDemote()->get_value(), c.demote) << label;
        EXPECT_EQ(dialog->canKick()->get_value(), c.kick) << label;
        dialog->Destroy();
    }
}

TEST_F(MemberListTest, AnotherAlliancesMemberCanNotBeActedOn) {
    HomeAlliance(Rank::Leader);
    otherDigest->rules =
        NewAlliance("Far_Team", Terms::RecruitmentStatus::Open, Terms::RecruitmentPolicy::Closed);
    // A Leader facing an Initiate could promote and kick within one alliance, as the table of the
    // test before shows. All three being false here therefore comes from the alliance and not from
    // the ranks.
    auto stranger = AddAlly(otherDigest->rules, "x", Rank::Initiate);
    auto dialog = AllyDialog(stranger, otherDigest);
    EXPECT_FALSE(dialog->canPromote()->get_value());
    EXPECT_FALSE(dialog->canDemote()->get_value());
    EXPECT_FALSE(dialog->canKick()->get_value());
    dialog->Destroy();
}

TEST_F(MemberListTest, KickAsksFirstWithTheNicknameAndCancelSendsNothing) {
    HomeAlliance(Rank::Leader);
    auto target = AddAlly(playerDigest->rules, "t", Rank::Member);
    auto dialog = AllyDialog(target, playerDigest);
    EXPECT_EQ(Text(dialog->nickname()->get_value()), "Nick_t");
    dialog->Kick();
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(confirmations[0].caption, Key("IDS_PLEASE_CONFIRM"));
    EXPECT_EQ(confirmations[0].message,
              Text(Strings::GetStringFormat("IDS_DO_YOU_REALLY_WANT_TO_KICK_X_FROM_YOU_ALLIANCE",
                                            {std::string("Nick_t")})));
    // Declining must leave no trace: nothing is sent and the screen is not blocked, because the
    // block belongs to the order and not to the question.
    confirmations[0].no->Invoke();
    EXPECT_TRUE(playerDigest->sent.empty());
    EXPECT_EQ(blocks, 0);
    dialog->Kick();
    // The second Kick asked again, hence index 1. Only yes sends the order and takes the block;
    // the answer then releases the block and closes the dialog.
    confirmations[1].yes->Invoke();
    ASSERT_EQ(playerDigest->sent.size(), 1u);
    EXPECT_EQ(playerDigest->sent[0].name, "kick");
    EXPECT_EQ(playerDigest->sent[0].args, (std::vector<std::string>{"t"}));
    EXPECT_EQ(blocks, 1);
    playerDigest->Reply(ValidationResult::Passed);
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(exits, 1);
    dialog->Destroy();
}

// Another player's nickname goes into labels that read markup: the dialog's label and its
// confirmation show it letter for letter.
TEST_F(MemberListTest, TheDialogShowsAnotherPlayersNicknameLetterForLetter) {
    HomeAlliance(Rank::Leader);
    auto target = AddAlly(playerDigest->rules, "t", Rank::Member);
    // Written as a colour tag around an x, so a label that reads markup would swallow the brackets
    // if the name were passed on unchanged.
    target->nickname = S("[ff0000]x[-]");
    auto dialog = AllyDialog(target, playerDigest);
    using GoRef = ferrox::Ref<OndraEngine::GameObject>;
    GoRef root = OndraEngine::GameObject::New(S("AllyActions").Get());
    auto view = root->AddComponent<AllyActionsView>();
    GoRef name = OndraEngine::GameObject::New(S("Nickname").Get());
    name->get_transform()->SetParent(root->get_transform().Get(), false);
    name->AddComponent<UILabel>();
    view->nicknameLabel = name->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    // The view is bound to the real dialog, so the label's text is the one that the view itself
    // put there.
    view->set_viewModel(ferrox::Ref<IAllyActionsViewModel>(dialog));
    const std::string shown = Text(view->nicknameLabel->get_nonLocalizedText());
    EXPECT_EQ(shown, Text(Literal(S("[ff0000]x[-]").Get())));
    // Guards the comparison above, which would also hold if Literal gave back its input without
    // change.
    EXPECT_NE(shown, "[ff0000]x[-]");
    dialog->Kick();
    ASSERT_EQ(confirmations.size(), 1u);
    // The confirmation must be built from the escaped name. The kick test uses a name without
    // brackets and could not tell the two apart.
    EXPECT_EQ(confirmations[0].message,
              Text(Strings::GetStringFormat("IDS_DO_YOU_REALLY_WANT_TO_KICK_X_FROM_YOU_ALLIANCE",
                                            {shown})));
    confirmations[0].no->Invoke();
    view->set_viewModel(nullptr);
    dialog->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

TEST_F(MemberListTest, PromoteAndDemoteSendOneRankStep) {
    HomeAlliance(Rank::Leader);
    auto target = AddAlly(playerDigest->rules, "t", Rank::Member);
    auto dialog = AllyDialog(target, playerDigest);
    dialog->Promote();
    EXPECT_EQ(confirmations.back().message,
              Text(Strings::GetStringFormat("IDS_DO_YOU_REALLY_WANT_TO_PROMOTE_X",
                                            {std::string("Nick_t")})));
    confirmations.back().yes->Invoke();
    // The order carries the rank to be reached, where a smaller number is a higher rank. From
    // Member, one step up is sent as "2" and one step down as "4".
    EXPECT_EQ(playerDigest->sent.back().args, (std::vector<std::string>{"t", "2", "up"}));
    playerDigest->Reply(ValidationResult::Passed);
    dialog->Demote();
    confirmations.back().yes->Invoke();
    // The demotion still counts from Member: the passed answer does not change the target's rank
    // by itself, or this step would be "3".
    EXPECT_EQ(playerDigest->sent.back().args, (std::vector<std::string>{"t", "4", "down"}));
    playerDigest->Reply(ValidationResult::Passed);
    EXPECT_EQ(blocks, 0);
    dialog->Destroy();
}

// Each end of an ally order: the block is gone, and only a passed order closes the dialog.
TEST_F(MemberListTest, AllyOrderBlockEndsOnAnswerRefusalOfflineAndDestruction) {
    enum class End { Passed, Refused, Offline, Destruction };
    for (End end : {End::Passed, End::Refused, End::Offline, End::Destruction}) {
        blocks = 0;
        exits = 0;
        messages.clear();
        confirmations.clear();
        HomeAlliance(Rank::Leader);
        // Set before the dialog sends anything, and written in every round, so that the value from
        // the offline round does not remain for the next.
        playerDigest->offline = end == End::Offline;
        auto target = AddAlly(playerDigest->rules, "t", Rank::Officer);
        auto dialog = AllyDialog(target, playerDigest);
        dialog->Demote();
        confirmations.back().yes->Invoke();
        switch (end) {
        case End::Passed:
            playerDigest->Reply(ValidationResult::Passed);
            EXPECT_EQ(exits, 1);
            break;
        case End::Refused:
            playerDigest->Reply(ValidationResult::RankDoesntHavePermissionToKick);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].caption, Key("IDS_ORDER_FAILED"));
            EXPECT_EQ(exits, 0);
            // The buttons stay as they were.
            EXPECT_TRUE(dialog->canDemote()->get_value());
            break;
        case End::Offline:
            // Being offline is found before anything is sent, so there is no answer to wait for.
            // The message has to appear at once and the block may not stay.
            EXPECT_TRUE(playerDigest->sent.empty());
            EXPECT_EQ(messages.size(), 1u);
            EXPECT_EQ(exits, 0);
            break;
        case End::Destruction:
            EXPECT_EQ(blocks, 1);
            break;
        }
        // In the first three rounds the block is already gone, and destroying the dialog must
        // leave the count at 0. In the last round it is this call that releases it.
        dialog->Destroy();
        EXPECT_EQ(blocks, 0) << static_cast<int>(end);
        if (end == End::Destruction) {
            // The answer after the dialog has gone: nothing to release, nothing to close.
            playerDigest->Reply(ValidationResult::Passed);
            EXPECT_EQ(blocks, 0);
            EXPECT_EQ(exits, 0);
        }
        // The offline round expects an empty record of sent orders, so the refused order of the
        // round before must not be left in it.
        playerDigest->sent.clear();
    }
}

// --- the applicant actions

TEST_F(MemberListTest, ApplicantActionsSendAtOnceAndEveryEndReleasesTheScreen) {
    enum class End { Passed, Refused, Offline, Destruction };
    for (End end : {End::Passed, End::Refused, End::Offline, End::Destruction}) {
        // Both answers to an application run through all four ends, eight rounds in all. They
        // share the same path and differ only in the name of the order sent.
        for (bool accept : {true, false}) {
            blocks = 0;
            exits = 0;
            messages.clear();
            HomeAlliance(Rank::Officer);
            playerDigest->offline = end == End::Offline;
            auto application = AddApplication(playerDigest->rules, "p", 3);
            auto dialog = ApplicantDialog(application);
            EXPECT_EQ(Text(dialog->nickname()->get_value()), "Nick_p");
            if (accept)
                dialog->AcceptApplication();
            else
                dialog->DeclineApplication();
            // Unlike kick, promote and demote, these orders ask no question first; the order is
            // out as soon as the method returns.
            EXPECT_TRUE(confirmations.empty());
            if (end != End::Offline) {
                ASSERT_EQ(playerDigest->sent.size(), 1u);
                EXPECT_EQ(playerDigest->sent[0].name,
                          accept ? "acceptApplication" : "rejectApplication");
                // The alliance's name comes first and then the application's own id. The
                // applicant's player id "p" is not what is sent.
                EXPECT_EQ(playerDigest->sent[0].args,
                          (std::vector<std::string>{"Home_Team", "application-p"}));
                EXPECT_EQ(blocks, 1);
            }
            if (end == End::Passed)
                playerDigest->Reply(ValidationResult::Passed);
            if (end == End::Refused)
                playerDigest->Reply(ValidationResult::AllianceIsOpen);
            EXPECT_EQ(exits, end == End::Passed ? 1 : 0);
            // A refusal and a lost connection each show one message. A passed order closes the
            // dialog silently, and a destroyed dialog says nothing.
            EXPECT_EQ(messages.size(), end == End::Refused || end == End::Offline ? 1u : 0u);
            dialog->Destroy();
            EXPECT_EQ(blocks, 0) << static_cast<int>(end) << accept;
            playerDigest->sent.clear();
        }
    }
}

// An ally or applicant order whose command ends unanswered: the dialog's block goes, the
// refusal shows, the dialog stays; an end after the first (a late answer, another failure)
// changes nothing.
TEST_F(MemberListTest, AnOrderEndingUnansweredReleasesItsDialogOnce) {
    enum class Order { Kick, Promote, Demote, Accept, Decline };
    for (Order order :
         {Order::Kick, Order::Promote, Order::Demote, Order::Accept, Order::Decline}) {
        SCOPED_TRACE(static_cast<int>(order));
        blocks = 0;
        exits = 0;
        messages.clear();
        confirmations.clear();
        playerDigest->sent.clear();
        const bool ally = order == Order::Kick || order == Order::Promote || order == Order::Demote;
        // A Leader facing an Officer may promote, demote and kick, so one pair of ranks serves all
        // three ally orders. For applications the rank of Officer is enough.
        HomeAlliance(ally ? Rank::Leader : Rank::Officer);
        ferrox::Ref<AllyActionsViewModel> allyDialog;
        ferrox::Ref<ApplicantsActionsViewModel> applicantDialog;
        if (ally) {
            allyDialog = AllyDialog(AddAlly(playerDigest->rules, "t", Rank::Officer), playerDigest);
            if (order == Order::Kick)
                allyDialog->Kick();
            else if (order == Order::Promote)
                allyDialog->Promote();
            else
                allyDialog->Demote();
            // Stops the test before back() is called, which is undefined on an empty vector.
            ASSERT_FALSE(confirmations.empty());
            confirmations.back().yes->Invoke();
        } else {
            applicantDialog = ApplicantDialog(AddApplication(playerDigest->rules, "p", 3));
            if (order == Order::Accept)
                applicantDialog->AcceptApplication();
            else
                applicantDialog->DeclineApplication();
        }
        ASSERT_EQ(playerDigest->sent.size(), 1u);
        // The order must have come with a failure callback. Without one, an order that ends
        // unanswered could not tell the dialog, and the block would stay.
        ASSERT_TRUE(playerDigest->sent[0].fail);
        EXPECT_EQ(blocks, 1);
        playerDigest->FailTo(0);
        EXPECT_EQ(blocks, 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, Key("IDS_ORDER_FAILED"));
        EXPECT_EQ(exits, 0);
        // The same order now fails again and is then answered as passed. Each end may count only
        // once: a second release would bring blocks to -1, and a second message would make two.
        playerDigest->FailTo(0);
        playerDigest->Reply(ValidationResult::Passed);
        EXPECT_EQ(blocks, 0);
        EXPECT_EQ(messages.size(), 1u);
        if (allyDialog)
            allyDialog->Destroy();
        if (applicantDialog)
            applicantDialog->Destroy();
        EXPECT_EQ(blocks, 0);
    }
}

TEST_F(MemberListTest, ApplicantDetailsCloseTheDialog) {
    HomeAlliance(Rank::Officer);
    auto dialog = ApplicantDialog(AddApplication(playerDigest->rules, "p", 3));
    // Going to the applicant's details also leaves the dialog, through the same exit action that
    // Close uses. Each call counts, so the later Close brings the number to 2.
    dialog->ShowDetails();
    EXPECT_EQ(exits, 1);
    dialog->Close();
    EXPECT_EQ(exits, 2);
    dialog->Destroy();
}

// --- the way back

// After leaving the alliance, going back skips the member-only places (donate, edit) and the
// member list of the old alliance, and lands where the player can still go.
TEST_F(MemberListTest, GoingBackAfterLeavingSkipsTheMemberOnlyPlaces) {
    // Static because the container's factory below captures nothing. It is set to null at the end
    // so that the history does not outlive the world it refers to.
    static ferrox::Ref<Common::History> history;
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "left" : "still a member");
        HomeAlliance(Rank::Member);
        history = Common::History::New();
        container->Register<Common::IHistory>(
            [](ferrox::Ref<DI::Container>) { return ferrox::Ref<System::Object>(history); });
        Common::UINavigationRegistration::RegisterScreenNavigationDelegates(container);
        // These registrations supply the checks that decide whether a place in the history can
        // still be visited. They must be in the container before places are pushed and before
        // GoBack.
        AllianceValidity::RegisterAlliancePredicate(container);
        AllianceValidity::RegisterMembershipPredicates(container);
        auto landing = ferrox::New<Common::EvtNavigateToAllianceScreen>();
        landing->alliance = otherDigest;
        otherDigest->rules = NewAlliance("Far_Team", Terms::RecruitmentStatus::Open,
                                         Terms::RecruitmentPolicy::Closed);
        // Put into the history without navigating, as the count of three shows: the pushed landing
        // dispatches nothing, and the three navigations after it dispatch one event each.
        Common::PushToHistory(container, landing);
        container->Resolve<Common::NavigateToAllianceMemberList>()->Invoke(playerDigest);
        container->Resolve<Common::NavigateToAllianceDonateScreen>()->Invoke();
        container->Resolve<Common::NavigateToEditAllianceSummary>()->Invoke();
        ASSERT_EQ(dispatched.size(), 3u);
        if (left) {
            // Leaving is played by changing the digest alone. The history is not told, so the
            // places have to be checked when the player goes back and not when they are stored.
            playerDigest->hasAlliance = false;
            playerDigest->validSummary = false;
        }
        // The player stands on the edit screen. As a member, one step back is the donate screen.
        // After leaving, donate and the member list are both passed over, and the foreign
        // alliance's screen at the bottom is the first that still holds.
        history->GoBack();
        ASSERT_EQ(dispatched.size(), 4u);
        if (left)
            EXPECT_NE(dynamic_cast<Common::EvtNavigateToAllianceScreen*>(dispatched.back().Get()),
                      nullptr);
        else
            EXPECT_NE(
                dynamic_cast<Common::EvtNavigateToAllianceDonateScreen*>(dispatched.back().Get()),
                nullptr);
        // The next round counts dispatched events from zero again.
        dispatched.clear();
    }
    history = nullptr;
}

// --- the screen's machine of dialogs

TEST_F(MemberListTest, TheScreensDialogMachineOpensAndClosesEachDialog) {
    // Shared by both recording states and static because the factories capture nothing. It is
    // cleared first in case the test runs again in the same process.
    static std::vector<std::string> log;
    log.clear();
    container->Register<AllyActionsUIStateFactory>([](ferrox::Ref<DI::Container> c) {
        // The close action is ignored: the recording states never close themselves, and the test
        // closes them with the exit events.
        return AllyActionsUIStateFactory::Bind(
            c, [](DI::Container*, Common::CloseAction) -> ObjectRef {
                auto state = ferrox::New<RecordingState>();
                state->name = "ally";
                state->log = &log;
                return state;
            });
    });
    container->Register<ApplicantActionsUIStateFactory>([](ferrox::Ref<DI::Container> c) {
        return ApplicantActionsUIStateFactory::Bind(
            c, [](DI::Container*, Common::CloseAction) -> ObjectRef {
                auto state = ferrox::New<RecordingState>();
                state->name = "applicant";
                state->log = &log;
                return state;
            });
    });
    // The reference has to stay alive as long as fsm is used, since fsm only refers into this
    // object.
    ObjectRef machine = ML::MemberListRegistration::BuildDialogs(container.Get());
    auto& fsm = UIIoC::Common::Fsm::AsState(machine.Get());
    // Entering the machine opens no dialog, as the log begins with the first show event. The exit
    // at the end adds no line either, because the last dialog is closed by then.
    fsm.Enter();
    fsm.Dispatch(ferrox::New<ML::EvtShowAllyActions>());
    fsm.Dispatch(ferrox::New<ML::EvtExitFromShowAllyActions>());
    fsm.Dispatch(ferrox::New<ML::EvtShowApplicantsActions>());
    fsm.Dispatch(ferrox::New<ML::EvtExitFromShowApplicantsActions>());
    fsm.Exit();
    // The open dialog sees each event first (the exit too), then the machine moves on.
    EXPECT_EQ(
        log, (std::vector<std::string>{
                 "enter ally", "ally got EvtShowAllyActions", "ally got EvtExitFromShowAllyActions",
                 "exit ally", "enter applicant", "applicant got EvtShowApplicantsActions",
                 "applicant got EvtExitFromShowApplicantsActions", "exit applicant"}));
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing
