"""Helicopter content: the player's helicopter, enemy gunships, transport helicopters, fuel
canisters and the helicopter mission of level 6, plus the scatter of soldiers over a terrain
islet (terrain_islet) for the harbour scene.

The player's helicopter flies its route backwards (the route walker faces a model away from its
travel), so its nose is on local -z and the seat faces +z turned round to the way it flies."""
import math
import random

from common import obj as _obj, inst, visual, box_col


def obj(*args, layer=None, **kwargs):
    o = _obj(*args, **kwargs)
    if layer:
        o["layer"] = layer
    return o


LEVEL6_SHOWN = ["level6", "playerHeli"]
IGNORE = "Ignore Raycast"  # the helicopters' own hulls: shots and sight lines pass through
CHECK_PLAYER_MASK = 1  # the Default layer, where the player's capsule is


def _hull(nose, colour="HullGrey"):
    """A helicopter body as primitives; nose is +1 or -1 (which way z the cockpit faces)."""
    n = nose
    return [
        visual("Body", "capsule", colour, [0, 1.8, 0], [2.4, 3.0, 2.6], [90, 0, 0]),
        visual("Tail", "box", colour, [0, 2.2, -5.2 * n], [0.5, 0.6, 5.2]),
        visual("Fin", "box", colour, [0, 3.1, -7.6 * n], [0.15, 1.7, 1.0]),
        visual("Canopy", "sphere", "Glass", [0, 2.0, 2.5 * n], [1.8, 1.5, 1.8]),
        visual("SkidL", "box", "SteelGrey", [-1.0, 0.08, 0], [0.12, 0.12, 4.2]),
        visual("SkidR", "box", "SteelGrey", [1.0, 0.08, 0], [0.12, 0.12, 4.2]),
        visual("StrutL", "box", "SteelGrey", [-0.9, 0.5, 0], [0.1, 0.8, 0.1]),
        visual("StrutR", "box", "SteelGrey", [0.9, 0.5, 0], [0.1, 0.8, 0.1]),
        visual("Mast", "cylinder", "SteelGrey", [0, 3.3, 0], [0.25, 0.3, 0.25]),
    ]


def _rotors(prefix, nose):
    top = obj("TopRotor", id=prefix + "top", pos=[0, 3.65, 0], children=[
        visual("BladeA", "box", "SteelGrey", [0, 0, 0], [11, 0.06, 0.35]),
        visual("BladeB", "box", "SteelGrey", [0, 0, 0], [0.35, 0.06, 11])])
    back = obj("TailRotor", id=prefix + "back", pos=[0.35, 3.0, -7.6 * nose], children=[
        visual("BladeA", "box", "SteelGrey", [0, 0, 0], [0.05, 1.8, 0.2]),
        visual("BladeB", "box", "SteelGrey", [0, 0, 0], [0.05, 0.2, 1.8])])
    return [top, back]


def enemy_heli():
    """The enemy gunship: flies at the player, fires once it sees him, falls when killed."""
    zone = {"type": "Hit_Body", "damageRatio": 1, "hitEffect": "@HitMetal", "root": "#gunship"}
    return obj("EnemyHeli", id="gunship", tag="Heli", comps=[
        {"type": "Rigidbody", "mass": 50, "useGravity": False, "drag": 0.2,
         "constraints": ["FreezeRotation"]},
        {"type": "AudioSource", "clip": "enemy_rifle_burst_heavy", "loop": True,
         "playOnAwake": False, "volume": 0.9, "spatialBlend": 1, "minDistance": 40,
         "maxDistance": 900},
        {"type": "Status", "hp": 160, "hideBodyAfter": 30, "OnFireParticle": "@AircraftSmoke",
         "playerTag": "Player"},
        {"type": "HeliController", "bullet": "@EnemyBullet:Transform",
         "bulletPosition": "#gunshipMuzzle:Transform", "flame": "@EnemyMuzzleFlash",
         "explosion": "@Explosion", "moveSpeed": 7, "attackDistance": 110,
         "hitedDistanceFromGround": 1.5,
         "status": "#gunship:Status", "topfan": "#gunshiptop", "backFan": "#gunshipback",
         "checkPlayerMask": CHECK_PLAYER_MASK, "bulletSpeed": 90, "fireRate": 0.35}],
        children=_hull(1, "TentCanvas") + _rotors("gunship", 1) + [
            obj("Engine", comps=[{"type": "AudioSource", "clip": "helicopter_loop", "loop": True,
                                  "playOnAwake": True, "volume": 0.8, "spatialBlend": 1,
                                  "minDistance": 40, "maxDistance": 1200}]),
            obj("Muzzle", id="gunshipMuzzle", pos=[0, 1.0, 3.6]),
            # Shots find the gunship by these; the kill is booked as a helicopter.
            obj("HullZone", tag="Heli", pos=[0, 1.9, 0],
                comps=[box_col([2.4, 2.4, 5.6]), zone]),
            obj("TailZone", tag="Heli", pos=[0, 2.3, -5.2],
                comps=[box_col([0.8, 1.0, 5.0]), zone]),
            # Solid underside for the fall, clear of the ground probe from the skids.
            obj("Frame", layer=IGNORE, pos=[0, 1.6, 0], comps=[box_col([2.2, 1.8, 4.5])])])


def transport_heli():
    """A transport hovering over a drop point with its rotors turning."""
    return obj("TransportHeli", id="transport", children=_hull(1, "HullGrey") + [
        obj("TopRotor", id="transportTop", pos=[0, 3.65, 0], children=[
            visual("BladeA", "box", "SteelGrey", [0, 0, 0], [12, 0.06, 0.4]),
            visual("BladeB", "box", "SteelGrey", [0, 0, 0], [0.4, 0.06, 12])]),
        obj("Engine", comps=[{"type": "AudioSource", "clip": "helicopter_loop", "loop": True,
                              "playOnAwake": True, "volume": 0.6, "spatialBlend": 1,
                              "minDistance": 30, "maxDistance": 900}]),
        # Hanging ropes the soldiers come down.
        visual("RopeL", "cylinder", "SteelGrey", [-1.2, -4, 0], [0.05, 4, 0.05]),
        visual("RopeR", "cylinder", "SteelGrey", [1.2, -4, 0], [0.05, 4, 0.05])],
        comps=[{"type": "HeliWingSpiner", "topfan": "#transportTop", "wingsSpeed": 900}])


def fuel_canister():
    """Floats in the air on the route: fly through it or shoot it to top the tank up."""
    return obj("FuelCanister", tag="RewHeliFuel", comps=[
        {"type": "SphereCollider", "isTrigger": True, "radius": 1.4},
        {"type": "HeliFuel", "playerTag": "PlayerHeli"},
        {"type": "RotateObject", "rotationSpeed": 90}], children=[
        visual("Can", "box", "PickupFuel", [0, 0, 0], [1.0, 1.3, 0.45]),
        visual("Handle", "box", "PickupDark", [0, 0.76, 0], [0.6, 0.16, 0.2]),
        visual("Spout", "box", "PickupDark", [0.34, 0.76, 0], [0.16, 0.3, 0.16])])


def player_heli(name, id_, pos, route_ids, speed, voice=True):
    """The player's helicopter on its route. Its rig is seated at Seat when the level places it."""
    nose = -1
    return obj(name, id=id_, tag="PlayerHeli", pos=pos, comps=[
        {"type": "Rigidbody", "mass": 1500, "useGravity": False, "drag": 0.1,
         "constraints": ["FreezeRotation"]},
        {"type": "WalkHandle", "patrolPoints": ["#%s:Transform" % r for r in route_ids],
         "patrolWalkSpeed": speed, "delayAtPatrolPointMin": 0, "delayAtPatrolPointMax": 0,
         "stopAtLastPoint": True},
        {"type": "DestroyByTag", "destroyObjectByTag": ["scene", "water"],
         "delegateParam": "PlayerHeli", "destroyPlayerIfHited": False},
        {"type": "PlayerHeliController", "alarmSound": "#%sAlarm:AudioSource" % id_,
         "heliVoice": "#%sVoice:AudioSource" % id_, "earthQuake": "#%s:EarthQuake" % id_,
         "heliDamage": "#%sDamage:AudioSource" % id_, "heliDamage1": "enemy_rifle_burst",
         "heliDamage2": "explosion"},
        # The shake moves the seat's mount about its place; a camera that draws nothing marks it.
        {"type": "EarthQuake", "camera": "#%sMount:Camera" % id_, "shakeAmount": 0}],
        children=[obj("Hull", layer=IGNORE, children=_hull(nose, "HullGrey")
                      + _rotors(id_, nose)),
                  # Tagged as the helicopter: the set-down trigger knows it by this.
                  obj("Frame", layer=IGNORE, tag="PlayerHeli", pos=[0, 1.6, 0],
                      comps=[box_col([2.2, 1.8, 4.5])]),
                  # In the open nose, ahead of the canopy and under the rotor's sweep.
                  obj("Mount", pos=[0, 0.6, -4.0], rot=[0, 180, 0], children=[
                      obj("Shake", id=id_ + "Mount", comps=[{"type": "Camera", "enabled": False}],
                          children=[obj("Seat",
                                        comps=[{"type": "Seat", "riderTag": "Player"}])])]),
                  obj("Voice", id=id_ + "Voice",
                      comps=[{"type": "AudioSource", "clip": "helicopter_loop", "loop": True,
                              "playOnAwake": voice, "volume": 0.5, "spatialBlend": 0}]),
                  obj("Alarm", id=id_ + "Alarm",
                      comps=[{"type": "AudioSource", "clip": "alarm_loop", "loop": True,
                              "playOnAwake": False, "volume": 0.6, "spatialBlend": 0}]),
                  obj("Damage", id=id_ + "Damage",
                      comps=[{"type": "AudioSource", "playOnAwake": False, "volume": 0.5,
                              "spatialBlend": 0}])] + [
            # Turning rotors on the player's own helicopter.
            obj("Spinner", comps=[{"type": "HeliWingSpiner", "topfan": "#%stop" % id_,
                                   "wingsSpeed": 1100}])])


def fuel_bar():
    """The fuel bar of the helicopter mission, under the health bar."""
    return obj("FuelHud", layer="UI", comps=[
        {"type": "ui::Canvas", "sortingOrder": 1},
        {"type": "ui::RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}], children=[
        obj("FuelLabel", layer="UI", comps=[
            {"type": "ui::RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
             "anchoredPosition": [70, -160], "sizeDelta": [100, 30]},
            {"type": "ui::Text", "text": "FUEL", "fontSize": 22, "fontStyle": "Bold",
             "color": "#ffd24dff", "alignment": "MiddleLeft"}]),
        obj("FuelBar", tag="Fule", layer="UI", comps=[
            {"type": "ui::RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
             "anchoredPosition": [265, -160], "sizeDelta": [260, 20]},
            {"type": "ui::Slider", "interactable": False, "value": 1,
             "backgroundTexture": "panel_solid", "backgroundColor": "#000000c0",
             "fillTexture": "white", "fillColor": "#ffb833ff",
             "border": {"left": 8, "right": 8, "top": 8, "bottom": 8}},
            {"type": "BarDisplay", "fullColor": [1, 0.72, 0.2, 1], "lowColor": [0.9, 0.2, 0.15, 1],
             "lowThreshold": 0.31}])]
        # Shown once the ride has been flown to its end before: straight to the firing position.
        + [obj("btnSkipHeli", id="btnSkipHeli", layer="UI", active=False, comps=[
            {"type": "ui::RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
             "anchoredPosition": [-120, 170], "sizeDelta": [200, 60]},
            {"type": "ui::Image", "texture": "panel_solid", "color": "#000000b0"},
            {"type": "ui::Button", "transition": "None", "onClick": [
                {"target": "#stopHeli", "component": "StopHeli", "method": "btnSkipClick"}]}],
            children=[obj("Label", layer="UI", comps=[
                {"type": "ui::RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                 "sizeDelta": [0, 0]},
                {"type": "ui::Text", "text": "SKIP RIDE", "fontSize": 24, "fontStyle": "Bold",
                 "color": "#ffffffff", "alignment": "MiddleCenter"}])])])


def _route(prefix, points):
    return [obj("%s%02d" % (prefix, i + 1), id="%s%d" % (prefix.lower(), i + 1), pos=p)
            for i, p in enumerate(points)]


def _spawner(name, id_, objid, drop, routes, total, alive, first):
    """A wave of soldiers let down under a transport at drop, each sent along one of routes."""
    walk = [{"points": ["#%s:Transform" % p for p in r]} for r in routes]
    return obj(name, id=id_, comps=[{
        "type": "GeneratePoints", "genMinTime": first, "genMaxTime": first + 1,
        "generateObjects": ["@EnemySoldier"], "objId": objid, "maxObsAtATime": alive,
        "TotalObjectGen": total,
        "objectRoot": [{"walkPoints": walk, "generatePoint": "#%s:Transform" % drop}],
        "walkType": "RANDOM", "walkSpeed": 1.6, "walkAnimationList": ["SoldierWalk"],
        "runSpeed": 3.2, "runAnimationList": ["SoldierRun"]}])


def level6(ground):
    """Returns the level's group and the objects shown with it (ids listed in LEVEL6_SHOWN).
    The helicopter mission over the main island of the island scene: the ride in over the
    sea with canisters to catch, two transports letting soldiers down on the landing field,
    gunships coming out to meet the helicopter, then the set-down at the firing position.
    ground(x, z) is the island's surface height."""
    objs = []
    # The ride: in from over the sea south of the firing position, up the west side of the
    # landing field where the transports are letting their soldiers down, round its north and
    # east sides and back south to the firing position, where the gunner is set down. It takes
    # about 56 s; the tank, drained 10 every 5 s, lasts 50 s on its own, so the gunner gets
    # there only on fuel shot on the way (two canisters of three).
    path = [(-34, 26, -62), (-22, 25, -30), (-18, 24, 10), (-20, 25, 50), (-5, 26, 95),
            (40, 27, 110), (75, 26, 80), (60, 25, 30), (25, 22, 10), (-6, 20, 4)]
    for x, y, z in path:
        g = ground(x, z)
        assert g is None or y - g >= 15, ("the ride must clear the ground", x, z, g)
    route = _route("HeliRoute", path)
    objs.append(obj("PlayerHeliRoute", children=route))
    # A scene root of its own, shown with the level's group: the gunner's view takes what is
    # under its root for its own.
    heli = player_heli("PlayerHeli", "playerHeli", list(path[0]), [r["id"] for r in route[1:]],
                       6.5)
    heli["active"] = False
    # The set-down: where the route ends over the firing position.
    # Out of the way of shots, as every trigger volume is: rounds would stop on it.
    objs.append(obj("StopHeli", id="stopHeli", layer=IGNORE, pos=[-6, 20, 4], comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [6, 6, 6]},
        {"type": "StopHeli", "playerTag": "PlayerHeli", "destroyObject": True,
         "Player": "@Player", "PlyerGenPos": "#spawn:Transform", "btnSkip": "#btnSkipHeli",
         "ShowObj": "#landingZone:ObjectShow"}]))
    # The helicopter holds its place over the set-down, and the ammunition left there for
    # the gunner is uncovered as it arrives (or when the ride is skipped).
    cache = [inst("PropAmmoCrate", "SetDownCache%d" % (i + 1), [x, ground(x, z), z])
             for i, (x, z) in enumerate(((-9, 7), (-3, 8)))]
    for c in cache:
        c["active"] = False
        c["id"] = c["name"].lower()
    objs.extend(cache)
    objs.append(obj("LandingZone", id="landingZone", layer=IGNORE, pos=[-6, 20, 4], comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [8, 8, 8]},
        {"type": "RemoveWalkHandleScript"},
        {"type": "ObjectShow", "playerTag": "PlayerHeli",
         "objects": ["#%s" % c["id"] for c in cache]}]))
    # Bringing the gunner in on the first ride is the mission done, kills or not; the set-down
    # beside it still marks the ride as flown, so later runs offer the skip.
    objs.append(obj("RideEnd", layer=IGNORE, pos=[-6, 20, 4], comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [6, 6, 6]},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0},
        {"type": "EndPoint", "targetTag": "PlayerHeli", "soundOnGameEnd": ["success_jingle"]}]))
    # Canisters hang beside the ride, in front of the gunner but clear of the helicopter's
    # path: each one must be shot to count.
    for i, (x, y, z) in enumerate(((-10, 27, 32), (18, 33, 104), (72, 29, 50))):
        objs.append(inst("FuelCanister", "FuelCanister%d" % (i + 1), [x, y, z]))

    # Drop points on the landing field, a transport over each, soldiers walking out from them.
    drops = [(14, 58), (36, 76)]
    walks = [[(6, 48), (20, 44), (26, 56)], [(30, 60), (44, 66), (40, 54)],
             [(22, 84), (10, 76), (16, 66)], [(48, 84), (54, 72), (44, 70)]]
    for i, (x, z) in enumerate(drops):
        g = ground(x, z)
        objs.append(obj("DropPoint%d" % (i + 1), id="drop%d" % (i + 1), pos=[x, g, z]))
        objs.append(inst("TransportHeli", "TransportHeli%d" % (i + 1), [x, g + 11, z],
                         yaw=40 + 70 * i))
    for j, w in enumerate(walks):
        objs.append(obj("DropWalk%d" % (j + 1), children=[
            obj("P%d" % (k + 1), id="dropwalk%d_%d" % (j + 1, k + 1),
                pos=[x, ground(x, z), z]) for k, (x, z) in enumerate(w)]))
    rid = lambda j: ["dropwalk%d_%d" % (j + 1, k + 1) for k in range(3)]
    objs.append(_spawner("SoldierDropA", "dropA", "heliDropA", "drop1", [rid(0), rid(1)],
                         6, 3, 2))
    objs.append(_spawner("SoldierDropB", "dropB", "heliDropB", "drop2", [rid(2), rid(3)],
                         6, 3, 4))
    # Three gunships come out from behind the hill to meet the helicopter, firing at their
    # guns' full rate. A gunner left in his seat comes through the ride with most of his
    # health (the tank ends it first); one set down who only stands at his post is worn down
    # by them and the soldiers inside the countdown.
    for i, (x, y, z) in enumerate(((70, 34, 190), (-20, 30, 205), (25, 32, 215))):
        objs.append(inst("EnemyHeli", "EnemyHeli%d" % (i + 1), [x, y, z], yaw=180,
                         comps=[{"type": "HeliController", "fireRate": 0.2,
                                 "bulletSpeed": 100}]))
    objs.append(fuel_bar())
    return objs, [heli]


def terrain_islet(name, corner, size, res, rng, trees, ground_tag="scene"):
    """A terrain islet: a height field of one rounded hill with trees, corner at its (x, y, z).
    Returns the object and a ground(x, z) giving the world height of its surface."""
    sx, sy, sz = size
    heights = []
    for j in range(res):
        for i in range(res):
            u, v = i / (res - 1) * 2 - 1, j / (res - 1) * 2 - 1
            r = math.hypot(u, v)
            h = max(0.0, 1 - r * r) ** 1.5
            h *= 0.85 + 0.15 * math.sin(u * 5.1 + 1.3) * math.cos(v * 4.3)
            heights.append(round(max(0.0, min(1.0, h)), 4))

    def ground(x, z):
        fx = (x - corner[0]) / sx * (res - 1)
        fz = (z - corner[2]) / sz * (res - 1)
        if fx < 0 or fz < 0 or fx > res - 1 or fz > res - 1:
            return None
        i0, j0 = min(int(fx), res - 2), min(int(fz), res - 2)
        u, w = fx - i0, fz - j0
        h = lambda i, j: heights[j * res + i] * sy
        if u >= w:
            y = h(i0, j0) + (h(i0 + 1, j0) - h(i0, j0)) * u + (h(i0 + 1, j0 + 1) - h(i0 + 1, j0)) * w
        else:
            y = h(i0, j0) + (h(i0 + 1, j0 + 1) - h(i0, j0 + 1)) * u + (h(i0, j0 + 1) - h(i0, j0)) * w
        return corner[1] + y

    tree_list = []
    tries = 0
    while len(tree_list) < trees and tries < trees * 40:
        tries += 1
        u, v = rng.uniform(0.12, 0.88), rng.uniform(0.12, 0.88)
        x, z = corner[0] + u * sx, corner[2] + v * sz
        gy = ground(x, z)
        if gy is None or gy - corner[1] < 1.0:
            continue
        tree_list.append({"position": [round(u, 4), round((gy - corner[1]) / sy, 4), round(v, 4)],
                          "widthScale": round(rng.uniform(0.8, 1.2), 3),
                          "heightScale": round(rng.uniform(0.85, 1.3), 3)})
    o = obj(name, pos=corner, tag=ground_tag, comps=[
        {"type": "Terrain", "size": list(size), "resolution": res, "heights": heights,
         "treeInstances": tree_list, "treePrototypes": ["@PropPalm"],
         "material": "TerrainGrass"}])
    return o, ground, tree_list


ALL = {
    "EnemyHeli": (enemy_heli, "Enemy gunship: flies at the player and fires once he is in its "
                  "sight; killed, it loses lift and blows up where it hits the ground."),
    "TransportHeli": (transport_heli, "A transport helicopter hovering over a drop point."),
    "FuelCanister": (fuel_canister, "A fuel canister hanging on the helicopter's route: flown "
                     "through or shot, it tops the tank up."),
}


def scatter_soldier():
    """The soldier the scatter spawner drops: the usual one with a wander it may be given."""
    return {"template": "EnemySoldier", "name": "EnemySoldierScatter", "components": [
        {"type": "RandomWalk", "enabled": False, "Speed": 1.5,
         "walkAnimation": ["SoldierWalk"], "patrolIdleAnimationList": ["SoldierIdle"],
         "walkRange": 8, "mask": 1, "turnDisFromCollider": 4}]}


ALL["EnemySoldierScatter"] = (scatter_soldier, "An enemy soldier for the scatter spawner: one "
                              "in three it drops starts to wander.")


def level8_islet():
    """Level 8's extra front: a wooded islet off the pier with a few soldiers scattered over it
    and a gunship coming in over it from the north."""
    rng = random.Random(88)  # its own draws: the scene's other layouts stay as they were
    corner = [-72, -0.4, 13]
    islet, ground, _ = terrain_islet("TerrainIslet", corner, (44, 9, 44), 33, rng, trees=14)
    centre = [corner[0] + 22, ground(corner[0] + 22, corner[2] + 22), corner[2] + 22]
    spawner = obj("IsletScatter", comps=[{
        "type": "ObjectGenerator", "genratePoints": [{
            "genPoint": "#isletCentre:Transform", "totalObjsToGenMin": 3,
            "totalObjsToGenMax": 5, "genRadiusMin": 6, "genRadiusMax": 11,
            "objsToGen": ["@EnemySoldierScatter"]}]}])
    return [islet, obj("IsletCentre", id="isletCentre", pos=centre), spawner,
            inst("EnemyHeli", "IsletGunship", [-45, 32, 150], yaw=180)]
