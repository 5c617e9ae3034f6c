// Colliders, ray casts, box overlaps and contacts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/TestSupport.h"

using namespace platform;

namespace {

// Builds a small world of box colliders for one test and puts questions to it through
// PhysicsWorld, turning hits into object names so that expectations read as text. MakeBox places
// the boxes, RayHitName and OverlapNames ask, and tests that need points, normals or distances
// call physics directly. GoogleTest makes a fresh fixture for each test, so no collider carries
// over and creation order starts anew, which matters where a result depends on that order.
class PhysicsQueries : public ::testing::Test {
protected:
    SceneObject* MakeBox(const char* name, const Vector3& position, const Vector3& euler = Vector3(0.0f),
                         const Vector3& scale = Vector3(1.0f), std::string_view layer = "Default",
                         SceneObject* parent = nullptr) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->SetLocalPosition(position);
        o->SetLocalEulerAngles(euler);
        o->SetLocalScale(scale);
        o->SetLayer(layer);
        o->AddComponent<BoxCollider>();
        return o;
    }

    // Name of the object the ray hits first, or "" for a miss.
    std::string RayHitName(const Vector3& origin, const Vector3& direction, LayerMask mask = Layers::Everything,
                           float maxDistance = PhysicsWorld::kUnlimited) {
        RaycastHit hit;
        if (!physics.Raycast(origin, direction, mask, hit, maxDistance)) return "";
        return hit.object->Name();
    }

    std::vector<std::string> OverlapNames(const Vector3& center, const Vector3& half, const Vector3& euler,
                                          LayerMask mask = Layers::Everything) {
        std::vector<BoxCollider*> found;
        // The Euler angles are in degrees and become a quaternion here. The names keep the order
        // in which OverlapBox filled the vector, so comparing whole vectors checks order and
        // duplicates as well as membership.
        physics.OverlapBox(center, half, EulerToQuaternion(euler), mask, found);
        std::vector<std::string> names;
        for (BoxCollider* c : found) names.push_back(c->GetSceneObject().Name());
        return names;
    }

    Scene scene;
    // Members are initialised in declaration order, so scene has to stay above this line: the
    // reference is bound to a module that the scene has just added.
    PhysicsWorld& physics = scene.AddModule<PhysicsWorld>();
};

// --- Ray casts -------------------------------------------------------------------------------------

TEST_F(PhysicsQueries, RayHitsEachFaceOfRotatedScaledBoxExactlyInLocalFrame) {
    SceneObject* box = MakeBox("Box", {3.0f, 1.0f, -2.0f}, {25.0f, 40.0f, 15.0f}, {2.0f, 0.5f, 3.0f});
    struct Face {
        const char* name;
        Vector3 localPoint;  // on the face, off its centre
        Vector3 localNormal;
    };
    // Each point has plus or minus 0.5 on its face's axis, the surface of a unit box, and two
    // unequal coordinates on the other axes, so a swapped axis or sign shows up.
    const Face faces[] = {
        {"+x", {0.5f, 0.31f, -0.22f}, {1, 0, 0}},  {"-x", {-0.5f, -0.17f, 0.41f}, {-1, 0, 0}},
        {"+y", {0.27f, 0.5f, 0.33f}, {0, 1, 0}},   {"-y", {-0.44f, -0.5f, -0.08f}, {0, -1, 0}},
        {"+z", {0.12f, -0.36f, 0.5f}, {0, 0, 1}},  {"-z", {-0.29f, 0.45f, -0.5f}, {0, 0, -1}},
    };
    // From almost straight on to grazing (84 degrees off the normal), where float ray casts drift most.
    const float slants[] = {0.3f, 3.0f, 10.0f};
    for (const Face& face : faces) {
        for (float slant : slants) {
            const Vector3 target = box->TransformPoint(face.localPoint);
            const Vector3 normal = box->TransformDirection(face.localNormal);
            const Vector3 tangent = glm::normalize(glm::cross(normal, Vector3(0.3f, 0.8f, -0.5f)));
            // The slant is the tangent of the angle off the normal: 3 moves the origin 6 units
            // sideways for 2 units out, about 72 degrees and 6.32 units from the target. The box
            // is convex and lies wholly behind the face's plane, so the target is the first point
            // the ray can meet.
            const Vector3 origin = target + normal * 2.0f + tangent * (2.0f * slant);
            const std::string what = std::string(face.name) + " slant " + std::to_string(slant);

            RaycastHit hit;
            ASSERT_TRUE(physics.Raycast(origin, target - origin, Layers::Everything, hit)) << what;
            EXPECT_EQ(hit.object, box) << what;
            ExpectNear(box->InverseTransformPoint(hit.point), face.localPoint, 1e-4f, what);
            ExpectNear(hit.normal, normal, 1e-5f, what);
            // The direction passed in is not normalised, yet the distance has to come back in
            // world units: about 20.1 for slant 10, not 1.
            EXPECT_NEAR(hit.distance, glm::length(target - origin), 1e-4f) << what;
        }
    }
}

TEST_F(PhysicsQueries, RayTakesNearestColliderOnMaskWithinDistance) {
    // Front reaches from z = 4.5 to 5.5 and Back, four units wide, from 8 to 12. The ray along +z
    // meets both, so the mask and the distance limit alone decide the answer.
    MakeBox("Front", {0, 0, 5}, {}, Vector3(1.0f), "Touch");
    MakeBox("Back", {0, 0, 10}, {}, Vector3(4.0f), "Panel");
    const Vector3 origin(0, 0, 0), forward(0, 0, 1);
    struct Case {
        LayerMask mask;
        float maxDistance;
        const char* expected;
    };
    const Case cases[] = {
        {Layers::Mask({"Touch"}), PhysicsWorld::kUnlimited, "Front"},
        {Layers::Mask({"Panel"}), PhysicsWorld::kUnlimited, "Back"},
        {Layers::Mask({"Touch", "Panel"}), PhysicsWorld::kUnlimited, "Front"},
        {Layers::Mask({"Block"}), PhysicsWorld::kUnlimited, ""},
        {0, PhysicsWorld::kUnlimited, ""},
        {Layers::Everything, 4.4f, ""},       // front face at 4.5
        {Layers::Everything, 4.5f, "Front"},  // a hit exactly at the limit counts
        {Layers::Mask({"Panel"}), 7.9f, ""},  // back face at 8
    };
    for (const Case& c : cases)
        EXPECT_EQ(RayHitName(origin, forward, c.mask, c.maxDistance), c.expected)
            << "mask " << c.mask << " max " << c.maxDistance;
}

TEST_F(PhysicsQueries, RayHitsAFlatPanelOfZeroThickness) {
    // The scale stretches the flat size to 20 by 20 units, from -10 to 10 in x and z, and leaves y
    // at zero. Entry and exit are then at the same distance, so a ray cast that wants a positive
    // depth inside the box would miss it.
    SceneObject* panel = MakeBox("Panel", {0, 0, 0}, {}, {20, 1, 20}, "Panel");
    panel->GetComponent<BoxCollider>()->SetSize({1, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({-30, 40, 25}, Vector3(2.3f, 0, -1.7f) - Vector3(-30, 40, 25),
                                Layers::Mask({"Panel"}), hit));
    ExpectNear(hit.point, {2.3f, 0, -1.7f}, 1e-4f, "ground point");
    ExpectNear(hit.normal, {0, 1, 0}, 1e-6f, "normal faces the ray");
    EXPECT_EQ(RayHitName({0, -5, 0}, {0.1f, 1, 0}), "Panel") << "from below";
    EXPECT_EQ(RayHitName({11, 5, 0}, {0, -1, 0}), "") << "beside it";
}

TEST_F(PhysicsQueries, RayStartingInsideBoxPassesOutOfIt) {
    MakeBox("Around", {0, 0, 0}, {}, Vector3(4.0f));
    MakeBox("Beyond", {0, 0, 5});
    RaycastHit hit;
    // The origin is in the middle of Around, which reaches from -2 to 2. The face where the ray
    // leaves it at z = 2 is no hit, so the first one is the near face of Beyond at 4.5.
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, Layers::Everything, hit));
    EXPECT_EQ(hit.object->Name(), "Beyond");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
}

TEST_F(PhysicsQueries, RayOnSharedEdgeOfTwoBoxesHitsTheOneCreatedFirst) {
    // Left covers x from -1 to 0 and Right from 0 to 1, so the ray down x = 0 meets both top faces
    // at distance 4.5. The tie goes to the collider created first, which keeps the answer
    // repeatable.
    MakeBox("Left", {-0.5f, 0, 0});
    MakeBox("Right", {0.5f, 0, 0});
    EXPECT_EQ(RayHitName({0, 5, 0}, {0, -1, 0}), "Left");
}

// No frame runs in this test, so each query has to work from the current state of the objects. The
// first three changes are undone before the next one, otherwise a later miss could come from an
// earlier change.
TEST_F(PhysicsQueries, QueriesSeeChangesAtOnceWithoutAFrame) {
    SceneObject* box = MakeBox("Box", {0, 0, 5}, {}, Vector3(1.0f), "Touch");
    const LayerMask touch = Layers::Mask({"Touch"});
    const Vector3 origin(0, 0, 0), forward(0, 0, 1);
    ASSERT_EQ(RayHitName(origin, forward, touch), "Box");

    box->SetActive(false);
    EXPECT_EQ(RayHitName(origin, forward, touch), "") << "deactivated";
    box->SetActive(true);
    EXPECT_EQ(RayHitName(origin, forward, touch), "Box") << "reactivated";

    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(RayHitName(origin, forward, touch), "") << "collider disabled";
    box->GetComponent<BoxCollider>()->SetEnabled(true);

    box->SetLayer("Select");
    EXPECT_EQ(RayHitName(origin, forward, touch), "") << "moved to another layer";
    box->SetLayer("Touch");

    box->SetPosition({3, 0, 5});
    EXPECT_EQ(RayHitName(origin, forward, touch), "") << "moved away";
    EXPECT_EQ(RayHitName({3, 0, 0}, forward, touch), "Box") << "moved there";

    box->GetComponent<BoxCollider>()->SetSize({8, 1, 1});
    EXPECT_EQ(RayHitName(origin, forward, touch), "Box") << "grown back over the ray";
}

TEST_F(PhysicsQueries, ColliderFollowsParentMoves) {
    SceneObject* parent = scene.CreateObject("Group");
    SceneObject* child = MakeBox("Child", {2, 0, 0}, {}, Vector3(1.0f), "Default", parent);
    // The turn carries the child's offset of 2 to z = 10 - 2 = 8, so its near face is at 7.5. Only
    // the parent moves after the collider is made, so the collider must take its place from its
    // parent as well as from its own object.
    parent->SetPosition({0, 0, 10});
    parent->SetEulerAngles({0, 90, 0});  // the child's offset +x now points along -z
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, Layers::Everything, hit));
    EXPECT_EQ(hit.object, child);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
}

TEST_F(PhysicsQueries, CopiesOfTemplatesCollideAndTemplatesDoNot) {
    SceneObject* prefab = scene.CreateTemplate("Block");
    // A template keeps its collider out of the world, hence the count of 0 below. The size of 2 is
    // there to be copied: the copy's near face at z = 5 - 1 = 4 shows that Instantiate carried it
    // over.
    prefab->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    EXPECT_EQ(physics.ColliderCount(), 0);
    SceneObject* copy = scene.Instantiate(*prefab);
    copy->SetPosition({0, 0, 5});
    EXPECT_EQ(physics.ColliderCount(), 1);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, Layers::Everything, hit));
    EXPECT_EQ(hit.object, copy);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
}

TEST_F(PhysicsQueries, DestroyedObjectLeavesQueriesAtOnce) {
    SceneObject* box = MakeBox("Box", {0, 0, 5});
    MakeBox("Child", {0, 0, 8})->SetParent(box);
    scene.Destroy(box);
    EXPECT_EQ(RayHitName({0, 0, 0}, {0, 0, 1}), "") << "neither the object nor its child is hit";
    EXPECT_EQ(OverlapNames({0, 0, 8}, Vector3(0.5f), Vector3(0.0f)), std::vector<std::string>{});
    EXPECT_EQ(physics.ColliderCount(), 0);
    scene.RunFrame();
    EXPECT_TRUE(scene.Roots().empty());
}

// --- Box overlaps ----------------------------------------------------------------------------------

TEST_F(PhysicsQueries, BoxOverlapCountsPenetrationNotTouching) {
    MakeBox("Unit", {0, 0, 0});
    MakeBox("Turned", {10, 0, 0}, {0, 30, 0});
    MakeBox("Long", {-10, 0, 0}, {0, 0, 0}, {3, 1, 1});
    struct Case {
        const char* what;
        Vector3 center, half, euler;
        bool overlaps;
    };
    // On one axis boxes overlap when their centres are closer than the sum of their half widths. A
    // unit box turned 30 degrees has half width 0.5 * (cos 30 + sin 30) = 0.683 along x, so at 1.1
    // it reaches in to 0.417, past the face at 0.5, and at 1.2 only to 0.517. At (1.15, 1.15) the
    // gap shows only along the diagonal: 1.626 - 0.707 - 0.5 = 0.419.
    const Case cases[] = {
        {"face to face with a 0.05 gap", {1.05f, 0, 0}, Vector3(0.5f), {}, false},
        {"face to face, touching", {1.0f, 0, 0}, Vector3(0.5f), {}, false},
        {"edge to edge, touching", {1.0f, 1.0f, 0}, Vector3(0.5f), {}, false},
        {"0.05 into a corner on all three axes", {0.95f, 0.95f, 0.95f}, Vector3(0.5f), {}, true},
        {"0.05 into two axes, touching on the third", {0.95f, 0.95f, 1.0f}, Vector3(0.5f), {}, false},
        {"placement box beside a block", {1.0f, 0, 0}, Vector3(0.45f), {}, false},
        {"placement box on a block", {0.0f, 0, 0}, Vector3(0.45f), {}, true},
        {"box turned 30 degrees about y, corner inside", {1.1f, 0, 0}, Vector3(0.5f), {0, 30, 0}, true},
        {"box turned 30 degrees about y, corner outside", {1.2f, 0, 0}, Vector3(0.5f), {0, 30, 0}, false},
        {"turned 45 degrees, bounds overlap, boxes do not", {1.15f, 0, 1.15f}, Vector3(0.5f), {0, 45, 0}, false},
        {"turned 45 degrees, edge 0.08 into the corner", {0.8f, 0, 0.8f}, Vector3(0.5f), {0, 45, 0}, true},
        {"line of zero width through the box", {0, 0, -20}, {0, 0, 40}, {}, true},
        {"line of zero width past the box", {0.6f, 0, -20}, {0, 0, 40}, {}, false},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> expected = c.overlaps ? std::vector<std::string>{"Unit"}
                                                             : std::vector<std::string>{};
        EXPECT_EQ(OverlapNames(c.center, c.half, c.euler), expected) << c.what;
        EXPECT_EQ(physics.CheckBox(c.center, c.half, EulerToQuaternion(c.euler), Layers::Everything), c.overlaps)
            << c.what;
    }

    // The collider's own rotation and scale count the same way.
    EXPECT_EQ(OverlapNames({11.1f, 0, 0}, Vector3(0.5f), {}), std::vector<std::string>{"Turned"});
    EXPECT_EQ(OverlapNames({11.2f, 0, 0}, Vector3(0.5f), {}), std::vector<std::string>{});
    EXPECT_EQ(OverlapNames({-8.55f, 0, 0}, Vector3(0.5f), {}), std::vector<std::string>{"Long"});
    // Long ends at x = -8.5, exactly where this query begins, and touching does not count. The
    // query before it reaches 0.55 in.
    EXPECT_EQ(OverlapNames({-8.0f, 0, 0}, Vector3(0.5f), {}), std::vector<std::string>{});
}

TEST_F(PhysicsQueries, BoxOverlapReturnsEveryColliderOnMaskInCreationOrder) {
    MakeBox("C", {2, 0, 0}, {}, Vector3(1.0f), "Touch");
    MakeBox("A", {0, 0, 0}, {}, Vector3(1.0f), "Touch");
    MakeBox("B", {1, 0, 0}, {}, Vector3(1.0f), "Block");
    MakeBox("Far", {9, 0, 0}, {}, Vector3(1.0f), "Touch");
    // The query spans x from -0.6 to 2.6 and so reaches C, A and B but not Far. Creation order
    // differs here from both name order and order along x, so neither kind of sorting would pass.
    const Vector3 half(1.6f, 0.2f, 0.2f);
    EXPECT_EQ(OverlapNames({1, 0, 0}, half, {}), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(OverlapNames({1, 0, 0}, half, {}, Layers::Mask({"Touch"})), (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(OverlapNames({1, 0, 0}, half, {}, Layers::Mask({"Panel"})), std::vector<std::string>{});
}

// --- Contacts --------------------------------------------------------------------------------------

class ContactLog : public ComponentOf<ContactLog> {
public:
    static constexpr const char* kTypeName = "ContactLog";
    explicit ContactLog(std::vector<std::string>* log = nullptr) : m_log(log) {}
    void OnContactEnter(const Contact& c) override { Note("enter", c); }
    void OnContactExit(const Contact& c) override { Note("exit", c); }

private:
    void Note(const char* kind, const Contact& c) {
        const std::string other = c.object ? c.object->Name() : "(gone)";
        m_log->push_back(GetSceneObject().Name() + " " + kind + " " + other + (c.isTrigger ? " trigger" : ""));
    }
    std::vector<std::string>* m_log;
};

class Contacts : public PhysicsQueries {
protected:
    // A guide that reports contacts with every layer, as the editor's guides do.
    SceneObject* MakeGuide(const char* name, const Vector3& position, bool trigger) {
        SceneObject* guide = MakeBox(name, position);
        guide->GetComponent<BoxCollider>()->SetTrigger(trigger);
        // A contact mask on one side is enough for both sides to be told: the plain boxes set
        // none, yet those with a ContactLog hear the guide.
        guide->GetComponent<BoxCollider>()->SetContactMask(Layers::Everything);
        guide->AddComponent<ContactLog>(&log);
        return guide;
    }
    // Runs one frame and returns what was heard in it.
    std::vector<std::string> Frame() {
        // Clearing first keeps one frame's events apart from the last, so an empty result means
        // that nothing was reported in this frame.
        log.clear();
        scene.RunFrame();
        return log;
    }
    std::vector<std::string> log;
};

TEST_F(Contacts, TriggerReportsOneEnterAndOneExitWhenABoxPassesThrough) {
    MakeGuide("Guide", {0, 0, 0}, true);
    SceneObject* mover = MakeBox("Mover", {-3, 0, 0});
    mover->AddComponent<ContactLog>(&log);

    std::vector<std::string> heard;
    for (int step = 0; step <= 12; ++step) {
        // Mover stands at -1 in step 4, touching, and at -0.5 in step 5, the first overlap. It is
        // at 0.5 in step 7 and at 1 in step 8, touching again, which counts as the exit. Halves
        // are exact in floating point, so the touching steps do not depend on rounding.
        mover->SetPosition({-3.0f + 0.5f * step, 0, 0});
        for (const std::string& line : Frame()) heard.push_back("step " + std::to_string(step) + ": " + line);
    }
    // Unit boxes touch at x = -1 and x = 1 and overlap in between; both sides hear each change once.
    const std::vector<std::string> expected = {
        "step 5: Guide enter Mover trigger", "step 5: Mover enter Guide trigger",
        "step 8: Guide exit Mover trigger",  "step 8: Mover exit Guide trigger",
    };
    EXPECT_EQ(heard, expected);
}

TEST_F(Contacts, ContactEndsWhenTheOtherSideLeavesTheWorld) {
    MakeGuide("Guide", {0, 0, 0}, false);
    SceneObject* a = MakeBox("A", {0.5f, 0, 0});
    SceneObject* b = MakeBox("B", {-0.5f, 0, 0});
    a->AddComponent<ContactLog>(&log);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"Guide enter A", "A enter Guide", "Guide enter B"}));
    EXPECT_EQ(Frame(), std::vector<std::string>{});

    a->SetActive(false);  // A's side no longer hears anything
    EXPECT_EQ(Frame(), std::vector<std::string>{"Guide exit A"});
    // The name in the expected line shows that the exit contact still carries the destroyed
    // object; a null one would be logged as (gone).
    scene.Destroy(b);  // leaves the world at once, like a deactivated one
    EXPECT_EQ(Frame(), std::vector<std::string>{"Guide exit B"});
    EXPECT_EQ(Frame(), std::vector<std::string>{});
}

TEST_F(Contacts, CollidersWithoutContactMaskReportNothingAmongThemselves) {
    SceneObject* a = MakeBox("A", {0, 0, 0});
    SceneObject* b = MakeBox("B", {0.5f, 0, 0});
    a->AddComponent<ContactLog>(&log);
    b->AddComponent<ContactLog>(&log);
    // The query box covers x from 0.15 to 0.35, inside both boxes. It proves first that A and B
    // overlap and can be found, so the silence below is down to their having no contact mask.
    ASSERT_EQ(OverlapNames({0.25f, 0, 0}, Vector3(0.1f), {}), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Frame(), std::vector<std::string>{});
}

}  // namespace
