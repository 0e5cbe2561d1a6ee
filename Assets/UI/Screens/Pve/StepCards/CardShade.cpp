/*
 * Runs a timed change of one float and hands every value on the way to a delegate. New fills in
 * the whole action, Start stamps the clock, and Update turns the time since that stamp into a
 * position that Sample maps to a factor. Complete cuts the run short.
 */
#include "UI/Screens/Pve/StepCards/CardShade.h"

#include "UI/Framework/GameActions/EngineTime.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::Pvp::StepCards {

VORN_DESCRIBE_SHELL_DELEGATE(SetShadeFactor)

FERROX_DESCRIBE(ActionCardShadeFactor) {
    VORN_ACTIONCARDSHADEFACTOR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Sample, ferrox::kMethodVirtual);
}

ActionCardShadeFactor::ActionCardShadeFactor() = default;
ActionCardShadeFactor::~ActionCardShadeFactor() = default;

ferrox::Ref<ActionCardShadeFactor> ActionCardShadeFactor::New(ferrox::Ref<System::Object> timer,
                                                              ferrox::Ref<SetShadeFactor> sampler,
                                                              float duration, float from,
                                                              float to) {
    ferrox::Ref<ActionCardShadeFactor> action = ferrox::New<ActionCardShadeFactor>();
    action->Init(std::move(timer));
    action->_sampler = std::move(sampler);
    action->_duration = duration;
    action->_from = from;
    action->_to = to;
    return action;
}

void ActionCardShadeFactor::Start() {
    ActionUpdatable::Start();
    _startTime = ::Vorn::UI::GameActions::EngineTimeSlot().Get().RealtimeSinceStartup();
}

void ActionCardShadeFactor::Update() {
    // With duration 0.5, from 1.0 and to 0.4, an elapsed time of 0.25 gives t = 0.5 and a factor
    // of 0.7.
    const float elapsed =
        ::Vorn::UI::GameActions::EngineTimeSlot().Get().RealtimeSinceStartup() - _startTime;
    // A zero (or negative) duration is over at once: sample the end, never divide by it.
    const float t = _duration > 0.0f ? std::clamp(elapsed / _duration, 0.0f, 1.0f) : 1.0f;
    Sample(t);
    // Compares the unclamped time, after sampling, so the end value is delivered before the action
    // finishes.
    if (elapsed >= _duration)
        Finish();
}

void ActionCardShadeFactor::Sample(float t) {
    if (_sampler)
        _sampler->Invoke(_from + (_to - _from) * t);
}

void ActionCardShadeFactor::Complete() {
    // Read before the base call, which may change the state. An action that was not started leaves
    // the factor alone.
    if (actionState() == ::Vorn::UI::GameActions::ActionState::Started)
        Sample(1.0f);
    ActionUpdatable::Complete();
}

void RegisterCardShadeClasses(ferrox::Image& image) {
    ferrox::RegisterClass<SetShadeFactor>(image, kPvpStepCardsNamespace);
    ferrox::RegisterClass<ActionCardShadeFactor>(image, kPvpStepCardsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp::StepCards
