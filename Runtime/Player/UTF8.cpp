/*
 * Converts text between UTF-8 and UTF-16, strictly when reading UTF-8 and leniently when reading
 * UTF-16. SequenceLength judges the lead byte and SecondByteRange narrows the byte after it, which
 * together keep out over-long forms, surrogates and values above U+10FFFF. Both converters zero
 * the count first and store it only on success, so after a failure the destination may hold units
 * that the count does not cover. No terminator is written.
 */
#include "Player/UTF8.h"

namespace {

// Lower and upper bounds of the second byte of a sequence, by lead byte.
void SecondByteRange(unsigned char lead, unsigned char& low, unsigned char& high) {
    low = 0x80;
    high = 0xBF;
    if (lead == 0xE0)
        low = 0xA0; // over-long three-byte forms
    else if (lead == 0xED)
        high = 0x9F; // encoded surrogates
    else if (lead == 0xF0)
        low = 0x90; // over-long four-byte forms
    else if (lead == 0xF4)
        high = 0x8F; // above U+10FFFF
}

int SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0; // continuation byte, C0, C1 or above F4
}

} // namespace

bool ConvertUTF8toUTF16(const char* source, int sourceLength, uint16_t* destination,
                        int* outCount) {
    *outCount = 0;
    if (sourceLength <= 0)
        return true;
    if (source == nullptr || destination == nullptr)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(source);
    int in = 0;
    int out = 0;
    while (in < sourceLength) {
        const unsigned char lead = bytes[in];
        const int length = SequenceLength(lead);
        if (length == 0)
            return false;
        // The bytes left over are not checked: 41 E2 82 gives the one unit 0041 and returns true.
        if (in + length > sourceLength)
            break; // cut off by the end of the source
        // The shift keeps the payload bits of the lead byte. For E2 82 AC the mask is 0F, leaving
        // 2; the next bytes make it 82 and then 20AC.
        uint32_t codePoint = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (int i = 1; i < length; ++i) {
            const unsigned char next = bytes[in + i];
            unsigned char low = 0x80;
            unsigned char high = 0xBF;
            if (i == 1)
                SecondByteRange(lead, low, high);
            if (next < low || next > high)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if (codePoint > 0xFFFF) {
            // U+1F600 leaves F600, which splits into D83D and DE00. Four bytes give two units, so
            // the output cannot outgrow one unit per source byte.
            codePoint -= 0x10000;
            destination[out++] = static_cast<uint16_t>(0xD800 + (codePoint >> 10));
            destination[out++] = static_cast<uint16_t>(0xDC00 + (codePoint & 0x3FF));
        } else {
            destination[out++] = static_cast<uint16_t>(codePoint);
        }
        in += length;
    }
    *outCount = out;
    return true;
}

bool ConvertUTF16toUTF8(const uint16_t* source, int unitCount, char* destination, int* outLength) {
    *outLength = 0;
    if (unitCount <= 0)
        return true;
    if (source == nullptr || destination == nullptr)
        return false;
    auto* bytes = reinterpret_cast<unsigned char*>(destination);
    int out = 0;
    for (int in = 0; in < unitCount; ++in) {
        uint32_t codePoint = source[in];
        // A surrogate without its partner falls through to the three-byte form: D800 becomes ED A0
        // 80, which ConvertUTF8toUTF16 refuses.
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && in + 1 < unitCount &&
            source[in + 1] >= 0xDC00 && source[in + 1] <= 0xDFFF) {
            // The reverse of the split above: D83D and DE00 give 10000 + F400 + 200 = 1F600. The
            // extra step skips the low half.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (source[in + 1] - 0xDC00);
            ++in;
        }
        if (codePoint < 0x80) {
            bytes[out++] = static_cast<unsigned char>(codePoint);
        } else if (codePoint < 0x800) {
            bytes[out++] = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
            bytes[out++] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            bytes[out++] = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
            bytes[out++] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
            bytes[out++] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        } else {
            bytes[out++] = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
            bytes[out++] = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
            bytes[out++] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
            bytes[out++] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        }
    }
    *outLength = out;
    return true;
}

bool UTF8ToUTF16String(const std::string& text, DynamicArray<uint16_t>& out) {
    out.ResizeUninitialized(static_cast<uint32_t>(text.size()));
    if (out.size() != text.size()) {
        out.clear(); // no storage for the units
        return false;
    }
    int count = 0;
    const bool ok =
        ConvertUTF8toUTF16(text.data(), static_cast<int>(text.size()), out.data(), &count);
    // After a failed conversion the count is 0, so the caller gets an empty array along with
    // false.
    out.ResizeUninitialized(static_cast<uint32_t>(count));
    return ok;
}
