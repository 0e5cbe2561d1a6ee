/*
 * Describes a class's layout by running the same Transfer routine that reads and writes it,
 * recording nodes instead of moving bytes. Each field opens a node, adds what lies below it and
 * closes it again; strings and arrays get an "Array" node holding "size" and "data". The builder
 * fills a root owned by the caller, which must outlive it.
 */
#pragma once
// Type-tree transfer: adds one node per visited field to a type tree.
#include "Serialize/SerializeTraits.h"
#include "Serialize/TransferFlags.h"
#include "Serialize/TypeTree.h"

#include <cstddef>
#include <vector>

class TypeTreeBuilder {
public:
    // The address and size serve to work out byte offsets; with a null address no offsets are
    // recorded.
    TypeTreeBuilder(uint32_t flags, TypeTree& root, const void* objectAddress, size_t objectSize)
        : m_Flags(flags), m_Root(&root), m_ObjectAddress(objectAddress), m_ObjectSize(objectSize) {}

    uint32_t GetFlags() const { return m_Flags; }
    // One pointer the owner of a transfer hands to the fields it visits (blob allocators).
    void SetUserData(void* data) { m_UserData = data; }
    void* GetUserData() const { return m_UserData; }
    // Neither reading nor writing, so code in a Transfer routine that depends on either is skipped
    // here.
    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }

    // nodeOnlyFlags are meta flags of this node that the nodes below it do not take on.
    void BeginTransfer(std::string_view name, std::string_view type, const void* fieldAddress,
                       uint32_t metaFlags, uint32_t nodeOnlyFlags = 0);
    void EndTransfer();
    void BeginArrayTransfer(std::string_view name, std::string_view type, const void* countAddress,
                            uint32_t metaFlags);
    void EndArrayTransfer();
    void SetVersion(int32_t version);
    void Align();
    TypeTree* GetCurrentNode() const { return m_Current; }
    // Needs an open node, as does SetVersion.
    void SetCurrentByteSize(int32_t size) { m_Current->m_ByteSize = size; }

    template <class T> void Transfer(T& data, const char* name, uint32_t metaFlags = 0) {
        if constexpr (kIsBasicValue<T>) {
            TransferBasic(name, BasicTypeName<T>(), &data, sizeof(T), metaFlags);
        } else if constexpr (std::is_same_v<T, std::string>) {
            BeginTransfer(name, "string", &data, metaFlags);
            // A string takes four nodes: the string, "Array", "size" and "data".
            TransferArrayOf("char", 1);
            EndTransfer();
        } else if constexpr (kIsArrayField<T>) {
            using Element = ArrayFieldElement<T>;
            BeginTransfer(name, "vector", &data, metaFlags);
            BeginArrayTransfer("Array", "Array", nullptr, 0);
            // One default-made element stands for all of them, so an empty array still describes
            // its element type. Element must therefore be default-constructible.
            Element element{};
            Transfer(element, "data");
            EndArrayTransfer();
            EndTransfer();
        } else {
            // A class type must offer a static GetTypeString and a Transfer template.
            BeginTransfer(name, T::GetTypeString(), &data, metaFlags);
            data.Transfer(*this);
            EndTransfer();
        }
    }

    void TransferTypeless(int32_t* size, const char* name, uint32_t metaFlags = 0);
    // Adds nothing, because TransferTypeless has already described the bytes.
    void TransferTypelessData(int32_t, const void*, uint32_t = 0) {}
    void TransferPPtr(int32_t& instanceID, const char* typeName, const char* name,
                      uint32_t metaFlags);

private:
    void TransferBasic(const char* name, const char* type, const void* address, int32_t size,
                       uint32_t metaFlags);
    void TransferArrayOf(const char* elementType, int32_t elementSize);

    void* m_UserData = nullptr;
    uint32_t m_Flags;
    TypeTree* m_Root;
    // Null before the first BeginTransfer and again once the root is closed.
    TypeTree* m_Current = nullptr;
    const void* m_ObjectAddress;
    size_t m_ObjectSize;
    // Numbers nodes in the order they open, father before children: the root gets 0 and its first
    // field 1, unless ignored debug properties are passed over.
    int32_t m_NextIndex = 0;
    std::vector<uint32_t> m_NodeOnlyFlags; // one entry per open node
};
