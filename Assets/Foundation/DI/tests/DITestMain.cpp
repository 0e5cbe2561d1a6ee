/*
 * Backs the container tests: it describes the test classes to the ferrox runtime, registers them
 * in one image and gives the registrators bodies that leave traces in a shared log. The fixture's
 * SetUp calls EnsureRuntime, which starts the runtime with that image. Asking the injector for its
 * container after a reset then runs the marked registrators, and the test checks the log and the
 * tag of the resolved object.
 */
#include "DITestClasses.h"

#include "Foundation/DI/DIRegistration.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/testing/RuntimeEnvironment.h"

namespace Vorn::DI::Tests {

// SetUp clears only the dispose log, so a test that compares this one clears it first.
std::vector<std::string> g_RegistrationLog;
std::vector<std::string> g_DisposeLog;

FERROX_DESCRIBE(Service) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
}
FERROX_DESCRIBE(Other) {}
FERROX_DESCRIBE(FirstRegistration) {
    builder.AddInterface(ferrox::ClassOf<IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DefaultRegistratorAttribute>());
}
FERROX_DESCRIBE(SecondRegistration) {
    builder.AddInterface(ferrox::ClassOf<IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DefaultRegistratorAttribute>());
}
// Adds neither interface nor marker of its own; an "inherited" entry in the log would show that
// the base's marker had counted.
FERROX_DESCRIBE(InheritedMarkerRegistration) {}
FERROX_DESCRIBE(UnmarkedRegistration) {
    builder.AddInterface(ferrox::ClassOf<IRegistrator>());
}
FERROX_DESCRIBE(NeedsArgumentRegistration) {
    builder.AddInterface(ferrox::ClassOf<IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DefaultRegistratorAttribute>());
    builder.Def<&NeedsArgumentRegistration::Ctor>(".ctor");
}

// The counter reveals a second disposal of the same service, and the label in the shared log gives
// the order across services.
void Service::Dispose() {
    ++disposed;
    g_DisposeLog.push_back(label);
}

void FirstRegistration::Register(Container* c) {
    g_RegistrationLog.push_back("first");
    // Reaching the facade again from a registration gives the same container.
    EXPECT_EQ(Injector::GetContainerInstance().Get(), c);
    c->Register<Other>(ferrox::NewString("who"), [](ferrox::Ref<Container>) {
        auto o = ferrox::New<Other>();
        o->tag = 1;
        return o;
    });
}
void SecondRegistration::Register(Container* c) {
    g_RegistrationLog.push_back("second");
    // Same type and key "who" as in FirstRegistration but tag 2 instead of 1, so the resolved tag
    // tells which registration won.
    c->Register<Other>(ferrox::NewString("who"), [](ferrox::Ref<Container>) {
         auto o = ferrox::New<Other>();
         o->tag = 2;
         return o;
     })->Scoped(Scope::Hierarchy);
}
void InheritedMarkerRegistration::Register(Container*) {
    g_RegistrationLog.push_back("inherited");
}
void UnmarkedRegistration::Register(Container*) {
    g_RegistrationLog.push_back("unmarked");
}
void NeedsArgumentRegistration::Register(Container*) {
    g_RegistrationLog.push_back("argument");
}

namespace {
void RegisterTestClasses(ferrox::Image& image) {
    RegisterDIClasses(image);
    ferrox::RegisterClass<Service>(image, "Vorn.DI.Tests");
    ferrox::RegisterValueType<Spot>(image, "Vorn.DI.Tests", [](ferrox::ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, Spot, x);
        FERROX_VALUE_FIELD(b, Spot, y);
    });
    ferrox::RegisterClass<Other>(image, "Vorn.DI.Tests");
    // Keep FirstRegistration ahead of SecondRegistration: the test expects the log "first",
    // "second" and tag 2.
    ferrox::RegisterClass<FirstRegistration>(image, "Vorn.DI.Tests");
    ferrox::RegisterClass<UnmarkedRegistration>(image, "Vorn.DI.Tests");
    ferrox::RegisterClass<InheritedMarkerRegistration>(image, "Vorn.DI.Tests");
    ferrox::RegisterClass<NeedsArgumentRegistration>(image, "Vorn.DI.Tests");
    ferrox::RegisterClass<SecondRegistration>(image, "Vorn.DI.Tests");
}
} // namespace

void EnsureRuntime() {
    static const ferrox::ImageDefinition images[] = {{"Vorn.Game", &RegisterTestClasses}};
    ASSERT_TRUE(ferrox::harness::RuntimeStarted(images, ferrox::harness::ClassLibrary::Core));
}

} // namespace Vorn::DI::Tests
