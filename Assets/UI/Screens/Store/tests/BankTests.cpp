// The bank over the real rules: the focus walking down the packs to the first that brings more
// than the gold required (the last when none does, none at 0) and the list scrolling to it on
// the third frame; a row's amounts, bonus, price and badges for each mix of sale and badge; a
// bundle's entries, its collapsed text and the row heights collapsed, expanded and without a
// bundle; the gold label following state changes; a purchase that cannot start leaving the
// screen unblocked; and the registration's state and command.
#include "Core/BaseObject/GameManager.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Player/ResourceManager.h"
#include "StoreTestWorld.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/Store/Bank/BankRegistration.h"
#include "UI/Screens/Store/Bank/BankViews.h"
#include "UI/Screens/Store/StoreScreen.h"
#include "UI/Shell/Common/UIStates.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <cctype>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Bank {
namespace {

using namespace Store::Testing;
using ObjectRef = ferrox::Ref<System::Object>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using Label = UIIoC::Common::Localization::LabelLocalization;
using Strings = std::vector<std::string>;

// Packs of 100, 300 and 1000 gold in that display order; "sale" on sale without sale gold and
// "hidden" not shown. The 1000 pack carries the bundle "bundleA" of five entries.
const char* const kPacks =
    R"(<r refClass="IAPRef" id="p100" productId="com.p100" gainHC="100" defaultPrice="1" isVisible="true" order="1" icon="bars1"/>
    <r refClass="IAPRef" id="p300" productId="com.p300" gainHC="300" defaultPrice="3" isVisible="true" order="2"/>
    <r refClass="IAPRef" id="p1000" productId="com.p1000" gainHC="1000" defaultPrice="10" isVisible="true" order="3" storeItem="bundleA"/>
    <r refClass="IAPRef" id="hidden" productId="com.hidden" gainHC="50" defaultPrice="1"/>
    <r refClass="StoreItemRef" id="bundleA" nameId="Bundle" tag="bA"/>
    <r refClass="GearRef" id="g1" nameId="Knife" icon="knife" gearClass="Melee" gearType="Regular"/>
    <r refClass="StoreItemRef" id="boost" nameId="Boost" tag="boostTag"/>
    <r refClass="StoreItemBundleRef" id="e1" tag="bA" itemId="g1" quantity="2"/>
    <r refClass="StoreItemBundleRef" id="e2" tag="bA" itemId="boost" quantity="1"/>
    <r refClass="StoreItemBundleRef" id="e3" tag="bA" itemId="g1" quantity="3"/>
    <r refClass="StoreItemBundleRef" id="e4" tag="bA" itemId="boost" quantity="4"/>
    <r refClass="StoreItemBundleRef" id="e5" tag="bA" itemId="g1" quantity="5"/>)";

class BankTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Localization::Testing::InstallCatalogues({{"en",
                                                   {{{"", "IDS_SALE"}, "Sale"},
                                                    {{"", "IDS_MOST_POPULAR"}, "Most popular"},
                                                    {{"", "IDS_BEST_VALUE"}, "Best value"}}}});
    }
    void TearDown() override {
        UninstallResources();
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    static void Compose(World& w) {
        BankRegistration().Register(w.container.Get());
        w.container->Register<Common::MessageDialogCommand>([](ferrox::Ref<DI::Container>) {
            return Common::MessageDialogCommand::Static(
                [](ferrox::StringRef caption, ferrox::StringRef text,
                   ferrox::Ref<System::Action<>>) -> ferrox::Ref<System::Action<>> {
                    Seen().push_back("message " + Text(caption) + ": " + Text(text));
                    return nullptr;
                });
        });
    }
    static ferrox::Ref<BankViewModel> Open(World& w, std::int32_t goldRequired) {
        auto evt = ferrox::New<Store::EvtShowBank>();
        evt->goldRequired = goldRequired;
        return ferrox::Ref<BankViewModel>(dynamic_cast<BankViewModel*>(
            BankRegistration::MakeViewModel(w.container.Get(), evt).Get()));
    }
    static ferrox::Ref<BankIAPItemViewModel> Row(const ferrox::Ref<BankItemCollection>& items,
                                                 std::int32_t i) {
        return ferrox::Ref<BankIAPItemViewModel>(
            dynamic_cast<BankIAPItemViewModel*>(items->get_Item(i).Get()));
    }
    static Strings Focused(const ferrox::Ref<BankItemCollection>& items) {
        Strings focused;
        for (std::int32_t i = 0; i < items->get_Count(); ++i)
            if (items->get_Item(i)->isFocused()->get_value())
                focused.push_back(Text(Row(items, i)->_iapRef->id));
        return focused;
    }

    static GoRef Child(const GoRef& parent, const char* name) {
        GoRef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
        return go;
    }
    static ferrox::Ref<Label> LabelUnder(const GoRef& parent, const char* name) {
        GoRef go = Child(parent, name);
        go->AddComponent<UILabel>();
        return go->AddComponent<Label>();
    }
    // A row view with every part the view drives.
    static ferrox::Ref<BankIAPItemView> MakeRow(const GoRef& go) {
        go->AddComponent<UIWidget>();
        ferrox::Ref<BankIAPItemView> row = go->AddComponent<BankIAPItemView>();
        row->GoldAmount = LabelUnder(go, "Gold");
        row->SaleGoldAmount = LabelUnder(go, "SaleGold");
        row->SaleOldGoldAmount = LabelUnder(go, "SaleOldGold");
        row->PercentFree = LabelUnder(go, "PercentFree");
        row->Price = LabelUnder(go, "Price");
        row->upperBadgeLabel = LabelUnder(go, "UpperBadge");
        row->lowerBadgeLabel = LabelUnder(go, "LowerBadge");
        row->ToggleExpandLabel = LabelUnder(go, "ToggleLabel");
        row->CollapsedBundleTextLabel = LabelUnder(go, "Collapsed");
        for (auto [field, name] : {std::pair{&row->LoadingGroup, "Loading"},
                                   {&row->ContentGroup, "Content"},
                                   {&row->upperBadgeGroup, "UpperGroup"},
                                   {&row->upperBadgeRed, "UpperRed"},
                                   {&row->upperBadgePurple, "UpperPurple"},
                                   {&row->lowerBadgeGroup, "LowerGroup"},
                                   {&row->lowerBadgeRed, "LowerRed"},
                                   {&row->lowerBadgePurple, "LowerPurple"},
                                   {&row->BundlePart, "Bundle"},
                                   {&row->ExpandedPart, "Expanded"},
                                   {&row->NormalPriceGroup, "Normal"},
                                   {&row->SalePriceGroup, "SalePrice"},
                                   {&row->MoreFreeGroup, "MoreFree"},
                                   {&row->ButtonGroup, "Buttons"}})
            *field = Child(go, name);
        row->BuyButton = Child(go, "Buy")->AddComponent<UIButton>();
        row->ToggleExpandButton = Child(go, "Toggle")->AddComponent<UIButton>();
        row->BundleItems = Child(go, "BundleItems")->AddComponent<UIWidgetTable>();
        return row;
    }
    static ferrox::Ref<BankIAPBundleItemViewFactory> EntryFactory() {
        return BankIAPBundleItemViewFactory::Static([] {
            GoRef go = OndraEngine::GameObject::New(S("Entry").Get());
            ferrox::Ref<BankIAPBundleItemView> view = go->AddComponent<BankIAPBundleItemView>();
            view->ItemLabel = LabelUnder(go, "Label");
            return view;
        });
    }

    // The row prefab the list loads by name.
    void InstallResources() {
        resources =
            static_cast<ResourceManager*>(CreateGameManagerFromCode(ResourceManager::kClassID));
        SetManagerInContext(kResourceManager, resources);
        GoRef go = OndraEngine::GameObject::New(S("BankIAPItemView").Get());
        MakeRow(go);
        go->SetActive(false);
        resources->m_Container.emplace(
            "bankiapitemview",
            ObjectReference{
                static_cast<::Object*>(GetScriptingObjectCachedPtr(go.Get()))->GetInstanceID()});
        templates.push_back(go);
    }
    void UninstallResources() {
        if (!resources)
            return;
        SetManagerInContext(kResourceManager, nullptr);
        DestroySingleObject(resources);
        resources = nullptr;
        for (GoRef& go : templates)
            if (OndraEngine::IsAlive(go))
                OndraEngine::Object::DestroyImmediate(go.Get());
        templates.clear();
    }

    ResourceManager* resources = nullptr;
    std::vector<GoRef> templates;
};

TEST_F(BankTest, TheFocusStopsOnTheFirstPackBringingMoreThanTheGoldRequired) {
    struct Case {
        std::int32_t goldRequired;
        Strings focused;
    };
    const Case cases[] = {
        {250, {"p300"}}, {5000, {"p1000"}}, {0, {}}, {100, {"p300"}}, {99, {"p100"}}};
    for (const Case& c : cases) {
        World w(kPacks);
        Compose(w);
        auto bank = Open(w, c.goldRequired);
        auto items = bank->items();
        ASSERT_EQ(items->get_Count(), 3) << "hidden packs are not listed";
        EXPECT_EQ(Focused(items), c.focused) << c.goldRequired;
        bank->Destroy();
    }
}

// The three packs without the bundle.
const char* const kPlainPacks =
    R"(<r refClass="IAPRef" id="p100" productId="com.p100" gainHC="100" defaultPrice="1" isVisible="true" order="1"/>
    <r refClass="IAPRef" id="p300" productId="com.p300" gainHC="300" defaultPrice="3" isVisible="true" order="2"/>
    <r refClass="IAPRef" id="p1000" productId="com.p1000" gainHC="1000" defaultPrice="10" isVisible="true" order="3"/>)";

TEST_F(BankTest, TheListScrollsToTheFocusedRowOnTheThirdFrame) {
    InstallResources();
    World w(kPlainPacks);
    Compose(w);
    auto bank = Open(w, 250);
    GoRef root = OndraEngine::GameObject::New(S("BankView").Get());
    ferrox::Ref<BankView> view = root->AddComponent<BankView>();
    view->ItemsRoot = Child(root, "Items")->AddComponent<UIWidgetTable>();
    view->GoldAmount = LabelUnder(root, "Gold");
    view->Setup(EntryFactory(), nullptr);
    view->set_viewModel(ferrox::Ref<IBankViewModel>(bank));
    ASSERT_TRUE(view->FocusTransform());
    EXPECT_EQ(Text(view->FocusTransform()->get_gameObject()->get_name()), "01");
    EXPECT_EQ(Text(view->GoldAmount->get_nonLocalizedText()), "500");
    view->Update();
    view->Update();
    EXPECT_TRUE(view->FocusTransform()) << "kept until the third frame";
    view->Update();
    EXPECT_FALSE(view->FocusTransform());
    // The gold label follows the player's state.
    w.SetGold(1234567);
    EXPECT_EQ(Text(view->GoldAmount->get_nonLocalizedText()), "500");
    w.Changed();
    EXPECT_EQ(Text(view->GoldAmount->get_nonLocalizedText()), "1,234,567");
    view->set_viewModel(nullptr);
    bank->Destroy();
    OndraEngine::Object::DestroyImmediate(root.Get());
}

TEST_F(BankTest, ARowShowsItsGoldBonusAndBadgesForEachMixOfSaleAndBadge) {
    struct Case {
        const char* attributes;
        std::int32_t gold, oldGold, percent;
        bool upper, lower, lowerIsSale;
        const char* lowerText;
    };
    const Case cases[] = {
        {R"(onSale="true" saleGainHC="0" moreFree="25")", 100, 100, 25, false, true, true, "Sale"},
        {R"(onSale="true" saleGainHC="150" badge="Most Popular")", 150, 100, 0, true, true, false,
         "Most popular"},
        {R"(badge="Best Value" moreFree="25")", 100, 100, 0, false, true, false, "Best value"},
        {R"(badge="Other")", 100, 100, 0, false, true, false, ""},
        {"", 100, 100, 0, false, false, false, ""},
    };
    for (const Case& c : cases) {
        World w(std::string(R"(<r refClass="IAPRef" id="pack" productId="com.pack" gainHC="100" )"
                            R"(defaultPrice="1" isVisible="true" )") +
                c.attributes + "/>");
        Compose(w);
        auto bank = Open(w, 0);
        auto row = Row(bank->items(), 0);
        EXPECT_EQ(row->goldAmount()->get_value(), c.gold) << c.attributes;
        EXPECT_EQ(row->oldGoldAmount()->get_value(), c.oldGold) << c.attributes;
        EXPECT_EQ(row->percentFree()->get_value(), c.percent) << c.attributes;
        EXPECT_EQ(row->hasUpperBadge()->get_value(), c.upper) << c.attributes;
        EXPECT_EQ(row->hasLowerBadge()->get_value(), c.lower) << c.attributes;
        EXPECT_EQ(row->lowerBadgeIsSale()->get_value(), c.lowerIsSale) << c.attributes;
        EXPECT_EQ(Text(row->lowerBadgeText()->get_value()), c.lowerText) << c.attributes;
        EXPECT_EQ(Text(row->upperBadgeText()->get_value()), "Sale");
        EXPECT_FALSE(row->isValidated()->get_value());
        EXPECT_FALSE(row->bundle());

        GoRef go = OndraEngine::GameObject::New(S("Row").Get());
        ferrox::Ref<BankIAPItemView> view = MakeRow(go);
        view->Setup(EntryFactory(), nullptr);
        view->set_viewModel(ferrox::Ref<IBankIAPItemViewModel>(row));
        EXPECT_EQ(view->MoreFreeGroup->get_activeSelf(), c.percent > 0) << c.attributes;
        if (c.percent > 0)
            EXPECT_EQ(Text(view->PercentFree->get_nonLocalizedText()), "+25%");
        EXPECT_EQ(Text(view->SaleOldGoldAmount->get_nonLocalizedText()), std::to_string(c.oldGold));
        EXPECT_EQ(view->lowerBadgeRed->get_activeSelf(), c.lowerIsSale) << c.attributes;
        EXPECT_EQ(view->lowerBadgePurple->get_activeSelf(), !c.lowerIsSale) << c.attributes;
        EXPECT_TRUE(view->LoadingGroup->get_activeSelf());
        EXPECT_FALSE(view->ButtonGroup->get_activeSelf()) << "no buy button before validation";
        EXPECT_EQ(view->Height(), kPlainRowHeight);
        EXPECT_FALSE(view->BundlePart->get_activeSelf());
        EXPECT_TRUE(view->PercentFree->get_gameObject()->get_activeSelf());
        view->set_viewModel(nullptr);
        OndraEngine::Object::DestroyImmediate(go.Get());
        bank->Destroy();
    }
}

TEST_F(BankTest, ABundleRowCollapsesToTwoEntriesAndGrowsPerEntryWhenExpanded) {
    World w(kPacks);
    Compose(w);
    auto bank = Open(w, 0);
    auto row = Row(bank->items(), 2);
    ASSERT_TRUE(row->bundle());
    auto entries = row->bundle()->bundleItems();
    ASSERT_EQ(entries->get_Count(), 5);
    EXPECT_EQ(Text(entries->get_Item(0)->name()->get_value()), "Knife");
    EXPECT_EQ(Text(entries->get_Item(0)->iconTexture()->get_value()), "Gear/knife");
    EXPECT_EQ(Text(entries->get_Item(1)->iconTexture()->get_value()), "") << "not a gear";
    EXPECT_EQ(entries->get_Item(4)->quantity()->get_value(), 5);

    GoRef go = OndraEngine::GameObject::New(S("Row").Get());
    ferrox::Ref<BankIAPItemView> view = MakeRow(go);
    view->Setup(EntryFactory(), nullptr);
    std::vector<std::int32_t> reported;
    static std::vector<std::int32_t>* s_reported = nullptr;
    s_reported = &reported;
    view->add_onExpanded(
        RowExpanded::Static([](ObjectRef, std::int32_t height) { s_reported->push_back(height); }));
    view->set_viewModel(ferrox::Ref<IBankIAPItemViewModel>(row));
    EXPECT_EQ(view->Height(), kCollapsedRowHeight);
    EXPECT_EQ(reported, (std::vector<std::int32_t>{800})) << "reported once at creation";
    EXPECT_EQ(Text(view->CollapsedBundleTextLabel->get_nonLocalizedText()),
              "KNIFE x 2\nBOOST x 1\n...");
    EXPECT_EQ(Text(view->ToggleExpandLabel->get_nonLocalizedText()), "SEE ALL");
    EXPECT_FALSE(view->PercentFree->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(view->BundlePart->get_activeSelf());
    EXPECT_EQ(view->BundleItems->get_transform()->get_childCount(), 5);
    EXPECT_EQ(Text(view->BundleItems->get_transform()->GetChild(4)->get_gameObject()->get_name()),
              "i04");

    view->ToggleExpandButton->OnClick();
    EXPECT_EQ(view->Height(), 1175);
    EXPECT_TRUE(view->ExpandedPart->get_activeSelf());
    EXPECT_FALSE(view->CollapsedBundleTextLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(view->ToggleExpandLabel->get_nonLocalizedText()), "COLLAPSE");
    view->ToggleExpandButton->OnClick();
    EXPECT_EQ(view->Height(), 800);
    EXPECT_EQ(reported, (std::vector<std::int32_t>{800, 1175, 800}));
    s_reported = nullptr;
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(go.Get());
    bank->Destroy();
}

TEST_F(BankTest, APurchaseThatCannotStartLeavesTheScreenUnblocked) {
    World w(kPacks);
    Compose(w);
    // No purchase service in the container: the service cannot start anything.
    auto bank = Open(w, 0);
    auto row = Row(bank->items(), 0);
    row->ClickPurchase();
    EXPECT_EQ(Count("block"), 0);
    EXPECT_EQ(Count("unblock"), 0);
    bank->Destroy();
    EXPECT_EQ(Count("unblock"), 0);
}

TEST_F(BankTest, TheCommandOpensTheBankStateThroughTheNavigation) {
    World w(kPacks);
    Compose(w);
    w.container->Resolve<Store::NavigateToBankCommand>()->Invoke(300);
    ASSERT_EQ(w.Dispatched(), Strings{"EvtShowBank"});
    auto evt = ferrox::Ref<Store::EvtShowBank>(
        dynamic_cast<Store::EvtShowBank*>(w.navigation->events[0].Get()));
    EXPECT_EQ(evt->goldRequired, 300);
    ObjectRef state = w.container->Resolve<UIIoC::Common::Fsm::IState>(S("BankUIState"));
    EXPECT_TRUE(dynamic_cast<Common::StartableUIState*>(state.Get()));
    // Closing and help go to the shell.
    auto bank = Open(w, 0);
    bank->Close();
    bank->ShowHelp();
    EXPECT_EQ(Count("hideMainbar"), 1);
    EXPECT_EQ(Count("help:13"), 1);
    bank->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Bank
