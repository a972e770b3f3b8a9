/*
 * Supplies a Builder whose setup step does nothing and returns nullopt.
 */
#include "shell/shell.hpp"

namespace gavelry::shell {

Builder default_builder() {
  Builder builder;
  builder.setup = [](App&) -> SetupResult { return std::nullopt; };
  return builder;
}

}  // namespace gavelry::shell
