// The bastion map's pan, zoom and inertia, apart from the view so that it can be stepped with
// made-up touches and frame times: a one-finger drag sets the pan speed, a pinch changes the
// scale by 0.001 per pixel of finger distance, every fixed step damps the speed, and every frame
// clamps the scale, recomputes the limits and moves the content within them. On an axis where
// the scaled map is smaller than the viewport (negative limits) the content is centred instead
// of being pushed to one bound.
#pragma once

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

struct MapPoint {
    float x = 0.0f;
    float y = 0.0f;
};

class BastionMapMotion {
public:
    // Viewport and map sizes at scale 1 (widget sizes); the scale opens at the smallest one that
    // still covers the viewport, at most 1. Returns the content position clamped into the limits
    // last computed, y pinned to the lower edge.
    MapPoint Define(float viewportWidth, float viewportHeight, float mapWidth, float mapHeight,
                    float maxScale, MapPoint position);
    // One-finger drag from `prev` to `now` over `deltaTime` seconds (a zero time keeps the speed).
    void SingleMove(MapPoint prev, MapPoint now, float deltaTime);
    // Two-finger drag: the scale grows with the change of the fingers' distance.
    void DoubleMove(MapPoint prevA, MapPoint nowA, MapPoint prevB, MapPoint nowB);
    // A fixed time step: the speed decays by `damp`.
    void FixedStep(float damp);
    // A frame: clamps the scale, recomputes the limits and moves `position` by the speed; with
    // `pinTop` the content stays at its lower y limit (the map's upper edge in view).
    MapPoint Frame(MapPoint position, float deltaTime, bool pinTop);

    float Scale() const { return m_Scale; }
    float MinScale() const { return m_MinScale; }
    float MaxScale() const { return m_MaxScale; }
    MapPoint Speed() const { return m_Speed; }
    // (left = right, bottom = top) half of the scaled map's overhang; negative when it is smaller.
    MapPoint Limit() const { return m_Limit; }

private:
    static float Clamp(float value, float limit);
    void ComputeLimits();

    float m_ViewportWidth = 0.0f;
    float m_ViewportHeight = 0.0f;
    float m_MapWidth = 0.0f;
    float m_MapHeight = 0.0f;
    MapPoint m_Limit;
    MapPoint m_Speed;
    float m_Scale = 1.0f;
    float m_MinScale = 1.0f;
    float m_MaxScale = 1.0f;
};

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
