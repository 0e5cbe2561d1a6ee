/*
 * Turns XML tables into entity objects and keeps them in per-class tables that answer lookups by
 * id. A parse loads the document, makes or reuses an entity for each record that names a class,
 * sets its attributes and adds it to the tables of its class and ancestors. Linking runs only
 * after the last record is in, so a record may refer to a later one. Sorted views are built on
 * demand, while list and dictionary objects are stored for callers and dropped at the end of a
 * parse. One Registry holds this state, and Reset replaces it.
 */
#include "ClientKit/Reference/Reference.h"

#include "ClientKit/Reference/AttributeMembers.h"
#include "ClientKit/Reference/ReferenceConverter.h"
#include "ClientKit/Reference/ReferenceSupport.h"
#include "Foundation/Logging/EngineLog.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Xml/XmlDocument.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/Runtime.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace Vorn::ClientKit::Reference {

namespace {

// A null id reads as the empty id, so sorting and error messages need no null check. The view
// points into the id string and lasts only as long as that string.
std::u16string_view IdOf(const EntityRef* entity) {
    return entity->id ? entity->id->View() : std::u16string_view();
}

// Goes through a temporary runtime string to reuse the runtime's own UTF-8 conversion.
std::string Utf8(std::u16string_view s) {
    return ferrox::ToUtf8(ferrox::NewStringUtf16(s).Get());
}

// The detailed error of a failing record or link goes to the engine log as an exception.
void LogException(const ferrox::ExceptionRef& exception) {
    const auto& log = Diagnostics::GetEngineLog();
    // The log hook is optional: without one the detail is dropped here, but callers still raise
    // their own error with this exception inside it.
    if (log.debugLog && exception)
        log.debugLog(Diagnostics::LogType::Exception, ferrox::ToUtf8(exception->ToString().Get()),
                     nullptr);
}

} // namespace

// Per class: its entities in order of first registration of their ids, and the caches.
struct IdTable {
    const ferrox::Class* cls = nullptr;
    // These references keep the entities alive. Nothing erases an entry, so the position given to
    // an id stays valid and the index can store it.
    std::vector<ferrox::Ref<EntityRef>> entities;
    std::unordered_map<std::u16string, std::size_t, U16NameHash, std::equal_to<>> index;
    // Plain pointers into the entities above, in id order. They may be read only while sortedValid
    // is true, since a replaced entity would leave a stale pointer here.
    std::vector<EntityRef*> sorted;
    bool sortedValid = false;
    // Stored through StoreList and StoreDictionary and handed back as they are; this code never
    // looks inside them.
    ferrox::Ref<System::Object> list;
    ferrox::Ref<System::Object> dictionary;
};

// Tables sit behind unique_ptr so that their addresses stay fixed when the vector grows; byClass
// and LinkEntities hold plain pointers to them. Those pointers end with the Registry, that is, at
// Reset.
struct Reference::Registry {
    std::vector<std::unique_ptr<IdTable>> tables; // in order of first registration of a class
    std::unordered_map<const ferrox::Class*, IdTable*> byClass;
    // The table each parsed entity came from, for error messages.
    std::unordered_map<const EntityRef*, std::u16string> sourceTable;

    // Creates the table when the class has none. Lookups must use Find instead, because a missing
    // table is how TrySortedEntities tells that a class was never registered.
    IdTable& TableFor(const ferrox::Class* cls) {
        auto it = byClass.find(cls);
        if (it != byClass.end())
            return *it->second;
        tables.push_back(std::make_unique<IdTable>());
        tables.back()->cls = cls;
        byClass.emplace(cls, tables.back().get());
        return *tables.back();
    }
    IdTable* Find(const ferrox::Class* cls) const {
        auto it = byClass.find(cls);
        return it == byClass.end() ? nullptr : it->second;
    }
    // Registers under the class and every ancestor up to the root object class; a later entity
    // of the same id replaces the earlier one in place.
    void Add(const ferrox::Class* cls, const ferrox::Ref<EntityRef>& entity,
             std::u16string_view id) {
        // A class without a parent ends the walk. With a class Agent derived from Item, an Agent
        // lands in the tables of Agent, Item, EntityRef and the root object class, so a search by
        // any of them finds it.
        for (const ferrox::Class* c = cls; c; c = c->parent) {
            IdTable& table = TableFor(c);
            auto it = table.index.find(id);
            if (it != table.index.end()) {
                // The new entity takes over the old position, so the count and the link order do
                // not change.
                table.entities[it->second] = entity;
            } else {
                table.index.emplace(std::u16string(id), table.entities.size());
                table.entities.push_back(entity);
            }
            // Needed after a replacement too: the sorted view would otherwise still point to the
            // entity that was just released.
            table.sortedValid = false;
        }
    }
    // Leaves the sorted views alone, since Add already marks those stale table by table.
    void ClearCaches() {
        for (auto& table : tables) {
            table->list.Reset();
            table->dictionary.Reset();
        }
    }
};

FERROX_DESCRIBE(Reference) {
    builder.AddInterface(ferrox::ClassOf<IReference>());
    builder.AddInterface(ferrox::ClassOf<IReferenceWriter>());
}
void IReference::FerroxDescribe(ferrox::ClassBuilder&) {}
void IReferenceWriter::FerroxDescribe(ferrox::ClassBuilder&) {}

Reference::Reference() : m_Registry(std::make_unique<Registry>()) {}
// Defined here because destroying the unique_ptr needs the complete Registry type, which the
// header only declares.
Reference::~Reference() = default;

ferrox::Ref<Reference> Reference::FromResource(const RString& xmlFilename) {
    ferrox::Ref<Reference> reference = ferrox::New<Reference>();
    const std::string name = ferrox::ToUtf8(xmlFilename.Get());
    const auto& log = Diagnostics::GetEngineLog();
    std::optional<std::string> text;
    // An unset loader hook leaves the text empty, so it is reported in the same way as a resource
    // that does not exist.
    if (log.loadTextResource)
        text = log.loadTextResource(name);
    if (!text)
        FailReference("Reference resource '" + name + "' was not found.");
    // The span only views the text, which stays alive until the parse has returned.
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(text->data()), text->size()));
    return reference;
}

void Reference::ParseTables(ferrox::Ref<System::IO::Stream> xmlReference) {
    ferrox::Ref<System::Xml::XmlDocument> document = ferrox::New<System::Xml::XmlDocument>();
    document->Load(std::move(xmlReference));
    // Passed as a plain object because the header declares ParseDocument without naming any XML
    // type; it is cast back there.
    ParseDocument(ferrox::Ref<System::Object>(document.Get()));
}

void Reference::ParseTablesBytes(std::span<const std::uint8_t> xml) {
    ferrox::Ref<System::Xml::XmlDocument> document = ferrox::New<System::Xml::XmlDocument>();
    document->LoadBytes(xml);
    ParseDocument(ferrox::Ref<System::Object>(document.Get()));
}

namespace {

// Classes whose full name contains "Game.Model.", by short name (the first one registered).
std::unordered_map<std::u16string, const ferrox::Class*, U16NameHash, std::equal_to<>>
CandidateClasses() {
    std::unordered_map<std::u16string, const ferrox::Class*, U16NameHash, std::equal_to<>> out;
    for (ferrox::Image* image : ferrox::Images())
        for (const ferrox::Class& cls : image->classes) {
            // The text may stand anywhere in the full name, so a leading namespace such as "Test."
            // does not exclude a class.
            if (cls.FullName().find("Game.Model.") == std::string::npos)
                continue;
            out.emplace(std::u16string(cls.name.begin(), cls.name.end()), &cls);
        }
    return out;
}

bool IsBlankText(const System::Xml::XmlNode& node) {
    if (node.get_NodeType() != System::Xml::XmlNodeType::Text)
        return false;
    const ferrox::StringRef value = node.get_Value();
    // A text node without a value counts as blank.
    if (!value)
        return true;
    for (char16_t c : value->View())
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    return true;
}

// Nodes skipped by this test are not counted either, so the table and record numbers in error
// messages ignore comments and the white space between elements.
bool IsIgnorable(const System::Xml::XmlNode& node) {
    return node.get_NodeType() == System::Xml::XmlNodeType::Comment || IsBlankText(node);
}

// Null means that the attribute is absent, which differs from present but empty: a record without
// refClass is skipped, while one with an empty refClass goes on to the class lookup and fails
// there.
const ferrox::StringRef* AttributeValue(const System::Xml::XmlElement& element,
                                        std::u16string_view name) {
    for (const auto& [key, value] : element.Attributes())
        if (key->View() == name)
            return &value;
    return nullptr;
}

} // namespace

// Works through the tables in document order and raises at the first bad one. Records handled
// before the failure stay registered but are not linked, because linking comes after the loops.
void Reference::ParseDocument(const ferrox::Ref<System::Object>& documentObject) {
    using namespace System::Xml;
    auto* document = static_cast<XmlDocument*>(documentObject.Get());
    ferrox::Ref<XmlElement> root = document->get_DocumentElement();
    if (!root)
        FailReference("The reference document has no root element.");
    const auto candidates = CandidateClasses();
    const ferrox::Class* entityClass = ferrox::ClassOf<EntityRef>();
    const ferrox::Class* lastClass = nullptr;
    std::u16string lastClassName;
    bool haveLast = false;

    std::int32_t tableIndex = 0;
    for (const ferrox::Ref<XmlNode>& tableNode : root->Children()) {
        if (IsIgnorable(*tableNode))
            continue;
        ++tableIndex;
        if (tableNode->get_NodeType() != XmlNodeType::Element)
            FailReference("Table " + std::to_string(tableIndex) +
                          " of the reference document is not an element.");
        auto* table = static_cast<XmlElement*>(tableNode.Get());
        const std::u16string tableName(table->get_Name()->View());
        std::vector<ferrox::Ref<XmlElement>> records = table->ChildElements(u"records");
        if (records.empty())
            FailReference("Table '" + Utf8(tableName) + "' has no records element.");
        std::int32_t recordIndex = 0;
        // Only the first records element of a table is read; further ones are ignored.
        for (const ferrox::Ref<XmlNode>& recordNode : records.front()->Children()) {
            if (IsIgnorable(*recordNode))
                continue;
            ++recordIndex;
            if (recordNode->get_NodeType() != XmlNodeType::Element)
                FailReference("Table '" + Utf8(tableName) + "': record " +
                              std::to_string(recordIndex) + " is not an element.");
            auto* record = static_cast<XmlElement*>(recordNode.Get());
            const ferrox::StringRef* refClassText = AttributeValue(*record, u"refClass");
            // A record without refClass is skipped silently but has already been counted, so the
            // numbers of later records still match their place in the table.
            if (!refClassText)
                continue;
            const ferrox::StringRef* idText = AttributeValue(*record, u"id");
            if (!idText)
                FailReference("Table '" + Utf8(tableName) + "': record " +
                              std::to_string(recordIndex) + " of class '" +
                              ferrox::ToUtf8(refClassText->Get()) + "' has no id.");
            const ferrox::StringRef id = *idText;
            const ferrox::StringRef refClass = *refClassText;
            try {
                // Neighbouring records often share a class, so the last lookup is remembered,
                // including a failed one. The haveLast flag tells "nothing looked up yet" from a
                // remembered empty name.
                if (!haveLast || lastClassName != refClass->View()) {
                    auto found = candidates.find(refClass->View());
                    lastClass = found == candidates.end() ? nullptr : found->second;
                    lastClassName = std::u16string(refClass->View());
                    haveLast = true;
                }
                if (!lastClass)
                    FailReference("Entity class " + ferrox::ToUtf8(refClass.Get()) +
                                  " not found in assembly.");
                if (!ferrox::IsSubclassOf(lastClass, entityClass) || lastClass->IsAbstract())
                    FailReference("Class " + lastClass->FullName() +
                                  " is not a reference entity class.");
                ferrox::Ref<EntityRef> entity;
                // Reuse needs the exact class, because the table also holds entities of derived
                // classes. If "a1" is there as a derived class, this record gets a new entity,
                // which then takes the id over in the tables of this class and its ancestors.
                if (IdTable* existing = m_Registry->Find(lastClass)) {
                    auto it = existing->index.find(id->View());
                    if (it != existing->index.end() &&
                        existing->entities[it->second]->GetClass() == lastClass)
                        entity = existing->entities[it->second];
                }
                if (!entity) {
                    ferrox::ObjectRef made = ferrox::NewObject(lastClass);
                    ferrox::ExceptionRef exception;
                    // The constructor reports its failure through the out parameter; raising it
                    // again here lets the catch below add the record's details.
                    ferrox::RunConstructor(made.Get(), &exception);
                    if (exception)
                        ferrox::Raise(exception);
                    entity = ferrox::Ref<EntityRef>(static_cast<EntityRef*>(made.Get()));
                }
                // This runs over refClass and id as well, so both are stored in the entity like
                // any other attribute. On a reused entity, members that the record does not
                // mention keep their earlier values.
                for (const auto& [name, value] : record->Attributes()) {
                    const AttributeMember* member = FindAttributeMember(lastClass, name->View());
                    if (!member)
                        FailReference("Invalid ref field/property: " + ferrox::ToUtf8(name.Get()) +
                                      ".");
                    AssignAttribute(entity.Get(), *member, value, id.Get());
                }
                // Registered only once its attributes are set, so a new entity whose record fails
                // never enters the tables.
                m_Registry->Add(lastClass, entity, id->View());
                // For a merged entity the latest table wins, and that is the one a link error will
                // name.
                m_Registry->sourceTable.insert_or_assign(entity.Get(), tableName);
            } catch (const ferrox::ScriptException& e) {
                // The full detail goes to the log, while the raised error names the id, class,
                // table and record and carries the cause as its inner exception.
                LogException(e.GetRef());
                FailReference("Error adding '" + ferrox::ToUtf8(id.Get()) + "'/'" +
                                  ferrox::ToUtf8(refClass.Get()) + "' (table '" + Utf8(tableName) +
                                  "', record " + std::to_string(recordIndex) +
                                  "): " + ferrox::ExceptionMessage(e.Get()),
                              e.GetRef());
            }
        }
    }
    // Must come before linking, so that a Link which asks for a stored list or dictionary does not
    // get one from before this parse.
    m_Registry->ClearCaches();
    // Links the whole registry, not just the new records: after a second parse, entities from the
    // first one have Link called again.
    LinkEntities();
}

// Registers under the object's own runtime class but does not link; the caller runs LinkEntities
// when its entities are in. The id is copied as the index key, so changing it afterwards does not
// move the entry.
void Reference::AddEntity(ferrox::Ref<EntityRef> refEntity) {
    if (!refEntity)
        ferrox::corlib::ThrowArgumentNull("refEntity");
    if (!refEntity->id)
        ferrox::corlib::ThrowArgumentNull("key");
    m_Registry->Add(refEntity->GetClass(), refEntity, refEntity->id->View());
}

// Calls Link once for each table that holds the entity, apart from the root object table. An
// entity whose class derives directly from EntityRef is therefore linked twice, and one a level
// deeper three times, so Link must cope with repeated calls.
void Reference::LinkEntities() {
    const ferrox::Class* root = ferrox::ClassOf<System::Object>();
    // Tables may be added while linking (an entity registered by a Link): walk by index.
    for (std::size_t t = 0; t < m_Registry->tables.size(); ++t) {
        IdTable* table = m_Registry->tables[t].get();
        if (table->cls == root)
            continue;
        for (std::size_t i = 0; i < table->entities.size(); ++i) {
            // The copied reference keeps the entity alive even if its Link adds entities, which
            // may replace this slot or move the vector's storage.
            ferrox::Ref<EntityRef> entity = table->entities[i];
            try {
                entity->Link(this);
            } catch (const ferrox::ScriptException& e) {
                LogException(e.GetRef());
                std::string where;
                auto source = m_Registry->sourceTable.find(entity.Get());
                if (source != m_Registry->sourceTable.end())
                    where = " (table '" + Utf8(source->second) + "')";
                FailReference("Error linking entity: '" + Utf8(IdOf(entity.Get())) + "'/'" +
                                  ferrox::ToUtf8(entity->refClass.Get()) + "'" + where + ": " +
                                  ferrox::ExceptionMessage(e.Get()),
                              e.GetRef());
            }
        }
    }
}

void Reference::Reset() {
    // Also ends the life of any vector obtained from SortedEntities and of the entities that only
    // the registry held.
    m_Registry = std::make_unique<Registry>();
}

const std::vector<EntityRef*>& Reference::SortedEntities(const ferrox::Class* cls) {
    const std::vector<EntityRef*>* sorted = TrySortedEntities(cls);
    // Raises for a class that has no table; TrySortedEntities reports the same case as null.
    if (!sorted)
        ferrox::corlib::ThrowKeyNotFound();
    return *sorted;
}

// Sorts only when something was added since the last call. The returned vector belongs to the
// table: the first call after an Add rebuilds it in place, so callers should not keep it across
// changes. In code unit order "B10" comes before "_x", and "_x" before "a1", as 66 < 95 < 97.
const std::vector<EntityRef*>* Reference::TrySortedEntities(const ferrox::Class* cls) {
    IdTable* table = m_Registry->Find(cls);
    if (!table)
        return nullptr;
    if (!table->sortedValid) {
        table->sorted.clear();
        table->sorted.reserve(table->entities.size());
        for (const auto& entity : table->entities)
            table->sorted.push_back(entity.Get());
        // Ordinal: UTF-16 code units, the same order on every device.
        std::sort(table->sorted.begin(), table->sorted.end(),
                  [](const EntityRef* a, const EntityRef* b) { return IdOf(a) < IdOf(b); });
        table->sortedValid = true;
    }
    return &table->sorted;
}

// Finds entities of derived classes too, since they are registered under their ancestors.
// Searching a derived class for an id held only by a base class entity gives null, as does an
// unknown id or class.
EntityRef* Reference::FindEntity(const ferrox::Class* cls, std::u16string_view id) {
    IdTable* table = m_Registry->Find(cls);
    if (!table)
        return nullptr;
    auto it = table->index.find(id);
    return it == table->index.end() ? nullptr : table->entities[it->second].Get();
}

// An empty reference means that nothing is stored yet, or that a parse has cleared it; the caller
// then builds the list and hands it to StoreList.
ferrox::Ref<System::Object> Reference::CachedList(const ferrox::Class* cls) {
    IdTable* table = m_Registry->Find(cls);
    return table ? table->list : ferrox::Ref<System::Object>();
}
void Reference::StoreList(const ferrox::Class* cls, ferrox::Ref<System::Object> list) {
    m_Registry->TableFor(cls).list = std::move(list);
}
ferrox::Ref<System::Object> Reference::CachedDictionary(const ferrox::Class* cls) {
    IdTable* table = m_Registry->Find(cls);
    return table ? table->dictionary : ferrox::Ref<System::Object>();
}
void Reference::StoreDictionary(const ferrox::Class* cls, ferrox::Ref<System::Object> map) {
    m_Registry->TableFor(cls).dictionary = std::move(map);
}

// Descendants count as well, and an id registered twice under the class counts once.
std::int32_t Reference::CountOf(const ferrox::Class* cls) const {
    IdTable* table = m_Registry->Find(cls);
    return table ? static_cast<std::int32_t>(table->entities.size()) : 0;
}

void RegisterReferenceClasses(ferrox::Image& image) {
    ferrox::RegisterInterface<IReference>(image, "Vorn.ClientKit.Reference");
    ferrox::RegisterInterface<IReferenceWriter>(image, "Vorn.ClientKit.Reference");
    ferrox::RegisterClass<EntityRef>(image, "Vorn.ClientKit.Reference");
    ferrox::RegisterClass<Reference>(image, "Vorn.ClientKit.Reference");
    ferrox::RegisterClass<ReferenceConverter>(image, "Vorn.ClientKit.Reference");
    // Also connects the Marl codec to the registry, so registering the classes needs no second
    // step for that.
    InstallEntityReferences();
}

} // namespace Vorn::ClientKit::Reference
