#pragma once
// The scanner of the shader text: cuts a text into tokens for the parser, one per
// NextToken call, with nine scanner states deciding which keywords are recognised where.
// Each scanner object keeps its own position, state and line counter, so texts can be
// scanned independently.

#include "GfxDevice/ShaderProperties.h"

#include <cstddef>
#include <string>

namespace Glazework {

// Token codes: single characters are their own code; named tokens from 258.
enum GlazeworkToken : int {
    kTokEnd = 0,
    kTokShader = 258,
    kTokProperties,
    kTokSubShader,
    kTokCategory,
    kTokFallback,
    kTokDependency,
    kTokCustomEditor,
    kTokTags,
    kTokLOD,
    kTokName,
    kTokPass,
    kTokGrabPass,
    kTokUsePass,
    kTokRange,
    kTokColor,
    kTokFloat,
    kTokVector,
    kTokTextureDimension,
    kTokOn,
    kTokOff,
    kTokBind,
    kTokBindChannels,
    kTokLighting,
    kTokSeparateSpecular,
    kTokMaterial,
    kTokAmbient,
    kTokDiffuse,
    kTokSpecular,
    kTokEmission,
    kTokShininess,
    kTokColorMaterial,
    kTokFog,
    kTokStencil,
    kTokOffset,
    kTokZWrite,
    kTokZTest,
    kTokAlphaTest,
    kTokAlphaToMask,
    kTokColorMaskKeyword,
    kTokCull,
    kTokCullMode,
    kTokBlend,
    kTokBlendOp,
    kTokSetTexture,
    kTokProgram,
    kTokSubProgram,
    kTokGpuProgramID,
    kTokMatrix,
    kTokMatrixHalf,
    kTokKeywords,
    kTokConstBuffer,
    kTokBindCB,
    kTokSetBuffer,
    kTokVectorInt,
    kTokScalarInt,
    kTokVectorBool,
    kTokScalarBool,
    kTokVectorHalf,
    kTokScalarHalf,
    kTokVectorShort,
    kTokScalarShort,
    kTokBlendFactor,
    kTokBlendOperation,
    kTokCompareFunc,
    kTokColorMask,
    kTokChannel,
    kTokMode,
    kTokDensity,
    kTokFogMode,
    kTokRef,
    kTokReadMask,
    kTokWriteMask,
    kTokComp,
    kTokCompFront,
    kTokCompBack,
    kTokStencilPass,
    kTokFail,
    kTokZFail,
    kTokPassFront,
    kTokFailFront,
    kTokZFailFront,
    kTokPassBack,
    kTokFailBack,
    kTokZFailBack,
    kTokStencilOp,
    kTokColorMaterialMode,
    kTokConstantColor,
    kTokCombine,
    kTokOne,
    kTokQuad,
    kTokDouble,
    kTokLerp,
    kTokDot3,
    kTokDot3RGBA,
    kTokLightmapMode,
    kTokTexGen,
    kTokCombineSource,
    kTokTexGenMode,
    kTokPropRef,
    kTokIdent,
    kTokString,
    kTokNumber,
};

enum LexerState : int {
    kLexInitial,
    kLexTexture,
    kLexFog,
    kLexColorMaterial,
    kLexStencil,
    kLexTexGen,
    kLexChannel,
    kLexComparison,
    kLexColorMaskState,
};

struct TokenValue {
    int integer = 0;
    float number = 0.0f;
    std::string text;
};

class GlazeworkLexer {
public:
    // Messages (parse errors, "#warning" and "#error" texts) go to `errors`.
    explicit GlazeworkLexer(ShaderErrors& errors) : m_Errors(errors) {}

    void BeginText(const char* text, size_t length);
    int NextToken();
    void EndText();

    const TokenValue& Value() const { return m_Value; }
    int Line() const { return m_Line; }
    int State() const { return m_State; }
    // Records "Parse error: <message>" at the current line.
    void ReportError(const std::string& message);

private:
    int Peek(size_t ahead = 0) const {
        return m_Pos + ahead < m_Text.size() ? static_cast<unsigned char>(m_Text[m_Pos + ahead])
                                             : 0;
    }
    bool SkipLayout(bool& fatal);
    void NextLine();
    bool SkipLineBreak();
    int ScanWord();
    int ScanColorMaterial();
    int ScanNumber();
    int Directive(const std::string& word, bool& handled);
    int End();

    ShaderErrors& m_Errors;
    std::string m_Text;
    size_t m_Pos = 0;
    int m_Line = 1;
    int m_State = kLexInitial;
    bool m_Ended = false;
    TokenValue m_Value;
};

} // namespace Glazework
