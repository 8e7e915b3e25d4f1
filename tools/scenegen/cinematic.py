"""The region scenes' opening shot while the mission loads: a round fired from far out at sea,
seen from just behind it, that drops into slow motion on the way and creeps the last metres
into a sentry on the shore; his squad runs about behind him and a helicopter patrols overhead.

The loader's short wait runs on game time, which the slow motion stretches: the round starts
far enough out that it reaches its crawl as the slow motion settles and strikes as the loader
moves on."""
import math

from common import obj, inst, visual, box_col, r3

# Game-time metres the round covers while time slows (700 m/s over the first half second of
# game time), plus the ten metres it crawls at the end.
START_DISTANCE = 359


def _look(src, dst):
    dx, dy, dz = (dst[i] - src[i] for i in range(3))
    return [-math.degrees(math.atan2(dy, math.hypot(dx, dz))), math.degrees(math.atan2(dx, dz)), 0]


def _soldier(name, id_, pos, yaw, extra=()):
    """A soldier of the enemy template held in place: no gun work, no gravity."""
    comps = [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
             {"type": "EnemyAIController", "enabled": False},
             {"type": "AttackOnPlayer", "enabled": False}] + list(extra)
    o = inst("EnemySoldier", name, pos, yaw, comps=comps)
    o["id"] = id_
    return o


def _helicopter(name, route_ids, pos):
    inner = obj("Model", id=name.lower() + "Model", children=[
        visual("Body", "capsule", "TentCanvas", [0, 1.8, 0], [2.2, 3.2, 2.4], [90, 0, 0]),
        visual("Tail", "box", "TentCanvas", [0, 2.2, -5], [0.5, 0.6, 5]),
        visual("Fin", "box", "TentCanvas", [0, 3.2, -7.3], [0.15, 1.8, 1]),
        visual("Canopy", "sphere", "Glass", [0, 1.9, 2.6], [1.6, 1.4, 1.6]),
        visual("Skids", "box", "SteelGrey", [0, 0.1, 0], [2.4, 0.12, 4]),
        obj("Rotor", pos=[0, 3.3, 0], comps=[{"type": "RotateObject", "rotationSpeed": 1100}],
            children=[visual("BladeA", "box", "SteelGrey", [0, 0, 0], [12, 0.08, 0.4]),
                      visual("BladeB", "box", "SteelGrey", [0, 0, 0], [0.4, 0.08, 12])])])
    return obj(name, pos=pos, comps=[{"type": "PatrolBehavior2", "walkSpeed": 30,
                                      "delayAtPatrolPointMin": 0, "delayAtPatrolPointMax": 0.5,
                                      "walkPoints": ["#" + r for r in route_ids],
                                      "heliInner": "#%sModel:Transform" % name.lower()}],
               children=[inner])


def opening_shot(world, tag, sentry_xz, runners_xz, heli_centre, heli_radius=60, heli_height=45):
    """The shot's objects; tag keeps ids unique per scene."""
    sx, sz = sentry_xz
    ground = max([world.ground(sx + dx, sz + dz) for dx in range(-14, 15, 2)
                  for dz in range(-8, 9, 2)])
    top = ground + 0.3
    # A stone apron cut into the slope: flat footing for the squad, deep enough to meet the
    # ground all round.
    objects = [obj("Parade", pos=[sx, top - 6, sz + 4], scale=[30, 12, 18], tag="scene",
                   comps=[{"type": "MeshRenderer", "mesh": "box", "material": "Concrete"},
                          box_col([1, 1, 1])])]
    chest = [sx, top + 1.12, sz]
    # The round comes in from the open sea in front of the sentry.
    out_dir = [0.35, 0.12, -1.0]
    n = math.sqrt(sum(c * c for c in out_dir))
    start = [chest[i] + out_dir[i] / n * START_DISTANCE for i in range(3)]
    sentry_yaw = math.degrees(math.atan2(start[0] - sx, start[2] - sz))
    objects.append(_soldier("Sentry", tag + "Sentry", [sx, top, sz], sentry_yaw))
    for i, (x, z) in enumerate(runners_xz):
        rid = "%sRunner%d" % (tag, i + 1)
        objects.append(_soldier("Runner%d" % (i + 1), rid, [sx + x, top + 0.02, sz + z],
                                (i * 97) % 360, [
                                    {"type": "Animation", "clip": "SoldierRun",
                                     "clips": [{"name": "run", "clip": "SoldierRun"}]},
                                    {"type": "Enemy", "Myself": "#%s:Transform" % rid,
                                     "Speed": 3},
                                    {"type": "Avoidance"}]))
    objects.append(obj("Round", id=tag + "Round", pos=r3(start), rot=r3(_look(start, chest)),
                       comps=[{"type": "Rotate", "Speed": 700,
                               "Bullet_Deactive": "#%sCasing" % tag,
                               "Enemy_Where_Looking": "#%sSentry/Body" % tag},
                              # Long along the flight: at full speed in slow motion the round
                              # moves most of a metre a frame and must not skip the sentry.
                              {"type": "BoxCollider", "isTrigger": True, "size": [0.06, 0.06, 1.2],
                               "center": [0, 0, -0.5]},
                              {"type": "Rigidbody", "isKinematic": True, "useGravity": False}],
                       children=[
                           obj("Casing", id=tag + "Casing", comps=[{"type": "Self_Ghumo"}],
                               children=[visual("Tip", "capsule", "Brass", [0, 0, 0],
                                                [0.05, 0.09, 0.05], [90, 0, 0]),
                                         visual("Band", "box", "GunMetal", [0, 0.02, -0.03],
                                                [0.012, 0.04, 0.05])]),
                           obj("RoundCam", pos=[0.16, 0.07, -0.7], rot=[3, -4, 0], comps=[
                               {"type": "Camera", "fieldOfView": 38, "nearClipPlane": 0.02,
                                "farClipPlane": 3000, "depth": 2},
                               {"type": "SetCamPos"}])]))
    cx, cz = heli_centre
    route = []
    for i in range(4):
        a = math.radians(90 * i + 45)
        route.append(obj("HeliPoint%d" % (i + 1), id="%sHeli%d" % (tag, i + 1),
                         pos=[cx + heli_radius * math.sin(a), heli_height,
                              cz + heli_radius * math.cos(a)]))
    objects.append(obj("HeliRoute", children=route))
    objects.append(_helicopter("PatrolHeli", [p["id"] for p in route],
                               route[0]["position"]))
    return obj("OpeningShot", children=objects)
