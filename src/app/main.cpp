// forward-march: plays in a window, or headless for tests and automation.
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/capture_folder.h"
#include "app/options.h"
#include "platform/report.h"
#if defined(__EMSCRIPTEN__)
#include "platform/sdl/sdl_web.h"
#endif

int main(int argc, char** argv) {
    fm::SetProgramName("forward-march");
    // A reader that goes away (`--record /dev/stdout | head`) is a failed write the game reports and
    // outlives, not a signal that ends it without a word.
    std::signal(SIGPIPE, SIG_IGN);

    const std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLine line = ParseCommandLine(args);
    if (!line.ok()) {
        fm::Report("command line", line.error);
        std::fputs(UsageText().c_str(), stderr);
        return kBadCommandLine;
    }
    if (line.options.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }

    AppRun app(AppSetup::From(line.options, UserFolders::FromEnvironment()), argv[0]);
    for (auto step :
         {&AppRun::Content, &AppRun::Inputs, &AppRun::OpenBackend, &AppRun::Preferences, &AppRun::Drivers})
        if (const std::optional<int> code = (app.*step)()) return *code;
#if defined(__EMSCRIPTEN__)
    // In a web page the browser's animation frames run the frames, until the page is closed.
    if (!line.options.headless)
        fm::web::RunInPage(
            *app.engine(), [&app] { return app.Frame(); }, [&app] { app.ExitCode(); });
#endif
    app.Run();
    return app.ExitCode();
}
