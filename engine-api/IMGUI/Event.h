// OndraEngine.Event: the script handle of a native input event record (m_Ptr, owned). The
// GUI pass fills the master event; script code reads it through `current`. Events made by
// script code (the canvas UI's input field) take queued events with PopEvent.
#pragma once

#include "engine-api/IMGUI/IMGUIEnums.h"
#include "engine-api/Input/Input.h"
#include "engine-api/Values/Vector2.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace OndraEngine {

#define ONDRA_GUI_EVENT_FIELDS(F) F(void*, m_Ptr, ferrox::kFieldPrivate)

class Event : public System::Object {
    FERROX_CLASS(Event, System::Object)
public:
    ONDRA_GUI_EVENT_FIELDS(FERROX_DECLARE_FIELD)

    Event() = default;
    // The finaliser: releases the record (Cleanup); never raises.
    ~Event() override;
    void Ctor(); // a new record of type Ignore
    static ferrox::Ref<Event> New();

    static ferrox::Ref<Event> get_current() { return s_Current; }
    EventType get_type();
    EventType get_rawType();
    EventType GetTypeForControl(std::int32_t controlID);
    Vector2 get_mousePosition();
    Vector2 get_delta();
    EventModifiers get_modifiers();
    char16_t get_character();
    KeyCode get_keyCode();
    ferrox::StringRef get_commandName();
    bool get_isKey();
    bool get_isMouse();
    void Use();
    static bool PopEvent(Event* outEvent);

    std::int32_t GetHashCode();
    bool Equals(System::Object* other);
    ferrox::StringRef ToString();

    // Run by the native GUI pass (by name) before it sends an event to GUI code.
    static void Internal_MakeMasterEventCurrent();

    void Init();
    void Cleanup();
    void Internal_GetMousePosition(Vector2* value);
    void Internal_GetMouseDelta(Vector2* value);
    // Library-internal: hands a record this library made to the native GUI state.
    static void Internal_SetNativeEvent(void* ptr);

    static inline ferrox::Ref<Event> s_Current;
    static inline ferrox::Ref<Event> s_MasterEvent;
};

} // namespace OndraEngine
