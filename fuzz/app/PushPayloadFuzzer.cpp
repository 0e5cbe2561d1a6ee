// Feeds arbitrary text as a push payload: the JSON reading, the parse into alert, badge, sound
// and user information, the conversion of the whole payload into script values and back. A
// refused payload is an accepted answer; a crash, a leak or a sanitizer report is a fault.
#include "Classes/Notifications/NotificationPayload.h"

#include "ferrox/runtime/Ref.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeStart.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ferrox::harness::StartRuntimeOrAbort({}, ferrox::harness::ClassLibrary::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    PlatformValue payload;
    std::string error;
    if (!ParsePushPayloadJSON(text, payload, error))
        return 0;
    const RemoteNotificationData record = ParseRemoteNotification(payload);
    ferrox::ObjectRef script = ferrox::ObjectRef::Adopt(ConvertNativeObjectToScript(payload));
    int skipped = 0;
    const PlatformValue back = ConvertScriptObjectToNative(script.Get(), &skipped);
    ferrox::ObjectRef info = ferrox::ObjectRef::Adopt(ConvertNativeObjectToScript(record.userInfo));
    (void)back;
    return 0;
}
