#include "tests/support/worked_example.h"

#include "tests/support/example_workbook.h"
#include "tests/support/zip_fixture.h"

namespace fixture {

std::string worked_example_xml() { return read_file(data_folder() / "worked_example.xml"); }

}  // namespace fixture
