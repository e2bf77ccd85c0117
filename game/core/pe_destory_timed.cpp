#include "game/core/pe_destory_timed.h"
