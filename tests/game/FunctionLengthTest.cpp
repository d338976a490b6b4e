// The function length check of tools/checks: no function body in src/ is over 100 lines, counted
// from its opening brace to its closing one; braces in strings, characters, comments and
// preprocessor lines are not seen, namespaces, classes and initialiser lists are not functions,
// a lambda is part of its function, and the list of known long functions only shrinks.
#include "support/TestEngine.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Runs the check on the tree at ROOT with ARGS: its exit status and what it printed.
std::pair<int, std::string> Check(const std::string& root, const std::string& args = "") {
    return testing_support::RunCheckScript("function_length.py", root, args);
}

void Write(const testing_support::TempDir& dir, const std::string& file, const std::string& text) {
    testing_support::WriteTreeFile(dir, file, text);
}

// LINES lines of statements, each with TEXT in it.
std::string Lines(int lines, const std::string& text = "n += 1;") {
    std::string out;
    for (int i = 0; i < lines; ++i) out += "    " + text + "\n";
    return out;
}

// A function HEAD whose body spans LINES lines from its opening brace to its closing one.
std::string Function(const std::string& head, int lines, const std::string& text = "n += 1;") {
    return head + " {\n" + Lines(lines - 2, text) + "}\n";
}

TEST(FunctionLengthTest, TheGamesSourcesHaveNoFunctionOverTheLimit) {
    auto [status, out] = Check(std::string(REGOLITH_CONTENT_DIR) + "/..");
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("functions in"), std::string::npos) << out;
}

// One source file, what the check must say of it (or must not), and whether it passes.
struct LengthCase {
    const char* what;
    std::string source;
    bool passes;
    std::string said;  ///< printed (when it fails: the fault; when it passes: nothing of the kind)
};

TEST(FunctionLengthTest, EachBodyIsMeasuredFromBraceToBraceAndNamed) {
    const std::string fault = "src/game/Sample.cpp:";
    const LengthCase cases[] = {
        {"100 lines are allowed", Function("int Short(int n)", 100), true, "Short is"},
        {"101 lines are not", "// A sample.\n" + Function("int Long(int n)", 101), false,
         fault + "2: Long is 101 lines long, over 100"},
        {"the brace on its own line after a wrapped signature",
         "namespace engine {\nint Cache::Turned(int n, float angle,\n                   int flip) {\n" + Lines(99) +
             "}\n}  // namespace engine\n",
         false, fault + "3: Cache::Turned is 101 lines long"},
        {"braces in strings, characters, comments and raw strings are not seen",
         Function("void Quoted(int n)", 101,
                  "n += Count(\"}{\\\"}\", '}', '{', '\\'', R\"x(} \")\" {)x\"); /* } */ // {"),
         false, fault + "1: Quoted is 101 lines long"},
        {"a comment closing a brace does not end the body",
         "void Commented(int n) {\n    // }\n    /* }\n       } */\n" + Lines(96) + "}\n", false,
         fault + "1: Commented is 101 lines long"},
        {"a preprocessor line with braces is not seen",
         "#define OPEN {\n" + Function("void Macro(int n)", 101, "#define CLOSE }"), false,
         fault + "2: Macro is 101 lines long"},
        {"a digit separator opens no character", Function("int Separated(int n)", 101, "n += 1'000'000 + 0x7f'ff;"),
         false, fault + "1: Separated is 101 lines long"},
        {"a long namespace, class and enum are not functions",
         "namespace a {\nclass Widget {\npublic:\n    enum class Kind {\n" + Lines(120, "K,") + "    };\n" +
             Function("    int Draw(int n)", 10) + Lines(120, "int field;") + "};\n}  // namespace a\n",
         true, "lines long"},
        {"a function in an extern \"C\" block is measured",
         "extern \"C\" {\n" + Function("int Exported(int n)", 101) + "}\n", false,
         fault + "2: Exported is 101 lines long"},
        {"a trailing return type", Function("auto Pair(int n) -> std::pair<int, int>", 101), false,
         fault + "1: Pair is 101 lines long"},
        {"a member defined in its class is named after the class",
         "struct Widget : Base {\n" + Function("    void Draw(int n) const override", 101) + "};\n", false,
         fault + "2: Widget::Draw is 101 lines long"},
        {"a long initialiser list is not a function",
         "const int kTable[] = {\n" + Lines(150, "{1, 2},") + "};\nstd::vector<int> kMore{\n" + Lines(150, "3,") +
             "};\n",
         true, "lines long"},
        {"a constructor's braced member initialisers come before its body",
         "Widget::Widget(int n) : a_{n}, b_{{1, 2}}, c_([](int x) { return x; }) {\n" + Lines(99) + "}\n", false,
         fault + "1: Widget::Widget is 101 lines long"},
        {"a lambda is part of its function",
         "int Outer(int n) {\n    auto inner = [&](int k) {\n" + Lines(60) + "        return k;\n    };\n" + Lines(36) +
             "}\n",
         false, fault + "1: Outer is 101 lines long"},
        {"a lambda given to a variable outside a function is one",
         Function("const auto kDraw = [](int n)", 101) + ";\n", false, fault + "1: kDraw is 101 lines long"},
        {"an operator", Function("bool Key::operator==(const Key& o) const", 101), false,
         fault + "1: Key::operator== is 101 lines long"},
        {"a conversion operator", Function("Ref::operator bool() const", 101), false,
         fault + "1: Ref::operator bool is 101 lines long"},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        Write(dir, "src/game/Sample.cpp", c.source);
        auto [status, out] = Check(dir.path());
        EXPECT_EQ(status, c.passes ? 0 : 1) << out;
        if (c.passes)
            EXPECT_EQ(out.find(c.said), std::string::npos) << out;
        else
            EXPECT_NE(out.find(c.said), std::string::npos) << out;
    }
}

TEST(FunctionLengthTest, UnmatchedBracesAreReportedWithTheFile) {
    testing_support::TempDir dir;
    Write(dir, "src/game/Broken.cpp", "void Open() {\n    if (x) {\n}\n");
    auto [status, out] = Check(dir.path());
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("src/game/Broken.cpp: cannot be read as C++: line 1: a brace that is never closed"),
              std::string::npos)
        << out;
}

TEST(FunctionLengthTest, AListedLongFunctionPassesUntilItIsSplit) {
    testing_support::TempDir dir;
    Write(dir, "src/flow/Flow.cpp", Function("void Flow::Update(int n)", 130));
    auto [unlisted, unlistedOut] = Check(dir.path());
    EXPECT_EQ(unlisted, 1) << unlistedOut;

    Write(dir, "tools/checks/function_length_allow.txt", "# still to be split\nsrc/flow/Flow.cpp Flow::Update\n");
    auto [listed, listedOut] = Check(dir.path());
    EXPECT_EQ(listed, 0) << listedOut;
    EXPECT_NE(listedOut.find("src/flow/Flow.cpp:1: Flow::Update is 130 lines long (listed in "
                             "tools/checks/function_length_allow.txt, still to be split)"),
              std::string::npos)
        << listedOut;

    // Once split, the entry has to go: the list only shrinks.
    Write(dir, "src/flow/Flow.cpp", Function("void Flow::Update(int n)", 40));
    auto [split, splitOut] = Check(dir.path());
    EXPECT_EQ(split, 1) << splitOut;
    EXPECT_NE(splitOut.find("function_length_allow.txt:2: src/flow/Flow.cpp Flow::Update is not over 100 lines"),
              std::string::npos)
        << splitOut;

    // A list given on the command line instead, and a line of it that is not "path name".
    Write(dir, "other.txt", "src/flow/Flow.cpp\n");
    auto [bad, badOut] = Check(dir.path(), "--allow '" + dir.File("other.txt") + "'");
    EXPECT_EQ(bad, 1) << badOut;
    EXPECT_NE(badOut.find("other.txt:1: expected \"path name\""), std::string::npos) << badOut;
}

}  // namespace
