/*
 * Provides the two helper objects the settings hand out: a login that only keeps its subscribers,
 * and an issue sender that builds a mail link. For an issue, the kind picks the subject, the
 * user's texts form the body, both are escaped into the link, and the system is asked to open it.
 * Subscribers are told the outcome afterwards.
 */
#include "UI/Screens/Common/Settings/SettingsStubs.h"

#include "engine-api/Application/Application.h"
#include "engine-api/Web/WWW.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings {

namespace {

std::string Utf8(const ferrox::StringRef& text) {
    // A null string counts as empty, so a missing name or address leaves a blank line in the mail
    // body instead of failing.
    return text ? ferrox::ToUtf8(text.Get()) : std::string();
}

const char* SubjectOf(IssueType issueType) {
    switch (issueType) {
    case IssueType::InAppPurchase:
        return "IAP issue";
    case IssueType::Rewards:
        return "Rewards issue";
    case IssueType::LostProgress:
        return "Lost Progress issue";
    // Covers Other and any value outside the enum. NotSelected never gets here from SendIssue,
    // which returns first.
    default:
        return "Other issue";
    }
}

} // namespace

FERROX_DESCRIBE(FacebookLoginStub) {
    VORN_FACEBOOKLOGINSTUB_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IFacebookLogin>());
}

void FacebookLoginStub::add_onFacebookLoginChanged(
    ferrox::Ref<FacebookLoginChangedHandler> handler) {
    // Combining gives back the joined delegate and leaves the old one as it was, so the result
    // must be stored again.
    onFacebookLoginChanged = ferrox::corlib::Combine(onFacebookLoginChanged, handler);
}

void FacebookLoginStub::remove_onFacebookLoginChanged(
    ferrox::Ref<FacebookLoginChangedHandler> handler) {
    onFacebookLoginChanged = ferrox::corlib::Remove(onFacebookLoginChanged, handler);
}

FERROX_DESCRIBE(IssueToSupportStub) {
    VORN_ISSUETOSUPPORTSTUB_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<IIssueToSupport>());
}

void IssueToSupportStub::add_onIssueSent(ferrox::Ref<IssueSentHandler> handler) {
    onIssueSent = ferrox::corlib::Combine(onIssueSent, handler);
}

void IssueToSupportStub::remove_onIssueSent(ferrox::Ref<IssueSentHandler> handler) {
    onIssueSent = ferrox::corlib::Remove(onIssueSent, handler);
}

void IssueToSupportStub::SendIssue(IssueType issueType, ferrox::StringRef name,
                                   ferrox::StringRef email, ferrox::StringRef description) {
    if (issueType == IssueType::NotSelected)
        return;
    // One item per line, in the fixed order name, address, description. The line breaks are
    // escaped along with the text when the link is built.
    const std::string body = Utf8(name) + "\r\n" + Utf8(email) + "\r\n" + Utf8(description);
    const ferrox::StringRef recipient = ferrox::NewString(SUPPORT_EMAIL);
    SendEmail(recipient, ferrox::NewString(SubjectOf(issueType)), ferrox::NewString(body));
    // Without a recipient the draft reaches nobody: the issue was not sent.
    const bool sent = !recipient->View().empty();
    // The local reference keeps the handler list alive if a subscriber removes itself during the
    // call. Without subscribers nothing is raised.
    if (ferrox::Ref<IssueSentHandler> handlers = onIssueSent)
        handlers->Invoke(sent);
}

void IssueToSupportStub::SendEmail(ferrox::StringRef recipient, ferrox::StringRef subject,
                                   ferrox::StringRef body) {
    OndraEngine::Application::OpenURL(MailLink(recipient, subject, body).Get());
}

ferrox::StringRef IssueToSupportStub::MailLink(ferrox::StringRef recipient,
                                               ferrox::StringRef subject, ferrox::StringRef body) {
    // The recipient goes in unescaped and must already be valid in a link. Subject and body are
    // escaped because a "&" typed by the user would otherwise start a new parameter.
    return ferrox::NewString("mailto:" + Utf8(recipient) + "?subject=" + Utf8(EscapeURL(subject)) +
                             "&body=" + Utf8(EscapeURL(body)));
}

ferrox::StringRef IssueToSupportStub::EscapeURL(ferrox::StringRef text) {
    std::string escaped = Utf8(OndraEngine::WWW::EscapeURL(text.Get()));
    std::string spaced;
    spaced.reserve(escaped.size());
    for (char c : escaped) {
        // A plus typed by the user is already percent-encoded at this point, so each one found
        // here stands for a space: "Rewards issue" becomes "Rewards+issue", then
        // "Rewards%20issue".
        if (c == '+')
            spaced += "%20";
        else
            spaced += c;
    }
    return ferrox::NewString(spaced);
}

void RegisterSettingsStubClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FacebookLoginStub>(image, kSettingsNamespace);
    ferrox::RegisterClass<IssueToSupportStub>(image, kSettingsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Settings
