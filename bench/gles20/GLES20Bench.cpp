// Run: LIBGL_ALWAYS_SOFTWARE=1 build/<preset>/bench/gles20/bench_gles20
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GLES/FixedFunctionGLES.h"
#include "GfxDevice/GLES/GLESCapabilities.h"
#include "GfxDevice/GLES/GLESProgramBinaryCache.h"
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCapabilities.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Measures the OpenGL ES 2.0 device against hand-written GL for draws and dynamic vertex data, and
// also times uniform uploads, program creation and first use of fixed-function states. Every
// benchmark builds a Scene, which creates the context, device, programs and a one-triangle buffer,
// and whose destructor undoes this. Raw GL calls bypass the device's record of what is bound, so
// benchmarks that change the program behind its back invalidate that record afterwards. If no
// context can be made, the benchmark is skipped.
const char* const kProgram =
    "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nuniform vec4 _Tint;\nvoid main() { gl_FragColor = _Tint; }\n#endif\n";

// kProgram whose fragment colour adds tiny constants made of the two numbers (each below
// 2^20, so exact in a float and distinct after scaling): a program the driver has not seen.
std::string UniqueProgram(uint32_t run, int variant) {
    // Run 7 and variant 3 give vec4(7.0, 3.0, 0.0, 0.0) * 1e-30, far too small to change a pixel.
    // The mask keeps the variant below 2^20, so numbers repeat after 1048576 variants.
    const std::string numbers = std::to_string(run) + ".0, " +
                                std::to_string(uint32_t(variant) & 0xFFFFFu) + ".0, 0.0, 0.0";
    std::string text = kProgram;
    const std::string plain = "gl_FragColor = _Tint;";
    // The searched line must stand word for word in kProgram; if it were edited there, find would
    // return npos and replace would throw.
    text.replace(text.find(plain), plain.size(),
                 "gl_FragColor = _Tint + vec4(" + numbers + ") * 1e-30;");
    return text;
}

// Owns everything a benchmark draws with. device stays null until the context exists, and the
// destructor uses that to tell whether there is anything to release.
struct Scene {
    GfxDeviceGLES20* device = nullptr;
    HeadlessDisplayGLES20 display;
    // Held by pointer, so an output keeps its address while the vector grows and references to its
    // parameters and channels stay good.
    std::vector<std::unique_ptr<GpuProgramCreationOutput>> outputs;
    std::vector<std::unique_ptr<GpuProgram>> programs;
    std::vector<std::vector<float>> tints;
    VBO* vbo = nullptr;

    // Builds in dependency order: context, capabilities, device, both device slots, display, then
    // programs and buffer. Returns false only when the context fails, before any member has been
    // set.
    bool Create(int materials) {
        if (!HeadlessEGLContext::Get().Create(2, false))
            return false;
        BuiltinShaderParams::Initialize();
        gGraphicsCaps.ResetToDefaults();
        InitGLES20Capabilities(gGraphicsCaps);
        // Off by default, so programs come from source; BM_ProgramCreation switches it on for its
        // own run.
        gGraphicsCaps.hasProgramBinaryCache = false;
        device = new GfxDeviceGLES20();
        SetRealGfxDevice(device);
        SetGfxDevice(device);
        display.Create(4, 4, true);
        device->SetViewport(0, 0, 4, 4);
        // Every material compiles the same text into a program of its own, so changing material
        // means a real program switch. Only the red of the tint differs: material 3 has 0.3.
        for (int m = 0; m < materials; ++m) {
            outputs.push_back(std::make_unique<GpuProgramCreationOutput>());
            programs.emplace_back(CreateGpuProgramFromText(kProgram, *outputs.back()));
            outputs.back()->params->MakeReady();
            tints.push_back({0.1f * float(m), 0.5f, 0.25f, 1.0f});
        }
        const float triangle[9] = {-1, -1, 0, 1, -1, 0, -1, 1, 0};
        VertexBufferData data;
        data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
        data.streams[0].channelMask = 1u << kShaderChannelVertex;
        data.streams[0].stride = 12;
        data.buffer = reinterpret_cast<uint8_t*>(const_cast<float*>(triangle));
        data.bufferSize = sizeof(triangle);
        data.vertexCount = 3;
        vbo = device->CreateVBO();
        vbo->UpdateVertexData(data);
        const uint16_t indices[3] = {0, 1, 2};
        vbo->UpdateIndexData(IndexBufferData{indices, 3});
        return true;
    }
    // GL objects are released while the device and display still exist. Both slots are cleared
    // before the delete, so neither is left pointing at a destroyed device.
    ~Scene() {
        if (device == nullptr)
            return;
        device->DeleteVBO(vbo);
        programs.clear();
        display.Destroy();
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        delete device;
        ClearFixedFunctionCaches();
    }
};

// N objects with k materials through the device: shaders, world matrix, draw.
void BM_DeviceDraws(benchmark::State& state) {
    const int objects = int(state.range(0));
    const int materials = int(state.range(1));
    Scene scene;
    if (!scene.Create(materials)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (auto _ : state) {
        for (int i = 0; i < objects; ++i) {
            // With 4 materials the program changes on every draw (0, 1, 2, 3, 0 and so on); with 1
            // it stays the same, which shows the cost of the switches.
            const int m = i % materials;
            GpuProgram* programs[kShaderTypeCount] = {};
            const GpuProgramParameters* params[kShaderTypeCount] = {};
            const uint8_t* values[kShaderTypeCount] = {};
            programs[kShaderVertex] = scene.programs[size_t(m)].get();
            params[kShaderVertex] = scene.outputs[size_t(m)]->params;
            values[kShaderVertex] = reinterpret_cast<const uint8_t*>(scene.tints[size_t(m)].data());
            scene.device->SetShadersThreadable(*scene.outputs[size_t(m)]->channelAssigns, programs,
                                               params, values);
            // Each object gets its own x offset, so the matrix differs from one draw to the next
            // even when the material does not.
            world[12] = 0.001f * float(i);
            scene.device->SetWorldMatrix(world);
            scene.vbo->DrawVBO(*scene.outputs[size_t(m)]->channelAssigns, 0, 3, 0, 0, 3);
        }
        // The flush hands the commands over within the timed loop, while glFinish waits only after
        // timing has ended. The result is mostly the cost of submitting, not of rendering.
        gGL.glFlush();
    }
    gGL.glFinish();
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_DeviceDraws)->Args({100, 4})->Args({100, 1});

// The same GL calls written by hand on the same context.
void BM_HandWrittenDraws(benchmark::State& state) {
    const int objects = int(state.range(0));
    const int materials = int(state.range(1));
    Scene scene;
    if (!scene.Create(materials)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    // The raw draws below do not go through the device, so its render target is bound explicitly
    // first.
    scene.device->BindPendingRenderTarget();
    std::vector<GLuint> programs;
    std::vector<GLint> mvp, tint;
    for (auto& p : scene.programs) {
        // Takes the GL name of the program the device created, so both benchmarks draw with
        // programs built the same way.
        const GLuint name = static_cast<GlslGpuProgramGLES*>(p.get())->variants[0].program;
        programs.push_back(name);
        // Locations belong to one linked program, so they are looked up for each, outside the
        // timed loop.
        mvp.push_back(gGL.glGetUniformLocation(name, "glstate_matrix_mvp"));
        tint.push_back(gGL.glGetUniformLocation(name, "_Tint"));
    }
    GLuint buffers[2];
    gGL.glGenBuffers(2, buffers);
    const float triangle[9] = {-1, -1, 0, 1, -1, 0, -1, 1, 0};
    const uint16_t indices[3] = {0, 1, 2};
    gGL.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    gGL.glBufferData(GL_ARRAY_BUFFER, sizeof(triangle), triangle, GL_STATIC_DRAW);
    gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    gGL.glEnableVertexAttribArray(0);
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (auto _ : state) {
        for (int i = 0; i < objects; ++i) {
            const size_t m = size_t(i % materials);
            gGL.glUseProgram(programs[m]);
            matrix[12] = 0.001f * float(i);
            gGL.glUniformMatrix4fv(mvp[m], 1, GL_FALSE, matrix);
            gGL.glUniform4fv(tint[m], 1, scene.tints[m].data());
            // Buffers and attribute pointer are set again for each object although they never
            // change: this loop makes every call without filtering repeats.
            gGL.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
            gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
            // With a buffer bound, the null pointer means offset 0 in that buffer; the same holds
            // for the indices in the draw call.
            gGL.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
            gGL.glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, nullptr);
        }
        gGL.glFlush();
    }
    gGL.glFinish();
    gGL.glDeleteBuffers(2, buffers);
    // The loop changed the current program without the device's knowledge. Without this, a later
    // request for the program the device last recorded could be taken as already done.
    InvalidateGLProgramBinding();
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_HandWrittenDraws)->Args({100, 4})->Args({100, 1});

// Uniform uploads through the cache: the same value (no GL call) against a changing one.
void BM_UniformUpload(benchmark::State& state) {
    const bool changing = state.range(0) != 0;
    Scene scene;
    if (!scene.Create(1)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    auto* program = static_cast<GlslGpuProgramGLES*>(scene.programs[0].get());
    // glUniform calls act on the current program, so it must be in use before the cache uploads
    // anything.
    UseGLProgram(program->variants[0].program);
    const GLint location = gGL.glGetUniformLocation(program->variants[0].program, "_Tint");
    float value[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    for (auto _ : state) {
        // Climbs in steps of 0.001 and drops to 0.1 once above 0.9, so each value differs from the
        // one before and the cache cannot skip the upload.
        if (changing)
            value[0] = value[0] > 0.9f ? 0.1f : value[0] + 0.001f;
        program->variants[0].cache.Set(false, location, value, 4);
    }
    InvalidateGLProgramBinding();
}
BENCHMARK(BM_UniformUpload)->Arg(0)->Arg(1);

// A program made from source against the same program loaded from the binary cache.
void BM_ProgramCreation(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    Scene scene;
    if (!scene.Create(1)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    // The process id keeps two runs at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tarnwick-bench-cache-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The short circuit leaves the binary cache uninitialized in the source case. In the cached
    // case the flag also tells whether the driver supports it, which is tested below.
    gGraphicsCaps.hasProgramBinaryCache = cached && InitializeProgramBinaryCache(gGraphicsCaps);
    SetProgramBinaryCacheFolder(folder.string());
    if (cached && !gGraphicsCaps.hasProgramBinaryCache) {
        state.SkipWithError("no program binaries");
        return;
    }
    // Mesa keeps its own disk cache of compiled shaders, keyed on the source and on the
    // compiled form: a text seen by an earlier run (or repetition) would be answered from it,
    // so the source side would not compile at all. Every variant carries this run's random
    // number (drawn again for each repetition; 2^20 of them) and its own number as constants
    // of the code, a pair that an earlier run has all but surely not compiled.
    // (Turning Mesa's cache off is no way out: its program binaries need that cache.)
    const uint32_t run = std::random_device()() & 0xFFFFFu;
    int variant = 0;
    for (auto _ : state) {
        // 100 distinct variants, each made once from source (or loaded once warm).
        const std::string text = UniqueProgram(run, cached ? variant % 100 : variant);
        // With the cache on, iteration 250 asks for text 50 again, so all but the first 100
        // iterations can load a stored binary. Without it the number keeps rising and each text is
        // new.
        ++variant;
        GpuProgramCreationOutput output;
        // Declared after output, so it is destroyed first. Both go at the end of each iteration,
        // which puts program deletion in the measured time.
        std::unique_ptr<GpuProgram> program(CreateGpuProgramFromText(text.c_str(), output));
        benchmark::DoNotOptimize(program.get());
    }
    // Switched off before the folder is removed, so nothing made later looks for binaries there.
    gGraphicsCaps.hasProgramBinaryCache = false;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ProgramCreation)->Arg(0)->Arg(1);

// The first use of a new fixed-function key (generate, compile, link).
void BM_FixedFunctionFirstUse(benchmark::State& state) {
    Scene scene;
    if (!scene.Create(1)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    uint32_t counter = 0;
    for (auto _ : state) {
        FixedFunctionInputs inputs;
        inputs.unitCount = 1;
        // A new combiner word each time: a key never seen.
        inputs.units[0].colorCombiner = (1u << 24) | (1u << 16) | (1u << 8) | (counter++ << 28);
        inputs.units[0].alphaCombiner = inputs.units[0].colorCombiner;
        FixedFunctionStateGLES key;
        BuildFixedFunctionState(inputs, key);
        benchmark::DoNotOptimize(GetFixedFunctionProgramGLES(key, 200));
        // The shift keeps only the low four bits of counter, so there are 16 different words.
        // Clearing after every 8 means a word that returns, such as 0 at counter 16, finds an
        // empty cache and is generated afresh.
        if (counter % 8 == 0) {
            // Clearing is housekeeping, so the clock is stopped for it.
            state.PauseTiming();
            ClearFixedFunctionCaches();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FixedFunctionFirstUse)->Unit(benchmark::kMillisecond);

// Dynamic chunks of N positions (a degenerate strip) through the device's dynamic buffer
// against glBufferSubData into one buffer and the same draw written by hand.
constexpr int kChunkVertices = 4096;

// Gives the device the first material's program, parameters and tint, so both chunk benchmarks
// draw with the same shader.
void BindFirstProgram(Scene& scene) {
    GpuProgram* programs[kShaderTypeCount] = {};
    const GpuProgramParameters* params[kShaderTypeCount] = {};
    const uint8_t* values[kShaderTypeCount] = {};
    programs[kShaderVertex] = scene.programs[0].get();
    params[kShaderVertex] = scene.outputs[0]->params;
    values[kShaderVertex] = reinterpret_cast<const uint8_t*>(scene.tints[0].data());
    scene.device->SetShadersThreadable(*scene.outputs[0]->channelAssigns, programs, params, values);
}

void BM_DynamicChunks(benchmark::State& state) {
    Scene scene;
    if (!scene.Create(1)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    BindFirstProgram(scene);
    // 4096 positions, 49152 bytes, all at the origin. The triangles have no area, so the time goes
    // into moving and processing vertices, not into filling pixels.
    const std::vector<float> source(size_t(kChunkVertices) * 3, 0.0f);
    DynamicVBO& dynamic = scene.device->GetDynamicVBO();
    const uint32_t mask = 1u << kShaderChannelVertex;
    for (auto _ : state) {
        void* vertices = nullptr;
        // No indices are requested, hence the zero count and the null index pointer. The order is
        // fixed: get the memory, fill it, release it with the count really written, then draw.
        dynamic.GetChunk(mask, kChunkVertices, 0, kDrawTriangleStrip, &vertices, nullptr);
        std::memcpy(vertices, source.data(), source.size() * sizeof(float));
        dynamic.ReleaseChunk(kChunkVertices, 0);
        dynamic.DrawChunk(*scene.outputs[0]->channelAssigns);
        // Ends a frame after each chunk, so every iteration stands for one frame with one dynamic
        // draw.
        scene.device->EndFrame();
    }
    gGL.glFinish();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size() * sizeof(float)));
}
BENCHMARK(BM_DynamicChunks);

void BM_BufferSubDataChunks(benchmark::State& state) {
    Scene scene;
    if (!scene.Create(1)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    BindFirstProgram(scene);
    scene.vbo->DrawVBO(*scene.outputs[0]->channelAssigns, 0, 3, 0, 0, 3); // program current
    const std::vector<float> source(size_t(kChunkVertices) * 3, 0.0f);
    const GLsizeiptr bytes = GLsizeiptr(source.size() * sizeof(float));
    GLuint buffer = 0;
    gGL.glGenBuffers(1, &buffer);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Storage is allocated once, without data. Each pass then overwrites the same bytes, which the
    // previous draw may still be reading, so the driver has to wait or keep a copy.
    gGL.glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    for (auto _ : state) {
        gGL.glBindBuffer(GL_ARRAY_BUFFER, buffer);
        gGL.glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, source.data());
        // Attribute state is set again on each pass, with 12 bytes per vertex for three tightly
        // packed floats.
        gGL.glEnableVertexAttribArray(0);
        gGL.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
        gGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, kChunkVertices);
    }
    gGL.glFinish();
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gGL.glDeleteBuffers(1, &buffer);
    // 49152 bytes per iteration, the same as in BM_DynamicChunks, so the two byte rates can be
    // compared.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_BufferSubDataChunks);

} // namespace

BENCHMARK_MAIN();
