#include "engine-api/Web/WWW.h"

#include "engine-api/Application/Debug.h"
#include "engine-api/Application/OndraException.h"
#include "engine-api/Resources/AssetBundle.h"
#include "engine-api/Textures/Texture2D.h"
#include "engine-api/Web/HttpHeaderText.h"
#include "engine-api/Web/WWWTranscoder.h"
#include "ferrox/corlib/System/Collections/CollectionEnumerator.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/ReleaseQueue.h"
#include "ferrox/runtime/Threads.h"

namespace OndraEngine {

namespace {
namespace WWWCalls {
using ferrox::InternalCall;
using ferrox::ObjectRef;
using Self = System::Object*;
constinit InternalCall<void(Self, System::Object*, System::Object*, System::Object*)> s_InitWWW{
    "OndraEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])"};
constinit InternalCall<void(Self, System::Object*, std::int32_t, std::uint32_t)> s_CtorCached{
    "OndraEngine.WWW::.ctor(System.String,System.Int32,System.UInt32)"};
constinit InternalCall<void(Self, std::int32_t)> s_DestroyWWW{
    "OndraEngine.WWW::DestroyWWW(System.Boolean)"};
constinit InternalCall<bool(Self)> s_IsDone{"OndraEngine.WWW::get_isDone()"};
constinit InternalCall<float(Self)> s_Progress{"OndraEngine.WWW::get_progress()"};
constinit InternalCall<ObjectRef(Self)> s_Error{"OndraEngine.WWW::get_error()"};
constinit InternalCall<ObjectRef(Self)> s_Bytes{"OndraEngine.WWW::get_bytes()"};
constinit InternalCall<ObjectRef(Self)> s_ResponseHeaders{
    "OndraEngine.WWW::get_responseHeadersString()"};
constinit InternalCall<ObjectRef(Self)> s_AssetBundle{"OndraEngine.WWW::get_assetBundle()"};
constinit InternalCall<System::Object*(Self, std::int32_t)> s_GetTexture{
    "OndraEngine.WWW::GetTexture(System.Boolean)"};
} // namespace WWWCalls

ferrox::StringRef AsString(ferrox::ObjectRef object) {
    return ferrox::StringRef(static_cast<System::String*>(object.Get()));
}

// The finaliser's release, on the main thread: a bare script object carries the request to
// the native body, which releases it without cancelling.
void ReleaseOnMainThread(void* request) {
    auto carrier = ferrox::New<WWW>();
    carrier->m_Ptr = request;
    try {
        carrier->DestroyWWW(false);
    } catch (const ferrox::ScriptException&) {
    }
}
} // namespace

WWW::~WWW() {
    if (m_Ptr == nullptr)
        return;
    if (!ferrox::IsMainThread()) {
        void* request = m_Ptr;
        m_Ptr = nullptr;
        ferrox::PostMainThreadRelease(&ReleaseOnMainThread, request);
        return;
    }
    try {
        DestroyWWW(false);
    } catch (const ferrox::ScriptException&) {
    }
}

void WWW::Ctor(System::String* url) {
    InitWWW(url, Bytes(), ferrox::ArrayRef<ferrox::Ref<System::String>>());
}

void WWW::CtorWithForm(System::String* url, WWWForm* form) {
    if (form == nullptr)
        ferrox::RaiseNullReference();
    ferrox::ArrayRef<ferrox::Ref<System::String>> headers =
        FlattenedHeadersFrom(form->get_headers().Get());
    InitWWW(url, form->get_data(), headers);
}

void WWW::CtorCached(System::String* url, std::int32_t version, std::uint32_t crc) {
    WWWCalls::s_CtorCached(this, url, version, crc);
}

void WWW::InitWWW(System::String* url, Bytes postData,
                  ferrox::ArrayRef<ferrox::Ref<System::String>> iHeaders) {
    WWWCalls::s_InitWWW(this, url, postData.GetObject(), iHeaders.GetObject());
}

ferrox::Ref<WWW> WWW::LoadFromCacheOrDownload(System::String* url, std::int32_t version) {
    return LoadFromCacheOrDownload(url, version, 0);
}
ferrox::Ref<WWW> WWW::LoadFromCacheOrDownload(System::String* url, std::int32_t version,
                                              std::uint32_t crc) {
    auto request = ferrox::New<WWW>();
    request->CtorCached(url, version, crc);
    return request;
}

void WWW::Dispose() {
    DestroyWWW(true);
}
void WWW::DestroyWWW(bool cancel) {
    WWWCalls::s_DestroyWWW(this, cancel ? 1 : 0);
}
bool WWW::get_isDone() {
    return WWWCalls::s_IsDone(this);
}
float WWW::get_progress() {
    return WWWCalls::s_Progress(this);
}
ferrox::StringRef WWW::get_error() {
    return AsString(WWWCalls::s_Error(this));
}
WWW::Bytes WWW::get_bytes() {
    ferrox::ObjectRef bytes = WWWCalls::s_Bytes(this);
    return Bytes(ferrox::Ref<System::Array>(static_cast<System::Array*>(bytes.Get())));
}
ferrox::StringRef WWW::get_responseHeadersString() {
    return AsString(WWWCalls::s_ResponseHeaders(this));
}

ferrox::Ref<WWW::HeaderDictionary> WWW::get_responseHeaders() {
    if (!get_isDone())
        ferrox::Throw<OndraException>("WWW is not finished downloading yet");
    return ParseHTTPHeaderString(get_responseHeadersString().Get());
}

ferrox::StringRef WWW::get_text() {
    if (!get_isDone())
        ferrox::Throw<OndraException>("WWW is not ready downloading yet");
    Bytes data = get_bytes();
    ferrox::Ref<System::Text::Encoding> encoding = GetTextEncoder();
    return encoding->GetString(data, 0, data.Length());
}

ferrox::Ref<System::Text::Encoding> WWW::GetTextEncoder() {
    ferrox::Ref<HeaderDictionary> headers = get_responseHeaders();
    ferrox::Ref<System::String>* contentType = headers->Lookup(ferrox::NewString("CONTENT-TYPE"));
    if (contentType == nullptr || !*contentType)
        return System::Text::Encoding::get_UTF8();
    const std::optional<std::u16string> name = CharsetName((*contentType)->View());
    if (!name)
        return System::Text::Encoding::get_UTF8();
    ferrox::StringRef nameText = ferrox::NewStringUtf16(*name);
    try {
        return System::Text::Encoding::GetEncoding(nameText);
    } catch (const ferrox::ScriptException&) {
        Debug::Log(
            ferrox::NewString("Unsupported encoding: '" + ferrox::ToUtf8(nameText.Get()) + "'")
                .Get());
        return System::Text::Encoding::get_UTF8();
    }
}

ferrox::Ref<AssetBundle> WWW::get_assetBundle() {
    ferrox::ObjectRef bundle = WWWCalls::s_AssetBundle(this);
    return ferrox::Ref<AssetBundle>(dynamic_cast<AssetBundle*>(bundle.Get()));
}

ferrox::Ref<Texture2D> WWW::GetTexture(bool markNonReadable) {
    return ferrox::Ref<Texture2D>(
        dynamic_cast<Texture2D*>(WWWCalls::s_GetTexture(this, markNonReadable ? 1 : 0)));
}

ferrox::Ref<System::Text::Encoding> WWW::get_DefaultEncoding() {
    return System::Text::Encoding::get_ASCII();
}

ferrox::StringRef WWW::EscapeURL(System::String* s) {
    return EscapeURL(s, System::Text::Encoding::get_UTF8().Get());
}
ferrox::StringRef WWW::EscapeURL(System::String* s, System::Text::Encoding* e) {
    if (s == nullptr)
        return nullptr;
    if (s->View().empty())
        return ferrox::NewString("");
    if (e == nullptr)
        return nullptr;
    return WWWTranscoder::URLEncode(s, e);
}

ferrox::ArrayRef<ferrox::Ref<System::String>>
WWW::FlattenedHeadersFrom(System::Collections::Hashtable* headers) {
    if (headers == nullptr)
        return nullptr;
    auto flat = ferrox::ArrayRef<ferrox::Ref<System::String>>::New(headers->get_Count() * 2);
    std::int32_t i = 0;
    for (auto entry : headers->Entries()) {
        if (!entry.Value)
            ferrox::RaiseNullReference();
        flat[i++] = ferrox::corlib::ObjectToString(entry.Key.Get());
        flat[i++] = ferrox::corlib::ObjectToString(entry.Value.Get());
    }
    return flat;
}

ferrox::Ref<WWW::HeaderDictionary> WWW::ParseHTTPHeaderString(System::String* input) {
    if (input == nullptr)
        ferrox::Throw<System::ArgumentException>("input was null to ParseHTTPHeaderString");
    auto result = HeaderDictionary::New();
    for (auto& [key, value] : ParseHeaderLines(input->View()))
        result->set_Item(ferrox::NewStringUtf16(key), ferrox::NewStringUtf16(value));
    return result;
}

FERROX_DESCRIBE(WWW) {
    using ferrox::kMethodStatic;
    ONDRA_WWW_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&WWW::Ctor>();
    builder.Def<&WWW::CtorWithForm>(".ctor");
    builder.Def<&WWW::CtorCached>(".ctor");
    FERROX_METHOD(builder, InitWWW);
    builder.Def<static_cast<ferrox::Ref<WWW> (*)(System::String*, std::int32_t)>(
        &WWW::LoadFromCacheOrDownload)>("LoadFromCacheOrDownload", kMethodStatic);
    builder.Def<static_cast<ferrox::Ref<WWW> (*)(System::String*, std::int32_t, std::uint32_t)>(
        &WWW::LoadFromCacheOrDownload)>("LoadFromCacheOrDownload", kMethodStatic);
    FERROX_METHOD(builder, Dispose);
    FERROX_METHOD(builder, DestroyWWW);
    FERROX_METHOD(builder, get_isDone);
    FERROX_METHOD(builder, get_progress);
    FERROX_METHOD(builder, get_error);
    FERROX_METHOD(builder, get_bytes);
    FERROX_METHOD(builder, get_responseHeadersString);
    FERROX_METHOD(builder, get_responseHeaders);
    FERROX_METHOD(builder, get_text);
    FERROX_METHOD(builder, GetTextEncoder);
    FERROX_METHOD(builder, get_assetBundle);
    FERROX_METHOD(builder, GetTexture);
    FERROX_METHOD(builder, get_texture);
    FERROX_METHOD(builder, get_DefaultEncoding, kMethodStatic);
    builder.Def<static_cast<ferrox::StringRef (*)(System::String*)>(&WWW::EscapeURL)>(
        "EscapeURL", kMethodStatic);
    builder.Def<static_cast<ferrox::StringRef (*)(System::String*, System::Text::Encoding*)>(
        &WWW::EscapeURL)>("EscapeURL", kMethodStatic);
    FERROX_METHOD(builder, FlattenedHeadersFrom, kMethodStatic);
    FERROX_METHOD(builder, ParseHTTPHeaderString, kMethodStatic);
}

void RegisterWebClasses(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    ferrox::RegisterClass<WWWTranscoder>(image, ns);
    ferrox::RegisterClass<WWWForm>(image, ns);
    ferrox::RegisterClass<WWW>(image, ns);
}

} // namespace OndraEngine
