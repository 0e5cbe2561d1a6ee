/*
 * Keeps the state shared by reference entities: default field values, a weak link to their
 * registry, and names and descriptions produced on each read. A getter passes its stored id
 * through the process-wide resolver, then fills the placeholders from the entity's own parameters.
 * Until a resolver is installed, the id itself serves as the text.
 */
#include "ClientKit/Reference/EntityRef.h"

#include "ClientKit/Reference/ReferenceStrings.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

#include <atomic>
#include <string>

namespace Vorn::ClientKit::Reference {

FERROX_DESCRIBE(EntityRef) {
    VORN_ENTITYREF_FIELDS(VORN_ENTITY_RECORD)
    VORN_ENTITYREF_PRIVATE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&EntityRef::Ctor>();
    FERROX_METHOD(builder, get_name);
    FERROX_METHOD(builder, set_name);
    FERROX_METHOD(builder, get_description);
    FERROX_METHOD(builder, set_description);
}

void EntityRef::Ctor() {
    VORN_ENTITYREF_FIELDS(VORN_ENTITY_DEFAULT)
}

void EntityRef::Link(IReference* reference) {
    _reference = ferrox::WeakRef<System::Object>(dynamic_cast<System::Object*>(reference));
}

// The strong reference taken here ends on return, so the raw pointer does not keep the registry
// alive; the caller must.
IReference* EntityRef::GetReference() const {
    ferrox::Ref<System::Object> registry = _reference.Lock();
    return dynamic_cast<IReference*>(registry.Get());
}

namespace {
// Continues after the inserted text, so a replacement that contains the searched text cannot loop
// forever.
void ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with) {
    for (std::size_t pos = text.find(what); pos != std::u16string::npos;
         pos = text.find(what, pos + with.size()))
        text.replace(pos, what.size(), with);
}
} // namespace

RString EntityRef::ResolveString(const RString& strId) const {
    static const RString context = ferrox::NewString("Reference");
    RString text = GetParticularString(context.Get(), strId.Get());
    if (!text)
        return text;
    // Works on a copy, leaving the resolver's string untouched. "{n}" goes first, so a "{m}"
    // inside paramN is replaced too: "{n}" with paramN "x{m}" and paramM "2" gives "x2".
    std::u16string out(text->View());
    ReplaceAll(out, u"{n}", paramN ? paramN->View() : std::u16string_view());
    ReplaceAll(out, u"{m}", paramM ? paramM->View() : std::u16string_view());
    return ferrox::NewStringUtf16(out);
}

// The localization seam.
namespace {
ferrox::StringRef IdItself(const System::String*, const System::String* id) {
    return ferrox::StringRef(const_cast<System::String*>(id));
}
std::atomic<ParticularStringFn> g_Resolver{&IdItself};
} // namespace

// Null restores the default, so the stored pointer is never null and GetParticularString can call
// it unchecked.
void SetParticularStringResolver(ParticularStringFn resolver) noexcept {
    g_Resolver.store(resolver ? resolver : &IdItself);
}

ferrox::StringRef GetParticularString(const System::String* context, const System::String* id) {
    return g_Resolver.load()(context, id);
}

void ThrowNullId() {
    ferrox::corlib::ThrowArgumentNull("key");
}

} // namespace Vorn::ClientKit::Reference
