#include "Foundation/Plexa/Collections/Generic/LinqList.h"

#include "ferrox/runtime/Runtime.h"

namespace Vorn::Plexa::Collections::Generic::detail {

const char kCollectionsNamespace[] = "Vorn.Plexa.Collections.Generic";

namespace {
// A closed LinqList`1 / LinqDictionary`2 finds its open definition by name in the core-library
// image; without it the class has no definition or type arguments, and reflection (the
// serializers' list and dictionary forms) cannot tell what it holds.
void RegisterGenericDefinitions(ferrox::Image& corlib) {
    for (const char* name : {"LinqList`1", "LinqDictionary`2"})
        ferrox::corlib::RegisterGenericDefinition(corlib, kCollectionsNamespace, name);
}
const bool kDefinitionsAdded = (ferrox::AddCorlibRegistration(&RegisterGenericDefinitions), true);
} // namespace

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
