/*
 * Gives the script classes of the binding tests their run-time descriptions and adds them to the
 * engine image that the bridge tests' runtime provides. The log callback records into static
 * fields that outlive a single test and are not cleared here.
 */
#include "BindingTestImage.h"

#include "BridgeTestImage.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"
#include "ferrox/runtime/Runtime.h"

#include <gtest/gtest.h>

namespace bindingtest {

void Application::CallLogCallback(System::String* message, System::String* stackTrace,
                                  std::int32_t type) {
    // The entry joins message and type, so "hello" with type 3 is kept as "hello|3"; the stack
    // trace is dropped. It is stored before the throw, so a failing callback still leaves its
    // record.
    s_Received.push_back(ferrox::ToUtf8(message) + "|" + std::to_string(type));
    if (s_Throw)
        ferrox::RaiseArgument("the callback failed");
}

FERROX_DESCRIBE(Application) {
    FERROX_METHOD(builder, CallLogCallback, ferrox::kMethodStatic);
}

FERROX_DESCRIBE(LocalNotification){
    BINDINGTEST_HANDLE_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(RemoteNotification){
    BINDINGTEST_HANDLE_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(GcLeaderboard) {
    FERROX_RECORD_FIELD(void*, m_InternalLeaderboard, ferrox::kFieldPrivate)
}

} // namespace bindingtest

void EnsureBindingRuntime() {
    EnsureBridgeRuntime();
    // Added to the running engine image once, before the script manager looks its classes up.
    static const bool added = [] {
        ferrox::Image* image = ferrox::OpenAssembly("OndraEngine.dll");
        if (image == nullptr)
            return false;
        ferrox::RegisterClass<bindingtest::Application>(*image, "OndraEngine");
        ferrox::RegisterClass<bindingtest::LocalNotification>(*image, "OndraEngine");
        ferrox::RegisterClass<bindingtest::RemoteNotification>(*image, "OndraEngine");
        ferrox::RegisterClass<bindingtest::GcLeaderboard>(*image,
                                                          "OndraEngine.SocialPlatforms.GameCenter");
        return true;
    }();
    // The result is static: once adding the classes has failed, every later call fails here too.
    ASSERT_TRUE(added);
}
