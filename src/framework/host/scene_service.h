#pragma once

// SceneServiceInterface is the host's, declared for embedders.
#include "reelpane.h"
