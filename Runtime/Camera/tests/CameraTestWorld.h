#pragma once
// One engine booted with the camera module for each test.

#include "Camera/CameraModule.h"
#include "Core/Modules/EngineModule.h"
#include "Testing/EngineWorld.h"

#include <gtest/gtest.h>

#include <memory>

class CameraWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&CameraModule()};
        m_World = std::make_unique<EngineWorld>(options);
    }
    void TearDown() override { m_World.reset(); }

private:
    std::unique_ptr<EngineWorld> m_World;
};
