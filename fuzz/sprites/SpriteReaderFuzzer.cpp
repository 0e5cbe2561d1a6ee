// Sprites from downloaded bundles: a sprite's serialized bytes, read, awoken (UVs from its
// positions), queried and written again. Any input ends in a sprite or a logged refusal of its
// render data, never a fault; what was kept indexes only its own vertices.
#include "Core/BaseObject/Object.h"
#include "Core/Modules/EngineModule.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpritesModule.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void StartEngineOnce() {
    static EngineLogCapture silence;
    static NullGfxDevice* device = nullptr;
    static EngineWorld world([] {
        EngineWorldOptions options;
        options.modules = {&SpritesModule()};
        options.installServices = [] {
            device = new NullGfxDevice();
            SetGfxDevice(device);
            SetRealGfxDevice(device);
        };
        return options;
    }());
    silence.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartEngineOnce();
    const std::vector<uint8_t> bytes(data, data + size);
    auto* sprite = static_cast<Sprite*>(
        CreateObjectFromClassID(ClassID_Sprite, 0, kMemBaseObject, kCreateObjectDefault));
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        sprite->TransferRead(read);
        read.GetCachedReader().End();
    }
    sprite->AwakeFromLoad(kDidLoadFromDisk);
    const SpriteRenderData& rd = sprite->GetRenderData();
    if (rd.indices.size() % 3 != 0)
        std::abort();
    for (uint16_t index : rd.indices)
        if (index >= rd.vertices.size())
            std::abort();
    sprite->GetBounds();
    sprite->GetOuterUV();
    sprite->GetInnerUV();
    sprite->GetPadding();
    std::vector<uint8_t> again;
    {
        MemoryCacheWriter sink(again);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        sprite->TransferWrite(write);
        write.GetCachedWriter().CompleteWriting();
    }
    DestroySingleObject(sprite);
    return 0;
}
