/*
 * Tracks the pan speed and zoom of a map seen through a viewport. Define sets the sizes and scale
 * range, the move methods turn finger movement into speed or scale, FixedStep fades the speed, and
 * Frame applies the result to a position that the caller keeps.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapMotion.h"

#include <algorithm>
#include <cmath>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace {
float Distance(MapPoint a, MapPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

float BastionMapMotion::Clamp(float value, float limit) {
    // A map smaller than the viewport on this axis has no room to move: centre it.
    if (limit < 0.0f)
        return 0.0f;
    return std::clamp(value, -limit, limit);
}

void BastionMapMotion::ComputeLimits() {
    // Half of the overhang: a 2000 wide map at scale 0.5 in an 800 wide viewport may move 100
    // either way.
    m_Limit.x = (m_MapWidth * m_Scale - m_ViewportWidth) * 0.5f;
    m_Limit.y = (m_MapHeight * m_Scale - m_ViewportHeight) * 0.5f;
}

MapPoint BastionMapMotion::Define(float viewportWidth, float viewportHeight, float mapWidth,
                                  float mapHeight, float maxScale, MapPoint position) {
    m_ViewportWidth = viewportWidth;
    m_ViewportHeight = viewportHeight;
    m_MapWidth = mapWidth;
    m_MapHeight = mapHeight;
    const float byWidth = mapWidth > 0.0f ? viewportWidth / mapWidth : 1.0f;
    const float byHeight = mapHeight > 0.0f ? viewportHeight / mapHeight : 1.0f;
    // The larger ratio makes the map cover both axes, but the cap at 1 stops it being enlarged to
    // do so.
    m_MinScale = std::min(std::max(byWidth, byHeight), 1.0f);
    // Keeps the range ordered, as std::clamp in Frame requires.
    m_MaxScale = std::max(maxScale, m_MinScale);
    m_Scale = m_MinScale;
    MapPoint placed;
    placed.x = Clamp(position.x, m_Limit.x);
    placed.y = m_Limit.y < 0.0f ? 0.0f : -m_Limit.y;
    return placed;
}

void BastionMapMotion::SingleMove(MapPoint prev, MapPoint now, float deltaTime) {
    // Also rejects NaN; the previous speed is kept.
    if (!(deltaTime > 0.0f))
        return;
    m_Speed.x = (now.x - prev.x) / deltaTime;
    m_Speed.y = (now.y - prev.y) / deltaTime;
}

void BastionMapMotion::DoubleMove(MapPoint prevA, MapPoint nowA, MapPoint prevB, MapPoint nowB) {
    // Spreading the fingers from 200 to 300 adds 0.1; Frame bounds the scale later.
    m_Scale += (Distance(nowA, nowB) - Distance(prevA, prevB)) * 0.001f;
}

void BastionMapMotion::FixedStep(float damp) {
    m_Speed.x *= damp;
    m_Speed.y *= damp;
}

MapPoint BastionMapMotion::Frame(MapPoint position, float deltaTime, bool pinTop) {
    // The scale must be bounded before the limits are computed from it.
    m_Scale = std::clamp(m_Scale, m_MinScale, m_MaxScale);
    ComputeLimits();
    MapPoint moved;
    moved.x = Clamp(position.x + m_Speed.x * deltaTime, m_Limit.x);
    moved.y = Clamp(position.y + m_Speed.y * deltaTime, m_Limit.y);
    if (pinTop)
        moved.y = m_Limit.y < 0.0f ? 0.0f : -m_Limit.y;
    return moved;
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
