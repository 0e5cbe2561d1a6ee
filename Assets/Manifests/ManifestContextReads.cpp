/*
 * Looks up an object in a processor context and returns it as an IReference, with null for an
 * absent value and a raised cast error for an object of another kind.
 */
#include "ManifestContextReads.h"

#include "ferrox/corlib/System/ObjectOps.h"

namespace Vorn::Manifests {

ClientKit::Reference::IReference* ReadReference(const ManifestTypes::ContextRef& context,
                                                const char* key) {
    ferrox::Ref<System::Object> value = context->get(ferrox::NewString(key));
    if (!value)
        return nullptr;
    // The interface is looked for on the object's runtime type, so a failed cast gives null and
    // can be told apart from the absent value handled above.
    auto* reference = dynamic_cast<ClientKit::Reference::IReference*>(value.Get());
    if (!reference)
        ferrox::corlib::RaiseCastFromObject(value.Get(),
                                            ferrox::ClassOf<ClientKit::Reference::IReference>());
    return reference;
}

} // namespace Vorn::Manifests
