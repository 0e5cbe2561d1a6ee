// The Ogg Vorbis reader (libvorbisfile over our byte sources) on outside bytes: a mode byte
// (bit 0: seek back into the clip and decode again, bit 7: the bytes arrive in short pieces
// through callbacks, as a download's do), then the stream. Chained links of other layouts end
// the clip, lost pages are skipped; no read gives more frames than asked or writes past them.
#include "AudioFuzzSupport.h"
#include "OggTestStreams.h"

using namespace audiokit;
using namespace audio_fuzz;

namespace {

void WriteSeeds(const std::string& directory) {
    using audiotest::VorbisLink;
    const auto chain = [](std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const auto withMode = [](std::uint8_t mode, std::vector<std::uint8_t> bytes) {
        bytes.insert(bytes.begin(), mode);
        return bytes;
    };
    const std::vector<std::uint8_t> mono = VorbisLink(1, 8000, 1500, 1, 256);
    const std::vector<std::uint8_t> stereo = VorbisLink(2, 11025, 1500, 2, 256);
    WriteSeed(directory, "mono", withMode(0, mono));
    WriteSeed(directory, "stereo-seek", withMode(1, stereo));
    WriteSeed(directory, "chain-same", withMode(0, chain(mono, VorbisLink(1, 8000, 700, 3, 256))));
    WriteSeed(directory, "chain-fewer-channels", withMode(0, chain(stereo, mono)));
    WriteSeed(directory, "chain-more-channels", withMode(1, chain(mono, stereo)));
    std::vector<std::uint8_t> damaged = stereo;
    audiotest::DamageOggPage(damaged, audiotest::OggPageOffsets(damaged).size() / 2);
    WriteSeed(directory, "damaged-page", withMode(0, damaged));
    WriteSeed(directory, "download", withMode(0x80, chain(mono, stereo)));
}

} // namespace

// libvorbisfile 1.3.7 leaks the headers it read of a chained stream's links (and their serial
// number lists) when a later link is damaged and the open fails: its link search returns the
// error before freeing them. The blocks are the library's, on a file it refuses (their stacks
// end inside libvorbis or libvorbisfile, unwound no further); our decoder clears every file it
// opened (the decoder tests run under the leak checker and would see a missing clear).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libvorbisfile.so\nleak:libvorbis.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* directory = std::getenv("TARNWICK_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(directory);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0];
    // The copy makes the bytes a heap block of exactly their size.
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    Arrival arrival{};
    std::unique_ptr<ByteSource> source = MakeSource(bytes, (mode & 0x80) != 0, arrival);
    std::unique_ptr<Decoder> decoder;
    if (source == nullptr || MakeVorbisDecoder(std::move(source), &decoder) != kOK)
        return 0;
    DecodeSome(*decoder, 64);
    if ((mode & 1) != 0 && decoder->Seek(decoder->Length() / 2) == kOK)
        DecodeSome(*decoder, 8);
    return 0;
}
