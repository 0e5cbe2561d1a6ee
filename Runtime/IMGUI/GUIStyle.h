#pragma once
// GUIStyle: how an immediate-mode GUI control looks — a background and text colour per
// interaction state, the border, margin, padding and overflow offsets, font, size, style,
// alignment, wrapping and fixed or stretching sizes. Serialized in skins and script fields in
// its own order (font size and style before the alignment); m_ClipOffset is never stored.

#include "Core/BaseObject/PPtr.h"
#include "Core/Math/Color.h"
#include "Core/Math/Rect.h"
#include "Core/Math/Vector2.h"
#include "Utilities/Gradient.h" // ColorRGBA32

#include <cstdint>
#include <string>

class Font;
class Texture2D;
class TextMeshGenerator;
struct GUIState;
struct GUIContent;

struct RectOffset {
    int32_t m_Left = 0;
    int32_t m_Right = 0;
    int32_t m_Top = 0;
    int32_t m_Bottom = 0;
    static const char* GetTypeString() { return "RectOffset"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    int Horizontal() const { return m_Left + m_Right; }
    int Vertical() const { return m_Top + m_Bottom; }
};
static_assert(sizeof(RectOffset) == 16, "four int32");

struct GUIStyleState {
    PPtr<Texture2D> m_Background;
    ColorRGBAf m_TextColor{0, 0, 0, 1};
    static const char* GetTypeString() { return "GUIStyleState"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

enum ImagePosition : int32_t {
    kImageLeft = 0,
    kImageAbove = 1,
    kImageOnly = 2,
    kTextOnly = 3,
};

class GUIStyle {
public:
    GUIStyle() = default;
    GUIStyle(const GUIStyle&) = default;
    GUIStyle& operator=(const GUIStyle&) = default;
    // A member-by-member copy, m_ClipOffset included.
    void CopyConstruct(const GUIStyle& source) { *this = source; }

    static const char* GetTypeString() { return "GUIStyle"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // State record 0 (m_Normal) .. 7 (m_OnFocused); offset 0 border, 1 margin, 2 padding,
    // 3 overflow.
    GUIStyleState& GetStyleState(int index) { return (&m_Normal)[index]; }
    RectOffset& GetRectOffset(int index) { return (&m_Border)[index]; }
    Font* GetFont() const;
    // The style's font, else the default GUI font, else the built-in "Arial.ttf".
    Font* GetCurrentFont() const;
    // With a font it becomes the default GUI font; with none the built-in "Arial.ttf" does
    // (GUIDefaults.cpp).
    static void SetDefaultFont(Font* font);
    // The cached built-in font; looked up again when it no longer resolves. Logs "Couldn't load
    // default font or font material!" when missing (GUIDefaults.cpp).
    static Font* GetBuiltinFont();

    // Drawing and measuring (GUIStyleDrawing.cpp).
    void Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover,
              bool isActive, bool on, bool hasKeyboardFocus);
    void DrawWithState(GUIState& state, const Rectf& rect, const GUIContent& content,
                       int32_t controlID, bool on);
    GUIStyleState& GetStyleState(const GUIState& state, bool isHover, bool isActive, bool on,
                                 bool hasKeyboardFocus);
    // The two steps of Draw, on the snapped draw rectangle with the chosen state.
    void DrawBackground(GUIState& state, const Rectf& drawRect, const GUIStyleState& styleState);
    void DrawContent(GUIState& state, const Rectf& drawRect, const GUIContent& content,
                     const GUIStyleState& styleState);
    // The entry's mesh placed in the text rectangle, in the style's current font.
    void DrawText(const Rectf& textRect, TextMeshGenerator& entry);
    Vector2f CalcSize(const GUIContent& content);
    float CalcHeight(const GUIContent& content, float width);
    void CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth);
    Vector2f GetCursorPixelPosition(const Rectf& rect, const GUIContent& content, int index);
    float GetLineHeight() const;
    TextMeshGenerator* GetTextMeshForDraw(const Rectf& rect, const GUIContent& content,
                                          ColorRGBA32 color);
    TextMeshGenerator* GetTextMeshForMeasure(const Rectf& rect, const GUIContent& content);

    std::string m_Name;
    GUIStyleState m_Normal, m_Hover, m_Active, m_Focused;
    GUIStyleState m_OnNormal, m_OnHover, m_OnActive, m_OnFocused;
    RectOffset m_Border, m_Margin, m_Padding, m_Overflow;
    PPtr<Font> m_Font;
    int32_t m_Alignment = 0;
    bool m_WordWrap = false;
    bool m_RichText = true;
    int32_t m_TextClipping = 0;
    int32_t m_ImagePosition = kImageLeft;
    Vector2f m_ContentOffset{0, 0};
    Vector2f m_ClipOffset{0, 0};
    float m_FixedWidth = 0;
    float m_FixedHeight = 0;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;
};

// The default GUI font (none: the built-in "Arial.ttf").
void SetDefaultGUIFont(Font* font);
Font* GetDefaultGUIFont();

// Image and text rectangles inside a content rectangle, by image position and alignment.
struct ContentRects {
    Rectf image{0, 0, 0, 0};
    Rectf text{0, 0, 0, 0};
    Vector2f total{0, 0};
};
ContentRects CalcContentRects(const Rectf& content, Vector2f imageSize, Vector2f textSize,
                              int imagePosition, int alignment, Vector2f contentOffset);
