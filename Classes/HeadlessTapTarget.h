// A headless run's tap on a drawn widget: its pixel read from the record of the drawn widgets
// (UILayoutDump's lines, the layout check's record), so a run taps what it names, wherever the
// screen has put it.
#pragma once

#include <string>

struct TapPoint {
    bool found = false;
    int x = 0, y = 0;
};

// The middle (`tip`: the middle of the lower edge) of the last button line whose object's path
// ends in `suffix`, else of the last widget line's drawn rectangle whose path does. A suffix
// matches a whole last part of the path ("Button" matches ".../Tile/Button", not
// ".../TileButton").
TapPoint FindTapTarget(const std::string& record, const std::string& suffix, bool tip);
