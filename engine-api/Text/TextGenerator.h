// OndraEngine.TextGenerationSettings (a layout request, with its own equality) and
// OndraEngine.TextGenerator: lays a string out through the native text generator (m_Ptr) and
// keeps the result until the string or the settings change.
#pragma once

#include "engine-api/IMGUI/IMGUIEnums.h"
#include "engine-api/Text/Font.h"
#include "engine-api/Text/TextRecords.h"
#include "engine-api/Values/Color.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

#include <cstdint>

namespace OndraEngine {

// The font is an uncounted reference (a value record must be plain bytes): whoever fills the
// settings keeps the font alive while they are used.
struct TextGenerationSettings {
    Font* font;
    Color color;
    std::int32_t fontSize;
    float lineSpacing;
    bool richText;
    float scaleFactor;
    FontStyle fontStyle;
    TextAnchor textAnchor;
    bool resizeTextForBestFit;
    std::int32_t resizeTextMinSize;
    std::int32_t resizeTextMaxSize;
    bool updateBounds;
    VerticalWrapMode verticalOverflow;
    HorizontalWrapMode horizontalOverflow;
    Vector2 generationExtents;
    Vector2 pivot;
    bool generateOutOfBounds;

    // Equal colours at 8 bits, sizes, approximately equal floats and vectors, equal flags and
    // modes and the same font; generateOutOfBounds takes no part.
    bool Equals(const TextGenerationSettings& other) const;
};
FERROX_VALUE_TYPE(TextGenerationSettings);

class TextGenerator : public System::Object {
    FERROX_CLASS(TextGenerator, System::Object)
public:
    template <class T> using List = System::Collections::Generic::List<T>;

#define ONDRA_TEXT_GENERATOR_FIELDS(F)                                                             \
    F(void*, m_Ptr, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::String>, m_LastString, ferrox::kFieldPrivate)                            \
    F(OndraEngine::TextGenerationSettings, m_LastSettings, ferrox::kFieldPrivate)                  \
    F(bool, m_HasGenerated, ferrox::kFieldPrivate)                                                 \
    F(bool, m_LastValid, ferrox::kFieldPrivate)                                                    \
    F(ferrox::Ref<List<OndraEngine::UIVertex>>, m_Verts, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<List<OndraEngine::UICharInfo>>, m_Characters, ferrox::kFieldPrivate)             \
    F(ferrox::Ref<List<OndraEngine::UILineInfo>>, m_Lines, ferrox::kFieldPrivate)                  \
    F(bool, m_CachedVerts, ferrox::kFieldPrivate)                                                  \
    F(bool, m_CachedCharacters, ferrox::kFieldPrivate)                                             \
    F(bool, m_CachedLines, ferrox::kFieldPrivate)
    ONDRA_TEXT_GENERATOR_FIELDS(FERROX_DECLARE_FIELD)

    TextGenerator() = default;
    // The finaliser: Dispose.
    ~TextGenerator() override;
    void Ctor() {
        CtorWithCapacity(50);
    }
    void CtorWithCapacity(std::int32_t initialCapacity);
    static ferrox::Ref<TextGenerator> New(std::int32_t initialCapacity = 50);
    // Frees the native generator once.
    void Dispose();

    void Invalidate() {
        m_HasGenerated = false;
    }
    // The cached result when the string and settings are unchanged, else a new layout.
    bool Populate(System::String* str, TextGenerationSettings settings);
    float GetPreferredWidth(System::String* str, TextGenerationSettings settings);
    float GetPreferredHeight(System::String* str, TextGenerationSettings settings);
    Rect get_rectExtents();
    ferrox::Ref<List<UIVertex>> get_verts();
    ferrox::Ref<List<UICharInfo>> get_characters();
    ferrox::Ref<List<UILineInfo>> get_lines();
    void GetVertices(List<UIVertex>* vertices);
    void GetCharacters(List<UICharInfo>* characters);
    void GetLines(List<UILineInfo>* lines);
    ferrox::ArrayRef<UIVertex> GetVerticesArray();
    ferrox::ArrayRef<UICharInfo> GetCharactersArray();
    ferrox::ArrayRef<UILineInfo> GetLinesArray();
    std::int32_t get_vertexCount();
    std::int32_t get_characterCount();
    std::int32_t get_lineCount();
    std::int32_t get_characterCountVisible();
    std::int32_t get_fontSizeUsedForBestFit();
    // The vertices of the last layout read in place from the native generator, without filling
    // `m_Verts`: valid until the next layout or Dispose. `count` is their number.
    const UIVertex* VertexData(std::int32_t& count);

private:
    bool PopulateAlways(System::String* str, const TextGenerationSettings& settings);
    TextGenerationSettings ValidatedSettings(TextGenerationSettings settings);
};

} // namespace OndraEngine
