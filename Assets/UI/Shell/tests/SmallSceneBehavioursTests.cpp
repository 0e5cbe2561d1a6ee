// The shake (its timing, its sines, no drift, its own transform by default, none without
// weights) and the post-processing's camera list (empty slots skipped, the manager switched off)
// on real objects.
#include "EngineApiTest.h"
#include "PostProcessing/PostProcessManager.h"
#include "UI/Shell/Scene/BlurUpdater.h"
#include "UI/Shell/Scene/PostProcessCameraAttach.h"
#include "UI/Shell/Scene/ShakeAnimator.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace TARNWICK_TEST_UNIT {

using OndraEngine::Vector3;

float Length(Vector3 v) {
    return std::sqrt(v.sqrMagnitude());
}

class SmallSceneBehavioursTest : public EngineApiTest {
protected:
    // Objects go before the base fixture is torn down. A test may have destroyed some itself, so
    // the ones no longer alive are passed over.
    void TearDown() override {
        for (auto& go : made)
            if (OndraEngine::IsAlive(go))
                OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    ferrox::Ref<OndraEngine::GameObject> Make(const char* name) {
        made.push_back(OndraEngine::GameObject::New(S(name).Get()));
        return made.back();
    }
    // Holds what Make created, in order, so that TearDown can find it. An object made by other
    // means has to be destroyed by its test.
    std::vector<ferrox::Ref<OndraEngine::GameObject>> made;
};

TEST_F(SmallSceneBehavioursTest, AShakeDirectionLastsItsDurationAndIsRenewedWhenDue) {
    auto shake = Make("Shaken")->AddComponent<ShakeAnimator>();
    // At t = 0 every sine is 0: no offset, but the direction is drawn.
    EXPECT_EQ(Length(shake->UpdateRandVector(0.0f)), 0.0f);
    EXPECT_EQ(shake->_shakeLastTime, 0.0f);
    const Vector3 first = shake->_currentRandom;
    EXPECT_LE(Length(first), 1.0f);
    struct Case {
        float t;
        float lastTime; // after the call
        bool zero;
    };
    // The cases run in order on one component and build on each other. With the last draw at 0,
    // time 0.1 is not yet past the duration, so the last time stays 0, although the offset there
    // is zero. At 0.11 a new direction is drawn. At 0.2 only 0.09 has passed since then, so that
    // direction stays.
    for (const Case& c : {Case{0.05f, 0.0f, false}, Case{0.1f, 0.0f, true},
                          Case{0.11f, 0.11f, false}, Case{0.2f, 0.11f, false}}) {
        SCOPED_TRACE(c.t);
        const Vector3 offset = shake->UpdateRandVector(c.t);
        EXPECT_EQ(shake->_shakeLastTime, c.lastTime);
        EXPECT_EQ(Length(offset) == 0.0f, c.zero);
        // The sine sum can be negative while a length cannot, hence the fabs in the comparison
        // below.
        const float want = 0.1f * shake->OscillationCoef(c.t);
        // The zero case is left out because the formula does not describe it: at t = 0.1 the
        // coefficient is about 0.025, yet the offset is exactly zero.
        if (!c.zero)
            EXPECT_NEAR(Length(offset), Length(shake->_currentRandom) * std::fabs(want), 1e-6f);
    }
}

TEST_F(SmallSceneBehavioursTest, TheOscillationIsTheWeightedSumOfThreeSines) {
    auto shake = Make("Shaken")->AddComponent<ShakeAnimator>();
    for (float t : {0.0f, 1.0f, 2.5f, 10.0f, 100.0f}) {
        // The divisor 2.72 is the sum of the weights 2.1, 0.5 and 0.12, which keeps the result
        // within -1 and 1. For t = 1 the terms are about 0.272, 0.240 and 0.118, together 0.630,
        // which gives 0.232.
        const float want =
            (2.1f * std::sin(0.13f * t) + 0.5f * std::sin(0.5f * t) + 0.12f * std::sin(1.4f * t)) /
            2.72f;
        EXPECT_NEAR(shake->OscillationCoef(t), want, 1e-6f);
        EXPECT_LE(std::fabs(shake->OscillationCoef(t)), 1.0f);
    }
}

TEST_F(SmallSceneBehavioursTest, ZeroWeightsGiveNoShakeRatherThanANaNPosition) {
    auto go = Make("Shaken");
    auto shake = go->AddComponent<ShakeAnimator>();
    // The weights are also the divisor, so a plain division would be 0 / 0, a NaN that would
    // spread into the position.
    shake->amp0 = shake->amp1 = shake->amp2 = 0.0f;
    go->get_transform()->set_position(Vector3(1, 2, 3));
    for (float t : {0.0f, 0.05f, 1.0f}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(shake->OscillationCoef(t), 0.0f);
        EXPECT_EQ(Length(shake->UpdateRandVector(t)), 0.0f);
    }
    // Update takes the path that writes to the transform. A NaN written there would fail the
    // comparisons below, since NaN equals nothing.
    shake->Update();
    const Vector3 at = go->get_transform()->get_position();
    EXPECT_EQ(at.x, 1.0f);
    EXPECT_EQ(at.y, 2.0f);
    EXPECT_EQ(at.z, 3.0f);
}

TEST_F(SmallSceneBehavioursTest, AShakeWithoutTargetShakesItsOwnTransformWithoutDrift) {
    auto go = Make("Shaken");
    go->get_transform()->set_position(Vector3(1, 2, 3));
    auto shake = go->AddComponent<ShakeAnimator>();
    shake->shakeRadius = 0.5f;
    bool moved = false;
    for (int i = 0; i < 200; ++i) {
        Frame();
        // The move is added to the current position, shake offset included. A shake that put back
        // a stored absolute position would undo it and fail from the next frame on. It comes after
        // this pass's Frame, so the new home already counts at i = 100.
        if (i == 100) // other movement in between survives
            go->get_transform()->set_position(go->get_transform()->get_position() +
                                              Vector3(5, 0, 0));
        const Vector3 home = i >= 100 ? Vector3(6, 2, 3) : Vector3(1, 2, 3);
        const Vector3 at = go->get_transform()->get_position();
        // The small allowance covers float rounding from adding and removing offsets over 200
        // frames.
        ASSERT_LE(Length(at - home), 0.5f + 1e-4f) << "frame " << i;
        // Without this flag a shake that never moves anything would pass the distance check.
        moved = moved || Length(at - home) > 1e-5f;
    }
    EXPECT_TRUE(moved);
    // The target was left unset, so the component has filled in its own transform by now.
    EXPECT_EQ(shake->target, go->get_transform());
}

TEST_F(SmallSceneBehavioursTest, TheCameraListSkipsEmptySlotsAndSwitchesTheManagerOff) {
    auto main = Make("Camera3D");
    main->AddComponent<OndraEngine::Camera>();
    auto manager = main->AddComponent<PostProcessing::PostProcessManager>();
    ASSERT_TRUE(OndraEngine::IsAlive(manager));
    auto second = Make("CameraBehind3D")->AddComponent<OndraEngine::Camera>();
    auto third = Make("CameraFx")->AddComponent<OndraEngine::Camera>();
    auto holder = Make("PostProcessCameras");
    // The holder stays inactive until the manager and the cameras are set, so that the attaching
    // happens at SetActive(true) below and the count before it is a true baseline.
    holder->SetActive(false);
    auto attach = holder->AddComponent<PostProcessCameraAttach>();
    attach->manager = manager;
    // Slot 1 is left empty on purpose, between two filled ones: skipping it must not end the walk
    // or change the order.
    attach->cameras = ferrox::ArrayRef<ferrox::Ref<OndraEngine::Camera>>::New(3);
    attach->cameras[0] = second;
    attach->cameras[2] = third;
    // The manager may already list cameras of its own, so the checks below count from here and not
    // from zero.
    const size_t before = manager->AttachedCameras().size();
    holder->SetActive(true);
    const auto attached = manager->AttachedCameras();
    // An assertion that stops the test, because the next lines index into the list.
    ASSERT_EQ(attached.size(), before + 2);
    EXPECT_EQ(attached[before], second);
    EXPECT_EQ(attached[before + 1], third);
    EXPECT_FALSE(manager->get_enabled());

    // Without a manager nothing happens.
    auto lone = Make("Lone");
    // Filled while inactive, as above, but with the manager left null.
    lone->SetActive(false);
    lone->AddComponent<PostProcessCameraAttach>()->cameras = attach->cameras;
    EXPECT_EQ(Raised([&] { lone->SetActive(true); }), "");
}

TEST_F(SmallSceneBehavioursTest, ThePictureIsAQuarterOfTheScreenAndAtLeastOnePixel) {
    using Vorn::Tarnwick::UIIoC::Game::Common::BlurUpdater;
    struct Case {
        int screen;
        int picture;
    };
    // A whole-number division by four with a floor of one: 7 / 4 gives 1, while 3 / 4 and 0 / 4
    // give 0 and are raised to 1. A picture of zero pixels would be no usable size.
    for (const Case& c :
         {Case{2048, 512}, Case{1536, 384}, Case{7, 1}, Case{4, 1}, Case{3, 1}, Case{0, 1}})
        EXPECT_EQ(BlurUpdater::PictureSize(c.screen), c.picture) << c.screen;
}

} // namespace TARNWICK_TEST_UNIT
