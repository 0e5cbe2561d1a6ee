// Feeds arbitrary frame bodies to the frame reader of both protocol versions, with and without
// a session key (signature check, AES, LZ4). Any script exception is an accepted answer; a
// crash, a leak or a sanitizer report is a fault.
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Protocol/Messages.h"
#include "Vornon/Protocol/VornonSettings.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

void RegisterFuzzClasses(ferrox::Image& image) {
    CoreLib::Serialization::RegisterSerializationClasses(image);
    Vorn::Vornon::RegisterVornonMessageClasses(image);
    Vorn::Vornon::RegisterFrameClasses(image);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const ferrox::ImageDefinition images[] = {{"vorn.Vornon", &RegisterFuzzClasses}};
    ferrox::harness::StartRuntimeOrAbort(images, ferrox::harness::ClassLibrary::CoreAndServices);
    Vorn::Vornon::RegisterVornonMessageCodes();
    Vorn::Vornon::Settings().maxFrameLength = 1u << 20;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    Vorn::Vornon::FrameProtection protection;
    if (data[0] & 2) {
        protection.allowEncryption = protection.encryption = true;
        protection.allowCompression = protection.compression = true;
        protection.sessionKey.assign(16, 0x5a);
    }
    const std::int32_t version = (data[0] & 1) ? 2 : 1;
    try {
        Vorn::Vornon::FrameCodec::ReadFrameBody(std::span(data + 1, size - 1), version, protection);
    } catch (const ferrox::ScriptException&) {
    }
    return 0;
}
