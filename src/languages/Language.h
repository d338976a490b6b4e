#pragma once
// One language the game offers: its name in the sheets (what is applied), its flag, its own name
// as shown under the flag, whether it is written right to left, and the font its name is drawn in.
#include "platform/core/Reflect.h"

#include <string>

struct Language {
    std::string language;              ///< the column name in the sheets ("Arabic"); what is applied
    engine::SpriteRef flag;            ///< the flag shown by the language browser
    std::string name;                  ///< the language's own name ("العربية"), shown under the flag
    bool rtl = false;                  ///< written right to left
    engine::FontRef font{"European"};  ///< the font in which `name` is drawn

    void Reflect(engine::FieldVisitor& v);
};
