// How a stat item opens the stat effects dialog over the player profile or the in-game
// distribution: the show and exit events, their dispatching delegates and the dialog's state
// factory.
#pragma once

#include "Foundation/DI/Container.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "ferrox/runtime/Declare.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::StatEffects {

inline constexpr const char* kStatEffectsNamespace = "Vorn.Tarnwick.UIIoC.Game.StatEffects";

#define VORN_EVTSHOWSTATEFFECTS_FIELDS(F)                                                          \
    F(::Vorn::Tarnwick::Game::Model::Enums::CoreStat, stat, ferrox::kFieldPublic)
class EvtShowStatEffects final : public System::Object {
    FERROX_CLASS(EvtShowStatEffects, System::Object)
public:
    VORN_EVTSHOWSTATEFFECTS_FIELDS(FERROX_DECLARE_FIELD)
    EvtShowStatEffects() = default;
};

class EvtExitFromStatEffects final : public System::Object {
    FERROX_CLASS(EvtExitFromStatEffects, System::Object)
public:
    EvtExitFromStatEffects() = default;
};

// Dispatches a new EvtShowStatEffects for the stat to "UINavigation".
VORN_SHELL_DELEGATE(ShowStatEffects, void, ::Vorn::Tarnwick::Game::Model::Enums::CoreStat)
// Dispatches a new EvtExitFromStatEffects to "UINavigation".
VORN_SHELL_DELEGATE(ExitFromStatEffects, void)
// (close): the stat effects dialog's state, started by EvtShowStatEffects.
VORN_SHELL_DELEGATE(StatEffectsUIStateFactory, ferrox::Ref<System::Object>,
                    ferrox::Ref<System::Action<>>)

namespace StatEffectsDispatchers {
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace StatEffectsDispatchers

void RegisterStatEffectsEventClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::StatEffects
