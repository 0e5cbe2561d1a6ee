// The serialized fields of GameObject, version 4.
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/PPtr.h"
#include "Serialize/TransferMacros.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kGameObjectVersion = 4;

// One entry of "m_Component" as stored: the class ID, then the component reference.
struct ComponentEntryTransfer {
    // The type string and the names "first" and "second" describe the stored element, so changing
    // them changes the serialized layout.
    std::int32_t first = 0;
    PPtr<Component> second;

    static const char* GetTypeString() { return "pair"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

} // namespace

// One body serves reading, writing and the passes that do neither; the compile-time branches pick
// the part each needs. Both branches at the end must visit name, alignment, tag and active flag in
// the same order, or stored data would be read into the wrong fields.
template <class TransferFunction> void GameObject::Transfer(TransferFunction& transfer) {
    EditorExtension::Transfer(transfer);
    // Transfer types without a SetVersion member skip the call at compile time.
    if constexpr (requires { transfer.SetVersion(kGameObjectVersion); })
        transfer.SetVersion(kGameObjectVersion);

    // Unload dependency tracking does not see the component references at all.
    if ((transfer.GetFlags() & kTransferPerformUnloadDependencyTracking) == 0) {
        std::vector<ComponentEntryTransfer> entries;
        if constexpr (!TransferFunction::IsReading()) {
            // Any pass that does not read starts from the current list, so a remapping pass has
            // real IDs to work on.
            entries.resize(m_Component.size());
            for (std::uint32_t i = 0; i < m_Component.size(); ++i) {
                entries[i].first = m_Component[i].classID;
                entries[i].second.SetInstanceID(m_Component[i].component.GetInstanceID());
            }
        }
        transfer.Transfer(entries, "m_Component", kMetaStrongLink);
        if constexpr (TransferFunction::IsReading()) {
            // The list takes the stored length first, then receives class IDs and instance IDs. No
            // component is looked up here; CheckConsistency resolves them.
            ResizeComponentList(static_cast<int>(entries.size()));
            for (std::uint32_t i = 0; i < m_Component.size(); ++i) {
                m_Component[i].classID = entries[i].first;
                m_Component[i].component.SetInstanceID(entries[i].second.GetInstanceID());
            }
        } else if constexpr (!TransferFunction::IsWriting()) {
            // Remap (or type tree): store only the references the pass changed.
            for (std::uint32_t i = 0; i < m_Component.size() && i < entries.size(); ++i) {
                // References whose ID is unchanged are not written again.
                const int id = entries[i].second.GetInstanceID();
                if (id != m_Component[i].component.GetInstanceID())
                    m_Component[i].component.SetInstanceID(id);
            }
        }
    }

    transfer.Transfer(m_Layer, "m_Layer");
    if constexpr (TransferFunction::IsReading()) {
        std::string name;
        transfer.Transfer(name, "m_Name");
        transfer.Align();
        // The name is read into a local string and handed to SetName rather than read straight
        // into m_Name. The active flag below likewise goes through its setter.
        GameObject::SetName(name.c_str());
        transfer.Transfer(m_Tag, "m_Tag");
        bool active = false;
        transfer.Transfer(active, "m_IsActive");
        SetSelfActiveInternal(active);
    } else {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Align();
        transfer.Transfer(m_Tag, "m_Tag");
        transfer.Transfer(m_IsActive, "m_IsActive");
    }
}

IMPLEMENT_OBJECT_SERIALIZE_WITH_ROOT(GameObject, GetClassStringStatic())
