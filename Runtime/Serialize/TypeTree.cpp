/*
 * Compares, copies, resets and searches trees of layout nodes. Each node owns its children in a
 * list and points back to its father, so the copy has to rebuild those links instead of taking
 * them over.
 */
#include "Serialize/TypeTree.h"

#include "Serialize/TypeTreeBuilder.h"

bool TypeTree::IsEqual(const TypeTree& a, const TypeTree& b) {
    // Index, array mark, byte offset and the other meta flags are left out: two nodes that differ
    // only in kMetaHidden are equal.
    if (a.m_ByteSize != b.m_ByteSize || a.m_Name != b.m_Name || a.m_Type != b.m_Type ||
        a.m_Version != b.m_Version ||
        (a.m_MetaFlag & kMetaAlignBytes) != (b.m_MetaFlag & kMetaAlignBytes) ||
        a.m_Children.size() != b.m_Children.size())
        return false;
    // The child counts match by now, so left cannot run past its end.
    auto left = a.m_Children.begin();
    for (auto right = b.m_Children.begin(); right != b.m_Children.end(); ++left, ++right) {
        if (!IsEqual(*left, *right))
            return false;
    }
    return true;
}

void TypeTree::Assign(TypeTree& to, const TypeTree& from) {
    to.m_Type = from.m_Type;
    to.m_Name = from.m_Name;
    to.m_ByteSize = from.m_ByteSize;
    to.m_Index = from.m_Index;
    to.m_IsArray = from.m_IsArray;
    to.m_Version = from.m_Version;
    to.m_MetaFlag = from.m_MetaFlag;
    // Destroys the old subtree, so from must be neither to itself nor a node below it.
    to.m_Children.clear();
    for (const TypeTree& child : from.m_Children) {
        TypeTree& copy = to.m_Children.emplace_back();
        Assign(copy, child);
        // The recursive call leaves these three unset, so they are filled in here for each child.
        // The father link stays valid because a std::list does not move its nodes.
        copy.m_Father = &to;
        copy.m_ByteOffset = child.m_ByteOffset;
        copy.m_DirectPtr = child.m_DirectPtr;
    }
}

void TypeTree::Reset() {
    m_Children.clear();
    m_Father = nullptr;
    m_Type.clear();
    m_Name.clear();
    m_ByteSize = -1;
    m_Index = -1;
    m_IsArray = 0;
    m_Version = 1;
    m_MetaFlag = 0;
    m_ByteOffset = -1;
    m_DirectPtr = nullptr;
}

// With "m_Script.Array.size" the loop looks for "m_Script" among the node's children, then "Array"
// below that, then "size". The starting node's own name is not part of the path, and the first of
// several children with the same name is taken.
const TypeTree* FindTypeTreeNodeByPath(const TypeTree& node, std::string_view path) {
    const TypeTree* current = &node;
    size_t start = 0;
    while (true) {
        const size_t dot = path.find('.', start);
        const std::string_view name = path.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        const TypeTree* next = nullptr;
        for (const TypeTree& child : current->m_Children) {
            if (child.m_Name == name) {
                next = &child;
                break;
            }
        }
        if (next == nullptr)
            return nullptr;
        current = next;
        if (dot == std::string_view::npos)
            return current;
        start = dot + 1;
    }
}
