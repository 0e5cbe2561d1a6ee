// The type trees of materials, shaders and the script mapper, node by node.
#include "Serialize/TransferFlags.h"
#include "Serialize/TypeTree.h"
#include "Serialize/TypeTreeBuilder.h"
#include "ShaderAssetWorld.h"
#include "Shaders/ScriptMapper.h"

#include <gtest/gtest.h>

namespace {

using namespace shader_test;

// "depth type name" per node, with the version when not 1 and "align" / "compact" flags.
void Dump(const TypeTree& node, int depth, std::vector<std::string>& out) {
    // One space per level puts the nesting into the text, so comparing flat lists of lines also
    // compares the shape of the trees. The root at depth 0 has no indent.
    std::string line = std::string(size_t(depth), ' ') + node.m_Type + " " + node.m_Name;
    if (node.m_Version != 1)
        line += " v" + std::to_string(node.m_Version);
    // The two flags are tested separately and in a fixed order, so a node with both would read
    // "align compact".
    if (node.m_MetaFlag & kMetaAlignBytes)
        line += " align";
    if (node.m_MetaFlag & kMetaCompactNode)
        line += " compact";
    out.push_back(line);
    // A parent is written before its children, and the children in stored order, so a reordered
    // field fails the comparison too.
    for (const TypeTree& child : node.m_Children)
        Dump(child, depth + 1, out);
}

template <class T> std::vector<std::string> TreeOf(T& object) {
    TypeTree tree;
    TypeTreeBuilder builder(0, tree, &object, sizeof(T));
    // The object describes itself by running its own transfer against the builder, which fills the
    // local tree. The tree must therefore be dumped after this call.
    object.TransferTypeTree(builder);
    std::vector<std::string> lines;
    Dump(tree, 0, lines);
    return lines;
}

// Lines of the tree from the first one starting with `from` (after the named-object part).
std::vector<std::string> From(const std::vector<std::string>& lines, const std::string& from) {
    // This is a prefix test, and the leading space in the pattern fixes the depth: " string
    // m_Script" cannot match a line indented by two spaces.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(from, 0) == 0)
            return std::vector<std::string>(lines.begin() + long(i), lines.end());
    // With no match the list is empty, so the comparison with a non-empty expectation fails
    // cleanly.
    return {};
}

class TypeTrees : public ShaderWorldTest {};

TEST_F(TypeTrees, Material) {
    auto* m = CreateObjectOfClass<Ondra::Material>(Ondra::Material::kClassID);
    const std::vector<std::string> lines = TreeOf(*m);
    // The root is checked on its own because the later comparison starts at m_Shader and drops
    // everything before it.
    EXPECT_EQ(lines[0], "Material Base v3");
    // Containers unfold to an Array node with a size and a data child, and map entries are pairs
    // of first and second. The align flag sits on the string node, not on its characters, while
    // the compact flag appears on vectors and colours as well as on their floats.
    const std::vector<std::string> expected = {
        " PPtr<Shader> m_Shader",
        "  int m_FileID",
        "  int m_PathID",
        " vector m_ShaderKeywords",
        "  Array Array",
        "   int size",
        "   string data align",
        "    Array Array",
        "     int size",
        "     char data",
        " int m_CustomRenderQueue",
        " OndraPropertySheet m_SavedProperties v2",
        "  map m_TexEnvs",
        "   Array Array",
        "    int size",
        "    pair data",
        "     FastPropertyName first",
        "      string name align",
        "       Array Array",
        "        int size",
        "        char data",
        "     OndraTexEnv second",
        "      PPtr<Texture> m_Texture",
        "       int m_FileID",
        "       int m_PathID",
        "      Vector2f m_Scale compact",
        "       float x compact",
        "       float y compact",
        "      Vector2f m_Offset compact",
        "       float x compact",
        "       float y compact",
        "  map m_Floats",
        "   Array Array",
        "    int size",
        "    pair data",
        "     FastPropertyName first",
        "      string name align",
        "       Array Array",
        "        int size",
        "        char data",
        "     float second",
        "  map m_Colors",
        "   Array Array",
        "    int size",
        "    pair data",
        "     FastPropertyName first",
        "      string name align",
        "       Array Array",
        "        int size",
        "        char data",
        "     ColorRGBA second compact",
        "      float r compact",
        "      float g compact",
        "      float b compact",
        "      float a compact",
    };
    // The tail runs to the end of the tree, so a field added after m_SavedProperties also fails
    // here.
    EXPECT_EQ(From(lines, " PPtr<Shader> m_Shader"), expected);
}

TEST_F(TypeTrees, ShaderAndScriptMapper) {
    auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
    // A pointer element unfolds to a file ID and a path ID under data, just as a single pointer
    // field does. The closing bool carries the align flag itself.
    const std::vector<std::string> expected = {
        " string m_Script align",
        "  Array Array",
        "   int size",
        "   char data",
        " string m_PathName align",
        "  Array Array",
        "   int size",
        "   char data",
        " vector m_Dependencies",
        "  Array Array",
        "   int size",
        "   PPtr<Shader> data",
        "    int m_FileID",
        "    int m_PathID",
        " bool m_ShaderIsBaked align",
    };
    EXPECT_EQ(From(TreeOf(*shader), " string m_Script"), expected);

    auto* mapper = CreateObjectOfClass<ScriptMapper>(ScriptMapper::kClassID);
    // Here the map key is the pointer and the value is the string, so the pointer's two IDs come
    // under first and the align flag falls on second.
    const std::vector<std::string> mapperLines = {
        " NameToObjectMap m_Shaders",
        "  map m_ObjectToName",
        "   Array Array",
        "    int size",
        "    pair data",
        "     PPtr<Shader> first",
        "      int m_FileID",
        "      int m_PathID",
        "     string second align",
        "      Array Array",
        "       int size",
        "       char data",
    };
    // The prefix only finds the starting line; the field name after it is still checked by the
    // full comparison.
    EXPECT_EQ(From(TreeOf(*mapper), " NameToObjectMap"), mapperLines);
}

} // namespace
