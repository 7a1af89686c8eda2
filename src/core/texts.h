// The game's texts. Each language the game speaks has its file, assets/text/<code>.json ("RU": ru.json,
// "EN": en.json): one object of keys and texts, read through the content reader the first time it is
// asked for. Code names a text by its key and never by its language: `Tr("report.title")`. A text may
// hold named places that the caller fills: `Tr("map.mission", {{"n", "3"}})` gives "Mission 3".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json_reader.h"

// The languages the game speaks: the codes of GameManager's `language`, as the settings offer them.
inline constexpr std::string_view kLanguages[] = {"RU", "EN"};
// The language of the texts where the one asked for is not spoken, as for a device in any other
// language.
inline constexpr std::string_view kFallbackLanguage = "EN";

using TextValues = std::initializer_list<std::pair<std::string_view, std::string>>;

// Whether there are texts in `language` (its file is there). A screen's Translate changes nothing in a
// language the game does not speak.
bool Speaks(std::string_view language);

// The text of `key` in GameManager's language (in `language` when given), with its places filled from
// `values`. In a language the game does not speak, or without GameManager, the text is the fallback
// language's. A key its file lacks gives the key itself, and is reported once.
std::string Tr(std::string_view key, TextValues values = {});
std::string Tr(std::string_view key, std::string_view language, TextValues values = {});

// A text's key where the text is chosen but looked up later (a screen's title, filled when it starts):
// `TextKey("map.upgrade")`. The texts' test finds every key the code uses in Tr("...") and TextKey("...").
constexpr std::string_view TextKey(std::string_view key) {
    return key;
}

// `text` with every "{name}" of `values` replaced by its value; other braces stay as they are.
std::string FillText(std::string_view text, TextValues values);

// Every problem of the text files of kLanguages: a file missing or not an object of texts, and a key
// one language has that another lacks. --check-missions reports them with the missions'.
fm::ContentProblems CheckTexts();
// The keys of `language`'s file, sorted; empty when it cannot be read.
std::vector<std::string> TextKeys(std::string_view language);
