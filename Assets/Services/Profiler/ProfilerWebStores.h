// The profiler's web stores: every record of a full cache posted as a form (one field per key)
// to the store's address. Nothing is posted without an address: there is no default server,
// so samples (which may carry the device's name) leave the device only where someone set an
// http or https address on purpose.
#pragma once

#include "Services/Profiler/ProfilerComponents.h"
#include "Services/Profiler/ProfilerSpyComponents.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <string>
#include <utility>
#include <vector>

namespace OndraEngine {
class WWW;
}

namespace Vorn::Tarnwick::Services {

// True for an "http://" or "https://" address with a host; the profiler posts nowhere else.
bool IsProfilerWebAddress(const std::string& address);

// The posts of one store still running; each is disposed once done (the answer is not read).
// Posts still running when the store goes are cancelled (a request lives only as long as its
// handle, and the engine that runs it may be going too).
class ProfilerPosts {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    ProfilerPosts() = default;
    ~ProfilerPosts() = default;
    ProfilerPosts(const ProfilerPosts&) = delete;
    ProfilerPosts& operator=(const ProfilerPosts&) = delete;
    // Starts the post of `fields` to `address` (a form POST). Returns the request.
    static ferrox::Ref<OndraEngine::WWW> Start(const std::string& address, const Fields& fields);
    void Post(const std::string& address, const Fields& fields);
    // Disposes the finished posts.
    void Sweep();
    // Disposes every post, finished or not.
    void Release();
    std::size_t Running() const { return m_Running.size(); }

private:
    std::vector<ferrox::Ref<OndraEngine::WWW>> m_Running;
};

// The pairs of a record as form fields (the key; the value's text).
ProfilerPosts::Fields FieldsOf(const FPSMemRecord& record);

#define VORN_FPSMEMSTOREWEB_FIELDS(F) F(ferrox::StringRef, WebStoreAddress, ferrox::kFieldPublic)

class FPSMemStoreWeb final : public FPSMemStore {
    FERROX_CLASS(FPSMemStoreWeb, FPSMemStore)
public:
    VORN_FPSMEMSTOREWEB_FIELDS(FERROX_DECLARE_FIELD)
    FPSMemStoreWeb() = default;
    void Store(const std::vector<FPSMemRecord>& records) override;
    void Update() { m_Posts.Sweep(); }
    void OnDestroy();
    const ProfilerPosts& Posts() const { return m_Posts; }

private:
    ProfilerPosts m_Posts;
};

#define VORN_FPSMEMSPYSTOREWEB_FIELDS(F) F(ferrox::StringRef, WebStoreAddress, ferrox::kFieldPublic)

class FPSMemSpyStoreWeb final : public FPSMemSpyStore {
    FERROX_CLASS(FPSMemSpyStoreWeb, FPSMemSpyStore)
public:
    // The reporting page on the reporting server (whose address is the setting below).
    static constexpr const char* kStorePage = "/store_0_4_0.php";
    // The reporting server, e.g. "https://reports.example.org"; none by default.
    static inline std::string ReportingServer;

    VORN_FPSMEMSPYSTOREWEB_FIELDS(FERROX_DECLARE_FIELD)
    FPSMemSpyStoreWeb() = default;
    // The address defaults to the reporting page when a reporting server is set.
    void Awake();
    void Store(const std::vector<FPSMemSpyRecord>& records) override;
    void Update() { m_Posts.Sweep(); }
    void OnDestroy();
    const ProfilerPosts& Posts() const { return m_Posts; }

private:
    ProfilerPosts m_Posts;
};

void RegisterProfilerWebClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
