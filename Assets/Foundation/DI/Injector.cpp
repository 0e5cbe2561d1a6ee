#include "Foundation/DI/Injector.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/Runtime.h"

namespace Vorn::DI {

FERROX_DESCRIBE(Injector) {
    builder.AddStaticField("_container", &_container);
}

ferrox::Ref<Container> Injector::GetContainerInstance() {
    if (_container)
        return _container;
    // Stored before any registration runs, so registration code reaching the facade again gets
    // this same container.
    ferrox::Ref<Container> container = Container::New();
    _container = container;
    for (const ferrox::Ref<System::Object>& registrator : FindDefaultRegistrators())
        dynamic_cast<IRegistrator*>(registrator.Get())->Register(container.Get());
    return container;
}

namespace {
bool IsDefaultRegistrator(const ferrox::Class& cls) {
    if (cls.IsInterface() || cls.IsAbstract() || cls.generic || cls.valueType)
        return false;
    if (!ferrox::IsSubclassOf(&cls, ferrox::ClassOf<IRegistrator>()))
        return false;
    // The marker must be on the class itself; one on a base class does not count.
    return ferrox::HasAttribute(cls.attributes, ferrox::ClassOf<DefaultRegistratorAttribute>());
}

// Whether the class can be made with a constructor without parameters: it declares such a
// constructor, or none at all (the implicit one).
bool HasParameterlessConstructor(const ferrox::Class& cls) {
    if (!cls.rawFactory)
        return false;
    bool declaresAny = false;
    for (const ferrox::Method& m : cls.methods) {
        if (m.name != ".ctor")
            continue;
        if (m.ParamCount() == 0)
            return true;
        declaresAny = true;
    }
    return !declaresAny;
}
} // namespace

std::vector<ferrox::Ref<System::Object>> Injector::FindDefaultRegistrators() {
    std::vector<ferrox::Ref<System::Object>> found;
    for (ferrox::Image* image : ferrox::Images()) {
        for (const ferrox::Class& cls : image->classes) {
            if (!IsDefaultRegistrator(cls) || !HasParameterlessConstructor(cls))
                continue;
            ferrox::ObjectRef made = ferrox::NewObject(&cls);
            if (!made)
                continue;
            ferrox::ExceptionRef error;
            if (!ferrox::RunConstructor(made.Get(), &error))
                ferrox::Raise(std::move(error));
            if (dynamic_cast<IRegistrator*>(made.Get()))
                found.push_back(std::move(made));
        }
    }
    return found;
}

void Injector::ResetForTests() {
    _container.Reset();
}

} // namespace Vorn::DI
