/*
 * Carries entities through JSON as "@" and their id instead of their contents. The converter
 * serves one codec setup with a registry fixed in New, while InstallEntityReferences gives the
 * Marl codec a binding that receives the registry on every search. Both look ids up in the
 * EntityRef table, which covers all entity classes because entities are also registered under
 * their ancestors.
 */
#include "ClientKit/Reference/ReferenceConverter.h"

#include "ClientKit/Reference/EntityRef.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "Json/JSON/JSONReader.h"
#include "Json/JSON/JSONWriter.h"
#include "Json/MarlJSON/EntityReferences.h"

#include <string>

namespace Vorn::ClientKit::Reference {

FERROX_DESCRIBE(ReferenceConverter){VORN_REFERENCECONVERTER_FIELDS(FERROX_RECORD_FIELD)}

ferrox::Ref<ReferenceConverter> ReferenceConverter::New(IReference* reference) {
    ferrox::Ref<ReferenceConverter> converter = ferrox::New<ReferenceConverter>();
    converter->Init(ferrox::ClassOf<EntityRef>(), JSON::TypeMatching::SameOrDerived);
    // The field holds a plain runtime object, so the interface pointer is cast across to it; Read
    // casts back.
    converter->_reference = ferrox::Ref<System::Object>(dynamic_cast<System::Object*>(reference));
    return converter;
}

ferrox::ObjectRef ReferenceConverter::Read(JSON::JSONReader* reader, const ferrox::Class* type) {
    if (reader->PeekToken().type != JSON::TokenType::Quoted)
        return reader->ReadDefaultValue(type, nullptr);
    const std::u16string text = reader->ConsumeToken().value;
    auto* reference = dynamic_cast<IReference*>(_reference.Get());
    if (!reference || text.empty())
        return {};
    // Drops the marker, so "@agent_7" searches for "agent_7". The check for empty text must come
    // first, as substr(1) throws on an empty view.
    return ferrox::ObjectRef(
        reference->FindEntity(ferrox::ClassOf<EntityRef>(), std::u16string_view(text).substr(1)));
}

void ReferenceConverter::Write(JSON::JSONWriter* writer, System::Object* value) {
    auto* entity = static_cast<EntityRef*>(value);
    std::u16string text = u"@";
    // An entity without an id is written as a bare "@".
    if (entity->id)
        text += entity->id->View();
    writer->WriteString(text);
}

void InstallEntityReferences() {
    MarlJSON::EntityReferences binding;
    binding.entityClass = []() -> const ferrox::Class* { return ferrox::ClassOf<EntityRef>(); };
    binding.idOf = [](System::Object* entity) { return static_cast<EntityRef*>(entity)->id; };
    // Unlike the converter, this takes the id without the marker.
    binding.find = [](System::Object* registry, const ferrox::StringRef& id) {
        auto* reference = dynamic_cast<IReference*>(registry);
        if (!reference || !id)
            return ferrox::ObjectRef();
        return ferrox::ObjectRef(reference->FindEntity(ferrox::ClassOf<EntityRef>(), id->View()));
    };
    MarlJSON::SetEntityReferences(binding);
}

} // namespace Vorn::ClientKit::Reference
