// OndraEngine.Resources: the resources built into the application, by path and type.
#pragma once

#include "engine-api/Objects/Object.h"

namespace OndraEngine {

class Resources : public System::Object {
    FERROX_CLASS(Resources, System::Object)
public:
    Resources() = default;
    // The resource at `path` (ASCII letters compared in lower case) of the type, or null; a
    // game object at the path answers with its component of the type.
    static ferrox::Ref<OndraEngine::Object> Load(System::String* path,
                                                 System::Type* systemTypeInstance);
    static ferrox::Ref<OndraEngine::Object> LoadAny(System::String* path);
    template <class T> static ferrox::Ref<T> Load(System::String* path) {
        auto type = ferrox::TypeObjectOf(ferrox::ClassOf<T>());
        return As<T>(Load(path, type.Get()).Get());
    }
    static ferrox::ArrayRef<ferrox::Ref<OndraEngine::Object>>
    FindObjectsOfTypeAll(System::Type* type);
    static ferrox::Ref<OndraEngine::Object> GetBuiltinResource(System::Type* type,
                                                               System::String* path);
    template <class T>
    static ferrox::ArrayRef<ferrox::Ref<T>>
    ConvertObjects(const ferrox::ArrayRef<ferrox::Ref<OndraEngine::Object>>& rawObjects) {
        return CastArray<T>(rawObjects.Get());
    }
};

} // namespace OndraEngine
