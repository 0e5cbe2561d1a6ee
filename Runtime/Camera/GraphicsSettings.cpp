/*
 * Serializes a list of shader references and registers the class that holds it. One Transfer
 * template serves three kinds of transfer, picked at compile time: describing the layout,
 * remapping the IDs, and reading or writing the data. Reading and writing must visit the count and
 * then the elements in the same order, or the stream goes out of step.
 */
#include "Camera/GraphicsSettings.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Serialize/RemapPPtrTransfer.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Serialize/TransferMacros.h"
#include "Serialize/TypeTreeBuilder.h"

#include <type_traits>

template <class TransferFunction> void GraphicsSettings::Transfer(TransferFunction& transfer) {
    using T = TransferFunction;
    GlobalGameManager::Transfer(transfer);
    if constexpr (requires { transfer.EndArrayTransfer(); }) {
        transfer.SetVersion(kVersion);
        // A placeholder that describes one element; the vector's own entries are not visited in
        // this branch.
        std::int32_t id = 0;
        transfer.BeginTransfer("m_AlwaysIncludedShaders", "vector", &m_AlwaysIncludedShaders, 0);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        TransferObjectReference(transfer, id, "PPtr<Shader>", "data", 0);
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else if constexpr (std::is_same_v<T, RemapPPtrTransfer>) {
        for (std::int32_t& id : m_AlwaysIncludedShaders)
            transfer.TransferPPtr(id, "PPtr<Shader>", "data", 0);
    } else {
        std::int32_t count = static_cast<std::int32_t>(m_AlwaysIncludedShaders.size());
        transfer.TransferTypeless(&count, "m_AlwaysIncludedShaders", 0);
        // When reading, the vector is sized before the loop fills it in place. A negative count
        // gives an empty list.
        if constexpr (T::IsReading())
            m_AlwaysIncludedShaders.assign(std::size_t(count < 0 ? 0 : count), 0);
        for (std::int32_t& id : m_AlwaysIncludedShaders)
            transfer.TransferPPtr(id, "PPtr<Shader>", "data", 0);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(GraphicsSettings)

void GraphicsSettings::RegisterClass() {
    // The base class record must exist before this class names it as parent.
    if (FindClassRecord(ClassID_GlobalGameManager) == nullptr)
        GlobalGameManager::RegisterClass();
    ::RegisterClass(kClassID, ClassID_GlobalGameManager, "GraphicsSettings",
                    sizeof(GraphicsSettings), &ProduceObject<GraphicsSettings>, false);
}

GraphicsSettings* GetGraphicsSettings() {
    return dynamic_cast<GraphicsSettings*>(GetManagerFromContext(kGraphicsSettings));
}
