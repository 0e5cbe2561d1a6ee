// The alliance screen over the real play rules and alliance rules of the sample reference, with
// digests that keep the requests and orders for the test to answer: the rows for the own
// alliance by rank and for a visitor in each standing, the header before and after the summary,
// every block the screen takes ending released (answer, refusal, offline, destruction), the
// orders' answers, and the delegate types and validity predicates of the alliance screens.
#include "AllianceTestWorld.h"
#include "Localization/Strings.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Screens/AllianceNew/AllianceScreen.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Screens/AllianceNew/AllianceValidity.h"
#include "UI/Screens/AllianceNew/Leaderboards/Leaderboard.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "UI/Widgets/LabelMarkup.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing {
// Declared here by hand, not through a header, so the names, namespace and parameter have to agree
// with the definitions; a difference shows up when linking, not when compiling.
void RegisterAllianceTestClasses(ferrox::Image& image);
void RegisterAllianceListTestClasses(ferrox::Image& image);
void RegisterAllianceEditorTestClasses(ferrox::Image& image);
void RegisterMemberListTestClasses(ferrox::Image& image);
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing

// Builds the image on the first call and hands the same one to every later caller. The local
// static is initialised once, even with several threads, and its callback puts the classes of the
// game and of the four test groups into one image.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiAllianceNewTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing::RegisterAllianceTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing::RegisterAllianceListTestClasses(
                image);
            Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing::RegisterAllianceEditorTestClasses(
                image);
            Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing::RegisterMemberListTestClasses(image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing {
namespace TARNWICK_TEST_UNIT {
namespace {

using ObjectRef = ferrox::Ref<System::Object>;
using Localization::Strings;
using Rank = Terms::AllyRank;
using Status = Terms::RecruitmentStatus;
using Policy = Terms::RecruitmentPolicy;

// The expected text for a string key, read from the string table at run time. The tests compare
// what a player would read without writing any translation into the expectations.
std::string Key(const char* key) {
    return Text(Strings::GetString(key));
}

// Runs a real view model against the recording world of the base class. The doubles below capture
// nothing and reach the running fixture through s_world, so that has to point at the current world
// whenever a screen calls back.
class AllianceScreenTest : public AllianceWorld {
protected:
    // Builds the screen for the alliance behind the given digest: playerDigest gives the own
    // alliance, otherDigest a visitor's look at another. The player's digest also serves as the
    // order facade, so whatever a row sends is found in playerDigest->sent whichever alliance is
    // on show.
    ferrox::Ref<AllianceScreenViewModel> Make(ObjectRef digest) {
        AllianceScreenServices s;
        s.info = rules;
        s.digest = std::move(digest);
        s.playerDigest = playerDigest;
        s.orders = playerDigest;
        // Counts the blocks still held: disabling the screen adds one, enabling it takes one away.
        // Two requests in flight read 2, and 0 means every block was paired with a release; a
        // release too many would show as -1.
        s.enableScreen =
            Common::EnableScreenCommand::Static([](bool on) { s_world->blocks += on ? -1 : 1; });
        // Records the message with its close action and returns an action that does nothing. The
        // dialog is never really open, so a test reads caption and text straight from messages.
        s.messageDialog = Common::MessageDialogCommand::Static(
            [](ferrox::StringRef caption, ferrox::StringRef message,
               ferrox::Ref<System::Action<>> onClose) -> ferrox::Ref<System::Action<>> {
                s_world->messages.push_back({Text(caption), Text(message), onClose, nullptr});
                return System::Action<>::Static([] {});
            });
        // Keeps both answers for the test to choose from. Nothing is answered on its own, which
        // lets a test look at the state between the question and the yes or no.
        s.confirmationDialog = Common::ConfirmationDialogCommand::Static(
            [](ferrox::StringRef caption, ferrox::StringRef message,
               ferrox::Ref<System::Action<>> yes, ferrox::Ref<System::Action<>> no) {
                s_world->confirmations.push_back({Text(caption), Text(message), yes, no});
            });
        // The factory is called with the click first, while New takes it last; the two strings
        // keep their order. Title and info have the same type, so swapping them would still
        // compile.
        s.itemFactory = AllianceActionViewModelFactory::Static(
            [](ferrox::Ref<System::Action<>> onClick, ferrox::StringRef title,
               ferrox::StringRef info) -> ferrox::Ref<IAllianceActionViewModel> {
                return AllianceActionViewModel::New(title, info, onClick);
            });
        // Makes an action that adds its own name to navigations. The name travels as the bound
        // target because the lambda captures nothing: running nav("landing") appends "landing", so
        // a test can check where the screen went, how often and in which order.
        auto nav = [](const char* what) {
            return System::Action<>::Bind(
                ferrox::Ref<System::String>(S(what)),
                [](System::String* name) { s_world->navigations.push_back(ferrox::ToUtf8(name)); });
        };
        s.landingPage = nav("landing");
        s.donate = nav("donate");
        s.editAlliance = nav("edit");
        s.changeAllianceName = nav("rename");
        s.showMembers = nav("members");
        s.showLeaderboard = nav("leaderboard");
        s.goToBastion = nav("bastion");
        s.goToClassShop = nav("classshop");
        s.showHelp = nav("help");
        return AllianceScreenViewModel::New(s);
    }
    // The row titles from top to bottom. Comparing the whole list checks the order as well, and an
    // extra or missing row fails just as a wrong one does.
    static std::vector<std::string> Titles(AllianceScreenViewModel& vm) {
        std::vector<std::string> titles;
        auto actions = vm.actions();
        for (std::int32_t i = 0; i < actions->get_Count(); ++i)
            titles.push_back(Text(actions->get_Item(i)->title()->get_value()));
        return titles;
    }
    // Clicks the first row whose title is the text of the key and stops there, so one call makes
    // at most one click. The rows are fetched anew on each call and thus reflect the screen as it
    // stands.
    static void Click(AllianceScreenViewModel& vm, const char* key) {
        auto actions = vm.actions();
        for (std::int32_t i = 0; i < actions->get_Count(); ++i)
            if (Text(actions->get_Item(i)->title()->get_value()) == Key(key)) {
                actions->get_Item(i)->OnClick();
                return;
            }
        // A missing row fails the test without ending it: the caller runs on, and its later
        // expectations fail too. The first message in the log is the one that names the cause.
        ADD_FAILURE() << "no row " << key;
    }
    // Puts the alliance behind otherDigest and marks its summary as loaded, without raising an
    // event. It is called before Make; a test that wants the summary missing has to clear
    // validSummary after this call, or the flag is set back to true.
    void ShowOther(ferrox::Ref<AllianceRules> alliance) {
        otherDigest->rules = std::move(alliance);
        otherDigest->validSummary = true;
    }
};

std::vector<std::string> Keys(std::initializer_list<const char*> keys) {
    std::vector<std::string> out;
    for (const char* k : keys)
        out.push_back(Key(k));
    return out;
}

// One world serves all four ranks: each pass changes the player's rank, builds a new screen and
// destroys it again. A leader gets no row for leaving; the one for disbanding ends the list
// instead.
TEST_F(AllianceScreenTest, TheOwnAllianceOffersWhatThePlayersRankAllows) {
    struct Case {
        Rank rank;
        std::vector<std::string> rows;
    } const cases[] = {
        {Rank::Member, Keys({"IDS_MEMBERS", "IDS_DONATE", "IDS_CLASS_SHOP", "IDS_LEADERBOARDS",
                             "IDS_BASE_DEPLOYMENT", "IDS_LEAVE_ALLIANCE"})},
        {Rank::Initiate, Keys({"IDS_MEMBERS", "IDS_DONATE", "IDS_CLASS_SHOP", "IDS_LEADERBOARDS",
                               "IDS_BASE_DEPLOYMENT", "IDS_LEAVE_ALLIANCE"})},
        // An officer may not edit, rename or disband.
        {Rank::Officer, Keys({"IDS_MEMBERS", "IDS_DONATE", "IDS_CLASS_SHOP", "IDS_LEADERBOARDS",
                              "IDS_BASE_DEPLOYMENT", "IDS_LEAVE_ALLIANCE"})},
        {Rank::Leader, Keys({"IDS_MEMBERS", "IDS_DONATE", "IDS_CLASS_SHOP", "IDS_LEADERBOARDS",
                             "IDS_BASE_DEPLOYMENT", "IDS_EDIT_ALLIANCE", "IDS_RENAME_ALLIANCE",
                             "IDS_DISBAND_ALLIANCE"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rank));
        JoinPlayer(c.rank);
        ferrox::Ref<AllianceScreenViewModel> vm;
        // Raised gives the text of an error, or an empty string if none was raised. The assertion
        // has to stop the test here, because after an error vm would still be null and the next
        // line dereferences it. It is declared outside the lambda to outlive it.
        ASSERT_EQ(Raised([&] { vm = Make(playerDigest); }), "");
        EXPECT_EQ(Titles(*vm), c.rows);
        // The own alliance asks nothing of the invitations.
        EXPECT_EQ(playerDigest->invitesOperation, nullptr);
        EXPECT_EQ(blocks, 0);
        vm->Destroy();
    }
}

// The rows depend on three things together: the alliance's terms, the player's level and
// membership, and an invitation. Being in another alliance takes away the row for joining an open
// one, yet the row for applying to a closed one stays.
TEST_F(AllianceScreenTest, AVisitorIsOfferedWhatTheirStandingAllows) {
    // The level is what the alliance demands of a new member: 0 is met by the test player, 99 is
    // not. The text in what names the failing case in the log.
    struct Case {
        const char* what;
        Status status;
        Policy policy;
        std::int32_t level;
        bool invited;
        bool memberElsewhere;
        std::vector<std::string> rows;
    } const cases[] = {
        {"invited to an open alliance", Status::Open, Policy::Applications, 0, true, false,
         Keys({"IDS_ACCEPT_INVITATION", "IDS_REJECT_INVITATION", "IDS_MEMBERS",
               "IDS_LEADERBOARDS"})},
        {"open, requirements met", Status::Open, Policy::Applications, 0, false, false,
         Keys({"IDS_JOIN_ALLIANCE", "IDS_MEMBERS", "IDS_LEADERBOARDS"})},
        {"closed with applications", Status::Closed, Policy::Applications, 0, false, false,
         Keys({"IDS_SEND_APPLICATION", "IDS_MEMBERS", "IDS_LEADERBOARDS"})},
        {"open, below the level", Status::Open, Policy::Applications, 99, false, false,
         Keys({"IDS_MEMBERS", "IDS_LEADERBOARDS"})},
        {"closed with applications, below the level", Status::Closed, Policy::Applications, 99,
         false, false, Keys({"IDS_MEMBERS", "IDS_LEADERBOARDS"})},
        {"private", Status::Closed, Policy::Closed, 0, false, false,
         Keys({"IDS_MEMBERS", "IDS_LEADERBOARDS"})},
        {"by invitation only", Status::Closed, Policy::InvitesOnly, 0, false, false,
         Keys({"IDS_MEMBERS", "IDS_LEADERBOARDS"})},
        {"open, player in another alliance", Status::Open, Policy::Applications, 0, false, true,
         Keys({"IDS_MEMBERS", "IDS_LEADERBOARDS"})},
        {"closed with applications, player in another alliance", Status::Closed,
         Policy::Applications, 0, false, true,
         Keys({"IDS_SEND_APPLICATION", "IDS_MEMBERS", "IDS_LEADERBOARDS"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework prepares one world for the whole test, so each case ends that one and
        // starts its own. Otherwise an invitation or membership from one case would change the
        // rows of the next. The pairs stay balanced: the framework's own TearDown closes the last
        // world.
        TearDown();
        SetUp();
        if (c.memberElsewhere)
            JoinPlayer(Rank::Member);
        // Membership, alliance and invitation all have to be in place before Make, and after
        // SetUp, which starts the case afresh.
        ShowOther(NewAlliance("Night_Owls", c.status, c.policy, c.level));
        if (c.invited)
            Invite("Night_Owls");
        auto vm = Make(otherDigest);
        // The invitations are asked for first: no rows and a block until they arrive.
        ASSERT_NE(playerDigest->invitesOperation, nullptr);
        EXPECT_EQ(blocks, 1);
        EXPECT_TRUE(Titles(*vm).empty());
        // The test plays the server here: this delivers the invitations, which releases the one
        // block and lets the rows be built. The summary was valid from the start, so nothing else
        // is awaited.
        playerDigest->SyncInvites();
        EXPECT_EQ(blocks, 0);
        EXPECT_EQ(Titles(*vm), c.rows);
        vm->Destroy();
    }
}

// Walks one screen through three states: nothing loaded, summary loaded, roster loaded. The header
// follows along, while the row for the members keeps to the count of the summary.
TEST_F(AllianceScreenTest, TheMembersRowShowsTheSummaryCountsAndTheHeaderWaitsForTheSummary) {
    // After the name and terms come the required level 4, the required battle rank 2 and the
    // member count 7. The three numbers differ, so a header field reading the wrong one is noticed
    // below.
    auto alliance = NewAlliance("Night_Owls", Status::Open, Policy::Applications, 4, 2, 7);
    // The text holds a backslash followed by the letter n, two characters, not a line break. The
    // header is expected to turn the pair into a real line break.
    alliance->GetState()->description = S("Line one\\nLine two");
    ShowOther(alliance);
    // Has to stand between ShowOther, which sets the flag to true, and Make, during which the
    // screen already decides whether to ask for the summary.
    otherDigest->validSummary = false;
    auto vm = Make(otherDigest);
    // Before the summary: the defaults of the header, the summary asked for, the screen blocked
    // twice (summary and invitations).
    EXPECT_EQ(Text(vm->allianceName()->get_value()), "");
    EXPECT_EQ(Text(vm->description()->get_value()), "");
    EXPECT_EQ(vm->allianceLevel()->get_value(), 1);
    EXPECT_EQ(vm->memberCount()->get_value(), 0);
    EXPECT_EQ(vm->requiredMemberLevel()->get_value(), 0);
    EXPECT_EQ(vm->recruitmentPolicy()->get_value(), RecruitmentPolicy::Open);
    EXPECT_EQ(otherDigest->summaryRequests, 1);
    EXPECT_EQ(blocks, 2);
    EXPECT_TRUE(vm->IsWaitingForSummary());
    // Each answer gives back its own block: the invitations bring the count from 2 to 1, the
    // summary from 1 to 0. Releasing everything on the first answer would open a screen whose
    // header is still empty.
    playerDigest->SyncInvites();
    EXPECT_EQ(blocks, 1);
    otherDigest->SyncSummary();
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(Text(vm->allianceName()->get_value()), "Night_Owls");
    EXPECT_EQ(Text(vm->description()->get_value()), "Line one\nLine two");
    EXPECT_EQ(vm->memberCount()->get_value(), 7);
    EXPECT_EQ(vm->requiredMemberLevel()->get_value(), 4);
    EXPECT_EQ(vm->requiredBattleRank()->get_value(), 2);
    // The roster's count wins once the roster is known.
    otherDigest->validRoster = true;
    // A roster of 5 against a summary of 7 tells the two sources apart. The summary is then
    // delivered again to make the header read its values anew; 5 there means the roster was
    // preferred.
    otherDigest->rosterCount = 5;
    otherDigest->SyncSummary();
    EXPECT_EQ(vm->memberCount()->get_value(), 5);
    auto actions = vm->actions();
    // Guards the index below: a visitor's list ends with the members and the leaderboards, so the
    // members are at count - 2, which would be negative for a shorter list.
    ASSERT_GE(actions->get_Count(), 2);
    const std::string members =
        Text(actions->get_Item(actions->get_Count() - 2)->additionalInfo()->get_value());
    // The count is still 7 although the header now shows 5. The limit comes from the alliance's
    // own rules, so no number is fixed here; the bracketed parts are label markup that colours the
    // text and closes the colour again.
    EXPECT_EQ(members, "[000000]" + Key("IDS_MEMBERS") + ":[-] 7[fdc900]/" +
                           std::to_string(alliance->GetEffectiveMaxAllies()) + "[-]");
    vm->Destroy();
    // Nothing was held any more, so destruction must not release again: the count stays at 0 and
    // does not drop to -1.
    EXPECT_EQ(blocks, 0);
}

// The same click is answered once with success and once with a refusal, each in a fresh world.
// Both answers release the block and show exactly one message; success alone leads away from the
// screen.
TEST_F(AllianceScreenTest, JoiningSendsTheIdAndGoesToTheLandingPageOrShowsTheRefusal) {
    for (ValidationResult result :
         {ValidationResult::Passed, ValidationResult::AllianceMemberCapReached}) {
        SCOPED_TRACE(static_cast<int>(result));
        TearDown();
        SetUp();
        ShowOther(NewAlliance("Night_Owls", Status::Open, Policy::Applications));
        auto vm = Make(otherDigest);
        playerDigest->SyncInvites();
        Click(*vm, "IDS_JOIN_ALLIANCE");
        ASSERT_EQ(playerDigest->sent.size(), 1u);
        EXPECT_EQ(playerDigest->sent[0].name, "join");
        EXPECT_EQ(playerDigest->sent[0].args, std::vector<std::string>{"Night_Owls"});
        // The block belongs to the order on its way. It keeps the player from clicking a second
        // row until the answer arrives.
        EXPECT_EQ(blocks, 1);
        playerDigest->Reply(result);
        EXPECT_EQ(blocks, 0);
        ASSERT_EQ(messages.size(), 1u);
        if (result == ValidationResult::Passed) {
            EXPECT_EQ(messages[0].caption, Key("IDS_CONGRATULATIONS"));
            EXPECT_EQ(navigations, std::vector<std::string>{"landing"});
        } else {
            // The caption is the same for a refused order of any kind tested here; the text below
            // it is the one that belongs to this particular result.
            EXPECT_EQ(messages[0].caption, Key("IDS_ORDER_FAILED"));
            EXPECT_EQ(messages[0].message,
                      Key("IDS_VALIDATION_RESULT_ALLIANCE_MEMBER_CAP_REACHED"));
            EXPECT_TRUE(navigations.empty());
        }
        vm->Destroy();
    }
}

TEST_F(AllianceScreenTest, OfflineTheRefusedOrderReleasesTheScreenAtOnce) {
    ShowOther(NewAlliance("Night_Owls", Status::Closed, Policy::Applications));
    auto vm = Make(otherDigest);
    playerDigest->SyncInvites();
    // Set after the invitations have arrived, since without them there would be no row to click.
    // From here on the facade turns orders down, so nothing reaches sent and no answer will come
    // to release a block later.
    playerDigest->offline = true;
    Click(*vm, "IDS_SEND_APPLICATION");
    EXPECT_TRUE(playerDigest->sent.empty());
    EXPECT_EQ(blocks, 0);
    // Checks the screen's own tally beside the count kept by the fixture. The two are kept
    // separately, and a block forgotten by one of them would show as a difference.
    EXPECT_EQ(vm->HeldBlocks(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, Key("IDS_ORDER_FAILED"));
    // The player reads that the order needs the network, not the facade's own words.
    EXPECT_EQ(messages[0].message, Key("IDS_NETWORK_NEEDED"));
    vm->Destroy();
}

// Both halves share one world, so sent keeps growing: the application is at index 0, the rejection
// at 1 and the acceptance at 2.
TEST_F(AllianceScreenTest, ApplyingKeepsTheScreenAndInvitationsAreAcceptedOrRejectedByName) {
    ShowOther(NewAlliance("Night_Owls", Status::Closed, Policy::Applications));
    auto vm = Make(otherDigest);
    playerDigest->SyncInvites();
    Click(*vm, "IDS_SEND_APPLICATION");
    playerDigest->Reply(ValidationResult::Passed);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, Key("IDS_CONGRATULATIONS"));
    // An application is a request and not yet a membership, so the player stays on the screen with
    // the same rows as before.
    EXPECT_TRUE(navigations.empty());
    EXPECT_EQ(Titles(*vm), Keys({"IDS_SEND_APPLICATION", "IDS_MEMBERS", "IDS_LEADERBOARDS"}));
    vm->Destroy();

    // The invitation is added between two screens: the first is destroyed and the second asks for
    // the invitations anew, which is how its rows for accepting and rejecting come about.
    Invite("Night_Owls");
    vm = Make(otherDigest);
    playerDigest->SyncInvites();
    // Both rows are clicked without an answer in between, which works because the rejection leaves
    // the rows in place until it is answered. Each order carries the alliance's name as its
    // argument.
    Click(*vm, "IDS_REJECT_INVITATION");
    Click(*vm, "IDS_ACCEPT_INVITATION");
    ASSERT_EQ(playerDigest->sent.size(), 3u);
    EXPECT_EQ(playerDigest->sent[1].name, "reject");
    EXPECT_EQ(playerDigest->sent[1].args, std::vector<std::string>{"Night_Owls"});
    EXPECT_EQ(playerDigest->sent[2].name, "accept");
    EXPECT_EQ(playerDigest->sent[2].args, std::vector<std::string>{"Night_Owls"});
    playerDigest->Reply(ValidationResult::Passed);
    // Both orders were sent, yet the landing page was opened exactly once, and no block is left
    // over.
    EXPECT_EQ(navigations, std::vector<std::string>{"landing"});
    EXPECT_EQ(blocks, 0);
    vm->Destroy();
}

TEST_F(AllianceScreenTest, LeavingAndDisbandingAskFirstAndSendOnlyOnYes) {
    JoinPlayer(Rank::Leader);
    auto vm = Make(playerDigest);
    Click(*vm, "IDS_DISBAND_ALLIANCE");
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(confirmations[0].caption, Key("IDS_DISBAND"));
    // Refusing sends nothing and leaves no block behind. The recorded question can still be
    // answered afterwards, so the same entry is used again for the yes.
    confirmations[0].no->Invoke();
    EXPECT_TRUE(playerDigest->sent.empty());
    EXPECT_EQ(blocks, 0);
    confirmations[0].yes->Invoke();
    ASSERT_EQ(playerDigest->sent.size(), 1u);
    EXPECT_EQ(playerDigest->sent[0].name, "disband");
    // Home_Team is the alliance that JoinPlayer puts the player in. Disbanding names it in the
    // order.
    EXPECT_EQ(playerDigest->sent[0].args, std::vector<std::string>{"Home_Team"});
    // A refusal after the confirmation is treated like any other: the block is released, the
    // message appears and the player stays where they are.
    playerDigest->Reply(ValidationResult::CantDisbandAllianceDuringWar);
    EXPECT_EQ(blocks, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, Key("IDS_ORDER_FAILED"));
    EXPECT_TRUE(navigations.empty());
    vm->Destroy();

    // The same world goes on with a lower rank, which swaps the row for disbanding for the one for
    // leaving. Lists are not cleared, hence the second confirmation at index 1 and the use of the
    // last order sent.
    JoinPlayer(Rank::Member);
    vm = Make(playerDigest);
    Click(*vm, "IDS_LEAVE_ALLIANCE");
    ASSERT_EQ(confirmations.size(), 2u);
    EXPECT_EQ(confirmations[1].caption, Key("IDS_LEAVE"));
    confirmations[1].yes->Invoke();
    EXPECT_EQ(playerDigest->sent.back().name, "leave");
    playerDigest->Reply(ValidationResult::Passed);
    EXPECT_EQ(navigations, std::vector<std::string>{"landing"});
    vm->Destroy();
}

// The screen is destroyed in two situations: while it waits for the summary and the invitations,
// and while an order is unanswered. Nobody else would give these blocks back, and the screens
// behind it would stay locked.
TEST_F(AllianceScreenTest, DestructionReleasesEveryBlockAndEndsThePendingInvitationsRequest) {
    ShowOther(NewAlliance("Night_Owls", Status::Open, Policy::Applications));
    otherDigest->validSummary = false;
    auto vm = Make(otherDigest);
    EXPECT_EQ(blocks, 2);
    EXPECT_EQ(vm->HeldBlocks(), 2);
    // A reference of the test's own keeps the operation alive, so that its state can still be read
    // once the screen has let go of it.
    auto invites = playerDigest->invitesOperation;
    vm->Destroy();
    EXPECT_EQ(blocks, 0);
    EXPECT_TRUE(invites->terminated);
    // Events after destruction reach nothing.
    EXPECT_TRUE(playerDigest->inviteHandlers.empty());
    EXPECT_TRUE(playerDigest->allianceHandlers.empty());
    EXPECT_TRUE(otherDigest->summaryHandlers.empty());

    // An order still out when the screen goes.
    TearDown();
    SetUp();
    ShowOther(NewAlliance("Night_Owls", Status::Open, Policy::Applications));
    vm = Make(otherDigest);
    playerDigest->SyncInvites();
    Click(*vm, "IDS_JOIN_ALLIANCE");
    EXPECT_EQ(blocks, 1);
    vm->Destroy();
    EXPECT_EQ(blocks, 0);
}

TEST_F(AllianceScreenTest, AChangeOfThePlayersAllianceLeavesForTheLandingPage) {
    ShowOther(NewAlliance("Night_Owls", Status::Open, Policy::Applications));
    // Leaves one block held for the summary after the invitations are in. The change of alliance
    // then has something to release, which a screen with all its data would not show.
    otherDigest->validSummary = false;
    auto vm = Make(otherDigest);
    playerDigest->SyncInvites();
    EXPECT_EQ(blocks, 1);
    // Goes through a copy of the list. A handler may unsubscribe while it runs, and removing an
    // entry from the list being walked would invalidate the iteration.
    for (auto& h : std::vector(playerDigest->allianceHandlers))
        h->Invoke();
    // Checked before Destroy, so it is the change of alliance that released the block, not the
    // destruction.
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(navigations, std::vector<std::string>{"landing"});
    vm->Destroy();
}

// Escapes a text, strips the markup as a label would, and expects the original back. Unescaped,
// the first sample would lose its colour codes and come out as x; plain text has to pass
// unchanged, and a lone opening bracket must survive.
TEST_F(AllianceScreenTest, OtherPlayersTextShowsLiterallyInLabels) {
    for (const char* text : {"[ff0000]x[-]", "[b]bold[/b] [sub]1[/sub]", "plain", "[[]"}) {
        SCOPED_TRACE(text);
        const std::u16string literal = Literal(S(text).Get())->View().data();
        EXPECT_EQ(
            ferrox::ToUtf8(ferrox::NewStringUtf16(::Vorn::UI::Widgets::StripMarkup(literal)).Get()),
            text);
    }
    // A missing text gives an empty one, so callers need no check of their own before filling a
    // label.
    EXPECT_EQ(Text(Literal(nullptr)), "");
}

// The tutorial's scroll turns the list's wheel three steps down; the list glides from there.
TEST_F(AllianceScreenTest, TheTutorialsScrollTurnsTheListsWheelThreeStepsDown) {
    using GoRef = ferrox::Ref<OndraEngine::GameObject>;
    GoRef root = OndraEngine::GameObject::New(S("AllianceScreen").Get());
    auto view = root->AddComponent<AllianceScreenView>();
    GoRef list = OndraEngine::GameObject::New(S("List").Get());
    // Being a child of root, the list goes away with it in the single DestroyImmediate at the end.
    list->get_transform()->SetParent(root->get_transform().Get(), false);
    // The scroll view works on the panel of its own object, so the panel comes first. The clip
    // region is centred on the origin, 600 wide and 400 high.
    list->AddComponent<UIPanel>()->set_baseClipRegion({0.0f, 0.0f, 600.0f, 400.0f});
    auto scroll = list->AddComponent<UICustomScrollView>();
    scroll->movement = UIScrollViewMovement::Vertical;
    view->ItemsScroll = scroll;
    view->ScrollForTutorial();
    // Tests the wheel's momentum, not the list's position, since no frame runs here. Three steps
    // down are negative: a wheel factor of 0.25 would give -0.75.
    EXPECT_FLOAT_EQ(scroll->mScroll, -3.0f * scroll->scrollWheelFactor);
    OndraEngine::Object::DestroyImmediate(root.Get());
}

// Row titles are upper-cased beyond ASCII: translations carry accented letters.
TEST_F(AllianceScreenTest, RowTitlesAreUpperCasedAccentsIncluded) {
    using GoRef = ferrox::Ref<OndraEngine::GameObject>;
    GoRef row = OndraEngine::GameObject::New(S("Row").Get());
    auto view = row->AddComponent<AllianceActionView>();
    GoRef title = OndraEngine::GameObject::New(S("Title").Get());
    title->get_transform()->SetParent(row->get_transform().Get(), false);
    title->AddComponent<UILabel>();
    // Sits on the same object as the label, which is added first so that the component finds it.
    // The view writes through this component, and the test reads the text back from it.
    view->TitleLabel = title->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    const struct {
        const char* title;
        const char* shown;
    } cases[] = {
        {"Members", "MEMBERS"},
        {"Mitglieder \u00fcberall", "MITGLIEDER \u00dcBERALL"},
        {"\u00e9quipe", "\u00c9QUIPE"},
    };
    for (const auto& c : cases) {
        view->ShowTitle(S(c.title));
        EXPECT_EQ(Text(view->TitleLabel->get_nonLocalizedText()), c.shown) << c.title;
    }
    OndraEngine::Object::DestroyImmediate(row.Get());
}

// Checks the mapping in both directions. Reading the terms, a missing summary gives Open whatever
// they say, then an open status wins over the policy, and the policy decides only for a closed
// alliance.
TEST_F(AllianceScreenTest, TheRecruitmentPolicyFollowsTheTerms) {
    struct Case {
        bool valid;
        Status status;
        Policy policy;
        RecruitmentPolicy shown;
    } const cases[] = {
        {false, Status::Closed, Policy::Closed, RecruitmentPolicy::Open},
        {true, Status::Open, Policy::Closed, RecruitmentPolicy::Open},
        {true, Status::Closed, Policy::Applications, RecruitmentPolicy::Apply},
        {true, Status::Closed, Policy::InvitesOnly, RecruitmentPolicy::Invite},
        {true, Status::Closed, Policy::Closed, RecruitmentPolicy::Closed},
    };
    for (const Case& c : cases) {
        ShowOther(NewAlliance("A", c.status, c.policy));
        // Follows ShowOther on purpose, since that call sets the flag to true and would undo the
        // first case.
        otherDigest->validSummary = c.valid;
        EXPECT_EQ(RecruitmentExclusivityHelper::GetRecruitmentExclusivity(otherDigest.Get()),
                  c.shown);
    }
    using H = RecruitmentExclusivityHelper::ModelPolicy;
    EXPECT_EQ(RecruitmentExclusivityHelper::GetRecruitmentPolicy(RecruitmentPolicy::Apply),
              H::Applications);
    EXPECT_EQ(RecruitmentExclusivityHelper::GetRecruitmentPolicy(RecruitmentPolicy::Invite),
              H::InvitesOnly);
    // Open has no policy of its own: it is written as the policy Closed with the status Open. Read
    // back, the status wins, as in the second case above, and the result is Open again.
    EXPECT_EQ(RecruitmentExclusivityHelper::GetRecruitmentPolicy(RecruitmentPolicy::Open),
              H::Closed);
    EXPECT_EQ(RecruitmentExclusivityHelper::GetRecruitmentStatus(RecruitmentPolicy::Open),
              Status::Open);
    EXPECT_EQ(RecruitmentExclusivityHelper::GetRecruitmentStatus(RecruitmentPolicy::Invite),
              Status::Closed);
    // 9 lies outside the enumeration. Looking up the text key raises an error for it, whereas
    // ToString in the next test answers with an empty label.
    EXPECT_NE(Raised([] {
                  RecruitmentExclusivityHelper::PolicyTextKey(static_cast<RecruitmentPolicy>(9));
              }).find("Unknown application policy."),
              std::string::npos);
}

TEST_F(AllianceScreenTest, TheRecruitmentSettingsLabelNamesEachOfTheFour) {
    struct Case {
        RecruitmentPolicy policy;
        const char* key;
    } const cases[] = {
        {RecruitmentPolicy::Open, "IDS_OPEN"},
        {RecruitmentPolicy::Apply, "IDS_OPEN_WITH_APPROVAL"},
        {RecruitmentPolicy::Invite, "IDS_INVITE_ONLY"},
        {RecruitmentPolicy::Closed, "IDS_CLOSED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Text(RecruitmentExclusivityHelper::ToString(c.policy)), Key(c.key));
    }
    // Outside the enumeration the label is empty, not an error.
    EXPECT_EQ(Text(RecruitmentExclusivityHelper::ToString(static_cast<RecruitmentPolicy>(9))), "");
}

// --- the delegate types and predicates

TEST_F(AllianceScreenTest, ThePredicatesOfMembershipAnswerOppositeAtAnyMoment) {
    AllianceValidity::RegisterAlliancePredicate(container);
    AllianceValidity::RegisterMembershipPredicates(container);
    // One registration serves both passes. The membership changes after it, so a predicate that
    // had stored the answer when registered would fail in the second pass.
    for (bool member : {false, true}) {
        SCOPED_TRACE(member);
        playerDigest->hasAlliance = member;
        // This group has to hold without an alliance, the other with one. For a member all three
        // here are false and all three below true.
        const bool none[] = {
            container->Resolve<Common::AllianceNonMemberValidityPredicate>()->Invoke(),
            container->Resolve<Common::CreateAllianceValidityPredicate>()->Invoke(),
            container->Resolve<Common::SearchAllianceValidityPredicate>()->Invoke()};
        const bool some[] = {
            container->Resolve<Common::AllianceDonateValidityPredicate>()->Invoke(),
            container->Resolve<Common::AllianceEditNameValidityPredicate>()->Invoke(),
            container->Resolve<Common::AllianceEditSummaryValidityPredicate>()->Invoke()};
        for (bool n : none)
            EXPECT_EQ(n, !member);
        for (bool s : some)
            EXPECT_EQ(s, member);
    }
}

TEST_F(AllianceScreenTest, AnAllianceWithoutItsSummaryFailsTheAlliancePredicates) {
    AllianceValidity::RegisterAlliancePredicate(container);
    auto alliance = container->Resolve<Common::AllianceValidityPredicate>();
    auto members = container->Resolve<Common::AllianceMemberListValidityPredicate>();
    // Shared: the same instance on every resolve.
    EXPECT_EQ(alliance.Get(), container->Resolve<Common::AllianceValidityPredicate>().Get());
    EXPECT_EQ(members.Get(),
              container->Resolve<Common::AllianceMemberListValidityPredicate>().Get());
    // Per resolve: new instances that answer alike.
    AllianceValidity::RegisterMembershipPredicates(container);
    auto a = container->Resolve<Common::AllianceDonateValidityPredicate>();
    auto b = container->Resolve<Common::AllianceDonateValidityPredicate>();
    EXPECT_NE(a.Get(), b.Get());
    EXPECT_EQ(a->Invoke(), b->Invoke());

    // The alliance is put in place after the predicates were resolved; they judge the digest
    // passed to them, so the instances above stay usable.
    ShowOther(NewAlliance("Night_Owls", Status::Open, Policy::Applications));
    EXPECT_TRUE(alliance->Invoke(otherDigest));
    EXPECT_TRUE(members->Invoke(otherDigest));
    otherDigest->validSummary = false;
    EXPECT_FALSE(alliance->Invoke(otherDigest));
    EXPECT_FALSE(members->Invoke(otherDigest));
    // Restored so that the empty name is the sole reason for the next refusal. A null digest
    // counts as no alliance and raises no error.
    otherDigest->validSummary = true;
    otherDigest->rules->GetState()->name = S("");
    EXPECT_FALSE(alliance->Invoke(otherDigest));
    EXPECT_FALSE(alliance->Invoke(nullptr));
}

// The leaderboard's predicate is the alliance predicate too, one instance per container.
TEST_F(AllianceScreenTest, TheLeaderboardPredicateNeedsTheAlliancesSummary) {
    // A registration object is needed just for this call; the container keeps what it registered
    // after the temporary is gone.
    Leaderboards::AllianceLeaderboardRegistration().Register(container.Get());
    auto leaderboard = container->Resolve<Common::AllianceLeaderboardValidityPredicate>();
    EXPECT_EQ(leaderboard.Get(),
              container->Resolve<Common::AllianceLeaderboardValidityPredicate>().Get());
    ShowOther(NewAlliance("Night_Owls", Status::Open, Policy::Applications));
    EXPECT_TRUE(leaderboard->Invoke(otherDigest));
    otherDigest->validSummary = false;
    EXPECT_FALSE(leaderboard->Invoke(otherDigest)) << "named, but its summary is not loaded";
    otherDigest->validSummary = true;
    otherDigest->rules->GetState()->name = S("");
    EXPECT_FALSE(leaderboard->Invoke(otherDigest)) << "no alliance";
    EXPECT_FALSE(leaderboard->Invoke(nullptr));
}

// Scripts find each delegate type of the alliance screens in the namespace of its screen, the
// ones the shell declares for its navigation included.
TEST_F(AllianceScreenTest, TheDelegateTypesAreKnownInTheirScreensNamespaces) {
    const char* const A = "Vorn.Tarnwick.UIIoC.Game.AllianceNew";
    const char* const L = "Vorn.Tarnwick.UIIoC.Game.AllianceNew.Leaderboards";
    const char* const R = "Vorn.Tarnwick.UIIoC.Game.AllianceNew.Leaderboards.RankingsRewards";
    const char* const M = "Vorn.Tarnwick.UIIoC.Game.AllianceNew.MemberList";
    // Within this test the constant hides the fixture's string helper S(), so that helper cannot
    // be called here.
    const char* const S = "Vorn.Tarnwick.UIIoC.Game.AllianceNew.SearchAlliance";
    // The script name decides, not the place in C++: Common::AllianceMemberListValidityPredicate,
    // for one, is looked up under MemberList. Renaming or moving a delegate type means changing
    // its entry here as well as the scripts that use it.
    const struct {
        const char* ns;
        const char* name;
    } cases[] = {
        {A, "AllianceInfoItemViewModelFactory"},
        {A, "AllianceInfoItemViewFactory"},
        {A, "AllianceNonMemberValidityPredicate"},
        {A, "AllianceValidityPredicate"},
        {A, "AllyActionsUIStateFactory"},
        {A, "ApplicantActionsUIStateFactory"},
        {A, "CreateAllianceValidityPredicate"},
        {A, "AllianceDonateValidityPredicate"},
        {A, "AllianceEditNameValidityPredicate"},
        {A, "AllianceEditSummaryValidityPredicate"},
        {L, "AllianceLeaderboardValidityPredicate"},
        {L, "AllianceLeaderboardUIStateFactory"},
        {L, "ShowRankingsRewards"},
        {L, "ExitRankingsRewards"},
        {L, "ShowAllianceLeaderboardSort"},
        {L, "ExitFromAllianceLeaderboardSort"},
        {L, "AllianceLeaderboardSortItemViewModelFactory"},
        {L, "AllianceLeaderboardSortItemViewFactory"},
        {R, "AllianceWarSeasonEndedNotificationCommand"},
        {R, "RankingsRewardsUIStateFactory"},
        {M, "ApplicantFactory"},
        {M, "AllianceMemberListValidityPredicate"},
        {M, "ShowApplicantsActions"},
        {M, "ExitFromShowApplicantsActions"},
        {M, "ShowAllyActions"},
        {M, "ExitFromShowAllyActions"},
        {M, "MemberFactory"},
        {M, "RankedGroupFactory"},
        {M, "RankedGroupViewFactory"},
        {M, "MemberViewFactory"},
        {S, "SearchAllianceValidityPredicate"},
    };
    // Any registered class leads to the image it belongs to; this one delegate serves as the way
    // in. The loop uses a soft expectation, so one run lists every name that is not found.
    const ferrox::Image* image = ferrox::ClassOf<MemberList::ShowAllyActions>()->image;
    for (const auto& c : cases)
        EXPECT_NE(ferrox::ClassFromName(image, c.ns, c.name), nullptr) << c.ns << "." << c.name;
}

// Invokes eight commands and then checks the events they left behind. The position in dispatched
// follows the order of the calls, so a new call in the middle shifts every index after it.
TEST_F(AllianceScreenTest, TheDialogCommandsDispatchTheirEventsToTheNavigation) {
    MemberList::RegisterDispatchers(container);
    Leaderboards::RegisterDispatchers(container);
    auto application = ferrox::New<ApplicationState>();
    container->Resolve<MemberList::ShowApplicantsActions>()->Invoke(application);
    // Two different digests stand in for the ally and the alliance. Had the command swapped its
    // arguments, the identity checks below would fail.
    container->Resolve<MemberList::ShowAllyActions>()->Invoke(playerDigest, otherDigest);
    container->Resolve<MemberList::ExitFromShowApplicantsActions>()->Invoke();
    container->Resolve<MemberList::ExitFromShowAllyActions>()->Invoke();
    container->Resolve<Leaderboards::ShowRankingsRewards>()->Invoke(otherDigest);
    container->Resolve<Leaderboards::ExitRankingsRewards>()->Invoke();
    // Null arguments must not keep the event from being sent.
    container->Resolve<Leaderboards::ShowAllianceLeaderboardSort>()->Invoke(nullptr, nullptr);
    container->Resolve<Leaderboards::ExitFromAllianceLeaderboardSort>()->Invoke();
    // Stops the test if an event is missing, because the lines below index up to 7 without a
    // further check.
    ASSERT_EQ(dispatched.size(), 8u);
    auto* shown = dynamic_cast<MemberList::EvtShowApplicantsActions*>(dispatched[0].Get());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->application.Get(), application.Get());
    auto* ally = dynamic_cast<MemberList::EvtShowAllyActions*>(dispatched[1].Get());
    ASSERT_NE(ally, nullptr);
    // The event holds a general object, so the digest is converted to that base before the
    // pointers are compared; what counts is the same instance, not equal contents.
    EXPECT_EQ(ally->allyInfo.Get(), static_cast<System::Object*>(playerDigest.Get()));
    EXPECT_EQ(ally->digest.Get(), static_cast<System::Object*>(otherDigest.Get()));
    EXPECT_NE(dynamic_cast<MemberList::EvtExitFromShowApplicantsActions*>(dispatched[2].Get()),
              nullptr);
    EXPECT_NE(dynamic_cast<MemberList::EvtExitFromShowAllyActions*>(dispatched[3].Get()), nullptr);
    // The commands belong to Leaderboards, but their events to the nested RankingsRewards. The
    // command passes on just the alliance, so the notification callback stays null.
    auto* rewards =
        dynamic_cast<Leaderboards::RankingsRewards::EvtShowRankingsRewards*>(dispatched[4].Get());
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(rewards->alliance.Get(), static_cast<System::Object*>(otherDigest.Get()));
    EXPECT_EQ(rewards->onReceiveNotification, nullptr);
    EXPECT_NE(
        dynamic_cast<Leaderboards::RankingsRewards::EvtExitRankingsRewards*>(dispatched[5].Get()),
        nullptr);
    EXPECT_NE(dynamic_cast<Leaderboards::EvtShowAllianceLeaderboardSort*>(dispatched[6].Get()),
              nullptr);
    EXPECT_NE(dynamic_cast<Leaderboards::EvtExitFromAllianceLeaderboardSort*>(dispatched[7].Get()),
              nullptr);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing
