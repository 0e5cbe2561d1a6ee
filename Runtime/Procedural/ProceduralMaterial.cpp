/*
 * Loads, clones and drives materials whose textures are generated from a substance package and a
 * list of typed inputs. ResolveReferences turns serialized references into object pointers, after
 * which the awake methods queue linking or generation with the ProceduralMaterialSystem. Input
 * changes go through SetInput, which defers to the system if there is one, and ApplyInputValue,
 * which rounds, clamps and marks them; RebuildTextures then queues the work. One mutex guards
 * those input changes and another the list of live materials. Linked data is reference counted,
 * and dropping it marks the inputs for relinking.
 */
#include "Procedural/ProceduralMaterial.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Memory/MemoryManager.h"
#include "Procedural/ProceduralMaterialSystem.h"
#include "Procedural/ProceduralTexture.h"
#include "Procedural/SubstanceKit.h"
#include "Procedural/SubstanceLinker.h"
#include "Serialize/TransferMacros.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

// Two numberings meet here: kImageKind is compared with an input's internalType, the other two
// with its type. So 8 as a type is a texture, but as an internalType it is an integer pair.
constexpr int kImageKind = 5;
constexpr int kEnumerationType = 7;
constexpr int kTextureType = 8;

// The 16 bytes of a Hash128, one "UInt8" field each.
struct Hash128Field {
    // Borrowed from the owner, which must provide 16 bytes; reading writes straight into that
    // array.
    uint8_t* bytes;
    static const char* GetTypeString() { return "Hash128"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {
        static const char* const kNames[16] = {"bytes[0]",  "bytes[1]",  "bytes[2]",  "bytes[3]",
                                               "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
                                               "bytes[8]",  "bytes[9]",  "bytes[10]", "bytes[11]",
                                               "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(bytes[i], kNames[i]);
    }
};

// Strings in these records are padded to 4 bytes.
template <class TransferFunction>
void TransferAlignedString(TransferFunction& transfer, std::string& text, const char* name) {
    transfer.Transfer(text, name);
    transfer.Align();
}

} // namespace

// All four scalars and the texture are transferred whichever of them the input uses, so the record
// has the same shape for each kind.
template <class TransferFunction> void SubstanceValue::Transfer(TransferFunction& transfer) {
    transfer.Transfer(scalar[0], "scalar[0]");
    transfer.Transfer(scalar[1], "scalar[1]");
    transfer.Transfer(scalar[2], "scalar[2]");
    transfer.Transfer(scalar[3], "scalar[3]");
    transfer.Transfer(texture, "texture");
}

template <class TransferFunction> void SubstanceEnumItem::Transfer(TransferFunction& transfer) {
    transfer.Transfer(value, "value");
    TransferAlignedString(transfer, text, "text");
}

// The order of these calls is the layout of the record, so moving one changes what existing data
// means.
template <class TransferFunction> void SubstanceInput::Transfer(TransferFunction& transfer) {
    TransferAlignedString(transfer, name, "name");
    TransferAlignedString(transfer, label, "label");
    TransferAlignedString(transfer, group, "group");
    transfer.Transfer(type, "type");
    transfer.Transfer(value, "value");
    transfer.Transfer(internalType, "internalType");
    transfer.Transfer(internalIndex, "internalIndex");
    transfer.Transfer(internalIdentifier, "internalIdentifier");
    transfer.Transfer(componentLabels, "componentLabels");
    transfer.Transfer(minimum, "minimum");
    transfer.Transfer(maximum, "maximum");
    transfer.Transfer(step, "step");
    transfer.Transfer(flags, "flags");
    // A type tree needs the layout and not the contents, so the set is spelled out with one dummy
    // element. Real data passes through a vector, because the elements of a std::set are const and
    // cannot be read in place.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>) {
        uint32_t element = 0;
        transfer.BeginTransfer("alteredTexturesUID", "set", &alteredTexturesUID, 0);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        transfer.Transfer(element, "data");
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else {
        std::vector<uint32_t> altered(alteredTexturesUID.begin(), alteredTexturesUID.end());
        transfer.Transfer(altered, "alteredTexturesUID");
        if constexpr (TransferFunction::IsReading())
            alteredTexturesUID = std::set<uint32_t>(altered.begin(), altered.end());
    }
    transfer.Transfer(enumValues, "enumValues");
    // This has to follow the transfer of flags and internalIdentifier, whose read values it
    // adjusts. Link state in the data says nothing about this run, so each input starts out
    // needing a relink, with the saved identifier as its linked one.
    if constexpr (TransferFunction::IsReading()) {
        flags = (flags & ~kReadCleared) | kNeedsRelink;
        linkedIdentifier = internalIdentifier;
    }
}

// Kinds 0 to 3 hold one to four floats; 4, 8, 9 and 10 hold one to four integers. The zero for
// images and unknown kinds matters to ApplyInputValue, which then neither rounds nor compares any
// scalar.
int SubstanceKindComponentCount(int internalType) {
    switch (internalType) {
    case 0:
    case 4:
        return 1;
    case 1:
    case 8:
        return 2;
    case 2:
    case 9:
        return 3;
    case 3:
    case 10:
        return 4;
    default:
        return 0;
    }
}

// While kFixedOutputSizeAndSeed is set, writing one of these two inputs makes ApplyInputValue drop
// the linked data and pack the material again.
bool IsSubstanceFixedInputName(const std::string& name) {
    return name == "$outputsize" || name == "$randomseed";
}

// Has to agree with the integer kinds in SubstanceKindComponentCount when a kind is added.
bool SubstanceKindIsInteger(int internalType) {
    return internalType == 4 || (internalType >= 8 && internalType <= 10);
}

namespace {

// Every live procedural material, so that a destroyed texture can leave all their lists.
std::mutex g_LiveMaterialsMutex;
// The pointers are not owned: the constructor adds each material and the destructor erases it.
std::vector<ProceduralMaterial*> g_LiveMaterials;

} // namespace

// The entry becomes null instead of being erased, so that m_ResolvedTextures keeps the same
// indices as m_Textures. Loops over the list must therefore test for null. The const_cast only
// matches the element type; the texture itself is not touched.
void ProceduralMaterial::ForgetTextureEverywhere(const ProceduralTexture* texture) {
    std::lock_guard<std::mutex> lock(g_LiveMaterialsMutex);
    for (ProceduralMaterial* material : g_LiveMaterials)
        std::replace(material->m_ResolvedTextures.begin(), material->m_ResolvedTextures.end(),
                     const_cast<ProceduralTexture*>(texture),
                     static_cast<ProceduralTexture*>(nullptr));
}

// Shared by all materials, and recursive because SetInput still holds it when it calls
// ApplyInputValue, which locks it again.
std::recursive_mutex& ProceduralMaterial::InputMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

ProceduralMaterial::ProceduralMaterial(MemLabelId label, ObjectCreationMode mode)
    : Ondra::Material(label, mode) {
    if (ProceduralMaterialSystem* system = GetProceduralMaterialSystem())
        m_LoadCounter = system->GetLoadCounter();
    std::lock_guard<std::mutex> lock(g_LiveMaterialsMutex);
    g_LiveMaterials.push_back(this);
}

ProceduralMaterial::~ProceduralMaterial() {
    // A destroyed material leaves every queue, even when one of its textures' destruction
    // already removed it once and RebuildTextures queued it again since.
    if (ProceduralMaterialSystem* system = GetProceduralMaterialSystem()) {
        m_Flags &= ~kRemovedFromSystem;
        system->RemoveMaterial(*this);
    }
    // Comes after leaving the queues. Data that others still use only loses one reference here.
    ReleaseLinkedData();
    m_ImageInputs.clear();
    {
        // The inner block lets go of the mutex before the textures are visited below.
        std::lock_guard<std::mutex> lock(g_LiveMaterialsMutex);
        std::erase(g_LiveMaterials, this);
    }
    // Textures that outlive their owner must not point back at it.
    ProceduralTexture::ForgetOwnerEverywhere(this);
}

void ProceduralMaterial::RegisterClass() {
    if (FindClassRecord(Ondra::Material::kClassID) == nullptr)
        Ondra::Material::RegisterClass();
    ::RegisterClass(ClassID_ProceduralMaterial, Ondra::Material::kClassID, "ProceduralMaterial",
                    sizeof(ProceduralMaterial), &ProduceObject<ProceduralMaterial>, false);
}

// With duplicate names the first input wins. The pointer leads into m_Inputs and is valid only
// until that vector is resized or replaced.
SubstanceInput* ProceduralMaterial::FindInput(const std::string& name) {
    for (SubstanceInput& input : m_Inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

// Mode 1 uses the thread-safe loader, for AwakeFromLoadThreaded; the other callers pass 0. A
// missing package or texture sets kBroken and ends the pass, leaving the later entries unresolved,
// whereas a missing input image just stays null.
void ProceduralMaterial::ResolveReferences(int mode) {
    auto resolve = [mode](auto& reference, int classID) -> Object* {
        const int id = reference.GetInstanceID();
        Object* object = nullptr;
        if (id != 0) {
            object = mode == 1 ? LoadObjectByInstanceIDThreadSafe(id) : ResolveInstanceID(id);
            // Both modes test the class: an object of another class is never taken for one.
            if (object != nullptr && !object->IsDerivedFrom(classID))
                object = nullptr;
        }
        // A failed reference loses its ID, so a later pass finds 0 and does not search for that
        // object again.
        if (object == nullptr)
            reference.SetInstanceID(0);
        return object;
    };
    if (m_Textures.empty()) {
        m_Flags |= kBroken;
        return;
    }
    m_Package =
        static_cast<SubstanceArchive*>(resolve(m_SubstancePackage, ClassID_SubstanceArchive));
    // Behaviour 3 can do without a package: in play state neither RebuildTextures nor
    // CreateTextureClones queues any work for it.
    if (m_Package == nullptr && m_LoadingBehavior != 3) {
        m_Flags |= kBroken;
        return;
    }
    // Counts image inputs only. Inputs of kinds 0, 5, 4, 5 fill slots 0 and 1 from the second and
    // fourth input.
    std::size_t image = 0;
    for (SubstanceInput& input : m_Inputs) {
        if (input.internalType != kImageKind)
            continue;
        if (m_ImageInputs.size() <= image)
            m_ImageInputs.resize(image + 1, nullptr);
        m_ImageInputs[image++] =
            static_cast<Texture2D*>(resolve(input.value.texture, ClassID_Texture2D));
    }
    m_ResolvedTextures.resize(m_Textures.size(), nullptr);
    for (std::size_t i = 0; i < m_Textures.size(); ++i) {
        auto* texture =
            static_cast<ProceduralTexture*>(resolve(m_Textures[i], ClassID_ProceduralTexture));
        m_ResolvedTextures[i] = texture;
        if (texture == nullptr) {
            m_Flags |= kBroken;
            return;
        }
        texture->SetOwnerIfNone(this);
    }
}

// A UID whose upper half is zero is incomplete: it takes that half from the texture whose type
// equals the alpha source and keeps its own lower half. With lower half 0x7 and a source high of
// 0x12 it becomes 0x1200000007. Finished UIDs are skipped, so calling this from both awake methods
// does no harm to them. Needs m_ResolvedTextures, hence runs after ResolveReferences.
void ProceduralMaterial::FixAlphaSourceUIDs() {
    for (ProceduralTexture* texture : m_ResolvedTextures) {
        if (texture == nullptr || texture->GetAlphaSource() == 0 ||
            (texture->GetAlphaSourceUID() >> 32) != 0)
            continue;
        for (ProceduralTexture* source : m_ResolvedTextures) {
            if (source != nullptr && source->GetType() == texture->GetAlphaSource()) {
                // Widened before the shift, since shifting a 32-bit value by 32 is undefined.
                const uint64_t high = uint64_t{source->GetUIDHigh()} << 32;
                texture->SetAlphaSourceUID(high | (texture->GetAlphaSourceUID() & 0xFFFFFFFFull));
                break;
            }
        }
    }
}

void ProceduralMaterial::AwakeFromLoadThreaded() {
    ResolveReferences(1);
    FixAlphaSourceUIDs();
    // Only linking is queued this early, and only for these two behaviours; generation waits for
    // AwakeFromLoad.
    if (m_LoadingBehavior == 1 || m_LoadingBehavior == 4)
        if (ProceduralMaterialSystem* system = GetProceduralMaterialSystem())
            system->QueueLink(*this);
}

void ProceduralMaterial::AwakeFromLoad(AwakeFromLoadMode mode) {
    Ondra::Material::AwakeFromLoad(mode);
    ProceduralMaterialSystem* system = GetProceduralMaterialSystem();
    // CreateProceduralMaterial wakes its material before a texture list exists, and resolving an
    // empty list would set kBroken. That is why CloneForInstance resolves by itself once the
    // fields are copied. Behaviours 0 and 5 resolve here but queue no generation.
    if ((mode & kInstantiateOrCreateFromCodeAwakeFromLoad) == 0) {
        ResolveReferences(0);
        FixAlphaSourceUIDs();
        if (m_LoadingBehavior != 0 && m_LoadingBehavior != 5 && system != nullptr)
            system->QueueGeneration(*this);
    }
    if (system != nullptr)
        system->RegisterAnimated(*this);
}

// The clone at first refers to the same textures as its source; its own are made when
// RebuildTextures first runs and finds kCloneTextures. Returns null if no material could be
// created.
ProceduralMaterial* ProceduralMaterial::CloneForInstance(const ProceduralMaterial& source) {
    ProceduralMaterial* clone =
        CreateProceduralMaterial(kProceduralCreatedAwakeMode, kMemBaseObject);
    if (clone == nullptr)
        return nullptr;
    clone->m_SubstancePackage = source.m_SubstancePackage;
    clone->m_PrototypeName = source.m_PrototypeName;
    clone->m_Width = source.m_Width;
    clone->m_Height = source.m_Height;
    clone->m_Textures = source.m_Textures;
    clone->m_AnimationUpdateRate = source.m_AnimationUpdateRate;
    clone->m_Inputs = source.m_Inputs;
    clone->m_LoadingBehavior = source.m_LoadingBehavior;
    // The clone inherits the other flags but not kFixedOutputSizeAndSeed, so setting its size or
    // seed does not trigger the repacking in ApplyInputValue.
    clone->m_Flags =
        (source.m_Flags & ~(kCloneTextures | kFixedOutputSizeAndSeed | kSharedLinkedData)) |
        kCloneTextures | kSharedLinkedData;
    clone->ResolveReferences(0);
    return clone;
}

void ProceduralMaterial::CreateTextureClones() {
    // Cleared before the early return too, so the cloning is tried only once and later rebuilds
    // take the normal path.
    m_Flags &= ~kCloneTextures;
    if (GetPlayStateFlag() && m_LoadingBehavior == 3)
        return;
    // A texture that cannot be resolved leaves an empty reference, for which ResolveReferences
    // below sets kBroken.
    for (PPtr<ProceduralTexture>& reference : m_Textures) {
        ProceduralTexture* source = reference.Resolve();
        ProceduralTexture* clone =
            source != nullptr ? ProceduralTexture::CloneForMaterial(*source, *this) : nullptr;
        reference = PPtr<ProceduralTexture>(clone);
    }
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kNeedsRelink;
    // Must wait until the references name the clones, or m_ResolvedTextures would go on pointing
    // at the source's textures.
    ResolveReferences(0);
    if (m_LoadingBehavior == 0 || m_LoadingBehavior == 5)
        m_Flags |= kRegenerateInEditor;
    if (ProceduralMaterialSystem* system = GetProceduralMaterialSystem())
        system->QueueLink(*this);
}

// The first call on a clone creates its textures and queues a link; later calls queue generation.
void ProceduralMaterial::RebuildTextures() {
    if ((m_Flags & kCloneTextures) != 0) {
        CreateTextureClones();
        return;
    }
    if (GetPlayStateFlag() && m_LoadingBehavior == 3)
        return;
    if (ProceduralMaterialSystem* system = GetProceduralMaterialSystem())
        system->QueueGeneration(*this);
}

// Reads four floats whatever the input's size, so callers pad, as UpdateTime does with zeros.
// Unknown names are ignored. The value is handed over by name and not by pointer, and
// ApplyInputValue looks the input up again.
void ProceduralMaterial::SetInput(const std::string& name, const float values[4]) {
    std::lock_guard<std::recursive_mutex> lock(InputMutex());
    if (FindInput(name) == nullptr)
        return;
    SubstanceValue value;
    std::copy(values, values + 4, value.scalar);
    if (ProceduralMaterialSystem* system = GetProceduralMaterialSystem())
        system->SetInputDeferred(*this, name, value);
    else
        ApplyInputValue(name, value);
}

void ProceduralMaterial::ApplyInputValue(const std::string& name, const SubstanceValue& given) {
    std::lock_guard<std::recursive_mutex> lock(InputMutex());
    SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return;
    SubstanceValue value = given;
    bool taken = false;
    // An enumeration keeps the bits of an int32 in scalar[0], not a converted number, hence the
    // memcpy. A choice not in the list falls back to the first item. Without a list, the input is
    // treated like a number below.
    if (input->type == kEnumerationType && !input->enumValues.empty()) {
        int32_t chosen = 0;
        std::memcpy(&chosen, &value.scalar[0], 4);
        bool known = false;
        for (const SubstanceEnumItem& item : input->enumValues)
            known = known || item.value == chosen;
        if (!known)
            std::memcpy(&value.scalar[0], &input->enumValues.front().value, 4);
    } else {
        const int count = SubstanceKindComponentCount(input->internalType);
        const bool integer = SubstanceKindIsInteger(input->internalType);
        for (int i = 0; i < count; ++i) {
            float& v = value.scalar[i];
            if (integer) {
                // The integer part of (value + 0.5), toward zero.
                int32_t rounded = SubstanceTruncatedInt32(v + 0.5f);
                // The limits are truncated to integers as well. With a range of 0 to 5, 7.6
                // becomes 8.1, then 8, and is cut to 5.
                if ((input->flags & SubstanceInput::kClamp) != 0) {
                    const int32_t low = SubstanceTruncatedInt32(input->minimum);
                    rounded = rounded < low
                                  ? low
                                  : std::min(SubstanceTruncatedInt32(input->maximum), rounded);
                }
                v = static_cast<float>(rounded);
            } else if ((input->flags & SubstanceInput::kClamp) != 0) {
                v = v < input->minimum ? input->minimum : std::min(input->maximum, v);
            }
        }
    }
    // A texture counts as changed on each call, while numbers do so only if their bits differ.
    // Comparing bytes also suits enumerations, whose integer bits may not form an ordinary float.
    // Only the components in use are compared, eight bytes for a pair.
    if (input->type == kTextureType) {
        input->value.texture = value.texture;
        input->flags |= SubstanceInput::kValueChanged;
        taken = true;
    } else {
        const int count = SubstanceKindComponentCount(input->internalType);
        if (count > 0 && std::memcmp(value.scalar, input->value.scalar, count * 4u) != 0) {
            std::memcpy(input->value.scalar, value.scalar, count * 4u);
            input->flags |= SubstanceInput::kValueChanged;
            taken = true;
        }
    }
    if (taken && (m_LoadingBehavior == 4 || m_LoadingBehavior == 5))
        m_Flags |= kInputsChangedSinceLoad;
    // The first write to size or seed, even of an equal value, ends the fixed state. The old
    // linked data goes before this material alone is packed again; other holders of shared data
    // keep theirs.
    if ((m_Flags & kFixedOutputSizeAndSeed) != 0 && IsSubstanceFixedInputName(input->name)) {
        m_Flags &= ~kFixedOutputSizeAndSeed;
        ReleaseLinkedData();
        PackSubstances({this});
    }
}

void ProceduralMaterial::UpdateTime(float time) {
    if (m_AnimationUpdateRate <= 0)
        return;
    // The rate is in milliseconds: at 40, an update at 2.0 is followed by the next one after 2.04.
    // A time that runs backwards, as when a clock restarts, updates at once. A rate of zero or
    // less turns animation off.
    if (time < m_LastTime ||
        time > m_LastTime + static_cast<float>(m_AnimationUpdateRate) / 1000.0f) {
        m_LastTime = time;
        const float values[4] = {time, 0, 0, 0};
        SetInput("$time", values);
        RebuildTextures();
    }
}

SubstanceEngineHandle* ProceduralMaterial::GetSubstanceHandle() const {
    return m_LinkedData != nullptr ? m_LinkedData->engineHandle : nullptr;
}

// The last holder frees the data, others just count down. The pointer is cleared either way, so a
// second call does nothing. Inputs must link again because what they were linked to is gone for
// this material.
void ProceduralMaterial::ReleaseLinkedData() {
    if (m_LinkedData == nullptr)
        return;
    if (m_LinkedData->referenceCount <= 1)
        FreeSubstanceLinkedData(m_LinkedData);
    else
        --m_LinkedData->referenceCount;
    m_LinkedData = nullptr;
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kNeedsRelink;
}

void ProceduralMaterial::ReloadAll(bool unload, bool reload) {
    std::vector<int> ids;
    FindInstanceIDsOfClass(ClassID_ProceduralMaterial, &ids, false);
    if (ids.empty())
        return;
    ProceduralMaterialSystem* system = GetProceduralMaterialSystem();
    // Work already queued has to finish before the textures change; the wait at the end does the
    // same for the rebuilds queued in the loop.
    if (system != nullptr)
        system->WaitForAll(nullptr);
    for (int id : ids) {
        auto* material = static_cast<ProceduralMaterial*>(FindObjectByInstanceIDNoLock(id));
        if (material == nullptr)
            continue;
        bool regenerate = false;
        for (ProceduralTexture* texture : material->m_ResolvedTextures) {
            if (texture == nullptr)
                continue;
            const int state = texture->GetUploadState();
            // Textures in other states are left out, and a material with none in these two states
            // is not rebuilt.
            if (state == ProceduralTexture::kBaked || state == ProceduralTexture::kGenerated) {
                texture->ResetUploadedSize();
                regenerate = regenerate || reload;
            }
        }
        // The device is addressed directly for a plain unload, and for behaviour 3, which uploads
        // its textures again. With both arguments true, other materials skip this and rely on
        // RebuildTextures.
        if ((unload && !reload) || material->m_LoadingBehavior == 3) {
            for (ProceduralTexture* texture : material->m_ResolvedTextures) {
                if (texture == nullptr)
                    continue;
                if (unload)
                    texture->UnloadFromGfxDevice(false);
                if (reload)
                    texture->UploadToGfxDevice();
            }
        }
        if (regenerate)
            material->RebuildTextures();
    }
    if (system != nullptr)
        system->WaitForAll(nullptr);
}

template <class TransferFunction> void ProceduralMaterial::Transfer(TransferFunction& transfer) {
    Ondra::Material::Transfer(transfer);
    // Remapping concerns references only, so this branch visits the textures, the package and the
    // input images and passes over plain values.
    if constexpr (std::is_same_v<TransferFunction, RemapPPtrTransfer>) {
        transfer.Transfer(m_Textures, "m_Textures");
        transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
        for (SubstanceInput& input : m_Inputs)
            transfer.Transfer(input.value.texture, "texture");
        m_Flags &= ~kInputsChangedSinceLoad;
    } else {
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
        transfer.Align();
        transfer.Transfer(m_Textures, "m_Textures");
        transfer.Transfer(m_Flags, "m_Flags");
        // Has to follow the transfer of m_Flags, since reading would otherwise bring the bit back
        // from the data.
        m_Flags &= ~kInputsChangedSinceLoad;
        if constexpr (TransferFunction::IsReading())
            m_Flags &= ~0x1u;
        transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
        transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
        transfer.Transfer(m_Inputs, "m_Inputs");
        transfer.Transfer(m_PrototypeName, "m_PrototypeName");
        transfer.Align();
        transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
        Hash128Field hash{m_Hash};
        transfer.Transfer(hash, "m_Hash");
    }
    // Clones copy m_PrototypeName, so filling it in here lets them carry the name of the material
    // they came from.
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
}

IMPLEMENT_OBJECT_SERIALIZE(ProceduralMaterial)

ProceduralMaterial* CreateProceduralMaterial(AwakeFromLoadMode mode, MemLabelId label) {
    if (GetProceduralMaterialSystem() == nullptr) {
        ONDRA_ERROR("Procedural materials need the procedural material system");
        return nullptr;
    }
    auto* material = static_cast<ProceduralMaterial*>(
        ProduceObject<ProceduralMaterial>(label, kCreateObjectDefault));
    // The ID and the reset values come first because AwakeFromLoad already registers the material
    // with the system.
    AssignInstanceID(material);
    material->Reset();
    material->AwakeFromLoad(mode);
    return material;
}
