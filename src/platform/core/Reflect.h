#pragma once
// Field reflection: each component (and each content record) declares its serialisable fields
// once in `void Reflect(engine::FieldVisitor& v)`, by calling engine::Field(v, "name", member).
// The same declaration serves loading from JSON, resolving references when a template is
// copied, and error messages.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
struct LayerMask;
class ObjectTemplate;
class TemplateLibrary;

/// A reference to another object of the same template or scene file, written as a path from
/// the file's root ("." is the root, "GroundCheck" a child, "Body/Muzzle" a grandchild). In a
/// template it holds the path; in a spawned copy it points at the copied object. A path may lead
/// into a copy of another template ("SettingsPanel/Screens", where SettingsPanel is a copy).
struct ObjectLink {
    std::string path;     ///< as written in the file; empty for none
    int defIndex = -1;    ///< the object's place in its template, -1 for none
    std::string subPath;  ///< when defIndex is a copy of another template: the rest of the path inside it
    Ref<GameObject> object;

    GameObject* get() const { return object.get(); }
    explicit operator bool() const { return object.get() != nullptr; }
};

/// A reference to a component of kind T on an object of the same file (written as the path).
template <class T>
struct ComponentLink {
    ObjectLink link;
    T* get() const;
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
};

/// A reference to another template file by name ("pieces/Flat" is content/templates/pieces/Flat.json).
/// Loaded on first use; the loader checks at load time that the file exists.
struct TemplateRef {
    std::string name;
    TemplateLibrary* library = nullptr;
    mutable std::shared_ptr<const ObjectTemplate> cached;

    /// The template, or null when it has no name or failed to load (the failure is logged).
    const ObjectTemplate* get() const;
    bool empty() const { return name.empty(); }
};

/// What kind of file an AssetRef names, and so the folder under content/ it lives in.
enum class AssetKind {
    Sprite,  ///< content/sprites/<path>: an SVG or PNG picture
    Font,    ///< content/fonts/<path>.json: a font asset (font file and size)
    File,    ///< content/<path>: any other file
};

/// A picture, font or other file by its path under content/.
struct AssetRef {
    std::string path;
    AssetKind kind = AssetKind::File;
    mutable std::shared_ptr<void> cache;  ///< filled by the system that uses the asset
    bool empty() const { return path.empty(); }
    bool operator==(const AssetRef& o) const { return path == o.path && kind == o.kind; }
};
struct SpriteRef : AssetRef {
    SpriteRef() { kind = AssetKind::Sprite; }
    SpriteRef(std::string p) {
        path = std::move(p);
        kind = AssetKind::Sprite;
    }
};
struct FontRef : AssetRef {
    FontRef() { kind = AssetKind::Font; }
    FontRef(std::string p) {
        path = std::move(p);
        kind = AssetKind::Font;
    }
};

/// A bound operation, written "GameManager.NewGame" or "GameManager.Settings(1)"; run through
/// the operation registry as a button click or a slider change would.
struct Binding {
    std::string text;
    bool empty() const { return text.empty(); }
};

/// Walks the fields of a component or record. Loading, reference resolution and description
/// are visitors. A list or record visitor returns false to skip its contents.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(std::string_view name, bool& v) = 0;
    virtual void Visit(std::string_view name, int& v) = 0;
    virtual void Visit(std::string_view name, float& v) = 0;
    virtual void Visit(std::string_view name, std::string& v) = 0;
    virtual void Visit(std::string_view name, Vec2& v) = 0;
    virtual void Visit(std::string_view name, Vec3& v) = 0;
    virtual void Visit(std::string_view name, Color& v) = 0;
    virtual void Visit(std::string_view name, ObjectLink& v) = 0;
    virtual void Visit(std::string_view name, TemplateRef& v) = 0;
    virtual void Visit(std::string_view name, AssetRef& v) = 0;
    virtual void Visit(std::string_view name, Binding& v) = 0;
    /// A set of layers (LayerTable.h), written as a list of layer names. Visitors that have
    /// nothing to do with layers need not override it.
    virtual void Visit(std::string_view /*name*/, LayerMask& /*v*/) {}
    /// An enumeration stored as int, written in files by one of NAMES (or its number).
    virtual void VisitEnum(std::string_view name, int& v, std::span<const char* const> names) = 0;
    /// A nested record; its fields follow until EndRecord.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    /// A list. A reader sets SIZE to the stored length; others leave it.
    virtual bool BeginList(std::string_view name, size_t& size) = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndList() = 0;
    /// True for visitors that only resolve references (lets records skip plain fields cheaply).
    virtual bool ResolvingOnly() const { return false; }
};

/// A visitor that ignores every field and enters every record and list; a visitor that only
/// cares about one kind of field derives from it and overrides that Visit.
class IgnoringFieldVisitor : public FieldVisitor {
public:
    void Visit(std::string_view, bool&) override {}
    void Visit(std::string_view, int&) override {}
    void Visit(std::string_view, float&) override {}
    void Visit(std::string_view, std::string&) override {}
    void Visit(std::string_view, Vec2&) override {}
    void Visit(std::string_view, Vec3&) override {}
    void Visit(std::string_view, Color&) override {}
    void Visit(std::string_view, ObjectLink&) override {}
    void Visit(std::string_view, TemplateRef&) override {}
    void Visit(std::string_view, AssetRef&) override {}
    void Visit(std::string_view, Binding&) override {}
    void VisitEnum(std::string_view, int&, std::span<const char* const>) override {}
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}
    bool BeginList(std::string_view, size_t&) override { return true; }
    void BeginElement(size_t) override {}
    void EndElement() override {}
    void EndList() override {}
};

template <class T>
concept Reflectable = requires(T& t, FieldVisitor& v) {
    t.Reflect(v);
};

template <class T>
concept LeafField = requires(FieldVisitor& v, T& t) {
    v.Visit(std::string_view{}, t);
};

template <class T>
void Field(FieldVisitor& v, std::string_view name, T& value);

namespace detail {
template <class T>
void Element(FieldVisitor& v, T& value) {
    if constexpr (Reflectable<T>) {
        value.Reflect(v);
    } else {
        Field(v, std::string_view{}, value);
    }
}
}  // namespace detail

/// Declares one field. Leaves go to the visitor; records recurse; lists visit each element.
template <class T>
void Field(FieldVisitor& v, std::string_view name, T& value) {
    if constexpr (LeafField<T>) {
        v.Visit(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) == sizeof(int), "enum fields must be int-sized");
        v.VisitEnum(name, reinterpret_cast<int&>(value), EnumNames(value));
    } else if constexpr (Reflectable<T>) {
        if (v.BeginRecord(name)) {
            value.Reflect(v);
            v.EndRecord();
        }
    } else {
        // Lists: std::vector<X>.
        size_t n = value.size();
        if (v.BeginList(name, n)) {
            if (n != value.size()) value.resize(n);
            for (size_t i = 0; i < value.size(); ++i) {
                v.BeginElement(i);
                detail::Element(v, value[i]);
                v.EndElement();
            }
            v.EndList();
        }
    }
}

template <class T>
void Field(FieldVisitor& v, std::string_view name, ComponentLink<T>& value) {
    v.Visit(name, value.link);
}

}  // namespace engine
