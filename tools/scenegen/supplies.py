"""Supply drops of the ground missions: a medical kit comes down on its parachute straight onto
the firing position (it heals the gunner it lands on; shot on the way down it heals too), and
fuel crates splash into the sea in view, where they float and pay a few coins when shot. They
start falling when the level's group is shown, so the heights set when they arrive."""
from common import inst

KIT_HEIGHT = 60  # about 25 s under the canopy (a crate sinks at about 2.5 m/s)
FUEL_HEIGHT = 45


def drops(level, world, player, fuel_spots=(), kit_height=KIT_HEIGHT):
    """player: the rig's spawn point; fuel_spots: (x, z) points of open sea."""
    out = [inst("MedicalKitParachute", "SupplyKit_L%d" % level,
                [player[0], player[1] + kit_height, player[2]])]
    for i, (x, z) in enumerate(fuel_spots):
        # A crate that lands on a shore would lie there instead of floating.
        assert world.ground(x, z) == 0.0, (level, x, z)
        out.append(inst("HeliFuelParachute", "SupplyFuel_L%d_%d" % (level, i + 1),
                        [x, FUEL_HEIGHT + 10 * i, z]))
    return out
