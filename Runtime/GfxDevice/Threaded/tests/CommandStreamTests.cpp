// The command stream as the client writes it and the worker reads it: each command's bytes
// checked field by field in the ring of a client whose worker the test steps, data blocks in
// both forms, and what the worker refuses.

#include "ThreadedTestSupport.h"

#include "GfxDevice/GLES/GLESDeviceTypes.h"
#include "GfxDevice/Threaded/ThreadedDisplayList.h"

#include <numeric>

namespace {

// The fixture adds nothing to its base. It exists so that these tests, and the death test alias
// further down, have suite names of their own.
class CommandStreamTest : public RecordingClientTest {};

// One field of an expected layout: an i32, an f32, a pointer, or one unaligned byte.
struct Field {
    enum Kind { kI32, kF32, kPtr, kByte } kind;
    // A double holds an int32_t or a float without rounding, so casting back to the narrower type
    // when the field is compared gives the original value, even for one such as -0.2f.
    double value;
    const void* pointer = nullptr;
};
Field I(int32_t v) {
    return {Field::kI32, double(v)};
}
Field F(float v) {
    return {Field::kF32, double(v)};
}
Field B(uint8_t v) {
    return {Field::kByte, double(v)};
}

// The fields may describe just the start of a command, because size is checked separately.
// PresentFrameWithParams lists three words, 12 bytes, while its size of 52 also covers the 40
// bytes of the parameter block. A case with no fields and size 0 expects the call to leave the
// writer where it was.
struct LayoutCase {
    const char* name;
    std::function<void(GfxDeviceClient&)> call;
    std::vector<Field> fields;
    uint32_t size; // bytes from the ID to the end of the payload
    // True if the call itself must make its bytes visible to the worker; false if they must stay
    // unpublished until a later Publish().
    bool published;
};

// Sixteen different values, so a swapped, shifted or transposed element shows up as a mismatch in
// its own field.
float g_Matrix[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
uint8_t g_PresentParams[40] = {};

// The ID and sixteen floats make 17 words, which is the 68 bytes expected of SetWorldMatrix.
std::vector<Field> MatrixFields(int id) {
    std::vector<Field> fields = {I(id)};
    for (float v : g_Matrix)
        fields.push_back(F(v));
    return fields;
}

TEST_F(CommandStreamTest, EachCommandHasItsLayout) {
    // The cases share one client and run in this order, so state carries over from one to the
    // next. The two present cases rely on it: the first expects a signal and frame number 1, the
    // second no signal and number 2. Adding a present or moving one changes those values.
    const std::vector<LayoutCase> cases = {
        {"Clear",
         [](GfxDeviceClient& c) {
             // The array is gone once the lambda returns, before the worker steps, so the four
             // floats themselves have to be in the stream. With the ID, the flags, the depth and
             // the stencil value that is 8 words, or 32 bytes.
             const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
             c.Clear(7, color, 1.0f, 3);
         },
         {I(DeviceCmd_Clear), I(7), F(0.25f), F(0.5f), F(0.75f), F(1.0f), F(1.0f), I(3)},
         32,
         true},
        {"SetViewport",
         [](GfxDeviceClient& c) { c.SetViewport(1, 2, 30, 40); },
         {I(DeviceCmd_SetViewport), I(1), I(2), I(30), I(40)},
         20,
         false},
        {"SetWorldMatrix", [](GfxDeviceClient& c) { c.SetWorldMatrix(g_Matrix); },
         MatrixFields(DeviceCmd_SetWorldMatrix), 68, false},
        {"SetTextureName abc",
         [](GfxDeviceClient& c) { c.SetTextureName(5, "abc"); },
         {I(DeviceCmd_SetTextureName), I(5), I(4), B('a'), B('b'), B('c'), B(0)},
         16,
         false},
        {"SetTextureParams",
         [](GfxDeviceClient& c) { c.SetTextureParams(9, 2, 1, 0, 4, true, 1); },
         {I(DeviceCmd_SetTextureParams), I(9), I(2), I(1), I(0), I(4), I(1), I(1)},
         32,
         true},
        {"PresentFrame",
         [](GfxDeviceClient& c) { c.PresentFrame(); },
         {I(DeviceCmd_PresentFrame), I(1), I(1)},
         12,
         true},
        {"PresentFrameWithParams",
         [](GfxDeviceClient& c) {
             c.PresentFrameWithParams(reinterpret_cast<const GfxPresentParams*>(g_PresentParams));
         },
         // The second present without a BeginFrame between asks for no signal.
         {I(DeviceCmd_PresentFrame), I(1 << 8), I(2)},
         52,
         true},
        {"SetWorldTransformType",
         [](GfxDeviceClient& c) { c.SetWorldTransformType(2, true); },
         {I(DeviceCmd_SetWorldTransformType), I(2), I(1)},
         12,
         false},
        {"SetFFLighting",
         [](GfxDeviceClient& c) { c.SetFFLighting(true, true, 3); },
         {I(DeviceCmd_SetFFLighting), I(0x101), I(3)},
         12,
         false},
        {"ImmediateColor",
         [](GfxDeviceClient& c) { c.ImmediateColor(1.5f, -0.2f, 0.5f, 1); },
         {I(DeviceCmd_ImmediateColor), F(1.5f), F(-0.2f), F(0.5f), F(1)},
         20,
         false},
        {"ImmediateVertex",
         [](GfxDeviceClient& c) { c.ImmediateVertex(1, 2, 3); },
         {I(DeviceCmd_ImmediateVertex), F(1), F(2), F(3)},
         16,
         true},
        {"ExtendedOperation11",
         [](GfxDeviceClient& c) { c.ExtendedOperation11(4, 5, 6, 7); },
         {I(DeviceCmd_ExtendedOperation11), I(4), I(5), I(6), I(7)},
         20,
         false},
        {"ExtendedOperation12 of 0 writes nothing",
         [](GfxDeviceClient& c) { c.ExtendedOperation12(0); },
         {},
         0,
         false},
        {"UploadTextureRegion without data sends size 0 and no block",
         [](GfxDeviceClient& c) { c.UploadTextureRegion(1, 2, 3, 4, nullptr, 64, 6); },
         {I(DeviceCmd_UploadTextureRegion), I(1), I(2), I(3), I(4), I(0), I(6)},
         28,
         false},
        {"InsertCPUFence",
         [](GfxDeviceClient& c) { c.InsertCPUFence(); },
         {I(DeviceCmd_InsertCPUFence)},
         4,
         true},
    };
    for (const LayoutCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Both positions are taken after the worker has stepped, so what earlier cases left behind
        // does not count towards this one.
        Step();
        const uint32_t start = WriterPosition();
        const uint32_t publishedBefore = PublishedPosition();
        testCase.call(*client);
        // The cursor moves on by the size of what it reads, so the fields must be listed in stream
        // order without gaps. One field of the wrong width makes the ones after it fail too.
        StreamCursor at(Ring(), start);
        for (const Field& field : testCase.fields) {
            switch (field.kind) {
            case Field::kI32:
                // The message is put together after the read has moved the cursor, so the printed
                // offset is the one just past the field that differs.
                EXPECT_EQ(at.I32(), int32_t(field.value)) << "at offset " << at.offset;
                break;
            case Field::kF32:
                // Exact equality is right here, since the float is stored and loaded without
                // arithmetic.
                EXPECT_EQ(at.F32(), float(field.value)) << "at offset " << at.offset;
                break;
            case Field::kPtr:
                EXPECT_EQ(at.Ptr(), field.pointer);
                break;
            case Field::kByte:
                EXPECT_EQ(at.Byte(), uint8_t(field.value));
                break;
            }
        }
        EXPECT_EQ(WriterPosition() - start, testCase.size);
        // A publishing call must bring the published position right up to the writer; any other
        // must leave it untouched. A case that writes nothing skips both checks.
        if (testCase.published) {
            EXPECT_EQ(PublishedPosition(), WriterPosition());
        } else if (testCase.size != 0) {
            EXPECT_EQ(PublishedPosition(), publishedBefore);
        }
        // Commands that did not publish themselves are handed over here, so the worker also
        // decodes the command just compared and the next case starts with nothing pending.
        client->Publish();
        Step();
    }
}

TEST_F(CommandStreamTest, PointerFieldsAreEightBytesAtFourByteAlignment) {
    GfxBlendState blend;
    blend.srcBlend = 5;
    const uint32_t start = WriterPosition();
    DeviceBlendState* record = client->CreateBlendState(blend);
    client->SetBlendState(record, 0.5f);
    RenderSurfaceHandle color = client->CreateRenderColorSurface(0, 8, 8, 1, 0, 2, 0, 0);
    const uint32_t targets = WriterPosition();
    client->SetRenderTargets(1, &color, nullptr, 0, -1);
    // Counted from start, the pointers lie at 4 and 16 and the float at 24: ID 4, pointer 8, ID 4,
    // pointer 8. Padding a pointer to eight bytes would shift what follows it.
    StreamCursor at(Ring(), start);
    EXPECT_EQ(at.I32(), DeviceCmd_CreateBlendState);
    EXPECT_EQ(at.Ptr(), record);
    EXPECT_EQ(at.I32(), DeviceCmd_SetBlendState);
    EXPECT_EQ(at.Ptr(), record);
    EXPECT_EQ(at.F32(), 0.5f);
    // SetRenderTargets with one colour: the record first, null in the other three.
    StreamCursor targetsAt(Ring(), targets);
    EXPECT_EQ(targetsAt.I32(), DeviceCmd_SetRenderTargets);
    EXPECT_EQ(targetsAt.Ptr(), color);
    EXPECT_EQ(targetsAt.Ptr(), nullptr);
    EXPECT_EQ(targetsAt.Ptr(), nullptr);
    EXPECT_EQ(targetsAt.Ptr(), nullptr);
    EXPECT_EQ(targetsAt.Ptr(), nullptr); // depth
    EXPECT_EQ(targetsAt.I32(), 1);
    EXPECT_EQ(targetsAt.I32(), 0);
    EXPECT_EQ(targetsAt.I32(), -1);
    // The cursor ends exactly at the writer: 4 for the ID, five pointers of 8 and three words of 4
    // make 56 bytes, with nothing after them.
    EXPECT_EQ(targetsAt.offset, WriterPosition());
    // The same descriptor again: the same record and no command.
    const uint32_t again = WriterPosition();
    EXPECT_EQ(client->CreateBlendState(blend), record);
    EXPECT_EQ(WriterPosition(), again);
    Step();
    // The client hands out its record before the real object exists, and the worker fills in
    // `real` when it runs the create command, so this can be checked only after Step(). The next
    // line shows that the real device was given its own object and not the client's record.
    EXPECT_EQ(reinterpret_cast<ClientBlendState*>(record)->real, real->BlendObject());
    EXPECT_EQ(real->lastBlend, real->BlendObject());
    client->DestroyRenderSurface(color);
    Step();
}

TEST_F(CommandStreamTest, DataBlockOfHalfTheRingIsInlineAndOneByteMoreIsStreamed) {
    const uint32_t half = Ring().GetBufferSize() / 2;
    // The two sizes sit on either side of the limit, so an off-by-one in the choice between the
    // two forms fails one of them.
    for (uint32_t size : {half, half + 1}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> data(size);
        // The bytes count 0 to 255 and start over, so data that is shifted or has a chunk boundary
        // in the wrong place compares unequal.
        std::iota(data.begin(), data.end(), uint8_t(0));
        Step();
        const uint32_t start = WriterPosition();
        client->UploadTexture2D(3, 2, data.data(), int(size), 4, 4, 4, 1, 0, 0, 0, 0);
        // Skips the ID and 44 bytes of fixed payload, which is eleven words, as many as the call
        // has arguments besides the data pointer.
        StreamCursor at(Ring(), start + 4 + 44);
        if (size == half) {
            // Inline: the bytes at the next 4-byte boundary.
            EXPECT_EQ(std::memcmp(Ring().GetBuffer() + at.offset, data.data(), 16), 0);
            EXPECT_EQ(WriterPosition() - at.offset, ThreadedStreamBuffer::AlignUp(size, 4));
        } else {
            // Streamed: the length word, then the first chunk.
            EXPECT_EQ(at.I32(), int32_t(size));
            EXPECT_EQ(std::memcmp(Ring().GetBuffer() + at.offset, data.data(), 16), 0);
            // Steps over the chunk's bytes to the marker that separates it from the next one.
            at.offset += kGfxStreamChunkSize;
            EXPECT_EQ(at.I32(), int32_t(ThreadedStreamBuffer::kStreamingMarker));
        }
        Step();
        EXPECT_EQ(real->uploadedTexture, 3);
        // The comparisons in the ring look at the first 16 bytes only; this one covers the whole
        // block as the worker put it together.
        EXPECT_EQ(real->uploaded, data);
    }
}

TEST_F(CommandStreamTest, EmptyDataBlocksKeepBothSidesInStep) {
    client->UploadTexture2D(4, 2, nullptr, 0, 4, 4, 4, 1, 0, 0, 0, 0);
    client->UploadTextureRegion(7, 0, 0, 0, nullptr, 128, 0); // size without data
    // A command with known content after the two empty blocks. If the reader took a byte too many
    // or too few for either, it would find a wrong ID here instead of SetViewport.
    client->SetViewport(0, 0, 8, 8);
    client->Publish();
    Step();
    EXPECT_EQ(real->uploadedTexture, 4);
    EXPECT_TRUE(real->uploaded.empty());
    EXPECT_EQ(real->regionFirst, 7);
    EXPECT_EQ(real->regionSize, 0);
    EXPECT_EQ(real->regionData, nullptr);
    EXPECT_EQ(real->calls.back(), "SetViewport");
}

TEST_F(CommandStreamTest, ReservationPastTheRingEndStartsAtOffsetZero) {
    // Fill the ring with viewports until the next matrix would pass its end.
    const uint32_t capacity = Ring().GetBufferSize();
    // A matrix command needs 4 + 64 = 68 bytes and a viewport 20. The loop ends with 48 to 67
    // bytes left, so the viewports themselves never reach the end and the matrix is the first
    // command that does not fit.
    while (WriterPosition() + 4 + 64 <= capacity) {
        client->SetViewport(0, 0, 1, 1);
        client->Publish();
        // Stepping after each viewport keeps the reader right behind the writer, so the start of
        // the ring is free when the matrix wraps.
        Step();
    }
    const uint32_t before = WriterPosition();
    client->SetWorldMatrix(g_Matrix);
    EXPECT_LT(WriterPosition(), before); // wrapped
    client->Publish();
    Step();
    // The reader has to skip the unused tail at the same point as the writer; if it did not, it
    // would take stale bytes there for a command.
    EXPECT_EQ(std::memcmp(client->GetRealDevice()->GetWorldMatrix(), g_Matrix, 64), 0);
}

using CommandStreamDeathTest = CommandStreamTest;

// 10002 is below the last command, 10126, so a mere upper bound on the ID would let it through;
// the reader has to notice that nothing handles it.
TEST_F(CommandStreamDeathTest, UnassignedIdStopsTheReader) {
    // In this style the child process runs the test binary anew up to the statement, instead of
    // going on from a fork of a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A correct writer never sends an unassigned ID; its payload length is unknown, so the
    // reader can not stay in step and stops.
    EXPECT_DEATH(
        {
            WriteStreamI32(Ring(), 10002);
            client->Publish();
            Step();
        },
        "Gfx command not handled: 10002 \\(Last command: 10126\\)");
}

} // namespace
