#pragma once

// ElementFinderInterface is the host's, declared for embedders.
#include "reelpane.h"
