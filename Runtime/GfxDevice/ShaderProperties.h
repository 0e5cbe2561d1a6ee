#pragma once
// Shader property names, property sheets and texture environments as the graphics device
// uses them.
//
// The shader and material system's property storage: `FastPropertyName` interns names into
// the process-wide property registry (built-in names from the device's tables carry flag
// bits), `PropertySheet` holds floats, vectors, arrays, buffers and texture environments by
// property ID, and `TexEnv` describes one texture property. The device reads values only
// through the `...ForShader` lookups, which report where each value came from.

#include "Core/Containers/DynamicArray.h"
#include "seams/ServiceSlot.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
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
    // the flag bits; other names the next free ordinary ID. A null name gives -1. The ID is
    // stored and returned.
    int Init(const char* name);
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

    // The registered property whose name hashes (HashPropertyName) to `hash`; of several,
    // the last in name order. -1 when none (built-in names never registered are not found).
    static int FindByHash(uint32_t hash);
    // Frees the registry. The ordinary counter keeps its value: later names get new IDs.
    static void Cleanup();
};

// Forgets the names interned so far (FastPropertyName::Cleanup).
void ResetFastPropertyNames();

// CRC-32 of the name up to its terminator, masked to 28 bits (material animation bindings).
uint32_t HashPropertyName(const char* name);

// Where a sheet value came from. 1, 2 and 4 do not belong to the material and may change after
// a display list was recorded, so recording patches them (a change of the material's own values
// makes its lists stale instead). 0: the sheet asked; 1: the global sheet; 2: the device's
// built-in values; 3: the ID is -1 (fixed value); 4: not found anywhere (fallback value).
enum PropertySourceKind : int {
    kPropertySourceSheet = 0,
    kPropertySourceGlobal = 1,
    kPropertySourceBuiltin = 2,
    kPropertySourceConstant = 3,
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

enum : int { kTexDim1D = 1 };

// "NONE", "1D", "2D", "3D", "cubemap", "any"; "unknown" outside 0-5.
const char* TextureDimensionName(int dimension);

class GfxDevice;
class PropertySheet;
class Texture; // the texture base of the texture library
struct TexEnv;

// What texture environments read of textures, and the user lists through which a texture
// tells its environments that its UV scale or sampler state changed. Provided by the
// texture library; without it there are no texture objects and no built-in textures.
class TexEnvTextureServices {
public:
    virtual ~TexEnvTextureServices() = default;
    virtual int GetTextureID(const Texture& texture) = 0;
    virtual int GetDimension(const Texture& texture) = 0;
    virtual void GetUVScale(const Texture& texture, float out[2]) = 0;
    virtual void GetTexelSize(const Texture& texture, float out[2]) = 0;
    virtual int GetDataWidth(const Texture& texture) = 0;
    virtual int GetDataHeight(const Texture& texture) = 0;
    virtual uint32_t GetSamplerState(const Texture& texture) = 0;
    // Enters the environment in the texture's user list; the result is its index there.
    virtual int AddTexEnvUser(Texture& texture, TexEnv& env) = 0;
    // Takes the environment at `userIndex` out of the list (a stale index is ignored).
    virtual void RemoveTexEnvUser(Texture& texture, TexEnv& env, int userIndex) = 0;
    // The device texture ID of the built-in default texture of a dimension (2, 3, 4; 5 = 2).
    virtual int GetBuiltinTextureID(int dimension) = 0;
    // Whether the device samples 3D textures.
    virtual bool Supports3DTextures() = 0;
};
class NullTexEnvTextureServices : public TexEnvTextureServices {
public:
    int GetTextureID(const Texture&) override { return 0; }
    int GetDimension(const Texture&) override { return kTexDim2D; }
    void GetUVScale(const Texture&, float out[2]) override { out[0] = out[1] = 1.0f; }
    void GetTexelSize(const Texture&, float out[2]) override { out[0] = out[1] = 1.0f; }
    int GetDataWidth(const Texture&) override { return 1; }
    int GetDataHeight(const Texture&) override { return 1; }
    uint32_t GetSamplerState(const Texture&) override { return 0; }
    int AddTexEnvUser(Texture&, TexEnv&) override { return -1; }
    void RemoveTexEnvUser(Texture&, TexEnv&, int) override {}
    int GetBuiltinTextureID(int) override { return 0; }
    bool Supports3DTextures() override { return true; }
};
ServiceSlot<TexEnvTextureServices>& TexEnvTextureServicesSlot();

// Told when a texture used by its sheet changes its sampler state or UV scale.
class PropertySheetOwner {
public:
    virtual ~PropertySheetOwner() = default;
    virtual void SetPropertiesChanged() = 0;
};

// Base of objects shared with the render worker: a reference count starting at 1, released
// atomically; the last release deletes the object.
class ThreadSharedObject {
public:
    ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) : m_RefCount(1) {}
    ThreadSharedObject& operator=(const ThreadSharedObject&) { return *this; }
    virtual ~ThreadSharedObject() = default;
    void AddRef() const { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() const {
        if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int GetRefCount() const { return m_RefCount.load(std::memory_order_relaxed); }

private:
    mutable std::atomic<int> m_RefCount{1};
};

// Texture environment of a texture property.
struct TexEnv {
    int textureID = 0; // effective texture ID: the assigned one, else the default texture's
    int dimension = kTexDimAny;
    int matrixName = -1; // texture-matrix property name ID, -1 = none
    bool identityMatrix = true;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float scale[2] = {1.0f, 1.0f};
    float offset[2] = {0.0f, 0.0f};
    float mipBias = 0.0f;
    int texGen = 0; // 4-bit tex-gen mode
    int declaredDimension = kTexDimAny;
    int assignedTextureID = 0;
    int defaultNameID = -1; // texture used when none is assigned, -1 = none
    float uvScale[2] = {1.0f, 1.0f};
    uint32_t samplerState = 0;
    Texture* texture = nullptr; // registered with its user list at textureUserIndex
    int textureUserIndex = -1;
    PropertySheet* ownerSheet = nullptr;
    float* stLink = nullptr; // the "_ST" vector kept in step, or null

    TexEnv() = default;
    // Copies every field and joins the same texture's user list.
    TexEnv(const TexEnv& other);
    TexEnv& operator=(const TexEnv& other);
    ~TexEnv();

    // Dimension mismatch messages aside, assigns a texture: the effective ID falls back to
    // the default texture name's when `textureID` is 0.
    void AssignTexture(int textureID, int dimension, Texture* textureObject, float* st);
    void SetTextureRaw(int textureID, float uvScaleX, float uvScaleY);
    // Device-owned environments: assigns the texture and writes its texel-size vector.
    void SetTexture(Texture* textureObject, float* outTexelSize);
    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    void SetScaleOffsetComponent(int component, float value);
    void SetMatrix(const float value[16]);
    void SetTexGenMode(int mode) { texGen = mode; }
    void SetUVScale(float x, float y);
    // The owning texture's UV scale, as the texture hands it to its users.
    void SetTexelSize(float x, float y) { SetUVScale(x, y); }
    void SetSamplerState(uint32_t value);
    void DetachFromTexture();
    // (UV scale x * scale x, UV scale y * scale y, offset x, offset y).
    void ComputeST(float out[4]) const;
    bool HasTexture() const { return assignedTextureID != 0; }

    // False only for cube textures on devices without cube maps.
    static bool IsSupportedDimension(int dimension, bool deviceHasCubeMaps);
    // False only for 3D textures on a device without 3D textures.
    static bool IsSupportedDimension(int dimension);
    // The texture matrix: the sheet's matrix property when one is named, else the own
    // matrix (or the own matrix property's value), its rows scaled by the UV scale.
    void ResolveMatrix(int matrixNameID, const PropertySheet* sheet, float out[16],
                       bool& outIdentity) const;
    // {texture ID, name ID, mip bias, flags}; dimension 0 or 5 becomes 2D, texture ID 0 the
    // built-in default texture of the declared dimension; bytes 14 and 15 are not written.
    void ResolveTexture(int textureNameID, TexEnvBinding& out) const;
    // Fills the 80-byte record for the device's texture set-up.
    void PrepareData(int textureNameID, int matrixNameID, const PropertySheet* sheet,
                     TexEnvData& out) const;
};

// Property values for shaders: floats, vectors, matrices (and multi-float arrays), buffers
// and textures by property ID. Built-in IDs read the current device's built-in values.
class PropertySheet : public ThreadSharedObject {
public:
    struct TextureProperty {
        TexEnv texEnv;
        float* scaleOffset = nullptr; // the "_ST" companion vector
        float* texelSize = nullptr;   // the "_TexelSize" companion vector
    };

    // Zeros: the value of a name without one.
    static constexpr float kNoValues[16] = {};

    // Also readies the inline built-in lookup (see s_BuiltinVectorCount) when no sheet has yet.
    PropertySheet();
    // Copies every value; texture environments are copied with their companions relinked.
    PropertySheet(const PropertySheet& other);
    PropertySheet& operator=(const PropertySheet&) = delete;
    ~PropertySheet() override;

    void SetOwner(PropertySheetOwner* owner) { m_Owner = owner; }
    PropertySheetOwner* GetOwner() const { return m_Owner; }

    void SetFloat(int nameID, float value);
    void SetVector(int nameID, const float value[4]);
    void SetVectorByValue(int nameID, float x, float y, float z, float w);
    void SetVectorComponent(int nameID, int component, float value);
    void SetArray(int nameID, const float* values, int count); // SetValueArray
    void SetValueArray(int nameID, int count, const float* values);
    void SetBuffer(int nameID, uint32_t value);
    // Stores a copy of the environment (owned by this sheet, companions linked). A hand-made
    // environment that sets only `textureID` counts as assigned that texture.
    void SetTexEnv(int nameID, const TexEnv& env);
    void SetTexture(int nameID, Texture* texture);
    void SetTextureWithScaleOffset(int nameID, Texture* texture, float scaleX, float scaleY,
                                   float offsetX, float offsetY);
    void SetTextureByID(int nameID, int textureID, float uvScaleX, float uvScaleY,
                        const float texelSize[4]);
    void SetTextureScale(int nameID, float x, float y);
    void SetTextureOffset(int nameID, float x, float y);
    void SetTextureScaleOffsetComponent(int nameID, int component, float value);
    void AddColorProperty(int nameID) { m_ColorIDs.insert(nameID); }
    void Clear();

    const float* FindFloat(int nameID) const;                // shared default when absent
    const float* FindVector(int nameID) const;               // shared default when absent
    const float* FindArray(int nameID, int& outCount) const; // null when absent
    const uint32_t* FindBuffer(int nameID) const;            // shared default when absent
    const TexEnv* FindTexEnv(int nameID) const;              // null when absent
    TexEnv* FindTexEnv(int nameID);
    const TextureProperty* FindTextureProperty(int nameID) const;
    bool HasFloat(int nameID) const { return m_Floats.count(nameID) != 0; }
    bool HasVector(int nameID) const { return m_Vectors.count(nameID) != 0; }
    bool IsColorProperty(int nameID) const { return m_ColorIDs.count(nameID) != 0; }
    bool HasProperty(int nameID) const;
    int GetMemorySize() const;
    size_t GetValueBufferSize() const { return m_ValueBuffer.size(); }

    const std::map<int, float>& GetFloats() const { return m_Floats; }
    struct Vector {
        float v[4];
    };
    const std::map<int, Vector>& GetVectors() const { return m_Vectors; }
    const std::map<int, TextureProperty>& GetTextures() const { return m_Textures; }

    // Lookup order: this sheet, the global sheet, built-ins from the device; -1 a default.
    const float* GetFloatForShader(int nameID, int& outSourceKind) const;
    // Inline and without a call: the two sheets' indexes, then the current device's built-in
    // vectors (read in place, so a built-in value set since is seen). A call in a caller's loop
    // would clobber the vector registers the loop keeps its own values in.
    const float* GetVectorForShader(int nameID, int& outSourceKind) const {
        const uint32_t kind = uint32_t(nameID) & kShaderPropBuiltinMask;
        if (kind == 0) {
            if (const Vector* own = m_VectorIndex.Find(nameID)) {
                outSourceKind = kPropertySourceSheet;
                return own->v;
            }
            const PropertySheet* global = s_Global;
            if (global != nullptr && global != this) {
                if (const Vector* shared = global->m_VectorIndex.Find(nameID)) {
                    outSourceKind = kPropertySourceGlobal;
                    return shared->v;
                }
            }
        } else if (kind == kShaderPropBuiltinVector) {
            const uint32_t index = uint32_t(nameID) & kShaderPropIndexMask;
            if (index < uint32_t(s_BuiltinVectorCount.load(std::memory_order_acquire))) {
                const ServiceSlot<GfxDevice>* slot = s_DeviceSlot.load(std::memory_order_relaxed);
                const char* device = reinterpret_cast<const char*>(&slot->Get());
                outSourceKind = kPropertySourceBuiltin;
                return reinterpret_cast<const float*>(
                           device + s_BuiltinVectorsOffset.load(std::memory_order_relaxed)) +
                       4 * index;
            }
        } else if (nameID == -1) {
            outSourceKind = kPropertySourceConstant;
            return kNoValues;
        }
        outSourceKind = kPropertySourceDefault;
        return kNoValues;
    }
    // `wanted` floats (at most 16 reported for fallbacks); -1 gives the identity matrix.
    const float* GetValueForShader(int nameID, int wanted, int& outCount, int& outSourceKind) const;
    const float* GetMatrixForShader(int nameID, int& outSourceKind) const;
    const uint32_t* GetBufferForShader(int nameID, int& outSourceKind) const;
    // Texture environment of a texture property (built-in IDs from the device), or the
    // default environment of the wanted dimension (kind 4) when none.
    const TexEnv* GetTextureValue(int nameID, int dimension, int& outSourceKind) const;
    const TexEnv* GetTextureForShader(int nameID, int& outSourceKind) const {
        return GetTextureValue(nameID, kTexDimAny, outSourceKind);
    }
    // The environment's dimension and texgen mode, or (-1, -1).
    void GetTexEnvForShader(int nameID, int& outDimension, int& outTexGen) const;

    // The process-wide sheet of global shader properties (created on first use).
    static PropertySheet& Global();
    // Releases the global sheet; the next Global() makes a new one.
    static void ReleaseGlobal();
    // The default environment of a dimension (0-5; others give 5's).
    static const TexEnv& DefaultTexEnv(int dimension);

private:
    struct ArrayEntry {
        int32_t offset;
        int32_t count;
    };
    // Property ID -> its vector in m_Vectors, whose nodes never move: the per-draw lookups
    // probe one small flat table instead of walking the tree (and the global sheet's). The IDs
    // and the vectors are two arrays (one compare against the ID array per slot, the vector
    // read only on a match); an empty slot holds kEmptyID, which no indexed name has. An index
    // with nothing in it probes one shared empty slot, so a probe never tests for an empty table.
    class VectorIndex {
    public:
        static constexpr int kEmptyID = -1;

        VectorIndex() = default;
        VectorIndex(const VectorIndex&) = delete;
        VectorIndex& operator=(const VectorIndex&) = delete;

        // Null when absent. `nameID` is never kEmptyID (that name is not indexed).
        Vector* Find(int nameID) const {
            for (size_t i = Home(nameID) & m_Mask;; i = (i + 1) & m_Mask) {
                const int id = m_IDTable[i];
                if (id == nameID)
                    return m_VectorTable[i];
                if (id == kEmptyID)
                    return nullptr;
            }
        }
        // kEmptyID is not entered.
        void Insert(int nameID, Vector* vector);
        void Clear();

    private:
        static size_t Home(int nameID) { return size_t((uint32_t(nameID) * 0x9E3779B1u) >> 7); }
        static const int kNoIDs[1];
        static Vector* const kNoVectors[1];
        std::vector<int> m_IDs;
        std::vector<Vector*> m_VectorSlots;
        const int* m_IDTable = kNoIDs;             // m_IDs' data, or kNoIDs while it is empty
        Vector* const* m_VectorTable = kNoVectors; // m_VectorSlots' data, or kNoVectors
        size_t m_Mask = 0;
        size_t m_Count = 0;
    };
    // Sets the device slot, the built-in vectors' offset and (last) their count.
    static void ReadyInlineBuiltins();
    // The vector of nameID, made with the initial value when missing.
    Vector& VectorEntry(int nameID, const Vector& initial);
    TextureProperty& GetOrCreateTextureProperty(int nameID);
    void LinkTextureCompanions(int nameID, TextureProperty& property);
    void UpdateScaleOffset(TextureProperty& property);
    void SetTexelSizeFromTexture(TextureProperty& property, Texture* texture);

    // The global sheet (null until Global() first makes it).
    static PropertySheet* s_Global;
    // Where a device keeps its built-in vectors, for the inline lookup: the device slot, the
    // vectors' offset in a device (a member of the device base, so the same for every device)
    // and their count. The first sheet made sets them (the count last, read with acquire), so
    // they are set before any sheet is asked.
    static std::atomic<const ServiceSlot<GfxDevice>*> s_DeviceSlot;
    static std::atomic<std::ptrdiff_t> s_BuiltinVectorsOffset;
    static std::atomic<int> s_BuiltinVectorCount;

    std::map<int, float> m_Floats;
    std::map<int, Vector> m_Vectors;
    VectorIndex m_VectorIndex;
    std::map<int, ArrayEntry> m_Arrays;
    DynamicArray<float> m_ValueBuffer;
    std::map<int, TextureProperty> m_Textures;
    std::set<int> m_ColorIDs;
    std::map<int, uint32_t> m_Buffers;
    PropertySheetOwner* m_Owner = nullptr;
};

// Errors and warnings of shader compilation: an ordered set (errors before warnings, then by
// line, platform and message), so a record equal to one already held is not added again.
class ShaderErrors {
public:
    struct Entry {
        std::string message;
        int line = -1;
        bool warning = false;
        int platform = -1;
        // Survives ClearUnkept (the start of a build); nothing this program adds sets it.
        bool keep = false;
    };
    void AddError(const std::string& message, int line, bool warning, bool keep = false);
    // Adds every record of the other list (the order and identity rule applies).
    void Append(const ShaderErrors& other);
    bool HasErrors() const { return !m_Entries.empty(); }
    const std::vector<Entry>& Entries() const { return m_Entries; }
    void Clear() { m_Entries.clear(); }
    // Removes every record whose keep flag is clear.
    void ClearUnkept();

private:
    void Insert(const Entry& entry);
    std::vector<Entry> m_Entries;
};
