// Fonts from downloaded bundles: a mode byte (bit 0: the font's data is replaced by the
// installed DejaVu Sans file, so the stream's own bytes need not carry a face; bit 1: the
// texture keeps its pixels), then a font's serialized bytes. The font is read, awoken (its face
// opened and its texture made), written again, and asked for the characters of a fixed text and
// of the input's last bytes at several sizes and styles, which renders and packs their glyphs.
// Any input ends in a font or a logged refusal, never a fault.
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Fonts/Font.h"
#include "Fonts/FontTextureServices.h"
#include "Fonts/SystemFonts.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Text/TextModule.h"
#include "Textures/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<char> g_DejaVu;

void StartEngineOnce() {
    static EngineLogCapture silence;
    static EngineWorld world([] {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule(), &TextModule()};
        options.init = [] {
            gGraphicsCaps.maxTextureSize = 1024;
            SetSystemFontFolders({});
        };
        return options;
    }());
    static bool loaded = false;
    if (!loaded) {
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        g_DejaVu.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        loaded = true;
    }
    silence.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    StartEngineOnce();
    const uint8_t mode = data[0];
    const std::vector<uint8_t> bytes(data + 1, data + size);
    auto* font = static_cast<Font*>(
        CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
    {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        font->TransferRead(read);
        read.GetCachedReader().End();
    }
    if (mode & 1)
        font->GetFontData() = g_DejaVu;
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    font->SetTexture(texture);
    SetFontTexturePixelCopy((mode & 2) != 0);
    font->AwakeFromLoad(kDidLoadFromDisk);
    {
        std::vector<uint8_t> written;
        MemoryCacheWriter sink(written);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        font->TransferWrite(write);
        write.GetCachedWriter().CompleteWriting();
    }
    std::vector<uint16_t> text = {'H', 'g', 0xE9, ' ', 'W', '_', 0x4E00};
    for (std::size_t k = size > 32 ? size - 32 : 1; k + 1 < size; k += 2)
        text.push_back(uint16_t(data[k] | data[k + 1] << 8));
    for (int size : {0, 19, 64})
        font->RequestCharactersInTexture(text.data(), int(text.size()), size, size == 19 ? 3 : 0,
                                         {});
    for (uint16_t c : text) {
        Rectf vert, uv;
        bool flipped = false;
        font->GetCharacterInfo(c, 19, 1, vert, uv, flipped);
        font->GetCharacterAdvance(c, 0, 0);
    }
    SetFontTexturePixelCopy(false);
    DestroySingleObject(font);
    DestroySingleObject(texture);
    return 0;
}
