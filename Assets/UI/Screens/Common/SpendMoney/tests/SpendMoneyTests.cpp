// The spend-money command over the real play rules: money paid at once or through the
// not-enough-money pop-up (deficit and its gold price, buying the deficit, a refused order, the
// gold notification leading to the bank), gold handed to the shell's gold check, and a price in
// a resource that cannot be paid. The pop-ups' views with their labels in two cultures, the
// notification's sound and its close after 3.5 seconds, and the registration over the shell's
// empty states.
#include "DialogsTestWorld.h"

#include "EmptyScreens.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/Common/SpendMoney/DeviceNumbers.h"
#include "UI/Screens/Common/SpendMoney/NotEnoughGoldNotification.h"
#include "UI/Screens/Common/SpendMoney/NotEnoughMoney.h"
#include "UI/Screens/Common/SpendMoney/SpendMoneyRegistration.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/UINavigation.h"
#include "UI/Widgets/UIControls.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <gtest/gtest.h>

// The image is a function-local static, so it is built on the first call and each later call
// returns the same one. Its callback registers the game's classes and then the test doubles' own.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "SpendMoneyTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::Testing::RegisterDialogsTestClasses(image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Testing {
namespace {

namespace Money = NotEnoughMoney;
namespace Gold = NotEnoughGoldNotification;
using Tarnwick::Game::Model::Enums::Resource;
using Label = UIIoC::Common::Localization::LabelLocalization;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using Seq = std::vector<std::string>;

// Both catalogues in SetUp use this key, and the pop-up view's text is checked against it. The
// number's place comes from each template's {0}.
constexpr const char* kOfferKey = "IDS_WOULD_YOU_LIKE_TO_PURCHASE_THE_REMAINING_FUNDS_WITH_X_GOLD";

class SpendMoneyTest : public EngineApiTest {
protected:
    // The base fixture is set up before the catalogues go in and torn down after the strings are
    // destroyed. Tests start in en-US, and one that needs another culture switches it with
    // SetLocale.
    void SetUp() override {
        EngineApiTest::SetUp();
        Localization::Testing::InstallCatalogues(
            {{"en-US", {{{"", kOfferKey}, "Buy them for {0} gold?"}}},
             {"de-DE", {{{"", kOfferKey}, "Für {0} Gold kaufen?"}}}},
            "en-US");
    }
    void TearDown() override {
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // Runs the whole command as a caller would: registered, resolved from the world's container
    // and invoked without an analytics record. The two recording actions leave "close" or
    // "purchase" in Seen(), which shows which continuation ran and when.
    void Spend(World& w, std::int32_t amount, Resource resource) {
        Money::NotEnoughMoneyRegistration::Register(w.container);
        w.container->Resolve<Money::SpendMoneyDialogCommand>()->Invoke(
            amount, resource, Recording("close"), Recording("purchase"), nullptr);
    }
    // The pop-up of a price of `amount` money, made as the registration makes it.
    static ferrox::Ref<Money::INotEnoughMoneyViewModel> PopUp(World& w, std::int32_t amount) {
        // The event is filled by hand and never dispatched, so Seen() gets no "nav:" entry and
        // holds only what the view model itself causes.
        ferrox::Ref<EvtShowNotEnoughMoney> evt = ferrox::New<EvtShowNotEnoughMoney>();
        evt->amount = amount;
        evt->onClose = Recording("close");
        evt->onPurchase = Recording("purchase");
        return Money::NotEnoughMoneyRegistration::MakeViewModel(w.container.Get(), evt);
    }
    // The label goes on a child object next to a UILabel, which is added first. Passing false to
    // SetParent keeps the child's local transform as it is.
    static ferrox::Ref<Label> AddLabel(const GoRef& parent, const char* name) {
        GoRef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
        go->AddComponent<UILabel>();
        return go->AddComponent<Label>();
    }
    // Root object of the view under test. TearDown does not remove it, so a test that sets it
    // calls Destroy() at its end; the IsAlive check makes that call harmless when nothing is left
    // to destroy.
    GoRef root;
    void Destroy() {
        if (OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
    }
};

TEST_F(SpendMoneyTest, MoneyIsSpentAtOnceOrThroughThePopUpGoldGoesToTheGoldCheck) {
    struct Case {
        const char* name;
        Resource resource;
        std::int32_t amount, money, gold;
        Seq seen;
        Seq dispatched;
    };
    // The rows sit on the boundaries. A price equal to the balance (500 of 500, or 50 gold of 50)
    // is payable, and one unit more (51 of 50) is not. Money paid at once records "hide" before
    // "purchase", gold only "purchase". The CF row has plenty of money and gold, yet neither
    // continuation runs.
    const Case cases[] = {
        {"500 of 500", Resource::Money, 500, 500, 0, {"hide", "purchase"}, {}},
        {"500 of 120",
         Resource::Money,
         500,
         120,
         0,
         {"nav:EvtShowNotEnoughMoney"},
         {"EvtShowNotEnoughMoney"}},
        {"gold enough", Resource::HC, 50, 0, 50, {"purchase"}, {}},
        {"gold short", Resource::HC, 51, 0, 50, {"notEnoughGold"}, {}},
        {"a CF price", Resource::CF, 10, 1000, 1000, {}, {}},
    };
    // A new World for each row keeps the balances and dispatched events of one case out of the
    // next. Seen() is compared whole, so an extra entry fails the case as a missing one does.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.SetMoney(c.money);
        w.SetGold(c.gold);
        Spend(w, c.amount, c.resource);
        EXPECT_EQ(Seen(), c.seen);
        EXPECT_EQ(w.Dispatched(), c.dispatched);
        EXPECT_EQ(w.Money(), c.money); // the command itself spends nothing
        EXPECT_EQ(w.Gold(), c.gold);
    }
}

TEST_F(SpendMoneyTest, TheEventCarriesThePriceAndTheContinuations) {
    World w;
    w.SetMoney(120);
    Spend(w, 500, Resource::Money);
    // Last returns null when no such event was dispatched, hence the ASSERT before the event is
    // read.
    auto evt = w.Last<EvtShowNotEnoughMoney>();
    ASSERT_TRUE(evt);
    EXPECT_EQ(evt->amount, 500);
    // Invoking the event's actions by hand proves they are the caller's own: each adds its entry
    // to Seen() in the order of these calls.
    evt->onPurchase->Invoke();
    evt->onClose->Invoke();
    EXPECT_EQ(Seen(), (Seq{"nav:EvtShowNotEnoughMoney", "purchase", "close"}));
}

TEST_F(SpendMoneyTest, TheSpendsAnalyticsRecordReachesTheGoldForMoneyOrder) {
    World w;
    w.SetMoney(120);
    w.SetGold(1000);
    auto sink = Tarnwick::Game::Model::Enums::AnalyticSinkInfo::New();
    sink->itemName = S("GEAR_X");
    Money::NotEnoughMoneyRegistration::Register(w.container);
    w.container->Resolve<Money::SpendMoneyDialogCommand>()->Invoke(
        500, Resource::Money, Recording("close"), Recording("purchase"), sink);
    auto evt = w.Last<EvtShowNotEnoughMoney>();
    ASSERT_TRUE(evt);
    // Compares addresses, so a copy with the same item name would not pass: the caller's record
    // itself has to travel in the event.
    EXPECT_EQ(evt->itemForPurchase.Get(), sink.Get());
    auto vm = Money::NotEnoughMoneyRegistration::MakeViewModel(w.container.Get(), evt);
    vm->ClickPurchase();
    // The deficit is 500 - 120 = 380, and its price of 190 is covered by the 1000 gold. The item
    // name in the order entry shows that the record got as far as the order.
    EXPECT_EQ(Seen(),
              (Seq{"nav:EvtShowNotEnoughMoney", "order:money 380 for GEAR_X", "hide", "purchase"}));
    vm->Destroy();
}

TEST_F(SpendMoneyTest, APriceInAResourceThatCannotBePaidIsLoggedByName) {
    World w;
    Spend(w, 10, Resource::CF);
    // Only this part of the message is fixed by the test; CF shows up in it as 2.
    EXPECT_NE(Logged().find("SpendMoneyDialogCommand: a price in resource 2"), std::string::npos);
}

TEST_F(SpendMoneyTest, TheDeficitStaysWhileTheGoldPriceFollowsTheState) {
    World w;
    w.SetMoney(120);
    auto vm = PopUp(w, 500);
    // The price is 500 and the player holds 120, so 380 is missing; at half the amount in gold
    // that costs 190.
    EXPECT_EQ(vm->deficit()->get_value(), 380);
    EXPECT_EQ(vm->hcPrice()->get_value(), 190);
    w.Earn(100); // earned while open
    // With 220 money the missing part counted anew would be 280 for 140 gold. The pop-up keeps the
    // deficit it opened with, and the price is still the one for 380.
    EXPECT_EQ(vm->deficit()->get_value(), 380);
    EXPECT_EQ(vm->hcPrice()->get_value(), 190);
    vm->Destroy();
}

TEST_F(SpendMoneyTest, BuyingTheDeficitSendsOneOrderThenClosesThenRunsThePurchase) {
    World w;
    w.SetMoney(120);
    w.SetGold(1000);
    auto vm = PopUp(w, 500);
    vm->ClickPurchase();
    // The order comes first, then the pop-up leaves, and the purchase runs last, when the money is
    // already there: 120 + 380 = 500 money and 1000 - 190 = 810 gold. The recorded purchase spends
    // nothing, so the 500 remain.
    EXPECT_EQ(Seen(), (Seq{"order:money 380", "hide", "purchase"}));
    EXPECT_EQ(w.Money(), 500);
    EXPECT_EQ(w.Gold(), 810);
    vm->Destroy();
}

TEST_F(SpendMoneyTest, ShortOfGoldTheNotificationShowsAndItsCloseOpensTheBank) {
    World w;
    w.SetMoney(120);
    // One gold short of the price of 190, the nearest balance that must fail. No order is sent,
    // and neither of the caller's continuations runs.
    w.SetGold(189);
    auto vm = PopUp(w, 500);
    vm->ClickPurchase();
    EXPECT_EQ(Seen(), (Seq{"hide", "notEnoughGold"}));
    ASSERT_TRUE(w.goldNotificationClose);
    // The double only stores the notification's close action, so the test plays the player's tap.
    // The bank opens after that call and not before, and both balances stay as they were.
    w.goldNotificationClose->Invoke();
    EXPECT_EQ(Seen(), (Seq{"hide", "notEnoughGold", "bank:0"}));
    EXPECT_EQ(w.Money(), 120);
    EXPECT_EQ(w.Gold(), 189);
    vm->Destroy();
}

TEST_F(SpendMoneyTest, ARefusedOrderClosesThePopUpWithoutThePurchase) {
    World w;
    w.SetMoney(120);
    // The double still records the order but does not run it, so the money never arrives. The
    // pop-up then has to end in the caller's "close" instead of "purchase".
    w.orders->refuse = true;
    auto vm = PopUp(w, 500);
    vm->ClickPurchase();
    EXPECT_EQ(Seen(), (Seq{"order:money 380", "hide", "close"}));
    EXPECT_NE(Logged().find("the purchase does not run"), std::string::npos);
    vm->Destroy();
}

TEST_F(SpendMoneyTest, CloseLeavesThePopUpThenRunsTheCallersClose) {
    World w;
    w.SetMoney(120);
    auto vm = PopUp(w, 500);
    vm->ClickClose();
    EXPECT_EQ(Seen(), (Seq{"hide", "close"}));
    vm->Destroy();
}

TEST_F(SpendMoneyTest, NumbersAreGroupedInTheDevicesCulture) {
    struct Case {
        std::int64_t value;
        const char* locale;
        const char* text;
    };
    // Covers a number too short for a separator, one with two separators, zero, and a locale
    // written with an underscore, which must group like the hyphenated form.
    const Case cases[] = {{1380, "en-US", "1,380"},        {1380, "de-DE", "1.380"},
                          {380, "de-DE", "380"},           {1234567, "en-US", "1,234,567"},
                          {1234567, "de_DE", "1.234.567"}, {0, "en-US", "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(GroupedNumber(c.value, c.locale), c.text) << c.value << " " << c.locale;
}

TEST_F(SpendMoneyTest, TheViewShowsDeficitAndPriceGroupedInTheCurrentCulture) {
    for (const char* locale : {"en-US", "de-DE"}) {
        SCOPED_TRACE(locale);
        // The culture is set before the view and its labels are made, so all their text is
        // produced in it.
        Localization::Strings::SetLocale(locale);
        World w;
        w.SetMoney(120);
        root = OndraEngine::GameObject::New(S("NotEnoughMoneyView").Get());
        auto view = root->AddComponent<Money::NotEnoughMoneyView>();
        view->DeficitLabel = AddLabel(root, "Deficit");
        view->HCPriceLabel = AddLabel(root, "Price");
        view->DeficitText = AddLabel(root, "Text");
        auto vm = PopUp(w, 4500); // deficit 4380 for 2190 gold
        view->set_viewModel(vm);
        const bool german = std::string(locale) == "de-DE";
        EXPECT_EQ(Text(view->DeficitLabel->get_nonLocalizedText()), german ? "4.380" : "4,380");
        EXPECT_EQ(Text(view->HCPriceLabel->get_nonLocalizedText()), german ? "2.190" : "2,190");
        // The number put into the sentence is already grouped, so {0} becomes "2.190" in German
        // and not "2190".
        EXPECT_EQ(Text(view->DeficitText->get_nonLocalizedText()),
                  german ? "Für 2.190 Gold kaufen?" : "Buy them for 2,190 gold?");
        // The view lets go of the view model before that is destroyed, and the root goes last, so
        // the next culture starts with a new one.
        view->set_viewModel(nullptr);
        vm->Destroy();
        Destroy();
    }
}

TEST_F(SpendMoneyTest, TheGoldNotificationWarnsOnceAndClosesItselfAfterThreeAndAHalfSeconds) {
    World w;
    ferrox::Ref<EvtShowNotEnoughGoldNotification> evt =
        ferrox::New<EvtShowNotEnoughGoldNotification>();
    evt->onClose = Recording("close");
    auto vm = Gold::NotEnoughGoldNotificationRegistration::MakeViewModel(w.container.Get(), evt);
    // Sound and cross-promotion come from making the view model; no view exists yet.
    EXPECT_EQ(Seen(), (Seq{"sound LowHCError", "crossPromotion"}));
    root = OndraEngine::GameObject::New(S("NotEnoughGoldNotificationView").Get());
    auto view = root->AddComponent<Gold::NotEnoughGoldNotificationView>();
    view->set_viewModel(vm);
    for (int i = 0; i < 170; ++i) // 3.4 s of 0.02 s frames
        Frame();
    EXPECT_EQ(Count("close"), 0);
    // Ten more frames bring the total to 180, or 3.6 s, so the close has to fall between 3.4 s and
    // 3.6 s.
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(Seen(), (Seq{"sound LowHCError", "crossPromotion", "hide", "close"}));
    // Another second of frames shows that the timed close does not repeat.
    for (int i = 0; i < 50; ++i)
        Frame();
    EXPECT_EQ(Count("close"), 1);
    EXPECT_EQ(Count("sound LowHCError"), 1);
    view->set_viewModel(nullptr);
    vm->Destroy();
    Destroy();
}

TEST_F(SpendMoneyTest, ThePopUpsReplaceTheShellsEmptyStates) {
    World w;
    UINavigationRegistration::RegisterEmptyScreens(w.container);
    // Resolved before the second registration, so the test also shows that a factory already
    // handed out does not keep the empty state in place.
    EXPECT_FALSE(dynamic_cast<StartableUIState*>(
        w.container->Resolve<SpendMoneyUIStateFactory>()->Invoke().Get()));
    Money::SpendMoneyDialogsRegistration().Register(w.container.Get());
    for (ferrox::Ref<System::Object> state :
         {w.container->Resolve<SpendMoneyUIStateFactory>()->Invoke(),
          w.container->Resolve<NotEnoughGoldNotificationUIStateFactory>()->Invoke()})
        EXPECT_TRUE(dynamic_cast<StartableUIState*>(state.Get()));
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Testing
