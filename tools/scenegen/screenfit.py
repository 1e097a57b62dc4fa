"""Fits the meadow's 9:16 design to any screen (a 20:9 phone, a 4:3 tablet, a landscape window).

Every canvas scales so the whole 1080 x 1920 design fits on the screen ("expand"); the controls
anchored to the screen's edges sit in design zones that CanvasScale keeps at 9:16, centred, so
they stay over the 3D view, which FixCameraAspectRadio keeps at 9:16 too (black bars beside or
above it). The game manager lists every fitting component. Applied to the finished scene, by
object name, so the kits that build the canvases stay as they are."""

from scenekit import comp, full_rect

DESIGN_RATIO = [9, 16]

# Parent name -> the children that go into a design zone there (None: all of them).
ZONED = {
    "CameraCanvas": ["ExitButton", "ContinueButton"],
    "CameraControls": ["ZoomSlider", "Shutter"],
    "CameraOffOverlay": None,
    "QuestCanvas": None,
    "StoryCanvas": ["Hints"],
}
MAIN_CAMERA = "Main Camera"


def _walk(objects):
    for o in objects:
        yield o
        yield from _walk(o.get("children", []))


def _zone(parent, children):
    zone_id = parent.get("id", parent["name"]) + "DesignZone"
    return {"name": "DesignZone", "id": zone_id, "layer": children[0].get("layer", 0),
            "components": [full_rect(), comp("CanvasScale", zoneScreen=zone_id, ratio=DESIGN_RATIO)],
            "children": children}, zone_id


def fit(scene):
    objects = scene["objects"]
    zones = []
    for o in _walk(objects):
        if o["name"] not in ZONED or not o.get("children"):
            continue
        names = ZONED[o["name"]]
        kids = o["children"]
        picked = [k for k in kids if names is None or k["name"] in names]
        assert picked, f"{o['name']}: none of {names} to fit"
        zone, zone_id = _zone(o, picked)
        # The zone takes the place of the first child it holds, so the scene order stays.
        first = kids.index(picked[0])
        rest = [k for k in kids if k not in picked]
        o["children"] = rest[:first] + [zone] + rest[first:]
        zones.append(zone_id)
    for o in _walk(objects):
        for c in o.get("components", []):
            if c["type"] == "Canvas":
                c.setdefault("fields", {})["expand"] = True
    camera = next(o for o in _walk(objects) if o["name"] == MAIN_CAMERA)
    camera.setdefault("id", "mainCamera")
    camera["components"].append(comp("FixCameraAspectRadio", aspect=DESIGN_RATIO, _camera=camera["id"]))
    manager = next(o for o in objects if o["name"] == "GameManager")
    gm = next(c for c in manager["components"] if c["type"] == "GameManager")
    gm.setdefault("fields", {}).update(canvasScale=zones, fixCameraAspectRadio=[camera["id"]])
    return scene
