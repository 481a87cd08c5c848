// Not built: Qt outside ui/ and output reaching validation must both be refused.
#include <QWidget>
#include "validation/rules.h"
