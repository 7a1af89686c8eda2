// What counts as a documented command, and which words of a script or a test name a program: on small
// texts, so that the two checks built on them cannot pass by finding nothing.
#include "doc_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace fm::docs;
using Words = std::vector<std::string>;

TEST(DocText, CommandsAreTheShellBlocksAndTheInlineCommands) {
    const std::string markdown =
        "Run `scripts/play --window 1920x1080`, or see `scripts/` and `build/install_manifest.txt`.\n"
        "The prefix `forward-march: <file>` and ``cmake --help`` are not commands; `cmake --install` is.\n"
        "```sh\n"
        "scripts/test     # builds and tests\n"
        "                 # a comment alone\n"
        "cmake -S . -B build \\\n"
        "  -DFM_BENCH=ON   # joined with the line above\n"
        "echo 'a # inside quotes' # outside\n"
        "```\n"
        "```\n"
        "recording 1\n"
        "scripts/test\n"
        "```\n"
        "```json\n"
        "{\"theme\": \"fields\"}\n"
        "```\n"
        "| `--autoplay [full\\|passive]` | `tools/balance FILE` |\n";
    std::vector<std::string> problems;
    Words texts, wheres;
    for (const Command& c : CommandsOf(markdown, "X.md", FM_SOURCE_DIR, problems)) {
        texts.push_back(c.text);
        wheres.push_back(c.where);
    }
    EXPECT_EQ(texts,
              (Words{"scripts/play --window 1920x1080", "cmake --install", "scripts/test",
                     "cmake -S . -B build -DFM_BENCH=ON", "echo 'a # inside quotes'", "tools/balance FILE"}));
    EXPECT_EQ(wheres, (Words{"X.md:1", "X.md:2", "X.md:4", "X.md:6", "X.md:8", "X.md:17"}));
    EXPECT_TRUE(problems.empty()) << problems[0];  // the plain block starts with data

    const std::string unmarked = "```\nscripts/test\n```\n";
    CommandsOf(unmarked, "Y.md", FM_SOURCE_DIR, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Y.md:2"), std::string::npos) << problems[0];
}

TEST(DocText, TheProgramsAShellTextRuns) {
    struct Case {
        const char* name;
        std::string text;
        Words programs;
    };
    const std::vector<Case> cases = {
        {"pipes and lists",
         "cmake -S . && make | tee log; awk '{print}' f || gzip -d x &\n",
         {"cmake", "make", "tee", "awk", "gzip"}},
        {"assignments, prefixes, builtins",
         "FOO=1 BAR=\"a b\" exec env X=2 Xvfb :1\nsudo apt-get install x\nif ! command -v y; then echo z; "
         "fi\n",
         {"Xvfb", "apt-get"}},
        {"substitutions",
         "jobs=$(nproc)\nmapfile -t f < <(git ls-files)\necho \"$(date +%s) $(id -u)\"\n",
         {"nproc", "git", "date", "id"}},
        {"variables and redirections",
         "\"$bench\" \"$@\" >out\n2>/dev/null xdotool key a\n> file\n",
         {"xdotool"}},
        {"a word after a substitution is an argument",
         "echo $(date) hostname\nx=$(pwd) readelf -d\n",
         {"date", "readelf"}},
        {"case patterns", "case $1 in\n  --runs) runs=$2; shift 2 ;;\n  *) mktemp ;;\nesac\n", {"mktemp"}},
        {"comments and here-documents",
         "# ls\ncat >f <<EOF\nrm -rf /\nEOF\nsort x  # uniq\n",
         {"cat", "sort"}},
        {"quotes hide their words", "echo 'a; rm x' \"b | wc\"\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgramsOfShell(c.text), c.programs) << c.name;
}

TEST(DocText, TheProgramsOfTestsAndBuildFiles) {
    const std::string cpp = R"cpp(
        // Shell("commented out");
        const auto out = Shell("readelf -d " + Quote(binary));
        RunTool({"xdotool", "search"}, env, 5);
        const char c = '"';
        const int n = 40'000;
        const std::string json = R"({"file": "not a call"})";
        Run("dpkg-deb -x");
        const bool owned = dump["look"] == dump["rows"][0]["look"];
    )cpp";
    EXPECT_EQ(ProgramsOfCpp(cpp), (Words{"readelf", "xdotool", "search", "dpkg-deb"}));

    const std::string cmake =
        "add_custom_command(OUTPUT x COMMAND ${CMAKE_COMMAND} -E copy COMMAND \"appstreamcli\" validate)\n"
        "add_test(NAME t COMMAND fm_tool)\nfind_program(VALIDATOR NAMES desktop-file-validate xdotool "
        "REQUIRED)\n";
    EXPECT_EQ(ProgramsOfCmake(cmake), (Words{"appstreamcli", "fm_tool", "desktop-file-validate", "xdotool"}));

    const std::string js = R"js(
        // spawn('commented');
        const {execFileSync} = require('child_process');
        for (const name of ['fm-browser', "fm-other-browser"]) execFileSync('sh', ['-c', `command -v ${name}`]);
        const half = a / 2, quote = /['"]/g, path = `${dir}/x`, json = `{"a": ${f('b c')}}`;
        spawn(process.execPath, ['tests/web/x.js', "--headless"]);
        /* execFileSync('xdotool') */
    )js";
    EXPECT_EQ(ProgramsOfJs(js),
              (Words{"child_process", "fm-browser", "fm-other-browser", "sh", "command", "tests/web/x.js"}));

    // (Its first word is no program: the scan of this very file must not take the text for a call.)
    const std::string python =
        "from matplotlib import pyplot\nimport json\nimport os.path, sys\n    import numpy as np\n";
    EXPECT_EQ(ImportsOfPython(python), (Words{"matplotlib", "json", "os", "sys", "numpy"}));
}

}  // namespace
