// Style drawing and measuring: state choice, content placement, text meshes, clipping.

#include "Core/Log/LogMessage.h"
#include "Fonts/Font.h"
#include "IMGUI/GUIContent.h"
#include "IMGUI/GUIDefaults.h"
#include "IMGUI/GUIRenderServices.h"
#include "IMGUI/GUIState.h"
#include "IMGUI/GUIStyle.h"
#include "Text/TextMeshGenerator.h"
#include "Textures/Texture.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cmath>

ONDRA_DEFINE_SERVICE_SLOT(GUIRenderServicesSlot, GUIRenderServices, NullGUIRenderServices)

namespace {

// Holds an instance ID, not a pointer, with 0 for none: a font destroyed later fails to resolve
// and GetCurrentFont moves on to the built-in one.
int32_t g_DefaultGUIFont = 0;

// Alignments 0 to 8 number a three by three grid row by row. Alignment 5 gives 5 % 3 = 2, factor
// 1.0 (right), and 5 / 3 = 1, factor 0.5 (middle). Values outside the range fall back to left and
// top.
float HorizontalFactor(int alignment) {
    if (alignment < 0 || alignment > 8)
        return 0.0f;
    return (alignment % 3) * 0.5f;
}
float VerticalFactor(int alignment) {
    if (alignment < 0 || alignment > 8)
        return 0.0f;
    return (alignment / 3) * 0.5f;
}

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b) {
    return ColorRGBAf{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

ColorRGBA32 To32(const ColorRGBAf& c) {
    auto channel = [](float v) {
        // NaN is replaced first because std::clamp would let it through and lround has no defined
        // result for it. Halves round up: 0.5 becomes 127.5, then 128.
        v = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
        return uint8_t(std::lround(v * 255.0f));
    };
    return ColorRGBA32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

// A reference that is set but no longer resolves counts as no background, so state choice falls
// back as if it had been left empty.
bool HasBackground(const GUIStyleState& s) {
    return !s.m_Background.IsNull() &&
           dynamic_cast<Texture2D*>(ResolveInstanceID(s.m_Background.GetInstanceID())) != nullptr;
}

Texture* ResolveBackground(const GUIStyleState& s) {
    return s.m_Background.IsNull()
               ? nullptr
               : dynamic_cast<Texture*>(ResolveInstanceID(s.m_Background.GetInstanceID()));
}

Vector2f ImageSize(const GUIContent& content) {
    Texture* image = content.GetImage();
    if (image == nullptr)
        return Vector2f(0, 0);
    return Vector2f(float(image->GetDataWidth()), float(image->GetDataHeight()));
}

// Padding 4 left and right, 2 top and bottom turns (10, 10, 100, 20) into (14, 12, 92, 16).
// Nothing is clamped, so padding larger than the rectangle gives a negative size.
Rectf MinusPadding(const Rectf& r, const RectOffset& p) {
    return Rectf(r.x + float(p.m_Left), r.y + float(p.m_Top), r.width - float(p.Horizontal()),
                 r.height - float(p.Vertical()));
}

// GetGUITextMesh.
TextMeshGenerator* GetGUITextMesh(const Rectf& c, const GUIContent& content, Font* font,
                                  int alignment, bool wordWrap, bool richText, ColorRGBA32 color,
                                  int size, int style, int imagePosition) {
    float wrap = 0.0f;
    if (wordWrap) {
        // This is the one path that returns null, so callers have to test the result.
        if (imagePosition == kImageOnly)
            return nullptr;
        wrap = c.width;
        const Vector2f image = ImageSize(content);
        if (imagePosition == kImageLeft && image.x > 0 && image.y > 0) {
            // The text is not measured yet, so the image is fitted to the content rectangle alone.
            // In a 100 by 20 rectangle a 40 by 40 image scales by 0.5 to 20, which leaves 80 for
            // the text to wrap in.
            const float s = std::clamp(std::min(c.width / image.x, c.height / image.y), 0.0f, 1.0f);
            wrap -= std::floor(image.x * s + 0.5f);
        }
    }
    return &TextMeshGenerator::Get(content.text, font, alignment, 3, wrap, 16, 1, richText, true,
                                   color, size, style);
}

} // namespace

void SetDefaultGUIFont(Font* font) {
    g_DefaultGUIFont = font != nullptr ? font->GetInstanceID() : 0;
}
Font* GetDefaultGUIFont() {
    return g_DefaultGUIFont != 0 ? dynamic_cast<Font*>(ResolveInstanceID(g_DefaultGUIFont))
                                 : nullptr;
}

Font* GUIStyle::GetCurrentFont() const {
    if (Font* own = GetFont())
        return own;
    if (Font* fallback = GetDefaultGUIFont())
        return fallback;
    return GetBuiltinFont();
}

// Shrinks the image to the room left, sums up the total size, aligns that total and then places
// both parts inside it. Example: content (0, 0, 100, 20), image 40 by 40, text 30 by 16, image
// left, alignment 4. The scale is min(20/40, 70/40) = 0.5, the total 50 by 20 and X 25, so the
// image lands at (25, 0, 20, 20) and the text at (46, 2, 30, 16).
ContentRects CalcContentRects(const Rectf& c, Vector2f imageSize, Vector2f textSize, int p,
                              int alignment, Vector2f offset) {
    ContentRects out;
    float iw = imageSize.x, ih = imageSize.y;
    const float tw = textSize.x, th = textSize.y;
    if (iw > 0 && ih > 0) {
        float s = 1.0f;
        // Text keeps its full size and the image gets what is left. If the text alone is wider
        // than the content the quotient is negative, and the clamp to 0 makes the image vanish.
        if (p == kImageLeft)
            s = std::max(std::min(c.height / ih, (c.width - tw) / iw), 0.0f);
        else if (p == kImageAbove)
            s = std::max(std::min(c.width / iw, (c.height - th) / ih), 0.0f);
        else if (p == kImageOnly)
            s = std::min(c.width / iw, c.height / ih);
        // Images are shrunk to fit but not enlarged.
        s = std::min(s, 1.0f);
        // std::min hands back a NaN first argument, so it reaches this test; without it the NaN
        // would spread into the rectangles.
        if (std::isnan(s))
            s = 0.0f;
        iw = std::floor(iw * s + 0.5f);
        ih = std::floor(ih * s + 0.5f);
    }
    float TW = 0, TH = 0;
    switch (p) {
    case kImageLeft:
        TW = tw + iw;
        TH = std::max(ih, th);
        break;
    case kImageAbove:
        TW = std::max(iw, tw);
        TH = th + ih;
        break;
    case kImageOnly:
        TW = iw;
        TH = ih;
        break;
    case kTextOnly:
        TW = tw;
        TH = th;
        break;
    default:
        // An unknown position leaves both rectangles and the total at zero, so DrawContent draws
        // neither part.
        return out;
    }
    out.total = Vector2f(TW, TH);
    // Rounded to a whole unit after alignment and offset. Content larger than its rectangle makes
    // the difference negative, so centred content sticks out equally on both sides and
    // right-aligned content to the left.
    const float X =
        std::floor(c.x + HorizontalFactor(alignment) * (c.width - TW) + offset.x + 0.5f);
    const float Y = std::floor(c.y + VerticalFactor(alignment) * (c.height - TH) + offset.y + 0.5f);
    switch (p) {
    case kImageLeft:
        // A part without size keeps its zero rectangle; DrawContent tests that width before
        // drawing.
        if (iw > 0)
            out.image = Rectf(X, Y + (TH - ih) / 2, iw, ih);
        if (tw > 0)
            out.text = Rectf(iw > 0 ? X + iw + 1 : X, Y + (TH - th) / 2, tw, th);
        break;
    case kImageAbove:
        if (iw > 0)
            out.image = Rectf(std::floor(X + (TW - iw) / 2 + 0.5f), Y, iw, ih);
        if (tw > 0)
            out.text = Rectf(std::floor(X + (TW - tw) / 2 + 0.5f), Y + ih, tw, th);
        break;
    case kImageOnly:
        if (iw > 0)
            out.image = Rectf(std::floor(X + (TW - iw) / 2 + 0.5f), Y, iw, ih);
        break;
    default:
        if (tw > 0)
            out.text = Rectf(X, Y, tw, th);
        break;
    }
    return out;
}

// Later checks override earlier ones: hover, then keyboard focus, then active. A special state
// counts only if it has a background texture, so one that changes just the text colour is not
// chosen.
GUIStyleState& GUIStyle::GetStyleState(const GUIState& state, bool isHover, bool isActive, bool on,
                                       bool hasKeyboardFocus) {
    GUIStyleState& hover = on ? m_OnHover : m_Hover;
    GUIStyleState& active = on ? m_OnActive : m_Active;
    GUIStyleState& focused = on ? m_OnFocused : m_Focused;
    GUIStyleState* candidate = nullptr;
    if (isHover && HasBackground(hover))
        candidate = &hover;
    // With focus but no focused background, the hover background stands in, whether or not the
    // pointer is over the control; with neither, the normal state is used.
    if (hasKeyboardFocus) {
        if (HasBackground(focused))
            candidate = &focused;
        else if (HasBackground(hover))
            candidate = &hover;
        else
            candidate = nullptr;
    }
    // Needs hover as well, so a pressed control stops looking pressed while the pointer is dragged
    // off it.
    if (isActive && isHover && HasBackground(active))
        candidate = &active;
    if (!state.enabled)
        candidate = &m_Normal;
    // A disabled control fails this test and ends up in m_OnNormal or m_Normal below.
    if (candidate != nullptr && HasBackground(*candidate) && state.enabled)
        return *candidate;
    if (!on)
        return m_Normal;
    // A style without a separate on look falls back to m_Normal, text colour included.
    return HasBackground(m_OnNormal) ? m_OnNormal : m_Normal;
}

TextMeshGenerator* GUIStyle::GetTextMeshForDraw(const Rectf& rect, const GUIContent& content,
                                                ColorRGBA32 color) {
    return GetGUITextMesh(MinusPadding(rect, m_Padding), content, GetCurrentFont(), m_Alignment,
                          m_WordWrap, m_RichText, color, m_FontSize, m_FontStyle, m_ImagePosition);
}

TextMeshGenerator* GUIStyle::GetTextMeshForMeasure(const Rectf& rect, const GUIContent& content) {
    const GUIState* state = GetGUIStatePtr();
    ColorRGBAf color = m_Normal.m_TextColor;
    if (state != nullptr) {
        // Applies the tints and the halved alpha as DrawContent does for the normal state, since
        // the colour is part of the mesh request. Without a GUI state the plain text colour is
        // used, so measuring works outside a GUI pass.
        color = Multiply(Multiply(color, state->tintColor), state->contentTintColor);
        if (!state->enabled)
            color.a *= 0.5f;
    }
    return GetTextMeshForDraw(rect, content, To32(color));
}

void GUIStyle::Draw(GUIState& state, const Rectf& r, const GUIContent& content, bool isHover,
                    bool isActive, bool on, bool hasKeyboardFocus) {
    const float width = m_FixedWidth != 0 ? m_FixedWidth : r.width;
    const float height = m_FixedHeight != 0 ? m_FixedHeight : r.height;
    // Both edges are rounded rather than the size, so touching rectangles still touch. With x 10.4
    // and width 20.3 the edges are 10 and 31, and a neighbour starting at 30.7 begins at 31 too.
    const float x0 = std::floor(r.x + 0.5f), x1 = std::floor(r.x + width + 0.5f);
    const float y0 = std::floor(r.y + 0.5f), y1 = std::floor(r.y + height + 0.5f);
    const Rectf d(x0, y0, x1 - x0, y1 - y0);
    const Rectf& v = state.clip.visibleRect;
    // Skips controls wholly above or below the visible area before any mesh is requested, which
    // matters in long scrolled lists. There is no such test sideways; the clip rectangle takes
    // care of that.
    if (y1 < v.y || y0 > v.y + v.height)
        return;
    // Turning hover off here also turns off the active look, because GetStyleState asks for both.
    isHover = isHover && state.shared->hoverAllowed;
    const GUIStyleState& s = GetStyleState(state, isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(state, d, s);
    DrawContent(state, d, content, s);
}

void GUIStyle::DrawBackground(GUIState& state, const Rectf& d, const GUIStyleState& s) {
    SetGUIClipRect(state.clip.visibleRect);
    Texture* background = ResolveBackground(s);
    if (background == nullptr)
        return;
    ColorRGBAf color = Multiply(state.tintColor, state.backgroundColor);
    if (!state.enabled)
        color.a *= 0.5f;
    // Overflow enlarges the painted background alone; content placement still uses d. Overflow 2
    // on each side turns (10, 10, 100, 20) into (8, 8, 104, 24).
    const Rectf grown(d.x - float(m_Overflow.m_Left), d.y - float(m_Overflow.m_Top),
                      d.width + float(m_Overflow.Horizontal()),
                      d.height + float(m_Overflow.Vertical()));
    GUIRenderServicesSlot().Get().DrawTexture(grown, *background, To32(color), m_Border.m_Left,
                                              m_Border.m_Right, m_Border.m_Top, m_Border.m_Bottom);
}

void GUIStyle::DrawContent(GUIState& state, const Rectf& d, const GUIContent& content,
                           const GUIStyleState& s) {
    const Rectf& v = state.clip.visibleRect;
    GUIRenderServices& render = GUIRenderServicesSlot().Get();
    ColorRGBAf imageColor = Multiply(state.tintColor, state.contentTintColor);
    ColorRGBAf textColor = Multiply(s.m_TextColor, imageColor);
    if (!state.enabled) {
        imageColor.a *= 0.5f;
        textColor.a *= 0.5f;
    }
    TextMeshGenerator* entry = nullptr;
    Vector2f textSize(0, 0);
    if (m_ImagePosition != kImageOnly && !content.text.Empty()) {
        // Takes d rather than the padded rectangle, because GetTextMeshForDraw removes the padding
        // itself and it would otherwise be taken off twice.
        entry = GetTextMeshForDraw(d, content, To32(textColor));
        if (entry != nullptr)
            textSize = Vector2f(entry->GetRect().width, entry->GetRect().height);
    }
    Texture* image = m_ImagePosition != kTextOnly ? content.GetImage() : nullptr;
    const Vector2f imageSize = image != nullptr ? ImageSize(content) : Vector2f(0, 0);
    const Rectf c = MinusPadding(d, m_Padding);
    const ContentRects rects =
        CalcContentRects(c, imageSize, textSize, m_ImagePosition, m_Alignment, m_ContentOffset);
    bool ownClip = false;
    // A narrower clip is set up only when clipping is on and the content does not fit; otherwise
    // the visible rectangle is enough.
    if (m_TextClipping != 0 && (rects.total.x > c.width || rects.total.y > c.height)) {
        const float cx = c.x + m_ContentOffset.x + m_ClipOffset.x;
        const float cy = c.y + m_ContentOffset.y + m_ClipOffset.y;
        // Intersects the padded rectangle, moved by both offsets, with the visible one, so a
        // style's own clip cannot show anything outside its parent's. The clip holds for the image
        // as well as the text.
        const float left = std::max(cx, v.x), top = std::max(cy, v.y);
        const float right = std::min(cx + c.width, v.x + v.width);
        const float bottom = std::min(cy + c.height, v.y + v.height);
        const Rectf clipRect(left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f));
        // Nothing would show. Returning before the clip is changed leaves the one DrawBackground
        // set in force.
        if (clipRect.width <= 0 || clipRect.height <= 0)
            return;
        SetGUIClipRect(clipRect);
        ownClip = true;
    } else {
        SetGUIClipRect(v);
    }
    if (rects.text.width != 0 && entry != nullptr)
        DrawText(rects.text, *entry);
    // Zero borders mean no slicing: the whole image is stretched into its rectangle. It is drawn
    // after the text, so it lies on top where they overlap.
    if (rects.image.width != 0 && image != nullptr)
        render.DrawTexture(rects.image, *image, To32(imageColor), 0, 0, 0, 0);
    // The clip rectangle outlives this call, so the narrowed one must be undone before the next
    // control draws.
    if (ownClip)
        SetGUIClipRect(v);
}

void GUIStyle::DrawText(const Rectf& textRect, TextMeshGenerator& entry) {
    GUIRenderServicesSlot().Get().DrawText(textRect, entry, GetCurrentFont());
}

// Works out the interaction flags from the current event and the hot and keyboard controls, then
// draws. Precondition: state.currentEvent is set, since the mouse position is read from it at
// once.
void GUIStyle::DrawWithState(GUIState& state, const Rectf& r, const GUIContent& content, int32_t c,
                             bool on) {
    const Vector2f mouse = state.currentEvent->mousePosition;
    const bool inRect = RectContainsPoint(r, mouse);
    const int32_t hot = state.shared->hotControl;
    bool isHover = false, contains = false;
    if (inRect && state.clip.mouseInside) {
        // Any control drawn under the pointer claims the mouse for the GUI, even a disabled one.
        state.guiOwnsMouse = true;
        // While another control is hot this one shows no hover, so dragging a slider across
        // buttons does not light them up.
        isHover = hot == c || hot == 0;
        contains = true;
    }
    const bool isActive = hot == c && state.enabled && inRect;
    const bool hasKeyboardFocus = state.keyboardControl == c && state.enabled && state.focusShown;
    Draw(state, r, content, isHover, isActive, on, hasKeyboardFocus);
    // Done after Draw, so it also happens for controls Draw skipped. A later control under the
    // pointer replaces an earlier one's text. The hot control sets its tooltip even with the
    // pointer elsewhere.
    if (!content.tooltip.Empty()) {
        if (contains || isActive || hot == c)
            state.SetHoverTooltip(content.tooltip);
        if (hasKeyboardFocus)
            state.SetFocusTooltip(content.tooltip);
    }
}

Vector2f GUIStyle::CalcSize(const GUIContent& content) {
    // Two fixed sizes settle the result without building a text mesh.
    if (m_FixedWidth != 0 && m_FixedHeight != 0)
        return Vector2f(m_FixedWidth, m_FixedHeight);
    Vector2f text(0, 0);
    if (!content.text.Empty() && m_ImagePosition != kImageOnly) {
        if (TextMeshGenerator* entry = GetTextMeshForMeasure(Rectf(0, 0, 0, 0), content))
            text = Vector2f(entry->GetRect().width, entry->GetRect().height);
    }
    const Vector2f image = m_ImagePosition != kTextOnly ? ImageSize(content) : Vector2f(0, 0);
    Vector2f size(0, 0);
    switch (m_ImagePosition) {
    case kImageLeft:
        size = Vector2f(text.x + image.x, std::max(text.y, image.y));
        break;
    case kImageAbove:
        size = Vector2f(std::max(text.x, image.x), text.y + image.y);
        break;
    case kImageOnly:
        size = image;
        break;
    case kTextOnly:
        size = text;
        break;
    default:
        break;
    }
    // Without text or image the control still gets one line of height, so an empty text field does
    // not collapse to its padding.
    if (m_ImagePosition != kImageOnly && content.text.Empty() && content.GetImage() == nullptr)
        size.y = GetLineHeight();
    // A fixed size already includes the padding, so padding is added to measured sizes alone. Text
    // 50 by 16 beside a 20 by 20 image with padding 4 all round gives 70 by 20, then 78 by 28.
    size.x = m_FixedWidth != 0 ? m_FixedWidth : size.x + float(m_Padding.Horizontal());
    size.y = m_FixedHeight != 0 ? m_FixedHeight : size.y + float(m_Padding.Vertical());
    return size;
}

float GUIStyle::CalcHeight(const GUIContent& content, float width) {
    if (m_FixedHeight != 0)
        return m_FixedHeight;
    const float ih = ImageSize(content).y;
    float th = 0;
    // width is the outer width: the mesh request takes the padding off before wrapping, so 100
    // with padding 4 and 4 wraps at 92. The large height keeps it from being what limits a normal
    // left-hand image in the wrap width.
    if (TextMeshGenerator* entry = GetTextMeshForMeasure(Rectf(0, 0, width, 1000), content))
        th = entry->GetRect().height;
    float h = 0;
    switch (m_ImagePosition) {
    case kImageLeft:
        h = std::max(th, ih);
        break;
    case kImageAbove:
        h = ih + th;
        break;
    case kImageOnly:
        h = ih;
        break;
    case kTextOnly:
        h = th;
        break;
    default:
        break;
    }
    return h + float(m_Padding.Vertical());
}

void GUIStyle::CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) {
    if (m_FixedWidth != 0) {
        minWidth = maxWidth = m_FixedWidth;
        return;
    }
    const bool ownFont = GetFont() != nullptr;
    // Asks for the mesh with wrap width 0 whatever m_WordWrap says, because the maximum is the
    // width of the text laid out unwrapped.
    TextMeshGenerator& entry = TextMeshGenerator::Get(
        content.text, GetCurrentFont(), m_Alignment, 3, 0, 16, 1, m_RichText, true,
        ColorRGBA32(255, 255, 255, 255), ownFont ? m_FontSize : 0, ownFont ? m_FontStyle : 0);
    const float textWidth = entry.GetRect().width;
    maxWidth = textWidth;
    // Wrapping text can be squeezed down to 32, but shorter text keeps its own width. Text 200
    // wide with padding 4 and 4 gives 40 and 208 when wrapping, and 208 for both when not.
    minWidth = (m_WordWrap && textWidth > 32) ? 32.0f : textWidth;
    if (Texture* image = content.GetImage()) {
        const float iw = float(image->GetDataWidth());
        switch (m_ImagePosition) {
        case kImageOnly:
            minWidth = maxWidth = iw;
            break;
        // An image above the text shares its column, so the wider of the two counts; an image to
        // the left adds its width to both limits.
        case kImageAbove:
            minWidth = std::max(minWidth, iw);
            maxWidth = std::max(maxWidth, iw);
            break;
        case kImageLeft:
            minWidth += iw;
            maxWidth += iw;
            break;
        default:
            break;
        }
    }
    minWidth += float(m_Padding.Horizontal());
    maxWidth += float(m_Padding.Horizontal());
}

Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& r, const GUIContent& content, int index) {
    TextMeshGenerator* entry = GetTextMeshForMeasure(r, content);
    if (entry == nullptr)
        return Vector2f(0, 0);
    // The mesh is asked for with the same padded rectangle it was built for, so the index is found
    // in the same line breaks. The style's offsets are not part of that rectangle and are added
    // afterwards.
    const Vector2f p = entry->GetCursorPosition(MinusPadding(r, m_Padding), index);
    return Vector2f(p.x + m_ContentOffset.x + m_ClipOffset.x,
                    p.y + m_ContentOffset.y + m_ClipOffset.y);
}

float GUIStyle::GetLineHeight() const {
    Font* font = GetCurrentFont();
    // With no font at all, not even the built-in one, the height is 0, and CalcSize then gives
    // empty content just its vertical padding.
    return font != nullptr ? font->GetLineSpacing(m_FontSize) : 0.0f;
}
