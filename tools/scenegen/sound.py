"""The mission scenes' sound and device services: the music cues, the ambience, and the screenshot
key. The music and ambience sit under the mission controller's object, so they start with the
mission rather than under the main menu, which plays its own theme."""
from common import obj

# Music under the effects (shots and blasts play at 0.8 to 1), ambience under the music.
MUSIC_VOLUME = 0.35
SEA_VOLUME = 0.2
WIND_VOLUME = 0.12
BATTLE_VOLUME = 0.14

MISSION_CUES = ["music_battle", "music_tension", "music_assault"]


def _loop(clip, volume, play=True):
    source = {"type": "AudioSource", "loop": True, "volume": volume, "playOnAwake": play,
              "spatialBlend": 0}
    if clip:
        source["clip"] = clip
    return source


def mission_audio():
    """Children of the mission controller's object."""
    return [
        obj("Music", comps=[
            {"type": "AudioSource", "playOnAwake": False, "loop": False,
             "volume": MUSIC_VOLUME, "spatialBlend": 0},
            {"type": "BackgroundMusic", "bg": MISSION_CUES}]),
        # The sea's loop, and the attack clip over it with the first shot.
        obj("Ambience", comps=[
            _loop(None, SEA_VOLUME, play=False),
            {"type": "BgSound",
             "audioClip": ["ambience_sea", "ambience_battle", "attack_volley"]}]),
        obj("Wind", comps=[_loop("ambience_wind", WIND_VOLUME)]),
        obj("DistantBattle", comps=[_loop("ambience_battle", BATTLE_VOLUME)]),
    ]


def screenshot_key():
    return obj("ScreenShot", comps=[{"type": "TakingScreenShort"}])
