/*
 * Decodes a movie's audio track into interleaved float stereo at the rate the caller mixes at.
 * Both open calls lead to OpenTrack, which gets its container from OpenMediaContainer and prepares
 * the decoder. Read then feeds packets until a frame comes out, and Impl::Convert resamples it and
 * works out its time on the same zero point as the video frames. Impl::nextTime carries the end of
 * one block over to the next, so blocks without usable stamps still follow on. An error stops Read
 * until a successful Seek.
 */
#include "Media/MovieAudio.h"

#include "Media/MediaInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <utility>

namespace Tarnwick::Platform {

namespace {

// Rates outside this are refused before a resampler is made for them.
constexpr int kMinAudioRate = 8000, kMaxAudioRate = 192000;
// As for the video track: this many failed packets in a row end the track.
constexpr int kMaxBadAudioPacketsInARow = 64;

} // namespace

// Owns the container and all decoding objects. OpenTrack may abandon it half built, and the free
// calls in the destructor accept null.
struct MovieAudio::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    int rate = 0;
    double timeBase = 0;
    double startTime = 0;
    double nextTime = 0; // where the samples read so far end
    bool draining = false;
    std::string error;

    ~Impl() {
        swr_free(&resampler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    // The decoded frame, resampled, appended to `stereo`.
    bool Convert(std::vector<float>& stereo, double& time) {
        // Made from the first decoded frame, whose format, layout and rate are then known, and
        // again from the first frame after a Seek.
        if (resampler == nullptr) {
            AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
            AVChannelLayout in = {};
            // A frame that names no channels is treated as mono.
            if (frame->ch_layout.nb_channels > 0)
                av_channel_layout_copy(&in, &frame->ch_layout);
            else
                av_channel_layout_default(&in, 1);
            const int made = swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_FLT, rate, &in,
                                                 static_cast<AVSampleFormat>(frame->format),
                                                 frame->sample_rate, 0, nullptr);
            // The resampler keeps its own copy of the layout, so the local one is released whether
            // or not creation succeeded.
            av_channel_layout_uninit(&in);
            if (made < 0 || frame->sample_rate <= 0 || swr_init(resampler) < 0) {
                error = "no conversion of the audio track to float stereo";
                return false;
            }
        }
        // Samples the resampler still holds from earlier frames come out first.
        const double held = double(swr_get_delay(resampler, rate)) / rate;
        // An upper bound on the output samples per channel, counting those still held. Two floats
        // are reserved for each, one per channel.
        const int capacity = swr_get_out_samples(resampler, frame->nb_samples);
        if (capacity < 0) {
            error = "the audio track could not be converted";
            return false;
        }
        const std::size_t first = stereo.size();
        stereo.resize(first + std::size_t(capacity) * 2);
        uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(stereo.data() + first)};
        const int got =
            swr_convert(resampler, planes, capacity,
                        const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        // Cuts the caller's buffer back to its earlier length, so a failed conversion adds no
        // samples.
        if (got < 0) {
            stereo.resize(first);
            error = "the audio track could not be converted";
            return false;
        }
        // Trims the reservation to what was written. The resampler may keep samples back, so this
        // can be less than the bound, even nothing.
        stereo.resize(first + std::size_t(got) * 2);
        // The held samples precede this frame, so the block starts earlier than its stamp: stamped
        // 1.0 with 0.01 held gives 0.99. That is accepted if nextTime is 1.2, since 0.99 is not
        // below 0.7, but with nextTime at 2.0 the block is placed at 2.0. Forward jumps are
        // accepted at any size.
        const int64_t stamp = frame->best_effort_timestamp;
        const double stamped = stamp == AV_NOPTS_VALUE ? -1 : double(stamp) * timeBase - startTime;
        // Frames without a time, or out of order after damage, follow the previous one.
        time = stamped >= 0 && stamped - held >= nextTime - 0.5 ? stamped - held : nextTime;
        if (time < 0)
            time = 0;
        // At a rate of 48000, 480 samples per channel move the end on by 0.01 seconds.
        nextTime = time + double(got) / rate;
        return true;
    }
};

MovieAudio::MovieAudio(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
MovieAudio::~MovieAudio() = default;

std::unique_ptr<MovieAudio> MovieAudio::OpenURL(const std::string& url, int rate,
                                                std::string& error) {
    return OpenTrack(url, true, rate, error);
}

std::unique_ptr<MovieAudio> MovieAudio::Open(const std::string& path, int rate,
                                             std::string& error) {
    return OpenTrack(path, false, rate, error);
}

std::unique_ptr<MovieAudio> MovieAudio::OpenTrack(const std::string& pathOrURL, bool isURL,
                                                  int rate, std::string& error) {
    error.clear();
    // Checked before the file is touched. Later arithmetic divides by this rate, so it must never
    // be zero.
    if (rate < kMinAudioRate || rate > kMaxAudioRate) {
        error = "a mixing rate of " + std::to_string(rate);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->rate = rate;
    impl->format = OpenMediaContainer(pathOrURL, isURL, error);
    if (impl->format == nullptr)
        return nullptr;
    const AVCodec* decoder = nullptr;
    // Passes over audio tracks without a decoder, so a movie with sound may still be refused here.
    impl->stream = av_find_best_stream(impl->format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (impl->stream < 0 || decoder == nullptr) {
        error = pathOrURL + ": no audio track that can be decoded";
        return nullptr;
    }
    AVStream* audio = impl->format->streams[impl->stream];
    impl->codec = avcodec_alloc_context3(decoder);
    // The parameters must reach the context before the decoder opens.
    if (impl->codec == nullptr || avcodec_parameters_to_context(impl->codec, audio->codecpar) < 0 ||
        avcodec_open2(impl->codec, decoder, nullptr) < 0) {
        error = pathOrURL + ": the audio decoder could not be opened";
        return nullptr;
    }
    impl->packet = av_packet_alloc();
    impl->frame = av_frame_alloc();
    if (impl->packet == nullptr || impl->frame == nullptr) {
        error = pathOrURL + ": out of memory";
        return nullptr;
    }
    impl->timeBase = av_q2d(audio->time_base);
    // Times count from the movie's start, as the video frames' do.
    const int video = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // Audio stamps are measured from the video track's start when there is one, each in its own
    // time base. If the video starts at 0.5 seconds, audio stamped 1.5 is reported at 1.0,
    // matching the picture. Without video the audio's own start is zero.
    const AVStream* clock = video >= 0 ? impl->format->streams[video] : audio;
    impl->startTime = clock->start_time == AV_NOPTS_VALUE
                          ? 0
                          : double(clock->start_time) * av_q2d(clock->time_base);
    // Only the audio track's packets are read.
    for (unsigned i = 0; i < impl->format->nb_streams; ++i)
        if (int(i) != impl->stream)
            impl->format->streams[i]->discard = AVDISCARD_ALL;
    return std::unique_ptr<MovieAudio>(new MovieAudio(std::move(impl)));
}

int MovieAudio::Rate() const {
    return m_Impl->rate;
}

const std::string& MovieAudio::Error() const {
    return m_Impl->error;
}

// Appends one decoded block to `stereo` and keeps what the caller already had in it. `time` is the
// start of the appended part and means something only when the result is true. False with an empty
// Error is the end of the track.
bool MovieAudio::Read(std::vector<float>& stereo, double& time) {
    Impl& m = *m_Impl;
    if (!m.error.empty())
        return false;
    int badInARow = 0;
    for (;;) {
        int result = avcodec_receive_frame(m.codec, m.frame);
        if (result == 0) {
            const bool converted = m.Convert(stereo, time);
            av_frame_unref(m.frame);
            return converted;
        }
        if (result == AVERROR_EOF)
            return false;
        if (result != AVERROR(EAGAIN)) {
            m.error = "decoding failed: " + MediaErrorText(result);
            return false;
        }
        // The decoder wants input after the end was signalled, so nothing more will come.
        if (m.draining)
            return false;
        result = av_read_frame(m.format, m.packet);
        if (result < 0) {
            // The end, or a read error: what was decoded so far stands.
            m.draining = true;
            // The null packet makes the decoder release its remaining frames, which the loop then
            // returns one per call.
            avcodec_send_packet(m.codec, nullptr);
            continue;
        }
        if (m.packet->stream_index == m.stream) {
            result = avcodec_send_packet(m.codec, m.packet);
            if (result < 0 && result != AVERROR(EAGAIN)) {
                // The count covers consecutive failures within one call; an accepted packet sets
                // it back to zero.
                if (++badInARow > kMaxBadAudioPacketsInARow) {
                    av_packet_unref(m.packet);
                    m.error = "the audio track is damaged: " + MediaErrorText(result);
                    return false;
                }
            } else {
                badInARow = 0;
            }
        }
        // Runs for skipped packets as well, since each one must be released before the next read.
        av_packet_unref(m.packet);
    }
}

bool MovieAudio::Seek(double seconds) {
    Impl& m = *m_Impl;
    if (m.timeBase <= 0)
        return false;
    const double target = seconds < 0 ? 0 : seconds;
    // Adds the start that Convert subtracts, then turns seconds into audio ticks. The backward
    // flag lands at or before the target, so the first block may begin earlier than asked.
    const auto stamp = static_cast<int64_t>((target + m.startTime) / m.timeBase);
    if (av_seek_frame(m.format, m.stream, stamp, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    // Drops frames decoded for the old position and lets a drained decoder accept packets again.
    avcodec_flush_buffers(m.codec);
    // Discards samples held from the old position, which would otherwise be played ahead of the
    // new ones. Convert makes a new resampler when it finds null.
    swr_free(&m.resampler);
    m.draining = false;
    // Lets an earlier stamp through: after playing to 60 seconds and seeking to 10, a stale value
    // would fail the half-second test and place the block at 60.
    m.nextTime = 0;
    m.error.clear();
    return true;
}

} // namespace Tarnwick::Platform
