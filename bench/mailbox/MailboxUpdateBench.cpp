// The mailbox screen's entry list when 10 new mails arrive in an inbox of 1,000 (800 notices
// and 200 defence reports of 200 attackers: 1,000 entries): the list re-queried and brought up
// to date by its difference (10 entries made), against rebuilding the list with every entry
// made again (1,010). Counter "entriesMade": entry view models made per update.
// Booted through the engine fixture of the engine-api tests, outside any test.
#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Services/Mail/CombinedMail.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Screens/Common/Mailbox/Mailbox.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <benchmark/benchmark.h>

#include <span>
#include <string>

namespace Bench {

namespace Ops = Vorn::Tarnwick::Game::Operators;
namespace Mailing = Vorn::Tarnwick::Game::Model::Mailing;

// A clock that stands still at the same instant as Screen::now, so the ages of the mails don't
// change during a run or between runs.
class MailClock final : public System::Object, public Vorn::ClientKit::Common::ITimeProvider {
    FERROX_CLASS(MailClock, System::Object)
public:
    MailClock() = default;
    System::DateTime GetUtcTime() override {
        return System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    }
    bool HasValidUtcTime() override { return true; }
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<Vorn::ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime) override {}
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};
FERROX_DESCRIBE(MailClock) {
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Common::ITimeProvider>());
}

// The inbox in memory, newest first, with its change and status events.
class MemoryInbox final : public System::Object, public Ops::NullMailboxMembers {
    FERROX_CLASS(MemoryInbox, System::Object)
public:
    MemoryInbox() = default;
    // GetInbox hands out this very list and not a copy. Edits made in place raise no event by
    // themselves, so whoever edits it has to call Changed() afterwards.
    ferrox::Ref<Ops::MailList> inbox = Ops::MailList::New();
    ferrox::Ref<Ops::MailChangedHandler> changed;
    ferrox::Ref<Ops::MailStatusHandler> status;
    void add_OnMailChanged(ferrox::Ref<Ops::MailChangedHandler> h) override {
        changed = ferrox::corlib::Combine(changed, h);
    }
    void remove_OnMailChanged(ferrox::Ref<Ops::MailChangedHandler> h) override {
        changed = ferrox::corlib::Remove(changed, h);
    }
    void add_OnMailStatusChanged(ferrox::Ref<Ops::MailStatusHandler> h) override {
        status = ferrox::corlib::Combine(status, h);
    }
    void remove_OnMailStatusChanged(ferrox::Ref<Ops::MailStatusHandler> h) override {
        status = ferrox::corlib::Remove(status, h);
    }
    ferrox::Ref<Ops::MailList> GetInbox() override { return inbox; }
    void Changed() {
        // The handler is empty until something subscribes, and again once the last subscriber is
        // removed.
        if (changed)
            changed->Invoke();
    }
};
FERROX_DESCRIBE(MemoryInbox) {
    builder.AddInterface(ferrox::ClassOf<Ops::IMailbox>());
}

} // namespace Bench

const EngineApiTestImage& EngineApiTestGameImage() {
    // The image is built on the first call and kept for the whole process, so the returned
    // reference stays valid.
    static const EngineApiTestImage image{
        "MailboxBench",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            ferrox::RegisterClass<Bench::MailClock>(image, "Bench");
            ferrox::RegisterClass<Bench::MemoryInbox>(image, "Bench");
        },
        nullptr,
        {&CameraModule(), &CameraBindingsModule()}};
    return image;
}

namespace Bench {
namespace {

namespace MB = Vorn::Tarnwick::UIIoC::Game::Common::Mailbox;
using Items = MB::IMailboxViewModel::Items;
using MailListRef = ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage::GameMailList>;

constexpr int kMails = 1000;
constexpr int kNew = 10;

struct Boot : EngineApiTest {
    static void Once() {
        // The initializer of a static local runs once, so the engine starts with the first
        // benchmark that calls Once() and later calls do nothing. The comma expression only
        // supplies a value to store.
        static const bool booted = (SetUpTestSuite(), true);
        static_cast<void>(booted);
    }
    void TestBody() override {}
};

// The entry factory in Screen is a lambda without captures, so it reaches the inbox, the rules and
// the counter through these statics. Screen's constructor sets the first two and its destructor
// clears them, so only one Screen may exist at a time.
ferrox::Ref<MemoryInbox> s_inbox;
ferrox::Ref<Vorn::Tarnwick::Game::Model::Rules::PlayRules> s_rules;
long s_made = 0;

ferrox::Ref<Mailing::GameMail> Mail(int n, System::DateTime when) {
    const std::string id = "m" + std::to_string(n);
    // Every fifth number is a report, which gives 200 among mails 0 to 999 and 2 in any run of
    // ten. The attacker's name contains n, so no two reports share an attacker.
    if (n % 5 == 0) {
        auto report = Mailing::PvPReportMail::New(when);
        report->messageId = ferrox::NewString(id);
        report->attackerName = ferrox::NewString("attacker" + std::to_string(n));
        report->influenceDelta = -n;
        return report;
    }
    auto notice = Mailing::NotificationMail::New(ferrox::NewString("notice " + id), when);
    notice->messageId = ferrox::NewString(id);
    notice->titleId = ferrox::NewString("Note");
    return notice;
}

struct Screen {
    ferrox::Ref<Vorn::ClientKit::Reference::Reference> reference;
    ferrox::Ref<Vorn::Tarnwick::Services::CombinedMail> combined;
    ferrox::Ref<MB::MailboxViewModel> vm;
    System::DateTime now =
        System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    // Numbers the mails and is never set back, so mails that arrive after a Drop() still get new
    // ids.
    int next = 0;

    Screen() {
        const std::string xml = R"(<reference><t><records>
            <r refClass="GameRef" id="default" newgame_FCLT=""/>
            <r refClass="StatusUpdateRef" id="su_empty"/></records></t></reference>)";
        reference = ferrox::New<Vorn::ClientKit::Reference::Reference>();
        // The span only points into xml, which lives until the end of this constructor.
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        namespace M = Vorn::Tarnwick::Game::Model;
        auto cfg = reference->Get<M::Reference::Game::GameRef>(ferrox::NewString("default"));
        s_rules =
            M::Rules::PlayRules::New(cfg, reference.Get(), ferrox::New<MailClock>().Get(), nullptr);
        s_rules->AssignGame(cfg, M::State::PlayState::New());
        s_inbox = ferrox::New<MemoryInbox>();
        // Mail n is dated n + 10 minutes before now, so mail 0 is 10 minutes old and mail 999 is
        // 1,009. All are older than the arriving mails, which are at most 9 seconds old. The loop
        // leaves next at 1,000, the number of the first arrival.
        for (next = 0; next < kMails; ++next)
            s_inbox->inbox->Add(Mail(next, now.AddMinutes(-next - kNew)));
        combined = Vorn::Tarnwick::Services::CombinedMail::New(s_inbox);
        auto entries = MB::MailboxItemViewModelFactory::Static(
            [](MailListRef mails) -> ferrox::Ref<MB::IMailboxItemViewModel> {
                // Both benchmarks make their entries through this factory, so this one counter
                // serves the two of them.
                ++s_made;
                return MB::MailboxItemViewModel::New(s_inbox, std::move(mails), s_rules, nullptr,
                                                     nullptr, nullptr, nullptr);
            });
        vm = MB::MailboxViewModel::New(s_inbox, combined, nullptr, nullptr, nullptr, entries,
                                       nullptr, nullptr);
    }
    ~Screen() {
        // The view model is shut down while the inbox and the rules are still set; the references
        // are dropped only afterwards.
        vm->Destroy();
        vm = nullptr;
        combined = nullptr;
        s_inbox = nullptr;
        s_rules = nullptr;
    }
    // Ten new mails at the head of the inbox, then the inbox's change event.
    void Arrive() {
        for (int i = 0; i < kNew; ++i)
            s_inbox->inbox->Insert(0, Mail(next++, now.AddSeconds(-i)));
        // One event follows all ten inserts, so the list is brought up to date once per arrival
        // and not once per mail.
        s_inbox->Changed();
    }
    // Must follow an Arrive(): it removes the first ten mails, whichever they are, and brings the
    // inbox back to 1,000.
    void Drop() {
        s_inbox->inbox->RemoveRange(0, kNew);
        s_inbox->Changed();
    }
};

void BM_UpdateTenNewOfThousand(benchmark::State& state) {
    Boot::Once();
    Screen screen;
    auto items = screen.vm->items();
    long made = 0;
    for (auto _ : state) {
        // Clears what the constructor or the previous Drop() may have added, so made grows only by
        // entries made during Arrive().
        s_made = 0;
        screen.Arrive();
        made += s_made;
        // Taking the mails out again is not timed; it only makes each iteration start from the
        // same inbox size.
        state.PauseTiming();
        screen.Drop();
        state.ResumeTiming();
    }
    // Read after the last Drop(), when the inbox is back at 1,000 mails, while the rebuild below
    // reports its count with the ten new mails present.
    state.counters["entries"] = static_cast<double>(items->get_Count());
    state.counters["entriesMade"] =
        static_cast<double>(made) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UpdateTenNewOfThousand)->Unit(benchmark::kMillisecond);

void BM_RebuildEveryEntry(benchmark::State& state) {
    Boot::Once();
    // The screen builds its own list here, before the loop, so those entries are neither timed nor
    // counted.
    Screen screen;
    // The same inbox of 1,010 mails; the list is made anew with every entry.
    for (int i = 0; i < kNew; ++i)
        s_inbox->inbox->Insert(0, Mail(screen.next++, screen.now.AddSeconds(-i)));
    long made = 0;
    std::int32_t entries = 0;
    for (auto _ : state) {
        s_made = 0;
        // The new list gets the view model's own query, comparison, factory and remover, so it
        // makes its entries the same way as the screen.
        auto items =
            Items::New(Items::Query::Create<&MB::MailboxViewModel::QueryEntries>(screen.vm),
                       Items::Comparer::Static(&MB::MailboxViewModel::SameEntry),
                       Items::Factory::Create<&MB::MailboxViewModel::MakeItem>(screen.vm),
                       Items::Remover::Static(&MB::MailboxViewModel::DestroyItem));
        // The count has to be taken before Dispose() ends the list.
        entries = items->get_Count();
        made += s_made;
        // Disposal happens inside the timed loop, so the time covers tearing the entries down as
        // well as making them.
        items->Dispose();
    }
    state.counters["entries"] = static_cast<double>(entries);
    // The total is divided by the iterations, which gives the mean number of entries made per
    // rebuild.
    state.counters["entriesMade"] =
        static_cast<double>(made) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RebuildEveryEntry)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Bench

BENCHMARK_MAIN();
