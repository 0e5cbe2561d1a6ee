// The text keys the game's screens, dialogs and tutorial name without giving a text of their own
// in the sample, each with its English text, so no screen shows a raw key or key words.
#pragma once

#include "SampleContent.h"

#include <string>
#include <vector>

namespace sample_content {

// "IDS_BOUGHT_X_Y" -> "Bought {0} {1}" with placeholders, "Bought x y" without: the key without
// its prefix, words separated, first letter kept upper case; with placeholders the words "X",
// "Y" and "N" become the format's arguments in their order.
std::string EnglishOfKey(const std::string& id, bool placeholders);

// The screens' keys with their texts, in no context, sorted.
std::vector<CatalogueKey> ScreenCatalogueKeys();

} // namespace sample_content
