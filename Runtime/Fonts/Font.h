#pragma once
// Font (class 128): the engine's font asset. A static font carries a finished character table
// into a prepared texture; a dynamic font (m_ConvertCase == -2) carries a font file that the
// font engine (FontEngine.h) renders through FreeType, at any size and style, into its own
// Alpha8 texture, packed and rebuilt as needed (DynamicFontTexture.cpp).
//
// Characters are found through a 256-entry direct table (default size and style, index
// 0..255) and a sorted lookup list for every other (index, size, style) key.

#include "Core/BaseObject/NamedObject.h"
#include "Core/BaseObject/PPtr.h"
#include "Core/Math/Rect.h"
#include "Serialize/TransferDeclare.h"
#include "Text/Markup/TextFormatChange.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Ondra {
class Material;
}
class Texture;
class Texture2D;
struct FT_FaceRec_;
using FontFace = FT_FaceRec_*;

enum : int { ClassID_Font = 128 };

enum FontStyle : int32_t {
    kStyleNormal = 0,
    kStyleBold = 1,
    kStyleItalic = 2,
    kStyleBoldAndItalic = 3,
};

// One character of a font. Serialized as index, uv, vert, width, flipped (44 bytes).
struct CharacterInfo {
    uint32_t index = 0xFFFFFFFFu; // -1: unset
    Rectf uv{0, 0, 0, 0};         // texture rectangle in texture coordinates
    Rectf vert{0, 0, 0, 0};       // quad relative to the pen, y up, negative height
    float width = 0.0f;           // advance before m_Kerning
    int32_t size = 0;             // 0: the font's own size
    int32_t style = 0;
    uint32_t lastUsedFrame = 0;
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    bool IsDefault() const { return size == 0 && style == 0 && index <= 255; }
};

// One kerning pair, ordered by first then second character as unsigned 16-bit values.
struct KerningEntry {
    uint16_t first = 0;
    uint16_t second = 0;
    float offset = 0.0f;
};

// Key of a font's face cache and of the system font map.
struct FontFaceKey {
    std::string family;
    int32_t style = 0;
    bool operator<(const FontFaceKey& other) const {
        const int c = family.compare(other.family);
        return c != 0 ? c < 0 : style < other.style;
    }
    bool operator==(const FontFaceKey& other) const = default;
};

// The faces a font opened, by family and style; a null face remembers a failed open. Owns its
// faces (closed by FontFaceCacheClear, or dropped unclosed once the library is gone).
using FontFaceCache = std::map<FontFaceKey, FontFace>;

// Where the next glyph of a dynamic font goes (DynamicFontTexture.cpp).
struct GlyphCell {
    int32_t x, y, width, height;
};
struct CandidatePoint {
    int32_t x, y;
    bool operator<(const CandidatePoint& o) const {
        const int64_t a = int64_t(x) + y, b = int64_t(o.x) + o.y;
        return a != b ? a < b : x < o.x;
    }
};
// Glyphs as they went into the dynamic texture (rows packed, turned when flipped), kept so a
// rebuild within a request places them again without rendering them again.
struct KeptGlyph {
    uint32_t character;
    int32_t size, style;
    int32_t width, height; // as placed
    std::size_t offset;    // into the store's pixels
    Rectf vert;            // before padding
    float advance;
    bool flipped;
};
struct KeptGlyphStore {
    std::vector<KeptGlyph> glyphs;
    std::vector<uint8_t> pixels;
};

struct FontPackingState {
    std::vector<GlyphCell> placed;
    std::set<CandidatePoint> candidates{CandidatePoint{0, 0}};
    CandidatePoint scan{0, 0}; // the candidate the next search starts at
    bool scanAtFirst = true;
    uint32_t textureWidth = 256;
    uint32_t textureHeight = 256;
    uint32_t areaSize = 1;
    uint32_t areaIndex = 0;
};

class Font : public NamedObject {
public:
    Font(MemLabelId label, ObjectCreationMode mode);
    ~Font() override;

    static void RegisterClass();
    static const char* GetClassStringStatic() { return "Font"; }
    int GetClassID() const override { return ClassID_Font; }
    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    std::size_t GetRuntimeMemorySize() const override { return sizeof(Font); }
    DECLARE_OBJECT_SERIALIZE();

    // Class init and cleanup: system font data and the FreeType library.
    static void InitializeClass();
    static void CleanupClass();

    // Face lookups of the font engine: a cache's own faces, then the fallback fonts' caches,
    // then the system fonts (opened into the cache; a failed open is remembered as null).
    static FontFace GetFace(FontFaceCache& cache, const FontFaceKey& key,
                            const std::vector<PPtr<Font>>& fallbacks);
    // The face of the key, else of its family in the normal style, that maps the character.
    static FontFace GetFaceWithCharacter(FontFaceCache& cache, const FontFaceKey& key,
                                         const std::vector<PPtr<Font>>& fallbacks,
                                         uint32_t character);
    // Each name as given and with " Bold"/" Italic" taken into the style, then the fallback
    // family names.
    static FontFace FindFaceForCharacter(FontFaceCache& cache,
                                         const std::vector<std::string>& names,
                                         const std::vector<PPtr<Font>>& fallbacks, int style,
                                         uint32_t character);

    // --- Character queries ---
    uint32_t GetCharacterIndex(uint32_t character) const;
    void GetCharacterInfo(uint32_t character, int size, int style, Rectf& vert, Rectf& uv,
                          bool& flipped) const;
    bool HasCharacterInTexture(uint32_t character, int size, int style) const;
    bool HasCharacter(uint32_t character) const;
    float GetCharacterAdvance(uint32_t character, int size, int style) const;
    float GetLineSpacing(int size) const;
    // m_FontSize x height / m_LineSpacing.
    float GetSizeForLineHeight(float height) const;
    // Appends a record (index = character - m_AsciiStartOffset) and indexes it.
    void AddCharacterInfo(uint32_t character, const Rectf& uv, const Rectf& vert, float advance,
                          bool flipped, int size, int style);
    void RebuildCharacterLookup();

    // --- Dynamic texture (DynamicFontTexture.cpp) ---
    bool RequestCharactersInTexture(const uint16_t* text, int length, int size, int style,
                                    const TextFormatChanges& formats);
    bool RebuildDynamicFontTexture();
    bool AddCharacterToTexture(uint32_t character, int size, int style);
    void GrowDynamicTexture(int largestSize);
    void ResetGlyphPacking();
    bool IsCellFree(const GlyphCell& cell) const;
    // A free cell moved left, then up, one pixel at a time while it stays free and its
    // corner stays at 1 or more.
    GlyphCell SlideFreeCell(GlyphCell cell) const;
    void NotifyTextureRebuilt();

    // --- Font engine (FontEngine.cpp) ---
    void LoadFromMemory();
    // The glyph's 8-bit coverage (pitch out), valid until the next render; null when empty.
    const uint8_t* RenderGlyph(uint32_t character, int size, int style, int& width, int& rows,
                               int& pitch, Rectf& vert, float& advance);

    // --- Accessors ---
    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    float GetAscent() const { return m_Ascent; }
    void SetAscent(float ascent) { m_Ascent = ascent; }
    uint32_t GetDefaultStyle() const { return m_DefaultStyle; }
    void SetDefaultStyle(uint32_t style) { m_DefaultStyle = style; }
    const std::vector<KerningEntry>& GetKerningValues() const { return m_KerningValues; }
    std::vector<KerningEntry>& GetKerningValues() { return m_KerningValues; }
    float GetKerning() const { return m_Kerning; }
    void SetKerning(float kerning) { m_Kerning = kerning; }
    float GetLineSpacingValue() const { return m_LineSpacing; }
    void SetLineSpacingValue(float spacing) { m_LineSpacing = spacing; }
    int GetConvertCase() const { return m_ConvertCase; }
    void SetConvertCase(int convertCase) { m_ConvertCase = convertCase; }
    int GetAsciiStartOffset() const { return m_AsciiStartOffset; }
    void SetAsciiStartOffset(int offset) { m_AsciiStartOffset = offset; }
    int GetCharacterSpacing() const { return m_CharacterSpacing; }
    void SetCharacterSpacing(int spacing) { m_CharacterSpacing = spacing; }
    int GetCharacterPadding() const { return m_CharacterPadding; }
    void SetCharacterPadding(int padding) { m_CharacterPadding = padding; }
    float GetPixelScale() const { return m_PixelScale; }
    void SetPixelScale(float scale) { m_PixelScale = scale; }
    int GetFontRenderingMode() const { return m_FontRenderingMode; }
    void SetFontRenderingMode(int mode) { m_FontRenderingMode = mode; }
    Ondra::Material* GetMaterial() const;
    void SetMaterial(Ondra::Material* material);
    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    PPtr<Texture> GetTexturePPtr() const { return m_Texture; }
    const std::vector<std::string>& GetFontNames() const { return m_FontNames; }
    std::vector<std::string>& GetFontNames() { return m_FontNames; }
    std::vector<char>& GetFontData() { return m_FontData; }
    const std::vector<char>& GetFontData() const { return m_FontData; }
    std::vector<PPtr<Font>>& GetFallbackFonts() { return m_FallbackFonts; }
    const std::vector<PPtr<Font>>& GetFallbackFonts() const { return m_FallbackFonts; }
    std::vector<CharacterInfo>& GetCharacterRects() { return m_CharacterRects; }
    const std::vector<CharacterInfo>& GetCharacterRects() const { return m_CharacterRects; }
    FontFaceCache& GetFaceCache() { return m_FaceCache; }
    FontPackingState& GetPackingState() { return m_Packing; }
    const FontPackingState& GetPackingState() const { return m_Packing; }

    static constexpr int kDynamicFont = -2;

private:
    // The record for a normalised key, or null (lookup list miss).
    const CharacterInfo* FindCharacter(uint32_t character, int size, int style) const;
    // Position in m_CharacterRects of the record for (index, size, style), or -1.
    int32_t FindRecord(uint32_t index, int size, int style) const;
    void NormaliseSizeAndStyle(int& size, int& style) const;
    void IndexCharacterInfo(int32_t position);
    std::vector<uint16_t> CollectCharactersUsedThisFrame(const uint16_t* text, int length,
                                                         std::vector<int>& sizes,
                                                         std::vector<int>& styles) const;
    void WriteGlyphPixels(Texture2D& texture, const uint8_t* pixels, int x, int y, int width,
                          int height);

    std::vector<KerningEntry> m_KerningValues;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.1f;
    int32_t m_CharacterSpacing = 1;
    int32_t m_CharacterPadding = 0;
    int32_t m_AsciiStartOffset = 0;
    int32_t m_FontSize = 0;
    int32_t m_ConvertCase = 0;
    PPtr<Ondra::Material> m_DefaultMaterial;
    PPtr<Texture> m_Texture;
    float m_PixelScale = 0.1f;
    std::vector<CharacterInfo> m_CharacterRects;
    // Derived lookups (never serialized): positions in m_CharacterRects, so that a record's
    // used-frame stamp is one value whichever lookup found it. The direct table has 256
    // entries (-1: empty); the lookup list is sorted by (index, size, style), keys unique.
    std::vector<int32_t> m_LookupList;
    std::vector<int32_t> m_DirectTable;
    std::vector<char> m_FontData;
    std::vector<std::string> m_FontNames;
    std::vector<PPtr<Font>> m_FallbackFonts;
    FontPackingState m_Packing;
    // Buckets of square tiles over the packing area, each listing the placed cells (positions
    // in m_Packing.placed) that touch it, so a free-cell check looks only at its neighbours.
    // Derived from m_Packing.placed and brought up to date by the check itself.
    mutable std::vector<std::vector<uint32_t>> m_CellGrid;
    mutable std::size_t m_CellGridIndexed = 0;
    mutable int32_t m_CellGridSide = 0;        // tiles per side
    mutable int32_t m_CellGridShift = 0;       // log2 of a tile's side in pixels
    mutable bool m_CellGridEmptyCells = false; // a placed cell without area: plain comparison
    void IndexPlacedCells() const;
    // What the texture holds since its last rebuild; during a request's rebuilds, what it held
    // before (sorted by character, size, style) for AddCharacterToTexture to place again.
    KeptGlyphStore m_KeptGlyphs;
    const KeptGlyphStore* m_ReusedGlyphs = nullptr;
    uint32_t m_DefaultStyle = 0;
    float m_Ascent = 0.0f;
    int32_t m_FontRenderingMode = 0;
    FontFaceCache m_FaceCache;
};

// The frame counter fonts stamp and select characters with: advanced once at the end of every
// player-loop frame (by the GUI event queue's end-of-frame step).
uint32_t GetFontFrameCounter();
void AdvanceFontFrameCounter();

// Saturating conversion of a float to int32 (NaN gives 0): sizes read from bundles, markup,
// styles and scripts are unbounded.
int32_t SaturatingFloatToInt(double value);
