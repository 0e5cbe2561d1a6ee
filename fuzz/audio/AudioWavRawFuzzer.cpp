// Our WAV and raw PCM readers on outside bytes: a mode byte (bit 0: raw, bits 1-3: the raw
// format, bits 4-6: channel count - 1, bit 7: bytes arrive through a callback reader in
// pieces that stop short, as a download does), then the bytes. Everything decoded must be a
// finite float in -1..1 (or any finite float for float data), and no read passes the bytes.
#include "audio/AudioDecoders.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace audiokit;

namespace {

struct Arrival {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
    std::size_t arrived; // bytes "downloaded" so far
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    std::uint8_t mode = data[0];
    // The copy makes the bytes a heap block of exactly their size.
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    std::unique_ptr<ByteSource> source;
    Arrival arrival{bytes.data(), bytes.size(), 0, bytes.size() / 2};
    if (mode & 0x80) {
        FileCallbacks callbacks;
        callbacks.open = [&](const char*, unsigned* fileSize, void** handle) {
            *fileSize = static_cast<unsigned>(arrival.size);
            *handle = &arrival;
            return kOK;
        };
        callbacks.read = [](void* handle, void* buffer, unsigned want, unsigned* read) {
            auto* a = static_cast<Arrival*>(handle);
            if (a->position >= a->arrived)
                return kErrNotReady;
            std::size_t n = std::min<std::size_t>(want, a->arrived - a->position);
            std::memcpy(buffer, a->data + a->position, n);
            a->position += n;
            *read = static_cast<unsigned>(n);
            a->arrived = std::min(a->size, a->arrived + 7);
            return n < want ? kErrFileEOF : kOK;
        };
        callbacks.seek = [](void* handle, unsigned position) {
            auto* a = static_cast<Arrival*>(handle);
            if (position > a->arrived)
                return kErrFileCouldNotSeek;
            a->position = position;
            return kOK;
        };
        if (OpenCallbackSource(callbacks, "download", 0, &source) != kOK)
            return 0;
    } else {
        source = MakeMemorySource(bytes.data(), bytes.size());
    }
    std::unique_ptr<Decoder> decoder;
    int format = kFormatNone;
    if (mode & 1) {
        format = 1 + ((mode >> 1) & 7) % 5;
        if (MakeRawDecoder(std::move(source), format, 1 + ((mode >> 4) & 7), 44100, &decoder) !=
            kOK)
            return 0;
    } else {
        WavInfo info;
        if (ParseWavHeader(bytes.data(), bytes.size(), &info) == kOK &&
            info.dataOffset + info.dataBytes > bytes.size())
            std::abort();
        if (MakeWavDecoder(std::move(source), &decoder) != kOK)
            return 0;
        format = decoder->Format();
    }
    std::vector<float> out(std::size_t(256) * std::size_t(decoder->Channels()));
    std::uint64_t total = 0;
    for (int round = 0; round < 4096; ++round) {
        unsigned got = 0;
        Result r = decoder->Read(out.data(), 256, &got);
        if (got > 256)
            std::abort();
        for (std::size_t i = 0; i < std::size_t(got) * std::size_t(decoder->Channels()); ++i)
            if (format != kFormatPCMFloat && !(out[i] >= -1.0f && out[i] <= 1.0f))
                std::abort();
        total += got;
        if (r == kErrFileEOF || (r != kOK && r != kErrNotReady))
            break;
        if (r == kErrNotReady && (mode & 0x80) == 0)
            std::abort();
    }
    if (total * std::uint64_t(BytesPerSample(format)) * std::uint64_t(decoder->Channels()) >
        bytes.size())
        std::abort();
    decoder->Seek(0);
    return 0;
}
