/*
 * Publishes the reflection types to the run time's class tables: one call registers the binding
 * flags enum with its constant names, then the exception and member classes, into the image passed
 * in.
 */
#include "ferrox/corlib/System/Reflection/ReflectionRegistration.h"

#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Reflection/MemberInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace ferrox::corlib {

void RegisterReflectionClasses(Image& image) {
    using namespace System::Reflection;
    const char* ns = "System.Reflection";
    const Class& flags = RegisterEnum<BindingFlags>(image, ns, "BindingFlags");
    // The names and numbers repeat the BindingFlags enum by hand, and nothing ties the two lists
    // together. A flag added or renumbered there has to be changed here too.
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
    RegisterClass<TargetInvocationException>(image, ns);
    RegisterClass<TargetParameterCountException>(image, ns);
    RegisterClass<AmbiguousMatchException>(image, ns);
    // MemberInfo and MethodBase are each registered ahead of the classes derived from them; keep
    // that order when adding a class.
    RegisterClass<MemberInfo>(image, ns);
    RegisterClass<FieldInfo>(image, ns);
    RegisterClass<ParameterInfo>(image, ns);
    RegisterClass<MethodBase>(image, ns);
    RegisterClass<MethodInfo>(image, ns);
    RegisterClass<ConstructorInfo>(image, ns);
    RegisterClass<PropertyInfo>(image, ns);
}

} // namespace ferrox::corlib
