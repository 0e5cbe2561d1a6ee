#pragma once
// Pass state objects for the OpenGL ES devices: the resolved blend, depth, raster and
// stencil states described in the devices' descriptor types and made by the current device.
// Other devices get null handles.

#include "Shaders/Glazework/Pass.h"

namespace Glazework {

class GLESPassStateObjects final : public PassStateObjects {
public:
    DeviceStateHandles Create(const ResolvedPassStates& states) override;
};

} // namespace Glazework
