#pragma once
// ProceduralMaterial (class 185): a material whose textures are the outputs of a graph in a
// procedural package. Keeps the package and graph names, its output textures, the graph's
// inputs with their values, kinds and ranges, the flags and loading behaviour; input changes
// send it back to generation through the procedural material system.
//
// The material part (shader, property sheet and its serialized fields) is the base class
// Ondra::Material; a generated texture re-points the material's texture properties that showed
// its source through it.

#include "Core/BaseObject/PPtr.h"
#include "GfxDevice/GfxDeviceTypes.h"
#include "Shaders/Material.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ProceduralMaterial;
class ProceduralTexture;
class SubstanceArchive;
class Texture;
class Texture2D;
struct SubstanceEngineHandle;
struct SubstanceLinkedData;

enum : int { ClassID_SubstanceArchive = 184, ClassID_ProceduralMaterial = 185 };

// One input value: four scalars (an enumeration keeps an int32 bit pattern in the first)
// and a texture for image inputs.
struct SubstanceValue {
    float scalar[4] = {0, 0, 0, 0};
    PPtr<Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct SubstanceEnumItem {
    int32_t value = 0;
    std::string text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct SubstanceInput {
    // Input flags.
    enum : uint32_t { kValueChanged = 0x2, kReadCleared = 0x4, kNeedsRelink = 0x8, kClamp = 0x10 };

    std::string name;
    std::string label;
    std::string group;
    int32_t type = 0; // 7 enumeration, 8 texture
    SubstanceValue value;
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    std::vector<std::string> componentLabels;
    float minimum = 0.0f;
    float maximum = 0.0f;
    float step = 0.0f;
    uint32_t flags = 0;
    std::set<uint32_t> alteredTexturesUID;
    std::vector<SubstanceEnumItem> enumValues;
    uint32_t linkedIdentifier = 0; // not serialized

    static const char* GetTypeString() { return "SubstanceInput"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Component count of an input value kind, and whether the kind is an integer one.
int SubstanceKindComponentCount(int internalType);
bool SubstanceKindIsInteger(int internalType);
// "$outputsize" and "$randomseed": the inputs that bit 0x20 fixes into the linked data.
bool IsSubstanceFixedInputName(const std::string& name);

class ProceduralMaterial : public Ondra::Material {
public:
    static constexpr int kClassID = ClassID_ProceduralMaterial;
    // m_Flags bits.
    enum : uint32_t {
        kAnimated = 0x4,
        kCloneTextures = 0x8,
        kFixedOutputSizeAndSeed = 0x20,
        kRegenerateInEditor = 0x40,
        kSharedLinkedData = 0x80,
        kBroken = 0x800,
        kKeepBakedCopy = 0x1000,
        kRemovedFromSystem = 0x4000,
        kInputsChangedSinceLoad = 0x10000,
    };

    ProceduralMaterial(MemLabelId label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    // Not entered by the player's start-up: procedural materials are made by code only.
    static void RegisterClass();
    static const char* GetClassStringStatic() { return "ProceduralMaterial"; }
    int GetClassID() const override { return ClassID_ProceduralMaterial; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;

    DECLARE_OBJECT_SERIALIZE();

    static ProceduralMaterial* CloneForInstance(const ProceduralMaterial& source);

    void SetInput(const std::string& name, const float values[4]);
    void ApplyInputValue(const std::string& name, const SubstanceValue& value);
    SubstanceInput* FindInput(const std::string& name);
    void RebuildTextures();
    void UpdateTime(float time);
    // Mode 1 (loading thread) checks classes; mode 0 (main thread) does not.
    void ResolveReferences(int mode);
    void FixAlphaSourceUIDs();
    void CreateTextureClones();
    SubstanceEngineHandle* GetSubstanceHandle() const;
    void ReleaseLinkedData();
    static void ReloadAll(bool unload, bool reload);

    // The process-wide recursive lock over input lookups and value changes.
    static std::recursive_mutex& InputMutex();

    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    void AddFlags(uint32_t flags) { m_Flags |= flags; }
    void ClearFlags(uint32_t flags) { m_Flags &= ~flags; }
    int GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(int behavior) { m_LoadingBehavior = behavior; }
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int rate) { m_AnimationUpdateRate = rate; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetSize(int width, int height) {
        m_Width = width;
        m_Height = height;
    }
    bool GetGenerateMipmaps() const { return m_GenerateMipmaps; }
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    std::vector<PPtr<ProceduralTexture>>& GetTextureReferences() { return m_Textures; }
    // The resolved textures, same length and order as the references.
    const std::vector<ProceduralTexture*>& GetTextures() const { return m_ResolvedTextures; }
    // A destroyed texture leaves the resolved list of every live material (its entries become
    // null), so that no list keeps a pointer to it.
    static void ForgetTextureEverywhere(const ProceduralTexture* texture);
    void SetPackageReference(PPtr<SubstanceArchive> package) { m_SubstancePackage = package; }
    SubstanceArchive* GetPackage() const { return m_Package; }
    SubstanceLinkedData* GetLinkedData() const { return m_LinkedData; }
    void SetLinkedData(SubstanceLinkedData* data) { m_LinkedData = data; }
    bool IsLinked() const { return m_LinkedData != nullptr; }
    int GetLoadCounter() const { return m_LoadCounter; }
    float GetLastTime() const { return m_LastTime; }
    void SetLastTime(float time) { m_LastTime = time; }
    // The resolved image-input textures, one per input of kind 5, in input order.
    const std::vector<Texture2D*>& GetImageInputs() const { return m_ImageInputs; }
    const uint8_t* GetHash() const { return m_Hash; }

private:
    int32_t m_Width = 9;
    int32_t m_Height = 9;
    bool m_GenerateMipmaps = true;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    uint32_t m_Flags = 0;
    int32_t m_LoadingBehavior = 1;
    PPtr<SubstanceArchive> m_SubstancePackage;
    std::vector<SubstanceInput> m_Inputs;
    std::string m_PrototypeName;
    int32_t m_AnimationUpdateRate = 42;
    uint8_t m_Hash[16] = {};

    SubstanceArchive* m_Package = nullptr;
    std::vector<ProceduralTexture*> m_ResolvedTextures;
    std::vector<Texture2D*> m_ImageInputs;
    SubstanceLinkedData* m_LinkedData = nullptr;
    float m_LastTime = 0.0f;
    int m_LoadCounter = 0;
};

// Allocates, constructs, gives an instance ID, resets and awakes a procedural material; null
// (logged) when no procedural material system exists.
ProceduralMaterial* CreateProceduralMaterial(AwakeFromLoadMode mode, MemLabelId label);
