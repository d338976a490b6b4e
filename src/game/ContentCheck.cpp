/*
 * Checks the game's content against rules that the code relies on, and appends one readable line
 * per fault to the caller's list, changing neither the content nor the earlier entries. Two ways
 * lead to the data: courses and vehicles are read from their catalogues, while sound and
 * achievement names are found by walking the components of every template and scene. That walk
 * lets each component reflect itself into a collector, which turns its strings into a field name,
 * a path and a value, so the checks need no knowledge of the component kinds. What the catalogue
 * readers report themselves is dropped here.
 */
#include "game/ContentCheck.h"

#include "audio/AudioManager.h"
#include "flow/GameManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Reflect.h"
#include "platform/io/FileIO.h"
#include "progress/CustomData.h"
#include "progress/GPGSIds.h"
#include "vehicle/AISensor.h"
#include "vehicle/PlayerController.h"
#include "vehicle/ReindeerAnimator.h"
#include "vehicle/VehicleManager.h"
#include "world/MapManager.h"
#include "world/StageGenerator.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <typeindex>

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- walking the fields of content

/// One string-like value found on a component: the field it belongs to (the list's name for
/// list elements), its path for messages and the value.
struct FoundText {
    std::string field;
    // Dots join names and indices follow without one: a string "name" in the second element of a
    // list "items" has the path "items[1].name" and the field "name".
    std::string path;
    std::string value;
    // Tells the sound check to read the value as a call such as a button's action, and not as a
    // bare name.
    bool binding = false;
};

/// Collects every string and binding of a component, with the field each belongs to.
class TextCollector : public engine::FieldVisitor {
public:
    // Kept in the order of the visits, so the faults of one component come out in the order of its
    // fields.
    std::vector<FoundText> found;

    // Values that hold no text are passed over. Links, template references and asset references
    // are ignored too, so their names cannot be mistaken for sound or achievement names.
    void Visit(std::string_view, bool&) override {}
    void Visit(std::string_view, int&) override {}
    void Visit(std::string_view, float&) override {}
    void Visit(std::string_view name, std::string& v) override { Add(name, v, false); }
    void Visit(std::string_view, engine::Vec2&) override {}
    void Visit(std::string_view, engine::Vec3&) override {}
    void Visit(std::string_view, engine::Color&) override {}
    void Visit(std::string_view, engine::ObjectLink&) override {}
    void Visit(std::string_view, engine::TemplateRef&) override {}
    void Visit(std::string_view, engine::AssetRef&) override {}
    void Visit(std::string_view name, engine::Binding& v) override { Add(name, v.text, true); }
    void VisitEnum(std::string_view, int&, std::span<const char* const>) override {}
    // The name stays on the stack until the matching end call, so each begin needs its end: a part
    // left behind would prefix the path of every later string.
    bool BeginRecord(std::string_view name) override {
        Push(std::string(name));
        return true;
    }
    void EndRecord() override { Pop(); }
    // The size comes by reference for visitors that resize a list; it is left untouched here, so
    // the walk reads the elements that are there.
    bool BeginList(std::string_view name, size_t&) override {
        Push(std::string(name));
        return true;
    }
    // Turns index 3 into the step "[3]". The leading bracket is what Add later uses to tell an
    // index from a name.
    void BeginElement(size_t index) override {
        // Appended step by step: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string.
        std::string step = "[";
        step += std::to_string(index);
        step += ']';
        Push(std::move(step));
    }
    void EndElement() override { Pop(); }
    void EndList() override { Pop(); }

private:
    void Push(std::string part) { stack_.push_back(std::move(part)); }
    void Pop() {
        // Removing from an empty vector is undefined behaviour, so an end without a begin is
        // ignored.
        if (!stack_.empty()) stack_.pop_back();
    }
    // Builds the path from the open records and lists plus the value's own name. A string visited
    // without a name inside the third element of "achievementNames" gets the path
    // "achievementNames[2]" and the field "achievementNames", which lets a check recognise list
    // elements by their list.
    void Add(std::string_view name, const std::string& value, bool binding) {
        std::string path;
        std::string field(name);
        for (const auto& part : stack_) {
            if (!path.empty() && part.front() != '[') path += ".";
            path += part;
            // The innermost name wins, and indices never replace it.
            if (part.front() != '[') field = part;
        }
        // A value with its own name takes that as its field, even deep inside a list of records.
        if (!name.empty()) {
            if (!path.empty()) path += ".";
            path += std::string(name);
            field = std::string(name);
        }
        found.push_back({field, path, value, binding});
    }
    std::vector<std::string> stack_;
};

/// One component of a template or scene, as the walk hands it over.
struct ComponentSite {
    // The three pointers are borrowed. They hold during the visit call; a scene is destroyed right
    // after its walk, so a site must not be kept for later. Anything needed longer has to be
    // copied out, as the sound check does with names.
    const engine::ObjectTemplate* file;
    const engine::ObjectDef* object;
    engine::Component* component;
    // Falls back to "component" when there is no registry or it does not know the type.
    std::string kind;  // the registered kind name
    // Gives "file: object path: kind", with "(root)" standing in for an empty path. Callers add
    // "." and the field's path.
    std::string Where() const {
        return file->File() + ": " + (object->path.empty() ? "(root)" : object->path) + ": " + kind;
    }
};

// A missing folder gives an empty list. The error-code overloads report trouble without throwing,
// and a failed step ends the walk with the files found so far. Directory order is unspecified, so
// the sort is what keeps the faults in the same order from run to run.
std::vector<std::string> JsonFilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

/// Calls VISIT for every component of every template and every scene under content/. Broken
/// files are skipped: the engine's own check reports them.
void ForEachComponent(engine::Engine& engine, const std::function<void(const ComponentSite&)>& visit) {
    // May be null; the walk still visits everything then, but without the kind names.
    const engine::ComponentRegistry* registry = engine.Content().components;
    auto walk = [&](const engine::ObjectTemplate& t) {
        for (const engine::ObjectDef& def : t.Defs())
            for (const auto& p : def.prototypes) {
                // The dereference matters: typeid of the object gives the actual component class,
                // while typeid of the pointer would give the same type for all.
                const engine::ComponentType* type = registry ? registry->Find(std::type_index(typeid(*p))) : nullptr;
                // Hands over the prototype itself and not a copy, so a visitor should read it and
                // leave it as it is.
                visit({&t, &def, p.get(), type ? type->name : "component"});
            }
    };
    for (const auto& name : engine.templates().Names())
        if (auto t = engine.templates().Get(name)) walk(*t);
    // Receives what the parser reports about the scenes and is never read.
    std::vector<std::string> ignored;
    for (const auto& file : JsonFilesUnder(engine::JoinPath(engine.config().contentDir, "scenes"))) {
        auto text = engine::ReadFile(file);
        if (!text) continue;
        if (auto scene = engine::ObjectTemplate::Parse(*text, file, engine.Content(), ignored)) walk(*scene);
    }
}

// Takes the component as non-const because Reflect can also write; the collector only reads. The
// result holds copies of the strings, so it outlives the component.
std::vector<FoundText> TextsOf(engine::Component& c) {
    TextCollector collector;
    c.Reflect(collector);
    return collector.found;
}

/// A field that names a sound: soundName, or any name ending in SoundName (activatedSoundName).
bool IsSoundField(const std::string& field) {
    static const std::string suffix = "SoundName";
    // Needs its own test: the suffix below starts with a capital S, so "soundName" does not end in
    // it. The suffix test also wants at least one character in front, so a field called just
    // "SoundName" is not taken.
    if (field == "soundName") return true;
    return field.size() > suffix.size() && field.compare(field.size() - suffix.size(), suffix.size(), suffix) == 0;
}

/// The name in a binding that plays or stops a sound ("AudioManager.Play(Click)"), if it is one.
bool SoundOfBinding(const std::string& text, std::string& name) {
    // For "AudioManager.Play(Click)" the prefix is 18 of 24 characters, so the name is the 24 - 18
    // - 1 = 5 characters "Click". Empty brackets still count as a sound call and give an empty
    // name, which is then looked up like any other.
    for (const char* op : {"AudioManager.Play(", "AudioManager.Stop("}) {
        const std::string prefix = op;
        if (text.rfind(prefix, 0) == 0 && text.size() > prefix.size() && text.back() == ')') {
            name = text.substr(prefix.size(), text.size() - prefix.size() - 1);
            return true;
        }
    }
    return false;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

// ---------------------------------------------------------------- the checks

void ContentCheck::Run(engine::Engine& engine, std::vector<std::string>& faults) {
    // The checks share no state and each one only appends, so their order decides nothing but the
    // order of the faults.
    CheckCourses(engine, faults);
    CheckSounds(engine, faults);
    CheckServiceNames(engine, faults);
    CheckVehicleTemplates(engine, faults);
}

void ContentCheck::CheckCourses(engine::Engine& engine, std::vector<std::string>& faults) {
    // The catalogue's own faults are reported by the world's check; here only the course rules.
    const std::string catalogue = MapManager().catalogue;
    std::vector<Map> maps;
    std::vector<std::string> readFaults;
    // Whatever maps were read are still checked, even when the reader found faults.
    MapManager::ReadCatalogue(engine, catalogue, maps, readFaults);
    // A map's file is taken to lie beside the catalogue under the map's name. The path only serves
    // the messages; the file is not opened here.
    const std::string folder = fs::path(engine::JoinPath(engine.config().contentDir, catalogue)).parent_path().string();
    for (const Map& map : maps) CheckStages(map, engine::JoinPath(folder, map.name + ".json"), faults);
}

void ContentCheck::CheckStages(const Map& map, const std::string& file, std::vector<std::string>& faults) {
    auto fault = [&](const std::string& field, const std::string& why) {
        faults.push_back(file + ": map." + field + ": " + why);
    };
    // Cast to int because the layout entries are ints: compared with an unsigned size, a negative
    // piece number would turn into a huge one.
    const int grounds = static_cast<int>(map.prefabs.size());
    const int backgrounds = static_cast<int>(map.backgroundPrefabs.size());
    const int farBackgrounds = static_cast<int>(map.farBackgroundPrefabs.size());

    // An empty slot is placed as nothing; the scroller reports it only while playing.
    auto emptySlots = [&](const std::vector<engine::TemplateRef>& list, const char* field) {
        // Each empty slot is reported with its index. The slot still counts toward the list's
        // size, so entries that point at it pass the range checks below.
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].empty()) fault(std::string(field) + "[" + std::to_string(i) + "]", "an empty template slot");
    };
    emptySlots(map.prefabs, "prefabs");
    emptySlots(map.backgroundPrefabs, "backgroundPrefabs");
    emptySlots(map.farBackgroundPrefabs, "farBackgroundPrefabs");

    // The count of stages and the menu flag of the first are the catalogue's rules (MapManager).
    for (size_t s = 0; s < map.stages.size(); ++s) {
        const Stage& stage = map.stages[s];
        const std::string at = "stages[" + std::to_string(s) + "]";
        if (s > 0 && stage.menu)
            fault(at + ".menu", "only the first stage is the menu's; a stage marked menu gets no marker posts");
        // An empty list gets this one fault; the loops over its entries then do nothing, and the
        // later tests leave it out.
        if (stage.level.empty()) fault(at + ".level", "the ground layout is empty");
        if (stage.background.empty()) fault(at + ".background", "the background list is empty");
        if (stage.farBackground.empty()) fault(at + ".farBackground", "the far-background list is empty");
        // Stage s enters its background list at entry s + 1; the second stage-1 layout (entry 6)
        // lends only its ground, so its backgrounds are never entered.
        if (s <= 5 && !stage.background.empty() && stage.background.size() <= s + 1)
            fault(at + ".background", std::to_string(stage.background.size()) +
                                          " entries; the stage starts its background at entry " +
                                          std::to_string(s + 1) + ", so it needs at least " + std::to_string(s + 2));

        for (size_t k = 0; k < stage.level.size(); ++k) {
            // An entry packs two numbers: 312 is piece 12 from level 3, and a plain 7 is piece 7
            // from level 0.
            const int entry = stage.level[k];
            const std::string field = at + ".level[" + std::to_string(k) + "]";
            // Has to come before the split. In C++ the remainder of a negative number is negative,
            // so -1 would give piece -1 and slip past the upper-bound test below.
            if (entry < 0) {
                fault(field, std::to_string(entry) + " is negative; entries are 100 × level + piece id");
                continue;
            }
            const int id = entry % 100;
            const int from = entry / 100;
            // This test and the two after it are independent, so one entry can raise several
            // faults. With 5 ground templates, 605 raises three: level 6 is past the last, piece 5
            // is outside 0 to 4, and the falling piece is gated.
            if (from > Regolith::GameManager::kLastGameLevel)
                fault(field, std::to_string(entry) + " places its piece from level " + std::to_string(from) +
                                 ", which the game never reaches (the last is " +
                                 std::to_string(Regolith::GameManager::kLastGameLevel) + ")");
            if (id >= grounds)
                fault(field, std::to_string(entry) + " places ground piece " + std::to_string(id) + " from level " +
                                 std::to_string(from) + ", but the map has " + std::to_string(grounds) +
                                 " ground templates");
            // Only the plain entry 5 lowers the ground after it; a gated 105 would show a falling
            // piece and leave the pieces after it floating.
            if (id == 5 && entry != 5)
                fault(field, std::to_string(entry) + " places the falling piece from level " + std::to_string(from) +
                                 ", but only the entry 5 itself lowers the ground after it");
        }
        // Background entries are plain indices with no level packed in, so 0 to count - 1 is the
        // whole valid range. With no templates at all, every entry is a fault.
        auto ids = [&](const std::vector<int>& list, const char* name, int count) {
            for (size_t k = 0; k < list.size(); ++k)
                if (list[k] < 0 || list[k] >= count)
                    fault(at + "." + name + "[" + std::to_string(k) + "]", "piece " + std::to_string(list[k]) +
                                                                               " is not among the map's " +
                                                                               std::to_string(count) + " templates");
        };
        ids(stage.background, "background", backgrounds);
        ids(stage.farBackground, "farBackground", farBackgrounds);

        // Slopes: the layout is read in a loop, so on every level its rises and falls must cancel
        // out or the ground climbs (or sinks) further at each turn. A generated map's layouts are
        // rewritten and balanced by the generator.
        if (map.random || stage.level.empty()) continue;
        // Each level is summed on its own, because which piece an entry stands for is asked with
        // the level, while a fall is judged from the entry alone. A layout can therefore balance
        // on one level and drift on another.
        for (int level = 0; level <= Regolith::GameManager::kLastGameLevel; ++level) {
            // Rises minus falls over one pass of the layout. Two rises and one fall leave 1,
            // reported as rising 1 step more than it falls.
            int steps = 0;
            for (int entry : stage.level) {
                if (StageGenerator::IsRising(StageGenerator::PieceId(entry, level))) ++steps;
                if (StageGenerator::IsFallingEntry(entry)) --steps;
            }
            if (steps != 0) {
                fault(at + ".level", "on level " + std::to_string(level) + " the layout " +
                                         (steps > 0 ? "rises " : "falls ") + std::to_string(std::abs(steps)) +
                                         " step(s) more than it " + (steps > 0 ? "falls" : "rises") +
                                         ", so the ground drifts each time it loops");
                // Stops at the lowest level that drifts, so a layout gives at most one drift
                // fault.
                break;
            }
        }
    }
}

// These names are listed by hand because the walk over components finds only names stored in
// content. A sound newly played by name from code has to be added here, or its absence from the
// catalogue goes unnoticed.
const std::vector<std::string>& ContentCheck::CodeSoundNames() {
    // Music of the stages, the stage-end fanfares and tally, the count-down, the vehicle's jump
    // and shots, the hidden sequence's default sounds, the bonus pick-up and the shop's bought and
    // refused purchases, and the click of every button.
    static const std::vector<std::string> names = {
        "Theme1", "Theme2",     "Fanfare1", "Fanfare2",    "BonusTimeSound", "Beep", "BeepLast", "Jump",
        "Fire",   "KonamiStep", "Konami",   "KonamiError", "Bonus",          "Coin", "NoCoins",  "Click"};
    return names;
}

// Works in two passes over the components. The first gathers the known names, the second looks
// names up; in a single pass, a component visited before the sound manager would be judged against
// an incomplete set.
void ContentCheck::CheckSounds(engine::Engine& engine, std::vector<std::string>& faults) {
    const std::string content = engine.config().contentDir;

    // The catalogue: the file the sound manager reads plus any entries set on it in the scene.
    std::set<std::string> catalogues{AudioManager().catalogue};
    // One pool for the names of all catalogues and of the entries set on components: a name found
    // in any of them counts as known.
    std::set<std::string> names;
    ForEachComponent(engine, [&](const ComponentSite& site) {
        if (auto* audio = dynamic_cast<AudioManager*>(site.component)) {
            // An empty path names no file, so it is left out. The set drops a path that repeats
            // the default one, which keeps its faults from being reported twice.
            if (!audio->catalogue.empty()) catalogues.insert(audio->catalogue);
            // Entries set on the component itself only lend their names; the clip tests below run
            // on the catalogue files.
            for (const Sound& s : audio->sounds) names.insert(s.name);
        }
    });
    const std::string recipes = engine::JoinPath(content, "sounds/recipes");
    std::string catalogueFile;
    for (const auto& file : catalogues) {
        std::vector<Sound> sounds;
        std::vector<std::string> readFaults;  // reported by the audio check
        AudioManager::ReadCatalogue(engine, file, sounds, readFaults, false);
        // Keeps the first file in the set's alphabetical order, for the messages about sounds that
        // code plays. The set holds at least the default path, so this does get filled.
        if (catalogueFile.empty()) catalogueFile = engine::JoinPath(content, file);
        for (size_t i = 0; i < sounds.size(); ++i) {
            const Sound& s = sounds[i];
            names.insert(s.name);
            // A clip without a .wav path is made at build time from its recipe.
            const bool wav = s.clip.size() > 4 && s.clip.compare(s.clip.size() - 4, 4, ".wav") == 0;
            if (!wav && !engine::FileExists(engine::JoinPath(recipes, s.clip + ".sfx")))
                faults.push_back(engine::JoinPath(content, file) + ": sound " + Quoted(s.name) + ".clip: " +
                                 Quoted(s.clip) + " has no recipe " + engine::JoinPath(recipes, s.clip + ".sfx"));
            CheckMapClips(engine, engine::JoinPath(content, file), s, faults);
        }
    }

    for (const auto& name : CodeSoundNames())
        if (!names.count(name))
            faults.push_back(catalogueFile + ": the game plays " + Quoted(name) +
                             ", which the sound catalogue does not hold");

    // Kinds that play their sound without testing for an empty name.
    static const std::set<std::string> alwaysPlays{"BunkerCollisionHandler", "Player"};
    ForEachComponent(engine, [&](const ComponentSite& site) {
        for (const FoundText& t : TextsOf(*site.component)) {
            std::string name;
            // Bindings are sorted out first: their text is a call, so it is judged by its form and
            // not by the name of its field. A binding that is no sound call is passed over.
            if (t.binding) {
                if (!SoundOfBinding(t.value, name)) continue;
            } else if (IsSoundField(t.field)) {
                name = t.value;
                // An empty name is a fault only for the kinds listed above; for others it is
                // accepted. Either way the text is finished here, so it is not reported again as
                // missing from the catalogue.
                if (name.empty()) {
                    if (alwaysPlays.count(site.kind))
                        faults.push_back(site.Where() + "." + t.path +
                                         ": no sound named; this one always plays its sound");
                    continue;
                }
            } else {
                continue;
            }
            if (!names.count(name))
                faults.push_back(site.Where() + "." + t.path + ": " + Quoted(name) + " is not in the sound catalogue");
        }
    });
}

void ContentCheck::CheckMapClips(engine::Engine& engine, const std::string& file, const Sound& sound,
                                 std::vector<std::string>& faults) {
    // Leaves before the map catalogue is read, since it is read afresh for each sound that has map
    // clips.
    if (sound.mapClips.empty()) return;
    std::vector<Map> maps;
    std::vector<std::string> readFaults;  // reported by the world's check
    MapManager::ReadCatalogue(engine, MapManager().catalogue, maps, readFaults);
    const std::string recipes = engine::JoinPath(engine.config().contentDir, "sounds/recipes");
    for (size_t k = 0; k < sound.mapClips.size(); ++k) {
        const MapClip& c = sound.mapClips[k];
        const std::string at = file + ": sound " + Quoted(sound.name) + ".mapClips[" + std::to_string(k) + "]";
        // The name must match exactly, including case. If no map could be read, every map clip is
        // reported here.
        if (std::none_of(maps.begin(), maps.end(), [&](const Map& m) { return m.name == c.map; }))
            faults.push_back(at + ".map: " + Quoted(c.map) + " is not a map of the catalogue");
        // A clip ending in .wav or .ogg names a file and needs no recipe. The length test keeps a
        // bare extension from counting as a file name.
        const bool named = c.clip.size() > 4 && (c.clip.ends_with(".wav") || c.clip.ends_with(".ogg"));
        // An empty clip raises no fault; any other name without one of the two endings must have
        // its .sfx recipe.
        if (!c.clip.empty() && !named && !engine::FileExists(engine::JoinPath(recipes, c.clip + ".sfx")))
            faults.push_back(at + ".clip: " + Quoted(c.clip) + " has no recipe " +
                             engine::JoinPath(recipes, c.clip + ".sfx"));
    }
}

void ContentCheck::CheckServiceNames(engine::Engine& engine, std::vector<std::string>& faults) {
    ForEachComponent(engine, [&](const ComponentSite& site) {
        // Compares the field and not the path, so every element of a list called
        // "achievementNames" is tested, on whatever kind of component it sits.
        for (const FoundText& t : TextsOf(*site.component))
            if (!t.binding && t.field == "achievementNames" && !GPGSIds::IsAchievement(t.value))
                faults.push_back(site.Where() + "." + t.path + ": " + Quoted(t.value) +
                                 " is not an achievement constant name");
    });
}

void ContentCheck::CheckVehicleTemplates(engine::Engine& engine, std::vector<std::string>& faults) {
    // A default-constructed manager supplies the standard catalogue path; a different path set on
    // a component in a scene is not looked at here.
    const std::string catalogue = VehicleManager().catalogue;
    const std::string file = engine::JoinPath(engine.config().contentDir, catalogue);
    std::vector<Vehicle> vehicles;
    std::vector<std::string> readFaults;  // reported by the vehicle check
    VehicleManager::ReadCatalogue(engine, catalogue, vehicles, readFaults);
    const engine::ComponentRegistry* registry = engine.Content().components;

    for (size_t i = 0; i < vehicles.size(); ++i) {
        // Pairs a catalogue reference with what its template must carry, so one loop body serves
        // both templates of a vehicle. The references point into the vehicle list, which must not
        // change while the loop runs.
        struct Role {
            const engine::TemplateRef* ref;
            const char* field;
            const char* control;  // the control source the template must carry
        };
        const Role roles[] = {{&vehicles[i].playerPrefab, "playerPrefab", "UserControl"},
                              {&vehicles[i].aiPrefab, "aiPrefab", "AIControl"}};
        for (const Role& role : roles) {
            if (role.ref->empty()) continue;  // the catalogue check reports it
            const engine::ObjectTemplate* t = engine.templates().Get(role.ref->name).get();
            // A template that cannot be had, or one without objects, is passed over without a
            // fault from this check.
            if (!t || t->Roots().empty()) continue;
            const std::string where =
                file + ": vehicles[" + std::to_string(i) + "]." + role.field + ": " + Quoted(role.ref->name);
            // Roots holds indices into Defs. Only the first root is examined as the vehicle's
            // body.
            const engine::ObjectDef& root = t->Defs()[static_cast<size_t>(t->Roots().front())];
            // Compares registered kind names, so a component derived from the wanted class but
            // registered under another name does not satisfy it. Without a registry, every
            // required kind is reported as absent.
            auto rootHas = [&](const std::string& kind) {
                for (const auto& p : root.prototypes) {
                    const engine::ComponentType* type =
                        registry ? registry->Find(std::type_index(typeid(*p))) : nullptr;
                    if (type && type->name == kind) return true;
                }
                return false;
            };
            for (const char* kind : {"Rigidbody2D", "PlayerController", "Player"})
                if (!rootHas(kind)) faults.push_back(where + ": the root object needs a " + kind);
            if (!rootHas(role.control))
                faults.push_back(where + ": the root object needs a " + role.control + " to drive it");
            bool groundCheck = false, sensor = false;
            // Only direct children of the root count; an object named "GroundCheck" deeper down is
            // not accepted.
            for (int c : root.children)
                groundCheck = groundCheck || t->Defs()[static_cast<size_t>(c)].name == "GroundCheck";
            // The sensor, in contrast, may sit on any object of the template, and a class derived
            // from AISensor counts too.
            for (const engine::ObjectDef& d : t->Defs())
                for (const auto& p : d.prototypes) sensor = sensor || dynamic_cast<AISensor*>(p.get());
            if (!groundCheck) faults.push_back(where + ": the root object needs a child named \"GroundCheck\"");
            // Converted to std::string so that the characters are compared; comparing two C
            // strings with == would compare their addresses.
            if (std::string(role.control) == "AIControl" && !sensor)
                faults.push_back(where + ": a self-driving vehicle needs an AISensor on it or a child");
            for (const auto& p : root.prototypes) {
                auto* pc = dynamic_cast<PlayerController*>(p.get());
                // If the root has no PlayerController at all, the rules below raise nothing; its
                // absence was reported above.
                if (!pc) continue;
                // Written as "not less than" so that equal edges, and a NaN in either, are faults
                // as well.
                if (!(pc->minPositionX < pc->maxPositionX))
                    faults.push_back(
                        where +
                        ": PlayerController.minPositionX: the driving band's left edge must lie left of maxPositionX");
                if (pc->m_FrontMuzzle.path.empty())
                    faults.push_back(where + ": PlayerController.m_FrontMuzzle: the forward shot needs its muzzle");
                if (pc->m_TopMuzzle.path.empty())
                    faults.push_back(where + ": PlayerController.m_TopMuzzle: the upward shot needs its muzzle");
                // One message covers both shots, whether one is missing or both.
                if (pc->m_ProjectileHorizontalPrefab.empty() || pc->m_ProjectileVerticalPrefab.empty())
                    faults.push_back(where + ": PlayerController.m_ProjectileHorizontalPrefab, " +
                                     "m_ProjectileVerticalPrefab: the vehicle needs both its shots");
                if (pc->wheelAnimators.empty())
                    faults.push_back(where + ": PlayerController.wheelAnimators: no animated part follows the driving");
            }
            // Looks at every object, not just the root, because an animator may sit on a part. The
            // third sprite has index 2, so a list of two is already too short.
            for (const engine::ObjectDef& d : t->Defs())
                for (const auto& p : d.prototypes)
                    if (auto* r = dynamic_cast<ReindeerAnimator*>(p.get()); r && r->sprites.size() < 3)
                        faults.push_back(where + ": " + d.name +
                                         ": ReindeerAnimator.sprites: needs at least three (the third is the leap)");
        }
    }
    // The count must match exactly, so adding a vehicle to the catalogue means changing the
    // record's constant too. An empty list raises nothing here.
    if (!vehicles.empty() && vehicles.size() != static_cast<size_t>(CustomData::kDefaultVehicles))
        faults.push_back(file + ": vehicles: " + std::to_string(vehicles.size()) +
                         " vehicles, but the progress record " + "keeps " +
                         std::to_string(CustomData::kDefaultVehicles));
}
