/*
 * Turns a ready request into an operation and, if asked, sends it. The response class is found by
 * name through the service message table, and requests without such a pair are offered to
 * MakeSessionRequestOperation. SendRequestUnreported lets errors reach its caller, while
 * SendRequest logs them and returns null.
 */
#include "Vornon/Api/VornonRequests.h"

#include "Vornon/Client/VornonClient.h"
#include "Vornon/Messages/Generated/DocumentMessages.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/Exception.h"
#include "ferrox/runtime/Threads.h"

#include <map>
#include <string>

namespace Vorn::Vornon {

namespace {

// The index is built on the first call and then reused. It stores pointers to the rows, so the
// table must stay in place; if two rows share a name, the first one is kept.
const ServiceMessageRow* RowByName(const std::string& name) {
    static const std::map<std::string, const ServiceMessageRow*> byName = [] {
        std::map<std::string, const ServiceMessageRow*> table;
        for (const ServiceMessageRow& row : ServiceMessageRows())
            table.emplace(row.name, &row);
        return table;
    }();
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

constexpr std::string_view kRequestSuffix = "Request";

// The document reads and writes carry whole documents and wait longer when sent with a
// callback alone; the two deletes wait the usual time.
bool ReadsOrWritesADocument(const ferrox::Class* cls) {
    return cls == ferrox::ClassOf<GetDocumentByIdRequest>() ||
           cls == ferrox::ClassOf<GetDocumentsRequest>() ||
           cls == ferrox::ClassOf<SetDocumentByIdRequest>() ||
           cls == ferrox::ClassOf<SetDocumentRequest>();
}

} // namespace

// Swaps the name's ending: a row named GetDocumentsRequest (19 characters) is cut by 7 to
// GetDocuments and looked up as GetDocumentsResponse. The result is null for a null class, a class
// without a row, a name with another ending or a missing response row.
const ferrox::Class* ResponseClassOf(const ferrox::Class* requestClass) {
    const ServiceMessageRow* row = requestClass ? FindServiceMessageRow(requestClass) : nullptr;
    if (!row)
        return nullptr;
    std::string name = row->name;
    if (!name.ends_with(kRequestSuffix))
        return nullptr;
    name.resize(name.size() - kRequestSuffix.size());
    const ServiceMessageRow* response = RowByName(name + "Response");
    return response ? response->cls() : nullptr;
}

// Never returns null for a service request: a null request, or one that neither lookup knows,
// raises an argument exception.
ferrox::Ref<VornonMessage> MakeRequestOperation(ferrox::Ref<AbstractVornonMessage> request) {
    if (!request)
        ferrox::RaiseArgument("A request operation needs a request");
    const ferrox::Class* responseClass = ResponseClassOf(request->GetClass());
    if (!responseClass) {
        if (ferrox::Ref<VornonMessage> session = MakeSessionRequestOperation(request))
            return session;
        ferrox::RaiseArgument("Not a service request: " + request->GetClass()->name);
    }
    // Read before the request is moved into Make, after which this reference no longer holds it.
    const bool document = ReadsOrWritesADocument(request->GetClass());
    ferrox::Ref<VornonMessage> operation =
        VornonMessage::Make(std::move(request), responseClass, [](System::Object& message) {
            return FirstMissingField(&message).empty();
        });
    // With a callback alone, a document read or write waits 35 seconds where other requests wait
    // the current timeout, 7.5 by default. A time given by the caller does not use this setting.
    if (document)
        operation->SetCallbackSendTimeout(VornonMessage::DEFAULT_DOCUMENT_TIMEOUT);
    return operation;
}

// For callers that handle errors themselves: exceptions from making or sending the operation pass
// through.
ferrox::Ref<VornonMessage> SendRequestUnreported(ferrox::Ref<AbstractVornonMessage> request,
                                                 VornonMessage::OnResponse deleg,
                                                 std::optional<float> timeoutInSeconds) {
    ferrox::Ref<VornonMessage> operation = MakeRequestOperation(std::move(request));
    VornonInternal::SendByRules(*operation, std::move(deleg), timeoutInSeconds);
    return operation;
}

// Callers must test the result, because null is how a failure to make or send the request shows
// here.
ferrox::Ref<VornonMessage> SendRequest(ferrox::Ref<AbstractVornonMessage> request,
                                       VornonMessage::OnResponse deleg,
                                       std::optional<float> timeoutInSeconds) {
    // The error is logged with the call stack where it was caught; its own frames follow in
    // the report. A native fault (a C++ callback's) is reported as a System.Exception.
    try {
        return SendRequestUnreported(std::move(request), std::move(deleg), timeoutInSeconds);
    } catch (const ferrox::ScriptException& e) {
        VornonClient::Instance()->ExceptionDetailsToErrorLog(e.Get(), ferrox::CurrentStackTrace());
        return {};
    } catch (const std::exception& e) {
        // The error log takes a script exception object, so the native error's text is put into a
        // new one.
        ferrox::ExceptionRef wrapped =
            ferrox::CreateException(ferrox::ClassOf<System::Exception>(), e.what());
        VornonClient::Instance()->ExceptionDetailsToErrorLog(wrapped.Get(),
                                                             ferrox::CurrentStackTrace());
        return {};
    }
}

} // namespace Vorn::Vornon
