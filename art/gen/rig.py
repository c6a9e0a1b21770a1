"""The character rig: every number that makes stacked pieces line up.

The game places pieces as fractions of the princess sprite (w, h) with y up
and the origin at the sprite's lower-left corner. All face and hair drawing
happens in one "head space" instead: origin at the centre between the eyes,
y down, one unit = U design pixels. Each exported piece is a window of head
space whose centre is exactly the point where the game puts that piece, so
alignment holds by construction. Change a number here and every piece moves
with it."""

# Screen: the design screen is 768 x 1024; sprites stand on the bottom edge
# and are centred horizontally.
SCREEN = (768, 1024)

# The princess sprites (design pixels) and where the game anchors children.
# The salon princess is sized so that the drying scene's towel area (0.38 H
# to 0.53 H of the screen) lies on her hair, not on her eyes; the washing
# princess so that the foam area (0.48 H to 0.68 H) lies on hers: her
# sprite is tall enough for her hair, piled up on her crown for the wash, to
# reach WASH_HAIR_TOP of the screen (the game anchors her eyes and lips at
# fractions of her height, so her face grows with it).
WASH = dict(w=600, h=720, eyes=(0.5, 0.56), lips=(0.51, 0.36))
WASH_HAIR_TOP = 0.69
# The foam band (the game's hair area, 0.28 W to 0.73 W and 0.48 H to 0.68 H
# of the screen) in the washing princess's head space, in units of U: her
# hair must cover all of it. Filled in below, once the head space is known.
WASH_FOAM = {}
SALON = dict(w=600, h=480, eyes=(0.5, 0.674), lips=(0.505, 0.423))

# Head-space unit: eye line to mouth line of the salon princess.
U = (SALON["eyes"][1] - SALON["lips"][1]) * SALON["h"]
# The washing princess's face is drawn this much larger; the shared eye and
# lip pictures sit halfway between the two faces.
WASH_SCALE = (WASH["eyes"][1] - WASH["lips"][1]) * WASH["h"] / U
FEATURE_SCALE = WASH_SCALE ** 0.5
# Head-space y (in units of U) of the top of the washing princess's piled-up
# hair; her sprite stands on the screen's bottom edge.
WASH_PILE_TOP = -(WASH_HAIR_TOP * SCREEN[1] - WASH["eyes"][1] * WASH["h"]) / WASH_SCALE / U


def _wash_head(sx, sy):
    """A screen point (fractions, y up) in the washing princess's head space, in U."""
    ex = SCREEN[0] / 2.0 + (WASH["eyes"][0] - 0.5) * WASH["w"]
    ey = WASH["eyes"][1] * WASH["h"]
    return (sx * SCREEN[0] - ex) / WASH_SCALE / U, (ey - sy * SCREEN[1]) / WASH_SCALE / U


WASH_FOAM.update(x=(_wash_head(0.28, 0)[0], _wash_head(0.73, 0)[0]), y_low=_wash_head(0, 0.48)[1] + 0.06,
                 y_high=_wash_head(0, 0.68)[1])

# Children of the salon princess (fractions of w, h): (fx, fy).
ANCHORS = {
    "dryer_hair": (0.502, 0.752),
    "comb_hair": (0.502, 0.6),
    "style_hair": (0.495, 0.65),
    "cut_left": (0.336, 0.53),
    "cut_up": (0.5, 0.75),
    "cut_right": (0.665, 0.52),
    "crown": (0.5, 1.0),
    "necklace": (0.485, 0.15),
    "comb_tool_rest": (0.5, 0.7),
}

# Piece sizes (design pixels).
SIZES = {
    "eyes": (350, 150),
    "lips": (136, 84),
    # Tall enough for her longest hair to hang to the screen's bottom edge.
    "dryer_hair": (620, 760),
    "comb_hair": (620, 620),
    "style_hair": (580, 652),
    "cut_left": (236, 472),
    "cut_up": (400, 418),
    "cut_right": (236, 472),
    "crown": (226, 154),
    "necklace": (246, 118),
}

# The mouth sits this far left of the lips picture's centre so that the two
# princess sprites (whose lip anchors differ by half a percent of their
# width) both get it within two pixels of the face's centre line.
MOUTH_DX = -4.5


def eye_point(frame):
    return frame["eyes"][0] * frame["w"], frame["eyes"][1] * frame["h"]


def game_to_head(frame, x, y):
    """A point of the sprite (game coordinates, y up) in head space."""
    ex, ey = eye_point(frame)
    return (x - ex) / 1.0, (ey - y) / 1.0


def anchor_head(name, frame=SALON):
    fx, fy = ANCHORS[name]
    return game_to_head(frame, fx * frame["w"], fy * frame["h"])


def window(name, frame=SALON):
    """viewBox (x, y, w, h) in head space for a piece anchored at `name`."""
    cx, cy = anchor_head(name, frame)
    w, h = SIZES[name]
    return cx - w / 2.0, cy - h / 2.0, w, h


def sprite_top(frame):
    """Head-space y of the sprite's top edge."""
    return game_to_head(frame, 0, frame["h"])[1]


def sprite_bottom(frame):
    return game_to_head(frame, 0, 0)[1]


# Face geometry in head space (multiples of U unless noted).
FACE = dict(
    eye_dx=0.56, eye_rx=0.30, eye_ry=0.40,
    mouth_y=1.0, chin_y=1.55, cheek_x=1.12, temple_y=-0.35,
    skull_cy=-0.35, skull_r=1.25, hairline_y=-0.9,
    neck_hw=0.36, neck_bottom=2.25, shoulder_y=2.15, shoulder_x=2.3,
    brow_y=-0.62,
)

# Item picker and other layout figures the art is sized for.
# Boards centred on the screen stay within about 600 of the 768 design
# points, so phones narrower than 3:4 (which show less of the width) still
# show their edges and close buttons.
PICKER = dict(board=(600, 800), cell=(0.26, 0.27), item_base=(146, 176), lock=(58, 66),
              thumb=(140, 140), crown_scale=0.5, necklace_scale=0.5)

# Character selection cards.
CARD = (360, 430)
