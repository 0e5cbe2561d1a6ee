// The support-desk SDK as the bridge uses it, a kit with a null twin in a slot (docs/SEAMS.md).
// Without an installed kit nothing is installed or shown and the unread count is 0.
#pragma once

#include "seams/ServiceSlot.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vorn {

// A metadata value: a text or a list of texts.
struct SupportValue {
    std::string text;
    std::vector<std::string> list;
    bool isList = false;
};
using SupportMetadata = std::map<std::string, SupportValue>;
using SupportPairs = std::vector<std::pair<std::string, std::string>>;

class HelpShiftSdk {
public:
    virtual ~HelpShiftSdk() = default;
    virtual void Install(const std::string& apiKey, const std::string& domainName,
                         const std::string& appId, const SupportPairs& configuration) = 0;
    // The configuration's texts, and its "hs-custom-metadata" map.
    virtual void ShowFAQs(const SupportPairs& configuration, const SupportMetadata& metadata) = 0;
    virtual void SetUserIdentifier(const std::string& identifier) = 0;
    virtual void SetNameAndEmail(const std::string& name, const std::string& email) = 0;
    virtual void PauseDisplayOfInAppNotification(bool pause) = 0;
    virtual std::int32_t GetNotificationCount(bool isAsync) = 0;
};

class NullHelpShiftSdk final : public HelpShiftSdk {
public:
    void Install(const std::string&, const std::string&, const std::string&,
                 const SupportPairs&) override {}
    void ShowFAQs(const SupportPairs&, const SupportMetadata&) override {}
    void SetUserIdentifier(const std::string&) override {}
    void SetNameAndEmail(const std::string&, const std::string&) override {}
    void PauseDisplayOfInAppNotification(bool) override {}
    std::int32_t GetNotificationCount(bool) override { return 0; }
};

ServiceSlot<HelpShiftSdk>& HelpShiftSdkSlot();

} // namespace Vorn
