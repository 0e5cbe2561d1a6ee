// A booted engine with the scripting bridge installed and a script manager over the test
// images ("OndraEngine.dll", an empty name, "Game.dll", "Second.dll").
#pragma once

#include "Ferrox/FerroxManager.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The class ID of the test worlds' camera component.
inline constexpr int kTestCameraClassID = 20;

struct BridgeWorld {
    // The script manager's awake installs its own log pre-filter: what it logged is in
    // startLog; later reports go to the fixtures' own captures, made after the awake.
    std::unique_ptr<EngineWorld> world;
    std::unique_ptr<EngineLogCapture> startLog;
    FerroxManager* manager = nullptr;
    // Modules booted besides the scripting module (set before Start).
    std::vector<const EngineModule*> extraModules;

    void Start();
    void Stop();
};

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        bridge.Start();
        manager = bridge.manager;
        startLog = bridge.startLog.get();
        log = std::make_unique<EngineLogCapture>();
    }
    void TearDown() override {
        log.reset();
        bridge.Stop();
    }

    ScriptingClassPtr Class(const char* ns, const char* name) const {
        return manager->FindClass("", ns, name);
    }

    BridgeWorld bridge;
    FerroxManager* manager = nullptr;
    EngineLogCapture* startLog = nullptr;
    std::unique_ptr<EngineLogCapture> log;
};
