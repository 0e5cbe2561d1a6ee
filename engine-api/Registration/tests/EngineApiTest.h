// A booted engine with the scripting bridge, every internal-call body and the real engine script
// image ("OndraEngine"), plus the tests' own script classes: the script-side classes are tested
// end to end through the registered bodies, as game code calls them.
#pragma once

#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"
#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/String.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FerroxManager;
class Object;

// A script string.
inline ferrox::StringRef S(const char* text) {
    return ferrox::NewString(text);
}
inline std::string Text(const ferrox::StringRef& text) {
    return text == nullptr ? std::string("<null>") : ferrox::ToUtf8(text.Get());
}
// The reflection type of a script class.
template <class T> ferrox::Ref<System::Type> TypeOf() {
    return ferrox::TypeObjectOf(ferrox::ClassOf<T>());
}

// Runs a call: "" when it returns, else "<exception class full name>: <message>".
std::string Raised(const std::function<void()>& call);

class EngineApiTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Advances the fake clock by 0.02 s and runs one player-loop frame.
    static void Frame();
    // The messages logged since the test began, one per line.
    std::string Logged() const;

    static inline EngineWorld* s_World = nullptr;
    static inline FerroxManager* s_Manager = nullptr;
    static inline std::vector<Object*> s_Managers;
    std::unique_ptr<EngineLogCapture> log;
};
