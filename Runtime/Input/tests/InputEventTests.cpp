// InputEvent value semantics: command names are owned by exactly one event.
#include "Input/InputEvent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

TEST(InputEventTest, NewEventIsIgnoreWithZeroFields) {
    InputEvent e;
    EXPECT_EQ(e.type, InputEvent::kIgnore);
    // Pins the number behind the enumerator, so reordering the enum fails here.
    EXPECT_EQ(e.type, 11);
    EXPECT_EQ(e.button, 0);
    EXPECT_EQ(e.modifiers, InputEvent::kNone);
    EXPECT_EQ(e.pressure, 0.0f);
    EXPECT_EQ(e.keyCode, 0);
    EXPECT_EQ(e.GetCommandName(), nullptr);
}

TEST(InputEventTest, CopyOwnsItsCommandName) {
    auto source = std::make_unique<InputEvent>();
    source->type = InputEvent::kExecuteCommand;
    source->modifiers = InputEvent::kShift | InputEvent::kCommand;
    source->SetCommandName("Copy");
    InputEvent copy(*source);
    ASSERT_NE(copy.GetCommandName(), nullptr);
    // Different pointers show that the copy has its own buffer; a shared one would dangle after
    // the reset below.
    EXPECT_NE(copy.GetCommandName(), source->GetCommandName());
    source.reset();
    EXPECT_STREQ(copy.GetCommandName(), "Copy");
    EXPECT_EQ(copy.type, InputEvent::kExecuteCommand);
    EXPECT_EQ(copy.modifiers, 9);
}

// Covers both directions: a nameless source must clear the old name rather than leave it behind,
// and a named source must give the target a buffer of its own.
TEST(InputEventTest, AssignmentReplacesOrClearsTheName) {
    InputEvent named;
    named.SetCommandName("Paste");
    InputEvent plain;
    plain.type = InputEvent::kKeyDown;
    plain.keyCode = 97;
    plain.character = 'a';
    named = plain;
    EXPECT_EQ(named.GetCommandName(), nullptr);
    EXPECT_EQ(named.type, InputEvent::kKeyDown);
    EXPECT_EQ(named.character, 'a');

    InputEvent other;
    other.SetCommandName("SelectAll");
    plain = other;
    EXPECT_STREQ(plain.GetCommandName(), "SelectAll");
    EXPECT_NE(plain.GetCommandName(), other.GetCommandName());
}

// An assignment that freed the target's name before copying the source's would lose it here, as
// both are the same object.
TEST(InputEventTest, SelfAssignmentKeepsTheName) {
    InputEvent e;
    e.SetCommandName("Delete");
    e.clickCount = 2;
    InputEvent& alias = e;
    e = alias;
    ASSERT_NE(e.GetCommandName(), nullptr);
    EXPECT_STREQ(e.GetCommandName(), "Delete");
    EXPECT_EQ(e.clickCount, 2);
}

// Use overwrites the type with 12, so code that still needs to know it was a mouse press must read
// the type first.
TEST(InputEventTest, UseMarksTheEventConsumed) {
    InputEvent e;
    e.type = InputEvent::kMouseDown;
    e.Use();
    EXPECT_EQ(e.type, 12);
}

} // namespace
