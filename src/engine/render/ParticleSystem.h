#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// A value drawn uniformly between min and max. In JSON a number or [min, max].
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    float Draw() const;
};

template <>
struct FieldCodec<FloatRange> {
    static bool Read(FloatRange& out, const nlohmann::json& j, LoadContext& ctx) {
        const bool range = j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number();
        if (j.is_number() || range) {
            double low = 0, high = 0;
            if (!detail::ReadFiniteNumber(range ? j[0] : j, low, ctx) ||
                !detail::ReadFiniteNumber(range ? j[1] : j, high, ctx))
                return false;
            out = {static_cast<float>(low), static_cast<float>(high)};
            if (out.max < out.min) std::swap(out.min, out.max);
            return true;
        }
        return ctx.Error("expected a number or a range [min, max], got " + JsonExcerpt(j));
    }
};

// `count` particles at `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
};

// Particles thrown from the object's position, simulated in world space, so
// a system detached from a dying parent plays out where it was. With
// stopAction Destroy its object is destroyed once the last particle is gone.
class ParticleSystem : public Renderer {
public:
    enum class StopAction { None, Disable, Destroy };

    float duration = 1.0f;  // seconds per cycle
    bool looping = false;
    bool playOnAwake = true;
    FloatRange startLifetime{1.0f, 1.0f};  // seconds
    FloatRange startSpeed{3.0f, 3.0f};     // world units per second
    FloatRange startSize{0.2f, 0.2f};      // world units across
    float gravityModifier = 0.0f;          // times 9.81 world units per second squared, downwards
    float rateOverTime = 0.0f;             // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    float spreadAngle = 360.0f;  // degrees around the object's up axis
    float radius = 0.0f;         // particles start this far from the centre at most, world units
    // Colour over the particle's life, keys evenly spaced from birth to death.
    std::vector<Color> colorOverLifetime{Color::White(), Color::White().WithAlpha(0.0f)};
    std::shared_ptr<Sprite> sprite;  // none: round dots
    int maxParticles = 500;
    StopAction stopAction = StopAction::None;

    void Play();
    // Stops emitting; particles in flight live out their lives.
    void Stop();
    void Clear();
    bool isPlaying() const { return _playing; }
    // Emitting, or with particles still in flight.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // Emits `count` particles now.
    void Emit(int count);
    // Advances the simulation; Update does it with the frame's time.
    void Simulate(float seconds);

    Color ColorAt(float lifeFraction) const;

    void Awake() override;
    void Update() override;
    bool GetWorldBounds(Rect& out) const override;
    void Draw(RenderContext& context) override;

    ParticleSystem() : Renderer(true) {}

private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0.0f, lifetime = 1.0f, size = 0.2f;
    };

    std::vector<Particle> _particles;
    float _time = 0.0f;       // seconds into the current cycle
    float _emitCarry = 0.0f;  // fraction of a particle owed by rateOverTime
    bool _playing = false;
    bool _finishedOnce = false;  // stop action taken
};

}  // namespace engine
