/*
 * Bridges the script-facing notification classes to the engine: each method forwards to a static
 * internal-call holder named by its script signature, and object results are cast to the handle
 * type callers expect. Instance methods pass the object itself as the first argument, while the
 * service functions pass an index, a notification or nothing. The field notificationWrapper ties
 * an object to its record; the bodies here only test it for null, in the destructors, and
 * otherwise leave it to the internal calls. The FERROX_DESCRIBE blocks list what scripts can
 * reach, and RegisterNotificationClasses enters the three classes into an image.
 */
#include "engine-api/Notifications/Notifications.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace NotificationCalls {
using ferrox::InternalCall;
using ferrox::ObjectRef;
using Self = System::Object*;
// Each holder below is constinit, so it is initialised at compile time and the order of static
// constructors cannot matter. The text is the full script signature, parameter types included, and
// it alone identifies the call: the compiler does not notice a wrong letter in it.
constinit InternalCall<void(Self)> s_InitWrapper{"OndraEngine.LocalNotification::InitWrapper()"};
constinit InternalCall<ObjectRef(Self)> s_LocalAlertBody{
    "OndraEngine.LocalNotification::get_alertBody()"};
constinit InternalCall<std::int32_t(Self)> s_LocalBadge{
    "OndraEngine.LocalNotification::get_applicationIconBadgeNumber()"};
constinit InternalCall<ObjectRef(Self)> s_LocalSoundName{
    "OndraEngine.LocalNotification::get_soundName()"};
constinit InternalCall<ObjectRef(Self)> s_LocalUserInfo{
    "OndraEngine.LocalNotification::get_userInfo()"};
// The signature asks for an IDictionary while the C++ side passes a plain System::Object*, so an
// object of another type still compiles.
constinit InternalCall<void(Self, System::Object*)> s_SetLocalUserInfo{
    "OndraEngine.LocalNotification::set_userInfo(System.Collections.IDictionary)"};
constinit InternalCall<void(Self)> s_LocalDestroy{"OndraEngine.LocalNotification::Destroy()"};
constinit InternalCall<ObjectRef(Self)> s_RemoteAlertBody{
    "OndraEngine.RemoteNotification::get_alertBody()"};
constinit InternalCall<std::int32_t(Self)> s_RemoteBadge{
    "OndraEngine.RemoteNotification::get_applicationIconBadgeNumber()"};
constinit InternalCall<ObjectRef(Self)> s_RemoteSoundName{
    "OndraEngine.RemoteNotification::get_soundName()"};
constinit InternalCall<ObjectRef(Self)> s_RemoteUserInfo{
    "OndraEngine.RemoteNotification::get_userInfo()"};
constinit InternalCall<void(Self)> s_RemoteDestroy{"OndraEngine.RemoteNotification::Destroy()"};
constinit InternalCall<std::int32_t()> s_LocalCount{
    "OndraEngine.NotificationServices::get_localNotificationCount()"};
// A static script method has no receiver: the only argument is the index.
constinit InternalCall<ObjectRef(std::int32_t)> s_GetLocal{
    "OndraEngine.NotificationServices::GetLocalNotification(System.Int32)"};
constinit InternalCall<void(System::Object*)> s_Schedule{
    "OndraEngine.NotificationServices::ScheduleLocalNotification(OndraEngine.LocalNotification)"};
constinit InternalCall<std::int32_t()> s_RemoteCount{
    "OndraEngine.NotificationServices::get_remoteNotificationCount()"};
constinit InternalCall<ObjectRef(std::int32_t)> s_GetRemote{
    "OndraEngine.NotificationServices::GetRemoteNotification(System.Int32)"};
constinit InternalCall<void()> s_ClearLocal{
    "OndraEngine.NotificationServices::ClearLocalNotifications()"};
constinit InternalCall<void()> s_ClearRemote{
    "OndraEngine.NotificationServices::ClearRemoteNotifications()"};
constinit InternalCall<ObjectRef()> s_DeviceToken{
    "OndraEngine.NotificationServices::get_deviceToken()"};
} // namespace NotificationCalls

// static_cast checks nothing at run time, so this suits only calls whose result is a string or
// null; null stays null through the cast.
ferrox::StringRef AsString(ferrox::ObjectRef object) {
    return ferrox::StringRef(static_cast<System::String*>(object.Get()));
}
// The run-time check turns a result that is not a Hashtable into a null handle. That matters for
// user info, whose setter names an IDictionary in its signature and so is not limited to
// Hashtable.
ferrox::Ref<System::Collections::Hashtable> AsTable(ferrox::ObjectRef object) {
    return ferrox::Ref<System::Collections::Hashtable>(
        dynamic_cast<System::Collections::Hashtable*>(object.Get()));
}
} // namespace

// Finalisers release the record once and never let a script exception out.
LocalNotification::~LocalNotification() {
    // An object without a record has nothing to free, so the internal call is skipped.
    if (notificationWrapper == nullptr)
        return;
    // Destructors are noexcept by default, so an exception leaving this one would end in
    // std::terminate. A ScriptException from Destroy is dropped here without a report.
    try {
        Destroy();
    } catch (const ferrox::ScriptException&) {
    }
}

// The script constructor is separate from the defaulted C++ one: making the C++ object alone does
// not reach InitWrapper.
void LocalNotification::Ctor() {
    InitWrapper();
}
void LocalNotification::InitWrapper() {
    NotificationCalls::s_InitWrapper(this);
}
ferrox::StringRef LocalNotification::get_alertBody() {
    return AsString(NotificationCalls::s_LocalAlertBody(this));
}
std::int32_t LocalNotification::get_applicationIconBadgeNumber() {
    return NotificationCalls::s_LocalBadge(this);
}
ferrox::StringRef LocalNotification::get_soundName() {
    return AsString(NotificationCalls::s_LocalSoundName(this));
}
// Null when the engine returns no table, or a dictionary that is not a Hashtable.
ferrox::Ref<System::Collections::Hashtable> LocalNotification::get_userInfo() {
    return AsTable(NotificationCalls::s_LocalUserInfo(this));
}
// There is no try block here: a script exception raised by the call passes to the caller, unlike
// in the destructor.
void LocalNotification::set_userInfo(System::Object* value) {
    NotificationCalls::s_SetLocalUserInfo(this, value);
}
// Reached from the destructor and, as it is described below, from scripts too. The destructor
// calls it again after a script call unless notificationWrapper is null by then.
void LocalNotification::Destroy() {
    NotificationCalls::s_LocalDestroy(this);
}

RemoteNotification::~RemoteNotification() {
    if (notificationWrapper == nullptr)
        return;
    try {
        Destroy();
    } catch (const ferrox::ScriptException&) {
    }
}

ferrox::StringRef RemoteNotification::get_alertBody() {
    return AsString(NotificationCalls::s_RemoteAlertBody(this));
}
std::int32_t RemoteNotification::get_applicationIconBadgeNumber() {
    return NotificationCalls::s_RemoteBadge(this);
}
ferrox::StringRef RemoteNotification::get_soundName() {
    return AsString(NotificationCalls::s_RemoteSoundName(this));
}
ferrox::Ref<System::Collections::Hashtable> RemoteNotification::get_userInfo() {
    return AsTable(NotificationCalls::s_RemoteUserInfo(this));
}
void RemoteNotification::Destroy() {
    NotificationCalls::s_RemoteDestroy(this);
}

std::int32_t NotificationServices::get_localNotificationCount() {
    return NotificationCalls::s_LocalCount();
}
// The index is not checked on this side; a bad one surfaces as the exception of the internal call,
// before the cast is reached. The checked cast gives null for an object of another class.
ferrox::Ref<LocalNotification> NotificationServices::GetLocalNotification(std::int32_t index) {
    ferrox::ObjectRef made = NotificationCalls::s_GetLocal(index);
    return ferrox::Ref<LocalNotification>(dynamic_cast<LocalNotification*>(made.Get()));
}
void NotificationServices::ScheduleLocalNotification(LocalNotification* notification) {
    NotificationCalls::s_Schedule(notification);
}
std::int32_t NotificationServices::get_remoteNotificationCount() {
    return NotificationCalls::s_RemoteCount();
}
ferrox::Ref<RemoteNotification> NotificationServices::GetRemoteNotification(std::int32_t index) {
    ferrox::ObjectRef made = NotificationCalls::s_GetRemote(index);
    return ferrox::Ref<RemoteNotification>(dynamic_cast<RemoteNotification*>(made.Get()));
}
void NotificationServices::ClearLocalNotifications() {
    NotificationCalls::s_ClearLocal();
}
void NotificationServices::ClearRemoteNotifications() {
    NotificationCalls::s_ClearRemote();
}
// The cast to System::Array is unchecked and relies on the call returning a byte array. It keeps a
// null token null, which is how callers learn that none has arrived.
ferrox::ArrayRef<std::uint8_t> NotificationServices::get_deviceToken() {
    ferrox::ObjectRef token = NotificationCalls::s_DeviceToken();
    return ferrox::ArrayRef<std::uint8_t>(
        ferrox::Ref<System::Array>(static_cast<System::Array*>(token.Get())));
}

FERROX_DESCRIBE(LocalNotification) {
    // The header's field list is expanded here with FERROX_RECORD_FIELD and in the class with
    // FERROX_DECLARE_FIELD, so a field added to the list is both declared and described.
    ONDRA_LOCAL_NOTIFICATION_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&LocalNotification::Ctor>();
    FERROX_METHOD(builder, InitWrapper);
    FERROX_METHOD(builder, get_alertBody);
    FERROX_METHOD(builder, get_applicationIconBadgeNumber);
    FERROX_METHOD(builder, get_soundName);
    FERROX_METHOD(builder, get_userInfo);
    FERROX_METHOD(builder, set_userInfo);
    FERROX_METHOD(builder, Destroy);
}

// Unlike LocalNotification, this class describes no constructor; GetRemoteNotification is the
// function here that hands out such objects.
FERROX_DESCRIBE(RemoteNotification) {
    ONDRA_REMOTE_NOTIFICATION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_alertBody);
    FERROX_METHOD(builder, get_applicationIconBadgeNumber);
    FERROX_METHOD(builder, get_soundName);
    FERROX_METHOD(builder, get_userInfo);
    FERROX_METHOD(builder, Destroy);
}

// Each entry carries kMethodStatic because these functions take no object, and the calls they
// forward to have no receiver argument either.
FERROX_DESCRIBE(NotificationServices) {
    using ferrox::kMethodStatic;
    FERROX_METHOD(builder, get_localNotificationCount, kMethodStatic);
    FERROX_METHOD(builder, GetLocalNotification, kMethodStatic);
    FERROX_METHOD(builder, ScheduleLocalNotification, kMethodStatic);
    FERROX_METHOD(builder, get_remoteNotificationCount, kMethodStatic);
    FERROX_METHOD(builder, GetRemoteNotification, kMethodStatic);
    FERROX_METHOD(builder, ClearLocalNotifications, kMethodStatic);
    FERROX_METHOD(builder, ClearRemoteNotifications, kMethodStatic);
    FERROX_METHOD(builder, get_deviceToken, kMethodStatic);
}

// The namespace given here is the same prefix that the internal-call signatures above carry.
void RegisterNotificationClasses(ferrox::Image& image) {
    const char* ns = "OndraEngine";
    ferrox::RegisterClass<LocalNotification>(image, ns);
    ferrox::RegisterClass<RemoteNotification>(image, ns);
    ferrox::RegisterClass<NotificationServices>(image, ns);
}

} // namespace OndraEngine
