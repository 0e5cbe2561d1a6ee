// System font table, folder scan, face names and the system font map.

#include "Fonts/SystemFonts.h"

#include "Core/Files/FileUtilities.h"
#include "Core/Files/PathNames.h"
#include "Fonts/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// Read when a table is filled; a later change does not reach a filled g_Table until
// CleanupSystemFontData drops it.
SystemFontVersionFlags g_VersionFlags;
std::vector<std::string>* g_Folders = nullptr;
SystemFontTable* g_Table = nullptr;
std::vector<std::string>* g_FallbackNames = nullptr;
SystemFontMap* g_Map = nullptr;
std::vector<std::string> g_ConfiguredFolders = DefaultSystemFontFolders();

// The values double as bit positions in SystemFontValueRow::ranges: kRange8_0 is 2, so its rows
// have bit 1 << 2 = 4 set. Reordering them would select another version's rows.
enum VersionRange { kRange6, kRange7, kRange8_0, kRange8_1, kRange8_2 };

// Tests run from the oldest range up. A device at 8.1 has atLeast8_1 set and atLeast8_2 clear,
// which gives kRange8_1; the defaults, all set, give kRange8_2.
VersionRange ChooseRange() {
    const SystemFontVersionFlags& f = g_VersionFlags;
    if (f.atLeast6_0 && !f.atLeast7_0)
        return kRange6;
    if (f.atLeast7_0 && !f.atLeast8_0)
        return kRange7;
    if (f.atLeast8_0 && !f.atLeast8_1)
        return kRange8_0;
    if (f.atLeast8_1 && !f.atLeast8_2)
        return kRange8_1;
    if (f.atLeast8_2)
        return kRange8_2;
    return kRange6; // below 6.0: the oldest rows
}

// The table's rows (SystemFontTable.txt): each file of a range with its face count, and the
// faces whose names and flags are known, with the ranges (bit per range) that hold them.
struct SystemFontFileRow {
    int range;
    const char* file;
    int32_t faces;
};
struct SystemFontValueRow {
    uint32_t ranges;
    const char* file;
    int32_t face;
    const char* family;
    const char* style;
    uint32_t styleFlags;
    uint32_t faceFlags;
};
#include "Fonts/SystemFontRows.inc"

// Takes the engine style (1 bold, 2 italic), not FreeType's flags, which have the two bits the
// other way round.
const char* CanonicalStyleName(int style) {
    switch (style) {
    case 0:
        return "Regular";
    case 1:
        return "Bold";
    case 2:
        return "Italic";
    default:
        return "Bold Italic";
    }
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    }
    return text;
}

} // namespace

SystemFontVersionFlags& GetSystemFontVersionFlags() {
    return g_VersionFlags;
}

std::vector<std::string> DefaultSystemFontFolders() {
    return {"/System/Library/Fonts/Cache", "/System/Library/Fonts/AppFonts",
            "/System/Library/Fonts/Core", "/System/Library/Fonts/Extra"};
}
void SetSystemFontFolders(const std::vector<std::string>& folders) {
    // A map already built keeps the faces of the old folders; the new list counts from the next
    // scan.
    g_ConfiguredFolders = folders;
}
const std::vector<std::string>& GetSystemFontFolders() {
    return g_ConfiguredFolders;
}

void InitializeSystemFontData() {
    // Frees the objects of an earlier start first. The new ones stay empty here and are filled by
    // the functions that first use them.
    CleanupSystemFontData();
    g_Folders = new std::vector<std::string>();
    g_Table = new SystemFontTable();
    g_FallbackNames = new std::vector<std::string>();
}

void CleanupSystemFontData() {
    delete g_Folders;
    delete g_Table;
    delete g_FallbackNames;
    g_Folders = nullptr;
    g_Table = nullptr;
    g_FallbackNames = nullptr;
}

void AddSystemFontFace(SystemFontTable& table, const std::string& file, int32_t face,
                       const char* family, const char* style, uint32_t styleFlags,
                       uint32_t faceFlags) {
    // Overwrites an entry already there, which InitializeSystemFontTable relies on. The name
    // pointers are stored, not the text, so the strings must outlive the table.
    table[file][face] = SystemFontFaceInfo{family, style, styleFlags, faceFlags};
}

void InitializeSystemFontTable(SystemFontTable& table) {
    if (!table.empty())
        return;
    const VersionRange range = ChooseRange();
    // Every face of a listed file is set, those without known values with none (read from the
    // file itself when met), so that a file keeps its face count and its other faces.
    for (const SystemFontFileRow& row : kSystemFontFiles) {
        if (row.range != range)
            continue;
        for (int32_t face = 0; face < row.faces; ++face)
            AddSystemFontFace(table, row.file, face, nullptr, nullptr, 0, 0);
    }
    // Must follow the loop above: it replaces blank entries with known values, and in the other
    // order the blanks would erase them.
    for (const SystemFontValueRow& row : kSystemFontValues) {
        if (row.ranges & (1u << range))
            AddSystemFontFace(table, row.file, row.face, row.family, row.style, row.styleFlags,
                              row.faceFlags);
    }
}

bool LookupSystemFontTable(const std::string& file, int32_t face, int32_t* faceCount, bool* found,
                           std::string* family, std::string* style, uint32_t* styleFlags,
                           uint32_t* faceFlags) {
    if (g_Table == nullptr)
        g_Table = new SystemFontTable();
    InitializeSystemFontTable(*g_Table);
    auto file_it = g_Table->find(file);
    if (file_it == g_Table->end() || file_it->second.empty())
        return false;
    // The map is ordered by face index, so the last key plus one is the count: keys 0 to 3 give 4.
    if (faceCount != nullptr)
        *faceCount = file_it->second.rbegin()->first + 1;
    auto face_it = file_it->second.find(face);
    // For an absent face or one without values the answer is true with found false, and the name
    // and flag outputs stay untouched. GetFontFaceInfo then decides whether to open the file.
    if (face_it == file_it->second.end() || face_it->second.familyName == nullptr) {
        if (found != nullptr)
            *found = false;
        return true;
    }
    if (family != nullptr)
        *family = face_it->second.familyName;
    if (style != nullptr)
        *style = face_it->second.styleName;
    if (styleFlags != nullptr)
        *styleFlags = face_it->second.styleFlags;
    if (faceFlags != nullptr)
        *faceFlags = face_it->second.faceFlags;
    if (found != nullptr)
        *found = true;
    return true;
}

void ScanSystemFontFolders(std::vector<std::string>& out) {
    out.clear();
    if (g_Folders == nullptr)
        g_Folders = new std::vector<std::string>();
    *g_Folders = g_ConfiguredFolders;
    for (const std::string& folder : *g_Folders) {
        // The set yields sorted entries, so the order within a folder is repeatable.
        // BuildSystemFontMap depends on that order when two files offer the same key.
        std::set<std::string> entries;
        if (!ListDirectory(folder, entries))
            continue;
        for (const std::string& path : entries) {
            const std::string extension = LowerAscii(GetPathNameExtension(path));
            if (extension == "ttf" || extension == "ttc" || extension == "otf" ||
                extension == "dfont")
                out.push_back(path);
        }
    }
}

bool GetFontFaceInfo(const std::string& path, int32_t faceIndex, std::string& family,
                     std::string& style, uint32_t& styleFlags, uint32_t& faceFlags,
                     int32_t& faceCount) {
    const std::string base = DeletePathNameExtension(GetLastPathNameComponent(path));
    bool found = false;
    int32_t listedFaces = 0;
    const bool listed = LookupSystemFontTable(base, faceIndex, &listedFaces, &found, &family,
                                              &style, &styleFlags, &faceFlags);
    if (listed) {
        // Set before the return below, since BuildSystemFontMap takes its loop bound from it even
        // when this face gives no result.
        faceCount = listedFaces;
        // A face the file lacks cannot be read; a listed face without its values is read from
        // the file.
        if (found || faceIndex < 0 || faceIndex >= listedFaces)
            return found;
    }
    FontLibrary library = GetFontEngineLibrary();
    if (library == nullptr)
        return false;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), faceIndex, &face) != 0)
        return false;
    if (!listed)
        faceCount = int32_t(face->num_faces);
    bool result = false;
    // The names belong to the face, so they are copied before FT_Done_Face frees it. A face
    // without a family name is refused, while a missing style name becomes empty.
    if (face->family_name != nullptr) {
        family = face->family_name;
        style = face->style_name != nullptr ? face->style_name : "";
        styleFlags = uint32_t(face->style_flags);
        faceFlags = uint32_t(face->face_flags);
        result = true;
    }
    FT_Done_Face(face);
    return result;
}

void BuildSystemFontMap() {
    DestroySystemFontMap();
    g_Map = new SystemFontMap();
    std::vector<std::string> paths;
    ScanSystemFontFolders(paths);
    for (const std::string& path : paths) {
        // One is enough to reach face 0; GetFontFaceInfo then sets the real bound while the loop
        // runs. A collection of 4 faces goes on to index 3, and an unlisted file that cannot be
        // opened ends after one try.
        int32_t faceCount = 1;
        for (int32_t index = 0; index < faceCount; ++index) {
            std::string family, style;
            uint32_t styleFlags = 0, faceFlags = 0;
            if (!GetFontFaceInfo(path, index, family, style, styleFlags, faceFlags, faceCount))
                continue;
            if ((faceFlags & 1u) == 0)
                continue; // only scalable faces
            // The two bits swap places: FreeType's 2 (bold) becomes 1, its 1 (italic) becomes 2,
            // and 3 stays 3.
            const int engineStyle = ((styleFlags & 2u) ? 1 : 0) + ((styleFlags & 1u) ? 2 : 0);
            const FontFaceKey key{family, engineStyle};
            // Faces can share a key, such as a Light and a Regular of one family, both with style
            // 0. The first found holds the place until one with the canonical style name comes, so
            // Regular wins over Light in either order. Among several canonical ones the last
            // scanned wins.
            auto it = g_Map->find(key);
            if (it == g_Map->end()) {
                g_Map->emplace(key, SystemFontLocation{path, index});
            } else if (it->second.faceIndex == index && it->second.path == path) {
                continue;
            } else if (style == CanonicalStyleName(engineStyle)) {
                it->second = SystemFontLocation{path, index};
            }
        }
    }
}

void DestroySystemFontMap() {
    delete g_Map;
    g_Map = nullptr;
}

const SystemFontMap* GetSystemFontMap() {
    return g_Map;
}

SystemFontLocation LookupSystemFont(const FontFaceKey& key) {
    // Tests the pointer, not the contents, so a scan that found no fonts is not repeated at each
    // lookup. The result is a copy and outlives the map.
    if (g_Map == nullptr)
        BuildSystemFontMap();
    auto it = g_Map->find(key);
    return it == g_Map->end() ? SystemFontLocation{} : it->second;
}

const std::vector<std::string>& GetFallbackFontNames() {
    if (g_FallbackNames == nullptr)
        g_FallbackNames = new std::vector<std::string>();
    // Filled on first use and again after a cleanup. CleanupSystemFontData deletes the vector, so
    // the returned reference must not be held across it.
    if (g_FallbackNames->empty()) {
        *g_FallbackNames = {"Arial",
                            "Arial Unicode MS",
                            "Microsoft Sans Serif",
                            "Microsoft YaHei",
                            "Gulim",
                            "MS Gothic",
                            "Hiragino Kaku Gothic ProN",
                            "Heiti TC",
                            "AppleGothic",
                            ".LastResort",
                            "LastResort"};
    }
    return *g_FallbackNames;
}
