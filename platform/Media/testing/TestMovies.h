// Movie files for tests, made at test time by FFmpeg's command-line tool (scripts/install-deps
// installs it): grey frames, each brighter than the one before (the luma of frame N is 60 N),
// with or without a tone.
#pragma once

#include <cstdlib>
#include <string>

namespace Tarnwick::Platform::Testing {

// Writes an MPEG-4 movie of `seconds` at `fps` frames a second, every frame a key frame; false
// when the tool is missing or failed.
inline bool MakeTestMovie(const std::string& path, int width, int height, int fps, int seconds) {
    const std::string command =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i \"color=c=black:s=" +
        std::to_string(width) + "x" + std::to_string(height) + ":r=" + std::to_string(fps) +
        ":d=" + std::to_string(seconds) +
        ",format=yuv420p,geq=lum='N*60':cb=128:cr=128\" -c:v mpeg4 -q:v 2 -g 1 \"" + path + "\"";
    return std::system(command.c_str()) == 0;
}

// The same movie with a sound track: a sine tone of `hertz` at 48,000 frames a second, mono,
// AAC, as long as the picture.
inline bool MakeTestMovieWithTone(const std::string& path, int width, int height, int fps,
                                  int seconds, int hertz) {
    const std::string command =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i \"color=c=black:s=" +
        std::to_string(width) + "x" + std::to_string(height) + ":r=" + std::to_string(fps) +
        ":d=" + std::to_string(seconds) +
        ",format=yuv420p,geq=lum='N*60':cb=128:cr=128\" -f lavfi -i \"sine=frequency=" +
        std::to_string(hertz) + ":sample_rate=48000:duration=" + std::to_string(seconds) +
        "\" -c:v mpeg4 -q:v 2 -g 1 -c:a aac -b:a 96k \"" + path + "\"";
    return std::system(command.c_str()) == 0;
}

} // namespace Tarnwick::Platform::Testing
