// "UINavigation": the one state machine of the whole interface. Its top level walks through
// start-up, the start-up download, faction selection and the game; the game runs, side by
// side, the history seed, the main bar, the screen machine "Screen3DState" (one screen open at
// a time, each wrapped so that entering it sets the main bar and starts its analytics
// feature), the main-bar dialog machine and the super-dialog machine (at most one dialog each).
#pragma once

#include "Foundation/DI/Container.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "engine-api/Objects/Object.h"

namespace Vorn::Tarnwick::Services::Analytics {
enum class GameFeature : std::int32_t;
}

namespace Vorn::Tarnwick::UIIoC::Common::Fsm {
class Fsm;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {

namespace UINavigationRegistration {

// A dialog of a library above the shell that the super-dialog machine holds beside its own (the
// shell cannot name that dialog's state factory or start event): the hook adds the dialog's
// state to `machine`, entered on its start event from any state, with `hide` as the close action
// that leaves it. Each library adds its hook, fixed in its code, when its classes are
// registered; a hook already added is kept once. Hooks run, in the order added, each time a
// super-dialog machine is built.
using SuperDialogHook = void (*)(DI::Container* c, UIIoC::Common::Fsm::Fsm* machine,
                                 CloseAction hide);
void AddSuperDialog(SuperDialogHook hook);

// The back stack, the commands, "UINavigation" (one shared instance) and its three sub-machines.
// The named states and state factories of the screens must be registered before anything
// resolves "UINavigation".
void Register(const ferrox::Ref<DI::Container>& container);

// The screen state followed by a state whose enter sets the main bar (mode, header and footer,
// notifications) and starts the analytics feature, and whose exit ends that feature.
ferrox::Ref<System::Object> WrapScreenState(const ferrox::Ref<DI::Container>& c,
                                            ferrox::Ref<System::Object> state,
                                            MainBarMode mainbarMode, bool headerVisible,
                                            bool footerVisible, bool notificationsVisible,
                                            Services::Analytics::GameFeature feature);

// Empty states under the names and factories of the screens that are not built yet
// (VORN_STOOD_IN_SCREEN_STATES, VORN_STOOD_IN_STATE_FACTORIES): the machine then reaches them and
// shows nothing there. Built screens register their own; the main bar registers its commands.
void RegisterScreenStandIns(const ferrox::Ref<DI::Container>& container);

} // namespace UINavigationRegistration

void RegisterUINavigationClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
