// Ordering of engine modules by their needs, the steps of start-up and shutdown, and the
// refusals (a missing need, a cycle) that leave the engine down.
#include "Core/Modules/EngineModule.h"

#include "TestLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by all the steps, which are static functions without a context argument; the order of
// entries is the order of the calls.
std::vector<std::string> g_Trace;

// Each letter instantiates its own set of static functions, so every module can point at steps
// that record its name.
template <char Name> struct Steps {
    static void Register() { g_Trace.push_back(std::string("register ") + Name); }
    static void Install() { g_Trace.push_back(std::string("install ") + Name); }
    static void Uninstall() { g_Trace.push_back(std::string("uninstall ") + Name); }
    static void Init() { g_Trace.push_back(std::string("init ") + Name); }
    static void Shutdown() { g_Trace.push_back(std::string("shutdown ") + Name); }
};

// A needs nothing; B and C need A; D needs C then B.
const EngineModule& A();
const EngineModule& B();
const EngineModule& C();
const EngineModule& D();
// Needs are listed as accessor functions, not as module objects, so an array can name a module
// defined further down, and two modules can need each other.
const EngineModuleAccessor kNeedA[] = {&A};
// The order here matters: C comes before B, which decides the boot order of everything that needs
// D.
const EngineModuleAccessor kNeedCB[] = {&C, &B};

const EngineModule& A() {
    static const EngineModule m{.name = "A",
                                .registerClasses = &Steps<'A'>::Register,
                                .installServices = &Steps<'A'>::Install,
                                .uninstallServices = &Steps<'A'>::Uninstall,
                                .init = &Steps<'A'>::Init,
                                .shutdown = &Steps<'A'>::Shutdown};
    return m;
}
const EngineModule& B() {
    // Steps left out stay null and are skipped, so B shows up in the trace only through its init.
    static const EngineModule m{.name = "B", .needs = kNeedA, .init = &Steps<'B'>::Init};
    return m;
}
const EngineModule& C() {
    static const EngineModule m{
        .name = "C", .needs = kNeedA, .init = &Steps<'C'>::Init, .shutdown = &Steps<'C'>::Shutdown};
    return m;
}
const EngineModule& D() {
    static const EngineModule m{.name = "D", .needs = kNeedCB, .init = &Steps<'D'>::Init};
    return m;
}

// E and F need each other; G needs a module that is not there; H reuses the name "A".
const EngineModule& E();
const EngineModule& F();
const EngineModuleAccessor kNeedF[] = {&F};
const EngineModuleAccessor kNeedE[] = {&E};
// A null accessor stands for a need that cannot be resolved.
const EngineModuleAccessor kNeedMissing[] = {nullptr};
const EngineModule& E() {
    static const EngineModule m{.name = "E", .needs = kNeedF};
    return m;
}
const EngineModule& F() {
    static const EngineModule m{.name = "F", .needs = kNeedE};
    return m;
}
const EngineModule& G() {
    static const EngineModule m{.name = "G", .needs = kNeedMissing, .init = &Steps<'G'>::Init};
    return m;
}
const EngineModule& H() {
    // A different object from A() but with the same name. It also needs the real A, so both meet
    // in one ordering and the names clash.
    static const EngineModule m{.name = "A", .needs = kNeedA};
    return m;
}

// Joins the names without a separator, which stays readable because each module name is a single
// letter.
std::string Names(const std::vector<const EngineModule*>& modules) {
    std::string names;
    for (const EngineModule* module : modules)
        names += module->name;
    return names;
}

class EngineModuleTest : public ::testing::Test {
protected:
    // Clears what the previous test left behind, as its TearDown may itself have recorded shutdown
    // steps.
    void SetUp() override { g_Trace.clear(); }
    // The booted engine is global state, so it is taken down even when a test fails halfway; with
    // nothing booted this does nothing.
    void TearDown() override { ShutdownEngine(); }
    LogCapture log;
};

} // namespace

TEST_F(EngineModuleTest, OrderPutsEveryModuleAfterItsNeedsAndIsTheSameForTheSameRoots) {
    struct Case {
        std::vector<const EngineModule*> roots;
        const char* order;
    };
    // Needs are placed depth first in their listed order, and a module already placed is not
    // repeated. For D that means C first, which pulls in A, giving A, C; then B, then D. Repeated
    // roots add nothing, and no roots is a success with an empty order.
    const Case cases[] = {
        {{&D()}, "ACBD"},      {{&B(), &C()}, "ABC"},
        {{&C(), &B()}, "ACB"}, {{&D(), &A(), &D()}, "ACBD"},
        {{&A()}, "A"},         {{}, ""},
    };
    for (const Case& c : cases) {
        std::vector<const EngineModule*> out;
        ASSERT_TRUE(OrderEngineModules(c.roots, out));
        EXPECT_EQ(Names(out), c.order);
    }
}

TEST_F(EngineModuleTest, MissingNeedsCyclesAndDuplicateNamesAreLoggedAndNothingRuns) {
    struct Case {
        const EngineModule* root;
        const char* logged;
    };
    const Case cases[] = {
        {&E(), "the modules need each other in a cycle: E -> F -> E"},
        {&G(), "a module needed by G is missing"},
        {&H(), "two modules are named A"},
        {nullptr, "a module needed by the caller is missing"},
    };
    for (const Case& c : cases) {
        log.Clear();
        g_Trace.clear();
        EXPECT_FALSE(BootEngine({c.root}));
        EXPECT_FALSE(IsEngineBooted());
        // The trace stays empty although G has an init and H needs A, which has every step, so the
        // whole order is settled before the first step runs.
        EXPECT_TRUE(g_Trace.empty());
        EXPECT_NE(log.Console().find(c.logged), std::string::npos) << log.Console();
    }
}

TEST_F(EngineModuleTest, BootRunsEachStepForEveryModuleAndShutdownUndoesThemInReverse) {
    ASSERT_TRUE(BootEngine({&D()}));
    EXPECT_TRUE(IsEngineBooted());
    EXPECT_EQ(Names(BootedEngineModules()), "ACBD");
    // Only A has register and install steps; the init steps then follow the boot order A, C, B, D.
    const std::vector<std::string> boot = {"register A", "install A", "init A",
                                           "init C",     "init B",    "init D"};
    EXPECT_EQ(g_Trace, boot);

    g_Trace.clear();
    ShutdownEngine();
    // The reverse of the boot order is D, B, C, A. D and B have no shutdown step and leave no
    // entry, and A's services are uninstalled only after its shutdown.
    const std::vector<std::string> shutdown = {"shutdown C", "shutdown A", "uninstall A"};
    EXPECT_EQ(g_Trace, shutdown);
    EXPECT_FALSE(IsEngineBooted());
    EXPECT_TRUE(BootedEngineModules().empty());
}

TEST_F(EngineModuleTest, BootAndShutdownAreIdempotentAndTheEngineBootsAgain) {
    ASSERT_TRUE(BootEngine({&B()}));
    // The second call succeeds but ignores its roots: D and C are not added, so the booted modules
    // remain A and B.
    EXPECT_TRUE(BootEngine({&D()})); // already running: nothing more happens
    EXPECT_EQ(Names(BootedEngineModules()), "AB");
    ShutdownEngine();
    g_Trace.clear();
    ShutdownEngine();
    EXPECT_TRUE(g_Trace.empty());
    // Repeated rounds show that a shutdown leaves nothing behind that blocks or shortens the next
    // boot.
    for (int round = 0; round < 3; ++round) {
        g_Trace.clear();
        ASSERT_TRUE(BootEngine({&C()}));
        // Booting C brings in A: register, install and init of A, then init of C.
        EXPECT_EQ(g_Trace.size(), 4u);
        ShutdownEngine();
    }
}
