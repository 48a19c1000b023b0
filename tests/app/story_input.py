#!/usr/bin/env python3
"""Writes the scripted input of a player's first quest in the shipped world, as a recording
for --replay: walk to the zombie by the yard, hold the fire button until it falls, walk to
the base, tap Claim on the reward and Accept on the next quest. Touches and the stick are
what the desktop controls would send on a 1280x720 screen.
Usage: story_input.py OUT.jsonl"""
import json
import sys

W, H = 1280, 720
FIRE = (1133, 147)    # the fire button, bottom right
CLAIM = (810, 333)    # the reward preview's Claim button
ACCEPT = (810, 260)   # the next-quest preview's Accept button

# (seconds, the stick's push or None, the fingers held as {finger: (x, y)})
SCRIPT = [
    (0.5, None, {}),
    (3.0, (0.7, -0.7), {}),           # towards Zombie 1, south-east of the start
    (0.1, (0, 0), {}),
    (15.0, None, {1: FIRE}),          # the machete does the rest
    (11.25, (-0.8956, 0.4449), {}),   # to the base at the town's west door
    (0.1, (0, 0), {}),
    (1.0, None, {}),                  # the reward preview grows
    (0.1, None, {2: CLAIM}),
    (1.5, None, {}),                  # the next quest's preview grows after its delay
    (0.1, None, {3: ACCEPT}),
    (1.0, None, {}),
]


def main(path):
    dt = 1 / 60
    lines = [json.dumps({"ledgerunnerInput": 1, "seed": 1, "screen": [W, H]})]
    held = {}
    for seconds, stick, fingers in SCRIPT:
        for _ in range(round(seconds / dt)):
            events = [] if len(lines) > 1 else [["screen", W, H]]
            for finger in [f for f in held if f not in fingers]:
                events.append(["touchEnd", finger])
                del held[finger]
            for finger, (x, y) in fingers.items():
                if finger not in held:
                    events.append(["touchBegin", finger, x, y])
                    held[finger] = (x, y)
            if stick is not None:
                events.append(["joystick", stick[0], stick[1]])
            frame = {"dt": dt}
            if events:
                frame["in"] = events
            lines.append(json.dumps(frame))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
