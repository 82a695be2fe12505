#pragma once

// The host's services and log, and the providers that lead to them, are declared for embedders.
#include "reelpane.h"
