// Name handles: pool texts allocate nothing, other texts one shared, counted block freed under
// its label with the last copy.
#include "Core/Containers/ConstantString.h"
#include "Core/Memory/BaseAllocator.h"
#include "Core/Memory/MemoryManagerCore.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Reads the running byte total of the allocator behind a label. The tests compare it with an
// earlier reading instead of with zero, because other blocks may already live under the same
// label.
size_t Allocated(MemLabelId label) {
    return GetMemoryManager().GetAllocator(label)->GetAllocatedMemorySize();
}

TEST(ConstantString, PoolTextsAllocateNothing) {
    struct Case {
        // "TextMes" is a pool text short of its last letter and must still be owned, so a pool
        // lookup has to match the whole text, not a prefix.
        const char* text;
        bool owned;
    } const cases[] = {{"", false}, {"TextMesh", false}, {"TextMes", true}, {"Main Camera", true}};
    for (const Case& c : cases) {
        const size_t before = Allocated(kMemString);
        ConstantString name;
        name.Assign(c.text, kMemString);
        EXPECT_EQ(name.IsOwned(), c.owned) << c.text;
        EXPECT_STREQ(name.c_str(), c.text);
        EXPECT_EQ(Allocated(kMemString) > before, c.owned) << c.text;
        // A pool text has no counted block behind it, so its count reads 0, while a fresh owned
        // text starts at 1.
        EXPECT_EQ(name.GetRefCount(), c.owned ? 1 : 0) << c.text;
    }
    // Null and empty are separate states that both read as "" through c_str(); only IsNull() tells
    // them apart. Assigning nullptr keeps the handle null, and ResetToEmpty() moves it to the
    // empty pool text without owning anything.
    ConstantString null;
    EXPECT_TRUE(null.IsNull());
    EXPECT_STREQ(null.c_str(), "");
    null.Assign(nullptr, kMemString);
    EXPECT_TRUE(null.IsNull());
    null.ResetToEmpty();
    EXPECT_FALSE(null.IsNull());
    EXPECT_FALSE(null.IsOwned());
    EXPECT_STREQ(null.c_str(), "");
}

TEST(ConstantString, CopiesShareOneBlockFreedUnderItsLabelWithTheLast) {
    const size_t before = Allocated(kMemTexture);
    // Held on the heap so that the handle which created the block can be destroyed while a copy
    // still uses it.
    auto* name = new ConstantString;
    name->Assign("Player", kMemTexture);
    const void* block = name->c_str();
    EXPECT_TRUE(GetMemoryManager().GetAllocator(kMemTexture)->Contains(block));
    const size_t withOne = Allocated(kMemTexture);
    EXPECT_GT(withOne, before);
    {
        ConstantString copy(*name);
        ConstantString assigned;
        assigned = copy;
        EXPECT_EQ(copy.c_str(), block); // the same block
        EXPECT_EQ(assigned.c_str(), block);
        // The three holders are *name, copy and assigned; sharing raises the count but not the
        // allocated bytes.
        EXPECT_EQ(name->GetRefCount(), 3);
        EXPECT_EQ(Allocated(kMemTexture), withOne);
        assigned.Copy(assigned); // copying a handle onto itself changes nothing
        EXPECT_EQ(name->GetRefCount(), 3);
    }
    EXPECT_EQ(name->GetRefCount(), 1);
    ConstantString last(*name);
    // Deleting the first handle only lowers the count from 2 to 1. The block stays until
    // last.Release() drops the final reference and the bytes return to the starting total.
    delete name;
    EXPECT_EQ(last.GetRefCount(), 1);
    EXPECT_EQ(Allocated(kMemTexture), withOne);
    last.Release();
    EXPECT_TRUE(last.IsNull());
    EXPECT_EQ(Allocated(kMemTexture), before);
}

// A name assigned its own text (the only holder of the block, or one of two) keeps the text
// and leaves one block per distinct value behind, nothing leaked.
TEST(ConstantString, AssigningItsOwnTextKeepsIt) {
    const size_t before = Allocated(kMemString);
    {
        ConstantString name;
        name.Assign("Agent Nightjar", kMemString);
        // The source pointer lies inside the block this handle alone keeps alive, so releasing the
        // old block before reading the text would read freed memory.
        name.Assign(name.c_str(), kMemString);
        EXPECT_STREQ(name.c_str(), "Agent Nightjar");
        EXPECT_EQ(name.GetRefCount(), 1);
        ConstantString copy(name);
        // Skipping the 6 characters of "Agent " points into the middle of the shared block. name
        // moves to a new block holding "Nightjar", and copy is left as the sole holder of the old
        // one.
        name.Assign(copy.c_str() + 6, kMemString);
        EXPECT_STREQ(name.c_str(), "Nightjar");
        EXPECT_STREQ(copy.c_str(), "Agent Nightjar");
        EXPECT_EQ(copy.GetRefCount(), 1);
    }
    EXPECT_EQ(Allocated(kMemString), before);
}

TEST(ConstantString, CopiesOnManyThreadsKeepTheCountRight) {
    ConstantString name;
    name.Assign("Shared Name", kMemString);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&name] {
            // Each round takes two references and drops both, so four threads make 16000
            // increments and as many decrements on one counter. A lost update would leave the
            // final count off 1 or free the block early.
            for (int i = 0; i < 2000; ++i) {
                ConstantString copy(name);
                ConstantString other;
                other = copy;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(name.GetRefCount(), 1);
}

TEST(ConstantString, AFullCountGivesTheCopyABlockOfItsOwn) {
    ConstantString name;
    name.Assign("Crowd", kMemString);
    // 0xFFFE copies plus name itself make 0xFFFF holders, the highest count the block reaches
    // here.
    std::vector<ConstantString> copies(0xFFFE, name);
    EXPECT_EQ(name.GetRefCount(), 0xFFFF);
    // One more reference cannot be counted, so the copy duplicates the text into a new block with
    // count 1 and leaves the full count as it was.
    ConstantString one(name);
    EXPECT_NE(one.c_str(), name.c_str());
    EXPECT_STREQ(one.c_str(), "Crowd");
    EXPECT_EQ(one.GetRefCount(), 1);
    EXPECT_EQ(name.GetRefCount(), 0xFFFF);
    // A full count still goes down: dropping the 0xFFFE copies brings it back to 1.
    copies.clear();
    EXPECT_EQ(name.GetRefCount(), 1);
}

} // namespace
