// Registers the widget kit's classes (global script namespace) in an image.
#pragma once

#include "ferrox/runtime/Class.h"

void RegisterWidgetKitClasses(ferrox::Image& image);
