// The tracker-module reader (libopenmpt) on outside bytes: a mode byte (bits 0-1: the output
// rate, bit 2: seek into the song and render again, bits 3-5: the suggested type, bit 7: the
// bytes arrive in short pieces through callbacks, as a download's do), then the module. No read
// gives more frames than asked or writes past them.
#include "AudioFuzzSupport.h"

using namespace audiokit;
using namespace audio_fuzz;

namespace {

void Put16BE(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
}

// A four-channel "M.K." module: two samples (one looped), two patterns played in the order
// 0 1 0, notes with arpeggio, portamento, vibrato, volume slides, a speed change, a sample
// offset and a pattern break.
std::vector<std::uint8_t> ProTrackerModule() {
    std::vector<std::uint8_t> m;
    const char title[20] = "seed";
    m.insert(m.end(), title, title + 20);
    const unsigned sampleWords[2] = {256, 128};
    for (int s = 0; s < 31; ++s) {
        const char name[22] = "sample";
        m.insert(m.end(), name, name + 22);
        const unsigned words = s < 2 ? sampleWords[s] : 0;
        Put16BE(m, words);
        m.push_back(s == 1 ? 3 : 0);  // finetune
        m.push_back(s < 2 ? 64 : 0);  // volume
        Put16BE(m, s == 0 ? 64 : 0);  // loop start (words)
        Put16BE(m, s == 0 ? 192 : 1); // loop length (words)
    }
    m.push_back(3);   // song length
    m.push_back(127); // restart
    std::uint8_t orders[128] = {0, 1, 0};
    m.insert(m.end(), orders, orders + 128);
    m.insert(m.end(), {'M', '.', 'K', '.'});
    const unsigned periods[] = {428, 381, 339, 320, 285, 254, 226, 214};
    const unsigned effects[][2] = {{0x0, 0x37}, {0x3, 0x08}, {0x4, 0x46}, {0xA, 0x02},
                                   {0xF, 0x04}, {0x9, 0x10}, {0xC, 0x20}, {0x1, 0x03}};
    for (int pattern = 0; pattern < 2; ++pattern)
        for (int row = 0; row < 64; ++row)
            for (int channel = 0; channel < 4; ++channel) {
                const bool note = (row + channel + pattern) % 3 == 0;
                const unsigned sample = note ? 1 + unsigned(channel + row) % 2 : 0;
                const unsigned period = note ? periods[unsigned(row + channel) % 8] : 0;
                unsigned effect = 0, param = 0;
                if (row % 5 == channel) {
                    effect = effects[unsigned(row / 5 + pattern) % 8][0];
                    param = effects[unsigned(row / 5 + pattern) % 8][1];
                }
                if (pattern == 1 && row == 40 && channel == 0)
                    effect = 0xD, param = 0x00; // break to the next pattern
                m.push_back(std::uint8_t((sample & 0xF0) | (period >> 8)));
                m.push_back(std::uint8_t(period));
                m.push_back(std::uint8_t(((sample & 0x0F) << 4) | effect));
                m.push_back(std::uint8_t(param));
            }
    for (int s = 0; s < 2; ++s)
        for (unsigned i = 0; i < sampleWords[s] * 2; ++i)
            m.push_back(std::uint8_t(s == 0 ? (i * 16) & 0xFF : ((i / 8) % 2 ? 0x60 : 0xA0)));
    return m;
}

void WriteSeeds(const std::string& directory) {
    std::vector<std::uint8_t> mod = ProTrackerModule();
    std::vector<std::uint8_t> seed = mod;
    seed.insert(seed.begin(), std::uint8_t(0x04 | 0x01)); // seek, 22050 Hz
    WriteSeed(directory, "protracker", seed);
    seed = mod;
    seed.insert(seed.begin(), std::uint8_t(0x80 | 0x03)); // download, 48000 Hz
    WriteSeed(directory, "protracker-download", seed);
}

} // namespace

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
    static const int kRates[] = {8000, 22050, 44100, 48000};
    static const int kTypes[] = {kTypeUnknown, kTypeMOD, kTypeIT, kTypeXM, kTypeS3M};
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    Arrival arrival{};
    std::unique_ptr<ByteSource> source = MakeSource(bytes, (mode & 0x80) != 0, arrival);
    std::unique_ptr<Decoder> decoder;
    const int type = kTypes[((mode >> 3) & 7) % 5];
    if (source == nullptr || OpenDecoder(std::move(source), type == kTypeUnknown ? kTypeMOD : type,
                                         kRates[mode & 3], &decoder) != kOK)
        return 0;
    DecodeSome(*decoder, 32);
    if ((mode & 4) != 0 && decoder->Seek(decoder->Length() / 2) == kOK)
        DecodeSome(*decoder, 4);
    return 0;
}
