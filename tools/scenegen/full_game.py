#!/usr/bin/env python3
"""Writes assets/scripts/full-game.json: the whole game played by script from a fresh start, as
the end-to-end test and the soak play it. The player is placed beside each character (a jump cut
instead of a walk) and everything else is what a player does: "Talk!", the camera button, the
shutter, the exit button. Ground heights come from the meadow's own height field.

    python3 tools/scenegen/full_game.py

The order: Lily's quest and Rowan's are accepted before either is done; three birds close Rowan's
and Lily's comes back; a photo of nothing closes nothing ("photo faild"); Lily's photo closes hers;
Finn's pond monster; Old Ash's night monster (accepting brings night, the photo starts the chase).
A state dump follows each step (dump names say which)."""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import feelkit  # noqa: E402
import meadow  # noqa: E402
import questkit  # noqa: E402

OUT = os.path.join(meadow.ROOT, "assets", "scripts", "full-game.json")
# The same game with a screenshot in place of each dump: the play command's headless tour.
TOUR = os.path.join(meadow.ROOT, "assets", "scripts", "demo-tour.json")

# Placed this far above the ground: the player drops onto it within the first frames.
DROP_M = 0.3
# Seconds a lock needs: the raise clip shows the controls after 0.4 s; a pond monster takes up
# to half its lap to cross the middle of the view.
AIM_S = 1.5
POND_AIM_S = 8.0
# From the shutter: the verdict comes with the show-photo clip (1.2 s + its event), the live view
# at 3.2 s; the exit button is taken after that. At 4 frames a second every wait of the photo
# sequence ends on a frame's edge, so the sequence may run until 3.75 s: the exit waits for 3.9 s.
VERDICT_S = 2.6
LIVE_S = 3.9
# Game seconds night takes to lift after the closing card.
LIFT_S = 3.5
# After accepting Old Ash's quest (and the second the talk step waits): night has fallen.
NIGHT_S = round(questkit.night_fade_seconds() - 1.0 + 0.5, 2)


def questkit_spot(key):
    return next(g["spot"] for g in questkit.GIVERS if g["key"] == key)


class Script:
    def __init__(self):
        self.t = 0.5
        self.steps = []

    def at(self, dt, **step):
        self.t = round(self.t + dt, 3)
        self.steps.append(dict(at=self.t, **step))

    def place(self, x, z, face):
        yaw = math.degrees(math.atan2(face[0] - x, face[1] - z))
        self.at(0.2, place={"object": "Player", "position": [round(x, 3), round(meadow.height(x, z) + DROP_M, 3), round(z, 3)],
                            "yaw": round(yaw, 2)})

    def talk(self, dump):
        self.at(1.0, click="ContextButton")
        self.at(1.0, dump=dump)

    def photo(self, dump, aim=AIM_S):
        self.at(0.5, click="CameraButton")
        self.at(aim, dump=dump + "-aim.json")
        self.at(0.1, click="Shutter")
        self.at(VERDICT_S, dump=dump + ".json")
        self.at(LIVE_S - VERDICT_S, click="ExitButton")


def build():
    s = Script()
    s.at(0.0, dump="00-start.json")
    lily, rowan, finn, ash = (questkit_spot("girl"), questkit_spot("birdwatcher"), questkit_spot("fisher"),
                              questkit_spot("elder"))
    s.place(0.9, 9.6, lily)
    s.talk("01-lily-accepted.json")
    s.place(-7.5, 2.7, rowan)
    s.talk("02-rowan-accepted.json")
    s.place(-8.6, 5.4, (-8.0, 12.0))           # the flock, from outside its zone
    s.photo("03-birds")
    s.place(0.9, 6.0, (0.9, -10.0))           # back to Lily, facing away from her
    s.photo("04-nothing")
    s.place(0.9, 7.5, lily)
    s.photo("05-lily")
    s.place(12.4, -1.0, finn)
    s.talk("06-finn-accepted.json")
    s.place(2.4, 10.5, (12.8, 10.8))           # the west bank, facing the loop monster's lap
    s.photo("07-monster", aim=POND_AIM_S)
    s.place(-9.5, -12.4, ash)
    s.talk("08-ash-accepted.json")
    s.at(NIGHT_S, dump="09-night.json")        # the fade has run
    mx, mz = feelkit.NIGHT_MONSTER_SPOT
    s.place(-9.5, -12.4, (mx, mz))             # turned round beside Old Ash: its eyes in the dark
    s.at(0.5, dump="09-night-monster-seen.json")
    s.place(mx, mz + 9.5, (mx, mz))             # the night monster, from the meadow's side
    s.photo("10-night-monster")
    s.at(1.0, dump="11-end.json")               # the closing card
    s.at(0.5, click="WalkOnButton")
    s.at(LIFT_S, dump="12-day.json")            # night has lifted
    s.at(0.5, click="AlbumButton")
    s.at(0.5, dump="13-album.json")
    s.at(0.5, click="Cell0")               # the newest photo full screen
    s.at(0.5, dump="14-photo.json")
    s.at(0.3, touch="down", x=430, y=480)       # swiped to the next (older) one
    s.at(0.1, touch="move", x=250, y=490)
    s.at(0.1, touch="up", x=110, y=490)
    s.at(0.3, dump="15-swiped.json")
    # The share button (shown where the device takes files: the browser build) hands it over.
    s.at(0.3, call={"object": "Album", "component": "PhotoAlbum", "operation": "ShareViewed"})
    s.at(0.3, dump="16-shared.json")
    return {"steps": s.steps, "end": round(s.t + 0.1, 3)}


def tour(game):
    """The game with screenshots instead of dumps, and one more of the completion burst."""
    steps = []
    for st in game["steps"]:
        if "dump" in st:
            steps.append({"at": st["at"], "screenshot": st["dump"].replace(".json", ".png")})
        else:
            steps.append(st)
    return {"steps": steps, "end": game["end"]}


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    game = build()
    for path, script in ((OUT, game), (TOUR, tour(game))):
        with open(path, "w") as f:
            json.dump(script, f, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(path, meadow.ROOT))


if __name__ == "__main__":
    main()
