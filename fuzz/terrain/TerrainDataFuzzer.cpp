// Terrain data from downloaded bundles: a terrain data's serialized bytes, read, awoken (alpha
// textures made, weights read, base map built), and, when a heightmap survived the read, every
// patch recomputed and its bounds, heights and normals taken; then written, read and written again
// to the same bytes. Any input ends in terrain data or a logged refusal of its heightmap, never a
// fault.
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Terrain/TerrainData.h"
#include "Terrain/TerrainModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

void StartEngineOnce() {
    static EngineLogCapture silence;
    static EngineWorld world([] {
        EngineWorldOptions options;
        options.modules = {&TerrainModule()};
        return options;
    }());
    silence.Clear();
}

TerrainData* NewData() {
    return CreateObjectOfClass<TerrainData>(TerrainData::kClassID);
}

std::vector<uint8_t> Write(TerrainData& data) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    data.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

void Read(TerrainData& data, const std::vector<uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    data.TransferRead(read);
    read.GetCachedReader().End();
}

// Seeds: empty data; one level-0 heightmap of 17 x 17 with splats, trees and a detail patch;
// a level-2 heightmap of 65 x 65 with its errors out of date.
void WriteSeeds(const char* directory) {
    for (int seed = 0; seed < 3; ++seed) {
        TerrainData* data = NewData();
        if (seed > 0) {
            const int levels = seed == 1 ? 0 : 2;
            const int side = 16 * (1 << levels) + 1;
            Heightmap& map = data->GetHeightmap();
            map.SetSizes(side, side, levels);
            map.GetHeights().resize(size_t(side) * size_t(side));
            for (size_t i = 0; i < map.GetHeights().size(); ++i)
                map.GetHeights()[i] = int16_t((i * 37) % 32767);
            map.GetPrecomputedErrors().assign(size_t(map.GetTotalPatchCount()),
                                              std::numeric_limits<float>::infinity());
            map.GetMinMaxPatchHeights().assign(2 * size_t(map.GetTotalPatchCount()), 0.0f);
            data->GetSplatDatabase().m_Splats.resize(2);
            data->GetTreeDatabase().m_TreePrototypes.resize(1);
            data->GetTreeDatabase().m_TreeInstances.resize(3);
            data->GetDetailDatabase().m_DetailPrototypes.resize(1);
            data->GetDetailDatabase().m_Patches.resize(1);
            data->GetDetailDatabase().m_Patches[0].layerIndices = {0, 1, 2};
            data->GetDetailDatabase().m_Patches[0].numberOfObjects = {4, 5, 6};
        }
        const std::vector<uint8_t> bytes = Write(*data);
        std::ofstream out(std::string(directory) + "/seed" + std::to_string(seed),
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        DestroySingleObject(data);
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
    StartEngineOnce();
    const std::vector<uint8_t> bytes(data, data + size);
    TerrainData* terrain = NewData();
    Read(*terrain, bytes);
    // Small textures keep the runs fast; the awake makes them as it would any size.
    SplatDatabase& splats = terrain->GetSplatDatabase();
    splats.m_AlphamapResolution = std::min(splats.m_AlphamapResolution, 16);
    splats.m_BaseMapResolution = std::min(splats.m_BaseMapResolution, 16);
    splats.m_Splats.resize(std::min<size_t>(splats.m_Splats.size(), 64));
    terrain->AwakeFromLoad(kDidLoadFromDisk);
    std::vector<uint8_t> weights;
    splats.ReadAlphamaps(weights);
    Heightmap& map = terrain->GetHeightmap();
    if (!map.IsEmpty()) {
        for (float& e : map.GetPrecomputedErrors())
            e = std::numeric_limits<float>::infinity();
        std::vector<int> recomputed;
        map.RecomputeInvalidPatches(recomputed);
        if (int(recomputed.size()) != map.GetTotalPatchCount())
            std::abort();
        float patch[17 * 17];
        for (int level = 0; level <= map.GetLevels(); ++level) {
            const int count = 1 << (map.GetLevels() - level);
            for (int p = 0; p < count; ++p) {
                map.GetPatchBounds(p, count - 1 - p, level);
                map.GetPatchHeights(p, p, level, patch);
            }
        }
        for (float t : {0.0f, 0.3f, 1.0f, 1.5f, -0.5f}) {
            map.GetInterpolatedHeight(t, 1.0f - t);
            map.GetInterpolatedNormal(t, t);
        }
    }
    const std::vector<uint8_t> first = Write(*terrain);
    TerrainData* again = NewData();
    Read(*again, first);
    if (Write(*again) != first)
        std::abort();
    DestroySingleObject(again);
    // The alpha textures the awake made are assets of their own.
    for (size_t a = 0; a < splats.m_AlphaTextures.size(); ++a)
        DestroySingleObject(splats.GetAlphaTexture(int(a)));
    DestroySingleObject(terrain);
    return 0;
}
