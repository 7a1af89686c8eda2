#include "soundgen/effects.h"

#include <array>
#include <initializer_list>

#include "soundgen/reverb.h"

namespace fm::soundgen {

namespace {

// ---- Shared pieces ----

// One gunshot: a broadband crack, the muzzle blast (noise whose lowpass falls as it dies) and a low punch
// (a sine falling in pitch). Heavier guns have a duller blast and a deeper, longer punch.
struct ShotShape {
    double crack, crackTau, crackHighpass;
    double blast, blastTau, blastFromHz, blastToHz;
    double punch, punchFromHz, punchToHz, punchTau;
};

void AddShot(Buffer& out, int at, const ShotShape& s, Rng& rng) {
    const double length = 8.0 * std::max(s.blastTau, s.punchTau) + 0.01;
    OnePoleHighpass crackFilter(s.crackHighpass);
    Svf blastFilter;
    Oscillator punch(0.0);
    const int n = ToSamples(length);
    for (int i = 0; i < n && at + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i % 8 == 0) blastFilter.Set(Glide(t, s.blastFromHz, s.blastToHz, 1.5 * s.blastTau), 0.7);
        const double crack = s.crack * AttackDecay(t, 0.0002, s.crackTau) * crackFilter.Process(rng.Noise());
        const double blast = s.blast * AttackDecay(t, 0.0006, s.blastTau) * blastFilter.Low(rng.Noise());
        const double low = punch.Sine(Glide(t, s.punchFromHz, s.punchToHz, 0.012));
        const double thump = s.punch * AttackDecay(t, 0.0008, s.punchTau) * low;
        const double fade = 1.0 - SmoothStep(t, 0.8 * length, length);
        out[at + i] += fade * (crack + blast + thump);
    }
}

// A resonance of a metal part: frequency, level and ring time.
struct Mode {
    double hz, level, tau;
};

// A mechanical click: a short filtered noise tick, the ringing of the part and an optional low knock.
void AddClick(Buffer& out, double atSeconds, double level, std::initializer_list<Mode> modes, double tickHz,
              double knockHz, double knockLevel, double length, Rng& rng) {
    const int at = ToSamples(atSeconds);
    Svf tick(tickHz, 1.2);
    std::array<Oscillator, 6> ring;
    for (Oscillator& o : ring) o = Oscillator(rng.Unit());
    Oscillator knock(0.0);
    const int n = ToSamples(length);
    for (int i = 0; i < n && at + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double sum = tick.Band(rng.Noise()) * AttackDecay(t, 0.0002, 0.0025);
        size_t k = 0;
        for (const Mode& m : modes) {
            if (k >= ring.size()) break;
            sum += m.level * AttackDecay(t, 0.0003, m.tau) * ring[k++].Sine(m.hz);
        }
        if (knockLevel > 0.0) {
            sum += knockLevel * AttackDecay(t, 0.001, 0.012) *
                   knock.Sine(Glide(t, 1.6 * knockHz, knockHz, 0.006));
        }
        out[at + i] += level * (1.0 - SmoothStep(t, 0.75 * length, length)) * sum;
    }
}

// Adds a room to a dry clip in place.
// Band-passed noise from the start of `out` whose centre sweeps from `fromHz` up by `spanHz` over `length`
// seconds, faded in over `fadeIn` and out from `fadeOutAt`: a bolt sliding home, a pin scraping out.
void AddNoiseSweep(Buffer& out, double length, double fromHz, double spanHz, double q, double fadeIn,
                   double fadeOutAt, double gain, Rng& rng) {
    Svf band;
    for (int i = 0; i < ToSamples(length); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i % 8 == 0) band.Set(fromHz + spanHz * t / length, q);
        const double shape = SmoothStep(t, 0.0, fadeIn) * (1.0 - SmoothStep(t, fadeOutAt, length));
        out[i] += gain * shape * band.Band(rng.Noise());
    }
}

void AddRoom(Buffer& x, double size, double feedback, double dampingHz, double wet) {
    Reverb room(size, feedback, dampingHz);
    for (double& v : x) v += wet * room.Process(v);
}

// A distinct echo off something far away (a wall, a hill), each repeat darker.
void AddEcho(Buffer& x, double delaySeconds, double feedback, double toneHz) {
    const int d = ToSamples(delaySeconds);
    OnePoleLowpass tone(toneHz);
    for (size_t i = static_cast<size_t>(d); i < x.size(); ++i) x[i] += feedback * tone.Process(x[i - d]);
}

// Slowly wandering noise, about ±1: the roll of a rumble, the wobble of a voice.
class Wander {
  public:
    explicit Wander(double hz)
        : smooth_(hz), gain_(std::sqrt(3.0 * 2.0 / (1.0 - std::exp(-kTwoPi * hz / kSampleRate)))) {}
    double Next(Rng& rng) { return std::clamp(gain_ * smooth_.Process(rng.Noise()), -1.5, 1.5); }

  private:
    OnePoleLowpass smooth_;
    double gain_;
};

// ---- Explosions ----

struct BoomShape {
    double length;
    double boom, boomFromHz, boomToHz, boomTau;  // the pressure wave: a deep falling sine
    double whumpHz, whumpTau;                    // the chest thump: dark noise
    double rumbleFromHz, rumbleToHz, rumbleTau;  // the rolling rumble after it
    double blastTau;                             // the first bright burst
    double roomSize, roomFeedback;
};

Buffer Boom(const BoomShape& b, uint64_t seed) {
    Rng rng(seed);
    Buffer out(ToSamples(b.length));
    Svf blastFilter, rumbleFilter, whumpFilter(b.whumpHz, 0.7);
    Svf crackleFilter(3000.0, 0.8);  // grit and pebbles, not hiss
    Oscillator boom(0.0);
    Wander roll(5.0);
    double crackle = 0.0;
    const double crackleFall = std::exp(-1.0 / (0.004 * kSampleRate));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i % 8 == 0) {
            blastFilter.Set(Glide(t, 5000.0, 350.0, 0.05), 0.7);
            rumbleFilter.Set(Glide(t, b.rumbleFromHz, b.rumbleToHz, 0.7 * b.rumbleTau), 0.8);
        }
        const double blast = AttackDecay(t, 0.001, b.blastTau) * blastFilter.Low(rng.Noise());
        // Saturation adds the overtones that let the boom be heard on small speakers.
        const double low = Saturate(1.4 * boom.Sine(Glide(t, b.boomFromHz, b.boomToHz, 0.15)), 1.5);
        const double pressure = b.boom * AttackDecay(t, 0.003, b.boomTau) * low;
        const double whump = AttackDecay(t, 0.004, b.whumpTau) * whumpFilter.Low(rng.Noise());
        const double rolling = 0.75 + 0.25 * roll.Next(rng);
        const double rumble = AttackDecay(t, 0.015, b.rumbleTau) * rolling * rumbleFilter.Low(rng.Noise());
        // Debris: sparse crackles, thinning out as the blast settles.
        if (rng.Unit() < 90.0 / kSampleRate * std::exp(-t / 0.35)) crackle = rng.Range(0.3, 1.0);
        crackle *= crackleFall;
        const double debris = crackle * crackleFilter.Band(rng.Noise());
        out[i] = 0.9 * blast + pressure + 1.6 * whump + 1.2 * rumble + 0.35 * debris;
    }
    AddRoom(out, b.roomSize, b.roomFeedback, 2500.0, 0.25);
    return out;
}

// ---- Voices ----

struct CryShape {
    double length;
    double f0Start, f0Peak, f0End;
    double attack;
    std::array<double, 3> formantsFrom, formantsTo;
    double rough;   // growl from a subharmonic, growing towards the end
    double breath;  // aspiration noise in the source
};

// A voiced cry: a buzzy glottal source falling in pitch, shaped by three vowel formants that glide from one
// vowel to another.
Buffer Cry(const CryShape& c, uint64_t seed) {
    Rng rng(seed);
    Buffer out(ToSamples(c.length));
    Oscillator glottis(0.0), subharmonic(0.0);
    OnePoleLowpass tilt(2800.0);
    Wander wobble(9.0), jitter(60.0);
    std::array<Svf, 3> formant;
    static constexpr std::array<double, 3> kQ = {7.0, 9.0, 12.0};
    static constexpr std::array<double, 3> kLevel = {1.0, 0.6, 0.3};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double u = t / c.length;
        const double rise = SmoothStep(t, 0.0, 0.05);
        const double fall = SmoothStep(t, 0.05, c.length);
        double f0 = c.f0Start + (c.f0Peak - c.f0Start) * rise;
        f0 *= std::pow(c.f0End / c.f0Peak, fall);
        f0 *= 1.0 + 0.03 * wobble.Next(rng) + 0.01 * jitter.Next(rng);
        if (i % 16 == 0) {
            const double morph = SmoothStep(u, 0.1, 0.9);
            for (size_t k = 0; k < formant.size(); ++k) {
                formant[k].Set(c.formantsFrom[k] + (c.formantsTo[k] - c.formantsFrom[k]) * morph, kQ[k]);
            }
        }
        double source = tilt.Process(glottis.Saw(f0)) + c.breath * rng.Noise();
        const double growl = c.rough * (0.3 + 0.7 * u);
        source *= 1.0 - growl * (0.5 + 0.5 * subharmonic.Sine(0.5 * f0));
        double voice = 0.04 * source;
        for (size_t k = 0; k < formant.size(); ++k) voice += kLevel[k] * formant[k].Band(source);
        const double envelope =
            SmoothStep(t, 0.0, c.attack) * (1.0 - SmoothStep(t, 0.5 * c.length, c.length)) * (1.0 - 0.3 * u);
        out[i] = envelope * Saturate(1.5 * voice, 1.3);
    }
    AddRoom(out, 0.8, 0.65, 4000.0, 0.12);
    return out;
}

// One bark: pitch jumps up and falls, the mouth opens and closes ("wuff"), harsh and breathy.
void AddBark(Buffer& out, double atSeconds, double pitch, Rng& rng) {
    const int at = ToSamples(atSeconds);
    const double length = 0.17;
    Oscillator source(0.0);
    Wander jitter(80.0);
    std::array<Svf, 3> formant;
    static constexpr std::array<double, 3> kQ = {5.0, 6.0, 8.0};
    static constexpr std::array<double, 3> kLevel = {1.0, 0.7, 0.35};
    const int n = ToSamples(length);
    for (int i = 0; i < n && at + i < static_cast<int>(out.size()); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double up = 0.7 + 0.3 * SmoothStep(t, 0.0, 0.02);
        const double f0 =
            pitch * up * Glide(std::max(0.0, t - 0.02), 1.0, 0.6, 0.07) * (1.0 + 0.02 * jitter.Next(rng));
        const double open = SmoothStep(t, 0.0, 0.03) * (1.0 - 0.6 * SmoothStep(t, 0.06, 0.15));
        if (i % 16 == 0) {
            formant[0].Set(450.0 + 550.0 * open, kQ[0]);
            formant[1].Set(1100.0 + 800.0 * open, kQ[1]);
            formant[2].Set(2700.0, kQ[2]);
        }
        const double raw = 0.7 * source.Saw(f0) + 0.35 * rng.Noise();
        double voice = 0.05 * raw;
        for (size_t k = 0; k < formant.size(); ++k) voice += kLevel[k] * formant[k].Band(raw);
        const double envelope = SmoothStep(t, 0.0, 0.008) * (t < 0.05 ? 1.0 : std::exp(-(t - 0.05) / 0.035)) *
                                (1.0 - SmoothStep(t, 0.8 * length, length));
        out[at + i] += envelope * Saturate(2.0 * voice, 1.5);
    }
}

// ---- Machine guns ----

struct BurstShape {
    int shots;
    double interval;
    ShotShape shot;
    double length;
};

Buffer Burst(const BurstShape& b, uint64_t seed) {
    Rng rng(seed);
    Buffer out(ToSamples(b.length));
    for (int k = 0; k < b.shots; ++k) {
        // No two rounds sound quite alike.
        ShotShape s = b.shot;
        s.crack *= rng.Range(0.85, 1.0);
        s.blast *= rng.Range(0.85, 1.0);
        s.blastFromHz *= rng.Range(0.9, 1.1);
        s.punchFromHz *= rng.Range(0.95, 1.05);
        AddShot(out, ToSamples(0.002 + k * b.interval), s, rng);
    }
    AddRoom(out, 1.1, 0.74, 3500.0, 0.15);
    return out;
}

}  // namespace

Buffer KnifeThrow() {
    Rng rng(2);
    Buffer out(ToSamples(0.38));
    Svf air;
    OnePoleHighpass hiss(5000.0);
    const double pass = 0.13;  // the blade is closest here
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double swell = t < pass ? SmoothStep(t, 0.0, pass) : 1.0 - SmoothStep(t, pass, 0.36);
        // The blade turning over: whup, whup.
        const double turn = std::sin(kPi * 13.0 * t);
        const double spin = 0.5 + 0.5 * turn * turn;
        // Higher while it comes near, dropping as it flies off.
        const double centre = t < pass ? 900.0 + 2900.0 * swell : 1400.0 + 2400.0 * swell;
        if (i % 8 == 0) air.Set(centre, 2.2);
        const double noise = rng.Noise();
        out[i] = swell * spin * (air.Band(noise) + 0.25 * hiss.Process(noise));
    }
    return out;
}

Buffer ButtonClick() {
    Rng rng(3);
    Buffer out(ToSamples(0.06));
    OnePoleHighpass tickFilter(3000.0);
    Oscillator high(0.0), higher(0.0), low(0.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double tick = tickFilter.Process(rng.Noise()) * AttackDecay(t, 0.0002, 0.0012);
        const double body = 0.6 * high.Sine(1850.0) * AttackDecay(t, 0.0003, 0.005) +
                            0.35 * higher.Sine(3500.0) * AttackDecay(t, 0.0003, 0.003) +
                            0.4 * low.Sine(620.0) * AttackDecay(t, 0.0005, 0.007);
        out[i] = 0.8 * tick + body;
    }
    return out;
}

Buffer PistolShot(int weight) {
    static constexpr std::array<ShotShape, 4> kShapes = {{
        {0.9, 0.0025, 2500.0, 0.8, 0.011, 7000.0, 1600.0, 0.3, 280.0, 120.0, 0.018},
        {0.85, 0.003, 2000.0, 0.9, 0.015, 6000.0, 1300.0, 0.55, 230.0, 95.0, 0.028},
        {0.8, 0.0035, 1600.0, 1.0, 0.021, 5000.0, 950.0, 0.85, 190.0, 75.0, 0.042},
        {0.75, 0.004, 1200.0, 1.0, 0.028, 4200.0, 700.0, 1.15, 160.0, 55.0, 0.065},
    }};
    static constexpr std::array<double, 4> kLength = {0.3, 0.38, 0.48, 0.62};
    static constexpr std::array<double, 4> kRoomSize = {0.8, 0.9, 1.05, 1.2};
    static constexpr std::array<double, 4> kRoomFeedback = {0.68, 0.72, 0.75, 0.78};
    const size_t w = static_cast<size_t>(std::clamp(weight, 0, 3));
    Rng rng(40 + w);
    Buffer out(ToSamples(kLength[w]));
    AddShot(out, ToSamples(0.002), kShapes[w], rng);
    AddRoom(out, kRoomSize[w], kRoomFeedback[w], 3500.0, 0.16 + 0.02 * w);
    return out;
}

Buffer DeathCry(int which) {
    static const CryShape kArgh{
        0.8, 250.0, 330.0, 140.0, 0.03, {800.0, 1250.0, 2600.0}, {650.0, 1100.0, 2450.0}, 0.35, 0.12};
    static const CryShape kUgh{
        0.6, 200.0, 250.0, 105.0, 0.015, {520.0, 900.0, 2400.0}, {760.0, 1200.0, 2500.0}, 0.55, 0.18};
    return which == 0 ? Cry(kArgh, 8) : Cry(kUgh, 9);
}

Buffer Reload() {
    Rng rng(10);
    Buffer out(ToSamples(0.5));
    // The magazine seats...
    AddClick(out, 0.02, 0.8, {{2100.0, 0.5, 0.02}, {3300.0, 0.35, 0.015}, {5200.0, 0.25, 0.01}}, 3500.0,
             220.0, 0.5, 0.12, rng);
    // ...the slide is drawn back...
    Svf scrape(2400.0, 1.5);
    for (int i = ToSamples(0.09); i < ToSamples(0.21); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double shape = SmoothStep(t, 0.09, 0.12) * (1.0 - SmoothStep(t, 0.18, 0.21));
        out[i] += 0.12 * shape * scrape.Band(rng.Noise());
    }
    // ...and snaps forward.
    AddClick(out, 0.26, 1.0,
             {{1500.0, 0.5, 0.025}, {2700.0, 0.4, 0.02}, {4300.0, 0.3, 0.012}, {6100.0, 0.2, 0.008}}, 2800.0,
             160.0, 0.8, 0.14, rng);
    AddRoom(out, 0.6, 0.6, 5000.0, 0.1);
    return out;
}

Buffer RifleShot() {
    Rng rng(11);
    Buffer out(ToSamples(1.4));
    // The supersonic snap: one sharp cycle ahead of the muzzle blast.
    const int snap = ToSamples(0.0006);
    for (int i = 0; i < snap; ++i) out[i] += 0.9 * std::sin(kTwoPi * i / snap);
    const ShotShape rifle{1.3, 0.0018, 3500.0, 0.75, 0.016, 9000.0, 1800.0, 0.45, 220.0, 85.0, 0.03};
    AddShot(out, ToSamples(0.003), rifle, rng);
    AddEcho(out, 0.13, 0.32, 2200.0);
    AddRoom(out, 1.7, 0.84, 3500.0, 0.3);
    return out;
}

Buffer Explosion() {
    return Boom({1.8, 0.5, 110.0, 42.0, 0.25, 300.0, 0.2, 1000.0, 180.0, 0.45, 0.08, 1.5, 0.8}, 12);
}

Buffer MachineGunPutAway() {
    Rng rng(13);
    Buffer out(ToSamples(0.42));
    // The bolt slides home, rising in pitch...
    AddNoiseSweep(out, 0.14, 1400.0, 1800.0, 1.8, 0.03, 0.11, 0.25, rng);
    // ...and the gun clacks onto its strap: two knocks close together.
    AddClick(out, 0.14, 0.7, {{900.0, 0.5, 0.03}, {2300.0, 0.35, 0.02}, {3800.0, 0.2, 0.012}}, 2000.0, 300.0,
             0.6, 0.12, rng);
    AddClick(out, 0.165, 1.0, {{650.0, 0.6, 0.04}, {1700.0, 0.4, 0.025}, {3100.0, 0.25, 0.015}}, 1500.0,
             180.0, 0.9, 0.15, rng);
    AddRoom(out, 0.6, 0.6, 5000.0, 0.1);
    return out;
}

Buffer MachineGunShot() {
    Rng rng(14);
    Buffer out(ToSamples(0.2));
    const ShotShape shot{0.8, 0.002, 2200.0, 1.0, 0.012, 6500.0, 1300.0, 0.85, 210.0, 75.0, 0.022};
    AddShot(out, ToSamples(0.002), shot, rng);
    AddRoom(out, 0.7, 0.6, 3500.0, 0.12);
    return out;
}

Buffer DogBarks() {
    Rng rng(15);
    Buffer out(ToSamples(0.52));
    AddBark(out, 0.02, 560.0, rng);
    AddBark(out, 0.27, 510.0, rng);
    AddRoom(out, 0.7, 0.7, 4000.0, 0.15);
    return out;
}

Buffer GrenadePin() {
    Rng rng(16);
    Buffer out(ToSamples(0.55));
    // The pin scrapes out of its hole...
    AddNoiseSweep(out, 0.06, 3500.0, 4000.0, 3.0, 0.01, 0.045, 0.2, rng);
    // ...the ring pings free (two close partials beat like a real ring), the lever clicks.
    AddClick(out, 0.055, 0.6, {{4200.0, 0.3, 0.008}}, 5000.0, 0.0, 0.0, 0.05, rng);
    AddClick(out, 0.06, 0.8,
             {{2350.0, 1.0, 0.22},
              {2362.0, 0.5, 0.2},
              {3710.0, 0.55, 0.15},
              {5480.0, 0.35, 0.09},
              {7150.0, 0.2, 0.06}},
             6000.0, 0.0, 0.0, 0.48, rng);
    return out;
}

Buffer HeroGrenadeExplosion() {
    Buffer out = Boom({2.6, 0.55, 85.0, 34.0, 0.45, 220.0, 0.35, 750.0, 110.0, 0.8, 0.12, 1.9, 0.84}, 17);
    AddEcho(out, 0.35, 0.3, 800.0);  // the blast comes back off the hills
    return out;
}

Buffer EnemyMachineGun(int which) {
    static constexpr std::array<BurstShape, 3> kBursts = {{
        {4, 0.085, {0.8, 0.002, 2000.0, 1.0, 0.011, 5500.0, 1100.0, 0.6, 200.0, 85.0, 0.018}, 0.62},
        {5, 0.066, {0.95, 0.0015, 2800.0, 0.9, 0.008, 7500.0, 1600.0, 0.35, 260.0, 120.0, 0.013}, 0.6},
        {3, 0.13, {0.7, 0.0025, 1400.0, 1.0, 0.018, 4000.0, 700.0, 1.0, 150.0, 50.0, 0.035}, 0.75},
    }};
    const size_t k = static_cast<size_t>(std::clamp(which, 0, 2));
    return Burst(kBursts[k], 18 + k);
}

}  // namespace fm::soundgen
