// The energy refill dialog over the real rules and the real buy and use orders run through the
// executor, with the real spend-gold command: buying for gold (with the sound and the
// not-enough-gold path), using an owned refill, the full pool, closing on a pool that fills
// while open, the price that is shown and checked being the one the order charges, the view's
// texts, groups and colours, and the state factories with the third button's destinations.
#include "EngineApiTest.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Registry/GameClasses.h"
#include "StoreTestWorld.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/RefillEnergy/RefillEnergy.h"
#include "UI/Shell/Common/UIStates.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>
#include <string>
#include <vector>

// The image is a function-local static, so it is built on the first call and later calls return
// the same one. Its callback registers the game's classes as well as the store test classes,
// because the tests run the real rules and orders next to the doubles of the store tests.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "RefillEnergyTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Store::Testing::RegisterStoreTestClasses(image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::RefillEnergy {
namespace {

using namespace Store::Testing;
using ObjectRef = ferrox::Ref<System::Object>;
using Tarnwick::Game::Model::Enums::CoreStat;
using Label = UIIoC::Common::Localization::LabelLocalization;
using Strings = std::vector<std::string>;

// Holds no world of its own: each test builds a World, so gold, pools and owned items do not carry
// over from one test to the next. What happens is read from the log behind Seen() and Count().
class RefillEnergyTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The expected texts are put together from these entries. "Refill {0}" with "Energy" gives
        // "Refill Energy", while the lower-case names serve inside sentences, as in "Your stamina
        // is fully charged". Changing an entry here changes what the tests must expect.
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_REFILL_X"}, "Refill {0}"},
               {{"", "IDS_X_FULL"}, "{0} full"},
               {{"", "IDS_ENERGY"}, "Energy"},
               {{"", "IDS_STAMINA"}, "Stamina"},
               {{"", "IDS_ENERGY_LOWER"}, "energy"},
               {{"", "IDS_STAMINA_LOWER"}, "stamina"},
               {{"", "IDS_YOUR_X_IS_FULLY_CHARGED"}, "Your {0} is fully charged"},
               {{"", "IDS_MAXIMIZE_X_AMOUNT"}, "Maximize {0}"},
               {{"", "IDS_GO_TO_MISSIONS"}, "Missions"},
               {{"", "IDS_GO_TO_TARNWICK"}, "Tarnwick"},
               {{"", "IDS_USE_ONE_X"}, "Use one {0}"},
               {{"", "IDS_OWNED"}, "Owned"},
               {{"", "IDS_NOT_OWNED"}, "Not owned"}}}});
    }
    void TearDown() override {
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // Builds the view model on the world's real rules and orders, but with callbacks that only
    // write "close" or "elsewhere" to the log. Nothing is really closed, so a test can go on using
    // the view model afterwards and has to call Destroy itself.
    static ferrox::Ref<RefillEnergyViewModel> Make(World& w, EnergyKind kind) {
        return RefillEnergyViewModel::New(
            w.container->Resolve<Common::SpendGoldDialogCommandWithNoGoldAction>(),
            ObjectRef(w.rules), ObjectRef(w.orders), kind, Recording("close"),
            Recording("elsewhere"), ObjectRef(w.audio));
    }
};

// Builds the view and its widgets in code, so the tests need no prefab. Every widget is a direct
// child of the root and is assigned to its field by hand.
struct Dialog {
    ferrox::Ref<OndraEngine::GameObject> root;
    ferrox::Ref<RefillEnergyView> view;
    explicit Dialog(const ferrox::Ref<IRefillEnergyViewModel>& vm) {
        root = OndraEngine::GameObject::New(S("RefillEnergyDialog").Get());
        view = root->AddComponent<RefillEnergyView>();
        // Returns the bare object, so the caller can add a label, sprite or button to it or use
        // the object itself as a group.
        auto child = [&](const char* name) {
            auto go = OndraEngine::GameObject::New(S(name).Get());
            go->get_transform()->SetParent(root->get_transform().Get(), false);
            return go;
        };
        view->TitleLabel = child("Title")->AddComponent<Label>();
        view->HCActionLebel = child("HCAction")->AddComponent<Label>();
        view->ItemActionLabel = child("ItemAction")->AddComponent<Label>();
        view->OwnedItemsLabel = child("Owned")->AddComponent<Label>();
        view->OwnedItemsValueLabel = child("OwnedValue")->AddComponent<Label>();
        view->HCCostLabel = child("Cost")->AddComponent<Label>();
        view->FullLabel = child("Full")->AddComponent<Label>();
        view->GoElsewhereLabel = child("Elsewhere")->AddComponent<Label>();
        view->OwnedItemsBackground = child("OwnedBackground")->AddComponent<UISprite>();
        view->PvpItem = child("PvpItem");
        view->PveItem = child("PveItem");
        view->ItemGroup = child("ItemGroup");
        view->HCGroup = child("HCGroup");
        view->FullGroup = child("FullGroup");
        view->BuyRefillButton = child("Buy")->AddComponent<UIButton>();
        view->UseItemButton = child("Use")->AddComponent<UIButton>();
        view->CloseButton = child("Close")->AddComponent<UIButton>();
        view->GoElsewhereButton = child("GoElsewhere")->AddComponent<UIButton>();
        // Comes last so that the view finds all its widget fields filled when it receives the view
        // model.
        view->set_viewModel(vm);
    }
    // Reads the finished text of a label, with the placeholders already replaced, not its
    // localization key.
    static std::string Of(const ferrox::Ref<Label>& label) {
        return Text(label->get_nonLocalizedText());
    }
    // Which of ItemGroup, HCGroup and FullGroup are shown.
    std::string Groups() const {
        // Each shown group adds a word and a trailing space, so the expected strings end in a
        // space too. Comparing the whole string also proves the other groups hidden: with two
        // groups on, the result would be "item gold " and not "gold ".
        std::string shown;
        if (view->ItemGroup->get_activeSelf())
            shown += "item ";
        if (view->HCGroup->get_activeSelf())
            shown += "gold ";
        if (view->FullGroup->get_activeSelf())
            shown += "full ";
        return shown;
    }
};

// Colour channels are floats from 0 to 1, so each is scaled to 0..255 and may be off by less than
// half a step. A channel of 0.2588 gives about 65.99 and matches 66. Alpha must be fully opaque.
bool Near(const OndraEngine::Color& c, int r, int g, int b) {
    auto near = [](float v, int byte) { return std::abs(v * 255.0f - byte) < 0.5f; };
    return near(c.r, r) && near(c.g, g) && near(c.b, b) && near(c.a, 255);
}

TEST_F(RefillEnergyTest, BuyingForGoldPlaysTheSoundSendsTheOrderAndCloses) {
    World w;
    // Ten is below the full pool of 50, and no refill is given, so the gold group is the one
    // expected.
    w.SetStat(CoreStat::EPvE, 10);
    auto vm = Make(w, EnergyKind::Pve);
    Dialog d(vm);
    EXPECT_EQ(d.Groups(), "gold ");
    EXPECT_EQ(Dialog::Of(d.view->TitleLabel), "Refill Energy");
    EXPECT_EQ(Dialog::Of(d.view->HCActionLebel), "Maximize energy");
    EXPECT_EQ(Dialog::Of(d.view->GoElsewhereLabel), "Missions");
    EXPECT_EQ(Dialog::Of(d.view->HCCostLabel), "10");
    EXPECT_TRUE(d.view->PveItem->get_activeSelf());
    EXPECT_FALSE(d.view->PvpItem->get_activeSelf());
    // No refill owned: the red "not owned" plate without a count.
    EXPECT_EQ(Dialog::Of(d.view->OwnedItemsLabel), "Not owned");
    EXPECT_TRUE(Near(d.view->OwnedItemsBackground->get_color(), 255, 66, 60));
    EXPECT_FALSE(d.view->OwnedItemsValueLabel->get_gameObject()->get_activeSelf());

    d.view->BuyRefillButton->OnClick();
    // The whole log is compared, so this fixes the order as well: the sound, then the order, then
    // the close, with nothing in between or after.
    EXPECT_EQ(Seen(), (Strings{"sound EnergyRefill", "order:buy pveRefill 1 free", "close"}));
    // The world starts with 500 gold and the refill costs 10, which leaves 490. The pool goes from
    // 10 to its maximum of 50, not up by a fixed amount.
    EXPECT_EQ(w.Gold(), 490);
    EXPECT_EQ(w.rules->GetEffectiveCoreCurStat(CoreStat::EPvE), 50);
    vm->Destroy();
}

TEST_F(RefillEnergyTest, ShortOfGoldItClosesAndTheNotificationLeadsToTheBank) {
    World w;
    w.SetStat(CoreStat::EPvE, 10);
    // One less than the price of 10, the closest amount that must still be refused.
    w.SetGold(9);
    auto vm = Make(w, EnergyKind::Pve);
    vm->Refill();
    // The dialog closes before the notification appears. The exact list also proves that neither
    // the sound nor an order came first.
    EXPECT_EQ(Seen(), (Strings{"close", "notEnoughGold"}));
    EXPECT_EQ(w.Gold(), 9);
    EXPECT_EQ(w.rules->GetEffectiveCoreCurStat(CoreStat::EPvE), 10);
    // The assertion ends the test here if no close action was handed over, since the next line
    // would otherwise invoke a null action. Invoking it plays the part of the player closing the
    // notification.
    ASSERT_TRUE(w.goldNotificationClose);
    w.goldNotificationClose->Invoke();
    EXPECT_EQ(Seen().back(), "bank:0");
    vm->Destroy();
}

TEST_F(RefillEnergyTest, AnOwnedRefillIsUsedWithoutSoundOrGold) {
    World w;
    w.SetStat(CoreStat::EPvP, 5);
    // Two refills, so that using one leaves a count that can be told from both "none used" and
    // "all used": 2 - 1 = 1.
    w.Give("pvpRefill", 2);
    auto vm = Make(w, EnergyKind::Pvp);
    Dialog d(vm);
    EXPECT_EQ(d.Groups(), "item ");
    EXPECT_EQ(Dialog::Of(d.view->TitleLabel), "Refill Stamina");
    EXPECT_EQ(Dialog::Of(d.view->ItemActionLabel), "Use one PvpRefill");
    EXPECT_EQ(Dialog::Of(d.view->GoElsewhereLabel), "Tarnwick");
    EXPECT_EQ(Dialog::Of(d.view->OwnedItemsLabel), "Owned");
    EXPECT_EQ(Dialog::Of(d.view->OwnedItemsValueLabel), "2");
    EXPECT_TRUE(d.view->OwnedItemsValueLabel->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(Near(d.view->OwnedItemsBackground->get_color(), 0, 178, 110));
    EXPECT_TRUE(d.view->PvpItem->get_activeSelf());

    d.view->UseItemButton->OnClick();
    // No sound entry may appear here, unlike when buying. Gold stays at the starting 500 and the
    // pool rises from 5 to 20.
    EXPECT_EQ(Seen(), (Strings{"order:use pvpRefill", "close"}));
    EXPECT_EQ(w.Owned("pvpRefill"), 1);
    EXPECT_EQ(w.Gold(), 500);
    EXPECT_EQ(w.rules->GetEffectiveCoreCurStat(CoreStat::EPvP), 20);
    vm->Destroy();
}

// A new World starts with full pools, so no stat is set here. The two change signals check that a
// dialog opened on a full pool is not closed by the rule that closes one whose pool fills later.
TEST_F(RefillEnergyTest, AFullPoolShowsOnlyItsMessageAndStaysOpen) {
    World w;
    auto vm = Make(w, EnergyKind::Pvp);
    Dialog d(vm);
    EXPECT_EQ(d.Groups(), "full ");
    EXPECT_EQ(Dialog::Of(d.view->TitleLabel), "Stamina full");
    EXPECT_EQ(Dialog::Of(d.view->FullLabel), "Your stamina is fully charged");
    w.Changed();
    w.Changed();
    EXPECT_EQ(Count("close"), 0);
    vm->Destroy();
}

TEST_F(RefillEnergyTest, APoolThatFillsWhileOpenClosesTheDialogOnce) {
    World w;
    // One point short of the maximum of 50, so the first change signal must leave the dialog open
    // and only the step to 50 may close it.
    w.SetStat(CoreStat::EPvE, 49);
    auto vm = Make(w, EnergyKind::Pve);
    w.Changed();
    EXPECT_EQ(Count("close"), 0);
    w.SetStat(CoreStat::EPvE, 50);
    w.Changed();
    EXPECT_EQ(Count("close"), 1);
    // A destroyed dialog no longer listens.
    vm->Destroy();
    w.Changed();
    EXPECT_EQ(Count("close"), 1);
}

// The buy order charges the refill item's own price: that is what the dialog shows and checks,
// also where the game configuration names another price.
TEST_F(RefillEnergyTest, ThePriceShownAndCheckedIsTheOneTheOrderCharges) {
    // Gives the game configuration a refill at 25 gold instead of 10. The checks below expect this
    // entry to be the one in use: the item name reads "Dear" and the order names apveRefill.
    const char* dearer =
        R"(<r refClass="StoreItemRef" id="apveRefill" nameId="Dear" type="PveEnergyRefill" price_HC="25" inStore="false"/>)";
    struct Case {
        std::int32_t gold;
        bool bought;
    };
    // The two sides of the limit: 25 gold is exactly the price and must be enough, leaving 0,
    // while 24 is one short and must leave gold and pool untouched. The counts need the log to
    // start empty for each World, as the second case expects no order after the first has logged
    // one.
    for (const Case& c : {Case{25, true}, Case{24, false}}) {
        World w(dearer);
        w.SetStat(CoreStat::EPvE, 0);
        w.SetGold(c.gold);
        auto vm = Make(w, EnergyKind::Pve);
        EXPECT_EQ(vm->hcCost()->get_value(), 25);
        EXPECT_EQ(Text(vm->inventoryItemName()->get_value()), "Dear");
        vm->Refill();
        // The gold amount is added to the failure message so that it shows which of the two cases
        // broke.
        EXPECT_EQ(Count("order:buy apveRefill 1 free"), c.bought ? 1 : 0) << c.gold;
        EXPECT_EQ(Count("notEnoughGold"), c.bought ? 0 : 1) << c.gold;
        EXPECT_EQ(w.Gold(), c.bought ? 0 : c.gold);
        EXPECT_EQ(w.rules->GetEffectiveCoreCurStat(CoreStat::EPvE), c.bought ? 50 : 0);
        vm->Destroy();
    }
}

TEST_F(RefillEnergyTest, TheFactoriesMakeDialogStatesAndTheThirdButtonLeadsOn) {
    World w;
    RefillEnergyRegistration().Register(w.container.Get());
    for (auto kind : {EnergyKind::Pve, EnergyKind::Pvp}) {
        ObjectRef state =
            kind == EnergyKind::Pve
                ? w.container->Resolve<PveEnergyRefillUIStateFactory>()->Invoke(Recording("close"))
                : w.container->Resolve<PvpEnergyRefillUIStateFactory>()->Invoke(Recording("close"));
        // The factory's result is held as a plain object, so the cast checks at run time that it
        // really is a UI state.
        EXPECT_TRUE(dynamic_cast<Common::UIState*>(state.Get()));

        // The context is filled by hand to reach MakeViewModel directly, without starting the
        // state that would normally hold it.
        auto context = ferrox::New<RefillEnergyStateContext>();
        context->container = w.container;
        context->close = Recording("close");
        context->kind = kind;
        auto vm = context->MakeViewModel();
        EXPECT_EQ(vm->energyKind()->get_value(), kind);
        // Emptied so that the exact comparison below sees only what GoElsewhere logs. The dialog
        // must close first and then lead on, to the globe for Pve and to matchmaking for Pvp.
        Seen().clear();
        vm->GoElsewhere();
        EXPECT_EQ(Seen(), (Strings{"close", kind == EnergyKind::Pve ? "globe" : "matchmaking"}));
        vm->Destroy();
    }
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::RefillEnergy
