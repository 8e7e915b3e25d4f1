// tormevik: the game's executable.
#include "game/AutomationHooks.h"
#include "game/GameHooks.h"
#include "platform/app/App.h"
#include "platform/app/Assets.h"
#include "platform/app/InstallLayout.h"
#include "platform/app/Options.h"
#include "platform/content/ContentLibrary.h"
#include "platform/sdk/Browser.h"
#include "state/Global.h"
#include "state/PrefsTool.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Skips argv[0], the program's name, so the parser sees just the arguments.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tormevik: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    Options o = parsed.options;
    // Runs before the found directories are filled in below, so it sees only paths that came from
    // the options.
    if (const std::string error = checkPaths(o); !error.empty()) {
        std::fprintf(stderr, "tormevik: %s\n", error.c_str());
        return 2;
    }
    // Installed ahead of the branches below, so check-content, prefs and the normal run all have
    // the hooks.
    installGameHooks();
    installAutomationHooks();
    // The only addresses the game ever opens.
    Browser::allow(Global::MarkeetLink);
    Browser::allow(Global::MoreappsLink);
    const GameDataDirs data =
        findGameData(currentExecutable(), TORMEVIK_CONTENT_DIR, TORMEVIK_ART_DIR);
    // A content directory from the options wins over the one found; the art directory is taken
    // from the search in either case.
    if (o.contentDir.empty()) o.contentDir = data.content;
    o.artDir = data.art;
    if (!o.command.empty() && o.command.front() == "check-content") {
        registerGameAssets(o.artDir);
        return runCheckContent(o.contentDir);
    }
    // The words after "prefs" become the tool's own arguments: "prefs a b" hands it a and b.
    if (!o.command.empty() && o.command.front() == "prefs")
        return runPrefsTool({o.command.begin() + 1, o.command.end()}, o.dataDir);
    return runApp(o);
}
