// Run: LIBGL_ALWAYS_SOFTWARE=1 build/<preset>/bench/gfxthreaded/bench_gfxthreaded
//
// Command throughput: a threaded client writes world matrices (68-byte commands) to a worker
// thread that replays them on the null device, closed by one rendezvous; the reference moves
// 68-byte payloads through boost::lockfree::spsc_queue to a consumer thread. Counters give
// items/s and bytes/s, and the writer's and reader's waits per batch.
//
// Main-thread time per frame: 200 draws (world matrix, colour, mesh draw) and a present, drawn
// through the direct OpenGL ES 2.0 device and through the client with its worker thread.
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GLES/FixedFunctionGLES.h"
#include "GfxDevice/GLES/HeadlessEGLContext.h"
#include "GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "GfxDevice/GLES20/HeadlessDisplayGLES20.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "GfxDevice/NullGfxDevice.h"
#include "GfxDevice/Threaded/GfxDeviceClient.h"
#include "GfxDevice/Threaded/GfxDeviceWorker.h"
#include "GfxDevice/VertexBuffer.h"

#include <benchmark/benchmark.h>
#include <boost/lockfree/spsc_queue.hpp>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Compares the threaded device client with simpler paths that do the same work. One pair sends
// batches of 4096 matrix commands, through the client to its worker or through a lock-free queue
// to a plain thread, and each iteration ends only when the other side has consumed the batch. The
// other pair draws the same frames through RunFrames, with a direct or a threaded client device.
// The benchmarks share process-wide state (device creator, real device, capabilities), so each
// restores the creator and device slots before it returns.
constexpr int kBatch = 4096;

GfxDevice* CreateNullGLES20() {
    return new NullGfxDevice(kGfxRendererGLES20);
}

// The null device is registered as creator before the client is made, so replaying costs little
// beyond the command traffic itself.
void BM_ClientToWorkerCommands(benchmark::State& state) {
    SetGfxDeviceCreator(kGfxRendererGLES20, &CreateNullGLES20);
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererGLES20, kGfxClientThreaded);
    auto* client = static_cast<GfxDeviceClient*>(device);
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The counter is a running total, so the value before the loop is subtracted at the end to
    // leave only the waits of the timed batches.
    const double writerWaitBefore = client->GetMainStream().GetWriterWaitSeconds();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            // Changes the x translation, so no two successive commands carry the same matrix.
            matrix[12] = float(i);
            client->SetWorldMatrix(matrix);
            // Publishes after every 64th command, at i = 63, 127 and so on. The last falls on i =
            // 4095, so the whole batch is visible to the worker before the rendezvous.
            if ((i & 63) == 63)
                client->Publish();
        }
        client->FinishRendering(); // the worker has replayed the batch
    }
    const double items = double(state.iterations()) * kBatch;
    state.SetItemsProcessed(int64_t(items));
    state.SetBytesProcessed(int64_t(items * 68));
    state.counters["writerWaitMsPerBatch"] =
        (client->GetMainStream().GetWriterWaitSeconds() - writerWaitBefore) * 1000.0 /
        double(state.iterations());
    // The client goes first, then the creator and the real device slot are cleared, because the
    // frame benchmarks register another creator for the same renderer.
    delete client;
    SetGfxDeviceCreator(kGfxRendererGLES20, nullptr);
    SetRealGfxDevice(nullptr);
}
BENCHMARK(BM_ClientToWorkerCommands)->UseRealTime();

// A 4-byte id and 16 floats, 4 + 64 = 68 bytes, the size used for the byte rate in both
// benchmarks.
struct Payload {
    int32_t id;
    float matrix[16];
};
static_assert(sizeof(Payload) == 68, "the payload of a matrix command");

void BM_SpscQueueReference(benchmark::State& state) {
    // 8 MiB holds 123361 payloads. The producer waits after each batch, so at most 4096 are in
    // flight and the queue never fills.
    boost::lockfree::spsc_queue<Payload> queue(8 * 1024 * 1024 / sizeof(Payload));
    std::atomic<bool> quit{false};
    std::atomic<int64_t> consumed{0};
    // Needs no atomic: only the consumer writes it, and the main thread reads it after join.
    float sink = 0;
    std::thread consumer([&] {
        Payload payload;
        while (!quit.load(std::memory_order_acquire)) {
            bool any = false;
            while (queue.pop(payload)) {
                sink += payload.matrix[12];
                // The release pairs with the acquire load in the producer's wait. Counting after
                // the pop means a reached total proves that the items were taken.
                consumed.fetch_add(1, std::memory_order_release);
                any = true;
            }
            if (!any)
                std::this_thread::yield();
        }
    });
    Payload payload{10017, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    int64_t produced = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            payload.matrix[12] = float(i);
            while (!queue.push(payload))
                std::this_thread::yield();
        }
        produced += kBatch;
        // Matches the client's rendezvous: the iteration ends once the running total has been
        // consumed.
        while (consumed.load(std::memory_order_acquire) < produced)
            std::this_thread::yield();
    }
    // Set only after everything was consumed, so the consumer leaves nothing behind. The join must
    // come before sink is read and before the thread object is destroyed.
    quit = true;
    consumer.join();
    benchmark::DoNotOptimize(sink);
    const double items = double(state.iterations()) * kBatch;
    state.SetItemsProcessed(int64_t(items));
    state.SetBytesProcessed(int64_t(items * 68));
}
BENCHMARK(BM_SpscQueueReference)->UseRealTime();

// ---- Main-thread time per frame ----

const char* const kProgram =
    "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n"
    "#ifdef FRAGMENT\nuniform vec4 _Tint;\nvoid main() { gl_FragColor = _Tint; }\n#endif\n";

// Draws 200 small triangles on a grid of 20 columns and 10 rows, with a new matrix for each. For i
// = 45 the column is 5 and the row 2, which puts the triangle at x = -0.5, y = -0.8.
void DrawFrame(GfxDevice& device, VBO& vbo, const ChannelAssigns& channels) {
    float matrix[16] = {0.1f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float color[4] = {0.2f, 0.4f, 0.6f, 1};
    device.BeginFrame();
    device.Clear(7, color, 1.0f, 0);
    for (int i = 0; i < 200; ++i) {
        matrix[12] = float(i % 20) * 0.1f - 1.0f;
        matrix[13] = float(i / 20) * 0.1f - 1.0f;
        device.SetWorldMatrix(matrix);
        device.SetColor(color);
        vbo.DrawVBO(channels, 0, 3, 0, 0, 3);
    }
    device.EndFrame();
    device.PresentFrame();
}

// Sets up a device, one program and one triangle, times DrawFrame, then takes it all down in
// reverse dependency order. Without a context it returns before anything is installed, so that
// path has nothing to undo.
void RunFrames(benchmark::State& state, bool threaded) {
    if (!HeadlessEGLContext::Get().Create(2, false)) {
        state.SkipWithError("no EGL context");
        return;
    }
    BuiltinShaderParams::Initialize();
    gGraphicsCaps.ResetToDefaults();
    SetGfxDeviceCreator(kGfxRendererGLES20, &CreateGfxDeviceGLES20);
    GfxDevice* device =
        CreateClientGfxDevice(kGfxRendererGLES20, threaded ? kGfxClientThreaded : kGfxClientDirect);
    SetGfxDevice(device);
    gGraphicsCaps.hasProgramBinaryCache = false;
    HeadlessDisplayGLES20 display;
    GpuProgramCreationOutput output;
    // This thread creates the display and the program itself, so it holds ownership for that
    // stretch. The same bracket surrounds their destruction at the end.
    device->AcquireThreadOwnership();
    display.Create(64, 64, true);
    std::unique_ptr<GpuProgram> program(CreateGpuProgramFromText(kProgram, output));
    device->ReleaseThreadOwnership();
    output.params->MakeReady();
    device->SetViewport(0, 0, 64, 64);
    const float tint[4] = {0.5f, 0.5f, 0.5f, 1};
    GpuProgramSet set;
    // kProgram holds both stages in one text, and the resulting program is set in the vertex slot
    // alone.
    set.programs[kShaderVertex] = program.get();
    set.params[kShaderVertex] = output.params;
    FastPropertyName tintName;
    tintName.Init("_Tint");
    PropertySheet sheet;
    sheet.SetVector(tintName.index, tint);
    // The client takes a property sheet, while the direct device takes values already packed. The
    // four tint floats can serve as the packed block because _Tint is the only uniform of kProgram
    // besides the built-in matrix.
    if (threaded) {
        device->SetShadersMainThread(set, &sheet);
    } else {
        const uint8_t* values[kShaderTypeCount] = {};
        values[kShaderVertex] = reinterpret_cast<const uint8_t*>(tint);
        static_cast<GfxThreadableDevice*>(device)->SetShadersThreadable(
            ChannelAssigns(), set.programs, set.params, values);
    }
    const float triangle[9] = {-1, -1, 0, 1, -1, 0, -1, 1, 0};
    VertexBufferData data;
    data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, 0, 3};
    data.streams[0].channelMask = 1u << kShaderChannelVertex;
    data.streams[0].stride = 12;
    data.buffer = reinterpret_cast<uint8_t*>(const_cast<float*>(triangle));
    data.bufferSize = sizeof(triangle);
    data.vertexCount = 3;
    VBO* vbo = device->CreateVBO();
    vbo->UpdateVertexData(data);
    const uint16_t indices[3] = {0, 1, 2};
    vbo->UpdateIndexData(IndexBufferData{indices, 3});
    for (auto _ : state)
        DrawFrame(*device, *vbo, *output.channelAssigns);
    // Waits, outside the timed loop, until queued frames are replayed. The second call below does
    // the same for the buffer deletion, so the worker is idle before this thread takes ownership.
    device->FinishRendering();
    state.SetItemsProcessed(int64_t(state.iterations()));
    device->DeleteVBO(vbo);
    device->FinishRendering();
    device->AcquireThreadOwnership();
    // Released while this thread owns the device and the display still exists.
    program.reset();
    display.Destroy();
    device->ReleaseThreadOwnership();
    SetGfxDevice(nullptr);
    delete device;
    SetRealGfxDevice(nullptr);
    ClearFixedFunctionCaches();
    SetGfxDeviceCreator(kGfxRendererGLES20, nullptr);
}

void BM_FrameDirectDevice(benchmark::State& state) {
    // Here the GL work runs on the measured thread, so it counts in the frame's CPU time.
    RunFrames(state, false);
}
BENCHMARK(BM_FrameDirectDevice)->Unit(benchmark::kMicrosecond);

// CPU time of the main thread (the default measure) per frame through the client.
void BM_FrameThroughClient(benchmark::State& state) {
    RunFrames(state, true);
}
BENCHMARK(BM_FrameThroughClient)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
