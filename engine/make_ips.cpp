#include "make_ips.h"
