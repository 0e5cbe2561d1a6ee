// The special store's list view over the real rules with its item rows copied from resource
// prefabs: the rows named by place, every row sliding in 0.07 s after the one before, and the
// item that asks for focus scrolled to on the view's third frame with its request cleared.
#include "Core/BaseObject/GameManager.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Player/ResourceManager.h"
#include "StoreTestWorld.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/Store/SpecialStore.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Store {
namespace {

using namespace Store::Testing;
using ObjectRef = ferrox::Ref<System::Object>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using Label = UIIoC::Common::Localization::LabelLocalization;

// At the world's level 10: an agent and a gear upsell beside the world's two refills.
const char* const kFocusRecords =
    R"(<r refClass="AgentRarityRef" id="epic" rarity="Epic" t1_cap="5" t2_cap="7" t3_cap="9" t4_cap="9" t5_cap="9" t6_cap="9" t7_cap="9" t8_cap="9" t9_cap="9"/>
    <r refClass="AgentRef" id="spy" nameId="Spy" cost_HC="50" rarity="Epic" rate_OFF="2" rate_DEF="1" tDelta_O="1:5" tDelta_D="1:4"/>
    <r refClass="GearRef" id="knife" nameId="Knife" gearClass="Melee" gearType="Regular" priceHC="30" statBoostAttack="6" statBoostDefence="2" rarity="Rare"/>
    <r refClass="AgentUpsellRef" id="up10" agentId="spy" minLevel="5" maxLevel="15" maxCount="1"/>
    <r refClass="GearUpsellRef" id="gup10" gearId="knife" minLevel="10" maxLevel="10" maxCount="1"/>)";

GoRef PartOf(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(ferrox::NewString(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// A row prefab: the view, a name label and, on a child, its slide-in curve.
template <class View> GoRef ItemRowPrefab(const char* name) {
    GoRef go = OndraEngine::GameObject::New(ferrox::NewString(name).Get());
    auto view = go->AddComponent<View>();
    GoRef label = PartOf(go, "Name");
    label->AddComponent<UILabel>();
    view->NameLabel = label->AddComponent<Label>();
    PartOf(go, "Curve")->AddComponent<UIAnimationCurvesPosition>();
    return go;
}

// The class of the item view on a row.
std::string ItemViewOn(const GoRef& row) {
    if (row->GetComponent<StoreEnergyItemView>())
        return "StoreEnergyItemView";
    if (row->GetComponent<StoreAgentItemView>())
        return "StoreAgentItemView";
    if (row->GetComponent<StoreGearItemView>())
        return "StoreGearItemView";
    return "";
}

// The real item factory, with the agent's item asking for focus when it is made.
ferrox::Ref<SpecialStoreItemViewModelFactory>
FocusingTheAgent(ferrox::Ref<SpecialStoreItemViewModelFactory> real) {
    return SpecialStoreItemViewModelFactory::Bind(
        std::move(real),
        [](SpecialStoreItemViewModelFactory* inner,
           ferrox::Ref<StoreItem> record) -> ferrox::Ref<IStoreItemViewModel> {
            ferrox::Ref<IStoreItemViewModel> item =
                ferrox::Ref<SpecialStoreItemViewModelFactory>(inner)->Invoke(record);
            if (dynamic_cast<StoreAgentItem*>(record.Get()))
                item->isFocused()->set_value(true);
            return item;
        });
}

class SpecialStoreViewTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        resources =
            static_cast<ResourceManager*>(CreateGameManagerFromCode(ResourceManager::kClassID));
        SetManagerInContext(kResourceManager, resources);
        Install("storeagentitemview", ItemRowPrefab<StoreAgentItemView>("StoreAgentItemView"));
        Install("storegearitemview", ItemRowPrefab<StoreGearItemView>("StoreGearItemView"));
        Install("storeenergyitemview", ItemRowPrefab<StoreEnergyItemView>("StoreEnergyItemView"));
    }
    void TearDown() override {
        SetManagerInContext(kResourceManager, nullptr);
        DestroySingleObject(resources);
        for (GoRef& go : prefabs)
            if (OndraEngine::IsAlive(go))
                OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    // The prefab stays active, as a loaded asset is: its copies are active and their slide-in
    // curves found.
    void Install(const char* key, GoRef go) {
        resources->m_Container.emplace(
            key,
            ObjectReference{
                static_cast<::Object*>(GetScriptingObjectCachedPtr(go.Get()))->GetInstanceID()});
        prefabs.push_back(go);
    }
    // The list view as its prefab holds it: the table inside a clipped scroll view.
    static ferrox::Ref<SpecialStoreView> MakeView() {
        GoRef root = OndraEngine::GameObject::New(ferrox::NewString("SpecialStoreView").Get());
        auto view = root->AddComponent<SpecialStoreView>();
        GoRef scroll = PartOf(root, "Scroll");
        auto panel = scroll->AddComponent<UIPanel>();
        panel->set_clipping(UIDrawCallClipping::ConstrainButDontClip);
        panel->set_baseClipRegion({0.0f, 0.0f, 300.0f, 400.0f});
        view->ItemsScroll = scroll->AddComponent<UIScrollView>();
        view->ItemsRoot = PartOf(scroll, "Items")->AddComponent<UIWidgetTable>();
        return view;
    }
    ResourceManager* resources = nullptr;
    std::vector<GoRef> prefabs;
};

TEST_F(SpecialStoreViewTest, RowsAreNamedByPlaceSlideInOneAfterAnotherAndTheFocusScrollsOnFrame3) {
    World w(kFocusRecords);
    SpecialStoreRegistration().Register(w.container.Get());
    auto store = SpecialStoreViewModel::New(
        nullptr, FocusingTheAgent(w.container->Resolve<SpecialStoreItemViewModelFactory>()),
        ObjectRef(w.rules.Get()));
    ferrox::Ref<SpecialStoreView> view = MakeView();
    view->set_viewModel(ferrox::Ref<ISpecialStoreViewModel>(store));

    // PvE refill, PvP refill, agent, gear: each row slides in 0.07 s after the one before.
    const struct {
        const char* name;
        const char* view;
        float delay;
    } rows[] = {
        {"00", "StoreEnergyItemView", 0.6f},
        {"01", "StoreEnergyItemView", 0.67f},
        {"02", "StoreAgentItemView", 0.74f},
        {"03", "StoreGearItemView", 0.81f},
    };
    ferrox::Ref<OndraEngine::Transform> table = view->ItemsRoot->get_transform();
    ASSERT_EQ(table->get_childCount(), 4);
    for (std::int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].name);
        GoRef row = table->GetChild(i)->get_gameObject();
        EXPECT_EQ(ferrox::ToUtf8(row->get_name().Get()), rows[i].name);
        EXPECT_EQ(ItemViewOn(row), rows[i].view);
        auto curve = row->GetComponentInChildren<UIAnimationCurvesPosition>();
        EXPECT_TRUE(curve->get_Playing());
        EXPECT_NEAR(curve->Delay, rows[i].delay, 1e-5f);
    }
    EXPECT_NEAR(view->ItemAnimationDelay, 0.88f, 1e-5f);

    // The agent's item asked for focus: remembered, its request cleared, scrolled to on frame 3.
    ASSERT_TRUE(view->FocusTransform());
    EXPECT_EQ(ferrox::ToUtf8(view->FocusTransform()->get_gameObject()->get_name().Get()), "02");
    EXPECT_FALSE(store->items()->get_Item(2)->isFocused()->get_value());
    GoRef scroll = view->ItemsScroll->get_gameObject();
    view->Update();
    view->Update();
    EXPECT_TRUE(view->FocusTransform()) << "kept until the third frame";
    EXPECT_FALSE(OndraEngine::IsAlive(scroll->GetComponent<SpringPanel>()));
    view->Update();
    EXPECT_FALSE(view->FocusTransform());
    auto spring = scroll->GetComponent<SpringPanel>();
    ASSERT_TRUE(OndraEngine::IsAlive(spring));
    EXPECT_FLOAT_EQ(spring->strength, 5.0f);
    view->set_viewModel(nullptr);
    store->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Store
