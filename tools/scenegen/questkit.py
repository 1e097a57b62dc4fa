#!/usr/bin/env python3
"""The quests: four quest givers in the meadow, the dialog rig over each (mood icon and speech
bubble), the quest popup, and the quest manager. Run it to draw the mood icons:

    python3 tools/scenegen/questkit.py      # assets/pictures/mood_*.png

meadow.py calls `world(on_ground)` for the givers and the manager, and `ui()` for the two
canvases (children of the walking canvas; each draws in its own turn).

How a giver is built (the Parts leave it to the scene):
- The giver's own object carries the quest (QuestNPC, NpcControl with the requirement list, the
  character's reaction when it has one) and the reach: a trigger sphere tagged "NPC" that the
  player's contact collider meets. It sits on the blocker layer, which target rays and the photo
  camera leave out, so the reach never hides a target nor shows in a photo.
- Its child "Body" is the character: the model, its animator, a solid capsule, and for the girl
  her target object. The body is turned half round, because accepting a quest turns the giver's
  forward axis away from the player: the character then faces the player.
- Its child "Over" marks the point above the head where the dialog rig floats.

The dialog rigs live on a screen-overlay canvas (the runtime's canvases are all overlays): each
rig's DialogAnchor puts it at the screen position of its giver's "Over" point every frame, a little
smaller with distance and not at all when far or behind the camera. That canvas sorts under the
camera canvas, so the bubbles are covered while aiming; the popup's canvas sorts above it, so the
player always sees the active quest.

First frames that must hold whatever order the scene lists its objects in are fixed in the
components (per-type orders), not here; what the content must do is keep the popup, each speech
bubble and the quest manager shown at load (the loader refuses them otherwise).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import photokit  # noqa: E402
import pictures  # noqa: E402
from photokit import CORAL, INK, PANEL, icon_text, image, soft_shadow, ui as widget  # noqa: E402
from scenekit import LAYER_BLOCKER, comp, full_rect, obj, r, rect_at, rgba  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
PICTURES = os.path.join(ROOT, "assets", "pictures")

KIND = {"girl": 0, "bird": 1, "monster": 2, "monsterNight": 3}
PHOTO_PERSON, PHOTO_ANIMAL = 0, 1

# --- the givers ---

REACH_RADIUS = 2.2      # metres: the player within this of the giver is offered "Talk!"
OVER_HEIGHT = 1.75      # metres: the dialog rig floats here, just above the big heads
BODY_RADIUS = 0.32      # the characters' solid capsule (metres)
BODY_HEIGHT = 1.55

# One line each: what the giver is, where it stands (game x, z) and which way the character
# faces (degrees of yaw), the quest and its lines. Ids are distinct: closing a quest matches on it.
GIVERS = [
    dict(key="girl", id_=1, name="Lily", model="girl", spot=(0.9, 11.5), facing=184.0,
         quest_type=PHOTO_PERSON, needs=[("girl", 1)],
         title="A photo of Lily",
         describe="Lily would love a photo of herself. Frame her in the middle and snap!",
         picture="pictures/quest_girl.png",
         lines=["Hi! I'm Lily. Could you take my picture?",
                "Raise your camera and keep me in the middle.",
                "I'll strike my best pose, I promise!"]),
    dict(key="birdwatcher", id_=2, name="Rowan", model="birdwatcher", spot=(-7.5, 4.5), facing=120.0,
         quest_type=PHOTO_ANIMAL, needs=[("bird", 3)],
         title="Three birds",
         describe="Rowan the bird-watcher wants one photo with three birds in it.",
         picture="pictures/quest_birds.png",
         lines=["Shh... the birds are feeding nearby.",
                "Could you get three of them in one photo?",
                "Walk slowly, or they'll all fly away!",
                "Put some food out and they'll come back."]),
    dict(key="fisher", id_=3, name="Finn", model="fisher", spot=(12.5, 0.2), facing=-4.0,
         quest_type=PHOTO_ANIMAL, needs=[("monster", 1)],
         title="The pond monster",
         describe="Finn swears a monster swims in the pond. Bring back a photo as proof.",
         picture="pictures/quest_monster.png",
         lines=["Something big lives in this pond...",
                "Nobody believes me. Can you get a photo of it?",
                "Watch from the bank. It comes up to look around."]),
    dict(key="elder", id_=4, name="Old Ash", model="elder", spot=(-9.5, -10.5), facing=42.0,
         quest_type=PHOTO_ANIMAL, needs=[("monsterNight", 1)],
         title="The night monster",
         describe="Old Ash says a shy monster only comes out at night. Photograph it in the dark.",
         picture="pictures/quest_night_monster.png",
         lines=["When night falls, a shy monster comes out to play.",
                "There... can you feel it getting dark?",
                "Find it and take its picture. Then run!"],
         # Once it is dark he no longer talks the night in.
         night_lines=["Find it and take its picture. Then run!",
                      "It's out there in the dark somewhere. Look around!"]),
]

# The speech bubble's typewriter (SlowTextDisplay's defaults): a step per character, a pause
# after each line, and the wait before the first line once the bubble shows.
TYPE_STEP_S = 0.05
LINE_PAUSE_S = 2.0
FIRST_LINE_S = 0.2
# Night falls while Old Ash says it does: the fade runs from his first word (accepting the quest
# starts both) until just after he has asked whether the player feels it getting dark.
DARK_LINE = 1            # his line that talks the night in
DARK_AFTER_LINE_S = 0.4  # the last of the light goes this long after that line is typed


def line_start(lines, index):
    """Seconds from the bubble showing until line `index` starts to be typed (the first round)."""
    t = FIRST_LINE_S
    for line in lines[:index]:
        t += (len(line) + 1) * TYPE_STEP_S + LINE_PAUSE_S
    return t


def night_fade_seconds():
    """How long night takes to fall, paced with Old Ash's lines."""
    lines = next(g for g in GIVERS if g["key"] == "elder")["lines"]
    return round(line_start(lines, DARK_LINE) + len(lines[DARK_LINE]) * TYPE_STEP_S + DARK_AFTER_LINE_S, 2)


# Room to keep free of scattered props round each giver (x, z, radius in metres).
KEEP_CLEAR = [(g["spot"][0], g["spot"][1], REACH_RADIUS) for g in GIVERS]


def giver_id(key):
    return key + "Giver"


def talk_components(g):
    """The character's reaction to its quest being accepted (IActiveTalk), where it has one: the
    girl plays her talk animation, the old character talks and calls the night (and has other
    lines once it is dark)."""
    key = g["key"]
    gid = giver_id(key)
    body = gid + "Body"
    if key == "girl":
        return [comp("GirlController", _targetObject=body, _typeObjectTargetGirl=KIND["girl"], _animator=body)]
    if key == "elder":
        return [comp("MonsterNightNpc", _animator=body),
                comp("DialogNightLines", _dialogNpc=gid + "Bubble", skybox="environment", nightLines=g["night_lines"])]
    return []


def character_ids():
    """The givers' characters (their bodies), which the following camera fades when too near."""
    return [giver_id(g["key"]) + "Body" for g in GIVERS]


def giver(g, on_ground):
    gid = giver_id(g["key"])
    x, z = g["spot"]
    needs = [{"objectTarget": KIND[kind], "number": n} for kind, n in g["needs"]]
    body_parts = [
        comp("Animator", controller="anim/girl.anim.json" if g["key"] == "girl" else "anim/npc.anim.json"),
        comp("CapsuleCollider", center=[0, r(BODY_HEIGHT / 2), 0], radius=BODY_RADIUS, height=BODY_HEIGHT),
    ]
    body_children = []
    if g["key"] == "girl":
        # She is her own quest's subject: the shade under her is the renderer whose visibility
        # switches her check on and off, as on every photographable stand-in.
        body_parts += [
            comp("MeshRenderer", shape="disc", shapeColor=rgba("#5F9A5B")),
            comp("TargetObject", _posTarget=gid + "Aim", obstructionLayer=photokit.OBSTRUCTION_LAYERS,
                 _typeOfThisObject=KIND["girl"]),
        ]
        body_children.append(obj("Aim", (0, 1.05, 0), id=gid + "Aim"))
    else:
        body_children.append(obj("Shadow", (0, 0.02, 0), (0, 0, 0), (1.2, 1, 1.2), model="models/shadow_blob.glb"))
    return obj(g["name"], on_ground(x, z, 0.02), (0, r(g["facing"] + 180.0), 0), id=gid, tag="NPC",
               layer=LAYER_BLOCKER, components=[
                   comp("SphereCollider", isTrigger=True, center=[0, 0.9, 0], radius=REACH_RADIUS),
                   comp("QuestNPC", _idQuest=g["id_"], _questType=g["quest_type"], _textNameQuest=g["title"],
                        _textDescribeQuest=g["describe"], _imageDemo=g["picture"], _dialogText=g["lines"],
                        _questPos=gid + "Over", _dialogController=gid + "DialogRig"),
                   comp("NpcControl", _questNPC=gid, _inforQuestsThisNPC=needs),
               ] + talk_components(g), children=[
                   # Half round: the character faces the player once the giver has turned away.
                   obj("Body", (0, 0, 0), (0, 180, 0), id=gid + "Body", model=f"models/{g['model']}.glb",
                       components=body_parts, children=body_children),
                   obj("Over", (0, OVER_HEIGHT, 0), id=gid + "Over"),
               ])


def quest_manager():
    return obj("QuestManager", id="questManager", components=[comp("QuestManager", _questScreen="questCanvas")])


def world(on_ground):
    """The quest givers and the quest manager, for the meadow's world list."""
    return [giver(g, on_ground) for g in GIVERS] + [quest_manager()]


# --- the dialog rigs ---

DIALOG_SORTING_ORDER = 4     # over the walking canvas, under the camera canvas (10)
MOOD_ICON = 132              # canvas units (66 px on the 540 px window)
BUBBLE_W, BUBBLE_H = 620, 214
BUBBLE_TEXT = 40             # about 20 px: the art direction's 22 px speech text
BUBBLE_NAME = 32
TAIL = 46
ANCHOR_REFERENCE_DISTANCE = 9.0   # metres from the camera at which a rig has its authored size
ANCHOR_MIN_SCALE = 0.6
ANCHOR_MAX_DISTANCE = 40.0        # metres: farther givers show nothing over their heads

MOOD_PICTURES = {"wait": "pictures/mood_wait.png", "talk": "pictures/mood_talk.png",
                 "happy": "pictures/mood_happy.png", "angry": "pictures/mood_angry.png"}


# The screen's safe area for the bubbles (canvas units in from the left, bottom, right and top):
# clear of rounded corners and a notch or status bar at the top.
BUBBLE_SAFE_INSET = [24, 24, 24, 96]


def speech_bubble(gid, name, player="player", camera="mainCamera"):
    """An off-white rounded card with a tail pointing down at the speaker, its name in coral and
    the typed line in ink. Near the screen's edge, or where it would cover the player, it moves
    in and its tail turns to keep pointing at the speaker."""
    return widget("Bubble", [
        rect_at((0.5, 0), (0, 18), (BUBBLE_W, BUBBLE_H), pivot=(0.5, 0)),
        comp("DialogNpc", _slowTextDisplay=gid + "Bubble"),
        comp("SlowTextDisplay", textComponent=gid + "BubbleText"),
        comp("DialogBubbleFit", _tail=gid + "BubbleTail", _player=player, viewCamera=camera,
             safeInset=BUBBLE_SAFE_INSET),
    ], [
        soft_shadow((BUBBLE_W, BUBBLE_H), 40, drop=8, spread=12, alpha=0.26, softness=16),
        # A square turned a quarter round makes the tail; the card covers its inner half.
        widget("Tail", [rect_at((0.5, 0), (0, 4), (TAIL, TAIL)), image(PANEL, cornerRadius=6)],
               rot=(0, 0, 45), id=gid + "BubbleTail"),
        widget("Card", [full_rect(), image(PANEL, cornerRadius=40)]),
        widget("Name", [rect_at((0, 1), (34, -16), (BUBBLE_W - 68, 44), pivot=(0, 1)),
                        comp("Text", text=name, fontSize=BUBBLE_NAME, alignment=0, color=rgba(CORAL),
                             raycastTarget=False)]),
        widget("Line", [rect_at((0, 0), (34, 20), (BUBBLE_W - 68, BUBBLE_H - 78), pivot=(0, 0)),
                        comp("Text", text="", fontSize=BUBBLE_TEXT, alignment=0, lineSpacing=1.05,
                             color=rgba(INK), raycastTarget=False)], id=gid + "BubbleText"),
    ], id=gid + "Bubble")


def dialog_rig(g):
    gid = giver_id(g["key"])
    icon = widget("MoodIcon", [
        rect_at((0.5, 0), (0, 0), (MOOD_ICON, MOOD_ICON), pivot=(0.5, 0)),
        comp("Image", sprite=MOOD_PICTURES["wait"], raycastTarget=False, preserveAspect=True),
        comp("DialogIcon", _iconImage=gid + "MoodIcon", _iconWaiting=MOOD_PICTURES["wait"],
             _iconTalking=MOOD_PICTURES["talk"], _iconHappy=MOOD_PICTURES["happy"],
             _iconAngry=MOOD_PICTURES["angry"]),
    ], id=gid + "MoodIcon", active=False)
    rig = widget("Rig", [rect_at((0.5, 0.5), (0, 0), (0, 0)),
                         comp("DialogNPCController", _dialogIcon=gid + "MoodIcon", _dialogNPC=gid + "Bubble")],
                 [icon, speech_bubble(gid, g["name"])], id=gid + "DialogRig")
    return widget(g["name"] + "Dialog", [
        rect_at((0, 0), (0, 0), (0, 0)),
        comp("DialogAnchor", target=gid + "Over", viewCamera="mainCamera", maxDistance=ANCHOR_MAX_DISTANCE,
             referenceDistance=ANCHOR_REFERENCE_DISTANCE, minScale=ANCHOR_MIN_SCALE, maxScale=1.0),
    ], [rig])


def dialog_canvas():
    return widget("DialogCanvas", [
        full_rect(), comp("Canvas", referenceResolution=[photokit.CANVAS_W, photokit.CANVAS_H],
                          sortingOrder=DIALOG_SORTING_ORDER),
    ], [dialog_rig(g) for g in GIVERS], id="dialogCanvas")


# --- the quest popup ---

POPUP_SORTING_ORDER = 12     # over the camera canvas: the active quest stays in sight while aiming
POPUP_W, POPUP_H = 520, 172
POPUP_POS = (40, -236)       # from the top-left, under the camera mode's exit button
THUMB = 140
POPUP_TITLE = 42
POPUP_HEADER = 28
ICON_CAMERA = photokit.ICON_CAMERA


def quest_popup():
    """A small card top left: the quest's picture as a thumbnail, "QUEST" and the quest's name."""
    text_x = 22 + THUMB + 22
    return widget("QuestPopup", [
        rect_at((0, 1), POPUP_POS, (POPUP_W, POPUP_H), pivot=(0, 1)),
        comp("PopupQuest", _textNameQuest="questPopupName", _imageDemo="questPopupPicture",
             _popupDone="questPopupDone", _zoneDone="questDoneZone"),
    ], [
        soft_shadow((POPUP_W, POPUP_H), 30, drop=8, spread=12, alpha=0.28, softness=16),
        widget("Card", [full_rect(), image(PANEL, cornerRadius=30)]),
        widget("Thumb", [rect_at((0, 0.5), (22, 0), (THUMB, THUMB), pivot=(0, 0.5)),
                         image("#CFE8F2", cornerRadius=20)], [
            widget("Picture", [rect_at((0.5, 0.5), (0, 0), (THUMB - 14, THUMB - 14)),
                               comp("Image", raycastTarget=False, preserveAspect=True)], id="questPopupPicture"),
            widget("Ring", [full_rect(), image("#FFFFFF", cornerRadius=20, ringWidth=7)]),
        ]),
        widget("HeaderIcon", [rect_at((0, 1), (text_x, -18), (40, 40), pivot=(0, 1)),
                              icon_text(ICON_CAMERA, 34, CORAL)]),
        widget("Header", [rect_at((0, 1), (text_x + 46, -20), (200, 38), pivot=(0, 1)),
                          comp("Text", text="QUEST", fontSize=POPUP_HEADER, alignment=0, color=rgba(CORAL),
                               raycastTarget=False)]),
        widget("Name", [rect_at((0, 1), (text_x, -62), (POPUP_W - text_x - 22, POPUP_H - 78), pivot=(0, 1)),
                        comp("Text", text="", fontSize=POPUP_TITLE, alignment=0, lineSpacing=1.0,
                             color=rgba(INK), raycastTarget=False)], id="questPopupName"),
    ], id="questPopup")


def quest_canvas():
    """The popup's canvas, which is also the quest screen the manager reaches the popup through.
    The done zone and done element are empty marks: the popup only places them."""
    zone = rect_at((0, 1), POPUP_POS, (POPUP_W, POPUP_H), pivot=(0, 1))
    return widget("QuestCanvas", [
        full_rect(),
        comp("Canvas", referenceResolution=[photokit.CANVAS_W, photokit.CANVAS_H], sortingOrder=POPUP_SORTING_ORDER),
        comp("QuestScreen", _popupQuest="questPopup"),
    ], [
        quest_popup(),
        widget("DoneZone", [zone], id="questDoneZone"),
        widget("DoneMark", [rect_at((0, 1), POPUP_POS, (POPUP_W, POPUP_H), pivot=(0, 1))], id="questPopupDone"),
    ], id="questCanvas")


def ui():
    """The dialog canvas and the quest canvas, for the walking canvas's children."""
    return [dialog_canvas(), quest_canvas()]


# --- the mood icons (drawn like the target icon: distance fields, soft edges) ---

MOOD_SIZE = 128              # pixels; shown at 132 canvas units
SUNNY = (0xF2, 0xB8, 0x4B)
CORAL_RGB = (0xFF, 0x7A, 0x59)
TALK_BLUE = (0x5B, 0x8F, 0xD9)
ANGRY_RED = (0xE8, 0x6F, 0x5A)
INK_RGB = (0x3B, 0x3A, 0x36)


def _disc(px, py, cx, cy, radius):
    return math.hypot(px - cx, py - cy) - radius


def _round_box(px, py, cx, cy, hw, hh, radius):
    qx, qy = abs(px - cx) - hw + radius, abs(py - cy) - hh + radius
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius


def _arc(px, py, cx, cy, radius, from_deg, to_deg):
    """Distance to a circular arc (y down, angles from +x towards +y)."""
    a = math.degrees(math.atan2(py - cy, px - cx)) % 360.0
    lo, hi = from_deg % 360.0, to_deg % 360.0
    inside = lo <= a <= hi if lo <= hi else (a >= lo or a <= hi)
    if inside:
        return abs(math.hypot(px - cx, py - cy) - radius)
    ends = [(cx + radius * math.cos(math.radians(d)), cy + radius * math.sin(math.radians(d))) for d in (lo, hi)]
    return min(math.hypot(px - ex, py - ey) for ex, ey in ends)


def _badge(fill, glyph, glyph_colour=(255, 255, 255)):
    """A filled disc with a white ring and a soft shadow below; `glyph(px, py)` gives the distance
    to the glyph's strokes (negative inside)."""
    size = MOOD_SIZE
    c = size * 0.5
    radius = size * 0.40
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            pixel = (0, 0, 0, 0.0)
            shade = _disc(px, py - 4.0, c, c, radius + 2.0)
            pixel = pictures.over(pixel, pictures.SHADOW, 0.35 * pictures.coverage(shade, 0.0, 6.0))
            pixel = pictures.over(pixel, (255, 255, 255), pictures.coverage(_disc(px, py, c, c, radius + 5.0), 0.0))
            pixel = pictures.over(pixel, fill, pictures.coverage(_disc(px, py, c, c, radius), 0.0))
            pixel = pictures.over(pixel, glyph_colour, pictures.coverage(glyph(px, py), 0.0))
            row.append(pixel)
        rows.append(row)
    return rows


def _bang(px, py):
    """'!': a rounded bar over a dot."""
    c = MOOD_SIZE * 0.5
    bar = _round_box(px, py, c, c - 9, 7.5, 20, 7.5)
    dot = _disc(px, py, c, c + 25, 8.0)
    return min(bar, dot)


def _triangle(px, py, a, b, c):
    """Signed distance (close to the edges) to a triangle given clockwise or not."""
    pts = [a, b, c]
    area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
    sign = 1.0 if area > 0 else -1.0
    d = -1e9
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        ex, ey = x1 - x0, y1 - y0
        length = math.hypot(ex, ey)
        # Outward distance from this edge's line.
        d = max(d, sign * ((px - x0) * ey - (py - y0) * ex) / length)
    return d


def _chat(px, py):
    """A speech bubble with a tail at its lower left and three dots cut out."""
    c = MOOD_SIZE * 0.5
    body = _round_box(px, py, c, c - 4, 30, 21, 13)
    tail = _triangle(px, py, (c - 22, c + 10), (c - 4, c + 10), (c - 24, c + 30))
    dots = min(_disc(px, py, c + dx, c - 4, 5.0) for dx in (-14, 0, 14))
    return max(min(body, tail), -dots)


def _smile(px, py):
    c = MOOD_SIZE * 0.5
    eyes = min(_disc(px, py, c - 14, c - 10, 5.5), _disc(px, py, c + 14, c - 10, 5.5))
    mouth = _arc(px, py, c, c + 2, 19, 25, 155) - 4.0
    return min(eyes, mouth)


def _frown(px, py):
    c = MOOD_SIZE * 0.5
    eyes = min(_disc(px, py, c - 14, c - 4, 5.0), _disc(px, py, c + 14, c - 4, 5.0))
    brows = min(pictures.segment_distance(px, py, c - 24, c - 22, c - 7, c - 15),
                pictures.segment_distance(px, py, c + 24, c - 22, c + 7, c - 15)) - 3.5
    mouth = _arc(px, py, c, c + 30, 16, 215, 325) - 4.0
    return min(eyes, brows, mouth)


def draw_mood_icons():
    os.makedirs(PICTURES, exist_ok=True)
    # Waiting to be asked: the coral "!" that marks a quest on offer.
    pictures.write_png(os.path.join(PICTURES, "mood_wait.png"), _badge(CORAL_RGB, _bang))
    # Within reach, ready to talk: a white chat bubble on the characters' blue.
    pictures.write_png(os.path.join(PICTURES, "mood_talk.png"), _badge(TALK_BLUE, _chat))
    pictures.write_png(os.path.join(PICTURES, "mood_happy.png"), _badge(SUNNY, _smile, INK_RGB))
    pictures.write_png(os.path.join(PICTURES, "mood_angry.png"), _badge(ANGRY_RED, _frown))


if __name__ == "__main__":
    draw_mood_icons()
