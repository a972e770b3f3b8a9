#include "app/run.hpp"

int main() { gavelry::app::run(); }
