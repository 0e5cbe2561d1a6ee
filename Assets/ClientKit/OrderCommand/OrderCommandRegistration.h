// The order command's script classes and its factory in the container.
#pragma once

#include "Foundation/DI/Interfaces.h"

namespace ferrox {
class Image;
}

namespace Vorn::ClientKit::Orders {

// The default registration class of the order command: the container runs it once, at its
// first use (it registers the factory below).
class OrderCGSCommandRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(OrderCGSCommandRegistration, System::Object)
public:
    OrderCGSCommandRegistration() = default;
    void Register(DI::Container* container) override;
};

// OrderCGSRequestParameters, OrderCGSRequest, OrderCGSResponse, OrderCGSCommand,
// OrderCGSCommandRegistration.
void RegisterOrderCommandClasses(ferrox::Image& image);

// OrderCGSCommandFactory, scoped to the container hierarchy. Every call of the factory resolves
// afresh: the string "mainCgsId", IVornOnPort, ClientVersion, ITimer, ISerializer,
// IIssueDispatcher, IssueFactory, the ResyncFactory "resync", the unnamed
// IFileOrderReponseLogger and the InvalidVersionHandler "resyncVersion"; its resynchronisation
// callback resolves the ResyncClient when called and calls it.
void RegisterOrderCommandServices(DI::Container* container);

} // namespace Vorn::ClientKit::Orders
