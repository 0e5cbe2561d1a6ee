/*
 * Fills the test image with one enum, two attributes, an interface and two script classes, and
 * defines the longer method bodies. RegisterTestImage is the entry point: it registers the types
 * one by one, while the FERROX_DESCRIBE blocks state which fields, attributes, interfaces and
 * methods the runtime gets to see for a type. A member left out of its block still compiles, but
 * is not recorded there.
 */
#include "TestImage.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/MethodThunk.h"

namespace corlibtest {

FERROX_DESCRIBE(MarkerAttribute) {}
FERROX_DESCRIBE(TagAttribute) {}
FERROX_DESCRIBE(IScorer) {
    FERROX_METHOD(builder, Score);
}

FERROX_DESCRIBE(Agent) {
    builder.AddInterface(ferrox::ClassOf<IScorer>());
    builder.AddAttribute(ferrox::ClassOf<MarkerAttribute>());
    CORLIBTEST_AGENT_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("s_Created", &s_Created);
    builder.AddFieldAttribute("m_Level", ferrox::ClassOf<TagAttribute>());
    builder.Constructor<&Agent::Ctor>();
    // Both constructors go by the name ".ctor", so they differ only in signature: Ctor takes
    // nothing, CtorLevel takes an int.
    builder.Def<&Agent::CtorLevel>(".ctor");
    FERROX_METHOD(builder, Score);
    FERROX_METHOD(builder, Describe, ferrox::kMethodVirtual);
    FERROX_METHOD(builder, get_Level);
    FERROX_METHOD(builder, set_Level);
    FERROX_METHOD(builder, get_Name);
    FERROX_METHOD(builder, Add);
    // Recorded under "Add" as well, which gives two overloads of one name: int and double.
    builder.Def<&Agent::Add2>("Add");
    FERROX_METHOD(builder, Greet);
    FERROX_METHOD(builder, Fail);
    FERROX_METHOD(builder, ToString);
    FERROX_METHOD(builder, Twice);
}

FERROX_DESCRIBE(Spy) {
    builder.AddAttribute(ferrox::ClassOf<TagAttribute>());
    FERROX_METHOD(builder, Describe, ferrox::kMethodVirtual);
}

ferrox::Ref<System::String> Agent::Describe() {
    return ferrox::NewString("agent");
}

ferrox::Ref<System::String> Spy::Describe() {
    return ferrox::NewString("spy");
}

ferrox::Ref<System::String> Agent::Greet(ferrox::Ref<System::String> who) {
    return ferrox::NewString("hello " + ferrox::ToUtf8(who.Get()));
}

void Agent::Fail() {
    ferrox::corlib::ThrowInvalidOperation("agent failed");
}

ferrox::Ref<System::String> Agent::ToString() {
    return ferrox::NewString("Agent " + ferrox::ToUtf8(m_Name.Get()));
}

void RegisterTestImage(ferrox::Image& image) {
    const ferrox::Class& suit = ferrox::RegisterEnum<Suit>(image, "Corlib.Tests", "Suit");
    // Names and values repeat the C++ enum by hand, so a change to Suit must be made here too.
    ferrox::corlib::SetEnumConstants(&suit, {{"Clubs", 0}, {"Hearts", 1}, {"Spades", 2}});
    ferrox::RegisterClass<MarkerAttribute>(image, "Corlib.Tests");
    ferrox::RegisterClass<TagAttribute>(image, "Corlib.Tests");
    ferrox::RegisterInterface<IScorer>(image, "Corlib.Tests");
    ferrox::RegisterClass<Agent>(image, "Corlib.Tests");
    ferrox::RegisterClass<Spy>(image, "Corlib.Tests");
}

} // namespace corlibtest
