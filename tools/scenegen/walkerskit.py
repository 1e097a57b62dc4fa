"""The meadow's walking characters: a stroller who walks a loop of waypoints south-east of the start,
and a path walker who patrols along the west fence and stands still while the player touches it.
Also the pieces of the player's interface that go with them: the quest arrow (its template and
its overlay canvas) and the context button ("Talk!" / "Food!").

Call `walkers(on_ground)` from the scene's world list; `on_ground(x, z, lift)` gives a point on
the terrain. Standard library only, deterministic.

The interface pieces, for the scene to place:
- `arrow_template()` goes in the scene's templates; `arrow_canvas()` is a root object (a screen
  overlay whose widget positions are pixels, where the manager clones the arrow).
- `context_button()` is a widget for the walking interface (hidden while aiming, so it cannot be
  pressed through the camera controls); `player_interaction()` lists the two components the
  player's object takes (its character controller is the contact that meets the givers' and the
  feeding spot's trigger volumes).

Each walker carries its model (walker_a / walker_b, controller anim/walker.anim.json: Idle, Walk,
Talk) as a child, and the walk cycle follows its speed (PlayerWalkAnimation sets the "Walk" flag).
A waypoint walker never changes height, so its waypoints sit at its own height on a stretch of
meadow that is nearly flat; the path walker follows the ground along its path.
"""
import math

import photokit
from scenekit import LAYER_BLOCKER, LAYER_UI, comp, full_rect, obj, r, rect_at, rgba, vec

WALKER_CONTROLLER = "anim/walker.anim.json"

# The stroller: a loop of waypoints on the flat meadow south-east of the start (game x, z).
STROLL_WAYPOINTS = [(3.0, -5.0), (8.0, -4.5), (9.5, -8.0), (5.0, -9.5), (1.5, -8.0)]
STROLL_SPEED = 1.2           # m/s of game time: a slow stroll

# The patrol: a long thin loop along the inside of the west fence (the fence stands at x = -14
# from z = -16 to 14). Out along one line, back along the other, round at both ends.
PATROL_OUT_X = -12.7
PATROL_BACK_X = -11.5
PATROL_SOUTH_Z = -13.0
PATROL_NORTH_Z = 11.0
PATROL_POINT_SPACING = 1.6   # metres between control points, so the path keeps to the ground
PATROL_SPEED = 1.0           # m/s of game time
# Touching this sphere round the walker holds it; wider than the walker and the player together,
# so a held walker never walks into the player.
HOLD_RADIUS = 1.1
WALKER_RADIUS = 0.28
WALKER_HEIGHT = 1.65
# Trigger volumes go on a layer the target rays and the photo camera leave out (the hold volume
# would hide a target behind it otherwise).
LAYER_VOLUMES = LAYER_BLOCKER


def model(id_, gltf):
    return obj("Model", (0, 0, 0), (0, 0, 0), id=id_, model=gltf,
               components=[comp("Animator", controller=WALKER_CONTROLLER)])


def shadow():
    """The soft dark disc that grounds a character."""
    return obj("Shadow", (0, 0.02, 0), (0, 0, 0), (1.2, 1, 1.2), model="models/shadow_blob.glb")


def stroller(on_ground):
    """The waypoint walker and its route (waypoints are the children of the route's first child)."""
    ys = [on_ground(x, z)[1] for x, z in STROLL_WAYPOINTS]
    y = sum(ys) / len(ys)  # the walker's one height: the waypoints sit at it
    ids = [f"strollPoint{i}" for i in range(len(STROLL_WAYPOINTS))]
    points = [obj(f"Point{i}", (x, y, z), id=ids[i]) for i, (x, z) in enumerate(STROLL_WAYPOINTS)]
    route = obj("StrollRoute", (0, 0, 0), id="strollRoute",
                components=[comp("NPCMovePath", waypoints=ids, _loopMove=True)],
                children=[obj("Points", (0, 0, 0), children=points)])
    x0, z0 = STROLL_WAYPOINTS[0]
    x1, z1 = STROLL_WAYPOINTS[1]
    yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
    walker = obj("Stroller", (x0, y, z0), (0, r(yaw), 0), id="stroller", components=[
        comp("NpcMove", _npcMovePath="strollRoute", _moveSpeed=STROLL_SPEED, _loopMove=True, _movingForward=True),
        comp("PlayerWalkAnimation", _animator="strollerModel"),
    ], children=[model("strollerModel", "models/walker_a.glb"), shadow()])
    return [route, walker]


def patrol_points(on_ground):
    """Control points of the patrol loop on the ground, in world space, south-west first."""
    pts = []
    length = PATROL_NORTH_Z - PATROL_SOUTH_Z
    n = int(math.ceil(length / PATROL_POINT_SPACING))
    for i in range(n + 1):
        pts.append(on_ground(PATROL_OUT_X, PATROL_SOUTH_Z + length * i / n))
    mid = (PATROL_OUT_X + PATROL_BACK_X) / 2
    pts.append(on_ground(mid, PATROL_NORTH_Z + 0.6))
    for i in range(n + 1):
        pts.append(on_ground(PATROL_BACK_X, PATROL_NORTH_Z - length * i / n))
    pts.append(on_ground(mid, PATROL_SOUTH_Z - 0.6))
    return [vec(*p) for p in pts]


def patroller(on_ground):
    """The path walker on its closed path, with the volume that holds it while the player touches it."""
    points = patrol_points(on_ground)
    path = obj("PatrolPath", (0, 0, 0), id="patrolPath",
               components=[comp("PathCreator", points=points, closed=True)])
    walker = obj("Patroller", points[0], (0, 0, 0), id="patroller", components=[
        comp("NpcFollowPath", pathSource="patrolPath", endOfPathRule=0, speed=PATROL_SPEED),
        comp("CapsuleCollider", center=[0, r(WALKER_HEIGHT / 2), 0], radius=WALKER_RADIUS, height=WALKER_HEIGHT),
        comp("PlayerWalkAnimation", _animator="patrollerModel"),
    ], children=[
        model("patrollerModel", "models/walker_b.glb"),
        shadow(),
        obj("HoldVolume", (0, 0, 0), id="patrollerHold", layer=LAYER_VOLUMES, components=[
            comp("SphereCollider", center=[0, 0.9, 0], radius=HOLD_RADIUS, isTrigger=True),
            comp("NpcTriggerCheck", _npcFollowPath="patroller"),
        ]),
    ])
    return [path, walker]


def walkers(on_ground):
    """Both walkers with their routes, for the scene's world list."""
    return stroller(on_ground) + patroller(on_ground)


# --- the quest arrow and the context button (1080 x 1920 canvas units) ---

ARROW_CANVAS_SORTING_ORDER = 5   # over the walking canvas, under the camera canvas
ARROW_SIZE = 132
ARROW_INSET = 96                 # canvas units from the exit point in towards the middle
ARROW_GLYPH = "\ue5db"           # Material Icons "arrow_downward": points down at rest
ARROW_COLOUR = "#FF7A59"
BUTTON_SIZE = (380, 136)
BUTTON_Y = 345                   # level with the camera button, in the middle of the screen
BUTTON_FILL = photokit.INK
BUTTON_RING = 7.0


def arrow_template():
    """What the arrow manager clones: a widget placed by its pivot (the exit point) and turned
    about it, with the drawn arrow inside it, kept on screen and pointing at the giver."""
    return obj("QuestArrow", id="questArrow", layer=LAYER_UI, components=[
        rect_at((0, 0), (0, 0), (ARROW_SIZE, ARROW_SIZE)),
        comp("ArrowIcon", _glyph="questArrowGlyph", _glyphInset=ARROW_INSET),
    ], children=[
        obj("Glyph", id="questArrowGlyph", layer=LAYER_UI, components=[
            rect_at((0.5, 0.5), (0, 0), (ARROW_SIZE, ARROW_SIZE)),
            comp("Text", text=ARROW_GLYPH, font="icons", fontSize=ARROW_SIZE, alignment=4, color=rgba(ARROW_COLOUR),
                 raycastTarget=False),
        ]),
    ])


def arrow_canvas(player_id="player"):
    """The overlay canvas of the quest arrow, with the manager on a layer over the whole screen."""
    return obj("ArrowCanvas", id="arrowCanvas", layer=LAYER_UI, components=[
        full_rect(),
        comp("Canvas", referenceResolution=[1080, 1920], sortingOrder=ARROW_CANVAS_SORTING_ORDER),
    ], children=[
        obj("QuestArrows", id="questArrows", layer=LAYER_UI, components=[
            full_rect(),
            comp("ArrowTargetManager", poiterIcon="questArrow", playerPos=player_id),
        ]),
    ])


def context_button(click_sound=None):
    """The context button: a dark pill in a white ring with a soft shadow and a white caption; the
    interaction sets caption and action. `click_sound` is a listener the scene binds (the button's
    own click sound), or None."""
    w, h = BUTTON_SIZE
    face = obj("Face", id="contextButtonFace", layer=LAYER_UI, components=[
        full_rect(), photokit.image(BUTTON_FILL, 0.85, raycast=True, cornerRadius=h / 2),
    ], children=[
        obj("Ring", layer=LAYER_UI, components=[
            full_rect(), photokit.image("#FFFFFF", cornerRadius=h / 2, ringWidth=BUTTON_RING)]),
        obj("Caption", id="contextButtonCaption", layer=LAYER_UI, components=[
            full_rect(), comp("Text", text="Talk!", fontSize=64, alignment=4, color=rgba("#FFFFFF"),
                              raycastTarget=False)]),
    ])
    return obj("ContextButton", id="contextButton", layer=LAYER_UI, components=[
        rect_at((0.5, 0), (0, BUTTON_Y), (w, h)),
        comp("Button", onClick=[click_sound] if click_sound else [], targetGraphic="contextButtonFace"),
        comp("ButtonInteract", _buttonPlayerInteract="contextButton", _textButton="contextButtonCaption"),
    ], children=[photokit.soft_shadow((w, h), h / 2), face])


def player_interaction(player_id="player"):
    """The components the player's object takes for talking to givers and putting food down."""
    return [
        comp("PlayerNPCCommunication", _buttonInteract="contextButton"),
        comp("PlayerTriggerCheck", _playerNPCCommunication=player_id),
    ]
