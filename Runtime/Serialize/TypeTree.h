#pragma once
// Description of one object's serialized layout: one node per transferred field.
#include <cstdint>
#include <list>
#include <string>
#include <string_view>

class TypeTree {
public:
    TypeTree() = default;
    TypeTree(const TypeTree&) = delete;
    TypeTree& operator=(const TypeTree&) = delete;

    std::list<TypeTree> m_Children;
    TypeTree* m_Father = nullptr;
    std::string m_Type;
    std::string m_Name;
    int32_t m_ByteSize = -1;
    int32_t m_Index = -1;
    int32_t m_IsArray = 0;
    int32_t m_Version = 1;
    uint32_t m_MetaFlag = 0;
    int32_t m_ByteOffset = -1;
    void* m_DirectPtr = nullptr;

    // Equal byte size, name, type, version and align flag, with pairwise equal children.
    static bool IsEqual(const TypeTree& a, const TypeTree& b);
    // Copies everything but father, byte offset and field address, children included.
    static void Assign(TypeTree& to, const TypeTree& from);
    void ClearChildren() { m_Children.clear(); }
    // Resets the node to a new node's defaults.
    void Reset();
};

// Follows a "."-separated list of field names from node; null when a name is missing.
const TypeTree* FindTypeTreeNodeByPath(const TypeTree& node, std::string_view path);
