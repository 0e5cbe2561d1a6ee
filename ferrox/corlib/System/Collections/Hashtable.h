// The non-generic collections: Hashtable (keys and values as objects, enumerated in insertion
// order), ArrayList, and Stack.
#pragma once

#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Collections/Generic/Queue.h"

namespace System::Collections {

class Hashtable final : public Object, public IDictionary {
    FERROX_CLASS(Hashtable, Object)
public:
    using Table = Generic::Dictionary<ObjectRef, ObjectRef>;
#define FERROX_HASHTABLE_FIELDS(F) F(ferrox::Ref<Table>, m_table, ::ferrox::kFieldPrivate)
    FERROX_HASHTABLE_FIELDS(FERROX_DECLARE_FIELD)

    Hashtable() = default;
    static ferrox::Ref<Hashtable> New();

    std::int32_t get_Count() override {
        return m_table->Count();
    }
    // Null when the key is absent; ArgumentNullException for a null key.
    ObjectRef GetItemObject(ObjectRef key) override;
    void SetItemObject(ObjectRef key, ObjectRef value) override;
    // ArgumentException when the key is present.
    void AddObject(ObjectRef key, ObjectRef value) override;
    bool ContainsObject(ObjectRef key) override;
    bool ContainsKey(ObjectRef key) {
        return ContainsObject(std::move(key));
    }
    void RemoveObject(ObjectRef key) override;
    void Clear() override {
        m_table->Clear();
    }
    ObjectRef GetEnumerator() override {
        return m_table->GetDictionaryEnumerator();
    }
    ObjectRef GetDictionaryEnumerator() override {
        return m_table->GetDictionaryEnumerator();
    }
    Table& Entries() {
        return *m_table;
    }
};

class ArrayList final : public Object, public IList {
    FERROX_CLASS(ArrayList, Object)
public:
    using Items = Generic::List<ObjectRef>;
#define FERROX_ARRAYLIST_FIELDS(F) F(ferrox::Ref<Items>, m_list, ::ferrox::kFieldPrivate)
    FERROX_ARRAYLIST_FIELDS(FERROX_DECLARE_FIELD)

    ArrayList() = default;
    static ferrox::Ref<ArrayList> New();

    std::int32_t get_Count() override {
        return m_list->Count();
    }
    ObjectRef GetItemObject(std::int32_t index) override {
        return (*m_list)[index];
    }
    void SetItemObject(std::int32_t index, ObjectRef value) override {
        m_list->set_Item(index, std::move(value));
    }
    std::int32_t AddObject(ObjectRef value) override {
        return m_list->AddObject(std::move(value));
    }
    void Clear() override {
        m_list->Clear();
    }
    void RemoveAt(std::int32_t index) override {
        m_list->RemoveAt(index);
    }
    bool Contains(ObjectRef value) {
        return m_list->Contains(value);
    }
    ObjectRef GetEnumerator() override {
        return m_list->GetEnumerator();
    }
    Items& List() {
        return *m_list;
    }
};

class Stack final : public Object, public ICollection {
    FERROX_CLASS(Stack, Object)
public:
    using Items = Generic::Stack<ObjectRef>;
#define FERROX_OBJECT_STACK_FIELDS(F) F(ferrox::Ref<Items>, m_stack, ::ferrox::kFieldPrivate)
    FERROX_OBJECT_STACK_FIELDS(FERROX_DECLARE_FIELD)

    Stack() = default;
    static ferrox::Ref<Stack> New();

    std::int32_t get_Count() override {
        return m_stack->Count();
    }
    void Push(ObjectRef value) {
        m_stack->Push(std::move(value));
    }
    ObjectRef Pop() {
        return m_stack->Pop();
    }
    ObjectRef Peek() {
        return m_stack->Peek();
    }
    void Clear() {
        m_stack->Clear();
    }
    ObjectRef GetEnumerator() override {
        return m_stack->GetEnumerator();
    }
};

} // namespace System::Collections
