"""The training ground: a flat field with grass, a sand beach, a wading pool with a jetty, a car,
a shooting range whose targets keep dropping in, and a concrete yard where a squad moves between
cover walls on the player's orders. Reached from the main menu's help panel."""
from common import obj, mr, box_col, visual, inst

NAME = "TrainingGround"

PLAYER_START = [0, 1.1, -12]
ROTATE_POINT = [0, 0, 12]
# Everything but Ignore Raycast, where the player's own capsule sits.
GROUND_MASK = 0xFFFFFFFF & ~(1 << 2)

# The squad yard: a concrete pad with three cover walls. Walls are three units tall so they hide
# a soldier standing behind them; the nodes stand at the soldiers' height (1) off the walls' ends.
YARD = (20, 56, -12, 24)  # x0, x1, z0, z1
WALLS = [(30, 32, -8, 10), (42, 44, 4, 24), (38, 46, -12, -6)]
NODES = [(27, 12), (35, 12), (27, -10), (35, -10), (40, 1), (47, 1), (50, 12), (36, 20),
         (50, -3), (33, 2)]
SOLDIERS = [(24, 0), (24, 3.5), (24, -3.5)]
COMMAND_CAM = [38, 34, 6]


def _box(name, tag, x0, x1, y0, y1, z0, z1, material=None, layer=None):
    o = obj(name, pos=[(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2],
            scale=[x1 - x0, y1 - y0, z1 - z0], tag=tag,
            comps=([mr("box", material)] if material else []) + [box_col([1, 1, 1])])
    if layer:
        o["layer"] = layer
    return o


def _soldier_model():
    return [visual("Legs", "box", "EnemyGear", [0, -0.55, 0], [0.45, 0.9, 0.3]),
            visual("Body", "box", "CrateOlive", [0, 0.3, 0], [0.55, 0.8, 0.35]),
            visual("Head", "sphere", "EnemySkin", [0, 0.9, 0], [0.3, 0.32, 0.3]),
            visual("Helmet", "sphere", "CrateOlive", [0, 1.0, 0], [0.36, 0.2, 0.36]),
            visual("Rifle", "box", "GunMetal", [0.25, 0.35, 0.35], [0.06, 0.08, 0.8])]


def _car():
    wheels = [visual("Wheel%d" % i, "cylinder", "GunMetal", [x, -0.15, z], [0.7, 0.12, 0.7],
                     [0, 0, 90]) for i, (x, z) in enumerate(((-1, 1.3), (1, 1.3), (-1, -1.3),
                                                              (1, -1.3)))]
    return obj("Car", id="car", pos=[-8, 0.5, 2], rot=[0, 20, 0], tag="metal", comps=[
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        box_col([2.1, 1.1, 4.2], [0, 0.3, 0]),
        {"type": "Carmover", "enabled": False}], children=[
        visual("Chassis", "box", "HullGrey", [0, 0.15, 0], [2.0, 0.6, 4.2]),
        visual("Cabin", "box", "Glass", [0, 0.75, -0.3], [1.8, 0.6, 2.0]),
        visual("Bumper", "box", "SteelGrey", [0, 0, 2.15], [2.1, 0.25, 0.15]),
        *wheels,
        obj("CarCamera", id="carCam", pos=[0, 3.2, -8], rot=[12, 0, 0], tag="MainCamera",
            comps=[{"type": "Camera", "enabled": False, "fieldOfView": 60,
                    "nearClipPlane": 0.2, "farClipPlane": 800},
                   {"type": "AudioListener", "enabled": False}])])


def _guns():
    def gun(name, caption, x, projectile, **kw):
        c = {"type": "GunLauncher", "Projectile": "@" + projectile, "GunName": caption,
             "SoundReload": "reload"}
        c.update(kw)
        return obj(name, id=name.lower(), pos=[x, -0.25, 0.9], comps=[c])
    return [gun("Rifle", "Rifle", 0.25, "TrainingRound", FireRate=0.12, Spread=0.6,
                MuzzleSpeed=90, AmmoMax=30, Ammo=30, ReloadTime=1.6, SoundShot="rifle_shot"),
            gun("Shotgun", "Shotgun", 0.25, "TrainingPellet", FireRate=0.8, NumBullet=8,
                Spread=4, MuzzleSpeed=70, AmmoMax=6, Ammo=6, ReloadTime=2.2,
                SoundShot="sniper_shot"),
            gun("Launcher", "Grenade launcher", 0.25, "TrainingGrenade", FireRate=1.2,
                MuzzleSpeed=24, AmmoMax=4, Ammo=4, ReloadTime=2.8, SoundShot="pistol_shot")]


def _player():
    steps = {"type": "Footsteps", "footAudioSource": "#player:AudioSource",
             "sandSteps": ["step_sand_1", "step_sand_2"],
             "woodSteps": ["step_wood_1", "step_wood_2"],
             "metalSteps": ["step_metal_1", "step_metal_2"],
             "concreteSteps": ["step_concrete_1", "step_concrete_2"],
             "hitLayer": GROUND_MASK}
    o = obj("TrainingPlayer", id="player", pos=PLAYER_START, tag="Player", comps=[
        {"type": "CharacterController", "height": 1.9, "radius": 0.4, "stepOffset": 0.35},
        {"type": "AudioSource", "playOnAwake": False, "volume": 0.8, "spatialBlend": 0},
        {"type": "CharacterMovement", "enabled": False},
        steps,
        {"type": "WalkCollider", "waterWalkParticles": "@TrainingSplash"},
        {"type": "GunShooter", "enabled": False,
         "Guns": ["#rifle", "#shotgun", "#launcher"]}], children=[
        visual("Body", "capsule", "EnemyUniform", [0, 0, 0], [0.8, 0.95, 0.8]),
        obj("PlayerCamera", id="playerCam", pos=[0, 0.7, 0], tag="MainCamera",
            comps=[{"type": "Camera", "enabled": False, "fieldOfView": 65,
                    "nearClipPlane": 0.1, "farClipPlane": 800},
                   {"type": "AudioListener", "enabled": False}],
            children=_guns() + [visual("GunModel", "box", "GunMetal", [0.32, -0.3, 0.75],
                                       [0.05, 0.07, 0.45])])])
    o["layer"] = "Ignore Raycast"
    return o


def _ground():
    x0, x1, z0, z1 = YARD
    out = [
        # Grass everywhere; the other surfaces lie a hair above it, so the step probe meets them.
        obj("Field", tag="scene", pos=[0, -0.5, 20], comps=[box_col([200, 1, 200])], children=[
            visual("Grass", "plane", "TerrainGrass", [0, 0.5, 0], [20, 1, 20])]),
        _box("Beach", "sand", -40, -20, -0.1, 0.02, -30, 30, "TerrainSand"),
        _box("WetSand", "sand", -42, -40, -0.1, 0.015, -30, 30, "TerrainWetSand"),
        # The pool: shallow water over the field, a trigger for the splash, silent underfoot.
        dict(obj("Pool", tag="water", pos=[-52, -0.1, 0],
                 comps=[{"type": "BoxCollider", "size": [20, 1.0, 60], "isTrigger": True}]),
             layer="Water"),
        obj("PoolWater", pos=[-52, 0.06, 0], scale=[2, 1, 6],
            comps=[mr("plane", "TrainingWater"), {"type": "WaterScroller", "scrollSpeed": 0.08}]),
        visual("PoolBed", "box", "TerrainWetSand", [-52, -0.05, 0], [20, 0.1, 60]),
        _box("Jetty", "wood", -60, -40, 0.05, 0.25, -1.5, 1.5, "PlankFloor"),
        _box("MetalPlate", "metal", -14, -2, 0.0, 0.04, -6, 10, "SteelGrey"),
        _box("Yard", "concrete", x0, x1, -0.1, 0.03, z0, z1, "Concrete"),
        # The range: a backstop berm behind the drop zone, a firing line in front of the start.
        _box("Backstop", "scene", -25, 25, 0, 6, 78, 82, "TerrainSand"),
        visual("FiringLine", "box", "DeckPaint", [0, 0.02, -6], [12, 0.02, 0.25]),
    ]
    for i in range(6):
        out.append(inst("PropSandbags", "RangeBags%d" % i, [-10 + i * 4, 0, 30], 0))
    for i, (a, b, c, d) in enumerate(WALLS):
        out.append(_box("CoverWall%d" % (i + 1), "concrete", a, b, 0, 3, c, d, "Concrete"))
    out.append(inst("PropCrate", "YardCrate1", [52, 0.5, 20], 15))
    out.append(inst("PropCrate", "YardCrate2", [22, 0.5, 20], 40))
    out.append(inst("PropFuelDrum", "YardDrum", [54, 0.45, -10]))
    out += [inst("PropPalm", "Palm%d" % i, [x, 0, z], i * 40)
            for i, (x, z) in enumerate(((-30, 25), (-34, -20), (-26, 5), (-70, 35), (-70, -35),
                                        (60, 40), (-15, 60), (20, 55)))]
    return out


def _squad():
    # A painted spot on the floor under each node shows the player where cover is.
    nodes = [obj("CoverNode%02d" % (i + 1), tag="CoverNode", pos=[x, 1, z], children=[
        visual("Spot", "cylinder", "DeckPaint", [0, -0.95, 0], [0.9, 0.01, 0.9])])
             for i, (x, z) in enumerate(NODES)]
    soldiers, orders = [], []
    for i, (x, z) in enumerate(SOLDIERS):
        sid = "soldier%d" % (i + 1)
        soldiers.append(obj("Soldier%d" % (i + 1), id=sid, pos=[x, 1, z], rot=[0, 90, 0], comps=[
            {"type": "NodeControl", "nodeTag": "CoverNode"},
            {"type": "Actor", "tag": "Squad"}], children=_soldier_model()))
        orders.append(obj("Orders%d" % (i + 1), id="orders%d" % (i + 1), comps=[
            {"type": "CameraControl", "enabled": False, "actor": "#" + sid,
             "floorTag": "concrete"}]))
    marker = obj("SelectionMarker", id="marker", active=False, children=[
        visual("Arrow", "cone", "HullRed", [0, 0, 0], [0.5, 0.5, 0.5], [180, 0, 0])])
    return ([obj("CoverNodes", children=nodes), obj("Squad", children=soldiers), marker],
            obj("SquadOrders", children=orders))


def _hud():
    def text(name, id_, value, anchor, pos, size, font=24, align="MiddleCenter", color="#ffffffff"):
        return obj(name, id=id_, comps=[
            {"type": "ui::RectTransform", "anchorMin": anchor, "anchorMax": anchor,
             "anchoredPosition": pos, "sizeDelta": size},
            {"type": "ui::Text", "text": value, "fontSize": font, "fontStyle": "Bold",
             "color": color, "alignment": align}])
    return obj("Canvas", comps=[
        {"type": "ui::Canvas", "sortingOrder": 5},
        {"type": "ui::RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}], children=[
        text("TrainingTitle", None, "TRAINING GROUND", [0.5, 1], [0, -40], [700, 60], 40,
             color="#f2d98aff"),
        text("TrainingHint", "hint", "", [0.5, 0], [0, 40], [1240, 40], 18),
        text("SquadStatus", "squad", "", [0, 1], [260, -100], [480, 36], 22, "MiddleLeft"),
        text("GunStatus", "gun", "", [1, 0], [-200, 100], [360, 40], 24, "MiddleRight"),
        text("GroundStatus", "ground", "", [0, 0], [180, 100], [320, 36], 22, "MiddleLeft"),
        text("Crosshair", None, "+", [0.5, 0.5], [0, 0], [60, 60], 36)])


def scene():
    squad, orders = _squad()
    cameras = [
        obj("IntroCamera", id="introCam", pos=[0, 30, -50], rot=[25, 0, 0], tag="MainCamera",
            comps=[{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3,
                    "farClipPlane": 1000},
                   {"type": "AudioListener"}, {"type": "CameraRotation1"}]),
        obj("CommandCamera", id="commandCam", pos=COMMAND_CAM, rot=[90, 0, 0], tag="MainCamera",
            comps=[{"type": "Camera", "enabled": False, "fieldOfView": 60,
                    "nearClipPlane": 0.3, "farClipPlane": 200},
                   {"type": "AudioListener", "enabled": False}]),
    ]
    controller = obj("TrainingGround", comps=[{
        "type": "TrainingGround",
        "introCamera": "#introCam:Camera", "playerCamera": "#playerCam:Camera",
        "carCamera": "#carCam:Camera", "commandCamera": "#commandCam:Camera",
        "player": "#player", "car": "#car",
        "squadOrders": ["#orders%d:CameraControl" % (i + 1) for i in range(len(SOLDIERS))],
        "selectionMarker": "#marker",
        "hintText": "#hint:ui::Text", "squadText": "#squad:ui::Text",
        "gunText": "#gun:ui::Text", "groundText": "#ground:ui::Text"}])
    return {"objects": [
        {"name": "Atmosphere", "components": [{
            "type": "Atmosphere", "ambientLight": [0.5, 0.52, 0.56, 1], "fog": True,
            "fogMode": "Linear", "fogColor": [0.74, 0.82, 0.9, 1], "fogStartDistance": 120,
            "fogEndDistance": 600, "skyColor": [0.3, 0.52, 0.84, 1],
            "horizonColor": [0.78, 0.86, 0.93, 1], "groundColor": [0.32, 0.4, 0.3, 1]}]},
        obj("Sun", rot=[45, 30, 0], comps=[{"type": "Light", "color": [1, 0.95, 0.86, 1],
                                            "intensity": 1.1}]),
        obj("RotatePoint", pos=ROTATE_POINT),
        *cameras,
        *_ground(),
        _car(),
        _player(),
        obj("TargetSpawner", pos=[0, 0, 55], comps=[
            mr("box", "HullRed"),
            {"type": "Spawner", "Objectman": "@TrainingTarget", "timeSpawnMax": 90,
             "enemyCount": 5, "radiun": 10}]),
        *squad,
        orders,
        controller,
        _hud(),
    ]}


# ---- templates ---------------------------------------------------------------------------------

def _round(name, damage, life, material, scale, gravity=False, push=True, effect=None,
           splash=0):
    c = [{"type": "Rigidbody", "useGravity": gravity, "mass": 0.05},
         {"type": "MoverBullet", "Lifetime": life, "Projectile": not push, "Speed": 80,
          "SpeedMax": 200, "SpeedMult": 2},
         {"type": "ProjectileDamage", "Damage": damage}]
    if effect:
        c[2]["ImpactEffect"] = "@" + effect
    if splash:
        c[2]["SplashRadius"] = splash
    return {"name": name, "layer": "Ignore Raycast", "components": c,
            "children": [visual("Tracer", "box" if push else "sphere", material, [0, 0, 0],
                                scale)]}


def _target():
    return {"name": "TrainingTarget", "tag": "Enemy", "components": [
        # Upright boards facing the firing line: they land standing, whatever their size.
        {"type": "Rigidbody", "mass": 2, "constraints": ["FreezeRotation"]},
        box_col([0.1, 0.1, 0.04]),
        {"type": "DamageManager", "HP": 50, "hitsound": ["target_knock"],
         "effect": "@TrainingBlast"}], "children": [
        visual("Board", "box", "HullRed", [0, 0, 0], [0.1, 0.1, 0.04]),
        visual("Ring", "cylinder", "DeckPaint", [0, 0, -0.021], [0.06, 0.001, 0.06], [90, 0, 0]),
        visual("Bull", "cylinder", "HullRed", [0, 0, -0.022], [0.025, 0.001, 0.025],
               [90, 0, 0])]}


def _blast():
    return {"name": "TrainingBlast", "components": [
        {"type": "ParticleEmitter", "burstCount": 30, "ratePerSecond": 0, "duration": 0.1,
         "looping": False, "playOnAwake": True, "destroyWhenDone": True, "maxParticles": 48,
         "lifetime": 1.0, "lifetimeVariation": 0.3, "startSpeed": 6, "speedVariation": 0.4,
         "spreadAngle": 180, "direction": [0, 0, 1], "startSize": 0.8, "endSize": 2.6,
         "sizeVariation": 0.3, "startColor": "#ffb040ff", "endColor": "#40383000",
         "gravityModifier": -0.1, "drag": 2, "simulationSpace": "World"},
        {"type": "Explosion", "Force": 300, "Radius": 6, "Sounds": ["explosion"]},
        {"type": "ExplosionObject", "Force": [120, 220, 120], "Objcet": "@TrainingDebris",
         "Num": 10, "Scale": 6, "LifeTimeObject": 2}]}


def _debris():
    return {"name": "TrainingDebris", "layer": "Ignore Raycast", "components": [
        {"type": "Rigidbody", "mass": 0.2}, box_col([0.06, 0.06, 0.06])],
        "children": [visual("Piece", "box", "CrateWood", [0, 0, 0], [0.06, 0.06, 0.06])]}


def _splash():
    return {"name": "TrainingSplash", "components": [
        {"type": "AudioSource", "clip": "water_splash", "playOnAwake": True, "volume": 0.7},
        {"type": "ParticleEmitter", "burstCount": 24, "ratePerSecond": 0, "duration": 0.1,
         "looping": False, "playOnAwake": True, "maxParticles": 32, "lifetime": 0.8,
         "lifetimeVariation": 0.3, "startSpeed": 3, "speedVariation": 0.5, "spreadAngle": 35,
         "direction": [0, 1, 0], "startSize": 0.25, "endSize": 0.6, "sizeVariation": 0.3,
         "startColor": "#e8f4ffd0", "endColor": "#a0c8e000", "gravityModifier": 1,
         "simulationSpace": "World"}]}


TEMPLATES = {
    "TrainingRound": (lambda: _round("TrainingRound", 25, 3, "Tracer", [0.05, 0.05, 0.7]),
                      "Rifle round of the training ground: pushed along, hurts what it meets."),
    "TrainingPellet": (lambda: _round("TrainingPellet", 12, 1, "Tracer", [0.04, 0.04, 0.3]),
                       "Shotgun pellet of the training ground."),
    "TrainingGrenade": (lambda: _round("TrainingGrenade", 60, 5, "DrumRed", [0.18, 0.18, 0.18],
                                       gravity=True, push=False, effect="TrainingBlast", splash=5),
                        "Grenade of the training ground: flies on its throw, bursts on impact."),
    "TrainingTarget": (_target, "A range target that drops in from above; shot to pieces."),
    "TrainingBlast": (_blast, "A target's end: a fireball, a push and flying splinters."),
    "TrainingDebris": (_debris, "A splinter of a target."),
    "TrainingSplash": (_splash, "Spray and sound of wading into water."),
}
