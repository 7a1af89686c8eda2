// Problems go out as one line, "<program>: <where>: <problem>", and tests can catch them.
#include "platform/report.h"

#include <gtest/gtest.h>

#include <string>

namespace fm {
namespace {

// The program name is global: each test leaves it as it found it (empty in this binary).
struct ProgramName {
    explicit ProgramName(std::string name) { SetProgramName(std::move(name)); }
    // Sets the name to empty, not back to an earlier one, so these do not nest: when an inner one
    // ends, the outer one's name is lost as well.
    ~ProgramName() { SetProgramName({}); }
};

TEST(Report, OneLineNamesTheProgramThePlaceAndTheProblem) {
    struct Case {
        const char* program;
        const char* where;
        const char* problem;
        const char* line;
    };
    // An empty program or place drops out together with its ": ", so a line does not begin with a
    // stray separator.
    const Case cases[] = {
        {"forward-march", "stage_5.json", "enemies[3].kind: unknown kind",
         "forward-march: stage_5.json: enemies[3].kind: unknown kind\n"},
        {"forward-march", "", "no place to name", "forward-march: no place to name\n"},
        {"", "scenes", "no scene named \"X\"", "scenes: no scene named \"X\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ProgramName name(c.program);
        {
            // Lives in a block of its own: it has to be gone before the second Report, or that
            // line would land here and stderr would stay empty.
            ReportCapture capture;
            Report(c.where, c.problem);
            EXPECT_EQ(capture.text(), c.line);
            ASSERT_EQ(capture.entries().size(), 1u);
            EXPECT_EQ(capture.entries()[0].where, c.where);
            EXPECT_TRUE(capture.Has(c.problem));
        }
        testing::internal::CaptureStderr();
        Report(c.where, c.problem);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << "without a capture it goes to stderr";
    }
}

TEST(Report, TheInnermostCaptureTakesItAndTheOuterOneGetsTheRest) {
    ReportCapture outer;
    {
        ReportCapture inner;
        Report("a", "first");
        EXPECT_TRUE(inner.Has("first"));
    }
    Report("b", "second");
    EXPECT_FALSE(outer.Has("first"));
    EXPECT_TRUE(outer.Has("second"));
    // Has looks at the place as well as the problem: "b" was given as the place.
    EXPECT_TRUE(outer.Has("b"));
    EXPECT_FALSE(outer.Has("third"));
    outer.Clear();
    EXPECT_EQ(outer.text(), "");
}

TEST(Report, QuotedInputIsShortAndShowsEveryByteItKeeps) {
    using namespace std::string_literals;
    const std::string longName(10'000'000, 'a');
    // Ж takes two bytes in UTF-8. Cut at 80 characters, the text keeps Ж and 79 x, which is 81
    // bytes; a cut by bytes would keep one x fewer.
    const std::string cyrillic = "Ж"s + std::string(100, 'x');
    const struct Case {
        // Strings rather than char pointers, so the case with a NUL inside keeps its full length.
        std::string text, quoted;
    } cases[] = {
        {"Map", "\"Map\""},
        {"", "\"\""},
        {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
        {"a\0b\nc\td\x1b[31m\x7f"s, "\"a\\x00b\\nc\\td\\x1b[31m\\x7f\""},  // not cut at the NUL
        {"Миссия", "\"Миссия\""},
        {"bad \xff\xc3 end", "\"bad \\xff\\xc3 end\""},  // not UTF-8
        {longName, "\"" + std::string(80, 'a') + "\"…"},
        {std::string(80, 'b'), "\"" + std::string(80, 'b') + "\""},  // exactly the most: nothing cut
        {cyrillic, "\"Ж" + std::string(79, 'x') + "\"…"},            // characters, not bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        EXPECT_EQ(Quoted(c.text), c.quoted);
    }
    // The second argument replaces the usual limit of 80. The mark for the cut goes outside the
    // closing quote, so it can't be taken for part of the text.
    EXPECT_EQ(Quoted("abcdef", 3), "\"abc\"…");
}

TEST(Report, ALineStaysOneLineAndKeepsWhatFollowsANul) {
    using namespace std::string_literals;
    // The doubled backslashes stand for escapes printed as text; the last \n is the one real line
    // break. Without the escaping, "forged: line" would begin a line of its own and look like a
    // separate report.
    const char* line = "file\\x0aname: bad\\x00byte\\x0d\\x0aforged: line\n";
    {
        ReportCapture capture;
        // The s suffix keeps the whole literal; as a plain char pointer the problem would end at
        // "bad".
        Report("file\nname"s, "bad\0byte\r\nforged: line"s);
        EXPECT_EQ(capture.text(), line);
    }
    testing::internal::CaptureStderr();
    Report("file\nname"s, "bad\0byte\r\nforged: line"s);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
}

}  // namespace
}  // namespace fm
