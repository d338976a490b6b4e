// Object templates and scenes: faults named by file, object path and field; spawned copies.
#include "PlatformTestKit.h"

#include "platform/io/FileIO.h"
#include "platform/io/Log.h"

#include <filesystem>

using platform_tests::EngineTest;
using platform_tests::Journal;
using platform_tests::RunRegolith;
using platform_tests::TestCounter;
using platform_tests::TestFields;

namespace {

// Puts each message on its own line, so a failed check prints them all and a single find() can
// search the whole list. An empty list gives an empty string.
std::string Join(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all;
}

class TemplateTest : public EngineTest {
protected:
    // Parses text from memory; file is only the name the messages should carry, so no such file
    // has to exist. The template is dropped on return and only the messages come back, which suits
    // both object templates ("root") and scenes ("objects").
    std::vector<std::string> ParseErrors(const std::string& text, const std::string& file = "broken.json") {
        std::vector<std::string> errors;
        auto t = engine::ObjectTemplate::Parse(text, file, engine->Content(), errors);
        // A single message is enough to make the result null: a caller gets either a usable
        // template or a list of faults, not a half-read template.
        if (!errors.empty()) {
            EXPECT_EQ(t, nullptr) << "a faulty template is unusable";
        }
        return errors;
    }
};

// One faulty input. The object text is a run of JSON members without surrounding braces or a
// leading comma, because the test pastes it straight after "name": "Body".
struct FaultCase {
    const char* what;
    const char* object;                 // the body of the object "Body" (a child of the root "Car")
    std::vector<const char*> mentions;  // besides the file name
};

// Each case holds a single fault, and the parser must answer with a single message, so one mistake
// may not set off follow-on complaints. The mentions are plain substrings: for steps [1, "two", 3]
// the message must contain "TestFields.steps[1]", the index counting from zero.
TEST_F(TemplateTest, EachFaultGivesOneErrorNamingFileObjectAndField) {
    // The range cases sit just past a type's limit or far beyond it: 3e9 exceeds the largest
    // 32-bit int, 2147483647, and 18446744073709551615 is 2^64 - 1. 1e39 and 1e300 fit a double
    // but not a float, which ends near 3.4e38. The arity case needs the J delimiter because its
    // text contains a parenthesis followed by a quote, which would end a plain raw string early.
    const std::vector<FaultCase> cases = {
        {"unknown component", R"("components": [{"type": "NoSuchKind"}])", {"Body", "NoSuchKind"}},
        {"component without a type", R"("components": [{"label": "x"}])", {"Body", "type"}},
        {"unknown component field",
         R"("components": [{"type": "TestCounter", "bogus": 1}])",
         {"Body", "TestCounter.bogus", "unknown field"}},
        {"text expected",
         R"("components": [{"type": "TestCounter", "label": 5}])",
         {"Body", "TestCounter.label", "text"}},
        {"whole number expected",
         R"("components": [{"type": "TestFields", "count": 2.5}])",
         {"Body", "TestFields.count"}},
        {"number expected", R"("components": [{"type": "TestFields", "speed": "fast"}])", {"Body", "TestFields.speed"}},
        {"flag expected", R"("components": [{"type": "TestFields", "flag": "yes"}])", {"Body", "TestFields.flag"}},
        {"vector expected", R"("components": [{"type": "TestFields", "offset": [1]}])", {"Body", "TestFields.offset"}},
        {"colour expected", R"("components": [{"type": "TestFields", "tint": "#12"}])", {"Body", "TestFields.tint"}},
        {"list element",
         R"("components": [{"type": "TestFields", "steps": [1, "two", 3]}])",
         {"Body", "TestFields.steps[1]"}},
        {"enabled flag", R"("components": [{"type": "TestCounter", "enabled": 1}])", {"Body", "TestCounter.enabled"}},
        {"dangling object path",
         R"("components": [{"type": "TestCounter", "peer": "Wheel"}])",
         {"Body", "TestCounter.peer", "\"Wheel\""}},
        {"dangling component link",
         R"("components": [{"type": "TestFields", "counter": "Body/Nope"}])",
         {"Body", "TestFields.counter", "Body/Nope"}},
        {"unknown template field",
         R"("components": [{"type": "TestFields", "prefab": "no/Such"}])",
         {"Body", "TestFields.prefab", "no/Such"}},
        {"unknown template copy", R"("template": "no/Such")", {"Body", "template", "no/Such"}},
        {"unknown layer", R"("layer": "Nowhere")", {"Body", "layer", "Nowhere"}},
        {"layer out of range", R"("layer": 40)", {"Body", "layer", "40"}},
        {"unknown object field", R"("colour": "red")", {"Body", "colour", "unknown field"}},
        {"bad rotation", R"("rotation": "left")", {"Body", "rotation"}},
        {"bad position", R"("position": [1, "up"])", {"Body", "position"}},
        {"whole number beyond int",
         R"("components": [{"type": "TestFields", "count": 3e9}])",
         {"Body", "TestFields.count", "out of range"}},
        {"whole number far beyond int",
         R"("components": [{"type": "TestFields", "count": 1e20}])",
         {"Body", "TestFields.count", "out of range"}},
        {"whole number beyond every integer",
         R"("components": [{"type": "TestFields", "count": 18446744073709551615}])",
         {"Body", "TestFields.count", "out of range"}},
        {"number beyond float",
         R"("components": [{"type": "TestFields", "speed": -1e39}])",
         {"Body", "TestFields.speed", "out of range"}},
        {"vector beyond float",
         R"("components": [{"type": "TestFields", "offset": [1, 1e39]}])",
         {"Body", "TestFields.offset"}},
        {"position beyond float", R"("position": [1e39, 0])", {"Body", "position"}},
        {"rotation beyond float", R"("rotation": 1e300)", {"Body", "rotation"}},
        {"layer beyond int", R"("layer": 3e9)", {"Body", "layer"}},
        {"unknown operation",
         R"("components": [{"type": "TestFields", "onClick": "Nobody.Nothing"}])",
         {"Body", "TestFields.onClick", "Nobody.Nothing"}},
        {"operation arity",
         R"J("components": [{"type": "TestFields", "onClick": "TestOps.Set(1, 2)"}])J",
         {"Body", "TestFields.onClick", "TestOps.Set"}},
        {"malformed operation",
         R"("components": [{"type": "TestFields", "onClick": "TestOps.Set(1"}])",
         {"Body", "TestFields.onClick", "')'"}},
    };
    for (const auto& c : cases) {
        // The closing text ends, in order, Body, the children list, the root Car and the document.
        // A new case must therefore leave its own brackets balanced.
        std::string text =
            std::string(R"({"version": 1, "root": {"name": "Car", "children": [{"name": "Body", )") + c.object + "}]}}";
        auto errors = ParseErrors(text);
        // This has to be an ASSERT: the lines below read errors[0], which does not exist when the
        // parser found nothing.
        ASSERT_EQ(errors.size(), 1u) << c.what << ":\n" << Join(errors);
        // rfind with start position 0 can match only at the very beginning, so this checks that
        // the message starts with the file name.
        EXPECT_EQ(errors[0].rfind("broken.json: ", 0), 0u) << c.what << ": " << errors[0];
        for (const char* m : c.mentions) EXPECT_NE(errors[0].find(m), std::string::npos) << c.what << ": " << errors[0];
    }
}

// Five faults are spread over two objects: the label on the root, then the layer, the unknown
// component, count and speed on Wheel. Parsing has to go on after each of them, even past a
// component it cannot create.
TEST_F(TemplateTest, EveryFaultOfAFileIsReportedWithItsPath) {
    auto errors = ParseErrors(R"({"version": 1, "root": {"name": "Car",
      "components": [{"type": "TestCounter", "label": 1}],
      "children": [{"name": "Body", "children": [{"name": "Wheel", "layer": "Nowhere",
                     "components": [{"type": "NoSuchKind"}, {"type": "TestFields", "count": "x", "speed": "y"}]}]}]}})");
    ASSERT_EQ(errors.size(), 5u) << Join(errors);
    // The root's own fault must come first; the order of the other four is left open by searching
    // the joined text. The root is written "(root)" and its name is left out of the paths below
    // it, hence "Body/Wheel" and not "Car/Body/Wheel".
    EXPECT_NE(errors[0].find("broken.json: (root): TestCounter.label"), std::string::npos) << errors[0];
    std::string all = Join(errors);
    EXPECT_NE(all.find("broken.json: Body/Wheel: layer"), std::string::npos) << all;
    EXPECT_NE(all.find("broken.json: Body/Wheel: unknown component NoSuchKind"), std::string::npos) << all;
    EXPECT_NE(all.find("broken.json: Body/Wheel: TestFields.count"), std::string::npos) << all;
    EXPECT_NE(all.find("broken.json: Body/Wheel: TestFields.speed"), std::string::npos) << all;
}

// A scene has a list of top objects and no single root, so both the reported path and the links
// inside it begin with the top object's name: "Stage/Gate" here, where a template with Stage as
// its root would give just "Gate".
TEST_F(TemplateTest, ScenePathsStartAtTheTopObject) {
    auto errors = ParseErrors(R"({"version": 1, "objects": [{"name": "Stage", "children": [
      {"name": "Gate", "components": [{"type": "TestCounter", "peer": "Stage/Nope"}]}]}]})",
                              "Game.json");
    ASSERT_EQ(errors.size(), 1u) << Join(errors);
    EXPECT_NE(errors[0].find("Game.json: Stage/Gate: TestCounter.peer"), std::string::npos) << errors[0];
}

// Faults of the document as a whole, where there may be no object to name. The number of messages
// is not fixed here, only that there is at least one, that the first starts with the file name and
// that the expected words occur somewhere.
TEST_F(TemplateTest, FilesThatAreNotTemplatesAreRejectedWithTheirName) {
    struct Case {
        const char* what;
        const char* text;
        const char* mention;
    };
    // The first text breaks off inside the root object. 1e400 is well-formed as JSON grammar but
    // exceeds the largest double, about 1.8e308, and is expected to be refused with the same
    // message as broken syntax.
    for (Case c : {Case{"not JSON", "{\"version\": 1, \"root\": {", "not valid JSON"},
                   Case{"a number beyond double", R"({"version": 1, "root": {"name": "A", "rotation": 1e400}})",
                        "not valid JSON"},
                   Case{"not an object", "[1, 2]", "expected a JSON object"},
                   Case{"no version", R"({"root": {"name": "A"}})", "version"},
                   Case{"neither root nor objects", R"({"version": 1, "things": []})", "things"},
                   Case{"root not an object", R"({"version": 1, "root": 5})", "expected an object"}}) {
        auto errors = ParseErrors(c.text);
        ASSERT_FALSE(errors.empty()) << c.what;
        EXPECT_EQ(errors[0].rfind("broken.json: ", 0), 0u) << c.what << ": " << errors[0];
        EXPECT_NE(Join(errors).find(c.mention), std::string::npos) << c.what << ": " << Join(errors);
    }
}

TEST_F(TemplateTest, ObjectsNestedTooDeeplyAreOneFaultNotACrash) {
    // Far more levels than any content needs, and enough to exhaust the stack of a reader that
    // follows every level.
    std::string text = R"({"version": 1, "root": {"name": "L")";
    // The text is left open here; every level adds an opening child and, in the second loop, a
    // matching "}]". The last "}}" closes the root and the document, so the JSON is well formed
    // and depth is its only fault.
    const int levels = 20000;
    for (int i = 0; i < levels; ++i) text += R"(, "children": [{"name": "L")";
    for (int i = 0; i < levels; ++i) text += "}]";
    text += "}}";
    auto errors = ParseErrors(text);
    // One message for the whole file, not one for each level past the limit. The output is cut to
    // 400 characters because a path through thousands of levels could flood the test log.
    ASSERT_EQ(errors.size(), 1u) << Join(errors).substr(0, 400);
    EXPECT_NE(errors[0].find("nested deeper than"), std::string::npos) << errors[0].substr(0, 400);

    std::string fine = R"({"version": 1, "root": {"name": "L")";
    // Forty children below the root make 41 objects in a chain. Together with the text above, this
    // holds the limit somewhere between forty and 20000 levels without fixing its exact value.
    for (int i = 0; i < 40; ++i) fine += R"(, "children": [{"name": "L")";
    for (int i = 0; i < 40; ++i) fine += "}]";
    fine += "}}";
    EXPECT_TRUE(ParseErrors(fine).empty()) << "forty levels are well within what content may use";
}

// Reads one field of each kind and checks the values on a spawned copy, so both the parsing and
// the copying from the prototype are covered. The whole number 4 is accepted for the float field
// speed.
TEST_F(TemplateTest, FieldsAreReadIntoThePrototype) {
    auto t = Template(R"J({"version": 1, "root": {"name": "A", "components": [{"type": "TestFields",
      "count": 3, "speed": 4, "flag": true, "text": "hello", "offset": [1, 2], "place": [1, 2, 3],
      "tint": "#FF000080", "steps": [5, 6], "onClick": "TestOps.Set(2)"}]}})J");
    ASSERT_NE(t, nullptr);
    auto* f = engine->Spawn(t.get())->GetComponent<TestFields>();
    EXPECT_EQ(f->count, 3);
    EXPECT_FLOAT_EQ(f->speed, 4.0f);
    EXPECT_TRUE(f->flag);
    EXPECT_EQ(f->text, "hello");
    EXPECT_EQ(f->offset, (engine::Vec2{1, 2}));
    EXPECT_EQ(f->place, (engine::Vec3{1, 2, 3}));
    // The colour is written as RRGGBBAA in hex: FF gives red 255/255 = 1.0, and the last pair, 80,
    // is 128, so alpha is 128/255, about 0.502.
    EXPECT_FLOAT_EQ(f->tint.r, 1.0f);
    EXPECT_NEAR(f->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(f->steps, (std::vector<int>{5, 6}));
    // Only the stored text of the operation is compared; the operation is not run here.
    EXPECT_EQ(f->onClick.text, "TestOps.Set(2)");
}

// Link paths start at the template's root, whichever object holds them. The root's "Barrel/Tip"
// leads down to Tip, while "." on Barrel means Turret, not Barrel itself. The counter field links
// to a component, so "Barrel" there stands for the TestCounter on that object.
const char* kTurret = R"({"version": 1, "root": {"name": "Turret",
  "components": [{"type": "TestCounter", "label": "turret", "peer": "Barrel/Tip"},
                 {"type": "TestFields", "counter": "Barrel"}],
  "children": [{"name": "Barrel", "components": [{"type": "TestCounter", "label": "barrel", "peer": "."}],
                "children": [{"name": "Tip"}]}]}})";

// Two copies of one template must each be wired to their own objects. A link resolved only once
// and then copied would leave both pointing into the same copy.
TEST_F(TemplateTest, LinksInASpawnedCopyPointAtThatCopysObjects) {
    auto t = Template(kTurret);
    engine::GameObject* one = engine->Spawn(t.get());
    engine::GameObject* two = engine->Spawn(t.get());
    for (engine::GameObject* copy : {one, two}) {
        engine::GameObject* barrel = copy->FindChild("Barrel");
        EXPECT_EQ(copy->GetComponent<TestCounter>()->peer.get(), barrel->FindChild("Tip"));
        EXPECT_EQ(barrel->GetComponent<TestCounter>()->peer.get(), copy);
        EXPECT_EQ(copy->GetComponent<TestFields>()->counter.get(), barrel->GetComponent<TestCounter>());
    }
    // The loop has compared each copy with itself; this makes sure the two Tips really are
    // different objects.
    EXPECT_NE(one->GetComponent<TestCounter>()->peer.get(), two->GetComponent<TestCounter>()->peer.get());

    // The template itself is untouched: its prototype links point at nothing, its values stay.
    const auto& proto = static_cast<const TestCounter&>(*t->Defs()[0].prototypes[0]);
    // proto is the first component of the first definition, which is the root's TestCounter; the
    // cast above depends on that order in kTurret. The prototype keeps just the path, and every
    // spawn resolves it afresh.
    EXPECT_EQ(proto.peer.get(), nullptr);
    EXPECT_EQ(proto.peer.path, "Barrel/Tip");
    // Writing to a living copy must not reach the prototype, or later copies would start with the
    // changed label.
    one->GetComponent<TestCounter>()->label = "changed";
    engine::GameObject* three = engine->Spawn(t.get());
    EXPECT_EQ(three->GetComponent<TestCounter>()->label, "turret");

    // Once the copy's target is freed, the link reads as nothing.
    engine->Destroy(one->FindChild("Barrel"));
    // The links are read only after a frame has run, once the destroyed objects are gone. Removing
    // Barrel takes its child Tip along, so peer, which pointed at Tip, is cleared as well as
    // counter, which pointed at Barrel's component.
    engine->RunFrames(1);
    EXPECT_EQ(one->GetComponent<TestCounter>()->peer.get(), nullptr);
    EXPECT_EQ(one->GetComponent<TestFields>()->counter.get(), nullptr);
}

// Three levels: Car holds an Axle and a spare Wheel, and the Axle holds two more Wheels. The
// object that places a copy may give it its own name, position, rotation, tag and active flag,
// while the components and links come from the copied template.
TEST_F(TemplateTest, TemplateCopiesNestWithTheirOwnLinksAndOverrides) {
    // Templates are registered from the innermost outwards, because a copy of a name that is not
    // known yet is a fault when the outer text is parsed.
    engine->templates().Put("test/Wheel", Template(R"({"version": 1, "root": {"name": "Wheel",
      "components": [{"type": "TestCounter", "label": "wheel", "peer": "Hub"}], "children": [{"name": "Hub"}]}})"));
    engine->templates().Put("test/Axle", Template(R"({"version": 1, "root": {"name": "Axle",
      "children": [{"template": "test/Wheel", "name": "Left", "position": [0, -1]},
                   {"template": "test/Wheel", "name": "Right", "position": [0, 1]}]}})"));
    auto car = Template(R"({"version": 1, "root": {"name": "Car",
      "components": [{"type": "TestCounter", "label": "car", "peer": "Front"}],
      "children": [{"template": "test/Axle", "name": "Front", "position": [1.5, 0], "tag": "Axle"},
                   {"template": "test/Wheel", "name": "Spare", "active": false, "rotation": 90}]}})");
    ASSERT_NE(car, nullptr);
    engine::GameObject* root = engine->Spawn(car.get(), engine::Vec3{10, 0}, 0.0f);
    ASSERT_NE(root, nullptr);
    engine::GameObject* front = root->FindChild("Front");
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->tag, "Axle");
    EXPECT_EQ(root->GetComponent<TestCounter>()->peer.get(), front);
    for (const char* side : {"Left", "Right"}) {
        engine::GameObject* wheel = front->FindChild(side);
        ASSERT_NE(wheel, nullptr) << side;
        // "Hub" was written relative to Wheel's root, and it must still mean that wheel's own Hub
        // two levels down in a Car.
        EXPECT_EQ(wheel->GetComponent<TestCounter>()->peer.get(), wheel->FindChild("Hub")) << side;
        EXPECT_EQ(wheel->GetComponent<TestCounter>()->awakes, 1) << side;
        // The offsets add up along the parents: Car at x 10, Front at 1.5 and the wheel at 0 give
        // 11.5. For y only the wheel's own offset counts, so Right ends at 1.
        EXPECT_NEAR(wheel->transform().position().x, 11.5f, 1e-5) << side;
    }
    EXPECT_NEAR(front->FindChild("Right")->transform().position().y, 1.0f, 1e-5);
    engine::GameObject* spare = root->FindChild("Spare");
    ASSERT_NE(spare, nullptr);
    EXPECT_FALSE(spare->activeSelf());
    EXPECT_FLOAT_EQ(spare->transform().localRotation, 90.0f);
    EXPECT_EQ(spare->GetComponent<TestCounter>()->awakes, 0) << "an inactive copy is not created yet";
    // Left and Right woke and the inactive Spare did not, so two of the three wheels are counted.
    // The Car's own counter is labelled "car" and does not add to this entry.
    EXPECT_EQ(Journal::Count("wheel.Awake"), 2);
}

// The path crosses two template borders: Front is an Axle copy, Right a Wheel copy inside it, and
// Hub/Bolt belongs to Wheel. Links are checked against the fully expanded tree, not just the
// objects written in the file.
TEST_F(TemplateTest, ALinkMayLeadIntoNestedCopiesAndAPathTheyDoNotHaveIsAFault) {
    engine->templates().Put("test/Wheel", Template(R"({"version": 1, "root": {"name": "Wheel",
      "children": [{"name": "Hub", "children": [{"name": "Bolt"}]}]}})"));
    engine->templates().Put("test/Axle", Template(R"({"version": 1, "root": {"name": "Axle",
      "children": [{"template": "test/Wheel", "name": "Left"}, {"template": "test/Wheel", "name": "Right"}]}})"));
    auto car = Template(R"({"version": 1, "root": {"name": "Car",
      "components": [{"type": "TestCounter", "peer": "Front/Right/Hub/Bolt"}],
      "children": [{"template": "test/Axle", "name": "Front"}]}})");
    ASSERT_NE(car, nullptr);
    engine::GameObject* root = engine->Spawn(car.get(), engine::Vec3{}, 0.0f);
    ASSERT_NE(root, nullptr);
    engine::GameObject* bolt = root->FindChild("Front")->FindChild("Right")->FindChild("Hub")->FindChild("Bolt");
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(root->GetComponent<TestCounter>()->peer.get(), bolt);

    // Front/Right exists but has no Nut. The fault must show up at parsing, before anything is
    // spawned, and quote the whole path as written.
    auto errors = ParseErrors(R"({"version": 1, "root": {"name": "Car",
      "components": [{"type": "TestCounter", "peer": "Front/Right/Nut"}],
      "children": [{"template": "test/Axle", "name": "Front"}]}})");
    ASSERT_EQ(errors.size(), 1u) << Join(errors);
    EXPECT_NE(errors[0].find("Front/Right/Nut"), std::string::npos) << errors[0];
}

// The overrides on a copy end at the object's own settings. A component list beside "template" is
// a fault, reported under the name given to the copy, Front.
TEST_F(TemplateTest, ATemplateCopyCannotAddComponentsOrChildren) {
    engine->templates().Put("test/Wheel", Template(R"({"version": 1, "root": {"name": "Wheel"}})"));
    auto errors = ParseErrors(R"({"version": 1, "root": {"name": "Car", "children": [
      {"template": "test/Wheel", "name": "Front", "components": [{"type": "TestCounter"}]}]}})");
    ASSERT_EQ(errors.size(), 1u) << Join(errors);
    EXPECT_NE(errors[0].find("broken.json: Front:"), std::string::npos) << errors[0];
}

// Templates on disk: parsed once, after which spawning never reads a file.
class TemplateFilesTest : public ::testing::Test {
protected:
    // The component kinds are registered first, since parsing looks types up by name, and the
    // files are written before the engine is created on that folder. Car uses Wheel in both
    // possible ways: as two child copies and as a template held in the prefab field.
    void SetUp() override {
        platform_tests::RegisterTestKinds();
        Journal::Reset();
        std::filesystem::create_directories(dir.File("templates/test"));
        engine::WriteFileAtomic(dir.File("templates/test/Wheel.json"), R"({"version": 1, "root": {"name": "Wheel",
          "components": [{"type": "TestCounter", "label": "wheel", "peer": "Hub"}], "children": [{"name": "Hub"}]}})");
        engine::WriteFileAtomic(dir.File("templates/test/Car.json"), R"({"version": 1, "root": {"name": "Car",
          "components": [{"type": "TestFields", "prefab": "test/Wheel"}],
          "children": [{"template": "test/Wheel", "name": "Front"}, {"template": "test/Wheel", "name": "Rear"}]}})");
        engine::EngineConfig config;
        config.contentDir = dir.path();
        engine = std::make_unique<engine::Engine>(config);
    }
    // The engine goes before the journal is cleared, so entries made while its objects are
    // destroyed do not leak into the next test.
    void TearDown() override {
        engine.reset();
        Journal::Reset();
    }
    // Declared before the engine so that the folder also outlives it: members are destroyed in
    // reverse order.
    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(TemplateFilesTest, SpawningUsesTheParsedDefinitionsAndNeverTheFiles) {
    std::vector<std::string> errors;
    engine->templates().LoadAll(errors);
    ASSERT_TRUE(errors.empty()) << Join(errors);
    // A template's name is its path below the templates folder without ".json". The list is
    // compared in sorted order.
    EXPECT_EQ(engine->templates().Names(), (std::vector<std::string>{"test/Car", "test/Wheel"}));
    auto car = engine->templates().Get("test/Car");
    ASSERT_NE(car, nullptr);
    // Comparing the pointers, not the contents, shows that the second request returns the same
    // template.
    EXPECT_EQ(engine->templates().Get("test/Car"), car) << "parsed once";

    // Spoil the files: copies still come out whole.
    engine::WriteFileAtomic(dir.File("templates/test/Wheel.json"), "{ spoiled");
    engine::WriteFileAtomic(dir.File("templates/test/Car.json"), "{ spoiled");
    // Capturing starts only after the files are spoiled, so whatever it holds comes from spawning.
    // An attempt to parse the spoiled text would be likely to leave a line here, and the test
    // expects none.
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* copy = engine->Spawn(car.get());
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy->FindChild("Rear"), nullptr);
        EXPECT_EQ(copy->FindChild("Rear")->GetComponent<TestCounter>()->peer.get(),
                  copy->FindChild("Rear")->FindChild("Hub"));
        EXPECT_NE(copy->GetComponent<TestFields>()->prefab.get(), nullptr);
        // The template in the field must be usable from the copy itself, again without going back
        // to Wheel.json.
        EXPECT_NE(engine->Spawn(copy->GetComponent<TestFields>()->prefab, engine::Vec3{}, 0.0f), nullptr);
    }
    // front() on an empty list would be undefined, but the streamed part runs only when the check
    // fails, and then there is at least one line.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

// Bad.json has two faults, the unknown component and the unknown field size, and Worse.json has
// one, which makes three. A broken file must not stop the loading of the others: Car can still be
// fetched afterwards, while Bad gives null.
TEST_F(TemplateFilesTest, LoadingEveryTemplateCollectsEveryFault) {
    engine::WriteFileAtomic(
        dir.File("templates/test/Bad.json"),
        R"({"version": 1, "root": {"name": "Bad", "components": [{"type": "NoSuchKind"}], "size": 3}})");
    engine::WriteFileAtomic(dir.File("templates/test/Worse.json"), "not json");
    std::vector<std::string> errors;
    engine->templates().LoadAll(errors);
    ASSERT_EQ(errors.size(), 3u) << Join(errors);
    std::string all = Join(errors);
    EXPECT_NE(all.find("test/Bad.json: (root): size: unknown field"), std::string::npos) << all;
    EXPECT_NE(all.find("test/Bad.json: (root): unknown component NoSuchKind"), std::string::npos) << all;
    EXPECT_NE(all.find("test/Worse.json: not valid JSON"), std::string::npos) << all;
    engine::LogCapture log;
    EXPECT_EQ(engine->templates().Get("test/Bad"), nullptr);
    EXPECT_NE(engine->templates().Get("test/Car"), nullptr);
}

// Loop contains itself directly, though one object further down; Ping and Pong contain each other.
// Two messages are expected, one for each loop and not one for each file.
TEST_F(TemplateFilesTest, ATemplateThatContainsItselfIsAFault) {
    engine::WriteFileAtomic(dir.File("templates/test/Loop.json"), R"({"version": 1, "root": {"name": "Loop",
      "children": [{"name": "Inner", "children": [{"template": "test/Loop", "name": "Again"}]}]}})");
    engine::WriteFileAtomic(dir.File("templates/test/Ping.json"),
                            R"({"version": 1, "root": {"name": "Ping", "children": [{"template": "test/Pong"}]}})");
    engine::WriteFileAtomic(
        dir.File("templates/test/Pong.json"),
        R"({"version": 1, "root": {"name": "Pong", "children": [{"template": "test/Ping", "name": "Back"}]}})");
    std::vector<std::string> errors;
    engine->templates().LoadAll(errors);
    ASSERT_EQ(errors.size(), 2u) << Join(errors);
    std::string all = Join(errors);
    EXPECT_NE(all.find("test/Loop.json: Inner/Again: template: the copy of \"test/Loop\" makes a loop"),
              std::string::npos)
        << all;
    // The fault is named in the file that closes the loop. Reading Ping calls for Pong, and Pong
    // asks for Ping while that is still being read, so the message belongs to Pong.json. Starting
    // from Pong would put it in Ping.json instead, so this check depends on the loading order.
    EXPECT_NE(all.find("test/Pong.json: Back: template: the copy of \"test/Ping\" makes a loop"), std::string::npos)
        << all;
}

// The executable with a content folder of our own: a copy of the game's, then spoiled.
class BrokenContentTest : public ::testing::Test {
protected:
    void SetUp() override { FreshCopy(); }
    // The folder is removed before copying, so a file spoiled or added by an earlier case cannot
    // carry over. The templates folder is created in case the copied content has none, since one
    // case writes a file into it; if it already exists, the call does nothing.
    void FreshCopy() {
        std::filesystem::remove_all(content.path());
        std::filesystem::copy(REGOLITH_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(content.File("templates"));
    }
    // Runs the real executable for three frames without a window. The environment variable points
    // it at the copy; the macro of the same name in FreshCopy is the source folder fixed at build
    // time. Its data goes to a separate temporary folder.
    platform_tests::ProcessResult Run() {
        return RunRegolith({"--headless", "--frames", "3", "--data-dir", data.path()},
                           {{"REGOLITH_CONTENT_DIR", content.path()}});
    }
    testing_support::TempDir content, data;
};

// The control for the next test: an unspoiled copy must start and reach frame 3, so a refusal
// there can be put down to the spoiled file and not to the moved folder.
TEST_F(BrokenContentTest, TheGameStartsFromAnotherContentFolder) {
    auto r = Run();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"frame\":3"), std::string::npos) << r.out;
}

// Every case must end with status 2, name the fault on the error stream and say "cannot start",
// all before the first frame is reported.
TEST_F(BrokenContentTest, ABrokenSceneOrTemplateStopsTheStartWithStatusTwo) {
    struct Case {
        const char* what;
        const char* file;
        const char* text;
        std::vector<const char*> mentions;
    };
    // Spare.json is not used by any scene, yet it must stop the start too: a broken template
    // should come to light at once, not when it is first spawned. In the layer table the entry 1
    // is not a valid layer, so the message points at layers[0].
    const std::vector<Case> cases = {
        {"unknown component in the scene",
         "scenes/Game.json",
         R"({"version": 1, "objects": [{"name": "Main Camera", "components": [{"type": "NoSuchKind"}]}]})",
         {"Game.json: Main Camera: unknown component NoSuchKind"}},
        {"unknown field in the scene",
         "scenes/Game.json",
         R"({"version": 1, "objects": [{"name": "Main Camera", "colour": 1}]})",
         {"Game.json: Main Camera: colour"}},
        {"unknown template in the scene",
         "scenes/Game.json",
         R"({"version": 1, "objects": [{"name": "Player", "template": "no/Such"}]})",
         {"Game.json: Player: template", "no/Such"}},
        {"scene not JSON", "scenes/Game.json", R"({"version": 1, "objects": [)", {"Game.json: not valid JSON"}},
        {"broken template the scene does not use yet",
         "templates/Spare.json",
         R"({"version": 1, "root": {"name": "Spare", "layer": "Nowhere"}})",
         {"Spare.json: (root): layer", "Nowhere"}},
        {"bad layer table", "physics.json", R"({"version": 1, "layers": [1, 2]})", {"physics.json: layers[0]"}},
    };
    for (const auto& c : cases) {
        // Each case starts from whole content again, so that only its own file is at fault.
        FreshCopy();
        engine::WriteFileAtomic(content.File(c.file), c.text);
        auto r = Run();
        EXPECT_EQ(r.status, 2) << c.what << "\n" << r.err;
        for (const char* m : c.mentions) EXPECT_NE(r.err.find(m), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find("cannot start"), std::string::npos) << c.what << "\n" << r.err;
        // Frame reports go to standard output, so the absence of any "frame" key there shows that
        // the game stopped before running.
        EXPECT_EQ(r.out.find("\"frame\""), std::string::npos) << c.what << ": no frame ran";
    }
}

}  // namespace
