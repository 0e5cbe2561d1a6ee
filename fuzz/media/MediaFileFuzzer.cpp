// The media kit's movie reader on outside bytes: a mode byte (bit 0: seek to the middle of the
// track and read again; bit 1: read the sound track too), then a movie file, opened from disk as
// the players open theirs, probed and decoded frame by frame. A refused file is an answer; an
// opened one must describe a video of sensible size, and every frame must be of the size it
// says, with its pixels all there; the sound comes in whole stereo frames at finite times.
#include "Media/MediaFile.h"
#include "Media/MovieAudio.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// One file for the process, written anew for each input and removed at exit.
struct InputFile {
    std::string path;
    InputFile() {
        const char* dir = std::getenv("TMPDIR");
        path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/fuzz_media_file." +
               std::to_string(getpid());
    }
    ~InputFile() { std::remove(path.c_str()); }
};

const std::string& InputPath() {
    static const InputFile file;
    return file.path;
}

bool WriteInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// Reads up to `limit` frames, each checked against its own size.
void ReadSome(Tarnwick::Platform::MediaFile& movie, int limit) {
    Tarnwick::Platform::VideoFrame frame;
    for (int i = 0; i < limit && movie.ReadFrame(frame); ++i) {
        if (frame.width <= 0 || frame.height <= 0 ||
            frame.bgra.size() != std::size_t(frame.width) * std::size_t(frame.height) * 4u ||
            !std::isfinite(frame.time))
            std::abort();
    }
}

// Reads up to `limit` chunks of the sound track at 44,100 frames a second.
void ReadSomeSound(int limit) {
    std::string error;
    std::unique_ptr<Tarnwick::Platform::MovieAudio> audio =
        Tarnwick::Platform::MovieAudio::Open(InputPath(), 44100, error);
    if (audio == nullptr) {
        if (error.empty())
            std::abort();
        return;
    }
    std::vector<float> stereo;
    for (int i = 0; i < limit; ++i) {
        stereo.clear();
        double time = 0;
        if (!audio->Read(stereo, time))
            break;
        if (stereo.size() % 2 != 0 || !std::isfinite(time) || time < 0)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0];
    if (!WriteInput(data + 1, size - 1))
        return 0;
    std::string error;
    std::unique_ptr<Tarnwick::Platform::MediaFile> movie =
        Tarnwick::Platform::MediaFile::Open(InputPath(), error);
    if (movie == nullptr) {
        if (error.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const Tarnwick::Platform::MediaInfo& info = movie->Info();
    if (info.naturalWidth <= 0 || info.naturalHeight <= 0 || info.naturalWidth > 8192 ||
        info.naturalHeight > 8192 || !(info.frameRate >= 0) || std::isnan(info.duration))
        std::abort();
    ReadSome(*movie, 32);
    if ((mode & 1) != 0) {
        const double middle = info.duration > 0 ? info.duration / 2 : 0;
        if (movie->Seek(middle))
            ReadSome(*movie, 8);
    }
    if ((mode & 2) != 0)
        ReadSomeSound(32);
    return 0;
}
