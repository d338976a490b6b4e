#pragma once
// Object templates and scenes read from JSON. A file is parsed and validated once into
// definitions with prototype components; spawning copies the prototypes and never touches JSON.
//
// File shape (templates have "root", scenes have "objects"):
//   {"version": 1, "root": {
//      "name": "Vehicle", "tag": "Player", "layer": "Player", "active": true,
//      "position": [0, 0, 0], "rotation": 0, "scale": [1, 1],
//      "components": [{"type": "PlayerController", "m_MaxSpeed": 8, "m_GroundCheck": "GroundCheck"}],
//      "children": [{"name": "GroundCheck", "position": [0, -0.7]},
//                   {"template": "shots/Muzzle", "name": "Front", "position": [1.5, 0.2]}]}}
// A child with "template" is a copy of another template file (name, position, rotation, scale,
// active and tag may be overridden). Object references are paths from the file's root.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ComponentRegistry;
class LayerTable;
class OperationRegistry;
class TemplateLibrary;

/// One object of a template, before spawning.
struct ObjectDef {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    float rotation = 0.0f;
    Vec2 scale{1.0f, 1.0f};
    std::string path;  ///< from the file's root, for messages
    int parent = -1;   ///< index of the parent definition, -1 for a root
    std::vector<int> children;
    std::vector<std::unique_ptr<Component>> prototypes;
    std::vector<bool> prototypeLinks;  ///< which prototypes hold object references
    TemplateRef instanceOf;            ///< a copy of another template file, when set
    unsigned overrides = 0;            ///< which of the fields above an instance sets (Override bits)
    enum Override : unsigned {
        kName = 1,
        kTag = 2,
        kLayer = 4,
        kActive = 8,
        kPosition = 16,
        kRotation = 32,
        kScale = 64
    };
};

/// Where the loader finds what content files refer to.
struct ContentContext {
    const ComponentRegistry* components = nullptr;
    const LayerTable* layers = nullptr;
    const OperationRegistry* operations = nullptr;
    TemplateLibrary* templates = nullptr;
    std::string contentDir;  ///< for checking that asset files exist; empty skips the check
};

class ObjectTemplate {
public:
    /// Parses TEXT (from FILE, for messages). Each fault adds one line to ERRORS naming the file,
    /// object path and field; the template is then unusable (null).
    static std::shared_ptr<ObjectTemplate> Parse(const std::string& text, const std::string& file,
                                                 const ContentContext& ctx, std::vector<std::string>& errors);
    /// Builds a template from a JSON object tree in memory (tests, tools).
    static std::shared_ptr<ObjectTemplate> FromJson(const nlohmann::json& j, const std::string& file,
                                                    const ContentContext& ctx, std::vector<std::string>& errors);

    const std::string& File() const { return file_; }
    const std::vector<ObjectDef>& Defs() const { return defs_; }
    /// Root definitions: one for a template, one per top-level object for a scene.
    const std::vector<int>& Roots() const { return roots_; }
    /// Index of the definition at PATH, -1 when none.
    int FindPath(const std::string& path) const;
    /// Whether PATH names an object of this template, also one inside a copy of another template.
    bool HasPath(const std::string& path, int depth = 0) const;
    /// PATH inside a copy of another template: COPY is the copy's definition and REST the path
    /// from the copied template's root. False when PATH leads into no copy.
    bool FindInCopy(const std::string& path, int& copy, std::string& rest, int depth = 0) const;

private:
    std::string file_;
    std::vector<ObjectDef> defs_;
    std::vector<int> roots_;
    bool scene_ = false;
    friend struct TemplateParser;
};

/// Reads the fields of RECORD (a component or a content record) from the JSON object J. Every
/// fault (unknown field, wrong type, dangling reference) adds "FILE: CONTEXT.field: reason" to
/// ERRORS. Object paths can only be resolved inside templates: here they are errors.
void ReadFields(const nlohmann::json& j, const std::string& file, const std::string& context, const ContentContext& ctx,
                std::vector<std::string>& errors, const std::function<void(FieldVisitor&)>& reflect);

template <class Record>
void ReadRecord(const nlohmann::json& j, Record& record, const std::string& file, const std::string& context,
                const ContentContext& ctx, std::vector<std::string>& errors) {
    ReadFields(j, file, context, ctx, errors, [&](FieldVisitor& v) { record.Reflect(v); });
}

/// Loads templates by name from content/templates/<name>.json and keeps them for the run.
class TemplateLibrary {
public:
    TemplateLibrary() = default;
    /// FOLDER holds the template files; CTX tells how to read them (its `templates` is set to this).
    void Configure(std::string folder, ContentContext ctx);
    /// The template, loading it on first use; null (logged as an error) when missing or broken.
    std::shared_ptr<const ObjectTemplate> Get(const std::string& name);
    bool Exists(const std::string& name) const;
    /// Loads every template file under the folder, collecting all faults (the content checker),
    /// including templates that contain copies of themselves.
    void LoadAll(std::vector<std::string>& errors);
    /// Every template name under the folder, sorted.
    std::vector<std::string> Names() const;
    /// Adds a template made in memory under NAME (tests).
    void Put(const std::string& name, std::shared_ptr<const ObjectTemplate> t) { cache_[name] = std::move(t); }
    const std::string& Folder() const { return folder_; }
    const ContentContext& Context() const { return ctx_; }

private:
    std::string folder_;
    ContentContext ctx_;
    std::map<std::string, std::shared_ptr<const ObjectTemplate>> cache_;
    std::map<std::string, bool> failed_;
    std::vector<std::string> loading_;
};

}  // namespace engine
