/*
 * Hands out getenv's own pointer, which changing the environment may invalidate.
 */
#include "platform/io/Environment.h"

#include <cstdlib>

namespace engine {

const char* ProcessEnvironment(const char* name) { return std::getenv(name); }

}  // namespace engine
