/*
 * Builds each voice as a lambda that returns one sample for note time t, and hands it to
 * Loop::Play with a start beat and a length in seconds. Oscillators, filters and stepped envelopes
 * are captured by copy in mutable lambdas, so overlapping notes never share state. That state
 * moves on with each call, so a voice must be called once per sample and in order. Held notes take
 * their level from NoteEnvelope; plucks and drums decay by themselves and are multiplied by a fade
 * that reaches zero at the length given to Play.
 */
#include "soundgen/band.h"

#include <array>

namespace fm::soundgen::band {

namespace {

// Rise, hold, then a raised-cosine release after `hold` seconds.
double NoteEnvelope(double t, double attack, double hold, double release) {
    // Expects attack to be no longer than hold; otherwise the level jumps from the top of the rise
    // to a point inside the release.
    if (t < attack) return std::sin(0.5 * kPi * t / attack);
    if (t < hold) return 1.0;
    return 1.0 - SmoothStep(t, hold, hold + release);
}

// Vibrato that fades in, as a player leans into a held note.
double Vibrato(double t, double delay, double hz, double depth) {
    // A factor for the frequency, centred on 1: a depth of 0.003 swings the pitch by 0.3 percent,
    // about 5 cents, each way. The sine runs from the start of the note, but its depth is zero
    // until `delay`, so it enters without a jump.
    return 1.0 + depth * SmoothStep(t, delay, delay + 0.25) * std::sin(kTwoPi * hz * t);
}

// Six detuned square waves: the metallic body shared by the hats and the cymbal.
class MetalCluster {
  public:
    double Next() {
        static constexpr std::array<double, 6> kHz = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
        double sum = 0.0;
        // The scaling gives 349 Hz for the lowest wave and 1360 Hz for the highest. They share no
        // common low pitch, so the ear hears metal and not a note.
        for (size_t i = 0; i < kHz.size(); ++i) sum += osc_[i].Square(kHz[i] * 1.7);
        return sum / 6.0;
    }

  private:
    // Staggered starting phases keep the six edges from lining up in one spike at the start of a
    // hit.
    std::array<Oscillator, 6> osc_{Oscillator(0.0),  Oscillator(0.13), Oscillator(0.41),
                                   Oscillator(0.67), Oscillator(0.29), Oscillator(0.83)};
};

}  // namespace

void Brass(Loop& loop, double beat, double beats, int midi, double velocity) {
    const double hz = MidiToHz(midi);
    // A note written as 0.5 s holds for 0.44 s and is silent at 0.51 s, so repeated notes are
    // tongued apart.
    const double hold = loop.Seconds(beats) * 0.88;
    const double release = 0.07;
    Oscillator a(0.0), b(0.37);
    Svf filter;
    int tick = 0;
    loop.Play(beat, hold + release, [=](double t) mutable {
        // Brass brightens as the player pushes air in, then settles.
        if (tick++ % 16 == 0) {
            // At full velocity the cutoff starts at 1260 Hz, peaks at 2950 Hz after 45 ms and
            // sinks back. Softer notes are duller as well as quieter. Setting it every 16 samples
            // saves a tangent per sample, and tick 0 sets it before the first sample is filtered.
            const double push = 0.35 + 0.65 * AttackDecay(t, 0.045, 0.35);
            filter.Set(350.0 + 2600.0 * velocity * push, 0.9);
        }
        const double f = hz * Vibrato(t, 0.18, 5.2, 0.003);
        // The detuned pair beats slowly, about twice a second at 440 Hz, which thickens the tone.
        const double raw = a.Saw(f * 1.0023) + b.Saw(f * 0.9977);
        return 0.3 * velocity * NoteEnvelope(t, 0.022, hold, release) * filter.Low(raw);
    });
}

void Tuba(Loop& loop, double beat, double beats, int midi, double velocity) {
    const double hz = MidiToHz(midi);
    const double hold = loop.Seconds(beats);
    Oscillator saw(0.0), sub(0.0);
    Svf filter;
    int tick = 0;
    loop.Play(beat, hold + 0.06, [=](double t) mutable {
        if (tick++ % 16 == 0) filter.Set(260.0 + 700.0 * AttackDecay(t, 0.02, 0.12), 0.8);
        // The sine bypasses the filter, so the fundamental stays steady while the saw's brightness
        // moves.
        const double raw = filter.Low(saw.Saw(hz)) + 0.5 * sub.Sine(hz);
        return 0.24 * velocity * NoteEnvelope(t, 0.015, hold, 0.06) * raw;
    });
}

void HornStab(Loop& loop, double beat, double beats, int midi, double velocity) {
    const double hz = MidiToHz(midi);
    const double hold = loop.Seconds(beats);
    Oscillator a(0.11), b(0.58);
    // The cutoff never moves here, so it is set once and needs no tick counter.
    Svf filter(1300.0, 0.7);
    loop.Play(beat, hold + 0.05, [=](double t) mutable {
        const double raw = a.Saw(hz * 1.003) + b.Saw(hz * 0.997);
        return 0.07 * velocity * NoteEnvelope(t, 0.012, hold, 0.05) * filter.Low(raw);
    });
}

void DriveBass(Loop& loop, double beat, double beats, int midi, double velocity) {
    const double hz = MidiToHz(midi);
    const double hold = loop.Seconds(beats);
    Oscillator saw(0.0), square(0.25), sub(0.0);
    Svf filter;
    int tick = 0;
    loop.Play(beat, hold + 0.03, [=](double t) mutable {
        // A quick filter pluck on every note gives the eighths their chug.
        if (tick++ % 8 == 0) filter.Set(240.0 + 1500.0 * AttackDecay(t, 0.003, 0.05), 1.1);
        const double raw = filter.Low(0.6 * saw.Saw(hz) + 0.4 * square.Square(hz, 0.3)) + 0.4 * sub.Sine(hz);
        // Saturation comes before the envelope, so the amount of distortion does not change as the
        // note fades.
        return 0.24 * velocity * NoteEnvelope(t, 0.004, hold, 0.03) * Saturate(raw, 1.6);
    });
}

void Lead(Loop& loop, double beat, double beats, int midi, double velocity) {
    const double hz = MidiToHz(midi);
    // A note written as 0.25 s holds for 0.18 s and ends at 0.23 s, leaving a short gap before the
    // next.
    const double hold = loop.Seconds(beats) * 0.72;
    Oscillator a(0.0), b(0.5);
    Svf filter;
    int tick = 0;
    loop.Play(beat, hold + 0.05, [=](double t) mutable {
        if (tick++ % 16 == 0) filter.Set(1200.0 + 3200.0 * AttackDecay(t, 0.01, 0.12), 1.2);
        const double f = hz * Vibrato(t, 0.2, 6.0, 0.004);
        const double raw = 0.6 * a.Saw(f * 1.003) + 0.4 * b.Square(f * 0.997, 0.35);
        return 0.22 * velocity * NoteEnvelope(t, 0.006, hold, 0.05) * filter.Low(raw);
    });
}

void Strings(Loop& loop, double beat, double beats, int midi, double velocity) {
    const double hz = MidiToHz(midi);
    const double hold = loop.Seconds(beats);
    Oscillator a(0.0), b(0.31), c(0.77);
    Svf filter(1100.0, 0.6);
    // The 0.35 s release overlaps the next chord's 0.25 s rise, so changes of harmony blend.
    loop.Play(beat, hold + 0.35, [=](double t) mutable {
        const double raw = a.Saw(hz * 1.004) + b.Saw(hz) + c.Saw(hz * 0.996);
        return 0.035 * velocity * NoteEnvelope(t, 0.25, hold, 0.35) * filter.Low(raw);
    });
}

void Pluck(Loop& loop, double beat, int midi, double velocity) {
    const double hz = MidiToHz(midi);
    Oscillator osc(0.0);
    Svf filter;
    int tick = 0;
    loop.Play(beat, 0.16, [=](double t) mutable {
        if (tick++ % 16 == 0) filter.Set(700.0 + 2600.0 * AttackDecay(t, 0.002, 0.03), 1.0);
        // At 0.12 s the decay still stands at about 9 percent; without this fade the note would
        // end in a click.
        const double fade = 1.0 - SmoothStep(t, 0.12, 0.16);
        return 0.11 * velocity * AttackDecay(t, 0.002, 0.05) * fade * filter.Low(osc.Square(hz, 0.3));
    });
}

void Kick(Loop& loop, double beat, double velocity, bool tight, Rng& rng) {
    Oscillator body(0.0);
    GlideEnvelope pitch(tight ? 160.0 : 120.0, tight ? 48.0 : 55.0, tight ? 0.028 : 0.04);
    AttackDecayEnvelope boom(0.002, tight ? 0.12 : 0.2), snap(0.0005, 0.004);
    OnePoleLowpass beater(tight ? 3500.0 : 1800.0);
    // Each hit takes one draw from the shared generator to seed its own noise. Adding, removing or
    // reordering hits therefore changes the noise of the later ones.
    Rng noise(rng.Next());
    loop.Play(beat, 0.5, [=](double t) mutable {
        const double tone = Saturate(1.3 * body.Sine(pitch.Next()), 1.2) * boom.Next();
        const double click = beater.Process(noise.Noise()) * snap.Next();
        // The softer kick still has about 14 percent of its level at 0.4 s, so the fade is needed
        // to end it.
        return velocity * (1.0 - SmoothStep(t, 0.4, 0.5)) * (0.6 * tone + 0.35 * click);
    });
}

void Snare(Loop& loop, double beat, double velocity, bool tight, Rng& rng) {
    Oscillator shell(0.0);
    GlideEnvelope pitch(240.0, 185.0, 0.02);
    AttackDecayEnvelope head(0.001, 0.035), buzz(0.0015, tight ? 0.085 : 0.06);
    Svf wires(tight ? 3200.0 : 4200.0, 0.7);
    OnePoleHighpass rattle(tight ? 1200.0 : 1800.0);
    Rng noise(rng.Next());
    const double toneLevel = tight ? 0.55 : 0.35;
    loop.Play(beat, 0.35, [=](double t) mutable {
        const double tone = shell.Triangle(pitch.Next()) * head.Next();
        // One Process call yields both outputs; calling Band and High separately would advance the
        // filter twice per sample.
        const Svf::Out n = wires.Process(noise.Noise());
        const double hiss = rattle.Process(n.band + 0.6 * n.high) * buzz.Next();
        return 0.5 * velocity * (1.0 - SmoothStep(t, 0.28, 0.35)) * (toneLevel * tone + 0.9 * hiss);
    });
}

void HiHat(Loop& loop, double beat, double velocity, bool open, Rng& rng) {
    const double length = open ? 0.45 : 0.1;
    MetalCluster metal;
    AttackDecayEnvelope shape(0.0008, open ? 0.14 : 0.022);
    Svf bright(7000.0, 0.8);
    Rng noise(rng.Next());
    loop.Play(beat, length, [=](double t) mutable {
        const double raw = bright.High(0.6 * metal.Next() + 0.5 * noise.Noise());
        // The fade covers the last 30 percent: from 0.07 s for a closed hat, from 0.315 s for an
        // open one.
        return 0.4 * velocity * (1.0 - SmoothStep(t, length * 0.7, length)) * shape.Next() * raw;
    });
}

void Cymbal(Loop& loop, double beat, double velocity, Rng& rng) {
    MetalCluster metal;
    AttackDecayEnvelope shape(0.002, 0.5);
    Svf bright(6000.0, 0.6);
    OnePoleLowpass soften(9000.0);
    Rng noise(rng.Next());
    loop.Play(beat, 1.8, [=](double t) mutable {
        // The two filters leave a band from roughly 6 to 9 kHz, taking the harshest top off the
        // noise.
        const double raw = soften.Process(bright.High(0.5 * metal.Next() + 0.6 * noise.Noise()));
        return 0.13 * velocity * (1.0 - SmoothStep(t, 1.2, 1.8)) * shape.Next() * raw;
    });
}

void Tom(Loop& loop, double beat, double velocity, double hz) {
    Oscillator body(0.0);
    // `hz` is the pitch it settles on: a 100 Hz tom starts at 150 Hz and is near 118 Hz after 30
    // ms. No random draw is made, so toms leave the other drums' noise alone.
    GlideEnvelope pitch(hz * 1.5, hz, 0.03);
    AttackDecayEnvelope shape(0.002, 0.16);
    loop.Play(beat, 0.45, [=](double t) mutable {
        return 0.6 * velocity * (1.0 - SmoothStep(t, 0.3, 0.45)) * shape.Next() * body.Sine(pitch.Next());
    });
}

}  // namespace fm::soundgen::band
