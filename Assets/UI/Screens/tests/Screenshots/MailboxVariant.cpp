/*
 * Fills an in-memory mailbox with four attack reports, binds the mailbox view to a view model over
 * it and returns the function that undoes this. The world and the mailbox sit in a static state,
 * because the entry factory captures nothing and reads them when it is called. The world has to be
 * there before the first report is made, as the reports are dated from its clock. Undo one mailbox
 * before showing another, since both would use the same state.
 */
#include "MailboxVariant.h"
#include "ScreenshotCatalogues.h"

#include "ChatTestWorld.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Mail/GameMails.h"
#include "Localization/testing/CatalogueDouble.h"
#include "MemoryMailbox.h"
#include "Services/Mail/CombinedMail.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "UI/Screens/Common/Mailbox/Mailbox.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <memory>

namespace Screenshots {
namespace Mail = Vorn::Tarnwick::UIIoC::Game::Common::Mailbox;

namespace TARNWICK_TEST_UNIT {
namespace {

namespace Message = Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage;
namespace Mailing = Vorn::Tarnwick::Game::Model::Mailing;
using Res = Vorn::Tarnwick::Game::Model::Enums::Resource;

// What the static factory reads while the mailbox shows.
struct Shown {
    std::shared_ptr<Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing::World> world;
    ferrox::Ref<Mail::Testing::MemoryMailbox> mailbox;
};
Shown& Current() {
    static Shown shown;
    return shown;
}

ferrox::Ref<Mailing::PvPReportMail> Report(const char* id, const char* attacker, const char* tag,
                                           std::int32_t influence, std::int32_t money,
                                           double minutesAgo) {
    // Dates the mail back from the world's clock and not the machine's, so the ages stay the same
    // from run to run as long as that clock does.
    auto mail = Mailing::PvPReportMail::New(Current().world->clock->now.AddMinutes(-minutesAgo));
    mail->messageId = ferrox::NewString(id);
    mail->attackerName = ferrox::NewString(attacker);
    // A null tag stands for an attacker without an alliance, as with Eve below.
    mail->attackerAllianceTag = tag ? ferrox::NewString(tag) : nullptr;
    mail->influenceDelta = influence;
    mail->resourcesLost =
        Vorn::Plexa::Collections::Generic::LinqDictionary<Res, std::int32_t>::New();
    // The money entry is written even when the amount is 0, so a reader finds the key in every
    // report made here.
    mail->resourcesLost->set_Item(Res::Money, money);
    return mail;
}

} // namespace
} // namespace TARNWICK_TEST_UNIT

std::function<void()> ShowSampleMailbox(Mail::MailboxView& view) {
    using namespace TARNWICK_TEST_UNIT;
    using namespace Vorn;
    InstallScreenshotCatalogues(
        {{"en",
          {{{"", "IDS_PVP_REPORT_WIN"}, "{0} attacked {1}x: +{2} influence, -{3} money"},
           {{"", "IDS_PVP_REPORT_LOOSE"}, "{0} beat you {1}x: -{2} influence, -{3} money"},
           {{"", "IDS_YOU_WON_A_DUEL"}, "You won"},
           {{"", "IDS_YOU_LOST_A_DUEL"}, "You lost"}}}},
        "en-US");
    Shown& shown = Current();
    StartShownPictures(); // the pictures content delivery gives
    shown.world = std::make_shared<Tarnwick::UIIoC::Game::Common::Chat::Testing::World>();
    shown.mailbox = ferrox::New<Mail::Testing::MemoryMailbox>();
    // Bob's three reports (r1, r2 and r4) add up to -500 - 700 - 300 = -1500 influence and 100 +
    // 50 + 25 = 175 money. Eve's stands between them in the list, so his are not all neighbours.
    shown.mailbox->Add(Report("r1", "Bob", "ABC", -500, 100, 10));
    shown.mailbox->Add(Report("r2", "Bob", "ABC", -700, 50, 30));
    shown.mailbox->Add(Report("r3", "Eve", nullptr, 300, 0, 40));
    // 60 * 25 = 1500 minutes, that is 25 hours, which puts this report on an earlier day than the
    // others' 10 to 40 minutes.
    shown.mailbox->Add(Report("r4", "Bob", "ABC", -300, 25, 60 * 25));
    auto combined = Tarnwick::Services::CombinedMail::New(shown.mailbox);
    auto items = Mail::MailboxItemViewModelFactory::Static(
        [](ferrox::Ref<Message::GameMailList> mails) -> ferrox::Ref<Mail::IMailboxItemViewModel> {
            return Mail::MailboxItemViewModel::New(Current().mailbox, std::move(mails),
                                                   Current().world->rules, nullptr, nullptr,
                                                   nullptr, nullptr);
        });
    auto vm = Mail::MailboxViewModel::New(shown.mailbox, combined, nullptr, nullptr, nullptr, items,
                                          nullptr, nullptr);
    ferrox::Ref<Mail::MailboxView> self(&view);
    self->Setup(Mail::MailboxItemViewFactory::Static(
        [](ferrox::Ref<Mail::MailboxItemView> item) -> ferrox::Ref<Mail::MailboxItemView> {
            // The row's whole game object is copied, not just its view component, so the copy
            // brings its own widgets. Instantiate gives a plain Object, hence the cast before the
            // component can be looked up.
            ferrox::Ref<OndraEngine::Object> copy =
                OndraEngine::Object::Instantiate(item->get_gameObject().Get());
            auto* go = dynamic_cast<OndraEngine::GameObject*>(copy.Get());
            ferrox::Ref<Mail::MailboxItemView> made =
                go ? go->GetComponent<Mail::MailboxItemView>() : nullptr;
            // A copy that is no game object or lacks the component ends up null here; it is
            // returned as null without a Setup.
            if (made)
                made->Setup(
                    ShownPictureFactory<
                        ::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>(),
                    nullptr);
            return made;
        }));
    // The kit's panel keeps its clip window in fields a prefab does not store: the list's window
    // (five rows from the panel's origin down) is set here.
    if (self->ScrollView)
        if (ferrox::Ref<UIPanel> panel =
                self->ScrollView->get_gameObject()->GetComponent<UIPanel>()) {
            panel->set_clipping(UIDrawCallClipping::ConstrainButDontClip);
            // The region is centre x, centre y, width, height: 320 ± 320 runs from 0 to 640 across
            // and -300 ± 300 from 0 down to -600. Five rows in 600 makes 120 for a row.
            panel->set_baseClipRegion({320.0f, -300.0f, 640.0f, 600.0f});
        }
    self->set_viewModel(vm);
    // Unbinding goes first so that the view no longer uses the view model when it is destroyed;
    // the state, the pictures and the texts it drew on go after that.
    return [self, vm, combined] {
        self->set_viewModel(nullptr);
        vm->Destroy();
        Current() = Shown{};
        EndShownPictures();
        Vorn::Localization::Strings::Destroy();
    };
}

} // namespace Screenshots
