#include "Vornon/Facade/GuardedCall.h"

#include "Vornon/Client/VornonClient.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Threads.h"

namespace Vorn::Vornon {

std::string GuardedCallFrames(const System::Exception* exception) {
    FERROX_FRAME();
    std::string frames;
    if (exception) {
        ferrox::StringRef own = exception->get_StackTrace();
        frames = own ? own->ToUtf8() : std::string();
    }
    if (!frames.empty() && frames.back() != '\n')
        frames += '\n';
    const std::string current = ferrox::CurrentStackTrace();
    const std::size_t innermost = current.find('\n');
    if (innermost != std::string::npos)
        frames += current.substr(innermost + 1);
    return frames;
}

void ReportGuardedException(ferrox::ExceptionRef exception) {
    const std::string frames = GuardedCallFrames(exception.Get());
    VornonClient::Instance()->OnNonVornonException(std::move(exception), frames);
}

void ReportGuardedException(const std::exception& failure) {
    ReportGuardedException(
        ferrox::CreateException(ferrox::ClassOf<System::Exception>(), failure.what()));
}

} // namespace Vorn::Vornon
