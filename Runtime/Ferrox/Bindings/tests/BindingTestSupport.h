// A booted engine with the scripting bridge, the asset bundles, the frame managers and every
// binding registered, over the bridge tests' script images,
// with helpers that reach bodies through the internal-call table by name, as scripts do.
#pragma once

#include "Core/Seams/ScriptingHandles.h"
#include "Ferrox/FerroxManager.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Object;

// The body registered under the name (a parameter list may follow), typed as the script side
// declares it; a missing name fails the test.
template <class Sig> Sig* Body(const char* name) {
    ferrox::InternalCallFn fn = ferrox::ResolveInternalCall(name);
    EXPECT_NE(fn, nullptr) << name;
    return reinterpret_cast<Sig*>(fn);
}

// Runs a script-side call: "" when it returns, else the raised exception as
// "<class full name>: <message>".
std::string Raised(const std::function<void()>& call);

// One row of a module's misuse table: the call as a script makes it and what it raises.
struct RaiseCase {
    const char* name;
    std::function<void(const char* name)> call;
    const char* raised;
};
void ExpectRaises(const std::vector<RaiseCase>& cases);

class BindingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static ScriptingClassPtr Class(const char* ns, const char* name);
    // The script reflection type of a class.
    static ScriptingObjectPtr Type(const char* ns, const char* name);
    static ScriptingObjectPtr Wrapper(Object* object);
    // Advances the fake clock by 0.02 s and runs one player-loop frame.
    static void Frame();

    static inline EngineWorld* s_World = nullptr;
    static inline FerroxManager* s_Manager = nullptr;
    static inline std::vector<Object*> s_Managers;
    std::unique_ptr<EngineLogCapture> log;
};
