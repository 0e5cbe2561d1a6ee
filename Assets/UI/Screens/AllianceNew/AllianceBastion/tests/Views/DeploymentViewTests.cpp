// The deployment, upgrade, notification and post-attack views on a booted engine over faces
// whose values the tests set: slots and their buttons under the tutorial, the carousel's move
// buttons, the bars without a quotient that is not a number, the funds reactions, the tab
// switch, the upgrade slot's level block and lock, the list's height, the headquarters' entry
// animation, the upgrade screen's lock and countdown, the notification closing itself after
// three seconds, and the post-attack dialog's heal and power lines.
#include "DeploymentTestModels.h"
#include "ViewTestModels.h"

#include "EngineApiTest.h"
#include "Game/Model/Warfare/WarfareRefs.h"
#include "Localization/Strings.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/DeploymentStates.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Deployment/DeploymentViews.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Keycards/KeycardViewModels.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierCommands.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/PostAttackDialog.h"
#include "UI/Screens/AllianceNew/AllianceBastion/StructureUpgrade/StructureUpgradeViews.h"
#include "UI/Shell/Navigation/History.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Math/AnimationCurve.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ViewTests {

using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using Localization::Strings;

namespace {
// Matches ids by their text, because each S("p1") call may give a different string object for the
// same player. Two nulls are equal, a null and a text are not: this lets two empty places both be
// valid keys.
bool SameId(ferrox::StringRef a, ferrox::StringRef b) {
    // Has to come before the View() calls, which would go through a null reference. Once either
    // side is null, the answer is whether both are.
    if (!a || !b)
        return !a && !b;
    return a->View() == b->View();
}
// The collection's remover: it destroys the slot's view model when its key has gone, for instance
// after ids shrinks from four entries to one.
void DropDeploySlot(ferrox::Ref<ISoldierDeploymentSlotViewModel> slot) {
    slot->Destroy();
}
// Identity, not content: the records Fill() makes are all default ones, so comparing their content
// would make every candidate look like the same one.
bool SameEntry(EntityRefRef a, EntityRefRef b) {
    return a.Get() == b.Get();
}
void DropUpgradeSlot(ferrox::Ref<IStructureUpgradeSlotViewModel> slot) {
    slot->Destroy();
}
} // namespace

// Hands the base's CacheCollection four functions: Read lists the ids, SameId matches them, Make
// builds a slot for an id and DropDeploySlot ends one. Read and Make are members and so are bound
// to this list through a Ref; the other two need no object and are passed as static functions.
ferrox::Ref<SoldierSlotCollection> TestSlotsList::items() {
    return CacheCollection<ferrox::StringRef, ferrox::Ref<ISoldierDeploymentSlotViewModel>>(
        SoldierSlotCollection::Query::Create<&TestSlotsList::Read>(
            ferrox::Ref<TestSlotsList>(this)),
        SoldierSlotCollection::Comparer::Static(&SameId),
        SoldierSlotCollection::Factory::Create<&TestSlotsList::Make>(
            ferrox::Ref<TestSlotsList>(this)),
        SoldierSlotCollection::Remover::Static(&DropDeploySlot));
}

// The same wiring as the soldiers' list, with the reference record as the key and address as the
// match.
ferrox::Ref<UpgradeSlotCollection> TestUpgradesList::items() {
    return CacheCollection<EntityRefRef, ferrox::Ref<IStructureUpgradeSlotViewModel>>(
        UpgradeSlotCollection::Query::Create<&TestUpgradesList::Read>(
            ferrox::Ref<TestUpgradesList>(this)),
        UpgradeSlotCollection::Comparer::Static(&SameEntry),
        UpgradeSlotCollection::Factory::Create<&TestUpgradesList::Make>(
            ferrox::Ref<TestUpgradesList>(this)),
        UpgradeSlotCollection::Remover::Static(&DropUpgradeSlot));
}

// Appends and does not reset: Fill(2) followed by Fill(3) leaves five candidates, and a count of 0
// or less adds none. It gives no signal either, so the tests call it before the list is wired to a
// view.
void TestUpgradesList::Fill(int count) {
    for (int i = 0; i < count; ++i)
        keys->Add(ferrox::New<Tarnwick::Game::Model::Warfare::StructureRef>());
}

// The empty blocks have nothing to add to what FERROX_CLASS already states; only RecordingState
// below has more to describe.
FERROX_DESCRIBE(TestDeploySlot) {}
FERROX_DESCRIBE(TestSlotsList) {}
FERROX_DESCRIBE(TestUpgradeSlot) {}
FERROX_DESCRIBE(TestUpgradesList) {}
FERROX_DESCRIBE(TestDeployment) {}
FERROX_DESCRIBE(TestHQ) {}
FERROX_DESCRIBE(TestUpgradeScreen) {}
FERROX_DESCRIBE(TestNotice) {}
FERROX_DESCRIBE(TestPostAttack) {}
FERROX_DESCRIBE(RecordingState) {
    // FERROX_CLASS names System::Object alone, so the interface has to be added here for the
    // runtime to know the class as an IState, which is how the machines take their sub-screens.
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Fsm::IState>());
}

void RegisterDeploymentViewTestClasses(ferrox::Image& image) {
    // One namespace shared by these doubles, apart from those of the real classes, so that their
    // registered names cannot be mixed up with the screen's own.
    const char* ns = "BastionViewTests";
    ferrox::RegisterClass<TestDeploySlot>(image, ns);
    ferrox::RegisterClass<TestSlotsList>(image, ns);
    ferrox::RegisterClass<TestUpgradeSlot>(image, ns);
    ferrox::RegisterClass<TestUpgradesList>(image, ns);
    ferrox::RegisterClass<TestDeployment>(image, ns);
    ferrox::RegisterClass<TestHQ>(image, ns);
    ferrox::RegisterClass<TestUpgradeScreen>(image, ns);
    ferrox::RegisterClass<TestNotice>(image, ns);
    ferrox::RegisterClass<TestPostAttack>(image, ns);
    ferrox::RegisterClass<RecordingState>(image, ns);
}

namespace {

// With a null parent the object stays a root, and the caller must destroy it at the end of the
// test. Anything hung under a root goes with it, so a test destroys only the root.
GoRef Node(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    if (parent)
        go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}
ferrox::Ref<UILabel> LabelUnder(const GoRef& parent, const char* name) {
    return Node(parent, name)->AddComponent<UILabel>();
}
ferrox::Ref<UIButton> ButtonUnder(const GoRef& parent, const char* name) {
    return Node(parent, name)->AddComponent<UIButton>();
}
// A bar with a foreground widget, as the prefabs hold it.
template <class Bar> ferrox::Ref<Bar> BarOn(const GoRef& parent, const char* name) {
    // The foreground is a child of the bar's own object, so it can be hidden while the bar stays
    // active. The tests rely on that: a bar at zero hides its foreground and nothing else.
    GoRef go = Node(parent, name);
    auto bar = go->AddComponent<Bar>();
    bar->set_foregroundWidget(Node(go, "Foreground")->AddComponent<UIWidget>());
    return bar;
}
// Reads the widget's own flag and not that of its parents, so a bar's foreground can count as
// shown inside a group that is switched off.
bool Shown(const ferrox::Ref<UIWidget>& w) {
    return w->get_gameObject()->get_activeSelf();
}
// Looks the text up instead of spelling it out, so the expected strings follow whatever the string
// table holds for the key.
std::string Key(const char* key) {
    return Text(Strings::GetString(key));
}

// A soldier slot as the slot prefab holds it.
ferrox::Ref<SoldierDeploymentSlotView> MakeDeploySlotView() {
    GoRef root = Node(nullptr, "SoldierDeploymentSlotView");
    auto view = root->AddComponent<SoldierDeploymentSlotView>();
    view->emptyGroup = Node(root, "Empty");
    view->deployedGroup = Node(root, "Deployed");
    view->keycardAssignedGroup = Node(root, "Keycard");
    view->keycardNotAssignedGroup = Node(root, "NoKeycard");
    view->playerNameLabel = LabelUnder(view->deployedGroup, "Name");
    view->playerLevelLabel = LabelUnder(view->deployedGroup, "Level");
    view->playerTrainingLevel = LabelUnder(view->deployedGroup, "Training");
    view->deployButton = ButtonUnder(view->emptyGroup, "Deploy");
    view->changeButton = ButtonUnder(view->deployedGroup, "Change");
    view->keycardButton = ButtonUnder(root, "KeycardButton");
    view->PowerBar = BarOn<UIProgressBar>(view->deployedGroup, "Power");
    view->PowerValue = LabelUnder(view->deployedGroup, "PowerValue");
    view->PowerMaxValue = LabelUnder(view->deployedGroup, "PowerMax");
    return view;
}

// The name has two labels, one in the normal and one in the locked group, because only one of
// these groups shows at a time. The two curves sit on nodes of their own; the headquarters test
// reads the delays that its view writes into them.
ferrox::Ref<StructureUpgradeSlotView> MakeUpgradeSlotView() {
    GoRef root = Node(nullptr, "StructureUpgradeSlotView");
    auto view = root->AddComponent<StructureUpgradeSlotView>();
    view->normalGroup = Node(root, "Normal");
    view->lockedGroup = Node(root, "Locked");
    view->costGroup = Node(root, "Cost");
    view->timerGroup = Node(root, "Timer");
    view->upgradeNameLabel = LabelUnder(view->normalGroup, "Name");
    view->upgradeNameLockedLabel = LabelUnder(view->lockedGroup, "Name");
    view->upgradeCostLabel = LabelUnder(view->costGroup, "Cost");
    view->timerLabel = LabelUnder(view->timerGroup, "Time");
    view->lockReason = LabelUnder(view->lockedGroup, "Reason");
    view->statusLabel = LabelUnder(root, "Status");
    view->statusValueLabel = LabelUnder(root, "StatusValue");
    view->statusValueMaxLabel = LabelUnder(root, "StatusMax");
    view->statusLabelBackground = Node(root, "StatusBack")->AddComponent<UISprite>();
    view->upgradeButton = ButtonUnder(root, "Upgrade");
    view->PositionCurve = Node(root, "Position")->AddComponent<UIAnimationCurvesPosition>();
    view->AlphaCurve = Node(root, "Alpha")->AddComponent<UIAnimationCurvesColor>();
    return view;
}

// Adds nothing to the engine fixture; it only gives these tests a suite name of their own.
class DeploymentViewTest : public EngineApiTest {};

// Wires one slot once and then changes single values under it, so each check also proves that the
// view reacts to a change after wiring and not just to the first values.
TEST_F(DeploymentViewTest, ASoldierSlotShowsItsMemberAndKeepsTheKeycardButtonATutorialAllows) {
    auto view = MakeDeploySlotView();
    auto slot = ferrox::New<TestDeploySlot>();
    // Wired with the defaults still in place: isEmpty is true and power is 0 of 1.
    view->set_viewModel(slot);
    // An empty place: the deploy button, which opens the soldier dialog.
    EXPECT_TRUE(view->emptyGroup->get_activeSelf());
    EXPECT_FALSE(view->deployedGroup->get_activeSelf());
    view->deployButton->OnClick();
    EXPECT_EQ(slot->soldierTaps, 1);
    // A member at 0 HP: the labels show it, the bar's foreground does not.
    slot->isEmptyValue->set_value(false);
    slot->playerNameValue->set_value(S("vesk"));
    // The power is still 0, so this is 0 of 40: the labels read "0" and "/40", and the bar hides
    // its foreground.
    slot->powerMaxValue->set_value(40);
    EXPECT_TRUE(view->deployedGroup->get_activeSelf());
    EXPECT_EQ(Text(view->playerNameLabel->get_text()), "vesk");
    EXPECT_EQ(Text(view->PowerValue->get_text()), "0");
    EXPECT_EQ(Text(view->PowerMaxValue->get_text()), "/40");
    EXPECT_FALSE(Shown(view->PowerBar->get_foregroundWidget()));
    slot->powerValue->set_value(10);
    EXPECT_TRUE(Shown(view->PowerBar->get_foregroundWidget()));
    // 10 of 40 is 0.25, a value that a float holds exactly.
    EXPECT_FLOAT_EQ(view->PowerBar->get_value(), 0.25f);
    // The training label only for a level above 0.
    EXPECT_FALSE(view->playerTrainingLevel->get_gameObject()->get_activeSelf());
    slot->playerTrainingLevelValue->set_value(3);
    EXPECT_TRUE(view->playerTrainingLevel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(view->playerTrainingLevel->get_text()), "3");
    // The tutorial disables the slot's buttons but lets the keycard be assigned.
    slot->isAssignCardButtonEnabledValue->set_value(true);
    // The order matters for what is proved: the keycard's own flag is already true when the
    // general one falls, so a keycard button that followed isButtonsEnabled would go dark here and
    // the click below would not count.
    slot->isButtonsEnabledValue->set_value(false);
    EXPECT_FALSE(view->changeButton->get_isEnabled());
    EXPECT_FALSE(view->deployButton->get_isEnabled());
    EXPECT_TRUE(view->keycardButton->get_isEnabled());
    view->keycardButton->OnClick();
    EXPECT_EQ(slot->keycardTaps, 1);
    // A rank that may not assign keycards sees no keycard button.
    slot->canAssignKeycardValue->set_value(false);
    // Hidden altogether, unlike the tutorial's case above, where buttons stay visible and are
    // merely disabled.
    EXPECT_FALSE(view->keycardButton->get_gameObject()->get_activeSelf());
    // Assigned while the rank still may not assign: the two keycard groups follow
    // isKeycardAssigned alone, so such a player still sees that a keycard is there.
    slot->isKeycardAssignedValue->set_value(true);
    EXPECT_TRUE(view->keycardAssignedGroup->get_activeSelf());
    EXPECT_FALSE(view->keycardNotAssignedGroup->get_activeSelf());
    // The view lets go of the model first, then its objects are destroyed, and the model goes
    // last, so the view is never wired to a destroyed model.
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(view->get_gameObject().Get());
    slot->Destroy();
}

// A bare carousel: grid, two move buttons and the slot factory, but no scroll view, so selection
// can be tested without any movement. The members are built in the order declared, which is why
// root stands before the view and the grid that hang on it.
struct SlotsRig {
    GoRef root = Node(nullptr, "Slots");
    ferrox::Ref<StructureSlotsListView> view = root->AddComponent<StructureSlotsListView>();
    GoRef grid = Node(root, "Grid");
    SlotsRig() {
        view->itemsRoot = grid->AddComponent<UIWidgetGrid>();
        view->moveLeftButton = ButtonUnder(root, "Left");
        view->moveRightButton = ButtonUnder(root, "Right");
        // Done in the constructor so that the factory is in place before a test attaches a list;
        // the slots are made from it.
        view->Setup(SoldierDeploymentSlotViewFactory::Static(&MakeDeploySlotView), nullptr);
    }
    // Cleaning up here also covers a failed ASSERT, which returns from the test at once and skips
    // the rest of its lines.
    ~SlotsRig() {
        view->set_viewModel(nullptr);
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
    // Goes by the order of the grid's children, so it checks a slot's place and its name together.
    // The index must be below the child count; the tests assert that count first.
    std::string NameAt(int i) {
        return Text(grid->get_transform()->GetChild(i)->get_gameObject()->get_name());
    }
};

// Covers the selection's three moves: a step by button, a jump past the end, and a fall back when
// the list shrinks beneath it.
TEST_F(DeploymentViewTest, TheCarouselNamesItsSlotsInOrderAndItsMoveButtonsStopAtTheEnds) {
    SlotsRig rig;
    auto list = ferrox::New<TestSlotsList>();
    list->ids->Add(S("p1"));
    list->ids->Add(S("p2"));
    // Two null ids in a row are equal keys to SameId and must still give two slots, hence the
    // count of four below.
    list->ids->Add(nullptr);
    list->ids->Add(nullptr);
    rig.view->set_viewModel(list);
    ASSERT_EQ(rig.grid->get_transform()->get_childCount(), 4);
    // The names are three digits counted from 0, so the fourth slot is "003". A name that sorts
    // like its index keeps the order right for a grid that sorts by name.
    EXPECT_EQ(rig.NameAt(0), "000");
    EXPECT_EQ(rig.NameAt(3), "003");
    // Index 0 is selected after wiring, so there is nowhere to go to the left, while three slots
    // lie to the right.
    EXPECT_FALSE(rig.view->moveLeftButton->get_isEnabled());
    EXPECT_TRUE(rig.view->moveRightButton->get_isEnabled());
    rig.view->moveRightButton->OnClick();
    EXPECT_EQ(rig.view->Selected(), 1);
    EXPECT_TRUE(rig.view->moveLeftButton->get_isEnabled());
    // From index 1 a move of -2 gives -1, which comes round to 3. The wrap belongs to
    // MoveSelection; the buttons never use it, because they are disabled at the ends.
    rig.view->MoveSelection(-2); // wraps round to the last slot
    EXPECT_EQ(rig.view->Selected(), 3);
    EXPECT_FALSE(rig.view->moveRightButton->get_isEnabled());
    // Down to one slot: the selection follows and neither button moves it.
    list->ids->Clear();
    list->ids->Add(S("p1"));
    // The ids were replaced in place, so the view still has four slots until this signal makes the
    // collection read them again.
    list->Reread();
    ASSERT_EQ(rig.grid->get_transform()->get_childCount(), 1);
    // The selected index was 3, which no longer exists with one slot left, so the selection has to
    // come back to 0. That slot is both first and last, which is why both buttons are off.
    EXPECT_EQ(rig.view->Selected(), 0);
    EXPECT_FALSE(rig.view->moveLeftButton->get_isEnabled());
    EXPECT_FALSE(rig.view->moveRightButton->get_isEnabled());
    list->Destroy();
}

// The move handlers are the carousel's own while it is wired: a second list does not add them
// twice, and once unwired a click moves nothing.
TEST_F(DeploymentViewTest, TheCarouselsMoveHandlersLeaveTheButtonsWhenUnwired) {
    SlotsRig rig;
    auto first = ferrox::New<TestSlotsList>();
    auto second = ferrox::New<TestSlotsList>();
    for (const char* id : {"p1", "p2", "p3"}) {
        first->ids->Add(S(id));
        second->ids->Add(S(id));
    }
    rig.view->set_viewModel(first);
    // The second list replaces the first with no null between them, the case in which handlers
    // could pile up: adding on each wiring without removing would leave two on each button.
    rig.view->set_viewModel(second);
    EXPECT_EQ(1, rig.view->moveLeftButton->OnClickList()->Count());
    EXPECT_EQ(1, rig.view->moveRightButton->OnClickList()->Count());
    rig.view->moveRightButton->OnClick();
    // One click is one step, from 0 to 1. With a doubled handler the same click would reach 2.
    EXPECT_EQ(rig.view->Selected(), 1);
    rig.view->set_viewModel(nullptr);
    EXPECT_EQ(0, rig.view->moveLeftButton->OnClickList()->Count());
    EXPECT_EQ(0, rig.view->moveRightButton->OnClickList()->Count());
    first->Destroy();
    second->Destroy();
}

// The carousel in a horizontal scroll view (region 300 wide, its middle at the view's origin),
// slots 300 apart: three frames after wiring it springs to the first slot on the stepped clock; a
// released drag ends on the slot nearest the middle and the buttons follow it.
TEST_F(DeploymentViewTest, TheCarouselCentresTheFirstSlotAndADragEndsOnTheNearest) {
    GoRef root = Node(nullptr, "Slots");
    auto view = root->AddComponent<StructureSlotsListView>();
    GoRef scroll = Node(root, "Scroll");
    view->itemsScroll = HorizontalSlotScroll(scroll);
    // Kept for its clip region, whose centre is what a slot is measured against below.
    const ferrox::Ref<UIPanel> panel = view->itemsScroll->get_panel();
    GoRef grid = Node(scroll, "Grid");
    view->itemsRoot = grid->AddComponent<UIWidgetGrid>();
    // Equal to the region's width, so exactly one slot fills the view and neighbouring slots are
    // 300 units apart.
    view->itemsRoot->cellWidth = 300;
    // The first centring waits some frames after wiring; this component is there to carry that
    // delayed call.
    view->delayCall = root->AddComponent<UIIoC::Common::Views::DelayDelegateCall>();
    view->moveLeftButton = ButtonUnder(root, "Left");
    view->moveRightButton = ButtonUnder(root, "Right");
    view->Setup(SoldierDeploymentSlotViewFactory::Static(&MakeDeploySlotView), nullptr);
    auto list = ferrox::New<TestSlotsList>();
    for (int i = 0; i < 3; ++i)
        list->ids->Add(nullptr);
    view->set_viewModel(list);
    ASSERT_TRUE(view->itemsCenterChild) << "the list gives its grid a centring";
    // Brings the slot's world position into the scroll's own space and takes away the clip
    // region's centre. Zero means centred, a positive result lies to the right, and one whole slot
    // to the right reads 300. The final region is asked for on each call, as it can move while the
    // panel scrolls.
    const auto fromMiddle = [&](int index) {
        const auto at = scroll->get_transform()->InverseTransformPoint(
            grid->get_transform()->GetChild(index)->get_position());
        return at.x - panel->get_finalClipRegion().x;
    };
    // Positions change only as frames pass, so every press, click or wiring is followed by this
    // before a position is checked.
    const auto settle = [&] { SettleSlotScroll(scroll, &Frame); };
    settle();
    ASSERT_TRUE(view->itemsCenterChild->get_centeredObject());
    EXPECT_EQ(Text(view->itemsCenterChild->get_centeredObject()->get_name()), "000");
    EXPECT_NEAR(fromMiddle(0), 0.0f, 1e-3f);
    EXPECT_FALSE(view->moveLeftButton->get_isEnabled());
    view->itemsScroll->Press(true);
    // Press, drag and release must come in this order, as the release is what picks a slot. Moved
    // 170 to the left, slot 0 is 170 from the middle and slot 1 is 300 - 170 = 130 away, so slot 1
    // wins. A drag of less than 150 would have gone back to slot 0.
    view->itemsScroll->Drag({-170.0f, 0.0f});
    view->itemsScroll->Press(false);
    settle();
    EXPECT_EQ(view->Selected(), 1);
    EXPECT_NEAR(fromMiddle(1), 0.0f, 1e-3f);
    EXPECT_TRUE(view->moveLeftButton->get_isEnabled()) << "the buttons follow the drag";
    EXPECT_TRUE(view->moveRightButton->get_isEnabled());
    // Goes on from the slot that the drag chose: 1 becomes 2. Had the drag moved only the picture
    // and not the selection, this click would end on slot 1.
    view->moveRightButton->OnClick();
    settle();
    EXPECT_EQ(view->Selected(), 2);
    EXPECT_NEAR(fromMiddle(2), 0.0f, 1e-3f);
    EXPECT_FALSE(view->moveRightButton->get_isEnabled());
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    list->Destroy();
}

// Holds both tab lists at once, each with a grid of its own, because the screen keeps both and
// shows the one that fits the content. The list views need no Setup call here: the screen's Setup
// is given both slot factories.
struct DeploymentRig {
    GoRef root = Node(nullptr, "StructureDeploymentView");
    ferrox::Ref<StructureDeploymentView> view = root->AddComponent<StructureDeploymentView>();
    DeploymentRig() {
        view->fundsLabel = LabelUnder(root, "Funds");
        view->FloatingFundsLabel = LabelUnder(root, "Floating");
        view->healthLabel = LabelUnder(root, "Health");
        view->healthMaxLabel = LabelUnder(root, "HealthMax");
        view->healthBar = BarOn<UIProgressBar>(root, "HealthBar");
        view->xpBar = BarOn<UIProgressBar>(root, "XpBar");
        view->xpLabel = LabelUnder(root, "Xp");
        view->xpMaxLabel = LabelUnder(root, "XpMax");
        view->nameLabel = LabelUnder(root, "Name");
        view->soldiersToggle = Node(root, "SoldiersTab")->AddComponent<UIToggle>();
        view->upgradeToggle = Node(root, "UpgradesTab")->AddComponent<UIToggle>();
        view->ScrollBlocker = Node(root, "Blocker");
        view->BackButton = ButtonUnder(root, "Back");
        view->ExitButton = ButtonUnder(root, "Exit");
        view->ProfileButton = ButtonUnder(root, "Profile");
        GoRef slots = Node(root, "SlotsList");
        view->structureSlotsListView = slots->AddComponent<StructureSlotsListView>();
        view->structureSlotsListView->itemsRoot = Node(slots, "Grid")->AddComponent<UIWidgetGrid>();
        GoRef upgrades = Node(root, "UpgradesList");
        view->structureUpgradesListView = upgrades->AddComponent<StructureUpgradesListView>();
        view->structureUpgradesListView->itemsRoot =
            Node(upgrades, "Grid")->AddComponent<UIWidgetGrid>();
        view->Setup(SoldierDeploymentSlotViewFactory::Static(&MakeDeploySlotView), nullptr,
                    StructureUpgradeSlotViewFactory::Static(&MakeUpgradeSlotView), nullptr);
        // A marker: as long as the label reads "before", the view has not written a floating
        // amount. An empty text could not tell "never written" from "written as empty".
        view->FloatingFundsLabel->set_text(S("before"));
    }
    ~DeploymentRig() {
        view->set_viewModel(nullptr);
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
};

// Follows one screen from opening through a change of funds, a change of tab and the tutorial's
// locks. The steps build on one another, so a new check put in the middle must leave funds and
// mode as it found them.
TEST_F(DeploymentViewTest, TheDeploymentScreenShowsItsStructureFundsAndTabs) {
    DeploymentRig rig;
    auto vm = ferrox::New<TestDeployment>();
    vm->fundsValue->set_value(1500);
    vm->maxHealthValue->set_value(0); // a structure without health: no NaN on the bar
    vm->structureNameValue->set_value(S("Depot"));
    vm->playerSlotsValue->set_value(2);
    auto slots = ferrox::New<TestSlotsList>();
    slots->ids->Add(S("p1"));
    // The content is set before wiring, so the screen opens with the soldiers' list in place.
    vm->structureDeploymentViewModelValue->set_value(slots);
    rig.view->set_viewModel(vm);
    auto* view = rig.view.Get();
    EXPECT_EQ(Text(view->nameLabel->get_text()), "DEPOT");
    // The colour tag wraps the caption alone and closes before the number, so the value keeps the
    // label's own colour.
    EXPECT_EQ(Text(view->healthLabel->get_text()), "[06FEFE]" + Key("IDS_HEALTH") + "[-] 0");
    EXPECT_FALSE(Shown(view->healthBar->get_foregroundWidget()));
    // Asked for apart from the foreground: 0 divided by 0 is not a number in floating point, and a
    // hidden foreground alone would not show that such a value had been written to the bar.
    EXPECT_FALSE(std::isnan(view->healthBar->get_value()));
    // xp and xpMax keep their default of 0, so the experience bar meets the same empty quotient as
    // the health bar.
    EXPECT_FALSE(Shown(view->xpBar->get_foregroundWidget()));
    EXPECT_EQ(Text(view->xpMaxLabel->get_text()), "/0");
    // The first funds are shown without a reaction; a fall floats the loss, a rise does not.
    EXPECT_EQ(Text(view->fundsLabel->get_text()), "1,500");
    EXPECT_EQ(Text(view->FloatingFundsLabel->get_text()), "before");
    vm->fundsValue->set_value(1200);
    // 1200 - 1500 = -300: the label shows the difference and its sign, not the new total.
    EXPECT_EQ(Text(view->FloatingFundsLabel->get_text()), "-300");
    vm->fundsValue->set_value(1500);
    // The rise of 300 leaves the old text in place, while the total goes back to "1,500" below. A
    // view that floated rises as well would have replaced "-300" here.
    EXPECT_EQ(Text(view->FloatingFundsLabel->get_text()), "-300");
    EXPECT_EQ(Text(view->fundsLabel->get_text()), "1,500");
    // The soldiers tab shows its slots; the upgrades list stays hidden.
    EXPECT_TRUE(view->structureSlotsListView->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->structureUpgradesListView->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(view->soldiersToggle->get_value());
    // A tap on the upgrades toggle writes the tab; the new tab content swaps the lists.
    view->upgradeToggle->OnClick();
    // The toggle has written through the holder that structureDeploymentMode() returns. The lists
    // have not swapped yet as far as this test asks: that follows from the new content set below.
    EXPECT_EQ(vm->mode->get_value(), StructureDeploymentMode::Structures);
    auto upgrades = ferrox::New<TestUpgradesList>();
    upgrades->Fill(2);
    // The view picks the list to show from the kind of content it is handed, here an upgrades list
    // where a slots list was.
    vm->structureDeploymentViewModelValue->set_value(upgrades);
    EXPECT_TRUE(view->structureUpgradesListView->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(view->structureSlotsListView->get_gameObject()->get_activeSelf());
    EXPECT_EQ(view->structureUpgradesListView->Items().size(), 2u);
    // The tutorial's locks: buttons and scroll; re-enabling selects the soldiers tab.
    vm->isEnabledValue->set_value(false);
    EXPECT_FALSE(view->BackButton->get_isEnabled());
    EXPECT_FALSE(view->ProfileButton->get_isEnabled());
    vm->isScrollEnabledValue->set_value(false);
    // The lock is a blocker object that is switched on, so true here means that scrolling is off.
    EXPECT_TRUE(view->ScrollBlocker->get_activeSelf());
    vm->isEnabledValue->set_value(true);
    // The mode was Structures since the tap above, so finding Soldiers shows that enabling the
    // screen wrote it, not that it had stayed at its default.
    EXPECT_EQ(vm->mode->get_value(), StructureDeploymentMode::Soldiers);
    view->ExitButton->OnClick();
    view->BackButton->OnClick();
    view->ProfileButton->OnClick();
    // Two from one tap each on the exit and back buttons, which share ClickBack; the disabled
    // state was lifted above, before these clicks.
    EXPECT_EQ(vm->backs, 2);
    EXPECT_EQ(vm->profiles, 1);
    // Detached by hand although the rig's destructor does so too: the destructor runs only after
    // the models below are destroyed.
    rig.view->set_viewModel(nullptr);
    slots->Destroy();
    upgrades->Destroy();
    vm->Destroy();
}

// Six candidates are used because the animation covers four: the last two show that the limit
// holds.
TEST_F(DeploymentViewTest, TheHeadquartersAnimatesItsFirstFourUpgradesInAfterTheListDelay) {
    GoRef root = Node(nullptr, "HQDeploymentView");
    auto view = root->AddComponent<HQDeploymentView>();
    view->xpBar = BarOn<UIProgressBar>(root, "XpBar");
    view->nameLabel = LabelUnder(root, "Name");
    // A delay other than 0, so that the checks can tell the list's delay from the step between
    // slots.
    view->ListViewAnimationDelay = 0.4f;
    GoRef list = Node(root, "UpgradesList");
    view->structureUpgradesListView = list->AddComponent<StructureUpgradesListView>();
    view->structureUpgradesListView->itemsRoot = Node(list, "Grid")->AddComponent<UIWidgetGrid>();
    view->Setup(StructureUpgradeSlotViewFactory::Static(&MakeUpgradeSlotView), nullptr, nullptr);
    auto vm = ferrox::New<TestHQ>();
    vm->xpMaxValue->set_value(500);
    auto upgrades = ferrox::New<TestUpgradesList>();
    upgrades->Fill(6);
    // The list is full before the screen is wired, so its slots exist when the entry animation is
    // set up.
    vm->structureDeploymentViewModelValue->set_value(upgrades);
    view->set_viewModel(vm);
    const auto& items = view->structureUpgradesListView->Items();
    ASSERT_EQ(items.size(), 6u);
    for (int i = 0; i < 4; ++i) {
        // The list's delay plus a tenth of a second per slot: 0.4, 0.5, 0.6 and 0.7. Position and
        // alpha must have the same delay, or a slot would fade in out of step with its movement.
        EXPECT_NEAR(items[i]->PositionCurve->Delay, 0.4f + 0.1f * i, 1e-5f) << i;
        EXPECT_NEAR(items[i]->AlphaCurve->Delay, 0.4f + 0.1f * i, 1e-5f) << i;
    }
    // Slots past the fourth keep a delay of 0, not the list's 0.4: they take no part in the entry
    // animation.
    EXPECT_EQ(items[4]->PositionCurve->Delay, 0.0f);
    EXPECT_EQ(items[5]->AlphaCurve->Delay, 0.0f);
    // xp 0 of 500: no foreground; 250 of 500: half.
    EXPECT_FALSE(Shown(view->xpBar->get_foregroundWidget()));
    vm->xpValue->set_value(250);
    EXPECT_TRUE(Shown(view->xpBar->get_foregroundWidget()));
    EXPECT_FLOAT_EQ(view->xpBar->get_value(), 0.5f);
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    upgrades->Destroy();
    vm->Destroy();
}

// The first half runs a table over status and level; the second half keeps one slot and checks the
// lock, the texts and the tap.
TEST_F(DeploymentViewTest, AnUpgradeSlotShowsItsLevelBlockLockAndCountdown) {
    struct Row {
        StructureItemStatus status;
        std::int32_t level, cap;
        bool owned; // the level caption and value, else "not owned"
        bool timer;
    };
    // The level alone does not decide the caption: Upgrading at level 0 reads as not owned and at
    // level 2 as owned, but None at level 3 reads as not owned all the same. The timer goes with
    // Upgrading, whatever the level is.
    const Row rows[] = {
        {StructureItemStatus::Upgrade, 2, 5, true, false},
        {StructureItemStatus::MaxLevelReached, 5, 5, true, false},
        {StructureItemStatus::Specialize, 0, 0, false, false}, // a specialisation
        {StructureItemStatus::Upgrading, 0, 5, false, true},   // a grade's first rank built
        {StructureItemStatus::Upgrading, 2, 5, true, true},
        {StructureItemStatus::None, 3, 5, false, false},
    };
    for (const Row& row : rows) {
        // A new view and slot for each row, so that a group left on by one row cannot make the
        // next one pass.
        auto view = MakeUpgradeSlotView();
        auto slot = ferrox::New<TestUpgradeSlot>();
        slot->statusValue->set_value(row.status);
        slot->upgradeLevelValue->set_value(row.level);
        slot->upgradeLevelCapValue->set_value(row.cap);
        view->set_viewModel(slot);
        const int at = static_cast<int>(row.status);
        EXPECT_EQ(Text(view->statusLabel->get_text()),
                  Key(row.owned ? "IDS_LEVEL" : "IDS_NOT_OWNED"))
            << at << " " << row.level;
        // The value label is there only beside a level caption; with "not owned" there is no
        // number to show.
        EXPECT_EQ(view->statusValueLabel->get_gameObject()->get_activeSelf(), row.owned) << at;
        if (row.owned)
            EXPECT_EQ(Text(view->statusValueMaxLabel->get_text()), "/" + std::to_string(row.cap));
        // The red part alone tells the two background colours apart: 0 behind a level and 1 behind
        // "not owned".
        EXPECT_EQ(view->statusLabelBackground->get_color().r, row.owned ? 0.0f : 1.0f) << at;
        EXPECT_EQ(view->timerGroup->get_activeSelf(), row.timer) << at;
        // Cost and timer exclude each other: a slot shows what an upgrade would cost or how long
        // the running one still takes.
        EXPECT_EQ(view->costGroup->get_activeSelf(), !row.timer) << at;
        view->set_viewModel(nullptr);
        OndraEngine::Object::DestroyImmediate(view->get_gameObject().Get());
        slot->Destroy();
    }
    // Locked by the alliance level unless it is being built; the countdown's hours run past a
    // day.
    auto view = MakeUpgradeSlotView();
    auto slot = ferrox::New<TestUpgradeSlot>();
    // The status stays at its default, Upgrade, so the lock applies at first; it is lifted further
    // down by the status alone, with lockType left as it is.
    slot->lockTypeValue->set_value(LockType::AllianceLevelRequirement);
    slot->lockLevelValue->set_value(7);
    slot->upgradeNameValue->set_value(S("Watchtower"));
    slot->upgradeCostValue->set_value(12500);
    // Hours, minutes and seconds. The 26 hours are kept as hours in the text, "26:03:04", and not
    // turned into one day and two hours.
    slot->timeLeftValue->set_value(System::TimeSpan::Create(26, 3, 4));
    view->set_viewModel(slot);
    EXPECT_TRUE(view->lockedGroup->get_activeSelf());
    EXPECT_FALSE(view->normalGroup->get_activeSelf());
    // Two colour tags, one around the caption with its colon and one around the requirement, with
    // the lock level of 7 inside the second.
    EXPECT_EQ(Text(view->lockReason->get_text()), "[06FEFE]" + Key("IDS_NEEDS") + ":[-] [000000]" +
                                                      Key("IDS_ALLIANCE_LEVEL") + " 7[-]");
    EXPECT_EQ(Text(view->upgradeNameLockedLabel->get_text()), "WATCHTOWER");
    EXPECT_EQ(Text(view->upgradeCostLabel->get_text()), "12,500");
    // The text is written even though the status is not Upgrading and the timer group is hidden,
    // so it is already right when the group appears.
    EXPECT_EQ(Text(view->timerLabel->get_text()),
              Text(Strings::GetStringFormat("IDS_UPGRADING", {"26:03:04"})));
    slot->statusValue->set_value(StructureItemStatus::Upgrading);
    // Locked and Upgrading together show the normal group: what is already being built is not held
    // back by a requirement.
    EXPECT_FALSE(view->lockedGroup->get_activeSelf());
    view->upgradeButton->OnClick();
    EXPECT_EQ(slot->taps, 1);
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(view->get_gameObject().Get());
    slot->Destroy();
}

// Besides the names it checks that the widget's height follows the number of slots, and that
// taking the model away empties the list.
TEST_F(DeploymentViewTest, TheUpgradesListNamesItsSlotsAndGrowsByACellEach) {
    GoRef root = Node(nullptr, "List");
    auto view = root->AddComponent<StructureUpgradesListView>();
    GoRef grid = Node(root, "Grid");
    view->itemsRoot = grid->AddComponent<UIWidgetGrid>();
    view->itemsRoot->cellHeight = 120.0f;
    view->itemsWidget = Node(root, "Widget")->AddComponent<UIWidget>();
    view->Setup(StructureUpgradeSlotViewFactory::Static(&MakeUpgradeSlotView), nullptr);
    auto list = ferrox::New<TestUpgradesList>();
    list->Fill(3);
    view->set_viewModel(list);
    ASSERT_EQ(grid->get_transform()->get_childCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Text(grid->get_transform()->GetChild(i)->get_gameObject()->get_name()),
                  "00" + std::to_string(i));
    // Three slots of 120 each. The grid's cellHeight has to be set before the list is attached,
    // since the height comes from it.
    EXPECT_EQ(view->itemsWidget->get_height(), 360);
    view->set_viewModel(nullptr);
    // Both are checked because they are separate records: the grid's children are the objects on
    // screen, Items() is the view's own list of them.
    EXPECT_EQ(grid->get_transform()->get_childCount(), 0);
    EXPECT_TRUE(view->Items().empty());
    OndraEngine::Object::DestroyImmediate(root.Get());
    list->Destroy();
}

// Carries the upgrade screen's groups side by side under one root, so each group's own flag can be
// read without another group hiding it.
struct UpgradeScreenRig {
    GoRef root = Node(nullptr, "StructureUpgradeDialog");
    ferrox::Ref<StructureUpgradeView> view = root->AddComponent<StructureUpgradeView>();
    UpgradeScreenRig() {
        view->LevelLabel = LabelUnder(root, "Level");
        view->TimerLabel = LabelUnder(root, "Timer");
        view->UpgradedEffectLabel = LabelUnder(root, "Upgraded");
        view->NextEffectLabel = LabelUnder(root, "Next");
        view->MoneyCostLabel = LabelUnder(root, "Cost");
        view->PurchaseButton = ButtonUnder(root, "Purchase");
        view->PurchaseLabel = LabelUnder(root, "PurchaseLabel");
        view->CloseButton = ButtonUnder(root, "Close");
        view->IdleGroup = Node(root, "Idle");
        view->BusyGroup = Node(root, "Busy");
        view->ConditionallyLockedGroup = Node(root, "Locked");
        view->CostGroup = Node(root, "CostGroup");
        view->EffectGroup = Node(root, "Effect");
        view->LockReasonLabel = LabelUnder(root, "Reason");
    }
    ~UpgradeScreenRig() {
        view->set_viewModel(nullptr);
        OndraEngine::Object::DestroyImmediate(root.Get());
    }
};

// First the lock types one by one, each on a new screen, then a single screen through its texts,
// its countdown and the change to building and back.
TEST_F(DeploymentViewTest, TheUpgradeScreenLocksItsPurchaseAndCountsDownWhileBuilding) {
    struct Row {
        LockType lock;
        bool purchasable, effect;
    };
    // One flag, purchasable, stands for three things that must agree: the button is enabled, the
    // cost shows and the locked group does not. The effect is apart from these and goes only at
    // MaxLevelReached, where there is no next level to describe; at CapReached it stays.
    for (const Row& row :
         {Row{LockType::None, true, true}, Row{LockType::AllianceLevelRequirement, false, true},
          Row{LockType::MaxLevelReached, false, false}, Row{LockType::CapReached, false, true}}) {
        // Made inside the loop, so its destructor clears the screen away at the end of each row.
        UpgradeScreenRig rig;
        auto vm = ferrox::New<TestUpgradeScreen>();
        vm->lockTypeValue->set_value(row.lock);
        rig.view->set_viewModel(vm);
        const int at = static_cast<int>(row.lock);
        EXPECT_EQ(rig.view->PurchaseButton->get_isEnabled(), row.purchasable) << at;
        EXPECT_EQ(rig.view->CostGroup->get_activeSelf(), row.purchasable) << at;
        EXPECT_EQ(rig.view->ConditionallyLockedGroup->get_activeSelf(), !row.purchasable) << at;
        EXPECT_EQ(rig.view->EffectGroup->get_activeSelf(), row.effect) << at;
        // Needed before the Destroy() below, because the rig's own detaching comes only at the
        // closing brace.
        rig.view->set_viewModel(nullptr);
        vm->Destroy();
    }
    UpgradeScreenRig rig;
    auto vm = ferrox::New<TestUpgradeScreen>();
    // Not an upgrade but a specialisation, so the caption before the level reads "owned". The
    // count follows as 1 of 2, with the maximum in a colour of its own.
    vm->isUpgradeValue->set_value(false);
    vm->levelValue->set_value(1);
    vm->maxLevelValue->set_value(2);
    // The doubled suffix comes from the macro: the property is nextEffectValue and its holder adds
    // another Value.
    vm->nextEffectValueValue->set_value(S("Lab"));
    // 61.5 seconds round up to 62, shown as 00:01:02. Cutting the fraction off would give
    // 00:01:01, and the countdown would reach zero with time still left.
    vm->timeLeftValue->set_value(System::TimeSpan::FromMilliseconds(61500.0));
    rig.view->set_viewModel(vm);
    EXPECT_EQ(Text(rig.view->LevelLabel->get_text()),
              "[00FFFF]" + Key("IDS_OWNED") + ":[-] 1[FFC506]/2[-]");
    EXPECT_EQ(Text(rig.view->NextEffectLabel->get_text()), "> Lab");
    // Up to the next whole second.
    EXPECT_EQ(Text(rig.view->TimerLabel->get_text()),
              Text(Strings::GetStringFormat("IDS_UPGRADING", {"00:01:02"})));
    // Days, hours, minutes and seconds here. This screen sets the day apart as "1.02:00:00", where
    // an upgrade slot would show the same 26 hours as "26:00:00".
    vm->timeLeftValue->set_value(System::TimeSpan::Create(1, 2, 0, 0));
    EXPECT_EQ(Text(rig.view->TimerLabel->get_text()),
              Text(Strings::GetStringFormat("IDS_UPGRADING", {"1.02:00:00"})));
    // Building this very candidate: the busy group, no purchase button, no upgraded effect.
    vm->stateValue->set_value(StructureMode::Upgrading);
    EXPECT_TRUE(rig.view->BusyGroup->get_activeSelf());
    EXPECT_FALSE(rig.view->IdleGroup->get_activeSelf());
    EXPECT_FALSE(rig.view->PurchaseButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(rig.view->UpgradedEffectLabel->get_gameObject()->get_activeSelf());
    // Back to Operating before the clicks, because the purchase button was hidden while building.
    vm->stateValue->set_value(StructureMode::Operating);
    rig.view->PurchaseButton->OnClick();
    rig.view->CloseButton->OnClick();
    EXPECT_EQ(vm->purchases, 1);
    EXPECT_EQ(vm->closes, 1);
    rig.view->set_viewModel(nullptr);
    vm->Destroy();
}

// Time is passed in by hand through Tick, so the three seconds are tested without waiting for
// them.
TEST_F(DeploymentViewTest, TheUpgradeNotificationCaptionsItsEventAndClosesItselfAfterThreeSeconds) {
    GoRef root = Node(nullptr, "StructureUpgradeNotificationDialog");
    auto view = root->AddComponent<StructureUpgradeNotificationView>();
    view->NameLabel = LabelUnder(root, "Name");
    view->OperationLebel = LabelUnder(root, "Operation");
    view->CloseButton = ButtonUnder(root, "Close");
    // A ten-second ribbon: the animation outlasts the three seconds.
    view->RibbonPositionCurve = Node(root, "Ribbon")->AddComponent<UIAnimationCurvesPosition>();
    // The ribbon must run longer than three seconds, or a notice that closed at the end of its
    // animation would pass as well.
    view->RibbonPositionCurve->AnimatePositionX = true;
    view->RibbonPositionCurve->PositionX =
        OndraEngine::AnimationCurve::Linear(0.0f, 0.0f, 10.0f, 1.0f);
    auto vm = ferrox::New<TestNotice>();
    vm->structureNameValue->set_value(S("watchtower"));
    view->set_viewModel(vm);
    EXPECT_EQ(Text(view->NameLabel->get_text()), "WATCHTOWER");
    EXPECT_EQ(Text(view->OperationLebel->get_text()), Key("IDS_INITIATED_UPGRADE_OF"));
    // The event is changed on the wired view, and the caption has to follow. The timer has not
    // begun yet, so this does not touch the closing below.
    vm->eventTypeValue->set_value(EventType::Finished);
    EXPECT_EQ(Text(view->OperationLebel->get_text()), Key("IDS_FINISHED_UPGRADE_OF"));
    // Nothing closed it yet; the start's three seconds do, before the ribbon ends.
    EXPECT_EQ(vm->closes, 0);
    // Called by the test itself, which sets the moment from which the three seconds count.
    view->Start();
    view->Tick(2.9f);
    EXPECT_EQ(vm->closes, 0);
    // 2.9 + 0.2 = 3.1 seconds, the first tick past the limit. The two values lie close to it on
    // both sides, so a limit that had moved by a few tenths would show.
    view->Tick(0.2f);
    EXPECT_EQ(vm->closes, 1);
    view->CloseButton->OnClick();
    // The button calls Close() on its own, whether or not the timer has already done so. The count
    // of 2 also shows that the view is still wired at this point.
    EXPECT_EQ(vm->closes, 2);
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    vm->Destroy();
}

// Starts with an ordinary attack, then turns the same dialog into a heal and gives it a power, so
// the lines that must change and those that must not are seen side by side.
TEST_F(DeploymentViewTest, ThePostAttackDialogShowsAHealAndThePowerUsed) {
    GoRef root = Node(nullptr, "PostAttackDialog");
    auto view = root->AddComponent<PostAttackDialog>();
    view->repeatButton = ButtonUnder(root, "Repeat");
    view->closeButton = ButtonUnder(root, "Close");
    view->changeAttackButton = ButtonUnder(root, "Change");
    view->currentHp = LabelUnder(root, "Hp");
    view->damageDealtLabel = LabelUnder(root, "Dealt");
    view->damageReceivedLabel = LabelUnder(root, "Received");
    view->pointsLabel = LabelUnder(root, "Points");
    view->ourHealthLabel = LabelUnder(root, "Ours");
    view->ClassPowerPart = Node(root, "Power");
    view->ClassPowerName = LabelUnder(view->ClassPowerPart, "PowerName");
    auto vm = ferrox::New<TestPostAttack>();
    vm->damageDealtValue->set_value(12);
    vm->damageReceivedValue->set_value(3);
    // The name "_" stands for no power used, and so the part stays hidden although the text is not
    // empty.
    vm->classPowerNameValue->set_value(S("_"));
    view->set_viewModel(vm);
    // The opponent's health keeps its default of 0, and zero is shown as a number, not left out.
    EXPECT_EQ(Text(view->currentHp->get_text()), Key("IDS_HP") + ":0");
    EXPECT_EQ(Text(view->damageDealtLabel->get_text()),
              Text(Strings::GetStringFormat("IDS_DAMAGE DEALT", {"12"})));
    EXPECT_EQ(Text(view->damageReceivedLabel->get_text()),
              Text(Strings::GetStringFormat("IDS_DAMAGE RECEIVED", {"3"})));
    // No power: its part hidden.
    EXPECT_FALSE(view->ClassPowerPart->get_activeSelf());
    // A heal of 5: the dealt line reads the health given, the received line keeps its text.
    vm->healthReceivedValue->set_value(5);
    EXPECT_EQ(Text(view->damageDealtLabel->get_text()),
              Text(Strings::GetStringFormat("IDS_HEALTH_RECEIVED", {"5"})));
    EXPECT_EQ(Text(view->damageReceivedLabel->get_text()),
              Text(Strings::GetStringFormat("IDS_DAMAGE RECEIVED", {"3"})));
    vm->classPowerNameValue->set_value(S("Med kit"));
    // The name is set one step before its level, so the label has to follow either value: the last
    // write alone must bring it to "MED KIT" with level 2.
    vm->classPowerLevelValue->set_value(2);
    EXPECT_TRUE(view->ClassPowerPart->get_activeSelf());
    EXPECT_EQ(Text(view->ClassPowerName->get_text()),
              "MED KIT " + Text(Strings::GetStringFormat("IDS_LVL_X_IN_BRACKETS", {"2"})));
    vm->canRepeatValue->set_value(false);
    // The two clicks that follow show that closing and changing the attack do not depend on
    // canRepeat.
    EXPECT_FALSE(view->repeatButton->get_isEnabled());
    view->closeButton->OnClick();
    view->changeAttackButton->OnClick();
    EXPECT_EQ(vm->closes, 1);
    EXPECT_EQ(vm->changes, 1);
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    vm->Destroy();
}

// The back history passes over a repeated navigation: it must tell structures apart.
TEST_F(DeploymentViewTest, NavigationsToTheSameStructureAreOnePlaceAndToAnotherAreNot) {
    struct Row {
        const char* a;
        const char* b;
        bool same;
    };
    // The null rows cover an event without a structure: two of these are one place, and one
    // without is not the same place as one with "str_1".
    const Row rows[] = {{"str_1", "str_1", true},
                        {"str_1", "str_2", false},
                        {nullptr, nullptr, true},
                        {"str_1", nullptr, false}};
    for (const Row& row : rows) {
        auto a = ferrox::New<Common::EvtNavigateToStructureDeployment>();
        // The null is handled before S() is called, so a row's null reaches the event as a null id
        // and not as an empty string.
        a->structureId = row.a ? S(row.a) : nullptr;
        auto b = ferrox::New<Common::EvtNavigateToStructureDeployment>();
        b->structureId = row.b ? S(row.b) : nullptr;
        EXPECT_EQ(Common::SamePlace(a.Get(), b.Get()), row.same)
            << (row.a ? row.a : "none") << " " << (row.b ? row.b : "none");
        auto hq = ferrox::New<Common::EvtNavigateToHQDeployment>();
        // Takes over the id of a, so in the last check below the two events agree in their id and
        // differ in kind alone.
        hq->structureId = a->structureId;
        auto hqToo = ferrox::New<Common::EvtNavigateToHQDeployment>();
        hqToo->structureId = b->structureId;
        EXPECT_EQ(Common::SamePlace(hq.Get(), hqToo.Get()), row.same);
        // A headquarters entry is never the same place as a structure's.
        EXPECT_FALSE(Common::SamePlace(hq.Get(), a.Get()));
    }
}

// Sets both fields before any machine can enter the state. The log is kept by address, so it must
// outlive the state; the tests declare it before the machine, and locals are destroyed in reverse
// order.
ferrox::Ref<RecordingState> Recording(const char* name, std::vector<std::string>& log) {
    auto state = ferrox::New<RecordingState>();
    state->name = name;
    state->log = &log;
    return state;
}

// Over a deployment screen one sub-screen at a time: each opens on its event, which it is then
// handed, and its own exit event returns to idle; another's exit or opening does nothing meanwhile.
TEST_F(DeploymentViewTest, TheDeploymentMachineOpensOneSubScreenAtATimeAndHandsItItsEvent) {
    namespace Fsm = UIIoC::Common::Fsm;
    std::vector<std::string> log;
    // The order of the arguments is keycard, soldier, upgrade. All three have the same type, so
    // swapping two would compile and show up only in the names in the log.
    auto machine = BuildStructureDeploymentMachine(
        Recording("keycard", log), Recording("soldier", log), Recording("upgrade", log));
    Fsm::IState& fsm = Fsm::AsState(machine.Get());
    // Puts the machine into idle. It adds no line, as none of the three sub-screens is entered
    // yet.
    fsm.Enter();
    fsm.Dispatch(ferrox::New<EvtAssignSoldier>());
    fsm.Dispatch(ferrox::New<EvtAssignKeycard>());         // the soldier dialog is open
    fsm.Dispatch(ferrox::New<EvtExitFromAssignKeycard>()); // not the open one's exit
    fsm.Dispatch(ferrox::New<EvtExitFromAssignSoldier>());
    fsm.Dispatch(ferrox::New<EvtAssignKeycard>());
    fsm.Dispatch(ferrox::New<EvtExitFromAssignKeycard>());
    fsm.Dispatch(ferrox::New<EvtShowStructureUpgrade>());
    fsm.Dispatch(ferrox::New<EvtExitStructureUpgrade>());
    // Each of the eight events gives exactly one "got" line, from the sub-screen open at that
    // time. An opening event comes after "enter", as the new state is handed the event that opened
    // it; an exit event comes before "exit", as the open state sees it first and the machine moves
    // on only because it returned false.
    const std::vector<std::string> expected = {"enter soldier",
                                               "soldier got EvtAssignSoldier",
                                               "soldier got EvtAssignKeycard",
                                               "soldier got EvtExitFromAssignKeycard",
                                               "soldier got EvtExitFromAssignSoldier",
                                               "exit soldier",
                                               "enter keycard",
                                               "keycard got EvtAssignKeycard",
                                               "keycard got EvtExitFromAssignKeycard",
                                               "exit keycard",
                                               "enter upgrade",
                                               "upgrade got EvtShowStructureUpgrade",
                                               "upgrade got EvtExitStructureUpgrade",
                                               "exit upgrade"};
    EXPECT_EQ(log, expected);
    // The headquarters opens only the upgrade screen.
    log.clear();
    // Takes a single sub-screen, so there is no soldier or keycard state for it to open.
    auto hq = BuildHQDeploymentMachine(Recording("upgrade", log));
    Fsm::IState& hqFsm = Fsm::AsState(hq.Get());
    hqFsm.Enter();
    hqFsm.Dispatch(ferrox::New<EvtAssignSoldier>());
    hqFsm.Dispatch(ferrox::New<EvtShowStructureUpgrade>());
    // EvtAssignSoldier has left no line: the machine was idle and has no transition for it, so the
    // first entry belongs to the upgrade screen.
    EXPECT_EQ(log,
              (std::vector<std::string>{"enter upgrade", "upgrade got EvtShowStructureUpgrade"}));
}

// The same pattern as the screens' machines with one state: the show event opens it and is handed
// on, the hide event is handed on and then closes it.
TEST_F(DeploymentViewTest, TheUpgradeScreensNotificationMachineOpensOnShowAndClosesOnHide) {
    namespace Fsm = UIIoC::Common::Fsm;
    std::vector<std::string> log;
    auto machine = BuildUpgradeNotificationMachine(Recording("notice", log));
    Fsm::IState& fsm = Fsm::AsState(machine.Get());
    fsm.Enter();
    fsm.Dispatch(ferrox::New<EvtHideUpgradeNotification>()); // nothing open: nothing happens
    fsm.Dispatch(ferrox::New<EvtShowStructureUpgradeNotification>());
    fsm.Dispatch(ferrox::New<EvtHideUpgradeNotification>());
    // Four lines for three events: the first hide reached no state, the show gives "enter" and
    // "got", and the second hide gives "got" and "exit".
    EXPECT_EQ(log, (std::vector<std::string>{
                       "enter notice", "notice got EvtShowStructureUpgradeNotification",
                       "notice got EvtHideUpgradeNotification", "exit notice"}));
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::ViewTests
