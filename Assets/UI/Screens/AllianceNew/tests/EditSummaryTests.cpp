// The summary editor over the player's real alliance rules: what each change sends (the summary
// order with null for what stayed, the recruitment order with all four terms), the policy's
// steps, a typed backslash-n refused, the confirmation, leaving only once every order sent has
// passed, and every block released (answers, refusals, offline, the player removed, the end).
#include "AllianceTestWorld.h"
#include "ClientKit/Reference/Reference.h"
#include "Localization/Strings.h"
#include "UI/Screens/AllianceNew/EditSummary.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing {
namespace {

using Localization::Strings;

// The player leads an open alliance with known terms, and each test edits them through a new view
// model. Applying changes only opens a confirmation; its `yes` sends the orders to playerDigest,
// where they wait in `sent` for the test to answer or fail them. `blocks` and `navigations` then
// tell whether the screen was released and which way it left.
class EditSummaryTest : public AllianceWorld {
protected:
    void SetUp() override {
        AllianceWorld::SetUp();
        JoinPlayer(Terms::AllyRank::Leader);
        auto state = playerDigest->rules->GetState();
        state->recruitmentStatus = Terms::RecruitmentStatus::Open;
        // The stored text holds a backslash followed by an n, two characters, in place of a line
        // break. The editor shows a real break and turns it back into these two characters when it
        // sends.
        state->description = S("First\\nSecond");
        // Differs from the battle rank, so a swap of the two terms would show in the recruitment
        // order, whose last two arguments are "5" and "2" when neither was edited.
        state->playerLevelRequired = 5;
        state->playerBattleRankRequired = 2;
    }
    // Takes the world's `reference` as it is at the call, so a test that wants its own banners
    // replaces it beforehand.
    ferrox::Ref<EditSummaryViewModel> Make() {
        EditSummaryServices s;
        s.reference = reference;
        s.info = rules;
        s.digest = playerDigest;
        s.orders = playerDigest;
        s.enableScreen =
            Common::EnableScreenCommand::Static([](bool on) { s_world->blocks += on ? -1 : 1; });
        s.messageDialog = Common::MessageDialogCommand::Static(
            [](ferrox::StringRef caption, ferrox::StringRef message,
               ferrox::Ref<System::Action<>> onClose) -> ferrox::Ref<System::Action<>> {
                s_world->messages.push_back({Text(caption), Text(message), onClose, nullptr});
                return System::Action<>::Static([] {});
            });
        // Only records the dialog; neither button runs until the test invokes it, which lets a
        // test look at `sent` between asking and confirming.
        s.askConfirmation = Common::ConfirmationDialogCommand::Static(
            [](ferrox::StringRef caption, ferrox::StringRef message,
               ferrox::Ref<System::Action<>> yes, ferrox::Ref<System::Action<>> no) {
                s_world->confirmations.push_back({Text(caption), Text(message), yes, no});
            });
        // The two ways out leave different marks: "landing" when the player was removed from the
        // alliance, "back" when the orders sent have passed.
        s.landingPage = System::Action<>::Static([] { s_world->navigations.push_back("landing"); });
        s.onExit = System::Action<>::Static([] { s_world->navigations.push_back("back"); });
        return EditSummaryViewModel::New(s);
    }
    // Presses yes on the newest confirmation. The list is not emptied, so the same dialog can be
    // answered again. A failed assertion here leaves only this helper, not the test that called
    // it.
    void Confirm() {
        ASSERT_FALSE(confirmations.empty());
        confirmations.back().yes->Invoke();
    }
};

TEST_F(EditSummaryTest, TheEditorNeedsAnAllianceAndItsSummary) {
    playerDigest->validSummary = false;
    EXPECT_NE(Raised([&] { Make(); }).find("[EditSummaryViewModel] There is no valid summary"),
              std::string::npos);
    // The summary is still invalid here, yet the missing alliance is what gets reported, so the
    // alliance has to be checked before the summary.
    playerDigest->hasAlliance = false;
    EXPECT_NE(Raised([&] { Make(); }).find("[EditSummaryViewModel] There is no alliance"),
              std::string::npos);
}

TEST_F(EditSummaryTest, EachChangeSendsItsOrderAndOnlyThat) {
    auto vm = Make();
    EXPECT_EQ(Text(vm->description()->get_value()), "First\nSecond");
    EXPECT_EQ(vm->recruitmentPolicy()->get_value(), RecruitmentPolicy::Open);
    // Loading the stored values must not count as an edit, even though the shown description
    // differs from the stored one in how breaks are written.
    EXPECT_FALSE(vm->canApply()->get_value());

    // The description alone: the summary order, the banner unchanged (null), breaks escaped.
    vm->description()->set_value(S("One\nTwo"));
    EXPECT_TRUE(vm->canApply()->get_value());
    vm->ApplyChanges();
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(confirmations[0].caption, Text(Strings::GetString("IDS_PLEASE_CONFIRM")));
    // No is pressed first and must send nothing; Confirm then presses yes on the same recorded
    // dialog.
    confirmations[0].no->Invoke();
    EXPECT_TRUE(playerDigest->sent.empty());
    Confirm();
    ASSERT_EQ(playerDigest->sent.size(), 1u);
    EXPECT_EQ(playerDigest->sent[0].name, "summary");
    // A null argument is recorded as "<null>", which tells an unchanged banner apart from an empty
    // one.
    EXPECT_EQ(playerDigest->sent[0].args, (std::vector<std::string>{"<null>", "One\\nTwo"}));
    EXPECT_EQ(blocks, 1);
    playerDigest->Reply(ValidationResult::Passed);
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(navigations, std::vector<std::string>{"back"});
    vm->Destroy();
}

// Three banners in the configuration and the alliance showing the second: the banners step
// round both ways (back from the first shows the last), a full round leaves nothing to apply, a
// banner change alone sends the summary without a description; a banner the configuration lacks
// shows the first one and counts as a change at once.
TEST_F(EditSummaryTest, TheBannersStepRoundAndAnUnknownOneShowsTheFirst) {
    // The ids and icons differ on purpose: the alliance's state, the shown banner and the order
    // all use the icon, such as "fox", and not the id "b2".
    const std::string xml = "<reference><allianceBanners><records>\n"
                            "<r refClass=\"AllianceBannerRef\" id=\"b1\" icon=\"owl\"/>\n"
                            "<r refClass=\"AllianceBannerRef\" id=\"b2\" icon=\"fox\"/>\n"
                            "<r refClass=\"AllianceBannerRef\" id=\"b3\" icon=\"elk\"/>\n"
                            "</records></allianceBanners></reference>";
    auto banners = ferrox::New<ClientKit::Reference::Reference>();
    banners->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    // Has to happen before Make, which hands this reference to the view model.
    reference = banners;
    playerDigest->rules->GetState()->banner = S("fox");
    auto vm = Make();
    // Captures `vm` by reference, so after the reassignment further down it reads the new view
    // model's banner.
    const auto shown = [&] { return Text(vm->banner()->get_value()); };
    EXPECT_EQ(shown(), "fox");
    EXPECT_FALSE(vm->canApply()->get_value());
    // From fox, the second of owl, fox, elk: back to owl, back past the start to elk, forward past
    // the end to owl, then fox and elk. `apply` is false only on fox, because the shown banner is
    // compared with the saved one; having pressed a button is not a change in itself.
    const struct {
        bool next;
        const char* banner;
        bool apply;
    } steps[] = {{false, "owl", true},
                 {false, "elk", true},
                 {true, "owl", true},
                 {true, "fox", false},
                 {true, "elk", true}};
    for (const auto& step : steps) {
        if (step.next)
            vm->NextBanner();
        else
            vm->PrevBanner();
        EXPECT_EQ(shown(), step.banner);
        EXPECT_EQ(vm->canApply()->get_value(), step.apply) << step.banner;
    }
    vm->ApplyChanges();
    Confirm();
    ASSERT_EQ(playerDigest->sent.size(), 1u);
    EXPECT_EQ(playerDigest->sent[0].name, "summary");
    EXPECT_EQ(playerDigest->sent[0].args, (std::vector<std::string>{"elk", "<null>"}));
    playerDigest->Reply(ValidationResult::Passed);
    vm->Destroy();

    // No record has this icon, so the editor falls back to owl. As owl differs from the saved
    // "bat", the change can be applied without a single step.
    playerDigest->rules->GetState()->banner = S("bat");
    vm = Make();
    EXPECT_EQ(shown(), "owl");
    EXPECT_TRUE(vm->canApply()->get_value());
    vm->ApplyChanges();
    Confirm();
    // `sent` still holds the first view model's order, so the new one is at index 1.
    ASSERT_EQ(playerDigest->sent.size(), 2u);
    EXPECT_EQ(playerDigest->sent[1].args, (std::vector<std::string>{"owl", "<null>"}));
    playerDigest->Reply(ValidationResult::Passed);
    vm->Destroy();
}

TEST_F(EditSummaryTest, OpenToApplySendsClosedWithApplicationsAndTheUnchangedTerms) {
    auto vm = Make();
    vm->ShowRecruitment();
    EXPECT_EQ(vm->recruitmentPolicy()->get_value(), RecruitmentPolicy::Apply);
    vm->ApplyChanges();
    Confirm();
    ASSERT_EQ(playerDigest->sent.size(), 1u);
    EXPECT_EQ(playerDigest->sent[0].name, "recruitment");
    // Only the policy was stepped, but the order carries the status, the policy, the level and the
    // battle rank together; 5 and 2 are the untouched values from SetUp.
    EXPECT_EQ(playerDigest->sent[0].args, (std::vector<std::string>{"1", "0", "5", "2"}));
    playerDigest->Reply(ValidationResult::Passed);
    EXPECT_EQ(blocks, 0);
    vm->Destroy();

    // Four steps come back to the opening policy: nothing to apply.
    vm = Make();
    // The policies form a ring of four, so four steps are one full round, and ending on the
    // opening policy leaves no change to send.
    for (int i = 0; i < 4; ++i)
        vm->ShowRecruitment();
    EXPECT_EQ(vm->recruitmentPolicy()->get_value(), RecruitmentPolicy::Open);
    EXPECT_FALSE(vm->canApply()->get_value());
    vm->Destroy();
}

TEST_F(EditSummaryTest, TheScreenLeavesOnlyWhenEveryOrderSentHasPassed) {
    // The refusals come both first and last. If the last answer alone decided, "summary refused
    // first" would leave wrongly; if the first one did, both "refused last" cases would.
    struct Case {
        const char* what;
        ValidationResult summary, recruitment;
        bool summaryFirst;
        bool leaves;
    } const cases[] = {
        {"both pass", ValidationResult::Passed, ValidationResult::Passed, true, true},
        {"summary refused first", ValidationResult::RankDoesntHavePermissionToChangeSummary,
         ValidationResult::Passed, true, false},
        {"summary refused last", ValidationResult::RankDoesntHavePermissionToChangeSummary,
         ValidationResult::Passed, false, false},
        {"recruitment refused last", ValidationResult::Passed,
         ValidationResult::AllianceDoesNotExist, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case a new world with empty lists and a zero block count. Tearing down before
        // setting up keeps the calls paired with the SetUp the framework ran before the test and
        // the TearDown it runs after it.
        TearDown();
        SetUp();
        auto vm = Make();
        vm->description()->set_value(S("New"));
        // Changed from 5, so the recruitment order goes out beside the summary order. The summary
        // is at index 0 and the recruitment terms at index 1, which the ReplyTo calls below rely
        // on.
        vm->recruitmentLevel()->set_value(9);
        vm->ApplyChanges();
        Confirm();
        ASSERT_EQ(playerDigest->sent.size(), 2u);
        // Each order holds a block of its own, so one answer alone must not free the screen.
        EXPECT_EQ(blocks, 2);
        if (c.summaryFirst) {
            playerDigest->ReplyTo(0, c.summary);
            playerDigest->ReplyTo(1, c.recruitment);
        } else {
            playerDigest->ReplyTo(1, c.recruitment);
            playerDigest->ReplyTo(0, c.summary);
        }
        EXPECT_EQ(blocks, 0);
        EXPECT_EQ(navigations.empty(), !c.leaves);
        EXPECT_EQ(messages.size(), c.leaves ? 0u : 1u);
        // A refusal keeps the edits for another try.
        if (!c.leaves)
            EXPECT_TRUE(vm->canApply()->get_value());
        vm->Destroy();
    }
}

TEST_F(EditSummaryTest, ATypedBackslashNIsRefusedAndNothingIsSent) {
    auto vm = Make();
    // The typed text contains a backslash and an n, the very pair that stands for a line break in
    // the stored form; once saved it could not be told from a real break.
    vm->description()->set_value(S("path C:\\new"));
    EXPECT_FALSE(vm->descriptionIsValid()->get_value());
    EXPECT_FALSE(vm->canApply()->get_value());
    // Called although canApply is false: the method has to refuse by itself, before any
    // confirmation opens.
    vm->ApplyChanges();
    EXPECT_TRUE(confirmations.empty());
    EXPECT_TRUE(playerDigest->sent.empty());
    vm->Destroy();
}

TEST_F(EditSummaryTest, EveryEndReleasesTheBlocks) {
    // Removed from the alliance while both orders are out.
    auto vm = Make();
    vm->description()->set_value(S("New"));
    vm->recruitmentBattleRank()->set_value(4);
    vm->ApplyChanges();
    Confirm();
    EXPECT_EQ(blocks, 2);
    // Loops over a copy, because a handler may unsubscribe while it runs, and removing it from
    // kickHandlers would invalidate the iterators of a loop over the original.
    for (auto& h : std::vector(playerDigest->kickHandlers))
        h->Invoke();
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(navigations, std::vector<std::string>{"landing"});
    vm->Destroy();
    // The view model must leave no handler behind in the digest, which outlives it.
    EXPECT_TRUE(playerDigest->kickHandlers.empty());

    // Offline: nothing goes out, nothing stays blocked.
    navigations.clear();
    playerDigest->offline = true;
    vm = Make();
    vm->description()->set_value(S("New"));
    vm->ApplyChanges();
    Confirm();
    EXPECT_EQ(blocks, 0);
    // The view model's own count has to agree with the screen's; a block it still believed it held
    // would be released once too often on Destroy.
    EXPECT_EQ(vm->HeldBlocks(), 0);
    vm->Destroy();

    // The screen ends with an order out.
    playerDigest->offline = false;
    vm = Make();
    // Only the recruitment terms change, from level 5 to 1, so one order goes out and one block is
    // held.
    vm->recruitmentLevel()->set_value(1);
    vm->ApplyChanges();
    Confirm();
    EXPECT_EQ(blocks, 1);
    vm->Destroy();
    EXPECT_EQ(blocks, 0);
}

// Either order's command ending unanswered counts as a refusal: its block goes, the refusal
// shows, and the screen stays whichever order ends first; the other order's answer still
// releases its own block.
TEST_F(EditSummaryTest, AnOrderEndingUnansweredKeepsTheScreenAndReleasesItsBlock) {
    struct Case {
        const char* what;
        // Also the order's index in `sent`, as the summary order is sent first.
        std::size_t unanswered; // 0: the summary, 1: the recruitment terms
        bool unansweredFirst;
    } const cases[] = {
        {"summary unanswered first", 0, true},
        {"summary unanswered last", 0, false},
        {"recruitment unanswered first", 1, true},
        {"recruitment unanswered last", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        auto vm = Make();
        vm->description()->set_value(S("New"));
        vm->recruitmentLevel()->set_value(9);
        vm->ApplyChanges();
        Confirm();
        ASSERT_EQ(playerDigest->sent.size(), 2u);
        ASSERT_TRUE(playerDigest->sent[0].fail);
        ASSERT_TRUE(playerDigest->sent[1].fail);
        EXPECT_EQ(blocks, 2);
        // The index of the other order: 1 when the summary goes unanswered, 0 when the recruitment
        // terms do.
        const std::size_t answered = 1 - c.unanswered;
        if (c.unansweredFirst) {
            playerDigest->FailTo(c.unanswered);
            EXPECT_EQ(blocks, 1);
            playerDigest->ReplyTo(answered, ValidationResult::Passed);
        } else {
            playerDigest->ReplyTo(answered, ValidationResult::Passed);
            // The pass that came first gives back one block only, and the screen must still wait
            // for the second order.
            EXPECT_EQ(blocks, 1);
            playerDigest->FailTo(c.unanswered);
        }
        EXPECT_EQ(blocks, 0);
        EXPECT_TRUE(navigations.empty());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, Text(Strings::GetString("IDS_ORDER_FAILED")));
        // The same command ends again, which must neither repeat the message nor, as the last
        // check shows, push the block count below zero.
        playerDigest->FailTo(c.unanswered);
        EXPECT_EQ(messages.size(), 1u);
        vm->Destroy();
        EXPECT_EQ(blocks, 0);
    }
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing
