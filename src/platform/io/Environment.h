#pragma once
// The process's environment variables, behind a function so that a rule reading them can be
// tried on any environment.
#include <functional>

namespace engine {

/// Reads an environment variable: null when it is not set.
using EnvironmentReader = std::function<const char*(const char*)>;

/// The process's own environment (std::getenv).
const char* ProcessEnvironment(const char* name);

}  // namespace engine
