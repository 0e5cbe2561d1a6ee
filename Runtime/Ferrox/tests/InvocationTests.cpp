/*
 * Tests the calling of script methods through ScriptingInvocation, and the search for methods by
 * name and flags. A test picks the method first, then sets the target object and adds the
 * arguments in parameter order, and then invokes. Callee and CalleeChild supply the targets;
 * results come back boxed and are unboxed as the return type of the method.
 */
#include "BridgeTestSupport.h"

#include "BridgeTestImage.h"
#include "Ferrox/ScriptingInvocation.h"
#include "ferrox/runtime/Box.h"
#include "ferrox/runtime/Invoke.h"

namespace {

TEST_F(BridgeTest, CheckAndAdjustArgumentCount) {
    ferrox::ObjectRef callee = ferrox::NewObject(Class("Game", "Callee"));
    ScriptingInvocation invocation;
    invocation.InitByName(Class("Game", "Callee"), "One");
    ASSERT_NE(invocation.method, nullptr);
    invocation.object = callee.Get();
    // One takes a single parameter, so the second argument is one too many.
    invocation.arguments.AddInt(21);
    invocation.arguments.AddInt(5);
    EXPECT_FALSE(invocation.Check());
    // A call that does not pass the check gives null instead of running with wrong arguments.
    EXPECT_EQ(invocation.InvokeChecked(), nullptr);
    EXPECT_EQ(invocation.AdjustArgumentCount(), 1);
    EXPECT_EQ(invocation.arguments.GetCount(), 1);
    EXPECT_TRUE(invocation.Check());
    ferrox::ObjectRef result = invocation.InvokeChecked();
    ASSERT_TRUE(result);
    // One doubles its argument, so 42 shows that 21 was kept and the trailing 5 was dropped.
    EXPECT_EQ(ferrox::UnboxAs<std::int32_t>(result.Get()), 42);
}

TEST_F(BridgeTest, AdjustArgumentCountWithoutAMethodReportsAndKeepsTheArguments) {
    ScriptingInvocation invocation; // the empty method
    invocation.arguments.AddInt(21);
    invocation.arguments.AddInt(5);
    // Without a method there is no parameter count to fit to: the answer is -1 and both arguments
    // stay in place.
    EXPECT_EQ(invocation.AdjustArgumentCount(), -1);
    EXPECT_EQ(invocation.arguments.GetCount(), 2);
    EXPECT_NE(invocation.arguments.GetArgumentPointer(1), nullptr);
    EXPECT_FALSE(invocation.Check());
    // A single entry is expected after both calls, so the failed Check must not log anything
    // itself. The assertion also guards the index below.
    ASSERT_EQ(log->Logs().size(), 1u);
    EXPECT_EQ(log->Logs()[0].message,
              "AdjustArgumentCount: there is no method to fit the arguments to");
}

TEST_F(BridgeTest, InvokeReturnsTrueOnlyForATrueResult) {
    ferrox::ObjectRef callee = ferrox::NewObject(Class("Game", "Callee"));
    struct Case {
        const char* method;
        bool expected;
    } const cases[] = {{"True", true}, {"False", false}, {"Throws", false}};
    // A false result and a raised exception both count as not true, so a caller can't tell them
    // apart by this answer.
    for (const Case& c : cases) {
        ScriptingInvocation invocation;
        invocation.InitByName(Class("Game", "Callee"), c.method);
        invocation.object = callee.Get();
        invocation.logException = false;
        EXPECT_EQ(invocation.InvokeReturnsTrue(), c.expected) << c.method;
    }
}

TEST_F(BridgeTest, ExceptionsAreLoggedOnlyWhenAskedAndKept) {
    ferrox::ObjectRef callee = ferrox::NewObject(Class("Game", "Callee"));
    // Both passes raise the same exception; only the logging differs. The caller's reference and
    // the invocation's own copy have to be set either way.
    for (bool logIt : {true, false}) {
        log->Clear();
        ScriptingInvocation invocation;
        invocation.InitByName(Class("Game", "Callee"), "Throws");
        invocation.object = callee.Get();
        invocation.logException = logIt;
        invocation.logContextInstanceID = 12;
        ferrox::ExceptionRef exception;
        EXPECT_EQ(invocation.Invoke(&exception), nullptr);
        EXPECT_TRUE(exception);
        EXPECT_EQ(invocation.exception.Get(), exception.Get());
        ASSERT_EQ(log->Logs().size(), logIt ? 1u : 0u);
        if (logIt) {
            EXPECT_EQ(log->Logs()[0].mode, 0x20104);
            EXPECT_EQ(log->Logs()[0].instanceID, 12);
            EXPECT_EQ(log->Logs()[0].message, "System.ArgumentException: bad");
        }
    }
}

TEST_F(BridgeTest, SixtyFourBitAndThirtyTwoBitArgumentsKeepTheirValues) {
    ScriptingInvocation invocation;
    invocation.InitByName(Class("Game", "Callee"), "Mixed");
    // 7000000000 does not fit in 32 bits, so a narrowed argument would show. Mixed computes
    // 7000000000 + 3 * 1000 - 4 = 7000002996. It is static, so no target object is set.
    invocation.arguments.AddInt64(7000000000LL);
    invocation.arguments.AddInt(3);
    invocation.arguments.AddInt(-4);
    ferrox::ObjectRef result = invocation.InvokeNoExceptionOut();
    ASSERT_TRUE(result);
    EXPECT_EQ(ferrox::UnboxAs<std::int64_t>(result.Get()), 7000000000LL + 3000 - 4);
}

TEST_F(BridgeTest, MethodSearchFlags) {
    ScriptingClassPtr child = Class("Game", "CalleeChild");
    ScriptingClassPtr parent = Class("Game", "Callee");
    EXPECT_EQ(FindMethodInClassOrParents(parent, "OnlyStatic", kScriptingInstanceOnly), nullptr);
    EXPECT_NE(FindMethodInClassOrParents(parent, "OnlyStatic", kScriptingStaticOnly), nullptr);
    EXPECT_EQ(FindMethodInClassOrParents(parent, "One", kScriptingStaticOnly), nullptr);
    // One has a parameter, so this flag hides it although the name matches.
    EXPECT_EQ(FindMethodInClassOrParents(parent, "One", kScriptingNoParameters), nullptr);
    EXPECT_NE(FindMethodInClassOrParents(parent, "True", kScriptingNoParameters), nullptr);
    // True is declared by the parent, so it is found from the child only when the search may go
    // up.
    EXPECT_EQ(FindMethodInClassOrParents(child, "True", kScriptingThisClassOnly), nullptr);
    EXPECT_NE(FindMethodInClassOrParents(child, "True", 0), nullptr);
    ScriptingMethodPtr shadowed = FindMethodInClassOrParents(child, "Shadowed", 0);
    ASSERT_NE(shadowed, nullptr);
    // Both classes declare Shadowed; the search starts at the child, so the child's method wins.
    EXPECT_EQ(shadowed->parent, child);
    EXPECT_EQ(FindMethodInClassOrParents(nullptr, "True", 0), nullptr);
    EXPECT_NE(FindScriptingMethodByName("Game.dll", "Game", "Callee", "Mixed", 0), nullptr);

    std::vector<ScriptingMethodPtr> own;
    GetScriptingMethodsMatchingFlags(child, own, kScriptingThisClassOnly);
    // Shadowed and Own are the two methods that CalleeChild declares.
    ASSERT_EQ(own.size(), 2u);
    std::vector<ScriptingMethodPtr> all;
    GetScriptingMethodsMatchingFlags(child, all, 0);
    ASSERT_GT(all.size(), own.size());
    // The class's own methods are listed ahead of the inherited ones.
    EXPECT_EQ(all[0], own[0]);
    int shadowedCount = 0;
    for (ScriptingMethodPtr m : all)
        shadowedCount += m->name == "Shadowed";
    // Unlike the search by name, the listing does not drop a hidden parent method: Shadowed
    // appears once for each class.
    EXPECT_EQ(shadowedCount, 2);
}

} // namespace
