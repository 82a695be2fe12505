#pragma once

// HostObjectInterface is the host's, declared for embedders.
#include "foundation/ref_ptr.h"
#include "reelpane.h"
