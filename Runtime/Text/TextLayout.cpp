// The text layout engine: format records, characters, spaces, tabs, line breaks, wrapping,
// kerning, alignment, line offsets and quads.

#include "Text/TextLayout.h"

#include "Core/Log/LogMessage.h"
#include "Fonts/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

int32_t RoundHalfUp(double v) {
    return SaturatingFloatToInt(std::floor(v + 0.5));
}

} // namespace

// A font size of 0 falls back to the font's own size. Rounding the product brings back the whole
// trial size of a best-fit pass: 20 times the float nearest 1.35 becomes 27 even if the ratio is
// slightly off.
TextLayout::TextLayout(const UTF16String& text, Font& font, ColorRGBA32 color,
                       const TextLayoutSettings& settings, std::vector<TextVertex>& output)
    : m_Text(text), m_Font(font), m_Color(color), m_Settings(settings), m_Output(output),
      m_BaseSize(
          RoundHalfUp(double(settings.fontSize != 0 ? settings.fontSize : font.GetFontSize()) *
                      double(settings.fitScale))),
      m_FormatStack(color, m_BaseSize, settings.fontStyle) {}

TextLayout::~TextLayout() = default;

float TextLayout::Round(float v) const {
    return m_Settings.pixelCorrect ? std::floor(v + 0.5f) : v;
}

// Turns the settings and rich text records into the metrics and arrays that Run relies on, so it
// has to come first. It returns false when a single line is already higher than the extent; the
// generator then skips Run and no quad is laid out.
bool TextLayout::Prepare() {
    if (m_Settings.richText)
        ParseRichText(m_Text, m_Formats);
    m_MaterialCount = 1;
    int32_t smallestTagSize = std::numeric_limits<int32_t>::max();
    bool warned = false;
    for (TextFormatChange& record : m_Formats) {
        if (record.flags & kFormatSize) {
            // Tag sizes are given unscaled, so both factors apply: a tag of 30 with sizeScale 2
            // and fitScale 0.5 stays 30. The base size already contains fitScale, which is why the
            // zero case multiplies by sizeScale alone.
            const double scaled =
                record.size != 0 ? double(record.size) * m_Settings.sizeScale * m_Settings.fitScale
                                 : double(m_BaseSize) * m_Settings.sizeScale;
            record.size = SaturatingFloatToInt(scaled);
            smallestTagSize = std::min(smallestTagSize, record.size);
        }
        if (record.flags & (kFormatMaterial | kFormatQuad)) {
            // Indices outside 0..7 would pick a list that does not exist.
            if (record.material >= kMaxMaterials || record.material < 0) {
                if (!warned && (record.flags & kFormatClosing) == 0) {
                    ONDRA_WARNING_FORMAT("Only %d materials are allowed per TextMesh.",
                                         kMaxMaterials);
                    warned = true;
                }
                record.material = 0;
            }
            m_MaterialCount = std::max(m_MaterialCount, record.material + 1);
        }
    }
    const uint16_t space = ' ';
    // The space is requested separately because its advance sets the tab width even when the text
    // contains no space.
    m_Font.RequestCharactersInTexture(&space, 1, m_BaseSize, m_Settings.fontStyle, {});
    m_Font.RequestCharactersInTexture(m_Text.Data(), m_Text.Length(), m_BaseSize,
                                      m_Settings.fontStyle, m_Formats);
    float spaceAdvance = m_Font.GetCharacterAdvance(' ', m_BaseSize, m_Settings.fontStyle);
    if (spaceAdvance == 0.0f)
        spaceAdvance = 4.0f;
    m_TabWidth = std::trunc(spaceAdvance * float(m_Settings.tabSize));
    // Written as a negated comparison so that NaN is caught too; TabStep divides by this width.
    if (!(m_TabWidth > 0.0f))
        m_TabWidth = spaceAdvance > 0.0f ? spaceAdvance : 4.0f; // never a zero or negative stop
    // The starting height comes from the smallest size in use, and taller characters raise it line
    // by line. With base 30 and a tag of 12 it is the spacing of size 12. Without size tags the
    // limit value leaves the base size as the minimum.
    m_LineHeight = Round(m_Font.GetLineSpacing(std::min(m_BaseSize, smallestTagSize)) *
                         m_Settings.lineSpacing);
    m_MinLineHeight = m_LineHeight;
    m_Pen = Vector3f(0, 0, 0);
    // The closing line break always writes four vertices, even with no character laid out.
    if (m_Output.size() < 4)
        m_Output.resize(4);
    // Reverses the sizing 4 * n + 4, holding back four vertices for the closing line break.
    const int byOutput =
        std::max<int>(0, (int(std::min<std::size_t>(m_Output.size(), 0x7FFFFFF0)) - 4) / 4);
    m_CharacterCount = std::min({byOutput, m_Text.Length(), kMaxCharacters});
    // One entry more than there are characters, because the closing line break is processed at
    // index m_CharacterCount.
    m_CursorPositions.assign(std::size_t(m_CharacterCount) + 1, Vector2f(0, 0));
    m_CharacterWidths.assign(std::size_t(m_CharacterCount) + 1, 0.0f);
    m_CharacterHeights.assign(std::size_t(m_CharacterCount) + 1, 0.0f);
    m_VertexWrite = 0;
    m_Fits = m_LineHeight <= m_Settings.extent.y;
    return m_Fits;
}

// Characters without a visible glyph still take four vertices, all at the pen and so without area.
// This keeps character i at vertex 4 * i, the mapping MoveCharacters and the index lists depend
// on.
void TextLayout::DegenerateQuad(int i) {
    m_VertexWrite = 4 * i;
    for (int k = 0; k < 4; ++k) {
        TextVertex& v = m_Output[std::size_t(m_VertexWrite + k)];
        v.position = m_Pen;
        v.color = m_FormatStack.Current().color;
        v.uv0 = Vector2f(0, 0);
    }
    m_VertexWrite += 4;
}

// Steps i over the markup that starts at it and applies its format. For a three-character tag at
// index 0, characters 0 to 2 get empty quads of zero width and i becomes 3. The loop repeats
// because another tag may follow directly.
void TextLayout::ApplyFormats(int& i) {
    while (m_FormatIndex < m_Formats.size() && m_Formats[m_FormatIndex].start <= i) {
        const TextFormatChange& record = m_Formats[m_FormatIndex];
        const int from = i;
        const int64_t next = int64_t(i) + record.length;
        // Markup reaching past the laid-out characters is filled with empty quads and not applied;
        // i then points at the closing line break. The 64-bit sum keeps a long record from
        // overflowing.
        if (next > m_CharacterCount) {
            for (int k = from; k < m_CharacterCount; ++k) {
                DegenerateQuad(k);
                m_CharacterHeights[k] = m_LineHeight;
            }
            i = m_CharacterCount;
            m_CharacterHeights[i] = m_LineHeight;
            m_FormatIndex = m_Formats.size(); // nothing more is applied
            return;
        }
        i = int(next);
        for (int k = from; k < i; ++k) {
            m_CursorPositions[k] = Vector2f(m_Pen.x, m_Pen.y);
            m_CharacterWidths[k] = 0.0f;
            DegenerateQuad(k);
            m_CharacterHeights[k] = m_LineHeight;
        }
        m_FormatStack.ApplyFormatChange(record);
        // The quad replaces the empty one of the tag's last character, so it needs no vertices of
        // its own. The format change comes first because DrawQuad reads the current size, colour
        // and material.
        if ((record.flags & kFormatQuad) && (record.flags & kFormatClosing) == 0 && i > 0)
            DrawQuad(i - 1, record);
        ++m_FormatIndex;
    }
    m_CharacterHeights[i] =
        Round(m_Font.GetLineSpacing(m_FormatStack.Current().size) * m_Settings.lineSpacing);
}

bool TextLayout::Run() {
    // The loop includes m_CharacterCount, where a line feed is supplied in place of a character,
    // so the last line is aligned and recorded like the others.
    for (int i = 0; i <= m_CharacterCount; ++i) {
        ApplyFormats(i);
        const uint16_t c = i < m_CharacterCount ? m_Text[i] : uint16_t(10);
        m_CursorPositions[i] = Vector2f(m_Pen.x, m_Pen.y);
        if (c == 9) {
            if (!TabStep(i))
                return false;
        } else if (c == 32) {
            SpaceStep(i);
        } else if (c == 10) {
            if (!LineBreakStep(i)) {
                // A failed line break means there is no room for a following line, which does not
                // matter after the last one. Five lines of 20 in an extent of 100 end with the pen
                // at 100; a sixth would not fit, yet the text does.
                m_Fits = m_Fits && i == m_CharacterCount;
                if (!m_Settings.allowVerticalOverflow)
                    return m_Fits;
            }
        } else if (!CharacterStep(i, c)) {
            return false;
        }
    }
    return m_Fits;
}

float TextLayout::MaxHeight(int first, int last) const {
    float h = 0.0f;
    bool any = false;
    for (int k = std::max(first, 0); k <= last && k <= m_CharacterCount; ++k) {
        h = any ? std::max(h, m_CharacterHeights[k]) : m_CharacterHeights[k];
        any = true;
    }
    return h;
}

// Both ends are inclusive, and a range whose last index is below its first moves nothing. Cursor
// positions shift with the vertices so that the two stay in step.
void TextLayout::MoveCharacters(int first, int last, float dx, float dy) {
    for (int k = std::max(first, 0); k <= last && k <= m_CharacterCount; ++k) {
        for (int v = 0; v < 4; ++v) {
            TextVertex& vertex = m_Output[std::size_t(4 * k + v)];
            vertex.position.x += dx;
            vertex.position.y += dy;
        }
        m_CursorPositions[k].x += dx;
        m_CursorPositions[k].y += dy;
    }
}

void TextLayout::AlignLine(float width, int first, int last) {
    if (m_Settings.alignment == 1)
        MoveCharacters(first, last, Round(-width / 2.0f), 0.0f);
    else if (m_Settings.alignment == 2)
        MoveCharacters(first, last, -width, 0.0f);
}

// Gives the downward shift for a line. For a dynamic font the height, freed of line spacing, is
// turned back into a font size: ascent 16, font size 20 and a resulting size of 30 give 16 * 0.5 =
// 8. Other fonts shift by the height above the minimum, so 30 against 20 gives 10.
float TextLayout::LineOffset() const {
    if (m_Font.IsDynamic()) {
        float h = m_LineHeight;
        if (m_Settings.lineSpacing > 0.0f)
            h /= m_Settings.lineSpacing;
        if (m_Font.GetFontSize() == 0)
            return 0.0f;
        return Round(m_Font.GetAscent() *
                     (m_Font.GetSizeForLineHeight(h) / float(m_Font.GetFontSize()) - 1.0f));
    }
    return m_LineHeight - m_MinLineHeight;
}

// The word width and word start position are left alone. While the word start equals the line
// start, BreakLineInCharacter sets both before it uses them, and a space or tab sets them as well.
void TextLayout::ResetLineState(int i) {
    m_LineHeight = m_MinLineHeight;
    m_Pen.x = 0.0f;
    m_LineWidth = 0.0f;
    m_TrailingSpaceWidth = 0.0f;
    m_TrailingSpaceCount = 0;
    m_WordStart = m_LineStart = i + 1;
}

bool TextLayout::CharacterStep(int i, uint16_t c) {
    const TextFormat& format = m_FormatStack.Current();
    Rectf r, u;
    bool flipped = false;
    m_Font.GetCharacterInfo(c, format.size, format.style, r, u, flipped);
    const float a = Round(m_Font.GetCharacterAdvance(c, format.size, format.style));
    m_CharacterWidths[i] = a;
    r = Rectf(Round(r.x), Round(r.y), Round(r.width), Round(r.height));

    const std::vector<KerningEntry>& kerning = m_Font.GetKerningValues();
    if (!kerning.empty() && m_PreviousCharacter != -1) {
        const uint16_t first = uint16_t(m_PreviousCharacter);
        // The binary search needs the kerning table sorted by first character, then by second.
        auto it = std::lower_bound(
            kerning.begin(), kerning.end(), std::pair<uint16_t, uint16_t>(first, c),
            [](const KerningEntry& e, const std::pair<uint16_t, uint16_t>& key) {
                return e.first != key.first ? e.first < key.first : e.second < key.second;
            });
        if (it != kerning.end() && it->first == first && it->second == c) {
            float offset = it->offset;
            // Offsets are stored for the font's own size: -2 at size 20 becomes -3 at base size
            // 30.
            if (m_BaseSize != 0 && m_Font.GetFontSize() != 0)
                offset = Round(offset * float(m_BaseSize) / float(m_Font.GetFontSize()));
            m_Pen.x += offset;
        }
    }

    m_VertexWrite = 4 * i;
    TextVertex* v = &m_Output[std::size_t(m_VertexWrite)];
    // The pen's y grows downward while the glyph rectangle's y runs the other way, hence the
    // subtraction.
    const float x0 = m_Pen.x + r.x, x1 = m_Pen.x + r.x + r.width;
    const float y0 = m_Pen.y - r.y, y1 = m_Pen.y - (r.y + r.height);
    v[0].position = Vector3f(x0, y0, m_Pen.z);
    v[1].position = Vector3f(x1, y0, m_Pen.z);
    v[2].position = Vector3f(x1, y1, m_Pen.z);
    v[3].position = Vector3f(x0, y1, m_Pen.z);
    v[0].uv0 = Vector2f(u.x, u.y + u.height);
    v[1].uv0 = Vector2f(u.x + u.width, u.y + u.height);
    v[2].uv0 = Vector2f(u.x + u.width, u.y);
    v[3].uv0 = Vector2f(u.x, u.y);
    // Exchanging two opposite corners mirrors the texture mapping across the diagonal, for a glyph
    // stored turned in the texture.
    if (flipped)
        std::swap(v[0].uv0, v[2].uv0);
    for (int k = 0; k < 4; ++k)
        v[k].color = format.color;
    m_VertexWrite += 4;

    // Indices are 16 bits wide, so the character limit must keep 4 * i + 3 within 65535.
    const uint16_t base = uint16_t(4 * i);
    std::vector<uint16_t>& list = m_Indices[format.material];
    list.insert(list.end(), {uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                             uint16_t(base + 3), base});

    m_LineHeight = std::max(m_LineHeight, m_CharacterHeights[i]);
    // The check runs after the quad is written and before the pen advances, so a wrap can carry
    // this character to the next line with the rest of its word.
    if (m_Settings.extent.x > 0.0f && m_Pen.x + a > m_Settings.extent.x) {
        if (!BreakLineInCharacter(i))
            return false;
    }
    m_WordWidth += a;
    m_Pen.x += a;
    // Pending spaces join the line width only once a character follows them, so spaces at the end
    // of a line do not affect its alignment.
    m_LineWidth += a + m_TrailingSpaceWidth;
    m_TrailingSpaceWidth = 0.0f;
    m_TrailingSpaceCount = 0;
    m_PreviousCharacter = c;
    return true;
}

// Ends the line before the current word and moves that word, including character i, to the next
// line. It returns false when there is no room below and overflow is not allowed; the line is then
// recorded as it stands, without character i.
bool TextLayout::BreakLineInCharacter(int i) {
    // The word fills the line from its start, so there is no space to break at and it is split in
    // front of character i.
    if (m_WordStart == m_LineStart) {
        m_WordStart = i;
        m_WordWidth = 0.0f;
        m_LineWidthBeforeSpaces = m_Pen.x;
        m_WordStartX = m_Pen.x;
    }
    // P is the height of the line being finished, and m_LineHeight becomes that of the line the
    // word moves to. With the pen at 20, both heights 20 and an extent of 50, the sum of 60 does
    // not fit.
    float P = m_WordStart - 1 >= m_LineStart ? MaxHeight(m_LineStart, m_WordStart - 1)
                                             : m_CharacterHeights[m_LineStart];
    m_LineHeight = std::max(m_MinLineHeight, MaxHeight(m_WordStart, i));
    bool stopping = false;
    if (m_Pen.y + P + m_LineHeight > m_Settings.extent.y) {
        m_Fits = false;
        if (!m_Settings.allowVerticalOverflow) {
            if (i - 1 >= m_WordStart)
                P = std::max(P, MaxHeight(m_WordStart, i - 1));
            stopping = true;
        }
    }
    const float dy = LineOffset();
    if (dy != 0.0f)
        MoveCharacters(m_LineStart, stopping ? i - 1 : m_WordStart - 1, 0.0f, dy);
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(P);
    if (stopping) {
        m_VertexWrite = 4 * i; // the character's vertices are dropped
        AlignLine(m_Pen.x - m_TrailingSpaceWidth, m_LineStart, i - m_TrailingSpaceCount - 1);
        m_MaxLineWidth = std::max(m_MaxLineWidth, m_Pen.x);
        m_Pen.y += P;
        m_Stopped = true;
        return false;
    }
    AlignLine(m_LineWidthBeforeSpaces, m_LineStart, m_WordStart - 1);
    m_MaxLineWidth = std::max(m_MaxLineWidth, m_WordStartX);
    m_Pen.y += P;
    // The word returns to x = 0 and is aligned later, when its own line ends. If it began at 80
    // and the pen stands at 95, the pen becomes 15.
    MoveCharacters(m_WordStart, i, -m_WordStartX, P);
    m_Pen.x -= m_WordStartX;
    // Character i is not counted yet; CharacterStep adds its advance after the return.
    m_LineWidth = m_WordWidth;
    m_LineStart = m_WordStart;
    m_WordStartX = 0.0f;
    return true;
}

// A space never wraps by itself: the pen may pass the extent, and the next visible character
// triggers the break, leaving the space on the old line.
void TextLayout::SpaceStep(int i) {
    DegenerateQuad(i);
    const TextFormat& format = m_FormatStack.Current();
    const float a = m_Font.GetCharacterAdvance(' ', format.size, format.style);
    m_CharacterWidths[i] = a;
    // Zero pending width marks the first space of a run, so the width noted for alignment excludes
    // the whole run.
    if (m_TrailingSpaceWidth == 0.0f)
        m_LineWidthBeforeSpaces = m_Pen.x;
    m_TrailingSpaceWidth += a;
    m_TrailingSpaceCount += 1;
    m_WordStart = i + 1;
    m_WordWidth = 0.0f;
    m_Pen.x += a;
    m_WordStartX = m_Pen.x;
}

bool TextLayout::TabStep(int i) {
    if (m_TrailingSpaceWidth == 0.0f)
        m_LineWidthBeforeSpaces = m_Pen.x;
    m_TrailingSpaceWidth = 0.0f;
    m_TrailingSpaceCount = 0;
    // Finds the next stop strictly beyond the pen: with a tab width of 16, a pen at 10 goes to 16
    // and a pen at 16 goes to 32.
    const float stop = (std::floor(m_Pen.x / m_TabWidth) + 1.0f) * m_TabWidth;
    // A stop beyond the extent makes the tab act as a line break. The tab stays on the finished
    // line with zero width, and the next line starts at i + 1.
    if (m_Settings.extent.x > 0.0f && stop > m_Settings.extent.x) {
        DegenerateQuad(i);
        m_CharacterWidths[i] = 0.0f;
        AlignLine(m_LineWidth, m_LineStart, i);
        const float dy = LineOffset();
        if (dy != 0.0f)
            MoveCharacters(m_LineStart, i, 0.0f, dy);
        m_LineStarts.push_back(m_LineStart);
        m_LineHeights.push_back(m_LineHeight);
        m_MaxLineWidth = std::max(m_MaxLineWidth, m_LineWidth);
        m_Pen.y += m_LineHeight;
        if (m_Pen.y + m_CharacterHeights[i] > m_Settings.extent.y) {
            m_Fits = false;
            if (!m_Settings.allowVerticalOverflow)
                return false;
        }
        ResetLineState(i);
        return true;
    }
    m_Pen.x = stop;
    m_LineWidth = stop;
    DegenerateQuad(i);
    m_WordStart = i + 1;
    m_WordWidth = 0.0f;
    m_WordStartX = m_Pen.x;
    return true;
}

// Alignment and the line offset must be applied before ResetLineState clears the width and height
// they use. The result tells whether another line has room; with overflow allowed the state is
// reset even on false, so Run can go on.
bool TextLayout::LineBreakStep(int i) {
    DegenerateQuad(i);
    m_CharacterWidths[i] = 0.0f;
    AlignLine(m_LineWidth, m_LineStart, i);
    const float dy = LineOffset();
    if (dy != 0.0f)
        MoveCharacters(m_LineStart, i, 0.0f, dy);
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(m_LineHeight);
    m_MaxLineWidth = std::max(m_MaxLineWidth, m_LineWidth);
    m_Pen.y += m_LineHeight;
    if (m_Pen.y + m_CharacterHeights[i] > m_Settings.extent.y) {
        if (!m_Settings.allowVerticalOverflow)
            return false;
        ResetLineState(i);
        return false;
    }
    ResetLineState(i);
    return true;
}

void TextLayout::DrawQuad(int j, const TextFormatChange& record) {
    const TextFormat& format = m_FormatStack.Current();
    const float ascent = m_Font.GetAscent();
    const int fontSize = m_Font.GetFontSize();
    const int size = format.size != 0 ? format.size : fontSize;
    // The quad's height is the ascent scaled to the current size, and its width follows the
    // record's proportions. Ascent 16, font size 20 and current size 30 give 24; a record twice as
    // wide as high gives a width of 48. A record height of 0 gives width 0 instead of a division
    // by zero.
    const float g = fontSize != 0 ? ascent * float(size) / float(fontSize) : ascent;
    const float w = record.height != 0.0f ? g * (record.width / record.height) : 0.0f;
    TextVertex* v = &m_Output[std::size_t(4 * j)];
    v[0].position = Vector3f(m_Pen.x, m_Pen.y + ascent - g, m_Pen.z);
    v[1].position = Vector3f(m_Pen.x + w, m_Pen.y + ascent - g, m_Pen.z);
    v[2].position = Vector3f(m_Pen.x + w, m_Pen.y + ascent, m_Pen.z);
    v[3].position = Vector3f(m_Pen.x, m_Pen.y + ascent, m_Pen.z);
    v[0].uv0 = Vector2f(record.x, record.y + record.height);
    v[1].uv0 = Vector2f(record.x + record.width, record.y + record.height);
    v[2].uv0 = Vector2f(record.x + record.width, record.y);
    v[3].uv0 = Vector2f(record.x, record.y);
    for (int k = 0; k < 4; ++k)
        v[k].color = format.color;
    m_Pen.x += Round(w);
    m_LineWidth = m_Pen.x;
    m_LineHeight = std::max(m_LineHeight, w);
    const uint16_t base = uint16_t(4 * j);
    std::vector<uint16_t>& list = m_Indices[format.material];
    list.insert(list.end(), {uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                             uint16_t(base + 3), base});
}

// The pen's y is the sum of the finished line heights, so the result is complete only after Run.
// For a widest line of 60, x is 0, -30 or -60 for left, centre and right alignment.
Rectf TextLayout::GetBounds() const {
    const float height = m_Pen.y;
    const float w = m_MaxLineWidth;
    switch (m_Settings.alignment) {
    case 1:
        if (m_Settings.pixelCorrect)
            return Rectf(-std::floor(w / 2.0f + 0.5f), 0.0f, std::floor(w + 0.5f), height);
        return Rectf(-(w / 2.0f), 0.0f, w, height);
    case 2:
        return Rectf(-Round(w), 0.0f, Round(w), height);
    default:
        return Rectf(0.0f, 0.0f, Round(w), height);
    }
}
