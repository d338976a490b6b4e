/*
 * Turns JSON into object templates and scenes, and loads templates by name from a folder. Text
 * goes from Parse to FromJson, where TemplateParser flattens the object tree into one array of
 * definitions; each component is created as a prototype that reflects its fields into a
 * JsonFieldReader. Links between objects are only collected on the way and resolved once every
 * object is known. Faults gather in one shared list so that a single run can report many, and a
 * template is handed out only when its own reading added none. TemplateLibrary caches the results
 * by name.
 */
#include "platform/core/ObjectTemplate.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/LayerTable.h"
#include "platform/core/Operations.h"
#include "platform/io/FileIO.h"
#include "platform/io/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>

namespace engine {

using nlohmann::json;

namespace {

// Content never needs more nesting than this; deeper files are refused before they can exhaust
// the stack of the recursive readers.
constexpr int kMaxObjectDepth = 64;

// A JSON number as a float, or nothing when it is no number or lies beyond float's range.
std::optional<float> AsFloat(const json& j) {
    if (!j.is_number()) return std::nullopt;
    // The range is checked as a double, before narrowing, because converting a double beyond
    // float's range is undefined. 1e39 is refused here, as float ends near 3.4e38.
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

// A JSON number as an int: whole and within int's range (1e20 or 3e9 is not an int).
std::optional<int> AsInt(const json& j) {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // Unsigned comes first because the library's is_number_integer is also true for unsigned
    // values, and a very large one would wrap when read as a signed 64-bit number.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(kMax)) return std::nullopt;
        return static_cast<int>(u);
    }
    if (j.is_number_integer()) {
        auto i = j.get<std::int64_t>();
        if (i < kMin || i > kMax) return std::nullopt;
        return static_cast<int>(i);
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // 2.0 passes as 2 and 2.5 does not. The range test must come before the cast, which is
        // undefined for a value an int cannot hold.
        if (!std::isfinite(d) || d != std::trunc(d) || d < kMin || d > kMax) return std::nullopt;
        return static_cast<int>(d);
    }
    return std::nullopt;
}

// A number that is whole (so that an int field's fault says "out of range", not "not whole").
bool IsWhole(const json& j) {
    // True for signed and unsigned integers alike. 3e9 is stored as a floating-point number and
    // reaches the test below, where it counts as whole.
    if (j.is_number_integer()) return true;
    if (!j.is_number_float()) return false;
    double d = j.get<double>();
    return std::isfinite(d) && d == std::trunc(d);
}

// Works on a local colour and writes OUT only at the end, so a bad string leaves the caller's
// colour as it was. "#FF8000" gives r = 255/255 = 1, g = 128/255, about 0.5, b = 0, and opacity 1
// because the last two digits are absent.
bool ParseHexColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    auto hex = [&](size_t i, float& ch) {
        int v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char c = s[k];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        ch = static_cast<float>(v) / 255.0f;
        return true;
    };
    Color c;
    if (!hex(1, c.r) || !hex(3, c.g) || !hex(5, c.b)) return false;
    c.a = 1.0f;
    if (s.size() == 9 && !hex(7, c.a)) return false;
    out = c;
    return true;
}

// Reads fields from JSON into a component or record; every fault becomes one message.
class JsonFieldReader final : public FieldVisitor {
public:
    // A link still to be resolved. The pointer leads into the component being read, so that
    // component must stay alive, at the same address, until the link has been dealt with.
    struct PendingLink {
        ObjectLink* link;
        std::string where;
    };

    JsonFieldReader(const json& root, std::string file, std::string context, const ContentContext& ctx,
                    std::vector<std::string>& errors, std::set<std::string> ignoredKeys)
        : file_(std::move(file)), context_(std::move(context)), ctx_(ctx), errors_(errors) {
        // The bottom frame has an empty segment because context_ already names this place; the
        // path builders start at frame 1 for that reason.
        stack_.push_back({&root, {}, root.is_object(), ""});
        // Keys the caller handles itself count as seen from the start, or Finish would report them
        // as unknown.
        stack_.back().seen = std::move(ignoredKeys);
    }

    // Call it after the fields have been reflected: only then does the frame know every key that
    // was asked for.
    void Finish() { CheckUnknown(stack_.back()); }
    std::vector<PendingLink>& Links() { return links_; }

    // The pattern of the plain Visit overloads: a missing key leaves V at the value it already
    // has, so the component's own defaults stand, and a value of the wrong kind adds a fault and
    // also leaves V alone.
    void Visit(std::string_view name, bool& v) override {
        if (const json* j = Get(name)) {
            if (j->is_boolean())
                v = j->get<bool>();
            else
                Fault(name, "expected true or false");
        }
    }
    void Visit(std::string_view name, int& v) override {
        if (const json* j = Get(name)) {
            if (auto x = AsInt(*j))
                v = *x;
            else if (IsWhole(*j))
                Fault(name, "number out of range");
            else
                Fault(name, "expected a whole number");
        }
    }
    void Visit(std::string_view name, float& v) override {
        if (const json* j = Get(name)) {
            if (auto x = AsFloat(*j))
                v = *x;
            else if (j->is_number())
                Fault(name, "number out of range");
            else
                Fault(name, "expected a number");
        }
    }
    void Visit(std::string_view name, std::string& v) override {
        if (const json* j = Get(name)) {
            if (j->is_string())
                v = j->get<std::string>();
            else
                Fault(name, "expected a text");
        }
    }
    void Visit(std::string_view name, Vec2& v) override {
        if (const json* j = Get(name)) {
            // A third number is accepted and dropped, so [1, 2, 5] reads as (1, 2).
            if (IsNumbers(*j, 2, 3))
                v = {F((*j)[0]), F((*j)[1])};
            else
                Fault(name, "expected [x, y]");
        }
    }
    void Visit(std::string_view name, Vec3& v) override {
        if (const json* j = Get(name)) {
            if (IsNumbers(*j, 2, 3))
                v = {F((*j)[0]), F((*j)[1]), j->size() > 2 ? F((*j)[2]) : 0.0f};
            else
                Fault(name, "expected [x, y] or [x, y, z]");
        }
    }
    void Visit(std::string_view name, Color& v) override {
        if (const json* j = Get(name)) {
            if (j->is_string()) {
                if (!ParseHexColor(j->get<std::string>(), v))
                    Fault(name, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
            } else if (IsNumbers(*j, 3, 4)) {
                // The channels are taken as given, without clamping. Three numbers mean full
                // opacity.
                v = {F((*j)[0]), F((*j)[1]), F((*j)[2]), j->size() > 3 ? F((*j)[3]) : 1.0f};
            } else {
                Fault(name, "expected a colour \"#RRGGBB\" or [r, g, b, a]");
            }
        }
    }
    void Visit(std::string_view name, ObjectLink& v) override {
        if (const json* j = Get(name)) {
            if (j->is_null()) {
                // A null resets the whole link, which differs from a missing key: that keeps the
                // default.
                v = {};
                return;
            }
            if (!j->is_string()) {
                Fault(name, "expected an object path");
                return;
            }
            v.path = j->get<std::string>();
            v.defIndex = -1;
            v.subPath.clear();
            // The target may stand later in the file, so the link is only noted here, along with
            // its place for a later message. An empty path means no target and is not queued.
            if (!v.path.empty()) links_.push_back({&v, Where(name)});
        }
    }
    void Visit(std::string_view name, TemplateRef& v) override {
        if (const json* j = Get(name)) {
            if (j->is_null()) {
                v = {};
                return;
            }
            if (!j->is_string()) {
                Fault(name, "expected a template name");
                return;
            }
            v.name = j->get<std::string>();
            // The library is stored so that the reference can load its template on first use; a
            // template cached for an earlier name is dropped.
            v.library = ctx_.templates;
            v.cached.reset();
            // Exists looks only for a cache entry or a file. Reading this field therefore never
            // loads another template, which also lets two templates name each other.
            if (!v.name.empty() && ctx_.templates && !ctx_.templates->Exists(v.name))
                Fault(name, fmt::format("no template \"{}\"", v.name));
        }
    }
    void Visit(std::string_view name, AssetRef& v) override {
        if (const json* j = Get(name)) {
            if (j->is_null()) {
                v.path.clear();
                return;
            }
            if (!j->is_string()) {
                Fault(name, "expected a file path");
                return;
            }
            v.path = j->get<std::string>();
            v.cache.reset();
            // Without a content folder there is nothing to check against, so the path is taken as
            // it is.
            if (v.path.empty() || ctx_.contentDir.empty()) return;
            std::string full;
            // The folder depends on the kind of asset, and a font is named without its extension:
            // "main" is looked for as main.json under fonts.
            switch (v.kind) {
                case AssetKind::Sprite:
                    full = JoinPath(JoinPath(ctx_.contentDir, "sprites"), v.path);
                    break;
                case AssetKind::Font:
                    full = JoinPath(JoinPath(ctx_.contentDir, "fonts"), v.path + ".json");
                    break;
                case AssetKind::File:
                    full = JoinPath(ctx_.contentDir, v.path);
                    break;
            }
            if (!FileExists(full)) Fault(name, fmt::format("no file {}", full));
        }
    }
    void Visit(std::string_view name, Binding& v) override {
        if (const json* j = Get(name)) {
            if (j->is_null()) {
                v.text.clear();
                return;
            }
            if (!j->is_string()) {
                Fault(name, "expected an operation such as \"GameManager.NewGame\"");
                return;
            }
            v.text = j->get<std::string>();
            std::string why;
            // The text is kept even when it is refused; the recorded fault is what makes the
            // reading fail. Without an operations table in the context no check is made.
            if (!v.text.empty() && ctx_.operations && !ctx_.operations->Validate(v.text, &why)) Fault(name, why);
        }
    }
    void Visit(std::string_view name, LayerMask& v) override {
        if (const json* j = Get(name)) {
            if (!j->is_array()) {
                Fault(name, "expected a list of layer names, [\"Ground\"]");
                return;
            }
            std::uint32_t bits = 0;
            for (size_t i = 0; i < j->size(); ++i) {
                const json& n = (*j)[i];
                // With no layer table in the context every name resolves to -1 and is reported.
                int layer = n.is_string() && ctx_.layers ? ctx_.layers->IndexOf(n.get<std::string>()) : -1;
                if (layer < 0)
                    Fault(std::string(name) + "[" + std::to_string(i) + "]", "no layer " + n.dump());
                else
                    bits |= 1u << layer;
            }
            // Good names are kept beside bad ones: with Ground as layer 3, ["Ground", "Foo"] gives
            // 1 << 3 = 8 and one fault at [1].
            v.value = bits;
        }
    }
    void VisitEnum(std::string_view name, int& v, std::span<const char* const> names) override {
        if (const json* j = Get(name)) {
            if (j->is_string()) {
                auto s = j->get<std::string>();
                // The position in NAMES is the value stored, so the order of that list must match
                // the enum. The comparison is exact, including case. A number is also taken when
                // it is a valid position: with three names, 0 to 2.
                for (size_t i = 0; i < names.size(); ++i)
                    if (s == names[i]) {
                        v = static_cast<int>(i);
                        return;
                    }
                std::string all;
                for (auto* n : names) all += (all.empty() ? "" : ", ") + std::string(n);
                Fault(name, fmt::format("\"{}\" is not one of {}", s, all));
            } else if (auto x = AsInt(*j); x && *x >= 0 && *x < static_cast<int>(names.size())) {
                v = *x;
            } else {
                Fault(name, "expected one of the names of this setting");
            }
        }
    }
    // Pushes a frame only when it returns true, so EndRecord may be called only after a true
    // result; otherwise it would pop the enclosing frame.
    bool BeginRecord(std::string_view name) override {
        const json* j = Get(name);
        if (!j) return false;
        if (!j->is_object()) {
            Fault(name, "expected an object");
            return false;
        }
        stack_.push_back({j, {}, true, std::string(name)});
        return true;
    }
    void EndRecord() override {
        // The check runs before the pop because the message's path is built from the stack, this
        // frame included.
        CheckUnknown(stack_.back());
        stack_.pop_back();
    }
    bool BeginList(std::string_view name, size_t& size) override {
        const json* j = Get(name);
        if (!j) return false;
        if (!j->is_array()) {
            Fault(name, "expected a list");
            return false;
        }
        // Tells the caller how many elements to visit. The frame skips the check for unknown
        // fields, since an array has no keys.
        size = j->size();
        stack_.push_back({j, {}, false, std::string(name)});
        return true;
    }
    // Makes one element the current node, so that a Visit with an empty name reads the element
    // itself and named visits read its fields. INDEX must be below the size given by BeginList,
    // because this element access does no bounds check.
    void BeginElement(size_t index) override {
        const json* arr = stack_.back().node;
        const json* el = &(*arr)[index];
        stack_.push_back({el, {}, el->is_object(), "[" + std::to_string(index) + "]"});
    }
    void EndElement() override {
        CheckUnknown(stack_.back());
        stack_.pop_back();
    }
    void EndList() override { stack_.pop_back(); }

private:
    // One level of nesting in the JSON: the node being read, the keys asked for so far, and the
    // piece of path it adds to messages.
    struct Frame {
        const json* node;
        std::set<std::string> seen;
        bool checkUnknown;
        std::string segment;
    };

    // True only when the length fits and every element passes AsFloat, which is what allows F to
    // dereference without a check.
    static bool IsNumbers(const json& j, size_t min, size_t max) {
        if (!j.is_array() || j.size() < min || j.size() > max) return false;
        return std::all_of(j.begin(), j.end(), [](const json& e) { return AsFloat(e).has_value(); });
    }
    static float F(const json& j) { return *AsFloat(j); }  // after IsNumbers

    const json* Get(std::string_view name) {
        Frame& f = stack_.back();
        if (name.empty()) return f.node;  // a list element
        if (!f.node->is_object()) return nullptr;
        std::string key(name);
        // The key is noted before the look-up and whatever its value, so a field of the wrong type
        // gets one fault and is not reported again as unknown.
        f.seen.insert(key);
        auto it = f.node->find(key);
        return it == f.node->end() ? nullptr : &*it;
    }

    // Builds the place shown in a message. With context "Door: Lift", frames "stops" and "[2]" and
    // the name "wait", it gives "Door: Lift.stops[2].wait": list positions attach directly, names
    // after a dot.
    std::string Where(std::string_view name) const {
        std::string w = context_;
        for (size_t i = 1; i < stack_.size(); ++i) {
            const auto& seg = stack_[i].segment;
            if (!seg.empty() && seg[0] == '[')
                w += seg;
            else
                w += "." + seg;
        }
        if (!name.empty()) w += "." + std::string(name);
        return w;
    }

    void Fault(std::string_view name, const std::string& why) {
        errors_.push_back(fmt::format("{}: {}: {}", file_, Where(name), why));
    }

    // Reports the keys of F's object that no visit asked for. F must be the top frame, as the path
    // in the message runs through the whole stack.
    void CheckUnknown(Frame& f) {
        if (!f.checkUnknown || !f.node->is_object()) return;
        for (auto it = f.node->begin(); it != f.node->end(); ++it)
            if (!f.seen.count(it.key())) {
                std::string w = context_;
                for (size_t i = 1; i < stack_.size(); ++i) {
                    const auto& seg = stack_[i].segment;
                    w += (!seg.empty() && seg[0] == '[') ? seg : "." + seg;
                }
                errors_.push_back(fmt::format("{}: {}.{}: unknown field", file_, w, it.key()));
            }
    }

    std::string file_;
    std::string context_;
    const ContentContext& ctx_;
    std::vector<std::string>& errors_;
    std::vector<Frame> stack_;
    std::vector<PendingLink> links_;
};

// Reflects the component into a probe that reacts only to object links. A link field counts even
// if the content left it empty, which the reader's list of pending links would not show.
bool HasLinks(Component& c) {
    struct Probe final : IgnoringFieldVisitor {
        bool found = false;
        using IgnoringFieldVisitor::Visit;
        void Visit(std::string_view, ObjectLink&) override { found = true; }
    } probe;
    c.Reflect(probe);
    return probe.found;
}

}  // namespace

// Walks the object tree and fills T's flat array of definitions. It gathers the links of all
// components in one list, which FromJson resolves after the walk; T and ERRORS are the caller's
// and must outlive it.
struct TemplateParser {
    ObjectTemplate& t;
    const ContentContext& ctx;
    std::vector<std::string>& errors;
    std::vector<JsonFieldReader::PendingLink> links;

    void Error(const std::string& where, const std::string& why) {
        errors.push_back(fmt::format("{}: {}: {}", t.file_, where, why));
    }

    void ParseObject(const json& j, int parent, const std::string& parentPath, bool isRoot, int depth = 0) {
        std::string where = parentPath.empty() ? "(root)" : parentPath;
        if (!j.is_object()) {
            Error(where, "expected an object");
            return;
        }
        // Children are added to defs_ as they are read: the object is reached by its index.
        int index = static_cast<int>(t.defs_.size());
        t.defs_.emplace_back();
        auto def = [&]() -> ObjectDef& { return t.defs_[static_cast<size_t>(index)]; };
        def().parent = parent;
        def().name = "GameObject";
        // The object's own path depends on its name, so a fault in the name is reported under the
        // parent's place; the later faults use the object's own path.
        ReadName(j, def(), where);
        const std::string path = ObjectPath(def().name, parentPath, isRoot);
        def().path = path;
        where = path.empty() ? "(root)" : path;
        CheckFieldNames(j, where);
        ReadTagLayerAndActive(j, def(), where);
        ReadPlacement(j, def(), where);
        if (j.contains("template")) {
            ReadTemplateCopy(j, def(), where);
            // The copy still joins its parent's children, but its own components and children are
            // never read; ReadTemplateCopy has reported them if present.
            if (parent >= 0) t.defs_[static_cast<size_t>(parent)].children.push_back(index);
            return;
        }
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) {
                Error(where, "components: expected a list");
            } else {
                for (const json& cj : *it) ParseComponent(cj, index, where);
            }
        }
        // Done before the children are read. Each object takes its index on entry, so the array is
        // in preorder and child lists keep the file's order.
        if (parent >= 0) t.defs_[static_cast<size_t>(parent)].children.push_back(index);
        if (auto it = j.find("children"); it != j.end()) {
            // The root has depth 0, so with a limit of 64 an object at depth 63 is the deepest
            // allowed: its empty list passes, while a filled one is reported and not read.
            if (!it->is_array())
                Error(where, "children: expected a list");
            else if (depth + 1 >= kMaxObjectDepth && !it->empty())
                Error(where, fmt::format("children: objects nested deeper than {} levels", kMaxObjectDepth));
            else
                for (const json& cj : *it) ParseObject(cj, index, path, false, depth + 1);
        }
    }

    // Where an object named NAME sits under PARENTPATH: a scene names every object by its path
    // from the top; a template's root has the empty path, and its children paths from it.
    std::string ObjectPath(const std::string& name, const std::string& parentPath, bool isRoot) const {
        if (!t.scene_ && isRoot) return "";
        // A scene object "Hall" with a child "Door" gives "Hall/Door". As a template's root,
        // "Hall" has the empty path and the child is just "Door".
        return parentPath.empty() ? name : parentPath + "/" + name;
    }

    void CheckFieldNames(const json& j, const std::string& where) {
        static const std::set<std::string> kKeys = {"name",     "tag",   "layer",      "active",   "position",
                                                    "rotation", "scale", "components", "children", "template"};
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kKeys.count(it.key())) Error(where, it.key() + ": unknown field");
    }

    void ReadName(const json& j, ObjectDef& d, const std::string& where) {
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string()) {
                d.name = it->get<std::string>();
                // The override bit marks a value that the file gave and that was valid. It tells a
                // name written as "GameObject" from the default of the same text.
                d.overrides |= ObjectDef::Override::kName;
            } else
                Error(where, "name: expected a text");
        }
    }

    void ReadTagLayerAndActive(const json& j, ObjectDef& d, const std::string& where) {
        using O = ObjectDef::Override;
        if (auto it = j.find("tag"); it != j.end()) {
            if (it->is_string()) {
                d.tag = it->get<std::string>();
                d.overrides |= O::kTag;
            } else
                Error(where, "tag: expected a text");
        }
        if (auto it = j.find("layer"); it != j.end()) {
            // Stays -1 unless a name is found or a whole number is given. A name without a layer
            // table falls through to AsInt, which refuses text, and so ends as a fault.
            int layer = -1;
            if (it->is_string() && ctx.layers)
                layer = ctx.layers->IndexOf(it->get<std::string>());
            else if (auto x = AsInt(*it))
                layer = *x;
            // A number is held against the table's size only when there is a table; without one,
            // any number from 0 up is accepted.
            if (layer < 0 || (ctx.layers && layer >= ctx.layers->Count()))
                Error(where, "layer: no layer " + it->dump());
            else {
                d.layer = layer;
                d.overrides |= O::kLayer;
            }
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (it->is_boolean()) {
                d.active = it->get<bool>();
                d.overrides |= O::kActive;
            } else
                Error(where, "active: expected true or false");
        }
    }

    // The object's position, rotation and scale.
    void ReadPlacement(const json& j, ObjectDef& d, const std::string& where) {
        using O = ObjectDef::Override;
        if (auto it = j.find("position"); it != j.end()) {
            if (it->is_array() && (it->size() == 2 || it->size() == 3) &&
                std::all_of(it->begin(), it->end(), [](const json& e) { return AsFloat(e).has_value(); })) {
                // Two numbers put z at 0. The dereferences rely on the check of every element just
                // above.
                d.position = {*AsFloat((*it)[0]), *AsFloat((*it)[1]), it->size() > 2 ? *AsFloat((*it)[2]) : 0.0f};
                d.overrides |= O::kPosition;
            } else {
                Error(where, "position: expected [x, y] or [x, y, z]");
            }
        }
        if (auto it = j.find("rotation"); it != j.end()) {
            if (auto x = AsFloat(*it)) {
                d.rotation = *x;
                d.overrides |= O::kRotation;
            } else
                Error(where, "rotation: expected degrees");
        }
        if (auto it = j.find("scale"); it != j.end()) {
            if (it->is_array() && it->size() == 2 && AsFloat((*it)[0]) && AsFloat((*it)[1])) {
                d.scale = {*AsFloat((*it)[0]), *AsFloat((*it)[1])};
                d.overrides |= O::kScale;
            } else if (auto x = AsFloat(*it)) {
                // A single number scales both axes: 2 becomes (2, 2). An unsuitable array cannot
                // get here, since AsFloat refuses anything but a number.
                d.scale = {*x, *x};
                d.overrides |= O::kScale;
            } else {
                Error(where, "scale: expected [x, y]");
            }
        }
    }

    // An object that is a copy of a named template: it takes the template's components and
    // children, and may only change the fields read above.
    void ReadTemplateCopy(const json& j, ObjectDef& d, const std::string& where) {
        const json& name = j.at("template");
        if (!name.is_string() || name.get<std::string>().empty()) {
            Error(where, "template: expected a template name");
        } else {
            d.instanceOf.name = name.get<std::string>();
            // Only the name and the library are kept; the template itself is loaded on first use.
            // Loading it here would make a template that copies itself recurse while it is being
            // parsed.
            d.instanceOf.library = ctx.templates;
            if (ctx.templates && !ctx.templates->Exists(d.instanceOf.name))
                Error(where, "template: no template \"" + d.instanceOf.name + "\"");
        }
        if (j.contains("components") || j.contains("children"))
            Error(where, "a template copy cannot add components or children");
    }

    void ParseComponent(const json& cj, int index, const std::string& where) {
        // The tests run in this order because a key may only be looked up once CJ is known to be
        // an object.
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            Error(where, "a component needs a \"type\"");
            return;
        }
        std::string type = cj["type"].get<std::string>();
        // A context without a component registry makes every type unknown.
        const ComponentType* ct = ctx.components ? ctx.components->Find(type) : nullptr;
        if (!ct) {
            Error(where, "unknown component " + type);
            return;
        }
        std::unique_ptr<Component> proto = ct->create();
        // The type must be set before the enabled flag: SetPrototypeEnabled reads the type back
        // from the component and passes it on.
        SetPrototypeType(*proto, ct);
        if (auto e = cj.find("enabled"); e != cj.end()) {
            if (e->is_boolean())
                SetPrototypeEnabled(*proto, e->get<bool>());
            else
                Error(where, type + ".enabled: expected true or false");
        }
        // "type" and "enabled" have been dealt with above, so the reader must not report them as
        // unknown.
        JsonFieldReader reader(cj, t.file_, where + ": " + type, ctx, errors, {"type", "enabled"});
        proto->Reflect(reader);
        reader.Finish();
        // These links point into the prototype. Moving its unique_ptr into the definition below
        // does not move the component, so the pointers stay valid.
        for (auto& l : reader.Links()) links.push_back(l);
        ObjectDef& d = t.defs_[static_cast<size_t>(index)];
        // Runs parallel to prototypes: both lists grow by one here, so the same index serves for
        // both.
        d.prototypeLinks.push_back(!reader.Links().empty() || HasLinks(*proto));
        d.prototypes.push_back(std::move(proto));
    }

    static void SetPrototypeType(Component& c, const ComponentType* type);
    static void SetPrototypeEnabled(Component& c, bool enabled);
};

}  // namespace engine

// Prototype set-up needs the component's private state; a friend of Component would couple the
// header to the parser, so the two setters go through the public hooks that exist for it.
namespace engine {

// SetPrototypeInfo sets type and enabled flag together, so each of the two setters hands back the
// current value of the other.
void TemplateParser::SetPrototypeType(Component& c, const ComponentType* type) {
    c.SetPrototypeInfo(type, c.enabled());
}
void TemplateParser::SetPrototypeEnabled(Component& c, bool enabled) { c.SetPrototypeInfo(c.Type(), enabled); }

int ObjectTemplate::FindPath(const std::string& path) const {
    std::string p = path;
    // "." and the empty path both mean a template's root. If several objects share a path, the
    // first in preorder is found.
    if (p == ".") p.clear();
    for (size_t i = 0; i < defs_.size(); ++i)
        if (defs_[i].path == p) return static_cast<int>(i);
    return -1;
}

bool ObjectTemplate::HasPath(const std::string& path, int depth) const {
    if (FindPath(path) >= 0) return true;
    int copy = -1;
    std::string rest;
    // The results of the search are dropped here; only whether the path exists inside a copied
    // template counts.
    return FindInCopy(path, copy, rest, depth);
}

// Looks for PATH inside the templates that this one copies. With a copy at "Door/Handle", the path
// "Door/Handle/Knob" sets COPY to that definition's index and REST to "Knob". Both are written
// only on success.
bool ObjectTemplate::FindInCopy(const std::string& path, int& copy, std::string& rest, int depth) const {
    // A template that copies itself is reported where it is spawned; here the search just stops.
    if (depth > 16) return false;
    for (size_t i = 0; i < defs_.size(); ++i) {
        const ObjectDef& d = defs_[i];
        // Something must follow the slash. This also keeps the index in the next test within the
        // string.
        if (d.instanceOf.empty() || path.size() <= d.path.size() + 1) continue;
        // The slash test keeps a mere prefix from matching: "Doorway/Knob" does not lie inside a
        // copy at "Door".
        if (path.compare(0, d.path.size(), d.path) != 0 || path[d.path.size()] != '/') continue;
        const std::string inside = path.substr(d.path.size() + 1);
        // Loading the copied template may parse it, and its own links may lead back here.
        static thread_local int loading = 0;
        // DEPTH cannot catch this case, because a template parsed on the way starts its own search
        // with a fresh depth. This counter runs across those nested searches on the same thread.
        if (loading > 16) return false;
        ++loading;
        const ObjectTemplate* sub = d.instanceOf.get();
        const bool found = sub && sub->HasPath(inside, depth + 1);
        --loading;
        if (!found) continue;
        copy = static_cast<int>(i);
        rest = inside;
        return true;
    }
    return false;
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::FromJson(const json& j, const std::string& file,
                                                         const ContentContext& ctx, std::vector<std::string>& errors) {
    auto t = std::make_shared<ObjectTemplate>();
    t->file_ = file;
    // The list may already hold faults of other files, so success is judged by whether it grows.
    size_t before = errors.size();
    TemplateParser parser{*t, ctx, errors, {}};
    if (!j.is_object()) {
        errors.push_back(file + ": expected a JSON object");
        return nullptr;
    }
    if (!j.contains("version") || !j["version"].is_number_integer())
        errors.push_back(file + ": version: missing (expected \"version\": 1)");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "version" && it.key() != "root" && it.key() != "objects")
            errors.push_back(file + ": " + it.key() + ": unknown field");
    if (j.contains("root")) {
        t->scene_ = false;
        parser.ParseObject(j["root"], -1, "", true);
        // The array stays empty when the root was not an object, and then there is no definition 0
        // to point to.
        if (!t->defs_.empty()) t->roots_.push_back(0);
    } else if (j.contains("objects") && j["objects"].is_array()) {
        t->scene_ = true;
        for (const json& o : j["objects"]) {
            int index = static_cast<int>(t->defs_.size());
            parser.ParseObject(o, -1, "", true);
            // A root takes its index before its children, so INDEX is the root whenever the array
            // grew. An entry that is not an object adds nothing and gives no root.
            if (static_cast<int>(t->defs_.size()) > index) t->roots_.push_back(index);
        }
    } else {
        errors.push_back(file + ": expected \"root\" (a template) or \"objects\" (a scene)");
    }
    // All objects are known by now, so a link may point forward or back. The file's own objects
    // are tried first and give an index alone; a target inside a copy gives the copy's index plus
    // the path within it.
    for (auto& l : parser.links) {
        int target = t->FindPath(l.link->path);
        if (target >= 0) {
            l.link->defIndex = target;
        } else if (!t->FindInCopy(l.link->path, l.link->defIndex, l.link->subPath)) {
            errors.push_back(fmt::format("{}: {}: no object at path \"{}\"", file, l.where, l.link->path));
        }
    }
    if (errors.size() != before) return nullptr;
    return t;
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(const std::string& text, const std::string& file,
                                                      const ContentContext& ctx, std::vector<std::string>& errors) {
    json j;
    try {
        // The parser throws on bad text; the fault becomes a message here so that callers only
        // have to test for null.
        j = json::parse(text);
    } catch (const json::exception& e) {
        // Syntax faults and numbers beyond double's range (1e400) alike.
        errors.push_back(fmt::format("{}: not valid JSON: {}", file, e.what()));
        return nullptr;
    }
    return FromJson(j, file, ctx, errors);
}

void ReadFields(const json& j, const std::string& file, const std::string& context, const ContentContext& ctx,
                std::vector<std::string>& errors, const std::function<void(FieldVisitor&)>& reflect) {
    if (!j.is_object()) {
        errors.push_back(fmt::format("{}: {}: expected an object", file, context));
        return;
    }
    // "version" belongs to the file rather than to the record, so it is exempt from the
    // unknown-field check.
    JsonFieldReader reader(j, file, context, ctx, errors, {"version"});
    reflect(reader);
    reader.Finish();
    // There is no object tree here to resolve a path against, so each link that was filled in is a
    // fault.
    for (auto& l : reader.Links())
        errors.push_back(fmt::format("{}: {}: object paths are only allowed in templates", file, l.where));
}

// ---------------------------------------------------------------- the library

void TemplateLibrary::Configure(std::string folder, ContentContext ctx) {
    folder_ = std::move(folder);
    ctx_ = ctx;
    // Replaces whatever library the context named, so that copies inside templates resolve here.
    // The context now holds this object's address: do not move or copy the library afterwards.
    ctx_.templates = this;
}

// Does not parse anything, so the answer is also true for a file whose contents turn out to be
// faulty.
bool TemplateLibrary::Exists(const std::string& name) const {
    if (cache_.count(name)) return true;
    return FileExists(JoinPath(folder_, name + ".json"));
}

std::shared_ptr<const ObjectTemplate> TemplateLibrary::Get(const std::string& name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    // A failure is remembered, so later requests neither read the file again nor repeat its
    // messages.
    if (failed_.count(name)) return nullptr;
    std::string file = JoinPath(folder_, name + ".json");
    auto text = ReadFile(file);
    if (!text) {
        Log::Errorf("No template \"{}\" ({})", name, file);
        failed_[name] = true;
        return nullptr;
    }
    std::vector<std::string> errors;
    // The name enters the cache only after this returns. Resolving a link into a copy can call Get
    // again from within, and the counter in FindInCopy ends a chain that keeps leading back.
    auto t = ObjectTemplate::Parse(*text, file, ctx_, errors);
    for (const auto& e : errors) Log::Error(e);
    if (!t) {
        failed_[name] = true;
        return nullptr;
    }
    cache_[name] = t;
    return t;
}

std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> out;
    std::error_code ec;
    // The error code form does not throw, so a missing folder simply gives an empty list.
    if (!std::filesystem::is_directory(folder_, ec)) return out;
    for (auto& e : std::filesystem::recursive_directory_iterator(folder_, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        // The walk's paths begin with the folder as given, so no look-up on disk is needed
        // (std::filesystem::relative resolves both paths, link by link, for every file).
        auto rel = e.path().lexically_relative(folder_).generic_string();
        // Cuts the five characters of ".json": "enemies/bat.json" becomes "enemies/bat". The
        // generic form uses forward slashes on every platform, so names come out alike.
        out.push_back(rel.substr(0, rel.size() - 5));
    }
    // The order of a directory walk is unspecified; sorting keeps loading and messages in the same
    // order from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

void TemplateLibrary::LoadAll(std::vector<std::string>& errors) {
    for (const auto& name : Names()) {
        // Parsing an earlier template may have loaded this one already, through a link into a
        // copy. Names that failed are tried again, so that their faults reach ERRORS and not just
        // the log.
        if (cache_.count(name)) continue;
        std::string file = JoinPath(folder_, name + ".json");
        auto text = ReadFile(file);
        if (!text) {
            errors.push_back(file + ": cannot be read");
            continue;
        }
        // Parse is called directly because Get would send the faults to the log instead of the
        // caller's list.
        auto t = ObjectTemplate::Parse(*text, file, ctx_, errors);
        if (t)
            cache_[name] = t;
        else
            failed_[name] = true;
    }
    // A template that contains a copy of itself, directly or through others, never ends.
    std::map<std::string, int> state;  // 1 while its copies are walked, 2 when done
    std::function<void(const std::string&)> walk = [&](const std::string& name) {
        auto it = cache_.find(name);
        // A template that did not load has no definitions to follow; its own faults are reported
        // elsewhere.
        if (it == cache_.end() || !it->second) return;
        state[name] = 1;
        for (const ObjectDef& d : it->second->Defs()) {
            if (d.instanceOf.empty()) continue;
            // The reference stays valid while nested walks add names, because inserting into a
            // std::map does not move its elements.
            int& s = state[d.instanceOf.name];
            // State 1 means the walk is still inside that template. If A copies B and B copies A,
            // walking A enters B, which finds A at 1, and the loop is reported against B's file.
            if (s == 1)
                errors.push_back(
                    fmt::format("{}: {}: template: the copy of \"{}\" makes a loop (a template cannot contain itself)",
                                it->second->File(), d.path.empty() ? "(root)" : d.path, d.instanceOf.name));
            else if (s == 0)
                walk(d.instanceOf.name);
        }
        // Finished templates are not walked again, so one that is copied in many places is
        // searched once.
        state[name] = 2;
    };
    for (const auto& [name, t] : cache_)
        if (state[name] == 0) walk(name);
}

// TemplateRef lives in Reflect.h but needs the library.
const ObjectTemplate* TemplateRef::get() const {
    // Loads on first use and then keeps a share of the template, so the returned pointer stays
    // good while this reference holds it. After a failed load the next call asks the library
    // again, which answers null from its record of failures.
    if (!cached && library && !name.empty()) cached = library->Get(name);
    return cached.get();
}

}  // namespace engine
