// The text mesh cache: lookups, generation into meshes, placement, drawing and collection.

#include "Text/TextMeshGenerator.h"

#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/AABB.h"
#include "Fonts/Font.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/VertexBuffer.h"
#include "Meshes/Mesh.h"
#include "Meshes/VertexData.h"
#include "Player/BuiltinResourceManager.h"
#include "Text/TextLayout.h"
#include "Time/TimeManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// Creation order, and an index from the settings hash (anchor and alignment left out) to the
// entries with that hash, each list in creation order.
std::vector<TextMeshGenerator*> g_Entries;
// The first entry of each hash; the others follow through their same-hash links.
std::unordered_map<uint64_t, TextMeshGenerator*> g_Index;
// Kept as an instance ID and resolved again in each Get that needs it. 0 means no font, which is
// also what a failed built-in lookup leaves.
int32_t g_DefaultFont = 0;
// Set even when the lookup finds nothing, so Get asks the resource manager once rather than on
// each call without a font. SetDefaultFont(nullptr) clears it and the next such call looks again.
bool g_DefaultFontLookedUp = false;

// Without a time manager the frame reads 0, so GarbageCollect finds no entry more than 5 frames
// old and keeps them all.
int32_t CurrentFrame() {
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFrameCount() : 0;
}

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

// Takes the bit pattern, not the value: 0.0 and -0.0 compare equal but hash apart, so they lead to
// separate entries.
uint64_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

// Anchor and alignment stay out so that a lookup with anchor 9 reaches entries of any placement
// through one hash. A setting added to the cache key must go into the comparison in Get as well,
// since the hash alone never decides a match.
uint64_t SettingsHash(const UTF16String& text, int32_t font, float wrapWidth, float tabSize,
                      float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color,
                      int32_t fontSize, int32_t fontStyle) {
    uint64_t h = 1469598103934665603ull;
    h = Mix(h, uint32_t(font));
    h = Mix(h, FloatBits(wrapWidth));
    h = Mix(h, FloatBits(tabSize));
    h = Mix(h, FloatBits(lineSpacing));
    // The two flags take bits 0 and 1, so both set gives 3 and the four combinations stay
    // distinct.
    h = Mix(h, uint64_t(richText) | uint64_t(pixelCorrect) << 1);
    h = Mix(h, color.AsUInt32());
    h = Mix(h, uint32_t(fontSize));
    h = Mix(h, uint32_t(fontStyle));
    // FNV-1a over the text's units.
    uint64_t t = 1469598103934665603ull;
    for (int k = 0; k < text.Length(); ++k) {
        t ^= text[k];
        t *= 1099511628211ull;
    }
    h = Mix(h, t ^ uint64_t(text.Length()));
    // splitmix64's finaliser spreads the bits over the table's buckets.
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

// Anchors 0 to 8 run row by row, three to a row, so the remainder is the column: anchor 5, middle
// right, gives 2, right. Anything else, the wildcard 9 included, gives 0, left.
int AlignmentFromAnchor(int anchor) {
    if (anchor >= 0 && anchor <= 8)
        return anchor % 3;
    return 0;
}

Font* ResolveFont(int32_t instanceID) {
    return instanceID != 0 ? dynamic_cast<Font*>(ResolveInstanceID(instanceID)) : nullptr;
}

} // namespace

// Unlinks the entry from its hash's list without deleting it. It reads the entry's own link, so it
// has to run before the delete. A first entry hands its place in the map to its successor, or
// takes the hash out when it was alone; a later one is bypassed by the entry before it.
void TextMeshGenerator::RemoveFromIndex() {
    auto it = g_Index.find(m_Hash);
    if (it == g_Index.end())
        return;
    if (it->second == this) {
        if (m_NextSameHash != nullptr)
            it->second = m_NextSameHash;
        else
            g_Index.erase(it);
        return;
    }
    for (TextMeshGenerator* e = it->second; e != nullptr; e = e->m_NextSameHash) {
        if (e->m_NextSameHash == this) {
            e->m_NextSameHash = m_NextSameHash;
            return;
        }
    }
}

namespace {} // namespace

void TextMeshGenerator::SetDefaultFont(Font* font) {
    g_DefaultFont = font != nullptr ? font->GetInstanceID() : 0;
    g_DefaultFontLookedUp = font != nullptr;
}

std::size_t TextMeshGenerator::CacheSize() {
    return g_Entries.size();
}

Font* TextMeshGenerator::GetFont() const {
    return ResolveFont(m_Font);
}

// Frees only the mesh. The entry list and the index still point here, so whoever deletes an entry
// must also clear it from both, as GarbageCollect and FlushAll do.
TextMeshGenerator::~TextMeshGenerator() {
    if (m_Mesh != nullptr)
        DestroySingleObject(m_Mesh);
}

// Returns the oldest matching entry or lays out a new one. The cache owns the result: the
// reference ends when GarbageCollect or FlushAll deletes the entry, so callers should fetch it
// again rather than store it.
TextMeshGenerator& TextMeshGenerator::Get(const UTF16String& text, Font* font, int anchor,
                                          int alignment, float wrapWidth, float tabSize,
                                          float lineSpacing, bool richText, bool pixelCorrect,
                                          ColorRGBA32 color, int fontSize, int fontStyle) {
    if (font == nullptr) {
        if (!g_DefaultFontLookedUp) {
            Object* builtin = GetBuiltinResourceManager().GetResource(ClassID_Font, "Arial.ttf");
            g_DefaultFont = builtin != nullptr ? builtin->GetInstanceID() : 0;
            g_DefaultFontLookedUp = true;
        }
        font = ResolveFont(g_DefaultFont);
    }
    bool warn = false;
    // The overrides are zeroed before hashing, so calls that differ only in size or style share
    // one entry for a font that isn't dynamic. The warning waits until the lookup has missed,
    // which keeps a text found in the cache from logging it on every call.
    if (font == nullptr || !font->IsDynamic()) {
        warn = fontSize != 0 || fontStyle != 0;
        fontSize = 0;
        fontStyle = 0;
    }
    // Alignment 3 means "follow the anchor". Resolving it before the lookup lets anchor 4 with
    // alignment 3 find the entry made for anchor 4 with alignment 1.
    if (alignment == 3)
        alignment = AlignmentFromAnchor(anchor);
    const int32_t fontID = font != nullptr ? font->GetInstanceID() : 0;
    const uint64_t hash = SettingsHash(text, fontID, wrapWidth, tabSize, lineSpacing, richText,
                                       pixelCorrect, color, fontSize, fontStyle);
    auto bucket = g_Index.find(hash);
    if (bucket != g_Index.end()) {
        for (TextMeshGenerator* entry = bucket->second; entry != nullptr;
             entry = entry->m_NextSameHash) {
            // Different settings can share a hash, so everything is compared again. Anchor 9 skips
            // both anchor and alignment and takes the first entry in the list, the oldest.
            if (entry->m_Font == fontID &&
                (anchor == 9 || (entry->m_Anchor == anchor && entry->m_Alignment == alignment)) &&
                entry->m_WrapWidth == wrapWidth && entry->m_TabSize == tabSize &&
                entry->m_LineSpacing == lineSpacing && entry->m_FontSize == fontSize &&
                entry->m_FontStyle == fontStyle && entry->m_RichText == richText &&
                entry->m_PixelCorrect == pixelCorrect && entry->m_Color == color &&
                entry->m_Text == text && entry->m_Text.Length() == text.Length()) {
                entry->m_LastUsedFrame = CurrentFrame();
                return *entry;
            }
        }
    }
    if (warn)
        ONDRA_WARNING("Font size and style overrides are only supported for dynamic fonts.");
    auto* entry = new TextMeshGenerator();
    entry->m_WrapWidth = wrapWidth;
    // The wildcard is never stored: an entry created through it is an upper-left one, and a later
    // call with anchor 0 and the same alignment finds it.
    entry->m_Anchor = anchor == 9 ? 0 : anchor;
    entry->m_Alignment = alignment;
    entry->m_LineSpacing = lineSpacing;
    entry->m_TabSize = tabSize;
    entry->m_RichText = richText;
    entry->m_Font = fontID;
    entry->m_FontSize = fontSize;
    entry->m_FontStyle = fontStyle;
    entry->m_Color = color;
    entry->m_PixelCorrect = pixelCorrect;
    entry->m_Text = text;
    // A new entry is not yet stamped as used; Render or a later Get that finds it does that. From
    // frame 6 on, a collection that comes before either of them deletes it.
    entry->m_LastUsedFrame = 0;
    entry->m_Hash = hash;
    // Runs before the entry is listed anywhere, so a FlushAll set off by a font texture rebuild
    // during the layout would not delete the entry being built. Such a flush would empty the
    // index, which is why the code below looks the hash up afresh instead of using the earlier
    // iterator.
    entry->Generate();
    g_Entries.push_back(entry);
    // The subscript inserts a null head for an unknown hash, and the reference lets the new entry
    // be written straight into the map.
    TextMeshGenerator*& head = g_Index[hash];
    if (head == nullptr) {
        head = entry;
    } else {
        TextMeshGenerator* last = head;
        while (last->m_NextSameHash != nullptr)
            last = last->m_NextSameHash;
        last->m_NextSameHash = entry; // creation order within a hash
    }
    return *entry;
}

void TextMeshGenerator::Generate() {
    Font* font = ResolveFont(m_Font);
    if (font == nullptr)
        return; // no font: an empty entry that measures nothing
    // The limit keeps vertex numbers within the 16-bit indices: 16382 characters plus the closing
    // line break make 16383 * 4 = 65532 vertices. Text beyond it is not laid out. The buffer's
    // size passes the same bound on to the layout.
    const int characters = std::min(m_Text.Length(), TextLayout::kMaxCharacters);
    std::vector<TextVertex> vertices(std::size_t(characters) * 4 + 4);
    TextLayoutSettings settings;
    settings.fontSize = m_FontSize;
    settings.sizeScale = 1.0f;
    // Only the width limits the text; the height is unbounded in practice, so no line is dropped
    // for lack of room.
    settings.extent = Vector2f(m_WrapWidth, FLT_MAX);
    settings.richText = m_RichText;
    settings.fontStyle = m_FontStyle;
    settings.lineSpacing = m_LineSpacing;
    settings.alignment = m_Alignment;
    settings.tabSize = SaturatingFloatToInt(m_TabSize);
    settings.pixelCorrect = m_PixelCorrect;
    settings.fitScale = 1.0f;
    settings.allowVerticalOverflow = false;
    TextLayout layout(m_Text, *font, m_Color, settings, vertices);
    // Prepare has to come before Run, and the bounds are read once Run has placed every line. The
    // reserve allows two triangles, six indices, per character for the first material; the lists
    // of further materials grow as they fill.
    layout.Prepare();
    layout.GetIndices(0).reserve(std::size_t(layout.GetCharacterCount()) * 6);
    layout.Run();
    // Set before BuildMesh, which derives the mesh bounds from it.
    m_Rect = layout.GetBounds();
    BuildMesh(layout, vertices);
}

// Copies the layout into the entry's mesh, creating the mesh on first use. If creation fails, the
// mesh stays null and the cursor list empty, which Render and GetCursorPosition both accept.
void TextMeshGenerator::BuildMesh(TextLayout& layout, const std::vector<TextVertex>& vertices) {
    if (m_Mesh != nullptr) {
        m_Mesh->Clear(true);
    } else {
        m_Mesh = static_cast<Mesh*>(
            CreateObjectFromClassID(ClassID_Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        if (m_Mesh == nullptr)
            return;
        m_Mesh->AwakeFromLoad(AwakeFromLoadMode(4));
        m_Mesh->SetHideFlags(13);
        m_Mesh->SetDeviceBufferHint(true);
    }
    // The extra four vertices belong to the closing line break: "ab" gives (2 + 1) * 4 = 12.
    const uint32_t count = uint32_t(layout.GetCharacterCount() + 1) * 4;
    m_Mesh->ReformatVertices(count, kVertexChannelMaskPosition | kVertexChannelMaskColor |
                                        kVertexChannelMaskTexCoord0);
    VertexData& data = m_Mesh->GetVertexData();
    auto position = data.GetChannelIterator<Vector3f>(kShaderChannelVertex);
    auto color = data.GetChannelIterator<ColorRGBA32>(kShaderChannelColor);
    auto uv = data.GetChannelIterator<Vector2f>(kShaderChannelTexCoord0);
    for (uint32_t k = 0; k < count && k < vertices.size(); ++k, ++position, ++color, ++uv) {
        *position = vertices[k].position;
        *color = vertices[k].color;
        *uv = vertices[k].uv0;
    }
    const int materials = layout.GetMaterialCount();
    m_Mesh->SetSubMeshCount(materials, false);
    for (int m = 0; m < materials; ++m) {
        // Each material's triangles become the submesh of the same number. An empty list is
        // skipped, but its submesh still exists, so the numbering holds.
        const std::vector<uint16_t>& list = layout.GetIndices(m);
        if (!list.empty())
            m_Mesh->SetIndices(list.data(), uint32_t(list.size()), m, 0,
                               kIndices16Bit | kDontRecalculateSubMeshBounds);
    }
    // The bounds come from the layout's rectangle, not from the vertices. A rectangle of 20 by 12
    // at the origin gives centre (10, 6) and half sizes (10, 6); fabs keeps the half sizes from
    // going negative.
    AABB bounds;
    bounds.center = Vector3f(m_Rect.x + m_Rect.width / 2, m_Rect.y + m_Rect.height / 2, 0);
    bounds.extent = Vector3f(std::fabs(m_Rect.width) / 2, std::fabs(m_Rect.height) / 2, 0);
    m_Mesh->SetBounds(bounds);
    // The vertices were written directly through the iterators, so the mesh has to be told which
    // channels changed.
    m_Mesh->SetChannelsDirty(
        kVertexChannelMaskPosition | kVertexChannelMaskColor | kVertexChannelMaskTexCoord0, true);
    m_CursorPositions = layout.GetCursorPositions();
}

// Horizontally this picks the rectangle's left edge, centre or right edge without subtracting the
// text's width, since the layout has already shifted the lines for their alignment. Vertically the
// block starts at 0, so its height is subtracted. For a rectangle of 200 by 100 at the origin and
// a text 12 high, anchor 4 gives (100, 44) and anchor 8 gives (200, 88).
Vector2f TextMeshGenerator::GetTextOffset(const Rectf& r) const {
    if (m_Anchor < 0 || m_Anchor > 8)
        return Vector2f(0, 0);
    const int column = m_Anchor % 3, row = m_Anchor / 3;
    const float h = m_Rect.height;
    float x = column == 0 ? r.x : column == 1 ? r.x + r.width / 2 : r.x + r.width;
    float y = row == 0 ? r.y : row == 1 ? (r.y + (r.y + r.height) - h) / 2 : r.y + r.height - h;
    // Rounds to whole pixels with halves going up: 2.5 becomes 3 and -2.5 becomes -2.
    if (m_PixelCorrect) {
        x = std::floor(x + 0.5f);
        y = std::floor(y + 0.5f);
    }
    return Vector2f(x, y);
}

Vector2f TextMeshGenerator::GetCursorPosition(const Rectf& rect, int index) const {
    // An index equal to the length is valid and means the position after the last character.
    // Longer texts stop at the layout's limit, and the last clamp below keeps the index inside the
    // stored list.
    index = std::max(index, 0);
    index = std::min(index, m_Text.Length());
    index = std::min(index, TextLayout::kMaxCharacters);
    const Vector2f offset = GetTextOffset(rect);
    if (m_CursorPositions.empty())
        return offset;
    const Vector2f& cursor =
        m_CursorPositions[std::min<std::size_t>(std::size_t(index), m_CursorPositions.size() - 1)];
    return Vector2f(offset.x + cursor.x, offset.y + cursor.y);
}

void TextMeshGenerator::Render(const ChannelAssigns& channels) {
    // Stamped before the early returns, so an entry with nothing to draw still counts as used.
    m_LastUsedFrame = CurrentFrame();
    if (m_Mesh == nullptr)
        return;
    const uint32_t vertexCount = uint32_t(m_Mesh->GetVertexCount());
    const uint32_t indexCount = uint32_t(m_Mesh->GetIndexCount());
    if (vertexCount == 0 || indexCount == 0)
        return;
    const uint32_t mask =
        kVertexChannelMaskPosition | kVertexChannelMaskColor | kVertexChannelMaskTexCoord0;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertexOut = nullptr;
    void* indexOut = nullptr;
    if (!vbo.GetChunk(mask, vertexCount, indexCount, 0, &vertexOut, &indexOut))
        return;
    const VertexData& data = m_Mesh->GetVertexData();
    auto position = data.GetChannelIterator<Vector3f>(kShaderChannelVertex);
    auto color = data.GetChannelIterator<ColorRGBA32>(kShaderChannelColor);
    auto uv = data.GetChannelIterator<Vector2f>(kShaderChannelTexCoord0);
    auto* out = static_cast<uint8_t*>(vertexOut);
    // The chunk's vertices are packed as position (12 bytes), colour (4) and texture coordinate
    // (8), 24 in all. The stride and offsets must change together with the channel mask above.
    for (uint32_t k = 0; k < vertexCount; ++k, ++position, ++color, ++uv, out += 24) {
        std::memcpy(out, &*position, 12);
        std::memcpy(out + 12, &*color, 4);
        std::memcpy(out + 16, &*uv, 8);
    }
    // Indices are two bytes each. All submeshes are copied in one piece and drawn by a single
    // call.
    std::memcpy(indexOut, m_Mesh->GetIndexBuffer().data(), std::size_t(indexCount) * 2);
    // The chunk is handed back with the counts written before it is drawn.
    vbo.ReleaseChunk(vertexCount, indexCount);
    vbo.DrawChunk(channels);
}

void TextMeshGenerator::GarbageCollect() {
    const int32_t frame = CurrentFrame();
    std::vector<TextMeshGenerator*> kept;
    kept.reserve(g_Entries.size());
    for (TextMeshGenerator* entry : g_Entries) {
        // An entry last used in frame 10 survives through frame 15 and goes in frame 16. The
        // subtraction is done in 64 bits so that it can't overflow.
        if (int64_t(frame) - entry->m_LastUsedFrame > 5) {
            entry->RemoveFromIndex();
            delete entry;
        } else {
            kept.push_back(entry);
        }
    }
    // The survivors keep their creation order.
    g_Entries.swap(kept);
}

// Deletes every entry, newest first, and then drops the whole index, so nothing needs unlinking
// one by one. All references handed out by Get are invalid afterwards.
void TextMeshGenerator::FlushAll() {
    for (auto it = g_Entries.rbegin(); it != g_Entries.rend(); ++it)
        delete *it;
    g_Entries.clear();
    g_Index.clear();
}
