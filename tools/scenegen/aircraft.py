"""Enemy aircraft of the aircraft-borne levels. The player's gun circles the battle on the orbit
camera, so each route's root turns with the orbit (RotateObject at the orbit's rate, about the
pivot) and every aircraft flies its own loop in that turning frame: they stay a few hundred
metres in front of the gun for the whole mission instead of drifting away behind the island."""
import math

from common import obj, inst

# Where the gun starts on its orbit (the level's spawn yaw), how far out it rides and how many
# degrees above the pivot it looks down from.
GUN_YAW = 30
GUN_DISTANCE = 700
GUN_ELEVATION = 6
GROUP_HEIGHT = 120  # the level's aircraft group sits this high over the pivot's ground


def loop(name_prefix, centre_yaw, radial, height, radius, points=8, phase=0.0):
    """Route points of one loop, in the route root's frame (the root sits over the pivot)."""
    cy, cr = math.radians(centre_yaw), radial
    cx, cz = -math.sin(cy) * cr, -math.cos(cy) * cr
    out = []
    for i in range(points):
        a = phase + 2 * math.pi * i / points
        out.append(obj("%s%02d" % (name_prefix, i), id="%s%d" % (name_prefix.lower(), i),
                       pos=[cx + math.cos(a) * radius, height - GROUP_HEIGHT + 8 * math.sin(2 * a),
                            cz + math.sin(a) * radius]))
    return out


def route(name, turn_rate, planes, guns=None):
    """planes: (centre yaw, distance from the pivot, height, loop radius) per aircraft; guns:
    AirCraftHanddler values that differ from the template's, for every aircraft of the route."""
    children = []
    for k, (yaw, radial, height, radius) in enumerate(planes):
        prefix = "A%dP" % (k + 1)
        pts = loop(prefix, yaw, radial, height, radius, phase=k * 1.3)
        children.append(obj("Loop%d" % (k + 1), children=pts))
        # Start on the first point; the walker heads for the next one.
        first = pts[0]["position"]
        order = ["#%s" % p["id"] for p in pts[1:]] + ["#%s" % pts[0]["id"]]
        # Named as the mission controller looks them up to clear them away at the end.
        comps = [{"type": "WalkHandle", "patrolPoints": order}]
        if guns:
            comps.append(dict({"type": "AirCraftHanddler"}, **guns))
        children.append(inst("EnemyAircraft", "AirCraft(Clone)", first, comps=comps))
    return obj(name, comps=[{"type": "RotateObject", "rotationSpeed": turn_rate}],
               children=children)


def level1():
    # Two aircraft a little either side of the gun's line of sight, 250 m out.
    return route("AircraftRouteLevel1", -11,
                 [(GUN_YAW - 9, 450, 135, 55), (GUN_YAW + 9, 470, 150, 60)])


def level7():
    # Three aircraft spread wider and a little further out. Level 7 costs 16.5 health a hit and
    # both rounds of a pair land together, so at the template's pace one good pass emptied an
    # idle gun within seconds of the start; at half the rate and slightly slower rounds it
    # takes a pair now and then (seed 1: the gun left alone lasts about a minute).
    return route("AircraftRouteLevel7", -10,
                 [(GUN_YAW - 16, 430, 130, 55), (GUN_YAW, 480, 155, 65),
                  (GUN_YAW + 16, 440, 140, 55)], {"bulletSpeed": 1400, "fireRate": 0.5})


ALL = {
    "AircraftRouteLevel1": (level1, "Level 1: two enemy aircraft loop in front of the orbiting "
                                    "gun; the root turns with the orbit (11 degrees a second)."),
    "AircraftRouteLevel7": (level7, "Level 7: three enemy aircraft loop in front of the orbiting "
                                    "gun; the root turns with the orbit (10 degrees a second)."),
}
