/*
 * Measures how fast a mesh is read back from its serialized bytes at compression settings 0 to 3,
 * with a plain memory copy of the level 0 bytes as the yardstick. A generated mesh is written
 * through the binary writer into a byte vector and destroyed; the read benchmark then loads that
 * vector into a single mesh again and again. Throughput counts serialized bytes, so rates at
 * different levels are relative to streams that may differ in size. Both benchmarks prepare their
 * bytes before timing starts.
 */
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Meshes/Mesh.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The options come from a lambda run at once, so the world is complete when the static is
// initialised on the first call.
EngineWorld& World() {
    static EngineWorld world([] {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule()};
        options.registerClasses = [] { Mesh::RegisterClass(); };
        return options;
    }());
    return world;
}

// Starts the world first, since the Mesh class is registered there. The caller must end the mesh
// with DestroySingleObject.
Mesh* NewMesh() {
    World();
    return static_cast<Mesh*>(
        CreateObjectFromClassID(ClassID_Mesh, 0, kMemBaseObject, kCreateObjectDefault));
}

// 100,000 vertices with positions, normals and uv0; 60,000 triangles over the first 65,536.
std::vector<uint8_t> MeshBytes(int level) {
    Mesh* mesh = NewMesh();
    const uint32_t n = 100000;
    mesh->ReformatVertices(n, kVertexChannelMaskPosition | kVertexChannelMaskNormal |
                                  kVertexChannelMaskTexCoord0);
    // Channel iterators are taken only after the reformat above, which decides the channels and
    // the vertex count.
    VertexData& data = mesh->GetVertexData();
    auto p = data.GetChannelIterator<Vector3f>(kShaderChannelVertex);
    auto nr = data.GetChannelIterator<Vector3f>(kShaderChannelNormal);
    auto uv = data.GetChannelIterator<float[2]>(kShaderChannelTexCoord0);
    // All three iterators advance with i. For i = 1000 the position is (49, 3, 6) and uv0 is
    // (49/317, 3/317); the normal is a constant of unit length.
    for (uint32_t i = 0; i < n; ++i, ++p, ++nr, ++uv) {
        *p = Vector3f(float(i % 317), float(i / 317), float(i % 7));
        *nr = Vector3f(0.0f, 0.6f, 0.8f);
        (*uv)[0] = float(i % 317) / 317.0f;
        (*uv)[1] = float(i / 317) / 317.0f;
    }
    std::vector<uint16_t> indices(180000);
    // Since 7 is odd, the sequence visits all 65,536 values before repeating; i = 9363 gives
    // 65541, which wraps to 5.
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint16_t((i * 7) % 65536);
    mesh->SetIndices(indices.data(), uint32_t(indices.size()), 0, kMeshTopologyTriangles,
                     kIndices16Bit | kUseMeshBounds);
    // Must be set before the write below, which is what turns the mesh into bytes.
    mesh->SetMeshCompression(uint8_t(level));
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    mesh->TransferWrite(write);
    // The cached writer is completed before the vector is returned, so that no data is left in its
    // cache.
    write.GetCachedWriter().CompleteWriting();
    DestroySingleObject(mesh);
    return bytes;
}

void BM_MeshRead(benchmark::State& state) {
    const std::vector<uint8_t> bytes = MeshBytes(int(state.range(0)));
    Mesh* mesh = NewMesh();
    for (auto _ : state) {
        // A new source and reader per iteration start again at offset 0, so their setup is part of
        // the timed work.
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        mesh->TransferRead(read);
        read.GetCachedReader().End();
        benchmark::DoNotOptimize(mesh->GetVertexData().GetDataPtr());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
    DestroySingleObject(mesh);
}
BENCHMARK(BM_MeshRead)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

void BM_MemcpyOfPlainBytes(benchmark::State& state) {
    const std::vector<uint8_t> bytes = MeshBytes(0);
    // Allocated and zero-filled outside the loop, so only the copy is timed.
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}
BENCHMARK(BM_MemcpyOfPlainBytes);

} // namespace

BENCHMARK_MAIN();
