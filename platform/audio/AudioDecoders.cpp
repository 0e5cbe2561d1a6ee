/*
 * Turns encoded or raw sound into interleaved float frames. Bytes come through a ByteSource over
 * memory, a file or user callbacks, and a Decoder that owns the source gives frames by Read and
 * moves by Seek; the tracker maker reads its source empty first, and the callback decoder does
 * without one. OpenDecoder picks the decoder from the suggested type or from the first bytes. In
 * both layers kErrFileEOF may come along with data, so the count in `got` has to be used whatever
 * the result.
 */
#include "audio/AudioDecoders.h"

#include <libopenmpt/libopenmpt.h>
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>

namespace audiokit {

namespace {

// Reads from the caller's memory without copying it, so that memory has to stay valid as long as
// the source is used.
class MemorySource final : public ByteSource {
public:
    MemorySource(const void* data, std::size_t size)
        : m_Data(static_cast<const std::uint8_t*>(data)), m_Size(size) {}
    Result Read(void* buffer, std::size_t size, std::size_t* got) override {
        std::size_t n = m_Position < m_Size ? std::min<std::size_t>(size, m_Size - m_Position) : 0;
        if (n > 0)
            std::memcpy(buffer, m_Data + m_Position, n);
        m_Position += n;
        *got = n;
        // A short read is the end: 10 bytes asked with 4 left give 4 and kErrFileEOF. Asking for
        // exactly what is left gives kOK, and the end shows on the next read.
        return n < size ? kErrFileEOF : kOK;
    }
    Result Seek(std::uint64_t position) override {
        if (position > m_Size)
            return kErrFileCouldNotSeek;
        m_Position = static_cast<std::size_t>(position);
        return kOK;
    }
    std::uint64_t Tell() const override { return m_Position; }
    std::uint64_t Size() const override { return m_Size; }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_Position = 0;
};

// A range of `length` bytes of an open file; positions are counted from `offset`, so callers do
// not see the rest of the file. It owns the FILE and closes it. The constructor does not seek: the
// file must already stand at the offset.
class FileSource final : public ByteSource {
public:
    FileSource(std::FILE* file, std::uint64_t offset, std::uint64_t length)
        : m_File(file), m_Offset(offset), m_Length(length) {}
    ~FileSource() override { std::fclose(m_File); }
    Result Read(void* buffer, std::size_t size, std::size_t* got) override {
        std::uint64_t left = m_Position < m_Length ? m_Length - m_Position : 0;
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, left));
        std::size_t n = want > 0 ? std::fread(buffer, 1, want, m_File) : 0;
        m_Position += n;
        *got = n;
        return n < size ? kErrFileEOF : kOK;
    }
    Result Seek(std::uint64_t position) override {
        if (position > m_Length ||
            std::fseek(m_File, static_cast<long>(m_Offset + position), SEEK_SET) != 0)
            return kErrFileCouldNotSeek;
        m_Position = position;
        return kOK;
    }
    std::uint64_t Tell() const override { return m_Position; }
    std::uint64_t Size() const override { return m_Length; }

private:
    std::FILE* m_File;
    std::uint64_t m_Offset;
    std::uint64_t m_Length;
    std::uint64_t m_Position = 0;
};

// Reads through user functions. The handle from the open callback belongs to this object, and its
// destructor passes it to the close callback if there is one.
class CallbackSource final : public ByteSource {
public:
    CallbackSource(const FileCallbacks& callbacks, void* handle, std::uint64_t offset,
                   std::uint64_t size)
        : m_Callbacks(callbacks), m_Handle(handle), m_Offset(offset), m_Size(size) {}
    ~CallbackSource() override {
        if (m_Callbacks.close)
            m_Callbacks.close(m_Handle);
    }
    Result Read(void* buffer, std::size_t size, std::size_t* got) override {
        *got = 0;
        unsigned read = 0;
        unsigned want = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
        Result r = m_Callbacks.read(m_Handle, buffer, want, &read);
        read = std::min(read, want); // never trust a count past the buffer
        m_Position += read;
        *got = read;
        // The callback may report a short read as success; it is turned into kErrFileEOF here so
        // that all sources signal the end alike.
        if (r == kOK && read < size)
            r = kErrFileEOF;
        return r;
    }
    Result Seek(std::uint64_t position) override {
        if (!m_Callbacks.seek)
            return kErrFileCouldNotSeek;
        Result r = m_Callbacks.seek(m_Handle, static_cast<unsigned>(m_Offset + position));
        if (r == kOK)
            m_Position = position;
        return r;
    }
    std::uint64_t Tell() const override { return m_Position; }
    // The open callback gives the size of the whole file, so the part before the offset is taken
    // off: 1000 bytes with an offset of 200 leave 800. Users of the source take 0 as a size that
    // is not known.
    std::uint64_t Size() const override { return m_Size > m_Offset ? m_Size - m_Offset : 0; }

private:
    FileCallbacks m_Callbacks;
    void* m_Handle;
    std::uint64_t m_Offset;
    std::uint64_t m_Size;
    std::uint64_t m_Position = 0;
};

// Built byte by byte, so the result does not depend on the machine's byte order or on alignment.
// The bytes 44 AC 00 00 give 44100.
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

// Reads whole PCM frames of a fixed format from a byte range of the source.
class PCMDecoder final : public Decoder {
public:
    PCMDecoder(std::unique_ptr<ByteSource> source, int type, int format, int channels, int rate,
               std::uint64_t start, std::uint64_t bytes)
        : m_Source(std::move(source)), m_Start(start) {
        m_Type = type;
        m_Format = format;
        m_Channels = channels;
        m_Rate = rate;
        m_Bits = BytesPerSample(format) * 8;
        m_FrameBytes = static_cast<unsigned>(BytesPerSample(format) * channels);
        // A format of unknown size makes m_FrameBytes 0; the length is then 0 too, Read's loop
        // does not run and nothing is divided by zero.
        m_Length = m_FrameBytes > 0 ? bytes / m_FrameBytes : 0;
    }
    Result Read(float* out, unsigned frames, unsigned* got) override {
        *got = 0;
        std::uint64_t left = m_Length - std::min(m_Length, m_Frame);
        unsigned want = static_cast<unsigned>(std::min<std::uint64_t>(frames, left));
        while (*got < want) {
            // One chunk is at most what m_Bytes holds: 8256 bytes are 2064 frames of 16-bit
            // stereo, or 129 of the widest frame the makers accept, 16 channels of 4 bytes.
            unsigned chunk = std::min<unsigned>(want - *got, sizeof(m_Bytes) / m_FrameBytes);
            // Bytes of a partial frame from an earlier short read wait in front.
            std::size_t need = std::size_t(chunk) * m_FrameBytes - m_Pending;
            std::size_t n = 0;
            Result r = m_Source->Read(m_Bytes + m_Pending, need, &n);
            std::size_t have = m_Pending + n;
            unsigned whole = static_cast<unsigned>(have / m_FrameBytes);
            ConvertPCMToFloat(m_Format, m_Bytes, std::size_t(whole) * m_Channels,
                              out + std::size_t(*got) * m_Channels);
            // With 4-byte frames, 10 bytes at hand are 2 whole frames, and the last 2 bytes move
            // to the front for the next read. memmove is used because the ranges may overlap.
            m_Pending = have - std::size_t(whole) * m_FrameBytes;
            std::memmove(m_Bytes, m_Bytes + std::size_t(whole) * m_FrameBytes, m_Pending);
            *got += whole;
            // The counts are raised before the result is looked at, so frames delivered along with
            // the end or an error are not lost.
            m_Frame += whole;
            if (r == kErrFileEOF) {
                // The source ended early: the sound is as long as its bytes.
                m_Length = m_Frame;
                return kErrFileEOF;
            }
            if (r != kOK)
                return r;
        }
        return *got < frames ? kErrFileEOF : kOK;
    }
    Result Seek(std::uint64_t frame) override {
        if (frame > m_Length)
            return kErrInvalidParam;
        // The target is a byte offset from the start of the sound data: with m_Start 44 and 4-byte
        // frames, frame 100 is byte 444.
        Result r = m_Source->Seek(m_Start + frame * m_FrameBytes);
        if (r == kOK) {
            m_Frame = frame;
            // Bytes kept from before the seek belong to another place and are dropped.
            m_Pending = 0;
        }
        return r;
    }

private:
    std::unique_ptr<ByteSource> m_Source;
    std::uint64_t m_Start;
    unsigned m_FrameBytes;
    std::uint64_t m_Frame = 0;
    std::size_t m_Pending = 0;
    std::uint8_t m_Bytes[8192 + 64];
};

// Gets raw PCM from a user function. Its Read makes at most one call and hands out at most one
// buffer, 4096 frames of 16-bit stereo, so it may give fewer frames than asked with kOK. It does
// not compare with m_Length; the end comes from the function's own result.
class CallbackDecoder final : public Decoder {
public:
    CallbackDecoder(std::function<Result(void*, unsigned)> read,
                    std::function<Result(unsigned)> setPosition, int format, int channels, int rate,
                    std::uint64_t lengthBytes)
        : m_ReadFn(std::move(read)), m_SetPosition(std::move(setPosition)) {
        m_Type = kTypeUser;
        m_Format = format;
        m_Channels = channels;
        m_Rate = rate;
        m_Bits = BytesPerSample(format) * 8;
        m_FrameBytes = static_cast<unsigned>(BytesPerSample(format) * channels);
        m_Length = lengthBytes / m_FrameBytes;
    }
    Result Read(float* out, unsigned frames, unsigned* got) override {
        *got = 0;
        unsigned chunk = std::min<unsigned>(frames, sizeof(m_Bytes) / m_FrameBytes);
        if (chunk == 0)
            return kOK;
        Result r = m_ReadFn(m_Bytes, chunk * m_FrameBytes);
        if (r != kOK)
            return r;
        ConvertPCMToFloat(m_Format, m_Bytes, std::size_t(chunk) * m_Channels, out);
        *got = chunk;
        return kOK;
    }
    Result Seek(std::uint64_t frame) override {
        return m_SetPosition ? m_SetPosition(static_cast<unsigned>(frame)) : kOK;
    }

private:
    std::function<Result(void*, unsigned)> m_ReadFn;
    std::function<Result(unsigned)> m_SetPosition;
    unsigned m_FrameBytes;
    std::uint8_t m_Bytes[16384];
};

// Ogg Vorbis through libvorbisfile, reading our byte source.
class VorbisDecoder final : public Decoder {
public:
    explicit VorbisDecoder(std::unique_ptr<ByteSource> source) : m_Source(std::move(source)) {}
    ~VorbisDecoder() override {
        if (m_Open)
            ov_clear(&m_File);
    }
    Result Open() {
        // libvorbisfile works through these functions with `this` as its data pointer, so the
        // object must not move while the file is open. No close function is set; the source is
        // freed by m_Source.
        ov_callbacks callbacks{};
        callbacks.read_func = [](void* ptr, size_t size, size_t count, void* user) -> size_t {
            auto* self = static_cast<VorbisDecoder*>(user);
            std::size_t got = 0;
            Result r = self->m_Source->Read(ptr, size * count, &got);
            // The library sees an error as few or no bytes, just like the end. The real result is
            // kept in m_SourceError so that Open and Read can return it.
            if (r != kOK && r != kErrFileEOF)
                self->m_SourceError = r;
            return size > 0 ? got / size : 0;
        };
        callbacks.seek_func = [](void* user, ogg_int64_t offset, int whence) -> int {
            auto* self = static_cast<VorbisDecoder*>(user);
            std::int64_t base = whence == SEEK_CUR   ? std::int64_t(self->m_Source->Tell())
                                : whence == SEEK_END ? std::int64_t(self->m_Source->Size())
                                                     : 0;
            if (whence == SEEK_END && self->m_Source->Size() == 0)
                return -1;
            std::int64_t target = base + offset;
            return target >= 0 && self->m_Source->Seek(std::uint64_t(target)) == kOK ? 0 : -1;
        };
        callbacks.tell_func = [](void* user) -> long {
            return static_cast<long>(static_cast<VorbisDecoder*>(user)->m_Source->Tell());
        };
        // On failure the library has already released its state, so m_Open stays false and the
        // destructor skips ov_clear.
        if (ov_open_callbacks(this, &m_File, nullptr, 0, callbacks) != 0)
            return m_SourceError != kOK ? m_SourceError : kErrFormat;
        m_Open = true;
        vorbis_info* info = ov_info(&m_File, -1);
        if (info == nullptr || info->channels <= 0 || info->rate <= 0)
            return kErrFormat;
        m_Channels = info->channels;
        m_Rate = static_cast<int>(info->rate);
        m_Type = kTypeOggVorbis;
        // This is the format reported to the caller; Read gives floats all the same, as in the
        // MPEG and tracker decoders.
        m_Format = kFormatPCM16;
        // A chained stream plays its links while they keep the first one's channels and rate;
        // a link of another layout ends the sound (as the reference decoder stops there).
        const long links = ov_streams(&m_File);
        std::uint64_t total = 0;
        for (long link = 0; link < links; ++link) {
            if (!SameLayout(ov_info(&m_File, int(link))))
                break;
            const ogg_int64_t frames = ov_pcm_total(&m_File, int(link));
            if (frames < 0) {
                total = 0; // not seekable: the length is not known
                break;
            }
            total += std::uint64_t(frames);
        }
        // Three links of 1000, 500 and 800 frames, the third at another rate, give a length of
        // 1500.
        m_Length = total;
        return kOK;
    }
    Result Read(float* out, unsigned frames, unsigned* got) override {
        *got = 0;
        while (*got < frames) {
            if (m_Ended)
                return kErrFileEOF;
            float** pcm = nullptr;
            int section = 0;
            // Cleared before each call, so that an error seen afterwards belongs to it. A result
            // of 0 means the end of the stream, but a failed source read can look the same, and
            // this field tells them apart.
            m_SourceError = kOK;
            long n = ov_read_float(&m_File, &pcm, int(frames - *got), &section);
            if (n == OV_HOLE && m_SourceError == kOK)
                continue; // pages were lost (damaged or missing): decoding goes on after them
            if (n == 0)
                return m_SourceError != kOK ? m_SourceError : kErrFileEOF;
            if (n < 0)
                return m_SourceError != kOK ? m_SourceError : kErrFileBad;
            // The frames are of the link being read, which may be another than the first.
            if (!SameLayout(ov_info(&m_File, -1))) {
                // The frames just decoded are dropped, and m_Ended makes later reads end at once
                // until a seek succeeds.
                m_Ended = true;
                return kErrFileEOF;
            }
            // The library gives one array per channel while the output is interleaved, so with
            // stereo, frame 3 goes to places 6 and 7.
            for (long f = 0; f < n; ++f)
                for (int c = 0; c < m_Channels; ++c)
                    out[(std::size_t(*got) + f) * m_Channels + c] = pcm[c][f];
            *got += static_cast<unsigned>(n);
        }
        return kOK;
    }
    Result Seek(std::uint64_t frame) override {
        if (m_Length > 0 && frame > m_Length)
            return kErrInvalidParam;
        if (ov_pcm_seek(&m_File, ogg_int64_t(frame)) != 0)
            return kErrFileCouldNotSeek;
        m_Ended = false;
        return kOK;
    }

private:
    bool SameLayout(const vorbis_info* info) const {
        return info != nullptr && info->channels == m_Channels && info->rate == m_Rate;
    }

    std::unique_ptr<ByteSource> m_Source;
    OggVorbis_File m_File{};
    bool m_Open = false;
    bool m_Ended = false; // a link of another layout was reached
    Result m_SourceError = kOK;
};

// The library is initialised before the first handle is made; call_once keeps that to one time
// even when decoders open on several threads.
void InitMpg123Once() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// MPEG audio through libmpg123 in feed mode: our reader feeds it.
class MpegDecoder final : public Decoder {
public:
    explicit MpegDecoder(std::unique_ptr<ByteSource> source) : m_Source(std::move(source)) {}
    ~MpegDecoder() override {
        if (m_Handle != nullptr) {
            mpg123_close(m_Handle);
            mpg123_delete(m_Handle);
        }
    }
    Result Open() {
        InitMpg123Once();
        m_Handle = mpg123_new(nullptr, nullptr);
        if (m_Handle == nullptr)
            return kErrMemory;
        mpg123_param(m_Handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // The output formats are cleared and float is then allowed for these rates, mono and
        // stereo. The library so decodes to float itself, and Read can let it write straight into
        // the caller's buffer.
        mpg123_format_none(m_Handle);
        for (long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
            mpg123_format(m_Handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        if (mpg123_open_feed(m_Handle) != MPG123_OK)
            return kErrFormat;
        // Feed until the stream tells its format.
        for (int i = 0; i < 4096; ++i) {
            std::size_t done = 0;
            int r = mpg123_read(m_Handle, nullptr, 0, &done);
            if (r == MPG123_NEW_FORMAT) {
                long rate = 0;
                int channels = 0, encoding = 0;
                mpg123_getformat(m_Handle, &rate, &channels, &encoding);
                if (channels <= 0 || rate <= 0)
                    return kErrFormat;
                m_Channels = channels;
                m_Rate = static_cast<int>(rate);
                m_Type = kTypeMPEG;
                m_Format = kFormatPCM16;
                return kOK;
            }
            if (r == MPG123_NEED_MORE) {
                Result fed = Feed();
                // A source that ends before a format was found is not usable as MPEG audio, so the
                // end becomes kErrFormat.
                if (fed != kOK)
                    return fed == kErrFileEOF ? kErrFormat : fed;
                continue;
            }
            if (r != MPG123_OK)
                return kErrFormat;
        }
        return kErrFormat;
    }
    Result Read(float* out, unsigned frames, unsigned* got) override {
        *got = 0;
        if (m_Ended)
            return kErrFileEOF;
        while (*got < frames) {
            std::size_t done = 0;
            std::size_t want = std::size_t(frames - *got) * m_Channels * sizeof(float);
            int r = mpg123_read(m_Handle,
                                reinterpret_cast<unsigned char*>(out) +
                                    std::size_t(*got) * m_Channels * sizeof(float),
                                want, &done);
            *got += static_cast<unsigned>(done / (m_Channels * sizeof(float)));
            // The bytes done were added to `got` before the result is examined, since the library
            // can return output along with a request for more input, a new format or the end.
            if (r == MPG123_NEED_MORE) {
                // The first end of the source sets m_SourceEnded, and the library gets one more
                // call to hand out what it still holds; when it then asks for more again, the
                // sound is over.
                if (m_SourceEnded)
                    return kErrFileEOF;
                Result fed = Feed();
                if (fed == kErrFileEOF)
                    m_SourceEnded = true;
                else if (fed != kOK)
                    return fed;
                continue;
            }
            if (r == MPG123_DONE)
                return kErrFileEOF;
            if (r == MPG123_NEW_FORMAT) {
                // Frames of another channel count or rate end the clip, as a chained Ogg
                // stream's link of another layout does.
                long rate = 0;
                int channels = 0, encoding = 0;
                mpg123_getformat(m_Handle, &rate, &channels, &encoding);
                // The same layout again is no change, and decoding goes on; a rewound stream that
                // tells its format anew passes here too.
                if (channels != m_Channels || rate != m_Rate) {
                    m_Ended = true;
                    return kErrFileEOF;
                }
                continue;
            }
            if (r != MPG123_OK)
                return kErrFileBad;
        }
        return kOK;
    }
    Result Seek(std::uint64_t frame) override {
        // Data goes in from the front and no index is kept, so rewinding to frame 0 is the one
        // seek there is.
        if (frame != 0)
            return kErrFileCouldNotSeek;
        // Restart: a new feed from the first byte.
        if (m_Source->Seek(0) != kOK)
            return kErrFileCouldNotSeek;
        mpg123_close(m_Handle);
        m_SourceEnded = false;
        m_Ended = false;
        if (mpg123_open_feed(m_Handle) != MPG123_OK)
            return kErrFileBad;
        return kOK;
    }

private:
    Result Feed() {
        std::size_t got = 0;
        Result r = m_Source->Read(m_Buffer, sizeof(m_Buffer), &got);
        if (got > 0)
            mpg123_feed(m_Handle, m_Buffer, got);
        // A last, short block comes with kErrFileEOF but holds data, so it is reported as kOK; the
        // end is reported by the next call, which gets nothing.
        if (r == kErrFileEOF && got > 0)
            return kOK;
        return r;
    }
    std::unique_ptr<ByteSource> m_Source;
    mpg123_handle* m_Handle = nullptr;
    bool m_SourceEnded = false;
    bool m_Ended = false; // frames of another layout were reached
    unsigned char m_Buffer[16384];
};

// Tracker modules through libopenmpt; the module is read whole first.
class TrackerDecoder final : public Decoder {
public:
    TrackerDecoder(std::vector<std::uint8_t> bytes, int rate) : m_Bytes(std::move(bytes)) {
        m_Rate = rate;
    }
    ~TrackerDecoder() override {
        if (m_Module != nullptr)
            openmpt_module_destroy(m_Module);
    }
    Result Open(int suggestedType) {
        int error = 0;
        m_Module = openmpt_module_create_from_memory2(
            m_Bytes.data(), m_Bytes.size(), openmpt_log_func_silent, nullptr,
            openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
        if (m_Module == nullptr)
            return kErrFormat;
        m_Channels = 2;
        m_Type = suggestedType != kTypeUnknown ? suggestedType : kTypeMOD;
        m_Format = kFormatPCM16;
        // A song of no or of an absurd duration has no known length.
        const double frames = openmpt_module_get_duration_seconds(m_Module) * m_Rate;
        // A song of 90.5 seconds at 48000 is 4344000 frames. The upper limit lies just below 2^53,
        // up to which a double holds whole numbers exactly, and it also keeps an infinite duration
        // out of the conversion.
        m_Length = frames > 0 && frames < 9.0e15 ? std::uint64_t(frames) : 0;
        return kOK;
    }
    Result Read(float* out, unsigned frames, unsigned* got) override {
        *got = static_cast<unsigned>(
            openmpt_module_read_interleaved_float_stereo(m_Module, m_Rate, frames, out));
        return *got < frames ? kErrFileEOF : kOK;
    }
    Result Seek(std::uint64_t frame) override {
        // The library seeks by time, so the frame becomes seconds: 96000 at 48000 is 2.0. The
        // place it reaches is approximate and need not be that exact frame.
        openmpt_module_set_position_seconds(m_Module, double(frame) / m_Rate);
        return kOK;
    }

private:
    std::vector<std::uint8_t> m_Bytes;
    openmpt_module* m_Module = nullptr;
};

} // namespace

// 0 marks a format without a fixed sample size; the raw and callback makers refuse it before a
// frame size is worked out.
int BytesPerSample(int format) {
    switch (format) {
    case kFormatPCM8:
        return 1;
    case kFormatPCM16:
        return 2;
    case kFormatPCM24:
        return 3;
    case kFormatPCM32:
    case kFormatPCMFloat:
        return 4;
    default:
        return 0;
    }
}

std::unique_ptr<ByteSource> MakeMemorySource(const void* data, std::size_t size) {
    return std::make_unique<MemorySource>(data, size);
}

Result OpenFileSource(const char* path, std::uint64_t offset, std::uint64_t length,
                      std::unique_ptr<ByteSource>* source) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return kErrFileNotFound;
    // The size is measured by going to the end; the second seek then puts the file at the offset,
    // where FileSource expects it.
    std::fseek(file, 0, SEEK_END);
    long end = std::ftell(file);
    std::uint64_t size = end > 0 ? std::uint64_t(end) : 0;
    if (offset > size || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0) {
        std::fclose(file);
        return kErrFileCouldNotSeek;
    }
    // A length of 0 means up to the end of the file. With a file of 1000 bytes, offset 200 and
    // length 900, the source has 800.
    std::uint64_t available = size - offset;
    *source = std::make_unique<FileSource>(file, offset,
                                           length > 0 ? std::min(length, available) : available);
    return kOK;
}

Result OpenCallbackSource(const FileCallbacks& callbacks, const char* name, std::uint64_t offset,
                          std::unique_ptr<ByteSource>* source) {
    if (!callbacks.open || !callbacks.read)
        return kErrInvalidParam;
    unsigned size = 0;
    void* handle = nullptr;
    Result r = callbacks.open(name, &size, &handle);
    if (r != kOK)
        return r;
    auto made = std::make_unique<CallbackSource>(callbacks, handle, offset, size);
    // `made` already owns the handle, so a failed seek closes it on return. With offset 0 there is
    // no seek, which lets callbacks without a seek function work from the start.
    if (offset > 0 && made->Seek(0) != kOK)
        return kErrFileCouldNotSeek;
    *source = std::move(made);
    return kOK;
}

namespace {

// The "fmt " chunk's body (`available` of its `chunkSize` bytes at hand) into the info.
Result ParseWavFormat(const std::uint8_t* body, std::uint32_t chunkSize, std::size_t available,
                      WavInfo* info) {
    if (chunkSize < 16 || available < 16)
        return kErrFormat;
    int tag = Le16(body);
    int channels = Le16(body + 2);
    std::uint32_t rate = Le32(body + 4);
    int bits = Le16(body + 14);
    if (tag == 0xFFFE) {
        if (chunkSize < 40 || available < 40)
            return kErrFormat;
        tag = Le16(body + 24); // the sub-format's first two bytes
    }
    // These limits keep later sizes small and above zero: 16 channels of 4 bytes make a frame of
    // 64 bytes at most.
    if (channels < 1 || channels > 16 || rate < 1 || rate > 384000)
        return kErrFormat;
    int format = kFormatNone;
    // Tag 1 is integer PCM and tag 3 is float. Other tags, and widths such as 12-bit integers or
    // 64-bit floats, are refused.
    if (tag == 1)
        format = bits == 8    ? kFormatPCM8
                 : bits == 16 ? kFormatPCM16
                 : bits == 24 ? kFormatPCM24
                 : bits == 32 ? kFormatPCM32
                              : kFormatNone;
    else if (tag == 3 && bits == 32)
        format = kFormatPCMFloat;
    if (format == kFormatNone)
        return kErrFormat;
    info->format = format;
    info->channels = channels;
    info->rate = static_cast<int>(rate);
    info->bits = bits;
    return kOK;
}

// Reads exactly `size` bytes; a source that ends first is a damaged file.
Result ReadWhole(ByteSource& source, void* buffer, std::size_t size) {
    std::size_t got = 0;
    Result r = source.Read(buffer, size, &got);
    if (r == kErrFileEOF || (r == kOK && got < size))
        return kErrFormat;
    return r;
}

// Moves the source from `at` to `next`: a seek, or reading past the bytes where the source
// cannot seek.
Result SkipTo(ByteSource& source, std::uint64_t at, std::uint64_t next) {
    const std::uint64_t size = source.Size();
    if (size > 0 && next > size)
        return kErrFormat;
    if (source.Seek(next) == kOK)
        return kOK;
    // `at` must be the source's real position, because the bytes up to `next` are now read and
    // thrown away. A chunk size past the end shows as kErrFormat from ReadWhole.
    std::uint8_t scratch[4096];
    while (at < next) {
        const std::size_t want = std::size_t(std::min<std::uint64_t>(sizeof(scratch), next - at));
        Result r = ReadWhole(source, scratch, want);
        if (r != kOK)
            return r;
        at += want;
    }
    return kOK;
}

// Walks the RIFF chunks from the source's start to the "data" chunk, wherever it lies (other
// chunks, however long, come before it); the source is left at the data's first byte.
Result ReadWavHeader(ByteSource& source, WavInfo* info) {
    *info = WavInfo{};
    std::uint8_t head[40];
    Result r = ReadWhole(source, head, 12);
    if (r != kOK)
        return r;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return kErrFormat;
    std::uint64_t at = 12;
    bool haveFormat = false;
    for (;;) {
        // This read also ends the loop for a file without a data chunk: at the end of the source
        // ReadWhole gives kErrFormat.
        r = ReadWhole(source, head, 8);
        if (r != kOK)
            return r;
        // Copied out now, because a format chunk's body is read into the same buffer.
        const std::uint32_t chunkSize = Le32(head + 4);
        const std::uint64_t body = at + 8;
        std::uint64_t consumed = body;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            const std::size_t want = std::min<std::uint32_t>(chunkSize, sizeof(head));
            r = ReadWhole(source, head, want);
            if (r != kOK)
                return r;
            r = ParseWavFormat(head, chunkSize, want, info);
            if (r != kOK)
                return r;
            haveFormat = true;
            consumed += want;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat)
                return kErrFormat;
            info->dataOffset = body;
            const std::uint64_t size = source.Size();
            // The header may claim more than there is: a claim of 2000 bytes at offset 44 in a
            // source of 1000 becomes 956. Without a known size the claim is taken as it stands.
            info->dataBytes = size > 0
                                  ? std::min<std::uint64_t>(chunkSize, size - std::min(size, body))
                                  : chunkSize;
            return kOK;
        }
        // Chunks are padded to an even length. A chunk of 5 bytes whose body starts at 20 is
        // followed by one at 26. The 64-bit sum keeps a large chunk size from wrapping.
        const std::uint64_t next = body + chunkSize + (chunkSize & 1);
        r = SkipTo(source, consumed, next);
        if (r != kOK)
            return r;
        at = next;
    }
}

} // namespace

// The same walk as ReadWavHeader, over bytes already in memory. They may be just the front of a
// file, but the data chunk's start must be among them, and dataBytes counts no more than what is
// at hand.
Result ParseWavHeader(const std::uint8_t* data, std::size_t size, WavInfo* info) {
    *info = WavInfo{};
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return kErrFormat;
    std::size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= size) {
        std::uint32_t chunkSize = Le32(data + at + 4);
        const std::uint8_t* body = data + at + 8;
        std::size_t bodyAvailable = size - (at + 8);
        if (std::memcmp(data + at, "fmt ", 4) == 0) {
            Result r = ParseWavFormat(body, chunkSize, bodyAvailable, info);
            if (r != kOK) {
                *info = WavInfo{};
                return r;
            }
            haveFormat = true;
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            if (!haveFormat)
                return kErrFormat;
            info->dataOffset = at + 8;
            info->dataBytes = std::min<std::uint64_t>(chunkSize, bodyAvailable);
            return kOK;
        }
        std::uint64_t next = std::uint64_t(at) + 8 + chunkSize + (chunkSize & 1);
        if (next > size)
            break;
        at = static_cast<std::size_t>(next);
    }
    return kErrFormat;
}

// `count` is in samples, not frames, so callers multiply by the channels. Integers are divided by
// half their range, which gives values from -1 to about 1; an unknown format gives silence.
void ConvertPCMToFloat(int format, const void* in, std::size_t count, float* out) {
    const auto* b = static_cast<const std::uint8_t*>(in);
    switch (format) {
    case kFormatPCM8:
        // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
        // about 0.992.
        for (std::size_t i = 0; i < count; ++i)
            out[i] = (float(b[i]) - 128.0f) / 128.0f;
        break;
    case kFormatPCM16:
        for (std::size_t i = 0; i < count; ++i)
            out[i] = float(std::int16_t(Le16(b + 2 * i))) / 32768.0f;
        break;
    case kFormatPCM24:
        for (std::size_t i = 0; i < count; ++i) {
            // The three bytes go to the top of the word, and the shift back down spreads the sign:
            // 00 00 80 becomes -8388608 and so -1.
            std::int32_t v =
                std::int32_t(std::uint32_t(b[3 * i]) << 8 | std::uint32_t(b[3 * i + 1]) << 16 |
                             std::uint32_t(b[3 * i + 2]) << 24);
            out[i] = float(v >> 8) / 8388608.0f;
        }
        break;
    case kFormatPCM32:
        for (std::size_t i = 0; i < count; ++i)
            out[i] = float(double(std::int32_t(Le32(b + 4 * i))) / 2147483648.0);
        break;
    case kFormatPCMFloat:
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t bits = Le32(b + 4 * i);
            float f;
            std::memcpy(&f, &bits, 4);
            out[i] = f;
        }
        break;
    default:
        std::fill(out, out + count, 0.0f);
    }
}

Result MakeWavDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder>* decoder) {
    WavInfo info;
    // The source is left at the first data byte, so the decoder can read at once without a seek,
    // which also lets a source play that cannot seek.
    Result r = ReadWavHeader(*source, &info);
    if (r != kOK)
        return r;
    // The data chunk may say more than the source holds; the reader stops at the real end.
    *decoder = std::make_unique<PCMDecoder>(std::move(source), kTypeWAV, info.format, info.channels,
                                            info.rate, info.dataOffset, info.dataBytes);
    return kOK;
}

Result MakeRawDecoder(std::unique_ptr<ByteSource> source, int format, int channels, int rate,
                      std::unique_ptr<Decoder>* decoder) {
    if (BytesPerSample(format) == 0 || channels < 1 || channels > 16 || rate < 1)
        return kErrInvalidParam;
    std::uint64_t bytes = source->Size();
    // An unknown size becomes a length too large to reach; the decoder cuts it down when the
    // source ends.
    if (bytes == 0)
        bytes = std::numeric_limits<std::uint64_t>::max() / 2;
    *decoder =
        std::make_unique<PCMDecoder>(std::move(source), kTypeRaw, format, channels, rate, 0, bytes);
    return kOK;
}

// The source is used up whether or not opening succeeds; `decoder` is set on success alone.
Result MakeVorbisDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder>* decoder) {
    auto made = std::make_unique<VorbisDecoder>(std::move(source));
    Result r = made->Open();
    if (r == kOK)
        *decoder = std::move(made);
    return r;
}

Result MakeMpegDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder>* decoder) {
    auto made = std::make_unique<MpegDecoder>(std::move(source));
    Result r = made->Open();
    if (r == kOK)
        *decoder = std::move(made);
    return r;
}

Result MakeTrackerDecoder(std::unique_ptr<ByteSource> source, int rate,
                          std::unique_ptr<Decoder>* decoder, int suggestedType) {
    if (rate < 1 || rate > 384000)
        return kErrInvalidParam;
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[16384];
    for (;;) {
        std::size_t got = 0;
        Result r = source->Read(chunk, sizeof(chunk), &got);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (r == kErrFileEOF)
            break;
        if (r != kOK)
            return r;
        // A source still giving data past 64 MiB is refused, so that a stream without end cannot
        // fill the memory.
        if (bytes.size() > (64u << 20))
            return kErrFormat;
    }
    auto made = std::make_unique<TrackerDecoder>(std::move(bytes), rate);
    Result r = made->Open(suggestedType);
    if (r == kOK)
        *decoder = std::move(made);
    return r;
}

Result MakeTrackerDecoder(std::unique_ptr<ByteSource> source, int rate,
                          std::unique_ptr<Decoder>* decoder) {
    return MakeTrackerDecoder(std::move(source), rate, decoder, kTypeUnknown);
}

std::unique_ptr<Decoder> MakeCallbackDecoder(std::function<Result(void* data, unsigned bytes)> read,
                                             std::function<Result(unsigned position)> setPosition,
                                             int format, int channels, int rate,
                                             std::uint64_t lengthBytes) {
    if (BytesPerSample(format) == 0 || channels < 1 || channels > 16 || rate < 1)
        return nullptr;
    return std::make_unique<CallbackDecoder>(std::move(read), std::move(setPosition), format,
                                             channels, rate, lengthBytes);
}

Result OpenDecoder(std::unique_ptr<ByteSource> source, int suggestedType, int rate,
                   std::unique_ptr<Decoder>* decoder) {
    int type = suggestedType;
    if (type == kTypeUnknown) {
        std::uint8_t head[12] = {};
        std::size_t got = 0;
        Result r = source->Read(head, sizeof(head), &got);
        if (r != kOK && r != kErrFileEOF)
            return r;
        // The decoders start at the first byte, so the source is rewound after the look at its
        // head.
        if (source->Seek(0) != kOK)
            return kErrFileCouldNotSeek;
        // `got` is checked before each mark, since a source shorter than 12 bytes is no error.
        // MPEG audio is known by an ID3 tag or by the eleven set bits that begin a frame: FF FB
        // passes, because FB & E0 is E0. Tracker modules are not recognised here and need a
        // suggested type.
        if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
            type = kTypeWAV;
        else if (got >= 4 && std::memcmp(head, "OggS", 4) == 0)
            type = kTypeOggVorbis;
        else if (got >= 3 && (std::memcmp(head, "ID3", 3) == 0 ||
                              (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0)))
            type = kTypeMPEG;
        else
            return kErrFormat;
    }
    switch (type) {
    case kTypeWAV:
        return MakeWavDecoder(std::move(source), decoder);
    case kTypeOggVorbis:
        return MakeVorbisDecoder(std::move(source), decoder);
    case kTypeMPEG:
    case kTypeMPEGStream:
        return MakeMpegDecoder(std::move(source), decoder);
    case kTypeIT:
    case kTypeMOD:
    case kTypeS3M:
    case kTypeXM:
        return MakeTrackerDecoder(std::move(source), rate, decoder, type);
    default:
        return kErrFormat;
    }
}

} // namespace audiokit
