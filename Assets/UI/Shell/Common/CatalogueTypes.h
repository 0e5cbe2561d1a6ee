// The rest of the shell's command catalogue, declared for the screens and overlays that
// register and call them: the region-locked dialog's commands, the tutorial overlays' commands
// and the simple item views' factories. Reference entities and the views' own types are handed
// over as objects; the tutorial's enumerations are the tutorial rules' own.
#pragma once

#include "UI/Shell/Common/ShellDelegate.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Model::Tutorial::Enums {
enum class UIElement : std::int32_t;
}
namespace Vorn::Tarnwick::Game::Model::Rules {
enum class DialogAgent : std::int32_t;
}

namespace Vorn::Tarnwick::UIIoC::Game::RegionLocked {
// (globe, location).
VORN_SHELL_DELEGATE(ShowRegionLockedDialogCommand, void, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Object>)
VORN_SHELL_DELEGATE(ExitFromRegionLockedDialogCommand, void)
} // namespace Vorn::Tarnwick::UIIoC::Game::RegionLocked

namespace Vorn::Tarnwick::UIIoC::Game::Common {
// (label, text, agent, isBlock, onClose).
VORN_SHELL_DELEGATE(ShowTutorialDialogCommand, void, ferrox::StringRef, ferrox::StringRef,
                    Tarnwick::Game::Model::Rules::DialogAgent, bool, ferrox::Ref<System::Action<>>)
// (element, id).
VORN_SHELL_DELEGATE(ShowTutorialArrowCommand, void,
                    Tarnwick::Game::Model::Tutorial::Enums::UIElement, ferrox::StringRef)
VORN_SHELL_DELEGATE(ShowTutorialBlinkCommand, void,
                    Tarnwick::Game::Model::Tutorial::Enums::UIElement, ferrox::StringRef)
// (text, anchor).
VORN_SHELL_DELEGATE(ShowTutorialTextboxCommand, void, ferrox::StringRef,
                    ferrox::Ref<OndraEngine::GameObject>)
VORN_SHELL_DELEGATE(HideTutorialTextboxCommand, void)
} // namespace Vorn::Tarnwick::UIIoC::Game::Common

namespace Vorn::Tarnwick::UIIoC::Game::Common::SimpleItems {
// (item, quantity, onClick taking the item) → the item's view model.
VORN_SHELL_DELEGATE(SimpleItemViewModelFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Object>, std::int32_t,
                    ferrox::Ref<System::Action<ferrox::Ref<System::Object>>>)
VORN_SHELL_DELEGATE(SimpleAgentItemViewModelFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Object>, std::int32_t,
                    ferrox::Ref<System::Action<ferrox::Ref<System::Object>>>)
VORN_SHELL_DELEGATE(SimpleGearItemViewModelFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Object>, std::int32_t,
                    ferrox::Ref<System::Action<ferrox::Ref<System::Object>>>)
// → a new item view.
VORN_SHELL_DELEGATE(SimpleItemViewFactory, ferrox::Ref<System::Object>)
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::SimpleItems

namespace Vorn::Tarnwick::UIIoC::Game::Common {
void RegisterCatalogueTypeClasses(ferrox::Image& image);
} // namespace Vorn::Tarnwick::UIIoC::Game::Common
