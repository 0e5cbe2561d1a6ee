#include "TestImage.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/MethodThunk.h"

namespace corlibtest {

FERROX_DESCRIBE(MarkerAttribute) {}
FERROX_DESCRIBE(TagAttribute) {}
FERROX_DESCRIBE(IScorer) {
    builder.Def<&IScorer::Score>("Score");
}

FERROX_DESCRIBE(Agent) {
    builder.AddInterface(ferrox::ClassOf<IScorer>());
    builder.AddAttribute(ferrox::ClassOf<MarkerAttribute>());
    CORLIBTEST_AGENT_FIELDS(FERROX_RECORD_FIELD)
    builder.AddStaticField("s_Created", &s_Created);
    builder.AddFieldAttribute("m_Level", ferrox::ClassOf<TagAttribute>());
    builder.Constructor<&Agent::Ctor>();
    builder.Def<&Agent::CtorLevel>(".ctor");
    builder.Def<&Agent::Score>("Score");
    builder.Def<&Agent::Describe>("Describe", ferrox::kMethodVirtual);
    builder.Def<&Agent::get_Level>("get_Level");
    builder.Def<&Agent::set_Level>("set_Level");
    builder.Def<&Agent::get_Name>("get_Name");
    builder.Def<&Agent::Add>("Add");
    builder.Def<&Agent::Add2>("Add");
    builder.Def<&Agent::Greet>("Greet");
    builder.Def<&Agent::Fail>("Fail");
    builder.Def<&Agent::ToString>("ToString");
    builder.Def<&Agent::Twice>("Twice");
}

FERROX_DESCRIBE(Spy) {
    builder.AddAttribute(ferrox::ClassOf<TagAttribute>());
    builder.Def<&Spy::Describe>("Describe", ferrox::kMethodVirtual);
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
    ferrox::corlib::SetEnumConstants(&suit, {{"Clubs", 0}, {"Hearts", 1}, {"Spades", 2}});
    ferrox::RegisterClass<MarkerAttribute>(image, "Corlib.Tests", "MarkerAttribute");
    ferrox::RegisterClass<TagAttribute>(image, "Corlib.Tests", "TagAttribute");
    ferrox::RegisterInterface<IScorer>(image, "Corlib.Tests", "IScorer");
    ferrox::RegisterClass<Agent>(image, "Corlib.Tests", "Agent");
    ferrox::RegisterClass<Spy>(image, "Corlib.Tests", "Spy");
}

} // namespace corlibtest
