/*
 * Connects the script classes Font, TextGenerator and GUILayer to their native objects. A call
 * arrives with a script object, which is resolved to its native counterpart or raises a script
 * exception, and results go back as wrappers, plain values or copied records. A TextGenerator
 * script object owns its native record through its first field: Init must run before the other
 * calls, Populate lays the text out, the getters read that result, and Dispose_cpp frees the
 * record. The table near the end binds script method names to these functions, and the module
 * entry at the bottom gets the table registered.
 */
#include "Text/ScriptBindings/TextBindings.h"

#include "Camera/CameraModule.h"
#include "Camera/GUILayer.h"
#include "Core/Log/LogMessage.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Fonts/Font.h"
#include "Fonts/FontsModule.h"
#include "Shaders/Material.h"
#include "Text/Markup/UTF16String.h"
#include "Text/TextGenerator.h"
#include "Text/TextLayout.h"
#include "Text/TextModule.h"
#include "engine-api/Text/TextRecords.h"
#include "engine-api/Values/ValueTypes.h"
#include "ferrox/runtime/Layout.h"
#include "ferrox/runtime/Ref.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using ferrox::ObjectRef;
using OndraEngine::CharacterInfo;
using OndraEngine::Color;
using OndraEngine::Rect;

// Vertices, characters and lines are copied to script arrays as raw bytes, so a native record and
// its script twin must have the same size. Only the size is checked here; a change to the order or
// type of fields has to be made on both sides by hand.
static_assert(sizeof(OndraEngine::UIVertex) == sizeof(TextVertex));
static_assert(sizeof(OndraEngine::UICharInfo) == sizeof(UICharInfo));
static_assert(sizeof(OndraEngine::UILineInfo) == sizeof(UILineInfo));

// The generator record in the script object's first field (m_Ptr).
void* GetNativeRecordField(ScriptingObjectPtr holder) {
    void* record = nullptr;
    // The field lies directly after the object header. Copying its bytes avoids reading the
    // object's memory through a pointer of another type.
    std::memcpy(&record, reinterpret_cast<const char*>(holder) + ferrox::kObjectHeaderSize,
                sizeof record);
    return record;
}
void SetNativeRecordField(ScriptingObjectPtr holder, void* record) {
    std::memcpy(reinterpret_cast<char*>(holder) + ferrox::kObjectHeaderSize, &record,
                sizeof record);
}

Font& FontOrRaise(ScriptingObjectPtr self) {
    // The result is dereferenced without a test, which relies on the call raising instead of
    // returning null.
    return *static_cast<Font*>(ScriptingObjectToObjectOrRaise(self, ClassID_Font));
}

// The native generator behind m_Ptr; "GetRef" when there is none.
TextGenerator& GeneratorOrRaise(ScriptingObjectPtr self) {
    // After Dispose_cpp the field is null, so a call on a disposed generator raises here instead
    // of reaching freed memory.
    return *static_cast<TextGenerator*>(GetNativePointerOrRaise(self, "GetRef"));
}

ScriptingClassPtr EngineClass(const char* name) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    // Gives null while no script manager exists, so callers have to test the result.
    return manager != nullptr ? manager->GetEngineClass(name, true) : nullptr;
}

// Whether `cls` is the engine's script class of that name (the one GetEngineClass finds), told
// from the class's own name and image instead of a lookup by name.
bool IsEngineClass(ScriptingClassPtr cls, const char* name) {
    // Name and namespace alone are not enough, since another assembly may declare the same pair;
    // the image comparison below settles it. The count is tested first so that assembly 0 is asked
    // for only when there is one.
    if (cls == nullptr || cls->name != name || cls->namespaze != "OndraEngine")
        return false;
    FerroxManager* manager = GetFerroxManagerOrNull();
    return manager != nullptr && manager->GetAssemblyCount() > 0 &&
           cls->image == manager->GetAssemblyImage(0);
}

ObjectRef Wrap(Object* object) {
    // A null native object becomes a null script reference, which is how a missing material or a
    // hit test without a hit reaches the script.
    ScriptingObjectPtr wrapper = object != nullptr ? GetScriptingWrapperForObject(object) : nullptr;
    return ObjectRef(wrapper);
}

// A new array of `count` records of the script value class, copied from `data`.
ObjectRef RecordArray(const char* scriptClass, const void* data, std::int32_t count,
                      std::size_t size) {
    ScriptingClassPtr elementClass = EngineClass(scriptClass);
    // A missing class is logged and gives a null array; nothing is raised to the script.
    if (elementClass == nullptr) {
        ONDRA_ERROR_FORMAT("Text binding: the script class %s is missing", scriptClass);
        return nullptr;
    }
    ScriptingArrayPtr array = CreateScriptingArray(elementClass, count);
    ObjectRef result = ObjectRef::Adopt(reinterpret_cast<ScriptingObjectPtr>(array));
    // With no records there is no element 0 to address, and the data pointer of an empty vector
    // may be null.
    if (count > 0)
        std::memcpy(GetScriptingArrayElementPtr(array, 0, size), data, std::size_t(count) * size);
    return result;
}

// Fills a script List of the record type with `count` records: a shorter backing array is
// replaced by one of exactly `count` elements; the count is set and the version advanced.
void FillList(ScriptingObjectPtr list, const char* scriptClass, const void* data,
              std::int32_t count, std::size_t size) {
    ScriptingClassPtr listClass = list->GetClass();
    ScriptingFieldPtr itemsField = GetGenericListItemsField(listClass);
    ScriptingFieldPtr sizeField = GetGenericListSizeField(listClass);
    ScriptingFieldPtr versionField = GetGenericListVersionField(listClass);
    // All checks come before the first write, so a list that is refused keeps its contents.
    if (itemsField == nullptr || sizeField == nullptr || versionField == nullptr)
        RaiseArgumentException("%s", "The results list must be a List.");
    ScriptingClassPtr elementClass = itemsField->type.GetClassOrElementClass();
    // The bytes are copied without conversion, so the element type must be exactly the engine's
    // record; a list of another type would have its elements overwritten with foreign data.
    if (!IsEngineClass(elementClass, scriptClass))
        RaiseArgumentException("The results list must hold %s records.", scriptClass);
    const ScriptingFieldHolder holder{true, list, listClass};
    void* itemsSlot = ScriptingFieldAddress(holder, itemsField->offset);
    auto items = reinterpret_cast<ScriptingArrayPtr>(GetReferenceSlot(itemsSlot));
    // A backing array that is long enough is reused: with 8 elements and 5 records the array
    // stays, the size becomes 5 and elements 5 to 7 keep their old values beyond the list's end. A
    // list without an array gets one even for 0 records, so items is not null afterwards.
    if (items == nullptr || GetScriptingArrayLength(items) < count) {
        ScriptingArrayPtr fresh = CreateScriptingArray(elementClass, count);
        SetReferenceSlot(itemsSlot, reinterpret_cast<ScriptingObjectPtr>(fresh));
        // The slot has to take the array before this reference is given up; in the other order the
        // array could be freed while the list is about to use it.
        ferrox::Release(reinterpret_cast<ScriptingObjectPtr>(fresh));
        items = fresh;
    }
    if (count > 0)
        std::memcpy(GetScriptingArrayElementPtr(items, 0, size), data, std::size_t(count) * size);
    std::int32_t version = 0;
    std::memcpy(&version, ScriptingFieldAddress(holder, versionField->offset), sizeof version);
    // Enumerators of a .NET List compare this number with the one they started from, so advancing
    // it makes a running enumeration notice that the contents were replaced.
    ++version;
    std::memcpy(ScriptingFieldAddress(holder, sizeField->offset), &count, sizeof count);
    std::memcpy(ScriptingFieldAddress(holder, versionField->offset), &version, sizeof version);
}

// The member pointer selects which result vector is read, and Record fixes the element size from
// that same vector, so the two cannot disagree. The script class name is passed separately and
// must be the twin of Record.
template <class Record>
void FillListFrom(ScriptingObjectPtr self, ScriptingObjectPtr list, const char* scriptClass,
                  const std::vector<Record>& (TextGenerator::*records)() const) {
    // The list is checked before the generator, so a null list is reported as such even when the
    // generator is missing too.
    if (list == nullptr)
        RaiseArgumentException("%s", "The results list cannot be null");
    const std::vector<Record>& source = (GeneratorOrRaise(self).*records)();
    FillList(list, scriptClass, source.data(), std::int32_t(source.size()), sizeof(Record));
}

// Whether UTF-16 units come back unchanged from UTF-8 as the generator reads it (no NUL, which
// would end the C string, and no unpaired surrogate), with the UTF-8 length they take.
bool Utf8LengthOfRoundTrip(const char16_t* units, std::int32_t count, std::size_t& bytes) {
    // The sum is kept in a local and stored only on success, so bytes is unchanged when false is
    // returned. For example the units 0061, 00E9, 20AC and the pair D83D DE00 add 1 + 2 + 3 + 4 =
    // 10 bytes for five units.
    std::size_t total = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const char16_t u = units[i];
        if (u == 0)
            return false;
        if (u < 0x80) {
            total += 1;
        } else if (u < 0x800) {
            total += 2;
        } else if (u >= 0xD800 && u <= 0xDBFF) {
            // A high surrogate must be followed by a low one; the bound is tested first so that
            // the last unit does not read past the end.
            if (i + 1 >= count || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return false;
            total += 4;
            // The low half is already counted in the 4 bytes. Without this step the next turn
            // would take it for an unpaired one and refuse a valid text.
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        } else {
            total += 3;
        }
    }
    bytes = total;
    return true;
}

std::uint8_t ToByte(float c) {
    // Values at or beyond the ends are clamped before the conversion, as a float outside the byte
    // range must not be cast. Between them the fraction is cut, not rounded: 0.5 gives 127.5 and
    // so 127.
    return c <= 0.0f ? 0 : c >= 1.0f ? 255 : static_cast<std::uint8_t>(c * 255.0f);
}

// --- OndraEngine.Font ---

ObjectRef Font_get_material(ScriptingObjectPtr self) {
    return Wrap(FontOrRaise(self).GetMaterial());
}

bool Font_HasCharacter(ScriptingObjectPtr self, char16_t c) {
    // One UTF-16 unit is passed, so a character made of a surrogate pair cannot be asked for as a
    // whole.
    return FontOrRaise(self).HasCharacter(c);
}

ObjectRef Font_get_fontNames(ScriptingObjectPtr self) {
    const std::vector<std::string>& names = FontOrRaise(self).GetFontNames();
    FerroxManager* manager = GetFerroxManagerOrNull();
    ScriptingClassPtr stringClass =
        manager != nullptr ? manager->GetCommonClasses().systemString : nullptr;
    // Without the string class no array can be typed, so the script receives null and not an empty
    // array.
    if (stringClass == nullptr)
        return nullptr;
    ScriptingArrayPtr array = CreateScriptingArray(stringClass, std::int32_t(names.size()));
    ObjectRef result = ObjectRef::Adopt(reinterpret_cast<ScriptingObjectPtr>(array));
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The local reference ends with each turn of the loop; from then on the array element is
        // what keeps the string alive.
        ObjectRef text = ObjectRef::Adopt(CreateScriptingString(names[i].c_str()));
        SetScriptingArrayObjectElement(array, std::int32_t(i), text.Get());
    }
    return result;
}

void Font_RequestCharactersInTexture(ScriptingObjectPtr self, ScriptingObjectPtr characters,
                                     std::int32_t size, std::int32_t style) {
    Font& font = FontOrRaise(self);
    // The temporary UTF-8 string lives until the end of this statement, which is enough because
    // the conversion writes into a buffer of its own.
    const UTF16String text = UTF16String::FromUTF8(ScriptingStringArgument(characters).c_str());
    font.RequestCharactersInTexture(text.Data(), text.Length(), size, style, {});
}

bool Font_GetCharacterInfo(ScriptingObjectPtr self, char16_t ch, CharacterInfo* info,
                           std::int32_t size, std::int32_t style) {
    Font& font = FontOrRaise(self);
    // When the glyph is not in the texture for this size and style, the call returns false and
    // leaves *info as the caller had it. Scripts therefore request the characters first, with the
    // same size and style.
    if (!font.HasCharacterInTexture(ch, size, style))
        return false;
    Rectf vert, uv;
    bool flipped = false;
    font.GetCharacterInfo(ch, size, style, vert, uv, flipped);
    info->index = ch;
    info->size = size;
    info->style = static_cast<OndraEngine::FontStyle>(style);
    info->uv = Rect(uv.x, uv.y, uv.width, uv.height);
    info->vert = Rect(vert.x, vert.y, vert.width, vert.height);
    info->flipped = flipped;
    // This is the pen advance, which may differ from the width of the vert rectangle set above.
    info->width = font.GetCharacterAdvance(ch, size, style);
    return true;
}

bool Font_get_dynamic(ScriptingObjectPtr self) {
    return FontOrRaise(self).IsDynamic();
}

std::int32_t Font_get_fontSize(ScriptingObjectPtr self) {
    return FontOrRaise(self).GetFontSize();
}

// --- OndraEngine.TextGenerator ---

void TextGenerator_Init(ScriptingObjectPtr self) {
    if (self == nullptr)
        RaiseNullReferenceException();
    // The field must hold null or a record made by this function, since its value goes straight to
    // delete; deleting null does nothing.
    delete static_cast<TextGenerator*>(GetNativeRecordField(self)); // a second Init: no leak
    SetNativeRecordField(self, new TextGenerator());
}

// Frees the record once: the field is cleared, so a later finaliser frees nothing.
void TextGenerator_Dispose_cpp(ScriptingObjectPtr self) {
    // A null object is ignored here, while Init raises for it.
    if (self == nullptr)
        return;
    auto* generator = static_cast<TextGenerator*>(GetNativeRecordField(self));
    // The field is cleared before the delete, so the script object does not point at the record
    // while it is being destroyed.
    SetNativeRecordField(self, nullptr);
    delete generator;
}

bool TextGenerator_Populate(ScriptingObjectPtr self, ScriptingObjectPtr text,
                            ScriptingObjectPtr font, const Color* color, std::int32_t fontSize,
                            float scaleFactor, float lineSpacing, std::int32_t fontStyle,
                            std::int32_t richText, std::int32_t bestFit, std::int32_t minSize,
                            std::int32_t maxSize, std::int32_t verticalOverflow,
                            std::int32_t horizontalOverflow, std::int32_t updateBounds,
                            std::int32_t anchor, float extentsX, float extentsY, float pivotX,
                            float pivotY, std::int32_t generateOutOfBounds) {
    TextGenerator& generator = GeneratorOrRaise(self);
    // Unlike the generator, the font is looked up without raising: a null font is passed on to the
    // generator, and the length warning below is skipped for it.
    auto* native = static_cast<Font*>(ScriptingObjectToObject(font, ClassID_Font));
    TextGenerationSettings settings;
    settings.color =
        ColorRGBA32(ToByte(color->r), ToByte(color->g), ToByte(color->b), ToByte(color->a));
    settings.fontSize = fontSize;
    settings.scaleFactor = scaleFactor;
    settings.lineSpacing = lineSpacing;
    settings.fontStyle = fontStyle;
    // Switches arrive from the script as 32-bit integers, and any value other than 0 counts as on.
    settings.richText = richText != 0;
    settings.resizeTextForBestFit = bestFit != 0;
    settings.resizeTextMinSize = minSize;
    settings.resizeTextMaxSize = maxSize;
    settings.verticalOverflow = verticalOverflow;
    settings.horizontalOverflow = horizontalOverflow;
    settings.updateBounds = updateBounds != 0;
    settings.textAnchor = anchor;
    settings.generationExtents = Vector2f(extentsX, extentsY);
    settings.pivot = Vector2f(pivotX, pivotY);
    settings.generateOutOfBounds = generateOutOfBounds != 0;
    // The script string's units are laid out as they are when the UTF-8 round trip would give
    // them back unchanged; otherwise the text goes through UTF-8 as the generator takes it.
    const auto* script = static_cast<const System::String*>(text);
    std::size_t utf8Length = 0;
    // A null text fails the first test and takes the UTF-8 path. An empty string passes with a
    // length of 0 and leaves units empty.
    const bool direct = script != nullptr &&
                        Utf8LengthOfRoundTrip(script->GetChars(), script->GetLength(), utf8Length);
    // Exactly one of the two holders is filled. On the direct path units only borrows the script
    // string's characters, so it must not be used beyond this call, where the text argument is no
    // longer known to be alive.
    UTF16String units;
    std::string utf8;
    if (direct)
        units.AssignFromScriptString(reinterpret_cast<const std::uint16_t*>(script->GetChars()),
                                     script->GetLength());
    else
        utf8 = ScriptingStringArgument(text);
    // The generator lays out at most its character limit (four vertices each): a longer text
    // is cut there, and the caller is told. UTF-8 has at least as many bytes as UTF-16 units,
    // so only a long text is counted.
    const std::size_t bytes = direct ? utf8Length : utf8.size();
    // The byte count is only a cheap first filter: a text of three-byte characters has three times
    // as many bytes as units, so it can pass this test and still be within the limit. The exact
    // length is therefore compared again before the warning.
    if (native != nullptr && bytes > std::size_t(TextLayout::kMaxCharacters)) {
        // On the direct path the unit count is at hand; on the other one the text has to be
        // converted just to count it, which the filter above spares short texts.
        const int length = direct ? units.Length() : UTF16String::FromUTF8(utf8.c_str()).Length();
        if (length > TextLayout::kMaxCharacters)
            ONDRA_WARNING_FORMAT("Text of %d characters is longer than the %d the text generator "
                                 "lays out: only the first %d are laid out.",
                                 length, TextLayout::kMaxCharacters, TextLayout::kMaxCharacters);
    }
    // The byte length counted during the round-trip check is handed over together with the units.
    if (direct)
        generator.Populate(units, utf8Length, native, settings);
    else
        generator.Populate(utf8.c_str(), native, settings);
    // The script gets the generator's own state after the layout, not a result of the Populate
    // call itself.
    return generator.Valid();
}

Rect TextGenerator_get_rectExtents(ScriptingObjectPtr self) {
    const TextGenerator& generator = GeneratorOrRaise(self);
    // The rectangle starts at the origin: only its width and height come from the generator.
    return Rect(0, 0, generator.RectWidth(), generator.RectHeight());
}

std::int32_t TextGenerator_get_vertexCount(ScriptingObjectPtr self) {
    return GeneratorOrRaise(self).VertexCount();
}
std::int32_t TextGenerator_get_characterCount(ScriptingObjectPtr self) {
    return GeneratorOrRaise(self).CharacterCount();
}
std::int32_t TextGenerator_get_lineCount(ScriptingObjectPtr self) {
    return GeneratorOrRaise(self).LineCount();
}
std::int32_t TextGenerator_get_fontSizeUsedForBestFit(ScriptingObjectPtr self) {
    return GeneratorOrRaise(self).FontSizeUsedForBestFit();
}

void TextGenerator_GetVerticesInternal(ScriptingObjectPtr self, ScriptingObjectPtr list) {
    // The name and the getter must belong together: UIVertex is the script twin of TextVertex, as
    // the size checks at the top pair them. The two calls below follow the same rule.
    FillListFrom(self, list, "UIVertex", &TextGenerator::Vertices);
}
void TextGenerator_GetCharactersInternal(ScriptingObjectPtr self, ScriptingObjectPtr list) {
    FillListFrom(self, list, "UICharInfo", &TextGenerator::Characters);
}
void TextGenerator_GetLinesInternal(ScriptingObjectPtr self, ScriptingObjectPtr list) {
    FillListFrom(self, list, "UILineInfo", &TextGenerator::Lines);
}

// The vertices in place, as GetVerticesInternal would copy them: for a caller that reads them
// at once (before the next layout) instead of through a list.
const void* TextGenerator_GetVertexData_cpp(ScriptingObjectPtr self, std::int32_t* count) {
    // The returned pointer leads into the generator's own vector, so Dispose_cpp ends its life as
    // well as a new layout. For an empty vector it may be null, and the caller has to go by the
    // count.
    const std::vector<TextVertex>& vertices = GeneratorOrRaise(self).Vertices();
    *count = std::int32_t(vertices.size());
    return vertices.data();
}

ObjectRef TextGenerator_GetVerticesArray(ScriptingObjectPtr self) {
    const TextGenerator& g = GeneratorOrRaise(self);
    // Each call makes a new script array, while the list variants reuse the caller's storage. The
    // count comes from VertexCount and the data from the vector, so that count must not exceed the
    // vector's size; the same holds for the characters and lines below.
    return RecordArray("UIVertex", g.Vertices().data(), g.VertexCount(), sizeof(TextVertex));
}
ObjectRef TextGenerator_GetCharactersArray(ScriptingObjectPtr self) {
    const TextGenerator& g = GeneratorOrRaise(self);
    return RecordArray("UICharInfo", g.Characters().data(), g.CharacterCount(), sizeof(UICharInfo));
}
ObjectRef TextGenerator_GetLinesArray(ScriptingObjectPtr self) {
    const TextGenerator& g = GeneratorOrRaise(self);
    return RecordArray("UILineInfo", g.Lines().data(), g.LineCount(), sizeof(UILineInfo));
}

// --- OndraEngine.GUILayer ---

ObjectRef GUILayer_HitTest(ScriptingObjectPtr self, const OndraEngine::Vector3* position) {
    GUILayer& layer = *ScriptingObjectToOrRaise<GUILayer>(self);
    // Only x and y take part in the test; z is ignored.
    return Wrap(layer.HitTest(position->x, position->y));
}

// The text is the key by which a script method finds its function, so it has to match the script
// declaration exactly, prefixes such as INTERNAL_CALL_ included. Parameters must agree in order
// and type with that declaration too: value types such as Color and Vector3 arrive as pointers,
// and the switches of Populate as integers. A new binding needs its function above and an entry
// here.
const InternalCallEntry kTextCalls[] = {
    InternalCallEntry("OndraEngine.Font::get_material", &Font_get_material),
    InternalCallEntry("OndraEngine.Font::HasCharacter", &Font_HasCharacter),
    InternalCallEntry("OndraEngine.Font::get_fontNames", &Font_get_fontNames),
    InternalCallEntry("OndraEngine.Font::RequestCharactersInTexture",
                      &Font_RequestCharactersInTexture),
    InternalCallEntry("OndraEngine.Font::GetCharacterInfo", &Font_GetCharacterInfo),
    InternalCallEntry("OndraEngine.Font::get_dynamic", &Font_get_dynamic),
    InternalCallEntry("OndraEngine.Font::get_fontSize", &Font_get_fontSize),
    InternalCallEntry("OndraEngine.TextGenerator::Init", &TextGenerator_Init),
    InternalCallEntry("OndraEngine.TextGenerator::Dispose_cpp", &TextGenerator_Dispose_cpp),
    InternalCallEntry("OndraEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp",
                      &TextGenerator_Populate),
    InternalCallEntry("OndraEngine.TextGenerator::get_rectExtents", &TextGenerator_get_rectExtents),
    InternalCallEntry("OndraEngine.TextGenerator::get_vertexCount", &TextGenerator_get_vertexCount),
    InternalCallEntry("OndraEngine.TextGenerator::GetVerticesInternal",
                      &TextGenerator_GetVerticesInternal),
    InternalCallEntry("OndraEngine.TextGenerator::GetVertexData_cpp",
                      &TextGenerator_GetVertexData_cpp),
    InternalCallEntry("OndraEngine.TextGenerator::GetVerticesArray",
                      &TextGenerator_GetVerticesArray),
    InternalCallEntry("OndraEngine.TextGenerator::get_characterCount",
                      &TextGenerator_get_characterCount),
    InternalCallEntry("OndraEngine.TextGenerator::GetCharactersInternal",
                      &TextGenerator_GetCharactersInternal),
    InternalCallEntry("OndraEngine.TextGenerator::GetCharactersArray",
                      &TextGenerator_GetCharactersArray),
    InternalCallEntry("OndraEngine.TextGenerator::get_lineCount", &TextGenerator_get_lineCount),
    InternalCallEntry("OndraEngine.TextGenerator::GetLinesInternal",
                      &TextGenerator_GetLinesInternal),
    InternalCallEntry("OndraEngine.TextGenerator::GetLinesArray", &TextGenerator_GetLinesArray),
    InternalCallEntry("OndraEngine.TextGenerator::get_fontSizeUsedForBestFit",
                      &TextGenerator_get_fontSizeUsedForBestFit),
    InternalCallEntry("OndraEngine.GUILayer::INTERNAL_CALL_HitTest", &GUILayer_HitTest),
};

void AddTextBindings() {
    // This only hands over the function that registers the table; the entries themselves are added
    // when RegisterTextBindings is called.
    AddInternalCallRegistration(&RegisterTextBindings);
}

} // namespace

std::span<const InternalCallEntry> TextInternalCalls() {
    // The span refers to a table with static lifetime, so callers may keep it.
    return kTextCalls;
}

void RegisterTextBindings() {
    RegisterInternalCalls(kTextCalls);
}

const EngineModule& TextBindingsModule() {
    // Both objects are static because the module refers to the list of needs and is itself
    // returned by reference. The list holds accessor functions, not modules, so building it does
    // not construct the other modules.
    static const EngineModuleAccessor needs[] = {&TextModule, &FontsModule, &CameraModule,
                                                 &FerroxModule};
    static const EngineModule module{
        .name = "text-bindings", .needs = needs, .registerClasses = &AddTextBindings};
    return module;
}
