// The bastion screen's views on a booted engine: markers on their anchors (a structure without
// one gets none, logged), the opponent list left unbound without opponent anchors, the map
// opening zoomed out and pinched within its bounds, the war view's scores crossed to the side
// that made them and its token reactions, the preparation view's funds, and the base screen
// showing one sub-view with its title.
#include "DeploymentTestModels.h"
#include "ViewTestModels.h"

#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Warfare/WarfareRecords.h"
#include "Localization/Strings.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapRegistration.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionViews/AllianceBastionScreenView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Keycards/KeycardViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/SelectAttack/SelectAttackViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViewModel.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/StructureAttackViews.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ViewTests {

namespace Ngui = UIIoC::Common::Views::NguiComponents;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;

namespace {

// A null parent leaves the new object at the top of the hierarchy, so whoever asked for it must
// either have it parented later or destroy it by hand. With a parent, the false argument keeps the
// child's local position, which the tests that compare local coordinates count on.
GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    if (parent)
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// Gives the label an object of its own, so a view that switches off one label's object leaves its
// siblings shown. Several tests check exactly that through get_activeSelf.
ferrox::Ref<UILabel> LabelOn(const GoRef& parent, const char* name) {
    return Child(parent, name)->AddComponent<UILabel>();
}

// A marker prefab as the item factory makes it: name, count, outline, building and its dummy.
ferrox::Ref<BastionMapItemView> MakeMarkerView() {
    // The root gets no parent here: moving it under an anchor is the map view's work, and
    // MapRig::On finds a marker by that place.
    GoRef root = Child(nullptr, "BastionMapItemView");
    auto view = root->AddComponent<BastionMapItemView>();
    view->structureName = LabelOn(root, "Name");
    view->countLabel = LabelOn(root, "Count");
    view->outlineWidget = Child(root, "Outline")->AddComponent<UIWidget>();
    view->button = Child(root, "Button")->AddComponent<UIButton>();
    // The building is a child of its own, because the view moves it to the anchor's placed child
    // and the test reads its local position back.
    view->building = Child(root, "Building")->get_transform();
    view->tutorialArrowDummy = Child(root, "Dummy");
    return view;
}

// A map with `anchors` own anchors (the second holding a placed child) and `opponentAnchors`
// opponent ones, its content 2000 x 1000 in a 1000 x 800 viewport.
struct MapRig {
    // Owns the whole hierarchy: the map view, its content, the viewport and the anchors all hang
    // below it, so destroying this one object at the end takes them along.
    GoRef root = Child(nullptr, "Map");
    ferrox::Ref<BastionMapView> view;
    // Stands for the fingers. The view stores its handlers in generic, single and twin, and a test
    // invokes single or twin to make a one-finger or two-finger move.
    ferrox::Ref<TestDragProvider> provider = ferrox::New<TestDragProvider>();
    ferrox::Ref<UIWidget> viewport;
    // Either count may be 0. The fields are filled first and Setup comes last, since Setup already
    // hooks the view up to the drag provider.
    MapRig(int anchors, int opponentAnchors) {
        view = root->AddComponent<BastionMapView>();
        view->maxScale = 1.5f;
        view->dampCoef = 0.5f;
        view->rootWidget = Child(root, "Content")->AddComponent<UIWidget>();
        // The sizes are picked so that the two axes disagree: the width would need a scale of 1000
        // / 2000 = 0.5 and the height 800 / 1000 = 0.8. The larger one must win, or the content
        // would leave a gap in the viewport.
        view->rootWidget->set_width(2000);
        view->rootWidget->set_height(1000);
        viewport = Child(root, "Viewport")->AddComponent<UIWidget>();
        viewport->set_width(1000);
        viewport->set_height(800);
        view->ourStructureTransforms = AnchorArray::New(anchors);
        for (int i = 0; i < anchors; ++i)
            view->ourStructureTransforms[i] =
                Child(view->rootWidget->get_gameObject(), ("own" + std::to_string(i)).c_str());
        // Index 1 exists only from two anchors on. The child's odd position (5, 7) cannot be
        // mistaken for the zero position a marker would have without it.
        if (anchors > 1) {
            GoRef place = Child(view->ourStructureTransforms[1], "Place");
            place->get_transform()->set_localPosition(OndraEngine::Vector3(5.0f, 7.0f, 0.0f));
        }
        // With a count of 0 this is an empty array rather than a null one, which is the case in
        // which the opponent list stays unbound.
        view->opponentStructureTransforms = AnchorArray::New(opponentAnchors);
        for (int i = 0; i < opponentAnchors; ++i)
            view->opponentStructureTransforms[i] =
                Child(view->rootWidget->get_gameObject(), ("enemy" + std::to_string(i)).c_str());
        // The marker factory is a plain function, so each marker is built by MakeMarkerView
        // without a container or a prefab.
        view->Setup(provider, viewport, BastionMapItemViewFactory::Static(&MakeMarkerView),
                    nullptr);
    }
    // Runs after the test body, also when an ASSERT returned early. The view is unbound while its
    // objects still exist; many tests have unbound it already, so a second unbinding must do no
    // harm. In a test that has not, the view lets go of a model that was destroyed just before.
    ~MapRig() {
        view->set_viewModel(nullptr);
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
    // The marker views under an anchor.
    static std::vector<ferrox::Ref<BastionMapItemView>> On(const GoRef& anchor) {
        // Looks at direct children only and keeps those with a marker component, so the plain
        // "Place" child of the second anchor is not counted.
        std::vector<ferrox::Ref<BastionMapItemView>> found;
        ferrox::Ref<OndraEngine::Transform> t = anchor->get_transform();
        for (std::int32_t i = 0; i < t->get_childCount(); ++i)
            if (auto v = t->GetChild(i)->get_gameObject()->GetComponent<BastionMapItemView>())
                found.push_back(v);
        return found;
    }
};

// Adds nothing to the engine fixture; it gives these tests their suite name, while Frame, Logged
// and the booted engine are used from the base.
class BastionViewTest : public EngineApiTest {};

// Binds four structures to two own anchors and no opponent ones, then follows one marker through
// value changes, a re-read and the unbinding. The marker of number 1 is the one watched, since its
// anchor also has the placed child.
TEST_F(BastionViewTest, MarkersStandOnTheirAnchorsAndAStructureWithoutOneGetsNone) {
    MapRig rig(2, 0);
    auto map = ferrox::New<TestMap>();
    map->Add(false, 0, "hq", "Headquarters");
    map->Add(false, 1, "str_1", "Depot");
    map->Add(false, 5, "str_9", "Nowhere"); // the layout has no anchor 5
    map->Add(true, 0, "str_4", "Their depot");
    rig.view->set_viewModel(map);
    // Own markers on anchors 0 and 1; none for number 5; no opponent list without its anchors.
    ASSERT_EQ(MapRig::On(rig.view->ourStructureTransforms[0]).size(), 1u);
    // This reference is kept through the re-read below, where the old view is compared with its
    // successor.
    auto depot = MapRig::On(rig.view->ourStructureTransforms[1]);
    ASSERT_EQ(depot.size(), 1u);
    // Three item models for four structures: the own ones, number 5 included although no marker
    // stands for it. The opponent's structure gets no model, because its list is not bound at all.
    EXPECT_EQ(map->made.size(), 3u);
    // The message is the only trace a structure without an anchor leaves, so the test looks for
    // its number in the log and prints the whole log on failure.
    EXPECT_NE(Logged().find("no anchor for structure number 5"), std::string::npos) << Logged();
    // The marker shows its structure: the name upper-cased, no count for -1, the building at
    // the anchor's placed child, the tutorial's dummy named after the number.
    EXPECT_EQ(Text(depot[0]->structureName->get_text()), "DEPOT");
    EXPECT_EQ(Text(depot[0]->countLabel->get_text()), "");
    const OndraEngine::Vector3 at = depot[0]->building->get_localPosition();
    EXPECT_EQ(at.x, 5.0f);
    EXPECT_EQ(at.y, 7.0f);
    EXPECT_EQ(Text(depot[0]->tutorialArrowDummy->get_name()), "1WarehouseItem_ArrowDummy");
    // The player's own soldier inside: the player-inside colours win.
    map->made[1]->inside->set_value(true);
    // Only the red channel is compared, and against the view's own colour field, so the test does
    // not depend on which colour the component starts with.
    EXPECT_EQ(depot[0]->outlineWidget->get_color().r, depot[0]->playerColorOutline.r);
    // The model's value changes while the view stays bound: the label has to follow through its
    // subscription, with no new set_viewModel.
    map->made[1]->count->set_value(3);
    EXPECT_EQ(Text(depot[0]->countLabel->get_text()), "3");
    map->made[1]->active->set_value(false);
    EXPECT_FALSE(depot[0]->outlineWidget->get_gameObject()->get_activeSelf());
    // A re-read of new records (as every read of the rules makes) replaces every marker: the
    // old ones leave their anchors.
    map->own->Clear();
    map->Add(false, 0, "hq", "Headquarters");
    map->Add(false, 1, "str_1", "Depot");
    // The records were exchanged by hand above; Reread is the step that makes the view go through
    // the list again.
    map->Reread();
    // Exactly one marker means the old one has already left the anchor, though no Frame has run.
    // Leaving the anchor is thus immediate; whether the object itself is destroyed is checked
    // after a Frame in the test of dropped markers.
    EXPECT_EQ(MapRig::On(rig.view->ourStructureTransforms[1]).size(), 1u);
    // Since depot still refers to the old view, its address cannot have been given to a new one,
    // so two different pointers do mean two different views.
    EXPECT_NE(MapRig::On(rig.view->ourStructureTransforms[1])[0].Get(), depot[0].Get());
    rig.view->set_viewModel(nullptr);
    EXPECT_TRUE(MapRig::On(rig.view->ourStructureTransforms[1]).empty());
    map->Destroy();
}

// Structure numbers index the opponent's own anchor array: number 2 fits into three anchors,
// number 7 does not and must be logged with the word "opponent" rather than reach past the array.
TEST_F(BastionViewTest, OpponentMarkersUseTheirOwnAnchorsAndPrefixedTutorialNames) {
    MapRig rig(1, 3);
    auto map = ferrox::New<TestMap>();
    map->Add(true, 2, "str_5", "Lab");
    map->Add(true, 7, "str_6", "Beyond"); // no opponent anchor 7
    rig.view->set_viewModel(map);
    auto lab = MapRig::On(rig.view->opponentStructureTransforms[2]);
    ASSERT_EQ(lab.size(), 1u);
    // The prefix keeps the two sides apart: own structure 2 would be named
    // "2WarehouseItem_ArrowDummy", so a lookup by name cannot land on the wrong bastion.
    EXPECT_EQ(Text(lab[0]->tutorialArrowDummy->get_name()), "opponent2WarehouseItem_ArrowDummy");
    EXPECT_EQ(lab[0]->outlineWidget->get_color().r, lab[0]->opponentColorOutline.r);
    EXPECT_NE(Logged().find("no anchor for opponent structure number 7"), std::string::npos);
    map->Destroy();
}

// At the war's end the opponent's markers leave the map: each is destroyed with its object.
TEST_F(BastionViewTest, AMarkerTheMapDropsIsDestroyedWithItsObject) {
    MapRig rig(1, 3);
    auto map = ferrox::New<TestMap>();
    map->Add(true, 1, "str_5", "Lab");
    map->Add(true, 2, "str_6", "Depot");
    rig.view->set_viewModel(map);
    // Both views are collected before the list changes, because a dropped marker can no longer be
    // found under its anchor.
    auto lab = MapRig::On(rig.view->opponentStructureTransforms[1]);
    auto depot = MapRig::On(rig.view->opponentStructureTransforms[2]);
    ASSERT_EQ(lab.size(), 1u);
    ASSERT_EQ(depot.size(), 1u);
    // The objects are kept apart from their views, so their life can be asked about after the
    // destruction without going through a component that went with them.
    const GoRef labObject = lab[0]->get_gameObject(), depotObject = depot[0]->get_gameObject();
    // Index 0 is the record of structure number 1, the first one added; the record of number 2
    // stays the same object. Its marker is therefore kept, unlike in the first test, where new
    // records replaced every marker.
    map->opponents->RemoveAt(0);
    map->Reread();
    // One frame passes before the objects are checked, so that a destruction queued during the
    // re-read has taken effect.
    Frame();
    // The view reference is still usable here, and an empty view model shows that the marker was
    // unwired and not merely taken out of the scene.
    EXPECT_FALSE(lab[0]->get_viewModel());
    EXPECT_FALSE(OndraEngine::IsAlive(labObject));
    EXPECT_TRUE(OndraEngine::IsAlive(depotObject));
    rig.view->set_viewModel(nullptr);
    Frame();
    EXPECT_FALSE(OndraEngine::IsAlive(depotObject));
    map->Destroy();
}

TEST_F(BastionViewTest, TheMapOpensZoomedOutPansAndPinchesWithinItsBounds) {
    MapRig rig(1, 0);
    EXPECT_TRUE(rig.provider->generic); // every touch reaches the map from Setup on
    auto map = ferrox::New<TestMap>();
    rig.view->set_viewModel(map);
    // The one-finger and two-finger handlers are looked at after the model is set, whereas the
    // generic one was there from Setup. ASSERT stops the test here, since both are invoked further
    // down.
    ASSERT_TRUE(rig.provider->single);
    ASSERT_TRUE(rig.provider->twin);
    // No Frame runs in this test: the measuring step and every Update are called by hand, so each
    // scale below belongs to a known number of updates.
    rig.view->DefineMoveScaleParams(); // the frame after wiring
    rig.view->Update();
    // Covering the 1000 x 800 viewport takes 0.8 of the 2000 x 1000 map.
    EXPECT_FLOAT_EQ(rig.view->Motion().Scale(), 0.8f);
    // The motion's scale is one thing and the transform another: this checks that Update carried
    // the computed scale over to the content.
    EXPECT_FLOAT_EQ(rig.view->rootWidget->get_transform()->get_localScale().x, 0.8f);
    // Fingers 50 px further apart: +0.05.
    Ngui::TouchDelta a{{100.0f, 100.0f}, {100.0f, 100.0f}};
    // Each touch holds its present position first and its previous one second. Finger a rests at x
    // 100, finger b went from 200 to 250, so the distance grew from 100 to 150: 50 px at 0.001 per
    // pixel.
    Ngui::TouchDelta b{{250.0f, 100.0f}, {200.0f, 100.0f}};
    rig.provider->twin->Invoke(a, b);
    rig.view->Update();
    EXPECT_NEAR(rig.view->Motion().Scale(), 0.85f, 1e-5);
    // Far apart: held at the largest scale.
    Ngui::TouchDelta wide{{5000.0f, 100.0f}, {200.0f, 100.0f}};
    // The distance jumps from 100 to 4900, which alone would add 4.8 to the scale; the result has
    // to be cut to maxScale, 1.5.
    rig.provider->twin->Invoke(a, wide);
    rig.view->Update();
    EXPECT_FLOAT_EQ(rig.view->Motion().Scale(), 1.5f);
    // A flick far to the left stops at the left limit: (2000 * 1.5 - 1000) / 2.
    rig.view->Motion();
    Ngui::TouchDelta flick{{-100000.0f, 0.0f}, {0.0f, 0.0f}};
    rig.provider->single->Invoke(flick);
    // Several updates are allowed for the move to come to rest, since the view has a damping
    // factor. The position must then be the limit itself and not swing past it.
    for (int i = 0; i < 5; ++i)
        rig.view->Update();
    // At scale 1.5 the content is 3000 wide in a 1000 wide viewport; the 2000 left over are split
    // between both sides, so its centre may move 1000 either way.
    EXPECT_FLOAT_EQ(rig.view->rootWidget->get_transform()->get_localPosition().x, -1000.0f);
    rig.view->set_viewModel(nullptr);
    // Unbinding gives back the generic handler as well, although Setup and not the model had
    // attached it. A handler left behind would let touches reach a view that has no model.
    EXPECT_FALSE(rig.provider->generic);
    EXPECT_FALSE(rig.provider->single);
    map->Destroy();
}

// Shared by the war view's own test and the base screen's test. It assigns every label those tests
// read and nothing is bound yet, so the caller decides when the wiring happens.
ferrox::Ref<BastionWarView> MakeWarView(const GoRef& root) {
    auto war = Child(root, "War")->AddComponent<BastionWarView>();
    GoRef go = war->get_gameObject();
    war->pointsLabel = LabelOn(go, "Points");
    war->opponentPointsLabel = LabelOn(go, "OpponentPoints");
    war->keycardsCount = LabelOn(go, "Keycards");
    war->opponentKeycardsCount = LabelOn(go, "OpponentKeycards");
    war->energyLabel = LabelOn(go, "Energy");
    war->FloatingWarTokenLabel = LabelOn(go, "Floating");
    war->healthLabel = LabelOn(go, "Health");
    war->healthMaxLabel = LabelOn(go, "HealthMax");
    war->timerLabel = LabelOn(go, "Timer");
    war->battleRankLabel = LabelOn(go, "Rank");
    war->healthBar = Child(go, "HealthBar")->AddComponent<UIProgressBar>();
    // The fill is a widget of its own because the view hides it when there is no health to show,
    // while the bar's object stays.
    war->healthBar->set_foregroundWidget(
        Child(war->healthBar->get_gameObject(), "Fill")->AddComponent<UIWidget>());
    // The label and the localization component sit on the same object, the label added first. The
    // view writes through the localization component, so the tests read the text with
    // get_nonLocalizedText.
    GoRef timer = Child(go, "EnergyTimer");
    timer->AddComponent<UILabel>();
    war->energyTimerLabel = timer->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    return war;
}

// The four scores are all different, so a label that took the wrong one cannot pass by chance. The
// rest follows the token count, its timer and the health bar as the model's values change.
TEST_F(BastionViewTest, TheWarViewShowsEachSidesScoreOnTheOtherHeaderAndReactsToTokens) {
    GoRef root = Child(nullptr, "Screen");
    auto view = MakeWarView(root);
    auto war = ferrox::New<TestWar>();
    war->pointsValue->set_value(40);         // scored against the own bastion
    war->opponentPointsValue->set_value(90); // scored against theirs
    // Keycards are crossed like the points: the model's 1 must come out on the opponent's label
    // and its 4 on the own one.
    war->keycardsKilledValue->set_value(1);
    war->keycardsKilledOpponentValue->set_value(4);
    war->energyValue->set_value(10);
    war->energyMaxValue->set_value(10);
    war->getRemainingTimeValue->set_value(S("26h 05m 09s"));
    // A marker text: if wiring played the token reaction, it would be overwritten. The starting
    // energy of 10 must not count as a change.
    view->FloatingWarTokenLabel->set_text(S("before"));
    view->set_viewModel(war);
    EXPECT_EQ(Text(view->pointsLabel->get_text()), "90");
    EXPECT_EQ(Text(view->opponentPointsLabel->get_text()), "40");
    EXPECT_EQ(Text(view->keycardsCount->get_text()), "4");
    EXPECT_EQ(Text(view->opponentKeycardsCount->get_text()), "1");
    // The remaining time arrives in lower case and is shown in capitals, digits untouched.
    EXPECT_EQ(Text(view->timerLabel->get_text()), "26H 05M 09S");
    EXPECT_EQ(Text(view->FloatingWarTokenLabel->get_text()), "before"); // wiring plays nothing
    EXPECT_FALSE(view->energyTimerLabel->get_gameObject()->get_activeSelf());
    // 10 → 7: the spent reaction's text; 7 → 10 leaves it as it was.
    war->energyValue->set_value(7);
    // The text is the difference with its sign, 7 - 10 = -3. A rise has no such text, which is why
    // the same -3 is expected again after the return to 10.
    EXPECT_EQ(Text(view->FloatingWarTokenLabel->get_text()), "-3");
    war->energyValue->set_value(10);
    EXPECT_EQ(Text(view->FloatingWarTokenLabel->get_text()), "-3");
    war->energyTimerActiveValue->set_value(true);
    // 3700 s are 61 minutes and 40 seconds: the minutes run past 59 and are not turned into hours.
    war->energyTimerValue->set_value(3700.0f);
    EXPECT_TRUE(view->energyTimerLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(view->energyTimerLabel->get_nonLocalizedText()), "61:40");
    // No soldier: 0 and /0, the bar's fill hidden and its value not a NaN.
    EXPECT_EQ(Text(view->healthLabel->get_text()), "0");
    EXPECT_EQ(Text(view->healthMaxLabel->get_text()), "/0");
    EXPECT_FALSE(view->healthBar->get_foregroundWidget()->get_gameObject()->get_activeSelf());
    // With both values at 0 a plain division would be 0 / 0. NaN would also pass unnoticed through
    // later comparisons, so it is asked for by name.
    EXPECT_FALSE(std::isnan(view->healthBar->get_value()));
    // Health is raised while the maximum is still 0, so the view passes through 30 of 0 before it
    // reaches 30 / 120 = 0.25. Both orders of arrival have to leave the bar usable.
    war->healthValue->set_value(30);
    war->healthMaxValue->set_value(120);
    EXPECT_TRUE(view->healthBar->get_foregroundWidget()->get_gameObject()->get_activeSelf());
    EXPECT_FLOAT_EQ(view->healthBar->get_value(), 0.25f);
    // Unbind, destroy the hierarchy, then destroy the model: in this order the view drops its
    // subscriptions while both sides still exist. The tests with a screen root below end the same
    // way.
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    war->Destroy();
}

// Opening never animates the funds; a fall plays the spent animation, a rise the gained one.
TEST_F(BastionViewTest, ThePreparationViewPlaysTheSpentOrTheGainedFundsAnimation) {
    // Only the funds label and the two animations are assigned. The floating label and the
    // schedule button stay unset, so the view has to pass over parts a prefab lacks.
    GoRef root = Child(nullptr, "Screen");
    auto view = Child(root, "Preparation")->AddComponent<BastionPreparationView>();
    view->fundsLabel = LabelOn(view->get_gameObject(), "Funds");
    view->FundsSpentScale =
        Child(view->get_gameObject(), "Spent")->AddComponent<UIAnimationCurvesScale>();
    view->FundsGainedScale =
        Child(view->get_gameObject(), "Gained")->AddComponent<UIAnimationCurvesScale>();
    auto prep = ferrox::New<TestPreparation>();
    prep->fundsValue->set_value(1500);
    view->set_viewModel(prep);
    // The first value the view sees is 1500. Neither animation may run, or opening the screen
    // would look like a gain from 0.
    EXPECT_FALSE(view->FundsSpentScale->get_Playing());
    EXPECT_FALSE(view->FundsGainedScale->get_Playing());
    prep->fundsValue->set_value(1200);
    EXPECT_TRUE(view->FundsSpentScale->get_Playing());
    EXPECT_FALSE(view->FundsGainedScale->get_Playing());
    // Stopped by hand, so that the check after the rise shows whether the gain wrongly started the
    // spent animation again and not whether the earlier one has run out.
    view->FundsSpentScale->Stop();
    prep->fundsValue->set_value(1500);
    EXPECT_FALSE(view->FundsSpentScale->get_Playing());
    EXPECT_TRUE(view->FundsGainedScale->get_Playing());
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    prep->Destroy();
}

// The text side of the same change: here the animations are the unset parts. The funds label is
// grouped by thousands, while the floating one starts with a marker text that opening must leave
// alone.
TEST_F(BastionViewTest, ThePreparationViewShowsGroupedFundsAndTheirLossOnlyAfterOpening) {
    GoRef root = Child(nullptr, "Screen");
    auto view = Child(root, "Preparation")->AddComponent<BastionPreparationView>();
    view->fundsLabel = LabelOn(view->get_gameObject(), "Funds");
    view->FloatingFundsLabel = LabelOn(view->get_gameObject(), "Floating");
    view->scheduleButton = Child(view->get_gameObject(), "Schedule")->AddComponent<UIButton>();
    view->FloatingFundsLabel->set_text(S("before"));
    auto prep = ferrox::New<TestPreparation>();
    prep->fundsValue->set_value(1500);
    view->set_viewModel(prep);
    EXPECT_EQ(Text(view->fundsLabel->get_text()), "1,500");
    EXPECT_EQ(Text(view->FloatingFundsLabel->get_text()), "before");
    prep->fundsValue->set_value(1200);
    // 1200 - 1500 = -300. The way back up leaves that text as it was, since a gain writes nothing
    // here.
    EXPECT_EQ(Text(view->FloatingFundsLabel->get_text()), "-300");
    prep->fundsValue->set_value(1500);
    EXPECT_EQ(Text(view->FloatingFundsLabel->get_text()), "-300");
    // The tutorial's lock of the schedule button.
    prep->isEnabledValue->set_value(false);
    EXPECT_FALSE(view->scheduleButton->get_isEnabled());
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    prep->Destroy();
}

TEST_F(BastionViewTest, TheBaseScreenShowsOneSubViewWithItsTitleAndLocksItsButtons) {
    GoRef root = Child(nullptr, "AllianceBastionScreenView");
    auto screen = root->AddComponent<AllianceBastionScreenView>();
    // The preparation view gets no children at all: only its visibility and its model matter here,
    // and binding it must work with every optional part unset.
    screen->bastionPreparationView =
        Child(root, "Preparation")->AddComponent<BastionPreparationView>();
    screen->bastionWarView = MakeWarView(root);
    screen->BackButton = Child(root, "Back")->AddComponent<UIButton>();
    screen->ProfileButton = Child(root, "Profile")->AddComponent<UIButton>();
    screen->HelpButton = Child(root, "Help")->AddComponent<UIButton>();
    GoRef title = Child(root, "Title");
    title->AddComponent<UILabel>();
    screen->TitleLabel = title->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    // Another marker text: it proves that the screen leaves the title alone as long as there is no
    // sub-view model.
    screen->TitleLabel->set_nonLocalizedText(S("unchanged"));
    // Setup itself hides both sub-views. They were created active, so without it an empty screen
    // would show both at once until a model arrives.
    screen->Setup(nullptr, nullptr, nullptr);
    EXPECT_FALSE(screen->bastionPreparationView->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(screen->bastionWarView->get_gameObject()->get_activeSelf());
    auto vm = ferrox::New<TestScreen>();
    screen->set_viewModel(vm);
    // No bastion yet: neither sub-view, the title as it was.
    EXPECT_FALSE(screen->bastionPreparationView->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(screen->TitleLabel->get_nonLocalizedText()), "unchanged");
    auto prep = ferrox::New<TestPreparation>();
    // The screen chooses the sub-view by the kind of model it is given: a preparation model goes
    // to the preparation view and a war model to the war view.
    vm->sub->set_value(prep);
    EXPECT_TRUE(screen->bastionPreparationView->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(screen->bastionWarView->get_gameObject()->get_activeSelf());
    EXPECT_EQ(screen->bastionPreparationView->get_viewModel().Get(), prep.Get());
    // The expected title comes from the same string lookup, so the test checks which key is used
    // and holds for whatever text the loaded catalogue has.
    EXPECT_EQ(Text(screen->TitleLabel->get_nonLocalizedText()),
              Text(Localization::Strings::GetString("IDS_MAINBARTITLE_ALLIANCE_BASE")));
    auto war = ferrox::New<TestWar>();
    // The war model replaces the preparation one directly, with no empty step between.
    vm->sub->set_value(war);
    EXPECT_FALSE(screen->bastionPreparationView->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(screen->bastionWarView->get_gameObject()->get_activeSelf());
    // Being hidden is not enough: a preparation view that kept its model would go on reacting to
    // funds behind the war view.
    EXPECT_FALSE(screen->bastionPreparationView->get_viewModel());
    EXPECT_EQ(screen->bastionWarView->get_viewModel().Get(), war.Get());
    EXPECT_EQ(Text(screen->TitleLabel->get_nonLocalizedText()),
              Text(Localization::Strings::GetString("IDS_MAINBARTITLE_ALLIANCE_WAR")));
    // One value locks the back, profile and help buttons together.
    vm->buttons->set_value(false);
    EXPECT_FALSE(screen->BackButton->get_isEnabled());
    EXPECT_FALSE(screen->ProfileButton->get_isEnabled());
    EXPECT_FALSE(screen->HelpButton->get_isEnabled());
    // Leaving the screen lets go of the sub-view model.
    screen->set_viewModel(nullptr);
    EXPECT_FALSE(screen->bastionWarView->get_viewModel());
    OndraEngine::Object::DestroyImmediate(root.Get());
    prep->Destroy();
    war->Destroy();
}

TEST_F(BastionViewTest, ASoldierRowShowsItsPlacementRankAndTeamLeader) {
    using Tarnwick::Game::Model::Enums::Rarity;
    GoRef root = Child(nullptr, "SoldierSlotView");
    auto view = root->AddComponent<SoldierSlotView>();
    view->playerNameLabel = LabelOn(root, "Name");
    view->playerLevelLabel = LabelOn(root, "Level");
    view->playerTrainingLevel = LabelOn(root, "Training");
    view->placementLabel = LabelOn(root, "Placement");
    view->agentFrame = Child(root, "Frame")->AddComponent<UISprite>();
    view->agentClassIcon = Child(root, "Class")->AddComponent<UISprite>();
    view->placeButton = Child(root, "Place")->AddComponent<UIButton>();
    // A small mapper stands in for the real one: epic gives a red of 0.5, every other rarity 1.0.
    // That makes the red channel alone enough to tell the two apart below.
    view->Setup(nullptr, nullptr, UIIoC::Game::Common::Mappers::RarityToColor::Static([](Rarity r) {
                    return r == Rarity::Epic ? OndraEngine::Color(0.5f, 0.2f, 1.0f, 1.0f)
                                             : OndraEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
                }));
    auto row = ferrox::New<TestSoldierRow>();
    row->playerNameValue->set_value(S("vesk"));
    view->set_viewModel(row);
    // Not placed: the not-assigned text; no class icon; no training label; white.
    EXPECT_EQ(Text(view->placementLabel->get_text()),
              Text(Localization::Strings::GetString("IDS_IS_NOT_ASSIGNED")));
    EXPECT_FALSE(view->agentClassIcon->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->playerTrainingLevel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(view->playerNameLabel->get_text()), "VESK");
    EXPECT_EQ(view->agentFrame->get_color().r, 1.0f);
    // Placed in a depot, trained to 3, an epic team leader with a class.
    row->currentPlacementValue->set_value(S("Depot 1"));
    // Placement text and assigned flag arrive one after the other. The label depends on both, so
    // it must be worked out anew when the flag comes second.
    row->isPlayerAssignedValue->set_value(true);
    row->playerTrainingLevelValue->set_value(3);
    row->playerClassIconValue->set_value(S("class_sniper"));
    row->rarityValue->set_value(Rarity::Epic);
    // The place name is put into capitals before it goes into the format, so the words around it
    // keep their own case.
    EXPECT_EQ(Text(view->placementLabel->get_text()),
              Text(Localization::Strings::GetStringFormat("IDS_IS_IN_X", {"DEPOT 1"})));
    EXPECT_TRUE(view->playerTrainingLevel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(view->playerTrainingLevel->get_text()), "3");
    EXPECT_TRUE(view->agentClassIcon->get_gameObject()->get_activeSelf());
    // The rarity colour goes to the frame and to the name, which the next check reads from the
    // label.
    EXPECT_EQ(view->agentFrame->get_color().r, 0.5f);
    EXPECT_EQ(view->playerNameLabel->get_color().r, 0.5f);
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    row->Destroy();
}

// The factory gives a bare row with no parent and only the two parts the test reads. The dialog
// moves it under the grid and names it.
ferrox::Ref<KeycardSlotView> MakeKeycardRowView() {
    GoRef root = Child(nullptr, "KeycardSlotView");
    auto view = root->AddComponent<KeycardSlotView>();
    view->placementLabel = LabelOn(root, "Placement");
    view->placeButton = Child(root, "Place")->AddComponent<UIButton>();
    return view;
}

TEST_F(BastionViewTest, KeycardRowsStandInListOrderAndOnlyAMovableKeycardCanBePlaced) {
    GoRef root = Child(nullptr, "AssignKeycardView");
    auto dialog = root->AddComponent<AssignKeycardView>();
    GoRef grid = Child(root, "Grid");
    dialog->itemsRoot = grid->AddComponent<UIWidgetGrid>();
    dialog->Setup(KeycardSlotViewFactory::Static(&MakeKeycardRowView));
    auto vm = ferrox::New<TestKeycardDialog>();
    vm->keys->Add(S("p1"));
    vm->keys->Add(S("p2"));
    // A null entry is a list entry like the others and gets a row of its own, hence three rows for
    // two ids.
    vm->keys->Add(nullptr);
    dialog->set_viewModel(vm);
    // The rows under the grid, named in list order.
    ferrox::Ref<OndraEngine::Transform> rows = grid->get_transform();
    ASSERT_EQ(rows->get_childCount(), 3);
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < rows->get_childCount(); ++i)
        names.push_back(Text(rows->GetChild(i)->get_gameObject()->get_name()));
    // Sorted first, because the order of the children is not what is promised: the place in the
    // list is carried by the name. Three digits with leading zeros make text order equal to number
    // order, so "010" would follow "009".
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"000", "001", "002"}));
    // A free keycard: not placed; once held elsewhere, its place and no button until it may move.
    auto items = vm->items();
    // The list hands out its items by their common type. The cast relies on the test dialog
    // creating TestKeycardRow items, which gives access to the values set below.
    auto row = ferrox::Ref<TestKeycardRow>(static_cast<TestKeycardRow*>(items->get_Item(0).Get()));
    ferrox::Ref<KeycardSlotView> view;
    // Finds the row by the model it is bound to and not by child index, for the same reason the
    // names were sorted.
    for (std::int32_t i = 0; i < rows->get_childCount(); ++i)
        if (auto v = rows->GetChild(i)->get_gameObject()->GetComponent<KeycardSlotView>())
            if (v->get_viewModel().Get() == row.Get())
                view = v;
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(view->placementLabel->get_text()),
              Text(Localization::Strings::GetString("IDS_IS_NOT_PLACED")));
    row->currentPlacementValue->set_value(S("Depot 1"));
    row->isAssignedValue->set_value(true);
    EXPECT_FALSE(view->placeButton->get_isEnabled());
    EXPECT_EQ(Text(view->placementLabel->get_text()),
              Text(Localization::Strings::GetStringFormat("IDS_IS_IN_X", {"DEPOT 1"})));
    // Going through false first makes the following true a change whatever the value was before.
    // The button then opens although the row is still assigned.
    row->canBeAssignedValue->set_value(false);
    row->canBeAssignedValue->set_value(true);
    EXPECT_TRUE(view->placeButton->get_isEnabled());
    // Leaving removes every row.
    dialog->set_viewModel(nullptr);
    // Checked without a Frame in between: the rows leave the grid as part of the unbinding.
    EXPECT_EQ(rows->get_childCount(), 0);
    OndraEngine::Object::DestroyImmediate(root.Get());
    vm->Destroy();
}

// At namespace scope because the callback is given as a lambda without captures, which could not
// reach a counter local to the test.
int g_KeycardGridLayouts = 0;

// Shown again, the dialog lays its rows out afresh (its grid repositions).
TEST_F(BastionViewTest, TheKeycardDialogLaysItsRowsOutAgainWhenShown) {
    GoRef root = Child(nullptr, "AssignKeycardView");
    auto dialog = root->AddComponent<AssignKeycardView>();
    GoRef grid = Child(root, "Grid");
    dialog->itemsRoot = grid->AddComponent<UIWidgetGrid>();
    dialog->itemsRoot->onReposition = System::Action<>::Static([] { ++g_KeycardGridLayouts; });
    dialog->Setup(KeycardSlotViewFactory::Static(&MakeKeycardRowView));
    auto vm = ferrox::New<TestKeycardDialog>();
    vm->keys->Add(nullptr);
    dialog->set_viewModel(vm);
    root->SetActive(false);
    // Reset after hiding, so layouts made by binding and by switching the object off are not
    // counted and the 1 below belongs to the showing alone.
    g_KeycardGridLayouts = 0;
    root->SetActive(true);
    EXPECT_EQ(g_KeycardGridLayouts, 1);
    dialog->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    vm->Destroy();
}

// The two parts exclude each other and follow one flag, while the name comes separately. Both are
// changed on a bound view, so each has to be updated by its own subscription.
TEST_F(BastionViewTest, AnAttackEntryShowsThePlainAttackOrItsClassPower) {
    using Label = UIIoC::Common::Localization::LabelLocalization;
    GoRef root = Child(nullptr, "AttackItemView");
    auto view = root->AddComponent<AttackItemView>();
    GoRef name = Child(root, "Name");
    name->AddComponent<UILabel>();
    view->NameLabel = name->AddComponent<Label>();
    view->defaultPart = Child(root, "Default");
    view->classAttackPart = Child(root, "Class");
    view->PerformButton = Child(root, "Perform")->AddComponent<UIButton>();
    auto entry = ferrox::New<TestAttackEntry>();
    entry->nameValue->set_value(S("_"));
    view->set_viewModel(entry);
    EXPECT_TRUE(view->defaultPart->get_activeSelf());
    EXPECT_FALSE(view->classAttackPart->get_activeSelf());
    EXPECT_EQ(Text(view->NameLabel->get_nonLocalizedText()), "_");
    entry->isDefaultValue->set_value(false);
    entry->nameValue->set_value(S("Sniper shot"));
    EXPECT_FALSE(view->defaultPart->get_activeSelf());
    EXPECT_TRUE(view->classAttackPart->get_activeSelf());
    EXPECT_EQ(Text(view->NameLabel->get_nonLocalizedText()), "SNIPER SHOT");
    // The description label is optional: unassigned, it is skipped.
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    entry->Destroy();
}

// Every field stays unset, so binding such an entry must do without its labels, parts and button.
// The list test only needs the entry's name and model.
ferrox::Ref<AttackItemView> MakeAttackEntryView() {
    return Child(nullptr, "AttackItemView")->AddComponent<AttackItemView>();
}

TEST_F(BastionViewTest, TheAttackChoicesStandInListOrderAndTheTitleNamesTheClass) {
    Localization::Testing::InstallCatalogues(
        {{"en", {{{"", "IDS_SELECT_ATTACK"}, "{0}: choose the attack"}}}});
    // The destructor takes the installed catalogue away even when an ASSERT leaves the test early;
    // otherwise later tests would read their texts from it. Declared before the dialog and its
    // models, the guard is destroyed after those references.
    struct Catalogues {
        ~Catalogues() { Localization::Strings::Destroy(); }
    } catalogues;
    GoRef root = Child(nullptr, "SelectAttackView");
    auto dialog = root->AddComponent<SelectAttackView>();
    GoRef grid = Child(root, "Items");
    dialog->Items = grid->AddComponent<UIWidgetGrid>();
    dialog->TitleLabel = LabelOn(root, "Title");
    dialog->TitleLabel->set_text(S("PREFAB TITLE"));
    dialog->CloseButton = Child(root, "Close")->AddComponent<UIButton>();
    dialog->Setup(AttackItemViewFactory::Static(&MakeAttackEntryView));
    auto vm = ferrox::New<TestSelectAttackDialog>();
    vm->powers->Add(nullptr); // the plain attack
    // Eleven more entries make twelve in all, enough to reach two-digit places and so to test the
    // zero padding.
    for (int i = 1; i < 12; ++i)
        vm->powers->Add(
            ferrox::New<
                Tarnwick::Game::Model::Reference::PlayerClasses::PlayerClassAbilityUpgradeRef>());
    dialog->set_viewModel(vm);
    // Twelve entries under the grid, each named by its place in the list.
    ferrox::Ref<OndraEngine::Transform> rows = grid->get_transform();
    ASSERT_EQ(rows->get_childCount(), 12);
    auto items = vm->items();
    for (std::int32_t i = 0; i < rows->get_childCount(); ++i) {
        GoRef row = rows->GetChild(i)->get_gameObject();
        const std::string name = Text(row->get_name());
        ASSERT_EQ(name.size(), 3u);
        // The name is read as a decimal number, so "011" is place 11 in spite of its leading
        // zeros. The entry must be bound to the item at that place, wherever it stands among the
        // children.
        const std::int32_t place = std::stoi(name);
        EXPECT_EQ(row->GetComponent<AttackItemView>()->get_viewModel().Get(),
                  items->get_Item(place).Get());
    }
    // The set is ordered, so its first and last elements are the lowest and highest names. Twelve
    // distinct names from "000" to "011" leave no place out and none taken twice.
    std::set<std::string> names;
    for (std::int32_t i = 0; i < rows->get_childCount(); ++i)
        names.insert(Text(rows->GetChild(i)->get_gameObject()->get_name()));
    EXPECT_EQ(*names.begin(), "000");
    EXPECT_EQ(*names.rbegin(), "011");
    EXPECT_EQ(names.size(), 12u);
    // No class name: the prefab's title stays; a name shows upper-cased in the title's format.
    EXPECT_EQ(Text(dialog->TitleLabel->get_text()), "PREFAB TITLE");
    // The title changes on a bound dialog: the name goes in capitals into the catalogue's "{0}:
    // choose the attack".
    vm->className->set_value(S("Sniper"));
    const std::string titled = "SNIPER: choose the attack";
    EXPECT_EQ(Text(dialog->TitleLabel->get_text()), titled);
    vm->className->set_value(S(""));
    EXPECT_EQ(Text(dialog->TitleLabel->get_text()), titled);
    // The close button follows the tutorial's lock and closes the dialog.
    vm->closeable->set_value(false);
    EXPECT_FALSE(dialog->CloseButton->get_isEnabled());
    vm->closeable->set_value(true);
    EXPECT_TRUE(dialog->CloseButton->get_isEnabled());
    // The click goes through the button itself, so this also proves that the dialog has hooked up
    // its handler. The count of 1 would show a handler attached twice.
    dialog->CloseButton->OnClick();
    EXPECT_EQ(vm->closed, 1);
    // Leaving removes every entry.
    dialog->set_viewModel(nullptr);
    EXPECT_EQ(rows->get_childCount(), 0);
    OndraEngine::Object::DestroyImmediate(root.Get());
    vm->Destroy();
}

// What the registered factories below hand out (the container takes plain functions).
ferrox::Ref<TestEntryPrefabs> s_entryPrefabs;
// At namespace scope because the registered factory is a lambda without captures. A static
// outlives the test, so both references are cleared at its end and hold nothing beyond it.
GoRef s_dialogRoot;

// The registered entry factory asks for the prefab with no parent, even with the dialog root
// "UI2D" registered: the dialog puts each entry under its own grid.
TEST_F(BastionViewTest, TheRegisteredEntryFactoryMakesAnEntryWithoutAParent) {
    s_dialogRoot = Child(nullptr, "UI2D");
    s_entryPrefabs = ferrox::New<TestEntryPrefabs>();
    // A container of its own with just two registrations, so the entry factory can be resolved
    // without the rest of the game.
    ferrox::Ref<DI::Container> c = DI::Container::New();
    c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
        [](ferrox::Ref<DI::Container>) -> ferrox::Ref<System::Object> { return s_entryPrefabs; });
    c->Register<OndraEngine::Transform>(
        S("UI2D"), [](ferrox::Ref<DI::Container>) { return s_dialogRoot->get_transform(); });
    RegisterSelectAttackDialog(c.Get());
    // Resolving yields the factory and Invoke makes the entry; the prefab double notes each
    // requested name and whether a parent came with it.
    ferrox::Ref<AttackItemView> entry = c->Resolve<AttackItemViewFactory>()->Invoke();
    ASSERT_TRUE(entry);
    EXPECT_EQ(s_entryPrefabs->made, std::vector<std::string>{"AttackItemView"});
    EXPECT_FALSE(s_entryPrefabs->parentGiven);
    EXPECT_FALSE(entry->get_transform()->get_parent());
    // The entry hangs under nothing, so destroying the dialog root would not take it along; it has
    // to be destroyed by itself.
    OndraEngine::Object::DestroyImmediate(entry->get_gameObject().Get());
    OndraEngine::Object::DestroyImmediate(s_dialogRoot.Get());
    s_dialogRoot = nullptr;
    s_entryPrefabs = nullptr;
}

// The map's markers and the soldier dialog's rows are made with no parent too: the map puts
// each marker under its anchor, the dialog each row under its grid.
TEST_F(BastionViewTest, TheMarkerAndSoldierRowFactoriesMakeViewsWithoutAParent) {
    s_dialogRoot = Child(nullptr, "UI2D");
    s_entryPrefabs = ferrox::New<TestEntryPrefabs>();
    ferrox::Ref<DI::Container> c = DI::Container::New();
    c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
        [](ferrox::Ref<DI::Container>) -> ferrox::Ref<System::Object> { return s_entryPrefabs; });
    c->Register<OndraEngine::Transform>(
        S("UI2D"), [](ferrox::Ref<DI::Container>) { return s_dialogRoot->get_transform(); });
    BastionMapRegistration().Register(c.Get());
    RegisterAssignSoldierDialog(c.Get());
    // The made objects are gathered first and judged together. A factory that returns null adds
    // nothing, which the count of 2 then reports.
    std::vector<GoRef> made;
    if (ferrox::Ref<BastionMapItemView> marker = c->Resolve<BastionMapItemViewFactory>()->Invoke())
        made.push_back(marker->get_gameObject());
    if (ferrox::Ref<SoldierSlotView> row = c->Resolve<SoldierSlotViewFactory>()->Invoke())
        made.push_back(row->get_gameObject());
    // The names are in the order of the two Invoke calls, so the check also ties each factory to
    // its own prefab.
    EXPECT_EQ(s_entryPrefabs->made,
              (std::vector<std::string>{"BastionMapItemView", "SoldierSlotView"}));
    EXPECT_FALSE(s_entryPrefabs->parentGiven);
    ASSERT_EQ(made.size(), 2u);
    for (const GoRef& go : made) {
        EXPECT_FALSE(go->get_transform()->get_parent()) << ferrox::ToUtf8(go->get_name().Get());
        OndraEngine::Object::DestroyImmediate(go.Get());
    }
    OndraEngine::Object::DestroyImmediate(s_dialogRoot.Get());
    s_dialogRoot = nullptr;
    s_entryPrefabs = nullptr;
}

// The least a slot needs for its result, its texts and its dead state. It has no curves and no
// shot or explosion textures; the tests that need those add them before binding.
ferrox::Ref<StructureAttackSlotView> MakeAttackSlotView() {
    GoRef root = Child(nullptr, "StructureAttackSlotView");
    auto view = root->AddComponent<StructureAttackSlotView>();
    view->attackResultGroup = Child(root, "Result");
    view->attackDamage = LabelOn(root, "Damage");
    view->attackPower = LabelOn(root, "Power");
    view->DeadGroup = Child(root, "Dead");
    view->iconTexture = Child(root, "Icon")->AddComponent<UITexture>();
    return view;
}

// Covers the screen as a whole without a scroll view: crossed scores, the selection, the buttons'
// conditions and one hit on the first slot.
TEST_F(BastionViewTest, TheAttackScreenCrossesTheScoresAndItsSelectionWrapsRoundTheSlots) {
    GoRef root = Child(nullptr, "StructureAttackView");
    auto view = root->AddComponent<StructureAttackView>();
    GoRef slots = Child(root, "Slots");
    view->itemsRoot = slots->AddComponent<UIWidgetGrid>();
    view->alliancePointsLabel = LabelOn(root, "AlliancePoints");
    view->opponentPointsLabel = LabelOn(root, "OpponentPoints");
    view->healthStructureLabel = LabelOn(root, "StructureHealth");
    view->healthStructureBar = Child(root, "StructureBar")->AddComponent<UIProgressBar>();
    view->performActionButton = Child(root, "Perform")->AddComponent<UIButton>();
    view->selectActionButton = Child(root, "Select")->AddComponent<UIButton>();
    view->moveLeftButton = Child(root, "Left")->AddComponent<UIButton>();
    view->moveRightButton = Child(root, "Right")->AddComponent<UIButton>();
    view->Setup(StructureAttackSlotViewFactory::Static(&MakeAttackSlotView), nullptr, nullptr,
                nullptr);
    auto vm = ferrox::New<TestAttackScreen>();
    vm->pointsValue->set_value(40);
    vm->opponentPointsValue->set_value(90);
    vm->healthStructureMaxValue->set_value(0); // a structure without health: no NaN
    for (const char* id : {"e1", "e2", "e3"})
        vm->ids->Add(S(id));
    view->set_viewModel(vm);
    EXPECT_EQ(Text(view->alliancePointsLabel->get_text()), "90");
    EXPECT_EQ(Text(view->opponentPointsLabel->get_text()), "40");
    EXPECT_FALSE(std::isnan(view->healthStructureBar->get_value()));
    // Three slots under the row, named in order; the first selected.
    ASSERT_EQ(slots->get_transform()->get_childCount(), 3);
    // The arrows show the ends of the row: at the first slot the left one is off. MoveSelection
    // itself has no such end, so -1 from slot 0 gives slot 2, and +1 from there gives 0 again.
    EXPECT_FALSE(view->moveLeftButton->get_isEnabled());
    EXPECT_TRUE(view->moveRightButton->get_isEnabled());
    view->MoveSelection(-1); // wraps to the last
    EXPECT_EQ(vm->selected->get_value(), 2);
    EXPECT_FALSE(view->moveRightButton->get_isEnabled());
    view->MoveSelection(1); // wraps to the first
    EXPECT_EQ(vm->selected->get_value(), 0);
    // The test assigns no centring component, so one found here was added by the view.
    ASSERT_TRUE(view->itemsCenterChild) << "the row gives its grid a centring";
    // The centred object has to come back with the selection; "000" is the name of the first slot.
    EXPECT_EQ(Text(view->itemsCenterChild->get_centeredObject()->get_name()), "000");
    // Perform follows canAttack; select also wants the buttons enabled.
    vm->isButtonsEnabledValue->set_value(false);
    // With the buttons disabled, canAttack is taken through false to true so that the change is
    // certain to be announced. Perform opens on it alone, select does not.
    vm->canAttackValue->set_value(false);
    vm->canAttackValue->set_value(true);
    EXPECT_TRUE(view->performActionButton->get_isEnabled());
    EXPECT_FALSE(view->selectActionButton->get_isEnabled());
    // A hit on a slot: its result shows, the damage text, and it ends by itself.
    auto slot = vm->made[0];
    // Child 0 and made[0] are taken as the same slot: the screen is expected to create its views
    // in list order.
    auto slotView = slots->get_transform()
                        ->GetChild(0)
                        ->get_gameObject()
                        ->GetComponent<StructureAttackSlotView>();
    ASSERT_TRUE(slotView);
    slot->attackDamageValue->set_value(5);
    slot->ShowAttackResult(nullptr);
    EXPECT_TRUE(slotView->attackResultGroup->get_activeSelf());
    EXPECT_EQ(Text(slotView->attackDamage->get_text()),
              "5 " + Text(Localization::Strings::GetString("IDS_DAMAGE")));
    // Waits for the end without fixing its moment, but for at most 120 frames: a result that never
    // ends fails the next check instead of hanging the test.
    for (int i = 0; i < 120 && slot->showAttackResultValue->get_value(); ++i)
        Frame();
    EXPECT_FALSE(slot->showAttackResultValue->get_value());
    EXPECT_FALSE(slotView->attackResultGroup->get_activeSelf());
    // A dead soldier's portrait is tinted and marked.
    slot->playerHealthValue->set_value(0);
    EXPECT_TRUE(slotView->DeadGroup->get_activeSelf());
    view->set_viewModel(nullptr);
    EXPECT_EQ(slots->get_transform()->get_childCount(), 0);
    OndraEngine::Object::DestroyImmediate(root.Get());
    vm->Destroy();
}

// Every hit puts the shot and both explosions somewhere new on a 50-unit grid: the shot at x from
// -150 to 200, the explosions from -350 to 250, all at y from 350 to 550 and z 0.
TEST_F(BastionViewTest, EachHitPutsTheShotAndTheExplosionsOnTheGridAtRandom) {
    // A single slot view without the screen around it. The three textures are attached before
    // binding, so the view has them when the first hit comes.
    auto view = MakeAttackSlotView();
    GoRef root = view->get_gameObject();
    view->Shot = Child(root, "Shot")->AddComponent<UITexture>();
    view->Boom01 = Child(root, "Boom01")->AddComponent<UITexture>();
    view->Boom02 = Child(root, "Boom02")->AddComponent<UITexture>();
    auto slot = ferrox::New<TestAttackSlot>();
    view->set_viewModel(slot);
    // One row for each moving picture with its own horizontal range; the vertical range is common
    // to them and written out in the loop.
    struct Case {
        const char* name;
        ferrox::Ref<UITexture> widget;
        float minX, maxX;
    };
    const Case cases[] = {{"Shot", view->Shot, -150.0f, 200.0f},
                          {"Boom01", view->Boom01, -350.0f, 250.0f},
                          {"Boom02", view->Boom02, -350.0f, 250.0f}};
    // One set of places per picture. Steps of 50 give the shot 8 columns and each explosion 13,
    // over 5 rows: 40 and 65 possible places.
    std::set<std::pair<float, float>> seen[3];
    for (int hit = 0; hit < 40; ++hit) {
        slot->ShowAttackResult(nullptr);
        for (int c = 0; c < 3; ++c) {
            const OndraEngine::Vector3 at = cases[c].widget->get_transform()->get_localPosition();
            EXPECT_GE(at.x, cases[c].minX) << cases[c].name;
            EXPECT_LE(at.x, cases[c].maxX) << cases[c].name;
            // For a negative x such as -150 the remainder is -0.0, which compares equal to 0.0, so
            // the check works on both sides of the middle.
            EXPECT_EQ(std::fmod(at.x, 50.0f), 0.0f) << cases[c].name << " x " << at.x;
            EXPECT_GE(at.y, 350.0f) << cases[c].name;
            EXPECT_LE(at.y, 550.0f) << cases[c].name;
            EXPECT_EQ(std::fmod(at.y - 350.0f, 50.0f), 0.0f) << cases[c].name << " y " << at.y;
            EXPECT_EQ(at.z, 0.0f) << cases[c].name;
            seen[c].insert({at.x, at.y});
        }
        // Ends the result by hand in place of the animation, so the next ShowAttackResult is a
        // fresh hit and no frames need to run.
        slot->ResultAnimationFinished();
    }
    // Forty hits may well repeat places, so the bound is low: more than 5 different ones. With
    // even draws over at least 40 places, falling short of that is practically impossible, while a
    // fixed place would give 1.
    for (int c = 0; c < 3; ++c)
        EXPECT_GT(seen[c].size(), 5u) << cases[c].name << " moves from hit to hit";
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    slot->Destroy();
}

// A hit's result stays a second after its labels came in and is over once they have left, the
// result label last (0.32 s after the others began): the labels' curves set how long that takes.
TEST_F(BastionViewTest, AHitsResultEndsWhenItsLabelsHaveLeft) {
    auto view = MakeAttackSlotView();
    GoRef root = view->get_gameObject();
    GoRef flight = Child(root, "ResultFlight");
    // Kept inactive while the curve is filled in, so the component starts up with its settings
    // already in place.
    flight->SetActive(false);
    auto curve = flight->AddComponent<UIAnimationCurvesPosition>();
    curve->AnimatePositionX = true;
    // Linear from 0 to 30 over 0.5 s, which makes x a direct gauge: 30 is fully in, 0 fully out,
    // and values between are under way.
    curve->PositionX = OndraEngine::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 30.0f);
    flight->SetActive(true);
    // A position curve serves here although the field's name speaks of alpha: the test needs the
    // curve's duration and a value that is easy to read.
    view->ResultLabelAlphaCurve = curve;
    auto slot = ferrox::New<TestAttackSlot>();
    view->set_viewModel(slot);
    const auto x = [&] { return curve->get_transform()->get_localPosition().x; };
    double t = 0.0;
    // Runs to an absolute time, with t carried from call to call at 0.02 s a frame. The tiny
    // allowance keeps rounding in the summed steps from adding a frame too many.
    const auto runTo = [&](double until) {
        for (; t + 1e-9 < until; t += 0.02)
            Frame();
    };
    slot->ShowAttackResult(nullptr);
    EXPECT_TRUE(view->attackResultGroup->get_activeSelf());
    // In: 0.1 s delay and 0.5 s; held 1 s; out: 0.32 s delay and 0.5 s, about 2.42 s in all.
    runTo(1.0);
    EXPECT_FLOAT_EQ(x(), 30.0f) << "the result label is in";
    // The label is in at 0.6 s, held until 1.6 s and starts out at 1.92 s. At 2.2 s it is 0.28 s
    // into its 0.5 s way out, so x is still clearly above 0 and the result must still count as
    // shown.
    runTo(2.2);
    EXPECT_TRUE(slot->showAttackResultValue->get_value()) << "still leaving";
    EXPECT_GT(x(), 0.0f);
    // About 0.4 s beyond the expected end at 2.42 s, so a frame more or less does not decide the
    // outcome.
    runTo(2.8);
    EXPECT_FALSE(slot->showAttackResultValue->get_value()) << "over once the label has left";
    EXPECT_FALSE(view->attackResultGroup->get_activeSelf());
    EXPECT_FLOAT_EQ(x(), 0.0f);
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    slot->Destroy();
}

// A result line flies in 0.1 s per index after it is placed, stays, and flies out 2 s (and its
// 0.1 s per index) after it came: line k is fully in from 0.1 k + 0.2 s until 2.2 + 0.2 k s and
// gone by 2.4 + 0.2 k s.
TEST_F(BastionViewTest, AResultLineComesInByItsIndexAndLeavesTwoSecondsAfterItCame) {
    // Index 0 has no delay of its own, index 2 has 0.2 s on the way in and again on the way out;
    // together they show that both delays grow with the index.
    for (const std::int32_t index : {0, 2}) {
        GoRef root = Child(nullptr, "Line");
        root->SetActive(false);
        auto view = root->AddComponent<AttackResultSidebarView>();
        view->text = root->AddComponent<UILabel>();
        auto curve = Child(root, "Flight")->AddComponent<UIAnimationCurvesPosition>();
        curve->AnimatePositionX = true;
        curve->PositionX = OndraEngine::AnimationCurve::Linear(0.0f, 0.0f, 0.2f, 20.0f);
        view->PositionCurve = curve;
        root->SetActive(true);
        view->set_viewModel(AttackResultSidebarViewModel::New(S("Keycard found")));
        EXPECT_EQ(Text(view->text->get_text()), "Keycard found");
        // Puts the line at the start of its flight, x 0, before Appear; otherwise the first
        // reading would depend on where the curve happened to stand.
        curve->CollectElements();
        curve->SetRelativeTime(0.0f);
        view->Appear(index);
        const auto x = [&] { return curve->get_transform()->get_localPosition().x; };
        double t = 0.0;
        const auto runTo = [&](double until) {
            for (; t + 1e-9 < until; t += 0.02)
                Frame();
        };
        // For index 2 this is 0.2 s. The three stops are then 0.5 s, 2.55 s and 2.9 s: after the
        // line is in at 0.4 s, just before it leaves at 2.6 s, and after it is gone at 2.8 s.
        const double in = 0.1 * index;
        runTo(in + 0.3);
        EXPECT_FLOAT_EQ(x(), 20.0f) << index << ": came in";
        runTo(in + 0.2 + 2.0 + 0.1 * index - 0.05);
        EXPECT_FLOAT_EQ(x(), 20.0f) << index << ": still shown";
        // The line counts as animating through its whole stay, not only while it moves, so a
        // caller that waits for it does not cut it off.
        EXPECT_TRUE(view->IsAnimating()) << index;
        runTo(in + 0.2 + 2.0 + 0.1 * index + 0.3);
        EXPECT_FLOAT_EQ(x(), 0.0f) << index << ": gone";
        EXPECT_FALSE(view->IsAnimating()) << index;
        view->set_viewModel(nullptr);
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
}

// At the war's end the opponent's soldiers leave the list: each removed slot's view is unwired
// and its object destroyed, not left detached outside every screen; the rest stay.
TEST_F(BastionViewTest, ASlotTheListDropsIsDestroyedWithItsObject) {
    GoRef root = Child(nullptr, "StructureAttackView");
    auto view = root->AddComponent<StructureAttackView>();
    GoRef slots = Child(root, "Slots");
    view->itemsRoot = slots->AddComponent<UIWidgetGrid>();
    view->Setup(StructureAttackSlotViewFactory::Static(&MakeAttackSlotView), nullptr, nullptr,
                nullptr);
    auto vm = ferrox::New<TestAttackScreen>();
    for (const char* id : {"e1", "e2", "e3"})
        vm->ids->Add(S(id));
    view->set_viewModel(vm);
    ASSERT_EQ(slots->get_transform()->get_childCount(), 3);
    // Views and objects are held apart from the grid, as the dropped ones can no longer be reached
    // through it afterwards.
    std::vector<ferrox::Ref<StructureAttackSlotView>> made;
    std::vector<GoRef> objects;
    for (std::int32_t i = 0; i < 3; ++i) {
        objects.push_back(slots->get_transform()->GetChild(i)->get_gameObject());
        made.push_back(objects.back()->GetComponent<StructureAttackSlotView>());
    }
    // The later index goes first, so removing it does not shift the other: the entries "e3" and
    // "e1" go and "e2" in the middle stays.
    vm->ids->RemoveAt(2);
    vm->ids->RemoveAt(0);
    vm->Reread();
    Frame();
    EXPECT_EQ(slots->get_transform()->get_childCount(), 1);
    for (std::size_t i : {0u, 2u}) {
        EXPECT_FALSE(made[i]->get_viewModel()) << "slot " << i << " stays wired";
        EXPECT_FALSE(OndraEngine::IsAlive(objects[i])) << "slot " << i;
    }
    // The survivor must be the same object with its model still set, not a slot built anew after
    // the re-read.
    EXPECT_TRUE(OndraEngine::IsAlive(objects[1]));
    EXPECT_TRUE(made[1]->get_viewModel());
    // The screen's end takes the last one the same way.
    view->set_viewModel(nullptr);
    Frame();
    EXPECT_FALSE(OndraEngine::IsAlive(objects[1]));
    OndraEngine::Object::DestroyImmediate(root.Get());
    vm->Destroy();
}

// The attack screen's row in a horizontal scroll view (region 300 wide), slots 300 apart: three
// frames after wiring the first slot is centred; a released drag springs the row, on the stepped
// clock, to the slot nearest the middle, which becomes the selected one.
TEST_F(BastionViewTest, TheAttackScreensRowSelectsTheSlotADragEndsOn) {
    GoRef root = Child(nullptr, "StructureAttackView");
    auto view = root->AddComponent<StructureAttackView>();
    GoRef scroll = Child(root, "Scroll");
    // Builds the scroll view on this object; its panel is kept because the final position is
    // measured against the panel's clip region.
    view->itemsScroll = HorizontalSlotScroll(scroll);
    const ferrox::Ref<UIPanel> panel = view->itemsScroll->get_panel();
    GoRef slots = Child(scroll, "Slots");
    view->itemsRoot = slots->AddComponent<UIWidgetGrid>();
    // As wide as the visible region, so one slot fills it and the neighbours lie one full width
    // away.
    view->itemsRoot->cellWidth = 300;
    view->delayCall = root->AddComponent<UIIoC::Common::Views::DelayDelegateCall>();
    view->moveLeftButton = Child(root, "Left")->AddComponent<UIButton>();
    view->moveRightButton = Child(root, "Right")->AddComponent<UIButton>();
    view->Setup(StructureAttackSlotViewFactory::Static(&MakeAttackSlotView), nullptr, nullptr,
                nullptr);
    auto vm = ferrox::New<TestAttackScreen>();
    for (const char* id : {"e1", "e2", "e3"})
        vm->ids->Add(S(id));
    view->set_viewModel(vm);
    // Passes Frame in, so the wait runs on the same stepped clock as the rest of the suite.
    const auto settle = [&] { SettleSlotScroll(scroll, &Frame); };
    settle();
    ASSERT_TRUE(view->itemsCenterChild->get_centeredObject());
    EXPECT_EQ(Text(view->itemsCenterChild->get_centeredObject()->get_name()), "000");
    view->itemsScroll->Press(true);
    // 170 is more than half of 300: the second slot ends up 130 from the middle and the first one
    // 170. The release therefore has to pull the second one in.
    view->itemsScroll->Drag({-170.0f, 0.0f});
    view->itemsScroll->Press(false);
    settle();
    EXPECT_EQ(vm->selected->get_value(), 1);
    // The slot's place is turned into the scroll object's own coordinates, those of the clip
    // region, whose x is the centre. A difference near 0 means the spring has come to rest and not
    // just changed the selection.
    const auto at = scroll->get_transform()->InverseTransformPoint(
        slots->get_transform()->GetChild(1)->get_position());
    EXPECT_NEAR(at.x - panel->get_finalClipRegion().x, 0.0f, 1e-3f);
    // The middle one of three slots has a neighbour on each side, so both arrows are open.
    EXPECT_TRUE(view->moveLeftButton->get_isEnabled());
    EXPECT_TRUE(view->moveRightButton->get_isEnabled());
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    vm->Destroy();
}

TEST_F(BastionViewTest, AScheduleRowShowsItsWallClockTimeInTheShownTextsLocale) {
    const System::DateTime evening =
        System::DateTime::Create(2026, 3, 1, 21, 30, 0, 0, System::DateTimeKind::Local);
    EXPECT_EQ(ShortLocalTime(evening, "de-DE"), "21:30");
    // Only the beginning is compared: what an English locale puts between the time and its
    // day-half mark can vary with the locale data.
    EXPECT_EQ(ShortLocalTime(evening, "en-US").rfind("9:30", 0), 0u);
    // The time is not shifted by any zone: 00:05 stays 00:05.
    const System::DateTime night =
        System::DateTime::Create(2026, 3, 29, 0, 5, 0, 0, System::DateTimeKind::Local);
    // The locale is written with an underscore here and with a hyphen above; both spellings have
    // to be understood. The hour keeps its leading zeros in the 24-hour form.
    EXPECT_EQ(ShortLocalTime(night, "de_DE"), "00:05");
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ViewTests

// Stands outside the namespaces because the test harness looks for it by its global name. It tells
// the harness which classes and modules to boot the engine with.
const EngineApiTestImage& EngineApiTestGameImage() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const EngineApiTestImage image{
        "BastionViewTests",
        [](ferrox::Image& image) {
            // The game's classes are registered first and the test doubles after them, so what the
            // doubles build on is already known to the image.
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ViewTests::
                RegisterBastionViewTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ViewTests::
                RegisterDeploymentViewTestClasses(image);
        },
        nullptr,
        // The widget kit asks for the cameras.
        {&CameraModule(), &CameraBindingsModule()}};
    return image;
}
