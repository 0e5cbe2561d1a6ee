/*
 * Turns a sprite into the coloured, textured quads of a UI graphic, as one stretched quad, a
 * bordered grid, repeated tiles or a partly filled shape. Setters store a value and mark the
 * graphic dirty when it changed; a later geometry rebuild calls OnFillVBO, which picks one
 * generator by m_Type. The generators and the size queries read the override sprite through
 * get_overrideSprite, and they share get_pixelsPerUnit to turn sprite pixels into canvas units.
 * Hit testing runs the other way: a screen point becomes a local point, then a sprite point, then
 * a texture alpha. The description at the end records the fields, interfaces and methods with the
 * runtime.
 */
#include "engine-api/UI/Image.h"

#include "engine-api/Application/Debug.h"
#include "engine-api/Application/OndraException.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Drawing/Sprites.h"
#include "engine-api/Textures/Texture2D.h"
#include "engine-api/UI/Canvas.h"
#include "engine-api/UI/Collections.h"
#include "engine-api/UI/RectTransform.h"
#include "engine-api/Values/Color32.h"
#include "engine-api/Values/Mathf.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <cmath>

namespace OndraEngine::UI {

namespace {

// The tiled type never lays more than this many tiles along an axis; the loops below stop there
// too, so a step too small to move a float still ends.
constexpr int kMaxTiles = 100;

// Goes through the engine's own conversion to bool rather than a plain null test, so a reference
// to a destroyed object also counts as absent.
bool ImageAlive(OndraEngine::Object* object) {
    return OndraEngine::Object::op_Implicit(object);
}

// Reads x for index 0 and y for any other index, so that one loop can serve both axes.
float Axis(const Vector2& v, int i) {
    return i == 0 ? v.x : v.y;
}
// The reference form lets MapCoordinate rewrite one coordinate of its point in place.
float& Axis(Vector2& v, int i) {
    return i == 0 ? v.x : v.y;
}

// Takes vert by value, so the caller's template keeps its state while colour and other attributes
// carry over to all four corners. The corners go bottom-left, top-left, top-right, bottom-right,
// an order that RadialCut's corner numbers also rely on.
void AddQuad(VertexList* vbo, UIVertex vert, Vector2 posMin, Vector2 posMax, Vector2 uvMin,
             Vector2 uvMax) {
    vert.position = Vector3{posMin.x, posMin.y, 0.0f};
    vert.uv0 = Vector2{uvMin.x, uvMin.y};
    vbo->Add(vert);
    vert.position = Vector3{posMin.x, posMax.y, 0.0f};
    vert.uv0 = Vector2{uvMin.x, uvMax.y};
    vbo->Add(vert);
    vert.position = Vector3{posMax.x, posMax.y, 0.0f};
    vert.uv0 = Vector2{uvMax.x, uvMax.y};
    vbo->Add(vert);
    vert.position = Vector3{posMax.x, posMin.y, 0.0f};
    vert.uv0 = Vector2{uvMax.x, uvMin.y};
    vbo->Add(vert);
}

// One quad's four corners in the order bottom-left, top-left, top-right, bottom-right.
void AddQuad(VertexList* vbo, UIVertex vert, const Vector2* xy, const Vector2* uv) {
    for (int i = 0; i < 4; ++i) {
        vert.position = Vector3{xy[i].x, xy[i].y, 0.0f};
        vert.uv0 = uv[i];
        vbo->Add(vert);
    }
}

// Converts a set of four pixel measures, borders or padding, to canvas units; d must not be zero.
Vector4 Divide(Vector4 v, float d) {
    return Vector4{v.x / d, v.y / d, v.z / d, v.w / d};
}

// Sets a quad to the part (fx0..fx1, fy0..fy1) of the box (x0, y0)-(x1, y1).
void SetPart(Vector2* q, float x0, float y0, float x1, float y1, float fx0, float fx1, float fy0,
             float fy1) {
    // Callers pass the same fractions for positions and for uv, so a part shows the matching piece
    // of the texture. With x0 = 0, x1 = 200, fx0 = 0.5 and fx1 = 1, the left corners land at 100
    // and the right ones at 200.
    q[0].x = q[1].x = Mathf::Lerp(x0, x1, fx0);
    q[2].x = q[3].x = Mathf::Lerp(x0, x1, fx1);
    q[0].y = q[3].y = Mathf::Lerp(y0, y1, fy0);
    q[1].y = q[2].y = Mathf::Lerp(y0, y1, fy1);
}

} // namespace

// A new image draws its whole sprite as one quad. The alpha threshold of 1 makes
// IsRaycastLocationValid accept every point without reading the texture.
Image::Image()
    : m_Type(ImageType::Simple), m_PreserveAspect(false), m_FillCenter(true),
      m_FillMethod(ImageFillMethod::Radial360), m_FillAmount(1.0f), m_FillClockwise(true),
      m_FillOrigin(0), m_EventAlphaThreshold(1.0f) {}

// A new sprite can change the texture and the preferred size as well as the vertices, so
// everything is marked dirty, unlike in the shape setters below.
void Image::set_sprite(Sprite* value) {
    if (SetPropertyUtility::SetClass(m_Sprite, value))
        SetAllDirty();
}

// A destroyed override falls back to the base sprite just as a null one does. The result can
// itself be null or destroyed, so callers test it before use.
ferrox::Ref<Sprite> Image::get_overrideSprite() {
    return ImageAlive(m_OverrideSprite.Get()) ? m_OverrideSprite : m_Sprite;
}

void Image::set_overrideSprite(Sprite* value) {
    if (SetPropertyUtility::SetClass(m_OverrideSprite, value))
        SetAllDirty();
}

void Image::set_type(Type value) {
    if (SetPropertyUtility::SetStruct(m_Type, value))
        SetVerticesDirty();
}

void Image::set_preserveAspect(bool value) {
    if (SetPropertyUtility::SetStruct(m_PreserveAspect, value))
        SetVerticesDirty();
}

void Image::set_fillCenter(bool value) {
    if (SetPropertyUtility::SetStruct(m_FillCenter, value))
        SetVerticesDirty();
}

// An origin only has meaning within its method: 3 is a valid start for a radial fill, while a
// horizontal fill knows just 0 and 1. A real change of method therefore resets it, and a caller
// that wants another origin must set it after the method.
void Image::set_fillMethod(FillMethod value) {
    if (SetPropertyUtility::SetStruct(m_FillMethod, value)) {
        SetVerticesDirty();
        m_FillOrigin = 0;
    }
}

// Clamping comes before the comparison, so setting 1.5 on an image already at 1 is no change and
// causes no rebuild.
void Image::set_fillAmount(float value) {
    if (SetPropertyUtility::SetStruct(m_FillAmount, Mathf::Clamp01(value)))
        SetVerticesDirty();
}

void Image::set_fillClockwise(bool value) {
    if (SetPropertyUtility::SetStruct(m_FillClockwise, value))
        SetVerticesDirty();
}

// Stores any integer unchecked; GenerateFilledSprite copes with values outside the method's range.
void Image::set_fillOrigin(std::int32_t value) {
    if (SetPropertyUtility::SetStruct(m_FillOrigin, value))
        SetVerticesDirty();
}

// Without a live sprite the shared white texture is used, so that the quad shows the plain graphic
// colour.
ferrox::Ref<Texture> Image::get_mainTexture() {
    ferrox::Ref<Sprite> sprite = get_overrideSprite();
    if (!ImageAlive(sprite.Get()))
        return ferrox::Ref<Texture>(s_WhiteTexture.Get());
    return ferrox::Ref<Texture>(sprite->get_texture().Get());
}

bool Image::get_hasBorder() {
    ferrox::Ref<Sprite> sprite = get_overrideSprite();
    if (!ImageAlive(sprite.Get()))
        return false;
    const Vector4 b = sprite->get_border();
    // The sum of squares is above zero as soon as one of the four sides has a border.
    return b.x * b.x + b.y * b.y + b.z * b.z + b.w * b.w > 0.0f;
}

// Gives sprite pixels per canvas unit, with 100 standing in on either side when the sprite or
// canvas is absent. A sprite at 200 on a canvas with reference 100 gives 2, so 64 sprite pixels
// cover 32 units. The scale comes from m_Sprite, even while an override is shown.
float Image::get_pixelsPerUnit() {
    float spritePixelsPerUnit = 100.0f;
    if (ImageAlive(m_Sprite.Get()))
        spritePixelsPerUnit = m_Sprite->get_pixelsPerUnit();
    float referencePixelsPerUnit = 100.0f;
    if (ferrox::Ref<Canvas> canvas = get_canvas(); ImageAlive(canvas.Get()))
        referencePixelsPerUnit = canvas->get_referencePixelsPerUnit();
    return spritePixelsPerUnit / referencePixelsPerUnit;
}

// Loaded values bypass the setters, so their ranges are restored here. Origin 2 with a horizontal
// fill becomes 0, yet stays 2 with a radial one; a fill amount of 1.4 becomes 1.
void Image::OnAfterDeserialize() {
    if (m_FillOrigin < 0)
        m_FillOrigin = 0;
    else if (m_FillMethod == FillMethod::Horizontal && m_FillOrigin > 1)
        m_FillOrigin = 0;
    else if (m_FillMethod == FillMethod::Vertical && m_FillOrigin > 1)
        m_FillOrigin = 0;
    else if (m_FillOrigin > 3)
        m_FillOrigin = 0;
    m_FillAmount = Mathf::Clamp(m_FillAmount, 0.0f, 1.0f);
}

float Image::get_preferredWidth() {
    ferrox::Ref<Sprite> sprite = get_overrideSprite();
    if (!ImageAlive(sprite.Get()))
        return 0.0f;
    // Sliced and tiled images can stretch or repeat their middle, so they ask only for the
    // sprite's minimum size; the other types ask for its full rect.
    if (m_Type == Type::Sliced || m_Type == Type::Tiled)
        return Sprites::DataUtility::GetMinSize(sprite.Get()).x / get_pixelsPerUnit();
    return sprite->get_rect().width() / get_pixelsPerUnit();
}

float Image::get_preferredHeight() {
    ferrox::Ref<Sprite> sprite = get_overrideSprite();
    if (!ImageAlive(sprite.Get()))
        return 0.0f;
    if (m_Type == Type::Sliced || m_Type == Type::Tiled)
        return Sprites::DataUtility::GetMinSize(sprite.Get()).y / get_pixelsPerUnit();
    return sprite->get_rect().height() / get_pixelsPerUnit();
}

// Does nothing without a live sprite; otherwise gives the rect the sprite's size in canvas units.
void Image::SetNativeSize() {
    ferrox::Ref<Sprite> sprite = get_overrideSprite();
    if (!ImageAlive(sprite.Get()))
        return;
    const Rect r = sprite->get_rect();
    const float w = r.width() / get_pixelsPerUnit();
    const float h = r.height() / get_pixelsPerUnit();
    ferrox::Ref<RectTransform> rect = get_rectTransform();
    // sizeDelta is measured relative to the distance between the anchors. Bringing the anchors
    // together first makes the delta set next equal to the actual size; with stretched anchors the
    // parent's size would be added to it.
    rect->set_anchorMax(rect->get_anchorMin());
    rect->set_sizeDelta(Vector2{w, h});
    SetAllDirty();
}

void Image::OnFillVBO(VertexList* vbo) {
    // The generators below use the override sprite without testing it, so this check is their
    // precondition. With no live sprite the base class fills the list instead.
    if (!ImageAlive(get_overrideSprite().Get())) {
        Graphic::OnFillVBO(vbo);
        return;
    }
    switch (m_Type) {
    case Type::Simple:
        GenerateSimpleSprite(vbo, m_PreserveAspect);
        break;
    case Type::Sliced:
        GenerateSlicedSprite(vbo);
        break;
    case Type::Tiled:
        GenerateTiledSprite(vbo);
        break;
    case Type::Filled:
        GenerateFilledSprite(vbo, m_PreserveAspect);
        break;
    }
}

// Returns the box to draw as left, bottom, right, top in local units. The sprite must be alive.
Vector4 Image::GetDrawingDimensions(bool shouldPreserveAspect) {
    ferrox::Ref<Sprite> sprite = get_overrideSprite();
    const Vector4 padding = Sprites::DataUtility::GetPadding(sprite.Get());
    const Rect spriteRect = sprite->get_rect();
    const Vector2 size{spriteRect.width(), spriteRect.height()};
    Rect r = GetPixelAdjustedRect();
    const float spriteW = static_cast<float>(Mathf::RoundToInt(size.x));
    const float spriteH = static_cast<float>(Mathf::RoundToInt(size.y));
    // Padding becomes fractions of the sprite's size, so it scales with the rect: 10 pixels of
    // left padding on a sprite 100 wide gives 0.1, and the drawing starts a tenth of the way in.
    const Vector4 v{padding.x / spriteW, padding.y / spriteH, (spriteW - padding.z) / spriteW,
                    (spriteH - padding.w) / spriteH};
    // The size test keeps a 0 by 0 sprite away from the ratio division.
    if (shouldPreserveAspect && size.x * size.x + size.y * size.y > 0.0f) {
        const float spriteRatio = size.x / size.y;
        const float rectRatio = r.width() / r.height();
        const Vector2 pivot = get_rectTransform()->get_pivot();
        // The rect shrinks along the axis where it has room to spare, and the pivot decides how
        // the spare room is split. A 200 by 100 sprite in a 100 by 100 rect at y = 0 has ratio 2
        // against 1, so the height becomes 50, and with pivot.y = 0.5 the box starts at y = 25.
        if (spriteRatio > rectRatio) {
            const float oldHeight = r.height();
            r.set_height(r.width() * (1.0f / spriteRatio));
            r.set_y(r.y() + (oldHeight - r.height()) * pivot.y);
        } else {
            const float oldWidth = r.width();
            r.set_width(r.height() * spriteRatio);
            r.set_x(r.x() + (oldWidth - r.width()) * pivot.x);
        }
    }
    return Vector4{r.x() + r.width() * v.x, r.y() + r.height() * v.y, r.x() + r.width() * v.z,
                   r.y() + r.height() * v.w};
}

void Image::GenerateSimpleSprite(VertexList* vbo, bool preserveAspect) {
    UIVertex vert = UIVertex::simpleVert;
    vert.color = Color32(m_Color);
    const Vector4 v = GetDrawingDimensions(preserveAspect);
    const Vector4 uv = Sprites::DataUtility::GetOuterUV(get_overrideSprite().Get());
    AddQuad(vbo, vert, Vector2{v.x, v.y}, Vector2{v.z, v.w}, Vector2{uv.x, uv.y},
            Vector2{uv.z, uv.w});
}

// Shrinks opposite borders in proportion when they don't fit the rect together, so that they meet
// instead of crossing. Left 30 and right 10 in a width of 20 give a scale of 0.5, hence 15 and 5.
// border is a by-value copy, so the references low and high edit only the result.
Vector4 Image::GetAdjustedBorders(Vector4 border, Rect rect) {
    for (int axis = 0; axis <= 1; ++axis) {
        float& low = axis == 0 ? border.x : border.y;
        float& high = axis == 0 ? border.z : border.w;
        const float size = axis == 0 ? rect.width() : rect.height();
        const float combined = low + high;
        // The second test avoids dividing by zero when both borders are zero and the size is
        // negative.
        if (size < combined && combined != 0.0f) {
            const float scale = size / combined;
            low *= scale;
            high *= scale;
        }
    }
    return border;
}

void Image::GenerateSlicedSprite(VertexList* vbo) {
    // Without borders there is nothing to slice, and the aspect setting is not applied: the single
    // quad fills the rect.
    if (!get_hasBorder()) {
        GenerateSimpleSprite(vbo, false);
        return;
    }
    ferrox::Ref<Sprite> sprite = get_overrideSprite();
    const Vector4 outer = Sprites::DataUtility::GetOuterUV(sprite.Get());
    const Vector4 inner = Sprites::DataUtility::GetInnerUV(sprite.Get());
    const float ppu = get_pixelsPerUnit();
    const Vector4 padding = Divide(Sprites::DataUtility::GetPadding(sprite.Get()), ppu);
    const Rect rect = GetPixelAdjustedRect();
    const Vector4 border = GetAdjustedBorders(Divide(sprite->get_border(), ppu), rect);

    // Four grid lines per axis, measured from the rect's corner: the padded outer edge, the two
    // border lines and the far outer edge. x and y of an entry are used independently, as column
    // and row positions. The uv array below must keep the same order, since both are indexed
    // together.
    Vector2 vert[4] = {{padding.x, padding.y},
                       {border.x, border.y},
                       {rect.width() - border.z, rect.height() - border.w},
                       {rect.width() - padding.z, rect.height() - padding.w}};
    // Moves the lines from rect-relative to local coordinates; the rect's origin depends on the
    // pivot and is seldom zero.
    for (Vector2& v : vert) {
        v.x += rect.x();
        v.y += rect.y();
    }
    const Vector2 uv[4] = {
        {outer.x, outer.y}, {inner.x, inner.y}, {inner.z, inner.w}, {outer.z, outer.w}};
    UIVertex template_ = UIVertex::simpleVert;
    template_.color = Color32(m_Color);
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            // Cell (1, 1) is the middle, so without a filled centre eight quads are added instead
            // of nine.
            if (!m_FillCenter && x == 1 && y == 1)
                continue;
            AddQuad(vbo, template_, Vector2{vert[x].x, vert[y].y},
                    Vector2{vert[x + 1].x, vert[y + 1].y}, Vector2{uv[x].x, uv[y].y},
                    Vector2{uv[x + 1].x, uv[y + 1].y});
        }
    }
}

void Image::GenerateTiledSprite(VertexList* vbo) {
    ferrox::Ref<Sprite> sprite = get_overrideSprite();
    const Vector4 outer = Sprites::DataUtility::GetOuterUV(sprite.Get());
    const Vector4 inner = Sprites::DataUtility::GetInnerUV(sprite.Get());
    Vector4 border = sprite->get_border();
    const Rect spriteRect = sprite->get_rect();
    const Rect rect = GetPixelAdjustedRect();
    const float ppu = get_pixelsPerUnit();
    // The tile is the sprite's middle part without its borders. It has to be computed while border
    // still holds sprite pixels, because border is replaced below by canvas units that may also be
    // shrunk to fit.
    float tileWidth = (spriteRect.width() - border.x - border.z) / ppu;
    float tileHeight = (spriteRect.height() - border.y - border.w) / ppu;
    border = GetAdjustedBorders(Divide(border, ppu), rect);

    const Vector2 uvMin{inner.x, inner.y};
    const Vector2 uvMax{inner.z, inner.w};
    UIVertex v = UIVertex::simpleVert;
    v.color = Color32(m_Color);

    const float xMin = border.x;
    const float xMax = rect.width() - border.z;
    const float yMin = border.y;
    const float yMax = rect.height() - border.w;
    // Too many tiles on either axis changes both tile sizes, each to a hundredth of its span. A
    // span of 20000 with tiles of 100 would need 200, so the tile becomes 200 wide. A sprite that
    // is all border has a tile size of zero and is caught here too, as long as some span is left
    // to fill.
    if (xMax - xMin > tileWidth * kMaxTiles || yMax - yMin > tileHeight * kMaxTiles) {
        tileWidth = (xMax - xMin) / kMaxTiles;
        tileHeight = (yMax - yMin) / kMaxTiles;
    }
    const Vector2 offset{rect.x(), rect.y()};
    auto quad = [&](float x1, float y1, float x2, float y2, Vector2 uv0, Vector2 uv1) {
        AddQuad(vbo, v, Vector2{x1 + offset.x, y1 + offset.y},
                Vector2{x2 + offset.x, y2 + offset.y}, uv0, uv1);
    };
    // Steps along one axis from lo to hi, the last step clipped with its uv cut in proportion;
    // at most kMaxTiles steps whatever the floats do.
    auto steps = [](float lo, float hi, float tile, float uvLo, float uvHi, auto&& body) {
        // With lo = 0, hi = 250 and tile = 100 the steps are 0 to 100, 100 to 200 and 200 to 250;
        // the last gets half the uv range, so its texture is cut off rather than squeezed.
        float a = lo;
        for (int n = 0; a < hi && n < kMaxTiles; ++n) {
            float b = a + tile;
            float clipped = uvHi;
            if (b > hi) {
                // The uv cut must be computed before b is pulled back to hi, since it needs the
                // full tile length.
                clipped = uvLo + (uvHi - uvLo) * (hi - a) / (b - a);
                b = hi;
            } else if (n == kMaxTiles - 1) {
                // A rounding sliver left after the last tile joins it.
                b = hi;
            }
            body(a, b, clipped);
            a = b;
        }
    };

    // Rows are walked outside and columns inside. Each quad starts at uvMin and ends at the
    // clipped uv of its own row and column.
    if (m_FillCenter && yMin < yMax) {
        steps(yMin, yMax, tileHeight, uvMin.y, uvMax.y, [&](float y1, float y2, float clippedY) {
            if (!(xMin < xMax))
                return;
            steps(xMin, xMax, tileWidth, uvMin.x, uvMax.x, [&](float x1, float x2, float clippedX) {
                quad(x1, y1, x2, y2, uvMin, Vector2{clippedX, clippedY});
            });
        });
    }
    if (!get_hasBorder())
        return;
    // The left and right borders repeat vertically in step with the centre rows, using the same
    // clipped uv, while their width takes the whole border part of the texture.
    if (yMin < yMax) {
        steps(yMin, yMax, tileHeight, uvMin.y, uvMax.y, [&](float y1, float y2, float clippedY) {
            quad(0.0f, y1, xMin, y2, Vector2{outer.x, uvMin.y}, Vector2{uvMin.x, clippedY});
            quad(xMax, y1, rect.width(), y2, Vector2{uvMax.x, uvMin.y}, Vector2{outer.z, clippedY});
        });
    }
    // The bottom and top borders do the same along x.
    if (xMin < xMax) {
        steps(xMin, xMax, tileWidth, uvMin.x, uvMax.x, [&](float x1, float x2, float clippedX) {
            quad(x1, 0.0f, x2, yMin, Vector2{uvMin.x, outer.y}, Vector2{clippedX, uvMin.y});
            quad(x1, yMax, x2, rect.height(), Vector2{uvMin.x, uvMax.y},
                 Vector2{clippedX, outer.w});
        });
    }
    // The four corners are drawn once each and are not repeated, so a sprite with a border adds
    // them even when no span is left between the borders.
    quad(0.0f, 0.0f, xMin, yMin, Vector2{outer.x, outer.y}, Vector2{uvMin.x, uvMin.y});
    quad(xMax, 0.0f, rect.width(), yMin, Vector2{uvMax.x, outer.y}, Vector2{outer.z, uvMin.y});
    quad(0.0f, yMax, xMin, rect.height(), Vector2{outer.x, uvMax.y}, Vector2{uvMin.x, outer.w});
    quad(xMax, yMax, rect.width(), rect.height(), Vector2{uvMax.x, uvMax.y},
         Vector2{outer.z, outer.w});
}

void Image::GenerateFilledSprite(VertexList* vbo, bool preserveAspect) {
    // Below a thousandth nothing is added, so the graphic has no vertices at all.
    if (m_FillAmount < 0.001f)
        return;
    const Vector4 v = GetDrawingDimensions(preserveAspect);
    const Vector4 outer = Sprites::DataUtility::GetOuterUV(get_overrideSprite().Get());
    UIVertex vert = UIVertex::simpleVert;
    vert.color = Color32(m_Color);
    float tx0 = outer.x, ty0 = outer.y, tx1 = outer.z, ty1 = outer.w;
    float x0 = v.x, y0 = v.y, x1 = v.z, y1 = v.w;
    // Origins outside 0..3 (the setter does not check) are taken modulo 4.
    const std::int32_t origin = ((m_FillOrigin % 4) + 4) % 4;

    // Straight fills move one edge of the box and the matching uv edge by the same share, so the
    // texture is uncovered and not stretched. From 0 to 100 with amount 0.25, origin 1 keeps 75 to
    // 100 and uv from 0.75; any other origin keeps 0 to 25.
    if (m_FillMethod == FillMethod::Horizontal) {
        const float fill = (tx1 - tx0) * m_FillAmount;
        if (m_FillOrigin == 1) {
            x0 = x1 - (x1 - x0) * m_FillAmount;
            tx0 = tx1 - fill;
        } else {
            x1 = x0 + (x1 - x0) * m_FillAmount;
            tx1 = tx0 + fill;
        }
    } else if (m_FillMethod == FillMethod::Vertical) {
        const float fill = (ty1 - ty0) * m_FillAmount;
        if (m_FillOrigin == 1) {
            y0 = y1 - (y1 - y0) * m_FillAmount;
            ty0 = ty1 - fill;
        } else {
            y1 = y0 + (y1 - y0) * m_FillAmount;
            ty1 = ty0 + fill;
        }
    }

    Vector2 xy[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    Vector2 uv[4] = {{tx0, ty0}, {tx0, ty1}, {tx1, ty1}, {tx1, ty0}};
    const bool radial = m_FillMethod == FillMethod::Radial90 ||
                        m_FillMethod == FillMethod::Radial180 ||
                        m_FillMethod == FillMethod::Radial360;
    // A full radial fill needs no cutting and falls through to the single quad at the end.
    if (m_FillAmount < 1.0f && radial) {
        if (m_FillMethod == FillMethod::Radial90) {
            if (RadialCut(xy, uv, m_FillAmount, m_FillClockwise, origin))
                AddQuad(vbo, vert, xy, uv);
            return;
        }
        if (m_FillMethod == FillMethod::Radial180) {
            // The box is split into two halves that meet at the middle of the origin's edge, and
            // each half is swept through 90 degrees around that point.
            for (int side = 0; side < 2; ++side) {
                const int even = origin > 1 ? 1 : 0;
                float fx0, fx1, fy0, fy1;
                if (origin == 0 || origin == 2) {
                    fy0 = 0.0f;
                    fy1 = 1.0f;
                    fx0 = side == even ? 0.0f : 0.5f;
                    fx1 = side == even ? 0.5f : 1.0f;
                } else {
                    fx0 = 0.0f;
                    fx1 = 1.0f;
                    fy0 = side == even ? 0.5f : 0.0f;
                    fy1 = side == even ? 1.0f : 0.5f;
                }
                SetPart(xy, x0, y0, x1, y1, fx0, fx1, fy0, fy1);
                SetPart(uv, tx0, ty0, tx1, ty1, fx0, fx1, fy0, fy1);
                // Each half covers 0.5 of the amount. Clockwise at 0.75, side 0 gets 1.5, clamped
                // to 1, and side 1 gets 0.5. Counterclockwise the two sides swap places.
                const float value = m_FillClockwise
                                        ? m_FillAmount * 2.0f - static_cast<float>(side)
                                        : m_FillAmount * 2.0f - static_cast<float>(1 - side);
                // Selects the corner of this half that lies at the centre of the sweep. For origin
                // 0 the left half uses corner 3, its bottom-right, and the right half corner 0,
                // its bottom-left: both are the middle of the bottom edge.
                if (RadialCut(xy, uv, Mathf::Clamp01(value), m_FillClockwise,
                              (side + origin + 3) % 4))
                    AddQuad(vbo, vert, xy, uv);
            }
            return;
        }
        // Quadrants go bottom-left, top-left, top-right, bottom-right, which is clockwise. xy and
        // uv are set afresh from the full box on each pass, because RadialCut changes them in
        // place.
        for (int corner = 0; corner < 4; ++corner) {
            const float fx0 = corner < 2 ? 0.0f : 0.5f;
            const float fx1 = corner < 2 ? 0.5f : 1.0f;
            const float fy0 = corner == 0 || corner == 3 ? 0.0f : 0.5f;
            const float fy1 = corner == 0 || corner == 3 ? 0.5f : 1.0f;
            SetPart(xy, x0, y0, x1, y1, fx0, fx1, fy0, fy1);
            SetPart(uv, tx0, ty0, tx1, ty1, fx0, fx1, fy0, fy1);
            // k is the quadrant's turn in the clockwise sweep. With origin 0 and amount 0.625 the
            // total is 2.5 quadrants: turns 0 and 1 are full, turn 2 gets 0.5, and turn 3 clamps
            // to 0 and adds no quad.
            const int k = (corner + origin) % 4;
            const float value = m_FillClockwise ? m_FillAmount * 4.0f - static_cast<float>(k)
                                                : m_FillAmount * 4.0f - static_cast<float>(3 - k);
            // The corner opposite the quadrant's own, (corner + 2) % 4, is the centre of the whole
            // box, around which the fill turns.
            if (RadialCut(xy, uv, Mathf::Clamp01(value), m_FillClockwise, (corner + 2) % 4))
                AddQuad(vbo, vert, xy, uv);
        }
        return;
    }
    // Reached by horizontal and vertical fills, whose box is already trimmed, and by radial fills
    // at the full amount.
    AddQuad(vbo, vert, xy, uv);
}

// Cuts a quad to the share fill of a 90 degree sweep around one corner, changing positions and uv
// in place. False means nothing is left to draw, so the caller must not add the quad; true covers
// a full, uncut quad as well.
bool Image::RadialCut(Vector2* xy, Vector2* uv, float fill, bool invert, std::int32_t corner) {
    if (fill < 0.001f)
        return false;
    corner = ((corner % 4) + 4) % 4;
    // Angles are measured from the horizontal side. At corners 1 and 3 a clockwise sweep begins at
    // that side, while at corners 0 and 2 it begins at the vertical one, so the sense flips for
    // odd corners.
    if ((corner & 1) == 1)
        invert = !invert;
    if (!invert && fill > 0.999f)
        return true;
    float angle = Mathf::Clamp01(fill);
    // An inverted cut keeps the part beyond the angle, so the angle has to shrink as the fill
    // grows. A full inverted fill gives angle 0, which leaves the corners where they are.
    if (invert)
        angle = 1.0f - angle;
    // Scales the 0 to 1 share to a quarter turn in radians.
    angle *= 1.5707964f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // The same cut goes to positions and uv, so each moved corner keeps the texture point that
    // belongs to it.
    RadialCut(xy, c, s, invert, corner);
    RadialCut(uv, c, s, invert, corner);
    return true;
}

// Moves corners of one quad so that an edge follows the cut direction from the pivot corner.
// Dividing the smaller of cos and sin by the larger finds where that direction leaves the box, as
// a fraction of its side, so it works for boxes that are not square.
void Image::RadialCut(Vector2* p, float cos, float sin, bool invert, std::int32_t corner) {
    corner = ((corner % 4) + 4) % 4;
    // i0 is the fixed pivot corner and i2 the one opposite. Interpolating between these two gives
    // any position along either side.
    const int i0 = corner;
    const int i1 = (corner + 1) % 4;
    const int i2 = (corner + 2) % 4;
    const int i3 = (corner + 3) % 4;
    // At odd corners the neighbour i1 lies along the horizontal side and i3 along the vertical; at
    // even corners it is the reverse. That is why the two branches mirror each other.
    if ((corner & 1) == 1) {
        if (sin > cos) {
            cos /= sin;
            sin = 1.0f;
            if (invert) {
                p[i1].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
                p[i2].x = p[i1].x;
            }
        } else if (cos > sin) {
            sin /= cos;
            cos = 1.0f;
            if (!invert) {
                p[i2].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
                p[i3].y = p[i2].y;
            }
        } else {
            cos = 1.0f;
            sin = 1.0f;
        }
        if (!invert)
            p[i3].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
        else
            p[i1].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
    } else {
        // Corner 0, inverted, fill 0.25: the angle is 67.5 degrees and cos / sin is about 0.414.
        // Corners 2 and 3 move to x = 0.414 of the width and corner 3 then rises to the top, so
        // the quad collapses to a thin triangle beside the left side. At fill 0.75 only corner 3
        // moves, up to 0.414 of the height.
        if (cos > sin) {
            sin /= cos;
            cos = 1.0f;
            if (!invert) {
                p[i1].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
                p[i2].y = p[i1].y;
            }
        } else if (sin > cos) {
            cos /= sin;
            sin = 1.0f;
            if (invert) {
                p[i2].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
                p[i3].x = p[i2].x;
            }
        } else {
            // At exactly 45 degrees the cut runs through the opposite corner, so the step below
            // folds one neighbour onto it and leaves a triangle.
            cos = 1.0f;
            sin = 1.0f;
        }
        if (invert)
            p[i3].y = Mathf::Lerp(p[i0].y, p[i2].y, sin);
        else
            p[i1].x = Mathf::Lerp(p[i0].x, p[i2].x, cos);
    }
}

// Turns a point measured from the rect's lower-left corner into a point on the sprite, undoing the
// stretching or tiling of the drawing. m_Sprite must be alive; IsRaycastLocationValid tests it
// first.
Vector2 Image::MapCoordinate(Vector2 local, Rect rect) {
    const Rect spriteRect = m_Sprite->get_rect();
    if (m_Type == Type::Simple || m_Type == Type::Filled)
        return Vector2{local.x * spriteRect.width() / rect.width(),
                       local.y * spriteRect.height() / rect.height()};
    const Vector4 border = m_Sprite->get_border();
    const Vector4 adjusted = GetAdjustedBorders(Divide(border, get_pixelsPerUnit()), rect);
    const Vector2 rectSize{rect.width(), rect.height()};
    const Vector2 spriteSize{spriteRect.width(), spriteRect.height()};
    for (int i = 0; i < 2; ++i) {
        const float lowAdjusted = i == 0 ? adjusted.x : adjusted.y;
        const float highAdjusted = i == 0 ? adjusted.z : adjusted.w;
        const float low = i == 0 ? border.x : border.y;
        const float high = i == 0 ? border.z : border.w;
        float& value = Axis(local, i);
        // Within the low border the point keeps its distance from the low edge, so it is left as
        // it is.
        if (value <= lowAdjusted)
            continue;
        // Within the high border the distance to the far edge is kept. With a rect 200 wide, a
        // sprite 100 wide, borders of 10 and a scale of 1, the point 195 becomes 95.
        if (Axis(rectSize, i) - value <= highAdjusted) {
            value -= Axis(rectSize, i) - Axis(spriteSize, i);
        } else if (m_Type == Type::Sliced) {
            // The stretched middle is scaled back. With the same sizes, 100 lies halfway between
            // 10 and 190, so it maps halfway between 10 and 90, to 50.
            const float t =
                Mathf::InverseLerp(lowAdjusted, Axis(rectSize, i) - highAdjusted, value);
            value = Mathf::Lerp(low, Axis(spriteSize, i) - high, t);
        } else {
            // The middle repeats every 80 pixels in that example: 100 is 90 past the border, which
            // wraps to 10, and adding the border back gives 20.
            value = Mathf::Repeat(value - lowAdjusted, Axis(spriteSize, i) - low - high) + low;
        }
    }
    return local;
}

// Decides whether a click at a screen point counts, by comparing the texture's alpha there with
// the threshold. At the default threshold it returns before any sprite or texture is touched.
bool Image::IsRaycastLocationValid(Vector2 sp, Camera* eventCamera) {
    if (m_EventAlphaThreshold >= 1.0f)
        return true;
    ferrox::Ref<Sprite> sprite = get_overrideSprite();
    // Without a base sprite there is nothing to map the point through: it counts.
    if (!ImageAlive(sprite.Get()) || !ImageAlive(m_Sprite.Get()))
        return true;
    ferrox::Ref<RectTransform> rectTransform = get_rectTransform();
    Vector2 local{0.0f, 0.0f};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform.Get(), sp, eventCamera,
                                                             local);
    const Rect rect = GetPixelAdjustedRect();
    const Vector2 pivot = rectTransform->get_pivot();
    // The local point is measured from the pivot; this moves the origin to the rect's lower-left
    // corner, as MapCoordinate expects. With pivot 0.5 and width 200, a local x of -100 becomes 0.
    local.x += pivot.x * rect.width();
    local.y += pivot.y * rect.height();
    local = MapCoordinate(local, rect);
    try {
        const Rect tr = sprite->get_textureRect();
        const Vector2 normalized{local.x / tr.width(), local.y / tr.height()};
        ferrox::Ref<Texture2D> texture = sprite->get_texture();
        // The sprite may be only a region of a larger texture. A region from 64 to 128 in a
        // texture 256 wide, hit at its middle, gives 96 / 256 = 0.375.
        const float u =
            Mathf::Lerp(tr.x(), tr.xMax(), normalized.x) / static_cast<float>(texture->get_width());
        const float v = Mathf::Lerp(tr.y(), tr.yMax(), normalized.y) /
                        static_cast<float>(texture->get_height());
        return texture->GetPixelBilinear(u, v).a >= m_EventAlphaThreshold;
    } catch (const ferrox::ScriptException& raised) {
        // Only engine exceptions, such as the one for a texture that cannot be read, are handled
        // here; any other script exception goes on to the caller.
        if (dynamic_cast<OndraException*>(raised.Get()) == nullptr)
            throw;
        Debug::LogErrorWithContext(
            ferrox::NewString("Using clickAlphaThreshold lower than 1 on Image whose sprite "
                              "texture cannot be read. " +
                              ferrox::ExceptionMessage(raised.Get()) +
                              " Also make sure to disable sprite packing for this sprite.")
                .Get(),
            this);
        // With no alpha to judge by, the point counts as a hit, so the image still takes clicks.
        return true;
    }
}

FERROX_DESCRIBE(Image) {
    using ferrox::kMethodVirtual;
    // The fields come from the same kind of list macro that Graphic uses to declare its own, so a
    // field is written once for both declaration and record.
    ONDRA_IMAGE_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<ISerializationCallbackReceiver>());
    builder.AddInterface(ferrox::ClassOf<ILayoutElement>());
    builder.AddInterface(ferrox::ClassOf<ICanvasRaycastFilter>());
    FERROX_METHOD(builder, get_sprite);
    FERROX_METHOD(builder, set_sprite);
    FERROX_METHOD(builder, get_overrideSprite);
    FERROX_METHOD(builder, set_overrideSprite);
    FERROX_METHOD(builder, get_type);
    FERROX_METHOD(builder, set_type);
    FERROX_METHOD(builder, get_preserveAspect);
    FERROX_METHOD(builder, set_preserveAspect);
    FERROX_METHOD(builder, get_fillCenter);
    FERROX_METHOD(builder, set_fillCenter);
    FERROX_METHOD(builder, get_fillMethod);
    FERROX_METHOD(builder, set_fillMethod);
    FERROX_METHOD(builder, get_fillAmount);
    FERROX_METHOD(builder, set_fillAmount);
    FERROX_METHOD(builder, get_fillClockwise);
    FERROX_METHOD(builder, set_fillClockwise);
    FERROX_METHOD(builder, get_fillOrigin);
    FERROX_METHOD(builder, set_fillOrigin);
    FERROX_METHOD(builder, get_eventAlphaThreshold);
    FERROX_METHOD(builder, set_eventAlphaThreshold);
    FERROX_METHOD(builder, get_hasBorder);
    FERROX_METHOD(builder, get_pixelsPerUnit);
    // From here on the methods carry the virtual flag. The last three replace virtual operations
    // of Graphic; the plain accessors above are recorded without it.
    FERROX_METHOD(builder, OnBeforeSerialize, kMethodVirtual);
    FERROX_METHOD(builder, OnAfterDeserialize, kMethodVirtual);
    FERROX_METHOD(builder, CalculateLayoutInputHorizontal, kMethodVirtual);
    FERROX_METHOD(builder, CalculateLayoutInputVertical, kMethodVirtual);
    FERROX_METHOD(builder, get_minWidth, kMethodVirtual);
    FERROX_METHOD(builder, get_preferredWidth, kMethodVirtual);
    FERROX_METHOD(builder, get_flexibleWidth, kMethodVirtual);
    FERROX_METHOD(builder, get_minHeight, kMethodVirtual);
    FERROX_METHOD(builder, get_preferredHeight, kMethodVirtual);
    FERROX_METHOD(builder, get_flexibleHeight, kMethodVirtual);
    FERROX_METHOD(builder, get_layoutPriority, kMethodVirtual);
    FERROX_METHOD(builder, IsRaycastLocationValid, kMethodVirtual);
    FERROX_METHOD(builder, get_mainTexture, kMethodVirtual);
    FERROX_METHOD(builder, SetNativeSize, kMethodVirtual);
    FERROX_METHOD(builder, OnFillVBO, kMethodVirtual);
}

} // namespace OndraEngine::UI
