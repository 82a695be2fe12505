#pragma once

// FormatConverterInterface and ConverterServiceInterface are the host's, declared for embedders.
#include "reelpane.h"
