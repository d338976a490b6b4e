// Drawing: the test scene's picture (sprites from SVG, labels in each script and font), the
// letterbox, sprite tint, order, flip, pivot and scale, label pictures made only when needed,
// and --screenshot from a headless run.
#include "game/Game.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/text/ArabicShaper.h"
#include "platform/text/Font.h"
#include "platform/ui/UISystem.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

namespace {

using engine::Color;
using engine::Renderer;

// Alpha is not compared. The default tolerance of 0.02 allows about five steps of 255 in each
// channel, enough for rounding but not for a wrong colour.
bool Near(Color a, Color b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A picture file's width and height from its PNG header.
std::pair<int, int> PngSize(const std::string& file) {
    auto bytes = engine::ReadFile(file);
    // The width and height end at byte 24, so a shorter file cannot hold them. The letters PNG
    // stand after the first byte of the signature. A file that fails here gives 0 × 0, which
    // matches no size a test expects.
    if (!bytes || bytes->size() < 24 || bytes->compare(1, 3, "PNG") != 0) return {0, 0};
    // PNG stores numbers with the high byte first: 0, 0, 5, 0 gives 5 * 256 = 1280. The cast to
    // unsigned char keeps bytes above 127 from turning negative and spoiling the higher bits.
    auto be32 = [&](size_t at) {
        int v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>((*bytes)[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

// Keeps a copy of a picture when REGOLITH_TEST_PICTURES names a folder (to look at it).
void Keep(const std::string& file, const std::string& name) {
    // Without the variable nothing is copied. With it the folder has to exist already, as
    // copy_file throws when it cannot write.
    if (const char* dir = std::getenv("REGOLITH_TEST_PICTURES"))
        std::filesystem::copy_file(file, engine::JoinPath(dir, name),
                                   std::filesystem::copy_options::overwrite_existing);
}

// Loads the TestText scene into a new engine for each test, so a test may change labels, the
// camera or the picture's size without undoing it. When an ASSERT in SetUp fails, the test's body
// is not run, so the bodies use the renderer without checking it again.
class TestTextScene : public ::testing::Test {
protected:
    void SetUp() override {
        e = testing_support::MakeEngine();
        std::string file = engine::JoinPath(e->config().contentDir, "scenes/TestText.json");
        auto text = engine::ReadFile(file);
        ASSERT_TRUE(text) << file;
        std::vector<std::string> errors;
        scene = engine::ObjectTemplate::Parse(*text, file, e->Content(), errors);
        // Each parse error is reported without stopping, so that all of them are listed before the
        // check for a null scene ends the test.
        for (const auto& err : errors) ADD_FAILURE() << err;
        ASSERT_NE(scene, nullptr);
        e->LoadScene(*scene);
        e->RunFrames(2);
        renderer = e->GetSystem<Renderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_TRUE(renderer->ok());
    }
    std::unique_ptr<engine::Engine> e;
    std::shared_ptr<engine::ObjectTemplate> scene;
    Renderer* renderer = nullptr;
};

TEST_F(TestTextScene, ThePictureShowsTheSpritesAndEveryLabel) {
    testing_support::TempDir dir;
    std::string file = dir.File("scene.png");
    {
        // The capture covers just the screenshot: an error logged while the picture is drawn or
        // written fails the test, even if a file comes out.
        engine::LogCapture log;
        ASSERT_TRUE(e->screenshot(file));
        for (const auto& l : log.Lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
    }
    Keep(file, "TestText.png");
    EXPECT_EQ(PngSize(file), (std::pair<int, int>{1280, 720}));

    Color sky{27 / 255.0f, 42 / 255.0f, 74 / 255.0f, 1};
    EXPECT_TRUE(Near(renderer->PixelAt(640, 440), sky));
    // The buggy drawn from its SVG covers its place on the ground.
    engine::Vec2 buggy = renderer->WorldToScreen({-3, -1.57f});
    EXPECT_FALSE(Near(renderer->PixelAt(static_cast<int>(buggy.x), static_cast<int>(buggy.y)), sky));

    // Every label draws something: blanking it changes the picture inside its rectangle.
    for (const char* name : {"Latin", "Polish", "Cyrillic", "Arabic", "Wrapped", "Caption"}) {
        auto* label = e->Find(name)->GetComponent<engine::TextLabel>();
        ASSERT_NE(label, nullptr) << name;
        renderer->DrawFrame();
        // Every second pixel both ways, 640 * 360 = 230400 samples. The loop that counts changes
        // must visit the pixels in this same order, because it walks this list with a plain index.
        std::vector<Color> with;
        for (int y = 0; y < 720; y += 2)
            for (int x = 0; x < 1280; x += 2) with.push_back(renderer->PixelAt(x, y));
        std::string text = label->text;
        label->text.clear();
        renderer->DrawFrame();
        // Counted over the whole picture. Only this label's text differs between the two frames,
        // so whatever changed was drawn by it.
        int changed = 0;
        size_t i = 0;
        for (int y = 0; y < 720; y += 2)
            for (int x = 0; x < 1280; x += 2) changed += !Near(with[i++], renderer->PixelAt(x, y), 0.05f);
        // Put back before the next label's turn, so that one label at a time is blank.
        label->text = text;
        EXPECT_GT(changed, 150) << name;
    }
}

TEST_F(TestTextScene, EachLabelsFontHasAGlyphForEveryCharacter) {
    for (const char* name : {"Latin", "Polish", "Cyrillic", "Arabic", "Wrapped", "Caption"}) {
        auto* label = e->Find(name)->GetComponent<engine::TextLabel>();
        std::string why;
        auto font = engine::LoadFontAsset(e->config().contentDir, label->font.path, why);
        ASSERT_NE(font, nullptr) << why;
        std::u32string missing = engine::MissingGlyphs(*font, label->text, &why);
        EXPECT_TRUE(why.empty()) << why;
        // The number of missing characters is written before std::hex and so is decimal; the code
        // point of the first one is in hex. An empty result is guarded, since the message must not
        // read missing[0] then.
        EXPECT_TRUE(missing.empty()) << name << ": " << missing.size() << " characters missing, the first U+"
                                     << std::hex << (missing.empty() ? 0u : static_cast<unsigned>(missing[0]));
    }
}

TEST_F(TestTextScene, ARightToLeftLabelIsRightAlignedAndWrapsFromItsEnd) {
    auto* arabic = e->Find("Arabic")->GetComponent<engine::TextLabel>();
    EXPECT_EQ(arabic->HorizontalAlignment(), 1);  // written Left, mirrored
    // Its text ends near the right edge of its rectangle, not the left.
    renderer->DrawFrame();
    // Counts pixels in rows 215 to 264, from x0 up to but not including x1, that are strong in
    // green and weaker in red. That picks out the label's colour: white has too much red and the
    // dark sky too little green.
    auto rowHasInk = [&](int x0, int x1) {
        int ink = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 215; y < 265; ++y) ink += renderer->PixelAt(x, y).g > 0.9f && renderer->PixelAt(x, y).r < 0.8f;
        return ink;
    };
    EXPECT_GT(rowHasInk(900, 1240), 100);
    EXPECT_EQ(rowHasInk(60, 300), 0);

    // Display-order text starts at its right end: wrapping fills lines from the last word.
    auto* wrapped = e->Find("Wrapped")->GetComponent<engine::TextLabel>();
    wrapped->text = "one two three four five six seven eight nine ten eleven twelve";
    std::vector<std::string> ltr = renderer->LabelLines(*wrapped);
    ASSERT_GE(ltr.size(), 2u);
    // rfind at position 0 finds the text only at the very start of the line, so this is a
    // starts-with test.
    EXPECT_EQ(ltr.front().rfind("one two", 0), 0u);
    wrapped->rtl = true;
    std::vector<std::string> rtl = renderer->LabelLines(*wrapped);
    ASSERT_GE(rtl.size(), 2u);
    EXPECT_NE(rtl.front().find("twelve"), std::string::npos);
    EXPECT_NE(rtl.back().find("one"), std::string::npos);
    // Shaped Arabic wraps from its end whatever the label's flag: its first words stay on top.
    wrapped->rtl = false;
    std::string sentence;
    for (const char* word :
         {"\u0648\u0627\u062d\u062f", "\u0627\u062b\u0646\u0627\u0646", "\u062b\u0644\u0627\u062b\u0629",
          "\u0623\u0631\u0628\u0639\u0629", "\u062e\u0645\u0633\u0629", "\u0633\u062a\u0629",
          "\u0633\u0628\u0639\u0629", "\u062b\u0645\u0627\u0646\u064a\u0629", "\u062a\u0633\u0639\u0629",
          "\u0639\u0634\u0631\u0629", "\u0623\u062d\u062f \u0639\u0634\u0631"})
        sentence += std::string(sentence.empty() ? "" : " ") + word;
    // The flag is false here, so the order of the lines can only come from the shaped text itself.
    wrapped->SetText(engine::ArabicShaper::Shape(sentence));
    std::vector<std::string> shapedLines = renderer->LabelLines(*wrapped);
    ASSERT_GE(shapedLines.size(), 2u);
    // The lines hold display forms, not the letters as typed, so the word to look for is shaped on
    // its own first.
    const std::string first = engine::ArabicShaper::Shape("\u0648\u0627\u062d\u062f").Display();
    EXPECT_NE(shapedLines.front().find(first), std::string::npos) << "the first word is not on the first line";
    EXPECT_EQ(shapedLines.back().find(first), std::string::npos);
    // A shaped line whose first letter is Latin reads left to right: it wraps from its start,
    // whatever the label's flag.
    wrapped->rtl = true;
    wrapped->SetText(engine::ArabicShaper::Shape("one two three four five six seven eight nine ten " + sentence));
    std::vector<std::string> latinFirst = renderer->LabelLines(*wrapped);
    ASSERT_GE(latinFirst.size(), 2u);
    EXPECT_EQ(latinFirst.front().rfind("one two", 0), 0u) << latinFirst.front();
    // Written over, the text is drawn as it now is: the shaped form is gone.
    wrapped->text = "one two three four five six seven eight nine ten eleven twelve";
    EXPECT_EQ(wrapped->Shaped(), nullptr);
    EXPECT_NE(renderer->LabelLines(*wrapped).front().find("twelve"), std::string::npos);
    wrapped->rtl = false;
    // Line breaks are kept and each paragraph is wrapped on its own.
    wrapped->text = "first\n\nthird";
    EXPECT_EQ(renderer->LabelLines(*wrapped), (std::vector<std::string>{"first", "", "third"}));
}

// Runs a table of changes one after another on the same label and counts how often its picture is
// made. The changes add up and are not undone: the size step, for instance, works on the text that
// the text step left. A new step must therefore really change the label's current state if it
// expects a rebuild.
TEST_F(TestTextScene, ALabelsPictureIsMadeAgainOnlyWhenItsTextFontOrSizeChanges) {
    auto* label = e->Find("Latin")->GetComponent<engine::TextLabel>();
    renderer->DrawFrame();
    int base = label->Rebuilds();
    EXPECT_GE(base, 1);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool rebuilds;
    };
    const Step steps[] = {
        {"nothing", [] {}, false},
        {"colour",
         [&] {
             label->color = Color{1, 0, 0, 1};
         },
         false},
        {"alpha", [&] { label->alpha = 0.5f; }, false},
        {"the same text again", [&] { label->text = std::string(label->text); }, false},
        {"text", [&] { label->text = "Score 000100"; }, true},
        {"size", [&] { label->fontSize = 30; }, true},
        {"font", [&] { label->font = engine::FontRef("Arabic"); }, true},
        {"alignment", [&] { label->alignment = engine::TextAlignment::Right; }, true},
        {"hidden and shown",
         [&] {
             // No frame is drawn between hiding and showing, so this step covers a label that is
             // switched off and on within one frame.
             label->gameObject().SetActive(false);
             label->gameObject().SetActive(true);
         },
         false},
    };
    for (const auto& s : steps) {
        int before = label->Rebuilds();
        s.change();
        // Drawn twice after each change. A change has to cost exactly one rebuild, so a label that
        // made its picture again in every frame would count 2 here and fail.
        renderer->DrawFrame();
        renderer->DrawFrame();
        EXPECT_EQ(label->Rebuilds() - before, s.rebuilds ? 1 : 0) << s.what;
    }
    // A bigger window draws sharper text: a new picture at the new pixel size.
    int before = label->Rebuilds();
    renderer->Resize(1920, 1080);
    renderer->DrawFrame();
    EXPECT_EQ(label->Rebuilds() - before, 1);
}

TEST_F(TestTextScene, TheCameraColourIsTheSkyAndBarsAreBlack) {
    auto* cam = engine::Camera::main(*e);
    ASSERT_NE(cam, nullptr);
    cam->backgroundColor = Color{0.8f, 0.2f, 0.1f, 1};
    // At 1280 wide, 16:9 is 720 high. The 304 rows left over are split into two bars of 152, so
    // the view covers rows 152 to 871 and the probes at rows 20 and 1000 lie in the bars.
    renderer->Resize(1280, 1024);  // taller than 16:9: bars above and below
    renderer->DrawFrame();
    EXPECT_TRUE(Near(renderer->PixelAt(640, 20), Color{0, 0, 0, 1}));
    EXPECT_TRUE(Near(renderer->PixelAt(640, 1000), Color{0, 0, 0, 1}));
    engine::Viewport vp = renderer->viewport();
    EXPECT_EQ(vp.width, 1280);
    EXPECT_EQ(vp.height, 720);
    EXPECT_EQ(vp.y, 152);
    EXPECT_TRUE(Near(renderer->PixelAt(640, 152 + 440), Color{0.8f, 0.2f, 0.1f, 1}));
}

// The window (SDL's dummy video driver in the tests, a real one elsewhere) draws the same picture
// as the headless surface.
TEST_F(TestTextScene, TheWindowShowsTheSamePictureAsHeadless) {
    // Made without the usual systems, so that the renderer added below, with its own options, is
    // the one this engine draws with.
    testing_support::TestEngineOptions o;
    o.systems = false;
    auto w = testing_support::MakeEngine(o);
    auto* windowed =
        w->AddSystem(std::make_unique<engine::Renderer>(*w, engine::RendererOptions{false, 1280, 720, false}));
    if (!windowed->ok()) GTEST_SKIP() << "no window can be opened here";
    w->AddSystem(std::make_unique<engine::UISystem>(*w));
    w->LoadScene(*scene);
    w->RunFrames(2);
    testing_support::TempDir dir;
    ASSERT_TRUE(w->screenshot(dir.File("window.png")));
    Keep(dir.File("window.png"), "TestTextWindow.png");
    // Both pictures must have the same size, or the same x and y would not mean the same place in
    // each.
    ASSERT_EQ(windowed->width(), 1280);
    ASSERT_EQ(windowed->height(), 720);
    renderer->DrawFrame();
    // Every seventh pixel from 1 gives 103 rows of 183 samples, 18849 in all. The limit is then
    // 188, so up to 187 samples may be off by more than the tolerance.
    int differing = 0, total = 0;
    for (int y = 1; y < 720; y += 7)
        for (int x = 1; x < 1280; x += 7, ++total)
            differing += !Near(windowed->PixelAt(x, y), renderer->PixelAt(x, y), 0.06f);
    EXPECT_LT(differing, total / 100) << differing << " of " << total << " pixels differ";
}

// ---------------------------------------------------------------- sprites

// An engine whose content folder holds three test pictures: a white 1×1-unit square and a 2×1-unit
// picture red on its left half and blue on its right, and a white 10×6-unit ground piece.
class SpriteTest : public ::testing::Test {
protected:
    // Writes the pictures before the engine is made on that folder. Each ofstream is a temporary
    // that closes at the end of its statement, so the files are complete by then. 100 SVG units
    // make one world unit, which is how 200 × 100 becomes 2 × 1.
    void SetUp() override {
        std::filesystem::create_directories(content.File("sprites"));
        std::ofstream(content.File("sprites/white.svg"))
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
            << R"(<rect x="0" y="0" width="100" height="100" fill="#ffffff"/></svg>)";
        std::ofstream(content.File("sprites/halves.svg"))
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="0 0 200 100">)"
            << R"(<rect x="0" y="0" width="100" height="100" fill="#ff0000"/>)"
            << R"(<rect x="100" y="0" width="100" height="100" fill="#0000ff"/></svg>)";
        std::ofstream(content.File("sprites/piece.svg"))
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="600" viewBox="0 0 1000 600">)"
            << R"(<rect x="0" y="0" width="1000" height="600" fill="#ffffff"/></svg>)";
        testing_support::EnsureGameRegistered();
        engine::EngineConfig config;
        config.contentDir = content.path();
        e = std::make_unique<engine::Engine>(config);
        engine::CommandLineOptions cl;
        cl.headless = true;
        engine::InstallPlatformSystems(*e, cl);
        renderer = e->GetSystem<Renderer>();
        auto* cam = e->CreateObject("Camera")->AddComponent<engine::Camera>();
        cam->backgroundColor = Color{0, 0, 0, 1};  // 72 pixels per unit at 720 high
    }
    // Puts a sprite on a new object named after its picture. Two sprites with the same picture
    // therefore share a name, so tests keep the returned pointer instead of looking the object up.
    engine::SpriteRenderer* Add(const std::string& sprite, engine::Vec2 at) {
        engine::GameObject* o = e->CreateObject(sprite);
        o->transform().localPosition = at;
        auto* s = o->AddComponent<engine::SpriteRenderer>();
        s->sprite = engine::SpriteRef(sprite);
        return s;
    }
    // Reads the picture drawn last, so DrawFrame has to come after a change and before this call.
    // The position is cut down to a whole pixel: with 72 pixels per unit, x = 0.45 is 640 + 32.4
    // and reads column 672.
    Color At(engine::Vec2 world) {
        engine::Vec2 p = renderer->WorldToScreen(world);
        return renderer->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    testing_support::TempDir content;
    std::unique_ptr<engine::Engine> e;
    Renderer* renderer = nullptr;
};

TEST_F(SpriteTest, ThePictureIsItsNaturalSizeTintedAtItsPlace) {
    auto* s = Add("white.svg", {0, 0});
    EXPECT_EQ(s->DrawSize(), (engine::Vec2{1, 1}));
    s->color = Color{1, 0.5f, 0, 1};
    renderer->DrawFrame();
    EXPECT_TRUE(Near(At({0, 0}), Color{1, 0.5f, 0, 1}));
    // The square reaches 0.5 from its centre, 36 pixels. This probe lies just inside its corner,
    // and the next one, about 40 pixels out, just beyond its right edge.
    EXPECT_TRUE(Near(At({0.45f, 0.45f}), Color{1, 0.5f, 0, 1}));
    EXPECT_TRUE(Near(At({0.56f, 0}), Color{0, 0, 0, 1}));
    // Half opacity over black.
    s->color = Color{1, 1, 1, 0.5f};
    renderer->DrawFrame();
    EXPECT_TRUE(Near(At({0, 0}), Color{0.5f, 0.5f, 0.5f, 1}, 0.03f));
}

TEST_F(SpriteTest, PiecesSideBySideShareTheirEdgesAtEveryWindowSize) {
    // Four 10-unit pieces in a row, red and blue by turns, scrolled by odd fractions of a unit,
    // seen by the game's camera (12 units high: a piece is a fraction of a pixel wider or
    // narrower than any whole number at most sizes).
    e->FindObjectOfType<engine::Camera>()->orthographicSize = 6.0f;
    std::vector<engine::SpriteRenderer*> pieces;
    for (int i = 0; i < 4; ++i) {
        pieces.push_back(Add("piece.svg", {0, 0}));
        pieces.back()->color = i % 2 ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1};
    }
    const struct { int w, h; } sizes[] = {{1280, 720}, {900, 700}, {1366, 768}, {1000, 563}};
    for (const auto& size : sizes) {
        renderer->Resize(size.w, size.h);
        for (float scroll : {0.0f, 0.013f, 0.37f, 0.5f, 2.71f, 4.999f}) {
            // The centres stand at -20, -10, 0 and 10 less the scroll, so the three shared edges
            // are at -15, -5 and 5 less the scroll.
            for (int i = 0; i < 4; ++i)
                pieces[static_cast<size_t>(i)]->transform().localPosition = {-20.0f + 10.0f * i - scroll, 0.0f};
            renderer->DrawFrame();
            for (int i = 0; i < 3; ++i) {
                // The shared edge between piece I and the next, and the picture's columns beside it.
                engine::Vec2 edge = renderer->WorldToScreen({-15.0f + 10.0f * i - scroll, 0.0f});
                // Rounds the edge to the nearest column border: c is the first column of the right
                // piece and c - 1 the last of the left one. At 1280 × 720 scrolled by 0.013, the
                // edge at -5.013 falls at 339.22, so columns 338 and 339 are read.
                int c = static_cast<int>(std::floor(edge.x + 0.5f));
                // An edge outside the picture has no two columns to compare. At 1280 × 720 the one
                // at -15 would be at column -260.
                if (c < 1 || c >= size.w) continue;
                Color left = renderer->PixelAt(c - 1, static_cast<int>(edge.y));
                Color right = renderer->PixelAt(c, static_cast<int>(edge.y));
                Color before = pieces[static_cast<size_t>(i)]->color, after = pieces[static_cast<size_t>(i + 1)]->color;
                // Both columns must hold the full colour of their own piece. A gap would show the
                // background, and a soft edge a mix of colours.
                EXPECT_TRUE(Near(left, before) && Near(right, after))
                    << size.w << "x" << size.h << " scrolled " << scroll << ", edge " << i << " at column " << c
                    << ": (" << left.r << "," << left.g << "," << left.b << ") then (" << right.r << "," << right.g
                    << "," << right.b << ")";
            }
        }
    }
}

// The two squares cover each other exactly, so the middle pixel tells which was drawn last. The
// layer is compared first, then the order within the layer, then which was made first.
TEST_F(SpriteTest, LayersAndOrdersDecideWhatIsOnTop) {
    auto* a = Add("white.svg", {0, 0});
    a->color = Color{1, 0, 0, 1};
    a->sortingLayer = 2;
    auto* b = Add("white.svg", {0, 0});  // made later, lower layer
    b->color = Color{0, 1, 0, 1};
    b->sortingLayer = 1;
    renderer->DrawFrame();
    EXPECT_TRUE(Near(At({0, 0}), Color{1, 0, 0, 1}));
    // Now in the same layer, where the higher order wins.
    b->sortingLayer = 2;
    b->sortingOrder = 1;
    renderer->DrawFrame();
    EXPECT_TRUE(Near(At({0, 0}), Color{0, 1, 0, 1}));
    b->sortingOrder = 0;  // equal: creation order
    renderer->DrawFrame();
    EXPECT_TRUE(Near(At({0, 0}), Color{0, 1, 0, 1}));
    b->gameObject().SetActive(false);
    renderer->DrawFrame();
    EXPECT_TRUE(Near(At({0, 0}), Color{1, 0, 0, 1}));
}

TEST_F(SpriteTest, FlipPivotRotationAndScaleMoveThePicture) {
    // The picture is 2 × 1 units with its middle at the origin, so it spans -1 to 1 across and
    // each probe at ±0.5 hits the middle of one half. Black is the camera's background and means
    // nothing was drawn there.
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, black{0, 0, 0, 1};
    struct Case {
        const char* what;
        std::function<void(engine::SpriteRenderer&)> set;
        engine::Vec2 probe;
        Color expected;
    };
    const Case cases[] = {
        {"plain: red left", [](engine::SpriteRenderer&) {}, {-0.5f, 0}, red},
        {"plain: blue right", [](engine::SpriteRenderer&) {}, {0.5f, 0}, blue},
        {"flipX", [](engine::SpriteRenderer& s) { s.flipX = true; }, {-0.5f, 0}, blue},
        {"negative scale flips",
         [](engine::SpriteRenderer& s) {
             s.transform().localScale = {-1, 1};
         },
         {-0.5f, 0},
         blue},
        {"pivot at the bottom-left",
         [](engine::SpriteRenderer& s) {
             // The bottom-left corner now sits on the origin and the picture spans 0 to 2 by 0 to
             // 1, with its blue half from 1 to 2.
             s.pivot = {0, 0};
         },
         {1.5f, 0.5f},
         blue},
        {"pivot: nothing left of it",
         [](engine::SpriteRenderer& s) {
             s.pivot = {0, 0};
         },
         {-0.3f, 0.5f},
         black},
        {"turned a quarter: red below",
         [](engine::SpriteRenderer& s) { s.transform().localRotation = 90; },
         {0, -0.6f},
         red},
        {"turned a quarter: blue above",
         [](engine::SpriteRenderer& s) { s.transform().localRotation = 90; },
         {0, 0.6f},
         blue},
        {"scaled twice",
         [](engine::SpriteRenderer& s) {
             // Now 4 × 2 units, reaching 2 across and 1 up. The probe at (1.8, 0.8) lies outside
             // the picture at its natural size, so it can only be blue if both axes grew.
             s.transform().localScale = {2, 2};
         },
         {1.8f, 0.8f},
         blue},
        {"size set",
         [](engine::SpriteRenderer& s) {
             // Stretches the width alone: the picture reaches 2 to the right, while the probe at
             // 1.8 would miss it at its natural width of 2.
             s.size = {4, 1};
         },
         {1.8f, 0},
         blue},
    };
    for (const auto& c : cases) {
        auto* s = Add("halves.svg", {0, 0});
        c.set(*s);
        renderer->DrawFrame();
        EXPECT_TRUE(Near(At(c.probe), c.expected)) << c.what;
        // The object is destroyed and a frame run before the next case, so that each case sees its
        // own sprite alone and not one left underneath.
        e->Destroy(&s->gameObject());
        e->RunFrames(1);
    }
}

TEST_F(SpriteTest, AMissingPictureIsReportedOnceAndDrawsNothing) {
    engine::LogCapture log;
    Add("nothing-here.svg", {0, 0});
    // Drawn twice, as a report made in every frame would give two errors. The capture starts
    // before the sprite is added, so an error logged at that point would count as well.
    renderer->DrawFrame();
    renderer->DrawFrame();
    int errors = 0;
    for (const auto& l : log.Lines())
        errors += l.level == engine::LogLevel::Error && l.text.find("nothing-here.svg") != std::string::npos;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(Near(At({0, 0}), Color{0, 0, 0, 1}));
}

TEST_F(SpriteTest, WithoutACameraTheWorldIsDrawnFromTheOriginAndThatIsReported) {
    e->Destroy(e->Find("Camera"));
    e->RunFrames(1);
    auto* s = Add("white.svg", {1, 0});
    engine::LogCapture log;
    renderer->DrawFrame();
    renderer->DrawFrame();
    int warnings = 0;
    for (const auto& l : log.Lines())
        warnings += l.level == engine::LogLevel::Warning && l.text.find("No Camera") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // Size 5 at 720 pixels: 72 pixels per unit, the origin in the middle.
    EXPECT_TRUE(Near(renderer->PixelAt(640 + 72, 360), Color{1, 1, 1, 1}));
    // The square stands at x = 1 and spans 0.5 to 1.5, columns 676 to 748, so the middle of the
    // picture stays empty. Together the two probes fix both the origin and the scale.
    EXPECT_TRUE(Near(renderer->PixelAt(640, 360), Color{0, 0, 0, 1}));
    (void)s;
}

// ---------------------------------------------------------------- the command line

TEST(ScreenshotTest, AHeadlessRunWritesThePictureOfItsLastFrame) {
    testing_support::TempDir dir;
    auto setup = Regolith::MakeGameSetup();
    setup.scene = "scenes/TestText.json";
    for (auto [size, w, h] : {std::tuple{"640x360", 640, 360}, std::tuple{"1280x720", 1280, 720}}) {
        // Each size writes a file of its own, so the second run cannot pass on the picture the
        // first one left.
        std::string file = dir.File(std::string("shot-") + size + ".png");
        // Goes through the same arguments a command line would give. The data folder lies in the
        // temporary one, and the picture's size comes from --window although no window is opened.
        int status = engine::RunApp(
            {"--headless", "--frames", "3", "--window", size, "--data-dir", dir.File("data"), "--screenshot", file},
            setup);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(PngSize(file), (std::pair<int, int>{w, h})) << size;
    }
}

}  // namespace
