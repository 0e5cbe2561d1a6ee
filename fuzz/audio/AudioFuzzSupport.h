#pragma once
// What the audio decoder targets share: the input's source (memory, or callbacks whose bytes
// arrive in short pieces as a download's do), and the decoding of a clip with its checks.

#include "audio/AudioDecoders.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace audio_fuzz {

using audiokit::ByteSource;
using audiokit::Decoder;
using audiokit::FileCallbacks;
using audiokit::kErrFileCouldNotSeek;
using audiokit::kErrFileEOF;
using audiokit::kErrNotReady;
using audiokit::kOK;
using audiokit::MakeMemorySource;
using audiokit::OpenCallbackSource;
using audiokit::Result;

// Bytes "downloaded" so far: the callbacks see only those, and a few more after each read.
struct Arrival {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
    std::size_t arrived;
};

// The bytes as a memory source, or with `download` through callbacks that answer
// kErrNotReady until more bytes arrive (and seek only within the bytes that arrived).
inline std::unique_ptr<ByteSource> MakeSource(const std::vector<std::uint8_t>& bytes, bool download,
                                              Arrival& arrival) {
    if (!download)
        return MakeMemorySource(bytes.data(), bytes.size());
    arrival = Arrival{bytes.data(), bytes.size(), 0, bytes.size() / 2};
    FileCallbacks callbacks;
    callbacks.open = [&arrival](const char*, unsigned* fileSize, void** handle) {
        *fileSize = static_cast<unsigned>(arrival.size);
        *handle = &arrival;
        return kOK;
    };
    callbacks.read = [](void* handle, void* buffer, unsigned want, unsigned* read) {
        auto* a = static_cast<Arrival*>(handle);
        if (a->position >= a->arrived)
            return a->arrived >= a->size ? kErrFileEOF : (a->arrived += 512, kErrNotReady);
        std::size_t n = std::min<std::size_t>(want, a->arrived - a->position);
        std::memcpy(buffer, a->data + a->position, n);
        a->position += n;
        *read = static_cast<unsigned>(n);
        a->arrived = std::min(a->size, a->arrived + 97);
        return n < want ? kErrFileEOF : kOK;
    };
    callbacks.seek = [](void* handle, unsigned position) {
        auto* a = static_cast<Arrival*>(handle);
        if (position > a->arrived)
            return kErrFileCouldNotSeek;
        a->position = position;
        return kOK;
    };
    std::unique_ptr<ByteSource> source;
    if (OpenCallbackSource(callbacks, "download", 0, &source) != kOK)
        return nullptr;
    return source;
}

// Decodes up to `rounds` reads of 512 frames: no read gives more frames than asked, and the
// layout stays the one the decoder opened with. The frames decoded.
inline std::uint64_t DecodeSome(Decoder& decoder, int rounds) {
    const int channels = decoder.Channels();
    const int rate = decoder.Rate();
    if (channels < 1 || channels > 255 || rate < 1)
        std::abort();
    // A guard frame after the buffer: no decoder may write there.
    std::vector<float> out(std::size_t(513) * std::size_t(channels), 0.0f);
    std::uint64_t total = 0;
    for (int round = 0; round < rounds; ++round) {
        out[std::size_t(512) * std::size_t(channels)] = 12345.0f;
        unsigned got = 0;
        Result r = decoder.Read(out.data(), 512, &got);
        if (got > 512 || out[std::size_t(512) * std::size_t(channels)] != 12345.0f)
            std::abort();
        if (decoder.Channels() != channels || decoder.Rate() != rate)
            std::abort();
        total += got;
        if (r != kOK && r != kErrNotReady)
            break;
    }
    return total;
}

inline void WriteSeed(const std::string& directory, const std::string& name,
                      const std::vector<std::uint8_t>& bytes) {
    std::ofstream(directory + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace audio_fuzz
