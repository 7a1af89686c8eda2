// The bot that plays the game as a player would (--autoplay). It acts only through the pointer, the way
// --script does: presses, drags and releases on controls by name or on points of the battlefield,
// queued into the frame's input. It reads the game's state to decide, as a player reads the screen, and
// never writes it.
//
// On the map it shops (docs/autoplay.md gives the priorities) and attacks; in battle it closes the
// tutorial, drags the crosshair onto the most useful target, throws grenades at groups and knives at
// switch boxes, sends dogs, holds the machine gun on tough enemies, and taps the report; after a lost
// mission it shops and tries again. The passive style is the hero who only walks and fires: no crosshair,
// no abilities, no shopping, one try per mission.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bot/battle_sight.h"
#include "core/campaign.h"
#include "platform/input.h"
#include "platform/math.h"

class GameManager;

namespace fm {

class Engine;
class SceneObject;

struct AutoplayOptions {
    enum class Style { Full, Passive };
    Style style = Style::Full;
    int lastMission = kMissionCount - 1;  // the bot stops on the map once this mission is won
    int maxTries = 30;                    // tries of one mission before the bot gives up (passive: 1)
    float battleLimit = 600;              // game seconds; a longer battle is left from the pause panel
    bool quitWhenDone = true;             // ends the run when the bot stops (headless)
};

// One battle the bot fought, as its report showed it.
struct Attempt {
    int mission = 0;
    int attempt = 1;  // 1: the first try of this mission
    bool won = false;
    double seconds = 0;  // game time from the battle's first frame to the report
    int kills = 0, enemies = 0;
    int money = 0;  // earned in the battle
    int hpLeft = 0, hpMax = 0;
    // What the bot used: grenades, knives and dogs it sent, machine-gun rounds fired.
    int grenades = 0, knives = 0, dogs = 0, rounds = 0;
};

// One JSON object on a line: {"mission": 3, "attempt": 1, "won": true, "time_s": 46.2, ...}.
std::string AttemptLine(const Attempt& a);
// Reads a line written by AttemptLine; false if it is not one.
bool ParseAttemptLine(const std::string& line, Attempt& out);

class Autoplay {
  public:
    explicit Autoplay(AutoplayOptions options = {});
    // Plays from the engine's next frame on (takes the engine's frame-start call).
    void Attach(Engine& engine);
    // Each finished battle is also called here (the log file writes them as they come).
    std::function<void(const Attempt&)> onAttempt;
    // The input it gave in each frame, as it gave it (a recording keeps it).
    std::function<void(const InputEvents&)> onQueued;

    // The bot has stopped: the last mission won and back on the map, a mission given up, or one that
    // cannot start (its file is bad: the map's pop-up says so).
    bool finished() const { return finished_; }
    bool gaveUp() const { return gaveUp_; }
    // Why the bot could not play on ("mission 3 cannot start"); empty when it could.
    const std::string& failure() const { return failure_; }
    const std::vector<Attempt>& attempts() const { return attempts_; }

  private:
    // A step of a gesture: one pointer event in one frame, at a point worked out when it runs (none
    // ends the gesture).
    struct Step {
        PointerEvent::Kind kind;
        std::function<std::optional<Vec2>()> where;
    };

    void OnFrameStart();
    void Think();
    bool RunGesture();
    void Queue(PointerEvent::Kind kind, Vec2 at);
    void Tap(Vec2 at, int restFrames);
    bool TapControl(const std::string& name, int restFrames = kMenuRest);
    void LetGo();
    void Stop(bool gaveUp);
    void Fail(std::string why);
    void SceneChanged(const std::string& scene);
    void BattleBegins(GameManager& gm);

    void Map(GameManager& gm);
    void Upgrades(GameManager& gm);
    void Equipment(GameManager& gm);
    void Battle(GameManager& gm);
    void Fight(GameManager& gm);
    void Record(GameManager& gm);
    // Uses one ability if the view calls for one; true when it did.
    bool UseAbility(BattleView& view);
    bool Throw(const std::string& button, Vec2 at, const std::vector<Strike>& strikes);

    // Where a shown control or a world point is in the window; none when it is not shown.
    std::optional<Vec2> ControlOnScreen(const std::string& name) const;
    std::optional<Vec2> WorldOnScreen(Vec2 world) const;
    float now() const;

    static constexpr int kMenuRest = 12;  // frames between taps on menus, as a quick player's

    AutoplayOptions options_;
    Engine* engine_ = nullptr;
    InputEvents given_;  // this frame's input, for onQueued
    std::deque<Step> gesture_;
    int rest_ = 0;
    bool held_ = false;  // the finger is down
    Vec2 at_;            // where the finger is
    bool dragging_ = false;
    bool holdingMachine_ = false;
    bool finished_ = false, gaveUp_ = false;
    std::string failure_;

    std::string scene_;
    // The battle under way.
    int mission_ = -1;     // -1 outside battles
    int lastBattle_ = -1;  // the mission of the last battle, which may be tried again
    int tries_ = 0;        // of that mission, this one included
    double battleStart_ = 0;
    int moneyAtStart_ = 0;
    bool recorded_ = false;
    Attempt used_;            // this battle's uses of the abilities so far
    int roundsAtStart_ = -1;  // the machine gun's rounds when the battle was first seen
    bool leaving_ = false;    // the battle ran too long: the bot quits it from the pause panel
    float nextAbility_ = 0;
    std::vector<Strike> strikes_;
    Ref<SceneObject> pausePanel_;
    BattleSight sight_;
    // Shops already seen since the last battle.
    bool upgradesSeen_ = false, equipmentSeen_ = false;
    int shopTaps_ = 0;  // taps on one shop screen, a guard against a purchase that never happens

    std::vector<Attempt> attempts_;
};

}  // namespace fm
