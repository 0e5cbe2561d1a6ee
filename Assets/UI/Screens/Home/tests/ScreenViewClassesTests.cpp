// The view classes of the main bar, the factions screen and the home screen as the prefabs
// see them: found by name in the script image, made as components, and storing exactly the
// fields the prefabs set, in order and of the widget classes the views bind.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "EngineApiTest.h"
#include "Foundation/DI/DIRegistration.h"
#include "PostProcessing/PostProcessManager.h"
#include "UI/Animation/Materials/MaterialsRegistration.h"
#include "UI/Animation/UIAnimationRegistration.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/ScrollViewsRegistration.h"
#include "UI/Framework/SmallWidgets/SmallWidgets.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Framework/Views/ViewsRegistration.h"
#include "UI/Screens/Factions/FactionsView.h"
#include "UI/Screens/Home/HomeView.h"
#include "UI/Screens/MainBar/MainBarView.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/Class.h"

#include <string>
#include <vector>

namespace {

// One row of the table that all four tests walk. A row gives the names to look the class up by and
// the results expected from it, so a new view needs only a new row here and its registration in
// the image below.
struct ViewCase {
    const char* ns;
    const char* name;
    // Compared with the name of the direct parent class, which may itself lie some steps above the
    // common view base.
    const char* viewBase;  // the generic view base, closed over the view model
    // Written with its namespace, unlike the classes in the field list, since it is compared with
    // the unshortened type name.
    const char* viewModel; // full name of the view model type
    // "Field:Class" of every stored field, in declaration order (classes without namespace).
    std::vector<std::string> fields;
};

constexpr const char* kMainBar = "Vorn.Tarnwick.UIIoC.Game.MainBar";
constexpr const char* kNotifications = "Vorn.Tarnwick.UIIoC.Game.MainBar.Notifications";
constexpr const char* kFactions = "Vorn.Tarnwick.UIIoC.Game.Factions";
constexpr const char* kHome = "Vorn.Tarnwick.UIIoC.Game.Home";
// The suffix `1 is how the runtime names a generic type with one type parameter. This name is also
// where the search for the base that holds the view model stops.
constexpr const char* kView = "FerroxBehaviourView`1";
// Only the home view has this as its direct parent; the first test still expects to find the plain
// view base further up.
constexpr const char* kTimerView = "FerroxBehaviourTimerView`1";

// Keeps what follows the last dot, so "System.Single" becomes "Single", and an array keeps its
// brackets, as in "UISprite[]". A name without a dot comes back whole.
std::string ShortName(const std::string& full) {
    const auto dot = full.rfind('.');
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

// The stored fields of a class and its bases: public, not static or excluded; bases first.
void StoredFields(const ferrox::Class* cls, std::vector<std::string>& out) {
    // Ends the recursion above the topmost base, which has no parent.
    if (cls == nullptr)
        return;
    // The parent is handled before the class's own fields, which puts inherited fields first.
    // Swapping the two steps would change the order that the table is compared with.
    StoredFields(cls->parent, out);
    // Access is a value held in several bits, so it is masked out and compared as a whole, while
    // static, init-only and not-serialized are single flags of which none may be set. A public
    // static field is left out, and so is a private instance field.
    for (const ferrox::Field& f : cls->fields)
        if ((f.flags & ferrox::kFieldAccessMask) == ferrox::kFieldPublic &&
            (f.flags &
             (ferrox::kFieldStatic | ferrox::kFieldInitOnly | ferrox::kFieldNotSerialized)) == 0)
            out.push_back(f.name + ":" + ShortName(ferrox::TypeName(f.type)));
}

// The field list that the gear, laboratory and boss item views have in common. Without an argument
// it is just these four entries.
std::vector<std::string> Badge(const char* extra = nullptr) {
    std::vector<std::string> f{"Button:UIButton", "BadgeCountLabel:LabelLocalization",
                               "CurvesAppear:UIAnimationCurvesBase",
                               "ColorAppear:UIAnimationCurvesBase"};
    // Position 2 lies between the badge label and the two curves, so an extra entry "A:B" would
    // give Button, BadgeCountLabel, A:B, CurvesAppear, ColorAppear.
    if (extra)
        f.insert(f.begin() + 2, extra);
    return f;
}

// Built on the first call and then shared by reference, so the tests must not depend on changing
// it. Field names and their order are compared letter for letter with the registered classes:
// renaming or moving a field in a view class means the same change in its row. The home rows are
// also counted by kind in one of the tests, so adding or removing one changes the totals expected
// there.
const std::vector<ViewCase>& Cases() {
    static const std::vector<ViewCase> cases{
        {kMainBar,
         "MainBarView",
         kView,
         "Vorn.Tarnwick.UIIoC.Game.MainBar.IMainBar",
         {"AllianceButton:MainBarButton",
          "LairButton:MainBarButton",
          "MailButton:MainBarButton",
          "MoreButton:MainBarButton",
          "StoreButton:MainBarButton",
          "ObjectivesButton:MainBarButton",
          "ChatButton:UIButton",
          "BackButton:UIButton",
          "BankButton:UIButton",
          "MoneyPotectionButton:UIButton",
          "PveEnergyButton:UIButton",
          "PvpEnergyButton:UIButton",
          "HPButton:UIButton",
          "PlayerProfileButton:UIButton",
          "MoneyCountLabel:FloatingInfoLabel",
          "GoldCountLabel:FloatingInfoLabel",
          "TopBar:GameObject",
          "BottomBar:GameObject",
          "TitleLabel:UILabel",
          "PveEnergyLabel:UILabel",
          "PveEnergyMaxLabel:UILabel",
          "PveEnergyBar:FollowingProgressBar",
          "PvpEnergyLabel:UILabel",
          "PvpEnergyMaxLabel:UILabel",
          "PvpEnergyBar:FollowingProgressBar",
          "HPLabel:UILabel",
          "HPMaxLabel:UILabel",
          "HPBar:FollowingProgressBar",
          "MailCountLabel:LabelLocalization",
          "ObjectivesCountLabel:LabelLocalization",
          "StoreSaleBadge:GameObject",
          "StoreCountBadge:LabelLocalization",
          "HelpShiftCountBadge:LabelLocalization",
          "PlayerLevelLabel:UILabel",
          "XpBar:FollowingProgressBar",
          "XpLabel:UILabel",
          "XpMaxLabel:UILabel",
          "AgentsButton:UIButton",
          "LeaderTrainingLevelLabel:UILabel",
          "AgentImage:UITexture",
          "ChatView:MiniChatView",
          "NotificationCenterView:NotificationCenterView",
          "ChangeNicknameButton:UIButton",
          "MoneyGainedReaction:UIAnimationCurvesGroup",
          "MoneySpentReaction:UIAnimationCurvesGroup",
          "GoldGainedReaction:UIAnimationCurvesGroup",
          "GoldSpentReaction:UIAnimationCurvesGroup",
          "StaminaSpentCurve:UIAnimationCurvesGroup",
          "EnergySpentCurve:UIAnimationCurvesGroup",
          "PowerSpentCurve:UIAnimationCurvesGroup",
          "StaminaGainedCurve:UIAnimationCurvesGroup",
          "EnergyGainedCurve:UIAnimationCurvesGroup",
          "PowerGainedCurve:UIAnimationCurvesGroup",
          "XP_GainedCurve:UIAnimationCurvesGroup",
          "FloatingStaminaLabel:UILabel",
          "FloatingEnergyLabel:UILabel",
          "FloatingPowerLabel:UILabel",
          "FloatingMoneyLabel:UILabel",
          "FloatingGoldLabel:UILabel"}},
        {kNotifications,
         "NotificationCenterView",
         kView,
         "Vorn.Tarnwick.UIIoC.Game.MainBar.Notifications.INotificationCenterViewModel",
         {"NotificationView:NotificationView"}},
        {kNotifications,
         "NotificationView",
         "BaseNotificationView`1",
         "Vorn.Tarnwick.UIIoC.Game.MainBar.Notifications.INotificationViewModel",
         {"OpenButton:UIButton", "TextLabel:UILabel"}},
        {kFactions,
         "FactionsView",
         kView,
         "Vorn.Tarnwick.UIIoC.Game.Factions.IFactionsViewModel",
         {"HandlerName:LabelLocalization",
          "HandlerIcon:UISprite",
          "FactionSmallIcon:UISprite",
          "FactionNameLabel:UILabel",
          "FactionDescriptionLabel:UILabel",
          "FactionLoyaltyLabel:UILabel",
          "BonusLoyaltyLabel:UILabel",
          "IsHandlerLabel:UILabel",
          "BonusStatLabel:UILabel",
          "BonusEnergy:GameObject",
          "BonusStamina:GameObject",
          "BonusPower:GameObject",
          "BonusOffence:GameObject",
          "BonusDefence:GameObject",
          "RequestAssistanceButton:UIButton",
          "ViewRewardsButton:UIButton",
          "SelectNextButton:UIButton",
          "SelectPrevButton:UIButton",
          "AssistanceAvailableGroup:GameObject",
          "AssistanceUnavailableGroup:GameObject",
          "TimerLabel:LabelLocalization",
          "FactionsListGrid:UIWidgetGrid",
          "FactionsListScroll:UIScrollView",
          "FactionsListCenterOnChild:UICenterOnChild",
          "ScrollSprites:UISprite[]",
          "GlowScrollSprite:Transform",
          "DelayCall:DelayDelegateCall",
          "HelpButton:UIButton"}},
        {kFactions,
         "FactionItemView",
         kView,
         "Vorn.Tarnwick.UIIoC.Game.Factions.IFactionItemViewModel",
         {"Icon:UITexture"}},
        {kHome,
         "HomeView",
         kTimerView,
         "Vorn.Tarnwick.UIIoC.Game.Home.IHomeViewModel",
         {"MainScroll:UIScrollView",
          "ItemsGrid:UIWidgetGrid",
          "TopDividerScaleCurve:UIAnimationCurvesBase",
          "TopDividerAlphaCurve:UIAnimationCurvesBase",
          "TopDividerBrightnessCurve:UIAnimationCurvesBase",
          "PanelDividerScaleCurve:UIAnimationCurvesBase",
          "PanelDividerAlphaCurve:UIAnimationCurvesBase",
          "PanelDividerBrightnessCurve:UIAnimationCurvesBase",
          "LeftLatticeAlphaCurve:UIAnimationCurvesBase",
          "RightLatticeAlphaCurve:UIAnimationCurvesBase",
          "TechEmbellishments:UIPanel",
          "PlatesGrid:FerroxBehaviour",
          "PlatesScroll:UIScrollView",
          "PlatesPanel:UIPanel",
          "PlatesCenterOnChild:FerroxBehaviour",
          "DelayCall:DelayDelegateCall",
          "CurvesBlackOverlay:UIAnimationCurvesBase",
          "AllianceWarPlateRoot:GameObject",
          "PanelPagingPeriod:Single",
          "PlateDotPrefab:GameObject",
          "PlatesDotsGrid:UIWidgetGrid",
          "PlateDotAlphaCurve:UIAnimationCurvesBase"}},
        {kHome,
         "HomeAgentsItemView",
         kView,
         "Vorn.Tarnwick.UIIoC.Game.Home.IHomeAgentsItemViewModel",
         {"Button:UIButton", "BadgeCountLabel:LabelLocalization", "CountLabel:LabelLocalization",
          "MaxTierLabel:LabelLocalization", "CurvesAppear:UIAnimationCurvesBase",
          "ColorAppear:UIAnimationCurvesBase"}},
        {kHome,
         "HomeMissionsItemView",
         kView,
         "Vorn.Tarnwick.UIIoC.Game.Home.IHomeMissionsItemViewModel",
         {"Button:UIButton", "LocationName:LabelLocalization", "LocationProgress:LabelLocalization",
          "LocationProgressBar:UIProgressBar", "CurvesAppear:UIAnimationCurvesBase",
          "ColorAppear:UIAnimationCurvesBase"}},
        {kHome,
         "HomePVPItemView",
         kView,
         "Vorn.Tarnwick.UIIoC.Game.Home.IHomePVPItemViewModel",
         {"Button:UIButton", "CurvesAppear:UIAnimationCurvesBase",
          "ColorAppear:UIAnimationCurvesBase", "RankLabel:LabelLocalization",
          "InfluenceLabel:LabelLocalization", "InfluenceMaxLabel:LabelLocalization",
          "InfluenceSlider:UIProgressBar", "ArrowDummy:GameObject"}},
        {kHome,
         "HomeFacilitiesItemView",
         kView,
         "Vorn.Tarnwick.UIIoC.Game.Home.IHomeFacilitiesItemViewModel",
         {"IncomePerHour:LabelLocalization", "UpgradingTimer:LabelLocalization",
          "UpgradingBar:UIProgressBar", "BadgeCountLabel:LabelLocalization",
          "TimerGroup:GameObject", "CurvesAppear:UIAnimationCurvesBase",
          "ColorAppear:UIAnimationCurvesBase", "Button:UIButton"}},
        {kHome, "HomeGearItemView", kView, "Vorn.Tarnwick.UIIoC.Game.Home.IHomeGearItemViewModel",
         Badge()},
        {kHome, "HomeLaboratoryItemView", kView,
         "Vorn.Tarnwick.UIIoC.Game.Home.IHomeLaboratoryItemViewModel", Badge()},
        {kHome, "HomeBossItemView", kView, "Vorn.Tarnwick.UIIoC.Game.Home.IHomeBossItemViewModel",
         Badge()},
        {kHome,
         "HomeReputationItemView",
         kView,
         "Vorn.Tarnwick.UIIoC.Game.Home.IHomeReputationItemViewModel",
         {"Button:UIButton", "CurvesAppear:UIAnimationCurvesBase",
          "ColorAppear:UIAnimationCurvesBase"}},
        {kHome,
         "HomeClassShopItemView",
         kView,
         "Vorn.Tarnwick.UIIoC.Game.Home.IHomeClassShopItemViewModel",
         {"Button:UIButton", "NameLabel:LabelLocalization", "LockedPart:GameObject",
          "CurvesAppear:UIAnimationCurvesBase", "ColorAppear:UIAnimationCurvesBase"}},
        {kHome,
         "HomeEventPlateView",
         kView,
         "Vorn.Tarnwick.UIIoC.Game.Home.IHomeEventPlateViewModel",
         {"Button:UIButton", "Title:LabelLocalization", "Subtitle:LabelLocalization",
          "CurvesAppear:UIAnimationCurvesBase", "PositionCurves:UIAnimationCurvesBase"}},
        {kHome,
         "HomeNewContentPlateView",
         kView,
         "Vorn.Tarnwick.UIIoC.Game.Home.IHomeNewContentPlateViewModel",
         {"Button:UIButton", "Title:LabelLocalization", "Subtitle:LabelLocalization",
          "CurvesAppear:UIAnimationCurvesBase", "PositionCurves:UIAnimationCurvesBase"}},
        {kHome,
         "HomePromoPlateView",
         kView,
         "Vorn.Tarnwick.UIIoC.Game.Home.IHomePromoPlateViewModel",
         {"Button:UIButton", "Title:LabelLocalization", "Subtitle:LabelLocalization",
          "AgentLeft:UITexture", "AgentCenter:UITexture", "AgentRight:UITexture",
          "CurvesAppear:UIAnimationCurvesBase", "PositionCurves:UIAnimationCurvesBase"}},
        {kHome,
         "HomeAllianceWarPlateView",
         kView,
         "Vorn.Tarnwick.UIIoC.Game.Home.IHomeAllianceWarPlateViewModel",
         {"Button:UIButton", "Title:LabelLocalization", "Subtitle:LabelLocalization",
          "Image:UITexture", "LoadingGroup:GameObject", "CurvesAppear:UIAnimationCurvesBase",
          "PositionCurves:UIAnimationCurvesBase"}},
    };
    return cases;
}

// Takes the image from a class known at compile time. The lookups by name all run against this one
// image, so every view in the table has to be registered in the same image as the home view.
const ferrox::Image* GameImage() {
    return ferrox::ClassOf<Vorn::Tarnwick::UIIoC::Game::Home::HomeView>()->image;
}

using ScreenViewClassesTest = EngineApiTest;

// Checks the chain from a name to a class, from the class to its view base and from there to the
// view model type.
TEST_F(ScreenViewClassesTest, EveryViewIsFoundByNameOverItsViewModel) {
    for (const ViewCase& c : Cases()) {
        // Names the row in any failure message, as the checks in the loop are the same for all
        // rows.
        SCOPED_TRACE(c.name);
        const ferrox::Class* cls = ferrox::ClassFromName(GameImage(), c.ns, c.name);
        // A failed ASSERT leaves the whole test, so the rows after it go unchecked; the EXPECT
        // checks let the loop go on. ASSERT is used where the next lines would follow a null
        // pointer.
        ASSERT_NE(cls, nullptr);
        EXPECT_FALSE(cls->IsAbstract());
        ASSERT_NE(cls->parent, nullptr);
        // Only the generic's own name is compared here. Which view model it is closed over is
        // checked further down through the type of its field.
        EXPECT_EQ(cls->parent->name, c.viewBase);
        // The closed view base names the view model it binds.
        const ferrox::Class* base = cls->parent;
        // Climbs until the common view base is reached. Most rows stop at once, but the home view
        // starts at the timer view and NotificationView at BaseNotificationView`1, so these need
        // at least one more step. If the base isn't in the chain the loop ends with null, which
        // the next check reports.
        while (base != nullptr && base->name != kView)
            base = base->parent;
        ASSERT_NE(base, nullptr);
        // The field is looked up on the closed base and not on the view, so its type is the actual
        // view model and not the open type parameter.
        const ferrox::Field* vm = ferrox::FindField(base, "_viewModel");
        ASSERT_NE(vm, nullptr);
        EXPECT_EQ(ferrox::TypeName(vm->type), c.viewModel);
        const ferrox::Class* vmClass = ferrox::ClassFromType(vm->type);
        ASSERT_NE(vmClass, nullptr);
        // Compares class pointers, not names: looking the view model up by its own namespace and
        // name must lead back to the very same class. This fails if the view model is known only
        // as a field's type and isn't registered in the image.
        EXPECT_EQ(ferrox::ClassFromName(GameImage(), vmClass->namespaze, vmClass->name), vmClass);
    }
}

TEST_F(ScreenViewClassesTest, TheHomesItemAndPlateViewsImplementWhatTheHomeViewPlays) {
    // Both interfaces are looked up once, before the loop, and must exist, or the subclass checks
    // below would have nothing to test against.
    const ferrox::Class* item = ferrox::ClassFromName(GameImage(), kHome, "IHomeItemView");
    const ferrox::Class* plate = ferrox::ClassFromName(GameImage(), kHome, "IHomePlateView");
    ASSERT_NE(item, nullptr);
    ASSERT_NE(plate, nullptr);
    // Counted so that the test can't pass merely because the filter below skipped the rows.
    int items = 0, plates = 0;
    for (const ViewCase& c : Cases()) {
        const std::string name = c.name;
        // The namespaces are plain character pointers, so one side is turned into a string to
        // compare the text and not the addresses. Rows of other screens and the home view itself
        // are passed over.
        if (std::string(c.ns) != kHome || name == "HomeView")
            continue;
        SCOPED_TRACE(name);
        const ferrox::Class* cls = ferrox::ClassFromName(GameImage(), c.ns, c.name);
        ASSERT_NE(cls, nullptr);
        // The kind is read off the class name: HomePromoPlateView contains "PlateView" and counts
        // as a plate, while HomeGearItemView doesn't and counts as an item.
        const bool isPlate = name.find("PlateView") != std::string::npos;
        // The pair of checks tests both directions, so a plate that also implements the item
        // interface fails, as does an item that implements the plate interface.
        EXPECT_EQ(ferrox::IsSubclassOf(cls, plate), isPlate);
        EXPECT_EQ(ferrox::IsSubclassOf(cls, item), !isPlate);
        // The conditional yields the counter itself, so the increment changes whichever of the two
        // was chosen.
        ++(isPlate ? plates : items);
    }
    // Agents, missions, PVP, facilities, gear, laboratory, boss, reputation and class shop.
    EXPECT_EQ(items, 9);
    EXPECT_EQ(plates, 4); // the war plate's too
}

TEST_F(ScreenViewClassesTest, EveryViewStoresTheFieldsItsPrefabSetsInOrder) {
    for (const ViewCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const ferrox::Class* cls = ferrox::ClassFromName(GameImage(), c.ns, c.name);
        ASSERT_NE(cls, nullptr);
        // A fresh list for each row, since StoredFields only appends to what it is given.
        std::vector<std::string> stored;
        StoredFields(cls, stored);
        // Compares the whole lists, so a missing, additional, retyped or reordered field fails,
        // not just a misnamed one.
        EXPECT_EQ(stored, c.fields);
        // Each field must also be reachable by its bare name, the part before the colon:
        // "Icon:UITexture" is looked up as "Icon". The search starts at the view class, although
        // the field may have been declared in a base.
        for (const std::string& field : c.fields)
            EXPECT_NE(ferrox::FindField(cls, field.substr(0, field.find(':'))), nullptr) << field;
    }
}

TEST_F(ScreenViewClassesTest, EveryViewIsMadeAsAComponentByItsName) {
    // One object carries all the views, so each row adds its component beside those of the rows
    // before it.
    auto go = OndraEngine::GameObject::New(S("Views").Get());
    for (const ViewCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const ferrox::Class* cls = ferrox::ClassFromName(GameImage(), c.ns, c.name);
        ASSERT_NE(cls, nullptr);
        // The component is asked for by a type object made from the class that was found by name,
        // not by a C++ template argument. This also tests that the class can be created from its
        // runtime description alone.
        ferrox::Ref<OndraEngine::Component> made =
            go->AddComponent(ferrox::TypeObjectOf(cls).Get());
        ASSERT_TRUE(OndraEngine::IsAlive(made));
        EXPECT_TRUE(ferrox::IsInstanceOf(made.Get(), cls));
        // As earlier views sit on the same object, this shows that a lookup by class picks out the
        // component just made and not one of the others.
        EXPECT_EQ(go->GetComponent(ferrox::TypeObjectOf(cls).Get()).Get(), made.Get());
    }
    // Removes the object with all its views at once, so none of them lives on into the next test.
    OndraEngine::Object::DestroyImmediate(go.Get());
}

} // namespace

// Defined outside the unnamed namespace so that it can be linked from other files. It describes
// the script image for these tests: a name, a function that registers the classes, and the camera
// modules that go with it. The description is built on the first call, and later calls return the
// same object.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiScreenViewClassesTests",
        [](ferrox::Image& image) {
            RegisterWidgetKitClasses(image);
            Vorn::ClientKit::Common::RegisterTimerClasses(image);
            Vorn::UI::GameActions::RegisterGameActionClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Localization::RegisterLabelClasses(image);
            PostProcessing::RegisterPostProcessingClasses(image);
            Vorn::UIAnimation::RegisterOverridableMaterialClasses(image);
            Vorn::UIAnimation::RegisterUIAnimationClasses(image);
            Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Views::RegisterViewClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Views::RegisterSmallWidgetClasses(image);
            RegisterScrollViewClasses(image);
            // The classes of the three screens follow those for labels, animations, view models,
            // views, small widgets and scroll views. A view in the table that none of these calls
            // registers isn't found by name, and all tests that look it up fail.
            Vorn::Tarnwick::UIIoC::Game::MainBar::RegisterMainBarViewClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Factions::RegisterFactionsViewClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Home::RegisterHomeViewClasses(image);
            Vorn::DI::RegisterDIClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterUIStateClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterRegistrationToolClasses(image);
        },
        nullptr,
        {&CameraModule(), &CameraBindingsModule()}};
    return image;
}
