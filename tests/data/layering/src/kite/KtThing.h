#pragma once
#include "platform/display/Up.h"
#include "KtOther.h"
