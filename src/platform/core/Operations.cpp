/*
 * Splits a call text such as GameManager.Settings(1) into a dotted name and string arguments, then
 * looks the name up in a map to check or run it. Validate and Invoke go through the same parser
 * and map, so both split a text alike; Validate hands its reason back, while Invoke logs it. A
 * name must be registered with Add before either accepts it.
 */
#include "platform/core/Operations.h"

#include <cctype>

namespace engine {
namespace {

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

}  // namespace

// OUT is cleared first and can be left partly filled on failure, so read it only after true.
bool ParseOperationCall(std::string_view text, OperationCall& out, std::string* why) {
    out = {};
    std::string t = Trim(text);
    auto open = t.find('(');
    if (open == std::string::npos) {
        out.name = t;
    } else {
        if (t.back() != ')') {
            if (why) *why = "missing ')'";
            return false;
        }
        out.name = Trim(std::string_view(t).substr(0, open));
        // For "A.B(1)" the parenthesis is at 3 and the size is 6, leaving length 1. The check for
        // ')' above ensures this subtraction can't go below zero.
        std::string inner = t.substr(open + 1, t.size() - open - 2);
        // Blank parentheses give no arguments, not one empty argument; "A.B(1,)" gives two, the
        // second empty.
        if (!Trim(inner).empty()) {
            size_t start = 0;
            for (;;) {
                size_t comma = inner.find(',', start);
                std::string arg = Trim(std::string_view(inner).substr(
                    start, comma == std::string::npos ? std::string::npos : comma - start));
                // Quotes come off after trimming, so spaces inside them survive. The size test
                // keeps a lone quote from counting as both ends.
                if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"') arg = arg.substr(1, arg.size() - 2);
                out.args.push_back(arg);
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        }
    }
    auto dot = out.name.find('.');
    if (out.name.empty() || dot == std::string::npos || dot == 0 || dot + 1 == out.name.size()) {
        if (why) *why = "expected Component.Operation";
        return false;
    }
    return true;
}

void OperationRegistry::Add(const std::string& name, int arity, Fn fn) { ops_[name] = Op{arity, std::move(fn)}; }

// -1 means either an unknown name or any number of arguments; Has tells them apart.
int OperationRegistry::Arity(const std::string& name) const {
    auto it = ops_.find(name);
    return it == ops_.end() ? -1 : it->second.arity;
}

bool OperationRegistry::Validate(std::string_view text, std::string* why) const {
    OperationCall call;
    if (!ParseOperationCall(text, call, why)) return false;
    auto it = ops_.find(call.name);
    if (it == ops_.end()) {
        if (why) *why = "unknown operation " + call.name;
        return false;
    }
    // A slider adds its value as the last argument, so one argument fewer is fine.
    int arity = it->second.arity;
    int given = static_cast<int>(call.args.size());
    if (arity >= 0 && given != arity && given != arity - 1) {
        if (why) *why = call.name + " takes " + std::to_string(arity) + " argument(s)";
        return false;
    }
    return true;
}

bool OperationRegistry::Invoke(Engine& engine, std::string_view text, const std::vector<std::string>& extra) const {
    OperationCall call;
    std::string why;
    if (!ParseOperationCall(text, call, &why)) {
        Log::Errorf("Operation \"{}\": {}", text, why);
        return false;
    }
    auto it = ops_.find(call.name);
    if (it == ops_.end()) {
        Log::Errorf("Operation \"{}\": unknown operation", text);
        return false;
    }
    // Too many written arguments is a fault of the text; a caller's extra value (a slider's)
    // is only used where the text leaves room for it.
    if (it->second.arity >= 0 && static_cast<int>(call.args.size()) > it->second.arity) {
        Log::Errorf("Operation \"{}\": takes {} argument(s)", text, it->second.arity);
        return false;
    }
    // With arity 1 and an extra "0.5", "A.B" runs with 0.5, while "A.B(3)" keeps 3 and the resize
    // drops the extra.
    for (const auto& e : extra) call.args.push_back(e);
    if (it->second.arity >= 0 && static_cast<int>(call.args.size()) > it->second.arity)
        call.args.resize(static_cast<size_t>(it->second.arity));
    // A text that Validate accepts with one argument fewer still fails here when the caller
    // supplies no extra.
    if (it->second.arity >= 0 && static_cast<int>(call.args.size()) != it->second.arity) {
        Log::Errorf("Operation \"{}\": takes {} argument(s)", text, it->second.arity);
        return false;
    }
    it->second.fn(engine, call.args);
    return true;
}

OperationRegistry& OperationRegistry::Global() {
    static OperationRegistry registry;
    return registry;
}

}  // namespace engine
