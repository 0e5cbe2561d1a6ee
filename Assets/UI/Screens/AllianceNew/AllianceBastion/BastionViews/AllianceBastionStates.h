// The alliance base screen's state: the titled screen over a new screen view model per visit,
// beside a machine that opens the war schedule dialog on its start event and leaves it on its
// exit event.
#pragma once

#include "Foundation/DI/Container.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

// What the container's "AllianceBastionUIState" is; resolves "ScheduleDialogUIState" now.
ferrox::Ref<System::Object> BuildAllianceBastionState(DI::Container* c);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
