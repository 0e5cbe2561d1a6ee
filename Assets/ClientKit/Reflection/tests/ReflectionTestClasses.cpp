/*
 * Sets up the runtime for the type tests. RegisterDefinitions puts the open generics into the core
 * library image, and RegisterAll closes IHolder over int and registers the test classes in
 * "Vorn.Game". Both hand their interface records to the tests through two globals, and the
 * constants at the end hook them in during static initialization.
 */
#include "ReflectionTestClasses.h"

#include "ClientKit/Reflection/TypeProvider.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace Vorn::ClientKit::Reflection::Tests {

const ferrox::Class* g_IHolderDefinition = nullptr;
const ferrox::Class* g_IHolderOfInt = nullptr;

FERROX_DESCRIBE(StringHolder) {}
// Reads the global when it runs, so g_IHolderOfInt has to be set before this class is described.
FERROX_DESCRIBE(IntHolderBase) {
    builder.AddInterface(g_IHolderOfInt);
}
FERROX_DESCRIBE(IntHolderDerived) {}
FERROX_DESCRIBE(IIntHolderFamily) {
    builder.AddInterface(g_IHolderOfInt);
}
// Lists only the extending interface; IHolder<int> is reached through that one's own interfaces.
FERROX_DESCRIBE(IntHolderByFamily) {
    builder.AddInterface(ferrox::ClassOf<IIntHolderFamily>());
}
FERROX_DESCRIBE(Alpha) {}
FERROX_DESCRIBE(Beta) {}
FERROX_DESCRIBE(OtherAlpha) {}

namespace TARNWICK_TEST_UNIT {

// Generic definitions live in the core-library image, beside their constructed classes.
void RegisterDefinitions(ferrox::Image& corlib) {
    ferrox::corlib::RegisterGenericDefinition(corlib, "Tests.Generic", "Holder`1");
    ferrox::Class& iface =
        ferrox::corlib::RegisterGenericDefinition(corlib, "Tests.Generic", "IHolder`1");
    // IsA collects interfaces only when the definition reports itself as one, so this flag decides
    // whether IHolder`1 can be matched through them.
    iface.flags |= ferrox::kClassInterface;
    g_IHolderDefinition = &iface;
}

void RegisterAll(ferrox::Image& image) {
    // Namespace and name repeat those of the open definition; the tests expect this closed class
    // to lead back to it.
    ferrox::corlib::ClosedClassSpec spec;
    spec.ns = "Tests.Generic";
    spec.name = "IHolder`1";
    spec.instanceSize = 16;
    spec.describe = [](ferrox::ClassBuilder& builder) {
        builder.AddFlags(ferrox::kClassInterface | ferrox::kClassAbstract);
    };
    spec.args = {ferrox::corlib::TypeArgClassOf<std::int32_t>()};
    g_IHolderOfInt = ferrox::corlib::MakeClosedClass(spec);

    RegisterReflectionClasses(image);
    ferrox::RegisterClass<StringHolder>(image, "Tests.Types");
    ferrox::RegisterClass<IntHolderBase>(image, "Tests.Types");
    ferrox::RegisterClass<IntHolderDerived>(image, "Tests.Types");
    ferrox::RegisterInterface<IIntHolderFamily>(image, "Tests.Types");
    ferrox::RegisterClass<IntHolderByFamily>(image, "Tests.Types");
    // The namespace test expects Alpha and Beta to be loaded before the clash, so OtherAlpha stays
    // last.
    ferrox::RegisterClass<Alpha>(image, "Tests.Alias.One");
    ferrox::RegisterClass<Beta>(image, "Tests.Alias.OneMore");
    // The last argument replaces the short name, giving two classes called "Alpha" in different
    // namespaces.
    ferrox::RegisterClass<OtherAlpha>(image, "Tests.Alias.Two", "Alpha");
}

const bool kDefinitionsAdded = (ferrox::AddCorlibRegistration(&RegisterDefinitions), true);
const auto* const kRuntime = ferrox::harness::AddRuntimeEnvironment(
    {{"Vorn.Game", &RegisterAll}}, ferrox::harness::ClassLibrary::CoreAndServices);

} // namespace TARNWICK_TEST_UNIT
} // namespace Vorn::ClientKit::Reflection::Tests
