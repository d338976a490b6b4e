/*
 * Runs each live provider to gather its fields into one JSON object, then copies them out as one
 * line in a fixed order.
 */
#include "platform/core/StatusBoard.h"

#include <nlohmann/json.hpp>

namespace engine {

std::string StatusBoard::Line(long long frame) const {
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // A provider without an owner also holds an expired pointer, so the tracked flag tells the two
    // apart.
    for (const auto& p : providers_)
        if (!p.tracked || !p.owner.expired()) p.fn(fields);
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["frame"] = frame;
    for (const char* key : {"state", "map", "level", "stage", "score", "lives", "distance", "coins", "vehicle"})
        if (fields.contains(key)) line[key] = fields[key];
    for (auto& [key, value] : fields.items())
        if (!line.contains(key)) line[key] = value;
    return line.dump();
}

}  // namespace engine
