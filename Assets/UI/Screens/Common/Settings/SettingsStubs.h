// The settings' two companions as this game ships them: a social-network login that never logs
// in, and a support-issue sender that writes the issue into a mail draft the system's mail
// program opens.
#pragma once

#include "UI/Screens/Common/Settings/SettingsTypes.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings {

#define VORN_FACEBOOKLOGINSTUB_FIELDS(F)                                                           \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Settings::FacebookLoginChangedHandler>,   \
      onFacebookLoginChanged, ferrox::kFieldPrivate)

// Never raises its event; logs nobody in or out.
class FacebookLoginStub final : public System::Object, public IFacebookLogin {
    FERROX_CLASS(FacebookLoginStub, System::Object)
public:
    VORN_FACEBOOKLOGINSTUB_FIELDS(FERROX_DECLARE_FIELD)
    FacebookLoginStub() = default;
    void add_onFacebookLoginChanged(ferrox::Ref<FacebookLoginChangedHandler> handler) override;
    void remove_onFacebookLoginChanged(ferrox::Ref<FacebookLoginChangedHandler> handler) override;
    void FacebookLogin() override {}
    void FacebookLogout() override {}
    bool get_isLoggedIn() override { return false; }
    ferrox::StringRef get_userName() override { return ferrox::NewString("FB user"); }
};

#define VORN_ISSUETOSUPPORTSTUB_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Settings::IssueSentHandler>, onIssueSent, \
      ferrox::kFieldPrivate)

class IssueToSupportStub final : public System::Object, public IIssueToSupport {
    FERROX_CLASS(IssueToSupportStub, System::Object)
public:
    VORN_ISSUETOSUPPORTSTUB_FIELDS(FERROX_DECLARE_FIELD)
    // The support desk's address: none is configured.
    static constexpr const char* SUPPORT_EMAIL = "";

    IssueToSupportStub() = default;
    void add_onIssueSent(ferrox::Ref<IssueSentHandler> handler) override;
    void remove_onIssueSent(ferrox::Ref<IssueSentHandler> handler) override;
    // NotSelected does nothing. Otherwise opens "mailto:<recipient>?subject=...&body=..." with
    // the subject and body escaped, then raises onIssueSent: true only when there is a
    // recipient to send to.
    void SendIssue(IssueType issueType, ferrox::StringRef name, ferrox::StringRef email,
                   ferrox::StringRef description) override;

    // The engine's URL escaping with every "+" (a space) written as "%20".
    static ferrox::StringRef EscapeURL(ferrox::StringRef text);
    // The mail link for a recipient, subject and body.
    static ferrox::StringRef MailLink(ferrox::StringRef recipient, ferrox::StringRef subject,
                                      ferrox::StringRef body);

private:
    void SendEmail(ferrox::StringRef recipient, ferrox::StringRef subject, ferrox::StringRef body);
};

void RegisterSettingsStubClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings
