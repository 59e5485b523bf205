#pragma once

#include <vector>

namespace Kestrune {

// The timing of the random hero unlock's spin: a fast phase of 0.1 s steps
// for 1.5 s, then each step 15 % longer until a step would last over 0.5 s.
// With one candidate it shows that hero once and stops. 32-bit floats, as
// the timing was tuned with them.
class HeroUnlockSpin {
public:
    static constexpr float START_INTERVAL = 0.1f;   // seconds per step in the fast phase
    static constexpr float FAST_BUDGET = 1.5f;      // seconds of fast phase
    static constexpr float SLOWDOWN = 1.15f;        // step growth once the fast phase is over
    static constexpr float STOP_INTERVAL = 0.5f;    // a longer step ends the spin
    static constexpr float SINGLE_INTERVAL = 1.0f;  // one candidate: the spin ends after one step

    explicit HeroUnlockSpin(int candidates) : _candidates(candidates) {}

    float Interval() const { return _interval; }
    // After waiting Interval(): false when the spin is over, else the next step's interval is set.
    bool Advance();

    // Every wait of a whole spin, in order.
    static std::vector<float> Intervals(int candidates);

private:
    int _candidates;
    float _interval = START_INTERVAL;
    float _budget = FAST_BUDGET;
};

}  // namespace Kestrune
