/*
 * Holds the one process-wide binding through which the codec recognises entities, reads their ids
 * and finds them again. It starts out with three lookups by name, and SetEntityReferences replaces
 * them one by one, putting the by-name version back for a null member. Readers get a reference to
 * the shared binding, so a later installation shows through it.
 */
#include "Json/MarlJSON/EntityReferences.h"

#include "ferrox/corlib/System/Reflection/TypeApi.h"
#include "ferrox/runtime/Invoke.h"

#include <atomic>

namespace Vorn::MarlJSON {

namespace {

std::atomic<const ferrox::Class*> s_EntityClass{nullptr};

const ferrox::Class* EntityClassByName() {
    if (const ferrox::Class* found = s_EntityClass.load(std::memory_order_acquire))
        return found;
    ferrox::Ref<System::Type> type =
        System::Reflection::GetType("Vorn.ClientKit.Reference.EntityRef");
    const ferrox::Class* cls = ferrox::ClassFromTypeObject(type.Get());
    // Only a successful lookup is cached; a call made before the class exists returns null and the
    // next call tries again.
    if (cls)
        s_EntityClass.store(cls, std::memory_order_release);
    return cls;
}

ferrox::StringRef IdByField(System::Object* entity) {
    const ferrox::Field* field = ferrox::FindField(entity->GetClass(), "id");
    // The slot below is read as an object reference, which is valid only for a field of text type.
    if (!field || field->type.code != ferrox::TypeCode::String)
        return {};
    auto* slot =
        reinterpret_cast<ferrox::RefBase*>(reinterpret_cast<char*>(entity) + field->offset);
    return ferrox::StringRef(static_cast<System::String*>(slot->GetObject()));
}

ferrox::ObjectRef FindByMethod(System::Object* reference, const ferrox::StringRef& id) {
    if (!reference)
        return {};
    const ferrox::Method* get = ferrox::FindMethod(reference->GetClass(), "Get", 1);
    if (!get)
        return {};
    ferrox::ExceptionRef exception;
    System::Object* const args[] = {id.Get()};
    ferrox::ObjectRef found = ferrox::InvokeConverted(get, reference, args, &exception);
    // The invocation hands a script exception back through the out parameter, so it is raised
    // again here instead of passing for an unknown id.
    if (exception)
        ferrox::Raise(exception);
    return found;
}

EntityReferences& Binding() {
    static EntityReferences binding{&EntityClassByName, &IdByField, &FindByMethod};
    return binding;
}

} // namespace

void SetEntityReferences(const EntityReferences& binding) {
    EntityReferences& current = Binding();
    current.entityClass = binding.entityClass ? binding.entityClass : &EntityClassByName;
    current.idOf = binding.idOf ? binding.idOf : &IdByField;
    current.find = binding.find ? binding.find : &FindByMethod;
}

const EntityReferences& GetEntityReferences() noexcept {
    return Binding();
}

} // namespace Vorn::MarlJSON
