/*
 * Feeds graph descriptions to a StateMachine and checks the error text, log lines or resulting
 * state. Inline JSON goes through LoadGraph, which throws GraphError, and content files go through
 * LoadGraphFile, which returns false and logs the message instead. The tests share one rule: a
 * refused graph must leave the machine holding whatever it held before. Where a graph does load,
 * frames are stepped by hand so that the moment a state begins, ends or is replaced can be
 * checked.
 */
#include <gtest/gtest.h>

#include "TestStates.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/GraphError.h"
#include "engine/fsm/GraphLoader.h"
#include "engine/fsm/StateMachine.h"
#include "engine/testing/HeadlessApp.h"

using namespace engine;
using namespace fsmtest;
using nlohmann::json;

namespace {

const std::string kContent = std::string(MIROVA_TEST_DATA_DIR) + "/content";

// Every test gets a new app and a new machine. The app is a member, so it exists before SetUp
// creates the game object and is torn down only after the test body has finished.
class GraphLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The JSON graphs name classes such as "Step" and "ReadCard" and the variable type "Card",
        // so these must be registered before the first load.
        RegisterTestStates();
        // Events() is a static list shared by the whole process, so what an earlier test recorded
        // would otherwise show up in this one's comparisons.
        Events().clear();
        machine = GameObject::Create("LoaderFSM")->AddComponent<StateMachine>();
    }

    // The error a refused graph gives ("" when it loads).
    std::string LoadError(const std::string& graphJson) {
        // Only GraphError is turned into a string. A typo in a test's own JSON makes json::parse
        // throw its own exception type, which escapes and fails the test instead of passing for a
        // refused graph.
        try {
            // The second argument is the source name, which is why the expected messages begin
            // with "graphs/Test".
            machine->LoadGraph(json::parse(graphJson), "graphs/Test");
        } catch (const GraphError& e) {
            return e.what();
        }
        return "";
    }

    // Frames advance by a fixed 1/60 second, and graph paths such as "graphs/Chain" are looked up
    // under the test content directory.
    engine::testing::HeadlessApp app{1.0 / 60.0, kContent};
    StateMachine* machine = nullptr;
};

TEST_F(GraphLoaderTest, BadGraphIsRefusedNamingTheFileAndTheState) {
    struct Case {
        const char* what;
        const char* graph;
        const char* message;
    };
    // Each graph breaks one rule and is otherwise valid, so the expected message can only come
    // from that rule. Two messages start with another path than graphs/Test, because an error
    // inside a nested graph file, or in its path, is reported under that file's own name.
    const Case cases[] = {
        {"unknown state class", R"({"states": [{"id": 1, "name": "Begin", "class": "Nope"}]})",
         R"(graphs/Test: state "Begin" (id 1): unknown state class "Nope")"},
        {"link to a missing id",
         R"({"states": [{"id": 1, "name": "Begin", "class": "Step", "links": {"nextState": 9}}]})",
         R"(graphs/Test: state "Begin" (id 1): link "nextState" leads to missing state id 9)"},
        {"slot bound to a variable of another type",
         R"({"variables": [{"name": "title", "type": "string"}],
             "states": [{"id": 2, "name": "Reader", "class": "ReadCard", "slots": {"count": "title"}}]})",
         R"(graphs/Test: state "Reader" (id 2): slot "count" is int but variable "title" is string)"},
        {"registered-type slot bound to a built-in variable",
         R"({"variables": [{"name": "n", "type": "int"}],
             "states": [{"id": 2, "name": "Reader", "class": "ReadCard", "slots": {"card": "n"}}]})",
         R"(state "Reader" (id 2): slot "card" is Card but variable "n" is int)"},
        {"flexible field bound to a variable of another type",
         R"({"variables": [{"name": "n", "type": "int"}],
             "states": [{"id": 1, "name": "Reader", "class": "ReadCard", "fields": {"caption": {"variable": "n"}}}]})",
         R"(state "Reader" (id 1): field "caption" is string but variable "n" is int)"},
        {"slot bound to a missing variable",
         R"({"states": [{"id": 1, "name": "Reader", "class": "ReadCard", "slots": {"count": "ghost"}}]})",
         R"(state "Reader" (id 1): slot "count" is bound to a missing variable "ghost")"},
        {"slot the class does not declare",
         R"({"states": [{"id": 1, "name": "Reader", "class": "ReadCard", "slots": {"colour": null}}]})",
         R"(state "Reader" (id 1): class ReadCard has no slot "colour")"},
        {"link the class does not declare",
         R"({"states": [{"id": 1, "name": "W", "class": "Wait", "links": {"nextState": 1}}]})",
         R"(state "W" (id 1): class Wait has no link "nextState")"},
        {"duplicate id",
         R"({"states": [{"id": 1, "name": "A", "class": "Wait"}, {"id": 1, "name": "B", "class": "Wait"}]})",
         R"(state "B" (id 1): the id is used by another state of this graph)"},
        {"id 0", R"({"states": [{"id": 0, "name": "Zero", "class": "Wait"}]})",
         R"(state "Zero" (id 0): id 0 means)"},
        {"field of the wrong type",
         R"({"states": [{"id": 1, "name": "Writer", "class": "WriteCard", "fields": {"value": "seven"}}]})",
         R"(state "Writer" (id 1): field "value")"},
        {"trigger to a missing id", R"({"states": [{"id": 1, "class": "Wait"}], "triggers": {"error": 5}})",
         R"(graphs/Test: trigger "error": leads to missing state id 5)"},
        {"start at a missing id", R"({"start": 3, "states": [{"id": 1, "class": "Wait"}]})",
         R"(graphs/Test: "start" names missing state id 3)"},
        {"unknown variable type",
         R"({"variables": [{"name": "v", "type": "Texture9"}], "states": [{"id": 1, "class": "Wait"}]})",
         R"(graphs/Test: variable "v": unknown type "Texture9")"},
        {"initial value of the wrong type",
         R"({"variables": [{"name": "v", "type": "int", "value": "x"}], "states": [{"id": 1, "class": "Wait"}]})",
         R"(graphs/Test: variable "v": initial value "x" is not a int)"},
        {"initial value for a type that takes none",
         R"({"variables": [{"name": "v", "type": "Card", "value": {}}], "states": [{"id": 1, "class": "Wait"}]})",
         R"(variable "v": type Card takes no initial value)"},
        {"no states", R"({"states": []})", R"(graphs/Test: "states" must be a non-empty array)"},
        {"state in an inline nested graph",
         R"({"states": [{"id": 1, "name": "Menu", "graph": {"states": [{"id": 4, "name": "Inner", "class": "Nope"}]}}]})",
         R"(graphs/Test: state "Menu" (id 1): graph: state "Inner" (id 4): unknown state class "Nope")"},
        {"exit naming a link its host lacks",
         R"({"states": [{"id": 1, "name": "Menu", "links": {"done": 0},
             "graph": {"states": [{"id": 2, "name": "Out", "class": "ExitGraph", "fields": {"link": "closed"}}]}}]})",
         R"(state "Out" (id 2): leaves by link "closed", which its host "Menu" does not have)"},
        {"exit outside a nested graph",
         R"({"states": [{"id": 1, "name": "Out", "class": "ExitGraph", "fields": {"link": "x"}}]})",
         R"(graphs/Test: state "Out" (id 1): ExitGraph is only for nested graphs)"},
        {"nested graph file that includes itself",
         R"({"states": [{"id": 1, "name": "Loop", "graph": "graphs/SelfLoop"}]})",
         R"(graphs/SelfLoop: state "Again" (id 1): graph "graphs/SelfLoop" includes itself)"},
        {"nested graph file outside the content root",
         R"({"states": [{"id": 1, "name": "Out", "graph": "../secret"}]})",
         R"(../secret: resource path leaves the content root)"},
        {"SubGraph without a graph", R"({"states": [{"id": 1, "name": "Empty", "class": "SubGraph"}]})",
         R"(state "Empty" (id 1): a SubGraph state needs a "graph")"},
    };
    for (const Case& c : cases) {
        // The match is on a substring, so cases may leave out the "graphs/Test: " prefix or the
        // tail of a message. A graph that is wrongly accepted fails as well: LoadError gives "",
        // and no message can be found in that.
        std::string error = LoadError(c.graph);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << "\n  got: " << error;
    }
    // All cases ran on the same machine, so one refused graph installed even in part would leave a
    // non-null graph here.
    EXPECT_EQ(machine->Graph(), nullptr);
}

TEST_F(GraphLoaderTest, BadGraphFileIsRefusedWithAnErrorNamingTheFileAndState) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"graphs/BadClass", R"(graphs/BadClass: state "Mystery" (id 2): unknown state class "NoSuchState")"},
        {"graphs/BadLink",
         R"(graphs/BadLink: state "Begin" (id 1): link "nextState" leads to missing state id 42)"},
        {"graphs/BadSlotType",
         R"(graphs/BadSlotType: state "Reader" (id 1): slot "count" is int but variable "title" is string)"},
        {"graphs/BadJson", "graphs/BadJson: not valid JSON"},
        {"graphs/Missing", "graphs/Missing: graph file not found"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(machine->LoadGraphFile(c.file)) << c.file;
        // The log keeps growing through the loop, but each message begins with its own file's
        // path, so an earlier case can't satisfy a later one.
        EXPECT_TRUE(app.Logs().Contains(c.message)) << c.file;
    }
}

TEST_F(GraphLoaderTest, RefusedGraphLeavesTheRunningGraphAsItWas) {
    ASSERT_TRUE(machine->LoadGraphFile("graphs/Chain"));
    // Chain moves on one state per frame: A to B in the first, B to C in the second. That leaves
    // the machine in the middle of the chain when the bad file arrives.
    app.StepFrames(2);
    ASSERT_EQ(machine->CurrentStateName(), "C");
    EXPECT_FALSE(machine->LoadGraphFile("graphs/BadClass"));
    app.StepFrames(1);
    // D is the step after C, so the old graph went on from where it was. A restart would have
    // shown B.
    EXPECT_EQ(machine->CurrentStateName(), "D");
    EXPECT_EQ(machine->GraphPath(), "graphs/Chain");
}

TEST_F(GraphLoaderTest, GraphFileFromTheComponentFieldIsReadWhenItStarts) {
    machine->SetGraphPath("graphs/Retry");
    // Setting the path only stores it. The file is read when the component starts, which is in the
    // first stepped frame, so a null graph is the expected answer until then.
    EXPECT_EQ(machine->Graph(), nullptr);
    app.StepFrames(1);
    ASSERT_NE(machine->Graph(), nullptr);
    EXPECT_EQ(machine->Graph()->Source(), "graphs/Retry");
    EXPECT_EQ(machine->Graph()->Name(), "LoaderFSM");  // the file names none: the object's name
    EXPECT_EQ(machine->CurrentStateName(), "Idle");
}

TEST_F(GraphLoaderTest, GraphLoadedWhileRunningReplacesTheOldOne) {
    ASSERT_TRUE(machine->LoadGraphFile("graphs/Triggers"));
    app.StepFrames(1);
    ASSERT_EQ(machine->CurrentStateName(), "A");
    ASSERT_TRUE(machine->LoadGraphFile("graphs/Chain"));
    // The list is compared before another frame is stepped, so "end:A" must have been recorded
    // inside the LoadGraphFile call itself.
    EXPECT_EQ(Events(), (std::vector<std::string>{"begin:A", "end:A"}));  // the old running state ended
    app.StepFrames(1);
    // B is reached after one frame because Chain's first state begins and moves on in the same
    // update.
    EXPECT_EQ(machine->CurrentStateName(), "B");
}

TEST_F(GraphLoaderTest, UnknownFieldsAndKeysAreWarnedAbout) {
    // The empty error means the graph loaded: unknown names only produce warnings. "colour" is an
    // unknown key of the state object itself, while "valeu" sits inside "fields" and is checked
    // against what WriteCard visits, so the two are worded differently.
    EXPECT_EQ(LoadError(R"({"states": [{"id": 1, "name": "W", "class": "WriteCard", "colour": 1,
                                       "fields": {"valeu": 3}}]})"),
              "");
    EXPECT_TRUE(app.Logs().Contains(R"(graphs/Test: state "W" (id 1): unknown key "colour")"));
    EXPECT_TRUE(app.Logs().Contains(R"(graphs/Test: state "W" (id 1): unknown field "valeu")"));
}

TEST_F(GraphLoaderTest, FieldReferencesResolveToSceneObjects) {
    // A state with an object reference as a field. VisitFields is what makes "target" known to the
    // loader.
    struct Holder : State {
        Ref<GameObject> target;
        void VisitFields(FieldVisitor& v) override { v.Field("target", target); }
    };
    StateRegistry::Register<Holder>("Holder");
    auto* canvas = GameObject::Create("Canvas");
    auto* dialog = GameObject::Create("Dialog", canvas->GetTransform());
    // The dialog is inactive on purpose: a reference by path must find inactive objects too.
    dialog->SetActive(false);
    ASSERT_EQ(LoadError(R"({"states": [{"id": 1, "name": "H", "class": "Holder",
                                        "fields": {"target": {"ref": "Canvas/Dialog"}}}]})"),
              "");
    EXPECT_EQ(dynamic_cast<Holder*>(machine->Graph()->FindState("H"))->target.Get(), dialog);
    // The parent "Canvas" exists here and only the last part of the path doesn't, so a lookup that
    // settled for the nearest match would be caught. The error quotes the whole path.
    std::string error = LoadError(R"({"states": [{"id": 1, "name": "H", "class": "Holder",
                                                  "fields": {"target": {"ref": "Canvas/Nothing"}}}]})");
    EXPECT_NE(error.find(R"(state "H" (id 1): field "target": no object at "Canvas/Nothing")"),
              std::string::npos)
        << error;
}

}  // namespace
