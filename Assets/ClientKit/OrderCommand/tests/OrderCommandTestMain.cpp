/*
 * Hands the backend test runtime, during static initialization, a callback that registers the
 * order command's classes and then the order test classes.
 */
#include "BackendWorld.h"
#include "OrderTestClasses.h"

#include "ClientKit/OrderCommand/OrderCommandRegistration.h"

namespace {
void RegisterOrderCommandTestClasses(ferrox::Image& image) {
    Vorn::ClientKit::Orders::RegisterOrderCommandClasses(image);
    Vorn::ClientKit::Orders::Tests::RegisterOrderTestClasses(image);
}
const bool kRuntime =
    (Vorn::ClientKit::Testing::AddBackendRuntime(&RegisterOrderCommandTestClasses), true);
} // namespace
