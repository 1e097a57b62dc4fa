"""The photo content every scene with a photographer shares: the player with its model, main
camera and photo camera; the camera canvas (walking button, viewfinder, lock zone, icons, zoom,
shutter, still, exit and continue, flash); the target registry and its icon template; the sound
manager; the completion bursts; the in-world picture board; photographable stand-ins.

How each mode shows the right thing (the Parts switch objects on and off; the layout decides
what that looks like):
- Walking: the camera-mode controls (`_UICamera`, which holds the live view) are hidden, so the
  main camera's picture shows in full colour; the only widget on it is the camera button, which
  lives in the group shown exactly while camera mode is off (`_imageGray`).
- Camera raised: that group hides at once and the camera's view (`CameraView`, shown exactly
  while camera mode is on) comes up in the same frame with the live view over the whole screen;
  the raise clip's event then shows the controls over it: the dimmed margins outside the photo
  frame, the lock zone, the icons, the zoom slider and the shutter.
- The shot: the controls hide (the flash covers the cut), the photo screen goes down (a dark
  curtain meanwhile), then comes back with the still full screen and the printed frame drawn
  round the photo, and the continue and exit buttons come up on it; at 3.2 s the still gives way
  to the live view again (the photo screen sits in the camera's view, not under the controls),
  and continue brings the controls back, or exit lowers the camera.
"""
from scenekit import (LAYER_BLOCKER, LAYER_EFFECTS, LAYER_PLAYER, LAYER_UI, all_but, comp, full_rect, mask,
                      obj, r, rect_at, rect_span, rgba)

# --- the photographer ---

# The viewfinder sits in front of the character's eyes (metres above the feet and ahead of the
# body's centre): the player model's camera is raised to about 1.2 m, 0.42 m ahead with its lens.
EYE_HEIGHT = 1.2
EYE_FORWARD = 0.45
PHOTO_FIELD_OF_VIEW = 60.0   # degrees: the default zoom every raise starts from
ZOOM_NARROWEST = 20.0        # degrees: the strongest zoom (the slider's minimum)
ZOOM_WIDEST = 100.0          # degrees: the weakest zoom (the slider's maximum)
ZOOM_SECONDS = 2.0           # one zoom change takes this long (linear)
LIVE_VIEW_REDUCTION = 3      # the live view renders at a third of the canvas: 360 x 640
PHOTO_NEAR_CLIP = 0.15       # metres: nothing of the player's own is that close to the eye
PHOTO_FAR_CLIP = 160.0

# What hides a target from the visibility ray: everything solid except the player's own
# colliders (the ray starts behind the player), the player-only walls and the interface.
OBSTRUCTION_LAYERS = all_but(LAYER_UI, LAYER_PLAYER, LAYER_BLOCKER, LAYER_EFFECTS)
PHOTO_CAMERA_LAYERS = all_but(LAYER_UI, LAYER_PLAYER, LAYER_BLOCKER, LAYER_EFFECTS)
MAIN_CAMERA_LAYERS = all_but(LAYER_EFFECTS)

# --- the camera canvas (1080 x 1920 canvas units, from the bottom-left) ---

CANVAS_W, CANVAS_H = 1080, 1920
CANVAS_SORTING_ORDER = 10    # above the walking canvas with the touch area
FLASH_SORTING_ORDER = 30     # the shutter flash covers everything, the quest popup (12) included
FRAME_ZONE = 900             # the square the photo is cropped to: 300 x 300 pixels of the live view
LOCK_ZONE = 560              # targets lock inside this centred square
ICON_SIZE = 210
SHUTTER_RING = 240           # 120 px on the 540 px wide window: the biggest button
SHUTTER_FACE = 188
SHUTTER_Y = 215
CAMERA_BUTTON = 176
EXIT_BUTTON = 136
ZOOM_Y = 435
ZOOM_LENGTH = 640

PANEL = "#FFF8EC"
INK = "#3B3A36"
CORAL = "#FF7A59"
SHADOW = "#1E241C"
CURTAIN = "#16191B"     # the shutter's blackout
VIEWFINDER_SHADE = 0.30      # alpha of the margins outside the photo frame while aiming
STILL_SHADE = 0.50           # and while the still is shown

ICON_CAMERA = "\ue412"
ICON_CLOSE = "\ue5cd"
ICON_ZOOM_IN = "\ue8ff"
ICON_ZOOM_OUT = "\ue900"


def ui(name, components=(), children=(), **kw):
    o = obj(name, layer=LAYER_UI, components=list(components), **kw)
    if children:
        o["children"] = list(children)
    return o


def image(colour, alpha=1.0, raycast=False, **shape):
    return comp("Image", color=rgba(colour, alpha), raycastTarget=raycast, **shape)


def soft_shadow(size, radius, drop=8.0, spread=14.0, alpha=0.28, softness=16.0):
    """A blurred dark blot under a widget, a little larger and lower (light comes from above)."""
    w, h = size[0] + spread, size[1] + spread
    return ui("Shadow", [rect_at((0.5, 0.5), (0, -drop), (w, h)),
                         image(SHADOW, alpha, cornerRadius=r(radius + spread / 2), softness=softness)])


def icon_text(glyph, size, colour="#FFFFFF"):
    return comp("Text", text=glyph, font="icons", fontSize=size, alignment=4, color=rgba(colour), raycastTarget=False)


def listener(target, component, operation):
    return {"target": target, "component": component, "operation": operation}


def click_sound():
    return listener("soundManager", "SoundManager", "PlaySoundSoundButton")


def round_button(name, id_, rect, size, fill, glyph, on_click, glyph_size, ring=8.0, fill_alpha=1.0,
                 active=True):
    """A round button with a white ring and a soft shadow; the face (which the press shrinks and
    tints) carries the ring and the glyph."""
    face_id = id_ + "Face"
    face = ui("Face", [full_rect(), image(fill, fill_alpha, raycast=True, cornerRadius=size / 2)], [
        ui("Ring", [full_rect(), image("#FFFFFF", cornerRadius=size / 2, ringWidth=ring)]),
        ui("Glyph", [full_rect(), icon_text(glyph, glyph_size)]),
    ], id=face_id)
    return ui(name, [rect, comp("Button", onClick=on_click, targetGraphic=face_id)],
              [soft_shadow((size, size), size / 2), face], id=id_, active=active)


def margins(zone, alpha, name):
    """Four dark bars round a centred square of `zone` units: what the photo leaves out."""
    half = zone / 2
    bars = [
        ("Top", (0, 0.5), (1, 1), (0, half), (0, 0)),
        ("Bottom", (0, 0), (1, 0.5), (0, 0), (0, -half)),
        ("Left", (0, 0.5), (0.5, 0.5), (0, -half), (-half, half)),
        ("Right", (0.5, 0.5), (1, 0.5), (half, -half), (0, half)),
    ]
    return ui(name, [full_rect()], [
        ui(n, [rect_span(amin, amax, omin, omax), image("#000000", alpha)]) for n, amin, amax, omin, omax in bars
    ])


def corner_brackets(arm, thickness, colour="#FFFFFF", alpha=0.95):
    """Corner brackets drawn from bars at the four corners of the parent, with soft shadows."""
    parts = []
    for sx in (0, 1):
        for sy in (0, 1):
            label = ("Bottom" if sy == 0 else "Top") + ("Left" if sx == 0 else "Right")
            for axis, size in (("H", (arm, thickness)), ("V", (thickness, arm))):
                bar = rect_at((sx, sy), (0, 0), size, pivot=(sx, sy))
                shade = rect_at((sx, sy), (0, -3), (size[0] + 4, size[1] + 4), pivot=(sx, sy))
                parts.append(ui(label + axis + "Shadow", [shade, image(SHADOW, 0.3, cornerRadius=thickness / 2 + 2,
                                                                        softness=6)]))
                parts.append(ui(label + axis, [bar, image(colour, alpha, cornerRadius=thickness / 2)]))
    return parts


def zoom_slider():
    """Zoom as a field of view: the handle goes right to zoom in (RightToLeft: 20 at the right)."""
    handle = ui("Handle", [rect_span((0.5, 0.5), (0.5, 0.5), (-34, -34), (34, 34))], [
        soft_shadow((68, 68), 34, drop=4, spread=8, alpha=0.3, softness=8),
        ui("Knob", [full_rect(), image("#FFFFFF", cornerRadius=34)]),
    ], id="zoomHandle")
    track = ui("Track", [rect_span((0, 0.5), (1, 0.5), (110, -6), (-110, 6)),
                         image("#FFFFFF", 0.55, cornerRadius=6)], [handle], id="zoomTrack")
    return ui("ZoomSlider", [
        rect_at((0.5, 0), (0, ZOOM_Y), (ZOOM_LENGTH, 110)),
        # A clear graphic over the whole slider takes the finger, also beside the thin track.
        image("#FFFFFF", 0.0, raycast=True),
        comp("Slider", minValue=ZOOM_NARROWEST, maxValue=ZOOM_WIDEST, value=PHOTO_FIELD_OF_VIEW, direction=1,
             handleRect="zoomHandle"),
    ], [
        track,
        ui("ZoomOut", [rect_at((0, 0.5), (48, 0), (80, 80)), icon_text(ICON_ZOOM_OUT, 64)]),
        ui("ZoomIn", [rect_at((1, 0.5), (-48, 0), (80, 80)), icon_text(ICON_ZOOM_IN, 64)]),
    ], id="zoomSlider")


def shutter():
    """The biggest button: a white disc in a white ring. ButtonPhoto pulses the ring red and swells
    it while the quest's targets are locked."""
    return ui("Shutter", [
        rect_at((0.5, 0), (0, SHUTTER_Y), (SHUTTER_RING, SHUTTER_RING)),
        comp("Button", onClick=[listener("player", "PlayerManager", "TakePhotoActive")], targetGraphic="shutterFace"),
        # The ring is the border that swells and glows red while the quest's targets are locked.
        comp("ButtonPhoto", _imageButton="shutterBorder", _imageBorder="shutterBorder", _duration=0.3),
    ], [
        soft_shadow((SHUTTER_RING, SHUTTER_RING), SHUTTER_RING / 2, drop=10, alpha=0.3, softness=20),
        ui("Border", [full_rect(), image("#FFFFFF", cornerRadius=SHUTTER_RING / 2, ringWidth=12)], id="shutterBorder"),
        ui("Face", [rect_at((0.5, 0.5), (0, 0), (SHUTTER_FACE, SHUTTER_FACE)),
                    image("#FFFFFF", raycast=True, cornerRadius=SHUTTER_FACE / 2)], id="shutterFace"),
    ], id="shutter")


def camera_ui():
    """`_UICamera`: everything shown over the live view while aiming."""
    return ui("CameraControls", [full_rect()], [
        margins(FRAME_ZONE, VIEWFINDER_SHADE, "Margins"),
        ui("PhotoFrame", [rect_at((0.5, 0.5), (0, 0), (FRAME_ZONE, FRAME_ZONE)),
                          image("#FFFFFF", 0.8, cornerRadius=14, ringWidth=4)], id="frameZone"),
        ui("TargetUI", [full_rect()], [
            ui("LockZone", [rect_at((0.5, 0.5), (0, 0), (LOCK_ZONE, LOCK_ZONE))], id="lockZone"),
            ui("LockFrame", [rect_at((0.5, 0.5), (0, 0), (LOCK_ZONE, LOCK_ZONE))], corner_brackets(84, 9),
               id="lockFrame"),
        ], id="targetUI"),
        # The viewfinder clips the brackets to the photo frame; the icon layer inside it still spans
        # the whole canvas, so icons keep their places measured from the canvas's bottom-left.
        ui("Viewfinder", [rect_at((0.5, 0.5), (0, 0), (FRAME_ZONE, FRAME_ZONE)), comp("RectMask")], [
            ui("IconLayer", [rect_at((0.5, 0.5), (0, 0), (CANVAS_W, CANVAS_H))], id="iconLayer"),
        ]),
        zoom_slider(),
        shutter(),
    ], id="cameraUI")


def photo_screen():
    """The photo screen overlay (ScreenCamera): the live view, and the still that takes its place
    after the shot with the part that became the photo framed like a print."""
    return ui("PhotoScreen", [full_rect(), comp("ScreenCamera", _imagePhoto="still", _rawImagePhoto="liveView")], [
        ui("LiveView", [rect_at((0.5, 0.5), (0, 0), (CANVAS_W, CANVAS_H)),
                        comp("RawImage", raycastTarget=False)], id="liveView"),
        ui("Still", [rect_at((0.5, 0.5), (0, 0), (CANVAS_W, CANVAS_H)), image("#FFFFFF")], [
            margins(FRAME_ZONE, STILL_SHADE, "Margins"),
            # Under the print's white border only (its inner edge hides under the border).
            ui("PrintShadow", [rect_at((0.5, 0.5), (0, -6), (FRAME_ZONE + 90, FRAME_ZONE + 90)),
                               image(SHADOW, 0.35, cornerRadius=34, ringWidth=29, softness=24)]),
            ui("PrintFrame", [rect_at((0.5, 0.5), (0, 0), (FRAME_ZONE + 36, FRAME_ZONE + 36)),
                              image("#FFFFFF", cornerRadius=16, ringWidth=18)]),
        ], id="still", active=False),
    ], id="photoScreen")


def continue_button():
    face = ui("Face", [full_rect(), image(CORAL, raycast=True, cornerRadius=70)], [
        ui("Ring", [full_rect(), image("#FFFFFF", cornerRadius=70, ringWidth=7)]),
        ui("Glyph", [rect_at((0, 0.5), (92, 0), (90, 90)), icon_text(ICON_CAMERA, 72)]),
        ui("Label", [rect_span((0, 0), (1, 1), (150, 0), (-40, 0)),
                     comp("Text", text="Continue", fontSize=58, alignment=3, color=rgba("#FFFFFF"))]),
    ], id="continueButtonFace")
    return ui("ContinueButton", [
        rect_at((0.5, 0), (0, SHUTTER_Y), (470, 140)),
        comp("Button", onClick=[listener("player", "PlayerManager", "ContinueTakePhoto"), click_sound()],
             targetGraphic="continueButtonFace"),
    ], [soft_shadow((470, 140), 70, drop=10), face], id="continueButton", active=False)


def camera_canvas(walking_extras=()):
    """The camera canvas. Scenes list it before the player: the shutter's ButtonPhoto subscribes to
    the readiness event on its first frame, which must come before the photo camera's first frame
    hides the controls (a component first shown later would subscribe a frame after the raise,
    missing the lock reported in the very frame the controls appear)."""
    exit_button = round_button(
        "ExitButton", "exitButton", rect_at((0, 1), (120, -130), (EXIT_BUTTON, EXIT_BUTTON)), EXIT_BUTTON, INK,
        ICON_CLOSE, [listener("player", "PlayerManager", "TurnCamera"), click_sound()], 76, ring=6,
        fill_alpha=0.55, active=False)
    camera_button = round_button(
        "CameraButton", "cameraButton", rect_at((1, 0), (-150, 345), (CAMERA_BUTTON, CAMERA_BUTTON)), CAMERA_BUTTON,
        CORAL, ICON_CAMERA, [listener("player", "PlayerManager", "TurnCamera"), click_sound()], 92, ring=9)
    return ui("CameraCanvas", [
        full_rect(),
        comp("Canvas", referenceResolution=[CANVAS_W, CANVAS_H], sortingOrder=CANVAS_SORTING_ORDER),
        comp("GraphicRaycaster"),
        comp("ShotCurtain", _cameraPhotoController="photoCamera", _photoScreen="photoScreen", _curtain="shotCurtain"),
        comp("CameraModeView", _cameraPhotoController="photoCamera", _view="cameraView"),
    ], [
        # The camera's view at the back, shown exactly while camera mode is on.
        ui("CameraView", [full_rect()], [photo_screen()], id="cameraView", active=False),
        camera_ui(),
        # Dark between the flash and the still, when the photo screen is down.
        ui("ShotCurtain", [full_rect(), image(CURTAIN)], id="shotCurtain", active=False),
        exit_button,
        continue_button(),
        # `_imageGray`, shown exactly while camera mode is off: the walking interface.
        ui("CameraOffOverlay", [full_rect()], [camera_button] + list(walking_extras), id="cameraOffOverlay"),
        # A canvas of its own, so it draws above every other canvas while it flashes.
        ui("Flash", [full_rect(), comp("Canvas", referenceResolution=[CANVAS_W, CANVAS_H], sortingOrder=FLASH_SORTING_ORDER),
                     image("#FFFFFF", 0.0)], id="flash"),
    ], id="cameraCanvas")


def icon_template():
    """What the registry clones for each target in sight: corner brackets, white when seen and
    green when locked, placed by its anchored position from the canvas's bottom-left."""
    return obj("TargetIcon", id="targetIcon", layer=LAYER_UI, components=[
        rect_at((0, 0), (0, 0), (ICON_SIZE, ICON_SIZE)),
        comp("Image", sprite="pictures/target_seen.png", raycastTarget=False),
        comp("TargetIcon", _spriteNomal="pictures/target_seen.png", _spriteLockOnCam="pictures/target_locked.png",
             _imageIcon="targetIcon"),
    ])


def target_registry():
    return obj("TargetRegistry", id="targetRegistry", components=[
        comp("TargetIconManager", _targetIconTemplate="targetIcon", _iconPosSpawn="iconLayer",
             rectTransformZoneLockPhoto="lockZone", _cameraPhoto="photoCamera", _zoneTakePhotoDone="lockFrame",
             _canvas="cameraCanvas"),
    ])


def photo_camera():
    """The photo camera at the player's eye (a child of the player, so it turns and tilts with
    it), with the controller that raises, zooms and shoots."""
    return obj("PhotoCamera", (0, EYE_HEIGHT, EYE_FORWARD), (0, 0, 0), id="photoCamera", components=[
        comp("Camera", fieldOfView=PHOTO_FIELD_OF_VIEW, nearClipPlane=PHOTO_NEAR_CLIP, farClipPlane=PHOTO_FAR_CLIP,
             clearFlags=0, cullingMask=PHOTO_CAMERA_LAYERS),
        comp("CameraPhotoController",
             _cameraPhoto="photoCamera", _imageCamera="still", _imageCameraZoneShowOnPicture="frameZone",
             _reduceSizeRenderTextureRation=LIVE_VIEW_REDUCTION, _screenCamera="photoScreen",
             _fieldOfViewSlider="zoomSlider", _maxValueZoom=ZOOM_NARROWEST, _minValueZoom=ZOOM_WIDEST,
             _graphicRaycaster="cameraCanvas", rawImage="liveView", changeSpeed=ZOOM_SECONDS,
             _canvas="cameraCanvas", _imageGray="cameraOffOverlay", _buttonContinuePhoto="continueButton",
             _buttonExitPhoto="exitButton", _targetUI="targetUI", _iconManagerPos="iconLayer",
             _photoOutPut="photoBoard", _UICamera="cameraUI", _imageFlashEffect="flash"),
    ])


# The following camera keeps out of what stands between it and the player's head.
FOLLOW_PIVOT_HEIGHT = 1.45   # metres above the feet: the head
FOLLOW_RADIUS = 0.25         # the swept sphere: wider than the main camera's near plane corners (0.23 m)


def player(pos, move_speed, sensitivity_move, touch_area="touchArea", first_components=(), characters=()):
    """The photographer: movement, touch controller and hub on the player's object; the animated
    model with its photo events; the main camera behind and above; the photo camera at the eye.
    Everything of the player's own is on the player layer, outside every obstruction layer and
    culled from the photo camera, so the player never hides a target or fills the view.
    `characters` are the ids of the characters that fade while nearer to the main camera than
    the player."""
    return obj("Player", pos, (0, 0, 0), id="player", tag="Player", layer=LAYER_PLAYER,
               components=list(first_components) + [
                   comp("CharacterController", radius=0.3, height=1.6, center=[0, 0.82, 0], stepOffset=0.3),
                   comp("RigidBody", isKinematic=True),
                   comp("PlayerMove", _characterController="player", _camera="mainCamera",
                        _moveSpeed=move_speed, sensitivityMove=sensitivity_move),
                   comp("PlayerController", _playerManager="player", _touchManager=touch_area),
                   comp("PlayerManager", _playerController="player", _cameraPhotoController="photoCamera",
                        _playerMove="player", _playerModelControl="playerModel", _rigidbody="player",
                        **({"_playerNPCCommunication": "player"} if first_components else {})),
                   comp("PlayerWalkAnimation", _animator="playerModel"),
               ],
               children=[
                   obj("Model", (0, 0, 0), id="playerModel", layer=LAYER_PLAYER, model="models/player.glb",
                       components=[
                           comp("Animator", controller="anim/player.anim.json"),
                           # The printed photo is the model's own card, which the clips bring
                           # into the hands and put away.
                           comp("PlayerModelControl", photo="playerModel/Root/PhotoCard", _playerManager="player",
                                _animatorPlayer="playerModel"),
                           comp("PhotoInHand", _picture="playerModel/Root/PhotoCard/PhotoPicture",
                                _cameraPhotoController="photoCamera"),
                       ]),
                   obj("Shadow", (0, 0.02, 0), (0, 0, 0), (1.3, 1, 1.3), layer=LAYER_PLAYER,
                       model="models/shadow_blob.glb"),
                   # Hangs behind and above the player and turns with it.
                   obj("Main Camera", (0, 2.7, -4.6), (14, 0, 0), id="mainCamera", tag="MainCamera",
                       components=[comp("Camera", fieldOfView=55, nearClipPlane=0.2, farClipPlane=160,
                                        clearFlags=0, cullingMask=MAIN_CAMERA_LAYERS),
                                   comp("FollowCameraClearance", _pivot="player", pivotHeight=FOLLOW_PIVOT_HEIGHT,
                                        radius=FOLLOW_RADIUS, obstructionLayer=OBSTRUCTION_LAYERS,
                                        _playerModel="playerModel", _characters=list(characters))]),
                   photo_camera(),
               ])


def sound_manager():
    """The game's sounds: effects on top of each other on one source, the looping tune on another."""
    return obj("SoundManager", id="soundManager", components=[
        comp("SoundManager", soundButton="sounds/button.wav", soundTakePhoto="sounds/camera-shutter.oga",
             soundButtonTakePhoto="sounds/shutter_button.wav", soundGetPictureOut="sounds/picture_out.wav",
             musicBackGround1="sounds/music_loop.ogg", audioSourceEffectAll="soundEffects",
             audioSourceMusicAll="soundMusic"),
    ], children=[
        obj("Effects", id="soundEffects", components=[comp("AudioSource", volume=0.9, playOnAwake=False)]),
        # Quiet under the effects.
        obj("Music", id="soundMusic", components=[comp("AudioSource", volume=0.32, loop=True, playOnAwake=False)]),
    ])


# --- the completion bursts ---

# A fixed orthographic camera far below the meadow draws only the effects layer over the main
# camera's picture, so the bursts rise from the bottom corners of the screen whichever way the
# player looks. 5 units of half height: a unit is a tenth of the screen's height.
EFFECT_STAGE = (0.0, -80.0, 0.0)
EFFECT_ORTHO_HALF_HEIGHT = 5.0
EFFECT_LAUNCH_DEPTH = 10.0       # the launch points' plane in front of the effect camera
EFFECT_AIM_DEGREES = 12.0        # the bursts lean in towards the middle of the screen
# Launched at 13 units/s against 9 units/s² of gravity, the fastest dots top out at 85 % of the
# screen's height after 1.4 s.
BURST_SPEED = 13.0
BURST_GRAVITY = 9.0
BURST_COUNT = 80

BURSTS = [
    # warm: yellow to coral
    ("#F2B84B", "#FF7A59"),
    # fresh: mint to sky
    ("#5CD08A", "#7EC8E3"),
    # sweet: white to pink
    ("#FFF8EC", "#F48FB1"),
    # sunny: white to yellow
    ("#FFFFFF", "#F2B84B"),
]


def completion_effects():
    bursts = []
    for i, (start, end) in enumerate(BURSTS):
        bursts.append(obj(f"Burst{i}", (0, 0, EFFECT_LAUNCH_DEPTH), id=f"burst{i}", layer=LAYER_EFFECTS, components=[
            comp("ParticleBurst", count=BURST_COUNT, lifetime=1.7, lifetimeVariation=0.35, speed=BURST_SPEED,
                 speedVariation=0.4, spread=18, gravity=BURST_GRAVITY,
                 colorOverLife=[rgba(start), rgba(end), rgba(end, 0.0)], sizeOverLife=[0.3, 0.24, 0.1]),
        ]))
    launch = obj("LaunchPlane", (0, 0, EFFECT_LAUNCH_DEPTH), id="effectLaunchPlane", layer=LAYER_EFFECTS, children=[
        # Euler z aims each burst: the left corner leans right, the right one left.
        obj("LaunchLeft", (0, 0, 0), (0, 0, -EFFECT_AIM_DEGREES), id="effectLaunchLeft", layer=LAYER_EFFECTS),
        obj("LaunchRight", (0, 0, 0), (0, 0, EFFECT_AIM_DEGREES), id="effectLaunchRight", layer=LAYER_EFFECTS),
    ])
    camera = obj("EffectCamera", (0, 0, 0), (0, 0, 0), id="effectCamera", layer=LAYER_EFFECTS, components=[
        comp("Camera", orthographic=True, orthographicSize=EFFECT_ORTHO_HALF_HEIGHT, nearClipPlane=0.1,
             farClipPlane=40, depth=5, clearFlags=2, cullingMask=mask(LAYER_EFFECTS)),
        comp("EffectComple", _cameraEffect="effectCamera", transformsPosEffect1="effectLaunchLeft",
             transformsPosEffect2="effectLaunchRight", particleSystems=[f"burst{i}" for i in range(len(BURSTS))]),
    ], children=[launch])
    return obj("CompletionEffects", EFFECT_STAGE, (0, 0, 0), id="completionEffects", layer=LAYER_EFFECTS,
               children=[camera] + bursts)


# --- things in the world ---

def photo_board(pos, yaw, scale=1.25):
    """The in-world picture: a notice board whose second material (the picture) shows the latest
    photo."""
    return obj("PhotoBoard", pos, (0, yaw, 0), scale, id="photoBoard", model="models/photo_board.glb", components=[
        comp("BoxCollider", center=[0, 0.9, 0.02], size=[1.45, 1.8, 0.3]),
        comp("PhotoOutPut", _renderer="photoBoard/PhotoBoard",
             _materials=[{"name": "PhotoBoard"}, {"name": "Picture", "unlit": True}]),
    ])


def target_standin(name, id_, kind, pos, yaw, model, collider, aim_height, shadow_colour, scale=1.0, enabled=True):
    """A photographable stand-in: the target object with its collider (on an obstruction layer),
    the tracked point at `aim_height`, and a flat shade under it (a metre across) as the renderer
    whose visibility switches the check on and off."""
    kinds = {"girl": 0, "bird": 1, "monster": 2, "monsterNight": 3}
    radius, height = collider
    return obj(name, pos, (0, yaw, 0), scale, id=id_, model=model, components=[
        comp("CapsuleCollider", center=[0, r(height / 2), 0], radius=radius, height=height),
        comp("MeshRenderer", shape="disc", shapeColor=rgba(shadow_colour), shadowFallback=True),
        comp("TargetObject", enabled=enabled, _posTarget=id_ + "Aim", obstructionLayer=OBSTRUCTION_LAYERS,
             _typeOfThisObject=kinds[kind]),
    ], children=[obj("Aim", (0, aim_height, 0), id=id_ + "Aim")])
