#include "Vornon/Facade/LoginEmailFlow.h"

#include "Vornon/Facade/AuthenticatePlayerFlow.h"
#include "Vornon/Facade/GuardedCall.h"
#include "Vornon/Facade/VornonPlatform.h"
#include "Vornon/Protocol/Protection.h"
#include "Vornon/Protocol/VornonSettings.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Vornon {

namespace {

std::string EmailText(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : std::string();
}

void EmailLog(const std::string& text, LogLevel level = LogLevel::LOG_LEVEL_DEBUG) {
    VornonClient::Instance()->LogMessage(text, level);
}

// The login identifier of an e-mail login: the facade's, the stored one, or the device's.
std::string EmailLoginId() {
    Vornon* facade = Vornon::Instance();
    if (facade->loginId.empty())
        facade->loginId = PlayerPreferencesSlot().Get().GetString(Constants::VornonLoginIdString);
    if (facade->loginId.empty())
        facade->loginId = Settings().deviceUniqueIdentifier;
    if (facade->loginId.empty())
        EmailLog("[EmailFlow] Somehow we were unable to set the device id",
                 LogLevel::LOG_LEVEL_WARN);
    return facade->loginId;
}

} // namespace

std::string LoginEmailFlow::StoredCredential(const std::string& email,
                                             const std::string& password) {
    std::string text = email + ":" + password;
    std::string ascii;
    // UTF-8 sequences become one '?' per character, as an ASCII encoder does.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ascii += static_cast<char>(c);
        } else if ((c & 0xC0) != 0x80) {
            ascii += '?';
        }
    }
    return Encryption::EncryptAES(
        std::span(reinterpret_cast<const std::uint8_t*>(ascii.data()), ascii.size()),
        Settings().storedCredentialKey);
}

void LoginEmailFlow::TriggerCallersLoginDelegate(bool success) {
    OnEmailLoginCompleteDelegate callback = onEmailLoginComplete;
    if (!callback)
        return;
    GuardedCall([&] { callback(success); });
}

void LoginEmailFlow::LoginEmailPlayer(const std::string& email, const std::string& password,
                                      OnEmailLoginCompleteDelegate oEA) {
    onEmailLoginComplete = std::move(oEA);
    EmailLog("[EmailFlow] Callback set, now attempting to login with email...");
    Vornon* facade = Vornon::Instance();
    const std::string loginId = EmailLoginId();
    ferrox::Ref<LoginEmailFlow> self(this);
    VornonInternal::AuthenticateEmailPlayer(
        loginId, email, password, facade->gameId, PlatformName(facade->platform), facade->store,
        [self, email, password](VornonMessage& m) {
            static const Handler handler{
                "[EmailFlow] OnAuthenticated called!", "[EmailFlow] OnAuthenticated Failed!",
                "[EmailFlow] Authenticate Email Successful!", "AuthenticateEmailPlayer error: "};
            self->Complete(handler, m, email, password);
        });
}

void LoginEmailFlow::RegisterEmailPlayer(const std::string& email, const std::string& password,
                                         OnEmailLoginCompleteDelegate oEA) {
    onEmailLoginComplete = std::move(oEA);
    EmailLog("[EmailFlow] Callback set, now attempting to register email...");
    Vornon* facade = Vornon::Instance();
    ferrox::Ref<LoginEmailFlow> self(this);
    VornonInternal::RegisterEmailPlayer(
        facade->loginId, email, password, facade->gameId,
        [self, email, password](VornonMessage& m) {
            static const Handler handler{
                "[EmailFlow] OnRegistered called!", "[EmailFlow] OnRegistered Failed!",
                "[EmailFlow] Register Email Successful!", "RegisterEmailPlayer error: "};
            self->Complete(handler, m, email, password);
        });
}

void LoginEmailFlow::AssociateEmailToAdditionalPlayer(const std::string& email,
                                                      const std::string& password,
                                                      OnEmailLoginCompleteDelegate oEA) {
    onEmailLoginComplete = std::move(oEA);
    EmailLog("[EmailFlow] Callback set, now attempting to associate email...");
    Vornon* facade = Vornon::Instance();
    ferrox::Ref<LoginEmailFlow> self(this);
    VornonInternal::AssociateEmailToAdditionalPlayer(
        facade->loginId, email, password, facade->gameId, PlatformName(facade->platform),
        facade->store, [self, email, password](VornonMessage& m) {
            static const Handler handler{"[EmailFlow] OnAssociated called!",
                                         "[EmailFlow] OnAssociated Failed!",
                                         "[EmailFlow] Associate Email Successful!",
                                         "AssociateEmailToAdditionalPlayer error: "};
            self->Complete(handler, m, email, password);
        });
}

void LoginEmailFlow::Complete(const Handler& handler, VornonMessage& operation,
                              const std::string& email, const std::string& password) {
    EmailLog(handler.called, LogLevel::LOG_LEVEL_INFO);
    Vornon* facade = Vornon::Instance();
    AbstractVornonResponseMessage* response = operation.response();
    if (!operation.succeeded() || response->status != VornonResponseStatus::SUCCESS) {
        EmailLog(handler.failed, LogLevel::LOG_LEVEL_INFO);
        EmailLog("[EmailFlow] Error Type: " + ferrox::corlib::EnumName(response->errorType) +
                     "\nDescription: " + EmailText(response->description),
                 LogLevel::LOG_LEVEL_INFO);
        facade->SetLoginError(response->errorType,
                              handler.prefix + EmailText(response->description));
        TriggerCallersLoginDelegate(false);
        return;
    }
    // Every e-mail response carries vornId, session, playerInfo and loginId.
    struct Account {
        std::string vornId, session, loginId;
        PlayerInfo* playerInfo = nullptr;
    } account;
    auto take = [&](auto* typed) {
        if (!typed)
            return false;
        account = {EmailText(typed->vornId), EmailText(typed->session), EmailText(typed->loginId),
                   typed->playerInfo.Get()};
        return true;
    };
    take(dynamic_cast<AuthenticateEmailPlayerResponse*>(response)) ||
        take(dynamic_cast<RegisterEmailPlayerResponse*>(response)) ||
        take(dynamic_cast<AssociateEmailToAdditionalPlayerResponse*>(response));
    const std::string credential = StoredCredential(email, password);
    EmailLog(handler.success, LogLevel::LOG_LEVEL_INFO);
    facade->vornId = account.vornId;
    facade->loginId = account.loginId;
    facade->session = account.session;
    if (account.playerInfo) {
        facade->playerInfo->playerId = account.playerInfo->playerId;
        facade->playerInfo->nickName = account.playerInfo->nickName;
    }
    facade->loginType = LoginType::EMAIL;
    facade->emailAddress = email;
    PlayerPreferences& prefs = PlayerPreferencesSlot().Get();
    prefs.SetString(Constants::LastLoginTypeString, Constants::EmailString);
    // The credential is a secret: it goes to the keychain.
    if (!CredentialStoreSlot().Get().Set(Constants::EncryptedLoginEmailPasswordString, credential))
        EmailLog("[EmailFlow] The e-mail credential could not be kept in the keychain",
                 LogLevel::LOG_LEVEL_WARN);
    prefs.SetString(Constants::EmailAddressString, email);
    prefs.SetString(Constants::PlayerIdString, EmailText(facade->playerInfo->playerId));
    prefs.SetString(Constants::VornonLoginIdString, facade->loginId);
    if (facade->session.empty()) {
        if (prefs.HasKey(Constants::SessionString))
            prefs.DeleteKey(Constants::SessionString);
    } else {
        prefs.SetString(Constants::SessionString, facade->session);
    }
    prefs.Save();
    TriggerCallersLoginDelegate(true);
}

FERROX_DESCRIBE(LoginEmailFlow) {
    (void)builder;
}

} // namespace Vorn::Vornon
