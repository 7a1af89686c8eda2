// The small pieces figures are assembled from: a part at a place under its parent, a picture on it,
// a shot's flash line and starburst, and the clips that kick a weapon back. The hero, the enemies and
// the pool's templates share them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animator.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/render.h"

namespace fm {

// A child of `parent` at local `at`.
SceneObject& Part(const std::string& name, SceneObject& parent, Vec3 at);
// A sprite renderer on `o`, showing `sprite` (nothing when empty).
SpriteRenderer& Picture(SceneObject& o, const std::string& sprite);
// A shot's flash line from `muzzle` (point 0) along the joint's +x; the game sets point 1 and the width.
LineRenderer& FlashLine(SceneObject& o, Vec2 muzzle);
// The starburst at a muzzle, a child "flash" of `parent`, hidden (alpha 0) until a shot shows it.
// `left`: the weapon points along -x.
SceneObject& MuzzleFlash(SceneObject& parent, Vec2 muzzle, float z, bool left);
// Keeps `flash` hidden while the player has flashes off; the script doing it sits on `owner`, which stays
// shown.
void GateFlash(SceneObject& owner, SceneObject& flash);

using Keys = std::vector<std::pair<float, float>>;

// How a weapon kicks when it fires: `Shot({.length = 0.2f, .kick = 0.06f, .turn = -5, ...}, parts)`.
struct Kick {
    float length = 0;    // seconds of the clip
    float kick = 0;      // how far the parts move along x at the peak, world units
    float turn = 0;      // how many degrees they turn about z at the peak
    float peak = 0;      // seconds in
    float home = 0;      // seconds in: back at rest
    float flashOut = 0;  // seconds in: the starburst has faded out
};

// A kick of `parts` (paths from the animator's object, with their rest positions), with the starburst
// at `flash` fading out.
std::shared_ptr<AnimClip> Shot(const Kick& kick, const std::vector<std::pair<std::string, Vec3>>& parts,
                               const std::string& flash = "flash");

// The figure's trigger area: 1.3 x 1.9, about its centre.
void FigureArea(SceneObject& o);
// How far below a figure's centre (its object's position) its soles are.
float FigureSoles();

}  // namespace fm
