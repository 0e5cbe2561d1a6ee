/*
 * Reads a text asset's content from the engine, as text or as raw bytes, through one internal call
 * for each form. Nothing is cached, so every read asks the engine again.
 */
#include "engine-api/Resources/TextAsset.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace TextAssetCalls {
using Self = System::Object*;
constinit ferrox::InternalCall<ferrox::ObjectRef(Self)> s_Text{"OndraEngine.TextAsset::get_text()"};
constinit ferrox::InternalCall<ferrox::ObjectRef(Self)> s_Bytes{
    "OndraEngine.TextAsset::get_bytes()"};
} // namespace TextAssetCalls
} // namespace

ferrox::StringRef TextAsset::get_text() {
    ferrox::ObjectRef text = TextAssetCalls::s_Text(this);
    return ferrox::StringRef(static_cast<System::String*>(text.Get()));
}

ferrox::ArrayRef<std::uint8_t> TextAsset::get_bytes() {
    ferrox::ObjectRef bytes = TextAssetCalls::s_Bytes(this);
    // The cast is unchecked; the engine must answer with an array of bytes or null.
    return ferrox::Ref<System::Array>(static_cast<System::Array*>(bytes.Get()));
}

FERROX_DESCRIBE(TextAsset) {
    FERROX_METHOD(builder, get_text);
    FERROX_METHOD(builder, get_bytes);
    // Marked virtual, unlike the two getters, as it overrides the method every object has.
    FERROX_METHOD(builder, ToString, ferrox::kMethodVirtual);
}

} // namespace OndraEngine
