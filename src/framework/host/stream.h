#pragma once

// StreamInterface and StreamSinkInterface are declared for embedders.
#include "reelpane.h"
