/*
 * Describes the listener classes and their methods to the script runtime, so that events can find
 * them by name, and registers them in an image.
 */
#include "EventTestClasses.h"

#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace apitest {

// A named function, because ListenerBase makes it a friend; that lets it take the address of the
// private Hidden.
void DescribeListenerBase(ferrox::ClassBuilder& builder) {
    builder.Def<&ListenerBase::Hidden>("Hidden");
}
FERROX_DESCRIBE(ListenerBase) {
    DescribeListenerBase(builder);
}
FERROX_DESCRIBE(Listener) {
    FERROX_METHOD(builder, First);
    FERROX_METHOD(builder, Second);
    FERROX_METHOD(builder, Count);
    FERROX_METHOD(builder, Boxed);
    FERROX_METHOD(builder, Scale);
    FERROX_METHOD(builder, Named);
    FERROX_METHOD(builder, Flag);
    FERROX_METHOD(builder, Take);
    FERROX_METHOD(builder, TakeListener);
    FERROX_METHOD(builder, Amount);
    FERROX_METHOD(builder, Raise);
}

void RegisterEventTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ListenerBase>(image, "ApiTest");
    ferrox::RegisterClass<Listener>(image, "ApiTest");
}

} // namespace apitest
