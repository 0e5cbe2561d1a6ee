/*
 * Derives button captions and their catalogue keys from field names. Words breaks a name into
 * lower-case words; CaptionOfField drops the words that only name a widget, builds the key from
 * the rest and the English text from the same words after the Spelled table. CaptionCatalogueKeys
 * runs that over kCaptionedFields, so what the catalogues get and what a single field yields come
 * from the same rules. The word sets, the table and the field list are constant, so calls need no
 * order. A change to a splitting or dropping rule changes keys as well as texts.
 */
#include "SampleCaptions.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace sample_content {

namespace {

// The field name's words, lower case: split at underscores, spaces and where a lower-case letter
// or digit meets an upper-case one and where a digit follows a letter ("buyHCButton" -> buy, hc,
// button; "Buy1Button" -> buy, 1, button).
std::vector<std::string> Words(const std::string& name) {
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '_' || c == ' ' || c == '-') {
            // The test keeps a leading or doubled separator from producing an empty word;
            // CaptionOfField reads word[0] and relies on every word having a character.
            if (!word.empty())
                words.push_back(word);
            word.clear();
            continue;
        }
        // Only a letter before the digit splits, so a number of several digits stays one word:
        // "Button12" gives button, 12.
        if (std::isdigit(static_cast<unsigned char>(c)) && !word.empty() &&
            std::isalpha(static_cast<unsigned char>(word.back()))) {
            words.push_back(word);
            word.clear();
        }
        const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        // The look-ahead finds where a run of capitals ends. In "SocialPVPButton" the second P is
        // followed by B and stays in the run, while B is followed by a lower-case u and starts a
        // new word: social, pvp, button.
        const bool nextLower =
            i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1])) != 0;
        // Taken from the name, not from the word being built, because that one is already lower
        // case and would hide a run of capitals. The casts to unsigned char keep the character
        // tests defined for negative char values.
        const unsigned char before = i > 0 ? static_cast<unsigned char>(name[i - 1]) : ' ';
        if (upper && !word.empty() &&
            (std::islower(before) || std::isdigit(before) || (std::isupper(before) && nextLower))) {
            words.push_back(word);
            word.clear();
        }
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // No boundary follows the last word, so it is added here; an empty name gives an empty list.
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Words that name the widget, not what it does.
bool WidgetWord(const std::string& word) {
    // These match whole lower-case words, as Words returns them. Adding one here also removes it
    // from the keys, so fields that differ only by that word come to share a caption, as
    // "Buy1Button" and "Buy1ButtonLong" do.
    return word == "button" || word == "btn" || word == "toggle" || word == "view" ||
           word == "long" || word == "disabled";
}

// Words of a tap area over a card, row or the whole screen: no caption over what it covers.
bool TapAreaWord(const std::string& word) {
    // Compared as a whole word, so "keycardButton" is not caught by "card" and still reads
    // "Keycard".
    return word == "background" || word == "click" || word == "card" || word == "item" ||
           word == "slot" || word == "escape";
}

// Words the captions spell out.
const std::map<std::string, std::string>& Spelled() {
    // Looked up by the lower-case words, so an entry with a capital in its left side would never
    // match. The right side is shown as written, apart from the caption's first letter.
    static const std::map<std::string, std::string> spelled = {
        {"hc", "gold"},        {"cf", "funds"},  {"iap", "bank"},  {"pve", "missions"},
        {"pvp", "duels"},      {"ok", "OK"},     {"xp", "XP"},     {"ap", "AP"},
        {"fb", "Facebook"},    {"info", "info"}, {"lvl", "level"}, {"aw", "war"},
        {"qty", "amount"},     {"max", "max"},   {"min", "min"},   {"prev", "previous"},
        {"gc", "Game Center"},
    };
    return spelled;
}

} // namespace

// Filters nothing, unlike CaptionOfField, so the two keys are not interchangeable: "BuyButton"
// gives IDS_CAPTION_BUY_BUTTON here and IDS_CAPTION_BUY there. An empty name gives the bare
// prefix.
std::string CaptionKeyOfName(const std::string& name) {
    std::string key = "IDS_CAPTION";
    for (const std::string& word : Words(name)) {
        key += '_';
        for (char c : word)
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return key;
}

// Builds key and text side by side in one pass over the words. "buyHCButton" splits into buy, hc,
// button; button is dropped, and the result is IDS_CAPTION_BUY_HC with "Buy gold". Both strings
// are empty when the field gets no caption, so callers test for that.
ButtonCaption CaptionOfField(const std::string& field) {
    std::string english;
    std::string key = "IDS_CAPTION";
    const std::vector<std::string> words = Words(field);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // One such word anywhere discards the whole caption, even after other words were gathered:
        // "backgroundExitButton" gets none, although "exit" alone would have given one.
        if (TapAreaWord(word))
            return {};
        // A trailing number after the widget's word tells copies apart ("CloseButton2").
        const bool copyNumber = i > 0 && WidgetWord(words[i - 1]) &&
                                std::isdigit(static_cast<unsigned char>(word[0])) != 0;
        // "Buy1Button" keeps its number, since it follows "buy" and not a widget's word, and reads
        // "Buy 1". A cross is skipped only in a name of one or two words; in a longer name it is
        // shown as an ordinary word.
        if (WidgetWord(word) || copyNumber || (word == "cross" && words.size() <= 2))
            continue;
        const auto spelled = Spelled().find(word);
        // Only the text takes the spelled-out form; the key keeps the field's own word, so
        // rewording an entry of the table leaves the keys as they are.
        const std::string shown = spelled != Spelled().end() ? spelled->second : word;
        if (!english.empty())
            english += ' ';
        english += shown;
        key += '_';
        for (char c : word)
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // "CrossButton" and "crossButton" arrive here with nothing left; searching without the first
    // letter matches both spellings. They share the key that "CloseButton" produces.
    if (english.empty() && field.find("ross") != std::string::npos)
        return {"IDS_CAPTION_CLOSE", "Close"};
    if (english.empty())
        return {};
    // Runs after the empty check, as it writes the first character. Only that letter is raised:
    // "PrevBannerButton" becomes "Previous banner".
    english[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(english[0])));
    return {key, english};
}

} // namespace sample_content

namespace sample_content {

namespace {
// The button and toggle fields of the views the general builder lays out (the builder fails on
// one not listed, so a new view's buttons get their captions into the catalogues).
const char* const kCaptionedFields[] = {
    "AgentRequiredButton",
    "AllSchematicsToggle",
    "AllianceNameClearButton",
    "AllianceToggle",
    "ApplyButton",
    "ApplyChangesButton",
    "AssignButton",
    "AttackButton",
    "BackButton",
    "BackgroundButton",
    "Buy1Button",
    "Buy1ButtonLong",
    "Buy3Button",
    "Buy3ButtonLong",
    "BuyButton",
    "BuyRefillButton",
    "CancelAssignButton",
    "CancelButton",
    "CardButton",
    "ChangePolicyButton",
    "Choice1Button",
    "Choice2Button",
    "ChooseButton",
    "ClaimRewardButton",
    "ClickButton",
    "CloseButton",
    "CloseButton2",
    "CollectIncomeButton",
    "ComponentsToggle",
    "ConfirmButton",
    "CopyButton",
    "CraftButton",
    "CraftableSchematicsToggle",
    "CreateButton",
    "CrossButton",
    "DecreaseQuantityButton",
    "DeleteAllReadButton",
    "DetailsButton",
    "DoActionButton",
    "DonateButton",
    "DossierButton",
    "EscapeButton",
    "EventsButtonView",
    "EvolveButton",
    "ExecuteButton",
    "ExitButton",
    "ExpandButton",
    "FacilitiesButton",
    "FillButton",
    "FreeButtonLong",
    "FreeForJoinOnlyToggle",
    "GeneralToggle",
    "GetMoreButton",
    "GoElsewhereButton",
    "GoToBossButton",
    "GoldButtonView",
    "HealButton",
    "HelpButton",
    "HideButton",
    "IncludeDonationsToggle",
    "IncreaseQuantityButton",
    "InfluenceToggle",
    "InviteButton",
    "IssueTypeButton",
    "ItemButton",
    "LeaderboardButton",
    "LeaveButton",
    "MarkAllAsReadButton",
    "MaxLevelClearButton",
    "MaxRankClearButton",
    "MenuButton",
    "MinLevelClearButton",
    "MinRankClearButton",
    "MoveLeftButton",
    "MoveRightButton",
    "MystBoxesButtonView",
    "MysteryBoxButton",
    "NarrativeButton",
    "NextBannerButton",
    "NextClassButton",
    "NextPageButton",
    "NextPresetButton",
    "NotificationsToggle",
    "OkButton",
    "OpenButton",
    "OpponentsToggle",
    "PerformButton",
    "PrevBannerButton",
    "PrevClassButton",
    "PreviousPageButton",
    "PreviousPresetButton",
    "PrivateMessageButton",
    "PrivateToggle",
    "ProfileButton",
    "PurchaseButton",
    "RankButton",
    "RefillButton",
    "ReplaceButton",
    "ReportsToggle",
    "ResetNameButton",
    "RewardsButton",
    "SearchButton",
    "SelectButton",
    "SelectCategoryButton",
    "ShowRequirementsButton",
    "SlotButton",
    "SlotEffectButton",
    "SocialPVPButton",
    "SoloPVPButton",
    "SortButton",
    "SpecialButton",
    "SpecialsButtonView",
    "SpeedUpButton",
    "SpeedupButton",
    "SpendButton",
    "StartSocialButton",
    "StartSoloButton",
    "StatButton",
    "SubmitButton",
    "ToggleExpandButton",
    "TrainButton",
    "UpgradeButton",
    "UseEnergyButton",
    "UseItemButton",
    "UseStaminaButton",
    "VideoButton",
    "VillainsToggle",
    "WarsToggle",
    "aboutButton",
    "acceptButton",
    "acceptInviteButton",
    "activateButton",
    "activeOpsButton",
    "agentsButton",
    "allianceButton",
    "attackButton",
    "backButton",
    "backgroundExitButton",
    "buttonBuyAll",
    "buttonClose",
    "buyToggle",
    "changeAttackButton",
    "changeButton",
    "checkToggle",
    "chooseActionButton",
    "closeButton",
    "clothesButtonView",
    "createAllianceButton",
    "createButton",
    "createButtonDisabled",
    "createOpsButton",
    "creditsButton",
    "crossButton",
    "debugButton1",
    "debugButton2",
    "debugButton3",
    "debugButton4",
    "debugToggle",
    "declineButton",
    "deleteButton",
    "deleteMessageButton",
    "demoteButton",
    "deployButton",
    "detailsButton",
    "evolveToggle",
    "exitButton",
    "gadgetsButtonView",
    "gearGadgetsButton",
    "gearHandgunsButton",
    "gearMeleeButton",
    "gearOutfitsButton",
    "gearSpecialButton",
    "gearVehiclesButton",
    "healButton",
    "helpButton",
    "itemButton",
    "joinOpsButton",
    "keycardButton",
    "kickButton",
    "leaderboardButton",
    "leaderboardsButton",
    "licenseButton",
    "mottoSubmitButton",
    "moveLeftButton",
    "moveRightButton",
    "musicButton",
    "mysteryBoxButton",
    "nextBannerButton",
    "nextPowerButton",
    "nextTargetButton",
    "noButton",
    "notificationButton",
    "openButton",
    "operationLogButton",
    "performActionButton",
    "performButton",
    "placeButton",
    "prevBannerButton",
    "prevPowerButton",
    "prevTargetButton",
    "promoteButton",
    "publicButton",
    "rejectInviteButton",
    "repeatButton",
    "rewardButton",
    "scheduleButton",
    "selectActionButton",
    "settingsButton",
    "soldiersToggle",
    "soundButton",
    "trainToggle",
    "upgradeButton",
    "upgradeToggle",
    "vehiclesButtonView",
    "viewProfileButton",
    "weaponsButtonView",
    "yesButton",
};
} // namespace

// Exact and case-sensitive, so each spelling in use needs its own entry, as with "CloseButton" and
// "closeButton". The scan is linear and does not depend on the list's order. A listed field may
// still have no caption, such as "CardButton".
bool IsCaptionedField(const std::string& field) {
    return std::find_if(std::begin(kCaptionedFields), std::end(kCaptionedFields),
                        [&field](const char* listed) { return field == listed; }) !=
           std::end(kCaptionedFields);
}

std::vector<CatalogueKey> CaptionCatalogueKeys() {
    // Merges fields that share a key and gives the sorted order of the result.
    std::map<std::string, std::string> keys;
    for (const char* field : kCaptionedFields) {
        const ButtonCaption caption = CaptionOfField(field);
        // Listed tap areas come back without a key and add nothing to the catalogues.
        if (!caption.key.empty())
            keys.emplace(caption.key, caption.english);
    }
    std::vector<CatalogueKey> all;
    for (const auto& [key, english] : keys)
        all.push_back({"", key, english});
    return all;
}

} // namespace sample_content
