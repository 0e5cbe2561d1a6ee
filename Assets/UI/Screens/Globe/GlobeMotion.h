// The globe's motion and its spots' visibility as plain maths, so the view and the spots only
// move transforms: the two angles with their inertia, the drag and pinch rules, the centring,
// and how much of a spot's info and tag shows for the angle it faces away from the camera.
#pragma once

#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

// One touch of a drag: its screen position now and one step before.
struct TouchStep {
    OndraEngine::Vector2 thisPos;
    OndraEngine::Vector2 prevPos;
};

struct GlobeMotion {
    // Height (world units, in the turning joint's space) above or below which a touched point
    // never turns the globe sideways.
    static constexpr float ANGLE_THRESHOLD = 0.44f;
    // A drag counts as mainly vertical or horizontal beyond this ratio of its two parts.
    static constexpr float DIAGONAL_RATIO = 1.618f;
    // Zoom progress per screen unit of pinch.
    static constexpr float PINCH_SCALE = 0.001f;

    float angleH = 0.0f;
    float angleV = -23.0f;
    float rotSpeedH = 0.0f;
    float rotSpeedV = 0.0f;
    float zoomProgress = 0.0f;
    float dampingCoef = 0.9f;
    float maxLatitude = 60.0f;
    float minLatitude = -60.0f;

    // Into [0, 360]; 360 itself stays.
    static float WrapAngleH(float angle);
    // Degrees between the two, negative when the y of rhs × lhs is 0 or more.
    static float GetAngleBetweenVectors(OndraEngine::Vector3 rhs, OndraEngine::Vector3 lhs);
    // Degrees between v and its projection on the horizontal plane, negative below it.
    static float Elevation(OndraEngine::Vector3 v);

    // One frame: the angles follow the speeds, wrap and clamp; the speeds decay once.
    void Step(float deltaTime);
    // A drag between two touched points of the globe, each in the turning joint's space.
    void Drag(OndraEngine::Vector3 from, OndraEngine::Vector3 to, float deltaTime);
    // Two touches: spreading zooms in; the progress stays in [0, 1].
    void Pinch(const TouchStep& a, const TouchStep& b);
    // Faces the globe at a spot's latitude and longitude; the speeds are kept.
    void CentreOn(float geoLat, float geoLon);
    void ClampZoom();
};

// What shows of a spot for the cosine of the angle between its outward direction and the
// direction to the camera.
struct SpotVisibility {
    float visibleScaleCoef = 1.0f;
    float invertScaleCoef = 0.0f;
    bool isTagVisible = false;

    static SpotVisibility For(float dot, float partVisibleAngleCos, float fullVisibleAngleCos);
};

// The cosine of an angle in degrees, as the spots compute it (degrees × 0.017453292).
float CosDegrees(float degrees);

// The flashing of a never-opened location at flash time t (radians of the wave).
float FlashingCoef(float flashTime, float lowBound);

// Where a spot behind the globe puts its tag on the outline: the direction from the centre
// (unit length) and the tag's turn in degrees. camera and spot are relative to the centre.
struct EdgeTag {
    OndraEngine::Vector3 direction;
    float angle = 0.0f;
};
EdgeTag EdgeTagOf(OndraEngine::Vector3 camera, OndraEngine::Vector3 spot,
                  OndraEngine::Vector3 forward);

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe
