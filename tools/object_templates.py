"""Map objects as instances of the object templates `kestrune tiled-project` writes
(resources/Templates/<class>.tj): Tiled then draws each with its template's picture, and the
game reads the class and the defaults from the template."""
import os

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


def as_instance(obj, map_dir):
    """The object, placed through its class's object template when there is one. Its position,
    rotation, name, class and properties stay its own; the picture and its size come from the
    template (centred on the position, as the point was)."""
    cls = obj.get("type") or obj.get("class") or ""
    tx = os.path.join(RESOURCES, "Templates", cls + ".tj")
    if not cls or "polyline" in obj or "polygon" in obj or not os.path.exists(tx):
        return obj
    out = {k: v for k, v in obj.items() if k not in ("point", "width", "height", "gid")}
    out["template"] = os.path.relpath(tx, map_dir).replace(os.sep, "/")
    return out
