// The rarity colours and core-stat names (tables, the refused values, one callback per
// registration) and the marquee over a real clipped panel.
#include "Foundation/DI/Container.h"
#include "Localization/testing/CatalogueDouble.h"
#include "ScreensTestSupport.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Views/Mappers.h"
#include "UI/Shell/Views/Marquee.h"
#include "engine-api/Objects/Transform.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting {

namespace Mappers = Common::Mappers;
using Tarnwick::Game::Model::Enums::CoreStat;
using Tarnwick::Game::Model::Enums::Rarity;
using CRef = ferrox::Ref<DI::Container>;

// Checks the rarity and core-stat callbacks resolved from a container, then a marquee driven frame
// by frame. The mapper tests register into a new container, resolve the callback twice to show
// that it is shared, and compare its answers with a table; a value with no entry must raise. The
// marquee tests build the component on an inactive object, set speed and period, activate the
// object so that OnEnable places the circles, and then call Advance with fixed time steps.
// Positions are read back from the circles' transforms.
class MappersTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // The stat mapper's texts come from this catalogue, so its five entries and the expected
        // words in the stat test must change together.
        Localization::Testing::InstallCatalogues({{"en",
                                                   {{{"", "IDS_SPEED"}, "Speed"},
                                                    {{"", "IDS_STEALTH"}, "Stealth"},
                                                    {{"", "IDS_ENERGY"}, "Energy"},
                                                    {{"", "IDS_STAMINA"}, "Stamina"},
                                                    {{"", "IDS_POWER"}, "Power"}}}});
    }
    void TearDown() override {
        // Torn down in the reverse of SetUp's order: the strings go first, then the engine
        // fixture.
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
};

TEST_F(MappersTest, EveryRarityHasItsColour) {
    struct Case {
        Rarity rarity;
        // Channels are written as 0 to 255 and divided by 255 in the checks, so Uncommon's red of
        // 13 is expected as about 0.051.
        int r, g, b;
    };
    const Case cases[] = {{Rarity::Common, 255, 255, 255},
                          {Rarity::Uncommon, 13, 255, 0},
                          {Rarity::Rare, 6, 255, 255},
                          {Rarity::Epic, 220, 55, 255},
                          {Rarity::Legendary, 255, 222, 2}};
    CRef c = DI::Container::New();
    Mappers::RarityToColorRegistration::Register(c);
    auto map = c->Resolve<Mappers::RarityToColor>();
    EXPECT_EQ(map, c->Resolve<Mappers::RarityToColor>()) << "one callback";
    for (const Case& k : cases) {
        const OndraEngine::Color colour = map->Invoke(k.rarity);
        EXPECT_FLOAT_EQ(colour.r, k.r / 255.0f) << static_cast<int>(k.rarity);
        EXPECT_FLOAT_EQ(colour.g, k.g / 255.0f) << static_cast<int>(k.rarity);
        EXPECT_FLOAT_EQ(colour.b, k.b / 255.0f) << static_cast<int>(k.rarity);
        EXPECT_FLOAT_EQ(colour.a, 1.0f);
    }
    // The cast makes a value that has no row in the table. Raised returns the exception as type
    // and message, so both are pinned here.
    EXPECT_EQ(Raised([&] { map->Invoke(static_cast<Rarity>(7)); }),
              "System.NotImplementedException: Unknown rarity.");
}

TEST_F(MappersTest, TheCoreStatsWithANameShowTheirTextOthersAreRefused) {
    CRef c = DI::Container::New();
    Mappers::CoreStatMapperRegistration::Register(c);
    auto map = c->Resolve<Mappers::CoreStatMapper>();
    EXPECT_EQ(map, c->Resolve<Mappers::CoreStatMapper>()) << "one callback";
    struct Case {
        CoreStat stat;
        const char* text;
    };
    // The shown word follows the catalogue and not the enum's name: Offense reads "Speed" and
    // Defense reads "Stealth".
    const Case named[] = {{CoreStat::Offense, "Speed"},
                          {CoreStat::Defense, "Stealth"},
                          {CoreStat::EPvE, "Energy"},
                          {CoreStat::EPvP, "Stamina"},
                          {CoreStat::HP, "Power"}};
    for (const Case& k : named)
        EXPECT_EQ(Text(map->Invoke(k.stat)), k.text);
    EXPECT_EQ(Raised([&] { map->Invoke(CoreStat::Undefined); }),
              "System.NotImplementedException: Unknown core stat Undefined");
    // For these stats only the exception type is pinned. Searching backwards from position 0 can
    // match only at the very start, so a result of 0 means "begins with".
    for (CoreStat other : {CoreStat::Observation, CoreStat::Mobility, CoreStat::Conflict,
                           CoreStat::Influence, CoreStat::EAW})
        EXPECT_EQ(Raised([&] { map->Invoke(other); }).rfind("System.NotImplementedException", 0),
                  0u);
}

class MarqueeTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        root = OndraEngine::GameObject::New(S("Marquee").Get());
        // Kept inactive while it is assembled. On an active object OnEnable would run as soon as
        // the component is added, before the panel and the circles are assigned.
        root->SetActive(false);
        marquee = root->AddComponent<Common::Marquee::Marquee>();
        marquee->Panel = root->AddComponent<UIPanel>();
        marquee->Panel->set_clipping(UIDrawCallClipping::SoftClip);
        // Centre (0, 0), 200 wide: the visible area runs from -100 to 100.
        marquee->Panel->set_baseClipRegion(OndraEngine::Vector4(0.0f, 0.0f, 200.0f, 50.0f));
        marquee->MovingCircle = Child(root, "Moving")->AddComponent<UITexture>();
        // With a width of 20 the circle reaches 10 to each side of its centre, so it is just
        // outside the visible area at x = -110 and again at x = 110.
        marquee->MovingCircle->set_width(20);
        marquee->StationaryCircle = Child(root, "Stationary")->AddComponent<UITexture>();
        marquee->StationaryCircle->set_width(20);
    }
    void TearDown() override {
        // Immediate destruction takes the child circles along with the root while the engine
        // fixture is still up.
        OndraEngine::Object::DestroyImmediate(root.Get());
        EngineApiTest::TearDown();
    }
    float MovingX() { return marquee->MovingCircle->get_transform()->get_localPosition().x; }
    // Reads the circle's own active flag, which does not depend on whether the root is active.
    bool StationaryShown() { return marquee->StationaryCircle->get_gameObject()->get_activeSelf(); }

    ferrox::Ref<OndraEngine::GameObject> root;
    ferrox::Ref<Common::Marquee::Marquee> marquee;
};

TEST_F(MarqueeTest, StartsOutsideTheLeftEdgeAndWrapsOnceFullyPastTheRight) {
    marquee->Speed = 100.0f;
    marquee->BlinkPeriod = 10.0f;
    // Shown beforehand so that the later check proves OnEnable hides it.
    marquee->StationaryCircle->get_gameObject()->SetActive(true);
    root->SetActive(true); // enabling runs OnEnable
    EXPECT_FLOAT_EQ(MovingX(), -110.0f);
    EXPECT_TRUE(marquee->MovingCircle->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(StationaryShown());
    // Each step moves 100 * 0.1 = 10 units, so 22 steps cover 220, from -110 to 110. The tolerance
    // below allows for rounding in the repeated additions.
    for (int i = 0; i < 22; ++i)
        marquee->Advance(0.1f);
    EXPECT_NEAR(MovingX(), 110.0f, 1e-3f) << "its left edge is on the right edge: still there";
    // The 23rd step would reach 120, past the limit, and the circle returns to exactly -110
    // without carrying over the excess.
    marquee->Advance(0.1f);
    EXPECT_FLOAT_EQ(MovingX(), -110.0f);
}

TEST_F(MarqueeTest, WithoutSpeedItNeverWraps) {
    marquee->Speed = 0.0f;
    marquee->BlinkPeriod = 1.0f;
    root->SetActive(true);
    // Fifty seconds in all, many blink periods long, so blinking is shown not to move the circle
    // either.
    for (int i = 0; i < 500; ++i)
        marquee->Advance(0.1f);
    EXPECT_FLOAT_EQ(MovingX(), -110.0f);
}

TEST_F(MarqueeTest, TheStationaryCircleJumpsOncePerBlinkPeriod) {
    struct Case {
        float period;
        int hiddenFrames; // frames of 0.125 s before the first blink
    };
    // A period of 0.5 stays hidden for four frames, since 4 * 0.125 = 0.5 only equals the period,
    // and blinks on the fifth at 0.625. A frame of 0.125 is exact in binary, which keeps that
    // boundary free of rounding.
    for (const Case& k : {Case{0.5f, 4}, Case{0.0f, 0}}) {
        // Switching off and on again runs OnEnable anew, so the second case does not inherit
        // position or visibility from the first.
        root->SetActive(false);
        marquee->Speed = 80.0f;
        marquee->BlinkPeriod = k.period;
        root->SetActive(true);
        for (int i = 0; i < k.hiddenFrames; ++i) {
            marquee->Advance(0.125f);
            EXPECT_FALSE(StationaryShown()) << k.period << " frame " << i;
        }
        marquee->Advance(0.125f);
        EXPECT_TRUE(StationaryShown()) << k.period;
        EXPECT_FLOAT_EQ(marquee->StationaryCircle->get_transform()->get_localPosition().x,
                        MovingX());
        // At 80 units per second a frame moves 10. For the 0.5 period the blink happens at -110 +
        // 50 = -60, and the next frame takes the moving circle to -50 while the stationary one
        // remains at -60.
        const float blinkedAt = MovingX();
        marquee->Advance(0.125f);
        if (k.period > 0.0f)
            EXPECT_FLOAT_EQ(marquee->StationaryCircle->get_transform()->get_localPosition().x,
                            blinkedAt)
                << "stays until the next period";
        else
            EXPECT_FLOAT_EQ(marquee->StationaryCircle->get_transform()->get_localPosition().x,
                            MovingX())
                << "follows on every frame";
    }
}

} // namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting
