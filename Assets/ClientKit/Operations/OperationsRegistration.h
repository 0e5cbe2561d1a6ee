// The client operations' script classes.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::ClientKit::Operations {

// The status and result enumerations, the operation interfaces, DelegateOperation,
// EmptyOperation, OperationSet, then ITimeProvider and PlayTimeOffline.
void RegisterOperationsClasses(ferrox::Image& image);

} // namespace Vorn::ClientKit::Operations
