#pragma once

// Guid, MakeGuid and IUnknown are declared where embedders see them.
#include "reelpane.h"
