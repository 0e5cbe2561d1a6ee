// RectOffset: owned and borrowed records, accessors, Remove and the text form.
#include "MathsTestImage.h"

#include "Ferrox/ScriptFields/EngineStructFields.h"
#include "engine-api/Math/RectOffset.h"

namespace mathstest {
namespace TARNWICK_TEST_UNIT {

using OndraEngine::Rect;
using OndraEngine::RectOffset;

// Fixture that starts the run time before a test body, as script objects are created there.
class RectOffsetTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureRuntime(); }
};

TEST_F(RectOffsetTest, AccessorsRemoveAndText) {
    const auto offset = ferrox::New<RectOffset>();
    offset->Ctor(1, 2, 3, 4);
    const auto& record = *static_cast<const RectOffsetValue*>(offset->m_Ptr);
    EXPECT_EQ(record.left, 1);
    EXPECT_EQ(record.bottom, 4);
    // Sums of opposite sides: left 1 + right 2 = 3, and on the next line top 3 + bottom 4 = 7.
    EXPECT_EQ(offset->horizontal(), 3);
    EXPECT_EQ(offset->vertical(), 7);
    // Remove shrinks the rectangle: x 0 + 1, y 0 + 3, width 100 - 3 = 97, height 50 - 7 = 43.
    EXPECT_TRUE(offset->Remove(Rect(0, 0, 100, 50)) == Rect(1, 3, 97, 43));
    EXPECT_EQ(ferrox::ToUtf8(offset->ToString().Get()), "RectOffset (l:1 r:2 t:3 b:4)");
    offset->set_top(-9);
    // Negative offsets are kept as they are, not clamped to zero.
    EXPECT_EQ(offset->top(), -9);
    const auto zero = ferrox::New<RectOffset>();
    zero->Ctor();
    EXPECT_EQ(zero->left() + zero->right() + zero->top() + zero->bottom(), 0);
}

TEST_F(RectOffsetTest, BorrowedRecordsAreNotFreed) {
    // The record lives on the stack, so an attempt to free it would be an error and not just a
    // leak avoided.
    RectOffsetValue styleRecord{5, 6, 7, 8};
    const auto owner = ferrox::New<RectOffset>(); // stands for the style
    {
        const auto borrowed = ferrox::New<RectOffset>();
        // This form of Ctor stores the given address instead of copying, so set_right below writes
        // straight into styleRecord.
        borrowed->Ctor(owner, &styleRecord);
        EXPECT_EQ(borrowed->right(), 6);
        borrowed->set_right(60);
        borrowed->Cleanup(); // a borrowed record is never freed here
        // A borrowed pointer survives Cleanup, whereas an owned one becomes null.
        EXPECT_EQ(borrowed->m_Ptr, &styleRecord);
    }
    EXPECT_EQ(styleRecord.right, 60);
}

// The collector clears a garbage wrapper's source style before its finaliser runs: a borrowed
// record is still not freed.
TEST_F(RectOffsetTest, BorrowedRecordsStayWhenTheStyleFieldIsCleared) {
    RectOffsetValue styleRecord{5, 6, 7, 8};
    const auto owner = ferrox::New<RectOffset>();
    const auto borrowed = ferrox::New<RectOffset>();
    borrowed->Ctor(owner, &styleRecord);
    // Ownership must not be judged by this field alone: with it null, the wrapper would look like
    // an owner and Cleanup would free stack memory.
    borrowed->m_SourceStyle = nullptr;
    borrowed->Cleanup();
    EXPECT_EQ(borrowed->m_Ptr, &styleRecord);
    EXPECT_EQ(borrowed->left(), 5);
}

TEST_F(RectOffsetTest, MissingRecordRaises) {
    const auto none = ferrox::New<RectOffset>();
    // Without Ctor there is no record, and both reading and writing raise the script exception
    // instead of touching null.
    EXPECT_EQ(RaisedMessage([&] { (void)none->left(); }), "NullReferenceException: GetRef");
    EXPECT_EQ(RaisedMessage([&] { none->set_bottom(1); }), "NullReferenceException: GetRef");
    const auto owned = ferrox::New<RectOffset>();
    owned->Ctor();
    owned->Cleanup();
    EXPECT_EQ(owned->m_Ptr, nullptr);
    // A second Cleanup on an owned record finds null and does nothing.
    owned->Cleanup();
}

} // namespace TARNWICK_TEST_UNIT
} // namespace mathstest
