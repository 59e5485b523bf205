#!/usr/bin/env python3
"""Writes the level mechanisms' templates from the sprite sizes in resources/Sprites/Mechanisms
(128 px per unit): balloons on strings, ropes, weights, the rotating platform, the switch, the fan
and the spikes, with their sprites, the "POP!" word and the pop burst.

  resources/LevelObjects/Sprites/*.json         one sprite per picture, pivot where it joins
  resources/LevelObjects/Balloons/*.json        balloons tethered to a peg, balloons lifting a weight
  resources/LevelObjects/Ropes/*.json           weights hanging from a hook on a rope
  resources/LevelObjects/*.json                 Weight, RotatingPlatform, Switch, Fan, Spikes
  resources/Effects/Word_Pop.json               the pop word

Strings and ropes are chains of segments a quarter unit long, each a light body on a hinge to the
one above; the chains are built here, so edit the script, not its output, and run
`python3 tools/make_mechanism_templates.py`."""
import json
import pathlib

PPU = 128.0
ROOT = pathlib.Path(__file__).resolve().parent.parent / "resources"
SEGMENT = 0.25          # units per string or rope segment
STRING_MASS = 0.04      # kg per string segment
ROPE_MASS = 0.06        # kg per rope segment
BALLOON_MASS = 0.3      # kg
WEIGHT_MASS = 0.4       # kg: light enough to float under one balloon, and it still crushes when it falls
BALLOON_DRAG = 3.0      # per second: a balloon let go drifts up at a few units a second
LENGTHS = (1, 2, 3, 4)  # string and rope lengths in units the templates come in


def write(relative, data):
    out = ROOT / relative
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(json.dumps(data, indent=1) + "\n")


def u(px):
    return round(px / PPU, 4)


# picture: (size px, pivot px from the top-left)
SPRITES = {
    "balloon_red": ((96, 128), (48, 54)),
    "balloon_blue": ((96, 128), (48, 54)),
    "balloon_shred": ((24, 24), (12, 12)),
    "string_segment": ((8, 32), (4, 0)),
    "rope_segment": ((16, 32), (8, 0)),
    "weight": ((112, 96), (56, 6)),
    "hook": ((40, 40), (20, 20)),
    "peg": ((32, 32), (16, 6)),
    "platform_rotating": ((384, 64), (192, 32)),
    "switch_on": ((96, 64), (48, 60)),
    "switch_off": ((96, 64), (48, 60)),
    "switch_down": ((96, 64), (48, 60)),
    "fan": ((128, 128), (64, 64)),
    "fan_blades": ((112, 112), (56, 56)),
    "wind_streak": ((8, 64), (4, 32)),
    "spikes": ((128, 64), (64, 64)),
}


def sprite(name):
    return "@LevelObjects/Sprites/" + name


def write_sprites():
    for name, ((w, h), (px, py)) in SPRITES.items():
        write("LevelObjects/Sprites/" + name + ".json", {
            "type": "Sprite", "texture": "@Sprites/Mechanisms/" + name, "pixelsPerUnit": PPU,
            "pivot": [round(px / w, 6), round((h - py) / h, 6)]})
    write("Effects/Sprites/WordPop.json", {"type": "Sprite", "texture": "@Sprites/Mechanisms/word_pop",
                                           "pixelsPerUnit": PPU})


def write_pop_word():
    write("Effects/Word_Pop.json", {
        "name": "Word_Pop", "layer": "Effect",
        "components": [{"type": "ComicWordEffect", "easeType": "BounceOut", "easeSpeed": 3, "moveSpeed": 0.8,
                        "angleOffset": 0, "isReadableText": True, "fromScale": 0, "toScale": 1,
                        "delayToDestroyTime": 0.4, "fadeOutTime": 0.4, "fadeOutSprite": "#Sprite:SpriteRenderer"}],
        "children": [{"name": "Sprite", "scale": 0.4, "components": [
            {"type": "SpriteRenderer", "sprite": "@Effects/Sprites/WordPop", "sortingLayer": 5, "sortingOrder": 20}]}]})


def audio(name="Audio"):
    return {"name": name, "components": [{"type": "AudioSource", "playOnAwake": False,
                                          "outputMixer": "@Audio/MainMixer", "outputGroup": "SFX"}]}


# --- balloons and strings ------------------------------------------------------------------

BALLOON_KNOT = -u(118 - 54)  # the knot below the balloon's centre, units


def balloon(colour, target, coins):
    """The balloon's object, its centre at the origin of its parent."""
    components = [
        {"type": "SpriteRenderer", "sprite": sprite("balloon_" + colour), "sortingOrder": 8},
        {"type": "Rigidbody2D", "mass": BALLOON_MASS, "gravityScale": 0, "linearDrag": BALLOON_DRAG,
         "angularDrag": 2},
        {"type": "PolygonCollider2D", "points": [[u(x - 48), u(54 - y)] for x, y in
                                                 [(48, 10), (76, 20), (88, 50), (80, 80), (56, 104), (40, 104),
                                                  (16, 80), (8, 50), (20, 20)]]},
        {"type": "BalloonBlock", "balloonCollider": "#Balloon:PolygonCollider2D", "popBalloonMask": ["Spikes"],
         "popEffect": "#Balloon/PopWord:ComicWordEffect", "audioSource": "#Balloon/Audio:AudioSource",
         "audioEventPop": "@Audio/Events/BalloonPop", "popParticles": "#Balloon/Shreds:ParticleSystem",
         "minCoins": coins[0], "maxCoins": coins[1]},
    ]
    if target:
        components.append({"type": "ZombieRuntimeItem", "RuntimeSet": "@Sets/ZombieRuntimeSet"})
    return {"name": "Balloon", "layer": "Balloon", "components": components, "children": [
        {"template": "Effects/Word_Pop", "name": "PopWord"},
        {"name": "Shreds", "layer": "Effect", "components": [
            {"type": "ParticleSystem", "playOnAwake": False, "duration": 0.6, "bursts": [{"time": 0, "count": 14}],
             "spreadAngle": 360, "startSpeed": [1.5, 4], "startLifetime": [0.4, 0.8], "startSize": [0.1, 0.2],
             "gravityModifier": 0.5, "sprite": sprite("balloon_shred"), "sortingLayer": 5, "sortingOrder": 12,
             "colorOverLifetime": ["#e8413c" if colour == "red" else "#3f8fe0",
                                   [0.9, 0.3, 0.3, 0] if colour == "red" else [0.3, 0.5, 0.9, 0]],
             "stopAction": "Destroy"}]},
        audio(),
    ]}


def chain(length, picture, mass, first_joint_body, start_y, snap_sound):
    """A BalloonRope named "String" with its segments hanging down from (0, start_y); segment 0
    hinges to `first_joint_body` (a "#Path:Rigidbody2D", or None for a fixed point in the world)."""
    count = int(round(length / SEGMENT))
    (w, _), _ = SPRITES[picture]
    segments = []
    for i in range(count):
        components = [
            {"type": "SpriteRenderer", "sprite": sprite(picture), "sortingOrder": 7},
            {"type": "Rigidbody2D", "mass": mass, "linearDrag": 0.3, "angularDrag": 0.5},
            # A trigger on the zombie layer: bullets cut through it and fly on, nothing else bumps into it.
            {"type": "BoxCollider2D", "isTrigger": True, "size": [max(u(w), 0.1), SEGMENT],
             "offset": [0, -SEGMENT / 2]},
            {"type": "HingeJoint2D", "anchor": [0, 0], "useLimits": True, "lowerAngle": -45, "upperAngle": 45},
            {"type": "BalloonString"},
        ]
        joint = components[3]
        if i == 0:
            if first_joint_body:
                joint["connectedBody"] = first_joint_body
            else:
                joint["useLimits"] = False
        else:
            joint["connectedBody"] = "#String/Segment_%d:Rigidbody2D" % (i - 1)
        segments.append({"name": "Segment_%d" % i, "layer": "Zombie", "position": [0, start_y - i * SEGMENT],
                         "components": components})
    fibre, faded = (("#f2ead8", [0.95, 0.92, 0.85, 0]) if picture == "string_segment"
                    else ("#b5833f", [0.71, 0.51, 0.25, 0]))
    fray = {"name": "Fray", "layer": "Effect", "components": [
        {"type": "ParticleSystem", "playOnAwake": False, "duration": 0.4, "bursts": [{"time": 0, "count": 10}],
         "spreadAngle": 360, "startSpeed": [1, 2.5], "startLifetime": [0.25, 0.5], "startSize": [0.05, 0.1],
         "gravityModifier": 0.3, "sprite": sprite(picture), "sortingLayer": 5, "sortingOrder": 12,
         "colorOverLifetime": [fibre, faded]}]}
    rope = {"name": "String", "components": [
        {"type": "BalloonRope", "audioSource": "#String/Audio:AudioSource", "audioEventSnap": snap_sound,
         "snapParticles": "#String/Fray:ParticleSystem"},
        {"type": "Rope", "SegmentsPrefabs": [], "HangFirstSegment": first_joint_body is None,
         "nodes": [[0, start_y], [0, start_y - count * SEGMENT]], "useBendLimit": True, "bendLimit": 45}],
        "children": [audio(), fray] + segments}
    return rope, count


def weight(connected, y):
    node = {"name": "Weight", "layer": "PhysicsObject", "position": [0, y], "components": [
        {"type": "SpriteRenderer", "sprite": sprite("weight"), "sortingOrder": 9},
        {"type": "Rigidbody2D", "mass": WEIGHT_MASS, "angularDrag": 0.5},
        {"type": "PolygonCollider2D", "points": [[u(x - 56), u(6 - y2)] for x, y2 in
                                                 [(24, 28), (88, 28), (106, 90), (6, 90)]]}]}
    if connected:
        node["components"].append({"type": "HingeJoint2D", "connectedBody": connected, "anchor": [0, 0]})
    return node


def write_balloons():
    for length in LENGTHS:
        # A red balloon tied to a peg on the ground: a target, placed by its peg.
        string, count = chain(length, "string_segment", STRING_MASS, "#Balloon:Rigidbody2D",
                              length, "@Audio/Events/RopeSnap")
        red = balloon("red", True, (1, 3))
        red["position"] = [0, length - BALLOON_KNOT]
        # It pulls upwards on its string, so the string stands.
        red["components"][1]["gravityScale"] = -1.5
        # The last segment is pinned to the world at the peg as well as hinged to the one above.
        string["children"][-1]["components"].append(
            {"type": "HingeJoint2D", "anchor": [0, -SEGMENT]})
        peg = {"name": "Peg", "components": [{"type": "SpriteRenderer", "sprite": sprite("peg"), "sortingOrder": 6}]}
        write("LevelObjects/Balloons/RedBalloon%d.json" % length, {
            "name": "RedBalloon", "children": [red, string, peg]})

        # A balloon holding a weight up; placed by the balloon's centre.
        for colour, target in (("blue", False), ("red", True)):
            string, count = chain(length, "string_segment", STRING_MASS, "#Balloon:Rigidbody2D",
                                  BALLOON_KNOT, "@Audio/Events/RopeSnap")
            b = balloon(colour, target, (1, 3) if target else (0, 0))
            # Held where it was put: a floating balance of lift and load drifts with the joints' error.
            b["components"][1]["bodyType"] = "Kinematic"
            w = weight("#String/Segment_%d:Rigidbody2D" % (count - 1), BALLOON_KNOT - count * SEGMENT)
            name = ("Blue" if colour == "blue" else "Red") + "BalloonWeight%d" % length
            write("LevelObjects/Balloons/%s.json" % name, {"name": name, "children": [b, string, w]})


def write_ropes():
    for length in LENGTHS:
        string, count = chain(length, "rope_segment", ROPE_MASS, None, 0, "@Audio/Events/RopeSnap")
        string["name"] = "String"
        hook = {"name": "Hook", "components": [{"type": "SpriteRenderer", "sprite": sprite("hook"), "sortingOrder": 8}]}
        w = weight("#String/Segment_%d:Rigidbody2D" % (count - 1), -count * SEGMENT)
        write("LevelObjects/Ropes/RopeWeight%d.json" % length, {"name": "RopeWeight", "children": [hook, string, w]})


# --- mechanisms ------------------------------------------------------------------------------

def write_mechanisms():
    write("LevelObjects/Weight.json", dict(weight(None, 0), name="Weight", position=[0, 0]))
    write("LevelObjects/RotatingPlatform.json", {
        "name": "RotatingPlatform", "layer": "Wall", "components": [
            {"type": "SpriteRenderer", "sprite": sprite("platform_rotating"), "sortingOrder": 2},
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "BoxCollider2D", "size": [3, 0.375]},
            {"type": "RotatingPlatform", "endAngleMatch": "#EndAngle", "rotationSpeed": 75}],
        # A level points endAngleMatch at a marker of its own; this one, a quarter turn on, is the default.
        "children": [{"name": "EndAngle", "rotation": 90}]})
    write("LevelObjects/Switch.json", {
        "name": "Switch", "layer": "Switch", "components": [
            {"type": "SpriteRenderer", "sprite": sprite("switch_on"), "sortingOrder": 4},
            {"type": "BoxCollider2D", "size": [0.5, 0.3], "offset": [0, 0.15]},
            {"type": "Switch", "switchDown": "#Down", "blinkOnImage": sprite("switch_on"),
             "blinkOffImage": sprite("switch_off"), "delayTime": 0.5, "audioSource": "#Audio:AudioSource",
             "audioEventSwitch": "@Audio/Events/SwitchClick"}],
        "children": [{"name": "Down", "components": [
            {"type": "SpriteRenderer", "sprite": sprite("switch_down"), "sortingOrder": 4}]}, audio()]})
    write("LevelObjects/Fan.json", {
        "name": "Fan", "layer": "Wall", "components": [
            {"type": "SpriteRenderer", "sprite": sprite("fan"), "sortingOrder": 3},
            {"type": "BoxCollider2D", "size": [1, 1]},
            {"type": "Fan"},
            {"type": "AudioSource", "clip": "@Sounds/FanHum", "loop": True, "playOnAwake": True, "volume": 0.25,
             "outputMixer": "@Audio/MainMixer", "outputGroup": "SFX"}],
        "children": [
            {"name": "Blades", "components": [
                {"type": "SpriteRenderer", "sprite": sprite("fan_blades"), "sortingOrder": 4},
                {"type": "Animator", "controller": "@LevelObjects/Anim/FanSpin"}]},
            # The push: four units of air above the fan, blowing up its own up axis. A trigger on the
            # default layer: the effect layer meets nothing, so it would feel nothing enter.
            {"name": "Wind", "layer": "Default", "position": [0, 2.5], "components": [
                {"type": "BoxCollider2D", "isTrigger": True, "size": [1, 4]},
                {"type": "AreaEffector2D", "colliderMask": ["Balloon", "PhysicsObject", "Coin", "Ragdoll", "Zombie"],
                 "forceAngle": 90, "forceMagnitude": 12, "drag": 1.0}]},
            {"name": "Gusts", "layer": "Effect", "position": [0, 0.5], "components": [
                {"type": "ParticleSystem", "looping": True, "duration": 1, "rateOverTime": 10, "spreadAngle": 10,
                 "startSpeed": [3, 4.5], "startLifetime": [0.6, 0.9], "startSize": [0.3, 0.5], "radius": 0.4,
                 "sprite": sprite("wind_streak"), "sortingOrder": 5,
                 "colorOverLifetime": [[1, 1, 1, 0.5], [1, 1, 1, 0]]}]}]})
    write("LevelObjects/Anim/FanSpin.json", {"type": "AnimatorController", "defaultState": "Fan_spin", "states": [
        {"name": "Fan_spin", "clip": "@LevelObjects/Anim/Fan_spin", "loop": True}]})
    write("LevelObjects/Anim/Fan_spin.json", {"type": "AnimationClip", "length": 0.3, "curves": [
        {"path": "", "property": "rotation", "keys": [[0, 0], [0.3, -360]]}], "events": []})
    write("LevelObjects/Spikes.json", {
        "name": "Spikes", "layer": "Spikes", "components": [
            {"type": "SpriteRenderer", "sprite": sprite("spikes"), "drawMode": "Tiled", "size": [1, 0.5],
             "sortingOrder": 3},
            {"type": "BoxCollider2D", "size": [1, 0.4], "offset": [0, 0.2]},
            {"type": "Spikes"}]})


write_sprites()
write_pop_word()
write_balloons()
write_ropes()
write_mechanisms()
