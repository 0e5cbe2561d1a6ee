// The HP restoration dialog over the real rules, the real heal order run through the executor
// and the real spend-money command: the level-dependent price, the full-HP look, the purchase
// with money in hand and the not-enough-money pop-up without, the price following HP while
// open, the help topic, the view's texts and groups, and the registration's state and factory.
#include "EngineApiTest.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Registry/GameClasses.h"
#include "StoreTestWorld.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/HPRestoration/HPRestoration.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <string>
#include <vector>

// The static is built on the first call and the same image is returned on later calls, so the
// class registration is described once for the whole test program.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "HPRestorationTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Store::Testing::RegisterStoreTestClasses(image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::HPRestoration {
namespace {

using namespace Store::Testing;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Enums::CoreStat;
using Label = UIIoC::Common::Localization::LabelLocalization;
using Strings = std::vector<std::string>;

constexpr const char* kExposed =
    "IDS_OUR_AGENCY_IS_EXPOSED_TO_ATTACK_WOULD_YOU_LIKE_TO_USE_FUNDS_TO_MINIMIZE_EXPOSURE";

// The catalogue holds just the two messages the dialog can show, so a test that reads "Exposed!"
// or "Any plans?" also proves that the right key was looked up.
class HPRestorationTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", kExposed}, "Exposed!"}, {{"", "IDS_ANY_PLANS_FOR_TONIGHT"}, "Any plans?"}}}});
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the installed strings go first, then the engine
        // fixture beneath them.
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // Rules, orders and the spend-money command come from the given World, while close and help
    // are recorders whose names turn up in Seen() when they run. Each test destroys the view model
    // itself.
    static ferrox::Ref<HPRestorationViewModel> Make(World& w) {
        return HPRestorationViewModel::New(ObjectRef(w.rules), ObjectRef(w.orders),
                                           w.container->Resolve<SpendMoneyDialogCommand>(),
                                           Recording("close"), Recording("help"));
    }
};

// A dialog assembled by hand in place of the real prefab. The labels, buttons and groups are all
// assigned before set_viewModel, because the tests expect the view to show the view model's values
// as soon as that call returns.
struct Dialog {
    ferrox::Ref<OndraEngine::GameObject> root;
    ferrox::Ref<HPRestorationView> view;
    explicit Dialog(const ferrox::Ref<IHPRestorationViewModel>& vm) {
        root = OndraEngine::GameObject::New(S("HPRestorationDialog").Get());
        view = root->AddComponent<HPRestorationView>();
        auto child = [&](const char* name) {
            auto go = OndraEngine::GameObject::New(S(name).Get());
            go->get_transform()->SetParent(root->get_transform().Get(), false);
            return go;
        };
        view->CostLabel = child("Cost")->AddComponent<Label>();
        view->BabbleLebel = child("Babble")->AddComponent<Label>();
        view->PurchaseButton = child("Purchase")->AddComponent<UIButton>();
        view->CrossButton = child("Cross")->AddComponent<UIButton>();
        view->HelpButton = child("Help")->AddComponent<UIButton>();
        view->CostGroup = child("CostGroup");
        view->MinimumExposureGroup = child("Minimum");
        view->set_viewModel(vm);
    }
    std::string Cost() const { return Text(view->CostLabel->get_nonLocalizedText()); }
    std::string Babble() const { return Text(view->BabbleLebel->get_nonLocalizedText()); }
};

// 50 of 100 HP are missing and the price is 250, so a missing point costs 5 at this level. The
// price test below agrees: 20 missing points cost 100.
TEST_F(HPRestorationTest, HalfTheHPAtLevelTenCostsTwoHundredFifty) {
    World w;
    w.SetStat(CoreStat::HP, 50);
    auto vm = Make(w);
    Dialog d(vm);
    EXPECT_EQ(vm->cost()->get_value(), 250);
    EXPECT_EQ(d.Cost(), "250");
    EXPECT_EQ(d.Babble(), "Exposed!");
    EXPECT_TRUE(d.view->CostGroup->get_activeSelf());
    EXPECT_FALSE(d.view->MinimumExposureGroup->get_activeSelf());
    EXPECT_TRUE(d.view->PurchaseButton->get_isEnabled());
    vm->Destroy();
}

TEST_F(HPRestorationTest, FullHPCostsNothingAndDisablesThePurchase) {
    // No stat is set, so this relies on a new World starting with full HP.
    World w;
    auto vm = Make(w);
    Dialog d(vm);
    EXPECT_EQ(d.Cost(), "0");
    EXPECT_EQ(d.Babble(), "Any plans?");
    EXPECT_FALSE(d.view->CostGroup->get_activeSelf());
    EXPECT_TRUE(d.view->MinimumExposureGroup->get_activeSelf());
    EXPECT_FALSE(d.view->PurchaseButton->get_isEnabled());
    vm->Destroy();
}

TEST_F(HPRestorationTest, MoneyInHandBuysTheHealAtThePriceAndCloses) {
    World w;
    w.SetStat(CoreStat::HP, 50);
    auto vm = Make(w);
    Dialog d(vm);
    // Clicking the button rather than calling Restore() also covers the view's wiring.
    d.view->PurchaseButton->OnClick();
    // The list is ordered: the heal goes out with the price of 250, and only then does the dialog
    // close.
    EXPECT_EQ(Seen(), (Strings{"hideSuper", "order:heal 250", "close"}));
    // A World starts with 1000 money, so 1000 - 250 leaves 750.
    EXPECT_EQ(w.Money(), 750);
    // HP is back at the maximum. The test does not call w.Changed() here, so running the order
    // must itself bring the view up to date.
    EXPECT_EQ(w.rules->GetEffectiveCoreCurStat(CoreStat::HP), 100);
    // The view follows the healed state.
    EXPECT_EQ(d.Cost(), "0");
    EXPECT_FALSE(d.view->PurchaseButton->get_isEnabled());
    vm->Destroy();
}

TEST_F(HPRestorationTest, ShortOfMoneyThePopUpOpensForTheWholePriceAndNothingIsSent) {
    World w;
    w.SetStat(CoreStat::HP, 50);
    // 100 is less than the price of 250, so the spend command has to take its not-enough-money
    // path.
    w.SetMoney(100);
    auto vm = Make(w);
    vm->Restore();
    // Neither an order nor "close" is recorded: the dialog stays open behind the pop-up.
    EXPECT_EQ(Seen(), (Strings{"nav:EvtShowNotEnoughMoney"}));
    // Stops the test here if no event arrived, since back() on an empty list is undefined.
    ASSERT_FALSE(w.navigation->events.empty());
    auto* evt = dynamic_cast<Common::EvtShowNotEnoughMoney*>(w.navigation->events.back().Get());
    ASSERT_TRUE(evt);
    // The event carries the full price of 250, not the 150 that is lacking.
    EXPECT_EQ(evt->amount, 250);
    EXPECT_EQ(w.Money(), 100);
    EXPECT_EQ(w.rules->GetEffectiveCoreCurStat(CoreStat::HP), 50);
    vm->Destroy();
}

TEST_F(HPRestorationTest, ThePriceFollowsHPWhileTheDialogIsOpen) {
    World w;
    auto vm = Make(w);
    Dialog d(vm);
    EXPECT_EQ(d.Cost(), "0");
    w.SetStat(CoreStat::HP, 80);
    // The stat is set first and announced second. 20 missing points at 5 each give the 100
    // expected below.
    w.Changed();
    EXPECT_EQ(d.Cost(), "100");
    EXPECT_EQ(d.Babble(), "Exposed!");
    EXPECT_TRUE(d.view->PurchaseButton->get_isEnabled());
    vm->Destroy();
    // Gone, it no longer follows.
    w.SetStat(CoreStat::HP, 10);
    w.Changed();
    // With 10 HP the price would be 90 * 5 = 450, so a label still at 100 shows that the destroyed
    // view model no longer updates the view.
    EXPECT_EQ(d.Cost(), "100");
}

TEST_F(HPRestorationTest, TheButtonsCloseAndOpenTheHelp) {
    World w;
    auto vm = Make(w);
    Dialog d(vm);
    d.view->CrossButton->OnClick();
    d.view->HelpButton->OnClick();
    EXPECT_EQ(Seen(), (Strings{"close", "help"}));
    vm->Destroy();
}

TEST_F(HPRestorationTest, TheRegistrationMakesTheStateAndAViewModelWithTheHealingHelp) {
    World w;
    RefillEnergyRegistration().Register(w.container.Get());
    ObjectRef state = w.container->Resolve<HPRestorationUIStateFactory>()->Invoke(Recording("x"));
    EXPECT_TRUE(dynamic_cast<UIIoC::Common::Fsm::MultiState*>(state.Get()));
    auto vm = w.container->Resolve<HPRestorationViewModelFactory>()->Invoke(Recording("closed"));
    vm->ShowHelp();
    vm->Close();
    // "help:2" comes from the help topic chosen by the registration, "closed" from the callback
    // handed to the factory. The absent "x" shows that making the state does not run its close
    // callback.
    EXPECT_EQ(Seen(), (Strings{"help:2", "closed"}));
    vm->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::HPRestoration
