// Platform stand-in for the media kit's asset reader and player clock. A movie file is opened
// with the system's demuxers and decoders (libavformat, libavcodec): its first video track is
// probed for its natural size, duration and frame rate and decoded frame by frame into BGRA
// pixels with presentation times in seconds. Local files are read, and streams over HTTP and
// HTTPS; the demuxers may open no other protocol, nor further files a container names.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Tarnwick::Platform {

struct VideoFrame {
    double time = 0; // presentation time, seconds from the start of the track
    int width = 0, height = 0;
    std::vector<unsigned char> bgra; // width * height * 4 bytes, rows top to bottom
};

struct MediaInfo {
    int naturalWidth = 0, naturalHeight = 0;
    double duration = 0;  // seconds; negative when the container does not say
    double frameRate = 0; // frames a second; 0 when the container does not say
    bool hasAudio = false;
};

class MediaFile {
public:
    // Opens and probes a local file; null, with the reason in `error`, when the file cannot be
    // read, is no movie, or has no video track the decoders can play.
    static std::unique_ptr<MediaFile> Open(const std::string& path, std::string& error);
    // The same for a URL: a file URL opens its path; an "http" or "https" URL is streamed (a
    // stalled connection gives up after ten seconds); any other scheme is refused.
    static std::unique_ptr<MediaFile> OpenURL(const std::string& url, std::string& error);
    ~MediaFile();
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    const MediaInfo& Info() const;
    // Decodes the next frame of the video track in presentation order; false at the end of the
    // track, or when the stream is damaged past recovery (then `Error` says why).
    bool ReadFrame(VideoFrame& frame);
    // Goes back to the key frame at or before `seconds`; the next frames read are those at or
    // after it.
    bool Seek(double seconds);
    const std::string& Error() const;

private:
    struct Impl;
    static std::unique_ptr<MediaFile> OpenAddress(const std::string& address,
                                                  const std::string& path, const char* protocols,
                                                  std::string& error);
    explicit MediaFile(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_Impl;
};

// A file URL's path ("file:///a/b.mp4" gives "/a/b.mp4", percent escapes decoded); empty for
// any other URL.
std::string FileURLPath(const std::string& url);

// The clock of a platform player: the seconds of the item it plays, running at the player's
// rate from where it was last set. Its ticks come from the process's media time source.
class PlayerClock {
public:
    double Now() const;
    float Rate() const { return m_Rate; }
    void SetRate(float rate);
    void Seek(double seconds);

private:
    double m_Base = 0;  // item seconds at m_Since
    double m_Since = 0; // media time source reading when the rate or position last changed
    float m_Rate = 0.0f;
};

// The media time source, seconds: monotonic time since the first reading, or the value a test
// set (`SetMediaTimeForTesting`), which then holds until set again or released.
double MediaTimeNow();
void SetMediaTimeForTesting(double seconds);
void ReleaseMediaTimeForTesting();

} // namespace Tarnwick::Platform
