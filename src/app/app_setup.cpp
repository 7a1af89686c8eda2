#include "app/app_setup.h"

AppSetup AppSetup::From(const AppOptions& o, const UserFolders& user) {
    AppSetup s;
    s.options = o;
    s.seed = o.seeded ? o.seed : 1;
    s.lang = o.lang;
    s.adverts = !o.noAds;
    if (o.windowGiven) {
        s.screen = {static_cast<float>(o.width), static_cast<float>(o.height)};
        s.windowWidth = o.width;
        s.windowHeight = o.height;
    }
    if (!o.scene.empty()) s.firstScene = o.scene;
    // The bot and a mission under test play a new game: the player's own progress is never touched.
    s.saves = !o.prefs.empty()               ? Saves::NamedFile
              : !o.autoplayFrom.empty()      ? Saves::FromFile
              : o.autoplay || o.mission >= 0 ? Saves::Memory
                                             : Saves::PlayerFile;
    s.captureFolder = !o.screenshotDir.empty() ? std::filesystem::path(o.screenshotDir) : CaptureFolder(user);
    s.keepSessionForF9 = !o.headless || !o.script.empty();
    return s;
}

void AppSetup::TakeRecording(const ScriptOptions& r) {
    const AppOptions& o = options;
    if (!o.seeded && r.seed) seed = *r.seed;
    if (o.lang.empty()) lang = r.lang;
    if (!o.noAds && r.adverts) adverts = *r.adverts;
    if (!o.windowGiven && r.screen) {
        screen = *r.screen;
        windowWidth = static_cast<int>(r.screen->x);
        windowHeight = static_cast<int>(r.screen->y);
    }
    if (o.scene.empty() && o.mission < 0 && !r.scene.empty()) firstScene = r.scene;
    if (r.recording) {
        recordedTime = true;
        // Replayed on the progress it began with, in memory: the player's own saves stay as they are.
        // --prefs FILE plays it on that file instead.
        if (o.prefs.empty()) {
            saves = Saves::Recorded;
            recordedSaves = r.saves;
            recordedComfort = r.comfort;
        }
    }
}
