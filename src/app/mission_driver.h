// --mission N: mission N's battle, started as the player starts it, through the map's attack button
// (which checks the file and sets what a battle needs); with --watch, started again on the new layout
// whenever its file is saved, and a save with problems shown on the screen while the battle goes on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace fm {
class Engine;
}

class GameManager;

class MissionDriver {
  public:
    // How often the file is looked at, in frames: six times a second in a window.
    static constexpr int kPollFrames = 10;

    MissionDriver(int mission, bool watch);
    // Runs at the start of every frame, after what the engine ran there before (a script, the bot).
    void Attach(fm::Engine& engine);

    bool started() const { return started_; }
    // Times the battle was started again for a changed file.
    int restarts() const { return restarts_; }

  private:
    void OnFrameStart();
    void Start(GameManager& gm);
    // The file's time and size changed and so did its text: a good layout restarts the battle, one
    // with problems is shown.
    void Look(GameManager& gm);
    void Restart(GameManager& gm);
    bool Changed();

    int mission_;
    bool watch_;
    std::filesystem::path file_;
    fm::Engine* engine_ = nullptr;
    bool levelSet_ = false;  // curLevel is the mission's, before the map's opening steps read it
    bool tried_ = false;     // the attack was pressed once
    bool started_ = false;
    bool pending_ = false;  // a good layout waits for the transition under way to end
    int restarts_ = 0;
    int sincePoll_ = 0;
    std::filesystem::file_time_type stamp_{};
    uintmax_t size_ = 0;
    std::string text_;  // as last read, so that a save without a change restarts nothing
};
