/*
 * Translates between key codes and key names through two tables, a vector indexed by code and a
 * map built from that vector. Both lookups call the builder first, so a caller needs no set-up
 * step, and a lookup made after the clean-up builds the tables again. Fixed names come from a
 * literal list and regular runs from loops, and the reverse map is filled last, when the names are
 * complete.
 */
#include "Input/KeyCodeNames.h"

#include "Core/Log/FormatString.h"

#include <map>
#include <vector>

namespace {

// Both directions of the key-name table, built once per process.
struct KeyCodeMap {
    // Holds kKeyCodeCount entries; an empty string marks a code without a name.
    std::vector<std::string> codeToName;
    std::map<std::string, int> nameToCode;
};
// Null means "not built": the builder tests it and the clean-up restores it.
KeyCodeMap* g_Maps = nullptr;

struct NamedKey {
    int code;
    const char* name;
};

// Named keys other than the runs of letters, digits, "world n", function keys and mouse
// buttons, which are generated.
const NamedKey kNamedKeys[] = {
    {8, "backspace"},
    {9, "tab"},
    {12, "clear"},
    {13, "return"},
    {19, "pause"},
    {27, "escape"},
    {32, "space"},
    {33, "!"},
    {34, "\""},
    {35, "#"},
    {36, "$"},
    {38, "&"},
    {39, "'"},
    {40, "("},
    {41, ")"},
    {42, "*"},
    {43, "+"},
    {44, ","},
    {45, "-"},
    {46, "."},
    {47, "/"},
    {58, ":"},
    {59, ";"},
    {60, "<"},
    {61, "="},
    {62, ">"},
    {63, "?"},
    {64, "@"},
    {91, "["},
    {92, "\\"},
    {93, "]"},
    {94, "^"},
    {95, "_"},
    {96, "`"},
    {127, "delete"},
    {256, "[0]"},
    {257, "[1]"},
    {258, "[2]"},
    {259, "[3]"},
    {260, "[4]"},
    {261, "[5]"},
    {262, "[6]"},
    {263, "[7]"},
    {264, "[8]"},
    {265, "[9]"},
    {266, "[.]"},
    {267, "[/]"},
    {268, "[*]"},
    {269, "[-]"},
    {270, "[+]"},
    {271, "enter"},
    {272, "equals"},
    {273, "up"},
    {274, "down"},
    {275, "right"},
    {276, "left"},
    {277, "insert"},
    {278, "home"},
    {279, "end"},
    {280, "page up"},
    {281, "page down"},
    {300, "numlock"},
    {301, "caps lock"},
    {302, "scroll lock"},
    {303, "right shift"},
    {304, "left shift"},
    {305, "right ctrl"},
    {306, "left ctrl"},
    {307, "right alt"},
    {308, "left alt"},
    {309, "right cmd"},
    {310, "left cmd"},
    {311, "left super"},
    {312, "right super"},
    {313, "alt gr"},
    {314, "compose"},
    {315, "help"},
    {316, "print screen"},
    {317, "sys req"},
    {318, "break"},
    {319, "menu"},
    {320, "power"},
    {321, "euro"},
    {322, "undo"},
};

} // namespace

namespace InputKeyNames {

void InitKeyNameMap() {
    if (g_Maps != nullptr)
        return;
    g_Maps = new KeyCodeMap();
    std::vector<std::string>& names = g_Maps->codeToName;
    names.assign(kKeyCodeCount, std::string());
    // Codes index the vector without a range check, so an entry added to the list must stay below
    // kKeyCodeCount.
    for (const NamedKey& key : kNamedKeys)
        names[static_cast<std::size_t>(key.code)] = key.name;
    for (int digit = 0; digit <= 9; ++digit)
        names[static_cast<std::size_t>(48 + digit)] =
            std::string(1, static_cast<char>('0' + digit));
    for (int letter = 0; letter < 26; ++letter)
        names[static_cast<std::size_t>(97 + letter)] =
            std::string(1, static_cast<char>('a' + letter));
    // Fills 160 to 255, ending just below "[0]" at 256.
    for (int n = 0; n <= 95; ++n)
        names[static_cast<std::size_t>(160 + n)] = "world " + std::to_string(n);
    // "f1" lands on 282, right after "page down" at 281, and "f15" on 296.
    for (int f = 1; f <= 15; ++f)
        names[static_cast<std::size_t>(281 + f)] = "f" + std::to_string(f);
    // Seven buttons take 323 to 329; an eighth would run into the joystick range at 330.
    for (int b = 0; b <= 6; ++b)
        names[static_cast<std::size_t>(kFirstMouseButtonKeyCode + b)] =
            "mouse " + std::to_string(b);
    // Slot 2, button 3 gets 330 + 2 * 20 + 3 = 373 and the name "joystick 2 button 3".
    for (int slot = 0; slot < kJoystickSlotCount; ++slot)
        for (int button = 0; button < kJoystickButtonsPerSlot; ++button)
            names[static_cast<std::size_t>(kFirstJoystickButtonKeyCode +
                                           slot * kJoystickButtonsPerSlot + button)] =
                JoystickButtonName(slot, button);
    // Ascending code order; a later code would overwrite an earlier one of the same name.
    g_Maps->nameToCode.clear();
    // Codes without a name are skipped, otherwise they would all share one map entry for the empty
    // name.
    for (int code = 0; code < kKeyCodeCount; ++code)
        if (!names[static_cast<std::size_t>(code)].empty())
            g_Maps->nameToCode[names[static_cast<std::size_t>(code)]] = code;
}

void CleanupKeyNameMap() {
    // Deleting null does nothing, so a second clean-up or one before the first build has no
    // effect.
    delete g_Maps;
    g_Maps = nullptr;
}

} // namespace InputKeyNames

std::string JoystickButtonName(int slot, int button) {
    if (slot == 0)
        return FormatString("joystick button %d", button);
    return FormatString("joystick %d button %d", slot, button);
}

int StringToKeyCode(const std::string& name) {
    InputKeyNames::InitKeyNameMap();
    // Uses find because operator[] would add an entry for each unknown name. Code 0 has no name in
    // the table, so a result of 0 can't be mistaken for a named key.
    const auto it = g_Maps->nameToCode.find(name);
    return it != g_Maps->nameToCode.end() ? it->second : 0;
}

std::string KeyCodeToString(int code) {
    InputKeyNames::InitKeyNameMap();
    // The check comes before the cast, which would turn a negative code into a huge index.
    if (code < 0 || code >= kKeyCodeCount)
        return std::string();
    return g_Maps->codeToName[static_cast<std::size_t>(code)];
}
