#pragma once

// The result codes that cross the plug-in boundary are the embedders' own.
#include "reelpane.h"
