#pragma once

// The XML interfaces are the host's, declared for embedders.
#include "reelpane.h"
