// System.Text.Encoding: conversion between strings and bytes. ASCII, UTF-8 and UTF-16 are built
// in; other names go through iconv (GetEncoding).
#pragma once

#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>
#include <span>
#include <string>

namespace System::Text {

class Encoding : public Object {
    FERROX_CLASS(Encoding, Object)
public:
    Encoding() = default;

    ferrox::ArrayRef<std::uint8_t> GetBytes(ferrox::Ref<String> text);
    std::int32_t GetByteCount(ferrox::Ref<String> text);
    ferrox::Ref<String> GetString(ferrox::ArrayRef<std::uint8_t> bytes);
    ferrox::Ref<String> GetString(ferrox::ArrayRef<std::uint8_t> bytes, std::int32_t index,
                                  std::int32_t count);
    ferrox::Ref<String> get_WebName() const;
    // The byte-order mark written by stream writers (empty when the encoding has none).
    ferrox::ArrayRef<std::uint8_t> GetPreamble() const;

    // Native forms used by the readers and writers.
    virtual std::string Encode(std::u16string_view text) const = 0;
    virtual std::u16string Decode(std::span<const std::uint8_t> bytes) const = 0;
    virtual const char* WebName() const = 0;
    virtual std::span<const std::uint8_t> Preamble() const { return {}; }

    static ferrox::Ref<Encoding> get_ASCII();
    static ferrox::Ref<Encoding> get_UTF8();
    static ferrox::Ref<Encoding> get_Unicode();
    static ferrox::Ref<Encoding> get_BigEndianUnicode();
    // The platform's default encoding: UTF-8.
    static ferrox::Ref<Encoding> get_Default();
    // By name ("utf-8", "us-ascii", "utf-16", "ISO-8859-1", ...), case-insensitive. Names that
    // are not built in are looked up in iconv; an unknown name raises ArgumentException.
    static ferrox::Ref<Encoding> GetEncoding(ferrox::Ref<String> name);
};

// Characters above U+007F become '?'; bytes above 0x7F decode as '?'.
class ASCIIEncoding final : public Encoding {
    FERROX_CLASS(ASCIIEncoding, Encoding)
public:
    ASCIIEncoding() = default;
    std::string Encode(std::u16string_view text) const override;
    std::u16string Decode(std::span<const std::uint8_t> bytes) const override;
    const char* WebName() const override { return "us-ascii"; }
};

// Unpaired surrogates encode as U+FFFD; invalid sequences decode as U+FFFD. A leading
// byte-order mark is not stripped by GetString (as the platform does).
class UTF8Encoding final : public Encoding {
    FERROX_CLASS(UTF8Encoding, Encoding)
public:
    UTF8Encoding() = default;
    explicit UTF8Encoding(bool emitMark) : m_EmitMark(emitMark) {}
    std::string Encode(std::u16string_view text) const override;
    std::u16string Decode(std::span<const std::uint8_t> bytes) const override;
    const char* WebName() const override { return "utf-8"; }
    std::span<const std::uint8_t> Preamble() const override;

private:
    bool m_EmitMark = false;
};

// UTF-16, little-endian unless big-endian is asked for. An odd trailing byte decodes as U+FFFD.
class UnicodeEncoding final : public Encoding {
    FERROX_CLASS(UnicodeEncoding, Encoding)
public:
    UnicodeEncoding() = default;
    explicit UnicodeEncoding(bool bigEndian) : m_BigEndian(bigEndian) {}
    std::string Encode(std::u16string_view text) const override;
    std::u16string Decode(std::span<const std::uint8_t> bytes) const override;
    const char* WebName() const override { return m_BigEndian ? "utf-16BE" : "utf-16"; }
    std::span<const std::uint8_t> Preamble() const override;

private:
    bool m_BigEndian = false;
};

// Any other character set known to iconv. Unmappable characters become '?' (encoding) or
// U+FFFD (decoding).
class IconvEncoding final : public Encoding {
    FERROX_CLASS(IconvEncoding, Encoding)
public:
    IconvEncoding() = default;
    explicit IconvEncoding(std::string name) : m_Name(std::move(name)) {}
    std::string Encode(std::u16string_view text) const override;
    std::u16string Decode(std::span<const std::uint8_t> bytes) const override;
    const char* WebName() const override { return m_Name.c_str(); }

private:
    std::string m_Name;
};

void RegisterEncodingClasses(ferrox::Image& image);

} // namespace System::Text
