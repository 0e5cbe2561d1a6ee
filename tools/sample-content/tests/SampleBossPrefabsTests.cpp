// The boss screens' prefabs read back on the booted engine with the game's classes: each loads
// by the path its registration asks for without a layout complaint, with its view on the root;
// every item template lies inactive under the field that names it, carries its item view with
// the entry curves bound on the template itself, and a copy made as the screens make their
// items binds its own curves, not the template's.
#include "SampleBossPrefabs.h"
#include "SampleContent.h"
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
#include "UI/Screens/Boss/BossDialogViews.h"
#include "UI/Screens/Boss/BossFightViews.h"
#include "UI/Screens/Boss/BossScreenViews.h"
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
#include <string>
#include <unistd.h>
#include <vector>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "SampleBossPrefabsTests",
        [](ferrox::Image& image) { Vorn::Tarnwick::Registry::RegisterGameClasses(image); },
        nullptr,
        {&ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule(), &ShadersModule(),
         &ShaderBindingsModule(), &TexturesModule(), &TextureBindingsModule(), &PhysicsModule(),
         &FontsModule(), &TextBindingsModule()}};
    return image;
}

namespace {

namespace fs = std::filesystem;
namespace boss = Vorn::Tarnwick::UIIoC::Game::Boss;

class SampleBossPrefabsTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        s_Written = sample_content::tests::OpenSample("sample-boss", s_Root, s_Error);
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

struct Template {
    const char* host;
    const char* hostView;
    const char* field;
    const char* itemView;
};
const Template kTemplates[] = {
    {"BossScreen", "BossScreenView", "bossItemPrefab", "BossItemView"},
    {"BossScreen", "BossScreenView", "protoItemPrefab", "BossProtoItemView"},
    {"BossScreen", "BossScreenView", "joinItemPrefab", "BossJoinItemView"},
    {"BossFightView", "BossFightView", "leaderboardPrefab", "BossFightMemberItemView"},
    {"BossCreationDialog", "BossCreationView", "itemPrefab", "BossCreateRequiredItemView"},
    {"BossChooseActionDialog", "BossChooseActionView", "itemPrefab", "BossChooseActionItemView"},
    {"BossRewardListDialog", "BossRewardListView", "itemPrefab", "BossRewardItemView"},
};

// The item view's PositionCurve, when it has one (the log line and the rewards have none).
OndraEngine::Component* PositionCurveOf(System::Object& view) {
    for (const ferrox::Field& field : view.GetClass()->fields)
        if (std::string(field.name) == "PositionCurve") {
            void* slot = reinterpret_cast<char*>(&view) + field.offset;
            return dynamic_cast<OndraEngine::Component*>(
                static_cast<ferrox::RefBase*>(slot)->GetObject());
        }
    return nullptr;
}

TEST_F(SampleBossPrefabsTest, EveryPrefabLoadsWithItsViewOnTheRoot) {
    ASSERT_TRUE(s_Written) << s_Error;
    const std::pair<const char*, const char*> prefabs[] = {
        {"BossScreen", "BossScreenView"},
        {"BossFightView", "BossFightView"},
        {"BossCreationDialog", "BossCreationView"},
        {"BossSettingsDialog", "BossSettingsView"},
        {"BossRewardListDialog", "BossRewardListView"},
        {"BossResultedRewardDialog", "BossResultedRewardView"},
        {"BossChooseActionDialog", "BossChooseActionView"},
    };
    for (const auto& [path, viewClass] : prefabs) {
        SCOPED_TRACE(path);
        GameObject* made = LoadInstance(s_Root, path);
        ASSERT_NE(made, nullptr);
        for (const std::string& line : Complaints())
            EXPECT_EQ(line.find("serialization layout"), std::string::npos) << line;
        EXPECT_NE(ViewOn(*made, viewClass), nullptr);
        DestroyObjectHighLevel(made);
    }
    // The item templates are not resources of their own.
    EXPECT_EQ(LoadInstance(s_Root, "BossItem"), nullptr);
}

TEST_F(SampleBossPrefabsTest, ItemTemplatesHideUnderTheirFieldsAndCopiesBindTheirOwnCurves) {
    ASSERT_TRUE(s_Written) << s_Error;
    for (const Template& t : kTemplates) {
        SCOPED_TRACE(std::string(t.host) + "." + t.field);
        GameObject* made = LoadInstance(s_Root, t.host);
        ASSERT_NE(made, nullptr);
        GameObject* holder = FindChild(*made, t.field);
        ASSERT_NE(holder, nullptr);
        EXPECT_FALSE(holder->IsSelfActive());
        System::Object* item = ViewOn(*holder, t.itemView);
        ASSERT_NE(item, nullptr);
        OndraEngine::Component* curve = PositionCurveOf(*item);
        if (std::string(t.itemView) != "BossCreateRequiredItemView" &&
            std::string(t.itemView) != "BossRewardItemView") {
            ASSERT_NE(curve, nullptr);
            EXPECT_EQ(Text(curve->get_gameObject()->get_name()), "PositionCurve");
            EXPECT_EQ(Text(curve->get_transform()->get_parent()->get_gameObject()->get_name()),
                      t.field);
        }
        // A copy, as the screens make their entries from the template.
        auto* copy = dynamic_cast<GameObject*>(CloneObject(*holder));
        ASSERT_NE(copy, nullptr);
        System::Object* copied = ViewOn(*copy, t.itemView);
        ASSERT_NE(copied, nullptr);
        if (curve != nullptr) {
            OndraEngine::Component* own = PositionCurveOf(*copied);
            ASSERT_NE(own, nullptr);
            EXPECT_NE(own, curve);
            EXPECT_EQ(own->get_transform()->get_parent()->get_gameObject()->GetInstanceID(),
                      copy->GetInstanceID());
        }
        DestroyObjectHighLevel(copy);
        DestroyObjectHighLevel(made);
    }
}

// The vertical span (lowest bottom, highest top about `root`) of the widgets at and below `at`
// but those named in `skipped`.
void WidgetSpan(GameObject& at, GameObject& root, const std::vector<std::string>& skipped,
                float& low, float& high) {
    if (std::find(skipped.begin(), skipped.end(), at.GetName()) != skipped.end())
        return;
    if (UIWidget* widget = ScriptOn<UIWidget>(at)) {
        float y = 0.0f;
        for (Transform* t = static_cast<Transform*>(at.GetTransformComponent());
             t != nullptr && t->GetGameObjectPtr() != &root; t = t->GetParent())
            y += t->GetLocalPosition().y;
        low = std::min(low, y - widget->get_height() / 2.0f);
        high = std::max(high, y + widget->get_height() / 2.0f);
    }
    auto& transform = *static_cast<Transform*>(at.GetTransformComponent());
    for (int i = 0; i < transform.GetChildCount(); ++i)
        WidgetSpan(*transform.GetChild(i)->GetGameObjectPtr(), root, skipped, low, high);
}

// Each of the boss screen's rows is one height whether its pictures (the boss's icon and the
// row's back, which come as they load) have come or not: its other widgets span 152 units, past
// the pictures' 150, and the table stacks the rows by what they span. The list's window holds two
// whole rows and none of the third's text (16 units inside its edge), so no row rests cut.
TEST_F(SampleBossPrefabsTest, TheBossRowsAreOneHeightAndTheWindowHoldsWholeRows) {
    ASSERT_TRUE(s_Written) << s_Error;
    constexpr float kRow = 152.0f;
    GameObject* made = LoadInstance(s_Root, "BossScreen");
    ASSERT_NE(made, nullptr);
    for (const char* field : {"bossItemPrefab", "protoItemPrefab", "joinItemPrefab"}) {
        SCOPED_TRACE(field);
        GameObject* row = FindChild(*made, field);
        ASSERT_NE(row, nullptr);
        float low = 0.0f, high = 0.0f;
        WidgetSpan(*row, *row, {"icon", "back"}, low, high);
        EXPECT_EQ(low, -kRow / 2.0f);
        EXPECT_EQ(high, kRow / 2.0f);
    }
    GameObject* scroll = FindChild(*made, "itemsScroll");
    ASSERT_NE(scroll, nullptr);
    auto* panel = ScriptOn<UIPanel>(*scroll);
    ASSERT_NE(panel, nullptr);
    const OndraEngine::Vector4 window = panel->get_baseClipRegion();
    EXPECT_GE(window.w, 2 * kRow);
    EXPECT_LT(window.w, 2 * kRow + 16.0f);
    DestroyObjectHighLevel(made);
}

// The fight's health bar has its caption (a bare bar under the target's name did not say what
// it measured): a label at the bar's left on its line, clear of the bar's track.
TEST_F(SampleBossPrefabsTest, TheTargetsHealthBarHasItsCaptionAtItsLeft) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* made = LoadInstance(s_Root, "BossFightView");
    ASSERT_NE(made, nullptr);
    GameObject* bar = FindChild(*made, "targetHPSlider");
    ASSERT_NE(bar, nullptr);
    GameObject* caption = FindChild(*bar, "Caption");
    ASSERT_NE(caption, nullptr);
    auto* label = dynamic_cast<UILabel*>(ScriptOn<UIWidget>(*caption));
    auto* track = ScriptOn<UIWidget>(*bar);
    ASSERT_TRUE(label && track);
    // The English text, or its key where the label's localization woke without a catalogue.
    const std::string text = Text(label->get_text().Get());
    EXPECT_TRUE(text == "Health" || text == "IDS_CAPTION_BOSS_FIGHT_VIEW_TARGET_HP_SLIDER") << text;
    const auto at = static_cast<Transform*>(caption->GetTransformComponent())->GetLocalPosition();
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_LE(at.x + label->get_width() / 2.0f, -track->get_width() / 2.0f);
    DestroyObjectHighLevel(made);
}

// The sharing dialog's boxes: each toggle's active sprite is its mark, stored clear (the toggle
// wakes off and touches the mark only when its state changes), lit while ticked; the toggle's
// other stored fields are its own (no radio group).
TEST_F(SampleBossPrefabsTest, TheSharingBoxesLightTheirMarksOnlyWhileTicked) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* made = LoadInstance(s_Root, "BossSettingsDialog");
    ASSERT_NE(made, nullptr);
    auto* view = dynamic_cast<boss::BossSettingsView*>(ViewOn(*made, "BossSettingsView"));
    ASSERT_NE(view, nullptr);
    for (UIToggle* toggle : {view->allianceButton.Get(), view->publicButton.Get()}) {
        ASSERT_NE(toggle, nullptr);
        SCOPED_TRACE(Text(toggle->get_gameObject()->get_name()));
        EXPECT_EQ(toggle->group, 0);
        EXPECT_FALSE(toggle->startsActive);
        UIWidget* mark = toggle->activeSprite.Get();
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(Text(mark->get_gameObject()->get_name()), "Mark");
        EXPECT_EQ(Text(mark->get_transform()->get_parent()->get_gameObject()->get_name()), "Check");
        EXPECT_EQ(mark->get_alpha(), 0.0f);
        toggle->set_value(true);
        EXPECT_EQ(mark->get_alpha(), 1.0f);
        toggle->set_value(false);
        EXPECT_EQ(mark->get_alpha(), 0.0f);
    }
    DestroyObjectHighLevel(made);
}

} // namespace
