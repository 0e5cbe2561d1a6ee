// The globe's and the PvP finishing moves' prefabs read back on the booted engine with the game's
// classes: each loads by the path its registration asks for without a layout complaint, with its
// view on the root; the globe's sphere lies on the ray layer with its collider, which a ray from
// the camera's zoomed-out mark hits through the physics scene; its regions, joints and path are
// bound; the battle's card field is the step card's own prefab, which has its reward material;
// the finishing moves' bonus-chance labels, the matchmaking screen's grids and scroll view are
// laid out.
#include "SampleContent.h"
#include "SampleGlobePrefabs.h"
#include "SampleLayout.h"
#include "SharedSample.h"

#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Files/FileUtilities.h"
#include "Core/Log/ConsoleCallbackAccess.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Fonts/FontsModule.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Persistence/PersistentManager.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/ScriptBindings/PhysicsBindings.h"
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
#include "UI/Animation/Materials/CustomWidgets.h"
#include "UI/Screens/Globe/Globe3DView.h"
#include "UI/Screens/Globe/GlobeSpots.h"
#include "UI/Screens/Pvp/Execution/ExecutionViews.h"
#include "UI/Screens/Pvp/Execution/ResultView.h"
#include "UI/Screens/Pvp/MatchmakingViews.h"
#include "UI/Screens/Pvp/PvpBattleView.h"
#include "UI/Screens/Pvp/StepCards/PvpStepCardView.h"
#include "UI/Screens/Pvp/TeamGroupViews.h"
#include "UI/Widgets/UIControls.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Physics/Physics.h"
#include "engine-api/Shaders/Material.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <unistd.h>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "SampleGlobePvpPrefabsTests",
        [](ferrox::Image& image) { Vorn::Tarnwick::Registry::RegisterGameClasses(image); },
        nullptr,
        {&ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule(), &ShadersModule(),
         &ShaderBindingsModule(), &TexturesModule(), &TextureBindingsModule(), &PhysicsModule(),
         &PhysicsBindingsModule(), &MeshesModule(), &MeshBindingsModule(), &FontsModule(),
         &TextBindingsModule()}};
    return image;
}

namespace {

namespace fs = std::filesystem;
namespace globe = Vorn::Tarnwick::UIIoC::Game::Globe;
namespace pvp = Vorn::Tarnwick::UIIoC::Game::Pvp;

class SampleGlobePvpPrefabsTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        s_Written = sample_content::tests::OpenSample("sample-globe-pvp", s_Root, s_Error);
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

GameObject* LoadInstance(const fs::path& root, const std::string& path) {
    GameObject* prefab = LoadPrefab(root, path);
    return prefab == nullptr ? nullptr : dynamic_cast<GameObject*>(CloneObject(*prefab));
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

template <class T> T* NativeOn(GameObject& go) {
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (auto* component = dynamic_cast<T*>(go.GetComponentAtIndex(i)))
            return component;
    return nullptr;
}

GameObject* Native(const ferrox::Ref<OndraEngine::Transform>& t) {
    return t ? dynamic_cast<GameObject*>(
                   FindObjectByInstanceIDLocked(t->get_gameObject()->GetInstanceID()))
             : nullptr;
}

// The player's physics manager, which the raycasts ask; colliders made meanwhile join it.
struct PhysicsScene {
    PhysicsManager* manager = nullptr;
    PhysicsScene() {
        manager = CreateObjectOfClass<PhysicsManager>(PhysicsManager::kClassID);
        manager->Reset();
        SetManagerInContext(kPhysicsManager, manager);
    }
    ~PhysicsScene() {
        SetManagerInContext(kPhysicsManager, nullptr);
        DestroySingleObject(manager);
    }
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;
};

TEST_F(SampleGlobePvpPrefabsTest, EveryPrefabLoadsWithItsViewOnTheRoot) {
    ASSERT_TRUE(s_Written) << s_Error;
    const std::pair<const char*, const char*> prefabs[] = {
        {"Globe3D", "Globe3DView"},
        {"GlobeSpotEvent", "GlobeSpotEvent"},
        {"GlobeSpotInfoEvent", "GlobeSpotInfoEvent"},
        {"GlobeSpotInfoTag", "GlobeSpotInfoTag"},
        {"Globe2D", ""},
        {"GlobeBackground", ""},
        {"ExecutionDialog", "ExecutionView"},
        {"ExecutionItem", "MoveView"},
        {"PvpExecutionResultDialog", "ResultView"},
        {"PvpStepCard", "PvpStepCardView"},
        {"PvpBattleScreen", "PvpBattleView"},
        {"PvpMatchmakingScreen", "MatchmakingView"},
    };
    for (const auto& [path, viewClass] : prefabs) {
        SCOPED_TRACE(path);
        GameObject* made = LoadInstance(s_Root, path);
        ASSERT_NE(made, nullptr);
        for (const std::string& line : Complaints())
            EXPECT_EQ(line.find("serialization layout"), std::string::npos) << line;
        if (*viewClass)
            EXPECT_NE(ViewOn(*made, viewClass), nullptr);
        DestroyObjectHighLevel(made);
    }
}

// The sphere is what the drags' rays hit: on the globe's layer, with a collider of radius 1 round
// the joints' centre; a ray from the zoomed-out camera mark at the centre hits it on its near
// side, one masked to another layer does not.
TEST_F(SampleGlobePvpPrefabsTest, TheGlobeSphereIsOnTheRayLayerAndRaysHitIt) {
    ASSERT_TRUE(s_Written) << s_Error;
    const PhysicsScene scene;
    GameObject* made = LoadInstance(s_Root, "Globe3D");
    ASSERT_NE(made, nullptr);
    auto* view = dynamic_cast<globe::Globe3DView*>(ViewOn(*made, "Globe3DView"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->tranJointH && view->tranJointV && view->tranModelRoot);
    ASSERT_TRUE(view->tranCameraZoomOut && view->tranCameraZoomIn && view->tranCameraTarget);
    ASSERT_TRUE(view->globeSpotsRoot && view->lightPos && view->tranLimbo);
    GameObject* joint = Native(view->tranJointH);
    ASSERT_NE(joint, nullptr);
    GameObject* sphere = nullptr;
    auto& at = *static_cast<Transform*>(joint->GetTransformComponent());
    for (int i = 0; i < at.GetChildCount(); ++i)
        if (std::string(at.GetChild(i)->GetGameObjectPtr()->GetName()) == "Sphere")
            sphere = at.GetChild(i)->GetGameObjectPtr();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->GetLayer(), globe::Globe3DView::LAYER_ID);
    auto* collider = NativeOn<SphereCollider>(*sphere);
    ASSERT_NE(collider, nullptr);
    EXPECT_FLOAT_EQ(collider->GetRadius(), 1.0f);
    auto* filter = NativeOn<MeshFilter>(*sphere);
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->GetSharedMeshPointer(), nullptr);
    // 32 rings of 64 segments, each edge's vertex twice.
    EXPECT_EQ(filter->GetSharedMeshPointer()->GetVertexCount(), 33 * 65);
    auto* renderer = NativeOn<MeshRenderer>(*sphere);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetMaterialCount(), 1);

    const OndraEngine::Vector3 c = view->tranCameraZoomOut->get_position();
    const OndraEngine::Vector3 centre = view->tranJointH->get_position();
    const OndraEngine::Vector3 towards = centre - c;
    const float far = std::numeric_limits<float>::infinity();
    OndraEngine::RaycastHit hit{};
    ASSERT_TRUE(OndraEngine::Physics::RaycastFrom(c, towards, &hit, far,
                                                  1 << globe::Globe3DView::LAYER_ID));
    EXPECT_NEAR((hit.get_point() - centre).magnitude(), 1.0f, 1e-3f);
    EXPECT_NEAR(hit.get_distance(), towards.magnitude() - 1.0f, 1e-3f);
    EXPECT_FALSE(OndraEngine::Physics::RaycastFrom(c, towards, &hit, far, 1));
    DestroyObjectHighLevel(made);
}

TEST_F(SampleGlobePvpPrefabsTest, TheGlobeBindsARegionPerSampleLocationAndItsPath) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* made = LoadInstance(s_Root, "Globe3D");
    ASSERT_NE(made, nullptr);
    auto* view = dynamic_cast<globe::Globe3DView*>(ViewOn(*made, "Globe3DView"));
    ASSERT_NE(view, nullptr);
    const std::vector<std::string>& ids = sample_content::SampleGlobeRegionIds();
    ASSERT_TRUE(view->regions);
    ASSERT_EQ(view->regions.Length(), static_cast<int32_t>(ids.size()));
    for (int32_t i = 0; i < view->regions.Length(); ++i) {
        SCOPED_TRACE(ids[i]);
        ASSERT_TRUE(view->regions[i]);
        EXPECT_EQ(Text(view->regions[i]->id), ids[i]);
        ASSERT_TRUE(view->regions[i]->obj);
        EXPECT_EQ(Text(view->regions[i]->obj->get_name()), ids[i]);
    }
    view->Awake();
    EXPECT_EQ(view->RegionCount(), ids.size());
    ASSERT_TRUE(view->trajectory);
    EXPECT_TRUE(view->trajectory->lineMaterial);
    EXPECT_FLOAT_EQ(view->fov, 60.0f);
    DestroyObjectHighLevel(made);
}

TEST_F(SampleGlobePvpPrefabsTest, ASpotsMarksSitOnItsAxisAndItsListsNameItsRenderers) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* made = LoadInstance(s_Root, "GlobeSpotEvent");
    ASSERT_NE(made, nullptr);
    auto* spot = dynamic_cast<globe::GlobeSpotEvent*>(ViewOn(*made, "GlobeSpotEvent"));
    ASSERT_NE(spot, nullptr);
    for (const auto& mark :
         {spot->markerTransform, spot->infoTransform, spot->tagTransform, spot->edgeTagTransform}) {
        ASSERT_TRUE(mark);
        EXPECT_GT(mark->get_localPosition().x, 1.0f);
    }
    ASSERT_TRUE(spot->activeMarkerTransform && spot->lockedMarkerTransform);
    ASSERT_TRUE(spot->renderers && spot->tagRenderers);
    EXPECT_EQ(spot->renderers.Length(), 2);
    for (int32_t i = 0; i < spot->renderers.Length(); ++i)
        EXPECT_TRUE(spot->renderers[i]);
    ASSERT_EQ(spot->tagRenderers.Length(), 1);
    EXPECT_EQ(Text(spot->tagRenderers[0]->get_gameObject()->get_name()), "Marker");
    DestroyObjectHighLevel(made);
}

// A spot's tap area: a faceless button over a box round its marker, on the default layer (the 3D
// camera draws it, the drags' ray layer leaves it out); the backdrop's box lies on the UI's
// background layer, under the 3D picture.
TEST_F(SampleGlobePvpPrefabsTest, ASpotsTapAreaAndTheBackdropTakeTheTouches) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* made = LoadInstance(s_Root, "GlobeSpotEvent");
    ASSERT_NE(made, nullptr);
    auto* spot = dynamic_cast<globe::GlobeSpotEvent*>(ViewOn(*made, "GlobeSpotEvent"));
    ASSERT_NE(spot, nullptr);
    ASSERT_TRUE(spot->button);
    GameObject* area = Native(spot->button->get_transform());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(std::string(area->GetName()), "Button");
    EXPECT_EQ(area->GetLayer(), 0);
    EXPECT_NE(NativeOn<BoxCollider>(*area), nullptr);
    EXPECT_FALSE(spot->button->tweenTarget);
    EXPECT_GT(spot->button->get_transform()->get_localPosition().x, 1.0f);
    DestroyObjectHighLevel(made);
    GameObject* backdrop = LoadInstance(s_Root, "GlobeBackground");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->GetLayer(), sample_content::kUIBackgroundLayer);
    EXPECT_NE(NativeOn<BoxCollider>(*backdrop), nullptr);
    DestroyObjectHighLevel(backdrop);
}

TEST_F(SampleGlobePvpPrefabsTest, TheBattleDealsTheStepCardPrefabWithItsButton) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* made = LoadInstance(s_Root, "PvpBattleScreen");
    ASSERT_NE(made, nullptr);
    auto* battle = dynamic_cast<pvp::PvpBattleView*>(ViewOn(*made, "PvpBattleView"));
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(battle->CardPrefabStep);
    GameObject* card = LoadPrefab(s_Root, "PvpStepCard");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(battle->CardPrefabStep->GetInstanceID(), card->GetInstanceID());
    // A card as the battle deals it: a copy, whose tap area lies under its root.
    auto* dealt = dynamic_cast<GameObject*>(CloneObject(*card));
    ASSERT_NE(dealt, nullptr);
    auto* cardView =
        dynamic_cast<pvp::StepCards::PvpStepCardView*>(ViewOn(*dealt, "PvpStepCardView"));
    ASSERT_NE(cardView, nullptr);
    auto button = cardView->get_gameObject()->GetComponentInChildren<UIButton>();
    ASSERT_TRUE(button);
    // The tap area is the card: its face spans the card's 280 x 340 frame about the card's middle,
    // under every label of the card (so the gains show on it once they fade in), and carries the
    // duel's mark, a picture of its own from the frame the card is dealt on.
    auto area = button->get_gameObject();
    auto face = area->GetComponent<UISprite>();
    ASSERT_TRUE(face);
    EXPECT_EQ(face->get_width(), 280);
    EXPECT_EQ(face->get_height(), 340);
    EXPECT_EQ(area->get_transform()->get_localPosition().x, 0.0f);
    EXPECT_EQ(area->get_transform()->get_localPosition().y, 0.0f);
    auto labels =
        cardView->get_gameObject()->GetComponentsInChildren<Vorn::UIAnimation::UILabelCustom>(true);
    ASSERT_GT(labels.Length(), 0);
    for (std::int32_t i = 0; i < labels.Length(); ++i)
        EXPECT_LT(face->get_depth(), labels[i]->get_depth());
    auto marks = area->GetComponentsInChildren<UISprite>(true);
    bool marked = false;
    for (std::int32_t i = 0; i < marks.Length(); ++i)
        marked =
            marked || (marks[i].Get() != face.Get() && marks[i]->get_depth() > face->get_depth());
    EXPECT_TRUE(marked);
    DestroyObjectHighLevel(dealt);
    DestroyObjectHighLevel(made);
}

// The finishing move's card and its result show the bonus chance in a label each; the dealt step
// card has its reward materials, whose copies its sprites and textures (over the shade shader)
// and its labels (over the shader's text variant) draw through once the battle overrides them.
TEST_F(SampleGlobePvpPrefabsTest, BonusChanceLabelsAndTheStepCardsRewardMaterial) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* item = LoadInstance(s_Root, "ExecutionItem");
    ASSERT_NE(item, nullptr);
    auto* move = dynamic_cast<pvp::Execution::MoveView*>(ViewOn(*item, "MoveView"));
    ASSERT_NE(move, nullptr);
    ASSERT_TRUE(move->BonusChanceLabels);
    ASSERT_EQ(move->BonusChanceLabels.Length(), 1);
    EXPECT_TRUE(move->BonusChanceLabels[0]);
    DestroyObjectHighLevel(item);
    GameObject* dialog = LoadInstance(s_Root, "PvpExecutionResultDialog");
    ASSERT_NE(dialog, nullptr);
    auto* result = dynamic_cast<pvp::Execution::ResultView*>(ViewOn(*dialog, "ResultView"));
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(result->BonusChanceLabels);
    ASSERT_EQ(result->BonusChanceLabels.Length(), 1);
    EXPECT_TRUE(result->BonusChanceLabels[0]);
    DestroyObjectHighLevel(dialog);

    GameObject* card = LoadInstance(s_Root, "PvpStepCard");
    ASSERT_NE(card, nullptr);
    auto* view = dynamic_cast<pvp::StepCards::PvpStepCardView*>(ViewOn(*card, "PvpStepCardView"));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->RewardMaterial);
    ASSERT_TRUE(view->RewardMaterial->get_shader());
    ASSERT_TRUE(view->RewardMaterialText);
    ASSERT_TRUE(view->RewardMaterialText->get_shader());
    EXPECT_EQ(view->RewardMaterial->get_shader()->get_name()->ToUtf8(), "Tarnwick/UI/Card Shade");
    EXPECT_EQ(view->RewardMaterialText->get_shader()->get_name()->ToUtf8(),
              "Tarnwick/UI/Card Shade Text");
    view->OverrideMaterials();
    auto sprites =
        view->get_gameObject()->GetComponentsInChildren<Vorn::UIAnimation::UISpriteCustom>(true);
    auto textures =
        view->get_gameObject()->GetComponentsInChildren<Vorn::UIAnimation::UITextureCustom>(true);
    ASSERT_GT(sprites.Length() + textures.Length(), 0);
    for (std::int32_t i = 0; i < sprites.Length(); ++i)
        EXPECT_TRUE(sprites[i]->get_overrideMaterial());
    for (std::int32_t i = 0; i < textures.Length(); ++i)
        EXPECT_TRUE(textures[i]->get_overrideMaterial());
    auto labels =
        view->get_gameObject()->GetComponentsInChildren<Vorn::UIAnimation::UILabelCustom>(true);
    ASSERT_GT(labels.Length(), 0);
    for (std::int32_t i = 0; i < labels.Length(); ++i) {
        ASSERT_TRUE(labels[i]->get_overrideMaterial());
        EXPECT_EQ(labels[i]->get_overrideMaterial()->get_shader().Get(),
                  view->RewardMaterialText->get_shader().Get());
    }
    EXPECT_NO_THROW(view->SetShadeFactor(0.25f));
    DestroyObjectHighLevel(card);
}

TEST_F(SampleGlobePvpPrefabsTest, TheMatchmakingScreenHasItsGridsAndScrollView) {
    ASSERT_TRUE(s_Written) << s_Error;
    GameObject* made = LoadInstance(s_Root, "PvpMatchmakingScreen");
    ASSERT_NE(made, nullptr);
    auto* view = dynamic_cast<pvp::MatchmakingView*>(ViewOn(*made, "MatchmakingView"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->OpponentsGrid);
    EXPECT_TRUE(view->RanksGrid);
    EXPECT_TRUE(view->ScrollView);
    DestroyObjectHighLevel(made);
}

// A squad group is spawned outside the screen's panel and then put under the battle's table: it
// carries a panel of its own, so both sides' grids are stored shown, each over its visibility
// provider, which finds that panel as it is enabled.
template <class TGroup> void ExpectBothGridsShown(GameObject& made, const char* viewClass) {
    auto* group = dynamic_cast<TGroup*>(ViewOn(made, viewClass));
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->get_gameObject()->template GetComponent<UIPanel>());
    for (const auto& grid : {group->OurGrid, group->TheirGrid}) {
        ASSERT_TRUE(grid);
        EXPECT_TRUE(grid->get_gameObject()->get_activeSelf());
    }
    ASSERT_TRUE(group->OurVisibilityProvider && group->TheirVisibilityProvider);
    EXPECT_EQ(group->OurVisibilityProvider->get_transform()->get_parent()->get_gameObject(),
              group->OurGrid->get_gameObject());
    EXPECT_EQ(group->TheirVisibilityProvider->get_transform()->get_parent()->get_gameObject(),
              group->TheirGrid->get_gameObject());
}

TEST_F(SampleGlobePvpPrefabsTest, TheSquadGroupsShowBothGridsUnderAPanelOfTheirOwn) {
    ASSERT_TRUE(s_Written) << s_Error;
    Complaints().clear();
    for (const char* path : {"PvpAgentGroup", "PvpGearGroup"}) {
        SCOPED_TRACE(path);
        GameObject* made = LoadInstance(s_Root, path);
        ASSERT_NE(made, nullptr);
        if (std::string(path) == "PvpAgentGroup")
            ExpectBothGridsShown<pvp::AgentGroupView>(*made, "AgentGroupView");
        else
            ExpectBothGridsShown<pvp::GearGroupView>(*made, "GearGroupView");
        DestroyObjectHighLevel(made);
    }
    for (const std::string& line : Complaints())
        EXPECT_EQ(line.find("requires UIPanel"), std::string::npos) << line;
}

} // namespace

namespace pvp_rows {

// The box of a widget's corners in `space`'s local coordinates.
struct Box {
    float left, bottom, right, top;
};
Box BoxIn(UIWidget& widget, OndraEngine::Transform& space) {
    auto corners = widget.get_localCorners();
    const OndraEngine::Matrix4x4 m =
        space.get_worldToLocalMatrix() * widget.get_transform()->get_localToWorldMatrix();
    Box box{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
            std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (std::int32_t i = 0; i < 4; ++i) {
        const OndraEngine::Vector3 p = m.MultiplyPoint3x4(corners[i]);
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.top = std::max(box.top, p.y);
    }
    return box;
}

// Two items of `itemPath` put under the group's grid as its binding puts them (named by their
// index, shown), then the one reposition the binding asks for after the change.
template <class TGroup, class TItem>
void ExpectItemsInTheirRows(const fs::path& root, const char* groupPath, const char* groupClass,
                            const char* itemPath, const char* itemClass, float headerHeight) {
    SCOPED_TRACE(groupPath);
    GameObject* made = LoadInstance(root, groupPath);
    ASSERT_NE(made, nullptr);
    auto* group = dynamic_cast<TGroup*>(ViewOn(*made, groupClass));
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->OurGrid && group->BoundingWidget);
    // A grid is stored as it rests between its repositions: disabled, so it places at once.
    EXPECT_FALSE(group->OurGrid->get_enabled());
    OndraEngine::Transform& grid = *group->OurGrid->get_transform().Get();
    std::vector<GameObject*> items;
    for (int index = 0; index < 2; ++index) {
        GameObject* item = LoadInstance(root, itemPath);
        ASSERT_NE(item, nullptr);
        items.push_back(item);
        auto* view = dynamic_cast<TItem*>(ViewOn(*item, itemClass));
        ASSERT_NE(view, nullptr);
        auto go = view->get_gameObject();
        go->set_name(ferrox::NewString(index == 0 ? "000" : "001").Get());
        go->get_transform()->SetParent(&grid, false);
        go->SetActive(true);
    }
    group->OurGrid->Reposition();
    // Each item's widgets lie inside its own row of the grid's column, at once.
    const float row = group->OurGrid->cellHeight;
    const float half = group->OurGrid->cellWidth / 2.0f;
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        auto* view = dynamic_cast<TItem*>(ViewOn(*items[index], itemClass));
        int counted = 0;
        for (const ferrox::Ref<UIWidget>& widget :
             view->get_gameObject()->template GetComponentsInChildren<UIWidget>(true)) {
            ++counted;
            const Box box = BoxIn(*widget.Get(), grid);
            EXPECT_LE(box.top, -row * static_cast<float>(index));
            EXPECT_GE(box.bottom, -row * static_cast<float>(index + 1));
            EXPECT_GE(box.left, -half);
            EXPECT_LE(box.right, half);
        }
        EXPECT_GT(counted, 0);
    }
    // The group's ground grows downwards from its top, which stays the header's height above the
    // grid's first row, whatever the rows the view sizes it to.
    OndraEngine::Transform& own = *group->get_transform().Get();
    const float top = BoxIn(*group->BoundingWidget.Get(), own).top;
    const float gridTop = grid.get_localPosition().y;
    EXPECT_FLOAT_EQ(top - gridTop, headerHeight);
    group->BoundingWidget->set_height(static_cast<std::int32_t>(3 * row + headerHeight + 32));
    EXPECT_FLOAT_EQ(BoxIn(*group->BoundingWidget.Get(), own).top, top);
    for (GameObject* item : items)
        DestroyObjectHighLevel(item);
    DestroyObjectHighLevel(made);
}

} // namespace pvp_rows

TEST_F(SampleGlobePvpPrefabsTest, TheSquadGroupsPlaceTheirItemsInTheirRowsUnderTheHeader) {
    ASSERT_TRUE(s_Written) << s_Error;
    pvp_rows::ExpectItemsInTheirRows<pvp::AgentGroupView, pvp::PvpAgentItemView>(
        s_Root, "PvpAgentGroup", "AgentGroupView", "PvpAgentItem", "PvpAgentItemView",
        static_cast<float>(pvp::AgentGroupView::HeaderHeight));
    pvp_rows::ExpectItemsInTheirRows<pvp::GearGroupView, pvp::PvpGearItemView>(
        s_Root, "PvpGearGroup", "GearGroupView", "PvpGearItem", "PvpGearItemView",
        static_cast<float>(pvp::GearGroupView::HeaderHeight));
}
