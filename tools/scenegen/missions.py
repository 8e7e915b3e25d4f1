"""The parts every mission scene shares: controllers, cameras, UI root, sky, sea, and the helpers
that place soldiers with routes and cover."""
import math

from common import obj, inst, visual, yaw_to, box_col
import sound


def atmosphere(a):
    c = {"type": "Atmosphere"}
    c.update(a)
    return obj("Atmosphere", comps=[c])


def sun(rot, color, intensity):
    return obj("Sun", rot=rot, comps=[{"type": "Light", "color": color, "intensity": intensity}])


def sea(size=1400, far_y=-1.5):
    return [
        # Named so that floating props and the water's camera feed find it unasked.
        obj("WaterBody", id="sea", tag="water", pos=[0, 0, 0],
            comps=[{"type": "Water", "size": [size, size], "resolution": 56,
                    "textureScrollSpeed": [0.012, 0.007]},
                   {"type": "BoxCollider", "size": [size, 1, size], "center": [0, -0.5, 0]}]),
        # Open ocean out to the fog beyond the animated water: below the deepest trough, so
        # the two never fight for the same depth, and in the water's own colour, so no seam.
        visual("FarSea", "plane", "FarSea", [0, far_y, 0], [900, 1, 900]),
    ]


def flotsam(world, items):
    """Buoys and crates adrift, (template, x, z) each, riding the scene's sea. Their Float looks
    for water named "WaterBody" unless told, so each is pointed at the sea."""
    out = []
    for i, (template, x, z) in enumerate(items):
        # Clear of every shore, or the prop would bob inside the sand.
        assert all(world.ground(x + dx, z + dz) == 0.0
                   for dx, dz in ((0, 0), (6, 0), (-6, 0), (0, 6), (0, -6))), (template, x, z)
        out.append(inst(template, "%s%02d" % (template, i + 1), [x, 0, z], (i * 67) % 360,
                        comps=[{"type": "Float", "waterBody": "#sea"}]))
    return obj("Flotsam", children=out)


def ui_root():
    return obj("Canvas", id="canvas", comps=[
        {"type": "ui::Canvas", "sortingOrder": 0},
        {"type": "ui::RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
         "sizeDelta": [0, 0]}])


def controllers(groups, spawn, spawn_air, menu_cam_pose, ship_ref):
    """The mission's controllers. groups: five lists of object ids."""
    lh = {"type": "levelHandler", "enabled": False,
          "Player": "@Player",
          "menuCam": "#menuCam",
          "PlyerGenPos": "#spawn:Transform",
          "PlyerGenPosAircraft": "#spawnAir:Transform",
          "scene1Ship": ship_ref,
          "timer": "#timer:Timer",
          "GameOn": "@GameOn",
          "parentObject": "#canvas:Transform",
          "actionCam": "#actionCam",
          "googleMobileAdsScript": "#ads:GoogleMobileAdsScript"}
    for i, g in enumerate(groups):
        lh["ObjectsShowInLevel%d" % (i + 1)] = ["#" + x for x in g]
    gp = {"type": "GamePlay",
          "gamepause": "@GamePause",
          "gameOver": "@GameOver",
          "gameSucess": "@GameSucces",
          "gameOn": "@GameOn",
          "parentObject": "#canvas:Transform",
          "texHited": "blood_vignette",
          "menuCam": "#menuCam",
          "btnClickSound": ["ui_click", "ui_back"],
          "googleMobileAdsScript": "#ads:GoogleMobileAdsScript",
          "asReward": "#rewardAudio:AudioSource",
          "rewCoin": "@RewCoin",
          "rewFuel": "@RewHeliFuel",
          "rewHealth": "@RewMedicalKit",
          "acCoin": "coin_pickup",
          "acFuel": "fuel_pickup",
          "acHealth": "health_pickup",
          "gamePlayManeger": "#levelHandler:levelHandler"}
    pos, rot = menu_cam_pose
    return [
        # The second network's videos take turns with the first network's interstitials.
        obj("GoogleAdsObj", id="ads", comps=[{"type": "GoogleMobileAdsScript"},
                                             {"type": "VideoNetworkStarter"}]),
        obj("LevelHandler", id="levelHandler", comps=[lh]),
        # Asleep until the menu manager starts the mission.
        obj("GamePlay", id="gamePlay", active=False,
            comps=[gp, {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0}],
            children=[obj("RewardAudio", id="rewardAudio",
                          comps=[{"type": "AudioSource", "playOnAwake": False,
                                  "spatialBlend": 0}])] + sound.mission_audio()),
        # Opens the main menu, or starts the mission at once when the scene was loaded to play.
        obj("MenuManger", id="menuManger",
            comps=[{"type": "ManuManger", "MainMenu": "@MainMenu",
                    "levelHandler": "#levelHandler",
                    "levelhandlerScript": "#levelHandler:levelHandler",
                    "gamePlay": "#gamePlay"}]),
        obj("Timer", id="timer", comps=[{"type": "Timer", "targetTime": 120, "style": {
            "fontSize": 30, "fontStyle": "Bold", "normal": {"textColor": "#ffffffff"}}}]),
        obj("TouchControls", comps=[{"type": "TouchPad", "padName": "Touchpad",
                                     "visible": False}]),
        obj("MenuCamera", id="menuCam", pos=pos, rot=rot,
            comps=[{"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.3,
                    "farClipPlane": 3000, "depth": -1},
                   {"type": "AudioListener"},
                   # The sea's glint follows whichever camera shows it.
                   {"type": "SetCamPos"}]),
        obj("ActionCam", id="actionCam", active=False,
            comps=[{"type": "Camera", "enabled": False, "fieldOfView": 40,
                    "nearClipPlane": 0.05, "farClipPlane": 3000, "depth": 5},
                   {"type": "ActionCamera"}]),
        sound.screenshot_key(),
        obj("PlayerSpawn", id="spawn", pos=spawn),
        obj("PlayerSpawnAircraft", id="spawnAir", pos=spawn_air),
        ui_root(),
    ]


class Squad:
    """Soldiers of one level: static and patrolling, each facing the player, with routes."""

    def __init__(self, level, world, player, rng):
        self.level, self.world, self.player, self.rng = level, world, player, rng
        self.count = 0
        self.objects = []

    def _ground(self, x, z, y):
        return self.world.ground(x, z) if y is None else y

    def soldier(self, x, z, y=None, route=None, cover=True):
        """route: list of (dx, dz) offsets; y: a deck height instead of the ground."""
        self.count += 1
        n = "%02d" % self.count
        gy = self._ground(x, z, y)
        p = [x, gy, z]
        yaw = yaw_to(p, self.player)
        comps = None
        if y is None and not route:
            # The islands' colliders are coarse terraces below the surface the player sees; a
            # soldier has weight, so he gets flat footing at the visible ground to stand on. A
            # patrol's route starts where he stands, so its strips already carry him.
            self.objects.append(self._footing("Footing_L%d_%s" % (self.level, n), p, p))
        if route:
            pts = []
            for i, (dx, dz) in enumerate(route):
                px, pz = x + dx, z + dz
                pts.append(obj("P%d" % (i + 1), id="r_l%d_%s_p%d" % (self.level, n, i + 1),
                               pos=[px, self._ground(px, pz, y), pz]))
            self.objects.append(obj("Route_L%d_%s" % (self.level, n), children=pts))
            if y is None:
                # The walk goes round the points in a straight line from one to the next.
                for i, a in enumerate(pts):
                    b = pts[(i + 1) % len(pts)]
                    self.objects.append(self._footing("Footing_L%d_%s_%d" % (self.level, n, i + 1),
                                                      a["position"], b["position"]))
            # The template's walker is off and has no route; this soldier's walks its points
            # once, then takes position at the last one and his gun takes over.
            comps = [{"type": "PatrolBehavior", "enabled": True, "stopAtLastPoint": True,
                      "walkPoints": ["#" + pt["id"] for pt in pts]}]
        self.objects.append(inst("EnemySoldier", "Soldier_L%d_%s" % (self.level, n), p, yaw,
                                 comps=comps))
        if cover:
            # A sandbag wall a step towards the player, across the line of fire.
            d = math.hypot(self.player[0] - x, self.player[2] - z)
            cx = x + (self.player[0] - x) / d * 1.6
            cz = z + (self.player[2] - z) / d * 1.6
            # Waist high to the soldier even where the ground rises towards the player, so his
            # head and chest stay above it.
            cy = min(self._ground(cx, cz, y), gy) - 0.05
            self.objects.append(inst("PropSandbags", "Cover_L%d_%s" % (self.level, n),
                                     [cx, cy, cz], yaw))
        return self

    def _footing(self, name, a, b, width=1.4, depth=0.4):
        """A flat strip whose top runs from a to b, a bit past both ends."""
        dx, dy, dz = b[0] - a[0], b[1] - a[1], b[2] - a[2]
        run = math.hypot(dx, dz)
        length = math.hypot(run, dy) + width
        yaw = math.degrees(math.atan2(dx, dz)) if run > 1e-6 else 0.0
        pitch = -math.degrees(math.atan2(dy, run)) if run > 1e-6 else 0.0
        c = [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2 - depth / 2, (a[2] + b[2]) / 2]
        return obj(name, pos=c, rot=[pitch, yaw, 0], comps=[box_col([width, depth, length])],
                   tag="scene")

    def patrol(self, x, z, y=None, span=8):
        a = self.rng.uniform(0, math.pi)
        dx, dz = math.cos(a) * span, math.sin(a) * span
        return self.soldier(x, z, y, route=[(0, 0), (dx, dz), (dx * 0.5 - dz * 0.4, dz * 0.5 + dx * 0.4)],
                            cover=False)

    def prop(self, template, name, x, z, yaw=0, y=None, scale=None):
        self.objects.append(inst(template, "%s_L%d" % (name, self.level),
                                 [x, self._ground(x, z, y), z], yaw, scale))
        return self

    def group(self, extra=None):
        return obj("ObjectsLevel%d" % self.level, id="level%d" % self.level, active=False,
                   children=self.objects + (extra or []))


def ships(level, spots, player):
    out = []
    for i, (x, z) in enumerate(spots):
        yaw = yaw_to([x, 0, z], player) + 90  # broadside to the shore
        out.append(inst("EnemyShip", "Ship_L%d_%02d" % (level, i + 1), [x, 0.2, z], yaw))
    return out


def scatter(rng, world, template, prefix, n, xr, zr, keep_out, scale=(0.8, 1.3), min_h=0.6,
            uniform=True, base=(1, 1, 1), lift=0.0):
    """Random props on land, kept clear of the given (x, z, radius) circles."""
    out = []
    tries = 0
    while len(out) < n and tries < n * 50:
        tries += 1
        x, z = rng.uniform(*xr), rng.uniform(*zr)
        h = world.ground(x, z)
        if h < min_h:
            continue
        if any(math.hypot(x - kx, z - kz) < kr for kx, kz, kr in keep_out):
            continue
        s = rng.uniform(*scale)
        sc = [s, s, s] if uniform else [s * rng.uniform(0.8, 1.6), s, s * rng.uniform(0.8, 1.6)]
        sc = [sc[0] * base[0], sc[1] * base[1], sc[2] * base[2]]
        # lift: how far the template's origin sits above its base, per unit of height scale.
        out.append(inst(template, "%s%02d" % (prefix, len(out) + 1),
                        [x, h - 0.1 + lift * sc[1], z],
                        rng.uniform(0, 360), sc))
    return out
