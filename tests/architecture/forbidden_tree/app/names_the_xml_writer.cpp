// Not built: the include test must refuse this line (the run reaches a format through its writer's face).
#include "output/xml_declaration.h"
