// OndraEngine.UI.Text: the UI graphic that shows a string in a font inside its rect, laid out
// by a cached text generator (regenerated only when the string or settings change) and
// answering its preferred size for layout; FontData, its font settings; FontUpdateTracker,
// which makes the texts of a font rebuild when the font's glyph texture was rebuilt.
#pragma once

#include "engine-api/IMGUI/IMGUIEnums.h"
#include "engine-api/Text/Font.h"
#include "engine-api/Text/TextGenerator.h"
#include "engine-api/UI/Layout.h"
#include "engine-api/UI/Mask.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace OndraEngine::UI {

// The font settings of one text. Held by its text alone; the text copies a record assigned to
// it, so no two texts share one.
class FontData : public System::Object {
    FERROX_CLASS(FontData, System::Object)
public:
#define ONDRA_FONT_DATA_FIELDS(F)                                                                  \
    F(ferrox::Ref<::OndraEngine::Font>, m_Font, ::ferrox::kFieldPrivate)                           \
    F(std::int32_t, m_FontSize, ::ferrox::kFieldPrivate)                                           \
    F(::OndraEngine::FontStyle, m_FontStyle, ::ferrox::kFieldPrivate)                              \
    F(bool, m_BestFit, ::ferrox::kFieldPrivate)                                                    \
    F(std::int32_t, m_MinSize, ::ferrox::kFieldPrivate)                                            \
    F(std::int32_t, m_MaxSize, ::ferrox::kFieldPrivate)                                            \
    F(::OndraEngine::TextAnchor, m_Alignment, ::ferrox::kFieldPrivate)                             \
    F(bool, m_RichText, ::ferrox::kFieldPrivate)                                                   \
    F(::OndraEngine::HorizontalWrapMode, m_HorizontalOverflow, ::ferrox::kFieldPrivate)            \
    F(::OndraEngine::VerticalWrapMode, m_VerticalOverflow, ::ferrox::kFieldPrivate)                \
    F(float, m_LineSpacing, ::ferrox::kFieldPrivate)
    ONDRA_FONT_DATA_FIELDS(FERROX_DECLARE_FIELD)

    FontData() = default;
    // A new record with the defaults.
    static ferrox::Ref<FontData> get_defaultFontData();
    ferrox::Ref<FontData> Copy();

#define ONDRA_FONT_DATA_PROPERTY(Type_, Name_, Field_)                                             \
    Type_ get_##Name_() {                                                                          \
        return Field_;                                                                             \
    }                                                                                              \
    void set_##Name_(Type_ value) {                                                                \
        Field_ = value;                                                                            \
    }
    ONDRA_FONT_DATA_PROPERTY(std::int32_t, fontSize, m_FontSize)
    ONDRA_FONT_DATA_PROPERTY(FontStyle, fontStyle, m_FontStyle)
    ONDRA_FONT_DATA_PROPERTY(bool, bestFit, m_BestFit)
    ONDRA_FONT_DATA_PROPERTY(std::int32_t, minSize, m_MinSize)
    ONDRA_FONT_DATA_PROPERTY(std::int32_t, maxSize, m_MaxSize)
    ONDRA_FONT_DATA_PROPERTY(TextAnchor, alignment, m_Alignment)
    ONDRA_FONT_DATA_PROPERTY(bool, richText, m_RichText)
    ONDRA_FONT_DATA_PROPERTY(HorizontalWrapMode, horizontalOverflow, m_HorizontalOverflow)
    ONDRA_FONT_DATA_PROPERTY(VerticalWrapMode, verticalOverflow, m_VerticalOverflow)
    ONDRA_FONT_DATA_PROPERTY(float, lineSpacing, m_LineSpacing)
#undef ONDRA_FONT_DATA_PROPERTY
    ferrox::Ref<Font> get_font() {
        return m_Font;
    }
    void set_font(Font* value) {
        m_Font = value;
    }

    void OnBeforeSerialize() {}
    // Sizes read from a file are kept within 0 to 300.
    void OnAfterDeserialize();
};

class Text : public MaskableGraphic, public ILayoutElement {
    FERROX_CLASS(Text, MaskableGraphic)
public:
#define ONDRA_TEXT_FIELDS(F)                                                                       \
    F(ferrox::Ref<::OndraEngine::UI::FontData>, m_FontData, ::ferrox::kFieldPrivate)               \
    F(ferrox::Ref<System::String>, m_Text, ::ferrox::kFieldFamily)                                 \
    F(ferrox::Ref<::OndraEngine::TextGenerator>, m_TextCache, ::ferrox::kFieldPrivate)             \
    F(ferrox::Ref<::OndraEngine::TextGenerator>, m_TextCacheForLayout, ::ferrox::kFieldPrivate)    \
    F(bool, m_DisableFontTextureChangedCallback, ::ferrox::kFieldFamily)
    ONDRA_TEXT_FIELDS(FERROX_DECLARE_FIELD)

    static inline ferrox::Ref<Material> s_DefaultText;

    Text() = default;
    void Ctor();

    ferrox::Ref<TextGenerator> get_cachedTextGenerator();
    ferrox::Ref<TextGenerator> get_cachedTextGeneratorForLayout();
    ferrox::Ref<Material> get_defaultMaterial() override;
    ferrox::Ref<Texture> get_mainTexture() override;
    // Rebuilds after the font's texture changed; ignored while this text generates.
    void FontTextureChanged();

    ferrox::Ref<Font> get_font() {
        return m_FontData->m_Font;
    }
    void set_font(Font* value);
    // Never null.
    virtual ferrox::Ref<System::String> get_text() {
        return m_Text;
    }
    virtual void set_text(System::String* value);
    bool get_supportRichText() {
        return m_FontData->m_RichText;
    }
    void set_supportRichText(bool value);
    bool get_resizeTextForBestFit() {
        return m_FontData->m_BestFit;
    }
    void set_resizeTextForBestFit(bool value);
    std::int32_t get_resizeTextMinSize() {
        return m_FontData->m_MinSize;
    }
    void set_resizeTextMinSize(std::int32_t value);
    std::int32_t get_resizeTextMaxSize() {
        return m_FontData->m_MaxSize;
    }
    void set_resizeTextMaxSize(std::int32_t value);
    TextAnchor get_alignment() {
        return m_FontData->m_Alignment;
    }
    void set_alignment(TextAnchor value);
    std::int32_t get_fontSize() {
        return m_FontData->m_FontSize;
    }
    void set_fontSize(std::int32_t value);
    HorizontalWrapMode get_horizontalOverflow() {
        return m_FontData->m_HorizontalOverflow;
    }
    void set_horizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode get_verticalOverflow() {
        return m_FontData->m_VerticalOverflow;
    }
    void set_verticalOverflow(VerticalWrapMode value);
    float get_lineSpacing() {
        return m_FontData->m_LineSpacing;
    }
    void set_lineSpacing(float value);
    FontStyle get_fontStyle() {
        return m_FontData->m_FontStyle;
    }
    void set_fontStyle(FontStyle value);
    float get_pixelsPerUnit();

    void OnEnable() override;
    void OnDisable() override;
    void UpdateGeometry() override;
    TextGenerationSettings GetGenerationSettings(Vector2 extents);
    static Vector2 GetTextAnchorPivot(TextAnchor anchor);
    void OnFillVBO(VertexList* vbo) override;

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

private:
    // GetGenerationSettings with the pixels per unit already read.
    TextGenerationSettings GenerationSettings(Vector2 extents, float pixelsPerUnit);
    // Stores a changed setting and marks vertices and layout dirty.
    template <class V> void SetFontSetting(V& field, V value) {
        if (field == value)
            return;
        field = value;
        SetVerticesDirty();
        SetLayoutDirty();
    }
};

// Per font, the texts that use it; each font tracked once gets one rebuild callback.
class FontUpdateTracker : public System::Object {
    FERROX_CLASS(FontUpdateTracker, System::Object)
public:
    using TextList = System::Collections::Generic::List<ferrox::Ref<Text>>;
    using Tracked =
        System::Collections::Generic::Dictionary<ferrox::Ref<Font>, ferrox::Ref<TextList>>;

    FontUpdateTracker() = default;
    static void TrackText(Text* t);
    static void UntrackText(Text* t);
    // The callback that rebuilds the texts of the font.
    static ferrox::Ref<Font::FontTextureRebuildCallback> RebuildForFont(Font* f);
    // The texts tracked for the font (null when the font never was).
    static ferrox::Ref<TextList> TrackedFor(Font* f);

private:
    static inline ferrox::Ref<Tracked> m_Tracked;
    static ferrox::Ref<Tracked>& TrackedMap();
};

} // namespace OndraEngine::UI
