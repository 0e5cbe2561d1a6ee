/*
 * Forwards the script font queries to native code through internal calls, each bound by the full
 * signature text beside it. The query methods pass the font itself as first argument, turn styles
 * into 32-bit integers and wrap returned references in typed ones. Control runs the other way for
 * texture rebuilds: the engine calls in by name and the delegate stored on the font is invoked.
 * The describe blocks at the end publish the field and the methods to the script runtime.
 */
#include "engine-api/Text/Font/Font.h"

#include "engine-api/Shaders/Material.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace FontCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
constinit InternalCall<ObjectRef(Self)> s_GetMaterial{"OndraEngine.Font::get_material()"};
constinit InternalCall<bool(Self, char16_t)> s_HasCharacter{
    "OndraEngine.Font::HasCharacter(System.Char)"};
constinit InternalCall<ObjectRef(Self)> s_GetFontNames{"OndraEngine.Font::get_fontNames()"};
constinit InternalCall<void(Self, Self, std::int32_t, std::int32_t)> s_RequestCharacters{
    "OndraEngine.Font::RequestCharactersInTexture(System.String,System.Int32,"
    "OndraEngine.FontStyle)"};
constinit InternalCall<bool(Self, char16_t, CharacterInfo*, std::int32_t, std::int32_t)>
    s_GetCharacterInfo{"OndraEngine.Font::GetCharacterInfo(System.Char,OndraEngine.CharacterInfo&,"
                       "System.Int32,OndraEngine.FontStyle)"};
constinit InternalCall<bool(Self)> s_GetDynamic{"OndraEngine.Font::get_dynamic()"};
constinit InternalCall<std::int32_t(Self)> s_GetFontSize{"OndraEngine.Font::get_fontSize()"};
} // namespace FontCalls
} // namespace

using namespace FontCalls;

ferrox::Ref<Material> Font::get_material() {
    return As<Material>(s_GetMaterial(this).Get());
}
bool Font::HasCharacter(char16_t c) {
    return s_HasCharacter(this, c);
}
ferrox::ArrayRef<ferrox::Ref<System::String>> Font::get_fontNames() {
    ferrox::ObjectRef names = s_GetFontNames(this);
    // The cast is unchecked: it relies on the call returning an array of strings, as the element
    // type of the wrapper claims.
    return ferrox::ArrayRef<ferrox::Ref<System::String>>(static_cast<System::Array*>(names.Get()));
}
void Font::RequestCharactersInTexture(System::String* characters, std::int32_t size,
                                      FontStyle style) {
    s_RequestCharacters(this, characters, size, static_cast<std::int32_t>(style));
}
bool Font::GetCharacterInfo(char16_t ch, CharacterInfo* info, std::int32_t size, FontStyle style) {
    return s_GetCharacterInfo(this, ch, info, size, static_cast<std::int32_t>(style));
}
bool Font::get_dynamic() {
    return s_GetDynamic(this);
}
std::int32_t Font::get_fontSize() {
    return s_GetFontSize(this);
}
void Font::InvokeTextureRebuilt_Internal() {
    // The local counted reference keeps the delegate alive during the call, even if the callback
    // replaces or clears the font's own reference. A null callback is skipped.
    if (ferrox::Ref<FontTextureRebuildCallback> callback = m_FontTextureRebuildCallback)
        callback->Invoke();
}

FERROX_DESCRIBE(Font::FontTextureRebuildCallback) {
    DescribeInvoke(builder);
}

FERROX_DESCRIBE(Font) {
    // The header expands the same list to declare the field, so an entry added there is both
    // declared and recorded.
    ONDRA_FONT_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_material);
    FERROX_METHOD(builder, HasCharacter);
    FERROX_METHOD(builder, get_fontNames);
    FERROX_METHOD(builder, RequestCharactersInTexture);
    FERROX_METHOD(builder, GetCharacterInfo);
    FERROX_METHOD(builder, get_dynamic);
    FERROX_METHOD(builder, get_fontSize);
    FERROX_METHOD(builder, get_textureRebuildCallback);
    FERROX_METHOD(builder, set_textureRebuildCallback);
    FERROX_METHOD(builder, InvokeTextureRebuilt_Internal);
}

} // namespace OndraEngine
