/*
 * Sets up one shared engine world on first use and builds dynamic fonts in it from a DejaVu file
 * on disk. NewBenchFont starts the world itself, so callers need no set-up before it.
 * MappedCharacters is only declared here; GlyphPackingBench.cpp defines it.
 */
#pragma once
// The engine world of the text benchmarks and dynamic DejaVu fonts made in it.

#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Fonts/Font.h"
#include "Fonts/SystemFonts.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "Text/TextModule.h"
#include "Textures/Texture2D.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline const char* kBenchFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline void BenchWorld() {
    // Constructed before the world, so it captures the start-up log and outlives the world at
    // exit.
    static EngineLogCapture silence;
    static EngineWorld world([] {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule(), &TextModule()};
        options.init = [] {
            gGraphicsCaps.maxTextureSize = 4096;
            SetSystemFontFolders({});
        };
        return options;
    }());
}

// Gives an empty vector when the file cannot be opened.
inline std::vector<char> BenchFaceBytes() {
    std::ifstream in(kBenchFace, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The caller owns two objects, the font and its texture, and destroys both. Face data, names and
// texture are set before AwakeFromLoad, which needs them.
inline Font* NewBenchFont(int size) {
    BenchWorld();
    auto* font = static_cast<Font*>(
        CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
    font->Reset();
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(size);
    font->GetFontData() = BenchFaceBytes();
    font->GetFontNames() = {"Bench"};
    auto* texture = static_cast<Texture2D*>(
        CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    font->SetTexture(texture);
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    return font;
}

// The first `count` code points that DejaVu Sans maps, from U+0021 on.
std::vector<uint16_t> MappedCharacters(int count);
