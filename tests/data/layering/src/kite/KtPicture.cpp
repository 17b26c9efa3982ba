#include "kite/KtThing.h"
// breaks: the platform keeps cairo to itself
#include <cairo.h>
#include <vector>
#include <math.h>
