/*
 * Emits, moves and draws particles that live in world space. Play starts the clock, Update hands
 * the frame time to Simulate, and Simulate emits, moves the particles, removes the expired ones
 * and then applies the stop action, in that order. Bursts and the steady rate both add particles
 * through Emit, which holds the list to maxParticles. Draw and GetWorldBounds only read the list
 * as the last step left it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/RenderDevice.h"

namespace engine {

KESTRUNE_REGISTER_TYPE(ParticleBurst, void) {
    type.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count).Range(0, 10000);
}

KESTRUNE_REGISTER_TYPE(ParticleSystem, Renderer) {
    TypeRegistry::Get().AddEnum(typeid(ParticleSystem::StopAction),
                                {{"None", 0}, {"Disable", 1}, {"Destroy", 2}});
    type.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("radius", &ParticleSystem::radius)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Range(0, 10000)
        .Field("stopAction", &ParticleSystem::stopAction)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop);
}

namespace {
constexpr float GRAVITY = 9.81f;
}

// Equal bounds return the value directly and use up no random number.
float FloatRange::Draw() const {
    return min == max ? min : Random::Range(min, max);
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Restarts the clock but keeps the particles already in flight. Resetting _finishedOnce lets the
// stop action run again for this play.
void ParticleSystem::Play() {
    _playing = true;
    _finishedOnce = false;
    _time = 0.0f;
    _emitCarry = 0.0f;
    // Bursts at time 0 go out at once, so a system played and detached in the
    // same frame already shows its burst.
    for (const ParticleBurst& b : bursts) {
        if (b.time <= 0.0f) Emit(b.count);
    }
}

// Ends emission only: living particles keep moving in Simulate until their lifetime runs out.
void ParticleSystem::Stop() {
    _playing = false;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

// Adds up to `count` particles and silently drops those beyond the cap; a negative maxParticles
// counts as 0. The object's position and rotation are read here once, so moving the object later
// does not carry its particles along.
void ParticleSystem::Emit(int count) {
    const Vec2 center = transform()->position();
    const float baseAngle = transform()->rotation() + 90.0f;  // the object's up axis
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < std::max(0, maxParticles); ++i) {
        Particle p;
        // A spread of 30 gives angles from 15 degrees on one side of the up axis to 15 on the
        // other.
        const float angle =
            baseAngle + (spreadAngle > 0 ? Random::Range(-spreadAngle * 0.5f, spreadAngle * 0.5f) : 0);
        const Vec2 dir = math::Direction(angle);
        // The offset follows the flight direction, so particles start within the cone they fly out
        // in.
        p.position = center + dir * (radius > 0 ? Random::Range(0.0f, radius) : 0.0f);
        p.velocity = dir * startSpeed.Draw();
        // The lower bound keeps the division age / lifetime in Draw away from zero.
        p.lifetime = std::max(0.01f, startLifetime.Draw());
        p.size = startSize.Draw();
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    if (_playing) {
        const float before = _time;
        _time += seconds;
        for (const ParticleBurst& b : bursts) {
            // The start is excluded and the end included, so a burst that falls on the border of
            // two steps goes out once. Bursts at time 0 never match here; Play and the loop
            // restart below emit them.
            if (b.time > before && b.time <= _time) Emit(b.count);
        }
        if (rateOverTime > 0) {
            // Fractions carry over to the next step: at 10 per second and steps of 0.25 s, the
            // first gives 2.5, emits 2 and keeps 0.5, and the second reaches 3.0 and emits 3.
            _emitCarry += rateOverTime * seconds;
            const int n = static_cast<int>(_emitCarry);
            _emitCarry -= n;
            Emit(n);
        }
        if (_time >= duration) {
            if (looping) {
                _time = 0.0f;
                // The clock is back at 0, which the interval test above excludes, so these bursts
                // need their own pass at each restart.
                for (const ParticleBurst& b : bursts) {
                    if (b.time <= 0.0f) Emit(b.count);
                }
            } else {
                _playing = false;
            }
        }
    }
    const Vec2 gravity{0, -GRAVITY * gravityModifier};
    for (Particle& p : _particles) {
        p.age += seconds;
        // Velocity changes before position, so gravity already acts on this step's movement.
        // Particles emitted above take part in the full step too.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    // Comes after the expired particles are removed, so the step that ends the last one can also
    // finish the system. The flag keeps the stop action to one run per Play.
    if (!IsAlive() && !_finishedOnce) {
        _finishedOnce = true;
        if (stopAction == StopAction::Destroy) GameObject::Destroy(gameObject());
        if (stopAction == StopAction::Disable) gameObject()->SetActive(false);
    }
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

Color ParticleSystem::ColorAt(float t) const {
    if (colorOverLifetime.empty()) return Color::White();
    if (colorOverLifetime.size() == 1) return colorOverLifetime.front();
    // With three colours and t = 0.75, scaled is 1.5: i is 1 and the result lies halfway between
    // the second and third.
    const float scaled = math::Clamp01(t) * static_cast<float>(colorOverLifetime.size() - 1);
    // At t = 1 the plain index would be the last colour and i + 1 would run past the end; the cap
    // blends the last pair at fraction 1 instead.
    const size_t i = std::min(static_cast<size_t>(scaled), colorOverLifetime.size() - 2);
    return Color::Lerp(colorOverLifetime[i], colorOverLifetime[i + 1], scaled - static_cast<float>(i));
}

bool ParticleSystem::GetWorldBounds(Rect& out) const {
    if (_particles.empty()) return false;
    Vec2 lo = _particles.front().position, hi = lo;
    float pad = 0;
    for (const Particle& p : _particles) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
        // The largest half size pads the whole rectangle, so it may be roomier than needed but
        // covers each particle's square.
        pad = std::max(pad, p.size * 0.5f);
    }
    out = {lo.x - pad, lo.y - pad, hi.x - lo.x + 2 * pad, hi.y - lo.y + 2 * pad};
    return true;
}

void ParticleSystem::Draw(RenderContext& context) {
    for (const Particle& p : _particles) {
        const Color c = ColorAt(p.age / p.lifetime);
        if (c.a <= 0) continue;
        const Vec2 center = context.worldToScreen.TransformPoint(p.position);
        const float px = p.size * context.pixelsPerUnit;
        if (sprite && sprite->texture) {
            // The sprite's pixel rectangle is divided by the texture size to get fractions: x = 64
            // in a texture 256 wide becomes 0.25.
            const Rect r = sprite->PixelRect();
            const float tw = static_cast<float>(sprite->texture->width());
            const float th = static_cast<float>(sprite->texture->height());
            context.device.DrawTexture(sprite->texture.get(),
                                       {r.x / tw, r.y / th, r.width / tw, r.height / th}, center, {px, px},
                                       0.0f, false, false, c);
        } else {
            // Size is a full width, so half of it is the radius, and the circle spans what a
            // sprite would.
            context.device.FillCircle(center, px * 0.5f, c, 12);
        }
    }
}

}  // namespace engine
