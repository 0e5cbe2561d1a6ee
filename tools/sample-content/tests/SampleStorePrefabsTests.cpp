// The store screens' prefabs read back on the booted engine with the game's classes: each loads
// by the path its registration asks for without a layout complaint, and the view on its root
// binds every stored field to an object of the instance, on the child named after the field, of
// the field's class.
#include "SampleContent.h"
#include "SampleReference.h"
#include "SampleStorePrefabs.h"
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
#include "Foundation/DI/Container.h"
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
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Dialogs/StackedSlot.h"
#include "UI/Shell/Dialogs/TweenedDialogAppearance.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "SampleStorePrefabsTests",
        [](ferrox::Image& image) { Vorn::Tarnwick::Registry::RegisterGameClasses(image); },
        nullptr,
        {&ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule(), &ShadersModule(),
         &ShaderBindingsModule(), &TexturesModule(), &TextureBindingsModule(), &PhysicsModule(),
         &FontsModule(), &TextBindingsModule()}};
    return image;
}

namespace {

namespace fs = std::filesystem;

class SampleStorePrefabsTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        s_Written = sample_content::tests::OpenSample("sample-store", s_Root, s_Error);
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
// the child named after the field (an array's one element on that child's child "0"); the
// textures the sample has no pictures for stay empty.
// Fields the sample stores empty (kinds the builder makes no part for) are left out.
void ExpectEveryFieldBound(System::Object& view, GameObject& made,
                           const std::set<std::string>& notLaidOut) {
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
        if (notLaidOut.count(field.name) != 0) {
            EXPECT_EQ(value, nullptr);
            continue;
        }
        if (type.find("Texture") != std::string::npos &&
            type.find("UITexture") == std::string::npos) {
            EXPECT_EQ(value, nullptr);
            continue;
        }
        ASSERT_NE(value, nullptr);
        Bound found;
        std::string ownerName = field.name;
        if (auto* array = dynamic_cast<System::Array*>(value)) {
            // One element, or the class shop's page dots: a dot a class.
            ASSERT_EQ(array->GetLength(),
                      std::string(field.name) == "ScrollSprites"
                          ? static_cast<int32_t>(sample_content::ReferencePlayerClassCount())
                          : 1);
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
        ASSERT_NE(found.owner, nullptr);
        EXPECT_EQ(Text(found.owner->get_name()), ownerName);
        EXPECT_EQ(RootID(*found.owner), made.GetInstanceID());
        EXPECT_TRUE(found.ofClass);
        ++bound;
    }
    EXPECT_GT(bound, 1);
}

struct Expected {
    const char* path;
    const char* viewClass;
};
const Expected kPrefabs[] = {
    {"RefillEnergyDialog", "RefillEnergyView"},
    {"HPRestorationDialog", "HPRestorationView"},
    {"MoneyProtectionView", "MoneyProtectionView"},
    {"StoreAgentItemView", "StoreAgentItemView"},
    {"StoreGearItemView", "StoreGearItemView"},
    {"StoreEnergyItemView", "StoreEnergyItemView"},
    {"PlayerClassAbilityView", "PlayerClassAbilityView"},
    {"PlayerClassAbilityItem", "PlayerClassAbilityItemView"},
    {"ClassShopGearItem", "ClassShopGearItemView"},
    {"StoreView", "StoreView"},
    {"SpecialStoreView", "SpecialStoreView"},
    {"BankView", "BankView"},
    {"BankIAPItemView", "BankIAPItemView"},
    {"BankIAPBundleItem", "BankIAPBundleItemView"},
    {"ClassShopScreen", "ClassShopView"},
    {"PlayerClassItem", "SelectablePlayerClassItemView"},
    {"EventsStoreView", "EventsStoreView"},
    {"BundleStoreItem", "BundleStoreItemView"},
    {"MysteryBoxStore", "MysteryBoxStoreView"},
    {"MysteryBoxStoreItem", "MysteryBoxStoreItemView"},
};

// The names of a declaration's fields stored as empty references (kinds the builder makes no
// part for).
std::set<std::string> NotLaidOut(const std::string& path) {
    std::set<std::string> names;
    for (const auto& declared : sample_content::SampleStorePrefabDeclarations())
        if (declared.path == path)
            for (const auto& field : declared.fields)
                if (field.part == sample_content::ViewPart::Asset)
                    names.insert(field.name);
    return names;
}

TEST_F(SampleStorePrefabsTest, EveryPrefabInstantiatesWithItsViewsWidgetsBound) {
    ASSERT_TRUE(s_Written) << s_Error;
    EXPECT_EQ(std::size(kPrefabs), sample_content::SampleStorePrefabDeclarations().size());
    for (const Expected& expected : kPrefabs) {
        SCOPED_TRACE(expected.path);
        GameObject* made = LoadInstance(s_Root, expected.path);
        ASSERT_NE(made, nullptr);
        for (const std::string& line : Complaints())
            EXPECT_EQ(line.find("serialization layout"), std::string::npos) << line;
        System::Object* view = ViewOn(*made, expected.viewClass);
        ASSERT_NE(view, nullptr);
        ExpectEveryFieldBound(*view, *made, NotLaidOut(expected.path));
        DestroyObjectHighLevel(made);
    }
}

// Each list's content sits inside its view's scroll view (on the scroll view's panel), so that
// dragging the scroll view moves the rows.
struct ScrolledList {
    const char* path;
    const char* viewClass;
    const char* content;
    const char* scroll;
};
const ScrolledList kScrolledLists[] = {
    {"StoreView", "StoreView", "ItemsRoot", "ItemsScroll"},
    {"SpecialStoreView", "SpecialStoreView", "ItemsRoot", "ItemsScroll"},
    {"BankView", "BankView", "ItemsRoot", "ItemsScroll"},
    {"EventsStoreView", "EventsStoreView", "Items", "ScrollView"},
    {"MysteryBoxStore", "MysteryBoxStoreView", "Items", "ScrollView"},
    {"ClassShopScreen", "ClassShopView", "Items", "ScrollView"},
};

OndraEngine::Component* StoredComponent(System::Object& view, const char* name) {
    for (const ferrox::Field& field : view.GetClass()->fields)
        if (std::string(field.name) == name) {
            void* slot = reinterpret_cast<char*>(&view) + field.offset;
            return dynamic_cast<OndraEngine::Component*>(
                static_cast<ferrox::RefBase*>(slot)->GetObject());
        }
    return nullptr;
}

TEST_F(SampleStorePrefabsTest, EachListScrollsInsideItsScrollView) {
    ASSERT_TRUE(s_Written) << s_Error;
    for (const ScrolledList& expected : kScrolledLists) {
        SCOPED_TRACE(expected.path);
        GameObject* made = LoadInstance(s_Root, expected.path);
        ASSERT_NE(made, nullptr);
        System::Object* view = ViewOn(*made, expected.viewClass);
        ASSERT_NE(view, nullptr);
        OndraEngine::Component* content = StoredComponent(*view, expected.content);
        auto* scroll = dynamic_cast<UIScrollView*>(StoredComponent(*view, expected.scroll));
        ASSERT_NE(content, nullptr);
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(content->get_transform()->get_parent()->get_gameObject()->GetInstanceID(),
                  scroll->get_gameObject()->GetInstanceID());
        EXPECT_NE(scroll->get_gameObject()->GetComponent<UIPanel>().Get(), nullptr);
        DestroyObjectHighLevel(made);
    }
}

// Each tab's list shows through a window of its own below the sub-store's top rows, down to the
// bottom bar (the screen's bottom 100 units): the rows never draw over the buttons and labels
// above it nor over the bar. The windows come from the tabs' layout files: the special store's
// and the bank's clear of the main bar's chat strip at the left, three whole rows of 120 units
// high (the special store's from just under the tabs, the bank's under its buttons), the offers'
// and the boxes' two whole rows of 156 units.
// The scroll view stays at the root's origin, where the views spring it to show a row.
TEST_F(SampleStorePrefabsTest, EachTabsListClipsToItsWindowBelowTheTopRows) {
    ASSERT_TRUE(s_Written) << s_Error;
    const std::map<std::string, OndraEngine::Vector4> windows = {
        {"SpecialStoreView", {150.0f, -15.0f, 960.0f, 3 * 120.0f}},
        {"BankView", {150.0f, -45.0f, 960.0f, 3 * 120.0f}},
        {"EventsStoreView", {0.0f, -21.0f, 1240.0f, 314.0f}},
        {"MysteryBoxStore", {0.0f, -21.0f, 1240.0f, 314.0f}},
    };
    for (const ScrolledList& expected : kScrolledLists) {
        const std::string path = expected.path;
        if (path == "StoreView" || path == "ClassShopScreen")
            continue; // the frame and the class strip, not tabs
        SCOPED_TRACE(path);
        ASSERT_EQ(windows.count(path), 1u);
        const OndraEngine::Vector4 want = windows.at(path);
        GameObject* made = LoadInstance(s_Root, expected.path);
        ASSERT_NE(made, nullptr);
        System::Object* view = ViewOn(*made, expected.viewClass);
        ASSERT_NE(view, nullptr);
        auto* scroll = dynamic_cast<UIScrollView*>(StoredComponent(*view, expected.scroll));
        ASSERT_NE(scroll, nullptr);
        const OndraEngine::Vector3 at = scroll->get_transform()->get_localPosition();
        EXPECT_EQ(at.x, 0.0f);
        EXPECT_EQ(at.y, 0.0f);
        ferrox::Ref<UIPanel> panel = scroll->get_gameObject()->GetComponent<UIPanel>();
        ASSERT_NE(panel.Get(), nullptr);
        EXPECT_EQ(panel->get_clipping(), UIDrawCallClipping::SoftClip);
        const OndraEngine::Vector4 window = panel->get_baseClipRegion();
        EXPECT_EQ(window.x, want.x);
        EXPECT_EQ(window.y, want.y);
        EXPECT_EQ(window.z, want.z);
        EXPECT_EQ(window.w, want.w);
        // Nothing of the window reaches over the bottom bar.
        EXPECT_GE(window.y - window.w / 2.0f, -260.0f);
        DestroyObjectHighLevel(made);
    }
}

// The first object named `name` at or below `from`, depth first.
GameObject* FindBelow(GameObject& from, const std::string& name) {
    if (name == from.GetName())
        return &from;
    auto& at = *static_cast<Transform*>(from.GetTransformComponent());
    for (int i = 0; i < at.GetChildCount(); ++i)
        if (GameObject* found = FindBelow(*at.GetChild(i)->GetGameObjectPtr(), name))
            return found;
    return nullptr;
}

// A widget's place about the instance's root: its middle and its size.
struct WidgetPlace {
    float x, y, width, height;
};

bool PlaceOf(GameObject& made, const std::string& name, WidgetPlace& place) {
    GameObject* found = FindBelow(made, name);
    UIWidget* widget = found ? ScriptOn<UIWidget>(*found) : nullptr;
    if (widget == nullptr)
        return false;
    place = {0.0f, 0.0f, static_cast<float>(widget->get_width()),
             static_cast<float>(widget->get_height())};
    for (Transform* at = static_cast<Transform*>(found->GetTransformComponent());
         at != nullptr && at->GetGameObjectPtr() != &made; at = at->GetParent()) {
        place.x += at->GetLocalPosition().x;
        place.y += at->GetLocalPosition().y;
    }
    return true;
}

// The class shop's plates stand side by side in a window that moves sideways only, under the
// main bar's title and above the mini chat's strip (shown, its unread count and hide button reach
// 75 units below the screen's middle and 110 units left of it; its list and the chat buttons lie
// further left and lower): the strip and the plates never meet, whether the chat is shown or
// hidden. The arrows and the help button stand on a row below the window, right of the strip's
// hide button and above the bottom bar.
TEST_F(SampleStorePrefabsTest, TheClassStripMovesSidewaysClearOfTheMiniChatAndTheBars) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* made = LoadInstance(s_Root, "ClassShopScreen");
    ASSERT_NE(made, nullptr);
    System::Object* view = ViewOn(*made, "ClassShopView");
    ASSERT_NE(view, nullptr);
    auto* scroll = dynamic_cast<UIScrollView*>(StoredComponent(*view, "ScrollView"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->movement, UIScrollViewMovement::Horizontal);
    ferrox::Ref<UIPanel> panel = scroll->get_gameObject()->GetComponent<UIPanel>();
    ASSERT_NE(panel.Get(), nullptr);
    EXPECT_EQ(panel->get_clipping(), UIDrawCallClipping::SoftClip);
    const OndraEngine::Vector4 window = panel->get_baseClipRegion();
    const float left = window.x - window.z / 2.0f, right = window.x + window.z / 2.0f;
    const float bottom = window.y - window.w / 2.0f, top = window.y + window.w / 2.0f;
    EXPECT_GE(left, -640.0f);
    EXPECT_LE(right, 640.0f);  // the screen's edges
    EXPECT_LE(top, 190.0f);    // below the main bar's title
    EXPECT_GT(bottom, -75.0f); // above the mini chat's strip
    // Three whole plates of 280 units show.
    EXPECT_EQ(window.z, 3 * 280.0f);
    for (const char* button : {"PrevClassButton", "NextClassButton", "HelpButton"}) {
        SCOPED_TRACE(button);
        WidgetPlace place{};
        ASSERT_TRUE(PlaceOf(*made, button, place));
        EXPECT_GT(place.x - place.width / 2.0f, -110.0f);
        EXPECT_LE(place.x + place.width / 2.0f, 640.0f);
        EXPECT_LE(place.y + place.height / 2.0f, bottom);
        EXPECT_GE(place.y - place.height / 2.0f, -260.0f);
    }
    DestroyObjectHighLevel(made);
}

// A row whose pictures the view sizes as they come (a box's or an offer's picture 150 units
// tall) is one height whatever they are: its rarity glow spans the row's 156 units about its
// middle, every picture stands on that middle and every label lies inside the glow's span, so
// that the list's window of two whole rows never cuts a row's text. A class plate's tap area
// spans the plate, its name and art on it (the button shows them).
TEST_F(SampleStorePrefabsTest, EachRowIsOneHeightAndEachPlateShowsOnItsButton) {
    ASSERT_TRUE(s_Written) << s_Error;
    struct Row {
        const char* path;
        const char* frame; // the widget spanning the row
        float height;
        std::vector<const char*> pictures;
        std::vector<const char*> labels;
    };
    const Row rows[] = {
        {"MysteryBoxStoreItem",
         "IconGlowWidget",
         156.0f,
         {"IconLeft", "IconRight", "IconCenter"},
         {"BoxLabel", "BoxDescriptionLabel", "RarityLabel", "ButtonLabel", "LockedLabel",
          "FreeBoxLabel"}},
        {"BundleStoreItem",
         "IconGlowWidget",
         156.0f,
         {"IconAgent", "IconGear"},
         {"NameLabel", "OneItemDescriptionLabel", "OffenseLabel", "DefenseLabel",
          "BundleDescriptionLabel", "BundleButtonLabel", "PriceLabel", "TimeLeft"}},
        {"PlayerClassItem", "ClickButton", 246.0f, {"ArtImage", "ClassIcon"}, {"NameLabel"}},
        // A gold pack's row: a bundle's line lies on the ground too (a bundle row is as high as
        // the others, so the bank's window of three whole rows shows it whole).
        {"BankIAPItemView",
         "bgTexture",
         120.0f,
         {"barsTexture"},
         {"GoldAmount", "SaleGoldAmount", "SaleOldGoldAmount", "PercentFree", "upperBadgeLabel",
          "lowerBadgeLabel", "Price", "ToggleExpandButton", "CollapsedBundleTextLabel"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        GameObject* made = LoadInstance(s_Root, row.path);
        ASSERT_NE(made, nullptr);
        WidgetPlace frame{};
        ASSERT_TRUE(PlaceOf(*made, row.frame, frame));
        EXPECT_EQ(frame.height, row.height);
        EXPECT_EQ(frame.y, 0.0f);
        for (const char* picture : row.pictures) {
            SCOPED_TRACE(picture);
            WidgetPlace place{};
            ASSERT_TRUE(PlaceOf(*made, picture, place));
            if (std::string(row.path) != "PlayerClassItem")
                EXPECT_EQ(place.y, 0.0f);
            EXPECT_LE(std::fabs(place.x - frame.x), frame.width / 2.0f);
            EXPECT_LE(std::fabs(place.y - frame.y), frame.height / 2.0f);
        }
        for (const char* label : row.labels) {
            SCOPED_TRACE(label);
            WidgetPlace place{};
            ASSERT_TRUE(PlaceOf(*made, label, place));
            EXPECT_LE(place.y + place.height / 2.0f, frame.height / 2.0f);
            EXPECT_GE(place.y - place.height / 2.0f, -frame.height / 2.0f);
        }
        DestroyObjectHighLevel(made);
    }
}

// The panels at and below `at`, with the names of their objects.
void CollectPanels(GameObject& at, std::vector<std::pair<std::string, UIPanel*>>& panels) {
    if (auto* panel = static_cast<UIPanel*>(ViewOn(at, "UIPanel")))
        panels.emplace_back(at.GetName(), panel);
    auto& transform = *static_cast<Transform*>(at.GetTransformComponent());
    for (int i = 0; i < transform.GetChildCount(); ++i)
        CollectPanels(*transform.GetChild(i)->GetGameObjectPtr(), panels);
}

std::vector<std::pair<std::string, UIPanel*>> PanelsOf(GameObject& made) {
    std::vector<std::pair<std::string, UIPanel*>> panels;
    CollectPanels(made, panels);
    return panels;
}

// The dialogs the shell opens over the store's screens draw in the layout's panel, which numbers
// its draw calls from 3000, with the main bar and the screens' own buttons and labels. Each
// screen's lists draw below it from 2900 (over the frame's backdrop, which draws from 2800 in a
// panel of its own), so that a dialog always covers the rows: lists drawing from 3000 tied with
// the dialogs (equal queues come in the material's order), from 3100 they drew over them. A row
// carries no panel of its own: it draws in its list's.
TEST_F(SampleStorePrefabsTest, TheScreensListsDrawUnderTheDialogsAndOverTheBackdrop) {
    ASSERT_TRUE(s_Written) << s_Error;
    struct Screen {
        const char* path;
        int lists; // panels besides the backdrop's
        bool backdrop;
    };
    const Screen screens[] = {{"StoreView", 2, true},        {"SpecialStoreView", 1, false},
                              {"BankView", 2, false},        {"EventsStoreView", 1, false},
                              {"MysteryBoxStore", 1, false}, {"ClassShopScreen", 1, true}};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.path);
        GameObject* made = LoadInstance(s_Root, screen.path);
        ASSERT_NE(made, nullptr);
        int lists = 0;
        int backdrops = 0;
        for (const auto& [name, panel] : PanelsOf(*made)) {
            SCOPED_TRACE(name);
            if (name == "Backdrop") {
                ++backdrops;
                EXPECT_EQ(panel->startingRenderQueue, 2800);
            } else {
                ++lists;
                EXPECT_EQ(panel->startingRenderQueue, 2900);
            }
            EXPECT_EQ(panel->renderQueue, UIPanelRenderQueue::Automatic);
        }
        EXPECT_EQ(lists, screen.lists);
        EXPECT_EQ(backdrops, screen.backdrop ? 1 : 0);
        DestroyObjectHighLevel(made);
    }
    for (const char* row :
         {"StoreAgentItemView", "StoreGearItemView", "StoreEnergyItemView", "BankIAPItemView",
          "BankIAPBundleItem", "PlayerClassItem", "BundleStoreItem", "MysteryBoxStoreItem"}) {
        SCOPED_TRACE(row);
        GameObject* made = LoadInstance(s_Root, row);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(PanelsOf(*made).empty());
        DestroyObjectHighLevel(made);
    }
}

// The main bar's dialogs and the class ability dialog draw over any screen under them, its lists
// included (from 3100 on the other screens): the root's panel draws the dialog from 3300, and any
// list of its own 300 later.
TEST_F(SampleStorePrefabsTest, EachDialogDrawsInAPanelOfItsOwnAfterTheScreensLists) {
    ASSERT_TRUE(s_Written) << s_Error;
    for (const char* path : {"RefillEnergyDialog", "HPRestorationDialog", "MoneyProtectionView",
                             "PlayerClassAbilityView"}) {
        SCOPED_TRACE(path);
        GameObject* made = LoadInstance(s_Root, path);
        ASSERT_NE(made, nullptr);
        const auto panels = PanelsOf(*made);
        ASSERT_FALSE(panels.empty());
        EXPECT_EQ(panels.front().first, std::string(made->GetName())); // the root's
        EXPECT_EQ(panels.front().second->startingRenderQueue, 3300);
        for (size_t i = 1; i < panels.size(); ++i)
            EXPECT_EQ(panels[i].second->startingRenderQueue, 3600) << panels[i].first;
        DestroyObjectHighLevel(made);
    }
}

// Each dialog carries the appearance its registration's factory takes from it: the HP dialog the
// plain tweened one (the shell's tweened stacked factory requires it), the others the slide. The
// appearance plays the root's tween player, which finds a tween to play on the root (else the
// dialog would open without moving, or, with no appearance, not open at all).
struct DialogAppearance {
    const char* path;
    const char* appearanceClass;
    const char* tweenClass;
};
const DialogAppearance kDialogAppearances[] = {
    {"HPRestorationDialog", "TweenedDialogAppearance", "TweenScale"},
    {"RefillEnergyDialog", "UpTweenedDialogAppearance", "TweenPosition"},
    {"MoneyProtectionView", "UpTweenedDialogAppearance", "TweenPosition"},
    {"PlayerClassAbilityView", "UpTweenedDialogAppearance", "TweenPosition"},
};

TEST_F(SampleStorePrefabsTest, EachDialogCarriesTheAppearanceItsFactoryTakes) {
    ASSERT_TRUE(s_Written) << s_Error;
    namespace dialogs = Vorn::Tarnwick::UIIoC::Game::Common::Dialogs;
    for (const DialogAppearance& expected : kDialogAppearances) {
        SCOPED_TRACE(expected.path);
        GameObject* made = LoadInstance(s_Root, expected.path);
        ASSERT_NE(made, nullptr);
        for (const std::string& line : Complaints())
            EXPECT_EQ(line.find("serialization layout"), std::string::npos) << line;
        System::Object* appearance = ViewOn(*made, expected.appearanceClass);
        ASSERT_NE(appearance, nullptr);
        const bool plain = std::string(expected.appearanceClass) == "TweenedDialogAppearance";
        // The other kind is absent: the shell's general factory would prefer the plain one.
        EXPECT_EQ(ViewOn(*made, plain ? "UpTweenedDialogAppearance" : "TweenedDialogAppearance"),
                  nullptr);
        UIPlayTween* player =
            plain ? static_cast<dialogs::TweenedDialogAppearance*>(appearance)->tweenPlayer.Get()
                  : static_cast<dialogs::UpTweenedDialogAppearance*>(appearance)->tweenPlayer.Get();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->get_gameObject()->GetInstanceID(), made->GetInstanceID());
        EXPECT_EQ(ScriptOn<UIPlayTween>(*made), player);
        UITweener* tween = ScriptOn<UITweener>(*made);
        ASSERT_NE(tween, nullptr);
        EXPECT_EQ(tween->GetClass()->name, std::string(expected.tweenClass));
        EXPECT_EQ(tween->tweenGroup, player->tweenGroup);
        EXPECT_FALSE(tween->get_enabled()); // still until the dialog opens
        DestroyObjectHighLevel(made);
    }
}

// The HP dialog's registration hands its instance to the shell's tweened stacked factory: the
// factory takes the stored appearance and stacks it (a prefab with only the slide made the
// factory raise, and the dialog never opened).
TEST_F(SampleStorePrefabsTest, TheShellsTweenedStackedFactoryTakesTheHPDialog) {
    ASSERT_TRUE(s_Written) << s_Error;
    namespace common = Vorn::Tarnwick::UIIoC::Game::Common;
    GameObject* made = LoadInstance(s_Root, "HPRestorationDialog");
    ASSERT_NE(made, nullptr);
    auto* appearance = static_cast<common::Dialogs::TweenedDialogAppearance*>(
        ViewOn(*made, "TweenedDialogAppearance"));
    ASSERT_NE(appearance, nullptr);
    ferrox::Ref<Vorn::DI::Container> c = Vorn::DI::Container::New();
    common::DialogAppearanceFactoryRegistration::Register(c);
    ferrox::Ref<System::Object> stacked;
    std::string raised;
    try {
        stacked = c->Resolve<common::TweenedStackedDialogAppearanceFactory>()->Invoke(
            appearance->get_gameObject());
    } catch (const ferrox::ScriptException& e) {
        raised = e.Get() ? ferrox::ToUtf8(e.Get()->get_Message().Get()) : "an exception";
    }
    EXPECT_EQ(raised, "");
    auto* dialog = dynamic_cast<common::StackedDialogAppearance*>(stacked.Get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->_decoratedAppearance.Get(), static_cast<System::Object*>(appearance));
    DestroyObjectHighLevel(made);
}

} // namespace
