#!/usr/bin/env python3
"""Writes resources/Zombies/Zombie.json: the living figure and a ragdoll of the
same bones in the same order, from the part sizes and pivots in
resources/Sprites/ART.md (128 px per unit, y flipped to point up)."""
import json
import pathlib

PPU = 128.0


def u(px):
    return round(px / PPU, 4)


# name, parent, local position (px, y down from the parent's pivot), rest rotation (degrees, CCW),
# ragdoll box (centre and size in px below the pivot) or head circle, hinge limits
BONES = [
    ("Torso", None, (0, -164), 0, {"box": ((1, 37), (50, 78))}, None),
    ("Head", "Torso", (0, 0), 0, {"circle": ((6, -40), 36)}, (-35, 35)),
    ("ArmBackUpper", "Torso", (0, 12), 70, {"box": ((0, 18), (16, 36))}, (-160, 160)),
    ("ArmBackLower", "ArmBackUpper", (0, 36), 10, {"box": ((0, 27), (16, 54))}, (-10, 140)),
    ("LegBackUpper", "Torso", (0, 68), -14, {"box": ((0, 18), (22, 36))}, (-60, 100)),
    ("LegBackLower", "LegBackUpper", (0, 36), 10, {"box": ((0, 29), (22, 58))}, (-120, 5)),
    ("LegFrontUpper", "Torso", (0, 68), 12, {"box": ((0, 18), (22, 36))}, (-60, 100)),
    ("LegFrontLower", "LegFrontUpper", (0, 36), -8, {"box": ((0, 29), (22, 58))}, (-120, 5)),
    ("ArmFrontUpper", "Torso", (0, 12), 80, {"box": ((0, 18), (16, 36))}, (-160, 160)),
    ("ArmFrontLower", "ArmFrontUpper", (0, 36), 8, {"box": ((0, 27), (16, 54))}, (-10, 140)),
]


def path_of(name):
    parts = []
    while name:
        parts.append(name)
        name = next(b[1] for b in BONES if b[0] == name)
    return "/".join(reversed(parts))


def bone(name, ragdoll):
    _, parent, (x, y), rotation, shape, limits = next(b for b in BONES if b[0] == name)
    node = {"name": name, "position": [u(x), -u(y)], "rotation": rotation, "components": []}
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
        else:
            (cx, cy), r = shape["circle"]
            node["components"].append(
                {"type": "CircleCollider2D", "offset": [u(cx), -u(cy)], "radius": u(r), "friction": 0.8})
        if parent:
            node["components"].append({
                "type": "HingeJoint2D", "connectedBody": "#Ragdoll/" + path_of(parent) + ":Rigidbody2D",
                "useLimits": True, "lowerAngle": limits[0], "upperAngle": limits[1]})
    children = [bone(b[0], ragdoll) for b in BONES if b[1] == name]
    if children:
        node.setdefault("children", []).extend(children)
    return node


def figure(name, ragdoll):
    node = {"name": name, "children": [bone("Torso", ragdoll)]}
    if not ragdoll:
        # The walk cycle's events pause and resume the zombie's path through it.
        node["components"] = [{"type": "ZombieWalkAnimHelper"}]
    return node


zombie = {
    "name": "Zombie",
    "layer": "Zombie",
    "components": [
        {"type": "Rigidbody2D", "mass": 2, "freezeRotation": True},
        {"type": "ZombieRuntimeItem", "RuntimeSet": "@Sets/ZombieRuntimeSet"},
        {"type": "ZombieSpriteSwitch"},
        {"type": "ZombieController",
         "health": 1,
         "Ground": ["Default", "Wall", "DestroyBulletWall", "MovingPlatform", "PhysicsObject"],
         "groundChecker": "#GroundCheck",
         "GroundDistance": 0.2,
         "spriteSwitch": "#:ZombieSpriteSwitch",
         "headCollider": "#HeadHit",
         "bodyCollider": ["#BodyHit"],
         "ikTarget": "#LookTarget",
         "neckBloodPosition": "#Ragdoll/Torso/Head/NeckBlood",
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
        {"name": "HeadHit", "layer": "Zombie", "position": [u(6), u(164 + 40)],
         "components": [{"type": "CircleCollider2D", "radius": u(36)}, {"type": "ZombieHead", "zombie": "#:ZombieController"}]},
        {"name": "BodyHit", "layer": "Zombie", "position": [0, u(170 / 2)],
         "components": [{"type": "BoxCollider2D", "size": [u(52), u(170)]}, {"type": "ZombieBody", "zombie": "#:ZombieController"}]},
        {"name": "GroundCheck", "position": [0, 0]},
        {"name": "LookTarget", "position": [-1.0, u(204)]},
        {"name": "Audio", "components": [{"type": "AudioSource", "playOnAwake": False}]},
        figure("Animated", False),
        figure("Ragdoll", True),
    ],
}

out = pathlib.Path(__file__).resolve().parent.parent / "resources" / "Zombies" / "Zombie.json"
out.write_text(json.dumps(zombie, indent=1) + "\n")
print(out)
