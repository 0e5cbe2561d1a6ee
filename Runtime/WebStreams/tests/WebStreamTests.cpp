// Web-stream headers, CRC-32 and the in-memory readers, fed with content that liblzma's and
// xz's LZMA encoders compressed.

#include "Testing/LogCapture.h"
#include "WebStreams/Crc32.h"
#include "WebStreams/FileStream.h"
#include "WebStreams/WebStreamHeader.h"

#include <gtest/gtest.h>
#include <lzma.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>

namespace TARNWICK_TEST_UNIT {

namespace {

// Writes the most significant byte first, the byte order of the web-stream header and the content
// directory: 0x01020304 becomes 01 02 03 04. The LZMA size field runs the other way, so
// WriteKnownSize does not use this.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}
// The text is followed by one zero byte, which marks its end since no length is stored. "CAB-a"
// therefore takes 6 bytes, a number the hand-computed offsets in the tests rely on.
void PutText(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// The defaults describe a valid compressed version 3 header with one level, so a test changes just
// the field it is about. BuildHeader copies the values without checking them, which lets a spec
// describe an invalid header too.
struct HeaderSpec {
    std::string signature = "OndraWeb";
    uint32_t version = 3;
    uint32_t levelsBeforeReady = 1;
    std::vector<uint32_t> levelEnds = {100};
    uint32_t completeSize = 5000;
    uint32_t padding = 0;
};

// Lays the fields out in stream order. With the defaults the signature is at 0, the version at 9,
// the two version texts at 13 and 19, the uninterpreted value at 27, the header size at 31, the
// levels before ready at 35, the level count at 39 and the level pairs from 43, for 59 bytes in
// all.
std::vector<uint8_t> BuildHeader(const HeaderSpec& spec) {
    std::vector<uint8_t> out;
    PutText(out, spec.signature);
    PutU32(out, spec.version);
    PutText(out, "3.x.x");
    PutText(out, "4.6.6p1");
    PutU32(out, 7);
    // The size covers bytes that are not written yet, so its place is remembered and filled with
    // zeros until the length is known.
    const size_t headerSizeAt = out.size();
    PutU32(out, 0);
    PutU32(out, spec.levelsBeforeReady);
    PutU32(out, static_cast<uint32_t>(spec.levelEnds.size()));
    for (uint32_t end : spec.levelEnds) {
        // Each level is a pair, and the parser returns the two numbers as first and second; the
        // tests read the end offset from second.
        PutU32(out, 1);
        PutU32(out, end);
    }
    // Version 1 ends after the levels, version 2 adds the complete size and version 3 one more
    // number. With one level and no padding that gives 51, 55 and 59 bytes.
    if (spec.version >= 2)
        PutU32(out, spec.completeSize);
    if (spec.version >= 3)
        PutU32(out, 0);
    // Padding has to be added before the size is taken, so that the declared header size includes
    // it.
    out.resize(out.size() + spec.padding, 0);
    const uint32_t size = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[headerSizeAt + i] = static_cast<uint8_t>(size >> (24 - 8 * i));
    return out;
}

// Feeds the parser each proper prefix of a valid header, as a download would grow, and then the
// whole of it. A prefix reported as invalid would end a good download early, and one reported as
// complete would give fields that have not arrived.
TEST(WebStreamHeaderTest, EveryPrefixNeedsMoreDataAndTheWholeHeaderParses) {
    for (uint32_t version : {1u, 2u, 3u}) {
        SCOPED_TRACE(version);
        HeaderSpec spec;
        spec.version = version;
        // With padding the declared size lies three bytes past the last field. The longest
        // prefixes thus hold all the fields and must still ask for more data.
        spec.padding = 3;
        const std::vector<uint8_t> bytes = BuildHeader(spec);
        for (size_t length = 0; length < bytes.size(); ++length) {
            // A new header for each prefix keeps values from a shorter parse out of the next one.
            WebStreamHeader header;
            EXPECT_EQ(ParseWebStreamHeader(header, bytes.data(), bytes.data() + length),
                      kWebStreamHeaderNeedsData)
                << length;
        }
        WebStreamHeader header;
        ASSERT_EQ(ParseWebStreamHeader(header, bytes.data(), bytes.data() + bytes.size()),
                  kWebStreamHeaderComplete);
        EXPECT_TRUE(header.complete);
        EXPECT_TRUE(header.compressed);
        EXPECT_EQ(header.streamVersion, version);
        EXPECT_EQ(header.firstVersion, "3.x.x");
        EXPECT_EQ(header.secondVersion, "4.6.6p1");
        EXPECT_EQ(header.uninterpreted, 7u);
        EXPECT_EQ(header.headerSize, bytes.size());
        // A version 1 header has no complete size, so the field must stay 0 rather than take the
        // bytes that follow the levels.
        EXPECT_EQ(header.completeFileSize, version >= 2 ? 5000u : 0u);
        ASSERT_EQ(header.levels.size(), 1u);
        EXPECT_EQ(header.levels[0].second, 100u);
    }
}

TEST(WebStreamHeaderTest, InvalidHeadersAndEdgeCases) {
    // The compressed flag is compared just for cases that parse as complete; in the invalid ones
    // its value has no meaning.
    struct Case {
        const char* label;
        HeaderSpec spec;
        int result;
        bool compressed;
    };
    HeaderSpec longSignature;
    // Nine characters, of which the first eight are a valid signature: the match must include the
    // terminator and not stop at the prefix.
    longSignature.signature = "OndraWebX";
    HeaderSpec fewerLevels;
    // Two levels are asked for before the stream is ready while the table holds one, so the
    // condition could not be met.
    fewerLevels.levelsBeforeReady = 2;
    HeaderSpec raw;
    raw.signature = "OndraRaw";
    HeaderSpec noLevels;
    // Zero levels before ready with an empty table is consistent, so unlike the case above this
    // header is accepted.
    noLevels.levelsBeforeReady = 0;
    noLevels.levelEnds = {};
    HeaderSpec other;
    other.signature = "OndraZip";
    const std::vector<Case> cases = {
        {"signature with more characters", longSignature, kWebStreamHeaderInvalid, false},
        {"fewer levels than before ready", fewerLevels, kWebStreamHeaderInvalid, false},
        {"stored", raw, kWebStreamHeaderComplete, false},
        {"no levels", noLevels, kWebStreamHeaderComplete, true},
        {"other signature", other, kWebStreamHeaderInvalid, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<uint8_t> bytes = BuildHeader(c.spec);
        WebStreamHeader header;
        EXPECT_EQ(ParseWebStreamHeader(header, bytes.data(), bytes.data() + bytes.size()),
                  c.result);
        if (c.result == kWebStreamHeaderComplete) {
            EXPECT_EQ(header.compressed, c.compressed);
        }
    }
    // A body that cannot begin a signature is refused from its first bytes, terminator or not:
    // a long text download is not searched again at every chunk.
    const std::string text(1 << 20, 'a');
    WebStreamHeader textHeader;
    const auto* textBytes = reinterpret_cast<const uint8_t*>(text.data());
    // One byte is the shortest input that can be told from a signature, nine is the length of
    // "OndraWeb" with its terminator, and the full text has no terminator at all.
    for (size_t length : {size_t(1), size_t(9), text.size()})
        EXPECT_EQ(ParseWebStreamHeader(textHeader, textBytes, textBytes + length),
                  kWebStreamHeaderInvalid)
            << length;
    // Six bytes that agree with the start of "OndraWeb" may still become a signature, so the
    // answer is to wait, not to refuse.
    const uint8_t partial[] = {'O', 'n', 'd', 'r', 'a', 'W'};
    EXPECT_EQ(ParseWebStreamHeader(textHeader, partial, partial + sizeof(partial)),
              kWebStreamHeaderNeedsData);
    // A header size beyond the buffer needs more data, even with every field present.
    std::vector<uint8_t> bytes = BuildHeader(HeaderSpec());
    // Offset 31 is 9 + 4 + 6 + 8 + 4, the fields before the header size. The size of 59 becomes
    // 0x7F00003B, far beyond the 59 bytes given.
    bytes[31] = 0x7F; // header size, most significant byte
    WebStreamHeader header;
    EXPECT_EQ(ParseWebStreamHeader(header, bytes.data(), bytes.data() + bytes.size()),
              kWebStreamHeaderNeedsData);
    // A huge level count never sizes the table beyond the bytes at hand.
    std::vector<uint8_t> huge = BuildHeader(HeaderSpec());
    // The terms are the signature, version, first text, second text, uninterpreted value, header
    // size and levels before ready, which puts the count at 39. Its top byte turns the count of 1
    // into 0xFF000001.
    const size_t countAt = 9 + 4 + 6 + 8 + 4 + 4 + 4;
    huge[countAt] = 0xFF;
    EXPECT_EQ(ParseWebStreamHeader(header, huge.data(), huge.data() + huge.size()),
              kWebStreamHeaderNeedsData);
}

// Checks the CRC against a published value, against zlib and against itself in two parts. Begin,
// Update and Finish are separate because a running value must be passed from one Update to the
// next and be finished once, at the end.
TEST(Crc32Test, MatchesZlibAndTheCheckValue) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc32Finish(Crc32Update(Crc32Begin(), reinterpret_cast<const uint8_t*>(check.data()),
                                      check.size())),
              0xCBF43926u);
    // The fixed seed gives the same bytes on each run. The lengths include an empty input, for
    // which both sides must give 0.
    std::mt19937 random(7);
    for (size_t length : {size_t(0), size_t(1), size_t(255), size_t(4096), size_t(100003)}) {
        std::vector<uint8_t> bytes(length);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        const uint32_t ours = Crc32Finish(Crc32Update(Crc32Begin(), bytes.data(), bytes.size()));
        EXPECT_EQ(ours, static_cast<uint32_t>(crc32(0, bytes.data(), static_cast<uInt>(length))));
        // Split updates give the same value.
        uint32_t split = Crc32Update(Crc32Begin(), bytes.data(), length / 3);
        // The second call continues from the unfinished value of the first. For length 1 the first
        // part is empty and for 255 the parts are 85 and 170 bytes, so an empty Update must leave
        // the value unchanged.
        split = Crc32Update(split, bytes.data() + length / 3, length - length / 3);
        EXPECT_EQ(Crc32Finish(split), ours);
    }
    uint32_t table[256];
    Crc32BuildTable(table);
    EXPECT_EQ(table[1], 0x77073096u);
    EXPECT_EQ(table[255], 0x2D02EF8Du);
}

// --- content and LZMA encoders ---

struct Content {
    std::vector<uint8_t> bytes;
    // Names are kept as they were written into the directory, before a reader normalises them, and
    // in directory order.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    uint32_t crc = 0;
};

// A directory of the files followed by their bytes; the CRC runs over the files' ranges.
Content BuildContent(const std::vector<std::pair<std::string, size_t>>& files, uint32_t seed) {
    Content content;
    std::mt19937 random(seed);
    std::vector<uint8_t> directory;
    PutU32(directory, static_cast<uint32_t>(files.size()));
    // Offsets count from the start of the content, so the directory's full size is needed before
    // its first entry can be written: 4 bytes for the count, then name, terminator and two numbers
    // for each file. One file named "CAB-a" gives 4 + 6 + 8 = 18.
    size_t directorySize = 4;
    for (const auto& file : files)
        directorySize += file.first.size() + 1 + 8;
    uint32_t offset = static_cast<uint32_t>(directorySize);
    std::vector<uint8_t> data;
    uint32_t crc = Crc32Begin();
    for (const auto& [name, size] : files) {
        PutText(directory, name);
        PutU32(directory, offset);
        PutU32(directory, static_cast<uint32_t>(size));
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>((random() % 7) + 'a'); // compressible
        // The checksum and the copy into data both read the bytes, so they come before the move
        // that empties the vector.
        crc = Crc32Update(crc, bytes.data(), bytes.size());
        data.insert(data.end(), bytes.begin(), bytes.end());
        content.files.emplace_back(name, std::move(bytes));
        offset += static_cast<uint32_t>(size);
    }
    content.bytes = directory;
    content.bytes.insert(content.bytes.end(), data.begin(), data.end());
    content.crc = Crc32Finish(crc);
    return content;
}

// The stand-alone LZMA layout with the real size written into the size field.
void WriteKnownSize(std::vector<uint8_t>& stream, size_t size) {
    for (int i = 0; i < 8; ++i)
        stream[5 + i] = static_cast<uint8_t>(uint64_t(size) >> (8 * i));
}

// Encodes in a single call. The stand-alone encoder leaves the size marked as unknown, and the
// readers take their total size from that field, so it is overwritten at the end.
std::vector<uint8_t> CompressWithLiblzma(const std::vector<uint8_t>& content) {
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6); // 8 MiB dictionary
    lzma_stream stream = LZMA_STREAM_INIT;
    EXPECT_EQ(lzma_alone_encoder(&stream, &options), LZMA_OK);
    // Room for one and a half times the input plus 4096 bytes lets one LZMA_FINISH call end the
    // stream. If the buffer filled up first, the result would not be LZMA_STREAM_END and the check
    // would fail.
    std::vector<uint8_t> out(content.size() + content.size() / 2 + 4096);
    stream.next_in = content.data();
    stream.avail_in = content.size();
    stream.next_out = out.data();
    stream.avail_out = out.size();
    EXPECT_EQ(lzma_code(&stream, LZMA_FINISH), LZMA_STREAM_END);
    // total_out is read before lzma_end, which releases the encoder's memory.
    out.resize(stream.total_out);
    lzma_end(&stream);
    WriteKnownSize(out, content.size());
    return out;
}

std::vector<uint8_t> CompressWithXz(const std::vector<uint8_t>& content) {
    // mkstemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char path[] = "/tmp/webstream-xz-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    close(fd);
    const std::string command = std::string("xz --format=lzma -c '") + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<uint8_t> out;
    uint8_t buffer[65536];
    size_t n = 0;
    while (pipe != nullptr && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    // pclose waits for the command and returns its status, so a failing xz shows up here. The file
    // is unlinked after that, because xz opens it by name.
    EXPECT_EQ(pipe != nullptr ? pclose(pipe) : -1, 0);
    unlink(path);
    WriteKnownSize(out, content.size());
    return out;
}

// An independent decoder that confirms the encoded stream before the readers see it, so that a
// later difference points to the reader and not to the encoder.
std::vector<uint8_t> DecodeWithLiblzma(const std::vector<uint8_t>& compressed, size_t size) {
    lzma_stream stream = LZMA_STREAM_INIT;
    EXPECT_EQ(lzma_alone_decoder(&stream, UINT64_MAX), LZMA_OK);
    std::vector<uint8_t> out(size);
    stream.next_in = compressed.data();
    stream.avail_in = compressed.size();
    stream.next_out = out.data();
    stream.avail_out = out.size();
    const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    // LZMA_OK is accepted because the output has room for exactly the expected bytes and the
    // decoder may stop on a full buffer before it reaches the stream's end. The caller's
    // comparison of the bytes decides.
    EXPECT_TRUE(result == LZMA_STREAM_END || result == LZMA_OK);
    out.resize(stream.total_out);
    lzma_end(&stream);
    return out;
}

// Rebuilds the range from start up to, not including, end. Working out the block for each byte
// means a range that crosses blocks needs no special case, and an empty file, where start equals
// end, gives an empty vector.
std::vector<uint8_t> ReadBlocks(const FileStreamBlocks& blocks, uint32_t start, uint32_t end) {
    std::vector<uint8_t> out;
    for (uint32_t p = start; p < end; ++p)
        out.push_back(blocks.blocks[p / kWebStreamBlockSize][p % kWebStreamBlockSize]);
    return out;
}

// Lower case without a prefix or leading zeros, as the CRC messages print the value: 0xAB becomes
// "ab".
std::string ToHex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

// The last piece is cut to what is left, so 2500 bytes in pieces of 1000 arrive as 1000, 1000 and
// 500. The piece size must not be 0, or the loop would not advance; empty data makes no Feed call.
void FeedInPieces(FileStream& reader, const std::vector<uint8_t>& data, size_t piece) {
    for (size_t at = 0; at < data.size(); at += piece)
        reader.Feed(data.data() + at, std::min(piece, data.size() - at));
}

TEST(FileStreamTest, CompressedContentDecodesInAnyPiecesBesideLiblzma) {
    // The second name has a leading "./" and a doubled slash, to be listed as "sub/CAB-second".
    // The third file has no bytes: its range starts and ends at 220061, the end of the content,
    // and it must still be listed.
    const Content content =
        BuildContent({{"CAB-main", 150000}, {"./sub//CAB-second", 70000}, {"empty", 0}}, 1);
    struct Encoder {
        const char* label;
        std::vector<uint8_t> (*compress)(const std::vector<uint8_t>&);
    };
    for (const Encoder& encoder :
         {Encoder{"liblzma", &CompressWithLiblzma}, Encoder{"xz", &CompressWithXz}}) {
        const std::vector<uint8_t> compressed = encoder.compress(content.bytes);
        ASSERT_EQ(DecodeWithLiblzma(compressed, content.bytes.size()), content.bytes);
        for (size_t piece : {size_t(13), size_t(1000), size_t(65536), compressed.size()}) {
            SCOPED_TRACE(std::string(encoder.label) + " piece " + std::to_string(piece));
            CompressedFileStreamMemory reader;
            reader.SetExpectedCrc(content.crc);
            // The first piece holds the LZMA header alone: no output, no error.
            reader.Feed(compressed.data(), kLzmaHeaderSize);
            EXPECT_EQ(reader.GetProcessedSize(), 0u);
            EXPECT_EQ(reader.GetError(), "");
            // The header goes in by itself first because the reader expects all 13 bytes in its
            // first piece; a shorter first piece is an error. The small sizes below therefore
            // split just the LZMA data.
            std::vector<uint8_t> rest(compressed.begin() + kLzmaHeaderSize, compressed.end());
            FeedInPieces(reader, rest, piece);
            EXPECT_EQ(reader.GetTotalSize(), content.bytes.size());
            EXPECT_EQ(reader.GetProcessedSize(), content.bytes.size());
            reader.Finish();
            EXPECT_EQ(reader.GetError(), "");
            const std::vector<FileStreamEntry> entries = reader.GetEntries();
            ASSERT_EQ(entries.size(), 3u);
            EXPECT_EQ(entries[0].name, "CAB-main");
            EXPECT_EQ(entries[1].name, "sub/CAB-second");
            for (size_t i = 0; i < entries.size(); ++i)
                EXPECT_EQ(ReadBlocks(*entries[i].blocks, entries[i].start, entries[i].end),
                          content.files[i].second);
            EXPECT_EQ(reader.GetKind(), kCompressedFileStreamMemory);
        }
    }
}

TEST(FileStreamTest, HeaderFailuresAndChecksums) {
    const Content content = BuildContent({{"CAB-a", 5000}}, 2);
    const std::vector<uint8_t> compressed = CompressWithLiblzma(content.bytes);
    {
        CompressedFileStreamMemory reader;
        // One byte short of the LZMA header. The reader does not collect a header over several
        // pieces, so this fails at once.
        reader.Feed(compressed.data(), 12);
        EXPECT_EQ(reader.GetError(),
                  "Invalid Ondra Web File (LZMA header to short, got 12, needed 13).");
    }
    {
        std::vector<uint8_t> bad = compressed;
        // The properties byte packs three numbers as (pb * 5 + lp) * 9 + lc, whose largest value
        // is (4 * 5 + 4) * 9 + 8 = 224. So 225 is the first value out of range, and the message
        // shows it as e1.
        bad[0] = 225;
        CompressedFileStreamMemory reader;
        reader.Feed(bad.data(), bad.size());
        // rfind from position 0 can match just at the start, so this tests the prefix and leaves
        // the rest of the message open.
        EXPECT_EQ(reader.GetError().rfind("Invalid Ondra Web File (Couldn't Decode LZMA Header, "
                                          "Error 4, props: e1",
                                          0),
                  0u);
    }
    {
        // A bad checksum is reported; an expected CRC of 0 checks nothing.
        CompressedFileStreamMemory reader;
        reader.SetExpectedCrc(content.crc ^ 1);
        reader.Feed(compressed.data(), compressed.size());
        reader.Finish();
        EXPECT_EQ(reader.GetError(), "CRC Mismatch. Provided " + ToHex(content.crc ^ 1) +
                                         ", calculated " + ToHex(content.crc) +
                                         " from downloaded data. Will not load AssetBundle");
    }
    {
        // With no expected CRC damaged content is not checked: the entry is listed as it came.
        std::vector<uint8_t> damaged = content.bytes;
        // The last byte belongs to CAB-a and not to the directory, so the entry can still be read
        // and just its data differs.
        damaged.back() ^= 0xFF;
        UncompressedFileStream reader;
        // Stored content carries no size field, so this reader has to be told its size before the
        // first Feed; the compressed reader takes it from the LZMA header.
        reader.SetExpectedSize(static_cast<uint32_t>(damaged.size()));
        reader.Feed(damaged.data(), damaged.size());
        reader.Finish();
        EXPECT_EQ(reader.GetError(), "");
        EXPECT_EQ(reader.GetEntries().size(), 1u);
        // The same damage with the CRC of the sound content is refused.
        UncompressedFileStream checked;
        checked.SetExpectedSize(static_cast<uint32_t>(damaged.size()));
        checked.SetExpectedCrc(content.crc);
        checked.Feed(damaged.data(), damaged.size());
        checked.Finish();
        EXPECT_EQ(checked.GetError().rfind("CRC Mismatch. Provided " + ToHex(content.crc), 0), 0u);
    }
    {
        // A declared size beyond the setting is refused before anything is allocated.
        std::vector<uint8_t> big = compressed;
        WriteKnownSize(big, 0xFFFFFFFFu);
        CompressedFileStreamMemory reader;
        reader.Feed(big.data(), big.size());
        EXPECT_NE(reader.GetError().find("exceeds the limit"), std::string::npos);
    }
    {
        // So is a dictionary of 4 GiB declared by the properties.
        std::vector<uint8_t> big = compressed;
        // Bytes 1 to 4 hold the dictionary size. The content size stays valid here, so the refusal
        // comes from the dictionary limit of 64 MiB alone.
        for (int i = 1; i <= 4; ++i)
            big[static_cast<size_t>(i)] = 0xFF;
        CompressedFileStreamMemory reader;
        reader.Feed(big.data(), big.size());
        EXPECT_EQ(reader.GetError(), "Invalid Ondra Web File (LZMA dictionary of 4294967295 bytes "
                                     "exceeds the limit of 67108864 bytes).");
    }
}

TEST(FileStreamTest, StoredContentAndDirectoryReads) {
    // Exactly one block of content: two block slots.
    const Content content = BuildContent({{"CAB-a", kWebStreamBlockSize - 4 - 14}}, 3);
    ASSERT_EQ(content.bytes.size(), kWebStreamBlockSize);
    UncompressedFileStream reader;
    reader.SetExpectedSize(static_cast<uint32_t>(content.bytes.size()));
    reader.SetExpectedCrc(content.crc);
    // Progress reads before the directory is complete leave no error.
    reader.Feed(content.bytes.data(), 6);
    EXPECT_TRUE(reader.ReadDirectoryFromBlocks(1) == false);
    EXPECT_EQ(reader.GetError(), "");
    // Now 26 bytes are in: the 18 of the directory and 8 of the entry's data. The read succeeds,
    // yet an entry is listed just when its whole range has arrived.
    reader.Feed(content.bytes.data() + 6, 20);
    EXPECT_TRUE(reader.ReadDirectoryFromBlocks(1));
    EXPECT_TRUE(reader.GetEntries().empty()); // the entry's bytes have not arrived
    FeedInPieces(reader, std::vector<uint8_t>(content.bytes.begin() + 26, content.bytes.end()),
                 4099);
    EXPECT_EQ(reader.Blocks().blocks.size(), 2u);
    // No directory read is made after the last pieces; Finish does it, and so the entry appears
    // below.
    reader.Finish();
    EXPECT_EQ(reader.GetError(), "");
    ASSERT_EQ(reader.GetEntries().size(), 1u);
    EXPECT_EQ(reader.GetKind(), kUncompressedFileStream);

    // More than expected is logged, the expected size first, and dropped: the stored bytes
    // stay as they were.
    const std::vector<uint8_t> before =
        ReadBlocks(reader.Blocks(), 0, static_cast<uint32_t>(content.bytes.size()));
    const uint8_t extra[3] = {1, 2, 3};
    {
        EngineLogCapture log;
        reader.Feed(extra, 3);
        EXPECT_EQ(log.CountExact("Processing more than expected, " +
                                 std::to_string(content.bytes.size()) + " < " +
                                 std::to_string(content.bytes.size() + 3)),
                  1);
    }
    // The dropped bytes still count as processed, so this number can exceed the expected size and
    // does not tell how much was stored.
    EXPECT_EQ(reader.GetProcessedSize(), content.bytes.size() + 3);
    EXPECT_EQ(ReadBlocks(reader.Blocks(), 0, static_cast<uint32_t>(content.bytes.size())), before);

    // A directory cut in a name: the final read fails.
    UncompressedFileStream cut;
    cut.SetExpectedSize(12);
    // Eight bytes are the count and "CAB-" without its terminator. The same gap that a progress
    // read accepts in silence becomes an error in Finish, when no more data can come.
    cut.Feed(content.bytes.data(), 8);
    EXPECT_FALSE(cut.ReadDirectoryFromBlocks(1));
    EXPECT_EQ(cut.GetError(), "");
    cut.Finish();
    EXPECT_EQ(cut.GetError(), "Invalid Ondra Web File (Can't read Directory).");
}

// The content is just a directory of 32 bytes. CAB-a covers bytes 0 to 4, inside the directory
// itself, and is listed; CAB-b would end at 1010 and is left out without removing its neighbour.
TEST(FileStreamTest, AnEntryEndingPastTheContentIsNeverListed) {
    std::vector<uint8_t> bytes;
    PutU32(bytes, 2);
    PutText(bytes, "CAB-a");
    PutU32(bytes, 0);
    PutU32(bytes, 4);
    PutText(bytes, "CAB-b");
    PutU32(bytes, 10);
    PutU32(bytes, 1000);
    UncompressedFileStream reader;
    reader.SetExpectedSize(static_cast<uint32_t>(bytes.size()));
    reader.Feed(bytes.data(), bytes.size());
    reader.Finish();
    ASSERT_EQ(reader.GetEntries().size(), 1u);
    EXPECT_EQ(reader.GetEntries()[0].name, "CAB-a");
}

// A piece that would run past the expected size is dropped whole, so the bytes of it that lay
// inside the content were never written: an entry ending there is not listed, also though the
// processed size (which counts the dropped piece) has passed its end.
TEST(FileStreamTest, AnEntryInADroppedPieceIsNeverListed) {
    std::vector<uint8_t> bytes;
    PutU32(bytes, 1);
    PutText(bytes, "CAB-a");
    // The start and size fields are still to be written, hence the 8. The directory ends at 4 + 6
    // + 8 = 18, where the data begins, and the entry ends at 26.
    const uint32_t start = static_cast<uint32_t>(bytes.size()) + 8;
    PutU32(bytes, start);
    PutU32(bytes, 8);
    const size_t directoryBytes = bytes.size();
    for (uint8_t i = 0; i < 8; ++i)
        bytes.push_back(i);
    UncompressedFileStream reader;
    reader.SetExpectedSize(static_cast<uint32_t>(bytes.size()));
    reader.Feed(bytes.data(), directoryBytes);
    std::vector<uint8_t> rest(bytes.begin() + static_cast<std::ptrdiff_t>(directoryBytes),
                              bytes.end());
    rest.push_back(0xFF); // one byte too many: the whole piece is dropped
    {
        EngineLogCapture log;
        // 18 bytes are stored and 9 more would make 27 against the expected 26. Comparing the
        // entry's end of 26 with the processed size of 27 would list data that was never written.
        reader.Feed(rest.data(), rest.size());
    }
    EXPECT_EQ(reader.GetProcessedSize(), bytes.size() + 1);
    EXPECT_TRUE(reader.ReadDirectoryFromBlocks(1));
    EXPECT_TRUE(reader.GetEntries().empty());
    reader.Finish();
    EXPECT_EQ(reader.GetError(), "");
    EXPECT_TRUE(reader.GetEntries().empty());
}

TEST(FileStreamTest, TheChecksumRunsOverEachEntryInDirectoryOrderOverlapsAndAll) {
    // Two entries listed out of content order whose ranges overlap by four bytes.
    std::vector<uint8_t> bytes;
    PutU32(bytes, 2);
    // Each entry takes 6 bytes of name and 8 of numbers, so the data starts at 32. CAB-b covers 36
    // to 44 and CAB-a 32 to 40, which share the bytes from 36 to 40.
    const uint32_t first = 4 + 2 * (6 + 8);
    PutText(bytes, "CAB-b");
    PutU32(bytes, first + 4);
    PutU32(bytes, 8);
    PutText(bytes, "CAB-a");
    PutU32(bytes, first);
    PutU32(bytes, 8);
    ASSERT_EQ(bytes.size(), first);
    for (uint8_t b = 0; b < 12; ++b)
        bytes.push_back(static_cast<uint8_t>('a' + b));
    // Taken after the last push_back, since growth could move the vector's storage and leave the
    // pointer dangling.
    const uint8_t* data = bytes.data() + first;
    // Runs one checksum through the ranges in the order given, with positions counted from the
    // start of the data. Bytes in two ranges are fed twice, as the readers must do.
    auto crcOf = [data](std::initializer_list<std::pair<uint32_t, uint32_t>> ranges) {
        uint32_t crc = Crc32Begin();
        for (const auto& [at, size] : ranges)
            crc = Crc32Update(crc, data + at, size);
        return Crc32Finish(crc);
    };
    struct Case {
        const char* label;
        uint32_t expected;
        bool matches;
    };
    const Case cases[] = {
        {"directory order, each range whole", crcOf({{4, 8}, {0, 8}}), true},
        {"content order", crcOf({{0, 8}, {4, 8}}), false},
        {"the covered bytes once", crcOf({{0, 12}}), false},
        {"the whole content", Crc32Finish(Crc32Update(Crc32Begin(), bytes.data(), bytes.size())),
         false},
    };
    const std::vector<uint8_t> compressed = CompressWithLiblzma(bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UncompressedFileStream stored;
        stored.SetExpectedSize(static_cast<uint32_t>(bytes.size()));
        CompressedFileStreamMemory packed;
        // Both readers are driven through the base type, so the stored and the compressed path
        // must agree on each case.
        FileStream* readers[] = {&stored, &packed};
        for (FileStream* reader : readers) {
            reader->SetExpectedCrc(c.expected);
            if (reader == &stored)
                reader->Feed(bytes.data(), bytes.size());
            else
                reader->Feed(compressed.data(), compressed.size());
            reader->Finish();
            // The entries stay listed after a checksum mismatch, so a caller has to look at the
            // error and not at whether entries exist.
            EXPECT_EQ(reader->GetEntries().size(), 2u);
            EXPECT_EQ(reader->GetError().empty(), c.matches) << reader->GetError();
            if (!c.matches)
                EXPECT_EQ(reader->GetError().rfind("CRC Mismatch.", 0), 0u);
        }
    }
}

TEST(FileStreamTest, TheDictionaryBlockIsSharedOneStreamAtATime) {
    const Content content = BuildContent({{"CAB-a", 1000}}, 4);
    const std::vector<uint8_t> compressed = CompressWithLiblzma(content.bytes);
    // The cache is shared by the whole process and may hold a block from an earlier test, so it is
    // emptied first.
    ReleaseLzmaDictionaryCache();
    {
        CompressedFileStreamMemory first;
        // Twenty bytes are the 13 of the header and 7 of data: enough to claim the shared
        // dictionary while the stream is far from done.
        first.Feed(compressed.data(), 20);
        EXPECT_TRUE(IsLzmaDictionaryCacheInUse());
        CompressedFileStreamMemory second; // its own dictionary
        second.Feed(compressed.data(), compressed.size());
        second.Finish();
        EXPECT_TRUE(IsLzmaDictionaryCacheInUse());
        // The first stream goes on after the second has decoded a whole stream. Had they shared
        // one dictionary, the second would have overwritten the history that the first still
        // refers to.
        first.Feed(compressed.data() + 20, compressed.size() - 20);
        first.Finish();
        EXPECT_EQ(first.GetError(), "");
        EXPECT_FALSE(IsLzmaDictionaryCacheInUse());
    }
    // Finishing gives the block back but keeps it allocated for a later stream; the explicit
    // release below frees it.
    EXPECT_TRUE(IsLzmaDictionaryCacheAllocated());
    ReleaseLzmaDictionaryCache();
    EXPECT_FALSE(IsLzmaDictionaryCacheAllocated());
}

} // namespace

namespace {

// Random and mutated input never crashes the parser, the directory reader or the readers.
TEST(WebStreamRobustnessTest, RandomAndMutatedInputIsRefusedCleanly) {
    // A fixed seed makes a failing round repeat on the next run.
    std::mt19937 random(1234);
    const Content content = BuildContent({{"CAB-a", 20000}, {"CAB-b", 3000}}, 9);
    const std::vector<uint8_t> compressed = CompressWithLiblzma(content.bytes);
    const std::vector<uint8_t> header = BuildHeader(HeaderSpec());
    for (int round = 0; round < 300; ++round) {
        // The rounds take a valid header, stored content and a compressed stream in turn, 100
        // each. All three consumers get each input, so they also see data of the wrong kind.
        std::vector<uint8_t> bytes = round % 3 == 0   ? header
                                     : round % 3 == 1 ? content.bytes
                                                      : compressed;
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        // About a quarter of the inputs are cut to between 0 and size - 1 bytes. This follows the
        // byte changes because the cut may leave nothing, and the index above needs a size other
        // than 0.
        if (random() % 4 == 0)
            bytes.resize(random() % bytes.size());
        WebStreamHeader parsed;
        const int result = ParseWebStreamHeader(parsed, bytes.data(), bytes.data() + bytes.size());
        EXPECT_TRUE(result >= 0 && result <= 2);

        UncompressedFileStream stored;
        stored.SetExpectedSize(static_cast<uint32_t>(bytes.size()));
        FeedInPieces(stored, bytes, 1 + random() % 5000);
        stored.ReadDirectoryFromBlocks(1);
        stored.Finish();
        // Whatever the damaged directory claims, a listed entry must end inside the content, as
        // its range is later used to index the blocks.
        for (const FileStreamEntry& entry : stored.GetEntries())
            EXPECT_LE(entry.end, bytes.size());

        CompressedFileStreamMemory decoded;
        decoded.SetExpectedCrc(content.crc);
        FeedInPieces(decoded, bytes, 1 + random() % 5000);
        decoded.ReadDirectoryFromBlocks(1);
        decoded.Finish();
        // Here the bound is the number of decoded bytes, since a damaged stream may declare a
        // larger total than it delivers.
        for (const FileStreamEntry& entry : decoded.GetEntries())
            EXPECT_LE(entry.end, decoded.GetProcessedSize());
    }
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
