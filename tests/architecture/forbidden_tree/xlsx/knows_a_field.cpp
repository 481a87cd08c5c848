// Not built: the include test must refuse this line (xlsx knows no field code).
#include "input/value_text.h"
