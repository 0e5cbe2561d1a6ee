// The deployment screens' UI states: "StructureDeploymentUIState" (the titled screen beside a
// machine that opens the keycard and soldier dialogs and the upgrade screen over it) and
// "HQDeploymentUIState" (the same with the upgrade screen only).
#pragma once

#include "Foundation/DI/Container.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// Each resolves its sub-screens' states now.
ferrox::Ref<System::Object> BuildStructureDeploymentState(DI::Container* c);
ferrox::Ref<System::Object> BuildHQDeploymentState(DI::Container* c);
// Both states under their names.
void RegisterDeploymentStates(DI::Container* container);
// The machines beside the screens: from idle each opening event enters its state and is then
// handed to it; that state's exit event returns to idle. The headquarters has the upgrade only.
ferrox::Ref<System::Object> BuildStructureDeploymentMachine(ferrox::Ref<System::Object> keycard,
                                                            ferrox::Ref<System::Object> soldier,
                                                            ferrox::Ref<System::Object> upgrade);
ferrox::Ref<System::Object> BuildHQDeploymentMachine(ferrox::Ref<System::Object> upgrade);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
