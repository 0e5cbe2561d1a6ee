/*
 * Builds, copies and releases counted UTF-16 buffers under one ownership flag. Copy construction
 * and assignment both run through Assign, and new contents are set only on an object that Clear
 * has just emptied or that started out empty. A buffer is therefore freed once, and only by the
 * object that allocated it; borrowed characters are never freed.
 */
#include "Text/Markup/UTF16String.h"

#include "Core/Memory/MemoryManager.h"
#include "Player/UTF8.h"

#include <algorithm>
#include <cstring>

namespace {

uint16_t* AllocateUnits(std::size_t bytes) {
    return static_cast<uint16_t*>(ONDRA_MALLOC(kMemUTF16String, bytes));
}

} // namespace

UTF16String::UTF16String(const uint16_t* characters, int length) {
    if (characters == nullptr || length <= 0)
        return;
    m_Characters = AllocateUnits(std::size_t(length) * 2);
    std::memcpy(m_Characters, characters, std::size_t(length) * 2);
    m_Length = length;
    m_Owns = true;
}

UTF16String::UTF16String(const UTF16String& other) {
    Assign(other);
}

UTF16String& UTF16String::operator=(const UTF16String& other) {
    if (this != &other)
        Assign(other);
    return *this;
}

UTF16String::~UTF16String() {
    Clear();
}

void UTF16String::Clear() {
    if (m_Owns && m_Characters != nullptr)
        ONDRA_FREE(kMemUTF16String, m_Characters);
    m_Characters = nullptr;
    m_Length = 0;
    m_Owns = false;
}

UTF16String UTF16String::FromUTF8(const char* utf8) {
    UTF16String result;
    if (utf8 == nullptr || utf8[0] == '\0')
        return result;
    const std::size_t bytes = std::strlen(utf8);
    // The limit keeps bytes * 2 at or below 0x7FFFFFFE, so the byte count and the unit count both
    // fit an int.
    if (bytes > 0x3FFFFFFF)
        return result;
    // One unit per byte is enough: an ASCII byte gives one unit, a two-byte character one and a
    // four-byte character two.
    uint16_t* buffer = AllocateUnits(bytes * 2);
    int count = 0;
    if (!ConvertUTF8toUTF16(utf8, int(bytes), buffer, &count) || count == 0) {
        ONDRA_FREE(kMemUTF16String, buffer);
        return result;
    }
    result.m_Characters = buffer;
    result.m_Length = count;
    result.m_Owns = true;
    return result;
}

void UTF16String::Assign(const UTF16String& other) {
    if (this == &other) {
        // A copy always owns: make a borrowed self-assignment own its units.
        if (!m_Owns && m_Length > 0) {
            // The temporary is needed because Clear would drop the borrowed pointer before its
            // units were copied.
            UTF16String copy(m_Characters, m_Length);
            *this = std::move(copy);
        }
        return;
    }
    Clear();
    if (other.m_Length <= 0 || other.m_Characters == nullptr)
        return;
    m_Characters = AllocateUnits(std::size_t(other.m_Length) * 2);
    std::memcpy(m_Characters, other.m_Characters, std::size_t(other.m_Length) * 2);
    m_Length = other.m_Length;
    m_Owns = true;
}

void UTF16String::AssignFromScriptString(const uint16_t* characters, int length) {
    Clear();
    if (characters == nullptr || length <= 0)
        return;
    // The const is dropped only to fit the field; m_Owns stays false so that Clear leaves these
    // characters alone.
    m_Characters = const_cast<uint16_t*>(characters);
    m_Length = length;
    m_Owns = false;
}

bool UTF16String::operator==(const UTF16String& other) const {
    // Deciding the empty case here keeps the null pointers of two empty strings out of memcmp.
    if (other.m_Length == 0)
        return m_Length == 0;
    if (m_Length != other.m_Length)
        return false;
    return std::memcmp(m_Characters, other.m_Characters, std::size_t(m_Length) * 2) == 0;
}
