// Not built: the include test must refuse this line (the row builder is internal to xlsx).
#include "xlsx/sheet_rows.h"
