// The node-graph path finder on small walled layouts, the walker that follows its paths, and
// the tap orders that send the walker.
#include "enemies/Actor.h"
#include "enemies/CameraControl.h"
#include "enemies/NodeControl.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PrimitiveColliders.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Input is process-wide: every world here starts and ends with nothing held.
struct CleanInput {
    CleanInput() { Input::state().reset(); }
    ~CleanInput() { Input::state().reset(); }
};

using PathResult = std::optional<std::vector<Vector3>>;

constexpr float kY = 1;  // every point and ray runs one unit above the floor
constexpr Vector3 kStart{0, kY, 0};
constexpr Vector3 kTarget{20, kY, 0};

Vector3 at(float x, float z) {
    return {x, kY, z};
}

// A solid block spanning [x0, x1] × [z0, z1], four units tall round the ray height.
void block(TestWorld& world, float x0, float x1, float z0, float z1) {
    SceneObject& w = world.spawn("Wall");
    w.transform().setPosition({(x0 + x1) / 2, kY, (z0 + z1) / 2});
    w.addComponent<BoxCollider>().size = {x1 - x0, 4, z1 - z0};
}

SceneObject& node(TestWorld& world, Vector3 p, const char* name = "Node") {
    SceneObject& n = world.spawn(name);
    n.setTag("Node");
    n.transform().setPosition(p);
    return n;
}

struct Finder {
    TestWorld& world;
    NodeControl* control = nullptr;
    explicit Finder(TestWorld& w) : world(w) {
        SceneObject& o = world.spawn("Finder");
        o.transform().setPosition({0, -50, 0});
        control = &o.addComponent<NodeControl>();
        control->nodeTag = "Node";
    }
    PathResult path(Vector3 s, Vector3 t) {
        world.step();  // colliders into the physics world
        return control->Path(s, t);
    }
};

void expectPath(const PathResult& got, const std::vector<Vector3>& want) {
    ASSERT_TRUE(got.has_value()) << "no route";
    ASSERT_EQ(got->size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE((*got)[i] == want[i])
            << "point " << i << ": (" << (*got)[i].x << ", " << (*got)[i].z << ") instead of ("
            << want[i].x << ", " << want[i].z << ")";
}

TEST(NodeControlPath, DirectViewAndTheShortfallBeforeTheTarget) {
    {
        SCOPED_TRACE("a post 0.4 before the target stands in the untested last 0.7");
        TestWorld world;
        Finder f(world);
        block(world, 19.5f, 19.7f, -0.1f, 0.1f);
        node(world, at(10, 5));
        expectPath(f.path(kStart, kTarget), {kStart, kTarget});
    }
    {
        SCOPED_TRACE("the same post 1 unit before the target blocks the view");
        TestWorld world;
        Finder f(world);
        block(world, 18.9f, 19.1f, -0.1f, 0.1f);
        node(world, at(10, 5));
        expectPath(f.path(kStart, kTarget), {kStart, at(10, 5), kTarget});
    }
    {
        SCOPED_TRACE("start within 0.7 of the target: the whole distance is tested");
        TestWorld world;
        Finder f(world);
        block(world, 0.25f, 0.35f, -1, 1);
        EXPECT_FALSE(f.path(kStart, at(0.6f, 0)).has_value());
    }
    {
        SCOPED_TRACE("start equals target");
        TestWorld world;
        Finder f(world);
        block(world, 5, 6, -1, 1);
        expectPath(f.path(at(3, 3), at(3, 3)), {at(3, 3), at(3, 3)});
    }
}

TEST(NodeControlPath, NoRoute) {
    {
        SCOPED_TRACE("no nodes at all behind a wall");
        TestWorld world;
        Finder f(world);
        block(world, 9, 11, -50, 50);
        EXPECT_FALSE(f.path(kStart, kTarget).has_value());
    }
    {
        SCOPED_TRACE("nodes, but none the start can see");
        TestWorld world;
        Finder f(world);
        block(world, 9, 11, -50, 50);
        node(world, at(15, 5));
        node(world, at(15, -5));
        EXPECT_FALSE(f.path(kStart, kTarget).has_value());
    }
    {
        SCOPED_TRACE("a node the start sees, which sees nothing of the target");
        TestWorld world;
        Finder f(world);
        block(world, 9, 11, -50, 50);
        node(world, at(5, 5));
        EXPECT_FALSE(f.path(kStart, kTarget).has_value());
    }
}

TEST(NodeControlPath, ARouteRoundAWallThroughTheNodeThatSeesBothSides) {
    TestWorld world;
    Finder f(world);
    block(world, 9, 11, -5, 5);
    node(world, at(5, 3));   // the start sees it, the wall hides the target from it
    node(world, at(10, 8));  // past the wall's end: sees both
    expectPath(f.path(kStart, kTarget), {kStart, at(10, 8), kTarget});
}

TEST(NodeControlPath, TieBreaksBetweenTwoSingleNodeRoutes) {
    struct Case {
        const char* name;
        Vector3 first, second;
        Vector3 expected;
    };
    const Case cases[] = {
        {"smaller score listed first", at(10, 7), at(10, -9), at(10, 7)},
        {"smaller score listed second", at(10, -9), at(10, 7), at(10, 7)},
        {"equal scores: the first in lookup order", at(10, 8), at(10, -8), at(10, 8)},
        {"equal scores, the other order", at(10, -8), at(10, 8), at(10, -8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        Finder f(world);
        block(world, 9, 11, -5, 5);
        node(world, c.first);
        node(world, c.second);
        expectPath(f.path(kStart, kTarget), {kStart, c.expected, kTarget});
    }
}

// A wall along x = 10 with a two-unit tunnel through it at z 8..10, and the wall's lower part
// ending at z = -lowEnd. A and B sit at either mouth of the tunnel: neither sees round to the
// far side, so A-B is a two-node route (scores 27.04 each, 54.08 together). N stands beyond the
// lower end and sees both sides: a one-node route scoring 2·sqrt(100 + z²).
struct TunnelCase {
    const char* name;
    float lowEnd;
    float nodeZ;
    bool viaTunnel;
};

TEST(NodeControlPath, TwoNodesWinOnlyWhenTheirScoresAddUpToLess) {
    const TunnelCase cases[] = {
        {"N at z -20 scores 44.7: the single node wins", 15, -20, false},
        {"N at z -30 scores 63.2: the tunnel wins", 25, -30, true},
    };
    for (const TunnelCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        Finder f(world);
        block(world, 9, 11, -c.lowEnd, 8);
        block(world, 9, 11, 10, 100);
        const Vector3 a = at(8, 9), b = at(12, 9), n = at(10, c.nodeZ);
        node(world, n, "N");
        node(world, b, "B");  // listed before A: the search still walks A then B
        node(world, a, "A");
        if (c.viaTunnel)
            expectPath(f.path(kStart, kTarget), {kStart, a, b, kTarget});
        else
            expectPath(f.path(kStart, kTarget), {kStart, n, kTarget});
    }
}

TEST(NodeControlPath, ANodeIsLinkedToTheTargetOnlyWhenTheTargetSeesIt) {
    // Rays leave a solid block from inside without meeting it. The start and N stand inside a
    // hollow-free block R with a wall between the start and the target: from N the target is
    // in view, from the target N is hidden behind R's face.
    for (bool room : {false, true}) {
        SCOPED_TRACE(room ? "inside the block: not linked" : "in the open: linked");
        TestWorld world;
        Finder f(world);
        if (room) block(world, -5, 8, -10, 10);
        block(world, 3, 4, -2, 2);  // between the start and the target
        const Vector3 n = at(2, 6);
        node(world, n);
        const PathResult p = f.path(kStart, kTarget);
        if (room)
            EXPECT_FALSE(p.has_value());
        else
            expectPath(p, {kStart, n, kTarget});
    }
}

// ---- the walker -------------------------------------------------------------------------------

struct Walker {
    CleanInput clean;
    TestWorld world;
    SceneObject* body = nullptr;
    Actor* actor = nullptr;
    Walker() {
        body = &world.spawn("Soldier");
        body->transform().setPosition(kStart);
        body->addComponent<NodeControl>().nodeTag = "Node";
        actor = &body->addComponent<Actor>();
        world.step();
    }
    Vector3 pos() const { return body->transform().position(); }
};

TEST(ActorWalk, OrdersAreTakenOnlyTwoSecondsApart) {
    Walker w;
    w.actor->MoveOrder(at(5, 0));  // at 0.02 s of game time: too early
    EXPECT_EQ(w.actor->state, Actor::State::IDLE);
    w.world.run(2.0f);
    w.actor->MoveOrder(at(5, 0));
    EXPECT_EQ(w.actor->state, Actor::State::MOVING);
    w.world.run(0.5f);
    w.actor->MoveOrder(at(-5, 0));  // within 2 s of the accepted one: dropped
    EXPECT_TRUE(w.actor->m_target == at(5, 0));
    w.world.run(2.0f);
    EXPECT_NEAR(w.pos().x, 5, 0.1f);
    EXPECT_EQ(w.actor->state, Actor::State::IDLE);
}

TEST(ActorWalk, WalksThePathPointByPointAndStopsOnTheTarget) {
    Walker w;
    block(w.world, 9, 11, -5, 5);
    node(w.world, at(10, 8));
    w.world.run(2.1f);
    w.actor->MoveOrder(kTarget);
    ASSERT_TRUE(w.actor->path.has_value());
    ASSERT_EQ(w.actor->path->size(), 3u);
    // Straight for the corner node first: it never steps into the wall's x span below z 5.
    bool turnedAtNode = false;
    for (int i = 0; i < 400 && w.actor->state == Actor::State::MOVING; ++i) {
        w.world.step();
        const Vector3 p = w.pos();
        EXPECT_FALSE(p.x > 9 && p.x < 11 && p.z < 5) << "walked into the wall at " << p.x;
        if (std::abs(p.x - 10) < 0.2f && std::abs(p.z - 8) < 0.2f) turnedAtNode = true;
    }
    EXPECT_TRUE(turnedAtNode);
    EXPECT_EQ(w.actor->state, Actor::State::IDLE);
    EXPECT_NEAR(w.pos().x, kTarget.x, 0.1f);
    EXPECT_NEAR(w.pos().z, kTarget.z, 0.1f);
    // The walker faces where it went, level.
    EXPECT_NEAR(w.body->transform().eulerAngles().x, 0, 1e-3f);
    EXPECT_TRUE(Actor::IS_MOVING);  // cleared by the next step, not the one that stopped
    w.world.step();
    EXPECT_FALSE(Actor::IS_MOVING);
}

TEST(ActorWalk, ReplansOnceASecondAndWalksOffWhenARouteOpens) {
    Walker w;
    block(w.world, 9, 11, -50, 50);
    w.world.run(2.1f);
    w.actor->MoveOrder(kTarget);
    EXPECT_FALSE(w.actor->path.has_value());
    w.world.run(1.5f);
    EXPECT_EQ(w.actor->state, Actor::State::MOVING);  // no route: waits in place
    EXPECT_NEAR(w.pos().x, 0, 1e-4f);
    // A gap opens the wall's sight line through a node.
    SceneObject* wall = w.world.liveNamed("Wall").front();
    w.world.scene().destroy(*wall);
    block(w.world, 9, 11, -50, 5);
    block(w.world, 9, 11, 11, 50);
    node(w.world, at(10, 8));
    const float before = w.actor->checkTime;
    w.world.run(1.1f);  // the next plan finds the route
    EXPECT_GT(w.actor->checkTime, before);
    ASSERT_TRUE(w.actor->path.has_value());
    EXPECT_EQ(w.actor->path->size(), 3u);
    EXPECT_GT(w.pos().z, 0.1f);  // on its way to the gap
}

TEST(ActorWalk, APlanStartsAtTheWalkersOwnPosition) {
    Walker w;
    block(w.world, 9, 11, -5, 5);
    node(w.world, at(10, 8));
    w.world.run(2.1f);
    w.actor->MoveOrder(kTarget);
    w.world.run(1.5f);  // one re-plan on the way
    ASSERT_TRUE(w.actor->path.has_value());
    const Vector3 planFrom = w.actor->path->front();
    EXPECT_GT(planFrom.x, 0.5f);  // not the order's start any more
    EXPECT_TRUE(w.actor->path->back() == kTarget);
}

// ---- tap orders -------------------------------------------------------------------------------

TEST(CameraControlOrders, OneOrderPerReleaseOnTheFloorOnly) {
    CleanInput clean;
    TestWorld world;
    ScriptedInput& input = installScriptedInput(world.engine());
    SceneObject& floor = world.spawn("Floor");
    floor.setTag("Floor");
    floor.addComponent<BoxCollider>().size = {100, 1, 100};
    floor.transform().setPosition({0, -0.5f, 0});
    SceneObject& roof = world.spawn("Crate");
    roof.addComponent<BoxCollider>().size = {4, 1, 4};
    roof.transform().setPosition({-20, 1, 0});

    SceneObject& cam = world.spawn("Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    cam.transform().setPosition({0, 40, 0});
    cam.transform().setEulerAngles({90, 0, 0});  // straight down, +z up the screen

    SceneObject& soldier = world.spawn("Soldier");
    soldier.transform().setPosition({0, 1, 0});
    soldier.addComponent<NodeControl>().nodeTag = "Node";
    Actor& actor = soldier.addComponent<Actor>();
    SceneObject& orders = world.spawn("Orders");
    CameraControl& control = orders.addComponent<CameraControl>();
    control.actor = &soldier;
    control.floorTag = "Floor";
    world.run(2.1f);
    ASSERT_EQ(control.actorScript.get(), &actor);

    const Camera* c = cam.getComponent<Camera>();
    auto screenOf = [&](Vector3 p) {
        const Vector3 s = c->worldToScreenPoint(p);
        return Vector2{s.x, static_cast<float>(c->pixelRect().height) - s.y};  // window y down
    };
    // Pressed and held: nothing yet; released: one order at the floor point, the actor's height.
    input.mouseDown(0, screenOf({10, 0, 5}));
    world.step(3);
    EXPECT_EQ(actor.state, Actor::State::IDLE);
    input.mouseUp(0);
    world.step();
    EXPECT_EQ(actor.state, Actor::State::MOVING);
    EXPECT_NEAR(actor.m_target.x, 10, 0.05f);
    EXPECT_NEAR(actor.m_target.z, 5, 0.05f);
    EXPECT_NEAR(actor.m_target.y, 1, 1e-4f);
    world.run(3.0f);

    // A click on the crate is no order, and a finger's tap is one like a click.
    input.click(screenOf({-20, 1.5f, 0}));
    world.step(2);
    EXPECT_NEAR(actor.m_target.x, 10, 0.05f);
    input.touchDown(1, screenOf({-5, 0, -5}));
    world.step();
    input.touchUp(1, screenOf({-5, 0, -5}));
    world.step(2);
    EXPECT_NEAR(actor.m_target.x, -5, 0.05f);
    EXPECT_NEAR(actor.m_target.z, -5, 0.05f);
}

}  // namespace
