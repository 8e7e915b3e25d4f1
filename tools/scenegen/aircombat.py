"""The air-combat module's content: plane, gun, projectile and effect templates, the title scene
"Mainmenu" and the battle scenes "Classic", "Modern" and "Invasion".

Planes fly at 60 to 120 units a second, so a battle needs a few kilometres of ground: the
ground is one wide box with a few hills, and the fight is kept over it by the battle centre
(AI planes come back to it) and its height (the floor for their steering point)."""
import math
import random

from common import obj, mr, box_col, visual, inst
from aircombat_skin import NAME as SKIN
import aircombat_skin
import aircombat_depot

# Tags the module's components read.
PLAYER, ENEMY, FRIEND, SCENE, AIRPORT, PARTICLE, BULLET = (
    "Player", "Enemy", "Friend", "Scene", "Airport", "Particle", "Bullet")

BULLET_SPEED = 380


def c(type_, **fields):
    d = {"type": type_}
    d.update(fields)
    return d


def body(mass, gravity=False, drag=0.0, freeze=False):
    b = c("Rigidbody", mass=mass, useGravity=gravity, drag=drag)
    if freeze:
        b["constraints"] = "FreezeRotation"
    return b


def emitter(**fields):
    e = {"type": "ParticleEmitter", "simulationSpace": "World"}
    e.update(fields)
    return e


# ---- projectiles and effects ------------------------------------------------------------------

def hit_spark():
    return obj("ACHitSpark", tag=PARTICLE, comps=[
        emitter(burstCount=14, ratePerSecond=0, duration=0.1, looping=False, destroyWhenDone=True,
                lifetime=0.35, startSpeed=14, speedVariation=0.5, spreadAngle=180, startSize=0.6,
                endSize=1.6, startColor="#ffd070ff", endColor="#60504000", drag=3)])


def muzzle():
    return obj("ACMuzzle", tag=PARTICLE, comps=[
        emitter(burstCount=6, ratePerSecond=0, duration=0.05, looping=False, lifetime=0.08,
                startSpeed=6, spreadAngle=12, startSize=1.2, endSize=0.4,
                startColor="#ffe0a0ff", endColor="#ff802000", simulationSpace="Local")])


def bullet():
    return obj("ACBullet", tag=BULLET, comps=[
        body(0.05),
        box_col([0.5, 0.5, 7]),
        c("MoverBulletCorvane", Lifetime=3, Speed=BULLET_SPEED, SpeedMax=BULLET_SPEED),
        c("DamageCorvane", Effect="@ACHitSpark", LifeTimeEffect=1, Damage=12)],
        children=[visual("Tracer", "capsule", "Tracer", [0, 0, 0], [0.22, 3, 0.22], [90, 0, 0])])


def flak_shell():
    # A timed fuse: it bursts in the air near its height, as flak does.
    return obj("ACShell", tag=BULLET, comps=[
        body(1, gravity=True),
        c("SphereCollider", radius=0.5),
        c("MoverBulletCorvane", Lifetime=8, RigidbodyProjectile=True),
        c("DamageCorvane", Explosive=True, ExplosionRadius=14, ExplosionForce=300, TimeActive=3.2,
          RandomTimeActive=True, Effect="@ACFlak", LifeTimeEffect=3, Damage=30)],
        children=[visual("Ball", "sphere", "TracerHeavy", [0, 0, 0], [0.7, 0.7, 0.7])])


def missile():
    return obj("ACMissile", tag=BULLET, comps=[
        body(1),
        box_col([0.8, 0.8, 3.2]),
        # Speed is per physics step: 6000 is 120 units a second at 0.02 s.
        c("MoverMissileCorvane", Damping=2.2, Speed=6000, SpeedMax=11000, SpeedMult=5000,
          Noise=[0.6, 0.6, 0.6], TargetLockDirection=0.5, DistanceLock=600, DurationLock=20,
          Seeker=True, LifeTime=7),
        c("DamageCorvane", Explosive=True, ExplosionRadius=20, ExplosionForce=2500,
          Effect="@ACExplosion", LifeTimeEffect=5, DestroyAfterObject="#trail",
          DestryAfterDuration=4, Damage=90)], children=[
        visual("Body", "cylinder", "Rocket", [0, 0, 0], [0.45, 1.4, 0.45], [90, 0, 0]),
        visual("Nose", "cone", "SteelGrey", [0, 0, 1.75], [0.45, 0.35, 0.45], [90, 0, 0]),
        visual("Fins", "box", "SteelGrey", [0, 0, -1.2], [1.4, 0.06, 0.5]),
        obj("Trail", id="trail", pos=[0, 0, -1.6], comps=[
            emitter(ratePerSecond=70, duration=1, looping=True, lifetime=1.6, startSpeed=1,
                    spreadAngle=20, direction=[0, 0, -1], startSize=0.8, endSize=3.5,
                    startColor="#e0e0e0c0", endColor="#80808000")])])


def spent_case():
    return obj("ACCase", tag=PARTICLE, comps=[body(0.02, gravity=True), box_col([0.1, 0.1, 0.3])],
               children=[visual("Brass", "cylinder", "Brass", [0, 0, 0], [0.08, 0.15, 0.08],
                                [90, 0, 0])])


def debris():
    return obj("ACDebris", tag=PARTICLE, comps=[
        body(0.5, gravity=True), box_col([0.5, 0.3, 0.6]),
        mr("box", "SteelGrey"),
        c("AddForceCorvane", Force=[0, 40, 0], TurqueForce=[30, 30, 30], RandomTurque=True),
        c("WheelCorvane", Axis=[220, 140, 0])], scale=[0.5, 0.3, 0.6])


def explosion():
    return obj("ACExplosion", tag=PARTICLE, comps=[
        emitter(burstCount=60, ratePerSecond=0, duration=0.1, looping=False, maxParticles=80,
                lifetime=1.5, lifetimeVariation=0.3, startSpeed=16, speedVariation=0.5,
                spreadAngle=180, startSize=3, endSize=9, sizeVariation=0.3,
                startColor="#ffb040ff", endColor="#30282000", gravityModifier=-0.1, drag=2),
        c("ExplosionCorvane", Force=2500, Radius=25, Sounds=["explosion"]),
        c("ExplosionObjectCorvane", Force=[120, 200, 120], Debris="@ACDebris", Num=8, Scale=3,
          RandomScale=True, LifeTimeObject=4),
        c("Light", intensity=0.8, color="#ffb060ff"),
        c("FlashLightCorvane", LightMult=2),
        c("DeadTimeCorvane", LifeTime=5)], children=[
        obj("Smoke", comps=[emitter(burstCount=20, ratePerSecond=0, duration=0.2, looping=False,
                                    lifetime=4, startSpeed=4, spreadAngle=60,
                                    direction=[0, 1, 0], worldDirection=True, startSize=5,
                                    endSize=14, startColor="#303030c0", endColor="#60606000")])])


def flak():
    return obj("ACFlak", tag=PARTICLE, comps=[
        emitter(burstCount=30, ratePerSecond=0, duration=0.1, looping=False, lifetime=2.5,
                startSpeed=6, spreadAngle=180, startSize=3, endSize=8,
                startColor="#202020e0", endColor="#50505000", drag=2),
        c("ExplosionCorvane", Force=300, Radius=14, Sounds=["explosion"])])


def burning():
    return obj("ACSmoke", tag=PARTICLE, comps=[
        emitter(ratePerSecond=30, duration=1, looping=True, lifetime=2.5, startSpeed=3,
                spreadAngle=25, direction=[0, 1, 0], worldDirection=True, startSize=2,
                endSize=7, startColor="#202020c0", endColor="#40404000")])


# ---- planes and guns --------------------------------------------------------------------------

def gun_launcher(name, points, fire_rate=0.05, ammo=200, crosshair=True):
    return obj(name, pos=[0, 0, 8], comps=[strip_none(c(
        "WeaponLauncherCorvane", Icon="ac_icon_gun", MissileOuter=["#" + p for p in points],
        Missile="@ACBullet", FireRate=fire_rate, Spread=0.5, NumBullet=1, Ammo=ammo, AmmoMax=ammo,
        ReloadTime=2.5, MaxAimRange=2500, CrosshairTexture="ac_crosshair" if crosshair else None,
        Shell="@ACCase", ShellLifeTime=1.5, ShellOutForce=2, Muzzle="@ACMuzzle",
        MuzzleLifeTime=0.08, SoundGun=["rifle_shot"], SoundReloading="reload",
        SoundReloaded="bolt_action"))])


def missile_launcher(name, points, ammo=4):
    return obj(name, pos=[0, -0.5, 6], comps=[c(
        "WeaponLauncherCorvane", Icon="ac_icon_missile", MissileOuter=["#" + p for p in points],
        Missile="@ACMissile", FireRate=0.35, Spread=0, Ammo=ammo, AmmoMax=ammo, ReloadTime=6,
        MaxAimRange=2500, CrosshairTexture="ac_crosshair", TargetLockOnTexture="ac_lock_on",
        TargetLockedTexture="ac_locked", DistanceLock=900, TimeToLock=1, AimDirection=0.85,
        Seeker=True, SoundGun=["sniper_shot"], SoundReloading="reload")])


def strip_none(d):
    return {k: v for k, v in d.items() if v is not None}


def jet_model(skin):
    return [
        visual("Fuselage", "capsule", skin, [0, 0, 0], [1.6, 7, 1.6], [90, 0, 0]),
        visual("Nose", "cone", skin, [0, 0, 7.6], [1.5, 1.4, 1.5], [90, 0, 0]),
        visual("Canopy", "sphere", "AircraftCanopy", [0, 0.9, 3.4], [1.1, 0.9, 2.6]),
        visual("Wing", "box", skin, [0, -0.2, -0.5], [13, 0.25, 4.2]),
        visual("Tailplane", "box", skin, [0, 0, -5.6], [5.6, 0.18, 1.8]),
        visual("Fin", "box", skin, [0, 1.6, -5.4], [0.22, 3, 2.2]),
        visual("Exhaust", "cylinder", "SteelGrey", [0, 0, -7], [1.1, 0.4, 1.1], [90, 0, 0])]


def prop_model(skin):
    return [
        visual("Fuselage", "cylinder", skin, [0, 0, 0], [1.5, 4.6, 1.5], [90, 0, 0]),
        visual("Cowl", "cylinder", "SteelGrey", [0, 0, 4.8], [1.6, 0.4, 1.6], [90, 0, 0]),
        visual("Canopy", "sphere", "AircraftCanopy", [0, 0.8, 1.2], [1.0, 0.9, 2.2]),
        visual("Wing", "box", skin, [0, -0.3, 1.0], [14, 0.25, 2.4]),
        visual("RoundelL", "cylinder", "Roundel", [-5, -0.15, 1.0], [1.1, 0.01, 1.1]),
        visual("RoundelR", "cylinder", "Roundel", [5, -0.15, 1.0], [1.1, 0.01, 1.1]),
        visual("Tailplane", "box", skin, [0, 0.1, -4.4], [5, 0.18, 1.4]),
        visual("Fin", "box", skin, [0, 1.2, -4.3], [0.2, 2.2, 1.6]),
        obj("Propeller", pos=[0, 0, 5.3], comps=[c("WheelCorvane", Axis=[0, 0, 2200])], children=[
            visual("BladeA", "box", "Propeller", [0, 0, 0], [0.3, 3.6, 0.08]),
            visual("BladeB", "box", "Propeller", [0, 0, 0], [3.6, 0.3, 0.08]),
            visual("Spinner", "cone", "SteelGrey", [0, 0, 0.25], [0.5, 0.4, 0.5], [90, 0, 0])])]


def plane(name, tag, jet, player, skin, hp, speed, guns, target_tags, ai=None, score=250):
    """One plane template. guns: the launcher children (with their muzzle points)."""
    fs = c("FlightSystemCorvane", Speed=speed, SpeedMax=speed + 40, RotationSpeed=50,
           SpeedPitch=1.8 if jet else 1.5, SpeedRoll=3.2 if jet else 2.6,
           SpeedYaw=1.2, Mess=30)
    comps = [body(30, freeze=True), box_col([12, 3, 15], [0, 0, 0.5]), fs,
             c("WeaponControllerCorvane", TargetTag=target_tags, ShowCrosshair=player),
             c("DamageManagerCorvane", Effect="@ACExplosion", HP=hp, OnFireParticle="@ACSmoke",
               HitSound=["empty_click"]),
             c("FlightOnHitCorvane", SoundOnHit=["explosion"]),
             c("AudioSource", clip="jet_loop" if jet else "propeller_loop", loop=True,
               playOnAwake=True, volume=0.5 if player else 0.7, spatialBlend=0.0 if player else 1.0,
               minDistance=20, maxDistance=900)]
    if not player:
        # An AI pilot's launchers draw nothing: their locks and sights are not the player's.
        for g in guns:
            g["components"][0]["ShowHUD"] = False
    children = ([obj("Model", children=jet_model(skin) if jet else prop_model(skin))] + guns)
    if player:
        ind = "ModernIndicatorCorvane" if jet else "IndicatorCorvane"
        indicator = c(ind, TargetTag=[ENEMY], NavTexture=["ac_enemy_marker"],
                      Crosshair="ac_boresight", Crosshair_in="ac_crosshair_in", DistanceSee=1200,
                      Alpha=0.8)
        if jet:
            indicator.update(HlineTexture="ac_hline", HlineStepTexture="ac_ladder")
        comps += [c("PlayerControllerCorvane", skin=SKIN), c("PlayerManagerCorvane"), indicator,
                  c("RadarSystemCorvane", Size=220, Distance=1600, Scale=8, Alpha=0.85,
                    Navtexture=["ac_radar_enemy", "ac_radar_friend"], EnemyTag=[ENEMY, FRIEND],
                    NavCompass="ac_compass", NavBG="ac_radar_bg", PositionOffset=[-14, 76],
                    PositionAlignment="RightTop"),
                  c("PlayerDeadCorvane"), c("Plane_PlayerCorvane")]
        children.append(obj("Cockpit", tag="MainCamera", pos=[0, 1.35, 3.0] if jet else [0, 1.3, 0.6],
                            comps=[c("Camera", enabled=False, fieldOfView=70, nearClipPlane=0.2,
                                     farClipPlane=5000),
                                   c("AudioListener", enabled=False),
                                   c("CameraSwayCorvane", SwaySensitivity=10)]))
    else:
        ai = dict(ai or {})
        comps += [c("AIControllerCorvane", TargetTag=ai.pop("targets", target_tags),
                    TimeToLock=ai.pop("lock", 3), DistanceAttack=ai.pop("attack", 700),
                    FlyDistance=ai.pop("fly", 2000), AttackRate=ai.pop("rate", 80),
                    AttackDirection=0.9, LeadSpeed=BULLET_SPEED),
                  c("Plane_AICorvane")]
        if tag == ENEMY:
            comps.append(c("EnemyDeadCorvane", ScoreAdd=score))
    return obj(name, tag=tag, comps=comps, children=children)


def muzzle_points(prefix, xs, z=0.0, y=0.0):
    return [obj("%s%d" % (prefix, i), id="%s%d" % (prefix.lower(), i), pos=[x, y, z])
            for i, x in enumerate(xs)]


def armed(jet, missiles):
    gun = gun_launcher("Cannon", ["gun0", "gun1"])
    gun["children"] = muzzle_points("Gun", [-1.2, 1.2], 1.0)
    out = [gun]
    if missiles:
        m = missile_launcher("Missiles", ["pylon0", "pylon1"])
        m["children"] = muzzle_points("Pylon", [-4.5, 4.5], -5, -0.3)
        out.append(m)
    return out


def raider():
    """The Invasion waves' attack plane: a propeller fighter whose slower guns strafe the
    depot in long dives rather than shred it in one pass."""
    gun = gun_launcher("Cannon", ["gun0", "gun1"], fire_rate=0.14)
    gun["children"] = muzzle_points("Gun", [-1.2, 1.2], 1.0)
    return plane("ACRaider", ENEMY, False, False, "ACEnemySkin", 70, 45, [gun], [FRIEND, PLAYER],
                 score=200)


def ground_gun():
    barrel = gun_launcher("Barrel", ["flak0"], fire_rate=0.7, ammo=40, crosshair=False)
    w = barrel["components"][0]
    w.update(Missile="@ACShell", RigidbodyProjectile=True, ForceShoot=14000, Spread=1.5,
             InfinityAmmo=True, Shell=None, SoundGun=["sniper_shot"])
    barrel["components"][0] = strip_none(w)
    barrel["position"] = [0, 0, 0]
    barrel["children"] = [obj("Flak0", id="flak0", pos=[0, 0, 4.2])] + [
        visual("Tube", "cylinder", "GunMetal", [0, 0, 2], [0.35, 2, 0.35], [90, 0, 0])]
    turret = obj("Turret", pos=[0, 2.6, 0], comps=[
        c("AILookCorvane", TargetTag=[PLAYER, FRIEND]),
        c("WeaponControllerCorvane", TargetTag=[PLAYER, FRIEND])], children=[
        visual("Mount", "box", "SteelGrey", [0, 0, 0], [2.4, 1.4, 2.4]), barrel])
    return obj("ACGroundGun", tag=ENEMY, comps=[
        box_col([5, 3, 5], [0, 1.5, 0]),
        c("DamageManagerCorvane", Effect="@ACExplosion", HP=120, OnFireParticle="@ACSmoke"),
        c("EnemyDeadCorvane", ScoreAdd=150)], children=[
        visual("Base", "cylinder", "CrateOlive", [0, 0.9, 0], [5, 0.9, 5]),
        visual("Sandbags", "cylinder", "Sandbag", [0, 0.6, 0], [7, 0.6, 7]),
        turret])


def ground_target(name, parts, hp, score):
    return obj(name, tag=ENEMY, comps=[
        box_col([4, 3, 8], [0, 1.5, 0]),
        c("DamageManagerCorvane", Effect="@ACExplosion", HP=hp, OnFireParticle="@ACSmoke"),
        c("EnemyDeadCorvane", ScoreAdd=score)], children=parts)


def truck():
    return ground_target("ACTruck", [
        visual("Cab", "box", "CrateOlive", [0, 1.5, 2.8], [2.6, 2.2, 2]),
        visual("Bed", "box", "TentCanvas", [0, 1.8, -1], [2.8, 2.4, 5]),
        visual("Wheels", "box", "SteelGrey", [0, 0.5, 0.5], [2.9, 1, 6.5])], 60, 100)


def tank():
    return ground_target("ACTank", [
        visual("Hull", "box", "CrateOlive", [0, 1, 0], [3.6, 1.4, 7]),
        visual("Tracks", "box", "SteelGrey", [0, 0.5, 0], [4, 1, 7.2]),
        visual("Turret", "cylinder", "CrateOlive", [0, 2.1, -0.3], [2.6, 0.5, 2.6]),
        visual("Gun", "cylinder", "GunMetal", [0, 2.2, 2.6], [0.3, 2.2, 0.3], [90, 0, 0])],
        140, 200)


def cloud():
    # The cloud spawner stretches each clone's width; height and depth stay as here.
    return obj("ACCloud", tag="Cloud", scale=[1, 10, 14],
               children=[visual("Puff", "sphere", "ACCloud", [0, 0, 0], [1, 1, 1]),
                         visual("Puff2", "sphere", "ACCloud", [0.3, 0.2, 0.2], [0.7, 0.9, 0.8])])


def templates():
    return {
        "ACCloud": (cloud, "A cloud for the sky spawner."),
        "ACHitSpark": (hit_spark, "Impact spark of an air-combat round."),
        "ACMuzzle": (muzzle, "Muzzle flash of an air-combat gun."),
        "ACBullet": (bullet, "Cannon round of the air-combat module: straight, fast, short-lived."),
        "ACShell": (flak_shell, "Flak shell of the ground gun: thrown by physics, a timed burst."),
        "ACMissile": (missile, "Seeking missile: homes on its launcher's lock or finds its own."),
        "ACCase": (spent_case, "Spent case ejected by the guns."),
        "ACDebris": (debris, "A piece of wreck thrown by an explosion."),
        "ACExplosion": (explosion, "A plane or target blowing up: fireball, push, debris, smoke."),
        "ACFlak": (flak, "A flak burst: dark smoke and a small push."),
        "ACSmoke": (burning, "Smoke from something burning below half its hit points."),
        "ACPlayerJet": (lambda: plane("ACPlayerJet", PLAYER, True, True, "ACPlayerSkin", 300, 60,
                                      armed(True, True), [ENEMY]),
                        "The player's jet: cannon and seeking missiles, cockpit HUD."),
        "ACPlayerProp": (lambda: plane("ACPlayerProp", PLAYER, False, True, "ACPlayerSkin", 260,
                                       50, armed(False, False), [ENEMY]),
                         "The player's propeller fighter: twin guns."),
        "ACEnemyJet": (lambda: plane("ACEnemyJet", ENEMY, True, False, "ACEnemySkin", 90, 55,
                                     armed(True, True), [FRIEND, PLAYER], score=300),
                       "Enemy jet under an AI pilot: cannon and missiles."),
        "ACEnemyProp": (lambda: plane("ACEnemyProp", ENEMY, False, False, "AircraftBody", 70, 45,
                                      armed(False, False), [FRIEND, PLAYER]),
                        "Enemy propeller fighter under an AI pilot."),
        "ACWingmanProp": (lambda: plane("ACWingmanProp", FRIEND, False, False, "ACPlayerSkin", 120,
                                        48, armed(False, False), [ENEMY]),
                          "A friendly propeller fighter under an AI pilot."),
        "ACWingmanJet": (lambda: plane("ACWingmanJet", FRIEND, True, False, "ACPlayerSkin", 140,
                                       58, armed(True, True), [ENEMY]),
                         "A friendly jet under an AI pilot."),
        "ACRaider": (raider, "Raider of the Invasion waves: dives on the depot with its guns."),
        "ACGroundGun": (ground_gun, "Flak gun: the turret turns to the nearest plane and fires."),
        "ACTruck": (truck, "Supply truck, a ground target."),
        "ACTank": (tank, "Tank, a ground target."),
        **aircombat_depot.templates(),
    }


# ---- scenes -------------------------------------------------------------------------------------

def sky(variant):
    if variant == "Modern":
        atmo = {"ambientLight": [0.42, 0.45, 0.52, 1], "fog": True, "fogMode": "Linear",
                "fogColor": [0.62, 0.68, 0.78, 1], "fogStartDistance": 600,
                "fogEndDistance": 4200, "skyColor": [0.16, 0.3, 0.62, 1],
                "horizonColor": [0.7, 0.76, 0.86, 1], "groundColor": [0.3, 0.34, 0.3, 1]}
        sun = ([30, 120, 0], [1, 0.94, 0.84, 1], 1.1)
    elif variant == "Invasion":
        atmo = {"ambientLight": [0.5, 0.42, 0.4, 1], "fog": True, "fogMode": "Linear",
                "fogColor": [0.86, 0.66, 0.52, 1], "fogStartDistance": 500,
                "fogEndDistance": 3600, "skyColor": [0.3, 0.34, 0.6, 1],
                "horizonColor": [0.98, 0.7, 0.46, 1], "groundColor": [0.36, 0.3, 0.26, 1]}
        sun = ([14, -60, 0], [1, 0.78, 0.56, 1], 1.0)
    else:
        atmo = {"ambientLight": [0.46, 0.5, 0.56, 1], "fog": True, "fogMode": "Linear",
                "fogColor": [0.72, 0.8, 0.9, 1], "fogStartDistance": 700,
                "fogEndDistance": 4500, "skyColor": [0.24, 0.46, 0.84, 1],
                "horizonColor": [0.78, 0.86, 0.94, 1], "groundColor": [0.3, 0.4, 0.3, 1]}
        sun = ([45, 30, 0], [1, 0.95, 0.86, 1], 1.15)
    return [obj("Atmosphere", comps=[c("Atmosphere", **atmo)]),
            obj("Sun", rot=sun[0], comps=[c("Light", color=sun[1], intensity=sun[2])])]


def ground(rng, variant):
    grass = "TerrainSand" if variant == "Invasion" else "TerrainGrass"
    out = [obj("Ground", tag=SCENE, pos=[0, -5, 0], scale=[9000, 10, 9000],
               comps=[mr("box", grass), box_col([1, 1, 1])])]
    hills = []
    for i in range(14):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(900, 3200)
        x, z = math.sin(a) * r, math.cos(a) * r + 600
        w, h = rng.uniform(200, 480), rng.uniform(60, 220)
        hills.append(obj("Hill%02d" % (i + 1), tag=SCENE, pos=[x, 0, z], scale=[w, h, w * 0.8],
                         comps=[mr("sphere", "Rock" if h > 170 else grass),
                                c("SphereCollider", radius=0.5)]))
    out.append(obj("Hills", tag=SCENE, children=hills))
    # A mountain across the line the player starts on: a plane nobody flies ends in it.
    out.append(obj("Mountain", tag=SCENE, pos=[0, 0, 2600], scale=[1000, 760, 760],
                   comps=[mr("sphere", "Rock"), box_col([0.72, 0.72, 0.72])]))
    return out


def airport(z0):
    """A runway and its buildings south of the fight. Touching it never hurts a plane."""
    parts = [obj("Runway", tag=AIRPORT, pos=[0, 0.1, 0], scale=[70, 0.2, 1200],
                 comps=[mr("box", "ACRunway"), box_col([1, 1, 1])])]
    for i in range(12):
        parts.append(visual("Mark%02d" % i, "box", "DeckPaint", [0, 0.22, -540 + i * 95],
                            [2, 0.02, 40]))
    for i, x in enumerate((-110, -110, -110)):
        parts.append(obj("Hangar%d" % (i + 1), tag=AIRPORT, pos=[x, 9, -300 + i * 120],
                         comps=[box_col([60, 18, 70])], children=[
                             visual("Shell", "cylinder", "TinRoof", [0, 0, 0], [60, 35, 70],
                                    [0, 0, 90])]))
    parts.append(obj("Tower", tag=AIRPORT, pos=[95, 20, 120], comps=[box_col([12, 40, 12])],
                     children=[visual("Shaft", "box", "Concrete", [0, 0, 0], [10, 40, 10]),
                               visual("Cab", "box", "Glass", [0, 22, 0], [16, 6, 16])]))
    # A repair ring over the runway's end: fly through it to patch the armour.
    parts.append(obj("RepairRing", tag=PARTICLE, pos=[0, 60, 520], comps=[
        c("BoxCollider", size=[40, 40, 8], isTrigger=True), c("HealActiveCorvane", HPFill=100)],
        children=[visual("Ring", "cylinder", "PickupGold", [0, 0, 0], [40, 1, 40], [90, 0, 0]),
                  visual("Hole", "cylinder", "Glass", [0, 0, 0], [34, 1.2, 34], [90, 0, 0])]))
    return obj("Airport", tag=AIRPORT, pos=[0, 0, z0], children=parts)


def hud_and_manager():
    return obj("GameManager", comps=[c("GameManagerCorvane"),
                                     c("GameUICorvane", skin=SKIN, Logo="ac_logo")])


def cameras(start, look_at):
    dx, dz = look_at[0] - start[0], look_at[2] - start[2]
    yaw = math.degrees(math.atan2(dx, dz))
    return [
        obj("ChaseCamera", id="chase", tag="MainCamera", pos=[start[0], start[1] + 12, start[2] - 40],
            rot=[8, yaw, 0],
            comps=[c("Camera", fieldOfView=60, nearClipPlane=0.5, farClipPlane=6000),
                   c("AudioListener"),
                   c("FlightViewCorvane", Offset=[40, 0.28, 34], FollowSpeedMult=0.5,
                     TurnSpeedMult=5, Cameras=["#freeCam"])]),
        # A free camera for looking round the battle: C cycles to it, W A S D Q E move it.
        obj("FreeCamera", id="freeCam", pos=[start[0] + 200, start[1] + 150, start[2]],
            rot=[25, -40, 0],
            comps=[c("Camera", enabled=False, fieldOfView=60, farClipPlane=6000),
                   c("AudioListener", enabled=False), c("BasicControllerCorvane")])]


def enemy_depot(rng):
    """Ground targets round a depot north of the airport, and flak guns guarding it."""
    out = []
    for i in range(4):
        x, z = rng.uniform(-350, 350), rng.uniform(500, 1200)
        out.append(inst("ACTank" if i % 2 else "ACTruck", "Target%02d" % (i + 1),
                        [x, 0, z], rng.uniform(0, 360)))
    for i, (x, z) in enumerate(((-260, 700), (260, 950), (0, 1300))):
        out.append(inst("ACGroundGun", "FlakGun%d" % (i + 1), [x, 0, z]))
    return out


def battle(variant):
    rng = random.Random({"Classic": 71, "Modern": 72, "Invasion": 73}[variant])
    jets = variant == "Modern"
    invasion = variant == "Invasion"
    centre = [0, 240, 700]
    start = [0, 220, -300]
    player = inst("ACPlayerJet" if jets else "ACPlayerProp", "PlayerPlane", start)
    objs = sky(variant) + ground(rng, variant) + [
        airport(-700),
        obj("BattleCenter", pos=centre, comps=[c("BattleCenterCorvane", FixedFloor=True)]),
        hud_and_manager(),
        obj("Music", comps=[c("AudioSource", clip="music_battle", loop=True, volume=0.35,
                              playOnAwake=True, spatialBlend=0)]),
        player,
        *cameras(start, centre),
    ]
    enemy_plane = "ACEnemyJet" if jets else "ACEnemyProp"
    friend_plane = "ACWingmanJet" if jets else "ACWingmanProp"

    # A slow bomber straight ahead of the player, flying the same line: the first kill.
    objs.append(inst(enemy_plane, "LeadBomber", [start[0], start[1], start[2] + 320],
                     comps=[c("FlightSystemCorvane", Speed=18, SpeedMax=30, MoveSpeed=6,
                              AutoPilot=True, FollowTarget=True,
                              PositionTarget=[start[0], start[1], 9000],
                              positionTarget=[start[0], start[1], 9000]),
                            c("AIControllerCorvane", enabled=False)]))
    wings = []
    for i in range(1 if invasion else 2):
        side = -1 if i % 2 == 0 else 1
        wings.append(inst(friend_plane, "Wingman%d" % (i + 1),
                          [start[0] + side * 60, start[1] + 10, start[2] - 40]))
    # Planes stand at the top level: a launcher's owner is the root of its hierarchy.
    objs += wings
    enemies = []
    count = {"Classic": 5, "Modern": 5, "Invasion": 0}[variant]
    if invasion:
        # The first wave, inbound from the north.
        for i, x in enumerate((-220, 0, 220)):
            enemies.append(inst("ACRaider", "Enemy%02d" % (i + 1),
                                [x, 280 + 30 * i, 1900 + 60 * abs(i - 1)], 180))
    for i in range(count):
        a = 2 * math.pi * i / count
        p = [centre[0] + math.sin(a) * 450, centre[1] + rng.uniform(-40, 80),
             centre[2] + math.cos(a) * 450]
        enemies.append(inst(enemy_plane, "Enemy%02d" % (i + 1), p, math.degrees(a) + 90))
    objs += enemies
    if invasion:
        objs += aircombat_depot.depot()
        # Waves of raiders come in from the north over the depot.
        objs.append(obj("PlaneWaves", pos=[0, 300, 1600], comps=[
            c("EnemySpawnerCorvane", Objectman=["@ACRaider"], timeSpawn=10, enemyCount=6,
              radius=300, Tag=ENEMY)]))
    else:
        objs += enemy_depot(rng)
        objs.append(obj("ReinforcementSpawner", pos=[0, 350, 1800], comps=[
            c("EnemySpawnerCorvane", Objectman=[enemy_plane], timeSpawn=20,
              enemyCount=12 if jets else 10, radius=200, Tag=ENEMY)]))
        objs[-1]["components"][0]["Objectman"] = ["@" + enemy_plane]
    # Clouds drift in over the battle, one every few seconds up to a sky full.
    objs.append(obj("CloudSpawner", pos=[0, 520, 600], comps=[
        c("SpawnerCorvane", Objectman="@ACCloud", timeSpawnMax=240, enemyCount=24, radiun=1800),
        mr("sphere", "ACCloud")], scale=[30, 10, 30]))
    return {"objects": objs}


def main_menu():
    return {"objects": sky("Classic") + [
        obj("Camera", tag="MainCamera", pos=[0, 40, -120], rot=[-5, 0, 0],
            comps=[c("Camera", fieldOfView=55, farClipPlane=6000), c("AudioListener")]),
        obj("Ground", tag=SCENE, pos=[0, -5, 0], scale=[9000, 10, 9000],
            comps=[mr("box", "TerrainGrass"), box_col([1, 1, 1])]),
        airport(200),
        # Two planes fly by behind the title.
        inst("ACWingmanJet", "FlyBy1", [-30, 70, 100], 0,
             comps=[c("AIControllerCorvane", enabled=False),
                    c("FlightSystemCorvane", AutoPilot=True, FollowTarget=True, Speed=20,
                      PositionTarget=[-30, 90, 9000], positionTarget=[-30, 90, 9000])]),
        inst("ACWingmanProp", "FlyBy2", [25, 60, 60], 0,
             comps=[c("AIControllerCorvane", enabled=False),
                    c("FlightSystemCorvane", AutoPilot=True, FollowTarget=True, Speed=18,
                      PositionTarget=[25, 80, 9000], positionTarget=[25, 80, 9000])]),
        obj("Title", comps=[c("MainmeuCorvane", skin=SKIN, Logo="ac_logo")]),
        obj("Music", comps=[c("AudioSource", clip="music_battle", loop=True, volume=0.35,
                              playOnAwake=True, spatialBlend=0)]),
    ]}


SCENES = [
    ("Mainmenu", main_menu, "Air combat: the title screen with its three missions."),
    ("Classic", lambda: battle("Classic"),
     "Air combat, Classic: propeller fighters, a wingman pair, flak and ground targets."),
    ("Modern", lambda: battle("Modern"),
     "Air combat, Modern: jets with seeking missiles and locks."),
    ("Invasion", lambda: battle("Invasion"),
     "Air combat, Invasion: waves of raiders dive on the depot the player defends."),
]


def write(content_dir, dump):
    """Writes the templates and scenes; returns the scene names in build order."""
    import os
    aircombat_skin.write(content_dir, dump)
    for name, (fn, header) in templates().items():
        dump(os.path.join(content_dir, "templates", name + ".json"), fn(), header)
    for name, fn, header in SCENES:
        dump(os.path.join(content_dir, "scenes", name + ".json"), fn(), header)
    return [n for n, _, _ in SCENES]
