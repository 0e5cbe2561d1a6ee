// The raw input store: key sets, joystick table, frame clean-up, button queries, the
// serialized form.
#include "InputTestWorld.h"

#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TypeTreeBuilder.h"

#include <cstring>
#include <vector>

namespace {

// Serializes the manager into a plain byte vector. The cached writer has to be completed before
// the bytes are returned, so that nothing is left in its cache.
std::vector<std::uint8_t> Write(InputManager& manager) {
    std::vector<std::uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    StreamedBinaryWrite write(0);
    write.GetCachedWriter().InitWrite(sink);
    manager.TransferWrite(write);
    write.GetCachedWriter().CompleteWriting();
    return bytes;
}

// Counterpart of Write: the reader is given the whole vector as its range, and source is declared
// first so that it outlives the reader using it.
void Read(InputManager& manager, const std::vector<std::uint8_t>& bytes) {
    MemoryCacheReader source(bytes);
    StreamedBinaryRead read(0);
    read.GetCachedReader().InitRead(source, 0, bytes.size());
    manager.TransferRead(read);
    read.GetCachedReader().End();
}

// The down event belongs to the change from up to held, not to the call. Jump follows because a
// default axis of that name uses the space key.
TEST_F(InputTest, RepeatedPressGivesOneDownEventAndStaysHeld) {
    const int space = StringToKeyCode("space");
    input->SetKeyState(space, true);
    input->SetKeyState(space, true);
    EXPECT_TRUE(input->GetKeyDown(space));
    EXPECT_TRUE(input->GetButtonDown("Jump"));
    input->ClearFrameState();
    EXPECT_FALSE(input->GetKeyDown(space));
    EXPECT_FALSE(input->GetButtonDown("Jump"));
    EXPECT_TRUE(input->GetKey(space));
    // A repeated press in a later frame, as key repeat would send, must not count as a new press
    // while the key is still held.
    input->SetKeyState(space, true);
    EXPECT_FALSE(input->GetKeyDown(space));
}

// Code 0 stands for no key: it is never held, so an axis side whose key is unset never reads
// as pressed.
TEST_F(InputTest, NoKeyIsNeverHeld) {
    input->SetKeyState(0, true);
    EXPECT_FALSE(input->GetKey(0));
    EXPECT_FALSE(input->GetKeyDown(0));
    EXPECT_FALSE(input->GetCurrentKeyState().Test(0));
    // An unknown name gives code 0, so this press too must leave no trace.
    input->SetKeyState(StringToKeyCode("no such key"), true);
    EXPECT_FALSE(input->GetKey(0));
}

// The current state is already clear after the release, but GetKey also takes the frame's down
// event into account. Code that polls once per frame therefore still sees a short click, until
// ClearFrameState drops it.
TEST_F(InputTest, PressAndReleaseInOneFrameCountsAsHeldForThatFrame) {
    const int code = StringToKeyCode("mouse 0");
    input->SetKeyState(code, true);
    input->SetKeyState(code, false);
    EXPECT_TRUE(input->GetKeyDown(code));
    EXPECT_TRUE(input->GetKeyUp(code));
    EXPECT_FALSE(input->GetCurrentKeyState().Test(code));
    EXPECT_TRUE(input->GetKey(code));
    input->ClearFrameState();
    EXPECT_FALSE(input->GetKey(code));
    // Releasing a key that is not held gives no up event.
    input->SetKeyState(code, false);
    EXPECT_FALSE(input->GetKeyUp(code));
}

// The first axis has a matching key but is a joystick axis, so its key is not looked at. Adding a
// key axis of the same name is enough for a true answer: the search goes on past an axis that does
// not qualify.
TEST_F(InputTest, ButtonDownIgnoresMouseAndJoystickAxes) {
    input->GetAxes().clear();
    InputAxis stick("Both");
    stick.SetupJoystickAxis(0);
    stick.positiveButton = StringToKeyCode("x");
    input->GetAxes().push_back(stick);
    input->SetKeyState(StringToKeyCode("x"), true);
    EXPECT_FALSE(input->GetButtonDown("Both"));
    InputAxis key("Both");
    key.SetupKeyAxis(0, StringToKeyCode("x"), 0, 0); // the negative key counts too
    input->GetAxes().push_back(key);
    EXPECT_TRUE(input->GetButtonDown("Both"));
}

// Row 0 stands for all joysticks together. The winner keeps its sign, so -0.8 beats 0.5; between
// 0.25 and -0.25 the lower joystick number wins.
TEST_F(InputTest, JoystickRowZeroTakesTheLargestMagnitude) {
    input->SetJoystickAxis(1, 1, 0.5f);
    input->SetJoystickAxis(2, 1, -0.8f);
    input->SetJoystickAxis(3, 2, 0.25f);
    input->SetJoystickAxis(4, 2, -0.25f);
    input->SetJoystickAxis(12, 0, 1.0f); // outside the table: ignored
    input->SetJoystickAxis(1, 20, 1.0f); // outside the table: ignored
    input->SetJoystickAxis(-1, 0, 1.0f); // outside the table: ignored
    Frame(0.02f);
    EXPECT_EQ(input->GetJoystickAxis(0, 1), -0.8f);
    EXPECT_EQ(input->GetJoystickAxis(0, 2), 0.25f);
    // Two of the ignored writes aimed at axis 0 with the value 1, so one that slipped into the
    // table could show up here.
    EXPECT_EQ(input->GetJoystickAxis(0, 0), 0.0f);
    EXPECT_EQ(input->GetJoystickAxis(12, 0), 0.0f);
    EXPECT_EQ(input->GetJoystickAxis(1, 20), 0.0f);
}

// Separates two levels of clearing. ClearFrameState drops only what belongs to one frame, such as
// mouse and scroll deltas, and keeps the position, held keys and axis values; ResetInput also
// drops keys, joystick readings and axis values.
TEST_F(InputTest, ClearFrameStateAndResetInput) {
    input->SetKeyState(StringToKeyCode("a"), true);
    input->SetMousePosition(Vector2f(5.0f, 6.0f));
    input->SetMouseDelta(Vector2f(1.0f, 1.0f));
    input->SetMouseScrollDelta(Vector2f(2.0f, 2.0f));
    input->SetJoystickAxis(1, 0, 0.9f);
    Frame(0.5f);
    input->ClearFrameState();
    EXPECT_EQ(input->GetMouseDelta().x, 0.0f);
    EXPECT_EQ(input->GetMouseScrollDelta().y, 0.0f);
    EXPECT_EQ(input->GetMousePosition().x, 5.0f);
    EXPECT_TRUE(input->GetKey(StringToKeyCode("a")));
    EXPECT_NE(input->GetAxis("Horizontal"), 0.0f);
    input->CheckConsistency(); // runs ResetInput
    EXPECT_FALSE(input->GetCurrentKeyState().Any());
    EXPECT_EQ(input->GetJoystickAxis(1, 0), 0.0f);
    EXPECT_EQ(input->GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(input->GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputTest, ConstructionDefaults) {
    EXPECT_EQ(input->GetAxes().size(), 18u);
    EXPECT_TRUE(input->m_SimulateMouseWithTouches);
    EXPECT_FALSE(input->m_ShouldQuit);
    EXPECT_FALSE(input->GetFrameResetFlag());
    EXPECT_EQ(input->m_IMECompositionMode, 0);
    // Emptying the list first shows that Reset rebuilds the default axes itself.
    input->GetAxes().clear();
    input->Reset();
    EXPECT_EQ(input->GetAxes().size(), 18u);
}

TEST_F(InputTest, StreamFormRoundTripsWithKeyNames) {
    input->GetAxes().clear();
    InputAxis axis("Turn");
    axis.descriptiveName = "right turn";
    axis.SetupKeyAxis(StringToKeyCode("e"), StringToKeyCode("q"), 0, 0);
    axis.altNegativeButton = 37; // a code without a name travels as "" and reads as 0
    axis.invert = true;
    axis.joyNum = 3;
    input->GetAxes().push_back(axis);
    const std::vector<std::uint8_t> bytes = Write(*input);

    // int32 count; "Turn" (4+4), "right turn" (4+10+2 pad), "" (4), keys "q" (4+1+3),
    // "e" (4+1+3), "" (4), "" (4); three floats, two bools and padding; three ints.
    std::vector<std::uint8_t> expected;
    // Appends the lowest byte first, so the expected stream is little-endian on any host.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            expected.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Length without a terminator, then the characters, then zeros up to a multiple of 4. Padding
    // by the total size works because each text starts aligned; an empty text is just its four
    // length bytes.
    auto putText = [&](const char* text) {
        const std::size_t n = std::strlen(text);
        put32(static_cast<std::uint32_t>(n));
        expected.insert(expected.end(), text, text + n);
        while (expected.size() % 4 != 0)
            expected.push_back(0);
    };
    auto putFloat = [&](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, 4);
        put32(bits);
    };
    put32(1);
    // The negative key comes before the positive one in the stream, hence "q" before "e".
    for (const char* text : {"Turn", "right turn", "", "q", "e", "", ""})
        putText(text);
    // Gravity, dead zone and sensitivity, which the test leaves as SetupKeyAxis gave them.
    putFloat(3.0f);
    putFloat(0.001f);
    putFloat(3.0f);
    expected.push_back(1); // snap
    expected.push_back(1); // invert
    // Two filler bytes after the two bools bring the following ints back to a multiple of 4.
    expected.push_back(0);
    expected.push_back(0);
    put32(0); // type
    put32(0); // axis
    put32(3); // joyNum
    // In total 84 bytes: 4 for the count, 52 for the texts, 12 for the floats, 4 for the bools
    // with padding and 12 for the ints.
    EXPECT_EQ(bytes, expected);

    // Reading replaces the whole list and turns names back into codes.
    input->Reset();
    ASSERT_EQ(input->GetAxes().size(), 18u);
    // The list holds 18 axes at this point, so a read that appended would leave 19 instead of 1.
    Read(*input, bytes);
    ASSERT_EQ(input->GetAxes().size(), 1u);
    const InputAxis& back = input->GetAxes()[0];
    EXPECT_EQ(back.m_Name, "Turn");
    EXPECT_EQ(back.descriptiveName, "right turn");
    EXPECT_EQ(back.positiveButton, StringToKeyCode("e"));
    EXPECT_EQ(back.negativeButton, StringToKeyCode("q"));
    EXPECT_EQ(back.altNegativeButton, 0);
    EXPECT_TRUE(back.snap);
    EXPECT_TRUE(back.invert);
    EXPECT_EQ(back.joyNum, 3);
}

// The type tree has to describe the same layout that the stream test spells out byte by byte. The
// child names are compared in order, so moving a field fails even if none is missing.
TEST_F(InputTest, TypeTreeDescribesTheAxes) {
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, input, sizeof(InputManager));
    input->TransferTypeTree(builder);
    const TypeTree& base = tree;
    EXPECT_EQ(base.m_Type, "InputManager");
    EXPECT_EQ(base.m_Version, 2);
    const TypeTree* axis = FindTypeTreeNodeByPath(base, "m_Axes.Array.data");
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->m_Type, "InputAxis");
    EXPECT_EQ(axis->m_Version, 3);
    std::vector<std::string> names;
    for (const TypeTree& child : axis->m_Children)
        names.push_back(child.m_Name);
    const std::vector<std::string> expected = {"m_Name",
                                               "descriptiveName",
                                               "descriptiveNegativeName",
                                               "negativeButton",
                                               "positiveButton",
                                               "altNegativeButton",
                                               "altPositiveButton",
                                               "gravity",
                                               "dead",
                                               "sensitivity",
                                               "snap",
                                               "invert",
                                               "type",
                                               "axis",
                                               "joyNum"};
    EXPECT_EQ(names, expected);
}

} // namespace
