// The internal-call table and the slots of script-side wrappers.
#include "TestRuntime.h"

#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"

#include <cstdlib>
#include <stdexcept>

namespace TARNWICK_TEST_UNIT {

namespace {

int First(int v) {
    return v + 1;
}
int Second(int v) {
    return v + 2;
}
int Throwing(int) {
    return ferrox::CallBody([]() -> int { throw std::runtime_error("disk full"); });
}

class InternalCallTest : public RuntimeTest {};

TEST_F(InternalCallTest, AddReplacesAndResolveCutsAtTheParameterList) {
    ferrox::AddInternalCall("Demo.Calls::Bump", &First);
    EXPECT_EQ(ferrox::ResolveInternalCall("Demo.Calls::Bump"),
              reinterpret_cast<ferrox::InternalCallFn>(&First));
    ferrox::AddInternalCall("Demo.Calls::Bump", &Second); // a later add replaces
    struct Case {
        const char* name;
        ferrox::InternalCallFn expected;
    } cases[] = {
        {"Demo.Calls::Bump", reinterpret_cast<ferrox::InternalCallFn>(&Second)},
        {"Demo.Calls::Bump(System.Int32)", reinterpret_cast<ferrox::InternalCallFn>(&Second)},
        {"Demo.Calls::Bump()", reinterpret_cast<ferrox::InternalCallFn>(&Second)},
        {"Demo.Calls::Bum", nullptr},
        {"Demo.Calls::Missing", nullptr},
        {"Demo.Calls::Missing(System.Int32)", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ferrox::ResolveInternalCall(c.name), c.expected) << c.name;

    // An exact registration with a parameter list wins over the bare name.
    ferrox::AddInternalCall("Demo.Calls::Bump(System.Int64)", &First);
    EXPECT_EQ(ferrox::ResolveInternalCall("Demo.Calls::Bump(System.Int64)"),
              reinterpret_cast<ferrox::InternalCallFn>(&First));
}

TEST_F(InternalCallTest, SlotResolvesOnceAndCallsThroughTheCachedPointer) {
    ferrox::AddInternalCall("Demo.Slots::Bump", &First);
    static constinit ferrox::InternalCall<int(int)> slot{"Demo.Slots::Bump(System.Int32)"};
    EXPECT_EQ(slot(1), 2);
    ferrox::AddInternalCall("Demo.Slots::Bump", &Second);
    EXPECT_EQ(slot(1), 2); // the slot is never reset
}

TEST_F(InternalCallTest, UnresolvedCallRaisesMissingMethodWithTheName) {
    static constinit ferrox::InternalCall<int(int)> slot{"Demo.Slots::Nowhere(System.Int32)"};
    try {
        slot(1);
        FAIL() << "no exception";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(e.Get()->GetClass(), ferrox::ClassOf<System::MissingMethodException>());
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()), "Demo.Slots::Nowhere(System.Int32)");
    }
}

TEST_F(InternalCallTest, StrayNativeExceptionsBecomeScriptExceptionsAtTheBody) {
    try {
        Throwing(0);
        FAIL() << "no exception";
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(e.Get()->GetClass(), ferrox::ClassOf<System::Exception>());
        EXPECT_EQ(ferrox::ExceptionMessage(e.Get()), "disk full");
    }
    // Script exceptions pass through unchanged.
    try {
        ferrox::CallBody([] { ferrox::RaiseArgument("bad"); });
    } catch (const ferrox::ScriptException& e) {
        EXPECT_EQ(e.Get()->GetClass(), ferrox::ClassOf<System::ArgumentException>());
    }
    EXPECT_EQ(ferrox::CallBody([] { return 5; }), 5);
}

TEST_F(InternalCallTest, ExceptionsByNameCarryTheirMessage) {
    ferrox::ExceptionRef e = ferrox::CreateException(ferrox::CorlibImage(), "System.Security",
                                                     "SecurityException", "denied");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->ToString()->ToUtf8(), "System.Security.SecurityException: denied");
    EXPECT_FALSE(ferrox::CreateException(ferrox::CorlibImage(), "System", "Missing", "x"));
    EXPECT_FALSE(ferrox::CreateException(ferrox::CorlibImage(), "System", "String", "x"));
}

int Answer(int v) {
    return v * 2;
}

// A native static made before the run time's tables (at program start) whose destructor makes
// its first internal call at exit, as a static holding a script object whose finaliser calls
// into the engine does: the process destroys the static after every table made later.
struct CallsAtExit {
    bool armed = false;
    ~CallsAtExit() {
        static constinit ferrox::InternalCall<int(int)> slot{"Demo.Exit::Answer(System.Int32)"};
        if (armed && slot(21) != 42)
            std::_Exit(3);
    }
};
CallsAtExit s_CallsAtExit;

// The internal-call table is never destroyed: the call resolves at exit. In a child process,
// which exits normally only when no freed memory was used (AddressSanitizer).
TEST_F(InternalCallTest, StaticDestroyedAtExitResolvesItsFirstCall) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ferrox::AddInternalCall("Demo.Exit::Answer", &Answer);
            s_CallsAtExit.armed = true;
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
