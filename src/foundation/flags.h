#pragma once

// Flags is a word of the element interface, so it is declared where embedders see it.
#include "reelpane.h"
