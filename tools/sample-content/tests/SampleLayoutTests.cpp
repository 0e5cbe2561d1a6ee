// The scene layout prefab read back on the booted engine with the widget kit's and the
// post-processing's and the shell's scene classes: it loads by its resource path from
// "sharedassets0.assets", instantiates, and every object the layout registration looks up is found
// under its name with the components taken from it, the behaviours bound to their classes and
// carrying their stored fields; the camera steering and the blur work on what the layout holds.
#include "SampleContent.h"
#include "SampleLayout.h"
#include "ScriptFieldBytes.h"
#include "SharedSample.h"

#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectTypeTree.h"
#include "Core/BaseObject/TagManager.h"
#include "Core/Files/FileUtilities.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Persistence/PersistentManager.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsModule.h"
#include "Player/ResourceManager.h"
#include "PostProcessing/ColorCorrectionSettings.h"
#include "PostProcessing/PostProcessConfiguration.h"
#include "PostProcessing/PostProcessManager.h"
#include "PostProcessing/PostProcessShaders.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/TypeTree.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "UI/Shell/Scene/BlurUpdater.h"
#include "UI/Shell/Scene/CameraSteering.h"
#include "UI/Shell/Scene/SceneBehaviours.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Math/AnimationCurve.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Textures/Texture2D.h"

#include <filesystem>
#include <functional>
#include <map>
#include <unistd.h>

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "SampleLayoutTests",
        [](ferrox::Image& image) {
            RegisterWidgetKitClasses(image);
            PostProcessing::RegisterPostProcessingClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterSceneBehaviourClasses(image);
        },
        nullptr,
        {&ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule(), &TextureBindingsModule(),
         &ShadersModule(), &ShaderBindingsModule(), &MeshesModule(), &MeshBindingsModule(),
         &PhysicsModule()}};
    return image;
}

namespace TARNWICK_TEST_UNIT {

namespace fs = std::filesystem;
namespace scene = Vorn::Tarnwick::UIIoC::Game::Common;

class SampleLayoutTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        s_Written = sample_content::tests::OpenSample("sample-layout", s_Root, s_Error);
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
    // As the player finds the built-in resource file beside the data files.
    persistent.SetPathRemap("library/ondra default resources", data + "/ondra default resources");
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
    struct Behaviour {
        Behaviour(const char* name, bool on = true) : className(name), enabled(on) {}
        const char* className;
        bool enabled; // as stored
    };
    constexpr bool kOff = false;
    struct Expected {
        const char* path; // under the layout's root
        std::vector<int> engineComponents;
        std::vector<Behaviour> behaviours; // in order
        bool active = true;                // as stored
    };
    const Expected table[] = {
        {"UI2D", {}, {"UIRoot"}},
        {"UI2D/CameraUI2DBackground", {kCamera}, {}},
        {"UI2D/CameraUI2DForeground", {kCamera}, {"UICamera"}},
        {"UI2D/CameraUI2DBehind3D", {kCamera}, {}},
        // Off until a dialog opens: its box takes the taps beside the dialog, its dim (a sprite
        // of the layout's own atlas) drawn under the dialog by its panel, which goes under
        // the dialog each time it opens.
        {"UI2D/ClickBlocker", {BoxCollider::kClassID}, {"UIPanel", "UISprite", "UIUnderTop"}, kOff},
        {"UI2D/ScreenBlocker", {}, {}},
        {"UI2D/BlurPanel", {}, {{"UITexture", kOff}, {"BlurUpdater", kOff}, "UIPanel"}},
        {"UI2D/DragEventProvider/Collider", {}, {"DragEventProvider"}},
        {"Camera3D",
         {kCamera},
         {"PostProcessConfiguration",
          // Off until the globe shows the 3D camera's picture.
          {"ColorCorrectionPostEffectSettings", kOff},
          {"BloomPostEffectSettings", kOff},
          "PostProcessManager",
          {"TweenPosition", kOff},
          {"TweenRotation", kOff},
          {"TweenFOV", kOff},
          "CameraSteering"}},
        {"AudioManager", {}, {"AudioManager"}},
        {"AudioEventListener", {}, {"AudioEventListener"}},
    };
    for (const Expected& expected : table) {
        SCOPED_TRACE(expected.path);
        GameObject* go = Find(root, expected.path);
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->IsSelfActive(), expected.active);
        ASSERT_EQ(go->GetComponentCount(), static_cast<int>(1 + expected.engineComponents.size() +
                                                            expected.behaviours.size()));
        EXPECT_EQ(go->GetComponentClassIDAtIndex(0), Transform::kClassID);
        for (size_t i = 0; i < expected.engineComponents.size(); ++i)
            EXPECT_EQ(go->GetComponentClassIDAtIndex(static_cast<int>(1 + i)),
                      expected.engineComponents[i]);
        for (size_t i = 0; i < expected.behaviours.size(); ++i) {
            const Behaviour& b = expected.behaviours[i];
            FerroxBehaviour* behaviour = BehaviourOf(*go, b.className);
            ASSERT_NE(behaviour, nullptr) << b.className;
            EXPECT_EQ(
                go->GetComponentAtIndex(static_cast<int>(1 + expected.engineComponents.size() + i)),
                behaviour)
                << b.className << " in its place";
            // Enabled as stored (a behaviour may switch itself off when it wakes).
            EXPECT_EQ(BehaviourOf(*Find(stored, expected.path), b.className)->GetEnabled(),
                      b.enabled)
                << b.className;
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
    // Its compose shader is the built-in one, with every variant the effects switch on; so it
    // stays on when the layout wakes.
    ASSERT_NE(manager->composeShader, nullptr);
    auto* compose = dynamic_cast<Shader*>(
        FindObjectByInstanceIDNoLock(manager->composeShader->GetInstanceID()));
    ASSERT_NE(compose, nullptr);
    EXPECT_EQ(manager->composeShader->GetInstanceID(),
              persistent.InstanceIDFromPathAndLocalID("library/ondra default resources",
                                                      sample_content::kComposeShaderLocalID));
    EXPECT_EQ(compose->GetScriptClassName(), PostProcessing::COMPOSE_SHADER);
    EXPECT_TRUE(BehaviourOf(camera3D, "PostProcessManager")->GetEnabled());
    EXPECT_EQ(Logged().find("disabling"), std::string::npos) << Logged();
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
    EXPECT_FALSE(bloom->IsEnabled());
    EXPECT_EQ(bloom->blurQuality, PostProcessing::BloomPostEffectSettings::BlurQuality::Medium);
    EXPECT_FLOAT_EQ(bloom->blackThreshold, 0.6f);
    EXPECT_FLOAT_EQ(bloom->intensity, 0.5f);
    EXPECT_FLOAT_EQ(bloom->saturation.y, 0.587f);

    // The steering took the tweeners and the camera of its object when it woke; they stay off
    // until it starts a tween, which keeps the stored curve, style and space.
    auto* steering = InstanceOf<scene::CameraSteering>(BehaviourOf(camera3D, "CameraSteering"));
    auto* tweenPos = InstanceOf<TweenPosition>(BehaviourOf(camera3D, "TweenPosition"));
    auto* tweenRot = InstanceOf<TweenRotation>(BehaviourOf(camera3D, "TweenRotation"));
    auto* tweenFOV = InstanceOf<TweenFOV>(BehaviourOf(camera3D, "TweenFOV"));
    ASSERT_TRUE(steering && tweenPos && tweenRot && tweenFOV);
    EXPECT_EQ(steering->_tweenPos.Get(), tweenPos);
    EXPECT_EQ(steering->_tweenRot.Get(), tweenRot);
    EXPECT_EQ(steering->_tweenFOV.Get(), tweenFOV);
    auto* camera3DCamera = static_cast<Camera*>(camera3D.QueryComponentOfClass(Camera::kClassID));
    ASSERT_NE(steering->_camera, nullptr);
    EXPECT_EQ(steering->_camera->GetInstanceID(), camera3DCamera->GetInstanceID());
    for (UITweener* tween : std::initializer_list<UITweener*>{tweenPos, tweenRot, tweenFOV}) {
        EXPECT_FALSE(tween->get_enabled());
        EXPECT_EQ(tween->method, UITweenerMethod::Linear);
        EXPECT_EQ(tween->style, UITweenerStyle::Once);
        ASSERT_NE(tween->animationCurve, nullptr);
        EXPECT_FLOAT_EQ(tween->animationCurve->Evaluate(0.3f), 0.3f);
        EXPECT_TRUE(tween->ignoreTimeScale);
        EXPECT_FLOAT_EQ(tween->delay, 0.0f);
        EXPECT_FLOAT_EQ(tween->duration, 1.0f);
        EXPECT_EQ(tween->tweenGroup, 0);
        // The steering's end handler, added when it woke.
        ASSERT_NE(tween->onFinished, nullptr);
        EXPECT_EQ(tween->onFinished->get_Count(), 1);
    }
    EXPECT_TRUE(tweenPos->worldSpace);
    EXPECT_FLOAT_EQ(tweenFOV->from, 60.0f);
    steering->TweenFOV(30.0f, 0.5f);
    EXPECT_TRUE(tweenFOV->get_enabled());
    EXPECT_FLOAT_EQ(tweenFOV->from, camera3DCamera->GetFov());
    EXPECT_FLOAT_EQ(tweenFOV->to, 30.0f);
    EXPECT_FLOAT_EQ(tweenFOV->duration, 0.5f);
    steering->SetVFov(45.0f);
    EXPECT_FLOAT_EQ(camera3DCamera->GetFov(), 45.0f);

    // The blur on the panel refers to the clone's texture widget, manager and cameras, and to
    // the two pass materials over the built-in blur pass.
    GameObject& panel = *Find(root, "UI2D/BlurPanel");
    auto* blur = InstanceOf<scene::BlurUpdater>(BehaviourOf(panel, "BlurUpdater"));
    auto* texture = InstanceOf<UITexture>(BehaviourOf(panel, "UITexture"));
    ASSERT_TRUE(blur && texture);
    EXPECT_EQ(blur->texture.Get(), texture);
    // The widget draws the whole picture through the kit's plain built-in shader; the panel
    // beside it draws it once it has a picture.
    ASSERT_NE(texture->get_shader(), nullptr);
    EXPECT_EQ(texture->get_shader()->GetInstanceID(),
              persistent.InstanceIDFromPathAndLocalID("library/ondra default resources", 9101));
    auto* widgetShader =
        dynamic_cast<Shader*>(FindObjectByInstanceIDNoLock(texture->get_shader()->GetInstanceID()));
    ASSERT_NE(widgetShader, nullptr);
    EXPECT_EQ(widgetShader->GetScriptClassName(), "Unlit/Transparent Colored");
    EXPECT_EQ(texture->get_material(), nullptr) << "no picture yet";
    const OndraEngine::Rect uv = texture->get_uvRect();
    EXPECT_EQ(std::vector<float>({uv.m_XMin, uv.m_YMin, uv.m_Width, uv.m_Height}),
              std::vector<float>({0.0f, 0.0f, 1.0f, 1.0f}));
    // It covers the 720-unit-high screen at any phone's aspect.
    EXPECT_EQ(texture->get_height(), 720);
    EXPECT_GE(texture->get_width(), 1600);
    auto* blurPanel = InstanceOf<UIPanel>(BehaviourOf(panel, "UIPanel"));
    ASSERT_NE(blurPanel, nullptr);
    blurPanel->Refresh();
    EXPECT_EQ(blurPanel->get_drawCallCount(), 0);
    {
        auto picture = ferrox::New<OndraEngine::Texture2D>();
        picture->Ctor(2, 2);
        texture->set_mainTexture(picture);
        texture->set_enabled(true);
        blurPanel->Refresh();
        EXPECT_EQ(blurPanel->get_drawCallCount(), 1);
        ASSERT_NE(texture->get_material(), nullptr);
        EXPECT_EQ(texture->get_material()->get_shader().Get(), texture->get_shader().Get());
        texture->set_enabled(false);
        texture->set_mainTexture(nullptr);
        blurPanel->Refresh();
        EXPECT_EQ(blurPanel->get_drawCallCount(), 0);
    }
    EXPECT_EQ(blur->manager.Get(), manager);
    const auto cameraOf = [&](const char* path) {
        return Find(root, path)->QueryComponentOfClass(Camera::kClassID)->GetInstanceID();
    };
    ASSERT_TRUE(blur->cameraBehind3D && blur->camera3D && blur->cameraUI);
    EXPECT_EQ(blur->cameraBehind3D->GetInstanceID(), cameraOf("UI2D/CameraUI2DBehind3D"));
    EXPECT_EQ(blur->camera3D->GetInstanceID(), cameraOf("Camera3D"));
    EXPECT_EQ(blur->cameraUI->GetInstanceID(), cameraOf("UI2D/CameraUI2DBackground"));
    // The UI draws once: the foreground camera draws the UI's layer, the background cameras what
    // a blur puts behind it, the 3-D camera neither. The 2D UI is on the UI's layer, the 3-D
    // camera on the default one.
    const uint32_t foreground = 1u << sample_content::kUIForegroundLayer;
    const uint32_t background = 1u << sample_content::kUIBackgroundLayer;
    for (const auto& [path, mask] : {std::pair{"UI2D/CameraUI2DForeground", foreground},
                                     std::pair{"UI2D/CameraUI2DBackground", background},
                                     std::pair{"UI2D/CameraUI2DBehind3D", background},
                                     std::pair{"Camera3D", ~(foreground | background)}}) {
        SCOPED_TRACE(path);
        auto* camera =
            static_cast<Camera*>(Find(root, path)->QueryComponentOfClass(Camera::kClassID));
        EXPECT_EQ(camera->GetCullingMask(), mask);
    }
    for (const char* path : {"UI2D", "UI2D/BlurPanel", "UI2D/DragEventProvider/Collider"})
        EXPECT_EQ(Find(root, path)->GetLayer(), sample_content::kUIForegroundLayer) << path;
    EXPECT_EQ(Find(root, "Camera3D")->GetLayer(), 0);
    // The tag manager names both layers (the writer puts the managers other than its own from
    // path ID 20 on, in slot order).
    ASSERT_NE(persistent.ReadObject(
                  persistent.InstanceIDFromPathAndLocalID("mainData", 20 + kTagManager)),
              nullptr);
    EXPECT_EQ(TagManager::NameToLayer("UIForeground"), sample_content::kUIForegroundLayer);
    EXPECT_EQ(TagManager::NameToLayer("UIBackground"), sample_content::kUIBackgroundLayer);
    const int32_t blurPass =
        persistent.InstanceIDFromPathAndLocalID("library/ondra default resources", 9139);
    for (const auto& [name, material] :
         {std::pair{"BlurPassV", blur->materialV}, std::pair{"BlurPassH", blur->materialH}}) {
        SCOPED_TRACE(name);
        ASSERT_NE(material, nullptr);
        auto* native =
            dynamic_cast<Ondra::Material*>(FindObjectByInstanceIDNoLock(material->GetInstanceID()));
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(std::string(native->GetName()), name);
        EXPECT_EQ(FileOf(native->GetInstanceID()), "sharedassets0.assets");
        EXPECT_EQ(native->GetShaderPPtr().GetInstanceID(), blurPass);
        ASSERT_NE(native->GetShaderPPtr().Resolve(), nullptr);
        EXPECT_EQ(std::string(native->GetShader()->GetName()), "Tarnwick/UI/Blur Background Pass");
    }
    // The dialogs' blur appearance switches the updater: enabling it copies the pass materials
    // (the picture follows at the end of the frame), disabling it gives the cameras back and
    // hides the widget.
    blur->set_enabled(true);
    ASSERT_NE(blur->_materialV, nullptr);
    ASSERT_NE(blur->_materialH, nullptr);
    EXPECT_NE(blur->_materialV->GetInstanceID(), blur->materialV->GetInstanceID());
    blur->set_enabled(false);
    EXPECT_EQ(blur->_materialV, nullptr);
    EXPECT_TRUE(blur->camera3D->get_enabled());
    EXPECT_TRUE(blur->cameraUI->get_enabled());
    EXPECT_FALSE(texture->get_enabled());

    // The click blocker's sprite is the layout atlas's "White" over any phone's screen, through
    // the blocker's own panel, tinted black at 60 %: the one dim behind the dialogs (a stacked
    // dialog carries none of its own); its box as large takes every tap beside a dialog.
    GameObject& blocker = *Find(root, "UI2D/ClickBlocker");
    auto* dim = InstanceOf<UISprite>(BehaviourOf(blocker, "UISprite"));
    ASSERT_NE(dim, nullptr);
    ASSERT_NE(dim->get_atlas(), nullptr);
    EXPECT_EQ(dim->get_atlas()->get_gameObject()->GetInstanceID(),
              Find(root, "Atlas")->GetInstanceID());
    ASSERT_NE(dim->get_spriteName(), nullptr);
    EXPECT_EQ(dim->get_spriteName()->ToUtf8(), "White");
    EXPECT_GE(dim->get_width(), 1600);
    EXPECT_GE(dim->get_height(), 720);
    EXPECT_FLOAT_EQ(dim->get_alpha(), sample_content::kDialogDimAlpha);
    EXPECT_EQ(dim->get_color().r, 0.0f);
    EXPECT_EQ(dim->get_color().g, 0.0f);
    EXPECT_EQ(dim->get_color().b, 0.0f);
    auto* box = static_cast<BoxCollider*>(blocker.QueryComponentOfClass(BoxCollider::kClassID));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetSize().x, float(dim->get_width()));
    EXPECT_EQ(box->GetSize().y, float(dim->get_height()));

    // The engine stores exactly the fields the tool's checks list, for every class the layout
    // writes a record of (its own selection over the registered class: the behaviour's type
    // tree, script fields after the behaviour's own).
    std::map<std::string, std::vector<std::string>> unseen =
        sample_content::SampleLayoutClassFields();
    std::function<void(Transform&)> walk = [&](Transform& at) {
        GameObject& go = *at.GetGameObjectPtr();
        for (int i = 0; i < go.GetComponentCount(); ++i) {
            auto* behaviour = dynamic_cast<FerroxBehaviour*>(go.GetComponentAtIndex(i));
            if (behaviour == nullptr || behaviour->GetScript() == nullptr)
                continue;
            const auto listed = unseen.find(behaviour->GetScript()->GetScriptClassName());
            if (listed == unseen.end())
                continue;
            TypeTree tree;
            GenerateTypeTreeOfObject(*behaviour, tree, 0);
            std::vector<std::string> stored;
            bool scriptFields = false;
            for (const TypeTree& child : tree.m_Children) {
                if (scriptFields)
                    stored.push_back(child.m_Name);
                scriptFields = scriptFields || child.m_Name == "m_Name";
            }
            EXPECT_EQ(stored, listed->second) << listed->first;
            unseen.erase(listed);
        }
        for (int i = 0; i < at.GetChildCount(); ++i)
            walk(*at.GetChild(i));
    };
    walk(root);
    for (const auto& [className, fields] : unseen)
        ADD_FAILURE() << className << " is checked but not in the layout";

    EXPECT_EQ(Logged().find("corrupted"), std::string::npos) << Logged();
    // Waking the layout reaches the engine's calls the player binds (the colour correction
    // makes its ramp texture); no behaviour raises.
    EXPECT_EQ(Logged().find("Exception"), std::string::npos) << Logged();

    DestroyObjectHighLevel(layout);
    SetCurrentDirectory(std::string());
}

// A copy is made through the stored fields, as a prefab's instance is: a panel keeps its
// window (clipping, region, softness, offset); what the kit does not store (depth) starts anew.
TEST_F(SampleLayoutTest, ACopiedPanelKeepsItsWindow) {
    auto go = OndraEngine::GameObject::New(S("List").Get());
    auto panel = go->AddComponent<UIPanel>();
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    panel->set_baseClipRegion({10, -236, 740, 472});
    panel->set_clipSoftness({6, 2});
    panel->set_clipOffset({0, -1});
    panel->set_depth(3);
    auto copy = OndraEngine::CastTo<OndraEngine::GameObject>(
        OndraEngine::Object::Instantiate(go.Get()).Get());
    ASSERT_TRUE(OndraEngine::IsAlive(copy));
    auto made = copy->GetComponent<UIPanel>();
    ASSERT_TRUE(OndraEngine::IsAlive(made));
    EXPECT_EQ(made->get_clipping(), UIPanel::Clipping::SoftClip);
    const auto region = made->get_baseClipRegion();
    EXPECT_EQ((std::vector<float>{region.x, region.y, region.z, region.w}),
              (std::vector<float>{10, -236, 740, 472}));
    EXPECT_FLOAT_EQ(made->get_clipSoftness().x, 6.0f);
    EXPECT_FLOAT_EQ(made->get_clipSoftness().y, 2.0f);
    EXPECT_FLOAT_EQ(made->get_finalClipRegion().y, -237.0f);
    // And its depth: a prefab shown over others draws over them.
    EXPECT_EQ(made->get_depth(), 3);
    OndraEngine::Object::DestroyImmediate(copy.Get());
    OndraEngine::Object::DestroyImmediate(go.Get());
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

// A class whose declaration changed since the sample was written fails the writing, naming the
// class and the field; only the fields the engine stores count.
TEST(SampleLayout, ALayoutUnlikeItsClassesFailsTheWriting) {
    using sample_content::DeclaredField;
#define SAMPLE_LAYOUT_TEST_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
    const std::vector<DeclaredField> blur = {VORN_BLURUPDATER_FIELDS(SAMPLE_LAYOUT_TEST_FIELD)};
    const std::vector<DeclaredField> steering = {
        VORN_CAMERASTEERING_FIELDS(SAMPLE_LAYOUT_TEST_FIELD)};
    const std::vector<DeclaredField> fov = {VORN_UITWEENER_FIELDS(SAMPLE_LAYOUT_TEST_FIELD)
                                                VORN_TWEENFOV_FIELDS(SAMPLE_LAYOUT_TEST_FIELD)};
#undef SAMPLE_LAYOUT_TEST_FIELD
    struct Change {
        const char* className;
        std::vector<DeclaredField> declared;
        const char* field; // the declared field changed
        const char* renamed;
        uint16_t flags;
        const char* named; // the field the error names
    };
    const Change table[] = {
        {"BlurUpdater", blur, "texture", "picture", ferrox::kFieldPublic, "picture"},
        {"BlurUpdater", blur, "_materialV", "_materialV", ferrox::kFieldPublic, "_materialV"},
        {"BlurUpdater", blur, "materialH", "materialH", ferrox::kFieldPrivate, "materialH"},
        {"CameraSteering", steering, "_camera", "_camera", ferrox::kFieldPublic, "_camera"},
        {"TweenFOV", fov, "duration", "duration",
         ferrox::kFieldPublic | ferrox::kFieldNotSerialized, "duration"},
        {"TweenFOV", fov, "from", "from", ferrox::kFieldPublic | ferrox::kFieldStatic, "from"},
    };
    sample_content::LayoutNode root;
    std::string error;
    ASSERT_TRUE(sample_content::SampleSceneLayout(root, error)) << error;
    for (const Change& change : table) {
        SCOPED_TRACE(std::string(change.className) + "." + change.field);
        std::vector<DeclaredField> declared = change.declared;
        bool found = false;
        for (DeclaredField& field : declared)
            if (std::string(field.name) == change.field) {
                field = DeclaredField{change.renamed, change.flags};
                found = true;
            }
        ASSERT_TRUE(found);
        sample_content::LayoutClassFields classes = sample_content::SampleLayoutClassFields();
        classes[change.className] = sample_content::StoredFieldNames(declared);
        error.clear();
        EXPECT_FALSE(sample_content::SampleSceneLayout(root, classes, error));
        EXPECT_NE(error.find(change.className), std::string::npos) << error;
        EXPECT_NE(error.find(change.named), std::string::npos) << error;
    }
    // A class without a list.
    sample_content::LayoutClassFields classes = sample_content::SampleLayoutClassFields();
    classes.erase("CameraSteering");
    EXPECT_FALSE(sample_content::SampleSceneLayout(root, classes, error));
    EXPECT_EQ(error, "no field list for CameraSteering");
}

// The engine's selection: public fields not static, read-only or marked not serialized.
TEST(SampleLayout, OnlyStoredFieldsAreListed) {
    using sample_content::DeclaredField;
    const std::vector<DeclaredField> declared = {
        {"pub", ferrox::kFieldPublic},
        {"priv", ferrox::kFieldPrivate},
        {"prot", ferrox::kFieldFamily},
        {"skipped", ferrox::kFieldPublic | ferrox::kFieldNotSerialized},
        {"shared", ferrox::kFieldPublic | ferrox::kFieldStatic},
        {"fixed", ferrox::kFieldPublic | ferrox::kFieldInitOnly},
        {"last", ferrox::kFieldPublic},
    };
    EXPECT_EQ(sample_content::StoredFieldNames(declared),
              (std::vector<std::string>{"pub", "last"}));
}

// Private and protected fields the class marks for storing join in declaration order; the
// mark does not override not-serialized, and names of fields the class lacks add nothing.
TEST(SampleLayout, MarkedPrivateFieldsAreListedInPlace) {
    using sample_content::DeclaredField;
    const std::vector<DeclaredField> declared = {
        {"priv", ferrox::kFieldPrivate},
        {"pub", ferrox::kFieldPublic},
        {"prot", ferrox::kFieldFamily},
        {"hidden", ferrox::kFieldPrivate | ferrox::kFieldNotSerialized},
        {"other", ferrox::kFieldPrivate},
    };
    EXPECT_EQ(sample_content::StoredFieldNames(declared, {"prot", "priv", "hidden", "absent"}),
              (std::vector<std::string>{"priv", "pub", "prot"}));
}

} // namespace TARNWICK_TEST_UNIT
