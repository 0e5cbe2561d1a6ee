/*
 * Implements the three script constructors of the exception and describes them to the run time;
 * each stores the same result code, and only the one without arguments supplies a message text.
 */
#include "engine-api/Application/OndraException.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

void OndraException::Ctor() {
    m_message = ferrox::NewString("A Ondra Runtime error occurred!");
    m_HResult = Result;
}

void OndraException::CtorWithMessage(System::String* message) {
    m_message = ferrox::StringRef(message);
    m_HResult = Result;
}

void OndraException::CtorWithInner(System::String* message, System::Exception* innerException) {
    m_message = ferrox::StringRef(message);
    m_innerException = ferrox::ExceptionRef(innerException);
    m_HResult = Result;
}

FERROX_DESCRIBE(OndraException) {
    ONDRA_EXCEPTION_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&OndraException::Ctor>();
    // Both overloads are registered under the script name for constructors and differ by their
    // parameters.
    builder.Def<&OndraException::CtorWithMessage>(".ctor");
    builder.Def<&OndraException::CtorWithInner>(".ctor");
    FERROX_METHOD(builder, get_HResult);
}

} // namespace OndraEngine
