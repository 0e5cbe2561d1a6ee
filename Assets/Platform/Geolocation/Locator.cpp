/*
 * Numbers each location request and routes the native reply back to the object that made it. New
 * registers a Locator in a process-wide table and hands its URL to the installed kit, and Start
 * then sends the request under the same number. The kit answers through CallbackEntry, which
 * converts the text and passes it to Callback, where the number leads back to the object. Counter
 * and table are used without a lock, so these calls belong on the main thread.
 */
#include "Platform/Geolocation/Locator.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Threads.h"

#include <exception>
#include <mutex>
#include <string>

namespace Vorn::Geolocation {
namespace {

std::int32_t g_InstanceCounter = 0;
// Every request of the run by number; entries stay, their targets may go.
std::map<std::int32_t, ferrox::WeakRef<Locator>>& Instances() {
    static std::map<std::int32_t, ferrox::WeakRef<Locator>> instances;
    return instances;
}

} // namespace

ONDRA_DEFINE_SERVICE_SLOT(GeolocationNativeSlot, GeolocationNative, NullGeolocationNative)

FERROX_DESCRIBE(Locator) {
    VORN_LOCATOR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
}

// The callback is handed to the installed kit with every request: storing it again costs
// nothing, and a kit installed later (or a new kit at an old one's address) still gets it.
void Locator::platform::SetUpFor(GeolocationNative& native) {
    native.SetCallback(&Locator::platform::CallbackEntry);
}

ferrox::Ref<Locator> Locator::New(System::String* serviceURL, GeolocationReply* callback) {
    ferrox::Ref<Locator> locator = ferrox::New<Locator>();
    locator->_serviceURL = ferrox::StringRef(serviceURL);
    locator->_callback = ferrox::Ref<GeolocationReply>(callback);
    platform::Init(serviceURL, locator.Get());
    return locator;
}

void Locator::Start() {
    platform::Start(this);
}

void Locator::platform::Init(System::String* url, Locator* instance) {
    GeolocationNative& native = GeolocationNativeSlot().Get();
    SetUpFor(native);
    // The first request gets 1. A null instance still uses up a number but leaves no table entry.
    const std::int32_t number = ++g_InstanceCounter;
    if (!instance)
        ferrox::RaiseNullReference();
    instance->_instanceId = number;
    // Entered before the native call, so a reply that arrives during it already finds its object.
    // The weak reference lets an abandoned Locator die.
    Instances()[number] = ferrox::WeakRef<Locator>(instance);
    const std::string text = url ? ferrox::ToUtf8(url) : std::string();
    // A null URL stays null for the kit, distinct from an empty one.
    native.Init(url ? text.c_str() : nullptr, number);
}

void Locator::platform::Start(Locator* instance) {
    if (!instance)
        ferrox::RaiseNullReference();
    GeolocationNative& native = GeolocationNativeSlot().Get();
    SetUpFor(native);
    native.Start(instance->_instanceId);
}

std::int32_t Locator::platform::InstanceCounter() {
    return g_InstanceCounter;
}

void Locator::platform::Callback(std::int32_t instanceId, bool result, System::String* data) {
    const auto found = Instances().find(instanceId);
    // A number never given raises, while a known number whose object is gone is dropped quietly
    // just below.
    if (found == Instances().end())
        ferrox::corlib::ThrowKeyNotFound();
    // The strong reference keeps the object alive until the handler has returned.
    const ferrox::Ref<Locator> locator = found->second.Lock();
    if (!locator)
        return;
    // Each outcome clears the other field, so at most one of the two texts is set, and both are up
    // to date before the handler runs.
    if (result) {
        locator->geoData = ferrox::StringRef(data);
        locator->errorMessage = nullptr;
    } else {
        locator->errorMessage = ferrox::StringRef(data);
        locator->geoData = nullptr;
    }
    if (locator->_callback)
        locator->_callback->Invoke(result, ferrox::StringRef(data));
}

void Locator::platform::CallbackEntry(std::int32_t instanceId, bool result, const char* data) {
    ferrox::ThreadRecord* attached = nullptr;
    // Only a thread attached here is detached at the end; one the runtime already knew keeps its
    // record.
    if (!ferrox::CurrentThread())
        attached = ferrox::AttachCurrentThread();
    try {
        const ferrox::StringRef text = data ? ferrox::NewString(data) : ferrox::StringRef();
        Callback(instanceId, result, text.Get());
    } catch (const ferrox::ScriptException& e) {
        Logger::Instance()->Error("Geolocation reply {0} failed: {1}", instanceId,
                                  ferrox::ToUtf8(e.Get()->ToString().Get()));
    } catch (const std::exception& e) {
        Logger::Instance()->Error("Geolocation reply {0} failed: {1}", instanceId,
                                  std::string(e.what()));
    }
    if (attached)
        ferrox::DetachThread(attached);
}

void RegisterGeolocationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Locator>(image, "Vorn.Geolocation");
}

} // namespace Vorn::Geolocation
