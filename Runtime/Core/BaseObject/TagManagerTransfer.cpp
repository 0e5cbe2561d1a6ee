// The tag manager's serialized fields: "tags", the 32 layer names, "m_SortingLayers". The
// passes go through TagManagerSerializedData, so reading rebuilds the global tag and layer
// tables and writing collects them.
#include "Core/BaseObject/TagManager.h"

#include "Serialize/TransferMacros.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr std::uint32_t kTagsMeta = kMetaPlainSetting;
constexpr std::uint32_t kBuiltinLayerMeta = kMetaNotEditable;

// A vector of strings with every string padded to 4 bytes.
template <class T>
void TransferAlignedStrings(T& transfer, std::vector<std::string>& strings, const char* name,
                            std::uint32_t metaFlags) {
    if constexpr (requires { transfer.EndArrayTransfer(); }) {
        transfer.BeginTransfer(name, "vector", &strings, metaFlags);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        std::string element;
        transfer.Transfer(element, "data");
        transfer.Align();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    } else if constexpr (T::IsReading() || T::IsWriting()) {
        // The typeless count: a reader bounds it by the bytes left in the object.
        std::int32_t count = static_cast<std::int32_t>(strings.size());
        transfer.TransferTypeless(&count, name, metaFlags);
        if constexpr (T::IsReading())
            strings.resize(count < 0 ? 0u : static_cast<std::size_t>(count));
        for (std::string& text : strings) {
            transfer.Transfer(text, "data");
            transfer.Align();
        }
    }
}

template <class T> void TransferSerializedData(T& transfer, TagManagerSerializedData& data) {
    TransferAlignedStrings(transfer, data.tags, "tags", kTagsMeta);
    for (int layer = 0; layer < 32; ++layer) {
        char name[32];
        std::snprintf(name, sizeof(name), layer < 8 ? "Builtin Layer %d" : "User Layer %d", layer);
        transfer.Transfer(data.layers[layer], name, layer < 8 ? kBuiltinLayerMeta : 0u);
        transfer.Align();
    }
    transfer.Transfer(data.sortingLayers, "m_SortingLayers");
}

} // namespace

template <class TransferFunction> void TagManager::Transfer(TransferFunction& transfer) {
    GlobalGameManager::Transfer(transfer);
    if constexpr (TransferFunction::IsReading()) {
        TagManagerSerializedData data;
        for (int layer = 0; layer < 32; ++layer)
            data.layers[layer] = LayerToName(static_cast<std::uint32_t>(layer));
        TransferSerializedData(transfer, data);
        ReadSerializedData(data);
    } else if constexpr (TransferFunction::IsWriting()) {
        TagManagerSerializedData data;
        WriteSerializedData(data);
        TransferSerializedData(transfer, data);
    } else if constexpr (requires { transfer.EndArrayTransfer(); }) {
        TagManagerSerializedData layout;
        TransferSerializedData(transfer, layout);
    }
    // The remap pass: the manager holds no references.
}

IMPLEMENT_OBJECT_SERIALIZE_WITH_ROOT(TagManager, GetClassStringStatic())
