/*
 * Tests the container through its typed operations: key matching, the three scopes, child
 * containers, defaults for value types, lazy reads, injections and disposal. Each test starts from
 * a new root container and a zeroed run counter. Most register MakeService, which counts its runs
 * and notes the container it was given, so a test can tell a cached instance from a new one and
 * see which container made it. ErrorOf turns a script exception into text that can be compared.
 */
#include "DITestClasses.h"

#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/CycleCollector.h"

namespace Vorn::DI::Tests {
namespace TARNWICK_TEST_UNIT {

using StringRef = ferrox::Ref<System::String>;

int g_FactoryRuns = 0;

ferrox::Ref<Service> MakeService(ferrox::Ref<Container> c) {
    ++g_FactoryRuns;
    auto s = ferrox::New<Service>();
    s->madeBy = c.Get();
    return s;
}

// Gives the exception's full class name, a colon and its message, or an empty string when f raises
// nothing. Only script exceptions are caught; any other C++ exception leaves the helper.
template <class F> std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const ferrox::ScriptException& e) {
        return e.Get()->GetClass()->FullName() + ":" + ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

class ContainerTest : public DITest {
protected:
    void SetUp() override {
        DITest::SetUp();
        // The counter is a global shared by the tests, so a count left by an earlier one would
        // spoil the exact numbers checked below.
        g_FactoryRuns = 0;
        c = Container::New();
    }
    ferrox::Ref<Container> c;
};

TEST_F(ContainerTest, NamedAndUnnamedKeysAreDistinct) {
    c->Register<Service>(ferrox::NewString("a"), &MakeService);
    // The message is the requested name, so nothing follows the colon for an absent name, nor for
    // the empty one below.
    EXPECT_EQ(ErrorOf([&] { c->Resolve<Service>(); }), "Vorn.DI.ResolutionException:");
    EXPECT_EQ(ErrorOf([&] { c->Resolve<Service>(ferrox::NewString("")); }),
              "Vorn.DI.ResolutionException:");
    EXPECT_NE(c->Resolve<Service>(ferrox::NewString("a")), nullptr);
    c->Register<Service>(&MakeService);
    EXPECT_EQ(ErrorOf([&] { c->Resolve<Service>(ferrox::NewString("b")); }),
              "Vorn.DI.ResolutionException:b");
    EXPECT_EQ(c->TryResolve<Service>(ferrox::NewString("b")), nullptr);
    EXPECT_NE(c->Resolve<Service>(), nullptr);
}

// A service factory (or injection) that holds the container it is registered in closes a
// cycle through the container's entries; once nothing else holds the container, the cycle
// collector frees it.
TEST_F(ContainerTest, AContainerHeldByItsOwnEntriesIsCollected) {
    auto held = Container::New();
    // Bind keeps held inside the delegate, which closes the loop from container to entry to
    // delegate and back.
    held->Register<Service>(DI::Factory<Service>::Bind(
        held, [](Container*, ferrox::Ref<Container> from) { return MakeService(from); }));
    held->RegisterInjection<Service>(
        ferrox::NewString("i"),
        DI::Injection<Service>::Bind(
            held, [](Container*, ferrox::Ref<Container>, ferrox::Ref<Service>) {}));
    EXPECT_NE(held->Resolve<Service>(), nullptr);
    // A weak reference does not keep the container alive, so it can show whether the collector
    // freed it.
    const ferrox::WeakRef<Container> weak(held);
    held = nullptr;
    ferrox::CollectCycles();
    EXPECT_EQ(weak.Lock(), nullptr);
}

TEST_F(ContainerTest, ScopesCacheAsDeclared) {
    c->Register<Service>(ferrox::NewString("h"), &MakeService)->Scoped(Scope::Hierarchy);
    auto h1 = c->Resolve<Service>(ferrox::NewString("h"));
    EXPECT_EQ(c->Resolve<Service>(ferrox::NewString("h")), h1);
    EXPECT_EQ(g_FactoryRuns, 1);
    c->Register<Service>(&MakeService);
    EXPECT_NE(c->Resolve<Service>(), c->Resolve<Service>());
    // One run for the cached "h" and two for the unscoped resolutions: 1 + 2 = 3.
    EXPECT_EQ(g_FactoryRuns, 3);
    // Every None resolution of a disposable adds it to the container's list.
    EXPECT_EQ(c->DisposableCount(), 3);
    c->Register<Service>(ferrox::NewString("ext"), &MakeService)->OwnedExternally();
    c->Resolve<Service>(ferrox::NewString("ext"));
    EXPECT_EQ(c->DisposableCount(), 3);
}

TEST_F(ContainerTest, ChildrenAndTheThreeScopes) {
    c->Register<Service>(ferrox::NewString("none"), &MakeService);
    c->Register<Service>(ferrox::NewString("cont"), &MakeService)->Scoped(Scope::Container);
    c->Register<Service>(ferrox::NewString("hier"), &MakeService)->Scoped(Scope::Hierarchy);
    auto child = c->Child();
    auto parentCont = c->Resolve<Service>(ferrox::NewString("cont"));
    auto childCont = child->Resolve<Service>(ferrox::NewString("cont"));
    // The registration is the parent's, yet with Container scope each container makes and caches
    // its own instance, and the factory is given the container that was asked.
    EXPECT_NE(parentCont, childCont);
    EXPECT_EQ(childCont->madeBy, child.Get());
    EXPECT_EQ(child->Resolve<Service>(ferrox::NewString("cont")), childCont);
    auto childHier = child->Resolve<Service>(ferrox::NewString("hier"));
    // A Hierarchy factory is given the container holding the registration, even when the request
    // came through the child, and both then share the one instance.
    EXPECT_EQ(childHier->madeBy, c.Get());
    EXPECT_EQ(c->Resolve<Service>(ferrox::NewString("hier")), childHier);
    auto n1 = child->Resolve<Service>(ferrox::NewString("none"));
    auto n2 = child->Resolve<Service>(ferrox::NewString("none"));
    EXPECT_NE(n1, n2);
    EXPECT_EQ(n1->madeBy, child.Get());
    EXPECT_EQ(child->DisposableCount(), 3); // its Container instance and the two None ones
}

ferrox::Ref<Service> ReturnsNothing(ferrox::Ref<Container>) {
    ++g_FactoryRuns;
    return {};
}
// Asks for the key it is registered under. The entry's guard stops the inner request before the
// factory runs again, so each outer Resolve adds one run, not two.
ferrox::Ref<Service> ResolvesItself(ferrox::Ref<Container> c) {
    ++g_FactoryRuns;
    return c->Resolve<Service>(ferrox::NewString("loop"));
}

TEST_F(ContainerTest, EmptyResultsAndCycles) {
    c->Register<Service>(ferrox::NewString("empty"), &ReturnsNothing)->Scoped(Scope::Hierarchy);
    // An empty result is not cached, even with Hierarchy scope: both attempts run the factory and
    // both raise, hence two runs.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ErrorOf([&] { c->Resolve<Service>(ferrox::NewString("empty")); }),
                  "Vorn.DI.ResolutionException:empty");
    EXPECT_EQ(g_FactoryRuns, 2);
    g_FactoryRuns = 0;
    c->Register<Service>(ferrox::NewString("loop"), &ResolvesItself);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ErrorOf([&] { c->Resolve<Service>(ferrox::NewString("loop")); }),
                  "Vorn.DI.CircularDependencyException:");
    EXPECT_EQ(g_FactoryRuns, 2); // the guard was clear again: the second call ran the factory
}

TEST_F(ContainerTest, EveryValueTypeResolvesToItsDefaultWhenMissing) {
    const auto name = ferrox::NewString("missing");
    EXPECT_EQ(c->Resolve<double>(name), 0.0);
    EXPECT_EQ(c->Resolve<std::int64_t>(name), 0);
    EXPECT_EQ(c->Resolve<std::uint16_t>(name), 0);
    EXPECT_EQ(c->Resolve<std::int8_t>(name), 0);
    EXPECT_EQ(c->Resolve<char16_t>(name), u'\0');
    // A value struct counts as a value type, so a missing one is value-initialised, with both
    // members zero, and nothing is raised.
    const Spot none = c->Resolve<Spot>(name);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
    EXPECT_EQ(c->TryResolve<Spot>().y, 0);
    c->Register<Spot>(name, [](ferrox::Ref<Container>) { return Spot{3, 4}; });
    const Spot made = c->Resolve<Spot>(name);
    EXPECT_EQ(made.x, 3);
    EXPECT_EQ(made.y, 4);
    // 1 << 40 is 1099511627776, too large for 32 bits, so a value cut short while boxed or unboxed
    // would fail the check.
    c->Register<std::int64_t>(name, [](ferrox::Ref<Container>) { return std::int64_t{1} << 40; });
    EXPECT_EQ(c->Resolve<std::int64_t>(name), std::int64_t{1} << 40);
}

TEST_F(ContainerTest, PlainValuesResolveToZeroWhenMissing) {
    EXPECT_FALSE(c->Resolve<bool>(ferrox::NewString("useOfflineEmulation")));
    EXPECT_EQ(c->Resolve<std::int32_t>(ferrox::NewString("n")), 0);
    EXPECT_EQ(c->Resolve<float>(ferrox::NewString("f")), 0.0f);
    c->Register<bool>(ferrox::NewString("useOfflineEmulation"),
                      [](ferrox::Ref<Container>) { return true; });
    EXPECT_TRUE(c->Resolve<bool>(ferrox::NewString("useOfflineEmulation")));
    // String is a script class, not a value type: without this registration the Resolve below
    // would raise instead of giving a default.
    c->Register<System::String>(ferrox::NewString("rootUrl"), [](ferrox::Ref<Container>) {
        return ferrox::NewString("http://x");
    });
    EXPECT_EQ(ferrox::ToUtf8(c->Resolve<System::String>(ferrox::NewString("rootUrl")).Get()),
              "http://x");
}

TEST_F(ContainerTest, InterfacesAreServiceTypes) {
    // The value of an interface service is a plain object reference, so the factory returns one
    // and the caller casts it to reach the interface.
    c->Register<IRegistrator>([](ferrox::Ref<Container>) {
        return ferrox::Ref<System::Object>(ferrox::New<UnmarkedRegistration>().Get());
    });
    ferrox::Ref<System::Object> found = c->Resolve<IRegistrator>();
    EXPECT_NE(dynamic_cast<IRegistrator*>(found.Get()), nullptr);
    EXPECT_EQ(c->TryResolve<UnmarkedRegistration>(), nullptr); // keyed by the interface only
}

TEST_F(ContainerTest, LazyResolvesOnFirstRead) {
    auto lazy = c->ResolveLazy<Service>();
    // Nothing is registered yet. The null is not kept, so a later read asks the container again
    // and finds the service registered in between.
    EXPECT_EQ(lazy.value(), nullptr);
    c->Register<Service>(&MakeService)->Scoped(Scope::Hierarchy);
    // Neither registering nor holding the lazy value runs the factory; the next read does.
    EXPECT_EQ(g_FactoryRuns, 0);
    auto first = lazy.value();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(lazy.value(), first);
}

TEST_F(ContainerTest, InjectionsFallBackToTheParent) {
    c->RegisterInjection<Service>(
        ferrox::NewString("env.Start"),
        [](ferrox::Ref<Container> with, ferrox::Ref<Service> s) { s->madeBy = with.Get(); });
    auto child = c->Child();
    auto subject = ferrox::New<Service>();
    EXPECT_TRUE(child->TryInject<Service>(subject, ferrox::NewString("env.Start")));
    // The injector was found in the parent but is called with the child, the container that was
    // asked.
    EXPECT_EQ(subject->madeBy, child.Get());
    // The same type without a name is a different key, so no injector matches, here or in the
    // parent.
    EXPECT_FALSE(child->TryInject<Service>(subject));
    // Unlike a failed Resolve, the error does not carry the requested name.
    EXPECT_EQ(ErrorOf([&] { child->Inject<Service>(subject, ferrox::NewString("other")); }),
              "Vorn.DI.InjectionException:");
}

TEST_F(ContainerTest, DisposeRunsEachOwnedObjectOnceInOrder) {
    c->Register<Service>(&MakeService);
    auto first = c->Child();
    auto own = c->Resolve<Service>();
    own->label = "own";
    auto second = c->Child();
    auto inFirst = first->Resolve<Service>();
    inFirst->label = "first's";
    auto inSecond = second->Resolve<Service>();
    inSecond->label = "second's";
    c->Dispose();
    // The order is that of the owner's list, not of creation. The list holds first, own, second,
    // and disposing a child disposes what it made, so "first's" comes before "own" although it was
    // resolved later.
    EXPECT_EQ(g_DisposeLog, (std::vector<std::string>{"first's", "own", "second's"}));
    EXPECT_EQ(c->DisposableCount(), 0);
    EXPECT_EQ(own->disposed, 1);
    // Registrations stay usable after disposal.
    c->Register<Service>(ferrox::NewString("h"), &MakeService)->Scoped(Scope::Hierarchy);
    auto h = c->Resolve<Service>(ferrox::NewString("h"));
    c->Dispose();
    // Disposal does not clear the cached instance, so Resolve returns the same object after the
    // container has disposed it.
    EXPECT_EQ(c->Resolve<Service>(ferrox::NewString("h")), h);
}

TEST_F(ContainerTest, UnknownScopeIsNotSupported) {
    // Scoped stores the value unchecked, so 7, outside the range 0 to 2, is reported only when the
    // service is resolved.
    c->Register<Service>(&MakeService)->Scoped(static_cast<Scope>(7));
    // The first 30 characters cover the class name (28), the colon and the first letter of the
    // message; the rest of the wording is left open.
    EXPECT_EQ(ErrorOf([&] { c->Resolve<Service>(); }).substr(0, 30),
              "System.NotSupportedException:U");
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::DI::Tests
