// OndraEngine.UI.Image: draws a sprite into its rect transform stretched, nine-sliced, tiled or
// partly filled (bars and radial sweeps); reports the sprite's size to layout and can let
// raycasts through transparent pixels.
#pragma once

#include "engine-api/Events/OndraEvent.h"
#include "engine-api/UI/Layout.h"
#include "engine-api/UI/Mask.h"
#include "engine-api/Values/Vector4.h"

namespace OndraEngine {
class Sprite;
}

namespace OndraEngine::UI {

// Registered as Image/Type and Image/FillMethod.
enum class ImageType : std::int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
FERROX_ENUM(ImageType);
enum class ImageFillMethod : std::int32_t {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
};
FERROX_ENUM(ImageFillMethod);

class Image : public MaskableGraphic,
              public ISerializationCallbackReceiver,
              public ILayoutElement,
              public ICanvasRaycastFilter {
    FERROX_CLASS(Image, MaskableGraphic)
public:
    using Type = ImageType;
    using FillMethod = ImageFillMethod;
    enum class OriginHorizontal : std::int32_t { Left = 0, Right = 1 };
    enum class OriginVertical : std::int32_t { Bottom = 0, Top = 1 };
    enum class Origin90 : std::int32_t {
        BottomLeft = 0,
        TopLeft = 1,
        TopRight = 2,
        BottomRight = 3
    };
    enum class Origin180 : std::int32_t { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 : std::int32_t { Bottom = 0, Right = 1, Top = 2, Left = 3 };

#define ONDRA_IMAGE_FIELDS(F)                                                                      \
    F(ferrox::Ref<::OndraEngine::Sprite>, m_Sprite, ::ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<::OndraEngine::Sprite>, m_OverrideSprite, ::ferrox::kFieldPrivate)               \
    F(::OndraEngine::UI::ImageType, m_Type, ::ferrox::kFieldPrivate)                               \
    F(bool, m_PreserveAspect, ::ferrox::kFieldPrivate)                                             \
    F(bool, m_FillCenter, ::ferrox::kFieldPrivate)                                                 \
    F(::OndraEngine::UI::ImageFillMethod, m_FillMethod, ::ferrox::kFieldPrivate)                   \
    F(float, m_FillAmount, ::ferrox::kFieldPrivate)                                                \
    F(bool, m_FillClockwise, ::ferrox::kFieldPrivate)                                              \
    F(std::int32_t, m_FillOrigin, ::ferrox::kFieldPrivate)                                         \
    F(float, m_EventAlphaThreshold, ::ferrox::kFieldPrivate)
    ONDRA_IMAGE_FIELDS(FERROX_DECLARE_FIELD)

    Image();

    ferrox::Ref<Sprite> get_sprite() {
        return m_Sprite;
    }
    void set_sprite(Sprite* value);
    ferrox::Ref<Sprite> get_overrideSprite();
    void set_overrideSprite(Sprite* value);
    Type get_type() {
        return m_Type;
    }
    void set_type(Type value);
    bool get_preserveAspect() {
        return m_PreserveAspect;
    }
    void set_preserveAspect(bool value);
    bool get_fillCenter() {
        return m_FillCenter;
    }
    void set_fillCenter(bool value);
    FillMethod get_fillMethod() {
        return m_FillMethod;
    }
    // Also puts the origin back to 0.
    void set_fillMethod(FillMethod value);
    float get_fillAmount() {
        return m_FillAmount;
    }
    // Clamped to 0..1.
    void set_fillAmount(float value);
    bool get_fillClockwise() {
        return m_FillClockwise;
    }
    void set_fillClockwise(bool value);
    std::int32_t get_fillOrigin() {
        return m_FillOrigin;
    }
    void set_fillOrigin(std::int32_t value);
    float get_eventAlphaThreshold() {
        return m_EventAlphaThreshold;
    }
    void set_eventAlphaThreshold(float value) {
        m_EventAlphaThreshold = value;
    }

    ferrox::Ref<Texture> get_mainTexture() override;
    bool get_hasBorder();
    float get_pixelsPerUnit();

    void OnBeforeSerialize() override {}
    // Repairs a stored origin outside its method's range and clamps the amount.
    void OnAfterDeserialize() override;
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float get_minWidth() override {
        return 0.0f;
    }
    float get_preferredWidth() override;
    float get_flexibleWidth() override {
        return -1.0f;
    }
    float get_minHeight() override {
        return 0.0f;
    }
    float get_preferredHeight() override;
    float get_flexibleHeight() override {
        return -1.0f;
    }
    std::int32_t get_layoutPriority() override {
        return 0;
    }
    bool IsRaycastLocationValid(Vector2 sp, Camera* eventCamera) override;
    void SetNativeSize() override;
    void OnFillVBO(VertexList* vbo) override;

    // Cuts one quad's positions and uvs towards a corner; false when nothing is left to draw.
    static bool RadialCut(Vector2* xy, Vector2* uv, float fill, bool invert, std::int32_t corner);
    static void RadialCut(Vector2* xy, float cos, float sin, bool invert, std::int32_t corner);
    // Both borders of an axis shrunk together when the rect is smaller than their sum.
    static Vector4 GetAdjustedBorders(Vector4 border, Rect rect);

private:
    Vector4 GetDrawingDimensions(bool shouldPreserveAspect);
    void GenerateSimpleSprite(VertexList* vbo, bool preserveAspect);
    void GenerateSlicedSprite(VertexList* vbo);
    void GenerateTiledSprite(VertexList* vbo);
    void GenerateFilledSprite(VertexList* vbo, bool preserveAspect);
    Vector2 MapCoordinate(Vector2 local, Rect rect);
};

} // namespace OndraEngine::UI
