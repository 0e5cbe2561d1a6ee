// The MPEG audio reader (libmpg123 fed from our byte sources) on outside bytes: a mode byte
// (bit 0: restart from the first frame and decode again, bit 7: the bytes arrive in short
// pieces through callbacks, as a download's do), then the stream. A frame of another layout
// ends the clip; no read gives more frames than asked or writes past them.
#include "AudioFuzzSupport.h"

using namespace audiokit;
using namespace audio_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0];
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    Arrival arrival{};
    std::unique_ptr<ByteSource> source = MakeSource(bytes, (mode & 0x80) != 0, arrival);
    std::unique_ptr<Decoder> decoder;
    if (source == nullptr || MakeMpegDecoder(std::move(source), &decoder) != kOK)
        return 0;
    DecodeSome(*decoder, 64);
    if ((mode & 1) != 0 && decoder->Seek(0) == kOK)
        DecodeSome(*decoder, 8);
    return 0;
}
