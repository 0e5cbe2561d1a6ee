// System fonts: the preset table, the folder scan, face names through FreeType and the map,
// on fixture folders made from the installed DejaVu files.
#include "FontTestSupport.h"

#include "Fonts/FontEngine.h"

#include <filesystem>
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

} // namespace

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
