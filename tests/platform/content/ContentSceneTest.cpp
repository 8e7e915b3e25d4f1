// Templates, scenes through the engine, refused loads, check-content and asset folders, on the
// small game in fixtures/basic and on folders written per test.
#include "ContentTestSupport.h"

#include "platform/core/Engine.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {
const std::string kBasic = std::string(TORMEVIK_CONTENT_FIXTURES) + "/basic";

// Each TEST_F gets its own world and its own library read from the fixture folder, so clones and
// loaded scenes do not leak between tests. A load error in SetUp is fatal and the test body is
// then not run.
struct ContentScenes : ::testing::Test {
    TestWorld world;
    ContentLibrary library{kBasic};
    void SetUp() override { ASSERT_EQ(errorLines(library.load()), std::vector<std::string>{}); }
};

// Needs an object that carries a Probe, since it hands back a reference; the failure text names
// the object that has none.
Probe& probeOf(const SceneObject& o) {
    Probe* p = o.getComponent<Probe>();
    EXPECT_NE(p, nullptr) << o.name();
    return *p;
}

// The soldier's references, checked on one copy: internal ones inside it, @Bullet shared.
void expectSoldierRefs(SceneObject& soldier, SceneObject& bullet) {
    // The ASSERT checks here return from this helper only, and the calling test goes on. They also
    // need the helper to return void.
    Transform* head = soldier.transform().find("Head");
    ASSERT_NE(head, nullptr);
    Probe& p = probeOf(soldier);
    // Compares addresses, not names: each copy has a "Head", so only identity tells a reference
    // inside this copy from one left pointing at the template or at another copy.
    EXPECT_EQ(p.target.get(), &head->gameObject());
    EXPECT_EQ(p.point.get(), soldier.transform().find("Head/Muzzle"));
    EXPECT_EQ(p.peer.get(), head->gameObject().getComponent<Probe>());
    ASSERT_EQ(p.targets.size(), 2u);
    EXPECT_EQ(p.targets[0].get(), &head->gameObject());
    // One list mixes both kinds: element 0 must follow the copy, while element 1 must stay on the
    // shared Bullet template.
    EXPECT_EQ(p.targets[1].get(), &bullet);
    EXPECT_EQ(p.any.get(), bullet.getComponent<Marker>());
    // The same rule one level down: a component on a child also keeps its reference to the
    // template outside.
    EXPECT_EQ(probeOf(head->gameObject()).target.get(), &bullet);
    // Legs come from a template nested in this one.
    Transform* legs = soldier.transform().find("Legs");
    ASSERT_NE(legs, nullptr);
    ASSERT_NE(legs->gameObject().getComponent<Marker>(), nullptr);
    EXPECT_EQ(legs->gameObject().getComponent<Marker>()->value, 2);
}
}  // namespace

TEST_F(ContentScenes, TemplateClonedTwiceKeepsInternalRefsInsideEachCopy) {
    SceneObject* soldier = library.findTemplate("Soldier");
    SceneObject* bullet = library.findTemplate("Bullet");
    ASSERT_NE(soldier, nullptr);
    ASSERT_NE(bullet, nullptr);
    // Templates live in a scene owned by the library, apart from the world's scene, so looking one
    // up puts nothing into the game.
    EXPECT_EQ(&soldier->scene(), &library.templates());
    // Checks the template itself before cloning, so wrong references from loading are told apart
    // from wrong ones made by instantiate().
    expectSoldierRefs(*soldier, *bullet);

    // Both copies are made before either is checked, so a second clone that disturbed the first
    // one's references would show.
    SceneObject& a = world.scene().instantiate(*soldier);
    SceneObject& b = world.scene().instantiate(*soldier);
    expectSoldierRefs(a, *bullet);
    expectSoldierRefs(b, *bullet);
    EXPECT_EQ(&probeOf(a).target->scene(), &world.scene());
    // Rules out two copies sharing one Head, which the comparison with world.scene() alone would
    // let through.
    EXPECT_NE(probeOf(a).target.get(), probeOf(b).target.get());
    EXPECT_EQ(probeOf(a).label, "rifleman");
    EXPECT_EQ(a.tag(), "Enemy");
}

TEST_F(ContentScenes, ScenesLoadByNameAndBuildIndexThroughTheEngine) {
    // Hands the scenes to the engine, in build.json order: Menu gets index 0 and Mission index 1.
    // It comes before the loads by name and index below.
    library.registerScenes(world.engine());
    EXPECT_EQ(world.engine().buildList(), (std::vector<std::string>{"Menu", "Mission"}));

    ASSERT_TRUE(library.loadScene(world.engine(), "Mission"));
    // Taken after loadScene, which has already made Mission the current scene; no step() is needed
    // on this path.
    Scene& s = world.scene();
    EXPECT_EQ(s.name(), "Mission");
    EXPECT_EQ(s.buildIndex(), 1);
    SceneObject* alpha = s.find("Alpha");
    SceneObject* bravo = s.find("Bravo");
    SceneObject* squad = s.find("Squad");
    ASSERT_TRUE(alpha && bravo && squad);
    EXPECT_EQ(alpha->transform().parent(), nullptr);  // no trace of how the scene was cloned
    EXPECT_EQ(s.find("Mission(Clone)"), nullptr);

    // The instance's overrides over the template's values.
    EXPECT_EQ(alpha->transform().position(), (Vector3{5, 0, 0}));
    EXPECT_EQ(alpha->transform().rotation(), Quaternion::euler(0, 90, 0));
    // Alpha and Bravo are instances of one template: Alpha's file entry sets count to 50, Bravo
    // keeps the template's 100, and the label that Alpha does not override stays "rifleman".
    EXPECT_EQ(probeOf(*alpha).count, 50);
    EXPECT_EQ(probeOf(*bravo).count, 100);
    EXPECT_EQ(probeOf(*alpha).label, "rifleman");
    ASSERT_NE(alpha->getComponent<Marker>(), nullptr);  // added: the root had none
    EXPECT_EQ(alpha->getComponent<Marker>()->value, 7);
    // The Marker added to Alpha belongs to that instance alone; it must not reach the template or
    // its other instance.
    EXPECT_EQ(bravo->getComponent<Marker>(), nullptr);
    // Overrides must not break the references: the changed instance and the plain one pass the
    // same checks as a bare clone.
    expectSoldierRefs(*alpha, *library.findTemplate("Bullet"));
    expectSoldierRefs(*bravo, *library.findTemplate("Bullet"));

    // References between top-level objects and into instances land on the live copies.
    Probe& sq = probeOf(*squad);
    ASSERT_EQ(sq.targets.size(), 2u);
    EXPECT_EQ(sq.targets[0].get(), alpha);
    // A reference from one top-level object to a child inside another's template instance, which
    // exists only once that instance is built.
    EXPECT_EQ(sq.targets[1].get(), &bravo->transform().find("Head")->gameObject());
    EXPECT_EQ(sq.peer.get(), &probeOf(*alpha));
    EXPECT_EQ(sq.point.get(), bravo->transform().find("Head/Muzzle"));
    EXPECT_EQ(squad->tag(), "Respawn");
    EXPECT_EQ(squad->layer(), 4);
    SceneObject* hidden = nullptr;
    // Searches objects() by name instead of calling find(), because the object sought is inactive
    // and the list holds it all the same.
    for (auto& o : s.objects()) {
        if (o->name() == "Hidden") hidden = o.get();
    }
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(hidden->transform().localScale(), (Vector3{2, 2, 2}));

    // By build index, at the end of the frame, as the game asks.
    ASSERT_TRUE(SceneManager::loadScene(0));
    // The request made through SceneManager waits for the end of the frame, so the step is what
    // swaps the scenes. The Mission pointers taken above are not used after this.
    world.step();
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    EXPECT_EQ(SceneObject::find("Alpha"), nullptr);
    ASSERT_NE(SceneObject::find("Camera"), nullptr);
    SceneObject* hud = SceneObject::find("Hud");  // a UI screen is a template too
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->layer(), Layers::UI);
    // The value comes from content: a Style left alone has a font size of 12.
    EXPECT_EQ(probeOf(*hud).style.fontSize, 20);
    EXPECT_EQ(probeOf(*hud).style.color, Color::fromBytes(255, 128, 0));
    // Loading through the library takes effect at once, so the active name is checked without
    // another step.
    ASSERT_TRUE(library.loadScene(world.engine(), 1));
    EXPECT_EQ(SceneManager::activeSceneName(), "Mission");
}

TEST(ContentLoading, AFailedLoadKeepsThePreviousScene) {
    TestWorld world;
    // The template's fault is on a child, layer 99 against a limit of 31, and its root has no name
    // of its own, so the error path uses the file's: "Bad/Part". Scene Broken has no mistake but
    // its use of that template.
    TempContent dir({
        {"build.json", R"({"scenes": [{"name": "Good", "file": "scenes/Good.json"},
                                      {"name": "Broken", "file": "scenes/Broken.json"}]})"},
        {"scenes/Good.json", R"({"objects": [{"name": "Keeper"}]})"},
        {"scenes/Broken.json", R"({"objects": [{"name": "X", "template": "Bad"}]})"},
        {"templates/Bad.json", R"({"children": [{"name": "Part", "layer": 99}]})"},
    });
    ContentLibrary library(dir.dir());
    // The template's error comes first with the real cause; the scene then gets one line of its
    // own saying the template has errors, without the layer message again.
    EXPECT_EQ(errorLines(library.load()),
              (std::vector<std::string>{
                  "templates/Bad.json:Bad/Part:layer: unknown layer 99 (a layer name or 0..31)",
                  "scenes/Broken.json:X:template: template 'Bad' has errors"}));
    // Nothing of the failed template stays in the store.
    EXPECT_EQ(library.findTemplate("Bad"), nullptr);
    // The bad layer is on the child only, yet the root must be gone from the store too: a template
    // is kept whole or not at all.
    EXPECT_TRUE(library.templates().objects().empty());

    library.registerScenes(world.engine());
    // An error in one scene does not block another. Good also becomes the scene that must survive
    // the refusals below.
    ASSERT_TRUE(library.loadScene(world.engine(), "Good"));
    // Starts after Good has loaded, so the log holds only the six refusals.
    Log::startCapture();
    EXPECT_FALSE(library.loadScene(world.engine(), "Broken"));
    // Index 1 is Broken again, so its message appears twice in the log. Valid indexes are 0 and 1,
    // which makes the 2 further down the first one past the end.
    EXPECT_FALSE(library.loadScene(world.engine(), 1));
    EXPECT_FALSE(library.loadScene(world.engine(), "scenes/Good.json"));
    EXPECT_FALSE(library.loadScene(world.engine(), "../Good"));
    EXPECT_FALSE(library.loadScene(world.engine(), "Elsewhere"));
    EXPECT_FALSE(library.loadScene(world.engine(), 2));
    // Runs a frame before looking at the scene, so a refused load that had still been queued would
    // show up.
    world.step();
    EXPECT_EQ(world.scene().name(), "Good");
    EXPECT_NE(world.scene().find("Keeper"), nullptr);
    EXPECT_EQ(Log::lines(),
              (std::vector<std::string>{
                  "error: scene 'Broken' has content errors and was not loaded",
                  "error: scene 'Broken' has content errors and was not loaded",
                  "error: 'scenes/Good.json' is not a scene name: scenes load by their name in "
                  "build.json",
                  "error: '../Good' is not a scene name: scenes load by their name in build.json",
                  "error: scene 'Elsewhere' is not in build.json",
                  "error: no scene at build index 2",
              }));
}

// A scene read again from its file: what the file says now, errors and all, without touching
// the errors load() found.
TEST(ContentLoading, AReloadedSceneIsWhatItsFileSaysNow) {
    TestWorld world;
    TempContent dir({
        {"build.json", R"({"scenes": [{"name": "Field", "file": "scenes/Field.json"}]})"},
        {"scenes/Field.json", R"({"objects": [{"name": "Before"}]})"},
    });
    const std::string file = dir.dir() + "/scenes/Field.json";
    ContentLibrary library(dir.dir());
    ASSERT_TRUE(library.load().empty());
    library.registerScenes(world.engine());

    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before reloadScene() reads it. Keeping the stream in a variable would leave the text in its
    // buffer.
    std::ofstream(file) << R"({"objects": [{"name": "After"}]})";
    EXPECT_TRUE(library.reloadScene("Field").empty());
    // Reloading refreshes what the library holds for the scene; this load is what builds it in the
    // world.
    ASSERT_TRUE(library.loadScene(world.engine(), "Field"));
    world.step();
    EXPECT_EQ(world.scene().find("Before"), nullptr);
    EXPECT_NE(world.scene().find("After"), nullptr);

    // Dropping a scene takes its readiness away, and only a later reload without errors brings it
    // back. The result tells whether the name was known.
    EXPECT_TRUE(library.dropScene("Field"));
    EXPECT_FALSE(library.sceneReady("Field"));
    EXPECT_FALSE(library.dropScene("Elsewhere"));

    std::ofstream(file) << R"({"objects": [{"name": "Bad", "layer": 99}]})";
    // The errors of a reload are returned to the caller and kept out of errors(), which still
    // shows the clean first load.
    EXPECT_EQ(errorLines(library.reloadScene("Field")),
              std::vector<std::string>{
                  "scenes/Field.json:Bad:layer: unknown layer 99 (a layer name or 0..31)"});
    EXPECT_FALSE(library.sceneReady("Field"));
    EXPECT_TRUE(library.errors().empty());
    // No file belongs to an unknown name, so this message has no path in front.
    EXPECT_EQ(errorLines(library.reloadScene("Elsewhere")),
              std::vector<std::string>{"scene 'Elsewhere' is not in build.json"});

    // A failed reload is not final: once the file is right again, the next one makes the scene
    // ready without another load().
    std::ofstream(file) << R"({"objects": [{"name": "Mended"}]})";
    EXPECT_TRUE(library.reloadScene("Field").empty());
    EXPECT_TRUE(library.sceneReady("Field"));
}

TEST(ContentLoading, CheckContentPrintsEveryErrorAndFailsOnAny) {
    // Success is reported on stdout and content errors on stderr, so each half of the test
    // captures the stream it expects.
    testing::internal::CaptureStdout();
    EXPECT_EQ(runCheckContent(kBasic), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              kBasic + ": 2 scenes in the build list, no errors\n");

    // Unlisted.json is not in build.json but its error must be printed too, so the check covers
    // more than the build list. Two errors still give 1: the result is a status, not a count.
    TempContent dir({
        {"build.json", R"({"scenes": [{"name": "A", "file": "scenes/A.json"}]})"},
        {"scenes/A.json", R"({"objects": [{"name": "P", "layer": "Lava"}]})"},
        {"scenes/Unlisted.json", R"({"objects": [{"name": "Q", "components": [{"type": "No"}]}]})"},
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(runCheckContent(dir.dir()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "scenes/A.json:P:layer: unknown layer \"Lava\" (a layer name or 0..31)\n"
              "scenes/Unlisted.json:Q:components[0]: unknown component type 'No'\n"
              "2 content errors in " +
                  dir.dir() + "\n");
}

namespace {
struct ClipKey {
    float time = 0;
    float value = 0;
    template <class V>
    void describe(V& v) {
        v("time", time);
        v("value", value);
    }
};
// A file without keys leaves the list empty, which is how the reader callback below recognises a
// clip it has to refuse.
struct ClipFile {
    float length = 0;
    std::vector<ClipKey> keys;
    template <class V>
    void describe(V& v) {
        v("length", length);
        v("keys", keys);
    }
};
}  // namespace

TEST(ContentLoading, AssetFoldersAreReadBeforeTheScenesThatNameThem) {
    // Shared by both callbacks: the folder reader fills it and the type lookup reads it when a
    // scene names a clip. Both hold it by reference, so it has to outlive their registrations.
    std::map<std::string, std::shared_ptr<FakeClip>> clips;
    AssetLibrary::registerFolder<ClipFile>(
        "anims", [&](const std::string& name, ClipFile& data, ContentReport& report) {
            // A rule that field types cannot express. The error goes through the file's own
            // report, which puts "anims/empty.json" in front, and the return keeps the clip out of
            // the map.
            if (data.keys.empty()) {
                report.error("", "keys", "a clip needs keys");
                return;
            }
            clips[name] = std::make_shared<FakeClip>(FakeClip{name, data.length});
        });
    AssetLibrary::registerType<FakeClip>("clip", [&](const std::string& name) {
        auto it = clips.find(name);
        // Null means the name is unknown, and the loader turns it into the "unknown clip" error at
        // the field that used it.
        return it == clips.end() ? nullptr : it->second;
    });
    // walk is sound, empty breaks the callback's rule, and bad has a wrong type and an unknown
    // field. Object P names the good clip and Q the bad one, so only Q may give a scene error.
    TempContent dir({
        {"build.json", R"({"scenes": [{"name": "A", "file": "scenes/A.json"}]})"},
        {"anims/walk.json", R"({"length": 1.5, "keys": [{"time": 0}, {"time": 1.5, "value": 2}]})"},
        {"anims/empty.json", R"({"length": 1})"},
        {"anims/bad.json", R"({"length": "long", "keys": [{"time": 0, "val": 1}]})"},
        {"scenes/A.json", R"({"objects": [{"name": "P", "components": [
                                {"type": "Probe", "clip": "walk"}]},
                             {"name": "Q", "components": [{"type": "Probe", "clip": "bad"}]}]})"},
    });
    ContentLibrary library(dir.dir());
    // Folder errors come before scene errors, with bad.json ahead of empty.json. Both faults of
    // bad.json are listed, so reading goes on after the first.
    EXPECT_EQ(errorLines(library.load()),
              (std::vector<std::string>{
                  R"(anims/bad.json:length: expected a number, got "long")",
                  "anims/bad.json:keys[0].val: unknown field",
                  "anims/empty.json:keys: a clip needs keys",
                  R"(scenes/A.json:Q:Probe.clip: unknown clip "bad")",
              }));
    // Only walk was stored: empty was turned away by the callback, and bad had field errors.
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_FLOAT_EQ(clips.at("walk")->length, 1.5f);
    // The registrations are global and their callbacks refer to the local map, so they are removed
    // before it goes out of scope and before another test loads content.
    AssetLibrary::unregisterFolder("anims");
    AssetLibrary::unregisterType(typeid(FakeClip));
}

// A scene is read from its file when it loads; a file that broke after it was checked builds
// nothing at all (not the objects before the bad one) and the scene is no longer ready.
TEST(ContentLoading, AFileBrokenAfterItsCheckBuildsNothing) {
    TestWorld world;
    TempContent dir({
        {"build.json", R"({"scenes": [{"name": "Field", "file": "scenes/Field.json"}]})"},
        {"scenes/Field.json", R"({"objects": [{"name": "Before"}]})"},
    });
    ContentLibrary library(dir.dir());
    // The first check must pass, so that the scene counts as ready when its file is replaced
    // below.
    ASSERT_TRUE(library.load().empty());
    library.registerScenes(world.engine());

    // The fault is in the second object, after a sound one with a child, so a loader that built
    // objects as it read them would leave Good and Kid behind.
    std::ofstream(dir.dir() + "/scenes/Field.json")
        << R"({"objects": [{"name": "Good", "children": [{"name": "Kid"}]},
                           {"name": "Bad", "layer": 99}]})";
    // Goes straight to the engine instead of through library.loadScene(), so the file is read
    // again by the scene's registered builder and the fault is found at that point.
    world.engine().loadSceneNow("Field");
    world.step();
    // "Before" was in the text that passed the check; finding it would mean the scene was built
    // from that older reading.
    EXPECT_EQ(world.scene().find("Before"), nullptr);
    EXPECT_EQ(world.scene().find("Good"), nullptr);
    EXPECT_EQ(world.scene().find("Good/Kid"), nullptr);
    EXPECT_EQ(world.scene().find("Bad"), nullptr);
    // Nothing but the failed build has happened since load() succeeded, so it is the build that
    // withdrew the readiness.
    EXPECT_FALSE(library.sceneReady("Field"));
}
