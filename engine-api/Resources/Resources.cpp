/*
 * Looks up built-in resources and loaded objects by forwarding to the engine through internal
 * calls bound by signature. The methods are static, so no instance is passed, and the plain
 * results are converted to the declared types. LoadAny goes through the typed Load.
 */
#include "engine-api/Resources/Resources.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace ResourcesCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
constinit InternalCall<ObjectRef(Self, Self)> s_Load{
    "OndraEngine.Resources::Load(System.String,System.Type)"};
constinit InternalCall<ObjectRef(Self)> s_FindAll{
    "OndraEngine.Resources::FindObjectsOfTypeAll(System.Type)"};
// Takes the type first and the path second, the reverse of Load. Both are passed as plain objects,
// so the compiler would not notice a swap.
constinit InternalCall<ObjectRef(Self, Self)> s_Builtin{
    "OndraEngine.Resources::GetBuiltinResource(System.Type,System.String)"};
} // namespace ResourcesCalls
} // namespace

ferrox::Ref<OndraEngine::Object> Resources::Load(System::String* path,
                                                 System::Type* systemTypeInstance) {
    return As<OndraEngine::Object>(ResourcesCalls::s_Load(path, systemTypeInstance).Get());
}

ferrox::Ref<OndraEngine::Object> Resources::LoadAny(System::String* path) {
    // Asking for the base class Object puts no narrower limit on the type of the result.
    auto type = ferrox::TypeObjectOf(ferrox::ClassOf<OndraEngine::Object>());
    return Load(path, type.Get());
}

ferrox::ArrayRef<ferrox::Ref<OndraEngine::Object>>
Resources::FindObjectsOfTypeAll(System::Type* type) {
    ferrox::ObjectRef found = ResourcesCalls::s_FindAll(type);
    return ferrox::Ref<System::Array>(static_cast<System::Array*>(found.Get()));
}

ferrox::Ref<OndraEngine::Object> Resources::GetBuiltinResource(System::Type* type,
                                                               System::String* path) {
    return As<OndraEngine::Object>(ResourcesCalls::s_Builtin(type, path).Get());
}

FERROX_DESCRIBE(Resources) {
    // Load is also a template in the header; the cast picks the overload taking a path and a type.
    builder.Def<static_cast<ferrox::Ref<OndraEngine::Object> (*)(System::String*, System::Type*)>(
        &Resources::Load)>("Load", ferrox::kMethodStatic);
    // Recorded under the name "Load", so scripts see two overloads that differ in their
    // parameters, while C++ keeps LoadAny apart.
    builder.Def<&Resources::LoadAny>("Load", ferrox::kMethodStatic);
    FERROX_METHOD(builder, FindObjectsOfTypeAll, ferrox::kMethodStatic);
    FERROX_METHOD(builder, GetBuiltinResource, ferrox::kMethodStatic);
}

} // namespace OndraEngine
