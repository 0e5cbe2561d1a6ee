#include "TestSupport.h"

#include "Serialize/CachedReader.h"
#include "Serialize/FileCacherRead.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"

#include <fstream>
#include <numeric>

namespace {
// A block source over a byte array with a small block size that counts its calls.
class CountingSource : public CacheReaderBase {
public:
    CountingSource(std::vector<uint8_t> data, size_t blockSize)
        : m_Data(std::move(data)), m_BlockSize(blockSize) {}
    void ReadUncached(void* destination, size_t position, size_t size) override {
        uncachedBytes += size;
        std::memcpy(destination, m_Data.data() + position, size);
    }
    void AcquireBlock(size_t block, uint8_t** begin, uint8_t** end) override {
        ++acquired;
        const size_t start = std::min(block * m_BlockSize, m_Data.size());
        *begin = m_Data.data() + start;
        *end = m_Data.data() + std::min(start + m_BlockSize, m_Data.size());
    }
    void ReleaseBlock(size_t) override {}
    size_t GetBlockSize() const override { return m_BlockSize; }
    const char* GetDisplayPath() const override { return "counting"; }
    size_t GetLength() const override { return m_Data.size(); }

    size_t uncachedBytes = 0;
    int acquired = 0;

private:
    std::vector<uint8_t> m_Data;
    size_t m_BlockSize;
};

std::vector<uint8_t> Sequence(size_t count) {
    std::vector<uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), uint8_t(0));
    return bytes;
}

using CachedStreamTest = PersistenceTest;
} // namespace

TEST_F(CachedStreamTest, ReadingToRangeEndIsSilentAndOneByteMoreLogsOnceAndGivesZeros) {
    CountingSource source(Sequence(64), 16);
    CachedReader reader;
    reader.InitRead(source, 8, 24);
    uint8_t bytes[24];
    reader.Read(bytes, 24);
    EXPECT_EQ(bytes[0], 8);
    EXPECT_EQ(bytes[23], 31);
    EXPECT_TRUE(log.empty());
    uint8_t extra = 0xFF;
    reader.ReadValue(extra);
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(CountLog("Position out of bounds! 33 > 32"), 1);
    reader.ReadValue(extra);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].mode, 17);
}

TEST_F(CachedStreamTest, ReadCrossingTheRangeEndIsZeroFilledInFull) {
    CountingSource source(Sequence(64), 16);
    CachedReader reader;
    reader.InitRead(source, 0, 10);
    reader.Skip(6);
    uint32_t value[2] = {1, 1};
    reader.Read(value, 8);
    EXPECT_EQ(value[0], 0u);
    EXPECT_EQ(value[1], 0u);
    EXPECT_TRUE(reader.IsPastEnd());
}

TEST_F(CachedStreamTest, FirstBlockEndIsClampedToTheRange) {
    CountingSource source(Sequence(64), 16);
    CachedReader reader;
    reader.InitRead(source, 0, 6);
    uint32_t first = 0;
    reader.ReadValue(first);
    uint32_t crossing = 7;
    reader.ReadValue(crossing); // crosses the clamped end at 6
    EXPECT_EQ(crossing, 0u);
    EXPECT_EQ(CountLog("Position out of bounds! 8 > 6"), 1);
}

TEST_F(CachedStreamTest, ValuesCrossingBlocksReadCorrectly) {
    CountingSource source(Sequence(64), 16);
    CachedReader reader;
    reader.InitRead(source, 0, 64);
    reader.Skip(14);
    uint32_t value = 0;
    reader.ReadValue(value);
    EXPECT_EQ(value, 0x11100F0Eu);
    EXPECT_EQ(reader.GetPosition(), 18u);
    EXPECT_EQ(reader.End(), 18u);
}

// An element count is checked against the bytes left in the object's range, whether its
// elements lie in the held block or run on into the next ones.
TEST_F(CachedStreamTest, ElementCountsAreCheckedAgainstTheRangeInAndPastTheHeldBlock) {
    struct Case {
        size_t rangeStart;
        size_t rangeSize;
        int32_t count;
        bool accepted;
    };
    const Case cases[] = {
        {0, 12, 2, true},   // in the first block
        {0, 16, 3, true},   // up to the block's end exactly
        {0, 24, 5, true},   // on into the second block
        {8, 28, 6, true},   // from mid-block across two more blocks
        {0, 24, 6, false},  // four bytes past the range, the block's bytes held
        {0, 12, 3, false},  // past the range inside the block
        {8, 40, 9, true},   // to the source's end
        {8, 40, 10, false}, // past the source's end
    };
    for (const Case& c : cases) {
        log.clear();
        std::vector<uint8_t> bytes(48, 0);
        for (size_t i = 0; i < bytes.size() / 4; ++i) {
            const int32_t word = int32_t(100 + i);
            std::memcpy(bytes.data() + 4 * i, &word, 4);
        }
        std::memcpy(bytes.data() + c.rangeStart, &c.count, 4);
        CountingSource source(bytes, 16);
        StreamedBinaryRead transfer(0);
        transfer.GetCachedReader().InitRead(source, c.rangeStart, c.rangeSize);
        EXPECT_LE(transfer.GetCachedReader().GetBytesInBlock(),
                  transfer.GetCachedReader().GetRemainingBytes());
        std::vector<int32_t> values;
        transfer.Transfer(values, "m_Values");
        const std::string where = std::to_string(c.rangeStart) + "+" + std::to_string(c.rangeSize) +
                                  " #" + std::to_string(c.count);
        if (c.accepted) {
            ASSERT_EQ(values.size(), size_t(c.count)) << where;
            for (size_t i = 0; i < values.size(); ++i)
                EXPECT_EQ(values[i], int32_t(100 + c.rangeStart / 4 + 1 + i)) << where;
            EXPECT_TRUE(log.empty()) << where;
        } else {
            EXPECT_TRUE(values.empty()) << where;
            EXPECT_EQ(CountLog("field 'm_Values' has " + std::to_string(c.count)), 1) << where;
            EXPECT_TRUE(transfer.GetCachedReader().IsPastEnd()) << where;
        }
    }
}

TEST_F(CachedStreamTest, ReadDirectReadsHeadThroughCacheWholeBlocksDirectAndTailThroughCache) {
    CountingSource source(Sequence(200), 16);
    CachedReader reader;
    reader.InitRead(source, 0, 200);
    reader.Skip(5);
    std::vector<uint8_t> out(100);
    reader.ReadDirect(out.data(), out.size());
    const std::vector<uint8_t> all = Sequence(200);
    EXPECT_EQ(out, std::vector<uint8_t>(all.begin() + 5, all.begin() + 105));
    EXPECT_EQ(source.uncachedBytes, 80u); // blocks 1..5 whole; head 11 and tail 9 cached
    uint8_t next = 0;
    reader.ReadValue(next);
    EXPECT_EQ(next, 105);
    EXPECT_TRUE(log.empty());
}

TEST_F(CachedStreamTest, ReadThroughCacheBlocksOfSizeZeroTouchesNoBlock) {
    CountingSource source(Sequence(64), 16);
    uint8_t out = 0;
    ReadThroughCacheBlocks(source, &out, 10, 0);
    EXPECT_EQ(source.acquired, 0);
    uint8_t span[20];
    ReadThroughCacheBlocks(source, span, 10, 20);
    EXPECT_EQ(span[0], 10);
    EXPECT_EQ(span[19], 29);
    EXPECT_EQ(source.acquired, 2);
}

// Uncached reads of a byte array give its bytes and zeros for whatever lies past its end.
TEST_F(CachedStreamTest, ByteArrayUncachedReadsStopAtTheArrayEnd) {
    const std::vector<uint8_t> data = Sequence(300);
    MemoryCacheReader source(data);
    struct Case {
        size_t position;
        size_t size;
        size_t copied; // bytes taken from the array; the rest must be zero
    };
    const Case cases[] = {{0, 300, 300}, {256, 44, 44}, {280, 40, 20}, {300, 8, 0}, {5000, 8, 0}};
    for (const Case& c : cases) {
        std::vector<uint8_t> out(c.size, 0xEE);
        source.ReadUncached(out.data(), c.position, c.size);
        for (size_t i = 0; i < c.size; ++i)
            ASSERT_EQ(out[i], i < c.copied ? uint8_t(c.position + i) : 0)
                << "at " << c.position << " byte " << i;
    }
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    source.AcquireBlock(1, &begin, &end);
    EXPECT_EQ(end - begin, 44);
    source.ReleaseBlock(1);
    source.AcquireBlock(2, &begin, &end);
    EXPECT_EQ(begin, nullptr);
    EXPECT_EQ(end, nullptr);
    source.ReleaseBlock(2);
    EXPECT_EQ(source.GetAddressOfMemory(), data.data());
}

TEST_F(CachedStreamTest, FileCacherGrowsPastItsMaximumWhileLockedAndEvictsBackDown) {
    const std::vector<uint8_t> data = Sequence(100);
    WriteBytes("blocks.bin", data);
    FileCacherRead cacher(DataPath("blocks.bin"), 16, 2);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    for (size_t block = 0; block < 4; ++block)
        cacher.AcquireBlock(block, &begin, &end);
    EXPECT_EQ(cacher.GetCachedBlockCount(), 4u);
    EXPECT_EQ(begin[0], 48);
    EXPECT_EQ(end - begin, 16);
    for (size_t block = 0; block < 4; ++block)
        cacher.ReleaseBlock(block);
    EXPECT_EQ(cacher.GetCachedBlockCount(), 2u);
    cacher.AcquireBlock(6, &begin, &end);
    EXPECT_EQ(end - begin, 4); // last, partial block
    cacher.ReleaseBlock(6);
    EXPECT_EQ(cacher.GetLength(), 100u);
}

// The block used last is answered without a search; once evicted it must be read again,
// not served from the freed memory, and lock counts must stay per block.
TEST_F(CachedStreamTest, FileCacherRereadsTheLastUsedBlockAfterEvictingIt) {
    const std::vector<uint8_t> data = Sequence(64);
    WriteBytes("blocks.bin", data);
    FileCacherRead cacher(DataPath("blocks.bin"), 16, 1);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    for (int round = 0; round < 3; ++round) {
        for (size_t block : {size_t(0), size_t(0), size_t(2), size_t(1), size_t(2)}) {
            cacher.AcquireBlock(block, &begin, &end);
            ASSERT_EQ(begin[0], uint8_t(16 * block)) << round << " " << block;
            ASSERT_EQ(end - begin, 16);
            cacher.ReleaseBlock(block);
            EXPECT_EQ(cacher.GetCachedBlockCount(), 1u);
        }
    }
    // Two locks on one block, then a second block: the first stays until both are released.
    cacher.AcquireBlock(3, &begin, &end);
    cacher.AcquireBlock(3, &begin, &end);
    cacher.ReleaseBlock(3);
    uint8_t* other = nullptr;
    cacher.AcquireBlock(1, &other, &end);
    EXPECT_EQ(cacher.GetCachedBlockCount(), 2u);
    EXPECT_EQ(begin[0], 48); // block 3 is still locked and intact
    cacher.ReleaseBlock(1);
    cacher.ReleaseBlock(3);
    EXPECT_EQ(cacher.GetCachedBlockCount(), 1u);
}

// Blocks missed one after another are read ahead into a window and answered from it in place:
// every block of a file several windows long reads its own bytes, whether walked forwards,
// skipping about or with blocks held locked across the window's refills, and a block locked
// when the window would move keeps its bytes (the next block is then read on its own).
TEST_F(CachedStreamTest, FileCacherReadsAheadAndKeepsLockedBlocksIntact) {
    constexpr size_t kBlock = 4096; // a 256 KiB window holds 64 of them
    std::vector<uint8_t> data(kBlock * 200 + 123);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 + i / 4096);
    WriteBytes("ahead.bin", data);
    const auto expectBlock = [&](size_t block, const uint8_t* begin, const uint8_t* end) {
        const size_t start = block * kBlock;
        const size_t length = std::min(kBlock, data.size() - start);
        ASSERT_EQ(size_t(end - begin), length) << "block " << block;
        ASSERT_EQ(std::memcmp(begin, data.data() + start, length), 0) << "block " << block;
    };
    struct Case {
        const char* name;
        std::vector<size_t> order;
        size_t holdEvery; // every n-th block stays locked until the end (0: none)
    };
    std::vector<size_t> forwards(201);
    std::iota(forwards.begin(), forwards.end(), size_t(0));
    std::vector<size_t> jumping;
    for (size_t block : {0, 1, 2, 150, 151, 152, 60, 61, 62, 63, 64, 65, 200, 3, 4, 199, 200})
        jumping.push_back(block);
    const Case cases[] = {{"forwards", forwards, 0},
                          {"jumping", jumping, 0},
                          {"forwards holding blocks", forwards, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileCacherRead cacher(DataPath("ahead.bin"), kBlock, 2);
        std::vector<std::pair<size_t, const uint8_t*>> held;
        for (size_t i = 0; i < c.order.size(); ++i) {
            const size_t block = c.order[i];
            uint8_t* begin = nullptr;
            uint8_t* end = nullptr;
            cacher.AcquireBlock(block, &begin, &end);
            expectBlock(block, begin, end);
            if (c.holdEvery != 0 && i % c.holdEvery == 0)
                held.emplace_back(block, begin);
            else
                cacher.ReleaseBlock(block);
        }
        for (const auto& [block, begin] : held) {
            const size_t length = std::min(kBlock, data.size() - block * kBlock);
            expectBlock(block, begin, begin + length);
            cacher.ReleaseBlock(block);
        }
        EXPECT_LE(cacher.GetCachedBlockCount(), 2u);
    }
}

// A reader that ends a range keeping its block starts the next range in that block without
// asking the source again, with the new range's end and a fresh past-end state.
TEST_F(CachedStreamTest, ReaderKeepsItsBlockForTheNextRange) {
    CountingSource source(Sequence(64), 32);
    CachedReader reader;
    reader.InitRead(source, 0, 4);
    uint8_t value = 0;
    reader.ReadValue(value);
    reader.Skip(3);
    reader.ReadValue(value); // past this range's end
    EXPECT_TRUE(reader.IsPastEnd());
    EXPECT_EQ(reader.EndKeepingBlock(), 4u);
    EXPECT_EQ(source.acquired, 1);
    log.clear();
    reader.InitRead(source, 8, 2);
    EXPECT_FALSE(reader.IsPastEnd());
    uint16_t pair = 0;
    reader.ReadValue(pair);
    EXPECT_EQ(pair, uint16_t(8 | (9 << 8)));
    EXPECT_EQ(reader.GetRemainingBytes(), 0u);
    reader.ReadValue(value); // the first block stops at this range's end too
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(reader.IsPastEnd());
    EXPECT_EQ(source.acquired, 1);
    reader.EndKeepingBlock();
    reader.InitRead(source, 40, 8); // another block
    reader.ReadValue(value);
    EXPECT_EQ(value, 40);
    EXPECT_EQ(source.acquired, 2);
    EXPECT_EQ(reader.End(), 41u);
}

TEST_F(CachedStreamTest, FileCacherOfMissingFileLogsAndReadsNothing) {
    FileCacherRead cacher(DataPath("missing.bin"), 16, 2);
    EXPECT_TRUE(HasLog("Could not open file"));
    EXPECT_EQ(cacher.GetLength(), 0u);
    CachedReader reader;
    reader.InitRead(cacher, 0, 4);
    uint32_t value = 5;
    reader.ReadValue(value);
    EXPECT_EQ(value, 0u);
}

TEST_F(CachedStreamTest, WriterAlignsOnlyWhenNeededAndCrossesBlocks) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    CachedWriter writer;
    writer.InitWrite(sink);
    uint32_t word = 0xAABBCCDD;
    writer.WriteValue(word);
    writer.Align();
    EXPECT_EQ(writer.GetPosition(), 4u);
    writer.WriteByte(1);
    writer.Align();
    EXPECT_EQ(writer.GetPosition(), 8u);
    const std::vector<uint8_t> big = Sequence(600);
    writer.WriteDirect(big.data(), big.size());
    EXPECT_TRUE(writer.CompleteWriting());
    ASSERT_EQ(bytes.size(), 608u);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], 0);
    EXPECT_TRUE(std::equal(big.begin(), big.end(), bytes.begin() + 8));
}

TEST_F(CachedStreamTest, BlockWriterReadsBackThroughMemoryBlocks) {
    BlockMemoryCacheWriter sink;
    CachedWriter writer;
    writer.InitWrite(sink);
    const std::vector<uint8_t> data = Sequence(256);
    writer.WriteDirect(data.data(), data.size());
    EXPECT_TRUE(writer.CompleteWriting());
    EXPECT_EQ(sink.GetBlocks().size(), 2u);
    MemoryCacherReadBlocks source(sink.GetBlocks(), sink.GetLength(), 256);
    CachedReader reader;
    reader.InitRead(source, 0, 256);
    std::vector<uint8_t> back(256);
    reader.ReadDirect(back.data(), back.size());
    EXPECT_EQ(back, data);
    EXPECT_EQ(reader.End(), 256u);
    EXPECT_TRUE(log.empty());
}

TEST_F(CachedStreamTest, ResourceImageFetchesAreBoundsChecked) {
    WriteBytes("level.resS", Sequence(32));
    WriteBytes("level.res", Sequence(32));
    ResourceImageGroup group;
    group.images[kResourceImagePlain] =
        std::make_shared<ResourceImage>(DataPath("level.res"), false);
    group.images[kResourceImageStreamed] =
        std::make_shared<ResourceImage>(DataPath("level.resS"), true);
    const std::vector<uint8_t> data = Sequence(8);
    MemoryCacheReader source(data);
    CachedReader reader;
    reader.InitRead(source, 0, data.size());
    reader.SetResourceImageGroup(&group);
    EXPECT_EQ(reader.FetchResourceImageData(0, 4), nullptr);
    EXPECT_TRUE(HasLog("Resource image for 'MemoryStream' couldn't be loaded!"));
    reader.SetActiveResourceImage(kResourceImagePlain);
    const uint8_t* fetched = reader.FetchResourceImageData(30, 2);
    ASSERT_NE(fetched, nullptr);
    EXPECT_EQ(fetched[0], 30);
    EXPECT_EQ(reader.FetchResourceImageData(30, 3), nullptr);
    EXPECT_EQ(reader.FetchResourceImageData(size_t(-1), 2), nullptr);
    EXPECT_TRUE(HasLog("is too small"));
    reader.SetActiveResourceImage(kResourceImageStreamed);
    StreamingInfo info;
    reader.MakeStreamingInfo(4, 8, info);
    EXPECT_EQ(info.path, DataPath("level.resS"));
    EXPECT_EQ(info.size, 8u);
    reader.End();
}
