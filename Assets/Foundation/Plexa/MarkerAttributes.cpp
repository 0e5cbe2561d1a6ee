/*
 * Holds the runtime descriptions of the marker attribute classes, plus two small functions that
 * raise the array errors for a bad index and a null array. Most descriptions are empty because
 * those classes declare no fields.
 */
#include "Foundation/Plexa/MarkerAttributes.h"

#include "Foundation/Plexa/Arrays.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Plexa {
FERROX_DESCRIBE(JavaCaptureType) {}

namespace detail {
void ThrowArrayIndex() {
    ferrox::Throw<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
}
void ThrowArrayNull() {
    ferrox::corlib::ThrowArgumentNull("array");
}
} // namespace detail
} // namespace Vorn::Plexa

namespace Vorn::Plexa::Meta {
FERROX_DESCRIBE(JavaMutable) {}
} // namespace Vorn::Plexa::Meta

namespace Vorn::Plexa::Meta::Mapping {
FERROX_DESCRIBE(JavaClass) {}
FERROX_DESCRIBE(JavaImport) {}
FERROX_DESCRIBE(JavaMethodArgumet) {}
FERROX_DESCRIBE(JavaOperator) {}
FERROX_DESCRIBE(JavaProperty) {}
FERROX_DESCRIBE(JavaReturnType) {}
// The field list expanded here also declares the members in the class, so a field added to that
// list reaches both.
FERROX_DESCRIBE(JavaMethod) {
    VORN_JAVA_METHOD_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, set_Invocation);
}
} // namespace Vorn::Plexa::Meta::Mapping
