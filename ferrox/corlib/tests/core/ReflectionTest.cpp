// Reflection over the test image: types by name, kinds and relations, attributes, members,
// invocation, activation and closing a generic class.
#include "TestCorlib.h"

#include "TestImage.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/corlib/System/Reflection/TypeApi.h"

#include <algorithm>
#include <string>

namespace TARNWICK_TEST_UNIT {

using namespace System::Reflection;
using corlibtest::Agent;
using corlibtest::Spy;
using ferrox::Ref;

namespace {

std::string Raised(auto&& body) {
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName();
    }
    return "nothing raised";
}

ferrox::ArrayRef<Ref<System::Object>> Args(std::initializer_list<ferrox::ObjectRef> values) {
    auto args =
        ferrox::ArrayRef<Ref<System::Object>>::New(static_cast<std::int32_t>(values.size()));
    std::int32_t i = 0;
    for (const auto& v : values)
        args[i++] = v;
    return args;
}

template <class V> V Unboxed(const ferrox::ObjectRef& box) {
    return *static_cast<V*>(ferrox::Unbox(box.Get()));
}

} // namespace

TEST_F(CorlibTest, TypesByNameAndTheirKinds) {
    TypeRef agent = GetType("Corlib.Tests.Agent");
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent.Get(), GetType("Corlib.Tests.Agent, Corlib.Tests").Get());
    EXPECT_EQ(AssemblyQualifiedName(agent.Get()), "Corlib.Tests.Agent, Corlib.Tests");
    EXPECT_EQ(GetType("Corlib.Tests.Agent, Elsewhere"), nullptr);
    EXPECT_EQ(GetType("No.Such.Type"), nullptr);
    EXPECT_EQ(Raised([] { GetType("No.Such.Type", true); }), "System.Exception");
    EXPECT_EQ(GetType("System.Int32")->GetNativeClass(), ferrox::ClassOf<std::int32_t>());
    EXPECT_TRUE(IsArray(GetType("System.String[]").Get()));

    const struct {
        const char* name;
        bool primitive, value, isEnum, isInterface, isClass;
    } kinds[] = {
        {"System.Int32", true, true, false, false, false},
        {"System.Double", true, true, false, false, false},
        {"System.IntPtr", true, true, false, false, false},
        {"System.DateTime", false, true, false, false, false},
        {"Corlib.Tests.Suit", false, true, true, false, false},
        {"Corlib.Tests.IScorer", false, false, false, true, false},
        {"Corlib.Tests.Agent", false, false, false, false, true},
        {"System.String", false, false, false, false, true},
    };
    for (const auto& k : kinds) {
        TypeRef t = GetType(k.name);
        ASSERT_TRUE(t) << k.name;
        EXPECT_EQ(IsPrimitive(t.Get()), k.primitive) << k.name;
        EXPECT_EQ(IsValueType(t.Get()), k.value) << k.name;
        EXPECT_EQ(IsEnum(t.Get()), k.isEnum) << k.name;
        EXPECT_EQ(IsInterface(t.Get()), k.isInterface) << k.name;
        EXPECT_EQ(IsClass(t.Get()), k.isClass) << k.name;
    }
}

TEST_F(CorlibTest, TypeRelations) {
    TypeRef agent = TypeOf<Agent>();
    TypeRef spy = TypeOf<Spy>();
    TypeRef scorer = TypeOf<corlibtest::IScorer>();
    TypeRef object = TypeOf<System::Object>();
    EXPECT_EQ(BaseType(spy.Get()).Get(), agent.Get());
    EXPECT_EQ(BaseType(agent.Get()).Get(), object.Get());
    EXPECT_EQ(BaseType(object.Get()), nullptr);
    EXPECT_TRUE(IsSubclassOf(spy.Get(), agent.Get()));
    EXPECT_FALSE(IsSubclassOf(agent.Get(), agent.Get()));
    EXPECT_FALSE(IsSubclassOf(spy.Get(), scorer.Get()));
    EXPECT_TRUE(IsAssignableFrom(agent.Get(), spy.Get()));
    EXPECT_TRUE(IsAssignableFrom(scorer.Get(), spy.Get()));
    EXPECT_TRUE(IsAssignableFrom(agent.Get(), agent.Get()));
    EXPECT_FALSE(IsAssignableFrom(spy.Get(), agent.Get()));
    auto interfaces = GetInterfaces(spy.Get());
    ASSERT_EQ(interfaces.size(), 1u);
    EXPECT_EQ(interfaces[0].Get(), scorer.Get());
    EXPECT_TRUE(IsInstanceOfType(scorer.Get(), ferrox::New<Spy>().Get()));
    EXPECT_EQ(ferrox::corlib::GetType(ferrox::New<Spy>().Get()).Get(), spy.Get());
}

TEST_F(CorlibTest, CustomAttributesWithAndWithoutInheritance) {
    const ferrox::Class* marker = ferrox::ClassOf<corlibtest::MarkerAttribute>();
    const ferrox::Class* tag = ferrox::ClassOf<corlibtest::TagAttribute>();
    TypeRef spy = TypeOf<Spy>();
    EXPECT_EQ(GetCustomAttributes(spy.Get(), false).size(), 1u);
    EXPECT_EQ(GetCustomAttributes(spy.Get(), true).size(), 2u);
    EXPECT_FALSE(IsDefined(spy.Get(), marker, false));
    EXPECT_TRUE(IsDefined(spy.Get(), marker, true));
    EXPECT_TRUE(IsDefined(spy.Get(), tag, false));
    EXPECT_EQ(GetCustomAttributes(spy.Get(), true, ferrox::ClassOf<System::Attribute>()).size(),
              2u);
    auto objects = GetCustomAttributeObjects(spy.Get(), true, marker);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->GetClass(), marker);
    EXPECT_TRUE(GetField(TypeOf<Agent>().Get(), "m_Level")->IsDefined(tag));
}

TEST_F(CorlibTest, FieldsReadAndWriteByName) {
    auto agent = ferrox::New<Agent>();
    TypeRef type = TypeOf<Agent>();
    std::vector<std::string> publicNames;
    for (auto& f : GetFields(type.Get(), BindingFlags::Public | BindingFlags::Instance))
        publicNames.push_back(ferrox::ToUtf8(f->get_Name().Get()));
    EXPECT_EQ(publicNames, (std::vector<std::string>{"m_Name", "m_Level", "m_Suit", "m_Partner"}));
    EXPECT_TRUE(GetField(type.Get(), "m_Speed", BindingFlags::NonPublic | BindingFlags::Instance));
    EXPECT_FALSE(GetField(type.Get(), "m_Speed"));
    EXPECT_FALSE(
        GetField(TypeOf<Spy>().Get(), "m_Speed", BindingFlags::NonPublic | BindingFlags::Instance));

    auto level = GetField(type.Get(), "m_Level");
    level->SetValue(agent, ferrox::Box(std::int32_t{7}));
    EXPECT_EQ(agent->m_Level, 7);
    level->SetValue(agent, ferrox::Box(9.9)); // numbers convert
    EXPECT_EQ(Unboxed<std::int32_t>(level->GetValue(agent)), 9);
    EXPECT_EQ(level->get_FieldType()->GetNativeClass(), ferrox::ClassOf<std::int32_t>());
    auto name = GetField(type.Get(), "m_Name");
    name->SetValue(agent, ferrox::NewString("Kit"));
    EXPECT_EQ(ferrox::corlib::ObjectToUtf8(name->GetValue(agent).Get()), "Kit");
    EXPECT_EQ(Raised([&] { name->SetValue(agent, ferrox::Box(1)); }), "System.ArgumentException");
    EXPECT_EQ(Raised([&] { level->SetValue(ferrox::NewString("x"), ferrox::Box(1)); }),
              "System.ArgumentException");
    auto statics = GetField(type.Get(), "s_Created", BindingFlags::Public | BindingFlags::Static);
    ASSERT_TRUE(statics);
    EXPECT_TRUE(statics->get_IsStatic());
    EXPECT_EQ(Unboxed<std::int32_t>(statics->GetValue(nullptr)), Agent::s_Created);
}

TEST_F(CorlibTest, PropertiesAndMethods) {
    auto agent = ferrox::New<Agent>();
    TypeRef type = TypeOf<Agent>();
    auto level = GetProperty(type.Get(), "Level");
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->get_CanRead());
    EXPECT_TRUE(level->get_CanWrite());
    level->SetValue(agent, ferrox::Box(std::int32_t{5}));
    EXPECT_EQ(Unboxed<std::int32_t>(level->GetValue(agent)), 5);
    auto name = GetProperty(type.Get(), "Name");
    ASSERT_TRUE(name);
    EXPECT_FALSE(name->get_CanWrite());

    EXPECT_EQ(Raised([&] { GetMethod(type.Get(), "Add"); }),
              "System.Reflection.AmbiguousMatchException");
    auto addInt = GetMethod(type.Get(), "Add", kDefaultLookup,
                            {TypeOf<std::int32_t>().Get(), TypeOf<std::int32_t>().Get()});
    auto addDouble = GetMethod(type.Get(), "Add", kDefaultLookup,
                               {TypeOf<double>().Get(), TypeOf<double>().Get()});
    ASSERT_TRUE(addInt && addDouble);
    EXPECT_NE(addInt->GetRecord(), addDouble->GetRecord());
    EXPECT_EQ(addInt->GetParameters().size(), 2u);
    EXPECT_EQ(addInt->GetParameters()[1]->get_ParameterType()->GetNativeClass(),
              ferrox::ClassOf<std::int32_t>());
    EXPECT_EQ(Unboxed<double>(addDouble->Invoke(agent, Args({ferrox::Box(1.5), ferrox::Box(2)}))),
              3.5);
    EXPECT_EQ(Raised([&] { addInt->Invoke(agent, Args({ferrox::Box(1)})); }),
              "System.Reflection.TargetParameterCountException");

    // Exceptions of the invoked method come wrapped, with the original inside.
    auto fail = GetMethod(type.Get(), "Fail");
    try {
        fail->Invoke(agent, {});
        FAIL();
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(e.Get()->GetClass()->FullName(), "System.Reflection.TargetInvocationException");
        EXPECT_EQ(e.Get()->m_innerException->GetClass()->FullName(),
                  "System.InvalidOperationException");
    }
    // Virtual methods dispatch on the target.
    auto describe = GetMethod(type.Get(), "Describe");
    EXPECT_EQ(ferrox::corlib::ObjectToUtf8(describe->Invoke(ferrox::New<Spy>(), {}).Get()), "spy");
    auto statics = GetMethods(type.Get(), BindingFlags::Public | BindingFlags::Static);
    ASSERT_EQ(statics.size(), 1u);
    EXPECT_EQ(ferrox::ToUtf8(statics[0]->get_Name().Get()), "Twice");
    // The spy lists Describe once (its override hides the base method).
    auto methods = GetMethods(TypeOf<Spy>().Get());
    EXPECT_EQ(std::count_if(methods.begin(), methods.end(),
                            [](auto& m) { return m->GetRecord()->name == "Describe"; }),
              1);
}

TEST_F(CorlibTest, InvokeMemberAndActivator) {
    TypeRef type = TypeOf<Agent>();
    const std::int32_t created = Agent::s_Created;
    ferrox::ObjectRef made = System::Activator::CreateInstance(type.Get());
    EXPECT_EQ(Agent::s_Created, created + 1);
    auto* agent = static_cast<Agent*>(made.Get());
    EXPECT_EQ(agent->m_Level, 1);
    ferrox::ObjectRef leveled =
        System::Activator::CreateInstance(type.Get(), Args({ferrox::Box(std::int32_t{6})}));
    EXPECT_EQ(static_cast<Agent*>(leveled.Get())->m_Level, 6);
    EXPECT_EQ(
        Raised([] { System::Activator::CreateInstance(TypeOf<corlibtest::IScorer>().Get()); }),
        "System.MissingMethodException");

    const auto invoke = BindingFlags::InvokeMethod | BindingFlags::Public | BindingFlags::Instance;
    EXPECT_EQ(Unboxed<std::int32_t>(
                  InvokeMember(type.Get(), "Add", invoke, made,
                               Args({ferrox::Box(std::int32_t{2}), ferrox::Box(std::int32_t{3})}))),
              5);
    EXPECT_EQ(
        ferrox::corlib::ObjectToUtf8(
            InvokeMember(type.Get(), "Greet", invoke, made, Args({ferrox::NewString("Bo")})).Get()),
        "hello Bo");
    EXPECT_EQ(Unboxed<std::int32_t>(InvokeMember(type.Get(), "Twice",
                                                 BindingFlags::InvokeMethod | BindingFlags::Static |
                                                     BindingFlags::Public,
                                                 nullptr, Args({ferrox::Box(std::int32_t{4})}))),
              8);
    InvokeMember(type.Get(), "m_Level", BindingFlags::SetField, made,
                 Args({ferrox::Box(std::int32_t{11})}));
    EXPECT_EQ(agent->m_Level, 11);
    EXPECT_EQ(Unboxed<std::int32_t>(
                  InvokeMember(type.Get(), "Level", BindingFlags::GetProperty, made, {})),
              11);
    EXPECT_EQ(Raised([&] { InvokeMember(type.Get(), "Nope", invoke, made, {}); }),
              "System.MissingMethodException");
    ferrox::ObjectRef created2 =
        InvokeMember(type.Get(), "", BindingFlags::CreateInstance, nullptr, {});
    EXPECT_EQ(created2->GetClass(), ferrox::ClassOf<Agent>());
}

TEST_F(CorlibTest, ClosingAGenericClass) {
    TypeRef definition = GetType("System.Collections.Generic.List`1");
    ASSERT_TRUE(definition);
    EXPECT_TRUE(IsGenericTypeDefinition(definition.Get()));
    TypeRef closed = MakeGenericType(definition.Get(), {TypeOf<Agent>().Get()});
    ASSERT_TRUE(closed);
    EXPECT_EQ(Name(closed.Get()), "List`1");
    EXPECT_EQ(GetGenericTypeDefinition(closed.Get()).Get(), definition.Get());
    ASSERT_EQ(GetGenericArguments(closed.Get()).size(), 1u);
    EXPECT_EQ(GetGenericArguments(closed.Get())[0].Get(), TypeOf<Agent>().Get());
    EXPECT_EQ(MakeGenericType(definition.Get(), {TypeOf<Agent>().Get()}).Get(), closed.Get());
    // The closed class makes working lists.
    ferrox::ObjectRef list = System::Activator::CreateInstance(closed.Get());
    auto* ilist = dynamic_cast<System::Collections::IList*>(list.Get());
    ASSERT_NE(ilist, nullptr);
    ilist->AddObject(ferrox::New<Agent>());
    EXPECT_EQ(ilist->get_Count(), 1);
    // A compiled-in C++ instantiation is found by its arguments before any code has used it:
    // reflection closes the definition first, the list is made after.
    TypeRef overInts = MakeGenericType(definition.Get(), {TypeOf<std::int32_t>().Get()});
    ASSERT_TRUE(overInts);
    const auto ints = System::Collections::Generic::List<std::int32_t>::New();
    EXPECT_EQ(overInts->GetNativeClass(), ints->GetClass());
    EXPECT_EQ(Raised([&] { MakeGenericType(TypeOf<Agent>().Get(), {}); }),
              "System.InvalidOperationException");
}

TEST_F(CorlibTest, ObjectMembersUseRegisteredOverrides) {
    auto agent = ferrox::New<Agent>();
    agent->m_Name = ferrox::NewString("Ada");
    EXPECT_EQ(ferrox::corlib::ObjectToUtf8(agent.Get()), "Agent Ada");
    EXPECT_EQ(ferrox::corlib::ObjectToUtf8(ferrox::Box(corlibtest::Suit::Spades).Get()), "Spades");
    EXPECT_EQ(ferrox::corlib::ObjectToUtf8(ferrox::Box(true).Get()), "True");
    EXPECT_EQ(ferrox::corlib::ObjectToUtf8(ferrox::New<System::Object>().Get()), "System.Object");
    EXPECT_TRUE(
        ferrox::corlib::ObjectEquals(ferrox::NewString("a").Get(), ferrox::NewString("a").Get()));
    EXPECT_TRUE(ferrox::corlib::ObjectEquals(ferrox::Box(3).Get(), ferrox::Box(3).Get()));
    EXPECT_FALSE(ferrox::corlib::ObjectEquals(ferrox::Box(3).Get(), ferrox::Box(3.0).Get()));
    EXPECT_FALSE(ferrox::corlib::ObjectEquals(agent.Get(), ferrox::New<Agent>().Get()));
}

} // namespace TARNWICK_TEST_UNIT
