/*
 * Turns a decoded archive slot into a Thumbnail. Damage text is carried over. A picture's pixel
 * buffer is first checked against its size. It is then either moved as it is, when small enough,
 * or area-averaged down by ScaleDown so that its longer side fits max_side. Bytes reports the
 * memory a kept thumbnail holds.
 */
#include "browser/pictures/thumbnail.h"

#include <algorithm>

namespace pelorin::browser {

std::size_t Thumbnail::Bytes() const {
  // Capacity rather than size is counted, since reserved but unused space is held as well.
  return sizeof(Thumbnail) + rgba.capacity() + damage.capacity();
}

namespace {

// Each target pixel averages the source pixels it covers; colour is weighted by alpha so that
// transparent pixels (0,0,0,0) do not darken the edges.
std::vector<std::uint8_t> ScaleDown(const archive::Picture& picture, int width, int height) {
  // The buffer is zero-filled, so a target pixel whose sources are all transparent stays
  // (0,0,0,0).
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
  const auto& in = picture.rgba;
  for (int ty = 0; ty < height; ++ty) {
    // Each target row covers source rows [y0, y1). The 64-bit products avoid overflow, and y1 is
    // at least y0+1, so no target row is empty. For a 250-row picture scaled to 96 rows, target
    // row 0 covers source rows 0 and 1.
    const int y0 = static_cast<int>(static_cast<std::int64_t>(ty) * picture.height / height);
    const int y1 = std::max(
        y0 + 1, static_cast<int>(static_cast<std::int64_t>(ty + 1) * picture.height / height));
    for (int tx = 0; tx < width; ++tx) {
      const int x0 = static_cast<int>(static_cast<std::int64_t>(tx) * picture.width / width);
      const int x1 = std::max(
          x0 + 1, static_cast<int>(static_cast<std::int64_t>(tx + 1) * picture.width / width));
      std::uint64_t r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = in.data() + (static_cast<std::size_t>(y) * picture.width) * 4;
        for (int x = x0; x < x1; ++x) {
          const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
          r += p[0] * p[3];
          g += p[1] * p[3];
          b += p[2] * p[3];
          a += p[3];
          ++n;
        }
      }
      std::uint8_t* q = out.data() + (static_cast<std::size_t>(ty) * width + tx) * 4;
      if (a != 0) {
        // These are rounded divisions: colour is averaged by alpha weight, and alpha by pixel
        // count.
        q[0] = static_cast<std::uint8_t>((r + a / 2) / a);
        q[1] = static_cast<std::uint8_t>((g + a / 2) / a);
        q[2] = static_cast<std::uint8_t>((b + a / 2) / a);
        q[3] = static_cast<std::uint8_t>((a + n / 2) / n);
      }
    }
  }
  return out;
}

}  // namespace

Thumbnail MakeThumbnail(archive::DecodeResult decoded, int max_side) {
  Thumbnail thumbnail;
  thumbnail.state = decoded.state;
  if (decoded.state == archive::SlotState::Damaged) {
    thumbnail.damage = std::move(decoded.damage);
    thumbnail.damage_facts = std::move(decoded.damage_facts);
  }
  if (decoded.state != archive::SlotState::Picture) return thumbnail;

  archive::Picture& picture = decoded.picture;
  thumbnail.full_width = picture.width;
  thumbnail.full_height = picture.height;
  thumbnail.x = picture.x;
  thumbnail.y = picture.y;
  const std::size_t expected = static_cast<std::size_t>(std::max(picture.width, 0)) *
                               static_cast<std::size_t>(std::max(picture.height, 0)) * 4;
  // A buffer that does not hold exactly width × height × 4 bytes is not read; the slot is reported
  // as damaged instead.
  if (picture.width <= 0 || picture.height <= 0 || picture.rgba.size() != expected) {
    thumbnail.state = archive::SlotState::Damaged;
    thumbnail.damage = "decoded picture has the wrong number of pixels";
    return thumbnail;
  }
  const int longer = std::max(picture.width, picture.height);
  if (max_side <= 0 || longer <= max_side) {
    thumbnail.width = picture.width;
    thumbnail.height = picture.height;
    thumbnail.rgba = std::move(picture.rgba);
    return thumbnail;
  }
  // A 400×200 picture with max_side 96 becomes 96×48; a 1000×5 strip becomes 96×1, because 0 is
  // raised to the minimum of 1.
  thumbnail.width =
      std::max(1, static_cast<int>(static_cast<std::int64_t>(picture.width) * max_side / longer));
  thumbnail.height =
      std::max(1, static_cast<int>(static_cast<std::int64_t>(picture.height) * max_side / longer));
  thumbnail.rgba = ScaleDown(picture, thumbnail.width, thumbnail.height);
  return thumbnail;
}

}  // namespace pelorin::browser
