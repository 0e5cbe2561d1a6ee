#include "Json/JSON/JSONConverter.h"

#include "ferrox/corlib/System/GenericClass.h"
#include "Json/Support/TypeModel.h"

namespace Vorn::JSON {

void JSONConverter::Init(const ferrox::Class* type, TypeMatching matching) {
    _t = ferrox::TypeObjectOf(type);
    _matching = matching;
}

bool JSONConverter::CanConvert(const ferrox::Class* type) const {
    const ferrox::Class* own = TypeClass();
    if (!type || !own)
        return false;
    switch (_matching) {
    case TypeMatching::Exact:
        return type == own;
    case TypeMatching::SameOrDerived: {
        if (type == own)
            return true;
        if (!own->IsInterface()) {
            for (const ferrox::Class* c = type->parent; c; c = c->parent)
                if (c == own)
                    return true;
            return false;
        }
        // An interface matches classes implementing an interface of the same simple name.
        const std::u16string& name = JsonSupport::InfoOf(own).simpleName;
        for (const ferrox::Class* c = type; c; c = c->parent)
            for (const ferrox::Class* implemented : c->interfaces)
                if (JsonSupport::InfoOf(implemented).simpleName == name)
                    return true;
        return false;
    }
    case TypeMatching::Generic:
        return ferrox::corlib::GenericDefinitionOf(type) == own;
    }
    return false;
}

} // namespace Vorn::JSON
