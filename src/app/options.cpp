#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

#include "app/script_runner.h"
#include "core/campaign.h"
#include "platform/numbers.h"
#include "platform/report.h"

namespace {

using V = ValueKind;
constexpr uint64_t kLastMission = kMissionCount - 1;

// The help lines are the README's table of options, word for word (a test holds the two together).
constexpr OptionSpec kOptions[] = {
    {.flag = "--help",
     .set = [](AppOptions& o, const OptionValue&) { o.help = true; },
     .help = "print the usage and this table of options, and exit",
     .alias = "-h"},
    {.flag = "--version",
     .set = [](AppOptions& o, const OptionValue&) { o.version = true; },
     .help = "print the version and the folders the game reads its content and sounds from"},
    {.flag = "--window",
     .value = "WxH",
     .kind = V::Size,
     .set =
         [](AppOptions& o, const OptionValue& v) {
             o.width = v.first;
             o.height = v.last;
             o.windowGiven = true;
         },
     .help = "window size (default 1280x720; with `--headless`, the size of the screen it stands in for, "
             "default 1920x1080)"},
    {.flag = "--fullscreen",
     .set = [](AppOptions& o, const OptionValue&) { o.fullscreen = true; },
     .help = "start full screen"},
    {.flag = "--lang",
     .value = "CODE",
     .kind = V::Language,
     .set = [](AppOptions& o, const OptionValue& v) { o.lang = v.text; },
     .help = "stand-in for the device language (`ru`, `uk`, `be` give Russian; anything else English)"},
    {.flag = "--prefs",
     .value = "FILE",
     .kind = V::Text,
     .set = [](AppOptions& o, const OptionValue& v) { o.prefs = v.text; },
     .help = "the saved-progress file to use instead of the default"},
    {.flag = "--seed",
     .value = "N",
     .kind = V::Whole,
     .set =
         [](AppOptions& o, const OptionValue& v) {
             o.seed = v.whole;
             o.seeded = true;
         },
     .help = "seed of the random numbers (a run repeats exactly for a seed)"},
    {.flag = "--scene",
     .value = "NAME",
     .kind = V::Text,
     .set = [](AppOptions& o, const OptionValue& v) { o.scene = v.text; },
     .help = "open that scene first, as if the application started there (a name that is none is told "
             "the names there are)"},
    {.flag = "--mission",
     .value = "N",
     .kind = V::Whole,
     .most = kLastMission,
     .set = [](AppOptions& o, const OptionValue& v) { o.mission = static_cast<int>(v.whole); },
     .help = "start mission N's battle (0 to 19) as the map's attack button starts it, for mission authors "
             "and testers: on a new game in memory unless `--prefs` names a file; a mission file with "
             "problems is reported and nothing starts"},
    {.flag = "--watch",
     .set = [](AppOptions& o, const OptionValue&) { o.watch = true; },
     .help = "with `--mission`: every saved change to that mission's file restarts the battle on the new "
             "layout within a second; a file with problems shows them on the screen and the battle goes on "
             "as it was"},
    {.flag = "--headless",
     .set = [](AppOptions& o, const OptionValue&) { o.headless = true; },
     .help = "no window or sound: fixed 1/60 s frames, as fast as the machine goes"},
    {.flag = "--frames",
     .value = "N",
     .kind = V::Whole,
     .least = 1,
     .set = [](AppOptions& o, const OptionValue& v) { o.frames = v.whole; },
     .help = "stop after N frames"},
    {.flag = "--screenshot",
     .value = "FILE",
     .kind = V::Text,
     .set = [](AppOptions& o, const OptionValue& v) { o.screenshot = v.text; },
     .help = "write a PNG of the frame `--at-frame` names (of the first frame without it)"},
    {.flag = "--at-frame",
     .value = "N",
     .kind = V::Whole,
     .set = [](AppOptions& o, const OptionValue& v) { o.atFrame = v.whole; },
     .help = "the frame `--screenshot` takes"},
    {.flag = "--screenshot-dir",
     .value = "DIR",
     .kind = V::Text,
     .set = [](AppOptions& o, const OptionValue& v) { o.screenshotDir = v.text; },
     .help = "the folder that F12's screenshots and F9's recordings go into, made when first needed "
             "(default `$XDG_PICTURES_DIR/forward-march`, else `~/Pictures/forward-march`)"},
    {.flag = "--script",
     .value = "FILE",
     .kind = V::Text,
     .set = [](AppOptions& o, const OptionValue& v) { o.script = v.text; },
     .help = "timed input for automation: `wait S`, `frames N`, `press NAME`, `down NAME`, `down X Y`, "
             "`move X Y`, `world-down X Y`, `world-move X Y`, `up`, `key NAME` (a key by its SDL name, "
             "`Escape`, `AC Back`, `F11`: down, up a frame later), `focus lost|gained|minimised`, "
             "`dump FILE`, `screenshot FILE`, `wait-shown NAME [S]` (until an object of that name is shown), "
             "`wait-scene NAME [S]` (until that scene is in and its fade-in is over; both wait at most S "
             "seconds of frames, 60 if not given, else the script fails), `quit`; and the lines of "
             "recordings (`--record`)"},
    {.flag = "--record",
     .value = "FILE",
     .kind = V::Text,
     .set = [](AppOptions& o, const OptionValue& v) { o.record = v.text; },
     .help = "record the session into FILE as a script that replays it (Recordings, below)"},
    {.flag = "--dump-state",
     .value = "FILE",
     .kind = V::Text,
     .set = [](AppOptions& o, const OptionValue& v) { o.dumpState = v.text; },
     .help = "the game's state as JSON at exit (scene, frame, time, time scale, focus, `controls`: where "
             "each shown control is in the window, `controlBoxes` the box of each, `comfort` the comfort "
             "settings, then the game's own keys; in a battle `shown` lists its "
             "open panels: `pauseScreen`, `tutorial`, `report`, `aim` is the crosshair (`x`, `y`, "
             "`isMoved`), `camera` its `size` and `x`, `props` every box (`curLife`) and barrier "
             "(`isActive`), `enemies` where each enemy is (`screen`: window pixels; `bounds`: the window box "
             "of its figure and bar) and `abilities` what "
             "each ability button has left; on the shops `ScreenShop` and `ScreenUpgrade` hold what every "
             "button and row shows; last `stateHash`, 16 hex digits over the game's state and the saved "
             "progress: two runs that end alike have the same)"},
    {.flag = "--no-ads",
     .set = [](AppOptions& o, const OptionValue&) { o.noAds = true; },
     .help = "no adverts at all (the offline advert service)"},
    {.flag = "--assets",
     .value = "DIR",
     .kind = V::Folder,
     .set = [](AppOptions& o, const OptionValue& v) { o.assets = v.text; },
     .help = "read the game's content from DIR instead of the installed assets: `art/`, `missions/`, "
             "`text/`, `settings.json`, and `sounds/` when DIR has one"},
    {.flag = "--frame-stats",
     .set = [](AppOptions& o, const OptionValue&) { o.frameStats = true; },
     .help = "at exit, print `first-frame-ms N` (from the start of the process to the first frame on the "
             "screen), `frame-ms p50 A p95 B p99 C max D` (from one frame on the screen to the next), a "
             "`phase-ms NAME mean A max B` line for each phase of the engine's frame (and `triggers`, the "
             "trigger part of the physics steps), `physics-steps mean A max B`, `peak-rss-mb N` (the most "
             "memory held at once) and, in a window, `overdraw mean A max B` (how many times over the frames "
             "filled the window: the pixels their pictures, colours and texts cover, over its area) and "
             "`pictures rasterised N from-cache M`"},
    {.flag = "--check-missions",
     .set = [](AppOptions& o, const OptionValue&) { o.checkMissions = true; },
     .help = "check every mission file and the texts of both languages (with `--assets`, those of DIR), "
             "print one line per problem, exit 0 if all are good, 1 if not"},
    {.flag = "--autoplay",
     .value = "[full|passive]",
     .kind = V::Style,
     .set =
         [](AppOptions& o, const OptionValue& v) {
             o.autoplay = true;
             if (!v.text.empty())
                 o.bot.style = v.text == "passive" ? fm::AutoplayOptions::Style::Passive
                                                   : fm::AutoplayOptions::Style::Full;
         },
     .help = "a bot plays, through the pointer as a player would: in a window a demo, with `--headless` as "
             "fast as the machine goes, stopping on the map once the campaign is won; a new game in memory "
             "unless `--prefs` names a file, so your own progress is never touched; `passive` is the hero "
             "who only walks and fires (`docs/autoplay.md`)"},
    {.flag = "--autoplay-until",
     .value = "N",
     .kind = V::Whole,
     .most = kLastMission,
     .set = [](AppOptions& o, const OptionValue& v) { o.bot.lastMission = static_cast<int>(v.whole); },
     .help = "with `--autoplay`: stop once mission N is won"},
    {.flag = "--autoplay-log",
     .value = "FILE",
     .kind = V::Text,
     .set = [](AppOptions& o, const OptionValue& v) { o.autoplayLog = v.text; },
     .help = "with `--autoplay`: one JSON line per battle fought"},
    {.flag = "--autoplay-from",
     .value = "FILE",
     .kind = V::Text,
     .set = [](AppOptions& o, const OptionValue& v) { o.autoplayFrom = v.text; },
     .help = "with `--autoplay`: play on from the progress saved in FILE, kept in memory: FILE is only read "
             "(not with `--prefs`)"},
    {.flag = "--simulate",
     .value = "RUNS",
     .kind = V::Whole,
     .least = 1,
     .most = 100000,
     .set = [](AppOptions& o, const OptionValue& v) { o.simulate = v.whole; },
     .help = "the bot plays the campaign RUNS times from a new game, a process per run on every core, and "
             "prints the balance table per mission; `tools/balance FILE` draws the JSON of "
             "`--simulate-out` as a chart (`docs/autoplay.md`)"},
    {.flag = "--simulate-out",
     .value = "FILE",
     .kind = V::Text,
     .set = [](AppOptions& o, const OptionValue& v) { o.sim.out = v.text; },
     .help = "with `--simulate`: write the table as JSON into FILE"},
    {.flag = "--simulate-missions",
     .value = "A-B",
     .kind = V::Missions,
     .set =
         [](AppOptions& o, const OptionValue& v) {
             o.sim.firstMission = v.first;
             o.sim.lastMission = v.last;
         },
     .help = "with `--simulate`: only missions A to B, or one mission"},
    {.flag = "--simulate-jobs",
     .value = "N",
     .kind = V::Whole,
     .least = 1,
     .most = 1024,
     .set = [](AppOptions& o, const OptionValue& v) { o.sim.jobs = static_cast<int>(v.whole); },
     .help = "with `--simulate`: run at most N at once"},
    {.flag = "--simulate-limit",
     .value = "S",
     .kind = V::Whole,
     .least = 1,
     .most = 86400,
     .set = [](AppOptions& o, const OptionValue& v) { o.sim.limitSeconds = static_cast<int>(v.whole); },
     .help =
         "with `--simulate`: stop a run still going after S seconds (default 600); a run that fails or is "
         "stopped is listed under the table and the exit code is 1"},
};

const OptionSpec* Find(std::string_view arg) {
    for (const OptionSpec& o : kOptions)
        if (arg == o.flag || (!o.alias.empty() && arg == o.alias)) return &o;
    return nullptr;
}

// "A-B" or "A": missions of the campaign, A at most B.
bool MissionRange(std::string_view text, int& first, int& last) {
    const size_t dash = text.find('-');
    const int most = kMissionCount - 1;
    if (!fm::ParseNumber(text.substr(0, dash), first, 0, most)) return false;
    last = first;
    if (dash != text.npos && !fm::ParseNumber(text.substr(dash + 1), last, 0, most)) return false;
    return first <= last;
}

// Checks `text` as the value of `o`; empty when it is one, else why not.
std::string Check(const OptionSpec& o, const std::string& text, OptionValue& v) {
    const std::string flag(o.flag);
    switch (o.kind) {
        case V::None:
            return {};
        case V::Whole:
            if (fm::ParseNumber(text, v.whole, o.least, o.most)) return {};
            {
                std::string want = "a whole number";
                if (o.least > 0 || o.most < std::numeric_limits<uint64_t>::max())
                    want += " from " + std::to_string(o.least) + " to " + std::to_string(o.most);
                return flag + " wants " + want + ", not " + fm::Quoted(text);
            }
        case V::Text:
            v.text = text;
            return {};
        case V::Folder: {
            std::error_code ec;
            if (!std::filesystem::is_directory(text, ec))
                return flag + ": " + fm::Quoted(text) + " is not a folder";
            v.text = text;
            return {};
        }
        case V::Size: {
            const size_t x = text.find('x');
            uint64_t w = 0, h = 0;
            if (x == text.npos || !fm::ParseNumber(std::string_view(text).substr(0, x), w) ||
                !fm::ParseNumber(std::string_view(text).substr(x + 1), h))
                return flag + " wants WxH, such as 1280x720, not " + fm::Quoted(text);
            if (w < kSmallestWindow || h < kSmallestWindow || w > kLargestWindow || h > kLargestWindow)
                return flag + " wants each side from " + std::to_string(kSmallestWindow) + " to " +
                       std::to_string(kLargestWindow) + " pixels, not " + fm::Quoted(text);
            v.first = static_cast<int>(w);
            v.last = static_cast<int>(h);
            return {};
        }
        case V::Missions:
            if (MissionRange(text, v.first, v.last)) return {};
            return flag + " wants A-B or one mission, from 0 to " + std::to_string(kMissionCount - 1) +
                   ", not " + fm::Quoted(text);
        case V::Language:
            if (LanguageCode(text)) {
                v.text = text;
                return {};
            }
            return flag + " wants a language code such as ru or en, not " + fm::Quoted(text);
        case V::Style:
            v.text = text;
            return {};
    }
    return {};
}

// Edits that turn `a` into `b`: insertions, deletions, substitutions and swaps of two neighbours.
size_t Distance(std::string_view a, std::string_view b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// `items` joined by blanks, in lines of at most `width` characters, never broken inside an item; each line
// after the first starts with `indent`, the first has `used` characters before it.
std::string Wrap(const std::vector<std::string>& items, size_t width, const std::string& indent,
                 size_t used) {
    std::string out;
    bool lineEmpty = true;
    for (const std::string& item : items) {
        if (!lineEmpty && used + 1 + item.size() > width) {
            out += "\n" + indent;
            used = indent.size();
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++used;
        }
        out += item;
        used += item.size();
        lineEmpty = false;
    }
    return out;
}

std::vector<std::string> WordsOf(std::string_view text) {
    std::vector<std::string> words;
    for (size_t at = 0; at < text.size();) {
        const size_t blank = std::min(text.find(' ', at), text.size());
        if (blank > at) words.emplace_back(text.substr(at, blank - at));
        at = blank + 1;
    }
    return words;
}

}  // namespace

std::span<const OptionSpec> OptionTable() {
    return kOptions;
}

std::string OptionCell(const OptionSpec& o) {
    std::string cell(o.flag);
    if (!o.value.empty()) cell += " " + std::string(o.value);
    if (!o.alias.empty()) cell += ", " + std::string(o.alias);
    return cell;
}

std::string NearestOption(std::string_view arg) {
    // --frames=10: the value goes after a blank, but the option is known.
    if (const size_t eq = arg.find('='); eq != arg.npos) {
        if (const OptionSpec* o = Find(arg.substr(0, eq))) return std::string(o->flag);
    }
    const std::string typed = Lower(arg);
    if (typed.size() < 4) return {};  // "-x": too short to tell a slip from another word
    std::string best;
    size_t bestDistance = std::numeric_limits<size_t>::max();
    int prefixes = 0;
    std::string prefixOf;
    for (const OptionSpec& o : kOptions) {
        for (std::string_view name : {o.flag, o.alias}) {
            if (name.empty()) continue;
            if (typed.size() >= 4 && name.starts_with(typed)) {
                ++prefixes;
                prefixOf = name;
            }
            const size_t d = Distance(typed, name);
            if (d < bestDistance) {
                bestDistance = d;
                best = name;
            }
        }
    }
    if (prefixes == 1) return prefixOf;  // cut short: "--simulate-o"
    // Near enough to be a slip of the fingers, not another word.
    const size_t near = std::max<size_t>(1, std::min<size_t>(2, typed.size() / 4));
    return bestDistance <= near ? best : std::string();
}

CommandLine ParseCommandLine(std::span<const std::string> args) {
    CommandLine out;
    AppOptions& o = out.options;
    // (std::any_of over the span: the web build's standard library has no ranges algorithms)
    const bool help = std::any_of(args.begin(), args.end(),
                                  [](const std::string& a) { return a == "--help" || a == "-h"; });
    auto fail = [&](std::string why) {
        if (help) {  // asked for: the help, rather than what is wrong with the rest of the line
            out.options.help = true;
            return out;
        }
        out.error = std::move(why);
        return out;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const OptionSpec* spec = Find(a);
        if (!spec) {
            std::string why = "unknown option " + fm::Quoted(a);
            if (const std::string near = NearestOption(a); !near.empty()) {
                if (a.find('=') != a.npos && a.starts_with(near + "="))
                    why += "; its value goes after a blank: " + near + " " + a.substr(near.size() + 1);
                else
                    why += "; did you mean " + near + "?";
            }
            return fail(why + " (--help lists the options)");
        }
        OptionValue v;
        std::string text;
        if (spec->kind == V::Style) {
            // The style may be left out: only these two words are taken as it.
            if (i + 1 < args.size() && (args[i + 1] == "full" || args[i + 1] == "passive")) text = args[++i];
        } else if (spec->kind != V::None) {
            if (i + 1 >= args.size()) return fail(a + " needs a value");
            text = args[++i];
            if (text.empty() && spec->kind != V::Whole && spec->kind != V::Size)
                return fail(a + " needs a value");
        }
        if (std::string why = Check(*spec, text, v); !why.empty()) return fail(why);
        spec->set(o, v);
    }
    if (o.help) return out;
    if (o.autoplay && !o.script.empty())
        return fail("--autoplay and --script both drive the pointer: give one");
    if (!o.autoplayFrom.empty() && !o.autoplay)
        return fail("--autoplay-from is where the bot starts: give --autoplay");
    if (!o.autoplayFrom.empty() && !o.prefs.empty())
        return fail("--autoplay-from keeps the progress in memory, --prefs in a file: give one");
    if (o.watch && o.mission < 0) return fail("--watch watches the file of --mission N: give both");
    if (o.mission >= 0 && !o.scene.empty())
        return fail("--mission starts its battle from the game's start: give one of --mission and --scene");
    return out;
}

std::string UsageText() {
    std::vector<std::string> items;
    for (const OptionSpec& o : kOptions)
        items.push_back("[" + std::string(o.flag) + (o.value.empty() ? "" : " " + std::string(o.value)) +
                        "]");
    const std::string head = "usage: forward-march ";
    return head + Wrap(items, 100, std::string(head.size(), ' '), head.size()) + "\n";
}

std::string HelpText(size_t columns) {
    constexpr size_t kLeft = 30;  // the option's column, then its help
    std::string out = UsageText() + "\noptions:\n";
    const std::string indent(kLeft, ' ');
    for (const OptionSpec& o : kOptions) {
        std::string cell = "  " + OptionCell(o);
        if (cell.size() + 2 > kLeft) {
            out += cell + "\n" + indent;
        } else {
            cell.resize(kLeft, ' ');
            out += cell;
        }
        out += Wrap(WordsOf(o.help), columns, indent, kLeft) + "\n";
    }
    return out;
}
