#pragma once

// Each measures one side of the product and prints its tables. main.cpp lists them.

namespace reelpane::bench {

/// Five scenes against Cairo.
void MeasureDrawing();
/// Four programs against MuJS and Duktape.
void MeasureScripts();
/// Eight times the content against once, and the memory of a long run against a short one.
void MeasureGrowth();

}  // namespace reelpane::bench
