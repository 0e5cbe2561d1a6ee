// The store's lists keep the rows they take out: each tab (events, mystery boxes, bank, special
// store) re-opened over its pool shows the same rows, texts and parts as a tab whose rows are all
// new, made of the rows of the opening before; the reused rows follow their new entries and no
// longer their old ones; the bank keeps plain rows only; the registrations give each list one
// pool for the container's life.
#include "Core/BaseObject/GameManager.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Player/ResourceManager.h"
#include "StoreTestWorld.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/KeptViewModels.h"
#include "UI/Framework/Views/Pool/RowPool.h"
#include "UI/Screens/Store/Bank/BankRegistration.h"
#include "UI/Screens/Store/Bank/BankViews.h"
#include "UI/Screens/Store/EventsStore/BundleStoreItems.h"
#include "UI/Screens/Store/EventsStore/EventsStore.h"
#include "UI/Screens/Store/EventsStore/MysteryBoxStoreScreen.h"
#include "UI/Screens/Store/SpecialStore.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Store {
namespace {

using namespace Store::Testing;
using ObjectRef = ferrox::Ref<System::Object>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using Strings = std::vector<std::string>;
using Label = UIIoC::Common::Localization::LabelLocalization;
using UIIoC::Common::Views::Pool::RowPool;
namespace MB = MysteryBoxStore;

// Two offers (an agent, an agent and a gear), six boxes (one on sale; the last two do not slide
// in), three packs (one on sale with more gold, one with a badge) and, at the world's level 10,
// an agent and a gear upsell.
const char* const kRecords =
    R"(<r refClass="AgentRarityRef" id="epic" rarity="Epic" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentRef" id="spy" nameId="Spy" icon="spy_icon" cost_HC="50" rarity="Epic" rate_OFF="2" rate_DEF="1" tDelta_O="1:5" tDelta_D="1:4"/>
    <r refClass="GearRef" id="knife" nameId="Knife" icon="knife_icon" gearClass="Melee" gearType="Regular" priceHC="30" statBoostAttack="6" statBoostDefence="2" rarity="Rare"/>
    <r refClass="StoreItemRef" id="solo" nameId="Solo" descriptionId="One spy" type="Bundle" tag="s" price_HC="30"/>
    <r refClass="StoreItemBundleRef" id="s1" tag="s" agentIds="spy:1" offerDuration="26" sgmt_isNonSpender="true" sgmt_LvlMin="1" sgmt_LvlMax="20"/>
    <r refClass="StoreItemRef" id="duo" nameId="Duo" type="Bundle" tag="d" price_HC="80"/>
    <r refClass="StoreItemBundleRef" id="d1" tag="d" agentIds="spy:1" gearIds="knife:1" offerDuration="26" sgmt_isNonSpender="true" sgmt_LvlMin="1" sgmt_LvlMax="20"/>
    <r refClass="MysteryBoxRef" id="box0" nameId="Box 0" type="MboxGear" isOnSale="true"/>
    <r refClass="MysteryBoxRef" id="box1" nameId="Box 1" type="MboxGear"/>
    <r refClass="MysteryBoxRef" id="box2" nameId="Box 2" type="MboxGear"/>
    <r refClass="MysteryBoxRef" id="box3" nameId="Box 3" type="MboxGear"/>
    <r refClass="MysteryBoxRef" id="box4" nameId="Box 4" type="MboxGear"/>
    <r refClass="MysteryBoxRef" id="box5" nameId="Box 5" type="MboxGear"/>
    <r refClass="IAPRef" id="p0" productId="com.p0" gainHC="100" defaultPrice="1" isVisible="true" order="0"/>
    <r refClass="IAPRef" id="p1" productId="com.p1" gainHC="200" defaultPrice="2" isVisible="true" order="1" onSale="true" saleGainHC="300" moreFree="50"/>
    <r refClass="IAPRef" id="p2" productId="com.p2" gainHC="300" defaultPrice="3" isVisible="true" order="2" badge="Most Popular"/>
    <r refClass="AgentUpsellRef" id="up10" agentId="spy" minLevel="5" maxLevel="15" maxCount="1"/>
    <r refClass="GearUpsellRef" id="gup10" gearId="knife" minLevel="10" maxLevel="10" maxCount="1"/>)";

GoRef ChildOf(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

ferrox::Ref<Label> LabelUnder(const GoRef& parent, const char* name) {
    GoRef go = ChildOf(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<Label>();
}

ferrox::Ref<UIAnimationCurvesPosition> CurveUnder(const GoRef& parent) {
    return ChildOf(parent, "Curve")->AddComponent<UIAnimationCurvesPosition>();
}

ferrox::Ref<MB::BundleStoreItemViewFactory> OfferRows() {
    return MB::BundleStoreItemViewFactory::Static([] {
        GoRef go = OndraEngine::GameObject::New(S("BundleStoreItem").Get());
        auto view = go->AddComponent<MB::BundleStoreItemView>();
        view->NameLabel = LabelUnder(go, "Name");
        view->TimeLeft = LabelUnder(go, "TimeLeft");
        view->PriceLabel = LabelUnder(go, "Price");
        view->OffenseLabel = LabelUnder(go, "Offense");
        view->DefenseLabel = LabelUnder(go, "Defense");
        view->oneItemGroup = ChildOf(go, "One");
        view->bundleGroup = ChildOf(go, "Bundle");
        view->PositionCurve = CurveUnder(go);
        return view;
    });
}

ferrox::Ref<MB::MysteryBoxStoreItemView> BoxRow() {
    GoRef go = OndraEngine::GameObject::New(S("MysteryBoxStoreItem").Get());
    auto view = go->AddComponent<MB::MysteryBoxStoreItemView>();
    view->OpenButton = ChildOf(go, "Open")->AddComponent<UIButton>();
    view->ButtonLabel = LabelUnder(go, "ButtonLabel");
    view->BoxLabel = LabelUnder(go, "Box");
    view->NewGroup = ChildOf(go, "New");
    view->SaleBadge = ChildOf(go, "Sale");
    view->PositionCurve = CurveUnder(go);
    return view;
}

// The bank's and the special store's rows are copies of resource prefabs.
GoRef BankRowPrefab() {
    GoRef go = OndraEngine::GameObject::New(S("BankIAPItemView").Get());
    go->AddComponent<UIWidget>();
    ferrox::Ref<Bank::BankIAPItemView> row = go->AddComponent<Bank::BankIAPItemView>();
    row->GoldAmount = LabelUnder(go, "Gold");
    row->Price = LabelUnder(go, "Price");
    row->SalePriceGroup = ChildOf(go, "SalePrice");
    CurveUnder(go);
    return go;
}

template <class View> GoRef StoreRowPrefab(const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    auto view = go->AddComponent<View>();
    view->NameLabel = LabelUnder(go, "Name");
    CurveUnder(go);
    return go;
}

// What a list shows: per row its name and activity, then each object under it with its
// activity, its label's text and whether its slide-in curve plays and from when.
void Describe(const ferrox::Ref<OndraEngine::Transform>& at, const std::string& indent,
              Strings& out) {
    GoRef go = at->get_gameObject();
    std::string line = indent + Text(go->get_name()) + (go->get_activeSelf() ? "" : " (off)");
    if (ferrox::Ref<Label> label = go->GetComponent<Label>())
        line += " \"" + Text(label->get_nonLocalizedText()) + "\"";
    if (ferrox::Ref<UIAnimationCurvesPosition> curve =
            go->GetComponent<UIAnimationCurvesPosition>())
        line += curve->get_Playing() ? " slides from " + std::to_string(curve->Delay) : " still";
    out.push_back(line);
    for (std::int32_t i = 0; i < at->get_childCount(); ++i)
        Describe(at->GetChild(i), indent + "  ", out);
}

Strings Shown(const ferrox::Ref<UIWidgetTable>& items) {
    Strings out;
    for (std::int32_t i = 0; i < items->get_transform()->get_childCount(); ++i)
        Describe(items->get_transform()->GetChild(i), "", out);
    return out;
}

std::set<void*> Rows(const ferrox::Ref<UIWidgetTable>& items) {
    std::set<void*> rows;
    for (std::int32_t i = 0; i < items->get_transform()->get_childCount(); ++i)
        rows.insert(items->get_transform()->GetChild(i)->get_gameObject().Get());
    return rows;
}

// One opened tab: its list and how to close it (unbound, view model destroyed, objects gone).
struct Tab {
    ferrox::Ref<UIWidgetTable> items;
    std::function<void()> close;
    Tab() = default;
    Tab(const Tab&) = delete;
    Tab& operator=(const Tab&) = delete;
    ~Tab() {
        if (close)
            close();
    }
};

template <class View, class VM>
void Closing(Tab& tab, const ferrox::Ref<View>& view, const ferrox::Ref<VM>& vm, const GoRef& root,
             std::function<void()> destroy) {
    tab.close = [view, vm, root, destroy] {
        view->set_viewModel(nullptr);
        destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
    };
}

std::unique_ptr<Tab> OpenEvents(World& w, const ferrox::Ref<RowPool>& pool) {
    auto tab = std::make_unique<Tab>();
    auto vm = EventsStoreRegistration::MakeViewModel(w.container.Get());
    GoRef root = OndraEngine::GameObject::New(S("EventsStoreView").Get());
    auto view = root->AddComponent<EventsStoreView>();
    view->Items = ChildOf(root, "Items")->AddComponent<UIWidgetTable>();
    view->Setup(OfferRows());
    view->UsePool(pool);
    view->set_viewModel(vm);
    tab->items = view->Items;
    Closing(*tab, view, vm, root, [vm] {
        if (auto* destructible = dynamic_cast<EventsStoreViewModel*>(vm.Get()))
            destructible->Destroy();
    });
    return tab;
}

std::unique_ptr<Tab> OpenBoxes(World& w, const ferrox::Ref<RowPool>& pool) {
    auto tab = std::make_unique<Tab>();
    auto vm = MB::MysteryBoxStoreRegistration::MakeViewModel(w.container.Get(), nullptr);
    GoRef root = OndraEngine::GameObject::New(S("MysteryBoxStore").Get());
    auto view = root->AddComponent<MB::MysteryBoxStoreView>();
    view->Items = ChildOf(root, "Items")->AddComponent<UIWidgetTable>();
    view->Setup(MB::MysteryBoxStoreItemViewFactory::Static(&BoxRow), nullptr);
    view->UsePool(pool);
    view->set_viewModel(vm);
    tab->items = view->Items;
    Closing(*tab, view, vm, root, [vm] { vm->Destroy(); });
    return tab;
}

std::unique_ptr<Tab> OpenBank(World& w, const ferrox::Ref<RowPool>& pool) {
    auto tab = std::make_unique<Tab>();
    auto evt = ferrox::New<EvtShowBank>();
    evt->goldRequired = 150;
    auto vm = Bank::BankRegistration::MakeViewModel(w.container.Get(), evt);
    GoRef root = OndraEngine::GameObject::New(S("BankView").Get());
    auto view = root->AddComponent<Bank::BankView>();
    view->ItemsRoot = ChildOf(root, "Items")->AddComponent<UIWidgetTable>();
    view->GoldAmount = LabelUnder(root, "Gold");
    view->Setup(nullptr, nullptr);
    view->UsePool(pool);
    view->set_viewModel(vm);
    tab->items = view->ItemsRoot;
    Closing(*tab, view, vm, root, [vm] { vm->Destroy(); });
    return tab;
}

std::unique_ptr<Tab> OpenSpecial(World& w, const ferrox::Ref<RowPool>& pool) {
    auto tab = std::make_unique<Tab>();
    auto vm = SpecialStoreRegistration::MakeViewModel(w.container.Get());
    GoRef root = OndraEngine::GameObject::New(S("SpecialStoreView").Get());
    auto view = root->AddComponent<SpecialStoreView>();
    view->ItemsRoot = ChildOf(root, "Items")->AddComponent<UIWidgetTable>();
    view->UsePool(pool);
    view->set_viewModel(vm);
    tab->items = view->ItemsRoot;
    Closing(*tab, view, vm, root, [vm] { vm->Destroy(); });
    return tab;
}

using Opener = std::unique_ptr<Tab> (*)(World&, const ferrox::Ref<RowPool>&);

class RowReuseTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_SPEED"}, "Speed"},
               {{"", "IDS_STEALTH"}, "Stealth"},
               {{"", "IDS_TIME_LEFT_BUNDLE"}, "{0}:{1}:{2}"}}}});
        resources =
            static_cast<ResourceManager*>(CreateGameManagerFromCode(ResourceManager::kClassID));
        SetManagerInContext(kResourceManager, resources);
        Install("bankiapitemview", BankRowPrefab());
        Install("storeagentitemview", StoreRowPrefab<StoreAgentItemView>("StoreAgentItemView"));
        Install("storegearitemview", StoreRowPrefab<StoreGearItemView>("StoreGearItemView"));
        Install("storeenergyitemview", StoreRowPrefab<StoreEnergyItemView>("StoreEnergyItemView"));
    }
    void TearDown() override {
        SetManagerInContext(kResourceManager, nullptr);
        DestroySingleObject(resources);
        for (GoRef& go : prefabs)
            if (OndraEngine::IsAlive(go))
                OndraEngine::Object::DestroyImmediate(go.Get());
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    void Install(const char* key, GoRef go) {
        go->SetActive(false);
        resources->m_Container.emplace(
            key,
            ObjectReference{
                static_cast<::Object*>(GetScriptingObjectCachedPtr(go.Get()))->GetInstanceID()});
        prefabs.push_back(go);
    }
    static void Compose(World& w) {
        EventsStoreRegistration().Register(w.container.Get());
        MB::MysteryBoxStoreRegistration().Register(w.container.Get());
        Bank::BankRegistration().Register(w.container.Get());
        SpecialStoreRegistration().Register(w.container.Get());
    }
    ResourceManager* resources = nullptr;
    std::vector<GoRef> prefabs;
};

struct TabCase {
    const char* name;
    Opener open;
    std::size_t rows;
};

const TabCase kTabs[] = {
    {"events", &OpenEvents, 2},
    {"boxes", &OpenBoxes, 6},
    {"bank", &OpenBank, 3},
    {"special", &OpenSpecial, 4},
};

TEST_F(RowReuseTest, AReopenedTabShowsWhatNewRowsShowMadeOfTheRowsOfTheOpeningBefore) {
    for (const TabCase& tab : kTabs) {
        SCOPED_TRACE(tab.name);
        World w(kRecords);
        Compose(w);
        Strings fresh;
        {
            auto opened = tab.open(w, nullptr);
            fresh = Shown(opened->items);
        }
        ASSERT_EQ(Rows(tab.open(w, nullptr)->items).size(), tab.rows);
        ASSERT_FALSE(fresh.empty());

        auto pool = RowPool::New();
        std::set<void*> first;
        {
            auto opened = tab.open(w, pool);
            EXPECT_EQ(Shown(opened->items), fresh) << "the first opening makes its rows";
            first = Rows(opened->items);
        }
        EXPECT_EQ(pool->ParkedCount(), static_cast<std::int32_t>(tab.rows));
        EXPECT_EQ(pool->ReusedCount(), 0);
        for (int again = 0; again < 2; ++again) {
            SCOPED_TRACE(again);
            auto opened = tab.open(w, pool);
            EXPECT_EQ(Shown(opened->items), fresh);
            EXPECT_EQ(Rows(opened->items), first) << "the same rows, none made";
            EXPECT_EQ(pool->ParkedCount(), 0);
        }
        EXPECT_EQ(pool->ReusedCount(), static_cast<std::int32_t>(2 * tab.rows));
        pool->Dispose();
    }
}

TEST_F(RowReuseTest, ReusedRowsFollowTheirNewEntriesAsNewRowsDo) {
    for (const TabCase& tab : kTabs) {
        SCOPED_TRACE(tab.name);
        World w(kRecords);
        Compose(w);
        auto pool = RowPool::New();
        tab.open(w, pool).reset();
        ASSERT_EQ(pool->ParkedCount(), static_cast<std::int32_t>(tab.rows));
        // The tab over the kept rows beside one with new rows, through the same changes: an
        // hour, then past the offers' 26 hours (the events store drops its ended offers).
        auto reused = tab.open(w, pool);
        auto fresh = tab.open(w, nullptr);
        EXPECT_EQ(pool->ParkedCount(), 0);
        EXPECT_EQ(Shown(reused->items), Shown(fresh->items));
        for (double hours : {1.0, 30.0}) {
            SCOPED_TRACE(hours);
            w.clock->now = w.clock->now.AddSeconds(hours * 3600.0);
            w.Changed();
            EXPECT_EQ(Shown(reused->items), Shown(fresh->items));
        }
        if (std::string(tab.name) == "events") {
            EXPECT_EQ(reused->items->get_transform()->get_childCount(), 0);
            EXPECT_EQ(pool->ParkedCount(), 2) << "an ended offer's row goes back to the pool";
        }
        reused.reset();
        fresh.reset();
        pool->Dispose();
    }
}

// The model changes while a tab's rows are parked (unbound): the tab opened again over them
// shows what a tab of new rows shows after the same change, for each tab and each change.
TEST_F(RowReuseTest, RowsTakenBackAfterAChangeShowWhatNewRowsShow) {
    struct Change {
        const char* name;
        void (*apply)(World&);
        const char* shownIn; // the tab whose rows the change alters (none: it may alter none)
    };
    const Change kChanges[] = {
        {"an hour on", [](World& w) { w.clock->now = w.clock->now.AddSeconds(3600.0); }, "events"},
        {"past the offers' end",
         [](World& w) { w.clock->now = w.clock->now.AddSeconds(30 * 3600.0); }, "events"},
        {"little gold", [](World& w) { w.SetGold(5); }, nullptr},
        {"no PvE energy, two refills owned",
         [](World& w) {
             w.SetStat(Tarnwick::Game::Model::Enums::CoreStat::EPvE, 0);
             w.Give("pveRefill", 2);
         },
         nullptr},
        {"the gear owned", [](World& w) { w.Give("knife", 1); }, "special"},
    };
    for (const TabCase& tab : kTabs) {
        for (const Change& change : kChanges) {
            SCOPED_TRACE(std::string(tab.name) + ", " + change.name);
            World w(kRecords);
            Compose(w);
            auto pool = RowPool::New();
            Strings before;
            {
                auto opened = tab.open(w, pool);
                before = Shown(opened->items);
            }
            ASSERT_EQ(pool->ParkedCount(), static_cast<std::int32_t>(tab.rows));
            change.apply(w);
            w.Changed();
            auto reused = tab.open(w, pool);
            auto fresh = tab.open(w, nullptr);
            EXPECT_EQ(Shown(reused->items), Shown(fresh->items));
            if (change.shownIn && std::string(change.shownIn) == tab.name)
                EXPECT_NE(Shown(fresh->items), before) << "the change shows in the tab's rows";
            reused.reset();
            fresh.reset();
            pool->Dispose();
        }
    }
}

// Records a change can bring into the lists: an offer for spenders only, a pack not visible and
// a box not in the store.
const char* const kHidden =
    R"(<r refClass="StoreItemRef" id="trio" nameId="Trio" type="Bundle" tag="t" price_HC="90"/>
    <r refClass="StoreItemBundleRef" id="t1" tag="t" gearIds="knife:1" offerDuration="26" sgmt_isNonSpender="false" sgmt_LvlMin="1" sgmt_LvlMax="20"/>
    <r refClass="IAPRef" id="p3" productId="com.p3" gainHC="400" defaultPrice="4" order="3"/>
    <r refClass="MysteryBoxRef" id="box6" nameId="Box 6" type="MboxGear" inStore="false"/>)";

template <class T> T& Record(World& w, const char* id) {
    ferrox::Ref<T> record = w.reference->Get<T>(S(id));
    if (!record)
        ADD_FAILURE() << "no record " << id;
    return *record;
}

// The player buys the one-item offer `id` (the order gains its agent into a resource table that
// must hold the CF entry).
void Buy(World& w, const char* id) {
    w.state->resources->set_Item(Tarnwick::Game::Model::Enums::Resource::CF, 0);
    w.orders->BuyStoreItem(S(id), 1, true);
}

namespace Items = Tarnwick::Game::Model::Reference::Items;
namespace Prizes = Tarnwick::Game::Model::Reference::Prizes;

// Per row of a list: its object and the bindings container its wiring made (a row wired again
// gets a new one). The containers are held, so that a new one cannot take a dropped one's
// storage and pass for it.
using HeldBindings = decltype(std::declval<MB::BundleStoreItemView&>()._bindings);
std::vector<std::pair<void*, HeldBindings>> Wirings(const ferrox::Ref<UIWidgetTable>& items) {
    std::vector<std::pair<void*, HeldBindings>> out;
    for (std::int32_t i = 0; i < items->get_transform()->get_childCount(); ++i) {
        GoRef go = items->get_transform()->GetChild(i)->get_gameObject();
        HeldBindings bindings;
        if (auto row = go->GetComponent<MB::BundleStoreItemView>())
            bindings = row->_bindings;
        else if (auto box = go->GetComponent<MB::MysteryBoxStoreItemView>())
            bindings = box->_bindings;
        else if (auto pack = go->GetComponent<Bank::BankIAPItemView>())
            bindings = pack->_bindings;
        else if (auto agent = go->GetComponent<StoreAgentItemView>())
            bindings = agent->_bindings;
        else if (auto gear = go->GetComponent<StoreGearItemView>())
            bindings = gear->_bindings;
        else if (auto energy = go->GetComponent<StoreEnergyItemView>())
            bindings = energy->_bindings;
        out.emplace_back(go.Get(), bindings);
    }
    return out;
}

// The item view models are kept with their rows between openings: after each change of the
// records while a tab is closed, the tab opened again over its kept items and rows shows what a
// tab of new items and rows shows; a row whose item is still listed comes back with it, not wired
// again, and only a row taken for another item is.
TEST_F(RowReuseTest, AKeptRowShowsWhatANewRowShowsAfterEachChangeOfItsItem) {
    struct Change {
        const char* name;
        void (*apply)(World&);
        // The tabs whose rows the change alters (the bank's and the special store's rows are
        // copies of prefabs made in code, without their parts: only their number shows).
        const char* shownIn;
    };
    const Change kChanges[] = {
        {"nothing", [](World&) {}, ""},
        {"the prices",
         [](World& w) {
             Record<Items::StoreItemRef>(w, "solo").price_HC = 45;
             Record<Prizes::MysteryBoxRef>(w, "box1").price_HC = 77;
             Record<Items::IAPRef>(w, "p0").defaultPrice = 4;
             Record<Tarnwick::Game::Model::Reference::Gear::GearRef>(w, "knife").priceHC = 40;
         },
         "events"},
        {"the counts",
         [](World& w) {
             Record<Items::IAPRef>(w, "p0").gainHC = 150;
             w.Give("pveRefill", 2);
         },
         ""},
        {"sold out",
         [](World& w) {
             Buy(w, "solo");
             w.Give("knife", 1);
         },
         "events special"},
        {"removed",
         [](World& w) {
             Record<Items::StoreItemBundleRef>(w, "d1").sgmt_LvlMax = 5;
             Record<Prizes::MysteryBoxRef>(w, "box3").inStore = false;
             Record<Items::IAPRef>(w, "p2").isVisible = false;
         },
         "events boxes bank"},
        {"new",
         [](World& w) {
             Record<Items::StoreItemBundleRef>(w, "t1").sgmt_isNonSpender = true;
             Record<Prizes::MysteryBoxRef>(w, "box6").inStore = true;
             Record<Items::IAPRef>(w, "p3").isVisible = true;
         },
         "events boxes bank"},
    };
    for (const TabCase& tab : kTabs) {
        for (const Change& change : kChanges) {
            SCOPED_TRACE(std::string(tab.name) + ", " + change.name);
            World w(std::string(kRecords) + kHidden);
            Compose(w);
            auto pool = RowPool::New();
            Strings before;
            std::vector<std::pair<void*, HeldBindings>> wiredBefore;
            {
                auto opened = tab.open(w, pool);
                before = Shown(opened->items);
                wiredBefore = Wirings(opened->items);
            }
            ASSERT_EQ(wiredBefore.size(), tab.rows);
            change.apply(w);
            w.Changed();
            auto reused = tab.open(w, pool);
            auto fresh = tab.open(w, nullptr);
            EXPECT_EQ(Shown(reused->items), Shown(fresh->items));
            if (std::string(change.shownIn).find(tab.name) != std::string::npos)
                EXPECT_NE(Shown(fresh->items), before) << "the change shows in the tab's rows";
            else
                EXPECT_EQ(Shown(fresh->items), before);
            // Every row shown is one of the opening before; those still wired as before are
            // as many as the items still listed (none is wired again for its own item).
            std::size_t unwired = 0;
            for (const auto& [row, bindings] : Wirings(reused->items)) {
                const auto was =
                    std::find_if(wiredBefore.begin(), wiredBefore.end(),
                                 [row = row](const auto& w) { return w.first == row; });
                if (was != wiredBefore.end() && was->second.Get() == bindings.Get())
                    ++unwired;
            }
            const std::size_t shown = Rows(reused->items).size();
            const std::size_t kept = std::min(shown, tab.rows);
            if (std::string(change.name) == "new")
                EXPECT_EQ(unwired, tab.rows) << "the new item's row is wired, no other";
            else
                EXPECT_EQ(unwired, kept) << "no kept row wired again";
            reused.reset();
            fresh.reset();
            pool->Dispose();
        }
    }
}

// A row taken for another item than the one it was parked with is wired again to it and shows
// what a new row shows; the kept item it leaves goes on to a row of its own.
TEST_F(RowReuseTest, ARowTakenForAnotherItemIsWiredAgain) {
    World w(std::string(kRecords) + kHidden);
    Compose(w);
    auto pool = RowPool::New();
    std::vector<std::pair<void*, HeldBindings>> wiredBefore;
    {
        auto opened = OpenEvents(w, pool);
        wiredBefore = Wirings(opened->items);
    }
    ASSERT_EQ(wiredBefore.size(), 2u);
    // "solo" sold, "trio" shown: the kept "duo" comes back with its row, "trio" gets solo's row
    // (unbound when the list dropped solo's kept entry).
    Buy(w, "solo");
    Record<Items::StoreItemBundleRef>(w, "t1").sgmt_isNonSpender = true;
    w.Changed();
    auto reused = OpenEvents(w, pool);
    auto fresh = OpenEvents(w, nullptr);
    EXPECT_EQ(Shown(reused->items), Shown(fresh->items));
    const auto wired = Wirings(reused->items);
    ASSERT_EQ(wired.size(), 2u);
    std::size_t same = 0, rewired = 0;
    for (const auto& [row, bindings] : wired)
        for (const auto& [rowBefore, bindingsBefore] : wiredBefore)
            if (row == rowBefore)
                ++(bindings.Get() == bindingsBefore.Get() ? same : rewired);
    EXPECT_EQ(same, 1u);
    EXPECT_EQ(rewired, 1u);
    EXPECT_EQ(pool->ParkedCount(), 0);
    reused.reset();
    fresh.reset();
    pool->Dispose();
}

// A row is parked still bound to its entry, which is kept suspended: nothing reaches the row
// while the list is closed, and the row is unbound when its kept entry is dropped.
TEST_F(RowReuseTest, AParkedOfferRowStaysWithItsSuspendedEntryKeepsItsTextsAndNoLongerSlides) {
    World w(kRecords);
    Compose(w);
    auto pool = RowPool::New();
    std::set<void*> rows;
    Strings atClose;
    {
        auto opened = OpenEvents(w, pool);
        rows = Rows(opened->items);
        atClose = Shown(opened->items);
    }
    ASSERT_EQ(pool->ParkedCount(), 2);
    auto keeper =
        w.container->Resolve<UIIoC::Common::ViewModels::KeptViewModels>(S("EventsStoreEntries"));
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->KeptCount(), 2);
    w.clock->now = w.clock->now.AddSeconds(3600.0);
    w.Changed();
    // Taken back without a list, the rows still show the texts of the close.
    GoRef list = OndraEngine::GameObject::New(S("List").Get());
    std::vector<ferrox::Ref<MB::BundleStoreItemView>> taken;
    for (int i = 0; i < 2; ++i) {
        auto row = pool->Take<MB::BundleStoreItemView>(list->get_transform().Get());
        ASSERT_TRUE(row);
        EXPECT_TRUE(rows.count(row->get_gameObject().Get()));
        ASSERT_TRUE(row->get_viewModel());
        EXPECT_TRUE(row->get_viewModel()->IsSuspended());
        taken.push_back(row);
    }
    auto items = list->AddComponent<UIWidgetTable>();
    std::multiset<std::string> texts, textsAtClose;
    for (const std::string& line : Shown(items)) {
        if (line.find('"') != std::string::npos)
            texts.insert(line);
        if (line.find("Curve") != std::string::npos)
            EXPECT_EQ(line, "  Curve still") << "the slide ended when the row was parked";
    }
    for (const std::string& line : atClose)
        if (line.find('"') != std::string::npos)
            textsAtClose.insert(line);
    EXPECT_EQ(texts, textsAtClose);
    EXPECT_NE(std::find(atClose.begin(), atClose.end(), "  Curve slides from 0.600000"),
              atClose.end());
    keeper->DropKept();
    for (const auto& row : taken)
        EXPECT_FALSE(row->get_viewModel()) << "unbound with its entry destroyed";
    OndraEngine::Object::DestroyImmediate(list.Get());
}

TEST_F(RowReuseTest, TheBankKeepsPlainRowsAndDestroysABundlesRow) {
    // A fourth pack carrying a bundle (without entries: the copied rows have no entries' table).
    World w(
        std::string(kRecords) +
        R"(<r refClass="IAPRef" id="p3" productId="com.p3" gainHC="900" defaultPrice="9" isVisible="true" order="3" storeItem="kitB"/>
            <r refClass="StoreItemRef" id="kitB" nameId="Kit" tag="kB"/>)");
    Compose(w);
    auto pool = RowPool::New();
    std::set<void*> rows;
    void* bundleRow = nullptr;
    {
        auto opened = OpenBank(w, pool);
        rows = Rows(opened->items);
        ASSERT_EQ(rows.size(), 4u);
        bundleRow = opened->items->get_transform()->Find(S("03").Get())->get_gameObject().Get();
    }
    EXPECT_EQ(pool->ParkedCount(), 3);
    auto opened = OpenBank(w, pool);
    EXPECT_EQ(pool->ReusedCount(), 3);
    std::set<void*> again = Rows(opened->items);
    EXPECT_EQ(again.count(bundleRow), 0u) << "the bundle's row was made anew";
    std::set<void*> kept;
    for (void* row : again)
        if (rows.count(row))
            kept.insert(row);
    EXPECT_EQ(kept.size(), 3u);
    opened.reset();
    pool->Dispose();
}

TEST_F(RowReuseTest, EachListsRegistrationGivesOnePoolForTheContainersLife) {
    World w(kRecords);
    Compose(w);
    for (const char* name :
         {"EventsStoreRows", "MysteryBoxStoreRows", "BankRows", "SpecialStoreRows"}) {
        SCOPED_TRACE(name);
        ferrox::Ref<RowPool> a = w.container->Resolve<RowPool>(S(name));
        ferrox::Ref<RowPool> b = w.container->Resolve<RowPool>(S(name));
        ASSERT_TRUE(a);
        EXPECT_EQ(a.Get(), b.Get());
    }
    EXPECT_NE(w.container->Resolve<RowPool>(S("BankRows")).Get(),
              w.container->Resolve<RowPool>(S("SpecialStoreRows")).Get());
    // And one keeper of its item view models.
    using UIIoC::Common::ViewModels::KeptViewModels;
    std::set<void*> keepers;
    for (const char* name : {"EventsStoreEntries", "MysteryBoxStoreEntries", "BankRowViewModels",
                             "SpecialStoreItems"}) {
        SCOPED_TRACE(name);
        ferrox::Ref<KeptViewModels> a = w.container->Resolve<KeptViewModels>(S(name));
        ASSERT_TRUE(a);
        EXPECT_EQ(a.Get(), w.container->Resolve<KeptViewModels>(S(name)).Get());
        keepers.insert(a.Get());
    }
    EXPECT_EQ(keepers.size(), 4u);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Store
