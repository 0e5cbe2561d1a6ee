// The shade of a step card: SetShadeFactor hands a card (or a narrative panel) the factor that
// its override materials write as "_Factor" (1.0 lit, lower darker), and ActionCardShadeFactor
// animates that factor linearly over real time, sampled on every timer update. Shared by the
// PvE and PvP cards; nothing in it belongs to one of them.
#pragma once

#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Shell/Common/ShellDelegate.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::StepCards {

inline constexpr const char* kPvpStepCardsNamespace = "Vorn.Tarnwick.UIIoC.Game.Pvp.StepCards";

// (factor): receives each sampled factor.
VORN_SHELL_DELEGATE(SetShadeFactor, void, float)

#define VORN_ACTIONCARDSHADEFACTOR_FIELDS(F)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Pvp::StepCards::SetShadeFactor>, _sampler,        \
      ferrox::kFieldPrivate)                                                                       \
    F(float, _duration, ferrox::kFieldPrivate)                                                     \
    F(float, _from, ferrox::kFieldPrivate)                                                         \
    F(float, _to, ferrox::kFieldPrivate)                                                           \
    F(float, _startTime, ferrox::kFieldPrivate)

// Starting does not sample: the factor keeps its value until the first timer update. Each
// update samples t = elapsed / duration (clamped to 0..1) and finishes once the duration has
// passed; completing a started action jumps to the end value first.
class ActionCardShadeFactor final : public ::Vorn::UI::GameActions::ActionUpdatable {
    FERROX_CLASS(ActionCardShadeFactor, ::Vorn::UI::GameActions::ActionUpdatable)
public:
    VORN_ACTIONCARDSHADEFACTOR_FIELDS(FERROX_DECLARE_FIELD)
    ActionCardShadeFactor();
    ~ActionCardShadeFactor() override;
    // timer: the client-kit ITimer; duration in seconds of real time.
    static ferrox::Ref<ActionCardShadeFactor> New(ferrox::Ref<System::Object> timer,
                                                  ferrox::Ref<SetShadeFactor> sampler,
                                                  float duration, float from, float to);
    void Start() override;
    void Complete() override;
    void Update() override;
    // t, the normalised time: the sampler gets from + (to - from) * t.
    virtual void Sample(float t);
};

void RegisterCardShadeClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::StepCards
