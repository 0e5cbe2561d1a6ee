/*
 * Brings up the script runtime with the images compiled into the tool and writes their classes out
 * as text. StartScriptRuntime must succeed before DumpScriptClasses, which reads the images the
 * runtime holds, and StopScriptRuntime ends the sequence. The dump first resolves the types that
 * fields and methods mention, because doing so can add classes, and then walks images and classes
 * in their stored order.
 */
#include "ScriptClasses.h"

#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Compression/Lz4Encoder.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Manifest/GameManifest.h"
#include "ClientKit/Notifications/NotificationsRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Reflection/TypeProvider.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Logging/LoggingRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/State/StateRegistration.h"
#include "engine-api/Registration/EngineScriptClasses.h"
#include "ferrox/corlib/ClassLibrary.h"
#include "ferrox/runtime/Runtime.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <cstdio>
#include <vector>

namespace {

// The game libraries share one image, registered in dependency order (bases first).
void RegisterGameImage(ferrox::Image& image) {
    // The dump follows registration order, so moving a call here also moves that library's classes
    // in the output, besides risking a class being registered before its base.
    Vorn::Plexa::RegisterPlexaClasses(image);
    Vorn::DI::RegisterDIClasses(image);
    Vorn::Diagnostics::RegisterLoggingClasses(image);
    Vorn::JSON::RegisterJSONClasses(image);
    Vorn::MarlJSON::RegisterMarlJSONClasses(image);
    Vorn::ClientKit::Compression::RegisterCompressionClasses(image);
    Vorn::ClientKit::Common::RegisterClientKitCommonClasses(image);
    Vorn::ClientKit::Reference::RegisterReferenceClasses(image);
    Vorn::ClientKit::Common::RegisterTimerClasses(image);
    Vorn::ClientKit::Operations::RegisterOperationsClasses(image);
    Vorn::ClientKit::Issues::RegisterIssuesClasses(image);
    Vorn::ClientKit::Orders::RegisterOrdersClasses(image);
    Vorn::ClientKit::Notifications::RegisterNotificationsClasses(image);
    Assets::Scripts::Model::RegisterManifestClasses(image);
    Vorn::ClientKit::Reflection::RegisterReflectionClasses(image);
    Vorn::Tarnwick::Game::Model::RegisterModelClasses(image);
    Vorn::Tarnwick::Game::Model::State::RegisterStateClasses(image);
}

// Each entry pairs an image's name with the function that fills it. The engine's image stands
// ahead of the game's, and the dump lists images in start order.
const ferrox::ImageDefinition kImages[] = {
    {"OndraEngine", &OndraEngine::RegisterEngineScriptClasses},
    {"Vorn.Game", &RegisterGameImage},
};

std::string Hex(std::uint32_t value) {
    // Sixteen bytes are enough: "0x", at most eight digits and the terminator take eleven. A value
    // of 22 gives "0x16".
    char text[16];
    std::snprintf(text, sizeof(text), "0x%x", value);
    return text;
}

std::string TypeText(const ferrox::Type& type) {
    std::string text = ferrox::TypeName(type);
    // Weakness is a flag beside the type, not part of the name TypeName returns, so it is added
    // here to keep weak and strong references apart in the dump.
    if (type.weak)
        text += " (weak)";
    return text;
}

// Type classes are read lazily and generic instances get their records on first request, so
// reading every type may add classes to any image. Resolve them all before printing so that
// the dump does not depend on the order it reads them in.
void ResolveEveryType() {
    // Starts true so that the first pass runs; a pass that sees no image grow during its own walk
    // ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (const ferrox::Image* image : ferrox::Images()) {
            const std::size_t before = image->classes.size();
            // Walks by index and reads size() again at each step, because the calls below can
            // append to this same list. Classes added on the way are visited in the same pass,
            // while an iterator could be invalidated by the growth.
            for (std::size_t i = 0; i < image->classes.size(); ++i) {
                const ferrox::Class& cls = image->classes[i];
                // The results are dropped: the calls matter for the class records they create
                // while resolving.
                for (const ferrox::Field& field : cls.fields)
                    (void)field.type.GetClassOrElementClass();
                for (const ferrox::Method& method : cls.methods) {
                    (void)method.returnType.GetClassOrElementClass();
                    for (const ferrox::Type& param : method.params)
                        (void)param.GetClassOrElementClass();
                }
            }
            // Keeps growth seen in an earlier image. An image going from 10 to 12 classes here
            // causes another pass over all of them.
            grew = grew || image->classes.size() != before;
        }
    }
}

void DumpClass(const ferrox::Class& cls, std::string& out) {
    out += "class " + cls.FullName() + " parent " +
           (cls.parent ? cls.parent->FullName() : std::string("-")) + " size " +
           std::to_string(cls.instanceSize);
    // A value type prints two sizes, the instance size above and its own value size here.
    if (cls.valueType)
        out += " value " + std::to_string(cls.valueSize);
    out += " flags " + Hex(cls.flags);
    if (cls.isEnum)
        out += " enum " + TypeText(cls.enumBaseType);
    if (cls.generic)
        out += " generic";
    if (cls.genericParameter)
        out += " generic-parameter";
    out += '\n';
    // An interface entry can be null; it is printed as a placeholder so the line is kept.
    for (const ferrox::Class* iface : cls.interfaces)
        out += "  interface " + (iface ? iface->FullName() : std::string("<unknown>")) + '\n';
    // Instance fields come before the methods with their offsets; statics wait for the second loop
    // over the same list, which prints no offset.
    for (const ferrox::Field& field : cls.fields) {
        if (!field.IsStatic())
            out += "  field " + field.name + " +" + std::to_string(field.offset) + ' ' +
                   TypeText(field.type) + " flags " + Hex(field.flags) + '\n';
    }
    for (const ferrox::Method& method : cls.methods) {
        out += "  method " + method.name + " flags " + Hex(method.flags) + " (";
        for (std::size_t i = 0; i < method.params.size(); ++i)
            out += (i ? ", " : "") + TypeText(method.params[i]);
        out += ")";
        // An open generic method ends after its parameter list, without a return type.
        if (!method.IsOpenGeneric())
            out += " -> " + TypeText(method.returnType);
        out += '\n';
    }
    for (const ferrox::Field& field : cls.fields) {
        if (field.IsStatic())
            out += "  static " + field.name + ' ' + TypeText(field.type) + " flags " +
                   Hex(field.flags) + '\n';
    }
}

} // namespace

bool StartScriptRuntime(std::string& error) {
    ferrox::corlib::AddClassLibraryRegistrations();
    // On success `error` is left as the caller passed it; only a failure overwrites it.
    if (ferrox::Initialize("Ferrox Root Domain", kImages))
        return true;
    error = "ferrox::Initialize failed";
    // Adds each registration error on an indented line of its own, under the general message.
    for (const std::string& line : ferrox::RegistrationErrors())
        error += "\n  " + line;
    return false;
}

std::string DumpScriptClasses() {
    // Has to precede the loop below, which prints each image's class count ahead of its classes.
    ResolveEveryType();
    std::string out;
    for (const ferrox::Image* image : ferrox::Images()) {
        out +=
            "image " + image->name + " (" + std::to_string(image->classes.size()) + " classes)\n";
        for (const ferrox::Class& cls : image->classes)
            DumpClass(cls, out);
    }
    return out;
}

void StopScriptRuntime() {
    (void)ferrox::Shutdown();
}
