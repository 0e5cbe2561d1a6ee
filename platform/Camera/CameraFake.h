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
};

struct CameraFrame {
    int width = 0, height = 0;
    std::vector<unsigned char> bgra; // rows top to bottom
};

class CameraFake {
public:
    std::vector<CameraDevice> devices;
    // 0 not decided, 1 authorised, 2 refused.
    int videoAuthorization = 1;
    int audioAuthorization = 1;
    // The running capture's frame handler (set by the capture when it starts).
    std::function<void(const CameraFrame&)> frameHandler;
    bool running = false;
    // Delivers a frame to the running capture; false when none runs.
    bool DeliverFrame(const CameraFrame& frame);
};

CameraFake& GetCameraFake();

} // namespace Tarnwick::Platform
