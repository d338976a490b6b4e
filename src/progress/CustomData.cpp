/*
 * Converts a progress record to JSON text and back. FromText parses the text and hands it to
 * FromJson, which fills a fresh record through a Reader and replaces the caller's record only if
 * no member was faulty. The parsed text is then kept in stored, and ToText writes the known
 * members over a copy of it, so unknown members survive a load and save. SameProgress compares two
 * records by their written form, and HoldsProgress tells whether a record differs from an
 * untouched one.
 */
#include "progress/CustomData.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <initializer_list>

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Reads the members of one stored object into a record. The first fault is kept in `why`, naming
// the member by its path ("maps[2].levels[0].highScore").
class Reader {
public:
    explicit Reader(std::string& why) : why_(why) {}

    bool ok() const { return ok_; }

    // A member that is absent (or null) keeps its default.
    const json* Member(const json& object, const char* name) {
        // Null is returned both for a missing member and for a null one, and callers treat neither
        // as a fault.
        auto it = object.find(name);
        if (it == object.end() || it->is_null()) return nullptr;
        return &*it;
    }

    void Bool(const json& object, const char* name, const std::string& where, bool& out) {
        if (const json* j = Member(object, name)) {
            if (j->is_boolean())
                out = j->get<bool>();
            else
                Fail(where + name, "expected true or false");
        }
    }

    void Int(const json& object, const char* name, const std::string& where, int& out) {
        if (const json* j = Member(object, name)) ReadInt(*j, where + name, out);
    }

    void ReadInt(const json& j, const std::string& where, int& out) {
        long long v = 0;
        // The unsigned test has to come first, because is_number_integer is true for unsigned
        // numbers as well.
        if (j.is_number_unsigned()) {
            // Checked before the conversion, since the largest unsigned values do not fit a long
            // long.
            if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) return Fail(where, "number out of range");
            v = j.get<long long>();
        } else if (j.is_number_integer()) {
            v = j.get<long long>();
        } else if (j.is_number_float()) {
            // Some tools write whole numbers as 12.0.
            double d = j.get<double>();
            // 12.0 is accepted as 12, while 12.5 is a fault.
            if (std::trunc(d) != d) return Fail(where, "expected a whole number");
            // Checked before the cast, because converting a double that is out of range to an
            // integer is undefined behaviour.
            if (d < INT_MIN || d > INT_MAX) return Fail(where, "number out of range");
            v = static_cast<long long>(d);
        } else {
            return Fail(where, "expected a whole number");
        }
        // Catches signed integers outside the range of int; the other kinds were checked in their
        // branches.
        if (v < INT_MIN || v > INT_MAX) return Fail(where, "number out of range");
        out = static_cast<int>(v);
    }

    void Counter(const json& object, const char* name, std::uint64_t& out) {
        const json* j = Member(object, name);
        if (!j) return;
        // Read as number_unsigned so that counters above 2^53 keep every digit.
        if (j->is_number_unsigned())
            out = j->get<std::uint64_t>();
        else if (j->is_number_integer())
            Fail(name, "a save counter cannot be negative");
        else
            Fail(name, "expected a whole number");
    }

    // Null means either no such member or a member of the wrong type; only the second records a
    // fault.
    const json* Array(const json& object, const char* name, const std::string& where) {
        const json* j = Member(object, name);
        if (j && !j->is_array()) {
            Fail(where + name, "expected a list");
            return nullptr;
        }
        return j;
    }

    bool Object(const json& j, const std::string& where) {
        if (!j.is_object()) Fail(where, "expected an object");
        // Reports the state of the whole read, not just of this check: after an earlier fault,
        // each later object is refused and its reading is skipped.
        return ok_;
    }

    void Fail(const std::string& where, const std::string& reason) {
        // Keeps the first fault, which later ones must not overwrite.
        if (!ok_) return;
        ok_ = false;
        why_ = where + ": " + reason;
    }

private:
    std::string& why_;
    bool ok_ = true;
};

void ReadLevel(Reader& r, const json& j, const std::string& where, LevelData& level) {
    if (!r.Object(j, where)) return;
    const std::string prefix = where + ".";
    r.Bool(j, "unlocked", prefix, level.unlocked);
    r.Bool(j, "completed", prefix, level.completed);
    r.Int(j, "highScore", prefix, level.highScore);
    if (const json* times = r.Array(j, "timeRecords", prefix)) {
        // This check keeps the index below within level.timeRecords, which is not resized here. A
        // shorter list is fine: the remaining entries keep their defaults.
        if (times->size() > level.timeRecords.size()) {
            r.Fail(prefix + "timeRecords", "more than " + std::to_string(level.timeRecords.size()) + " entries");
            return;
        }
        for (size_t i = 0; i < times->size(); ++i)
            r.ReadInt((*times)[i], prefix + "timeRecords[" + std::to_string(i) + "]", level.timeRecords[i]);
    }
}

void ReadMap(Reader& r, const json& j, const std::string& where, MapData& map) {
    if (!r.Object(j, where)) return;
    const std::string prefix = where + ".";
    if (const json* levels = r.Array(j, "levels", prefix)) {
        // The number of levels is a hard limit, whereas FromJson lets the lists of maps and
        // vehicles grow to fit the text.
        if (levels->size() > map.levels.size()) {
            r.Fail(prefix + "levels", "more than " + std::to_string(map.levels.size()) + " levels");
            return;
        }
        for (size_t i = 0; i < levels->size(); ++i)
            ReadLevel(r, (*levels)[i], prefix + "levels[" + std::to_string(i) + "]", map.levels[i]);
    }
    r.Int(j, "highscore", prefix, map.highscore);
}

void ReadVehicle(Reader& r, const json& j, const std::string& where, VehicleData& vehicle) {
    if (!r.Object(j, where)) return;
    const std::string prefix = where + ".";
    r.Bool(j, "unlocked", prefix, vehicle.unlocked);
    r.Int(j, "highScore", prefix, vehicle.highScore);
}

}  // namespace

CustomData::CustomData() {
    maps.reserve(kDefaultMaps);
    for (const char* name : kMapNames) maps.emplace_back(name);
    vehicles.resize(kDefaultVehicles);
}

namespace {

// The object under KEY of J, made an object (or a list) when it is not one.
ordered_json& Member(ordered_json& j, const char* key, bool list) {
    // Indexing adds a null member when the key is missing, so the type test below covers both a
    // missing member and one of the wrong kind.
    ordered_json& m = j[key];
    if (list ? !m.is_array() : !m.is_object()) m = list ? ordered_json::array() : ordered_json::object();
    return m;
}

// Entry I of LIST, made an object when it is missing or not one.
ordered_json& Entry(ordered_json& list, size_t i) {
    while (list.size() <= i) list.push_back(ordered_json::object());
    // A wrong entry is replaced, not refused, so that the caller can write members into it.
    if (!list[i].is_object()) list[i] = ordered_json::object();
    return list[i];
}

}  // namespace

std::string CustomData::ToText() const {
    // Known members are written over the record as it was read: a member already there keeps its
    // place, a new one goes at the end, and members this game does not know stay as they were.
    ordered_json j = stored && stored->is_object() ? *stored : ordered_json::object();
    j["updated"] = updated;
    j["coins"] = coins;
    ordered_json& mapList = Member(j, "maps", true);
    for (size_t mi = 0; mi < maps.size(); ++mi) {
        const MapData& m = maps[mi];
        ordered_json& map = Entry(mapList, mi);
        ordered_json& levelList = Member(map, "levels", true);
        for (size_t li = 0; li < m.levels.size(); ++li) {
            const LevelData& l = m.levels[li];
            ordered_json& level = Entry(levelList, li);
            level["unlocked"] = l.unlocked;
            level["completed"] = l.completed;
            level["highScore"] = l.highScore;
            // Replaced as a whole, unlike the objects around it, which are updated member by
            // member.
            level["timeRecords"] = l.timeRecords;
        }
        // Written after the last use of levelList: ordered_json keeps its members in a vector, so
        // adding one can move the others and leave references to them dangling.
        map["highscore"] = m.highscore;
    }
    // May add a member to j and so move the maps list; mapList must not be used from here on.
    ordered_json& vehicleList = Member(j, "vehicles", true);
    for (size_t vi = 0; vi < vehicles.size(); ++vi) {
        ordered_json& vehicle = Entry(vehicleList, vi);
        vehicle["unlocked"] = vehicles[vi].unlocked;
        vehicle["highScore"] = vehicles[vi].highScore;
    }
    return j.dump(2);
}

bool CustomData::FromText(std::string_view text, CustomData& out, std::string& why) {
    json j = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    // With exceptions turned off, a syntax error shows up as a discarded value.
    if (j.is_discarded()) {
        why = "not valid JSON";
        return false;
    }
    if (!FromJson(j, out, why)) return false;
    // Read again keeping the members' order, for writing back what this game does not know.
    auto ordered = std::make_shared<ordered_json>(
        ordered_json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false));
    // Set after FromJson has succeeded, because FromJson assigns the whole of out and would
    // overwrite a copy stored earlier.
    out.stored = std::move(ordered);
    return true;
}

bool CustomData::FromJson(const json& j, CustomData& out, std::string& why) {
    Reader r(why);
    if (!j.is_object()) {
        why = "expected an object with updated, coins, maps and vehicles";
        return false;
    }
    // Filled on the side, so a fault anywhere leaves out as the caller passed it.
    CustomData data;
    // A read record carries no map names: they are labels of freshly built records only.
    for (MapData& m : data.maps) m = MapData();
    r.Counter(j, "updated", data.updated);
    r.Int(j, "coins", "", data.coins);
    if (const json* maps = r.Array(j, "maps", "")) {
        // Only grows the list. A text with a single map still yields kDefaultMaps entries, the
        // others at their defaults, while a longer list keeps its extra maps.
        if (maps->size() > data.maps.size()) data.maps.resize(maps->size());
        for (size_t i = 0; i < maps->size() && r.ok(); ++i)
            ReadMap(r, (*maps)[i], "maps[" + std::to_string(i) + "]", data.maps[i]);
    }
    if (const json* vehicles = r.Array(j, "vehicles", "")) {
        if (vehicles->size() > data.vehicles.size()) data.vehicles.resize(vehicles->size());
        for (size_t i = 0; i < vehicles->size() && r.ok(); ++i)
            ReadVehicle(r, (*vehicles)[i], "vehicles[" + std::to_string(i) + "]", data.vehicles[i]);
    }
    // Reading may go on for a while after a fault, but what it put into data is dropped here.
    if (!r.ok()) return false;
    out = std::move(data);
    return true;
}

namespace {

bool Knows(const std::string& key, std::initializer_list<const char*> known) {
    for (const char* k : known)
        if (key == k) return true;
    return false;
}

// J (a record as it was read) has a member that this game neither reads nor writes.
bool HasUnknownMembers(const ordered_json& j) {
    if (!j.is_object()) return false;
    // True when the test holds for at least one object in the list. Something that is not a list,
    // or an entry that is not an object, counts as holding no unknown members.
    auto each = [](const ordered_json& list, auto&& test) {
        if (!list.is_array()) return false;
        for (const auto& entry : list)
            if (entry.is_object() && test(entry)) return true;
        return false;
    };
    // The names in this test and the ones below must match what the Read functions read and ToText
    // writes; a member added there but not here would make a record count as holding something
    // unknown.
    auto levelUnknown = [](const ordered_json& level) {
        for (const auto& [key, value] : level.items())
            if (!Knows(key, {"unlocked", "completed", "highScore", "timeRecords"})) return true;
        return false;
    };
    auto mapUnknown = [&](const ordered_json& map) {
        for (const auto& [key, value] : map.items())
            if (!Knows(key, {"levels", "highscore"})) return true;
        auto it = map.find("levels");
        // Looks into the levels as well, so an unknown member is found at any depth where ToText
        // would keep it.
        return it != map.end() && each(*it, levelUnknown);
    };
    auto vehicleUnknown = [](const ordered_json& vehicle) {
        for (const auto& [key, value] : vehicle.items())
            if (!Knows(key, {"unlocked", "highScore"})) return true;
        return false;
    };
    for (const auto& [key, value] : j.items()) {
        if (!Knows(key, {"updated", "coins", "maps", "vehicles"})) return true;
        if (key == "maps" && each(value, mapUnknown)) return true;
        if (key == "vehicles" && each(value, vehicleUnknown)) return true;
    }
    return false;
}

}  // namespace

// The updated counter is not looked at: a record that was saved several times but is otherwise
// untouched holds no progress.
bool CustomData::HoldsProgress() const {
    if (coins != 0) return true;
    const MapData freshMap;
    for (const MapData& m : maps)
        if (!(m == freshMap)) return true;
    for (const VehicleData& v : vehicles)
        if (!(v == VehicleData())) return true;
    // Members this game cannot read may still be progress, so a record with one extra key counts
    // even when its coins, maps and vehicles are untouched.
    return stored && HasUnknownMembers(*stored);
}

bool CustomData::SameProgress(const CustomData& o) const {
    // Compared as unordered JSON, so that two records differing only in member order are alike.
    json a = json::parse(ToText());
    json b = json::parse(o.ToText());
    // The save counter is not progress, so it is removed from both sides. Unknown members remain
    // in the comparison, since ToText starts from the stored record.
    a.erase("updated");
    b.erase("updated");
    return a == b;
}
