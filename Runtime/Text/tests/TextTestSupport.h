#pragma once
// Shared set-up of the text tests: an engine with fonts, meshes and the text module, a time
// manager on a fake clock, a static "grid" font whose characters have exact advances, and
// dynamic fonts over the system's DejaVu faces.

#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Fonts/Font.h"
#include "Fonts/SystemFonts.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Testing/EngineWorldTest.h"
#include "Testing/FakeClock.h"
#include "Text/TextLayout.h"
#include "Text/TextModule.h"
#include "Textures/Texture2D.h"
#include "Time/TimeManager.h"
#include "Time/TimeSource.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string DejaVu(const char* file) {
    return std::string("/usr/share/fonts/truetype/dejavu/") + file;
}

inline UTF16String U16(const std::u16string& text) {
    return UTF16String(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()));
}

class TextWorldTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule(), &TextModule()};
        options.registerClasses = [] { TimeManager::RegisterClass(); };
        options.init = [this] {
            m_SavedMaxTexture = gGraphicsCaps.maxTextureSize;
            gGraphicsCaps.maxTextureSize = 4096;
            SetSystemFontFolders({});
            SetTimeSinceStartupSource(&FakeClockNow);
            SetManagerInContext(kTimeManager,
                                CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject,
                                                        kCreateObjectDefault));
        };
        options.shutdown = [this] {
            Object* manager = GetManagerFromContext(kTimeManager);
            SetManagerInContext(kTimeManager, nullptr);
            DestroySingleObject(manager);
            gGraphicsCaps.maxTextureSize = m_SavedMaxTexture;
            SetSystemFontFolders(DefaultSystemFontFolders());
        };
        return options;
    }

    static Font* NewFont() {
        auto* font = static_cast<Font*>(
            CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
        font->Reset();
        return font;
    }

    // Static font of size 10, line spacing 12: every character from 33 to 126 advances 10 and
    // has a quad (1, 8, 8, -10); the space advances 5; 'W' advances 15.
    static Font* NewGridFont() {
        Font* font = NewFont();
        font->SetFontSize(10);
        font->SetLineSpacingValue(12);
        for (uint32_t c = 32; c < 127; ++c) {
            const float advance = c == ' ' ? 5.0f : c == 'W' ? 15.0f : 10.0f;
            font->AddCharacterInfo(c, Rectf(0.1f, 0.2f, 0.05f, 0.06f), Rectf(1, 8, 8, -10), advance,
                                   false, 10, 0);
        }
        return font;
    }

    static Font* NewDynamicFont(const char* file, int size) {
        Font* font = NewFont();
        font->SetConvertCase(Font::kDynamicFont);
        font->SetFontSize(size);
        std::ifstream in(DejaVu(file), std::ios::binary);
        font->GetFontData().assign(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
        font->GetFontNames() = {"Test"};
        auto* texture = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        font->SetTexture(texture);
        font->AwakeFromLoad(kDefaultAwakeFromLoad);
        return font;
    }

    static void NextFrame() { GetTimeManager().Update(); }

    int m_SavedMaxTexture = 0;
};

// Runs one layout and keeps what the tests read.
struct LayoutRun {
    std::vector<TextVertex> vertices;
    bool prepared = false;
    bool fits = false;
    std::vector<int32_t> lineStarts;
    std::vector<float> lineHeights;
    std::vector<Vector2f> cursors;
    std::vector<float> widths;
    Rectf bounds{0, 0, 0, 0};
    int written = 0;
    int materials = 0;
    std::vector<std::vector<uint16_t>> indices;
};

inline LayoutRun RunLayout(Font& font, const std::u16string& text,
                           TextLayoutSettings settings = {}) {
    LayoutRun run;
    run.vertices.resize(text.size() * 4 + 4);
    TextLayout layout(U16(text), font, ColorRGBA32(10, 20, 30, 40), settings, run.vertices);
    run.prepared = layout.Prepare();
    run.fits = layout.Run();
    run.lineStarts = layout.GetLineStarts();
    run.lineHeights = layout.GetLineHeights();
    run.cursors = layout.GetCursorPositions();
    run.widths = layout.GetCharacterWidths();
    run.bounds = layout.GetBounds();
    run.written = layout.GetVerticesWritten();
    run.materials = layout.GetMaterialCount();
    for (int m = 0; m < TextLayout::kMaxMaterials; ++m)
        run.indices.push_back(layout.GetIndices(m));
    return run;
}
