/*
 * Holds the table of command line options and serves it in two ways: as lookups that map a typed
 * argument or a bare engine name to its row, and as the wrapped help text. The layer of a row
 * decides how it is matched and under which heading it is printed. Host names are compared
 * exactly, engine names without regard to ASCII case. The lookups return pointers into the
 * constant table, so callers neither free nor copy them, and the earlier of two matching rows
 * wins.
 */
#include "Core/Files/CommandLineOptions.h"

namespace {

using Layer = CommandLineLayer;

// Each row has its reader: the host's in ParseHostOptions (Classes/HeadlessHost.cpp), the
// engine's where the comment beside it says. A row without a reader is removed, not kept.
const CommandLineOption kOptions[] = {
    // The host: how the player program drives the run.
    {"-frames", nullptr, "N",
     "quit after N frames (default: run until scripts quit); the game quits on the frame after "
     "its final state (-until; home by default) has shown",
     Layer::kHost},
    {"-screenshot", nullptr, "PATH[@FRAME]",
     "write a PNG of frame FRAME (from 1; default: the last frame; the game exits 3 if that "
     "frame is not the final state's)",
     Layer::kHost},
    {"-until", nullptr, "STATE[@FRAMES]",
     "the game's final screen state (default: HomeUIState), counted once every -tap and "
     "-command step has run; the game quits FRAMES frames (default 1) after it has shown",
     Layer::kHost},
    {"-drawevery", nullptr, "N",
     "draw only every Nth frame (default 1: every frame), besides the captured ones, the frame "
     "after each screen state has shown and the last",
     Layer::kHost},
    {"-restcheck", nullptr, "FRAMES",
     "with -screenshot of the last frame: FRAMES frames more after it, where nothing else "
     "happens, then the same picture again as PATH's name with \".rest.png\" (a screen at rest "
     "looks the same)",
     Layer::kHost},
    {"-refreshrate", nullptr, "HZ",
     "the headless display's refresh rate (default 60): each refresh moves the engine's clock "
     "on by 1/HZ s whatever the frame costs, and frames follow each other without waiting (a "
     "window keeps the wall clock)",
     Layer::kHost},
    {"-paced", nullptr, nullptr,
     "headless frames still wait for the display's refresh, so the engine's clock never runs "
     "ahead of the wall clock (for a run racing the rules' or the backend's clock)",
     Layer::kHost},
    {"-layoutcheck", nullptr, "FILE",
     "append the drawn widgets of each screen state, once settled, to FILE (for "
     "tools/layout-check)",
     Layer::kHost},
    {"-online", nullptr, nullptr,
     "start against the backend (default: offline emulation, unless the app-info file sets "
     "TarnwickUseOfflineEmulation=false)",
     Layer::kHost},
    {"-window", nullptr, nullptr,
     "play in a desktop window (needs a display): the left mouse button is a finger, the "
     "wheel a scroll drag, Ctrl with the right button puts a second finger down there (held "
     "until Ctrl is released: pinch with the left), the keyboard types into the focused text "
     "field, Escape goes back; closing the window quits (exit 0); the game runs on past home "
     "(-until ends it)",
     Layer::kHost},
    {"-size", nullptr, "WxH",
     "the window's size in pixels (default 1334x750); the game's screen is the window's size "
     "turned to the game's orientation, its picture scaled to fit and letterboxed",
     Layer::kHost},
    {"-novsync", nullptr, nullptr,
     "the window's swap does not wait for the display's refresh (frames still paced by the "
     "60 Hz display link, as headless): for measuring a frame's cost",
     Layer::kHost},
    {"-settled", nullptr, nullptr,
     "offline, the new player starts past the tutorial, with the first faction, agents, gear "
     "and currencies",
     Layer::kHost},
    {"-tap", nullptr, "STATE:X,Y[@FRAMES]",
     "FRAMES frames (default 1) after the screen state STATE has shown, tap pixel X,Y of the "
     "picture (from its top left), or with STATE:#PATH the centre of the drawn widget whose "
     "path ends in PATH (a button's rectangle first, as the layout record has it; none drawn "
     "ends the run with exit code 4), or with STATE:=PATH[^] the middle (^: of the lower edge) "
     "of the drawn button or widget whose path ends in PATH; repeatable, in order; a step "
     "naming the state of the step before it follows that step",
     Layer::kHost},
    {"-drag", nullptr, "STATE:#PATH:DX,DY[@FRAMES]",
     "as -tap on a widget, but the finger then moves DX,DY pixels (20 a frame) before it "
     "lifts",
     Layer::kHost},
    {"-wheel", nullptr, "STATE:#PATH:NOTCHES[@FRAMES]",
     "as -tap on a widget, but turn the wheel there NOTCHES notches (towards the user when "
     "positive: what lies below comes up), a drag of 60 pixels a notch as in the window",
     Layer::kHost},
    {"-key", nullptr, "STATE:Escape[@FRAMES]",
     "as -tap, but press the back key as the window's Escape: it closes the keyboard, else "
     "takes the focus from the text input, else closes the top dialog by its close button, "
     "else goes back a screen",
     Layer::kHost},
    {"-command", nullptr, "STATE:NAME[=KEY][@FRAMES]",
     "as -tap, but run the navigation command NAME instead of a touch: one without arguments "
     "(e.g. NavigateToFacilitiesCommand, ShowAgentsCheck), or one of these with the KEY of its "
     "record: ShowMysteryBox=BOX, NavigateToStore, NavigateToShopBank or "
     "NavigateToShopMysteryBox=None|EnergyRefill|MoneyRefill|IntelRefill, ShowHelp=TOPIC (e.g. "
     "Gear), NavigateToDownloadedMapCommand=LOCATION, NavigateToStructureDeployment or "
     "NavigateToHQDeployment=STRUCTURE, ShowRewardDetails=REWARD (a gear reward, over the "
     "factions screen's rewards list); a command that cannot run ends the run with exit code 4",
     Layer::kHost},
    {"-type", nullptr, "STATE:TEXT[@FRAMES]",
     "as -tap, but type TEXT (1 to 256 bytes of UTF-8) into the focused text input, a key a "
     "character, then the return key; the state ends at the first ':'; no focused input ends "
     "the run with exit code 4",
     Layer::kHost},
    {"-await", nullptr, "FILE=TEXT[@FRAMES]",
     "a step that waits for a line holding TEXT to be added to FILE after the run's start "
     "(each wait reads on from the line the one before took), then FRAMES frames (default 1); "
     "a step after it on the state showing follows it, and as the last step it counts the "
     "-until frames when the final state is showing or showed while only such waits were left",
     Layer::kHost},
    {"-timeout", nullptr, "SECONDS",
     "a game run still waiting for a step or its final state this long after its start says "
     "what it waited for and what it saw, and exits 3",
     Layer::kHost},
    {"--help", "-h", nullptr, "print these options and exit", Layer::kHost},

    // The engine: read from the stored command line, "-" and the name in any letter case.
    // ApplicationFolders.cpp: the folder given here, else by environment, else the XDG one.
    {"-datafolder", nullptr, "FOLDER",
     "the application folder holding \"Data\" (else $ONDRA_DATA_FOLDER)", Layer::kEngine},
    {"-documentsfolder", nullptr, "FOLDER",
     "the documents folder: preferences, saved files (else $ONDRA_DOCUMENTS_FOLDER)",
     Layer::kEngine},
    {"-cachesfolder", nullptr, "FOLDER", "the caches folder (else $ONDRA_CACHES_FOLDER)",
     Layer::kEngine},
    {"-temporaryfolder", nullptr, "FOLDER", "the temporary folder (else $ONDRA_TEMPORARY_FOLDER)",
     Layer::kEngine},
    // IsBatchmode (the application controller's rendering API choice) and IsInteractiveRun
    // (the graphics device's start, the hardware statistics report).
    {"-batchmode", nullptr, nullptr,
     "run without a graphics device: frames run on the null device without rendering; not an "
     "interactive run (no hardware statistics report)",
     Layer::kEngine},
    // IsInteractiveRun.
    {"-automated", nullptr, nullptr,
     "an automated run: not interactive (no hardware statistics report), still drawn",
     Layer::kEngine},
    // AudioManager.cpp, at the audio kit's start.
    {"-fmoddebuglevel", nullptr, "N",
     "the audio kit's debug level (this kit has none: the value is handed over and ignored)",
     Layer::kEngine},
    {"-fmodprofiler", nullptr, nullptr, "start the audio kit with its profiler flag",
     Layer::kEngine},
    // PlayerMemoryReport.cpp, at each frame and at the player's quit.
    {"-memory-report", nullptr, nullptr,
     "print the engine's memory (each allocator's live, peak and reserved bytes with the labels "
     "it serves, the registered GPU textures and buffers, the resident size) when the player "
     "quits, and at the next frame after each SIGUSR1",
     Layer::kEngine},
};

// Folds just the letters A to Z, by hand, so the result does not depend on the locale and bytes
// outside ASCII have to be equal as they stand.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Besides being quick, this keeps the loop from reading past the end of the shorter view, as
    // it indexes both by the length of the first.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Where the help text starts, and the width it is wrapped to.
constexpr size_t kHelpColumn = 27;
// From column 27 this leaves 80 - 27 = 53 characters for a line of help. Lengths are counted in
// bytes, which match the printed columns as long as the table's texts are ASCII.
constexpr size_t kLineWidth = 80;

// Appends `text` wrapped at spaces: the first line goes on from `column`, the others start at
// kHelpColumn.
void AppendWrapped(std::string& out, std::string_view text, size_t column) {
    // Each round writes one line and takes it off the front of the text. An empty text writes
    // nothing at all, not even the line break, so a row needs a help text to end its line.
    while (!text.empty()) {
        // The subtraction is unsigned, so a column at or past the line width would wrap round to a
        // huge room. Such a column gets room 1 instead, which in effect puts a single word on the
        // line.
        const size_t room = kLineWidth > column + 1 ? kLineWidth - column : 1;
        size_t cut = text.size();
        if (cut > room) {
            // The search may find a space at index `room` itself, because the space is not
            // printed: with room 53, a cut at 53 writes exactly 53 characters.
            cut = text.rfind(' ', room);
            // No usable space within the room means the first word is too long for it. The line
            // then runs on to the next space, or to the end of the text, since words are never
            // split.
            if (cut == std::string_view::npos || cut == 0)
                cut = text.find(' ');
            if (cut == std::string_view::npos)
                cut = text.size();
        }
        out.append(text.substr(0, cut));
        out.push_back('\n');
        text.remove_prefix(cut);
        // The spaces at the break are dropped, so the next line starts flush at the help column
        // and the next search does not stop at index 0.
        while (!text.empty() && text.front() == ' ')
            text.remove_prefix(1);
        // Indents only when more text follows; otherwise the help would end in a line of blanks.
        if (!text.empty())
            out.append(kHelpColumn, ' ');
        // Only the first line can start elsewhere, behind a long option head.
        column = kHelpColumn;
    }
}

// Writes the option's head and then its help, either aligned at the help column or, when the head
// is too long for that, two spaces after it. The text still starts on the same line in both cases.
void AppendOption(std::string& out, const CommandLineOption& option) {
    std::string head = "  ";
    // The alias goes first, as in "  -h, --help".
    if (option.alias != nullptr)
        head.append(option.alias).append(", ");
    head.append(option.name);
    if (option.argument != nullptr)
        head.append(" ").append(option.argument);
    out.append(head);
    // The added 1 keeps at least one space between head and help. "  -screenshot PATH[@FRAME]" is
    // 26 characters long and just fits with one space, while "  -drag STATE:#PATH:DX,DY[@FRAMES]"
    // has 34 and takes the other branch.
    if (head.size() + 1 <= kHelpColumn)
        out.append(kHelpColumn - head.size(), ' ');
    else
        out.append("  ");
    // The column passed on has to match the padding written above, or the first line would be
    // wrapped at the wrong width: the 34-character head starts its text at 36, which leaves 80 -
    // 36 = 44 characters.
    AppendWrapped(out, option.help, head.size() + 1 <= kHelpColumn ? kHelpColumn : head.size() + 2);
}

} // namespace

// The view refers to the static table, so it stays valid for the whole run.
std::span<const CommandLineOption> GetCommandLineOptions() {
    return kOptions;
}

// Takes the argument as typed, dashes included: "-DataFolder" finds its engine row, but "-Frames"
// finds nothing because host rows need the exact spelling. A null result means that the argument
// is no option of the table, which is also the answer for an option's value.
const CommandLineOption* FindCommandLineOption(std::string_view argument) {
    for (const CommandLineOption& option : kOptions) {
        if (option.layer == CommandLineLayer::kEngine) {
            // Aliases are compared in the host branch alone, so an alias given to an engine row
            // would show in the help but not be found here.
            if (EqualsIgnoringCase(argument, option.name))
                return &option;
        } else if (argument == option.name ||
                   (option.alias != nullptr && argument == option.alias)) {
            return &option;
        }
    }
    return nullptr;
}

// Takes the name without its dash, as the engine's getters pass it: "batchmode" matches the row
// "-batchmode". A host name such as "frames" gives null, which is how the getters come to ignore
// host options.
const CommandLineOption* FindEngineCommandLineOption(std::string_view name) {
    // Cutting off the first character relies on engine rows being written with exactly one leading
    // dash; with two, the name would have to be asked for with a dash still in front.
    for (const CommandLineOption& option : kOptions)
        if (option.layer == CommandLineLayer::kEngine &&
            EqualsIgnoringCase(name, std::string_view(option.name).substr(1)))
            return &option;
    return nullptr;
}

// Builds the whole text in memory and returns it, leaving it to the caller where to print it.
std::string FormatCommandLineHelp(std::string_view program) {
    std::string out = "usage: ";
    out.append(program).append(" [options]\n");
    // Each layer needs an entry here: rows of a layer without one would be accepted by
    // FindCommandLineOption but left out of the help.
    const struct {
        CommandLineLayer layer;
        const char* heading;
    } sections[] = {
        {CommandLineLayer::kHost, "The player's host (how the run is driven):\n"},
        {CommandLineLayer::kEngine, "The engine (the option's name in any letter case):\n"},
    };
    for (const auto& section : sections) {
        out.append(section.heading);
        // The table is walked once per section, so rows are grouped under their heading wherever
        // they stand in the table, and keep the table's order within it.
        for (const CommandLineOption& option : kOptions)
            if (option.layer == section.layer)
                AppendOption(out, option);
    }
    return out;
}
