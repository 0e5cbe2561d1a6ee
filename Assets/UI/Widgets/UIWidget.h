// The widget kit's drawable classes: widgets (sprites, textures, labels) that panels collect
// into draw calls, atlases with their sprite records, and the root that scales the UI. Only
// the fields the kit saves are in the field lists; what a widget computes is kept beside them.
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"
#include "engine-api/Meshes/Mesh.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Shaders/Shader.h"
#include "engine-api/Text/Font.h"
#include "engine-api/Textures/Texture.h"
#include "engine-api/Textures/Texture2D.h"
#include "engine-api/Values/Color.h"
#include "engine-api/Values/Color32.h"
#include "engine-api/Values/Matrix4x4.h"
#include "engine-api/Values/Rect.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"
#include "engine-api/Values/Vector4.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class UIPanel;
class UIDrawCall;
struct UIGeometry;
struct UIPanelBuildScratch;

#define VORN_UIWIDGET_FIELDS(F)                                                                    \
    F(OndraEngine::Color, mColor, ferrox::kFieldPrivate)                                           \
    F(UIWidgetPivot, mPivot, ferrox::kFieldPrivate)                                                \
    F(std::int32_t, mWidth, ferrox::kFieldPrivate)                                                 \
    F(std::int32_t, mHeight, ferrox::kFieldPrivate)                                                \
    F(std::int32_t, mDepth, ferrox::kFieldPrivate)                                                 \
    F(bool, autoResizeBoxCollider, ferrox::kFieldPublic)                                           \
    F(bool, hideIfOffScreen, ferrox::kFieldPublic)                                                 \
    F(UIWidgetAspectRatioSource, mKeepAspectRatio, ferrox::kFieldPrivate)                          \
    F(float, mAspectRatio, ferrox::kFieldPrivate)
// The private fields a prefab stores (the class marks them for the serializer), in the order
// the field list declares them. The other classes' *_STORED lists work the same way.
#define VORN_UIWIDGET_STORED(S) S(mColor) S(mPivot) S(mWidth) S(mHeight) S(mDepth)

enum class UIWidgetPivot : std::int32_t {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
};
FERROX_ENUM(UIWidgetPivot);
// The aspect-ratio lock: Free sizes are independent; a locked widget keeps width / height at
// its aspectRatio, the anchors setting the width (BasedOnWidth) or the height (BasedOnHeight).
enum class UIWidgetAspectRatioSource : std::int32_t {
    Free = 0,
    BasedOnWidth = 1,
    BasedOnHeight = 2
};
FERROX_ENUM(UIWidgetAspectRatioSource);

// The base of everything a panel draws: a rectangle of width x height around the pivot, in the
// widget's local space, with a tint, and a depth that orders it within its panel.
class UIWidget : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIWidget, OndraEngine::FerroxBehaviour)
public:
    using Pivot = UIWidgetPivot;
    VORN_UIWIDGET_FIELDS(FERROX_DECLARE_FIELD)

    using AspectRatioSource = UIWidgetAspectRatioSource;
    UIWidget()
        : mColor(1.0f, 1.0f, 1.0f, 1.0f), mPivot(Pivot::Center), mWidth(100), mHeight(100),
          mAspectRatio(1.0f) {}

    OndraEngine::Color get_color() { return mColor; }
    void set_color(OndraEngine::Color value);
    float get_alpha() { return mColor.a; }
    void set_alpha(float value);
    std::int32_t get_width() { return mWidth; }
    void set_width(std::int32_t value);
    std::int32_t get_height() { return mHeight; }
    void set_height(std::int32_t value);
    // The lock (see UIWidgetAspectRatioSource). Locking a free widget takes its present
    // width / height as the ratio; while locked, setting either side sets the other to keep
    // the ratio (rounded, at least 2).
    AspectRatioSource get_keepAspectRatio() { return mKeepAspectRatio; }
    void set_keepAspectRatio(AspectRatioSource value);
    // Width / height; a new ratio (positive and finite, else ignored) resizes a locked widget
    // from its base side.
    float get_aspectRatio() { return mAspectRatio; }
    void set_aspectRatio(float value);
    std::int32_t get_depth() { return mDepth; }
    void set_depth(std::int32_t value);
    Pivot get_pivot() { return mPivot; }
    void set_pivot(Pivot value);
    // The pivot alone: the widget's position stays (as set_pivot does here).
    Pivot get_rawPivot() { return mPivot; }
    void set_rawPivot(Pivot value) { set_pivot(value); }
    // Width and height in local units.
    OndraEngine::Vector2 get_localSize() {
        return {static_cast<float>(mWidth), static_cast<float>(mHeight)};
    }
    void SetDimensions(std::int32_t width, std::int32_t height) {
        set_width(width);
        set_height(height);
    }
    // The pivot as a fraction of the size: (0, 1) top left .. (1, 0) bottom right.
    OndraEngine::Vector2 get_pivotOffset();
    // Bottom left, top left, top right, bottom right, in local space.
    ferrox::ArrayRef<OndraEngine::Vector3> get_localCorners();
    // The panel that draws the widget (null while it is not under one), and its draw call.
    ferrox::Ref<UIPanel> get_panel() { return m_Panel.Lock(); }
    void set_panel(ferrox::Ref<UIPanel> panel) { m_Panel = panel; }
    ferrox::Ref<UIDrawCall> get_drawCall() { return m_DrawCall.Lock(); }
    // Set by the panel: the call holding the widget's first quad (null without quads).
    void SetDrawCall(UIDrawCall* call) { m_DrawCall = ferrox::Ref<UIDrawCall>(call); }
    // The material the widget draws with (none for the base).
    virtual ferrox::Ref<OndraEngine::Material> get_material() { return nullptr; }
    virtual void set_material(ferrox::Ref<OndraEngine::Material> value);
    // Its geometry must be built again.
    virtual void MarkAsChanged() { ++m_ChangeCount; }
    std::uint32_t ChangeCount() const noexcept { return m_ChangeCount; }
    // Appends the widget's quads in its local space (nothing for the base).
    virtual void OnFill(UIGeometry& geometry);
    // The widget's quads in its local space: those of its last fill while it was not marked
    // changed since and draws with the same material and font texture generation, else a new
    // fill. Panels rebuild from it, so an unchanged widget is not laid out again.
    const UIGeometry& Filled(const OndraEngine::Material* material, std::uint64_t generation);
    // The quads of the last fill (null before the first).
    const UIGeometry* LastFill() const noexcept { return m_Fill.get(); }
    // Anchors the widget's four sides to the target's rectangle without offsets (a widget's
    // corners, a bare object's position) and keeps them there every frame; null removes the
    // anchor. The follower lives in UIWidgetAnchor.h.
    void SetAnchor(ferrox::Ref<OndraEngine::Transform> target);
    // Anchors the four sides to the same sides of the target's rectangle, `left` .. `top`
    // units further (right and up positive). Single sides: UIWidgetAnchor::SetSide.
    void SetAnchorWithOffsets(ferrox::Ref<OndraEngine::Transform> target, std::int32_t left,
                              std::int32_t bottom, std::int32_t right, std::int32_t top);
    bool get_isAnchored();
    // Takes the anchor target's rectangle now (nothing when not anchored).
    void UpdateAnchors();
    // A widget that starts with no panel above it gives the top of its hierarchy one, which
    // then draws it and every widget below that has no nearer panel.
    void Start();

private:
    // Both sides at once, marked changed when either differs.
    void Resize(std::int32_t width, std::int32_t height);
    ferrox::WeakRef<UIPanel> m_Panel;
    ferrox::WeakRef<UIDrawCall> m_DrawCall;
    std::uint32_t m_ChangeCount = 0;
    // The last fill and what it was made from.
    std::shared_ptr<UIGeometry> m_Fill;
    std::uint32_t m_FillChange = 0;
    const OndraEngine::Material* m_FillMaterial = nullptr;
    std::uint64_t m_FillGeneration = 0;
};

enum class UIBasicSpriteType : std::int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
FERROX_ENUM(UIBasicSpriteType);
enum class UIBasicSpriteFillDirection : std::int32_t {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4,
};
FERROX_ENUM(UIBasicSpriteFillDirection);
enum class UIBasicSpriteFlip : std::int32_t {
    Nothing = 0,
    Horizontally = 1,
    Vertically = 2,
    Both = 3
};
FERROX_ENUM(UIBasicSpriteFlip);

#define VORN_UIBASICSPRITE_FIELDS(F)                                                               \
    F(UIBasicSpriteType, mType, ferrox::kFieldPrivate)                                             \
    F(UIBasicSpriteFillDirection, mFillDirection, ferrox::kFieldPrivate)                           \
    F(float, mFillAmount, ferrox::kFieldPrivate)                                                   \
    F(bool, mInvert, ferrox::kFieldPrivate)                                                        \
    F(UIBasicSpriteFlip, mFlip, ferrox::kFieldPrivate)
// Stored, so that a prefab's sprite comes sliced (or tiled, filled) as its art asks.
#define VORN_UIBASICSPRITE_STORED(S) S(mType)

// A widget drawn from a picture: whole, sliced by its border, tiled, or filled up to an amount.
class UIBasicSprite : public UIWidget {
    FERROX_CLASS(UIBasicSprite, UIWidget)
public:
    using Type = UIBasicSpriteType;
    using FillDirection = UIBasicSpriteFillDirection;
    using Flip = UIBasicSpriteFlip;
    VORN_UIBASICSPRITE_FIELDS(FERROX_DECLARE_FIELD)

    UIBasicSprite() : mFillDirection(FillDirection::Radial360), mFillAmount(1.0f) {}
    Type get_type() { return mType; }
    void set_type(Type value);
    FillDirection get_fillDirection() { return mFillDirection; }
    void set_fillDirection(FillDirection value);
    float get_fillAmount() { return mFillAmount; }
    // Clamped to 0..1.
    void set_fillAmount(float value);
    bool get_invert() { return mInvert; }
    void set_invert(bool value);
    Flip get_flip() { return mFlip; }
    void set_flip(Flip value);

protected:
    // The widget's rectangle with that part of the picture (u0, v0, u1, v1), flipped and cut to
    // the fill amount when the sprite is filled. A sliced sprite is nine quads: corners of
    // `border` units (left, bottom, right, top; scaled down to fit a smaller widget) show the
    // picture outside `inner`, the edges and the centre stretch. A tiled sprite repeats the
    // picture at `pictureSize` units from the bottom left corner, cutting the last row and
    // column. Radial fills sweep clockwise from straight up around the bottom left corner
    // (90), the middle of the bottom edge (180, starting from the left) or the centre (360);
    // inverted ones sweep back from the far end.
    void FillPicture(UIGeometry& geometry, OndraEngine::Vector4 uv, OndraEngine::Vector4 inner,
                     OndraEngine::Vector4 border, OndraEngine::Vector2 pictureSize);

private:
    // The share of the box (x0, y0, x1, y1) a radial fill covers, as fans of quads.
    void FillRadial(UIGeometry& geometry, OndraEngine::Vector4 box, OndraEngine::Vector4 uv,
                    float amount, OndraEngine::Color32 colour);
};

#define VORN_UISPRITEDATA_FIELDS(F)                                                                \
    F(ferrox::Ref<System::String>, name, ferrox::kFieldPublic)                                     \
    F(std::int32_t, x, ferrox::kFieldPublic)                                                       \
    F(std::int32_t, y, ferrox::kFieldPublic)                                                       \
    F(std::int32_t, width, ferrox::kFieldPublic)                                                   \
    F(std::int32_t, height, ferrox::kFieldPublic)                                                  \
    F(std::int32_t, borderLeft, ferrox::kFieldPublic)                                              \
    F(std::int32_t, borderRight, ferrox::kFieldPublic)                                             \
    F(std::int32_t, borderTop, ferrox::kFieldPublic)                                               \
    F(std::int32_t, borderBottom, ferrox::kFieldPublic)                                            \
    F(std::int32_t, paddingLeft, ferrox::kFieldPublic)                                             \
    F(std::int32_t, paddingRight, ferrox::kFieldPublic)                                            \
    F(std::int32_t, paddingTop, ferrox::kFieldPublic)                                              \
    F(std::int32_t, paddingBottom, ferrox::kFieldPublic)

// One sprite of an atlas: its rectangle on the atlas texture in pixels, its border and padding.
class UISpriteData final : public System::Object {
    FERROX_CLASS(UISpriteData, System::Object)
public:
    VORN_UISPRITEDATA_FIELDS(FERROX_DECLARE_FIELD)
    UISpriteData() = default;
};

#define VORN_UIATLAS_FIELDS(F)                                                                     \
    F(ferrox::Ref<OndraEngine::Material>, material, ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<UISpriteData>>>, mSprites,        \
      ferrox::kFieldPrivate)                                                                       \
    F(float, mPixelSize, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<UIAtlas>, mReplacement, ferrox::kFieldPrivate)
#define VORN_UIATLAS_STORED(S) S(material) S(mSprites) S(mPixelSize) S(mReplacement)

// A texture holding many sprites, with the material every sprite of it draws with.
class UIAtlas final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIAtlas, OndraEngine::FerroxBehaviour)
public:
    VORN_UIATLAS_FIELDS(FERROX_DECLARE_FIELD)
    UIAtlas() : mPixelSize(1.0f) {}

    ferrox::Ref<OndraEngine::Material> get_spriteMaterial();
    void set_spriteMaterial(ferrox::Ref<OndraEngine::Material> value);
    float get_pixelSize() { return mPixelSize; }
    // The sprite of that name, or null.
    ferrox::Ref<UISpriteData> GetSprite(System::String* name);
};

#define VORN_UISPRITE_FIELDS(F)                                                                    \
    F(ferrox::Ref<UIAtlas>, mAtlas, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<System::String>, mSpriteName, ferrox::kFieldPrivate)
#define VORN_UISPRITE_STORED(S) S(mAtlas) S(mSpriteName)

// A sprite of an atlas.
class UISprite : public UIBasicSprite {
    FERROX_CLASS(UISprite, UIBasicSprite)
public:
    VORN_UISPRITE_FIELDS(FERROX_DECLARE_FIELD)
    UISprite() = default;

    ferrox::Ref<UIAtlas> get_atlas() { return mAtlas; }
    void set_atlas(ferrox::Ref<UIAtlas> value);
    ferrox::Ref<System::String> get_spriteName() { return mSpriteName; }
    void set_spriteName(ferrox::Ref<System::String> value);
    ferrox::Ref<OndraEngine::Material> get_material() override;
    // Width and height of the sprite's rectangle.
    void MakePixelPerfect();
    void OnFill(UIGeometry& geometry) override;
};

// Stored, so that a texture widget of a prefab comes with its picture, material or shader.
#define VORN_UITEXTURE_FIELDS(F)                                                                   \
    F(OndraEngine::Rect, mRect, ferrox::kFieldPublic)                                              \
    F(ferrox::Ref<OndraEngine::Texture>, mTexture, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<OndraEngine::Material>, mMat, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<OndraEngine::Shader>, mShader, ferrox::kFieldPublic)                             \
    F(OndraEngine::Vector4, mBorder, ferrox::kFieldPublic)

// A whole texture (or the uvRect of it) as a widget.
class UITexture : public UIBasicSprite {
    FERROX_CLASS(UITexture, UIBasicSprite)
public:
    VORN_UITEXTURE_FIELDS(FERROX_DECLARE_FIELD)
    UITexture() : mRect(0.0f, 0.0f, 1.0f, 1.0f) {}

    ferrox::Ref<OndraEngine::Texture> get_mainTexture() { return mTexture; }
    void set_mainTexture(ferrox::Ref<OndraEngine::Texture> value);
    // The set material, else one made from the shader and the texture (null without either).
    ferrox::Ref<OndraEngine::Material> get_material() override;
    void set_material(ferrox::Ref<OndraEngine::Material> value) override;
    virtual ferrox::Ref<OndraEngine::Shader> get_shader() { return mShader; }
    void set_shader(ferrox::Ref<OndraEngine::Shader> value);
    OndraEngine::Rect get_uvRect() { return mRect; }
    void set_uvRect(OndraEngine::Rect value);
    void OnFill(UIGeometry& geometry) override;

private:
    // The material made from mShader and the texture when no material is set.
    ferrox::Ref<OndraEngine::Material> m_Made;
};

enum class UILabelEffect : std::int32_t { None = 0, Shadow = 1, Outline = 2 };
FERROX_ENUM(UILabelEffect);
enum class UILabelOverflow : std::int32_t {
    ShrinkContent = 0,
    ClampContent = 1,
    ResizeFreely = 2,
    ResizeHeight = 3,
};
FERROX_ENUM(UILabelOverflow);
enum class UILabelAlignment : std::int32_t {
    Automatic = 0,
    Left = 1,
    Center = 2,
    Right = 3,
    Justified = 4
};
FERROX_ENUM(UILabelAlignment);

#define VORN_UILABEL_FIELDS(F)                                                                     \
    F(ferrox::Ref<OndraEngine::Font>, mTrueTypeFont, ferrox::kFieldPrivate)                        \
    F(ferrox::Ref<System::String>, mText, ferrox::kFieldPrivate)                                   \
    F(std::int32_t, mFontSize, ferrox::kFieldPrivate)                                              \
    F(std::int32_t, mFontStyle, ferrox::kFieldPrivate)                                             \
    F(UILabelAlignment, mAlignment, ferrox::kFieldPrivate)                                         \
    F(bool, mEncoding, ferrox::kFieldPrivate)                                                      \
    F(std::int32_t, mMaxLineCount, ferrox::kFieldPrivate)                                          \
    F(UILabelEffect, mEffectStyle, ferrox::kFieldPrivate)                                          \
    F(OndraEngine::Color, mEffectColor, ferrox::kFieldPrivate)                                     \
    F(OndraEngine::Vector2, mEffectDistance, ferrox::kFieldPrivate)                                \
    F(UILabelOverflow, mOverflow, ferrox::kFieldPrivate)                                           \
    F(std::int32_t, mSpacingX, ferrox::kFieldPrivate)                                              \
    F(std::int32_t, mSpacingY, ferrox::kFieldPrivate)
// clang-format off
#define VORN_UILABEL_STORED(S)                                                                     \
    S(mTrueTypeFont) S(mText) S(mFontSize) S(mFontStyle) S(mAlignment) S(mEncoding)                \
    S(mMaxLineCount) S(mEffectStyle) S(mEffectColor) S(mEffectDistance) S(mOverflow)               \
    S(mSpacingX) S(mSpacingY)
// clang-format on

// Text in a font, optionally with colour markup (mEncoding), an effect and an overflow rule.
class UILabel : public UIWidget {
    FERROX_CLASS(UILabel, UIWidget)
public:
    using Effect = UILabelEffect;
    using Overflow = UILabelOverflow;
    VORN_UILABEL_FIELDS(FERROX_DECLARE_FIELD)

    UILabel()
        : mFontSize(16), mEncoding(true),
          mEffectColor(0.0f, 0.0f, 0.0f, 1.0f), mEffectDistance{1.0f, 1.0f} {}

    ferrox::Ref<System::String> get_text() { return mText; }
    void set_text(ferrox::Ref<System::String> value);
    ferrox::Ref<OndraEngine::Font> get_trueTypeFont() { return mTrueTypeFont; }
    void set_trueTypeFont(ferrox::Ref<OndraEngine::Font> value);
    // The font the label draws with: its own, else the engine's built-in dynamic "Arial.ttf"
    // (a stored label without a font shows its text in it; null without either).
    ferrox::Ref<OndraEngine::Font> get_drawingFont();
    std::int32_t get_fontSize() { return mFontSize; }
    void set_fontSize(std::int32_t value);
    bool get_supportEncoding() { return mEncoding; }
    void set_supportEncoding(bool value);
    Effect get_effectStyle() { return mEffectStyle; }
    void set_effectStyle(Effect value);
    OndraEngine::Color get_effectColor() { return mEffectColor; }
    void set_effectColor(OndraEngine::Color value);
    OndraEngine::Vector2 get_effectDistance() { return mEffectDistance; }
    void set_effectDistance(OndraEngine::Vector2 value);
    Overflow get_overflowMethod() { return mOverflow; }
    void set_overflowMethod(Overflow value);
    std::int32_t get_maxLineCount() { return mMaxLineCount; }
    void set_maxLineCount(std::int32_t value);
    ferrox::Ref<OndraEngine::Material> get_material() override;
    // The text laid out by the font's generator in the widget's box. With markup support the
    // tags are not drawn and colour what they enclose (the label's alpha still applies); a
    // shadow is one copy of the quads behind the text, moved by the effect distance (right and
    // down), an outline four copies moved diagonally, in the effect colour.
    // With markup support, [b] draws the characters it encloses twice (the copy one unit to
    // the right) and [i] leans them (their tops a fifth of their height to the right); [s]
    // draws a line through each struck stretch of a line, in its colour, half-way up the
    // font's lower-case letters; [sub] draws its characters from the font at three quarters
    // of the size, on a baseline lowered by a fifth of the size, the rest of the line closing
    // up behind them (keeping its alignment). A line limit (maxLineCount above 0) drops the
    // lines below it.
    void OnFill(UIGeometry& geometry) override;
    // ResizeFreely makes the widget as wide and as high as its text on one line per line
    // break, ResizeHeight as high as the text wrapped at its width (both at most maxLineCount
    // lines high); the other modes keep the size (ShrinkContent shrinks the font to fit it,
    // ClampContent drops what falls below it). Runs for the text's setters and before each
    // fill; call it to read the new size at once.
    void ProcessText();

private:
    static constexpr std::uint8_t kShownBold = 1, kShownItalic = 2, kShownStrike = 4,
                                  kShownSubscript = 8, kShownUnderline = 16, kShownSuperscript = 32;
    struct Shown {
        ferrox::StringRef text;
        std::vector<OndraEngine::Color32> colours;
        // Per character: the kShown* bits.
        std::vector<std::uint8_t> styles;
    };
    // The text without its markup, with each character's colour and style.
    Shown ShownText();
    // The built-in font, looked up once (the built-in resources load before any label wakes).
    ferrox::Ref<OndraEngine::Font> m_BuiltinFont;
    bool m_BuiltinLookedUp = false;
};

enum class UIDrawCallClipping : std::int32_t {
    None = 0,
    TextureMask = 1,
    SoftClip = 3,
    ConstrainButDontClip = 4,
};
FERROX_ENUM(UIDrawCallClipping);
enum class UIPanelRenderQueue : std::int32_t { Automatic = 0, StartAt = 1, Explicit = 2 };
FERROX_ENUM(UIPanelRenderQueue);

using UIPanelOnClippingMoved = System::Action<ferrox::Ref<UIPanel>>;

#define VORN_UIPANEL_FIELDS(F)                                                                     \
    F(float, mAlpha, ferrox::kFieldPrivate)                                                        \
    F(UIDrawCallClipping, mClipping, ferrox::kFieldPrivate)                                        \
    F(OndraEngine::Vector4, mClipRange, ferrox::kFieldPrivate)                                     \
    F(OndraEngine::Vector2, mClipSoftness, ferrox::kFieldPrivate)                                  \
    F(OndraEngine::Vector2, mClipOffset, ferrox::kFieldPrivate)                                    \
    F(std::int32_t, mDepth, ferrox::kFieldPrivate)                                                 \
    F(UIPanelRenderQueue, renderQueue, ferrox::kFieldPublic)                                       \
    F(std::int32_t, startingRenderQueue, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<OndraEngine::Texture2D>, mClipTexture, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<UIPanelOnClippingMoved>, onClipMove,                                             \
      ferrox::kFieldPublic | ferrox::kFieldNotSerialized)

// Collects the widgets below it into draw calls and clips them to its region.
class UIPanel : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIPanel, OndraEngine::FerroxBehaviour)
public:
    using Clipping = UIDrawCallClipping;
    VORN_UIPANEL_FIELDS(FERROX_DECLARE_FIELD)

    UIPanel();

    float get_alpha() { return mAlpha; }
    // Clamped to 0..1.
    void set_alpha(float value);
    // Orders whole panels: a panel of a greater depth draws after (over) every panel of a
    // smaller one; panels of one depth draw by the render queue they ask to start from
    // (`startingRenderQueue`), then in the order they were made.
    std::int32_t get_depth() { return mDepth; }
    void set_depth(std::int32_t value);
    Clipping get_clipping() { return mClipping; }
    void set_clipping(Clipping value) { mClipping = value; }
    // Centre (x, y) and size (z, w) of the clip region before the offset.
    OndraEngine::Vector4 get_baseClipRegion() { return mClipRange; }
    void set_baseClipRegion(OndraEngine::Vector4 value);
    OndraEngine::Vector2 get_clipOffset() { return mClipOffset; }
    // Raises onClipMove when it moved.
    void set_clipOffset(OndraEngine::Vector2 value);
    OndraEngine::Vector2 get_clipSoftness() { return mClipSoftness; }
    void set_clipSoftness(OndraEngine::Vector2 value) { mClipSoftness = value; }
    // The mask of TextureMask clipping: its alpha, stretched over the clip region, multiplies
    // the widgets' alpha.
    ferrox::Ref<OndraEngine::Texture2D> get_clipTexture() { return mClipTexture; }
    void set_clipTexture(ferrox::Ref<OndraEngine::Texture2D> value) { mClipTexture = value; }
    // The clip region with the offset applied.
    OndraEngine::Vector4 get_finalClipRegion();
    // Anchors the clip region's four sides to the same sides of the target's rectangle (a
    // widget's, a clipping panel's region, a bare object's position), `left` .. `top` units
    // further, every frame (UIWidgetAnchor.h); null removes the anchor.
    void SetAnchor(ferrox::Ref<OndraEngine::Transform> target, std::int32_t left,
                   std::int32_t bottom, std::int32_t right, std::int32_t top);

    // Builds the draw calls of the enabled widgets whose nearest panel this is: widgets in
    // depth order, neighbours of one material in one draw call, a new call past 65,535 vertices;
    // the calls' render queues follow that order. Nothing is rebuilt while no widget changed
    // (MarkAsChanged), moved, came or went, the panel's settings stayed and no font its labels
    // draw with rebuilt its texture.
    void Refresh();
    // Refreshes the panel, then numbers the render queues of every panel's calls when any
    // panel's calls or order changed since they were last numbered (NumberRenderQueues).
    void LateUpdate();
    void OnEnable();
    void OnDisable();
    // The enabled panels of active objects in drawing order: by depth, then by starting render
    // queue, then by creation.
    static std::vector<ferrox::Ref<UIPanel>> DrawingOrder();
    // Numbers the render queues across panels in drawing order, from 3000: an `Automatic`
    // panel's calls take the next queues one after another; a `StartAt` panel's calls count
    // from its `startingRenderQueue` and the panels after it go on after them; an `Explicit`
    // panel's calls all take its `startingRenderQueue` and the panels after it go on after it.
    // A `startingRenderQueue` below the next queue is raised to it. So a panel drawn later never
    // draws under one drawn earlier, whatever each starts from.
    static void NumberRenderQueues();
    // The numbering's turn of a panel that takes its queue itself instead of through draw calls
    // of its own (one giving a slot to the particles below it): it takes the running queue
    // `next`, moves it on and returns true. Other panels return false.
    virtual bool NumberOwnQueue(std::int32_t& next) {
        (void)next;
        return false;
    }
    // The queue that orders the panel among the panels of its depth: the one it asks to start
    // from.
    virtual std::int32_t OrderingQueue() { return startingRenderQueue; }
    // The region the panel's widgets are clipped to, in its own space: its own clip region
    // (when it clips) cut to the clip regions of the clipping panels above it. False when
    // neither it nor a panel above it clips.
    bool GetEffectiveClipRegion(OndraEngine::Vector4& region, OndraEngine::Vector2& softness);
    // The widgets of the last build that drew quads, in drawing order, each with the index
    // of the draw call holding its first quad.
    struct DrawnWidget {
        ferrox::WeakRef<UIWidget> widget;
        std::int32_t call = 0;
    };
    const std::vector<DrawnWidget>& DrawnWidgets() const noexcept { return m_Drawn; }
    std::uint64_t CreationSequence() const noexcept { return m_Sequence; }
    std::int32_t get_drawCallCount() { return static_cast<std::int32_t>(m_DrawCalls.size()); }
    // The draw call at that index, or null.
    ferrox::Ref<UIDrawCall> GetDrawCall(std::int32_t index);

private:
    using Member = std::pair<ferrox::Ref<UIWidget>, ferrox::Ref<OndraEngine::Transform>>;
    // The enabled widgets of active objects whose nearest panel this is, with their
    // transforms, in hierarchy order (UIPanelMembers.cpp): walked for again only when the
    // hierarchy changed since the last walk.
    std::vector<Member> Members();
    // Builds and uploads the draw calls of these widgets (in drawing order), each placed by its
    // matrix from its local space into the panel's.
    void Build(const std::vector<ferrox::Ref<UIWidget>>& widgets,
               const std::vector<OndraEngine::Matrix4x4>& toSpace);

    std::vector<ferrox::Ref<UIDrawCall>> m_DrawCalls;
    // The fonts of its labels whose texture rebuilds the panel counts.
    std::vector<ferrox::WeakRef<OndraEngine::Font>> m_WatchedFonts;
    // What the last build drew from (widgets, their changes, placement, materials and the
    // panel's settings): an equal one next time means nothing to rebuild or upload.
    std::vector<double> m_Built;
    std::vector<double> m_Next;
    // The panel-space vertices of a build, kept to reuse their storage.
    std::shared_ptr<UIGeometry> m_Geometry;
    // The build's other storage (UICoveredQuads.h).
    std::shared_ptr<UIPanelBuildScratch> m_Cover;
    std::vector<DrawnWidget> m_Drawn;
    std::uint64_t m_Sequence = 0;
    // The last walk's widgets and the hierarchy's change count it was made at (-1: none yet).
    std::vector<std::pair<ferrox::WeakRef<UIWidget>, ferrox::WeakRef<OndraEngine::Transform>>>
        m_Members;
    std::int64_t m_MembersAt = -1;
};

enum class UIRootScaling : std::int32_t { PixelPerfect = 0, FixedSize = 1, FixedSizeOnMobiles = 2 };
FERROX_ENUM(UIRootScaling);

#define VORN_UIROOT_FIELDS(F)                                                                      \
    F(UIRootScaling, scalingStyle, ferrox::kFieldPublic)                                           \
    F(std::int32_t, manualHeight, ferrox::kFieldPublic)                                            \
    F(std::int32_t, minimumHeight, ferrox::kFieldPublic)                                           \
    F(std::int32_t, maximumHeight, ferrox::kFieldPublic)

// The top of a UI: scales its children so that the screen is activeHeight units high.
class UIRoot final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIRoot, OndraEngine::FerroxBehaviour)
public:
    VORN_UIROOT_FIELDS(FERROX_DECLARE_FIELD)
    UIRoot() : manualHeight(720), minimumHeight(320), maximumHeight(1536) {}

    // The UI height in units for a screen of that many pixels.
    std::int32_t GetActiveHeight(std::int32_t screenHeight);
    // Units per pixel for a screen of that many pixels.
    float GetPixelSizeAdjustment(std::int32_t screenHeight);
};

// A panel's batch of widgets that share one material: one game object with a mesh and renderer.
class UIDrawCall final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(UIDrawCall, OndraEngine::FerroxBehaviour)
public:
    // The most vertices one call holds (16-bit indices).
    static constexpr std::int32_t kMaxVertices = 65535;

    UIDrawCall() = default;
    std::int32_t get_renderQueue() { return m_RenderQueue; }
    // Also the render queue of its material.
    void set_renderQueue(std::int32_t value);
    // The widgets' material, and the copy the call draws with.
    ferrox::Ref<OndraEngine::Material> get_baseMaterial() { return m_BaseMaterial; }
    ferrox::Ref<OndraEngine::Material> get_dynamicMaterial() { return m_Material; }
    ferrox::Ref<OndraEngine::Mesh> get_mesh() { return m_Mesh; }
    std::int32_t get_vertexCount() { return m_VertexCount; }

    // A draw call on a new hidden child of the panel, drawing with a copy of the material.
    static ferrox::Ref<UIDrawCall> Create(UIPanel* panel, OndraEngine::Material* material);
    // The copy draws the base material's main texture as it is now: a call kept for a widget
    // whose picture was swapped on the same material (a texture widget shown another picture)
    // draws the new one.
    void FollowBaseTexture();
    // Uploads vertices [first, first + count) of the geometry (whole quads, panel space).
    void Set(const UIGeometry& geometry, std::size_t first, std::size_t count);
    // Soft clipping draws with the material's shader of the same name and " (SoftClip)" (a
    // softness above 0) or " (HardClip)", over the region (centre and size in panel space);
    // texture-mask clipping with a mask draws with " (TextureClip)", the mask stretched over
    // the region; other clippings, and a region without area, draw with the material's own
    // shader.
    void SetClipping(UIDrawCallClipping clipping, OndraEngine::Vector4 region,
                     OndraEngine::Vector2 softness, OndraEngine::Texture* clipTexture = nullptr);
    // Whether every pixel the call draws is opaque (the panel found each of its quads so): then
    // its copy of the material draws with the plain shader's blending off (factors One Zero),
    // which gives the same pixels, else with the shader's own blending.
    void SetOpaque(bool opaque);
    bool get_opaque() { return m_Opaque; }
    // Whether the call's quads take their colours from their vertices alone (the panel laid
    // them as strips of the picture's colours): then its copy of the material draws with the
    // plain shader's keyword "UI_VERTEX_COLOUR", which fetches no texel.
    void SetColourOnly(bool colourOnly);
    bool get_colourOnly() { return m_ColourOnly; }

private:
    std::int32_t m_RenderQueue = 3000;
    std::int32_t m_VertexCount = 0;
    bool m_Opaque = false;
    bool m_ColourOnly = false;
    ferrox::Ref<OndraEngine::Material> m_BaseMaterial;
    ferrox::Ref<OndraEngine::Material> m_Material;
    ferrox::Ref<OndraEngine::Mesh> m_Mesh;
};
