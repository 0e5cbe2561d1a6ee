#pragma once
// TextMeshGenerator: the immediate-mode GUI's cache of laid-out texts. An entry keeps, for one
// text and one set of text settings, the layout as a ready mesh, the text's rectangle and the
// cursor position of every character. Entries unused for more than 5 frames are deleted once
// per frame; all are deleted when a dynamic font's texture is rebuilt and at player shutdown
// or reset. Lookups are indexed by a hash of everything but the anchor and alignment (anchor 9
// matches any), and keep the creation order's first match. Main thread only.

#include "Core/Math/Rect.h"
#include "Core/Math/Vector2.h"
#include "Text/Markup/UTF16String.h"
#include "Utilities/Gradient.h" // ColorRGBA32

#include <cstdint>
#include <vector>

class Font;
class Mesh;
struct ChannelAssigns;

class TextMeshGenerator {
public:
    static TextMeshGenerator& Get(const UTF16String& text, Font* font, int anchor, int alignment,
                                  float wrapWidth, float tabSize, float lineSpacing, bool richText,
                                  bool pixelCorrect, ColorRGBA32 color, int fontSize = 0,
                                  int fontStyle = 0);
    static void GarbageCollect();
    static void FlushAll();
    static std::size_t CacheSize();
    // The font used when a caller passes none ("Arial.ttf" among the built-in resources);
    // tests may set their own.
    static void SetDefaultFont(Font* font);

    Vector2f GetTextOffset(const Rectf& rect) const;
    Vector2f GetCursorPosition(const Rectf& rect, int index) const;
    void Render(const ChannelAssigns& channels);

    const Rectf& GetRect() const { return m_Rect; }
    const UTF16String& GetText() const { return m_Text; }
    Mesh* GetMesh() const { return m_Mesh; }
    Font* GetFont() const;
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    int GetLastUsedFrame() const { return m_LastUsedFrame; }
    int GetAnchor() const { return m_Anchor; }
    int GetAlignment() const { return m_Alignment; }

    ~TextMeshGenerator();

private:
    TextMeshGenerator() = default;
    void Generate();
    void BuildMesh(class TextLayout& layout, const std::vector<struct TextVertex>& vertices);
    void RemoveFromIndex();

    float m_WrapWidth = 0;
    int32_t m_Anchor = 0;
    int32_t m_Alignment = 0;
    float m_LineSpacing = 1;
    float m_TabSize = 16;
    bool m_RichText = false;
    int32_t m_Font = 0;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color;
    bool m_PixelCorrect = true;
    Rectf m_Rect{0, 0, 0, 0};
    UTF16String m_Text;
    Mesh* m_Mesh = nullptr;
    std::vector<Vector2f> m_CursorPositions;
    int32_t m_LastUsedFrame = 0;
    uint64_t m_Hash = 0;
    TextMeshGenerator* m_NextSameHash = nullptr;
};
