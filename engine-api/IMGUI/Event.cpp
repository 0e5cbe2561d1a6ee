// OndraEngine.Event.
#include "engine-api/IMGUI/Event.h"

#include "engine-api/IMGUI/IMGUIBindings.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

#include <bit>
#include <string>

namespace OndraEngine {

namespace {
// Key and mouse classification lives in these two helpers, shared by get_isKey, get_isMouse,
// GetHashCode, Equals and ToString, so changing either one shifts hashing, equality and text
// together.
bool IsKeyType(EventType type) {
    return type == EventType::KeyDown || type == EventType::KeyUp;
}
// Tests the numeric range 0 to 3 inclusive instead of named enumerators, so it depends on the
// numbering of EventType: renumbering the enum changes which events count as mouse events.
// Negative values are rejected.
bool IsMouseType(EventType type) {
    return static_cast<std::int32_t>(type) >= 0 && static_cast<std::int32_t>(type) <= 3;
}
std::string Name(EventType type) {
    return ferrox::corlib::EnumName(type);
}
std::string Name(EventModifiers modifiers) {
    return ferrox::corlib::EnumName(modifiers);
}
std::string Name(KeyCode key) {
    return ferrox::corlib::EnumName(key);
}
} // namespace

// Cleanup runs only when a native pointer is held. Its exceptions are swallowed because a
// destructor is implicitly noexcept, and one escaping here would terminate the process.
Event::~Event() {
    if (m_Ptr == nullptr)
        return;
    try {
        Cleanup();
    } catch (...) {
    }
}

void Event::Ctor() {
    Init();
}

// Allocation and initialisation are separate steps: ferrox::New alone does not run Init, so the
// explicit Ctor call is what sets up the native side.
ferrox::Ref<Event> Event::New() {
    auto event = ferrox::New<Event>();
    event->Ctor();
    return event;
}

void Event::Init() {
    // Each wrapper keeps its own static call object. constinit forces constant initialisation, so
    // entering the function needs no run-time guard for the static. The string spells out the
    // managed signature, parameter types included, and has to change along with the binding.
    static constinit ferrox::InternalCall<decltype(Event_Init)> s_Call{"OndraEngine.Event::Init()"};
    s_Call(this);
}

void Event::Cleanup() {
    static constinit ferrox::InternalCall<decltype(Event_Cleanup)> s_Call{
        "OndraEngine.Event::Cleanup()"};
    s_Call(this);
}

EventType Event::get_rawType() {
    static constinit ferrox::InternalCall<decltype(Event_get_rawType)> s_Call{
        "OndraEngine.Event::get_rawType()"};
    // The binding's result is cast without a range check, so a value that has no enumerator passes
    // through unchanged.
    return static_cast<EventType>(s_Call(this));
}

EventType Event::get_type() {
    static constinit ferrox::InternalCall<decltype(Event_get_type)> s_Call{
        "OndraEngine.Event::get_type()"};
    return static_cast<EventType>(s_Call(this));
}

EventType Event::GetTypeForControl(std::int32_t controlID) {
    static constinit ferrox::InternalCall<decltype(Event_GetTypeForControl)> s_Call{
        "OndraEngine.Event::GetTypeForControl(System.Int32)"};
    return static_cast<EventType>(s_Call(this, controlID));
}

void Event::Internal_GetMousePosition(Vector2* value) {
    static constinit ferrox::InternalCall<decltype(Event_Internal_GetMousePosition)> s_Call{
        "OndraEngine.Event::Internal_GetMousePosition(OndraEngine.Vector2&)"};
    s_Call(this, value);
}

void Event::Internal_GetMouseDelta(Vector2* value) {
    static constinit ferrox::InternalCall<decltype(Event_Internal_GetMouseDelta)> s_Call{
        "OndraEngine.Event::Internal_GetMouseDelta(OndraEngine.Vector2&)"};
    s_Call(this, value);
}

Vector2 Event::get_mousePosition() {
    // The binding returns its result through the pointer, so the vector starts at a defined zero
    // before the call.
    Vector2 value(0, 0);
    Internal_GetMousePosition(&value);
    return value;
}

Vector2 Event::get_delta() {
    Vector2 value(0, 0);
    Internal_GetMouseDelta(&value);
    return value;
}

EventModifiers Event::get_modifiers() {
    static constinit ferrox::InternalCall<decltype(Event_get_modifiers)> s_Call{
        "OndraEngine.Event::get_modifiers()"};
    return static_cast<EventModifiers>(s_Call(this));
}

char16_t Event::get_character() {
    static constinit ferrox::InternalCall<decltype(Event_get_character)> s_Call{
        "OndraEngine.Event::get_character()"};
    return s_Call(this);
}

KeyCode Event::get_keyCode() {
    static constinit ferrox::InternalCall<decltype(Event_get_keyCode)> s_Call{
        "OndraEngine.Event::get_keyCode()"};
    return static_cast<KeyCode>(s_Call(this));
}

ferrox::StringRef Event::get_commandName() {
    static constinit ferrox::InternalCall<decltype(Event_get_commandName)> s_Call{
        "OndraEngine.Event::get_commandName()"};
    return ferrox::StringRef(static_cast<System::String*>(s_Call(this).Get()));
}

void Event::Use() {
    static constinit ferrox::InternalCall<decltype(Event_Use)> s_Call{"OndraEngine.Event::Use()"};
    s_Call(this);
}

// Static: the binding receives only the caller's event object, passed on as it is, with no null
// check here.
bool Event::PopEvent(Event* outEvent) {
    static constinit ferrox::InternalCall<decltype(Event_PopEvent)> s_Call{
        "OndraEngine.Event::PopEvent(OndraEngine.Event)"};
    return s_Call(outEvent);
}

void Event::Internal_SetNativeEvent(void* ptr) {
    static constinit ferrox::InternalCall<decltype(Event_Internal_SetNativeEvent)> s_Call{
        "OndraEngine.Event::Internal_SetNativeEvent(System.IntPtr)"};
    s_Call(ptr);
}

// The master event is created on first use and reused afterwards, so s_Current and s_MasterEvent
// refer to the same object after this call. Creation has to come first, because m_Ptr is read from
// that object and handed to the native side.
void Event::Internal_MakeMasterEventCurrent() {
    if (s_MasterEvent == nullptr)
        s_MasterEvent = New();
    s_Current = s_MasterEvent;
    Internal_SetNativeEvent(s_MasterEvent->m_Ptr);
}

bool Event::get_isKey() {
    return IsKeyType(get_type());
}

bool Event::get_isMouse() {
    return IsMouseType(get_type());
}

// The event type itself is not hashed: KeyDown and KeyUp of one key with equal modifiers collide,
// and Equals tells them apart.
std::int32_t Event::GetHashCode() {
    const EventType type = get_type();
    // This seed survives for events that are neither key nor mouse, so their hash varies only with
    // the modifiers: with modifier bits 2 it is (1 * 37) | 2 = 39.
    std::uint32_t h = 1;
    // Only the low 16 bits of the key code enter the hash: 65633 would count as 97.
    if (IsKeyType(type))
        h = static_cast<std::uint16_t>(get_keyCode());
    if (IsMouseType(type)) {
        const Vector2 at = get_mousePosition();
        // Mixes the raw float bits. The shift keeps equal coordinates from cancelling out: (1, 1)
        // gives 0x3F800000 ^ 0xFE000000 = 0xC1800000, where a plain xor would give 0.
        h = std::bit_cast<std::uint32_t>(at.x) ^ (std::bit_cast<std::uint32_t>(at.y) << 2);
    }
    // The multiplication is unsigned, so overflow wraps instead of being undefined.
    return static_cast<std::int32_t>((h * 37u) | static_cast<std::uint32_t>(get_modifiers()));
}

bool Event::Equals(System::Object* other) {
    if (other == nullptr)
        return false;
    // Identity has to be tested early: events that are neither key nor mouse reach the final
    // return false, so they equal only themselves.
    if (other == this)
        return true;
    // Requires the exact same class, which also makes the downcast below valid.
    if (other->GetClass() != GetClass())
        return false;
    auto* event = static_cast<Event*>(other);
    const EventType type = get_type();
    // Once the types are known to match, classifying this event's type covers both events.
    if (type != event->get_type() || get_modifiers() != event->get_modifiers())
        return false;
    if (IsKeyType(type))
        return get_keyCode() == event->get_keyCode();
    if (IsMouseType(type)) {
        const Vector2 a = get_mousePosition(), b = event->get_mousePosition();
        const float dx = a.x - b.x, dy = a.y - b.y;
        // Compares the squared distance, avoiding a square root; the limit corresponds to a
        // distance of about 0.00001. A gap of 0.000005 on one axis gives 2.5e-11 and counts as
        // equal, while 0.0001 gives 1e-8 and does not.
        return dx * dx + dy * dy < 9.99999944e-11f;
    }
    return false;
}

ferrox::StringRef Event::ToString() {
    const EventType type = get_type();
    if (IsKeyType(type)) {
        const char16_t character = get_character();
        // A zero character is printed as a backslash followed by 0; other characters are printed
        // as their decimal code, so 'a' appears as 97.
        if (character == 0)
            return System::Strings::Format(
                "Event:{0}   Character:\\0   Modifiers:{1}   KeyCode:{2}", Name(type),
                Name(get_modifiers()), Name(get_keyCode()));
        std::string text = "Event:" + Name(type) +
                           "   Character:" + std::to_string(static_cast<unsigned>(character)) +
                           "   Modifiers:" + Name(get_modifiers()) +
                           "   KeyCode:" + Name(get_keyCode());
        // The joined text goes through the formatter without arguments, as the original
        // composition does (a brace in a name would be a format error there too).
        return System::Strings::Format(text);
    }
    if (IsMouseType(type)) {
        const Vector2 at = get_mousePosition();
        return System::Strings::Format("Event: {0}   Position: {1} Modifiers: {2}", Name(type),
                                       ferrox::ToUtf8(at.ToString().Get()), Name(get_modifiers()));
    }
    // Only these two types print the command name; the remaining non-key, non-mouse types fall
    // through to the bare type name.
    if (type == EventType::ExecuteCommand || type == EventType::ValidateCommand)
        return System::Strings::Format("Event: {0}  \"{1}\"", Name(type),
                                       ferrox::ToUtf8(get_commandName().Get()));
    return ferrox::NewString(Name(type));
}

FERROX_DESCRIBE(Event) {
    ONDRA_GUI_EVENT_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("s_Current", &s_Current);
    // Static fields are registered by address, so the class description refers to the live
    // variables, not to copies of their values.
    builder.AddStaticField("s_MasterEvent", &s_MasterEvent);
    builder.Constructor<&Event::Ctor>();
    FERROX_METHOD(builder, get_current, ferrox::kMethodStatic);
    FERROX_METHOD(builder, get_type);
    FERROX_METHOD(builder, get_rawType);
    FERROX_METHOD(builder, GetTypeForControl);
    FERROX_METHOD(builder, get_mousePosition);
    FERROX_METHOD(builder, get_delta);
    FERROX_METHOD(builder, get_modifiers);
    FERROX_METHOD(builder, get_character);
    FERROX_METHOD(builder, get_keyCode);
    FERROX_METHOD(builder, get_commandName);
    FERROX_METHOD(builder, get_isKey);
    FERROX_METHOD(builder, get_isMouse);
    FERROX_METHOD(builder, Use);
    FERROX_METHOD(builder, PopEvent, ferrox::kMethodStatic);
    // These three carry the virtual flag, unlike the plain accessors above, which are recorded
    // without one.
    FERROX_METHOD(builder, GetHashCode, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Equals, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, ToString, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, Internal_MakeMasterEventCurrent, ferrox::kMethodStatic);
    FERROX_METHOD(builder, Init);
    FERROX_METHOD(builder, Cleanup);
    FERROX_METHOD(builder, Internal_GetMousePosition);
    FERROX_METHOD(builder, Internal_GetMouseDelta);
    // Internal_SetNativeEvent is not recorded: it stays inside this library.
}

} // namespace OndraEngine
