#pragma once
// The parser of the shader text: pulls tokens from the scanner and builds the parse tree
// in one pass. It is driven by `ParseShaderText`, which sets up the process-wide parse
// context (one parse at a time) that `GlazeworkParser::Parse` reads.
//
// Limits: a text longer than kMaxShaderTextLength bytes and blocks ("Category" nesting)
// deeper than kMaxParseNesting are refused with the parse error "memory exhausted".

#include "GfxDevice/ShaderProperties.h"
#include "Shaders/Glazework/ParseTree.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Glazework {

class GlazeworkLexer;

enum : size_t { kMaxShaderTextLength = 16u * 1024u * 1024u };
enum : int { kMaxParseNesting = 200 };

// What the parse driver sets before a parse.
struct ParseContext {
    GlazeworkLexer* lexer = nullptr;
    ParserShader* shader = nullptr;
    ShaderErrors* errors = nullptr;
    int target = -1;
    // The state stack: the driver pushes the default record first.
    std::vector<std::unique_ptr<ParserState>> states;
};
ParseContext& CurrentParseContext();

// The name read after "Shader" by the latest parse; build messages name the shader by it.
const std::string& CurrentShaderName();
void SetCurrentShaderName(const std::string& name);

// Whether a named sub-program is for another platform than renderer `code`: true when the
// code has a platform word and `platform` does not contain it.
bool IsPlatformExcluded(int code, const char* platform);

class GlazeworkParser {
public:
    // 0 accepted, 1 syntax error, 2 limits exceeded ("memory exhausted").
    static int Parse();
    // Records "Parse error: <message>" at the scanner's current line.
    static void ReportError(const std::string& message);
    // Pushes a copy of the top state record / removes the top record.
    static void PushState();
    static void PopState();
};

} // namespace Glazework
