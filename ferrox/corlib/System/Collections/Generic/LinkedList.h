// System.Collections.Generic.LinkedList`1 and LinkedListNode`1: a doubly linked list. Nodes own
// their successor; the predecessor and list links are plain back-pointers, so a list forms no
// counted cycles.
#pragma once

#include "ferrox/corlib/System/Collections/CollectionEnumerator.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/MethodThunk.h"

#include <cstdint>
#include <utility>

namespace System::Collections::Generic {

// Keeps elements in nodes chained from head through owning next references, with m_Tail and m_Prev
// as non-owning shortcuts for work at the end and backwards. The Add methods end in InsertAfter
// and the removals of single elements end in Remove(Node*), so these two and Clear are where
// links, count and version change together. A node's m_List names the list it is in, which lets
// Check reject foreign or already removed nodes without a search. Enumerators compare version to
// detect changes.
template <class T> class LinkedList;

template <class T> class LinkedListNode final : public Object {
    FERROX_CLASS(LinkedListNode, Object)
public:
#define FERROX_LINKED_NODE_FIELDS(F)                                                               \
    F(T, item, ::ferrox::kFieldPrivate)                                                            \
    F(ferrox::Ref<LinkedListNode>, next, ::ferrox::kFieldPrivate)
    FERROX_LINKED_NODE_FIELDS(FERROX_DECLARE_FIELD)

    LinkedListNode() = default;
    // Returns a reference to the stored element, so a write through it changes the list's content
    // without changing its version.
    T& get_Value() noexcept {
        return item;
    }
    LinkedListNode* get_Next() const noexcept {
        return next.Get();
    }
    LinkedListNode* get_Previous() const noexcept {
        return m_Prev;
    }
    LinkedList<T>* get_List() const noexcept {
        return m_List;
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<LinkedListNode, T>("System.Collections.Generic",
                                                                    "LinkedListNode`1");
    }

    // These two are not in the field list, so FerroxDescribe does not record them. They own
    // nothing and must be reset whenever the node leaves its list, as Remove and Clear do.
    LinkedListNode* m_Prev = nullptr;
    LinkedList<T>* m_List = nullptr;
};

template <class T> void LinkedListNode<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    FERROX_LINKED_NODE_FIELDS(FERROX_RECORD_FIELD)
}
#undef FERROX_LINKED_NODE_FIELDS

template <class T> class LinkedList final : public Object, public ICollection {
    FERROX_CLASS(LinkedList, Object)
public:
    using Node = LinkedListNode<T>;
#define FERROX_LINKED_LIST_FIELDS(F)                                                               \
    F(ferrox::Ref<Node>, head, ::ferrox::kFieldPrivate)                                            \
    F(std::int32_t, count, ::ferrox::kFieldPrivate)                                                \
    F(std::int32_t, version, ::ferrox::kFieldPrivate)
    FERROX_LINKED_LIST_FIELDS(FERROX_DECLARE_FIELD)

    LinkedList() = default;
    // Nodes may outlive the list through references held elsewhere; Clear resets their m_List so
    // that it does not point to a destroyed list.
    ~LinkedList() override {
        Clear();
    }
    static ferrox::Ref<LinkedList> New() {
        return ferrox::New<LinkedList>();
    }

    std::int32_t get_Count() override {
        return count;
    }
    std::int32_t Count() const noexcept {
        return count;
    }
    Node* get_First() const noexcept {
        return head.Get();
    }
    Node* get_Last() const noexcept {
        return m_Tail;
    }

    // In an empty list m_Tail is null, which InsertAfter takes as the front, so no special case is
    // needed.
    ferrox::Ref<Node> AddLast(T value) {
        return InsertAfter(m_Tail, std::move(value));
    }
    ferrox::Ref<Node> AddFirst(T value) {
        return InsertAfter(nullptr, std::move(value));
    }
    ferrox::Ref<Node> AddAfter(Node* node, T value) {
        Check(node);
        return InsertAfter(node, std::move(value));
    }
    ferrox::Ref<Node> AddBefore(Node* node, T value) {
        Check(node);
        // For the first node m_Prev is null, and the new node becomes the head.
        return InsertAfter(node->m_Prev, std::move(value));
    }
    Node* Find(const T& value) const {
        for (Node* n = head.Get(); n; n = n->next.Get())
            if (ferrox::corlib::DefaultEquality<T>::Equal(n->item, value))
                return n;
        return nullptr;
    }
    bool Contains(const T& value) const {
        return Find(value) != nullptr;
    }
    bool Remove(const T& value) {
        Node* node = Find(value);
        if (!node)
            return false;
        Remove(node);
        return true;
    }
    // InvalidOperationException when the node belongs to another list.
    void Remove(Node* node) {
        // A node that was removed earlier has a null m_List, so removing it twice raises.
        Check(node);
        // The link from the predecessor or head may be the last reference to the node. Without
        // this one, replacing that link below could free the node before its fields are reset.
        ferrox::Ref<Node> keep(node);
        Node* prev = node->m_Prev;
        // Taking next out of the node also detaches it from the rest of the list. Removing B from
        // A, B, C makes C.m_Prev point to A and then A.next own C.
        ferrox::Ref<Node> after = std::move(node->next);
        if (after)
            after->m_Prev = prev;
        else
            m_Tail = prev;
        if (prev)
            prev->next = std::move(after);
        else
            head = std::move(after);
        node->m_Prev = nullptr;
        node->m_List = nullptr;
        --count;
        ++version;
    }
    // The explicit test gives the empty list its own message; Check would report a null node
    // instead.
    void RemoveFirst() {
        if (!head)
            ferrox::corlib::ThrowInvalidOperation("The LinkedList is empty.");
        Remove(head.Get());
    }
    void RemoveLast() {
        if (!m_Tail)
            ferrox::corlib::ThrowInvalidOperation("The LinkedList is empty.");
        Remove(m_Tail);
    }
    void Clear() {
        // Unlinks front to back so that a long list is not freed recursively.
        ferrox::Ref<Node> node = std::move(head);
        while (node) {
            // Nodes held elsewhere must look detached afterwards, so that Check refuses them.
            node->m_List = nullptr;
            node->m_Prev = nullptr;
            node = std::move(node->next);
        }
        m_Tail = nullptr;
        count = 0;
        ++version;
    }

    class Iter {
    public:
        Iter(LinkedList* list, Node* node) noexcept
            : m_List(list), m_Node(node), m_Version(list->version) {}
        T& operator*() const { return m_Node->item; }
        Iter& operator++() {
            // The version is tested before m_Node is read, because a removal in the loop body may
            // have freed that node.
            if (m_List->version != m_Version)
                ferrox::corlib::ThrowCollectionModified();
            m_Node = m_Node->next.Get();
            return *this;
        }
        bool operator!=(const Iter& other) const noexcept { return m_Node != other.m_Node; }

    private:
        LinkedList* m_List;
        Node* m_Node;
        std::int32_t m_Version;
    };
    Iter begin() {
        return Iter(this, head.Get());
    }
    // A null node marks the end, since the next of the last node is null.
    Iter end() {
        return Iter(this, nullptr);
    }
    ObjectRef GetEnumerator() override {
        return CollectionEnumerator::Make(ObjectRef(this), version, &Step);
    }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<LinkedList, T>("System.Collections.Generic",
                                                                "LinkedList`1");
    }

private:
    void Check(Node* node) const {
        if (!node)
            ferrox::corlib::ThrowArgumentNull("node");
        // Comparing the back-pointer takes constant time, and it only works while InsertAfter,
        // Remove and Clear keep m_List exact.
        if (node->m_List != this)
            ferrox::corlib::ThrowInvalidOperation(
                "The LinkedList node does not belong to current LinkedList.");
    }
    // Inserts behind prev, or at the front when prev is null. Callers pass null or a node of this
    // list; nothing is checked here.
    ferrox::Ref<Node> InsertAfter(Node* prev, T value) {
        ferrox::Ref<Node> node = ferrox::New<Node>();
        node->item = std::move(value);
        node->m_List = this;
        node->m_Prev = prev;
        // link is the one owning reference to change, either prev->next or head, so both cases
        // share the code below. Inserting B after A in A, C moves C from A.next to B.next, points
        // C.m_Prev at B and then stores B in A.next.
        ferrox::Ref<Node>& link = prev ? prev->next : head;
        node->next = std::move(link);
        if (node->next)
            node->next->m_Prev = node.Get();
        else
            m_Tail = node.Get();
        // Must follow the move out of link above; storing the node earlier would drop the rest of
        // the chain.
        link = node;
        ++count;
        ++version;
        return node;
    }
    // The cursor counts nodes from the head (lists here are short).
    static bool Step(Object* collection, std::int32_t& cursor, std::int32_t expected,
                     ObjectRef& current) {
        auto* self = static_cast<LinkedList*>(collection);
        if (self->version != expected)
            ferrox::corlib::ThrowCollectionModified();
        // Each step walks again from the head, so enumerating 4 elements takes 0+1+2+3 hops. The
        // count stays meaningful because the version test has ruled out changes.
        Node* node = self->head.Get();
        for (std::int32_t i = 0; node && i < cursor; ++i)
            node = node->next.Get();
        if (!node)
            return false;
        ++cursor;
        current = ferrox::corlib::ToObject(node->item);
        return true;
    }

    // Null exactly when the list is empty. It stays valid because the chain from head owns the
    // node.
    Node* m_Tail = nullptr;
};

template <class T> void LinkedList<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    builder.AddInterface(ferrox::ClassOf<ICollection>());
    FERROX_LINKED_LIST_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Count);
    FERROX_METHOD(builder, GetEnumerator);
}
#undef FERROX_LINKED_LIST_FIELDS

} // namespace System::Collections::Generic

FERROX_GENERIC_SLOT1(System::Collections::Generic::LinkedListNode)
FERROX_GENERIC_SLOT1(System::Collections::Generic::LinkedList)
