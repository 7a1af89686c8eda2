#include "ads/app_settings.h"

#include "platform/assets.h"
#include "platform/report.h"

namespace {

// One text entry: taken when it is good; otherwise the problem is noted and the fallback stays.
void TakeText(fm::JsonObject& parent, const char* key, std::string& out) {
    if (auto v = parent.Get(key).Text()) {
        if (v->empty())
            parent.Get(key).Problem("should not be empty");
        else
            out = *v;
    }
}

}  // namespace

AppSettings ReadAppSettings(const std::filesystem::path& file, fm::ContentProblems* problems) {
    AppSettings s;
    fm::ContentFile f = fm::ContentFile::FromDisk(file);
    if (auto root = f.root().Object()) {
        if (auto ads = root->Get("adverts").Object()) {
            TakeText(*ads, "applicationId", s.advertApplicationId);
            TakeText(*ads, "interstitialUnitId", s.interstitialUnitId);
            // Seconds from 0 to 60: an entry of 90 is noted as a problem and the delay stays 2.
            if (auto v = ads->Get("houseAdvertLoadSeconds").Number({0, 60})) s.houseAdvertLoadSeconds = *v;
            ads->Finish("adverts takes applicationId, interstitialUnitId and houseAdvertLoadSeconds");
        }
        // A web address, opened by the system's handler: nothing but http and https.
        const fm::JsonValue url = root->Get("privacyPolicyUrl");
        if (auto v = url.Text()) {
            if (v->rfind("https://", 0) == 0 || v->rfind("http://", 0) == 0)
                s.privacyPolicyUrl = *v;
            else
                url.Problem(fm::Quoted(*v) + " is not a web address (https://...)");
        }
        root->Finish("the settings are adverts and privacyPolicyUrl");
    }
    if (problems) *problems = f.problems();
    return s;
}

const AppSettings& AppSettings::Current() {
    // The first call fixes the settings, so the assets folder must be chosen before it.
    static const AppSettings settings = [] {
        fm::ContentProblems problems;
        AppSettings s = ReadAppSettings(fm::AssetsFolder() / "settings.json", &problems);
        fm::ReportProblems(problems);
        if (!problems.empty())
            fm::Report(problems.front().file,
                       "built-in settings are used in place of what could not be read");
        return s;
    }();
    return settings;
}
