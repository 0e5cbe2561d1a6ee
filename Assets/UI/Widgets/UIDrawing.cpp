// Widget geometry and the panels' draw calls: each panel turns its widgets into quads in its
// own space and hands runs of one material to draw-call objects (a hidden child with a mesh
// filter, a mesh renderer and a dynamic mesh) that the UI camera draws in render-queue order.
#include "UI/Widgets/LabelMarkup.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UICoveredQuads.h"
#include "UI/Widgets/UIGeometry.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Meshes/Renderers.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Object.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Resources/Resources.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Text/Font.h"
#include "engine-api/Text/TextGenerator.h"
#include "engine-api/Text/TextRecords.h"
#include "engine-api/Textures/Texture2D.h"
#include "engine-api/Values/Matrix4x4.h"
#include "engine-api/Values/Quaternion.h"
#include "ferrox/runtime/String.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

std::vector<std::pair<std::size_t, std::size_t>> SplitQuads(std::size_t vertexCount,
                                                            std::size_t maxVertices) {
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    const std::size_t most = maxVertices - maxVertices % 4;
    if (most == 0)
        return parts;
    for (std::size_t first = 0; first < vertexCount; first += most)
        parts.emplace_back(first, std::min(most, vertexCount - first));
    return parts;
}

void UIWidget::OnFill(UIGeometry&) {}

namespace {

void AddQuad(UIGeometry& geometry, float x0, float y0, float x1, float y1, float u0, float v0,
             float u1, float v1, OndraEngine::Color32 colour) {
    geometry.verts.insert(geometry.verts.end(),
                          {{x0, y0, 0.0f}, {x0, y1, 0.0f}, {x1, y1, 0.0f}, {x1, y0, 0.0f}});
    geometry.uvs.insert(geometry.uvs.end(), {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}});
    geometry.cols.insert(geometry.cols.end(), {colour, colour, colour, colour});
}

// Scales two borders down so that they fit into `size` together.
void FitBorders(float& first, float& second, float size) {
    first = std::max(first, 0.0f);
    second = std::max(second, 0.0f);
    const float sum = first + second;
    if (sum > size && sum > 0.0f) {
        const float scale = std::max(size, 0.0f) / sum;
        first *= scale;
        second *= scale;
    }
}

// A convex polygon of the picture: positions with their picture coordinates.
struct PicturePoint {
    float x, y, u, v;
};

// Keeps the part of a convex polygon on the clockwise side of the ray from (ox, oy) along
// `angle` (radians clockwise from straight up), or on its other side when `clockwise` is false.
std::vector<PicturePoint> CutByRay(const std::vector<PicturePoint>& polygon, float ox, float oy,
                                   float angle, bool clockwise) {
    const float dx = std::sin(angle), dy = std::cos(angle);
    // Negative on the clockwise side.
    auto side = [&](const PicturePoint& p) {
        const float cross = dx * (p.y - oy) - dy * (p.x - ox);
        return clockwise ? cross : -cross;
    };
    std::vector<PicturePoint> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const PicturePoint& a = polygon[i];
        const PicturePoint& b = polygon[(i + 1) % polygon.size()];
        const float sa = side(a), sb = side(b);
        if (sa <= 0.0f)
            kept.push_back(a);
        if ((sa < 0.0f && sb > 0.0f) || (sa > 0.0f && sb < 0.0f)) {
            const float t = sa / (sa - sb);
            kept.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                            a.v + (b.v - a.v) * t});
        }
    }
    return kept;
}

// A convex polygon as quads: a fan from its first corner, two triangles a quad (the last one
// repeats its final corner when one triangle is left).
void AddPolygon(UIGeometry& geometry, const std::vector<PicturePoint>& polygon,
                OndraEngine::Color32 colour) {
    for (std::size_t i = 1; i + 1 < polygon.size(); i += 2) {
        const PicturePoint corners[4] = {polygon[0], polygon[i], polygon[i + 1],
                                         polygon[std::min(i + 2, polygon.size() - 1)]};
        for (const PicturePoint& p : corners) {
            geometry.verts.push_back({p.x, p.y, 0.0f});
            geometry.uvs.push_back({p.u, p.v});
            geometry.cols.push_back(colour);
        }
    }
}

} // namespace

void UIBasicSprite::FillPicture(UIGeometry& geometry, OndraEngine::Vector4 uv,
                                OndraEngine::Vector4 inner, OndraEngine::Vector4 border,
                                OndraEngine::Vector2 pictureSize) {
    const OndraEngine::Vector2 offset = get_pivotOffset();
    float x0 = -offset.x * static_cast<float>(mWidth);
    float y0 = -offset.y * static_cast<float>(mHeight);
    float x1 = x0 + static_cast<float>(mWidth);
    float y1 = y0 + static_cast<float>(mHeight);
    float u0 = uv.x, v0 = uv.y, u1 = uv.z, v1 = uv.w;
    const bool flipX = mFlip == Flip::Horizontally || mFlip == Flip::Both;
    const bool flipY = mFlip == Flip::Vertically || mFlip == Flip::Both;
    if (flipX)
        std::swap(u0, u1);
    if (flipY)
        std::swap(v0, v1);
    const OndraEngine::Color32 colour(mColor);
    const bool sliced = mType == Type::Sliced &&
                        (border.x > 0.0f || border.y > 0.0f || border.z > 0.0f || border.w > 0.0f);
    if (sliced) {
        float iu0 = inner.x, iv0 = inner.y, iu1 = inner.z, iv1 = inner.w;
        float left = border.x, bottom = border.y, right = border.z, top = border.w;
        // A flip mirrors the picture: its left border ends up on the right.
        if (flipX) {
            std::swap(iu0, iu1);
            std::swap(left, right);
        }
        if (flipY) {
            std::swap(iv0, iv1);
            std::swap(bottom, top);
        }
        FitBorders(left, right, x1 - x0);
        FitBorders(bottom, top, y1 - y0);
        const float xs[4] = {x0, x0 + left, x1 - right, x1};
        const float ys[4] = {y0, y0 + bottom, y1 - top, y1};
        const float us[4] = {u0, iu0, iu1, u1};
        const float vs[4] = {v0, iv0, iv1, v1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    AddQuad(geometry, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1],
                            vs[j + 1], colour);
        return;
    }
    if (mType == Type::Filled) {
        const float amount = std::clamp(mFillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f)
            return;
        // Inverted fills grow from the right (top) end instead of the left (bottom) one.
        auto cut = [&](float& p0, float& p1, float& t0, float& t1) {
            if (mInvert) {
                p0 = p1 - (p1 - p0) * amount;
                t0 = t1 - (t1 - t0) * amount;
            } else {
                p1 = p0 + (p1 - p0) * amount;
                t1 = t0 + (t1 - t0) * amount;
            }
        };
        if (mFillDirection == FillDirection::Horizontal) {
            cut(x0, x1, u0, u1);
        } else if (mFillDirection == FillDirection::Vertical) {
            cut(y0, y1, v0, v1);
        } else if (amount < 1.0f) {
            FillRadial(geometry, {x0, y0, x1, y1}, {u0, v0, u1, v1}, amount, colour);
            return;
        }
    }
    if (mType == Type::Tiled && pictureSize.x > 0.0f && pictureSize.y > 0.0f) {
        // Whole pictures from the bottom left; the last column and row show their share.
        const float tileW = pictureSize.x, tileH = pictureSize.y;
        const float columns = std::ceil((x1 - x0) / tileW), rows = std::ceil((y1 - y0) / tileH);
        // A widget of a million tiles is a mistake of the scene, not a reason to stall.
        if (columns * rows <= 1.0e6f) {
            for (float y = y0; y < y1; y += tileH) {
                const float yTop = std::min(y + tileH, y1);
                const float vTop = v0 + (v1 - v0) * (yTop - y) / tileH;
                for (float x = x0; x < x1; x += tileW) {
                    const float xRight = std::min(x + tileW, x1);
                    const float uRight = u0 + (u1 - u0) * (xRight - x) / tileW;
                    AddQuad(geometry, x, y, xRight, yTop, u0, v0, uRight, vTop, colour);
                }
            }
            return;
        }
    }
    AddQuad(geometry, x0, y0, x1, y1, u0, v0, u1, v1, colour);
}

void UIBasicSprite::FillRadial(UIGeometry& geometry, OndraEngine::Vector4 box,
                               OndraEngine::Vector4 uv, float amount, OndraEngine::Color32 colour) {
    constexpr float kPi = 3.14159265358979f;
    const float x0 = box.x, y0 = box.y, x1 = box.z, y1 = box.w;
    const std::vector<PicturePoint> rect = {
        {x0, y0, uv.x, uv.y}, {x0, y1, uv.x, uv.w}, {x1, y1, uv.z, uv.w}, {x1, y0, uv.z, uv.y}};
    // Centre, start (clockwise from up) and the whole sweep of each kind.
    float ox = (x0 + x1) * 0.5f, oy = (y0 + y1) * 0.5f, start = 0.0f, whole = 2.0f * kPi;
    if (mFillDirection == FillDirection::Radial90) {
        ox = x0;
        oy = y0;
        whole = 0.5f * kPi;
    } else if (mFillDirection == FillDirection::Radial180) {
        oy = y0;
        start = -0.5f * kPi;
        whole = kPi;
    }
    const float sweep = whole * amount;
    float from = start, to = start + sweep;
    if (mInvert) {
        from = start + whole - sweep;
        to = start + whole;
    }
    // A wedge wider than half a turn is two wedges.
    for (float a = from; a < to; a += kPi) {
        const float b = std::min(a + kPi, to);
        std::vector<PicturePoint> piece = CutByRay(rect, ox, oy, a, true);
        piece = CutByRay(piece, ox, oy, b, false);
        AddPolygon(geometry, piece, colour);
    }
}

void UISprite::OnFill(UIGeometry& geometry) {
    ferrox::Ref<OndraEngine::Material> material = get_material();
    if (!OndraEngine::IsAlive(material) || !mAtlas)
        return;
    ferrox::Ref<UISpriteData> sprite = mAtlas->GetSprite(mSpriteName.Get());
    ferrox::Ref<OndraEngine::Texture> texture = material->get_mainTexture();
    if (!sprite || !OndraEngine::IsAlive(texture))
        return;
    const float w = static_cast<float>(std::max(texture->get_width(), 1));
    const float h = static_cast<float>(std::max(texture->get_height(), 1));
    // Atlas rectangles count rows from the top; picture coordinates from the bottom.
    const auto fx = [w](std::int32_t px) { return static_cast<float>(px) / w; };
    const auto fy = [h](std::int32_t row) { return 1.0f - static_cast<float>(row) / h; };
    const std::int32_t left = sprite->x, right = sprite->x + sprite->width;
    const std::int32_t top = sprite->y, bottom = sprite->y + sprite->height;
    FillPicture(geometry, {fx(left), fy(bottom), fx(right), fy(top)},
                {fx(left + sprite->borderLeft), fy(bottom - sprite->borderBottom),
                 fx(right - sprite->borderRight), fy(top + sprite->borderTop)},
                {static_cast<float>(sprite->borderLeft), static_cast<float>(sprite->borderBottom),
                 static_cast<float>(sprite->borderRight), static_cast<float>(sprite->borderTop)},
                {static_cast<float>(sprite->width), static_cast<float>(sprite->height)});
}

ferrox::Ref<OndraEngine::Material> UITexture::get_material() {
    if (mMat)
        return mMat;
    if (!OndraEngine::IsAlive(mShader) || !OndraEngine::IsAlive(mTexture))
        return nullptr;
    if (!OndraEngine::IsAlive(m_Made) || m_Made->get_shader().Get() != mShader.Get()) {
        m_Made = OndraEngine::Material::New(mShader.Get());
        m_Made->set_hideFlags(OndraEngine::HideFlags::DontSave);
    }
    if (m_Made->get_mainTexture().Get() != mTexture.Get())
        m_Made->set_mainTexture(mTexture.Get());
    return m_Made;
}

void UITexture::OnFill(UIGeometry& geometry) {
    ferrox::Ref<OndraEngine::Material> material = get_material();
    if (!OndraEngine::IsAlive(material))
        return;
    // The border counts pixels of the texture (left, bottom, right, top).
    ferrox::Ref<OndraEngine::Texture> texture =
        OndraEngine::IsAlive(mTexture) ? mTexture : material->get_mainTexture();
    const bool known = OndraEngine::IsAlive(texture);
    const float w = static_cast<float>(known ? std::max(texture->get_width(), 1) : 1);
    const float h = static_cast<float>(known ? std::max(texture->get_height(), 1) : 1);
    const OndraEngine::Vector4 uv{mRect.m_XMin, mRect.m_YMin, mRect.m_XMin + mRect.m_Width,
                                  mRect.m_YMin + mRect.m_Height};
    FillPicture(
        geometry, uv,
        {uv.x + mBorder.x / w, uv.y + mBorder.y / h, uv.z - mBorder.z / w, uv.w - mBorder.w / h},
        mBorder,
        {known ? w * std::abs(mRect.m_Width) : 0.0f, known ? h * std::abs(mRect.m_Height) : 0.0f});
}

namespace {

// Italic characters lean by this share of their height; bold ones are drawn twice, the copy
// this many units to the right.
constexpr float kItalicSlant = 0.2f;
constexpr float kBoldOffset = 1.0f;
// Sub- and superscript: three quarters of the size, the baseline a fifth of the size lower or
// a third of it higher.
constexpr float kSubscriptScale = 0.75f;
constexpr float kSubscriptDrop = 0.2f;
constexpr float kSuperscriptRise = 0.33f;
// Glyphs with a solid middle, the first the font has gives the texel a strike line is drawn
// with: a full block, an em dash, a low line, a hyphen.
constexpr char16_t kSolidGlyphs[] = u"\u2588\u2014_-";

std::int32_t SubscriptSize(std::int32_t size) {
    return std::max(1, static_cast<std::int32_t>(std::lround(size * kSubscriptScale)));
}

// A glyph as the text generator places it from the font's record at one size: x from the
// pen, y above the cursor (y0 takes the record's far uv row, y1 its near one).
struct GlyphPlace {
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    OndraEngine::Rect uv{0, 0, 0, 0};
    bool flipped = false;
};

bool PlaceGlyph(OndraEngine::Font& font, char16_t c, std::int32_t size,
                OndraEngine::FontStyle style, GlyphPlace& out) {
    OndraEngine::CharacterInfo info{};
    if (!font.GetCharacterInfo(c, &info, size, style))
        return false;
    const float x = std::round(info.vert.x()), y = std::round(info.vert.y());
    out.x0 = x;
    out.x1 = x + std::round(info.vert.width());
    out.y0 = y;
    out.y1 = y + std::round(info.vert.height());
    out.uv = info.uv;
    out.flipped = info.flipped;
    return true;
}

// The middle of the first solid glyph the font has at that size, on its texture.
bool SolidTexel(OndraEngine::Font& font, std::int32_t size, OndraEngine::FontStyle style,
                OndraEngine::Vector2& texel) {
    for (const char16_t c : std::u16string_view(kSolidGlyphs)) {
        OndraEngine::CharacterInfo info{};
        if (!font.GetCharacterInfo(c, &info, size, style))
            continue;
        if (info.uv.width() == 0.0f || info.uv.height() == 0.0f)
            continue;
        texel = {info.uv.x() + info.uv.width() * 0.5f, info.uv.y() + info.uv.height() * 0.5f};
        return true;
    }
    return false;
}

OndraEngine::TextGenerationSettings LabelSettings(UILabel& label, OndraEngine::Font* font);
float LineLimit(const UILabel& label, System::String* text, OndraEngine::TextGenerationSettings s);
void FitToText(UILabel& label, System::String* text, OndraEngine::Font* font);

} // namespace

UILabel::Shown UILabel::ShownText() {
    // The colour of each character of the text the generator lays out (markup gone): the
    // label's own outside colour tags and inside [c], the tag's within them.
    const OndraEngine::Color32 tint(mColor);
    Shown shown;
    std::u16string plain;
    for (const Vorn::UI::Widgets::MarkupRun& run :
         Vorn::UI::Widgets::ParseMarkup(mText->View(), {tint.r, tint.g, tint.b, 255}, mEncoding)) {
        OndraEngine::Color32 c(run.color.r, run.color.g, run.color.b,
                               static_cast<std::uint8_t>((run.color.a * tint.a + 127) / 255));
        if (run.ignoreColor)
            c = tint;
        plain += run.text;
        shown.colours.insert(shown.colours.end(), run.text.size(), c);
        const std::uint8_t style = static_cast<std::uint8_t>(
            (run.bold ? kShownBold : 0) | (run.italic ? kShownItalic : 0) |
            (run.strike ? kShownStrike : 0) | (run.underline ? kShownUnderline : 0) |
            (run.script == 1 ? kShownSubscript : 0) | (run.script == 2 ? kShownSuperscript : 0));
        shown.styles.insert(shown.styles.end(), run.text.size(), style);
    }
    shown.text = ferrox::NewStringUtf16(plain);
    return shown;
}

namespace {

OndraEngine::TextGenerationSettings LabelSettings(UILabel& label, OndraEngine::Font* font) {
    using Overflow = UILabel::Overflow;
    const UILabel::Overflow mOverflow = label.mOverflow;
    OndraEngine::TextGenerationSettings s{};
    s.font = font;
    s.color = label.mColor;
    s.fontSize = label.mFontSize;
    s.lineSpacing = 1.0f;
    s.scaleFactor = 1.0f;
    s.fontStyle = static_cast<OndraEngine::FontStyle>(std::clamp(label.mFontStyle, 0, 3));
    // Shown text is never the generator's markup: other players' text stays literal.
    s.richText = false;
    // Anchors follow the pivot's order (upper left .. lower right); the alignment moves the
    // column.
    std::int32_t anchor = static_cast<std::int32_t>(label.mPivot);
    if (label.mAlignment == UILabelAlignment::Left ||
        label.mAlignment == UILabelAlignment::Justified)
        anchor = anchor / 3 * 3;
    else if (label.mAlignment == UILabelAlignment::Center)
        anchor = anchor / 3 * 3 + 1;
    else if (label.mAlignment == UILabelAlignment::Right)
        anchor = anchor / 3 * 3 + 2;
    s.textAnchor = static_cast<OndraEngine::TextAnchor>(anchor);
    s.resizeTextForBestFit = mOverflow == Overflow::ShrinkContent;
    s.resizeTextMinSize = 1;
    s.resizeTextMaxSize = label.mFontSize;
    s.updateBounds = true;
    s.verticalOverflow = mOverflow == Overflow::ShrinkContent || mOverflow == Overflow::ClampContent
                             ? OndraEngine::VerticalWrapMode::Truncate
                             : OndraEngine::VerticalWrapMode::Overflow;
    s.horizontalOverflow = mOverflow == Overflow::ResizeFreely
                               ? OndraEngine::HorizontalWrapMode::Overflow
                               : OndraEngine::HorizontalWrapMode::Wrap;
    s.generationExtents = {static_cast<float>(label.mWidth), static_cast<float>(label.mHeight)};
    s.pivot = label.get_pivotOffset();
    return s;
}

float LineLimit(const UILabel& label, System::String* text, OndraEngine::TextGenerationSettings s) {
    if (label.mMaxLineCount <= 0)
        return std::numeric_limits<float>::infinity();
    // The lines the text takes at the label's width (all of them: nothing truncated, no best
    // fit), each as high as the others in one font and size.
    s.verticalOverflow = OndraEngine::VerticalWrapMode::Overflow;
    s.resizeTextForBestFit = false;
    auto generator = OndraEngine::TextGenerator::New();
    if (!generator->Populate(text, s))
        return std::numeric_limits<float>::infinity();
    const std::int32_t lines = generator->get_lineCount();
    if (lines <= label.mMaxLineCount)
        return std::numeric_limits<float>::infinity();
    const float height = generator->GetPreferredHeight(text, s);
    return std::ceil(height / static_cast<float>(lines) * static_cast<float>(label.mMaxLineCount));
}

void FitToText(UILabel& label, System::String* text, OndraEngine::Font* font) {
    using Overflow = UILabel::Overflow;
    const UILabel::Overflow mOverflow = label.mOverflow;
    if (mOverflow != Overflow::ResizeFreely && mOverflow != Overflow::ResizeHeight)
        return;
    OndraEngine::TextGenerationSettings s = LabelSettings(label, font);
    auto generator = OndraEngine::TextGenerator::New();
    // The fields are set directly: the caller lays the text out next (or has it marked).
    if (mOverflow == Overflow::ResizeFreely) {
        const float width = generator->GetPreferredWidth(text, s);
        label.mWidth = std::max(static_cast<std::int32_t>(std::ceil(width)), 2);
        s.generationExtents.x = static_cast<float>(label.mWidth);
    }
    float height = generator->GetPreferredHeight(text, s);
    height = std::min(height, LineLimit(label, text, s));
    label.mHeight = std::max(static_cast<std::int32_t>(std::ceil(height)), 2);
}

} // namespace

void UILabel::ProcessText() {
    if (mOverflow != Overflow::ResizeFreely && mOverflow != Overflow::ResizeHeight)
        return;
    ferrox::Ref<OndraEngine::Font> font = get_drawingFont();
    if (!font || !mText || mText->GetLength() == 0)
        return;
    const std::int32_t width = mWidth, height = mHeight;
    FitToText(*this, ShownText().text.Get(), font.Get());
    if (width != mWidth || height != mHeight)
        MarkAsChanged();
}

void UILabel::OnFill(UIGeometry& geometry) {
    ferrox::Ref<OndraEngine::Font> font = get_drawingFont();
    if (!font || !mText || mText->GetLength() == 0)
        return;
    const OndraEngine::Color32 tint(mColor);
    const Shown shown = ShownText();
    const std::vector<OndraEngine::Color32>& colours = shown.colours;
    ferrox::StringRef text = shown.text;
    FitToText(*this, text.Get(), font.Get());
    OndraEngine::TextGenerationSettings s = LabelSettings(*this, font.Get());
    // A line limit cuts the box the text may fill to that many lines (the resized modes are
    // already that high); the lines below are dropped.
    const float limit = LineLimit(*this, text.Get(), s);
    if (limit <= s.generationExtents.y) {
        s.generationExtents.y = limit;
        s.verticalOverflow = OndraEngine::VerticalWrapMode::Truncate;
    }
    // Subscript glyphs come from the font at a smaller size, and the lower-case "x" gives the
    // baseline and the height of a strike: both are asked for before the layout, so that a
    // texture rebuild they cause happens before the generator takes its glyphs.
    const std::vector<std::uint8_t>& styles = shown.styles;
    constexpr std::uint8_t kSmallScript = kShownSubscript | kShownSuperscript;
    constexpr std::uint8_t kLined = kShownStrike | kShownUnderline;
    const bool anySub = std::any_of(styles.begin(), styles.end(),
                                    [](std::uint8_t v) { return (v & kSmallScript) != 0; });
    const bool anyStrike =
        std::any_of(styles.begin(), styles.end(), [](std::uint8_t v) { return (v & kLined) != 0; });
    std::u16string subText;
    if (anySub)
        for (std::size_t i = 0; i < styles.size() && i < text->View().size(); ++i)
            if ((styles[i] & kSmallScript) != 0)
                subText += text->View()[i];
    auto request = [&](std::int32_t size) {
        if (!anySub && !anyStrike)
            return;
        const std::int32_t small = SubscriptSize(size);
        font->RequestCharactersInTexture(ferrox::NewStringUtf16(u"x").Get(), size, s.fontStyle);
        if (anySub) {
            font->RequestCharactersInTexture(ferrox::NewStringUtf16(u"x").Get(), small,
                                             s.fontStyle);
            font->RequestCharactersInTexture(ferrox::NewStringUtf16(subText).Get(), small,
                                             s.fontStyle);
        }
        if (anyStrike)
            font->RequestCharactersInTexture(ferrox::NewStringUtf16(kSolidGlyphs).Get(), size,
                                             s.fontStyle);
    };
    request(s.fontSize);
    auto generator = OndraEngine::TextGenerator::New();
    if (!generator->Populate(text.Get(), s))
        return;
    // Best fit may have laid the text out smaller.
    const std::int32_t size =
        s.resizeTextForBestFit ? generator->get_fontSizeUsedForBestFit() : s.fontSize;
    if (size != s.fontSize)
        request(size);
    auto verts = generator->get_verts();
    auto characters = generator->get_characters();
    auto lines = generator->get_lines();
    const std::int32_t count = verts ? verts->Count() / 4 * 4 : 0;
    const std::int32_t visible = generator->get_characterCountVisible();
    const std::size_t first = geometry.size();

    // The baseline and the top of the lower case above each character's cursor.
    GlyphPlace reference{};
    const bool hasReference = PlaceGlyph(*font, u'x', size, s.fontStyle, reference);
    const float baseline = std::min(reference.y0, reference.y1);
    const float xHeight = std::abs(reference.y1 - reference.y0);
    const std::int32_t smallSize = SubscriptSize(size);
    GlyphPlace smallReference{};
    const bool hasSmallReference =
        anySub && PlaceGlyph(*font, u'x', smallSize, s.fontStyle, smallReference);

    // Subscript characters advance less: the rest of their line moves left by what they
    // saved, and a centred or right-aligned line moves back by half or all of it.
    const auto characterCount = characters ? characters->Count() : 0;
    std::vector<float> dx(static_cast<std::size_t>(std::max(characterCount, 0)), 0.0f);
    std::vector<GlyphPlace> smallGlyphs(dx.size());
    std::vector<bool> smallFound(dx.size(), false);
    if (anySub && lines && characters) {
        const std::int32_t column = static_cast<std::int32_t>(s.textAnchor) % 3;
        const std::int32_t lineCount = lines->Count();
        for (std::int32_t l = 0; l < lineCount; ++l) {
            const std::int32_t from = std::max((*lines)[l].startCharIdx, 0);
            const std::int32_t to = l + 1 < lineCount ? (*lines)[l + 1].startCharIdx
                                                      : std::min(visible, characterCount);
            float saved = 0.0f;
            for (std::int32_t i = from; i < to && i < characterCount; ++i) {
                const auto at = static_cast<std::size_t>(i);
                dx[at] = -saved;
                if (at >= styles.size() || (styles[at] & kSmallScript) == 0)
                    continue;
                OndraEngine::CharacterInfo info{};
                const char16_t c = text->View()[at];
                if (!font->GetCharacterInfo(c, &info, smallSize, s.fontStyle))
                    continue;
                smallFound[at] = PlaceGlyph(*font, c, smallSize, s.fontStyle, smallGlyphs[at]);
                saved += (*characters)[i].charWidth - std::round(info.width);
            }
            const float back = column == 1 ? std::round(saved * 0.5f) : column == 2 ? saved : 0.0f;
            for (std::int32_t i = from; i < to && i < characterCount; ++i)
                dx[static_cast<std::size_t>(i)] += back;
        }
    }

    for (std::int32_t q = 0; q < count; q += 4) {
        // Characters without a glyph (the end of the text) come as quads without area.
        const OndraEngine::UIVertex a = (*verts)[q];
        const OndraEngine::UIVertex c = (*verts)[q + 2];
        if (a.position.x == c.position.x || a.position.y == c.position.y)
            continue;
        const auto character = static_cast<std::size_t>(q / 4);
        const OndraEngine::Color32 colour = character < colours.size() ? colours[character] : tint;
        const std::uint8_t style = character < styles.size() ? styles[character] : 0;
        const float shiftX = character < dx.size() ? dx[character] : 0.0f;
        // A sub- or superscript character: its smaller glyph on its own baseline.
        std::array<OndraEngine::UIVertex, 4> quad{(*verts)[q], (*verts)[q + 1], (*verts)[q + 2],
                                                  (*verts)[q + 3]};
        // Its baseline: a fifth of the size below the line's, or a third above it.
        const float shiftY = (style & kShownSuperscript) != 0 ? std::round(size * kSuperscriptRise)
                                                              : -std::round(size * kSubscriptDrop);
        if ((style & kSmallScript) != 0 && character < smallFound.size() && smallFound[character] &&
            hasReference && hasSmallReference) {
            const GlyphPlace& g = smallGlyphs[character];
            const OndraEngine::Vector2 pen =
                (*characters)[static_cast<std::int32_t>(character)].cursorPos;
            const float lift = (baseline + shiftY) - std::min(smallReference.y0, smallReference.y1);
            const float y0 = pen.y + lift + g.y0, y1 = pen.y + lift + g.y1;
            const float u0 = g.uv.x(), u1 = g.uv.x() + g.uv.width();
            const float v0 = g.uv.y(), v1 = g.uv.y() + g.uv.height();
            quad[0].position = {pen.x + g.x0, y0, 0.0f};
            quad[1].position = {pen.x + g.x1, y0, 0.0f};
            quad[2].position = {pen.x + g.x1, y1, 0.0f};
            quad[3].position = {pen.x + g.x0, y1, 0.0f};
            quad[0].uv0 = {u0, v1};
            quad[1].uv0 = {u1, v1};
            quad[2].uv0 = {u1, v0};
            quad[3].uv0 = {u0, v0};
            if (g.flipped)
                std::swap(quad[0].uv0, quad[2].uv0);
        } else if ((style & kSmallScript) != 0) {
            // No glyph at the smaller size: the full one, scaled about its bottom left.
            float left = quad[0].position.x, low = quad[0].position.y;
            for (const OndraEngine::UIVertex& v : quad) {
                left = std::min(left, v.position.x);
                low = std::min(low, v.position.y);
            }
            for (OndraEngine::UIVertex& v : quad) {
                v.position.x = left + (v.position.x - left) * kSubscriptScale;
                v.position.y = low + shiftY + (v.position.y - low) * kSubscriptScale;
            }
        }
        // Italic leans the glyph's top to the right around its bottom edge.
        float bottom = quad[0].position.y;
        for (std::size_t i = 1; i < 4; ++i)
            bottom = std::min(bottom, quad[i].position.y);
        const float slant = (style & kShownItalic) != 0 ? kItalicSlant : 0.0f;
        for (const float shift : {0.0f, kBoldOffset}) {
            if (shift != 0.0f && (style & kShownBold) == 0)
                break;
            for (const OndraEngine::UIVertex& v : quad) {
                OndraEngine::Vector3 p = v.position;
                p.x += shiftX + shift + (p.y - bottom) * slant;
                geometry.verts.push_back(p);
                geometry.uvs.push_back(v.uv0);
                geometry.cols.push_back(colour);
            }
        }
    }

    // Struck and underlined stretches: one line for each run of struck (underlined) characters
    // of one colour on a line, from the first one's cursor to the last one's advance.
    OndraEngine::Vector2 solid{};
    if (anyStrike && characters && lines && SolidTexel(*font, size, s.fontStyle, solid))
        for (const std::uint8_t lined : {kShownStrike, kShownUnderline}) {
            const float thickness = std::max(1.0f, std::round(static_cast<float>(size) / 12.0f));
            const std::int32_t lineCount = lines->Count();
            const std::int32_t last = std::min(visible, characterCount);
            std::int32_t line = 0;
            for (std::int32_t i = 0; i < last;) {
                const auto at = static_cast<std::size_t>(i);
                if (at >= styles.size() || (styles[at] & lined) == 0) {
                    ++i;
                    continue;
                }
                while (line + 1 < lineCount && (*lines)[line + 1].startCharIdx <= i)
                    ++line;
                const std::int32_t lineEnd =
                    line + 1 < lineCount ? (*lines)[line + 1].startCharIdx : last;
                const OndraEngine::Color32 colour = at < colours.size() ? colours[at] : tint;
                std::int32_t j = i;
                float x0 = std::numeric_limits<float>::max(),
                      x1 = std::numeric_limits<float>::lowest();
                float low = std::numeric_limits<float>::max(),
                      high = std::numeric_limits<float>::lowest();
                const float pen = (*characters)[i].cursorPos.y;
                for (; j < lineEnd && j < last; ++j) {
                    const auto k = static_cast<std::size_t>(j);
                    const OndraEngine::Color32 other = k < colours.size() ? colours[k] : tint;
                    if (k >= styles.size() || (styles[k] & lined) == 0 || other.r != colour.r ||
                        other.g != colour.g || other.b != colour.b || other.a != colour.a)
                        break;
                    const OndraEngine::UICharInfo ch = (*characters)[j];
                    float width = ch.charWidth;
                    if ((styles[k] & kSmallScript) != 0 && smallFound.size() > k && smallFound[k]) {
                        OndraEngine::CharacterInfo info{};
                        if (font->GetCharacterInfo(text->View()[k], &info, smallSize, s.fontStyle))
                            width = std::round(info.width);
                    }
                    x0 = std::min(x0, ch.cursorPos.x + dx[k]);
                    x1 = std::max(x1, ch.cursorPos.x + dx[k] + width);
                    if (j * 4 + 3 < count) {
                        for (std::int32_t v = j * 4; v < j * 4 + 4; ++v) {
                            low = std::min(low, (*verts)[v].position.y);
                            high = std::max(high, (*verts)[v].position.y);
                        }
                    }
                }
                i = std::max(j, i + 1);
                if (!(x1 > x0))
                    continue;
                // A strike half-way up the lower case (without an "x", 0.4 of the stretch's ink);
                // an underline its thickness below the baseline (without an "x", below the ink).
                float y0 = 0.0f;
                if (lined == kShownStrike) {
                    const float middle = hasReference
                                             ? pen + baseline + xHeight * 0.5f
                                             : (low <= high ? low + (high - low) * 0.4f : pen);
                    y0 = std::round(middle - thickness * 0.5f);
                } else {
                    const float under = hasReference ? pen + baseline : (low <= high ? low : pen);
                    y0 = std::round(under - thickness * 2.0f);
                }
                AddQuad(geometry, x0, y0, x1, y0 + thickness, solid.x, solid.y, solid.x, solid.y,
                        colour);
            }
        }
    if (mEffectStyle != Effect::Shadow && mEffectStyle != Effect::Outline)
        return;
    // Effects draw under the text: copies of its quads go first, the text after them.
    const std::size_t textEnd = geometry.size();
    const float ex = mEffectDistance.x, ey = mEffectDistance.y;
    std::vector<OndraEngine::Vector2> offsets = {{ex, -ey}};
    if (mEffectStyle == Effect::Outline)
        offsets = {{ex, -ey}, {-ex, ey}, {ex, ey}, {-ex, -ey}};
    const OndraEngine::Color32 effect(mEffectColor);
    for (const OndraEngine::Vector2& offset : offsets)
        for (std::size_t i = first; i < textEnd; ++i) {
            const OndraEngine::Vector3 p = geometry.verts[i];
            geometry.verts.push_back({p.x + offset.x, p.y + offset.y, p.z});
            const OndraEngine::Vector2 uv = geometry.uvs[i];
            geometry.uvs.push_back(uv);
            OndraEngine::Color32 c = effect;
            c.a = static_cast<std::uint8_t>((effect.a * geometry.cols[i].a + 127) / 255);
            geometry.cols.push_back(c);
        }
    // Move the text behind its copies.
    std::rotate(geometry.verts.begin() + static_cast<std::ptrdiff_t>(first),
                geometry.verts.begin() + static_cast<std::ptrdiff_t>(textEnd),
                geometry.verts.end());
    std::rotate(geometry.uvs.begin() + static_cast<std::ptrdiff_t>(first),
                geometry.uvs.begin() + static_cast<std::ptrdiff_t>(textEnd), geometry.uvs.end());
    std::rotate(geometry.cols.begin() + static_cast<std::ptrdiff_t>(first),
                geometry.cols.begin() + static_cast<std::ptrdiff_t>(textEnd), geometry.cols.end());
}

namespace {

// Counts texture rebuilds of the fonts labels draw with: a rebuild moves every glyph on the
// font's texture, so panels with labels rebuild when it changed.
std::uint64_t g_FontGeneration = 0;

void BumpFontGeneration() {
    ++g_FontGeneration;
}

// Adds the counter to the font's rebuild callback, once for each panel that watches it (the
// panel holds the fonts weakly: a font that went away is forgotten).
void WatchFont(std::vector<ferrox::WeakRef<OndraEngine::Font>>& watched, OndraEngine::Font* font) {
    bool known = false;
    std::erase_if(watched, [&](const ferrox::WeakRef<OndraEngine::Font>& weak) {
        ferrox::Ref<OndraEngine::Font> held = weak.Lock();
        known = known || held.Get() == font;
        return !held;
    });
    if (known)
        return;
    watched.emplace_back(font);
    auto counter = OndraEngine::Font::FontTextureRebuildCallback::Static(&BumpFontGeneration);
    font->set_textureRebuildCallback(
        ferrox::corlib::Combine(font->get_textureRebuildCallback(), counter).Get());
}

} // namespace

std::uint64_t FontTextureGeneration() {
    return g_FontGeneration;
}

ferrox::Ref<UIDrawCall> UIPanel::GetDrawCall(std::int32_t index) {
    if (index < 0 || index >= get_drawCallCount())
        return nullptr;
    return m_DrawCalls[static_cast<std::size_t>(index)];
}

void UIPanel::Refresh() {
    // The widgets with their transforms, read once for the panel test and the placement.
    std::vector<Member> members = Members();
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
        return a.first->get_depth() < b.first->get_depth();
    });
    std::vector<ferrox::Ref<UIWidget>> widgets;
    widgets.reserve(members.size());
    for (const auto& member : members)
        widgets.push_back(member.first);
    std::vector<OndraEngine::Matrix4x4> toSpace;
    toSpace.reserve(members.size());

    const OndraEngine::Matrix4x4 toPanel = get_transform()->get_worldToLocalMatrix();
    m_Next.clear();
    bool hasLabels = false;
    m_Next.push_back(0.0); // the font generation, set below when labels draw
    OndraEngine::Vector4 region{};
    OndraEngine::Vector2 softness{};
    const bool clipped = GetEffectiveClipRegion(region, softness);
    if (!clipped) { // a texture mask's region
        region = get_finalClipRegion();
        softness = mClipSoftness;
    }
    for (double value : {double(mAlpha), double(mClipping), double(clipped), double(region.x),
                         double(region.y), double(region.z), double(region.w), double(softness.x),
                         double(softness.y), double(renderQueue), double(startingRenderQueue),
                         double(mClipTexture ? mClipTexture->GetInstanceID() : 0)})
        m_Next.push_back(value);
    for (const auto& [widget, transform] : members) {
        if (auto* label = dynamic_cast<UILabel*>(widget.Get())) {
            hasLabels = true;
            if (ferrox::Ref<OndraEngine::Font> font = label->get_drawingFont())
                WatchFont(m_WatchedFonts, font.Get());
        }
        // Objects by instance id, not address: a widget made where a destroyed one lay, with
        // as many changes, is another widget (its size or picture may differ).
        m_Next.push_back(double(widget->GetInstanceID()));
        m_Next.push_back(double(widget->ChangeCount()));
        const ferrox::Ref<OndraEngine::Material> material = widget->get_material();
        m_Next.push_back(double(material ? material->GetInstanceID() : 0));
        const OndraEngine::Matrix4x4 m = toPanel * transform->get_localToWorldMatrix();
        toSpace.push_back(m);
        for (float f :
             {m.m00, m.m10, m.m20, m.m01, m.m11, m.m21, m.m02, m.m12, m.m22, m.m03, m.m13, m.m23})
            m_Next.push_back(double(f));
    }
    bool callsAlive = true;
    for (const ferrox::Ref<UIDrawCall>& call : m_DrawCalls)
        callsAlive = callsAlive && OndraEngine::IsAlive(call);
    if (hasLabels)
        m_Next[0] = double(g_FontGeneration);
    if (callsAlive && m_Next == m_Built)
        return;
    std::swap(m_Built, m_Next);
    // A label laying out new characters may rebuild its font's texture and move the glyphs of
    // labels already built: then the panel builds once more.
    for (int pass = 0; pass < 2; ++pass) {
        const std::uint64_t generation = g_FontGeneration;
        Build(widgets, toSpace);
        if (!hasLabels || g_FontGeneration == generation)
            break;
    }
    if (hasLabels)
        m_Built[0] = double(g_FontGeneration);
}

void UIWidget::Start() {
    if (NGUITools::FindInParents<UIPanel>(get_gameObject().Get()))
        return;
    ferrox::Ref<OndraEngine::Transform> top = get_transform();
    while (ferrox::Ref<OndraEngine::Transform> parent = top->get_parent())
        top = parent;
    top->get_gameObject()->AddComponent<UIPanel>();
}

const UIGeometry& UIWidget::Filled(const OndraEngine::Material* material,
                                   std::uint64_t generation) {
    if (m_Fill && m_FillChange == m_ChangeCount && m_FillMaterial == material &&
        m_FillGeneration == generation)
        return *m_Fill;
    if (!m_Fill)
        m_Fill = std::make_shared<UIGeometry>();
    m_Fill->Clear();
    OnFill(*m_Fill);
    m_FillChange = m_ChangeCount;
    m_FillMaterial = material;
    m_FillGeneration = generation;
    return *m_Fill;
}

namespace {

// The kit's plain shader: the texel times the vertex colour, blended by its alpha. A pixel of
// it at full alpha is that colour alone, whatever was under it.
constexpr std::string_view kPlainShader = "Unlit/Transparent Colored";

// Whether the transform's space meets its parent's without rotation or shear (scale and
// position only): its rectangles stay rectangles on the same pixel lines.
bool Unrotated(OndraEngine::Transform& transform) {
    const OndraEngine::Matrix4x4 m = transform.get_localToWorldMatrix();
    return m.m01 == 0.0f && m.m02 == 0.0f && m.m10 == 0.0f && m.m12 == 0.0f && m.m20 == 0.0f &&
           m.m21 == 0.0f;
}

// The texture a material's quads can cover with: its main texture when it draws with the
// kit's plain shader, else null.
OndraEngine::Texture2D* CoverTexture(OndraEngine::Material& material) {
    ferrox::Ref<OndraEngine::Shader> shader = material.get_shader();
    if (!OndraEngine::IsAlive(shader) || ferrox::ToUtf8(shader->get_name().Get()) != kPlainShader)
        return nullptr;
    ferrox::Ref<OndraEngine::Texture2D> texture =
        OndraEngine::As<OndraEngine::Texture2D>(material.get_mainTexture().Get());
    return OndraEngine::IsAlive(texture) ? texture.Get() : nullptr;
}

// Whether the quad at [v, v + 4) draws only opaque pixels: opaque corners, and every texel its
// picture coordinates can sample (their region and, for filtering, one texel round it) opaque.
bool OpaqueQuad(const UIGeometry& g, std::size_t v, OndraEngine::Texture2D& texture) {
    float u0 = g.uvs[v].x, u1 = u0, v0 = g.uvs[v].y, v1 = v0;
    for (std::size_t i = v; i < v + 4; ++i) {
        if (g.cols[i].a != 255)
            return false;
        u0 = std::min(u0, g.uvs[i].x);
        u1 = std::max(u1, g.uvs[i].x);
        v0 = std::min(v0, g.uvs[i].y);
        v1 = std::max(v1, g.uvs[i].y);
    }
    if (!(u0 >= 0.0f && v0 >= 0.0f && u1 <= 1.0f && v1 <= 1.0f))
        return false;
    const float w = static_cast<float>(texture.get_width());
    const float h = static_cast<float>(texture.get_height());
    const auto x0 = static_cast<std::int32_t>(std::floor(u0 * w)) - 1;
    const auto y0 = static_cast<std::int32_t>(std::floor(v0 * h)) - 1;
    const auto x1 = static_cast<std::int32_t>(std::ceil(u1 * w)) + 1;
    const auto y1 = static_cast<std::int32_t>(std::ceil(v1 * h)) + 1;
    return OpaqueTexels(&texture, x0, y0, x1 - x0, y1 - y0);
}

} // namespace

void UIPanel::Build(const std::vector<ferrox::Ref<UIWidget>>& widgets,
                    const std::vector<OndraEngine::Matrix4x4>& toSpace) {
    std::size_t used = 0;
    std::int32_t queue = startingRenderQueue;
    MarkRenderQueuesChanged();
    m_Drawn.clear();
    // The region the calls clip to: the panel's own cut to the clipping panels above it.
    OndraEngine::Vector4 region{};
    OndraEngine::Vector2 softness{};
    const bool clipped = GetEffectiveClipRegion(region, softness);
    const UIDrawCallClipping clipping = mClipping == UIDrawCallClipping::TextureMask ? mClipping
                                        : clipped ? UIDrawCallClipping::SoftClip
                                                  : UIDrawCallClipping::None;
    if (!m_Geometry)
        m_Geometry = std::make_shared<UIGeometry>();
    UIGeometry& geometry = *m_Geometry;
    geometry.Clear();
    if (!m_Cover)
        m_Cover = std::make_shared<UIPanelBuildScratch>();
    UIPanelBuildScratch& scratch = *m_Cover;
    UIGeometry& all = scratch.all;
    all.Clear();
    scratch.placed.clear();
    scratch.opaque.clear();
    scratch.materials.clear();
    // Quads an opaque quad drawn later hides are left out, where that leaves the picture as it
    // is: calls drawn in the order built (not one shared queue), unclipped, in a space that
    // meets the screen without rotation.
    bool covers = clipping == UIDrawCallClipping::None &&
                  renderQueue != UIPanelRenderQueue::Explicit && Unrotated(*get_transform());
    OndraEngine::Material* lastMaterial = nullptr;
    OndraEngine::Texture2D* coverTexture = nullptr;

    // Every widget's quads in the panel's space, in drawing order.
    for (std::size_t w = 0; w < widgets.size(); ++w) {
        const ferrox::Ref<UIWidget>& widget = widgets[w];
        widget->SetDrawCall(nullptr);
        ferrox::Ref<OndraEngine::Material> material = widget->get_material();
        if (!OndraEngine::IsAlive(material))
            continue;
        // Labels lay out again when their font's texture was rebuilt (their glyphs moved).
        const bool label = dynamic_cast<UILabel*>(widget.Get()) != nullptr;
        const UIGeometry& local = widget->Filled(material.Get(), label ? g_FontGeneration : 0);
        const std::size_t first = all.size();
        scratch.placed.push_back({widget.Get(), material.Get(), first, local.size()});
        const OndraEngine::Matrix4x4& place = toSpace[w];
        for (std::size_t i = 0; i < local.size(); ++i) {
            all.verts.push_back(place.MultiplyPoint3x4(local.verts[i]));
            all.uvs.push_back(local.uvs[i]);
            OndraEngine::Color32 colour = local.cols[i];
            colour.a = static_cast<std::uint8_t>(static_cast<float>(colour.a) * mAlpha + 0.5f);
            all.cols.push_back(colour);
        }
        // Covers are counted by quad: a widget of loose vertices leaves the panel without.
        covers = covers && local.size() % 4 == 0;
        if (!covers)
            continue;
        if (material.Get() != lastMaterial) {
            lastMaterial = material.Get();
            // Labels and sprites take turns: each material is looked at once a build.
            const auto known = std::find_if(scratch.materials.begin(), scratch.materials.end(),
                                            [&](const auto& m) { return m.first == lastMaterial; });
            if (known != scratch.materials.end()) {
                coverTexture = known->second;
            } else {
                coverTexture = CoverTexture(*material);
                scratch.materials.emplace_back(lastMaterial, coverTexture);
            }
        }
        for (std::size_t v = first; v < all.size(); v += 4)
            scratch.opaque.push_back(coverTexture != nullptr && OpaqueQuad(all, v, *coverTexture));
    }
    const bool cut = covers && std::find(scratch.opaque.begin(), scratch.opaque.end(), 1) !=
                                   scratch.opaque.end();
    if (cut)
        scratch.quads.Cut(all, scratch.opaque, scratch.kept, scratch.firstKept);
    const UIGeometry& source = cut ? scratch.kept : all;
    // Where vertex `v` of `all` went in `source`.
    const auto kept = [&](std::size_t v) { return cut ? scratch.firstKept[v / 4] : v; };
    // Which quads of `source` draw only opaque pixels (a piece of a quad is as opaque as the
    // quad): a call of such quads alone draws without blending.
    std::vector<std::uint8_t>& sourceOpaque = scratch.sourceOpaque;
    sourceOpaque.assign(source.size() / 4, 0);
    if (covers && scratch.opaque.size() == all.size() / 4)
        for (std::size_t q = 0; q < scratch.opaque.size(); ++q)
            if (scratch.opaque[q] != 0)
                for (std::size_t v = kept(q * 4); v < kept(q * 4 + 4); v += 4)
                    sourceOpaque[v / 4] = 1;
    // Quads of the plain shader whose picture has one colour per texel row are laid as strips
    // of vertex colours, drawn in calls of their own without a texel fetch (same conditions as
    // the covers: the strips' shared sides lie on the same pixel lines).
    UIGeometry& shaded = scratch.shaded;
    std::vector<std::size_t>& firstShaded = scratch.firstShaded;
    std::vector<std::uint8_t>& colourOnly = scratch.colourOnly;
    std::vector<std::uint8_t>& shadedOpaque = scratch.shadedOpaque;
    shaded.Clear();
    firstShaded.clear();
    colourOnly.clear();
    shadedOpaque.clear();
    const bool strips = covers && scratch.opaque.size() == all.size() / 4;
    if (strips) {
        for (const UIPanelBuildScratch::Placed& placed : scratch.placed) {
            const auto known =
                std::find_if(scratch.materials.begin(), scratch.materials.end(),
                             [&](const auto& m) { return m.first == placed.material; });
            OndraEngine::Texture2D* texture =
                known != scratch.materials.end() ? known->second : nullptr;
            for (std::size_t v = kept(placed.first); v < kept(placed.first + placed.count);
                 v += 4) {
                firstShaded.push_back(shaded.size());
                const std::size_t before = shaded.size();
                const bool laid =
                    texture != nullptr && ShadeByRows(source, v, *texture, scratch.rows, shaded);
                if (!laid) {
                    shaded.verts.insert(shaded.verts.end(),
                                        source.verts.begin() + std::ptrdiff_t(v),
                                        source.verts.begin() + std::ptrdiff_t(v + 4));
                    shaded.uvs.insert(shaded.uvs.end(), source.uvs.begin() + std::ptrdiff_t(v),
                                      source.uvs.begin() + std::ptrdiff_t(v + 4));
                    shaded.cols.insert(shaded.cols.end(), source.cols.begin() + std::ptrdiff_t(v),
                                       source.cols.begin() + std::ptrdiff_t(v + 4));
                }
                colourOnly.insert(colourOnly.end(), (shaded.size() - before) / 4, laid ? 1 : 0);
                shadedOpaque.insert(shadedOpaque.end(), (shaded.size() - before) / 4,
                                    sourceOpaque[v / 4]);
            }
        }
        firstShaded.push_back(shaded.size());
    }
    const UIGeometry& drawn = strips ? shaded : source;
    const std::vector<std::uint8_t>& drawnOpaque = strips ? shadedOpaque : sourceOpaque;
    // Where vertex `v` of `all` (a quad's first) went in `drawn`.
    const auto placedAt = [&](std::size_t v) {
        return strips ? firstShaded[kept(v) / 4] : kept(v);
    };
    // A run of one material is gathered into groups, each drawn as calls of its own: quads
    // drawn from texels, or quads of vertex colours alone. A part of a run of the kind of the
    // group before the last goes there when it overlaps nothing in the last one (what it
    // would be drawn under is drawn before it either way), so that the two kinds take turns
    // over few calls.
    struct Group {
        UIGeometry* geometry = nullptr;
        std::vector<std::uint8_t> opaque;
        // The widgets whose first quad (or place, when wholly covered) is in the group, with
        // where in its geometry.
        std::vector<std::pair<UIWidget*, std::size_t>> members;
        bool colourOnly = false;
        bool open = false;
    };
    UIGeometry earlierGeometry;
    geometry.Clear();
    Group groups[2];
    groups[0].geometry = &earlierGeometry;
    groups[1].geometry = &geometry;
    // groups[last] is the later group, groups[1 - last] the one before it.
    int last = 1;
    auto flush = [&](OndraEngine::Material* material, Group& group) {
        if (!group.open)
            return;
        const UIGeometry& g = *group.geometry;
        std::size_t member = 0;
        const std::vector<std::pair<UIWidget*, std::size_t>>& members = group.members;
        for (const auto& [first, count] : SplitQuads(g.size(), UIDrawCall::kMaxVertices)) {
            ferrox::Ref<UIDrawCall> call;
            if (used < m_DrawCalls.size() && OndraEngine::IsAlive(m_DrawCalls[used]) &&
                m_DrawCalls[used]->get_baseMaterial().Get() == material) {
                call = m_DrawCalls[used];
            } else {
                call = UIDrawCall::Create(this, material);
                if (used < m_DrawCalls.size()) {
                    if (OndraEngine::IsAlive(m_DrawCalls[used]))
                        OndraEngine::Object::DestroyImmediate(
                            m_DrawCalls[used]->get_gameObject().Get());
                    m_DrawCalls[used] = call;
                } else {
                    m_DrawCalls.push_back(call);
                }
            }
            call->FollowBaseTexture();
            call->Set(g, first, count);
            // A widget wholly covered at the end of the group counts as drawn by its last call.
            const bool end = first + count == g.size();
            for (; member < members.size() && (members[member].second < first + count ||
                                               (end && members[member].second == first + count));
                 ++member) {
                members[member].first->SetDrawCall(call.Get());
                m_Drawn.push_back({ferrox::Ref<UIWidget>(members[member].first),
                                   static_cast<std::int32_t>(used)});
            }
            call->SetClipping(
                clipping,
                clipping == UIDrawCallClipping::TextureMask ? get_finalClipRegion() : region,
                clipping == UIDrawCallClipping::TextureMask ? mClipSoftness : softness,
                mClipTexture.Get());
            call->SetOpaque(count > 0 &&
                            std::all_of(group.opaque.begin() + std::ptrdiff_t(first / 4),
                                        group.opaque.begin() + std::ptrdiff_t((first + count) / 4),
                                        [](std::uint8_t o) { return o != 0; }));
            call->SetColourOnly(group.colourOnly);
            call->set_renderQueue(queue);
            if (renderQueue != UIPanelRenderQueue::Explicit)
                ++queue;
            ++used;
        }
        group.geometry->Clear();
        group.opaque.clear();
        group.members.clear();
        group.open = false;
    };
    auto flushAll = [&](OndraEngine::Material* material) {
        flush(material, groups[1 - last]);
        flush(material, groups[last]);
    };
    // Appends quads [from, to) of `drawn` (vertex indices) to the group.
    const auto append = [&](Group& group, std::size_t from, std::size_t to) {
        UIGeometry& g = *group.geometry;
        g.verts.insert(g.verts.end(), drawn.verts.begin() + std::ptrdiff_t(from),
                       drawn.verts.begin() + std::ptrdiff_t(to));
        g.uvs.insert(g.uvs.end(), drawn.uvs.begin() + std::ptrdiff_t(from),
                     drawn.uvs.begin() + std::ptrdiff_t(to));
        g.cols.insert(g.cols.end(), drawn.cols.begin() + std::ptrdiff_t(from),
                      drawn.cols.begin() + std::ptrdiff_t(to));
        group.opaque.insert(group.opaque.end(), drawnOpaque.begin() + std::ptrdiff_t(from / 4),
                            drawnOpaque.begin() + std::ptrdiff_t(to / 4));
    };
    // Whether any quad of [from, to) of `drawn` overlaps one of the group (sides shared are
    // not an overlap: their pixels are drawn by one of them).
    const auto overlaps = [&](const Group& group, std::size_t from, std::size_t to) {
        const auto bounds = [](const UIGeometry& g, std::size_t v) {
            std::array<float, 4> b{g.verts[v].x, g.verts[v].y, g.verts[v].x, g.verts[v].y};
            for (std::size_t i = v + 1; i < v + 4; ++i) {
                b[0] = std::min(b[0], g.verts[i].x);
                b[1] = std::min(b[1], g.verts[i].y);
                b[2] = std::max(b[2], g.verts[i].x);
                b[3] = std::max(b[3], g.verts[i].y);
            }
            return b;
        };
        const UIGeometry& g = *group.geometry;
        for (std::size_t v = from; v < to; v += 4) {
            const std::array<float, 4> a = bounds(drawn, v);
            for (std::size_t w = 0; w < g.size(); w += 4) {
                const std::array<float, 4> b = bounds(g, w);
                if (a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3])
                    return true;
            }
        }
        return false;
    };
    // Where quads of one kind go: the later group, the one before it, or a new group.
    const auto groupFor = [&](OndraEngine::Material* material, bool colour, std::size_t from,
                              std::size_t to) -> Group& {
        Group& later = groups[last];
        Group& earlier = groups[1 - last];
        if (!later.open || later.colourOnly == colour) {
            later.open = true;
            later.colourOnly = colour;
            return later;
        }
        if (earlier.open && earlier.colourOnly == colour && !overlaps(later, from, to))
            return earlier;
        flush(material, earlier);
        last = 1 - last;
        earlier.open = true;
        earlier.colourOnly = colour;
        return earlier;
    };

    OndraEngine::Material* current = nullptr;
    for (const UIPanelBuildScratch::Placed& placed : scratch.placed) {
        if (current != nullptr && current != placed.material)
            flushAll(current);
        current = placed.material;
        const std::size_t from = placedAt(placed.first), to = placedAt(placed.first + placed.count);
        // The widget counts as drawn by the call its first quad goes in.
        bool enrolled = placed.count < 4;
        for (std::size_t v = from; v < to;) {
            const bool colour = strips && colourOnly[v / 4] != 0;
            std::size_t end = v + 4;
            while (end < to && (strips && colourOnly[end / 4] != 0) == colour)
                end += 4;
            Group& group = groupFor(current, colour, v, end);
            if (!enrolled)
                group.members.emplace_back(placed.widget, group.geometry->size());
            enrolled = true;
            append(group, v, end);
            v = end;
        }
        if (!enrolled) {
            // Wholly covered: it counts as drawn where its quads would have been.
            Group& group = groups[last].open ? groups[last] : groupFor(current, false, to, to);
            group.members.emplace_back(placed.widget, group.geometry->size());
        }
    }
    if (current != nullptr)
        flushAll(current);
    for (std::size_t i = used; i < m_DrawCalls.size(); ++i)
        if (OndraEngine::IsAlive(m_DrawCalls[i]))
            OndraEngine::Object::DestroyImmediate(m_DrawCalls[i]->get_gameObject().Get());
    m_DrawCalls.resize(used);
}

void UIDrawCall::SetOpaque(bool opaque) {
    if (opaque == m_Opaque || !OndraEngine::IsAlive(m_Material))
        return;
    m_Opaque = opaque;
    // The plain shader's blend factors: One Zero, or its own SrcAlpha OneMinusSrcAlpha.
    m_Material->SetFloat(ferrox::NewString("_SrcBlend").Get(), opaque ? 1.0f : 5.0f);
    m_Material->SetFloat(ferrox::NewString("_DstBlend").Get(), opaque ? 0.0f : 10.0f);
}

void UIDrawCall::SetColourOnly(bool colourOnly) {
    if (colourOnly == m_ColourOnly || !OndraEngine::IsAlive(m_Material))
        return;
    m_ColourOnly = colourOnly;
    // The copy's other keywords (its base material's) stay.
    constexpr std::u16string_view kKeyword = u"UI_VERTEX_COLOUR";
    std::vector<std::u16string> words;
    if (auto current = m_Material->get_shaderKeywords())
        for (const auto& w : current)
            if (w && w->View() != kKeyword)
                words.emplace_back(w->View());
    if (colourOnly)
        words.emplace_back(kKeyword);
    auto array = OndraEngine::Material::Keywords::New(static_cast<std::int32_t>(words.size()));
    for (std::size_t i = 0; i < words.size(); ++i)
        array[static_cast<std::int32_t>(i)] = ferrox::NewStringUtf16(words[i]);
    m_Material->set_shaderKeywords(array);
}

void UIDrawCall::set_renderQueue(std::int32_t value) {
    m_RenderQueue = value;
    if (OndraEngine::IsAlive(m_Material))
        m_Material->set_renderQueue(value);
}

ferrox::Ref<UIDrawCall> UIDrawCall::Create(UIPanel* panel, OndraEngine::Material* material) {
    auto go = OndraEngine::GameObject::New(ferrox::NewString("_UIDrawCall").Get());
    go->set_hideFlags(OndraEngine::HideFlags::DontSave);
    go->set_layer(panel->get_gameObject()->get_layer());
    ferrox::Ref<OndraEngine::Transform> t = go->get_transform();
    t->SetParent(panel->get_transform().Get(), false);
    t->set_localPosition({0.0f, 0.0f, 0.0f});
    t->set_localRotation(OndraEngine::Quaternion::identity());
    t->set_localScale({1.0f, 1.0f, 1.0f});
    auto filter = go->AddComponent<OndraEngine::MeshFilter>();
    auto renderer = go->AddComponent<OndraEngine::MeshRenderer>();
    auto call = go->AddComponent<UIDrawCall>();
    call->m_BaseMaterial = ferrox::Ref<OndraEngine::Material>(material);
    call->m_Material = ferrox::New<OndraEngine::Material>();
    call->m_Material->CtorWithMaterial(material);
    call->m_Material->set_hideFlags(OndraEngine::HideFlags::DontSave);
    call->m_Mesh = OndraEngine::Mesh::New();
    call->m_Mesh->set_hideFlags(OndraEngine::HideFlags::DontSave);
    call->m_Mesh->MarkDynamic();
    filter->set_sharedMesh(call->m_Mesh.Get());
    renderer->set_castShadows(false);
    renderer->set_receiveShadows(false);
    renderer->set_sharedMaterial(call->m_Material.Get());
    return call;
}

void UIDrawCall::FollowBaseTexture() {
    if (!OndraEngine::IsAlive(m_BaseMaterial) || !m_Material)
        return;
    ferrox::Ref<OndraEngine::Texture> texture = m_BaseMaterial->get_mainTexture();
    if (m_Material->get_mainTexture().Get() != texture.Get())
        m_Material->set_mainTexture(texture.Get());
}

void UIDrawCall::Set(const UIGeometry& geometry, std::size_t first, std::size_t count) {
    const auto n = static_cast<std::int32_t>(count);
    auto verts = OndraEngine::Mesh::Values<OndraEngine::Vector3>::New(n);
    auto uvs = OndraEngine::Mesh::Values<OndraEngine::Vector2>::New(n);
    auto cols = OndraEngine::Mesh::Values<OndraEngine::Color32>::New(n);
    for (std::int32_t i = 0; i < n; ++i) {
        verts[i] = geometry.verts[first + static_cast<std::size_t>(i)];
        uvs[i] = geometry.uvs[first + static_cast<std::size_t>(i)];
        cols[i] = geometry.cols[first + static_cast<std::size_t>(i)];
    }
    // As many quads as last time: the triangles stay; only the vertices are new.
    if (n == m_VertexCount && n > 0) {
        m_Mesh->set_vertices(verts);
        m_Mesh->set_uv(uvs);
        m_Mesh->set_colors32(cols);
        m_Mesh->RecalculateBounds();
        return;
    }
    auto triangles = OndraEngine::Mesh::Values<std::int32_t>::New(n / 4 * 6);
    for (std::int32_t q = 0; q < n / 4; ++q) {
        const std::int32_t v = q * 4;
        const std::int32_t quad[6] = {v, v + 1, v + 2, v + 2, v + 3, v};
        for (std::int32_t k = 0; k < 6; ++k)
            triangles[q * 6 + k] = quad[k];
    }
    m_Mesh->Clear(false);
    m_Mesh->set_vertices(verts);
    m_Mesh->set_uv(uvs);
    m_Mesh->set_colors32(cols);
    m_Mesh->set_triangles(triangles);
    m_Mesh->RecalculateBounds();
    m_VertexCount = n;
}

namespace {

// The clipped variant of one of the kit's own shaders from the built-in resource file, where
// the data folder keeps them whether or not a script mapper lists them. The engine's built-in
// font draws with its "GUI/Text Shader", which colours as "Unlit/Text" does (vertex colour, the
// glyph's alpha): labels without a font of their own clip through the text variants.
ferrox::Ref<OndraEngine::Shader> BuiltinVariant(const std::string& base, const char* suffix) {
    const char* file = base == "Unlit/Transparent Colored"                 ? "UI-TransparentColored"
                       : base == "Unlit/Text" || base == "GUI/Text Shader" ? "UI-Text"
                                                                           : nullptr;
    if (file == nullptr)
        return nullptr;
    const std::string path = std::string(file) + suffix + ".shader";
    auto type = ferrox::TypeObjectOf(ferrox::ClassOf<OndraEngine::Shader>());
    return OndraEngine::As<OndraEngine::Shader>(
        OndraEngine::Resources::GetBuiltinResource(type.Get(), ferrox::NewString(path).Get())
            .Get());
}

} // namespace

void UIDrawCall::SetClipping(UIDrawCallClipping clipping, OndraEngine::Vector4 region,
                             OndraEngine::Vector2 softness, OndraEngine::Texture* clipTexture) {
    if (!OndraEngine::IsAlive(m_BaseMaterial) || !OndraEngine::IsAlive(m_Material))
        return;
    ferrox::Ref<OndraEngine::Shader> base = m_BaseMaterial->get_shader();
    ferrox::Ref<OndraEngine::Shader> shader = base;
    const bool masked = clipping == UIDrawCallClipping::TextureMask &&
                        OndraEngine::Object::op_Implicit(clipTexture);
    const bool clipped = (clipping == UIDrawCallClipping::SoftClip || masked) && region.z > 0.0f &&
                         region.w > 0.0f && OndraEngine::IsAlive(base);
    const float softX = std::max(softness.x, 0.0f);
    const float softY = std::max(softness.y, 0.0f);
    if (clipped) {
        const bool soft = softX > 0.0f || softY > 0.0f;
        const char* kind = masked ? "TextureClip" : soft ? "SoftClip" : "HardClip";
        const std::string name = ferrox::ToUtf8(base->get_name().Get()) + " (" + kind + ")";
        ferrox::Ref<OndraEngine::Shader> variant =
            OndraEngine::Shader::Find(ferrox::NewString(name).Get());
        if (!OndraEngine::IsAlive(variant))
            variant = BuiltinVariant(ferrox::ToUtf8(base->get_name().Get()), masked ? "-TextureClip"
                                                                             : soft ? "-SoftClip"
                                                                                    : "-HardClip");
        if (OndraEngine::IsAlive(variant))
            shader = variant;
    }
    if (OndraEngine::IsAlive(shader) && m_Material->get_shader().Get() != shader.Get()) {
        m_Material->set_shader(shader.Get());
        m_Material->set_renderQueue(m_RenderQueue);
    }
    if (!clipped)
        return;
    // Panel space to -1..1 across the region; the distance to the edge in softnesses (a hard
    // edge where there is none).
    const float halfW = region.z * 0.5f;
    const float halfH = region.w * 0.5f;
    m_Material->SetVector(ferrox::NewString("_ClipRange0").Get(),
                          {-region.x / halfW, -region.y / halfH, 1.0f / halfW, 1.0f / halfH});
    if (masked)
        m_Material->SetTexture(ferrox::NewString("_ClipTex").Get(), clipTexture);
    m_Material->SetVector(
        ferrox::NewString("_ClipArgs0").Get(),
        {softX > 0.0f ? halfW / softX : 1.0e6f, softY > 0.0f ? halfH / softY : 1.0e6f, 0.0f, 0.0f});
}
