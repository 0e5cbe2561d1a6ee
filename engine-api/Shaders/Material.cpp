/*
 * Carries out material operations by forwarding them to internal calls; the handle adds no fields
 * of its own. Members that take a property name turn it into an ID through PropertyIDOf, directly
 * or by way of another setter, and the ByID twin makes the call. The texture offset and scale
 * setters differ: they pass the name itself. The colour and main texture shortcuts supply a
 * built-in name and then take the same routes. The descriptor at the end publishes the methods to
 * scripts, where a member and its ByID twin are overloads of one name.
 */
#include "engine-api/Shaders/Material.h"

#include "engine-api/Shaders/Shader.h"
#include "engine-api/Shaders/ShaderCalls.h"
#include "engine-api/Textures/Texture.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/String.h"

namespace OndraEngine {

namespace {
namespace MaterialCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
// constinit makes the compiler insist on constant initialisation, so the slots are ready before
// any dynamic initialiser runs. The template arguments have to agree with the signature in the
// string. Self stands for any object argument, and the material comes first even where the string
// does not list it.
constinit InternalCall<void(Self, Self)> s_CreateWithShader{
    "OndraEngine.Material::Internal_CreateWithShader(OndraEngine.Material,OndraEngine.Shader)"};
constinit InternalCall<void(Self, Self)> s_CreateWithMaterial{
    "OndraEngine.Material::Internal_CreateWithMaterial(OndraEngine.Material,OndraEngine.Material)"};
constinit InternalCall<ObjectRef(Self)> s_GetShader{"OndraEngine.Material::get_shader()"};
constinit InternalCall<void(Self, Self)> s_SetShader{
    "OndraEngine.Material::set_shader(OndraEngine.Shader)"};
constinit InternalCall<Color(Self, std::int32_t)> s_GetColor{
    "OndraEngine.Material::GetColor(System.Int32)"};
// Structs travel by address: Color& in the string is a const Color* in the slot. The
// INTERNAL_CALL_ names list the material as a parameter while GetColor above does not, yet both
// slot types begin with Self.
constinit InternalCall<void(Self, std::int32_t, const Color*)> s_SetColor{
    "OndraEngine.Material::INTERNAL_CALL_SetColor(OndraEngine.Material,System.Int32,"
    "OndraEngine.Color&)"};
constinit InternalCall<ObjectRef(Self, std::int32_t)> s_GetTexture{
    "OndraEngine.Material::GetTexture(System.Int32)"};
constinit InternalCall<void(Self, std::int32_t, Self)> s_SetTexture{
    "OndraEngine.Material::SetTexture(System.Int32,OndraEngine.Texture)"};
// Offset and scale identify the property by a string object, so the second argument is Self here
// and not the int32 ID used by the colour, float, matrix and texture slots.
constinit InternalCall<void(Self, Self, const Vector2*)> s_SetTextureOffset{
    "OndraEngine.Material::INTERNAL_CALL_SetTextureOffset(OndraEngine.Material,System.String,"
    "OndraEngine.Vector2&)"};
constinit InternalCall<void(Self, Self, const Vector2*)> s_SetTextureScale{
    "OndraEngine.Material::INTERNAL_CALL_SetTextureScale(OndraEngine.Material,System.String,"
    "OndraEngine.Vector2&)"};
constinit InternalCall<void(Self, std::int32_t, const Matrix4x4*)> s_SetMatrix{
    "OndraEngine.Material::INTERNAL_CALL_SetMatrix(OndraEngine.Material,System.Int32,"
    "OndraEngine.Matrix4x4&)"};
constinit InternalCall<void(Self, std::int32_t, float)> s_SetFloat{
    "OndraEngine.Material::SetFloat(System.Int32,System.Single)"};
constinit InternalCall<bool(Self, std::int32_t)> s_HasProperty{
    "OndraEngine.Material::HasProperty(System.Int32)"};
constinit InternalCall<bool(Self, std::int32_t)> s_SetPass{
    "OndraEngine.Material::SetPass(System.Int32)"};
constinit InternalCall<std::int32_t(Self)> s_GetRenderQueue{
    "OndraEngine.Material::get_renderQueue()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetRenderQueue{
    "OndraEngine.Material::set_renderQueue(System.Int32)"};
constinit InternalCall<void(Self, Self)> s_CopyProperties{
    "OndraEngine.Material::CopyPropertiesFromMaterial(OndraEngine.Material)"};
constinit InternalCall<void(Self, Self)> s_EnableKeyword{
    "OndraEngine.Material::EnableKeyword(System.String)"};
constinit InternalCall<ObjectRef(Self)> s_GetKeywords{"OndraEngine.Material::get_shaderKeywords()"};
constinit InternalCall<void(Self, System::Array*)> s_SetKeywords{
    "OndraEngine.Material::set_shaderKeywords(System.String[])"};

// The built-in property names of the shortcuts.
ferrox::StringRef ColorName() {
    // Callers use the result as a temporary inside one call expression. It lives until that
    // expression ends, so the raw pointer taken with Get() stays valid for the whole call.
    return ferrox::NewString("_Color");
}
ferrox::StringRef MainTexName() {
    return ferrox::NewString("_MainTex");
}
} // namespace MaterialCalls
} // namespace

using namespace MaterialCalls;

void Material::CtorWithShader(Shader* shader) {
    // The default C++ constructor makes no internal call, so a Material that has only been through
    // ferrox::New has not asked the engine for a material yet. This call, or the copying one
    // below, is what does so.
    s_CreateWithShader(this, shader);
}
void Material::CtorWithMaterial(Material* source) {
    s_CreateWithMaterial(this, source);
}
ferrox::Ref<Material> Material::New(Shader* shader) {
    // Creation from C++ takes two steps, allocation and then the script constructor, and the Ref
    // keeps the new object alive between them.
    auto made = ferrox::New<Material>();
    made->CtorWithShader(shader);
    return made;
}

ferrox::Ref<Shader> Material::get_shader() {
    // The ObjectRef returned by the call is a temporary that lasts to the end of the return
    // statement, so its raw pointer is still good while As builds the typed reference.
    return As<Shader>(s_GetShader(this).Get());
}
void Material::set_shader(Shader* value) {
    s_SetShader(this, value);
}
Color Material::get_color() {
    return GetColor(ColorName().Get());
}
void Material::set_color(Color value) {
    SetColor(ColorName().Get(), value);
}
Color Material::GetColor(System::String* propertyName) {
    return GetColorByID(PropertyIDOf(propertyName));
}
Color Material::GetColorByID(std::int32_t nameID) {
    return s_GetColor(this, nameID);
}
void Material::SetColor(System::String* propertyName, Color color) {
    SetColorByID(PropertyIDOf(propertyName), color);
}
void Material::SetColorByID(std::int32_t nameID, Color color) {
    // The address is that of this method's own by-value copy, which disappears on return. The
    // pointer is therefore good only for the duration of the call; SetMatrixByID and the offset
    // and scale setters follow the same pattern.
    s_SetColor(this, nameID, &color);
}
void Material::SetVector(System::String* propertyName, Vector4 vector) {
    // There is no separate vector call: the four components travel as a Color in the order x, y,
    // z, w. A vector (1, 2, 3, 4) becomes Color(1, 2, 3, 4) and then follows the path of SetColor.
    SetColor(propertyName, Color(vector.x, vector.y, vector.z, vector.w));
}
ferrox::Ref<Texture> Material::get_mainTexture() {
    return GetTexture(MainTexName().Get());
}
void Material::set_mainTexture(Texture* value) {
    SetTexture(MainTexName().Get(), value);
}
ferrox::Ref<Texture> Material::GetTexture(System::String* propertyName) {
    return GetTextureByID(PropertyIDOf(propertyName));
}
ferrox::Ref<Texture> Material::GetTextureByID(std::int32_t nameID) {
    return As<Texture>(s_GetTexture(this, nameID).Get());
}
void Material::SetTexture(System::String* propertyName, Texture* texture) {
    SetTextureByID(PropertyIDOf(propertyName), texture);
}
void Material::SetTextureByID(std::int32_t nameID, Texture* texture) {
    s_SetTexture(this, nameID, texture);
}
void Material::set_mainTextureOffset(Vector2 value) {
    SetTextureOffset(MainTexName().Get(), value);
}
void Material::SetTextureOffset(System::String* propertyName, Vector2 offset) {
    // No ID conversion happens here, and no ByID twin exists, because the internal call takes the
    // property name.
    s_SetTextureOffset(this, propertyName, &offset);
}
void Material::set_mainTextureScale(Vector2 value) {
    SetTextureScale(MainTexName().Get(), value);
}
void Material::SetTextureScale(System::String* propertyName, Vector2 scale) {
    s_SetTextureScale(this, propertyName, &scale);
}
void Material::SetMatrix(System::String* propertyName, Matrix4x4 matrix) {
    SetMatrixByID(PropertyIDOf(propertyName), matrix);
}
void Material::SetMatrixByID(std::int32_t nameID, Matrix4x4 matrix) {
    s_SetMatrix(this, nameID, &matrix);
}
void Material::SetFloat(System::String* propertyName, float value) {
    SetFloatByID(PropertyIDOf(propertyName), value);
}
void Material::SetFloatByID(std::int32_t nameID, float value) {
    s_SetFloat(this, nameID, value);
}
void Material::SetInt(System::String* propertyName, std::int32_t value) {
    // Integers are sent as floats, and a float holds whole numbers exactly only up to 16777216 in
    // magnitude. 16777217, for example, arrives as 16777216.
    SetFloat(propertyName, static_cast<float>(value));
}
bool Material::HasProperty(System::String* propertyName) {
    return HasPropertyByID(PropertyIDOf(propertyName));
}
bool Material::HasPropertyByID(std::int32_t nameID) {
    return s_HasProperty(this, nameID);
}
bool Material::SetPass(std::int32_t pass) {
    return s_SetPass(this, pass);
}
std::int32_t Material::get_renderQueue() {
    return s_GetRenderQueue(this);
}
void Material::set_renderQueue(std::int32_t value) {
    s_SetRenderQueue(this, value);
}
void Material::CopyPropertiesFromMaterial(Material* mat) {
    s_CopyProperties(this, mat);
}
void Material::EnableKeyword(System::String* keyword) {
    // Applies to this material, in contrast to the static Shader::EnableKeyword, which has the
    // same name but works globally.
    s_EnableKeyword(this, keyword);
}
Material::Keywords Material::get_shaderKeywords() {
    // The local reference holds the array while it is wrapped as Keywords. The static_cast does no
    // runtime check and relies on the internal call returning an array, as the String[] of the
    // matching setter suggests.
    ferrox::ObjectRef names = s_GetKeywords(this);
    return Keywords(static_cast<System::Array*>(names.Get()));
}
void Material::set_shaderKeywords(Keywords value) {
    s_SetKeywords(this, value.Get());
}

FERROX_DESCRIBE(Material) {
    // Both constructors are published as .ctor, so their parameter types, Shader or Material, are
    // what tells them apart.
    builder.Def<&Material::CtorWithShader>(".ctor");
    builder.Def<&Material::CtorWithMaterial>(".ctor");
    FERROX_METHOD(builder, get_shader);
    FERROX_METHOD(builder, set_shader);
    FERROX_METHOD(builder, get_color);
    FERROX_METHOD(builder, set_color);
    // Explicit names are needed for these pairs: the C++ names differ, GetColor and GetColorByID,
    // but scripts see two overloads of GetColor, one taking a string and one an int32. Def with a
    // name does the same for the other ByID twins below.
    builder.Def<&Material::GetColor>("GetColor");
    builder.Def<&Material::GetColorByID>("GetColor");
    builder.Def<&Material::SetColor>("SetColor");
    builder.Def<&Material::SetColorByID>("SetColor");
    FERROX_METHOD(builder, SetVector);
    FERROX_METHOD(builder, get_mainTexture);
    FERROX_METHOD(builder, set_mainTexture);
    builder.Def<&Material::GetTexture>("GetTexture");
    builder.Def<&Material::GetTextureByID>("GetTexture");
    builder.Def<&Material::SetTexture>("SetTexture");
    builder.Def<&Material::SetTextureByID>("SetTexture");
    FERROX_METHOD(builder, set_mainTextureOffset);
    FERROX_METHOD(builder, SetTextureOffset);
    FERROX_METHOD(builder, set_mainTextureScale);
    FERROX_METHOD(builder, SetTextureScale);
    builder.Def<&Material::SetMatrix>("SetMatrix");
    builder.Def<&Material::SetMatrixByID>("SetMatrix");
    builder.Def<&Material::SetFloat>("SetFloat");
    builder.Def<&Material::SetFloatByID>("SetFloat");
    FERROX_METHOD(builder, SetInt);
    builder.Def<&Material::HasProperty>("HasProperty");
    builder.Def<&Material::HasPropertyByID>("HasProperty");
    FERROX_METHOD(builder, SetPass);
    FERROX_METHOD(builder, get_renderQueue);
    FERROX_METHOD(builder, set_renderQueue);
    FERROX_METHOD(builder, CopyPropertiesFromMaterial);
    FERROX_METHOD(builder, EnableKeyword);
    FERROX_METHOD(builder, get_shaderKeywords);
    FERROX_METHOD(builder, set_shaderKeywords);
}

} // namespace OndraEngine
