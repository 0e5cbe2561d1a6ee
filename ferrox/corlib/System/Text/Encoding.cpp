/*
 * Converts between the run time's UTF-16 strings and byte arrays. The string and array calls check
 * their arguments, then hand the work to the Encode or Decode of the concrete encoding: ASCII,
 * UTF-8 and UTF-16 are converted by hand, other names go through iconv. Input that cannot be
 * converted becomes '?' or U+FFFD instead of raising. The built-in encodings sit in four shared
 * slots filled on first use under a lock, and GetEncoding maps names to them or makes a new
 * iconv-backed object. No conversion state survives a call, so a character split over two calls is
 * not joined.
 */
#include "ferrox/corlib/System/Text/Encoding.h"

#include "ferrox/corlib/System/IO/ServicesSupport.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/MethodThunk.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iconv.h>
#include <mutex>

namespace System::Text {

using ferrox::ArrayRef;
using ferrox::Ref;

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Writes one code point in one to four bytes: the lead byte holds the top bits, each later byte
// six more under the mark 0x80. U+20AC gives E2 82 AC. Surrogates are not checked here, so the
// caller must pair or replace them first.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // Taking off 0x10000 leaves at most 20 bits, ten for each surrogate. For U+1F600 that
        // leaves 0xF600, whose top bits 0x3D give D83D and low bits 0x200 give DE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

std::string Lower(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a byte from 0x80 up would be as a signed char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Runs iconv over the whole input; an unconvertible input unit is skipped and `substitute`
// written in its place.
std::string IconvRun(const char* to, const char* from, std::string_view input,
                     std::size_t inputUnit, std::string_view substitute) {
    // iconv_open takes the target first, then the source. Each run opens its own descriptor, so
    // shift state cannot leak from one conversion into the next.
    iconv_t cd = iconv_open(to, from);
    // Failure is reported as -1, not null. One side of each conversion here is UTF-16LE, so the
    // message names the other side.
    if (cd == reinterpret_cast<iconv_t>(-1))
        ferrox::RaiseArgument(std::string("'") + (std::string_view(to) == "UTF-16LE" ? from : to) +
                              "' is not a supported encoding name.");
    std::string out;
    // A first guess at the space needed; the E2BIG branch grows it when an encoding needs more.
    out.resize(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* dst = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        // Any result but -1 means the whole input was consumed. On -1, iconv has already moved the
        // pointers and counts past what it converted, so the loop resumes from there.
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            // Resizing can move the buffer, so the write position is kept as an offset and dst is
            // rebuilt from it.
            std::size_t used = static_cast<std::size_t>(dst - out.data());
            out.resize(out.size() * 2);
            dst = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        // EILSEQ or EINVAL: replace one input unit.
        std::size_t skip = std::min(inputUnit, inLeft);
        in += skip;
        inLeft -= skip;
        // Ensures the substitute fits before it is copied straight into the buffer, since this
        // write bypasses iconv's own space check.
        if (outLeft < substitute.size() + 8) {
            std::size_t used = static_cast<std::size_t>(dst - out.data());
            out.resize(out.size() * 2 + substitute.size());
            dst = out.data() + used;
            outLeft = out.size() - used;
        }
        std::copy(substitute.begin(), substitute.end(), dst);
        dst += substitute.size();
        outLeft -= substitute.size();
    }
    // With null input, iconv writes the sequence that returns a stateful encoding to its initial
    // state. This must come before the close and before the final size is taken from dst.
    iconv(cd, nullptr, nullptr, &dst, &outLeft);
    iconv_close(cd);
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return out;
}

// Returns the object in the slot, creating it on the first call. The mutex belongs to the template
// instance, so both UTF-16 slots share one lock. The flag matters only at creation; a later call
// with another flag would get the existing object.
template <class E> Ref<Encoding> Singleton(Ref<Encoding>& slot, bool flag = false) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    if (!slot) {
        if constexpr (std::is_same_v<E, ASCIIEncoding>)
            slot = ferrox::New<E>();
        else
            slot = ferrox::New<E>(flag);
    }
    return slot;
}

Ref<Encoding> s_ascii;
Ref<Encoding> s_utf8;
Ref<Encoding> s_unicode;
Ref<Encoding> s_bigEndianUnicode;

} // namespace

// --- Encoding --------------------------------------------------------------------------------

ArrayRef<std::uint8_t> Encoding::GetBytes(Ref<String> text) {
    if (!text)
        ferrox::corlib::RaiseArgumentNull("s");
    std::string bytes = Encode(text->View());
    return ferrox::corlib::NewBytes(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

std::int32_t Encoding::GetByteCount(Ref<String> text) {
    if (!text)
        ferrox::corlib::RaiseArgumentNull("s");
    // Encodes the whole text just to measure it, so it costs about as much as GetBytes and counts
    // replacement characters too.
    return static_cast<std::int32_t>(Encode(text->View()).size());
}

Ref<String> Encoding::GetString(ArrayRef<std::uint8_t> bytes) {
    if (!bytes)
        ferrox::corlib::RaiseArgumentNull("bytes");
    // The null check above must stay ahead of this line, which reads the array's length.
    return GetString(bytes, 0, bytes.Length());
}

Ref<String> Encoding::GetString(ArrayRef<std::uint8_t> bytes, std::int32_t index,
                                std::int32_t count) {
    // The range is checked before Decode sees it. A range that cuts through a character decodes
    // the cut part as invalid: E2 82 without its AC gives one U+FFFD in UTF-8.
    auto range = ferrox::corlib::CheckedRange(bytes.Get(), index, count, "bytes");
    return ferrox::NewStringUtf16(Decode(range));
}

Ref<String> Encoding::get_WebName() const {
    return ferrox::NewString(WebName());
}

// The byte order mark is available only through this call; GetBytes does not put it in front of
// its result.
ArrayRef<std::uint8_t> Encoding::GetPreamble() const {
    return ferrox::corlib::NewBytes(Preamble());
}

Ref<Encoding> Encoding::get_ASCII() {
    return Singleton<ASCIIEncoding>(s_ascii);
}
Ref<Encoding> Encoding::get_UTF8() {
    return Singleton<UTF8Encoding>(s_utf8, true);
}
Ref<Encoding> Encoding::get_Unicode() {
    return Singleton<UnicodeEncoding>(s_unicode, false);
}
Ref<Encoding> Encoding::get_BigEndianUnicode() {
    // Same class as get_Unicode but a separate slot, because the byte order is fixed when the
    // object is made.
    return Singleton<UnicodeEncoding>(s_bigEndianUnicode, true);
}
Ref<Encoding> Encoding::get_Default() {
    return get_UTF8();
}

Ref<Encoding> Encoding::GetEncoding(Ref<String> name) {
    // Lower-casing makes the match ignore ASCII case. The lowered key, not the caller's spelling,
    // is also what iconv receives.
    std::string key = Lower(ferrox::corlib::RequireUtf8(name.Get(), "name"));
    if (key == "utf-8" || key == "utf8")
        return get_UTF8();
    if (key == "us-ascii" || key == "ascii")
        return get_ASCII();
    if (key == "utf-16" || key == "utf-16le" || key == "unicode")
        return get_Unicode();
    if (key == "utf-16be" || key == "unicodefffe")
        return get_BigEndianUnicode();
    // Probe iconv once; an unknown name raises ArgumentException here, not at first use.
    iconv_t cd = iconv_open("UTF-16LE", key.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        ferrox::RaiseArgument("'" + name->ToUtf8() + "' is not a supported encoding name.");
    iconv_close(cd);
    // Not cached: two calls with the same name give two objects, unlike the built-in encodings
    // above.
    return ferrox::New<IconvEncoding>(key);
}

// --- ASCII -----------------------------------------------------------------------------------

std::string ASCIIEncoding::Encode(std::u16string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // The bound is tested before the next unit is read, so a high surrogate at the very end is
        // safe to meet and becomes a '?' of its own.
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1]))
            ++i; // one '?' for a whole surrogate pair
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

std::u16string ASCIIEncoding::Decode(std::span<const std::uint8_t> bytes) const {
    std::u16string out;
    out.reserve(bytes.size());
    for (std::uint8_t b : bytes)
        out += b < 0x80 ? static_cast<char16_t>(b) : u'?';
    return out;
}

// --- UTF-8 -----------------------------------------------------------------------------------

std::string UTF8Encoding::Encode(std::u16string_view text) const {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
            // Joins the pair by undoing the split in AppendUtf16: D83D DE00 gives 0x10000 + (0x3D
            // << 10) + 0x200 = 0x1F600, written as four bytes.
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) +
                                (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsHigh(c) || IsLow(c)) {
            // A surrogate without its partner has no valid UTF-8 form, so it is written as U+FFFD,
            // three bytes.
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::u16string UTF8Encoding::Decode(std::span<const std::uint8_t> bytes) const {
    // Each maximal invalid subpart becomes one U+FFFD (the Unicode recommendation).
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint8_t b = bytes[i];
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        int extra = 0;
        std::uint8_t low = 0x80, high = 0xBF; // allowed range of the second byte
        // C0 and C1 are left out because they could only begin overlong forms. They fall to the
        // last branch with stray continuation bytes and F5 to FF, each replaced singly.
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            // After E0 a second byte below A0 would be an overlong form; after ED one above 9F
            // would encode a surrogate.
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
            // U+10FFFF, the last code point.
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            out += kReplacement;
            ++i;
            continue;
        }
        // The shift leaves the lead byte's payload bits: mask 0x1F, 0x0F or 0x07 for one, two or
        // three further bytes. E2 82 AC starts at 2, then becomes 0x82 and finally 0x20AC.
        char32_t cp = b & (0x3F >> extra);
        std::size_t j = 1;
        for (; j <= static_cast<std::size_t>(extra) && i + j < bytes.size(); ++j) {
            std::uint8_t c = bytes[i + j];
            if (j == 1 ? (c < low || c > high) : (c & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (c & 0x3F);
        }
        // The sequence broke off or the input ended. Skipping just the j accepted bytes leaves the
        // offending byte to be read afresh: E2 82 41 gives U+FFFD and then 'A'. Since j is at
        // least 1, the loop always advances.
        if (j <= static_cast<std::size_t>(extra)) {
            out += kReplacement;
            i += j;
            continue;
        }
        AppendUtf16(out, cp);
        i += j;
    }
    return out;
}

std::span<const std::uint8_t> UTF8Encoding::Preamble() const {
    static constexpr std::uint8_t kMark[] = {0xEF, 0xBB, 0xBF};
    if (!m_EmitMark)
        return {};
    return kMark;
}

// --- UTF-16 ----------------------------------------------------------------------------------

std::string UnicodeEncoding::Encode(std::u16string_view text) const {
    std::string out;
    out.reserve(text.size() * 2);
    for (char16_t c : text) {
        // Units are split by shifting, so the result does not depend on the host's byte order.
        // Surrogates are copied as they stand, paired or not.
        char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
        out += m_BigEndian ? hi : lo;
        out += m_BigEndian ? lo : hi;
    }
    return out;
}

std::u16string UnicodeEncoding::Decode(std::span<const std::uint8_t> bytes) const {
    std::u16string out;
    out.reserve(bytes.size() / 2 + 1);
    // Testing i + 1 keeps the read of the second byte in bounds; an odd last byte is left for the
    // check after the loop.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::uint8_t a = bytes[i], b = bytes[i + 1];
        // The bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian order.
        out += static_cast<char16_t>(m_BigEndian ? (a << 8) | b : (b << 8) | a);
    }
    if (bytes.size() % 2 != 0)
        out += kReplacement;
    return out;
}

std::span<const std::uint8_t> UnicodeEncoding::Preamble() const {
    // Both marks are U+FEFF, written in the byte order of the encoding.
    static constexpr std::uint8_t kLittle[] = {0xFF, 0xFE};
    static constexpr std::uint8_t kBig[] = {0xFE, 0xFF};
    if (m_BigEndian)
        return kBig;
    return kLittle;
}

// --- iconv -----------------------------------------------------------------------------------

std::string IconvEncoding::Encode(std::u16string_view text) const {
    // Views the string's memory directly as bytes without copying, which matches the UTF-16LE
    // label on a little-endian host. The skip unit of 2 keeps iconv aligned to whole UTF-16 units
    // after a bad one.
    std::string_view input(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return IconvRun(m_Name.c_str(), "UTF-16LE", input, 2, "?");
}

std::u16string IconvEncoding::Decode(std::span<const std::uint8_t> bytes) const {
    std::string_view input(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // U+FFFD in little-endian bytes, because IconvRun places the substitute directly into UTF-16LE
    // output. Its length is passed explicitly, as the array has no terminating zero.
    static constexpr char kReplacementLE[] = {'\xFD', '\xFF'};
    std::string utf16 =
        IconvRun("UTF-16LE", m_Name.c_str(), input, 1, std::string_view(kReplacementLE, 2));
    std::u16string out(utf16.size() / 2, u'\0');
    // Units are rebuilt from byte pairs, so this direction works whatever the host's byte order.
    // The casts to unsigned stop a byte such as FD from sign-extending over the other half.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<std::uint8_t>(utf16[2 * i]) |
                                       (static_cast<std::uint8_t>(utf16[2 * i + 1]) << 8));
    return out;
}

// --- registration ----------------------------------------------------------------------------

FERROX_DESCRIBE(Encoding) {
    builder.AddFlags(ferrox::kClassAbstract);
    // The cast picks one overload, since the address of an overloaded method is ambiguous by
    // itself.
    builder
        .Def<static_cast<ArrayRef<std::uint8_t> (Encoding::*)(Ref<String>)>(&Encoding::GetBytes)>(
            "GetBytes");
    builder
        .Def<static_cast<Ref<String> (Encoding::*)(ArrayRef<std::uint8_t>)>(&Encoding::GetString)>(
            "GetString");
    builder.Def<static_cast<Ref<String> (Encoding::*)(
        ArrayRef<std::uint8_t>, std::int32_t, std::int32_t)>(&Encoding::GetString)>("GetString");
    FERROX_METHOD(builder, GetByteCount);
    FERROX_METHOD(builder, get_WebName);
    FERROX_METHOD(builder, get_ASCII);
    FERROX_METHOD(builder, get_UTF8);
    FERROX_METHOD(builder, get_Unicode);
    FERROX_METHOD(builder, get_Default);
    FERROX_METHOD(builder, GetEncoding);
    // The builder gets the addresses of the slots that Singleton fills, so each field is null
    // until its encoding is first requested.
    builder.AddStaticField("s_ascii", &s_ascii, ferrox::kFieldPrivate);
    builder.AddStaticField("s_utf8", &s_utf8, ferrox::kFieldPrivate);
    builder.AddStaticField("s_unicode", &s_unicode, ferrox::kFieldPrivate);
    builder.AddStaticField("s_bigEndianUnicode", &s_bigEndianUnicode, ferrox::kFieldPrivate);
}
FERROX_DESCRIBE(ASCIIEncoding) {}
FERROX_DESCRIBE(UTF8Encoding) {}
FERROX_DESCRIBE(UnicodeEncoding) {}
FERROX_DESCRIBE(IconvEncoding) {}

void RegisterEncodingClasses(ferrox::Image& image) {
    ferrox::RegisterClass<Encoding>(image, "System.Text");
    ferrox::RegisterClass<ASCIIEncoding>(image, "System.Text");
    ferrox::RegisterClass<UTF8Encoding>(image, "System.Text");
    ferrox::RegisterClass<UnicodeEncoding>(image, "System.Text");
    ferrox::RegisterClass<IconvEncoding>(image, "System.Text");
}

} // namespace System::Text
