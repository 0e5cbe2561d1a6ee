// On a screen's text input (its object carries the box the event camera hits): a tap gives the
// input the focus, so that the keyboard types into it. The kit's input takes no focus from a
// touch of its own. (The alliance screens' fields took taps first; the nickname's uses it too.)
#pragma once

#include "engine-api/Behaviours/FerroxBehaviour.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

class InputFocusOnTap final : public OndraEngine::FerroxBehaviour {
    FERROX_CLASS(InputFocusOnTap, OndraEngine::FerroxBehaviour)
public:
    InputFocusOnTap() = default;
    // What the event camera sends on a tap: the input on this object becomes the focused one
    // (the one before it loses the focus); nothing without an input or while it is disabled.
    void OnClick();
};

void RegisterInputFocusOnTapClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
