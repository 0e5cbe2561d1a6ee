#pragma once
// UTF16String: a counted run of 16-bit code units (no terminator) that either owns its buffer
// (allocated 16-byte aligned through the engine memory manager) or borrows the characters of a
// script string for as long as that string lives. GUI content, window titles, the text layout
// and the text mesh cache pass texts around in this form.

#include <cstdint>

class UTF16String {
public:
    UTF16String() = default;
    // An owning copy of `length` units (empty when length <= 0).
    UTF16String(const uint16_t* characters, int length);
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    // Converts zero-terminated UTF-8. Empty text (or malformed UTF-8) gives an empty string.
    static UTF16String FromUTF8(const char* utf8);
    // Frees an owned buffer, then copies a non-empty source into a new owned buffer.
    void Assign(const UTF16String& other);
    // Frees an owned buffer, then borrows the units of a script string (none: empty). The
    // units stay the script string's; they must outlive this string's use.
    void AssignFromScriptString(const uint16_t* characters, int length);
    // Frees an owned buffer and leaves the string empty.
    void Clear();

    const uint16_t* Data() const { return m_Characters; }
    int Length() const { return m_Length; }
    bool Owns() const { return m_Owns; }
    bool Empty() const { return m_Length == 0; }
    uint16_t operator[](int index) const { return m_Characters[index]; }

    // Equal lengths and equal units; an empty right-hand side equals a left side of length 0.
    bool operator==(const UTF16String& other) const;

private:
    uint16_t* m_Characters = nullptr;
    int32_t m_Length = 0;
    bool m_Owns = false;
};
