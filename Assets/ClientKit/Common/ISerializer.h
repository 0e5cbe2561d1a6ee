// Vorn.ClientKit.Common.ISerializer: how game code turns payloads into text and back. Every
// user resolves the unnamed serializer from the container (the Marl codec); the typed helpers
// name the payload's class.
#pragma once

#include <type_traits>

#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

namespace Vorn::ClientKit::Common {

class ISerializer {
    FERROX_INTERFACE(ISerializer)
public:
    virtual ~ISerializer() = default;
    virtual ferrox::StringRef SerializeObject(System::Object* payload) = 0;
    // `type` is the requested class (null or System.Object: whatever the text holds).
    virtual ferrox::ObjectRef DeserializeObject(const System::String* payload,
                                                const ferrox::Class* type) = 0;

    // Values and references (Ref<T>); raw pointers go to SerializeObject.
    template <class T>
    requires(!std::is_pointer_v<T>) ferrox::StringRef Serialize(const T& payload) {
        return SerializeObject(ferrox::corlib::ToObject(payload).Get());
    }
    template <class T> T Deserialize(const System::String* payload) {
        return ferrox::corlib::FromObject<T>(
            DeserializeObject(payload, ferrox::corlib::TypeArgClassOf<T>()).Get());
    }
};

} // namespace Vorn::ClientKit::Common
