// The agent screens' prefabs read back on the booted engine with the game's classes: each loads
// by the path its registration asks for without a layout complaint, the view on its root holds
// its widgets on the children named after its fields, the parts the sample lays out no
// children for (lists, kit parts without a layout) read back as empty, and the tabs' lists scroll
// back to their start.
#include "ClientKit/Compression/Lz4Decoder.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "SampleAgentsPrefabs.h"
#include "SampleContent.h"
#include "SampleReference.h"
#include "SharedSample.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/APDistribution/APDistributionRegistration.h"
#include "UI/Screens/APDistribution/DistributionView.h"
#include "UI/Screens/APDistribution/TopInventoryViews.h"
#include "UI/Screens/Agents/AgentsScreenRegistration.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/GameSeams.h"

#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Log/ConsoleCallbackAccess.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/FerroxScriptingBridge.h"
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
#include "UI/Screens/Agents/AgentChoicesList/AgentChoicesList.h"
#include "UI/Screens/Agents/AgentEvolutionViews.h"
#include "UI/Screens/Agents/AgentSuccess/SuccessDialogs.h"
#include "UI/Screens/Agents/AgentTraining/AgentTrainingViews.h"
#include "UI/Screens/Agents/AgentsScreenViews.h"
#include "UI/Screens/Agents/Dialogs/AgentsDossierView.h"
#include "UI/Screens/AllianceNew/AllianceBastion/Soldiers/AssignSoldierViews.h"
#include "UI/Screens/AllianceNew/AllianceNonMember.h"
#include "UI/Screens/AllianceNew/SearchAlliance/SearchAlliance.h"
#include "UI/Screens/Objectives/ObjectivesViews.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIGeometry.h"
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
#include <span>
#include <unistd.h>

void RegisterAgentsPrefabTestClasses(ferrox::Image& image);

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "SampleAgentsPrefabsTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            RegisterAgentsPrefabTestClasses(image);
        },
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
        s_Written = sample_content::tests::OpenSample("sample-agents", s_Root, s_Error);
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

namespace agents = Vorn::Tarnwick::UIIoC::Game::Agents;
namespace prefabs = Vorn::Tarnwick::UIIoC::Common::Views::PrefabFactory;
namespace common = Vorn::Tarnwick::UIIoC::Game::Common;
using CRef = ferrox::Ref<Vorn::DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

ResourceManager* s_resources = nullptr;

} // namespace

// The sample's prefabs by name, as the content's asset provider will give them.
class AgentsSamplePrefabs final : public System::Object, public prefabs::IPrefabFactory {
    FERROX_CLASS(AgentsSamplePrefabs, System::Object)
public:
    AgentsSamplePrefabs() = default;
    ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String* name) override {
        std::string key = ferrox::ToUtf8(name);
        std::transform(key.begin(), key.end(), key.begin(), ::tolower);
        const ResourceManager::Range range = s_resources->GetPathRange(key);
        if (range.first == range.second)
            return nullptr;
        auto* stored = dynamic_cast<GameObject*>(
            GetPersistentManager()->ReadObject(range.first->second.instanceID));
        return stored == nullptr
                   ? nullptr
                   : OndraEngine::As<OndraEngine::GameObject>(GetScriptingWrapperForObject(stored));
    }
    ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                        OndraEngine::Transform* parent) override {
        ferrox::Ref<OndraEngine::GameObject> prefab = CreatePrefab(name);
        return prefab ? InstantiatePrefab(prefab.Get(), parent) : nullptr;
    }
    ferrox::Ref<OndraEngine::GameObject>
    InstantiatePrefab(OndraEngine::GameObject* prefab, OndraEngine::Transform* parent) override {
        auto* stored = dynamic_cast<GameObject*>(
            prefab == nullptr ? nullptr : FindObjectByInstanceIDNoLock(prefab->GetInstanceID()));
        auto* native =
            stored == nullptr ? nullptr : dynamic_cast<GameObject*>(CloneObject(*stored));
        if (native == nullptr)
            return nullptr;
        ferrox::Ref<OndraEngine::GameObject> made =
            OndraEngine::As<OndraEngine::GameObject>(GetScriptingWrapperForObject(native));
        made->get_transform()->SetParent(parent, false);
        return made;
    }
};
FERROX_DESCRIBE(AgentsSamplePrefabs) {
    builder.AddInterface(ferrox::ClassOf<prefabs::IPrefabFactory>());
}

class QuietAgentOrders final : public System::Object,
                               public Vorn::Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(QuietAgentOrders, System::Object)
public:
    QuietAgentOrders() = default;
};
FERROX_DESCRIBE(QuietAgentOrders) {
    builder.AddInterface(ferrox::ClassOf<Vorn::Tarnwick::Game::Play::IPlayOrders>());
}

void RegisterAgentsPrefabTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AgentsSamplePrefabs>(image, "Tests");
    ferrox::RegisterClass<QuietAgentOrders>(image, "Tests");
}

namespace {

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
    {"TeamSlot", "TeamSlotItemView"},
    {"AgentTrainingView", "AgentTrainingView"},
    {"AgentForTrainingItemView", "AgentForTrainingItemView"},
    {"AgentEvolutionView", "AgentEvolutionView"},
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
    {"DistributionDialog", "DistributionView"},
    {"GeneralPlayerInfoItem", "GeneralPlayerInfoView"},
    {"StatItem", "StatView"},
    {"StatisticItem", "StatisticView"},
    {"RechargersItem", "RechargersView"},
    {"TopInventoryItem", "TopInventoryView"},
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

// The success dialogs' portraits are texture widgets of the kinds their views hold, on the
// children named after their fields, at the layout's place and size: the training's strip
// their image into twenty strips jittered a few units sideways, the evolution's take an
// override material. Without them the icon bindings have nothing to put the agent on.
TEST_F(SampleAgentsPrefabsTest, TheSuccessDialogsHoldTheirPortraits) {
    ASSERT_TRUE(s_Written) << s_Error;
    using Vorn::Tarnwick::UIIoC::Game::Agents::AgentEvolutionSuccess::AgentEvolutionSuccessView;
    using Vorn::Tarnwick::UIIoC::Game::Agents::AgentTrainingSuccess::AgentTrainingSuccessView;
    struct Portrait {
        const char* path;
        const char* field;
        const char* widgetClass;
        int width, height;
    };
    // The training's two pictures of one agent lie on one place; the evolution's consumed
    // agents stand beside the evolved one, smaller.
    const Portrait kPortraits[] = {
        {"AgentTrainingSuccessView", "AgentIcon0", "UITextureDistortion", 240, 280},
        {"AgentTrainingSuccessView", "AgentIcon1", "UITextureDistortion", 240, 280},
        {"AgentEvolutionSuccessView", "AgentIcon0", "UITextureCustom", 240, 280},
        {"AgentEvolutionSuccessView", "AgentIcon1", "UITextureCustom", 160, 190},
        {"AgentEvolutionSuccessView", "AgentIcon2", "UITextureCustom", 160, 190},
    };
    for (const Portrait& portrait : kPortraits) {
        SCOPED_TRACE(std::string(portrait.path) + "/" + portrait.field);
        GameObject* made = LoadInstance(s_Root, portrait.path);
        ASSERT_NE(made, nullptr);
        for (const std::string& line : Complaints())
            EXPECT_EQ(line.find("serialization layout"), std::string::npos) << line;
        Vorn::UIAnimation::UITextureCustom* widget = nullptr;
        if (auto* training =
                dynamic_cast<AgentTrainingSuccessView*>(ViewOn(*made, "AgentTrainingSuccessView")))
            widget = std::string(portrait.field) == "AgentIcon0" ? training->AgentIcon0.Get()
                                                                 : training->AgentIcon1.Get();
        else if (auto* evolution = dynamic_cast<AgentEvolutionSuccessView*>(
                     ViewOn(*made, "AgentEvolutionSuccessView")))
            widget = std::string(portrait.field) == "AgentIcon0"   ? evolution->AgentIcon0.Get()
                     : std::string(portrait.field) == "AgentIcon1" ? evolution->AgentIcon1.Get()
                                                                   : evolution->AgentIcon2.Get();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->GetClass()->name, portrait.widgetClass);
        EXPECT_EQ(Text(widget->get_gameObject()->get_name()), portrait.field);
        EXPECT_EQ(widget->get_width(), portrait.width);
        EXPECT_EQ(widget->get_height(), portrait.height);
        EXPECT_FLOAT_EQ(widget->get_color().a, 1.0f);
        if (auto* strips = dynamic_cast<UITextureDistortion*>(widget)) {
            EXPECT_EQ(strips->SegmentsX, 1);
            EXPECT_EQ(strips->SegmentsY, 20);
            EXPECT_FLOAT_EQ(strips->HorizontalOffsetDelta, 2.0f);
            EXPECT_FLOAT_EQ(strips->HorizontalOffsetRandomness, 1.0f);
            EXPECT_TRUE(strips->UpdateHorizontalOffset);
            // However the strips fall, each reaches into the next: a gap between two strips
            // drew a seam across the portrait.
            for (int fill = 0; fill < 5; ++fill) {
                strips->UpdateVerticalOverlay = true;
                strips->UpdateHorizontalOffset = true;
                UIGeometry geometry;
                strips->OnFill(geometry);
                ASSERT_EQ(geometry.verts.size(), 4u * 20u);
                for (std::size_t strip = 1; strip < 20; ++strip) {
                    const float below = geometry.verts[4 * (strip - 1) + 1].y; // the top
                    const float above = geometry.verts[4 * strip].y;           // the bottom
                    EXPECT_LT(above, below) << "strip " << strip << ", fill " << fill;
                }
                const auto corners = strips->get_localCorners();
                EXPECT_LE(geometry.verts[0].y, corners[0].y) << "fill " << fill;
                EXPECT_GE(geometry.verts[4 * 19 + 1].y, corners[2].y) << "fill " << fill;
            }
        }
        DestroyObjectHighLevel(made);
    }
}

// The training and evolution tabs' anchors (the widget each view pins to the screen's
// container) draw the atlas's clear sprite: drawn as the builder's plain sprite, each showed as a
// white box in the screen's corner under the success dialogs.
TEST_F(SampleAgentsPrefabsTest, TheTabsAnchorsDrawNothing) {
    ASSERT_TRUE(s_Written) << s_Error;
    for (const char* path : {"AgentTrainingView", "AgentEvolutionView"}) {
        SCOPED_TRACE(path);
        GameObject* made = LoadInstance(s_Root, path);
        ASSERT_NE(made, nullptr);
        UIWidget* anchor = nullptr;
        if (auto* training = dynamic_cast<agents::AgentTraining::AgentTrainingView*>(
                ViewOn(*made, "AgentTrainingView")))
            anchor = training->AnchoringRoot.Get();
        else if (auto* evolution =
                     dynamic_cast<agents::AgentEvolutionView*>(ViewOn(*made, "AgentEvolutionView")))
            anchor = evolution->AnchoringRoot.Get();
        auto* sprite = dynamic_cast<UISprite*>(anchor);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(Text(sprite->get_spriteName().Get()), "Clear");
        DestroyObjectHighLevel(made);
    }
}

// The buy and assign tab's and the train tab's lists: the view's scroll view is the one beside
// the grid scroll (whose extent it takes), and its content box spans the panel's window across
// the list, so its reset brings a scrolled list back to its start. Without side margins a
// vertical box has no width, and the reset leaves the list where it is.
TEST_F(SampleAgentsPrefabsTest, TheTabsListsScrollBackToTheirStart) {
    ASSERT_TRUE(s_Written) << s_Error;
    for (const char* path : {"AgentAssignView", "AgentTrainingView"}) {
        SCOPED_TRACE(path);
        GameObject* made = LoadInstance(s_Root, path);
        ASSERT_NE(made, nullptr);
        UICustomScrollView* scroll = nullptr;
        UIVirtualGridScroll* grid = nullptr;
        if (auto* assign =
                dynamic_cast<agents::AgentAssignView*>(ViewOn(*made, "AgentAssignView"))) {
            scroll = assign->ItemsScrollView.Get();
            grid = assign->ItemsScrollGrid.Get();
        } else if (auto* training = dynamic_cast<agents::AgentTraining::AgentTrainingView*>(
                       ViewOn(*made, "AgentTrainingView"))) {
            scroll = training->ItemsScroll.Get();
            grid = training->VisibilityProvider.Get();
        }
        ASSERT_NE(scroll, nullptr);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(scroll->get_gameObject().Get(), grid->get_gameObject().Get());
        ferrox::Ref<UIPanel> panel = scroll->get_gameObject()->GetComponent<UIPanel>();
        ASSERT_TRUE(panel);
        // A list of a few rows, laid downwards from the view's top.
        scroll->set_StartCoord(-2000);
        scroll->set_EndCoord(0);
        const OndraEngine::Vector4 window = panel->get_finalClipRegion();
        EXPECT_FLOAT_EQ(scroll->GetLeft(), window.x - window.z / 2.0f);
        EXPECT_FLOAT_EQ(scroll->GetRight(), window.x + window.z / 2.0f);
        const auto listY = [&] { return scroll->get_transform()->get_localPosition().y; };
        const float placed = listY();
        const float placedWindow = panel->get_finalClipRegion().y;
        scroll->ResetPosition();
        const float start = listY();
        // The list stands at its start before the view resets it: the rows do not move when it
        // does.
        EXPECT_FLOAT_EQ(start, placed);
        EXPECT_FLOAT_EQ(panel->get_finalClipRegion().y, placedWindow);
        scroll->MoveRelative({0.0f, 300.0f, 0.0f});
        ASSERT_NE(listY(), start);
        scroll->ResetPosition();
        EXPECT_FLOAT_EQ(listY(), start);
        DestroyObjectHighLevel(made);
    }
}

// A list's view and its two parts: the scroll view the view resets and the grid scroll.
struct GridListParts {
    UICustomScrollView* scroll = nullptr;
    UIVirtualGridScroll* grid = nullptr;
};
template <class View, ferrox::Ref<UICustomScrollView> View::*Scroll,
          ferrox::Ref<UIVirtualGridScroll> View::*Grid>
GridListParts GridListPartsOf(System::Object* view) {
    auto* typed = dynamic_cast<View*>(view);
    return typed ? GridListParts{(typed->*Scroll).Get(), (typed->*Grid).Get()} : GridListParts{};
}

// The agent choices dialog's, the objectives', the alliance landing page's, the alliance
// search's and the assign-soldiers lists, as the tabs' above: the view's scroll view is the grid
// scroll's own, spanning its window, so the view's reset brings a scrolled list back to its start.
TEST_F(SampleAgentsPrefabsTest, TheDialogsGridListsScrollBackToTheirStart) {
    namespace choices = agents::AgentChoicesList;
    namespace objectives = Vorn::Tarnwick::UIIoC::Game::Objectives;
    namespace alliance = Vorn::Tarnwick::UIIoC::Game::AllianceNew;
    namespace search = alliance::SearchAlliance;
    namespace bastion = alliance::AllianceBastion;
    struct Case {
        const char* path;
        const char* view;
        GridListParts (*parts)(System::Object*);
    };
    const Case cases[] = {
        {"AgentChoicesDialog", "AgentChoicesListView",
         GridListPartsOf<choices::AgentChoicesListView, &choices::AgentChoicesListView::ScrollView,
                         &choices::AgentChoicesListView::VisibilityProvider>},
        {"ObjectivesView", "ObjectivesView",
         GridListPartsOf<objectives::ObjectivesView, &objectives::ObjectivesView::ItemsScroll,
                         &objectives::ObjectivesView::ItemsGridScroll>},
        {"AllianceNonMemberView", "AllianceNonMemberView",
         GridListPartsOf<alliance::AllianceNonMemberView,
                         &alliance::AllianceNonMemberView::ItemsScroll,
                         &alliance::AllianceNonMemberView::ItemVisibilityProvider>},
        {"SearchAllianceScreen", "SearchAllianceView",
         GridListPartsOf<search::SearchAllianceView, &search::SearchAllianceView::ScrollView,
                         &search::SearchAllianceView::VisibilityProvider>},
        {"AssignSoldierView", "AssignSoldierView",
         GridListPartsOf<bastion::AssignSoldierView, &bastion::AssignSoldierView::itemsScroll,
                         &bastion::AssignSoldierView::itemsVirtualScroll>},
    };
    ASSERT_TRUE(s_Written) << s_Error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* made = LoadInstance(s_Root, c.path);
        ASSERT_NE(made, nullptr);
        const GridListParts parts = c.parts(ViewOn(*made, c.view));
        UICustomScrollView* scroll = parts.scroll;
        ASSERT_NE(scroll, nullptr);
        ASSERT_NE(parts.grid, nullptr);
        EXPECT_EQ(scroll->get_gameObject().Get(), parts.grid->get_gameObject().Get());
        ferrox::Ref<UIPanel> panel = scroll->get_gameObject()->GetComponent<UIPanel>();
        ASSERT_TRUE(panel);
        scroll->set_StartCoord(-2000);
        scroll->set_EndCoord(0);
        const OndraEngine::Vector4 window = panel->get_finalClipRegion();
        EXPECT_FLOAT_EQ(scroll->GetLeft(), window.x - window.z / 2.0f);
        EXPECT_FLOAT_EQ(scroll->GetRight(), window.x + window.z / 2.0f);
        const auto listY = [&] { return scroll->get_transform()->get_localPosition().y; };
        const float placed = listY();
        const float placedWindow = panel->get_finalClipRegion().y;
        scroll->ResetPosition();
        const float start = listY();
        // The list stands at its start before the view resets it: the rows do not move when it
        // does.
        EXPECT_FLOAT_EQ(start, placed);
        EXPECT_FLOAT_EQ(panel->get_finalClipRegion().y, placedWindow);
        scroll->MoveRelative({0.0f, 300.0f, 0.0f});
        ASSERT_NE(listY(), start);
        scroll->ResetPosition();
        EXPECT_FLOAT_EQ(listY(), start);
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
    // Three card places side by side.
    ASSERT_TRUE(group->AgentRoots);
    ASSERT_EQ(group->AgentRoots.Length(), 3);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(group->AgentRoots[i]) << i;
    EXPECT_LT(group->AgentRoots[0]->get_localPosition().x,
              group->AgentRoots[1]->get_localPosition().x);
    DestroyObjectHighLevel(row);

    // A preset holds its five slots, each a slot view with its labels and button; the evolve
    // tab its three slots.
    GameObject* presetGo = LoadInstance(s_Root, "TeamPresetItemView");
    ASSERT_NE(presetGo, nullptr);
    auto* preset =
        dynamic_cast<agents::TeamPresetItemView*>(ViewOn(*presetGo, "TeamPresetItemView"));
    ASSERT_NE(preset, nullptr);
    ASSERT_TRUE(preset->slotViews);
    ASSERT_EQ(preset->slotViews.Length(), 5);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(preset->slotViews[i]) << i;
        EXPECT_TRUE(preset->slotViews[i]->SlotNameLabel) << i;
        EXPECT_TRUE(preset->slotViews[i]->SlotButton) << i;
        EXPECT_TRUE(preset->slotViews[i]->SlotAlphaCurve) << i;
    }
    EXPECT_NE(preset->slotViews[0].Get(), preset->slotViews[1].Get());
    DestroyObjectHighLevel(presetGo);
    GameObject* evolveGo = LoadInstance(s_Root, "AgentEvolutionView");
    ASSERT_NE(evolveGo, nullptr);
    auto* evolve =
        dynamic_cast<agents::AgentEvolutionView*>(ViewOn(*evolveGo, "AgentEvolutionView"));
    ASSERT_NE(evolve, nullptr);
    ASSERT_TRUE(evolve->AgentSlots);
    ASSERT_EQ(evolve->AgentSlots.Length(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(evolve->AgentSlots[i] && evolve->AgentSlots[i]->itemButton) << i;
    // Each slot is named by its caption; what shows only once the main slot holds an agent (a
    // slot's training level, the recombinator's line) is stored hidden, as the slots start
    // empty (an empty slot showed a level of 0, the line read " required").
    GameObject* slots = FindChild(*evolveGo, "AgentSlots");
    ASSERT_NE(slots, nullptr);
    const struct {
        const char* element;
        const char* english;
        const char* key;
    } names[] = {{"0", "Agent", "IDS_CAPTION_AGENT_EVOLUTION_VIEW_AGENT_SLOTS/0"},
                 {"1", "Copy", "IDS_CAPTION_AGENT_EVOLUTION_VIEW_AGENT_SLOTS/1"},
                 {"2", "Copy", "IDS_CAPTION_AGENT_EVOLUTION_VIEW_AGENT_SLOTS/2"}};
    for (const auto& name : names) {
        SCOPED_TRACE(name.element);
        GameObject* slot = FindChild(*slots, name.element);
        ASSERT_NE(slot, nullptr);
        GameObject* caption = FindChild(*slot, "Caption");
        ASSERT_NE(caption, nullptr);
        auto* label = dynamic_cast<UILabel*>(ScriptOn<UIWidget>(*caption));
        ASSERT_NE(label, nullptr);
        // The English text, or its key where the label's localization woke without a catalogue.
        const std::string text = Text(label->get_text().Get());
        EXPECT_TRUE(text == name.english || text == name.key) << text;
        GameObject* level = FindChild(*slot, "trainigLevelGroup");
        ASSERT_NE(level, nullptr);
        EXPECT_FALSE(level->IsSelfActive());
    }
    GameObject* details = FindChild(*evolveGo, "DetailsGroup");
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(details->IsSelfActive());
    DestroyObjectHighLevel(evolveGo);

    GameObject* dossier = LoadInstance(s_Root, "AgentsDossierView");
    ASSERT_NE(dossier, nullptr);
    auto* file = dynamic_cast<agents::AgentsDossierView*>(ViewOn(*dossier, "AgentsDossierView"));
    ASSERT_NE(file, nullptr);
    EXPECT_NE(file->ExitButton.Get(), nullptr);
    EXPECT_NE(file->NameLabel.Get(), nullptr);
    ASSERT_TRUE(file->InjuredGroup);
    EXPECT_EQ(file->InjuredGroup.Length(), 1);
    EXPECT_NE(file->GearGrid.Get(), nullptr);
    DestroyObjectHighLevel(dossier);
}

// The agents screen entered as the navigation enters it, over the sample's prefabs and a new
// player's rules on the sample catalogue: the screen shows under "UI2D" with the buy and assign
// tab in its container, listing every agent of the game in rows of three, then the train
// and the evolve tabs.
namespace M = Vorn::Tarnwick::Game::Model;
ferrox::Ref<Vorn::ClientKit::Reference::Reference> s_reference;
ferrox::Ref<M::Rules::PlayRules> s_rules;
ferrox::Ref<OndraEngine::GameObject> s_ui2D;

// The sample's data folder current, a new player's rules on the sample catalogue, the 2D root
// and a container holding them with the sample's prefabs, quiet orders and a main-bar title
// that is logged.
std::vector<std::string>& Titles() {
    static std::vector<std::string> titles;
    return titles;
}

CRef StartSampleWorld(const fs::path& root) {
    const std::string data = (root / "Data").string();
    SetCurrentDirectory(data);
    PersistentManager& persistent = *GetPersistentManager();
    persistent.AddAllowedRoot(data);
    s_resources = dynamic_cast<ResourceManager*>(
        persistent.ReadObject(persistent.InstanceIDFromPathAndLocalID("mainData", 7)));
    if (s_resources == nullptr)
        return nullptr;
    const std::vector<uint8_t> packed =
        sample_content::ReferenceContainer(sample_content::ReferenceXmlText());
    Vorn::ClientKit::Compression::ByteBuffer decoded;
    Vorn::ClientKit::Compression::Lz4Decoder::DecodeBytes(packed, decoded);
    s_reference = ferrox::New<Vorn::ClientKit::Reference::Reference>();
    s_reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(decoded.data()), decoded.size()));
    auto clock = ferrox::New<Vorn::ClientKit::Common::PlayTimeOffline>();
    auto game = s_reference->Get<M::Reference::Game::GameRef>(
        ::Assets::Scripts::Model::GameManifest::getDefaultConfigurationName());
    if (game == nullptr)
        return nullptr;
    s_rules = M::Rules::PlayRules::New(nullptr, s_reference.Get(), clock.Get(), nullptr);
    s_rules->AssignGame(game, nullptr);
    if (s_rules->AssignDefaultPlayState() == nullptr)
        return nullptr;
    // The 2D root, with the panel the widgets under it draw in.
    s_ui2D = OndraEngine::GameObject::New(ferrox::NewString(common::kUI2D).Get());
    s_ui2D->AddComponent<UIPanel>();

    CRef c = Vorn::DI::Container::New();
    c->Register<M::Rules::IPlayInfo>([](CRef) -> ObjectRef { return s_rules; });
    c->Register<Vorn::Tarnwick::Game::Play::IPlayOrders>(
        [](CRef) -> ObjectRef { return ferrox::New<QuietAgentOrders>(); });
    c->Register<prefabs::IPrefabFactory>(
        [](CRef) -> ObjectRef { return ferrox::New<AgentsSamplePrefabs>(); });
    c->Register<OndraEngine::Transform>(ferrox::NewString(common::kUI2D),
                                        [](CRef) { return s_ui2D->get_transform(); });
    Titles().clear();
    c->Register<common::SetMainbarTitle>([](CRef) {
        return common::SetMainbarTitle::Static(
            [](ferrox::StringRef title) { Titles().push_back(Text(title)); });
    });
    return c;
}

void EndSampleWorld() {
    OndraEngine::Object::DestroyImmediate(s_ui2D.Get());
    s_ui2D = nullptr;
    s_rules = nullptr;
    s_reference = nullptr;
    s_resources = nullptr;
}

TEST_F(SampleAgentsPrefabsTest, TheAgentsScreenOpensOnItsPrefabsWithTheBuyAndAssignTab) {
    ASSERT_TRUE(s_Written) << s_Error;
    CRef c = StartSampleWorld(s_Root);
    ASSERT_NE(c, nullptr);
    agents::AgentsScreenRegistrationSteps::Register(c);

    ObjectRef state;
    ASSERT_EQ(Raised([&] { state = c->Resolve<common::AgentsScreenUIStateFactory>()->Invoke(); }),
              "");
    ASSERT_NE(state, nullptr);
    auto& entered = Vorn::Tarnwick::UIIoC::Common::Fsm::AsState(state.Get());
    ASSERT_EQ(Raised([&] { entered.Enter(); }), "");
    ferrox::Ref<OndraEngine::Transform> root = s_ui2D->get_transform();
    ASSERT_EQ(root->get_childCount(), 1);
    auto screen = root->GetChild(0)->get_gameObject();
    EXPECT_EQ(Text(screen->get_name()).rfind("AgentsScreenView", 0), 0u);
    auto view = screen->GetComponent<agents::AgentsScreenView>();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->container);
    ASSERT_EQ(view->container->get_transform()->get_childCount(), 1);
    auto tab = view->container->get_transform()
                   ->GetChild(0)
                   ->get_gameObject()
                   ->GetComponent<agents::AgentAssignView>();
    ASSERT_TRUE(tab);
    auto vm = tab->get_viewModel();
    ASSERT_TRUE(vm);
    const std::int32_t owned = s_rules->GetAgents() ? s_rules->GetAgents()->get_Count() : 0;
    const std::int32_t all =
        owned + static_cast<std::int32_t>(s_rules->GetAgentsForPurchase().size());
    EXPECT_GT(all, 0);
    EXPECT_EQ(vm->groups()->get_Count(), (all + 2) / 3);
    EXPECT_TRUE(view->buyToggle->get_value());
    // The presets stand side by side in the carousel's sideways scroll view, which the view's
    // centring moves.
    ASSERT_TRUE(tab->TeamPresetsScroll && tab->TeamPresetsGrid);
    EXPECT_EQ(tab->TeamPresetsScroll->movement, UIScrollViewMovement::Horizontal);
    EXPECT_EQ(tab->TeamPresetsGrid->get_transform()->get_parent().Get(),
              tab->TeamPresetsScroll->get_transform().Get());
    EXPECT_EQ(tab->TeamPresetsGrid->maxPerLine, 0);
    EXPECT_TRUE(tab->TeamPresetsCenterOnChild);
    EXPECT_EQ(tab->TeamPresetsGrid->get_transform()->get_childCount(),
              s_rules->GetTeamPresetsCount());
    // A slot view alone, from the "TeamSlot" prefab.
    ferrox::Ref<agents::TeamSlotItemView> slot;
    ASSERT_EQ(Raised([&] { slot = c->Resolve<agents::TeamSlotItemViewFactory>()->Invoke(); }), "");
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot->SlotButton);
    OndraEngine::Object::Destroy(slot->get_gameObject().Get());
    // The train tab replaces it with the training view.
    ASSERT_EQ(Raised([&] {
                  view->get_viewModel()->currentMode()->set_value(agents::AgentsScreenMode::Train);
              }),
              "");
    ferrox::Ref<agents::AgentTraining::AgentTrainingView> training;
    for (std::int32_t i = 0; i < view->container->get_transform()->get_childCount() && !training;
         ++i)
        training = view->container->get_transform()
                       ->GetChild(i)
                       ->get_gameObject()
                       ->GetComponent<agents::AgentTraining::AgentTrainingView>();
    ASSERT_TRUE(training);
    // Its entries scroll in the visibility provider's panel, one entry's height a line (in the
    // builder's rows the first stood under the main bar's top row).
    ASSERT_TRUE(training->ItemsRoot && training->VisibilityProvider);
    EXPECT_EQ(training->ItemsRoot->get_transform()->get_parent().Get(),
              training->VisibilityProvider->get_transform().Get());
    EXPECT_EQ(training->ItemsRoot->maxPerLine, 1);
    EXPECT_EQ(training->ItemsRoot->cellHeight, 300.0f);
    ASSERT_EQ(Raised([&] {
                  view->get_viewModel()->currentMode()->set_value(agents::AgentsScreenMode::Evolve);
              }),
              "");
    bool evolution = false;
    for (std::int32_t i = 0; i < view->container->get_transform()->get_childCount(); ++i)
        evolution = evolution || view->container->get_transform()
                                     ->GetChild(i)
                                     ->get_gameObject()
                                     ->GetComponent<agents::AgentEvolutionView>();
    EXPECT_TRUE(evolution);
    entered.Exit();
    EndSampleWorld();
}

// The player profile entered as the screen machine enters it, over the sample's prefabs: titled
// "Player profile", the "DistributionDialog" under "UI2D" holds its items in the table's order,
// the five stat rows from "StatItem" and the top inventory's seven agent slots; leaving unbinds
// it, and the next visit makes a new one.
TEST_F(SampleAgentsPrefabsTest, TheProfileOpensOnItsPrefabs) {
    ASSERT_TRUE(s_Written) << s_Error;
    CRef c = StartSampleWorld(s_Root);
    ASSERT_NE(c, nullptr);
    namespace AP = Vorn::Tarnwick::UIIoC::Game::APDistribution;
    c->Register<common::Mappers::CoreStatMapper>([](CRef) {
        return common::Mappers::CoreStatMapper::Static(
            [](M::Enums::CoreStat) { return ferrox::NewString("stat"); });
    });
    AP::APDistrributionRegistration().Register(c.Get());
    static int s_closed;
    s_closed = 0;
    ObjectRef state;
    ASSERT_EQ(Raised([&] {
                  state = c->Resolve<common::APDistributionUIStateFactory>()->Invoke(
                      System::Action<>::Static([] { ++s_closed; }));
              }),
              "");
    auto& entered = Vorn::Tarnwick::UIIoC::Common::Fsm::AsState(state.Get());
    System::Object* firstView = nullptr;
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        ASSERT_EQ(Raised([&] { entered.Enter(); }), "");
        EXPECT_EQ(Titles(), std::vector<std::string>(visit + 1, "Player profile"));
        // The newest child: a left screen goes at the end of the frame.
        ferrox::Ref<OndraEngine::Transform> root = s_ui2D->get_transform();
        ASSERT_EQ(root->get_childCount(), visit + 1);
        auto screen = root->GetChild(visit)->get_gameObject();
        EXPECT_EQ(Text(screen->get_name()).rfind("DistributionDialog", 0), 0u);
        auto view = screen->GetComponent<AP::DistributionView>();
        ASSERT_TRUE(view);
        EXPECT_NE(view.Get(), firstView);
        firstView = view.Get();
        ASSERT_TRUE(view->table);
        std::vector<std::string> names;
        auto table = view->table->get_transform();
        for (std::int32_t i = 0; i < table->get_childCount(); ++i)
            names.push_back(Text(table->GetChild(i)->get_gameObject()->get_name()));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"a", "b00", "b01", "b02", "b03", "b04", "c", "d",
                                                   "e"}));
        auto top = table->Find(ferrox::NewString("e").Get());
        ASSERT_TRUE(top);
        auto inventory = top->get_gameObject()->GetComponent<AP::TopInventoryView>();
        ASSERT_TRUE(inventory);
        ASSERT_TRUE(inventory->agentsRoots);
        EXPECT_EQ(inventory->agentsRoots.Length(), 7);
        ASSERT_TRUE(inventory->gearSpecial);
        EXPECT_EQ(inventory->gearSpecial.Length(), 7);
        for (std::int32_t i = 0; i < 7; ++i)
            EXPECT_EQ(inventory->agentsRoots[i]->get_transform()->get_childCount(), 1) << i;
        entered.Exit();
        // Left: the view model is destroyed and the view unbound.
        EXPECT_FALSE(view->get_viewModel());
    }
    EXPECT_EQ(s_closed, 0);
    EndSampleWorld();
}

} // namespace
