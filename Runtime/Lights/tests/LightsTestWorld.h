#pragma once
// One engine booted with the lights and meshes modules (real renderers) for each test, with a
// quality settings manager in its slot (shadows on, four pixel lights) that tests change through
// Quality().

#include "Core/BaseObject/GameManager.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Modules/EngineModule.h"
#include "Lights/LightsModule.h"
#include "Meshes/MeshesModule.h"
#include "Player/QualitySettings.h"
#include "Testing/EngineWorld.h"

#include <gtest/gtest.h>

#include <memory>

class LightsWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineWorldOptions options;
        options.modules = {&LightsModule(), &MeshesModule()};
        m_World = std::make_unique<EngineWorld>(options);
        ASSERT_TRUE(m_World->IsBooted());
        auto* quality = static_cast<QualitySettings*>(CreateObjectFromClassID(
            QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(quality, nullptr);
        quality->Reset();
        SetManagerInContext(kQualitySettings, quality);
        QualitySetting& level = Quality();
        level.pixelLightCount = 4;
        level.shadows = 2;
        level.shadowDistance = 50.0f;
        level.shadowProjection = 0;
    }
    void TearDown() override {
        SetManagerInContext(kQualitySettings, nullptr);
        m_World.reset();
    }
    static QualitySetting& Quality() {
        QualitySettings& q = *GetQualitySettingsPtr();
        return q.m_QualitySettings[std::size_t(q.m_CurrentQuality)];
    }

private:
    std::unique_ptr<EngineWorld> m_World;
};
