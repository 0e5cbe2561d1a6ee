#include "engine-api/Behaviours/SetupCoroutine.h"

#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/corlib/System/Reflection/TypeApi.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace SetupCoroutineCalls {
using System::Reflection::BindingFlags;

ferrox::ArrayRef<ferrox::Ref<System::Object>> Arguments(System::Object* variable) {
    if (variable == nullptr)
        return ferrox::ArrayRef<ferrox::Ref<System::Object>>::New(0);
    auto args = ferrox::ArrayRef<ferrox::Ref<System::Object>>::New(1);
    args[0] = ferrox::Ref<System::Object>(variable);
    return args;
}
} // namespace SetupCoroutineCalls
} // namespace

ferrox::ObjectRef SetupCoroutine::InvokeMember(System::Object* behaviour, System::String* name,
                                               System::Object* variable) {
    using namespace SetupCoroutineCalls;
    if (behaviour == nullptr)
        ferrox::RaiseNullReference();
    auto type = ferrox::corlib::GetType(behaviour);
    constexpr BindingFlags kFlags = BindingFlags::InvokeMethod | BindingFlags::Public |
                                    BindingFlags::NonPublic | BindingFlags::Instance;
    return System::Reflection::InvokeMember(type.Get(), ferrox::ToUtf8(name), kFlags,
                                            ferrox::Ref<System::Object>(behaviour),
                                            Arguments(variable));
}

ferrox::ObjectRef SetupCoroutine::InvokeStatic(System::Type* klass, System::String* name,
                                               System::Object* variable) {
    using namespace SetupCoroutineCalls;
    if (klass == nullptr)
        ferrox::RaiseNullReference();
    constexpr BindingFlags kFlags = BindingFlags::InvokeMethod | BindingFlags::Public |
                                    BindingFlags::NonPublic | BindingFlags::Static;
    return System::Reflection::InvokeMember(klass, ferrox::ToUtf8(name), kFlags, nullptr,
                                            Arguments(variable));
}

FERROX_DESCRIBE(SetupCoroutine) {
    FERROX_METHOD(builder, InvokeMember, ferrox::kMethodStatic);
    FERROX_METHOD(builder, InvokeStatic, ferrox::kMethodStatic);
}

} // namespace OndraEngine
