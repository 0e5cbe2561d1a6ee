#include "ferrox/corlib/System/Reflection/ReflectionRegistration.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Reflection/MemberInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace ferrox::corlib {

void RegisterReflectionClasses(Image& image) {
    using namespace System::Reflection;
    const char* ns = "System.Reflection";
    const Class& flags = RegisterEnum<BindingFlags>(image, ns, "BindingFlags");
    SetEnumConstants(&flags, {{"Default", 0},
                              {"IgnoreCase", 1},
                              {"DeclaredOnly", 2},
                              {"Instance", 4},
                              {"Static", 8},
                              {"Public", 16},
                              {"NonPublic", 32},
                              {"FlattenHierarchy", 64},
                              {"InvokeMethod", 256},
                              {"CreateInstance", 512},
                              {"GetField", 1024},
                              {"SetField", 2048},
                              {"GetProperty", 4096},
                              {"SetProperty", 8192}});
    SetEnumFlags(&flags);
    RegisterClass<TargetInvocationException>(image, ns, "TargetInvocationException");
    RegisterClass<TargetParameterCountException>(image, ns, "TargetParameterCountException");
    RegisterClass<AmbiguousMatchException>(image, ns, "AmbiguousMatchException");
    RegisterClass<MemberInfo>(image, ns, "MemberInfo");
    RegisterClass<FieldInfo>(image, ns, "FieldInfo");
    RegisterClass<ParameterInfo>(image, ns, "ParameterInfo");
    RegisterClass<MethodBase>(image, ns, "MethodBase");
    RegisterClass<MethodInfo>(image, ns, "MethodInfo");
    RegisterClass<ConstructorInfo>(image, ns, "ConstructorInfo");
    RegisterClass<PropertyInfo>(image, ns, "PropertyInfo");
}

} // namespace ferrox::corlib
