#include "content/mission.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "core/campaign.h"
#include "core/texts.h"
#include "platform/assets.h"
#include "platform/report.h"
#include "platform/resources.h"

namespace fm {

namespace {

// Each backdrop by the name a mission gives it.
constexpr std::pair<const char*, Theme> kThemes[] = {
    {"fields", Theme::Fields}, {"town", Theme::Town}, {"snow", Theme::Snow}};

// "\"fields\", \"town\" or \"snow\"".
std::string ThemeChoices() {
    std::string out;
    for (size_t i = 0; i < std::size(kThemes); ++i)
        out += (i == 0                        ? ""
                : i + 1 == std::size(kThemes) ? " or "
                                              : ", ") +
               std::string("\"") + kThemes[i].first + "\"";
    return out;
}

// The camera starts this far right of the hero (it follows him 7 units ahead).
constexpr float kCameraLead = 7.0f;

// The local static is built on the first call, so a kind can be registered from any initializer.
// std::less<> lets FindPlaceable search with a string_view without making a string.
std::map<std::string, PlaceableKind, std::less<>>& Registry() {
    static std::map<std::string, PlaceableKind, std::less<>> kinds;
    return kinds;
}

// These must match the keys MissionReader::Read looks up, or the wrong-role message points the
// writer to a list that is not read.
const char* RoleList(PlaceableRole role) {
    switch (role) {
        case PlaceableRole::Hero:
            return "hero";
        case PlaceableRole::Enemy:
            return "enemies";
        case PlaceableRole::Prop:
            return "props";
    }
    return "";
}

const char* RoleNoun(PlaceableRole role) {
    switch (role) {
        case PlaceableRole::Hero:
            return "the hero";
        case PlaceableRole::Enemy:
            return "an enemy";
        case PlaceableRole::Prop:
            return "a prop";
    }
    return "";
}

// For three items, i = 1 gets ", " and i = 2 gets " or "; two items get only " or ", and an empty
// list gives an empty string.
std::string QuotedList(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += i + 1 == items.size() ? " or " : ", ";
        out += Quoted(items[i]);
    }
    return out;
}

// The variant must hold exactly the type the field reads as. A Number field whose default is the
// int 5 holds an int, not a float, so RegisterPlaceable stops on it.
bool SameType(const FieldValue& v, FieldType t) {
    switch (t) {
        case FieldType::Number:
            return std::holds_alternative<float>(v);
        case FieldType::Integer:
            return std::holds_alternative<int>(v);
        case FieldType::Flag:
            return std::holds_alternative<bool>(v);
        case FieldType::Text:
        case FieldType::Picture:
        case FieldType::Ref:
            return std::holds_alternative<std::string>(v);
        case FieldType::Points:
            return std::holds_alternative<std::vector<Vec2>>(v);
    }
    return false;
}

// A resource path stays inside the art folder: names separated by '/', no "..", nothing absolute.
bool ResourcePath(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.back() == '/') return false;
    size_t start = 0;
    // "Props/Crate" has 11 characters: the first part ends at 5, the second starts at 6 and ends
    // at 11, and start = 12 then ends the loop.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos) end = p.size();
        const std::string part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        // isalnum is undefined for a negative char, which bytes outside ASCII can be, hence the
        // cast. Dots may appear within a name, so "a..b" passes while a bare ".." was refused
        // above.
        for (char c : part)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
                return false;
        start = end + 1;
    }
    return true;
}

bool IdText(const std::string& id) {
    // An empty id is refused because Placement uses the empty string for "no id given". 64
    // characters pass, 65 do not.
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

bool DefaultPictureExists(const std::string& path) {
    // The error_code overload returns false on a file system error instead of throwing, so such a
    // path counts as a missing picture.
    std::error_code ec;
    return std::filesystem::is_regular_file(Resources::ArtFolder() / (path + ".svg"), ec);
}

// Reads one field of a kind's schema from its JSON value; nothing when it was refused (the problem is
// noted on the file).
std::optional<FieldValue> ReadField(const JsonValue& v, const FieldSpec& spec,
                                    const MissionOptions& options) {
    switch (spec.type) {
        case FieldType::Number:
            if (auto n = v.Number(spec.range)) return *n;
            return std::nullopt;
        case FieldType::Integer:
            if (auto n = v.Integer(spec.range)) return *n;
            return std::nullopt;
        case FieldType::Flag:
            if (auto b = v.Flag()) return *b;
            return std::nullopt;
        case FieldType::Text:
        case FieldType::Ref: {
            auto t = v.Text();
            if (!t) return std::nullopt;
            // Only the spelling is checked here. Whether the id exists waits for CheckIds, since
            // the placement it names may come later in the file.
            if (spec.type == FieldType::Ref && !IdText(*t)) {
                v.Problem(Quoted(*t) + " is not an id (letters, digits, '_' and '-')");
                return std::nullopt;
            }
            // size() counts bytes, so a letter outside ASCII counts as more than one in UTF-8.
            // With the default minCount of 0 an empty text passes.
            if (t->size() < spec.minCount) {
                v.Problem("should not be empty");
                return std::nullopt;
            }
            if (!spec.choices.empty() &&
                std::find(spec.choices.begin(), spec.choices.end(), *t) == spec.choices.end()) {
                v.Problem(Quoted(*t) + " is not one of " + QuotedList(spec.choices));
                return std::nullopt;
            }
            return *t;
        }
        case FieldType::Picture: {
            auto t = v.Text();
            if (!t) return std::nullopt;
            // The shape is checked before the lookup, so a path with ".." reaches neither the file
            // system nor the pictureExists callback.
            if (!ResourcePath(*t)) {
                v.Problem(Quoted(*t) + " is not a picture's resource path (such as \"Props/Crate\")");
                return std::nullopt;
            }
            // The two branches differ in type, so the result is a temporary std::function; binding
            // it to a const reference keeps it alive to the end of this block.
            const auto& exists = options.pictureExists ? options.pictureExists : DefaultPictureExists;
            if (!exists(*t)) {
                v.Problem("no picture " + Quoted(*t) + " (there is no art file " + *t + ".svg)");
                return std::nullopt;
            }
            return *t;
        }
        case FieldType::Points: {
            auto list = v.List(spec.minCount, spec.maxCount);
            if (!list) return std::nullopt;
            std::vector<Vec2> points;
            // A bad point does not end the loop, so the later ones are still read and their
            // problems noted too. One bad point refuses the whole list.
            bool good = true;
            for (const JsonValue& entry : *list) {
                auto pair = entry.List(2, 2);
                if (!pair) {
                    good = false;
                    continue;
                }
                auto x = (*pair)[0].Number(spec.range);
                auto y = (*pair)[1].Number(spec.range);
                if (x && y)
                    points.push_back({*x, *y});
                else
                    good = false;
            }
            if (!good) return std::nullopt;
            return points;
        }
    }
    return std::nullopt;
}

// Reads the whole of a mission file; everything found wrong is noted on `file`.
class MissionReader {
  public:
    MissionReader(ContentFile& file, const MissionOptions& options) : file_(file), options_(options) {}

    std::optional<Mission> Read() {
        if (!file_.parsed()) return std::nullopt;
        auto root = file_.root().Object();
        if (!root) return std::nullopt;
        Mission m;
        m.file = file_.name();
        if (auto theme = root->Require("theme").Text()) {
            if (std::optional<Theme> t = ThemeNamed(*theme))
                m.theme = *t;
            else
                root->Get("theme").Problem(Quoted(*theme) + " is not one of " + ThemeChoices());
        }
        if (auto g = root->Get("ground").Number({-5, 2})) m.groundY = *g;
        ground_ = m.groundY;
        const JsonValue stop = root->Require("stopLine");
        const auto stopX = stop.Number({0, 10000, true});
        if (stopX) m.stopLineX = *stopX;

        const JsonValue heroValue = root->Require("hero");
        std::optional<Placement> hero;
        if (heroValue.present()) hero = ReadPlacement(heroValue, PlaceableRole::Hero);
        if (hero) m.hero = std::move(*hero);

        // At least one enemy: the report shows the share of enemies killed. A list too long is refused
        // before its entries are read.
        const auto enemies = root->Require("enemies").List(1, Mission::kMostPlaced);
        const auto props = root->Get("props").List(0, Mission::kMostPlaced);
        const size_t placed = (enemies ? enemies->size() : 0) + (props ? props->size() : 0);
        static const std::vector<JsonValue> kNone;
        if (placed > Mission::kMostPlaced) {
            file_.Problem("", "places " + std::to_string(placed) +
                                  " enemies and props; a mission places at most " +
                                  std::to_string(Mission::kMostPlaced) + " in all");
        } else {
            for (const JsonValue& e : enemies ? *enemies : kNone)
                if (auto p = ReadPlacement(e, PlaceableRole::Enemy)) m.enemies.push_back(std::move(*p));
            for (const JsonValue& e : props ? *props : kNone)
                if (auto p = ReadPlacement(e, PlaceableRole::Prop)) m.props.push_back(std::move(*p));
        }
        root->Finish("a mission takes theme, ground, stopLine, hero, enemies and props");

        if (hero && stopX) CheckField(m, stop);
        CheckIds(m);
        if (!file_.ok()) return std::nullopt;
        return m;
    }

  private:
    std::optional<Placement> ReadPlacement(const JsonValue& v, PlaceableRole role) {
        auto obj = v.Object();
        if (!obj) return std::nullopt;
        const JsonValue kindValue = role == PlaceableRole::Hero ? obj->Get("kind") : obj->Require("kind");
        if (!kindValue.present() && role != PlaceableRole::Hero) return std::nullopt;
        std::string kindName = "Player";
        if (kindValue.present()) {
            auto k = kindValue.Text();
            if (!k) return std::nullopt;
            kindName = *k;
        }
        const PlaceableKind* kind = FindPlaceable(kindName);
        if (!kind) {
            (kindValue.present() ? kindValue : v).Problem("unknown kind " + Quoted(kindName));
            return std::nullopt;
        }
        if (kind->role != role) {
            kindValue.Problem(Quoted(kindName) + " is " + RoleNoun(kind->role) + "; it belongs in \"" +
                              RoleList(kind->role) + "\"");
            return std::nullopt;
        }
        // Said once, at the first one too many.
        if (const size_t n = ++placedOf_[kind->kind]; n > kind->most) {
            if (n == kind->most + 1)
                (kindValue.present() ? kindValue : v)
                    .Problem("more " + Quoted(kindName) + " than a mission places (at most " +
                             std::to_string(kind->most) + ")");
            return std::nullopt;
        }
        Placement p;
        p.kind = kind->kind;
        p.path = v.path();
        bool good = true;
        if (const JsonValue id = obj->Get("id"); id.present()) {
            auto text = id.Text();
            if (text && IdText(*text))
                p.id = *text;
            else if (text)
                id.Problem(Quoted(*text) + " is not an id (letters, digits, '_' and '-')");
            good = good && text && IdText(*text);
        }
        for (const FieldSpec& spec : kind->fields) {
            const JsonValue fv = spec.required() ? obj->Require(spec.name) : obj->Get(spec.name);
            if (!fv.present()) {
                if (spec.defaultGround)
                    p.values[spec.name] = ground_;
                else if (spec.defaultValue)
                    p.values[spec.name] = *spec.defaultValue;
                else
                    good = false;
                continue;
            }
            if (auto value = ReadField(fv, spec, options_)) {
                p.values[spec.name] = std::move(*value);
                if (spec.type == FieldType::Ref)
                    refs_.push_back({fv, spec.refKind, std::get<std::string>(p.values[spec.name])});
            } else {
                good = false;
            }
        }
        obj->Finish(kind->kind + " " + kind->FieldList());
        if (!good) return std::nullopt;
        return p;
    }

    // Where things stand on the battlefield.
    void CheckField(const Mission& m, const JsonValue& stop) {
        // RegisterPlaceable does not demand an x of hero kinds, so a hero without one counts as
        // standing at 0, as in Placement::Position.
        const float heroX = m.hero.Has("x") ? m.hero.Number("x") : 0.0f;
        // The end line must lie strictly beyond the camera: with the hero at 2 the camera starts
        // at 9, so a stopLine of 9 is refused and 9.5 passes.
        if (m.stopLineX <= heroX + kCameraLead)
            stop.Problem(NumberText(m.stopLineX) + " is too near: the end line must lie beyond " +
                         NumberText(heroX + kCameraLead) + " (where the camera starts, 7 right of the hero)");
        for (const Placement& e : m.enemies) {
            if (!e.Has("x")) continue;
            const float x = e.Number("x");
            // The end line itself is allowed but the hero's own x is not: with the hero at 0 and
            // stopLine 50, an enemy at 50 passes, while 0 and 50.5 are refused.
            if (x > m.stopLineX)
                file_.Problem(e.path + ".x", NumberText(x) + " is past the end line (stopLine " +
                                                 NumberText(m.stopLineX) + ")");
            else if (x <= heroX)
                file_.Problem(e.path + ".x", NumberText(x) + " is behind the hero's start (hero x " +
                                                 NumberText(heroX) + ")");
        }
    }

    // Ids are unique, and every reference names a placement of the right kind.
    void CheckIds(const Mission& m) {
        std::map<std::string, const Placement*> byId;
        for (const Placement* p : m.All()) {
            if (p->id.empty()) continue;
            // emplace keeps the first holder of an id. If enemies[0] and enemies[3] share one, the
            // problem lands on enemies[3].id and names enemies[0].
            auto [it, fresh] = byId.emplace(p->id, p);
            if (!fresh)
                file_.Problem(p->path + ".id", Quoted(p->id) + " is already the id of " + it->second->path);
        }
        // Runs after all ids are collected, so a reference may name a placement further down the
        // file. An empty kind accepts any placement.
        for (const RefUse& r : refs_) {
            auto it = byId.find(r.id);
            if (it == byId.end())
                r.value.Problem("no placement has the id " + Quoted(r.id));
            else if (!r.kind.empty() && it->second->kind != r.kind)
                r.value.Problem(Quoted(r.id) + " is " + it->second->kind + " (" + it->second->path +
                                "); it should be " + r.kind);
        }
    }

    // A reference waiting for CheckIds. The JsonValue is kept so that a problem found then is
    // still noted on the field that holds the reference.
    struct RefUse {
        JsonValue value;
        std::string kind;
        std::string id;
    };

    ContentFile& file_;
    const MissionOptions& options_;
    float ground_ = Mission::kDefaultGround;
    std::vector<RefUse> refs_;
    std::map<std::string, size_t, std::less<>> placedOf_;  // placements of each kind so far
};

MissionLoad ReadMission(ContentFile& file, const MissionOptions& options) {
    MissionLoad out;
    out.mission = MissionReader(file, options).Read();
    out.problems = file.problems();
    // The result never holds both a mission and problems, so ok() also means the problem list is
    // empty.
    if (!out.problems.empty()) out.mission.reset();
    return out;
}

}  // namespace

// ---- schema

FieldSpec NumberField(std::string name, NumberRange range, std::optional<float> defaultValue,
                      std::string help) {
    FieldSpec f;
    f.name = std::move(name);
    f.type = FieldType::Number;
    f.range = range;
    // Left empty, the field is required. Otherwise the float selects the variant type that
    // SameType expects for a Number.
    if (defaultValue) f.defaultValue = *defaultValue;
    f.help = std::move(help);
    return f;
}

FieldSpec XField() {
    return NumberField("x", {-10000, 10000}, std::nullopt, "world x where it stands");
}

FieldSpec GroundYField() {
    FieldSpec f = NumberField("y", {-20, 20}, std::nullopt, "world y; the ground line when not given");
    // Makes required() false, and a missing y is filled from the ground line of the mission being
    // read, not from a number fixed at registration.
    f.defaultGround = true;
    return f;
}

// ---- placements

const FieldValue& Placement::Value(std::string_view field) const {
    const auto it = values.find(field);
    // The return below dereferences the iterator, so this relies on Fatal not returning.
    if (it == values.end())
        Fatal(kind, "has no field \"" + std::string(field) + "\" (its factory asked for it)");
    return it->second;
}

namespace {
// Nothing is converted between types: calling Integer() on a Number field stops the program even
// when the value is 3.0. The type argument is only wording for the message.
template <class T>
const T& As(const Placement& p, const FieldValue& v, std::string_view field, const char* type) {
    const T* out = std::get_if<T>(&v);
    if (!out)
        Fatal(p.kind, "field \"" + std::string(field) + "\" is not " + type + " (its factory asked for one)");
    return *out;
}
}  // namespace

float Placement::Number(std::string_view field) const {
    return As<float>(*this, Value(field), field, "a number");
}
int Placement::Integer(std::string_view field) const {
    return As<int>(*this, Value(field), field, "a whole number");
}
bool Placement::Flag(std::string_view field) const {
    return As<bool>(*this, Value(field), field, "a flag");
}
const std::string& Placement::Text(std::string_view field) const {
    return As<std::string>(*this, Value(field), field, "text");
}
const std::vector<Vec2>& Placement::Points(std::string_view field) const {
    return As<std::vector<Vec2>>(*this, Value(field), field, "a list of points");
}

Vec2 Placement::Position() const {
    // A missing y gives 0, not the ground line, so a kind that stands on the ground needs
    // GroundYField in its schema.
    return {Has("x") ? Number("x") : 0.0f, Has("y") ? Number("y") : 0.0f};
}

const char* ThemeName(Theme theme) {
    for (const auto& [name, t] : kThemes)
        if (t == theme) return name;
    return "";
}

std::optional<Theme> ThemeNamed(std::string_view name) {
    for (const auto& [n, t] : kThemes)
        if (n == name) return t;
    return std::nullopt;
}

std::vector<const Placement*> Mission::All() const {
    // The pointers lead into this Mission: they end with it, and adding to or removing from
    // enemies or props can invalidate them.
    std::vector<const Placement*> out{&hero};
    for (const Placement& p : enemies) out.push_back(&p);
    for (const Placement& p : props) out.push_back(&p);
    return out;
}

// ---- registry

const FieldSpec* PlaceableKind::Field(std::string_view name) const {
    for (const FieldSpec& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

std::string PlaceableKind::FieldList() const {
    // kind and id come first because every placement accepts them; a schema of x and y gives
    // "takes kind, id, x, y".
    std::string out = "takes kind, id";
    for (const FieldSpec& f : fields) out += ", " + f.name;
    return out;
}

// A bad schema is a mistake in the code, not in a mission file, so it stops the program here,
// before the reader or a factory can depend on it.
void RegisterPlaceable(PlaceableKind kind) {
    if (kind.kind.empty()) Fatal("placeable kinds", "a kind needs a name");
    if (!kind.place) Fatal(kind.kind, "has no factory (place)");
    std::set<std::string> names;
    for (const FieldSpec& f : kind.fields) {
        // ReadPlacement reads these two keys itself, so a field of the same name would claim the
        // same JSON value twice.
        if (f.name == "kind" || f.name == "id")
            Fatal(kind.kind, "field \"" + f.name + "\" is taken by every placement");
        if (!names.insert(f.name).second) Fatal(kind.kind, "declares field \"" + f.name + "\" twice");
        if (f.defaultValue && !SameType(*f.defaultValue, f.type))
            Fatal(kind.kind, "field \"" + f.name + "\" has a default of another type");
        if (f.defaultGround && f.type != FieldType::Number)
            Fatal(kind.kind, "field \"" + f.name + "\" defaults to the ground line but is not a number");
    }
    // CheckField compares each enemy's x with the hero and the end line; props must declare one
    // too.
    if (kind.role != PlaceableRole::Hero && !kind.Field("x")) Fatal(kind.kind, "needs an \"x\" field");
    std::string name = kind.kind;
    // Overwrites an existing entry in place, so a pointer FindPlaceable returned earlier for this
    // name now shows the new kind.
    Registry()[name] = std::move(kind);
}

const PlaceableKind* FindPlaceable(std::string_view kind) {
    const auto it = Registry().find(kind);
    return it == Registry().end() ? nullptr : &it->second;
}

std::vector<std::string> PlaceableNames() {
    std::vector<std::string> out;
    for (const auto& [name, kind] : Registry()) out.push_back(name);
    return out;
}

// Pointers returned by FindPlaceable dangle after this.
void ClearPlaceables() {
    Registry().clear();
}

// ---- reading

std::string MissionLoad::Text() const {
    std::string out;
    for (const ContentProblem& p : problems) {
        // The newline goes between problems, so there is none at the end and no problems give an
        // empty string.
        if (!out.empty()) out += "\n";
        out += p.Text();
    }
    return out;
}

MissionLoad ParseMission(std::string_view text, std::string fileName, const MissionOptions& options) {
    ContentFile file = ContentFile::FromText(text, std::move(fileName));
    return ReadMission(file, options);
}

std::string MissionFileName(int n) {
    return "stage_" + std::to_string(n) + ".json";
}

MissionLoad LoadMission(int n, const MissionOptions& options) {
    const std::string name = MissionFileName(n);
    // The same name serves as the path on disk and as the file's name in messages.
    ContentFile file = ContentFile::FromDisk(AssetsFolder() / "missions" / name, name);
    return ReadMission(file, options);
}

ContentProblems CheckMissions(const MissionOptions& options) {
    ContentProblems out;
    // Stages count from 0, so the last is kMissionCount - 1. A bad stage does not stop the check
    // of those after it.
    for (int n = 0; n < kMissionCount; ++n) {
        MissionLoad m = LoadMission(n, options);
        out.insert(out.end(), m.problems.begin(), m.problems.end());
    }
    return out;
}

std::string CannotStartMessage(int n, const ContentProblems& problems) {
    std::string out = Tr("map.cannotStart", {{"n", std::to_string(n)}});
    if (!problems.empty()) out += "\n" + problems.front().Text();
    if (problems.size() > 1) out += "\n" + Tr("map.moreInLog", {{"n", std::to_string(problems.size() - 1)}});
    return out;
}

// ---- placing

std::vector<SceneObject*> PlaceMission(PlaceContext& context) {
    const std::vector<const Placement*> all = context.mission.All();
    std::vector<SceneObject*> placed;
    placed.reserve(all.size());
    for (const Placement* p : all) {
        const PlaceableKind* kind = FindPlaceable(p->kind);
        if (!kind) Fatal(context.mission.file, "kind \"" + p->kind + "\" is no longer registered");
        SceneObject& o = kind->place(*p, context);
        placed.push_back(&o);
        // A factory sees only the ids of placements before its own, so references to others belong
        // in link.
        if (!p->id.empty()) context.byId[p->id] = &o;
    }
    // A second pass, because a link may need an object placed after its own. placed[i] belongs to
    // all[i], as the first loop adds exactly one object per placement.
    for (size_t i = 0; i < all.size(); ++i) {
        // Not tested for null because the first pass already stopped on unknown kinds; a factory
        // must therefore not clear the registry.
        const PlaceableKind* kind = FindPlaceable(all[i]->kind);
        if (kind->link) kind->link(*all[i], *placed[i], context);
    }
    return placed;
}

}  // namespace fm
