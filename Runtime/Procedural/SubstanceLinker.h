#pragma once
// Linking of procedural materials: the package's compiled assembly goes through the kit's
// linker with the outputs each material wants (in its textures' formats and channel layouts)
// and its fixed inputs; one linked binary per batch, opened as an engine handle, shared by
// every material of the batch that succeeded. Failures mark the material broken (bit 0x800)
// with a logged error; the other materials of the batch go on.

#include "Core/BaseObject/NamedObject.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class ProceduralMaterial;
class ProceduralTexture;
struct SubstanceEngineHandle;
struct SubstanceInput;
struct SubstanceLinkerHandle;

// One successful batch's linked binary and engine handle (procedural label, 32-byte aligned).
struct SubstanceLinkedData {
    uint8_t* binary = nullptr; // owned unless it is the package's copy
    std::size_t size = 0;
    bool packageOwned = false;
    SubstanceEngineHandle* engineHandle = nullptr;
    int32_t referenceCount = 0;
};
// Releases the engine handle and frees the record (and its binary unless the package owns it).
void FreeSubstanceLinkedData(SubstanceLinkedData* data);

// SubstanceArchive (class 184), the package: the parts linking uses.
class SubstanceArchive : public NamedObject {
public:
    static constexpr int kClassID = 184;

    SubstanceArchive(MemLabelId label, ObjectCreationMode mode);
    ~SubstanceArchive() override;
    static void RegisterClass();
    static const char* GetClassStringStatic() { return "SubstanceArchive"; }
    int GetClassID() const override { return kClassID; }

    const uint8_t* GetAssemblyData() const { return m_Assembly.data(); }
    std::size_t GetAssemblySize() const { return m_Assembly.size(); }
    void SetAssembly(std::vector<uint8_t> bytes) { m_Assembly = std::move(bytes); }

    // A copy of a linked binary kept for a prototype name; false (warned) when the name has one
    // or the copy cannot be made.
    bool SaveLinkedData(const std::string& prototype, const uint8_t* binary, std::size_t size);
    bool HasLinkedData(const std::string& prototype) const;
    const uint8_t* GetLinkedData(const std::string& prototype) const;
    // The size of the kept copy (0 when there is none), so that no reader runs past it.
    std::size_t GetLinkedDataSize(const std::string& prototype) const;

    bool m_Pushed = false;
    std::set<std::string> m_PushedPrototypes;

private:
    std::vector<uint8_t> m_Assembly;
    struct LinkedCopy {
        uint8_t* bytes = nullptr; // 32-byte aligned, procedural label
        std::size_t size = 0;
    };
    std::map<std::string, LinkedCopy> m_LinkedData;
};

// Links the materials in one batch.
void PackSubstances(const std::vector<ProceduralMaterial*>& materials);

// An input value as an int32, truncated toward zero; a value past int32's range saturates and
// not a number gives 0 (a plain cast of either is undefined).
int32_t SubstanceTruncatedInt32(float value);
// Declares every texture's output in its format and channel layout; the kit's status.
int ShuffleOutputs(SubstanceLinkerHandle* handle, const std::vector<ProceduralTexture*>& textures,
                   std::vector<SubstanceInput>& inputs);
// The linker's report of a renumbered UID, applied to the material being pushed.
void OnLinkerUIDCollision(unsigned kind, uint32_t oldUID, uint32_t newUID);
