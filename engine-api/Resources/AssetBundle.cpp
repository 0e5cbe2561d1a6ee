/*
 * Forwards the script-visible bundle operations to the engine through internal calls, each bound
 * by the full script signature of its target. Instance methods pass themselves as the first
 * argument, and results that come back as plain objects are converted to the declared type.
 * Opening a file runs through one checked path, and no bundle state is kept on this side.
 */
#include "engine-api/Resources/AssetBundle.h"

#include "engine-api/Resources/AssetBundleRequest.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace AssetBundleCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;
// The signature names a 64-bit offset, but the call takes 32 bits. Internal_CreateFromFile checks
// the range before narrowing.
constinit InternalCall<ObjectRef(Self, std::uint32_t)> s_CreateFromFile{
    "OndraEngine.AssetBundle::Internal_CreateFromFile(System.String,System.Int64)"};
constinit InternalCall<ObjectRef(Self)> s_MainAsset{"OndraEngine.AssetBundle::get_mainAsset()"};
constinit InternalCall<bool(Self, Self)> s_Contains{
    "OndraEngine.AssetBundle::Contains(System.String)"};
constinit InternalCall<ObjectRef(Self, Self, Self)> s_Load{
    "OndraEngine.AssetBundle::Load(System.String,System.Type)"};
constinit InternalCall<ObjectRef(Self, Self, Self)> s_LoadAsync{
    "OndraEngine.AssetBundle::LoadAsync(System.String,System.Type)"};
constinit InternalCall<ObjectRef(Self, Self)> s_LoadAll{
    "OndraEngine.AssetBundle::LoadAll(System.Type)"};
// The flag crosses as a 32-bit integer, 0 or 1.
constinit InternalCall<void(Self, std::int32_t)> s_Unload{
    "OndraEngine.AssetBundle::Unload(System.Boolean)"};
} // namespace AssetBundleCalls
} // namespace

ferrox::Ref<AssetBundle> AssetBundle::CreateFromFile(System::String* path) {
    return Internal_CreateFromFile(path, 0);
}

ferrox::Ref<AssetBundle> AssetBundle::Internal_CreateFromFile(System::String* path,
                                                              std::int64_t offset) {
    // Must come before the cast below: 4294967296 would be cut to 0 and open the bundle at the
    // start of the file, and -1 would become 4294967295.
    if (offset < 0 || offset > 0xFFFFFFFFll)
        ferrox::RaiseArgument("The bundle offset must lie between 0 and 4294967295.");
    return As<AssetBundle>(
        AssetBundleCalls::s_CreateFromFile(path, static_cast<std::uint32_t>(offset)).Get());
}

ferrox::Ref<Object> AssetBundle::get_mainAsset() {
    return As<Object>(AssetBundleCalls::s_MainAsset(this).Get());
}

bool AssetBundle::Contains(System::String* name) {
    return AssetBundleCalls::s_Contains(this, name);
}

ferrox::Ref<Object> AssetBundle::Load(System::String* name, System::Type* type) {
    return As<Object>(AssetBundleCalls::s_Load(this, name, type).Get());
}

ferrox::Ref<AssetBundleRequest> AssetBundle::LoadAsync(System::String* name, System::Type* type) {
    return As<AssetBundleRequest>(AssetBundleCalls::s_LoadAsync(this, name, type).Get());
}

ferrox::ArrayRef<ferrox::Ref<Object>> AssetBundle::LoadAll(System::Type* type) {
    // The local keeps the array alive until the returned reference has taken hold of it. The cast
    // to an array is unchecked, so it relies on the engine answering with an array or null.
    ferrox::ObjectRef found = AssetBundleCalls::s_LoadAll(this, type);
    return ferrox::Ref<System::Array>(static_cast<System::Array*>(found.Get()));
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    AssetBundleCalls::s_Unload(this, unloadAllLoadedObjects ? 1 : 0);
}

// Methods must be listed here to be known to the runtime by name; the two that open a file are
// marked static, as they take no instance.
FERROX_DESCRIBE(AssetBundle) {
    FERROX_METHOD(builder, CreateFromFile, ferrox::kMethodStatic);
    FERROX_METHOD(builder, Internal_CreateFromFile, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_mainAsset);
    FERROX_METHOD(builder, Contains);
    FERROX_METHOD(builder, Load);
    FERROX_METHOD(builder, LoadAsync);
    FERROX_METHOD(builder, LoadAll);
    FERROX_METHOD(builder, Unload);
}

} // namespace OndraEngine
