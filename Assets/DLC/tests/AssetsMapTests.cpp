/*
 * Checks how the assets map turns XML documents into pack names, sizes, paths and error messages,
 * and what it remembers between calls. The fixture parses two documents in a fixed order, because
 * where both declare the same pack, a lookup by plain name takes the first one. Answers are cached
 * by name, so the order of calls inside a test is part of what it checks, and ResetCache marks
 * where fresh lookups begin. The parse tests build maps of their own to cover rejected input,
 * saving and entries added by hand.
 */
#include "DLC/AssetsMap.h"

#include "ferrox/runtime/Exception.h"

#include <gtest/gtest.h>

namespace Vorn::ClientKit::DLC::Tests {
namespace TARNWICK_TEST_UNIT {

// The message of the script exception f raises, or "" when it raises none.
template <class F> std::string ErrorOf(F&& f) {
    // Only script exceptions are caught. Any other type escapes and fails the test, so the error
    // cases also check that bad input is reported as a script exception.
    try {
        f();
    } catch (const ferrox::ScriptException& e) {
        return ferrox::ExceptionMessage(e.Get());
    }
    return "";
}

// The XML declaration follows the opening quote directly because XML allows nothing before it, not
// even a line break.
constexpr const char* kClientMap = R"(<?xml version="1.0" encoding="utf-8"?>
<AssetsMap>
  <!-- the client's packs -->
  <Pack name="ui_pack" hash="c1" size="1000">
    <Folder name="ui/icons">
      <Atlas name="icons_atlas">
        <Texture name="T" ext=".png" />
        <Texture name="gold" ext=".png"><Sprite name="hidden" /></Texture>
      </Atlas>
    </Folder>
    <Bundle name="ui_bundle"><Prefab name="Window" ext=".prefab" /></Bundle>
  </Pack>
  <Pack name="shared" hash="aa" size="10" />
</AssetsMap>)";

// Built to collide with the client map: "shared" comes back with another hash, and two more
// textures are named T. The sets overlap, nest and form a loop, so duplicates and cycles are both
// met during resolution.
constexpr const char* kContentMap = R"(<AssetsMap>
  <Pack name="shared" hash="bb" size="20" />
  <Pack name="my_pack" hash="3fa9" size="77">
    <Folder name="a"><Texture name="T" ext=".png" /></Folder>
  </Pack>
  <Pack name="other_pack" hash="0f" size="5">
    <Folder name="b"><Texture name="T" ext=".png" /></Folder>
  </Pack>
  <Set name="dlc_background_fue">
    <Pack name="my_pack" />
    <Set name="nested" />
    <Pack name="ui_pack" />
  </Set>
  <Set name="nested">
    <Pack name="other_pack" />
    <Pack name="my_pack" />
    <Set name="deeper" />
  </Set>
  <Set name="deeper"><Pack name="ui_pack" /><Pack name="other_pack" /></Set>
  <Group name="group"><Folder name="g"><Texture name="loose" /></Folder></Group>
  <Set name="only_refs"><Pack name="nowhere" /></Set>
  <Bundle name="loose_bundle" />
  <Set name="loop_a"><Set name="loop_b" /><Pack name="shared" /></Set>
  <Set name="loop_b"><Set name="loop_a" /></Set>
</AssetsMap>)";

class AssetsMapTest : public ::testing::Test {
protected:
    // The client map must come first, as the tests expect its "shared" to win. GoogleTest builds a
    // new fixture for each test, so cached answers do not leak from one test to the next.
    void SetUp() override { map.ParseMaps({kClientMap, kContentMap}); }
    AssetsMap map;
};

TEST_F(AssetsMapTest, TheClientMapsDeclarationWins) {
    EXPECT_EQ(map.ResolvePackHash("shared"), "aa");
    EXPECT_EQ(map.GetPackSize("shared_aa"), 10);
    EXPECT_EQ(map.GetPackSize("shared_bb"), 20); // both are listed
    // Document order, client map first. Sets, groups and the bundle outside packs add nothing
    // here.
    EXPECT_EQ(map.AllPacksWithHashedName(),
              (Strings{"ui_pack_c1", "shared_aa", "shared_bb", "my_pack_3fa9", "other_pack_0f"}));
}

TEST_F(AssetsMapTest, ResolvesPacksOfAssetsGroupsAndSets) {
    struct Case {
        AssetType type;
        std::string name;
        OptionalString context;
        Strings packs;
    };
    // Sets are walked depth first. For dlc_background_fue, my_pack comes first, then "nested" adds
    // other_pack and repeats my_pack, then "deeper" adds ui_pack; the direct ui_pack at the end is
    // already known. For loop_a, the way through loop_b leads back to loop_a and adds nothing,
    // which leaves "shared".
    const Case cases[] = {
        {AssetType::Pack, "my_pack", std::nullopt, {"my_pack"}},
        {AssetType::Prefab, "Window", std::nullopt, {"ui_pack"}},
        {AssetType::Atlas, "icons_atlas", std::nullopt, {"ui_pack"}},
        // Members of the set and its nested groups, each once, in first-seen order.
        {AssetType::Set, "dlc_background_fue", std::nullopt, {"my_pack", "other_pack", "ui_pack"}},
        {AssetType::Set, "deeper", std::nullopt, {"ui_pack", "other_pack"}},
        // A set naming a set that names it again ends.
        {AssetType::Set, "loop_a", std::nullopt, {"shared"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.ResolvePacks(c.type, c.name, c.context), c.packs) << c.name;
    EXPECT_EQ(map.ResolvePacksWithHashedName(AssetType::Set, "deeper", std::nullopt),
              (Strings{"ui_pack_c1", "other_pack_0f"}));
}

TEST_F(AssetsMapTest, ResolutionErrors) {
    struct Case {
        AssetType type;
        std::string name;
        std::string message;
    };
    // The message names the entry that failed, which need not be the one asked for: the set
    // only_refs exists, but its member Pack.nowhere does not.
    const Case cases[] = {
        {AssetType::Pack, "nowhere", "Cannot find asset declaration: Pack.nowhere"},
        {AssetType::Set, "only_refs", "Cannot find asset declaration: Pack.nowhere"},
        {AssetType::Prefab, "Missing", "Cannot find asset declaration: Prefab.Missing"},
        {AssetType::Bundle, "loose_bundle",
         "This kind of asset cannot be declared out of pack: Bundle.loose_bundle.@"},
        // Children of a leaf are kept but never found.
        {AssetType::Sprite, "hidden", "Cannot find asset declaration: Sprite.hidden"},
        // A group outside packs holds a texture outside packs.
        {AssetType::Group, "group",
         "This kind of asset cannot be declared out of pack: Texture.loose.@"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { map.ResolvePacks(c.type, c.name, std::nullopt); }), c.message)
            << c.name;
    ASSERT_TRUE(map.Entries()[0]->childs);
    // Without an underscore there is no hash to split off. Only the failure is checked here, not
    // its wording.
    EXPECT_EQ(ErrorOf([&] { map.GetPackSize("nounderscore"); }).empty(), false);
    EXPECT_EQ(ErrorOf([&] { map.Compile(); }), "Asset map compilation is used only in build time");
}

TEST_F(AssetsMapTest, ShortNamesMatchFullPathsWithAnySeparator) {
    // A short name may be any tail of the full path, with or without the extension. "T.png" fits
    // three textures, and the first declared, in ui/icons, is the answer.
    for (const char* shortName : {"ui/icons/T", "icons/T", "T.png", "ui\\icons\\T.png"})
        EXPECT_EQ(map.ResolveAssetPath(shortName), "ui/icons/T.png") << shortName;
    EXPECT_EQ(map.ResolveAssetPath("a/T"), "a/T.png");
    // The answer uses forward slashes whichever separator was asked with.
    EXPECT_EQ(map.ResolveAssetPath("b\\T.png"), "b/T.png");
    EXPECT_EQ(map.ResolveAssetPath("absent"), std::nullopt);
    EXPECT_EQ(map.ResolveAtlass("gold", std::nullopt), "icons_atlas");
    EXPECT_EQ(map.ResolveAtlass("a/T", std::nullopt), std::nullopt); // not in an atlas
    // Lists direct children by plain name, in declared order.
    EXPECT_EQ(map.ListAssetChilds(AssetType::Set, "deeper", std::nullopt),
              (Strings{"ui_pack", "other_pack"}));
    EXPECT_EQ(map.ListAssetChilds(AssetType::Group, "group", std::nullopt), Strings{"g"});
    // An unknown name gives an empty list here, whereas ResolvePacks raises an error.
    EXPECT_EQ(map.ListAssetChilds(AssetType::Group, "absent", std::nullopt), Strings{});
}

TEST_F(AssetsMapTest, AmbiguityAppearsOnlyAfterResetCache) {
    // Before the reset the bare name quietly resolves to its first declaration, although three
    // textures share it. A folder in the name, as in "a/T", picks out one of the others.
    EXPECT_EQ(map.ResolvePacks(AssetType::Texture, "T", std::nullopt), Strings{"ui_pack"});
    EXPECT_EQ(map.ResolvePacks(AssetType::Texture, "a/T", std::nullopt), Strings{"my_pack"});
    EXPECT_EQ(map.ResolvePacks(AssetType::Texture, "b/T", std::nullopt), Strings{"other_pack"});
    // With the remembered answers gone, "T" is looked up afresh, matches three textures and has no
    // context to choose between them.
    map.ResetCache();
    EXPECT_EQ(ErrorOf([&] { map.ResolvePacks(AssetType::Texture, "T", std::nullopt); }),
              "Ambiguity while resolving asset in assets map: Texture.T.@");
    // Naming a pack as context narrows the match to one, and that answer is then stored under "T".
    EXPECT_EQ(map.ResolvePacks(AssetType::Texture, "T", "other_pack"), Strings{"other_pack"});
    // The cache is keyed by the name alone.
    EXPECT_EQ(map.ResolvePacks(AssetType::Texture, "T", "my_pack"), Strings{"other_pack"});
}

TEST_F(AssetsMapTest, HashedNamesSplitAtTheLastUnderscore) {
    // Pack names may contain underscores themselves: the last one splits this into "my_pack" and
    // "3fa9", while the first would give "my" and "pack_3fa9", which match no pack.
    EXPECT_EQ(map.GetPackSize("my_pack_3fa9"), 77);
    // The hash must match as well as the name.
    EXPECT_FALSE(ErrorOf([&] { map.GetPackSize("my_pack_ffff"); }).empty());
}

TEST(AssetsMapParseTest, BadDocumentsFailAndKeepEarlierEntries) {
    struct Case {
        const char* document;
        std::string message; // "" : any message
    };
    // In order: a size above the 32-bit limit of 2147483647, a number with trailing text, a flag
    // that is no boolean, a missing name, an unknown element, stray text, a CDATA section, an
    // unclosed element, an empty document, and a document type with an external entity.
    const Case cases[] = {
        {"<AssetsMap><Pack name=\"p\" size=\"3000000000\"/></AssetsMap>", ""},
        {"<AssetsMap><Pack name=\"p\" size=\"12x\"/></AssetsMap>", ""},
        {"<AssetsMap><Pack name=\"p\" baked=\"yes\"/></AssetsMap>", ""},
        {"<AssetsMap><Pack hash=\"1\"/></AssetsMap>",
         "Couldn't find name definition for asset node: Pack"},
        {"<AssetsMap><Box name=\"p\"/></AssetsMap>", ""},
        {"<AssetsMap>stray<Pack name=\"p\"/></AssetsMap>", ""},
        {"<AssetsMap><![CDATA[x]]></AssetsMap>", ""},
        {"<AssetsMap><Pack name=\"p\">", ""},
        {"", ""},
        {"<!DOCTYPE m [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><AssetsMap>&e;</AssetsMap>", ""},
    };
    for (const Case& c : cases) {
        // A new map for each case, so what one bad document leaves behind cannot affect the next.
        AssetsMap map;
        map.ParseMap("<AssetsMap><Pack name=\"kept\" hash=\"1\" size=\"3\"/></AssetsMap>");
        const std::string message = ErrorOf([&] { map.ParseMap(c.document); });
        EXPECT_FALSE(message.empty()) << c.document;
        if (!c.message.empty()) {
            EXPECT_EQ(message, c.message);
        }
        // The entry parsed before the failure must still resolve, so a failed parse may not clear
        // the map.
        EXPECT_EQ(map.GetPackSize("kept_1"), 3);
    }
}

TEST(AssetsMapParseTest, CommentsAndAttributesRoundTrip) {
    // The root is called Root here, not AssetsMap, and is still accepted.
    const char* document =
        R"(<Root><!-- c --><Pack name="p&amp;q" hash="h" size="2147483647" split="3">
      <Bundle name="b" baked="TRUE" precompiled="false"><Text name="t" ext=".txt"/></Bundle></Pack>
      <Group name="empty"></Group><Group name="blank">
      </Group><Group name="commented"><!-- none yet --></Group></Root>)";
    AssetsMap map(document);
    const auto& pack = *map.Entries()[0];
    EXPECT_EQ(pack.name, "p&q");
    // The largest 32-bit signed value is still accepted; the rejected size in the test above lies
    // beyond it.
    EXPECT_EQ(pack.size, 2147483647);
    EXPECT_EQ(pack.split, 3);
    // Flags are read without regard to case.
    EXPECT_TRUE((*pack.childs)[0]->isBaked);
    EXPECT_FALSE((*pack.childs)[0]->isPrecompiled);
    EXPECT_FALSE(map.Entries()[1]->childs); // no child nodes: no list
    EXPECT_FALSE(map.Entries()[2]->childs); // whitespace is no node
    ASSERT_TRUE(map.Entries()[3]->childs);  // a comment is a node, though it is no entry
    EXPECT_TRUE(map.Entries()[3]->childs->empty());
    const std::string saved = map.SaveToXml();
    AssetsMap again(saved);
    // Compares two saved texts rather than the input, because saving normalises: "TRUE" becomes
    // "true".
    EXPECT_EQ(again.SaveToXml(), saved);
    EXPECT_NE(saved.find("<Pack name=\"p&amp;q\" hash=\"h\" size=\"2147483647\" split=\"3\">"),
              std::string::npos);
    // The tag closes right after baked, so a flag that is false is left out when saving.
    EXPECT_NE(saved.find("<Bundle name=\"b\" baked=\"true\">"), std::string::npos);
}

TEST(AssetsMapParseTest, AddedEntriesAreSeenAfterResetCache) {
    AssetsMap map("<AssetsMap/>");
    auto entry = std::make_shared<AssetsMap::Entry>();
    entry->type = AssetType::Pack;
    entry->name = "late";
    entry->hash = "9";
    map.AddEntry(entry);
    // AddEntry alone does not make the pack resolvable; callers must follow it with ResetCache.
    EXPECT_FALSE(ErrorOf([&] { map.ResolvePacks(AssetType::Pack, "late", std::nullopt); }).empty());
    map.ResetCache();
    EXPECT_EQ(map.ResolvePacksWithHashedName(AssetType::Pack, "late", std::nullopt),
              Strings{"late_9"});
    // Unlike ResetCache, Reset drops the entries themselves, both parsed and added.
    map.Reset();
    EXPECT_TRUE(map.AllPacksWithHashedName().empty());
}

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::ClientKit::DLC::Tests
