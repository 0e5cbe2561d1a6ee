// OndraEngine.WWW: one web request for scripts (start, poll, read text, bytes and headers, the
// asset bundle, dispose) over the engine's request, plus URL escaping and the reading of
// response headers; the downloaded image as a texture.
#pragma once

#include "engine-api/Web/WWWForm.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Hashtable.h"
#include "ferrox/corlib/System/Text/Encoding.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

class AssetBundle;
class Texture2D;

class WWW : public System::Object {
    FERROX_CLASS(WWW, System::Object)
public:
    using Bytes = ferrox::ArrayRef<std::uint8_t>;
    using HeaderDictionary = System::Collections::Generic::Dictionary<ferrox::Ref<System::String>,
                                                                      ferrox::Ref<System::String>>;

#define ONDRA_WWW_FIELDS(F) F(void*, m_Ptr, ::ferrox::kFieldPrivate)
    ONDRA_WWW_FIELDS(FERROX_DECLARE_FIELD)

    WWW() = default;
    // A request never disposed is released by the finaliser without cancelling it; off the
    // main thread the release is posted to the main thread's release queue.
    ~WWW() override;

    // A GET of the URL.
    void Ctor(System::String* url);
    // A POST of the form's body with its headers (a GET when the form has no fields).
    void CtorWithForm(System::String* url, WWWForm* form);
    // A request for the bundle cache: the URL at the version, checked against the CRC.
    void CtorCached(System::String* url, std::int32_t version, std::uint32_t crc);
    // Header names and values in pairs; CR or LF in either makes the request fail with an error.
    void InitWWW(System::String* url, Bytes postData,
                 ferrox::ArrayRef<ferrox::Ref<System::String>> iHeaders);

    static ferrox::Ref<WWW> LoadFromCacheOrDownload(System::String* url, std::int32_t version);
    static ferrox::Ref<WWW> LoadFromCacheOrDownload(System::String* url, std::int32_t version,
                                                    std::uint32_t crc);

    void Dispose();
    void DestroyWWW(bool cancel);
    bool get_isDone();
    float get_progress();
    ferrox::StringRef get_error();
    Bytes get_bytes();
    ferrox::StringRef get_responseHeadersString();
    // "WWW is not finished downloading yet" (OndraException) before isDone.
    ferrox::Ref<HeaderDictionary> get_responseHeaders();
    // "WWW is not ready downloading yet" (OndraException) before isDone.
    ferrox::StringRef get_text();
    // A new texture of the downloaded image, readable unless `markNonReadable`; the 8 x 8
    // placeholder before the download has finished or for bytes that are neither PNG nor JPEG.
    // A cached request logs that its data is reached only as an asset bundle, and gives null.
    ferrox::Ref<Texture2D> GetTexture(bool markNonReadable);
    ferrox::Ref<Texture2D> get_texture() {
        return GetTexture(false);
    }
    // The charset of the response's Content-Type; UTF-8 when none, or (logged) when unknown.
    ferrox::Ref<System::Text::Encoding> GetTextEncoder();
    ferrox::Ref<AssetBundle> get_assetBundle();

    static ferrox::Ref<System::Text::Encoding> get_DefaultEncoding();
    static ferrox::StringRef EscapeURL(System::String* s);
    static ferrox::StringRef EscapeURL(System::String* s, System::Text::Encoding* e);
    static ferrox::ArrayRef<ferrox::Ref<System::String>>
    FlattenedHeadersFrom(System::Collections::Hashtable* headers);
    static ferrox::Ref<HeaderDictionary> ParseHTTPHeaderString(System::String* input);
};

} // namespace OndraEngine

namespace ferrox {
class Image;
}

namespace OndraEngine {
// Registers WWWTranscoder, WWWForm and WWW into the engine's script image.
void RegisterWebClasses(ferrox::Image& image);
} // namespace OndraEngine
