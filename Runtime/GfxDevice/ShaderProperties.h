#pragma once
// Shader property names, property sheets and texture environments as the graphics device
// uses them.
//
// FROZEN INTERFACE. The shader and material system owns these types and completes them:
// `FastPropertyName` over the full property table, `PropertySheet` over material property
// storage, and `TexEnv` with texture resolution by name. What is here is the interface the
// device is built against, with a minimal registry (built-in names from the device's tables,
// other names numbered in order of first use) and a plain in-memory sheet. Keep the
// signatures; widen the bodies.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Flag bits of built-in property IDs; ordinary properties have both top bits clear.
enum : uint32_t {
    kShaderPropBuiltinVector = 0x40000000u,
    kShaderPropBuiltinMatrix = 0x80000000u,
    kShaderPropBuiltinTexEnv = 0xC0000000u,
    kShaderPropBuiltinMask = 0xC0000000u,
    kShaderPropIndexMask = 0x3FFFFFFFu,
};

struct FastPropertyName {
    int index = -1; // -1: no property

    FastPropertyName() = default;
    explicit FastPropertyName(int id) : index(id) {}

    // Interns a name: built-in vector, matrix and texture names get their table index with
    // the flag bits; other names the next free ordinary ID. A null name gives -1.
    void Init(const char* name);
    // The name text of the ID (a built-in alias reads back as its primary name);
    // "<noninit>" for -1 and for IDs never given.
    const char* GetName() const;

    bool IsValid() const { return index != -1; }
    bool IsBuiltin() const { return index != -1 && (uint32_t(index) & kShaderPropBuiltinMask); }
    bool IsBuiltinVector() const {
        return index != -1 &&
               (uint32_t(index) & kShaderPropBuiltinMask) == kShaderPropBuiltinVector;
    }
    bool IsBuiltinMatrix() const {
        return index != -1 &&
               (uint32_t(index) & kShaderPropBuiltinMask) == kShaderPropBuiltinMatrix;
    }
    bool IsBuiltinTexEnv() const {
        return index != -1 &&
               (uint32_t(index) & kShaderPropBuiltinMask) == kShaderPropBuiltinTexEnv;
    }
    int BuiltinIndex() const { return int(uint32_t(index) & kShaderPropIndexMask); }
};

// Forgets the ordinary names interned so far (tests; the shader system's shutdown).
void ResetFastPropertyNames();

// Where a sheet value came from. 1, 2 and 4 may change after a display list was recorded.
enum PropertySourceKind : int {
    kPropertySourceConstant = 0,
    kPropertySourceSheet = 1,
    kPropertySourceGlobal = 2,
    kPropertySourceBuiltin = 3,
    kPropertySourceDefault = 4, // no value: a default
};

// 80-byte texture record of the per-draw value buffer.
struct TexEnvData {
    int32_t textureID;
    int32_t nameID;
    float mipBias;
    uint16_t flags; // bits 0-3 dimension, 4-7 tex-gen mode, bit 8 identity matrix
    uint16_t padding0;
    float matrix[16];
};
static_assert(sizeof(TexEnvData) == 80, "a texture record is 80 bytes");

// 16-byte texture binding written by TexEnv::ResolveTexture.
struct TexEnvBinding {
    int32_t textureID;
    int32_t nameID;
    float mipBias;
    uint16_t flags; // bits 0-3 dimension, 4-7 tex-gen mode, 8-15 untouched
    uint16_t untouched;
};
static_assert(sizeof(TexEnvBinding) == 16, "a texture binding is 16 bytes");

enum : int {
    kTexDimNone = 0,
    kTexDim2D = 2,
    kTexDim3D = 3,
    kTexDimCube = 4,
    kTexDimAny = 5,
};

class PropertySheet;

// Texture environment of a texture property.
struct TexEnv {
    int textureID = 0;
    int dimension = kTexDimAny;
    int matrixName = -1; // texture-matrix property name ID, -1 = none
    bool identityMatrix = true;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float scale[2] = {1.0f, 1.0f};
    float offset[2] = {0.0f, 0.0f};
    float mipBias = 0.0f;
    int texGen = 0; // 4-bit tex-gen mode

    // False only for cube textures on devices without cube maps.
    static bool IsSupportedDimension(int dimension, bool deviceHasCubeMaps);
    // The texture matrix: the sheet's matrix property when one is named, else the own
    // matrix, scaled by the two scale factors when they are not both 1.
    void ResolveMatrix(int matrixNameID, const PropertySheet* sheet, float out[16],
                       bool& outIdentity) const;
    // {texture ID, name ID, mip bias, flags}; dimension 0 or 5 becomes 2D; bytes 14 and 15
    // are not written.
    void ResolveTexture(int textureNameID, TexEnvBinding& out) const;
    // Fills the 80-byte record for the device's texture set-up.
    void PrepareData(int textureNameID, int matrixNameID, const PropertySheet* sheet,
                     TexEnvData& out) const;
};

// Property values for shaders: floats, vectors, matrices (and multi-float arrays), buffers
// and textures by property ID. Built-in IDs read the current device's built-in values.
class PropertySheet {
public:
    void SetFloat(int nameID, float value);
    void SetVector(int nameID, const float value[4]);
    void SetArray(int nameID, const float* values, int count); // up to 16 floats
    void SetBuffer(int nameID, uint32_t value);
    void SetTexEnv(int nameID, const TexEnv& env);
    void Clear();

    const float* FindFloat(int nameID) const;                // shared default when absent
    const float* FindVector(int nameID) const;               // shared default when absent
    const float* FindArray(int nameID, int& outCount) const; // null when absent
    const uint32_t* FindBuffer(int nameID) const;            // shared default when absent
    const TexEnv* FindTexEnv(int nameID) const;              // null when absent

    // Lookup order: this sheet, the global sheet, built-ins from the device; -1 a default.
    const float* GetFloatForShader(int nameID, int& outSourceKind) const;
    const float* GetVectorForShader(int nameID, int& outSourceKind) const;
    // Up to 16 floats (`wanted` at most); -1 gives the identity matrix.
    const float* GetValueForShader(int nameID, int wanted, int& outCount, int& outSourceKind) const;
    const float* GetMatrixForShader(int nameID, int& outSourceKind) const;
    // Texture environment of a texture property (built-in IDs from the device), or an
    // empty shared environment (kind 4) when none.
    const TexEnv* GetTextureValue(int nameID, int dimension, int& outSourceKind) const;

    // The process-wide sheet of global shader properties.
    static PropertySheet& Global();

private:
    struct Value {
        float data[16] = {};
        int count = 0;
    };
    std::map<int, Value> m_Values;
    std::map<int, uint32_t> m_Buffers;
    std::map<int, TexEnv> m_TexEnvs;
};

// Errors and warnings of shader compilation.
class ShaderErrors {
public:
    struct Entry {
        std::string message;
        int line = -1;
        bool warning = false;
        int platform = 0;
    };
    void AddError(const std::string& message, int line, bool warning, int platform) {
        m_Entries.push_back(Entry{message, line, warning, platform});
    }
    void Append(const ShaderErrors& other) {
        m_Entries.insert(m_Entries.end(), other.m_Entries.begin(), other.m_Entries.end());
    }
    bool HasErrors() const { return !m_Entries.empty(); }
    const std::vector<Entry>& Entries() const { return m_Entries; }
    void Clear() { m_Entries.clear(); }

private:
    std::vector<Entry> m_Entries;
};
