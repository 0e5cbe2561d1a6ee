// Milliseconds per frame on Mesa's software rasteriser (OpenGL ES 2.0 device, 480 x 320) for the
// three render paths, and for the pre-pass path with a shadowed directional light at 1, 2 and 4
// cascades: a plane, 24 quads standing on it, a directional and two point lights. The figures
// are read against each other (vertex-lit first), not against a fixed time.

#include "Camera/Camera.h"
#include "Camera/RenderManager.h"
#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Lights/Light.h"
#include "Lights/LightRenderCaps.h"
#include "Lights/LightsModule.h"
#include "Lights/RenderSettings.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshRenderer.h"
#include "Meshes/MeshesModule.h"
#include "Player/QualitySettings.h"
#include "RenderTextures/TemporaryRenderTexturePool.h"
#include "Scene/AddComponent.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/BuiltinTextures.h"

#include "../../Runtime/Lights/tests/LitTestShader.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ios>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Used for the display, the window rectangle and the image header of the dump, so the three agree
// on the size.
constexpr int kWidth = 480;
constexpr int kHeight = 320;

// A file that cannot be opened raises no error here: the function returns an empty string, and the
// caller relies on the result of SetScript.
std::string ReadBuiltinShader(const char* file) {
    std::ifstream in(std::string(ONDRA_LIGHTS_SHADERS_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Owns a whole engine for one benchmark run: Create boots it and builds the scene, RenderFrame
// draws and reads back one frame, and the destructor takes everything down. RenderFrame needs a
// Create that returned true; the destructor also copes with one that stopped early.
class PathScene {
public:
    // `path`: 0 vertex lit, 1 forward, 2 light pre-pass; `cascades` > 0: the directional light
    // casts soft shadows with that many cascades (collected in screen space).
    bool Create(int path, int cascades) {
        // The context comes before the world. When this fails m_World is still null, which is what
        // the destructor tests.
        if (!HeadlessEGLContext::Get().Create(2, true))
            return false;
        EngineWorldOptions options;
        options.modules = {&GfxDeviceGLES20Module(), &ShadersModule(), &MeshesModule(),
                           &LightsModule()};
        m_World = std::make_unique<EngineWorld>(options);
        {
            // The log is captured for this block alone, covering the boot and the device start.
            // The short-circuit means the device is initialised only in a world that has booted.
            EngineLogCapture quiet;
            if (!m_World->IsBooted() || !InitializeGfxDevice())
                return false;
        }
        gGraphicsCaps.hasProgramBinaryCache = false;
        if (!m_Display.Create(kWidth, kHeight, true))
            return false;
        GetRenderManager().SetWindowRect(Rectf(0, 0, float(kWidth), float(kHeight)));
        // Derives the light capabilities from the renderer string. The explicit settings below
        // have to follow it, or the reset would replace them.
        ResetLightRenderCapsForDevice(GetGfxDevice().GetRenderer());
        gGraphicsCaps.videoMemoryMB = 256;
        gGraphicsCaps.hasNativeShadowMaps = false;
        LightRenderCaps& caps = GetLightRenderCaps();
        // Shadows are collected in screen space just for the runs that have cascades, which are
        // the pre-pass ones.
        caps.collectShadowsInScreenSpace = cascades > 0;
        caps.softShadowsUnavailable = false;

        auto* quality = static_cast<QualitySettings*>(CreateObjectFromClassID(
            QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        quality->Reset();
        // The edits go to the level that m_CurrentQuality selects after Reset, not to a fixed
        // index.
        QualitySetting& level = quality->m_QualitySettings[std::size_t(quality->m_CurrentQuality)];
        level.pixelLightCount = 4;
        // With cascades = 4 this gives shadows 2 and shadowCascades 4. With cascades = 0 it gives
        // shadows 0 and shadowCascades 1, so the cascade count stays at least one.
        level.shadows = cascades > 0 ? 2 : 0;
        level.shadowCascades = cascades > 0 ? cascades : 1;
        level.shadowDistance = 150.0f;
        level.shadowProjection = 0;
        SetManagerInContext(kQualitySettings, quality);
        // Managers are kept apart from m_Made because the destructor must clear their context
        // slots before destroying them.
        m_Managers.push_back(quality);
        auto* settings = static_cast<RenderSettings*>(CreateObjectFromClassID(
            RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        settings->Reset();
        SetManagerInContext(kRenderSettings, settings);
        m_Managers.push_back(settings);
        settings->AwakeFromLoad(kDefaultAwakeFromLoad);

        CreateBuiltinTextures();
        // Stays in scope until Create returns, so messages from loading the shaders and building
        // the scene are captured too.
        EngineLogCapture log;
        for (const char* file :
             {"Internal-PrePassLighting.shader", "Internal-PrePassCollectShadows.shader",
              "Shadow-ScreenBlur.shader", "Shadow-ScreenBlurRotated.shader"}) {
            // These shaders go through Made for clean-up but are not assigned to a material here.
            // A script that is not accepted ends Create with false, and the run is reported as
            // skipped.
            auto* builtin = Made(CreateObjectOfClass<Shader>(Shader::kClassID));
            if (!builtin->SetScript(ReadBuiltinShader(file)))
                return false;
        }
        auto* shader = Made(CreateObjectOfClass<Shader>(Shader::kClassID));
        if (!shader->SetScript(lights_test::LitShader(true)))
            return false;
        // Made before any quad, since Quad reads m_Material's instance id. All quads and the
        // ground share this one material.
        m_Material = Made(CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID));
        m_Material->SetShader(shader);

        GameObject* go = Made(CreateGameObject("Camera", "Transform", "Camera", nullptr));
        auto* camera = static_cast<Camera*>(go->QueryComponentExactClass(Camera::kClassID));
        camera->SetClearFlags(kClearSolidColor);
        camera->SetFov(40.0f);
        camera->SetNear(1.0f);
        camera->SetFar(200.0f);
        // The benchmark's path number is passed on unchanged as the camera's rendering path
        // setting.
        camera->SetRenderingPathSetting(path);
        auto& t = *static_cast<Transform*>(go->GetTransformComponent());
        t.SetPosition(Vector3f(0, 20, -40));
        // A quaternion takes half the angle: 0.2 here turns the camera by 0.4 radians, about 23
        // degrees. From a height of 20 at z = -40 the view centre meets the ground about 47 units
        // ahead, near z = 7, among the quads.
        const float pitch = 0.4f * 0.5f; // looking slightly down
        t.SetRotation(Quaternionf(std::sin(pitch), 0, 0, std::cos(pitch)));

        // The ground (y = 0, facing up) and 24 quads standing on it, facing the camera.
        MeshRenderer* ground =
            Quad({-40, 0, -20}, {40, 0, -20}, {40, 0, 60}, {-40, 0, 60}, {0, 1, 0});
        // The ground is excluded as a shadow caster; the standing quads keep their default
        // setting.
        ground->GetBaseData().castShadows = 0;
        // Six columns by four rows, 12 units apart. For i = 13 the column is 1 and the row 2, so x
        // = -18 and z = 24. The integer division i / 6 has to happen before the conversion to
        // float, or the rows would turn into a slope.
        for (int i = 0; i < 24; ++i) {
            const float x = -30.0f + float(i % 6) * 12.0f;
            const float z = 0.0f + float(i / 6) * 12.0f;
            Quad({x - 2, 0, z}, {x + 2, 0, z}, {x + 2, 5, z}, {x - 2, 5, z}, {0, 0, -1});
        }
        // Half of the sun's turn about the x axis: asin(0.6) / 2 is about 0.322, plus 0.3 gives
        // 0.622, so the light is pitched by about 71 degrees.
        const float half = std::asin(0.6f) * 0.5f + 0.3f;
        Light* sun = AddLight(kLightDirectional, {0, 0, 0},
                              Quaternionf(std::sin(half), 0, 0, std::cos(half)), 0.5f, 10.0f);
        // Shadows need both this type on the light and the quality level's shadows value, and both
        // depend on cascades > 0.
        if (cascades > 0)
            sun->GetShadows().m_Type = 2;
        AddLight(kLightPoint, {-10, 4, 10}, Quaternionf(0, 0, 0, 1), 0.8f, 25.0f);
        AddLight(kLightPoint, {12, 4, 25}, Quaternionf(0, 0, 0, 1), 0.8f, 25.0f);
        return true;
    }
    // Takes the scene down in dependency order: scene objects, managers, pooled and built-in
    // textures, display, device, and the world last. What lives on the graphics device has to go
    // while the device still exists.
    ~PathScene() {
        if (m_World == nullptr)
            return;
        // The scene's objects, the last made first: the engine's shutdown leaves alive
        // objects alone, and every run of a benchmark makes a new scene.
        for (auto object = m_Made.rbegin(); object != m_Made.rend(); ++object)
            DestroyObjectHighLevel(*object);
        // The slots are cleared first, so the context does not point at managers that are already
        // destroyed.
        SetManagerInContext(kRenderSettings, nullptr);
        SetManagerInContext(kQualitySettings, nullptr);
        for (Object* manager : m_Managers)
            DestroyObjectHighLevel(manager);
        // The pool's textures are released before the device shuts down, so they do not carry over
        // into the next run's scene.
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->DestroyAll();
        ResetBuiltinTextures();
        m_Display.Destroy();
        {
            EngineLogCapture quiet;
            ShutdownGfxDevice();
        }
        m_World.reset();
    }
    // The mean red value of the last frame (0..255).
    double meanRed = 0.0;
    // Runs one full frame in the order the device expects: begin, update the renderers, draw the
    // cameras, end, present. The readback and the averaging that follow are timed too, at the same
    // cost for each path, since the image size is fixed.
    void RenderFrame() {
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        UpdateAllRenderers();
        GetRenderManager().RenderCameras();
        device.EndFrame();
        // The cast holds because Create boots the world with the GLES20 device module.
        static_cast<GfxDeviceGLES20&>(GetRealGfxDevice()).PresentFrame();
        // Wait for the driver, so that the frame's work is inside the timed loop.
        const std::vector<uint8_t> pixels = m_Display.ReadPixels();
        // Pixels are four bytes each with red first, hence the step of 4. A full image is 480 x
        // 320 x 4 = 614,400 bytes, or 153,600 red values.
        double sum = 0.0;
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            sum += pixels[i];
        // Two pixels with red 100 and 200 take 8 bytes: 300 / (8 / 4) = 150. An empty readback
        // gives 0 instead of a division by zero.
        meanRed = pixels.empty() ? 0.0 : sum / double(pixels.size() / 4);
        // With XDUMP set to a path, each frame is written there as a binary PPM, dropping the
        // fourth byte of each pixel. The file is reopened per frame, so the last one remains. The
        // writing falls inside the timed loop, so figures from such a run are not comparable.
        if (const char* dump = std::getenv("XDUMP")) {
            std::ofstream out(dump, std::ios::binary);
            out << "P6 " << kWidth << " " << kHeight << " 255\n";
            for (std::size_t i = 0; i < pixels.size(); i += 4)
                out.write(reinterpret_cast<const char*>(&pixels[i]), 3);
        }
    }

private:
    // Builds a mesh of two triangles that share the diagonal from a to c, so the corners must be
    // given in order around the edge. All four vertices get the same normal, which keeps the
    // lighting flat.
    MeshRenderer* Quad(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& d,
                       const Vector3f& normal) {
        auto* mesh = Made(CreateObjectOfClass<Mesh>(ClassID_Mesh));
        const Vector3f v[4] = {a, b, c, d};
        const Vector3f n[4] = {normal, normal, normal, normal};
        mesh->SetVertices(v, 4);
        mesh->SetNormals(n, 4);
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetTriangles(indices, 6, 0, kMeshTopologyTriangles);
        GameObject* go =
            Made(CreateGameObject("Quad", "Transform", "MeshFilter", "MeshRenderer", nullptr));
        // The filter is given the mesh's instance id and not a pointer. The mesh is made before
        // its game object, so the reverse clean-up destroys it afterwards.
        static_cast<MeshFilter*>(go->QueryComponentExactClass(MeshFilter::kClassID))
            ->SetSharedMesh(mesh->GetInstanceID());
        auto* renderer =
            static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::kClassID));
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(m_Material->GetInstanceID(), 0);
        return renderer;
    }
    Light* AddLight(int type, const Vector3f& position, const Quaternionf& rotation,
                    float intensity, float range) {
        GameObject* go = Made(CreateGameObject("Light", "Transform", "Light", nullptr));
        auto* light = static_cast<Light*>(go->QueryComponentExactClass(Light::kClassID));
        // Reset precedes the setters so that it cannot undo them.
        light->Reset();
        auto& t = *static_cast<Transform*>(go->GetTransformComponent());
        t.SetPosition(position);
        t.SetRotation(rotation);
        light->SetType(type);
        light->SetIntensity(intensity);
        light->SetRange(range);
        // These two come last because they work from what was set above: the transform for the
        // cache, and the type, intensity and range for the light.
        light->UpdateTransformCache();
        light->Precalc();
        return light;
    }

    // Records an object for the destructor and returns the same pointer, so it can wrap a creation
    // call in place. The order of these calls decides the order of destruction, which is the
    // reverse.
    template <class T> T* Made(T* object) {
        m_Made.push_back(object);
        return object;
    }

    std::unique_ptr<EngineWorld> m_World;
    HeadlessDisplayGLES20 m_Display;
    // Not an owner: the material is also listed in m_Made, which is where it is destroyed.
    Ondra::Material* m_Material = nullptr;
    std::vector<Object*> m_Made;
    std::vector<Object*> m_Managers;
};

// Shared body of both benchmarks. On failure the run is marked as skipped and returns before the
// loop, and the scene's destructor still cleans up what Create had built.
void RunFrames(benchmark::State& state, int path, int cascades) {
    PathScene scene;
    if (!scene.Create(path, cascades)) {
        state.SkipWithError("no OpenGL ES 2.0 context or scene");
        return;
    }
    scene.RenderFrame(); // programs compiled, pools filled
    for (auto _ : state)
        scene.RenderFrame();
    // What the frame showed: the mean red value (shadows darken it) and the temporary textures
    // the frames made (shadow maps and screen-space textures among them).
    state.counters["meanRed"] = scene.meanRed;
    // Read while the scene is alive, because its destructor empties the pool. The count includes
    // the untimed first frame.
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        state.counters["temporaries"] = double(pool->GetCreatedCount());
}

// 0 vertex lit, 1 forward, 2 light pre-pass; no shadows.
void BM_FramePerPath(benchmark::State& state) {
    RunFrames(state, int(state.range(0)), 0);
}
// Wall-clock time is used because a software rasteriser can draw on threads of its own, which the
// main thread's CPU time would not include.
BENCHMARK(BM_FramePerPath)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pre-pass path with the sun's soft shadows at 1, 2 and 4 cascades.
void BM_PrePassFramePerCascades(benchmark::State& state) {
    // The path is fixed at 2 and the argument is the cascade count, so the differences between
    // these rows come from the cascades. Path 2 of BM_FramePerPath is the same scene without
    // shadows.
    RunFrames(state, 2, int(state.range(0)));
}
BENCHMARK(BM_PrePassFramePerCascades)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
