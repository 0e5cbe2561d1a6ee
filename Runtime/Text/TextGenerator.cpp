// The canvas UI's text generator: layout with best fit, placement by anchor and pivot, y up.

#include "Text/TextGenerator.h"

#include "Fonts/Font.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// The product is floored before the cap, so 15 at scale 1.5 gives 22, and 900 at scale 2 stops at
// 1000. No lower bound is applied here.
int32_t ScaledSize(int32_t value, float scale) {
    const int32_t size = SaturatingFloatToInt(std::floor(double(value) * double(scale)));
    return std::min(size, 1000);
}

float R(float v) {
    return std::floor(v + 0.5f);
}

} // namespace

// The layout steps write position, colour and uv0 alone, so the normal, tangent and uv1 of a
// generated vertex keep the values set here.
TextVertex TextGenerator::DefaultVertex() {
    TextVertex v;
    v.position = Vector3f(0, 0, 0);
    v.normal = Vector3f(0, 0, -1);
    v.color = ColorRGBA32(255, 255, 255, 255);
    v.uv0 = Vector2f(0, 0);
    v.uv1 = Vector2f(0, 0);
    v.tangent[0] = 1;
    v.tangent[1] = 0;
    v.tangent[2] = 0;
    v.tangent[3] = -1;
    return v;
}

void TextGenerator::PrepareArrays(std::size_t byteLength) {
    // At most 16382 characters are laid out, so the array never needs more than that.
    const std::size_t characters = std::min<std::size_t>(byteLength, TextLayout::kMaxCharacters);
    // Four vertices per character plus four for the closing line break. TextLayout::Prepare reads
    // its capacity back from this size: 5 bytes give 24 vertices, hence 5 characters. UTF-8 never
    // has fewer bytes than UTF-16 has units, so the text itself is not cut short by this.
    m_Vertices.resize(4 * characters + 4, DefaultVertex());
    m_Characters.clear();
    m_Lines.clear();
}

void TextGenerator::Populate(const char* utf8, Font* font, const TextGenerationSettings& settings) {
    m_Valid = false;
    if (font == nullptr)
        return;
    // Null text is laid out as empty text, which still yields the closing line break, whereas a
    // null font leaves the generator not valid.
    const char* text = utf8 != nullptr ? utf8 : "";
    Populate(UTF16String::FromUTF8(text), std::strlen(text), font, settings);
}

void TextGenerator::Populate(const UTF16String& text16, std::size_t utf8Length, Font* font,
                             const TextGenerationSettings& settings) {
    m_Valid = false;
    if (font == nullptr)
        return;
    const int column =
        (settings.textAnchor >= 0 && settings.textAnchor <= 8) ? settings.textAnchor % 3 : 0;
    const float s = settings.scaleFactor > 0.0f ? settings.scaleFactor : 1.0f;
    // The small addition keeps rounding error from wrapping text that exactly fills the extent. It
    // also makes a zero extent positive, and the layout wraps only when extent.x is above zero.
    float extentWidth = s * settings.generationExtents.x + 0.0001f;
    float extentHeight = s * settings.generationExtents.y + 0.0001f;
    TextLayoutSettings layoutSettings;
    layoutSettings.extent =
        Vector2f(settings.horizontalOverflow == kHorizontalOverflow ? FLT_MAX : extentWidth,
                 settings.verticalOverflow == kVerticalOverflow ? FLT_MAX : extentHeight);
    int32_t size = ScaledSize(settings.fontSize, s);
    const int32_t minScaled = ScaledSize(settings.resizeTextMinSize, s);
    const int32_t maxScaled =
        ScaledSize(std::max(settings.resizeTextMinSize, settings.resizeTextMaxSize), s);
    PrepareArrays(utf8Length);
    if (settings.resizeTextForBestFit) {
        if (maxScaled < size)
            size = maxScaled;
        if (minScaled > size)
            size = minScaled;
    }
    // Best fit is a binary search between low and high. With size 20, limits 10 and 40 and a
    // largest fitting size of 27, the trials run 20, 30, 25, 27, 28; then low and high meet at 27
    // and a last pass lays that size out again for storing.
    int32_t trial = size, low = minScaled, high = maxScaled, lastFit = size;
    bool final = false;
    float fitScale = 1.0f;
    layoutSettings.fontSize = size;
    layoutSettings.sizeScale = s;
    layoutSettings.richText = settings.richText;
    layoutSettings.fontStyle = settings.fontStyle;
    layoutSettings.lineSpacing = settings.lineSpacing;
    layoutSettings.alignment = column;
    layoutSettings.tabSize = 4;
    layoutSettings.pixelCorrect = true;
    layoutSettings.allowVerticalOverflow = settings.generateOutOfBounds;
    while (true) {
        layoutSettings.fitScale = fitScale;
        TextLayout layout(text16, *font, settings.color, layoutSettings, m_Vertices);
        const bool fits = layout.Prepare() && layout.Run();
        if (!settings.resizeTextForBestFit || final) {
            m_FontSizeUsedForBestFit = trial;
            int anchor = settings.textAnchor;
            // A line taller than the extent is pinned to the top row and keeps its column, for
            // example 7 becomes 1.
            if (layout.GetCurrentLineHeight() > layout.GetExtentHeight() && anchor >= 3 &&
                anchor <= 8)
                anchor = anchor % 3;
            const Rectf bounds = layout.GetBounds();
            m_RectWidth =
                (settings.horizontalOverflow == kHorizontalOverflow && settings.updateBounds)
                    ? bounds.width
                    : extentWidth;
            m_RectHeight = (settings.verticalOverflow == kVerticalOverflow && settings.updateBounds)
                               ? bounds.height
                               : extentHeight;
            const int col = (anchor >= 0 && anchor <= 8) ? anchor % 3 : 0;
            const int row = (anchor >= 0 && anchor <= 8) ? anchor / 3 : 0;
            const float freeHeight = m_RectHeight - bounds.height;
            // The layout has already aligned its lines around x = 0, so this only moves that axis
            // to the left edge, centre or right edge of the rectangle.
            float ox = col == 1 ? R(m_RectWidth / 2.0f) : col == 2 ? R(m_RectWidth) : 0.0f;
            ox -= m_RectWidth * settings.pivot.x;
            // Still measured downward. With a rectangle 100 high, text 20 high, the lower row and
            // pivot y 0, oy is 80 - 100 = -20, so after the sign change the text spans y 20 down
            // to 0.
            float oy = row == 1 ? R(freeHeight / 2.0f) : row == 2 ? R(freeHeight) : 0.0f;
            oy -= m_RectHeight * (1.0f - settings.pivot.y);
            const int written = layout.GetVerticesWritten();
            for (int k = 0; k < written && k < int(m_Vertices.size()); ++k) {
                m_Vertices[k].position.x += ox;
                m_Vertices[k].position.y = -(m_Vertices[k].position.y + oy);
            }
            const std::vector<Vector2f>& cursors = layout.GetCursorPositions();
            const std::vector<float>& widths = layout.GetCharacterWidths();
            m_Characters.clear();
            for (std::size_t k = 0; k < cursors.size(); ++k)
                m_Characters.push_back(
                    UICharInfo{Vector2f(cursors[k].x + ox, -(cursors[k].y + oy)), widths[k]});
            m_Lines.clear();
            for (std::size_t k = 0; k < layout.GetLineStarts().size(); ++k)
                m_Lines.push_back(
                    UILineInfo{layout.GetLineStarts()[k], int32_t(layout.GetLineHeights()[k])});
            m_VertexCount = written;
            m_Vertices.resize(std::size_t(written));
            m_Valid = true;
            return;
        }
        if (fits) {
            low = trial;
            lastFit = trial;
        } else {
            high = trial - 1;
        }
        if (high < low)
            low = high = minScaled;
        PrepareArrays(utf8Length);
        if (high == low) {
            trial = lastFit;
            final = true;
        } else {
            // Rounding the midpoint up is what ends the search: with low 27 and high 28 it tries
            // 28, while rounding down would try 27 again forever.
            trial = int32_t(int64_t(low) + (int64_t(high) - int64_t(low) + 1) / 2);
        }
        // The layout keeps the starting size and receives the trial as a ratio, so sizes set by
        // rich text tags shrink or grow along with it.
        fitScale = size != 0 ? float(trial) / float(size) : 1.0f;
    }
}
