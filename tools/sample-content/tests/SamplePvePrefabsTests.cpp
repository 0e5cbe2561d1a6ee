// The mission screen's prefab read back on the booted engine with the game's classes: it loads
// without a complaint about its stored layout, its step card field names the framed step card it
// carries, and each other card field names the root of that card's own prefab, whose copy carries
// the card's view with its widgets bound; its narrative agent panel is nested in it; each PvE
// dialog carries the appearance its registration opens it with.
#include "SampleContent.h"
#include "SharedSample.h"

#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Log/ConsoleCallbackAccess.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Fonts/FontsModule.h"
#include "Persistence/PersistentManager.h"
#include "Player/ResourceManager.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Services/Registry/GameClasses.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ShadersModule.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/TexturesModule.h"
#include "UI/Screens/Pve/PveView.h"
#include "UI/Screens/Pve/StepCards/StepCardViews.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "SamplePvePrefabsTests",
        [](ferrox::Image& image) { Vorn::Tarnwick::Registry::RegisterGameClasses(image); },
        nullptr,
        {&ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule(), &ShadersModule(),
         &ShaderBindingsModule(), &TexturesModule(), &TextureBindingsModule(), &FontsModule(),
         &TextBindingsModule()}};
    return image;
}

namespace {

namespace fs = std::filesystem;
namespace pve = Vorn::Tarnwick::UIIoC::Game::Pve;
namespace cards = Vorn::Tarnwick::UIIoC::Game::Pve::StepCards;

class SamplePvePrefabsTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        s_Written = sample_content::tests::OpenSample("sample-pve", s_Root, s_Error);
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

// The stored prefab at a resource path (null when not listed); what the engine complains of
// meanwhile is kept in Complaints().
GameObject* LoadPrefab(const fs::path& root, const std::string& path) {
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
    SetConsoleCallback(previous);
    return prefab;
}

// The root's script instance of class `className`.
System::Object* ViewOn(GameObject& go, const std::string& className) {
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<FerroxBehaviour*>(go.GetComponentAtIndex(i)))
            if (auto* instance = static_cast<System::Object*>(behaviour->GetInstance()))
                if (instance->GetClass()->name == className)
                    return instance;
    return nullptr;
}

TEST_F(SamplePvePrefabsTest, TheMissionScreenCarriesItsFramedStepCard) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* prefab = LoadPrefab(s_Root, "PveDialog");
    ASSERT_NE(prefab, nullptr);
    for (const std::string& line : Complaints())
        EXPECT_EQ(line.find("serialization layout"), std::string::npos) << line;
    auto* made = dynamic_cast<GameObject*>(CloneObject(*prefab));
    ASSERT_NE(made, nullptr);
    auto* screen = dynamic_cast<pve::PveView*>(ViewOn(*made, "PveView"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->CardPrefabStep);
    EXPECT_EQ(Text(screen->CardPrefabStep->get_name()), "StepCardFrame");
    // The frame stands in the screen, under its hidden holder.
    const auto holder = screen->CardPrefabStep->get_transform()->get_parent();
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->get_gameObject()->get_activeSelf());
    EXPECT_EQ(holder->get_parent()->get_gameObject()->GetInstanceID(), made->GetInstanceID());
    const auto card = screen->CardPrefabStep->get_transform()->Find(S("PveStepCard").Get());
    ASSERT_TRUE(card);
    auto* cardObject = dynamic_cast<GameObject*>(
        FindObjectByInstanceIDLocked(card->get_gameObject()->GetInstanceID()));
    ASSERT_NE(cardObject, nullptr);
    auto* view = dynamic_cast<cards::StepCardView*>(ViewOn(*cardObject, "StepCardView"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->SpawnOtherRoot);
    DestroyObjectHighLevel(made);
}

// The featured agent's panel: the screen's field names the panel's view, nested in the screen at
// its right, whose widgets are bound and whose portrait stands under the root the view scales.
TEST_F(SamplePvePrefabsTest, TheMissionScreenCarriesItsNarrativeAgentPanel) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* prefab = LoadPrefab(s_Root, "PveDialog");
    ASSERT_NE(prefab, nullptr);
    auto* made = dynamic_cast<GameObject*>(CloneObject(*prefab));
    ASSERT_NE(made, nullptr);
    auto* screen = dynamic_cast<pve::PveView*>(ViewOn(*made, "PveView"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->NarrativeAgentView);
    const ferrox::Ref<pve::NarrativeAgentView> panel = screen->NarrativeAgentView;
    EXPECT_EQ(Text(panel->get_gameObject()->get_name()), "NarrativeAgentView");
    EXPECT_EQ(panel->get_transform()->get_parent()->get_gameObject()->GetInstanceID(),
              made->GetInstanceID());
    ASSERT_TRUE(panel->Icon && panel->IconRoot && panel->CenterTexture && panel->AgentName &&
                panel->AgentSpeciality && panel->Root && panel->RequiredRoot &&
                panel->RequiredGroup);
    EXPECT_EQ(panel->Icon->get_transform()->get_parent()->get_gameObject()->GetInstanceID(),
              panel->IconRoot->GetInstanceID());
    EXPECT_EQ(
        panel->RequiredGroup->get_transform()->get_parent()->get_gameObject()->GetInstanceID(),
        panel->RequiredRoot->GetInstanceID());
    const OndraEngine::Vector3 at = panel->get_transform()->get_localPosition();
    EXPECT_EQ((std::vector<float>{at.x, at.y}), (std::vector<float>{510.0f, -60.0f}));
    DestroyObjectHighLevel(made);
}

// Each card the show copies after the step card: the field names that card's own prefab (not a
// copy in the screen), whose copy carries the card's view with a widget of it bound.
TEST_F(SamplePvePrefabsTest, EachFollowUpCardFieldNamesItsCardsOwnPrefab) {
    ASSERT_TRUE(s_Written) << s_Error;
    using Field = ferrox::Ref<OndraEngine::GameObject> pve::PveView::*;
    struct FollowUp {
        Field field;
        const char* prefab;
        const char* view;
        bool (*bound)(System::Object*);
    };
    const FollowUp kFollowUps[] = {
        {&pve::PveView::MissionCompleteCardViewPrefab, "PveMissionCompleteCard",
         "MissionCompleteCardView",
         [](System::Object* v) {
             return bool(static_cast<cards::MissionCompleteCardView*>(v)->MissionName);
         }},
        {&pve::PveView::ChoiceCardViewPrefab, "PveChoiceCard", "ChoiceCardView",
         [](System::Object* v) {
             return bool(static_cast<cards::ChoiceCardView*>(v)->ChoiceText);
         }},
        {&pve::PveView::AgentWoundedCardViewPrefab, "PveAgentWoundedCard", "AgentWoundedCardView",
         [](System::Object* v) {
             return bool(static_cast<cards::AgentWoundedCardView*>(v)->TimerLabel);
         }},
        {&pve::PveView::MissionUnlockedCardViewPrefab, "PveMissionUnlockedCard",
         "MissionUnlockedCardView",
         [](System::Object* v) {
             return bool(static_cast<cards::MissionUnlockedCardView*>(v)->MissionName);
         }},
        {&pve::PveView::RegionUnlockedCardViewPrefab, "PveRegionUnlockedCard",
         "RegionUnlockedCardView",
         [](System::Object* v) {
             return bool(static_cast<cards::RegionUnlockedCardView*>(v)->RegionName);
         }},
        {&pve::PveView::AgentLevelUpCardViewPrefab, "PveAgentLevelUpCard", "AgentLevelUpCardView",
         [](System::Object* v) {
             return bool(static_cast<cards::AgentLevelUpCardView*>(v)->LevelNewLabel);
         }},
        {&pve::PveView::AgentUnlockedCardViewPrefab, "PveAgentUnlockedCard",
         "AgentUnlockedCardView",
         [](System::Object* v) {
             return bool(static_cast<cards::AgentUnlockedCardView*>(v)->AgentBackground);
         }},
        {&pve::PveView::AgentGainedCardViewPrefab, "PveAgentGainedCard", "AgentGainedCardView",
         [](System::Object* v) {
             return bool(static_cast<cards::AgentGainedCardView*>(v)->AgentNameLabel);
         }},
        {&pve::PveView::ItemGainedCardViewPrefab, "PveItemGainedCard", "ItemGainedCardView",
         [](System::Object* v) {
             return bool(static_cast<cards::ItemGainedCardView*>(v)->ItemName);
         }},
    };
    GameObject* prefab = LoadPrefab(s_Root, "PveDialog");
    ASSERT_NE(prefab, nullptr);
    auto* made = dynamic_cast<GameObject*>(CloneObject(*prefab));
    ASSERT_NE(made, nullptr);
    auto* screen = dynamic_cast<pve::PveView*>(ViewOn(*made, "PveView"));
    ASSERT_NE(screen, nullptr);
    for (const FollowUp& followUp : kFollowUps) {
        SCOPED_TRACE(followUp.prefab);
        const ferrox::Ref<OndraEngine::GameObject>& named = screen->*followUp.field;
        ASSERT_TRUE(named);
        GameObject* card = LoadPrefab(s_Root, followUp.prefab);
        ASSERT_NE(card, nullptr);
        for (const std::string& line : Complaints())
            EXPECT_EQ(line.find("serialization layout"), std::string::npos) << line;
        EXPECT_EQ(named->GetInstanceID(), card->GetInstanceID());
        EXPECT_FALSE(named->get_transform()->get_parent());
        // A card as the show copies it.
        auto* copy = dynamic_cast<GameObject*>(CloneObject(*card));
        ASSERT_NE(copy, nullptr);
        System::Object* view = ViewOn(*copy, followUp.view);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(followUp.bound(view));
        DestroyObjectHighLevel(copy);
    }
    DestroyObjectHighLevel(made);
}

// Each PvE dialog carries the appearance the factory its registration opens it with requires:
// the plain tweened one (with its scale pop) for the loyalty, objective-complete and narrative
// pop-ups, the up-tweened slide for the others.
TEST_F(SamplePvePrefabsTest, EachDialogCarriesTheAppearanceItIsOpenedWith) {
    ASSERT_TRUE(s_Written) << s_Error;
    struct Dialog {
        const char* prefab;
        const char* appearance;
        const char* tween;
    };
    const Dialog kDialogs[] = {
        {"LoyaltyGainedView", "TweenedDialogAppearance", "TweenScale"},
        {"ObjectiveCompleteView", "TweenedDialogAppearance", "TweenScale"},
        {"NarrativeDialogView", "TweenedDialogAppearance", "TweenScale"},
        {"HealLeaderDialog", "UpTweenedDialogAppearance", "TweenPosition"},
        {"PveRequirementsDialog", "UpTweenedDialogAppearance", "TweenPosition"},
        {"PveSecretOperationDialog", "UpTweenedDialogAppearance", "TweenPosition"},
        {"SecretOperationResultView", "UpTweenedDialogAppearance", "TweenPosition"},
    };
    for (const Dialog& dialog : kDialogs) {
        SCOPED_TRACE(dialog.prefab);
        GameObject* prefab = LoadPrefab(s_Root, dialog.prefab);
        ASSERT_NE(prefab, nullptr);
        auto* made = dynamic_cast<GameObject*>(CloneObject(*prefab));
        ASSERT_NE(made, nullptr);
        EXPECT_NE(ViewOn(*made, dialog.appearance), nullptr);
        EXPECT_NE(ViewOn(*made, dialog.tween), nullptr);
        DestroyObjectHighLevel(made);
    }
}

// The controls the headless runs tap stand inside their view's frame: the operation's mission
// item its button within the card, the mission screen its two loyalty choices within the screen,
// in the choice's group, stored hidden until the choice is due.
TEST_F(SamplePvePrefabsTest, TheTappedControlsStandInsideTheirViewsFrame) {
    ASSERT_TRUE(s_Written) << s_Error;
    struct Control {
        const char* prefab;
        const char* view;
        const char* path; // below the root
        float halfWidth, halfHeight;
        const char* hiddenGroup; // the control's parent, stored inactive ("" for none)
    };
    const Control kControls[] = {
        {"PveMissionItemView", "PveMissionItemView", "ItemButton", 130.0f, 160.0f, ""},
        {"PveDialog", "PveView", "ChoiceStepGroup/Choice1Button", 640.0f, 360.0f,
         "ChoiceStepGroup"},
        {"PveDialog", "PveView", "ChoiceStepGroup/Choice2Button", 640.0f, 360.0f,
         "ChoiceStepGroup"},
    };
    for (const Control& control : kControls) {
        SCOPED_TRACE(control.path);
        GameObject* prefab = LoadPrefab(s_Root, control.prefab);
        ASSERT_NE(prefab, nullptr);
        auto* made = dynamic_cast<GameObject*>(CloneObject(*prefab));
        ASSERT_NE(made, nullptr);
        auto* view = dynamic_cast<OndraEngine::FerroxBehaviour*>(ViewOn(*made, control.view));
        ASSERT_NE(view, nullptr);
        const auto root = view->get_transform();
        const auto button = root->Find(S(control.path).Get());
        ASSERT_TRUE(button);
        const OndraEngine::Vector3 at = root->InverseTransformPoint(button->get_position());
        EXPECT_LE(std::abs(at.x), control.halfWidth) << at.x;
        EXPECT_LE(std::abs(at.y), control.halfHeight) << at.y;
        if (*control.hiddenGroup) {
            const auto group = root->Find(S(control.hiddenGroup).Get());
            ASSERT_TRUE(group);
            EXPECT_FALSE(group->get_gameObject()->get_activeSelf());
        }
        DestroyObjectHighLevel(made);
    }
}

} // namespace
