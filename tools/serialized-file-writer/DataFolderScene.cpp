#include "DataFolderScene.h"

#include "Audio/AudioModule.h"
#include "Camera/Camera.h"
#include "Camera/CameraModule.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/Log/ConsoleCallbackAccess.h"
#include "DataFolderGUI.h"
#include "DataFolderSprites.h"
#include "DataFolderTextures.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "GfxDevice/ShaderProperties.h"
#include "Lights/Light.h"
#include "Lights/LightsModule.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/MeshTypes.h"
#include "Meshes/MeshesModule.h"
#include "NavMesh/NavMeshModule.h"
#include "Persistence/SerializeUtility.h"
#include "Physics/PhysicsModule.h"
#include "Physics2D/Physics2DModule.h"
#include "Scene/Transform.h"
#include "Serialize/TransferFlags.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteRenderer.h"
#include "Sprites/SpriteRendererModule.h"
#include "Textures/Texture2D.h"
#include "Textures/TextureFormat.h"
#include "Textures/TexturesModule.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace data_folder_writer {

namespace {

// A root game object with a transform and one component, at three consecutive path IDs.
template <class T>
T* AddObject(const DataFolderSpec::CreateObject& create, int32_t pathID, int32_t classID,
             const char* name, const Vector3f& position, const Quaternionf& rotation) {
    auto* go = static_cast<GameObject*>(create(pathID, ClassID_GameObject));
    auto* transform = static_cast<Transform*>(create(pathID + 1, Transform::kClassID));
    auto* component = static_cast<T*>(create(pathID + 2, classID));
    if (go == nullptr || transform == nullptr || component == nullptr)
        return nullptr;
    go->SetName(name);
    go->AddComponentInternal(transform);
    go->AddComponentInternal(component);
    // Active only in the file: components added to an active object would join their
    // managers in the writer's engine (the light's list is not unlinked at shut-down).
    go->SetSelfActiveInternal(true);
    transform->SetLocalPosition(position);
    transform->SetLocalRotation(rotation);
    return component;
}

void AddModule(DataFolderSpec& spec, const EngineModule* module) {
    if (std::find(spec.extraModules.begin(), spec.extraModules.end(), module) ==
        spec.extraModules.end())
        spec.extraModules.push_back(module);
}

// Rotation about the x axis then the y axis, in degrees.
Quaternionf PitchYaw(float pitch, float yaw) {
    const float p = pitch * 3.14159265f / 360.0f, y = yaw * 3.14159265f / 360.0f;
    const Quaternionf qx(std::sin(p), 0, 0, std::cos(p));
    const Quaternionf qy(0, std::sin(y), 0, std::cos(y));
    return qy * qx;
}

// One program of the diffuse shader for OpenGL ES 2.0 or 3.0.
std::string DiffuseProgram(bool es3, const char* vertex, const char* fragment) {
    std::string text = es3 ? "\"!!GLES3\n#version 300 es\n" : "\"!!GLES\n";
    const std::string in = es3 ? "in" : "attribute", out = es3 ? "out" : "varying",
                      fin = es3 ? "in" : "varying";
    text += "#ifdef VERTEX\n" + in + " vec4 _glesVertex;\n" + in + " vec3 _glesNormal;\n" + out +
            " highp vec3 vNormal;\n" + out + " lowp vec4 vColor;\n" + vertex +
            "\n#endif\n#ifdef FRAGMENT\nprecision highp float;\n" + fin + " highp vec3 vNormal;\n" +
            fin + " lowp vec4 vColor;\n" +
            (es3 ? "out mediump vec4 _glesFragData;\n#define gl_FragColor _glesFragData\n" : "") +
            fragment + "\n#endif\n\"";
    return text;
}

// The sample's diffuse shader: ambient plus N.L of the main directional light per pixel in the
// forward base pass, the same from the vertex lights on the vertex-lit path.
std::string DiffuseShaderText() {
    static const char* const kWorld = R"(uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vNormal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;
    vColor = vec4(0.0);
})";
    static const char* const kBase = R"(uniform vec4 _LightColor0;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 glstate_lightmodel_ambient;
uniform vec4 _Color;
void main() {
    float d = max(0.0, dot(normalize(vNormal), normalize(_WorldSpaceLightPos0.xyz)));
    gl_FragColor = vec4(_Color.rgb * (glstate_lightmodel_ambient.rgb * 2.0 + _LightColor0.rgb * d), 1.0);
})";
    static const char* const kVertexLit = R"(uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 glstate_lightmodel_ambient;
uniform vec4 _Color;
uniform vec4 ondra_LightPosition0;
uniform vec4 ondra_LightColor0;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    vec3 p = (glstate_matrix_modelview0 * _glesVertex).xyz;
    vec3 n = normalize(mat3(glstate_matrix_modelview0) * _glesNormal);
    vec3 l = normalize(ondra_LightPosition0.xyz - p * ondra_LightPosition0.w);
    vColor = vec4(_Color.rgb * (glstate_lightmodel_ambient.rgb * 2.0 +
                                ondra_LightColor0.rgb * max(0.0, dot(n, l))), 1.0);
    vNormal = vec3(0.0);
})";
    std::string text = "Shader \"Sample/Diffuse\" {\nProperties { _Color (\"Main Color\", Color) = "
                       "(1, 1, 1, 1) }\nSubShader {\n";
    auto pass = [&text](const char* mode, const char* vertex, const char* fragment) {
        text += std::string("Pass { Tags { \"LightMode\" = \"") + mode + "\" } Program \"vp\" {\n";
        for (bool es3 : {false, true})
            text += std::string("SubProgram \"") + (es3 ? "gles3 " : "gles ") + "\" {\n" +
                    DiffuseProgram(es3, vertex, fragment) + "\n}\n";
        text += "}\n}\n";
    };
    pass("ForwardBase", kWorld, kBase);
    pass("Vertex", kVertexLit, "void main() { gl_FragColor = vColor; }");
    text += "}\n}\n";
    return text;
}

struct MeshData {
    std::vector<Vector3f> positions, normals;
    std::vector<uint32_t> indices;
    void Quad(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d,
              const Vector3f& n) {
        const uint32_t base = uint32_t(positions.size());
        for (const Vector3f& p : {a, b, c, d}) {
            positions.push_back(p);
            normals.push_back(n);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(base + i);
    }
};

// A unit cube centred on the origin, faces wound clockwise seen from outside.
MeshData Cube() {
    MeshData m;
    const float h = 0.5f;
    m.Quad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    m.Quad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    m.Quad({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    m.Quad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    m.Quad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    m.Quad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    return m;
}

// A sphere of radius 0.5: 24 segments round, 16 rings.
MeshData Sphere() {
    MeshData m;
    const int segments = 24, rings = 16;
    for (int r = 0; r <= rings; ++r) {
        const float v = 3.14159265f * float(r) / float(rings);
        for (int s = 0; s <= segments; ++s) {
            const float u = 2.0f * 3.14159265f * float(s) / float(segments);
            const Vector3f n(std::sin(v) * std::cos(u), std::cos(v), std::sin(v) * std::sin(u));
            m.positions.push_back(n * 0.5f);
            m.normals.push_back(n);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = uint32_t(r * (segments + 1) + s), b = a + uint32_t(segments + 1);
            for (uint32_t i : {a, a + 1, b, a + 1, b + 1, b})
                m.indices.push_back(i);
        }
    return m;
}

// A terrain-like grid of 10 x 10 units with gentle hills, 20 x 20 cells.
MeshData Grid() {
    MeshData m;
    const int cells = 20;
    auto height = [](float x, float z) { return 0.35f * std::sin(x * 0.9f) * std::cos(z * 0.7f); };
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float x = -5.0f + 10.0f * float(i) / cells, z = -5.0f + 10.0f * float(j) / cells;
            const float e = 0.01f;
            const float dx = (height(x + e, z) - height(x - e, z)) / (2 * e);
            const float dz = (height(x, z + e) - height(x, z - e)) / (2 * e);
            Vector3f n(-dx, 1.0f, -dz);
            n = n / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            m.positions.push_back(Vector3f(x, height(x, z), z));
            m.normals.push_back(n);
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const uint32_t a = uint32_t(j * (cells + 1) + i), b = a + uint32_t(cells + 1);
            for (uint32_t k : {a, b, a + 1, a + 1, b, b + 1})
                m.indices.push_back(k);
        }
    return m;
}

int ColorPropertyID() {
    FastPropertyName property;
    property.Init("_Color");
    return property.index;
}

constexpr int kSpriteSize = 32;

// A sprite of the warning sign's picture, one world unit wide, drawn with a material of the
// sprite shader, standing over the ground in front of the camera.
void AddSprite(const DataFolderSpec::CreateObject& create, int32_t& pathID) {
    auto* texture = static_cast<Texture2D*>(create(pathID++, ClassID_Texture2D));
    auto* sprite = static_cast<Sprite*>(create(pathID++, ClassID_Sprite));
    auto* shader = static_cast<Shader*>(create(pathID++, Shader::kClassID));
    auto* material = static_cast<Ondra::Material*>(create(pathID++, Ondra::Material::kClassID));
    if (texture == nullptr || sprite == nullptr || shader == nullptr || material == nullptr)
        return;
    texture->Reset();
    texture->SetName("SampleSign");
    if (!texture->InitTexture(kSpriteSize, kSpriteSize, kTexFormatRGBA32, 0, 1))
        return;
    const std::vector<uint8_t> pixels = WarningSignPixels(kSpriteSize);
    std::memcpy(texture->GetRawImageData(), pixels.data(), pixels.size());
    sprite->SetName("SampleSign");
    MakeSpriteOverTexture(*sprite, *texture, kSpriteSize, kSpriteSize);
    ReadObjectFromBytes(*shader, ShaderAssetBytes("Sprites/Default", SpriteShaderText()),
                        kTransferReadWriteFromSerializedFile);
    material->SetName("SampleSign");
    material->SetShader(shader);
    material->GetSavedProperties().colors[ColorPropertyID()] = ColorRGBAf(1, 1, 1, 1);
    auto* renderer =
        AddObject<SpriteRenderer>(create, pathID, SpriteRenderer::kClassID, "SampleSign",
                                  Vector3f(0.1f, 2.1f, 0.6f), PitchYaw(20, 0));
    pathID += 3;
    if (renderer == nullptr)
        return;
    static_cast<Transform*>(renderer->GetGameObjectPtr()->GetTransformComponent())
        ->SetLocalScale(Vector3f(1.3f, 1.3f, 1.3f));
    renderer->SetSprite(PPtr<Sprite>(sprite));
    renderer->SetColor(ColorRGBAf(1, 1, 1, 1));
    renderer->SetMaterialCount(1);
    renderer->SetMaterial(material->GetInstanceID(), 0);
}

// The game's SampleOverlay behaviour on a game object of its own; its script asset joins the
// script manager of the main data file.
void AddOverlay(const DataFolderSpec::CreateObject& create, int32_t& pathID,
                const std::string& assembly) {
    auto* script = static_cast<FerroxScript*>(create(pathID++, FerroxScript::kClassID));
    if (script == nullptr)
        return;
    script->SetName("SampleOverlay");
    script->Init(std::string(), "SampleOverlay", "Vorn.ClientKit.Common", assembly, false);
    auto* overlay =
        AddObject<FerroxBehaviour>(create, pathID, FerroxBehaviour::kClassID, "SampleOverlay",
                                   Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1));
    pathID += 3;
    if (overlay == nullptr)
        return;
    overlay->SetEnabledFlagInternal(true);
    // The writer has no script image of the game: binding reports the script missing, which
    // says nothing about the file written (the player binds it from the game's image).
    const ConsoleCallback previous = GetConsoleCallback();
    SetConsoleCallback([](int, const char*, va_list) { return 0; });
    overlay->SetScript(script->GetInstanceID());
    SetConsoleCallback(previous);
}

} // namespace

void AddSampleScene(DataFolderSpec& spec) {
    AddModule(spec, &ShadersModule());
    AddModule(spec, &MeshesModule());
    AddModule(spec, &CameraModule());
    AddModule(spec, &LightsModule());
    AddModule(spec, &TexturesModule());
    AddModule(spec, &SpriteRendererModule());
    AddModule(spec, &NavMeshModule()); // the player's navigation layers manager
    // The player's audio, physics and 2D physics managers, written with the other global
    // managers so that none is made from code.
    AddModule(spec, &AudioModule());
    AddModule(spec, &PhysicsModule());
    AddModule(spec, &Physics2DModule());
    spec.writeEveryGlobalManager = true;
    const std::string assembly =
        spec.scriptAssemblies.empty() ? std::string() : spec.buildTagAssembly;
    spec.levelZeroScene = [assembly](const DataFolderSpec::CreateObject& create) {
        int32_t pathID = kSceneFirstPathID;
        if (auto* camera = AddObject<Camera>(create, pathID, Camera::kClassID, "Main Camera",
                                             Vector3f(0, 3, -8), PitchYaw(20, 0))) {
            camera->SetClearFlags(kClearSolidColor);
            camera->SetBackgroundColor(ColorRGBAf(kSampleClearColor[0] / 255.0f,
                                                  kSampleClearColor[1] / 255.0f,
                                                  kSampleClearColor[2] / 255.0f, 1.0f));
            camera->SetFov(60.0f);
            camera->SetNear(0.3f);
            camera->SetFar(100.0f);
            camera->SetEnabledFlagInternal(true);
        }
        pathID += 3;
        if (auto* light = AddObject<Light>(create, pathID, Light::kClassID, "Sun",
                                           Vector3f(0, 0, 0), PitchYaw(50, -30))) {
            light->Reset();
            light->SetType(kLightDirectional);
            light->SetColor(ColorRGBAf(1.0f, 0.96f, 0.88f, 1.0f));
            light->SetIntensity(1.0f);
            light->SetEnabledFlagInternal(true);
        }
        pathID += 3;
        auto* shader = static_cast<Shader*>(create(pathID++, Shader::kClassID));
        if (shader == nullptr)
            return;
        // The text only: the player parses it for its device (the writer has none).
        ReadObjectFromBytes(*shader, ShaderAssetBytes("Sample/Diffuse", DiffuseShaderText()),
                            kTransferReadWriteFromSerializedFile);
        struct Shape {
            const char* name;
            MeshData data;
            Vector3f position, scale;
            ColorRGBAf color;
        };
        const Shape shapes[] = {{"Ground", Grid(), Vector3f(0, -0.6f, 2), Vector3f(1, 1, 1),
                                 ColorRGBAf(0.35f, 0.6f, 0.3f, 1)},
                                {"Cube", Cube(), Vector3f(-1.4f, 0.4f, 0),
                                 Vector3f(1.4f, 1.4f, 1.4f), ColorRGBAf(0.85f, 0.3f, 0.25f, 1)},
                                {"Sphere", Sphere(), Vector3f(1.4f, 0.5f, 0.5f),
                                 Vector3f(1.6f, 1.6f, 1.6f), ColorRGBAf(0.25f, 0.55f, 0.9f, 1)}};
        for (const Shape& shape : shapes) {
            auto* mesh = static_cast<Mesh*>(create(pathID++, ClassID_Mesh));
            auto* material =
                static_cast<Ondra::Material*>(create(pathID++, Ondra::Material::kClassID));
            if (mesh == nullptr || material == nullptr)
                return;
            mesh->SetName(shape.name);
            mesh->SetVertices(shape.data.positions.data(), int(shape.data.positions.size()));
            mesh->SetNormals(shape.data.normals.data(), int(shape.data.normals.size()));
            mesh->SetTriangles(shape.data.indices.data(), int(shape.data.indices.size()), 0,
                               kMeshTopologyTriangles);
            material->SetName(shape.name);
            material->SetShader(shader);
            // Saved with the material: its shader is not parsed here, so no property exists yet.
            material->GetSavedProperties().colors[ColorPropertyID()] = shape.color;
            auto* renderer =
                AddObject<MeshRenderer>(create, pathID, MeshRenderer::kClassID, shape.name,
                                        shape.position, Quaternionf(0, 0, 0, 1));
            pathID += 3;
            auto* filter = static_cast<MeshFilter*>(create(pathID++, MeshFilter::kClassID));
            if (renderer == nullptr || filter == nullptr)
                return;
            GameObject* go = renderer->GetGameObjectPtr();
            go->AddComponentInternal(filter);
            static_cast<Transform*>(go->GetTransformComponent())->SetLocalScale(shape.scale);
            filter->SetSharedMesh(mesh->GetInstanceID());
            renderer->SetMaterialCount(1);
            renderer->SetMaterial(material->GetInstanceID(), 0);
        }
        AddSprite(create, pathID);
        if (!assembly.empty())
            AddOverlay(create, pathID, assembly);
    };
}

} // namespace data_folder_writer
