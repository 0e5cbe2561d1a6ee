#pragma once
// From shader text to run-time shader: the parse driver (one parse at a time, with the
// process-wide parse context of the parser) and the build of the parse tree into a
// `RuntimeShader` for the current graphics device.

#include "GfxDevice/ShaderProperties.h"
#include "Shaders/Glazework/ParseTree.h"

#include <cstddef>
#include <memory>
#include <string>

struct PropertyNamesSet;

namespace Glazework {

class RuntimeShader;
class SubShader;
class Pass;
class Program;
class SubProgram;

// Finds other shaders for fallbacks, UsePass and dependencies (the shader assets implement
// it; the lookup may parse and build the named shader on demand).
class ShaderLookup {
public:
    virtual ~ShaderLookup() = default;
    // The run-time shader of the named shader, or null when there is none.
    virtual RuntimeShader* FindShader(const std::string& name) = 0;
    // Called as a build starts: a lookup that adds the shaders it finds to a list empties it
    // (unless only that list is searched), so the list holds this build's shaders only.
    virtual void ResetShaderList() {}
};

// Whether the list holds an error (warnings do not count).
bool HasErrorRecords(const ShaderErrors& errors);
// Adds a record (the list keeps one of equal records).
void AddErrorOnce(ShaderErrors& errors, const std::string& message, int line, bool warning);

// Parses a text (a leading UTF-8 byte-order mark is skipped) for renderer `target`; null
// after a syntax error or when the text is over the parser's limits.
std::unique_ptr<ParserShader> ParseShaderText(const char* text, size_t length, int target,
                                              ShaderErrors& errors);

// Builds a tree into a run-time shader: defaults, sub-shaders, fallback, dependencies,
// pruning of what the device cannot run. `lookup` may be null (no other shaders).
RuntimeShader* BuildShaderFromParseTree(const ParserShader& tree, ShaderLookup* lookup,
                                        ShaderErrors& errors);
// Null when a UsePass of the sub-shader found no pass.
SubShader* BuildSubShaders(const ParserSubShader& parsed, ShaderLookup* lookup,
                           ShaderErrors& errors);
Pass* BuildPass(const ParserPass& parsed, SubShader& subShader, ShaderErrors& errors);
Pass* BuildGrabPass(const ParserGrabPass& parsed);
Program* BuildPassPrograms(const ParserProgram& parsed, int kind, int gpuProgramID,
                           ShaderErrors& errors, PropertyNamesSet& references);
SubProgram* BuildSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors,
                            PropertyNamesSet& references);
// A made variant's channels (the parsed ones when its GPU program gave none) and its parameter
// lists' parsed parameters, their property names added to `references` (may be null).
void AddParsedParameters(SubProgram& sub, const ParserSubProgram& parsed,
                         PropertyNamesSet* references);

// Parse and build: null after a syntax error, when the list holds errors, or when no
// sub-shader can run (then, unless the text turned the fallback off, the warning
// "No subshaders can run on this graphics card"). The tree, when parsed, goes to `outTree`.
RuntimeShader* CreateRuntimeShaderFromText(const char* text, size_t length, ShaderLookup* lookup,
                                           std::unique_ptr<ParserShader>* outTree,
                                           ShaderErrors& errors, int target);

} // namespace Glazework
