#pragma once
// The kit's decoders and the byte reader they read through. WAV and raw PCM are parsed here;
// Ogg Vorbis, MPEG audio and tracker modules go through their Debian libraries. Every read is
// bounded by the bytes the source holds: a source that has not received its bytes yet answers
// kErrNotReady, one at its end kErrFileEOF.

#include "audio/AudioKit.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace audiokit {

// Bytes of a sound: memory, a file, or the user's file callbacks.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `size` bytes; kErrFileEOF when fewer than `size` came.
    virtual Result Read(void* buffer, std::size_t size, std::size_t* got) = 0;
    virtual Result Seek(std::uint64_t position) = 0;
    virtual std::uint64_t Tell() const = 0;
    // Total bytes when known, else 0.
    virtual std::uint64_t Size() const = 0;
};

std::unique_ptr<ByteSource> MakeMemorySource(const void* data, std::size_t size);
Result OpenFileSource(const char* path, std::uint64_t offset, std::uint64_t length,
                      std::unique_ptr<ByteSource>* source);
Result OpenCallbackSource(const FileCallbacks& callbacks, const char* name, std::uint64_t offset,
                          std::unique_ptr<ByteSource>* source);

// A decoder hands out interleaved float frames.
class Decoder {
public:
    virtual ~Decoder() = default;
    int Channels() const { return m_Channels; }
    int Rate() const { return m_Rate; }
    int Type() const { return m_Type; }
    int Format() const { return m_Format; }
    int Bits() const { return m_Bits; }
    // Frames in all, 0 when unknown.
    std::uint64_t Length() const { return m_Length; }
    // Decodes up to `frames` frames; kErrFileEOF at the end (with `got` possibly > 0),
    // kErrNotReady when the bytes have not arrived yet.
    virtual Result Read(float* out, unsigned frames, unsigned* got) = 0;
    virtual Result Seek(std::uint64_t frame) = 0;

protected:
    int m_Channels = 1;
    int m_Rate = 44100;
    int m_Type = kTypeUnknown;
    int m_Format = kFormatPCM16;
    int m_Bits = 16;
    std::uint64_t m_Length = 0;
};

// WAV header facts.
struct WavInfo {
    int format = kFormatNone; // kit format of the samples
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t dataBytes = 0; // clamped to the bytes present
};

// Parses a RIFF WAVE header from the first `size` bytes: PCM 8/16/24/32 and float 32 (format
// tags 1, 3 and the extensible tag). kErrFormat for anything else or a damaged header.
Result ParseWavHeader(const std::uint8_t* data, std::size_t size, WavInfo* info);

// Converts `count` samples of a PCM format to floats in -1..1 (8-bit is unsigned).
void ConvertPCMToFloat(int format, const void* in, std::size_t count, float* out);

Result MakeWavDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder>* decoder);
Result MakeRawDecoder(std::unique_ptr<ByteSource> source, int format, int channels, int rate,
                      std::unique_ptr<Decoder>* decoder);
Result MakeVorbisDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder>* decoder);
Result MakeMpegDecoder(std::unique_ptr<ByteSource> source, std::unique_ptr<Decoder>* decoder);
Result MakeTrackerDecoder(std::unique_ptr<ByteSource> source, int rate,
                          std::unique_ptr<Decoder>* decoder);
// User sample callback (open-user sounds).
std::unique_ptr<Decoder> MakeCallbackDecoder(std::function<Result(void* data, unsigned bytes)> read,
                                             std::function<Result(unsigned position)> setPosition,
                                             int format, int channels, int rate,
                                             std::uint64_t lengthBytes);

// Picks a decoder by the suggested type, else by sniffing the first bytes.
Result OpenDecoder(std::unique_ptr<ByteSource> source, int suggestedType, int rate,
                   std::unique_ptr<Decoder>* decoder);

} // namespace audiokit
