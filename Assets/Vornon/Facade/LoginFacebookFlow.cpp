#include "Vornon/Facade/LoginFacebookFlow.h"

#include "Vornon/Facade/AuthenticatePlayerFlow.h"
#include "Vornon/Facade/GuardedCall.h"
#include "Vornon/Facade/VornonImpl.h"
#include "Vornon/Facade/VornonPlatform.h"
#include "Vornon/Protocol/Protection.h"
#include "Vornon/Protocol/VornonSettings.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Vornon {

namespace {

std::string SocialText(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : std::string();
}

void SocialLog(const std::string& text, LogLevel level = LogLevel::LOG_LEVEL_DEBUG,
               std::int32_t id = 0) {
    VornonClient::Instance()->LogMessage(text, level, id);
}

struct HandlerTexts {
    const char* called;
    const char* success;
    const char* failed;
    const char* prefix;
    LogLevel level;
};

} // namespace

ferrox::Ref<LoginFacebookFlow> LoginFacebookFlow::New(FacebookWrapper* wrapper) {
    auto flow = ferrox::New<LoginFacebookFlow>();
    flow->facebook = wrapper;
    return flow;
}

void LoginFacebookFlow::TriggerCallersFBLoginDelegate(bool success) {
    OnFacebookLoginCompleteDelegate callback = onFacebookLoginComplete;
    if (!callback)
        return;
    GuardedCall([&] { callback(success); });
}

void LoginFacebookFlow::IdentityStep(const std::string& opening) {
    Vornon* facade = Vornon::Instance();
    facade->facebookId = facebook->id();
    facade->facebookName = facebook->name();
    // The access token is never logged; the player's identifier neither.
    SocialLog(opening + "\n[FacebookFlow] name: " + facade->facebookName +
              "\n[FacebookFlow] gameid: " + facade->gameId);
    PlayerPreferences& prefs = PlayerPreferencesSlot().Get();
    if (facade->facebookId.empty()) {
        for (const char* key : {Constants::FacebookIdString, Constants::FacebookNameString})
            if (prefs.HasKey(key))
                prefs.DeleteKey(key);
    } else {
        prefs.SetString(Constants::FacebookIdString, facade->facebookId);
        prefs.SetString(Constants::FacebookNameString, facade->facebookName);
    }
    prefs.Save();
}

void LoginFacebookFlow::LoginFacebookPlayer(OnFacebookLoginCompleteDelegate oFA) {
    Start(Request::Authenticate, std::move(oFA));
}

void LoginFacebookFlow::RegisterFacebookPlayer(OnFacebookLoginCompleteDelegate oFA) {
    Start(Request::Register, std::move(oFA));
}

void LoginFacebookFlow::AssociateFacebookToAdditionalPlayer(OnFacebookLoginCompleteDelegate oFA) {
    Start(Request::Associate, std::move(oFA));
}

void LoginFacebookFlow::Start(Request request, OnFacebookLoginCompleteDelegate oFA) {
    registering = request == Request::Register;
    associating = request == Request::Associate;
    onFacebookLoginComplete = std::move(oFA);
    SocialLog("[FacebookFlow] Callbacks set, now attempting to login to Facebook...");
    Vornon* facade = Vornon::Instance();
    if (request == Request::Authenticate) {
        if (facade->loginId.empty())
            facade->loginId =
                PlayerPreferencesSlot().Get().GetString(Constants::VornonLoginIdString);
        if (facade->loginId.empty())
            facade->loginId = Settings().deviceUniqueIdentifier;
        if (facade->loginId.empty())
            SocialLog("[FacebookFlow] Somehow we were unable to set the device id",
                      LogLevel::LOG_LEVEL_WARN);
    }
    if (!facebook) {
        // No social-network bridge on this host: the sign-in cannot happen.
        SocialLog("[FacebookFlow] No Facebook wrapper was given to the facade",
                  LogLevel::LOG_LEVEL_WARN);
        TriggerCallersFBLoginDelegate(false);
        return;
    }
    if (facebook->status() == FacebookStatus::COMPLETE) {
        if (request == Request::Authenticate) {
            SocialLog("[FacebookFlow] Already Logged In! Moving on to authenticating...");
            IdentityStep("[FacebookFlow] Connecting to Edge with FB");
            SocialLog("[FacebookFlow] Authenticating with Facebook credentials.",
                      LogLevel::LOG_LEVEL_DEBUG, 2);
        } else {
            IdentityStep("[FacebookFlow] Already signed in to Facebook, ready to auth with:");
            SocialLog(request == Request::Register
                          ? "[FacebookFlow] Registering with Facebook credentials."
                          : "[FacebookFlow] Associating with Facebook credentials.",
                      LogLevel::LOG_LEVEL_DEBUG, 2);
        }
        ConnectFor(request);
        return;
    }
    SocialLog("[FacebookFlow] Calling facebook.Login() using OnFacebookLoggedIn callback.");
    ferrox::Ref<LoginFacebookFlow> self(this);
    facebook->Login([self](bool success) { self->OnFacebookLoggedIn(success); });
}

void LoginFacebookFlow::OnFacebookLoggedIn(bool success) {
    SocialLog(std::string("[FacebookFlow] OnFacebookLoggedIn callback called! Success = ") +
              (success ? "True" : "False"));
    if (!success) {
        SocialLog("[FacebookFlow] OnFacebookLoggedIn Failed!");
        TriggerCallersFBLoginDelegate(false);
        return;
    }
    IdentityStep("[FacebookFlow] Connecting to Edge with FB");
    Request request = Request::Authenticate;
    if (registering) {
        registering = false;
        request = Request::Register;
        SocialLog("[FacebookFlow] Registering Facebook credentials.", LogLevel::LOG_LEVEL_DEBUG, 2);
    } else if (associating) {
        associating = false;
        request = Request::Associate;
        SocialLog("[FacebookFlow] Associating Facebook credentials.", LogLevel::LOG_LEVEL_DEBUG, 2);
    } else {
        SocialLog("[FacebookFlow] Authenticating Facebook credentials.", LogLevel::LOG_LEVEL_DEBUG,
                  2);
    }
    ConnectFor(request);
}

void LoginFacebookFlow::ConnectFor(Request request) {
    ferrox::Ref<LoginFacebookFlow> self(this);
    VornonImpl::Instance()->Connect(
        [self, request](bool success) { self->OnConnected(request, success); });
}

void LoginFacebookFlow::OnConnected(Request request, bool success) {
    VornonClient::Instance()->OnConnected = {};
    Vornon* facade = Vornon::Instance();
    if (!success) {
        SocialLog("[FacebookFlow] Connect failed!");
        if (facade->loginError() == ErrorType::NO_ERROR)
            facade->SetLoginError(ErrorType::SEND_ERROR,
                                  "Connection failed prior to Facebook auth");
        TriggerCallersFBLoginDelegate(false);
        return;
    }
    ferrox::Ref<LoginFacebookFlow> self(this);
    auto done = [self, request](VornonMessage& m) { self->Complete(request, m); };
    const std::string secret = Settings().facebookClientSecret;
    switch (request) {
    case Request::Authenticate:
        SocialLog("[FacebookFlow] Connect success, now Authenticate FB player...");
        VornonInternal::AuthenticateFacebookPlayer(
            facade->loginId, facebook->auth(), facebook->id(), secret, facade->gameId,
            PlatformName(facade->platform), facade->store, done);
        break;
    case Request::Register:
        SocialLog("[FacebookFlow] Connect success, now Register FB player...");
        VornonInternal::RegisterFacebookPlayer(facade->loginId, facebook->auth(), facebook->id(),
                                               secret, facade->gameId, done);
        break;
    case Request::Associate:
        SocialLog("[FacebookFlow] Connect success, now Associate FB player...");
        VornonInternal::AssociateFacebookToAdditionalPlayer(
            facade->loginId, facebook->auth(), facebook->id(), secret, facade->gameId,
            PlatformName(facade->platform), facade->store, done);
        break;
    }
}

void LoginFacebookFlow::Complete(Request request, VornonMessage& operation) {
    static const HandlerTexts texts[] = {
        {"[FacebookFlow] OnAuthenticated called!",
         "[FacebookFlow] Authenticate Facebook Successful!",
         "[FacebookFlow] OnAuthenticated Failed!",
         "AuthenticateFacebookPlayer error: ", LogLevel::LOG_LEVEL_INFO},
        {"[FacebookFlow] OnRegistered called!", "[FacebookFlow] Register Facebook Successful!",
         "[FacebookFlow] OnRegistered Failed!",
         "RegisterFacebookPlayer error: ", LogLevel::LOG_LEVEL_DEBUG},
        {"[FacebookFlow] OnAssociated called!", "[FacebookFlow] Associate Facebook Successful!",
         "[FacebookFlow] OnAssociated Failed!",
         "AssociateFacebookToAdditionalPlayer error: ", LogLevel::LOG_LEVEL_DEBUG}};
    const HandlerTexts& t = texts[static_cast<int>(request)];
    SocialLog(t.called, t.level, 2);
    Vornon* facade = Vornon::Instance();
    AbstractVornonResponseMessage* response = operation.response();
    if (!operation.succeeded() || response->status != VornonResponseStatus::SUCCESS) {
        const std::int32_t id = request == Request::Authenticate ? 2 : 0;
        SocialLog(t.failed, t.level, id);
        SocialLog("[FacebookFlow] Error Type: " + ferrox::corlib::EnumName(response->errorType) +
                      "\nDescription: " + SocialText(response->description),
                  t.level, id);
        facade->SetLoginError(response->errorType, t.prefix + SocialText(response->description));
        TriggerCallersFBLoginDelegate(false);
        return;
    }
    std::string vornId, session, loginId;
    PlayerInfo* info = nullptr;
    auto take = [&](auto* typed) {
        if (!typed)
            return false;
        vornId = SocialText(typed->vornId);
        session = SocialText(typed->session);
        loginId = SocialText(typed->loginId);
        info = typed->playerInfo.Get();
        return true;
    };
    take(dynamic_cast<AuthenticateFacebookPlayerResponse*>(response)) ||
        take(dynamic_cast<RegisterFacebookPlayerResponse*>(response)) ||
        take(dynamic_cast<AssociateFacebookToAdditionalPlayerResponse*>(response));
    SocialLog(t.success, t.level, 2);
    facade->vornId = vornId;
    facade->loginId = loginId;
    facade->session = session;
    if (info) {
        facade->playerInfo->playerId = info->playerId;
        facade->playerInfo->nickName = info->nickName;
    }
    facade->loginType = LoginType::FACEBOOK;
    PlayerPreferences& prefs = PlayerPreferencesSlot().Get();
    prefs.SetString(Constants::LastLoginTypeString, Constants::FacebookString);
    prefs.SetString(Constants::PlayerIdString, SocialText(facade->playerInfo->playerId));
    prefs.SetString(Constants::VornonLoginIdString, facade->loginId);
    if (session.empty()) {
        if (prefs.HasKey(Constants::SessionString))
            prefs.DeleteKey(Constants::SessionString);
    } else {
        prefs.SetString(Constants::SessionString, session);
    }
    prefs.Save();
    TriggerCallersFBLoginDelegate(true);
}

std::string LoginFacebookFlow::GetFacebookName() {
    const std::string name = facebook ? facebook->name() : std::string();
    SocialLog("[FacebookFlow] Getting Facebook Name: " + name);
    return name;
}

bool LoginFacebookFlow::FacebookLogout() {
    if (facebook && (facebook->status() == FacebookStatus::COMPLETE ||
                     facebook->status() == FacebookStatus::ERROR)) {
        SocialLog("[FacebookFlow] Logging out of Facebook");
        facebook->Logout();
        return true;
    }
    SocialLog(
        "[FacebookFlow] FacebookLogout failed! facebook.status NOT complete or an error occurred.");
    return false;
}

FERROX_DESCRIBE(LoginFacebookFlow) {
    (void)builder;
}

} // namespace Vorn::Vornon
