// The class-level declarations of UI components: their path in the component menu, and the
// component the engine adds beside them when they are added to an object that lacks it.
#pragma once

#include "engine-api/Attributes/ComponentAttributes.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace OndraEngine::UI::Declarations {

inline void MenuPath(ferrox::ClassBuilder& builder, const char* path) {
    ferrox::AttributeArg name;
    name.kind = ferrox::AttributeArg::Kind::String;
    name.s = path;
    ferrox::AttributeArg order;
    order.kind = ferrox::AttributeArg::Kind::Int;
    builder.AddAttribute(ferrox::ClassOf<AddComponentMenu>(), {name, order});
}

inline void Requires(ferrox::ClassBuilder& builder, const ferrox::Class* component) {
    ferrox::AttributeArg type;
    type.kind = ferrox::AttributeArg::Kind::Class;
    type.cls = component;
    builder.AddAttribute(ferrox::ClassOf<RequireComponent>(), {type});
}

} // namespace OndraEngine::UI::Declarations
