/*
 * Registers the widget kit's classes with the runtime and implements the setters, size rules and
 * lookups behind their properties. Most widget setters follow one path: compare with the stored
 * value, store the new one, then call MarkAsChanged, whose counter tells the panel that the
 * widget's quads must be filled again. Label setters that affect layout also run ProcessText, so
 * the label's size is up to date when they return. Panel setters have no such counter, because
 * Refresh compares the panel's settings with those of its last build. Materials are resolved on
 * request, from an atlas for sprites and from a font for labels.
 */
#include "UI/Widgets/UIWidget.h"

#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UIPanelStored.h"
#include "engine-api/Attributes/FieldAttributes.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Resources/Resources.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// NaN needs its own case because std::clamp would pass it through. A stored NaN never equals
// itself, so set_fillAmount would then see a change on each call.
float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
} // namespace

// Private fields a prefab sets: the serializer stores them as it stores public ones.
#define VORN_WIDGET_STORE_FIELD(name_)                                                             \
    builder.AddFieldAttribute(#name_, ferrox::ClassOf<OndraEngine::SerializeField>());

// The field list is the same macro that declares the members in the header, so a field added there
// is also recorded here. The stored list must be extended by hand for a private field that a
// prefab should keep; mKeepAspectRatio and mAspectRatio are not in it. The kMethodVirtual flag
// goes with methods that the header declares virtual.
FERROX_DESCRIBE(UIWidget) {
    VORN_UIWIDGET_FIELDS(FERROX_RECORD_FIELD)
    VORN_UIWIDGET_STORED(VORN_WIDGET_STORE_FIELD)
    FERROX_METHOD(builder, get_color);
    FERROX_METHOD(builder, set_color);
    FERROX_METHOD(builder, get_alpha);
    FERROX_METHOD(builder, set_alpha);
    FERROX_METHOD(builder, get_width);
    FERROX_METHOD(builder, set_width);
    FERROX_METHOD(builder, get_height);
    FERROX_METHOD(builder, set_height);
    FERROX_METHOD(builder, get_keepAspectRatio);
    FERROX_METHOD(builder, set_keepAspectRatio);
    FERROX_METHOD(builder, get_aspectRatio);
    FERROX_METHOD(builder, set_aspectRatio);
    FERROX_METHOD(builder, get_depth);
    FERROX_METHOD(builder, set_depth);
    FERROX_METHOD(builder, get_pivot);
    FERROX_METHOD(builder, set_pivot);
    FERROX_METHOD(builder, get_rawPivot);
    FERROX_METHOD(builder, set_rawPivot);
    FERROX_METHOD(builder, get_localSize);
    FERROX_METHOD(builder, SetDimensions);
    FERROX_METHOD(builder, Start);
    FERROX_METHOD(builder, SetAnchor);
    FERROX_METHOD(builder, SetAnchorWithOffsets);
    FERROX_METHOD(builder, get_isAnchored);
    FERROX_METHOD(builder, UpdateAnchors);
    FERROX_METHOD(builder, get_panel);
    FERROX_METHOD(builder, get_material, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, set_material, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, MarkAsChanged, ferrox::kMethodVirtual);
}

void UIWidget::set_color(OndraEngine::Color value) {
    // The compare is exact on all four channels. Writing the same colour each frame therefore
    // leaves the change count alone and does not force the panel to rebuild.
    if (value.r == mColor.r && value.g == mColor.g && value.b == mColor.b && value.a == mColor.a)
        return;
    mColor = value;
    MarkAsChanged();
}

void UIWidget::set_alpha(float value) {
    OndraEngine::Color c = mColor;
    c.a = value;
    set_color(c);
}

namespace {

// Turns a computed side into a valid size. A ratio of 0 makes the division in set_width infinite,
// which yields the minimum of 2. The upper bound of 1.0e9 stays below the int32 maximum, so the
// cast is defined. Halves round away from zero: width 101 at ratio 2 gives 50.5, stored as 51.
std::int32_t LockedSide(double side) {
    if (!std::isfinite(side))
        return 2;
    return static_cast<std::int32_t>(std::clamp(std::round(side), 2.0, 1.0e9));
}

} // namespace

// Takes both sides together so that a locked resize raises the change count once, not twice. It
// sets no lower bound itself; its callers pass sides of at least 2.
void UIWidget::Resize(std::int32_t width, std::int32_t height) {
    if (width != mWidth || height != mHeight) {
        mWidth = width;
        mHeight = height;
        MarkAsChanged();
    }
}

// The given side is raised to 2 before the other is derived from it. With a locked ratio of 2,
// set_width(300) gives 300 x 150, whichever side the lock is based on.
void UIWidget::set_width(std::int32_t value) {
    value = std::max(value, 2);
    if (mKeepAspectRatio == AspectRatioSource::Free)
        Resize(value, mHeight);
    else
        Resize(value, LockedSide(value / static_cast<double>(mAspectRatio)));
}

// Mirror of set_width, multiplying instead of dividing: with a locked ratio of 2, set_height(100)
// gives 200 x 100.
void UIWidget::set_height(std::int32_t value) {
    value = std::max(value, 2);
    if (mKeepAspectRatio == AspectRatioSource::Free)
        Resize(mWidth, value);
    else
        Resize(LockedSide(value * static_cast<double>(mAspectRatio)), value);
}

void UIWidget::set_keepAspectRatio(AspectRatioSource value) {
    if (value == mKeepAspectRatio)
        return;
    // The ratio is taken only when leaving Free: a 200 x 100 widget locks at 2. Switching between
    // the two locked modes keeps the old ratio, so the rounding of the sides does not creep into
    // it. The height test avoids a division by zero and leaves the earlier ratio in place.
    if (mKeepAspectRatio == AspectRatioSource::Free && mHeight > 0)
        mAspectRatio = static_cast<float>(mWidth) / static_cast<float>(mHeight);
    mKeepAspectRatio = value;
}

// Reapplies the base side through its own setter, which derives the other: 200 x 100 based on
// width with a new ratio of 4 becomes 200 x 50. On a Free widget the ratio is just stored, and
// locking the widget later replaces it with its present proportions.
void UIWidget::set_aspectRatio(float value) {
    if (!std::isfinite(value) || value <= 0.0f)
        return;
    mAspectRatio = value;
    if (mKeepAspectRatio == AspectRatioSource::BasedOnWidth)
        set_width(mWidth);
    else if (mKeepAspectRatio == AspectRatioSource::BasedOnHeight)
        set_height(mHeight);
}

void UIWidget::set_depth(std::int32_t value) {
    if (value != mDepth) {
        mDepth = value;
        MarkAsChanged();
    }
}

void UIWidget::set_pivot(Pivot value) {
    if (value != mPivot) {
        mPivot = value;
        MarkAsChanged();
    }
}

OndraEngine::Vector2 UIWidget::get_pivotOffset() {
    // Relies on the enum running row by row from the top, three to a row, so its numbers must not
    // be reordered. TopRight is 2: column 2 gives x = 1, row 0 gives y = 1. BottomLeft is 6:
    // column 0 gives x = 0, row 2 gives y = 0.
    const auto p = static_cast<std::int32_t>(mPivot);
    // A number outside the enum is treated as Center.
    if (p < 0 || p > 8)
        return {0.5f, 0.5f};
    const float x = static_cast<float>(p % 3) * 0.5f;
    const float y = 1.0f - static_cast<float>(p / 3) * 0.5f;
    return {x, y};
}

ferrox::ArrayRef<OndraEngine::Vector3> UIWidget::get_localCorners() {
    const OndraEngine::Vector2 offset = get_pivotOffset();
    // The pivot is the origin of local space, so the lower left corner lies at minus the pivot's
    // share of the size. A 100 x 50 widget with pivot Top has offset (0.5, 1) and spans x from -50
    // to 50 and y from -50 to 0.
    const float x0 = -offset.x * static_cast<float>(mWidth);
    const float y0 = -offset.y * static_cast<float>(mHeight);
    const float x1 = x0 + static_cast<float>(mWidth);
    const float y1 = y0 + static_cast<float>(mHeight);
    // A new array is allocated on each call, so a caller may change it without affecting the
    // widget, but should keep it rather than ask again in a loop.
    auto corners = ferrox::ArrayRef<OndraEngine::Vector3>::New(4);
    corners[0] = {x0, y0, 0.0f};
    corners[1] = {x0, y1, 0.0f};
    corners[2] = {x1, y1, 0.0f};
    corners[3] = {x1, y0, 0.0f};
    return corners;
}

// UITexture overrides this with a real setter. UISprite and UILabel inherit the exception, since
// their material comes from the atlas or the font.
void UIWidget::set_material(ferrox::Ref<OndraEngine::Material>) {
    ferrox::Throw<System::NotSupportedException>("This widget has no material to set.");
}

FERROX_DESCRIBE(UIBasicSprite) {
    VORN_UIBASICSPRITE_FIELDS(FERROX_RECORD_FIELD)
    VORN_UIBASICSPRITE_STORED(VORN_WIDGET_STORE_FIELD)
    FERROX_METHOD(builder, get_type);
    FERROX_METHOD(builder, set_type);
    FERROX_METHOD(builder, get_fillDirection);
    FERROX_METHOD(builder, set_fillDirection);
    FERROX_METHOD(builder, get_fillAmount);
    FERROX_METHOD(builder, set_fillAmount);
    FERROX_METHOD(builder, get_invert);
    FERROX_METHOD(builder, set_invert);
    FERROX_METHOD(builder, get_flip);
    FERROX_METHOD(builder, set_flip);
}

void UIBasicSprite::set_type(Type value) {
    if (value != mType) {
        mType = value;
        MarkAsChanged();
    }
}

void UIBasicSprite::set_fillDirection(FillDirection value) {
    if (value != mFillDirection) {
        mFillDirection = value;
        MarkAsChanged();
    }
}

void UIBasicSprite::set_fillAmount(float value) {
    // Clamping comes before the compare, so setting 1.5 on a sprite already at 1 counts as no
    // change.
    value = Clamp01(value);
    if (value != mFillAmount) {
        mFillAmount = value;
        MarkAsChanged();
    }
}

void UIBasicSprite::set_invert(bool value) {
    if (value != mInvert) {
        mInvert = value;
        MarkAsChanged();
    }
}

void UIBasicSprite::set_flip(Flip value) {
    if (value != mFlip) {
        mFlip = value;
        MarkAsChanged();
    }
}

// This is a plain object rather than a behaviour, so the class itself is flagged serializable. Its
// fields are all public and need no stored list.
FERROX_DESCRIBE(UISpriteData) {
    VORN_UISPRITEDATA_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}

FERROX_DESCRIBE(UIAtlas) {
    VORN_UIATLAS_FIELDS(FERROX_RECORD_FIELD)
    VORN_UIATLAS_STORED(VORN_WIDGET_STORE_FIELD)
    FERROX_METHOD(builder, get_spriteMaterial);
    FERROX_METHOD(builder, set_spriteMaterial);
    FERROX_METHOD(builder, get_pixelSize);
    FERROX_METHOD(builder, GetSprite);
}

ferrox::Ref<OndraEngine::Material> UIAtlas::get_spriteMaterial() {
    // A replacement atlas draws for this one; a chain that loops ends where it turns back.
    UIAtlas* atlas = this;
    // With A replaced by B and B by A, asking A stops at B. A loop further along that never
    // returns to the starting atlas is ended by the limit of 16 hops.
    for (int hops = 0; hops < 16 && atlas->mReplacement && atlas->mReplacement.Get() != this;
         ++hops)
        atlas = atlas->mReplacement.Get();
    return atlas->material;
}

// Sets this atlas's own material, so while a replacement is set the getter still answers with the
// replacement's. No widget is marked changed here.
void UIAtlas::set_spriteMaterial(ferrox::Ref<OndraEngine::Material> value) {
    material = std::move(value);
}

// A linear search in list order: of two sprites with one name the first is found, and null or
// unnamed entries are passed over. A null name or a missing list gives null.
ferrox::Ref<UISpriteData> UIAtlas::GetSprite(System::String* name) {
    if (!name || !mSprites)
        return nullptr;
    for (std::int32_t i = 0; i < mSprites->Count(); ++i) {
        ferrox::Ref<UISpriteData> sprite = (*mSprites)[i];
        if (sprite && sprite->name && sprite->name->Equals(name))
            return sprite;
    }
    return nullptr;
}

FERROX_DESCRIBE(UISprite) {
    VORN_UISPRITE_FIELDS(FERROX_RECORD_FIELD)
    VORN_UISPRITE_STORED(VORN_WIDGET_STORE_FIELD)
    FERROX_METHOD(builder, get_atlas);
    FERROX_METHOD(builder, set_atlas);
    FERROX_METHOD(builder, get_spriteName);
    FERROX_METHOD(builder, set_spriteName);
    FERROX_METHOD(builder, get_material, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, MakePixelPerfect);
}

void UISprite::set_atlas(ferrox::Ref<UIAtlas> value) {
    // Compares references, not contents: editing the sprites of the same atlas and setting it
    // again marks nothing.
    if (value.Get() != mAtlas.Get()) {
        mAtlas = std::move(value);
        MarkAsChanged();
    }
}

void UISprite::set_spriteName(ferrox::Ref<System::String> value) {
    // Text is compared when both strings exist; otherwise the pointers are, so null against null
    // is equal and null against a string is a change.
    const bool same =
        value && mSpriteName ? value->Equals(mSpriteName.Get()) : value.Get() == mSpriteName.Get();
    if (!same) {
        mSpriteName = std::move(value);
        MarkAsChanged();
    }
}

ferrox::Ref<OndraEngine::Material> UISprite::get_material() {
    return mAtlas ? mAtlas->get_spriteMaterial() : nullptr;
}

void UISprite::MakePixelPerfect() {
    if (!mAtlas)
        return;
    // A name the atlas does not hold leaves the size as it was.
    if (ferrox::Ref<UISpriteData> sprite = mAtlas->GetSprite(mSpriteName.Get())) {
        // Both setters apply the minimum of 2 and the ratio lock. On a locked widget the height,
        // set last, decides: the width is then derived from it.
        set_width(sprite->width);
        set_height(sprite->height);
    }
}

FERROX_DESCRIBE(UITexture) {
    VORN_UITEXTURE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_mainTexture);
    FERROX_METHOD(builder, set_mainTexture);
    FERROX_METHOD(builder, get_material, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, set_material, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_shader, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, set_shader);
    FERROX_METHOD(builder, get_uvRect);
    FERROX_METHOD(builder, set_uvRect);
}

void UITexture::set_mainTexture(ferrox::Ref<OndraEngine::Texture> value) {
    if (value.Get() != mTexture.Get()) {
        mTexture = std::move(value);
        MarkAsChanged();
    }
}

// Setting null is allowed and returns the widget to the material made from its shader and texture.
void UITexture::set_material(ferrox::Ref<OndraEngine::Material> value) {
    if (value.Get() != mMat.Get()) {
        mMat = std::move(value);
        MarkAsChanged();
    }
}

void UITexture::set_shader(ferrox::Ref<OndraEngine::Shader> value) {
    if (value.Get() != mShader.Get()) {
        mShader = std::move(value);
        MarkAsChanged();
    }
}

// There is no compare here, so each call marks the widget changed and leads to a new fill, even
// with an equal rectangle.
void UITexture::set_uvRect(OndraEngine::Rect value) {
    mRect = value;
    MarkAsChanged();
}

FERROX_DESCRIBE(UILabel) {
    VORN_UILABEL_FIELDS(FERROX_RECORD_FIELD)
    VORN_UILABEL_STORED(VORN_WIDGET_STORE_FIELD)
    FERROX_METHOD(builder, get_text);
    FERROX_METHOD(builder, set_text);
    FERROX_METHOD(builder, get_trueTypeFont);
    FERROX_METHOD(builder, set_trueTypeFont);
    FERROX_METHOD(builder, get_drawingFont);
    FERROX_METHOD(builder, get_fontSize);
    FERROX_METHOD(builder, set_fontSize);
    FERROX_METHOD(builder, get_supportEncoding);
    FERROX_METHOD(builder, set_supportEncoding);
    FERROX_METHOD(builder, get_effectStyle);
    FERROX_METHOD(builder, set_effectStyle);
    FERROX_METHOD(builder, get_effectColor);
    FERROX_METHOD(builder, set_effectColor);
    FERROX_METHOD(builder, get_effectDistance);
    FERROX_METHOD(builder, set_effectDistance);
    FERROX_METHOD(builder, get_overflowMethod);
    FERROX_METHOD(builder, set_overflowMethod);
    FERROX_METHOD(builder, get_maxLineCount);
    FERROX_METHOD(builder, set_maxLineCount);
    FERROX_METHOD(builder, ProcessText);
    FERROX_METHOD(builder, get_material, ferrox::kMethodVirtual);
}

void UILabel::set_text(ferrox::Ref<System::String> value) {
    const bool same = value && mText ? value->Equals(mText.Get()) : value.Get() == mText.Get();
    if (!same) {
        mText = std::move(value);
        MarkAsChanged();
        // Run at once so that a label in a resizing overflow mode already has the size of its new
        // text when the caller reads it.
        ProcessText();
    }
}

void UILabel::set_trueTypeFont(ferrox::Ref<OndraEngine::Font> value) {
    if (value.Get() != mTrueTypeFont.Get()) {
        mTrueTypeFont = std::move(value);
        MarkAsChanged();
        ProcessText();
    }
}

void UILabel::set_fontSize(std::int32_t value) {
    // Clamped before the compare: asking for 300 on a label already at 256 does nothing.
    value = std::clamp(value, 0, 256);
    if (value != mFontSize) {
        mFontSize = value;
        MarkAsChanged();
        ProcessText();
    }
}

void UILabel::set_supportEncoding(bool value) {
    if (value != mEncoding) {
        mEncoding = value;
        MarkAsChanged();
        ProcessText();
    }
}

// The effect setters mark the label without calling ProcessText; the effect is applied when the
// quads are next filled.
void UILabel::set_effectStyle(Effect value) {
    if (value != mEffectStyle) {
        mEffectStyle = value;
        MarkAsChanged();
    }
}

void UILabel::set_effectColor(OndraEngine::Color value) {
    mEffectColor = value;
    MarkAsChanged();
}

void UILabel::set_effectDistance(OndraEngine::Vector2 value) {
    mEffectDistance = value;
    MarkAsChanged();
}

void UILabel::set_overflowMethod(Overflow value) {
    if (value != mOverflow) {
        mOverflow = value;
        MarkAsChanged();
        ProcessText();
    }
}

void UILabel::set_maxLineCount(std::int32_t value) {
    // Negative counts become 0, which means no line limit.
    value = std::max(value, 0);
    if (value != mMaxLineCount) {
        mMaxLineCount = value;
        MarkAsChanged();
        ProcessText();
    }
}

ferrox::Ref<OndraEngine::Font> UILabel::get_drawingFont() {
    // IsAlive is used instead of a null test because a reference can outlive the engine object it
    // points to. A label whose own font was destroyed falls back to the built-in one.
    if (OndraEngine::IsAlive(mTrueTypeFont))
        return mTrueTypeFont;
    if (!m_BuiltinLookedUp) {
        // Set before the lookup, so a failed one is remembered too and not repeated each time the
        // label is asked for its font or material.
        m_BuiltinLookedUp = true;
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<OndraEngine::Font>());
        m_BuiltinFont =
            OndraEngine::As<OndraEngine::Font>(OndraEngine::Resources::GetBuiltinResource(
                                                   type.Get(), ferrox::NewString("Arial.ttf").Get())
                                                   .Get());
    }
    // Checked on each call because the cached font may have been destroyed since the lookup; the
    // result is then null.
    return OndraEngine::IsAlive(m_BuiltinFont) ? m_BuiltinFont : nullptr;
}

ferrox::Ref<OndraEngine::Material> UILabel::get_material() {
    ferrox::Ref<OndraEngine::Font> font = get_drawingFont();
    // Without a usable font the label has no material.
    return font ? font->get_material() : nullptr;
}

FERROX_DESCRIBE(UIPanel) {
    VORN_UIPANEL_FIELDS(FERROX_RECORD_FIELD)
    VORN_UIPANEL_STORED(VORN_WIDGET_STORE_FIELD)
    FERROX_METHOD(builder, get_alpha);
    FERROX_METHOD(builder, set_alpha);
    FERROX_METHOD(builder, get_depth);
    FERROX_METHOD(builder, set_depth);
    FERROX_METHOD(builder, get_clipping);
    FERROX_METHOD(builder, set_clipping);
    FERROX_METHOD(builder, get_baseClipRegion);
    FERROX_METHOD(builder, set_baseClipRegion);
    FERROX_METHOD(builder, get_clipOffset);
    FERROX_METHOD(builder, set_clipOffset);
    FERROX_METHOD(builder, get_clipSoftness);
    FERROX_METHOD(builder, set_clipSoftness);
    FERROX_METHOD(builder, get_finalClipRegion);
    FERROX_METHOD(builder, SetAnchor);
    FERROX_METHOD(builder, Refresh);
    FERROX_METHOD(builder, LateUpdate);
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, OnDisable);
    FERROX_METHOD(builder, get_drawCallCount);
    FERROX_METHOD(builder, GetDrawCall);
}

void UIPanel::set_alpha(float value) {
    mAlpha = Clamp01(value);
}

// Does not raise onClipMove; that event belongs to the offset alone.
void UIPanel::set_baseClipRegion(OndraEngine::Vector4 value) {
    mClipRange = value;
}

void UIPanel::set_clipOffset(OndraEngine::Vector2 value) {
    if (value.x == mClipOffset.x && value.y == mClipOffset.y)
        return;
    // Stored before the event is raised, so a handler that reads the offset or the final region
    // sees the new value. A handler that sets the same offset again returns at the compare above
    // and does not recurse.
    mClipOffset = value;
    // The local reference keeps the delegate alive even if a handler replaces onClipMove during
    // the call. With no handler it is null and nothing is raised.
    if (ferrox::Ref<UIPanelOnClippingMoved> moved = onClipMove)
        moved->Invoke(ferrox::Ref<UIPanel>(this));
}

OndraEngine::Vector4 UIPanel::get_finalClipRegion() {
    // The offset moves the centre and leaves the size: range (10, 20, 300, 200) with offset (0,
    // -50) gives (10, -30, 300, 200).
    return {mClipRange.x + mClipOffset.x, mClipRange.y + mClipOffset.y, mClipRange.z, mClipRange.w};
}

FERROX_DESCRIBE(UIRoot) {
    VORN_UIROOT_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, GetActiveHeight);
    FERROX_METHOD(builder, GetPixelSizeAdjustment);
}

std::int32_t UIRoot::GetActiveHeight(std::int32_t screenHeight) {
    const std::int32_t height = std::max(screenHeight, 1);
    // The fixed styles ignore the screen and return manualHeight, at least 1. With the
    // constructor's limits of 320 and 1536, PixelPerfect maps 240 to 320, keeps 1080 and cuts 2160
    // to 1536.
    switch (scalingStyle) {
    case UIRootScaling::FixedSize:
    case UIRootScaling::FixedSizeOnMobiles:
        return std::max(manualHeight, 1);
    case UIRootScaling::PixelPerfect:
    default: {
        const std::int32_t low = std::max(minimumHeight, 1);
        // std::clamp is undefined when the upper bound is below the lower, so the minimum wins:
        // limits of 800 and 600 give 800.
        const std::int32_t high = std::max(maximumHeight, low);
        return std::clamp(height, low, high);
    }
    }
}

float UIRoot::GetPixelSizeAdjustment(std::int32_t screenHeight) {
    // Raised to 1 here as well because it is the divisor. A fixed height of 720 on a 1440-pixel
    // screen gives 0.5 units per pixel.
    const std::int32_t height = std::max(screenHeight, 1);
    return static_cast<float>(GetActiveHeight(height)) / static_cast<float>(height);
}

// Records methods but no fields: a draw call's state is made at run time by its panel and is not
// part of the class description.
FERROX_DESCRIBE(UIDrawCall) {
    FERROX_METHOD(builder, get_renderQueue);
    FERROX_METHOD(builder, set_renderQueue);
    FERROX_METHOD(builder, get_baseMaterial);
    FERROX_METHOD(builder, get_dynamicMaterial);
    FERROX_METHOD(builder, get_mesh);
    FERROX_METHOD(builder, get_vertexCount);
}
