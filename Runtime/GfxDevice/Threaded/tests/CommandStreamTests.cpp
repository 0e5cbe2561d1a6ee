// The command stream's layout as the client writes it: each command's bytes checked field by
// field in the ring of a client whose worker is stepped by the test.

#include "ThreadedTestSupport.h"

namespace {

class CommandStreamTest : public RecordingClientTest {};

TEST_F(CommandStreamTest, ClearIsOneReservationAndPublished) {
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const uint32_t start = WriterPosition();
    client->Clear(7, color, 1.0f, 3);
    StreamCursor at(Ring(), start);
    EXPECT_EQ(at.I32(), DeviceCmd_Clear);
    EXPECT_EQ(at.I32(), 7);
    EXPECT_EQ(at.F32(), 0.25f);
    EXPECT_EQ(at.F32(), 0.5f);
    EXPECT_EQ(at.F32(), 0.75f);
    EXPECT_EQ(at.F32(), 1.0f);
    EXPECT_EQ(at.F32(), 1.0f);
    EXPECT_EQ(at.I32(), 3);
    EXPECT_EQ(at.offset, WriterPosition());
    EXPECT_EQ(PublishedPosition(), WriterPosition()); // P
}

} // namespace
