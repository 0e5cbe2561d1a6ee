// The deployment screens' UI states: "StructureDeploymentUIState" (the titled screen beside a
// machine that opens the keycard and soldier dialogs and the upgrade screen over it) and
// "HQDeploymentUIState" (the same with the upgrade screen only).
#pragma once

#include "Foundation/DI/Container.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// Each resolves its sub-screens' states now.
ferrox::Ref<System::Object> BuildStructureDeploymentState(DI::Container* c);
ferrox::Ref<System::Object> BuildHQDeploymentState(DI::Container* c);
// Both states under their names, and the two slot view factories their lists use.
void RegisterDeploymentStates(DI::Container* container);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
