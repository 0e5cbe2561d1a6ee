#include "SampleLayout.h"

#include "Camera/Camera.h"
#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/ConsoleCallbackAccess.h"
#include "Core/Math/AnimationCurve.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "PostProcessing/ColorCorrectionSettings.h"
#include "PostProcessing/PostProcessConfiguration.h"
#include "PostProcessing/PostProcessManager.h"
#include "Scene/Transform.h"
#include "ScriptFieldBytes.h"
#include "UI/Framework/Views/NguiComponents/DragEventProvider.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"

namespace sample_content {
namespace {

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

// The widget kit's classes live in the global namespace.
constexpr const char* kWidgetKitNamespace = "";
constexpr const char* kPostProcessingNamespace = "Vorn.PostProcessing";
namespace audio = Vorn::Tarnwick::UIIoC::Game::Audio;
namespace ngui = Vorn::Tarnwick::UIIoC::Common::Views::NguiComponents;

LayoutComponent Behaviour(const char* className, const char* nameSpace,
                          std::vector<uint8_t> fields = {}) {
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

// The screen is 720 units high on every device, within the kit's bounds.
bool UIRootFields(std::vector<uint8_t>& bytes, std::string& error) {
    FieldRecord root(bytes);
    root.Int("scalingStyle", static_cast<int32_t>(UIRootScaling::FixedSize));
    root.Int("manualHeight", 720);
    root.Int("minimumHeight", 320);
    root.Int("maximumHeight", 1536);
    return SameFields("UIRoot", root.Names(), kUIRootFields, error);
}

// Every input on, the kit's own thresholds.
bool UICameraFields(std::vector<uint8_t>& bytes, std::string& error) {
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
    return SameFields("UICamera", camera.Names(), kUICameraFields, error);
}

// "Camera3D"'s components, in order: the camera, the configuration, its two settings, the
// manager.
constexpr size_t kCamera3DConfiguration = 1;

// The manager's default configuration is the configuration beside it; no compose shader yet
// (the built-in file does not carry it), no depth capture, the normal composition. Without a
// shader the manager switches itself off when it wakes.
bool PostProcessManagerFields(LayoutComponent& manager, std::string& error) {
    FieldRecord record(manager.fields);
    manager.references.push_back(
        {record.Reference("defaultConfiguration", 0, 0), "Camera3D", kCamera3DConfiguration});
    record.Reference("composeShader", 0, 0);
    record.Bool("captureDepth", false);
    record.Int("debugOutput", static_cast<int32_t>(PostProcessing::DebugOutput::Nothing));
    return SameFields("PostProcessManager", record.Names(), kPostProcessManagerFields, error);
}

bool ConfigurationFields(std::vector<uint8_t>& bytes, std::string& error) {
    FieldRecord configuration(bytes);
    configuration.Reference("SharedConfiguration", 0, 0);
    return SameFields("PostProcessConfiguration", configuration.Names(), kConfigurationFields,
                      error);
}

// A curve of float keys (time, value, in and out slopes), holding its end values outside them.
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

// The identity: linear curves, no brightness, contrast and gamma 1.
bool ColorCorrectionFields(std::vector<uint8_t>& bytes, std::string& error) {
    FieldRecord colors(bytes);
    LinearCurve(colors, "red");
    LinearCurve(colors, "green");
    LinearCurve(colors, "blue");
    colors.Float("brightness", 0.0f);
    colors.Float("contrast", 1.0f);
    colors.Float("gamma", 1.0f);
    colors.Bool("_ColorCorrectionRampDirty", true);
    return SameFields("ColorCorrectionPostEffectSettings", colors.Names(), kColorCorrectionFields,
                      error);
}

// A light quarter-size bloom of the bright parts.
bool BloomFields(std::vector<uint8_t>& bytes, std::string& error) {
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
    return SameFields("BloomPostEffectSettings", bloom.Names(), kBloomFields, error);
}

// Path IDs of one node, allocated in tree order from the block's first: game object, transform,
// each component, each behaviour's script asset.
struct PlannedNode {
    int32_t gameObject = 0;
    int32_t transform = 0;
    std::vector<int32_t> components;
    std::vector<int32_t> scripts; // 0 for an engine component
    std::vector<PlannedNode> children;
};

PlannedNode Plan(const LayoutNode& node, int32_t& next) {
    PlannedNode planned;
    planned.gameObject = next++;
    planned.transform = next++;
    for (const LayoutComponent& component : node.components) {
        planned.components.push_back(next++);
        planned.scripts.push_back(component.nativeClassID == 0 ? next++ : 0);
    }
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

Component* MakeComponent(const data_folder_writer::DataFolderSpec::CreateObject& create,
                         const LayoutComponent& declared, int32_t pathID, int32_t scriptID,
                         const std::string& assembly) {
    if (declared.nativeClassID == Camera::kClassID) {
        auto* camera = static_cast<Camera*>(create(pathID, Camera::kClassID));
        if (camera == nullptr)
            return nullptr;
        // Set before the camera is enabled, so nothing joins the writer's own camera list.
        camera->Reset();
        camera->SetOrthographic(declared.orthographic);
        camera->SetClearFlags(declared.clearFlags);
        camera->SetDepth(declared.depth);
        camera->SetEnabledFlagInternal(true);
        return camera;
    }
    auto* script = static_cast<FerroxScript*>(create(scriptID, FerroxScript::kClassID));
    auto* behaviour = static_cast<FerroxBehaviour*>(create(pathID, FerroxBehaviour::kClassID));
    if (script == nullptr || behaviour == nullptr)
        return nullptr;
    script->SetName(declared.className);
    script->Init(std::string(), declared.className, declared.nameSpace, assembly, false);
    behaviour->SetEnabledFlagInternal(true);
    Bind(*behaviour, *script);
    return behaviour;
}

Transform* Make(const data_folder_writer::DataFolderSpec::CreateObject& create,
                const LayoutNode& node, const PlannedNode& planned, const std::string& assembly) {
    auto* go = static_cast<GameObject*>(create(planned.gameObject, ClassID_GameObject));
    auto* transform = static_cast<Transform*>(create(planned.transform, Transform::kClassID));
    if (go == nullptr || transform == nullptr)
        return nullptr;
    go->SetName(node.name.c_str());
    go->SetSelfActiveInternal(true);
    go->AddComponentInternal(transform);
    for (size_t i = 0; i < node.components.size(); ++i)
        if (Component* component = MakeComponent(create, node.components[i], planned.components[i],
                                                 planned.scripts[i], assembly))
            go->AddComponentInternal(component);
    for (size_t i = 0; i < node.children.size(); ++i) {
        Transform* child = Make(create, node.children[i], planned.children[i], assembly);
        if (child == nullptr)
            return nullptr;
        child->SetFatherInternal(transform);
        transform->AppendChildInternal(child);
    }
    return transform;
}

// The planned node at a '/'-separated path of child names under the root; null when missing.
const PlannedNode* PlannedAt(const LayoutNode& root, const PlannedNode& planned,
                             const std::string& path) {
    const LayoutNode* node = &root;
    const PlannedNode* at = &planned;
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
            if (target == nullptr || reference.component >= target->components.size() ||
                reference.pathIDAt + 4 > component.fields.size()) {
                error = std::string(component.className) + " refers to no component " +
                        std::to_string(reference.component) + " of " + reference.node;
                return false;
            }
            SetInt32At(
                component.fields, reference.pathIDAt,
                static_cast<uint32_t>(firstPathID + target->components[reference.component]));
        }
    for (LayoutNode& child : node.children)
        if (!CompleteReferences(child, root, planned, firstPathID, error))
            return false;
    return true;
}

} // namespace

bool SampleSceneLayout(LayoutNode& root, std::string& error) {
    std::vector<uint8_t> uiRoot, uiCamera, configuration, colorCorrection, bloom;
    LayoutComponent manager = Behaviour("PostProcessManager", kPostProcessingNamespace);
    if (!UIRootFields(uiRoot, error) || !UICameraFields(uiCamera, error) ||
        !ConfigurationFields(configuration, error) ||
        !ColorCorrectionFields(colorCorrection, error) || !BloomFields(bloom, error) ||
        !PostProcessManagerFields(manager, error))
        return false;
    LayoutComponent camera3D;
    camera3D.nativeClassID = Camera::kClassID;
    camera3D.clearFlags = kClearSolidColor;
    LayoutComponent foreground = UICameraLens(2.0f);
    // Camera steering and the blur panel's updater join "Camera3D" and "BlurPanel" as
    // Behaviour("CameraSteering", ...) and Behaviour("BlurUpdater", ...) once they stand.
    root = {
        "UISceneLayout",
        {},
        {{"UI2D",
          {Behaviour("UIRoot", kWidgetKitNamespace, uiRoot)},
          {{"CameraUI2DBackground", {UICameraLens(-1.0f)}, {}},
           {"CameraUI2DForeground",
            {foreground, Behaviour("UICamera", kWidgetKitNamespace, uiCamera)},
            {}},
           {"CameraUI2DBehind3D", {UICameraLens(-0.5f)}, {}},
           {"ClickBlocker", {}, {}},
           {"ScreenBlocker", {}, {}},
           {"BlurPanel", {}, {}},
           {"DragEventProvider",
            {},
            {{"Collider", {Behaviour("DragEventProvider", ngui::kNguiComponentsNamespace)}, {}}}}}},
         {"Camera3D",
          {camera3D, Behaviour("PostProcessConfiguration", kPostProcessingNamespace, configuration),
           Behaviour("ColorCorrectionPostEffectSettings", kPostProcessingNamespace,
                     colorCorrection),
           Behaviour("BloomPostEffectSettings", kPostProcessingNamespace, bloom), manager},
          {}},
         {"AudioManager", {Behaviour("AudioManager", audio::kAudioNamespace)}, {}},
         {"AudioEventListener", {Behaviour("AudioEventListener", audio::kAudioNamespace)}, {}}}};
    return true;
}

bool LayoutResource(const std::string& path, const LayoutNode& root, const std::string& assembly,
                    int32_t firstPathID,
                    data_folder_writer::DataFolderSpec::ResourceObject& resource,
                    std::string& error) {
    // Planned from 0: offsets within the block, the root game object first.
    int32_t next = 0;
    const PlannedNode offsets = Plan(root, next);
    LayoutNode placed = root;
    if (!CompleteReferences(placed, placed, offsets, firstPathID, error))
        return false;
    resource = {};
    resource.path = path;
    CollectFields(placed, offsets, resource.scriptFields);
    resource.make = [placed,
                     assembly](const data_folder_writer::DataFolderSpec::CreateObject& create,
                               int32_t first) {
        int32_t at = first;
        Make(create, placed, Plan(placed, at), assembly);
    };
    return true;
}

} // namespace sample_content
