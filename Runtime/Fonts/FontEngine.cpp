// The font engine over FreeType: library, memory callbacks, face caches and lookups, glyph
// rendering and the class start-up and shutdown of Font.

#include "Fonts/FontEngine.h"

#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "Fonts/SystemFonts.h"
#include "Player/BuiltinResourceManager.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_MODULE_H

#include <cmath>
#include <cstring>
#include <map>
#include <set>

static_assert(sizeof(FT_MemoryRec_) == 4 * sizeof(void*), "user data and three callbacks");

namespace {

FT_Library g_Library = nullptr;
bool g_EngineInitialized = false;
FT_Bitmap g_ConversionBitmap;
bool g_ConversionBitmapCreated = false;
std::set<FontFaceCache*>* g_LiveCaches = nullptr;
// The memory record copy of each library, freed after the library closes.
std::map<FontLibrary, FT_Memory>* g_MemoryCopies = nullptr;

void* FontEngineAlloc(FT_Memory, long size) {
    return AllocateWithLabel(std::size_t(size), 16, kMemFont, 0, __FILE__, __LINE__);
}
void FontEngineFree(FT_Memory, void* block) {
    DeallocateWithLabel(block, kMemFont);
}
void* FontEngineRealloc(FT_Memory, long, long newSize, void* block) {
    return ReallocWithLabel(block, std::size_t(newSize), 16, kMemFont, 0, __FILE__, __LINE__);
}

const FT_MemoryRec_ kMemoryRecord = {nullptr, &FontEngineAlloc, &FontEngineFree,
                                     &FontEngineRealloc};

std::set<FontFaceCache*>& LiveCaches() {
    if (g_LiveCaches == nullptr)
        g_LiveCaches = new std::set<FontFaceCache*>();
    return *g_LiveCaches;
}

FontFace OpenFaceFromFile(const std::string& path, int faceIndex) {
    if (g_Library == nullptr)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(g_Library, path.c_str(), faceIndex, &face) != 0)
        return nullptr;
    return face;
}

bool FaceHasCharacter(FontFace face, uint32_t character) {
    return face != nullptr && FT_Get_Char_Index(face, character) != 0;
}

} // namespace

const FT_MemoryRec_* GetFontEngineMemoryRecord() {
    return &kMemoryRecord;
}
FontLibrary GetFontEngineLibrary() {
    return g_Library;
}
bool IsFontEngineInitialized() {
    return g_EngineInitialized;
}

int InitializeFontEngine(FontLibrary* library, const FT_MemoryRec_* memory) {
    auto* copy = static_cast<FT_MemoryRec_*>(
        AllocateWithLabel(sizeof(FT_MemoryRec_), 16, kMemFont,
                          kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (copy == nullptr) {
        ONDRA_ERROR("FT_Init_FreeType: cannot allocate memory manager");
        return FT_Err_Unimplemented_Feature;
    }
    *copy = *memory;
    const FT_Error error = FT_New_Library(copy, library);
    if (error != 0) {
        DeallocateWithLabel(copy, kMemFont);
        *library = nullptr;
        return error;
    }
    FT_Add_Default_Modules(*library);
    if (g_MemoryCopies == nullptr)
        g_MemoryCopies = new std::map<FontLibrary, FT_Memory>();
    (*g_MemoryCopies)[*library] = copy;
    return 0;
}

void ShutdownFontEngine(FontLibrary library) {
    if (library == nullptr)
        return;
    // The library closes every face still open: the caches of live fonts drop theirs first,
    // so that no font closes a face after the library has gone.
    if (g_LiveCaches != nullptr) {
        for (FontFaceCache* cache : *g_LiveCaches)
            cache->clear();
    }
    FT_Done_Library(library);
    if (g_MemoryCopies != nullptr) {
        auto it = g_MemoryCopies->find(library);
        if (it != g_MemoryCopies->end()) {
            DeallocateWithLabel(it->second, kMemFont);
            g_MemoryCopies->erase(it);
        }
    }
}

int32_t GetFreeTypeLoadFlags(int renderingMode) {
    switch (renderingMode) {
    case 0:
        return FT_LOAD_NO_HINTING;
    case 1:
        return FT_LOAD_DEFAULT;
    case 2:
        return FT_LOAD_TARGET_MONO;
    case 3:
        return FT_LOAD_NO_HINTING;
    default:
        ONDRA_ERROR("Unknown font rendering mode.");
        return FT_LOAD_NO_HINTING;
    }
}

void FontFaceCacheClear(FontFaceCache& cache) {
    if (g_Library != nullptr) {
        for (auto& entry : cache) {
            if (entry.second != nullptr)
                FT_Done_Face(entry.second);
        }
    }
    cache.clear();
}

void FontFaceCacheStore(FontFaceCache& cache, const FontFaceKey& key, FontFace face) {
    FontFace& slot = cache[key];
    if (slot != nullptr && slot != face && g_Library != nullptr)
        FT_Done_Face(slot);
    slot = face;
}

void RegisterFontFaceCache(FontFaceCache& cache) {
    LiveCaches().insert(&cache);
}
void UnregisterFontFaceCache(FontFaceCache& cache) {
    if (g_LiveCaches != nullptr)
        g_LiveCaches->erase(&cache);
}

int GetFontFaceStyle(FontFace face) {
    if (face == nullptr)
        return 0;
    return ((face->style_flags & FT_STYLE_FLAG_BOLD) ? 1 : 0) +
           ((face->style_flags & FT_STYLE_FLAG_ITALIC) ? 2 : 0);
}

FontFace Font::GetFace(FontFaceCache& cache, const FontFaceKey& key,
                       const std::vector<PPtr<Font>>& fallbacks) {
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    for (const PPtr<Font>& fallback : fallbacks) {
        Object* object = fallback.IsNull() ? nullptr : ResolveInstanceID(fallback.GetInstanceID());
        auto* font = dynamic_cast<Font*>(object);
        if (font == nullptr)
            continue;
        auto there = font->GetFaceCache().find(key);
        if (there != font->GetFaceCache().end())
            return there->second;
    }
    const SystemFontLocation location = LookupSystemFont(key);
    if (!location.path.empty()) {
        FontFace& slot = cache[key]; // null first: a failed open is remembered
        slot = OpenFaceFromFile(location.path, location.faceIndex);
        return slot;
    }
    return nullptr;
}

FontFace Font::GetFaceWithCharacter(FontFaceCache& cache, const FontFaceKey& key,
                                    const std::vector<PPtr<Font>>& fallbacks, uint32_t character) {
    FontFace face = GetFace(cache, key, fallbacks);
    if (FaceHasCharacter(face, character))
        return face;
    if (key.style != kStyleNormal) {
        face = GetFace(cache, FontFaceKey{key.family, kStyleNormal}, fallbacks);
        if (FaceHasCharacter(face, character))
            return face;
    }
    return nullptr;
}

FontFace Font::FindFaceForCharacter(FontFaceCache& cache, const std::vector<std::string>& names,
                                    const std::vector<PPtr<Font>>& fallbacks, int style,
                                    uint32_t character) {
    for (const std::string& name : names) {
        if (FontFace face =
                GetFaceWithCharacter(cache, FontFaceKey{name, style}, fallbacks, character))
            return face;
        std::string derived = name;
        int derivedStyle = style;
        std::size_t at = derived.find(" Bold");
        if (at != std::string::npos) {
            derived.erase(at, 5);
            derivedStyle |= kStyleBold;
        }
        at = derived.find(" Italic");
        if (at != std::string::npos) {
            derived.erase(at, 7);
            derivedStyle |= kStyleItalic;
        }
        if (FontFace face = GetFaceWithCharacter(cache, FontFaceKey{derived, derivedStyle},
                                                 fallbacks, character))
            return face;
    }
    for (const std::string& name : GetFallbackFontNames()) {
        if (FontFace face =
                GetFaceWithCharacter(cache, FontFaceKey{name, style}, fallbacks, character))
            return face;
    }
    return nullptr;
}

// --- Font's engine operations ---

void Font::InitializeClass() {
    InitializeSystemFontData();
    if (InitializeFontEngine(&g_Library, &kMemoryRecord) != 0) {
        g_Library = nullptr;
        ONDRA_ERROR("Could not initialize FreeType");
    }
    g_EngineInitialized = true;
}

void Font::CleanupClass() {
    if (g_ConversionBitmapCreated) {
        if (g_Library != nullptr)
            FT_Bitmap_Done(g_Library, &g_ConversionBitmap);
        g_ConversionBitmapCreated = false;
    }
    if (g_EngineInitialized) {
        ShutdownFontEngine(g_Library);
        g_Library = nullptr;
        g_EngineInitialized = false;
    }
    DestroySystemFontMap();
    CleanupSystemFontData();
}

void Font::LoadFromMemory() {
    if (m_FontData.empty() || g_Library == nullptr) {
        if (!m_FontData.empty())
            ONDRA_ERROR("Failed to load font from memory");
        return;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(g_Library, reinterpret_cast<const FT_Byte*>(m_FontData.data()),
                           FT_Long(m_FontData.size()), 0, &face) != 0) {
        ONDRA_ERROR("Failed to load font from memory");
        return;
    }
    std::string family =
        face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
    if (m_FontNames.empty() || m_FontNames.front() != family)
        m_FontNames.insert(m_FontNames.begin(), family);
    const int style = GetFontFaceStyle(face);
    FontFaceCacheStore(m_FaceCache, FontFaceKey{family, style}, face);
    if (style != kStyleNormal) {
        FT_Face plain = nullptr;
        if (FT_New_Memory_Face(g_Library, reinterpret_cast<const FT_Byte*>(m_FontData.data()),
                               FT_Long(m_FontData.size()), 0, &plain) == 0)
            FontFaceCacheStore(m_FaceCache, FontFaceKey{family, kStyleNormal}, plain);
    }
}

const uint8_t* Font::RenderGlyph(uint32_t character, int size, int style, int& width, int& rows,
                                 int& pitch, Rectf& vert, float& advance) {
    width = rows = pitch = 0;
    vert = Rectf(0, 0, 0, 0);
    advance = 0.0f;
    if (size == 0)
        size = m_FontSize;
    FontFace face =
        FindFaceForCharacter(m_FaceCache, m_FontNames, m_FallbackFonts, style, character);
    if (face == nullptr) {
        auto* builtin =
            dynamic_cast<Font*>(GetBuiltinResourceManager().GetResource(ClassID_Font, "Arial.ttf"));
        if (builtin != nullptr && builtin != this)
            face = FindFaceForCharacter(builtin->m_FaceCache, m_FontNames, builtin->m_FallbackFonts,
                                        style, character);
    }
    if (face == nullptr)
        return nullptr;

    FT_Matrix matrix;
    const bool faceBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    const bool faceItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    matrix.xx = ((style & kStyleBold) && !faceBold) ? 0x14000 : 0x10000;
    matrix.xy = ((style & kStyleItalic) && !faceItalic) ? 0x4000 : 0;
    matrix.yx = 0;
    matrix.yy = 0x10000;
    FT_Set_Transform(face, &matrix, nullptr);
    const double height = double(size) * 64.0;
    if (!(height >= 1.0 && height < 2147483647.0))
        return nullptr;
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(height), 72, 72) != 0)
        return nullptr;
    const FT_UInt glyph = FT_Get_Char_Index(face, character);
    if (glyph == 0)
        return nullptr;
    const int32_t flags = GetFreeTypeLoadFlags(m_FontRenderingMode);
    if (FT_Load_Glyph(face, glyph, flags) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, FT_Render_Mode((flags >> 16) & 15)) != 0)
        return nullptr;
    FT_Bitmap* bitmap = &slot->bitmap;
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY) {
        if (!g_ConversionBitmapCreated) {
            FT_Bitmap_Init(&g_ConversionBitmap);
            g_ConversionBitmapCreated = true;
        }
        if (FT_Bitmap_Convert(g_Library, bitmap, &g_ConversionBitmap, 4) != 0)
            return nullptr;
        const int levels = g_ConversionBitmap.num_grays;
        if (levels != 256 && levels > 1) {
            // Only the row's pixels: the padding up to the pitch keeps whatever an earlier
            // conversion left in the reused buffer. Levels above the top clamp to 255.
            const std::size_t pitch = std::size_t(std::abs(g_ConversionBitmap.pitch));
            for (std::size_t row = 0; row < std::size_t(g_ConversionBitmap.rows); ++row) {
                uint8_t* pixels = g_ConversionBitmap.buffer + row * pitch;
                for (std::size_t x = 0; x < std::size_t(g_ConversionBitmap.width); ++x) {
                    const float scaled = float(pixels[x]) * 255.0f / float(levels - 1);
                    pixels[x] = scaled >= 255.0f ? uint8_t(255) : uint8_t(scaled);
                }
            }
        }
        bitmap = &g_ConversionBitmap;
    }
    width = int(bitmap->width);
    rows = int(bitmap->rows);
    pitch = bitmap->pitch;
    vert = Rectf(float(slot->bitmap_left), float(slot->bitmap_top) - m_Ascent, float(width),
                 -float(rows));
    advance = float(std::floor(double(slot->metrics.horiAdvance) / 64.0 + 0.5));
    if (width * rows == 0)
        return nullptr;
    return bitmap->buffer;
}
