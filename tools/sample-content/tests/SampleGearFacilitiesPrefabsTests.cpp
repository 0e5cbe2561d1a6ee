// The gear shop's and the facilities' prefabs read back on the booted engine with the game's
// classes: each loads by the path its registration asks for without a layout complaint, the
// view on its root binds every stored field to an object of the instance, on the child named
// after the field, of the field's class; the screens' tabs, buttons and scroll list are ones a
// tap and a drag reach.
#include "SampleCommonScreensPrefabs.h"
#include "SampleContent.h"
#include "SampleCraftPrefabs.h"
#include "SampleDialogSlide.h"
#include "SampleFacilitiesPrefabs.h"
#include "SampleGearPrefabs.h"
#include "SampleGridScrolledLists.h"
#include "SampleLayout.h"
#include "SharedSample.h"

#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Log/ConsoleCallbackAccess.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Fonts/FontsModule.h"
#include "Persistence/PersistentManager.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsModule.h"
#include "Player/ResourceManager.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Services/Registry/GameClasses.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ShadersModule.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/TexturesModule.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIVirtualGridScroll.h"
#include "UI/Screens/Common/AgentsCheck/AgentsCheck.h"
#include "UI/Screens/Common/MysteryBox/MysteryBoxOpenView.h"
#include "UI/Screens/Facilities/Details/DetailsView.h"
#include "UI/Screens/Facilities/FacilityItemView.h"
#include "UI/Screens/Facilities/FacilityListViews.h"
#include "UI/Screens/Facilities/UpgradeNotification/UpgradeNotification.h"
#include "UI/Screens/Gear/Details/GearDetailsView.h"
#include "UI/Screens/Gear/GearShopViews.h"
#include "UI/Screens/Gear/PurchaseNotification/PurchaseNotification.h"
#include "UI/Shell/Dialogs/TweenedDialogAppearance.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Class.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "SampleGearFacilitiesPrefabsTests",
        [](ferrox::Image& image) { Vorn::Tarnwick::Registry::RegisterGameClasses(image); },
        nullptr,
        {&ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule(), &ShadersModule(),
         &ShaderBindingsModule(), &TexturesModule(), &TextureBindingsModule(), &PhysicsModule(),
         &FontsModule(), &TextBindingsModule()}};
    return image;
}

namespace {

namespace fs = std::filesystem;
namespace gear = Vorn::Tarnwick::UIIoC::Game::Gear;
namespace facilities = Vorn::Tarnwick::UIIoC::Game::Facilities;

class SampleGearFacilitiesPrefabsTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        s_Written = sample_content::tests::OpenSample("sample-gear", s_Root, s_Error);
        EngineApiTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        EngineApiTest::TearDownTestSuite();
        sample_content::tests::CloseSample(s_Root);
    }
    void TearDown() override {
        SetCurrentDirectory(std::string());
        EngineApiTest::TearDown();
    }
    static inline fs::path s_Root;
    static inline bool s_Written = false;
    static inline std::string s_Error;
};

std::vector<std::string>& Complaints() {
    static std::vector<std::string> logged;
    return logged;
}

// A new instance of the stored prefab at a resource path (null when not listed); what the
// engine complains of meanwhile is kept in Complaints().
GameObject* LoadInstance(const fs::path& root, const std::string& path) {
    const std::string data = (root / "Data").string();
    SetCurrentDirectory(data);
    PersistentManager& persistent = *GetPersistentManager();
    persistent.AddAllowedRoot(data);
    persistent.SetPathRemap("library/ondra default resources", data + "/ondra default resources");
    auto* resources = dynamic_cast<ResourceManager*>(
        persistent.ReadObject(persistent.InstanceIDFromPathAndLocalID("mainData", 7)));
    if (resources == nullptr)
        return nullptr;
    std::string key = path;
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const ResourceManager::Range range = resources->GetPathRange(key);
    if (range.first == range.second)
        return nullptr;
    Complaints().clear();
    const ConsoleCallback previous = GetConsoleCallback();
    SetConsoleCallback([](int, const char* format, va_list args) {
        char line[1024];
        std::vsnprintf(line, sizeof line, format, args);
        Complaints().emplace_back(line);
        return 0;
    });
    auto* prefab = dynamic_cast<GameObject*>(persistent.ReadObject(range.first->second.instanceID));
    auto* made = prefab == nullptr ? nullptr : dynamic_cast<GameObject*>(CloneObject(*prefab));
    SetConsoleCallback(previous);
    return made;
}

template <class T> T* ScriptOn(GameObject& go) {
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<FerroxBehaviour*>(go.GetComponentAtIndex(i)))
            if (auto* instance =
                    dynamic_cast<T*>(static_cast<System::Object*>(behaviour->GetInstance())))
                return instance;
    return nullptr;
}

GameObject* FindChild(GameObject& from, const std::string& name) {
    auto& at = *static_cast<Transform*>(from.GetTransformComponent());
    for (int i = 0; i < at.GetChildCount(); ++i)
        if (name == at.GetChild(i)->GetGameObjectPtr()->GetName())
            return at.GetChild(i)->GetGameObjectPtr();
    return nullptr;
}

// The view behaviour of the root: the first script instance of class `className`.
System::Object* ViewOn(GameObject& go, const std::string& className) {
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<FerroxBehaviour*>(go.GetComponentAtIndex(i)))
            if (auto* instance = static_cast<System::Object*>(behaviour->GetInstance()))
                if (instance->GetClass()->name == className)
                    return instance;
    return nullptr;
}

int32_t RootID(OndraEngine::GameObject& go) {
    return go.get_transform()->get_root()->get_gameObject()->GetInstanceID();
}

// The object a stored reference holds, its owner's name and whether it is of `wanted`.
struct Bound {
    OndraEngine::GameObject* owner = nullptr;
    bool ofClass = false;
};

Bound BoundObject(System::Object* value, const ferrox::Class* wanted) {
    Bound bound;
    if (auto* component = dynamic_cast<OndraEngine::Component*>(value))
        bound.owner = component->get_gameObject().Get();
    else if (auto* object = dynamic_cast<OndraEngine::GameObject*>(value))
        bound.owner = object;
    bound.ofClass = value != nullptr && ferrox::IsInstanceOf(value, wanted);
    return bound;
}

// Every stored reference of the view names an object of the instance of the field's class, on
// the child named after the field (an array's one element on that child's child "0"; a grid
// scrolled list's scroll view on its grid scroll's object); the textures the sample has no
// pictures for stay empty.
void ExpectEveryFieldBound(const std::string& path, System::Object& view, GameObject& made,
                           int atLeast) {
    int bound = 0;
    for (const ferrox::Field& field : view.GetClass()->fields) {
        if ((field.flags & ferrox::kFieldAccessMask) != ferrox::kFieldPublic || field.IsStatic() ||
            (field.flags & ferrox::kFieldNotSerialized) != 0)
            continue;
        SCOPED_TRACE(field.name);
        const std::string type = ferrox::TypeName(field.type);
        if (type == "System.Single" || type == "System.Int32" ||
            type.find("Color") != std::string::npos)
            continue;
        void* slot = reinterpret_cast<char*>(&view) + field.offset;
        System::Object* value = static_cast<ferrox::RefBase*>(slot)->GetObject();
        if (type.find("Texture") != std::string::npos &&
            type.find("UITexture") == std::string::npos) {
            EXPECT_EQ(value, nullptr);
            continue;
        }
        ASSERT_NE(value, nullptr);
        Bound found;
        std::string ownerName = field.name;
        if (auto* array = dynamic_cast<System::Array*>(value)) {
            ASSERT_EQ(array->GetLength(), 1);
            System::Object* element =
                static_cast<ferrox::RefBase*>(array->ElementAt(0))->GetObject();
            found = BoundObject(element, array->GetElementClass());
            ownerName = "0";
            ASSERT_NE(found.owner, nullptr);
            EXPECT_EQ(
                Text(found.owner->get_transform()->get_parent()->get_gameObject()->get_name()),
                field.name);
        } else {
            found = BoundObject(value, ferrox::ClassFromType(field.type));
        }
        for (const sample_content::GridScrolledList& list : sample_content::GridScrolledLists())
            if (path == list.path && field.name == std::string(list.scroll))
                ownerName = list.grid;
        ASSERT_NE(found.owner, nullptr);
        EXPECT_EQ(Text(found.owner->get_name()), ownerName);
        EXPECT_EQ(RootID(*found.owner), made.GetInstanceID());
        EXPECT_TRUE(found.ofClass);
        ++bound;
    }
    EXPECT_GE(bound, atLeast);
}

struct Expected {
    const char* path;
    const char* viewClass;
    int bound = 6; // the view's stored references at least (the small tiles have fewer)
};
const Expected kPrefabs[] = {
    {"GearShopScreenView", "GearShopScreenView"},
    {"GearShopCategoryView", "GearShopCategoryView"},
    {"GearShopItemView", "GearShopItemView"},
    {"GearDetailsDialog", "GearDetailsView"},
    {"GearPurchaseNotificationDialog", "PurchaseNotificationView"},
    {"FacilityListScreen", "FacilityListView"},
    {"FacilityGroup", "FacilityGroupView"},
    {"FacilityItem", "FacilityItemView"},
    {"FacilityDetailsDialog", "DetailsView"},
    {"UpgradeNotificationDialog", "UpgradeNotificationView"},
    {"CraftLaboratoryScreen", "CraftLaboratoryView"},
    {"CraftAssemblyItem", "CraftAssemblyView"},
    {"CraftComponentItem", "CraftComponentView"},
    {"AssemblyDetailsDialog", "AssemblyDetailsView"},
    {"RequiredComponentItem", "RequiredComponentView"},
    {"CraftNotificationDialog", "CraftNotificationView"},
    {"MoreView", "MoreView", 4},
    {"MoreItemView", "MoreItemView"},
    {"SettingsDialog", "SettingsView"},
    {"NicknameDialog", "NicknameView"},
    {"HelpDialog", "HelpView", 3},
    {"HelpSection", "HelpSectionView", 2},
    {"HelpTopic", "HelpTopicView"},
    {"MysteryBoxDialog", "MysteryBoxDialogView"},
    {"MysteryBoxAgentItem", "MysteryBoxAgentItemView"},
    {"MysteryBoxAgentRarity", "MysteryBoxAgentRarityView", 5},
    {"MysteryBoxCommonItem", "MysteryBoxCommonItemView", 4},
    {"MysteryBoxOpenDialog", "MysteryBoxOpenView"},
    {"AgentsCheckView", "AgentsCheckView"},
    {"AgentPicker", "AgentPickerView"},
    {"AboutGameDialog", "AboutView"},
    {"CreditsDialog", "CreditsView", 2},
    {"SupportView", "SupportView"},
    {"BundleAgentItem", "BundleAgentItemView", 1},
    {"BundleCommonItem", "BundleCommonItemView", 1},
};

TEST_F(SampleGearFacilitiesPrefabsTest, EveryPrefabInstantiatesWithItsViewsWidgetsBound) {
    ASSERT_TRUE(s_Written) << s_Error;
    for (const Expected& expected : kPrefabs) {
        SCOPED_TRACE(expected.path);
        GameObject* made = LoadInstance(s_Root, expected.path);
        ASSERT_NE(made, nullptr);
        for (const std::string& line : Complaints())
            EXPECT_EQ(line.find("serialization layout"), std::string::npos) << line;
        System::Object* view = ViewOn(*made, expected.viewClass);
        ASSERT_NE(view, nullptr);
        ExpectEveryFieldBound(expected.path, *view, *made, expected.bound);
        DestroyObjectHighLevel(made);
    }
}

// What a player touches: the shop's tabs and buttons carry boxes the event camera hits, the
// list scrolls vertically inside its panel, the item grid lays out three to a row of the
// category's item height, and the stored scroll offset is the one the screen expects.
TEST_F(SampleGearFacilitiesPrefabsTest, TheShopsControlsAreOnesATapAndADragReach) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* screen = LoadInstance(s_Root, "GearShopScreenView");
    ASSERT_NE(screen, nullptr);
    auto* view = dynamic_cast<gear::GearShopScreenView*>(ViewOn(*screen, "GearShopScreenView"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->autoScrollOffsetFromTop, 100);
    ASSERT_NE(view->gadgetsButtonView.Get(), nullptr);
    ASSERT_NE(view->weaponsButtonView.Get(), nullptr);
    ASSERT_NE(view->HelpButton.Get(), nullptr);
    for (const char* control : {"gadgetsButtonView", "weaponsButtonView", "HelpButton"}) {
        SCOPED_TRACE(control);
        GameObject* found = FindChild(*screen, control);
        ASSERT_NE(found, nullptr);
        GameObject& native = *found;
        BoxCollider* box = nullptr;
        for (int i = 0; i < native.GetComponentCount() && box == nullptr; ++i)
            box = dynamic_cast<BoxCollider*>(native.GetComponentAtIndex(i));
        ASSERT_NE(box, nullptr);
        EXPECT_GT(box->GetSize().x, 0.0f);
        EXPECT_GT(box->GetSize().y, 0.0f);
    }
    ASSERT_NE(view->scrollView.Get(), nullptr);
    EXPECT_EQ(view->scrollView->movement, UIScrollViewMovement::Vertical);
    EXPECT_EQ(view->scrollView->dragEffect, UIScrollViewDragEffect::MomentumAndSpring);
    ASSERT_NE(view->itemsPanel.Get(), nullptr);
    DestroyObjectHighLevel(screen);

    GameObject* category = LoadInstance(s_Root, "GearShopCategoryView");
    ASSERT_NE(category, nullptr);
    auto* categoryView =
        dynamic_cast<gear::GearShopCategoryView*>(ViewOn(*category, "GearShopCategoryView"));
    ASSERT_NE(categoryView, nullptr);
    ASSERT_NE(categoryView->itemsRoot.Get(), nullptr);
    // One item a line, as the category's height counts them.
    EXPECT_EQ(categoryView->itemsRoot->maxPerLine, 1);
    EXPECT_FLOAT_EQ(categoryView->itemsRoot->cellHeight,
                    static_cast<float>(gear::GearShopCategoryView::ItemHeight));
    ASSERT_NE(categoryView->visibilityProvider.Get(), nullptr);
    EXPECT_EQ(categoryView->visibilityProvider->maxPerLine, 1);
    EXPECT_EQ(categoryView->visibilityProvider->cellSize, gear::GearShopCategoryView::ItemHeight);
    DestroyObjectHighLevel(category);
}

// A list's rows are laid under its items root: that root sits under the list's scroll view,
// whose panel draws them (a root beside the panel leaves every category and row undrawn).
TEST_F(SampleGearFacilitiesPrefabsTest, TheListsItemsRootSitsUnderItsScrollView) {
    ASSERT_TRUE(s_Written) << s_Error;
    namespace facilities = Vorn::Tarnwick::UIIoC::Game::Facilities;
    GameObject* list = LoadInstance(s_Root, "FacilityListScreen");
    ASSERT_NE(list, nullptr);
    auto* listView = dynamic_cast<facilities::FacilityListView*>(ViewOn(*list, "FacilityListView"));
    ASSERT_NE(listView, nullptr);
    ASSERT_NE(listView->itemsRoot.Get(), nullptr);
    ASSERT_NE(listView->scrollView.Get(), nullptr);
    EXPECT_EQ(listView->itemsRoot->get_parent().Get(), listView->scrollView->get_transform().Get());
    // The categories hang from the window's top, and an open category of one facility (header,
    // one line, foot) shows whole in it: in a window over the whole frame the safe's open
    // category ran on to the bottom bar, which cut its foot.
    GameObject* scroll = FindChild(*list, "scrollView");
    ASSERT_NE(scroll, nullptr);
    auto* panel = dynamic_cast<UIPanel*>(ViewOn(*scroll, "UIPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->get_clipping(), UIDrawCallClipping::SoftClip);
    const OndraEngine::Vector4 clip = panel->get_baseClipRegion();
    const float windowTop = clip.y + clip.w / 2.0f - panel->get_clipSoftness().y;
    const float windowBottom = clip.y - clip.w / 2.0f + panel->get_clipSoftness().y;
    const float rootTop = listView->itemsRoot->get_localPosition().y;
    EXPECT_LE(rootTop, clip.y + clip.w / 2.0f);
    EXPECT_GE(rootTop, windowTop);
    constexpr float kOpenCategoryOfOne = static_cast<float>(
        facilities::FacilityGroupView::HeaderHeight + facilities::FacilityGroupView::FooterHeight +
        facilities::FacilityGroupView::ItemHeight);
    EXPECT_GE(rootTop - kOpenCategoryOfOne, windowBottom);
    DestroyObjectHighLevel(list);

    GameObject* shop = LoadInstance(s_Root, "GearShopScreenView");
    ASSERT_NE(shop, nullptr);
    auto* shopView = dynamic_cast<gear::GearShopScreenView*>(ViewOn(*shop, "GearShopScreenView"));
    ASSERT_NE(shopView, nullptr);
    ASSERT_NE(shopView->itemsRoot.Get(), nullptr);
    ASSERT_NE(shopView->scrollView.Get(), nullptr);
    EXPECT_EQ(shopView->itemsRoot->get_parent().Get(), shopView->scrollView->get_transform().Get());
    DestroyObjectHighLevel(shop);
}

// The agents check's entries lie under its grid scroll, whose panel clips them to a window inside
// the screen's frame (they stood unclipped above and below the frame, where the slide left them),
// and an entry's ten pictures stand side by side, each on a holder of its own at its place (the
// icon binder moves a picture to its icon's shift about its parent: on the entry itself the ten
// piled up in its middle), after the entry's name.
TEST_F(SampleGearFacilitiesPrefabsTest,
       TheAgentsChecksEntriesShowTheirPicturesSideBySideInAWindow) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* check = LoadInstance(s_Root, "AgentsCheckView");
    ASSERT_NE(check, nullptr);
    auto localPosition = [](GameObject& go) {
        return static_cast<Transform*>(go.GetTransformComponent())->GetLocalPosition();
    };
    GameObject* holder = FindChild(*check, "AgentsScrollGridPlace");
    ASSERT_NE(holder, nullptr);
    GameObject* scroll = FindChild(*holder, "AgentsScrollGrid");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(FindChild(*check, "AgentsRoot"), nullptr);
    EXPECT_NE(FindChild(*scroll, "AgentsRoot"), nullptr);
    auto* panel = dynamic_cast<UIPanel*>(ViewOn(*scroll, "UIPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->get_clipping(), UIDrawCallClipping::SoftClip);
    // The window (about the grid scroll's object) inside the 1280 x 720 frame, about the
    // backdrop's middle (the dialog hangs its children below the screen until it slides in).
    GameObject* backdrop = FindChild(*check, "Backdrop");
    ASSERT_NE(backdrop, nullptr);
    const auto middle = localPosition(*backdrop);
    // The grid scroll's object rests at its holder's origin, the holder where the layout put it.
    EXPECT_EQ(localPosition(*scroll).x, 0.0f);
    EXPECT_EQ(localPosition(*scroll).y, 0.0f);
    const auto at = localPosition(*holder);
    const float left =
        at.x - middle.x + panel->mClipOffset.x + panel->mClipRange.x - panel->mClipRange.z / 2;
    const float right = left + panel->mClipRange.z;
    const float bottom =
        at.y - middle.y + panel->mClipOffset.y + panel->mClipRange.y - panel->mClipRange.w / 2;
    const float top = bottom + panel->mClipRange.w;
    EXPECT_GE(left, -640.0f);
    EXPECT_LE(right, 640.0f);
    EXPECT_GE(bottom, -360.0f);
    EXPECT_LE(top, 360.0f);

    GameObject* entry = FindChild(*check, "AgentsCheckItemPrefab");
    ASSERT_NE(entry, nullptr);
    GameObject* name = FindChild(*entry, "Name");
    ASSERT_NE(name, nullptr);
    auto* nameLabel = ScriptOn<UILabel>(*name);
    ASSERT_NE(nameLabel, nullptr);
    float previousRight = localPosition(*name).x + nameLabel->get_width() / 2.0f;
    for (const char* picture : {"Full", "ListItem", "Dossier", "Head", "MysteryBox", "BFight",
                                "BCreate", "Slot1", "Slot2", "Slot3"}) {
        SCOPED_TRACE(picture);
        GameObject* holder = FindChild(*entry, std::string(picture) + "Place");
        ASSERT_NE(holder, nullptr);
        GameObject* node = FindChild(*holder, picture);
        ASSERT_NE(node, nullptr);
        auto* texture = ScriptOn<UITexture>(*node);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(localPosition(*node).x, 0.0f);
        EXPECT_EQ(localPosition(*node).y, 0.0f);
        const float x = localPosition(*holder).x;
        EXPECT_GE(x - texture->get_width() / 2.0f, previousRight);
        previousRight = x + texture->get_width() / 2.0f;
        EXPECT_LE(previousRight, 610.0f); // inside the 1220-unit row
    }
    DestroyObjectHighLevel(check);
}

// The check's view springs its scroll view's panel to the saved place (none saved: the panel's
// parent's origin) when it opens: that scroll view is the grid scroll's own, whose content box
// spans the window across the list, and its panel rests at its holder's origin, so a scrolled
// list springs back to its start (an empty scroll view of its own would move nothing).
TEST_F(SampleGearFacilitiesPrefabsTest, TheAgentsCheckSpringsAScrolledListBackToItsStart) {
    namespace check = Vorn::Tarnwick::UIIoC::Game::Common::AgentsCheck;
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* made = LoadInstance(s_Root, "AgentsCheckView");
    ASSERT_NE(made, nullptr);
    auto* view = dynamic_cast<check::AgentsCheckView*>(ViewOn(*made, "AgentsCheckView"));
    ASSERT_NE(view, nullptr);
    UICustomScrollView* scroll = view->AgentsScroll.Get();
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(view->AgentsScrollGrid.Get(), nullptr);
    EXPECT_EQ(scroll->get_gameObject().Get(), view->AgentsScrollGrid->get_gameObject().Get());
    ferrox::Ref<UIPanel> panel = scroll->get_gameObject()->GetComponent<UIPanel>();
    ASSERT_TRUE(panel);
    scroll->set_StartCoord(-2000);
    scroll->set_EndCoord(0);
    const OndraEngine::Vector4 window = panel->get_finalClipRegion();
    EXPECT_FLOAT_EQ(scroll->GetLeft(), window.x - window.z / 2.0f);
    EXPECT_FLOAT_EQ(scroll->GetRight(), window.x + window.z / 2.0f);
    // The panel stands where the spring sends it with nothing saved; a drag moves that panel.
    const auto listAt = [&] { return panel->get_transform()->get_localPosition(); };
    EXPECT_FLOAT_EQ(listAt().x, 0.0f);
    EXPECT_FLOAT_EQ(listAt().y, 0.0f);
    scroll->MoveRelative({0.0f, 300.0f, 0.0f});
    EXPECT_NE(listAt().y, 0.0f);
    DestroyObjectHighLevel(made);
}

// Panels number their draw calls' render queues from their own start: a list panel starting
// where the screen's does ties its rows with the screen's backdrop, which then covers them (a
// closed gear category showed its label but not the header button to open it).
TEST_F(SampleGearFacilitiesPrefabsTest, TheListsPanelDrawsAfterTheScreensWidgets) {
    ASSERT_TRUE(s_Written) << s_Error;
    for (const auto& [path, viewClass] : {std::pair{"GearShopScreenView", "GearShopScreenView"},
                                          std::pair{"FacilityListScreen", "FacilityListView"}}) {
        SCOPED_TRACE(path);
        GameObject* screen = LoadInstance(s_Root, path);
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(ViewOn(*screen, viewClass), nullptr);
        GameObject* list = FindChild(*screen, "scrollView");
        ASSERT_NE(list, nullptr);
        auto* panel = dynamic_cast<UIPanel*>(ViewOn(*list, "UIPanel"));
        ASSERT_NE(panel, nullptr);
        // The screen's own widgets draw in the scene root's panel, from the kit's start (3000).
        EXPECT_GE(panel->startingRenderQueue, 3100);
        EXPECT_EQ(panel->renderQueue, UIPanelRenderQueue::Automatic);
        DestroyObjectHighLevel(screen);
    }
}

// The help's window: the dialog springs its scroll view's panel to a topic by places counted
// from the panel's parent's origin, so under the full-screen slide (which hangs the dialog's
// children a screen's height below the root) the scroll view stands at the origin of a holder
// that hangs in its stead, under the node that draws the sections at half their size; the table
// of sections lies under the scroll view on the window's middle line, from which the topics'
// scroll targets count.
TEST_F(SampleGearFacilitiesPrefabsTest, TheHelpsScrollViewRestsAtItsHoldersOrigin) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* made = LoadInstance(s_Root, "HelpDialog");
    ASSERT_NE(made, nullptr);
    auto local = [](GameObject& go) {
        return static_cast<Transform*>(go.GetTransformComponent())->GetLocalPosition();
    };
    EXPECT_EQ(FindChild(*made, "ScrollView"), nullptr);
    EXPECT_EQ(FindChild(*made, "ScrollViewPlace"), nullptr);
    GameObject* scaled = FindChild(*made, "HalfSize");
    ASSERT_NE(scaled, nullptr);
    EXPECT_FLOAT_EQ(local(*scaled).y, -static_cast<float>(sample_content::kUIHeight));
    const float scale = sample_content::kHelpSectionsScale;
    EXPECT_FLOAT_EQ(static_cast<Transform*>(scaled->GetTransformComponent())->GetLocalScale().y,
                    scale);
    GameObject* holder = FindChild(*scaled, "ScrollViewPlace");
    ASSERT_NE(holder, nullptr);
    EXPECT_FLOAT_EQ(local(*holder).y, 0.0f);
    GameObject* scroll = FindChild(*holder, "ScrollView");
    ASSERT_NE(scroll, nullptr);
    EXPECT_FLOAT_EQ(local(*scroll).x, 0.0f);
    EXPECT_FLOAT_EQ(local(*scroll).y, 0.0f);
    auto* panel = dynamic_cast<UIPanel*>(ViewOn(*scroll, "UIPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->get_clipping(), UIPanel::Clipping::SoftClip);
    GameObject* table = FindChild(*scroll, "Table");
    ASSERT_NE(table, nullptr);
    EXPECT_FLOAT_EQ(local(*table).y, panel->get_baseClipRegion().y);
    // The window lies inside the frame, between the main bar's top bar and the bottom bar (its
    // clip region in the sections' units, half the dialog's).
    const float top =
        scale * (panel->get_baseClipRegion().y + panel->get_baseClipRegion().w / 2.0f);
    const float bottom =
        scale * (panel->get_baseClipRegion().y - panel->get_baseClipRegion().w / 2.0f);
    EXPECT_LE(top, sample_content::kTopBarLowerEdge);
    EXPECT_GE(bottom, sample_content::kBottomBarUpperEdge);
    DestroyObjectHighLevel(made);
}

// What the shell needs when it opens these in the game: each dialog carries the slide its
// appearance factory asks for (the screens and rows do not); a category's grid finds its clip
// panel only once it is placed in the list, so it is stored closed with the visibility provider
// under it; the laboratory's grid scroll clips to a panel and scrolls with a scroll view of its
// own object.
TEST_F(SampleGearFacilitiesPrefabsTest, TheShellCanOpenTheScreensAndDialogsInTheGame) {
    ASSERT_TRUE(s_Written) << s_Error;
    const std::set<std::string> dialogs = {"GearDetailsDialog",
                                           "FacilityDetailsDialog",
                                           "UpgradeNotificationDialog",
                                           "AssemblyDetailsDialog",
                                           "SettingsDialog",
                                           "NicknameDialog",
                                           "HelpDialog",
                                           "MysteryBoxDialog",
                                           "MysteryBoxOpenDialog",
                                           "AgentsCheckView",
                                           "AgentPicker",
                                           "AboutGameDialog",
                                           "CreditsDialog",
                                           "SupportView"};
    for (const Expected& expected : kPrefabs) {
        SCOPED_TRACE(expected.path);
        Complaints().clear();
        GameObject* made = LoadInstance(s_Root, expected.path);
        ASSERT_NE(made, nullptr);
        for (const std::string& line : Complaints())
            EXPECT_EQ(line.find("requires"), std::string::npos) << line;
        System::Object* slide = ViewOn(*made, "UpTweenedDialogAppearance");
        EXPECT_EQ(slide != nullptr, dialogs.count(expected.path) == 1);
        // The slide sizes its bounding widget: without one the opening raises. It is a widget
        // of its own that draws nothing, so the frame keeps its designed size.
        if (slide != nullptr) {
            const auto& bounding =
                static_cast<
                    Vorn::Tarnwick::UIIoC::Game::Common::Dialogs::UpTweenedDialogAppearance*>(slide)
                    ->boundingWidget;
            ASSERT_TRUE(OndraEngine::IsAlive(bounding));
            EXPECT_EQ(Text(bounding->get_gameObject()->get_name()), "Bounds");
            EXPECT_FLOAT_EQ(bounding->get_color().a, 0.0f);
        }
        DestroyObjectHighLevel(made);
    }
    for (const char* path : {"GearShopCategoryView", "FacilityGroup"}) {
        SCOPED_TRACE(path);
        GameObject* made = LoadInstance(s_Root, path);
        ASSERT_NE(made, nullptr);
        GameObject* grid = FindChild(*made, "itemsRoot");
        ASSERT_NE(grid, nullptr);
        EXPECT_FALSE(grid->IsSelfActive());
        EXPECT_NE(FindChild(*grid, "visibilityProvider"), nullptr);
        EXPECT_EQ(FindChild(*made, "visibilityProvider"), nullptr);
        DestroyObjectHighLevel(made);
    }
    GameObject* lab = LoadInstance(s_Root, "CraftLaboratoryScreen");
    ASSERT_NE(lab, nullptr);
    GameObject* scroll = FindChild(*lab, "VisiblilityProvider");
    ASSERT_NE(scroll, nullptr);
    for (const char* kit : {"UIPanel", "UICustomScrollView", "UIVirtualGridScroll"})
        EXPECT_NE(ViewOn(*scroll, kit), nullptr) << kit;
    DestroyObjectHighLevel(lab);
}

// A view held by another one's field, or the object the screen copies its tiles from, carries
// that view on the field's child with its own widgets bound below it, in the same instance; a
// copy of the object is a working view of its own.
TEST_F(SampleGearFacilitiesPrefabsTest, NestedViewsCarryTheirOwnWidgets) {
    ASSERT_TRUE(s_Written) << s_Error;
    struct Nested {
        const char* path;
        const char* field;
        const char* viewClass;
        int bound;
    };
    const Nested kNested[] = {
        {"MysteryBoxOpenDialog", "ItemPrefab", "MysteryBoxOpenItemView", 10},
        {"MysteryBoxOpenDialog", "FanfareItemPrefab", "MysteryBoxFanfareItemView", 7},
        {"BundleAgentItem", "AgentView", "MysteryBoxAgentItemView", 6},
        {"BundleCommonItem", "ItemView", "MysteryBoxCommonItemView", 4},
        {"AgentsCheckView", "AgentsCheckItemPrefab", "AgentsCheckItemView", 11},
        {"AgentPicker", "ItemPrefab", "AgentView", 8},
    };
    for (const Nested& nested : kNested) {
        const std::string at = std::string(nested.path) + "/" + nested.field;
        SCOPED_TRACE(at);
        GameObject* made = LoadInstance(s_Root, nested.path);
        ASSERT_NE(made, nullptr);
        for (const std::string& line : Complaints())
            EXPECT_EQ(line.find("serialization layout"), std::string::npos) << line;
        GameObject* holder = FindChild(*made, nested.field);
        ASSERT_NE(holder, nullptr);
        System::Object* view = ViewOn(*holder, nested.viewClass);
        ASSERT_NE(view, nullptr);
        ExpectEveryFieldBound(at, *view, *made, nested.bound);
        // The outer view's field holds the nested object (or its view).
        System::Object* outer = nullptr;
        for (int i = 0; i < made->GetComponentCount() && outer == nullptr; ++i)
            if (auto* behaviour = dynamic_cast<FerroxBehaviour*>(made->GetComponentAtIndex(i)))
                outer = static_cast<System::Object*>(behaviour->GetInstance());
        ASSERT_NE(outer, nullptr);
        const ferrox::Field* field = nullptr;
        for (const ferrox::Field& f : outer->GetClass()->fields)
            if (f.name == nested.field)
                field = &f;
        ASSERT_NE(field, nullptr);
        System::Object* held =
            static_cast<ferrox::RefBase*>(
                static_cast<void*>(reinterpret_cast<char*>(outer) + field->offset))
                ->GetObject();
        const Bound found = BoundObject(held, ferrox::ClassFromType(field->type));
        ASSERT_NE(found.owner, nullptr);
        EXPECT_EQ(found.owner->GetInstanceID(), holder->GetInstanceID());
        EXPECT_EQ(Text(found.owner->get_name()), nested.field);
        EXPECT_TRUE(found.ofClass);
        // A copy, as the screen makes one, binds its widgets within itself.
        auto* copy = dynamic_cast<GameObject*>(CloneObject(*holder));
        ASSERT_NE(copy, nullptr);
        System::Object* copied = ViewOn(*copy, nested.viewClass);
        ASSERT_NE(copied, nullptr);
        ExpectEveryFieldBound(at, *copied, *copy, nested.bound);
        DestroyObjectHighLevel(copy);
        DestroyObjectHighLevel(made);
    }
}

// The box opening shows one phase at a time: the tiles under the database group, and the cards,
// the centred agent's name and stats and the buys under the fanfare group, whose one row of buys
// is the short one (the long one stored hidden). The tile and the card the screen copies lie
// far below the screen, and each is laid out in its own frame: the portrait and the face-down
// mark over the tile, the portrait over its background inside the card's frame.
TEST_F(SampleGearFacilitiesPrefabsTest, TheBoxOpeningShowsOnePhaseAndOneRowOfBuys) {
    ASSERT_TRUE(s_Written) << s_Error;
    namespace open = Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxOpen;
    GameObject* made = LoadInstance(s_Root, "MysteryBoxOpenDialog");
    ASSERT_NE(made, nullptr);
    auto* view = dynamic_cast<open::MysteryBoxOpenView*>(ViewOn(*made, "MysteryBoxOpenView"));
    ASSERT_NE(view, nullptr);
    const auto under = [](OndraEngine::Component* widget,
                          const ferrox::Ref<OndraEngine::GameObject>& group) {
        if (widget == nullptr || !group)
            return false;
        for (ferrox::Ref<OndraEngine::Transform> at = widget->get_transform()->get_parent(); at;
             at = at->get_parent())
            if (at.Get() == group->get_transform().Get())
                return true;
        return false;
    };
    struct Placed {
        const char* what;
        OndraEngine::Component* widget;
        const ferrox::Ref<OndraEngine::GameObject>& group;
    };
    const Placed kPlaced[] = {
        {"tiles", view->ItemsRoot.Get(), view->DatabaseGroup},
        {"cards", view->AgentsRoot.Get(), view->FanfareGroup},
        {"carousel", view->AgentsScroll.Get(), view->FanfareGroup},
        {"name", view->AgentNameLabel.Get(), view->FanfareGroup},
        {"offense", view->AgentOffenseLabel.Get(), view->FanfareGroup},
        {"defense", view->AgentDefenseLabel.Get(), view->FanfareGroup},
        {"left arrow", view->MoveLeftButton.Get(), view->FanfareGroup},
        {"short buys", view->Buy1Button.Get(), view->FanfareGroup},
        {"long buys", view->Buy1ButtonLong.Get(), view->FanfareGroup},
        {"one box's price", view->Buy1ButtonPrice.Get(), view->ShortButtons},
        {"free box's count", view->FreeButtonLabel.Get(), view->ShortButtons},
    };
    for (const Placed& placed : kPlaced)
        EXPECT_TRUE(under(placed.widget, placed.group)) << placed.what;
    EXPECT_FALSE(under(view->ItemsRoot.Get(), view->FanfareGroup));
    EXPECT_FALSE(under(view->AgentsRoot.Get(), view->DatabaseGroup));
    ASSERT_TRUE(view->ShortButtons && view->LongButtons);
    EXPECT_TRUE(view->ShortButtons->get_activeSelf());
    EXPECT_FALSE(view->LongButtons->get_activeSelf());
    // The copies' sources lie far below the 720-unit screen.
    for (const auto& source : {view->ItemPrefab, view->FanfareItemPrefab}) {
        ASSERT_TRUE(source);
        EXPECT_LT(source->get_transform()->get_localPosition().y, -1000.0f);
    }
    auto* tile = view->ItemPrefab->GetComponent<open::MysteryBoxOpenItemView>().Get();
    ASSERT_NE(tile, nullptr);
    for (UIWidget* widget : {static_cast<UIWidget*>(tile->Image.Get()),
                             static_cast<UIWidget*>(tile->Question.Get())}) {
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->get_width(), 150);
        EXPECT_EQ(widget->get_height(), 190);
    }
    auto* card = view->FanfareItemPrefab->GetComponent<open::MysteryBoxFanfareItemView>().Get();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->Image && card->BackImage && card->ImageFrames);
    ASSERT_EQ(card->ImageFrames.Length(), 1);
    UISprite* frame = card->ImageFrames[0].Get();
    ASSERT_NE(frame, nullptr);
    for (UIWidget* picture : {static_cast<UIWidget*>(card->Image.Get()),
                              static_cast<UIWidget*>(card->BackImage.Get())}) {
        EXPECT_EQ(picture->get_width(), 230);
        EXPECT_EQ(picture->get_height(), 260);
        EXPECT_LT(picture->get_width(), frame->get_width());
        EXPECT_GT(picture->get_depth(), frame->get_depth());
    }
    DestroyObjectHighLevel(made);
}

// The prefabs fit the data folder's resource list: every one is listed under its own path.
TEST_F(SampleGearFacilitiesPrefabsTest, TheDeclarationsAndTheirClassChecksAgree) {
    std::vector<sample_content::ViewPrefab> prefabs;
    std::string error;
    ASSERT_TRUE(sample_content::SampleGearPrefabs(prefabs, error)) << error;
    EXPECT_EQ(prefabs.size(), 5u);
    ASSERT_TRUE(sample_content::SampleFacilitiesPrefabs(prefabs, error)) << error;
    EXPECT_EQ(prefabs.size(), 5u);
    ASSERT_TRUE(sample_content::SampleCraftPrefabs(prefabs, error)) << error;
    EXPECT_EQ(prefabs.size(), 6u);
    // A renamed field is caught: the details view's list with one name changed.
    sample_content::ViewPrefabDeclaration changed =
        sample_content::SampleFacilitiesPrefabDeclarations()[3];
    changed.storedNames[0] = "Renamed";
    sample_content::ViewPrefab prefab;
    EXPECT_FALSE(sample_content::BuildViewPrefab(
        changed, sample_content::SampleFacilitiesClassFields(), prefab, error));
    EXPECT_NE(error.find("Renamed"), std::string::npos) << error;
}

} // namespace
