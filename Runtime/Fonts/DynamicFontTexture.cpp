// The dynamic font texture: requests, glyph packing into square areas, growth, rebuilds and
// the script notification after a rebuild.

#include "Core/Log/LogMessage.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/ScriptingInvocation.h"
#include "Fonts/Font.h"
#include "Fonts/FontTextureServices.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"
#include "Textures/Image.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

// Places the glyphs of a dynamic font in an alpha texture on demand. RequestCharactersInTexture
// walks the text and hands missing glyphs to AddCharacterToTexture, which renders them or reuses
// kept pixels, finds a free cell, writes the pixels and adds a record. When a glyph finds no room,
// RebuildDynamicFontTexture blanks the texture and the walk starts again, first with the requested
// and recently used glyphs, then on a larger texture. m_Packing holds the layout, m_CellGrid
// indexes its placed cells, and m_KeptGlyphs carries pixels across a rebuild. Text meshes and
// scripts are told at the end of the request.
ONDRA_DEFINE_SERVICE_SLOT(FontTextureRebuildHooksSlot, FontTextureRebuildHooks,
                          NullFontTextureRebuildHooks)

namespace {

// When false, glyphs go straight to the device texture. When true, they are written to the
// texture's own image data and reach the device through UpdateImageData.
bool g_PixelCopy = false;
// Counts announcements in progress. If a mesh flush leads to another rebuild, the count is still
// above zero there, so only the outermost announcement reaches scripts.
int32_t g_RebuildNesting = 0;

// Marks a kept glyph that has no bitmap. Zero cannot serve, because it is the offset of the first
// glyph's pixels.
constexpr std::size_t kNoPixels = ~std::size_t(0);

// Orders by character, then size, then style. KeepGlyphs sorts with it and AddCharacterToTexture
// searches with it; if the two orders differed, the binary search would miss glyphs.
bool KeptGlyphBefore(const KeptGlyph& a, const KeptGlyph& b) {
    return a.character != b.character ? a.character < b.character
           : a.size != b.size         ? a.size < b.size
                                      : a.style < b.style;
}

// Adds what the texture held to the glyphs a request's rebuild places again.
void KeepGlyphs(KeptGlyphStore& into, KeptGlyphStore&& from) {
    if (into.glyphs.empty()) {
        std::swap(into, from); // the first rebuild of a request: nothing to append to
        std::stable_sort(into.glyphs.begin(), into.glyphs.end(), KeptGlyphBefore);
        from.glyphs.clear();
        from.pixels.clear();
        return;
    }
    // Offsets of the appended glyphs count from the start of their own buffer, so they move by the
    // pixels already held: with 500 bytes here, offset 20 becomes 520.
    const std::size_t base = into.pixels.size();
    into.pixels.insert(into.pixels.end(), from.pixels.begin(), from.pixels.end());
    for (KeptGlyph g : from.glyphs) {
        // The marker must stay as it is; adding the base would turn it into an ordinary offset.
        if (g.offset != kNoPixels)
            g.offset += base;
        into.glyphs.push_back(g);
    }
    // Stable, so among entries with equal keys the one kept earliest comes first, and that is the
    // one lower_bound finds.
    std::stable_sort(into.glyphs.begin(), into.glyphs.end(), KeptGlyphBefore);
    from.glyphs.clear();
    from.pixels.clear();
}

// Returns the smallest power of two not below n: 200 gives 256, 256 stays 256 and 0 stays 0. The
// bound on p stops at the top bit, where another shift would wrap to zero and the loop would not
// end.
uint32_t NextPow2(uint32_t n) {
    if (n == 0)
        return 0;
    uint32_t p = 1;
    while (p < n && p < 0x80000000u)
        p <<= 1;
    return p;
}

uint32_t NextPow2Scaled(int64_t factor, int64_t size) {
    // Multiplied in 64 bits and clamped before narrowing, so a huge font size cannot wrap to a
    // small area and a negative one gives 0.
    const int64_t n = std::clamp<int64_t>(factor * size, 0, 0x40000000);
    return NextPow2(uint32_t(n));
}

// Looks the texture up by instance ID on each call instead of holding a pointer. The result is
// null for an unset reference or an object that is not a Texture2D, so callers test it.
Texture2D* ResolveTexture2D(const PPtr<Texture>& pointer) {
    if (pointer.IsNull())
        return nullptr;
    return dynamic_cast<Texture2D*>(ResolveInstanceID(pointer.GetInstanceID()));
}

// The largest side of a dynamic font's texture, whatever the device allows.
constexpr int kLargestFontTexture = 4096;

} // namespace

void SetFontTexturePixelCopy(bool enabled) {
    g_PixelCopy = enabled;
}
bool GetFontTexturePixelCopy() {
    return g_PixelCopy;
}

// The lower of the two limits: a device that allows 16384 still gets 4096, one that allows 2048
// gets 2048.
int GetFontTextureLimit() {
    return std::min(gGraphicsCaps.maxTextureSize, kLargestFontTexture);
}

// Empties the layout of the current area and leaves the area's index and size to the caller. The
// grid has to go together with the placed cells, because it stores positions in that list.
void Font::ResetGlyphPacking() {
    m_Packing.placed.clear();
    m_CellGrid.clear();
    m_CellGridIndexed = 0;
    m_CellGridEmptyCells = false;
    m_Packing.candidates.clear();
    // The corner is the seed of the search; with no candidate at all, no cell could ever be
    // placed.
    m_Packing.candidates.insert(CandidatePoint{0, 0});
    m_Packing.scan = CandidatePoint{0, 0};
    m_Packing.scanAtFirst = true;
}

// Brings the tile grid up to date, indexing just the cells placed since the last call. Each tile
// lists the cells that touch it, so an overlap check looks at a few neighbours instead of the
// whole list.
void Font::IndexPlacedCells() const {
    const std::vector<GlyphCell>& placed = m_Packing.placed;
    if (placed.size() < m_CellGridIndexed || m_CellGrid.empty()) {
        // Cleared or replaced: index every cell again, with tiles sized to the area (about
        // 64 per side, at least 32 pixels).
        int32_t shift = 5;
        // An area of 256 keeps 32-pixel tiles, 8 per side; an area of 4096 moves to 64-pixel
        // tiles, 64 per side.
        while ((int64_t(m_Packing.areaSize) >> shift) > 64 && shift < 30)
            ++shift;
        m_CellGridShift = shift;
        // Rounded up so that a partial tile at the far edge counts, and at least 1 so that there
        // is a tile to index even for an area of 0.
        m_CellGridSide = int32_t(
            std::max<int64_t>(1, (int64_t(m_Packing.areaSize) + (1 << shift) - 1) >> shift));
        m_CellGrid.assign(std::size_t(m_CellGridSide) * std::size_t(m_CellGridSide), {});
        m_CellGridIndexed = 0;
        m_CellGridEmptyCells = false;
    }
    const int32_t last = m_CellGridSide - 1;
    for (; m_CellGridIndexed < placed.size(); ++m_CellGridIndexed) {
        const GlyphCell& c = placed[m_CellGridIndexed];
        // A cell without area covers no tile, so the grid cannot hold it. The flag sends later
        // checks to the plain comparison, which still sees it.
        if (c.width <= 0 || c.height <= 0) {
            m_CellGridEmptyCells = true;
            continue;
        }
        // Tiles are clamped to the grid, so cells past it (the area can change under the
        // packing) land in the border tiles, where checks past the grid look as well.
        const auto tile = [&](int64_t v) {
            return int32_t(std::clamp<int64_t>(v >> m_CellGridShift, 0, last));
        };
        // The last pixel covered is x + width - 1: with 32-pixel tiles, a cell at 20 that is 12
        // wide ends at 31 and stays in tile 0.
        const int32_t tx0 = tile(c.x), tx1 = tile(int64_t(c.x) + c.width - 1);
        const int32_t ty0 = tile(c.y), ty1 = tile(int64_t(c.y) + c.height - 1);
        for (int32_t ty = ty0; ty <= ty1; ++ty)
            for (int32_t tx = tx0; tx <= tx1; ++tx)
                m_CellGrid[std::size_t(ty) * std::size_t(m_CellGridSide) + std::size_t(tx)]
                    .push_back(uint32_t(m_CellGridIndexed));
    }
}

bool Font::IsCellFree(const GlyphCell& cell) const {
    const int64_t S = m_Packing.areaSize;
    // Touching the far edge is allowed: in an area of 256, a cell at 246 that is 10 wide fits.
    if (cell.x < 0 || cell.y < 0 || int64_t(cell.x) + cell.width > S ||
        int64_t(cell.y) + cell.height > S)
        return false;
    const auto overlaps = [&](const GlyphCell& c) {
        // The comparisons are strict, so cells that merely share an edge do not overlap: one may
        // end at 10 and the next start at 10.
        return cell.x < c.x + c.width && cell.y < c.y + c.height && c.x < cell.x + cell.width &&
               c.y < cell.y + cell.height;
    };
    // Has to run before the flag below is read, because indexing is what sets it for newly placed
    // cells.
    if (cell.width > 0 && cell.height > 0)
        IndexPlacedCells();
    if (cell.width <= 0 || cell.height <= 0 || m_CellGridEmptyCells) {
        // Cells without area (a negative character spacing) follow the plain comparison.
        for (const GlyphCell& c : m_Packing.placed)
            if (overlaps(c))
                return false;
        return true;
    }
    const int32_t last = m_CellGridSide - 1;
    const auto tile = [&](int64_t v) {
        return int32_t(std::clamp<int64_t>(v >> m_CellGridShift, 0, last));
    };
    const int32_t tx0 = tile(cell.x), tx1 = tile(int64_t(cell.x) + cell.width - 1);
    const int32_t ty0 = tile(cell.y), ty1 = tile(int64_t(cell.y) + cell.height - 1);
    for (int32_t ty = ty0; ty <= ty1; ++ty) {
        for (int32_t tx = tx0; tx <= tx1; ++tx) {
            // A cell that spans several tiles may be compared more than once, which cannot change
            // the answer.
            for (uint32_t k :
                 m_CellGrid[std::size_t(ty) * std::size_t(m_CellGridSide) + std::size_t(tx)]) {
                if (overlaps(m_Packing.placed[k]))
                    return false;
            }
        }
    }
    return true;
}

// Moves a found cell towards lower x as far as it goes, then towards lower y from there, closing
// gaps that the candidate points leave. Movement ends at 1, while a cell already at 0 stays there.
GlyphCell Font::SlideFreeCell(GlyphCell cell) const {
    if (cell.width <= 0 || cell.height <= 0 || !IsCellFree(cell) || m_CellGridEmptyCells) {
        // One pixel at a time.
        while (cell.x - 1 >= 1) {
            GlyphCell moved = cell;
            moved.x -= 1;
            if (!IsCellFree(moved))
                break;
            cell = moved;
        }
        while (cell.y - 1 >= 1) {
            GlyphCell moved = cell;
            moved.y -= 1;
            if (!IsCellFree(moved))
                break;
            cell = moved;
        }
        return cell;
    }
    // The cell stops at the nearest edge of a placed cell beside it (or at 1): walk the tiles
    // towards the corner until no tile further on can hold a nearer edge.
    const int32_t last = m_CellGridSide - 1;
    const auto tile = [&](int64_t v) {
        return int32_t(std::clamp<int64_t>(v >> m_CellGridShift, 0, last));
    };
    const auto bucket = [&](int32_t tx, int32_t ty) -> const std::vector<uint32_t>& {
        return m_CellGrid[std::size_t(ty) * std::size_t(m_CellGridSide) + std::size_t(tx)];
    };
    if (cell.x - 1 >= 1) {
        int64_t stop = 1;
        const int32_t ty0 = tile(cell.y), ty1 = tile(int64_t(cell.y) + cell.height - 1);
        for (int32_t tx = tile(int64_t(cell.x) - 1); tx >= 0; --tx) {
            for (int32_t ty = ty0; ty <= ty1; ++ty)
                for (uint32_t k : bucket(tx, ty)) {
                    const GlyphCell& c = m_Packing.placed[k];
                    const int64_t edge = int64_t(c.x) + c.width;
                    // The first two tests pick cells that share rows with this one, the last those
                    // lying wholly before it. Others can be listed in the same tile without being
                    // in the way.
                    if (c.y < cell.y + cell.height && cell.y < c.y + c.height && edge <= cell.x)
                        stop = std::max(stop, edge);
                }
            // A cell not listed in the tiles walked so far ends at or before this tile's left
            // edge, so once stop reaches that edge nothing further on can be nearer. With 32-pixel
            // tiles, a cell at 100 starts in tile 3, which begins at 96; a neighbour's edge at 98
            // ends the walk there.
            if (stop >= (int64_t(tx) << m_CellGridShift))
                break;
        }
        cell.x = int32_t(stop);
    }
    if (cell.y - 1 >= 1) {
        int64_t stop = 1;
        // The columns come from the x just chosen, since that decides which cells block the
        // movement in y.
        const int32_t tx0 = tile(cell.x), tx1 = tile(int64_t(cell.x) + cell.width - 1);
        for (int32_t ty = tile(int64_t(cell.y) - 1); ty >= 0; --ty) {
            for (int32_t tx = tx0; tx <= tx1; ++tx)
                for (uint32_t k : bucket(tx, ty)) {
                    const GlyphCell& c = m_Packing.placed[k];
                    const int64_t edge = int64_t(c.y) + c.height;
                    if (c.x < cell.x + cell.width && cell.x < c.x + c.width && edge <= cell.y)
                        stop = std::max(stop, edge);
                }
            if (stop >= (int64_t(ty) << m_CellGridShift))
                break;
        }
        cell.y = int32_t(stop);
    }
    return cell;
}

// Doubles one side at a time: 256 by 256 becomes 256 by 512, then 512 by 512. The limit is not
// tested here; RebuildDynamicFontTexture refuses sides past it.
void Font::GrowDynamicTexture(int largestSize) {
    if (m_Packing.textureWidth < m_Packing.textureHeight)
        m_Packing.textureWidth *= 2;
    else
        m_Packing.textureHeight *= 2;
    // The area follows the largest requested size but never exceeds the width: size 50 gives 4 *
    // 50 = 200, rounded up to 256.
    m_Packing.areaSize = std::min(m_Packing.textureWidth,
                                  std::max(m_Packing.areaSize, NextPow2Scaled(4, largestSize)));
}

// Drops the records, blanks the texture and starts an empty layout, but places no glyph itself. A
// caller that wants the old pixels must move m_KeptGlyphs away first, because it is cleared here.
// False means the sides passed the limit, or the texture could not be found or prepared.
bool Font::RebuildDynamicFontTexture() {
    if (!IsDynamic())
        return true;
    m_CharacterRects.clear();
    m_KeptGlyphs.glyphs.clear();
    m_KeptGlyphs.pixels.clear();
    // The lookups store positions in m_CharacterRects, so they have to be reset once it is
    // emptied.
    RebuildCharacterLookup();
    const uint32_t limit = uint32_t(std::max(GetFontTextureLimit(), 1));
    FontPackingState& p = m_Packing;
    if (p.textureWidth > limit || p.textureHeight > limit) {
        ONDRA_ERROR("Failed to generate dynamic font texture, because all the needed characters "
                    "do not fit onto a single texture. Try using less text or a smaller font "
                    "size.");
        // The texture, its contents and the packing stay: the next request places its
        // characters in the space still free. The sides are clamped to the limit, and never
        // past the texture as it stands, so that placements stay inside it.
        p.textureWidth = p.textureHeight = limit;
        if (Texture2D* texture = ResolveTexture2D(m_Texture)) {
            if (texture->GetDataWidth() > 0)
                p.textureWidth = std::min(limit, uint32_t(texture->GetDataWidth()));
            if (texture->GetDataHeight() > 0)
                p.textureHeight = std::min(limit, uint32_t(texture->GetDataHeight()));
        }
        return false;
    }
    Texture2D* texture = ResolveTexture2D(m_Texture);
    if (texture == nullptr)
        return false;
    if (!g_PixelCopy)
        texture->SetUnreloadable(true);
    else
        texture->SetIsReadable(true);
    const int W = int(p.textureWidth), H = int(p.textureHeight);
    // Storage is made anew only when the size differs or the texture is not uploaded yet; other
    // rebuilds keep it and overwrite it with zeros below.
    if (texture->GetDataWidth() != W || texture->GetDataHeight() != H || !texture->IsUploaded()) {
        if (!texture->InitTexture(W, H, kTexFormatAlpha8, 0, 1))
            return false;
        texture->UpdateImageData();
    }
    const std::size_t area = std::size_t(W) * std::size_t(H);
    if (!g_PixelCopy) {
        // Zeroed pages from the system rather than a buffer written with zeros.
        const std::unique_ptr<uint8_t, decltype(&std::free)> zeros(
            static_cast<uint8_t*>(std::calloc(area, 1)), &std::free);
        if (zeros == nullptr)
            return false;
        GetGfxDevice().UploadTextureSubData2D(texture->GetTextureID(), zeros.get(), int(area), 0, 0,
                                              0, W, H, kTexFormatAlpha8,
                                              texture->GetColorSpaceForDevice());
    } else {
        if (uint8_t* pixels = texture->GetRawImageData())
            std::memset(pixels, 0, area);
        texture->UpdateImageData();
    }
    ResetGlyphPacking();
    p.areaIndex = 0;
    // Font size 16 asks for 8 * 16 = 128. An area that has already grown larger is kept, within
    // the texture's width.
    p.areaSize = std::min(p.textureWidth, std::max(p.areaSize, NextPow2Scaled(8, m_FontSize)));
    return true;
}

// Expects rows packed without gaps, width * height bytes. With the pixel copy on, this changes
// main memory alone, and RequestCharactersInTexture uploads after the last glyph.
void Font::WriteGlyphPixels(Texture2D& texture, const uint8_t* pixels, int x, int y, int width,
                            int height) {
    if (!g_PixelCopy) {
        GetGfxDevice().UploadTextureSubData2D(texture.GetTextureID(), pixels, width * height, 0, x,
                                              y, width, height, kTexFormatAlpha8,
                                              texture.GetColorSpaceForDevice());
        return;
    }
    uint8_t* data = texture.GetRawImageData();
    const int W = texture.GetDataWidth(), H = texture.GetDataHeight();
    // A rectangle that reaches outside the image is dropped whole, since the row copies would
    // write past the buffer.
    if (data == nullptr || x < 0 || y < 0 || x + width > W || y + height > H)
        return;
    for (int row = 0; row < height; ++row)
        std::memcpy(data + std::size_t(y + row) * W + x, pixels + std::size_t(row) * width,
                    std::size_t(width));
}

// Gets the glyph's pixels, keeps a copy, finds a cell and records where it lies. False means it
// was not placed, which the request answers with a rebuild. It does not look for an existing
// record, so HasCharacterInTexture has to be asked first.
bool Font::AddCharacterToTexture(uint32_t character, int size, int style) {
    int w = 0, h = 0, pitch = 0;
    Rectf v(0, 0, 0, 0);
    float advance = 0.0f;
    const uint8_t* bitmap = nullptr;
    const int limit = GetFontTextureLimit();
    std::vector<uint8_t> packed;
    bool flipped = false;
    const KeptGlyph* kept = nullptr;
    // Set only while a request repeats its walk after a rebuild; a hit saves rendering the glyph
    // again.
    if (m_ReusedGlyphs != nullptr) {
        const std::vector<KeptGlyph>& list = m_ReusedGlyphs->glyphs;
        KeptGlyph key{};
        key.character = character;
        key.size = size;
        key.style = style;
        auto it = std::lower_bound(list.begin(), list.end(), key, KeptGlyphBefore);
        if (it != list.end() && it->character == character && it->size == size &&
            it->style == style)
            kept = &*it;
    }
    if (kept != nullptr) {
        // Placed before this rebuild: its pixels and measures as they were.
        w = pitch = kept->width;
        h = kept->height;
        v = kept->vert;
        advance = kept->advance;
        flipped = kept->flipped;
        if (kept->offset != kNoPixels)
            bitmap = m_ReusedGlyphs->pixels.data() + kept->offset;
    } else {
        // A glyph larger than the texture can hold is recorded empty without rendering, so no
        // text can make FreeType rasterise a huge bitmap.
        if (size <= limit)
            bitmap =
                RenderGlyph(character, size, style | int(m_DefaultStyle), w, h, pitch, v, advance);
        if (w > limit || h > limit) {
            bitmap = nullptr;
            w = h = 0;
            v = Rectf(0, 0, 0, 0);
        }
    }
    // A glyph wider than high is turned on its side: a 3 by 2 bitmap with rows abc and def becomes
    // rows fc, eb and da. Kept glyphs skip both this and the repacking, because they were stored
    // afterwards.
    if (kept == nullptr && bitmap != nullptr && w > h) {
        packed.resize(std::size_t(w) * h);
        // new[r][c] = old[h - 1 - c][w - 1 - r], new is h wide and w high.
        for (int r = 0; r < w; ++r)
            for (int c = 0; c < h; ++c)
                packed[std::size_t(r) * h + c] =
                    bitmap[std::ptrdiff_t(h - 1 - c) * pitch + (w - 1 - r)];
        // From here on w and h describe the turned bitmap, while v keeps the measures of the
        // upright glyph.
        std::swap(w, h);
        flipped = true;
        bitmap = packed.data();
    } else if (kept == nullptr && bitmap != nullptr && pitch != w) {
        // Copies the rows together, since WriteGlyphPixels and the kept pixels have no room for a
        // pitch. The signed offset also works for a negative pitch.
        packed.resize(std::size_t(w) * h);
        for (int r = 0; r < h; ++r)
            std::memcpy(&packed[std::size_t(r) * w], bitmap + std::ptrdiff_t(r) * pitch,
                        std::size_t(w));
        bitmap = packed.data();
    }
    {
        // Kept before a cell is sought, so a glyph that finds no room has its pixels ready for the
        // pass after the rebuild.
        KeptGlyph& g = m_KeptGlyphs.glyphs.emplace_back();
        g.character = character;
        g.size = size;
        g.style = style;
        g.width = w;
        g.height = h;
        // Taken before the insert, while the end of the buffer is where this glyph's pixels will
        // begin.
        g.offset = bitmap != nullptr ? m_KeptGlyphs.pixels.size() : kNoPixels;
        g.vert = v;
        g.advance = advance;
        g.flipped = flipped;
        if (bitmap != nullptr)
            m_KeptGlyphs.pixels.insert(m_KeptGlyphs.pixels.end(), bitmap,
                                       bitmap + std::size_t(w) * std::size_t(h));
    }
    // The padding and spacing come from the font's stored settings: a cell that no font
    // texture could hold (or a negative one) places no glyph, and nothing overflows.
    const int64_t cellWidth = int64_t(w) + m_CharacterSpacing + 2 * int64_t(m_CharacterPadding);
    // With padding 1 and spacing 1, a 10 by 12 glyph needs a cell of 13 by 15.
    const int64_t cellHeight = int64_t(h) + m_CharacterSpacing + 2 * int64_t(m_CharacterPadding);
    // Padding and spacing each within a texture too: a huge padding that a huge negative
    // spacing cancels would still overflow the glyph's rectangle below.
    if (cellWidth < 0 || cellHeight < 0 || cellWidth > kLargestFontTexture ||
        cellHeight > kLargestFontTexture || m_CharacterPadding < -kLargestFontTexture ||
        m_CharacterPadding > kLargestFontTexture || m_CharacterSpacing < -kLargestFontTexture ||
        m_CharacterSpacing > kLargestFontTexture)
        return false;
    const int pad = m_CharacterPadding;
    // Widens the quad by the padding on each side to match the padded texture rectangle below. The
    // height counts as negative, so subtracting enlarges it: y 12 and height -12 with padding 1
    // become 13 and -14.
    v.x -= float(pad);
    v.y += float(pad);
    v.width += 2.0f * float(pad);
    v.height -= 2.0f * float(pad);
    const int cw = int(cellWidth);
    const int ch = int(cellHeight);

    FontPackingState& p = m_Packing;
    // Every area has the same size: a cell larger than one fits none, and one that does not
    // fit a fresh, empty area fits no later one either. Either ends the search at once rather
    // than walking every area of the texture.
    if (int64_t(cw) > int64_t(p.areaSize) || int64_t(ch) > int64_t(p.areaSize))
        return false;
    GlyphCell cell{0, 0, cw, ch};
    bool placed = false;
    bool freshArea = p.placed.empty();
    while (!placed) {
        // The scan resumes after the candidate used last, so a long text does not retry the
        // earlier ones for each glyph.
        auto start = p.scanAtFirst ? p.candidates.begin() : p.candidates.lower_bound(p.scan);
        for (auto it = start; it != p.candidates.end(); ++it) {
            cell.x = it->x;
            cell.y = it->y;
            if (IsCellFree(cell)) {
                placed = true;
                break;
            }
        }
        if (placed)
            break;
        // Candidates before the starting point have not been tried yet, so search once more from
        // the first.
        if (start != p.candidates.begin()) {
            p.scanAtFirst = true;
            continue;
        }
        if (freshArea)
            return false;
        // A 512 by 512 texture with areas of 256 holds 2 * 2 = 4 of them, so index 3 is the last.
        const uint64_t areas = uint64_t(p.textureWidth / std::max(p.areaSize, 1u)) *
                               uint64_t(p.textureHeight / std::max(p.areaSize, 1u));
        if (uint64_t(p.areaIndex) + 1 >= areas)
            return false;
        ++p.areaIndex;
        // Leaving an area is final until the next rebuild: its layout is forgotten and gaps left
        // in it are not tried again.
        ResetGlyphPacking();
        freshArea = true;
    }
    // Saved before the slide, because the set holds the point as it was found and the moved cell
    // may no longer match it.
    const CandidatePoint used{cell.x, cell.y};
    cell = SlideFreeCell(cell);
    p.placed.push_back(cell);
    auto usedIt = p.candidates.find(used);
    auto next = std::next(usedIt);
    if (next == p.candidates.end()) {
        p.scanAtFirst = true;
    } else {
        p.scan = *next;
        p.scanAtFirst = false;
    }
    p.candidates.erase(usedIt);
    // The cell's two neighbouring corners become new places to try. They follow the position after
    // the slide, so later cells start flush against this one.
    p.candidates.insert(CandidatePoint{cell.x + cw, cell.y});
    p.candidates.insert(CandidatePoint{cell.x, cell.y + ch});
    if (p.scanAtFirst == false && p.candidates.find(p.scan) == p.candidates.end())
        p.scanAtFirst = true;

    const uint32_t S = p.areaSize;
    // Areas run row by row: with width 512, area 256 and index 3, x0 is 768 % 512 = 256 and y0 is
    // 256 * (768 / 512) = 256.
    const int x0 = int((uint64_t(p.areaIndex) * S) % p.textureWidth);
    const int y0 = int(S * ((uint64_t(p.areaIndex) * S) / p.textureWidth));
    const int X = cell.x + x0, Y = cell.y + y0;
    if (bitmap != nullptr) {
        if (Texture2D* texture = ResolveTexture2D(m_Texture))
            WriteGlyphPixels(*texture, bitmap, X + pad, Y + pad, w, h);
    }
    const float W = float(p.textureWidth), H = float(p.textureHeight);
    // Covers glyph and padding but not the spacing, starting at the larger y with a negative
    // height. A 10 by 12 glyph at 0,0 with padding 1 in a 256 square gives 0, 14/256, 12/256,
    // -14/256.
    const Rectf uv(float(X) / W, float(Y + h + 2 * pad) / H, float(w + 2 * pad) / W,
                   -float(h + 2 * pad) / H);
    AddCharacterInfo(character, uv, v, advance, flipped, size, style);
    return true;
}

// Builds the text to place after a rebuild: the requested characters, then those of the records
// used this frame. A size and style of -1 leave the choice to the format stack; the appended part
// carries its own. It must run before the rebuild clears the records.
std::vector<uint16_t> Font::CollectCharactersUsedThisFrame(const uint16_t* text, int length,
                                                           std::vector<int>& sizes,
                                                           std::vector<int>& styles) const {
    std::vector<uint16_t> result(text, text + length);
    sizes.assign(std::size_t(length), -1);
    styles.assign(std::size_t(length), -1);
    const uint32_t frame = GetFontFrameCounter();
    for (const CharacterInfo& info : m_CharacterRects) {
        if (info.lastUsedFrame != frame)
            continue;
        // Undoes the subtraction made in AddCharacterInfo: with offset 32, index 33 becomes 65
        // again.
        result.push_back(uint16_t(info.index + uint32_t(m_AsciiStartOffset)));
        sizes.push_back(info.size);
        styles.push_back(info.style);
    }
    return result;
}

// Repeats the walk until one pass finds or places every glyph. The first failure rebuilds at the
// same size; each later one doubles a side, so the repeats end at the latest when the limit is
// passed.
bool Font::RequestCharactersInTexture(const uint16_t* text, int length, int size, int style,
                                      const TextFormatChanges& formats) {
    if (!IsDynamic())
        return true;
    if (ResolveTexture2D(m_Texture) == nullptr) {
        RebuildDynamicFontTexture();
        return false;
    }
    bool rebuilt = false, added = false;
    int largest = 0;
    std::vector<uint16_t> ownText;
    std::vector<int> sizes, styles;
    bool haveLists = false;
    // The glyphs a rebuild below drops from the texture, placed again from their pixels.
    KeptGlyphStore reused;
    // Every cached text mesh is dropped and scripts are told, once per request: the texture
    // coordinates they hold are stale after any rebuild.
    const auto announceRebuild = [this] {
        ++g_RebuildNesting;
        FontTextureRebuildHooksSlot().Get().FlushTextMeshes();
        --g_RebuildNesting;
        if (g_RebuildNesting == 0)
            NotifyTextureRebuilt();
    };
    bool restart = true;
    while (restart) {
        restart = false;
        // Made anew for each pass, because format changes are applied step by step from the first
        // character.
        TextFormatStack stack(ColorRGBA32{255, 255, 255, 255}, size, style);
        int i = 0;
        std::size_t j = 0;
        while (i < length) {
            // A loop, since one change can follow directly on another. Adding the length skips the
            // characters the change itself takes up, so they get no glyph.
            while (j < formats.size() && i >= formats[j].start) {
                stack.ApplyFormatChange(formats[j]);
                i += formats[j].length;
                ++j;
            }
            if (i >= length)
                break;
            int s = stack.Current().size;
            int t = stack.Current().style;
            if (haveLists && sizes[i] != -1) {
                s = sizes[i];
                t = styles[i];
            }
            if (s == 0)
                s = m_FontSize;
            largest = std::max(largest, s);
            const uint16_t c = text[i];
            // A hit also stamps the record with the current frame, which lets the glyph survive a
            // rebuild later in that frame. Codes below 32 are control characters and get no glyph.
            if (c >= 32 && !HasCharacterInTexture(c, s, t)) {
                if (AddCharacterToTexture(c, s, t)) {
                    added = true;
                } else {
                    // Growing may raise the area size, and a failed rebuild has to return to the
                    // one the standing layout was made with.
                    const uint32_t areaSize = m_Packing.areaSize;
                    if (!haveLists) {
                        ownText = CollectCharactersUsedThisFrame(text, length, sizes, styles);
                        text = ownText.data();
                        length = int(ownText.size());
                        haveLists = true;
                    } else {
                        GrowDynamicTexture(largest);
                    }
                    // Has to come before the rebuild, which clears m_KeptGlyphs.
                    KeepGlyphs(reused, std::move(m_KeptGlyphs));
                    m_ReusedGlyphs = &reused;
                    if (!RebuildDynamicFontTexture()) {
                        // The pointer leads to a local of this call, so it is cleared on the way
                        // out here as well as after the loop.
                        m_ReusedGlyphs = nullptr;
                        // The packing of the texture as it stands is kept (its area size too).
                        m_Packing.areaSize = std::min(
                            areaSize, std::min(m_Packing.textureWidth, m_Packing.textureHeight));
                        // An earlier rebuild of this request has already cleared the texture:
                        // what was laid out before it shows other glyphs now.
                        if (rebuilt)
                            announceRebuild();
                        return false;
                    }
                    rebuilt = true;
                    restart = true;
                    break;
                }
            }
            ++i;
        }
    }
    m_ReusedGlyphs = nullptr;
    // One upload serves all the glyphs of the request; without the pixel copy each one was
    // uploaded as it was placed.
    if (g_PixelCopy && added) {
        if (Texture2D* texture = ResolveTexture2D(m_Texture))
            texture->UpdateImageData();
    }
    if (rebuilt)
        announceRebuild();
    return true;
}

void Font::NotifyTextureRebuilt() {
    if (GetFerroxManagerOrNull() == nullptr)
        return; // no script run time: nobody to tell
    ScriptingObjectPtr wrapper = GetScriptingWrapperForObject(this);
    if (wrapper == nullptr)
        return;
    ScriptingInvocation invocation;
    // The script method is looked up by name on the wrapper's class, and a class without it is
    // passed over silently.
    invocation.InitByName(ScriptingBridgeSlot().Get().GetWrapperClass(wrapper),
                          "InvokeTextureRebuilt_Internal");
    if (invocation.method == nullptr)
        return;
    invocation.object = wrapper;
    invocation.logException = false;
    invocation.InvokeNoExceptionOut();
}
