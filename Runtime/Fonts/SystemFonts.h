#pragma once
// System fonts: the preset table of the device's font files (family, style and flags of each
// face by file base name and face index, one set of rows per system version range), the scan
// of the system font folders, and the map from (family, style) to a file and face index that
// the font engine opens when a font's own data lacks a face. Also the fallback family names.
// Main thread only; the globals live from Font::InitializeClass to Font::CleanupClass.

#include "Fonts/Font.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A face of a listed file; null names: the face is listed without its values.
struct SystemFontFaceInfo {
    const char* familyName;
    const char* styleName;
    uint32_t styleFlags; // FreeType's: 1 italic, 2 bold
    uint32_t faceFlags;
};
using SystemFontTable = std::map<std::string, std::map<int32_t, SystemFontFaceInfo>>;

struct SystemFontLocation {
    std::string path;
    int32_t faceIndex = 0;
};
using SystemFontMap = std::map<FontFaceKey, SystemFontLocation>;

// The device's system version flags, set once by the application layer before the engine
// starts: at least 6.0, 7.0, 8.0, 8.1, 8.2.
struct SystemFontVersionFlags {
    bool atLeast6_0 = true;
    bool atLeast7_0 = true;
    bool atLeast8_0 = true;
    bool atLeast8_1 = true;
    bool atLeast8_2 = true;
};
SystemFontVersionFlags& GetSystemFontVersionFlags();

// The folders the scan visits (the application layer's list; iOS's by default).
void SetSystemFontFolders(const std::vector<std::string>& folders);
const std::vector<std::string>& GetSystemFontFolders();
std::vector<std::string> DefaultSystemFontFolders();

void InitializeSystemFontData();
void CleanupSystemFontData();

void InitializeSystemFontTable(SystemFontTable& table);
void AddSystemFontFace(SystemFontTable& table, const std::string& file, int32_t face,
                       const char* family, const char* style, uint32_t styleFlags,
                       uint32_t faceFlags);
// Listed (the file is in the table); face count when listed; found and the names and flags
// when the face is listed with its values (a listed face whose values the table lacks answers
// not found: its file is read for it). Places not covered by the answer keep what the caller
// set.
bool LookupSystemFontTable(const std::string& file, int32_t face, int32_t* faceCount, bool* found,
                           std::string* family, std::string* style, uint32_t* styleFlags,
                           uint32_t* faceFlags);

void ScanSystemFontFolders(std::vector<std::string>& out);
bool GetFontFaceInfo(const std::string& path, int32_t faceIndex, std::string& family,
                     std::string& style, uint32_t& styleFlags, uint32_t& faceFlags,
                     int32_t& faceCount);
void BuildSystemFontMap();
void DestroySystemFontMap();
const SystemFontMap* GetSystemFontMap();
// Builds the map on first use; an empty path when no system face carries the key.
SystemFontLocation LookupSystemFont(const FontFaceKey& key);
const std::vector<std::string>& GetFallbackFontNames();
