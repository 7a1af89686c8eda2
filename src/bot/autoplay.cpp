#include "bot/autoplay.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "ads/house_advert.h"
#include "battle/level_manager.h"
#include "battle/player.h"
#include "bot/shopping.h"
#include "core/game_manager.h"
#include "core/screen_info.h"
#include "enemies/e_base.h"
#include "menus/ammo_panel.h"
#include "menus/dialog_upgrade.h"
#include "menus/report_screen.h"
#include "menus/screen_shop.h"
#include "menus/screen_upgrade.h"
#include "menus/tutorial_screen.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/report.h"
#include "platform/ui.h"

namespace fm {

namespace {

using Kind = PointerEvent::Kind;

constexpr int kShopTapLimit = 60;      // taps on one shop screen before the bot leaves it anyway
constexpr float kAbilityEvery = 0.5f;  // game seconds between two uses of abilities
constexpr float kThrowFlight = 1.5f;   // a throw's damage counts as on its way this long
constexpr int kBattleRest = 2;         // frames after a tap in battle
constexpr float kGrenadeBlast = 1.5f;  // radius of the hero\'s grenade\'s blast
constexpr float kKnifeLife = 2.2f;     // a thrown knife is gone this long after the throw
constexpr float kKnifeReach = 0.5f;    // a knife strikes what it meets this near its target point

bool Shown(const Ref<SceneObject>& o) {
    return o && o->activeInHierarchy();
}

}  // namespace

std::string AttemptLine(const Attempt& a) {
    // Time is rounded to hundredths, so 12.3456 is logged as 12.35. The ordered type keeps the
    // keys in the order written here.
    nlohmann::ordered_json j = {{"mission", a.mission}, {"attempt", a.attempt},
                                {"won", a.won},         {"time_s", std::round(a.seconds * 100) / 100},
                                {"kills", a.kills},     {"enemies", a.enemies},
                                {"money", a.money},     {"hp_left", a.hpLeft},
                                {"hp_max", a.hpMax},    {"grenades", a.grenades},
                                {"knives", a.knives},   {"dogs", a.dogs},
                                {"rounds", a.rounds}};
    return j.dump();
}

bool ParseAttemptLine(const std::string& line, Attempt& out) {
    // With exceptions turned off a malformed line yields a discarded value, which is not an object
    // and fails the next test.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return false;
    // A missing key or a wrong type throws from here on. Fields are filled one by one, so after a
    // false result the caller must not use out.
    try {
        out.mission = j.at("mission").get<int>();
        out.attempt = j.at("attempt").get<int>();
        out.won = j.at("won").get<bool>();
        out.seconds = j.at("time_s").get<double>();
        out.kills = j.at("kills").get<int>();
        out.enemies = j.at("enemies").get<int>();
        out.money = j.at("money").get<int>();
        out.hpLeft = j.at("hp_left").get<int>();
        out.hpMax = j.at("hp_max").get<int>();
        // Logs from before the abilities were counted have none.
        out.grenades = j.value("grenades", 0);
        out.knives = j.value("knives", 0);
        out.dogs = j.value("dogs", 0);
        out.rounds = j.value("rounds", 0);
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    return true;
}

Autoplay::Autoplay(AutoplayOptions options) : options_(options) {
    // One try means that the first defeat already sets gaveUp_ in Record.
    if (options_.style == AutoplayOptions::Style::Passive) options_.maxTries = 1;
}

void Autoplay::Attach(Engine& engine) {
    engine_ = &engine;
    // The callback holds this, so the Autoplay must stay at its address for as long as the engine
    // can call it.
    engine.onFrameStart = [this] { OnFrameStart(); };
}

float Autoplay::now() const {
    return static_cast<float>(engine_->clock().time);
}

// ---- the finger

void Autoplay::Queue(Kind kind, Vec2 at) {
    engine_->QueuePointer({kind, at});
    // A second copy goes to given_, which OnFrameStart hands to onQueued and then clears.
    given_.pointer.push_back({kind, at});
    at_ = at;
    held_ = kind != Kind::Up;
}

bool Autoplay::RunGesture() {
    if (gesture_.empty()) return false;
    const Step step = gesture_.front();
    gesture_.pop_front();
    // The point is worked out in the frame it is used, so a step aimed at the world allows for
    // camera movement since it was planned. No point means the rest of the gesture is dropped and
    // the finger lifted where it last was.
    if (const std::optional<Vec2> at = step.where()) {
        Queue(step.kind, *at);
    } else {
        gesture_.clear();
        if (held_) Queue(Kind::Up, at_);
    }
    return true;
}

void Autoplay::Tap(Vec2 at, int restFrames) {
    // Press and release fall in separate frames. With a rest of 2, a press in frame 0 is released
    // in frame 1, frames 2 and 3 are waited out, and frame 4 is the first in which a handler can
    // act.
    Queue(Kind::Down, at);
    gesture_.push_back({Kind::Up, [at] { return std::optional<Vec2>(at); }});
    rest_ = restFrames;
}

bool Autoplay::TapControl(const std::string& name, int restFrames) {
    const std::optional<Vec2> at = ControlOnScreen(name);
    if (!at) return false;
    Tap(*at, restFrames);
    return true;
}

// Lifts the finger, ending a drag of the crosshair or the machine gun.
void Autoplay::LetGo() {
    // The release takes up this frame, so callers that want a new press after it put that press in
    // the next one.
    if (held_) Queue(Kind::Up, at_);
    dragging_ = holdingMachine_ = false;
}

std::optional<Vec2> Autoplay::ControlOnScreen(const std::string& name) const {
    SceneObject* o = engine_->FindShown(name);
    if (!o) return std::nullopt;
    Rect r;
    if (!CanvasRectOf(*o, r)) return std::nullopt;
    // The control's rectangle is in canvas units; pointer events need screen pixels.
    return CanvasScreen(engine_->backend().ScreenSize()).ToScreen(r.Center());
}

std::optional<Vec2> Autoplay::WorldOnScreen(Vec2 world) const {
    const Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    return cam->WorldToScreenPoint(Vec3{world.x, world.y, 0});
}

void Autoplay::Stop(bool gaveUp) {
    LetGo();
    finished_ = true;
    gaveUp_ = gaveUp;
    if (options_.quitWhenDone) engine_->Quit();
}

void Autoplay::Fail(std::string why) {
    Report("autoplay", why + "; the bot stops");
    failure_ = std::move(why);
    Stop(false);
}

// ---- every frame

void Autoplay::OnFrameStart() {
    Think();
    if (onQueued && !given_.pointer.empty()) onQueued(given_);
    given_.Clear();
}

void Autoplay::Think() {
    if (finished_ || !GameManager::instance) return;
    GameManager& gm = *GameManager::instance;
    // This must come before the battle test: SceneChanged sets mission_ back to -1, which is what
    // lets BattleBegins run for a replay.
    if (engine_->sceneName() != scene_) SceneChanged(engine_->sceneName());
    // A scene with a level controller is a battle.
    if (mission_ < 0 && gm.LM) BattleBegins(gm);
    if (RunGesture()) return;
    if (rest_ > 0) {
        --rest_;
        return;
    }
    // The map shows the adverts, over everything: close one first.
    if (mission_ < 0 && TapControl(HouseAdverts::kCloseName)) return;
    if (TransitionShowing()) {
        // A finger left down across a transition would carry its drag into whatever comes next.
        LetGo();
        return;
    }
    if (mission_ >= 0) {
        Battle(gm);
    } else if (scene_ == "Map") {
        Map(gm);
    } else if (scene_ == "Upgrade") {
        Upgrades(gm);
    } else if (scene_ == "Ammo") {
        Equipment(gm);
    } else if (scene_ == "End") {
        TapControl("ScreenEnd.Quit");
    }
}

void Autoplay::SceneChanged(const std::string& scene) {
    scene_ = scene;
    gesture_.clear();
    held_ = dragging_ = holdingMachine_ = false;  // a scene load lets every press go
    shopTaps_ = 0;
    mission_ = -1;
}

void Autoplay::BattleBegins(GameManager& gm) {
    // The mission played is the one the map's attack started; the report moves curLevel on only later.
    mission_ = gm.curLevel;
    // Counts battles of the same mission in a row: missions 2, 2, 3 give tries 1, 2, 1.
    tries_ = mission_ == lastBattle_ ? tries_ + 1 : 1;
    lastBattle_ = mission_;
    battleStart_ = engine_->clock().time;
    moneyAtStart_ = gm.total_money;
    recorded_ = leaving_ = false;
    used_ = {};
    // -1 means not counted yet; the first look in Fight fills it in. Without that look Record
    // leaves the rounds at 0.
    roundsAtStart_ = -1;
    nextAbility_ = 0;
    strikes_.clear();
    sight_.Reset();
    pausePanel_ = engine_->FindByName("pauseScreen");
    // A new battle reopens both shops to the bot, so it may visit each once when it is back on the
    // map.
    upgradesSeen_ = equipmentSeen_ = false;
}

// ---- the map and the shops

void Autoplay::Map(GameManager& gm) {
    if (gaveUp_ || gm.curLevel > options_.lastMission || gm.curLevel >= kMissionCount) {
        Stop(gaveUp_);
        return;
    }
    // The pop-up on the map: the attack found the mission's file bad (it printed the problems). Trying
    // again would only spin.
    if (gm.screenInfo && gm.screenInfo->object().activeInHierarchy()) {
        Fail("mission " + std::to_string(gm.curLevel) + " cannot start");
        return;
    }
    if (options_.style == AutoplayOptions::Style::Full) {
        if (!upgradesSeen_ && NextUpgrade(gm) && TapControl("ScreenMap.OpenUpgrade")) {
            upgradesSeen_ = true;
            return;
        }
        if (!equipmentSeen_ && NextEquipment(EquipmentOffers(gm), gm.total_money) &&
            TapControl("ScreenMap.OpenAmmo")) {
            equipmentSeen_ = true;
            return;
        }
    }
    TapControl("ScreenMap.StartLevel");
}

void Autoplay::Upgrades(GameManager& gm) {
    ScreenShop* shop = ScreenShop::Current();
    if (!shop || shop->isQuite) return;
    DialogUpgrade* dialog = shop->dialog.get();
    // Counts the times this handler gets to act. Past the limit next is empty, so an open dialog
    // is closed and the shop left, even if purchases keep failing to register.
    const std::optional<UpgradeStep> next = ++shopTaps_ > kShopTapLimit ? std::nullopt : NextUpgrade(gm);
    if (dialog && dialog->isOpen) {
        // The dialog may show some other item, so both its level and its button's name must match:
        // slot 2, level 1 needs BtnUpgrade2_1. If the buy button is hidden or the item differs,
        // the dialog is closed.
        const bool wanted = next && dialog->_level == next->level && Shown(dialog->btnBuyOb) && dialog->btn &&
                            dialog->btn->name ==
                                "BtnUpgrade" + std::to_string(next->slot) + "_" + std::to_string(next->level);
        TapControl(wanted ? "DialogUpgrade.Buy" : "DialogUpgrade.Close");
        return;
    }
    if (next && TapControl("BtnUpgrade" + std::to_string(next->slot) + "_" + std::to_string(next->level)))
        return;
    TapControl("ScreenShop.Quit");
}

void Autoplay::Equipment(GameManager& gm) {
    ScreenUpgrade* screen = ScreenUpgrade::Current();
    if (!screen || screen->isQuite) return;
    std::vector<EquipmentOffer> offers;
    // Offers come from the rows on this screen, so they carry the price and availability the
    // player would see. A row at its top level is kept but marked as not for sale.
    for (const Ref<AmmoPanel>& row : screen->ammPanelArr)
        if (row)
            offers.push_back(
                {.slot = row->ammoid,
                 .price = row->price,
                 .buyable = row->isAvaliable && TableAt(gm.ammoArr, row->ammoid) < row->maxLevel});
    const std::optional<int> next =
        ++shopTaps_ > kShopTapLimit ? std::nullopt : NextEquipment(offers, gm.total_money);
    if (next && TapControl("AmmoPanel.Buy" + std::to_string(*next))) return;
    TapControl("ScreenUpgrade.Quit");
}

// ---- the battle

void Autoplay::Record(GameManager& gm) {
    // Set first because the report stays up for many frames and Battle would otherwise log the
    // attempt again.
    recorded_ = true;
    Attempt a;
    a.mission = mission_;
    a.attempt = tries_;
    a.won = gm.isStageComplete;
    a.seconds = engine_->clock().time - battleStart_;
    a.kills = gm.cur_enemies;
    a.enemies = gm.max_enemies;
    a.money = gm.total_money + gm.cur_money - moneyAtStart_;  // the report banks it as it opens
    if (const Player* hero = gm.player.get()) {
        a.hpLeft = hero->cur_hp;
        a.hpMax = hero->max_hp;
    }
    a.grenades = used_.grenades;
    a.knives = used_.knives;
    a.dogs = used_.dogs;
    // The difference is held at 0 in case the count is now higher than at the first look.
    if (roundsAtStart_ >= 0) a.rounds = std::max(0, roundsAtStart_ - gm.num_ammo);
    attempts_.push_back(a);
    if (onAttempt) onAttempt(a);
    // Only a defeat counts against the limit: with maxTries 3 the third loss in a row on one
    // mission ends the run, at the next visit to the map.
    if (!a.won && tries_ >= options_.maxTries) gaveUp_ = true;
}

void Autoplay::Battle(GameManager& gm) {
    LevelManager* lm = gm.LM.get();
    if (!lm) return;
    // The tests run from what ends the battle down to ordinary play, and each lifts the finger
    // first so that a drag cannot go on under a panel. The report comes first because the attempt
    // must be recorded before anything leaves the battle.
    if (Shown(lm->report)) {
        LetGo();
        if (!recorded_) Record(gm);
        const ReportScreen* report = lm->report->GetComponent<ReportScreen>();
        Rect r;
        // The report is tapped only after it has set isEnd; until then the bot waits.
        if (report && report->isEnd && CanvasRectOf(*lm->report, r))
            Tap(CanvasScreen(engine_->backend().ScreenSize()).ToScreen(r.Center()), kMenuRest);
        return;
    }
    if (lm->tutorial && lm->tutorial->object().activeInHierarchy()) {
        LetGo();
        TapControl("TutorialScreen.Close", kBattleRest);
        return;
    }
    if (Shown(pausePanel_)) {
        LetGo();
        // leaving_ tells a pause the bot asked for after the time limit from any other: the first
        // is left through Quit, the second continued.
        TapControl(leaving_ ? "ScreeenPause.Quit" : "ScreeenPause.Continue", kBattleRest);
        return;
    }
    if (!gm.isPlay) {
        LetGo();
        return;
    }
    // A battle over its limit is left through the pause panel. If the pause button is not on
    // screen, this branch is simply taken again next frame.
    if (engine_->clock().time - battleStart_ > options_.battleLimit) {
        LetGo();
        leaving_ = true;
        TapControl("BtnPause.Pause", kBattleRest);
        return;
    }
    if (options_.style == AutoplayOptions::Style::Full) Fight(gm);
}

bool Autoplay::Throw(const std::string& button, Vec2 at, const std::vector<Strike>& strikes) {
    const std::optional<Vec2> from = ControlOnScreen(button);
    const std::optional<Vec2> to = WorldOnScreen(at);
    // Both ends are checked before the finger moves, so a failed throw leaves a crosshair drag as
    // it was.
    if (!from || !to) return false;
    // Down on the button this frame (or the next, when the finger must first let the crosshair go),
    // over the target in the next, and let go there in the one after.
    const bool wasHeld = held_;
    LetGo();
    // Evaluated again for the move and for the release, so the drop stays on the world point while
    // the camera scrolls.
    auto over = [this, at] { return WorldOnScreen(at); };
    if (wasHeld) {
        gesture_.push_back({Kind::Down, [from] { return std::optional<Vec2>(*from); }});
    } else {
        Queue(Kind::Down, *from);
    }
    gesture_.push_back({Kind::Move, over});
    gesture_.push_back({Kind::Up, over});
    nextAbility_ = now() + kAbilityEvery;
    strikes_.insert(strikes_.end(), strikes.begin(), strikes.end());
    return true;
}

void Autoplay::Fight(GameManager& gm) {
    const float t = now();
    // Forgets throws whose time is up or whose target is gone, so that the next look no longer
    // counts their damage.
    std::erase_if(strikes_, [t](const Strike& s) { return s.until < t || (!s.enemy && !s.switchBox); });
    BattleView view = sight_.Look(gm, strikes_);
    // Taken once per battle, at the first look. A machine gun that is not shown counts as 0
    // rounds, which makes the rounds used come out as 0.
    if (roundsAtStart_ < 0) roundsAtStart_ = view.machine.shown ? view.machine.left : 0;
    if (!view.heroAlive) {
        LetGo();
        return;
    }
    // While the machine gun is held the finger is busy, so neither abilities nor the crosshair are
    // considered.
    if (holdingMachine_) {
        // The button ends the mode itself with the last round.
        if (!gm.isMachine || !HoldMachine(view)) LetGo();
        return;
    }
    // An ability goes before aiming and ends the frame's thinking. If none is used, the crosshair
    // gets the frame.
    if (gesture_.empty() && t >= nextAbility_ && UseAbility(view)) return;

    const std::optional<Vec2> aim = CrosshairPoint(view);
    if (dragging_) {
        // The drag follows the aim point. If that point cannot be placed on the screen the finger
        // stays where it is; if there is nothing to aim at it lets go.
        if (aim) {
            if (const std::optional<Vec2> at = WorldOnScreen(*aim)) Queue(Kind::Move, *at);
        } else {
            LetGo();
        }
        return;
    }
    if (aim && !held_) {
        // A press anywhere on the field picks the crosshair up; it jumps under the finger next frame.
        const Vec2 screen = engine_->backend().ScreenSize();
        Queue(Kind::Down, {screen.x * 0.5f, screen.y * 0.5f});
        dragging_ = true;
    }
}

bool Autoplay::UseAbility(BattleView& view) {
    const float t = now();
    // What a throw at `at` with damage `damage` is expected to do, so the next choice looks elsewhere.
    auto strikesAt = [&](Vec2 at, float reach, int damage) {
        std::vector<Strike> out;
        for (const Foe& f : view.foes) {
            // Distance from the point to the foe's box, 0 inside it: for a box from x 2 to 4, a
            // point at 5 gives 1 and a point at 3 gives 0. With a reach of 1.5, gaps of 1 in both
            // directions still hit, as 2 is less than 2.25.
            const float dx = std::max({f.min.x - at.x, 0.0f, at.x - f.max.x});
            const float dy = std::max({f.min.y - at.y, 0.0f, at.y - f.max.y});
            if (dx * dx + dy * dy < reach * reach)
                out.push_back({.enemy = f.enemy, .damage = damage, .until = t + kThrowFlight});
        }
        return out;
    };
    // Abilities are tried in a fixed order: knife, grenade, dog, machine gun. The first with a use
    // is taken, and a throw that cannot be made ends the search for this frame.
    if (const std::optional<Vec2> at = KnifePoint(view)) {
        std::vector<Strike> hit;
        // A target equal to a switch's centre is a throw at that switch, remembered for the
        // knife's lifetime. Otherwise the foes near the point are counted.
        for (const SwitchBox& s : view.switches)
            if (s.centre == *at) hit.push_back({.switchBox = s.box, .until = t + kKnifeLife});
        if (hit.empty()) hit = strikesAt(*at, kKnifeReach, view.knifeDamage);
        if (hit.size() > 1) hit.resize(1);  // a knife stops in the first it meets
        if (!Throw(BattleSight::kKnifeButton, *at, hit)) return false;
        // Counted after Throw has succeeded, so the log holds throws begun, not throws wished for.
        ++used_.knives;
        return true;
    }
    if (const std::optional<Vec2> at = GrenadePoint(view, kGrenadeBlast)) {
        if (!Throw(BattleSight::kGrenadeButton, *at, strikesAt(*at, kGrenadeBlast, view.grenadeDamage)))
            return false;
        ++used_.grenades;
        return true;
    }
    if (view.dog.ready()) {
        // Filled in only here, when a dog can be sent, so SendDog must not be asked before this.
        view.dogRunning = sight_.DogRunning();
        if (SendDog(view) && TapControl(BattleSight::kDogButton, kBattleRest)) {
            nextAbility_ = t + kAbilityEvery;
            ++used_.dogs;
            return true;
        }
    }
    if (HoldMachine(view)) {
        const std::optional<Vec2> button = ControlOnScreen(BattleSight::kMachineButton);
        if (!button) return false;
        const bool wasHeld = held_;
        LetGo();
        if (wasHeld)
            gesture_.push_back({Kind::Down, [button] { return std::optional<Vec2>(*button); }});
        else
            Queue(Kind::Down, *button);
        // No release is planned with this press: the finger stays down until Fight sees the mode
        // end or HoldMachine refuses, or until another branch lets go.
        holdingMachine_ = true;
        nextAbility_ = t + kAbilityEvery;
        return true;
    }
    return false;
}

}  // namespace fm
