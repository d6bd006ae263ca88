#include "apply_ips.h"
