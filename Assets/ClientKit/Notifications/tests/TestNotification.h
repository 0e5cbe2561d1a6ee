// A notification of the tests: it records its Close and answers Invalidate with `keepOlder`.
#pragma once

#include "ClientKit/Notifications/NotificationDigest.h"
#include "ClientKit/Reference/EntityRef.h"

#include <string>
#include <vector>

namespace Vorn::ClientKit::Notifications::Tests {

// Defined in NotificationsTestMain.cpp; Close and the digest fixture's handler both write to it.
extern std::vector<std::string> g_Log;

// The list is expanded twice, here to declare the members and in the class description to record
// them, so a field added here reaches both.
#define VORN_TESTNOTIFICATION_FIELDS(F)                                                            \
    F(ferrox::StringRef, name, ferrox::kFieldPublic)                                               \
    F(bool, keepOlder, ferrox::kFieldPublic)
class TestNotification final : public System::Object,
                               public INotification,
                               public IInvalidatingNotification,
                               public ICloseableNotification {
    FERROX_CLASS(TestNotification, System::Object)
public:
    VORN_TESTNOTIFICATION_FIELDS(FERROX_DECLARE_FIELD)
    TestNotification() = default;
    // Returns the object as Ref<System::Object>, the form the tests hand to the digest. With the
    // default keepOlder nothing older is given up; Make("D", false) lets the digest drop older
    // entries.
    static ferrox::Ref<System::Object> Make(const char* name, bool keepOlder = true) {
        auto made = ferrox::New<TestNotification>();
        made->name = ferrox::NewString(name);
        made->keepOlder = keepOlder;
        return ferrox::Ref<System::Object>(made.Get());
    }
    ferrox::StringRef GetId() override { return name; }
    // The argument is ignored, so one notification gives the same answer whichever other one it is
    // asked about.
    bool Invalidate(ferrox::Ref<System::Object>) override { return keepOlder; }
    // Needs a non-null name, which Make sets. Closing "C" logs "close C".
    ferrox::Ref<System::Object> Close() override {
        g_Log.push_back("close " + name->ToUtf8());
        return {};
    }
};

// A purchase record of the tests.
class PackRef final : public Reference::EntityRef {
    FERROX_CLASS(PackRef, Reference::EntityRef)
public:
    PackRef() = default;
};

} // namespace Vorn::ClientKit::Notifications::Tests
