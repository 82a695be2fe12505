#pragma once

// FourCC and its literal cross the plug-in boundary, so embedders declare them too.
#include "reelpane.h"
