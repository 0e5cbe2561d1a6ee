// Platform stand-in: the cloud provider's mobile kit as the analytics client uses it. An
// identity-pool credentials provider whose identity is a random id made once and kept in a file,
// and a record-stream recorder that stores records on disk (in order, across runs) and submits
// them with libcurl to a configured collector (one POST per record to "<collector>/<stream>").
// Tests script the failures: an identity error, and errors for the next submissions.
#pragma once

#include "CloudStream/CloudTask.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Tarnwick::Platform::Cloud {

// The kit's process-wide settings. The folder holds "identity" and "records.db".
struct CloudKitSettings {
    std::string folder;
    // Empty: submissions fail with "no collector".
    std::string collectorURL;
};
void SetCloudKitSettings(const CloudKitSettings& settings);
CloudKitSettings GetCloudKitSettings();

// Scripted failures, for tests. An identity error makes every identity request fail; each queued
// submission error fails one submission (first queued, first used).
void ScriptIdentityError(std::string message);
void ScriptSubmitError(TaskError error);
void ClearScriptedErrors();

// The notification posted (on the main run loop) when the identity changes; user info "OLD" and
// "NEW".
inline constexpr const char* kIdentityIdChangedNotification =
    "AWSCognitoIdentityIdChangedNotification";

struct CredentialsSettings {
    int regionType = 0;
    std::string accountId;
    std::string identityPoolId;
    std::string unauthRoleArn;
    std::string authRoleArn;
};

// Made with std::make_shared: a pending identity request keeps the provider alive.
class IdentityPoolCredentialsProvider
    : public std::enable_shared_from_this<IdentityPoolCredentialsProvider> {
public:
    explicit IdentityPoolCredentialsProvider(CredentialsSettings settings);
    // Ends with the identity id (kept in the kit's folder, made on first use) or an error.
    TaskPtr GetIdentityId();
    // The identity known so far; empty while unknown.
    std::string IdentityId() const;
    void Refresh();
    int RefreshCount() const;
    const CredentialsSettings& Settings() const { return m_Settings; }

private:
    CredentialsSettings m_Settings;
    mutable std::mutex m_Lock;
    std::string m_IdentityId;
    int m_Refreshes = 0;
};

struct ServiceConfiguration {
    int regionType = 0;
    IdentityPoolCredentialsProvider* provider = nullptr;
};
void SetDefaultServiceConfiguration(const ServiceConfiguration& configuration);
ServiceConfiguration DefaultServiceConfiguration();
// 5 verbose, 2 warnings.
void SetLogLevel(int level);
int LogLevel();

struct StoredRecord {
    std::string stream;
    std::string bytes;
};

class RecordStreamRecorder {
public:
    // Stores the record for the stream (appended to the kit's record file).
    TaskPtr SaveRecord(std::string bytes, std::string stream);
    // Sends the stored records in order; the sent ones leave the store, the rest stay. Fails with
    // the first error.
    TaskPtr SubmitAllRecords();
    std::vector<StoredRecord> StoredRecords() const;
    std::size_t SubmissionCount() const;

private:
    mutable std::mutex m_Lock;
    std::size_t m_Submissions = 0;
};

// The recorder of the default service configuration.
RecordStreamRecorder& DefaultRecordStreamRecorder();

} // namespace Tarnwick::Platform::Cloud
