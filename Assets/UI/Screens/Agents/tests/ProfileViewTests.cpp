// The player profile's views over the real rules: the profile's table order ("a", "b00".."b04",
// "c", "d", "e") and the first two rows' entrance delays; the in-game dialog's row delays; the
// top inventory's slots (strongest first, empty ones hidden, one gear owned twice in two slots,
// a prefab short of roots hides the rest); the rechargers' counts and a refill the store lacks.
#include "AgentsTestWorld.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/APDistribution/APDistributionRegistration.h"
#include "UI/Screens/APDistribution/DistributionView.h"
#include "UI/Screens/APDistribution/InGameDistributionView.h"
#include "UI/Screens/APDistribution/TopInventoryViews.h"
#include "UI/Screens/StatEffects/StatEffectsEvents.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing {
namespace {

namespace M = Tarnwick::Game::Model;
namespace AP = UIIoC::Game::APDistribution;
using M::Enums::CoreStat;
using M::Enums::Rarity;
using GameObjectRef = ferrox::Ref<OndraEngine::GameObject>;

// A null parent gives a root object, which is how the rows, views and dialogs of these tests
// begin; their parts are then hung below them. SetParent gets false, so the child keeps its local
// position and scale under the new parent instead of its place in the world.
GameObjectRef ProfileChild(const GameObjectRef& parent, const char* name) {
    auto go = OndraEngine::GameObject::New(S(name).Get());
    if (parent)
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// The UILabel goes on first, so it is already on the object when the LabelLocalization is added.
// Callers get the LabelLocalization because the views' label fields hold that type and the tests
// read the text through it.
ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>
ProfileLabel(const GameObjectRef& parent, const char* name) {
    auto go = ProfileChild(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
}

// Each curve sits on a child object of its own, so the six curves of one row keep six independent
// Delay values.
ferrox::Ref<UIAnimationCurvesBase> ProfileCurves(const GameObjectRef& parent, const char* name) {
    return ProfileChild(parent, name)->AddComponent<UIAnimationCurvesColor>();
}

// A stat row with its six entrance curves and its amount label.
ferrox::Ref<AP::StatView> ProfileRowView(const char* name) {
    // The row begins as a root object and the view under test moves it under its table. The name
    // passed in is only a starting name: the profile test passes "row" for each of the five rows
    // and later finds them as "b00" to "b04".
    auto go = ProfileChild(nullptr, name);
    auto view = go->AddComponent<AP::StatView>();
    view->AmountLabel = ProfileLabel(go, "Amount");
    view->BackgroundBrightnessCurve = ProfileCurves(go, "Brightness");
    view->BackgroundScaleCurve = ProfileCurves(go, "Scale");
    view->StatNameAlphaCurve = ProfileCurves(go, "Name");
    view->ButtonAlphaCurve = ProfileCurves(go, "Button");
    // This makes a second child called "Amount" beside the label's. The two do not clash, since
    // the view's fields refer to the objects directly and not by name.
    view->AmountLabelAlphaCurve = ProfileCurves(go, "Amount");
    view->BonusLabelAlphaCurve = ProfileCurves(go, "Bonus");
    return view;
}

// The message of the script error `body` raises, or "".
template <class F> std::string ProfileRaised(F&& body) {
    // Only a ferrox::ScriptException is turned into text. A C++ exception of another type, such as
    // the std::bad_cast that the reference cast in ProfileSlots can throw, passes through to the
    // test framework.
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        // The "raised: " prefix makes an error with an empty message still differ from "", the
        // value that callers compare with for "nothing was raised".
        return "raised: " + ferrox::ExceptionMessage(e.Get()) + " (" +
               std::string(e.Get()->GetClass()->name) + ")";
    }
    return "";
}

// Names come in sibling order and from direct children only. The profile test sorts them before
// comparing, so it checks which names the table holds and not the order in which the view added
// them.
std::vector<std::string> ProfileChildNames(const ferrox::Ref<OndraEngine::Transform>& t) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < t->get_childCount(); ++i)
        names.push_back(Text(t->GetChild(i)->get_gameObject()->get_name()));
    return names;
}

// The agents differ only in their rates (9, 5 and 1 on both sides), so at equal levels ace
// outranks bob and bob outranks cid. The scope's boosts, 3 and 1, outrank the lens's single 1, and
// the two rarities give the two frame colours. There is a PvE refill but no PvP one, which the
// rechargers test relies on.
const char* kGear =
    R"(<r refClass="AgentRef" id="ace" nameId="Ace" icon="ace_icon" rate_OFF="9" rate_DEF="9" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="bob" nameId="Bob" icon="bob_icon" rate_OFF="5" rate_DEF="5" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="AgentRef" id="cid" nameId="Cid" icon="cid_icon" rate_OFF="1" rate_DEF="1" tDelta_O="1:1" tDelta_D="1:1"/>
    <r refClass="GearRef" id="scope" nameId="Scope" icon="scope_icon" rarity="Epic" gearClass="Gadgets" statBoostAttack="3" statBoostDefence="1"/>
    <r refClass="GearRef" id="lens" nameId="Lens" icon="lens_icon" rarity="Common" gearClass="Gadgets" statBoostAttack="1"/>
    <r refClass="StoreItemRef" id="pve_refill" type="PveEnergyRefill"/>)";

// The factories handed to the views and view models are built with Static from lambdas that
// capture nothing, so they reach the running test's rules, orders and helpers through s_world. The
// pointer is valid only between SetUp and TearDown, and no factory that reads it may be invoked
// outside that span.
class ProfileViewTest : public AgentsTest {
protected:
    void SetUp() override {
        AgentsTest::SetUp();
        // The records must be loaded first: Load builds the fresh world whose rules, state and
        // orders the factories read through s_world.
        Load(kGear);
        s_world = this;
    }
    void TearDown() override {
        // Cleared before the base class takes the world down, so that the pointer does not outlive
        // the world it leads to.
        s_world = nullptr;
        AgentsTest::TearDown();
    }
    static ferrox::Ref<StatEffects::ShowStatEffects> Effects() {
        return StatEffects::ShowStatEffects::Static([](CoreStat) {});
    }
    // Builds the inventory's view model over the real rules, with the real item view models made
    // on demand. The outer call can use the member rules, but the lambdas inside have no `this`
    // and go through s_world.
    ferrox::Ref<AP::TopInventoryViewModel> Top() {
        return AP::TopInventoryViewModel::New(
            rules, AP::GearItemViewModelFactory::Static([](AP::ProfileGearRef gear) {
                return AP::GearSlotRef(AP::GearItemViewModel::New(
                    s_world->rules, gear,
                    UIIoC::Game::Common::Mappers::RarityToColor::Static([](Rarity r) {
                        // Only the red part is read back by ProfileSlots: 1.0 for Epic, 0.5 for
                        // any other rarity. An empty slot's white also has red 1.0, so an Epic
                        // item and an empty slot are told apart by "on" and "off", not by the
                        // number.
                        return r == Rarity::Epic ? OndraEngine::Color(1.0f, 0.0f, 1.0f, 1.0f)
                                                 : OndraEngine::Color(0.5f, 0.5f, 0.5f, 1.0f);
                    })));
            }),
            AP::AgentItemViewModelFactory::Static(
                [](AP::ProfileAgentRef agent, std::int32_t level) {
                    return AP::AgentSlotRef(AP::AgentItemViewModel::New(agent, level));
                }));
    }

public:
    // A top inventory view with `roots` slot roots per row and its two item templates.
    ferrox::Ref<AP::TopInventoryView> TopView(std::int32_t roots) {
        // Everything the view needs is hung below one root object, so destroying that object
        // removes the roots, the templates and the items together.
        auto go = ProfileChild(nullptr, "TopInventoryItem");
        auto view = go->AddComponent<AP::TopInventoryView>();
        // Gives one row its array of slot roots, named "0", "1" and so on under a holder named
        // after the row. The array's length is what tells the view how many items the row has room
        // for: 7 in the full prefab, 2 in the short one.
        auto rootsOf = [&](const char* row) {
            auto array = AP::SlotRoots::New(roots);
            auto holder = ProfileChild(go, row);
            for (std::int32_t i = 0; i < roots; ++i)
                array[i] = ProfileChild(holder, std::to_string(i).c_str());
            return array;
        };
        view->agentsRoots = rootsOf("agents");
        view->gearGadgets = rootsOf("gadgets");
        view->gearOutfits = rootsOf("outfits");
        view->gearVehicles = rootsOf("vehicles");
        view->gearMelee = rootsOf("melee");
        view->gearHandguns = rootsOf("handguns");
        view->gearSpecial = rootsOf("special");
        view->gearGadgetsButton = ProfileChild(go, "GadgetsButton")->AddComponent<UIButton>();
        view->AgentPrefab = ProfileChild(go, "AgentTemplate");
        auto agentItem = view->AgentPrefab->AddComponent<AP::AgentItemView>();
        agentItem->TrainingLevel = ProfileLabel(view->AgentPrefab, "Level");
        // The template itself is switched off so that it does not count as a shown item; the same
        // is done for the gear template below.
        view->AgentPrefab->SetActive(false);
        view->GearPrefab = ProfileChild(go, "GearTemplate");
        auto gearItem = view->GearPrefab->AddComponent<AP::GearItemView>();
        gearItem->Frame = ProfileChild(view->GearPrefab, "Frame")->AddComponent<UISprite>();
        view->GearPrefab->SetActive(false);
        // The factory clones the template under the parent that the view passes in and returns the
        // clone's own AgentItemView. The lambda needs nothing from the test, so it does not touch
        // s_world.
        view->Setup(nullptr, AP::AgentItemViewFactory::Static(
                                 [](GameObjectRef parent, GameObjectRef prefab) {
                                     auto made = NGUITools::AddChild(parent.Get(), prefab.Get());
                                     return made->GetComponent<AP::AgentItemView>();
                                 }));
        return view;
    }
    // Inline, so the static member can be defined within the class, and shared by all tests of the
    // fixture; SetUp points it at the current one.
    static inline ProfileViewTest* s_world = nullptr;
};

// What stands in a row's slot roots: "-" for an empty root, else the item's active state and
// its agent's level or its frame colour's red (gear).
template <class V> std::vector<std::string> ProfileSlots(const AP::SlotRoots& roots) {
    // Gives one string per root, in root order, looking at the root's first child only. An active
    // agent at training level 1 reads "on 1"; a hidden gear item with a white frame reads "off
    // 1.000000", because std::to_string prints a float with six decimals.
    std::vector<std::string> shown;
    for (std::int32_t i = 0; i < roots.Length(); ++i) {
        auto t = roots[i]->get_transform();
        if (t->get_childCount() == 0) {
            shown.push_back("-");
            continue;
        }
        auto item = t->GetChild(0)->get_gameObject()->GetComponent<V>();
        if (!item) {
            shown.push_back("not an item");
            continue;
        }
        // activeSelf is the item's own switch, whatever its parents' state, so this tells whether
        // the view hid this very item.
        std::string text = item->get_gameObject()->get_activeSelf() ? "on" : "off";
        // Code-made templates clone without their field references: read the item's view model.
        if constexpr (std::is_same_v<V, AP::AgentItemView>)
            text += " " + std::to_string(item->get_viewModel()->trainingLevel()->get_value());
        else
            text +=
                " " +
                std::to_string(
                    dynamic_cast<AP::GearItemViewModel&>(*item->get_viewModel()).FrameColor().r);
        shown.push_back(text);
    }
    return shown;
}

TEST_F(ProfileViewTest, TheProfileTableListsItsItemsInOrderAndAnimatesTheFirstTwoRows) {
    // The registration supplies the profile's view model factory, and the mapper below completes
    // what that factory resolves from the container. Both have to be in place before the Resolve
    // call.
    AP::APDistrributionRegistration().Register(c.Get());
    c->Register<UIIoC::Game::Common::Mappers::CoreStatMapper>([](ferrox::Ref<DI::Container>) {
        return UIIoC::Game::Common::Mappers::CoreStatMapper::Static(
            [](CoreStat) { return S("stat"); });
    });
    // The close action writes to the log, so the check for an empty log at the end of the test
    // shows that it did not run.
    auto profile = c->Resolve<AP::DistributionViewModelFactory>()->Invoke(
        System::Action<>::Static([] { Log().push_back("closed"); }));
    auto go = ProfileChild(nullptr, "DistributionDialog");
    auto view = go->AddComponent<AP::DistributionView>();
    view->table = ProfileChild(go, "Table")->AddComponent<UITable>();
    // Static because the row factory's lambda captures nothing. It keeps its content between runs
    // in one process, hence the clear before use. Rows are stored in the order in which the view
    // asks for them, so s_rows[0] is the first row made.
    static std::vector<ferrox::Ref<AP::StatView>> s_rows;
    s_rows.clear();
    view->Setup(AP::GeneralPlayerInfoFactory::Static([] {
                    return ProfileChild(nullptr, "info")->AddComponent<AP::GeneralPlayerInfoView>();
                }),
                AP::StatViewFactory::Static([] {
                    s_rows.push_back(ProfileRowView("row"));
                    return s_rows.back();
                }),
                AP::StatisticViewFactory::Static([] {
                    return ProfileChild(nullptr, "stats")->AddComponent<AP::StatisticView>();
                }),
                AP::TopInventoryViewFactory::Static([] { return s_world->TopView(7); }),
                AP::RechargersViewFactory::Static([] {
                    return ProfileChild(nullptr, "refills")->AddComponent<AP::RechargersView>();
                }));
    ASSERT_EQ(ProfileRaised([&] { view->set_viewModel(profile); }), "");
    ASSERT_TRUE(view->get_viewModel());
    auto names = ProfileChildNames(view->table->get_transform());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"a", "b00", "b01", "b02", "b03", "b04", "c", "d", "e"}));
    // This has to be an ASSERT: the table of delays below indexes s_rows up to 4.
    ASSERT_EQ(s_rows.size(), 5u);
    // Backgrounds at the delay, name and button 0.1 s later, the labels 0.15 s later; the second
    // row 0.07 s after the first; the rest are not touched.
    const struct {
        std::size_t row;
        float brightness, scale, name, button, amount, bonus;
    } delays[] = {{0, 0.8f, 0.8f, 0.9f, 0.9f, 0.95f, 0.95f},
                  {1, 0.87f, 0.87f, 0.97f, 0.97f, 1.02f, 1.02f},
                  {2, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                  {4, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
    // Row 1 shows the sums: 0.8 + 0.07 = 0.87 for the backgrounds, 0.87 + 0.1 = 0.97 for name and
    // button, 0.87 + 0.15 = 1.02 for the labels. Rows 2 and 4 must still have the 0 their curves
    // were created with.
    for (const auto& d : delays) {
        SCOPED_TRACE(d.row);
        const auto& row = s_rows[d.row];
        EXPECT_FLOAT_EQ(row->BackgroundBrightnessCurve->Delay, d.brightness);
        EXPECT_FLOAT_EQ(row->BackgroundScaleCurve->Delay, d.scale);
        EXPECT_FLOAT_EQ(row->StatNameAlphaCurve->Delay, d.name);
        EXPECT_FLOAT_EQ(row->ButtonAlphaCurve->Delay, d.button);
        EXPECT_FLOAT_EQ(row->AmountLabelAlphaCurve->Delay, d.amount);
        EXPECT_FLOAT_EQ(row->BonusLabelAlphaCurve->Delay, d.bonus);
    }
    // The rows follow the points; the profile never runs its close action.
    EXPECT_EQ(Text(s_rows[0]->AmountLabel->get_nonLocalizedText()), "50");
    // The view lets go of its view model before that is destroyed, and the static list drops its
    // rows before their objects go. The log is checked last so that unbinding and destroying are
    // covered as well.
    view->set_viewModel(nullptr);
    profile->Destroy();
    s_rows.clear();
    OndraEngine::Object::DestroyImmediate(go.Get());
    EXPECT_TRUE(Log().empty());
}

// The base delay is 0.25 s and grows by 0.05 s per row. The third row therefore has its background
// at 0.35, its button at 0.45 and its bonus label at 0.50. Unlike in the profile, all five rows
// are delayed, not just the first two.
TEST_F(ProfileViewTest, TheInGameRowsComeInFiveHundredthsApart) {
    auto dialog = AP::InGameDistributionViewModel::New(
        rules, AP::InGameStatViewModelFactory::Static([](CoreStat stat) {
            return AP::InGameStatRef(
                AP::NewInGameStatViewModel(s_world->rules, s_world->orders, Effects(), stat));
        }),
        System::Action<>::Static([] {}), System::Action<>::Static([] {}));
    auto go = ProfileChild(nullptr, "InGameDistributionDialog");
    auto view = go->AddComponent<AP::InGameDistributionView>();
    view->table = ProfileChild(go, "Table")->AddComponent<UITable>();
    view->Setup(nullptr, AP::InGameStatViewFactory::Static([] { return ProfileRowView("row"); }));
    view->set_viewModel(dialog);
    // The loop reads five entries of _items, so a wrong count must end the test here.
    ASSERT_EQ(view->_items.size(), 5u);
    const float backgrounds[] = {0.25f, 0.30f, 0.35f, 0.40f, 0.45f};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(view->_items[i]->BackgroundScaleCurve->Delay, backgrounds[i]) << i;
        EXPECT_FLOAT_EQ(view->_items[i]->ButtonAlphaCurve->Delay, backgrounds[i] + 0.1f) << i;
        EXPECT_FLOAT_EQ(view->_items[i]->BonusLabelAlphaCurve->Delay, backgrounds[i] + 0.15f) << i;
    }
    view->set_viewModel(nullptr);
    dialog->Destroy();
    OndraEngine::Object::DestroyImmediate(go.Get());
}

// Agents and gear are added out of order of strength: cid, the weakest agent, before ace, and the
// lens before the scope. The scope's two copies must still come ahead of the lens, so the order
// cannot come from the order of adding.
TEST_F(ProfileViewTest, TheTopInventoryFillsItsSlotsStrongestFirstAndHidesEmptyOnes) {
    Own("cid", {1}, 1);
    Own("ace", {1}, 1);
    Own("bob", {1}, 1);
    auto& inventory = *state->inventory;
    inventory.set_Item(reference->Get<M::Reference::Gear::GearRef>(S("lens")), 1);
    inventory.set_Item(reference->Get<M::Reference::Gear::GearRef>(S("scope")), 2);
    auto top = Top();
    auto view = TopView(7);
    ASSERT_EQ(ProfileRaised([&] { view->set_viewModel(top); }), "");
    // The rows are read once with the result thrown away, so that a script error while reading
    // them is reported by its message before the comparisons below read them again.
    ASSERT_EQ(ProfileRaised([&] { ProfileSlots<AP::AgentItemView>(view->agentsRoots); }), "");
    ASSERT_EQ(ProfileRaised([&] { ProfileSlots<AP::GearItemView>(view->gearGadgets); }), "");
    EXPECT_EQ(
        ProfileSlots<AP::AgentItemView>(view->agentsRoots),
        (std::vector<std::string>{"on 1", "on 1", "on 1", "off 0", "off 0", "off 0", "off 0"}));
    // Owned twice: two neighbouring slots; empty slots keep a hidden white item.
    EXPECT_EQ(ProfileSlots<AP::GearItemView>(view->gearGadgets),
              (std::vector<std::string>{"on 1.000000", "on 1.000000", "on 0.500000", "off 1.000000",
                                        "off 1.000000", "off 1.000000", "off 1.000000"}));
    // No gear of this row's class is owned, so its first slot already holds a hidden item.
    EXPECT_EQ(ProfileSlots<AP::GearItemView>(view->gearSpecial)[0], "off 1.000000");
    // The item's frame takes that colour.
    auto gearGo = ProfileChild(nullptr, "GearItem");
    // The cloned items have no Frame to look at, so a separate view with its own sprite is bound
    // to the view model of slot 2, the lens. Its frame must turn to the Common colour, red 0.5.
    // The view model still belongs to the inventory, so this view only lets go of it and does not
    // destroy it.
    auto gearView = gearGo->AddComponent<AP::GearItemView>();
    gearView->Frame = ProfileChild(gearGo, "Frame")->AddComponent<UISprite>();
    gearView->set_viewModel(dynamic_cast<AP::GearItemView&>(*view->gearGadgets[2]
                                                                 ->get_transform()
                                                                 ->GetChild(0)
                                                                 ->get_gameObject()
                                                                 ->GetComponent<AP::GearItemView>())
                                .get_viewModel());
    EXPECT_FLOAT_EQ(gearView->Frame->get_color().r, 0.5f);
    EXPECT_TRUE(gearGo->get_activeSelf());
    gearView->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(gearGo.Get());
    // A gear-class tap changes nothing.
    ASSERT_EQ(ProfileRaised([&] { view->gearGadgetsButton->OnClick(); }), "");
    EXPECT_TRUE(Log().empty());
    // A fourth agent: the next slot shows it at once.
    ASSERT_EQ(ProfileRaised([&] { Own("cid", {1}, 1); }), "");
    // Own makes a new agent on each call, so a second "cid" is a fourth agent and not a change to
    // the first. The rules' event is what tells the view model to look again; slot 3 then turns
    // from "off 0" to "on 1".
    ASSERT_EQ(ProfileRaised([&] { rules->ThrowEvent(); }), "");
    EXPECT_EQ(ProfileSlots<AP::AgentItemView>(view->agentsRoots)[3], "on 1");
    view->set_viewModel(nullptr);
    top->Destroy();
    OndraEngine::Object::DestroyImmediate(view->get_gameObject().Get());
}

TEST_F(ProfileViewTest, APrefabShortOfSlotRootsHidesTheItemsItHasNoRootFor) {
    Own("ace", {1}, 1);
    Own("bob", {1}, 1);
    Own("cid", {1}, 1);
    auto top = Top();
    // With two roots and three agents, the first two fill the row and the third has nowhere to go.
    // Setting the view model must cope with that without a script error.
    auto view = TopView(2);
    ASSERT_EQ(ProfileRaised([&] { view->set_viewModel(top); }), "");
    EXPECT_EQ(ProfileSlots<AP::AgentItemView>(view->agentsRoots),
              (std::vector<std::string>{"on 1", "on 1"}));
    // The third agent and the empty slots stay under the view itself, hidden.
    std::int32_t shownOutside = 0;
    // Walks the view's direct children. Row holders and buttons have no AgentItemView and drop
    // out, which leaves the template and the items without a root.
    auto self = view->get_transform();
    for (std::int32_t i = 0; i < self->get_childCount(); ++i)
        if (auto item = self->GetChild(i)->get_gameObject()->GetComponent<AP::AgentItemView>())
            if (item->get_gameObject()->get_activeSelf() &&
                item->get_gameObject().Get() != view->AgentPrefab.Get())
                ++shownOutside;
    EXPECT_EQ(shownOutside, 0);
    // Unbinding and destroying are checked for script errors too, since the items without a root
    // have to be released like the others.
    EXPECT_EQ(ProfileRaised([&] {
                  view->set_viewModel(nullptr);
                  top->Destroy();
                  OndraEngine::Object::DestroyImmediate(view->get_gameObject().Get());
              }),
              "");
}

TEST_F(ProfileViewTest, TheRechargersShowTheirCountsAndHideARefillTheStoreLacks) {
    // Two refills are owned and energy is set to 10, below its maximum, so using one makes sense
    // and the button is enabled.
    state->inventory->set_Item(reference->Get<M::Reference::Items::ItemRef>(S("pve_refill")), 2);
    state->curStats->set_Item(CoreStat::EPvE, 10);
    auto refills = AP::RechargersViewModel::New(rules, orders);
    auto go = ProfileChild(nullptr, "RechargersItem");
    auto view = go->AddComponent<AP::RechargersView>();
    view->EnergyOwned = ProfileLabel(go, "Energy");
    view->StaminaOwned = ProfileLabel(go, "Stamina");
    view->UseEnergyButton = ProfileChild(go, "UseEnergy")->AddComponent<UIButton>();
    view->UseStaminaButton = ProfileChild(go, "UseStamina")->AddComponent<UIButton>();
    view->set_viewModel(refills);
    // The bracketed parts are NGUI colour tags around the caption; the owned count, 2, stands
    // after them in the label's normal colour.
    EXPECT_EQ(Text(view->EnergyOwned->get_nonLocalizedText()), "[05ffff]IDS_OWNED:[-] 2");
    EXPECT_TRUE(view->UseEnergyButton->get_isEnabled());
    EXPECT_TRUE(view->UseEnergyButton->get_gameObject()->get_activeSelf());
    // The store has no PvP refill: its line is hidden and its button sends nothing.
    EXPECT_FALSE(view->StaminaOwned->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->UseStaminaButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->UseStaminaButton->get_isEnabled());
    // UseStoreItem of LocalOrders only writes to the log. The click therefore leaves both the
    // count and the energy as they were, and the test has to fill the energy itself for the next
    // step.
    view->UseEnergyButton->OnClick();
    EXPECT_EQ(Log(), std::vector<std::string>{"use pve_refill"});
    // Full energy: the button is disabled.
    state->curStats->set_Item(CoreStat::EPvE, rules->GetEffectiveCoreMaxStat(CoreStat::EPvE));
    // The state was written directly, so the event must be raised by hand for the view to follow.
    // Two refills are still owned, which leaves full energy as the reason for the disabled button.
    rules->ThrowEvent();
    EXPECT_FALSE(view->UseEnergyButton->get_isEnabled());
    view->set_viewModel(nullptr);
    refills->Destroy();
    OndraEngine::Object::DestroyImmediate(go.Get());
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing
