// Bodies of OndraEngine.LocalNotification, RemoteNotification and NotificationServices: the
// script notification objects hold the application's records in their first field; the
// received lists, scheduling and the device token are the application's (ScriptNotifications).

#include "Ferrox/Bindings/BindingSupport.h"
#include "Ferrox/Bindings/ScriptBindingTables.h"
#include "Ferrox/Bindings/ScriptPlatformServices.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/ScriptingExceptions.h"
#include "Ferrox/ScriptingWrappers.h"
#include "ferrox/runtime/Exception.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using ferrox::ObjectRef;

// Carries script calls on local and remote notifications to the ScriptNotifications service, which
// is fetched from its slot on each use. A script notification object keeps one opaque handle in
// its native record field; getters read the handle and pass it on, and the Destroy calls clear the
// field before giving the record back. The list calls check an index, have the service copy that
// entry and wrap the copy in a new script object. Local handles go back through
// ReleaseLocalNotification and remote ones through DestroyRemoteNotification, so the two kinds
// must not be mixed. The table at the end ties the script names to these functions.
ScriptNotifications& Notifications() {
    return ScriptNotificationsSlot().Get();
}

// A text the notification may lack: null when it has none.
ObjectRef OptionalText(bool present, const std::string& text) {
    // The flag, not the text, decides: a present but empty text gives an empty script string, an
    // absent one gives null.
    return present ? NewScriptString(text.c_str()) : ObjectRef();
}

// A new script object of a notification class holding the handle; null (and the handle freed)
// when the class is not there.
ObjectRef NewNotificationObject(const char* className, void* handle, void (*free)(void*)) {
    // No manager and no such class both end as a null klass, so one test below covers the two
    // cases.
    FerroxManager* manager = GetFerroxManagerOrNull();
    ScriptingClassPtr klass =
        manager != nullptr ? manager->GetCommonClass("OndraEngine", className) : nullptr;
    if (klass == nullptr) {
        // The caller has already handed the handle over and keeps no copy of it, so it must be
        // freed here or it would be lost.
        free(handle);
        return nullptr;
    }
    ObjectRef object = AdoptScriptObject(ScriptingObjectNew(klass));
    // From here the script object owns the record, and its class's Destroy call gives it back.
    SetNativeRecordField(object.Get(), handle);
    return object;
}

// Gives NewNotificationObject a plain function pointer to the same release call that
// LocalNotification_Destroy uses, so a copy that never reaches an object ends the same way.
void FreeLocal(void* handle) {
    Notifications().ReleaseLocalNotification(handle);
}
// The remote counterpart; it has to accompany handles from CopyRemoteNotification only.
void FreeRemote(void* handle) {
    Notifications().DestroyRemoteNotification(handle);
}

// ---- LocalNotification ----
// A handle of 0 (destroyed, or no platform notification) answers null, 0 and nothing.

void LocalNotification_InitWrapper(ScriptingObjectPtr self) {
    ferrox::CallBody([&] {
        void* previous = GetNativeRecordField(self);
        // The new record goes into the field before the old one is released, so the field does not
        // hold a released handle at any moment.
        SetNativeRecordField(self, Notifications().CreateLocalNotification());
        // A constructor run twice on one object frees the first record, never leaks it.
        if (previous != nullptr)
            Notifications().ReleaseLocalNotification(previous);
    });
}
// The handle goes to the service without a null test here; the returned flag then picks between a
// string and null.
ObjectRef LocalNotification_get_alertBody(ScriptingObjectPtr self) {
    return ferrox::CallBody([&] {
        std::string text;
        const bool present = Notifications().GetLocalAlertBody(GetNativeRecordField(self), text);
        return OptionalText(present, text);
    });
}
// Relies on the service to answer 0 for a null handle, whereas the remote getter tests for it
// itself.
std::int32_t LocalNotification_get_applicationIconBadgeNumber(ScriptingObjectPtr self) {
    return Notifications().GetLocalBadgeNumber(GetNativeRecordField(self));
}
ObjectRef LocalNotification_get_soundName(ScriptingObjectPtr self) {
    return ferrox::CallBody([&] {
        std::string text;
        const bool present = Notifications().GetLocalSoundName(GetNativeRecordField(self), text);
        return OptionalText(present, text);
    });
}
ObjectRef LocalNotification_get_userInfo(ScriptingObjectPtr self) {
    return ferrox::CallBody([&] {
        void* handle = GetNativeRecordField(self);
        // Here the null test is made on this side, so the service is asked for a dictionary only
        // with a real handle.
        return handle != nullptr ? AdoptScriptObject(Notifications().GetLocalUserInfo(handle))
                                 : ObjectRef();
    });
}
void LocalNotification_set_userInfo(ScriptingObjectPtr self, ScriptingObjectPtr dictionary) {
    ferrox::CallBody([&] {
        // Setting the dictionary on a destroyed notification is dropped without an error.
        if (void* handle = GetNativeRecordField(self))
            Notifications().SetLocalUserInfo(handle, dictionary);
    });
}
// From the finaliser: frees the record once.
void LocalNotification_Destroy(ScriptingObjectPtr self) {
    void* handle = GetNativeRecordField(self);
    if (handle == nullptr)
        return;
    // Cleared before the release, so a second Destroy finds null and returns instead of releasing
    // the same handle again.
    SetNativeRecordField(self, nullptr);
    Notifications().ReleaseLocalNotification(handle);
}

// ---- RemoteNotification ----

ObjectRef RemoteNotification_get_alertBody(ScriptingObjectPtr self) {
    return ferrox::CallBody([&] {
        void* handle = GetNativeRecordField(self);
        // Unlike the local getter, a null handle gives an empty string and not null. Should the
        // service return its text by value, the temporary lives until the whole expression ends,
        // so c_str() stays valid during the call.
        return NewScriptString(
            handle != nullptr ? Notifications().GetRemoteAlertBody(handle).c_str() : "");
    });
}
std::int32_t RemoteNotification_get_applicationIconBadgeNumber(ScriptingObjectPtr self) {
    void* handle = GetNativeRecordField(self);
    // A destroyed notification reads as badge 0 without reaching the service.
    return handle != nullptr ? Notifications().GetRemoteBadgeNumber(handle) : 0;
}
ObjectRef RemoteNotification_get_soundName(ScriptingObjectPtr self) {
    return ferrox::CallBody([&] {
        void* handle = GetNativeRecordField(self);
        return NewScriptString(
            handle != nullptr ? Notifications().GetRemoteSoundName(handle).c_str() : "");
    });
}
ObjectRef RemoteNotification_get_userInfo(ScriptingObjectPtr self) {
    return ferrox::CallBody([&] {
        void* handle = GetNativeRecordField(self);
        return handle != nullptr ? AdoptScriptObject(Notifications().GetRemoteUserInfo(handle))
                                 : ObjectRef();
    });
}
void RemoteNotification_Destroy(ScriptingObjectPtr self) {
    void* handle = GetNativeRecordField(self);
    if (handle == nullptr)
        return;
    // Same order as in LocalNotification_Destroy, and for the same reason: the empty field is what
    // makes a repeated call harmless.
    SetNativeRecordField(self, nullptr);
    Notifications().DestroyRemoteNotification(handle);
}

// ---- NotificationServices ----

void CheckIndex(std::int32_t index, std::int32_t count) {
    // Valid indexes run from 0 to count - 1: with a count of 3, index 2 passes while 3 and -1
    // raise. A count of 0 rejects every index.
    if (index < 0 || index >= count)
        RaiseEngineException("%s", "Index out of bounds.");
}

std::int32_t NotificationServices_get_localNotificationCount() {
    return Notifications().GetLocalNotificationCount();
}
ObjectRef NotificationServices_GetLocalNotification(std::int32_t index) {
    // The check comes first because the index is passed to the copy call below without another
    // test.
    CheckIndex(index, Notifications().GetLocalNotificationCount());
    return ferrox::CallBody([&] {
        // The class name, the copy call and the free function must belong to the same kind of
        // notification.
        return NewNotificationObject("LocalNotification",
                                     Notifications().CopyLocalNotification(index), &FreeLocal);
    });
}
void NotificationServices_ScheduleLocalNotification(ScriptingObjectPtr notification) {
    ScriptingEnsureNotNull(notification);
    ferrox::CallBody([&] {
        // A null argument is caught above by ScriptingEnsureNotNull; a notification whose record
        // is already gone is skipped silently.
        if (void* handle = GetNativeRecordField(notification))
            Notifications().ScheduleLocalNotification(handle);
    });
}
std::int32_t NotificationServices_get_remoteNotificationCount() {
    return Notifications().GetRemoteNotificationCount();
}
ObjectRef NotificationServices_GetRemoteNotification(std::int32_t index) {
    // Checked against the remote list's own count, which is separate from the local one.
    CheckIndex(index, Notifications().GetRemoteNotificationCount());
    return ferrox::CallBody([&] {
        return NewNotificationObject("RemoteNotification",
                                     Notifications().CopyRemoteNotification(index), &FreeRemote);
    });
}
void NotificationServices_ClearLocalNotifications() {
    ferrox::CallBody([] { Notifications().ClearLocalNotifications(); });
}
void NotificationServices_ClearRemoteNotifications() {
    ferrox::CallBody([] { Notifications().ClearRemoteNotifications(); });
}
// A new byte array each call; null before a token arrived.
ObjectRef NotificationServices_get_deviceToken() {
    return ferrox::CallBody([]() -> ObjectRef {
        std::string bytes;
        // No token is reported as null rather than as an empty array, so scripts can tell the two
        // apart.
        if (!Notifications().GetDeviceToken(bytes))
            return nullptr;
        FerroxManager* manager = GetFerroxManagerOrNull();
        ScriptingClassPtr byteClass =
            manager != nullptr ? manager->GetCommonClass("System", "Byte") : nullptr;
        // A missing manager or byte class also answers null, so null alone does not prove that no
        // token has arrived.
        if (byteClass == nullptr)
            return nullptr;
        const auto length = static_cast<std::int32_t>(bytes.size());
        ObjectRef array = AdoptScriptObject(CreateScriptingArray(byteClass, length));
        auto* elements = reinterpret_cast<ScriptingArrayPtr>(array.Get());
        // Elements are one byte wide, hence the size 1. The cast to an unsigned byte keeps the bit
        // pattern where char is signed: a char of -16 is stored as 240. With no bytes the loop
        // does not run and an empty array is returned.
        for (std::int32_t i = 0; i < length; ++i)
            *static_cast<std::uint8_t*>(GetScriptingArrayElementPtr(elements, i, 1)) =
                static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
        return array;
    });
}

// Functions of different signatures share this one entry type, so a change to a parameter list
// here must be matched in the script declaration of that name.
const InternalCallEntry kNotificationCalls[] = {
    {"OndraEngine.LocalNotification::InitWrapper", &LocalNotification_InitWrapper},
    {"OndraEngine.LocalNotification::get_alertBody", &LocalNotification_get_alertBody},
    {"OndraEngine.LocalNotification::get_applicationIconBadgeNumber",
     &LocalNotification_get_applicationIconBadgeNumber},
    {"OndraEngine.LocalNotification::get_soundName", &LocalNotification_get_soundName},
    {"OndraEngine.LocalNotification::get_userInfo", &LocalNotification_get_userInfo},
    {"OndraEngine.LocalNotification::set_userInfo", &LocalNotification_set_userInfo},
    {"OndraEngine.LocalNotification::Destroy", &LocalNotification_Destroy},
    {"OndraEngine.RemoteNotification::get_alertBody", &RemoteNotification_get_alertBody},
    {"OndraEngine.RemoteNotification::get_applicationIconBadgeNumber",
     &RemoteNotification_get_applicationIconBadgeNumber},
    {"OndraEngine.RemoteNotification::get_soundName", &RemoteNotification_get_soundName},
    {"OndraEngine.RemoteNotification::get_userInfo", &RemoteNotification_get_userInfo},
    {"OndraEngine.RemoteNotification::Destroy", &RemoteNotification_Destroy},
    {"OndraEngine.NotificationServices::get_localNotificationCount",
     &NotificationServices_get_localNotificationCount},
    {"OndraEngine.NotificationServices::GetLocalNotification",
     &NotificationServices_GetLocalNotification},
    {"OndraEngine.NotificationServices::ScheduleLocalNotification",
     &NotificationServices_ScheduleLocalNotification},
    {"OndraEngine.NotificationServices::get_remoteNotificationCount",
     &NotificationServices_get_remoteNotificationCount},
    {"OndraEngine.NotificationServices::GetRemoteNotification",
     &NotificationServices_GetRemoteNotification},
    {"OndraEngine.NotificationServices::ClearLocalNotifications",
     &NotificationServices_ClearLocalNotifications},
    {"OndraEngine.NotificationServices::ClearRemoteNotifications",
     &NotificationServices_ClearRemoteNotifications},
    {"OndraEngine.NotificationServices::get_deviceToken", &NotificationServices_get_deviceToken},
};
// Seven local, five remote and eight service rows make twenty; adding or dropping a row stops the
// build until the number is updated.
static_assert(sizeof kNotificationCalls / sizeof kNotificationCalls[0] == 20,
              "the notification module has twenty calls");

} // namespace

// The span points into a constant array with static lifetime, so callers may keep it, and it takes
// its length from the array.
std::span<const InternalCallEntry> NotificationBindingCalls() {
    return kNotificationCalls;
}
