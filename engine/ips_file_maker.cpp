#include "ips_file_maker.h"
