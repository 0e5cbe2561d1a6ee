/*
 * Passes test frames straight to the running capture's handler, on the calling thread; without one
 * they are dropped.
 */
#include "Camera/CameraFake.h"

namespace Tarnwick::Platform {

bool CameraFake::DeliverFrame(const CameraFrame& frame) {
    if (!running || !frameHandler)
        return false;
    frameHandler(frame);
    return true;
}

CameraFake& GetCameraFake() {
    static CameraFake camera;
    return camera;
}

} // namespace Tarnwick::Platform
