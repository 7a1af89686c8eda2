#include "core/state_dump.h"

#include <charconv>
#include <cstdlib>
#include <map>

#include "audio/sound_manager.h"
#include "core/state_hash.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/number_text.h"
#include "platform/ui.h"

namespace {
std::map<std::string, StateWriter>& Contributors() {
    static std::map<std::string, StateWriter> all;  // made on first use: contributors are static objects too
    return all;
}

// A button that can be clicked, or a press area (the ability buttons, which act on the way down).
bool TakesPresses(const fm::SceneObject& o) {
    if (const auto* b = o.GetComponent<fm::Button>()) return b->enabled && b->interactable;
    const auto* area = o.GetComponent<fm::PressArea>();
    return area && area->enabled;
}

// Each shown control by name, in window pixels (y down): its centre, what a real click (a window test's
// xdotool) aims at, into "controls", and its whole box [left, top, right, bottom] into "controlBoxes". The
// first of two controls of one name is kept.
void AddControls(fm::Engine& engine, nlohmann::json& out) {
    nlohmann::json centres = nlohmann::json::object(), boxes = nlohmann::json::object();
    const fm::CanvasScreen screen(engine.backend().ScreenSize());
    for (fm::SceneObject* o : engine.AllObjects()) {
        fm::Rect r;
        if (!TakesPresses(*o) || !o->activeInHierarchy() || centres.contains(o->name) ||
            !fm::CanvasRectOf(*o, r))
            continue;
        const fm::Vec2 at = screen.ToScreen(r.Center());
        const fm::Vec2 a = screen.ToScreen({r.x, r.y + r.h}), b = screen.ToScreen({r.x + r.w, r.y});
        centres[o->name] = {static_cast<int>(at.x), static_cast<int>(at.y)};
        boxes[o->name] = {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x),
                          static_cast<int>(b.y)};
    }
    out["controls"] = std::move(centres);
    out["controlBoxes"] = std::move(boxes);
}
}  // namespace

StateContributor::StateContributor(std::string name, StateWriter write) {
    Contributors()[std::move(name)] = std::move(write);
}

nlohmann::json DumpState() {
    nlohmann::json out = nlohmann::json::object();
    if (!fm::Engine::Exists()) return out;
    fm::Engine& engine = fm::Engine::Current();
    out["scene"] = engine.sceneName();
    out["frame"] = engine.clock().frame;
    out["time"] = engine.clock().time;
    out["timeScale"] = JsonFloat(engine.clock().timeScale);
    out["focused"] = engine.input().focused();
    AddControls(engine, out);
    for (const auto& [name, write] : Contributors()) write(out);
    out["stateHash"] = StateHash(out, engine, engine.prefs());  // last: it covers every other key
    return out;
}

bool WriteStateDump(const std::string& file, std::string& error) {
    std::string why;
    if (!fm::WriteFileInPlace(file, DumpState().dump(2) + '\n', why)) {
        error = "cannot write the state to " + file + " (" + why + ")";
        return false;
    }
    return true;
}

double JsonFloat(float v) {
    char text[32];
    const auto r = fm::ToChars(text, text + sizeof text - 1, v);
    *r.ptr = '\0';
    return std::strtod(text, nullptr);
}

std::vector<double> JsonFloats(const std::vector<float>& v) {
    std::vector<double> out;
    out.reserve(v.size());
    for (float x : v) out.push_back(JsonFloat(x));
    return out;
}

namespace {
// The sound manager's keys: audio builds on nothing of the game, so they are written here.
const StateContributor kSoundDump("SoundManager", [](nlohmann::json& out) {
    const SoundManager* sm = SoundManager::instance;
    if (!sm) return;
    out["musName"] = sm->musName;
    out["musicVolume"] = JsonFloat(sm->musicSource ? sm->musicSource->volume() : 0.0f);
});
}  // namespace
