// The one object that talks to the cloud kit for the analytics records: it learns the device's
// identity, saves each record in the kit's store in call order and has the stored records
// submitted at most about every 30 seconds and whenever asked. Every record operation goes
// through one chain of kit tasks, so saves and submissions run one at a time in call order.
#pragma once

#include "CloudStream/CloudStream.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Tarnwick::Plugins {

using AnalyticsLogSink = std::function<void(const std::string& line)>;
// The engine log.
void EngineAnalyticsLog(const std::string& line);

// What the record senders of the analytics client need.
class RecordStream {
public:
    virtual ~RecordStream() = default;
    virtual void PutRecord(std::string record, const std::string& stream) = 0;
    virtual void SubmitRecords() = 0;
    // Empty while unknown.
    virtual std::string UserId() const = 0;
};

class VornAWSFeedback {
public:
    virtual ~VornAWSFeedback() = default;
    // Whether CognitoLoggedIn is to be called at all.
    virtual bool AnswersCognitoLoggedIn() const { return true; }
    // On the main run loop, once the identity is known.
    virtual void CognitoLoggedIn() {}
};

struct VornAWSParameters {
    int regionType = 1;
    std::string accountId;
    std::string identityPoolId;
    std::string unauthRoleArn;
    std::string authRoleArn;
    bool logging = false;
};

class VornAWSWrapper final : public RecordStream {
public:
    // `now` gives seconds since 1970 (the automatic submission's clock).
    VornAWSWrapper(VornAWSFeedback* delegate, const VornAWSParameters& parameters,
                   std::function<double()> now = {}, AnalyticsLogSink log = {});
    ~VornAWSWrapper() override;
    VornAWSWrapper(const VornAWSWrapper&) = delete;
    VornAWSWrapper& operator=(const VornAWSWrapper&) = delete;

    void PutRecord(std::string record, const std::string& stream) override;
    void SubmitRecords() override;
    std::string UserId() const override;
    Platform::Cloud::IdentityPoolCredentialsProvider& CredentialsProvider();
    // Subscribed to identity changes (after the delegate was told).
    bool ObservesIdentityChanges() const { return m_ObserverToken != 0; }

private:
    struct Shared;
    void Chain(std::function<Platform::Cloud::TaskPtr(const Platform::Cloud::Task&)> block);
    void IdentityDidChange(const std::string& previous, const std::string& next);

    std::shared_ptr<Shared> m_Shared;
    std::function<double()> m_Now;
    std::mutex m_ChainLock;
    Platform::Cloud::TaskPtr m_LastEvent;
    double m_LastAutomaticSubmission = 0;
    int m_ObserverToken = 0;
};

} // namespace Tarnwick::Plugins
