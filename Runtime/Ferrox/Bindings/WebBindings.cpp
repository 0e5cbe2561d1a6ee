// Bodies of OndraEngine.WWW, AsyncOperation, TextAsset, AssetBundleCreateRequest and
// AssetBundle. The script WWW and AsyncOperation objects hold their native request or
// operation in their first field and one reference to it.

#include "AssetBundles/AssetBundle.h"
#include "AssetBundles/AssetBundleLoading.h"
#include "AssetBundles/WWW.h"
#include "AssetBundles/WWWCached.h"
#include "Core/BaseObject/ClassIDs.h"
#include "Core/BaseObject/Object.h"
#include "Core/Log/LogMessage.h"
#include "Ferrox/Bindings/AssetBundleBindings.h"
#include "Ferrox/Bindings/BindingSupport.h"
#include "Ferrox/Bindings/ScriptBindingTables.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Ferrox/TextAsset.h"
#include "Player/AsyncOperation.h"
#include "WebStreams/BundleCache.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/Exception.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using ferrox::ObjectRef;

constexpr const char* kDisposedWWW = "WWW class has already been disposed.";
// Logged, not raised, when a script asks a cached request for its bytes.
constexpr const char* kCachedDataOnlyThroughBundle =
    "WWWCached data can only be accessed using the assetBundle property!";

// The getters go through here, so once WWW_DestroyWWW has cleared the field they raise the
// disposed message and do not touch a released request.
WWW& SelfRequest(ScriptingObjectPtr self) {
    return *static_cast<WWW*>(GetNativePointerOrRaise(self, kDisposedWWW));
}

ObjectRef NewByteArray(const std::uint8_t* data, std::size_t size) {
    auto bytes = ferrox::ArrayRef<std::uint8_t>::New(static_cast<std::int32_t>(size));
    // An empty array needs no copy, and its source may be null, which memcpy must not be given.
    if (size != 0 && data != nullptr)
        std::memcpy(bytes.begin(), data, size);
    return ObjectRef(std::move(bytes));
}

// ---- WWW ----

// Header names and values come in pairs from the start of the list; an unpaired last element
// is ignored and a repeated name keeps its last value.
void InitWWW(ScriptingObjectPtr self, ScriptingObjectPtr url, ScriptingObjectPtr postData,
             ScriptingObjectPtr headerList) {
    ferrox::CallBody([&] {
        // Held in a local so that the pointer given to WWW::Create stays valid for the whole call.
        const std::string target = ScriptingStringArgument(url);
        WWW::HeaderMap headers;
        auto* list = reinterpret_cast<ScriptingArrayPtr>(headerList);
        const std::int32_t count = GetScriptingArrayLength(list);
        // Testing i + 1 keeps the value's index inside the list: with 5 elements the pairs are (0,
        // 1) and (2, 3), and element 4 is never read.
        for (std::int32_t i = 0; i + 1 < count; i += 2)
            headers[ScriptingStringArgument(GetScriptingArrayElement(list, i))] =
                ScriptingStringArgument(GetScriptingArrayElement(list, i + 1));
        const std::uint8_t* body = nullptr;
        // Without post data the body stays null and the length -1, which keeps that case apart
        // from an empty array, whose length is 0.
        int length = -1;
        if (postData != nullptr) {
            auto* bytes = reinterpret_cast<ScriptingArrayPtr>(postData);
            length = GetScriptingArrayLength(bytes);
            // Points at the first byte inside the script array itself (index 0, element size 1);
            // nothing is copied at this point.
            body = static_cast<const std::uint8_t*>(GetScriptingArrayElementPtr(bytes, 0, 1));
        }
        // Created before the previous request is released, so if creation raises, the script
        // object still holds the request it had.
        WWW* request = WWW::Create(target.c_str(), body, length, headers, false, 0, 0);
        // A previous request of the same script object is released, never leaked.
        if (auto* previous = static_cast<WWW*>(GetNativeRecordField(self)))
            previous->Release();
        SetNativeRecordField(self, request);
    });
}

// A request for the bundle cache: the bundle of the URL at the version, checked against the CRC.
void WWW_ctor(ScriptingObjectPtr self, ScriptingObjectPtr url, std::int32_t version,
              std::uint32_t crc) {
    ferrox::CallBody([&] {
        // The field takes over the reference the new request starts with, so none is added here;
        // the Release in WWW_DestroyWWW gives it back.
        WWW* request = new WWWCached(ScriptingStringArgument(url), version, crc);
        if (auto* previous = static_cast<WWW*>(GetNativeRecordField(self)))
            previous->Release();
        SetNativeRecordField(self, request);
    });
}

void WWW_DestroyWWW(ScriptingObjectPtr self, std::int32_t cancel) {
    // Reads the raw field instead of using SelfRequest, so destroying an object that has no
    // request, or destroying it twice, does nothing and raises nothing.
    auto* request = static_cast<WWW*>(GetNativeRecordField(self));
    if (request == nullptr)
        return;
    SetNativeRecordField(self, nullptr);
    // Cancelling has to come before Release, which may free the request. Without cancel only this
    // object's reference is dropped, and another holder can keep the request alive.
    if (ScriptingBoolArgument(cancel))
        request->Cancel();
    request->Release();
}

bool WWW_get_isDone(ScriptingObjectPtr self) {
    return SelfRequest(self).IsDone();
}
float WWW_get_progress(ScriptingObjectPtr self) {
    return SelfRequest(self).GetProgress();
}
ObjectRef WWW_get_error(ScriptingObjectPtr self) {
    const char* error = SelfRequest(self).GetError();
    // A missing error becomes a null script reference, not an empty string, so scripts can tell
    // the two apart.
    return error != nullptr ? NewScriptString(error) : nullptr;
}
ObjectRef WWW_get_responseHeadersString(ScriptingObjectPtr self) {
    WWW& request = SelfRequest(self);
    return ferrox::CallBody([&] { return NewScriptString(request.GetResponseHeaders().c_str()); });
}

ObjectRef WWW_get_bytes(ScriptingObjectPtr self) {
    WWW& request = SelfRequest(self);
    // The three tests run in this order: a cached request logs and gives null, a refused policy
    // raises, and data that is not ready gives an empty array.
    if (request.GetType() == kWWWCachedType) {
        LogMessage(kCachedDataOnlyThroughBundle, 0, "", __LINE__, kLogModeError);
        return nullptr;
    }
    // Tested before readiness, so a request with policy 0 raises even while it is unfinished and
    // does not look merely empty.
    if (request.GetSecurityPolicy() == 0)
        RaiseSecurityException("No valid crossdomain policy available to allow access");
    if (!request.IsReadyToRead())
        return NewByteArray(nullptr, 0);
    const std::uint8_t* data = request.GetData();
    // Null data forces size 0; otherwise the array would have the reported size with nothing
    // copied into it.
    return NewByteArray(data, data != nullptr ? request.GetSize() : 0);
}

ObjectRef WWW_get_assetBundle(ScriptingObjectPtr self) {
    WWW& request = SelfRequest(self);
    return ferrox::CallBody([&] { return WrapObject(request.GetAssetBundle()); });
}

// ---- Caching ----

bool Caching_IsVersionCached(ScriptingObjectPtr url, std::int32_t version) {
    // The lookup uses the URL and version alone; the CRC that WWW_ctor takes plays no part.
    return ferrox::CallBody(
        [&] { return GetCachingManager().IsVersionCached(ScriptingStringArgument(url), version); });
}

// ---- AsyncOperation ----

AsyncOperation& SelfOperation(ScriptingObjectPtr self) {
    // The cast from the untyped field is unchecked, so only AsyncOperation pointers may be stored
    // there. AssetBundle_LoadAsync stores its operation in this same inherited field, which is why
    // these AsyncOperation calls also serve the requests it creates.
    return *static_cast<AsyncOperation*>(GetNativePointerOrRaise(self, "GetRef"));
}

// From the script object's finaliser: drops its reference. Finalisers must not raise, so an
// object without an operation (never given one, or already released) is left alone; the field
// is cleared, so that a second call releases nothing.
void AsyncOperation_InternalDestroy(ScriptingObjectPtr self) {
    auto* operation = static_cast<AsyncOperation*>(GetNativeRecordField(self));
    if (operation == nullptr)
        return;
    SetNativeRecordField(self, nullptr);
    operation->Release();
}
bool AsyncOperation_get_isDone(ScriptingObjectPtr self) {
    return SelfOperation(self).IsDone();
}
float AsyncOperation_get_progress(ScriptingObjectPtr self) {
    return SelfOperation(self).GetProgress();
}

// ---- TextAsset ----

const std::string& SelfText(ScriptingObjectPtr self) {
    // Gives a reference to the asset's own text, so callers must finish with it while the asset is
    // alive.
    return ReceiverOrRaise<TextAsset>(self, TextAsset::kClassID).GetScript();
}
// The text ends at the first zero byte.
ObjectRef TextAsset_get_text(ScriptingObjectPtr self) {
    const std::string& script = SelfText(self);
    return NewScriptString(script.c_str());
}
ObjectRef TextAsset_get_bytes(ScriptingObjectPtr self) {
    const std::string& script = SelfText(self);
    // The length comes from size(), so zero bytes are kept: for the four bytes 'a', 'b', 0, 'c'
    // this gives all four, while get_text gives "ab".
    return NewByteArray(reinterpret_cast<const std::uint8_t*>(script.data()), script.size());
}

// ---- AssetBundleCreateRequest and AssetBundle ----

AssetBundleCreateOperation& SelfCreateOperation(ScriptingObjectPtr self) {
    // Valid only for a script object whose field holds a bundle-creating operation; a plain
    // AsyncOperation here would be read as the wrong type.
    return *static_cast<AssetBundleCreateOperation*>(GetNativePointerOrRaise(self, "GetRef"));
}
ObjectRef AssetBundleCreateRequest_get_assetBundle(ScriptingObjectPtr self) {
    // The operation names its bundle by instance ID, which is looked up on every read, so no
    // bundle pointer is kept that could outlive the bundle.
    const int instanceID = SelfCreateOperation(self).m_AssetBundleInstanceID;
    return ferrox::CallBody([&] { return WrapObject(ResolveInstanceID(instanceID)); });
}
void AssetBundleCreateRequest_DisableCompatibilityChecks(ScriptingObjectPtr self) {
    // Only sets a flag, so it has an effect only if it is called before the operation reads that
    // flag.
    SelfCreateOperation(self).m_CompatibilityChecks = false;
}

AssetBundle& SelfBundle(ScriptingObjectPtr self) {
    return ReceiverOrRaise<AssetBundle>(self, AssetBundle::kClassID);
}

ObjectRef AssetBundle_Internal_CreateFromFile(ScriptingObjectPtr path, std::uint32_t offset) {
    return ferrox::CallBody(
        [&] { return WrapObject(LoadAssetBundleFromFile(ScriptingStringArgument(path), offset)); });
}

ObjectRef AssetBundle_get_mainAsset(ScriptingObjectPtr self) {
    AssetBundle& bundle = SelfBundle(self);
    return ferrox::CallBody([&] { return WrapObject(bundle.GetMainAsset()); });
}

bool AssetBundle_Contains(ScriptingObjectPtr self, ScriptingObjectPtr name) {
    AssetBundle& bundle = SelfBundle(self);
    return ferrox::CallBody([&] {
        // The lookup is made with a lower-case name. Only A to Z are folded, independent of
        // locale: "Hero/Sword01" becomes "hero/sword01", and the bytes of non-ASCII characters
        // stay as they are.
        std::string lowered = ScriptingStringArgument(name);
        for (char& c : lowered)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        const AssetBundle::Range range = bundle.GetPathRange(lowered);
        // An empty range means that no entry has this path; nothing is loaded to find out.
        return range.first != range.second;
    });
}

ObjectRef AssetBundle_Load(ScriptingObjectPtr self, ScriptingObjectPtr name,
                           ScriptingObjectPtr type) {
    // type is checked first because the conversion to a class below reads it.
    ScriptingEnsureNotNull(type);
    AssetBundle& bundle = SelfBundle(self);
    ScriptingClassPtr klass = ScriptingClassFromSystemTypeImpl(type);
    return ferrox::CallBody(
        [&] { return WrapObject(bundle.LoadNamedObject(ScriptingStringArgument(name), klass)); });
}

ObjectRef AssetBundle_LoadAsync(ScriptingObjectPtr self, ScriptingObjectPtr name,
                                ScriptingObjectPtr type) {
    AssetBundle& bundle = SelfBundle(self);
    return ferrox::CallBody([&]() -> ObjectRef {
        FerroxManager* manager = GetFerroxManagerOrNull();
        ScriptingClassPtr requestClass =
            manager != nullptr ? manager->GetCommonClass("OndraEngine", "AssetBundleRequest")
                               : nullptr;
        // Only the name goes to the native load; type is merely stored in the request's m_Type
        // further down, for the script side to use.
        AsyncOperation* operation = bundle.LoadAsync(ScriptingStringArgument(name));
        if (requestClass == nullptr) {
            // No script object will hold the operation on this path, so its reference is given
            // back here or it would leak.
            ReleaseAsyncOperation(operation);
            LogMessage("The script class OndraEngine.AssetBundleRequest is missing", 0, "",
                       __LINE__, kLogModeError);
            return nullptr;
        }
        // The new object is adopted at once, so the ObjectRef releases it if a later step leaves
        // this function early.
        ObjectRef request = AdoptScriptObject(ScriptingObjectNew(requestClass));
        // m_Ptr is the first field (inherited from AsyncOperation); it takes the reference.
        SetNativeRecordField(request.Get(), operation);
        // Finds the field by name and writes at its offset from the start of the object. A field
        // the class lacks is skipped silently. The write goes through SetReferenceSlot, not a
        // plain store, because the slot holds a reference to a script object.
        auto setField = [&](const char* fieldName, ScriptingObjectPtr value) {
            if (const ferrox::Field* field = ferrox::FindField(requestClass, fieldName))
                SetReferenceSlot(
                    reinterpret_cast<char*>(request.Get()) + ScriptingFieldGetOffset(field), value);
        };
        // Stores the bundle's script wrapper, so the request refers to the bundle it loads from.
        setField("m_AssetBundle", GetScriptingWrapperForObject(&bundle));
        setField("m_Path", name);
        setField("m_Type", type);
        return request;
    });
}

ObjectRef AssetBundle_LoadAll(ScriptingObjectPtr self, ScriptingObjectPtr type) {
    ScriptingEnsureNotNull(type);
    AssetBundle& bundle = SelfBundle(self);
    ScriptingClassPtr klass = ScriptingClassFromSystemTypeImpl(type);
    return ferrox::CallBody([&]() -> ObjectRef {
        std::vector<Object*> objects;
        // The objects are collected first because the script array needs its final length when it
        // is created.
        bundle.LoadAll(klass, objects);
        FerroxManager* manager = GetFerroxManagerOrNull();
        ScriptingClassPtr elementClass =
            manager != nullptr ? manager->GetCommonClasses().engineObject : nullptr;
        // Reached both without a manager and without the class. The result is then null, whereas a
        // bundle with no matching objects gives an array of length 0.
        if (elementClass == nullptr)
            return nullptr;
        // The element class is the common engine object class whatever type was asked for; klass
        // is used only in the bundle's own LoadAll.
        ObjectRef array = AdoptScriptObject(
            CreateScriptingArray(elementClass, static_cast<std::int32_t>(objects.size())));
        auto* elements = reinterpret_cast<ScriptingArrayPtr>(array.Get());
        for (std::size_t i = 0; i < objects.size(); ++i)
            SetScriptingArrayObjectElement(elements, static_cast<std::int32_t>(i),
                                           GetScriptingWrapperForObject(objects[i]));
        return array;
    });
}

void AssetBundle_Unload(ScriptingObjectPtr self, std::int32_t unloadAllLoadedObjects) {
    AssetBundle& bundle = SelfBundle(self);
    // The flag arrives as a 32-bit script bool and is converted before it reaches the bundle.
    ferrox::CallBody([&] { bundle.Unload(ScriptingBoolArgument(unloadAllLoadedObjects)); });
}

// Binds each full script name to its body. The names carry no parameter types, so a script
// overload would need a method name of its own.
const InternalCallEntry kWebCalls[] = {
    {"OndraEngine.WWW::InitWWW", &InitWWW},
    {"OndraEngine.WWW::.ctor", &WWW_ctor},
    {"OndraEngine.WWW::DestroyWWW", &WWW_DestroyWWW},
    {"OndraEngine.WWW::get_isDone", &WWW_get_isDone},
    {"OndraEngine.WWW::get_progress", &WWW_get_progress},
    {"OndraEngine.WWW::get_error", &WWW_get_error},
    {"OndraEngine.WWW::get_responseHeadersString", &WWW_get_responseHeadersString},
    {"OndraEngine.WWW::get_bytes", &WWW_get_bytes},
    {"OndraEngine.WWW::get_assetBundle", &WWW_get_assetBundle},
    {"OndraEngine.Caching::IsVersionCached", &Caching_IsVersionCached},
    {"OndraEngine.AsyncOperation::InternalDestroy", &AsyncOperation_InternalDestroy},
    {"OndraEngine.AsyncOperation::get_isDone", &AsyncOperation_get_isDone},
    {"OndraEngine.AsyncOperation::get_progress", &AsyncOperation_get_progress},
    {"OndraEngine.TextAsset::get_text", &TextAsset_get_text},
    {"OndraEngine.TextAsset::get_bytes", &TextAsset_get_bytes},
};

// Kept apart from kWebCalls because the two tables are handed out by separate functions; an entry
// added to one is not seen through the other.
const InternalCallEntry kAssetBundleCalls[] = {
    {"OndraEngine.AssetBundleCreateRequest::get_assetBundle",
     &AssetBundleCreateRequest_get_assetBundle},
    {"OndraEngine.AssetBundleCreateRequest::DisableCompatibilityChecks",
     &AssetBundleCreateRequest_DisableCompatibilityChecks},
    {"OndraEngine.AssetBundle::Internal_CreateFromFile", &AssetBundle_Internal_CreateFromFile},
    {"OndraEngine.AssetBundle::get_mainAsset", &AssetBundle_get_mainAsset},
    {"OndraEngine.AssetBundle::Contains", &AssetBundle_Contains},
    {"OndraEngine.AssetBundle::Load", &AssetBundle_Load},
    {"OndraEngine.AssetBundle::LoadAsync", &AssetBundle_LoadAsync},
    {"OndraEngine.AssetBundle::LoadAll", &AssetBundle_LoadAll},
    {"OndraEngine.AssetBundle::Unload", &AssetBundle_Unload},
};

} // namespace

// Returns a view of the constant table, which lives as long as the program, so callers need not
// copy it.
std::span<const InternalCallEntry> WebBindingCalls() {
    return kWebCalls;
}
std::span<const InternalCallEntry> AssetBundleBindingCalls() {
    return kAssetBundleCalls;
}
