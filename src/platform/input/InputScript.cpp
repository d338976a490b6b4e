/*
 * Turns script text into actions ordered by frame and hands out those of one frame. Parse checks
 * each line fully, so a bad name or number is reported with its line before anything runs.
 * ActionsAt finds a frame by binary search and relies on the sort at the end of Parse, which a
 * failed parse does not reach.
 */
#include "platform/input/InputScript.h"

#include "platform/input/Input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {

// Earlier actions are dropped first, so pointers handed out by ActionsAt do not survive another
// Parse.
bool InputScript::Parse(const std::string& text, const std::string& file, std::string& error) {
    actions_.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // getline removes only the '\n', so a file with Windows line ends still has a '\r' here.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos || raw[start] == '#') continue;
        std::istringstream ls(raw.substr(start));
        std::string frameText, action;
        ls >> frameText >> action;
        // Returns false so that a caller can set the message and leave in one statement.
        auto fail = [&](const std::string& why) {
            error = file + ":" + std::to_string(lineNo) + ": " + why;
            return false;
        };
        ScriptAction a;
        a.line = lineNo;
        // The whole word must be used up: "12x" stops at the x and is refused, as are "0" and
        // "+5".
        auto [p, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), a.frame);
        if (ec != std::errc() || p != frameText.data() + frameText.size() || a.frame < 1)
            return fail("expected a frame number (1 or more) first, got \"" + frameText + "\"");
        // The rest of the line is trimmed at both ends but keeps its inner spaces, so "click Start
        // Game" names the object "Start Game".
        std::string rest;
        std::getline(ls, rest);
        size_t b = rest.find_first_not_of(" \t");
        rest = b == std::string::npos ? std::string() : rest.substr(b);
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
        if (action == "press" || action == "release") {
            a.kind = action == "press" ? ScriptAction::Kind::Press : ScriptAction::Kind::Release;
            if (rest.empty() || rest.find(' ') != std::string::npos)
                return fail(action + " needs one button or key name");
            // Either kind of name will do here; which one it is does not get stored.
            if (Input::ButtonIndex(rest) < 0 && KeyFromName(rest) == Key::Unknown)
                return fail("no button or key \"" + rest + "\"");
            a.name = rest;
        } else if (action == "axis") {
            a.kind = ScriptAction::Kind::Axis;
            std::istringstream as(rest);
            std::string name, value, extra;
            as >> name >> value >> extra;
            if (Input::AxisIndex(name) < 0) return fail("no axis \"" + name + "\" (Horizontal or Vertical)");
            // stof throws when there is no number or it is out of range, and accepts a number with
            // a tail: "0.5x" uses 3 of 4 characters, so the count is compared too.
            try {
                size_t used = 0;
                a.value = std::stof(value, &used);
                if (used != value.size()) throw std::invalid_argument("trailing");
            } catch (...) {
                return fail("axis needs a value from -1 to 1, got \"" + value + "\"");
            }
            // NaN compares false with everything, so it is caught by name, not by the range.
            if (!std::isfinite(a.value) || a.value < -1.0f || a.value > 1.0f || !extra.empty())
                return fail("axis needs a value from -1 to 1");
            a.name = name;
        } else if (action == "click" || action == "call" || action == "screenshot") {
            a.kind = action == "click"  ? ScriptAction::Kind::Click
                     : action == "call" ? ScriptAction::Kind::Call
                                        : ScriptAction::Kind::Screenshot;
            // Only the presence of an argument is checked; whether the object or operation exists
            // is not known here.
            if (rest.empty()) return fail(action + " needs an argument");
            a.name = rest;
        } else {
            return fail("unknown action \"" + action + "\" (press, release, axis, click, call, screenshot)");
        }
        actions_.push_back(std::move(a));
    }
    // The sort must be stable to keep actions of the same frame in file order.
    std::stable_sort(actions_.begin(), actions_.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.frame < y.frame; });
    return true;
}

std::vector<const ScriptAction*> InputScript::ActionsAt(long long frame) const {
    std::vector<const ScriptAction*> out;
    // With frames 1, 3, 3, 5, asking for 3 starts at the second entry and takes two; asking for 4
    // lands on 5 and takes none.
    auto it = std::lower_bound(actions_.begin(), actions_.end(), frame,
                               [](const ScriptAction& a, long long f) { return a.frame < f; });
    for (; it != actions_.end() && it->frame == frame; ++it) out.push_back(&*it);
    return out;
}

}  // namespace engine
