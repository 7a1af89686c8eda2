#include "ads/app_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <type_traits>

#include "platform/report.h"

namespace {

using Json = nlohmann::json;

void Note(std::string* problem, const std::filesystem::path& file, const std::string& what) {
    if (!problem) return;
    if (problem->empty())
        *problem = file.string() + ": ";
    else
        *problem += "; ";
    *problem += what;
}

// One entry: taken when present with the right type; noted and left alone when of another type.
template <class T>
void Take(const Json& parent, const char* key, const char* where, T& out, std::string* problem,
          const std::filesystem::path& file) {
    if (!parent.is_object() || !parent.contains(key)) return;
    const Json& v = parent[key];
    const bool fits = std::is_same_v<T, std::string> ? v.is_string() : v.is_number();
    if (!fits) {
        Note(problem, file,
             std::string(where) + key + " should be " +
                 (std::is_same_v<T, std::string> ? "text" : "a number") + ", not " + v.type_name() +
                 " (the built-in value is used)");
        return;
    }
    out = v.get<T>();
}

}  // namespace

AppSettings ReadAppSettings(const std::filesystem::path& file, std::string* problem) {
    if (problem) problem->clear();
    AppSettings s;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Note(problem, file, "cannot be read (built-in settings are used)");
        return s;
    }
    std::stringstream text;
    text << in.rdbuf();
    const Json root = Json::parse(text.str(), nullptr, false);
    if (root.is_discarded()) {
        Note(problem, file, "is not valid JSON (built-in settings are used)");
        return s;
    }
    if (!root.is_object()) {
        Note(problem, file, "should hold one JSON object (built-in settings are used)");
        return s;
    }
    if (root.contains("adverts") && !root["adverts"].is_object()) {
        Note(problem, file, "adverts should be an object (the built-in advert settings are used)");
    } else if (root.contains("adverts")) {
        const Json& ads = root["adverts"];
        Take(ads, "applicationId", "adverts.", s.advertApplicationId, problem, file);
        Take(ads, "interstitialUnitId", "adverts.", s.interstitialUnitId, problem, file);
        Take(ads, "houseAdvertLoadSeconds", "adverts.", s.houseAdvertLoadSeconds, problem, file);
    }
    Take(root, "privacyPolicyUrl", "", s.privacyPolicyUrl, problem, file);
    return s;
}

const AppSettings& AppSettings::Current() {
    static const AppSettings settings = [] {
        std::string problem;
        AppSettings s = ReadAppSettings(std::filesystem::path(FM_ASSET_DIR) / "settings.json", &problem);
        if (!problem.empty()) fm::Report("application settings", problem);
        return s;
    }();
    return settings;
}
