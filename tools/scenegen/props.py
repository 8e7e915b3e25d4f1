"""Prop templates built from primitives: cover, buildings, vegetation and a patrol boat."""
import math

from common import obj, mr, box_col, visual


def crate():
    return obj("PropCrate", tag="scene", comps=[mr("box", "CrateWood"), box_col([1, 1, 1])],
               children=[
                   visual("BandTop", "box", "SteelGrey", [0, 0.38, 0], [1.02, 0.07, 1.02]),
                   visual("BandBottom", "box", "SteelGrey", [0, -0.38, 0], [1.02, 0.07, 1.02]),
               ])


def ammo_crate():
    return obj("PropAmmoCrate", tag="scene", comps=[box_col([1.6, 0.6, 0.8], [0, 0.3, 0])],
               children=[
                   visual("Box", "box", "CrateOlive", [0, 0.3, 0], [1.6, 0.6, 0.8]),
                   visual("Lid", "box", "SteelGrey", [0, 0.61, 0], [1.62, 0.04, 0.82]),
                   visual("Stencil", "box", "DeckPaint", [0, 0.3, -0.405], [0.6, 0.14, 0.01]),
               ])


def sandbags():
    # A 3 m wall of three staggered rows.
    bags = []
    for row in range(3):
        n = 4 if row % 2 == 0 else 3
        off = 0 if row % 2 == 0 else 0.38
        for i in range(n):
            x = -1.14 + off + i * 0.76
            bags.append(visual("Bag%d_%d" % (row, i), "sphere", "Sandbag",
                               [x, 0.16 + row * 0.28, 0], [0.8, 0.34, 0.62]))
    return obj("PropSandbags", tag="scene", comps=[box_col([3, 0.9, 0.65], [0, 0.45, 0])],
               children=bags)


def hut():
    c = [visual("Floor", "box", "HutWall", [0, 0.15, 0], [4.4, 0.3, 3.8]),
         visual("Walls", "box", "HutWall", [0, 1.45, 0], [4, 2.3, 3.4]),
         visual("Door", "box", "Glass", [0, 1.1, -1.71], [0.9, 1.7, 0.04]),
         visual("WindowL", "box", "Glass", [-1.3, 1.6, -1.71], [0.7, 0.6, 0.04]),
         visual("WindowR", "box", "Glass", [1.3, 1.6, -1.71], [0.7, 0.6, 0.04]),
         visual("RoofA", "box", "TinRoof", [0, 3.0, -1.0], [4.6, 0.08, 2.3], [-24, 0, 0]),
         visual("RoofB", "box", "TinRoof", [0, 3.0, 1.0], [4.6, 0.08, 2.3], [24, 0, 0]),
         visual("Gable", "box", "HutWall", [0, 2.85, 0], [3.98, 0.8, 1.2])]
    return obj("PropHut", tag="scene", comps=[box_col([4.2, 3.2, 3.6], [0, 1.6, 0])], children=c)


def tower():
    c = []
    for i, (x, z) in enumerate(((-1.2, -1.2), (1.2, -1.2), (-1.2, 1.2), (1.2, 1.2))):
        c.append(visual("Leg%d" % i, "box", "CrateWood", [x, 4, z], [0.25, 8, 0.25]))
    for i, y in enumerate((2.5, 5.2)):
        c.append(visual("BraceX%d" % i, "box", "CrateWood", [0, y, -1.2], [2.6, 0.15, 0.15]))
        c.append(visual("BraceZ%d" % i, "box", "CrateWood", [-1.2, y, 0], [0.15, 0.15, 2.6]))
    c += [visual("Deck", "box", "CrateWood", [0, 8.1, 0], [3.2, 0.25, 3.2]),
          visual("RailF", "box", "Sandbag", [0, 8.7, -1.5], [3.2, 1, 0.2]),
          visual("RailB", "box", "CrateWood", [0, 8.7, 1.5], [3.2, 1, 0.1]),
          visual("RailL", "box", "CrateWood", [-1.5, 8.7, 0], [0.1, 1, 3.2]),
          visual("RailR", "box", "CrateWood", [1.5, 8.7, 0], [0.1, 1, 3.2]),
          visual("Post0", "box", "CrateWood", [-1.45, 9.8, -1.45], [0.12, 2.2, 0.12]),
          visual("Post1", "box", "CrateWood", [1.45, 9.8, 1.45], [0.12, 2.2, 0.12]),
          visual("Post2", "box", "CrateWood", [-1.45, 9.8, 1.45], [0.12, 2.2, 0.12]),
          visual("Post3", "box", "CrateWood", [1.45, 9.8, -1.45], [0.12, 2.2, 0.12]),
          visual("Roof", "box", "TinRoof", [0, 11, 0], [3.8, 0.12, 3.8], [0, 0, 4])]
    return obj("PropWatchTower", tag="scene",
               comps=[box_col([3.2, 1.4, 3.2], [0, 8.6, 0]), box_col([2.6, 8, 2.6], [0, 4, 0])],
               children=c)


def rock():
    return obj("PropRock", tag="scene", comps=[box_col([0.75, 0.7, 0.75])],
               children=[visual("Stone", "sphere", "Rock", [0, 0, 0], [1, 0.8, 1]),
                         visual("Chip", "sphere", "Rock", [0.3, -0.1, 0.25], [0.55, 0.5, 0.6],
                                [10, 30, 0])])


def palm():
    c = []
    x, y = 0.0, 0.0
    for i in range(4):
        lean = 4 + i * 4
        c.append(visual("Trunk%d" % i, "cylinder", "PalmTrunk", [x, y + 1.1, 0],
                        [0.38 - i * 0.04, 1.15, 0.38 - i * 0.04], [0, 0, -lean]))
        x += 2.2 * math.sin(math.radians(lean))
        y += 2.2 * math.cos(math.radians(lean))
    for i in range(7):
        ang = i * 360 / 7
        c.append(obj("Frond%d" % i, pos=[x, y + 0.1, 0], rot=[0, ang, 0], children=[
            visual("Leaf", "box", "PalmLeaf", [0, -0.5, 1.6], [0.9, 0.05, 3.4], [22, 0, 0])]))
    c.append(visual("Nuts", "sphere", "PalmTrunk", [x, y - 0.2, 0], [0.6, 0.5, 0.6]))
    return obj("PropPalm", tag="scene",
               comps=[{"type": "CapsuleCollider", "radius": 0.3, "height": 8,
                       "center": [1.2, 4, 0]}], children=c)


def bush():
    return obj("PropBush", children=[
        visual("A", "sphere", "Foliage", [0, 0.5, 0], [2.2, 1.4, 2]),
        visual("B", "sphere", "Foliage", [0.9, 0.4, 0.5], [1.5, 1.1, 1.4]),
        visual("C", "sphere", "PalmLeaf", [-0.8, 0.35, -0.3], [1.3, 0.9, 1.3])])


def drum():
    return obj("PropFuelDrum", tag="scene",
               comps=[mr("cylinder", "DrumRed"), box_col([1, 2, 1])],
               scale=[0.6, 0.45, 0.6],
               children=[visual("Rim", "cylinder", "SteelGrey", [0, 0.95, 0], [1.02, 0.05, 1.02])])


def tent():
    return obj("PropTent", tag="scene", comps=[box_col([4, 2.2, 5], [0, 1.1, 0])], children=[
        visual("SideL", "box", "TentCanvas", [-0.95, 1.05, 0], [0.06, 2.7, 5], [0, 0, -42]),
        visual("SideR", "box", "TentCanvas", [0.95, 1.05, 0], [0.06, 2.7, 5], [0, 0, 42]),
        visual("Back", "box", "TentCanvas", [0, 0.9, 2.45], [2.8, 1.8, 0.05]),
        visual("Ridge", "box", "CrateWood", [0, 2.05, 0], [0.1, 0.1, 5.3])])


def bunker():
    # A concrete gun emplacement with a firing slit, facing -z.
    return obj("PropBunker", tag="scene", comps=[box_col([6, 2.6, 5], [0, 1.3, 0])], children=[
        visual("Base", "box", "Concrete", [0, 0.9, 0], [6, 1.8, 5]),
        visual("Roof", "box", "Concrete", [0, 2.35, 0.2], [6.6, 0.5, 5.6]),
        visual("Slit", "box", "Glass", [0, 1.95, -2.51], [3.6, 0.4, 0.05]),
        visual("Bags", "box", "Sandbag", [0, 2.75, 0.2], [5.6, 0.35, 4.6])])


ALL = {
    "PropCrate": (crate, "A wooden supply crate with steel bands; 1 m, scale it per instance."),
    "PropAmmoCrate": (ammo_crate, "An olive ammunition box, low cover."),
    "PropSandbags": (sandbags, "A 3 m sandbag wall, waist high: the soldiers' cover."),
    "PropHut": (hut, "A board hut with a tin roof, door facing -z."),
    "PropWatchTower": (tower, "A wooden watch tower with a sandbagged front and a tin roof."),
    "PropRock": (rock, "A boulder; scale it per instance."),
    "PropPalm": (palm, "A leaning palm tree."),
    "PropBush": (bush, "A clump of jungle shrubs."),
    "PropFuelDrum": (drum, "A red fuel drum."),
    "PropTent": (tent, "An army tent, open towards -z."),
    "PropBunker": (bunker, "A concrete emplacement with a firing slit towards -z."),
}
