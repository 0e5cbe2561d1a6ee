/*
 * Collects form fields and turns them into a request body. Names and values sit in two parallel
 * lists, so index i in one belongs to index i in the other. A value becomes bytes as soon as it is
 * added, in the encoding given then, while a name stays a string until get_data builds the body.
 * get_data only reads the lists, so it can be called again after more fields are added.
 */
#include "engine-api/Web/WWWForm.h"

#include "engine-api/Utilities/Random.h"
#include "engine-api/Web/WWWTranscoder.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cstring>
#include <string>

namespace OndraEngine {

void WWWForm::Ctor() {
    fieldNames = System::Collections::Generic::List<ferrox::Ref<System::String>>::New();
    formData = System::Collections::Generic::List<ferrox::Ref<System::Array>>::New();
    // The results are thrown away; what counts is that the shared generator moves on. Changing the
    // number of draws would shift the random numbers that later callers get from the same seed.
    for (int i = 0; i < 40; ++i)
        (void)Random::RangeInt(48, 110);
}

void WWWForm::AddField(System::String* fieldName, System::String* value) {
    AddField(fieldName, value, System::Text::Encoding::get_UTF8().Get());
}

void WWWForm::AddField(System::String* fieldName, System::String* value,
                       System::Text::Encoding* e) {
    fieldNames->Add(ferrox::Ref<System::String>(fieldName));
    if (e == nullptr)
        ferrox::RaiseNullReference();
    formData->Add(ferrox::Ref<System::Array>(e->GetBytes(ferrox::StringRef(value))));
}

ferrox::Ref<System::Collections::Hashtable> WWWForm::get_headers() {
    auto table = System::Collections::Hashtable::New();
    table->SetItemObject(ferrox::ObjectRef(ferrox::NewString("Content-Type")),
                         ferrox::ObjectRef(ferrox::NewString("application/x-www-form-urlencoded")));
    return table;
}

WWWForm::Bytes WWWForm::get_data() {
    // Must come before the span below is taken, because urlForbidden holds no array until the
    // tables are built.
    WWWTranscoder::EnsureTables();
    const std::span<const std::uint8_t> forbidden{
        WWWTranscoder::urlForbidden.begin(),
        static_cast<std::size_t>(WWWTranscoder::urlForbidden.Length())};
    auto escaped = [&](std::span<const std::uint8_t> bytes) {
        return WWWTranscoder::EncodeBytes(bytes, WWWTranscoder::urlEscapeChar,
                                          WWWTranscoder::urlSpace, forbidden, false);
    };
    std::string body;
    body.reserve(1024);
    const std::int32_t count = fieldNames->Count();
    for (std::int32_t i = 0; i < count; ++i) {
        // Names are always written as UTF-8, whatever encoding was used for the value. A name "a
        // b" with the value "1&2" comes out as a+b=1%262.
        const std::string name = ferrox::ToUtf8(fieldNames->get_Item(i).Get());
        const Bytes value(formData->get_Item(i));
        if (i > 0)
            body.push_back('&');
        body += escaped({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
        body.push_back('=');
        body += escaped({value.begin(), static_cast<std::size_t>(value.Length())});
    }
    auto data = Bytes::New(static_cast<std::int32_t>(body.size()));
    if (!body.empty())
        std::memcpy(data.begin(), body.data(), body.size());
    return data;
}

FERROX_DESCRIBE(WWWForm) {
    ONDRA_WWW_FORM_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&WWWForm::Ctor>();
    builder
        .Def<static_cast<void (WWWForm::*)(System::String*, System::String*)>(&WWWForm::AddField)>(
            "AddField");
    builder.Def<static_cast<void (WWWForm::*)(System::String*, System::String*,
                                              System::Text::Encoding*)>(&WWWForm::AddField)>(
        "AddField");
    FERROX_METHOD(builder, get_headers);
    FERROX_METHOD(builder, get_data);
}

} // namespace OndraEngine
