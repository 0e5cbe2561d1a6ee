// The agent screens' prefabs read back on the booted engine with the game's classes: each loads
// by the path its registration asks for without a layout complaint, the view on its root holds
// its widgets on the children named after its fields, and the parts the sample lays out no
// children for (lists, kit parts without a layout) read back as empty.
#include "SampleAgentsPrefabs.h"
#include "SampleContent.h"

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
#include "UI/Screens/Agents/AgentsScreenViews.h"
#include "UI/Screens/Agents/Dialogs/AgentsDossierView.h"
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
#include <unistd.h>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "SampleAgentsPrefabsTests",
        [](ferrox::Image& image) { Vorn::Tarnwick::Registry::RegisterGameClasses(image); },
        nullptr,
        {&ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule(), &ShadersModule(),
         &ShaderBindingsModule(), &TexturesModule(), &TextureBindingsModule(), &PhysicsModule(),
         &FontsModule(), &TextBindingsModule()}};
    return image;
}

namespace {
namespace fs = std::filesystem;

class SampleAgentsPrefabsTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        s_Root = fs::temp_directory_path() / ("sample-agents-" + std::to_string(getpid()));
        fs::remove_all(s_Root);
        s_Written = sample_content::WriteSampleContent(s_Root.string(), s_Error, {});
        EngineApiTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        EngineApiTest::TearDownTestSuite();
        fs::remove_all(s_Root);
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

namespace agents = Vorn::Tarnwick::UIIoC::Game::Agents;

struct Expected {
    const char* path;
    const char* viewClass;
};
const Expected kPrefabs[] = {
    {"AgentsScreenView", "AgentsScreenView"},
    {"AgentAssignView", "AgentAssignView"},
    {"AgentGroupView", "AgentGroupView"},
    {"AgentItemView", "AgentItemView"},
    {"TeamPresetItemView", "TeamPresetItemView"},
    {"AgentsDossierView", "AgentsDossierView"},
    {"AgentGearView", "GearView"},
    {"GearEffectDetailsDialog", "GearEffectDetailsView"},
    {"HealAgentDialog", "HealAgentView"},
    {"SlotBonusDialog", "SlotBonusView"},
    {"AgentChoicesDialog", "AgentChoicesListView"},
    {"AgentForEvolutionItemView", "AgentForEvolutionItemView"},
    {"AgentTrainingSuccessView", "AgentTrainingSuccessView"},
    {"AgentEvolutionSuccessView", "AgentEvolutionSuccessView"},
    {"StatEffectsDialog", "StatEffectsView"},
    {"InGameDistributionDialog", "InGameDistributionView"},
    {"InGameStatItem", "StatView"},
};

TEST_F(SampleAgentsPrefabsTest, EveryPrefabLoadsByItsPathWithItsView) {
    ASSERT_TRUE(s_Written) << s_Error;
    EXPECT_EQ(std::size(kPrefabs), sample_content::SampleAgentsPrefabDeclarations().size());
    for (const Expected& expected : kPrefabs) {
        SCOPED_TRACE(expected.path);
        GameObject* made = LoadInstance(s_Root, expected.path);
        ASSERT_NE(made, nullptr);
        for (const std::string& line : Complaints())
            EXPECT_EQ(line.find("serialization layout"), std::string::npos) << line;
        EXPECT_NE(ViewOn(*made, expected.viewClass), nullptr);
        DestroyObjectHighLevel(made);
    }
}

// The screen's tabs and container, the card's labels and the dossier's buttons are the
// children named after them; lists read back empty, the kit parts without a layout as none.
TEST_F(SampleAgentsPrefabsTest, TheScreenCardAndDossierHoldTheirWidgets) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* screen = LoadInstance(s_Root, "AgentsScreenView");
    ASSERT_NE(screen, nullptr);
    auto* view = dynamic_cast<agents::AgentsScreenView*>(ViewOn(*screen, "AgentsScreenView"));
    ASSERT_NE(view, nullptr);
    for (UIToggle* toggle :
         {view->buyToggle.Get(), view->trainToggle.Get(), view->evolveToggle.Get()})
        EXPECT_NE(toggle, nullptr);
    EXPECT_NE(view->container.Get(), nullptr);
    EXPECT_NE(view->trainToggleBagdeLabel.Get(), nullptr);
    EXPECT_NE(FindChild(*screen, "buyToggle"), nullptr);
    DestroyObjectHighLevel(screen);

    GameObject* card = LoadInstance(s_Root, "AgentItemView");
    ASSERT_NE(card, nullptr);
    auto* item = dynamic_cast<agents::AgentItemView*>(ViewOn(*card, "AgentItemView"));
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->NameLabel.Get(), nullptr);
    EXPECT_NE(item->ItemButton.Get(), nullptr);
    EXPECT_NE(item->ItemWhiteCurve.Get(), nullptr);
    EXPECT_EQ(item->StatusTable.Get(), nullptr);
    ASSERT_TRUE(item->RarityWidgets);
    EXPECT_EQ(item->RarityWidgets.Length(), 0);
    DestroyObjectHighLevel(card);

    GameObject* row = LoadInstance(s_Root, "AgentGroupView");
    ASSERT_NE(row, nullptr);
    auto* group = dynamic_cast<agents::AgentGroupView*>(ViewOn(*row, "AgentGroupView"));
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->AgentRoots);
    EXPECT_EQ(group->AgentRoots.Length(), 0);
    DestroyObjectHighLevel(row);

    GameObject* dossier = LoadInstance(s_Root, "AgentsDossierView");
    ASSERT_NE(dossier, nullptr);
    auto* file = dynamic_cast<agents::AgentsDossierView*>(ViewOn(*dossier, "AgentsDossierView"));
    ASSERT_NE(file, nullptr);
    EXPECT_NE(file->ExitButton.Get(), nullptr);
    EXPECT_NE(file->NameLabel.Get(), nullptr);
    ASSERT_TRUE(file->InjuredGroup);
    EXPECT_EQ(file->InjuredGroup.Length(), 1);
    EXPECT_EQ(file->GearGrid.Get(), nullptr);
    DestroyObjectHighLevel(dossier);
}

} // namespace
