/*
 * Pins the exact text an index is written as and how strictly one is read, then the small helpers
 * around it. Sample builds an index in memory and kGolden is its saved form, so the tests can go
 * from object to text and back. Two readers are kept apart: Index::LoadInstance parses and fills
 * defaults, while RTUtils::LoadIndex also refuses an index whose bundles could not be used at run
 * time. The error tests go through ErrorOf, which turns a thrown script exception into its
 * message.
 */
#include "AssetBundlePacks/Index.h"

#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

namespace Vorn::AssetBundlePacks::Tests {
namespace TARNWICK_TEST_UNIT {

// Catches script exceptions only; an exception of another type passes through and fails the test
// that called it.
template <class F> std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const ferrox::ScriptException& e) {
        return ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

// The writer's exact form (the build tools and the served packs depend on it).
constexpr const char* kGolden =
    "<Index Filename=\"packA\" BuildTag=\"b&amp;42\" StrippedIndexHash=\"5e\">\r\n"
    "\t<AssetBundles>\r\n"
    "\t\t<AssetBundle Filename=\"a\" Type=\"Asset\" Compressed=\"true\" Size=\"3000000000\" "
    "ContentHash=\"80ff0001\">\r\n"
    "\t\t\t<Urls>\r\n"
    "\t\t\t\t<URL>../bundles/a.bundle</URL>\r\n"
    "\t\t\t\t<URL>mirror/a.bundle</URL>\r\n"
    "\t\t\t</Urls>\r\n"
    "\t\t\t<Assets>\r\n"
    "\t\t\t\t<Asset Filename=\"Assets\\UI\\Window.prefab\" GUID=\"g1\" Hash=\"h1\" />\r\n"
    "\t\t\t\t<Asset Filename=\"Assets/UI/&lt;odd&gt; &quot;name&quot;\" GUID=\"g2\" />\r\n"
    "\t\t\t</Assets>\r\n"
    "\t\t</AssetBundle>\r\n"
    "\t\t<AssetBundle Filename=\"s\" Type=\"Scene\">\r\n"
    "\t\t\t<Assets />\r\n"
    "\t\t</AssetBundle>\r\n"
    "\t</AssetBundles>\r\n"
    "</Index>";

// Must stay in step with kGolden. The values reach the writer's special cases: characters that
// need XML escapes, a backslash path that is kept as it is, and optional parts left unset, which
// are then not written.
std::shared_ptr<Index> Sample() {
    auto index = Index::CreateInstance();
    index->m_filename = "packA";
    index->m_buildTag = "b&42";
    index->m_strippedIndexHash = "5e";
    auto a = std::make_shared<Index::AssetBundle>();
    a->m_filename = "a";
    a->m_type = Index::AssetBundle::Type::Asset;
    a->m_isCompressed = true;
    // Larger than a signed 32-bit integer can hold (2147483647), so a narrowed size would show in
    // the golden text.
    a->m_size = 3000000000;
    a->m_contentHash = "80ff0001";
    a->m_urls = std::vector<OptionalString>{"../bundles/a.bundle", "mirror/a.bundle"};
    a->m_assets->push_back({"Assets\\UI\\Window.prefab", "g1", "h1"});
    a->m_assets->push_back({"Assets/UI/<odd> \"name\"", "g2", std::nullopt});
    auto s = std::make_shared<Index::AssetBundle>();
    s->m_filename = "s";
    s->m_type = Index::AssetBundle::Type::Scene;
    index->m_assetBundles->push_back(a);
    index->m_assetBundles->push_back(s);
    return index;
}

TEST(IndexTest, WritesTheGoldenFormAndReadsItBack) {
    // Save, load and save again must give the same bytes, so reading neither loses nor adds
    // anything that the writer would show.
    EXPECT_EQ(Index::SaveInstance(*Sample()), kGolden);
    auto read = Index::LoadInstance(kGolden);
    ASSERT_TRUE(read);
    EXPECT_EQ(Index::SaveInstance(*read), kGolden);
    EXPECT_EQ(read->ToString(), "AssetBundlesIndex(packA, 2)");
    EXPECT_EQ((*read->m_assetBundles)[0]->Size(), 3000000000);
    // Without a Urls element the list reads back as null, not as an empty list. An empty asset
    // list differs: it is written as an Assets element.
    EXPECT_FALSE((*read->m_assetBundles)[1]->m_urls);
    EXPECT_EQ(Index::SaveInstance(*Index::CreateInstance()),
              "<Index Filename=\"index\">\r\n\t<AssetBundles />\r\n</Index>");
}

TEST(IndexTest, ReadsSchemaNamespacesAndMissingParts) {
    // The XML declaration and the unused namespace declarations are accepted, and a missing
    // AssetBundles element gives an empty list rather than a null one.
    auto read = Index::LoadInstance(
        "<?xml version=\"1.0\"?><Index xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" Filename=\"p\"/>");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_filename, "p");
    ASSERT_TRUE(read->m_assetBundles);
    EXPECT_TRUE(read->m_assetBundles->empty());
    EXPECT_EQ(RTUtils::LoadIndex("<Index/>")->ToString(), "AssetBundlesIndex(index, 0)");
    // These are a wrong root, an unclosed element, empty input, an unknown Type and a Size that is
    // no number. Only the presence of an error is checked, not its wording.
    for (const char* bad :
         {"<NotIndex/>", "<Index>", "",
          "<Index><AssetBundles><AssetBundle "
          "Type=\"Other\"/></AssetBundles></Index>",
          "<Index><AssetBundles><AssetBundle Size=\"x\"/></AssetBundles></Index>"})
        EXPECT_FALSE(ErrorOf([&] { Index::LoadInstance(bad); }).empty()) << bad;
}

// LoadInstance accepts a bundle without URLs, as the golden form shows; the same bundle is refused
// here because LoadIndex adds its own checks after parsing.
TEST(IndexTest, RunTimeChecksOfTheBundles) {
    const std::string xsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    // The xsi prefix has to be declared on the root, since some inner parts use xsi:nil to make a
    // value null.
    auto bundles = [&](const std::string& inner) {
        return "<Index " + xsi + "><AssetBundles>" + inner + "</AssetBundles></Index>";
    };
    auto urls = [&](const std::string& url) {
        return bundles("<AssetBundle><Urls><URL>" + url + "</URL></Urls></AssetBundle>");
    };
    struct Case {
        std::string document;
        std::string message;
    };
    // Messages are compared whole, with the path of the entry at fault. A nil AssetBundles element
    // gives a null list and is refused, whereas one left out gives an empty list and is accepted.
    const Case cases[] = {
        {"<Index " + xsi + "><AssetBundles xsi:nil=\"true\"/></Index>",
         "Index.m_assetBundles may not be null"},
        {bundles("<AssetBundle xsi:nil=\"true\"/>"), "Index.m_assetBundles[0] may not be null"},
        {bundles("<AssetBundle/>"), "Index.m_assetBundles[0].m_urls may not be null"},
        {bundles("<AssetBundle><Urls/></AssetBundle>"),
         "Index.m_assetBundles[0].m_urls may not be empty"},
        {urls("./"), "Index.m_assetBundles[0].m_urls[0] may not contain empty bundle file name"},
        {urls("bundles/"),
         "Index.m_assetBundles[0].m_urls[0] may not contain empty bundle file name"},
        {urls("a/../../x"),
         "Index.m_assetBundles[0].m_urls[0] must name a file below the pack's folder: a/../../x"},
        {urls("a\\..\\x"),
         "Index.m_assetBundles[0].m_urls[0] must name a file below the pack's folder: a\\..\\x"},
        {urls("a//b"),
         "Index.m_assetBundles[0].m_urls[0] must name a file below the pack's folder: a//b"},
        // Two folders, one device file: refused, naming both entries.
        {bundles("<AssetBundle><Urls><URL>x/a.bundle</URL></Urls></AssetBundle>"
                 "<AssetBundle><Urls><URL>b.bundle</URL></Urls></AssetBundle>"
                 "<AssetBundle><Urls><URL>y/a.bundle?v=2</URL></Urls></AssetBundle>"),
         "Index.m_assetBundles[2].m_urls[0] has the local file name a.bundle of "
         "Index.m_assetBundles[0]: y/a.bundle?v=2"},
        {bundles("<AssetBundle><Urls><URL>./a.bundle</URL></Urls></AssetBundle>"
                 "<AssetBundle><Urls><URL>a.bundle</URL></Urls></AssetBundle>"),
         "Index.m_assetBundles[1].m_urls[0] has the local file name a.bundle of "
         "Index.m_assetBundles[0]: a.bundle"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { RTUtils::LoadIndex(c.document); }), c.message) << c.document;

    // Leading "../" and "/" are accepted and dropped from the file name. Each bundle gives one
    // name, that of its first URL, so "../x/../y" adds nothing to the result.
    auto good = RTUtils::LoadIndex(
        bundles("<AssetBundle><Urls><URL>../bundles/a.bundle</URL><URL>../x/../y</URL></Urls>"
                "</AssetBundle><AssetBundle><Urls><URL>/b.bundle</URL></Urls></AssetBundle>"));
    EXPECT_EQ(RTUtils::BundleFileNamesFrom(*good),
              (std::vector<std::string>{"bundles/a.bundle", "b.bundle"}));
}

TEST(IndexTest, DuplicatesWithAndWithoutStripping) {
    auto source = Sample();
    (*source->m_assetBundles)[1]->m_urls.reset();
    auto copy = Index::DuplicateInstance(source.get());
    // Set by hand so that the comparison does not depend on whether the copy carried this hash
    // over; the other written parts must match by themselves.
    copy->m_strippedIndexHash = "5e";
    EXPECT_EQ(Index::SaveInstance(*copy), Index::SaveInstance(*source));
    EXPECT_FALSE((*copy->m_assetBundles)[1]->m_urls); // a null array stays null

    // Stripping drops the build tag, the index hash, sizes, content hashes, URLs and asset hashes.
    // File names, types, the compressed flag and asset GUIDs stay.
    auto stripped = Index::DuplicateAndStripInstance(source.get());
    EXPECT_EQ(
        Index::SaveInstance(*stripped),
        "<Index Filename=\"packA\">\r\n\t<AssetBundles>\r\n"
        "\t\t<AssetBundle Filename=\"a\" Type=\"Asset\" Compressed=\"true\">\r\n"
        "\t\t\t<Assets>\r\n"
        "\t\t\t\t<Asset Filename=\"Assets\\UI\\Window.prefab\" GUID=\"g1\" />\r\n"
        "\t\t\t\t<Asset Filename=\"Assets/UI/&lt;odd&gt; &quot;name&quot;\" GUID=\"g2\" />\r\n"
        "\t\t\t</Assets>\r\n\t\t</AssetBundle>\r\n"
        "\t\t<AssetBundle Filename=\"s\" Type=\"Scene\">\r\n\t\t\t<Assets />\r\n"
        "\t\t</AssetBundle>\r\n\t</AssetBundles>\r\n</Index>");
    EXPECT_FALSE(Index::DuplicateInstance(nullptr));
}

TEST(RTUtilsTest, HashesAndVersions) {
    struct Case {
        OptionalString hash;
        std::int32_t version;
    };
    // The bytes are folded by XOR in groups of four and the top bit is cleared, so a version is
    // never negative. For nine bytes: 00010203 ^ 04050607 = 04040404, and the last byte 08 goes in
    // at the high end, giving 0C040404. 80FF0001 loses its top bit and becomes 00FF0001.
    const Case cases[] = {
        {std::nullopt, 0},
        {"", 0},
        {"abc", 0},      // one byte
        {"zz00aa11", 0}, // not hexadecimal
        {"80FF0001", 0x00FF0001},
        {"000102030405060708", 0x0C040404},
        {"ffffffff", 0x7FFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RTUtils::HashToVersion(c.hash), c.version) << c.hash.value_or("(null)");
    // Digits are taken in pairs in either case, and an odd last digit is dropped: 0a, Ff, and the
    // 1 is left over.
    EXPECT_EQ(RTUtils::HashToBytes("0aFf1"), (std::vector<std::uint8_t>{0x0a, 0xff}));
    EXPECT_EQ(RTUtils::HashToBytes(""), std::nullopt);
    // HashToBytes throws on a digit that is not hexadecimal, whereas HashToVersion answers 0 for
    // such a hash.
    EXPECT_FALSE(ErrorOf([] { RTUtils::HashToBytes("0g"); }).empty());
    EXPECT_TRUE(RTUtils::IsHash("09AFaf"));
    EXPECT_FALSE(RTUtils::IsHash("09ag"));
    EXPECT_FALSE(RTUtils::IsHash(""));

    // Each part is read up to its first character that is no digit, so "1p2" gives 1, "12b" gives
    // 12 and "x" gives 0. Fewer than three parts is an error.
    EXPECT_EQ(RTUtils::ParseOndraVersion("4.6.1p2"), (RTUtils::Version{4, 6, 1}));
    EXPECT_EQ(RTUtils::ParseOndraVersion("3.x.12b"), (RTUtils::Version{3, 0, 12}));
    EXPECT_FALSE(ErrorOf([] { RTUtils::ParseOndraVersion("4.6"); }).empty());
    // The limit is 3.5.6, included, and the parts are compared in order: 4.0.0 passes despite its
    // lower minor and patch, and 3.4.9 fails although 9 is more than 6.
    EXPECT_TRUE(RTUtils::UncompressedAssetBundlesAllowed({3, 5, 6}));
    EXPECT_TRUE(RTUtils::UncompressedAssetBundlesAllowed({4, 0, 0}));
    EXPECT_FALSE(RTUtils::UncompressedAssetBundlesAllowed({3, 5, 5}));
    EXPECT_FALSE(RTUtils::UncompressedAssetBundlesAllowed({3, 4, 9}));

    // Folder and extension are dropped and the name is lowered, while the fixed ending keeps its
    // capitals.
    EXPECT_EQ(RTUtils::IndexAssetName("Packs/Agents_HD.bundle"),
              "agents_hd_VornAssetBundlesIndexContainer.xml");
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::AssetBundlePacks::Tests
