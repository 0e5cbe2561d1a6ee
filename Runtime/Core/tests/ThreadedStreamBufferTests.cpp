#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

#include "Core/Threads/ThreadedStreamBuffer.h"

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
