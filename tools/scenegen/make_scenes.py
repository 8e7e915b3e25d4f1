#!/usr/bin/env python3
"""Writes the game's scenes, the prop templates and the build list into content/.

    python3 tools/scenegen/make_scenes.py

Soldiers stand on the island surface worked out here, so placing them by hand in JSON would
mean redoing the island maths; change the layouts in this file and run it again."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))

from common import obj, mr, box_col, visual, inst, yaw_to, Island, World, dump  # noqa: E402
import missions as M  # noqa: E402
import props  # noqa: E402
import aircraft  # noqa: E402
import supplies  # noqa: E402
import cinematic  # noqa: E402
import training  # noqa: E402
import heli  # noqa: E402
import aircombat  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")


def look(pos, target):
    dx, dy, dz = (target[i] - pos[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [pitch, yaw, 0]


def orbit_start(pivot, distance, elevation, yaw):
    e, y = math.radians(elevation), math.radians(yaw)
    return [pivot[0] - distance * math.cos(e) * math.sin(y), pivot[1] + distance * math.sin(e),
            pivot[2] - distance * math.cos(e) * math.cos(y)]


def orbit_deck(pivot, distance, elevation, segments=48):
    """An unseen floor under the aircraft-borne gun's orbit, so the rig rides it instead of
    falling between the orbit camera's updates. Shots pass through it (Ignore Raycast)."""
    r = distance * math.cos(math.radians(elevation))
    top = distance * math.sin(math.radians(elevation))
    length = 2 * math.pi * r / segments + 4
    parts = []
    for i in range(segments):
        a = 360.0 * i / segments
        parts.append({"name": "Segment%02d" % i, "layer": "Ignore Raycast",
                      "position": [round(r * math.sin(math.radians(a)), 3), round(top - 0.5, 3),
                                   round(r * math.cos(math.radians(a)), 3)],
                      "rotation": [0, a, 0],
                      "components": [box_col([length, 1, 12])]})
    return {"name": "OrbitDeck", "layer": "Ignore Raycast", "position": pivot, "children": parts}


def firing_position(name, x, ground, top, z, yaw):
    """The player's emplacement: a concrete block up to `top`, sandbags on its front edge."""
    h = top - ground + 1.5
    c = [obj("Block", pos=[0, top - h / 2, 0], tag="scene",
             comps=[mr("box", "Concrete"), box_col([1, 1, 1])], scale=[9, h, 9])]
    c.append(visual("Floor", "box", "PlankFloor", [0, top + 0.02, 0], [8.6, 0.06, 8.6]))
    # A low arc of sandbags round the front: cover without hiding the field below.
    for i, a in enumerate(range(-75, 76, 30)):
        r = 4.6
        c.append(inst("PropSandbags", "FrontBags%d" % i,
                      [r * math.sin(math.radians(a)), top - 0.5, r * math.cos(math.radians(a))], a))
    c.append(inst("PropAmmoCrate", "Ammo", [-2.6, top, -1.5], 10))
    c.append(inst("PropCrate", "Crate", [3.0, top + 0.5, -2.2], 20, [1, 1, 1]))
    c.append(inst("PropFuelDrum", "Drum", [3.4, top + 0.45, -0.6]))
    c.append(visual("Flagpole", "cylinder", "SteelGrey", [-4, top + 3, -4], [0.1, 3, 0.1]))
    c.append(visual("Flag", "box", "HullRed", [-3.3, top + 5.4, -4], [1.4, 0.9, 0.03]))
    return obj(name, pos=[x, 0, z], rot=[0, yaw, 0], children=c)


# ---- ships built into the scenes -------------------------------------------------------------

class Deck:
    """A big ship along its local x; deck() gives world points on its deck."""

    def __init__(self, cx, cz, yaw, length, beam, deck_y):
        self.cx, self.cz, self.yaw = cx, cz, yaw
        self.length, self.beam, self.deck_y = length, beam, deck_y

    def world(self, lx, lz):
        c, s = math.cos(math.radians(self.yaw)), math.sin(math.radians(self.yaw))
        # Turning by yaw about y maps local x to (cos, -sin) in x, z.
        return self.cx + c * lx + s * lz, self.cz - s * lx + c * lz

    def point(self, u, v):
        """u, v in [-1, 1] along the length and across the beam."""
        return self.world(u * self.length / 2 * 0.9, v * self.beam / 2 * 0.8)


def carrier(name, id_, d, jets=True, helis=False):
    L, B, top = d.length, d.beam, d.deck_y
    hull_h = top + 3
    c = [obj("Hull", pos=[0, top - hull_h / 2 - 0.4, 0], scale=[L, hull_h, B], tag="scene",
             comps=[mr("box", "HullGrey"), box_col([1, 1, 1])]),
         visual("Waterline", "box", "HullRed", [0, 0.1, 0], [L + 0.4, 1.2, B + 0.4]),
         visual("Bow", "box", "HullGrey", [L / 2, top - hull_h / 2 - 0.4, 0],
                [B * 0.72, hull_h, B * 0.72], [0, 45, 0]),
         obj("Deck", pos=[L * 0.02, top - 0.2, 0], scale=[L * 1.04, 0.4, B * 1.15], tag="scene",
             comps=[mr("box", "DeckDark"), box_col([1, 1, 1])]),
         visual("CentreLine", "box", "DeckPaint", [0, top + 0.01, 0], [L * 0.9, 0.02, 0.5])]
    for i in range(8):
        c.append(visual("Dash%d" % i, "box", "DeckPaint",
                        [-L * 0.42 + i * L * 0.12, top + 0.01, -B * 0.3], [L * 0.06, 0.02, 0.4]))
    # The superstructure on the far side.
    c += [obj("Island", pos=[L * 0.1, top + 6, B * 0.4], tag="scene",
              comps=[box_col([L * 0.12, 12, B * 0.22])], children=[
                  visual("Block", "box", "HullGrey", [0, 0, 0], [L * 0.12, 12, B * 0.22]),
                  visual("Bridge", "box", "Glass", [0, 4.2, -B * 0.111], [L * 0.11, 1.4, 0.1]),
                  visual("Bridge2", "box", "Glass", [0, 1.5, -B * 0.111], [L * 0.11, 0.8, 0.1]),
                  visual("Mast", "cylinder", "SteelGrey", [0, 10, 0], [0.5, 5, 0.5]),
                  visual("Yard", "box", "SteelGrey", [0, 13, 0], [6, 0.3, 0.3]),
                  visual("Radar", "box", "SteelGrey", [0, 15.2, 0], [3.5, 1.2, 0.3], [0, 30, 0]),
                  visual("Funnel", "box", "SteelGrey", [-L * 0.04, 7.5, 0],
                         [L * 0.03, 4, B * 0.14])])]
    if jets:
        for i in range(4):
            x = -L * 0.35 + i * L * 0.1
            c.append(obj("Jet%d" % i, pos=[x, top, B * 0.25], rot=[0, 90 + (i % 2) * 8, 0],
                         children=[
                             visual("Fuselage", "capsule", "SteelGrey", [0, 1.2, 0], [1.1, 7, 1.1],
                                    [90, 0, 0]),
                             visual("Wings", "box", "SteelGrey", [0, 1.1, -1], [11, 0.2, 3.6]),
                             visual("Tail", "box", "SteelGrey", [0, 2.8, -5.5], [0.2, 2.8, 1.8]),
                             visual("Tailplane", "box", "SteelGrey", [0, 1.4, -5.8], [4.4, 0.15, 1.4]),
                             visual("Canopy", "sphere", "Glass", [0, 2.0, 3], [0.9, 0.7, 2])]))
    if helis:
        for i in range(3):
            x = -L * 0.3 + i * L * 0.25
            c.append(obj("Gunship%d" % i, pos=[x, top, B * 0.1], rot=[0, 80, 0], children=[
                visual("Body", "capsule", "TentCanvas", [0, 1.8, 0], [2.2, 3.2, 2.4], [90, 0, 0]),
                visual("Tail", "box", "TentCanvas", [0, 2.2, -5], [0.5, 0.6, 5]),
                visual("Fin", "box", "TentCanvas", [0, 3.2, -7.3], [0.15, 1.8, 1]),
                visual("Rotor", "box", "SteelGrey", [0, 3.3, 0], [12, 0.08, 0.4], [0, 35, 0]),
                visual("Rotor2", "box", "SteelGrey", [0, 3.3, 0], [12, 0.08, 0.4], [0, -55, 0]),
                visual("Canopy", "sphere", "Glass", [0, 1.9, 2.6], [1.6, 1.4, 1.6]),
                visual("Skids", "box", "SteelGrey", [0, 0.1, 0], [2.4, 0.12, 4])]))
    for i in range(6):
        side = -1 if i % 2 else 1
        c.append(inst("PropCrate", "DeckCrate%d" % i, [-L * 0.2 + i * 9, top + 0.6, side * B * 0.05],
                      i * 17, [1.2, 1.2, 1.2]))
    return obj(name, id=id_, pos=[d.cx, 0, d.cz], rot=[0, d.yaw, 0], children=c, tag="scene")


def cargo_ship(name, id_, x, z, yaw):
    return obj(name, id=id_, pos=[x, 0, z], rot=[0, yaw, 0], tag="scene", children=[
        obj("Hull", pos=[0, 1.5, 0], scale=[60, 7, 12], tag="scene",
            comps=[mr("box", "HullGrey"), box_col([1, 1, 1])]),
        visual("Waterline", "box", "HullRed", [0, 0.1, 0], [60.4, 1, 12.4]),
        visual("Bow", "box", "HullGrey", [30, 1.5, 0], [8.5, 7, 8.5], [0, 45, 0]),
        visual("Bridge", "box", "HullGrey", [-22, 8, 0], [8, 6, 10]),
        visual("Windows", "box", "Glass", [-17.9, 9.5, 0], [0.1, 1, 9]),
        visual("Funnel", "cylinder", "DrumRed", [-25, 12.5, 0], [2, 2, 2]),
        visual("ContainerA", "box", "CrateOlive", [-5, 6.3, -2.6], [12, 2.6, 2.5]),
        visual("ContainerB", "box", "DrumRed", [-5, 6.3, 2.6], [12, 2.6, 2.5]),
        visual("ContainerC", "box", "SteelGrey", [10, 6.3, 0], [12, 2.6, 2.5]),
        visual("ContainerD", "box", "CrateOlive", [10, 8.9, 0], [12, 2.6, 2.5]),
        visual("Crane", "box", "SteelGrey", [2, 10, 0], [0.6, 10, 0.6]),
        visual("Jib", "box", "SteelGrey", [8, 14.5, 0], [14, 0.5, 0.5], [0, 0, -12])])


# ---- scenes -----------------------------------------------------------------------------------

def vegetation(rng, world, xr, zr, keep, palms=30, rocks=20, bushes=24, min_h=0.5):
    return (M.scatter(rng, world, "PropPalm", "Palm", palms, xr, zr, keep, (0.8, 1.25), min_h)
            + M.scatter(rng, world, "PropRock", "Rock", rocks, xr, zr, keep, (0.8, 3.2), 0.2,
                        uniform=False)
            + M.scatter(rng, world, "PropBush", "Bush", bushes, xr, zr, keep, (0.7, 1.4), min_h))


def far_islands(specs):
    # Tall far islands are jungle over rock; sand only shows on the low ones.
    return [Island(*s[:6], grass=s[6], rock=s[7], yaw=s[8],
                   sides="RockDark" if s[7] else ("Rock" if s[5] > 20 else None),
                   crown="Foliage" if s[5] > 20 else None) for s in specs]


def gameplay1():
    rng = random.Random(11)
    player = [0, 6.0, 0]
    main = Island("IslandMain", 25, 115, 115, 135, 3.3)
    hill = Island("HillNorth", 35, 265, 100, 55, 30, sides="TerrainGrass", crown="Foliage")
    hill2 = Island("HillNorthWest", -70, 245, 75, 45, 19, yaw=-25, sides="TerrainGrass",
                   crown="Foliage")
    ridge = Island("RidgeEast", 150, 235, 70, 50, 16, yaw=30, sides="Rock", crown="TerrainGrass")
    far = far_islands([("FarIslandNW", -420, 720, 220, 120, 70, True, True, 20),
                       ("FarIslandNE", 520, 640, 180, 100, 50, True, False, -15),
                       ("FarIslandW", -640, 180, 120, 90, 34, True, False, 40),
                       ("FarIslandE", 720, -60, 150, 80, 40, True, True, 10)])
    world = World([main, hill, hill2, ridge])
    ground0 = world.ground(0, 0)

    # Level 2: clear the village.
    l2 = M.Squad(2, world, player, rng)
    for x, z in ((30, 70), (52, 66), (66, 92), (38, 104), (58, 122)):
        l2.soldier(x, z)
    for x, z in ((45, 80), (22, 95), (72, 76), (50, 102), (82, 112)):
        l2.patrol(x, z)
    l2.prop("PropCrate", "CrateA", 34, 72, 20, scale=[1.2, 1.2, 1.2])
    l2.prop("PropAmmoCrate", "AmmoA", 60, 90, 70)
    l2.prop("PropFuelDrum", "DrumA", 54, 64, 0)
    # Level 5: the camp on the east shore, boats off it.
    l5 = M.Squad(5, world, player, rng)
    for x, z in ((85, 52), (100, 66), (112, 80), (92, 92), (120, 58), (78, 76)):
        l5.soldier(x, z)
    for x, z in ((95, 45), (108, 72), (88, 84), (118, 96), (70, 60), (126, 70)):
        l5.patrol(x, z)
    l5.prop("PropTent", "TentA", 104, 88, -60)
    l5.prop("PropTent", "TentB", 116, 66, -80)
    l5.prop("PropWatchTower", "TowerA", 96, 104, -30)
    for i in range(4):
        l5.prop("PropFuelDrum", "Drum%d" % i, 84 + i * 0.8, 66 + (i % 2), 0)
    # Level 6: the landing field for the enemy helicopter.
    l6, l6_shown = heli.level6(world.ground)
    l6.append(visual("LandingMark", "cylinder", "DeckPaint",
                     [25, world.ground(25, 68) + 0.02, 68], [14, 0.02, 14]))
    l6.append(visual("LandingMarkInner", "cylinder", "TerrainGrass",
                     [25, world.ground(25, 68) + 0.04, 68], [11, 0.02, 11]))
    # Level 9: clear the whole area, boats on both flanks.
    l9 = M.Squad(9, world, player, rng)
    for x, z in ((-20, 55), (10, 48), (40, 60), (70, 50), (95, 80), (60, 135), (20, 150)):
        l9.soldier(x, z)
    for x, z in ((-35, 80), (5, 110), (35, 125), (80, 120), (100, 150), (-10, 160), (55, 95)):
        l9.patrol(x, z)
    l9.prop("PropWatchTower", "TowerB", 30, 165, -10)
    l9.prop("PropBunker", "BunkerA", 5, 70, yaw_to([5, 0, 70], player))

    spawn = [0, player[1] - 1.0 + 0.05, 0]
    for squad, fuel in ((l2, ()), (l5, ((150, 40),)), (l9, ((-95, 40), (150, 100)))):
        squad.objects += supplies.drops(squad.level, world, spawn, fuel)

    pivot = [25, 35, 115]
    air_group = [pivot[0], aircraft.GROUP_HEIGHT, pivot[2]]
    groups = [
        # Levels 1 and 7: the enemy aircraft circle this point.
        obj("ObjectsLevel1", id="level1", active=False, children=[
            obj("RotatePoint", pos=pivot),
            orbit_deck(pivot, aircraft.GUN_DISTANCE, aircraft.GUN_ELEVATION),
            obj("AircraftLevel1", pos=air_group,
                children=[inst("AircraftRouteLevel1", "AircraftRoute1", [0, 0, 0])]),
            obj("AircraftLevel7", pos=air_group,
                children=[inst("AircraftRouteLevel7", "AircraftRoute7", [0, 0, 0])])]),
        l2.group(),
        l5.group(M.ships(5, ((160, 75), (152, 150)), player)),
        obj("ObjectsLevel6", id="level6", active=False, children=l6),
        l9.group(M.ships(9, ((165, 120), (-100, 70)), player)),
    ]
    group_ids = [["level1"], ["level2"], ["level5"], heli.LEVEL6_SHOWN, ["level9"]]

    keep = [(0, 0, 12), (45, 85, 14), (100, 70, 18), (25, 68, 14), (30, 165, 8), (5, 70, 8)]
    village = [inst("PropHut", "Hut%02d" % (i + 1), [x, world.ground(x, z) - 0.1, z],
                    yaw_to([x, 0, z], player) + rng.uniform(-20, 20))
               for i, (x, z) in enumerate(((36, 88), (55, 78), (48, 108), (70, 100), (25, 112)))]
    village.append(inst("PropWatchTower", "VillageTower", [62, world.ground(62, 60) - 0.1, 60],
                        yaw_to([62, 0, 60], player)))
    objects = [
        M.atmosphere({"ambientLight": [0.46, 0.5, 0.58, 1], "fog": True, "fogMode": "Linear",
                      "fogColor": [0.72, 0.81, 0.89, 1], "fogStartDistance": 180,
                      "fogEndDistance": 1500, "skyColor": [0.26, 0.5, 0.86, 1],
                      "horizonColor": [0.76, 0.85, 0.93, 1],
                      "groundColor": [0.3, 0.42, 0.5, 1]}),
        M.sun([40, 15, 0], [1, 0.95, 0.86, 1], 1.15),
        *M.controllers(group_ids, [0, player[1] - 1.0 + 0.05, 0],
                       [round(v, 3) for v in orbit_start(pivot, aircraft.GUN_DISTANCE,
                                                        aircraft.GUN_ELEVATION, aircraft.GUN_YAW)],
                       ([-150, 45, -120], look([-150, 45, -120], [30, 5, 100])),
                       "#supplyShip"),
        *M.sea(),
        # Off the south shore, behind the firing position and clear of every line of fire.
        M.flotsam(world, [("Buoy", -60, -50), ("Buoy", -100, -30), ("Buoy", -20, -75),
                          ("FloatingCrate", -35, -40), ("FloatingCrate", 12, -48)]),
        main.objects(), hill.objects(), hill2.objects(), ridge.objects(),
        *[i.objects() for i in far],
        firing_position("FiringPosition", 0, ground0, player[1] - 1.0, 0, 30),
        cargo_ship("SupplyShip", "supplyShip", -115, 40, 20),
        obj("Village", children=village),
        obj("Vegetation", children=vegetation(rng, world, (-90, 180), (-10, 300), keep)
            + M.scatter(rng, world, "PropBush", "Scrub", 30, (-40, 120), (20, 170), keep,
                        (0.6, 1.1), 0.5)
            + M.scatter(rng, world, "PropRock", "Stone", 14, (-40, 120), (20, 170), keep,
                        (0.5, 1.5), 0.5, uniform=False)),
        obj("Debris", children=M.scatter(rng, world, "PropCrate", "Crate", 10, (-20, 110),
                                         (30, 150), keep, (0.9, 1.3), 0.8, lift=0.5)
            + M.scatter(rng, world, "PropFuelDrum", "Drum", 8, (-20, 110), (30, 150), keep,
                        (1, 1), 0.8, base=(0.6, 0.45, 0.6), lift=1.0)),
        *groups,
        *l6_shown,
    ]
    return {"objects": objects}


def gameplay2():
    rng = random.Random(23)
    head = Island("Headland", 0, -110, 200, 120, 32)
    west = Island("IsletWest", -85, 85, 40, 30, 4)
    east = Island("IsletEast", 95, 70, 45, 32, 4)
    far = far_islands([("FarIslandN", 80, 760, 260, 120, 80, True, True, 0),
                       ("FarIslandNW", -560, 520, 160, 90, 45, True, False, 30),
                       ("FarIslandNE", 620, 480, 200, 110, 55, True, True, -20)])
    world = World([head, west, east])
    g0 = world.ground(0, 0)
    top = g0 + 2.4
    player = [0, top + 1.0, 0]

    big = Deck(40, 185, 0, 190, 30, 8.8)
    gun = Deck(-165, 75, yaw_to([-165, 0, 75], player), 120, 24, 7.0)  # broadside

    def deck_soldiers(squad, d, uvs, patrol=()):
        for u, v in uvs:
            x, z = d.point(u, v)
            squad.soldier(x, z, y=d.deck_y)
        for u, v in patrol:
            x, z = d.point(u, v)
            squad.patrol(x, z, y=d.deck_y, span=10)

    pier_x = -25

    def pier_soldiers(squad, zs, patrol=()):
        for z in zs:
            squad.soldier(pier_x + rng.uniform(-2, 2), z, y=2.0)
        for z in patrol:
            squad.soldier(pier_x, z, y=2.0, route=[(0, 0), (0, 14), (1.5, 7)], cover=False)

    # Level 3: the aircraft carrier straight ahead, the pier below.
    l3 = M.Squad(3, world, player, rng)
    pier_soldiers(l3, (48, 76, 96), patrol=(60,))
    deck_soldiers(l3, big, ((-0.5, -0.6), (-0.1, -0.7), (0.2, -0.5), (0.45, -0.7)),
                  patrol=((-0.3, -0.2), (0.1, 0.0), (-0.7, -0.3)))
    # Level 4: the gunship carrier and the west islet.
    l4 = M.Squad(4, world, player, rng)
    for x, z in ((-95, 78), (-78, 92), (-70, 75)):
        l4.soldier(x, z)
    l4.patrol(-88, 95)
    l4.patrol(-100, 85)
    deck_soldiers(l4, gun, ((-0.5, -0.6), (0.3, -0.7)), patrol=((0.0, -0.3), (0.6, -0.2)))
    l4.prop("PropHut", "HutW", -92, 96, 170)
    l4.prop("PropCrate", "CrateW", -75, 80, 10, scale=[1.3, 1.3, 1.3])
    # Level 8: the east islet, the carrier's stern and the gunship carrier.
    l8 = M.Squad(8, world, player, rng)
    for x, z in ((85, 60), (100, 72), (112, 64), (92, 80)):
        l8.soldier(x, z)
    l8.patrol(105, 58)
    l8.patrol(80, 72)
    deck_soldiers(l8, big, ((0.35, -0.6), (0.6, -0.7), (0.8, -0.5)),
                  patrol=((0.5, -0.2), (0.75, 0.0)))
    deck_soldiers(l8, gun, ((-0.3, -0.6), (0.4, -0.6)), patrol=((0.0, -0.2), (-0.6, -0.2)))
    l8.prop("PropTent", "TentE", 104, 80, 200)
    l8.prop("PropWatchTower", "TowerE", 118, 78, 220)
    # Level 10: everything at once.
    l10 = M.Squad(10, world, player, rng)
    for x, z in ((88, 62), (104, 74), (114, 60)):
        l10.soldier(x, z)
    l10.patrol(96, 84)
    l10.patrol(78, 66)
    pier_soldiers(l10, (52, 90), patrol=(70,))
    deck_soldiers(l10, big, ((-0.6, -0.6), (-0.25, -0.7), (0.1, -0.6), (0.4, -0.7), (0.7, -0.6)),
                  patrol=((-0.4, -0.1), (0.0, 0.1), (0.5, -0.1), (0.85, -0.2)))
    for x, z in ((-92, 80), (-76, 88)):
        l10.soldier(x, z)
    l10.patrol(-98, 90)
    l10.prop("PropTent", "TentE10", 104, 80, 200)

    spawn = [0, top + 0.05, 0]
    for squad, fuel in ((l3, ((20, 40),)), (l4, ((-45, 60),)), (l8, ((45, 45),)),
                        (l10, ((20, 40), (45, 45)))):
        squad.objects += supplies.drops(squad.level, world, spawn, fuel)

    groups = [
        l3.group(M.ships(3, ((-5, 118), (70, 122)), player)),
        l4.group(M.ships(4, ((-60, 128),), player)),
        l8.group(M.ships(8, ((140, 125), (60, 110)), player) + heli.level8_islet()),
        l10.group(M.ships(10, ((140, 125), (-10, 120)), player)),
    ]
    gunship = carrier("GunshipCarrier", "gunshipCarrier", gun, jets=False, helis=True)
    gunship["active"] = False
    group_ids = [["level3"], ["level4", "gunshipCarrier"], [], ["level8", "gunshipCarrier"],
                 ["level10"]]

    pier = obj("Pier", pos=[pier_x, 0, 60], tag="scene", children=[
        obj("Walk", pos=[0, 1.6, 0], scale=[6, 0.8, 90], tag="scene",
            comps=[mr("box", "Concrete"), box_col([1, 1, 1])])] + [
        visual("Pile%d" % i, "cylinder", "Concrete", [side * 2.6, 0.4, -42 + i * 6],
               [0.6, 0.9, 0.6]) for i in range(15) for side in (-1, 1)] + [
        inst("PropCrate", "PierCrate%d" % i, [rng.uniform(-2, 2), 2.6, -30 + i * 12], i * 23)
        for i in range(5)] + [
        inst("PropFuelDrum", "PierDrum%d" % i, [2.2, 2.45, -10 + i * 1.0]) for i in range(3)])
    keep = [(0, 0, 14)]
    objects = [
        M.atmosphere({"ambientLight": [0.5, 0.46, 0.46, 1], "fog": True, "fogMode": "Linear",
                      "fogColor": [0.86, 0.77, 0.68, 1], "fogStartDistance": 160,
                      "fogEndDistance": 1300, "skyColor": [0.3, 0.46, 0.76, 1],
                      "horizonColor": [0.95, 0.82, 0.66, 1],
                      "groundColor": [0.35, 0.38, 0.42, 1]}),
        M.sun([26, 55, 0], [1, 0.86, 0.66, 1], 1.1),
        *M.controllers(group_ids, [0, top + 0.05, 0], [0, 110, -600],
                       ([-90, 30, -40], look([-90, 30, -40], [40, 6, 180])), "#carrier"),
        *M.sea(),
        # Well out on either flank of the headland, wide of every target.
        M.flotsam(world, [("Buoy", 170, 10), ("Buoy", 200, 40), ("Buoy", -185, 5),
                          ("FloatingCrate", -150, -15), ("FloatingCrate", 185, 25)]),
        head.objects(), west.objects(), east.objects(), *[i.objects() for i in far],
        firing_position("FiringPosition", 0, g0, top, 0, 0),
        carrier("AircraftCarrier", "carrier", big),
        gunship,
        pier,
        obj("Vegetation", children=vegetation(rng, world, (-160, 160), (-200, 5), keep,
                                              palms=22, rocks=18, bushes=30, min_h=2)
            + vegetation(rng, world, (-130, -40), (55, 115), [(-85, 85, 6)], 5, 4, 4)
            + vegetation(rng, world, (50, 140), (40, 100), [(100, 70, 10)], 6, 4, 4)),
        *groups,
    ]
    return {"objects": objects}


def loader_ui(title, subtitle):
    return obj("Canvas", comps=[
        {"type": "ui::Canvas", "sortingOrder": 10},
        {"type": "ui::RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}], children=[
        obj("Shade", comps=[
            {"type": "ui::RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.32],
             "anchoredPosition": [0, -30], "sizeDelta": [80, 60]},
            {"type": "ui::Image", "texture": "panel_gradient", "color": "#000000b0"}]),
        obj("Title", comps=[
            {"type": "ui::RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
             "anchoredPosition": [0, 170], "sizeDelta": [1000, 120]},
            {"type": "ui::Text", "text": title, "fontSize": 84, "fontStyle": "Bold",
             "color": "#f2d98aff", "alignment": "MiddleCenter"}]),
        obj("Subtitle", comps=[
            {"type": "ui::RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
             "anchoredPosition": [0, 95], "sizeDelta": [1000, 50]},
            {"type": "ui::Text", "text": subtitle, "fontSize": 28,
             "color": "#ffffffd0", "alignment": "MiddleCenter"}]),
        obj("Loading", comps=[
            {"type": "ui::RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
             "anchoredPosition": [0, 90], "sizeDelta": [600, 60]},
            {"type": "ui::Text", "text": "LOADING...", "fontSize": 36, "fontStyle": "Bold",
             "color": "#ffffffff", "alignment": "MiddleCenter"}]),
    ])


def vista(name, seed, atmo, sun, islands, cam, target, subtitle, structures=()):
    """A short scene: a view over the sea while the mission scene of the stored level loads."""
    rng = random.Random(seed)
    world = World(islands)
    built = [inst(t, "%s%02d" % (t[4:], i + 1), [x, world.ground(x, z) - 0.1, z],
                  yaw_to([x, 0, z], cam)) for i, (t, x, z) in enumerate(structures)]
    xs = [i.cx for i in islands]
    zs = [i.cz for i in islands]
    veg = vegetation(rng, world, (min(xs) - 120, max(xs) + 120), (min(zs) - 120, max(zs) + 120),
                     [], palms=18, rocks=10, bushes=12)
    return {"objects": [
        M.atmosphere(atmo), M.sun(*sun),
        obj("Camera", pos=cam, rot=look(cam, target),
            comps=[{"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3,
                    "farClipPlane": 3000}, {"type": "AudioListener"}, {"type": "SetCamPos"}]),
        obj("Loader", comps=[{"type": "GameLoader"}]),
        *M.sea(1400),
        *[i.objects() for i in islands],
        obj("Vegetation", children=veg),
        obj("Structures", children=built),
        loader_ui("TORMEVIK", subtitle),
    ]}


def game_loader():
    return vista("GameLoader", 5,
                 {"ambientLight": [0.42, 0.44, 0.52, 1], "fog": True,
                  "fogColor": [0.62, 0.7, 0.8, 1], "fogStartDistance": 100,
                  "fogEndDistance": 1100, "skyColor": [0.2, 0.36, 0.66, 1],
                  "horizonColor": [0.7, 0.78, 0.88, 1]},
                 ([30, -20, 0], [1, 0.94, 0.84, 1], 1.0),
                 [Island("Island", 0, 260, 120, 70, 26), Island("Islet", 160, 330, 60, 40, 10)],
                 [0, 14, 0], [40, 10, 260], "Island Assault",
                 [("PropWatchTower", -30, 215), ("PropHut", 10, 210), ("PropHut", 30, 214)])


def region(n):
    if n == 1:  # misty morning
        islands = [Island("Atoll", 0, 200, 110, 80, 5),
                   Island("Rock", -120, 300, 40, 30, 35, rock=True)]
        scene = vista("gameplay1", 31,
                      {"ambientLight": [0.5, 0.52, 0.56, 1], "fog": True,
                       "fogColor": [0.8, 0.84, 0.86, 1], "fogStartDistance": 40,
                       "fogEndDistance": 700, "skyColor": [0.5, 0.62, 0.78, 1],
                       "horizonColor": [0.86, 0.88, 0.88, 1]},
                      ([12, 80, 0], [1, 0.9, 0.76, 1], 0.95),
                      islands, [-20, 9, 0], [0, 3, 200], "Region 1: The Atoll",
                      [("PropHut", -30, 150), ("PropHut", -10, 140), ("PropTent", 20, 145),
                       ("PropWatchTower", 45, 160)])
        scene["objects"].append(cinematic.opening_shot(
            World(islands), "r1", (0, 150), [(-6, 6), (5, 8), (9, 2)], (0, 175)))
        return scene
    if n == 2:  # dusk
        islands = [Island("Cape", 60, 240, 150, 60, 22), Island("Islet", -130, 220, 50, 35, 8)]
        scene = vista("gameplay2", 32,
                      {"ambientLight": [0.42, 0.34, 0.38, 1], "fog": True,
                       "fogColor": [0.78, 0.5, 0.38, 1], "fogStartDistance": 120,
                       "fogEndDistance": 1200, "skyColor": [0.16, 0.2, 0.42, 1],
                       "horizonColor": [0.96, 0.55, 0.32, 1]},
                      ([8, -100, 0], [1, 0.6, 0.38, 1], 0.9),
                      islands, [0, 12, 0], [0, 8, 240], "Region 2: Sunset Cape",
                      [("PropBunker", -20, 200), ("PropWatchTower", 30, 195),
                       ("PropHut", 70, 200), ("PropTent", 100, 210)])
        scene["objects"].append(cinematic.opening_shot(
            World(islands), "r2", (8, 188), [(-7, 7), (6, 9), (10, 3)], (10, 215)))
        return scene
    return final_picture()


def final_picture():
    """Region 3 holds no missions: the campaign's closing picture, its music fading in (the
    scene starts over when the fade is done), until a touch goes back to the region screen."""
    return {"objects": [
        obj("Camera", comps=[{"type": "Camera", "clearFlags": 1,
                              "backgroundColor": "#05070cff"},
                             {"type": "AudioListener"},
                             {"type": "AudioSource", "clip": "music_menu", "loop": True,
                              "playOnAwake": True, "volume": 0.5}]),
        obj("FinalPicture", comps=[{"type": "FinalScene", "texBg": "region_arctic"},
                                   {"type": "ReloadCurrentLevel", "secBeforeFade": 0,
                                    "fadeTime": 12}]),
    ]}


def expansion_check():
    """The phone build's first screen: finds the expansion file holding the game's data (or offers
    its download), then goes on to the region screen. A desktop build starts at the loader."""
    return {"objects": [
        obj("Camera", comps=[{"type": "Camera", "clearFlags": 1,
                              "backgroundColor": "#05070cff"},
                             {"type": "AudioListener"}]),
        obj("ExpansionCheck", comps=[{"type": "DownloadObbExample", "nextLavel": "Menu"}]),
    ]}


def main():
    for name, (fn, header) in list(props.ALL.items()) + list(aircraft.ALL.items()) + \
            list(training.TEMPLATES.items()) + list(heli.ALL.items()):
        dump(os.path.join(CONTENT, "templates", name + ".json"), fn(), header)
    scenes = [
        ("GameLoader", game_loader(), "Forwards to the mission scene of the stored level."),
        ("GamePlay1", gameplay1(),
         "Island mission scene: levels 1, 2, 5, 6, 7, 9. The firing position looks across the "
         "main island; each level's enemies sit in its own inactive group."),
        ("GamePlay2", gameplay2(),
         "Harbour mission scene: levels 3, 4, 8, 10. The headland emplacement looks over the "
         "pier, the islets and the two carriers."),
        ("gameplay1", region(1), "Region scene: misty atoll, forwards to the stored level."),
        ("gameplay2", region(2), "Region scene: cape at dusk, forwards to the stored level."),
        ("gameplay3", region(3), "Region scene: the campaign's closing picture; a touch goes "
                                 "back to the region screen."),
        (training.NAME, training.scene(), "Training ground: walk, drive, shoot and command a "
         "squad; reached from the main menu's help panel."),
    ]
    for name, data, header in scenes:
        dump(os.path.join(CONTENT, "scenes", name + ".json"), data, header)
    # The region screen "Menu" is made by hand; it follows the mission scenes.
    names = [n for n, _, _ in scenes]
    names.insert(names.index("GamePlay2") + 1, "Menu")
    names += aircombat.write(CONTENT, dump)  # the air-combat module's scenes come next
    dump(os.path.join(CONTENT, "scenes", "ExpansionCheck.json"), expansion_check(),
         "The phone build's start screen: the expansion file's paths, its download, then the "
         "region screen.")
    names.append("ExpansionCheck")
    with open(os.path.join(CONTENT, "build.json"), "w") as f:
        f.write("// The game's scenes in build order: a scene's place here is its build index.\n")
        f.write('{"scenes": [\n')
        f.write(",\n".join('  {"name": "%s", "file": "scenes/%s.json"}' % (n, n) for n in names))
        f.write("\n]}\n")


if __name__ == "__main__":
    main()
