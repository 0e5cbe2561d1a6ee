// Registers the classes of the view-model layer and the UI state machines in an image.
#pragma once

#include "ferrox/runtime/Class.h"

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels {

void RegisterViewModelClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels
