// Checks the clips the synthesizer writes at build time: format, length, even loudness, no clipping, clean
// edges, seamless music, the character of the sounds that are told apart by it, and a repeatable generator.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "audio/sound_files.h"
#include "clip_measures.h"
#include "temp_dir.h"
#include "wav_reader.h"

namespace fm::soundtest {
namespace {

namespace fs = std::filesystem;

enum class Kind { Music, Effect };

struct ClipCase {
    const char* file;  // kSoundFiles at its place in the table
    Kind kind;
    double minSeconds;
    double maxSeconds;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.file;
}

// What each clip of the sound manager's list must be, in sound-id order.
const std::vector<ClipCase> kClips = [] {
    std::vector<ClipCase> clips = {
        {nullptr, Kind::Music, 20.0, 60.0},  {nullptr, Kind::Music, 20.0, 60.0},
        {nullptr, Kind::Effect, 0.15, 0.6},  {nullptr, Kind::Effect, 0.02, 0.15},
        {nullptr, Kind::Effect, 0.15, 0.8},  {nullptr, Kind::Effect, 0.15, 0.8},
        {nullptr, Kind::Effect, 0.15, 0.8},  {nullptr, Kind::Effect, 0.15, 0.8},
        {nullptr, Kind::Effect, 0.35, 1.2},  {nullptr, Kind::Effect, 0.35, 1.2},
        {nullptr, Kind::Effect, 0.25, 0.8},  {nullptr, Kind::Effect, 0.6, 2.0},
        {nullptr, Kind::Effect, 1.0, 3.0},   {nullptr, Kind::Effect, 0.2, 0.7},
        {nullptr, Kind::Effect, 0.08, 0.25},  // played once per shot
        {nullptr, Kind::Effect, 0.3, 1.0},   {nullptr, Kind::Effect, 0.2, 0.8},
        {nullptr, Kind::Effect, 1.0, 3.0},   {nullptr, Kind::Effect, 0.3, 1.0},
        {nullptr, Kind::Effect, 0.3, 1.0},   {nullptr, Kind::Effect, 0.3, 1.0},
        {nullptr, Kind::Effect, 1.5, 4.0},  // the report's calls: won, lost, left
        {nullptr, Kind::Effect, 1.5, 4.0},   {nullptr, Kind::Effect, 1.0, 3.0},
    };
    for (size_t id = 0; id < clips.size() && id < kSoundFiles.size(); ++id) clips[id].file = kSoundFiles[id];
    return clips;
}();

// Effects sit together in one band; music sits below it so that shots stay on top.
constexpr double kEffectLoudestDb = -16.5;
constexpr double kEffectQuietestDb = -19.5;
constexpr double kMusicLoudestDb = -20.0;
constexpr double kMusicQuietestDb = -23.0;
constexpr int kPeakLimit = 30935;  // -0.5 dBFS

fs::path SoundDir() {
    return FM_SOUND_DIR;
}

WavFile Load(const fs::path& path) {
    WavFile wav;
    std::string why;
    EXPECT_TRUE(ReadWav(path, wav, why)) << path << ": " << why;
    return wav;
}

std::vector<double> LoadUnit(const char* file) {
    return ToUnit(Load(SoundDir() / file));
}

double Seconds(const std::vector<double>& x) {
    return static_cast<double>(x.size()) / kRate;
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh, empty folder for one test, removed again when the test ends.
// A path of the test's own that does not exist yet (the generator makes the folder), in a folder that
// goes with the object.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& name) : path_(dir_.path / name) {}
    const fs::path& path() const { return path_; }

  private:
    TempDir dir_{"fm_sound"};
    fs::path path_;
};

// Runs the generator with `args`; returns its exit status and fills `errors` with what it printed there.
int RunGenerator(const std::string& args, const fs::path& errorFile, std::string& errors) {
    const std::string command =
        std::string("\"") + FM_SOUNDGEN_PATH + "\" " + args + " 2>\"" + errorFile.string() + "\"";
    const int status = std::system(command.c_str());
    errors = Bytes(errorFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---- Every clip ----

class ClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipTest, IsMono16BitPcmAt44100) {
    const WavFile wav = Load(SoundDir() / GetParam().file);
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.sampleRate, 44100);
    EXPECT_FALSE(wav.samples.empty());
}

TEST_P(ClipTest, LengthIsInRange) {
    const double seconds = Seconds(LoadUnit(GetParam().file));
    EXPECT_GE(seconds, GetParam().minSeconds);
    EXPECT_LE(seconds, GetParam().maxSeconds);
}

TEST_P(ClipTest, LoudnessIsInItsBand) {
    const double db = LoudnessDb(LoadUnit(GetParam().file));
    if (GetParam().kind == Kind::Music) {
        EXPECT_GE(db, kMusicQuietestDb);
        EXPECT_LE(db, kMusicLoudestDb);
    } else {
        EXPECT_GE(db, kEffectQuietestDb);
        EXPECT_LE(db, kEffectLoudestDb);
    }
}

TEST_P(ClipTest, NeverClips) {
    const WavFile wav = Load(SoundDir() / GetParam().file);
    int peak = 0;
    for (int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LE(peak, kPeakLimit) << "peak above -0.5 dBFS";
}

TEST_P(ClipTest, EdgesMakeNoClick) {
    const std::vector<double> x = LoadUnit(GetParam().file);
    ASSERT_GT(x.size(), 2u);
    if (GetParam().kind == Kind::Effect) {
        // Effects fade in and out: they start and stop at silence.
        EXPECT_LT(std::abs(x.front()), 0.002);
        EXPECT_LT(std::abs(x.back()), 0.002);
        return;
    }
    // Music loops: from the last sample to the first is a step like those just before it (a note cut off
    // at the end, or one missing its ringing tail at the start, stands out as a larger one)...
    double recentStep = 0.0;
    for (size_t i = x.size() - kRate / 500; i < x.size(); ++i) {
        recentStep = std::max(recentStep, std::abs(x[i] - x[i - 1]));
    }
    const double seamStep = std::abs(x.front() - x.back());
    EXPECT_LT(seamStep, 0.1);
    EXPECT_LE(seamStep, 1.25 * recentStep);
    // ...and the music plays on through the seam instead of fading out and in around it.
    const size_t edge = kRate / 20;
    const std::vector<double> head(x.begin(), x.begin() + edge), tail(x.end() - edge, x.end());
    const double whole = LoudnessDb(x);
    EXPECT_GT(LoudnessDb(head), whole - 12.0);
    EXPECT_GT(LoudnessDb(tail), whole - 12.0);
}

INSTANTIATE_TEST_SUITE_P(
    AllClips, ClipTest, ::testing::ValuesIn(kClips), [](const ::testing::TestParamInfo<ClipCase>& param) {
        std::string name = fs::path(param.param.file).stem().string();
        name.erase(std::remove_if(name.begin(), name.end(),
                                  [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
                   name.end());
        return "Clip" + name;
    });

// ---- What tells the sounds apart ----

TEST(SoundCharacter, PistolsGrowHeavierWithLevel) {
    const char* pistols[] = {"04_pistol_0.wav", "05_pistol_1.wav", "06_pistol_2.wav", "07_pistol_3.wav"};
    double lastLow = 0.0, lastRing = 0.0;
    for (const char* file : pistols) {
        const std::vector<double> x = LoadUnit(file);
        const double low = LowShare(x);
        const double ring = RingSeconds(x);
        EXPECT_GT(low, lastLow) << file << " has no more low end than the pistol before it";
        EXPECT_GT(ring, lastRing) << file << " rings no longer than the pistol before it";
        lastLow = low;
        lastRing = ring;
    }
}

TEST(SoundCharacter, HeroGrenadeIsBiggerAndDeeperThanEnemyGrenade) {
    const std::vector<double> enemy = LoadUnit("12_explosion.wav");
    const std::vector<double> hero = LoadUnit("17_hero_grenade_explosion.wav");
    EXPECT_GT(LowShare(hero), LowShare(enemy));
    EXPECT_GT(RingSeconds(hero), RingSeconds(enemy));
    // Both are booms: most of their energy is low.
    EXPECT_GT(LowShare(enemy), 0.3);
}

TEST(SoundCharacter, RifleRingsLongerThanAnyPistol) {
    const double rifle = RingSeconds(LoadUnit("11_rifle.wav"));
    EXPECT_GT(rifle, RingSeconds(LoadUnit("07_pistol_3.wav")));
}

TEST(SoundCharacter, DeathCriesAreVoicedFallingAndDifferent) {
    std::vector<double> startPitch;
    for (const char* file : {"08_death_cry_1.wav", "09_death_cry_2.wav"}) {
        const std::vector<double> x = LoadUnit(file);
        const double length = Seconds(x);
        double earlyClarity = 0.0, lateClarity = 0.0;
        const double early = PitchHz(x, 0.2 * length, earlyClarity);
        const double late = PitchHz(x, 0.7 * length, lateClarity);
        // A voice: clearly periodic, in the range of a shout...
        EXPECT_GT(earlyClarity, 0.4) << file;
        EXPECT_GT(lateClarity, 0.4) << file;
        EXPECT_GT(early, 120.0) << file;
        EXPECT_LT(early, 500.0) << file;
        // ...that falls as the cry dies away.
        EXPECT_LT(late, 0.85 * early) << file;
        startPitch.push_back(early);
    }
    EXPECT_GT(std::abs(startPitch[0] - startPitch[1]), 0.1 * startPitch[0]) << "the two cries start alike";
}

TEST(SoundCharacter, HitsAreCountable) {
    struct HitCase {
        const char* file;
        size_t fewest;
        size_t most;
    };
    const HitCase cases[] = {
        {"10_reload.wav", 2, 2},        // a double click
        {"15_dog_released.wav", 2, 3},  // a couple of barks
        {"14_machine_gun_shot.wav", 1, 1}, {"18_enemy_mg_1.wav", 3, 5},
        {"19_enemy_mg_2.wav", 3, 5},       {"20_enemy_mg_3.wav", 3, 5},
    };
    for (const HitCase& c : cases) {
        const size_t hits = HitTimes(LoadUnit(c.file)).size();
        EXPECT_GE(hits, c.fewest) << c.file;
        EXPECT_LE(hits, c.most) << c.file;
    }
}

TEST(SoundCharacter, EnemyMachineGunsFireAtDifferentRates) {
    std::vector<double> spacing;
    for (const char* file : {"18_enemy_mg_1.wav", "19_enemy_mg_2.wav", "20_enemy_mg_3.wav"}) {
        const std::vector<double> hits = HitTimes(LoadUnit(file));
        ASSERT_GE(hits.size(), 2u) << file;
        spacing.push_back((hits.back() - hits.front()) / static_cast<double>(hits.size() - 1));
    }
    for (size_t i = 0; i < spacing.size(); ++i) {
        for (size_t j = i + 1; j < spacing.size(); ++j) {
            EXPECT_GT(std::abs(spacing[i] - spacing[j]), 0.1 * std::min(spacing[i], spacing[j]))
                << "guns " << i + 1 << " and " << j + 1 << " fire at the same rate";
        }
    }
}

// ---- The generator ----

TEST(SoundGenerator, WritesTheSameBytesEveryRun) {
    const ScratchDir first("first"), second("second");
    std::string errors;
    ASSERT_EQ(RunGenerator("\"" + first.path().string() + "\"", second.path().string() + ".err", errors), 0)
        << errors;
    ASSERT_EQ(RunGenerator("\"" + second.path().string() + "\"", second.path().string() + ".err", errors), 0)
        << errors;
    fs::remove(second.path().string() + ".err");

    // Exactly the list, with no temporary files left behind.
    std::set<std::string> expected, written;
    for (const ClipCase& c : kClips) expected.insert(c.file);
    for (const auto& entry : fs::directory_iterator(first.path()))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, expected);

    for (const ClipCase& c : kClips) {
        const std::string a = Bytes(first.path() / c.file);
        EXPECT_FALSE(a.empty()) << c.file;
        EXPECT_TRUE(a == Bytes(second.path() / c.file)) << c.file << " differs between two runs";
        EXPECT_TRUE(a == Bytes(SoundDir() / c.file)) << c.file << " differs from the build's copy";
    }
}

TEST(SoundGenerator, FailsWithAMessageWhenItCannotWrite) {
    const ScratchDir scratch("bad");
    fs::create_directories(scratch.path());
    const fs::path blocker = scratch.path() / "a_file";
    std::ofstream(blocker) << "not a folder";
    const fs::path errorFile = scratch.path() / "stderr.txt";

    struct BadRun {
        const char* what;
        std::string args;
    };
    const BadRun runs[] = {
        {"no output folder given", ""},
        {"two output folders given",
         "\"" + scratch.path().string() + "/x\" \"" + scratch.path().string() + "/y\""},
        {"output folder is a file", "\"" + blocker.string() + "\""},
        {"output folder inside a file", "\"" + (blocker / "sounds").string() + "\""},
    };
    for (const BadRun& run : runs) {
        std::string errors;
        EXPECT_NE(RunGenerator(run.args, errorFile, errors), 0) << run.what;
        EXPECT_NE(errors.find("fm_soundgen"), std::string::npos)
            << run.what << ": says nothing useful: " << errors;
    }
}

}  // namespace
}  // namespace fm::soundtest
