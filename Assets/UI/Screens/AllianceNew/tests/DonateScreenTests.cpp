// The donate screen over the real play rules (a daily limit of 300, money set per test) and the
// player's alliance rules: the slider's bounds from money and limit, the button, the previews,
// the answers and the block released on every end.
#include "AllianceTestWorld.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/Strings.h"
#include "UI/Screens/AllianceNew/DonateScreen.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing {
namespace TARNWICK_TEST_UNIT {
namespace {

using Localization::Strings;
using Resource = Tarnwick::Game::Model::Enums::Resource;

// Resolves a localization key to its text, so the expectations hold whatever wording the string
// table gives that key.
std::string Key(const char* key) {
    return Text(Strings::GetString(key));
}

// Every test starts with 500 money, a daily limit of 300 and the player as an ordinary member. The
// view model gets one digest both as its alliance and as its orders, so a donation lands in
// playerDigest->sent and waits there until the test answers it, fails it or destroys the view
// model.
class DonateScreenTest : public AllianceWorld {
protected:
    void SetUp() override {
        AllianceWorld::SetUp();
        auto game = rules->GetGameRef();
        // The two rates differ so that the previews can't be mixed up: 250 donated gives 125 xp
        // (times 0.5) and 500 funds (times 2).
        game->alliance_base_donation_limit = 300;
        game->alliance_sc_to_xp = 0.5f;
        game->alliance_sc_to_funds = 2.0f;
        JoinPlayer(Terms::AllyRank::Member);
        SetMoney(500);
    }
    // Writes straight into the play state. A test that changes the money under a live view model
    // also calls HandleResourcesChanged; otherwise the money is set before Make.
    void SetMoney(std::int32_t money) {
        rules->GetPlayState()->resources->set_Item(Resource::Money, money);
    }
    ferrox::Ref<DonateScreenViewModel> Make() {
        DonateScreenServices s;
        s.info = rules;
        s.alliance = playerDigest;
        s.orders = playerDigest;
        // Switching the screen off adds one and switching it on takes one away, so 0 means that
        // every block taken was released once, and a second release would show as -1. The delegate
        // captures nothing and reaches the fixture through s_world.
        s.enableScreen =
            Common::EnableScreenCommand::Static([](bool on) { s_world->blocks += on ? -1 : 1; });
        s.messageDialog = Common::MessageDialogCommand::Static(
            [](ferrox::StringRef caption, ferrox::StringRef message,
               ferrox::Ref<System::Action<>> onClose) -> ferrox::Ref<System::Action<>> {
                // The close callback is kept in the `yes` slot and `no` stays null, as this dialog
                // has a single callback. The action handed back does nothing.
                s_world->messages.push_back({Text(caption), Text(message), onClose, nullptr});
                return System::Action<>::Static([] {});
            });
        return DonateScreenViewModel::New(s);
    }
};

// The maximum is min(money, limit): 500 money gives 300, 100 gives 100 and 0 gives 0. The button
// follows the limit instead, together with an amount above zero: 250 typed with 100 money is still
// allowed, while 400 is refused for exceeding 300 and 0 for being nothing.
TEST_F(DonateScreenTest, TheAmountRunsUpToTheSmallerOfMoneyAndTheDailyLimit) {
    struct Case {
        std::int32_t money, typed;
        std::int32_t max;
        bool canDonate;
    } const cases[] = {
        {500, 400, 300, false},                        // above the limit
        {500, 300, 300, true},  {100, 250, 100, true}, // above the money, within the limit
        {100, 0, 100, false},   {0, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetMoney(c.money);
        // Made after SetMoney, so the bounds checked next are the ones the view model works out
        // when it is created.
        auto vm = Make();
        EXPECT_EQ(vm->minAmount()->get_value(), 0);
        EXPECT_EQ(vm->maxAmount()->get_value(), c.max);
        EXPECT_EQ(vm->dailyLimit()->get_value(), 300);
        vm->amount()->set_value(c.typed);
        EXPECT_EQ(vm->canDonate()->get_value(), c.canDonate);
        vm->Destroy();
    }
}

// The alliance's name is upper-cased beyond ASCII, then the level in its colour.
TEST_F(DonateScreenTest, TheNameLevelLineUpperCasesAccentedNames) {
    using GoRef = ferrox::Ref<OndraEngine::GameObject>;
    GoRef root = OndraEngine::GameObject::New(S("Donate").Get());
    auto view = root->AddComponent<DonateScreenView>();
    GoRef label = OndraEngine::GameObject::New(S("NameLevel").Get());
    label->get_transform()->SetParent(root->get_transform().Get(), false);
    label->AddComponent<UILabel>();
    // The object is built in code, so the view's label field is filled by hand before
    // ShowNameLevel uses it.
    view->NameLevelLabel = label->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    // Formatted with the same level 3 that ShowNameLevel receives, so only the colour tags around
    // it are spelled out in the expectation.
    const std::string level = Text(Strings::GetStringFormat("IDS_LVL_X_IN_BRACKETS", {3}));
    const struct {
        const char* name;
        // The second name has accented letters at the start of both words; upper-casing that
        // handles only ASCII would pass "Spies" and leave these two small.
        const char* shown;
    } cases[] = {{"Spies", "SPIES"}, {"\u00e9lan \u00fcber", "\u00c9LAN \u00dcBER"}};
    for (const auto& c : cases) {
        view->ShowNameLevel(S(c.name), 3);
        EXPECT_EQ(Text(view->NameLevelLabel->get_nonLocalizedText()),
                  std::string(c.shown) + " [39A2FA]" + level + "[-]")
            << c.name;
    }
    OndraEngine::Object::DestroyImmediate(root.Get());
}

TEST_F(DonateScreenTest, ThePreviewsFollowTheAmountAndALoweredMaximumLowersIt) {
    auto vm = Make();
    EXPECT_EQ(vm->xp()->get_value(), 0);
    EXPECT_EQ(vm->funds()->get_value(), 0);
    vm->amount()->set_value(250);
    EXPECT_EQ(vm->xp()->get_value(), 125);
    EXPECT_EQ(vm->funds()->get_value(), 500);
    // The money held drops below the amount.
    SetMoney(120);
    // Called by hand to make the view model read the money again. The maximum becomes min(120,
    // 300) = 120, the amount of 250 is pulled down to it, and the xp preview follows: 120 times
    // 0.5 is 60.
    vm->HandleResourcesChanged();
    EXPECT_EQ(vm->maxAmount()->get_value(), 120);
    EXPECT_EQ(vm->amount()->get_value(), 120);
    EXPECT_EQ(vm->xp()->get_value(), 60);
    vm->Destroy();
}

TEST_F(DonateScreenTest, TheAnswerDecidesTheMessageAndTheBlockEndsOnEveryPath) {
    auto vm = Make();
    vm->amount()->set_value(200);
    vm->Donate();
    ASSERT_EQ(playerDigest->sent.size(), 1u);
    EXPECT_EQ(playerDigest->sent[0].args, std::vector<std::string>{"200"});
    EXPECT_EQ(blocks, 1);
    playerDigest->Reply(ValidationResult::RequesterIsNotInAlliance);
    EXPECT_EQ(blocks, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, Key("IDS_ORDER_FAILED"));
    // A refusal keeps the typed amount, whereas the passed donation below resets it to 0.
    EXPECT_EQ(vm->amount()->get_value(), 200);

    vm->Donate();
    playerDigest->Reply(ValidationResult::Passed);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].caption, Key("IDS_SUCCESS_EXCLAMATION"));
    EXPECT_EQ(messages[1].message, Key("IDS_YOU_HAVE_DONATED_TO_ALLIANCE"));
    EXPECT_EQ(vm->amount()->get_value(), 0);

    // The donation used up what was left of the day: the other message.
    vm->amount()->set_value(1);
    vm->Donate();
    // Lowered between the order and its answer, so the message has to be chosen from the limit as
    // it stands when the answer arrives, not when Donate was called.
    rules->GetGameRef()->alliance_base_donation_limit = 0;
    playerDigest->Reply(ValidationResult::Passed);
    EXPECT_EQ(messages.back().message, Key("IDS_DAILY_DONATIONS_LIMIT_REACHED"));

    playerDigest->offline = true;
    vm->Donate();
    // No answer will come to lift a block while offline, so none may be left once Donate returns.
    EXPECT_EQ(blocks, 0);
    playerDigest->offline = false;
    vm->Donate();
    EXPECT_EQ(blocks, 1);
    // This order is never answered; destroying the view model is what has to give its block back.
    vm->Destroy();
    EXPECT_EQ(blocks, 0);
}

// The donation's command ends unanswered: the block goes, the refusal shows, the amount stays for
// another try; a late answer changes nothing.
TEST_F(DonateScreenTest, ADonationEndingUnansweredReleasesTheScreenOnce) {
    auto vm = Make();
    vm->amount()->set_value(120);
    vm->Donate();
    ASSERT_EQ(playerDigest->sent.size(), 1u);
    // Stops the test here if the order was sent without a failure callback, since FailTo runs that
    // callback.
    ASSERT_TRUE(playerDigest->sent[0].fail);
    EXPECT_EQ(blocks, 1);
    playerDigest->FailTo(0);
    EXPECT_EQ(blocks, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, Key("IDS_ORDER_FAILED"));
    EXPECT_EQ(vm->amount()->get_value(), 120);
    // The same order ends a second time. A handler that still acted would take the count to -1 and
    // add a second message.
    playerDigest->FailTo(0);
    EXPECT_EQ(blocks, 0);
    EXPECT_EQ(messages.size(), 1u);
    vm->Destroy();
    EXPECT_EQ(blocks, 0);
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::Testing
