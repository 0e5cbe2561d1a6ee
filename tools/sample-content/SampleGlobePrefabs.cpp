#include "SampleGlobePrefabs.h"

#include "Meshes/MeshRenderer.h"
#include "Physics/Collider.h"
#include "SampleArt.h"
#include "SampleAtlas.h"
#include "SampleViewParts.h"
#include "Shaders/Shader.h"
#include "UI/Screens/Globe/Globe3DView.h"
#include "UI/Screens/Globe/GlobeSpots.h"
#include "UI/Screens/Globe/GlobeTrajectory.h"
#include "UI/Widgets/UIControls.h"

#include <cstring>
#include <initializer_list>

namespace sample_content {

namespace globe = Vorn::Tarnwick::UIIoC::Game::Globe;

namespace {

constexpr const char* kGlobeShaderFileName = "GlobeLit.shader";

// "_BaseColor" under the sun, washed towards "_Color" by its alpha (the spots' flashing sets it);
// the normal is the object-space position: every mesh it draws is round its origin (the sphere,
// the markers, the path's arc round the globe's centre).
constexpr const char* kGlobeShaderText = R"(Shader "Tarnwick/Globe/Lit" {
    Properties {
        _BaseColor ("Base colour", Color) = (1, 1, 1, 1)
        _Color ("Flash", Color) = (0, 0, 0, 0)
    }
    SubShader {
        Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
        Pass {
            Cull Off
            Lighting Off
            ZWrite On
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _LightDir;
uniform vec4 _LightCol;
uniform vec4 _BaseColor;
uniform vec4 _Color;
varying lowp vec4 xlv_COLOR;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec3 n = normalize((_Object2World * vec4(_glesVertex.xyz, 0.0)).xyz);
    float d = max(0.0, dot(n, _LightDir.xyz));
    vec3 lit = _BaseColor.rgb * (vec3(0.35) + 0.65 * d * _LightCol.rgb);
    xlv_COLOR = vec4(mix(lit, _Color.rgb, _Color.a * 0.6), _BaseColor.a);
}
#endif
#ifdef FRAGMENT
varying lowp vec4 xlv_COLOR;
void main() {
    gl_FragColor = xlv_COLOR;
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    "!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _LightDir;
uniform vec4 _LightCol;
uniform vec4 _BaseColor;
uniform vec4 _Color;
out lowp vec4 xlv_COLOR;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec3 n = normalize((_Object2World * vec4(_glesVertex.xyz, 0.0)).xyz);
    float d = max(0.0, dot(n, _LightDir.xyz));
    vec3 lit = _BaseColor.rgb * (vec3(0.35) + 0.65 * d * _LightCol.rgb);
    xlv_COLOR = vec4(mix(lit, _Color.rgb, _Color.a * 0.6), _BaseColor.a);
}
#endif
#ifdef FRAGMENT
precision mediump float;
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragData;
void main() {
    _glesFragData = xlv_COLOR;
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
)";

constexpr const char* kGlobeMapShaderFileName = "GlobeLitMap.shader";

// The sphere's: its colour read from the earth's map at the point's longitude (from the +x axis
// towards +z) and latitude (towards +y), the way the spots turn to their places.
constexpr const char* kGlobeMapShaderText = R"(Shader "Tarnwick/Globe/Lit Map" {
    Properties {
        _MainTex ("Map", 2D) = "white" {}
        _BaseColor ("Base colour", Color) = (1, 1, 1, 1)
        _Color ("Flash", Color) = (0, 0, 0, 0)
    }
    SubShader {
        Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
        Pass {
            Cull Off
            Lighting Off
            ZWrite On
            Program "vp" {
                SubProgram "gles " {
                    Bind "vertex" Vertex
                    "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _LightDir;
uniform vec4 _LightCol;
varying highp vec3 xlv_POSITION;
varying lowp vec3 xlv_LIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec3 n = normalize((_Object2World * vec4(_glesVertex.xyz, 0.0)).xyz);
    float d = max(0.0, dot(n, _LightDir.xyz));
    xlv_LIGHT = vec3(0.35) + 0.65 * d * _LightCol.rgb;
    xlv_POSITION = _glesVertex.xyz;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _BaseColor;
uniform vec4 _Color;
varying highp vec3 xlv_POSITION;
varying lowp vec3 xlv_LIGHT;
void main() {
    highp vec3 p = normalize(xlv_POSITION);
    highp vec2 uv = vec2(atan(p.z, p.x) / 6.2831853 + 0.5, asin(clamp(p.y, -1.0, 1.0)) / 3.1415927 + 0.5);
    vec3 lit = texture2D(_MainTex, uv).rgb * _BaseColor.rgb * xlv_LIGHT;
    gl_FragColor = vec4(mix(lit, _Color.rgb, _Color.a * 0.6), _BaseColor.a);
}
#endif
"
                }
                SubProgram "gles3 " {
                    Bind "vertex" Vertex
                    "!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _LightDir;
uniform vec4 _LightCol;
out highp vec3 xlv_POSITION;
out lowp vec3 xlv_LIGHT;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec3 n = normalize((_Object2World * vec4(_glesVertex.xyz, 0.0)).xyz);
    float d = max(0.0, dot(n, _LightDir.xyz));
    xlv_LIGHT = vec3(0.35) + 0.65 * d * _LightCol.rgb;
    xlv_POSITION = _glesVertex.xyz;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _BaseColor;
uniform vec4 _Color;
in highp vec3 xlv_POSITION;
in lowp vec3 xlv_LIGHT;
out mediump vec4 _glesFragData;
void main() {
    highp vec3 p = normalize(xlv_POSITION);
    highp vec2 uv = vec2(atan(p.z, p.x) / 6.2831853 + 0.5, asin(clamp(p.y, -1.0, 1.0)) / 3.1415927 + 0.5);
    vec3 lit = texture(_MainTex, uv).rgb * _BaseColor.rgb * xlv_LIGHT;
    _glesFragData = vec4(mix(lit, _Color.rgb, _Color.a * 0.6), _BaseColor.a);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
)";

// The globe's ray layer (its drags hit only the sphere on it).
constexpr int32_t kGlobeLayer = globe::Globe3DView::LAYER_ID;
// Far above the 2D UI at the origin: the UI cameras never see the globe, and the 3D camera's
// near range round the globe never reaches the UI.
constexpr float kGlobeHeight = 5000.0f;
// The surface of the unit sphere, the markers just over it.
constexpr float kMarkerHeight = 1.01f;

constexpr const char* kJointH = "ModelRoot/JointV/JointH";
constexpr const char* kBaseColor = "_BaseColor";

#define SAMPLE_GLOBE_FIELD(type_, name_, flags_) DeclaredField{#name_, flags_},
const std::vector<std::string> kGlobe3DViewFields =
    StoredFieldNames({VORN_GLOBE3DVIEW_FIELDS(SAMPLE_GLOBE_FIELD)});
const std::vector<std::string> kGlobeRegionFields =
    StoredFieldNames({VORN_GLOBEREGION_FIELDS(SAMPLE_GLOBE_FIELD)});
const std::vector<std::string> kGlobeTrajectoryFields =
    StoredFieldNames({VORN_GLOBETRAJECTORY_FIELDS(SAMPLE_GLOBE_FIELD)});
const std::vector<std::string> kGlobeSpotEventFields = StoredFieldNames(
    {VORN_GLOBESPOT_FIELDS(SAMPLE_GLOBE_FIELD) VORN_GLOBESPOTEVENT_FIELDS(SAMPLE_GLOBE_FIELD)});
const std::vector<std::string> kGlobeButtonFields = StoredFieldNames(
    {VORN_UIBUTTONCOLOR_FIELDS(SAMPLE_GLOBE_FIELD) VORN_UIBUTTON_FIELDS(SAMPLE_GLOBE_FIELD)});
#undef SAMPLE_GLOBE_FIELD

// A spot's tap area: nothing drawn, its box a cube of the node's scale round the marker.
constexpr float kSpotTapSize = 0.16f;
constexpr int32_t kSpotTapLayer = 0;
// The backdrop's box: wider than any screen, so a press anywhere beside a control lands on it
// and drags the globe.
constexpr float kBackdropSize = 8000.0f;

void GlobeFloats(FieldRecord& record, const char* name, std::initializer_list<float> values) {
    record.Named(name);
    for (float value : values) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        AppendInt32(record.Bytes(), bits);
    }
}

// A reference to an object of the prefab, completed when it is placed.
void Refer(LayoutComponent& component, FieldRecord& record, const char* name,
           const std::string& node, LayoutObject object, size_t index = 0) {
    component.references.push_back({record.Reference(name, 0, 0), node, index, false, object});
}

// A list of references to the mesh renderers (component 1, after the filter) of `nodes`.
void RendererList(LayoutComponent& component, FieldRecord& record, const char* name,
                  const std::vector<std::string>& nodes) {
    record.Named(name);
    AppendInt32(component.fields, static_cast<uint32_t>(nodes.size()));
    for (const std::string& node : nodes) {
        AppendInt32(component.fields, 0);
        component.references.push_back({component.fields.size(), node, 1});
        AppendInt32(component.fields, 0);
    }
}

bool CheckGlobe(const char* className, const FieldRecord& record,
                const std::vector<std::string>& inClass, std::string& error) {
    return SameFields(className, record.Names(), inClass, error);
}

LayoutComponent Native(int32_t classID) {
    LayoutComponent component;
    component.nativeClassID = classID;
    return component;
}

// A sphere of radius 1 (scaled by the node) drawn in one colour of the globe's shader.
LayoutNode Ball(const std::string& name, LayoutPosition position, float scale,
                std::vector<float> color, int rings) {
    LayoutComponent filter = Native(MeshFilter::kClassID);
    filter.sphereRings = rings;
    LayoutNode node{name, {filter, Native(MeshRenderer::kClassID)}, {}};
    node.materials = {{name, kGlobeShaderLocalID, {}, 0, 0, std::move(color), kBaseColor}};
    node.position = position;
    node.scale = scale;
    return node;
}

// A button with no face of its own: its clicks are all it gives.
bool FacelessButton(LayoutComponent& button, std::string& error) {
    button = Behaviour("UIButton", "");
    FieldRecord record(button.fields);
    record.Reference("tweenTarget", 0, 0);
    GlobeFloats(record, "hover", {1.0f, 1.0f, 1.0f, 1.0f});
    GlobeFloats(record, "pressed", {1.0f, 1.0f, 1.0f, 1.0f});
    GlobeFloats(record, "disabledColor", {1.0f, 1.0f, 1.0f, 1.0f});
    record.Float("duration", 0.2f);
    record.Bool("dragHighlight", false);
    record.String("hoverSprite", "");
    record.String("pressedSprite", "");
    record.String("disabledSprite", "");
    record.Named("onClick");
    AppendInt32(record.Bytes(), 0);
    return CheckGlobe("UIButton", record, kGlobeButtonFields, error);
}

LayoutNode Bare(const std::string& name, LayoutPosition position = {}) {
    LayoutNode node{name, {}, {}};
    node.position = position;
    return node;
}

bool Globe3D(ViewPrefab& prefab, std::string& error) {
    const std::vector<std::string>& regionIds = SampleGlobeRegionIds();
    // The sphere on the ray layer, with the collider the drags hit.
    LayoutNode sphere = Ball("Sphere", {}, 1.0f, {1.0f, 1.0f, 1.0f, 1.0f}, 32);
    // The sphere shows the earth: seas and continents under the spots' places.
    const ArtPicture earth = GlobeMapPicture();
    sphere.materials = {{"Sphere",
                         kGlobeMapShaderLocalID,
                         earth.pixels,
                         earth.width,
                         earth.height,
                         {1.0f, 1.0f, 1.0f, 1.0f},
                         kBaseColor}};
    sphere.layer = kGlobeLayer;
    LayoutComponent collider = Native(SphereCollider::kClassID);
    collider.radius = 1.0f;
    sphere.components.push_back(collider);
    // Each region's highlight: a shade over the sphere, shown while its location is unlocked.
    LayoutNode regions = Bare("Regions");
    for (const std::string& id : regionIds)
        regions.children.push_back(Bare(id));
    LayoutComponent path = Behaviour("GlobeTrajectory", globe::kGlobeNamespace);
    {
        FieldRecord record(path.fields);
        path.references.push_back({record.Reference("lineMaterial", 0, 0),
                                   std::string(kJointH) + "/Trajectory", 0, true});
        if (!CheckGlobe("GlobeTrajectory", record, kGlobeTrajectoryFields, error))
            return false;
    }
    LayoutNode trajectory{"Trajectory", {Native(MeshRenderer::kClassID), path}, {}};
    trajectory.materials = {
        {"Trajectory", kGlobeShaderLocalID, {}, 0, 0, {1.0f, 0.8f, 0.2f, 1.0f}, kBaseColor}};
    LayoutNode jointH{"JointH", {}, {sphere, Bare("Spots"), regions, trajectory}};
    LayoutNode jointV{"JointV", {}, {jointH}};
    LayoutNode modelRoot{"ModelRoot", {}, {jointV}};

    LayoutComponent view = Behaviour("Globe3DView", globe::kGlobeNamespace);
    FieldRecord record(view.fields);
    Refer(view, record, "globeSpotsRoot", std::string(kJointH) + "/Spots", LayoutObject::Transform);
    Refer(view, record, "lightPos", "Light", LayoutObject::Transform);
    GlobeFloats(record, "lightCol", {1.0f, 0.97f, 0.9f, 1.0f});
    Refer(view, record, "tranModelRoot", "ModelRoot", LayoutObject::Transform);
    Refer(view, record, "tranJointV", "ModelRoot/JointV", LayoutObject::Transform);
    Refer(view, record, "tranJointH", kJointH, LayoutObject::Transform);
    Refer(view, record, "tranLimbo", "Limbo", LayoutObject::Transform);
    // The path's behaviour is its node's second component.
    view.references.push_back(
        {record.Reference("trajectory", 0, 0), std::string(kJointH) + "/Trajectory", 1});
    Refer(view, record, "tranCameraTarget", "CameraTarget", LayoutObject::Transform);
    Refer(view, record, "tranCameraZoomOut", "CameraZoomOut", LayoutObject::Transform);
    Refer(view, record, "tranCameraZoomIn", "CameraZoomIn", LayoutObject::Transform);
    record.Float("fov", 60.0f);
    record.Float("dampingCoef", 0.9f);
    record.Float("maxLatitude", 60.0f);
    record.Float("minLatitude", -60.0f);
    record.Named("regions");
    AppendInt32(view.fields, static_cast<uint32_t>(regionIds.size()));
    for (const std::string& id : regionIds) {
        FieldRecord region(view.fields);
        region.String("id", id);
        Refer(view, region, "obj", std::string(kJointH) + "/Regions/" + id,
              LayoutObject::GameObject);
        region.Reference("but", 0, 0);
        if (!CheckGlobe("Region", region, kGlobeRegionFields, error))
            return false;
    }
    if (!CheckGlobe("Globe3DView", record, kGlobe3DViewFields, error))
        return false;

    prefab.path = "Globe3D";
    prefab.root = {"Globe3D",
                   {view},
                   {modelRoot, Bare("Light", {-3.0f, 2.5f, -4.0f}), Bare("CameraTarget"),
                    Bare("CameraZoomOut", {0.0f, 0.0f, -3.4f}),
                    Bare("CameraZoomIn", {0.0f, 0.0f, -1.8f}), Bare("Limbo")}};
    prefab.root.position = {0.0f, kGlobeHeight, 0.0f};
    return true;
}

// A spot: its transform turned to the location's latitude and longitude puts its +x axis
// through the place; the markers and marks sit there, just over the surface.
bool GlobeSpotEvent(ViewPrefab& prefab, std::string& error) {
    const LayoutPosition at{kMarkerHeight, 0.0f, 0.0f};
    LayoutComponent spot = Behaviour("GlobeSpotEvent", globe::kGlobeNamespace);
    FieldRecord record(spot.fields);
    Refer(spot, record, "markerTransform", "Marker", LayoutObject::Transform);
    Refer(spot, record, "infoTransform", "Info", LayoutObject::Transform);
    Refer(spot, record, "tagTransform", "Tag", LayoutObject::Transform);
    Refer(spot, record, "edgeTagTransform", "EdgeTag", LayoutObject::Transform);
    record.Float("minScale", 0.3f);
    record.Float("partVisibleAngle", 80.0f);
    record.Float("fullVisibleAngle", 60.0f);
    RendererList(spot, record, "tagRenderers", {"Marker"});
    // The tap area's button is its node's second component, after the box the event camera
    // hits (through the 3D camera that draws the spot).
    spot.references.push_back({record.Reference("button", 0, 0), "Button", 1});
    Refer(spot, record, "activeMarkerTransform", "Active", LayoutObject::GameObject);
    Refer(spot, record, "lockedMarkerTransform", "Locked", LayoutObject::GameObject);
    record.Float("flashingLowBound", 0.5f);
    record.Float("flashingSpeed", 2.0f);
    GlobeFloats(record, "flashingColor", {1.0f, 1.0f, 1.0f, 1.0f});
    RendererList(spot, record, "renderers", {"Marker", "Active"});
    if (!CheckGlobe("GlobeSpotEvent", record, kGlobeSpotEventFields, error))
        return false;
    LayoutComponent button;
    if (!FacelessButton(button, error))
        return false;
    LayoutNode tap{"Button", {BoxColliderOf(1.0f, 1.0f), button}, {}};
    tap.position = at;
    tap.scale = kSpotTapSize;
    // On the 3D camera's default layer, off the ray layer the drags hit.
    tap.layer = kSpotTapLayer;
    prefab.path = "GlobeSpotEvent";
    prefab.root = {"GlobeSpotEvent",
                   {spot},
                   {Ball("Marker", at, 0.045f, {1.0f, 0.82f, 0.2f, 1.0f}, 8),
                    Ball("Active", at, 0.06f, {0.3f, 0.75f, 1.0f, 1.0f}, 8),
                    Ball("Locked", at, 0.045f, {0.9f, 0.2f, 0.15f, 1.0f}, 8), Bare("Info", at),
                    Bare("Tag", at), Bare("EdgeTag", at), tap}};
    return true;
}

#define SAMPLE_GLOBE_PREFAB(path_, class_, fields_, width_, height_)                               \
    ViewPrefabDeclaration {                                                                        \
        path_, class_, globe::kGlobeNamespace, {fields_(SAMPLE_VIEW_PART_FIELD)},                  \
            StoredFieldNames({fields_(SAMPLE_VIEW_DECLARED_FIELD)}), width_, height_, false        \
    }

// The panels' widgets that fade with the spot: an array of one sprite.
ViewPrefabDeclaration WithFadingSprite(ViewPrefabDeclaration declared) {
    for (ViewPartField& field : declared.fields)
        if (std::strcmp(field.name, "hideElements") == 0)
            field.part = ViewPart::Sprites;
    return declared;
}

// The info panel stands at its spot: the name on a dark plate to the spot's right. The edge tag
// is an arrow at the globe's rim, turned towards the spot behind it.
const std::vector<ViewPrefabDeclaration>& OverlayDeclarations() {
    static const std::vector<ViewPrefabDeclaration> declarations = {
        WithPlaced(
            WithFadingSprite(SAMPLE_GLOBE_PREFAB("GlobeSpotInfoEvent", "GlobeSpotInfoEvent",
                                                 VORN_GLOBESPOTINFOEVENT_FIELDS, 340.0f, 110.0f)),
            {{"hideElements", 112.0f, 0.0f, 184, 36, LookPivot::Center, 20, 0, 2, "Panel"},
             {"eventNameText", 112.0f, 0.0f, 170, 30},
             // The tutorial's arrow points at the spot itself.
             {"arrowDummy", 0.0f, 0.0f}}),
        WithPlaced(
            WithFadingSprite(SAMPLE_GLOBE_PREFAB("GlobeSpotInfoTag", "GlobeSpotInfoTag",
                                                 VORN_GLOBESPOTINFOTAG_FIELDS, 180.0f, 60.0f)),
            {{"hideElements", 0.0f, 0.0f, 36, 36, LookPivot::Center, 20, 0, 2, "Chevron"}}),
    };
    return declarations;
}
#undef SAMPLE_GLOBE_PREFAB

// The overlay has no view of its own: laid out as one holding the help button, then left
// without the view.
bool Globe2D(const LayoutClassFields& classes, ViewPrefab& prefab, std::string& error) {
    // The help button at the right edge under the main bar's top strip, clear of its level.
    const ViewPrefabDeclaration declared = WithPlaced({"Globe2D",
                                                       "Globe2D",
                                                       "",
                                                       {{"HelpButton", ViewPart::Button}},
                                                       {"HelpButton"},
                                                       1280.0f,
                                                       720.0f},
                                                      {{"HelpButton", 560.0f, 212.0f, 140, 44}});
    if (!BuildViewPrefab(declared, classes, prefab, error))
        return false;
    prefab.root.components.erase(prefab.root.components.begin());
    return true;
}

} // namespace

void AddBuiltinGlobeShader(data_folder_writer::DataFolderSpec& spec) {
    spec.builtinObjects.emplace_back(kGlobeShaderLocalID, Shader::kClassID, kGlobeShaderFileName,
                                     kGlobeShaderText);
    spec.builtinObjects.emplace_back(kGlobeMapShaderLocalID, Shader::kClassID,
                                     kGlobeMapShaderFileName, kGlobeMapShaderText);
}

const std::vector<std::string>& SampleGlobeRegionIds() {
    static const std::vector<std::string> ids = {"region_kingston", "region_0", "region_1",
                                                 "region_2"};
    return ids;
}

LayoutClassFields SampleGlobeClassFields() {
    LayoutClassFields classes = ViewPrefabKitClassFields();
    for (const ViewPrefabDeclaration& declared : OverlayDeclarations())
        classes[declared.className] = declared.storedNames;
    classes["Globe3DView"] = kGlobe3DViewFields;
    classes["GlobeSpotEvent"] = kGlobeSpotEventFields;
    classes["GlobeTrajectory"] = kGlobeTrajectoryFields;
    return classes;
}

bool SampleGlobePrefabs(std::vector<ViewPrefab>& prefabs, std::string& error) {
    const LayoutClassFields classes = SampleGlobeClassFields();
    prefabs.clear();
    prefabs.emplace_back();
    if (!Globe3D(prefabs.back(), error))
        return false;
    prefabs.emplace_back();
    if (!GlobeSpotEvent(prefabs.back(), error))
        return false;
    prefabs.emplace_back();
    if (!Globe2D(classes, prefabs.back(), error))
        return false;
    // Behind the globe (on the layer the UI draws under the 3D picture): it takes the presses
    // beside the spots and the overlay's controls, whose drags turn the globe.
    LayoutNode backdrop{"GlobeBackground", {BoxColliderOf(kBackdropSize, kBackdropSize)}, {}};
    backdrop.layer = kUIBackgroundLayer;
    prefabs.push_back({"GlobeBackground", backdrop});
    for (const ViewPrefabDeclaration& declared : OverlayDeclarations()) {
        prefabs.emplace_back();
        if (!BuildViewPrefab(declared, classes, prefabs.back(), error))
            return false;
    }
    return true;
}

bool AddGlobePrefabResources(
    const std::string& assembly,
    std::vector<data_folder_writer::DataFolderSpec::ResourceObject>& resources,
    std::string& error) {
    std::vector<ViewPrefab> prefabs;
    return SampleGlobePrefabs(prefabs, error) &&
           AddViewPrefabResources(assembly, prefabs, resources, error);
}

} // namespace sample_content
