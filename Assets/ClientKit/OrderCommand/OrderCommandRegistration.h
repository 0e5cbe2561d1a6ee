// The order command's script classes and its factory in the container.
#pragma once

namespace ferrox {
class Image;
}
namespace Vorn::DI {
class Container;
}

namespace Vorn::ClientKit::Orders {

// OrderCGSRequestParameters, OrderCGSRequest, OrderCGSResponse, OrderCGSCommand.
void RegisterOrderCommandClasses(ferrox::Image& image);

// OrderCGSCommandFactory, scoped to the container hierarchy. Every call of the factory resolves
// afresh: the string "mainCgsId", IVornOnPort, ClientVersion, ITimer, ISerializer,
// IIssueDispatcher, IssueFactory, the ResyncFactory "resync", the unnamed
// IFileOrderReponseLogger and the InvalidVersionHandler "resyncVersion"; its resynchronisation
// callback resolves the ResyncClient when called and calls it.
void RegisterOrderCommandServices(DI::Container* container);

} // namespace Vorn::ClientKit::Orders
