// A booted engine with the scripting bridge, every internal-call body and the real engine script
// image ("OndraEngine"), plus the test program's own script image: script-side classes are tested
// end to end through the registered bodies, as game code calls them. Shared by the test programs
// of engine-api/ and of the game's engine-facing code; each program names its image by defining
// EngineApiTestGameImage().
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

namespace ferrox {
class Image;
}

// The test program's script image: its name (its assembly is "<name>.dll"), its registration,
// and what to reset before each test (may be null).
struct EngineApiTestImage {
    const char* name;
    void (*registerClasses)(ferrox::Image& image);
    void (*resetBeforeTest)();
    // Engine modules the program needs beyond the fixture's (may be empty).
    std::vector<const EngineModule*> extraModules = {};
};
// Defined once by each test program that uses the fixture.
const EngineApiTestImage& EngineApiTestGameImage();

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
