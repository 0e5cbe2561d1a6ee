// System.String: construction from UTF-8 and UTF-16, conversion back, hashing.
#include "ferrox/runtime/String.h"

#include "ferrox/runtime/Class.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstring>
#include <limits>

namespace System {

FERROX_DESCRIBE(String) {
    builder.AddFlags(ferrox::kClassSealed | ferrox::kClassSerializable);
}

std::string String::ToUtf8() const {
    return ferrox::ToUtf8(this);
}

// Computes the hash on the first call and then serves it from the prefix word, so the units must
// not change once the hash has been taken.
std::int32_t String::GetHashCode() const noexcept {
    ferrox::ObjectPrefix* prefix = ferrox::PrefixOf(this);
    if (prefix->hash != 0)
        return static_cast<std::int32_t>(prefix->hash);
    // FNV-1a over the code units; 0 is kept for "not computed yet".
    std::uint32_t hash = 2166136261u;
    for (char16_t c : View()) {
        // Each unit feeds its low byte, then its high byte: 'A' (0x0041) mixes in 0x41 and then
        // 0x00.
        hash = (hash ^ (c & 0xff)) * 16777619u;
        hash = (hash ^ (c >> 8)) * 16777619u;
    }
    if (hash == 0)
        hash = 1;
    prefix->hash = hash;
    return static_cast<std::int32_t>(hash);
}

// Ordinal comparison of code units; a null argument is unequal, not an error.
bool String::Equals(const String* other) const noexcept {
    return other && View() == other->View();
}

} // namespace System

namespace ferrox {

namespace {

// Storage arrives zeroed and has one unit more than length, so callers fill only length units and
// the terminator is already in place. The limit of 1073741807 units keeps the character bytes,
// terminator included, below 2^31.
Ref<System::String> AllocateString(std::size_t length) {
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 2 - 16))
        throw std::bad_alloc();
    const Class* cls = ClassOf<System::String>();
    if (!cls)
        RaiseUnregisteredClass("System::String");
    auto* str = ObjectAccess::Construct<System::String>(cls, kStringCharsOffset +
                                                                 (length + 1) * sizeof(char16_t));
    str->m_FerroxAux = static_cast<std::uint32_t>(length);
    // The new string is not shared yet: its first count needs no atomic increment.
    str->m_FerroxCount.store(1, std::memory_order_relaxed);
    // Adopt takes over the count stored above; the Ref constructor would raise it to 2 and the
    // string would never be freed.
    return Ref<System::String>::Adopt(str);
}

char16_t* MutableChars(System::String* str) {
    return const_cast<char16_t*>(str->GetChars());
}

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed input gives U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = -1;
    // Continuation bytes, 0xc0, 0xc1 and anything above 0xf4 cannot start a valid sequence and
    // leave extra at -1.
    if (lead >= 0xc2 && lead <= 0xdf)
        extra = 1;
    else if (lead >= 0xe0 && lead <= 0xef)
        extra = 2;
    else if (lead >= 0xf0 && lead <= 0xf4)
        extra = 3;
    // A sequence cut off by the end of the text consumes only its lead, so the bytes after it are
    // decoded on their own.
    if (extra < 0 || i + extra >= text.size()) {
        ++i;
        return 0xfffd;
    }
    // The mask keeps the lead's payload bits: for E2 82 AC it is 0x0f, giving 2, then 0x82, then
    // 0x20AC.
    char32_t cp = lead & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char next = byte(i + k);
        if ((next & 0xc0) != 0x80) {
            // Stops at the offending byte, which is decoded afresh: E2 41 42 gives U+FFFD, 'A',
            // 'B'.
            i += k;
            return 0xfffd;
        }
        cp = (cp << 6) | (next & 0x3f);
    }
    i += extra + 1;
    // Smallest code point for each count of extra bytes; E0 80 80 decodes to 0, below 0x800, and
    // is rejected as overlong.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return 0xfffd;
    return cp;
}

} // namespace

StringRef NewStringUtf16(std::u16string_view text) {
    Ref<System::String> str = AllocateString(text.size());
    // An empty view may hold a null pointer, which memcpy must not receive even for zero bytes.
    if (!text.empty())
        std::memcpy(MutableChars(str.Get()), text.data(), text.size() * 2);
    return str;
}

StringRef NewString(std::string_view utf8) {
    // Most texts are ASCII: each byte is one unit, written straight into the new string.
    std::size_t ascii = 0;
    while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80)
        ++ascii;
    if (ascii == utf8.size()) {
        Ref<System::String> str = AllocateString(utf8.size());
        char16_t* out = MutableChars(str.Get());
        for (std::size_t i = 0; i < utf8.size(); ++i)
            out[i] = static_cast<unsigned char>(utf8[i]);
        return str;
    }
    std::u16string units;
    // The byte count is enough: no sequence yields more units than it has bytes.
    units.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = DecodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // U+1F600 becomes 0xF600, which splits into D83D and DE00.
            cp -= 0x10000;
            units.push_back(static_cast<char16_t>(0xd800 + (cp >> 10)));
            units.push_back(static_cast<char16_t>(0xdc00 + (cp & 0x3ff)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    return NewStringUtf16(units);
}

StringRef NewString(const char* utf8NulTerminated) {
    return NewString(std::string_view(utf8NulTerminated ? utf8NulTerminated : ""));
}

// Allocates a new object on each call, so two empty strings differ when compared as references.
StringRef EmptyString() {
    return NewStringUtf16(u"");
}

// Null gives the same empty result as an empty string.
std::string ToUtf8(const System::String* str) {
    std::string out;
    if (!str)
        return out;
    std::u16string_view units = str->View();
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        if (cp >= 0xd800 && cp <= 0xdbff && i + 1 < units.size() && units[i + 1] >= 0xdc00 &&
            units[i + 1] <= 0xdfff) {
            cp = 0x10000 + ((cp - 0xd800) << 10) + (units[i + 1] - 0xdc00);
            ++i;
        } else if (cp >= 0xd800 && cp <= 0xdfff) {
            // A surrogate without its partner has no UTF-8 form, so such a string does not survive
            // a round trip.
            cp = 0xfffd;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xc0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xe0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (cp & 0x3f));
        }
    }
    return out;
}

} // namespace ferrox
