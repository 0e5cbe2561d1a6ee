// The built-in shader texts: they parse for both OpenGL ES targets, keep the program of
// each target, and build into supported shaders.
#include "ShaderAssetWorld.h"
#include "Shaders/Glazework/ParseTree.h"
#include "Shaders/Glazework/RuntimeShader.h"
#include "Shaders/Glazework/ShaderBuild.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace shader_test;

// A file that cannot be opened gives an empty string, so a caller has to check for that to tell a
// wrong path from a parse failure.
std::string ReadBuiltin(const char* name) {
    std::ifstream file(std::string(TARNWICK_BUILTIN_SHADERS_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class BuiltinShaders : public ShaderWorldTest {};

TEST_F(BuiltinShaders, ParseForEachTarget) {
    struct Case {
        const char* file;
        const char* name;
    };
    const Case cases[] = {{"Internal-ErrorShader.shader", "Hidden/InternalErrorShader"},
                          {"Internal-Clear.shader", "Hidden/InternalClear"}};
    for (const Case& c : cases) {
        const std::string text = ReadBuiltin(c.file);
        ASSERT_FALSE(text.empty()) << c.file;
        for (int target : {8, 11}) {
            ShaderErrors errors;
            auto tree = Glazework::ParseShaderText(text.data(), text.size(), target, errors);
            // ASSERT ends the test here, because the checks below read through the tree; the
            // EXPECT lines let the other cases run on.
            ASSERT_NE(tree, nullptr) << c.file;
            EXPECT_TRUE(errors.Entries().empty()) << c.file;
            EXPECT_EQ(tree->name, c.name);
            EXPECT_TRUE(tree->fallbackOff);
            ASSERT_EQ(tree->subShaders.size(), 2u);
            const auto& pass =
                static_cast<const Glazework::ParserPass&>(*tree->subShaders[0]->passes[0]);
            ASSERT_NE(pass.programs[1], nullptr);
            // Target 8 drops the "gles3 " sub-program; 11 has no platform word and keeps both.
            EXPECT_EQ(pass.programs[1]->subPrograms.size(), target == 8 ? 1u : 2u) << c.file;
        }
        // The first half checks the parse tree alone; this takes the same text through a full
        // build for the test device.
        Shader* shader = MakeShader(text);
        EXPECT_TRUE(shader->IsSupported()) << c.file;
        EXPECT_STREQ(shader->GetName(), c.name);
    }
}

TEST_F(BuiltinShaders, TheErrorShaderIsTheDefaultShader) {
    // The texts are put in place before the first GetDefaultShader call, which fetches the shader
    // and makes its form the shared one.
    g_Builtins->texts["Internal-ErrorShader.shader"] = ReadBuiltin("Internal-ErrorShader.shader");
    g_Builtins->texts["Internal-Clear.shader"] = ReadBuiltin("Internal-Clear.shader");
    Shader* def = GetDefaultShader();
    ASSERT_NE(def, nullptr);
    EXPECT_STREQ(def->GetName(), "Hidden/InternalErrorShader");
    ASSERT_NE(GetClearShader(), nullptr);
    EXPECT_STREQ(GetClearShader()->GetName(), "Hidden/InternalClear");
    // A shader with no sub-shaders cannot run and falls back to the error form. It is made after
    // the default shader, since before that the shared form would be null. Comparing pointers
    // shows that the form is shared and not copied.
    Shader* broken = MakeShader("Shader \"Broken\" { }");
    EXPECT_EQ(broken->GetRuntimeShader(), def->GetRuntimeShader());
}

} // namespace
