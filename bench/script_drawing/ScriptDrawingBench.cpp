// Drawing and text layout as a script behaviour makes them, through the engine-api classes and
// the registered bodies, against the same work issued on the native objects: 1,000 meshes with
// Graphics.DrawMeshNow after one Material.SetPass, and one TextGenerator.Populate of a
// 200-character string (the generator's cache is invalidated each time, so every call lays
// out). The device is OpenGL ES 2.0 on Mesa's software rasteriser (a 64x64 headless display).
#include "Camera/ScriptBindings/CameraBindings.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Ferrox/Bindings/ScriptBindings.h"
#include "Ferrox/Bindings/ScriptBindingsModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Fonts/Font.h"
#include "GfxDevice/BoundsAndFrustum.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20Module.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Lights/LightsModule.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshesModule.h"
#include "Meshes/ScriptBindings/MeshBindings.h"
#include "Shaders/Material.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ScriptMapper.h"
#include "Shaders/Shader.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Text/ScriptBindings/TextBindings.h"
#include "Text/TextGenerator.h"
#include "Text/TextModule.h"
#include "engine-api/Drawing/GL.h"
#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Text/TextGenerator.h"
#include "ferrox/runtime/String.h"
#include "ferrox/testing/RuntimeStart.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kMeshes = 1000;
constexpr int kTextLength = 200;

// The engine the benchmarks draw with. It is shut down by main before it returns: the
// device's caches and the script run time are statics of their own, gone by the time exit
// handlers would run.
struct Scene {
    // Declared first so that it is destroyed last: members go in reverse order, so the script
    // references, the display and the log capture below are released while the engine still
    // stands.
    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> quiet;
    // Destroyed before the world: its surfaces belong to the device.
    HeadlessDisplayGLES20 display;
    ferrox::Ref<OndraEngine::Mesh> mesh;
    ferrox::Ref<OndraEngine::Material> material;
    ::Mesh* nativeMesh = nullptr;
    // These raw pointers own nothing. This one and nativeMesh point at the objects behind the
    // script references above, so both drawing benchmarks use one mesh and one material.
    Ondra::Material* nativeMaterial = nullptr;
    Font* font = nullptr;
    ferrox::Ref<OndraEngine::Font> scriptFont;
    std::string text;

    // Brings the engine up step by step: script run time, GL context, world with its modules,
    // graphics device, display, then the managers and the content to draw. Later steps use what
    // earlier ones made, so the order matters. Where a step reports failure the process aborts,
    // since no benchmark could run without it.
    Scene() {
        AddScriptBindingRegistrations();
        // Static, so the table outlives this constructor, as the run time that is handed it does.
        static const ferrox::ImageDefinition images[] = {
            {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses}};
        ferrox::harness::StartRuntimeOrAbort(images,
                                             ferrox::harness::ClassLibrary::CoreAndServices);
        EngineWorldOptions options;
        if (!HeadlessEGLContext::Get().Create(2, true))
            std::abort();
        options.modules = {&GfxDeviceGLES20Module(), &FerroxModule(), &ScriptBindingsModule(),
                           &ShaderBindingsModule(),  &MeshesModule(), &MeshBindingsModule(),
                           &CameraBindingsModule(),  &LightsModule(), &TextModule(),
                           &TextBindingsModule()};
        world = std::make_unique<EngineWorld>(options);
        quiet = std::make_unique<EngineLogCapture>();
        if (!world->IsBooted() || !InitializeGfxDevice() || !display.Create(64, 64, true))
            std::abort();
        // Set after the device is initialised and before the shader below is made, so the flag is
        // already off when the first program is needed.
        gGraphicsCaps.hasProgramBinaryCache = false;
        RegisterInternalCallsAndModules();
        // The assembly list is filled before AwakeFromLoad, so it is in place for whatever the
        // manager does on waking.
        auto* manager = CreateObjectOfClass<FerroxManager>(FerroxManager::kClassID);
        manager->m_AssemblyNames = {"OndraEngine.dll"};
        manager->AwakeFromLoad(kDefaultAwakeFromLoad);
        auto* mapper = CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID);
        SetManagerInContext(kScriptMapper, mapper);
        // The shader gets its text first and is then entered in the mapper under the name that
        // Shader::Find asks for below. The mapper has to be in the context before that lookup.
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        shader->SetScript("Shader \"Bench/Flat\" { SubShader { Pass { Color (0, 1, 0, 1) } } }");
        mapper->AddShader(shader, "Bench/Flat");

        material = OndraEngine::Material::New(
            OndraEngine::Shader::Find(ferrox::NewString("Bench/Flat").Get()).Get());
        nativeMaterial = ScriptingObjectTo<Ondra::Material>(material.Get());
        mesh = OndraEngine::Mesh::New();
        // A unit square in the z = 0 plane, its corners listed round the edge from the origin.
        // Triangles 0-1-2 and 0-2-3 share the diagonal from (0, 0) to (1, 1), so four vertices
        // serve six indices.
        auto vertices = OndraEngine::Mesh::Values<OndraEngine::Vector3>::New(4);
        vertices[0] = OndraEngine::Vector3(0, 0, 0);
        vertices[1] = OndraEngine::Vector3(0, 1, 0);
        vertices[2] = OndraEngine::Vector3(1, 1, 0);
        vertices[3] = OndraEngine::Vector3(1, 0, 0);
        mesh->set_vertices(vertices);
        auto triangles = OndraEngine::Mesh::Values<std::int32_t>::New(6);
        const std::int32_t indices[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i)
            triangles[i] = indices[i];
        mesh->set_triangles(triangles);
        nativeMesh = static_cast<::Mesh*>(ScriptingObjectToObject(mesh.Get(), ClassID_Mesh));

        // A static font of size 10 whose printable characters all have glyphs.
        font = static_cast<Font*>(
            CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
        font->Reset();
        font->SetFontSize(10);
        font->SetLineSpacingValue(12);
        // Codes 32 to 126: the space comes first, and 127 is left out because it is a control
        // character.
        for (uint32_t c = 32; c < 127; ++c)
            font->AddCharacterInfo(c, Rectf(0.1f, 0.2f, 0.05f, 0.06f), Rectf(1, 8, 8, -10),
                                   c == ' ' ? 5.0f : 10.0f, false, 10, 0);
        scriptFont = OndraEngine::As<OndraEngine::Font>(GetScriptingWrapperForObject(font));
        // Every seventh character is a space, and the letter follows the index, so the letter
        // under a space is skipped: "abcdef hijklm opqrst ". The 200 characters hold 28 spaces,
        // which gives the layout places to wrap.
        for (int i = 0; i < kTextLength; ++i)
            text.push_back(i % 7 == 6 ? ' ' : char('a' + i % 26));
    }
};

std::unique_ptr<Scene> g_Scene;

// Builds the scene on first use and returns the same one afterwards. The benchmarks call it ahead
// of their timed loops, so starting the engine is not measured.
Scene& TheScene() {
    if (g_Scene == nullptr)
        g_Scene = std::make_unique<Scene>();
    return *g_Scene;
}

// Translation to a cell of a grid 40 columns wide with cells 0.01 apart. For i = 85 the column is
// 5 and the row 2, giving m03 = 0.05 and m13 = 0.02; the last mesh, 999, lands at 0.39 and 0.24.
OndraEngine::Matrix4x4 Placement(int i) {
    OndraEngine::Matrix4x4 m = OndraEngine::Matrix4x4::identity();
    m.m03 = float(i % 40) * 0.01f;
    m.m13 = float(i / 40) * 0.01f;
    return m;
}

// The pass is set once per iteration and holds for the thousand draws after it. Placement runs
// inside the timed loop here and in the native benchmark, so its cost falls on both.
void BM_DrawMeshNowThroughScriptClasses(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        scene.material->SetPass(0);
        for (int i = 0; i < kMeshes; ++i)
            OndraEngine::Graphics::DrawMeshNow(scene.mesh.Get(), Placement(i));
    }
    state.SetItemsProcessed(state.iterations() * kMeshes);
}
BENCHMARK(BM_DrawMeshNowThroughScriptClasses);

void BM_DrawMeshNowNative(benchmark::State& state) {
    Scene& scene = TheScene();
    for (auto _ : state) {
        // Stays null when SetPass returns no channel assignments, and the draws below are then
        // skipped, because DrawMeshNow takes the assignments by reference.
        const ChannelAssigns* channels = nullptr;
        if (const ChannelAssigns* applied = scene.nativeMaterial->SetPass(0))
            channels = applied;
        for (int i = 0; i < kMeshes; ++i) {
            const OndraEngine::Matrix4x4 m = Placement(i);
            Matrix4x4f matrix;
            // Copies the script matrix byte for byte, which is right only while both matrix types
            // keep their elements in the same order and size.
            std::memcpy(matrix.m_Data, &m, sizeof matrix.m_Data);
            if (channels != nullptr)
                DrawMeshNow(*channels, *scene.nativeMesh, matrix, -1, 0);
        }
    }
    state.SetItemsProcessed(state.iterations() * kMeshes);
}
BENCHMARK(BM_DrawMeshNowNative);

// Starts from a value-initialised struct, so only the settings that matter here are named. The
// extents and pivot are repeated by hand in BM_PopulateNative and have to be changed in both
// places.
OndraEngine::TextGenerationSettings Settings(OndraEngine::Font* font) {
    OndraEngine::TextGenerationSettings s{};
    s.font = font;
    s.color = OndraEngine::Color(1, 1, 1, 1);
    s.lineSpacing = 1;
    s.scaleFactor = 1;
    s.generationExtents = OndraEngine::Vector2(300, 200);
    s.pivot = OndraEngine::Vector2(0, 1);
    return s;
}

void BM_PopulateThroughScriptClasses(benchmark::State& state) {
    Scene& scene = TheScene();
    // Generator, string and settings are made once, ahead of the loop, so creating script objects
    // is not part of the measured time.
    auto generator = OndraEngine::TextGenerator::New();
    auto text = ferrox::NewString(scene.text);
    const OndraEngine::TextGenerationSettings settings = Settings(scene.scriptFont.Get());
    for (auto _ : state) {
        generator->Invalidate();
        benchmark::DoNotOptimize(generator->Populate(text.Get(), settings));
    }
}
BENCHMARK(BM_PopulateThroughScriptClasses);

void BM_PopulateNative(benchmark::State& state) {
    Scene& scene = TheScene();
    ::TextGenerator generator;
    ::TextGenerationSettings settings;
    settings.generationExtents = Vector2f(300, 200);
    settings.pivot = Vector2f(0, 1);
    for (auto _ : state) {
        generator.Populate(scene.text.c_str(), scene.font, settings);
        benchmark::DoNotOptimize(generator.Valid());
    }
}
BENCHMARK(BM_PopulateNative);

} // namespace

// Written out instead of using BENCHMARK_MAIN because the scene has to be released after the last
// benchmark and before main returns.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Leaves before any benchmark has run, so there is no scene to release yet.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The engine starts inside this call, when the first selected benchmark asks for the scene. If
    // none is selected, g_Scene stays null and the reset below does nothing.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The engine's own shut-down, while everything it frees into still exists.
    g_Scene.reset();
    return 0;
}
