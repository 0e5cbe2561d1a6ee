/*
 * Posts profiler records as web forms, one request per record. A store first turns its address
 * into plain text and returns without posting if that text fails the http check. Otherwise it
 * flattens each record into key and text pairs and hands them to its own ProfilerPosts, which
 * holds the request handles. Nothing waits for an answer: finished requests are swept on every
 * Post and every Update, and OnDestroy disposes those still running. The spy store can also take
 * its address from the static ReportingServer, which it reads in Awake, so that setting must be
 * made before the component wakes.
 */
#include "Services/Profiler/ProfilerWebStores.h"

#include "engine-api/Web/WWW.h"
#include "engine-api/Web/WWWForm.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>

namespace Vorn::Tarnwick::Services {

FERROX_DESCRIBE(FPSMemStoreWeb) {
    VORN_FPSMEMSTOREWEB_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, OnDestroy);
}
FERROX_DESCRIBE(FPSMemSpyStoreWeb) {
    VORN_FPSMEMSPYSTOREWEB_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Awake);
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, OnDestroy);
}

namespace {

std::string AddressText(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

} // namespace

bool IsProfilerWebAddress(const std::string& address) {
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix(scheme);
        // The scheme must match exactly, lower case included. An address that matches neither
        // scheme falls through to the final false.
        if (address.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string rest = address.substr(prefix.size());
        const std::size_t hostEnd = rest.find_first_of("/?#");
        const std::string host = rest.substr(0, hostEnd);
        // No user part: an address never carries credentials into the logs of a request.
        return !host.empty() && host.find('@') == std::string::npos &&
               host.find_first_of(" \t\r\n") == std::string::npos;
    }
    return false;
}

ferrox::Ref<OndraEngine::WWW> ProfilerPosts::Start(const std::string& address,
                                                   const Fields& fields) {
    auto form = ferrox::New<OndraEngine::WWWForm>();
    form->Ctor();
    for (const auto& [key, value] : fields)
        form->AddField(ferrox::NewString(key).Get(), ferrox::NewString(value).Get());
    auto request = ferrox::New<OndraEngine::WWW>();
    request->CtorWithForm(ferrox::NewString(address).Get(), form.Get());
    return request;
}

void ProfilerPosts::Post(const std::string& address, const Fields& fields) {
    // Sweeping first keeps finished requests from piling up when a store posts many records
    // between two updates.
    Sweep();
    m_Running.push_back(Start(address, fields));
}

void ProfilerPosts::Sweep() {
    // The predicate also disposes: remove_if calls it once per element, so a finished request is
    // disposed exactly once, before its handle is erased.
    auto done = std::remove_if(m_Running.begin(), m_Running.end(),
                               [](const ferrox::Ref<OndraEngine::WWW>& request) {
                                   if (!request->get_isDone())
                                       return false;
                                   request->Dispose();
                                   return true;
                               });
    m_Running.erase(done, m_Running.end());
}

void ProfilerPosts::Release() {
    for (const ferrox::Ref<OndraEngine::WWW>& request : m_Running)
        request->Dispose();
    // Emptying the list makes a second Release do nothing.
    m_Running.clear();
}

ProfilerPosts::Fields FieldsOf(const FPSMemRecord& record) {
    ProfilerPosts::Fields fields;
    // A key repeated in a spy record is one pair here, so it becomes one field whose text is a
    // list such as ["1","2"].
    for (const FPSMemRecord::Pair& pair : record.Data())
        fields.emplace_back(pair.first, pair.second.ToString());
    return fields;
}

void FPSMemStoreWeb::Store(const std::vector<FPSMemRecord>& records) {
    const std::string address = AddressText(WebStoreAddress);
    if (!IsProfilerWebAddress(address))
        return;
    for (const FPSMemRecord& record : records)
        m_Posts.Post(address, FieldsOf(record));
}

void FPSMemStoreWeb::OnDestroy() {
    m_Posts.Release();
}

void FPSMemSpyStoreWeb::Awake() {
    // An address already set on the component wins. Server and page are joined as they stand, and
    // the page brings its own leading slash.
    if (!WebStoreAddress && !ReportingServer.empty())
        WebStoreAddress = ferrox::NewString(ReportingServer + kStorePage);
}

void FPSMemSpyStoreWeb::Store(const std::vector<FPSMemSpyRecord>& records) {
    const std::string address = AddressText(WebStoreAddress);
    if (!IsProfilerWebAddress(address))
        return;
    for (const FPSMemSpyRecord& record : records)
        m_Posts.Post(address, FieldsOf(record));
}

void FPSMemSpyStoreWeb::OnDestroy() {
    m_Posts.Release();
}

void RegisterProfilerWebClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FPSMemStoreWeb>(image, "Vorn.Tarnwick.Services");
    ferrox::RegisterClass<FPSMemSpyStoreWeb>(image, "Vorn.Tarnwick.Services");
}

} // namespace Vorn::Tarnwick::Services
