#include "player/swf/jpeg_decoder.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <utility>

// The JPEG header relies on those above.
#include <jpeglib.h>

#include "foundation/limit_report.h"
#include "player/core/work_budget.h"

namespace reelpane {

struct JpegDecoder::JpegState {
  JpegState() {
    info.err = jpeg_std_error(&errors);
    info.client_data = this;
    errors.error_exit = JpegErrorExit;
    errors.output_message = [](j_common_ptr) {};
    created = Try([&] { jpeg_create_decompress(&info); });

    source.init_source = source.term_source = [](j_decompress_ptr) {};
    source.fill_input_buffer = SupplyEndOfImage;
    source.skip_input_data = SkipInput;
    source.resync_to_restart = jpeg_resync_to_restart;
    info.src = &source;
    progress.progress_monitor = ChargeScan;
    info.progress = &progress;
  }
  ~JpegState() { jpeg_destroy_decompress(&info); }

  /// An error jumps out of `calls`, which must therefore own nothing that has a destructor.
  template <typename Calls>
  bool Try(Calls calls) {
    if (setjmp(recovery)) return false;
    calls();
    return true;
  }

  /// Drops whatever image was in progress; the tables stay.
  void StartReading(std::span<const uint8_t> data) {
    // Some encoders begin with an end marker and a start marker that belong to no stream.
    constexpr uint8_t kStrayMarkers[] = {0xFF, JPEG_EOI, 0xFF, 0xD8};
    if (data.size() >= 4 && std::equal(data.begin(), data.begin() + 4, kStrayMarkers)) data = data.subspan(4);
    jpeg_abort_decompress(&info);
    chargedScan = 0;
    source.next_input_byte = data.data();
    source.bytes_in_buffer = data.size();
  }

  void ReadPalette(std::span<uint32_t> palette) const {
    const int step = info.out_color_components >= 3 ? 1 : 0;
    for (int i = 0; i < std::min<int>(info.actual_number_of_colors, palette.size()); ++i) {
      palette[i] =
          0xFF000000 | info.colormap[0][i] << 16 | info.colormap[step][i] << 8 | info.colormap[2 * step][i];
    }
  }

  static JpegState& Of(j_common_ptr info) { return *static_cast<JpegState*>(info->client_data); }

  [[noreturn]] static void JpegErrorExit(j_common_ptr info) { std::longjmp(Of(info).recovery, 1); }

  /// Each scan of a progressive image is a pass over all of it, however few bytes the scan has.
  static void ChargeScan(j_common_ptr info) {
    const jpeg_decompress_struct& image = Of(info).info;
    if (std::exchange(Of(info).chargedScan, image.input_scan_number) == image.input_scan_number) return;
    // Arithmetic coding and four inks each make a pixel many times as slow.
    const int64_t weight = 1 + (image.arith_code ? 8 : 0) + (image.num_components > 3 ? 6 : 0);
    const int64_t pixels = weight * image.image_width * image.image_height;
    const bool tooMany = image.input_scan_number > kMaxJpegScans;
    if (!tooMany && WorkBudget::SpendLoading(pixels / kPixelsScannedPerLoadingUnit)) return;
    ReportLimit(tooMany ? "JPEG scans" : "loading work");
    JpegErrorExit(info);
  }

  static boolean SupplyEndOfImage(j_decompress_ptr info) {
    static constexpr JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};
    info->src->next_input_byte = kEndOfImage;
    info->src->bytes_in_buffer = sizeof kEndOfImage;
    return TRUE;
  }

  static void SkipInput(j_decompress_ptr info, long count) {
    const size_t skipped = std::min<size_t>(std::max(count, 0L), info->src->bytes_in_buffer);
    info->src->next_input_byte += skipped;
    info->src->bytes_in_buffer -= skipped;
  }

  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  jpeg_source_mgr source{};
  jpeg_progress_mgr progress{};
  std::jmp_buf recovery;
  int chargedScan = 0;
  bool created = false;
};

JpegDecoder::JpegDecoder() : state_(std::make_unique<JpegState>()) {}
JpegDecoder::~JpegDecoder() = default;

bool JpegDecoder::LoadTables(std::span<const uint8_t> data) {
  return state_->created && state_->Try([&] {
    state_->StartReading(data);
    jpeg_read_header(&state_->info, FALSE);
  });
}

bool JpegDecoder::ReadHeader(std::span<const uint8_t> data, Header& header) {
  jpeg_decompress_struct& info = state_->info;
  return state_->created && state_->Try([&] {
    state_->StartReading(data);
    // Running out of data is an error, since a stream must begin with a start marker.
    while (jpeg_read_header(&info, FALSE) != JPEG_HEADER_OK) continue;
    if (info.out_color_space == JCS_RGB) {
      info.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    } else {
      info.quantize_colors = TRUE;
    }
    header = {static_cast<int32_t>(info.image_width), static_cast<int32_t>(info.image_height),
              info.quantize_colors ? 8 : 32};
    // The coefficients of all its scans are gathered first.
    if (jpeg_has_multiple_scans(&info)) {
      header.scratchBytes = sizeof(JCOEF) * info.num_components * info.image_width * info.image_height;
    }
  });
}

bool JpegDecoder::ReadImage(const PixelBuffer& image, std::span<uint32_t> palette) {
  jpeg_decompress_struct& info = state_->info;
  const bool ok = state_->Try([&] {
    jpeg_start_decompress(&info);
    if (info.quantize_colors) state_->ReadPalette(palette);
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = image.Row(info.output_scanline);
      jpeg_read_scanlines(&info, &row, 1);
    }
  });
  jpeg_abort_decompress(&info);
  return ok;
}

}  // namespace reelpane
