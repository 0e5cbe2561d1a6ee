/*
 * Gathers the codec's failures into one exception class. RethrowWrapped runs inside a catch block:
 * a JSONException passes through with its own message, anything else becomes the inner exception
 * of a new one raised by ThrowJSONException. The rest turns arrays of type objects into class
 * lists and registers the two classes with an image.
 */
#include "Json/MarlJSON/CodecGuard.h"
#include "Json/MarlJSON/JSONCodec.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "Json/Support/Values.h"

namespace Vorn::MarlJSON {

FERROX_DESCRIBE(JSONException) {}
FERROX_DESCRIBE(JSONCodec) {}

void ThrowJSONException(std::string_view message, ferrox::ExceptionRef inner) {
    ferrox::Raise(
        ferrox::corlib::MakeException(ferrox::ClassOf<JSONException>(), message, std::move(inner)));
}

namespace detail {

void RethrowWrapped() {
    try {
        try {
            // Needs an exception in flight: a bare throw outside a handler ends in std::terminate.
            throw;
        } catch (const ferrox::ScriptException&) {
            throw;
        } catch (...) {
            // Foreign C++ exceptions are converted first, so the outer handler deals with script
            // exceptions only.
            ferrox::detail::RethrowAsScriptException();
        }
    } catch (const ferrox::ScriptException& e) {
        if (ferrox::IsInstanceOf(e.Get(), ferrox::ClassOf<JSONException>()))
            throw;
        ThrowJSONException(JSONCodec::ERROR_JSON_UNHANDLED_EXCEPTION, e.GetRef());
    }
}

void ThrowUnregisteredMember(const JsonSupport::TypeInfo& owner,
                             const JsonSupport::Member& member) {
    ThrowJSONException("Class of member " + owner.fullName + "." +
                       JsonSupport::Narrow(member.name) + " is not registered with the run time");
}

} // namespace detail

std::vector<const ferrox::Class*>
ClassesOf(const ferrox::ArrayRef<ferrox::Ref<System::Type>>& types) {
    std::vector<const ferrox::Class*> classes;
    // A null array gives an empty list; entries without a class are dropped, so the result can be
    // shorter than the input.
    if (!types)
        return classes;
    classes.reserve(static_cast<std::size_t>(types.Length()));
    for (const ferrox::Ref<System::Type>& type : types)
        if (const ferrox::Class* cls = ferrox::ClassFromTypeObject(type.Get()))
            classes.push_back(cls);
    return classes;
}

void RegisterMarlJSONClasses(ferrox::Image& image) {
    ferrox::RegisterClass<JSONException>(image, "Vorn.MarlJSON");
    ferrox::RegisterClass<JSONCodec>(image, "Vorn.MarlJSON");
}

} // namespace Vorn::MarlJSON
