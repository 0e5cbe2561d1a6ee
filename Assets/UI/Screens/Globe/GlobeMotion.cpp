/*
 * Works out the globe's turning, zoom and spot visibility from plain numbers and vectors, without
 * touching a scene object. Drag and Pinch turn finger movement into speeds and zoom progress, and
 * Step then spends the speeds on the two angles frame by frame. CentreOn sets the angles directly.
 * The free functions keep no state: their results depend on their arguments alone.
 */
#include "UI/Screens/Globe/GlobeMotion.h"

#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::Globe {

using OndraEngine::Vector2;
using OndraEngine::Vector3;

namespace {
float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
} // namespace

// 800 loses ceil(440 / 360) = 2 turns and becomes 80; -30 gains one turn and becomes 330.
float GlobeMotion::WrapAngleH(float angle) {
    // Whole turns at once: a long fast spin must not loop frame after frame.
    if (angle > 360.0f)
        angle -= 360.0f * std::ceil((angle - 360.0f) / 360.0f);
    else if (angle < 0.0f)
        angle += 360.0f * std::ceil(-angle / 360.0f);
    return angle;
}

float GlobeMotion::GetAngleBetweenVectors(Vector3 rhs, Vector3 lhs) {
    const float angle = Vector3::Angle(rhs, lhs);
    return Vector3::Cross(rhs, lhs).y >= 0.0f ? -angle : angle;
}

float GlobeMotion::Elevation(Vector3 v) {
    const float angle = Vector3::Angle(v, Vector3(v.x, 0.0f, v.z));
    return v.y >= 0.0f ? angle : -angle;
}

void GlobeMotion::Step(float deltaTime) {
    angleH += deltaTime * rotSpeedH;
    angleV += deltaTime * rotSpeedV;
    angleH = WrapAngleH(angleH);
    angleV = Clamp(angleV, minLatitude, maxLatitude);
    rotSpeedH *= dampingCoef;
    rotSpeedV *= dampingCoef;
    ClampZoom();
}

void GlobeMotion::Drag(Vector3 from, Vector3 to, float deltaTime) {
    const Vector3 fa(from.x, 0.0f, from.z);
    const Vector3 fb(to.x, 0.0f, to.z);
    const float dV = Elevation(to) - Elevation(from);
    float dH = GetAngleBetweenVectors(fb, fa);
    if (from.y > ANGLE_THRESHOLD || from.y < -ANGLE_THRESHOLD || to.y > ANGLE_THRESHOLD ||
        to.y < -ANGLE_THRESHOLD)
        dH = 0.0f;
    // A frame without time has no speed to give.
    if (!(deltaTime > 0.0f))
        return;
    const float sH = dH / deltaTime;
    const float sV = dV / deltaTime;
    // A dH of 0 makes r1 infinite, so the drag counts as vertical and rotSpeedH keeps its value.
    // With dH = 2 and dV = 1, r2 is 2 and just rotSpeedH changes; with 3 and 2 both ratios stay
    // below the limit and both speeds change. If both parts are 0 the ratios are NaN, each
    // comparison fails and the old speeds stay.
    const float r1 = std::fabs(dV) / std::fabs(dH);
    const float r2 = std::fabs(dH) / std::fabs(dV);
    if (r1 <= DIAGONAL_RATIO && r2 <= DIAGONAL_RATIO) {
        rotSpeedH = sH;
        rotSpeedV = sV;
    } else if (r1 > DIAGONAL_RATIO) {
        rotSpeedV = sV;
    } else if (r2 > DIAGONAL_RATIO) {
        rotSpeedH = sH;
    }
}

void GlobeMotion::Pinch(const TouchStep& a, const TouchStep& b) {
    zoomProgress +=
        (Vector2::Distance(a.thisPos, b.thisPos) - Vector2::Distance(a.prevPos, b.prevPos)) *
        PINCH_SCALE;
    ClampZoom();
}

void GlobeMotion::CentreOn(float geoLat, float geoLon) {
    angleV = Clamp(-geoLat, minLatitude, maxLatitude);
    // Not wrapped here: a longitude of -120 gives -30, which the next Step turns into 330.
    angleH = geoLon + 90.0f;
}

void GlobeMotion::ClampZoom() {
    zoomProgress = Clamp(zoomProgress, 0.0f, 1.0f);
}

float CosDegrees(float degrees) {
    return std::cos(degrees * 0.017453292f);
}

SpotVisibility SpotVisibility::For(float dot, float partVisibleAngleCos,
                                   float fullVisibleAngleCos) {
    SpotVisibility out;
    // For limits of 80 and 60 degrees the cosines are 0.174 and 0.5, so a dot of 0.337 gives t =
    // 0.5. The two limits must differ, since their difference is the divisor.
    const float t = (dot - partVisibleAngleCos) / (fullVisibleAngleCos - partVisibleAngleCos);
    out.visibleScaleCoef = Clamp(t, 0.0f, 1.0f);
    out.invertScaleCoef = Clamp(1.0f - t, 0.0f, 1.0f);
    out.isTagVisible = dot > 0.0f;
    return out;
}

float FlashingCoef(float flashTime, float lowBound) {
    // 0.05, not 0.5: the wave runs mostly below the low bound, as the spots have always shone.
    return lowBound + (1.0f - lowBound) * (0.5f * std::sin(flashTime) + 0.05f);
}

EdgeTag EdgeTagOf(Vector3 camera, Vector3 spot, Vector3 forward) {
    // n is the normal of the plane through the centre, the camera and the spot. Crossing it with
    // the part of forward inside that plane gives a direction square to the view, on the spot's
    // side. A direction of (1, 0, 0) gives an angle of -90.
    const Vector3 n = Vector3::Normalize(Vector3::Cross(spot, camera));
    const Vector3 q = forward - n * Vector3::Dot(forward, n);
    EdgeTag tag;
    tag.direction = Vector3::Normalize(Vector3::Cross(n, q));
    const Vector3 up = Vector3::up();
    tag.angle = Vector3::Angle(up, tag.direction);
    if (Vector3::Cross(up, tag.direction).z < 0.0f)
        tag.angle = -tag.angle;
    return tag;
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Globe
