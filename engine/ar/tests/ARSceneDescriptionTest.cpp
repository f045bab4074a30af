/*
 * Checks the reader of simulated AR scenes: what it fills in from JSON, which defaults an empty
 * object gets and which input it refuses. Parse takes the text itself, LoadFile a file path and
 * LoadResource a name looked up through Resources. Refusals are expected as ARSceneError, and the
 * table of broken texts checks the message too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ar/ARSceneDescription.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine::ar;

TEST(ARSceneDescription, ReadsEverySectionOfTheRoom) {
    auto d = ARSceneDescription::LoadFile(std::string(MIROVA_TEST_DATA_DIR) + "/room.json");
    EXPECT_TRUE(d.supported);
    EXPECT_EQ(d.checkingFrames, 2);
    EXPECT_EQ(d.initializingFrames, 3);
    ASSERT_EQ(d.camera.size(), 2u);
    EXPECT_EQ(d.camera[1].frame, 10);
    // lookAt turns the camera's +z towards the target.
    glm::vec3 forward = d.camera[0].rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(0, -1.5f, 2))), 1.0f, 1e-5f);

    ASSERT_EQ(d.planes.size(), 2u);
    const auto& floor = d.planes[0];
    EXPECT_EQ(floor.id, 7u);
    EXPECT_EQ(floor.appearFrame, 5);
    ASSERT_TRUE(floor.removeFrame);
    EXPECT_EQ(*floor.removeFrame, 40);
    ASSERT_EQ(floor.shapes.size(), 2u);
    ASSERT_EQ(floor.shapes[0].boundary.size(), 4u);
    // A 4 x 6 plane has corners at x 2 or -2 and y 3 or -3; the absolute value leaves open which
    // corner comes first.
    EXPECT_FLOAT_EQ(std::abs(floor.shapes[0].boundary[0].x), 2.0f);
    EXPECT_FLOAT_EQ(std::abs(floor.shapes[0].boundary[0].y), 3.0f);
    EXPECT_EQ(floor.shapes[1].frame, 20);
    EXPECT_FLOAT_EQ(std::abs(floor.shapes[1].boundary[0].x), 4.0f);
    EXPECT_EQ(floor.shapes[1].position, floor.shapes[0].position);  // a change keeps what it does not give
    EXPECT_EQ(d.planes[1].shapes[0].boundary.size(), 4u);

    ASSERT_EQ(d.people.size(), 1u);
    EXPECT_FLOAT_EQ(d.people[0].radius, 0.3f);
    ASSERT_EQ(d.light.size(), 2u);
    // A colour temperature that is not given leaves the optional empty, which keeps it apart from
    // a measured zero.
    EXPECT_FALSE(d.light[0].estimate.averageColorTemperature);
    EXPECT_FLOAT_EQ(*d.light[1].estimate.averageBrightness, 0.75f);
    EXPECT_EQ(d.cameraImage.width, 8);
    EXPECT_EQ(d.cameraImage.color, glm::u8vec4(10, 20, 30, 255));
}

TEST(ARSceneDescription, AnEmptyObjectIsASupportedRoomWithoutPlanes) {
    auto d = ARSceneDescription::Parse("{}");
    EXPECT_TRUE(d.supported);
    EXPECT_TRUE(d.planes.empty());
    EXPECT_TRUE(d.camera.empty());
    EXPECT_TRUE(d.light.empty());
    EXPECT_TRUE(d.humanSegmentation);
}

TEST(ARSceneDescription, RefusesBrokenFilesNamingTheFault) {
    // text is the input and expected a part of the message it must cause, so the wording around
    // that part may change.
    struct Case {
        const char* text;
        const char* expected;
    };
    // Some rows sit right on a limit: removeFrame 5 equals appearFrame 5, so a plane must last at
    // least one frame, and the points (0, 0), (1, 1), (2, 2) lie on one line. In the row about a
    // used id the first plane gives none and still clashes with the second's id 1, so planes
    // without an id are given one.
    const Case cases[] = {
        {"[1, 2]", "is not an object"},
        {"{\"supportd\": true}", "\"supportd\" is not a known key"},
        {"{\"supported\": 1}", "\"supported\" must be true or false"},
        {"{\"planes\": [{\"id\": 1}]}", "needs a \"size\" or a \"boundary\""},
        {"{\"planes\": [{\"size\": [1, 1]}, {\"id\": 1, \"size\": [1, 1]}]}", "is used by another plane"},
        {"{\"planes\": [{\"boundary\": [[0, 0], [1, 1]]}]}", "needs at least 3 points"},
        {"{\"planes\": [{\"boundary\": [[0, 0], [1, 1], [2, 2]]}]}", "encloses no area"},
        {"{\"planes\": [{\"size\": [1, 1], \"appearFrame\": 5, \"removeFrame\": 5}]}",
         "must be after appearFrame"},
        {"{\"planes\": [{\"size\": [1, 1], \"appearFrame\": 5, \"changes\": [{\"frame\": 3}]}]}",
         "must be later"},
        {"{\"planes\": [{\"size\": [1, 1e9]}]}", "must be between"},
        {"{\"planes\": [{\"size\": [1, 1], \"alignment\": \"Sideways\"}]}", "must be HorizontalUp"},
        {"{\"camera\": {\"path\": [{\"frame\": 3, \"position\": [0,0,0]}, {\"frame\": 3, \"position\": "
         "[1,0,0]}]}}",
         "must be later than the entry before"},
        {"{\"camera\": {\"path\": [{\"frame\": 0, \"position\": [0,0,0], \"lookAt\": [0,0,0]}]}}",
         "is where the camera stands"},
        {"{\"camera\": {\"path\": [{\"frame\": -1, \"position\": [0,0,0]}]}}", "must be between 0"},
        {"{\"light\": {\"brightness\": 2}}", "\"brightness\" must be between 0 and 1"},
        {"{\"pointClouds\": [{\"points\": [[0, 0]]}]}", "must be [x, y, z] points"},
        {"{\"pointClouds\": [{\"id\": 2}]}", "has no \"points\""},
        {"{\"cameraImage\": {\"width\": 100000}}", "\"width\" must be between 1 and 4096"},
        {"{\"checkingFrames\": 1.5}", "must be a whole number"},
        {"{not json", "not JSON"},
    };
    for (const auto& c : cases) {
        // Only ARSceneError is caught, so any other exception type fails the test as well.
        try {
            ARSceneDescription::Parse(c.text, "test scene");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ARSceneError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << c.text << " -> " << e.what();
            // rfind from position 0 can match only at the start, so the message has to begin with
            // the name given to Parse.
            EXPECT_EQ(std::string(e.what()).rfind("test scene", 0), 0u) << e.what();
        }
    }
}

TEST(ARSceneDescription, RefusesTooManyPlanes) {
    std::string text = "{\"planes\": [";
    // Runs up to and including kMaxPlanes, which makes one plane more than the limit; the comma
    // goes before each entry but the first.
    for (size_t i = 0; i <= ARSceneDescription::kMaxPlanes; ++i)
        text += (i ? "," : "") + std::string("{\"size\": [1, 1]}");
    text += "]}";
    EXPECT_THROW(ARSceneDescription::Parse(text), ARSceneError);
}

TEST(ARSceneDescription, ResourcePathsStayInsideTheContent) {
    engine::testing::HeadlessApp app;
    engine::Resources::SetRoot(MIROVA_TEST_DATA_DIR);
    EXPECT_EQ(ARSceneDescription::LoadResource("room").planes.size(), 2u);
    // A path climbing with "..", an absolute path and a missing name have to end in the same
    // exception type.
    EXPECT_THROW(ARSceneDescription::LoadResource("../data/room"), ARSceneError);
    EXPECT_THROW(ARSceneDescription::LoadResource("/etc/passwd"), ARSceneError);
    EXPECT_THROW(ARSceneDescription::LoadResource("missing"), ARSceneError);
    engine::Resources::ResetRoots();
}

TEST(ARSceneDescription, TheShippedRoomIsReadable) {
    engine::testing::HeadlessApp app;
    // This test sets no root of its own, so the name is looked up under the default ones.
    auto d = ARSceneDescription::LoadResource("ar/SimulatedRoom");
    ASSERT_FALSE(d.planes.empty());
    EXPECT_FALSE(d.light.empty());
}
