// The game's asset provider as the UI layer uses it: loads an engine object by name, without
// downloading; null when it is not known. Content delivery implements it over packs and
// resources.
#pragma once

#include "engine-api/Objects/Object.h"
#include "ferrox/runtime/Declare.h"

namespace Vorn::ClientKit::DLC {

class IAssetsProvider {
    FERROX_INTERFACE(IAssetsProvider)
public:
    virtual ~IAssetsProvider() = default;
    // The object of that name and type, or null.
    virtual ferrox::Ref<OndraEngine::Object> LoadObject(System::String* name,
                                                        System::Type* type) = 0;
    template <class T> ferrox::Ref<T> Load(System::String* name) {
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
        return OndraEngine::As<T>(LoadObject(name, type.Get()).Get());
    }
};

} // namespace Vorn::ClientKit::DLC
