#pragma once
// Operations bindable by name from content ("GameManager.NewGame", "GameManager.Settings(1)"),
// run as a button click or a slider change would run them.
#include "platform/io/Log.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace engine {

class Engine;

/// "GameManager.Settings(1)" split into the name "GameManager.Settings" and its arguments.
struct OperationCall {
    std::string name;
    std::vector<std::string> args;
};
/// Parses a call text; false (with a reason) when it is malformed.
bool ParseOperationCall(std::string_view text, OperationCall& out, std::string* why = nullptr);

class OperationRegistry {
public:
    using Fn = std::function<void(Engine&, const std::vector<std::string>&)>;

    /// Registers NAME taking ARITY arguments (-1: any). Extra arguments given by a caller (a
    /// slider passes its value) come after the written ones.
    void Add(const std::string& name, int arity, Fn fn);

    /// Binds a method of the first live component of kind T found in the scene:
    /// Bind<GameManager>("GameManager.NewGame", &GameManager::NewGame).
    template <class T, class R, class... A>
    void Bind(const std::string& name, R (T::*method)(A...));

    bool Has(const std::string& name) const { return ops_.count(name) != 0; }
    int Arity(const std::string& name) const;
    /// Checks a call text against the registry; the reason on failure.
    bool Validate(std::string_view text, std::string* why) const;
    /// Runs a call text with EXTRA arguments appended; false (logged) when it cannot run.
    bool Invoke(Engine& engine, std::string_view text, const std::vector<std::string>& extra = {}) const;

    static OperationRegistry& Global();

    template <class A>
    static bool Convert(const std::string& s, A& out);

private:
    struct Op {
        int arity;
        Fn fn;
    };
    std::map<std::string, Op> ops_;
};

}  // namespace engine
