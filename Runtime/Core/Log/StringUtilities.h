/*
 * Declares free functions that compare, split, join and convert C strings, and that turn raw bytes
 * into text and back.
 */
#pragma once
// The engine's small string utilities.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

int StrICmp(const char* a, const char* b);
int StrCmp(const char* a, const char* b);
bool BeginsWith(const char* text, const char* prefix);
std::string IntToString(int32_t value);
float StringToFloatSimple(const char* text, int* consumed = nullptr);
void HexStringToBytes(const char* text, size_t byteCount, uint8_t* out);
std::string BytesToHexString(const void* bytes, size_t count);
std::vector<std::string> SplitStringToVector(const char* text, size_t length, char separator);
std::string StringFromTwoCStrings(const char* a, const char* b);
std::string StringPlusCString(const std::string& text, const char* c);
uint32_t VersionStringToNumber(const char* text);
// The 16 is not enforced, since an array parameter is a plain pointer in C++: the caller must
// supply room for 16 bytes.
void GenerateUUIDBytes(uint8_t out[16]);
std::string UUIDToString(const uint8_t bytes[16]);
