#pragma once
// One block of the credits: a heading (a role or a group) and the names shown under it, in order.
// The texts are shown as written, not looked up in the localisation sheets.
#include "platform/core/Reflect.h"

#include <string>
#include <vector>

struct CreditsItem {
    std::string title;               ///< the block's heading
    std::vector<std::string> names;  ///< the names under it, in order

    void Reflect(engine::FieldVisitor& v) {
        engine::Field(v, "title", title);
        engine::Field(v, "names", names);
    }
};
