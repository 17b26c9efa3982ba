#pragma once
// breaks: game includes the harness
#include "../harness/Harness.h"
