#pragma once

// RenderTarget and TextureInterface are the host's, declared for embedders.
#include "reelpane.h"
