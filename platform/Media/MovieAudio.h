// Platform stand-in for the media kit's audio track reader: the first audio track of a movie,
// decoded and resampled to interleaved float stereo at the rate the caller mixes at, in chunks
// stamped with their presentation time. Opened on its own demuxer, so that it reads the file at
// its own pace beside the video frames; the same protocols and containers as MediaFile.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tarnwick::Platform {

class MovieAudio {
public:
    // Null, with the reason in `error`, when the movie cannot be read or has no audio track the
    // decoders can play. `url` as MediaFile::OpenURL takes it; `rate`: frames a second wanted.
    static std::unique_ptr<MovieAudio> OpenURL(const std::string& url, int rate,
                                               std::string& error);
    static std::unique_ptr<MovieAudio> Open(const std::string& path, int rate, std::string& error);
    ~MovieAudio();
    MovieAudio(const MovieAudio&) = delete;
    MovieAudio& operator=(const MovieAudio&) = delete;

    int Rate() const;
    // Appends the next decoded samples (stereo frames) to `stereo`; `time`: seconds of the first
    // frame appended. False at the end of the track or past recovery (`Error` then says why).
    bool Read(std::vector<float>& stereo, double& time);
    // The next samples read start at or before `seconds`.
    bool Seek(double seconds);
    const std::string& Error() const;

private:
    struct Impl;
    static std::unique_ptr<MovieAudio> OpenTrack(const std::string& pathOrURL, bool isURL, int rate,
                                                 std::string& error);
    explicit MovieAudio(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_Impl;
};

} // namespace Tarnwick::Platform
