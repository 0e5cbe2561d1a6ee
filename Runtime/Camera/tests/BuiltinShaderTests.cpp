// The engine's own shader texts scan without errors and name what the camera code looks up.

#include "Shaders/Glazework/Lexer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened gives an empty string rather than an error, which is why the test
// asserts on emptiness before scanning.
std::string ReadShader(const std::string& name) {
    std::ifstream in(std::string(ONDRA_CAMERA_SHADERS_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(BuiltinShaders, EveryTextScansAndCarriesItsName) {
    struct Case {
        const char* file;
        const char* name;
        // Checked both ways: true demands a RenderType token, false demands that there is none.
        bool renderType;
    };
    for (const Case c :
         {Case{"BlitCopy.shader", "Hidden/BlitCopy", false},
          Case{"Camera-DepthTexture.shader", "Hidden/Camera-DepthTexture", true},
          Case{"Camera-DepthNormalTexture.shader", "Hidden/Camera-DepthNormalTexture", true},
          Case{"Internal-GUITexture.shader", "Hidden/Internal-GUITexture", false}}) {
        const std::string text = ReadShader(c.file);
        ASSERT_FALSE(text.empty()) << c.file;
        ShaderErrors errors;
        Glazework::GlazeworkLexer lexer(errors);
        lexer.BeginText(text.c_str(), text.size());
        int tokens = 0;
        bool sawName = false, sawRenderType = false;
        // The cap of 100000 tokens ends the loop even if the lexer does not reach its end token,
        // so a scanning error fails the test instead of hanging it.
        for (int token = lexer.NextToken(); token != Glazework::kTokEnd && tokens < 100000;
             token = lexer.NextToken(), ++tokens) {
            const std::string& value = lexer.Value().text;
            // Compares whole token texts, so a name that is only part of a longer token does not
            // count.
            sawName |= value == c.name;
            sawRenderType |= value == "RenderType";
        }
        lexer.EndText();
        EXPECT_FALSE(errors.HasErrors()) << c.file;
        EXPECT_GT(tokens, 10) << c.file;
        EXPECT_TRUE(sawName) << c.file;
        EXPECT_EQ(sawRenderType, c.renderType) << c.file;
    }
}

} // namespace
