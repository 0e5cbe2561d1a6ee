#include "Foundation/Plexa/Collections/Generic/LinqList.h"

namespace Vorn::Plexa::Collections::Generic::detail {

void ThrowComparisonFailed(ferrox::ExceptionRef inner) {
    ferrox::Raise(
        ferrox::corlib::MakeException(ferrox::ClassOf<System::InvalidOperationException>(),
                                      "Comparison threw an exception.", std::move(inner)));
}

void ThrowNoMatch() {
    ferrox::corlib::ThrowInvalidOperation("Sequence contains no matching element");
}

void ThrowWrongItemType() {
    ferrox::RaiseArgument("The value is not of the list's item type.");
}

} // namespace Vorn::Plexa::Collections::Generic::detail
