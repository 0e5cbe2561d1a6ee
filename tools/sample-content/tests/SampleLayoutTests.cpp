// The scene layout prefab read back on the booted engine with the widget kit's and the
// post-processing's classes: it loads by its resource path from "sharedassets0.assets",
// instantiates, and every object the layout registration looks up is found under its name with
// the components taken from it, the behaviours bound to their classes and carrying their stored
// fields.
#include "SampleContent.h"
#include "SampleLayout.h"

#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Files/FileUtilities.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Persistence/PersistentManager.h"
#include "Player/ResourceManager.h"
#include "PostProcessing/ColorCorrectionSettings.h"
#include "PostProcessing/PostProcessConfiguration.h"
#include "PostProcessing/PostProcessManager.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Math/AnimationCurve.h"

#include <filesystem>
#include <unistd.h>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{"SampleLayoutTests",
                                          [](ferrox::Image& image) {
                                              RegisterWidgetKitClasses(image);
                                              PostProcessing::RegisterPostProcessingClasses(image);
                                          },
                                          nullptr,
                                          {&ScriptFieldsModule(), &CameraModule(),
                                           &CameraBindingsModule(), &TextureBindingsModule()}};
    return image;
}

namespace {

namespace fs = std::filesystem;

class SampleLayoutTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        s_Root = fs::temp_directory_path() / ("sample-layout-" + std::to_string(getpid()));
        fs::remove_all(s_Root);
        s_Written = sample_content::WriteSampleContent(s_Root.string(), s_Error, {});
        EngineApiTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        EngineApiTest::TearDownTestSuite();
        fs::remove_all(s_Root);
    }
    static inline fs::path s_Root;
    static inline bool s_Written = false;
    static inline std::string s_Error;
};

std::string FileOf(int32_t instanceID) {
    PersistentManager& persistent = *GetPersistentManager();
    ObjectIdentifier identifier;
    if (!persistent.GetRemapper().InstanceIDToIdentifier(instanceID, identifier) ||
        identifier.serializedFileIndex == -1)
        return std::string();
    return persistent.PathIndexToPathName(identifier.serializedFileIndex);
}

// The object at a '/'-separated path of child names under `from`; null when one is missing.
GameObject* Find(Transform& from, const std::string& path) {
    Transform* at = &from;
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

FerroxBehaviour* BehaviourOf(GameObject& go, const char* className) {
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<FerroxBehaviour*>(go.GetComponentAtIndex(i)))
            if (behaviour->GetScript() != nullptr &&
                behaviour->GetScript()->GetScriptClassName() == className)
                return behaviour;
    return nullptr;
}

template <class T> T* InstanceOf(FerroxBehaviour* behaviour) {
    return behaviour == nullptr
               ? nullptr
               : dynamic_cast<T*>(static_cast<System::Object*>(behaviour->GetInstance()));
}

TEST_F(SampleLayoutTest, TheLayoutInstantiatesWithEveryObjectTheRegistrationLooksUp) {
    ASSERT_TRUE(s_Written) << s_Error;
    const std::string data = (s_Root / "Data").string();
    SetCurrentDirectory(data);
    PersistentManager& persistent = *GetPersistentManager();
    persistent.AddAllowedRoot(data);
    auto* resources = dynamic_cast<ResourceManager*>(
        persistent.ReadObject(persistent.InstanceIDFromPathAndLocalID("mainData", 7)));
    ASSERT_NE(resources, nullptr);
    const ResourceManager::Range range = resources->GetPathRange("baked/uiscenelayout");
    ASSERT_NE(range.first, range.second);
    auto* prefab = dynamic_cast<GameObject*>(persistent.ReadObject(range.first->second.instanceID));
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(FileOf(prefab->GetInstanceID()), "sharedassets0.assets");
    EXPECT_EQ(std::string(prefab->GetName()), "UISceneLayout");

    Transform& stored = *static_cast<Transform*>(prefab->GetTransformComponent());
    auto* layout = dynamic_cast<GameObject*>(CloneObject(*prefab));
    ASSERT_NE(layout, nullptr);
    Transform& root = *static_cast<Transform*>(layout->GetTransformComponent());

    constexpr int kCamera = Camera::kClassID;
    struct Expected {
        const char* path; // under the layout's root
        std::vector<int> engineComponents;
        std::vector<const char*> behaviours; // class names, in order
    };
    const Expected table[] = {
        {"UI2D", {}, {"UIRoot"}},
        {"UI2D/CameraUI2DBackground", {kCamera}, {}},
        {"UI2D/CameraUI2DForeground", {kCamera}, {"UICamera"}},
        {"UI2D/CameraUI2DBehind3D", {kCamera}, {}},
        {"UI2D/ClickBlocker", {}, {}},
        {"UI2D/ScreenBlocker", {}, {}},
        {"UI2D/BlurPanel", {}, {}},
        {"UI2D/DragEventProvider/Collider", {}, {"DragEventProvider"}},
        {"Camera3D",
         {kCamera},
         {"PostProcessConfiguration", "ColorCorrectionPostEffectSettings",
          "BloomPostEffectSettings", "PostProcessManager"}},
        {"AudioManager", {}, {"AudioManager"}},
        {"AudioEventListener", {}, {"AudioEventListener"}},
    };
    for (const Expected& expected : table) {
        SCOPED_TRACE(expected.path);
        GameObject* go = Find(root, expected.path);
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(go->IsSelfActive());
        ASSERT_EQ(go->GetComponentCount(), static_cast<int>(1 + expected.engineComponents.size() +
                                                            expected.behaviours.size()));
        EXPECT_EQ(go->GetComponentClassIDAtIndex(0), Transform::kClassID);
        for (size_t i = 0; i < expected.engineComponents.size(); ++i)
            EXPECT_EQ(go->GetComponentClassIDAtIndex(static_cast<int>(1 + i)),
                      expected.engineComponents[i]);
        for (const char* className : expected.behaviours) {
            FerroxBehaviour* behaviour = BehaviourOf(*go, className);
            ASSERT_NE(behaviour, nullptr) << className;
            // Enabled as stored (a behaviour may switch itself off when it wakes: the
            // post-processing does without a compose shader).
            EXPECT_TRUE(BehaviourOf(*Find(stored, expected.path), className)->GetEnabled());
            EXPECT_EQ(behaviour->GetScript()->GetAssemblyName(), "Tarnwick.dll");
        }
    }
    EXPECT_EQ(Find(root, "BlurPanel"), nullptr) << "the blur panel is a child of UI2D";

    // The UI cameras draw in order over the 3D camera, orthographic, keeping its picture.
    struct Lens {
        const char* path;
        bool orthographic;
        float depth;
    };
    for (const Lens& lens :
         {Lens{"UI2D/CameraUI2DBackground", true, -1.0f},
          Lens{"UI2D/CameraUI2DBehind3D", true, -0.5f},
          Lens{"UI2D/CameraUI2DForeground", true, 2.0f}, Lens{"Camera3D", false, 0.0f}}) {
        SCOPED_TRACE(lens.path);
        auto* camera =
            static_cast<Camera*>(Find(root, lens.path)->QueryComponentOfClass(Camera::kClassID));
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->GetOrthographic(), lens.orthographic);
        EXPECT_EQ(camera->GetDepth(), lens.depth);
        EXPECT_EQ(camera->GetClearFlags(), lens.orthographic ? kClearDepthOnly : kClearSolidColor);
    }

    // The behaviours are the game's classes, with the stored fields the sample declares.
    auto* uiRoot = InstanceOf<UIRoot>(BehaviourOf(*Find(root, "UI2D"), "UIRoot"));
    ASSERT_NE(uiRoot, nullptr);
    EXPECT_EQ(uiRoot->scalingStyle, UIRootScaling::FixedSize);
    EXPECT_EQ(uiRoot->manualHeight, 720);
    EXPECT_EQ(uiRoot->minimumHeight, 320);
    EXPECT_EQ(uiRoot->maximumHeight, 1536);
    auto* uiCamera =
        InstanceOf<UICamera>(BehaviourOf(*Find(root, "UI2D/CameraUI2DForeground"), "UICamera"));
    ASSERT_NE(uiCamera, nullptr);
    EXPECT_EQ(uiCamera->eventReceiverMask, -1);
    EXPECT_TRUE(uiCamera->useMouse && uiCamera->useTouch && uiCamera->allowMultiTouch &&
                uiCamera->useKeyboard && uiCamera->useController);
    EXPECT_EQ(uiCamera->mouseDragThreshold, 4.0f);
    EXPECT_EQ(uiCamera->mouseClickThreshold, 10.0f);
    EXPECT_EQ(uiCamera->touchDragThreshold, 40.0f);
    EXPECT_EQ(uiCamera->touchClickThreshold, 40.0f);
    // The 3D camera's post-processing: the manager's default configuration is the
    // configuration beside it (the clone's own), which finds its two settings on the object.
    GameObject& camera3D = *Find(root, "Camera3D");
    auto* manager =
        InstanceOf<PostProcessing::PostProcessManager>(BehaviourOf(camera3D, "PostProcessManager"));
    auto* configuration = InstanceOf<PostProcessing::PostProcessConfiguration>(
        BehaviourOf(camera3D, "PostProcessConfiguration"));
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(manager->defaultConfiguration.Get(), configuration);
    EXPECT_EQ(manager->composeShader, nullptr);
    EXPECT_FALSE(manager->captureDepth);
    EXPECT_EQ(manager->debugOutput, PostProcessing::DebugOutput::Nothing);
    EXPECT_EQ(configuration->SharedConfiguration, nullptr);
    EXPECT_EQ(configuration->GetPostEffectTypes(),
              (std::vector<std::string>{"ColorCorrectionPostEffect", "BloomPostEffect"}));
    auto* colors = dynamic_cast<PostProcessing::ColorCorrectionPostEffectSettings*>(
        configuration->GetSettings("ColorCorrectionPostEffect"));
    ASSERT_NE(colors, nullptr);
    ASSERT_NE(colors->red, nullptr);
    EXPECT_FLOAT_EQ(colors->red->Evaluate(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(colors->contrast, 1.0f);
    EXPECT_FLOAT_EQ(colors->gamma, 1.0f);
    auto* bloom = dynamic_cast<PostProcessing::BloomPostEffectSettings*>(
        configuration->GetSettings("BloomPostEffect"));
    ASSERT_NE(bloom, nullptr);
    EXPECT_TRUE(bloom->IsEnabled());
    EXPECT_EQ(bloom->blurQuality, PostProcessing::BloomPostEffectSettings::BlurQuality::Medium);
    EXPECT_FLOAT_EQ(bloom->blackThreshold, 0.6f);
    EXPECT_FLOAT_EQ(bloom->intensity, 0.5f);
    EXPECT_FLOAT_EQ(bloom->saturation.y, 0.587f);
    EXPECT_EQ(Logged().find("corrupted"), std::string::npos) << Logged();
    // Waking the layout reaches the engine's calls the player binds (the colour correction
    // makes its ramp texture).
    EXPECT_EQ(Logged().find("MissingMethodException"), std::string::npos) << Logged();

    DestroyObjectHighLevel(layout);
    SetCurrentDirectory(std::string());
}

TEST(SampleLayout, EveryNamedObjectIsDeclaredOnce) {
    sample_content::LayoutNode root;
    std::string error;
    ASSERT_TRUE(sample_content::SampleSceneLayout(root, error)) << error;
    std::vector<std::string> names;
    std::function<void(const sample_content::LayoutNode&)> walk =
        [&](const sample_content::LayoutNode& node) {
            names.push_back(node.name);
            for (const auto& child : node.children)
                walk(child);
        };
    walk(root);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end())
        << "a name the registration looks up is ambiguous";
}

} // namespace
