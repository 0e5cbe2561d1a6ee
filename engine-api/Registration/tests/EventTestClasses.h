// Script classes the event tests call by reflection: a listener base with a private method, and
// a listener whose methods record what reaches them.
#pragma once

#include "engine-api/Events/OndraEvent.h"
#include "engine-api/Objects/ScriptableObject.h"

#include <string>

namespace apitest {

class ListenerBase : public OndraEngine::ScriptableObject {
    FERROX_CLASS(ListenerBase, OndraEngine::ScriptableObject)
public:
    ListenerBase() = default;
    static inline std::string s_Heard;
    static void Heard(const std::string& what) { s_Heard += what + ";"; }

private:
    // Found although private and declared on the base class.
    void Hidden() { Heard("Hidden"); }
    friend void DescribeListenerBase(ferrox::ClassBuilder&);
};

class Listener : public ListenerBase {
    FERROX_CLASS(Listener, ListenerBase)
public:
    Listener() = default;
    void First() { Heard("First"); }
    void Second() { Heard("Second"); }
    void Count(std::int32_t n) { Heard("Count " + std::to_string(n)); }
    // Int mode must not pick a method taking an object.
    void Boxed(System::Object* value) { Heard("Boxed"); }
    void Scale(float f) { Heard("Scale " + std::to_string(f)); }
    void Named(System::String* s) {
        Heard("Named " + (s ? ferrox::ToUtf8(s) : std::string("null")));
    }
    void Flag(bool b) { Heard(b ? "Flag true" : "Flag false"); }
    void Take(OndraEngine::Object* o) { Heard(o == nullptr ? "Take null" : "Take object"); }
    void TakeListener(Listener* l) { Heard(l == nullptr ? "TakeListener null" : "TakeListener"); }
    void Amount(float f) { Heard("Amount " + std::to_string(f)); }
    // Names of the root object class are never found.
    void Raise() { ferrox::RaiseArgument("listener failed"); }
};

void RegisterEventTestClasses(ferrox::Image& image);

} // namespace apitest
