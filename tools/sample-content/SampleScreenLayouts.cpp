/*
 * Reads small text layouts, one directive a line, and applies them to a view's prefab declaration:
 * its frame, placed fields, captions, icons, hidden fields, stored texts and scrolled lists. A
 * line is split into words, its first word picks the directive, and names of fields are checked
 * against what the declaration already holds, so the declaration must be filled in before its
 * layout is applied. Reading stops at the first bad line with an error that names file and line. A
 * second path reads the same texts without a declaration and collects their captions for the
 * catalogue, with keys built by the same helper so that both sides agree.
 */
#include "SampleScreenLayouts.h"

#include "SampleAtlas.h"
#include "SampleCaptions.h"
#include "SampleLayoutFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

namespace sample_content {

namespace {

// One split source line. It has to start empty for each line read, since the splitter appends to
// it. The flag speaks of the last word alone, which is how a directive that ends in a text tells
// "Shop" in quotes from a bare word.
struct Line {
    std::vector<std::string> words; // a quoted text is one word, without its quotes
    bool quoted = false;            // the last word was quoted
};

// Walks the text once, taking a blank, a comment, a quoted text or a bare word at each turn.
// Returns false, with the reason in why, only for an unclosed quote; a blank or comment line
// succeeds with no words.
bool SplitLine(const std::string& text, Line& line, std::string& why) {
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        // A carriage return counts as a blank, so text with Windows line ends gives the same
        // words.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at;
            continue;
        }
        // A comment starts only where a word could start: in "a#b" the sign stays part of the
        // word, and inside quotes it is plain text.
        if (c == '#')
            break;
        // Quoted text has no escapes: it runs to the next quote sign, so it can't hold one itself.
        // Two adjacent quotes give an empty word, which still counts as a word.
        if (c == '"') {
            const std::size_t end = text.find('"', at + 1);
            if (end == std::string::npos) {
                why = "a text without its closing quote";
                return false;
            }
            line.words.push_back(text.substr(at + 1, end - at - 1));
            line.quoted = true;
            at = end + 1;
            continue;
        }
        // A bare word runs to the next blank, so quotes inside it stay in it: font=20"Go" is one
        // bare word, and a text needs a blank before its opening quote.
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r')
            ++end;
        line.words.push_back(text.substr(at, end - at));
        line.quoted = false;
        at = end;
    }
    return true;
}

// The whole word must be a number: "12.5" passes, while "12px" stops at the "p" and fails. The
// value may have been overwritten even on failure, so callers use it only after success.
bool Number(const std::string& word, float& value) {
    if (word.empty())
        return false;
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return end && *end == '\0';
}

// Goes through float and back to find a fraction: "12.5" becomes 12, which differs, and is
// refused, while "12.0" and "-40" pass. Unlike Number, it leaves the value alone on failure.
bool Whole(const std::string& word, int32_t& value) {
    float number = 0.0f;
    if (!Number(word, number) || number != static_cast<float>(static_cast<int32_t>(number)))
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

// Splits at the first comma: "12,-5" gives 12 and -5. In "1,2,3" the second half is "2,3", which
// is no number, so the pair is refused. No blank may follow the comma, since the line was already
// split at blanks.
bool Pair(const std::string& word, float& a, float& b) {
    const std::size_t comma = word.find(',');
    return comma != std::string::npos && Number(word.substr(0, comma), a) &&
           Number(word.substr(comma + 1), b);
}

// The pivot words a layout may use, in lower case and matched exactly. The map is built at the
// first call and shared by later ones.
const std::map<std::string, LookPivot>& Pivots() {
    static const std::map<std::string, LookPivot> pivots = {
        {"topleft", LookPivot::TopLeft},         {"top", LookPivot::Top},
        {"topright", LookPivot::TopRight},       {"left", LookPivot::Left},
        {"center", LookPivot::Center},           {"right", LookPivot::Right},
        {"bottomleft", LookPivot::BottomLeft},   {"bottom", LookPivot::Bottom},
        {"bottomright", LookPivot::BottomRight},
    };
    return pivots;
}

bool HasField(const ViewPrefabDeclaration& declared, const std::string& name) {
    return std::any_of(declared.fields.begin(), declared.fields.end(),
                       [&name](const ViewPartField& field) { return name == field.name; });
}

// A field, or one element of an array field ("FIELD/N"): the object a group of the view
// switches when the group is an array of objects.
bool HasFieldOrElement(const ViewPrefabDeclaration& declared, const std::string& name) {
    // A name without a slash is an ordinary field. Otherwise "slots/2" is split into the array
    // "slots" and the index "2"; "slots/" and "slots/1/2" fail, as what follows the first slash
    // must be digits only. The index is not compared with the number of elements.
    const std::size_t slash = name.find('/');
    if (slash == std::string::npos)
        return HasField(declared, name);
    const std::string index = name.substr(slash + 1);
    const std::string array = name.substr(0, slash);
    const bool whole = !index.empty() && std::all_of(index.begin(), index.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    // An array of nested views pre-placed as copies (the evolution tab's slots) has elements too.
    const bool nestedCopies =
        std::any_of(declared.nested.begin(), declared.nested.end(),
                    [&](const NestedViewPrefab& n) { return array == n.field && n.count > 0; });
    // The array must be one whose elements are separate objects: either nested copies or a field
    // of one of the listed array parts. An index on a single-valued field is refused.
    return whole &&
           (nestedCopies ||
            std::any_of(
                declared.fields.begin(), declared.fields.end(), [&](const ViewPartField& f) {
                    return array == f.name &&
                           (f.part == ViewPart::Objects || f.part == ViewPart::Transforms ||
                            f.part == ViewPart::Textures || f.part == ViewPart::Sprites ||
                            f.part == ViewPart::Widgets || f.part == ViewPart::LocalizedLabels);
                }));
}

// The caption's key: the prefab's and the field's words.
std::string CaptionKey(const std::string& path, const std::string& field) {
    // Applying a layout and collecting the catalogue both come through here. Changing how the name
    // is joined in one place only would leave captions whose keys the catalogue lacks.
    return CaptionKeyOfName(path + "_" + field);
}

// Applies one word after the four numbers of a "place" line. A word without "=" is a switch, and
// one with it is a name and a value split at the first "=", so a switch written as "clip=yes" ends
// as an unknown option.
bool PlaceOption(const std::string& option, PlacedField& place, std::string& why) {
    const std::size_t equals = option.find('=');
    const std::string name = option.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : option.substr(equals + 1);
    if (equals == std::string::npos) {
        if (name == "clip")
            place.clipsToPlace = true;
        else if (name == "sideways")
            place.sideways = true;
        else if (name == "fromstart")
            place.fromStart = true;
        else if (name == "behind")
            place.drawsAfterScreen = false;
        else if (name == "dim")
            place.dims = true;
        else if (name == "clear")
            place.clear = true;
        else if (name == "lines")
            place.lines = true;
        else if (name == "middle")
            place.middle = true;
        else if (name == "check")
            place.checks = true;
        else {
            why = "unknown option " + option;
            return false;
        }
        return true;
    }
    if (name == "columns") {
        char* end = nullptr;
        // Read as a decimal integer rather than through Whole, so "4" passes but "4.0" is refused,
        // as are 0 and 17.
        const long columns = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || columns < 1 || columns > 16) {
            why = "columns needs a whole number from 1 to 16, not " + value;
            return false;
        }
        place.columns = static_cast<int32_t>(columns);
        return true;
    }
    if (name == "pivot") {
        const auto pivot = Pivots().find(value);
        if (pivot == Pivots().end()) {
            why = "unknown pivot " + value;
            return false;
        }
        place.pivot = pivot->second;
        return true;
    }
    if (name == "align") {
        static const std::map<std::string, int32_t> aligns = {
            {"left", 1}, {"center", 2}, {"right", 3}};
        const auto align = aligns.find(value);
        if (align == aligns.end()) {
            why = "unknown alignment " + value;
            return false;
        }
        place.alignment = align->second;
        return true;
    }
    if (name == "overflow") {
        static const std::map<std::string, int32_t> overflows = {
            {"shrink", 0}, {"clamp", 1}, {"resize", 2}, {"grow", 3}};
        const auto overflow = overflows.find(value);
        if (overflow == overflows.end()) {
            why = "unknown overflow " + value;
            return false;
        }
        place.overflow = overflow->second;
        return true;
    }
    if (name == "sprite") {
        place.sprite = value;
        // The comma expression sets the reason and yields false, so an empty value is reported and
        // refused in one statement. The sprite's name is not looked up here, unlike the one on an
        // "icon" line.
        return !value.empty() || (why = "an empty sprite name", false);
    }
    if (name == "under") {
        place.under = value;
        // Only emptiness is checked here; whether the declaration has the field is checked by the
        // "place" directive once its options are read.
        return !value.empty() || (why = "an empty field name", false);
    }
    if (name == "font" || name == "depth") {
        int32_t number = 0;
        if (!Whole(value, number)) {
            why = "not a whole number: " + option;
            return false;
        }
        (name == "font" ? place.fontSize : place.depth) = number;
        return true;
    }
    if (name == "step") {
        if (!Number(value, place.step)) {
            why = "not a number: " + option;
            return false;
        }
        return true;
    }
    why = "unknown option " + option;
    return false;
}

// Carries out one directive. The line must have at least one word, because the first is read
// without a check. A false return puts either the directive's expected form or the exact cause in
// why.
bool ReadLine(const Line& line, ViewPrefabDeclaration& declared, std::string& why) {
    const std::vector<std::string>& w = line.words;
    const std::string& directive = w.front();
    if (directive == "frame") {
        if (w.size() != 3 || !Number(w[1], declared.width) || !Number(w[2], declared.height)) {
            why = "frame WIDTH HEIGHT";
            return false;
        }
        return true;
    }
    if (directive == "backdrop") {
        if (w.size() != 2 || (w[1] != "yes" && w[1] != "no")) {
            why = "backdrop yes|no";
            return false;
        }
        declared.backdrop = w[1] == "yes";
        return true;
    }
    if (directive == "place") {
        // Starts from a default place, so a "place" line describes the field completely and
        // inherits nothing from an earlier place of it.
        PlacedField place;
        if (w.size() < 6 || !Number(w[2], place.x) || !Number(w[3], place.y) ||
            !Whole(w[4], place.width) || !Whole(w[5], place.height)) {
            why = "place FIELD X Y WIDTH HEIGHT [OPTION...]";
            return false;
        }
        place.field = w[1];
        place.sizesButton = true;
        if (!HasField(declared, place.field)) {
            why = declared.className + std::string(" has no field ") + place.field;
            return false;
        }
        for (std::size_t i = 6; i < w.size(); ++i)
            if (!PlaceOption(w[i], place, why))
                return false;
        if (!place.under.empty() && !HasFieldOrElement(declared, place.under)) {
            why = declared.className + std::string(" has no field ") + place.under;
            return false;
        }
        // One place per field: a later line replaces the earlier one whole, including a place the
        // declaration came with, but keeps its position in the list. A field not yet placed goes
        // to the end.
        auto same = std::find_if(declared.placed.begin(), declared.placed.end(),
                                 [&place](const PlacedField& p) { return p.field == place.field; });
        if (same != declared.placed.end())
            *same = place;
        else
            declared.placed.push_back(place);
        return true;
    }
    if (directive == "title") {
        if (w.size() != 2 || !line.quoted || w.back().empty()) {
            why = "title \"TEXT\"";
            return false;
        }
        declared.title.english = w.back();
        declared.title.key = CaptionKey(declared.path, "Title");
        return true;
    }
    if (directive == "caption") {
        if (w.size() < 3 || !line.quoted || w.back().empty()) {
            why = "caption FIELD [at=X,Y] [size=W,H] [font=N] \"TEXT\"";
            return false;
        }
        FieldCaption caption;
        caption.field = w[1];
        if (!HasFieldOrElement(declared, caption.field)) {
            why = declared.className + std::string(" has no field ") + caption.field;
            return false;
        }
        // The loop stops one short of the end, because the last word is the caption's text. The
        // options between field and text may come in any order.
        for (std::size_t i = 2; i + 1 < w.size(); ++i) {
            const std::string& option = w[i];
            float a = 0.0f, b = 0.0f;
            // A value that doesn't parse fails its condition and falls through to the error below,
            // so "at=10", with no comma, is reported as an unknown caption option.
            if (option.rfind("at=", 0) == 0 && Pair(option.substr(3), a, b)) {
                caption.x = a;
                caption.y = b;
            } else if (option.rfind("size=", 0) == 0 && Pair(option.substr(5), a, b)) {
                // Sizes are read as floats and cut to whole units: "size=120.7,40" gives 120 by
                // 40.
                caption.width = static_cast<int32_t>(a);
                caption.height = static_cast<int32_t>(b);
            } else if (option.rfind("font=", 0) == 0 && Whole(option.substr(5), caption.fontSize)) {
            } else {
                why = "unknown caption option " + option;
                return false;
            }
        }
        caption.english = w.back();
        caption.key = CaptionKey(declared.path, caption.field);
        declared.captions.push_back(caption);
        return true;
    }
    if (directive == "icon") {
        // An icon line ends in a sprite's name or an option, never in a text, so a quoted last
        // word means the line was written in the wrong form.
        if (w.size() < 3 || line.quoted) {
            why = "icon FIELD SPRITE [at=X,Y] [size=W,H]";
            return false;
        }
        FieldIcon icon;
        icon.field = w[1];
        icon.sprite = w[2];
        if (!HasField(declared, icon.field)) {
            why = declared.className + std::string(" has no field ") + icon.field;
            return false;
        }
        // Checked while the layout is read, so a misspelt sprite is reported with its file and
        // line.
        if (!FindAtlasSprite(icon.sprite)) {
            why = "no atlas sprite " + icon.sprite;
            return false;
        }
        for (std::size_t i = 3; i < w.size(); ++i) {
            const std::string& option = w[i];
            float a = 0.0f, b = 0.0f;
            if (option.rfind("at=", 0) == 0 && Pair(option.substr(3), a, b)) {
                icon.x = a;
                icon.y = b;
            } else if (option.rfind("size=", 0) == 0 && Pair(option.substr(5), a, b) && a > 0 &&
                       b > 0) {
                icon.width = static_cast<int32_t>(a);
                icon.height = static_cast<int32_t>(b);
            } else {
                why = "unknown icon option " + option;
                return false;
            }
        }
        declared.icons.push_back(icon);
        return true;
    }
    if (directive == "hide") {
        if (w.size() != 2 || line.quoted) {
            why = "hide FIELD[/N]";
            return false;
        }
        if (!HasFieldOrElement(declared, w[1])) {
            why = declared.className + std::string(" has no field ") + w[1];
            return false;
        }
        declared.hidden.push_back(w[1]);
        return true;
    }
    if (directive == "text") {
        if (w.size() != 3 || !line.quoted) {
            why = "text FIELD \"TEXT\"";
            return false;
        }
        // Only a field declared as a stored text qualifies; a field of the same name but another
        // part is refused. The text may be empty, unlike a title's or a caption's, and a later
        // line for the same field replaces it.
        const auto field = std::find_if(
            declared.fields.begin(), declared.fields.end(),
            [&w](const ViewPartField& f) { return f.name == w[1] && f.part == ViewPart::Text; });
        if (field == declared.fields.end()) {
            why = declared.className + std::string(" has no stored text ") + w[1];
            return false;
        }
        declared.texts[w[1]] = w.back();
        return true;
    }
    if (directive == "scroll") {
        // A list's content its view's declaration moves under a scroll view at the scroll
        // view's origin: it stands at X,Y in the scroll view instead (its own place, if it has
        // one, keeps its size and options).
        float x = 0.0f, y = 0.0f;
        if (w.size() != 4 || !Number(w[2], x) || !Number(w[3], y)) {
            why = "scroll CONTENT X Y";
            return false;
        }
        // Only content that the declaration lists as scrolled can be moved. The entry is erased
        // below, so a second "scroll" line for the same content fails here.
        auto scrolled = std::find_if(
            declared.scrolled.begin(), declared.scrolled.end(),
            [&w](const ViewPrefabDeclaration::Scrolled& s) { return s.content == w[1]; });
        if (scrolled == declared.scrolled.end()) {
            why = declared.className + std::string(" scrolls no content ") + w[1];
            return false;
        }
        auto place = std::find_if(declared.placed.begin(), declared.placed.end(),
                                  [&w](const PlacedField& p) { return p.field == w[1]; });
        // Content without a place gets a default one holding just its name. The iterator is taken
        // again after the insertion, which may have moved the list's storage.
        if (place == declared.placed.end()) {
            declared.placed.push_back({});
            place = declared.placed.end() - 1;
            place->field = w[1];
        }
        place->x = x;
        place->y = y;
        // The scroll view's name is copied before the entry that holds it is erased. A "place"
        // line for this content must come before its "scroll" line: coming after, it would replace
        // this place whole and drop the parent and position set here.
        place->under = scrolled->scroll;
        declared.scrolled.erase(scrolled);
        return true;
    }
    why = "unknown directive " + directive;
    return false;
}

// Finds a layout by exact match of the view's path with the file's name; null means the view has
// no layout.
const char* LayoutText(const std::string& path) {
    for (const SampleLayoutFile& file : SampleLayoutFiles())
        if (path == file.name)
            return file.text;
    return nullptr;
}

} // namespace

// Applies lines in order, so later ones see what earlier ones changed. On failure it returns at
// once, and the changes of the lines before stay in the declaration; the caller should not use it
// as if it were untouched.
bool ApplyScreenLayoutText(ViewPrefabDeclaration& declared, const std::string& fileName,
                           const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before anything is skipped, so blank and comment lines count too and the number
        // matches the one an editor shows, as in "layouts/shop.layout:3: unknown pivot middle".
        ++number;
        Line line;
        std::string why;
        // The check for words keeps blank and comment lines away from ReadLine, which reads the
        // first word at once.
        if (!SplitLine(raw, line, why) || (!line.words.empty() && !ReadLine(line, declared, why))) {
            error = fileName + ":" + std::to_string(number) + ": " + why;
            return false;
        }
    }
    return true;
}

// A view without a layout is no error: it succeeds and keeps its declaration as it was.
bool ApplyScreenLayout(ViewPrefabDeclaration& declared, std::string& error) {
    const char* text = LayoutText(declared.path);
    return !text ||
           ApplyScreenLayoutText(declared, "layouts/" + declared.path + ".layout", text, error);
}

// Collects the titles and captions of all layouts without needing their views' declarations. Lines
// that don't split are passed over here, since this function has no way to report an error;
// fields, options and sprites go unchecked.
std::vector<CatalogueKey> LayoutCaptionCatalogueKeys() {
    // Keyed by caption key, so a key appears once, with the first text found for it, and the
    // result comes out sorted by key whatever the order of the files.
    std::map<std::string, std::string> keys;
    for (const SampleLayoutFile& file : SampleLayoutFiles()) {
        std::istringstream in(file.text);
        std::string raw;
        while (std::getline(in, raw)) {
            Line line;
            std::string why;
            // Titles and captions both end in a quoted text, so other lines can be dropped before
            // their directive is looked at.
            if (!SplitLine(raw, line, why) || !line.quoted || line.words.empty())
                continue;
            if (line.words.front() == "title" && line.words.size() == 2)
                keys.emplace(CaptionKey(file.name, "Title"), line.words.back());
            else if (line.words.front() == "caption" && line.words.size() >= 3)
                keys.emplace(CaptionKey(file.name, line.words[1]), line.words.back());
        }
    }
    std::vector<CatalogueKey> all;
    for (const auto& [key, english] : keys)
        all.push_back({"", key, english});
    return all;
}

// Sorted, so the result doesn't depend on the order in which the layout files are listed.
std::vector<std::string> ScreenLayoutNames() {
    std::vector<std::string> names;
    for (const SampleLayoutFile& file : SampleLayoutFiles())
        names.emplace_back(file.name);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace sample_content
