// The factions screen's dialog prefabs read back on the booted engine with the game's classes:
// each loads by its resource path without a layout complaint, and its view on the root binds
// every stored field to the child named after it (a component of the field's class, or the
// child's game object), the rows' first slide-in delay stored as 0.35 s.
#include "SampleContent.h"
#include "SampleFactionsPrefabs.h"
#include "SampleHomePrefabs.h"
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
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Screens/Factions/AssistanceGranted/AssistanceGranted.h"
#include "UI/Screens/Factions/Rewards/Details/RewardDetails.h"
#include "UI/Screens/Factions/Rewards/RewardsList.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/Class.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "SampleFactionsPrefabsTests",
        [](ferrox::Image& image) { Vorn::Tarnwick::Registry::RegisterGameClasses(image); },
        nullptr,
        {&ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule(), &ShadersModule(),
         &ShaderBindingsModule(), &TexturesModule(), &TextureBindingsModule(), &PhysicsModule(),
         &FontsModule(), &TextBindingsModule()}};
    return image;
}

namespace {

namespace fs = std::filesystem;
namespace factions = Vorn::Tarnwick::UIIoC::Game::Factions;

class SampleFactionsPrefabsTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        s_Written = sample_content::tests::OpenSample("sample-faction-dialogs", s_Root, s_Error);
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

int32_t RootID(OndraEngine::GameObject& go) {
    return go.get_transform()->get_root()->get_gameObject()->GetInstanceID();
}

// Every stored field of the view names the child named after it: a component of the field's
// class on it, or its game object.
void ExpectEveryFieldBound(System::Object& view, GameObject& made) {
    int bound = 0;
    for (const ferrox::Field& field : view.GetClass()->fields) {
        if ((field.flags & ferrox::kFieldAccessMask) != ferrox::kFieldPublic || field.IsStatic() ||
            (field.flags & ferrox::kFieldNotSerialized) != 0)
            continue;
        SCOPED_TRACE(field.name);
        void* slot = reinterpret_cast<char*>(&view) + field.offset;
        if (ferrox::TypeName(field.type) == "System.Single") {
            EXPECT_EQ(*static_cast<float*>(slot), 0.35f); // the rows' first slide-in delay
            continue;
        }
        System::Object* value = static_cast<ferrox::RefBase*>(slot)->GetObject();
        ASSERT_NE(value, nullptr);
        OndraEngine::GameObject* owner = nullptr;
        if (auto* component = dynamic_cast<OndraEngine::Component*>(value))
            owner = component->get_gameObject().Get();
        else
            owner = dynamic_cast<OndraEngine::GameObject*>(value);
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(Text(owner->get_name()), field.name);
        EXPECT_EQ(RootID(*owner), made.GetInstanceID());
        EXPECT_TRUE(ferrox::IsInstanceOf(value, ferrox::ClassFromType(field.type)))
            << value->GetClass()->FullName();
        ++bound;
    }
    EXPECT_GT(bound, 0);
}

TEST_F(SampleFactionsPrefabsTest, TheFourDialogsInstantiateWithTheirViewsWidgetsBound) {
    ASSERT_TRUE(s_Written) << s_Error;
    for (const char* path : {"FactionsAssistanceGranted", "FactionRewardsList", "FactionRewardItem",
                             "FactionRewardDetails"}) {
        SCOPED_TRACE(path);
        GameObject* made = LoadInstance(s_Root, path);
        ASSERT_NE(made, nullptr);
        for (const std::string& line : Complaints())
            EXPECT_EQ(line.find("serialization layout"), std::string::npos) << line;
        System::Object* view = nullptr;
        if (auto* granted = ScriptOn<factions::AssistanceGranted::AssistanceGrantedView>(*made))
            view = granted;
        else if (auto* list = ScriptOn<factions::Rewards::RewardsListView>(*made))
            view = list;
        else if (auto* row = ScriptOn<factions::Rewards::RewardItemView>(*made))
            view = row;
        else
            view = ScriptOn<factions::Rewards::Details::RewardDetailsView>(*made);
        ASSERT_NE(view, nullptr);
        ExpectEveryFieldBound(*view, *made);
        DestroyObjectHighLevel(made);
    }
}

GameObject* ChildNamed(GameObject& parent, const std::string& name) {
    auto& at = *static_cast<Transform*>(parent.GetTransformComponent());
    for (int i = 0; i < at.GetChildCount(); ++i)
        if (name == at.GetChild(i)->GetGameObjectPtr()->GetName())
            return at.GetChild(i)->GetGameObjectPtr();
    return nullptr;
}

// The dialogs' buttons read as what they do: a caption on the face under its own key (a catalogue
// key with its English text), inside the face. The dialogs draw in a panel of their own after
// the screen's (its carousel's list included), so they and their dim cover the screen; the row
// draws in its list's.
TEST_F(SampleFactionsPrefabsTest, TheButtonsCarryCaptionsAndTheDialogsDrawOverTheScreen) {
    ASSERT_TRUE(s_Written) << s_Error;
    namespace L10n = Vorn::Tarnwick::UIIoC::Common::Localization;
    const struct {
        const char* prefab;
        const char* button;
        const char* key;
        const char* english;
        bool dialog;
    } cases[] = {
        {"FactionsAssistanceGranted", "CloseButton", "IDS_FACTIONS_BUTTON_CLOSE", "Close", true},
        {"FactionRewardsList", "CloseButton", "IDS_FACTIONS_BUTTON_CLOSE", "Close", true},
        {"FactionRewardDetails", "CloseButton", "IDS_FACTIONS_BUTTON_CLOSE", "Close", true},
        {"FactionRewardItem", "OpenDetailsButton", "IDS_FACTIONS_BUTTON_DETAILS", "Details", false},
    };
    const std::vector<sample_content::CatalogueKey> keys =
        sample_content::HomeCaptionCatalogueKeys();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prefab) + "/" + c.button);
        EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [&c](const auto& key) {
            return key.id == c.key && key.english == c.english;
        }));
        GameObject* made = LoadInstance(s_Root, c.prefab);
        ASSERT_NE(made, nullptr);
        GameObject* button = ChildNamed(*made, c.button);
        ASSERT_NE(button, nullptr);
        auto* face = ScriptOn<UISprite>(*button);
        ASSERT_NE(face, nullptr);
        GameObject* caption = ChildNamed(*button, "Caption");
        ASSERT_NE(caption, nullptr);
        auto* label = ScriptOn<UILabel>(*caption);
        ASSERT_NE(label, nullptr);
        EXPECT_LT(label->get_width(), face->get_width());
        EXPECT_LT(label->get_height(), face->get_height());
        EXPECT_GT(label->get_depth(), face->get_depth());
        auto* localization = ScriptOn<L10n::LabelLocalization>(*caption);
        ASSERT_NE(localization, nullptr);
        ASSERT_NE(localization->localizedString, nullptr);
        EXPECT_EQ(Text(localization->localizedString->id.Get()), c.key);
        auto* panel = ScriptOn<UIPanel>(*made);
        EXPECT_EQ(panel != nullptr, c.dialog);
        if (panel != nullptr) {
            EXPECT_GT(panel->startingRenderQueue, 3100);
            EXPECT_EQ(panel->renderQueue, UIPanelRenderQueue::Automatic);
        }
        DestroyObjectHighLevel(made);
    }
}

// The rewards list's grid puts its rows (named by their index, as the list names them) one
// under another, a row's height apart, each whole across the dialog's frame (a row is 620 units
// wide about its centre): none beside the first, past the frame's right edge.
TEST_F(SampleFactionsPrefabsTest, TheRewardsListsRowsStandOneUnderAnother) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* made = LoadInstance(s_Root, "FactionRewardsList");
    ASSERT_NE(made, nullptr);
    auto* list = ScriptOn<factions::Rewards::RewardsListView>(*made);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->itemsRoot);
    GameObject* backdrop = ChildNamed(*made, "Backdrop");
    ASSERT_NE(backdrop, nullptr);
    auto* frame = ScriptOn<UISprite>(*backdrop);
    ASSERT_NE(frame, nullptr);
    // The grid lays its children out at once while its object is inactive; every row counts.
    ferrox::Ref<UIVirtualGrid> grid = list->itemsRoot;
    grid->hideInactive = false;
    grid->get_gameObject()->SetActive(false);
    constexpr int kRows = 3;
    ferrox::Ref<OndraEngine::Transform> rows[kRows];
    for (int i = 0; i < kRows; ++i) {
        auto row = OndraEngine::GameObject::New(S(("0" + std::to_string(i)).c_str()).Get());
        row->get_transform()->SetParent(grid->get_transform().Get(), false);
        rows[i] = row->get_transform();
    }
    grid->Reposition();
    constexpr float kRowHalfWidth = 310.0f;
    const float frameX = frame->get_transform()->get_localPosition().x;
    const float gridX = grid->get_transform()->get_localPosition().x;
    for (int i = 0; i < kRows; ++i) {
        SCOPED_TRACE(i);
        const OndraEngine::Vector3 at = rows[i]->get_localPosition();
        EXPECT_FLOAT_EQ(at.x, 0.0f);
        if (i > 0)
            EXPECT_FLOAT_EQ(rows[i - 1]->get_localPosition().y - at.y, 112.0f);
        EXPECT_LE(std::fabs(gridX + at.x - frameX) + kRowHalfWidth, frame->get_width() / 2.0f);
    }
    DestroyObjectHighLevel(made);
}

} // namespace
