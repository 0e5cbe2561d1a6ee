// Meshes from downloaded bundles: a mode byte (bit 0: the mesh is not readable, bit 1: the
// vertices are re-laid out after loading), then a mesh's serialized bytes. The mesh is read,
// awoken (laid out for the device and uploaded to the headless device), queried and written
// again. Any input ends in a mesh or a logged refusal, never a fault.
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Meshes/Mesh.h"
#include "Meshes/MeshesModule.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

NullGfxDevice* g_Device = nullptr;

void StartEngineOnce() {
    static EngineLogCapture silence;
    static EngineWorld world([] {
        EngineWorldOptions options;
        options.modules = {&MeshesModule()};
        options.installServices = [] {
            g_Device = new NullGfxDevice();
            SetGfxDevice(g_Device);
            SetRealGfxDevice(g_Device);
        };
        return options;
    }());
    silence.Clear();
}

Mesh* NewMesh() {
    return static_cast<Mesh*>(
        CreateObjectFromClassID(ClassID_Mesh, 0, kMemBaseObject, kCreateObjectDefault));
}

std::vector<uint8_t> WriteMesh(Mesh& mesh) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    mesh.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Seed meshes: a quad of two sub-meshes with every channel, a skinned strip with bind poses
// and a blend shape, and compressed channel formats; plain and quantised.
Mesh* MakeSeedMesh(int kind) {
    Mesh* mesh = NewMesh();
    const uint32_t count = 4;
    if (kind == 2)
        mesh->ResizeVertices(count, kVertexChannelMaskAll, kStreamsLayoutSingle,
                             kChannelsLayoutCompressed);
    else
        mesh->ReformatVertices(count, kind == 0
                                          ? kVertexChannelMaskAll
                                          : kVertexChannelMaskPosition | kVertexChannelMaskNormal);
    mesh->InitChannelsToDefault(0, count, kVertexChannelMaskAll);
    auto it = mesh->GetVertexData().GetChannelIterator<Vector3f>(kShaderChannelVertex);
    for (uint32_t i = 0; i < count; ++i, ++it)
        *it = Vector3f(float(i & 1), float(i >> 1), 0.0f);
    const uint16_t first[3] = {0, 1, 2};
    const uint16_t second[3] = {2, 1, 3};
    if (kind == 1) {
        const uint16_t strip[4] = {0, 1, 2, 3};
        mesh->SetIndices(strip, 4, 0, kMeshTopologyTriangleStrip, kIndices16Bit);
        BoneInfluence influences[count]{};
        for (uint32_t i = 0; i < count; ++i) {
            influences[i].weight[0] = 0.75f;
            influences[i].weight[1] = 0.25f;
            influences[i].boneIndex[1] = int(i >> 1);
        }
        Matrix4x4f pose;
        pose.SetIdentity();
        mesh->GetBindPose().assign(2, pose);
        mesh->SetBoneWeights(influences, int(count));
        BlendShapeData& shapes = mesh->GetBlendShapeData();
        shapes.vertices.push_back({Vector3f(0.0f, 0.5f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f),
                                   Vector3f(0.0f, 0.0f, 0.0f), 3});
        shapes.shapes.push_back({0, 1, false, false});
        shapes.channels.push_back({"smile", 7, 0, 1});
        shapes.fullWeights.push_back(100.0f);
    } else {
        mesh->SetSubMeshCount(2, false);
        mesh->SetIndices(first, 3, 0, kMeshTopologyTriangles, kIndices16Bit);
        mesh->SetIndices(second, 3, 1, kMeshTopologyTriangles, kIndices16Bit);
    }
    mesh->RecalculateBounds();
    return mesh;
}

void WriteSeeds(const char* directory) {
    // Kinds 0-2 in the plain form, then kinds 0 and 1 at each compression level.
    for (int seed = 0; seed < 9; ++seed) {
        const int kind = seed < 3 ? seed : (seed - 3) % 2;
        Mesh* mesh = MakeSeedMesh(kind);
        if (seed >= 3)
            mesh->SetMeshCompression(uint8_t((seed - 3) / 2 + 1));
        std::vector<uint8_t> bytes = WriteMesh(*mesh);
        bytes.insert(bytes.begin(), uint8_t(kind == 2 ? 1 : 0));
        std::ofstream out(std::string(directory) + "/seed" + std::to_string(seed),
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        DestroySingleObject(mesh);
    }
}

} // namespace

// With TARNWICK_FUZZ_WRITE_SEEDS=<directory> the target writes its seed corpus there and exits.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        StartEngineOnce();
        WriteSeeds(directory);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    StartEngineOnce();
    const uint8_t mode = data[0];
    const std::vector<uint8_t> bytes(data + 1, data + size);
    Mesh* mesh = NewMesh();
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        mesh->TransferRead(read);
        read.GetCachedReader().End();
    }
    if ((mode & 1) != 0)
        mesh->SetIsReadable(false);
    mesh->AwakeFromLoad(kDidLoadFromDisk);
    std::vector<uint32_t> triangles;
    mesh->GetTriangles(triangles);
    mesh->GetPrimitiveCount();
    mesh->RecalculateBounds();
    mesh->GetCachedBoneBounds();
    mesh->GetBoneWeights(2);
    mesh->GetBoneWeights(1);
    mesh->GetMaxBoneIndex();
    mesh->GetSharedVBO(kVertexChannelMaskAll);
    if ((mode & 2) != 0)
        mesh->ReformatVertices(uint32_t(mesh->GetVertexCount()) / 2 + 1,
                               mesh->GetAvailableChannels() | kVertexChannelMaskColor);
    WriteMesh(*mesh);
    DestroySingleObject(mesh);
    return 0;
}
