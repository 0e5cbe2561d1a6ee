/*
 * Finds shaders and sets global keywords and properties through internal calls, and hosts the
 * name-to-ID conversion that the material code uses too. A global setter given a name converts it
 * with PropertyIDOf and passes the ID to its ByID twin, which makes the call. The methods are
 * static, so no shader instance is involved and the internal calls receive just the arguments.
 */
#include "engine-api/Shaders/Shader.h"

#include "engine-api/Shaders/ShaderCalls.h"
#include "engine-api/Textures/Texture.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace ShaderCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
// These calls are static, so Self here is the type of an object argument, a string or a texture,
// and not an instance.
constinit InternalCall<ObjectRef(Self)> s_Find{"OndraEngine.Shader::Find(System.String)"};
constinit InternalCall<void(Self)> s_EnableKeyword{
    "OndraEngine.Shader::EnableKeyword(System.String)"};
constinit InternalCall<void(Self)> s_DisableKeyword{
    "OndraEngine.Shader::DisableKeyword(System.String)"};
constinit InternalCall<void(std::int32_t, const Color*)> s_SetGlobalColor{
    "OndraEngine.Shader::INTERNAL_CALL_SetGlobalColor(System.Int32,OndraEngine.Color&)"};
constinit InternalCall<void(std::int32_t, Self)> s_SetGlobalTexture{
    "OndraEngine.Shader::SetGlobalTexture(System.Int32,OndraEngine.Texture)"};
} // namespace ShaderCalls

// One slot for the name conversion of every name-based member of Shader and Material.
constinit ferrox::InternalCall<std::int32_t(System::Object*)> s_PropertyToID{
    "OndraEngine.Shader::PropertyToID(System.String)"};
} // namespace

// Defined outside the unnamed namespace because other source files link to it through
// ShaderCalls.h, while the slot itself stays private to this one.
std::int32_t PropertyIDOf(System::String* name) {
    return s_PropertyToID(name);
}

ferrox::Ref<Shader> Shader::Find(System::String* name) {
    return As<Shader>(ShaderCalls::s_Find(name).Get());
}
std::int32_t Shader::PropertyToID(System::String* name) {
    return PropertyIDOf(name);
}
void Shader::EnableKeyword(System::String* keyword) {
    ShaderCalls::s_EnableKeyword(keyword);
}
void Shader::DisableKeyword(System::String* keyword) {
    ShaderCalls::s_DisableKeyword(keyword);
}
void Shader::SetGlobalColor(System::String* propertyName, Color color) {
    SetGlobalColorByID(PropertyIDOf(propertyName), color);
}
void Shader::SetGlobalColorByID(std::int32_t nameID, Color color) {
    // Passes the address of the local copy, which is valid only until the call returns.
    ShaderCalls::s_SetGlobalColor(nameID, &color);
}
void Shader::SetGlobalVector(System::String* propertyName, Vector4 vec) {
    // Vectors share the colour path, with x, y, z, w filling the four Color components in that
    // order.
    SetGlobalColor(propertyName, Color(vec.x, vec.y, vec.z, vec.w));
}
void Shader::SetGlobalTexture(System::String* propertyName, Texture* tex) {
    SetGlobalTextureByID(PropertyIDOf(propertyName), tex);
}
void Shader::SetGlobalTextureByID(std::int32_t nameID, Texture* tex) {
    ShaderCalls::s_SetGlobalTexture(nameID, tex);
}

FERROX_DESCRIBE(Shader) {
    // kMethodStatic has to accompany each entry, since these C++ functions have no this pointer
    // for an instance call to fill.
    FERROX_METHOD(builder, Find, ferrox::kMethodStatic);
    FERROX_METHOD(builder, PropertyToID, ferrox::kMethodStatic);
    FERROX_METHOD(builder, EnableKeyword, ferrox::kMethodStatic);
    FERROX_METHOD(builder, DisableKeyword, ferrox::kMethodStatic);
    builder.Def<&Shader::SetGlobalColor>("SetGlobalColor", ferrox::kMethodStatic);
    builder.Def<&Shader::SetGlobalColorByID>("SetGlobalColor", ferrox::kMethodStatic);
    FERROX_METHOD(builder, SetGlobalVector, ferrox::kMethodStatic);
    builder.Def<&Shader::SetGlobalTexture>("SetGlobalTexture", ferrox::kMethodStatic);
    builder.Def<&Shader::SetGlobalTextureByID>("SetGlobalTexture", ferrox::kMethodStatic);
}

} // namespace OndraEngine
