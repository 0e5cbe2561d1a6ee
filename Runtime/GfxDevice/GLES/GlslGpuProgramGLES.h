#pragma once
// GLSL programs of the OpenGL ES devices: one text holding both stages ("#ifdef VERTEX" and
// "#ifdef FRAGMENT" blocks), linked with the fixed attribute slots, uniforms discovered and
// registered as parameters, values uploaded through a per-location cache, and up to three
// fog variants patched in on first use. The fixed-function programs share the compile,
// link, discovery and upload routines.

#include "GfxDevice/GpuProgram.h"

#include <cstdint>
#include <string>
#include <vector>

class GpuProgramParameters;
struct ChannelAssigns;

// The last value sent to each uniform location (4 components each); filled with the byte
// 0xFF when allocated, so the first upload of any value differs.
class UniformCacheGLES {
public:
    void Allocate(int count);
    void Free() { m_Values.clear(); }
    int Size() const { return int(m_Values.size() / 4); }
    // Sends `components` (1-4) values at the location unless the cache holds them already;
    // integer parameters are converted by truncation.
    void Set(bool isInt, int location, const float* values, int components);

private:
    std::vector<uint32_t> m_Values;
};

// The fixed attribute slots: name, GL location (-1 not bound), vertex channel name, shader
// input number.
struct GLESAttributeSlot {
    const char* name;
    int location;
    const char* channelName;
    int shaderInput;
};
enum : int { kGLESAttributeSlotCount = 12 };
extern const GLESAttributeSlot kGLESAttributeSlots[kGLESAttributeSlotCount];

struct GlslProgramVariant {
    unsigned program = 0;
    unsigned vertexShader = 0;
    unsigned fragmentShader = 0;
    UniformCacheGLES cache;
    int fogParamsLocation = -1;
    int fogColorLocation = -1;
    bool failed = false;
    // Fog variants: the variant's location of each location of variant 0 (-1 absent).
    std::vector<int> locationMap;
};

class GlslGpuProgramGLES : public GpuProgramGL {
public:
    enum : int { kVariantCount = 4, kImplType = 6 };

    GlslGpuProgramGLES(const char* text, GpuProgramCreationOutput& output);
    ~GlslGpuProgramGLES() override;
    // The device binds GLSL programs during draw-call set-up.
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}

    GlslProgramVariant variants[kVariantCount];
    // The texts after splitting (kept for fog patching). The parameters and channel
    // assignment are filled into the creation output, which the caller owns.
    std::string vertexText;
    std::string fragmentText;
};

// Splits a two-stage text into the vertex and fragment texts.
void SplitGLSLText(const std::string& text, std::string& outVertex, std::string& outFragment);

// Compiles a shader (stage 0 vertex, 1 fragment); true when GL_COMPILE_STATUS is set.
bool CompileGLSLShader(unsigned shader, int stage, const std::string& text);
// Compiles and links a variant (binary cache first when on); true on success.
bool CompileAndLinkGLSLProgram(GlslGpuProgramGLES& program, int variant,
                               const std::string& vertexText, const std::string& fragmentText,
                               ChannelAssigns& channels);
// Binds the fixed attribute names the vertex text uses; false when a location is at or
// above the maximum number of vertex attributes.
bool BindGLSLAttributesByName(unsigned program, const std::string& vertexText,
                              ChannelAssigns* channels);
// Registers the program's uniforms as parameters (samplers only when asked).
void DiscoverProgramUniforms(unsigned program, GpuProgramParameters& params, bool registerSamplers);

// Where the values of uniform-block members go: the OpenGL ES 3.0 device's uniform-buffer
// set. Without one (OpenGL ES 2.0) programs have no blocks and block members are skipped.
class UniformBlockWriterGLES {
public:
    virtual ~UniformBlockWriterGLES() = default;
    // The buffer of the block (name identifier, size), recorded at the binding point; -1 when
    // none is registered.
    virtual int SelectBlock(int nameID, int size, int binding) = 0;
    // Writes bytes at an offset of the buffer (only a change marks it for upload).
    virtual bool WriteBlock(int buffer, int offset, const void* data, int size) = 0;
    // Uploads the changed buffers and binds them to their binding points.
    virtual void CommitBlocks() = 0;
    // Forgets every buffer's binding point: a program binds only the blocks it selects, so a
    // block of the previous program can not take a binding point back at the next commit.
    virtual void ClearBindings() = 0;
};
// Clears the block bindings when the device has uniform buffers (before a program selects
// its blocks).
void ClearUniformBlockBindingsGLES();
void SetUniformBlockWriterGLES(UniformBlockWriterGLES* writer);
UniformBlockWriterGLES* GetUniformBlockWriterGLES();
// Selects the blocks of a program's parameters: out[i] is the buffer of constant buffer i.
void SelectProgramBlocks(const GpuProgramParameters& params, std::vector<int>& out);
// Writes a matrix into a block the std140 way: 4x4 as 64 bytes, 3x3 as three 16-byte
// columns. `matrix` is column-major 4x4 (the upper-left block is taken for 3x3).
void WriteBlockMatrix(int buffer, int offset, const float* matrix, int rows);
// The size of a variant's uniform cache: one past the highest location the parameters and
// the fog uniforms use.
int UniformCacheSizeFor(const GpuProgramParameters& params, int fogParams, int fogColor);
// Sends the parameters' values: from the prepared value stream (advanced; may be null) or,
// without one, from the device's built-in values.
// A location map (fog variants) translates the parameters' locations.
const uint8_t* UploadProgramUniforms(UniformCacheGLES& cache, const GpuProgramParameters& params,
                                     const uint8_t* stream,
                                     const std::vector<int>* locationMap = nullptr);
// Draw-call set-up: binds the variant of the device's fog mode and uploads; the variant used.
int ApplyGlslProgram(GlslGpuProgramGLES& program, const GpuProgramParameters& params,
                     const uint8_t* stream);
// The variant for a fog mode, made on first use; 0 when it can not be made.
int PrepareFogVariant(GlslGpuProgramGLES& program, int fogMode);

// Prints a shader's (or, with `isProgram`, a program's) info log, with the source when given.
void PrintGLSLLog(unsigned object, bool isProgram, const char* stageName, const char* source);

// The program maker the device installs (SetGlslProgramMaker).
GpuProgram* MakeGlslGpuProgramGLES(const char* text, GpuProgramCreationOutput& output);

// The shader name used in the messages (the shader system sets it while loading).
void SetGLSLShaderNameForMessages(const char* name);
const char* GetGLSLShaderNameForMessages();

// The program-binding wrapper shared by the OpenGL ES code: glUseProgram only on change
// (or always with the capability rebind program on every use).
void UseGLProgram(unsigned program);
// Forgets the bound program so the next use reaches GL.
void InvalidateGLProgramBinding();
int GetBoundGLProgram();
