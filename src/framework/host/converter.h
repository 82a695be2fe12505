#pragma once

#include <cstdint>

#include "foundation/unknown.h"

namespace reelpane {

/// Unpacks the host's own compressed format, whose files begin 01 00 00.
class FormatConverterInterface {
 public:
  /// With a null `output`, stores the unpacked size in `*outputSize`. Otherwise fills the
  /// `*outputSize` bytes at `output`, which the caller owns. The input is untrusted.
  virtual bool Convert(void* output, const void* input, uint32_t inputSize, uint32_t* outputSize) = 0;

 protected:
  ~FormatConverterInterface() = default;
};

/// A face of the host object and of the scene's own object factory.
class ConverterServiceInterface : public IUnknown {
 public:
  static constexpr Guid kId = MakeGuid("ED175665-CCBE-4F8D-B2D1-4D53CBFBCC7B");

  /// Borrowed; null when the host has none.
  virtual FormatConverterInterface* Converter() = 0;
  /// Four bytes, the most significant first: 0x03000D28 is 3.0.13.40.
  virtual int32_t HostVersion() = 0;

 protected:
  ~ConverterServiceInterface() = default;
};

}  // namespace reelpane
