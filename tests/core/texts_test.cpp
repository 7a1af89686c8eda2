// The game's texts as data: both languages hold the same keys, every key the code names is in them, no
// code chooses a text by its language, the places of a text are filled, and a damaged file is found by
// the check and never leaves a screen without words.
#include "core/texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "assets_copy.h"
#include "platform/assets.h"
#include "platform/report.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Keys(std::string_view language) {
    const std::vector<std::string> keys = TextKeys(language);
    return {keys.begin(), keys.end()};
}

// Every file of the game's code, with its text.
std::vector<std::pair<std::string, std::string>> Sources() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& entry : fs::recursive_directory_iterator(FM_SOURCE_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        out.emplace_back(fs::relative(entry.path(), FM_SOURCE_DIR).generic_string(), text.str());
    }
    return out;
}

TEST(Texts, BothLanguagesHoldTheSameKeysAndTheCheckFindsNothing) {
    const std::set<std::string> en = Keys("EN"), ru = Keys("RU");
    EXPECT_FALSE(en.empty());
    EXPECT_EQ(en, ru);
    for (const fm::ContentProblem& p : CheckTexts()) ADD_FAILURE() << p.Text();
}

// Keys are written where they are used, as Tr("...") or TextKey("..."), so the code can be read for
// them: each must be in every language, and each text of the files must be one the code uses.
TEST(Texts, EveryKeyTheCodeNamesIsInEveryLanguageAndEveryTextIsUsed) {
    static const std::regex kKey(R"re(\b(?:Tr|TextKey)\(\s*"([^"]+)")re");
    std::set<std::string> used;
    for (const auto& [file, text] : Sources()) {
        if (file.rfind("core/texts.", 0) == 0) continue;  // its comments give examples
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kKey); it != std::sregex_iterator();
             ++it)
            used.insert((*it)[1]);
    }
    EXPECT_GT(used.size(), 40u) << "the code was not read";
    for (std::string_view language : kLanguages) {
        const std::set<std::string> keys = Keys(language);
        for (const std::string& key : used) EXPECT_TRUE(keys.count(key)) << language << " lacks " << key;
        for (const std::string& key : keys) EXPECT_TRUE(used.count(key)) << key << " is used nowhere";
    }
}

TEST(Texts, NoCodeChoosesATextByItsLanguage) {
    static const std::regex kTest(R"re([!=]=\s*"[A-Z]{2}"|"[A-Z]{2}"\s*[!=]=)re");
    for (const auto& [file, text] : Sources()) {
        std::smatch m;
        if (std::regex_search(text, m, kTest))
            ADD_FAILURE() << "src/" << file << " compares with a language code (" << m.str()
                          << "): its texts belong in assets/text";
    }
}

TEST(Texts, PlacesAreFilledByName) {
    struct Case {
        const char* text;
        const char* want;
    };
    const Case cases[] = {
        {"Mission {n}", "Mission 7"},
        {"{n}{v}", "712"},
        {"Rate of fire:\n{v} shots per minute", "Rate of fire:\n12 shots per minute"},
        {"{x} and {n", "{x} and {n"},  // an unknown name and an open brace stay
        {"no places", "no places"},
        {"{v}%", "12%"},
    };
    for (const Case& c : cases) EXPECT_EQ(FillText(c.text, {{"n", "7"}, {"v", "12"}}), c.want) << c.text;
}

TEST(Texts, AnotherLanguageReadsTheFallbackAndAMissingKeyShowsItselfOnce) {
    EXPECT_TRUE(Speaks("RU"));
    EXPECT_TRUE(Speaks("EN"));
    EXPECT_FALSE(Speaks("DE"));
    EXPECT_FALSE(Speaks("ru")) << "the codes are GameManager's";
    EXPECT_EQ(Tr("map.attack", "RU"), "В атаку");
    EXPECT_EQ(Tr("map.attack", "DE"), Tr("map.attack", kFallbackLanguage));
    EXPECT_EQ(Tr("map.mission", "EN", {{"n", "3"}}), "Mission 3");

    fm::ReportCapture capture;
    EXPECT_EQ(Tr("no.such.text", "RU"), "no.such.text");
    EXPECT_EQ(Tr("no.such.text", "EN"), "no.such.text");
    EXPECT_EQ(capture.entries().size(), 1u) << capture.text();
    EXPECT_TRUE(capture.Has("\"no.such.text\"")) << capture.text();
}

// A damaged copy: Russian lost a text and has one that is not text; the check names both, and the game
// shows the lost one in English rather than nothing.
TEST(Texts, ADamagedFileIsNamedByTheCheckAndTheFallbackFillsItsGaps) {
    AssetsCopy copy;
    std::ifstream in(copy.path / "text" / "ru.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string ru = text.str();
    ru = std::regex_replace(ru, std::regex(R"re(\s*"map\.attack": "[^"]*",)re"), "");
    ru = std::regex_replace(ru, std::regex(R"re("map\.upgrade": "[^"]*")re"), R"("map.upgrade": 5)");
    copy.Write("text/ru.json", ru);
    std::filesystem::remove(copy.path / "text" / "en.json");
    copy.Write("text/en.json", R"({"map.attack": "Attack"})");

    const fs::path shipped = fm::AssetsFolder();
    fm::SetAssetsFolder(copy.path);
    fm::ReportCapture capture;
    std::string lines;
    for (const fm::ContentProblem& p : CheckTexts()) lines += p.Text() + "\n";
    EXPECT_NE(lines.find("text/ru.json: [\"map.upgrade\"]: should be text, not a number"), std::string::npos)
        << lines;
    EXPECT_NE(lines.find("text/ru.json: [\"map.attack\"]: missing (another language has it)"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("text/en.json: [\"map.mission\"]: missing (another language has it)"),
              std::string::npos)
        << lines;
    EXPECT_EQ(Tr("map.attack", "RU"), "Attack") << "the fallback's text, not the key";
    fm::SetAssetsFolder(shipped);
}

}  // namespace
