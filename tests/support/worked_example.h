// The declaration text the worked example (examples/worked_example.h) must give.
#pragma once

#include <string>

#include "examples/worked_example.h"

namespace fixture {

// The expected declaration of the worked example, byte for byte.
std::string worked_example_xml();

}  // namespace fixture
