// A booted engine with the scripting bridge installed and a script manager over the test
// images ("OndraEngine.dll", an empty name, "Game.dll", "Second.dll").
#pragma once

#include "Ferrox/FerroxManager.h"
#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptingClassPtr Class(const char* ns, const char* name) const {
        return manager->FindClass("", ns, name);
    }

    std::unique_ptr<EngineWorld> world;
    // The script manager's awake installs its own log pre-filter: what it logged is in
    // startLog, later reports go to log (a capture made after the awake).
    std::unique_ptr<EngineLogCapture> startLog;
    std::unique_ptr<EngineLogCapture> log;
    FerroxManager* manager = nullptr;
};
