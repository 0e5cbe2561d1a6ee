// Test doubles of the chat rooms' game services.
//
// ChatRoomHistory: a history store of one chat room in one file of a folder holding {messages,
// unreadMessagesCount} as the serializer's UTF-8 JSON. The file name is derived from the room name
// by a fixed encoding ("chat_" + the hexadecimal UTF-8 bytes of the name + ".json"), never the raw
// name: room names carry other players' ids. A marked entry is written on the timer's ticks once
// the save interval has passed since the last write, at once on application pause, on WriteToFile
// and on SaveAndStopAutosave. A file that cannot be read or decoded leaves the room empty.
//
// WordListProfanityFilter: every whole word (letters and
// digits) that is on its list, compared without regard to ASCII case, becomes stars.
#pragma once

#include "ClientKit/Timer/ITimer.h"
#include "Game/Operators/Chat/ChatSeams.h"
#include "Game/Operators/Chat/ChatService.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Operators {

#define VORN_CHATROOMHISTORYENTRY_FIELDS(F)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::MessageList>, messages, ferrox::kFieldPublic) \
    F(std::int32_t, unreadMessagesCount, ferrox::kFieldPublic)

class ChatRoomHistoryEntry final : public System::Object {
    FERROX_CLASS(ChatRoomHistoryEntry, System::Object)
public:
    VORN_CHATROOMHISTORYENTRY_FIELDS(FERROX_DECLARE_FIELD)
    ChatRoomHistoryEntry() = default;
};

#define VORN_CHATROOMHISTORY_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Operators::ChatRoomHistoryEntry>, _entry,                \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _serializer, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::ClientKit::Common::TickHandler>, _tick, ferrox::kFieldPrivate)           \
    F(ferrox::Ref<::Vorn::ClientKit::Common::PauseHandler>, _pause, ferrox::kFieldPrivate)

class ChatRoomHistory final : public System::Object, public IChatRoomHistory {
    FERROX_CLASS(ChatRoomHistory, System::Object)
public:
    VORN_CHATROOMHISTORY_FIELDS(FERROX_DECLARE_FIELD)
    ChatRoomHistory() = default;
    // folder: the cache folder; serializer: the ISerializer; timer: the ITimer (may be null: no
    // autosave).
    static ferrox::Ref<ChatRoomHistory> New(const std::string& folder, ferrox::StringRef roomName,
                                            float saveIntervalSeconds,
                                            ferrox::Ref<System::Object> serializer,
                                            ferrox::Ref<System::Object> timer);
    // "chat_<hex of the UTF-8 bytes>.json".
    static std::string FileNameFor(const System::String* roomName);

    void ReadHistory() override;
    ferrox::Ref<MessageList> GetMessages() override;
    std::int32_t GetUnreadMessagesCount() override;
    void MarkForSave(ferrox::Ref<MessageList> messages) override;
    void SaveUnreadMessagesCount(std::int32_t count) override;
    void SaveAndStopAutosave() override;
    void WriteToFile() override;

    const std::string& Path() const { return m_Path; }
    bool IsMarked() const { return m_Marked; }
    int Writes() const { return m_Writes; }
    void Tick(float delta);
    void Pause(bool paused);

private:
    void StopListening();
    std::string m_Path;
    float m_Interval = 30.0f;
    float m_Waited = 0.0f;
    bool m_Marked = false;
    int m_Writes = 0;
};

#define VORN_WORDLISTPROFANITYFILTER_FIELDS(F)

class WordListProfanityFilter final : public System::Object, public IProfanityFilter {
    FERROX_CLASS(WordListProfanityFilter, System::Object)
public:
    WordListProfanityFilter() = default;
    static ferrox::Ref<WordListProfanityFilter> New(std::vector<std::string> words);
    ferrox::StringRef FilterText(ferrox::StringRef text) override;

private:
    std::vector<std::u16string> m_Words; // lower-cased
};

// (room name, save interval) -> a ChatRoomHistory in the folder over the serializer and timer.
ferrox::Ref<ChatRoomHistoryFactory> StandInHistoryFactory(const std::string& folder,
                                                          ferrox::Ref<System::Object> serializer,
                                                          ferrox::Ref<System::Object> timer);

// Registers the entry, the store and the filter under Vorn.Tarnwick.Game.Operators.Testing
// (after RegisterChatRoomClasses, which registers their interfaces).
void RegisterChatHistoryClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Operators
