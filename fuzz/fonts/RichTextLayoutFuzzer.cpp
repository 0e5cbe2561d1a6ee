// Rich text from chat and downloaded texts: a settings byte (bits 0-1 alignment, bit 2 wrap at
// 120 pixels, bit 3 vertical overflow, bit 4 a dynamic font over the installed DejaVu Sans
// instead of a static grid font), then UTF-16 text with markup. The text is parsed and laid
// out; sizes, materials and quads from the markup are unbounded input.
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Fonts/Font.h"
#include "Fonts/SystemFonts.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Text/TextLayout.h"
#include "Text/TextModule.h"
#include "Textures/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Both fonts are built on the first input and shared by all later ones; a null g_Grid stands for
// neither existing yet.
Font* g_Grid = nullptr;
Font* g_Dynamic = nullptr;

void StartEngineOnce() {
    static EngineLogCapture silence;
    // Constructed after silence and therefore destroyed before it, so the log capture is still
    // there while the world is torn down.
    static EngineWorld world([] {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule(), &TextModule()};
        options.init = [] {
            gGraphicsCaps.maxTextureSize = 1024;
            SetSystemFontFolders({});
        };
        return options;
    }());
    if (g_Grid == nullptr) {
        g_Grid = static_cast<Font*>(
            CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
        g_Grid->Reset();
        g_Grid->SetFontSize(10);
        g_Grid->SetLineSpacingValue(12);
        g_Grid->SetAscent(8);
        // Codes 32 to 126 get an entry; any other unit of the input has none in this font.
        for (uint32_t c = 32; c < 127; ++c)
            g_Grid->AddCharacterInfo(c, Rectf(0, 0, 0.1f, 0.1f), Rectf(0, 8, 8, -10), 10, false, 10,
                                     0);
        g_Grid->GetKerningValues() = {{'A', 'V', -2.0f}};
        g_Dynamic = static_cast<Font*>(
            CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
        g_Dynamic->Reset();
        g_Dynamic->SetConvertCase(Font::kDynamicFont);
        g_Dynamic->SetFontSize(14);
        // If the file can't be opened, the iterators yield nothing and the font data is left
        // empty.
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        g_Dynamic->GetFontData().assign(std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>());
        g_Dynamic->GetFontNames() = {"Fuzz"};
        auto* texture = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        g_Dynamic->SetTexture(texture);
        // Comes last because waking the font uses the data, names and texture set above.
        g_Dynamic->AwakeFromLoad(kDefaultAwakeFromLoad);
    }
    silence.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    StartEngineOnce();
    const uint8_t mode = data[0];
    std::vector<uint16_t> units;
    // Units are little-endian pairs, and an odd last byte is dropped: with size 6, bytes 1-2 and
    // 3-4 make two units and byte 5 is ignored.
    for (std::size_t k = 1; k + 1 < size; k += 2)
        units.push_back(uint16_t(data[k] | data[k + 1] << 8));
    const UTF16String text(units.data(), int(units.size()));
    TextFormatChanges changes;
    // Exercises the parser on its own: changes goes no further, and the layout below receives the
    // raw text with richText set.
    ParseRichText(text, changes);
    TextLayoutSettings settings;
    settings.richText = true;
    // For example, mode 0x16 gives alignment 2, a width of 120, no vertical overflow and the
    // dynamic font.
    settings.alignment = mode & 3;
    settings.extent = Vector2f((mode & 4) ? 120.0f : 0.0f, 200.0f);
    settings.allowVerticalOverflow = (mode & 8) != 0;
    // Four vertices per unit, markup included, plus four, so the buffer is never empty: 3 units
    // give 16, no text gives 4.
    std::vector<TextVertex> vertices(units.size() * 4 + 4);
    Font& font = (mode & 16) ? *g_Dynamic : *g_Grid;
    TextLayout layout(text, font, ColorRGBA32(255, 255, 255, 255), settings, vertices);
    layout.Prepare();
    layout.Run();
    layout.GetBounds();
    return 0;
}
