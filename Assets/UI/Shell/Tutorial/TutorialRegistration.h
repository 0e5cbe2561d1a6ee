// TutorialRegistration: the four overlays' shared view models (one instance for the container
// and its children; the arrow and the highlight follow the container's timer) and the
// injections that hand them to their views. TutorialBridgeCommands gives the tutorial bridge
// (Game/Model/Play/Tutorial.h) its five commands over the shell's tutorial commands, each
// resolved from the container when it is invoked.
#pragma once

#include "Foundation/DI/Container.h"
#include "Game/Model/Play/Tutorial.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Tutorial {

namespace TutorialRegistration {
void Register(const ferrox::Ref<DI::Container>& container);
}

struct TutorialBridgeCommands {
    ferrox::Ref<Tarnwick::Game::Play::ShowTutorialDialogCommand> showDialog;
    ferrox::Ref<Tarnwick::Game::Play::ShowTutorialArrowCommand> showArrow;
    ferrox::Ref<Tarnwick::Game::Play::ShowTutorialBlinkCommand> showBlink;
    ferrox::Ref<Tarnwick::Game::Play::ShowTutorialTextboxCommand> showTextbox;
    ferrox::Ref<Tarnwick::Game::Play::HideTutorialTextboxCommand> hideTextbox;

    static TutorialBridgeCommands From(const ferrox::Ref<DI::Container>& container);
};

void RegisterTutorialClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Tutorial
