#include "core/texts.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "core/game_manager.h"
#include "platform/assets.h"
#include "platform/report.h"

namespace {

// "RU" -> "ru.json".
std::string FileOf(std::string_view language) {
    std::string name;
    for (char c : language) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + ".json";
}

struct Table {
    std::string name;                                       // "text/ru.json", as messages name it
    std::map<std::string, std::string, std::less<>> texts;  // what could be read
    fm::ContentProblems problems;
};

// Reads a language's file. Whatever cannot be used (no file, not an object, a value that is not text) is
// a problem; the texts that could be read are kept.
Table Read(std::string_view language) {
    Table t;
    t.name = "text/" + FileOf(language);
    fm::ContentFile file = fm::ContentFile::FromDisk(fm::AssetsFolder() / t.name, t.name);
    if (auto root = file.root().Object())
        for (const std::string& key : root->Keys())
            if (auto text = root->Get(key).Text()) t.texts[key] = std::move(*text);
    t.problems = file.problems();
    return t;
}

// The table of a language the game speaks, read once per content folder; its problems are reported
// when it is read.
const Table& TableOf(std::string_view language) {
    static std::map<std::string, Table, std::less<>> tables;  // by the file's full path
    const std::string path = (fm::AssetsFolder() / "text" / FileOf(language)).string();
    auto it = tables.find(path);
    if (it == tables.end()) {
        it = tables.emplace(path, Read(language)).first;
        fm::ReportProblems(it->second.problems);
    }
    return it->second;
}

std::string_view CurrentLanguage() {
    const GameManager* gm = GameManager::instance;
    return gm ? std::string_view(gm->language) : kFallbackLanguage;
}

const std::string* Find(std::string_view language, std::string_view key) {
    const Table& t = TableOf(language);
    const auto it = t.texts.find(key);
    return it == t.texts.end() ? nullptr : &it->second;
}

}  // namespace

bool Speaks(std::string_view language) {
    for (std::string_view spoken : kLanguages)
        if (spoken == language) return true;
    return false;
}

std::string FillText(std::string_view text, TextValues values) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        bool filled = false;
        if (text[i] == '{')
            for (const auto& [name, value] : values)
                if (text.substr(i + 1, name.size()) == name && i + 1 + name.size() < text.size() &&
                    text[i + 1 + name.size()] == '}') {
                    out += value;
                    i += name.size() + 2;
                    filled = true;
                    break;
                }
        if (!filled) out += text[i++];
    }
    return out;
}

std::string Tr(std::string_view key, std::string_view language, TextValues values) {
    if (!Speaks(language)) language = kFallbackLanguage;
    const std::string* text = Find(language, key);
    if (!text) text = Find(kFallbackLanguage, key);  // a file that lost a text: the fallback's
    if (text) return FillText(*text, values);
    static std::set<std::string, std::less<>> reported;  // each missing key is said once
    if (reported.emplace(key).second)
        fm::Report("texts", "no text " + fm::Quoted(key) + ": the key is shown");
    return std::string(key);
}

std::string Tr(std::string_view key, TextValues values) {
    return Tr(key, CurrentLanguage(), values);
}

std::vector<std::string> TextKeys(std::string_view language) {
    std::vector<std::string> out;
    for (const auto& [key, text] : TableOf(language).texts) out.push_back(key);
    return out;
}

fm::ContentProblems CheckTexts() {
    fm::ContentProblems out;
    std::set<std::string> all;
    for (std::string_view language : kLanguages) {
        // Read afresh, not from the table in use: a check reports a file's problems every time.
        const Table t = Read(language);
        out.insert(out.end(), t.problems.begin(), t.problems.end());
        for (const auto& [key, text] : t.texts) all.insert(key);
    }
    for (std::string_view language : kLanguages) {
        const Table t = Read(language);
        if (!t.problems.empty() && t.texts.empty()) continue;  // unreadable: said above
        for (const std::string& key : all)
            if (!t.texts.count(key))
                out.push_back({t.name, fm::KeyPath("", key), "missing (another language has it)"});
    }
    return out;
}
