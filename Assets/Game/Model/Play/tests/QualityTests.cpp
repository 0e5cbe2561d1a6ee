// The device quality class: the table of device generations and processor counts to the class,
// the frame rate target and the texture limit, over a device double; and the quiet default of a
// process without the engine.
#include "FakeEngineDevice.h"
#include "Game/Model/Play/QualityManager.h"
#include "RulesTestSupport.h"

#include <vector>

namespace Vorn::Tarnwick::Game::Play::Tests {
namespace {

using G = OndraEngine::iPhoneGeneration;
using Q = QualityCategory;

class QualityTest : public Model::Rules::Tests::RulesTest {};

// One row of the table: the first two fields are the device's facts, the other three what Awake
// must make of them.
struct QualityCase {
    G generation;
    std::int32_t processors;
    Q category;
    bool postProcess;
    std::int32_t textureLimit;
};

TEST_F(QualityTest, DeviceFactsGiveClassFrameRateAndTextureLimit) {
    // The processor count matters in the last nine rows, for Unknown, iPad5Gen and the three other
    // unknown kinds: 2 or more gives UltraHigh, while 1 or 0 gives Low. Post-processing is off for
    // NotSupported and UltraLow and on from Low upwards. The texture limit is 1 up to Normal and 0
    // from High upwards.
    const QualityCase cases[] = {
        {G::iPad1Gen, 2, Q::NotSupported, false, 1},
        {G::iPodTouch4Gen, 1, Q::NotSupported, false, 1},
        {G::iPhone4, 1, Q::UltraLow, false, 1},
        {G::iPad2Gen, 2, Q::Normal, true, 1},
        {G::iPhone4S, 2, Q::Normal, true, 1},
        {G::iPodTouch5Gen, 2, Q::Normal, true, 1},
        {G::iPadMini1Gen, 2, Q::Normal, true, 1},
        {G::iPad3Gen, 2, Q::High, true, 0},
        {G::iPad4Gen, 2, Q::High, true, 0},
        {G::iPhone, 1, Q::UltraHigh, true, 0},
        {G::iPhone3G, 1, Q::UltraHigh, true, 0},
        {G::iPhone3GS, 1, Q::UltraHigh, true, 0},
        {G::iPodTouch1Gen, 1, Q::UltraHigh, true, 0},
        {G::iPodTouch2Gen, 1, Q::UltraHigh, true, 0},
        {G::iPodTouch3Gen, 1, Q::UltraHigh, true, 0},
        {G::iPhone5, 2, Q::UltraHigh, true, 0},
        {G::iPhone5C, 2, Q::UltraHigh, true, 0},
        {G::iPhone5S, 2, Q::UltraHigh, true, 0},
        {G::iPadMini2Gen, 2, Q::UltraHigh, true, 0},
        {G::iPhone6, 2, Q::UltraHigh, true, 0},
        {G::iPhone6Plus, 2, Q::UltraHigh, true, 0},
        {G::iPadMini3Gen, 2, Q::UltraHigh, true, 0},
        {G::iPadAir2, 3, Q::UltraHigh, true, 0},
        {static_cast<G>(57), 1, Q::UltraHigh, true, 0}, // a generation not listed
        {G::Unknown, 2, Q::UltraHigh, true, 0},
        {G::Unknown, 1, Q::Low, true, 1},
        {G::iPad5Gen, 2, Q::UltraHigh, true, 0},
        {G::iPad5Gen, 1, Q::Low, true, 1},
        {G::iPhoneUnknown, 4, Q::UltraHigh, true, 0},
        {G::iPhoneUnknown, 1, Q::Low, true, 1},
        {G::iPadUnknown, 1, Q::Low, true, 1},
        {G::iPodTouchUnknown, 0, Q::Low, true, 1},
        {G::iPodTouchUnknown, 2, Q::UltraHigh, true, 0},
    };
    for (const QualityCase& c : cases) {
        // A new double for each row starts with empty records and installs itself on construction,
        // so it must exist before Awake runs. It is gone again at the end of the row.
        Testing::FakeEngineDevice device;
        device.generation = c.generation;
        device.processorCount = c.processors;
        auto manager = ferrox::New<QualityManager>();
        manager->Ctor();
        manager->Awake();
        const int generation = static_cast<int>(c.generation);
        EXPECT_EQ(manager->GetQualityCategory(), c.category) << generation << "/" << c.processors;
        EXPECT_EQ(manager->CanUsePostProcess(), c.postProcess) << generation;
        // Comparing with a one-element list checks the number of calls as well as the value:
        // setting the rate twice would fail.
        EXPECT_EQ(device.frameRates, std::vector<std::int32_t>{60}) << generation;
        EXPECT_EQ(device.textureLimits, std::vector<std::int32_t>{c.textureLimit}) << generation;
    }
}

// Awake is deliberately not called, so these are the values Ctor alone gives, before any device is
// asked.
TEST_F(QualityTest, StartsNormalWithPostProcessing) {
    auto manager = ferrox::New<QualityManager>();
    manager->Ctor();
    EXPECT_EQ(manager->GetQualityCategory(), Q::Normal);
    EXPECT_TRUE(manager->CanUsePostProcess());
    // The same answer must come through the interface, which offers only the post-processing
    // question and not the class.
    IQualityManager& asInterface = *manager;
    EXPECT_TRUE(asInterface.CanUsePostProcess());
}

TEST_F(QualityTest, WithoutAnEngineTheDeviceIsUnknownWithNoCores) {
    // No engine calls are registered in this process: the default device answers quietly.
    auto manager = ferrox::New<QualityManager>();
    manager->Ctor();
    manager->Awake();
    // An unknown generation is decided by the processor count, and a count of 0 falls on the Low
    // side, the same as 1. Low still allows post-processing.
    EXPECT_EQ(manager->GetQualityCategory(), Q::Low);
    EXPECT_TRUE(manager->CanUsePostProcess());
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Play::Tests
