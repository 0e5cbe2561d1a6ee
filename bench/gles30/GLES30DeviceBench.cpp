// The OpenGL ES 3.0 device on Mesa's software driver: draw submission with built-ins in
// uniform blocks against the OpenGL ES 2.0 device on the same scene and context, and
// dynamic chunks against glBufferSubData.
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GLES/FixedFunctionGLES.h"
#include "GfxDevice/GLES/GLESCapabilities.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GLES30/GLES30Capabilities.h"
#include "GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "GfxDevice/GLES30/HeadlessDisplayGLES30.h"
#include "GfxDevice/GLES30/TransformFeedbackSkinningGLES30.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GpuProgram.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/SkinningKernels.h"
#include "Textures/TextureFormat.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The same material in both forms: the matrix as a plain uniform (ES 2) or in a block (ES 3).
const char* const kProgram2 =
    "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nuniform vec4 _Tint;\nvoid main() { gl_FragColor = _Tint; }\n#endif\n";
// Only the matrix moves into the std140 block. _Tint stays a plain uniform in both texts, so Bind
// can pass the material values the same way to either device.
const char* const kProgram3 =
    "!!GLES3\n#version 300 es\nlayout(std140) uniform _Builtins { highp mat4 glstate_matrix_mvp; "
    "};\n#ifdef VERTEX\nin highp vec4 _glesVertex;\nvoid main() { gl_Position = "
    "glstate_matrix_mvp * _glesVertex; }\n#endif\n#ifdef FRAGMENT\nuniform mediump vec4 _Tint;\n"
    "out mediump vec4 color;\nvoid main() { color = _Tint; }\n#endif\n";

// Owns everything a draw needs: the device, its display, the programs and one triangle. A
// benchmark creates it on the stack and returns early when Create fails. The destructor then
// cleans up whatever had been made by that point.
struct Scene {
    GfxDeviceGLES20* device = nullptr; // the ES 2 device or the ES 3 one built on it
    HeadlessDisplayGLES20 display2;
    HeadlessDisplayGLES30 display3;
    std::vector<std::unique_ptr<GpuProgramCreationOutput>> outputs;
    std::vector<std::unique_ptr<GpuProgram>> programs;
    // Four floats per material, in the order of _Tint. Bind passes a pointer into the inner
    // vector, so entries must not change while a draw may still read them.
    std::vector<std::vector<float>> tints;
    VBO* vbo = nullptr;
    bool es3 = false;

    // Returns false when there is no context or a program does not compile. The context comes
    // first because the capability queries and the device need a current one, and the capabilities
    // are filled in before the device is constructed.
    bool Create(bool useES3, int materials) {
        es3 = useES3;
        if (!HeadlessEGLContext::Get().Create(3, false))
            return false;
        BuiltinShaderParams::Initialize();
        gGraphicsCaps.ResetToDefaults();
        if (es3) {
            InitGLES30Capabilities(gGraphicsCaps);
            // With the binary cache reported as absent, programs are built from their text, so a
            // run does not depend on what an earlier one stored. The ES 2 branch does the same to
            // keep the two sides alike.
            gGraphicsCaps.hasProgramBinaryCache = false;
            device = new GfxDeviceGLES30();
        } else {
            InitGLES20Capabilities(gGraphicsCaps);
            gGraphicsCaps.hasProgramBinaryCache = false;
            device = new GfxDeviceGLES20();
        }
        // Both global device pointers are set before the display, programs and vertex buffer are
        // created. The destructor clears both before it deletes the device.
        SetRealGfxDevice(device);
        SetGfxDevice(device);
        if (es3)
            display3.Create(4, 4, true);
        else
            display2.Create(4, 4, true);
        device->SetViewport(0, 0, 4, 4);
        for (int m = 0; m < materials; ++m) {
            outputs.push_back(std::make_unique<GpuProgramCreationOutput>());
            programs.emplace_back(
                CreateGpuProgramFromText(es3 ? kProgram3 : kProgram2, *outputs.back()));
            if (programs.back() == nullptr)
                return false;
            // The parameters are made ready here, once per material, because Bind later hands them
            // to the device as they are.
            outputs.back()->params->MakeReady();
            // Only red differs between materials: material 3 gets (0.3, 0.5, 0.25, 1).
            tints.push_back({0.1f * float(m), 0.5f, 0.25f, 1.0f});
        }
        const float triangle[9] = {-1, -1, 0, 1, -1, 0, -1, 1, 0};
        VertexBufferData data;
        data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
        data.streams[0].channelMask = 1u << kShaderChannelVertex;
        // Positions are the only channel, three floats per vertex, so the stride is 3 * 4 = 12
        // bytes and the 36 bytes of the array make three vertices.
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
    // Selects material m for the next draw; m must be below the count given to Create. Nothing is
    // drawn until the caller issues a draw with the same material's channelAssigns.
    void Bind(int m) {
        // The arrays start out null and only the vertex slot is filled, since the one program
        // object is made from a text that holds both the vertex and the fragment stage.
        GpuProgram* p[kShaderTypeCount] = {};
        const GpuProgramParameters* params[kShaderTypeCount] = {};
        const uint8_t* values[kShaderTypeCount] = {};
        p[kShaderVertex] = programs[size_t(m)].get();
        params[kShaderVertex] = outputs[size_t(m)]->params;
        values[kShaderVertex] = reinterpret_cast<const uint8_t*>(tints[size_t(m)].data());
        device->SetShadersThreadable(*outputs[size_t(m)]->channelAssigns, p, params, values);
    }
    // A null device means that Create stopped at the context, so there is nothing to undo. After a
    // failed program the device exists but vbo is still null, hence the separate test.
    ~Scene() {
        if (device == nullptr)
            return;
        if (vbo != nullptr)
            device->DeleteVBO(vbo);
        // Programs, displays and the vertex buffer go while the device is still installed and
        // alive; deleting the device first would leave their cleanup without it. Both displays are
        // destroyed although Create made only one of them.
        programs.clear();
        display2.Destroy();
        display3.Destroy();
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        delete device;
        ClearFixedFunctionCaches();
    }
};

// N objects with k materials: shaders, world matrix, draw (arg 2: 0 the ES 2 device, 1 ES 3).
void BM_DeviceDrawSubmission(benchmark::State& state) {
    const int objects = int(state.range(0));
    const int materials = int(state.range(1));
    Scene scene;
    if (!scene.Create(state.range(2) == 1, materials)) {
        state.SkipWithError("no headless GL context or program");
        return;
    }
    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (auto _ : state) {
        for (int i = 0; i < objects; ++i) {
            // Objects take the materials in turn, so with 4 materials object 5 uses material 1 and
            // neighbouring draws always switch shaders and values.
            const int m = i % materials;
            scene.Bind(m);
            // Element 12 is the x translation of a column-major matrix. It changes with every
            // object, up to 0.099 for object 99, so each draw brings a new matrix to submit.
            world[12] = 0.001f * float(i);
            scene.device->SetWorldMatrix(world);
            scene.vbo->DrawVBO(*scene.outputs[size_t(m)]->channelAssigns, 0, 3, 0, 0, 3);
        }
        scene.device->EndFrame();
        // The flush hands the frame's commands to the driver without waiting for them. The
        // glFinish after the loop waits for the remainder before the scene is torn down.
        gGL.glFlush();
    }
    gGL.glFinish();
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_DeviceDrawSubmission)->Args({100, 4, 0})->Args({100, 4, 1});

constexpr int kChunkVertices = 4096;

void BM_ES3DynamicChunks(benchmark::State& state) {
    Scene scene;
    if (!scene.Create(true, 1)) {
        state.SkipWithError("no headless GL context or program");
        return;
    }
    scene.Bind(0);
    // 4096 vertices of three floats make 49152 bytes. All positions are zero, so every triangle of
    // the strip is degenerate and fills no pixels, which leaves the transfer and the vertex work
    // to be measured.
    const std::vector<float> source(size_t(kChunkVertices) * 3, 0.0f);
    DynamicVBO& dynamic = scene.device->GetDynamicVBO();
    for (auto _ : state) {
        void* vertices = nullptr;
        // The sequence is fixed: get a chunk, write through the returned pointer, release it with
        // the count actually written, then draw. The pointer must not be used after ReleaseChunk.
        dynamic.GetChunk(1u << kShaderChannelVertex, kChunkVertices, 0, kDrawTriangleStrip,
                         &vertices, nullptr);
        std::memcpy(vertices, source.data(), source.size() * sizeof(float));
        dynamic.ReleaseChunk(kChunkVertices, 0);
        dynamic.DrawChunk(*scene.outputs[0]->channelAssigns);
        scene.device->EndFrame();
    }
    gGL.glFinish();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size() * sizeof(float)));
}
BENCHMARK(BM_ES3DynamicChunks);

void BM_ES3BufferSubDataChunks(benchmark::State& state) {
    Scene scene;
    if (!scene.Create(true, 1)) {
        state.SkipWithError("no headless GL context or program");
        return;
    }
    scene.Bind(0);
    scene.vbo->DrawVBO(*scene.outputs[0]->channelAssigns, 0, 3, 0, 0, 3); // program current
    const std::vector<float> source(size_t(kChunkVertices) * 3, 0.0f);
    const GLsizeiptr bytes = GLsizeiptr(source.size() * sizeof(float));
    GLuint buffer = 0;
    gGL.glGenBuffers(1, &buffer);
    gGL.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Storage is allocated once, without data. The loop then overwrites the whole range with
    // glBufferSubData, so the same buffer is refilled while an earlier draw may still be reading
    // it.
    gGL.glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
    for (auto _ : state) {
        gGL.glBindBuffer(GL_ARRAY_BUFFER, buffer);
        gGL.glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, source.data());
        gGL.glEnableVertexAttribArray(0);
        // The stride of 12 bytes is three tightly packed floats, and the null pointer means offset
        // 0 in the bound buffer. The raw calls feed the position through attribute 0, so the
        // program has to have it there.
        gGL.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
        gGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, kChunkVertices);
    }
    gGL.glFinish();
    gGL.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gGL.glDeleteBuffers(1, &buffer);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_ES3BufferSubDataChunks);

// A 512 x 512 RGBA32 texture with its 10 levels: the device's upload against plain
// glTexImage2D calls of the same levels.
constexpr int kTextureSize = 512;

// Returns one block big enough for all levels back to back and reports its size through bytes. The
// loop ends when the shift reaches zero: 512 >> 9 is 1, the tenth level, and 512 >> 10 is 0. The
// sum is 1398100 bytes.
std::vector<uint8_t> MipChain(size_t& bytes) {
    bytes = 0;
    for (int i = 0; (kTextureSize >> i) > 0; ++i)
        bytes += size_t(kTextureSize >> i) * size_t(kTextureSize >> i) * 4u;
    return std::vector<uint8_t>(bytes, 0x7F);
}

void BM_ES3TextureUpload(benchmark::State& state) {
    Scene scene;
    if (!scene.Create(true, 1)) {
        state.SkipWithError("no headless GL context or program");
        return;
    }
    size_t bytes = 0;
    const std::vector<uint8_t> data = MipChain(bytes);
    // One texture is reused for every iteration, so only the first upload meets a texture without
    // levels.
    const TextureID texture = scene.device->CreateTextureID();
    for (auto _ : state)
        scene.device->UploadTexture2D(texture, 2, data.data(), int(bytes), kTextureSize,
                                      kTextureSize, kTexFormatRGBA32, 10, 0, 0, 0, 0);
    gGL.glFinish();
    scene.device->DeleteTexture(texture);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_ES3TextureUpload);

// The uploads bypass the device, but the scene is still created, both for its context and so that
// the setup matches BM_ES3TextureUpload.
void BM_PlainTexImage2D(benchmark::State& state) {
    Scene scene;
    if (!scene.Create(true, 1)) {
        state.SkipWithError("no headless GL context or program");
        return;
    }
    size_t bytes = 0;
    const std::vector<uint8_t> data = MipChain(bytes);
    GLuint name = 0;
    gGL.glGenTextures(1, &name);
    gGL.glActiveTexture(GL_TEXTURE0);
    gGL.glBindTexture(GL_TEXTURE_2D, name);
    // The levels follow each other without row padding, which an unpack alignment of 1 describes
    // for any width.
    gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (auto _ : state) {
        size_t offset = 0;
        for (int i = 0; (kTextureSize >> i) > 0; ++i) {
            const int size = kTextureSize >> i;
            gGL.glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             data.data() + offset);
            // Moves on to the next level: level 1 starts at byte 1048576 and level 2 at 1310720.
            // The order and sizes must match those summed in MipChain, or the last levels read
            // past the block.
            offset += size_t(size) * size_t(size) * 4u;
        }
    }
    gGL.glFinish();
    gGL.glDeleteTextures(1, &name);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_PlainTexImage2D);

// Skinning 4,096 vertices (position and normal) with 32 bones and 1, 2 or 4 bones per
// vertex: transform feedback against the CPU kernel. Under llvmpipe both run on the CPU.
constexpr int kSkinVertices = 4096;
constexpr int kSkinBones = 32;

// Input shared by both skinning benchmarks, so that the GPU and CPU paths work on identical
// vertices, influences and poses.
struct SkinData {
    std::vector<float> vertices;
    std::vector<uint32_t> influences; // as the skinning object and the kernel read them
    std::vector<float> poses;

    explicit SkinData(int bonesPerVertex) {
        for (int v = 0; v < kSkinVertices; ++v) {
            // Position, then normal, six floats or 24 bytes in all. The vertices form a grid 64
            // wide: vertex 130 is column 2 of row 2, at (0.2, 0.2, 0.5).
            const float vertex[6] = {float(v % 64) * 0.1f, float(v / 64) * 0.1f, 0.5f, 0, 0, 1};
            vertices.insert(vertices.end(), vertex, vertex + 6);
            // With a single bone the weight is implied and a vertex is just one index word.
            // Otherwise it is all the weights followed by all the indices, 4 words for two bones
            // and 8 for four. Vertex 31 with two bones gives 0.5, 0.5, 31, 0, the last index
            // wrapping at kSkinBones.
            if (bonesPerVertex == 1) {
                influences.push_back(uint32_t(v % kSkinBones));
                continue;
            }
            for (int i = 0; i < bonesPerVertex; ++i) {
                const float weight = 1.0f / float(bonesPerVertex);
                uint32_t word = 0;
                // Weights and indices share one array of 32-bit words, so the float's bits are
                // copied unchanged; a cast would turn 0.5 into 0.
                std::memcpy(&word, &weight, 4);
                influences.push_back(word);
            }
            for (int i = 0; i < bonesPerVertex; ++i)
                influences.push_back(uint32_t((v + i) % kSkinBones));
        }
        for (int b = 0; b < kSkinBones; ++b) {
            // Each pose is the identity plus a shift along y in element 13, so bone 31 moves its
            // vertices by 0.31.
            const float pose[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.01f * float(b), 0, 0, 1};
            poses.insert(poses.end(), pose, pose + 16);
        }
    }
};

void BM_SkinningTransformFeedback(benchmark::State& state) {
    const int bones = int(state.range(0));
    if (!HeadlessEGLContext::Get().Create(3, false)) {
        state.SkipWithError("no headless GL context");
        return;
    }
    // No device is created here, so the capabilities that the skinning code consults are set by
    // hand.
    gGraphicsCaps.ResetToDefaults();
    gGraphicsCaps.maxTextureSize = 4096;
    gGraphicsCapsGLES.maxVertexUniformComponents = 1024;
    gGraphicsCapsGLES.uniformBuffersForSkinning = true;
    gGraphicsCapsGLES.maxUniformBlockSize = 65536;
    gGraphicsCapsGLES.mapDynamicBuffers = true;
    // Transform-feedback draws need a complete framebuffer bound.
    GLuint color = 0, framebuffer = 0;
    gGL.glGenRenderbuffers(1, &color);
    gGL.glBindRenderbuffer(GL_RENDERBUFFER, color);
    gGL.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
    gGL.glGenFramebuffers(1, &framebuffer);
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gGL.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    const SkinData data(bones);
    {
        // The inner scope ends the life of info before the skinning programs and the framebuffer
        // are released below.
        TransformFeedbackSkinningInfo info;
        info.SetVertexCount(kSkinVertices);
        info.SetChannelMask(1u | 2u);
        info.SetStride(24);
        info.SetBonesPerVertex(bones);
        DataBufferGLES30* destination =
            GetDataBufferPoolGLES30().Acquire(kSkinVertices * 24, kDataBufferTransformFeedback);
        // Transform feedback writes into existing storage and nothing is uploaded to this buffer,
        // so its 98304 bytes have to be allocated before the first pass.
        destination->EnsureStorage(kSkinVertices * 24);
        info.SetDestination(destination, 24);
        info.UpdateSourceData(data.vertices.data(), data.influences.data(), true);
        for (auto _ : state) {
            // The vertices and influences went up once, before the loop. The poses are sent on
            // every pass, as an animated mesh would need.
            info.UpdateBonePoses(kSkinBones, data.poses.data());
            if (!info.SkinOnGPU(true)) {
                state.SkipWithError("skinning program failed");
                // A break, not a return, so that the buffer, programs, framebuffer and
                // capabilities below are still released or restored.
                break;
            }
            // Waiting inside the loop puts the skinning itself into the measured time. Without it
            // the loop would mostly time the submission, which could not be compared with the CPU
            // kernel.
            gGL.glFinish();
        }
        GetDataBufferPoolGLES30().Release(destination);
    }
    ReleaseTransformFeedbackPrograms();
    gGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gGL.glDeleteFramebuffers(1, &framebuffer);
    gGL.glDeleteRenderbuffers(1, &color);
    // These capabilities are global, so the hand-set values are put back to their defaults for
    // whatever benchmark runs next.
    gGraphicsCapsGLES = GraphicsCapabilitiesGLES();
    state.SetItemsProcessed(int64_t(state.iterations()) * kSkinVertices);
}
BENCHMARK(BM_SkinningTransformFeedback)->Arg(1)->Arg(2)->Arg(4);

void BM_SkinningCPU(benchmark::State& state) {
    const int bones = int(state.range(0));
    const SkinData data(bones);
    std::vector<float> out(data.vertices.size());
    SkinMeshInfo info;
    info.inVertices = reinterpret_cast<const uint8_t*>(data.vertices.data());
    info.outVertices = out.data();
    // The output has the layout of the input, six floats per vertex, which is why out is as long
    // as data.vertices.
    info.inStride = info.outStride = 24;
    info.vertexCount = kSkinVertices;
    info.bonesPerVertex = bones;
    info.influences = data.influences.data();
    info.poses = data.poses.data();
    info.boneCount = kSkinBones;
    // The normal starts 12 bytes into a vertex, after the three position floats.
    info.normalOffset = 12;
    for (auto _ : state) {
        DeformSkinnedMeshJob(&info);
        // Marks the result as used, so the optimizer cannot drop the work as having no effect.
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSkinVertices);
}
BENCHMARK(BM_SkinningCPU)->Arg(1)->Arg(2)->Arg(4);

} // namespace
