// The 3-D camera's steering on a real camera object with the widget kit's tweeners: the short
// tween rule, a Set stopping a tween without an end event, the linear horizontal field of view,
// Reset, and a destroyed camera (neutral answers, or the run time's null-reference error where
// the camera itself is needed).
#include "Camera/Camera.h"
#include "Core/BaseObject/Object.h"
#include "EngineApiTest.h"
#include "UI/Shell/Scene/CameraSteering.h"
#include "engine-api/Camera/Camera.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common {
namespace TARNWICK_TEST_UNIT {

using OndraEngine::Quaternion;
using OndraEngine::Vector3;

// The handlers below capture nothing, so they cannot reach the fixture and write to this static
// list instead. It outlives each test, which is why SetUp empties it.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Holds one object with a camera, three resting tweeners and the steering under test. Each end
// event leaves its own tag in Events(), so a test can compare which tweens ended, how often and in
// what order.
class SteeringTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Events().clear();
        go = OndraEngine::GameObject::New(S("Camera3D").Get());
        camera = go->AddComponent<OndraEngine::Camera>();
        // The scene's tweeners rest until the steering plays them.
        go->AddComponent<::TweenPosition>()->set_enabled(false);
        go->AddComponent<::TweenRotation>()->set_enabled(false);
        go->AddComponent<::TweenFOV>()->set_enabled(false);
        // Added last, when the camera and the tweeners it works with are already on the object.
        steering = go->AddComponent<CameraSteering>();
        ICameraSteering& s = *steering;
        s.add_onTweenedPos(SteeringTweened::Static([] { Events().push_back("pos"); }));
        s.add_onTweenedRot(SteeringTweened::Static([] { Events().push_back("rot"); }));
        s.add_onTweenedFOV(SteeringTweened::Static([] { Events().push_back("fov"); }));
    }
    void TearDown() override {
        // A test may have destroyed the object itself, so only a live one is destroyed here, and
        // before the base class takes the engine down.
        if (OndraEngine::IsAlive(go))
            OndraEngine::Object::DestroyImmediate(go.Get());
        EngineApiTest::TearDown();
    }
    // Goes past the script-side camera to the engine's own one, found by its instance ID. The
    // camera must still be alive, since the result of the cast is used at once.
    void SetAspect(float aspect) {
        dynamic_cast<::Camera*>(FindObjectByInstanceIDNoLock(camera->GetInstanceID()))
            ->SetAspect(aspect);
    }
    // A frame lasts about 0.02 s (see OnUpdateCarriesTheFrameDuration), so 40 frames are about 0.8
    // s.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    ferrox::Ref<OndraEngine::GameObject> go;
    ferrox::Ref<OndraEngine::Camera> camera;
    ferrox::Ref<CameraSteering> steering;
};

TEST_F(SteeringTest, ATweenToWhereTheCameraAlmostIsLastsAMillisecondAndStillEnds) {
    struct Case {
        float distance;
        float duration;
    };
    // Both cases ask for 0.5 s. A way of 0.005 is cut to 0.001 s, while 0.02 keeps the full time,
    // so the limit lies somewhere between the two.
    for (const Case& c : {Case{0.005f, 0.001f}, Case{0.02f, 0.5f}}) {
        SCOPED_TRACE(c.distance);
        Events().clear();
        // The case before left the camera at its own target; without this the second distance
        // would be measured from 1.005 and not from 1.
        steering->SetWorldPosition(Vector3(1, 2, 3));
        steering->TweenPosition(Vector3(1 + c.distance, 2, 3), 0.5f);
        EXPECT_FLOAT_EQ(steering->_tweenPos->duration, c.duration);
        // Playing runs the tween's first update at once: a millisecond's tween may already have
        // ended there (after a long last frame), a half-second one still runs.
        if (c.duration > 0.1f)
            EXPECT_TRUE(steering->_tweenPos->get_enabled());
        Frames(40);
        // Exactly one end in both cases: the shortened tween neither skips its event nor sends it
        // twice.
        EXPECT_EQ(Events(), std::vector<std::string>{"pos"});
        EXPECT_FLOAT_EQ(steering->GetWorldPosition().x, 1 + c.distance);
    }
}

TEST_F(SteeringTest, RotationAndFieldOfViewTweensReachTheirTargetsAndReportTheirEnds) {
    camera->set_fieldOfView(60);
    steering->TweenFOV(30, 0.1f);
    steering->TweenRotation(Quaternion::Euler(0, 90, 0), 0.1f);
    // The tween starts from the lens the camera has at the call, here the 60 set above.
    EXPECT_FLOAT_EQ(steering->_tweenFOV->from, 60.0f);
    Frames(20);
    // The ends come in the order the tweens were started, not in the order SetUp added the
    // components, where the rotation is before the field of view.
    EXPECT_EQ(Events(), (std::vector<std::string>{"fov", "rot"}));
    EXPECT_FLOAT_EQ(steering->GetVFov(), 30.0f);
    EXPECT_NEAR(steering->GetWorldRotation().eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(SteeringTest, ASetDuringATweenStopsItAndNoEndFollows) {
    steering->TweenPosition(Vector3(10, 0, 0), 1.0f);
    // About 0.1 s into a tween of 1 s, so the camera is on its way when the Set comes.
    Frames(5);
    steering->SetWorldPosition(Vector3(0, 5, 0));
    EXPECT_FALSE(steering->_tweenPos->get_enabled());
    // About 1.6 s, well past the tween's planned end: a tween still running would have moved x
    // towards 10 and left a "pos".
    Frames(80);
    EXPECT_TRUE(Events().empty());
    EXPECT_FLOAT_EQ(steering->GetWorldPosition().y, 5.0f);
    EXPECT_FLOAT_EQ(steering->GetWorldPosition().x, 0.0f);

    // The same rule for the lens: 70 must stay, neither pulled on to 20 nor followed by a "fov".
    steering->TweenFOV(20, 1.0f);
    Frames(2);
    steering->SetVFov(70);
    Frames(80);
    EXPECT_TRUE(Events().empty());
    EXPECT_FLOAT_EQ(steering->GetVFov(), 70.0f);
}

TEST_F(SteeringTest, TheHorizontalFieldOfViewScalesLinearlyByTheAspect) {
    // Setting divides by the aspect and reading multiplies by it: at 1.5, a horizontal 90 gives 90
    // / 1.5 = 60, and a vertical 60 reads as 60 * 1.5 = 90. Only setting replaces a tiny aspect by
    // 1; reading uses it as it is, so 0.001 gives 0.06 and 0 gives 0.
    struct Case {
        float aspect;
        float setHorizontal;
        float wantVertical;
        float wantHorizontalOf60;
    };
    // An aspect of at most 0.001 counts as 1 when setting.
    for (const Case& c : {Case{1.5f, 90, 60, 90}, Case{0.0f, 90, 90, 0},
                          Case{0.001f, 90, 90, 0.06f}, Case{2.0f, 50, 25, 120}}) {
        SCOPED_TRACE(c.aspect);
        SetAspect(c.aspect);
        EXPECT_FLOAT_EQ(steering->GetAspect(), c.aspect);
        steering->SetHFov(c.setHorizontal);
        EXPECT_FLOAT_EQ(camera->get_fieldOfView(), c.wantVertical);
        // Set on the camera directly, so the reading below does not depend on what SetHFov left.
        camera->set_fieldOfView(60);
        EXPECT_FLOAT_EQ(steering->GetHFov(), c.wantHorizontalOf60);
    }
}

TEST_F(SteeringTest, ResetPutsTheCameraAtTheOriginWithItsDefaultLens) {
    steering->SetWorldPosition(Vector3(4, 5, 6));
    steering->SetWorldRotation(Quaternion::Euler(10, 20, 30));
    camera->set_nearClipPlane(3);
    camera->set_fieldOfView(20);
    // Left running on purpose: Reset has to stop it, or it would carry the camera away from the
    // origin again.
    steering->TweenPosition(Vector3(9, 9, 9), 1.0f);
    steering->Reset();
    EXPECT_FALSE(steering->_tweenPos->get_enabled());
    const Vector3 at = steering->GetWorldPosition();
    EXPECT_EQ(at.x + at.y + at.z, 0.0f);
    const Quaternion r = steering->GetWorldRotation();
    // A quaternion with w = 1 is no rotation at all; w is the cosine of half the angle.
    EXPECT_NEAR(r.w, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(camera->get_nearClipPlane(), 0.2f);
    EXPECT_FLOAT_EQ(camera->get_fieldOfView(), 60.0f);
    // About 1.2 s, longer than the stopped tween would have lasted, so a late end event would
    // show.
    Frames(60);
    EXPECT_TRUE(Events().empty());
}

TEST_F(SteeringTest, OnUpdateCarriesTheFrameDuration) {
    std::vector<float> seen;
    // The handler cannot capture the local list, so it goes through a static pointer. The pointer
    // is set in a statement of its own because a static's initialiser runs only once, while the
    // list is new on each run.
    static std::vector<float>* s_seen = nullptr;
    s_seen = &seen;
    auto handler = SteeringUpdate::Static([](float dt) { s_seen->push_back(dt); });
    steering->add_onUpdate(handler);
    Frames(2);
    // Takes the same delegate that was added. The list dies with this test, so the handler must be
    // off before any later frame.
    steering->remove_onUpdate(handler);
    Frames(2);
    ASSERT_EQ(seen.size(), 2u);
    // Only the second frame's duration is checked; the first is just counted.
    EXPECT_NEAR(seen[1], 0.02f, 1e-4f);
}

TEST_F(SteeringTest, ADestroyedCameraObjectAnswersNeutrallyAndTweensNothing) {
    steering->SetWorldPosition(Vector3(1, 2, 3));
    // The engine objects go, but the steering reference is still held, so the calls below reach a
    // steering whose object is destroyed.
    OndraEngine::Object::DestroyImmediate(go.Get());
    EXPECT_EQ(Raised([&] {
                  const Vector3 at = steering->GetWorldPosition();
                  EXPECT_EQ(at.x + at.y + at.z, 0.0f);
                  steering->TweenFOV(10, 1);
                  steering->TweenPosition(Vector3(5, 5, 5), 1);
                  steering->SetWorldPosition(Vector3(5, 5, 5));
                  steering->SetHFov(10);
                  steering->Reset();
                  EXPECT_EQ(steering->GetVFov(), 0.0f);
                  EXPECT_EQ(steering->GetHFov(), 0.0f);
                  EXPECT_EQ(steering->GetAspect(), 0.0f);
                  EXPECT_EQ(steering->GetWorldRotation().w, 1.0f);
                  EXPECT_EQ(steering->CameraTransform(), nullptr);
                  const Vector3 forward = steering->GetForwardDirection();
                  // An unrotated camera would look along z = 1, so zero shows that no direction
                  // was made up from a default rotation.
                  EXPECT_EQ(forward.z, 0.0f);
                  steering->SetNearPlane(1);
              }),
              "");
    // The conversions need the camera: the run time's error, not a crash.
    EXPECT_EQ(Raised([&] { steering->WorldToScreenPosition(Vector3(0, 0, 1)); }),
              "System.NullReferenceException: ");
    EXPECT_EQ(Raised([&] { steering->GetNearPlane(); }), "System.NullReferenceException: ");
    // The object is already destroyed, so TearDown gets nothing to destroy.
    go = nullptr;
}

TEST_F(SteeringTest, AMissingCameraOnALiveSteeringRaisesWhereTheCameraIsNeeded) {
    // Only the camera component goes; the object and its steering live on. TweenFOV and GetVFov,
    // quiet in the test above, therefore raise here.
    OndraEngine::Object::DestroyImmediate(camera.Get());
    EXPECT_EQ(Raised([&] { steering->TweenFOV(10, 1); }), "System.NullReferenceException: ");
    EXPECT_EQ(Raised([&] { steering->GetVFov(); }), "System.NullReferenceException: ");
    EXPECT_EQ(Raised([&] { steering->ScreenToWorldNearPosition(OndraEngine::Vector2(1, 1)); }),
              "System.NullReferenceException: ");
    // These test for the camera themselves; position and rotation still work.
    EXPECT_EQ(Raised([&] {
                  steering->SetVFov(10);
                  steering->SetHFov(10);
                  steering->SetFarPlane(10);
                  steering->Reset();
                  steering->SetWorldPosition(Vector3(0, 1, 0));
              }),
              "");
    EXPECT_FLOAT_EQ(steering->GetWorldPosition().y, 1.0f);
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::Tarnwick::UIIoC::Game::Common
