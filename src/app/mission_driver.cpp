#include "app/mission_driver.h"

#include <system_error>

#include "content/mission.h"
#include "core/game_manager.h"
#include "core/screen_info.h"
#include "menus/screen_map.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/json_reader.h"
#include "platform/report.h"

MissionDriver::MissionDriver(int mission, bool watch)
    : mission_(mission),
      watch_(watch),
      file_(fm::AssetsFolder() / "missions" / fm::MissionFileName(mission)) {
    Changed();  // the file as it is now is the layout the battle starts on
}

void MissionDriver::Attach(fm::Engine& engine) {
    engine_ = &engine;
    engine.onFrameStart = [this, before = std::move(engine.onFrameStart)] {
        if (before) before();
        OnFrameStart();
    };
}

void MissionDriver::OnFrameStart() {
    GameManager* gm = GameManager::instance;
    if (!gm) return;  // the start-up scene has not made the game's state yet
    if (!tried_) Start(*gm);
    if (watch_ && tried_ && ++sincePoll_ >= kPollFrames) {
        sincePoll_ = 0;
        if (Changed()) Look(*gm);
    }
    // A transition under way (the report's tap, say) ends first: its load would undo the restart.
    if (pending_ && !TransitionShowing()) Restart(*gm);
}

void MissionDriver::Start(GameManager& gm) {
    if (engine_->sceneName() != "Map") return;
    if (!levelSet_) {
        gm.curLevel = mission_;
        levelSet_ = true;
    }
    if (TransitionShowing()) return;  // the attack button is pressed once the map is in, as a player would
    fm::SceneObject* camera = fm::FindWithTag("MainCamera");
    ScreenMap* map = camera ? camera->GetComponent<ScreenMap>() : nullptr;
    if (!map) return;
    tried_ = true;
    Changed();  // what the map reads now is the layout a later save is compared with
    map->StartLevel();
    // Refused: the file went bad since it was checked, or (--watch) it was bad from the start; the
    // map's pop-up says why, and a good save starts the battle.
    started_ = map->isQuite;
}

bool MissionDriver::Changed() {
    std::error_code timeError, sizeError;
    const auto stamp = std::filesystem::last_write_time(file_, timeError);
    const uintmax_t size = std::filesystem::file_size(file_, sizeError);
    if (!timeError && !sizeError && stamp == stamp_ && size == size_) return false;
    stamp_ = timeError ? std::filesystem::file_time_type{} : stamp;
    size_ = sizeError ? 0 : size;
    std::string text, problem;
    if (fm::ReadRegularFile(file_, fm::ContentFile::kMaxBytes, text, problem) != fm::FileRead::Ok)
        text = "\x01" + problem;  // no text: the reader names the problem
    if (text == text_) return false;
    text_ = std::move(text);
    return true;
}

void MissionDriver::Look(GameManager& gm) {
    const fm::MissionLoad load = fm::LoadMission(mission_);
    if (!load.ok()) {
        // The battle on the screen goes on, on the last good layout.
        fm::ReportProblems(load.problems);
        gm.ShowPopInfo(fm::CannotStartMessage(mission_, load.problems));
        pending_ = false;
        return;
    }
    pending_ = true;
}

void MissionDriver::Restart(GameManager& gm) {
    pending_ = false;
    if (gm.screenInfo) gm.screenInfo->object().SetActive(false);  // the problem it showed is mended
    // As entering the map and pressing attack would, without the two fades: the new layout is on the
    // screen within a second of the save.
    fm::Time::SetTimeScale(1);
    gm.enemiesArr.clear();
    gm.cur_money = 0;  // the battle left unfinished earns nothing
    gm.curLevel = mission_;
    ScreenMap::ReadyBattle(gm);
    gm.sceenName = "Stage_" + std::to_string(mission_);
    gm.LoadScene();
    gm.SceneComplete();
    started_ = true;
    ++restarts_;
    fm::Report(file_.filename().string(), "saved: the battle starts again on the new layout");
}
