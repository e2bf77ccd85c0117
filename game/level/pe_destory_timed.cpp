#include "game/level/pe_destory_timed.h"
