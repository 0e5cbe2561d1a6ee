// Vorn.ClientKit.Reference.EntityRef: the base of every reference entity (a record of the
// game's reference tables). Fields are public and filled by name from the record's attributes;
// ids naming other entities are resolved by Link.
#pragma once

#include "ClientKit/Reference/EntityTypes.h"
#include "ClientKit/Reference/IReference.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::ClientKit::Reference {

#define VORN_ENTITYREF_FIELDS(F)                                                                   \
    F(RString, id, kAbsent)                                                                        \
    F(RString, refClass, kAbsent)                                                                  \
    F(RString, nameId, kAbsent)                                                                    \
    F(RString, descriptionId, kAbsent)                                                             \
    F(RString, icon, kAbsent)                                                                      \
    F(RString, paramN, kAbsent)                                                                    \
    F(RString, paramM, kAbsent)                                                                    \
    F(StringList, tags, kEmpty)

class EntityRef : public System::Object {
    FERROX_CLASS(EntityRef, System::Object)
public:
    VORN_ENTITYREF_FIELDS(VORN_ENTITY_DECLARE)

    void Ctor();
    // Stores the registry; derived classes call it first, then resolve their ids through it.
    virtual void Link(IReference* reference);

    RString get_name() { return ResolveString(nameId); }
    void set_name(RString value) { nameId = std::move(value); }
    RString get_description() { return ResolveString(descriptionId); }
    void set_description(RString value) { descriptionId = std::move(value); }
    // The registry stored by Link; null before linking or once the registry is gone.
    IReference* GetReference() const;

protected:
    EntityRef() = default;
    // The localized text of strId in the context "Reference", "{n}" and "{m}" replaced by
    // paramN and paramM (by nothing when absent).
    RString ResolveString(const RString& strId) const;

private:
    // Held weakly on purpose. The registry holds every entity it links, so a strong
    // back-reference would put every entity into a cycle with the registry: counted references
    // would never free either, and the whole reference data would wait for the cycle collector
    // after every reload. Entities are only used while their registry is alive (the registry
    // is what hands them out); an entity kept past its registry answers GetReference with null.
#define VORN_ENTITYREF_PRIVATE_FIELDS(F)                                                           \
    F(ferrox::WeakRef<System::Object>, _reference, ::ferrox::kFieldPrivate)
    VORN_ENTITYREF_PRIVATE_FIELDS(FERROX_DECLARE_FIELD)
};

} // namespace Vorn::ClientKit::Reference

// The describe function of an entity class: its field records, its script constructor (which
// sets the defaults) and the extra registrations `extra_` (property setters).
#define VORN_DESCRIBE_ENTITY(Class_, FIELDS_, extra_)                                              \
    FERROX_DESCRIBE(Class_) {                                                                      \
        FIELDS_(VORN_ENTITY_RECORD)                                                                \
        builder.Constructor<&Class_::Ctor>();                                                      \
        extra_                                                                                     \
    }                                                                                              \
    void Class_::Ctor() {                                                                          \
        FerroxBase::Ctor();                                                                        \
        FIELDS_(VORN_ENTITY_DEFAULT)                                                               \
    }
