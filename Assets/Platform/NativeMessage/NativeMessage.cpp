/*
 * Shows the platform's alerts and routes the pressed button back to the right handler. ShowAlert
 * files the handler under a fresh dialog id and passes that id to the platform, which returns it
 * with the button index to NativeMessageEventHandlerInternal; there the handler is taken out of
 * the map and run once. The sync variants bypass the map and return the index directly. The
 * counter and the map are static and unlocked.
 */
#include "Platform/NativeMessage/NativeMessage.h"

#include "Foundation/Logging/EngineLog.h"
#include "Foundation/Logging/LoggerSingleton.h"
#include "ferrox/runtime/Exception.h"

#include <exception>

namespace Vorn {

ONDRA_DEFINE_SERVICE_SLOT(NativeMessagePlatformSlot, NativeMessagePlatform,
                          NullNativeMessagePlatform)

class NativeMessage::Logger : public Diagnostics::LoggerSingleton<NativeMessage::Logger> {
public:
    static constexpr std::string_view kClassName = "NativeMessage";
    Logger() { SetLoggerName("Package.NativeMessage"); }
};

namespace {

void EngineLogLine(Diagnostics::LogType type, const std::string& text) {
    // Without an installed log function the line is dropped.
    if (const auto& log = Diagnostics::GetEngineLog().debugLog)
        log(type, text, nullptr);
}

// The texts followed by a null entry; lives as long as `texts`.
std::vector<const char*> NullTerminated(const std::vector<std::string>& texts) {
    std::vector<const char*> pointers;
    // One more than the texts for the closing null: two buttons give three entries, while the
    // count passed to the platform stays 2.
    pointers.reserve(texts.size() + 1);
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

int NativeMessage::_nHandler = 0;
std::map<int, NativeMessage::Handler> NativeMessage::_eventHandlers;

void NativeMessage::ShowAlert(const std::string& title, const std::string& message, Handler handler,
                              const std::vector<std::string>& buttons) {
    // Incremented before use, so the first dialog gets id 1, in step with NextDialogId.
    const int dialogId = ++_nHandler;
    // Filed before the platform call, so that an answer given during that call already finds its
    // handler. An empty handler is filed too.
    _eventHandlers[dialogId] = std::move(handler);
    // This pointer array ends with the method, so the platform can't keep using it after the call
    // returns.
    std::vector<const char*> texts = NullTerminated(buttons);
    NativeMessagePlatformSlot().Get().NativeMessageShowAlert(
        &NativeMessageEventHandlerInternal, dialogId, title.c_str(), message.c_str(), texts.data(),
        static_cast<int>(buttons.size()));
}

int NativeMessage::ShowAlertSync(const std::string& title, const std::string& message,
                                 const std::vector<std::string>& buttons) {
    std::vector<const char*> texts = NullTerminated(buttons);
    return NativeMessagePlatformSlot().Get().NativeMessageShowAlertSync(
        title.c_str(), message.c_str(), texts.data(), static_cast<int>(buttons.size()));
}

void NativeMessage::ShowMessageBox(const std::string& message) {
    // The null handler becomes an empty function, which the event handler recognises and skips.
    ShowAlert("Alert", message, nullptr, {"OK"});
}

int NativeMessage::ShowMessageBoxSync(const std::string& message) {
    return ShowAlertSync("Alert", message, {"OK"});
}

void NativeMessage::NativeMessageEventHandlerInternal(int buttonIndex, int dialogId) {
    EngineLogLine(Diagnostics::LogType::Log, "nDialog = " + std::to_string(dialogId));
    // An unknown id, or a second report for the same dialog, finds no entry and ends here.
    auto it = _eventHandlers.find(dialogId);
    if (it == _eventHandlers.end())
        return;
    // Moved out and erased before the call: the handler may open another alert, which changes the
    // map, and it stays alive in this local while it runs.
    Handler handler = std::move(it->second);
    _eventHandlers.erase(it);
    if (!handler)
        return;
    // Called from native code: a handler's exception stops here.
    try {
        handler(buttonIndex);
    } catch (const ferrox::ScriptException& error) {
        Logger::Instance()->Error("An alert handler failed: {0}",
                                  ferrox::ExceptionMessage(error.Get()));
    } catch (const std::exception& error) {
        Logger::Instance()->Error("An alert handler failed: {0}", std::string(error.what()));
    } catch (...) {
        Logger::Instance()->Error("An alert handler failed");
    }
}

} // namespace Vorn
