// The leaderboard result and boss share mails over the real play rules: the reward's lines, the
// claim (an unread mail whose reward waits in the player's state; a read one or one whose reward
// went is not claimable), a deletion that claims a waiting reward first (also of the mailbox's
// entry), and the boss share's portrait and its way to the boss screen.
#include "ChatTestWorld.h"
#include "MemoryMailbox.h"

#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/State/PlayState.h"
#include "UI/Screens/Common/Mailbox/Mailbox.h"
#include "UI/Screens/Common/Mailbox/ReportMails.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Testing {

namespace Mailing = Tarnwick::Game::Model::Mailing;
using RewardRef = Tarnwick::Game::Model::Reference::Prizes::RewardRef;

// Keeps the reward claims; a claim takes the reward out of the player's state, as the facade
// does before it sends the order.
class ClaimingOrders final : public System::Object,
                             public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(ClaimingOrders, System::Object)
public:
    ClaimingOrders() = default;
    // One entry for each call in call order, repeats included, so its size tells how often a
    // reward was claimed.
    std::vector<ferrox::Ref<RewardRef>> claimed;
    // May stay null: a claim is then recorded without touching any state.
    ferrox::Ref<Tarnwick::Game::Model::State::PlayState> state;
    // Taking the reward out of the state is what makes the view model's claim unavailable right
    // after the click. Without it, the tests that expect nothing more to claim would fail.
    void RewardLeaderboard(ferrox::Ref<RewardRef> reward) override {
        claimed.push_back(reward);
        if (state && state->leaderboardRewards)
            state->leaderboardRewards->Remove(reward);
    }
};

FERROX_DESCRIBE(ClaimingOrders) {
    builder.AddInterface(ferrox::ClassOf<Tarnwick::Game::Play::IPlayOrders>());
}

void RegisterReportMailTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ClaimingOrders>(image, "Vorn.Tarnwick.UIIoC.Game.Common.Mailbox.Testing");
}

ferrox::Ref<System::Object> NewRecordingMailbox();
std::string RecordedMailCalls(System::Object* mailbox);
void FinishRecordedMailCalls(System::Object* mailbox);

namespace {

namespace Message = Alliance::MailMessage;
using Chat::Testing::World;

// Sets up a chat test world, a recording mailbox and orders that share the world's play state. A
// claim sent through the orders therefore changes the same state in which the tests place a
// waiting reward.
class ReportMailTest : public EngineApiTest {
protected:
    void SetUp() override {
        // The base fixture comes up before any object is made, and TearDown releases them all
        // before the base goes down.
        EngineApiTest::SetUp();
        world = std::make_unique<World>();
        mailbox = NewRecordingMailbox();
        orders = ferrox::New<ClaimingOrders>();
        orders->state = world->state;
        // An existing list is kept. One is made only when the state has none, because Open adds to
        // it without a check.
        if (!world->state->leaderboardRewards)
            world->state->leaderboardRewards =
                Plexa::Collections::Generic::LinqList<ferrox::Ref<RewardRef>>::New();
        reward = ferrox::New<RewardRef>();
        // Only these two amounts are set. The first test relies on the others keeping their
        // defaults, which the view model shows as -1 for intel and 0 for mystery boxes.
        reward->rewardMON = 1500;
        reward->rewardHC = 30;
    }
    void TearDown() override {
        orders = nullptr;
        mailbox = nullptr;
        reward = nullptr;
        world.reset();
        EngineApiTest::TearDown();
    }
    // Makes a result's view model over a list with a single mail. A waiting reward is the mail's
    // own reward object placed in the player's state. Nothing is cleared here, so a test that
    // calls this repeatedly has to empty the state's list in between.
    ferrox::Ref<Message::LeaderboardGeneralMailViewModel> Open(bool read, bool waiting) {
        auto mail = Mailing::LeaderboardMail::New(world->clock->now);
        mail->messageId = S("b1");
        mail->reward = reward;
        mail->rank = 3;
        // Larger than a 32-bit integer can hold (at most 4294967295 unsigned), so a score narrowed
        // on its way to the view model fails the check.
        mail->score = 9000000000LL;
        mail->isRead = read;
        if (waiting)
            world->state->leaderboardRewards->Add(reward);
        auto mails = Message::GameMailList::New();
        mails->Add(mail);
        // The exit action writes "exit" to the world's log, next to the screen entries, so one
        // string shows the order of both. It captures nothing and reaches the world through its
        // static pointer.
        return Message::LeaderboardGeneralMailViewModel::New(
            mails, world->rules, orders, mailbox, System::Action<>::Static([] {}),
            System::Action<>::Static([] { World::s_World->seen.push_back("exit"); }),
            world->container->Resolve<EnableScreenCommand>(),
            world->container->Resolve<MessageDialogCommand>());
    }
    std::unique_ptr<World> world;
    ferrox::Ref<System::Object> mailbox;
    ferrox::Ref<ClaimingOrders> orders;
    ferrox::Ref<RewardRef> reward;
};

TEST_F(ReportMailTest, AWaitingRewardIsClaimedOnceAndTheMailMarkedRead) {
    auto vm = Open(false, true);
    EXPECT_EQ(vm->score()->get_value(), 9000000000LL);
    EXPECT_EQ(vm->rank()->get_value(), 3);
    EXPECT_EQ(vm->moneyReward()->get_value(), 1500);
    EXPECT_EQ(vm->hcReward()->get_value(), 30);
    EXPECT_EQ(vm->intelReward()->get_value(), -1);
    EXPECT_EQ(vm->mysteryBoxCount()->get_value(), 0);
    EXPECT_TRUE(vm->canClaimReward()->get_value());
    vm->ClickClaimReward();
    ASSERT_EQ(orders->claimed.size(), 1u);
    // Compares the objects themselves: an equal copy of the reward would not do.
    EXPECT_EQ(orders->claimed[0].Get(), reward.Get());
    // The claim marks the mail as read on the player's behalf, not by hand, hence the suffix.
    EXPECT_EQ(RecordedMailCalls(mailbox.Get()), "read:b1 auto");
    // The reward left the player's state: nothing more to claim.
    EXPECT_FALSE(vm->canClaimReward()->get_value());
    vm->Destroy();
}

TEST_F(ReportMailTest, AReadMailOrAGoneRewardCannotBeClaimed) {
    // Of the four combinations only unread and waiting can be claimed, and the test above covers
    // that one. The first row rules the claim out by the read flag alone, the second by the
    // missing reward alone, the third by both.
    struct Case {
        bool read, waiting;
    } cases[] = {{true, true}, {false, false}, {true, false}};
    for (const Case& c : cases) {
        // Open adds to this list, so a reward left from the row before would make a "not waiting"
        // row wait after all.
        world->state->leaderboardRewards->Clear();
        auto vm = Open(c.read, c.waiting);
        // A failure prints the two flags as digits, "10" for read and not waiting.
        EXPECT_FALSE(vm->canClaimReward()->get_value()) << c.read << c.waiting;
        vm->Destroy();
    }
}

TEST_F(ReportMailTest, DeletingAnUnclaimedResultClaimsItFirst) {
    auto vm = Open(false, true);
    vm->DeleteMessage();
    ASSERT_EQ(orders->claimed.size(), 1u);
    // The claim made on the way to a deletion sends no read request: the deletion is the only call
    // recorded.
    EXPECT_EQ(RecordedMailCalls(mailbox.Get()), "delete:b1");
    FinishRecordedMailCalls(mailbox.Get());
    // The screen is blocked with 0, released with 1 after the answer, and only then does the view
    // model leave.
    EXPECT_EQ(world->Seen(), "screen:0,screen:1,exit");
    vm->Destroy();
    // Already claimed: deleting claims nothing.
    orders->claimed.clear();
    // The claims were emptied above, so the check below sees only what this second deletion sends.
    auto claimed = Open(true, false);
    claimed->DeleteMessage();
    EXPECT_TRUE(orders->claimed.empty());
    claimed->Destroy();
}

// The mailbox's entry deletes its first mail with the screen blocked until the answer, claiming
// a leaderboard reward that still waits first; a second deletion while the first is out sends
// nothing.
TEST_F(ReportMailTest, AnEntryDeletesItsFirstMailAndClaimsAWaitingRewardFirst) {
    // Each row says what the entry holds, whether the reward waits in the state, how the deletion
    // is answered and how many claims are expected. The report row keeps a reward waiting on
    // purpose: it must not be claimed, since the mail deleted is not a leaderboard result. The two
    // failing rows show that the screen is released after a failure too.
    struct Case {
        const char* name;
        bool leaderboard, waiting, succeeds;
        size_t claims;
    };
    const Case cases[] = {
        {"waiting reward", true, true, true, 1},
        {"claimed reward", true, false, false, 0},
        {"report", false, true, false, 0},
    };
    for (const Case& c : cases) {
        // The fixture is shared by all rows, so the state, the claims, the screen log and the
        // recorded calls start empty each time.
        world->state->leaderboardRewards->Clear();
        orders->claimed.clear();
        world->seen.clear();
        // Casting to a reference throws when the mailbox is of another class, so the test stops
        // here and does not go on with a null pointer. The concrete class is needed to reach the
        // stored callbacks.
        auto& recorded = dynamic_cast<MemoryMailbox&>(*mailbox);
        recorded.calls.clear();
        if (c.waiting)
            world->state->leaderboardRewards->Add(reward);
        auto mails = Message::GameMailList::New();
        if (c.leaderboard) {
            auto mail = Mailing::LeaderboardMail::New(world->clock->now);
            mail->messageId = S("first");
            mail->reward = reward;
            mails->Add(mail);
        } else {
            // Two reports, the newest first: the expected "delete:first" proves that the entry
            // takes the head of its list and leaves the older one alone.
            auto newest = Mailing::PvPReportMail::New(world->clock->now);
            newest->messageId = S("first");
            auto older = Mailing::PvPReportMail::New(world->clock->now.AddMinutes(-5));
            older->messageId = S("older");
            mails->Add(newest);
            mails->Add(older);
        }
        auto entry =
            MailboxItemViewModel::New(mailbox, mails, world->rules, orders, nullptr,
                                      world->container->Resolve<EnableScreenCommand>(), nullptr);
        entry->Delete();
        EXPECT_EQ(orders->claimed.size(), c.claims) << c.name;
        EXPECT_EQ(recorded.Names(), "delete:first") << c.name;
        // Only the block so far, as the request has not been answered.
        EXPECT_EQ(world->Seen(), "screen:0") << c.name;
        // The first deletion is still unanswered, so this one must add neither a request nor
        // another claim to the log.
        entry->Delete();
        EXPECT_EQ(recorded.Names(), "delete:first") << c.name;
        if (c.succeeds)
            recorded.calls[0].done->Invoke();
        else
            recorded.calls[0].fail->Invoke(nullptr);
        // Success and failure end the same way for the screen. No second "screen:0" appears
        // either, so the repeated deletion did not block it again.
        EXPECT_EQ(world->Seen(), "screen:0,screen:1") << c.name;
        entry->Destroy();
    }
}

// Makes a named object below the parent. The false keeps its local placement and does not preserve
// its place in the world.
ferrox::Ref<OndraEngine::GameObject> ReportPart(const ferrox::Ref<OndraEngine::GameObject>& parent,
                                                const char* name) {
    auto go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// The label goes on first, so it is already on the object when the localization component is
// added.
ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>
LiteralLabel(const ferrox::Ref<OndraEngine::GameObject>& parent, const char* name) {
    auto go = ReportPart(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
}

// The result's view: while the reward waits it can be claimed but not deleted.
TEST_F(ReportMailTest, TheResultsViewSwapsClaimAndDeleteAndShowsTheRewardsItHas) {
    auto go = OndraEngine::GameObject::New(S("LeaderboardGeneralMailView").Get());
    auto view = go->AddComponent<Message::LeaderboardGeneralMailView>();
    // The view's parts are assigned before the view model, so they are in place when the view
    // first shows the reward.
    view->ClaimRewardButton = ReportPart(go, "Claim")->AddComponent<UIButton>();
    view->deleteMessageButton = ReportPart(go, "Delete")->AddComponent<UIButton>();
    view->RewardMoneyItem = ReportPart(go, "MoneyItem");
    view->RewardMoney = LiteralLabel(view->RewardMoneyItem, "Money");
    view->RewardMysteryBoxItem = ReportPart(go, "BoxItem");
    view->RewardMysteryBox = LiteralLabel(view->RewardMysteryBoxItem, "Boxes");
    // Unread and waiting, so the view starts in the state where claiming is on and deleting is
    // off.
    auto vm = Open(false, true);
    view->set_viewModel(vm);
    EXPECT_TRUE(view->ClaimRewardButton->get_isEnabled());
    EXPECT_FALSE(view->deleteMessageButton->get_isEnabled());
    EXPECT_TRUE(view->RewardMoneyItem->get_activeSelf());
    // The amount 1500 is shown with a plus sign and a thousands separator.
    EXPECT_EQ(Text(view->RewardMoney->get_nonLocalizedText()), "+1,500");
    // The reward holds no mystery boxes, so the whole item is hidden and not shown as zero.
    EXPECT_FALSE(view->RewardMysteryBoxItem->get_activeSelf());
    // The view model is not set again: the view has to swap its buttons from the change of the
    // claim state alone.
    vm->ClickClaimReward();
    EXPECT_FALSE(view->ClaimRewardButton->get_isEnabled());
    EXPECT_TRUE(view->deleteMessageButton->get_isEnabled());
    // The view lets go of the view model before either of them is destroyed.
    view->set_viewModel(nullptr);
    OndraEngine::Object::Destroy(go.Get());
    vm->Destroy();
}

TEST_F(ReportMailTest, ABossShareShowsItsSenderAndOnlyAsksTheShellForTheBoss) {
    EXPECT_EQ(Text(Message::RewardAmountText(1500, true)), "+1,500");
    EXPECT_EQ(Text(Message::RewardAmountText(3, false)), "+3");
    auto share = ferrox::New<Mailing::ShareInfusionMail>();
    share->messageId = S("s1");
    share->senderName = S("Ann");
    share->trainingLevel = 9;
    auto mails = Message::GameMailList::New();
    mails->Add(share);
    // Static because the action's lambda captures nothing and so cannot reach an ordinary local.
    // It outlives the test, hence the reset to 0 that keeps a repeated run in the same process
    // correct.
    static int bossShown = 0;
    bossShown = 0;
    auto vm = Message::ShareInfusionMailViewModel::New(
        mails, mailbox, world->container->Resolve<EnableScreenCommand>(),
        System::Action<>::Static([] {}), world->rules,
        System::Action<>::Static([] { ++bossShown; }), nullptr);
    // The share sets only its id, sender and training level. The portrait and rarity checked below
    // therefore come from the view model and the rules, not from values put in the mail.
    EXPECT_EQ(vm->leaderTrainingLevel()->get_value(), 9);
    EXPECT_EQ(Text(vm->leaderIconId()->get_value()), "agent_pic_dorin_vaskel");
    EXPECT_EQ(vm->rarity()->get_value(), Tarnwick::Game::Model::Enums::Rarity::Common);
    vm->GoToBoss();
    EXPECT_EQ(bossShown, 1);
    // The mail stays and the screen stays open.
    EXPECT_EQ(RecordedMailCalls(mailbox.Get()), "");
    EXPECT_EQ(world->Seen(), "");
    vm->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Testing
