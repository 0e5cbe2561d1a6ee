#pragma once
// The scene layout prefab "Baked/UISceneLayout": the tree of named objects the UI shell's layout
// registration looks up (the 2D UI with its root, cameras, blockers, blur panel and drag
// collider; the 3D camera with its post-processing; the audio manager and its event listener),
// each carrying the components the registration takes from it, and the 3D camera's steering
// with its tweeners, the blur panel's updater with its texture and pass materials, and the click
// blocker behind the dialogs (off as stored: its tap box, its dim from the layout's own atlas and
// its panel, which goes under each dialog that opens). Written as a prefab resource of
// "sharedassets0.assets" from the declaration below; behaviours with stored fields get them from
// declared records checked against the classes' field lists.
#include "DataFolderWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sample_content {

inline constexpr const char* kSceneLayoutPath = "Baked/UISceneLayout";

// The post-processing's compose shader in the built-in resource file, which the layout's
// post-processing manager uses.
// Stored references into the built-in resource file name it by the layout file's first
// external: the layout registers that file first when its objects are made
// (NameBuiltinResourcesFirst).
inline constexpr int32_t kBuiltinResourcesFileID = 1;

inline constexpr int32_t kComposeShaderLocalID = 9140;
inline constexpr const char* kComposeShaderFileName = "PostEffectCompose.shader";
// Adds that shader to the built-in objects `spec` writes.
void AddBuiltinComposeShader(data_folder_writer::DataFolderSpec& spec);

// A stored reference from a behaviour's fields to a component of the same layout: the byte
// offset of the reference's path ID in the fields, the target node's '/'-separated path under
// the root and the target's index among that node's components (or, for a material, among the
// node's materials).
// A reference may instead name the node's game object or its transform.
enum class LayoutObject { Listed, GameObject, Transform };

struct LayoutReference {
    size_t pathIDAt = 0;
    std::string node;
    size_t component = 0;
    bool material = false;
    LayoutObject object = LayoutObject::Listed;
};

// A material asset of the layout's file over a shader of the built-in resource file (its local
// identifier there), with the shader's defaults. With pixels (RGBA32, width x height, bottom row
// first) its main texture is a texture asset of the layout's file made from them.
struct LayoutMaterial {
    std::string name;
    int32_t builtinShader = 0;
    std::vector<uint8_t> pixels = {};

    // Adds a material made as a layout's (its texture from the pixels given) to the built-in
    // resource file at those local identifiers, for layouts to share.
    void AddBuiltinMaterial(data_folder_writer::DataFolderSpec& spec, LayoutMaterial material,
                            int32_t materialLocalID, int32_t textureLocalID);
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    // A colour property (red, green, blue, alpha) when given, "_Color" unless named.
    std::vector<float> color = {};
    std::string colorName = "_Color";
};

// A component: an engine component of a class ID, or a behaviour of a game script class.
struct LayoutComponent {
    int32_t nativeClassID = 0; // 0: a behaviour
    const char* className = "";
    const char* nameSpace = "";
    std::vector<uint8_t> fields = {};             // the behaviour's stored fields
    std::vector<LayoutReference> references = {}; // completed when the layout is placed
    bool enabled = true;                          // as stored
    // Settings of an engine camera.
    bool orthographic = false;
    int clearFlags = 1; // the skybox
    float depth = 0.0f;
    // Size of an engine box collider (class 65), centred on its object, one unit deep.
    float boxWidth = 0.0f;
    float boxHeight = 0.0f;
    // Radius of an engine sphere collider (class 135), centred on its object.
    float radius = 0.0f;
    // The layers an engine camera draws (bit n: layer n).
    uint32_t cullingMask = 0xFFFFFFFFu;
    // A mesh filter (class 33) with rings above 0 draws a sphere of radius 1 round its object
    // made of that many rings (twice as many segments round), a mesh asset of the layout's
    // file; a mesh renderer (class 23) draws with its node's materials in order.
    int32_t sphereRings = 0;
};

// The kit's event camera hits box colliders only: a button's box over its widget.
LayoutComponent BoxColliderOf(float width, float height);

// The project's user layers: the UI's widgets draw on "UIForeground", drawn by the UI2D
// foreground camera; what a screen blur puts behind it goes on "UIBackground", drawn by the
// background and behind-the-3-D cameras. The 3-D camera draws every other layer.
inline constexpr int32_t kUIForegroundLayer = 8;
inline constexpr int32_t kUIBackgroundLayer = 9;
inline constexpr const char* kUIForegroundLayerName = "UIForeground";
inline constexpr const char* kUIBackgroundLayerName = "UIBackground";
// A node's layer as its parent's (a root's: the UI's own, UIForeground).
inline constexpr int32_t kParentsLayer = -1;
// Names the two UI layers in the tag manager `spec` writes.
void AddUILayerNames(data_folder_writer::DataFolderSpec& spec);

// A node's local position under its parent (UI units for widgets).
struct LayoutPosition {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct LayoutNode {
    std::string name;
    std::vector<LayoutComponent> components;
    std::vector<LayoutNode> children;
    // Assets the node's behaviours refer to, written after the node's components.
    std::vector<LayoutMaterial> materials = {};
    bool active = true; // the game object as stored
    LayoutPosition position = {};
    // Unless given, its parent's; a node drawing a mesh (a mesh renderer) is a 3-D object, on
    // the default layer.
    int32_t layer = kParentsLayer;
    float scale = 1.0f; // the same on every axis
};

// Stored field names by class name, as the engine selects them from the class's declaration.
using LayoutClassFields = std::map<std::string, std::vector<std::string>>;

class FieldRecord;

// A behaviour of a game script class with its stored fields.
LayoutComponent Behaviour(const char* className, const char* nameSpace,
                          std::vector<uint8_t> fields = {});
// The UI cameras draw over what is below them, orthographic, in depth order.
LayoutComponent UICameraLens(float depth);
// The height of the screen in UI units on every device: the roots' manual height, and twice
// the UI cameras' orthographic size.
inline constexpr int kUIHeight = 720;
// How opaque the one dim behind the dialogs is (the click blocker's black): a dialog the shell
// shows without its dialog stack (a framed notification) draws a dim of its own as dark.
inline constexpr float kDialogDimAlpha = 0.6f;

// The widget kit's root (720 units high on every device) and its event camera (every input on);
// false with an error when the fields differ from the class's in `classes`.
bool UIRootFields(std::vector<uint8_t>& bytes, const LayoutClassFields& classes,
                  std::string& error);
bool UICameraFields(std::vector<uint8_t>& bytes, const LayoutClassFields& classes,
                    std::string& error);
// A curve of float keys from (0, 0) to (1, 1), holding its end values outside them.
void LinearCurve(FieldRecord& record, const char* name);
void Vector3Field(FieldRecord& record, const char* name, float x, float y, float z);
// The kit's tweener fields: a linear run of one second, played once, in real time, no callbacks.
void TweenerFields(FieldRecord& tween);

// A panel's window as a prefab stores it: how it clips (`UIDrawCallClipping`: 0 none, 3 soft),
// the clip region's centre and size about the panel's object and the soft edge's width. The
// defaults are the kit's own window, unclipped.
struct PanelWindow {
    int32_t clipping = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 300.0f;
    float height = 200.0f;
    float softness = 4.0f;
    // Orders the panel among the others (a greater depth draws over every panel of a lesser).
    int32_t depth = 0;
};
// A soft clip over the rectangle from (left, top) `width` to the right and `height` down, in
// the panel's space.
PanelWindow SoftClipWindow(float left, float top, float width, float height);
// The kit panel's stored fields: the window (its offset 0), its depth, then the render queue rule
// (`UIPanelRenderQueue`) and the first queue.
void PanelFields(FieldRecord& record, const PanelWindow& window, int32_t renderQueue,
                 int32_t startingRenderQueue);
// The names of those fields, in the order the class declares them.
const std::vector<std::string>& StoredPanelFields();
// The window of a panel record written by PanelFields, for a panel whose object is then scaled
// by `scale`: the same rectangle about its parent (region and softness over the scale).
void ScalePanelWindow(std::vector<uint8_t>& fields, float scale);
// The depth of a panel record written by PanelFields.
void SetPanelDepth(std::vector<uint8_t>& fields, int32_t depth);

// The stored field lists of the classes whose records the layout writes.
LayoutClassFields SampleLayoutClassFields();

// The layout's tree, root first. False with an error naming the class and field when a
// behaviour's written fields do not match its class's list in `classes` (or it has none).
bool SampleSceneLayout(LayoutNode& root, std::string& error);
bool SampleSceneLayout(LayoutNode& root, const LayoutClassFields& classes, std::string& error);

// The tree as a prefab resource at `path` whose objects take the path IDs from `firstPathID`:
// every game object active, with its transform under its parent's, components enabled or
// disabled as declared, behaviours bound to script assets of the same block, materials over
// their built-in shaders, references to the layout's own components and materials completed.
// False with an error when a reference names no component or material.
bool LayoutResource(const std::string& path, const LayoutNode& root, const std::string& assembly,
                    int32_t firstPathID,
                    data_folder_writer::DataFolderSpec::ResourceObject& resource,
                    std::string& error);

} // namespace sample_content
