#pragma once
// GoogleTest forms of EngineWorld (test executables only):
//   EngineWorldEnvironment - one world for the whole test process, made before the first test
//   EngineWorldTest        - a fresh world for every test (the engine booted in SetUp and shut
//                            down in TearDown), from the options WorldOptions() returns.

#include "Testing/EngineWorld.h"
#include "Testing/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

class EngineWorldEnvironment : public ::testing::Environment {
public:
    // With `configureCapture`, an engine-log capture lives as long as the world, from before
    // its boot to after its shutdown; the function sets its callbacks.
    explicit EngineWorldEnvironment(
        std::function<EngineWorldOptions()> makeOptions,
        std::function<void(EngineLogCapture&)> configureCapture = nullptr)
        : m_MakeOptions(std::move(makeOptions)), m_ConfigureCapture(std::move(configureCapture)) {}
    void SetUp() override {
        if (m_ConfigureCapture) {
            m_Capture = std::make_unique<EngineLogCapture>();
            m_ConfigureCapture(*m_Capture);
        }
        m_World = std::make_unique<EngineWorld>(m_MakeOptions());
        ASSERT_TRUE(m_World->IsBooted());
    }
    void TearDown() override {
        m_World.reset();
        m_Capture.reset();
    }

private:
    std::function<EngineWorldOptions()> m_MakeOptions;
    std::function<void(EngineLogCapture&)> m_ConfigureCapture;
    std::unique_ptr<EngineLogCapture> m_Capture;
    std::unique_ptr<EngineWorld> m_World;
};

class EngineWorldTest : public ::testing::Test {
protected:
    virtual EngineWorldOptions WorldOptions() = 0;
    void SetUp() override {
        m_World = std::make_unique<EngineWorld>(WorldOptions());
        ASSERT_TRUE(m_World->IsBooted());
    }
    void TearDown() override { m_World.reset(); }

private:
    std::unique_ptr<EngineWorld> m_World;
};
