// A self-running busy indicator: a circle moves right across the panel's clip area at Speed
// units per second and starts again just outside its left edge once it has fully left the right
// one; once per BlinkPeriod a second, stationary circle jumps to where the moving one is.
#pragma once

#include "UI/Widgets/UIWidget.h"
#include "engine-api/Behaviours/FerroxBehaviour.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Marquee {

inline constexpr const char* kMarqueeNamespace = "Vorn.Tarnwick.UIIoC.Game.Common.Marquee";

#define VORN_MARQUEE_FIELDS(F)                                                                     \
    F(ferrox::Ref<UIPanel>, Panel, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<UIWidget>, MovingCircle, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIWidget>, StationaryCircle, ferrox::kFieldPublic)                               \
    F(float, Speed, ferrox::kFieldPublic)                                                          \
    F(float, BlinkPeriod, ferrox::kFieldPublic)                                                    \
    F(float, _blinkTime, ferrox::kFieldPrivate)

class Marquee final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(Marquee, OndraEngine::FerroxBehaviour)
public:
    VORN_MARQUEE_FIELDS(FERROX_DECLARE_FIELD)
    Marquee() = default;
    void OnEnable();
    void Update();
    // Just outside the left edge of the visible area.
    void MoveToVeryLeft();
    // One frame of dt seconds (Update with the engine's frame time).
    void Advance(float dt);
};

void RegisterMarqueeClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Marquee
