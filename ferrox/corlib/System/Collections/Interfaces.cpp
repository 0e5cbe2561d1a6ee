#include "ferrox/corlib/System/Collections/Interfaces.h"

#include "ferrox/runtime/MethodThunk.h"

namespace System {
FERROX_DESCRIBE(IDisposable) {
    FERROX_METHOD(builder, Dispose);
}
} // namespace System

namespace System::Collections {

FERROX_DESCRIBE(IEnumerator) {
    FERROX_METHOD(builder, MoveNext);
    FERROX_METHOD(builder, get_Current);
    FERROX_METHOD(builder, Reset);
}
FERROX_DESCRIBE(IEnumerable) {
    FERROX_METHOD(builder, GetEnumerator);
}
FERROX_DESCRIBE(ICollection) {
    builder.AddInterface(ferrox::ClassOf<IEnumerable>());
    FERROX_METHOD(builder, get_Count);
}
FERROX_DESCRIBE(IList) {
    builder.AddInterface(ferrox::ClassOf<ICollection>());
    builder.Def<&IList::GetItemObject>("get_Item");
    builder.Def<&IList::SetItemObject>("set_Item");
    builder.Def<&IList::AddObject>("Add");
    FERROX_METHOD(builder, Clear);
    FERROX_METHOD(builder, RemoveAt);
}
FERROX_DESCRIBE(IDictionaryEnumerator) {
    builder.AddInterface(ferrox::ClassOf<IEnumerator>());
    FERROX_METHOD(builder, get_Key);
    FERROX_METHOD(builder, get_Value);
}
FERROX_DESCRIBE(IDictionary) {
    builder.AddInterface(ferrox::ClassOf<ICollection>());
    builder.Def<&IDictionary::GetItemObject>("get_Item");
    builder.Def<&IDictionary::SetItemObject>("set_Item");
    builder.Def<&IDictionary::AddObject>("Add");
    builder.Def<&IDictionary::ContainsObject>("Contains");
    builder.Def<&IDictionary::RemoveObject>("Remove");
    FERROX_METHOD(builder, Clear);
    builder.Def<&IDictionary::GetDictionaryEnumerator>("GetEnumerator");
}
FERROX_DESCRIBE(IComparer) {
    FERROX_METHOD(builder, Compare);
}
FERROX_DESCRIBE(IEqualityComparer) {
    builder.Def<&IEqualityComparer::EqualsObjects>("Equals");
    builder.Def<&IEqualityComparer::GetHashCodeOf>("GetHashCode");
}

} // namespace System::Collections

namespace ferrox::corlib {

void RegisterCollectionInterfaces(Image& image) {
    using namespace System::Collections;
    RegisterInterface<System::IDisposable>(image, "System");
    RegisterInterface<IEnumerator>(image, "System.Collections");
    RegisterInterface<IEnumerable>(image, "System.Collections");
    RegisterInterface<ICollection>(image, "System.Collections");
    RegisterInterface<IList>(image, "System.Collections");
    RegisterInterface<IDictionaryEnumerator>(image, "System.Collections");
    RegisterInterface<IDictionary>(image, "System.Collections");
    RegisterInterface<IComparer>(image, "System.Collections");
    RegisterInterface<IEqualityComparer>(image, "System.Collections");
}

} // namespace ferrox::corlib
