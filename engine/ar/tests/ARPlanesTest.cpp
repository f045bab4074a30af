/*
 * Checks how planes and point clouds reported by the simulated service become trackables in the
 * scene, and how rays meet them. Tests step an ARTestScene to just before or onto a scripted
 * change, then look at the change events, the trackables and their game objects. The room's floor
 * appears at frame 5, grows at 20 and goes at 40, and the frame numbers in the plane tests follow
 * from that. Raycast tests compare hits with points worked out from the ray and the plane's
 * outline.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ARTestScene.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"

using namespace engine;
using namespace engine::ar;
using engine::ar::testing::ARTestScene;

namespace {
// Only the floor of the room, 4 x 6 metres at the origin, appearing at frame 5.
ARSceneDescription FloorOnly() {
    auto d = ARTestScene::Room();
    // The room lists the floor first and the wall second, so dropping index 1 leaves the floor.
    d.planes.erase(d.planes.begin() + 1);
    return d;
}

// Copies the change events of a manager from construction on. The callback holds this, so a
// Recorder must stay where it was built. The copies keep plane pointers, and a removed plane is
// gone after its frame, so tests only count the removed ones.
struct Recorder {
    std::vector<ARPlanesChangedEventArgs> events;
    Disposable sub;
    explicit Recorder(ARPlaneManager* m)
        : sub(m->PlanesChanged().Subscribe(
              [this](const ARPlanesChangedEventArgs& e) { events.push_back(e); })) {}
};
}  // namespace

TEST(ARPlaneManager, TheFloorAppearsAtItsFrameAsAnUpwardPlane) {
    ARTestScene scene(FloorOnly());
    Recorder rec(scene.planes);
    scene.UntilTrackingFrame(4);
    EXPECT_EQ(scene.planes->TrackableCount(), 0);
    EXPECT_TRUE(rec.events.empty());
    // Once tracking, one app frame advances one tracking frame, so this step lands exactly on the
    // floor's frame.
    scene.app.StepFrames(1);
    ASSERT_EQ(scene.provider->TrackingFrame(), 5);
    ASSERT_EQ(rec.events.size(), 1u);
    ASSERT_EQ(rec.events[0].added.size(), 1u);
    ARPlane* floor = rec.events[0].added[0];
    EXPECT_EQ(floor->Alignment(), PlaneAlignment::HorizontalUp);
    EXPECT_EQ(static_cast<int>(floor->Alignment()), 100);
    EXPECT_EQ(floor->GetTrackableId().subId1, 7u);
    EXPECT_EQ(floor->GetGameObject()->GetTransform()->Parent(), scene.origin->GetTransform());
    // Extents are half sizes: 4 x 6 metres give (2, 3).
    EXPECT_EQ(floor->Extents(), glm::vec2(2.0f, 3.0f));
    EXPECT_NEAR(glm::dot(floor->Normal(), glm::vec3(0, 1, 0)), 1.0f, 1e-6f);
    // A frame without change announces nothing.
    scene.app.StepFrames(3);
    EXPECT_EQ(rec.events.size(), 1u);
}

TEST(ARPlaneManager, AGrowingPlaneIsUpdatedAndARemovedOneGoesAtTheEndOfTheFrame) {
    ARTestScene scene(FloorOnly());
    Recorder rec(scene.planes);
    scene.UntilTrackingFrame(19);
    ARPlane* floor = scene.planes->Trackables().at(0);
    // The Ref turns false once the object is destroyed; the raw floor pointer cannot show that and
    // must not be followed after frame 40.
    Ref<GameObject> floorObject(floor->GetGameObject());
    rec.events.clear();
    scene.app.StepFrames(1);  // frame 20: 8 x 8
    ASSERT_EQ(rec.events.size(), 1u);
    ASSERT_EQ(rec.events[0].updated.size(), 1u);
    EXPECT_EQ(rec.events[0].updated[0], floor);
    EXPECT_EQ(floor->Extents(), glm::vec2(4.0f, 4.0f));
    scene.UntilTrackingFrame(39);
    rec.events.clear();
    scene.app.StepFrames(1);  // frame 40: removed
    ASSERT_EQ(rec.events.size(), 1u);
    ASSERT_EQ(rec.events[0].removed.size(), 1u);
    EXPECT_EQ(scene.planes->TrackableCount(), 0);
    EXPECT_FALSE(floorObject);
}

TEST(ARPlaneManager, TheDetectionModeFiltersByAlignment) {
    struct Case {
        PlaneDetectionMode mode;
        int expected;
    };
    // Each mode gets a scene of its own, with the mode set before the first frame, so no plane
    // found under another mode is left over.
    for (auto c : {Case{PlaneDetectionMode::Everything, 2}, Case{PlaneDetectionMode::Horizontal, 1},
                   Case{PlaneDetectionMode::Vertical, 1}, Case{PlaneDetectionMode::None, 0}}) {
        ARTestScene scene(ARTestScene::Room());
        scene.planes->requestedDetectionMode = c.mode;
        scene.UntilTrackingFrame(6);
        EXPECT_EQ(scene.planes->TrackableCount(), c.expected) << static_cast<int>(c.mode);
        // In Everything mode only the floor, id 7, may be horizontal; in the single modes the
        // alignment has to match the mode.
        for (auto* p : scene.planes->Trackables())
            EXPECT_EQ(IsHorizontal(p->Alignment()),
                      c.mode == PlaneDetectionMode::Horizontal ||
                          (c.mode == PlaneDetectionMode::Everything && p->GetTrackableId().subId1 == 7u));
    }
}

TEST(ARPlaneManager, PlanesAreMadeFromTheTemplateAndShareTheManagersMaterial) {
    ARTestScene scene(FloorOnly());
    RegisterRenderComponents();
    Resources::SetRoot(MIROVA_TEST_DATA_DIR);
    scene.planes->planePrefab = Ref<Template>(Resources::Load<Template>("PlaneTemplate"));
    ASSERT_TRUE(scene.planes->planePrefab);
    // The World takes ownership; the raw pointer is kept to compare with the renderer's shared
    // material, where a copy would fail.
    auto* material = static_cast<Material*>(World::Current().AdoptAsset(std::make_unique<Material>()));
    scene.planes->planeMaterial = Ref<Material>(material);
    scene.UntilTrackingFrame(5);
    ASSERT_EQ(scene.planes->TrackableCount(), 1);
    GameObject* go = scene.planes->Trackables()[0]->GetGameObject();
    EXPECT_EQ(go->Tag(), "ARKitPlane");
    auto* renderer = go->GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->SharedMaterial(), material);
    auto* filter = go->GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(filter->SharedMesh(), nullptr);
    EXPECT_EQ(filter->SharedMesh()->VertexCount(), 4);
    EXPECT_EQ(filter->SharedMesh()->TriangleCount(), 2);
    // Every triangle faces along the plane's normal.
    const auto& v = filter->SharedMesh()->Vertices();
    const auto& t = filter->SharedMesh()->GetTriangles();
    // Three indices make a triangle, and the sign of the cross product's y gives its facing: edges
    // (0, 0, 1) and (1, 0, 0) give y = 1 * 1 - 0 * 0 = 1, upwards, while swapping two corners
    // would give -1.
    for (size_t i = 0; i < t.size(); i += 3)
        EXPECT_GT(glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]).y, 0.0f);
    Resources::ResetRoots();
}

TEST(ARPlaneManager, ADisabledManagerKeepsItsPlanesAndReportsNothing) {
    ARTestScene scene(FloorOnly());
    scene.UntilTrackingFrame(19);
    Recorder rec(scene.planes);
    scene.planes->SetEnabled(false);
    // Passes both the growth at 20 and the removal at 40 while the manager is off but the session
    // still tracks.
    scene.UntilTrackingFrame(41);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(scene.planes->TrackableCount(), 1);
    scene.planes->SetEnabled(true);
    // The first frame after enabling catches up with the service: the floor is no longer there, so
    // a single event removes it.
    scene.app.StepFrames(1);
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].removed.size(), 1u);
}

TEST(ARRaycastManager, TheScreenCentreMeetsTheFloorWhereTheCameraLooks) {
    ARTestScene scene(FloorOnly());
    scene.UntilTrackingFrame(10);
    // The end of the path: at (2, 1.5, -2), looking at the origin.
    std::vector<ARRaycastHit> hits;
    ASSERT_TRUE(scene.raycast->Raycast(glm::vec2(540, 960), hits, TrackableType::PlaneWithinPolygon));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].pose.position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(hits[0].pose.position.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hits[0].pose.position.z, 0.0f, 1e-3f);
    EXPECT_EQ(hits[0].hitType, TrackableType::PlaneWithinPolygon);
    ASSERT_NE(hits[0].Plane(), nullptr);
    EXPECT_EQ(hits[0].Plane()->Alignment(), PlaneAlignment::HorizontalUp);
    EXPECT_EQ(hits[0].trackableId, hits[0].Plane()->GetTrackableId());
    // The eye is sqrt(4 + 2.25 + 4) = 3.2 m from the origin; the tolerance leaves room for the
    // stretch up to the near plane.
    EXPECT_NEAR(hits[0].distance, glm::length(glm::vec3(2, 1.5f, -2)), 0.35f);  // from the near plane
}

TEST(ARRaycastManager, HitsComeNearestFirstAndKnowTheirKind) {
    ARTestScene scene(ARTestScene::Room());
    scene.UntilTrackingFrame(6);
    // From low in front of the wall (z = 1, x/y within 1 of (0, 1)): the wall, then the floor behind it.
    Ray ray{{0.0f, 0.5f, -1.0f}, glm::normalize(glm::vec3(0.0f, -0.5f, 2.5f))};
    std::vector<ARRaycastHit> hits;
    // After 0.8 of the step (0, -0.5, 2.5) the ray is at z = 1 and height 0.1, inside the wall;
    // after the whole step it is on the floor at z = 1.5, inside the outline.
    ASSERT_TRUE(scene.raycast->Raycast(ray, hits, TrackableType::PlaneWithinPolygon));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Plane()->Alignment(), PlaneAlignment::Vertical);
    EXPECT_EQ(hits[1].Plane()->Alignment(), PlaneAlignment::HorizontalUp);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_NEAR(hits[0].pose.position.z, 1.0f, 1e-4f);

    // The hit names the narrowest kind that both fits the point and was asked for: a point inside
    // the outline still reports PlaneWithinInfinity when only that is requested.
    struct Case {
        glm::vec3 target;
        TrackableType kinds;
        TrackableType expected;  // None: no hit
    };
    // The floor is 4 x 6 (x within 2, z within 3); its bounds equal its outline, so
    // a point beyond them is only on the infinite plane.
    const Case cases[] = {
        {{1.0f, 0.0f, -1.0f}, TrackableType::PlaneWithinPolygon, TrackableType::PlaneWithinPolygon},
        {{3.0f, 0.0f, -1.0f}, TrackableType::PlaneWithinPolygon, TrackableType::None},
        {{3.0f, 0.0f, -1.0f}, TrackableType::Planes, TrackableType::PlaneWithinInfinity},
        {{1.0f, 0.0f, -1.0f}, TrackableType::PlaneWithinInfinity, TrackableType::PlaneWithinInfinity},
        {{1.0f, 0.0f, -1.0f}, TrackableType::None, TrackableType::None},
    };
    // From z = -0.5 the rays run towards z = -1, away from the wall at z = 1, so the floor is the
    // plane they can meet.
    const glm::vec3 eye(0.0f, 3.0f, -0.5f);
    for (const auto& c : cases) {
        Ray r{eye, glm::normalize(c.target - eye)};
        std::vector<ARRaycastHit> h;
        bool any = scene.raycast->Raycast(r, h, c.kinds);
        const ARRaycastHit* floorHit = nullptr;
        for (const auto& x : h)
            if (x.Plane()->Alignment() == PlaneAlignment::HorizontalUp) floorHit = &x;
        if (c.expected == TrackableType::None) {
            EXPECT_EQ(floorHit, nullptr);
        } else {
            EXPECT_TRUE(any);
            ASSERT_NE(floorHit, nullptr);
            EXPECT_EQ(floorHit->hitType, c.expected);
            EXPECT_NEAR(glm::length(floorHit->pose.position - c.target), 0.0f, 1e-4f);
        }
    }
}

TEST(ARRaycastManager, ARayAwayFromEveryPlaneHitsNothingAndClearsTheList) {
    ARTestScene scene(FloorOnly());
    scene.UntilTrackingFrame(5);
    // Filled with three entries beforehand, to show that a miss empties the list.
    std::vector<ARRaycastHit> hits(3);
    EXPECT_FALSE(scene.raycast->Raycast(Ray{{0, 1, 0}, {0, 1, 0}}, hits));
    EXPECT_TRUE(hits.empty());
    EXPECT_FALSE(scene.raycast->Raycast(Ray{{0, 1, 0}, {1, 0, 0}}, hits));  // along the plane
}

TEST(ARPlane, AConcaveOutlineContainsOnlyItsOwnArea) {
    // The outline is an L: a 2 x 2 metre square less the corner where x is 0 to 1 and z is 1 to 2.
    ARTestScene scene(ARSceneDescription::Parse(R"({"planes": [{"position": [0, 0, 0],
        "boundary": [[0, 0], [2, 0], [2, 2], [1, 2], [1, 1], [0, 1]]}]})"));
    scene.UntilTracking();
    ASSERT_EQ(scene.planes->TrackableCount(), 1);
    ARPlane* plane = scene.planes->Trackables()[0];
    EXPECT_TRUE(plane->ContainsLocal({0.5f, 0.5f}));
    EXPECT_TRUE(plane->ContainsLocal({1.5f, 1.5f}));
    EXPECT_FALSE(plane->ContainsLocal({0.5f, 1.5f}));  // the notch
    EXPECT_FALSE(plane->ContainsLocal({2.5f, 0.5f}));
    EXPECT_EQ(plane->Extents(), glm::vec2(1.0f, 1.0f));
    // The notch is inside the bounding rectangle but outside the outline.
    auto hit = plane->Raycast(Ray{{0.5f, 1.0f, 1.5f}, {0, -1, 0}}, TrackableType::Planes);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->hitType, TrackableType::PlaneWithinBounds);
    EXPECT_FALSE(plane->Raycast(Ray{{0.5f, 1.0f, 1.5f}, {0, -1, 0}}, TrackableType::PlaneWithinPolygon));
}

TEST(ARPointCloudManager, FollowsTheCloudsOfTheServiceEvenWhenHidden) {
    ARTestScene scene(ARSceneDescription::Parse(R"({
        "pointClouds": [{"id": 4, "appearFrame": 2, "removeFrame": 6, "points": [[0, 0, 1], [0.5, 0, 1.5]]}]
    })"));
    // Added before any frame has run, so the cloud's arrival at frame 2 is not missed.
    auto* clouds = scene.origin->AddComponent<ARPointCloudManager>();
    std::vector<ARPointCloudChangedEventArgs> events;
    auto sub = clouds->PointCloudsChanged().Subscribe(
        [&](const ARPointCloudChangedEventArgs& e) { events.push_back(e); });
    scene.UntilTrackingFrame(2);
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0].added.size(), 1u);
    ARPointCloud* cloud = clouds->Trackables().at(0);
    EXPECT_EQ(cloud->GetTrackableId().subId1, 4u);
    ASSERT_EQ(cloud->Positions().size(), 2u);
    EXPECT_EQ(cloud->Positions()[1], glm::vec3(0.5f, 0, 1.5f));
    EXPECT_EQ(cloud->GetGameObject()->GetTransform()->Parent(), scene.origin->GetTransform());
    // Hidden the way the scene hides it once the character stands: still followed, no new cloud.
    cloud->GetGameObject()->SetActive(false);
    scene.UntilTrackingFrame(5);
    // Frames 3 to 5 bring no event: hiding the object neither removes the cloud nor makes another.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(clouds->Trackables().size(), 1u);
    scene.UntilTrackingFrame(6);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].removed.size(), 1u);
    EXPECT_TRUE(clouds->Trackables().empty());
    // The callback writes into the local events, which is destroyed before the scene, so the
    // subscription ends first.
    sub.Dispose();
}
