// Battlefields as data: the mission files assets/missions/stage_N.json, the kinds of things a mission
// may place, and the mission value the stage builder makes "Stage_N" from. docs/missions.md is the
// format for whoever writes the files.
//
// How the pieces meet:
//  1. At start-up, before any mission is read, content registers every placeable kind (the hero, each
//     enemy kind, each prop) with the schema of the fields a mission may set on it and the factory that
//     builds it: `RegisterPlaceable({.kind = "E_Base", .role = PlaceableRole::Enemy, .fields = {...},
//     .place = ...})`. `RegisterPlaceableKinds()` does it for the game (content/placeable_kinds.cpp).
//  2. `ParseMission(text, fileName)` turns a file's text into a `Mission`, or into the list of every
//     problem in it (`stage_5.json: enemies[3].kind: unknown kind "En_99"`). It touches no engine and no
//     scene, so it can be tested on its own; `LoadMission(n)` reads the file from the content folder.
//  3. Only a valid mission is placed: `PlaceMission` calls each kind's factory with a `Placement` that
//     holds every field of the kind's schema, defaults filled in. A factory never sees a missing or
//     out-of-range value, so nothing is ever half-built.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/json_reader.h"
#include "platform/math.h"

namespace fm {

class SceneObject;

// ---- the schema of a kind's fields

enum class FieldType {
    Number,   // a float: "hp_level": 1.5
    Integer,  // a whole number: "maxLife": 100
    Flag,     // true or false
    Text,     // text, one of `choices` when those are given: a template's name, a direction
    Picture,  // a sprite's resource path ("Props/Crate"); its file must exist under the art folder
    Points,   // a list of [x, y] points: the positions a boss moves between
    Ref,      // the `id` of another placement of the same mission (of kind `refKind` when given)
};

using FieldValue = std::variant<float, int, bool, std::string, std::vector<Vec2>>;

struct FieldSpec {
    std::string name;
    FieldType type = FieldType::Number;
    // Number and Integer: the range; Points: the range of each coordinate.
    NumberRange range;
    // Points: how many points; Text and Picture: at least `minCount` characters.
    size_t minCount = 0;
    size_t maxCount = static_cast<size_t>(-1);
    std::vector<std::string> choices;  // Text: the allowed values (any text when empty)
    std::string refKind;               // Ref: the kind the placement referred to must be (any when empty)
    // Without a default the field must be given. A Number field may instead default to the mission's
    // ground line (`defaultGround`), for the y of things that stand on the ground.
    std::optional<FieldValue> defaultValue;
    bool defaultGround = false;
    std::string help;  // one line for docs and messages: "seconds between attacks"

    bool required() const { return !defaultValue && !defaultGround; }
};

// Shorthands for the common fields; every other field is a FieldSpec written out.
FieldSpec NumberField(std::string name, NumberRange range, std::optional<float> defaultValue,
                      std::string help);
// "x": where the thing stands along the battlefield (required).
FieldSpec XField();
// "y": its height; the mission's ground line when not given.
FieldSpec GroundYField();

// ---- placements and missions

// What a placed thing is in the battle; a mission lists each role in its own place.
enum class PlaceableRole {
    Hero,   // "hero": exactly one
    Enemy,  // "enemies": counted in the mission's enemies, between the hero's start and the end line
    Prop,   // "props": boxes, barriers and the like
};

// One thing a mission places: its kind and every field of the kind's schema, defaults filled in.
class Placement {
  public:
    std::string kind;  // "E_Base"
    std::string id;    // the placement's own name, for references from others; empty when not given
    std::string path;  // where it is in its file ("enemies[3]"), for messages about it
    std::map<std::string, FieldValue, std::less<>> values;

    // The value of a field of the kind's schema. Asking for a field the kind does not have, or with the
    // wrong type, is a mistake in the factory and stops the program with a message naming both.
    float Number(std::string_view field) const;
    int Integer(std::string_view field) const;
    bool Flag(std::string_view field) const;
    const std::string& Text(std::string_view field) const;  // Text, Picture and Ref fields
    const std::vector<Vec2>& Points(std::string_view field) const;
    bool Has(std::string_view field) const { return values.find(field) != values.end(); }
    // (x, y) from the "x" and "y" fields; y is 0 for a kind without one.
    Vec2 Position() const;

  private:
    const FieldValue& Value(std::string_view field) const;
};

// The backdrop of a battlefield, after the map region the mission lies in.
enum class Theme { Fields, Town, Snow };
// "fields", "town", "snow".
const char* ThemeName(Theme theme);
// The theme of that name, or nothing.
std::optional<Theme> ThemeNamed(std::string_view name);

struct Mission {
    static constexpr float kDefaultGround = -2.5f;
    // Enemies and props one mission places at most, in all: near ten times the campaign's most, and
    // what a frame can still serve with every one of them in view.
    static constexpr size_t kMostPlaced = 400;

    std::string file;  // "stage_3.json"
    Theme theme = Theme::Fields;
    float groundY = kDefaultGround;  // world y of the ground line
    float stopLineX = 0.0f;          // world x of the end line ("StopLine")
    Placement hero;                  // kind "Player"
    std::vector<Placement> enemies;  // in the order of the file
    std::vector<Placement> props;

    // Every placement: the hero, then the enemies, then the props.
    std::vector<const Placement*> All() const;
};

// ---- the registry of placeable kinds

// What a factory is given besides its placement.
struct PlaceContext {
    const Mission& mission;
    SceneObject* parent = nullptr;  // the object placed things go under; the scene's root when null
    // Objects placed so far, by placement id (references are resolved in `PlaceableKind::link`).
    std::map<std::string, SceneObject*, std::less<>> byId;
};

struct PlaceableKind {
    std::string kind;  // the class name of the thing's script: "Player", "E_Base", later "En_14", "Box"
    PlaceableRole role = PlaceableRole::Enemy;
    std::vector<FieldSpec> fields;
    size_t most = 200;  // how many of it one mission may place
    std::string help;   // one line for docs: "a plain rifleman"
    // Builds the thing in the scene being built and returns its scene object.
    std::function<SceneObject&(const Placement&, PlaceContext&)> place;
    // Optional: runs once everything is placed, to connect the thing to the placements its Ref fields
    // name (a switch box to its barrier): `context.byId.at(p.Text("barrier"))`.
    std::function<void(const Placement&, SceneObject&, PlaceContext&)> link;

    const FieldSpec* Field(std::string_view name) const;
    // "takes x, y, hp_level, dam_level, delay".
    std::string FieldList() const;
};

// Registers a kind, replacing an earlier one of the same name. Registration happens at start-up, before
// any mission is read; the kinds are never changed while missions are parsed.
void RegisterPlaceable(PlaceableKind kind);
// The kind of that name, or null.
const PlaceableKind* FindPlaceable(std::string_view kind);
// The names of every kind, sorted.
std::vector<std::string> PlaceableNames();
// Removes every kind (tests register their own).
void ClearPlaceables();

// The game's kinds: the hero and the enemy kinds of the battle (content/placeable_kinds.cpp).
void RegisterPlaceableKinds();

// ---- reading missions

struct MissionOptions {
    // Whether a picture's resource path has a file; by default, <content folder>/art/<path>.svg exists.
    std::function<bool(const std::string& resourcePath)> pictureExists;
};

// A mission, or every problem that keeps a file from being one.
struct MissionLoad {
    std::optional<Mission> mission;
    ContentProblems problems;

    bool ok() const { return mission.has_value(); }
    // The problems, one line each.
    std::string Text() const;
};

// Parses the text of a mission file; `fileName` is how messages name it ("stage_5.json"). Pure: reads
// nothing but `text` (and asks `options.pictureExists` about picture fields).
MissionLoad ParseMission(std::string_view text, std::string fileName, const MissionOptions& options = {});
// "stage_<n>.json".
std::string MissionFileName(int n);
// Reads <content folder>/missions/stage_<n>.json.
MissionLoad LoadMission(int n, const MissionOptions& options = {});
// Every mission of the campaign, 0 to 19: the problems of all of them, in order (none when all are good).
ContentProblems CheckMissions(const MissionOptions& options = {});

// What the player is told when mission `n` cannot start, in the language of the game: the first problem
// (file, path and what is wrong) and how many more there are. The rest go to the log.
std::string CannotStartMessage(int n, const ContentProblems& problems);

// Places a valid mission: every placement's factory in the order of `Mission::All`, then the links.
// Returns the placed objects in the same order.
std::vector<SceneObject*> PlaceMission(PlaceContext& context);

}  // namespace fm
