/*
 * Describes the non-generic collections to the run time and registers them, together with the
 * generic definitions, in the image it is given. Hashtable, ArrayList and Stack are thin objects
 * around an inner container that their New methods create. The Hashtable operations check the key
 * and then hand the work to that inner table. DictionaryEnumerator gets its key and value from the
 * entry its inner enumerator currently stands on.
 */
#include "ferrox/corlib/System/Collections/CollectionRegistration.h"

#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Collections/Hashtable.h"

namespace System::Collections {

FERROX_DESCRIBE(DictionaryEntry) {
    builder.AddFlags(ferrox::kClassSealed);
    FERROX_DICTIONARY_ENTRY_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Key);
    FERROX_METHOD(builder, get_Value);
}

FERROX_DESCRIBE(DictionaryEnumerator) {
    builder.AddFlags(ferrox::kClassSealed);
    builder.AddInterface(ferrox::ClassOf<IDictionaryEnumerator>());
    FERROX_DICTIONARY_ENUMERATOR_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, MoveNext);
    FERROX_METHOD(builder, get_Current);
    FERROX_METHOD(builder, get_Key);
    FERROX_METHOD(builder, get_Value);
}

namespace {
// The inner enumerator has no current element before the first MoveNext and after the last one,
// and both cases raise here. Comparing the exact class is enough because DictionaryEntry is
// sealed. The returned pointer is borrowed: the inner enumerator holds the entry only until it
// moves on.
DictionaryEntry* CurrentEntry(CollectionEnumerator* inner) {
    ObjectRef current = inner->get_Current();
    if (!current || current->GetClass() != ferrox::ClassOf<DictionaryEntry>())
        ferrox::corlib::ThrowInvalidOperation(
            "Enumeration has either not started or has already finished.");
    return static_cast<DictionaryEntry*>(current.Get());
}
} // namespace

ObjectRef DictionaryEnumerator::get_Key() {
    return CurrentEntry(m_inner.Get())->m_key;
}

ObjectRef DictionaryEnumerator::get_Value() {
    return CurrentEntry(m_inner.Get())->m_value;
}

FERROX_DESCRIBE(Hashtable) {
    builder.AddInterface(ferrox::ClassOf<IDictionary>());
    FERROX_HASHTABLE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Count);
    builder.Def<&Hashtable::GetItemObject>("get_Item");
    builder.Def<&Hashtable::SetItemObject>("set_Item");
    builder.Def<&Hashtable::AddObject>("Add");
    // Both script names lead to the same method, so they cannot give different answers.
    builder.Def<&Hashtable::ContainsObject>("Contains");
    builder.Def<&Hashtable::ContainsObject>("ContainsKey");
    builder.Def<&Hashtable::RemoveObject>("Remove");
    FERROX_METHOD(builder, Clear);
    builder.Def<&Hashtable::GetDictionaryEnumerator>("GetEnumerator");
}

FERROX_DESCRIBE(ArrayList) {
    builder.AddInterface(ferrox::ClassOf<IList>());
    FERROX_ARRAYLIST_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Count);
    builder.Def<&ArrayList::GetItemObject>("get_Item");
    builder.Def<&ArrayList::SetItemObject>("set_Item");
    builder.Def<&ArrayList::AddObject>("Add");
    FERROX_METHOD(builder, Clear);
    FERROX_METHOD(builder, RemoveAt);
    FERROX_METHOD(builder, GetEnumerator);
}

FERROX_DESCRIBE(Stack) {
    builder.AddInterface(ferrox::ClassOf<ICollection>());
    FERROX_OBJECT_STACK_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_Count);
    FERROX_METHOD(builder, Push);
    FERROX_METHOD(builder, Pop);
    FERROX_METHOD(builder, Peek);
    FERROX_METHOD(builder, GetEnumerator);
}

// The other methods use m_table without checking it, so a table has to be made here and not with a
// bare ferrox::New.
ferrox::Ref<Hashtable> Hashtable::New() {
    ferrox::Ref<Hashtable> table = ferrox::New<Hashtable>();
    table->m_table = Table::New();
    return table;
}

namespace {
// Hands the same reference back so that the check can sit inside the call that uses the key.
const ObjectRef& RequireKey(const ObjectRef& key) {
    if (!key)
        ferrox::corlib::ThrowArgumentNull("key");
    return key;
}
} // namespace

// A missing key gives null and does not raise. A key stored with a null value looks the same, and
// ContainsObject tells the two apart.
ObjectRef Hashtable::GetItemObject(ObjectRef key) {
    ObjectRef* value = m_table->Lookup(RequireKey(key));
    return value ? *value : ObjectRef();
}

// Only the key is checked; a null value is passed on to the table as it is.
void Hashtable::SetItemObject(ObjectRef key, ObjectRef value) {
    m_table->set_Item(RequireKey(key), std::move(value));
}

void Hashtable::AddObject(ObjectRef key, ObjectRef value) {
    m_table->Add(RequireKey(key), std::move(value));
}

bool Hashtable::ContainsObject(ObjectRef key) {
    return m_table->ContainsKey(RequireKey(key));
}

void Hashtable::RemoveObject(ObjectRef key) {
    m_table->Remove(RequireKey(key));
}

ferrox::Ref<ArrayList> ArrayList::New() {
    ferrox::Ref<ArrayList> list = ferrox::New<ArrayList>();
    list->m_list = Items::New();
    return list;
}

// As with the other two collections, the inner container is in place before the object is handed
// out.
ferrox::Ref<Stack> Stack::New() {
    ferrox::Ref<Stack> stack = ferrox::New<Stack>();
    stack->m_stack = Items::New();
    return stack;
}

} // namespace System::Collections

namespace ferrox::corlib {

void RegisterCollectionClasses(Image& image) {
    RegisterCollectionEnumerator(image);
    RegisterClass<System::Collections::DictionaryEntry>(image, "System.Collections");
    RegisterClass<System::Collections::DictionaryEnumerator>(image, "System.Collections");
    RegisterClass<System::Collections::Hashtable>(image, "System.Collections");
    RegisterClass<System::Collections::ArrayList>(image, "System.Collections");
    RegisterClass<System::Collections::Stack>(image, "System.Collections");
    // Registered apart from the loop below because its class is needed again for
    // SetReferenceShape. The number after the backtick is the count of type parameters: one for
    // List`1, two for Dictionary`2.
    const Class& list = RegisterGenericDefinition(image, "System.Collections.Generic", "List`1");
    for (const char* name : {"Dictionary`2", "HashSet`1", "Queue`1", "Stack`1", "LinkedList`1",
                             "LinkedListNode`1", "SortedDictionary`2", "KeyValuePair`2"})
        RegisterGenericDefinition(image, "System.Collections.Generic", name);
    // Reflection closes List`1 over any reference class with the System.Object instantiation's
    // layout.
    SetReferenceShape(&list, ClassOf<System::Collections::Generic::List<Ref<System::Object>>>());
}

} // namespace ferrox::corlib
