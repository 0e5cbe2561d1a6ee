/*
 * Links the assemblies of a batch of procedural materials into one binary, opens it in the engine
 * and gives the materials a shared, reference-counted record of it. PackSubstances drives the
 * work: it pushes assemblies, has ShuffleOutputs create the formatted outputs, selects those
 * outputs, links, opens the result and matches inputs to engine indices. During a push the kit
 * reports renumbered UIDs to OnLinkerUIDCollision, which finds the material through a global, so
 * the UIDs must be reset before the push. SubstanceArchive keeps linked copies by prototype name,
 * and records can borrow them. A failure in one material's own step marks that material broken and
 * the others go on, while a failure in a shared step breaks all that are still in the batch.
 */
#include "Procedural/SubstanceLinker.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "Procedural/ProceduralMaterial.h"
#include "Procedural/ProceduralMaterialSystem.h"
#include "Procedural/ProceduralTexture.h"
#include "Procedural/SubstanceKit.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <new>

namespace {

constexpr int kLinkerApiVersion = 65537;
constexpr int kLinkerPlatform = 19;
constexpr int kOutputFlags = 2;
// Used for copied binaries and for the SubstanceLinkedData record alike.
constexpr std::size_t kLinkedAlignment = 32;
// Marks an input that has no index in the linked binary. A fixed input can keep this value after a
// successful pack, so test for it before using internalIndex.
constexpr uint32_t kNoInputIndex = 0xFFFFFFFFu;

// Linking keeps process-wide state (the material being pushed, the packages' pushed marks):
// one PackSubstances at a time.
std::mutex g_PackMutex;
// The collision callback carries no user pointer, so this global tells it whose UIDs to patch. It
// is null outside the push loop, and the callback then does nothing.
ProceduralMaterial* g_PushedMaterial = nullptr;

// Texture UIDs are 64-bit pairs: the high half keeps the UID from the assembly and the low half
// holds the current UID in the linker. If a push renumbers 7 to 42, 0x0000000700000007 becomes
// 0x000000070000002A, and the high half still identifies the texture.
uint32_t High(uint64_t uid) {
    return static_cast<uint32_t>(uid >> 32);
}
uint32_t Low(uint64_t uid) {
    return static_cast<uint32_t>(uid);
}
uint64_t WithLow(uint64_t uid, uint32_t low) {
    return (uid & 0xFFFFFFFF00000000ull) | low;
}

// An empty binary still allocates one byte, so a null result means only that the allocation
// failed. The caller owns the copy and must free it under kMemSubstance.
uint8_t* CopyBinary(const uint8_t* binary, std::size_t size) {
    auto* copy = static_cast<uint8_t*>(
        MallocWithLabel(size == 0 ? 1 : size, kMemSubstance, kLinkedAlignment));
    if (copy != nullptr && size != 0)
        std::memcpy(copy, binary, size);
    return copy;
}

void MarkBroken(const std::vector<ProceduralMaterial*>& materials) {
    for (ProceduralMaterial* material : materials)
        material->AddFlags(ProceduralMaterial::kBroken);
}

// A linker context with its handle, released (with the packages' pushed marks cleared) when
// the batch ends, whichever way it ends.
struct LinkerSession {
    SubstanceKit& kit;
    const std::vector<ProceduralMaterial*>& batch;
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* handle = nullptr;
    bool released = false;

    // Stops at the first call that fails. Whatever was created by then stays in context and
    // handle, and Release cleans it up. The callback is set before the handle exists, so it is in
    // place for every push.
    bool Open() {
        return kit.CreateLinkerContext(&context, kLinkerApiVersion, kLinkerPlatform) == 0 &&
               kit.SetLinkerCallback(context, kSubstanceCallbackUIDCollision,
                                     &OnLinkerUIDCollision) == 0 &&
               kit.CreateLinkerHandle(&handle, context) == 0;
    }
    // Walks the whole batch, including materials that broke along the way, because their packages
    // may already have been marked as pushed. A mark left behind would make the next pack skip a
    // push that its new linker needs.
    void ClearPackages() {
        for (ProceduralMaterial* material : batch)
            if (SubstanceArchive* package = material->GetPackage()) {
                package->m_Pushed = false;
                package->m_PushedPrototypes.clear();
            }
    }
    // Runs once: PackSubstances calls it early on success and the destructor covers the early
    // returns. The handle goes before the context it was created from. Binaries returned by Link
    // die here, so they must be copied first.
    void Release() {
        if (released)
            return;
        released = true;
        ClearPackages();
        if (handle != nullptr)
            kit.ReleaseLinkerHandle(handle);
        if (context != nullptr)
            kit.ReleaseLinkerContext(context);
        handle = nullptr;
        context = nullptr;
    }
    ~LinkerSession() { Release(); }
};

// Looks up the inputs' identifiers in the package's own assembly; false when the linker fails.
bool LookUpInputIdentifiers(SubstanceKit& kit, ProceduralMaterial& material,
                            SubstanceArchive& package) {
    // A private linker with no collision callback is used here. It holds this one assembly, whose
    // UIDs are unique, so the UIDs read back are the assembly's own and the batch's linker is left
    // untouched.
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* handle = nullptr;
    const uint8_t* binary = nullptr;
    std::size_t size = 0;
    const bool linked =
        kit.CreateLinkerContext(&context, kLinkerApiVersion, kLinkerPlatform) == 0 &&
        kit.CreateLinkerHandle(&handle, context) == 0 &&
        kit.PushAssemblyMemory(handle, package.GetAssemblyData(), package.GetAssemblySize()) == 0 &&
        kit.Link(handle, &binary, &size) == 0;
    if (linked) {
        ProceduralMaterialSystem* system = GetProceduralMaterialSystem();
        SubstanceEngineHandle* engine = nullptr;
        if (system != nullptr &&
            kit.OpenHandle(&engine, system->GetEngineContext(), binary, size, nullptr) == 0) {
            // At this point internalIndex must still be the index within the package's own
            // assembly. PackSubstances later overwrites it with the index in the linked binary, so
            // this lookup has to come first.
            for (SubstanceInput& input : material.GetInputs()) {
                SubstanceInputDescription description;
                if (kit.GetInputDescription(engine, input.internalIndex, &description) == 0)
                    input.internalIdentifier = description.uid;
            }
            kit.ReleaseHandle(engine);
        }
    }
    // Reached on success and failure alike. The binary belongs to the linker handle, so the engine
    // handle opened on it is released above, before this.
    if (handle != nullptr)
        kit.ReleaseLinkerHandle(handle);
    if (context != nullptr)
        kit.ReleaseLinkerContext(context);
    return linked;
}

} // namespace

// Converts toward zero and clamps, because casting a NaN or out-of-range float to an integer is
// undefined. Thus 3.9 gives 3, -3.9 gives -3, 3e9 gives 2147483647 and NaN gives 0.
int32_t SubstanceTruncatedInt32(float value) {
    // Only NaN compares unequal to itself.
    if (!(value == value))
        return 0;
    // The bound is 2^31 because INT32_MAX has no exact float value; the largest float below the
    // bound is 2147483520, which still fits.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Accepts null and partly filled records, so the failure paths of PackSubstances can use it. It
// does not look at referenceCount: the caller must know that no material still holds the record.
void FreeSubstanceLinkedData(SubstanceLinkedData* data) {
    if (data == nullptr)
        return;
    // The engine handle was opened on the binary, so it is released before the bytes are freed.
    if (data->engineHandle != nullptr)
        SubstanceKitSlot().Get().ReleaseHandle(data->engineHandle);
    // A packageOwned binary belongs to a SubstanceArchive, whose destructor frees it; freeing it
    // here as well would be a double free.
    if (!data->packageOwned && data->binary != nullptr)
        FreeWithLabel(data->binary, kMemSubstance);
    // The record was built with placement new in labelled memory, so it needs an explicit
    // destructor call and FreeWithLabel instead of delete.
    data->~SubstanceLinkedData();
    FreeWithLabel(data, kMemSubstance);
}

SubstanceArchive::SubstanceArchive(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode) {}

// Records marked packageOwned point at these same bytes, so their binaries are valid only while
// the package lives.
SubstanceArchive::~SubstanceArchive() {
    for (auto& [name, copy] : m_LinkedData)
        FreeWithLabel(copy.bytes, kMemSubstance);
}

void SubstanceArchive::RegisterClass() {
    // The base class record has to exist before a class that names it as its parent is registered.
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(kClassID, ClassID_NamedObject, "SubstanceArchive", sizeof(SubstanceArchive),
                    &ProduceObject<SubstanceArchive>, false);
}

// Stores a private copy, so the caller's buffer may go away afterwards. An existing entry is
// refused, not replaced, because records may already point at its bytes.
bool SubstanceArchive::SaveLinkedData(const std::string& prototype, const uint8_t* binary,
                                      std::size_t size) {
    if (m_LinkedData.count(prototype) != 0) {
        ONDRA_WARNING("Trying to save linked substance data to a package that already has it");
        return false;
    }
    uint8_t* copy = CopyBinary(binary, size);
    // Checked before the map is touched, so a failed allocation leaves no entry and HasLinkedData
    // stays false.
    if (copy == nullptr) {
        ONDRA_WARNING("Could not allocate memory for a Substance package linked data");
        return false;
    }
    m_LinkedData[prototype] = LinkedCopy{copy, size};
    return true;
}

bool SubstanceArchive::HasLinkedData(const std::string& prototype) const {
    return m_LinkedData.count(prototype) != 0;
}

const uint8_t* SubstanceArchive::GetLinkedData(const std::string& prototype) const {
    const auto it = m_LinkedData.find(prototype);
    return it != m_LinkedData.end() ? it->second.bytes : nullptr;
}

std::size_t SubstanceArchive::GetLinkedDataSize(const std::string& prototype) const {
    const auto it = m_LinkedData.find(prototype);
    return it != m_LinkedData.end() ? it->second.size : 0;
}

// Runs inside PushAssemblyMemory. It compares oldUID with the unchanging assembly UIDs (the high
// halves, or internalIdentifier) and writes newUID only to the linked side, so a later pack can
// start again from the originals.
void OnLinkerUIDCollision(unsigned kind, uint32_t oldUID, uint32_t newUID) {
    ProceduralMaterial* material = g_PushedMaterial;
    if (material == nullptr)
        return;
    if (kind == 0) {
        // No early exit here: one output can be a texture's own source and also the alpha source
        // of several others, and each of these references needs the new UID.
        for (ProceduralTexture* texture : material->GetTextures()) {
            if (texture == nullptr)
                continue;
            if (High(texture->GetSubstanceTextureUID()) == oldUID)
                texture->SetUIDLow(newUID);
            if (High(texture->GetAlphaSourceUID()) == oldUID)
                texture->SetAlphaSourceUID(WithLow(texture->GetAlphaSourceUID(), newUID));
        }
    } else if (kind == 1) {
        for (SubstanceInput& input : material->GetInputs())
            if (input.internalIdentifier == oldUID) {
                input.linkedIdentifier = newUID;
                break;
            }
    }
}

// Creates one formatted output per texture and stores its UID in the low half. It expects the low
// halves to hold the UIDs valid after the push. It stops at the first failure and returns the
// kit's status; textures handled before that keep their new UIDs.
int ShuffleOutputs(SubstanceLinkerHandle* handle, const std::vector<ProceduralTexture*>& textures,
                   std::vector<SubstanceInput>& inputs) {
    SubstanceKit& kit = SubstanceKitSlot().Get();
    for (ProceduralTexture* texture : textures) {
        if (texture == nullptr)
            continue;
        const uint32_t u = texture->GetUIDLow();
        // Saved because SetUIDLow below replaces the low half with the created output's UID.
        // PackSubstances reads the saved value when it selects outputs.
        texture->SetUIDBeforeFormat(u);
        SubstanceShuffleChannel r, g, b, a;
        SubstanceShuffle shuffle;
        const int usage = texture->GetUsageMode();
        if (usage == 3) {
            shuffle.mode = 1;
            // Level bounds of 1 down to 0 reverse the range of source channel 1, which feeds all
            // three colour channels. Alpha takes source channel 0 with its range unchanged.
            r = g = b = SubstanceShuffleChannel{u, 1, 1.0f, 0.0f};
            a = SubstanceShuffleChannel{u, 0, 0.0f, 1.0f};
        } else if (usage == 4) {
            shuffle.mode = 1;
            r = SubstanceShuffleChannel{u, 0, 0.0f, 1.0f};
            g = SubstanceShuffleChannel{u, 1, 1.0f, 0.0f};
            b = SubstanceShuffleChannel{u, 2, 0.0f, 1.0f};
            a = SubstanceShuffleChannel{u, 3, 0.0f, 1.0f};
        } else {
            // Mode 0 ignores the level ranges, so they keep their zero defaults.
            shuffle.mode = 0;
            r.sourceUID = g.sourceUID = b.sourceUID = u;
            r.sourceChannel = 0;
            g.sourceChannel = 1;
            b.sourceChannel = 2;
            const uint32_t alphaLow = Low(texture->GetAlphaSourceUID());
            // Alpha comes from another output only if the texture names an alpha source and that
            // source has a non-zero UID; otherwise the texture's own output supplies it. The UID
            // is the pushed one, not a created one, so the order of the textures does not matter.
            a.sourceUID = texture->GetAlphaSource() != 0 && alphaLow != 0 ? alphaLow : u;
            a.sourceChannel = texture->GetAlphaSourceIsGrayscale() ? 0 : 3;
        }
        const TextureFormat format = texture->GetTextureFormat();
        // The destination slots follow the byte order of the format: ARGB32 wants alpha in slot 0
        // and the colours after it, while the other formats take alpha last.
        if (format == kTexFormatARGB32) {
            shuffle.channels[0] = a;
            shuffle.channels[1] = r;
            shuffle.channels[2] = g;
            shuffle.channels[3] = b;
        } else {
            shuffle.channels[0] = r;
            shuffle.channels[1] = g;
            shuffle.channels[2] = b;
            shuffle.channels[3] = a;
        }
        int formatCode = 0;
        switch (format) {
        case kTexFormatDXT1:
            formatCode = 1;
            break;
        case kTexFormatDXT5:
            formatCode = 17;
            break;
        case kTexFormatPVRTC_RGB4:
        case kTexFormatPVRTC_RGBA4:
            formatCode = 7;
            break;
        case kTexFormatETC_RGB4:
            formatCode = 11;
            break;
        // Formats not listed above keep code 0.
        default:
            break;
        }
        uint32_t created = 0;
        const int status = kit.CreateOutputWithShuffle(
            handle, &created, formatCode, texture->GetMipmaps(), kOutputFlags, shuffle);
        if (status != 0)
            return status;
        texture->SetUIDLow(created);
        // An input that changes the alpha source also changes this texture. If an input lists UID
        // 9 and texture 5 takes its alpha from 9, then 5 is added to that input's set. The sets
        // hold assembly UIDs, hence the high halves.
        if (texture->GetAlphaSource() != 0) {
            const uint32_t alphaHigh = High(texture->GetAlphaSourceUID());
            for (SubstanceInput& input : inputs)
                if (input.alteredTexturesUID.count(alphaHigh) != 0)
                    input.alteredTexturesUID.insert(texture->GetUIDHigh());
        }
    }
    return 0;
}

// Entries must not be null. Success shows as linked data set on the material, failure as the
// kBroken flag; nothing is returned.
void PackSubstances(const std::vector<ProceduralMaterial*>& materials) {
    if (materials.empty())
        return;
    // Taken before the session is created, so it is released after it: the destructor clears the
    // packages' pushed marks while the lock is still held.
    std::lock_guard<std::mutex> packing(g_PackMutex);
    SubstanceKit& kit = SubstanceKitSlot().Get();
    LinkerSession session{kit, materials};
    if (!session.Open()) {
        ONDRA_ERROR("Failed to initialize substance linker");
        MarkBroken(materials);
        return;
    }
    std::vector<ProceduralMaterial*> pushed;
    for (ProceduralMaterial* material : materials) {
        // Materials that are already broken are left out, and their UIDs stay as they were.
        if ((material->GetFlags() & ProceduralMaterial::kBroken) != 0)
            continue;
        SubstanceArchive* package = material->GetPackage();
        if (package == nullptr) {
            // A material without its package cannot be linked.
            material->AddFlags(ProceduralMaterial::kBroken);
            continue;
        }
        // Set before the push, which is when the callback needs it. The low halves are reset to
        // the assembly UIDs first, since the callback reports only UIDs that change and a number
        // from an earlier pack would otherwise survive.
        g_PushedMaterial = material;
        for (ProceduralTexture* texture : material->GetTextures())
            if (texture != nullptr)
                texture->SetUIDLow(texture->GetUIDHigh());
        std::vector<SubstanceInput>& inputs = material->GetInputs();
        // An identifier of 0 means the inputs have not been looked up yet. The lookup handles all
        // inputs together, so the first one stands for the rest.
        if (!inputs.empty() && inputs.front().internalIdentifier == 0 &&
            !LookUpInputIdentifiers(kit, *material, *package)) {
            ONDRA_ERROR_OBJECT("Failed to initialize substance linker", material->GetInstanceID());
            material->AddFlags(ProceduralMaterial::kBroken);
            continue;
        }
        for (SubstanceInput& input : inputs)
            input.linkedIdentifier = input.internalIdentifier;
        for (ProceduralTexture* texture : material->GetTextures())
            if (texture != nullptr)
                texture->SetAlphaSourceUID(
                    WithLow(texture->GetAlphaSourceUID(), High(texture->GetAlphaSourceUID())));
        const std::string& prototype = material->GetPrototypeName();
        // Materials with different prototypes share one pushed assembly, but a repeated prototype
        // needs its own copy. With prototypes P, Q, P from one package, the first pushes, the
        // second reuses that assembly, and the third pushes again and has its UIDs renumbered
        // through the callback.
        if (!package->m_Pushed || package->m_PushedPrototypes.count(prototype) != 0) {
            if (kit.PushAssemblyMemory(session.handle, package->GetAssemblyData(),
                                       package->GetAssemblySize()) != 0) {
                ONDRA_ERROR_OBJECT(
                    "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)",
                    material->GetInstanceID());
                material->AddFlags(ProceduralMaterial::kBroken);
                continue;
            }
            package->m_Pushed = true;
        }
        package->m_PushedPrototypes.insert(prototype);
        const int status = ShuffleOutputs(session.handle, material->GetTextures(), inputs);
        if (status != 0) {
            ONDRA_ERROR_OBJECT(
                FormatString("Failed to pack substance (ShuffleOutputs, %d)", status),
                material->GetInstanceID());
            material->AddFlags(ProceduralMaterial::kBroken);
            continue;
        }
        if ((material->GetFlags() & ProceduralMaterial::kFixedOutputSizeAndSeed) != 0) {
            for (const SubstanceInput& input : inputs) {
                if (!IsSubstanceFixedInputName(input.name))
                    continue;
                // The linker takes four integers whatever the input's kind, while the material
                // stores floats. The input is named by its linked UID because the push may have
                // renumbered it.
                const int32_t values[4] = {SubstanceTruncatedInt32(input.value.scalar[0]),
                                           SubstanceTruncatedInt32(input.value.scalar[1]),
                                           SubstanceTruncatedInt32(input.value.scalar[2]),
                                           SubstanceTruncatedInt32(input.value.scalar[3])};
                if (kit.FixInput(session.handle, input.linkedIdentifier, values) != 0)
                    break;
            }
        }
        pushed.push_back(material);
    }
    g_PushedMaterial = nullptr;

    // Start from an empty selection and add only the textures of materials still in the list, so
    // outputs pushed for materials that were dropped are not selected.
    if (!pushed.empty() && kit.SelectOutputs(session.handle, kSubstanceSelectClear, 0) != 0) {
        ONDRA_ERROR("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
        MarkBroken(pushed);
        return;
    }
    // Walks backwards so that a failing material can be erased on the way. For A, B, C with B
    // failing, std::next(it).base() points at B, erase returns the position of C, and the reverse
    // iterator made from that refers to A, the next one to visit.
    for (auto it = pushed.rbegin(); it != pushed.rend();) {
        ProceduralMaterial* material = *it;
        int status = 0;
        for (ProceduralTexture* texture : material->GetTextures()) {
            if (texture == nullptr)
                continue;
            status = kit.SelectOutputs(session.handle, kSubstanceSelectOne,
                                       texture->GetUIDBeforeFormat());
            if (status != 0)
                break;
        }
        if (status != 0) {
            ONDRA_ERROR_OBJECT(
                FormatString("Failed to pack substance (Substance_Linker_Select_Select, %d)",
                             status),
                material->GetInstanceID());
            material->AddFlags(ProceduralMaterial::kBroken);
            it = decltype(it)(pushed.erase(std::next(it).base()));
        } else {
            ++it;
        }
    }
    if (pushed.empty())
        return;

    void* recordMemory =
        MallocWithLabel(sizeof(SubstanceLinkedData), kMemSubstance, kLinkedAlignment);
    if (recordMemory == nullptr) {
        ONDRA_ERROR("Could not allocate memory for Substance data (PackSubstances)");
        MarkBroken(pushed);
        return;
    }
    auto* record = new (recordMemory) SubstanceLinkedData();
    // A package's copy is keyed by one prototype name, so it can stand only for a binary holding a
    // single material. The count is of materials still in the list, not of those passed in.
    ProceduralMaterial* single = pushed.size() == 1 ? pushed.front() : nullptr;
    const bool singleShared =
        single != nullptr && (single->GetFlags() & ProceduralMaterial::kSharedLinkedData) != 0;
    SubstanceArchive* singlePackage = single != nullptr ? single->GetPackage() : nullptr;
    // The package already has a binary for this prototype, so Link is skipped and the record
    // borrows the bytes. The const_cast only fits the field's type; packageOwned keeps
    // FreeSubstanceLinkedData from freeing them.
    if (singleShared && singlePackage->HasLinkedData(single->GetPrototypeName())) {
        record->binary =
            const_cast<uint8_t*>(singlePackage->GetLinkedData(single->GetPrototypeName()));
        record->size = singlePackage->GetLinkedDataSize(single->GetPrototypeName());
        record->packageOwned = true;
    } else {
        const uint8_t* binary = nullptr;
        std::size_t size = 0;
        if (kit.Link(session.handle, &binary, &size) != 0) {
            ONDRA_ERROR_OBJECT("Failed to pack substances (substanceLinkerHandleLink)",
                               pushed.front()->GetInstanceID());
            MarkBroken(pushed);
            FreeSubstanceLinkedData(record);
            return;
        }
        // Stays false when sharing is off or the package could not store its copy; the record then
        // gets a copy of its own.
        bool saved = false;
        if (singleShared) {
            saved = singlePackage->SaveLinkedData(single->GetPrototypeName(), binary, size);
            if (saved) {
                record->binary =
                    const_cast<uint8_t*>(singlePackage->GetLinkedData(single->GetPrototypeName()));
                record->size = size;
                record->packageOwned = true;
            } else {
                ONDRA_WARNING(
                    FormatString("Failed to save SBSBIN data for material %s", single->GetName()));
            }
        }
        if (!saved) {
            record->binary = CopyBinary(binary, size);
            record->size = size;
            if (record->binary == nullptr) {
                ONDRA_ERROR("Could not allocate memory for Substance linked data");
                MarkBroken(pushed);
                FreeSubstanceLinkedData(record);
                return;
            }
        }
    }
    // By now the record's bytes are a copy owned by the record or the package, so the linker and
    // its binary can go before the engine opens the data.
    session.Release();

    ProceduralMaterialSystem* system = GetProceduralMaterialSystem();
    if (kit.OpenHandle(&record->engineHandle,
                       system != nullptr ? system->GetEngineContext() : nullptr, record->binary,
                       record->size, nullptr) != 0) {
        // Reset so that FreeSubstanceLinkedData does not release a handle that failed to open.
        record->engineHandle = nullptr;
        ONDRA_ERROR_OBJECT("Failed to pack substances (substanceHandleInit)",
                           pushed.front()->GetInstanceID());
        MarkBroken(pushed);
        FreeSubstanceLinkedData(record);
        return;
    }
    for (ProceduralMaterial* material : pushed) {
        bool failed = false;
        for (SubstanceInput& input : material->GetInputs()) {
            // The old index refers to another binary, so it is cleared before the search. The loop
            // asks for descriptions 0, 1, 2 and so on until the UID matches or the kit returns
            // non-zero past the last input.
            input.internalIndex = kNoInputIndex;
            SubstanceInputDescription description;
            for (uint32_t k = 0;
                 kit.GetInputDescription(record->engineHandle, k, &description) == 0; ++k) {
                if (description.uid == input.linkedIdentifier) {
                    input.internalIndex = k;
                    break;
                }
            }
            // Fixed inputs may be missing from the linked binary, so their absence is accepted. A
            // missing input of another kind breaks the material.
            const bool fixed =
                (material->GetFlags() & ProceduralMaterial::kFixedOutputSizeAndSeed) != 0 &&
                IsSubstanceFixedInputName(input.name);
            if (input.internalIndex == kNoInputIndex && !fixed)
                failed = true;
        }
        if (failed) {
            ONDRA_ERROR_OBJECT("Failed to pack substances (SubstanceInputDesc)",
                               material->GetInstanceID());
            material->AddFlags(ProceduralMaterial::kBroken);
            continue;
        }
        // Every material that passes gets the same record and counts as one reference.
        material->SetLinkedData(record);
        ++record->referenceCount;
    }
    // No material took the record, so nothing else would free it.
    if (record->referenceCount == 0)
        FreeSubstanceLinkedData(record);
}
