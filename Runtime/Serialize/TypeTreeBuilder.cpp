/*
 * Builds the type tree from nested begin and end calls. BeginTransfer opens a node under the
 * current one and makes it current; EndTransfer closes it, adds its size to its father and steps
 * back up. Meta flags travel down when a node opens, while sizes and the any-child-aligns flag
 * travel up when it closes, so every begin needs its matching end.
 */
#include "Serialize/TypeTreeBuilder.h"

void TypeTreeBuilder::BeginTransfer(std::string_view name, std::string_view type,
                                    const void* fieldAddress, uint32_t metaFlags,
                                    uint32_t nodeOnlyFlags) {
    TypeTree* node;
    if (m_Current != nullptr) {
        node = &m_Current->m_Children.emplace_back();
        node->m_Father = m_Current;
        // A child takes on its father's flags, except kMetaAnyChildAligns, which tells about nodes
        // below and would be wrong on a sibling's subtree.
        node->m_MetaFlag = (metaFlags | m_Current->m_MetaFlag) & ~uint32_t(kMetaAnyChildAligns);
    } else {
        // With no node open, the caller's root is filled in instead of a new node. Its children
        // are not cleared, so it has to come in empty.
        node = m_Root;
        node->m_Father = nullptr;
        node->m_MetaFlag = metaFlags;
    }
    node->m_Type = type;
    node->m_Name = name;
    node->m_ByteSize = 0;
    // An ignored debug property uses up no index. The nodes below it inherit the debug flag and so
    // get -1 as well.
    if ((node->m_MetaFlag & kMetaDebugProperty) &&
        (m_Flags & kTransferIgnoreDebugPropertiesForIndex))
        node->m_Index = -1;
    else
        node->m_Index = m_NextIndex++;
    m_Current = node;
    if (m_ObjectAddress != nullptr && fieldAddress != nullptr) {
        const ptrdiff_t offset =
            static_cast<const char*>(fieldAddress) - static_cast<const char*>(m_ObjectAddress);
        // Only addresses inside the object give an offset; for others, such as a temporary array
        // element, this step leaves the node's value alone.
        if (offset >= 0 && static_cast<size_t>(offset) < m_ObjectSize)
            node->m_ByteOffset = static_cast<int32_t>(offset);
    }
    node->m_DirectPtr = const_cast<void*>(fieldAddress);
    m_NodeOnlyFlags.push_back(nodeOnlyFlags);
}

void TypeTreeBuilder::EndTransfer() {
    TypeTree* node = m_Current;
    if (!m_NodeOnlyFlags.empty()) {
        // Added only at closing: the children copied m_MetaFlag when they opened, so they do not
        // receive these flags.
        node->m_MetaFlag |= m_NodeOnlyFlags.back();
        m_NodeOnlyFlags.pop_back();
    }
    m_Current = node->m_Father;
    if (m_Current == nullptr)
        return;
    // -1 means a variable size and spreads to every ancestor. Two 4-byte fields give 8; a string
    // beside them makes the father -1.
    if (node->m_ByteSize == -1 || m_Current->m_ByteSize == -1)
        m_Current->m_ByteSize = -1;
    else
        m_Current->m_ByteSize += node->m_ByteSize;
    if (node->m_MetaFlag & kMetaAnyChildAligns)
        m_Current->m_MetaFlag |= kMetaAnyChildAligns;
}

void TypeTreeBuilder::BeginArrayTransfer(std::string_view name, std::string_view type,
                                         const void* countAddress, uint32_t metaFlags) {
    // Leaves the array node open with its "size" child in place. The caller adds one node that
    // describes an element, then calls EndArrayTransfer.
    BeginTransfer(name, type, nullptr, metaFlags);
    m_Current->m_IsArray = 1;
    BeginTransfer("size", "int", countAddress, 0);
    m_Current->m_ByteSize = 4;
    EndTransfer();
}

void TypeTreeBuilder::EndArrayTransfer() {
    // Replaces the sum of "size" and one element, and must come before EndTransfer, which passes
    // the -1 on to the father.
    m_Current->m_ByteSize = -1;
    EndTransfer();
}

void TypeTreeBuilder::SetVersion(int32_t version) {
    m_Current->m_Version = version;
}

void TypeTreeBuilder::Align() {
    if (m_Current == nullptr || m_Current->m_Children.empty())
        return;
    // Alignment belongs to the field closed last, so Align is called after that field and while
    // their father is still open.
    m_Current->m_Children.back().m_MetaFlag |= kMetaAlignBytes;
    m_Current->m_MetaFlag |= kMetaAnyChildAligns;
}

void TypeTreeBuilder::TransferBasic(const char* name, const char* type, const void* address,
                                    int32_t size, uint32_t metaFlags) {
    BeginTransfer(name, type, address, metaFlags);
    m_Current->m_ByteSize = size;
    EndTransfer();
}

void TypeTreeBuilder::TransferArrayOf(const char* elementType, int32_t elementSize) {
    BeginArrayTransfer("Array", "Array", nullptr, 0);
    TransferBasic("data", elementType, nullptr, elementSize, 0);
    EndArrayTransfer();
}

void TypeTreeBuilder::TransferTypeless(int32_t* size, const char* name, uint32_t metaFlags) {
    BeginArrayTransfer(name, "TypelessData", size, 0);
    // metaFlags go to the byte node, not to the array node.
    TransferBasic("data", "UInt8", nullptr, 1, metaFlags);
    EndArrayTransfer();
    // Marks the array as aligned, matching the Align that the writer does after the bytes.
    Align();
}

void TypeTreeBuilder::TransferPPtr(int32_t&, const char*, const char*, uint32_t) {
    // Both words become children of the node that is open now, adding 8 bytes to it; no node is
    // opened for the reference itself.
    TransferBasic("m_FileID", "int", nullptr, 4, kMetaHidden);
    TransferBasic("m_PathID", "int", nullptr, 4, kMetaHidden);
}
