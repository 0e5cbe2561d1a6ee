// Platform stand-in: the video assets and the player clock of the headless host, a fake: assets
// by URL (playable or not, a failing track load, a natural size, a duration and decoded frames
// with presentation times) and a player whose clock a test sets.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Tarnwick::Platform {

struct VideoFrameFake {
    double time = 0; // presentation time, seconds
    int width = 0, height = 0;
    std::vector<unsigned char> bgra;
};

struct VideoAssetFake {
    bool playable = true;
    bool tracksFail = false;
    int naturalWidth = 0, naturalHeight = 0;
    double duration = 0; // seconds; negative: indefinite
    std::vector<VideoFrameFake> frames;
};

struct MediaFake {
    std::map<std::string, VideoAssetFake> assets;
    double playerTime = 0; // the player's clock, seconds
};

MediaFake& GetMediaFake();

} // namespace Tarnwick::Platform
