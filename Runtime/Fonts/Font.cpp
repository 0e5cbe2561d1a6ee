// The font asset: construction, registration, character records and their two lookups, the
// character queries, awake and the serialized form.

#include "Fonts/Font.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Fonts/FontEngine.h"
#include "GfxDevice/ShaderProperties.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TransferMacros.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Shaders/Material.h"
#include "Textures/Texture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Holds a font's character records, finds them by character, size and style, and reads and writes
// the font's stored form. The records sit in m_CharacterRects, while m_DirectTable and
// m_LookupList hold positions in it, so a change to the records must be followed by indexing.
// Queries reduce size and style to the stored key, turn the character into an index and then
// search. After loading, AwakeFromLoad converts measures stored with a negative pixel scale,
// builds the lookups and prepares a dynamic font. The frame counter stamps records so that a
// texture rebuild can tell which glyphs are in use.
uint32_t g_FontFrameCounter = 0;

constexpr const char* kOverrideError =
    "Font size and style overrides are only supported for dynamic fonts.";

// Compares by index, then size, then style. m_LookupList is kept in this order, and both inserting
// and searching depend on it.
bool KeyLess(const CharacterInfo& a, uint32_t index, int size, int style) {
    if (a.index != index)
        return a.index < index;
    if (a.size != size)
        return a.size < size;
    return a.style < style;
}

// Picks out the pass that describes the layout instead of moving data; it alone needs versions and
// named nested nodes.
template <class T> inline constexpr bool kIsTypeTreeTransfer = std::is_same_v<T, TypeTreeBuilder>;

} // namespace

uint32_t GetFontFrameCounter() {
    return g_FontFrameCounter;
}
// One step makes all earlier stamps stale at once, without touching the records.
void AdvanceFontFrameCounter() {
    ++g_FontFrameCounter;
}

// Converting a float outside the integer range is undefined in C++, so the ends are handled first:
// 3e9 gives 2147483647, NaN gives 0 and -2.7 gives -2.
int32_t SaturatingFloatToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(value); // toward zero
}

Font::Font(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {
    // One slot for each index from 0 to 255, with -1 for no record. FindRecord reads it without a
    // size check, so it must keep 256 entries.
    m_DirectTable.assign(256, -1);
    RegisterFontFaceCache(m_FaceCache);
}

Font::~Font() {
    // The cache is emptied while it is still registered, and it must leave the registry before the
    // member itself is destroyed.
    FontFaceCacheClear(m_FaceCache);
    UnregisterFontFaceCache(m_FaceCache);
}

void Font::RegisterClass() {
    // The base class record has to exist before a class can be registered under it, and the test
    // avoids registering it twice.
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(ClassID_Font, ClassID_NamedObject, "Font", sizeof(Font), &ProduceObject<Font>,
                    false);
}

void Font::Reset() {
    NamedObject::Reset();
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

// --- Character records and lookups ---

uint32_t Font::GetCharacterIndex(uint32_t c) const {
    // Mode 2 folds A to Z to lower case and mode 1 folds a to z to upper case before the start
    // offset is taken off. With offset 32, 'A' in mode 2 becomes 97 and then index 65; 'a' in mode
    // 1 becomes 65 and then index 33.
    if (m_ConvertCase == 2) {
        if (uint8_t(c - 65) < 26)
            c = (c & 0xDF) | 0x20;
        c = uint32_t(int32_t(int8_t(uint8_t(c))));
    } else if (m_ConvertCase == 1) {
        if (uint8_t(c - 97) < 26)
            c = c & 0xDF;
        c = uint32_t(int32_t(int8_t(uint8_t(c))));
    }
    // Unsigned, so a character below a positive offset wraps to a very large index and misses the
    // direct table.
    return c - uint32_t(m_AsciiStartOffset);
}

void Font::NormaliseSizeAndStyle(int& size, int& style) const {
    // Records at the font's own size are stored with size 0, so a request for 16 from a font of
    // size 16 must search for 0.
    if (size == m_FontSize)
        size = 0;
    // A font that is not dynamic has one size and style; an override is reported and the query
    // goes on with the defaults.
    if (!IsDynamic() && (size != 0 || style != 0)) {
        ONDRA_ERROR(kOverrideError);
        size = 0;
        style = 0;
    }
}

// Returns a position in m_CharacterRects, or -1. The common case of a low index at default size
// and style is a plain table read, the rest a binary search. Size must already be normalised, or a
// record at the font's own size is missed.
int32_t Font::FindRecord(uint32_t index, int size, int style) const {
    if (index <= 255 && size == 0 && style == 0)
        return m_DirectTable[index];
    // The list holds positions, so the comparison fetches each record and takes the key from the
    // capture; the searched value 0 is a dummy.
    auto it =
        std::lower_bound(m_LookupList.begin(), m_LookupList.end(), 0, [&](int32_t position, int) {
            return KeyLess(m_CharacterRects[position], index, size, style);
        });
    if (it == m_LookupList.end())
        return -1;
    const CharacterInfo& found = m_CharacterRects[*it];
    if (found.index != index || found.size != size || found.style != style)
        return -1;
    return *it;
}

// The pointer leads into m_CharacterRects, so it must not be held while records are added or
// cleared.
const CharacterInfo* Font::FindCharacter(uint32_t character, int size, int style) const {
    const int32_t position = FindRecord(GetCharacterIndex(character), size, style);
    return position < 0 ? nullptr : &m_CharacterRects[position];
}

// Enters one record into the table or the sorted list. IsDefault has to pick the same records as
// the shortcut in FindRecord, or they would be filed where no search looks.
void Font::IndexCharacterInfo(int32_t position) {
    const CharacterInfo& info = m_CharacterRects[position];
    if (info.IsDefault()) {
        m_DirectTable[info.index] = position; // the last default record of an index wins
        return;
    }
    auto it = std::lower_bound(m_LookupList.begin(), m_LookupList.end(), 0, [&](int32_t p, int) {
        return KeyLess(m_CharacterRects[p], info.index, info.size, info.style);
    });
    if (it != m_LookupList.end()) {
        const CharacterInfo& there = m_CharacterRects[*it];
        if (there.index == info.index && there.size == info.size && there.style == info.style)
            return; // the first one stays
    }
    // Inserted at the spot the search found, which keeps the list sorted.
    m_LookupList.insert(it, position);
}

// Needed after the records are loaded or cleared in bulk, since the old positions no longer mean
// anything.
void Font::RebuildCharacterLookup() {
    m_DirectTable.assign(256, -1);
    m_LookupList.clear();
    for (std::size_t i = 0; i < m_CharacterRects.size(); ++i) {
        // An index of all ones means the position serves as the index: the third record gets 2.
        if (m_CharacterRects[i].index == 0xFFFFFFFFu)
            m_CharacterRects[i].index = uint32_t(i);
        IndexCharacterInfo(int32_t(i));
    }
}

void Font::AddCharacterInfo(uint32_t character, const Rectf& uv, const Rectf& vert, float advance,
                            bool flipped, int size, int style) {
    CharacterInfo info;
    info.index = character - uint32_t(m_AsciiStartOffset);
    info.uv = uv;
    info.vert = vert;
    info.width = advance;
    // Has to match NormaliseSizeAndStyle, or later lookups at the font's own size would not find
    // the record.
    info.size = size == m_FontSize ? 0 : size;
    info.style = style;
    // Stamped at once, so a glyph added this frame is among those placed again if a rebuild
    // follows.
    info.lastUsedFrame = GetFontFrameCounter();
    info.flipped = flipped;
    // Appended first, because indexing reads the record back through its position.
    m_CharacterRects.push_back(info);
    IndexCharacterInfo(int32_t(m_CharacterRects.size() - 1));
}

// --- Queries ---

void Font::GetCharacterInfo(uint32_t character, int size, int style, Rectf& vert, Rectf& uv,
                            bool& flipped) const {
    // Works on the local copies of size and style. A missing character yields empty rectangles
    // instead of an error, and unlike HasCharacterInTexture this query does not mark the glyph as
    // used.
    NormaliseSizeAndStyle(size, style);
    const CharacterInfo* info = FindCharacter(character, size, style);
    if (info == nullptr) {
        vert = Rectf(0, 0, 0, 0);
        uv = Rectf(0, 0, 0, 0);
        flipped = false;
        return;
    }
    vert = info->vert;
    uv = info->uv;
    flipped = info->flipped;
}

// Besides answering, it stamps the record with the current frame, and
// CollectCharactersUsedThisFrame relies on that stamp. The cast is there because the method is
// const.
bool Font::HasCharacterInTexture(uint32_t character, int size, int style) const {
    NormaliseSizeAndStyle(size, style);
    const uint32_t index = GetCharacterIndex(character);
    const int32_t position = FindRecord(index, size, style);
    if (position < 0)
        return false;
    CharacterInfo& info = const_cast<CharacterInfo&>(m_CharacterRects[position]);
    // A default record without an advance counts as missing, and it is left unstamped.
    if (index <= 255 && size == 0 && style == 0 && info.width == 0.0f)
        return false;
    info.lastUsedFrame = GetFontFrameCounter();
    return true;
}

bool Font::HasCharacter(uint32_t character) const {
    // A dynamic font accepts everything from the space upwards without checking that a face has
    // the glyph; other fonts must have a record.
    if (IsDynamic())
        return character >= 32;
    return HasCharacterInTexture(character, 0, 0);
}

float Font::GetCharacterAdvance(uint32_t character, int size, int style) const {
    NormaliseSizeAndStyle(size, style);
    const CharacterInfo* info = FindCharacter(character, size, style);
    // The spacing factor m_Kerning scales the advance: 1.5 and a width of 10 give 15. A missing
    // character advances by 0.
    return info == nullptr ? 0.0f : m_Kerning * info->width;
}

float Font::GetLineSpacing(int size) const {
    // Scales in proportion to the size: a spacing of 20 at font size 16 becomes 40 at size 32. A
    // zero on either side gives the stored spacing and avoids a division by zero.
    if (size != 0 && m_FontSize != 0)
        return m_LineSpacing * float(size) / float(m_FontSize);
    return m_LineSpacing;
}

float Font::GetSizeForLineHeight(float height) const {
    // The inverse of GetLineSpacing: with font size 16 and spacing 20, a height of 40 gives 16 *
    // 40 / 20 = 32. Without a spacing there is nothing to divide by, so the font's own size is
    // returned.
    if (m_LineSpacing == 0.0f)
        return float(m_FontSize);
    return float(m_FontSize) * height / m_LineSpacing;
}

// Resolved by instance ID on each call; null when the reference is unset or leads to another type.
Ondra::Material* Font::GetMaterial() const {
    Object* object =
        m_DefaultMaterial.IsNull() ? nullptr : ResolveInstanceID(m_DefaultMaterial.GetInstanceID());
    return dynamic_cast<Ondra::Material*>(object);
}

void Font::SetMaterial(Ondra::Material* material) {
    m_DefaultMaterial = PPtr<Ondra::Material>(material);
}

Texture* Font::GetTexture() const {
    Object* object = m_Texture.IsNull() ? nullptr : ResolveInstanceID(m_Texture.GetInstanceID());
    return dynamic_cast<Texture*>(object);
}

void Font::SetTexture(Texture* texture) {
    m_Texture = PPtr<Texture>(texture);
}

// --- Awake ---

void Font::AwakeFromLoad(AwakeFromLoadMode mode) {
    NamedObject::AwakeFromLoad(mode);
    // A negative scale marks measures that still need converting. The result replaces it and is
    // positive, so waking the font again does not convert twice.
    if (m_PixelScale < 0.0f) {
        Texture* texture = GetTexture();
        if (texture == nullptr) {
            // The conversion needs the texture's width, so the material's main texture stands in
            // when the font refers to none.
            if (Ondra::Material* material = GetMaterial()) {
                FastPropertyName mainTex;
                mainTex.Init("_MainTex");
                texture = material->GetTexture(mainTex.index);
            }
        }
        // A scale of -128 with a 256-wide texture gives 0.5. The quad becomes 2 by -2, an advance
        // of 6 becomes 12 and a line spacing of 10 becomes 20. Without a usable width the factor
        // is 1.
        const float s = (texture != nullptr && texture->GetDataWidth() > 0)
                            ? -m_PixelScale / float(texture->GetDataWidth())
                            : 1.0f;
        m_PixelScale = s;
        for (CharacterInfo& info : m_CharacterRects) {
            info.vert = Rectf(0, 0, 1.0f / s, -1.0f / s);
            info.width = info.width / s;
        }
        m_LineSpacing = m_LineSpacing / s;
    }
    // Loading fills the records directly and bypasses AddCharacterInfo, so nothing has been
    // indexed until now.
    RebuildCharacterLookup();
    if (IsDynamic()) {
        // Reported and then filled in, so that the name list is not empty when the font is loaded
        // below.
        if (m_FontNames.empty()) {
            ONDRA_ERROR("Font does not contain font names!");
            m_FontNames.push_back("Arial");
        }
        LoadFromMemory();
        RebuildDynamicFontTexture();
    }
}

// --- Serialized form ---

template <class TransferFunction> void CharacterInfo::Transfer(TransferFunction& transfer) {
    // Size, style and the frame stamp are not part of the stored record; they exist for glyphs
    // made at run time.
    if constexpr (kIsTypeTreeTransfer<TransferFunction>)
        transfer.SetVersion(2);
    transfer.Transfer(index, "index");
    // The nested node is only for the description. Readers and writers move the same four floats
    // in the same order without it.
    if constexpr (kIsTypeTreeTransfer<TransferFunction>)
        transfer.BeginTransfer("uv", "Rectf", &uv, 0);
    transfer.Transfer(uv.x, "x");
    transfer.Transfer(uv.y, "y");
    transfer.Transfer(uv.width, "width");
    transfer.Transfer(uv.height, "height");
    if constexpr (kIsTypeTreeTransfer<TransferFunction>) {
        transfer.EndTransfer();
        transfer.BeginTransfer("vert", "Rectf", &vert, 0);
    }
    transfer.Transfer(vert.x, "x");
    transfer.Transfer(vert.y, "y");
    transfer.Transfer(vert.width, "width");
    transfer.Transfer(vert.height, "height");
    if constexpr (kIsTypeTreeTransfer<TransferFunction>)
        transfer.EndTransfer();
    transfer.Transfer(width, "width");
    transfer.Transfer(flipped, "flipped");
    // The flag before it is short of a full word, so the alignment sets the start of the next
    // record.
    transfer.Align();
}

namespace {

// One kerning entry in a stream: two UInt16 then a float, 8 bytes.
struct KerningStreamEntry {
    uint16_t first, second;
    float offset;
    static const char* GetTypeString() { return "pair"; }
    template <class T> void Transfer(T& t) {
        t.Transfer(first, "first");
        t.Transfer(second, "second");
        // Named like the field above because it is the second half of the outer pair, whose first
        // half is the pair of characters.
        t.Transfer(offset, "second");
    }
};

// A font name in a stream: the string, then alignment to 4.
struct AlignedName {
    std::string text;
    static const char* GetTypeString() { return "string"; }
    template <class T> void Transfer(T& t) {
        t.Transfer(text, "data");
        t.Align();
    }
};

template <class TransferFunction>
void TransferKerningValues(TransferFunction& transfer, std::vector<KerningEntry>& values,
                           uint32_t metaFlags) {
    if constexpr (kIsTypeTreeTransfer<TransferFunction>) {
        KerningEntry sample;
        // Spells out the nesting by hand: a map holding an array, whose elements pair a character
        // pair with an offset. The sample only gives the nodes something to describe.
        transfer.BeginTransfer("m_KerningValues", "map", &values, metaFlags);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        transfer.BeginTransfer("data", "pair", &sample, 0);
        transfer.BeginTransfer("first", "pair", &sample.first, 0);
        transfer.Transfer(sample.first, "first");
        transfer.Transfer(sample.second, "second");
        transfer.EndTransfer();
        transfer.Transfer(sample.offset, "second");
        transfer.EndTransfer();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else if constexpr (TransferFunction::IsReading() || TransferFunction::IsWriting()) {
        // An entry is 8 bytes: two UInt16 then a float. Read and written as a vector of
        // plain records in the stored (ascending) order.
        std::vector<KerningStreamEntry> entries;
        // Entries are copied through the stream records because those have the stored layout. A
        // pass that neither reads, writes nor describes skips the kerning.
        if constexpr (TransferFunction::IsWriting()) {
            entries.reserve(values.size());
            for (const KerningEntry& v : values)
                entries.push_back(KerningStreamEntry{v.first, v.second, v.offset});
        }
        transfer.Transfer(entries, "m_KerningValues", metaFlags);
        if constexpr (TransferFunction::IsReading()) {
            // Replaces what was there, so reading into a used font leaves no old pairs behind.
            values.clear();
            values.reserve(entries.size());
            for (const KerningStreamEntry& e : entries)
                values.push_back(KerningEntry{e.first, e.second, e.offset});
        }
    }
}

} // namespace

// The order of the calls and the alignments are the stored layout, so a field moved here no longer
// matches existing data or its description.
template <class TransferFunction> void Font::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    if constexpr (kIsTypeTreeTransfer<TransferFunction>)
        transfer.SetVersion(4);
    transfer.Transfer(m_AsciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(m_Kerning, "m_Kerning");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_CharacterSpacing, "m_CharacterSpacing");
    transfer.Transfer(m_CharacterPadding, "m_CharacterPadding");
    transfer.Transfer(m_ConvertCase, "m_ConvertCase");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    if constexpr (TransferFunction::IsReading()) {
        // Read before knowing the kind for sure; a dynamic font drops what it read.
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
        if (IsDynamic())
            m_CharacterRects.clear();
    } else if constexpr (TransferFunction::IsWriting()) {
        // Glyphs of a dynamic font are made again on request, so an empty list is written. The
        // field itself must stay, or the ones after it would shift.
        if (IsDynamic()) {
            std::vector<CharacterInfo> none;
            transfer.Transfer(none, "m_CharacterRects");
        } else {
            transfer.Transfer(m_CharacterRects, "m_CharacterRects");
        }
    } else {
        transfer.Transfer(m_CharacterRects, "m_CharacterRects");
    }
    transfer.Transfer(m_Texture, "m_Texture", 1);
    TransferKerningValues(transfer, m_KerningValues, 1);
    transfer.Transfer(m_PixelScale, "m_PixelScale", 1);
    transfer.Align();
    transfer.Transfer(m_FontData, "m_FontData", 1);
    transfer.Align();
    // Stored as a float but held as an integer, so it goes through a local and is copied back on
    // reading alone: 16.9 becomes 16.
    float fontSize = float(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", 1);
    if constexpr (TransferFunction::IsReading())
        m_FontSize = SaturatingFloatToInt(fontSize); // bundles are outside input
    transfer.Transfer(m_Ascent, "m_Ascent", 1);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", 1);
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsWriting()) {
        // Each name is followed by alignment to 4.
        std::vector<AlignedName> names;
        // The names pass through the wrapper so that the alignment follows each string and not
        // just the whole list.
        if constexpr (TransferFunction::IsWriting()) {
            for (const std::string& name : m_FontNames)
                names.push_back(AlignedName{name});
        }
        transfer.Transfer(names, "m_FontNames", 1);
        if constexpr (TransferFunction::IsReading()) {
            // Cleared first, so that the names read replace the old ones instead of adding to
            // them.
            m_FontNames.clear();
            for (AlignedName& name : names)
                m_FontNames.push_back(std::move(name.text));
        }
    } else {
        transfer.Transfer(m_FontNames, "m_FontNames", 1);
    }
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", 1);
    transfer.Align();
    transfer.Transfer(m_FontRenderingMode, "m_FontRenderingMode");
}

IMPLEMENT_OBJECT_SERIALIZE(Font)
