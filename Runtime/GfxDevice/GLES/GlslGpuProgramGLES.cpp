/*
 * Turns one combined GLSL text into linked OpenGL ES programs and feeds them their uniforms. The
 * constructor splits, compiles and links variant 0, then records its uniforms, samplers and
 * blocks; PrepareFogVariant later builds a fogged copy on demand and maps variant 0's locations
 * onto it. ApplyGlslProgram binds the variant for the current fog mode and reads values from a
 * packed stream whose record order must match the parameter lists exactly. File-level state holds
 * the bound program, the shader name for messages and the uniform block writer, so callers share
 * one GL context's view of them.
 */
#include "GfxDevice/GLES/GlslGpuProgramGLES.h"

#include "Core/Log/LogMessage.h"
#include "Core/Utilities/GlslFogPatch.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GLES/GLESProgramBinaryCache.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/GraphicsCapabilities.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

// Columns are GLSL name, attribute location, channel name and shader input. For the texture
// coordinate rows the location is the shader input minus 2, which the tangent binding in
// BindGLSLAttributesByName relies on. The row with location -1 is skipped there and only keeps the
// inputs numbered 1 to 12 without a gap.
const GLESAttributeSlot kGLESAttributeSlots[kGLESAttributeSlotCount] = {
    {"_glesVertex", 0, "Vertex", 1},
    {"_glesColor", 1, "Color", 2},
    {"_glesNormal", 2, "Normal", 3},
    {"_gles_unused__", -1, nullptr, 4},
    {"_glesMultiTexCoord0", 3, "TexCoord", 5},
    {"_glesMultiTexCoord1", 4, "TexCoord1", 6},
    {"_glesMultiTexCoord2", 5, "TexCoord2", 7},
    {"_glesMultiTexCoord3", 6, "TexCoord3", 8},
    {"_glesMultiTexCoord4", 7, "TexCoord4", 9},
    {"_glesMultiTexCoord5", 8, "TexCoord5", 10},
    {"_glesMultiTexCoord6", 9, "TexCoord6", 11},
    {"_glesMultiTexCoord7", 10, "TexCoord7", 12},
};

namespace {

std::string g_ShaderName = "<unknown>";
// GL program name last passed to glUseProgram through UseGLProgram; -1 means unknown, so the next
// use binds for certain.
int g_BoundProgram = -1;

// The top two bits of a parameter's name id tell whether it is a built-in and of which sort; the
// other 30 bits are the built-in's index. An id of 0x40000005 is built-in vector 5, and 0x80000002
// is built-in matrix 2.
enum : uint32_t {
    kBuiltinFlagMask = 0xC0000000u,
    kBuiltinVectorFlag = 0x40000000u,
    kBuiltinMatrixFlag = 0x80000000u,
};

bool Contains(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// Cuts the block opened by "#ifdef <keyword>" out of the text (see SplitGLSLText).
std::string ExtractBlock(std::string& text, const char* keyword) {
    // The match is on the exact spelling with a single space, so "#ifdef VERTEX" is found but "#if
    // defined(VERTEX)" is not.
    const std::string opener = std::string("#ifdef ") + keyword;
    const size_t open = text.find(opener);
    if (open == std::string::npos)
        return std::string();
    const size_t start = open + opener.size();
    size_t scan = start;
    int depth = 1;
    for (;;) {
        const size_t endif = text.find("#endif", scan);
        // Without a closing #endif the text is left untouched and the block counts as empty.
        if (endif == std::string::npos)
            return std::string();
        // "#if" also matches #ifdef and #ifndef, so any conditional opened before the next #endif
        // adds a level. The #endif that brings the depth back to 0 is therefore the one that
        // closes the keyword's own block.
        const size_t nestedIf = text.find("#if", scan);
        if (nestedIf != std::string::npos && nestedIf < endif) {
            ++depth;
            scan = nestedIf + 3;
            continue;
        }
        if (--depth == 0) {
            std::string block = text.substr(start, endif - start);
            // Skips the six characters of "#endif" and the one after it, normally the newline; the
            // min covers a text that ends right at the directive.
            const size_t rest = std::min(endif + 7, text.size());
            text = text.substr(0, open) + text.substr(rest);
            return block;
        }
        scan = endif + 6;
    }
}

struct UniformAlias {
    const char* glslName;
    const char* engineName;
};
// Light uniforms reach the engine's parameter lists under the right-hand names, while GL is still
// asked for their locations by the left-hand ones.
const UniformAlias kUniformAliases[] = {
    {"_glesLightSource[0].diffuse", "ondra_LightColor0"},
    {"_glesLightSource[1].diffuse", "ondra_LightColor1"},
    {"_glesLightSource[2].diffuse", "ondra_LightColor2"},
    {"_glesLightSource[3].diffuse", "ondra_LightColor3"},
    {"_glesLightSource[0].position", "ondra_LightPosition0"},
    {"_glesLightSource[1].position", "ondra_LightPosition1"},
    {"_glesLightSource[2].position", "ondra_LightPosition2"},
    {"_glesLightSource[3].position", "ondra_LightPosition3"},
    {"_glesLightSource[0].spotDirection", "ondra_SpotDirection0"},
    {"_glesLightSource[1].spotDirection", "ondra_SpotDirection1"},
    {"_glesLightSource[2].spotDirection", "ondra_SpotDirection2"},
    {"_glesLightSource[3].spotDirection", "ondra_SpotDirection3"},
    {"_glesLightSource[0].atten", "ondra_LightAtten0"},
    {"_glesLightSource[1].atten", "ondra_LightAtten1"},
    {"_glesLightSource[2].atten", "ondra_LightAtten2"},
    {"_glesLightSource[3].atten", "ondra_LightAtten3"},
    {"_glesLightModel.ambient", "glstate_lightmodel_ambient"},
};

// Exact, case-sensitive match; null means the uniform keeps its GLSL name.
const char* AliasOf(const std::string& name) {
    for (const UniformAlias& alias : kUniformAliases)
        if (name == alias.glslName)
            return alias.engineName;
    return nullptr;
}

// Vector kind and component count of a GL type; false for other types.
bool VectorTypeOf(GLenum type, int& kind, int& components) {
    // Kind 0 is float, 1 is int and 2 is bool. UploadProgramUniforms tests for 1 to choose integer
    // uploads, so bools go through the float calls, which GL accepts for bool uniforms.
    switch (type) {
    case GL_FLOAT:
        kind = 0;
        components = 1;
        return true;
    case GL_FLOAT_VEC2:
        kind = 0;
        components = 2;
        return true;
    case GL_FLOAT_VEC3:
        kind = 0;
        components = 3;
        return true;
    case GL_FLOAT_VEC4:
        kind = 0;
        components = 4;
        return true;
    case GL_INT:
        kind = 1;
        components = 1;
        return true;
    case GL_INT_VEC2:
        kind = 1;
        components = 2;
        return true;
    case GL_INT_VEC3:
        kind = 1;
        components = 3;
        return true;
    case GL_INT_VEC4:
        kind = 1;
        components = 4;
        return true;
    case GL_BOOL:
        kind = 2;
        components = 1;
        return true;
    case GL_BOOL_VEC2:
        kind = 2;
        components = 2;
        return true;
    case GL_BOOL_VEC3:
        kind = 2;
        components = 3;
        return true;
    case GL_BOOL_VEC4:
        kind = 2;
        components = 4;
        return true;
    default:
        return false;
    }
}

// Returns 0 for types that are not listed, so callers also use it as the test for "is this a
// sampler".
int SamplerDimensionOf(GLenum type) {
    switch (type) {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW_EXT:
        return 2;
    case GL_SAMPLER_3D_OES:
        return 3;
    case GL_SAMPLER_CUBE:
        return 4;
    case 0x8DC5:
        return 4; // GL_SAMPLER_CUBE_SHADOW
    default:
        return 0;
    }
}

// Borrowed pointer, never deleted here. While it is null, block selection yields -1 and block
// writes are dropped.
UniformBlockWriterGLES* gUniformBlockWriter = nullptr;

// A uniform at a location, or (block >= 0) a block member at an offset of that block.
void RegisterUniform(GpuProgramParameters& params, const std::string& name, int location,
                     GLenum type, bool registerSamplers, int block = -1) {
    int kind = 0, components = 0;
    // Types that are neither vectors, 3x3 or 4x4 matrices nor known samplers fall through and are
    // not registered, so they never take a record in the value stream.
    if (VectorTypeOf(type, kind, components)) {
        params.AddVectorParam(location, kind, components, name.c_str(), block, nullptr);
    } else if (type == GL_FLOAT_MAT3 || type == GL_FLOAT_MAT4) {
        const int size = type == GL_FLOAT_MAT3 ? 3 : 4;
        params.AddMatrixParam(location, 0, name.c_str(), size, size, block, nullptr);
    } else if (const int dimension = SamplerDimensionOf(type); dimension != 0 && registerSamplers) {
        // Units are handed out in discovery order: the first sampler gets 0, the second 1.
        // glUniform1i writes to the current program, so the program being examined must already be
        // in use.
        const int unit = int(params.GetTextureParams().size());
        gGL.glUniform1i(location, unit);
        params.AddTextureParam(unit, unit, name.c_str(), dimension, nullptr);
    }
}

// Gives the second program the attribute layout of the first, so that vertex data set up for
// variant 0 also fits a fog variant. Bindings only take effect at a link, so this has to run
// before the second program is linked.
void CopyAttributeLocations(unsigned from, unsigned to) {
    GLint count = 0;
    gGL.glGetProgramiv(from, GL_ACTIVE_ATTRIBUTES, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[257] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gGL.glGetActiveAttrib(from, GLuint(i), 256, &length, &size, &type, name);
        const GLint location = gGL.glGetAttribLocation(from, name);
        // Built-in attributes such as gl_VertexID report -1 and can not be bound.
        if (location >= 0)
            gGL.glBindAttribLocation(to, GLuint(location), name);
    }
}

// The length of the leading blanks and "#" lines of a text.
size_t HeadLength(const std::string& text) {
    // GLSL wants #version and #extension lines ahead of other code, so this finds the first place
    // where a precision statement may go. A comment at the top ends the head, since only blanks
    // and "#" lines are skipped.
    size_t position = 0;
    while (position < text.size()) {
        const char c = text[position];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++position;
        } else if (c == '#') {
            const size_t end = text.find('\n', position);
            position = end == std::string::npos ? text.size() : end + 1;
        } else {
            break;
        }
    }
    return position;
}

// Both replacements keep the text length, so the search positions stay valid: "LodEXT" becomes
// "Lod" plus three blanks and "GradEXT" becomes "GradARB".
void ReplaceCubeLodSuffixes(std::string& text) {
    for (size_t at = text.find("textureCube"); at != std::string::npos;
         at = text.find("textureCube", at + 1)) {
        const size_t after = at + std::strlen("textureCube");
        if (text.compare(after, 6, "LodEXT") == 0)
            text.replace(after + 3, 3, "   ");
        else if (text.compare(after, 7, "GradEXT") == 0)
            text.replace(after + 4, 3, "ARB");
    }
}

// For each uniform location of the first program, the location of the same uniform in the
// second (-1 when absent); sampler units are copied over (the second program is current).
void BuildVariantLocationMap(unsigned from, unsigned to, std::vector<int>& map) {
    map.clear();
    GLint count = 0;
    gGL.glGetProgramiv(from, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char buffer[1025] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gGL.glGetActiveUniform(from, GLuint(i), 1024, &length, &size, &type, buffer);
        std::string name(buffer, size_t(std::max(length, 0)));
        bool endsWithZero = false;
        // GL may report an array as "name[0]"; cutting those three characters leaves the base from
        // which the element names are built.
        IsArrayUniformName(name.c_str(), int(name.size()), size, &endsWithZero);
        if (endsWithZero)
            name.resize(name.size() - 3);
        for (int element = 0; element < std::max(size, 1); ++element) {
            // The second test catches a one-element array, whose size is 1 but whose name was just
            // shortened. "_Weights[0]" of size 3 asks for _Weights[0], _Weights[1] and
            // _Weights[2]; a plain "_Color" is asked for as it is.
            const std::string elementName =
                size > 1 || name != buffer ? name + "[" + std::to_string(element) + "]" : name;
            const GLint source = gGL.glGetUniformLocation(from, elementName.c_str());
            // Members of uniform blocks have no location and need no entry here, because they are
            // written by byte offset.
            if (source < 0)
                continue;
            const GLint target = gGL.glGetUniformLocation(to, elementName.c_str());
            // Locations need not be dense or sorted, so the map grows as needed and the gaps stay
            // -1, which uploads treat as "not in this variant".
            if (size_t(source) >= map.size())
                map.resize(size_t(source) + 1, -1);
            map[size_t(source)] = target;
            // Sampler units were assigned once, when variant 0 was examined. Reading them back
            // from GL and setting them on the variant keeps one set of texture parameters valid
            // for both programs.
            if (SamplerDimensionOf(type) != 0 && target >= 0) {
                GLint unit = 0;
                gGL.glGetUniformiv(from, source, &unit);
                gGL.glUniform1i(target, unit);
            }
        }
    }
}

} // namespace

void SetGLSLShaderNameForMessages(const char* name) {
    g_ShaderName = name != nullptr ? name : "<unknown>";
}

// The pointer refers to the shared string and is good only until the next
// SetGLSLShaderNameForMessages.
const char* GetGLSLShaderNameForMessages() {
    return g_ShaderName.c_str();
}

// Skips the GL call when the program is already bound. With rebindProgramEveryUse the shortcut is
// off and program 0 is bound in between, so the driver sees a real change each time. Binding
// through gGL directly would leave g_BoundProgram stale and make a later call skip a bind it
// needs.
void UseGLProgram(unsigned program) {
    const bool rebind = gGLESCaps != nullptr && gGLESCaps->rebindProgramEveryUse;
    if (g_BoundProgram == int(program) && !rebind)
        return;
    if (rebind)
        gGL.glUseProgram(0);
    gGL.glUseProgram(program);
    g_BoundProgram = int(program);
}

// To be called whenever the remembered binding may no longer hold, as the destructor does before
// deleting the bound program.
void InvalidateGLProgramBinding() {
    g_BoundProgram = -1;
}

int GetBoundGLProgram() {
    return g_BoundProgram;
}

void UniformCacheGLES::Allocate(int count) {
    // Four 32-bit words per location. The all-ones pattern is a NaN no ordinary value matches, so
    // the first Set of a location reaches GL even when the value is zero. A negative count gives
    // an empty cache.
    m_Values.assign(size_t(std::max(count, 0)) * 4, 0xFFFFFFFFu);
}

namespace {

// Truncation toward zero that stays defined for any float a sheet holds: NaN gives 0, values
// beyond the integer range give its nearest end.
GLint TruncateToGLint(float value) {
    if (!(value == value))
        return 0;
    // 2147483647 has no exact float and the constant rounds up to 2147483648, so every value the
    // cast could not represent is caught here; the largest float below it still converts.
    if (value >= 2147483647.0f)
        return std::numeric_limits<GLint>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<GLint>::min();
    return GLint(value);
}

} // namespace

// Sends a vector uniform to the current program unless the same bits were sent before, so the
// program this cache belongs to must be bound. Negative locations are ignored, which lets callers
// pass uniforms a variant lacks.
void UniformCacheGLES::Set(bool isInt, int location, const float* values, int components) {
    if (location < 0 || components < 1 || components > 4)
        return;
    const size_t bytes = sizeof(float) * size_t(components);
    // Locations past the end of the cache are not an error; they are simply sent every time. Only
    // the components in use are compared and stored, bit for bit, so 0.0 and -0.0 count as
    // different.
    if (size_t(location) < m_Values.size() / 4) {
        uint32_t* cached = &m_Values[size_t(location) * 4];
        if (std::memcmp(cached, values, bytes) == 0)
            return;
        std::memcpy(cached, values, bytes);
    }
    // The cache keeps the float form even for integers; conversion happens only on the way to GL.
    // A value of 2.9 is sent as 2 and -2.9 as -2.
    if (isInt) {
        GLint ints[4];
        for (int i = 0; i < components; ++i)
            ints[i] = TruncateToGLint(values[i]);
        switch (components) {
        case 1:
            gGL.glUniform1iv(location, 1, ints);
            break;
        case 2:
            gGL.glUniform2iv(location, 1, ints);
            break;
        case 3:
            gGL.glUniform3iv(location, 1, ints);
            break;
        default:
            gGL.glUniform4iv(location, 1, ints);
            break;
        }
        return;
    }
    switch (components) {
    case 1:
        gGL.glUniform1fv(location, 1, values);
        break;
    case 2:
        gGL.glUniform2fv(location, 1, values);
        break;
    case 3:
        gGL.glUniform3fv(location, 1, values);
        break;
    default:
        gGL.glUniform4fv(location, 1, values);
        break;
    }
}

// Text outside both blocks is shared and comes first in each stage, even where it followed the
// block in the source. From "A", a VERTEX block "V", a FRAGMENT block "F" and "B", the vertex text
// holds A, B, V and the fragment text A, B, F. The blocks go last so they can use any shared
// declaration.
void SplitGLSLText(const std::string& text, std::string& outVertex, std::string& outFragment) {
    std::string rest = text;
    const std::string vertexBlock = ExtractBlock(rest, "VERTEX");
    const std::string fragmentBlock = ExtractBlock(rest, "FRAGMENT");
    outVertex = rest + vertexBlock;
    outFragment = rest + fragmentBlock;
}

// Prints nothing when the driver's log is empty. Passing the source adds the shader name, the
// stage and the full text; link errors pass null because no single text belongs to them. Logs
// longer than the buffer are cut.
void PrintGLSLLog(unsigned object, bool isProgram, const char* stageName, const char* source) {
    char log[4096] = {};
    GLsizei length = 0;
    if (isProgram)
        gGL.glGetProgramInfoLog(object, sizeof(log), &length, log);
    else
        gGL.glGetShaderInfoLog(object, sizeof(log), &length, log);
    if (length <= 0 || log[0] == '\0')
        return;
    if (source != nullptr) {
        PrintConsole("-------- %s\n", g_ShaderName.c_str());
        PrintConsole("-------- failed compiling %s:\n", stageName);
        PrintLongText(source);
    }
    PrintConsole("-------- GLSL error: %s\n\n", log);
}

bool CompileGLSLShader(unsigned shader, int stage, const std::string& text) {
    const GLchar* source = text.c_str();
    // GL copies the string during this call, so the text may be a temporary. Calling this again on
    // the same shader object replaces its source, which the cube map retry depends on.
    gGL.glShaderSource(shader, 1, &source, nullptr);
    gGL.glCompileShader(shader);
    GLint compiled = GL_FALSE;
    gGL.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        PrintGLSLLog(shader, false, stage == 0 ? "vertex program" : "fragment shader", source);
        return false;
    }
    return true;
}

// Fixes attribute locations before the link and, when channels are given, records which vertex
// channel feeds each shader input. An attribute counts as used when its name occurs anywhere in
// the text, comments included. Returns false at the first location the device does not offer.
bool BindGLSLAttributesByName(unsigned program, const std::string& vertexText,
                              ChannelAssigns* channels) {
    for (const GLESAttributeSlot& slot : kGLESAttributeSlots) {
        if (slot.location < 0 || !Contains(vertexText, slot.name))
            continue;
        if (slot.location >= gGraphicsCaps.maxVertexAttributes) {
            ONDRA_ERROR("Shader uses too many vertex attributes for this platform");
            return false;
        }
        gGL.glBindAttribLocation(program, GLuint(slot.location), slot.name);
        if (channels != nullptr && slot.channelName != nullptr) {
            // The channel table names channels in capitals ("VERTEX", "TEXCOORD1").
            std::string upper = slot.channelName;
            for (char& c : upper)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            const int channel = GetVertexChannelFromName(upper.c_str());
            if (channel >= 0)
                channels->Bind(channel, slot.shaderInput);
        }
    }
    // One occurrence of TANGENT may be only a declaration or macro; a second one is taken as real
    // use.
    const size_t first = vertexText.find("TANGENT");
    if (first != std::string::npos && vertexText.find("TANGENT", first + 1) != std::string::npos &&
        channels != nullptr) {
        // Tangents have no slot of their own and borrow the first texture coordinate input from 7
        // to 11 that has no source yet. If TexCoord2 holds input 7, the tangent takes input 8 and
        // so location 8 - 2 = 6. This must follow the loop above, which marks the inputs already
        // taken.
        for (int input = 7; input <= 11; ++input) {
            if (channels->GetSourceForTarget(input) >= 0)
                continue;
            channels->Bind(kShaderChannelTangent, input);
            gGL.glBindAttribLocation(program, GLuint(input - 2), "_glesTANGENT");
            break;
        }
    }
    return true;
}

// Fills the already created program of one variant, from the binary cache if possible, otherwise
// by compiling and linking. Variant 0 chooses the attribute locations and fills the channels;
// other variants copy variant 0's locations, so variant 0 must be linked first. On failure the GL
// objects stay in the variant for the caller or the destructor to delete.
bool CompileAndLinkGLSLProgram(GlslGpuProgramGLES& object, int variant,
                               const std::string& vertexText, const std::string& fragmentText,
                               ChannelAssigns& channels) {
    GlslProgramVariant& v = object.variants[variant];
    const unsigned program = v.program;
    const bool cache = gGraphicsCaps.hasProgramBinaryCache;
    std::string cachePath;
    if (cache) {
        // Both texts and the variant number go into the path, so the variants of one shader do not
        // share a cached binary.
        cachePath = ProgramBinaryCachePath(vertexText, fragmentText, variant);
        // A cache hit returns before the compile path's binding step, so that work is handed to
        // the loader. Without it, variant 0 would come back from the cache with no channels
        // assigned.
        const auto prepare = [&]() {
            if (variant == 0)
                return BindGLSLAttributesByName(program, vertexText, &channels);
            CopyAttributeLocations(object.variants[0].program, program);
            return true;
        };
        if (LoadProgramBinary(program, cachePath, prepare))
            return true;
    }
    // Checked before any shader object is made. It is a plain text search, so a mention of
    // texture2D in shared code or a comment is enough to reject the shader on such devices.
    if (gGraphicsCaps.maxVertexTextureUnits == 0 &&
        (Contains(vertexText, "texture2D") || Contains(vertexText, "tex2D"))) {
        ONDRA_ERROR_FORMAT("GLES20: %s:\n", g_ShaderName.c_str());
        ONDRA_ERROR("GLES20: vprog textures are used, but not supported.\n");
        return false;
    }
    // Stored in the variant at once, so that an early return below does not lose the shader name.
    v.vertexShader = gGL.glCreateShader(GL_VERTEX_SHADER);
    if (variant == 0)
        BindGLSLAttributesByName(program, vertexText, &channels);
    else
        CopyAttributeLocations(object.variants[0].program, program);
    if (!CompileGLSLShader(v.vertexShader, 0, vertexText))
        return false;

    v.fragmentShader = gGL.glCreateShader(GL_FRAGMENT_SHADER);
    // The default precision goes behind the leading directives and ahead of all code. With
    // "#version 100" on the first line and code on the second, it lands between the two. The
    // caller's text is not changed, so the fog patcher later works on text without this line.
    const size_t head = HeadLength(fragmentText);
    const char* precision = gGraphicsCaps.highPrecisionFragmentDefault
                                ? "precision highp float;\n"
                                : "precision mediump float;\n";
    std::string fragment = fragmentText.substr(0, head) + precision + fragmentText.substr(head);
    if (!CompileGLSLShader(v.fragmentShader, 1, fragment)) {
        // The retry is limited to devices flagged for it and to shaders that use one of the two
        // functions; any other compile error is final.
        if (!(gGLESCaps != nullptr && gGLESCaps->cubeLodWorkaround) ||
            !(Contains(fragment, "textureCubeLodEXT") || Contains(fragment, "textureCubeGradEXT")))
            return false;
        PrintConsole("textureCubeLodEXT or textureCubeGradEXT usage detected.\n");
        PrintConsole("GL_EXT_shader_texture_lod extension is buggy on PowerVR drivers.\n");
        PrintConsole("replacing textureCubeLodEXT->textureCubeLod and "
                     "textureCubeGradEXT->textureCubeGradARB as a workaround.\n");
        ReplaceCubeLodSuffixes(fragment);
        if (!CompileGLSLShader(v.fragmentShader, 1, fragment))
            return false;
    }
    gGL.glAttachShader(program, v.vertexShader);
    gGL.glAttachShader(program, v.fragmentShader);
    gGL.glLinkProgram(program);
    GLint linked = GL_FALSE;
    gGL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        PrintGLSLLog(program, true, "", nullptr);
        return false;
    }
    // Stored only after a successful link, so a failed program never enters the cache.
    if (cache)
        StoreProgramBinary(program, cachePath);
    return true;
}

void SetUniformBlockWriterGLES(UniformBlockWriterGLES* writer) {
    gUniformBlockWriter = writer;
}

UniformBlockWriterGLES* GetUniformBlockWriterGLES() {
    return gUniformBlockWriter;
}

void ClearUniformBlockBindingsGLES() {
    if (gGraphicsCaps.hasUniformBuffers && gUniformBlockWriter != nullptr)
        gUniformBlockWriter->ClearBindings();
}

// Yields one entry per constant buffer in the same order as the parameter list, so callers can
// index both with the same number; -1 marks a block that can not be written.
void SelectProgramBlocks(const GpuProgramParameters& params, std::vector<int>& out) {
    out.clear();
    for (const ConstantBufferParameters& cb : params.GetConstantBuffers())
        out.push_back(gUniformBlockWriter != nullptr
                          ? gUniformBlockWriter->SelectBlock(cb.nameID, cb.size, cb.bindIndex)
                          : -1);
}

void WriteBlockMatrix(int buffer, int offset, const float* matrix, int rows) {
    if (gUniformBlockWriter == nullptr || buffer < 0 || offset < 0)
        return;
    // In the block layout each column of a 3x3 matrix fills 16 bytes, so 48 bytes are written with
    // a zero after every three floats. The source is always laid out 4x4, hence the jumps from
    // element 2 to 4 and from 6 to 8.
    if (rows == 3) {
        const float columns[12] = {matrix[0], matrix[1], matrix[2],  0.0f,
                                   matrix[4], matrix[5], matrix[6],  0.0f,
                                   matrix[8], matrix[9], matrix[10], 0.0f};
        gUniformBlockWriter->WriteBlock(buffer, offset, columns, int(sizeof(columns)));
    } else {
        gUniformBlockWriter->WriteBlock(buffer, offset, matrix, 16 * int(sizeof(float)));
    }
}

// Asks the linked program for its active uniforms and appends them to the parameters. The order
// found here becomes the order of records in the value stream. When samplers are registered the
// program must be current, because their units are set along the way.
void DiscoverProgramUniforms(unsigned program, GpuProgramParameters& params,
                             bool registerSamplers) {
    // Uniform blocks first (OpenGL ES 3.0): each becomes a constant buffer bound to the
    // binding point equal to its index, registered with the device's uniform-buffer set.
    if (gGraphicsCaps.hasUniformBuffers && gGL.glGetActiveUniformBlockiv != nullptr &&
        gGL.glGetActiveUniformBlockName != nullptr) {
        GLint blocks = 0;
        gGL.glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
        for (GLint b = 0; b < blocks; ++b) {
            char name[1025] = {};
            GLsizei length = 0;
            gGL.glGetActiveUniformBlockName(program, GLuint(b), 1024, &length, name);
            GLint size = 0;
            gGL.glGetActiveUniformBlockiv(program, GLuint(b), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            gGL.glUniformBlockBinding(program, GLuint(b), GLuint(b));
            params.AddConstantBuffer(name, size, b);
            const int nameID = params.GetConstantBuffers().back().nameID;
            GetRealGfxDevice().RegisterConstantBuffer(nameID, size);
        }
    }
    GLint count = 0;
    gGL.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char buffer[1025] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gGL.glGetActiveUniform(program, GLuint(i), 1024, &length, &size, &type, buffer);
        const std::string glslName(buffer, size_t(std::max(length, 0)));
        // The fog uniforms are left out because ApplyGlslProgram sets them itself from the
        // device's fog state; listing them would make the upload expect stream records for them.
        if (glslName == "_ondra_FogParams" || glslName == "_ondra_FogColor" ||
            glslName.compare(0, 3, "gl_") == 0)
            continue;
        bool endsWithZero = false;
        if (!IsArrayUniformName(glslName.c_str(), int(glslName.size()), size, &endsWithZero)) {
            const char* alias = AliasOf(glslName);
            GLint location = gGL.glGetUniformLocation(program, glslName.c_str());
            GLint block = -1;
            // GL reports -1 for block members. The same variable then takes the byte offset, and
            // the block index tells later code which of the two meanings applies.
            if (location == -1 && gGraphicsCaps.hasUniformBuffers &&
                gGL.glGetActiveUniformsiv != nullptr) {
                // A block member: registered at its byte offset in the block.
                const GLuint index = GLuint(i);
                gGL.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &location);
                gGL.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
            }
            RegisterUniform(params, alias != nullptr ? alias : glslName, location, type,
                            registerSamplers, block);
            continue;
        }
        if (size > 99) {
            ONDRA_ERROR("GLSL: array sizes larger than 99 not supported");
            size = 99;
        }
        // Elements are registered one by one under names without brackets: "_Bones[0]" of size 3
        // becomes _Bones0, _Bones1 and _Bones2, each with the location GL gives for its bracketed
        // name.
        const std::string base = endsWithZero ? glslName.substr(0, glslName.size() - 3) : glslName;
        for (int element = 0; element < std::max(size, 1); ++element) {
            const std::string index = std::to_string(element);
            const GLint location =
                gGL.glGetUniformLocation(program, (base + "[" + index + "]").c_str());
            RegisterUniform(params, base + index, location, type, registerSamplers);
        }
    }
}

// One slot more than the highest vector location, so locations 0 to 7 need 8 slots. Matrices are
// not counted because they bypass the cache. Pass -1 for absent fog uniforms; with no vectors at
// all the result is 0.
int UniformCacheSizeFor(const GpuProgramParameters& params, int fogParams, int fogColor) {
    int highest = std::max(fogParams, fogColor);
    for (const ValueParameter& p : params.GetValueParams())
        if (p.rows == 1 && p.arraySize == 1)
            highest = std::max(highest, p.gpuIndex);
    return highest + 1;
}

// Walks the parameters in registration order and returns the stream just past the records it read,
// where the texture records begin. With a null stream only built-ins are set, from the device's
// current values, and other parameters keep what GL already holds. The program that owns the cache
// must be bound.
const uint8_t* UploadProgramUniforms(UniformCacheGLES& cache, const GpuProgramParameters& params,
                                     const uint8_t* stream, const std::vector<int>* locationMap) {
    const BuiltinShaderParamValues& builtins = GetRealGfxDevice().GetBuiltinParamValues();
    for (const ValueParameter& param : params.GetValueParams()) {
        // Works on a copy, since the parameters are shared by all variants and the remapped
        // location holds for this call only.
        ValueParameter p = param;
        if (locationMap != nullptr)
            p.gpuIndex = p.gpuIndex >= 0 && size_t(p.gpuIndex) < locationMap->size()
                             ? (*locationMap)[size_t(p.gpuIndex)]
                             : -1;
        const uint32_t id = uint32_t(p.nameID);
        if (p.rows == 1) {
            float value[4] = {0, 0, 0, 0};
            // The record is consumed even when the uniform is absent from this variant; skipping
            // it would shift every later value. The cache then ignores the negative location.
            if (stream != nullptr) {
                std::memcpy(value, stream, sizeof(value));
                stream += sizeof(ValueBufferVector);
            } else if ((id & kBuiltinFlagMask) == kBuiltinVectorFlag) {
                const Vector4f& v = builtins.GetVectorParam(int(id & ~kBuiltinFlagMask));
                std::memcpy(value, &v, sizeof(value));
            } else {
                continue;
            }
            cache.Set(p.type == 1, p.gpuIndex, value, p.cols);
            continue;
        }
        float matrix[16];
        if (stream != nullptr) {
            // A matrix record starts with an int ahead of its 16 floats. memcpy is used because
            // the byte stream promises no float alignment.
            std::memcpy(matrix, stream + sizeof(int), sizeof(matrix));
            stream += sizeof(ValueBufferMatrix);
        } else if ((id & kBuiltinFlagMask) == kBuiltinMatrixFlag) {
            std::memcpy(matrix, builtins.GetMatrixParam(int(id & ~kBuiltinFlagMask)),
                        sizeof(matrix));
        } else {
            continue;
        }
        // Tested only after the stream has moved on, so a matrix missing from this variant does
        // not disturb the records behind it.
        if (p.gpuIndex < 0)
            continue;
        if (p.rows == 3) {
            // Drops the fourth element of each column and the whole fourth column, since GL
            // expects nine tightly packed floats.
            const float m3[9] = {matrix[0], matrix[1], matrix[2], matrix[4], matrix[5],
                                 matrix[6], matrix[8], matrix[9], matrix[10]};
            gGL.glUniformMatrix3fv(p.gpuIndex, 1, GL_FALSE, m3);
        } else {
            gGL.glUniformMatrix4fv(p.gpuIndex, 1, GL_FALSE, matrix);
        }
    }
    // Block members follow in the stream, block by block.
    const auto& blocks = params.GetConstantBuffers();
    if (blocks.empty())
        return stream;
    std::vector<int> selected;
    // Blocks are selected here, on each upload, because ApplyGlslProgram clears the bindings just
    // before.
    SelectProgramBlocks(params, selected);
    for (size_t b = 0; b < blocks.size(); ++b) {
        for (const ValueParameter& p : blocks[b].valueParams) {
            const uint32_t id = uint32_t(p.nameID);
            const bool isVector = p.rows == 1;
            float value[16] = {};
            if (stream != nullptr) {
                if (isVector) {
                    std::memcpy(value, stream, 4 * sizeof(float));
                    stream += sizeof(ValueBufferVector);
                } else {
                    std::memcpy(value, stream + sizeof(int), sizeof(value));
                    stream += sizeof(ValueBufferMatrix);
                }
            } else if (isVector && (id & kBuiltinFlagMask) == kBuiltinVectorFlag) {
                const Vector4f& v = builtins.GetVectorParam(int(id & ~kBuiltinFlagMask));
                std::memcpy(value, &v, 4 * sizeof(float));
            } else if (!isVector && (id & kBuiltinFlagMask) == kBuiltinMatrixFlag) {
                std::memcpy(value, builtins.GetMatrixParam(int(id & ~kBuiltinFlagMask)),
                            sizeof(value));
            } else {
                continue;
            }
            // As with plain uniforms, the record has been read by now, so an unwritable block
            // leaves the stream in step.
            if (gUniformBlockWriter == nullptr || selected[b] < 0)
                continue;
            if (isVector) {
                // Blocks take raw bytes and GL converts nothing, so the integer's bits are stored
                // in place of the float's: 3.0 becomes the bit pattern of int 3.
                if (p.type == 1)
                    for (int c = 0; c < 4; ++c) {
                        const int32_t whole = TruncateToGLint(value[c]);
                        std::memcpy(&value[c], &whole, sizeof(whole));
                    }
                // Here gpuIndex is a byte offset in the block, not a location, which is why the
                // variant map is not applied. Only the used components are written: a
                // three-component vector writes 12 bytes and leaves a scalar packed behind it
                // intact.
                gUniformBlockWriter->WriteBlock(selected[b], p.gpuIndex, value,
                                                std::clamp(int(p.cols), 1, 4) * 4);
            } else {
                WriteBlockMatrix(selected[b], p.gpuIndex, value, p.rows);
            }
        }
    }
    return stream;
}

// Binds the program for the device's fog mode, uploads values, then textures, then fog, and
// returns the variant used. A fog variant is chosen only if PrepareFogVariant has already built
// it; otherwise the plain program is drawn with.
int ApplyGlslProgram(GlslGpuProgramGLES& program, const GpuProgramParameters& params,
                     const uint8_t* stream) {
    if (program.variants[0].program == 0)
        return 0;
    GfxDevice& device = GetRealGfxDevice();
    const GfxFogParams& fog = device.GetFogParams();
    int variant = std::clamp(fog.mode, 0, GlslGpuProgramGLES::kVariantCount - 1);
    if (program.variants[variant].program == 0)
        variant = 0;
    GlslProgramVariant& v = program.variants[variant];
    UseGLProgram(v.program);
    ClearUniformBlockBindingsGLES();
    // Variant 0 needs no map because the parameters hold its own locations. The stream comes back
    // pointing at the first texture record.
    stream = UploadProgramUniforms(v.cache, params, stream, variant > 0 ? &v.locationMap : nullptr);
    for (const TextureParameter& t : params.GetTextureParams()) {
        if (stream == nullptr)
            break;
        TexEnvData data;
        std::memcpy(&data, stream, sizeof(data));
        stream += sizeof(TexEnvData);
        ApplyTexEnvData(t.textureUnit, t.samplerUnit, data);
    }
    if (variant > 0) {
        if (v.fogColorLocation >= 0)
            v.cache.Set(false, v.fogColorLocation, fog.color, 4);
        float fogParams[4] = {fog.density * 1.2011224f, fog.density * 1.442695f, 0.0f, 0.0f};
        const float range = fog.end - fog.start;
        // The last two numbers describe a line that is 1 at the fog start and 0 at its end. For
        // start 10 and end 60 they are -0.02 and 1.2: -0.02 * 10 + 1.2 = 1 and -0.02 * 60 + 1.2 =
        // 0. A range near zero leaves both at 0 rather than dividing by it.
        if (variant == 1 && std::abs(range) > 0.0001f) {
            fogParams[2] = -1.0f / range;
            fogParams[3] = fog.end / range;
        }
        if (v.fogParamsLocation >= 0)
            v.cache.Set(false, v.fogParamsLocation, fogParams, 4);
    }
    return variant;
}

// Builds the variant of a fog mode on first request and returns the variant to use, 0 meaning the
// plain program. The stored texts are empty unless variant 0 linked, so a shader that failed to
// build never gets this far.
int PrepareFogVariant(GlslGpuProgramGLES& program, int fogMode) {
    if (fogMode <= 0 || fogMode >= GlslGpuProgramGLES::kVariantCount ||
        program.variants[fogMode].failed || program.vertexText.empty())
        return 0;
    GlslProgramVariant& v = program.variants[fogMode];
    if (v.program != 0)
        return fogMode;
    std::string vertex = program.vertexText;
    std::string fragment = program.fragmentText;
    const bool perVertex = CountVaryings(vertex, gGraphicsCaps.maxVaryingVectors);
    if (!PatchShaderFog(vertex, fragment, fogMode, perVertex)) {
        PrintConsole("failed to patch fog code into shader\n");
        // Remembered so that later calls return at once instead of patching and compiling again.
        v.failed = true;
        return 0;
    }
    v.program = gGL.glCreateProgram();
    ChannelAssigns unused; // variants copy the attribute locations of variant 0
    if (!CompileAndLinkGLSLProgram(program, fogMode, vertex, fragment, unused)) {
        if (v.vertexShader != 0)
            gGL.glDeleteShader(v.vertexShader);
        if (v.fragmentShader != 0)
            gGL.glDeleteShader(v.fragmentShader);
        gGL.glDeleteProgram(v.program);
        // Zeroed so that ApplyGlslProgram falls back to variant 0 and the destructor does not
        // delete the names a second time.
        v.vertexShader = v.fragmentShader = v.program = 0;
        v.failed = true;
        return 0;
    }
    // Must come before the location map is built, because the sampler units are written to
    // whichever program is current.
    UseGLProgram(v.program);
    BuildVariantLocationMap(program.variants[0].program, v.program, v.locationMap);
    v.fogParamsLocation = gGL.glGetUniformLocation(v.program, "_ondra_FogParams");
    v.fogColorLocation = gGL.glGetUniformLocation(v.program, "_ondra_FogColor");
    // Covers every mapped location as well as the two fog uniforms, which are not in the parameter
    // lists. Both may be -1 if the linker dropped them.
    int highest = std::max(v.fogParamsLocation, v.fogColorLocation);
    for (int location : v.locationMap)
        highest = std::max(highest, location);
    v.cache.Allocate(highest + 1);
    return fogMode;
}

// Builds variant 0 and fills the output with its parameters and channels. Empty text returns
// before any GL object or parameter set is made.
GlslGpuProgramGLES::GlslGpuProgramGLES(const char* text, GpuProgramCreationOutput& output) {
    implType = kImplType;
    if (text == nullptr || *text == '\0')
        return;
    // Assumed unsupported until the last line, so each early return leaves the object marked
    // correctly.
    notSupported = true;
    sourceText = text;
    output.programKind = 1;
    GpuProgramParameters* params = &output.CreateParameters();
    ChannelAssigns* channels = &output.CreateChannelAssigns();
    GlslProgramVariant& v = variants[0];
    v.program = gGL.glCreateProgram();
    std::string vertex, fragment;
    SplitGLSLText(text, vertex, fragment);
    if (!CompileAndLinkGLSLProgram(*this, 0, vertex, fragment, *channels)) {
        PrintGLSLLog(v.program, true, "", nullptr);
        PrintConsole("Warning: Creation of shader '%s' failed.\n", g_ShaderName.c_str());
        return;
    }
    // Kept for PrepareFogVariant, which patches copies of them; set only after a successful link.
    vertexText = vertex;
    fragmentText = fragment;
    // Discovery assigns sampler units with glUniform1i, which needs this program to be current.
    UseGLProgram(v.program);
    DiscoverProgramUniforms(v.program, *params, true);
    GfxDevice& device = GetRealGfxDevice();
    for (const ConstantBufferParameters& cb : params->GetConstantBuffers())
        device.RegisterConstantBuffer(cb.nameID, cb.size);
    // Has to follow discovery, which finds the locations the size depends on. Variant 0 has no fog
    // uniforms to count, hence the two -1 values.
    v.cache.Allocate(UniformCacheSizeFor(*params, -1, -1));
    if (int(params->GetTextureParams().size()) > gGraphicsCaps.maxTexUnits) {
        PrintConsole("Warning: Shader '%s' exceeds the number of texture image units, marking "
                     "as unsupported.\n",
                     g_ShaderName.c_str());
        return;
    }
    notSupported = false;
}

GlslGpuProgramGLES::~GlslGpuProgramGLES() {
    // With no GL entry points loaded there is nothing to call, and so nothing is deleted.
    if (gGL.glDeleteProgram == nullptr)
        return;
    for (GlslProgramVariant& v : variants) {
        if (v.vertexShader != 0)
            gGL.glDeleteShader(v.vertexShader);
        if (v.fragmentShader != 0)
            gGL.glDeleteShader(v.fragmentShader);
        if (v.program != 0) {
            // GL may give a deleted name to a new program. If the old name were still remembered
            // as bound, UseGLProgram would skip binding the new one.
            if (GetBoundGLProgram() == int(v.program))
                InvalidateGLProgramBinding();
            gGL.glDeleteProgram(v.program);
        }
        v.cache.Free();
    }
}

// The caller owns the result. A shader that fails to build still yields an object, so notSupported
// has to be checked rather than the pointer.
GpuProgram* MakeGlslGpuProgramGLES(const char* text, GpuProgramCreationOutput& output) {
    return new GlslGpuProgramGLES(text, output);
}
