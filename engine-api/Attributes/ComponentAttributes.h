// The attributes through which script classes describe themselves as components: required
// components, single instance, edit-mode execution, menu entries.
#pragma once

#include "ferrox/runtime/Corlib.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

// A plain attribute class without fields.
#define ONDRA_MARKER_ATTRIBUTE(Name_)                                                              \
    class Name_ : public System::Attribute {                                                       \
        FERROX_CLASS(Name_, System::Attribute)                                                     \
    public:                                                                                        \
        Name_() = default;                                                                         \
    };

namespace OndraEngine {

// Names component types that a script class needs. AttributeHelperEngine::GetRequiredComponents
// reads the constructor arguments in the attribute record, not these fields, so a change to the
// fields alone does not alter its answer.
class RequireComponent : public System::Attribute {
    FERROX_CLASS(RequireComponent, System::Attribute)
public:
// The list takes a macro F and applies it to each field. It is expanded with FERROX_DECLARE_FIELD
// here to make the members, and with FERROX_RECORD_FIELD in Attributes.cpp to describe them.
#define ONDRA_REQUIRE_COMPONENT_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Type>, m_Type0, ::ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<System::Type>, m_Type1, ::ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<System::Type>, m_Type2, ::ferrox::kFieldPublic)
    ONDRA_REQUIRE_COMPONENT_FIELDS(FERROX_DECLARE_FIELD)

    RequireComponent() = default;
    void Ctor(System::Type* requiredComponent) {
        // Only the first slot is filled; the other two keep their initial values.
        m_Type0 = ferrox::Ref<System::Type>(requiredComponent);
    }
};

// These two carry no data: their presence is the whole message. AttributeHelperEngine only tests
// whether a class has such a record.
ONDRA_MARKER_ATTRIBUTE(DisallowMultipleComponent)
ONDRA_MARKER_ATTRIBUTE(ExecuteInEditMode)

class AddComponentMenu : public System::Attribute {
    FERROX_CLASS(AddComponentMenu, System::Attribute)
public:
#define ONDRA_ADD_COMPONENT_MENU_FIELDS(F)                                                         \
    F(ferrox::Ref<System::String>, m_AddComponentMenu, ::ferrox::kFieldPrivate)                    \
    F(std::int32_t, m_Ordering, ::ferrox::kFieldPrivate)
    ONDRA_ADD_COMPONENT_MENU_FIELDS(FERROX_DECLARE_FIELD)

    AddComponentMenu() = default;
    // The default order of 0 serves C++ callers only. Script code that leaves it out goes through
    // CtorWithMenuName, which passes the same 0, so the two defaults must stay equal.
    void Ctor(System::String* menuName, std::int32_t order = 0) {
        m_AddComponentMenu = ferrox::StringRef(menuName);
        m_Ordering = order;
    }
    // The script constructor with the order left out.
    void CtorWithMenuName(System::String* menuName) {
        Ctor(menuName, 0);
    }
};

// Holds one item name, which is private and has no getter here; it is reachable through the field
// record.
class ContextMenu : public System::Attribute {
    FERROX_CLASS(ContextMenu, System::Attribute)
public:
#define ONDRA_CONTEXT_MENU_FIELDS(F)                                                               \
    F(ferrox::Ref<System::String>, m_ItemName, ::ferrox::kFieldPrivate)
    ONDRA_CONTEXT_MENU_FIELDS(FERROX_DECLARE_FIELD)

    ContextMenu() = default;
    void Ctor(System::String* name) {
        m_ItemName = ferrox::StringRef(name);
    }
};

} // namespace OndraEngine
