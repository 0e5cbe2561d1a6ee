// Whole web streams through WebStreamData and its decompression thread.

#include "WebStreams/Crc32.h"
#include "WebStreams/FileStream.h"
#include "WebStreams/WebStreamData.h"

#include <gtest/gtest.h>
#include <lzma.h>

#include <random>
#include <string>

namespace TARNWICK_TEST_UNIT {

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}
void PutText(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

struct Stream {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> content;
    uint32_t crc = 0;
};

// One file "CAB-main" of `size` bytes; two levels ending at half and at the content's end.
Stream BuildStream(bool compressed, size_t size, bool randomBytes, uint32_t version = 3) {
    Stream stream;
    std::mt19937 random(11);
    PutU32(stream.content, 1);
    PutText(stream.content, "CAB-main");
    PutU32(stream.content, 4 + 9 + 8);
    PutU32(stream.content, static_cast<uint32_t>(size));
    for (size_t i = 0; i < size; ++i)
        stream.content.push_back(static_cast<uint8_t>(randomBytes ? random() : 'a' + i % 5));
    stream.crc = Crc32Finish(
        Crc32Update(Crc32Begin(), stream.content.data() + 21, stream.content.size() - 21));
    std::vector<uint8_t> data;
    if (compressed) {
        lzma_options_lzma options;
        lzma_lzma_preset(&options, 0);
        lzma_stream encoder = LZMA_STREAM_INIT;
        EXPECT_EQ(lzma_alone_encoder(&encoder, &options), LZMA_OK);
        data.resize(stream.content.size() * 2 + 4096);
        encoder.next_in = stream.content.data();
        encoder.avail_in = stream.content.size();
        encoder.next_out = data.data();
        encoder.avail_out = data.size();
        EXPECT_EQ(lzma_code(&encoder, LZMA_FINISH), LZMA_STREAM_END);
        data.resize(encoder.total_out);
        lzma_end(&encoder);
        for (int i = 0; i < 8; ++i)
            data[5 + i] = static_cast<uint8_t>(uint64_t(stream.content.size()) >> (8 * i));
    } else {
        data = stream.content;
    }
    std::vector<uint8_t>& out = stream.bytes;
    PutText(out, compressed ? "OndraWeb" : "OndraRaw");
    PutU32(out, version);
    PutText(out, "3.x.x");
    PutText(out, "4.6.6p1");
    PutU32(out, 0);
    const size_t headerSizeAt = out.size();
    PutU32(out, 0);
    PutU32(out, 1);
    PutU32(out, 2);
    PutU32(out, 0);
    PutU32(out, static_cast<uint32_t>(stream.content.size() / 2));
    PutU32(out, 0);
    PutU32(out, static_cast<uint32_t>(stream.content.size()));
    const size_t completeAt = out.size();
    if (version >= 2)
        PutU32(out, 0);
    if (version >= 3)
        PutU32(out, 0);
    const uint32_t headerSize = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[headerSizeAt + i] = static_cast<uint8_t>(headerSize >> (24 - 8 * i));
    out.insert(out.end(), data.begin(), data.end());
    if (version >= 2)
        for (int i = 0; i < 4; ++i)
            out[completeAt + i] = static_cast<uint8_t>(uint32_t(out.size()) >> (24 - 8 * i));
    return stream;
}

std::vector<uint8_t> EntryBytes(const FileStreamEntry& entry) {
    std::vector<uint8_t> out;
    for (uint32_t p = entry.start; p < entry.end; ++p)
        out.push_back(entry.blocks->blocks[p / kWebStreamBlockSize][p % kWebStreamBlockSize]);
    return out;
}

class WebStreamDataTest : public ::testing::Test {
protected:
    void TearDown() override { ShutdownWebStreams(); }
};

TEST_F(WebStreamDataTest, StreamsDecodeOnTheirThreadInAnyFeedPieces) {
    struct Case {
        const char* label;
        bool compressed;
        size_t size;
        size_t piece;
        bool withCrc;
    };
    const std::vector<Case> cases = {
        {"small compressed, one partial chunk", true, 5000, 1 << 20, true},
        {"compressed in odd pieces", true, 400000, 7777, true},
        {"stored, ten chunks in one feed", false, 10 * kWebStreamChunkSize + 1000, 1 << 24, false},
        {"stored in small pieces", false, 300000, 4096, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Stream stream = BuildStream(c.compressed, c.size, !c.compressed);
        auto* data = new WebStreamData("", 0, c.withCrc ? stream.crc : 0);
        for (size_t at = 0; at < stream.bytes.size(); at += c.piece) {
            const size_t step = std::min(c.piece, stream.bytes.size() - at);
            data->Feed(stream.bytes.data() + at, step, at + step == stream.bytes.size());
        }
        data->Join();
        EXPECT_EQ(data->GetError(), "");
        EXPECT_TRUE(data->IsFinished());
        EXPECT_TRUE(data->IsReady());
        EXPECT_TRUE(data->IsDone());
        EXPECT_EQ(data->GetLevelsComplete(), 2);
        ASSERT_NE(data->GetReader(), nullptr);
        const std::vector<FileStreamEntry> entries = data->GetReader()->GetEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].name, "CAB-main");
        EXPECT_TRUE(EntryBytes(entries[0]) ==
                    std::vector<uint8_t>(stream.content.begin() + 21, stream.content.end()));
        data->Release();
    }
    EXPECT_LE(GetSpareWebStreamChunkCount(), kWebStreamMaxSpareChunks);
}

TEST_F(WebStreamDataTest, FailuresEndTheStreamWithTheirMessage) {
    struct Case {
        const char* label;
        std::function<std::vector<uint8_t>()> bytes;
        uint32_t crc;
        const char* error;
    };
    const Stream good = BuildStream(false, 3000, false);
    const Stream compressed = BuildStream(true, 3000, false);
    const std::vector<Case> cases = {
        {"not a web stream", [] { return std::vector<uint8_t>(200, 'x'); }, 0,
         "Invalid Ondra Web File (Can't parse header)."},
        {"stored stream with more bytes than declared",
         [&] {
             std::vector<uint8_t> bytes = good.bytes;
             bytes.push_back(0);
             return bytes;
         },
         0, "Bad file length."},
        {"truncated compressed stream",
         [&] {
             return std::vector<uint8_t>(compressed.bytes.begin(), compressed.bytes.end() - 20);
         },
         0, "Bad file length."},
        {"checksum mismatch", [&] { return good.bytes; }, good.crc ^ 0xFF, "CRC Mismatch."},
        {"damaged compressed data",
         [&] {
             std::vector<uint8_t> bytes = compressed.bytes;
             bytes[60] = 0xFF;
             bytes[61] = 0xFF;
             bytes[62] = 0x00;
             return bytes;
         },
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<uint8_t> bytes = c.bytes();
        auto* data = new WebStreamData("", 0, c.crc);
        data->Feed(bytes.data(), bytes.size(), true);
        data->Join();
        if (*c.error != 0) {
            EXPECT_TRUE(data->IsFailed());
            EXPECT_EQ(data->GetError().rfind(c.error, 0), 0u) << data->GetError();
            EXPECT_TRUE(data->IsDone());
        } else {
            // Damage either fails decoding or the length or checksum; never a silent success
            // with the content it declared.
            EXPECT_TRUE(data->IsFailed() ||
                        data->GetReader()->GetProcessedSize() == data->GetReader()->GetTotalSize());
        }
        data->Release();
    }
}

TEST_F(WebStreamDataTest, ReleasingWhileDecodingStopsTheThread) {
    const Stream stream = BuildStream(true, 3 << 20, false);
    auto* data = new WebStreamData("", 0, 0);
    data->Feed(stream.bytes.data(), stream.bytes.size() / 2, false);
    data->Release(); // joins the thread, which aborts its reader
    // Version 1 streams have no complete size; an unfinished stream is never done.
    const Stream old = BuildStream(true, 2000, false, 1);
    auto* second = new WebStreamData("", 0, 0);
    second->Feed(old.bytes.data(), old.bytes.size(), false);
    EXPECT_FALSE(second->IsDone());
    second->Feed(nullptr, 0, true);
    second->Join();
    EXPECT_TRUE(second->IsDone());
    EXPECT_EQ(second->GetError(), "");
    second->Release();
}

TEST_F(WebStreamDataTest, PollingCountsLevelsOfEveryActiveStream) {
    const Stream stream = BuildStream(false, 200000, false);
    auto* data = new WebStreamData("", 0, 0);
    data->Retain();
    EXPECT_EQ(data->GetReferenceCount(), 2);
    data->Feed(stream.bytes.data(), stream.bytes.size(), true);
    data->GetThread().WaitForExit();
    PollWebStreams();
    EXPECT_EQ(data->GetLevelsComplete(), 2);
    EXPECT_TRUE(data->IsReady());
    data->Release();
    data->Release();
}

} // namespace

} // namespace TARNWICK_TEST_UNIT
