/*
 * Supplies a small script class whose Describe method builds a sentence from its fields and a
 * codename chosen by native code. Describe reaches CodenameBody through s_Codename, so the type
 * and method name registered in RegisterDemoInternalCalls must match the one s_Codename carries.
 * Ctor fills the agency that Describe prints, so it has to run first.
 */
#include "DemoImage.h"

#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cstdint>
#include <string>

namespace Tarnwick::Demo {

namespace {
// Native body: a codename made from the agent's name.
System::String* CodenameBody(System::String* agent) {
    std::string name = ferrox::ToUtf8(agent);
    // Unsigned arithmetic wraps, so a name always gives the same word. An empty name keeps the
    // start value, whose remainder by 4 is 1: "Juniper".
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    static const char* const kWords[] = {"Kestrel", "Juniper", "Nightjar", "Quartz"};
    ferrox::StringRef codename = ferrox::NewString(kWords[hash % 4]);
    return static_cast<System::String*>(codename.Detach()); // the caller adopts the count
}

constinit ferrox::InternalCall<System::String*(System::String*)> s_Codename{
    "Tarnwick.Demo.Briefing::Internal_Codename(System.String)"};
} // namespace

FERROX_DESCRIBE(Briefing) {
    TARNWICK_DEMO_BRIEFING_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&Briefing::Ctor>();
    FERROX_METHOD(builder, Describe);
}

void Briefing::Ctor() {
    m_Agency = ferrox::NewString("Tarnwick Station");
}

ferrox::Ref<System::String> Briefing::Describe(ferrox::Ref<System::String> agent) {
    ++m_Briefings;
    // Adopt takes over the count that CodenameBody detached; adding another would leak the string.
    auto codename = ferrox::Ref<System::String>::Adopt(s_Codename(agent.Get()));
    return ferrox::NewString("Agent " + ferrox::ToUtf8(agent.Get()) + ", codename " +
                             codename->ToUtf8() + ". Briefing " + std::to_string(m_Briefings) +
                             " from " + ferrox::ToUtf8(m_Agency.Get()) + ".");
}

void RegisterDemoImage(ferrox::Image& image) {
    ferrox::RegisterClass<Briefing>(image, "Tarnwick.Demo");
}

void RegisterDemoInternalCalls() {
    ferrox::AddInternalCall("Tarnwick.Demo.Briefing::Internal_Codename", &CodenameBody);
}

} // namespace Tarnwick::Demo
