// Vorn.Tarnwick.Services.ChatRoomHistory: the saved history of one chat room (its messages and
// unread count) in the save-file storage, so that a room shows its past at once when joined
// again, also after a restart. Writes are throttled: a changed history is written on the first
// timer tick once the save interval has passed since the last write, and always when the
// application pauses.
//
// The record is named "chat_" + the hexadecimal UTF-8 bytes of the room name, never the raw
// name: room names carry other players' ids. A history file of the earlier cache-folder form
// ("chat_<hex>.json") is read once when the storage has no record yet, saved anew into the
// storage and removed.
#pragma once

#include "ClientKit/Timer/ITimer.h"
#include "Game/Operators/Chat/ChatSeams.h"
#include "Game/Operators/Chat/ChatService.h"
#include "ferrox/corlib/System/Collections/Interfaces.h"

#include <string>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Services {

#define VORN_SERVICES_CHATROOMHISTORYENTRY_FIELDS(F)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::MessageList>, messages, ferrox::kFieldPublic) \
    F(std::int32_t, unreadMessagesCount, ferrox::kFieldPublic)

#define VORN_SERVICES_CHATROOMHISTORY_FIELDS(F)                                                    \
    F(ferrox::StringRef, _roomName, ferrox::kFieldPrivate)                                         \
    F(float, _tickSaveInterval, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::ChatRoomHistory::ChatRoomHistoryEntry>, _entry,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(bool, _markForSave, ferrox::kFieldPrivate)                                                   \
    F(float, _waitingTime, ferrox::kFieldPrivate)                                                  \
    F(ferrox::Ref<::Vorn::ClientKit::Common::TickHandler>, _onTick, ferrox::kFieldPrivate)         \
    F(ferrox::Ref<::Vorn::ClientKit::Common::PauseHandler>, _onPause, ferrox::kFieldPrivate)

class ChatRoomHistory final : public System::Object,
                              public System::IDisposable,
                              public Game::Operators::IChatRoomHistory {
    FERROX_CLASS(ChatRoomHistory, System::Object)
public:
    // The stored record: the room's messages as the room holds them, and its unread count.
    class ChatRoomHistoryEntry final : public System::Object {
        FERROX_CLASS(ChatRoomHistoryEntry, System::Object)
    public:
        VORN_SERVICES_CHATROOMHISTORYENTRY_FIELDS(FERROX_DECLARE_FIELD)
        ChatRoomHistoryEntry() = default;
        static ferrox::Ref<ChatRoomHistoryEntry> New();
    };

    VORN_SERVICES_CHATROOMHISTORY_FIELDS(FERROX_DECLARE_FIELD)
    ChatRoomHistory() = default;
    // serializer: the ISerializer; timer: the ITimer (none: no timed or pause writes);
    // legacyFolder: where the earlier history files lie (empty: none are looked for).
    static ferrox::Ref<ChatRoomHistory> New(ferrox::StringRef roomName, float tickSaveInterval,
                                            ferrox::Ref<System::Object> serializer,
                                            ferrox::Ref<System::Object> timer,
                                            std::string legacyFolder = {});

    // The storage record's name, "chat_<hex of the UTF-8 bytes>".
    static std::string RecordNameFor(const System::String* roomName);
    // The earlier file's name, "chat_<hex>.json".
    static std::string LegacyFileNameFor(const System::String* roomName);

    void Dispose() override;
    void ReadHistory() override;
    ferrox::Ref<Game::Operators::MessageList> GetMessages() override;
    std::int32_t GetUnreadMessagesCount() override;
    void MarkForSave(ferrox::Ref<Game::Operators::MessageList> messages) override;
    void SaveUnreadMessagesCount(std::int32_t unreadMessagesCount) override;
    void SaveAndStopAutosave() override;
    void WriteToFile() override;

    void HandleOnTick(float deltaTime);
    void HandleOnPause(bool pause);

private:
    void StopTimer();
    // The entry read from the text, or none when it does not decode.
    ferrox::Ref<ChatRoomHistoryEntry> Decode(const std::string& text, const char* source);
    bool ReadLegacyFile();
    std::string m_LegacyFolder;
};

// The factory the chat service makes each room's history with: (room name, save interval).
// It keeps the serializer, the timer and the folder of the earlier history files.
ferrox::Ref<Game::Operators::ChatRoomHistoryFactory>
MakeChatRoomHistoryFactory(ferrox::Ref<System::Object> serializer,
                           ferrox::Ref<System::Object> timer, ferrox::StringRef legacyFolder);

void RegisterChatRoomHistoryClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
