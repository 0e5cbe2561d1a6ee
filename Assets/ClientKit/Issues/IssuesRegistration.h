// The issues' script classes and their container services.
#pragma once

#include "ClientKit/Issues/ExceptionsFilter.h"

namespace ferrox {
class Image;
}
namespace Vorn::DI {
class Container;
}

namespace Vorn::ClientKit::Issues {

void RegisterIssuesClasses(ferrox::Image& image);

// The one IIssueDispatcher, built with the dialog commands registered as
// "openFatalErrorDialogCommand" and "openNetworkErrorDialogCommand", and the IssueFactory, which
// resolves a new Issue registered under the given name (the catalogue's).
void RegisterIssueServices(DI::Container* container);

} // namespace Vorn::ClientKit::Issues
