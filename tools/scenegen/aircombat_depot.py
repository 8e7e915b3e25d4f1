"""The depot the player defends in the air-combat mission "Invasion": fuel tanks, bunkers, a
radar station and the command post, all on the player's side. The raiders' pilots go for what
is tagged as a friend before the player, so the waves dive on these; the command post's fall
ends the mission as the player's own loss does."""
from common import obj, box_col, visual, inst

FRIEND = "Friend"

# Where the depot lies: between the airport (south) and the raiders' approach (north).
CENTRE = (0, 800)


def c(type_, **fields):
    d = {"type": type_}
    d.update(fields)
    return d


def structure(name, size, hp, parts, lost_with=False):
    comps = [box_col(size, [0, size[1] / 2, 0]),
             c("DamageManagerCorvane", Effect="@ACExplosion", HP=hp, OnFireParticle="@ACSmoke",
               HitSound=["empty_click"])]
    if lost_with:
        comps.append(c("PlayerDeadCorvane"))
    return obj(name, tag=FRIEND, comps=comps, children=parts)


def fuel_tank():
    return structure("ACFuelTank", [16, 11, 16], 700, [
        visual("Tank", "cylinder", "DrumRed", [0, 5, 0], [16, 5, 16]),
        visual("Roof", "sphere", "SteelGrey", [0, 10, 0], [16, 3, 16]),
        visual("Bund", "cylinder", "Concrete", [0, 0.5, 0], [20, 0.5, 20])])


def bunker():
    return structure("ACBunker", [18, 7, 12], 1100, [
        visual("Shell", "box", "Concrete", [0, 3, 0], [18, 6, 12]),
        visual("Bags", "box", "Sandbag", [0, 1, 7], [18, 2, 2]),
        visual("Door", "box", "DeckDark", [0, 2, 6.05], [4, 3.2, 0.1])])


def radar_station():
    return structure("ACRadarStation", [10, 16, 10], 600, [
        visual("Hut", "box", "HutWall", [0, 2.5, 0], [10, 5, 10]),
        visual("Mast", "cylinder", "SteelGrey", [0, 9, 0], [0.8, 4, 0.8]),
        obj("Dish", pos=[0, 14, 0], comps=[c("WheelCorvane", Axis=[0, 40, 0])],
            children=[visual("Reflector", "sphere", "PickupWhite", [0, 0, 0], [9, 5, 1.2],
                             [20, 0, 0])])])


def command_post():
    return structure("ACCommandPost", [30, 16, 22], 6000, [
        visual("Block", "box", "Concrete", [0, 6, 0], [30, 12, 22]),
        visual("Roof", "box", "DeckDark", [0, 12.5, 0], [31, 1, 23]),
        visual("Mast", "cylinder", "SteelGrey", [10, 20, 5], [0.5, 8, 0.5]),
        visual("Flag", "box", "Roundel", [11.6, 26, 5], [3, 2, 0.1])], lost_with=True)


def templates():
    return {
        "ACFuelTank": (fuel_tank, "A fuel tank of the defended depot."),
        "ACBunker": (bunker, "An ammunition bunker of the defended depot."),
        "ACRadarStation": (radar_station, "The defended depot's radar station."),
        "ACCommandPost": (command_post,
                          "The defended depot's command post: lose it and the mission is lost."),
    }


def depot():
    """The depot's buildings, placed round its centre."""
    x0, z0 = CENTRE
    out = [inst("ACCommandPost", "CommandPost", [x0, 0, z0])]
    for i, (dx, dz) in enumerate(((-150, -120), (-180, -70), (-140, -20))):
        out.append(inst("ACFuelTank", "FuelTank%d" % (i + 1), [x0 + dx, 0, z0 + dz]))
    for i, (dx, dz, yaw) in enumerate(((120, 90, 10), (170, -60, -15))):
        out.append(inst("ACBunker", "Bunker%d" % (i + 1), [x0 + dx, 0, z0 + dz], yaw))
    out.append(inst("ACRadarStation", "RadarStation", [x0 + 40, 0, z0 + 200]))
    return out
