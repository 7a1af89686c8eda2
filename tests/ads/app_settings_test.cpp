// The settings file: what it sets is used, and whatever is broken keeps its fallback and is named.
#include "ads/app_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "temp_dir.h"

namespace {

// Reads a table of settings texts, each from a file of its own, and compares the result with what
// the row expects. A row gives part of the message and says which values come from the text; the
// others are compared with a default AppSettings, so no fallback is copied here. A last test reads
// the shipped settings and wants no problem at all.
struct Case {
    const char* name;
    const char* text;     // null: no file at all
    const char* problem;  // a part of the message; empty: no problem
    bool customIds;       // the advert identifiers come from the file
    bool customUrl;
    // A row names the delay only if its text changes it, as "good" does with 0.5.
    float loadSeconds = AppSettings().houseAdvertLoadSeconds;
};

class AppSettingsTest : public ::testing::TestWithParam<Case> {};

TEST_P(AppSettingsTest, UsesWhatItCanAndNamesTheRest) {
    const Case& c = GetParam();
    const TempDir scratch("fm_settings");
    const auto file = scratch / (std::string("settings_") + c.name + ".json");
    // The unnamed stream closes at the end of this statement, so the text is in the file before it
    // is read.
    if (c.text) std::ofstream(file) << c.text;
    // The list starts with an old entry to show that reading clears it: were it kept, "good" and
    // "partial" would get "stale" instead of an empty text.
    fm::ContentProblems problems{{"stale", "", "stale"}};
    const AppSettings s = ReadAppSettings(file, &problems);
    std::string problem;
    for (const auto& p : problems) problem += p.Text() + "\n";
    const AppSettings fallback;
    if (*c.problem) {
        EXPECT_NE(problem.find(file.string()), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    } else {
        EXPECT_EQ(problem, "");
    }
    // "truncated" holds app-1 but does not parse, so both fallbacks stay. "url_number" parses, so
    // its identifiers are used although its address is refused.
    EXPECT_EQ(s.advertApplicationId, c.customIds ? "app-1" : fallback.advertApplicationId);
    EXPECT_EQ(s.interstitialUnitId, c.customIds ? "unit-1" : fallback.interstitialUnitId);
    EXPECT_EQ(s.privacyPolicyUrl, c.customUrl ? "https://x.example/p" : fallback.privacyPolicyUrl);
    EXPECT_EQ(s.houseAdvertLoadSeconds, c.loadSeconds);
}

const char* kGood = R"({"adverts": {"applicationId": "app-1", "interstitialUnitId": "unit-1",
                         "houseAdvertLoadSeconds": 0.5}, "privacyPolicyUrl": "https://x.example/p"})";

// 80 KB of lists within lists.
const std::string kDeep(80'000, '[');

INSTANTIATE_TEST_SUITE_P(
    Files, AppSettingsTest,
    ::testing::Values(
        Case{"good", kGood, "", true, true, 0.5f}, Case{"missing", nullptr, "cannot be read", false, false},
        Case{"truncated", R"({"adverts": {"applicationId": "app-1")", "syntax error", false, false},
        Case{"array", "[1, 2]", "should be an object", false, false},
        Case{"nested_deep", kDeep.c_str(), "nested more than 100 deep; it is not read", false, false},
        Case{"url_number", R"({"adverts": {"applicationId": "app-1", "interstitialUnitId": "unit-1"},
                                           "privacyPolicyUrl": 7})",
             "privacyPolicyUrl: should be text", true, false},
        Case{"adverts_text", R"({"adverts": "none", "privacyPolicyUrl": "https://x.example/p"})",
             "adverts: should be an object", false, true},
        Case{"unknown_entry", R"({"privacyPolicyUrl": "https://x.example/p", "adverts": {"unitId": "u"}})",
             "adverts.unitId: unknown key", false, true},
        Case{"repeated_entry",
             R"({"privacyPolicyUrl": "https://x.example/p", "privacyPolicyUrl": "https://y"})",
             "privacyPolicyUrl: given twice", false, true},
        Case{"not_a_web_address", R"({"privacyPolicyUrl": "file:///etc/passwd"})", "is not a web address",
             false, false},
        // Each refused delay is named by its key, and the advert loads after the usual delay instead.
        Case{"load_time_negative", R"({"adverts": {"houseAdvertLoadSeconds": -1}})",
             "adverts.houseAdvertLoadSeconds: -1 is out of range (from 0 to 60)", false, false},
        Case{"load_time_beyond_a_float", R"({"adverts": {"houseAdvertLoadSeconds": 1e39}})",
             "adverts.houseAdvertLoadSeconds: 1e+39 is out of range", false, false},
        Case{"load_time_beyond_a_double", R"({"adverts": {"houseAdvertLoadSeconds": 1e999}})",
             "adverts.houseAdvertLoadSeconds: 1e999 is not a finite number", false, false},
        Case{"partial", R"({"privacyPolicyUrl": "https://x.example/p"})", "", false, true}),
    [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(AppSettingsFile, TheShippedFileIsWhole) {
    fm::ContentProblems problems;
    const AppSettings s = ReadAppSettings(std::filesystem::path(FM_ASSET_DIR) / "settings.json", &problems);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front().Text();
    EXPECT_FALSE(s.advertApplicationId.empty());
    EXPECT_FALSE(s.interstitialUnitId.empty());
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(s.privacyPolicyUrl.rfind("https://", 0), 0u);
}

}  // namespace
