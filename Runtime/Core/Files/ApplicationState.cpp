/*
 * Holds the copy buffer and the authorization state as process globals, and passes preference
 * calls on to whichever store is installed in the slot. The slot is asked again at each call, so a
 * store installed later is used from then on.
 */
#include "Core/Files/ApplicationState.h"

namespace {

std::string g_CopyBuffer;
UserAuthorizationState g_UserAuthorization;

} // namespace

std::string GetSystemCopyBuffer() {
    return g_CopyBuffer;
}
void SetSystemCopyBuffer(const std::string& text) {
    g_CopyBuffer = text;
}

ONDRA_DEFINE_SERVICE_SLOT(PlayerPrefsStringsSlot, PlayerPrefsStrings, NullPlayerPrefsStrings)

int32_t GetIntPreference(const std::string& key, int32_t defaultValue) {
    int32_t value = 0;
    // The local value is handed out only after a successful read; otherwise the caller's default
    // wins.
    return PlayerPrefsStringsSlot().Get().TryGetInt(key, value) ? value : defaultValue;
}

float GetFloatPreference(const std::string& key, float defaultValue) {
    float value = 0.0f;
    return PlayerPrefsStringsSlot().Get().TryGetFloat(key, value) ? value : defaultValue;
}

void SetIntPreference(const std::string& key, int32_t value) {
    PlayerPrefsStringsSlot().Get().SetInt(key, value);
}

void SetFloatPreference(const std::string& key, float value) {
    PlayerPrefsStringsSlot().Get().SetFloat(key, value);
}

bool HasPreference(const std::string& key) {
    return PlayerPrefsStringsSlot().Get().HasKey(key);
}

bool SyncPreferences() {
    return PlayerPrefsStringsSlot().Get().Sync();
}

bool GetBoolPreference(const std::string& key, bool defaultValue) {
    // The default is an empty text, which is neither "yes" nor "no".
    const std::string value = PlayerPrefsStringsSlot().Get().GetString(key, std::string());
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    return defaultValue;
}

void SetBoolPreference(const std::string& key, bool value) {
    PlayerPrefsStringsSlot().Get().SetString(key, value ? "yes" : "no");
}

UserAuthorizationState& GetUserAuthorizationState() {
    return g_UserAuthorization;
}

void ReplyToUserAuthorizationRequest(bool granted, bool remember) {
    UserAuthorizationState& state = g_UserAuthorization;
    // Modes are bits: granted 1 with pending 2 gives 3. A refusal takes away nothing that was
    // granted before.
    if (granted)
        state.granted |= state.pending;
    state.pending = 0;
    if (state.pendingOperation != nullptr) {
        void* operation = state.pendingOperation;
        // Cleared before the callback runs, so that a new request stored by the callback is not
        // wiped afterwards and the finished operation cannot be completed twice.
        state.pendingOperation = nullptr;
        if (state.completeOperation != nullptr)
            state.completeOperation(operation, granted);
    }
}

int32_t GetUserAuthorizationRequestMode_Internal() {
    return g_UserAuthorization.pending;
}
