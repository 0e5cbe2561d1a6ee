#include "SampleLayout.h"

#include "Camera/Camera.h"
#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/TagManager.h"
#include "Core/Log/ConsoleCallbackAccess.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/AnimationCurve.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "GfxDevice/ShaderProperties.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/MeshTypes.h"
#include "Persistence/PersistentManager.h"
#include "Persistence/SerializeUtility.h"
#include "Physics/Collider.h"
#include "PostProcessing/ColorCorrectionSettings.h"
#include "PostProcessing/PostProcessConfiguration.h"
#include "PostProcessing/PostProcessManager.h"
#include "PostProcessing/PostProcessShaders.h"
#include "SampleAtlas.h"
#include "SampleTutorialMarkers.h"
#include "SampleTutorialOverlay.h"
#include "SampleWidgetLook.h"
#include "Scene/Transform.h"
#include "ScriptFieldBytes.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Textures/Texture2D.h"
#include "UI/Framework/Views/NguiComponents/DragEventProvider.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Scene/BlurUpdater.h"
#include "UI/Shell/Scene/CameraSteering.h"
#include "UI/Widgets/UIPanelStored.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sample_content {
namespace {

constexpr uint32_t kUIForegroundMask = 1u << kUIForegroundLayer;
constexpr uint32_t kUIBackgroundMask = 1u << kUIBackgroundLayer;

#define SAMPLE_LAYOUT_FIELD_NAME(type_, name_, flags_) #name_,
const std::vector<std::string> kUIRootFields = {VORN_UIROOT_FIELDS(SAMPLE_LAYOUT_FIELD_NAME)};
const std::vector<std::string> kUICameraFields = {VORN_UICAMERA_FIELDS(SAMPLE_LAYOUT_FIELD_NAME)};
const std::vector<std::string> kPostProcessManagerFields = {
    VORN_POSTPROCESSMANAGER_FIELDS(SAMPLE_LAYOUT_FIELD_NAME)};
const std::vector<std::string> kConfigurationFields = {
    VORN_POSTPROCESSCONFIGURATION_FIELDS(SAMPLE_LAYOUT_FIELD_NAME)};
const std::vector<std::string> kColorCorrectionFields = {
    VORN_COLORCORRECTIONPOSTEFFECTSETTINGS_FIELDS(SAMPLE_LAYOUT_FIELD_NAME)};
const std::vector<std::string> kBloomFields = {
    VORN_BLOOMPOSTEFFECTSETTINGS_FIELDS(SAMPLE_LAYOUT_FIELD_NAME)};
#undef SAMPLE_LAYOUT_FIELD_NAME

// Classes with private fields (or a base's fields) keep only some of their fields: these lists
// are the stored ones.
#define SAMPLE_LAYOUT_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
const std::vector<std::string> kCameraSteeringFields =
    StoredFieldNames({VORN_CAMERASTEERING_FIELDS(SAMPLE_LAYOUT_FIELD)});
const std::vector<std::string> kTweenPositionFields = StoredFieldNames(
    {VORN_UITWEENER_FIELDS(SAMPLE_LAYOUT_FIELD) VORN_TWEENPOSITION_FIELDS(SAMPLE_LAYOUT_FIELD)});
const std::vector<std::string> kTweenRotationFields = StoredFieldNames(
    {VORN_UITWEENER_FIELDS(SAMPLE_LAYOUT_FIELD) VORN_TWEENROTATION_FIELDS(SAMPLE_LAYOUT_FIELD)});
const std::vector<std::string> kTweenFOVFields = StoredFieldNames(
    {VORN_UITWEENER_FIELDS(SAMPLE_LAYOUT_FIELD) VORN_TWEENFOV_FIELDS(SAMPLE_LAYOUT_FIELD)});
const std::vector<std::string> kBlurUpdaterFields =
    StoredFieldNames({VORN_BLURUPDATER_FIELDS(SAMPLE_LAYOUT_FIELD)});
#undef SAMPLE_LAYOUT_FIELD

bool CheckLayout(const char* record, const std::vector<std::string>& written,
                 const LayoutClassFields& classes, std::string& error) {
    const auto found = classes.find(record);
    if (found == classes.end()) {
        error = std::string("no field list for ") + record;
        return false;
    }
    return SameFields(record, written, found->second, error);
}

// The data-folder writer's local identifier of the dialogs' background blur pass
// ("Tarnwick/UI/Blur Background Pass") in the built-in resource file.
constexpr int32_t kBlurBackgroundPassShader = 9139;
// The widget kit's plain shader ("Unlit/Transparent Colored") there.
constexpr int32_t kWidgetShader = 9101;

// The widget kit's classes live in the global namespace.
constexpr const char* kWidgetKitNamespace = "";
constexpr const char* kPostProcessingNamespace = "Vorn.PostProcessing";
constexpr const char* kSceneNamespace = "Vorn.Tarnwick.UIIoC.Game.Common";
namespace audio = Vorn::Tarnwick::UIIoC::Game::Audio;
namespace ngui = Vorn::Tarnwick::UIIoC::Common::Views::NguiComponents;

} // namespace

LayoutComponent Behaviour(const char* className, const char* nameSpace,
                          std::vector<uint8_t> fields) {
    LayoutComponent component;
    component.className = className;
    component.nameSpace = nameSpace;
    component.fields = std::move(fields);
    return component;
}

// The UI cameras draw over what is below them, orthographic, in depth order.
LayoutComponent UICameraLens(float depth) {
    LayoutComponent camera;
    camera.nativeClassID = Camera::kClassID;
    camera.orthographic = true;
    camera.clearFlags = kClearDepthOnly;
    camera.depth = depth;
    return camera;
}

// The screen is kUIHeight units high on every device, within the kit's bounds.
bool UIRootFields(std::vector<uint8_t>& bytes, const LayoutClassFields& classes,
                  std::string& error) {
    FieldRecord root(bytes);
    root.Int("scalingStyle", static_cast<int32_t>(UIRootScaling::FixedSize));
    root.Int("manualHeight", kUIHeight);
    root.Int("minimumHeight", 320);
    root.Int("maximumHeight", 1536);
    return CheckLayout("UIRoot", root.Names(), classes, error);
}

// Every input on, the kit's own thresholds.
bool UICameraFields(std::vector<uint8_t>& bytes, const LayoutClassFields& classes,
                    std::string& error) {
    FieldRecord camera(bytes);
    camera.Int("eventReceiverMask", -1);
    camera.Bool("useMouse", true);
    camera.Bool("useTouch", true);
    camera.Bool("allowMultiTouch", true);
    camera.Bool("useKeyboard", true);
    camera.Bool("useController", true);
    camera.Float("mouseDragThreshold", 4.0f);
    camera.Float("mouseClickThreshold", 10.0f);
    camera.Float("touchDragThreshold", 40.0f);
    camera.Float("touchClickThreshold", 40.0f);
    return CheckLayout("UICamera", camera.Names(), classes, error);
}

namespace {

// "Camera3D"'s components, in order: the camera, the configuration, its two settings, the
// manager, the three tweeners and the steering.
constexpr size_t kCamera3DCamera = 0;
constexpr size_t kCamera3DConfiguration = 1;
constexpr size_t kCamera3DManager = 4;
// "BlurPanel"'s: the texture widget, the updater and the panel drawing the widget; its
// materials: the vertical pass, the horizontal pass.
constexpr const char* kBlurPanel = "UI2D/BlurPanel";
constexpr size_t kBlurPanelTexture = 0;
constexpr size_t kBlurPassV = 0;
constexpr size_t kBlurPassH = 1;

// The manager's default configuration is the configuration beside it; its compose shader is
// the built-in one, no depth capture, the normal composition.
bool PostProcessManagerFields(LayoutComponent& manager, const LayoutClassFields& classes,
                              std::string& error) {
    FieldRecord record(manager.fields);
    manager.references.push_back(
        {record.Reference("defaultConfiguration", 0, 0), "Camera3D", kCamera3DConfiguration});
    record.Reference("composeShader", kBuiltinResourcesFileID, kComposeShaderLocalID);
    record.Bool("captureDepth", false);
    record.Int("debugOutput", static_cast<int32_t>(PostProcessing::DebugOutput::Nothing));
    return CheckLayout("PostProcessManager", record.Names(), classes, error);
}

bool ConfigurationFields(std::vector<uint8_t>& bytes, const LayoutClassFields& classes,
                         std::string& error) {
    FieldRecord configuration(bytes);
    configuration.Reference("SharedConfiguration", 0, 0);
    return CheckLayout("PostProcessConfiguration", configuration.Names(), classes, error);
}

} // namespace

void LinearCurve(FieldRecord& record, const char* name) {
    record.Named(name);
    std::vector<uint8_t>& bytes = record.Bytes();
    AppendInt32(bytes, 2);
    for (float key : {0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &key, sizeof bits);
        AppendInt32(bytes, bits);
    }
    AppendInt32(bytes, kCurveWrapClamp);
    AppendInt32(bytes, kCurveWrapClamp);
}

namespace {

// The identity: linear curves, no brightness, contrast and gamma 1.
bool ColorCorrectionFields(std::vector<uint8_t>& bytes, const LayoutClassFields& classes,
                           std::string& error) {
    FieldRecord colors(bytes);
    LinearCurve(colors, "red");
    LinearCurve(colors, "green");
    LinearCurve(colors, "blue");
    colors.Float("brightness", 0.0f);
    colors.Float("contrast", 1.0f);
    colors.Float("gamma", 1.0f);
    colors.Bool("_ColorCorrectionRampDirty", true);
    return CheckLayout("ColorCorrectionPostEffectSettings", colors.Names(), classes, error);
}

// A light quarter-size bloom of the bright parts.
bool BloomFields(std::vector<uint8_t>& bytes, const LayoutClassFields& classes,
                 std::string& error) {
    using Bloom = PostProcessing::BloomPostEffectSettings;
    FieldRecord bloom(bytes);
    bloom.Int("bloomSize", static_cast<int32_t>(Bloom::BloomSize::Quarter));
    bloom.Int("blurQuality", static_cast<int32_t>(Bloom::BlurQuality::Medium));
    bloom.Bool("masked", false);
    bloom.Float("blackThreshold", 0.6f);
    bloom.Float("intensity", 0.5f);
    bloom.Float("blurSpread", 1.0f);
    bloom.Named("saturation");
    for (float channel : {0.299f, 0.587f, 0.114f, 1.0f}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &channel, sizeof bits);
        AppendInt32(bloom.Bytes(), bits);
    }
    return CheckLayout("BloomPostEffectSettings", bloom.Names(), classes, error);
}

} // namespace

void Vector3Field(FieldRecord& record, const char* name, float x, float y, float z) {
    record.Named(name);
    for (float value : {x, y, z}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        AppendInt32(record.Bytes(), bits);
    }
}

// The kit's tweener fields as the steering wants them: a linear run, played once, in real time;
// the steering sets from, to and the duration of every tween.
void TweenerFields(FieldRecord& tween) {
    tween.Int("method", static_cast<int32_t>(UITweenerMethod::Linear));
    tween.Int("style", static_cast<int32_t>(UITweenerStyle::Once));
    LinearCurve(tween, "animationCurve");
    tween.Bool("ignoreTimeScale", true);
    tween.Float("delay", 0.0f);
    tween.Float("duration", 1.0f);
    tween.Bool("steeperCurves", false);
    tween.Int("tweenGroup", 0);
    tween.Named("onFinished");
    AppendInt32(tween.Bytes(), 0); // no callbacks: the steering adds its own when it wakes
}

namespace {

// Disabled as stored: nothing moves until the steering starts a tween. The position tweens in
// world space, as the steering reads the camera's world position.
bool TweenerComponents(std::vector<LayoutComponent>& components, const LayoutClassFields& classes,
                       std::string& error) {
    LayoutComponent position = Behaviour("TweenPosition", kWidgetKitNamespace);
    LayoutComponent rotation = Behaviour("TweenRotation", kWidgetKitNamespace);
    LayoutComponent fov = Behaviour("TweenFOV", kWidgetKitNamespace);
    FieldRecord p(position.fields), r(rotation.fields), f(fov.fields);
    TweenerFields(p);
    Vector3Field(p, "from", 0.0f, 0.0f, 0.0f);
    Vector3Field(p, "to", 0.0f, 0.0f, 0.0f);
    p.Bool("worldSpace", true);
    TweenerFields(r);
    Vector3Field(r, "from", 0.0f, 0.0f, 0.0f);
    Vector3Field(r, "to", 0.0f, 0.0f, 0.0f);
    TweenerFields(f);
    f.Float("from", 60.0f);
    f.Float("to", 60.0f);
    if (!CheckLayout("TweenPosition", p.Names(), classes, error) ||
        !CheckLayout("TweenRotation", r.Names(), classes, error) ||
        !CheckLayout("TweenFOV", f.Names(), classes, error))
        return false;
    for (LayoutComponent* tween : {&position, &rotation, &fov}) {
        tween->enabled = false;
        components.push_back(*tween);
    }
    return true;
}

// The steering stores nothing: its Awake takes the tweeners and the camera of its object.
bool CameraSteeringComponent(LayoutComponent& steering, const LayoutClassFields& classes,
                             std::string& error) {
    steering = Behaviour("CameraSteering", kSceneNamespace);
    FieldRecord record(steering.fields);
    return CheckLayout("CameraSteering", record.Names(), classes, error);
}

// The picture's widget stays off until a blur shows it: the whole picture through the kit's
// plain shader, which makes its material when the blur gives it the picture. It covers the
// 720-unit-high screen (wide enough for any phone's aspect).
bool BlurTextureComponent(LayoutComponent& texture, const LayoutClassFields& classes,
                          std::string& error) {
    texture = Behaviour("UITexture", kWidgetKitNamespace);
    texture.enabled = false;
    FieldRecord record(texture.fields);
    WidgetLook look;
    look.width = 1600;
    look.height = 720;
    WidgetLookFields(record, look);
    TextureWidgetPictureFields(record, kBuiltinResourcesFileID, kWidgetShader);
    return CheckLayout("UITexture", record.Names(), classes, error);
}

// The panel that draws the blur panel's widget, unclipped, in the kit's automatic render queues.
bool BlurWidgetPanelFields(std::vector<uint8_t>& bytes, const LayoutClassFields& classes,
                           std::string& error) {
    FieldRecord record(bytes);
    PanelFields(record, PanelWindow{}, static_cast<int32_t>(UIPanelRenderQueue::Automatic), 3000);
    return CheckLayout("UIPanel", record.Names(), classes, error);
}

// The click blocker behind the dialogs, off as stored: the dialog stack switches it on under the
// first dialog it shows and off once its last dialog has gone. Its panel goes under that
// dialog's (the kit's UIUnderTop); its sprite of the layout's atlas, as wide as any phone's
// screen, carries the box that takes every tap beside the dialogs and is the one dim of the
// screen behind them (black at 60 %): a dialog shown over another adds no dim of its own, so
// the screen under two dialogs is dimmed once, as under one.
bool ClickBlockerComponents(std::vector<LayoutComponent>& components,
                            const LayoutClassFields& classes, std::string& error) {
    constexpr int32_t kWidth = 2400;
    constexpr int32_t kHeight = 2400;
    LayoutComponent panel = Behaviour("UIPanel", kWidgetKitNamespace);
    LayoutComponent dim = Behaviour("UISprite", kWidgetKitNamespace);
    FieldRecord panelRecord(panel.fields), dimRecord(dim.fields);
    PanelFields(panelRecord, PanelWindow{}, static_cast<int32_t>(UIPanelRenderQueue::Automatic),
                3000);
    WidgetLook look;
    look.width = kWidth;
    look.height = kHeight;
    look.color = {0.0f, 0.0f, 0.0f, kDialogDimAlpha};
    dim.references.push_back({SpriteLookFields(dimRecord, look, 0, 0, "White"), kAtlasNode, 0});
    if (!CheckLayout("UIPanel", panelRecord.Names(), classes, error) ||
        !CheckLayout("UISprite", dimRecord.Names(), classes, error))
        return false;
    components = {BoxColliderOf(float(kWidth), float(kHeight)), panel, dim,
                  Behaviour("UIUnderTop", kWidgetKitNamespace)};
    return true;
}

// Off as stored: the dialogs' blur appearance enables it, which takes the picture.
bool BlurUpdaterComponent(LayoutComponent& blur, const LayoutClassFields& classes,
                          std::string& error) {
    blur = Behaviour("BlurUpdater", kSceneNamespace);
    blur.enabled = false;
    FieldRecord record(blur.fields);
    const auto refer = [&](const char* name, const char* node, size_t index, bool material) {
        blur.references.push_back({record.Reference(name, 0, 0), node, index, material});
    };
    refer("texture", kBlurPanel, kBlurPanelTexture, false);
    refer("manager", "Camera3D", kCamera3DManager, false);
    refer("cameraBehind3D", "UI2D/CameraUI2DBehind3D", 0, false);
    refer("camera3D", "Camera3D", kCamera3DCamera, false);
    // The picture is the 3-D view with what the blur puts behind it (the background camera's
    // layer); the foreground camera goes on drawing the UI over the picture.
    refer("cameraUI", "UI2D/CameraUI2DBackground", 0, false);
    refer("materialV", kBlurPanel, kBlurPassV, true);
    refer("materialH", kBlurPanel, kBlurPassH, true);
    return CheckLayout("BlurUpdater", record.Names(), classes, error);
}

// Path IDs of one node, allocated in tree order from the block's first: game object, transform,
// each component, each behaviour's script asset (a sphere's mesh filter: its mesh asset).
struct PlannedNode {
    int32_t gameObject = 0;
    int32_t transform = 0;
    std::vector<int32_t> components;
    std::vector<int32_t> scripts; // 0 for an engine component
    std::vector<int32_t> materials;
    std::vector<int32_t> textures; // each material's main texture (0: none)
    std::vector<PlannedNode> children;
};

PlannedNode Plan(const LayoutNode& node, int32_t& next) {
    PlannedNode planned;
    planned.gameObject = next++;
    planned.transform = next++;
    for (const LayoutComponent& component : node.components) {
        planned.components.push_back(next++);
        const bool asset =
            component.nativeClassID == 0 ||
            (component.nativeClassID == MeshFilter::kClassID && component.sphereRings > 0);
        planned.scripts.push_back(asset ? next++ : 0);
    }
    for (size_t i = 0; i < node.materials.size(); ++i)
        planned.materials.push_back(next++);
    for (const LayoutMaterial& material : node.materials)
        planned.textures.push_back(material.pixels.empty() ? 0 : next++);
    for (const LayoutNode& child : node.children)
        planned.children.push_back(Plan(child, next));
    return planned;
}

void CollectFields(const LayoutNode& node, const PlannedNode& planned,
                   std::vector<std::pair<int32_t, std::vector<uint8_t>>>& fields) {
    for (size_t i = 0; i < node.components.size(); ++i)
        if (!node.components[i].fields.empty())
            fields.emplace_back(planned.components[i], node.components[i].fields);
    for (size_t i = 0; i < node.children.size(); ++i)
        CollectFields(node.children[i], planned.children[i], fields);
}

void Bind(FerroxBehaviour& behaviour, FerroxScript& script) {
    // The writer has no script image of the game: binding reports the class missing, which
    // says nothing about the file written (the player binds it from the game's image).
    const ConsoleCallback previous = GetConsoleCallback();
    SetConsoleCallback([](int, const char*, va_list) { return 0; });
    behaviour.SetScript(script.GetInstanceID());
    SetConsoleCallback(previous);
}

// A sphere of radius 1 round the origin, its normals outward: `rings` from pole to pole, twice
// as many segments round.
Mesh* MakeSphereMesh(const data_folder_writer::DataFolderSpec::CreateObject& create, int32_t pathID,
                     int rings) {
    auto* mesh = static_cast<Mesh*>(create(pathID, ClassID_Mesh));
    if (mesh == nullptr)
        return nullptr;
    const int segments = 2 * rings;
    const float pi = 3.14159265f;
    std::vector<Vector3f> positions;
    std::vector<uint32_t> indices;
    for (int r = 0; r <= rings; ++r) {
        const float v = pi * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            const float u = 2.0f * pi * float(s) / float(segments);
            positions.emplace_back(std::sin(v) * std::cos(u), std::cos(v),
                                   std::sin(v) * std::sin(u));
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = uint32_t(r * (segments + 1) + s), b = a + uint32_t(segments + 1);
            for (uint32_t i : {a, a + 1, b, a + 1, b + 1, b})
                indices.push_back(i);
        }
    mesh->SetName("Sphere");
    mesh->SetVertices(positions.data(), int(positions.size()));
    mesh->SetNormals(positions.data(), int(positions.size()));
    mesh->SetTriangles(indices.data(), int(indices.size()), 0, kMeshTopologyTriangles);
    return mesh;
}

Component* MakeComponent(const data_folder_writer::DataFolderSpec::CreateObject& create,
                         const LayoutComponent& declared, int32_t pathID, int32_t scriptID,
                         const std::string& assembly, const std::vector<int32_t>& materials) {
    if (declared.nativeClassID == SphereCollider::kClassID) {
        auto* sphere = static_cast<SphereCollider*>(create(pathID, SphereCollider::kClassID));
        if (sphere == nullptr)
            return nullptr;
        sphere->Reset();
        sphere->SetRadius(declared.radius);
        return sphere;
    }
    if (declared.nativeClassID == MeshFilter::kClassID) {
        auto* filter = static_cast<MeshFilter*>(create(pathID, MeshFilter::kClassID));
        if (filter == nullptr)
            return nullptr;
        if (declared.sphereRings > 0)
            if (Mesh* mesh = MakeSphereMesh(create, scriptID, declared.sphereRings))
                filter->SetSharedMesh(mesh->GetInstanceID());
        return filter;
    }
    if (declared.nativeClassID == MeshRenderer::kClassID) {
        auto* renderer = static_cast<MeshRenderer*>(create(pathID, MeshRenderer::kClassID));
        if (renderer == nullptr)
            return nullptr;
        renderer->SetMaterialCount(int(materials.size()));
        for (size_t i = 0; i < materials.size(); ++i)
            renderer->SetMaterial(materials[i], int(i));
        return renderer;
    }
    if (declared.nativeClassID == BoxCollider::kClassID) {
        auto* box = static_cast<BoxCollider*>(create(pathID, BoxCollider::kClassID));
        if (box == nullptr)
            return nullptr;
        box->Reset();
        box->SetSize(Vector3f(declared.boxWidth, declared.boxHeight, 1.0f));
        return box;
    }
    if (declared.nativeClassID == Camera::kClassID) {
        auto* camera = static_cast<Camera*>(create(pathID, Camera::kClassID));
        if (camera == nullptr)
            return nullptr;
        // Set before the camera is enabled, so nothing joins the writer's own camera list.
        camera->Reset();
        camera->SetOrthographic(declared.orthographic);
        if (declared.orthographic) {
            // The UI's roots are 720 units high on every screen (their transforms unscaled);
            // the widgets lie at depth 0, the camera's own.
            camera->SetOrthographicSize(kUIHeight / 2.0f);
            camera->SetNear(-10.0f);
            camera->SetFar(10.0f);
        }
        camera->SetClearFlags(declared.clearFlags);
        camera->SetDepth(declared.depth);
        camera->SetCullingMask(declared.cullingMask);
        camera->SetEnabledFlagInternal(declared.enabled);
        return camera;
    }
    auto* script = static_cast<FerroxScript*>(create(scriptID, FerroxScript::kClassID));
    auto* behaviour = static_cast<FerroxBehaviour*>(create(pathID, FerroxBehaviour::kClassID));
    if (script == nullptr || behaviour == nullptr)
        return nullptr;
    script->SetName(declared.className);
    script->Init(std::string(), declared.className, declared.nameSpace, assembly, false);
    behaviour->SetEnabledFlagInternal(declared.enabled);
    Bind(*behaviour, *script);
    return behaviour;
}

// The shader lives in the built-in resource file, which is not loaded while the files are
// written: its reference goes in through the material's in-memory form, whose shader slot (an
// instance ID) follows the name.
// The material's instance ID (0 when it could not be made).
int32_t MakeMaterial(const data_folder_writer::DataFolderSpec::CreateObject& create,
                     const LayoutMaterial& declared, int32_t pathID, int32_t texturePathID) {
    auto* material = static_cast<Ondra::Material*>(create(pathID, Ondra::Material::kClassID));
    if (material == nullptr)
        return 0;
    material->SetName(declared.name.c_str());
    if (declared.color.size() == 4) {
        FastPropertyName color;
        color.Init(declared.colorName.c_str());
        material->GetSavedProperties().colors[color.index] =
            ColorRGBAf(declared.color[0], declared.color[1], declared.color[2], declared.color[3]);
    }
    const size_t pixelBytes = size_t(std::max(declared.textureWidth, 0)) *
                              size_t(std::max(declared.textureHeight, 0)) * 4;
    if (texturePathID != 0 && pixelBytes == declared.pixels.size()) {
        auto* texture = static_cast<Texture2D*>(create(texturePathID, ClassID_Texture2D));
        if (texture != nullptr) {
            texture->Reset();
            texture->SetName(declared.name.c_str());
            if (texture->InitTexture(declared.textureWidth, declared.textureHeight,
                                     kTexFormatRGBA32, 0, 1))
                std::memcpy(texture->GetRawImageData(), declared.pixels.data(), pixelBytes);
            // Into the saved properties directly: without its shader (not loaded while the
            // files are written) the material has no entry of the shader's to set.
            FastPropertyName mainTexture;
            mainTexture.Init("_MainTex");
            material->GetSavedProperties().texEnvs[mainTexture.index].texture =
                PPtr<Texture>(texture);
        }
    }
    std::vector<uint8_t> bytes;
    WriteObjectToBytes(*material, bytes, 0);
    std::vector<uint8_t> name;
    AppendString(name, declared.name);
    if (bytes.size() < name.size() + 8)
        return material->GetInstanceID();
    const int32_t shader = GetPersistentManager()->InstanceIDFromPathAndLocalID(
        data_folder_writer::kBuiltinResourceFileName, declared.builtinShader);
    SetInt32At(bytes, name.size(), static_cast<uint32_t>(shader));
    ReadObjectFromBytes(*material, bytes, 0);
    return material->GetInstanceID();
}

// The layer a node is written on, under a parent on `parentLayer`.
int32_t LayerOf(const LayoutNode& node, int32_t parentLayer) {
    if (node.layer != kParentsLayer)
        return node.layer;
    for (const LayoutComponent& component : node.components)
        if (component.nativeClassID == MeshRenderer::kClassID)
            return 0;
    return parentLayer;
}

Transform* Make(const data_folder_writer::DataFolderSpec::CreateObject& create,
                const LayoutNode& node, const PlannedNode& planned, const std::string& assembly,
                int32_t parentLayer = kUIForegroundLayer) {
    auto* go = static_cast<GameObject*>(create(planned.gameObject, ClassID_GameObject));
    auto* transform = static_cast<Transform*>(create(planned.transform, Transform::kClassID));
    if (go == nullptr || transform == nullptr)
        return nullptr;
    go->SetName(node.name.c_str());
    go->SetSelfActiveInternal(node.active);
    const int32_t layer = LayerOf(node, parentLayer);
    go->SetLayer(layer);
    go->AddComponentInternal(transform);
    transform->Reset(); // unit scale and no rotation: a new transform holds zeros
    transform->SetLocalPosition(Vector3f(node.position.x, node.position.y, node.position.z));
    transform->SetLocalScale(Vector3f(node.scale, node.scale, node.scale));
    // The materials first: a mesh renderer names them.
    std::vector<int32_t> materials;
    for (size_t i = 0; i < node.materials.size(); ++i)
        materials.push_back(
            MakeMaterial(create, node.materials[i], planned.materials[i], planned.textures[i]));
    for (size_t i = 0; i < node.components.size(); ++i)
        if (Component* component = MakeComponent(create, node.components[i], planned.components[i],
                                                 planned.scripts[i], assembly, materials))
            go->AddComponentInternal(component);
    for (size_t i = 0; i < node.children.size(); ++i) {
        Transform* child = Make(create, node.children[i], planned.children[i], assembly, layer);
        if (child == nullptr)
            return nullptr;
        child->SetFatherInternal(transform);
        transform->AppendChildInternal(child);
    }
    return transform;
}

// The planned node at a '/'-separated path of child names under the root (the root for the
// empty path); null when missing.
const PlannedNode* PlannedAt(const LayoutNode& root, const PlannedNode& planned,
                             const std::string& path) {
    const LayoutNode* node = &root;
    const PlannedNode* at = &planned;
    if (path.empty())
        return at; // the root itself
    size_t begin = 0;
    while (at != nullptr && begin <= path.size()) {
        const size_t end = std::min(path.find('/', begin), path.size());
        const std::string name = path.substr(begin, end - begin);
        const PlannedNode* found = nullptr;
        for (size_t i = 0; i < node->children.size() && found == nullptr; ++i)
            if (node->children[i].name == name) {
                found = &at->children[i];
                node = &node->children[i];
            }
        at = found;
        begin = end + 1;
    }
    return at;
}

// Writes the path ID of every stored reference to a component of the layout into its fields.
bool CompleteReferences(LayoutNode& node, const LayoutNode& root, const PlannedNode& planned,
                        int32_t firstPathID, std::string& error) {
    for (LayoutComponent& component : node.components)
        for (const LayoutReference& reference : component.references) {
            const PlannedNode* target = PlannedAt(root, planned, reference.node);
            const std::vector<int32_t>* targets =
                target == nullptr ? nullptr
                                  : (reference.material ? &target->materials : &target->components);
            const bool listed = reference.object == LayoutObject::Listed;
            if (targets == nullptr || (listed && reference.component >= targets->size()) ||
                reference.pathIDAt + 4 > component.fields.size()) {
                error = std::string(component.className) + " refers to no " +
                        (!listed              ? "object "
                         : reference.material ? "material "
                                              : "component ") +
                        std::to_string(reference.component) + " of " + reference.node;
                return false;
            }
            const int32_t offset = reference.object == LayoutObject::GameObject ? target->gameObject
                                   : reference.object == LayoutObject::Transform
                                       ? target->transform
                                       : (*targets)[reference.component];
            SetInt32At(component.fields, reference.pathIDAt,
                       static_cast<uint32_t>(firstPathID + offset));
        }
    for (LayoutNode& child : node.children)
        if (!CompleteReferences(child, root, planned, firstPathID, error))
            return false;
    return true;
}

} // namespace

LayoutComponent BoxColliderOf(float width, float height) {
    LayoutComponent box;
    box.nativeClassID = BoxCollider::kClassID;
    box.boxWidth = width;
    box.boxHeight = height;
    return box;
}

PanelWindow SoftClipWindow(float left, float top, float width, float height) {
    PanelWindow window;
    window.clipping = static_cast<int32_t>(UIDrawCallClipping::SoftClip);
    window.x = left + width / 2.0f;
    window.y = top - height / 2.0f;
    window.width = width;
    window.height = height;
    return window;
}

void PanelFields(FieldRecord& record, const PanelWindow& window, int32_t renderQueue,
                 int32_t startingRenderQueue) {
    const auto floats = [&record](const char* name, std::initializer_list<float> values) {
        record.Named(name);
        for (float value : values) {
            uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            AppendInt32(record.Bytes(), bits);
        }
    };
    record.Int("mClipping", window.clipping);
    floats("mClipRange", {window.x, window.y, window.width, window.height});
    floats("mClipSoftness", {window.softness, window.softness});
    floats("mClipOffset", {0.0f, 0.0f});
    record.Int("mDepth", window.depth);
    record.Int("renderQueue", renderQueue);
    record.Int("startingRenderQueue", startingRenderQueue);
}

void ScalePanelWindow(std::vector<uint8_t>& fields, float scale) {
    // After the clipping: the region's four floats, then the softness's two.
    constexpr size_t kFirst = 4;
    constexpr size_t kLast = kFirst + 6 * 4;
    if (!(scale > 0.0f) || fields.size() < kLast)
        return;
    for (size_t at = kFirst; at < kLast; at += 4) {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(fields[at + i]) << (8 * i);
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        value /= scale;
        std::memcpy(&bits, &value, sizeof bits);
        SetInt32At(fields, at, bits);
    }
}

void SetPanelDepth(std::vector<uint8_t>& fields, int32_t depth) {
    // After the clipping, the region's four floats, the softness's two and the offset's two.
    constexpr size_t kAt = 4 + 8 * 4;
    if (fields.size() >= kAt + 4)
        SetInt32At(fields, kAt, static_cast<uint32_t>(depth));
}

const std::vector<std::string>& StoredPanelFields() {
#define SAMPLE_PANEL_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
#define SAMPLE_PANEL_MARKED(name_) #name_,
    static const std::vector<std::string> names = StoredFieldNames(
        {VORN_UIPANEL_FIELDS(SAMPLE_PANEL_FIELD)}, {VORN_UIPANEL_STORED(SAMPLE_PANEL_MARKED)});
#undef SAMPLE_PANEL_MARKED
#undef SAMPLE_PANEL_FIELD
    return names;
}

LayoutClassFields SampleLayoutClassFields() {
    return {{"UIRoot", kUIRootFields},
            {"UICamera", kUICameraFields},
            {"PostProcessManager", kPostProcessManagerFields},
            {"PostProcessConfiguration", kConfigurationFields},
            {"ColorCorrectionPostEffectSettings", kColorCorrectionFields},
            {"BloomPostEffectSettings", kBloomFields},
            {"TweenPosition", kTweenPositionFields},
            {"TweenRotation", kTweenRotationFields},
            {"TweenFOV", kTweenFOVFields},
            {"CameraSteering", kCameraSteeringFields},
            {"UITexture", StoredTextureFields()},
            {"BlurUpdater", kBlurUpdaterFields},
            {"UIPanel", StoredPanelFields()},
            {"UISprite", StoredSpriteFields()},
            {"UIAtlas", StoredAtlasFields()}};
}

bool SampleSceneLayout(LayoutNode& root, std::string& error) {
    return SampleSceneLayout(root, SampleLayoutClassFields(), error);
}

bool SampleSceneLayout(LayoutNode& root, const LayoutClassFields& classes, std::string& error) {
    std::vector<uint8_t> uiRoot, uiCamera, configuration, colorCorrection, bloom, blurPanel;
    LayoutComponent manager = Behaviour("PostProcessManager", kPostProcessingNamespace);
    LayoutComponent steering, blurTexture, blur;
    std::vector<LayoutComponent> clickBlocker;
    LayoutNode atlas, tutorialOverlay;
    LayoutComponent camera3D;
    camera3D.nativeClassID = Camera::kClassID;
    camera3D.clearFlags = kClearSolidColor;
    camera3D.cullingMask = ~(kUIForegroundMask | kUIBackgroundMask);
    std::vector<LayoutComponent> camera3DComponents = {camera3D};
    if (!UIRootFields(uiRoot, classes, error) || !UICameraFields(uiCamera, classes, error) ||
        !ConfigurationFields(configuration, classes, error) ||
        !ColorCorrectionFields(colorCorrection, classes, error) ||
        !BloomFields(bloom, classes, error) || !PostProcessManagerFields(manager, classes, error) ||
        !CameraSteeringComponent(steering, classes, error) ||
        !BlurTextureComponent(blurTexture, classes, error) ||
        !BlurUpdaterComponent(blur, classes, error) ||
        !BlurWidgetPanelFields(blurPanel, classes, error) ||
        !ClickBlockerComponents(clickBlocker, classes, error) ||
        !SampleAtlasNode(atlas, classes, error) || !SampleTutorialOverlay(tutorialOverlay, error))
        return false;
    camera3DComponents.push_back(
        Behaviour("PostProcessConfiguration", kPostProcessingNamespace, configuration));
    // The colour correction and the bloom are stored off, as the globe leaves them when it lets
    // the 3D camera go: the globe switches them on while it shows, and no other screen shows
    // the 3D camera's picture, so home and the other screens do not pay for its passes.
    camera3DComponents.push_back(
        Behaviour("ColorCorrectionPostEffectSettings", kPostProcessingNamespace, colorCorrection));
    camera3DComponents.back().enabled = false;
    camera3DComponents.push_back(
        Behaviour("BloomPostEffectSettings", kPostProcessingNamespace, bloom));
    camera3DComponents.back().enabled = false;
    camera3DComponents.push_back(manager);
    if (!TweenerComponents(camera3DComponents, classes, error))
        return false;
    camera3DComponents.push_back(steering);
    LayoutComponent foreground = UICameraLens(2.0f);
    foreground.cullingMask = kUIForegroundMask;
    LayoutComponent background = UICameraLens(-1.0f);
    background.cullingMask = kUIBackgroundMask;
    LayoutComponent behind3D = UICameraLens(-0.5f);
    behind3D.cullingMask = kUIBackgroundMask;
    // The panel itself stays active: the blur appearance only switches the updater, whose
    // enabling must reach it.
    root = {
        "UISceneLayout",
        {},
        {{"UI2D",
          {Behaviour("UIRoot", kWidgetKitNamespace, uiRoot)},
          {{"CameraUI2DBackground", {background}, {}},
           {"CameraUI2DForeground",
            {foreground, Behaviour("UICamera", kWidgetKitNamespace, uiCamera)},
            {}},
           {"CameraUI2DBehind3D", {behind3D}, {}},
           {"ClickBlocker", clickBlocker, {}, {}, false},
           {"ScreenBlocker", {}, {}},
           {"BlurPanel",
            {blurTexture, blur, Behaviour("UIPanel", kWidgetKitNamespace, blurPanel)},
            {},
            {{"BlurPassV", kBlurBackgroundPassShader}, {"BlurPassH", kBlurBackgroundPassShader}}},
           {"DragEventProvider",
            {},
            {{"Collider", {Behaviour("DragEventProvider", ngui::kNguiComponentsNamespace)}, {}}}},
           tutorialOverlay}},
         {"Camera3D", camera3DComponents, {}},
         {"AudioManager", {Behaviour("AudioManager", audio::kAudioNamespace)}, {}},
         {"AudioEventListener", {Behaviour("AudioEventListener", audio::kAudioNamespace)}, {}},
         atlas}};
    // The root on the UI's layer: a widget with no panel above it draws through a panel the kit
    // adds to its topmost object, on that object's layer. The 3-D camera and the audio on the
    // default layer; the 2D UI, and whatever is added under it, on the UI's.
    root.layer = kUIForegroundLayer;
    for (LayoutNode& child : root.children)
        child.layer = child.name == "UI2D" ? kUIForegroundLayer : 0;
    return true;
}

void AddUILayerNames(data_folder_writer::DataFolderSpec& spec) {
    // The tag manager writes the engine's layer table as it stands when the main data file is
    // written, after level 0's scene is made: the names go in then.
    auto scene = std::move(spec.levelZeroScene);
    spec.levelZeroScene = [scene](const data_folder_writer::DataFolderSpec::CreateObject& create) {
        RegisterLayer(kUIForegroundLayer, kUIForegroundLayerName);
        RegisterLayer(kUIBackgroundLayer, kUIBackgroundLayerName);
        if (scene)
            scene(create);
    };
}

namespace {

// Makes the built-in resource file the first external of the file `made` lives in, before any
// object of that file is written (the write would add externals in the order it meets them).
void NameBuiltinResourcesFirst(const Object& made) {
    PersistentManager& persistent = *GetPersistentManager();
    ObjectIdentifier identifier;
    if (!persistent.GetRemapper().InstanceIDToIdentifier(made.GetInstanceID(), identifier))
        return;
    persistent.PushActiveFile(identifier.serializedFileIndex);
    int32_t fileID = 0, pathID = 0;
    persistent.InstanceIDToLocalIdentifier(
        persistent.InstanceIDFromPathAndLocalID(data_folder_writer::kBuiltinResourceFileName,
                                                kComposeShaderLocalID),
        fileID, pathID);
    persistent.PopActiveFile();
    if (fileID != kBuiltinResourcesFileID)
        LogMessage("the scene layout's file names the built-in resource file as external " +
                       std::to_string(fileID) + ", not " + std::to_string(kBuiltinResourcesFileID),
                   0, __FILE__, __LINE__, kLogModeError);
}

} // namespace

void AddBuiltinMaterial(data_folder_writer::DataFolderSpec& spec, LayoutMaterial material,
                        int32_t materialLocalID, int32_t textureLocalID) {
    spec.builtinScenes.push_back(
        [material = std::move(material), materialLocalID,
         textureLocalID](const data_folder_writer::DataFolderSpec::CreateObject& create) {
            MakeMaterial(create, material, materialLocalID, textureLocalID);
        });
}

void AddBuiltinComposeShader(data_folder_writer::DataFolderSpec& spec) {
    spec.builtinObjects.emplace_back(kComposeShaderLocalID, Shader::kClassID,
                                     kComposeShaderFileName, PostProcessing::ComposeShaderText());
}

bool LayoutResource(const std::string& path, const LayoutNode& root, const std::string& assembly,
                    int32_t firstPathID,
                    data_folder_writer::DataFolderSpec::ResourceObject& resource,
                    std::string& error) {
    LayoutNode placed = root;
    if (!AddTutorialMarkers(path, placed, error))
        return false;
    // Planned from 0: offsets within the block, the root game object first.
    int32_t next = 0;
    const PlannedNode offsets = Plan(placed, next);
    if (!CompleteReferences(placed, placed, offsets, firstPathID, error) ||
        !NameTutorialMarkers(path, placed, error))
        return false;
    resource = {};
    resource.path = path;
    CollectFields(placed, offsets, resource.scriptFields);
    resource.make = [placed,
                     assembly](const data_folder_writer::DataFolderSpec::CreateObject& create,
                               int32_t first) {
        int32_t at = first;
        if (Transform* made = Make(create, placed, Plan(placed, at), assembly))
            NameBuiltinResourcesFirst(*made);
    };
    return true;
}

} // namespace sample_content
