#include "soundgen/music.h"

#include <array>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "soundgen/band.h"
#include "soundgen/loop.h"
#include "soundgen/reverb.h"

namespace fm::soundgen {

namespace {

constexpr int kBars = 16;
constexpr int kBeatsPerBar = 4;
constexpr int kRest = 0;

struct Step {
    int midi;  // kRest for silence
    double beats;
};

struct Chord {
    int bassRoot;
    int bassAlt;  // the second bass note of the bar (march: the fifth below)
    std::array<int, 3> triad;
};

// Plays a melody line, checking that it fills the loop exactly (a short line would shift the seam).
template <class Instrument>
void PlayLine(const std::vector<Step>& line, Instrument&& play) {
    double beat = 0.0;
    for (const Step& s : line) {
        if (s.midi != kRest) play(beat, s.beats, s.midi);
        beat += s.beats;
    }
    if (beat != kBars * kBeatsPerBar) throw std::logic_error("melody does not fill the loop");
}

struct Bus {
    const Buffer& dry;
    double send;  // how much of it goes into the room
};

// Sums the dry buses and one room that they all send into; the room runs looped so its tail crosses the seam.
Buffer MixWithRoom(std::initializer_list<Bus> buses, Reverb room) {
    const size_t n = buses.begin()->dry.size();
    Buffer out(n, 0.0), send(n, 0.0);
    for (const Bus& bus : buses) {
        for (size_t i = 0; i < n; ++i) {
            out[i] += bus.dry[i];
            send[i] += bus.send * bus.dry[i];
        }
    }
    const Buffer wet = ProcessLooped(send, [&room](double x) { return room.Process(x); });
    for (size_t i = 0; i < n; ++i) out[i] += wet[i];
    return out;
}

// F major, 120 beats a minute: oom-pah bass and horns under a dotted brass tune, a marching snare.
const std::vector<Step>& MenuMelody() {
    static const std::vector<Step> kLine = {
        // First strain.
        {72, 0.75},
        {69, 0.25},
        {65, 1},
        {69, 1},
        {72, 1},
        {77, 1.5},
        {76, 0.5},
        {74, 1},
        {72, 1},
        {70, 0.75},
        {67, 0.25},
        {64, 1},
        {67, 1},
        {70, 1},
        {69, 1.5},
        {67, 0.5},
        {65, 1},
        {kRest, 1},
        {74, 0.75},
        {70, 0.25},
        {65, 1},
        {70, 1},
        {74, 1},
        {72, 1.5},
        {69, 0.5},
        {65, 1},
        {69, 1},
        {67, 0.75},
        {69, 0.25},
        {70, 1},
        {64, 1},
        {67, 1},
        {65, 2},
        {kRest, 2},
        // Second strain, ending on the dominant that leads back to the top.
        {74, 1},
        {74, 0.5},
        {72, 0.5},
        {70, 1},
        {74, 1},
        {72, 1},
        {69, 0.5},
        {72, 0.5},
        {77, 2},
        {76, 1},
        {74, 0.5},
        {72, 0.5},
        {67, 1},
        {72, 1},
        {69, 1},
        {72, 0.5},
        {69, 0.5},
        {65, 2},
        {70, 0.75},
        {72, 0.25},
        {74, 1},
        {77, 1},
        {74, 1},
        {72, 1.5},
        {69, 0.5},
        {65, 1},
        {69, 1},
        {67, 1},
        {70, 1},
        {76, 1},
        {72, 1},
        {67, 1},
        {70, 0.5},
        {69, 0.5},
        {67, 1},
        {64, 1},
    };
    return kLine;
}

const std::array<Chord, kBars>& MenuChords() {
    static const Chord kF{41, 36, {57, 60, 65}};
    static const Chord kC7{36, 43, {55, 58, 64}};
    static const Chord kBb{46, 41, {58, 62, 65}};
    static const Chord kC{36, 43, {55, 60, 64}};
    static const Chord kFoverC{36, 41, {57, 60, 65}};
    static const std::array<Chord, kBars> kBarsChords = {kF,  kF, kC7, kF, kBb, kF,      kC7, kF,
                                                         kBb, kF, kC,  kF, kBb, kFoverC, kC7, kC7};
    return kBarsChords;
}

// D minor, 150 beats a minute: eighth-note bass, four-on-the-floor kick, sixteenth hats and a tense lead.
const std::vector<Step>& BattleMelody() {
    static const std::vector<Step> kLine = {
        {74, 0.5},  {74, 0.5}, {77, 0.5},  {74, 0.5}, {81, 1},   {79, 0.5}, {77, 0.5}, {76, 0.5}, {77, 0.5},
        {76, 0.5},  {74, 0.5}, {69, 2},    {70, 0.5}, {74, 0.5}, {77, 1},   {76, 0.5}, {74, 0.5}, {72, 1},
        {72, 0.5},  {76, 0.5}, {79, 1},    {77, 0.5}, {76, 0.5}, {72, 1},   {74, 0.5}, {74, 0.5}, {77, 0.5},
        {74, 0.5},  {81, 1},   {82, 0.5},  {81, 0.5}, {79, 0.5}, {77, 0.5}, {76, 0.5}, {77, 0.5}, {74, 2},
        {77, 1},    {74, 0.5}, {77, 0.5},  {82, 1},   {81, 0.5}, {79, 0.5}, {81, 1},   {76, 1},   {73, 1},
        {69, 1},    {67, 0.5}, {70, 0.5},  {74, 1},   {79, 1.5}, {77, 0.5}, {74, 0.5}, {70, 0.5}, {67, 1},
        {kRest, 1}, {67, 0.5}, {69, 0.5},  {69, 0.5}, {74, 0.5}, {77, 1},   {81, 1.5}, {79, 0.5}, {77, 0.5},
        {76, 0.5},  {74, 1},   {kRest, 1}, {74, 0.5}, {76, 0.5}, {77, 1},   {77, 0.5}, {79, 0.5}, {77, 1},
        {74, 1},    {76, 1},   {76, 0.5},  {77, 0.5}, {79, 1},   {76, 1},   {81, 1.5}, {79, 0.5}, {76, 1},
        {73, 1},    {76, 0.5}, {77, 0.5},  {76, 0.5}, {74, 0.5}, {73, 1},   {69, 0.5}, {73, 0.5},
    };
    return kLine;
}

const std::array<Chord, kBars>& BattleChords() {
    static const Chord kDm{38, 50, {57, 62, 65}};
    static const Chord kBb{34, 46, {58, 62, 65}};
    static const Chord kC{36, 48, {55, 60, 64}};
    static const Chord kA{33, 45, {57, 61, 64}};
    static const Chord kGm{43, 55, {55, 58, 62}};
    static const std::array<Chord, kBars> kBarsChords = {kDm, kDm, kBb, kC,  kDm, kDm, kBb, kA,
                                                         kGm, kGm, kDm, kDm, kBb, kC,  kA,  kA};
    return kBarsChords;
}

}  // namespace

Buffer MenuMusic() {
    constexpr double kBpm = 120.0;
    Rng rng(0x4D454E55);  // "MENU"
    Loop melody(kBpm, kBars * kBeatsPerBar), backing(kBpm, kBars * kBeatsPerBar),
        drums(kBpm, kBars * kBeatsPerBar);

    PlayLine(MenuMelody(),
             [&](double beat, double beats, int midi) { band::Brass(melody, beat, beats, midi, 0.85); });

    const auto& chords = MenuChords();
    // Snare sticking of one bar in sixteenths: accents on the beats, light taps between.
    static constexpr std::array<double, 16> kSnare = {1.0, 0, 0, 0.35, 0.7, 0, 0.35, 0.45,
                                                      0.9, 0, 0, 0.35, 0.7, 0, 0.4,  0.4};
    for (int bar = 0; bar < kBars; ++bar) {
        const double b0 = bar * kBeatsPerBar;
        const Chord& c = chords[bar];
        // Oom on one and three, pah on two and four.
        band::Tuba(backing, b0, 0.8, c.bassRoot, 0.9);
        band::Tuba(backing, b0 + 2, 0.8, c.bassAlt, 0.8);
        for (int pah : {1, 3}) {
            for (int n : c.triad) band::HornStab(backing, b0 + pah, 0.4, n, 0.8);
        }
        band::Kick(drums, b0, 0.7, false, rng);
        band::Kick(drums, b0 + 2, 0.6, false, rng);
        band::Kick(drums, b0 + 1, 0.25, false, rng);
        band::Kick(drums, b0 + 3, 0.25, false, rng);
        const bool roll = bar % 8 == 7;
        for (int s = 0; s < 16; ++s) {
            if (roll && s >= 8) break;
            if (kSnare[s] > 0) band::Snare(drums, b0 + s * 0.25, 0.6 * kSnare[s], false, rng);
        }
        if (roll) {
            // A swelling roll in thirty-seconds over the last two beats leads into the next strain.
            for (int r = 0; r < 16; ++r) band::Snare(drums, b0 + 2 + r * 0.125, 0.2 + 0.035 * r, false, rng);
        }
        if (bar % 4 == 0) band::Cymbal(drums, b0, bar % 8 == 0 ? 0.8 : 0.5, rng);
    }

    return MixWithRoom({{melody.Data(), 0.35}, {backing.Data(), 0.25}, {drums.Data(), 0.2}},
                       Reverb(1.3, 0.82, 4500.0));
}

Buffer BattleMusic() {
    constexpr double kBpm = 150.0;
    Rng rng(0x42415454);  // "BATT"
    Loop lead(kBpm, kBars * kBeatsPerBar), backing(kBpm, kBars * kBeatsPerBar),
        drums(kBpm, kBars * kBeatsPerBar);

    PlayLine(BattleMelody(),
             [&](double beat, double beats, int midi) { band::Lead(lead, beat, beats, midi, 0.9); });

    const auto& chords = BattleChords();
    for (int bar = 0; bar < kBars; ++bar) {
        const double b0 = bar * kBeatsPerBar;
        const Chord& c = chords[bar];
        // Driving eighths, jumping the octave on the offbeat of two and four.
        for (int e = 0; e < 8; ++e) {
            const int note = (e == 3 || e == 7) ? c.bassAlt : c.bassRoot;
            band::DriveBass(backing, b0 + e * 0.5, 0.42, note, e % 2 == 0 ? 1.0 : 0.8);
        }
        for (int n : c.triad) band::Strings(backing, b0, 4.0, n, 1.0);
        static constexpr std::array<int, 4> kArp = {0, 1, 2, 1};
        for (int s = 0; s < 16; ++s) {
            band::Pluck(backing, b0 + s * 0.25, c.triad[kArp[s % 4]] + 12, s % 4 == 0 ? 1.0 : 0.7);
        }

        const bool fill = bar % 8 == 7;
        const int steps = fill ? 12 : 16;
        for (int s = 0; s < steps; ++s) {
            const double at = b0 + s * 0.25;
            if (s % 4 == 0 || s == 10) band::Kick(drums, at, s % 4 == 0 ? 1.0 : 0.7, true, rng);
            if (s == 4 || s == 12) band::Snare(drums, at, 1.0, true, rng);
            if (s == 7 || s == 15) band::Snare(drums, at, 0.25, true, rng);
            const bool open = s == 14 && bar % 2 == 1;
            band::HiHat(drums, at, s % 2 == 0 ? 0.55 : (s % 4 == 2 ? 0.8 : 0.35), open, rng);
        }
        if (fill) {
            // Toms tumbling down over the last beat into the crash at the top of the next phrase.
            static constexpr std::array<double, 4> kToms = {196.0, 147.0, 110.0, 82.0};
            for (int s = 0; s < 4; ++s) band::Tom(drums, b0 + 3 + s * 0.25, 0.9, kToms[s]);
            band::Snare(drums, b0 + 3.75, 0.7, true, rng);
        }
        if (bar % 8 == 0) band::Cymbal(drums, b0, 1.0, rng);
    }

    // The lead gets a dotted-eighth echo, looped like the room.
    const int echoDelay = static_cast<int>(std::lround(lead.Seconds(0.75) * kSampleRate));
    Buffer echoLine(echoDelay, 0.0);
    size_t echoPos = 0;
    OnePoleLowpass echoTone(2500.0);
    const Buffer withEcho = ProcessLooped(lead.Data(), [&](double x) {
        const double delayed = echoLine[echoPos];
        echoLine[echoPos] = x + 0.35 * echoTone.Process(delayed);
        echoPos = (echoPos + 1) % echoLine.size();
        return x + 0.3 * delayed;
    });
    return MixWithRoom({{withEcho, 0.25}, {backing.Data(), 0.2}, {drums.Data(), 0.12}},
                       Reverb(1.0, 0.78, 5000.0));
}

Buffer OutcomeCall(int which) {
    constexpr double kBpm = 132.0;
    // Long enough that nothing rings past the end, so the clip never wraps round.
    Loop brass(kBpm, 9), drums(kBpm, 9);
    Rng rng(0x43414C4C + static_cast<uint64_t>(which));  // "CALL"
    if (which == 0) {
        const int rise[] = {60, 64, 67, 72};  // C E G C, then the held top note
        for (int i = 0; i < 4; ++i) {
            band::Brass(brass, i * 0.5, 0.45, rise[i], 0.9);
            band::Brass(brass, i * 0.5, 0.45, rise[i] - 12, 0.5);
        }
        band::Brass(brass, 2.0, 2.5, 76, 1.0);
        band::Brass(brass, 2.0, 2.5, 72, 0.7);
        band::Brass(brass, 2.0, 2.5, 67, 0.6);
        band::Tuba(brass, 2.0, 2.0, 48, 0.9);
        for (int r = 0; r < 12; ++r) band::Snare(drums, r * 0.125 + 0.5, 0.25 + 0.04 * r, true, rng);
        band::Kick(drums, 2.0, 1.0, true, rng);
        band::Cymbal(drums, 2.0, 0.9, rng);
    } else if (which == 1) {
        const int fall[] = {67, 63, 62, 60};  // G E-flat D C: minor, sinking
        const double at[] = {0, 0.75, 1.5, 2.25};
        for (int i = 0; i < 4; ++i) band::Brass(brass, at[i], i == 3 ? 2.0 : 0.7, fall[i], 0.75);
        band::Tuba(brass, 2.25, 2.0, 36, 0.9);
        band::Tom(drums, 2.25, 1.0, 73.0);
        band::Tom(drums, 2.75, 0.6, 65.0);
    } else {
        band::Brass(brass, 0.0, 0.9, 67, 0.7);
        band::Brass(brass, 1.0, 1.6, 60, 0.7);
        band::Snare(drums, 0.0, 0.4, false, rng);
        band::Snare(drums, 1.0, 0.4, false, rng);
    }
    Buffer out = brass.Data();
    const Buffer& d = drums.Data();
    for (size_t i = 0; i < out.size(); ++i) out[i] += 0.8 * d[i];
    Reverb room(1.1, 0.8, 4500.0);
    for (double& v : out) v += 0.25 * room.Process(v);
    // Trimmed after the last sound has died away.
    size_t end = out.size();
    while (end > 0 && std::abs(out[end - 1]) < 1e-4) --end;
    out.resize(end);
    return out;
}

}  // namespace fm::soundgen
