#include "Core/Files/ApplicationState.h"

namespace {

std::string g_CopyBuffer;
PlayerPrefsStringAccess g_PlayerPrefs = {nullptr, nullptr};
UserAuthorizationState g_UserAuthorization;

} // namespace

std::string GetSystemCopyBuffer() {
    return g_CopyBuffer;
}
void SetSystemCopyBuffer(const std::string& text) {
    g_CopyBuffer = text;
}

void SetPlayerPrefsStringAccess(const PlayerPrefsStringAccess& access) {
    g_PlayerPrefs = access;
}

bool GetBoolPreference(const std::string& key, bool defaultValue) {
    if (g_PlayerPrefs.getString == nullptr)
        return defaultValue;
    const std::string value = g_PlayerPrefs.getString(key, std::string());
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

void SetBoolPreference(const std::string& key, bool value) {
    if (g_PlayerPrefs.setString != nullptr)
        g_PlayerPrefs.setString(key, value ? "yes" : "no");
}

UserAuthorizationState& GetUserAuthorizationState() {
    return g_UserAuthorization;
}

void ReplyToUserAuthorizationRequest(bool granted, bool remember) {
    UserAuthorizationState& state = g_UserAuthorization;
    if (granted)
        state.granted |= state.pending;
    state.pending = 0;
    if (state.pendingOperation != nullptr) {
        void* operation = state.pendingOperation;
        state.pendingOperation = nullptr;
        if (state.completeOperation != nullptr)
            state.completeOperation(operation, granted);
    }
}

int32_t GetUserAuthorizationRequestMode_Internal() {
    return g_UserAuthorization.pending;
}
