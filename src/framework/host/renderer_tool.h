#pragma once

// RendererToolInterface, RendererHostInterface and RendererAttachInterface are declared for embedders.
#include "reelpane.h"
