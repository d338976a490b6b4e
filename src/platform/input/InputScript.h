#pragma once
// Scripted input for headless runs and tests: one action a line, "FRAME ACTION ARGS".
//   press NAME / release NAME   a virtual button ("Jump", "Fire1", "Pause") or a key goes down / up
//   axis NAME VALUE             "Horizontal" or "Vertical" held at VALUE in [-1, 1] until changed
//   click OBJECT                a pointer press and release on the UI object of that name
//   call OPERATION              run a bound operation by name, as a button would
//   screenshot FILE             a PNG of that frame
// Blank lines and lines starting with '#' are ignored.
#include <string>
#include <vector>

namespace engine {

struct ScriptAction {
    enum class Kind { Press, Release, Axis, Click, Call, Screenshot };
    long long frame = 0;  ///< applied just before this frame runs (frames count from 1)
    Kind kind = Kind::Press;
    std::string name;    ///< button, key, axis, object, operation or file
    float value = 0.0f;  ///< for axis
    int line = 0;
};

class InputScript {
public:
    /// Parses TEXT (from FILE, for messages). False with "FILE:LINE: reason" on the first bad line.
    bool Parse(const std::string& text, const std::string& file, std::string& error);
    /// The actions of FRAME, in file order.
    std::vector<const ScriptAction*> ActionsAt(long long frame) const;
    const std::vector<ScriptAction>& Actions() const { return actions_; }
    bool Empty() const { return actions_.empty(); }

private:
    std::vector<ScriptAction> actions_;
};

}  // namespace engine
