// The shader text scanner: token streams per state, literals, comments, lines, directives.
#include "Shaders/Glazework/Lexer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace Glazework;

// Runs short shader texts through a GlazeworkLexer and compares what comes out with values written
// by hand. Scan drives the lexer from BeginText to EndText and keeps each token with its value and
// line; Tokens reduces that to the bare token numbers for the tables. The lexer carries a state
// from one token to the next, so a word's meaning depends on what stands before it, and the order
// of words within a test text matters. Errors gather in the ShaderErrors that the caller passes
// in, which may serve several scans.
struct Scanned {
    int token;
    int integer;
    float number;
    std::string text;
    int line;
};

std::vector<Scanned> Scan(const char* text, ShaderErrors& errors) {
    GlazeworkLexer lexer(errors);
    lexer.BeginText(text, std::strlen(text));
    std::vector<Scanned> out;
    // The cap turns a scanner that never reaches the end into a failed comparison instead of a
    // hanging test. The texts here are far shorter than 1000 tokens.
    for (int i = 0; i < 1000; ++i) {
        const int token = lexer.NextToken();
        if (token == kTokEnd)
            break;
        // The end token is not stored, so the expected counts leave it out. The line is read after
        // the token was scanned, which gives a string that spans lines the number of its last
        // line.
        out.push_back(
            {token, lexer.Value().integer, lexer.Value().number, lexer.Value().text, lexer.Line()});
    }
    lexer.EndText();
    return out;
}

// The error list dies with the call, so cases that go through here check tokens only, not
// messages.
std::vector<int> Tokens(const char* text) {
    ShaderErrors errors;
    std::vector<int> tokens;
    for (const Scanned& s : Scan(text, errors))
        tokens.push_back(s.token);
    return tokens;
}

TEST(Lexer, TokenStreams) {
    struct Case {
        const char* text;
        std::vector<int> tokens;
    };
    // Several cases pin where a token stops: "1e5" is a number and an identifier because exponents
    // are not read, "2Dx" splits after the dimension, and "-1" is one number while "- 1" is two
    // tokens. After ColorMask, "0A5" gives the mask "0A" and then the number 5, but "05" stays a
    // single number.
    const Case cases[] = {
        {"Shader \"A\" { }", {kTokShader, kTokString, '{', '}'}},
        {"subshader SUBSHADER Passes", {kTokSubShader, kTokSubShader, kTokIdent}},
        {"ZTest LEqual ZWrite Off", {kTokZTest, kTokCompareFunc, kTokZWrite, kTokOff}},
        {"ZTest [_Z] Less", {kTokZTest, kTokPropRef, kTokCompareFunc}},
        {"Blend SrcAlpha OneMinusSrcAlpha", {kTokBlend, kTokBlendFactor, kTokBlendFactor}},
        {"Offset -1, -1", {kTokOffset, kTokNumber, ',', kTokNumber}},
        {"- 1", {'-', kTokNumber}},
        {"1e5", {kTokNumber, kTokIdent}},
        {"2Dx 3d", {kTokTextureDimension, kTokIdent, kTokTextureDimension}},
        {"ColorMask RGB", {kTokColorMaskKeyword, kTokColorMask}},
        {"ColorMask Back", {kTokColorMaskKeyword, kTokCullMode}},
        {"ColorMask 0.5", {kTokColorMaskKeyword, kTokNumber}},
        {"ColorMask 05", {kTokColorMaskKeyword, kTokNumber}},
        {"ColorMask 0A5", {kTokColorMaskKeyword, kTokColorMask, kTokNumber}},
        {"Bind \"Vertex\", vertex", {kTokBind, kTokString, ',', kTokChannel}},
        {"Bind Color", {kTokBind, kTokChannel}},
        {"Fog { Mode Off Color (1,1,1,1) }",
         {kTokFog, '{', kTokMode, kTokFogMode, kTokColor, '(', kTokNumber, ',', kTokNumber, ',',
          kTokNumber, ',', kTokNumber, ')', '}'}},
        {"Fog { } Off", {kTokFog, '{', '}', kTokOff}},
        {"Stencil { Ref 2 Comp Equal Pass Replace }",
         {kTokStencil, '{', kTokRef, kTokNumber, kTokComp, kTokCompareFunc, kTokStencilPass,
          kTokStencilOp, '}'}},
        {"ColorMaterial { } junk AmbientAndDiffuse Pass",
         {kTokColorMaterial, kTokColorMaterialMode, kTokPass}},
        {"SetTexture [_MainTex] { combine texture * primary double }",
         {kTokSetTexture, kTokPropRef, '{', kTokCombine, kTokCombineSource, '*', kTokCombineSource,
          kTokDouble, '}'}},
        {"SetTexture [_T] { TexGen SphereMap }",
         {kTokSetTexture, kTokPropRef, '{', kTokTexGen, kTokTexGenMode, '}'}},
        {"_MainTex (\"Base\", 2D) = \"white\" {}",
         {kTokIdent, '(', kTokString, ',', kTokTextureDimension, ')', '=', kTokString, '{', '}'}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(Lexer, Values) {
    ShaderErrors errors;
    // A texture dimension word selects the texture state, so "Cube" comes last.
    const std::vector<Scanned> s =
        Scan("-1.25 .5 [_Main Tex(x), y.z] Transparent+1 SrcAlphaSaturate RevSub "
             "Cull Front ColorMask GA Bind TexCoord3 ConstantColor Cube",
             errors);
    // The indices below rely on this count. The bracketed name is one token despite its space,
    // parentheses and comma, while "Transparent+1" is three: word, sign and number.
    ASSERT_EQ(s.size(), 16u);
    EXPECT_EQ(s[0].number, -1.25f);
    EXPECT_EQ(s[1].number, 0.5f);
    EXPECT_EQ(s[2].text, "_Main Tex(x), y.z");
    EXPECT_EQ(s[3].text, "Transparent");
    EXPECT_EQ(s[4].token, '+');
    EXPECT_EQ(s[5].number, 1.0f);
    EXPECT_EQ(s[6].integer, 9);
    EXPECT_EQ(s[7].integer, 2);
    EXPECT_EQ(s[9].integer, 1);
    // G counts 4 and A counts 1, so GA is 5. The tables further down give 14 for RGB and 15 for
    // all four letters.
    EXPECT_EQ(s[11].integer, 5);
    // A texture coordinate channel is its number plus 5: TexCoord3 is 8 here, and TexCoord7 is 12
    // in the value table of StateEdges.
    EXPECT_EQ(s[13].integer, 8);
    EXPECT_EQ(s[14].token, kTokBlendFactor);
    EXPECT_EQ(s[14].integer, 1);
    EXPECT_EQ(s[15].integer, 4);
    EXPECT_FALSE(errors.HasErrors());
    const std::vector<Scanned> texture = Scan("SetTexture [_T] { combine previous alpha }", errors);
    // Six tokens, not seven: "alpha" after "previous" makes no token of its own, so index 4 is the
    // combine source and index 5 the closing brace.
    ASSERT_EQ(texture.size(), 6u);
    EXPECT_EQ(texture[4].integer, 4);
}

TEST(Lexer, LinesCommentsAndDirectives) {
    ShaderErrors errors;
    const std::vector<Scanned> s = Scan("a\r\nb\n\rc\rd\ne /* x /* y */ \n z */ f // g\n"
                                        "\"two\nlines\" h\n#LINE 4 2\ni\n#warning careful\nj "
                                        "#error bad thing\nk",
                                        errors);
    ASSERT_EQ(s.size(), 11u);
    const int lines[] = {1, 2, 3, 4, 5, 6, 8, 8, 42, 44, 45};
    for (size_t i = 0; i < s.size(); ++i)
        EXPECT_EQ(s[i].line, lines[i]) << s[i].text;
    // The list holds errors before warnings.
    ASSERT_EQ(errors.Entries().size(), 2u);
    EXPECT_EQ(errors.Entries()[0].message, "bad thing");
    EXPECT_FALSE(errors.Entries()[0].warning);
    EXPECT_EQ(errors.Entries()[1].message, "careful");
    EXPECT_TRUE(errors.Entries()[1].warning);
    EXPECT_EQ(errors.Entries()[1].line, 43);
}

// A "#line" at the largest count (or past it) holds the count there through later line breaks
// of every kind (plain, in a block comment, in a string) instead of overflowing.
TEST(Lexer, LineCountStopsAtTheLargestInt) {
    ShaderErrors errors;
    const std::vector<Scanned> s =
        Scan("#line 99999999999\na\nb /* x\n y \n */ \n\"p\nq\" c\r\nd", errors);
    // Without this an empty scan would skip the loop and pass. The number in the directive is
    // larger than a 32-bit int can hold, so it must be capped while its digits are read, before a
    // single line break is counted.
    ASSERT_FALSE(s.empty());
    for (const Scanned& scanned : s)
        EXPECT_EQ(scanned.line, std::numeric_limits<int>::max()) << scanned.text;
}

TEST(Lexer, FatalErrorsEndTheInput) {
    struct Case {
        const char* text;
        const char* message;
        size_t tokens;
    };
    const Case cases[] = {
        {"Shader /* open /* */", "Parse error: Block comment not closed (EOF in comment)", 1},
        {"Pass #warning", "Parse error: #warning not terminated", 1},
        {"Pass #error\nPass", "Parse error: #error not terminated", 1},
        {"Pass #warning no end", "Parse error: #warning not terminated", 1},
    };
    for (const Case& c : cases) {
        ShaderErrors errors;
        EXPECT_EQ(Scan(c.text, errors).size(), c.tokens) << c.text;
        ASSERT_EQ(errors.Entries().size(), 1u) << c.text;
        EXPECT_EQ(errors.Entries()[0].message, c.message);
    }
    // A NUL byte ends the input; the scanner keeps answering 0.
    ShaderErrors errors;
    GlazeworkLexer lexer(errors);
    const char text[] = {'P', 'a', 's', 's', ' ', '\0', 'P', 'a', 's', 's'};
    // The length covers all ten bytes, so it is the NUL at index 5 that ends the scan and not the
    // given size. The second Pass must never appear.
    lexer.BeginText(text, sizeof(text));
    EXPECT_EQ(lexer.NextToken(), kTokPass);
    EXPECT_EQ(lexer.NextToken(), kTokEnd);
    EXPECT_EQ(lexer.NextToken(), kTokEnd);
}

// Where each state begins and ends, and the rules only some states apply.
TEST(Lexer, StateEdges) {
    struct Case {
        const char* text;
        std::vector<int> tokens;
    };
    // A bracketed name cannot start with a digit, so "[1abc]" falls apart into four tokens. Cull
    // leaves the colour mask state in place and RGB is still a mask after it, whereas Blend ends
    // that state and RGB becomes a plain identifier. After a texture dimension, Color and Range
    // are identifiers until the closing brace. ColorMaterial looks for its mode word even behind
    // "//".
    const Case cases[] = {
        {"[1abc]", {'[', kTokNumber, kTokIdent, ']'}},
        {"#LINE40", {kTokIdent}},
        {"ColorMask [_M] Cull RGB", {kTokColorMaskKeyword, kTokPropRef, kTokCull, kTokColorMask}},
        {"ColorMask [_M] Blend RGB", {kTokColorMaskKeyword, kTokPropRef, kTokBlend, kTokIdent}},
        {"ColorMask GRAB GrabPass", {kTokColorMaskKeyword, kTokColorMask, kTokGrabPass}},
        {"ColorMaterial // Emission\n Pass", {kTokColorMaterial, kTokColorMaterialMode, kTokPass}},
        {"LEqual", {kTokIdent}},
        {"_T (\"T\", 2D) = \"white\" Color Range } Color",
         {kTokIdent, '(', kTokString, ',', kTokTextureDimension, ')', '=', kTokString, kTokIdent,
          kTokIdent, '}', kTokColor}},
        {"Bind Color0", {kTokBind, kTokChannel}},
        {"Bind Float", {kTokBind, kTokIdent}},
        {"ZTest Float", {kTokZTest, kTokIdent}},
        {"Stencil { Comp Less Pass Keep } Pass",
         {kTokStencil, '{', kTokComp, kTokCompareFunc, kTokStencilPass, kTokStencilOp, '}',
          kTokPass}},
        {"Fog { Mode Exp2 Range 1, 2 }",
         {kTokFog, '{', kTokMode, kTokFogMode, kTokRange, kTokNumber, ',', kTokNumber, '}'}},
        {"SetTexture [_T] { combine texture - primary }",
         {kTokSetTexture, kTokPropRef, '{', kTokCombine, kTokCombineSource, '-', kTokCombineSource,
          '}'}},
        {"Blend ConstantColor OneMinusConstantAlpha",
         {kTokBlend, kTokBlendFactor, kTokBlendFactor}},
        {"-.5 .5", {kTokNumber, kTokNumber}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;

    struct ValueCase {
        const char* text;
        size_t index;
        int integer;
    };
    // The index picks the token whose integer is checked, counting brackets and braces: in the
    // Stencil text DecrWrap is number 2, after the keyword and the brace. Color and Color0 name
    // the same channel, and letter case does not matter in a mask.
    const ValueCase values[] = {
        {"ColorMask RGB", 1, 14},
        {"ColorMask 0", 1, 0},
        {"ColorMask 00", 1, 0},
        {"ColorMask rgba", 1, 15},
        {"ColorMask 0A5", 1, 1},
        {"Bind Color", 1, 2},
        {"Bind Color0", 1, 2},
        {"Bind ATTR15", 1, 28},
        {"Bind TexCoord7", 1, 12},
        {"ZTest LEqual", 1, 4},
        {"Blend ConstantAlpha", 1, 1},
        {"Blend OneMinusConstantColor", 1, 0},
        {"BlendOp LogicalOrInverted", 1, 20},
        {"Stencil { DecrWrap", 2, 7},
        {"SetTexture [_T] { TexGen CubeNormal", 4, 5},
    };
    for (const ValueCase& v : values) {
        ShaderErrors errors;
        const std::vector<Scanned> s = Scan(v.text, errors);
        // Fatal for the whole test, because the next line would otherwise index past the end of
        // the vector.
        ASSERT_GT(s.size(), v.index) << v.text;
        EXPECT_EQ(s[v.index].integer, v.integer) << v.text;
    }
    ShaderErrors errors;
    const std::vector<Scanned> minus = Scan("-.5", errors);
    ASSERT_EQ(minus.size(), 1u);
    EXPECT_EQ(minus[0].number, -0.5f);
    const std::vector<Scanned> crOnly = Scan("\"a\rb\rc\" x", errors);
    ASSERT_EQ(crOnly.size(), 2u);
    EXPECT_EQ(crOnly[1].line, 1);
    const std::vector<Scanned> noDigits = Scan("#LINE\nx", errors);
    ASSERT_EQ(noDigits.size(), 1u);
    EXPECT_EQ(noDigits[0].line, 0);
}

} // namespace
