#include "SampleLayout.h"

#include "Camera/Camera.h"
#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/ConsoleCallbackAccess.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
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

// No compose shader yet (the built-in file does not carry it), no depth capture, the normal
// composition: the manager switches itself off when it wakes without a shader.
bool PostProcessManagerFields(std::vector<uint8_t>& bytes, std::string& error) {
    FieldRecord manager(bytes);
    manager.Reference("composeShader", 0, 0);
    manager.Bool("captureDepth", false);
    manager.Int("debugOutput", static_cast<int32_t>(PostProcessing::DebugOutput::Nothing));
    return SameFields("PostProcessManager", manager.Names(), kPostProcessManagerFields, error);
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

} // namespace

bool SampleSceneLayout(LayoutNode& root, std::string& error) {
    std::vector<uint8_t> uiRoot, uiCamera, postProcessManager;
    if (!UIRootFields(uiRoot, error) || !UICameraFields(uiCamera, error) ||
        !PostProcessManagerFields(postProcessManager, error))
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
          {camera3D, Behaviour("PostProcessManager", kPostProcessingNamespace, postProcessManager)},
          {}},
         {"AudioManager", {Behaviour("AudioManager", audio::kAudioNamespace)}, {}},
         {"AudioEventListener", {Behaviour("AudioEventListener", audio::kAudioNamespace)}, {}}}};
    return true;
}

data_folder_writer::DataFolderSpec::ResourceObject
LayoutResource(const std::string& path, const LayoutNode& root, const std::string& assembly) {
    // Planned from 0: offsets within the block, the root game object first.
    int32_t next = 0;
    const PlannedNode offsets = Plan(root, next);
    data_folder_writer::DataFolderSpec::ResourceObject resource;
    resource.path = path;
    CollectFields(root, offsets, resource.scriptFields);
    resource.make = [root, assembly](const data_folder_writer::DataFolderSpec::CreateObject& create,
                                     int32_t first) {
        int32_t at = first;
        Make(create, root, Plan(root, at), assembly);
    };
    return resource;
}

} // namespace sample_content
