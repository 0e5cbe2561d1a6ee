#pragma once
// Shared set-up of the font tests: an engine with the fonts and textures, a device limit of
// 4096, DejaVu faces from the system's fonts-dejavu-core, and dynamic fonts made over them.

#include "Core/BaseObject/ObjectFactory.h"
#include "Core/BaseObject/ObjectModelModule.h"
#include "Fonts/Font.h"
#include "Fonts/FontTextureServices.h"
#include "Fonts/FontsModule.h"
#include "Fonts/SystemFonts.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Testing/EngineWorldTest.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"

#include <fstream>
#include <string>
#include <vector>

inline const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";
inline std::string DejaVu(const char* file) {
    return std::string(kDejaVuFolder) + "/" + file;
}

// In one read: a font file taken a character at a time through stream iterators, unoptimised
// as test code is, took most of the font tests' time.
inline std::vector<char> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : std::streamoff(0);
    std::vector<char> bytes(size > 0 ? std::size_t(size) : 0);
    in.seekg(0);
    if (!bytes.empty() && !in.read(bytes.data(), std::streamsize(bytes.size())))
        bytes.clear();
    return bytes;
}

class FontWorldTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule(), &FontsModule()};
        options.init = [this] {
            m_SavedMaxTexture = gGraphicsCaps.maxTextureSize;
            gGraphicsCaps.maxTextureSize = 4096;
            // No device fonts unless a test points the scan somewhere.
            SetSystemFontFolders({});
        };
        options.shutdown = [this] {
            gGraphicsCaps.maxTextureSize = m_SavedMaxTexture;
            SetSystemFontFolders(DefaultSystemFontFolders());
            SetFontTexturePixelCopy(false);
        };
        return options;
    }

    static Font* NewFont() {
        auto* font = static_cast<Font*>(
            CreateObjectFromClassID(ClassID_Font, 0, kMemBaseObject, kCreateObjectDefault));
        font->Reset();
        return font;
    }

    // A dynamic font over a DejaVu file, with its own Alpha8 texture, awoken.
    static Font* NewDynamicFont(const char* file, int size) {
        Font* font = NewFont();
        font->SetConvertCase(Font::kDynamicFont);
        font->SetFontSize(size);
        font->GetFontData() = ReadFileBytes(DejaVu(file));
        font->GetFontNames() = {"Test Family"};
        auto* texture = static_cast<Texture2D*>(
            CreateObjectFromClassID(ClassID_Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        font->SetTexture(texture);
        font->AwakeFromLoad(kDefaultAwakeFromLoad);
        return font;
    }

    int m_SavedMaxTexture = 0;
};
