#pragma once
// Conversions between UTF-8 and UTF-16. Unpaired surrogates are tolerated on the UTF-16
// side (each is written as its own three-byte sequence); invalid UTF-8 is refused. Any
// thread, no state.

#include "Core/Containers/DynamicArray.h"

#include <cstdint>
#include <string>

// The destination has room for sourceLength units. False with a count of 0 when the source
// is not valid UTF-8; a sequence cut off by the end of the source ends the conversion there.
bool ConvertUTF8toUTF16(const char* source, int sourceLength, uint16_t* destination, int* outCount);
// The destination has room for four bytes per source unit.
bool ConvertUTF16toUTF8(const uint16_t* source, int unitCount, char* destination, int* outLength);
// Sizes `out` to the text's byte length, converts, and shrinks it to the units written.
bool UTF8ToUTF16String(const std::string& text, DynamicArray<uint16_t>& out);
