// The run's seams for the tests and the fuzz targets: boxes recorded, 15 February 2024 as
// the date, and no pause.
#pragma once

#include <string>
#include <vector>

#include "app/run.h"

namespace fixture {

struct RecordingSeams {
    std::vector<std::string> boxes;  // "title|text", both kinds of box

    // Seams that write into this object, which must outlive them.
    ui::Seams seams();
};

}  // namespace fixture
