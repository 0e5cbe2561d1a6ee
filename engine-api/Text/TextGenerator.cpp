/*
 * Lays out strings through the native text generator and remembers the last request, so that
 * repeating it costs no new layout. Populate compares text and settings with the remembered ones
 * and, on a difference, passes validated settings to the native call. A new layout marks the three
 * result lists as stale; each is refilled when it is next read through its getter. The width and
 * height measurements go through the same Populate, so they replace the remembered request and its
 * results as well.
 */
#include "engine-api/Text/TextGenerator.h"

#include "engine-api/Application/Debug.h"
#include "engine-api/Values/Mathf.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/String.h"

#include <algorithm>

namespace OndraEngine {

namespace {
namespace TextGeneratorCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
constinit InternalCall<void(Self)> s_Init{"OndraEngine.TextGenerator::Init()"};
constinit InternalCall<void(Self)> s_Dispose{"OndraEngine.TextGenerator::Dispose_cpp()"};
// Enums and booleans travel as 32-bit integers, so the compiler cannot catch swapped arguments
// here. The order must follow the signature text; note that the vertical wrap mode comes before
// the horizontal one.
constinit InternalCall<bool(Self, Self, Self, const Color*, std::int32_t, float, float,
                            std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                            std::int32_t, std::int32_t, std::int32_t, std::int32_t, float, float,
                            float, float, std::int32_t)>
    s_Populate{"OndraEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp("
               "OndraEngine.TextGenerator,System.String,OndraEngine.Font,OndraEngine.Color&,"
               "System.Int32,System.Single,System.Single,OndraEngine.FontStyle,System.Boolean,"
               "System.Boolean,System.Int32,System.Int32,System.Int32,System.Int32,System.Boolean,"
               "OndraEngine.TextAnchor,System.Single,System.Single,System.Single,System.Single,"
               "System.Boolean)"};
constinit InternalCall<Rect(Self)> s_RectExtents{"OndraEngine.TextGenerator::get_rectExtents()"};
constinit InternalCall<std::int32_t(Self)> s_VertexCount{
    "OndraEngine.TextGenerator::get_vertexCount()"};
constinit InternalCall<std::int32_t(Self)> s_CharacterCount{
    "OndraEngine.TextGenerator::get_characterCount()"};
constinit InternalCall<std::int32_t(Self)> s_LineCount{
    "OndraEngine.TextGenerator::get_lineCount()"};
constinit InternalCall<std::int32_t(Self)> s_BestFitSize{
    "OndraEngine.TextGenerator::get_fontSizeUsedForBestFit()"};
constinit InternalCall<void(Self, Self)> s_GetVertices{
    "OndraEngine.TextGenerator::GetVerticesInternal(System.Object)"};
constinit InternalCall<void(Self, Self)> s_GetCharacters{
    "OndraEngine.TextGenerator::GetCharactersInternal(System.Object)"};
constinit InternalCall<void(Self, Self)> s_GetLines{
    "OndraEngine.TextGenerator::GetLinesInternal(System.Object)"};
constinit InternalCall<const void*(Self, std::int32_t*)> s_VertexData{
    "OndraEngine.TextGenerator::GetVertexData_cpp(System.Int32&)"};
constinit InternalCall<ObjectRef(Self)> s_VerticesArray{
    "OndraEngine.TextGenerator::GetVerticesArray()"};
constinit InternalCall<ObjectRef(Self)> s_CharactersArray{
    "OndraEngine.TextGenerator::GetCharactersArray()"};
constinit InternalCall<ObjectRef(Self)> s_LinesArray{"OndraEngine.TextGenerator::GetLinesArray()"};

// Colours are compared after conversion to bytes, so a change too small to alter a byte does not
// cause a new layout: red 0.5 and 0.501 count as equal.
bool CompareColors(const Color& left, const Color& right) {
    const Color32 a(left);
    const Color32 b(right);
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool CompareVector2(const Vector2& left, const Vector2& right) {
    return Mathf::Approximately(left.x, right.x) && Mathf::Approximately(left.y, right.y);
}
template <class T> ferrox::ArrayRef<T> ArrayOf(ObjectRef array) {
    return ferrox::ArrayRef<T>(static_cast<System::Array*>(array.Get()));
}
} // namespace TextGeneratorCalls
} // namespace

using namespace TextGeneratorCalls;

// This decides whether a remembered layout may be reused. A setting that affects the layout has to
// be compared here, or changing it alone would return the old result. Floats use an approximate
// comparison, so rounding noise in a scale or extent does not defeat the cache.
bool TextGenerationSettings::Equals(const TextGenerationSettings& other) const {
    return CompareColors(color, other.color) && fontSize == other.fontSize &&
           Mathf::Approximately(scaleFactor, other.scaleFactor) &&
           resizeTextMinSize == other.resizeTextMinSize &&
           resizeTextMaxSize == other.resizeTextMaxSize &&
           Mathf::Approximately(lineSpacing, other.lineSpacing) && fontStyle == other.fontStyle &&
           richText == other.richText && textAnchor == other.textAnchor &&
           resizeTextForBestFit == other.resizeTextForBestFit &&
           updateBounds == other.updateBounds && horizontalOverflow == other.horizontalOverflow &&
           verticalOverflow == other.verticalOverflow &&
           CompareVector2(generationExtents, other.generationExtents) &&
           CompareVector2(pivot, other.pivot) && Object::op_Equality(font, other.font);
}

TextGenerator::~TextGenerator() {
    // Without a native generator there is nothing to release, and the internal call is avoided.
    if (m_Ptr == nullptr)
        return;
    // A finaliser cannot raise: a release that fails (its call unbound) is dropped.
    try {
        Dispose();
    } catch (...) {
    }
}

// Reserves room for one character more than asked, at four vertices each: a capacity of 50 gives
// 204 vertices and 51 characters. The 20 lines are a fixed starting capacity, independent of the
// argument.
void TextGenerator::CtorWithCapacity(std::int32_t initialCapacity) {
    m_Verts = List<UIVertex>::New((initialCapacity + 1) * 4);
    m_Characters = List<UICharInfo>::New(initialCapacity + 1);
    m_Lines = List<UILineInfo>::New(20);
    s_Init(this);
}

// Allocating the object does not run the script constructor, so it is called here; without it the
// lists and the native generator would not be set up.
ferrox::Ref<TextGenerator> TextGenerator::New(std::int32_t initialCapacity) {
    auto made = ferrox::New<TextGenerator>();
    made->CtorWithCapacity(initialCapacity);
    return made;
}

void TextGenerator::Dispose() {
    s_Dispose(this);
}

bool TextGenerator::Populate(System::String* str, TextGenerationSettings settings) {
    // A null string matches only a remembered null; it is tested first because Equals cannot be
    // called on it.
    const bool sameString =
        str == nullptr ? m_LastString.Get() == nullptr : str->Equals(m_LastString.Get());
    // The comparison uses the settings as the caller gave them. A layout that failed is remembered
    // too: the same request returns the same false without trying again.
    if (m_HasGenerated && sameString && settings.Equals(m_LastSettings))
        return m_LastValid;
    return PopulateAlways(str, settings);
}

bool TextGenerator::PopulateAlways(System::String* str, const TextGenerationSettings& settings) {
    m_LastString = str;
    m_HasGenerated = true;
    // The list objects are kept and only marked stale, so results nobody reads are not copied out
    // of the native generator.
    m_CachedVerts = false;
    m_CachedCharacters = false;
    m_CachedLines = false;
    // The unvalidated settings are stored on purpose. With a static font and size 14, validation
    // lowers the size to 0; storing that 0 would make the next identical request differ, lay out
    // again and repeat the warning.
    m_LastSettings = settings;
    const TextGenerationSettings s = ValidatedSettings(settings);
    m_LastValid = s_Populate(
        this, str, s.font, &s.color, s.fontSize, s.scaleFactor, s.lineSpacing,
        static_cast<std::int32_t>(s.fontStyle), s.richText ? 1 : 0, s.resizeTextForBestFit ? 1 : 0,
        s.resizeTextMinSize, s.resizeTextMaxSize, static_cast<std::int32_t>(s.verticalOverflow),
        static_cast<std::int32_t>(s.horizontalOverflow), s.updateBounds ? 1 : 0,
        static_cast<std::int32_t>(s.textAnchor), s.generationExtents.x, s.generationExtents.y,
        s.pivot.x, s.pivot.y, s.generateOutOfBounds ? 1 : 0);
    return m_LastValid;
}

// Works on its own copy, so the caller's settings stay as they were. A font that tests as false is
// not asked whether it is dynamic and is treated like a static one.
TextGenerationSettings TextGenerator::ValidatedSettings(TextGenerationSettings settings) {
    if (OndraEngine::Object::op_Implicit(settings.font) && settings.font->get_dynamic())
        return settings;
    // Size 0 with the normal style means no override was requested, so such settings pass without
    // a warning.
    if (settings.fontSize != 0 || settings.fontStyle != FontStyle::Normal) {
        Debug::LogWarning(
            ferrox::NewString("Font size and style overrides are only supported for dynamic fonts.")
                .Get());
        settings.fontSize = 0;
        settings.fontStyle = FontStyle::Normal;
    }
    // Checked separately from the size and style, so one request can log both warnings. The
    // minimum and maximum sizes are still passed on, with the best-fit flag off.
    if (settings.resizeTextForBestFit) {
        Debug::LogWarning(ferrox::NewString("BestFit is only suppoerted for dynamic fonts.").Get());
        settings.resizeTextForBestFit = false;
    }
    return settings;
}

// Measures with both directions free to overflow, so neither wrapping nor truncation limits the
// width. This replaces the current layout: vertices read afterwards belong to the measurement, and
// a caller that needs its own layout must call Populate again.
float TextGenerator::GetPreferredWidth(System::String* str, TextGenerationSettings settings) {
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    settings.updateBounds = true;
    Populate(str, settings);
    return get_rectExtents().m_Width;
}

// Keeps the caller's horizontal mode, because the height depends on where lines wrap; only
// vertical truncation is lifted. Like the width measurement, it replaces the current layout.
float TextGenerator::GetPreferredHeight(System::String* str, TextGenerationSettings settings) {
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    settings.updateBounds = true;
    Populate(str, settings);
    return get_rectExtents().m_Height;
}

Rect TextGenerator::get_rectExtents() {
    return s_RectExtents(this);
}

ferrox::Ref<TextGenerator::List<UIVertex>> TextGenerator::get_verts() {
    // The flag is set after the fill, so a fill that raises is tried again at the next read. The
    // same list object is returned each time: a caller that holds on to it sees its contents
    // change once a later layout is read.
    if (!m_CachedVerts) {
        GetVertices(m_Verts.Get());
        m_CachedVerts = true;
    }
    return m_Verts;
}
ferrox::Ref<TextGenerator::List<UICharInfo>> TextGenerator::get_characters() {
    if (!m_CachedCharacters) {
        GetCharacters(m_Characters.Get());
        m_CachedCharacters = true;
    }
    return m_Characters;
}
ferrox::Ref<TextGenerator::List<UILineInfo>> TextGenerator::get_lines() {
    if (!m_CachedLines) {
        GetLines(m_Lines.Get());
        m_CachedLines = true;
    }
    return m_Lines;
}
// Fills the caller's list directly from the native generator and leaves the cached list and its
// flag alone.
void TextGenerator::GetVertices(List<UIVertex>* vertices) {
    s_GetVertices(this, vertices);
}
void TextGenerator::GetCharacters(List<UICharInfo>* characters) {
    s_GetCharacters(this, characters);
}
void TextGenerator::GetLines(List<UILineInfo>* lines) {
    s_GetLines(this, lines);
}
// The array getters ask the native generator on each call; they neither use nor fill the cached
// lists.
ferrox::ArrayRef<UIVertex> TextGenerator::GetVerticesArray() {
    return ArrayOf<UIVertex>(s_VerticesArray(this));
}
ferrox::ArrayRef<UICharInfo> TextGenerator::GetCharactersArray() {
    return ArrayOf<UICharInfo>(s_CharactersArray(this));
}
ferrox::ArrayRef<UILineInfo> TextGenerator::GetLinesArray() {
    return ArrayOf<UILineInfo>(s_LinesArray(this));
}
std::int32_t TextGenerator::get_vertexCount() {
    return s_VertexCount(this);
}
std::int32_t TextGenerator::get_characterCount() {
    return s_CharacterCount(this);
}
std::int32_t TextGenerator::get_lineCount() {
    return s_LineCount(this);
}
std::int32_t TextGenerator::get_characterCountVisible() {
    if (m_LastString.Get() == nullptr || m_LastString->GetLength() == 0)
        return 0;
    // The layout carries one extra quad after the text. For "abc" there are 16 vertices, and (16 -
    // 4) / 4 gives 3. With no vertices the quotient is -1, which is raised to 0, and the result
    // cannot exceed the length of the string.
    return std::min(m_LastString->GetLength(), std::max(0, (get_vertexCount() - 4) / 4));
}
std::int32_t TextGenerator::get_fontSizeUsedForBestFit() {
    return s_BestFitSize(this);
}
const UIVertex* TextGenerator::VertexData(std::int32_t& count) {
    // Cleared first, so the caller reads 0 if the call leaves the count unwritten.
    count = 0;
    return static_cast<const UIVertex*>(s_VertexData(this, &count));
}

FERROX_DESCRIBE(TextGenerator) {
    ONDRA_TEXT_GENERATOR_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&TextGenerator::Ctor>();
    // Registered under the constructor name as well, so scripts can choose between the
    // parameterless form, which uses a capacity of 50, and an explicit capacity.
    builder.Def<&TextGenerator::CtorWithCapacity>(".ctor");
    FERROX_METHOD(builder, Dispose);
    FERROX_METHOD(builder, Invalidate);
    FERROX_METHOD(builder, Populate);
    FERROX_METHOD(builder, GetPreferredWidth);
    FERROX_METHOD(builder, GetPreferredHeight);
    FERROX_METHOD(builder, get_rectExtents);
    FERROX_METHOD(builder, get_verts);
    FERROX_METHOD(builder, get_characters);
    FERROX_METHOD(builder, get_lines);
    FERROX_METHOD(builder, GetVertices);
    FERROX_METHOD(builder, GetCharacters);
    FERROX_METHOD(builder, GetLines);
    FERROX_METHOD(builder, GetVerticesArray);
    FERROX_METHOD(builder, GetCharactersArray);
    FERROX_METHOD(builder, GetLinesArray);
    FERROX_METHOD(builder, get_vertexCount);
    FERROX_METHOD(builder, get_characterCount);
    FERROX_METHOD(builder, get_lineCount);
    FERROX_METHOD(builder, get_characterCountVisible);
    FERROX_METHOD(builder, get_fontSizeUsedForBestFit);
}

} // namespace OndraEngine
