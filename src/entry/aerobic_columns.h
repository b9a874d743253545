// The seven aerobic columns belong to the records layer now; this name
// stays for the code that still includes it from here.
#pragma once

#include "records/aerobic_columns.h"
