/*
 * Adds fog to a vertex and fragment GLSL pair by plain text search and insertion, without parsing.
 * PatchShaderFog inserts matching declarations in both texts, then PatchVertexBody computes the
 * fog factor after the first gl_Position statement, and PatchFragmentText redirects the colour
 * output to a local variable and blends it with the fog at the end. Both strings are edited in
 * place, and a false result can come after some edits have been made. CountVaryings and
 * IsArrayUniformName are independent checks that change no text.
 */
#include "Core/Utilities/GlslFogPatch.h"

#include <cstring>

namespace {

bool IsGlslWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

size_t SkipWhitespace(const std::string& text, size_t pos) {
    while (pos < text.size() && IsGlslWhitespace(text[pos]))
        ++pos;
    return pos;
}

// The number of the first "#version" directive; 0 when the text does not start with one.
int GlslVersion(const std::string& text) {
    size_t pos = SkipWhitespace(text, 0);
    if (pos >= text.size() || text[pos] != '#')
        return 0;
    pos = SkipWhitespace(text, pos + 1);
    if (text.compare(pos, 7, "version") != 0)
        return 0;
    pos = SkipWhitespace(text, pos + 7);
    int version = 0;
    // The bound ends the loop after six significant digits at most, so a long number cannot
    // overflow the int. "300 es" gives 300.
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && version < 100000)
        version = version * 10 + (text[pos++] - '0');
    return version;
}

// The first character after the leading preprocessor lines (version, extensions, precision).
size_t DeclarationPoint(const std::string& text) {
    size_t pos = 0;
    for (;;) {
        // Text that does not begin with '#' ends the scan, so the declarations land after
        // #version, which GLSL wants first. After a lone "#version 300 es" line of 15 characters
        // and its newline, the result is 16.
        pos = SkipWhitespace(text, pos);
        if (pos >= text.size() || text[pos] != '#')
            return pos;
        const size_t lineEnd = text.find('\n', pos);
        if (lineEnd == std::string::npos)
            return text.size();
        pos = lineEnd + 1;
    }
}

const char* VertexDeclarations(bool perVertex, bool modern) {
    // Names and types must agree with FragmentDeclarations for the stages to link. Per-vertex fog
    // passes a finished colour term and a factor; otherwise a single float is passed and the
    // fragment stage holds the fog colour.
    if (perVertex)
        return modern ? "uniform highp vec4 _ondra_FogParams;\nuniform lowp vec4 _ondra_FogColor;\n"
                        "out lowp vec4 _ondra_FogColorPreMul;\nout lowp vec4 _ondra_FogVar;\n"
                      : "uniform highp vec4 _ondra_FogParams;\nuniform lowp vec4 _ondra_FogColor;\n"
                        "varying lowp vec4 _ondra_FogColorPreMul;\nvarying lowp vec4 "
                        "_ondra_FogVar;\n";
    return modern ? "uniform highp vec4 _ondra_FogParams;\nout lowp float _ondra_FogVar;\n"
                  : "uniform highp vec4 _ondra_FogParams;\nvarying lowp float _ondra_FogVar;\n";
}

const char* FragmentDeclarations(bool perVertex, bool modern) {
    if (perVertex)
        return modern ? "in lowp vec4 _ondra_FogColorPreMul;\nin lowp vec4 _ondra_FogVar;\n"
                      : "varying lowp vec4 _ondra_FogColorPreMul;\nvarying lowp vec4 "
                        "_ondra_FogVar;\n";
    return modern ? "uniform lowp vec4 _ondra_FogColor;\nin lowp float _ondra_FogVar;\n"
                  : "uniform lowp vec4 _ondra_FogColor;\nvarying lowp float _ondra_FogVar;\n";
}

const char* FogComputation(int fogMode, bool perVertex) {
    // A factor of 1 means no fog and 0 means full fog colour. The per-vertex forms set the
    // factor's alpha to 1, so the premultiplied fog colour gets alpha 0 and the later multiply-add
    // leaves the fragment's alpha unchanged.
    switch (fogMode) {
    case kFogLinear:
        return perVertex
                   ? "  _ondra_FogVar = vec4(clamp (_ondra_FogParams.z * gl_Position.z + "
                     "_ondra_FogParams.w, 0.0, 1.0)); _ondra_FogVar.a = 1.0;\n"
                     "  _ondra_FogColorPreMul = _ondra_FogColor * (vec4(1.0)-_ondra_FogVar);\n"
                   : "  _ondra_FogVar = clamp (_ondra_FogParams.z * gl_Position.z + "
                     "_ondra_FogParams.w, 0.0, 1.0);\n";
    case kFogExp:
        return perVertex
                   ? "  float _patchFog = _ondra_FogParams.y * gl_Position.z;\n"
                     "  _ondra_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); "
                     "_ondra_FogVar.a = 1.0;\n"
                     "  _ondra_FogColorPreMul = _ondra_FogColor * (vec4(1.0)-_ondra_FogVar);\n"
                   : "  float _patchFog = _ondra_FogParams.y * gl_Position.z;\n"
                     "  _ondra_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    case kFogExp2:
        return perVertex
                   ? "  float _patchFog = _ondra_FogParams.x * gl_Position.z;\n"
                     "  _patchFog = _patchFog * _patchFog;\n"
                     "  _ondra_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); "
                     "_ondra_FogVar.a = 1.0;\n"
                     "  _ondra_FogColorPreMul = _ondra_FogColor * (vec4(1.0)-_ondra_FogVar);\n"
                   : "  float _patchFog = _ondra_FogParams.x * gl_Position.z;\n"
                     "  _patchFog = _patchFog * _patchFog;\n"
                     "  _ondra_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    default:
        return "";
    }
}

// "_glesFragData" alone (a single declared output) comes after its indexed form.
constexpr const char* kFragmentOutputs[] = {"gl_FragData[0]", "gl_FragColor", "_glesFragData[0]",
                                            "_glesFragColor", "_glesFragData"};
// Must match the name spelled out in kLocal and in the blend text of PatchFragmentText.
constexpr const char* kPatchedColor = "_patchFragColor";

bool PatchVertexBody(std::string& text, int fogMode, bool perVertex) {
    const size_t position = text.find("gl_Position");
    if (position == std::string::npos)
        return false;
    const size_t semicolon = text.find(';', position);
    if (semicolon == std::string::npos)
        return false;
    // The inserted code reads gl_Position.z, so it has to follow the whole statement; skipping the
    // line break puts it on a line of its own.
    size_t insertAt = semicolon + 1;
    while (insertAt < text.size() && (text[insertAt] == '\n' || text[insertAt] == '\r'))
        ++insertAt;
    if (insertAt >= text.size())
        return false;
    text.insert(insertAt, FogComputation(fogMode, perVertex));
    return true;
}

bool PatchFragmentText(std::string& text, bool perVertex) {
    const char* output = nullptr;
    // List order decides, not position in the text, and just the first name found is patched.
    for (const char* name : kFragmentOutputs) {
        if (text.find(name) != std::string::npos) {
            output = name;
            break;
        }
    }
    if (output == nullptr)
        return false;
    const size_t mainAt = text.find("main");
    if (mainAt == std::string::npos)
        return false;
    const size_t brace = text.find('{', mainAt);
    if (brace == std::string::npos)
        return false;
    static const char kLocal[] = "\nlowp vec4 _patchFragColor;\n";
    text.insert(brace + 1, kLocal);

    const size_t outputLength = std::strlen(output);
    const size_t patchedLength = std::strlen(kPatchedColor);
    // Starts past the new local, so a declaration of the output above this point keeps its name.
    // In the body, "gl_FragColor = c;" becomes "_patchFragColor = c;".
    size_t pos = brace + 1 + (sizeof(kLocal) - 1);
    while ((pos = text.find(output, pos)) != std::string::npos) {
        text.replace(pos, outputLength, kPatchedColor);
        pos += patchedLength;
    }

    const size_t lastBrace = text.rfind('}');
    if (lastBrace == std::string::npos)
        return false;
    // The blend goes before the line break that usually precedes the closing brace.
    const size_t insertAt = lastBrace > 0 ? lastBrace - 1 : 0;
    std::string blend;
    // Built after the renaming, so the real output named here is not replaced. The per-vertex form
    // is a multiply-add on all four channels; the other mixes rgb and carries alpha through.
    if (perVertex)
        blend = std::string("\n  ") + output +
                " = _patchFragColor * _ondra_FogVar + _ondra_FogColorPreMul;\n";
    else
        blend = std::string("\n  _patchFragColor.rgb = mix (_ondra_FogColor.rgb, "
                            "_patchFragColor.rgb, _ondra_FogVar); ") +
                output + " = _patchFragColor;\n";
    text.insert(insertAt, blend);
    return true;
}

} // namespace

bool PatchShaderFog(std::string& vertexText, std::string& fragmentText, int fogMode,
                    bool perVertex) {
    // One version picks the keywords for both stages, so the two texts have to share a dialect:
    // 100 gives varying, 300 gives in and out.
    const int version = GlslVersion(perVertex ? vertexText : fragmentText);
    const bool modern = version > 149;
    vertexText.insert(DeclarationPoint(vertexText), VertexDeclarations(perVertex, modern));
    fragmentText.insert(DeclarationPoint(fragmentText), FragmentDeclarations(perVertex, modern));
    if (!PatchVertexBody(vertexText, fogMode, perVertex))
        return false;
    return PatchFragmentText(fragmentText, perVertex);
}

bool CountVaryings(const std::string& vertexText, int maxVaryingVectors) {
    int count = 0;
    size_t pos = 0;
    while ((pos = vertexText.find("varying ", pos)) != std::string::npos) {
        ++count;
        pos += 7;
    }
    // Keeps two vectors in reserve, as many as per-vertex fog adds: with a maximum of 8, six
    // varyings pass and seven do not.
    return count + 2 <= maxVaryingVectors;
}

bool IsArrayUniformName(const char* name, int length, int arraySize, bool* isArray) {
    // Works from length, so name needs no terminator, and at least one character must precede the
    // suffix: "a[0]" qualifies. isArray reports the suffix alone, while the result also accepts an
    // arraySize above 1.
    const bool endsWithFirstElement = length >= 4 && name[length - 3] == '[' &&
                                      name[length - 2] == '0' && name[length - 1] == ']';
    if (isArray != nullptr)
        *isArray = endsWithFirstElement;
    return arraySize > 1 || endsWithFirstElement;
}
