#include "ferrox/corlib/System/Collections/Interfaces.h"

#include "ferrox/runtime/MethodThunk.h"

namespace System {
FERROX_DESCRIBE(IDisposable) {
    builder.Def<&IDisposable::Dispose>("Dispose");
}
} // namespace System

namespace System::Collections {

FERROX_DESCRIBE(IEnumerator) {
    builder.Def<&IEnumerator::MoveNext>("MoveNext");
    builder.Def<&IEnumerator::get_Current>("get_Current");
    builder.Def<&IEnumerator::Reset>("Reset");
}
FERROX_DESCRIBE(IEnumerable) {
    builder.Def<&IEnumerable::GetEnumerator>("GetEnumerator");
}
FERROX_DESCRIBE(ICollection) {
    builder.AddInterface(ferrox::ClassOf<IEnumerable>());
    builder.Def<&ICollection::get_Count>("get_Count");
}
FERROX_DESCRIBE(IList) {
    builder.AddInterface(ferrox::ClassOf<ICollection>());
    builder.Def<&IList::GetItemObject>("get_Item");
    builder.Def<&IList::SetItemObject>("set_Item");
    builder.Def<&IList::AddObject>("Add");
    builder.Def<&IList::Clear>("Clear");
    builder.Def<&IList::RemoveAt>("RemoveAt");
}
FERROX_DESCRIBE(IDictionaryEnumerator) {
    builder.AddInterface(ferrox::ClassOf<IEnumerator>());
    builder.Def<&IDictionaryEnumerator::get_Key>("get_Key");
    builder.Def<&IDictionaryEnumerator::get_Value>("get_Value");
}
FERROX_DESCRIBE(IDictionary) {
    builder.AddInterface(ferrox::ClassOf<ICollection>());
    builder.Def<&IDictionary::GetItemObject>("get_Item");
    builder.Def<&IDictionary::SetItemObject>("set_Item");
    builder.Def<&IDictionary::AddObject>("Add");
    builder.Def<&IDictionary::ContainsObject>("Contains");
    builder.Def<&IDictionary::RemoveObject>("Remove");
    builder.Def<&IDictionary::Clear>("Clear");
    builder.Def<&IDictionary::GetDictionaryEnumerator>("GetEnumerator");
}
FERROX_DESCRIBE(IComparer) {
    builder.Def<&IComparer::Compare>("Compare");
}
FERROX_DESCRIBE(IEqualityComparer) {
    builder.Def<&IEqualityComparer::EqualsObjects>("Equals");
    builder.Def<&IEqualityComparer::GetHashCodeOf>("GetHashCode");
}

} // namespace System::Collections

namespace ferrox::corlib {

void RegisterCollectionInterfaces(Image& image) {
    using namespace System::Collections;
    RegisterInterface<System::IDisposable>(image, "System", "IDisposable");
    RegisterInterface<IEnumerator>(image, "System.Collections", "IEnumerator");
    RegisterInterface<IEnumerable>(image, "System.Collections", "IEnumerable");
    RegisterInterface<ICollection>(image, "System.Collections", "ICollection");
    RegisterInterface<IList>(image, "System.Collections", "IList");
    RegisterInterface<IDictionaryEnumerator>(image, "System.Collections", "IDictionaryEnumerator");
    RegisterInterface<IDictionary>(image, "System.Collections", "IDictionary");
    RegisterInterface<IComparer>(image, "System.Collections", "IComparer");
    RegisterInterface<IEqualityComparer>(image, "System.Collections", "IEqualityComparer");
}

} // namespace ferrox::corlib
