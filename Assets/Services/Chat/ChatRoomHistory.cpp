/*
 * Keeps one chat room's messages and unread count in memory and saves them together as one
 * serialized storage record. New starts with an empty entry and hooks the timer; ReadHistory then
 * replaces that entry with the stored record or, if there is none, with a file from the earlier
 * folder. Changes touch the entry and set _markForSave, and the tick handler, the pause handler or
 * SaveAndStopAutosave does the writing. A null _entry means the history is closed: getters return
 * null or zero, and changes and writes do nothing.
 */
#include "Services/Chat/ChatRoomHistory.h"

#include "ClientKit/Common/ISerializer.h"
#include "Foundation/Logging/EngineLog.h"
#include "Storage/StorageManager.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <filesystem>
#include <fstream>
#include <ios>
#include <sstream>
#include <system_error>

namespace Vorn::Tarnwick::Services {

namespace {

using ClientKit::Common::ITimer;
using ClientKit::Common::PauseHandler;
using ClientKit::Common::TickHandler;
using Game::Operators::MessageList;
using Entry = ChatRoomHistory::ChatRoomHistoryEntry;

// A null object fails the cast as well, so it throws in the same way as an object of the wrong
// type.
ClientKit::Common::ISerializer& SerializerOf(System::Object* object) {
    auto* serializer = dynamic_cast<ClientKit::Common::ISerializer*>(object);
    if (!serializer)
        ferrox::Throw<System::InvalidCastException>("The chat history has no serializer.");
    return *serializer;
}

void Warn(const std::string& text) {
    Diagnostics::EngineLog& log = Diagnostics::GetEngineLog();
    // The log hook may be unset, in which case the warning is dropped.
    if (log.debugLog)
        log.debugLog(Diagnostics::LogType::Warning, text, nullptr);
}

// Turns the name's UTF-8 bytes into two hex digits each, so different names give different results
// and no character of a room name, such as a slash, reaches a record or file name. "ab" becomes
// "6162"; a null name becomes an empty text.
std::string Hex(const System::String* text) {
    static const char* kHex = "0123456789abcdef";
    const std::string utf8 = text ? ferrox::ToUtf8(text) : std::string();
    std::string out;
    // The byte has to be unsigned: a negative char from a non-ASCII name would index outside the
    // digit table.
    for (unsigned char byte : utf8) {
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

} // namespace

FERROX_DESCRIBE(ChatRoomHistory::ChatRoomHistoryEntry) {
    VORN_SERVICES_CHATROOMHISTORYENTRY_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}

FERROX_DESCRIBE(ChatRoomHistory) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
    builder.AddInterface(ferrox::ClassOf<Game::Operators::IChatRoomHistory>());
    VORN_SERVICES_CHATROOMHISTORY_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, HandleOnTick);
    FERROX_METHOD(builder, HandleOnPause);
}

// A fresh entry gets an empty list, so a room without any stored history still returns a list and
// not null.
ferrox::Ref<Entry> Entry::New() {
    auto entry = ferrox::New<Entry>();
    entry->messages = MessageList::New();
    return entry;
}

// The room "ab" is stored as "chat_6162". Changing this form would leave existing records and
// earlier files unfound.
std::string ChatRoomHistory::RecordNameFor(const System::String* roomName) {
    return "chat_" + Hex(roomName);
}

std::string ChatRoomHistory::LegacyFileNameFor(const System::String* roomName) {
    return RecordNameFor(roomName) + ".json";
}

// Loads nothing by itself; ReadHistory is a separate step, and it belongs before any change
// because it replaces the whole entry.
ferrox::Ref<ChatRoomHistory> ChatRoomHistory::New(ferrox::StringRef roomName,
                                                  float tickSaveInterval,
                                                  ferrox::Ref<System::Object> serializer,
                                                  ferrox::Ref<System::Object> timer,
                                                  std::string legacyFolder) {
    auto self = ferrox::New<ChatRoomHistory>();
    self->_roomName = std::move(roomName);
    self->_tickSaveInterval = tickSaveInterval;
    self->_serializer = std::move(serializer);
    self->_timer = std::move(timer);
    self->_entry = Entry::New();
    self->m_LegacyFolder = std::move(legacyFolder);
    // If the timer is not an ITimer, nothing is hooked and no save happens on tick or pause. The
    // delegates are kept in fields because StopTimer has to remove the same ones.
    if (auto* clock = dynamic_cast<ITimer*>(self->_timer.Get())) {
        self->_onPause = PauseHandler::Create<&ChatRoomHistory::HandleOnPause>(self);
        self->_onTick = TickHandler::Create<&ChatRoomHistory::HandleOnTick>(self);
        clock->add_OnPause(self->_onPause);
        clock->add_OnTick(self->_onTick);
    }
    return self;
}

// Returns null when the text does not decode, and the callers then keep the entry they have. A
// decoded entry is repaired first: a missing list becomes an empty one and null messages are
// removed, so users of the list need not check for them.
ferrox::Ref<Entry> ChatRoomHistory::Decode(const std::string& text, const char* source) {
    try {
        ferrox::Ref<Entry> read =
            SerializerOf(_serializer.Get())
                .Deserialize<ferrox::Ref<Entry>>(ferrox::NewString(text.c_str()).Get());
        if (!read)
            return {};
        if (!read->messages)
            read->messages = MessageList::New();
        read->messages->RemoveAll(
            [](const ferrox::Ref<Game::Operators::ChatMessage>& m) { return !m; });
        return read;
    } catch (const ferrox::ScriptException&) {
        // The room's name is not logged: it carries other players' ids.
        Warn(std::string("A chat history ") + source +
             " does not decode; the room starts empty and the next save replaces it.");
        return {};
    }
}

void ChatRoomHistory::ReadHistory() {
    if (!_entry)
        return;
    const std::string name = RecordNameFor(_roomName.Get());
    // The earlier file is tried only when no record exists. A record that exists but cannot be
    // read or decoded does not lead back to it.
    if (!StorageManager::Exists(name)) {
        ReadLegacyFile();
        return;
    }
    Bytes bytes;
    try {
        bytes = StorageManager::Read(name);
    } catch (const std::exception&) {
        Warn("A chat history record cannot be read; the room starts empty and the next save "
             "replaces it.");
        return;
    }
    if (ferrox::Ref<Entry> read = Decode(std::string(bytes.begin(), bytes.end()), "record"))
        _entry = read;
}

// Returns true once the file's history is in use, even if saving it as a record failed.
bool ChatRoomHistory::ReadLegacyFile() {
    // An empty folder switches the import off.
    if (m_LegacyFolder.empty())
        return false;
    const std::filesystem::path path =
        std::filesystem::path(m_LegacyFolder) / LegacyFileNameFor(_roomName.Get());
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::stringstream text;
    text << in.rdbuf();
    // Closed before the removal below, since some platforms refuse to delete an open file.
    in.close();
    ferrox::Ref<Entry> read = Decode(text.str(), "file of the earlier form");
    if (!read)
        return false;
    _entry = read;
    // Saved anew into the storage; the old file goes only once the record stands.
    WriteToFile();
    // WriteToFile clears the mark on success and sets it on failure, so the mark tells here
    // whether the record was written. After a failure the file stays and a later tick saves again.
    if (!_markForSave) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return true;
}

// Hands out the entry's own list, not a copy.
ferrox::Ref<MessageList> ChatRoomHistory::GetMessages() {
    return _entry ? _entry->messages : ferrox::Ref<MessageList>();
}

std::int32_t ChatRoomHistory::GetUnreadMessagesCount() {
    return _entry ? _entry->unreadMessagesCount : 0;
}

// Takes over the caller's list object, so messages added to it later are part of the next save,
// but they do not set the mark themselves.
void ChatRoomHistory::MarkForSave(ferrox::Ref<MessageList> messages) {
    if (!_entry)
        return;
    _entry->messages = std::move(messages);
    _markForSave = true;
}

void ChatRoomHistory::SaveUnreadMessagesCount(std::int32_t unreadMessagesCount) {
    if (!_entry)
        return;
    _entry->unreadMessagesCount = unreadMessagesCount;
    _markForSave = true;
}

// Time also adds up while nothing is marked. With an interval of 30, a change made after 50 idle
// seconds is written on the next tick, while one made 10 seconds after a save waits about 20 more.
void ChatRoomHistory::HandleOnTick(float deltaTime) {
    _waitingTime += deltaTime;
    if (_waitingTime >= _tickSaveInterval && _markForSave)
        WriteToFile();
}

void ChatRoomHistory::HandleOnPause(bool pause) {
    // Writes even when nothing is marked and whatever time has passed; resuming does nothing.
    if (pause)
        WriteToFile();
}

void ChatRoomHistory::WriteToFile() {
    if (!_entry)
        return;
    const std::string text =
        ferrox::ToUtf8(SerializerOf(_serializer.Get()).Serialize(_entry).Get());
    try {
        StorageManager::Write(RecordNameFor(_roomName.Get()), Bytes(text.begin(), text.end()));
    } catch (const std::exception&) {
        // Kept marked: the next interval tries again.
        Warn("A chat history could not be saved; it is tried again later.");
        _markForSave = true;
        // Restarting the wait spaces the attempts a full interval apart; otherwise a failing
        // storage would be tried on every tick.
        _waitingTime = 0.0f;
        return;
    }
    _waitingTime = 0.0f;
    _markForSave = false;
}

void ChatRoomHistory::StopTimer() {
    if (auto* clock = dynamic_cast<ITimer*>(_timer.Get())) {
        if (_onPause)
            clock->remove_OnPause(_onPause);
        if (_onTick)
            clock->remove_OnTick(_onTick);
    }
    // Clearing both delegates makes a second call remove nothing, so Dispose may follow
    // SaveAndStopAutosave.
    _onPause = nullptr;
    _onTick = nullptr;
}

// The order matters: WriteToFile does nothing once _entry is null, so the entry is dropped last.
// From then on the history stays closed.
void ChatRoomHistory::SaveAndStopAutosave() {
    WriteToFile();
    StopTimer();
    _entry = nullptr;
}

// Only unhooks the timer and writes nothing; SaveAndStopAutosave is the way to end with a save.
void ChatRoomHistory::Dispose() {
    StopTimer();
}

ferrox::Ref<Game::Operators::ChatRoomHistoryFactory>
MakeChatRoomHistoryFactory(ferrox::Ref<System::Object> serializer,
                           ferrox::Ref<System::Object> timer, ferrox::StringRef legacyFolder) {
    namespace CS = System::Runtime::CompilerServices;
    // The captured values are fetched by position, so the order in Capture must match the indexes
    // below: 0 serializer, 1 timer, 2 folder. A null folder becomes an empty text, which turns the
    // import of earlier files off.
    return Game::Operators::ChatRoomHistoryFactory::Bind(
        CS::Capture(serializer, timer, legacyFolder),
        [](CS::Closure* kept, ferrox::StringRef roomName, float interval) {
            const System::String* folder = kept->Get<System::String>(2);
            return ferrox::Ref<System::Object>(
                ChatRoomHistory::New(std::move(roomName), interval,
                                     ferrox::Ref<System::Object>(kept->Get<System::Object>(0)),
                                     ferrox::Ref<System::Object>(kept->Get<System::Object>(1)),
                                     folder ? ferrox::ToUtf8(folder) : std::string())
                    .Get());
        });
}

void RegisterChatRoomHistoryClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Services";
    ferrox::RegisterClass<ChatRoomHistory>(image, ns);
    // The nested entry is registered under an explicit name that includes its outer class.
    ferrox::RegisterClass<ChatRoomHistory::ChatRoomHistoryEntry>(
        image, ns, "ChatRoomHistory/ChatRoomHistoryEntry");
}

} // namespace Vorn::Tarnwick::Services
