// System fonts: the preset table, the folder scan, face names through FreeType and the map,
// on fixture folders made from the installed DejaVu files.
#include "FontTestSupport.h"

#include "Fonts/FontEngine.h"

#include <filesystem>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SystemFontTest : public FontWorldTest {
protected:
    void SetUp() override {
        FontWorldTest::SetUp();
        m_Root = fs::temp_directory_path() / ("ondra-fonts-" + std::to_string(getpid()));
        fs::remove_all(m_Root);
        fs::create_directories(m_Root);
        m_SavedFlags = GetSystemFontVersionFlags();
    }
    void TearDown() override {
        GetSystemFontVersionFlags() = m_SavedFlags;
        fs::remove_all(m_Root);
        FontWorldTest::TearDown();
    }
    std::string Folder(const char* name) {
        fs::create_directories(m_Root / name);
        return (m_Root / name).string();
    }
    void Copy(const char* dejavu, const std::string& to) {
        fs::copy_file(DejaVu(dejavu), to, fs::copy_options::overwrite_existing);
    }
    void SetRange(bool a6, bool a7, bool a80, bool a81, bool a82) {
        GetSystemFontVersionFlags() = SystemFontVersionFlags{a6, a7, a80, a81, a82};
        CleanupSystemFontData();
        InitializeSystemFontData();
    }

    fs::path m_Root;
    SystemFontVersionFlags m_SavedFlags;
};

// Values FreeType reports for the DejaVu faces (as fc-query shows them).
struct FaceFacts {
    const char* file;
    const char* family;
    const char* style;
    uint32_t styleFlags;
};
constexpr FaceFacts kDejaVuFacts[] = {
    {"DejaVuSans.ttf", "DejaVu Sans", "Book", 0},
    {"DejaVuSans-Bold.ttf", "DejaVu Sans", "Bold", 2},
    {"DejaVuSans-Oblique.ttf", "DejaVu Sans", "Oblique", 1},
    {"DejaVuSans-BoldOblique.ttf", "DejaVu Sans", "Bold Oblique", 3},
    {"DejaVuSerif.ttf", "DejaVu Serif", "Book", 0},
    {"DejaVuSansMono.ttf", "DejaVu Sans Mono", "Book", 0},
};

// A font collection of the given single-face TrueType files, in order: the collection header,
// then each file with its table offsets moved to where its bytes now lie.
std::vector<char> MakeFontCollection(const std::vector<std::string>& files) {
    auto put32 = [](std::vector<char>& out, std::size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out[at + std::size_t(i)] = char((value >> (24 - 8 * i)) & 0xFF);
    };
    auto get = [](const std::vector<char>& in, std::size_t at, int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | uint8_t(in[at + std::size_t(i)]);
        return value;
    };
    std::vector<char> out(12 + 4 * files.size(), 0);
    out[0] = 't', out[1] = 't', out[2] = 'c', out[3] = 'f';
    put32(out, 4, 0x00010000);
    put32(out, 8, uint32_t(files.size()));
    for (std::size_t n = 0; n < files.size(); ++n) {
        std::vector<char> font = ReadFileBytes(files[n]);
        while (out.size() % 4 != 0)
            out.push_back(0);
        const std::size_t base = out.size();
        put32(out, 12 + 4 * n, uint32_t(base));
        const uint32_t tables = get(font, 4, 2);
        for (uint32_t t = 0; t < tables; ++t) {
            const std::size_t record = 12 + 16 * std::size_t(t);
            put32(font, record + 8, get(font, record + 8, 4) + uint32_t(base));
        }
        out.insert(out.end(), font.begin(), font.end());
    }
    return out;
}

} // namespace

// The table's rows range by range against their counts: rows, files, and over the five ranges
// the rows, the distinct files, families and styles.
TEST_F(SystemFontTest, TableCarriesEveryRangesRows) {
    struct Range {
        bool r6, r7, r80, r81, r82;
        std::size_t rows, files;
    } ranges[] = {{true, false, false, false, false, 221, 96},
                  {true, true, false, false, false, 301, 119},
                  {true, true, true, false, false, 297, 123},
                  {true, true, true, true, false, 314, 121},
                  {true, true, true, true, true, 358, 165}};
    std::size_t allRows = 0;
    std::set<std::string> allFiles;
    for (const Range& r : ranges) {
        SetRange(r.r6, r.r7, r.r80, r.r81, r.r82);
        SystemFontTable table;
        InitializeSystemFontTable(table);
        std::size_t rows = 0;
        for (const auto& [file, faces] : table) {
            allFiles.insert(file);
            rows += faces.size();
            // Indices run without gaps from 0.
            ASSERT_FALSE(faces.empty()) << file;
            EXPECT_EQ(faces.rbegin()->first + 1, int32_t(faces.size())) << file;
            EXPECT_EQ(faces.begin()->first, 0) << file;
            for (const auto& [face, info] : faces) {
                if (info.familyName == nullptr)
                    continue;
                EXPECT_NE(info.styleName, nullptr);
                EXPECT_EQ(info.faceFlags & 1u, 1u) << file << " " << face; // scalable
            }
        }
        EXPECT_EQ(rows, r.rows);
        EXPECT_EQ(table.size(), r.files);
        allRows += rows;
        // A filled table takes no more rows.
        AddSystemFontFace(table, "Extra", 0, "Extra", "Regular", 0, 1);
        InitializeSystemFontTable(table);
        EXPECT_EQ(table.size(), r.files + 1);
    }
    EXPECT_EQ(allRows, 1491u);
    EXPECT_EQ(allFiles.size(), 207u);
}

// The counts of collection files that the table once had wrong, and a listed face whose values
// the table lacks: the file is listed, its count is whole, and the face is read from the file.
TEST_F(SystemFontTest, CollectionFilesKeepTheirFaceCounts) {
    struct Case {
        bool r6, r7, r80, r81, r82;
        const char* file;
        int32_t count;
    } cases[] = {{true, true, true, true, true, "STHeiti-Light", 5},
                 {true, true, false, false, false, "STHeiti-Light", 10},
                 {true, true, true, true, true, "Keycaps", 8},
                 {true, true, true, false, false, "Keycaps", 4},
                 {true, true, true, true, true, "HelveticaNeue", 13},
                 {true, true, true, true, false, "_H_HelveticaNeue", 13},
                 {true, false, false, false, false, "_H_Avenir", 12},
                 {true, true, true, true, true, "_H_Avenir", 0}};
    for (const Case& c : cases) {
        SetRange(c.r6, c.r7, c.r80, c.r81, c.r82);
        int32_t count = 0;
        bool found = true;
        std::string family = "kept";
        EXPECT_EQ(
            LookupSystemFontTable(c.file, 1, &count, &found, &family, nullptr, nullptr, nullptr),
            c.count > 0)
            << c.file;
        EXPECT_EQ(count, c.count) << c.file;
        if (c.count > 0 && std::string(c.file) != "Keycaps") {
            EXPECT_FALSE(found) << c.file; // listed without its values
            EXPECT_EQ(family, "kept");
        }
    }
}

// A collection listed with only some of its faces' values ("HelveticaNeue", 13 faces, the
// values of faces 11 and 12): the scan reads faces 0 to 10 from the file and takes 11 and 12
// from the table, so every face reaches the map.
TEST_F(SystemFontTest, AFileListedWithSomeFacesKeepsTheOthers) {
    SetRange(true, true, true, true, true);
    const std::string folder = Folder("collection");
    // The six DejaVu faces, then the monospaced one again up to face 10 (its style "Book" is
    // no canonical name, so its first face keeps the map's place).
    auto factsOf = [](int face) { return kDejaVuFacts[face < 6 ? face : 5]; };
    std::vector<std::string> faces;
    for (int i = 0; i < 13; ++i)
        faces.push_back(DejaVu(factsOf(i).file));
    const std::vector<char> collection = MakeFontCollection(faces);
    const std::string path = folder + "/HelveticaNeue.ttc";
    std::ofstream(path, std::ios::binary)
        .write(collection.data(), std::streamsize(collection.size()));
    for (int face : {0, 3, 10}) {
        std::string family, style;
        uint32_t styleFlags = 99, faceFlags = 0;
        int32_t count = 0;
        ASSERT_TRUE(GetFontFaceInfo(path, face, family, style, styleFlags, faceFlags, count))
            << face;
        EXPECT_EQ(family, factsOf(face).family) << face;
        EXPECT_EQ(style, factsOf(face).style) << face;
        EXPECT_EQ(styleFlags, factsOf(face).styleFlags) << face;
        EXPECT_EQ(count, 13);
    }
    std::string family, style;
    uint32_t styleFlags = 0, faceFlags = 0;
    int32_t count = 0;
    ASSERT_TRUE(GetFontFaceInfo(path, 12, family, style, styleFlags, faceFlags, count));
    EXPECT_EQ(family, ".Helvetica Neue Interface");
    EXPECT_EQ(style, "Bold Italic");
    EXPECT_EQ(faceFlags, 2137u);
    EXPECT_FALSE(GetFontFaceInfo(path, 13, family, style, styleFlags, faceFlags, count));

    SetSystemFontFolders({folder});
    struct Expect {
        const char* family;
        int style;
        int32_t face;
    } expected[] = {{"DejaVu Sans", 0, 0},
                    {"DejaVu Sans", 1, 1},
                    {"DejaVu Sans", 3, 3},
                    {"DejaVu Serif", 0, 4},
                    {"DejaVu Sans Mono", 0, 5},
                    {".Helvetica Neue Interface", 1, 11},
                    {".Helvetica Neue Interface", 3, 12}};
    for (const Expect& e : expected) {
        const SystemFontLocation location = LookupSystemFont(FontFaceKey{e.family, e.style});
        EXPECT_EQ(location.path, path) << e.family << " " << e.style;
        EXPECT_EQ(location.faceIndex, e.face) << e.family << " " << e.style;
    }
}

TEST_F(SystemFontTest, ScanKeepsFontExtensionsInByteOrder) {
    const std::string a = Folder("a");
    for (const char* name : {"ARIAL.TTF", "Arial.ttc", "a.OTF", "b.dfont", "c.fon", ".hidden.ttf",
                             "cvs", "backup.ttf~"})
        Copy("DejaVuSans.ttf", a + "/" + name);
    fs::create_directories(a + "/x.ttf");
    const std::string b = Folder("b");
    Copy("DejaVuSerif.ttf", b + "/Serif.ttf");
    SetSystemFontFolders({b, a, m_Root.string() + "/missing"});
    std::vector<std::string> paths = {"stale"};
    ScanSystemFontFolders(paths);
    EXPECT_EQ(paths, (std::vector<std::string>{b + "/Serif.ttf", a + "/ARIAL.TTF", a + "/Arial.ttc",
                                               a + "/a.OTF", a + "/b.dfont", a + "/x.ttf"}));
}

TEST_F(SystemFontTest, FaceInfoFromFreeTypeMatchesKnownValues) {
    const std::string folder = Folder("faces");
    for (const FaceFacts& facts : kDejaVuFacts) {
        const std::string path = folder + "/" + facts.file;
        Copy(facts.file, path);
        std::string family = "x", style = "x";
        uint32_t styleFlags = 99, faceFlags = 0;
        int32_t count = 0;
        ASSERT_TRUE(GetFontFaceInfo(path, 0, family, style, styleFlags, faceFlags, count))
            << facts.file;
        EXPECT_EQ(family, facts.family);
        EXPECT_EQ(style, facts.style);
        EXPECT_EQ(styleFlags, facts.styleFlags) << facts.file;
        EXPECT_EQ(faceFlags & 1u, 1u); // scalable
        EXPECT_EQ(count, 1);
    }
    std::string family = "kept";
    std::string style;
    uint32_t s = 0, f = 0;
    int32_t count = 1;
    EXPECT_FALSE(GetFontFaceInfo(folder + "/none.ttf", 0, family, style, s, f, count));
    EXPECT_EQ(family, "kept");
}

TEST_F(SystemFontTest, MapKeysByFamilyAndEngineStyle) {
    const std::string folder = Folder("map");
    for (const FaceFacts& facts : kDejaVuFacts)
        Copy(facts.file, folder + "/" + facts.file);
    SetSystemFontFolders({folder});
    struct Case {
        const char* family;
        int style;
        const char* file;
    } cases[] = {{"DejaVu Sans", 0, "DejaVuSans.ttf"},
                 {"DejaVu Sans", 1, "DejaVuSans-Bold.ttf"},
                 {"DejaVu Sans", 2, "DejaVuSans-Oblique.ttf"},
                 {"DejaVu Sans", 3, "DejaVuSans-BoldOblique.ttf"},
                 {"DejaVu Serif", 0, "DejaVuSerif.ttf"},
                 {"DejaVu Serif", 1, ""},
                 {"dejavu sans", 0, ""}};
    for (const Case& c : cases) {
        const SystemFontLocation location = LookupSystemFont(FontFaceKey{c.family, c.style});
        EXPECT_EQ(location.path, *c.file ? folder + "/" + c.file : std::string())
            << c.family << " " << c.style;
        EXPECT_EQ(location.faceIndex, 0);
    }
}

TEST_F(SystemFontTest, AFailedSystemOpenIsRememberedPerFont) {
    // The map is built while the file is there; the file goes before any font opens it.
    const std::string folder = Folder("gone");
    const std::string path = folder + "/DejaVuSerif.ttf";
    Copy("DejaVuSerif.ttf", path);
    SetSystemFontFolders({folder});
    const FontFaceKey key{"DejaVu Serif", 0};
    ASSERT_EQ(LookupSystemFont(key).path, path);
    fs::remove(path);
    FontFaceCache first;
    EXPECT_EQ(Font::GetFace(first, key, {}), nullptr);
    ASSERT_EQ(first.count(key), 1u); // the failed open stays under its key, as null
    EXPECT_EQ(first.at(key), nullptr);
    // Back again: the same cache does not try again, another one opens the face.
    Copy("DejaVuSerif.ttf", path);
    EXPECT_EQ(Font::GetFace(first, key, {}), nullptr);
    FontFaceCache second;
    FontFace opened = Font::GetFace(second, key, {});
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(GetFontFaceStyle(opened), 0);
    FontFaceCacheClear(second);
    FontFaceCacheClear(first);
}

TEST_F(SystemFontTest, CanonicalStyleNameReplacesAnEarlierFace) {
    // Two files both giving ("DejaVu Sans", Bold): the first in scan order stays unless the
    // later one is named exactly "Bold" (DejaVuSans-Bold is; the condensed bold is
    // "Condensed Bold" under family "DejaVu Sans Condensed", so use two plain copies).
    const std::string folder = Folder("tie");
    Copy("DejaVuSans-Bold.ttf", folder + "/a.ttf");
    Copy("DejaVuSans-Bold.ttf", folder + "/b.ttf");
    SetSystemFontFolders({folder});
    EXPECT_EQ(LookupSystemFont(FontFaceKey{"DejaVu Sans", 1}).path, folder + "/b.ttf");
    // "Book" is no canonical name: the first regular face stays.
    DestroySystemFontMap();
    Copy("DejaVuSans.ttf", folder + "/c.ttf");
    Copy("DejaVuSans.ttf", folder + "/d.ttf");
    EXPECT_EQ(LookupSystemFont(FontFaceKey{"DejaVu Sans", 0}).path, folder + "/c.ttf");
}

TEST_F(SystemFontTest, TableAnswersForListedFiles) {
    struct Case {
        bool r6, r7, r80, r81, r82;
        const char* file;
        int face;
        bool listed;
        int count;
        bool found;
        const char* family;
        const char* style;
        uint32_t styleFlags;
    } cases[] = {
        {true, true, true, true, true, "HelveticaNeue", 12, true, 13, true,
         ".Helvetica Neue Interface", "Bold Italic", 3},
        {true, true, false, false, false, "ArialHB", 5, true, 3, false, "kept", "kept", 7},
        {true, true, false, false, false, "ArialHB", 1, true, 3, true, "Arial Hebrew", "Bold", 2},
        {true, false, false, false, false, "ArialHB", 0, true, 1, true, "Arial Hebrew", "Regular",
         0},
        {true, true, true, true, false, "GeezaProBold", 0, false, -1, false, "kept", "kept", 7},
        {true, true, true, false, false, "GeezaProBold", 0, true, 1, true, "Geeza Pro", "Bold", 0},
        {true, true, true, true, true, "Fallback", 0, true, 1, true, ".PhoneFallback", "Regular",
         0},
        {true, true, true, true, true, "arialhb", 0, false, -1, false, "kept", "kept", 7},
        {true, true, true, true, true, "ArialHB.ttf", 0, false, -1, false, "kept", "kept", 7},
        {true, true, true, true, true, "", 0, false, -1, false, "kept", "kept", 7},
    };
    for (const Case& c : cases) {
        SetRange(c.r6, c.r7, c.r80, c.r81, c.r82);
        int32_t count = -1;
        bool found = false;
        std::string family = "kept", style = "kept";
        uint32_t styleFlags = 7, faceFlags = 0;
        for (int pass = 0; pass < 2; ++pass) { // a second lookup answers the same
            EXPECT_EQ(LookupSystemFontTable(c.file, c.face, &count, &found, &family, &style,
                                            &styleFlags, &faceFlags),
                      c.listed)
                << c.file;
            EXPECT_EQ(count, c.count) << c.file;
            EXPECT_EQ(found, c.found) << c.file;
            EXPECT_EQ(family, c.family) << c.file;
            EXPECT_EQ(style, c.style) << c.file;
            EXPECT_EQ(styleFlags, c.styleFlags) << c.file;
        }
    }
}

TEST_F(SystemFontTest, ListedFileIsNeverOpened) {
    // A file named like a listed one answers from the table even though it holds DejaVu.
    const std::string folder = Folder("listed");
    Copy("DejaVuSans.ttf", folder + "/Fallback.ttf");
    std::string family, style;
    uint32_t s = 0, f = 0;
    int32_t count = 0;
    ASSERT_TRUE(GetFontFaceInfo(folder + "/Fallback.ttf", 0, family, style, s, f, count));
    EXPECT_EQ(family, ".PhoneFallback");
    EXPECT_FALSE(GetFontFaceInfo(folder + "/Fallback.ttf", 1, family, style, s, f, count));
}

TEST_F(SystemFontTest, FallbackNamesAreElevenOnce) {
    const std::vector<std::string> first = GetFallbackFontNames();
    const std::vector<std::string>& second = GetFallbackFontNames();
    ASSERT_EQ(second.size(), 11u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second.front(), "Arial");
    EXPECT_EQ(second.back(), "LastResort");
}

TEST_F(SystemFontTest, DynamicFontTakesMissingCharactersFromSystemFaces) {
    // The font's own data is the monospaced face; its names ask for "DejaVu Serif" first,
    // which only the system folder carries.
    const std::string folder = Folder("device");
    Copy("DejaVuSerif.ttf", folder + "/Serif.ttf");
    SetSystemFontFolders({folder});
    Font* font = NewDynamicFont("DejaVuSansMono.ttf", 16);
    font->GetFontNames() = {"DejaVu Serif"};
    int w = 0, rows = 0, pitch = 0;
    Rectf vert;
    float advance = 0;
    ASSERT_NE(font->RenderGlyph('m', 16, 0, w, rows, pitch, vert, advance), nullptr);
    const FontFaceKey key{"DejaVu Serif", 0};
    ASSERT_EQ(font->GetFaceCache().count(key), 1u);
    EXPECT_NE(font->GetFaceCache()[key], nullptr);
    // A face that fails to open is remembered as null for that font.
    fs::remove(folder + "/Serif.ttf");
    Font* other = NewDynamicFont("DejaVuSansMono.ttf", 16);
    other->GetFontNames() = {"DejaVu Serif", "DejaVu Sans Mono"};
    ASSERT_NE(other->RenderGlyph('m', 16, 0, w, rows, pitch, vert, advance), nullptr);
    ASSERT_EQ(other->GetFaceCache().count(key), 1u);
    EXPECT_EQ(other->GetFaceCache()[key], nullptr);
}
