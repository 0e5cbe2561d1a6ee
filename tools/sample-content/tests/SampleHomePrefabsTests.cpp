// The main bar's, the factions screen's and the home screen's prefabs read back on the booted
// engine with the views' and the widget kit's classes: each loads by its resource path from
// "sharedassets0.assets" without a layout complaint, instantiates with its view on the root
// bound to the view's class, and every stored field of the view names a widget of the new
// instance under the field's name, of the class the view binds.
#include "SampleAtlas.h"
#include "SampleContent.h"
#include "SampleHomePrefabs.h"
#include "SampleReference.h"
#include "SampleScreenLayouts.h"
#include "SharedSample.h"

#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Timer/TimerRegistration.h"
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
#include "Player/BuiltinResourceManager.h"
#include "Player/ResourceManager.h"
#include "PostProcessing/PostProcessManager.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ShadersModule.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/TexturesModule.h"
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
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Text/Font.h"
#include "engine-api/Textures/Texture.h"
#include "ferrox/runtime/Class.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <set>
#include <unistd.h>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "SampleHomePrefabsTests",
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
            Vorn::Tarnwick::UIIoC::Game::MainBar::RegisterMainBarViewClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Factions::RegisterFactionsViewClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Home::RegisterHomeViewClasses(image);
        },
        nullptr,
        {&ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule(), &ShadersModule(),
         &ShaderBindingsModule(), &TexturesModule(), &TextureBindingsModule(), &PhysicsModule(),
         &FontsModule(), &TextBindingsModule()}};
    return image;
}

namespace {

namespace fs = std::filesystem;

class SampleHomePrefabsTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        s_Written = sample_content::tests::OpenSample("sample-home", s_Root, s_Error);
        EngineApiTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        EngineApiTest::TearDownTestSuite();
        sample_content::tests::CloseSample(s_Root);
    }
    static inline fs::path s_Root;
    static inline bool s_Written = false;
    static inline std::string s_Error;
};

std::vector<std::string>& Complaints() {
    static std::vector<std::string> logged;
    return logged;
}

// The view's script object on a game object, by the view's class name.
System::Object* ViewOn(GameObject& go, const std::string& className) {
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<FerroxBehaviour*>(go.GetComponentAtIndex(i)))
            if (behaviour->GetScript() != nullptr &&
                behaviour->GetScript()->GetScriptClassName() == className)
                return static_cast<System::Object*>(behaviour->GetInstance());
    return nullptr;
}

// The instance's root of a game object of the engine's script side.
int32_t RootID(OndraEngine::GameObject& go) {
    return go.get_transform()->get_root()->get_gameObject()->GetInstanceID();
}

struct Prefab {
    const char* path;
    const char* viewClass;
};
const Prefab kPrefabs[] = {
    {"MainBar", "MainBarView"},
    {"FactionsScreen", "FactionsView"},
    {"FactionItemView", "FactionItemView"},
    {"HomeView", "HomeView"},
    {"HomeAgentsItemView", "HomeAgentsItemView"},
    {"HomeMissionsItemView", "HomeMissionsItemView"},
    {"HomePVPItemView", "HomePVPItemView"},
    {"HomeFacilitiesItemView", "HomeFacilitiesItemView"},
    {"HomeGearItemView", "HomeGearItemView"},
    {"HomeReputationItemView", "HomeReputationItemView"},
    {"HomeClassShopItemView", "HomeClassShopItemView"},
    {"HomeLaboratoryItemView", "HomeLaboratoryItemView"},
    {"HomeBossItemView", "HomeBossItemView"},
    {"HomeEventPlateView", "HomeEventPlateView"},
    {"HomeNewContentPlateView", "HomeNewContentPlateView"},
    {"HomePromoPlateView", "HomePromoPlateView"},
    {"HomeAllianceWarPlateView", "HomeAllianceWarPlateView"},
};

// Fields whose class the widget kit does not have yet, and the carousel's centring (the view
// adds its own): stored as no reference (the main bar's mini-chat strip is laid out, so it is
// bound like the other fields).
bool Unset(const ferrox::Field& field) {
    const std::string type = ferrox::TypeName(field.type);
    return type == "OndraEngine.FerroxBehaviour" || type == "UICenterOnChild";
}

TEST_F(SampleHomePrefabsTest, EveryPrefabInstantiatesWithItsViewsWidgetsBound) {
    ASSERT_TRUE(s_Written) << s_Error;
    const std::string data = (s_Root / "Data").string();
    SetCurrentDirectory(data);
    PersistentManager& persistent = *GetPersistentManager();
    persistent.AddAllowedRoot(data);
    persistent.SetPathRemap("library/ondra default resources", data + "/ondra default resources");
    auto* resources = dynamic_cast<ResourceManager*>(
        persistent.ReadObject(persistent.InstanceIDFromPathAndLocalID("mainData", 7)));
    ASSERT_NE(resources, nullptr);
    const ConsoleCallback previous = GetConsoleCallback();
    for (const Prefab& expected : kPrefabs) {
        SCOPED_TRACE(expected.path);
        std::string key = expected.path;
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const ResourceManager::Range range = resources->GetPathRange(key);
        ASSERT_NE(range.first, range.second);
        Complaints().clear();
        SetConsoleCallback([](int, const char* format, va_list args) {
            char line[1024];
            std::vsnprintf(line, sizeof line, format, args);
            Complaints().emplace_back(line);
            return 0;
        });
        auto* prefab =
            dynamic_cast<GameObject*>(persistent.ReadObject(range.first->second.instanceID));
        auto* made = prefab == nullptr ? nullptr : dynamic_cast<GameObject*>(CloneObject(*prefab));
        SetConsoleCallback(previous);
        ASSERT_NE(prefab, nullptr);
        ASSERT_NE(made, nullptr);
        for (const std::string& line : Complaints())
            EXPECT_EQ(line.find("serialization layout"), std::string::npos) << line;
        EXPECT_EQ(std::string(prefab->GetName()), expected.path);

        System::Object* view = ViewOn(*made, expected.viewClass);
        ASSERT_NE(view, nullptr);
        const ferrox::Class* cls = view->GetClass();
        ASSERT_EQ(cls->name, expected.viewClass);
        int bound = 0;
        for (const ferrox::Field& field : cls->fields) {
            if ((field.flags & ferrox::kFieldAccessMask) != ferrox::kFieldPublic ||
                field.IsStatic())
                continue;
            SCOPED_TRACE(field.name);
            void* slot = reinterpret_cast<char*>(view) + field.offset;
            if (ferrox::TypeName(field.type) == "System.Single") {
                EXPECT_EQ(*static_cast<float*>(slot), 4.0f); // the plates' paging period
                continue;
            }
            System::Object* value = static_cast<ferrox::RefBase*>(slot)->GetObject();
            if (Unset(field)) {
                EXPECT_EQ(value, nullptr);
                continue;
            }
            ASSERT_NE(value, nullptr);
            if (auto* array = dynamic_cast<System::Array*>(value)) {
                // The carousel's page sprites, one per page (a page a faction), each a sprite of
                // the instance.
                ferrox::ArrayRef<ferrox::Ref<UISprite>> pages{ferrox::Ref<System::Array>(array)};
                ASSERT_EQ(pages.Length(),
                          static_cast<int32_t>(sample_content::ReferenceFactionCount()));
                for (const ferrox::Ref<UISprite>& page : pages) {
                    ASSERT_TRUE(OndraEngine::IsAlive(page));
                    EXPECT_EQ(RootID(*page->get_gameObject()), made->GetInstanceID());
                }
                ++bound;
                continue;
            }
            // A widget (or object) of the new instance, under the field's name, of the
            // field's class.
            auto* go = dynamic_cast<OndraEngine::GameObject*>(value);
            auto* component = dynamic_cast<OndraEngine::Component*>(value);
            ASSERT_TRUE(go != nullptr || component != nullptr);
            OndraEngine::GameObject& owner = go ? *go : *component->get_gameObject();
            EXPECT_EQ(Text(owner.get_name()), field.name);
            EXPECT_EQ(RootID(owner), made->GetInstanceID());
            EXPECT_TRUE(ferrox::IsInstanceOf(value, ferrox::ClassFromType(field.type)));
            ++bound;
        }
        EXPECT_GT(bound, 0);
        DestroyObjectHighLevel(made);
    }
}

// A few of the widgets' own references, as the views use them.
TEST_F(SampleHomePrefabsTest, TheWidgetsCarryTheirOwnParts) {
    ASSERT_TRUE(s_Written) << s_Error;
    std::vector<sample_content::HomePrefab> prefabs;
    std::string error;
    ASSERT_TRUE(sample_content::SampleHomePrefabs(prefabs, error)) << error;
    ASSERT_EQ(prefabs.size(), std::size(kPrefabs));
    for (size_t i = 0; i < prefabs.size(); ++i) {
        EXPECT_EQ(prefabs[i].path, kPrefabs[i].path);
        ASSERT_FALSE(prefabs[i].root.components.empty());
        EXPECT_EQ(std::string(prefabs[i].root.components[0].className), kPrefabs[i].viewClass);
    }
    // Each main-bar button has its label, sprites and button; each following bar its layers;
    // the notification centre its banner with its button and text.
    const sample_content::LayoutNode& bar = prefabs[0].root;
    const auto child = [](const sample_content::LayoutNode& node, const std::string& name) {
        for (const auto& c : node.children)
            if (c.name == name)
                return &c;
        return static_cast<const sample_content::LayoutNode*>(nullptr);
    };
    const auto* lair = child(bar, "LairButton");
    ASSERT_NE(lair, nullptr);
    for (const char* part : {"Label", "SpriteNormal", "SpriteSelected", "Button", "ButtonSprite"})
        EXPECT_NE(child(*lair, part), nullptr) << part;
    const auto* xp = child(bar, "XpBar");
    ASSERT_NE(xp, nullptr);
    EXPECT_NE(child(*xp, "TopLayer"), nullptr);
    EXPECT_NE(child(*xp, "BottomLayer"), nullptr);
    const auto* centre = child(bar, "NotificationCenterView");
    ASSERT_NE(centre, nullptr);
    const auto* banner = child(*centre, "NotificationView");
    ASSERT_NE(banner, nullptr);
    EXPECT_NE(child(*banner, "OpenButton"), nullptr);
    EXPECT_NE(child(*banner, "TextLabel"), nullptr);
}

// A woken instance of the stored prefab at a resource path (null when not listed).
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
    auto* prefab = dynamic_cast<GameObject*>(persistent.ReadObject(range.first->second.instanceID));
    return prefab == nullptr ? nullptr : dynamic_cast<GameObject*>(CloneObject(*prefab));
}

GameObject* FindChild(GameObject& from, const std::string& path) {
    Transform* at = static_cast<Transform*>(from.GetTransformComponent());
    size_t begin = 0;
    while (at != nullptr && begin <= path.size()) {
        const size_t end = std::min(path.find('/', begin), path.size());
        const std::string name = path.substr(begin, end - begin);
        Transform* next = nullptr;
        for (int i = 0; i < at->GetChildCount() && next == nullptr; ++i)
            if (name == at->GetChild(i)->GetGameObjectPtr()->GetName())
                next = at->GetChild(i);
        at = next;
        begin = end + 1;
    }
    return at == nullptr ? nullptr : at->GetGameObjectPtr();
}

template <class T> T* ScriptOn(GameObject& go) {
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<FerroxBehaviour*>(go.GetComponentAtIndex(i)))
            if (auto* instance =
                    dynamic_cast<T*>(static_cast<System::Object*>(behaviour->GetInstance())))
                return instance;
    return nullptr;
}

template <class T> T* ScriptAt(GameObject& root, const std::string& path) {
    GameObject* go = FindChild(root, path);
    return go == nullptr ? nullptr : ScriptOn<T>(*go);
}

// Every sprite under `go` names a sprite of its atlas, whose material draws the generated
// texture; returns how many there were.
int ExpectEverySpriteResolves(GameObject& go, const std::string& path) {
    int sprites = 0;
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<FerroxBehaviour*>(go.GetComponentAtIndex(i)))
            if (auto* sprite = dynamic_cast<UISprite*>(
                    static_cast<System::Object*>(behaviour->GetInstance()))) {
                ++sprites;
                ferrox::Ref<UIAtlas> atlas = sprite->get_atlas();
                EXPECT_TRUE(OndraEngine::IsAlive(atlas)) << path;
                if (!OndraEngine::IsAlive(atlas))
                    continue;
                EXPECT_TRUE(atlas->GetSprite(sprite->get_spriteName().Get()))
                    << path << ": " << Text(sprite->get_spriteName().Get());
                ferrox::Ref<OndraEngine::Material> material = atlas->get_spriteMaterial();
                EXPECT_TRUE(OndraEngine::IsAlive(material) &&
                            OndraEngine::IsAlive(material->get_mainTexture()))
                    << path;
            }
    Transform& at = *static_cast<Transform*>(go.GetTransformComponent());
    for (int i = 0; i < at.GetChildCount(); ++i) {
        GameObject& child = *at.GetChild(i)->GetGameObjectPtr();
        sprites += ExpectEverySpriteResolves(child, path + "/" + child.GetName());
    }
    return sprites;
}

// The look the prefabs store: the main bar's title text and box, its bars as sprites at the
// screen's edges, buttons with a face and a box collider of its size, tiles whose button is the
// tile, every sprite resolving in its prefab's atlas.
TEST_F(SampleHomePrefabsTest, ThePrefabsCarryTheirLook) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* bar = LoadInstance(s_Root, "MainBar");
    ASSERT_NE(bar, nullptr);
    auto* title = ScriptAt<UILabel>(*bar, "TitleLabel");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Text(title->get_text().Get()), "Home");
    EXPECT_EQ(title->get_width(), 480);
    EXPECT_EQ(title->get_height(), 44);
    EXPECT_EQ(title->get_fontSize(), 32);
    for (const auto& [path, y] : {std::pair{"TopBar", 305.0f}, std::pair{"BottomBar", -310.0f}}) {
        SCOPED_TRACE(path);
        GameObject* strip = FindChild(*bar, path);
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(static_cast<Transform*>(strip->GetTransformComponent())->GetLocalPosition().y, y);
        // Stored transforms are unit-scaled and unrotated: a zero scale would hide the strip.
        const Transform& t = *static_cast<Transform*>(strip->GetTransformComponent());
        EXPECT_EQ(t.GetLocalScale(), Vector3f(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(t.GetLocalRotation().w, 1.0f);
        auto* sprite = ScriptOn<UISprite>(*strip);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(Text(sprite->get_spriteName().Get()), "Bar");
        EXPECT_EQ(sprite->get_width(), 1600);
    }
    // The top row's buttons stand side by side, each hit through a box the size of its face.
    float lastX = -1.0e9f;
    for (const char* path :
         {"PveEnergyButton", "PvpEnergyButton", "HPButton", "BankButton", "MoneyPotectionButton"}) {
        SCOPED_TRACE(path);
        GameObject* button = FindChild(*bar, path);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(ScriptOn<UIButton>(*button), nullptr);
        auto* face = ScriptOn<UISprite>(*button);
        ASSERT_NE(face, nullptr);
        BoxCollider* box = nullptr;
        for (int i = 0; i < button->GetComponentCount() && box == nullptr; ++i)
            box = dynamic_cast<BoxCollider*>(button->GetComponentAtIndex(i));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetSize().x, static_cast<float>(face->get_width()));
        EXPECT_EQ(box->GetSize().y, static_cast<float>(face->get_height()));
        const float x =
            static_cast<Transform*>(button->GetTransformComponent())->GetLocalPosition().x;
        EXPECT_GT(x, lastX + static_cast<float>(face->get_width()) - 1.0f);
        lastX = x;
    }
    EXPECT_GT(ExpectEverySpriteResolves(*bar, "MainBar"), 10);
    // The big buttons and the tiles carry their names: a key the label shows translated (this
    // test loads no catalogue, so the label shows the key itself; the catalogues' test checks
    // every key has its text).
    namespace L10n = Vorn::Tarnwick::UIIoC::Common::Localization;
    const auto expectCaption = [](GameObject& root, const std::string& path, const char* key) {
        SCOPED_TRACE(path);
        auto* label = ScriptAt<UILabel>(root, path);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(Text(label->get_text().Get()), key);
        auto* localization = ScriptAt<L10n::LabelLocalization>(root, path);
        ASSERT_NE(localization, nullptr);
        ASSERT_NE(localization->localizedString, nullptr);
        EXPECT_EQ(Text(localization->localizedString->id.Get()), key);
    };
    expectCaption(*bar, "MailButton/Label", "IDS_MAIN_BAR_BUTTON_MAIL");
    expectCaption(*bar, "LairButton/Label", "IDS_MAIN_BAR_BUTTON_HOME");
    DestroyObjectHighLevel(bar);

    GameObject* tile = LoadInstance(s_Root, "HomeMissionsItemView");
    ASSERT_NE(tile, nullptr);
    auto* face = ScriptAt<UISprite>(*tile, "Button");
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(Text(face->get_spriteName().Get()), "TileMissions");
    // Home's tiles fill a grid of three columns.
    EXPECT_EQ(face->get_width(), 300);
    EXPECT_EQ(face->get_height(), 130);
    EXPECT_GT(ExpectEverySpriteResolves(*tile, "HomeMissionsItemView"), 0);
    expectCaption(*tile, "Caption", "IDS_HOME_TILE_MISSIONS");
    DestroyObjectHighLevel(tile);

    GameObject* home = LoadInstance(s_Root, "HomeView");
    ASSERT_NE(home, nullptr);
    auto* backdrop = ScriptAt<UISprite>(*home, "Backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->get_height(), 720);
    EXPECT_GT(ExpectEverySpriteResolves(*home, "HomeView"), 0);
    DestroyObjectHighLevel(home);
    SetCurrentDirectory(std::string());
}

// The box a widget covers about its prefab's root (its node a child of the root, pivot centred).
struct Box {
    float left, right, bottom, top;
};
Box BoxOf(GameObject& root, const std::string& path) {
    GameObject* go = FindChild(root, path);
    EXPECT_NE(go, nullptr) << path;
    if (go == nullptr)
        return {};
    UIWidget* widget = ScriptOn<UISprite>(*go);
    if (widget == nullptr)
        widget = ScriptOn<UILabel>(*go);
    EXPECT_NE(widget, nullptr) << path;
    if (widget == nullptr)
        return {};
    const Vector3f at = static_cast<Transform*>(go->GetTransformComponent())->GetLocalPosition();
    const float w = static_cast<float>(widget->get_width()) / 2.0f;
    const float h = static_cast<float>(widget->get_height()) / 2.0f;
    return {at.x - w, at.x + w, at.y - h, at.y + h};
}

// Each of the main bar's values has its icon at its left on the same line, clear of its
// figures and under every label; the level's star stands behind the level; each big button shows
// its pictogram (light, or dark on the lit face of the shown screen's button) above its name;
// money's and gold's floating figures stand apart.
TEST_F(SampleHomePrefabsTest, TheMainBarShowsIconsBesideItsValues) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* bar = LoadInstance(s_Root, "MainBar");
    ASSERT_NE(bar, nullptr);
    struct Beside {
        const char* icon;
        const char* sprite;
        const char* value;
    };
    const Beside cases[] = {
        {"PveEnergyIcon", "IconEnergy", "PveEnergyLabel"},
        {"PvpEnergyIcon", "IconPvpEnergy", "PvpEnergyLabel"},
        {"HPIcon", "IconHealth", "HPLabel"},
        {"MoneyIcon", "IconMoney", "MoneyCountLabel"},
        {"GoldIcon", "IconGold", "GoldCountLabel"},
        {"LeaderTrainingStar", "IconLevel", "LeaderTrainingLevelLabel"},
    };
    for (const Beside& c : cases) {
        SCOPED_TRACE(c.icon);
        auto* icon = ScriptAt<UISprite>(*bar, c.icon);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(Text(icon->get_spriteName().Get()), c.sprite);
        const Box i = BoxOf(*bar, c.icon), v = BoxOf(*bar, c.value);
        EXPECT_LE(i.right, v.left);
        EXPECT_GT(i.left, v.left - 60.0f);
        EXPECT_FLOAT_EQ((i.bottom + i.top) / 2.0f, (v.bottom + v.top) / 2.0f);
        // Under the labels: the bar's sprites batch before its labels (labels drawn after a
        // later sprite batch kept stale glyphs when the font's texture grew).
        auto* label = ScriptAt<UILabel>(*bar, c.value);
        ASSERT_NE(label, nullptr);
        EXPECT_LT(icon->get_depth(), label->get_depth());
    }
    const Box star = BoxOf(*bar, "PlayerLevelStar"), level = BoxOf(*bar, "PlayerLevelLabel");
    EXPECT_LT(star.left, level.right);
    EXPECT_GT(star.right, level.left);
    EXPECT_LT(ScriptAt<UISprite>(*bar, "PlayerLevelStar")->get_depth(),
              ScriptAt<UILabel>(*bar, "PlayerLevelLabel")->get_depth());

    const std::pair<const char*, const char*> pictograms[] = {
        {"AllianceButton", "NavAlliance"}, {"LairButton", "NavHome"},
        {"MailButton", "NavMail"},         {"MoreButton", "NavMore"},
        {"StoreButton", "NavStore"},       {"ObjectivesButton", "NavObjectives"},
    };
    for (const auto& [button, sprite] : pictograms) {
        SCOPED_TRACE(button);
        const std::string root = button;
        auto* normal = ScriptAt<UISprite>(*bar, root + "/SpriteNormal");
        auto* selected = ScriptAt<UISprite>(*bar, root + "/SpriteSelected");
        ASSERT_TRUE(normal && selected);
        EXPECT_EQ(Text(normal->get_spriteName().Get()), sprite);
        EXPECT_EQ(Text(selected->get_spriteName().Get()), sprite);
        // Light while the screen is elsewhere; the gold of the selected caption on the dark face
        // of the button of the screen shown.
        EXPECT_GT(normal->get_color().b, 0.8f);
        EXPECT_GT(selected->get_color().r, 0.9f);
        EXPECT_LT(selected->get_color().b, 0.2f);
        const Vector3f icon = static_cast<Transform*>(
                                  FindChild(*bar, root + "/SpriteNormal")->GetTransformComponent())
                                  ->GetLocalPosition();
        const Vector3f name =
            static_cast<Transform*>(FindChild(*bar, root + "/Label")->GetTransformComponent())
                ->GetLocalPosition();
        EXPECT_GT(icon.y - static_cast<float>(normal->get_height()) / 2.0f, name.y);
        // The face under them is the tap area only: the button's own sprite draws it.
        EXPECT_EQ(Text(ScriptAt<UISprite>(*bar, root + "/Button")->get_spriteName().Get()),
                  "Clear");
    }

    const Box money = BoxOf(*bar, "FloatingMoneyLabel"), gold = BoxOf(*bar, "FloatingGoldLabel");
    EXPECT_LE(money.right, gold.left);
    EXPECT_GT(ExpectEverySpriteResolves(*bar, "MainBar"), 0);
    DestroyObjectHighLevel(bar);
    SetCurrentDirectory(std::string());
}

// The experience's figures read after their caption on the meters' line, clear of the rename
// button below them (alone, "2/3" beside Rename read as the button's).
TEST_F(SampleHomePrefabsTest, TheMainBarsExperienceReadsAfterItsCaptionClearOfRename) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* bar = LoadInstance(s_Root, "MainBar");
    ASSERT_NE(bar, nullptr);
    namespace L10n = Vorn::Tarnwick::UIIoC::Common::Localization;
    auto* caption = ScriptAt<UILabel>(*bar, "XpLabel/Caption");
    auto* localization = ScriptAt<L10n::LabelLocalization>(*bar, "XpLabel/Caption");
    ASSERT_TRUE(caption && localization && localization->localizedString);
    EXPECT_EQ(Text(localization->localizedString->id.Get()), "IDS_MAIN_BAR_CAPTION_XP");
    // The caption's box about the root: its place about the figure's.
    const Box value = BoxOf(*bar, "XpLabel"), max = BoxOf(*bar, "XpMaxLabel");
    const Vector3f shift =
        static_cast<Transform*>(FindChild(*bar, "XpLabel/Caption")->GetTransformComponent())
            ->GetLocalPosition();
    const float middle = (value.left + value.right) / 2.0f + shift.x;
    const float half = static_cast<float>(caption->get_width()) / 2.0f;
    const Box name = {middle - half, middle + half, value.bottom + shift.y, value.top + shift.y};
    EXPECT_LE(name.right, value.left);
    EXPECT_LE(value.right, max.left);
    EXPECT_FLOAT_EQ(shift.y, 0.0f);
    EXPECT_GE(name.left, BoxOf(*bar, "PlayerProfileButton").right);
    EXPECT_LE(max.right, BoxOf(*bar, "PveEnergyIcon").left);
    const Box rename = BoxOf(*bar, "ChangeNicknameButton");
    for (const Box& figure : {name, value, max})
        EXPECT_GE(figure.bottom - rename.top, 15.0f);
    DestroyObjectHighLevel(bar);
    SetCurrentDirectory(std::string());
}

// A bar shows its value on its "Foreground" sprite: stored empty (value 0, the sprite off), it
// fills from the track's left edge to its value's share of the track's length.
TEST_F(SampleHomePrefabsTest, ABarFillsItsForegroundFromTheTracksLeftEdge) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* tile = LoadInstance(s_Root, "HomeMissionsItemView");
    ASSERT_NE(tile, nullptr);
    GameObject* node = FindChild(*tile, "LocationProgressBar");
    ASSERT_NE(node, nullptr);
    auto* bar = ScriptOn<UIProgressBar>(*node);
    auto* track = ScriptOn<UISprite>(*node);
    auto* fill = ScriptAt<UISprite>(*node, "Foreground");
    ASSERT_TRUE(bar && track && fill);
    ASSERT_EQ(bar->get_foregroundWidget().Get(), fill);
    EXPECT_EQ(bar->get_backgroundWidget().Get(), track);
    EXPECT_EQ(bar->get_value(), 0.0f);
    EXPECT_EQ(fill->get_width(), track->get_width());
    EXPECT_EQ(fill->get_height(), track->get_height());
    EXPECT_GT(fill->get_depth(), track->get_depth());
    // The track is centred on the bar's object; the fill hangs from its left edge.
    const float left = -static_cast<float>(track->get_width()) / 2.0f;
    for (const float value : {0.5f, 1.0f, 0.25f}) {
        SCOPED_TRACE(value);
        bar->set_value(value);
        EXPECT_TRUE(fill->get_enabled());
        EXPECT_EQ(fill->get_width(), static_cast<int32_t>(std::lround(track->get_width() * value)));
        EXPECT_EQ(fill->get_transform()->get_localPosition().x, left);
    }
    bar->set_value(0.0f);
    EXPECT_FALSE(fill->get_enabled());
    DestroyObjectHighLevel(tile);
    SetCurrentDirectory(std::string());
}

// Each panel numbers its draw calls from its own start: home's scroll views (the plates' strip
// among them) start after the screen's own widgets, drawn from the kit's start (3000) with the
// backdrop first, so the plates draw over the backdrop instead of tying with it.
TEST_F(SampleHomePrefabsTest, HomesScrollPanelsDrawAfterTheScreensWidgets) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* home = LoadInstance(s_Root, "HomeView");
    ASSERT_NE(home, nullptr);
    for (const char* path : {"MainScroll", "PlatesScroll"}) {
        SCOPED_TRACE(path);
        auto* panel = ScriptAt<UIPanel>(*home, path);
        ASSERT_NE(panel, nullptr);
        EXPECT_GE(panel->startingRenderQueue, 3100);
        EXPECT_EQ(panel->renderQueue, UIPanelRenderQueue::Automatic);
    }
    DestroyObjectHighLevel(home);
    SetCurrentDirectory(std::string());
}

// The mini chat's slide moves the strip itself from its shown place (the tween's start) to its
// hidden one, and quickly: the view plays it at wiring for a hidden strip (a fresh player's), and
// a slow slide still showed the strip's texts at home's left edge in home's first picture.
TEST_F(SampleHomePrefabsTest, TheMiniChatStripSlidesOutBeforeHomeDraws) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* bar = LoadInstance(s_Root, "MainBar");
    ASSERT_NE(bar, nullptr);
    GameObject* strip = FindChild(*bar, "ChatView");
    ASSERT_NE(strip, nullptr);
    auto* view = ScriptOn<Vorn::Tarnwick::UIIoC::Game::Chat::MiniChatView>(*strip);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->TweenPosition);
    EXPECT_EQ(view->TweenPosition.Get(), ScriptOn<TweenPosition>(*strip));
    EXPECT_EQ(view->TweenPosition->from.x, 0.0f);
    EXPECT_EQ(view->TweenPosition->from.y, 0.0f);
    EXPECT_LT(view->TweenPosition->to.x, -200.0f); // off to the left
    EXPECT_GT(view->TweenPosition->duration, 0.0f);
    EXPECT_LE(view->TweenPosition->duration, 0.12f);
    DestroyObjectHighLevel(bar);
    SetCurrentDirectory(std::string());
}

// A big button of the bar disabled (the tutorial's locks) is drawn dimmed as a whole: its face,
// pictogram and caption, not only the clear tap area its button sits on.
TEST_F(SampleHomePrefabsTest, ADisabledBigButtonOfTheBarIsDimmedAsAWhole) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* bar = LoadInstance(s_Root, "MainBar");
    ASSERT_NE(bar, nullptr);
    auto* view = static_cast<Vorn::Tarnwick::UIIoC::Game::MainBar::MainBarView*>(
        ViewOn(*bar, "MainBarView"));
    ASSERT_NE(view, nullptr);
    for (const auto& big :
         {view->AllianceButton, view->MailButton, view->MoreButton, view->StoreButton}) {
        ASSERT_TRUE(big && big->Button);
        SCOPED_TRACE(Text(big->get_gameObject()->get_name()));
        EXPECT_EQ(big->Button->tweenTarget.Get(), big->get_gameObject().Get());
        const std::vector<UIWidget*> parts = {big->ButtonSprite.Get(), big->SpriteNormal.Get(),
                                              big->Label.Get()};
        std::vector<OndraEngine::Color> before;
        for (UIWidget* part : parts)
            before.push_back(part->get_color());
        big->Button->set_isEnabled(false);
        for (size_t i = 0; i < parts.size(); ++i) {
            EXPECT_NEAR(parts[i]->get_color().r, before[i].r * 0.5f, 1e-4f) << i;
            EXPECT_NEAR(parts[i]->get_color().a, before[i].a, 1e-4f) << i;
        }
        big->Button->set_isEnabled(true);
        for (size_t i = 0; i < parts.size(); ++i)
            EXPECT_NEAR(parts[i]->get_color().r, before[i].r, 1e-4f) << i;
    }
    DestroyObjectHighLevel(bar);
    SetCurrentDirectory(std::string());
}

// Home's left column: the banner plates (130 high, centred on their strip), their dots and the
// alliance-war plate stand one under another; the war plate once covered the banner plates'
// lower edge and the dots, hiding its own title.
TEST_F(SampleHomePrefabsTest, HomesPlatesAndTheirDotsDoNotOverlap) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* home = LoadInstance(s_Root, "HomeView");
    ASSERT_NE(home, nullptr);
    Transform& root = *static_cast<Transform*>(home->GetTransformComponent());
    const auto y = [&root](const char* name) {
        for (int i = 0; i < root.GetChildCount(); ++i)
            if (root.GetChild(i)->GetGameObjectPtr()->GetName() == std::string(name))
                return root.GetChild(i)->GetLocalPosition().y;
        ADD_FAILURE() << "no child " << name;
        return 0.0f;
    };
    const float half = 65.0f;
    const float plates = y("PlatesScroll"), dots = y("PlatesDotsGrid");
    const float war = y("AllianceWarPlateRoot");
    EXPECT_GT(plates - half, dots);
    EXPECT_GT(dots, war + half);
    EXPECT_LE(plates + half, 178.0f) << "above the tiles' first row";
    DestroyObjectHighLevel(home);
    SetCurrentDirectory(std::string());
}

// The banner plates page sideways: their scroll moves horizontally only, so that resetting it
// (home does after its first frames) leaves the strip at its height; a vertical one lifted the
// plates over the main bar's back button. Its window, one plate wide, shows the whole plate and
// stays below the back button's lower edge and above the dots.
TEST_F(SampleHomePrefabsTest, HomesPlatesPageSidewaysInAWindowBelowTheBackButton) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* home = LoadInstance(s_Root, "HomeView");
    GameObject* bar = LoadInstance(s_Root, "MainBar");
    ASSERT_NE(home, nullptr);
    ASSERT_NE(bar, nullptr);
    auto* scroll = ScriptAt<UIScrollView>(*home, "PlatesScroll");
    auto* panel = ScriptAt<UIPanel>(*home, "PlatesScroll");
    auto* back = ScriptAt<UISprite>(*bar, "BackButton");
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(scroll->movement, UIScrollViewMovement::Horizontal);
    EXPECT_EQ(panel->get_clipping(), UIDrawCallClipping::SoftClip);
    const OndraEngine::Vector4 clip = panel->get_baseClipRegion();
    EXPECT_GE(clip.z, 300.0f + 2.0f * panel->get_clipSoftness().x) << "the plate whole";
    EXPECT_GE(clip.w, 130.0f + 2.0f * panel->get_clipSoftness().y);
    const auto at = [](GameObject& screen, const char* name) {
        GameObject* child = FindChild(screen, name);
        EXPECT_NE(child, nullptr) << name;
        return child ? static_cast<Transform*>(child->GetTransformComponent())->GetLocalPosition()
                     : Vector3f{};
    };
    const Vector3f window = at(*home, "PlatesScroll");
    const Vector3f button = at(*bar, "BackButton");
    const float plateTop = window.y + 65.0f;
    EXPECT_LT(plateTop, button.y - static_cast<float>(back->get_height()) / 2.0f);
    DestroyObjectHighLevel(bar);
    DestroyObjectHighLevel(home);
    SetCurrentDirectory(std::string());
}

// A label or button among a screen's children, and the rectangle it covers about the root.
struct Placed {
    std::string name;
    bool label;
    float x0, y0, x1, y1;
};

std::vector<Placed> PlacedLabelsAndButtons(GameObject& screen) {
    std::vector<Placed> placed;
    Transform& root = *static_cast<Transform*>(screen.GetTransformComponent());
    for (int i = 0; i < root.GetChildCount(); ++i) {
        GameObject& child = *root.GetChild(i)->GetGameObjectPtr();
        UIWidget* widget = ScriptOn<UILabel>(child);
        const bool label = widget != nullptr;
        if (!label && ScriptOn<UIButton>(child) != nullptr)
            widget = ScriptOn<UISprite>(child);
        if (widget == nullptr)
            continue;
        const Vector3f at = root.GetChild(i)->GetLocalPosition();
        const OndraEngine::Vector2 pivot = widget->get_pivotOffset();
        const float w = static_cast<float>(widget->get_width());
        const float h = static_cast<float>(widget->get_height());
        placed.push_back({child.GetName(), label, at.x - pivot.x * w, at.y - pivot.y * h,
                          at.x + (1.0f - pivot.x) * w, at.y + (1.0f - pivot.y) * h});
    }
    return placed;
}

Vector3f LocalPositionOf(GameObject& go) {
    return static_cast<Transform*>(go.GetTransformComponent())->GetLocalPosition();
}

bool Overlap(const Placed& a, const Placed& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// A home tile's figure reads with its caption (the duels tile's influence points, the facilities
// tile's income), which its layout file writes on the figure's widget: a key of its own whose
// English text the catalogues carry (this test loads none, so the label shows its key), inside
// the tile, on none of the tile's other labels (its name among them) nor on its figure.
TEST_F(SampleHomePrefabsTest, AHomeTilesFiguresStandBesideTheirCaptions) {
    ASSERT_TRUE(s_Written) << s_Error;
    const struct {
        const char* prefab;
        const char* field;
        const char* key;
        const char* english;
    } cases[] = {
        {"HomePVPItemView", "InfluenceLabel", "IDS_CAPTION_HOME_PVP_ITEM_VIEW_INFLUENCE_LABEL",
         "Influence"},
        {"HomeFacilitiesItemView", "IncomePerHour",
         "IDS_CAPTION_HOME_FACILITIES_ITEM_VIEW_INCOME_PER_HOUR", "Income"},
    };
    const std::vector<sample_content::CatalogueKey> keys =
        sample_content::LayoutCaptionCatalogueKeys();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        GameObject* tile = LoadInstance(s_Root, c.prefab);
        ASSERT_NE(tile, nullptr);
        GameObject* figure = FindChild(*tile, c.field);
        ASSERT_NE(figure, nullptr);
        GameObject* caption = FindChild(*figure, "Caption");
        ASSERT_NE(caption, nullptr);
        auto* label = ScriptOn<UILabel>(*caption);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(Text(label->get_text().Get()), c.key);
        EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [&c](const auto& key) {
            return key.id == c.key && key.english == c.english;
        }));
        const Vector3f at = LocalPositionOf(*figure) + LocalPositionOf(*caption);
        const float w = static_cast<float>(label->get_width()) / 2.0f;
        const float h = static_cast<float>(label->get_height()) / 2.0f;
        const Placed box{"caption", true, at.x - w, at.y - h, at.x + w, at.y + h};
        EXPECT_GE(box.x0, -150.0f);
        EXPECT_LE(box.x1, 150.0f);
        EXPECT_GE(box.y0, -65.0f);
        EXPECT_LE(box.y1, 65.0f);
        for (const Placed& other : PlacedLabelsAndButtons(*tile))
            if (other.label)
                EXPECT_FALSE(Overlap(box, other)) << other.name;
        DestroyObjectHighLevel(tile);
    }
    SetCurrentDirectory(std::string());
}

// Each home tile shows a picture of what it leads to: a sprite of the atlas (drawn, not blank)
// inside the tile, over its face and clear of every label and button on it (its name and
// figures). A tile disabled (the tutorial's locks) dims as a whole, picture and name with its face.
TEST_F(SampleHomePrefabsTest, EachHomeTileShowsItsPicture) {
    ASSERT_TRUE(s_Written) << s_Error;
    const std::pair<const char*, const char*> kTiles[] = {
        {"HomeMissionsItemView", "TileArtMissions"},
        {"HomeAgentsItemView", "TileArtAgents"},
        {"HomeLaboratoryItemView", "TileArtLaboratory"},
        {"HomeGearItemView", "TileArtGear"},
        {"HomeClassShopItemView", "TileArtClassShop"},
        {"HomeFacilitiesItemView", "TileArtFacilities"},
        {"HomePVPItemView", "TileArtDuels"},
        {"HomeReputationItemView", "TileArtReputation"},
        {"HomeBossItemView", "TileArtBosses"},
    };
    std::set<std::string> seen;
    for (const auto& [prefab, sprite] : kTiles) {
        SCOPED_TRACE(prefab);
        GameObject* tile = LoadInstance(s_Root, prefab);
        ASSERT_NE(tile, nullptr);
        GameObject* node = FindChild(*tile, "Picture");
        ASSERT_NE(node, nullptr);
        auto* picture = ScriptOn<UISprite>(*node);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(Text(picture->get_spriteName().Get()), sprite);
        EXPECT_TRUE(seen.insert(sprite).second) << "two tiles share a picture";
        EXPECT_EQ(ExpectEverySpriteResolves(*node, prefab), 1);
        const sample_content::AtlasSprite* art = sample_content::FindAtlasSprite(sprite);
        ASSERT_NE(art, nullptr);
        const Vector3f at = LocalPositionOf(*node);
        const float half = static_cast<float>(picture->get_width()) / 2.0f;
        const Placed box{"Picture", false, at.x - half, at.y - half, at.x + half, at.y + half};
        EXPECT_GE(box.x0, -150.0f);
        EXPECT_LE(box.y1, 65.0f);
        for (const Placed& other : PlacedLabelsAndButtons(*tile))
            if (other.label)
                EXPECT_FALSE(Overlap(box, other)) << other.name;
        // Over the tile's face, and dimmed with it while the tile's button is disabled.
        auto* face = ScriptAt<UISprite>(*tile, "Button");
        auto* button = ScriptAt<UIButton>(*tile, "Button");
        ASSERT_TRUE(face && button);
        EXPECT_GT(picture->get_depth(), face->get_depth());
        auto* caption = ScriptAt<UILabel>(*tile, "Caption");
        ASSERT_NE(caption, nullptr);
        const float pictureRed = picture->get_color().r, captionRed = caption->get_color().r;
        button->set_isEnabled(false);
        EXPECT_NEAR(picture->get_color().r, pictureRed * 0.5f, 1e-4f);
        EXPECT_NEAR(caption->get_color().r, captionRed * 0.5f, 1e-4f);
        button->set_isEnabled(true);
        EXPECT_NEAR(picture->get_color().r, pictureRed, 1e-4f);
        DestroyObjectHighLevel(tile);
    }
    SetCurrentDirectory(std::string());
}

// A count reads as a badge: the figure on a red plate of its size under it, a child of its
// object, so that the plate hides with the figure when the view hides a count of 0; a tile's
// badge over its top right corner, the main bar's on their big buttons'.
TEST_F(SampleHomePrefabsTest, ACountLiesOnItsBadgesPlate) {
    ASSERT_TRUE(s_Written) << s_Error;
    const struct {
        const char* prefab;
        const char* badge;
    } cases[] = {
        {"HomeAgentsItemView", "BadgeCountLabel"},
        {"HomeLaboratoryItemView", "BadgeCountLabel"},
        {"HomeFacilitiesItemView", "BadgeCountLabel"},
        {"MainBar", "MailCountLabel"},
        {"MainBar", "StoreCountBadge"},
        {"MainBar", "ObjectivesCountLabel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prefab) + "/" + c.badge);
        GameObject* root = LoadInstance(s_Root, c.prefab);
        ASSERT_NE(root, nullptr);
        auto* figure = ScriptAt<UILabel>(*root, c.badge);
        auto* plate = ScriptAt<UISprite>(*root, std::string(c.badge) + "/Plate");
        ASSERT_NE(figure, nullptr);
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(Text(plate->get_spriteName().Get()), "ButtonRed");
        EXPECT_EQ(plate->get_width(), figure->get_width());
        EXPECT_EQ(plate->get_height(), figure->get_height());
        EXPECT_LT(plate->get_depth(), figure->get_depth()) << "under the figure";
        if (std::string(c.prefab) != "MainBar") {
            const Vector3f at = LocalPositionOf(*FindChild(*root, c.badge));
            EXPECT_GT(at.x, 100.0f);
            EXPECT_GT(at.y, 40.0f);
        }
        DestroyObjectHighLevel(root);
    }
    SetCurrentDirectory(std::string());
}

// The factions screen stands in the frame between the main bar's strips (the top strip's lower
// edge 250 units above the middle, the bottom strip's upper edge 260 below it): each of its
// labels and buttons within it and no two of them on one another, the labels below the title
// row (which the bar's title and the help button share).
TEST_F(SampleHomePrefabsTest, TheFactionsScreenStandsInTheFrameUnderTheBar) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* screen = LoadInstance(s_Root, "FactionsScreen");
    ASSERT_NE(screen, nullptr);
    const std::vector<Placed> placed = PlacedLabelsAndButtons(*screen);
    const std::vector<std::string> expected = {
        "HandlerName",       "FactionNameLabel",    "FactionDescriptionLabel",
        "TimerLabel",        "BonusLoyaltyLabel",   "BonusStatLabel",
        "IsHandlerLabel",    "FactionLoyaltyLabel", "RequestAssistanceButton",
        "ViewRewardsButton", "SelectNextButton",    "SelectPrevButton",
        "HelpButton"};
    for (const std::string& name : expected)
        EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [&name](const Placed& p) {
            return p.name == name;
        })) << name;
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.name);
        EXPECT_GE(p.x0, -640.0f);
        EXPECT_LE(p.x1, 640.0f);
        EXPECT_GE(p.y0, -260.0f);
        EXPECT_LE(p.y1, p.label ? 190.0f : 250.0f);
    }
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& a = placed[i];
            const Placed& b = placed[j];
            EXPECT_FALSE(Overlap(a, b)) << a.name << " on " << b.name;
        }
    DestroyObjectHighLevel(screen);
    SetCurrentDirectory(std::string());
}

// The factions carousel: its grid under its scroll view lays the cards out side by side in one
// row in the order they were put under it, one window-wide page apart; the scroll view moves
// sideways only and its panel clips to a window of one page, so that one card shows; the view's
// fields name these parts. The page dots are the atlas's dots in a row under the window, the
// glow beside them (the view moves it onto a dot's place among them), and neither the window
// nor the dots lie on a label or button of the screen. A card (its plate and crest) fits its page.
TEST_F(SampleHomePrefabsTest, TheFactionsCarouselShowsOneCardAPageClearOfTheButtons) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* screen = LoadInstance(s_Root, "FactionsScreen");
    ASSERT_NE(screen, nullptr);
    auto* view = dynamic_cast<Vorn::Tarnwick::UIIoC::Game::Factions::FactionsView*>(
        ViewOn(*screen, "FactionsView"));
    ASSERT_NE(view, nullptr);
    auto* scroll = ScriptAt<UIScrollView>(*screen, "FactionsListScroll");
    auto* panel = ScriptAt<UIPanel>(*screen, "FactionsListScroll");
    auto* grid = ScriptAt<UIWidgetGrid>(*screen, "FactionsListScroll/FactionsListGrid");
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(view->FactionsListScroll.Get(), scroll);
    EXPECT_EQ(view->FactionsListGrid.Get(), grid);
    EXPECT_EQ(scroll->movement, UIScrollViewMovement::Horizontal);
    EXPECT_EQ(grid->arrangement, UIGridArrangement::Horizontal);
    EXPECT_EQ(grid->maxPerLine, 0) << "one row";
    EXPECT_EQ(grid->sorting, UIGridSorting::None) << "a hundred names do not sort as numbers";
    EXPECT_EQ(panel->get_clipping(), UIDrawCallClipping::SoftClip);
    const OndraEngine::Vector4 clip = panel->get_baseClipRegion();
    EXPECT_EQ(clip.z, grid->cellWidth) << "a window of one page";
    EXPECT_EQ(clip.w, grid->cellHeight);

    const Vector3f window = LocalPositionOf(*FindChild(*screen, "FactionsListScroll"));
    std::vector<Placed> carousel = {
        {"window", false, window.x + clip.x - clip.z / 2.0f, window.y + clip.y - clip.w / 2.0f,
         window.x + clip.x + clip.z / 2.0f, window.y + clip.y + clip.w / 2.0f}};
    ASSERT_TRUE(view->ScrollSprites);
    const int32_t pages = view->ScrollSprites.Length();
    EXPECT_EQ(pages, static_cast<int32_t>(sample_content::ReferenceFactionCount()))
        << "a page a faction";
    ASSERT_GT(pages, 1);
    GameObject* dots = FindChild(*screen, "ScrollSprites");
    ASSERT_NE(dots, nullptr);
    const Vector3f row = LocalPositionOf(*dots);
    const float first = view->ScrollSprites[0]->get_transform()->get_localPosition().x;
    const float step = view->ScrollSprites[1]->get_transform()->get_localPosition().x - first;
    const float last = view->ScrollSprites[pages - 1]->get_transform()->get_localPosition().x;
    EXPECT_FLOAT_EQ(row.x + (first + last) / 2.0f, window.x) << "centred under the window";
    for (int32_t i = 0; i < pages; ++i) {
        SCOPED_TRACE(i);
        ferrox::Ref<UISprite> dot = view->ScrollSprites[i];
        ASSERT_TRUE(dot);
        EXPECT_EQ(Text(dot->get_spriteName().Get()), "ui_home_plates_dot");
        const OndraEngine::Vector3 at = dot->get_transform()->get_localPosition();
        EXPECT_EQ(at.y, 0.0f);
        EXPECT_FLOAT_EQ(at.x, first + step * static_cast<float>(i)) << "a row, evenly apart";
        const float w = static_cast<float>(dot->get_width()) / 2.0f;
        const float h = static_cast<float>(dot->get_height()) / 2.0f;
        carousel.push_back(
            {"dot", false, row.x + at.x - w, row.y - h, row.x + at.x + w, row.y + h});
    }
    EXPECT_GT(step, static_cast<float>(view->ScrollSprites[0]->get_width()));
    ASSERT_TRUE(view->GlowScrollSprite);
    EXPECT_EQ(view->GlowScrollSprite->get_parent().Get(),
              view->ScrollSprites[0]->get_transform()->get_parent().Get());
    EXPECT_EQ(view->GlowScrollSprite->get_localPosition().x, first) << "it starts on the first";
    EXPECT_EQ(view->GlowScrollSprite->get_localPosition().y, 0.0f);
    auto* glow = ScriptAt<UISprite>(*screen, "ScrollSprites/GlowScrollSprite");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(Text(glow->get_spriteName().Get()), "ui_home_plates_dot_selected");
    EXPECT_GT(glow->get_depth(), view->ScrollSprites[0]->get_depth());

    for (const Placed& part : carousel)
        for (const Placed& widget : PlacedLabelsAndButtons(*screen)) {
            SCOPED_TRACE(part.name);
            EXPECT_FALSE(Overlap(part, widget)) << "on " << widget.name;
        }
    DestroyObjectHighLevel(screen);

    GameObject* card = LoadInstance(s_Root, "FactionItemView");
    ASSERT_NE(card, nullptr);
    for (const char* part : {"Icon", "Card"}) {
        SCOPED_TRACE(part);
        GameObject* at = FindChild(*card, part);
        ASSERT_NE(at, nullptr);
        UIWidget* widget = ScriptOn<UITexture>(*at);
        if (widget == nullptr)
            widget = ScriptOn<UISprite>(*at);
        ASSERT_NE(widget, nullptr);
        const Vector3f place = LocalPositionOf(*at);
        EXPECT_EQ(place.x, 0.0f);
        EXPECT_EQ(place.y, 0.0f);
        EXPECT_LE(static_cast<float>(widget->get_width()), clip.z);
        EXPECT_LE(static_cast<float>(widget->get_height()), clip.w);
    }
    EXPECT_GT(ScriptOn<UITexture>(*FindChild(*card, "Icon"))->get_depth(),
              ScriptOn<UISprite>(*FindChild(*card, "Card"))->get_depth())
        << "the crest over its plate";
    DestroyObjectHighLevel(card);
    SetCurrentDirectory(std::string());
}

// The prefabs store no font (the built-in resource file is not theirs to refer to): a label
// draws its stored text in the engine's built-in dynamic font, and in its own font once given.
TEST_F(SampleHomePrefabsTest, AStoredLabelDrawsInTheBuiltInFont) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* bar = LoadInstance(s_Root, "MainBar");
    ASSERT_NE(bar, nullptr);
    GetBuiltinResourceManager().RegisterBuiltinResources();
    auto* title = ScriptAt<UILabel>(*bar, "TitleLabel");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->get_trueTypeFont());
    ferrox::Ref<OndraEngine::Font> font = title->get_drawingFont();
    ASSERT_TRUE(OndraEngine::IsAlive(font));
    EXPECT_EQ(Text(font->get_name().Get()), "Arial.ttf");
    EXPECT_EQ(title->get_material().Get(), font->get_material().Get());
    GetBuiltinResourceManager().Clear();
    DestroyObjectHighLevel(bar);
    SetCurrentDirectory(std::string());
}

// A declaration that no longer matches its class fails the writing, naming the field.
TEST_F(SampleHomePrefabsTest, AChangedFieldFailsTheWriting) {
    struct Case {
        const char* className;
        size_t field;
        const char* renamed;
    };
    for (const Case& c : {Case{"MainBarView", 3, "MoreButtons"}, Case{"HomeView", 0, "Scroll"},
                          Case{"UIButton", 1, "hovered"}, Case{"LabelLocalization", 2, "hint"}}) {
        SCOPED_TRACE(c.className);
        sample_content::LayoutClassFields classes = sample_content::SampleHomeClassFields();
        ASSERT_GT(classes[c.className].size(), c.field);
        classes[c.className][c.field] = c.renamed;
        std::vector<sample_content::HomePrefab> prefabs;
        std::string error;
        EXPECT_FALSE(sample_content::SampleHomePrefabs(prefabs, classes, error));
        EXPECT_NE(error.find(c.className), std::string::npos) << error;
        EXPECT_NE(error.find(c.renamed), std::string::npos) << error;
    }
}

} // namespace
