// Platform stand-in: the cameras of the headless host, a fake: a list of devices (name, facing,
// frame-rate ranges, the presets a session can use), the capture authorisation, and frames a
// test hands to the open capture's delegate.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Tarnwick::Platform {

struct FrameRateRange {
    double minRate = 1, maxRate = 30;
};

struct CameraDevice {
    std::string name;
    bool frontFacing = false;
    std::vector<FrameRateRange> ranges = {{1, 30}};
    // Preset widths the session can use (352, 640, 1280, 1920).
    std::vector<int> presetWidths = {352, 640, 1280, 1920};
    // Whether the device answers its active format (whose frame-rate ranges are `ranges`).
    bool hasActiveFormat = true;
    // Whether the device can be locked for configuration.
    bool lockable = true;
    // Whether a device input can be made for it.
    bool inputAvailable = true;
};

struct CameraFrame {
    int width = 0, height = 0;
    std::vector<unsigned char> bgra; // rows top to bottom
};

class CameraFake {
public:
    std::vector<CameraDevice> devices;
    // The platform's authorisation status per media kind: 0 not determined, 1 restricted,
    // 2 denied, 3 authorised; a system without the query has no status at all.
    int videoStatus = 3;
    int audioStatus = 3;
    bool hasAuthorizationQuery = true;
    // The running capture's frame handler (set by the capture when it starts).
    std::function<void(const CameraFrame&)> frameHandler;
    bool running = false;
    // Delivers a frame to the running capture; false when none runs.
    bool DeliverFrame(const CameraFrame& frame);
};

CameraFake& GetCameraFake();

} // namespace Tarnwick::Platform
