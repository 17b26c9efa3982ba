// breaks: a platform test includes the engine
#include "kite/KtOther.h"
#include "platform/display/Up.h"
