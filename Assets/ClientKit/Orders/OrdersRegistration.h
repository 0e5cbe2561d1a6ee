// The orders' script classes: loggers, state patches and client pushes, orders and responses,
// the pipeline, targets, contexts, immediate-operation types, the executor and the hooks.
#pragma once

namespace ferrox {
class Image;
}

namespace Vorn::ClientKit::Orders {

void RegisterOrdersClasses(ferrox::Image& image);

} // namespace Vorn::ClientKit::Orders
