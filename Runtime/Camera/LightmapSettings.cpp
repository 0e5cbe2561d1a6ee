/*
 * Loads, stores and edits a scene's lightmap sets and turns their texture references into a flat
 * table of device texture IDs. Transfer moves the references and mode settings; AwakeFromLoad,
 * SetLightmaps and AppendLightmaps then go through RebuildTextureIDs, so the ID table follows the
 * set list. Readers get that table through GetCurrentLightmapTable, which finds the manager and
 * wraps its ID storage without resolving a texture. A change to the set list must therefore end in
 * a rebuild, or readers see the old IDs.
 */
#include "Camera/LightmapSettings.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TransferMacros.h"
#include "Serialize/TypeTreeBuilder.h"
#include "Textures/Texture.h"

#include <type_traits>

namespace {

// Gives 0 for an empty reference, for one that resolves to nothing and for an object that is not a
// Texture, since dynamic_cast yields null in the last two cases. Callers can store the result
// without a check.
int TextureIDOf(std::int32_t instanceID) {
    if (instanceID == 0)
        return 0;
    const auto* texture = dynamic_cast<const Texture*>(ResolveInstanceID(instanceID));
    return texture != nullptr ? int(texture->GetTextureID()) : 0;
}

} // namespace

// The branches must name the same fields in the same order. m_ThirdLightmap is in none of them,
// and m_TextureIDs is left out because it is derived from the references.
template <class TransferFunction> void LightmapSettings::Transfer(TransferFunction& transfer) {
    using T = TransferFunction;
    LevelGameManager::Transfer(transfer);
    TransferObjectReference(transfer, m_LightProbes, "PPtr<LightProbes>", "m_LightProbes", 0);
    // A transfer with array brackets gets the shape of one element, described through a dummy id,
    // and the sets themselves are not visited.
    if constexpr (requires { transfer.EndArrayTransfer(); }) {
        std::int32_t id = 0;
        transfer.BeginTransfer("m_Lightmaps", "vector", &m_Lightmaps, 0);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        transfer.BeginTransfer("data", "LightmapData", nullptr, 0);
        TransferObjectReference(transfer, id, "PPtr<Texture2D>", "m_Lightmap", 0);
        TransferObjectReference(transfer, id, "PPtr<Texture2D>", "m_IndirectLightmap", 0);
        transfer.EndTransfer();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else if constexpr (std::is_same_v<T, RemapPPtrTransfer>) {
        // Remapping only touches references, so it walks the existing sets in place and needs no
        // count.
        for (LightmapData& data : m_Lightmaps) {
            transfer.TransferPPtr(data.m_Lightmap, "PPtr<Texture2D>", "m_Lightmap", 0);
            transfer.TransferPPtr(data.m_IndirectLightmap, "PPtr<Texture2D>", "m_IndirectLightmap",
                                  0);
        }
    } else {
        // The count comes before the elements: two sets give the count 2, then four references.
        // When reading, a negative count becomes an empty list, and fresh elements start with
        // m_ThirdLightmap at 0.
        std::int32_t count = static_cast<std::int32_t>(m_Lightmaps.size());
        transfer.TransferTypeless(&count, "m_Lightmaps", 0);
        if constexpr (T::IsReading())
            m_Lightmaps.assign(std::size_t(count < 0 ? 0 : count), LightmapData{});
        for (LightmapData& data : m_Lightmaps) {
            transfer.TransferPPtr(data.m_Lightmap, "PPtr<Texture2D>", "m_Lightmap", 0);
            transfer.TransferPPtr(data.m_IndirectLightmap, "PPtr<Texture2D>", "m_IndirectLightmap",
                                  0);
        }
    }
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)

void LightmapSettings::AwakeFromLoad(AwakeFromLoadMode mode) {
    // The base class wakes first; the IDs are not in the transferred data, so they are made here
    // from the loaded references.
    LevelGameManager::AwakeFromLoad(mode);
    RebuildTextureIDs();
}

// Set i owns entries 3i to 3i + 2, so set 2 has its lightmap at 6, its indirect one at 7 and the
// third at 8. Zero-filling first also drops entries of removed sets.
void LightmapSettings::RebuildTextureIDs() {
    m_TextureIDs.assign(m_Lightmaps.size() * 3, 0);
    for (std::size_t i = 0; i < m_Lightmaps.size(); ++i) {
        m_TextureIDs[3 * i] = TextureIDOf(m_Lightmaps[i].m_Lightmap);
        m_TextureIDs[3 * i + 1] = TextureIDOf(m_Lightmaps[i].m_IndirectLightmap);
        m_TextureIDs[3 * i + 2] = TextureIDOf(m_Lightmaps[i].m_ThirdLightmap);
    }
}

Object* LightmapSettings::GetLightProbes() const {
    return ResolveInstanceID(m_LightProbes);
}

void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps) {
    m_Lightmaps = lightmaps;
    RebuildTextureIDs();
}

void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& other) {
    const int n = int(m_Lightmaps.size());
    int a = int(other.size());
    // With 250 sets held and 10 offered, 260 exceeds 254, so 4 are appended. At 254 or more,
    // allowed is 0 and the function returns with the list untouched.
    if (n + a > kMaxLightmaps) {
        const int allowed = n < kMaxLightmaps ? kMaxLightmaps - n : 0;
        ONDRA_ERROR(FormatString("Can't append %i lightmaps, since that would exceed the %i "
                                 "lightmaps limit. Appending only %i lightmaps. Objects that use "
                                 "lightmaps past that limit won't get proper lightmaps.",
                                 a, kMaxLightmaps, allowed));
        a = allowed;
    }
    if (a <= 0)
        return;
    m_Lightmaps.insert(m_Lightmaps.end(), other.begin(), other.begin() + a);
    RebuildTextureIDs();
}

// Passes the vector's own storage, which the next rebuild overwrites and may move, so fetch the
// table again after a change. The count is in sets: 6 IDs give 2.
LightmapTextureTable LightmapSettings::GetTextureTable() const {
    return LightmapTextureTable{m_TextureIDs.data(), int(m_TextureIDs.size() / 3), m_LightmapsMode};
}

void LightmapSettings::RegisterClass() {
    // The base class record must exist before this class names it as parent; the check avoids
    // registering it twice.
    if (FindClassRecord(ClassID_LevelGameManager) == nullptr)
        LevelGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_LevelGameManager, "LightmapSettings",
                    sizeof(LightmapSettings), &ProduceObject<LightmapSettings>, false);
}

LightmapSettings* GetLightmapSettings() {
    return dynamic_cast<LightmapSettings*>(GetManagerFromContext(kLightmapSettings));
}

void RegisterLightmapSettingsClasses() {
    RegisterClassCallbacks(LightmapSettings::kClassID, &LightmapSettings::RegisterClass, nullptr,
                           nullptr, nullptr);
}

LightmapTextureTable GetCurrentLightmapTable() {
    const LightmapSettings* settings = GetLightmapSettings();
    // Without a manager, readers get a default table instead of a null dereference.
    return settings != nullptr ? settings->GetTextureTable() : LightmapTextureTable{};
}
