// Reading runs of plain fields in one copy gives exactly what reading them one by one gives,
// and objects a file creates share blocks per class while being destroyed and accounted for
// one by one as objects of their own allocation are.
#include "TestSupport.h"

#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Memory/BaseAllocator.h"
#include "Core/Memory/MemoryManagerCore.h"
#include "Persistence/SerializeUtility.h"
#include "Persistence/SerializedFile.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/PlainFieldRun.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "SerializedFileWriter.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>

using namespace serialized_file_writer;

namespace {
enum class Rank : int32_t { Junior = 1, Senior = 7 };

// One layout read two ways: Bulk through plain runs, otherwise field by field. The first run
// lies back to back in memory; the second has padding between its fields in memory (a run
// the reader must take field by field although it is contiguous in the stream).
template <bool Bulk> class RunAsset : public Object {
public:
    static constexpr int32_t kClassID = Bulk ? 120 : 121;
    static const char* GetClassStringStatic() { return "RunAsset"; }
    RunAsset(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    int GetClassID() const override { return kClassID; }
    void TransferRead(StreamedBinaryRead& transfer) override { Transfer(transfer); }
    void TransferWrite(StreamedBinaryWrite& transfer) override { Transfer(transfer); }

    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        transfer.Transfer(m_Lead, "m_Lead");
        if constexpr (Bulk) {
            TransferPlainFields(transfer, *this, PlainField(m_Wide, "m_Wide"),
                                PlainField(m_Count, "m_Count"), PlainField(m_Weight, "m_Weight"),
                                PlainField(m_Short, "m_Short"), PlainField(m_Small, "m_Small"),
                                PlainField(m_Tiny, "m_Tiny"), PlainField(m_Rank, "m_Rank"));
        } else {
            transfer.Transfer(m_Wide, "m_Wide");
            transfer.Transfer(m_Count, "m_Count");
            transfer.Transfer(m_Weight, "m_Weight");
            transfer.Transfer(m_Short, "m_Short");
            transfer.Transfer(m_Small, "m_Small");
            transfer.Transfer(m_Tiny, "m_Tiny");
            transfer.Transfer(m_Rank, "m_Rank");
        }
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        if constexpr (Bulk)
            TransferPlainFields(transfer, *this, PlainField(m_Gap, "m_Gap"),
                                PlainField(m_AfterGap, "m_AfterGap"));
        else {
            transfer.Transfer(m_Gap, "m_Gap");
            transfer.Transfer(m_AfterGap, "m_AfterGap");
        }
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Align();
    }

    uint8_t m_Lead = 0;
    int64_t m_Wide = 0;
    int32_t m_Count = 0;
    float m_Weight = 0;
    uint16_t m_Short = 0;
    uint8_t m_Small = 0;
    int8_t m_Tiny = 0;
    Rank m_Rank = Rank::Junior;
    std::string m_Name;
    uint8_t m_Gap = 0;
    int32_t m_AfterGap = 0;
    bool m_Flag = false;
};
using BulkAsset = RunAsset<true>;
using FieldAsset = RunAsset<false>;

template <bool BulkA, bool BulkB>
void ExpectSameFields(const RunAsset<BulkA>& a, const RunAsset<BulkB>& b) {
    EXPECT_EQ(a.m_Lead, b.m_Lead);
    EXPECT_EQ(a.m_Count, b.m_Count);
    EXPECT_EQ(std::memcmp(&a.m_Weight, &b.m_Weight, sizeof(float)), 0);
    EXPECT_EQ(a.m_Short, b.m_Short);
    EXPECT_EQ(a.m_Small, b.m_Small);
    EXPECT_EQ(a.m_Tiny, b.m_Tiny);
    EXPECT_EQ(a.m_Rank, b.m_Rank);
    EXPECT_EQ(a.m_Wide, b.m_Wide);
    EXPECT_EQ(a.m_Name, b.m_Name);
    EXPECT_EQ(a.m_Gap, b.m_Gap);
    EXPECT_EQ(a.m_AfterGap, b.m_AfterGap);
    EXPECT_EQ(a.m_Flag, b.m_Flag);
}

void FillRunAsset(FieldAsset& asset) {
    asset.m_Lead = 0x5A;
    asset.m_Count = -123456789;
    asset.m_Weight = -0.0f;
    asset.m_Short = 0xBEEF;
    asset.m_Small = 0xFE;
    asset.m_Tiny = -3;
    asset.m_Rank = static_cast<Rank>(0x7FFF0001); // no named value: the bits are kept
    asset.m_Wide = int64_t(0x0123456789ABCDEFll);
    asset.m_Name = "handler";
    asset.m_Gap = 0x11;
    asset.m_AfterGap = 0x22334455;
    asset.m_Flag = true;
}

// An object whose constructor makes another object through the usual factory.
class InnerObject : public Object {
public:
    static constexpr int32_t kClassID = 124;
    InnerObject(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    int GetClassID() const override { return kClassID; }
};
class OuterObject : public Object {
public:
    static constexpr int32_t kClassID = 122;
    OuterObject(MemLabelId label, ObjectCreationMode mode)
        : Object(label, mode), inner(ProduceObject<InnerObject>(label, mode)) {}
    ~OuterObject() override { DestroyAndFreeObject(inner); }
    int GetClassID() const override { return kClassID; }
    Object* inner;
};

// A class with a factory of its own, which takes no block.
class CustomMadeObject : public Object {
public:
    static constexpr int32_t kClassID = 123;
    CustomMadeObject(MemLabelId label, ObjectCreationMode mode) : Object(label, mode) {}
    int GetClassID() const override { return kClassID; }
};
Object* MakeCustomObject(MemLabelId label, ObjectCreationMode mode) {
    return ONDRA_NEW(CustomMadeObject, label)(label, mode);
}

class PlainRunAndSlabTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        RegisterTestClass(BulkAsset::kClassID, 0, "BulkAsset", int(sizeof(BulkAsset)),
                          &ProduceObject<BulkAsset>);
        RegisterTestClass(FieldAsset::kClassID, 0, "FieldAsset", int(sizeof(FieldAsset)),
                          &ProduceObject<FieldAsset>);
        RegisterTestClass(OuterObject::kClassID, 0, "OuterObject", int(sizeof(OuterObject)),
                          &ProduceObject<OuterObject>);
        RegisterTestClass(InnerObject::kClassID, 0, "InnerObject", int(sizeof(InnerObject)),
                          &ProduceObject<InnerObject>);
        RegisterTestClass(CustomMadeObject::kClassID, 0, "CustomMadeObject",
                          int(sizeof(CustomMadeObject)), &MakeCustomObject);
    }

    static std::vector<uint8_t> RunAssetBytes() {
        FieldAsset asset(kMemBaseObject, kCreateObjectDefault);
        FillRunAsset(asset);
        std::vector<uint8_t> bytes;
        WriteObjectToBytes(asset, bytes, 0);
        return bytes;
    }

    bool Open(SerializedFile& file, const std::vector<uint8_t>& bytes, uint32_t options = 0) {
        WriteBytes("runs.assets", bytes);
        return file.OpenFromPath(DataPath("runs.assets"), ResourceImageGroup(), 7168, 2, options,
                                 0);
    }
};

// What one read of an object's range gave: the fields, the position reached and the past-end
// flag.
template <bool Bulk> struct ReadOutcome {
    RunAsset<Bulk> asset{kMemBaseObject, kCreateObjectDefault};
    size_t reached = 0;
    bool pastEnd = false;
};

TEST_F(PlainRunAndSlabTest, RunsReadInOneCopyGiveWhatFieldByFieldReadsGive) {
    const std::vector<uint8_t> object = RunAssetBytes();
    {
        const BulkAsset layout(kMemBaseObject, kCreateObjectDefault);
        const auto* wide = reinterpret_cast<const uint8_t*>(&layout.m_Wide);
        ASSERT_EQ(reinterpret_cast<const uint8_t*>(&layout.m_Rank), wide + 20)
            << "the first run must lie back to back in memory";
        ASSERT_NE(reinterpret_cast<const uint8_t*>(&layout.m_AfterGap), &layout.m_Gap + 1)
            << "the second run must not lie back to back in memory";
    }
    FieldAsset expected(kMemBaseObject, kCreateObjectDefault);
    FillRunAsset(expected);
    // Small blocks put every block boundary inside the runs; the last size holds the object.
    for (size_t blockSize : {size_t(4), size_t(8), size_t(12), size_t(64), size_t(7168)}) {
        for (size_t lead = 0; lead < std::min<size_t>(blockSize, 16); ++lead) {
            // Every length of the object's range: runs, names and flags cut at each byte. Only
            // the range's bytes are the object's; filler follows inside the source. Each read
            // is made over two fillers: no read may reach them, so both must give the same.
            for (size_t length = 0; length <= object.size(); ++length) {
                SCOPED_TRACE("block " + std::to_string(blockSize) + " lead " +
                             std::to_string(lead) + " length " + std::to_string(length));
                auto read = [&](auto& outcome, uint8_t filler) {
                    std::vector<uint8_t> memory(
                        ((lead + object.size() + 16) / blockSize + 1) * blockSize, filler);
                    std::memcpy(memory.data() + lead, object.data(), length);
                    std::vector<uint8_t*> blocks;
                    for (size_t at = 0; at < memory.size(); at += blockSize)
                        blocks.push_back(memory.data() + at);
                    MemoryCacherReadBlocks source(blocks, memory.size(), blockSize);
                    StreamedBinaryRead transfer(0);
                    CachedReader& reader = transfer.GetCachedReader();
                    reader.InitRead(source, lead, length);
                    outcome.asset.TransferRead(transfer);
                    outcome.pastEnd = reader.IsPastEnd();
                    outcome.reached = reader.End();
                };
                log.clear();
                ReadOutcome<true> bulk;
                read(bulk, 0xCC);
                const int bulkReports = CountLog("corrupted");
                log.clear();
                ReadOutcome<false> fields;
                read(fields, 0xCC);
                EXPECT_EQ(bulkReports, CountLog("corrupted"));
                ExpectSameFields(bulk.asset, fields.asset);
                EXPECT_EQ(bulk.reached, fields.reached);
                EXPECT_EQ(bulk.pastEnd, fields.pastEnd);
                ReadOutcome<true> otherFiller;
                read(otherFiller, 0x33);
                ExpectSameFields(bulk.asset, otherFiller.asset);
                // Alignment counts from the block: the written layout only from aligned starts.
                if (length == object.size() && lead % 4 == 0)
                    ExpectSameFields(bulk.asset, expected);
            }
        }
    }
}

TEST_F(PlainRunAndSlabTest, FilesOfEveryVersionAndByteOrderReadTheSameBothWays) {
    const std::vector<uint8_t> object = RunAssetBytes();
    FieldAsset expected(kMemBaseObject, kCreateObjectDefault);
    FillRunAsset(expected);
    const FieldAsset defaults(kMemBaseObject, kCreateObjectDefault);
    // Whole objects, objects cut inside the first run and objects longer than the class reads.
    const std::vector<uint8_t> cut(object.begin(), object.begin() + 7);
    std::vector<uint8_t> longer = object;
    longer.resize(object.size() + 4, 0);
    for (uint32_t version : {0u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}) {
        for (bool bigEndian : {false, true}) {
            for (const std::vector<uint8_t>* data :
                 {&object, &cut, static_cast<const std::vector<uint8_t>*>(&longer)}) {
                SCOPED_TRACE("version " + std::to_string(version) +
                             (bigEndian ? " big" : " little") + " bytes " +
                             std::to_string(data->size()));
                WriterOptions options;
                options.version = version;
                options.bigEndian = bigEndian;
                SerializedFileWriter writer(options);
                writer.AddObject(1, BulkAsset::kClassID, *data);
                writer.AddObject(2, FieldAsset::kClassID, *data);
                // Neither object ends the file: a read past either one's end is reported alike.
                writer.AddObject(3, FieldAsset::kClassID, object);
                SerializedFile file;
                ASSERT_TRUE(Open(file, writer.Build(), version < 7 ? 0x1000000 : 0));
                log.clear();
                Object* bulk = nullptr;
                file.LoadObject(1, 0, 1, false, nullptr, bulk);
                const int bulkReports = int(log.size());
                log.clear();
                Object* fields = nullptr;
                file.LoadObject(2, 0, 1, false, nullptr, fields);
                EXPECT_EQ(bulkReports, int(log.size()));
                // Built-in files refuse objects shorter than their class reads, either way.
                const bool refused = data == &cut && version < 7 && !bigEndian;
                EXPECT_EQ(bulk == nullptr, refused);
                EXPECT_EQ(fields == nullptr, refused);
                if (bulk == nullptr || fields == nullptr)
                    continue;
                ExpectSameFields(*static_cast<BulkAsset*>(bulk), *static_cast<FieldAsset*>(fields));
                // Swapped files are not read into objects: both keep their defaults.
                if (bigEndian)
                    ExpectSameFields(*static_cast<BulkAsset*>(bulk), defaults);
                else if (data != &cut)
                    ExpectSameFields(*static_cast<BulkAsset*>(bulk), expected);
                DestroySingleObject(bulk);
                DestroySingleObject(fields);
            }
        }
    }
}

TEST_F(PlainRunAndSlabTest, CreatedObjectsShareBlocksAndAreFreedOneByOne) {
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemBaseObject);
    ASSERT_NE(allocator, nullptr);
    // A lone object, for the label and header bit every created object must have as well.
    Object* lone = NewObject(BulkAsset::kClassID);
    EXPECT_EQ(lone->GetSlabOffset(), 0u);
    const bool headerBit = lone->HasAllocationHeader();
    DestroySingleObject(lone);

    // Two classes interleaved, enough objects for blocks of every size.
    const std::vector<uint8_t> object = RunAssetBytes();
    SerializedFileWriter writer;
    constexpr int kObjects = 1200;
    for (int pathID = 1; pathID <= kObjects; ++pathID)
        writer.AddObject(pathID, pathID % 3 == 0 ? FieldAsset::kClassID : BulkAsset::kClassID,
                         object);
    const std::vector<uint8_t> bytes = writer.Build();
    FieldAsset expected(kMemBaseObject, kCreateObjectDefault);
    FillRunAsset(expected);

    // The file closes with half of its objects still alive, then the rest go in another order.
    // The first round readies what the loads leave behind (the ID map's growth); the label's
    // allocator serves other labels too, so nothing else is allocated inside a round.
    std::vector<Object*> objects;
    objects.reserve(kObjects);
    for (int round = 0; round < 3; ++round) {
        const bool destroyAllBeforeClosing = round == 1;
        SCOPED_TRACE("round " + std::to_string(round));
        const size_t allocationsBefore = allocator->GetNumberOfAllocations();
        const size_t bytesBefore = allocator->GetAllocatedMemorySize();
        objects.clear();
        {
            SerializedFile file;
            ASSERT_TRUE(Open(file, bytes));
            for (int pathID = 1; pathID <= kObjects; ++pathID) {
                Object* created = nullptr;
                file.LoadObject(pathID, 0, 1, false, nullptr, created);
                ASSERT_NE(created, nullptr);
                objects.push_back(created);
            }
            for (Object* created : objects) {
                EXPECT_NE(created->GetSlabOffset(), 0u);
                EXPECT_EQ(created->GetMemoryLabel().identifier,
                          MemLabelId(kMemBaseObject).identifier);
                EXPECT_EQ(created->HasAllocationHeader(), headerBit);
                EXPECT_EQ(reinterpret_cast<uintptr_t>(created) % 16, 0u);
                if (created->GetClassID() == BulkAsset::kClassID)
                    ExpectSameFields(*static_cast<BulkAsset*>(created), expected);
                else
                    ExpectSameFields(*static_cast<FieldAsset*>(created), expected);
            }
            // Far fewer allocations than objects: blocks, not one allocation each.
            EXPECT_LT(allocator->GetNumberOfAllocations() - allocationsBefore,
                      size_t(kObjects / 8));
            std::mt19937 random(static_cast<unsigned>(round));
            std::shuffle(objects.begin(), objects.end(), random);
            const size_t early = destroyAllBeforeClosing ? objects.size() : objects.size() / 2;
            for (size_t i = 0; i < early; ++i)
                DestroySingleObject(objects[i]);
            objects.erase(objects.begin(), objects.begin() + std::ptrdiff_t(early));
        }
        for (Object* created : objects)
            DestroySingleObject(created);
        if (round == 0)
            continue;
        EXPECT_EQ(allocator->GetNumberOfAllocations(), allocationsBefore);
        EXPECT_EQ(allocator->GetAllocatedMemorySize(), bytesBefore);
    }
}

TEST_F(PlainRunAndSlabTest, OnlyTheRequestedObjectComesFromABlock) {
    SerializedFileWriter writer;
    writer.AddObject(1, OuterObject::kClassID, {});
    writer.AddObject(2, CustomMadeObject::kClassID, {});
    SerializedFile file;
    ASSERT_TRUE(Open(file, writer.Build()));
    Object* outer = nullptr;
    file.LoadObject(1, 0, 1, false, nullptr, outer);
    ASSERT_NE(outer, nullptr);
    // The object its constructor made has an allocation of its own.
    EXPECT_NE(outer->GetSlabOffset(), 0u);
    EXPECT_EQ(static_cast<OuterObject*>(outer)->inner->GetSlabOffset(), 0u);

    // A class with its own factory takes no block, and the request does not outlive the
    // creation: the next object made elsewhere is an allocation of its own.
    Object* custom = nullptr;
    file.LoadObject(2, 0, 1, false, nullptr, custom);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->GetSlabOffset(), 0u);
    Object* later = NewObject(InnerObject::kClassID);
    EXPECT_EQ(later->GetSlabOffset(), 0u);
    DestroySingleObject(later);
    DestroySingleObject(custom);
    DestroySingleObject(outer);
}
TEST_F(PlainRunAndSlabTest, BlocksSharedByObjectsFreedOnTwoThreadsAtOnceAreFreedOnce) {
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemBaseObject);
    ASSERT_NE(allocator, nullptr);
    SerializedFileWriter writer;
    constexpr int kObjects = 2000;
    for (int pathID = 1; pathID <= kObjects; ++pathID)
        writer.AddObject(pathID, BulkAsset::kClassID, RunAssetBytes());
    const std::vector<uint8_t> bytes = writer.Build();
    std::vector<Object*> objects;
    objects.reserve(kObjects);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const size_t allocationsBefore = allocator->GetNumberOfAllocations();
        objects.clear();
        {
            SerializedFile file;
            ASSERT_TRUE(Open(file, bytes));
            for (int pathID = 1; pathID <= kObjects; ++pathID) {
                Object* created = nullptr;
                file.LoadObject(pathID, 0, 1, false, nullptr, created);
                ASSERT_NE(created, nullptr);
                objects.push_back(created);
            }
        }
        // Out of the ID map on the main thread; then the odd and the even objects, which share
        // every block, are freed by two threads at once.
        for (Object* created : objects)
            UnregisterObject(created);
        auto free = [&](size_t first) {
            for (size_t i = first; i < objects.size(); i += 2)
                DestroyAndFreeObject(objects[i]);
        };
        std::thread odd(free, 1);
        free(0);
        odd.join();
        if (round == 1)
            EXPECT_EQ(allocator->GetNumberOfAllocations(), allocationsBefore);
    }
}
} // namespace
