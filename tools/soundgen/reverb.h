// A small room: four damped feedback combs in parallel, then two allpasses to smear the echoes.
#pragma once

#include <array>
#include <cstddef>

#include "soundgen/dsp.h"

namespace fm::soundgen {

class Reverb {
  public:
    // `size` scales the comb lengths (bigger room, later echoes); `feedback` sets the decay time;
    // `damping` is the cutoff of the lowpass inside each comb, so the tail darkens as it dies.
    Reverb(double size, double feedback, double dampingHz) : feedback_(feedback) {
        static constexpr std::array<int, 4> kCombs = {1116, 1188, 1277, 1356};
        static constexpr std::array<int, 2> kAllpasses = {556, 441};
        for (size_t i = 0; i < combs_.size(); ++i) {
            combs_[i].line.assign(static_cast<size_t>(kCombs[i] * size) + 1, 0.0);
            combs_[i].damp.SetCutoff(dampingHz);
        }
        for (size_t i = 0; i < allpasses_.size(); ++i) {
            allpasses_[i].line.assign(static_cast<size_t>(kAllpasses[i] * size) + 1, 0.0);
        }
    }

    // Returns the wet signal only.
    double Process(double x) {
        double sum = 0.0;
        for (Comb& c : combs_) {
            const double out = c.line[c.pos];
            c.line[c.pos] = x + feedback_ * c.damp.Process(out);
            if (++c.pos == c.line.size()) c.pos = 0;
            sum += out;
        }
        double y = 0.25 * sum;
        for (Allpass& a : allpasses_) {
            const double delayed = a.line[a.pos];
            a.line[a.pos] = y + 0.5 * delayed;
            if (++a.pos == a.line.size()) a.pos = 0;
            y = delayed - 0.5 * y;
        }
        return y;
    }

  private:
    struct Comb {
        Buffer line;
        size_t pos = 0;
        OnePoleLowpass damp;
    };
    struct Allpass {
        Buffer line;
        size_t pos = 0;
    };
    double feedback_;
    std::array<Comb, 4> combs_;
    std::array<Allpass, 2> allpasses_;
};

}  // namespace fm::soundgen
