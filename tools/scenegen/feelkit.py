"""What makes the meadow a finished game for a new player, on top of the quests: the verdict card
after every shot, the popup's live checklist, first-play hints, the closing card when the last
quest is done, the album with its contact sheet and full-screen view, and the after-shot buttons
that look unpressable until the photo camera takes them. meadow.py calls these.

The cards live on a canvas of their own ("StoryCanvas") over the camera and quest canvases; only
the album's panels and the closing card take the finger (they cover everything while open), the
verdict card and the hint let every touch through.
"""
import photokit
import questkit
from photokit import CORAL, INK, PANEL, SHADOW, icon_text, image, listener, round_button, soft_shadow, ui
from scenekit import comp, full_rect, obj, rect_at, rgba

STORY_SORTING_ORDER = 13     # over the quest popup (12): a card covers it while shown
GREEN = "#5CD08A"

# Kind names as the cards say them, in kind order (girl, bird, monster, night monster).
KIND_NAMES = ["Lily", "bird", "the pond monster", "the night monster"]
KIND_PLURALS = ["girls", "birds", "pond monsters", "night monsters"]

ICON_ALBUM = "\ue413"        # photo_library
ICON_CLOSE = photokit.ICON_CLOSE
ICON_LEFT = "\ue5cb"         # chevron_left
ICON_RIGHT = "\ue5cc"        # chevron_right
ICON_CHECK = "\ue86c"        # check_circle
ICON_OPEN = "\ue836"         # radio_button_unchecked
ICON_LIGHT = "\ue90f"        # tips_and_updates
ICON_SHARE = "\ue80d"        # share

# Where the night monster waits: in the open south-east of Old Ash, about 7 m from him with
# nothing solid between, so a player who has just accepted the quest turns round and sees its
# eyes glow in the dark (away from the path and the flock, clear of every prop's collider).
NIGHT_MONSTER_SPOT = (-4.0, -15.5)


def text(s, size, colour=INK, align=4, **kw):
    return comp("Text", text=s, fontSize=size, alignment=align, color=rgba(colour), raycastTarget=False, **kw)


def card(size, radius=36):
    return [soft_shadow(size, radius, drop=8, spread=12, alpha=0.28, softness=16),
            ui("Card", [full_rect(), image(PANEL, cornerRadius=radius)])]


def pill_button(name, id_, rect, size, label, on_click, fill=CORAL):
    face = ui("Face", [full_rect(), image(fill, raycast=True, cornerRadius=size[1] / 2)], [
        ui("Ring", [full_rect(), image("#FFFFFF", cornerRadius=size[1] / 2, ringWidth=7)]),
        ui("Label", [full_rect(), text(label, 56, "#FFFFFF")]),
    ], id=id_ + "Face")
    return ui(name, [rect, comp("Button", onClick=on_click, targetGraphic=id_ + "Face")],
              [soft_shadow(size, size[1] / 2, drop=10), face], id=id_)


# --- the verdict card ---

VERDICT_W, VERDICT_H = 1010, 300   # wide enough to cover the quest popup under it
VERDICT_THUMB = 252


def verdict():
    thumb = ui("Thumb", [rect_at((0, 0.5), (24, 0), (VERDICT_THUMB, VERDICT_THUMB), pivot=(0, 0.5)),
                         image("#FFFFFF", cornerRadius=16)], [
        ui("Photo", [rect_at((0.5, 0.5), (0, 0), (VERDICT_THUMB - 20, VERDICT_THUMB - 20)),
                     comp("Image", raycastTarget=False, preserveAspect=True)], id="verdictPhoto"),
    ])
    x = 24 + VERDICT_THUMB + 28
    card_obj = ui("VerdictCard", [rect_at((0.5, 1), (0, -230), (VERDICT_W, VERDICT_H), pivot=(0.5, 1))],
                  card((VERDICT_W, VERDICT_H)) + [
        thumb,
        ui("Badge", [rect_at((0, 1), (x, -26), (72, 72), pivot=(0, 1)), icon_text(ICON_CHECK, 66, GREEN)],
           id="verdictBadge"),
        ui("Title", [rect_at((0, 1), (x + 84, -28), (VERDICT_W - x - 108, 70), pivot=(0, 1)),
                     text("", 58, INK, align=3)], id="verdictTitle"),
        ui("Detail", [rect_at((0, 1), (x, -116), (VERDICT_W - x - 30, 160), pivot=(0, 1)),
                      text("", 42, INK, align=0, lineSpacing=1.05)], id="verdictDetail"),
    ], id="verdictCard")
    return ui("Verdict", [full_rect(),
                          comp("ShotVerdict", _card="verdictCard", _title="verdictTitle", _detail="verdictDetail",
                               _badge="verdictBadge", _photo="verdictPhoto", _cameraPhotoController="photoCamera",
                               _playerManager="player", kindNames=KIND_NAMES, kindPlurals=KIND_PLURALS)],
              [card_obj])


# --- first-play hints ---

# Along the bottom edge, under the walking buttons: never over the player or the speech bubbles.
HINT_Y = 140

def hints():
    pill = ui("HintCard", [rect_at((0.5, 0), (0, HINT_Y), (900, 116))], [
        soft_shadow((900, 116), 58, drop=6, spread=10, alpha=0.25, softness=14),
        ui("Card", [full_rect(), image(PANEL, 0.94, cornerRadius=58)]),
        ui("Icon", [rect_at((0, 0.5), (66, 0), (64, 64)), icon_text(ICON_LIGHT, 56, CORAL)]),
        ui("Text", [rect_span_x(112, 30), text("", 40, INK, align=3)], id="hintText"),
    ], id="hintCard")
    return ui("Hints", [full_rect(), comp("FirstPlayHints", _hint="hintCard", _text="hintText", _player="player",
                                          _cameraPhotoController="photoCamera")], [pill])


def rect_span_x(left, right):
    return comp("WidgetRect", anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[left, 0], offsetMax=[-right, 0])


# --- the closing card ---

CLOSING_W, CLOSING_H = 960, 1480
CLOSING_THUMB = 380


def closing():
    cells, photos, captions = [], [], []
    for i in range(4):
        col, row = i % 2, i // 2
        cx = CLOSING_W / 2 + (col - 0.5) * (CLOSING_THUMB + 60)
        cy = -330 - row * (CLOSING_THUMB + 110)
        pid, cid = f"closingPhoto{i}", f"closingCaption{i}"
        cells.append(ui(f"Photo{i}", [rect_at((0, 1), (cx, cy), (CLOSING_THUMB, CLOSING_THUMB), pivot=(0.5, 1)),
                                      image("#FFFFFF", cornerRadius=16)], [
            ui("Picture", [rect_at((0.5, 0.5), (0, 0), (CLOSING_THUMB - 24, CLOSING_THUMB - 24)),
                           comp("Image", raycastTarget=False, preserveAspect=True)], id=pid + "Picture"),
            ui("Caption", [rect_at((0.5, 0), (0, -14), (CLOSING_THUMB + 40, 56), pivot=(0.5, 1)),
                           text("", 36, INK)], id=cid),
        ], id=pid))
        photos.append(pid + "Picture")
        captions.append(cid)
    panel = ui("Panel", [rect_at((0.5, 0.5), (0, 0), (CLOSING_W, CLOSING_H))], card((CLOSING_W, CLOSING_H), 48) + [
        ui("Title", [rect_at((0.5, 1), (0, -60), (CLOSING_W - 80, 90), pivot=(0.5, 1)), text("", 68, CORAL)],
           id="closingTitle"),
        ui("Detail", [rect_at((0.5, 1), (0, -170), (CLOSING_W - 80, 100), pivot=(0.5, 1)), text("", 44, INK)],
           id="closingDetail"),
    ] + cells + [
        pill_button("WalkOnButton", "walkOnButton", rect_at((0.5, 0), (0, 100), (470, 140)), (470, 140), "Walk on",
                    [listener("ending", "QuestEnding", "WalkOn"), photokit.click_sound()]),
    ])
    holder = ui("ClosingCard", [full_rect(), image(SHADOW, 0.45, raycast=True)], [panel], id="closingCard")
    return ui("Ending", [full_rect(), comp("QuestEnding", _card="closingCard", _title="closingTitle",
                                           _detail="closingDetail", _photos=photos,
                                           _captions=captions, _album="album", _playerManager="player",
                                           _cameraPhotoController="photoCamera", _lightController="nightFall",
                                           onWalkOn=[listener("nightMonster", "MonsterNightControll", "IdleMonster")],
                                           _titleText="Every quest is done!",
                                           _detailText="Thank you! Night lifts over the meadow.")],
              [holder], id="ending")


# --- the album ---

ALBUM_COLS, ALBUM_ROWS = 3, 4
ALBUM_CELL = 300


def album():
    cells, images, captions = [], [], []
    for i in range(ALBUM_COLS * ALBUM_ROWS):
        col, row = i % ALBUM_COLS, i // ALBUM_COLS
        cx = 540 + (col - 1) * (ALBUM_CELL + 36)
        cy = -250 - row * (ALBUM_CELL + 90)
        iid = f"albumCell{i}"
        cells.append(ui(f"Cell{i}", [rect_at((0, 1), (cx, cy), (ALBUM_CELL, ALBUM_CELL), pivot=(0.5, 1)),
                                     image("#FFFFFF", raycast=True, cornerRadius=14),
                                     comp("Button", onClick=[{"target": "album", "component": "PhotoAlbum",
                                                              "operation": "OpenCell", "argument": i}],
                                          targetGraphic=iid)], [
            ui("Picture", [rect_at((0.5, 0.5), (0, 0), (ALBUM_CELL - 20, ALBUM_CELL - 20)),
                           comp("Image", raycastTarget=False, preserveAspect=True)]),
            ui("Caption", [rect_at((0.5, 0), (0, -8), (ALBUM_CELL + 30, 50), pivot=(0.5, 1)), text("", 32, INK)],
               id=iid + "Caption"),
        ], id=iid))
        images.append(iid)
        captions.append(iid + "Caption")
    close = round_button("AlbumClose", "albumClose", rect_at((1, 1), (-110, -110), (120, 120)), 120, INK, ICON_CLOSE,
                         [listener("album", "PhotoAlbum", "CloseSheet"), photokit.click_sound()], 68, ring=6,
                         fill_alpha=0.7)
    sheet = ui("AlbumSheet", [full_rect(), image(PANEL, raycast=True)], [
        ui("Title", [rect_at((0.5, 1), (0, -70), (760, 90), pivot=(0.5, 1)), text("", 64, CORAL)], id="albumTitle"),
    ] + cells + [close], id="albumSheet", active=False)
    viewer = ui("AlbumViewer", [full_rect(), image("#16191B", raycast=True),
                                comp("AlbumViewer", _album="album")], [
        ui("Count", [rect_at((0.5, 1), (0, -80), (400, 70), pivot=(0.5, 1)), text("", 44, "#FFFFFF")],
           id="albumViewerCount"),
        ui("Frame", [rect_at((0.5, 0.5), (0, 60), (1000, 1000)), image("#FFFFFF", cornerRadius=18)], [
            ui("Picture", [rect_at((0.5, 0.5), (0, 0), (960, 960)),
                           comp("Image", raycastTarget=False, preserveAspect=True)], id="albumViewerPicture"),
        ]),
        ui("Caption", [rect_at((0.5, 0.5), (0, -520), (1000, 80)), text("", 48, "#FFFFFF")], id="albumViewerCaption"),
        round_button("Newer", "albumNewer", rect_at((0, 0), (150, 230), (140, 140)), 140, INK, ICON_LEFT,
                     [listener("album", "PhotoAlbum", "PreviousPhoto")], 96, ring=6, fill_alpha=0.7),
        round_button("Older", "albumOlder", rect_at((1, 0), (-150, 230), (140, 140)), 140, INK, ICON_RIGHT,
                     [listener("album", "PhotoAlbum", "NextPhoto")], 96, ring=6, fill_alpha=0.7),
        # Shown by the album only where the device takes files (the browser build).
        round_button("Share", "albumShare", rect_at((0.5, 0), (0, 230), (140, 140)), 140, CORAL, ICON_SHARE,
                     [listener("album", "PhotoAlbum", "ShareViewed"), photokit.click_sound()], 80, ring=6,
                     active=False),
        round_button("Back", "albumBack", rect_at((1, 1), (-110, -110), (120, 120)), 120, INK, ICON_CLOSE,
                     [listener("album", "PhotoAlbum", "CloseViewer"), photokit.click_sound()], 68, ring=6,
                     fill_alpha=0.7),
    ], id="albumViewer", active=False)
    return ui("Album", [full_rect(), comp("PhotoAlbum", _cameraPhotoController="photoCamera", _sheet="albumSheet",
                                          _viewer="albumViewer", _cells=[c + "/Picture" for c in images], _cellCards=images,
                                          _cellCaptions=captions, _sheetTitle="albumTitle",
                                          _viewerImage="albumViewerPicture", _viewerCaption="albumViewerCaption",
                                          _viewerCount="albumViewerCount", _shareButton="albumShare")],
              [sheet, viewer], id="album")


def album_button():
    """The album's button on the walking interface, bottom left (the camera button is right)."""
    return round_button("AlbumButton", "albumButton", rect_at((0, 0), (150, 345), (150, 150)), 150, INK, ICON_ALBUM,
                        [listener("album", "PhotoAlbum", "OpenSheet"), photokit.click_sound()], 80, ring=8,
                        fill_alpha=0.7)


def walking_extras():
    return [album_button()]


def story_canvas():
    return ui("StoryCanvas", [
        full_rect(),
        comp("Canvas", referenceResolution=[photokit.CANVAS_W, photokit.CANVAS_H], sortingOrder=STORY_SORTING_ORDER),
        comp("GraphicRaycaster"),
    ], [hints(), verdict(), closing(), album()], id="storyCanvas")


# --- the popup's checklist ---

CHECK_ROWS = 3
CHECK_ROW_H = 76
CHECK_TICKS_W = 170          # three boxes of 50 units, right-aligned after the words
# The checklist's words: a list item starts with a capital.
CHECK_NAMES = ["Lily", "Bird", "Pond monster", "Night monster"]


def checklist_rows():
    rows, ticks, labels = [], [], []
    for i in range(CHECK_ROWS):
        rid = f"questCheck{i}"
        rows.append(ui(f"Check{i}", [rect_at((0, 0), (0, -14 - i * (CHECK_ROW_H + 10)), (520, CHECK_ROW_H),
                                             pivot=(0, 1))], [
            soft_shadow((520, CHECK_ROW_H), CHECK_ROW_H / 2, drop=6, spread=10, alpha=0.22, softness=12),
            ui("Card", [full_rect(), image(PANEL, cornerRadius=CHECK_ROW_H / 2)]),
            ui("Ticks", [rect_at((1, 0.5), (-22, 0), (CHECK_TICKS_W, 60), pivot=(1, 0.5)),
                         comp("Text", text="", font="icons", fontSize=50, alignment=5, color=rgba("#A7A9AC"),
                              raycastTarget=False)], id=rid + "Ticks"),
            ui("Label", [rect_span_x(30, CHECK_TICKS_W + 30), text("", 36, INK, align=3)], id=rid + "Label"),
        ], id=rid))
        ticks.append(rid + "Ticks")
        labels.append(rid + "Label")
    return rows, ticks, labels


def _find(objects, id_):
    for o in objects:
        if o.get("id") == id_:
            return o
        found = _find(o.get("children", []), id_)
        if found:
            return found
    return None


def dress(scene):
    """Adds what lives inside other kits' objects: the popup's checklist and the hub's after-shot
    buttons."""
    popup = _find(scene["objects"], "questPopup")
    rows, ticks, labels = checklist_rows()
    popup.setdefault("children", []).extend(rows)
    popup["components"].append(comp("QuestChecklist", _rows=[row["id"] for row in rows], _rowTicks=ticks,
                                    _rowLabels=labels, _cameraPhotoController="photoCamera",
                                    kindNames=CHECK_NAMES, kindPlurals=KIND_PLURALS, _tickedColor=GREEN))
    player = _find(scene["objects"], "player")
    for c in player["components"]:
        if c["type"] == "PlayerManager":
            c["fields"]["_buttonContinuePhoto"] = "continueButton"
            c["fields"]["_buttonExitPhoto"] = "exitButton"
    return scene


# Old Ash's spot: the night monster faces it, so its eyes look at whoever took the quest there.
OLD_ASH_SPOT = next(g["spot"] for g in questkit.GIVERS if g["key"] == "elder")


def night_monster(on_ground):
    import math
    import monsterskit
    monster = monsterskit.night_monster(on_ground(*NIGHT_MONSTER_SPOT))
    dx, dz = OLD_ASH_SPOT[0] - NIGHT_MONSTER_SPOT[0], OLD_ASH_SPOT[1] - NIGHT_MONSTER_SPOT[1]
    monster["rotation"] = [0, round(math.degrees(math.atan2(dx, dz)) % 360.0, 3), 0]
    return monster
