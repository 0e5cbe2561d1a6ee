// Data buffers and their pool on Mesa: reuse after two frame ends, best-fit choice below
// twice the size, the idle purge, storage on first upload, and discarding after a lost
// context.

#include "GLES30TestSupport.h"

#include "Core/Memory/MemoryManager.h"
#include "GfxDevice/GLES30/DataBufferGLES30.h"
#include "Testing/LogCapture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Gives each test a pool of its own, while TearDown drains the process-wide one that other code
// may have filled.
class GLES30BufferPoolTest : public GLES30Test {
protected:
    void TearDown() override {
        // Every test leaves an empty pool behind, deleting what it made while the context
        // is alive.
        DataBufferPoolGLES30& pool = GetDataBufferPoolGLES30();
        // A released buffer needs two frame ends to become free and a small one then stays idle
        // for about 60 frames, so 200 outlasts both. DiscardAll would be quicker but leaves the GL
        // names undeleted.
        for (int i = 0; i < 200; ++i)
            pool.EndFrame();
        GLES30Test::TearDown();
    }
    // New for each test, so its frame counter starts at 0 and the frame numbers expected below
    // hold.
    DataBufferPoolGLES30 pool;
};

// Returns zeros if the mapping fails, so a comparison with non-zero data fails instead of
// crashing.
std::vector<uint8_t> ReadBack(DataBufferGLES30& buffer, int size) {
    std::vector<uint8_t> out(size_t(size), 0);
    void* mapped = buffer.Map(0, size, GL_MAP_READ_BIT);
    if (mapped != nullptr) {
        std::memcpy(out.data(), mapped, out.size());
        buffer.Unmap();
    }
    return out;
}

TEST_F(GLES30BufferPoolTest, ReleasedBufferComesBackAfterTwoFrameEndsNotOne) {
    DataBufferGLES30* buffer = pool.Acquire(256, kDataBufferDynamicVertex);
    buffer->EnsureStorage(256);
    buffer->MarkUsed();
    pool.Release(buffer);
    EXPECT_EQ(pool.PendingCount(), 1u);
    pool.EndFrame();
    EXPECT_EQ(pool.PendingCount(), 1u);
    // The first buffer is still pending after one frame end, so an equal request has to create
    // another object.
    DataBufferGLES30* other = pool.Acquire(256, kDataBufferDynamicVertex);
    EXPECT_NE(other, buffer);
    pool.EndFrame();
    EXPECT_EQ(pool.PendingCount(), 0u);
    EXPECT_EQ(pool.FreeCount(kDataBufferDynamicVertex), 1u);
    EXPECT_EQ(pool.Acquire(256, kDataBufferDynamicVertex), buffer);
    // Other binding kinds never share.
    pool.Release(buffer);
    DataBufferGLES30* index = pool.Acquire(256, kDataBufferDynamicIndex);
    EXPECT_NE(index, buffer);
    // An acquired buffer belongs to whoever took it. These two were never released and are deleted
    // by hand; the first one is back in the pool and goes with DiscardAll.
    delete index;
    delete other;
    pool.DiscardAll();
}

TEST_F(GLES30BufferPoolTest, AcquireTakesTheSmallestFitBelowTwiceTheSize) {
    struct Case {
        std::vector<int> free;
        int request;
        int expectedCapacity; // -1: a new buffer
    };
    // A request for 1,000 accepts capacities from 1,000 to 1,999: 999 is too small, and 2,000 is
    // already twice the size. The pair 1,500 and 2,500 appears in both orders to show that size
    // decides, not the order of release.
    const Case cases[] = {
        {{1500, 2500}, 1000, 1500}, {{2500, 1500}, 1000, 1500}, {{2000}, 1000, -1},
        {{1999}, 1000, 1999},       {{999}, 1000, -1},          {{1000, 1000}, 1000, 1000},
    };
    for (const Case& c : cases) {
        DataBufferPoolGLES30 local;
        std::vector<DataBufferGLES30*> made;
        for (int capacity : c.free) {
            made.push_back(local.Acquire(capacity, kDataBufferStaticVertex));
            // Two frame ends take the new buffer out of its in-flight window, so the later Release
            // makes it free at once and Acquire can find it without another frame.
            for (int i = 0; i < 2; ++i)
                local.EndFrame();
        }
        for (DataBufferGLES30* buffer : made)
            local.Release(buffer);
        DataBufferGLES30* got = local.Acquire(c.request, kDataBufferStaticVertex);
        if (c.expectedCapacity < 0) {
            EXPECT_EQ(std::count(made.begin(), made.end(), got), 0) << c.request;
            EXPECT_EQ(got->GetCapacity(), c.request);
            // A new buffer has a GL name from the start but no storage until something is uploaded
            // or ensured.
            EXPECT_FALSE(got->HasStorage());
            EXPECT_NE(got->GetName(), 0u);
        } else {
            EXPECT_EQ(got->GetCapacity(), c.expectedCapacity);
            // Among equal capacities, the first one released.
            if (c.free.size() == 2 && c.free[0] == c.free[1]) {
                EXPECT_EQ(got, made[0]);
            }
        }
        delete got;
        for (int i = 0; i < 100; ++i)
            local.EndFrame();
        EXPECT_EQ(local.FreeCount(kDataBufferStaticVertex), 0u);
    }
}

TEST_F(GLES30BufferPoolTest, IdleBuffersArePurgedBySizeAtEveryTenthFrame) {
    DataBufferGLES30* small = pool.Acquire(100, kDataBufferStaticVertex);
    DataBufferGLES30* large = pool.Acquire(1000000, kDataBufferStaticIndex);
    // A generated name counts as a buffer for glIsBuffer only once it has been bound, so creating
    // storage gives the checks at the end their meaning.
    small->EnsureStorage(100);
    large->EnsureStorage(1000000);
    // The names are saved now because the purge destroys the buffer objects.
    const GLuint smallName = small->GetName();
    const GLuint largeName = large->GetName();
    // Frame 0: both last used at 0, free at once (frame 0 - 0 < 2 is in flight: pending).
    pool.Release(small);
    pool.Release(large);
    int deletedLargeAt = -1, deletedSmallAt = -1;
    for (int frame = 1; frame <= 70; ++frame) {
        pool.EndFrame();
        // The free count is also 0 while the buffer is still pending in the first frames. Without
        // the frame > 2 condition, frame 1 would be taken for the deletion.
        if (deletedLargeAt < 0 && pool.FreeCount(kDataBufferStaticIndex) == 0 && frame > 2)
            deletedLargeAt = frame;
        if (deletedSmallAt < 0 && pool.FreeCount(kDataBufferStaticVertex) == 0 && frame > 2)
            deletedSmallAt = frame;
    }
    // 1,000,000 bytes score 9 + 50: gone at frame 10; 100 bytes score 60 + 0.0167: frame 60.
    EXPECT_EQ(deletedLargeAt, 10);
    EXPECT_EQ(deletedSmallAt, 60);
    EXPECT_FALSE(gGL.glIsBuffer(smallName));
    EXPECT_FALSE(gGL.glIsBuffer(largeName));
    // The size accounting is keyed by the GL name with its top two bits set, and gives -1 once the
    // entry is gone.
    EXPECT_EQ(GetExternalAllocationSize(largeName | 0xC0000000u), -1);
}

TEST_F(GLES30BufferPoolTest, FirstUploadAllocatesTheCapacity) {
    std::vector<uint8_t> data(64);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i + 1);
    DataBufferGLES30* whole = pool.Acquire(64, kDataBufferStaticVertex);
    // Covers the full capacity, so a single glBufferData both creates the storage and fills it.
    whole->Upload(0, 64, data.data());
    EXPECT_EQ(Calls("glBufferData"), 1);
    EXPECT_EQ(Calls("glBufferSubData"), 0);
    EXPECT_EQ(ReadBack(*whole, 64), data);
    EXPECT_EQ(GetExternalAllocationSize(whole->GetName() | 0xC0000000u), 64);

    DataBufferGLES30* part = pool.Acquire(64, kDataBufferStaticIndex);
    // A partial first upload takes two calls: glBufferData for all 64 bytes, then glBufferSubData
    // for bytes 16 to 47. The call counts add up over the test, hence 2 and 1.
    part->Upload(16, 32, data.data());
    EXPECT_EQ(Calls("glBufferData"), 2);
    EXPECT_EQ(Calls("glBufferSubData"), 1);
    EXPECT_EQ(part->GetCapacity(), 64);
    std::vector<uint8_t> got = ReadBack(*part, 64);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 32, got.begin() + 16));
    // Into existing storage: a sub-data update, never a reallocation.
    part->Upload(0, 8, data.data());
    EXPECT_EQ(Calls("glBufferData"), 2);
    // Growth reallocates and keeps the accounting in step.
    part->EnsureStorage(128);
    EXPECT_EQ(part->GetCapacity(), 128);
    EXPECT_EQ(GetExternalAllocationSize(part->GetName() | 0xC0000000u), 128);
    // Starts at -1, so the 0 expected below can only come from the query; it shows that buffer
    // work leaves no array buffer bound.
    GLint bound = -1;
    gGL.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    delete whole;
    delete part;
}

TEST_F(GLES30BufferPoolTest, MappedRangesFlushAndEveryBindingKindHasItsTarget) {
    // Both tables are indexed by the binding value and must follow the order of the enum; a new
    // kind needs an entry in each, or the loop reads past their end.
    const GLenum targets[] = {
        GL_ARRAY_BUFFER,         GL_ARRAY_BUFFER,         GL_TRANSFORM_FEEDBACK_BUFFER,
        GL_ELEMENT_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER, GL_UNIFORM_BUFFER,
        GL_UNIFORM_BUFFER};
    const GLenum usages[] = {GL_STATIC_DRAW,  GL_DYNAMIC_DRAW, GL_STATIC_COPY, GL_STATIC_DRAW,
                             GL_DYNAMIC_DRAW, GL_STATIC_DRAW,  GL_DYNAMIC_DRAW};
    for (int b = 0; b < kDataBufferBindingCount; ++b) {
        DataBufferGLES30* buffer = pool.Acquire(32, DataBufferBinding(b));
        EXPECT_EQ(buffer->GetTarget(), targets[b]);
        EXPECT_EQ(buffer->GetUsage(), usages[b]);
        auto* p = static_cast<uint8_t*>(buffer->Map(
            0, 32, GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
        ASSERT_NE(p, nullptr);
        // The fill byte differs for each kind and is never 0, the value ReadBack returns when
        // mapping fails.
        std::memset(p, b + 1, 32);
        buffer->FlushMapped(0, 32);
        buffer->Unmap();
        EXPECT_EQ(ReadBack(*buffer, 32), std::vector<uint8_t>(32, uint8_t(b + 1)));
        delete buffer;
    }
    EngineLogCapture log;
    // Binding 9 lies outside the known kinds and falls back to the copy-write target with dynamic
    // usage.
    DataBufferGLES30 odd(pool, 16, DataBufferBinding(9));
    EXPECT_EQ(odd.GetTarget(), GLenum(GL_COPY_WRITE_BUFFER));
    EXPECT_EQ(odd.GetUsage(), GLenum(GL_DYNAMIC_DRAW));
}

TEST_F(GLES30BufferPoolTest, DiscardAllAfterALostContextDeletesNothing) {
    for (int i = 0; i < 3; ++i) {
        DataBufferGLES30* buffer = pool.Acquire(64 << i, kDataBufferStaticUniform);
        buffer->EnsureStorage(64 << i);
        buffer->MarkUsed();
        pool.Release(buffer);
        // Puts buffers in both states: the first two, used in frame 0, see two frame ends and
        // become free, while the third, used in frame 1, sees one and stays pending.
        if (i == 1)
            pool.EndFrame();
    }
    pool.EndFrame();
    EXPECT_GT(pool.PendingCount() + pool.FreeCount(kDataBufferStaticUniform), 0u);
    const uint32_t frame = pool.GetFrame();
    pool.DiscardAll();
    EXPECT_EQ(Calls("glDeleteBuffers"), 0);
    EXPECT_EQ(pool.PendingCount(), 0u);
    EXPECT_EQ(pool.FreeCount(kDataBufferStaticUniform), 0u);
    // Discarding drops the buffers but does not turn the frame counter back.
    EXPECT_EQ(pool.GetFrame(), frame);
    // The names stay behind in the (here still live) context, as after a real loss.
}

TEST_F(GLES30BufferPoolTest, DeleteAllDeletesPendingAndFreeBuffersWithTheirNames) {
    // This buffer never gets storage, yet it has a GL name, so DeleteAll must delete it too: one
    // call for it and one for the pending buffer make 2.
    pool.Release(pool.Acquire(128, kDataBufferDynamicVertex));
    pool.EndFrame();
    pool.EndFrame();
    DataBufferGLES30* pending = pool.Acquire(64, kDataBufferStaticIndex);
    pending->EnsureStorage(64);
    pending->MarkUsed();
    pool.Release(pending);
    ASSERT_EQ(pool.PendingCount(), 1u);
    ASSERT_EQ(pool.FreeCount(kDataBufferDynamicVertex), 1u);
    pool.DeleteAll();
    EXPECT_EQ(Calls("glDeleteBuffers"), 2);
    EXPECT_EQ(pool.PendingCount(), 0u);
    EXPECT_EQ(pool.FreeCount(kDataBufferDynamicVertex), 0u);
}

// Buffers can pass from one user to another only if all of them reach the same pool object.
TEST_F(GLES30BufferPoolTest, TheProcessPoolIsOneInstance) {
    EXPECT_EQ(&GetDataBufferPoolGLES30(), &GetDataBufferPoolGLES30());
}

} // namespace
