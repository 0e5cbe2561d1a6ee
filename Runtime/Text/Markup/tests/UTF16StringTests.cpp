// The counted 16-bit text string: conversion, owning copies, borrowing, equality.
#include "Text/Markup/UTF16String.h"

#include <gtest/gtest.h>

// The two bytes carry the bits 00011 and 101001, which join to 0xE9, so two bytes of input become
// one unit.
TEST(UTF16String, TwoByteCharacterGivesOneOwnedUnit) {
    UTF16String s = UTF16String::FromUTF8("\xC3\xA9"); // e acute
    ASSERT_EQ(s.Length(), 1);
    EXPECT_TRUE(s.Owns());
    EXPECT_EQ(s[0], 0xE9);
}

// 0xFF cannot occur in UTF-8, so the conversion fails after its buffer was allocated. The null
// Data and false Owns show that the buffer was not handed to the result.
TEST(UTF16String, EmptyAndMalformedTextGiveEmptyStrings) {
    for (const char* text : {"", "\xFF\xFE"}) {
        UTF16String s = UTF16String::FromUTF8(text);
        EXPECT_EQ(s.Length(), 0) << text;
        EXPECT_EQ(s.Data(), nullptr);
        EXPECT_FALSE(s.Owns());
    }
    EXPECT_EQ(UTF16String::FromUTF8(nullptr).Length(), 0);
}

// The inner scope destroys the copy while the borrowed string still points at the array. A copy
// that shared the pointer would try to free a local array there.
TEST(UTF16String, CopyOfBorrowedStringOwnsItsUnits) {
    uint16_t script[] = {'a', 'b', 'c'};
    UTF16String borrowed;
    borrowed.AssignFromScriptString(script, 3);
    EXPECT_FALSE(borrowed.Owns());
    EXPECT_EQ(borrowed.Data(), script);
    {
        UTF16String copy(borrowed);
        EXPECT_TRUE(copy.Owns());
        EXPECT_NE(copy.Data(), script);
        EXPECT_TRUE(copy == borrowed);
    }
    EXPECT_EQ(script[0], 'a'); // untouched by the copy's destruction
    borrowed.AssignFromScriptString(nullptr, 0);
    EXPECT_EQ(borrowed.Length(), 0);
}

TEST(UTF16String, AssigningEmptyFreesTheBuffer) {
    UTF16String s = UTF16String::FromUTF8("hello");
    s.Assign(UTF16String());
    EXPECT_EQ(s.Length(), 0);
    EXPECT_EQ(s.Data(), nullptr);
    EXPECT_FALSE(s.Owns());
}

// The cases differ in the last unit, in length and in emptiness; the last one compares two strings
// that have no buffer at all.
TEST(UTF16String, EqualityComparesUnits) {
    const UTF16String a = UTF16String::FromUTF8("abc");
    EXPECT_TRUE(a == UTF16String::FromUTF8("abc"));
    EXPECT_FALSE(a == UTF16String::FromUTF8("abd"));
    EXPECT_FALSE(a == UTF16String::FromUTF8("ab"));
    EXPECT_FALSE(a == UTF16String());
    EXPECT_TRUE(UTF16String() == UTF16String());
}
