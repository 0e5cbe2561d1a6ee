// The money protection dialog over the real rules (a Safe of two upgrades, a money upsell of two
// brackets with a gap) and the real money purchase run through the executor: the values for
// money below, at and above the capacity, without a Safe and in the brackets' gap (no NaN, no
// price, nothing to buy), the purchase at exactly the price and one below, the view, and the
// registration's command, state and actions.
#include "EngineApiTest.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Registry/GameClasses.h"
#include "StoreTestWorld.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/MoneyProtection/MoneyProtection.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Navigation/CommandRunner.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <cmath>
#include <string>
#include <vector>

// The image is a static local, so it is built on the first call and the same one is returned
// afterwards. The game's classes are registered before the store test classes.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "MoneyProtectionTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Store::Testing::RegisterStoreTestClasses(image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::MoneyProtection {
namespace {

using namespace Store::Testing;
using ObjectRef = ferrox::Ref<System::Object>;
using Label = UIIoC::Common::Localization::LabelLocalization;
using Strings = std::vector<std::string>;

class MoneyProtectionTest : public EngineApiTest {
protected:
    // The base sets up first. The two texts differ in wording and in number of placeholders, so a
    // label shows which key was used and with which values.
    void SetUp() override {
        EngineApiTest::SetUp();
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_PROTECTED"}, "{0} of {1} protected"},
               {{"", "IDS_PROTECTED_NO_SAFE"}, "{0} unprotected: no safe"}}}});
    }
    // Undoes SetUp in reverse: the catalogues go before the base is torn down.
    void TearDown() override {
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // Builds the view model without the registration, with actions that only write to Seen(), so a
    // test can tell which one ran and with what price. The null buyRefill shows that a purchase
    // does not need that action.
    static ferrox::Ref<MoneyProtectionViewModel> Make(World& w) {
        return MoneyProtectionViewModel::New(
            ObjectRef(w.rules), ObjectRef(w.orders), Recording("close"), nullptr,
            Recording("facilities"), NotEnoughGoldAction::Static([](std::int32_t price) {
                Seen().push_back("noGold " + std::to_string(price));
            }));
    }
};

// Builds the view in code with every widget filled in, so the tests go through the real bindings.
struct Dialog {
    ferrox::Ref<OndraEngine::GameObject> root;
    ferrox::Ref<MoneyProtectionView> view;
    explicit Dialog(const ferrox::Ref<IMoneyProtectionViewModel>& vm) {
        root = OndraEngine::GameObject::New(S("MoneyProtectionView").Get());
        view = root->AddComponent<MoneyProtectionView>();
        // Each widget gets a child object of its own, so switching one off with SetActive does not
        // hide another.
        auto child = [&](const char* name) {
            auto go = OndraEngine::GameObject::New(S(name).Get());
            go->get_transform()->SetParent(root->get_transform().Get(), false);
            return go;
        };
        view->CloseButton = child("Close")->AddComponent<UIButton>();
        view->RefillButton = child("Refill")->AddComponent<UIButton>();
        view->FacilitiesButton = child("Facilities")->AddComponent<UIButton>();
        view->FilledGroup = child("Filled");
        view->NotFilledGroup = child("NotFilled");
        view->ProtectionSlider = child("Slider")->AddComponent<UISlider>();
        view->ProtectionSliderFull = child("SliderFull")->AddComponent<UISlider>();
        view->ProtectionLabel = child("Protection")->AddComponent<Label>();
        view->RemainingLabel = child("Remaining")->AddComponent<Label>();
        view->HCLabel = child("HC")->AddComponent<Label>();
        // Set last, because Wire gives a binding only to buttons that are already assigned.
        view->set_viewModel(vm);
    }
    static std::string Of(const ferrox::Ref<Label>& label) {
        return Text(label->get_nonLocalizedText());
    }
};

TEST_F(MoneyProtectionTest, TheValuesBelowAtAndAboveTheCapacityWithoutASafeAndInAGap) {
    // One row holds the inputs, safe and money, and what each readable must then give. A null safe
    // means that none is owned.
    struct Case {
        const char* name;
        const char* safe;
        std::int32_t money, capacity, remaining;
        float progress;
        bool filled;
        std::int32_t price;
        bool canRefill;
    };
    // In the first row 500 - 100 leaves 400 at a price of 40, and 100 / 500 gives 0.2. In the
    // last, 5,000 - 2,000 leaves 3,000, which lies in the upper bracket and costs 300.
    const Case cases[] = {
        {"below", "safe1", 100, 500, 400, 0.2f, false, 40, true},
        {"equal", "safe1", 500, 500, 0, 1.0f, true, 0, false},
        {"above", "safe1", 800, 500, -300, 1.6f, true, 0, false},
        {"no safe", nullptr, 1000, 0, -1000, 1.0f, true, 0, false},
        // 1,500 missing falls between the brackets 0..1,000 and 2,000..10,000.
        {"gap", "safe2", 3500, 5000, 1500, 0.7f, false, 0, false},
        {"upper bracket", "safe2", 2000, 5000, 3000, 0.4f, false, 300, true},
    };
    for (const Case& c : cases) {
        // A fresh world for each row keeps the safe and money of one case out of the next.
        World w;
        if (c.safe)
            w.OwnSafe(c.safe);
        w.SetMoney(c.money);
        auto vm = Make(w);
        EXPECT_EQ(vm->value()->get_value(), c.money) << c.name;
        EXPECT_EQ(vm->valueMax()->get_value(), c.capacity) << c.name;
        EXPECT_EQ(vm->remaining()->get_value(), c.remaining) << c.name;
        const float progress = vm->progress()->get_value();
        // Guards the row without a safe, where a plain division of 1,000 by 0 would give infinity.
        EXPECT_TRUE(std::isfinite(progress)) << c.name;
        EXPECT_NEAR(progress, c.progress, 1e-5) << c.name;
        EXPECT_EQ(vm->filled()->get_value(), c.filled) << c.name;
        EXPECT_EQ(vm->hcPrice()->get_value(), c.price) << c.name;
        EXPECT_EQ(vm->canRefill()->get_value(), c.canRefill) << c.name;
        // Nothing to buy sends nothing.
        if (!c.canRefill) {
            // Called directly, not through the button, so the view model itself has to refuse.
            vm->BuyRefill();
            EXPECT_EQ(Seen(), Strings{}) << c.name;
            EXPECT_EQ(w.Money(), c.money) << c.name;
        }
        vm->Destroy();
    }
}

TEST_F(MoneyProtectionTest, GoldOfExactlyThePriceBuysTheRemainingMoney) {
    World w;
    w.OwnSafe("safe1");
    w.SetMoney(100);
    // Exactly the price of the 400 missing, the lowest amount of gold that may buy.
    w.SetGold(40);
    auto vm = Make(w);
    Dialog d(vm);
    EXPECT_FALSE(d.view->FilledGroup->get_activeSelf());
    // Goes through the button, so the binding made in Wire is tested along with the purchase.
    d.view->RefillButton->OnClick();
    // The order carries the missing money, 400, and not the price of 40.
    EXPECT_EQ(Seen(), (Strings{"order:money 400"}));
    EXPECT_EQ(w.Money(), 500);
    EXPECT_EQ(w.Gold(), 0);
    // The signal after the order shows the filled look.
    EXPECT_TRUE(d.view->FilledGroup->get_activeSelf());
    EXPECT_EQ(Dialog::Of(d.view->RemainingLabel), "0");
    vm->Destroy();
}

TEST_F(MoneyProtectionTest, GoldOneBelowThePriceSendsNothingAndTakesTheNoGoldWay) {
    World w;
    w.OwnSafe("safe1");
    w.SetMoney(100);
    // One below the price of 40. Together with the test above it pins down the comparison in
    // BuyRefill.
    w.SetGold(39);
    auto vm = Make(w);
    vm->BuyRefill();
    // The action receives the whole price, 40, and not the 1 gold that is lacking.
    EXPECT_EQ(Seen(), (Strings{"noGold 40"}));
    EXPECT_EQ(w.Money(), 100);
    EXPECT_EQ(w.Gold(), 39);
    vm->Destroy();
}

TEST_F(MoneyProtectionTest, TheViewShowsTheProtectionTheSlidersAndTheLooks) {
    World w;
    w.OwnSafe("safe1");
    w.SetMoney(100);
    auto vm = Make(w);
    Dialog d(vm);
    EXPECT_EQ(Dialog::Of(d.view->ProtectionLabel), "100 of 500 protected");
    EXPECT_EQ(Dialog::Of(d.view->RemainingLabel), "400");
    EXPECT_EQ(Dialog::Of(d.view->HCLabel), "40");
    // This bar shows the fill of the safe, 100 / 500, while the other one shows the protected
    // share of the money. The two values differ here although both come from the same numbers.
    EXPECT_NEAR(d.view->ProtectionSlider->get_value(), 0.2f, 1e-5);
    // The filled look's bar (hidden here): all of the money is protected.
    EXPECT_NEAR(d.view->ProtectionSliderFull->get_value(), 1.0f, 1e-5);
    EXPECT_TRUE(d.view->NotFilledGroup->get_activeSelf());
    EXPECT_TRUE(d.view->ProtectionSlider->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(d.view->ProtectionSliderFull->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(d.view->RefillButton->get_isEnabled());
    d.view->CloseButton->OnClick();
    d.view->FacilitiesButton->OnClick();
    // Each press runs its own action once, and in the order pressed, so a swapped binding would
    // show.
    EXPECT_EQ(Seen(), (Strings{"close", "facilities"}));
    vm->Destroy();

    // Without a Safe: the filled look and no refill.
    World none;
    // The world is used as it comes, with no safe and, as the label below shows, 1,000 money.
    auto empty = Make(none);
    Dialog e(empty);
    EXPECT_TRUE(e.view->FilledGroup->get_activeSelf());
    EXPECT_FALSE(e.view->NotFilledGroup->get_activeSelf());
    EXPECT_TRUE(e.view->ProtectionSliderFull->get_gameObject()->get_activeSelf());
    // Nothing is protected: the bar is empty, not full.
    EXPECT_EQ(e.view->ProtectionSliderFull->get_value(), 0.0f);
    EXPECT_FALSE(e.view->RefillButton->get_isEnabled());
    EXPECT_EQ(Dialog::Of(e.view->HCLabel), "0");
    // The line says in words that no safe protects the money, not "of 0".
    EXPECT_EQ(Dialog::Of(e.view->ProtectionLabel), "1000 unprotected: no safe");
    empty->Destroy();
    World poorer;
    // A second amount proves that the line follows the player's money and is not a fixed text.
    poorer.SetMoney(250);
    auto unsafe = Make(poorer);
    Dialog u(unsafe);
    EXPECT_EQ(Dialog::Of(u.view->ProtectionLabel), "250 unprotected: no safe");
    unsafe->Destroy();
}

TEST_F(MoneyProtectionTest, TheFilledBarShowsTheShareOfTheMoneyTheSafeProtects) {
    struct Case {
        const char* name;
        const char* safe;
        std::int32_t money;
        float share;
    };
    // safe1 holds 500: 27,500 in money is protected at 1.8 %, far from a full bar.
    const Case cases[] = {
        {"at capacity", "safe1", 500, 1.0f},
        {"above", "safe1", 800, 0.625f},
        {"far above", "safe1", 27500, 500.0f / 27500.0f},
        {"no safe", nullptr, 1000, 0.0f},
    };
    for (const Case& c : cases) {
        World w;
        if (c.safe)
            w.OwnSafe(c.safe);
        w.SetMoney(c.money);
        auto vm = Make(w);
        Dialog d(vm);
        // Every row has money at or above the capacity, so the bar under test must also be the
        // visible one.
        EXPECT_TRUE(d.view->ProtectionSliderFull->get_gameObject()->get_activeSelf()) << c.name;
        EXPECT_NEAR(d.view->ProtectionSliderFull->get_value(), c.share, 1e-5) << c.name;
        vm->Destroy();
    }
}

TEST_F(MoneyProtectionTest, TheRegistrationOpensTheDialogAndItsActionsLeadOn) {
    World w;
    w.OwnSafe("safe1");
    w.SetMoney(100);
    // No gold against a price of 40, so BuyRefill below has to take the not-enough-gold way.
    w.SetGold(0);
    MoneyProtectionRegistration().Register(w.container.Get());
    w.container->Resolve<ShowMoneyProtection>()->Invoke();
    EXPECT_EQ(w.Dispatched(), (Strings{"EvtShowMoneyProtection"}));
    // Resolving by name checks the text the state is registered under.
    ObjectRef state = w.container->Resolve<UIIoC::Common::Fsm::IState>(
        ferrox::NewString("MoneyProtectionUIState"));
    EXPECT_TRUE(dynamic_cast<Common::UIState*>(state.Get()));

    // Unlike Make, this uses the registration's own actions, which resolve their commands from the
    // world's container.
    auto vm = MoneyProtectionRegistration::MakeViewModel(w.container.Get());
    Seen().clear();
    vm->GoToFacilities();
    // Seen() keeps the order of calls, so this also checks that the dialog is hidden before the
    // facilities open.
    EXPECT_EQ(Seen(), (Strings{"hideMainbar", "facilities"}));
    Seen().clear();
    vm->BuyRefill();
    EXPECT_EQ(Seen(), (Strings{"hideMainbar", "notEnoughGold"}));
    // An ASSERT, because the next line calls through this reference and a null one must end the
    // test here.
    ASSERT_TRUE(w.goldNotificationClose);
    // The bank opens only now: the exact list checked above had no bank entry before the
    // notification was closed.
    w.goldNotificationClose->Invoke();
    EXPECT_EQ(Seen().back(), "bank:0");
    Seen().clear();
    vm->Close();
    EXPECT_EQ(Seen(), (Strings{"hideMainbar"}));
    vm->Destroy();
}

// A run that names the dialog opens it the main bar's way (the command its button runs).
TEST_F(MoneyProtectionTest, ARunThatNamesTheDialogOpensItAsTheMainBarDoes) {
    World w;
    MoneyProtectionRegistration().Register(w.container.Get());
    namespace Runner = Common::CommandRunner;
    // The runner's switch is not part of the world, so it is turned off again at the end to keep
    // it from reaching other tests.
    Runner::SetEnabled(true);
    Runner::Offer(w.container);
    // Ran only says that the command was found and invoked; the dispatched event on the next line
    // proves that it did its work.
    EXPECT_EQ(Runner::Run("ShowMoneyProtection"), Runner::RunResult::Ran);
    EXPECT_EQ(w.Dispatched(), (Strings{"EvtShowMoneyProtection"}));
    // The command takes no argument, so giving it one is refused as a bad argument.
    EXPECT_EQ(Runner::Run("ShowMoneyProtection", "x"), Runner::RunResult::BadArgument);
    Runner::SetEnabled(false);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::MoneyProtection
