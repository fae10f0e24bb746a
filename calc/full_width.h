// Folding of the full-width forms that a GBK text may use for digits, signs and blanks.
#pragma once

namespace pelorin {

// What a byte that belongs to no character class stands for after folding.
inline constexpr unsigned char kUnfoldedPair = 0x80;

// The one byte that the two-byte GBK character (lead, trail) is folded to: full-width ASCII forms
// (lead 0xA3) become their ASCII byte, the ideographic space a blank, the full-width tilde "~" and
// the two stars "*". Any other character gives kUnfoldedPair.
constexpr unsigned char FoldFullWidth(unsigned char lead, unsigned char trail) {
  if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE)
    return static_cast<unsigned char>(trail - 0x80);
  if (lead == 0xA1) {
    switch (trail) {
      case 0xA1:
        return 0x20;
      case 0xAB:
        return 0x7E;
      case 0xEE:
      case 0xEF:
        return 0x2A;
      default:
        break;
    }
  }
  return kUnfoldedPair;
}

}  // namespace pelorin
