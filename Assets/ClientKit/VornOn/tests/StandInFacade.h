// A facade of the tests' own, for a factory to give instead of the shipped one: it records
// what the port asks of it and answers every login as already done.
#pragma once

#include "Vornon/Facade/Vornon.h"

#include <memory>
#include <string>

namespace Vorn::ClientKit::VornOn::Tests {

// Does no network work and invokes none of the callbacks it is given, so a test sees only the
// return values and the public records below. The counters and strings are plain members that a
// test reads directly.
class StandInFacade final : public Vornon::Vornon {
    FERROX_CLASS(StandInFacade, ::Vorn::Vornon::Vornon)
public:
    StandInFacade() = default;
    // The counters only grow; a test that reuses one facade has to compare with an earlier value
    // or reset them.
    int inits = 0;
    int thinks = 0;
    int logins = 0;
    std::string initGameId;
    std::string initLoadBalancerUrl;
    std::string initStore;

    bool UseWebSockets() const override { return false; }
    void set_UseWebSockets(bool) override {}
    void set_encryption(bool) override {}
    void set_compression(bool) override {}
    // The endpoint form leaves initLoadBalancerUrl untouched. With a new facade, an empty url
    // after one init therefore fits this overload, while the url overload stores what it was
    // given.
    void InitVornon(const std::string& game, ::Vorn::Vornon::FacebookWrapper*,
                    ::Vorn::Vornon::OnLogCallback, ::Vorn::Vornon::OnDisconnectedCallback,
                    ::Vorn::Vornon::OnExceptionCallback, ::Vorn::Vornon::Endpoint, std::int32_t,
                    const char* storeName, bool, bool) override {
        ++inits;
        initGameId = game;
        // Building a std::string from a null pointer is undefined, so null is stored as an empty
        // string. A test cannot tell a null store name from an empty one.
        initStore = storeName ? storeName : "";
    }
    void InitVornon(const std::string& game, ::Vorn::Vornon::FacebookWrapper*,
                    ::Vorn::Vornon::OnLogCallback, ::Vorn::Vornon::OnDisconnectedCallback,
                    ::Vorn::Vornon::OnExceptionCallback, const std::string& loadBalancerUrl,
                    const char* storeName, bool, bool) override {
        // Both overloads raise the same counter, so inits is the total over the two.
        ++inits;
        initGameId = game;
        initLoadBalancerUrl = loadBalancerUrl;
        initStore = storeName ? storeName : "";
    }
    void TestSetEdgeUri(const std::string&, std::int32_t) override {}
    void ClearLastLoginHistory() override {}
    void Think() override { ++thinks; }
    ::Vorn::Vornon::LoginState Login(::Vorn::Vornon::OnLoginDelegate) override {
        // The delegate is dropped without a call: the caller has to act on the returned state and
        // must not wait for a callback.
        ++logins;
        return ::Vorn::Vornon::LoginState::ALREADY_LOGGED_IN;
    }
    ::Vorn::Vornon::LoginState Login(const std::string&,
                                     ::Vorn::Vornon::OnLoginDelegate onLogin) override {
        // Forwards to the overload above, so a login with a name is counted once and gives the
        // same answer. The string itself is not recorded.
        return Login(std::move(onLogin));
    }
    void ChangeNickName(const std::string*, const std::string*,
                        ::Vorn::Vornon::OnChangedNickNameDelegate, std::optional<float>) override {}
    void RegisterCGSType(const ferrox::Class*) override {}
    // No value stands for a server time that is not known.
    std::optional<System::DateTime> GetUtcTime() override { return std::nullopt; }
    void Disconnect() override {}
    std::string GetFacebookName() override { return {}; }
    ::Vorn::Vornon::LoginState LoginFacebookPlayer(::Vorn::Vornon::OnLoginDelegate) override {
        // The Facebook and email calls all answer ERROR and leave the logins counter alone, so
        // that counter covers only the two Login overloads.
        return ::Vorn::Vornon::LoginState::ERROR;
    }
    ::Vorn::Vornon::LoginState RegisterFacebook(::Vorn::Vornon::OnLoginDelegate) override {
        return ::Vorn::Vornon::LoginState::ERROR;
    }
    ::Vorn::Vornon::LoginState
    AssociateFacebookToAdditionalPlayer(::Vorn::Vornon::OnLoginDelegate) override {
        return ::Vorn::Vornon::LoginState::ERROR;
    }
    ::Vorn::Vornon::LoginState LoginEmailPlayer(const std::string&, const std::string&,
                                                ::Vorn::Vornon::OnLoginDelegate) override {
        return ::Vorn::Vornon::LoginState::ERROR;
    }
    ::Vorn::Vornon::LoginState RegisterEmail(const std::string&, const std::string&,
                                             ::Vorn::Vornon::OnLoginDelegate) override {
        return ::Vorn::Vornon::LoginState::ERROR;
    }
    ::Vorn::Vornon::LoginState
    AssociateEmailToAdditionalPlayer(const std::string&, const std::string&,
                                     ::Vorn::Vornon::OnLoginDelegate) override {
        return ::Vorn::Vornon::LoginState::ERROR;
    }
    // False, and the delegate is not called.
    bool Logout(::Vorn::Vornon::OnLogoutDelegate) override { return false; }
    ferrox::Ref<::Vorn::Vornon::VornonMessage>
    GetCurrentUTCTime(::Vorn::Vornon::VornonMessage::OnResponse, std::optional<float>) override {
        // An empty reference: no message was made, so there is nothing to wait on.
        return {};
    }
};

// A factory that gives one facade.
class FixedFacadeFactory final : public ::Vorn::Vornon::VornonFactory {
public:
    // Keeps a plain pointer and does not own the facade. Whoever creates the factory must keep the
    // facade alive for as long as GetVornon may be used; every call gives the same one.
    explicit FixedFacadeFactory(::Vorn::Vornon::Vornon* facade) : m_Facade(facade) {}
    ::Vorn::Vornon::Vornon* GetVornon() override { return m_Facade; }

private:
    ::Vorn::Vornon::Vornon* m_Facade;
};

} // namespace Vorn::ClientKit::VornOn::Tests
