#pragma once
// Rich-text markup: the record each recognised tag becomes (TextFormatChange), the parser that
// fills a list of them from a 16-bit text (ParseRichText), and the format state kept while a
// text is walked (TextFormatStack). Tags stay in the text: layouts skip their characters, so
// every index refers to the text with its tags.
//
// Tags: b, i, color=..., size=..., material=..., quad (attributes color, size, material, x, y,
// width, height). Unbalanced markup leaves the list empty: the text is then plain.

#include "Utilities/Gradient.h" // ColorRGBA32

#include <cstdint>
#include <string>
#include <vector>

class UTF16String;

enum TextFormatFlags : int32_t {
    kFormatBold = 1,
    kFormatItalic = 2,
    kFormatColor = 4,
    kFormatSize = 8,
    kFormatMaterial = 16,
    kFormatQuad = 32,
    kFormatClosing = 0x8000,
};

struct TextFormatChange {
    int32_t start = 0;  // index of the tag's "<"
    int32_t length = 0; // characters from "<" to the tag's last, inclusive; 0: a quad's end
    ColorRGBA32 color{255, 255, 255, 255};
    int32_t size = 0; // as written; the layout replaces it by the final pixel size
    int32_t material = 0;
    float x = 0.0f; // quad texture rectangle
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    int32_t flags = 0;
};

using TextFormatChanges = std::vector<TextFormatChange>;

struct TextFormat {
    int32_t style = 0; // FontStyle bits: 1 bold, 2 italic
    ColorRGBA32 color{255, 255, 255, 255};
    int32_t size = 0;
    int32_t material = 0;
};

class TextFormatStack {
public:
    TextFormatStack(ColorRGBA32 color, int32_t size, int32_t style);
    // A closing record pops (the base element stays); any other pushes a changed copy.
    void ApplyFormatChange(const TextFormatChange& change);
    const TextFormat& Current() const { return m_Stack.back(); }
    std::size_t Depth() const { return m_Stack.size(); }

private:
    std::vector<TextFormat> m_Stack;
};

// Fills `out` (cleared first) with the tags of the text; leaves it empty when unbalanced.
void ParseRichText(const UTF16String& text, TextFormatChanges& out);
void ParseRichText(const uint16_t* text, int length, TextFormatChanges& out);

// The pieces of the parser (exposed for tests and fuzzing). Name indices are those of the
// name table: b, i, color, size, material, quad, x, y, width, height.
int ParseTagName(const uint16_t* text, int length, int& position, bool& closing);
int ParseAttributeName(const uint16_t* text, int length, int& position);
std::string ReadTagValue(const uint16_t* text, int length, int& position, bool stopAtBlank);
ColorRGBA32 ParseColor(const std::string& value);
bool ValidateFormatChanges(const TextFormatChanges& changes);
// Leading decimal integer of a tag value, saturating at the int32 range.
int32_t ParseTagInteger(const std::string& value);
