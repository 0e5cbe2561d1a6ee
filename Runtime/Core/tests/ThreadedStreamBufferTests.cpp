#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

#include "Core/Threads/ThreadedStreamBuffer.h"
#include "TestLogCapture.h"

namespace {

TEST(ThreadedStreamBuffer, FreshBufferIsReadOnlyAndEmpty) {
    ThreadedStreamBuffer buffer;
    EXPECT_EQ(buffer.GetMode(), ThreadedStreamBuffer::kModeReadOnly);
    EXPECT_EQ(buffer.GetBuffer(), nullptr);
    EXPECT_EQ(buffer.GetDataSize(), 0u);
    EXPECT_EQ(buffer.GetReaderWaitSeconds(), 0.0);
}

TEST(ThreadedStreamBuffer, GrowableWritesThenReadsBackReadOnly) {
    ThreadedStreamBuffer writer;
    writer.CreateGrowable(ThreadedStreamBuffer::kModeGrowable, 16);
    for (uint32_t i = 0; i < 5000; ++i)
        writer.WriteValueType<uint32_t>(i);
    EXPECT_EQ(writer.GetDataSize(), 5000u * 4);
    EXPECT_GE(writer.GetBufferSize(), 5000u * 4);
    std::vector<uint8_t> copy(writer.GetBuffer(), writer.GetBuffer() + writer.GetDataSize());
    ThreadedStreamBuffer reader;
    reader.CreateReadOnly(copy.data(), uint32_t(copy.size()));
    for (uint32_t i = 0; i < 5000; ++i)
        ASSERT_EQ(reader.ReadValueType<uint32_t>(), i);
    reader.Destroy(); // leaves the caller's memory alone
    EXPECT_EQ(copy[4], 1);
}

TEST(ThreadedStreamBuffer, StreamingPayloadOfSizeZeroWritesOnlyTheSize) {
    ThreadedStreamBuffer buffer;
    buffer.CreateGrowable(ThreadedStreamBuffer::kModeGrowable, 64);
    buffer.WriteStreamingData(nullptr, 0);
    EXPECT_EQ(buffer.GetDataSize(), 4u);
    EXPECT_EQ(buffer.WriterHeader().publishedPosition, 4u);
}

TEST(ThreadedStreamBuffer, WriterWrapsToTheNextGenerationAndWaitsForTheReader) {
    ThreadedStreamBuffer buffer;
    buffer.CreateGrowable(ThreadedStreamBuffer::kModeThreaded, 64);
    for (uint32_t i = 0; i < 14; ++i) // 56 bytes
        buffer.WriteValueType<uint32_t>(i);
    buffer.WriteSubmitData();
    // Reader consumes 40 bytes and releases them.
    for (uint32_t i = 0; i < 10; ++i)
        ASSERT_EQ(buffer.ReadValueType<uint32_t>(), i);
    buffer.ReadReleaseData();
    // 16 bytes do not fit behind offset 56: the writer starts generation 1 at offset 0, and
    // may go up to the reader's released position.
    void* p = buffer.ReserveWrite(16);
    EXPECT_EQ(p, buffer.GetBuffer());
    EXPECT_EQ(buffer.WriterHeader().generation, 1u);
    EXPECT_EQ(buffer.WriterHeader().limit, 40u);
    buffer.WriteSubmitData();
    EXPECT_EQ(buffer.WriterHeader().publishedGeneration, 1u);
    // Reader finishes generation 0 and wraps at the same item.
    for (uint32_t i = 10; i < 14; ++i)
        ASSERT_EQ(buffer.ReadValueType<uint32_t>(), i);
    const void* q = buffer.ReserveRead(16);
    EXPECT_EQ(q, buffer.GetBuffer());
    EXPECT_EQ(buffer.ReaderHeader().generation, 1u);
}

TEST(ThreadedStreamBuffer, RingOverCallerBlockUsesItsHeaders) {
    std::vector<uint8_t> block(40 + 128);
    ThreadedStreamBuffer buffer;
    buffer.CreateRing(ThreadedStreamBuffer::kModeThreaded, uint32_t(block.size()), block.data());
    EXPECT_EQ(buffer.GetBuffer(), block.data() + 40);
    EXPECT_EQ(buffer.GetDataSize(), 128u);
    buffer.WriteValueType<uint32_t>(7);
    buffer.WriteSubmitData();
    uint32_t writerPublished;
    std::memcpy(&writerPublished, block.data() + 20 + 12, 4);
    EXPECT_EQ(writerPublished, 4u);
    EXPECT_EQ(buffer.ReadValueType<uint32_t>(), 7u);
}

int StreamBufferReports(const LogCapture& capture) {
    int count = 0;
    for (const CapturedReport& report : capture.Reports())
        count += report.message.find("ThreadedStreamBuffer:") != std::string::npos ? 1 : 0;
    return count;
}

// A buffer that can neither grow nor wait hands out zeroed scratch memory and keeps its
// positions: the caller's block stays untouched and nothing is read outside it.
TEST(ThreadedStreamBuffer, ReservationTheSlowPathCannotGiveUsesZeroedScratch) {
    struct Case {
        const char* name;
        bool readOnly; // CreateReadOnly over a block of blockSize bytes, else a fresh buffer
        uint32_t blockSize;
        bool write;
        uint32_t size;
        const char* report;
    } cases[] = {
        {"fresh buffer, write 4", false, 0, true, 4, "no room to write"},
        {"read-only 8, write 4", true, 8, true, 4, "no room to write"},
        {"read-only 4, read 8", true, 4, false, 8, "read past the end"},
        {"fresh buffer, read 4", false, 0, false, 4, "read past the end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> block(c.blockSize, 0xAB);
        ThreadedStreamBuffer buffer;
        if (c.readOnly)
            buffer.CreateReadOnly(block.data(), c.blockSize);
        LogCapture capture;
        if (c.write) {
            auto* at = static_cast<uint8_t*>(buffer.ReserveWrite(c.size));
            ASSERT_NE(at, nullptr);
            std::memset(at, 0x5A, c.size);
            EXPECT_EQ(buffer.WriterHeader().position, 0u);
        } else {
            const auto* at = static_cast<const uint8_t*>(buffer.ReserveRead(c.size));
            ASSERT_NE(at, nullptr);
            EXPECT_EQ(std::vector<uint8_t>(at, at + c.size), std::vector<uint8_t>(c.size, 0));
            EXPECT_EQ(buffer.ReaderHeader().position, 0u);
        }
        EXPECT_EQ(block, std::vector<uint8_t>(c.blockSize, 0xAB));
        EXPECT_EQ(StreamBufferReports(capture), 1);
        EXPECT_TRUE(capture.AnyReportContains(c.report));
    }
}

TEST(ThreadedStreamBuffer, StreamingPastTheEndOfAReadOnlyBlockTouchesNothingOutside) {
    std::vector<uint8_t> block(8, 0xAB);
    ThreadedStreamBuffer buffer;
    buffer.CreateReadOnly(block.data(), 8);
    LogCapture capture;
    const uint8_t payload[16] = {1, 2, 3};
    buffer.WriteStreamingData(payload, sizeof payload);
    EXPECT_EQ(block, std::vector<uint8_t>(8, 0xAB));
    // The size word and the first 4 payload bytes are inside the block; the rest is not there
    // and reads as zeros.
    std::vector<uint8_t> got(16, 0xCD);
    buffer.ReadStreamingData(got.data(), 16, 4, 4);
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.begin() + 4),
              std::vector<uint8_t>(block.begin() + 4, block.end()));
    EXPECT_EQ(std::vector<uint8_t>(got.begin() + 4, got.end()), std::vector<uint8_t>(12, 0));
    EXPECT_LE(buffer.ReaderHeader().position, 8u);
    EXPECT_GT(StreamBufferReports(capture), 0);
}

// An aligned start past the old end needs more than one growth step; growth that the 32-bit
// positions could not address is refused (reported) and leaves the buffer as it was.
TEST(ThreadedStreamBuffer, GrowableGrowsInStepsAndRefusesPastFourGiB) {
    ThreadedStreamBuffer buffer;
    buffer.CreateGrowable(ThreadedStreamBuffer::kModeGrowable, 14);
    std::memset(buffer.ReserveWrite(14, 1), 7, 14);
    auto* at = static_cast<uint8_t*>(buffer.ReserveWrite(10000, 16));
    EXPECT_EQ(at, buffer.GetBuffer() + 16);
    EXPECT_GE(buffer.GetBufferSize(), 10016u);
    EXPECT_EQ(buffer.GetBuffer()[13], 7);

    LogCapture capture;
    const uint32_t sizeBefore = buffer.GetBufferSize();
    uint32_t start = 10016, end = 0xFFFFFFF4u;
    EXPECT_FALSE(buffer.GetWriteDataPointer(start, end));
    EXPECT_EQ(buffer.GetBufferSize(), sizeBefore);
    EXPECT_EQ(buffer.WriterHeader().position, 10016u);
    EXPECT_TRUE(capture.AnyReportContains("cannot grow past 4 GiB"));
}

struct Item {
    uint32_t sequence;
    uint32_t payload[15];
};

void ProduceConsume(uint32_t bufferSize, uint32_t itemBytes, uint32_t count, bool streaming) {
    ThreadedStreamBuffer buffer;
    buffer.CreateGrowable(ThreadedStreamBuffer::kModeThreaded, bufferSize);
    std::vector<uint8_t> expected(itemBytes);
    std::thread producer([&] {
        std::vector<uint8_t> data(itemBytes);
        for (uint32_t i = 0; i < count; ++i) {
            for (uint32_t b = 0; b < itemBytes; ++b)
                data[b] = uint8_t(i * 31 + b);
            if (streaming) {
                buffer.WriteStreamingData(data.data(), itemBytes, 4, 64);
            } else {
                buffer.WriteValueType<uint32_t>(i);
                std::memcpy(buffer.ReserveWrite(itemBytes), data.data(), itemBytes);
                buffer.WriteSubmitData();
            }
        }
    });
    bool ok = true;
    std::vector<uint8_t> got(itemBytes);
    for (uint32_t i = 0; i < count && ok; ++i) {
        if (streaming) {
            buffer.ReadStreamingData(got.data(), itemBytes, 4, 64);
        } else {
            ok = buffer.ReadValueType<uint32_t>() == i;
            std::memcpy(got.data(), buffer.ReserveRead(itemBytes), itemBytes);
            buffer.ReadReleaseData();
        }
        for (uint32_t b = 0; b < itemBytes && ok; ++b)
            ok = got[b] == uint8_t(i * 31 + b);
    }
    producer.join();
    EXPECT_TRUE(ok);
}

TEST(ThreadedStreamBuffer, ProducerAndConsumerThreadsLoseNothing) {
    struct Case {
        uint32_t bufferSize, itemBytes, count;
        bool streaming;
    } cases[] = {
        {256, 16, 50000, false},   // many wraps, both sides often asleep
        {4096, 252, 20000, false}, // items close to a sixteenth of the ring
        {128, 100, 20000, false},  // barely one item fits: maximal contention
        {512, 1000, 3000, true},   // streamed payloads larger than the ring
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bufferSize);
        ProduceConsume(c.bufferSize, c.itemBytes, c.count, c.streaming);
    }
}

} // namespace

// Larger than the whole ring, a reservation could only wait for room that never comes: it is
// reported and stops the process, on either side, rather than hanging both.
TEST(ThreadedStreamBufferDeathTest, ReservationLargerThanTheRingStopsWithAReport) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ThreadedStreamBuffer buffer;
            buffer.CreateGrowable(ThreadedStreamBuffer::kModeThreaded, 64);
            buffer.ReserveWrite(80);
        },
        "a reservation of 80 bytes is larger than the whole buffer of 64 bytes");
    EXPECT_DEATH(
        {
            ThreadedStreamBuffer buffer;
            buffer.CreateGrowable(ThreadedStreamBuffer::kModeThreaded, 64);
            buffer.ReserveRead(72);
        },
        "a reservation of 72 bytes is larger than the whole buffer of 64 bytes");
}
