/*
 * Turns the command line into a BackendOptions and refuses combinations or paths the backend must
 * not run with. ParseBackendOptions first walks argv and fills the fields, then checks them
 * against each other, and last against the file system, which it only reads. The fields double as
 * the record of what was already given, so the caller has to pass a freshly made struct. The first
 * problem found ends the parse with its text in `error`.
 */
#include "BackendOptions.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Tarnwick::LoopbackBackend {

namespace fs = std::filesystem;

namespace {

// `inner` is `outer` or lies below it (both made absolute and normal).
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    // Both paths are resolved through symbolic links as far as they exist; the weak form is needed
    // because the output folder is not there yet. Comparing whole components rather than text
    // keeps /a/bc from counting as inside /a/b, while /a/b/c and /a/b itself do count.
    std::error_code error;
    const fs::path a = fs::weakly_canonical(fs::absolute(inner, error), error);
    const fs::path b = fs::weakly_canonical(fs::absolute(outer, error), error);
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        // A path ending in a separator has an empty last component, which would otherwise match
        // nothing and make /a/b look as if it lay outside "/a/b/".
        if (bi->empty())
            continue; // a trailing separator
        // Running out of components means `inner` is a parent of `outer`, which is not within it.
        if (ai == a.end() || *ai != *bi)
            return false;
    }
    return true;
}

} // namespace

const char* BackendUsage() {
    // A string literal, so the caller must not free it. The parser does not read this text: an
    // option added or renamed below has to be changed here by hand too.
    return "usage: loopback-backend -sample FOLDER -out FOLDER [-ports FILE] [-settled]\n"
           "       [-training-agents] [-wounded-leader] [-season-reward] [-joiner-rank RANK]\n"
           "       [-clock FILE] [-frame-clock]\n"
           "  -sample FOLDER  the sample tool's folder: its served/ files over HTTP, its\n"
           "                  catalogue for the game server\n"
           "  -out FOLDER     a new folder: the copy of the sample folder the online player\n"
           "                  runs on (-datafolder), its configuration pointed at this backend\n"
           "  -ports FILE     write \"edge PORT\" and \"http PORT\" there once ready (default:\n"
           "                  standard output)\n"
           "  -settled        a new player starts with the first faction chosen and the\n"
           "                  tutorial done, so home's screens and the main bar open at once\n"
           "  -training-agents  a settled new player also owns every agent, three more copies\n"
           "                  of his first one and a wounded last one (needs -settled)\n"
           "  -wounded-leader  a settled new player's team leader starts wounded, so a\n"
           "                  mission's action asks for his heal (needs -settled)\n"
           "  -season-reward  a settled new player holds a granted, unclaimed reward of the\n"
           "                  last alliance-war season; the first alliance leaderboard page\n"
           "                  he asks for comes with his alliance's season-changed push\n"
           "                  (needs -settled)\n"
           "  -joiner-rank RANK  seat a player who joins an alliance as Member, Officer or\n"
           "                  Leader (he then takes the alliance over); default: the rank\n"
           "                  the rules give a joiner\n"
           "  -clock FILE     the game server's clock control: each time FILE appears the\n"
           "                  backend takes it (reads and removes it) and sets the game\n"
           "                  server's clock to read the UTC time it holds (whole seconds\n"
           "                  since 1970) from then on; the clock only runs forward, at most\n"
           "                  a day ahead of the machine's; logs \"clock SECONDS\" or\n"
           "                  \"clock refused: REASON\"\n"
           "  -frame-clock    the game server's clock starts at 2026-01-01 12:00:00 UTC and\n"
           "                  moves on only by the time the headless player's frames report\n"
           "                  (and -clock), never by the machine's clock; -clock's day ahead\n"
           "                  is then counted from it\n"
           "  -h, --help      print these options and exit\n"
           "Listens on 127.0.0.1 only; stops on SIGTERM or SIGINT.\n";
}

BackendOptionsResult ParseBackendOptions(int argc, const char* const* argv, BackendOptions& options,
                                         std::string& error) {
    // Fills `error` and yields kError in one expression; the other results leave `error`
    // untouched. Fields set before the failure keep their values.
    auto fail = [&error](std::string text) {
        error = std::move(text);
        return BackendOptionsResult::kError;
    };
    // Help is remembered rather than returned at once, so a bad option elsewhere still wins: "-h"
    // alone gives kHelp, "-h -bogus" gives kError.
    bool help = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Stays null for flags, which finish their turn with `continue`; past the chain of
        // comparisons below it points at the field the next argument fills.
        std::string* value = nullptr;
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            help = true;
            continue;
        }
        if (std::strcmp(arg, "-settled") == 0) {
            // The flag's own field tells a repeat, so a struct that came in with it set would be
            // refused at the first mention.
            if (options.settled)
                return fail("-settled given twice");
            options.settled = true;
            continue;
        }
        if (std::strcmp(arg, "-training-agents") == 0) {
            if (options.trainingAgents)
                return fail("-training-agents given twice");
            options.trainingAgents = true;
            continue;
        }
        if (std::strcmp(arg, "-wounded-leader") == 0) {
            if (options.woundedLeader)
                return fail("-wounded-leader given twice");
            options.woundedLeader = true;
            continue;
        }
        if (std::strcmp(arg, "-frame-clock") == 0) {
            if (options.frameClock)
                return fail("-frame-clock given twice");
            options.frameClock = true;
            continue;
        }
        if (std::strcmp(arg, "-season-reward") == 0) {
            if (options.seasonReward)
                return fail("-season-reward given twice");
            options.seasonReward = true;
            continue;
        }
        if (std::strcmp(arg, "-sample") == 0)
            value = &options.sampleFolder;
        else if (std::strcmp(arg, "-out") == 0)
            value = &options.outFolder;
        else if (std::strcmp(arg, "-ports") == 0)
            value = &options.portsFile;
        else if (std::strcmp(arg, "-joiner-rank") == 0)
            value = &options.joinerRank;
        else if (std::strcmp(arg, "-clock") == 0)
            value = &options.clockFile;
        else
            return fail(arg[0] == '-' ? "unknown option '" + std::string(arg) + "'"
                                      : "unexpected argument '" + std::string(arg) + "'");
        // The bound is tested before the next argument is read. A value starting with '-' is taken
        // for a forgotten value followed by another option, so "-out -settled" is refused; a
        // folder really named "-x" has to be given as "./-x". Refusing empty values also lets an
        // empty field mean "not given" in the repeat check below.
        if (i + 1 >= argc || argv[i + 1][0] == '\0' || argv[i + 1][0] == '-')
            return fail(std::string(arg) +
                        (value == &options.joinerRank ? " needs a rank" : " needs a path"));
        if (!value->empty())
            return fail(std::string(arg) + " given twice");
        *value = argv[++i];
    }
    // Comes before the required options are checked, so help needs neither -sample nor -out.
    if (help)
        return BackendOptionsResult::kHelp;
    if (options.sampleFolder.empty())
        return fail("-sample FOLDER is required");
    if (options.outFolder.empty())
        return fail("-out FOLDER is required");
    // Checked after the whole line is read, so the order of -settled and the options that need it
    // does not matter.
    if (options.trainingAgents && !options.settled)
        return fail("-training-agents needs -settled");
    if (options.woundedLeader && !options.settled)
        return fail("-wounded-leader needs -settled");
    if (options.seasonReward && !options.settled)
        return fail("-season-reward needs -settled");
    // The comparison is exact: "officer" in lower case is refused. An empty rank means the option
    // was not given.
    if (!options.joinerRank.empty() && options.joinerRank != "Member" &&
        options.joinerRank != "Officer" && options.joinerRank != "Leader")
        return fail("-joiner-rank: Member, Officer or Leader, not \"" + options.joinerRank + "\"");
    // With an error code passed in, these file system calls report trouble by their result instead
    // of throwing; a folder that cannot be examined is then refused like a missing one.
    std::error_code status;
    if (!fs::is_directory(options.sampleFolder, status))
        return fail("-sample: not a folder: " + options.sampleFolder);
    if (!fs::is_regular_file(fs::path(options.sampleFolder) / "served" / "client.conf", status))
        return fail("-sample: no served/client.conf in " + options.sampleFolder +
                    " (not the sample tool's folder)");
    // The copy's path goes into the web server's configuration: plain characters only, so that
    // no path can add to or change that configuration.
    const std::string absolute =
        fs::absolute(options.outFolder, status).lexically_normal().string();
    // The whole absolute path is tested, not just what was typed: "-out copy" started from
    // "/home/my files" is refused for the space in the working directory.
    if (absolute.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                   "0123456789/._-+") != std::string::npos)
        return fail("-out: only letters, digits and / . _ - + in the path: " + absolute);
    // The link itself is examined, not its target, so a symbolic link pointing nowhere also counts
    // as existing.
    if (fs::exists(fs::symlink_status(options.outFolder, status)))
        return fail("-out: already exists: " + options.outFolder);
    // Catches a new folder below the sample folder, where the recursive copy would be written into
    // its own source.
    if (IsWithin(options.outFolder, options.sampleFolder))
        return fail("-out: inside the sample folder: " + options.outFolder);
    if (!options.portsFile.empty() && IsWithin(options.portsFile, options.sampleFolder))
        return fail("-ports: inside the sample folder: " + options.portsFile);
    // The control file is removed once taken, so it must not be one of the sample's own files.
    if (!options.clockFile.empty() && IsWithin(options.clockFile, options.sampleFolder))
        return fail("-clock: inside the sample folder: " + options.clockFile);
    // Out of the two extra files, just the clock's is also kept out of the copy; -ports is tested
    // against the sample folder alone.
    if (!options.clockFile.empty() && IsWithin(options.clockFile, options.outFolder))
        return fail("-clock: inside the copy: " + options.clockFile);
    return BackendOptionsResult::kRun;
}

} // namespace Tarnwick::LoopbackBackend
