// A room's history over the real save-file storage and serializer: throttled writes on ticks,
// writes on pause, Dispose and SaveAndStopAutosave, read-back of typed messages, the record named
// by hex whatever the room name holds, the earlier cache-folder files read once and saved anew,
// and damaged or unwritable storage leaving the room usable.
#include "Services/Chat/ChatRoomHistory.h"

#include "Foundation/Logging/EngineLog.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "RulesTestSupport.h"
#include "Storage/StorageManager.h"
#include "Storage/StorageNative.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services::Tests {

using ClientKit::Common::PauseHandler;
using ClientKit::Common::TickHandler;
using ClientKit::Common::UpdateHandler;

// Holds the tick and pause handlers the history adds; removing them empties the slot.
class SteppedTimer final : public System::Object, public ClientKit::Common::ITimer {
    // The class macro gives the fake the runtime identity a System::Object needs, so that it can
    // be handed to ChatRoomHistory::New as a plain object reference and still be found as an
    // ITimer.
    FERROX_CLASS(SteppedTimer, System::Object)
public:
    SteppedTimer() = default;
    // One slot, not a list: add_OnTick overwrites what is there, so when two histories share this
    // timer only the later subscriber is driven.
    ferrox::Ref<TickHandler> tick;
    ferrox::Ref<PauseHandler> pause;
    // The delta is simply passed on as elapsed seconds, with no real clock involved, so a test
    // decides exactly when an interval is over. With no subscriber the call does nothing.
    void Tick(float delta) {
        if (tick)
            tick->Invoke(delta);
    }
    void Pause(bool paused) {
        if (pause)
            pause->Invoke(paused);
    }
    // Only the OnTick and OnPause events are kept. A history subscribed to another event would
    // never be driven here, and the write tests would fail.
    void add_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnEarlyTick(ferrox::Ref<TickHandler>) override {}
    void add_OnTick(ferrox::Ref<TickHandler> value) override { tick = value; }
    // The slot is emptied only when it still holds the handler passed in. An older history that
    // lets go late therefore cannot unhook the one that replaced it.
    void remove_OnTick(ferrox::Ref<TickHandler> value) override {
        if (tick == value)
            tick = nullptr;
    }
    void add_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void remove_OnLateTick(ferrox::Ref<TickHandler>) override {}
    void add_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnEarlyUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void remove_OnLateUpdate(ferrox::Ref<UpdateHandler>) override {}
    void add_OnPause(ferrox::Ref<PauseHandler> value) override { pause = value; }
    void remove_OnPause(ferrox::Ref<PauseHandler> value) override {
        if (pause == value)
            pause = nullptr;
    }
};

// Lists ITimer in the runtime's description of the class, in addition to the C++ base.
FERROX_DESCRIBE(SteppedTimer) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimer>());
}

} // namespace Vorn::Tarnwick::Services::Tests

// Stands outside the unnamed namespace below and so has external linkage. Each interface is
// registered before the class that names it: ITimer, for instance, before SteppedTimer, whose
// description asks for ClassOf<ITimer>().
void RegisterChatHistoryTestClasses(ferrox::Image& image) {
    Vorn::Tarnwick::Game::Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    Vorn::Tarnwick::Game::Model::Chat::RegisterChatClasses(image);
    ferrox::RegisterInterface<Vorn::Tarnwick::Game::Operators::IChatRoomHistory>(
        image, "Vorn.Tarnwick.Services");
    Vorn::Tarnwick::Services::RegisterChatRoomHistoryClasses(image);
    ferrox::RegisterInterface<Vorn::ClientKit::Common::ITimer>(image, "Vorn.ClientKit.Common");
    ferrox::RegisterClass<Vorn::Tarnwick::Services::Tests::SteppedTimer>(image, "Services.Tests");
}

namespace Vorn::Tarnwick::Services::Tests {
namespace {

namespace fs = std::filesystem;
using Game::Model::Chat::TextMessage;
using Game::Model::Rules::Tests::At;
using Game::Model::Rules::Tests::S;
using Game::Model::Rules::Tests::U;
using Game::Operators::MessageList;

// A keychain in memory over real file writes, counting the copies written.
class MemoryNative final : public StorageManagerInternals::StorageNative {
public:
    // An absent key reads as an empty string, so the caller cannot tell it from a stored empty
    // text.
    std::string GetSafeDataForKey(const std::string& key) override {
        auto it = records.find(key);
        return it == records.end() ? std::string() : it->second;
    }
    bool SetSafeDataForKey(const std::string& key, const std::string& text) override {
        records[key] = text;
        return true;
    }
    void DeleteSafeDataForKey(const std::string& key) override { records.erase(key); }
    // A forced failure returns before the file is opened, so earlier contents stay whole and the
    // call is not counted. Otherwise the file is replaced and the byte count returned, or -1 when
    // the stream went bad.
    int WriteDataToFile(const std::string& path, const void* data, int size) override {
        if (failWrites)
            return -1;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), size);
        ++writes;
        return out ? size : -1;
    }
    std::map<std::string, std::string> records;
    bool failWrites = false;
    // Counts files, not saves: one save may write several copies. Tests therefore compare with an
    // earlier value or with zero, not with a fixed number per save.
    int writes = 0;
};

// Takes each logged text whatever its type, as the log hook ignores the LogType. It outlives a
// single test, so SetUp clears it.
std::vector<std::string> g_Warnings;

// Json() gives an interface pointer, while the history takes a System::Object; the dynamic_cast
// crosses from one to the other.
ferrox::ObjectRef SerializerObject() {
    return ferrox::ObjectRef(dynamic_cast<System::Object*>(Game::Model::Rules::Tests::Json()));
}

class ChatRoomHistoryTest : public Game::Model::Rules::Tests::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        Diagnostics::EngineLog log;
        log.debugLog = [](Diagnostics::LogType, const std::string& text, const System::Object*) {
            g_Warnings.push_back(text);
        };
        Diagnostics::SetEngineLog(log);
        g_Warnings.clear();
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/chat-history-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // The save folder and the earlier cache folder are siblings under one root, so a test can
        // walk the root and see whether anything landed outside the save folder.
        documents = root + "/Documents";
        legacy = root + "/Caches";
        fs::create_directories(documents);
        fs::create_directories(legacy);
        StorageManager::SetPersistentDataPath(documents);
        timer = ferrox::New<SteppedTimer>();
    }
    // The native fake is still installed here, as fixture members are destroyed only after
    // TearDown. The storage lets go of its state before the folder is removed.
    void TearDown() override {
        Diagnostics::SetEngineLog({});
        StorageManager::ResetForTests();
        fs::remove_all(root);
    }
    ferrox::Ref<ChatRoomHistory> History(const std::string& room, float interval = 5.0f) {
        return ChatRoomHistory::New(S(room.c_str()), interval, SerializerObject(),
                                    ferrox::ObjectRef(timer.Get()), legacy);
    }
    // Times count up from 12:00:00 by one second per text, so the message at index 1 carries
    // 12:00:01. The read-back test relies on this.
    static ferrox::Ref<MessageList> Messages(const std::vector<std::string>& texts) {
        auto list = MessageList::New();
        int second = 0;
        for (const std::string& text : texts) {
            auto message = TextMessage::New(S(text.c_str()), S("agent_a"), 3, S("Wolves"),
                                            At(2026, 3, 1, 12, 0, second++));
            message->senderId = S("p7");
            list->Add(message);
        }
        return list;
    }
    // A null list gives an empty vector, just as an empty list does, so tests that care check for
    // null first. An element that lost its TextMessage type shows up as the placeholder and fails
    // the comparison.
    static std::vector<std::string> Texts(const ferrox::Ref<MessageList>& list) {
        std::vector<std::string> out;
        for (std::int32_t i = 0; list && i < list->get_Count(); ++i) {
            auto* text = dynamic_cast<TextMessage*>((*list)[i].Get());
            out.push_back(text ? U(text->GetText()) : std::string("<not a text message>"));
        }
        return out;
    }

    std::string root, documents, legacy;
    ferrox::Ref<SteppedTimer> timer;
    MemoryNative native;
    // Declared after native and so destroyed before it: the installation ends while the object it
    // points to is still alive.
    ScopedServiceInstall<StorageManagerInternals::StorageNative> installed{
        StorageManagerInternals::StorageNativeSlot(), native};
};

// With one-second ticks the wait reaches 5 at second 5, starts again from zero and reaches 5 once
// more at second 10; seconds 11 and 12 leave marks pending.
TEST_F(ChatRoomHistoryTest, MarksEverySecondAreWrittenAboutEveryFiveSeconds) {
    auto history = History("Alliance@wolves", 5.0f);
    std::vector<int> writesAt;
    for (int second = 1; second <= 12; ++second) {
        // A new mark each second must not restart the wait, or the interval would never run out
        // and nothing would be written.
        history->MarkForSave(Messages({"m" + std::to_string(second)}));
        const int before = native.writes;
        timer->Tick(1.0f);
        if (native.writes != before)
            writesAt.push_back(second);
    }
    EXPECT_EQ(writesAt, (std::vector<int>{5, 10}));

    // The marks after the last write are written once, then a quiet minute writes nothing.
    for (int i = 0; i < 5; ++i)
        timer->Tick(1.0f);
    // Seconds 13 to 17 have now passed; the marks of 11 and 12 went out at second 15.
    const int quiet = native.writes;
    for (int i = 0; i < 60; ++i)
        timer->Tick(1.0f);
    EXPECT_EQ(native.writes, quiet);
    // One mark after the quiet period is written on the very next tick.
    history->SaveUnreadMessagesCount(4);
    // 0.1 seconds is far below the interval. The write comes because the wait went on growing
    // through the quiet minute, and because setting the unread count also marks the history.
    timer->Tick(0.1f);
    EXPECT_GT(native.writes, quiet);
}

// No ReadHistory or mark comes first: a new history is already subscribed to the pause event and
// has an entry to write.
TEST_F(ChatRoomHistoryTest, PauseWritesAlwaysResumeNever) {
    auto history = History("General@en");
    timer->Pause(true);
    const int once = native.writes;
    EXPECT_GT(once, 0); // nothing changed, written all the same
    timer->Pause(false);
    EXPECT_EQ(native.writes, once);
    timer->Pause(true);
    // Compared with twice the first count because one save may produce more than one file.
    EXPECT_EQ(native.writes, 2 * once);
}

// Dispose drops a pending change, while SaveAndStopAutosave writes it first. Both take the
// handlers off the timer.
TEST_F(ChatRoomHistoryTest, DisposeDoesNotWriteSaveAndStopWritesOnceThenStops) {
    auto disposed = History("Private@p1");
    disposed->MarkForSave(Messages({"hello"}));
    disposed->Dispose();
    EXPECT_EQ(timer->tick, nullptr);
    EXPECT_EQ(timer->pause, nullptr);
    EXPECT_EQ(native.writes, 0);

    auto saved = History("Private@p2");
    saved->MarkForSave(Messages({"hello", "again"}));
    saved->SaveAndStopAutosave();
    const int once = native.writes;
    EXPECT_GT(once, 0);
    EXPECT_EQ(timer->tick, nullptr);
    EXPECT_EQ(timer->pause, nullptr);
    // A null list here means the entry was released, unlike the empty list a room without a record
    // gets.
    EXPECT_EQ(saved->GetMessages(), nullptr);
    saved->MarkForSave(Messages({"late"})); // the entry is gone: nothing is kept or written
    saved->WriteToFile();
    EXPECT_EQ(native.writes, once);

    // A fresh instance has nothing in memory, so these texts can only come from storage, and
    // "late" must not be among them.
    auto reread = History("Private@p2");
    reread->ReadHistory();
    EXPECT_EQ(Texts(reread->GetMessages()), (std::vector<std::string>{"hello", "again"}));
}

TEST_F(ChatRoomHistoryTest, ARoomReadsBackItsTypedMessagesAndUnreadCount) {
    auto never = History("Alliance@never");
    never->ReadHistory();
    // Reading a room that has no record yields an empty list and not null, so callers can add to
    // it at once.
    ASSERT_NE(never->GetMessages(), nullptr);
    EXPECT_EQ(never->GetMessages()->get_Count(), 0);
    EXPECT_EQ(never->GetUnreadMessagesCount(), 0);

    auto first = History("Alliance@wolves");
    first->MarkForSave(Messages({"one", "two", "three"}));
    first->SaveUnreadMessagesCount(2);
    first->WriteToFile();
    auto second = History("Alliance@wolves");
    second->ReadHistory();
    EXPECT_EQ(Texts(second->GetMessages()), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(second->GetUnreadMessagesCount(), 2);
    EXPECT_EQ(U((*second->GetMessages())[1]->senderId), "p7");
    // The stored binary time must match exactly, not just to the minute.
    EXPECT_EQ((*second->GetMessages())[1]->timeData, At(2026, 3, 1, 12, 0, 1).ToBinary());
}

TEST_F(ChatRoomHistoryTest, TheRecordIsNamedByHexWhateverTheRoomNameHolds) {
    // Each byte becomes two hex digits: "A" is 41, "@" is 40, "../" is 2e2e2f, and the accented
    // letter is two UTF-8 bytes, c3a9. No slash or dot of the room name reaches the record name.
    const std::string name = "Alliance@../../etc/p\xc3\xa9";
    EXPECT_EQ(ChatRoomHistory::RecordNameFor(S(name.c_str()).Get()),
              "chat_416c6c69616e6365402e2e2f2e2e2f6574632f70c3a9");
    EXPECT_EQ(ChatRoomHistory::LegacyFileNameFor(S(name.c_str()).Get()),
              "chat_416c6c69616e6365402e2e2f2e2e2f6574632f70c3a9.json");
    auto history = History(name);
    history->MarkForSave(Messages({"x"}));
    history->WriteToFile();
    // Everything written stays inside the save folder.
    std::vector<std::string> outside;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().string().rfind(documents + "/", 0) != 0)
            outside.push_back(entry.path().string());
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(outside.empty()) << outside.front();
    EXPECT_TRUE(StorageManager::Exists(ChatRoomHistory::RecordNameFor(S(name.c_str()).Get())));
}

TEST_F(ChatRoomHistoryTest, AnEarlierHistoryFileIsReadOnceAndSavedAnew) {
    const std::string room = "Alliance@wolves";
    const fs::path file =
        fs::path(legacy) / ChatRoomHistory::LegacyFileNameFor(S(room.c_str()).Get());
    {
        // The earlier form: the serializer's text of the same entry, as a plain file.
        auto entry = ChatRoomHistory::ChatRoomHistoryEntry::New();
        entry->messages = Messages({"old one", "old two"});
        entry->unreadMessagesCount = 5;
        std::ofstream out(file, std::ios::binary);
        out << U(Game::Model::Rules::Tests::Json()->Serialize(entry));
    }
    auto history = History(room);
    history->ReadHistory();
    EXPECT_EQ(Texts(history->GetMessages()), (std::vector<std::string>{"old one", "old two"}));
    EXPECT_EQ(history->GetUnreadMessagesCount(), 5);
    // The file must be gone and the record present, so the second history below can find its
    // messages only in the storage.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(StorageManager::Exists(ChatRoomHistory::RecordNameFor(S(room.c_str()).Get())));

    auto again = History(room);
    again->ReadHistory();
    EXPECT_EQ(Texts(again->GetMessages()), (std::vector<std::string>{"old one", "old two"}));

    // A damaged earlier file leaves the room empty (and is left alone).
    const fs::path damaged =
        fs::path(legacy) / ChatRoomHistory::LegacyFileNameFor(S("General@de").Get());
    // The stream is a temporary, closed at the end of the statement, so the cut-off JSON is on
    // disk before ReadHistory looks for it.
    std::ofstream(damaged) << "{\"messages\": [";
    auto empty = History("General@de");
    empty->ReadHistory();
    EXPECT_EQ(empty->GetMessages()->get_Count(), 0);
    ASSERT_FALSE(g_Warnings.empty());
    // The log may tell of the failure but must not hold the room name, which can carry a player's
    // id.
    EXPECT_EQ(g_Warnings.back().find("General"), std::string::npos) << g_Warnings.back();
}

TEST_F(ChatRoomHistoryTest, DamagedOrUnwritableStorageLeavesTheRoomUsable) {
    auto history = History("Alliance@wolves", 1.0f);
    history->MarkForSave(Messages({"kept"}));
    native.failWrites = true;
    // Two seconds pass the one-second interval, so a write is tried and fails; the messages in
    // memory must survive it.
    timer->Tick(2.0f);
    EXPECT_FALSE(g_Warnings.empty());
    EXPECT_EQ(Texts(history->GetMessages()), (std::vector<std::string>{"kept"}));
    // Still marked: once writes work again, the next interval writes it.
    native.failWrites = false;
    // One more second is a full interval by itself, so the retry is due even if the failed attempt
    // restarted the wait.
    timer->Tick(1.0f);
    EXPECT_GT(native.writes, 0);

    // Every copy tampered with: the record does not read, the room starts empty and logs it.
    history->WriteToFile();
    int flipped = 0;
    for (const auto& entry : fs::recursive_directory_iterator(documents)) {
        if (!entry.is_regular_file())
            continue;
        std::fstream f(entry.path(), std::ios::in | std::ios::out | std::ios::binary);
        char c = 0;
        f.read(&c, 1);
        // Going from reading to writing on one file stream needs a seek in between; this one also
        // returns to the first byte, so the changed byte replaces the one just read.
        f.seekp(0);
        c ^= 1;
        f.write(&c, 1);
        ++flipped;
    }
    // At least two files must have been changed; with one intact copy left, the storage might
    // still be able to read the record.
    EXPECT_GE(flipped, 2);
    // Exists still answers true for a record whose contents no longer read, so it must not be
    // taken as proof that reading will succeed.
    ASSERT_TRUE(StorageManager::Exists(ChatRoomHistory::RecordNameFor(S("Alliance@wolves").Get())));
    g_Warnings.clear();
    auto reread = History("Alliance@wolves");
    reread->ReadHistory();
    ASSERT_NE(reread->GetMessages(), nullptr);
    EXPECT_EQ(reread->GetMessages()->get_Count(), 0);
    // Exactly one log entry: the failed read is reported once.
    ASSERT_EQ(g_Warnings.size(), 1u);
    EXPECT_NE(g_Warnings[0].find("cannot be read"), std::string::npos) << g_Warnings[0];
}

TEST_F(ChatRoomHistoryTest, TheFactoryMakesHistoriesOverItsServices) {
    auto factory = MakeChatRoomHistoryFactory(SerializerObject(), ferrox::ObjectRef(timer.Get()),
                                              S(legacy.c_str()));
    // The factory returns a plain object; the casts below check that it offers both the history
    // interface and IDisposable.
    ferrox::ObjectRef made = factory->Invoke(S("Alliance@wolves"), 2.0f);
    auto* history = dynamic_cast<Game::Operators::IChatRoomHistory*>(made.Get());
    ASSERT_NE(history, nullptr);
    EXPECT_NE(dynamic_cast<System::IDisposable*>(made.Get()), nullptr);
    history->MarkForSave(Messages({"a"}));
    // The interval of 2 given to the factory must reach the history: one second writes nothing,
    // the second one completes the wait.
    timer->Tick(1.0f);
    EXPECT_EQ(native.writes, 0);
    timer->Tick(1.0f);
    EXPECT_GT(native.writes, 0);
}

} // namespace
} // namespace Vorn::Tarnwick::Services::Tests
