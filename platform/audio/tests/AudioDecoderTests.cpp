// Our WAV and raw readers on hand-made bytes; the Ogg Vorbis reader on streams encoded here.
#include "OggTestStreams.h"
#include "audio/AudioDecoders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace audiokit;

// Low byte first, as RIFF wants: 0x1234 becomes 0x34, 0x12. Bits above the sixteenth are dropped.
void Put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A RIFF WAVE file with the given format chunk fields and data bytes.
std::vector<std::uint8_t> Wav(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits,
                              const std::vector<std::uint8_t>& data, bool extensible = false,
                              std::uint32_t declaredData = 0xFFFFFFFF) {
    std::vector<std::uint8_t> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size stays 0 in every file made here, so the tests need a reader that does not
    // limit its chunk walk by it.
    Put32(b, 0);
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    // A chunk to skip, of odd size (padded).
    b.insert(b.end(), {'L', 'I', 'S', 'T'});
    // The size says 3 but four bytes follow, since chunks start at even offsets. A reader that
    // forgets the pad byte looks for the format chunk one byte early.
    Put32(b, 3);
    b.insert(b.end(), {1, 2, 3, 0});
    b.insert(b.end(), {'f', 'm', 't', ' '});
    // The extensible form has the 16 basic bytes, a 2-byte extension size and 22 bytes of
    // extension.
    Put32(b, extensible ? 40 : 16);
    Put16(b, extensible ? 0xFFFE : tag);
    Put16(b, channels);
    Put32(b, rate);
    // Bytes per second, then bytes per frame: 22050 Hz, 2 channels and 16 bits give 88200 and 4.
    Put32(b, rate * channels * bits / 8);
    Put16(b, channels * bits / 8);
    Put16(b, bits);
    if (extensible) {
        // The 22 bytes are the valid bits, the channel mask and a 16-byte subformat whose first
        // two bytes carry the real tag. The other 14 are zero here, so the reader must not insist
        // on their usual content.
        Put16(b, 22);
        Put16(b, bits);
        Put32(b, 0);
        Put16(b, tag);
        for (int i = 0; i < 14; ++i)
            b.push_back(0);
    }
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    // The default argument means "declare the true size". Any other value is written as given,
    // even if it disagrees with the data.
    Put32(b, declaredData != 0xFFFFFFFF ? declaredData : std::uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// Reads 64 frames at a time until the decoder answers anything but kOK. The samples are appended
// before that check because the last read may deliver frames along with its end or error. The
// final result is not returned, so a caller sees only how much came out.
std::vector<float> DecodeAll(Decoder& decoder) {
    std::vector<float> all;
    std::vector<float> chunk(64 * std::size_t(decoder.Channels()));
    for (;;) {
        unsigned got = 0;
        Result r = decoder.Read(chunk.data(), 64, &got);
        all.insert(all.end(), chunk.begin(),
                   chunk.begin() + std::ptrdiff_t(got) * decoder.Channels());
        if (r != kOK)
            break;
    }
    return all;
}

TEST(WavReader, FormatsDecodeToFloats) {
    // Each row holds four samples, that is two stereo frames. 8-bit data is unsigned around 128,
    // so 255 gives 127 / 128; the wider integers are signed and low byte first, so 0x00, 0x40 is
    // 16384 / 32768 = 0.5. All expected values are exact in a float, which lets the test compare
    // with plain equality.
    struct Case {
        const char* name;
        unsigned tag, bits;
        bool extensible;
        std::vector<std::uint8_t> data;
        int format;
        std::vector<float> expected;
    } cases[] = {
        {"8-bit", 1, 8, false, {0, 128, 255, 64}, kFormatPCM8, {-1.0f, 0.0f, 127.0f / 128, -0.5f}},
        {"16-bit",
         1,
         16,
         false,
         {0x00, 0x80, 0x00, 0x40, 0xFF, 0x7F, 0x00, 0x00},
         kFormatPCM16,
         {-1.0f, 0.5f, 32767.0f / 32768, 0.0f}},
        {"24-bit",
         1,
         24,
         false,
         {0, 0, 0x80, 0, 0, 0x40, 0, 0, 0, 0, 0, 0xC0},
         kFormatPCM24,
         {-1.0f, 0.5f, 0.0f, -0.5f}},
        {"32-bit",
         1,
         32,
         true,
         {0, 0, 0, 0x40, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0},
         kFormatPCM32,
         {0.5f, -0.5f, 0.0f, 0.0f}},
        {"float",
         3,
         32,
         false,
         {0, 0, 0x80, 0x3F, 0, 0, 0, 0xBF, 0, 0, 0, 0, 0, 0, 0x80, 0x3E},
         kFormatPCMFloat,
         {1.0f, -0.5f, 0.0f, 0.25f}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> file = Wav(c.tag, 2, 22050, c.bits, c.data, c.extensible);
        WavInfo info;
        ASSERT_EQ(ParseWavHeader(file.data(), file.size(), &info), kOK) << c.name;
        EXPECT_EQ(info.format, c.format) << c.name;
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(info.rate, 22050);
        EXPECT_EQ(info.dataBytes, c.data.size());
        std::unique_ptr<Decoder> decoder;
        ASSERT_EQ(MakeWavDecoder(MakeMemorySource(file.data(), file.size()), &decoder), kOK);
        // Length counts frames, not samples: four samples on two channels are 2.
        EXPECT_EQ(decoder->Length(), 2u) << c.name;
        EXPECT_EQ(DecodeAll(*decoder), c.expected) << c.name;
    }
}

TEST(WavReader, DamagedHeadersAreRefusedAndShortDataIsClamped) {
    std::vector<std::uint8_t> good = Wav(1, 1, 8000, 16, {1, 0, 2, 0});
    // Apart from the first two rows, each is a well-formed file with an unsupported tag, width,
    // channel count or rate. The "not riff" row is 64 bytes long, more than a whole small WAV
    // needs, so its content and not its size must get it refused.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } bad[] = {
        {"empty", {}},
        {"not riff", std::vector<std::uint8_t>(64, 'x')},
        {"compressed tag", Wav(2, 1, 8000, 4, {1, 2})},
        {"12-bit", Wav(1, 1, 8000, 12, {1, 2})},
        {"no channels", Wav(1, 0, 8000, 16, {1, 2})},
        {"rate 0", Wav(1, 1, 0, 16, {1, 2})},
        {"float 64", Wav(3, 1, 8000, 64, {1, 2, 3, 4, 5, 6, 7, 8})},
    };
    for (const Case& c : bad) {
        WavInfo info;
        EXPECT_EQ(ParseWavHeader(c.bytes.data(), c.bytes.size(), &info), kErrFormat) << c.name;
    }
    // Every cut of a good header before its data fails cleanly.
    for (std::size_t cut = 0; cut + 4 < good.size(); ++cut) {
        // The good file is 60 bytes with its samples at 56, so the cuts run from 0 to 55 and even
        // the longest lacks the last byte of the data size.
        WavInfo info;
        Result r = ParseWavHeader(good.data(), cut, &info);
        // Success is tolerated only if the reported data range stays inside the bytes that were
        // given.
        if (r == kOK)
            EXPECT_LE(info.dataOffset + info.dataBytes, cut);
        else
            EXPECT_EQ(r, kErrFormat) << cut;
    }
    // A data chunk that claims more than the file holds ends at the file's end.
    std::vector<std::uint8_t> liar = Wav(1, 1, 8000, 16, {1, 0, 2, 0, 3}, false, 1000000);
    // Five data bytes are present although a million are declared. After clamping, two 16-bit mono
    // frames fit and the fifth byte is dropped.
    std::unique_ptr<Decoder> decoder;
    ASSERT_EQ(MakeWavDecoder(MakeMemorySource(liar.data(), liar.size()), &decoder), kOK);
    EXPECT_EQ(decoder->Length(), 2u);
    EXPECT_EQ(DecodeAll(*decoder).size(), 2u);
}

TEST(RawReader, ReadsWholeFramesAndSeeks) {
    // A stereo 16-bit frame takes 4 bytes, so nine bytes hold two frames and the stray 0xFF must
    // not be counted or decoded.
    std::vector<std::uint8_t> bytes = {0, 0x40, 0, 0xC0, 0, 0x20, 0, 0xE0, 0xFF};
    std::unique_ptr<Decoder> decoder;
    ASSERT_EQ(MakeRawDecoder(MakeMemorySource(bytes.data(), bytes.size()), kFormatPCM16, 2, 8000,
                             &decoder),
              kOK);
    EXPECT_EQ(decoder->Length(), 2u);
    EXPECT_EQ(DecodeAll(*decoder), (std::vector<float>{0.5f, -0.5f, 0.25f, -0.25f}));
    // The decoder has just run to its end, so this also shows that seeking back revives it.
    // Positions are frames: 1 skips the first left and right pair.
    ASSERT_EQ(decoder->Seek(1), kOK);
    EXPECT_EQ(DecodeAll(*decoder), (std::vector<float>{0.25f, -0.25f}));
    EXPECT_EQ(decoder->Seek(3), kErrInvalidParam);
    EXPECT_EQ(MakeRawDecoder(MakeMemorySource(bytes.data(), bytes.size()), kFormatNone, 2, 8000,
                             &decoder),
              kErrInvalidParam);
    EXPECT_EQ(MakeRawDecoder(MakeMemorySource(bytes.data(), bytes.size()), kFormatPCM16, 0, 8000,
                             &decoder),
              kErrInvalidParam);
}

TEST(ByteSources, CallbackSourceReportsNotReadyAndBoundsTheCopy) {
    std::vector<std::uint8_t> arrived = {1, 2, 3};
    // Plays a stream that is still arriving: 10 bytes are announced, 3 are there, and after those
    // are taken the read callback has nothing to give.
    FileCallbacks callbacks;
    callbacks.open = [](const char*, unsigned* size, void** handle) {
        *size = 10;
        *handle = nullptr;
        return kOK;
    };
    callbacks.read = [&](void*, void* buffer, unsigned size, unsigned* read) {
        // Returns without touching the count. The test's own variable still holds 3 from the read
        // before, so the 0 expected below has to be set by the source.
        if (arrived.empty())
            return kErrNotReady;
        unsigned n = std::min<unsigned>(size, unsigned(arrived.size()));
        std::memcpy(buffer, arrived.data(), n);
        arrived.erase(arrived.begin(), arrived.begin() + n);
        *read = n;
        // A short read reports the end of the file together with the bytes it did deliver.
        return n < size ? kErrFileEOF : kOK;
    };
    std::unique_ptr<ByteSource> source;
    ASSERT_EQ(OpenCallbackSource(callbacks, "stream", 0, &source), kOK);
    std::uint8_t buffer[8] = {};
    std::size_t got = 0;
    // A count and an error arrive together here. The end-of-file answer must not stick either,
    // since the next read has to reach the callback again and pass on kErrNotReady.
    EXPECT_EQ(source->Read(buffer, 8, &got), kErrFileEOF);
    EXPECT_EQ(got, 3u);
    EXPECT_EQ(source->Read(buffer, 8, &got), kErrNotReady);
    EXPECT_EQ(got, 0u);
    // The size is the one the open callback announced, not the number of bytes received.
    EXPECT_EQ(source->Size(), 10u);
    EXPECT_EQ(source->Seek(2), kErrFileCouldNotSeek) << "no seek callback";
}

TEST(Decoders, UnknownBytesAreAnUnsupportedFormat) {
    // A hundred equal bytes carry no signature. With the type unknown the answer must be exactly
    // kErrFormat; with a type named, any failure passes.
    std::vector<std::uint8_t> junk(100, 7);
    std::unique_ptr<Decoder> decoder;
    EXPECT_EQ(
        OpenDecoder(MakeMemorySource(junk.data(), junk.size()), kTypeUnknown, 44100, &decoder),
        kErrFormat);
    for (int type : {kTypeOggVorbis, kTypeMPEG, kTypeMOD, kTypeWAV})
        EXPECT_NE(OpenDecoder(MakeMemorySource(junk.data(), junk.size()), type, 44100, &decoder),
                  kOK)
            << type;
}

// A WAV whose data chunk lies past the first kilobytes, behind a long LIST chunk, is found
// wherever the chunks lead, through a memory source and through callbacks that cannot seek;
// a chunk that says it runs past the file's end is refused.
TEST(WavReader, DataChunkBehindALongChunkIsFound) {
    const std::vector<std::uint8_t> samples = {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F};
    std::vector<std::uint8_t> wav = Wav(1, 1, 22050, 16, samples);
    std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T'};
    // An odd size again, so one pad byte is added that the size does not count.
    Put32(list, 6001);
    list.resize(list.size() + 6001 + 1, 'x');
    // Offset 12 is just after "WAVE". The inserted chunk is 8 + 6001 + 1 = 6010 bytes, so the
    // format chunk moves from 24 to 6034 and the samples from 56 to 6066.
    wav.insert(wav.begin() + 12, list.begin(), list.end());
    std::unique_ptr<Decoder> decoder;
    ASSERT_EQ(MakeWavDecoder(MakeMemorySource(wav.data(), wav.size()), &decoder), kOK);
    EXPECT_EQ(decoder->Rate(), 22050);
    EXPECT_EQ(decoder->Length(), 3u);
    EXPECT_EQ(DecodeAll(*decoder), (std::vector<float>{0.5f, -0.5f, 32767.0f / 32768.0f}));

    // The read position lives outside the callbacks and reaches them through the handle, which
    // must outlive the source that uses it.
    struct Reader {
        const std::vector<std::uint8_t>* bytes;
        std::size_t at = 0;
    } reader{&wav};
    // No seek callback is set, so the long chunk can only be passed by reading through it.
    FileCallbacks callbacks;
    callbacks.open = [&](const char*, unsigned* size, void** handle) {
        *size = unsigned(wav.size());
        *handle = &reader;
        return kOK;
    };
    callbacks.read = [](void* handle, void* buffer, unsigned want, unsigned* read) {
        auto* r = static_cast<Reader*>(handle);
        // The position never passes the size, because each read is limited to what is left, so the
        // subtraction cannot wrap.
        const std::size_t n = std::min<std::size_t>(want, r->bytes->size() - r->at);
        std::memcpy(buffer, r->bytes->data() + r->at, n);
        r->at += n;
        *read = unsigned(n);
        return n < want ? kErrFileEOF : kOK;
    };
    std::unique_ptr<ByteSource> source;
    ASSERT_EQ(OpenCallbackSource(callbacks, "wav", 0, &source), kOK);
    ASSERT_EQ(MakeWavDecoder(std::move(source), &decoder), kOK);
    EXPECT_EQ(DecodeAll(*decoder).size(), 3u);

    // The inserted chunk ends at 6022, so 4000 bytes stop inside it. Unlike a data chunk that
    // claims too much, which is clamped, this one hides the format and the samples and must be
    // refused.
    std::vector<std::uint8_t> cut(wav.begin(), wav.begin() + 4000);
    EXPECT_EQ(MakeWavDecoder(MakeMemorySource(cut.data(), cut.size()), &decoder), kErrFormat);
}

// Every frame of a decoded clip, with the decoder's last answer.
struct Decoded {
    std::vector<float> samples;
    Result last = kOK;
};
// Works like DecodeAll but keeps the final result, so that a normal end can be told from an error.
Decoded DecodeVorbis(std::unique_ptr<Decoder>& decoder) {
    Decoded out;
    std::vector<float> chunk(500 * std::size_t(decoder->Channels()));
    // The bound stops a decoder that never reports an end from hanging the test. The result then
    // stays kOK, which the checks for kErrFileEOF catch.
    for (int i = 0; i < 100000; ++i) {
        unsigned got = 0;
        out.last = decoder->Read(chunk.data(), 500, &got);
        out.samples.insert(out.samples.end(), chunk.begin(),
                           chunk.begin() + std::ptrdiff_t(got) * decoder->Channels());
        if (out.last != kOK)
            break;
    }
    return out;
}

// A chained stream plays its links while they keep the first link's channels and rate; a link
// of another layout ends the sound, in either order (a mono link after a stereo one was read
// as stereo, past its one channel; a stereo link after a mono one played at the mono rate).
TEST(VorbisReader, ChainedLinksPlayWhileTheyKeepTheFirstLayout) {
    struct Case {
        int channels1, rate1, channels2, rate2;
    };
    // The second link differs in channels and rate, in both orders, then in channels alone, and in
    // the last case not at all. Only that last case plays both links.
    for (const Case& c : {Case{2, 44100, 1, 22050}, Case{1, 22050, 2, 44100},
                          Case{2, 44100, 1, 44100}, Case{1, 32000, 1, 32000}}) {
        SCOPED_TRACE(std::to_string(c.channels1) + "x" + std::to_string(c.rate1) + " then " +
                     std::to_string(c.channels2) + "x" + std::to_string(c.rate2));
        // The two links get different serial numbers, since Ogg needs them to tell one logical
        // stream of a chain from the next.
        std::vector<std::uint8_t> bytes = audiotest::VorbisLink(c.channels1, c.rate1, 3000, 1);
        const std::vector<std::uint8_t> second =
            audiotest::VorbisLink(c.channels2, c.rate2, 5000, 2);
        bytes.insert(bytes.end(), second.begin(), second.end());
        const bool same = c.channels1 == c.channels2 && c.rate1 == c.rate2;
        std::unique_ptr<Decoder> decoder;
        ASSERT_EQ(OpenDecoder(MakeMemorySource(bytes.data(), bytes.size()), kTypeUnknown, 44100,
                              &decoder),
                  kOK);
        EXPECT_EQ(decoder->Channels(), c.channels1);
        EXPECT_EQ(decoder->Rate(), c.rate1);
        // Matching links add up to 3000 + 5000 frames. Otherwise the length must already stop at
        // the first link, even though the second one's bytes are present.
        const std::uint64_t frames = same ? 8000 : 3000;
        EXPECT_EQ(decoder->Length(), frames);
        const Decoded decoded = DecodeVorbis(decoder);
        EXPECT_EQ(decoded.last, kErrFileEOF);
        EXPECT_EQ(decoded.samples.size(), frames * std::uint64_t(c.channels1));
        // The tone peaks at 0.5, so the limit of 1 leaves room for coding error while still
        // catching wild values.
        for (float v : decoded.samples)
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f);
        // Back to the start, the same frames again.
        ASSERT_EQ(decoder->Seek(0), kOK);
        EXPECT_EQ(DecodeVorbis(decoder).samples.size(), decoded.samples.size());
        // The limit follows the playable length: after a refused second link, frame 3001 is out of
        // range.
        EXPECT_EQ(decoder->Seek(frames + 1), kErrInvalidParam);
    }
}

// A damaged page (its checksum fails) loses that page's audio and decoding goes on after it, as
// the reference decoder does; a stream cut inside its headers is refused.
TEST(VorbisReader, ADamagedPageIsSkipped) {
    std::vector<std::uint8_t> bytes = audiotest::VorbisLink(2, 44100, 20000, 7, 1024);
    const std::vector<std::size_t> pages = audiotest::OggPageOffsets(bytes);
    // Enough pages are needed for the middle one to hold audio and not headers, and for its loss
    // to stay small beside the whole.
    ASSERT_GE(pages.size(), 10u);
    std::unique_ptr<Decoder> decoder;
    ASSERT_EQ(
        OpenDecoder(MakeMemorySource(bytes.data(), bytes.size()), kTypeOggVorbis, 44100, &decoder),
        kOK);
    const std::size_t whole = DecodeVorbis(decoder).samples.size();
    // The count is in samples, two for each of the 20000 frames, with no encoder padding left at
    // either end.
    EXPECT_EQ(whole, 2u * 20000u);

    audiotest::DamageOggPage(bytes, pages.size() / 2);
    ASSERT_EQ(
        OpenDecoder(MakeMemorySource(bytes.data(), bytes.size()), kTypeOggVorbis, 44100, &decoder),
        kOK);
    const Decoded damaged = DecodeVorbis(decoder);
    EXPECT_EQ(damaged.last, kErrFileEOF);
    EXPECT_LT(damaged.samples.size(), whole);
    // Of 40000 samples more than 30000 must survive. A page holds about 1024 frames, or 2048
    // samples, so the margin also covers neighbouring blocks that overlap the lost audio.
    EXPECT_GT(damaged.samples.size(), whole * 3 / 4);

    // The first page holds only the identification header. Forty bytes into the second, the
    // comment and codebook headers are still incomplete, so the decoder cannot be set up.
    const std::vector<std::uint8_t> cut(bytes.begin(),
                                        bytes.begin() + std::ptrdiff_t(pages[1]) + 40);
    EXPECT_NE(
        OpenDecoder(MakeMemorySource(cut.data(), cut.size()), kTypeOggVorbis, 44100, &decoder),
        kOK);
}

} // namespace
