// Stored settings, the save store, and files that survive damage and kills.
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"
#include "platform/io/SaveStore.h"
#include "platform/io/Settings.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <thread>

using testing_support::TempDir;

namespace {

// Every file of DIR by name, with its contents.
std::map<std::string, std::string> Files(const TempDir& dir) {
    // A file that cannot be read still gets an entry, with a marker as its text, so size() counts
    // files and a failed read shows up as a wrong text. The map keeps the names sorted.
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        out[e.path().filename().string()] = engine::ReadFile(e.path().string()).value_or("<unreadable>");
    return out;
}

// The names of DIR's files that are FILE moved aside.
std::vector<std::string> MovedAside(const TempDir& dir, const std::string& file) {
    std::vector<std::string> out;
    // The inner replace escapes the dots of the file name, so "settings.json" becomes
    // "settings\.json" and a dot matches only a dot. A matching name is settings.json.damaged-
    // followed by eight digits, a dash, six digits and perhaps a counter such as -1.
    const std::regex pattern(std::regex_replace(file, std::regex(R"(\.)"), R"(\.)") +
                             R"(\.damaged-\d{8}-\d{6}(-\d+)?)");
    // regex_match must cover the whole name, so the live file itself and names with further
    // endings are not counted.
    for (const auto& [name, text] : Files(dir))
        if (std::regex_match(name, pattern)) out.push_back(name);
    return out;
}

TEST(SettingsTest, ValuesSurviveARestartWithTheirKinds) {
    TempDir dir;
    const std::string file = dir.File("settings.json");
    {
        // The block ends this object's life before the file is opened again, so the values checked
        // below come from disk and not from memory.
        engine::Settings s(file);
        EXPECT_FALSE(s.HasKey("volume"));
        EXPECT_EQ(s.GetInt("volume", 7), 7);
        s.SetInt("volume", 3);
        s.SetFloat("gain", 2.0f);
        // 2.0 and -0.125 are exact in binary, so the checks after the restart can use equality
        // without a tolerance.
        s.SetFloat("tiny", -0.125f);
        // Letters outside ASCII and embedded quotes must survive the escaping of the JSON text.
        s.SetString("name", "Żaneta \"the\" driver");
        // A key that is set and deleted before the first save must leave no trace in the file.
        s.SetInt("gone", 1);
        s.DeleteKey("gone");
        EXPECT_TRUE(s.Dirty());
        ASSERT_TRUE(s.Save());
        EXPECT_FALSE(s.Dirty());
    }
    engine::Settings s(file);
    EXPECT_EQ(s.GetInt("volume"), 3);
    EXPECT_EQ(s.GetFloat("gain"), 2.0f) << "a whole float stays a float";
    EXPECT_EQ(s.GetFloat("tiny"), -0.125f);
    EXPECT_EQ(s.GetString("name"), "Żaneta \"the\" driver");
    EXPECT_TRUE(s.HasKey("gain"));
    EXPECT_FALSE(s.HasKey("gone"));
    // There is no conversion between kinds: the stored 2.0 is not read as 2, and the integer 3 is
    // not read as "3".
    EXPECT_EQ(s.GetInt("gain", -1), -1) << "another kind reads as the default";
    EXPECT_EQ(s.GetString("volume", "none"), "none");

    // Deleting everything changes memory first; the save then writes a file without values rather
    // than removing it, which the last check confirms.
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("volume"));
    ASSERT_TRUE(s.Save());
    engine::Settings empty(file);
    EXPECT_FALSE(empty.HasKey("volume"));
    EXPECT_FALSE(empty.HasKey("name"));
    EXPECT_TRUE(engine::FileExists(file));
}

// A change stays in memory until a frame runs. The first engine ends with its block, so the second
// one, started on the same folder, can know the 2 only from the file.
TEST(SettingsTest, TheEngineWritesChangedSettingsAtTheEndOfTheFrame) {
    TempDir dir;
    testing_support::TestEngineOptions o;
    o.dataDir = dir.path();
    o.systems = false;
    {
        auto e = testing_support::MakeEngine(o);
        e->settings().SetInt("map", 2);
        EXPECT_FALSE(engine::FileExists(dir.File("settings.json")));
        e->RunFrames(1);
        EXPECT_TRUE(engine::FileExists(dir.File("settings.json")));
    }
    auto e = testing_support::MakeEngine(o);
    EXPECT_EQ(e->settings().GetInt("map"), 2);
}

TEST(SettingsTest, ASliderDraggedEveryFrameIsSavedAtMostOnceASecondAndItsLastValueAtShutdown) {
    TempDir dir;
    testing_support::TestEngineOptions o;
    o.dataDir = dir.path();
    o.systems = false;
    const std::string file = dir.File("settings.json");
    // Opens the file afresh at each call, so it sees what is on disk and not the engine's copy in
    // memory. Without a stored value it gives -1.
    auto stored = [&] { return engine::Settings(file).GetFloat("MusicVolume", -1.0f); };
    {
        auto e = testing_support::MakeEngine(o);
        std::vector<int> saves;  // the frames after which the file held a new value
        // The same -1 that stored() gives when nothing is saved, so a frame without a file does
        // not count as a save.
        float last = -1.0f;
        for (int frame = 1; frame <= 150; ++frame) {  // 2.5 s of dragging at 60 frames a second
            // The value is the frame number, so a value found in the file tells which frame wrote
            // it.
            e->settings().SetFloat("MusicVolume", static_cast<float>(frame));
            e->RunFrames(1);
            if (const float now = stored(); now != last) {
                EXPECT_EQ(now, static_cast<float>(frame)) << "a save writes the value of its own frame";
                saves.push_back(frame);
                last = now;
            }
        }
        // With saves 60 or 61 frames apart after the one at frame 1, the third falls between
        // frames 121 and 123, and a fourth could not come before frame 181.
        ASSERT_EQ(saves.size(), 3u) << "150 changes, three saves";
        EXPECT_EQ(saves[0], 1) << "the first change is saved at once";
        for (size_t i = 1; i < saves.size(); ++i) {
            EXPECT_GE(saves[i] - saves[i - 1], 60) << "at most one save a second";
            EXPECT_LE(saves[i] - saves[i - 1], 61) << "and no later than the first frame past it";
        }
        // 0.5 is no frame number, so it cannot be mistaken for an earlier save. This is frame 151,
        // at most 30 frames after the third save, so only the shutdown at the end of the block may
        // write it.
        e->settings().SetFloat("MusicVolume", 0.5f);
        e->RunFrames(1);
        EXPECT_EQ(stored(), last) << "within the second: not yet";
    }
    EXPECT_EQ(stored(), 0.5f) << "the last value is saved when the engine shuts down";
}

// One kind of damage: a label for the failure messages and the exact text put into the file.
struct DamageCase {
    const char* what;
    std::string text;
};

const std::vector<DamageCase>& SettingsDamage() {
    // The cases go from text that does not parse, through JSON of the wrong shape, to a proper
    // layout holding one value that is neither number nor string. Being static, the list is built
    // once and the returned reference stays valid.
    static const std::vector<DamageCase> cases = {
        {"truncated", R"({"version": 1, "values": {"volume": 3, "na)"},
        {"empty", ""},
        {"not JSON", "volume=3\n"},
        {"a list", "[1, 2, 3]"},
        {"no values", R"({"version": 1})"},
        {"values not an object", R"({"version": 1, "values": [3]})"},
        {"a value of no kind", R"({"version": 1, "values": {"volume": [3]}})"},
        {"a flag value", R"({"version": 1, "values": {"volume": true}})"},
    };
    return cases;
}

TEST(SettingsTest, ADamagedFileIsReportedMovedAsideAndDefaultsAreUsed) {
    for (const auto& c : SettingsDamage()) {
        // A fresh folder for each case keeps the file counts below independent of the cases
        // before.
        TempDir dir;
        const std::string file = dir.File("settings.json");
        ASSERT_TRUE(engine::WriteFileAtomic(file, c.text));
        // Two neighbours that loading the settings must leave alone: another JSON file and a plain
        // text file.
        ASSERT_TRUE(engine::WriteFileAtomic(dir.File("GameData.json"), R"({"coins": 5})"));
        ASSERT_TRUE(engine::WriteFileAtomic(dir.File("notes.txt"), "keep me"));

        // The capture has to exist before the Settings object, because the constructor itself
        // reads the file and logs the warning.
        engine::LogCapture log;
        engine::Settings s(file);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, file)) << c.what << ": the warning names the file";
        EXPECT_FALSE(s.HasKey("volume")) << c.what;
        EXPECT_EQ(s.GetInt("volume", 8), 8) << c.what;

        auto files = Files(dir);
        auto aside = MovedAside(dir, "settings.json");
        ASSERT_EQ(aside.size(), 1u) << c.what;
        EXPECT_EQ(files[aside[0]], c.text) << c.what << ": kept as it was";
        // count() does not insert, while operator[] would add an empty entry for a missing name
        // and spoil the size check below.
        EXPECT_EQ(files.count("settings.json"), 0u) << c.what;
        EXPECT_EQ(files["GameData.json"], R"({"coins": 5})") << c.what << ": nothing else touched";
        EXPECT_EQ(files["notes.txt"], "keep me") << c.what;
        // Three files: the damaged one under its new name and the two neighbours.
        EXPECT_EQ(files.size(), 3u) << c.what;

        // The next save writes a fresh file beside the kept one.
        s.SetInt("volume", 1);
        ASSERT_TRUE(s.Save());
        // A temporary Settings object reads the file again, so this checks what was written and
        // not what s holds.
        EXPECT_EQ(engine::Settings(file).GetInt("volume"), 1) << c.what;
        EXPECT_EQ(MovedAside(dir, "settings.json").size(), 1u) << c.what;
    }
}

// Damage to one value is treated differently from damage to the file: the other values are still
// read, while the original file is also kept aside in full.
TEST(SettingsTest, AValueThatCannotBeReadCostsThatValueOnly) {
    struct Case {
        const char* what;
        // Raw JSON, pasted unquoted into the file text as the value of MasterVolume.
        const char* value;
    };
    // A float ends near 3.4e38, so 1e39 and -3.5e38 fit a double but not a float. 4294967296 is
    // 2^32, which a plain narrowing to 32 bits would turn into 0, and -2147483649 is one below the
    // smallest 32-bit int.
    const Case cases[] = {
        {"a float beyond float's range", R"({"float": 1e39})"},
        {"a plain float beyond float's range", "-3.5e38"},
        {"an integer beyond int", "4294967296"},
        {"a negative integer beyond int", "-2147483649"},
        {"a stored null (an old game's infinity)", R"({"float": null})"},
        {"a flag", "true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string file = dir.File("settings.json");
        const std::string text = std::string(R"({"version": 1, "values": {"MasterVolume": )") + c.value +
                                 R"(, "MapToPlay": 2, "MusicVolume": {"float": -20.0}, "IsFirstTime": 0}})";
        ASSERT_TRUE(engine::WriteFileAtomic(file, text));
        engine::LogCapture log;
        engine::Settings s(file);
        // The warning has to name the key, since the rest of the file is in use.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "MasterVolume"));
        EXPECT_FALSE(s.HasKey("MasterVolume"));
        EXPECT_EQ(s.GetInt("MapToPlay"), 2);
        EXPECT_EQ(s.GetFloat("MusicVolume"), -20.0f);
        // The default of 1 differs from the stored 0, so a lost value cannot pass for a read one.
        EXPECT_EQ(s.GetInt("IsFirstTime", 1), 0);
        auto aside = MovedAside(dir, "settings.json");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Files(dir)[aside[0]], text) << "the file is kept as it was";
        // The readable values are written back at once, so the next start has them.
        ASSERT_TRUE(s.Save());
        engine::Settings again(file);
        EXPECT_EQ(again.GetInt("MapToPlay"), 2);
        EXPECT_EQ(again.GetInt("IsFirstTime", 1), 0);
        EXPECT_FALSE(again.HasKey("MasterVolume"));
        EXPECT_EQ(MovedAside(dir, "settings.json").size(), 1u) << "a clean file is not moved aside again";
    }
}

// JSON has no way to write NaN or an infinity. Setting one is ignored, and the finite value set
// before it stays, both in memory and in the file.
TEST(SettingsTest, ANumberThatIsNotFiniteIsNeverStored) {
    TempDir dir;
    const std::string file = dir.File("settings.json");
    engine::Settings s(file);
    s.SetFloat("MasterVolume", -6.0f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()})
        s.SetFloat("MasterVolume", bad);
    EXPECT_EQ(s.GetFloat("MasterVolume"), -6.0f);
    ASSERT_TRUE(s.Save());
    auto text = engine::ReadFile(file);
    ASSERT_TRUE(text);
    // The JSON library writes a number that is not finite as null, so the raw text is searched for
    // it.
    EXPECT_EQ(text->find("null"), std::string::npos) << *text;
    EXPECT_EQ(engine::Settings(file).GetFloat("MasterVolume"), -6.0f);
}

// The same recovery as with a bare Settings object, but through the start of a whole engine, which
// must come up in spite of the cut-off file.
TEST(SettingsTest, AnEngineStartsWithDefaultsOverADamagedFile) {
    TempDir dir;
    ASSERT_TRUE(engine::WriteFileAtomic(dir.File("settings.json"), "{\"values\": {"));
    engine::LogCapture log;
    testing_support::TestEngineOptions o;
    o.dataDir = dir.path();
    o.systems = false;
    auto e = testing_support::MakeEngine(o);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, dir.File("settings.json")));
    EXPECT_EQ(e->settings().GetInt("map", 0), 0);
    EXPECT_EQ(MovedAside(dir, "settings.json").size(), 1u);
}

TEST(SaveStoreTest, RecordsRoundTripByIdentifier) {
    TempDir dir;
    engine::SaveStore store(dir.path());
    EXPECT_FALSE(store.Exists("GameData"));
    // A missing record gives back the caller's fallback text.
    EXPECT_EQ(store.Read("GameData", "{}"), "{}");
    ASSERT_TRUE(store.Write("GameData", R"({"coins": 12})"));
    EXPECT_TRUE(store.Exists("GameData"));
    EXPECT_EQ(store.Read("GameData", "{}"), R"({"coins": 12})");
    ASSERT_TRUE(store.Write("GameData", R"({"coins": 13})"));
    EXPECT_EQ(store.Read("GameData", "{}"), R"({"coins": 13})");
    EXPECT_FALSE(store.Exists("Other"));
    EXPECT_EQ(Files(dir).size(), 1u) << "no temporary file is left behind";
}

TEST(SaveStoreTest, ARecordThatIsNotJsonIsMovedAsideAndTheFallbackUsed) {
    // An object cut off before its closing brace, a bare word, and an empty file.
    for (std::string damaged : {std::string(R"({"coins": 1)"), std::string("garbage"), std::string()}) {
        TempDir dir;
        engine::SaveStore store(dir.path());
        ASSERT_TRUE(engine::WriteFileAtomic(store.PathOf("GameData"), damaged));
        ASSERT_TRUE(engine::WriteFileAtomic(dir.File("settings.json"), R"({"version": 1, "values": {}})"));
        engine::LogCapture log;
        // The fallback is no JSON either, which shows that it is handed back as it is, without
        // being parsed.
        EXPECT_EQ(store.Read("GameData", "FALLBACK"), "FALLBACK") << damaged;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, store.PathOf("GameData"))) << damaged;
        EXPECT_FALSE(store.Exists("GameData"));
        auto aside = MovedAside(dir, "GameData.json");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Files(dir)[aside[0]], damaged);
        EXPECT_EQ(Files(dir)["settings.json"], R"({"version": 1, "values": {}})");
    }
}

// Write accepts "one" and "two" although they are not JSON; only Read judges the text. If the
// clock ticks over between the two moves, the names differ by their time instead of by a counter,
// and the test holds just the same.
TEST(SaveStoreTest, AFileMovedAsideTwiceInOneSecondKeepsBothCopies) {
    TempDir dir;
    engine::SaveStore store(dir.path());
    ASSERT_TRUE(store.Write("GameData", "one"));
    std::string first = store.MoveAside("GameData");
    ASSERT_TRUE(store.Write("GameData", "two"));
    std::string second = store.MoveAside("GameData");
    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(engine::ReadFile(first).value_or(""), "one");
    EXPECT_EQ(engine::ReadFile(second).value_or(""), "two");
}

// KeepCopy stores a given text beside the record under a tag and returns where it went. Unlike
// MoveAside it leaves the record in place.
TEST(SaveStoreTest, CopiesKeptBesideARecordInOneSecondNeverReplaceEachOtherOrTheRecord) {
    TempDir dir;
    engine::SaveStore store(dir.path());
    ASSERT_TRUE(store.Write("GameData", "live"));
    const std::string first = store.KeepCopy("GameData", "replaced", "first");
    const std::string second = store.KeepCopy("GameData", "replaced", "second");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.starts_with(dir.File("GameData.json.replaced-"))) << first;
    EXPECT_EQ(engine::ReadFile(first).value_or(""), "first");
    EXPECT_EQ(engine::ReadFile(second).value_or(""), "second");
    EXPECT_EQ(engine::ReadFile(store.PathOf("GameData")).value_or(""), "live") << "the record itself is not touched";
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
    // The record and its two copies.
    EXPECT_EQ(names.size(), 3u) << "no temporary file is left";

    // In memory the returned names have no ".json" and no time: the first copy carries just the
    // tag, the next one a counter. They do not count as records, so Exists stays false.
    engine::SaveStore memory;  // without a folder the copies stay in memory
    EXPECT_EQ(memory.KeepCopy("GameData", "replaced", "a"), "GameData.replaced");
    EXPECT_EQ(memory.KeepCopy("GameData", "replaced", "b"), "GameData.replaced-1");
    EXPECT_FALSE(memory.Exists("GameData"));
}

TEST(FileIOTest, AWriteThatCannotHappenIsReportedAndHarmless) {
    TempDir dir;
    engine::LogCapture log;
    // The parent folders do not exist and the write does not create them, so it fails, logs an
    // error with the path and leaves the folder empty.
    const std::string file = dir.File("missing/folder/settings.json");
    EXPECT_FALSE(engine::WriteFileAtomic(file, "x"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file));
    EXPECT_TRUE(Files(dir).empty());
}

// ---- torn writes ----

// Big records of a few sizes, each carrying its number and a checksum of its body. The bodies
// are made once, so the writing child spends its time inside the write itself.
class Records {
public:
    Records() {
        for (size_t k = 0; k < 5; ++k) {
            // Bodies of 60000, 90000, 120000, 150000 and 180000 letters, so neighbouring records
            // differ in length and a mix of two shows.
            std::string fill(60000 + k * 30000, ' ');
            // Lower-case letters only, so JSON needs no escapes and the parsed body has the length
            // of the written one. For k = 1 and i = 2 the letter is 'a' + 33 % 26, an 'h'.
            for (size_t i = 0; i < fill.size(); ++i) fill[i] = static_cast<char>('a' + (k * 7 + i * 13) % 26);
            // The checksum is taken first, since the next line moves the body away.
            sums_.push_back(Checksum(fill));
            fills_.push_back(std::move(fill));
        }
    }
    // Record n uses body n modulo 5: record 7 carries body 2 with its 120000 letters. N must not
    // be negative, because it is cast to an unsigned index.
    std::string Make(long long n) const {
        const size_t k = static_cast<size_t>(n) % fills_.size();
        std::string text = "{\"n\": " + std::to_string(n) + ", \"sum\": " + std::to_string(sums_[k]) + ", \"fill\": \"";
        text.reserve(text.size() + fills_[k].size() + 3);
        text += fills_[k];
        text += "\"}\n";
        return text;
    }
    /// The record number when TEXT is one whole record: parseable, the checksum right.
    long long Check(const std::string& text) const {
        // The last argument turns exceptions off: torn text yields a discarded value instead of a
        // throw.
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        // j is not const, so asking for a missing key adds a null, which fails the type checks
        // here or the comparison with the checksum below.
        if (j.is_discarded() || !j.is_object() || !j["n"].is_number_integer() || !j["fill"].is_string()) return -1;
        const auto& fill = j["fill"].get_ref<const std::string&>();
        if (j["sum"] != Checksum(fill)) return -1;
        long long n = j["n"].get<long long>();
        // The checksum covers the body only, so the length ties the body to the number: record 7
        // with any length but 120000 is refused.
        return fill.size() == fills_[static_cast<size_t>(n) % fills_.size()].size() ? n : -1;
    }

private:
    // Each byte is mixed in and the sum multiplied, wrapping modulo 2^32, so the order of the
    // bytes counts as well as their values. The unsigned char keeps bytes above 127 from turning
    // negative.
    static std::uint32_t Checksum(const std::string& s) {
        std::uint32_t sum = 2166136261u;
        for (unsigned char c : s) sum = (sum ^ c) * 16777619u;
        return sum;
    }
    // fills_[k] and sums_[k] belong together; both are filled in the constructor and not changed
    // after it.
    std::vector<std::string> fills_;
    std::vector<std::uint32_t> sums_;
};

TEST(FileIOTest, AKillAtAnyMomentOfAWriteLeavesAWholeOldOrNewFile) {
    TempDir dir;
    const std::string file = dir.File("GameData.json");
    const Records records;
    // A whole record is in place before the first kill, so a missing file afterwards is a failure
    // and not a late start.
    ASSERT_TRUE(engine::WriteFileAtomic(file, records.Make(0)));
    // The kills land anywhere in the first three writes, however fast this machine writes: the
    // delays are measured in writes, not in fixed microseconds, and count from the moment the
    // child starts writing, not from the fork.
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(engine::WriteFileAtomic(file, records.Make(0)));
    const auto perWrite =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started) / 3;
    // Kill delays are drawn from a span of about three writes: at 400 microseconds a write the
    // span is 1200. The bounds keep it between 50 microseconds and 2 seconds.
    const int span = static_cast<int>(std::clamp<long long>(3 * perWrite.count(), 50, 2000000));
    engine::RandomGenerator delays(20240607);
    long long last = 0;
    int progressed = 0;
    constexpr int kKills = 150;
    for (int round = 0; round < kKills; ++round) {
        // Numbers go on from the last record seen, so they rise across the rounds and an older
        // record coming back can be told from a new one.
        const long long from = last + 1;
        // The child sends one byte through this pipe when it is about to write; the parent's delay
        // starts at that byte.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Log::SetConsoleEnabled(false);
            ::close(ready[0]);
            const char go = 1;
            if (::write(ready[1], &go, 1) != 1) ::_exit(1);
            // The loop has an end, so a child that is not killed still stops. It leaves with
            // _exit, which skips the destructors and exit handlers it inherited, among them the
            // removal of the parent's folder.
            for (long long n = from; n < from + 100000; ++n) engine::WriteFileAtomic(file, records.Make(n));
            ::_exit(0);
        }
        ::close(ready[1]);
        // The parent has closed its own write end, so if the child dies before sending, the read
        // returns 0 instead of waiting for ever.
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1) << "the writing child did not start";
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delays.Next(span + 1)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting reaps the child and makes sure it is gone before the file is examined.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        auto text = engine::ReadFile(file);
        ASSERT_TRUE(text.has_value()) << "after kill " << round << " the file is gone";
        long long n = records.Check(*text);
        ASSERT_GE(n, 0) << "after kill " << round << " the file is torn (" << text->size() << " bytes)";
        // Equal to last is fine: the kill came before the first write of this round was complete.
        ASSERT_GE(n, last) << "an older record came back";
        if (n > last) ++progressed;
        last = n;
    }
    // More than 15 of the 150 rounds must have completed a new record.
    EXPECT_GT(progressed, kKills / 10) << "the writer rarely finished a record: the kills did not test much";
    // A kill in the middle of a write leaves its temporary file (never the record) behind.
    int leftovers = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        if (name == "GameData.json") continue;
        // Anything besides the record must carry the temporary prefix at the start of its name.
        EXPECT_EQ(name.rfind("GameData.json.tmp-", 0), 0u) << name;
        ++leftovers;
    }
    EXPECT_GT(leftovers, 0) << "no kill landed in the middle of a write";
}

}  // namespace
