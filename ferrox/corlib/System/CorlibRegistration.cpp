/*
 * Passes one image through the class library's registration functions one after another, so
 * classes enter it in the order of the calls.
 */
#include "ferrox/corlib/System/CorlibRegistration.h"

#include "ferrox/corlib/System/Collections/CollectionRegistration.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"
#include "ferrox/corlib/System/Collections/Iterator.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Reflection/ReflectionRegistration.h"
#include "ferrox/corlib/System/Text/StringBuilder.h"
#include "ferrox/corlib/System/ValueRegistration.h"

namespace ferrox::corlib {

void RegisterCoreClasses(Image& image) {
    RegisterExceptionClasses(image);
    RegisterCollectionInterfaces(image);
    // Iterator implements IEnumerator, and the collection interfaces have been registered by this
    // point.
    RegisterIteratorClasses(image);
    RegisterDelegateClasses(image);
    RegisterCollectionClasses(image);
    RegisterStringBuilderClasses(image);
    RegisterValueClasses(image);
    RegisterReflectionClasses(image);
}

} // namespace ferrox::corlib
