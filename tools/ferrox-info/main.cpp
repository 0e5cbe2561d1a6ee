// ferrox-info: starts the run time, lists its compiled-in images and runs one method by name.
#include "DemoImage.h"
#include "ferrox/corlib/ClassLibrary.h"

#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/Invoke.h"
#include "ferrox/runtime/Runtime.h"
#include "ferrox/runtime/String.h"

#include <cstdio>
#include <string>

namespace {

// RunDemo opens this image as "Ferrox.Demo.dll", so the two names must change together.
const ferrox::ImageDefinition kImages[] = {
    {"Ferrox.Demo", &Tarnwick::Demo::RegisterDemoImage},
};

// A class without a parent shows "-" in the parent column.
void ListImages() {
    for (const ferrox::Image* image : ferrox::Images()) {
        std::printf("Image %s (%zu classes)\n", image->fileName.c_str(), image->classes.size());
        for (const ferrox::Class& cls : image->classes) {
            std::size_t fields = cls.fields.size();
            std::printf("  %-42s parent %-24s fields %zu, methods %zu\n", cls.FullName().c_str(),
                        cls.parent ? cls.parent->FullName().c_str() : "-", fields,
                        cls.methods.size());
        }
    }
}

// Finds the class and method by name, then constructs and invokes through the run time. Every
// failure prints to stderr and returns 1.
int RunDemo(const char* agentName) {
    const ferrox::Class* cls =
        ferrox::ClassFromName(ferrox::OpenAssembly("Ferrox.Demo.dll"), "Tarnwick.Demo", "Briefing");
    // The 1 is the number of parameters: Describe takes just the agent.
    const ferrox::Method* method = ferrox::FindMethod(cls, "Describe", 1);
    if (!cls || !method) {
        std::fprintf(stderr, "demo class or method missing\n");
        return 1;
    }
    // Creating the object does not run Ctor, which sets the agency, so the constructor is run as
    // its own step.
    ferrox::ObjectRef briefing = ferrox::NewObject(cls);
    ferrox::ExceptionRef exception;
    if (!ferrox::RunConstructor(briefing.Get(), &exception)) {
        std::fprintf(stderr, "constructor failed: %s\n",
                     ferrox::ExceptionMessage(exception.Get()).c_str());
        return 1;
    }
    // Holds the string during the call, since args carries only a bare pointer.
    ferrox::StringRef agent = ferrox::NewString(agentName);
    void* args[] = {agent.Get()};
    ferrox::ObjectRef result = ferrox::Invoke(method, briefing.Get(), args, &exception);
    if (exception) {
        std::fprintf(stderr, "%s\n", ferrox::ToUtf8(exception->ToString().Get()).c_str());
        return 1;
    }
    std::printf("Invoke Tarnwick.Demo.Briefing::Describe(\"%s\") -> \"%s\"\n", agentName,
                ferrox::ToUtf8(static_cast<System::String*>(result.Get())).c_str());
    return 0;
}

} // namespace

// Internal calls and class library registrations are added before Initialize, which receives the
// image table.
int main(int argc, char** argv) {
    ferrox::corlib::AddClassLibraryRegistrations();
    Tarnwick::Demo::RegisterDemoInternalCalls();
    if (!ferrox::Initialize("Ferrox Root Domain", kImages)) {
        std::fprintf(stderr, "Ferrox intialization failed\n");
        for (const std::string& error : ferrox::RegistrationErrors())
            std::fprintf(stderr, "  %s\n", error.c_str());
        return 1;
    }
    ferrox::SetCommandLine(argc, argv);
    std::printf("Ferrox run time started, root domain \"%s\"\n", ferrox::GetDomain()->name.c_str());
    ListImages();
    std::printf("Internal calls registered: %zu\n", ferrox::InternalCallCount());
    // The status is kept rather than returned at once, so Shutdown also runs after a failed demo,
    // when RunDemo's references are already released.
    int status = RunDemo(argc > 1 ? argv[1] : "Ada");
    std::printf("%s", ferrox::Shutdown().c_str());
    return status;
}
