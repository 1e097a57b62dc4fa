"""The meadow's monsters and its night: two monsters swimming in the pond along authored paths
(one round a loop, one back and forth along the near shore), the night monster waiting at the
meadow's edge, the night-fall controller with the day and night looks, and the components the
two talking characters carry.

Every monster keeps its movement, model, animator and target object on one object: the per-frame
facing along the path then replaces the turn towards the photographer once it swims on, so it
never swims sideways after a photo.
"""
import math

from photokit import target_standin
from scenekit import comp, obj, r, rgba, vec

# --- the pond monsters ---

MONSTER_SCALE = 1.4
# Capsule (radius, height) round the body and the height of the point the camera must see,
# in the model's own units.
MONSTER_COLLIDER = (0.36, 1.25)
MONSTER_AIM = 0.62
MONSTER_SHADE = "#4C97B0"       # deeper water under the body
KIND_MONSTER = 2
# Slow enough to frame from the bank (units of path per second).
LOOP_SPEED = 1.1
SHORE_SPEED = 0.9
# The loop: a wobbly ring round a point a little past the pond's centre (as seen from the start),
# radius in metres; the shore run: an arc along the near bank, clear of the loop by 2 m or more.
LOOP_RADIUS = 2.2
LOOP_OFFSET = (0.8, 0.8)
LOOP_WOBBLE = (0.0, 0.25, -0.15, 0.2, -0.2, 0.1, 0.15)
SHORE_RADIUS = 4.3
SHORE_DEGREES = (150.0, 185.0, 220.0, 255.0, 290.0)   # from +X towards +Z round the centre
PATH_SPACING = 0.1

LOOP, REVERSE = 0, 1            # end-of-path rules


def _loop_points():
    n = len(LOOP_WOBBLE)
    ox, oz = LOOP_OFFSET
    return [vec(ox + (LOOP_RADIUS + w) * math.cos(2 * math.pi * i / n), 0,
                oz + (LOOP_RADIUS + w) * math.sin(2 * math.pi * i / n)) for i, w in enumerate(LOOP_WOBBLE)]


def _shore_points():
    return [vec(SHORE_RADIUS * math.cos(math.radians(a)), 0, SHORE_RADIUS * math.sin(math.radians(a)))
            for a in SHORE_DEGREES]


def _yaw(a, b):
    """Yaw in degrees that faces from point a to point b (x, z)."""
    return r(math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])))


def _path_monster(name, id_, model, centre, points, closed, rule, speed):
    """A path object at the pond's centre on the water, and the monster that follows it."""
    path_id = id_ + "Path"
    path = obj(name + "Path", centre, id=path_id,
               components=[comp("PathCreator", points=points, closed=closed, spacing=PATH_SPACING)])
    start = [centre[0] + points[0][0], centre[1], centre[2] + points[0][2]]
    monster = target_standin(name, id_, "monster", start, _yaw(points[0], points[1]), model, MONSTER_COLLIDER,
                             MONSTER_AIM, MONSTER_SHADE, scale=MONSTER_SCALE)
    monster["components"] += [
        comp("Animator", controller="anim/monster.anim.json"),
        comp("ModelMonster", _animator=id_),
        comp("MonsterControll", pathSource=path_id, endOfPathRule=rule, speed=speed, _typeObjectTarget=KIND_MONSTER,
             _modelMonster=id_, _targetObjects=[id_]),
    ]
    return [path, monster]


def pond_monsters(pond):
    """Two monsters in the pond (`pond` as ground.heights.json describes it: centre, radius,
    water level): a blue one round a loop and a pink one back and forth along the near shore."""
    cx, cz = pond["center"]
    centre = (cx, pond["waterLevel"], cz)
    return (_path_monster("LoopMonster", "loopMonster", "models/monster.glb", centre, _loop_points(), True, LOOP,
                          LOOP_SPEED) +
            _path_monster("ShoreMonster", "shoreMonster", "models/monster_pink.glb", centre, _shore_points(), False,
                          REVERSE, SHORE_SPEED))


# --- the night monster ---

# At the meadow's north edge, in a clearing, looking back towards the start (game x, z).
NIGHT_MONSTER_SPOT = (-9.6, 26.3)
NIGHT_MONSTER_SCALE = 1.3
NIGHT_MONSTER_COLLIDER = (0.45, 1.6)
NIGHT_MONSTER_AIM = 1.0
NIGHT_MONSTER_SHADE = "#2E3440"
NIGHT_RUN_SPEED = 3.0           # a little slower than the player walks, so it can be outrun
KIND_NIGHT_MONSTER = 3
# Room the meadow's scattered props should leave free (x, z, radius in metres).
KEEP_CLEAR = [(NIGHT_MONSTER_SPOT[0], NIGHT_MONSTER_SPOT[1], 2.5)]


def night_monster(ground_pos, player="player", night_fall_id="nightFall"):
    """The night monster standing at `ground_pos` (x, y, z on the ground), chasing `player` once
    photographed for its quest, and out only once the night-fall `night_fall_id` has ended."""
    yaw = _yaw(ground_pos, (0.0, 0.0, 0.0))
    monster = target_standin("NightMonster", "nightMonster", "monsterNight", ground_pos, yaw, "models/night_monster.glb",
                             NIGHT_MONSTER_COLLIDER, NIGHT_MONSTER_AIM, NIGHT_MONSTER_SHADE, scale=NIGHT_MONSTER_SCALE)
    monster["components"] += [
        comp("Animator", controller="anim/night_monster.anim.json"),
        comp("MonsterNightControll", _playerPos=player, _animator="nightMonster", _targetObject="nightMonster",
             _speedRun=NIGHT_RUN_SPEED, _typeObjectTarget=KIND_NIGHT_MONSTER),
        # Shy: nowhere to be seen until night has fallen.
        comp("MonsterNightHide", _lightController=night_fall_id),
    ]
    return monster


# --- night-fall ---

# The day as the meadow has it: the sun's intensity and the Environment's default fog colour.
# Light and sky exposure share one value in the fade; the meadow's Environment reads that
# exposure as daylight (its day and night exposures are these two values), so the sky and the
# ambient light turn from the day colours to the art's night blues as the sun dims.
DAY_LIGHT = 0.65
DAY_FOG = (0.96, 0.91, 0.78)
# Night: the sun at about a sixth of the day's, the fog the art's night blue (#2A3558).
NIGHT_LIGHT = 0.11
NIGHT_FOG = "#2A3558"


def environment_daylight():
    """The Environment fields that make the fade's exposure read as daylight."""
    return dict(skyExposure=DAY_LIGHT, dayExposure=DAY_LIGHT, nightExposure=NIGHT_LIGHT,
                # Moonlit: dark, blue, and still light enough to find and frame the night monster.
                ambientNightSky=[0.3, 0.36, 0.58, 1.0], ambientNightGround=[0.12, 0.14, 0.24, 1.0])
NIGHT_FADE_SECONDS = 3.0


def night_fall(light="sun", environment="environment", duration=NIGHT_FADE_SECONDS):
    """The night-fall controller for the scene's light and environment (sky and fog), fading over
    `duration` seconds."""
    return obj("NightFall", id="nightFall", components=[
        comp("LightController", _light=light, skybox=environment, _duration=duration, startValue=DAY_LIGHT,
             endValue=NIGHT_LIGHT, colorStart=[*DAY_FOG, 1.0], colorEnd=rgba(NIGHT_FOG)),
    ])


# --- the talking characters ---

def girl_components(girl="girl"):
    """What the girl's object (with her model and her target object) carries besides her quest
    giver. Put them first on the object: the giver's talker reference names the object's first
    component."""
    return [
        comp("GirlController", _targetObject=girl, _typeObjectTargetGirl=0, _animator=girl),
        comp("Animator", controller="anim/girl.anim.json"),
    ]


def night_giver_components(animator):
    """What the night monster's quest giver carries: talking (its Animator `animator` needs a
    "Talk" trigger) makes night fall. Put it first on the giver's object, as for the girl."""
    return [comp("MonsterNightNpc", _animator=animator)]
