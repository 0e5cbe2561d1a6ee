#pragma once
// GPU programs made from program texts, their parameter records, the per-draw value buffer
// laid out by those records, and the patch records of recorded display lists.

#include "Core/Containers/DynamicArray.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "GfxDevice/ShaderProperties.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class GpuProgram {
public:
    GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;
    virtual ~GpuProgram() = default;
    virtual void ApplyGpuProgram(const class GpuProgramParameters& params,
                                 const uint8_t* buffer) = 0;
    virtual bool IsSupported() const { return !notSupported; }

    int implType = -1; // 6 = GLSL program of the OpenGL ES devices
    bool notSupported = false;
    int reserved = 0;
};

class GpuProgramGL : public GpuProgram {
public:
    bool secondFlag = false;
    std::string sourceText;
    int glValues[4] = {0, 0, 0, 0};
};

struct ValueParameter {
    int nameID;
    int gpuIndex;
    int arraySize; // 1 here
    int type;      // passed through from the compiler
    uint8_t rows;
    uint8_t cols;
};

struct ParameterIndexEntry {
    int nameID;
    int16_t cbIndex; // -1 = own list
    uint16_t paramIndex;
};

struct TextureParameter {
    int nameID;
    int textureUnit;
    int samplerUnit;
    int dimension;
};

struct BufferParameter {
    int nameID;
    int index;
};

struct ConstantBufferParameters {
    int nameID = -1;
    DynamicArray<ValueParameter> valueParams{kMemShader};
    int size = 0;
    int bindIndex = 0;
};

// Value-buffer entries; streamed by the threaded device, so byte-exact.
struct ValueBufferVector {
    float values[4];
};
static_assert(sizeof(ValueBufferVector) == 16, "a vector value is 16 bytes");
struct ValueBufferMatrix {
    int count;
    float values[16];
};
static_assert(sizeof(ValueBufferMatrix) == 68, "a matrix value is 68 bytes");
static_assert(sizeof(TexEnvData) == 80, "a texture value is 80 bytes");
struct ValueBufferBuffer {
    uint32_t value;
};
static_assert(sizeof(ValueBufferBuffer) == 4, "a buffer value is 4 bytes");

// Ordinary property IDs a program reads, with the bytes they take.
struct PropertyNamesSet {
    std::set<int> names;
    int valueSize = 0;
};

// Patch records of a recorded display list.
struct GfxPatch {
    int nameID;
    const void* source; // null for values without a source (kind 4)
    size_t bufferOffset;
};
struct GfxTexturePatch {
    int nameID;
    int matrixNameID;
    const TexEnv* texEnv;
    int dimension;
    size_t bufferOffset;
    uint32_t flags; // bit 0 texture can change, bit 1 matrix can change
};
struct GfxPatchInfo {
    DynamicArray<GfxPatch> floatPatches{kMemGfxDevice};
    DynamicArray<GfxPatch> vectorPatches{kMemGfxDevice};
    DynamicArray<GfxPatch> matrixPatches{kMemGfxDevice};
    DynamicArray<GfxPatch> bufferPatches{kMemGfxDevice};
    DynamicArray<GfxTexturePatch> texturePatches{kMemGfxDevice};
};

class GpuProgramParameters {
public:
    enum Status { kNew = 0, kChanged = 1, kReady = 2 };

    GpuProgramParameters() = default;
    GpuProgramParameters(const GpuProgramParameters&) = delete;
    GpuProgramParameters& operator=(const GpuProgramParameters&) = delete;

    void AddVectorParam(int gpuIndex, int type, int dim, const char* name, int cbIndex,
                        PropertyNamesSet* outNames);
    void AddMatrixParam(int gpuIndex, int type, const char* name, int rows, int cols, int cbIndex,
                        PropertyNamesSet* outNames);
    void AddTextureParam(int unit, int samplerUnit, const char* name, int dim,
                         PropertyNamesSet* outNames);
    void AddBufferParam(int index, const char* name, PropertyNamesSet* outNames);
    // Adds a constant buffer; returns its index for the add operations above.
    int AddConstantBuffer(const char* name, int size, int bindIndex);

    void MakeReady();
    void MakeReadyIfNeeded() {
        if (m_Status == kChanged)
            MakeReady();
    }
    const ValueParameter* FindParam(int nameID, int* outCBIndex) const;
    const TextureParameter* FindTextureParam(int nameID, int dimension) const;

    // Writes the values of the sheet laid out by this record; returns the end. No
    // allocation except the patch records while recording.
    uint8_t* PrepareValuesForDevice(const PropertySheet& sheet, uint8_t* buffer,
                                    const uint8_t* bufferBase, GfxPatchInfo* patches,
                                    bool* outMissingTexture) const;

    const DynamicArray<ValueParameter>& GetValueParams() const { return m_ValueParams; }
    const DynamicArray<ParameterIndexEntry>& GetNameIndex() const { return m_NameIndex; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const DynamicArray<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    const std::vector<ConstantBufferParameters>& GetConstantBuffers() const {
        return m_ConstantBuffers;
    }
    const BuiltinShaderParamIndices& GetBuiltinIndices() const { return m_BuiltinIndices; }
    int GetValuesSize() const { return m_ValuesSize; }
    // The one size of the value stream PrepareValuesForDevice writes and a device reads: the
    // values, then a texture record per texture, then a word per buffer (each Add call above
    // counts its own part). Writers size their buffers and readers copy by this alone.
    size_t GetValueStreamSize() const { return size_t(m_ValuesSize); }
    int GetStatus() const { return m_Status; }

private:
    void MakeReadyNow() const;

    mutable DynamicArray<ValueParameter> m_ValueParams{kMemShader};
    mutable DynamicArray<ParameterIndexEntry> m_NameIndex{kMemShader};
    std::vector<TextureParameter> m_TextureParams;
    DynamicArray<BufferParameter> m_BufferParams{kMemShader};
    mutable std::vector<ConstantBufferParameters> m_ConstantBuffers;
    BuiltinShaderParamIndices m_BuiltinIndices;
    int m_ValuesSize = 0;
    mutable int m_Status = kNew;
};

// What a program constructor fills.
struct GpuProgramCreationOutput {
    GpuProgramCreationOutput() = default;
    GpuProgramCreationOutput(const GpuProgramCreationOutput&) = delete;
    GpuProgramCreationOutput& operator=(const GpuProgramCreationOutput&) = delete;
    ~GpuProgramCreationOutput();

    GpuProgramParameters& CreateParameters();
    ChannelAssigns& CreateChannelAssigns();
    ShaderErrors& CreateErrors();

    int programKind = 0; // the GLSL program sets 1
    GpuProgramParameters* params = nullptr;
    ShaderErrors* errors = nullptr;
    ChannelAssigns* channelAssigns = nullptr;
};

// Program makers of the back ends, by text kind (GLSL for OpenGL ES, Metal). A back end
// that is not built makes no program (null).
using GpuProgramMaker = GpuProgram* (*)(const char* text, GpuProgramCreationOutput& output);
void SetGlslProgramMaker(GpuProgramMaker maker);
void SetMetalProgramMaker(GpuProgramMaker maker);

bool IsGpuProgramTextSupported(const char* text);
GpuProgram* CreateGpuProgramFromText(const char* text, GpuProgramCreationOutput& output);

// Binds one prepared texture on the real device.
void ApplyTexEnvData(int unit, int samplerUnit, const TexEnvData& data);

void ResetPatchInfo(GfxPatchInfo& patches);
void ResolveFloatForRecording(GfxPatchInfo& patches, const FloatPropertyRef& ref,
                              float* destination, const uint8_t* base, const PropertySheet* sheet);
void ResolveVectorForRecording(GfxPatchInfo& patches, const VectorPropertyRef& ref,
                               float* destination, const uint8_t* base, const PropertySheet* sheet);
bool ResolveTextureForRecording(GfxPatchInfo& patches, int nameID, int matrixNameID, int dimension,
                                TexEnvData& destination, const uint8_t* base,
                                const PropertySheet* sheet);
