/*
 * Keeps a chat room's messages and unread count in memory as one entry and writes that entry to a
 * file through a serializer; also censors text against a word list. Changes only set a mark, and
 * timer ticks, a pause or a direct call turn the entry into a file write. ReadHistory has to be
 * called to bring saved data back, since New starts with an empty entry. SaveAndStopAutosave ends
 * the store's life: it drops the entry, after which reads give null or zero and marks are ignored.
 */
#include "Game/Operators/Chat/testing/StandInChatRoomHistory.h"

#include "ClientKit/Common/ISerializer.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ios>
#include <sstream>
#include <system_error>

namespace Vorn::Tarnwick::Game::Operators {

namespace {

::Vorn::ClientKit::Common::ISerializer& SerializerOf(System::Object* object) {
    auto* serializer = dynamic_cast<::Vorn::ClientKit::Common::ISerializer*>(object);
    if (!serializer)
        ferrox::Throw<System::InvalidCastException>("The chat history has no serializer.");
    return *serializer;
}

// Folds A to Z only. An accented capital stays as it is, so it matches a listed word only in the
// same case.
char16_t Lower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Every UTF-16 unit from 0x80 up counts as part of a word, so accented letters and both halves of
// a surrogate pair never split one. Non-ASCII punctuation therefore joins its neighbours too.
bool IsWordChar(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           c >= 0x80;
}

} // namespace

FERROX_DESCRIBE(ChatRoomHistoryEntry) {
    VORN_CHATROOMHISTORYENTRY_FIELDS(FERROX_RECORD_FIELD)
    builder.AddFlags(ferrox::kClassSerializable);
}
FERROX_DESCRIBE(ChatRoomHistory) {
    builder.AddInterface(ferrox::ClassOf<IChatRoomHistory>());
    VORN_CHATROOMHISTORY_FIELDS(FERROX_RECORD_FIELD)
}
FERROX_DESCRIBE(WordListProfanityFilter) {
    builder.AddInterface(ferrox::ClassOf<IProfanityFilter>());
}

// Writes two digits per byte, high half first: "A" is 0x41 and gives "41". Slashes and dots in a
// room name thus never reach the path, and "a" (61) and "A" (41) stay apart even where file names
// ignore case. A null name gives "chat_.json", the same as an empty one.
std::string ChatRoomHistory::FileNameFor(const System::String* roomName) {
    static const char* kHex = "0123456789abcdef";
    const std::string utf8 = roomName ? ferrox::ToUtf8(roomName) : std::string();
    std::string name = "chat_";
    // The byte must be unsigned: as a signed char, 0xc3 would be negative and the shift would give
    // a negative index into the digits.
    for (unsigned char byte : utf8) {
        name += kHex[byte >> 4];
        name += kHex[byte & 15];
    }
    return name + ".json";
}

ferrox::Ref<ChatRoomHistory> ChatRoomHistory::New(const std::string& folder,
                                                  ferrox::StringRef roomName,
                                                  float saveIntervalSeconds,
                                                  ferrox::Ref<System::Object> serializer,
                                                  ferrox::Ref<System::Object> timer) {
    auto history = ferrox::New<ChatRoomHistory>();
    history->m_Path = (std::filesystem::path(folder) / FileNameFor(roomName.Get())).string();
    history->m_Interval = saveIntervalSeconds;
    history->_serializer = std::move(serializer);
    history->_timer = std::move(timer);
    history->_entry = ferrox::New<ChatRoomHistoryEntry>();
    history->_entry->messages = MessageList::New();
    // With no timer nothing is subscribed, and the file is written only by direct calls. The two
    // handlers are kept in fields because StopListening must pass the same ones to the remove
    // calls.
    if (auto* events = dynamic_cast<::Vorn::ClientKit::Common::ITimer*>(history->_timer.Get())) {
        history->_tick =
            ::Vorn::ClientKit::Common::TickHandler::Create<&ChatRoomHistory::Tick>(history);
        history->_pause =
            ::Vorn::ClientKit::Common::PauseHandler::Create<&ChatRoomHistory::Pause>(history);
        events->add_OnTick(history->_tick);
        events->add_OnPause(history->_pause);
    }
    return history;
}

// The entry is replaced only after a complete decode. A missing file, a null result or a script
// exception leaves the entry that was there before.
void ChatRoomHistory::ReadHistory() {
    if (!_entry)
        return;
    std::ifstream in(m_Path, std::ios::binary);
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    try {
        ferrox::Ref<ChatRoomHistoryEntry> read =
            SerializerOf(_serializer.Get())
                .Deserialize<ferrox::Ref<ChatRoomHistoryEntry>>(
                    ferrox::NewString(text.str().c_str()).Get());
        if (read) {
            // A file without a message list still gives callers of GetMessages a list, and null
            // elements are removed so that they can use each message unchecked.
            if (!read->messages)
                read->messages = MessageList::New();
            read->messages->RemoveAll([](const ferrox::Ref<ChatMessage>& m) { return !m; });
            _entry = read;
        }
    } catch (const ferrox::ScriptException&) {
        // A damaged file: the room starts empty and the next save replaces the file.
    }
}

ferrox::Ref<MessageList> ChatRoomHistory::GetMessages() {
    return _entry ? _entry->messages : ferrox::Ref<MessageList>();
}

std::int32_t ChatRoomHistory::GetUnreadMessagesCount() {
    return _entry ? _entry->unreadMessagesCount : 0;
}

// The entry shares the caller's list, so messages added to it after the mark are also in the next
// write.
void ChatRoomHistory::MarkForSave(ferrox::Ref<MessageList> messages) {
    if (!_entry)
        return;
    _entry->messages = std::move(messages);
    m_Marked = true;
}

void ChatRoomHistory::SaveUnreadMessagesCount(std::int32_t count) {
    if (!_entry)
        return;
    _entry->unreadMessagesCount = count;
    m_Marked = true;
}

// Writes whether or not the entry is marked, and restarts the interval. m_Writes counts only the
// writes whose rename succeeded.
void ChatRoomHistory::WriteToFile() {
    m_Marked = false;
    m_Waited = 0.0f;
    if (!_entry)
        return;
    const std::string text =
        ferrox::ToUtf8(SerializerOf(_serializer.Get()).Serialize(_entry).Get());
    // The text goes to a neighbouring file first, which then replaces the real one. If opening or
    // flushing fails, the method returns before the rename and the earlier history stays intact.
    const std::string temporary = m_Path + ".tmp";
    {
        // The inner scope closes the stream before the rename; Windows can refuse to rename a file
        // that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return;
        out << text;
        if (!out.flush())
            return;
    }
    std::error_code error;
    // The overload with an error code reports a failure instead of throwing into the timer's tick.
    std::filesystem::rename(temporary, m_Path, error);
    if (!error)
        ++m_Writes;
}

// Time adds up even while nothing is marked, so a change after a long quiet spell is written on
// the next tick. With an interval of 30 and ticks of 10, a marked entry is written on the third
// tick, when the sum reaches 30.
void ChatRoomHistory::Tick(float delta) {
    m_Waited += delta;
    if (m_Marked && m_Waited >= m_Interval)
        WriteToFile();
}

void ChatRoomHistory::Pause(bool paused) {
    if (paused && m_Marked)
        WriteToFile();
}

// Can be called again without harm to the subscriptions: the handlers are null by then and both
// removals are skipped.
void ChatRoomHistory::StopListening() {
    if (auto* events = dynamic_cast<::Vorn::ClientKit::Common::ITimer*>(_timer.Get())) {
        if (_tick)
            events->remove_OnTick(_tick);
        if (_pause)
            events->remove_OnPause(_pause);
    }
    _tick = nullptr;
    _pause = nullptr;
}

// The entry must go last, because WriteToFile returns without writing once it is null.
void ChatRoomHistory::SaveAndStopAutosave() {
    WriteToFile();
    StopListening();
    _entry = nullptr;
}

// Empty words are skipped. A listed phrase with a space or ASCII punctuation never matches,
// because FilterText compares single unbroken runs of word characters.
ferrox::Ref<WordListProfanityFilter> WordListProfanityFilter::New(std::vector<std::string> words) {
    auto filter = ferrox::New<WordListProfanityFilter>();
    for (const std::string& word : words) {
        const ferrox::StringRef utf16 = ferrox::NewString(word.c_str());
        std::u16string lower;
        for (char16_t c : utf16->View())
            lower += Lower(c);
        if (!lower.empty())
            filter->m_Words.push_back(std::move(lower));
    }
    return filter;
}

// Walks the text run by run and overwrites a listed run in place, so the length never changes.
// With "heck" listed, "what the Heck!" becomes "what the ****!", while "hecks" is a different run
// and stays.
ferrox::StringRef WordListProfanityFilter::FilterText(ferrox::StringRef text) {
    if (!text)
        return text;
    std::u16string out(text->View());
    std::size_t i = 0;
    while (i < out.size()) {
        if (!IsWordChar(out[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        std::u16string lower;
        while (end < out.size() && IsWordChar(out[end]))
            lower += Lower(out[end++]);
        for (const std::u16string& word : m_Words)
            if (word == lower) {
                for (std::size_t k = i; k < end; ++k)
                    out[k] = u'*';
                break;
            }
        // The run holds at least the character at i, so end is past i and the loop moves forward.
        i = end;
    }
    return ferrox::NewStringUtf16(out);
}

ferrox::Ref<ChatRoomHistoryFactory> StandInHistoryFactory(const std::string& folder,
                                                          ferrox::Ref<System::Object> serializer,
                                                          ferrox::Ref<System::Object> timer) {
    namespace CS = System::Runtime::CompilerServices;
    // The lambda reads its captures by position: 0 is the folder, 1 the serializer, 2 the timer. A
    // change to the order in Capture must be repeated in the Get calls.
    return ChatRoomHistoryFactory::Bind(
        CS::Capture(ferrox::NewString(folder.c_str()), serializer, timer),
        [](CS::Closure* kept, ferrox::StringRef name, float interval) {
            return ferrox::Ref<System::Object>(
                ChatRoomHistory::New(ferrox::ToUtf8(kept->Get<System::String>(0)), std::move(name),
                                     interval,
                                     ferrox::Ref<System::Object>(kept->Get<System::Object>(1)),
                                     ferrox::Ref<System::Object>(kept->Get<System::Object>(2)))
                    .Get());
        });
}

void RegisterChatHistoryClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Game.Operators.Testing";
    ferrox::RegisterClass<ChatRoomHistoryEntry>(image, ns);
    ferrox::RegisterClass<ChatRoomHistory>(image, ns);
    ferrox::RegisterClass<WordListProfanityFilter>(image, ns);
}

} // namespace Vorn::Tarnwick::Game::Operators
