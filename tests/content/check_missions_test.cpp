// forward-march --check-missions: the shipped missions and texts are good; a damaged copy read with
// --assets gives one line per problem, in file order, and exit code 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "assets_copy.h"

namespace {

// The built game is run as a separate process and judged by its exit code and its two output
// streams. Problems are expected on standard output, one per line, and the closing summary or a
// bad option on standard error. Exit code 0 means good missions, 1 means problems and 2 an
// unusable folder. A code of -1 stands for a process that did not end normally, which no test
// accepts. A damaged copy has to live until the run is over.
struct Outcome {
    int code = -1;
    std::string out, err;
};

// Runs the check; its output goes through files in a folder of its own.
Outcome CheckMissions(const std::string& extra) {
    // The folder goes away on return, so the outputs are handed back as text, not as paths.
    const TempDir scratch("fm_check");
    const auto out = scratch / "out.txt", err = scratch / "err.txt";
    // Quotes keep a path with spaces in one piece. The extra text goes in unquoted because it may
    // hold several arguments or none, so callers quote their own paths.
    const std::string cmd = std::string("'") + FM_GAME_BINARY + "' --check-missions " + extra + " >'" +
                            out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    Outcome r;
    // std::system gives a wait status, not the exit code, which has to be taken out of it.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    r.out = read(out);
    r.err = read(err);
    return r;
}

TEST(CheckMissions, TheShippedMissionsAreGood) {
    const Outcome r = CheckMissions("");
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("every mission is good"), std::string::npos) << r.err;
}

TEST(CheckMissions, ADamagedCopyGivesOneLinePerProblem) {
    AssetsCopy copy;
    copy.Write("missions/stage_3.json", R"({"theme": "fields", "stopLine": 40, "hero": {"x": -7},
        "enemies": [{"kind": "En_99", "x": 10}, {"kind": "E_Base", "x": 12, "delay": 0}]})");
    std::filesystem::remove(copy.path / "missions" / "stage_7.json");
    copy.Write("missions/stage_12.json", "{\"theme\": \"town\",");

    const Outcome r = CheckMissions("--assets '" + copy.path.string() + "'");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(
        r.out,
        "forward-march: stage_3.json: enemies[0].kind: unknown kind \"En_99\"\n"
        "forward-march: stage_3.json: enemies[1].delay: 0 is out of range (more than 0 and at most 60)\n"
        "forward-march: stage_7.json: cannot be read (No such file or directory)\n"
        "forward-march: stage_12.json: line 1, column 18: syntax error while parsing object key - unexpected "
        "end of input; "
        "expected string literal\n");
    EXPECT_NE(r.err.find("4 problems"), std::string::npos) << r.err;
}

TEST(CheckMissions, TextsOneLanguageLacksAreProblemsToo) {
    AssetsCopy copy;
    copy.Write("text/en.json", R"({"map.attack": "Attack"})");
    const Outcome r = CheckMissions("--assets '" + copy.path.string() + "'");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.out.find("text/en.json: [\"map.mission\"]: missing (another language has it)\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("stage_"), std::string::npos) << "the missions are good";
}

// Hostile files are refused at once, each in a line or a few: lists within lists 80 KB and 1 MB deep, a
// file of 200,000 problems, of which the first hundred are listed, 10,000 switch boxes at one place and
// 100,000 riflemen.
TEST(CheckMissions, AHostileCopyIsRefusedInAFewLines) {
    AssetsCopy copy;
    copy.Write("missions/stage_1.json", std::string(80'000, '['));
    std::string deep, repeated = R"({"theme": "fields")";
    for (int i = 0; i < 200'000; ++i) {
        deep += R"({"a": )";
        repeated += R"(, "theme": "fields")";
    }
    copy.Write("missions/stage_2.json", deep);
    copy.Write("missions/stage_3.json", repeated + "}");
    std::string boxes, riflemen;
    for (int i = 0; i < 10'000; ++i) boxes += R"(, {"kind": "BoxElectro", "x": 10, "barrier": "e"})";
    for (int i = 0; i < 100'000; ++i)
        riflemen += std::string(i ? ", " : "") + R"({"kind": "E_Base", "x": 10})";
    const std::string head = R"({"theme": "fields", "stopLine": 70, "hero": {"x": -7}, )";
    copy.Write("missions/stage_4.json", head + R"("enemies": [{"kind": "E_Base", "x": 10}],
        "props": [{"kind": "Electro", "id": "e", "x": 10})" +
                                            boxes + "]}");
    copy.Write("missions/stage_5.json", head + R"("enemies": [)" + riflemen + "]}");
    const Outcome r = CheckMissions("--assets '" + copy.path.string() + "'");
    EXPECT_EQ(r.code, 1) << r.err;
    const std::string nested = "has lists and objects nested more than 100 deep; it is not read\n";
    const std::string at = "forward-march: ";  // each line as a report writes it
    std::string expected = at + "stage_1.json: " + nested + at + "stage_2.json: " + nested;
    for (int i = 0; i < 100; ++i)
        expected += at + "stage_3.json: theme: given twice (the first one is used)\n";
    expected += at + "stage_3.json: more problems follow; only the first 100 are listed\n";
    expected += at + "stage_4.json: props: has 10001 entries; it should have at most 400\n";
    expected += at + "stage_5.json: enemies: has 100000 entries; it should have at most 400\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_NE(r.err.find("105 problems"), std::string::npos) << r.err;
}

TEST(CheckMissions, AssetsMustBeAFolder) {
    const Outcome r = CheckMissions("--assets /no/such/folder");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--assets: \"/no/such/folder\" is not a folder"), std::string::npos) << r.err;
}

}  // namespace
