#pragma once
// The captions the sample writes on the buttons and tabs of the screens laid out from their
// views' fields: a button's field name reads as what it does ("BuyButton" is "Buy",
// "tabAgentsToggle" is "Agents"), under a key of its own the catalogues carry, so the
// pseudo-locale brackets it as every other text.

#include "SampleContent.h"

#include <string>
#include <vector>

namespace sample_content {

struct ButtonCaption {
    std::string key;     // "IDS_CAPTION_BUY"
    std::string english; // "Buy"
};

// The caption of a button or toggle field: its words without "button", "btn" and "toggle",
// the first one capitalised; empty when nothing is left (a field named "Button").
ButtonCaption CaptionOfField(const std::string& field);

// "IDS_CAPTION_" and the name's words in capitals, every word kept ("MoreItemView_Help" ->
// "IDS_CAPTION_MORE_ITEM_VIEW_HELP"): the key of a screen layout's caption or title.
std::string CaptionKeyOfName(const std::string& name);

// Whether the field is one of the captioned buttons and toggles below (the general builder
// fails on a button field that is not, so its caption reaches the catalogues).
bool IsCaptionedField(const std::string& field);

// The caption keys of every button and toggle field the general builder lays out, with their
// texts, sorted by key (each once).
std::vector<CatalogueKey> CaptionCatalogueKeys();

} // namespace sample_content
