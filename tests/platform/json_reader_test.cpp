// The content reader: every problem of a file is found, each with the file and the path inside it.
#include "platform/json_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>

#include "temp_dir.h"

namespace {

using fm::ContentFile;
using fm::JsonValue;

std::vector<std::string> Lines(const ContentFile& f) {
    std::vector<std::string> out;
    for (const auto& p : f.problems()) out.push_back(p.Text());
    return out;
}

// Reads {"a": number, "b": text, "list": [whole numbers 0..9], "flag": bool} and notes the rest.
void ReadSample(ContentFile& f) {
    auto root = f.root().Object();
    if (!root) return;
    root->Require("a").Number({0, 10});
    root->Get("b").Text();
    if (auto list = root->Get("list").List(0, 3))
        for (const JsonValue& v : *list) v.Integer({0, 9});
    root->Get("flag").Flag();
    root->Finish("a, b, list, flag");
}

struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> problems;
};

class ReaderCases : public ::testing::TestWithParam<Case> {};

TEST_P(ReaderCases, NamesEveryProblemWithItsPath) {
    ContentFile f = ContentFile::FromText(GetParam().text, "t.json");
    ReadSample(f);
    EXPECT_EQ(Lines(f), GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReaderCases,
    ::testing::Values(
        Case{"good", R"({"a": 1.5, "b": "x", "list": [1, 2.0], "flag": true})", {}},
        Case{"empty",
             "",
             {"t.json: line 1, column 1: syntax error while parsing value - unexpected end of input; "
              "expected '[', '{', or a literal"}},
        Case{
            "truncated",
            "{\n  \"a\": 1,\n  \"b\": ",
            {"t.json: line 3, column 8: syntax error while parsing value - unexpected end of input; expected "
             "'[', '{', or a literal"}},
        Case{"not_object", "[1]", {"t.json: should be an object, not a list"}},
        Case{"missing", R"({"b": "x"})", {"t.json: a: missing"}},
        Case{"wrong_types",
             R"({"a": "1", "b": 2, "list": {}, "flag": 1})",
             {"t.json: a: should be a number, not text \"1\"", "t.json: b: should be text, not a number",
              "t.json: list: should be a list, not an object",
              "t.json: flag: should be true or false, not a number"}},
        Case{"out_of_range",
             R"({"a": -0.5, "list": [10, 1.5, -1]})",
             {"t.json: a: -0.5 is out of range (from 0 to 10)",
              "t.json: list[0]: 10 is out of range (from 0 to 9)",
              "t.json: list[1]: 1.5 should be a whole number",
              "t.json: list[2]: -1 is out of range (from 0 to 9)"}},
        // Parsing stops at a number beyond any double; the path says where it is.
        Case{"infinite",
             R"({"a": 1, "list": [2, -1e999]})",
             {"t.json: list[1]: -1e999 is not a finite number"}},
        Case{"too_many",
             R"({"a": 1, "list": [1, 2, 3, 4]})",
             {"t.json: list: has 4 entries; it should have at most 3"}},
        Case{"unknown_keys",
             R"({"a": 1, "A": 2, "odd key": 3})",
             {"t.json: A: unknown key (a, b, list, flag)",
              "t.json: [\"odd key\"]: unknown key (a, b, list, flag)"}},
        Case{"duplicate",
             R"({"a": 1, "b": "x", "a": 99})",
             {"t.json: a: given twice (the first one is used)"}},
        Case{"duplicate_nested",
             R"({"a": 1, "list": [], "x": [{"k": 1, "k": {"k": 2}}]})",
             {"t.json: x[0].k: given twice (the first one is used)",
              "t.json: x: unknown key (a, b, list, flag)"}},
        Case{"bad_utf8",
             "{\"b\": \"\xff\"}",
             {"t.json: line 1, column 8: syntax error while parsing value - invalid string: ill-formed UTF-8 "
              "byte; "
              "last read: \"\\\"\\xff\""}}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(ContentReader, TheFirstOfARepeatedKeyIsKept) {
    ContentFile f = ContentFile::FromText(R"({"a": 1, "a": 2})", "t.json");
    EXPECT_EQ(f.root().Object()->Get("a").Number(), 1.0f);
}

TEST(ContentReader, NumbersBeyondAFloatAreRefused) {
    ContentFile f = ContentFile::FromText(R"({"a": 1e39, "b": 3.4e38})", "t.json");
    auto root = f.root().Object();
    EXPECT_EQ(root->Get("a").Number(), std::nullopt);
    EXPECT_EQ(root->Get("b").Number(), 3.4e38f);
    EXPECT_EQ(Lines(f), std::vector<std::string>{"t.json: a: 1e+39 is too large"});
}

TEST(ContentReader, LongInputIsQuotedShortInItsProblems) {
    const std::string huge(1'000'000, 'k');
    const std::string text =
        "{\"a\": \"" + huge + "\", \"" + huge + "\": 1, \"odd\\u0000key\": 2, \"b\": \"" + huge;
    ContentFile f = ContentFile::FromText(text.substr(0, text.size() - 10) + "\"}", "t.json");
    ReadSample(f);
    const std::string shown(80, 'k');
    EXPECT_EQ(Lines(f), (std::vector<std::string>{
                            "t.json: a: should be a number, not text \"" + shown + "\"…",
                            "t.json: [\"" + shown + "\"…]: unknown key (a, b, list, flag)",
                            "t.json: [\"odd\\x00key\"]: unknown key (a, b, list, flag)",
                        }));
    // A string that never ends is a syntax error; the text it read is not repeated whole.
    ContentFile cut = ContentFile::FromText("{\"b\": \"" + huge, "t.json");
    ASSERT_EQ(cut.problems().size(), 1u);
    EXPECT_LT(cut.problems()[0].Text().size(), 300u) << cut.problems()[0].Text().substr(0, 300);
}

std::string Repeat(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Each level keeps only its own step, so memory follows the file however deep it nests; past 100 levels
// the file is refused with one line, as an unreadable one is.
TEST(ContentReader, DeepNestingIsRefusedWithOneLine) {
    const std::string deep = "t.json: has lists and objects nested more than 100 deep; it is not read";
    struct Nesting {
        const char* name;
        std::string text;
        bool parsed;
    };
    const Nesting cases[] = {
        {"lists at the limit", Repeat("[", 100) + Repeat("]", 100), true},
        {"objects at the limit", Repeat("{\"a\":", 99) + "{}" + Repeat("}", 99), true},
        {"lists a level past it", Repeat("[", 101) + Repeat("]", 101), false},
        {"objects and lists past it", Repeat("{\"a\": [", 51) + Repeat("]}", 51), false},
        {"80 KB of open lists", Repeat("[", 80'000), false},
        {"1 MB of open objects", Repeat("{\"a\":", 200'000), false},
    };
    for (const Nesting& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFile f = ContentFile::FromText(c.text, "t.json");
        EXPECT_EQ(f.parsed(), c.parsed);
        EXPECT_EQ(Lines(f), c.parsed ? std::vector<std::string>{} : std::vector<std::string>{deep});
    }
    // The path of a problem deep inside is put together from the levels' steps.
    ContentFile f = ContentFile::FromText(R"({"x": [{"k": [0, {"odd key": {"d": 1, "d": 2}}]}]})", "t.json");
    EXPECT_EQ(Lines(f), std::vector<std::string>{
                            "t.json: x[0].k[1][\"odd key\"].d: given twice (the first one is used)"});
}

// A file of a great many problems lists the first hundred and says that more follow, so that reading and
// reporting it costs no more than a real file with a few: here 450,000 keys given twice, each deep
// down under long keys, whose paths alone would take gigabytes.
TEST(ContentReader, PastAHundredProblemsTheRestAreOnlySaidToFollow) {
    const std::string key(80, 'k');
    std::string text = Repeat("{\"" + key + "\": ", 98) + "{\"a\": 0" + Repeat(", \"a\": 0", 450'000) + "}" +
                       Repeat("}", 98);
    ContentFile f = ContentFile::FromText(text, "t.json");
    ASSERT_EQ(f.problems().size(), ContentFile::kMostProblems + 1);
    EXPECT_EQ(f.problems()[0].what, "given twice (the first one is used)");
    EXPECT_EQ(f.problems().back().Text(), "t.json: more problems follow; only the first 100 are listed");
}

TEST(ContentReader, RangesDescribeThemselves) {
    EXPECT_EQ((fm::NumberRange{0, 60, true}).Describe(), "more than 0 and at most 60");
    EXPECT_EQ((fm::NumberRange{.min = 1}).Describe(), "at least 1");
    EXPECT_EQ((fm::NumberRange{.max = 5}).Describe(), "at most 5");
    EXPECT_EQ((fm::NumberRange{.min = 0, .aboveMin = true}).Describe(), "more than 0");
    EXPECT_EQ(fm::NumberText(0.1), "0.1");
}

TEST(ContentReader, FilesThatCannotBeReadAreNamed) {
    const TempDir scratch("fm_reader");
    const std::filesystem::path& dir = scratch.path;
    ContentFile missing = ContentFile::FromDisk(dir / "no_such_file.json", "no_such_file.json");
    EXPECT_FALSE(missing.parsed());
    ASSERT_EQ(missing.problems().size(), 1u);
    EXPECT_EQ(missing.problems()[0].Text().rfind("no_such_file.json: cannot be read (", 0), 0u)
        << missing.problems()[0].Text();

    // Nothing but a regular file is read, and opening one never waits: a FIFO with no writer would
    // hold the game forever, /dev/zero would fill the memory.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.json");
    const std::pair<std::filesystem::path, const char*> odd[] = {
        {dir, "t.json: is not a regular file (a folder); it is not read"},
        {dir / "fifo.json", "t.json: is not a regular file (a FIFO); it is not read"},
        {dir / "zero.json", "t.json: is not a regular file (a character device); it is not read"},
    };
    for (const auto& [path, line] : odd) {
        ContentFile f = ContentFile::FromDisk(path, "t.json");
        EXPECT_FALSE(f.parsed());
        EXPECT_EQ(Lines(f), std::vector<std::string>{line});
    }

    const auto big = dir / "fm_content_big.json";
    {
        std::ofstream out(big);
        out << "[" << std::string(ContentFile::kMaxBytes, ' ') << "]";
    }
    ContentFile large = ContentFile::FromDisk(big, "big.json");
    EXPECT_EQ(Lines(large), std::vector<std::string>{"big.json: is larger than 4 MB; it is not read"});
}

}  // namespace
