/*
 * Checks the container from both ends: encoder output is decoded again and also compared with
 * liblz4, and hand-built or damaged containers go through the decoder. Small helpers turn byte
 * vectors into streams and back and turn a raised error into its message, so the tests compare
 * plain values. Malformed input is run through the three decoding forms, which must report the
 * same errors. Two tests also look at memory use, one through buffer capacity and one under an
 * address space limit.
 */
#include "CompressionTestRuntime.h"

#include "ClientKit/Compression/Lz4Decoder.h"
#include "ClientKit/Compression/Lz4Encoder.h"
#include "ClientKit/Compression/Lz4Header.h"
#include "ferrox/corlib/System/IO/MemoryStream.h"
#include "ferrox/runtime/Exception.h"

#include <lz4.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace Vorn::ClientKit::Compression::Tests {
namespace {

using Bytes = std::vector<std::uint8_t>;

ferrox::Ref<System::IO::MemoryStream> StreamOf(const Bytes& bytes) {
    return ferrox::New<System::IO::MemoryStream>(std::span<const std::uint8_t>(bytes));
}

Bytes ToBytes(const ferrox::ArrayRef<std::uint8_t>& array) {
    return Bytes(array.begin(), array.end());
}

Bytes Encode(const Bytes& data) {
    auto output = ferrox::New<System::IO::MemoryStream>();
    Lz4Encoder::Compress(ferrox::Ref<System::IO::Stream>(StreamOf(data)),
                         ferrox::Ref<System::IO::Stream>(output));
    // The view is copied into a vector, so the result does not depend on the stream, which is
    // released on return.
    auto view = output->View();
    return Bytes(view.begin(), view.end());
}

Bytes Decode(const Bytes& container) {
    return ToBytes(Lz4Decoder::Decode(ferrox::Ref<System::IO::Stream>(StreamOf(container))));
}

// The message of the error that `body` raises; empty when it raises none.
template <class F> std::string ErrorOf(F&& body) {
    // Only script exceptions are turned into text. A native one, such as std::bad_alloc, passes
    // through and fails the test.
    try {
        body();
    } catch (const ferrox::ScriptException& e) {
        return ferrox::ExceptionMessage(e.Get());
    }
    return {};
}

// Text that compresses well, like the XML tables.
Bytes Compressible(std::size_t size) {
    Bytes out;
    const std::string row = "<r refClass=\"AgentRef\" id=\"agent_0042\" rarity=\"Epic\"/>\n";
    // Whole rows are added until the size is reached or passed, then the surplus is cut, so the
    // last row may be partial.
    while (out.size() < size)
        out.insert(out.end(), row.begin(), row.end());
    out.resize(size);
    return out;
}

Bytes Random(std::size_t size, unsigned seed) {
    // A fixed seed gives the same bytes on each run, which keeps failures repeatable.
    std::mt19937 gen(seed);
    Bytes out(size);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(gen());
    return out;
}

// A raw LZ4 block made by liblz4 directly.
Bytes RawBlock(const Bytes& data) {
    // LZ4_compressBound is the worst case, so compression cannot fail for lack of room, even on
    // random data.
    Bytes out(static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(data.size()))));
    const int n = LZ4_compress_default(reinterpret_cast<const char*>(data.data()),
                                       reinterpret_cast<char*>(out.data()),
                                       static_cast<int>(data.size()), static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// The blocks of a container: (block length, uncompressed size) per header.
std::vector<std::pair<int, int>> Blocks(const Bytes& container) {
    std::vector<std::pair<int, int>> blocks;
    std::size_t pos = 0;
    // The walk relies on the compressed length alone to find the next header.
    while (pos + 7 <= container.size()) {
        const int len = container[pos + 3] * 256 + container[pos + 4];
        blocks.emplace_back(len, container[pos + 5] * 256 + container[pos + 6]);
        pos += 7 + static_cast<std::size_t>(len);
    }
    // A leftover tail leaves the position short of the end, and a length that is too large carries
    // it past the end; either fails here.
    EXPECT_EQ(pos, container.size());
    return blocks;
}

class Lz4ContainerTest : public CompressionTest {};

// The error messages of the three decoding forms (stream to array, stream to stream, bytes in
// memory) for one container; each is empty when that form succeeds.
std::vector<std::string> ErrorsOfTheThreeForms(const Bytes& container) {
    std::vector<std::string> messages;
    messages.push_back(ErrorOf([&] { Decode(container); }));
    auto output = ferrox::New<System::IO::MemoryStream>();
    messages.push_back(ErrorOf([&] {
        Lz4Decoder::Decode(ferrox::Ref<System::IO::Stream>(StreamOf(container)),
                           ferrox::Ref<System::IO::Stream>(output));
    }));
    ByteBuffer out;
    messages.push_back(ErrorOf([&] { Lz4Decoder::DecodeBytes(container, out); }));
    return messages;
}

// The token 0x1A means 1 literal and a match of 10 + 4 = 14 bytes, 4 being LZ4's shortest match.
// The offset 01 00 is low byte first, unlike the header's lengths. At offset 1 the match overlaps
// its own output and repeats 'a', giving 15 of them. The token 0x50 adds 5 literals and ends the
// block without a match: 15 + 5 = 20, or 0x14.
TEST_F(Lz4ContainerTest, DocumentedBlockDecodes) {
    // Header 5A 56 01 00 0A 00 14, then a 10-byte LZ4 block giving 20 bytes: one literal 'a',
    // a match of 14 at offset 1, then the literals "bcdef".
    const Bytes container = {0x5A, 0x56, 0x01, 0x00, 0x0A, 0x00, 0x14, 0x1A, 'a',
                             0x01, 0x00, 0x50, 'b',  'c',  'd',  'e',  'f'};
    const std::string expected = std::string(15, 'a') + "bcdef";
    EXPECT_EQ(Decode(container), Bytes(expected.begin(), expected.end()));
}

TEST_F(Lz4ContainerTest, HeaderBytesAndBigEndianLengths) {
    EXPECT_EQ(ToBytes(Lz4Header::Create(20, 10)),
              (Bytes{0x5A, 0x56, 0x01, 0x00, 0x0A, 0x00, 0x14}));
    EXPECT_EQ(ToBytes(Lz4Header::Create(0x12345, 0x1FFFF)),
              (Bytes{0x5A, 0x56, 0x01, 0xFF, 0xFF, 0x23, 0x45})); // low 16 bits only
    const Bytes two = {0x12, 0x34};
    EXPECT_EQ(Lz4Header::uint16(std::span<const std::uint8_t>(two), 0), 0x1234);
    auto header = ferrox::New<Lz4Header>();
    // The leading zero moves the header to offset 1, so a reader that ignored the offset would
    // fail on the magic bytes.
    const Bytes raw = {0, 0x5A, 0x56, 0x07, 0x01, 0x02, 0x03, 0x04};
    header->Read(std::span<const std::uint8_t>(raw), 1);
    EXPECT_EQ(header->Type, 7);
    EXPECT_EQ(header->BlockLen, 0x0102);
    EXPECT_EQ(header->UncompressedSize, 0x0304);
}

// No input means no chunk and so not even a header; in turn, a container without bytes is valid
// and decodes to nothing.
TEST_F(Lz4ContainerTest, EmptyInputAndOutput) {
    EXPECT_TRUE(Encode({}).empty());
    EXPECT_TRUE(Decode({}).empty());
}

TEST_F(Lz4ContainerTest, RoundTripsAndSplitsIntoDocumentedChunks) {
    // The sizes sit around the chunk limit: 65,535 fills one chunk, 65,536 spills a single byte
    // into a second, and 300,000 makes four full chunks and one of 37,860 bytes.
    for (std::size_t size : {std::size_t{1}, std::size_t{100}, std::size_t{65535},
                             std::size_t{65536}, std::size_t{300000}}) {
        const Bytes data = Compressible(size);
        const Bytes container = Encode(data);
        EXPECT_EQ(Decode(container), data) << size;
    }
    const auto blocks = Blocks(Encode(Compressible(65536)));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].second, 65535);
    EXPECT_EQ(blocks[1].second, 1);
}

TEST_F(Lz4ContainerTest, IncompressibleChunksKeepBlockLengthsWithin16Bits) {
    // Random bytes grow slightly under LZ4, so a full chunk of 65,535 does not fit and has to be
    // split. 200,000 bytes make three such chunks and a rest of 3,395.
    const Bytes data = Random(200000, 7);
    const Bytes container = Encode(data);
    for (auto [len, size] : Blocks(container)) {
        EXPECT_GT(len, 0);
        EXPECT_LE(len, 0xFFFF);
        EXPECT_LE(size, 0xFFFF);
    }
    // A header can only show 16 bits of a length, so a block that was too long would come out as
    // misplaced headers and a failed round trip.
    EXPECT_EQ(Decode(container), data);
}

TEST_F(Lz4ContainerTest, BlocksAreReadableByLiblz4) {
    // Every block of our container is a raw block that liblz4 decodes on its own.
    const Bytes data = Compressible(150000);
    const Bytes container = Encode(data);
    Bytes joined;
    std::size_t pos = 0;
    for (auto [len, size] : Blocks(container)) {
        Bytes out(static_cast<std::size_t>(size));
        // The payload starts 7 bytes after its header. The output buffer has exactly the announced
        // size, so the header must be exact for the count to match.
        const int n = LZ4_decompress_safe(reinterpret_cast<const char*>(container.data() + pos + 7),
                                          reinterpret_cast<char*>(out.data()), len, size);
        ASSERT_EQ(n, size);
        joined.insert(joined.end(), out.begin(), out.end());
        pos += 7 + static_cast<std::size_t>(len);
    }
    EXPECT_EQ(joined, data);
}

TEST_F(Lz4ContainerTest, DecodesBlocksMadeByLiblz4WhateverTheirHeaderSays) {
    // Type byte other than 1 and a wrong uncompressed size (too small, too large, zero).
    const Bytes data = Compressible(5000);
    const Bytes block = RawBlock(data);
    // 4999 and 5001 are one off the true size on either side, and 0xFFFF is the largest value the
    // field holds. The claimed size is only a first guess for the decoder, so the output has to be
    // the same for each.
    for (int claimed : {0, 1, 4999, 5000, 5001, 0xFFFF}) {
        Bytes container = {0x5A,
                           0x56,
                           0x09,
                           static_cast<std::uint8_t>(block.size() >> 8),
                           static_cast<std::uint8_t>(block.size() & 0xFF),
                           static_cast<std::uint8_t>(claimed >> 8),
                           static_cast<std::uint8_t>(claimed & 0xFF)};
        container.insert(container.end(), block.begin(), block.end());
        container.insert(container.end(), container.begin(), container.end()); // two blocks
        Bytes twice = data;
        twice.insert(twice.end(), data.begin(), data.end());
        EXPECT_EQ(Decode(container), twice) << claimed;
    }
}

TEST_F(Lz4ContainerTest, MeasureMatchesLiblz4) {
    for (std::size_t size :
         {std::size_t{1}, std::size_t{17}, std::size_t{4096}, std::size_t{65535}}) {
        // RawBlock puts no 16-bit limit on its result, so the random 65,535 bytes can be measured
        // as one block although a container would have to split them.
        for (const Bytes& data : {Compressible(size), Random(size, 3)}) {
            EXPECT_EQ(Lz4Decoder::MeasureBlock(RawBlock(data)), static_cast<std::int64_t>(size));
        }
    }
}

TEST_F(Lz4ContainerTest, StreamDecodeToOutputStream) {
    // 70,000 bytes take two blocks, 65,535 and 4,465, so the output stream is written across a
    // block boundary.
    const Bytes data = Compressible(70000);
    auto output = ferrox::New<System::IO::MemoryStream>();
    Lz4Decoder::Decode(ferrox::Ref<System::IO::Stream>(StreamOf(Encode(data))),
                       ferrox::Ref<System::IO::Stream>(output));
    auto view = output->View();
    EXPECT_EQ(Bytes(view.begin(), view.end()), data);
}

struct BadContainer {
    const char* name;
    Bytes bytes;
    const char* message; // the start of the error message
};

TEST_F(Lz4ContainerTest, MalformedContainersFailWithClearErrors) {
    const Bytes good = Encode(Compressible(1000));
    // The header stays intact, so the failure must come from the payload. In LZ4 a length byte of
    // 0xFF means that another follows, so a payload of nothing else never finishes its first
    // literal length.
    Bytes badPayload = good;
    for (std::size_t i = 7; i < badPayload.size(); ++i)
        badPayload[i] = 0xFF;
    Bytes trailing = good;
    // One stray byte after a complete block counts as the start of another header, not as the end
    // of the container.
    trailing.push_back(0x5A);
    // The token 0xF0 asks for 15 literals plus extension bytes. Both extension bytes are 0xFF, so
    // the 3-byte block ends before the length does.
    Bytes hugeLiteral = {0x5A, 0x56, 0x01, 0x00, 0x03, 0x00, 0x10, 0xF0, 0xFF, 0xFF};
    const std::vector<BadContainer> cases = {
        {"wrong magic", {0x5A, 0x57, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00}, "Incorrect block header"},
        {"header cut short", {0x5A, 0x56, 0x01}, "Block header is truncated: 3 of 7"},
        {"trailing byte", trailing, "Block header is truncated: 1 of 7"},
        {"zero block length",
         {0x5A, 0x56, 0x01, 0x00, 0x00, 0x00, 0x00},
         "Block 0 has zero length."},
        {"payload cut short", Bytes(good.begin(), good.end() - 1), "Block 0 is truncated"},
        {"garbage payload", badPayload, "The LZ4 data of block 0 is malformed."},
        {"literal run past the end", hugeLiteral, "The LZ4 data of block 0 is malformed."},
    };
    // Searching backwards from position 0 can only match at the start, so the result is 0 exactly
    // when the message begins with the expected text. The rest of the message is left open.
    for (const auto& c : cases)
        for (const std::string& message : ErrorsOfTheThreeForms(c.bytes))
            EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.name << ": " << message;
}

// Headers that announce far more than their blocks hold: each one-byte block announces 65,535
// bytes and yields none. Nothing is reserved from the announced sizes, and a damaged block
// behind them is refused before anything is allocated for it.
TEST_F(Lz4ContainerTest, AnnouncedSizesAreNotTrusted) {
    // Each unit is a 7-byte header and the payload byte 0x00, a token with no literals that ends
    // the block. It is valid and decodes to nothing, so 256 KiB holds 32,768 good blocks that
    // together announce about 2 GiB.
    auto inflated = [](std::size_t totalBytes) {
        Bytes container;
        container.reserve(totalBytes);
        while (container.size() + 8 <= totalBytes)
            container.insert(container.end(), {0x5A, 0x56, 0x01, 0x00, 0x01, 0xFF, 0xFF, 0x00});
        return container;
    };
    for (const std::string& message : ErrorsOfTheThreeForms(inflated(256 * 1024)))
        EXPECT_EQ(message, "");
    EXPECT_TRUE(Decode(inflated(256 * 1024)).empty());
    // 4 MiB announce 32 GiB: the in-memory form, which used to reserve it, stays small (the
    // stream forms read block by block and are covered above).
    for (const std::size_t size : {std::size_t{256} * 1024, std::size_t{4} * 1024 * 1024}) {
        // A fresh buffer for each size makes the capacity below reflect this one call.
        ByteBuffer out;
        EXPECT_EQ(ErrorOf([&] { Lz4Decoder::DecodeBytes(inflated(size), out); }), "");
        EXPECT_TRUE(out.empty());
        // The bound is the same for both sizes, so capacity must not grow with the number of
        // blocks or with what they announce.
        EXPECT_LT(out.capacity(), 4096u) << size;
    }

    // Blocks are numbered from zero, so the count of good blocks, 32,768, is also the index of the
    // damaged one behind them.
    const std::size_t blocks = 256 * 1024 / 8;
    const std::vector<std::pair<const char*, Bytes>> behind = {
        {" has zero length.", {0x5A, 0x56, 0x01, 0x00, 0x00, 0xFF, 0xFF}},
        {"Incorrect block header", {0x5A, 0x57, 0x01, 0x00, 0x01, 0xFF, 0xFF, 0x00}},
        {" is truncated: 1 of 65535 bytes.", {0x5A, 0x56, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}},
    };
    for (const auto& [expected, tail] : behind) {
        Bytes container = inflated(256 * 1024);
        container.insert(container.end(), tail.begin(), tail.end());
        // The error for wrong magic bytes carries no block number, so its message is expected
        // bare; the other two start with the number, as in "Block 32768 has zero length."
        const std::string prefix =
            tail[1] == 0x57 ? std::string() : "Block " + std::to_string(blocks);
        for (const std::string& message : ErrorsOfTheThreeForms(container))
            EXPECT_EQ(message, prefix + expected);
        // The helper above does not hand back its buffer, so the in-memory form runs once more to
        // show that the refused block's announced 65,535 bytes were not reserved.
        ByteBuffer out;
        ErrorOf([&] { Lz4Decoder::DecodeBytes(container, out); });
        EXPECT_LT(out.capacity(), 4096u) << expected;
    }
}

// Sanitizers reserve far more address space than any cap could leave room for.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VORN_LZ4_TESTS_UNDER_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORN_LZ4_TESTS_UNDER_SANITIZER 1
#endif
#ifndef VORN_LZ4_TESTS_UNDER_SANITIZER
// The process's address space is capped below what a large (but well-formed) container decodes
// to: the failed allocation comes back as the container's error, not as a native exception.
TEST_F(Lz4ContainerTest, AllocationFailureIsTheContainersError) {
    // A run of one letter packs into a few hundred bytes, so the container itself stays small
    // while its decoded size is far above the cap.
    const Bytes block = Encode(Bytes(65535, 'a'));
    Bytes container;
    for (int i = 0; i < 4096; ++i) // 256 MiB once decoded
        container.insert(container.end(), block.begin(), block.end());
    // In this style the child process runs the test binary afresh, and the limit and the exit
    // below affect only that child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto decodeUnderACap = [&] {
        long pages = 0;
        // The first number in statm is the process's total virtual size in pages. If it cannot be
        // read, the count stays 0 and the cap is just the 64 MiB of headroom.
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        // The cap is current use plus 64 MiB: enough for the first blocks, but well short of the
        // 256 MiB needed for the whole output.
        const rlim_t cap = static_cast<rlim_t>(pages) * 4096 + (64u << 20);
        const rlimit limit{cap, cap};
        setrlimit(RLIMIT_AS, &limit);
        ByteBuffer out;
        const std::string message = ErrorOf([&] { Lz4Decoder::DecodeBytes(container, out); });
        // Exit code 0 stands for the expected message only. Success gives an empty message and so
        // code 1, and a native exception would not reach this line.
        std::exit(message.rfind("Not enough memory to decode block ", 0) == 0 ? 0 : 1);
    };
    EXPECT_EXIT(decodeUnderACap(), ::testing::ExitedWithCode(0), "");
}
#endif

TEST_F(Lz4ContainerTest, HeaderReadErrors) {
    auto header = ferrox::New<Lz4Header>();
    EXPECT_EQ(ErrorOf([&] { header->Read(ferrox::ArrayRef<std::uint8_t>::New(0), 0); }),
              "Block header has 0 size.");
    // Offset 1 in a 7-byte array leaves 6 bytes, so the length check fails before the magic bytes
    // are looked at.
    EXPECT_EQ(ErrorOf([&] {
                  header->Read(Lz4Header::Create(1, 1), 1);
              }).rfind("Block header is truncated", 0),
              0u);
    auto zw = Lz4Header::Create(1, 1);
    zw[1] = 'W';
    EXPECT_EQ(ErrorOf([&] { header->Read(zw, 0); }), "Incorrect block header");
}

TEST_F(Lz4ContainerTest, ErrorKeepsEarlierBlocksWritten) {
    const Bytes first = Compressible(65535);
    Bytes container = Encode(first);
    // The bad header has its full 7 bytes, so it is refused for its magic and not as truncated.
    container.insert(container.end(), {0x5A, 0x57, 0, 0, 0, 0, 0});
    auto output = ferrox::New<System::IO::MemoryStream>();
    EXPECT_EQ(ErrorOf([&] {
                  Lz4Decoder::Decode(ferrox::Ref<System::IO::Stream>(StreamOf(container)),
                                     ferrox::Ref<System::IO::Stream>(output));
              }),
              "Incorrect block header");
    // The block before the bad header was already written when the error was raised, and nothing
    // was added after it.
    EXPECT_EQ(output->View().size(), first.size());
}

} // namespace
} // namespace Vorn::ClientKit::Compression::Tests
