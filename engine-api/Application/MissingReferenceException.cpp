/*
 * Gives the exception its default message and result code when a script constructs it, and
 * describes its field, constructor and result getter to the run time.
 */
#include "engine-api/Application/MissingReferenceException.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

void MissingReferenceException::Ctor() {
    m_message = ferrox::NewString("A Ondra Runtime error occurred!");
    m_HResult = Result;
}

FERROX_DESCRIBE(MissingReferenceException) {
    ONDRA_MISSING_REFERENCE_FIELDS(FERROX_RECORD_FIELD)
    builder.Constructor<&MissingReferenceException::Ctor>();
    FERROX_METHOD(builder, get_HResult);
}

} // namespace OndraEngine
