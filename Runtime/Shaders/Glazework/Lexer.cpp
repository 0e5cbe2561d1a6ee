/*
 * Turns shader text into a stream of tokens, one for each NextToken call. BeginText copies the
 * text and resets position, line and state; NextToken then skips layout, tries references, strings
 * and numbers, and hands words to ScanWord. What a word means depends on the scanner state:
 * ScanWord picks a keyword table by state, and the matched row may switch the state for the words
 * that follow. A token's payload lies in m_Value and lasts until the next scan, so it must be read
 * before then. End makes the end of input final until BeginText runs again.
 */
#include "Shaders/Glazework/Lexer.h"

#include <strings.h>

#include <cstring>
#include <limits>
#include <vector>

namespace Glazework {

namespace {

// Negative because LexerState values start at 0: a row that says 0 asks for a switch to
// kLexInitial, not for no change.
constexpr int kKeep = -1; // the keyword leaves the scanner state as it is

// One row of a keyword table. A word that matches `text` in full, in either case, yields `token`,
// puts `value` into m_Value.integer and moves the scanner to `next`. The first matching row wins,
// so a duplicate lower in the same table would have no effect.
struct Keyword {
    const char* text;
    int token;
    int value;
    int next;
};

// Keywords of the initial state (also in the inclusive states). The texture-only rules
// are listed apart.
const Keyword kInitialKeywords[] = {
    {"Shader", kTokShader, 0, kKeep},
    {"Properties", kTokProperties, 0, kKeep},
    {"SubShader", kTokSubShader, 0, kKeep},
    {"Category", kTokCategory, 0, kKeep},
    {"Fallback", kTokFallback, 0, kKeep},
    {"Dependency", kTokDependency, 0, kKeep},
    {"CustomEditor", kTokCustomEditor, 0, kKeep},
    {"Tags", kTokTags, 0, kKeep},
    {"LOD", kTokLOD, 0, kKeep},
    {"Name", kTokName, 0, kKeep},
    {"Pass", kTokPass, 0, kLexInitial},
    {"GrabPass", kTokGrabPass, 0, kLexInitial},
    {"UsePass", kTokUsePass, 0, kLexInitial},
    {"Range", kTokRange, 0, kKeep},
    {"Color", kTokColor, 0, kKeep},
    {"Vector", kTokVector, 0, kKeep},
    {"On", kTokOn, 0, kKeep},
    {"True", kTokOn, 0, kKeep},
    {"Off", kTokOff, 0, kKeep},
    {"False", kTokOff, 0, kKeep},
    {"Bind", kTokBind, 0, kLexChannel},
    {"BindChannels", kTokBindChannels, 0, kKeep},
    {"Lighting", kTokLighting, 0, kKeep},
    {"SeparateSpecular", kTokSeparateSpecular, 0, kKeep},
    {"Material", kTokMaterial, 0, kKeep},
    {"Ambient", kTokAmbient, 0, kKeep},
    {"Diffuse", kTokDiffuse, 0, kKeep},
    {"Specular", kTokSpecular, 0, kKeep},
    {"Emission", kTokEmission, 0, kKeep},
    {"Shininess", kTokShininess, 0, kKeep},
    {"ColorMaterial", kTokColorMaterial, 0, kLexColorMaterial},
    {"Fog", kTokFog, 0, kLexFog},
    {"Stencil", kTokStencil, 0, kLexStencil},
    {"Offset", kTokOffset, 0, kKeep},
    {"ZWrite", kTokZWrite, 0, kKeep},
    {"ZTest", kTokZTest, 0, kLexComparison},
    {"AlphaTest", kTokAlphaTest, 0, kLexComparison},
    {"AlphaToMask", kTokAlphaToMask, 0, kKeep},
    {"ColorMask", kTokColorMaskKeyword, 0, kLexColorMaskState},
    {"Cull", kTokCull, 0, kKeep},
    {"Front", kTokCullMode, 1, kKeep},
    {"Back", kTokCullMode, 2, kKeep},
    {"Blend", kTokBlend, 0, kLexInitial},
    {"BlendOp", kTokBlendOp, 0, kLexInitial},
    {"Program", kTokProgram, 0, kLexInitial},
    {"SubProgram", kTokSubProgram, 0, kLexInitial},
    {"GpuProgramID", kTokGpuProgramID, 0, kKeep},
    // Blend factors and operations.
    {"Zero", kTokBlendFactor, 0, kKeep},
    {"One", kTokBlendFactor, 1, kKeep},
    {"DstColor", kTokBlendFactor, 2, kKeep},
    {"SrcColor", kTokBlendFactor, 3, kKeep},
    {"OneMinusDstColor", kTokBlendFactor, 4, kKeep},
    {"SrcAlpha", kTokBlendFactor, 5, kKeep},
    {"OneMinusSrcColor", kTokBlendFactor, 6, kKeep},
    {"DstAlpha", kTokBlendFactor, 7, kKeep},
    {"OneMinusDstAlpha", kTokBlendFactor, 8, kKeep},
    {"SrcAlphaSaturate", kTokBlendFactor, 9, kKeep},
    {"OneMinusSrcAlpha", kTokBlendFactor, 10, kKeep},
    {"ConstantColor", kTokBlendFactor, 1, kKeep},
    {"ConstantAlpha", kTokBlendFactor, 1, kKeep},
    {"OneMinusConstantColor", kTokBlendFactor, 0, kKeep},
    {"OneMinusConstantAlpha", kTokBlendFactor, 0, kKeep},
    {"Add", kTokBlendOperation, 0, kKeep},
    {"Sub", kTokBlendOperation, 1, kKeep},
    {"RevSub", kTokBlendOperation, 2, kKeep},
    {"Min", kTokBlendOperation, 3, kKeep},
    {"Max", kTokBlendOperation, 4, kKeep},
    {"LogicalClear", kTokBlendOperation, 5, kKeep},
    {"LogicalSet", kTokBlendOperation, 6, kKeep},
    {"LogicalCopy", kTokBlendOperation, 7, kKeep},
    {"LogicalCopyInverted", kTokBlendOperation, 8, kKeep},
    {"LogicalNoop", kTokBlendOperation, 9, kKeep},
    {"LogicalInvert", kTokBlendOperation, 10, kKeep},
    {"LogicalAnd", kTokBlendOperation, 11, kKeep},
    {"LogicalNand", kTokBlendOperation, 12, kKeep},
    {"LogicalOr", kTokBlendOperation, 13, kKeep},
    {"LogicalNor", kTokBlendOperation, 14, kKeep},
    {"LogicalXor", kTokBlendOperation, 15, kKeep},
    {"LogicalEquiv", kTokBlendOperation, 16, kKeep},
    {"LogicalAndReverse", kTokBlendOperation, 17, kKeep},
    {"LogicalAndInverted", kTokBlendOperation, 18, kKeep},
    {"LogicalOrReverse", kTokBlendOperation, 19, kKeep},
    {"LogicalOrInverted", kTokBlendOperation, 20, kKeep},
};

// Texture-only rules: the initial and texture states.
const Keyword kTextureOnlyKeywords[] = {
    {"2D", kTokTextureDimension, 2, kLexTexture},
    {"Rect", kTokTextureDimension, 2, kLexTexture},
    {"3D", kTokTextureDimension, 3, kLexTexture},
    {"Cube", kTokTextureDimension, 4, kLexTexture},
    {"Any", kTokTextureDimension, 5, kLexTexture},
    {"SetTexture", kTokSetTexture, 0, kLexTexture},
    {"Float", kTokFloat, 0, kKeep},
    {"Int", kTokFloat, 0, kKeep},
    {"Vector", kTokVector, 0, kKeep},
    {"Matrix", kTokMatrix, 0, kKeep},
    {"MatrixHalf", kTokMatrixHalf, 0, kKeep},
    {"Keywords", kTokKeywords, 0, kKeep},
    {"ConstBuffer", kTokConstBuffer, 0, kKeep},
    {"BindCB", kTokBindCB, 0, kKeep},
    {"SetBuffer", kTokSetBuffer, 0, kKeep},
    {"VectorInt", kTokVectorInt, 0, kKeep},
    {"ScalarInt", kTokScalarInt, 0, kKeep},
    {"VectorBool", kTokVectorBool, 0, kKeep},
    {"ScalarBool", kTokScalarBool, 0, kKeep},
    {"VectorHalf", kTokVectorHalf, 0, kKeep},
    {"ScalarHalf", kTokScalarHalf, 0, kKeep},
    {"VectorShort", kTokVectorShort, 0, kKeep},
    {"ScalarShort", kTokScalarShort, 0, kKeep},
};

// Each row returns to kLexInitial, so a single comparison word ends the state that "ZTest" or
// "AlphaTest" began. The stencil table repeats the same numbers with kKeep, because a stencil
// block may hold several comparisons.
const Keyword kComparisons[] = {
    {"Never", kTokCompareFunc, 1, kLexInitial},   {"Less", kTokCompareFunc, 2, kLexInitial},
    {"Equal", kTokCompareFunc, 3, kLexInitial},   {"LEqual", kTokCompareFunc, 4, kLexInitial},
    {"Greater", kTokCompareFunc, 5, kLexInitial}, {"NotEqual", kTokCompareFunc, 6, kLexInitial},
    {"GEqual", kTokCompareFunc, 7, kLexInitial},  {"Always", kTokCompareFunc, 8, kLexInitial},
};

// "TexGen" leads from the texture state to here, and any of these modes leads back, so the rest of
// the texture block is read with the texture keywords.
const Keyword kTexGenModes[] = {
    {"SphereMap", kTokTexGenMode, 1, kLexTexture},
    {"ObjectLinear", kTokTexGenMode, 2, kLexTexture},
    {"EyeLinear", kTokTexGenMode, 3, kLexTexture},
    {"CubeReflect", kTokTexGenMode, 4, kLexTexture},
    {"CubeNormal", kTokTexGenMode, 5, kLexTexture},
};

// The fog state does not fall back on the initial table, so "Color" and "Range" have to be listed
// again. "Off" is a fog mode here, not kTokOff. All rows keep the state; the closing brace ends it
// in NextToken.
const Keyword kFogKeywords[] = {
    {"Color", kTokColor, 0, kKeep},      {"Mode", kTokMode, 0, kKeep},
    {"Density", kTokDensity, 0, kKeep},  {"Range", kTokRange, 0, kKeep},
    {"Off", kTokFogMode, 0, kKeep},      {"Linear", kTokFogMode, 1, kKeep},
    {"Exp", kTokFogMode, 2, kKeep},      {"Exp2", kTokFogMode, 3, kKeep},
    {"Global", kTokFogMode, 255, kKeep},
};

// This table stands alone while the state lasts, which lets "Pass" mean kTokStencilPass and "Zero"
// a stencil operation, not a pass and a blend factor. A word missing from it becomes an identifier
// even if it is a keyword elsewhere.
const Keyword kStencilKeywords[] = {
    {"Ref", kTokRef, 0, kKeep},
    {"ReadMask", kTokReadMask, 0, kKeep},
    {"WriteMask", kTokWriteMask, 0, kKeep},
    {"Comp", kTokComp, 0, kKeep},
    {"CompFront", kTokCompFront, 0, kKeep},
    {"CompBack", kTokCompBack, 0, kKeep},
    {"Pass", kTokStencilPass, 0, kKeep},
    {"Fail", kTokFail, 0, kKeep},
    {"ZFail", kTokZFail, 0, kKeep},
    {"PassFront", kTokPassFront, 0, kKeep},
    {"FailFront", kTokFailFront, 0, kKeep},
    {"ZFailFront", kTokZFailFront, 0, kKeep},
    {"PassBack", kTokPassBack, 0, kKeep},
    {"FailBack", kTokFailBack, 0, kKeep},
    {"ZFailBack", kTokZFailBack, 0, kKeep},
    {"Never", kTokCompareFunc, 1, kKeep},
    {"Less", kTokCompareFunc, 2, kKeep},
    {"Equal", kTokCompareFunc, 3, kKeep},
    {"LEqual", kTokCompareFunc, 4, kKeep},
    {"Greater", kTokCompareFunc, 5, kKeep},
    {"NotEqual", kTokCompareFunc, 6, kKeep},
    {"GEqual", kTokCompareFunc, 7, kKeep},
    {"Always", kTokCompareFunc, 8, kKeep},
    {"Keep", kTokStencilOp, 0, kKeep},
    {"Zero", kTokStencilOp, 1, kKeep},
    {"Replace", kTokStencilOp, 2, kKeep},
    {"IncrSat", kTokStencilOp, 3, kKeep},
    {"DecrSat", kTokStencilOp, 4, kKeep},
    {"Invert", kTokStencilOp, 5, kKeep},
    {"IncrWrap", kTokStencilOp, 6, kKeep},
    {"DecrWrap", kTokStencilOp, 7, kKeep},
};

// Searched before kTextureOnlyKeywords, and without the initial table. "One" is therefore kTokOne
// here rather than a blend factor, and "Bind" does not switch to the channel state. The combine
// sources must stay within 0-3, since ScanWord adds 4 for their "Alpha" forms.
const Keyword kTextureKeywords[] = {
    {"Bind", kTokBind, 0, kKeep},
    {"ConstantColor", kTokConstantColor, 0, kKeep},
    {"Combine", kTokCombine, 0, kKeep},
    {"One", kTokOne, 0, kKeep},
    {"Quad", kTokQuad, 0, kKeep},
    {"Double", kTokDouble, 0, kKeep},
    {"Lerp", kTokLerp, 0, kKeep},
    {"Dot3", kTokDot3, 0, kKeep},
    {"Dot3RGBA", kTokDot3RGBA, 0, kKeep},
    {"LightmapMode", kTokLightmapMode, 0, kKeep},
    {"TexGen", kTokTexGen, 0, kLexTexGen},
    {"Previous", kTokCombineSource, 0, kKeep},
    {"Texture", kTokCombineSource, 1, kKeep},
    {"Constant", kTokCombineSource, 2, kKeep},
    {"Primary", kTokCombineSource, 3, kKeep},
};

// '#' counts as a letter so that "#line" or "#error" arrives as one word. Bytes above 127 do not
// count, and neither does the 0 that Peek gives at the end, which is what stops the word loops
// there.
bool IsIdentStart(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '#';
}
// NextToken tests this, not IsIdentStart, to find words, so "2D" and plain digit runs reach
// ScanWord as well.
bool IsIdentChar(int c) {
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}
bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

// The channel-state names: "Vertex" 1, "Color"/"Color0" 2, "Normal" 3, "TexCoord" 4,
// "TexCoord0" 5, "TexCoord1"-"TexCoord7" 6-12, "ATTR0"-"ATTR15" 13-28.
int ChannelValue(const std::string& word) {
    const char* w = word.c_str();
    if (strcasecmp(w, "Vertex") == 0)
        return 1;
    if (strcasecmp(w, "Color") == 0 || strcasecmp(w, "Color0") == 0)
        return 2;
    if (strcasecmp(w, "Normal") == 0)
        return 3;
    if (strcasecmp(w, "TexCoord") == 0)
        return 4;
    // "TexCoord3" gives 5 + 3 = 8. The whole word has to match, so "TexCoord8" and "TexCoord03"
    // fall through.
    for (int i = 0; i <= 7; ++i)
        if (strcasecmp(w, ("TexCoord" + std::to_string(i)).c_str()) == 0)
            return 5 + i;
    // "ATTR12" gives 13 + 12 = 25, just past the texture coordinates, which end at 12.
    for (int i = 0; i <= 15; ++i)
        if (strcasecmp(w, ("ATTR" + std::to_string(i)).c_str()) == 0)
            return 13 + i;
    // No channel name: ScanWord goes on to look the word up among the initial keywords.
    return -1;
}

// Compares whole words without regard to case. The result points into the table itself, so it
// stays valid as long as the table does; null means no match.
const Keyword* FindIn(const Keyword* table, size_t count, const std::string& word) {
    for (size_t i = 0; i < count; ++i)
        if (strcasecmp(table[i].text, word.c_str()) == 0)
            return &table[i];
    return nullptr;
}

// Takes the row count from the array type, so rows can be added to a table without a count to keep
// in step.
template <size_t N> const Keyword* FindIn(const Keyword (&table)[N], const std::string& word) {
    return FindIn(table, N, word);
}

// Builds the mask with R = 8, G = 4, B = 2 and A = 1: "RGB" gives 14, and "0" gives 0. Repeated
// letters change nothing because the bits are or-ed. On false, `value` may hold the bits of the
// letters before the bad one, so it only counts when the result is true.
bool IsMaskWord(const std::string& word, int& value) {
    value = 0;
    for (char c : word) {
        switch (c) {
        case 'R':
        case 'r':
            value |= 8;
            break;
        case 'G':
        case 'g':
            value |= 4;
            break;
        case 'B':
        case 'b':
            value |= 2;
            break;
        case 'A':
        case 'a':
            value |= 1;
            break;
        case '0':
            break;
        default:
            return false;
        }
    }
    return true;
}

// The leading run of mask characters (R, G, B, A in either case, 0).
size_t MaskPrefixLength(const std::string& word) {
    // Tests one character at a time: "0A5" gives 2, as '5' is no mask character.
    int unused = 0;
    size_t length = 0;
    while (length < word.size() && IsMaskWord(word.substr(length, 1), unused))
        ++length;
    return length;
}

// The length of the unsigned number (digits, then a full stop and digits) at `start`.
size_t NumberLength(const std::string& text, size_t start) {
    // Reads the full text rather than the scanned word, because a word stops at the full stop and
    // would hide the fraction.
    size_t end = start;
    while (end < text.size() && IsDigit(static_cast<unsigned char>(text[end])))
        ++end;
    // The full stop belongs to the number only when a digit follows: "1.5" has length 3, but "1."
    // has length 1.
    if (end + 1 < text.size() && text[end] == '.' &&
        IsDigit(static_cast<unsigned char>(text[end + 1]))) {
        end += 2;
        while (end < text.size() && IsDigit(static_cast<unsigned char>(text[end])))
            ++end;
    }
    return end - start;
}

} // namespace

// Keeps its own copy, so the caller's buffer need not outlive this call. A null text counts as
// empty whatever the length. Every scanning field is reset, which lets one object scan several
// texts in turn; the error sink stays the same.
void GlazeworkLexer::BeginText(const char* text, size_t length) {
    m_Text.assign(text != nullptr ? text : "", text != nullptr ? length : 0);
    // A NUL byte ends the input.
    const size_t nul = m_Text.find('\0');
    // Peek reports the end as 0. Cutting at the first NUL keeps that meaning unique, so the checks
    // against m_Text.size() and those for 0 agree on where the text stops.
    if (nul != std::string::npos)
        m_Text.resize(nul);
    m_Pos = 0;
    m_Line = 1;
    m_State = kLexInitial;
    m_Ended = false;
    m_Value = TokenValue{};
}

// Drops the text but leaves the line count, the state and the last token value readable. A
// NextToken after this finds an empty text and returns kTokEnd.
void GlazeworkLexer::EndText() {
    m_Text.clear();
    m_Text.shrink_to_fit();
    m_Pos = 0;
}

// The `false` marks an error rather than a warning; Directive passes its own flag in the same
// place.
void GlazeworkLexer::ReportError(const std::string& message) {
    m_Errors.AddError("Parse error: " + message, m_Line, false, 0);
}

// Sets the flag that makes every later NextToken return kTokEnd at once. This is also how a fatal
// error stops the scan: whatever text remains is passed over.
int GlazeworkLexer::End() {
    m_Ended = true;
    m_Pos = m_Text.size();
    return kTokEnd;
}

// A "#line" directive may set the count to the largest int; later line breaks keep it there.
void GlazeworkLexer::NextLine() {
    if (m_Line < std::numeric_limits<int>::max())
        ++m_Line;
}

// Every skip over a line break outside comments and strings goes through here, so that position
// and line count move together.
bool GlazeworkLexer::SkipLineBreak() {
    const int c = Peek();
    if (c != '\n' && c != '\r')
        return false;
    // "\r\n" and "\n\r" count as one break, while "\n\n" is two. Without the second look ahead,
    // texts with two-character line ends would count double.
    const int d = Peek(1);
    m_Pos += ((c == '\r' && d == '\n') || (c == '\n' && d == '\r')) ? 2 : 1;
    NextLine();
    return true;
}

// Skips blanks, line breaks and comments; false with `fatal` at an unclosed comment.
bool GlazeworkLexer::SkipLayout(bool& fatal) {
    // Returns false only together with `fatal`; the caller is then expected to end the scan, as
    // the error is already recorded.
    fatal = false;
    for (;;) {
        const int c = Peek();
        if (c == ' ' || c == '\t') {
            ++m_Pos;
        } else if (SkipLineBreak()) {
        } else if (c == '/' && Peek(1) == '/') {
            // Stops in front of the line break, so the next turn of the loop counts it through
            // SkipLineBreak.
            while (Peek() != 0 && Peek() != '\n' && Peek() != '\r')
                ++m_Pos;
        } else if (c == '/' && Peek(1) == '*') {
            m_Pos += 2;
            int depth = 1;
            while (depth > 0) {
                const int d = Peek();
                if (d == 0) {
                    ReportError("Block comment not closed (EOF in comment)");
                    fatal = true;
                    return false;
                }
                if (d == '/' && Peek(1) == '*') {
                    ++depth;
                    m_Pos += 2;
                } else if (d == '*' && Peek(1) == '/') {
                    --depth;
                    m_Pos += 2;
                } else if (d == '\r') {
                    // "\r\n" is taken whole and counted once; leaving the '\n' behind would count
                    // the line again on the next turn.
                    NextLine();
                    m_Pos += Peek(1) == '\n' ? 2 : 1;
                } else {
                    if (d == '\n')
                        NextLine();
                    ++m_Pos;
                }
            }
        } else {
            return true;
        }
    }
}

// Expects a minus, a digit, or a full stop with a digit after it at the current position. "-1.25"
// is summed as 1 + 2 * 0.1 + 5 * 0.01 and then negated. Exponents are not read: "1e3" gives the
// number 1 and leaves "e3" for the next call. The sum is kept in double and narrowed to float once
// at the end.
int GlazeworkLexer::ScanNumber() {
    double value = 0.0;
    bool negative = false;
    if (Peek() == '-') {
        negative = true;
        ++m_Pos;
    }
    while (IsDigit(Peek()))
        value = value * 10.0 + double(Peek() - '0'), ++m_Pos;
    // ".5" skips the integer loop and starts here with 0. In "1." the full stop stays behind and
    // becomes a token of its own.
    if (Peek() == '.' && IsDigit(Peek(1))) {
        ++m_Pos;
        double factor = 0.1;
        while (IsDigit(Peek())) {
            value += double(Peek() - '0') * factor;
            factor *= 0.1;
            ++m_Pos;
        }
    }
    m_Value.number = float(negative ? -value : value);
    return kTokNumber;
}

// Runs in place of normal scanning after "ColorMaterial": it moves forward character by character,
// passing over everything until one of the two mode names appears, then returns to the initial
// state. Blanks need no separate handling. If neither name turns up, the input ends.
int GlazeworkLexer::ScanColorMaterial() {
    static const Keyword kModes[] = {{"Emission", kTokColorMaterialMode, 1, kLexInitial},
                                     {"AmbientAndDiffuse", kTokColorMaterialMode, 2, kLexInitial}};
    while (Peek() != 0) {
        for (const Keyword& k : kModes) {
            const size_t n = std::strlen(k.text);
            if (m_Pos + n <= m_Text.size() && strncasecmp(m_Text.c_str() + m_Pos, k.text, n) == 0) {
                m_Pos += n;
                m_Value.integer = k.value;
                m_State = kLexInitial;
                return k.token;
            }
        }
        // Line breaks are stepped over by SkipLineBreak and not by ++m_Pos alone, or m_Line would
        // fall behind.
        if (!SkipLineBreak())
            ++m_Pos;
    }
    return End();
}

// Called with the position just after the word. With `handled` true, -1 means the directive gave
// no token and NextToken scans on, while kTokEnd means that the input is over. With `handled`
// false, nothing has been consumed and the word becomes an ordinary identifier.
int GlazeworkLexer::Directive(const std::string& word, bool& handled) {
    handled = true;
    if (strcasecmp(word.c_str(), "#LINE") == 0) {
        std::string digits;
        for (;;) {
            const int c = Peek();
            if (c == ' ' || c == '\t') {
                ++m_Pos;
                continue;
            }
            if (IsDigit(c) && digits.size() < 255) {
                digits.push_back(char(c));
                ++m_Pos;
                continue;
            }
            if (c == 0)
                break;
            if (!SkipLineBreak())
                ++m_Pos;
            break;
        }
        long long line = 0;
        // Stops growing once the limit is reached, so up to 255 digits cannot overflow long long:
        // for "99999999999" the sum stays at 9999999999 after ten digits and is then cut to
        // 2147483647.
        for (char d : digits)
            line = line >= 0x7FFFFFFF ? line : line * 10 + (d - '0');
        m_Line = int(line > 0x7FFFFFFF ? 0x7FFFFFFF : line);
        return -1;
    }
    const bool warning = strcasecmp(word.c_str(), "#warning") == 0;
    if (warning || strcasecmp(word.c_str(), "#error") == 0) {
        const char* name = warning ? "#warning" : "#error";
        while (Peek() == ' ' || Peek() == '\t')
            ++m_Pos;
        const size_t start = m_Pos;
        while (Peek() != 0 && Peek() != '\n' && Peek() != '\r')
            ++m_Pos;
        // A message must have text and a line break after it. Otherwise, also when the directive
        // is the last line of the text with no break, an error is recorded and the whole scan
        // ends.
        if (m_Pos == start || Peek() == 0) {
            ReportError(std::string(name) + " not terminated");
            return End();
        }
        // The text is recorded as written, without the "Parse error: " prefix, and before the
        // break is skipped, so it carries the directive's own line.
        m_Errors.AddError(m_Text.substr(start, m_Pos - start), m_Line, warning, 0);
        SkipLineBreak();
        return -1;
    }
    handled = false;
    return -1;
}

// Needs an identifier character or digit at the current position, so the word is never empty. It
// tries the current state's table first, then the initial keywords if the state allows them; what
// remains is a directive, an identifier or a number.
int GlazeworkLexer::ScanWord() {
    const size_t start = m_Pos;
    while (IsIdentChar(Peek()))
        ++m_Pos;
    std::string word = m_Text.substr(start, m_Pos - start);
    const bool identifier = IsIdentStart(static_cast<unsigned char>(word[0]));
    const Keyword* k = nullptr;
    switch (m_State) {
    case kLexFog:
        k = FindIn(kFogKeywords, word);
        break;
    case kLexStencil:
        k = FindIn(kStencilKeywords, word);
        break;
    case kLexTexture:
        k = FindIn(kTextureKeywords, word);
        if (k == nullptr)
            k = FindIn(kTextureOnlyKeywords, word);
        break;
    case kLexTexGen:
        k = FindIn(kTexGenModes, word);
        break;
    case kLexComparison:
        k = FindIn(kComparisons, word);
        break;
    // One channel name ends the state that "Bind" began. Any other word leaves the state alone and
    // goes on to the general lookup.
    case kLexChannel: {
        const int channel = ChannelValue(word);
        if (channel != -1) {
            m_Value.integer = channel;
            m_State = kLexInitial;
            return kTokChannel;
        }
        break;
    }
    case kLexColorMaskState: {
        int mask = 0;
        // A keyword of the same length is listed first; a mask word beats an identifier.
        const Keyword* keyword = FindIn(kInitialKeywords, word);
        // In "0.5" the word is just "0", which would pass as an empty mask and leave ".5" behind;
        // this check keeps the number whole.
        const bool longerNumber =
            IsDigit(static_cast<unsigned char>(word[0])) && Peek() == '.' && IsDigit(Peek(1));
        if (keyword == nullptr && !longerNumber && IsMaskWord(word, mask)) {
            m_Value.integer = mask;
            m_State = kLexInitial;
            return kTokColorMask;
        }
        // A digit-led word is a number or a mask, whichever is longer ("0A5" is the mask 0A
        // and then 5; "05" is a number).
        if (IsDigit(static_cast<unsigned char>(word[0]))) {
            const size_t maskLength = MaskPrefixLength(word);
            if (maskLength > NumberLength(m_Text, start)) {
                IsMaskWord(word.substr(0, maskLength), mask);
                m_Pos = start + maskLength;
                m_Value.integer = mask;
                m_State = kLexInitial;
                return kTokColorMask;
            }
        }
        break;
    }
    default:
        break;
    }
    // The fog, stencil and texture states are left out: inside those blocks the initial keywords
    // are plain identifiers.
    const bool inclusive = m_State == kLexInitial || m_State == kLexTexGen ||
                           m_State == kLexChannel || m_State == kLexComparison ||
                           m_State == kLexColorMaskState;
    if (k == nullptr && inclusive) {
        k = FindIn(kInitialKeywords, word);
        if (k != nullptr && m_State == kLexChannel && k->token == kTokColor)
            k = nullptr;
        if (k == nullptr && (m_State == kLexInitial))
            k = FindIn(kTextureOnlyKeywords, word);
    }
    if (k != nullptr) {
        // "Previous Alpha" and the like: the two words separated by exactly one space.
        if (k->token == kTokCombineSource && Peek() == ' ' && m_Pos + 6 <= m_Text.size() &&
            strncasecmp(m_Text.c_str() + m_Pos + 1, "Alpha", 5) == 0 && !IsIdentChar(Peek(6))) {
            // The space and "Alpha" are six characters. Adding 4 moves sources 0-3 to 4-7, so
            // "Texture" is 1 and "Texture Alpha" is 5. Returning early skips no state change,
            // since the source rows all say kKeep.
            m_Pos += 6;
            m_Value.integer = k->value + 4;
            return kTokCombineSource;
        }
        m_Value.integer = k->value;
        if (k->next != kKeep)
            m_State = k->next;
        return k->token;
    }
    if (identifier) {
        bool handled = false;
        if (word[0] == '#') {
            const int token = Directive(word, handled);
            if (handled)
                return token;
        }
        m_Value.text = word;
        return kTokIdent;
    }
    // A digit run that is no keyword: "2D" or "3D" at its start is still the longer match
    // where dimension words apply ("2Dx" is 2D and x); else a number (the rest scans again).
    m_Pos = start;
    // An exact "2D" or "3D" was already found in the table in these states, hence the length test.
    // The token, value and next state match those table rows, so "2Dx" acts like "2D" followed by
    // "x".
    if ((m_State == kLexInitial || m_State == kLexTexture) && word.size() > 2 &&
        (word[0] == '2' || word[0] == '3') && (word[1] == 'D' || word[1] == 'd')) {
        m_Pos = start + 2;
        m_Value.integer = word[0] - '0';
        m_State = kLexTexture;
        return kTokTextureDimension;
    }
    // The position is back at the start of the word, so only the number is consumed: "12abc" gives
    // 12, and "abc" comes with the next call.
    return ScanNumber();
}

// Returns one token, and 0 for good once the input has ended. The loop repeats only after a
// directive that gave no token.
int GlazeworkLexer::NextToken() {
    if (m_Ended)
        return kTokEnd;
    for (;;) {
        // Cleared for each token, so a field that the token does not set reads as 0 or empty
        // rather than as the previous token's value.
        m_Value = TokenValue{};
        // Comes before SkipLayout because ScanColorMaterial does its own skipping.
        if (m_State == kLexColorMaterial)
            return ScanColorMaterial();
        bool fatal = false;
        if (!SkipLayout(fatal))
            return End();
        const int c = Peek();
        if (c == 0)
            return End();
        // "[_Color]" becomes one token with the text "_Color". Line breaks are not among the
        // accepted characters, so there are no lines to count here. If another character or the
        // end comes before ']', nothing is consumed and '[' is returned on its own.
        if (c == '[' && IsIdentStart(Peek(1))) {
            size_t end = m_Pos + 2;
            while (end < m_Text.size()) {
                const int d = static_cast<unsigned char>(m_Text[end]);
                if (!(IsIdentChar(d) || d == ' ' || d == '(' || d == ')' || d == ',' || d == '.'))
                    break;
                ++end;
            }
            if (end < m_Text.size() && m_Text[end] == ']') {
                m_Value.text = m_Text.substr(m_Pos + 1, end - m_Pos - 1);
                m_Pos = end + 1;
                return kTokPropRef;
            }
        }
        if (c == '"') {
            // A string runs to the next quote, across lines, and has no escapes. Without a closing
            // quote, the '"' is returned as a single character.
            const size_t close = m_Text.find('"', m_Pos + 1);
            if (close != std::string::npos) {
                m_Value.text = m_Text.substr(m_Pos + 1, close - m_Pos - 1);
                // A program's text is one string of thousands of characters: counted over
                // plain pointers, with no call per character in an unoptimised build.
                const char* const textEnd = m_Value.text.data() + m_Value.text.size();
                for (const char* ch = m_Value.text.data(); ch != textEnd; ++ch)
                    if (*ch == '\n')
                        NextLine();
                m_Pos = close + 1;
                return kTokString;
            }
        }
        // A minus belongs to the number only when a digit, or a full stop and a digit, follows
        // directly; "- 1" gives '-' and then 1.
        if ((c == '-' && (IsDigit(Peek(1)) || (Peek(1) == '.' && IsDigit(Peek(2))))) ||
            (c == '.' && IsDigit(Peek(1))))
            return ScanNumber();
        if (IsIdentChar(c)) {
            const int token = ScanWord();
            // ScanWord gives -1 only for a directive that was dealt with; real token codes are not
            // negative.
            if (token == -1)
                continue; // a directive: scan on
            return token;
        }
        ++m_Pos;
        // The brace ends the block whose keywords were in force, and is still returned so that the
        // parser sees it.
        if (c == '}' && (m_State == kLexFog || m_State == kLexStencil || m_State == kLexTexture))
            m_State = kLexInitial;
        return c;
    }
}

} // namespace Glazework
