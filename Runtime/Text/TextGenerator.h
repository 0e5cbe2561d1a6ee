#pragma once
// TextGenerator: the native record behind the script class OndraEngine.TextGenerator. The
// canvas UI's text components populate it: the text layout runs with the generation settings,
// optionally searches the largest size that fits (best fit), and the result is placed in the
// extents by anchor and pivot with y turned upward. Vertices, character infos and line infos
// are kept for the script side to copy out. Main thread only.

#include "Core/Math/Vector2.h"
#include "Text/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Font;

enum TextAnchor : int32_t {
    kUpperLeft = 0,
    kUpperCenter,
    kUpperRight,
    kMiddleLeft,
    kMiddleCenter,
    kMiddleRight,
    kLowerLeft,
    kLowerCenter,
    kLowerRight,
};
enum HorizontalWrapMode : int32_t { kHorizontalWrap = 0, kHorizontalOverflow = 1 };
enum VerticalWrapMode : int32_t { kVerticalTruncate = 0, kVerticalOverflow = 1 };

struct UICharInfo {
    Vector2f cursorPos;
    float charWidth;
};
struct UILineInfo {
    int32_t startCharIdx;
    int32_t height;
};

// The TextGenerationSettings fields Populate takes, in its parameter order.
struct TextGenerationSettings {
    ColorRGBA32 color{255, 255, 255, 255};
    int32_t fontSize = 0;
    float scaleFactor = 1.0f;
    float lineSpacing = 1.0f;
    int32_t fontStyle = 0;
    bool richText = false;
    bool resizeTextForBestFit = false;
    int32_t resizeTextMinSize = 0;
    int32_t resizeTextMaxSize = 0;
    int32_t verticalOverflow = kVerticalTruncate;
    int32_t horizontalOverflow = kHorizontalWrap;
    bool updateBounds = false;
    int32_t textAnchor = kUpperLeft;
    Vector2f generationExtents{0, 0};
    Vector2f pivot{0, 0};
    bool generateOutOfBounds = false;
};

class TextGenerator {
public:
    // Runs the layout and stores the results; `Valid` tells whether it produced any.
    void Populate(const char* utf8, Font* font, const TextGenerationSettings& settings);
    // The same for text already in UTF-16; `utf8Length` is the text's length in UTF-8 bytes,
    // which sizes the arrays as the UTF-8 form would.
    void Populate(const UTF16String& text, std::size_t utf8Length, Font* font,
                  const TextGenerationSettings& settings);

    bool Valid() const { return m_Valid; }
    int VertexCount() const { return m_Valid ? m_VertexCount : 0; }
    int CharacterCount() const { return m_Valid ? int(m_Characters.size()) : 0; }
    int LineCount() const { return m_Valid ? int(m_Lines.size()) : 0; }
    float RectWidth() const { return m_RectWidth; }
    float RectHeight() const { return m_RectHeight; }
    int FontSizeUsedForBestFit() const { return m_FontSizeUsedForBestFit; }
    const std::vector<TextVertex>& Vertices() const { return m_Vertices; }
    const std::vector<UICharInfo>& Characters() const { return m_Characters; }
    const std::vector<UILineInfo>& Lines() const { return m_Lines; }

    static TextVertex DefaultVertex();

private:
    void PrepareArrays(std::size_t byteLength);

    std::vector<TextVertex> m_Vertices;
    std::vector<UICharInfo> m_Characters;
    std::vector<UILineInfo> m_Lines;
    bool m_Valid = false;
    float m_RectWidth = 0;
    float m_RectHeight = 0;
    int32_t m_VertexCount = 0;
    int32_t m_FontSizeUsedForBestFit = 0;
};
