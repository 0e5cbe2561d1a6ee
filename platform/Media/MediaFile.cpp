/*
 * Turns a path or URL into decoded BGRA video frames, and supplies the time source that player
 * clocks run on. Opening goes through OpenAddressContainer, which limits protocols and formats,
 * and then OpenAddress picks the video track and readies its decoder. After that ReadFrame moves
 * packets from demuxer to decoder and Impl::Convert turns each decoded frame into tightly packed
 * pixels with a time. A decoding error sticks in Impl until a successful Seek clears it.
 * PlayerClock is independent of the decoding and reads MediaTimeNow.
 */
#include "Media/MediaFile.h"

#include "Media/MediaInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace Tarnwick::Platform {

namespace {

// Containers a movie of the game may come in. Playlist and concatenation formats are left out:
// they open further files and addresses that the file itself names.
constexpr const char* kFormats =
    "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,ogg,mpeg,mpegts,m4v,flv,ivf";
// Frames larger than this are refused before anything is allocated for them.
constexpr int kMaxSide = 8192;
// A damaged stream may fail on some packets and recover at the next key frame; this many failed
// packets in a row end the track instead of spinning over garbage.
constexpr int kMaxBadPacketsInARow = 64;

std::string AvError(int code) {
    return MediaErrorText(code);
}

// A container opened for `address` with only `protocols`; null with the reason.
AVFormatContext* OpenAddressContainer(const std::string& address, const std::string& path,
                                      const char* protocols, std::string& error) {
    // Silenced before the demuxer runs, so that probing a damaged file prints nothing either.
    QuietMediaLibraryLog();
    AVFormatContext* format = nullptr;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", protocols, 0);
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    av_dict_set(&options, "rw_timeout", "10000000", 0); // microseconds
    // A failed open leaves `format` null, so that path has nothing to close. The opener takes the
    // options it knows out of the dictionary and leaves the rest, which is why it is freed on both
    // outcomes.
    int result = avformat_open_input(&format, address.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0) {
        error = path + ": " + AvError(result);
        return nullptr;
    }
    // Reads some packets to fill in what the header does not state, such as sizes and rates. The
    // container is already open here, so a failure has to close it.
    result = avformat_find_stream_info(format, nullptr);
    if (result < 0) {
        avformat_close_input(&format);
        error = path + ": " + AvError(result);
        return nullptr;
    }
    return format;
}

// Gives -1 for anything that is not a hex digit; FileURLPath relies on that to leave malformed
// escapes as they are.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Owns the whole decoding state. OpenAddress fills it step by step and may return at any point, so
// the destructor must cope with a half-built object; each of the free calls accepts null.
struct MediaFile::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scale = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0;
    double startTime = 0;
    double lastTime = -1;
    bool draining = false;
    MediaInfo info;
    std::string error;
    std::vector<uint8_t> converted;

    ~Impl() {
        sws_freeContext(scale);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    bool Convert(VideoFrame& out) {
        // The decoded frame's own size is checked, not the one probed at opening, because a stream
        // may change size midway.
        const int w = frame->width, h = frame->height;
        if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
            error = "a frame of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
            return false;
        }
        // Reuses the converter while size and pixel format stay the same and otherwise frees it
        // and makes another, so the result must replace `scale` even when it is null. Source and
        // target sizes are equal: only the pixel format changes.
        scale = sws_getCachedContext(scale, w, h, static_cast<AVPixelFormat>(frame->format), w, h,
                                     AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
        if (scale == nullptr) {
            error = "no conversion of the frame's pixel format to BGRA";
            return false;
        }
        // The converter writes whole vectors: it gets rows padded to 64 bytes and a spare row,
        // and the frame's rows are copied out of them.
        const int stride = (w * 4 + 63) & ~63;
        // A frame 100 wide and 50 high has 400 bytes of pixels a row, padded to 448; the buffer is
        // then 448 * 51 + 64 = 22912 bytes. It is kept between frames to save allocations.
        converted.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h + 1) + 64);
        uint8_t* planes[4] = {converted.data(), nullptr, nullptr, nullptr};
        int strides[4] = {stride, 0, 0, 0};
        // The return value is the number of rows written, so anything but the full height counts
        // as failure.
        if (sws_scale(scale, frame->data, frame->linesize, 0, h, planes, strides) != h) {
            error = "the frame could not be converted to BGRA";
            return false;
        }
        out.width = w;
        out.height = h;
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        out.bgra.resize(row * static_cast<std::size_t>(h));
        // Drops the padding: rows start `stride` bytes apart in the source but `row` bytes apart
        // in the output.
        for (int y = 0; y < h; ++y)
            std::memcpy(out.bgra.data() + row * std::size_t(y),
                        converted.data() + std::size_t(stride) * std::size_t(y), row);
        // Ticks become seconds from the track's start: with a time base of 1/1000 and a start of
        // 0.04, stamp 1040 gives 1.0. At 25 frames a second, a frame without a stamp after one at
        // 1.0 gets 1.04; with no known rate it repeats 1.0.
        const int64_t stamp = frame->best_effort_timestamp;
        double time = stamp == AV_NOPTS_VALUE ? -1 : double(stamp) * timeBase - startTime;
        // Frames without a time, or out of order after damage, follow the previous one.
        if (time < 0 || time <= lastTime)
            time = lastTime < 0 ? 0 : lastTime + (info.frameRate > 0 ? 1.0 / info.frameRate : 0);
        out.time = time;
        lastTime = time;
        return true;
    }
};

MediaFile::MediaFile(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
MediaFile::~MediaFile() = default;

std::unique_ptr<MediaFile> MediaFile::Open(const std::string& path, std::string& error) {
    error.clear();
    if (path.empty()) {
        error = "no file named";
        return nullptr;
    }
    // The "file:" prefix keeps a name such as "concat:a|b" or "http://..." a file name.
    return OpenAddress("file:" + path, path, "file", error);
}

std::unique_ptr<MediaFile> MediaFile::OpenURL(const std::string& url, std::string& error) {
    error.clear();
    // The scheme comparisons are case-sensitive, and a URL shorter than the prefix simply does not
    // match.
    if (url.compare(0, 7, "file://") == 0) {
        const std::string path = FileURLPath(url);
        if (path.empty()) {
            error = url + ": not a local file";
            return nullptr;
        }
        return Open(path, error);
    }
    if (url.compare(0, 7, "http://") != 0 && url.compare(0, 8, "https://") != 0) {
        error = url + ": only file, http and https addresses are played";
        return nullptr;
    }
    // HTTP runs over tcp, and HTTPS over tls, so the whitelist must name those transports as well.
    // "file" is absent, which keeps a remote container from opening local files.
    return OpenAddress(url, url, "http,https,tcp,tls", error);
}

// `address` is what the demuxer opens; `path` serves only as the prefix of error messages. Every
// early return destroys `impl`, which releases whatever was opened so far.
std::unique_ptr<MediaFile> MediaFile::OpenAddress(const std::string& address,
                                                  const std::string& path, const char* protocols,
                                                  std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->format = OpenAddressContainer(address, path, protocols, error);
    if (impl->format == nullptr)
        return nullptr;
    int result = 0;
    const AVCodec* decoder = nullptr;
    // Also looks up a decoder for the chosen track, passing over tracks that have none.
    impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (impl->stream < 0 || decoder == nullptr) {
        error = path + ": no video track that can be decoded";
        return nullptr;
    }
    AVStream* video = impl->format->streams[impl->stream];
    impl->codec = avcodec_alloc_context3(decoder);
    // The order matters: the track's parameters, including codec setup data, must be in the
    // context before the decoder is opened.
    if (impl->codec == nullptr || avcodec_parameters_to_context(impl->codec, video->codecpar) < 0 ||
        (result = avcodec_open2(impl->codec, decoder, nullptr)) < 0) {
        error = path + ": the video decoder could not be opened";
        return nullptr;
    }
    // Rejects a bad declared size at opening; Convert repeats the test for each frame.
    const int w = video->codecpar->width, h = video->codecpar->height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error = path + ": a video of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
        return nullptr;
    }
    impl->packet = av_packet_alloc();
    impl->frame = av_frame_alloc();
    if (impl->packet == nullptr || impl->frame == nullptr) {
        error = path + ": out of memory";
        return nullptr;
    }
    // Seconds per tick of this track; both frame times and Seek depend on it.
    impl->timeBase = av_q2d(video->time_base);
    impl->startTime =
        video->start_time == AV_NOPTS_VALUE ? 0 : double(video->start_time) * impl->timeBase;
    MediaInfo& info = impl->info;
    info.naturalWidth = w;
    info.naturalHeight = h;
    // The track's own length is preferred, counted in its time base: 300000 ticks of 1/30000 make
    // 10 seconds. The container's length is the fallback and counts in AV_TIME_BASE units, so
    // 10000000 is also 10 seconds.
    if (video->duration != AV_NOPTS_VALUE && video->duration > 0)
        info.duration = double(video->duration) * impl->timeBase;
    else if (impl->format->duration != AV_NOPTS_VALUE && impl->format->duration > 0)
        info.duration = double(impl->format->duration) / AV_TIME_BASE;
    else
        info.duration = -1;
    // The average rate is preferred over the guessed base rate. Both parts must be positive, since
    // av_q2d divides by the denominator.
    AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
    info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    // No decoder is asked for, so this says that an audio track exists, not that it can be
    // decoded.
    info.hasAudio = av_find_best_stream(impl->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<MediaFile>(new MediaFile(std::move(impl)));
}

const MediaInfo& MediaFile::Info() const {
    return m_Impl->info;
}

const std::string& MediaFile::Error() const {
    return m_Impl->error;
}

// Asks the decoder for a frame first and feeds it a packet only when it wants more, because one
// packet may yield no frame or several. False with an empty Error means the track ended.
bool MediaFile::ReadFrame(VideoFrame& out) {
    Impl& m = *m_Impl;
    // After an error each call fails until a successful Seek clears it.
    if (!m.error.empty())
        return false;
    int badInARow = 0;
    for (;;) {
        int result = avcodec_receive_frame(m.codec, m.frame);
        if (result == 0) {
            const bool converted = m.Convert(out);
            av_frame_unref(m.frame);
            return converted;
        }
        if (result == AVERROR_EOF)
            return false;
        if (result != AVERROR(EAGAIN)) {
            m.error = "decoding failed: " + AvError(result);
            return false;
        }
        // Once draining, no more input will come, so a decoder asking for some has nothing left to
        // give.
        if (m.draining)
            return false;
        result = av_read_frame(m.format, m.packet);
        if (result == AVERROR_EOF) {
            m.draining = true;
            // A null packet tells the decoder that input has ended; the loop then collects the
            // frames it was holding back for reordering.
            avcodec_send_packet(m.codec, nullptr);
            continue;
        }
        if (result < 0) {
            // A read error in the middle of the file: what was decoded so far stands.
            m.draining = true;
            avcodec_send_packet(m.codec, nullptr);
            continue;
        }
        if (m.packet->stream_index == m.stream) {
            result = avcodec_send_packet(m.codec, m.packet);
            if (result < 0 && result != AVERROR(EAGAIN)) {
                // Sixty-four failures in a row are tolerated and the sixty-fifth ends the track.
                // An accepted packet resets the count, and so does each new call.
                if (++badInARow > kMaxBadPacketsInARow) {
                    av_packet_unref(m.packet);
                    m.error = "the video track is damaged: " + AvError(result);
                    return false;
                }
            } else {
                badInARow = 0;
            }
        }
        // Reached for other tracks' packets too; each packet's data must be released before the
        // next read.
        av_packet_unref(m.packet);
    }
}

bool MediaFile::Seek(double seconds) {
    Impl& m = *m_Impl;
    if (m.timeBase <= 0)
        return false;
    const double target = seconds < 0 ? 0 : seconds;
    // Converts back to track ticks, adding the start that Convert subtracts: 2.5 seconds with a
    // start of 0.04 and a time base of 1/1000 gives 2540.
    const auto stamp = static_cast<int64_t>((target + m.startTime) / m.timeBase);
    if (av_seek_frame(m.format, m.stream, stamp, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    // Discards frames from the old position and takes the decoder out of draining; without it,
    // reading after the end would yield nothing. A failed seek returns earlier and leaves this
    // state alone.
    avcodec_flush_buffers(m.codec);
    m.draining = false;
    // Otherwise, after a backward seek, Convert would take the smaller times for damage and
    // continue from the old position.
    m.lastTime = -1;
    m.error.clear();
    return true;
}

std::string MediaErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void QuietMediaLibraryLog() {
    // The static's initialiser runs once, even with several threads calling. The log level it sets
    // applies to the whole process.
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    static_cast<void>(quiet);
}

// Routes paths and URLs as MediaFile::OpenURL does, but returns the bare container. The caller
// owns it and must close it with avformat_close_input.
AVFormatContext* OpenMediaContainer(const std::string& pathOrURL, bool isURL, std::string& error) {
    error.clear();
    if (!isURL || pathOrURL.compare(0, 7, "file://") == 0) {
        const std::string path = isURL ? FileURLPath(pathOrURL) : pathOrURL;
        if (path.empty()) {
            error = isURL ? pathOrURL + ": not a local file" : "no file named";
            return nullptr;
        }
        // The "file:" prefix keeps a name such as "concat:a|b" or "http://..." a file name.
        return OpenAddressContainer("file:" + path, path, "file", error);
    }
    if (pathOrURL.compare(0, 7, "http://") != 0 && pathOrURL.compare(0, 8, "https://") != 0) {
        error = pathOrURL + ": only file, http and https addresses are played";
        return nullptr;
    }
    return OpenAddressContainer(pathOrURL, pathOrURL, "http,https,tcp,tls", error);
}

std::string FileURLPath(const std::string& url) {
    const std::string scheme = "file://";
    if (url.compare(0, scheme.size(), scheme) != 0)
        return {};
    std::string path;
    for (std::size_t i = scheme.size(); i < url.size(); ++i) {
        // "%20" becomes 2 * 16 + 0 = 32, a space. An escape that is cut short or has a non-hex
        // digit is copied literally.
        if (url[i] == '%' && i + 2 < url.size() && HexValue(url[i + 1]) >= 0 &&
            HexValue(url[i + 2]) >= 0) {
            path += static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
            i += 2;
        } else {
            path += url[i];
        }
    }
    // "file://localhost/a" names "/a"; any other host is not a local file.
    if (path.compare(0, 9, "localhost") == 0)
        path.erase(0, 9);
    // Requires an absolute path. An escaped zero byte is refused because the path later passes
    // through c_str(), which would end there.
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos)
        return {};
    return path;
}

namespace {

std::atomic<bool> g_TestTimeSet{false};
std::atomic<double> g_TestTime{0};

} // namespace

double MediaTimeNow() {
    if (g_TestTimeSet.load())
        return g_TestTime.load();
    // Set by the first reading taken without a test time, so real time starts near zero then.
    // Releasing a test time does not restart it.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SetMediaTimeForTesting(double seconds) {
    // The value is stored before the flag, so a thread that sees the flag set also sees this
    // value.
    g_TestTime.store(seconds);
    g_TestTimeSet.store(true);
}

void ReleaseMediaTimeForTesting() {
    g_TestTimeSet.store(false);
}

double PlayerClock::Now() const {
    // With a base of 10 set at media time 100 and rate 2, a reading at 103 gives 10 + 3 * 2 = 16.
    // Rate 0 holds the position.
    return m_Base + (MediaTimeNow() - m_Since) * double(m_Rate);
}

void PlayerClock::SetRate(float rate) {
    // Now must run before the other two fields change, because it measures the elapsed stretch at
    // the old rate. This keeps the position continuous across a rate change.
    m_Base = Now();
    m_Since = MediaTimeNow();
    m_Rate = rate;
}

void PlayerClock::Seek(double seconds) {
    // The rate is untouched, so a running clock runs on from the new position and a paused one
    // stays there.
    m_Base = seconds;
    m_Since = MediaTimeNow();
}

} // namespace Tarnwick::Platform
