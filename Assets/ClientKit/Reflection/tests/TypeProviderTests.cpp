// The alias registry and IsA over plain, generic and interface classes.
#include "ClientKit/Reflection/TypeProvider.h"
#include "ReflectionTestClasses.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/runtime/Runtime.h"

#include <gtest/gtest.h>

namespace Vorn::ClientKit::Reflection::Tests {
namespace TARNWICK_TEST_UNIT {

using Utils::TypeHelpers::IsA;

// Runs the call and returns the short class name of the script exception it throws, which lets a
// test compare error kinds as text.
std::string ErrorOf(auto&& call) {
    try {
        call();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->name;
    }
    // Reached only when the call returns normally; exceptions of other types are not caught here.
    return "";
}

// Covers both ways to register: Alpha goes in under its own short name, Beta under "b" only.
// Lookups by class use the short name, so they find Alpha but not Beta.
TEST(TypeProviderTest, RegistersByShortNameOrAliasAndFindsByAlias) {
    auto provider = TypeProvider::New();
    provider->Register<Alpha>();
    provider->Register<Beta>(ferrox::NewString("b"));
    EXPECT_EQ(provider->GetAlias<Alpha>()->ToUtf8(), "Alpha");
    EXPECT_EQ(provider->Get(ferrox::NewString("Alpha")), ferrox::ClassOf<Alpha>());
    EXPECT_EQ(provider->Get(ferrox::NewString("b")), ferrox::ClassOf<Beta>());
    EXPECT_TRUE(provider->Contains<Alpha>());
    EXPECT_FALSE(provider->Contains<Beta>()); // registered under another alias
    EXPECT_TRUE(provider->Contains(ferrox::NewString("b")));
    EXPECT_EQ(ErrorOf([&] { provider->Get(ferrox::NewString("missing")); }),
              "KeyNotFoundException");
}

// Whatever way the second registration arrives at the alias "Alpha", it has to fail and leave the
// first entry as it was.
TEST(TypeProviderTest, DuplicateAliasesFail) {
    struct Case {
        const char* name;
        void (*second)(TypeProvider*);
    };
    // The three ways to clash: two classes sharing a short name, one class registered again, and
    // an explicit alias equal to another class's short name.
    const Case cases[] = {
        {"same short name, other namespace", [](TypeProvider* p) { p->Register<OtherAlpha>(); }},
        {"same class twice", [](TypeProvider* p) { p->Register<Alpha>(); }},
        {"explicit alias taken",
         [](TypeProvider* p) { p->Register<Beta>(ferrox::NewString("Alpha")); }},
    };
    for (const Case& c : cases) {
        // A new provider for each case keeps the entries of one from affecting the next.
        auto provider = TypeProvider::New();
        provider->Register<Alpha>();
        EXPECT_EQ(ErrorOf([&] { c.second(provider.Get()); }), "ArgumentException") << c.name;
        // After the failed call the alias still has to lead to Alpha, not to OtherAlpha or Beta.
        EXPECT_EQ(provider->Get(ferrox::NewString("Alpha")), ferrox::ClassOf<Alpha>()) << c.name;
    }
    // Confirms that the first case really is a clash: OtherAlpha's short name is "Alpha" too.
    EXPECT_EQ(TypeProvider::New()->GetAlias<OtherAlpha>()->ToUtf8(), "Alpha");
}

TEST(TypeProviderTest, LoadingANamespaceIsAPrefixTestAndStopsAtAClash) {
    const ferrox::Image* unit = ferrox::OpenAssembly("Vorn.Game");
    auto provider = TypeProvider::New();
    // Loads the namespaces One and OneMore but not Two, so OtherAlpha stays out and nothing
    // clashes.
    provider->LoadTypesFromNamespace("Tests.Alias.One", unit);
    EXPECT_TRUE(provider->Contains<Alpha>());
    EXPECT_TRUE(provider->Contains<Beta>()); // "Tests.Alias.OneMore" begins with the text

    auto clashing = TypeProvider::New();
    // With a null unit the provider uses the image of its own class. RegisterAll puts TypeProvider
    // into "Vorn.Game", so these are the same classes as above. The shorter prefix also takes in
    // Tests.Alias.Two, whose OtherAlpha then collides with Alpha.
    EXPECT_EQ(ErrorOf([&] { clashing->LoadTypesFromNamespace("Tests.Alias", nullptr); }),
              "ArgumentException");
    EXPECT_EQ(clashing->Get(ferrox::NewString("Alpha")), ferrox::ClassOf<Alpha>()); // kept
    // Beta comes before OtherAlpha in the unit, so it was added before the error and is not rolled
    // back.
    EXPECT_TRUE(clashing->Contains<Beta>());
}

// Checks both branches of IsA: open definitions, matched by searching the type's interfaces and
// ancestors, and all other targets, matched by plain assignability.
TEST(TypeHelpersTest, IsA) {
    using IntList = System::Collections::Generic::List<std::int32_t>;
    // The open definition is obtained from a closed class; any element type would lead to the same
    // one.
    const ferrox::Class* listDefinition =
        ferrox::corlib::GenericDefinitionOf(ferrox::ClassOf<IntList>());
    // Has to stop the test here, since the next statement reads the definition's image.
    ASSERT_NE(listDefinition, nullptr);
    const ferrox::Class* mapDefinition =
        ferrox::ClassFromName(listDefinition->image, "System.Collections.Generic", "Dictionary`2");
    const ferrox::Class* holderDefinition =
        ferrox::corlib::GenericDefinitionOf(ferrox::ClassOf<Holder<ferrox::StringRef>>());
    ASSERT_NE(holderDefinition, nullptr);
    struct Case {
        const char* name;
        const ferrox::Class* type;
        const ferrox::Class* typeToBe;
        bool expected;
    };
    // The holder rows pair g_IHolderOfInt, the closed interface, with g_IHolderDefinition, the
    // open one, so the same relation is tried through both branches. For IntHolderByFamily and the
    // open one, the search goes from the class to IIntHolderFamily, then to IHolder<int>, whose
    // definition matches. The last rows use plain classes and show that the relation runs from
    // derived to base only.
    const Case cases[] = {
        {"list of ints is a list", ferrox::ClassOf<IntList>(), listDefinition, true},
        {"derived through its ancestor", ferrox::ClassOf<StringHolder>(), holderDefinition, true},
        {"list of ints is no map", ferrox::ClassOf<IntList>(), mapDefinition, false},
        {"closed interface through the parent", ferrox::ClassOf<IntHolderDerived>(), g_IHolderOfInt,
         true},
        {"open interface anywhere in the chain", ferrox::ClassOf<IntHolderDerived>(),
         g_IHolderDefinition, true},
        {"closed interface through an extending interface", ferrox::ClassOf<IntHolderByFamily>(),
         g_IHolderOfInt, true},
        {"open interface through an extending interface", ferrox::ClassOf<IntHolderByFamily>(),
         g_IHolderDefinition, true},
        {"an interface extending the open one", ferrox::ClassOf<IIntHolderFamily>(),
         g_IHolderDefinition, true},
        {"open interface not implemented", ferrox::ClassOf<StringHolder>(), g_IHolderDefinition,
         false},
        {"a class is itself", ferrox::ClassOf<Alpha>(), ferrox::ClassOf<Alpha>(), true},
        {"derived to base", ferrox::ClassOf<IntHolderDerived>(), ferrox::ClassOf<IntHolderBase>(),
         true},
        {"base to derived", ferrox::ClassOf<IntHolderBase>(), ferrox::ClassOf<IntHolderDerived>(),
         false},
        {"unrelated", ferrox::ClassOf<Alpha>(), ferrox::ClassOf<Beta>(), false},
    };
    // The row's name is printed on failure, as the loop would otherwise not tell which pair was
    // wrong.
    for (const Case& c : cases)
        EXPECT_EQ(IsA(c.type, c.typeToBe), c.expected) << c.name;
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::ClientKit::Reflection::Tests
