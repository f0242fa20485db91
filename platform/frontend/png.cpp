// PNG through libpng's simplified API: whole images, no callbacks.
#include "platform/frontend/png.h"

#include <png.h>

#include <cstring>

#include "platform/frontend/shown_picture.h"

namespace qvx {

namespace {
// At this limit an RGB picture takes 16384 * 16384 * 3 = 805,306,368 bytes, so neither the sizes
// nor the casts between int and 32-bit unsigned can overflow.
constexpr int kMaxSide = 16384;
}  // namespace

bool WritePngRgb(const std::string& path, int width, int height, std::span<const uint32_t> rgb) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  size_t pixels = size_t(width) * size_t(height);
  if (rgb.size() < pixels) return false;
  std::vector<uint8_t> bytes(pixels * 3);
  for (size_t i = 0; i < pixels; ++i) {
    // 0x00123456 becomes the bytes 12 34 56, the order PNG_FORMAT_RGB expects.
    bytes[i * 3 + 0] = uint8_t(rgb[i] >> 16);
    bytes[i * 3 + 1] = uint8_t(rgb[i] >> 8);
    bytes[i * 3 + 2] = uint8_t(rgb[i]);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 means rows packed without padding, which is how the buffer was filled.
  bool ok = png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

bool WritePng(const std::string& path, const Video& video, const MouseDriver& mouse) {
  ShownPicture picture;
  picture.Compose(video, mouse);
  return WritePngRgb(path, ShownPicture::kWidth, ShownPicture::kHeight, picture.Rgb());
}

PngImage ReadPng(const std::string& path) {
  PngImage out;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // This reads only the header, so the size limit is applied before memory is taken for the
  // pixels.
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    // The fallback text keeps the error non-empty, since an empty one means success.
    out.error = image.message[0] ? image.message : "cannot read";
    png_image_free(&image);
    return out;
  }
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    out.error = "picture too large";
    png_image_free(&image);
    return out;
  }
  // Set after the header is read, this makes libpng convert palette, grey or 16-bit pictures to
  // the three bytes a pixel that the loop below relies on.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    out.error = image.message[0] ? image.message : "damaged";
    png_image_free(&image);
    return out;
  }
  // Filled in only after the whole picture was decoded, so a failed read leaves 0 by 0 and no
  // pixels.
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgb.resize(size_t(out.width) * size_t(out.height));
  for (size_t i = 0; i < out.rgb.size(); ++i)
    out.rgb[i] = uint32_t(bytes[i * 3] << 16 | bytes[i * 3 + 1] << 8 | bytes[i * 3 + 2]);
  png_image_free(&image);
  return out;
}

}  // namespace qvx
