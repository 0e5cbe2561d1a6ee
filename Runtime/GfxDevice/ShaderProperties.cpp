/*
 * Interns shader property names as integer IDs and stores, per sheet, the floats, vectors, arrays,
 * buffers and texture environments those IDs select. A name goes through FastPropertyName::Init,
 * and the ID it gets then keys a PropertySheet's setters and lookups. Lookups made for a shader go
 * to the device's values for a built-in ID, otherwise to the sheet, then to the global sheet, and
 * end in a shared default. A TexEnv registers as a user of its texture through the texture
 * services, and its scale and offset are mirrored into a vector linked to the texture property.
 * ShaderErrors keeps a sorted list of messages without duplicates.
 */
#include "GfxDevice/ShaderProperties.h"

#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "GfxDevice/BuiltinShaderParams.h"
#include "GfxDevice/GfxDevice.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "Scene/Renderer/PropertyBlock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

ONDRA_DEFINE_SERVICE_SLOT(TexEnvTextureServicesSlot, TexEnvTextureServices,
                          NullTexEnvTextureServices)

namespace {

// Compares the characters, not the pointers. With the default ordering for const char* a lookup
// from another buffer would miss a name that is already interned.
struct CStringLess {
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

// The registry of interned names: byte-wise ordered names (heap copies owned here) to IDs.
// The ordinary counter outlives clean-ups so that IDs are never reused.
struct NameRegistry {
    // Guards both the map pointer and the counter. It is not recursive, so nothing called while it
    // is held may come back into Init, GetName, FindByHash or Cleanup.
    std::mutex lock;
    // Null until the first Init and again after Cleanup; Init takes null as the sign that the
    // built-in parameter tables must be set up too.
    std::map<const char*, int, CStringLess>* names = nullptr;
    int nextOrdinary = 0;
};

// A function-local static is built on first use, so a name interned from another file's static
// initialiser still finds a constructed registry.
NameRegistry& Registry() {
    static NameRegistry registry;
    return registry;
}

// Serves both as the identity matrix and as the fallback for missing values, so no lookup may
// report more than 16 floats when it returns this.
const float kSheetIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// The same pointer as the class constant, so a caller can recognise a miss by comparing the
// returned address with PropertySheet::kNoValues.
const float* const kDefaultValues = PropertySheet::kNoValues;
const uint32_t kDefaultBuffer = 0;

TexEnvTextureServices& Textures() {
    return TexEnvTextureServicesSlot().Get();
}

} // namespace

// Property names.

int FastPropertyName::Init(const char* name) {
    // A null name leaves the object at -1, the "no property" value that the shader lookups answer
    // with a constant.
    index = -1;
    if (name == nullptr)
        return index;
    NameRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (registry.names == nullptr) {
        // Must come before the FindBuiltin calls below, and runs again on the first Init after a
        // Cleanup.
        BuiltinShaderParams::Initialize();
        registry.names = new std::map<const char*, int, CStringLess>();
    }
    auto found = registry.names->find(name);
    if (found != registry.names->end()) {
        index = found->second;
        return index;
    }
    // The kinds are tried in the order vector, matrix, texture environment, and the first match
    // decides. A built-in ID is the parameter's index with a kind bit set; any other name takes
    // the next counter value, so the first ordinary names get 0, 1, 2.
    int builtin = 0;
    if (FindBuiltinVectorParam(name, builtin))
        index = int(uint32_t(builtin) | kShaderPropBuiltinVector);
    else if (FindBuiltinMatrixParam(name, builtin))
        index = int(uint32_t(builtin) | kShaderPropBuiltinMatrix);
    else if (FindBuiltinTexEnvParam(name, builtin))
        index = int(uint32_t(builtin) | kShaderPropBuiltinTexEnv);
    else
        index = registry.nextOrdinary++;
    // The map stores the pointer itself, so it needs its own copy: callers such as
    // LinkTextureCompanions pass a temporary string. length + 1 takes the terminator along.
    const size_t length = std::strlen(name);
    char* copy = new char[length + 1];
    std::memcpy(copy, name, length + 1);
    registry.names->emplace(copy, index);
    return index;
}

// Built-in IDs are decoded from their bits without the lock; ordinary ones need a linear walk, as
// the map is ordered by name. An ordinary name points into the registry and is valid until
// Cleanup, so copy it if it must last longer.
const char* FastPropertyName::GetName() const {
    static const char kNoName[] = "<noninit>";
    if (index == -1)
        return kNoName;
    if (IsBuiltinVector())
        return BuiltinIndex() < kShaderVecCount ? GetBuiltinVectorParamName(BuiltinIndex())
                                                : kNoName;
    if (IsBuiltinMatrix())
        return BuiltinIndex() < kShaderMatCount ? GetBuiltinMatrixParamName(BuiltinIndex())
                                                : kNoName;
    if (IsBuiltinTexEnv())
        return BuiltinIndex() < kShaderTexEnvCount ? GetBuiltinTexEnvParamName(BuiltinIndex())
                                                   : kNoName;
    NameRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (registry.names == nullptr)
        return kNoName;
    for (const auto& [name, id] : *registry.names)
        if (id == index)
            return name;
    return kNoName;
}

// Finds only names that have been interned, and returns -1 otherwise. The walk does not stop at a
// hit, so if two names share a hash the one later in byte order wins.
int FastPropertyName::FindByHash(uint32_t hash) {
    NameRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    int result = -1;
    if (registry.names == nullptr)
        return result;
    for (const auto& [name, id] : *registry.names)
        if (HashPropertyName(name) == hash)
            result = id;
    return result;
}

// Frees the name copies before the map that holds their pointers. IDs held elsewhere keep their
// numbers, but an ordinary one has no name afterwards, and interning the same text again gives it
// a new ID. A second call finds a null map and returns.
void FastPropertyName::Cleanup() {
    NameRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    if (registry.names == nullptr)
        return;
    for (const auto& entry : *registry.names)
        delete[] entry.first;
    delete registry.names;
    registry.names = nullptr;
    BuiltinShaderParams::Cleanup();
}

void ResetFastPropertyNames() {
    FastPropertyName::Cleanup();
}

uint32_t HashPropertyName(const char* name) {
    if (name == nullptr)
        return 0;
    return HashPropertyName(name, std::strlen(name));
}

// The table is indexed by the dimension value, so its order must follow the kTexDim constants.
const char* TextureDimensionName(int dimension) {
    static const char* const kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension <= 5 ? kNames[dimension] : "unknown";
}

// Texture environments.

TexEnv::TexEnv(const TexEnv& other) {
    *this = other;
}

// The copy makes its own registration with the texture instead of sharing the other's user index.
// The copy constructor comes through here too, so the members must already hold their starting
// values when DetachFromTexture reads them.
TexEnv& TexEnv::operator=(const TexEnv& other) {
    if (this == &other)
        return *this;
    // Done before any field is overwritten, while texture and textureUserIndex still describe the
    // old registration.
    DetachFromTexture();
    textureID = other.textureID;
    dimension = other.dimension;
    matrixName = other.matrixName;
    identityMatrix = other.identityMatrix;
    std::memcpy(matrix, other.matrix, sizeof(matrix));
    std::memcpy(scale, other.scale, sizeof(scale));
    std::memcpy(offset, other.offset, sizeof(offset));
    mipBias = other.mipBias;
    texGen = other.texGen;
    declaredDimension = other.declaredDimension;
    assignedTextureID = other.assignedTextureID;
    defaultNameID = other.defaultNameID;
    std::memcpy(uvScale, other.uvScale, sizeof(uvScale));
    samplerState = other.samplerState;
    // The owner and the link are copied as they stand and still point at the other environment's
    // sheet; SetTexEnv and the PropertySheet copy constructor set both again afterwards.
    ownerSheet = other.ownerSheet;
    stLink = other.stLink;
    if (other.texture != nullptr) {
        texture = other.texture;
        textureUserIndex = Textures().AddTexEnvUser(*texture, *this);
    }
    return *this;
}

TexEnv::~TexEnv() {
    DetachFromTexture();
}

// Gives the index received from AddTexEnvUser back to the services. Clearing both fields makes a
// repeated call do nothing, which the destructors rely on.
void TexEnv::DetachFromTexture() {
    if (texture != nullptr)
        Textures().RemoveTexEnvUser(*texture, *this, textureUserIndex);
    texture = nullptr;
    textureUserIndex = -1;
}

// Sets the texture ID, dimension, UV scale, sampler state and registration together. The object
// may be null while the ID is not, as when SetTextureByID knows only an ID.
void TexEnv::AssignTexture(int id, int dim, Texture* textureObject, float* st) {
    stLink = st;
    // Keeps what the caller asked for, apart from textureID, which may be filled from a default
    // below. MatchesDimension needs the difference to tell a real assignment from a fallback.
    assignedTextureID = id;
    if (id != 0) {
        textureID = id;
    } else if (defaultNameID == -1) {
        textureID = 0;
    } else {
        // With no texture given, the ID is taken from the environment that defaultNameID names, in
        // the device's values or the global sheet. It is read once here, so a later change of that
        // default does not reach this environment.
        const FastPropertyName name(defaultNameID);
        if (name.IsBuiltin()) {
            textureID = name.IsBuiltinTexEnv() && name.BuiltinIndex() < kShaderTexEnvCount
                            ? GetGfxDevice()
                                  .GetBuiltinParamValues()
                                  .GetTexEnvParam(name.BuiltinIndex())
                                  .textureID
                            : 0;
        } else {
            const TexEnv* global = PropertySheet::Global().FindTexEnv(defaultNameID);
            textureID = global != nullptr ? global->textureID : 0;
        }
    }
    dimension = dim;
    uvScale[0] = uvScale[1] = 1.0f;
    samplerState = 0;
    if (textureObject != nullptr) {
        TexEnvTextureServices& textures = Textures();
        textures.GetUVScale(*textureObject, uvScale);
        samplerState = textures.GetSamplerState(*textureObject);
        // Assigning the same object again keeps the existing registration and index; only a new
        // object causes a detach and a new entry.
        if (textureObject != texture) {
            DetachFromTexture();
            texture = textureObject;
            textureUserIndex = textures.AddTexEnvUser(*textureObject, *this);
        }
        // A mismatch is only reported; the texture stays assigned. kTexDimAny as the declared
        // dimension accepts everything and turns the check off.
        const int textureDimension = textures.GetDimension(*textureObject);
        if (declaredDimension != kTexDimAny && declaredDimension != textureDimension)
            ONDRA_ERROR_FORMAT(
                "Error assigning %s texture to %s texture property: Dimensions must match",
                TextureDimensionName(textureDimension), TextureDimensionName(declaredDimension));
    } else {
        DetachFromTexture();
    }
}

// Leaves dimension and assignedTextureID alone. Dropping stLink means a later SetUVScale no longer
// writes into a sheet's vector.
void TexEnv::SetTextureRaw(int id, float uvScaleX, float uvScaleY) {
    textureID = id;
    DetachFromTexture();
    samplerState = 0;
    uvScale[0] = uvScaleX;
    uvScale[1] = uvScaleY;
    stLink = nullptr;
}

// Passes no link, so the environment is cut off from any sheet vector it was writing to.
// outTexelSize, if given, needs room for four floats: the service fills the first values, then
// data width and height go to 2 and 3; without a texture all four are 1.
void TexEnv::SetTexture(Texture* textureObject, float* outTexelSize) {
    const int id = textureObject != nullptr ? Textures().GetTextureID(*textureObject) : 0;
    const int dim = textureObject != nullptr ? Textures().GetDimension(*textureObject) : 0;
    AssignTexture(id, dim, textureObject, nullptr);
    if (outTexelSize != nullptr) {
        if (textureObject != nullptr) {
            Textures().GetTexelSize(*textureObject, outTexelSize);
            outTexelSize[2] = float(Textures().GetDataWidth(*textureObject));
            outTexelSize[3] = float(Textures().GetDataHeight(*textureObject));
        } else {
            outTexelSize[0] = outTexelSize[1] = outTexelSize[2] = outTexelSize[3] = 1.0f;
        }
    }
}

// Values within 1e-6 of 1 are stored as exactly 1: SetScale(1.0000005, 1) gives scale (1, 1). That
// path leaves identityMatrix as it was, so the flag is not raised again once an earlier call has
// cleared it.
void TexEnv::SetScale(float x, float y) {
    if (std::fabs(x - 1.0f) < 1e-6f && std::fabs(y - 1.0f) < 1e-6f) {
        scale[0] = scale[1] = 1.0f;
        matrix[0] = matrix[5] = 1.0f;
        return;
    }
    scale[0] = x;
    scale[1] = y;
    identityMatrix = false;
    matrix[0] = x;
    matrix[5] = y;
}

// The counterpart of SetScale, snapping to 0 when both values are near it. The matrix is
// column-major, so the translation sits in elements 12 and 13.
void TexEnv::SetOffset(float x, float y) {
    if (std::fabs(x) < 1e-6f && std::fabs(y) < 1e-6f) {
        offset[0] = offset[1] = 0.0f;
        matrix[12] = matrix[13] = 0.0f;
        return;
    }
    offset[0] = x;
    offset[1] = y;
    identityMatrix = false;
    matrix[12] = x;
    matrix[13] = y;
}

// Components 0 and 1 are the scale, 2 and 3 the offset: component 3 writes offset[1] and so
// matrix[13]. The matrix entries are then rewritten from the stored values, and unlike SetScale
// nothing is snapped.
void TexEnv::SetScaleOffsetComponent(int component, float value) {
    identityMatrix = false;
    if (component == 0 || component == 1)
        scale[component] = value;
    else if (component == 2 || component == 3)
        offset[component - 2] = value;
    matrix[0] = scale[0];
    matrix[5] = scale[1];
    matrix[12] = offset[0];
    matrix[13] = offset[1];
}

// Clearing matrixName matters, because ResolveMatrix would otherwise prefer the named matrix to
// this one. scale and offset are not derived from the new matrix.
void TexEnv::SetMatrix(const float value[16]) {
    std::memcpy(matrix, value, sizeof(matrix));
    matrixName = -1;
    identityMatrix = false;
}

// The texture's UV scale multiplies the tiling only, not the offset. With uvScale (0.5, 1), scale
// (2, 3) and offset (0.25, 0) the result is (1, 3, 0.25, 0).
void TexEnv::ComputeST(float out[4]) const {
    out[0] = uvScale[0] * scale[0];
    out[1] = uvScale[1] * scale[1];
    out[2] = offset[0];
    out[3] = offset[1];
}

// Refreshes the linked vector at once and tells the sheet's owner, if there is one. AssignTexture
// writes uvScale directly and sends no such notice.
void TexEnv::SetUVScale(float x, float y) {
    uvScale[0] = x;
    uvScale[1] = y;
    if (stLink != nullptr)
        ComputeST(stLink);
    if (ownerSheet != nullptr && ownerSheet->GetOwner() != nullptr)
        ownerSheet->GetOwner()->SetPropertiesChanged();
}

void TexEnv::SetSamplerState(uint32_t value) {
    samplerState = value;
    if (ownerSheet != nullptr && ownerSheet->GetOwner() != nullptr)
        ownerSheet->GetOwner()->SetPropertiesChanged();
}

// Cube maps depend on the caller's flag and 3D textures on the texture services; other dimensions
// pass.
bool TexEnv::IsSupportedDimension(int dim, bool deviceHasCubeMaps) {
    return (dim != kTexDimCube || deviceHasCubeMaps) && IsSupportedDimension(dim);
}

bool TexEnv::IsSupportedDimension(int dim) {
    return dim != kTexDim3D || Textures().Supports3DTextures();
}

// A matrix name passed in wins over the environment's own matrixName, and the stored matrix is
// used only when both are -1. A null sheet is replaced by an empty one, so a named matrix can
// still come from the device or the global sheet.
void TexEnv::ResolveMatrix(int matrixNameID, const PropertySheet* sheet, float out[16],
                           bool& outIdentity) const {
    static const PropertySheet kEmpty;
    const PropertySheet& source = sheet != nullptr ? *sheet : kEmpty;
    int count = 0;
    int kind = 0;
    if (matrixNameID == -1 && matrixName == -1) {
        std::memcpy(out, matrix, sizeof(float) * 16);
        outIdentity = identityMatrix;
    } else {
        const int id = matrixNameID != -1 ? matrixNameID : matrixName;
        const float* value = source.GetValueForShader(id, 16, count, kind);
        // The identity goes in first because the lookup may return fewer than 16 floats. A
        // built-in vector gives 4, which replace the first column and leave the other three as
        // identity.
        std::memcpy(out, kSheetIdentity, sizeof(float) * 16);
        std::memcpy(out, value, sizeof(float) * size_t(std::clamp(count, 0, 16)));
        outIdentity = false;
    }
    // Scales the first two rows across all four columns, translation included. With uvScale[0] =
    // 0.5, elements 2 at index 0 and 0.25 at index 12 become 1 and 0.125.
    if (uvScale[0] != 1.0f || uvScale[1] != 1.0f) {
        for (int column = 0; column < 4; ++column) {
            out[column * 4 + 0] *= uvScale[0];
            out[column * 4 + 1] *= uvScale[1];
        }
        outIdentity = false;
    }
}

void TexEnv::ResolveTexture(int textureNameID, TexEnvBinding& out) const {
    // The default texture and 2D dimension are remembered in the environment.
    TexEnv& self = const_cast<TexEnv&>(*this);
    // Writing through self also changes what the const members read below, so out gets the
    // filled-in ID and dimension.
    if (self.textureID == 0)
        self.textureID = Textures().GetBuiltinTextureID(
            declaredDimension == kTexDimAny ? kTexDim2D : declaredDimension);
    if (self.dimension == kTexDimNone || self.dimension == kTexDimAny)
        self.dimension = kTexDim2D;
    out.textureID = textureID;
    out.nameID = textureNameID;
    out.mipBias = mipBias;
    // The low byte is rebuilt and the high byte kept: the dimension takes bits 0 to 3 and texGen
    // bits 4 to 7. Flags 0x0300 with dimension 2 and texGen 3 become 0x0332.
    out.flags = uint16_t((out.flags & 0xFF00u) | (uint32_t(dimension) & 0xFu) |
                         ((uint32_t(texGen) & 0xFu) << 4));
}

void TexEnv::PrepareData(int textureNameID, int matrixNameID, const PropertySheet* sheet,
                         TexEnvData& out) const {
    // Zeroed first, because ResolveTexture reads the old flags to keep their high byte.
    TexEnvBinding binding{};
    ResolveTexture(textureNameID, binding);
    out.textureID = binding.textureID;
    out.nameID = textureNameID;
    out.mipBias = binding.mipBias;
    bool identity = true;
    ResolveMatrix(matrixNameID, sheet, out.matrix, identity);
    // Bit 8 marks an identity matrix, on top of the dimension and texGen byte: 0x12 becomes 0x112.
    out.flags = uint16_t((binding.flags & 0xFFu) | (identity ? 0x100u : 0u));
    out.padding0 = 0;
}

// Property sheets.

// The inline built-in lookup steps four floats a vector.
static_assert(sizeof(Vector4f) == 4 * sizeof(float));

PropertySheet* PropertySheet::s_Global = nullptr;
std::atomic<const ServiceSlot<GfxDevice>*> PropertySheet::s_DeviceSlot{nullptr};
// A byte distance from the device object to its first built-in vector, not an address.
std::atomic<std::ptrdiff_t> PropertySheet::s_BuiltinVectorsOffset{0};
// Also the ready flag: a non-zero value read with acquire order means the slot and the offset have
// been stored.
std::atomic<int> PropertySheet::s_BuiltinVectorCount{0};

// A one-slot table standing for the empty index. With a mask of 0 each probe lands on slot 0,
// which holds kEmptyID, so an empty index needs no null check.
const int PropertySheet::VectorIndex::kNoIDs[1] = {kEmptyID};
PropertySheet::Vector* const PropertySheet::VectorIndex::kNoVectors[1] = {nullptr};

// Open addressing with linear probing. kEmptyID marks a free slot and so cannot be a key;
// FindVector looks that ID up in the map instead. Inserting an ID already present just replaces
// its pointer.
void PropertySheet::VectorIndex::Insert(int nameID, Vector* vector) {
    if (nameID == kEmptyID)
        return;
    // Keeps the table at most half full, so that probing always meets a free slot. With 16 slots,
    // 8 IDs fit; the ninth gives 18 > 16 and doubles the table. Sizes are 16 times a power of two,
    // which masking with size - 1 requires.
    if ((m_Count + 1) * 2 > m_IDs.size()) {
        const size_t size = std::max<size_t>(16, m_IDs.size() * 2);
        std::vector<int> oldIDs(size, kEmptyID);
        std::vector<Vector*> oldVectors(size, nullptr);
        // After the swaps the old* vectors hold the previous contents and the members the new
        // blank table. The raw table pointers must be set again because the storage has moved. The
        // nested Insert calls cannot grow the table again, as it is at least twice the old size.
        oldIDs.swap(m_IDs);
        oldVectors.swap(m_VectorSlots);
        m_IDTable = m_IDs.data();
        m_VectorTable = m_VectorSlots.data();
        m_Mask = size - 1;
        m_Count = 0;
        for (size_t i = 0; i < oldIDs.size(); ++i)
            if (oldIDs[i] != kEmptyID)
                Insert(oldIDs[i], oldVectors[i]);
    }
    for (size_t i = Home(nameID) & m_Mask;; i = (i + 1) & m_Mask) {
        if (m_IDs[i] == kEmptyID) {
            m_IDs[i] = nameID;
            m_VectorSlots[i] = vector;
            ++m_Count;
            return;
        }
        if (m_IDs[i] == nameID) {
            m_VectorSlots[i] = vector;
            return;
        }
    }
}

// The table pointers must return to the static one-slot table, since the vectors' storage no
// longer holds valid elements. The next Insert sees size 0 and allocates 16 slots.
void PropertySheet::VectorIndex::Clear() {
    m_IDs.clear();
    m_VectorSlots.clear();
    m_IDTable = kNoIDs;
    m_VectorTable = kNoVectors;
    m_Mask = 0;
    m_Count = 0;
}

// initial is used only if the vector is new. The index and the texture properties keep pointers to
// the entries, so m_Vectors must be a container whose elements stay put when others are added.
PropertySheet::Vector& PropertySheet::VectorEntry(int nameID, const Vector& initial) {
    auto [it, added] = m_Vectors.try_emplace(nameID, initial);
    if (added)
        m_VectorIndex.Insert(nameID, &it->second);
    return it->second;
}

// Runs from the constructor, so building a sheet needs a graphics device. The count is stored last
// with release order; storing it earlier could let another thread see it before the slot and the
// offset.
void PropertySheet::ReadyInlineBuiltins() {
    if (s_BuiltinVectorCount.load(std::memory_order_acquire) != 0)
        return;
    GfxDevice& device = GetGfxDevice();
    s_DeviceSlot.store(&GfxDeviceSlot(), std::memory_order_relaxed);
    s_BuiltinVectorsOffset.store(
        reinterpret_cast<const char*>(&device.GetBuiltinParamValues().GetVectorParam(0)) -
            reinterpret_cast<const char*>(&device),
        std::memory_order_relaxed);
    s_BuiltinVectorCount.store(kShaderVecCount, std::memory_order_release);
}

PropertySheet::PropertySheet() {
    ReadyInlineBuiltins();
}

// Arrays can be copied plainly because their entries hold offsets into m_ValueBuffer, not
// pointers. The copy starts without an owner, and whatever points into a sheet is built again
// below.
PropertySheet::PropertySheet(const PropertySheet& other)
    : ThreadSharedObject(other), m_Floats(other.m_Floats), m_Vectors(other.m_Vectors),
      m_Arrays(other.m_Arrays), m_ValueBuffer(other.m_ValueBuffer), m_ColorIDs(other.m_ColorIDs),
      m_Buffers(other.m_Buffers), m_Owner(nullptr) {
    // Must come before the textures are linked: VectorEntry indexes only vectors it adds, so the
    // copied ones would otherwise stay out of the index.
    for (auto& [id, vector] : m_Vectors)
        m_VectorIndex.Insert(id, &vector);
    for (const auto& [id, source] : other.m_Textures) {
        TextureProperty& copy = m_Textures[id];
        copy.texEnv = source.texEnv;
        copy.texEnv.ownerSheet = this;
        copy.texEnv.stLink = nullptr;
        // The new property's links start out null, so this points them at this sheet's vectors or
        // at the device's built-in ones, never at the source sheet's.
        LinkTextureCompanions(id, copy);
        copy.texEnv.stLink = copy.scaleOffset;
        if (source.scaleOffset != nullptr && copy.scaleOffset != nullptr)
            std::memcpy(copy.scaleOffset, source.scaleOffset, sizeof(float) * 4);
        if (source.texelSize != nullptr && copy.texelSize != nullptr)
            std::memcpy(copy.texelSize, source.texelSize, sizeof(float) * 4);
    }
}

// Detaches while the sheet's members are all alive; the TexEnv destructors then find no texture
// and do nothing.
PropertySheet::~PropertySheet() {
    for (auto& entry : m_Textures)
        entry.second.texEnv.DetachFromTexture();
}

void PropertySheet::SetFloat(int nameID, float value) {
    m_Floats[nameID] = value;
}

void PropertySheet::SetVector(int nameID, const float value[4]) {
    std::memcpy(VectorEntry(nameID, Vector{{0, 0, 0, 0}}).v, value, sizeof(float) * 4);
}

void PropertySheet::SetVectorByValue(int nameID, float x, float y, float z, float w) {
    const float value[4] = {x, y, z, w};
    SetVector(nameID, value);
}

// A new vector starts at zero, so setting component 2 to 5 on an unknown ID stores (0, 0, 5, 0).
// An index outside 0 to 3 is ignored and creates nothing.
void PropertySheet::SetVectorComponent(int nameID, int component, float value) {
    if (component < 0 || component > 3)
        return;
    VectorEntry(nameID, Vector{{0, 0, 0, 0}}).v[component] = value;
}

void PropertySheet::SetArray(int nameID, const float* values, int count) {
    SetValueArray(nameID, count, values);
}

// An array that fits its recorded count is overwritten in place; a longer one is appended and its
// old range stays unused until Clear. Going from 4 floats at offset 0 to 8 puts them at offset 4
// and grows the buffer to 12. Growth may move the buffer, so earlier FindArray pointers must not
// be kept, and values must not point into it.
void PropertySheet::SetValueArray(int nameID, int count, const float* values) {
    count = std::max(count, 0);
    auto it = m_Arrays.find(nameID);
    if (it == m_Arrays.end() || it->second.count < count) {
        const int32_t offset = int32_t(m_ValueBuffer.size());
        m_ValueBuffer.ResizeUninitialized(uint32_t(m_ValueBuffer.size() + size_t(count)));
        it = m_Arrays.insert_or_assign(nameID, ArrayEntry{offset, count}).first;
    }
    // Shrinking lowers the recorded count as well, so growing back later appends again. A negative
    // count was turned into 0 above and leaves an empty entry.
    it->second.count = count;
    if (values != nullptr && count > 0)
        std::memcpy(m_ValueBuffer.data() + it->second.offset, values,
                    sizeof(float) * size_t(count));
    else if (count > 0)
        std::memset(m_ValueBuffer.data() + it->second.offset, 0, sizeof(float) * size_t(count));
}

void PropertySheet::SetBuffer(int nameID, uint32_t value) {
    m_Buffers[nameID] = value;
}

PropertySheet::TextureProperty& PropertySheet::GetOrCreateTextureProperty(int nameID) {
    auto [it, added] = m_Textures.try_emplace(nameID);
    TextureProperty& property = it->second;
    if (added) {
        // A new property has no texture dimension yet and accepts any, so its first assignment
        // reports no mismatch.
        property.texEnv.dimension = kTexDimNone;
        property.texEnv.declaredDimension = kTexDimAny;
        property.texEnv.ownerSheet = this;
    }
    if (property.scaleOffset == nullptr || property.texelSize == nullptr)
        LinkTextureCompanions(nameID, property);
    return property;
}

// Finds the vectors that go with a texture name: "_MainTex" leads to "_MainTex_ST" and
// "_MainTex_TexelSize". Only null links are filled. A vector already in the sheet keeps its value;
// a new one starts as scale 1 with offset 0, or as texel size 1.
void PropertySheet::LinkTextureCompanions(int nameID, TextureProperty& property) {
    const std::string base = FastPropertyName(nameID).GetName();
    const auto link = [&](const char* suffix, const Vector& initial) -> float* {
        const std::string companion = base + suffix;
        int builtin = 0;
        // A companion that is itself a built-in lives in the device's values, so writes through
        // the link change it for every sheet linked to it.
        if (FindBuiltinVectorParam(companion.c_str(), builtin))
            return &GetGfxDevice().GetBuiltinParamValues().GetWritableVectorParam(builtin).x;
        FastPropertyName name;
        name.Init(companion.c_str());
        return VectorEntry(name.index, initial).v;
    };
    if (property.scaleOffset == nullptr)
        property.scaleOffset = link("_ST", Vector{{1, 1, 0, 0}});
    if (property.texelSize == nullptr)
        property.texelSize = link("_TexelSize", Vector{{1, 1, 1, 1}});
}

void PropertySheet::UpdateScaleOffset(TextureProperty& property) {
    if (property.scaleOffset != nullptr)
        property.texEnv.ComputeST(property.scaleOffset);
}

void PropertySheet::SetTexelSizeFromTexture(TextureProperty& property, Texture* texture) {
    if (property.texelSize == nullptr)
        return;
    float* out = property.texelSize;
    if (texture == nullptr) {
        out[0] = out[1] = out[2] = out[3] = 1.0f;
        return;
    }
    TexEnvTextureServices& textures = Textures();
    textures.GetTexelSize(*texture, out);
    out[2] = float(textures.GetDataWidth(*texture));
    out[3] = float(textures.GetDataHeight(*texture));
}

// Copying the environment also copies its declared dimension, owner and link; the last two must be
// pointed back at this sheet, or later changes would go to the source's vector and owner.
void PropertySheet::SetTexEnv(int nameID, const TexEnv& env) {
    TextureProperty& property = GetOrCreateTextureProperty(nameID);
    property.texEnv = env;
    property.texEnv.ownerSheet = this;
    property.texEnv.stLink = property.scaleOffset;
    // A sheet's environment counts as assigned only by this field, so without it GetTextureValue
    // would pass over an environment that carries just a textureID.
    if (property.texEnv.assignedTextureID == 0)
        property.texEnv.assignedTextureID = property.texEnv.textureID;
    UpdateScaleOffset(property);
}

void PropertySheet::SetTexture(int nameID, Texture* texture) {
    TextureProperty& property = GetOrCreateTextureProperty(nameID);
    TexEnv& env = property.texEnv;
    if (texture != nullptr) {
        TexEnvTextureServices& textures = Textures();
        const int textureDimension = textures.GetDimension(*texture);
        // The property's own message names it; keep TexEnv's from repeating it.
        const int declared = env.declaredDimension;
        // With kTexDimAny, AssignTexture skips its own check. The real value is put back right
        // after the call and compared below.
        env.declaredDimension = kTexDimAny;
        env.AssignTexture(textures.GetTextureID(*texture), textureDimension, texture,
                          property.scaleOffset);
        env.declaredDimension = declared;
        SetTexelSizeFromTexture(property, texture);
        if (declared != kTexDimAny && declared != textureDimension)
            ONDRA_ERROR_FORMAT(
                "Error assigning %s texture to %s texture property '%s': Dimensions must match",
                TextureDimensionName(textureDimension), TextureDimensionName(declared),
                FastPropertyName(nameID).GetName());
    } else {
        // Zero leaves the property unassigned, so GetTextureValue moves on to the default name and
        // the global sheet, although textureID may have been filled from the default.
        env.AssignTexture(0, kTexDimNone, nullptr, property.scaleOffset);
        SetTexelSizeFromTexture(property, nullptr);
    }
    // Comes last because AssignTexture has just replaced uvScale, which ComputeST multiplies into
    // the linked vector.
    UpdateScaleOffset(property);
}

void PropertySheet::SetTextureWithScaleOffset(int nameID, Texture* texture, float scaleX,
                                              float scaleY, float offsetX, float offsetY) {
    // Creates the property if needed, so the m_Textures lookup after it finds an existing, linked
    // entry.
    SetTexture(nameID, texture);
    TextureProperty& property = m_Textures[nameID];
    property.texEnv.SetOffset(offsetX, offsetY);
    property.texEnv.SetScale(scaleX, scaleY);
    UpdateScaleOffset(property);
}

void PropertySheet::SetTextureByID(int nameID, int textureID, float uvScaleX, float uvScaleY,
                                   const float texelSize[4]) {
    // ID 0 clears the texture; the UV scale and texel size passed in are then ignored.
    if (textureID == 0) {
        SetTexture(nameID, nullptr);
        return;
    }
    TextureProperty& property = GetOrCreateTextureProperty(nameID);
    // With no object to ask, the dimension is taken to be 2D. This must precede SetUVScale,
    // because it resets uvScale to 1 and sets the link that SetUVScale writes through.
    property.texEnv.AssignTexture(textureID, kTexDim2D, nullptr, property.scaleOffset);
    property.texEnv.SetUVScale(uvScaleX, uvScaleY);
    if (property.texelSize != nullptr && texelSize != nullptr)
        std::memcpy(property.texelSize, texelSize, sizeof(float) * 4);
    UpdateScaleOffset(property);
}

// Updates only the first two floats of the linked vector. With a UV scale of 0.5, a scale of 2 is
// stored there as 1.
void PropertySheet::SetTextureScale(int nameID, float x, float y) {
    TextureProperty& property = GetOrCreateTextureProperty(nameID);
    property.texEnv.SetScale(x, y);
    if (property.scaleOffset != nullptr) {
        property.scaleOffset[0] = x * property.texEnv.uvScale[0];
        property.scaleOffset[1] = y * property.texEnv.uvScale[1];
    }
}

// Unlike the scale, the offset goes into the linked vector without the UV scale, matching
// ComputeST.
void PropertySheet::SetTextureOffset(int nameID, float x, float y) {
    TextureProperty& property = GetOrCreateTextureProperty(nameID);
    property.texEnv.SetOffset(x, y);
    if (property.scaleOffset != nullptr) {
        property.scaleOffset[2] = x;
        property.scaleOffset[3] = y;
    }
}

void PropertySheet::SetTextureScaleOffsetComponent(int nameID, int component, float value) {
    // Needed here although TexEnv ignores odd components itself, because the value also indexes
    // scaleOffset and uvScale below.
    if (component < 0 || component > 3)
        return;
    TextureProperty& property = GetOrCreateTextureProperty(nameID);
    property.texEnv.SetScaleOffsetComponent(component, value);
    if (property.scaleOffset != nullptr)
        property.scaleOffset[component] =
            component < 2 ? value * property.texEnv.uvScale[component] : value;
}

// Texture properties and the vector index point into m_Vectors, so they must be emptied along with
// it. The owner is kept.
void PropertySheet::Clear() {
    for (auto& entry : m_Textures)
        entry.second.texEnv.DetachFromTexture();
    m_Textures.clear();
    m_Floats.clear();
    m_Vectors.clear();
    m_VectorIndex.Clear();
    m_Arrays.clear();
    m_ValueBuffer.clear();
    m_ColorIDs.clear();
    m_Buffers.clear();
}

// A miss returns the shared default, not null, so compare the pointer with kNoValues to tell it
// from a stored value.
const float* PropertySheet::FindFloat(int nameID) const {
    auto it = m_Floats.find(nameID);
    return it != m_Floats.end() ? &it->second : kDefaultValues;
}

const float* PropertySheet::FindVector(int nameID) const {
    // Insert refuses this ID, so a vector stored under it can be found only through the map.
    if (nameID == VectorIndex::kEmptyID) {
        auto it = m_Vectors.find(nameID);
        return it != m_Vectors.end() ? it->second.v : kDefaultValues;
    }
    const Vector* vector = m_VectorIndex.Find(nameID);
    return vector != nullptr ? vector->v : kDefaultValues;
}

// A miss gives null with a count of 0, unlike FindFloat and FindVector. The pointer holds until
// the value buffer next grows or is cleared.
const float* PropertySheet::FindArray(int nameID, int& outCount) const {
    auto it = m_Arrays.find(nameID);
    if (it == m_Arrays.end()) {
        outCount = 0;
        return nullptr;
    }
    outCount = it->second.count;
    return m_ValueBuffer.data() + it->second.offset;
}

// A miss points at a shared zero, so a stored 0 and an absent buffer read the same by value.
const uint32_t* PropertySheet::FindBuffer(int nameID) const {
    auto it = m_Buffers.find(nameID);
    return it != m_Buffers.end() ? &it->second : &kDefaultBuffer;
}

const TexEnv* PropertySheet::FindTexEnv(int nameID) const {
    auto it = m_Textures.find(nameID);
    return it != m_Textures.end() ? &it->second.texEnv : nullptr;
}

TexEnv* PropertySheet::FindTexEnv(int nameID) {
    auto it = m_Textures.find(nameID);
    return it != m_Textures.end() ? &it->second.texEnv : nullptr;
}

const PropertySheet::TextureProperty* PropertySheet::FindTextureProperty(int nameID) const {
    auto it = m_Textures.find(nameID);
    return it != m_Textures.end() ? &it->second : nullptr;
}

bool PropertySheet::HasProperty(int nameID) const {
    return m_Floats.count(nameID) != 0 || m_Vectors.count(nameID) != 0 ||
           m_Arrays.count(nameID) != 0 || m_Textures.count(nameID) != 0 ||
           m_Buffers.count(nameID) != 0;
}

// An estimate from fixed sizes per entry, not a measurement: two floats and one vector give 172 +
// 16 + 20 = 208.
int PropertySheet::GetMemorySize() const {
    return 172 + 8 * int(m_Floats.size() + m_ColorIDs.size() + m_Buffers.size()) +
           20 * int(m_Vectors.size()) + 12 * int(m_Arrays.size()) + 16 * int(m_Textures.size()) +
           4 * int(m_ValueBuffer.size());
}

// Device-side lookups.

const float* PropertySheet::GetFloatForShader(int nameID, int& outSourceKind) const {
    if (nameID == -1) {
        outSourceKind = kPropertySourceConstant;
        return kDefaultValues;
    }
    // A built-in ID is answered by the device or by the default and never looked up in a sheet. A
    // built-in vector read as a float gives its x.
    const FastPropertyName name(nameID);
    if (name.IsBuiltin()) {
        if (name.IsBuiltinVector() && name.BuiltinIndex() < kShaderVecCount) {
            outSourceKind = kPropertySourceBuiltin;
            return &GetGfxDevice().GetBuiltinParamValues().GetVectorParam(name.BuiltinIndex()).x;
        }
        outSourceKind = kPropertySourceDefault;
        return kDefaultValues;
    }
    auto own = m_Floats.find(nameID);
    if (own != m_Floats.end()) {
        outSourceKind = kPropertySourceSheet;
        return &own->second;
    }
    const PropertySheet& global = Global();
    // Avoids a second search of the same map. A value found when the global sheet itself is asked
    // is therefore reported as kPropertySourceSheet.
    if (this != &global) {
        auto it = global.m_Floats.find(nameID);
        if (it != global.m_Floats.end()) {
            outSourceKind = kPropertySourceGlobal;
            return &it->second;
        }
    }
    outSourceKind = kPropertySourceDefault;
    return kDefaultValues;
}

// outCount tells how many floats may be read from the returned pointer; it can be less than
// wanted, but not more.
const float* PropertySheet::GetValueForShader(int nameID, int wanted, int& outCount,
                                              int& outSourceKind) const {
    wanted = std::max(wanted, 0);
    // The fallback has only 16 floats: wanting 40 with nothing stored returns the identity and a
    // count of 16.
    const int fallbackCount = std::min(wanted, 16);
    if (nameID == -1) {
        outSourceKind = kPropertySourceConstant;
        outCount = fallbackCount;
        return kSheetIdentity;
    }
    const FastPropertyName name(nameID);
    if (name.IsBuiltin()) {
        const BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
        outSourceKind = kPropertySourceBuiltin;
        if (name.IsBuiltinMatrix() && name.BuiltinIndex() < kShaderMatCount) {
            outCount = fallbackCount;
            return values.GetMatrixParam(name.BuiltinIndex());
        }
        if (name.IsBuiltinVector() && name.BuiltinIndex() < kShaderVecCount) {
            outCount = std::min(wanted, 4);
            return &values.GetVectorParam(name.BuiltinIndex()).x;
        }
        outSourceKind = kPropertySourceDefault;
        outCount = fallbackCount;
        return kSheetIdentity;
    }
    // Up to 16 floats an array must hold at least what is wanted; beyond, any array serves.
    const auto usable = [wanted](int stored) { return wanted <= 16 ? stored >= wanted : true; };
    // With wanted = 16 an array of 12 is passed over and the global sheet is tried; with wanted =
    // 64 the same array is returned with a count of 12.
    int count = 0;
    if (const float* own = FindArray(nameID, count); own != nullptr && usable(count)) {
        outSourceKind = kPropertySourceSheet;
        outCount = std::min(count, wanted);
        return own;
    }
    const PropertySheet& global = Global();
    if (this != &global) {
        if (const float* value = global.FindArray(nameID, count);
            value != nullptr && usable(count)) {
            outSourceKind = kPropertySourceGlobal;
            outCount = std::min(count, wanted);
            return value;
        }
    }
    outSourceKind = kPropertySourceDefault;
    outCount = fallbackCount;
    return kSheetIdentity;
}

// Asking for 16 floats makes shorter arrays be passed over, so an array found in a sheet holds a
// whole matrix.
const float* PropertySheet::GetMatrixForShader(int nameID, int& outSourceKind) const {
    int count = 0;
    return GetValueForShader(nameID, 16, count, outSourceKind);
}

const uint32_t* PropertySheet::GetBufferForShader(int nameID, int& outSourceKind) const {
    if (nameID == -1) {
        outSourceKind = kPropertySourceConstant;
        return &kDefaultBuffer;
    }
    auto own = m_Buffers.find(nameID);
    // A stored 0 counts as not set, so it does not hide a buffer of the same name in the global
    // sheet.
    if (own != m_Buffers.end() && own->second != 0) {
        outSourceKind = kPropertySourceSheet;
        return &own->second;
    }
    const PropertySheet& global = Global();
    if (this != &global) {
        auto it = global.m_Buffers.find(nameID);
        if (it != global.m_Buffers.end() && it->second != 0) {
            outSourceKind = kPropertySourceGlobal;
            return &it->second;
        }
    }
    outSourceKind = kPropertySourceDefault;
    return &kDefaultBuffer;
}

namespace {

// A sheet's textureID can come from a default, so only assignedTextureID proves an assignment
// there. Environments held by the device count by either ID.
bool MatchesDimension(const TexEnv& env, int wanted, bool deviceOwned) {
    const bool assigned = env.assignedTextureID != 0 || (deviceOwned && env.textureID != 0);
    return assigned && (wanted == kTexDimAny || wanted == env.dimension);
}

const TexEnv* BuiltinTexEnv(int nameID) {
    const FastPropertyName name(nameID);
    if (!name.IsBuiltinTexEnv() || name.BuiltinIndex() >= kShaderTexEnvCount)
        return nullptr;
    return &GetGfxDevice().GetBuiltinParamValues().GetTexEnvParam(name.BuiltinIndex());
}

} // namespace

// Never returns null. An environment is taken only if it has a texture of the wanted dimension. If
// the sheet holds a cube map where 2D is wanted, the property's default name is tried, then the
// same name in the global sheet, and last the default 2D environment.
const TexEnv* PropertySheet::GetTextureValue(int nameID, int dimension, int& outSourceKind) const {
    const PropertySheet& global = Global();
    if (FastPropertyName(nameID).IsBuiltin()) {
        const TexEnv* builtin = BuiltinTexEnv(nameID);
        if (builtin != nullptr && MatchesDimension(*builtin, dimension, true)) {
            outSourceKind = kPropertySourceBuiltin;
            return builtin;
        }
    } else if (nameID != -1) {
        if (const TexEnv* own = FindTexEnv(nameID)) {
            if (MatchesDimension(*own, dimension, false)) {
                outSourceKind = kPropertySourceSheet;
                return own;
            }
            // Reached only when the sheet has the property but it does not fit. One step is
            // followed: the default name of an environment found in the global sheet is not looked
            // at.
            const int defaultName = own->defaultNameID;
            if (FastPropertyName(defaultName).IsBuiltin()) {
                const TexEnv* builtin = BuiltinTexEnv(defaultName);
                if (builtin != nullptr && MatchesDimension(*builtin, dimension, true)) {
                    outSourceKind = kPropertySourceBuiltin;
                    return builtin;
                }
            } else if (defaultName != -1) {
                const TexEnv* fromGlobal = global.FindTexEnv(defaultName);
                if (fromGlobal != nullptr && MatchesDimension(*fromGlobal, dimension, false)) {
                    outSourceKind = kPropertySourceGlobal;
                    return fromGlobal;
                }
            }
        }
        if (this != &global) {
            const TexEnv* fromGlobal = global.FindTexEnv(nameID);
            if (fromGlobal != nullptr && MatchesDimension(*fromGlobal, dimension, false)) {
                outSourceKind = kPropertySourceGlobal;
                return fromGlobal;
            }
        }
    }
    outSourceKind = kPropertySourceDefault;
    return &DefaultTexEnv(dimension);
}

// Unlike GetTextureValue, this does not ask whether a texture is assigned, so a property without
// one still reports its dimension. Both results are -1 when no environment is found.
void PropertySheet::GetTexEnvForShader(int nameID, int& outDimension, int& outTexGen) const {
    const TexEnv* env = nullptr;
    if (FastPropertyName(nameID).IsBuiltin()) {
        env = BuiltinTexEnv(nameID);
    } else {
        env = FindTexEnv(nameID);
        if (env == nullptr && this != &Global())
            env = Global().FindTexEnv(nameID);
    }
    outDimension = env != nullptr ? env->dimension : -1;
    outTexGen = env != nullptr ? env->texGen : -1;
}

// Created on first use, and again after ReleaseGlobal, when it starts out empty; references from
// before the release must not be kept.
PropertySheet& PropertySheet::Global() {
    if (s_Global == nullptr)
        s_Global = new PropertySheet();
    return *s_Global;
}

void PropertySheet::ReleaseGlobal() {
    if (s_Global != nullptr)
        s_Global->Release();
    s_Global = nullptr;
}

const TexEnv& PropertySheet::DefaultTexEnv(int dimension) {
    // One environment per dimension, built once and not freed, so the returned reference holds for
    // the rest of the run. A dimension outside 0 to 5 gets the kTexDimAny entry. ResolveTexture
    // fills in the texture ID on first use.
    static TexEnv* const kDefaults = [] {
        TexEnv* envs = new TexEnv[6];
        for (int i = 0; i < 6; ++i) {
            envs[i].dimension = i;
            envs[i].declaredDimension = i;
        }
        return envs;
    }();
    return kDefaults[dimension >= 0 && dimension <= 5 ? dimension : kTexDimAny];
}

namespace {

// Errors first, then line, platform and message (byte-wise); the keep flag takes no part.
bool ErrorRecordLess(const ShaderErrors::Entry& a, const ShaderErrors::Entry& b) {
    if (a.warning != b.warning)
        return !a.warning;
    if (a.line != b.line)
        return a.line < b.line;
    if (a.platform != b.platform)
        return a.platform < b.platform;
    return a.message.compare(b.message) < 0;
}

} // namespace

// Needs m_Entries sorted by ErrorRecordLess, and keeps it so. lower_bound gives the first record
// not less than the new one; if the new one is not less either, they are equal. The record already
// held then stays with its own keep flag, even if the new one has a different flag.
void ShaderErrors::Insert(const Entry& entry) {
    auto at = std::lower_bound(m_Entries.begin(), m_Entries.end(), entry, ErrorRecordLess);
    if (at != m_Entries.end() && !ErrorRecordLess(entry, *at))
        return; // an equal record is held already
    m_Entries.insert(at, entry);
}

void ShaderErrors::AddError(const std::string& message, int line, bool warning, bool keep) {
    Entry entry;
    entry.message = message;
    entry.line = line;
    entry.warning = warning;
    entry.keep = keep;
    Insert(entry);
}

// Goes through Insert to keep the order and drop duplicates. Appending a list to itself changes
// nothing: each record is found equal, so no insertion disturbs the loop.
void ShaderErrors::Append(const ShaderErrors& other) {
    for (const Entry& entry : other.m_Entries)
        Insert(entry);
}

// remove_if keeps the remaining records in order, so the list stays sorted for Insert's binary
// search.
void ShaderErrors::ClearUnkept() {
    m_Entries.erase(std::remove_if(m_Entries.begin(), m_Entries.end(),
                                   [](const Entry& entry) { return !entry.keep; }),
                    m_Entries.end());
}
