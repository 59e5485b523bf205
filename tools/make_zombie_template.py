#!/usr/bin/env python3
"""Writes the shipped zombie from the part sizes and pivots in resources/Sprites/ART.md
(128 px per unit, y flipped to point up):

  resources/Zombies/Zombie.json              the living figure and a ragdoll of the same bones
  resources/Zombies/Skins/<Skin>/<part>.json  one sprite per body part and skin, pivot on its joint
  resources/Zombies/ZombieSkins.json         the sprite library: category = part, label = skin
  resources/Zombies/Anim/*.json              "Zombie_stand", "Zombie_walk" and their controller
  resources/Scenes/ZombieParade.json         every skin standing, one walking, one crushed, coins

The poses are solved here: the hips are placed, the feet are put where they stand on the ground,
and the legs reach them by two-bone inverse kinematics, so planted feet do not slide."""
import json
import math
import pathlib

PPU = 128.0
ROOT = pathlib.Path(__file__).resolve().parent.parent / "resources"
SKINS = ["Green", "Pale", "Rotten"]


def u(px):
    return round(px / PPU, 4)


# Part images: size and pivot (the joint to the parent), pixels from the top-left.
PARTS = {
    "torso": ((72, 84), (36, 6)),
    "head": ((88, 88), (40, 82)),
    "upper_arm": ((28, 56), (14, 10)),
    "lower_arm": ((32, 64), (14, 8)),
    "upper_leg": ((32, 52), (16, 8)),
    "lower_leg": ((48, 68), (16, 8)),
}
THIGH, SHIN = 36.0, 58.0  # hip -> knee, knee -> sole, px
NECK_TO_HIP = 68.0
NECK_TO_SHOULDER = 12.0
# How far the head turns from its animated pose to look at a bullet, degrees (down, up).
HEAD_LOOK_LIMITS = (-25, 40)

# name, parent, part, sorting order (back to front as whole.svg draws them), local position
# (px, y down from the parent's pivot), rest rotation (degrees, CCW), ragdoll box (centre and
# size in px below the pivot) or head circle (and a box for the shoe), hinge limits
BONES = [
    ("Torso", None, "torso", 12, (0, -162), 0, {"box": ((1, 37), (50, 78))}, None),
    ("Head", "Torso", "head", 15, (0, 0), 0, {"circle": ((6, -40), 36)}, (-35, 35)),
    ("ArmBackUpper", "Torso", "upper_arm", 9, (0, NECK_TO_SHOULDER), 70, {"box": ((0, 18), (16, 36))}, (-160, 160)),
    ("ArmBackLower", "ArmBackUpper", "lower_arm", 8, (0, 36), 10, {"box": ((0, 27), (16, 54))}, (-10, 140)),
    ("LegBackUpper", "Torso", "upper_leg", 11, (0, NECK_TO_HIP), -14, {"box": ((0, 18), (22, 36))}, (-60, 100)),
    ("LegBackLower", "LegBackUpper", "lower_leg", 10, (0, THIGH), 10, {"box": ((0, 29), (22, 58)), "foot": ((8, 51), (40, 14))}, (-120, 5)),
    ("LegFrontUpper", "Torso", "upper_leg", 14, (0, NECK_TO_HIP), 12, {"box": ((0, 18), (22, 36))}, (-60, 100)),
    ("LegFrontLower", "LegFrontUpper", "lower_leg", 13, (0, THIGH), -8, {"box": ((0, 29), (22, 58)), "foot": ((8, 51), (40, 14))}, (-120, 5)),
    ("ArmFrontUpper", "Torso", "upper_arm", 17, (0, NECK_TO_SHOULDER), 80, {"box": ((0, 18), (16, 36))}, (-160, 160)),
    ("ArmFrontLower", "ArmFrontUpper", "lower_arm", 16, (0, 36), 8, {"box": ((0, 27), (16, 54))}, (-10, 140)),
]


def bone_info(name):
    return next(b for b in BONES if b[0] == name)


def path_of(name):
    parts = []
    while name:
        parts.append(name)
        name = bone_info(name)[1]
    return "/".join(reversed(parts))


def write(relative, data):
    out = ROOT / relative
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(json.dumps(data, indent=1) + "\n")
    print(out)


# --- sprites and the library ---------------------------------------------------------------

def sprite_path(skin, part):
    return "Zombies/Skins/" + skin + "/" + part


def write_sprites():
    for skin in SKINS:
        for part, ((w, h), (px, py)) in PARTS.items():
            write(sprite_path(skin, part) + ".json", {
                "type": "Sprite", "texture": "@Sprites/Zombies/" + skin + "/" + part, "pixelsPerUnit": PPU,
                "pivot": [round(px / w, 6), round((h - py) / h, 6)]})
    write("Zombies/ZombieSkins.json", {"type": "SpriteLibraryAsset", "categories": [
        {"name": part, "entries": [{"label": skin, "sprite": "@" + sprite_path(skin, part)} for skin in SKINS]}
        for part in PARTS]})


# --- poses -------------------------------------------------------------------------------
# A pose: hip position (px, y up, in figure space), torso lean, head tilt, arm angles (local to
# their parents, degrees), and each foot's sole point (px, y up). Facing right: +x is forward.

TOE, HEEL = 30.0, 14.0  # px the shoe reaches ahead of and behind the shin's line at the sole


def two_bone(hip, foot):
    """World angles (from straight down, CCW) of thigh and shin putting the shoe on `foot`, knee
    forward. A shin slanting back tips the toe down and one slanting forward the heel: the sole point
    is raised so that neither goes through the ground (the heel lifts as the foot pushes off)."""
    thigh, shin = reach(hip, foot)
    for _ in range(4):
        tilt = math.radians(shin)
        lift = max(0.0, -TOE * math.sin(tilt), HEEL * math.sin(tilt))
        thigh, shin = reach(hip, (foot[0], foot[1] + lift))
    return thigh, shin


def reach(hip, foot):
    dx, dy = foot[0] - hip[0], foot[1] - hip[1]
    d = min(math.hypot(dx, dy), THIGH + SHIN - 0.01)
    d = max(d, SHIN - THIGH + 0.01)
    along = math.degrees(math.atan2(dx, -dy))
    at_hip = math.degrees(math.acos((THIGH ** 2 + d ** 2 - SHIN ** 2) / (2 * THIGH * d)))
    at_foot = math.degrees(math.acos((SHIN ** 2 + d ** 2 - THIGH ** 2) / (2 * SHIN * d)))
    return along + at_hip, along - at_foot


def rotate(v, degrees):
    r = math.radians(degrees)
    return (v[0] * math.cos(r) - v[1] * math.sin(r), v[0] * math.sin(r) + v[1] * math.cos(r))


def bone_values(pose):
    """Local position of the torso (units) and local rotation of every bone (degrees)."""
    hip, lean = pose["hip"], pose["lean"]
    # The torso hangs from its neck pivot: put the neck where the hips end up under it.
    down = rotate((0, -NECK_TO_HIP), lean)
    neck = (hip[0] - down[0], hip[1] - down[1])
    values = {"Torso": lean, "Head": pose["head"],
              "ArmFrontUpper": pose["armFront"][0], "ArmFrontLower": pose["armFront"][1],
              "ArmBackUpper": pose["armBack"][0], "ArmBackLower": pose["armBack"][1]}
    for leg, foot in (("Front", pose["footFront"]), ("Back", pose["footBack"])):
        thigh, shin = two_bone(hip, foot)
        values["Leg" + leg + "Upper"] = thigh - lean
        values["Leg" + leg + "Lower"] = shin - thigh
    return (u(neck[0]), u(neck[1])), values


def clip(length, samples, pose_at, events=()):
    keys = {"x": [], "y": []}
    rotations = {b[0]: [] for b in BONES}
    for i in range(samples + 1):
        t = length * i / samples
        (x, y), values = bone_values(pose_at(t))
        keys["x"].append([round(t, 4), x])
        keys["y"].append([round(t, 4), y])
        for name, value in values.items():
            rotations[name].append([round(t, 4), round(value, 3)])
    curves = [{"path": "Torso", "property": "position.x", "keys": keys["x"]},
              {"path": "Torso", "property": "position.y", "keys": keys["y"]}]
    curves += [{"path": path_of(name), "property": "rotation", "keys": rotations[name]} for name, *_ in BONES]
    return {"type": "AnimationClip", "length": length, "curves": curves, "events": list(events)}


STAND_LENGTH = 2.4  # seconds per sway


def stand_pose(t):
    w = 2 * math.pi * t / STAND_LENGTH
    return {"hip": (0, 91 + 1.5 * math.sin(w)), "lean": -8 + 2 * math.sin(w + 0.4),
            "head": 6 + 4 * math.sin(w + 1.2),
            "armFront": (88 + 6 * math.sin(w + 0.6), 10 + 5 * math.sin(w + 1.4)),
            "armBack": (80 + 6 * math.sin(w + 1.0), 12 + 5 * math.sin(w + 1.8)),
            "footFront": (14, 0), "footBack": (-12, 0)}


# The walk: two steps a cycle. Each step swings one foot forward while the other, planted,
# carries the body (the path moves it); the swung foot plants and the zombie stops, lurches,
# and goes on with the other foot. The planted foot moves back at WALK_SPEED while the body
# moves, so at that path speed it does not slide.
WALK_SPEED = 128.0  # px per second the walk is drawn for (1 unit per second, the path's default)
SWING = 0.45        # seconds a foot swings while the body moves
PLANT = 0.25        # seconds both feet stand while the body waits
STEP = SWING + PLANT
WALK_LENGTH = 2 * STEP
STRIDE = WALK_SPEED * SWING  # px a planted foot travels back under the moving body


def foot_on_walk(t):
    """Sole of the front leg at time t of the cycle (the back leg is half a cycle on)."""
    t %= WALK_LENGTH
    half = STRIDE / 2
    if t < SWING:  # swinging forward from behind
        k = t / SWING
        eased = 0.5 - 0.5 * math.cos(math.pi * k)
        return (-half + STRIDE * eased, 16 * math.sin(math.pi * k))
    if t < STEP:  # planted in front; the body waits
        return (half, 0)
    if t < STEP + SWING:  # planted, carrying the body forward
        return (half - STRIDE * (t - STEP) / SWING, 0)
    return (-half, 0)  # planted behind; the body waits


def walk_pose(t):
    phase = t % STEP
    if phase < SWING:  # the body rides up over the planted leg
        lift = 3 * math.sin(math.pi * phase / SWING)
        lurch = 0.0
    else:  # the lurch as the foot plants
        lift = -3 * math.sin(math.pi * (phase - SWING) / PLANT)
        lurch = math.sin(math.pi * (phase - SWING) / PLANT)
    w = 2 * math.pi * t / WALK_LENGTH
    return {"hip": (0, 88 + lift), "lean": -11 - 3 * lurch, "head": 8 + 4 * lurch,
            "armFront": (92 + 7 * math.sin(w), 8 + 6 * lurch),
            "armBack": (84 - 7 * math.sin(w), 10 + 6 * lurch),
            "footFront": foot_on_walk(t), "footBack": foot_on_walk(t + STEP)}


def write_animations():
    write("Zombies/Anim/Zombie_stand.json", clip(STAND_LENGTH, 24, stand_pose))
    # The body moves only while a foot swings: stop as it plants, go on as the next one lifts.
    events = []
    for step in range(2):
        events.append({"time": round(step * STEP, 4), "function": "ResumeMovement"})
        events.append({"time": round(step * STEP + SWING, 4), "function": "PauseMovement"})
    write("Zombies/Anim/Zombie_walk.json", clip(WALK_LENGTH, 56, walk_pose, events))
    write("Zombies/Anim/ZombieAnimator.json", {
        "type": "AnimatorController", "defaultState": "Zombie_stand",
        "states": [{"name": "Zombie_stand", "clip": "@Zombies/Anim/Zombie_stand"},
                   {"name": "Zombie_walk", "clip": "@Zombies/Anim/Zombie_walk"}]})


def head_centre_at_rest():
    """The head circle's centre in zombie space (px, y up) at the start of the stand."""
    (nx, ny), values = bone_values(stand_pose(0))
    (cx, cy), _ = bone_info("Head")[6]["circle"]
    offset = rotate((cx, -cy), values["Torso"] + values["Head"])
    return nx * PPU + offset[0], ny * PPU + offset[1]


LOOK_AHEAD = 1.5  # units in front of the zombie where its look target rests, at head height


def head_forward_angle():
    """The look direction in the head's own space (degrees): at the start of the stand, the head
    looking at its resting target turns no further than the animation has it."""
    (nx, ny), values = bone_values(stand_pose(0))
    _, hy = head_centre_at_rest()
    along = math.degrees(math.atan2(u(hy) - ny, LOOK_AHEAD - nx))
    return round(along - values["Torso"] - values["Head"], 3)


# --- the template --------------------------------------------------------------------------

def bone(name, ragdoll, skin="Green"):
    _, parent, part, order, (x, y), rotation, shape, limits = bone_info(name)
    node = {"name": name, "position": [u(x), -u(y)], "rotation": rotation, "components": [
        {"type": "SpriteRenderer", "sortingOrder": order},
        {"type": "SpriteResolver", "category": part, "label": skin}]}
    if name == "Head":
        # Where the neck blood spurts; in both figures so their bones pair up one to one.
        node["children"] = [{"name": "NeckBlood", "position": [0, 0]}]
    if ragdoll:
        node["layer"] = "Ragdoll"
        node["components"].append({"type": "Rigidbody2D", "mass": 0.3 if parent else 1.0, "angularDrag": 1.0})
        if "box" in shape:
            (cx, cy), (w, h) = shape["box"]
            node["components"].append(
                {"type": "BoxCollider2D", "offset": [u(cx), -u(cy)], "size": [u(w), u(h)], "friction": 0.8})
            if "foot" in shape:
                (cx, cy), (w, h) = shape["foot"]
                node["components"].append(
                    {"type": "BoxCollider2D", "offset": [u(cx), -u(cy)], "size": [u(w), u(h)], "friction": 0.8})
        else:
            (cx, cy), r = shape["circle"]
            node["components"].append(
                {"type": "CircleCollider2D", "offset": [u(cx), -u(cy)], "radius": u(r), "friction": 0.8})
        if parent:
            node["components"].append({
                "type": "HingeJoint2D", "connectedBody": "#Ragdoll/" + path_of(parent) + ":Rigidbody2D",
                "useLimits": True, "lowerAngle": limits[0], "upperAngle": limits[1]})
    children = [bone(b[0], ragdoll, skin) for b in BONES if b[1] == name]
    if children:
        node.setdefault("children", []).extend(children)
    return node


def figure(name, ragdoll):
    # Each figure reads its own library: the ragdoll leaves the zombie when it dies.
    components = [{"type": "SpriteLibrary", "spriteLibraryAsset": "@Zombies/ZombieSkins"}]
    if not ragdoll:
        # The walk cycle's events pause and resume the zombie's path through the helper next to
        # the animator; the helper finds the path on the zombie above it.
        components = [{"type": "Animator", "controller": "@Zombies/Anim/ZombieAnimator"},
                      {"type": "ZombieWalkAnimHelper"}] + components
        # The head turns after the animation towards the target the zombie moves onto passing bullets.
        components.append({"type": "LookAtSolver2D", "bone": "#Animated/Torso/Head", "target": "#LookTarget",
                           "forwardAngle": head_forward_angle(), "minAngle": HEAD_LOOK_LIMITS[0],
                           "maxAngle": HEAD_LOOK_LIMITS[1]})
    return {"name": name, "components": components, "children": [bone("Torso", ragdoll)]}


def resolvers(figure_name):
    return ["#" + figure_name + "/" + path_of(b[0]) + ":SpriteResolver" for b in BONES]


def write_template():
    hx, hy = head_centre_at_rest()
    zombie = {
        "name": "Zombie",
        "layer": "Zombie",
        "components": [
            {"type": "Rigidbody2D", "mass": 2, "freezeRotation": True},
            {"type": "ZombieRuntimeItem", "RuntimeSet": "@Sets/ZombieRuntimeSet"},
            {"type": "ZombieSpriteSwitch", "spriteResolvers": resolvers("Animated"),
             "ragdollResolvers": resolvers("Ragdoll")},
            {"type": "ZombieController",
             "health": 1,
             "Ground": ["Default", "Wall", "DestroyBulletWall", "MovingPlatform", "PhysicsObject"],
             "groundChecker": "#GroundCheck",
             "GroundDistance": 0.2,
             "spriteSwitch": "#:ZombieSpriteSwitch",
             "splatEffectPrefab": "@Effects/Word_Splat",
             "crunchEffectPrefab": "@Effects/Word_Crunch",
             "headCollider": "#HeadHit",
             "bodyCollider": ["#BodyHit"],
             "zombieAnimator": "#Animated:Animator",
             "ikTarget": "#LookTarget",
             "neckBloodPosition": "#Ragdoll/Torso/Head/NeckBlood",
             "neckBloodPrefab": "@Effects/NeckBlood",
             "bloodSplatPrefab": "@Effects/BloodSplat",
             "bloodWidePrefab": "@Effects/BloodWide",
             "animatedZombie": "#Animated",
             "ragdollZombie": "#Ragdoll",
             "ragdollHeadJoint": "#Ragdoll/Torso/Head:HingeJoint2D",
             "coinsPerHeadshot": 5,
             "coinsPerBodyshot": 2,
             "Bullets": ["Bullet"],
             "shotSound": "@Audio/Events/ZombieShot",
             "impactSound": "@Audio/Events/ZombieImpact",
             "headshotSound": "@Audio/Events/ZombieHeadshot",
             "audioSourceGameObject": "#Audio"},
        ],
        "children": [
            # On the drawn head of the standing pose.
            {"name": "HeadHit", "layer": "Zombie", "position": [u(hx), u(hy)],
             "components": [{"type": "CircleCollider2D", "radius": u(36)},
                            {"type": "ZombieHead", "zombie": "#:ZombieController"}]},
            {"name": "BodyHit", "layer": "Zombie", "position": [0, u(170 / 2)],
             "components": [{"type": "BoxCollider2D", "size": [u(52), u(170)]},
                            {"type": "ZombieBody", "zombie": "#:ZombieController"}]},
            {"name": "GroundCheck", "position": [0, 0]},
            # Ahead of the eyes, so the head rests as the animation poses it until a bullet draws it.
            {"name": "LookTarget", "position": [LOOK_AHEAD, u(hy)]},
            {"name": "Audio", "components": [{"type": "AudioSource", "playOnAwake": False,
                                                "outputMixer": "@Audio/MainMixer", "outputGroup": "SFX"}]},
            figure("Animated", False),
            figure("Ragdoll", True),
        ],
    }
    write("Zombies/Zombie.json", zombie)


# --- a scene to look at ----------------------------------------------------------------------

def skin_overrides(skin):
    """Template overrides that dress both figures in `skin`: what SetZombieSkin does in a level."""
    out = {}
    for figure_name in ("Animated", "Ragdoll"):
        for b in BONES:
            out[figure_name + "/" + path_of(b[0]) + ":SpriteResolver"] = {"label": skin}
    return out


def write_parade():
    floor_y = -4.0
    children = [
        {"name": "Main Camera", "tag": "MainCamera",
         "components": [{"type": "Camera", "orthographicSize": 8, "backgroundColor": "#2b3344"}]},
        {"name": "Background", "scale": 128 / 120,
         "components": [{"type": "SpriteRenderer", "sprite": "@Sprites/Backgrounds/Graveyard", "sortingLayer": -10}]},
        {"name": "Floor", "layer": "Wall", "position": [-4.5, floor_y - 1],
         "components": [
             {"type": "Tilemap", "size": [9, 1], "cellSize": [1, 1], "tileSet": "@Sprites/Demo/Tiles/DemoTiles",
              "tiles": [1] * 9},
             {"type": "TilemapRenderer"}, {"type": "TilemapCollider2D"}]},
        {"name": "Shelf", "layer": "Wall", "position": [-4.5, 1],
         "components": [
             {"type": "Tilemap", "size": [9, 1], "cellSize": [1, 1], "tileSet": "@Sprites/Demo/Tiles/DemoTiles",
              "tiles": [1] * 9},
             {"type": "TilemapRenderer"}, {"type": "TilemapCollider2D"}]},
    ]
    for i, skin in enumerate(SKINS):
        children.append({"template": "Zombies/Zombie", "name": "Standing" + skin,
                         "position": [-3 + 3 * i, floor_y], "overrides": skin_overrides(skin)})
    children.append({"template": "Zombies/Zombie", "name": "Walker", "position": [-3.5, 2],
                     "overrides": skin_overrides("Pale"),
                     "components": [{"type": "BetweenShotMovement", "localNodes": [[0, 0], [3.5, 0]],
                                     "waitTimes": [0, 0]}]})
    children.append({"template": "Zombies/Zombie", "name": "Crushed", "position": [2.5, 2],
                     "overrides": skin_overrides("Rotten")})
    # A heavy crate dropped on the last zombie's head: it crushes at more than 4 units per second.
    children.append({"name": "Crate", "layer": "PhysicsObject", "position": [2.3, 6.5], "rotation": 10,
                     "components": [{"type": "Rigidbody2D", "mass": 20},
                                    {"type": "BoxCollider2D", "size": [0.9, 0.9]},
                                    {"type": "SpriteRenderer", "sprite": "@Sprites/Demo/Crate", "sortingOrder": 6}]})
    for i, (x, y) in enumerate([(-1.5, -1.0), (-0.8, 0.2), (0.4, -0.4), (1.2, -1.5), (-2.2, -2.2)]):
        children.append({"template": "Coins/Coin", "name": "Coin" + str(i), "position": [x, y]})
    write("Scenes/ZombieParade.json", {"name": "ZombieParade", "children": children})


write_sprites()
write_animations()
write_template()
write_parade()
