#pragma once
// TextLayout: the engine's one text layout. Turns a 16-bit text (with optional rich-text
// markup), a font and layout settings into four vertices per character index (tags and blanks
// included), triangle lists per material (at most 8), a cursor position and width per
// character, a start and height per line, and the bounds. y points down; the first line's pen
// starts at (0, 0). Lines are aligned as they finish; placing the block is the caller's.
//
// Used by the immediate-mode GUI's text meshes (TextMeshGenerator) and the canvas UI's
// TextGenerator. Main thread only.

#include "Core/Math/Rect.h"
#include "Core/Math/Vector2.h"
#include "Core/Math/Vector3.h"
#include "Text/Markup/TextFormatChange.h"
#include "Text/Markup/UTF16String.h"

#include <cstdint>
#include <vector>

class Font;

// The fields of the script side's UIVertex.
struct TextVertex {
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv0;
    Vector2f uv1;
    float tangent[4];
};
static_assert(sizeof(TextVertex) == 60, "UIVertex layout: six fields, no padding");

struct TextLayoutSettings {
    int32_t fontSize = 0;   // 0: the font's own size
    float sizeScale = 1.0f; // multiplies size tags
    Vector2f extent{0.0f, 0.0f};
    bool richText = false;
    int32_t fontStyle = 0;
    float lineSpacing = 1.0f;
    int32_t alignment = 0; // 0 left, 1 centre, 2 right
    int32_t tabSize = 4;
    bool pixelCorrect = true;
    float fitScale = 1.0f;
    bool allowVerticalOverflow = false;
};

class TextLayout {
public:
    static constexpr int kMaxMaterials = 8;
    static constexpr int kMaxCharacters = 16382;

    // `output`'s size on entry bounds the characters laid out ((size - 4) / 4); one of fewer
    // than four vertices grows to four, those of the closing line break.
    TextLayout(const UTF16String& text, Font& font, ColorRGBA32 color,
               const TextLayoutSettings& settings, std::vector<TextVertex>& output);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Parses tags, converts sizes, requests glyphs, sets up line height and buffers; true when
    // one line of the minimum line height fits the extent height.
    bool Prepare();
    // Lays out every character; the fits flag.
    bool Run();
    Rectf GetBounds() const;

    // Results.
    int GetCharacterCount() const { return m_CharacterCount; }
    int GetVerticesWritten() const { return m_VertexWrite; }
    int GetMaterialCount() const { return m_MaterialCount; }
    const std::vector<uint16_t>& GetIndices(int material) const { return m_Indices[material]; }
    std::vector<uint16_t>& GetIndices(int material) { return m_Indices[material]; }
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    const std::vector<float>& GetCharacterWidths() const { return m_CharacterWidths; }
    const std::vector<int32_t>& GetLineStarts() const { return m_LineStarts; }
    const std::vector<float>& GetLineHeights() const { return m_LineHeights; }
    float GetMaxLineWidth() const { return m_MaxLineWidth; }
    float GetTotalHeight() const { return m_Pen.y; }
    float GetCurrentLineHeight() const { return m_LineHeight; }
    float GetExtentHeight() const { return m_Settings.extent.y; }
    bool Fits() const { return m_Fits; }
    int GetBaseSize() const { return m_BaseSize; }
    const TextFormatChanges& GetFormatChanges() const { return m_Formats; }

private:
    float Round(float v) const;
    void ApplyFormats(int& i);
    void DegenerateQuad(int i);
    bool CharacterStep(int i, uint16_t c);
    void SpaceStep(int i);
    bool TabStep(int i);
    bool LineBreakStep(int i);
    bool BreakLineInCharacter(int i);
    void DrawQuad(int j, const TextFormatChange& record);
    float LineOffset() const;
    void AlignLine(float width, int first, int last);
    void MoveCharacters(int first, int last, float dx, float dy);
    float MaxHeight(int first, int last) const;
    void ResetLineState(int i);

    UTF16String m_Text;
    Font& m_Font;
    ColorRGBA32 m_Color;
    TextLayoutSettings m_Settings;
    std::vector<TextVertex>& m_Output;
    int m_BaseSize = 0;

    TextFormatChanges m_Formats;
    TextFormatStack m_FormatStack;
    std::vector<uint16_t> m_Indices[kMaxMaterials];
    int m_MaterialCount = 1;
    std::vector<Vector2f> m_CursorPositions;
    std::vector<float> m_CharacterWidths;
    std::vector<int32_t> m_LineStarts;
    std::vector<float> m_LineHeights;
    std::vector<float> m_CharacterHeights;
    int m_CharacterCount = 0;
    int m_VertexWrite = 0;
    bool m_Fits = false;

    Vector3f m_Pen{0, 0, 0};
    std::size_t m_FormatIndex = 0;
    int32_t m_PreviousCharacter = -1;
    int m_LineStart = 0;
    int m_WordStart = 0;
    float m_LineWidth = 0;
    float m_WordWidth = 0;
    float m_LineWidthBeforeSpaces = 0;
    float m_WordStartX = 0;
    float m_TrailingSpaceWidth = 0;
    int m_TrailingSpaceCount = 0;
    float m_MaxLineWidth = 0;
    float m_LineHeight = 0;
    float m_MinLineHeight = 0;
    float m_TabWidth = 4;
    bool m_Stopped = false;
};
