// The opening's view over hand-built prefabs and the real play rules: the database phase of a
// seeded opening played on engine frames (every tile appears, shuffles and is selected; the
// reward tiles end on their rewards; the fanfare follows only when every tile is done), the
// carousel's arrows and the centred agent, the fanfare timeline's delays for one and for
// several cards, and an opening of a box without agents.
#include "DialogsTestWorld.h"

#include "Ferrox/Bindings/ScriptRandom.h"
#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxDialog.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxOpen.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxOpenView.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxPurchase.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxRegistration.h"
#include "UI/Shell/Icons/IconSetter.h"
#include "UI/Shell/Navigation/ScreenReport.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/UICenterOnChild.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Testing {

// Remembers every portrait asked of each texture widget.
class RecordingIconSetter final : public System::Object, public Asset::IIconSetter {
    FERROX_CLASS(RecordingIconSetter, System::Object)
public:
    // Built without a widget; the factory lambda in Show sets target before handing the setter
    // over, so portraits are filed under the widget they were asked for.
    RecordingIconSetter() = default;
    UITexture* target = nullptr;
    // Appends the id to the list of the target widget, so the list keeps the order of the
    // requests: front() is the first portrait asked for and back() the last. The icon reference is
    // ignored, and a type other than "list_item" fails the running test without stopping it.
    void SetIcon(System::String* iconid, System::String* iconType,
                 ferrox::Ref<Asset::Icon>) override {
        Asked()[target].push_back(ferrox::ToUtf8(iconid));
        EXPECT_EQ(ferrox::ToUtf8(iconType), "list_item");
    }
    // One map shared by all setters and kept for the whole process, since the view creates a
    // setter per texture and the tests need them together. It is keyed by raw widget pointer, so
    // entries outlive their widgets until someone clears the map. Looking a widget up with
    // operator[] adds an empty entry for it, which matters to a test that expects the map to be
    // empty.
    static std::map<UITexture*, std::vector<std::string>>& Asked() {
        static std::map<UITexture*, std::vector<std::string>> asked;
        return asked;
    }
};

FERROX_DESCRIBE(RecordingIconSetter) {
    builder.AddFlags(ferrox::kClassSealed);
    // The interface has to be listed here as well as in the C++ base list, so that the runtime's
    // own description of the class carries it.
    builder.AddInterface(ferrox::ClassOf<Asset::IIconSetter>());
}

// A copy of an object made in the scene gets its behaviours but not their field values (a
// loaded prefab carries them as data); this helper, on the prefab's root, fills the tile's and
// the card's widget fields from the copy's own children when the copy wakes.
class PrefabFields final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(PrefabFields, OndraEngine::FerroxBehaviour)
public:
    PrefabFields() = default;
    // Looks through the direct children in sibling order and stops at the first one with the given
    // name, so a deeper object is not found and a second child of the same name is ignored. Gives
    // null when no child has the name.
    template <class C> ferrox::Ref<C> Find(const char* name) {
        ferrox::Ref<OndraEngine::Transform> t = get_transform();
        for (std::int32_t i = 0; i < t->get_childCount(); ++i) {
            ferrox::Ref<OndraEngine::GameObject> go = t->GetChild(i)->get_gameObject();
            if (Text(go->get_name()) == name)
                return go->GetComponent<C>();
        }
        return nullptr;
    }
    // One helper serves both prefabs: the view component found on the root decides which set of
    // fields is filled. The names looked up here must match the child names given in SetUp; a
    // renamed child leaves its field null.
    void Awake() {
        ferrox::Ref<OndraEngine::GameObject> go = get_gameObject();
        if (auto tile = go->GetComponent<MysteryBoxOpen::MysteryBoxOpenItemView>()) {
            tile->Image = Find<UITexture>("Image");
            tile->Question = Find<UISprite>("Question");
            tile->CurvesAlphaAppear = Find<UIAnimationCurvesColor>("Appear");
            tile->QuestionAlpha = Find<UIAnimationCurvesColor>("QuestionAlpha");
            tile->AgentImageAlphaCurve = Find<UIAnimationCurvesColor>("ImageAlpha");
            tile->BlinkCurve = Find<UIAnimationCurvesColor>("Blink");
            tile->GoAwayCurve = Find<UIAnimationCurvesScale>("GoAway");
        }
        if (auto card = go->GetComponent<MysteryBoxOpen::MysteryBoxFanfareItemView>()) {
            card->PositionCurve = Find<UIAnimationCurvesPosition>("Position");
            card->TrainingLevelLabel = Find<UILabel>("Training");
            card->LevelLabel = Find<UILabel>("Level");
            card->LevelMaxLabel = Find<UILabel>("LevelMax");
        }
    }
};

FERROX_DESCRIBE(PrefabFields) {
    builder.AddFlags(ferrox::kClassSealed);
    // Awake is not marked as an override, so this entry is what makes it known to the runtime by
    // name.
    FERROX_METHOD(builder, Awake);
}

// Stands outside the unnamed namespace below, so code elsewhere can call it. Both classes have to
// be registered before a test creates a setter or adds PrefabFields to an object.
void RegisterOpeningViewTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RecordingIconSetter>(image, "Vorn.Tarnwick.Tests");
    ferrox::RegisterClass<PrefabFields>(image, "Vorn.Tarnwick.Tests");
}

namespace TARNWICK_TEST_UNIT {
namespace {

namespace Box = MysteryBoxDialog;
namespace Open = MysteryBoxOpen;
namespace Purchase = MysteryBoxPurchase;
namespace GA = ::Vorn::UI::GameActions;
namespace Ref = Tarnwick::Game::Model::Reference;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using CurveRef = ferrox::Ref<UIAnimationCurvesBase>;

// Three rarities, one agent of each, and one box whose contents are tied to it by the shared
// packageTag "pk". The weights add up to 100 (70 + 20 + 10). The icons i1 to i3 are the portraits
// a tile may show. All three sale prices differ from the regular ones (80 for 100, 200 for 250,
// 700 for 800), so a test that needs an unchanged price has to alter the record.
const char* const kBoxRecords =
    R"(<r refClass="AgentRarityRef" id="rc" rarity="Common" t1_cap="5"/>
    <r refClass="AgentRarityRef" id="rr" rarity="Rare" t1_cap="5"/>
    <r refClass="AgentRarityRef" id="re" rarity="Epic" t1_cap="5"/>
    <r refClass="AgentRef" id="a1" rarity="Common" icon="i1" nameId="Ann" rate_OFF="1" rate_DEF="1" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="AgentRef" id="a2" rarity="Rare" icon="i2" nameId="Bob" rate_OFF="2" rate_DEF="2" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="AgentRef" id="a3" rarity="Epic" icon="i3" nameId="Cid" rate_OFF="3" rate_DEF="3" tDelta_O="1:0" tDelta_D="1:0"/>
    <r refClass="MysteryBoxRef" id="box" type="MboxAgent" packageTag="pk" keysCount="1" keysCount3="3" keysCount10="10" price_HC="100" price_HC3="250" price_HC10="800" saleprice_HC="80" saleprice_HC3="200" saleprice_HC10="700" isOnSale="true" hasPack10="true"/>
    <r refClass="PackageItemRef" id="p1" packageTag="pk" itemId="a1" quantity="1" weight="70" displayOrder="1"/>
    <r refClass="PackageItemRef" id="p2" packageTag="pk" itemId="a2" quantity="1" weight="20" displayOrder="2"/>
    <r refClass="PackageItemRef" id="p3" packageTag="pk" itemId="a3" quantity="1" weight="10" displayOrder="3"/>)";

// A null parent leaves the object at the top of the scene. With a parent, the false argument keeps
// the local transform as it is instead of preserving the world position.
GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    if (parent)
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// Makes a named child holding one component and returns the component, so the caller can assign it
// straight to a field of the view.
template <class C> ferrox::Ref<C> Part(const GoRef& parent, const char* name) {
    return Child(parent, name)->AddComponent<C>();
}

using Label = UIIoC::Common::Localization::LabelLocalization;
// Puts both components on the same object, the text widget first, so it is already there when the
// localisation behaviour is added. The latter is returned, as the view's fields for such labels
// hold it.
ferrox::Ref<Label> LabelPart(const GoRef& parent, const char* name) {
    GoRef go = Child(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<Label>();
}

// Holds the two prefabs and the screen built from them. A test calls Opening for a view model,
// then Show to build and bind the screen, then steps frames; at the end it unbinds the view and
// destroys the model itself, leaving the objects to TearDown.
class OpeningViewTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The script generator is shared state: a copy is taken before seeding and put back in
        // TearDown, so the fixed seed makes these tests repeatable without changing the sequence
        // other tests see.
        saved = GetScriptRandom();
        GetScriptRandom().Seed(4321);
        // The map outlives a test, and a new widget could get the address of an old one; leftover
        // entries would then spoil the count of 31 portraits per tile.
        RecordingIconSetter::Asked().clear();
        // The prefabs hang under their own parent and not under the screen, so a test can destroy
        // its screen and build another from the same prefabs.
        prefabs = Child(nullptr, "Prefabs");
        // The tile: a portrait, the face-down mark, the curves of its steps (no keys: each
        // ends when its delay has passed).
        tilePrefab = Child(prefabs, "Tile");
        tilePrefab->AddComponent<Open::MysteryBoxOpenItemView>();
        Part<UITexture>(tilePrefab, "Image");
        Part<UISprite>(tilePrefab, "Question");
        Part<UIAnimationCurvesColor>(tilePrefab, "Appear");
        Part<UIAnimationCurvesColor>(tilePrefab, "QuestionAlpha");
        Part<UIAnimationCurvesColor>(tilePrefab, "ImageAlpha");
        Part<UIAnimationCurvesColor>(tilePrefab, "Blink");
        Part<UIAnimationCurvesScale>(tilePrefab, "GoAway");
        // Added last, when the children it looks up by name already exist, so an Awake that runs
        // on the prefab itself finds them too.
        tilePrefab->AddComponent<PrefabFields>();
        cardPrefab = Child(prefabs, "Card");
        cardPrefab->AddComponent<Open::MysteryBoxFanfareItemView>();
        Part<UIAnimationCurvesPosition>(cardPrefab, "Position");
        for (const char* label : {"Training", "Level", "LevelMax"})
            Part<UILabel>(cardPrefab, label);
        cardPrefab->AddComponent<PrefabFields>();
    }
    void TearDown() override {
        // The tests that build several screens destroy each one themselves and set root to null,
        // so there may be nothing left to remove here.
        if (root)
            OndraEngine::Object::DestroyImmediate(root.Get());
        OndraEngine::Object::DestroyImmediate(prefabs.Get());
        GetScriptRandom() = saved;
        EngineApiTest::TearDown();
    }

    // Builds the model the way the game's registration does, from an event carrying the box, the
    // agents it can give and the rewards won. Rewards repeat the agent list in turn: with three
    // agents, rewards 0 to 4 are agents 0, 1, 2, 0, 1. With withAgents false the list is empty, so
    // rewards must be 0, or the remainder would divide by zero.
    static ferrox::Ref<Open::MysteryBoxOpenViewModel> Opening(World& w, std::int32_t rewards,
                                                              bool withAgents = true) {
        Box::MysteryBoxRegistration().Register(w.container.Get());
        ferrox::Ref<Open::EvtShowMysteryBoxOpen> evt = ferrox::New<Open::EvtShowMysteryBoxOpen>();
        evt->mysteryBox = w.reference->Get<Ref::Prizes::MysteryBoxRef>(S("box"));
        evt->allAgents = Box::AgentList::New();
        if (withAgents)
            Purchase::FillAllAgents(evt->mysteryBox.Get(), *evt->allAgents);
        evt->rewards = Box::AgentList::New();
        for (std::int32_t i = 0; i < rewards; ++i)
            evt->rewards->Add((*evt->allAgents)[i % evt->allAgents->Count()]);
        auto vm = Open::MysteryBoxOpenRegistration::MakeViewModel(w.container.Get(), evt,
                                                                  Recording("openClose"));
        // MakeViewModel's result is cast to the concrete class because the tests need members such
        // as Destroy and OnDatabaseAnimationFinished. If the type were different, the returned
        // reference would be null.
        return ferrox::Ref<Open::MysteryBoxOpenViewModel>(
            dynamic_cast<Open::MysteryBoxOpenViewModel*>(vm.Get()));
    }

    // The screen as its prefab lays it out, wired to the view model.
    // With `centring`, the cards' grid carries the carousel's centring under a scroll view.
    ferrox::Ref<Open::MysteryBoxOpenView> Show(ferrox::Ref<Open::MysteryBoxOpenViewModel> vm,
                                               bool centring = false) {
        root = Child(nullptr, "MysteryBoxOpenDialog");
        // The component is added to a bare object first and its fields are filled afterwards, so
        // nothing here is ready for use until Setup and set_viewModel at the end.
        view = root->AddComponent<Open::MysteryBoxOpenView>();
        view->CloseButton = Part<UIButton>(root, "Close");
        view->DatabaseGroup = Child(root, "Database");
        view->ItemsRoot = Part<UIWidgetGrid>(view->DatabaseGroup, "Items");
        view->ItemPrefab = tilePrefab;
        view->FanfareGroup = Child(root, "Fanfare");
        // Both layouts give the view an AgentsRoot grid, but without centring AgentsScroll and
        // AgentsScrollCenter stay unset, and the view has to keep track of the centred card by
        // itself.
        if (centring) {
            ferrox::Ref<OndraEngine::GameObject> scroll = Child(view->FanfareGroup, "Scroll");
            scroll->AddComponent<UIPanel>()->set_baseClipRegion({0, 0, 600, 300});
            view->AgentsScroll = scroll->AddComponent<UIScrollView>();
            view->AgentsScroll->movement = UIScrollViewMovement::Horizontal;
            // With the restriction off, the scroll view does not pull its content back to the
            // panel's edges, so the first and last cards can also be brought to the middle.
            view->AgentsScroll->restrictWithinPanel = false;
            view->AgentsRoot = Part<UIWidgetGrid>(scroll, "Agents");
            view->AgentsScrollCenter =
                view->AgentsRoot->get_gameObject()->AddComponent<UICenterOnChild>();
        } else {
            view->AgentsRoot = Part<UIWidgetGrid>(view->FanfareGroup, "Agents");
        }
        view->FanfareItemPrefab = cardPrefab;
        view->MoveLeftButton = Part<UIButton>(view->FanfareGroup, "Left");
        view->MoveRightButton = Part<UIButton>(view->FanfareGroup, "Right");
        view->AgentNameLabel = LabelPart(view->FanfareGroup, "Name");
        view->AgentRealNameLabel = Part<UILabel>(view->FanfareGroup, "RealName");
        view->AgentOffenseLabel = Part<UILabel>(view->FanfareGroup, "Offense");
        view->AgentDefenseLabel = Part<UILabel>(view->FanfareGroup, "Defense");
        view->ShortButtons = Child(view->FanfareGroup, "Short");
        view->FreeButton = Part<UIButton>(view->ShortButtons, "Free");
        view->FreeButtonLabel = LabelPart(view->FreeButton->get_gameObject(), "Label");
        view->Buy1Button = Part<UIButton>(view->ShortButtons, "Buy1");
        view->Buy1ButtonPrice = LabelPart(view->ShortButtons, "Price1");
        view->Buy3ButtonPrice = LabelPart(view->ShortButtons, "Price3");
        view->Buy10ButtonPrice = LabelPart(view->ShortButtons, "Price10");
        view->LongButtons = Child(view->FanfareGroup, "Long");
        view->FreeButtonLong = Part<UIButton>(view->LongButtons, "Free");
        view->FreeButtonLabelLong = LabelPart(view->FreeButtonLong->get_gameObject(), "Label");
        view->Buy1ButtonLong = Part<UIButton>(view->LongButtons, "Buy1");
        // The short and long button sets are alternatives. Hiding the long one makes the short set
        // the one in use, which the timeline test relies on when it expects the SB curve to play
        // and the LB curve to be left out.
        view->LongButtons->SetActive(false);
        // No delays are set on these curves here, so the values the timeline test reads later are
        // the ones the view has written.
        view->RibbonWhiteCurve = Part<UIAnimationCurvesColor>(view->FanfareGroup, "Ribbon");
        view->ArrowsAlphaCurve = Part<UIAnimationCurvesColor>(view->FanfareGroup, "Arrows");
        view->AgentInfoBgWhiteCurve = Part<UIAnimationCurvesColor>(view->FanfareGroup, "Info");
        view->WinAppearCurve = Part<UIAnimationCurvesColor>(view->FanfareGroup, "Win");
        view->SB_BuyButton3PositionCurve =
            Part<UIAnimationCurvesPosition>(view->ShortButtons, "SB3");
        view->LB_BuyButton2PositionCurve =
            Part<UIAnimationCurvesPosition>(view->LongButtons, "LB2");
        // Setup must come before the model is bound, because the tiles made on binding get their
        // portraits through this factory. Each call creates a fresh setter tied to one texture;
        // the lambda's second argument is not used.
        view->Setup(Asset::IconSetterFactory::Static(
                        [](ferrox::Ref<UITexture> texture,
                           ferrox::Ref<System::Object>) -> ferrox::Ref<System::Object> {
                            auto setter = ferrox::New<RecordingIconSetter>();
                            setter->target = texture.Get();
                            return setter;
                        }),
                    nullptr, nullptr, nullptr, nullptr);
        // Bound last: binding creates the twelve tiles from ItemPrefab and fills the price labels
        // at once, without waiting for a frame, so the fields it reads must already be wired.
        view->set_viewModel(vm);
        return view;
    }

    // Reads the grid's children afresh on each call, in sibling order. A child without the tile
    // component gives a null entry, which ExpectPortraits checks for.
    std::vector<ferrox::Ref<Open::MysteryBoxOpenItemView>> Tiles() {
        std::vector<ferrox::Ref<Open::MysteryBoxOpenItemView>> tiles;
        ferrox::Ref<OndraEngine::Transform> items = view->ItemsRoot->get_transform();
        for (std::int32_t i = 0; i < items->get_childCount(); ++i)
            tiles.push_back(
                items->GetChild(i)->get_gameObject()->GetComponent<Open::MysteryBoxOpenItemView>());
        return tiles;
    }

    // Frames of 0.02 s until the opening reaches its fanfare (at most `limit` seconds); the
    // seconds it took.
    float RunToFanfare(Open::MysteryBoxOpenViewModel& vm, float limit) {
        // Time is counted by adding 0.02 per Frame() call, not read from the engine. Running out
        // of time is no failure here: the function just returns about `limit`, so the caller must
        // check the state or the time. An opening already in its fanfare gives 0.
        float t = 0.0f;
        while (vm.state()->get_value() != Open::MysteryBoxOpenState::Fanfare && t < limit) {
            Frame();
            t += 0.02f;
        }
        return t;
    }

    // Every tile ends on a portrait the box can give, a reward tile on its own reward; each
    // asked for one portrait to appear and thirty while shuffling.
    void ExpectPortraits(Open::MysteryBoxOpenViewModel& vm, std::int32_t rewards) {
        ferrox::Ref<Box::AgentList> won = vm.QueryAgents();
        // Collects the reward numbers seen on tiles. A failed insert means that two tiles claim
        // the same reward.
        std::set<std::int32_t> rewardSlots;
        for (const auto& tile : Tiles()) {
            ASSERT_TRUE(tile);
            // A negative index marks a tile that carries no reward; otherwise it is a position in
            // the list from QueryAgents.
            const std::int32_t reward = tile->get_viewModel()->rewardIndex()->get_value();
            const std::vector<std::string>& asked = RecordingIconSetter::Asked()[tile->Image.Get()];
            // An ASSERT in a helper leaves only the helper, so the calling test carries on after a
            // failure here.
            ASSERT_EQ(asked.size(), 31u) << "one to appear, thirty shuffling";
            if (reward >= 0) {
                EXPECT_TRUE(rewardSlots.insert(reward).second) << "two tiles on reward " << reward;
                EXPECT_EQ(asked.back(), Text((*won)[reward]->icon));
                // A reward tile shows its own reward twice: it appears with that portrait,
                // shuffles through others and comes back to it.
                EXPECT_EQ(asked.front(), Text((*won)[reward]->icon));
            } else {
                EXPECT_TRUE(asked.back() == "i1" || asked.back() == "i2" || asked.back() == "i3")
                    << asked.back();
            }
        }
        // There are twelve tiles, so the number of reward tiles is capped: 3 rewards give 3 and 15
        // give 12. Together with the duplicate check this shows that none was dropped or doubled.
        EXPECT_EQ(rewardSlots.size(), static_cast<std::size_t>(std::min(rewards, 12)));
    }

    // The generator's state from before the seeding, written back in TearDown.
    ScriptRandom saved;
    GoRef prefabs, tilePrefab, cardPrefab, root;
    // The view made by the latest Show. Tiles() reads it, so Show has to run first.
    ferrox::Ref<Open::MysteryBoxOpenView> view;
};

TEST_F(OpeningViewTest, EveryTileAppearsShufflesAndIsSelectedBeforeTheFanfare) {
    World w(kBoxRecords);
    auto vm = Opening(w, 3);
    Show(vm);
    const auto tiles = Tiles();
    // Checked directly after Show, before any frame, so this is the state in which the opening
    // starts.
    ASSERT_EQ(tiles.size(), 12u);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Names are padded to two digits, so tile 9 is "09" and tile 10 is "10", and sorting by
        // name keeps the order of creation.
        EXPECT_EQ(Text(tiles[i]->get_gameObject()->get_name()),
                  (i < 10 ? "0" : "") + std::to_string(i));
        // The copy's own portrait, not the prefab's.
        EXPECT_EQ(tiles[i]->Image->get_transform()->get_parent().Get(),
                  tiles[i]->get_transform().Get());
        // Each tile starts 0.07 s after the one before it: tile 0 at once, tile 11 at 0.77 s.
        EXPECT_FLOAT_EQ(tiles[i]->AnimationDelay, 0.07f * static_cast<float>(i));
        EXPECT_TRUE(tiles[i]->Question->get_gameObject()->get_activeSelf());
        EXPECT_FALSE(tiles[i]->Image->get_gameObject()->get_activeSelf());
    }
    EXPECT_TRUE(view->DatabaseGroup->get_activeSelf());
    EXPECT_FALSE(view->FanfareGroup->get_activeSelf());
    // Closing is barred while the tiles play and allowed again in the fanfare, as checked further
    // down.
    EXPECT_FALSE(view->CloseButton->get_isEnabled());
    // The waits alone (0.75 s, the last tile's 0.77 s stagger, thirty 0.1 s steps, 0.25 s,
    // 0.65 s and 0.1 s) come to about 6.4 s.
    const float took = RunToFanfare(*vm, 20.0f);
    // The lower bound is about 315 frames and would catch a fanfare that did not wait for the
    // tiles. The upper bound also catches a stall, since a run that hits the limit returns about
    // 20.
    EXPECT_GT(took, 6.3f);
    EXPECT_LT(took, 9.0f);
    // These are the handles taken before the run, so the same tiles must have turned over in
    // place; a rebuilt set would not pass.
    for (const auto& tile : tiles) {
        EXPECT_TRUE(tile->Image->get_gameObject()->get_activeSelf());
        EXPECT_FALSE(tile->Question->get_gameObject()->get_activeSelf());
        EXPECT_EQ(tile->animation()->actionState(), GA::ActionState::Finished);
    }
    ExpectPortraits(*vm, 3);
    EXPECT_FALSE(view->DatabaseGroup->get_activeSelf());
    EXPECT_TRUE(view->FanfareGroup->get_activeSelf());
    EXPECT_TRUE(view->CloseButton->get_isEnabled());
    // The view lets go of the model before the model is destroyed, so it is not left bound to a
    // dead one while its objects still exist. The other tests end in the same order.
    view->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(OpeningViewTest, FifteenRewardsFillTheTwelveTilesAndAllFifteenCards) {
    World w(kBoxRecords);
    auto vm = Opening(w, 15);
    Show(vm);
    ASSERT_EQ(Tiles().size(), 12u);
    RunToFanfare(*vm, 20.0f);
    // RunToFanfare returns quietly at its limit, so the state is asserted before anything is read
    // from the fanfare.
    ASSERT_EQ(vm->state()->get_value(), Open::MysteryBoxOpenState::Fanfare);
    ExpectPortraits(*vm, 15);
    // Unlike the tiles, the cards are not capped at twelve: all fifteen rewards get one, including
    // the three that had no tile.
    EXPECT_EQ(view->AgentsRoot->get_transform()->get_childCount(), 15);
    view->set_viewModel(nullptr);
    vm->Destroy();
}

// The arrows move the carousel one card at a time: through the prefab's centring (its scroll
// view springs to the card) or, on a prefab without one, by the view itself.
TEST_F(OpeningViewTest, TheArrowsFollowTheCentredCardAndTheAgentShown) {
    for (const bool centring : {false, true}) {
        SCOPED_TRACE(centring ? "with the centring" : "without the centring");
        World w(kBoxRecords);
        auto vm = Opening(w, 3);
        Show(vm, centring);
        RunToFanfare(*vm, 20.0f);
        // One more frame after the state change lets the carousel settle on its first card before
        // anything is checked.
        Frame();
        ferrox::Ref<OndraEngine::Transform> cards = view->AgentsRoot->get_transform();
        ASSERT_EQ(cards->get_childCount(), 3);
        EXPECT_EQ(Text(cards->GetChild(2)->get_gameObject()->get_name()), "02");
        // An arrow that leads nowhere stays visible. It is disabled, as the first step below
        // shows, and not hidden as it is with a single card.
        EXPECT_TRUE(view->MoveLeftButton->get_gameObject()->get_activeSelf());
        ferrox::Ref<Box::AgentList> won = vm->QueryAgents();
        // One move and the state expected after it: the index of the centred card and which arrows
        // are enabled.
        struct Step {
            std::int32_t click; // -1 left, +1 right, 0 none
            std::int32_t centred;
            bool left, right;
        };
        // The walk goes 0, 1, 2 and back to 1 and 0, so both ends and both directions are covered.
        // Left is disabled on card 0, right on card 2, and both are enabled on card 1.
        for (const Step& s :
             {Step{0, 0, false, true}, Step{1, 1, true, true}, Step{1, 2, true, false},
              Step{-1, 1, true, true}, Step{-1, 0, false, true}}) {
            if (s.click)
                EventDelegate::Execute(s.click < 0 ? view->MoveLeftButton->onClick.Get()
                                                   : view->MoveRightButton->onClick.Get());
            // The frame after the click gives the view time to pass the new centre on to the model
            // and the arrows before they are compared.
            Frame();
            ferrox::Ref<OndraEngine::GameObject> card =
                cards->GetChild(s.centred)->get_gameObject();
            EXPECT_EQ(view->CenteredObject().Get(), card.Get());
            if (centring) {
                // The centring component and the view must agree on the card, or the arrows and
                // the texts would follow different ones.
                EXPECT_EQ(view->AgentsScrollCenter->get_centeredObject().Get(), card.Get());
                auto spring = view->AgentsScroll->get_gameObject()->GetComponent<SpringPanel>();
                EXPECT_TRUE(OndraEngine::IsAlive(spring)) << "the scroll springs to the card";
            }
            EXPECT_EQ(view->MoveLeftButton->get_isEnabled(), s.left) << s.centred;
            EXPECT_EQ(view->MoveRightButton->get_isEnabled(), s.right) << s.centred;
            // The three rewards are three different agents, so the name tells which card the model
            // is describing.
            EXPECT_EQ(Text(vm->agentName()->get_value()), Text((*won)[s.centred]->nameId));
        }
        if (centring) {
            // The centring's own choice (after a drag) is the card the view describes.
            view->AgentsScrollCenter->CenterOn(cards->GetChild(2));
            // The walk ended on card 0, so this jump to card 2 skips a card, which a single arrow
            // click does not do. The view has to pick the change up from the centring component.
            Frame();
            EXPECT_EQ(Text(vm->agentName()->get_value()), Text((*won)[2]->nameId));
            EXPECT_FALSE(view->MoveRightButton->get_isEnabled());
        }
        // Unwired, the arrows no longer move anything.
        view->set_viewModel(nullptr);
        EXPECT_EQ(view->MoveRightButton->onClick->Count(), 0);
        vm->Destroy();
        // The screen is destroyed inside the loop so that the next pass starts with a new one;
        // clearing root afterwards keeps TearDown from destroying it again.
        OndraEngine::Object::DestroyImmediate(root.Get());
        root = nullptr;
    }
}

TEST_F(OpeningViewTest, TheTimelineWaitsForTheArrowsOnlyWhenThereAreSeveralCards) {
    // The number of cards, whether arrows are expected, and the delay of the agent info, from
    // which the later delays are worked out.
    struct Case {
        std::int32_t rewards;
        bool arrows;
        float info;
    };
    namespace Report = Vorn::Tarnwick::UIIoC::Game::Common::ScreenReport;
    // The win and button delays follow the info delay: for one card 0.3, 0.55 and 0.8 s, for two
    // cards 0.6, 0.85 and 1.1 s.
    for (const Case& k : {Case{1, false, 0.3f}, Case{2, true, 0.6f}}) {
        // Whoever watches the interface hears of the fanfare only once it has all flown in.
        std::vector<std::string> reported;
        // The sink is global and writes into this pass's vector by reference, so it is replaced
        // with an empty one at the end of the pass, before the vector goes away.
        Report::SetSink([&reported](Report::ScreenEvent event, std::string_view state) {
            reported.push_back((event == Report::ScreenEvent::Entered ? "entered " : "shown ") +
                               std::string(state));
        });
        World w(kBoxRecords);
        auto vm = Opening(w, k.rewards);
        Show(vm);
        // Jumps straight to the fanfare by reporting the tile phase as finished, so this test does
        // not step through the shuffling.
        vm->OnDatabaseAnimationFinished();
        Frame();
        EXPECT_TRUE(reported.empty());
        EXPECT_EQ(view->MoveLeftButton->get_gameObject()->get_activeSelf(), k.arrows);
        EXPECT_EQ(view->MoveRightButton->get_gameObject()->get_activeSelf(), k.arrows);
        // The fanfare is a sequence with a single entry, a group whose actions start together. The
        // order on screen therefore comes from the delays of the curves and not from the order of
        // the actions.
        auto* sequence = dynamic_cast<GA::ActionSequence*>(view->fanfareAnimation().Get());
        ASSERT_TRUE(sequence);
        ASSERT_EQ(sequence->actions->get_Count(), 1);
        auto* together = dynamic_cast<GA::ActionAccord*>(sequence->actions->get_Item(0).Get());
        ASSERT_TRUE(together);
        std::set<System::Object*> played;
        // Gathers the curves the group plays. Actions of another kind fail the cast and are passed
        // over.
        for (std::int32_t i = 0; i < together->actions->get_Count(); ++i)
            if (auto* curves =
                    dynamic_cast<GA::ActionCurves*>(together->actions->get_Item(i).Get()))
                played.insert(curves->_curves.Get());
        // Compares by object identity, so it tells whether this very curve is part of the
        // timeline, not merely one like it.
        const auto has = [&](const CurveRef& c) { return played.count(c.Get()) == 1; };
        EXPECT_TRUE(has(view->RibbonWhiteCurve));
        EXPECT_EQ(has(view->ArrowsAlphaCurve), k.arrows);
        EXPECT_TRUE(has(view->SB_BuyButton3PositionCurve));
        EXPECT_FALSE(has(view->LB_BuyButton2PositionCurve)) << "the long set is not shown";
        ferrox::Ref<OndraEngine::Transform> cards = view->AgentsRoot->get_transform();
        ASSERT_EQ(cards->get_childCount(), k.rewards);
        for (std::int32_t i = 0; i < k.rewards; ++i) {
            auto card = cards->GetChild(i)
                            ->get_gameObject()
                            ->GetComponent<Open::MysteryBoxFanfareItemView>();
            EXPECT_TRUE(has(CurveRef(card->PositionCurve)));
            // The cards share one delay and come in together, with no stagger like that of the
            // tiles.
            EXPECT_FLOAT_EQ(card->PositionCurve->Delay, 0.2f);
        }
        EXPECT_FLOAT_EQ(view->RibbonWhiteCurve->Delay, 0.1f);
        EXPECT_FLOAT_EQ(view->AgentInfoBgWhiteCurve->Delay, k.info);
        EXPECT_FLOAT_EQ(view->WinAppearCurve->Delay, k.info + 0.25f);
        EXPECT_FLOAT_EQ(view->SB_BuyButton3PositionCurve->Delay, k.info + 0.5f);
        if (k.arrows)
            EXPECT_FLOAT_EQ(view->ArrowsAlphaCurve->Delay, 0.9f);
        // Up to 100 frames, about 2 s. The latest delay checked above is 1.1 s with two cards,
        // which leaves room for the curves to end, while the bound keeps a stuck sequence from
        // hanging the test.
        for (int i = 0; i < 100 && sequence->IsRunning(); ++i)
            Frame();
        EXPECT_EQ(sequence->actionState(), GA::ActionState::Finished);
        // The whole list is compared, so both events must come once and in this order.
        EXPECT_EQ(reported, (std::vector<std::string>{"entered MysteryBoxFanfare",
                                                      "shown MysteryBoxFanfare"}));
        Report::SetSink({});
        view->set_viewModel(nullptr);
        vm->Destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
        root = nullptr;
    }
}

TEST_F(OpeningViewTest, BuyingOneAfterThreePlaysNewTilesAndLeavesOneCardWithoutArrows) {
    World w(kBoxRecords);
    // Enough gold for the one-box purchase below, which costs 80 on sale.
    w.SetGold(1000);
    auto vm = Opening(w, 3);
    Show(vm);
    RunToFanfare(*vm, 20.0f);
    Frame();
    // Keeps handles to the first set of tiles, so that their removal can be checked after the
    // purchase.
    const auto before = Tiles();
    // Drops the portraits of the first opening, so the count of 31 in ExpectPortraits applies to
    // the new tiles alone.
    RecordingIconSetter::Asked().clear();
    EventDelegate::Execute(view->Buy1Button->onClick.Get());
    // The purchase puts the same model back into its opening state within the click, before any
    // frame has run.
    ASSERT_EQ(vm->state()->get_value(), Open::MysteryBoxOpenState::Open);
    EXPECT_TRUE(view->DatabaseGroup->get_activeSelf());
    EXPECT_FALSE(view->FanfareGroup->get_activeSelf());
    EXPECT_FALSE(view->CloseButton->get_isEnabled());
    // A frame passes before the tiles are read again, so the old ones have gone and the grid must
    // hold exactly twelve new ones.
    Frame();
    const auto after = Tiles();
    ASSERT_EQ(after.size(), 12u);
    for (const auto& old : before)
        EXPECT_FALSE(OndraEngine::IsAlive(old)) << "the old tiles are gone";
    RunToFanfare(*vm, 20.0f);
    ASSERT_EQ(vm->state()->get_value(), Open::MysteryBoxOpenState::Fanfare);
    ExpectPortraits(*vm, 1);
    Frame();
    // The three cards of the first fanfare must have been replaced, not added to; four here would
    // mean that they were kept.
    EXPECT_EQ(view->AgentsRoot->get_transform()->get_childCount(), 1);
    EXPECT_FALSE(view->MoveLeftButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->MoveRightButton->get_gameObject()->get_activeSelf());
    // The model now answers with the agents of the second purchase, so entry 0 is the new reward.
    EXPECT_EQ(Text(vm->agentName()->get_value()), Text((*vm->QueryAgents())[0]->nameId));
    view->set_viewModel(nullptr);
    vm->Destroy();
}

// The fanfare's texts: the price of each button (struck through only where the sale changes
// it), the free button in place of the one-box button while free boxes are held, the centred
// agent's name in capitals with its two stats, and each card's levels.
TEST_F(OpeningViewTest, TheFanfareShowsPricesFreeBoxesTheCentredAgentAndTheCardsLevels) {
    World w(kBoxRecords);
    // On sale, but the three-box price is the regular one.
    w.reference->Get<Ref::Prizes::MysteryBoxRef>(S("box"))->saleprice_HC3 = 250;
    auto vm = Opening(w, 2);
    Show(vm);
    // The regular price stands between the strike-through marks and the sale price follows, as in
    // 100 and 80. With equal prices the plain number is shown.
    EXPECT_EQ(Text(view->Buy1ButtonPrice->get_nonLocalizedText()), "[s] 100 [/s]80");
    EXPECT_EQ(Text(view->Buy3ButtonPrice->get_nonLocalizedText()), "250");
    EXPECT_EQ(Text(view->Buy10ButtonPrice->get_nonLocalizedText()), "[s] 800 [/s]700");

    const auto active = [](const ferrox::Ref<UIButton>& b) {
        return b->get_gameObject()->get_activeSelf();
    };
    // Checks both button sets although the long one is hidden: activeSelf is an object's own flag
    // and does not depend on its parent. The label text is compared even at 0, when the free
    // button is hidden.
    const auto expectFree = [&](std::int32_t held) {
        SCOPED_TRACE(held);
        EXPECT_EQ(active(view->Buy1Button), held == 0);
        EXPECT_EQ(active(view->Buy1ButtonLong), held == 0);
        EXPECT_EQ(active(view->FreeButton), held > 0);
        EXPECT_EQ(active(view->FreeButtonLong), held > 0);
        // The IDS_ keys appear as they are because the test expects the untranslated text; the
        // count is wrapped in a colour mark, so two held ends in [FCC800]2[-].
        const std::string label = "IDS_FREE IDS_CROSS[FCC800]" + std::to_string(held) + "[-]";
        EXPECT_EQ(Text(view->FreeButtonLabel->get_nonLocalizedText()), label);
        EXPECT_EQ(Text(view->FreeButtonLabelLong->get_nonLocalizedText()), label);
    };
    // None held, as bound from the view model; then two held, then none again.
    ASSERT_EQ(vm->inventoryCount()->get_value(), 0);
    expectFree(0);
    for (const std::int32_t held : {2, 0}) {
        // Calls the view directly, leaving the model's count at 0, so this tests the display
        // alone. Going back to 0 shows that the switch works both ways.
        view->ShowFreeCount(held);
        expectFree(held);
    }

    RunToFanfare(*vm, 20.0f);
    ASSERT_EQ(vm->state()->get_value(), Open::MysteryBoxOpenState::Fanfare);
    Frame();
    ferrox::Ref<Box::AgentList> won = vm->QueryAgents();
    std::string upper = Text((*won)[0]->get_name());
    // Upper-cases byte by byte, which is right for plain ASCII names. The cast to unsigned char is
    // needed because toupper is undefined for negative values.
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(Text(view->AgentNameLabel->get_nonLocalizedText()), upper);
    // The offence figure is labelled with the IDS_SPEED key and the defence figure with
    // IDS_STEALTH.
    EXPECT_EQ(Text(view->AgentOffenseLabel->get_text()),
              "[06FFFF]IDS_SPEED[-] " + std::to_string(vm->agentOffense()->get_value()));
    EXPECT_EQ(Text(view->AgentDefenseLabel->get_text()),
              "[06FFFF]IDS_STEALTH[-] " + std::to_string(vm->agentDefense()->get_value()));
    const OndraEngine::Color colour = vm->agentRarityColor()->get_value();
    const OndraEngine::Color shown = view->AgentRealNameLabel->get_color();
    // Red, green and blue are compared and alpha is left out, so the label may have its own
    // transparency.
    EXPECT_EQ(shown.r, colour.r);
    EXPECT_EQ(shown.g, colour.g);
    EXPECT_EQ(shown.b, colour.b);

    ferrox::Ref<OndraEngine::Transform> cards = view->AgentsRoot->get_transform();
    ASSERT_EQ(cards->get_childCount(), 2);
    for (std::int32_t i = 0; i < 2; ++i) {
        auto card =
            cards->GetChild(i)->get_gameObject()->GetComponent<Open::MysteryBoxFanfareItemView>();
        ferrox::Ref<Open::IMysteryBoxFanfareItemViewModel> model = card->get_viewModel();
        EXPECT_EQ(Text(card->TrainingLevelLabel->get_text()),
                  std::to_string(model->trainingLevel()->get_value()));
        // The expected text goes through the same formatting call with the model's level, so the
        // check does not depend on how the string is worded.
        EXPECT_EQ(Text(card->LevelLabel->get_text()),
                  Text(Localization::Strings::GetStringFormat("IDS_LVL_X",
                                                              {model->level()->get_value()})));
        EXPECT_EQ(Text(card->LevelMaxLabel->get_text()),
                  "/" + std::to_string(model->levelMax()->get_value()));
    }
    view->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(OpeningViewTest, ABoxWithoutAgentsStillReachesTheFanfareWithBlankTiles) {
    World w(kBoxRecords);
    // No agents are loaded and no rewards given, so the model's lists start out empty.
    auto vm = Opening(w, 0, false);
    Show(vm);
    // The number of tiles does not depend on the box's contents; all twelve are still made and
    // still have to finish before the fanfare can begin.
    ASSERT_EQ(Tiles().size(), 12u);
    RunToFanfare(*vm, 20.0f);
    EXPECT_EQ(vm->state()->get_value(), Open::MysteryBoxOpenState::Fanfare);
    // Works because nothing in this test looks a widget up in the map: ExpectPortraits would add
    // empty entries, and it would also expect 31 portraits per tile.
    EXPECT_TRUE(RecordingIconSetter::Asked().empty()) << "no portrait to show";
    EXPECT_EQ(view->AgentsRoot->get_transform()->get_childCount(), 0);
    EXPECT_FALSE(view->MoveLeftButton->get_gameObject()->get_activeSelf());
    Frame(); // the carousel centres nothing
    // With no card to centre, the agent's name stays an empty string, and reading it must not
    // fail.
    EXPECT_EQ(Text(vm->agentName()->get_value()), "");
    view->set_viewModel(nullptr);
    vm->Destroy();
}

} // namespace
} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Testing
