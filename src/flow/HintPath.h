#pragma once

#include <optional>
#include <vector>

namespace Kestrune {

// Where the player stands on a level's stored solution: the shots fired in
// this attempt are compared with the solution's, in order. While every one
// matched, the next shot of the solution is the hint; once one did not (or
// something else changed the level, a sniper kill), there is no hint to give
// until the level starts again.
class HintPath {
public:
    // A fired shot within this many degrees of the solution's counts as that shot.
    static constexpr float MATCH_DEGREES = 1.5f;

    HintPath() = default;
    explicit HintPath(std::vector<float> solution) : _solution(std::move(solution)) {}

    // Degrees, 0 right, counter-clockwise, as the hero fired it.
    void ShotFired(float degrees);
    // The level changed in a way the solution did not plan for.
    void LevelChanged() { _strayed = true; }

    bool HasSolution() const { return !_solution.empty(); }
    bool Strayed() const { return _strayed; }
    // Shots fired in this attempt.
    int ShotsFired() const { return _fired; }
    // The solution's shot that comes next (from 0), while on the path.
    std::optional<int> NextShot() const;
    std::optional<float> NextAngle() const;

    // The smallest turn between two directions, degrees (0 to 180).
    static float AngleBetween(float a, float b);

private:
    std::vector<float> _solution;
    int _fired = 0;
    bool _strayed = false;
};

}  // namespace Kestrune
