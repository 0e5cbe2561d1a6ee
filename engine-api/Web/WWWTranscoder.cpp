/*
 * Escapes bytes for URLs, form bodies and quoted-printable words with one shared routine,
 * EncodeBytes. The public encoders differ only in what they pass to it: escape character,
 * replacement for a space, forbidden set and hex case. Strings are first turned into bytes by the
 * caller's encoding, and the result comes back as text or as a new array. The forbidden sets live
 * in static arrays that EnsureTables fills on first use, so an encoder has to call it before it
 * reads them.
 */
#include "engine-api/Web/WWWTranscoder.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cstring>

namespace OndraEngine {

namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";
constexpr char kLowerHex[] = "0123456789abcdef";
// at sign, ampersand, semicolon, colon, less-than, greater-than, equals, question mark, double
// quote, single quote, slash, backslash, exclamation mark, number sign, percent, plus, dollar,
// comma, braces, vertical bar, caret, brackets, grave accent.
constexpr std::uint8_t kUrlForbidden[] = {64, 38, 59, 58, 60, 62,  61,  63,  34, 39, 47, 92, 33,
                                          35, 37, 43, 36, 44, 123, 125, 124, 94, 91, 93, 96};
// ampersand, semicolon, equals, question mark, double quote, single quote, percent, plus,
// underscore.
constexpr std::uint8_t kQpForbidden[] = {38, 59, 61, 63, 34, 39, 37, 43, 95};

WWWTranscoder::Bytes BytesOf(std::span<const std::uint8_t> bytes) {
    auto array = WWWTranscoder::Bytes::New(static_cast<std::int32_t>(bytes.size()));
    // An empty span may carry a null data pointer, so the copy is skipped and a zero-length array
    // is returned.
    if (!bytes.empty())
        std::memcpy(array.begin(), bytes.data(), bytes.size());
    return array;
}
WWWTranscoder::Bytes BytesOf(std::string_view text) {
    return BytesOf({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}
// Borrows the array's storage without copying, so the array must outlive the span. A null array
// raises a null reference here, which gives the methods that go through View their null check.
std::span<const std::uint8_t> View(const WWWTranscoder::Bytes& bytes) {
    if (!bytes)
        ferrox::RaiseNullReference();
    return {bytes.begin(), static_cast<std::size_t>(bytes.Length())};
}

// The text of ASCII bytes (every escaped output is ASCII).
ferrox::StringRef AsciiText(const std::string& bytes) {
    return ferrox::NewString(std::string_view(bytes));
}

std::string EncodedText(System::String* toEncode, System::Text::Encoding* e,
                        std::uint8_t escapeChar, std::uint8_t space,
                        std::span<const std::uint8_t> forbidden, bool uppercase) {
    if (e == nullptr)
        ferrox::RaiseNullReference();
    WWWTranscoder::Bytes bytes = e->GetBytes(ferrox::StringRef(toEncode));
    return WWWTranscoder::EncodeBytes(View(bytes), escapeChar, space, forbidden, uppercase);
}

} // namespace

// ucHexChars stands for the whole set: once it holds an array, later calls return at once. A new
// table therefore has to be filled below this check, together with the others.
void WWWTranscoder::EnsureTables() {
    if (ucHexChars)
        return;
    // The length of 16 is given explicitly to leave out the literal's terminating zero.
    ucHexChars = BytesOf(std::string_view(kUpperHex, 16));
    lcHexChars = BytesOf(std::string_view(kLowerHex, 16));
    urlForbidden = BytesOf(kUrlForbidden);
    qpForbidden = BytesOf(kQpForbidden);
}

// Works on native memory alone and takes its digits from the constants above, not from the
// ucHexChars and lcHexChars arrays, so it can run before EnsureTables. With '%', '+', the URL set
// and lower case, "a b&" becomes a+b%26.
std::string WWWTranscoder::EncodeBytes(std::span<const std::uint8_t> input, std::uint8_t escapeChar,
                                       std::uint8_t space, std::span<const std::uint8_t> forbidden,
                                       bool uppercase) {
    const char* digits = uppercase ? kUpperHex : kLowerHex;
    // One flag per possible byte value, so the loop below tests a byte with a single lookup
    // however long the forbidden list is. Duplicates in the list do no harm.
    bool forbiddenByte[256] = {};
    for (std::uint8_t b : forbidden)
        forbiddenByte[b] = true;
    std::string out;
    // Only a starting size: an escaped byte takes three characters, so input that is mostly
    // escaped makes the string grow past it.
    out.reserve(input.size() * 2);
    for (std::uint8_t b : input) {
        // Tested before the forbidden set, so a space is always replaced by the single space
        // character and never written as an escape, even if 32 is in the set.
        if (b == 32) {
            out.push_back(static_cast<char>(space));
        } else if (b < 32 || b > 126 || forbiddenByte[b]) {
            out.push_back(static_cast<char>(escapeChar));
            out.push_back(digits[b >> 4]);
            out.push_back(digits[b & 15]);
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    return out;
}

WWWTranscoder::Bytes WWWTranscoder::URLEncode(Bytes toEncode) {
    // Needed although Encode makes the same call: urlForbidden is copied into the argument before
    // Encode runs, and a copy taken too early would be null.
    EnsureTables();
    return Encode(toEncode, urlEscapeChar, urlSpace, urlForbidden, false);
}
// The encoding decides how many escapes a character gives: an e with an acute accent is two bytes
// in UTF-8 and becomes %c3%a9.
ferrox::StringRef WWWTranscoder::URLEncode(System::String* toEncode, System::Text::Encoding* e) {
    EnsureTables();
    return AsciiText(EncodedText(toEncode, e, urlEscapeChar, urlSpace, View(urlForbidden), false));
}
ferrox::StringRef WWWTranscoder::QPEncode(System::String* toEncode, System::Text::Encoding* e) {
    EnsureTables();
    return AsciiText(EncodedText(toEncode, e, qpEscapeChar, qpSpace, View(qpForbidden), true));
}
WWWTranscoder::Bytes WWWTranscoder::Encode(Bytes input, std::uint8_t escapeChar, std::uint8_t space,
                                           Bytes forbidden, bool uppercase) {
    EnsureTables();
    return BytesOf(EncodeBytes(View(input), escapeChar, space, View(forbidden), uppercase));
}
WWWTranscoder::Bytes WWWTranscoder::Byte2Hex(std::uint8_t b, Bytes hexChars) {
    const std::span<const std::uint8_t> digits = View(hexChars);
    // The table length is checked up front, whatever b is, so a table shorter than 16 raises even
    // when both digits of b would fall inside it. With ucHexChars, 47 gives "2F".
    if (digits.size() < 16)
        ferrox::Throw<System::IndexOutOfRangeException>(
            "Index was outside the bounds of the array.");
    const std::uint8_t pair[2] = {digits[b / 16], digits[b % 16]};
    return BytesOf(pair);
}
bool WWWTranscoder::ByteArrayContains(Bytes array, std::uint8_t b) {
    const std::span<const std::uint8_t> bytes = View(array);
    return std::find(bytes.begin(), bytes.end(), b) != bytes.end();
}
// True when every byte is in 32 to 126, and so for empty input too. Tabs and line breaks fail the
// test. The forbidden sets play no part: '&' passes here although URLEncode escapes it.
bool WWWTranscoder::SevenBitClean(Bytes input) {
    for (std::uint8_t b : View(input))
        if (b < 32 || b > 126)
            return false;
    return true;
}
bool WWWTranscoder::SevenBitClean(System::String* s, System::Text::Encoding* e) {
    if (e == nullptr)
        ferrox::RaiseNullReference();
    return SevenBitClean(e->GetBytes(ferrox::StringRef(s)));
}

FERROX_DESCRIBE(WWWTranscoder) {
    using ferrox::kFieldPrivate;
    using ferrox::kFieldStatic;
    using ferrox::kMethodStatic;
    constexpr std::uint16_t kPrivateStatic = kFieldPrivate | kFieldStatic;
    builder.AddStaticField("ucHexChars", &ucHexChars, kPrivateStatic);
    builder.AddStaticField("lcHexChars", &lcHexChars, kPrivateStatic);
    builder.AddStaticField("urlEscapeChar", &urlEscapeChar, kPrivateStatic);
    builder.AddStaticField("urlSpace", &urlSpace, kPrivateStatic);
    builder.AddStaticField("urlForbidden", &urlForbidden, kPrivateStatic);
    builder.AddStaticField("qpEscapeChar", &qpEscapeChar, kPrivateStatic);
    builder.AddStaticField("qpSpace", &qpSpace, kPrivateStatic);
    builder.AddStaticField("qpForbidden", &qpForbidden, kPrivateStatic);
    // URLEncode and SevenBitClean are overloaded, so the casts select which function's address is
    // meant. Both overloads go in under the same script name and differ only in their parameters.
    builder.Def<static_cast<Bytes (*)(Bytes)>(&WWWTranscoder::URLEncode)>("URLEncode",
                                                                          kMethodStatic);
    builder.Def<static_cast<ferrox::StringRef (*)(System::String*, System::Text::Encoding*)>(
        &WWWTranscoder::URLEncode)>("URLEncode", kMethodStatic);
    FERROX_METHOD(builder, QPEncode, kMethodStatic);
    FERROX_METHOD(builder, Encode, kMethodStatic);
    FERROX_METHOD(builder, Byte2Hex, kMethodStatic);
    FERROX_METHOD(builder, ByteArrayContains, kMethodStatic);
    builder.Def<static_cast<bool (*)(Bytes)>(&WWWTranscoder::SevenBitClean)>("SevenBitClean",
                                                                             kMethodStatic);
    builder.Def<static_cast<bool (*)(System::String*, System::Text::Encoding*)>(
        &WWWTranscoder::SevenBitClean)>("SevenBitClean", kMethodStatic);
}

} // namespace OndraEngine
