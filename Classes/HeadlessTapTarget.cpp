/*
 * Scans a tab-separated record line by line and turns the box of a matching line into one pixel to
 * tap. Buttons and plain widgets are collected apart, so a button wins over a widget wherever the
 * two stand in the record.
 */
#include "Classes/HeadlessTapTarget.h"

#include <sstream>
#include <vector>

namespace {

std::vector<std::string> RecordFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        // On the last field tab is npos, and substr cuts the huge count at the line's end. Empty
        // fields are kept, so the indexes stay fixed.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

bool EndsWithPart(const std::string& path, const std::string& suffix) {
    if (suffix.size() > path.size() ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    // For "Tile/Button" and "Button" the index is 11 - 6 - 1 = 4, the slash; in "TileButton" it is
    // 3, an 'e', so no match.
    return suffix.size() == path.size() || suffix.front() == '/' ||
           path[path.size() - suffix.size() - 1] == '/';
}

// "left top right bottom" in pixels.
bool ReadBox(const std::string& text, float box[4]) {
    std::istringstream in(text);
    return static_cast<bool>(in >> box[0] >> box[1] >> box[2] >> box[3]) && box[2] >= box[0] &&
           box[3] >= box[1];
}

} // namespace

TapPoint FindTapTarget(const std::string& record, const std::string& suffix, bool tip) {
    TapPoint button, widget;
    std::istringstream lines(record);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = RecordFields(line);
        float box[4];
        TapPoint* into = nullptr;
        // button, object, face, face's box, caption, icon
        if (f.size() >= 4 && f[0] == "button" && EndsWithPart(f[1], suffix) && ReadBox(f[3], box))
            into = &button;
        // widget, order, class, path, drawn box, ...
        else if (f.size() >= 5 && f[0] == "widget" && EndsWithPart(f[3], suffix) &&
                 ReadBox(f[4], box))
            into = &widget;
        if (!into)
            continue;
        // A later match overwrites an earlier one. Box 10 20 50 61 gives x 30 and y 40 (40.5 cut),
        // or y 60 with tip, one pixel inside the lower edge.
        into->found = true;
        into->x = static_cast<int>((box[0] + box[2]) / 2);
        into->y = static_cast<int>(tip ? box[3] - 1 : (box[1] + box[3]) / 2);
    }
    return button.found ? button : widget;
}
