// OndraEngine.WWWTranscoder: the byte-level escaping of URLs, form bodies ('%', '+', lower-case
// hex) and quoted-printable header words ('=', '_', upper-case hex).
#pragma once

#include "ferrox/corlib/System/Text/Encoding.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>
#include <span>
#include <string>

namespace OndraEngine {

class WWWTranscoder : public System::Object {
    FERROX_CLASS(WWWTranscoder, System::Object)
public:
    using Bytes = ferrox::ArrayRef<std::uint8_t>;

    static inline Bytes ucHexChars;
    static inline Bytes lcHexChars;
    static inline std::uint8_t urlEscapeChar = '%';
    static inline std::uint8_t urlSpace = '+';
    static inline Bytes urlForbidden;
    static inline std::uint8_t qpEscapeChar = '=';
    static inline std::uint8_t qpSpace = '_';
    static inline Bytes qpForbidden;

    WWWTranscoder() = default;

    static Bytes URLEncode(Bytes toEncode);
    static ferrox::StringRef URLEncode(System::String* toEncode, System::Text::Encoding* e);
    static ferrox::StringRef QPEncode(System::String* toEncode, System::Text::Encoding* e);
    static Bytes Encode(Bytes input, std::uint8_t escapeChar, std::uint8_t space, Bytes forbidden,
                        bool uppercase);
    static Bytes Byte2Hex(std::uint8_t b, Bytes hexChars);
    static bool ByteArrayContains(Bytes array, std::uint8_t b);
    static bool SevenBitClean(Bytes input);
    static bool SevenBitClean(System::String* s, System::Text::Encoding* e);

    // The escaping itself over native bytes, for callers and benchmarks that have no arrays.
    static std::string EncodeBytes(std::span<const std::uint8_t> input, std::uint8_t escapeChar,
                                   std::uint8_t space, std::span<const std::uint8_t> forbidden,
                                   bool uppercase);
    // The class initialiser: the digit tables and forbidden sets.
    static void EnsureTables();
};

} // namespace OndraEngine
