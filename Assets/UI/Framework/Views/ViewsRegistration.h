// Registers the classes of the view layer (views, bindings, delayed calls) in an image.
#pragma once

#include "ferrox/runtime/Class.h"

namespace Vorn::Tarnwick::UIIoC::Common::Views {

void RegisterViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Common::Views
