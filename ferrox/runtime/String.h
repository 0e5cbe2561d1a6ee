// System.String: immutable UTF-16 text, characters right after the header, NUL-terminated.
#pragma once

#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace System {

class String final : public Object {
    FERROX_CLASS(String, Object)
public:
    // Length in UTF-16 code units (the header's auxiliary word).
    std::int32_t GetLength() const noexcept { return static_cast<std::int32_t>(m_FerroxAux); }
    const char16_t* GetChars() const noexcept {
        return reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(this) +
                                                 ferrox::kStringCharsOffset);
    }
    std::u16string_view View() const noexcept {
        return {GetChars(), static_cast<std::size_t>(GetLength())};
    }
    std::string ToUtf8() const;
    // Cached after the first call.
    std::int32_t GetHashCode() const noexcept;
    bool Equals(const String* other) const noexcept;
    ferrox::Ref<String> ToString() { return ferrox::Ref<String>(this); }

    String() = default;
};

} // namespace System

namespace ferrox {

using StringRef = Ref<System::String>;

// New strings. Invalid UTF-8 sequences become U+FFFD; characters outside the basic plane
// become surrogate pairs.
StringRef NewString(std::string_view utf8);
StringRef NewString(const char* utf8NulTerminated);
StringRef NewStringUtf16(std::u16string_view text);
// The shared empty string.
StringRef EmptyString();
// UTF-8 of a string; empty for null. Unpaired surrogates become U+FFFD.
std::string ToUtf8(const System::String* str);

} // namespace ferrox
