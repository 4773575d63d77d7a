#include "model/fortran_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace torva {
namespace {

std::string stars(int width) { return std::string(width > 0 ? width : 0, '*'); }

std::string padLeft(const std::string& s, int width) {
  if (static_cast<int>(s.size()) > width) return stars(width);
  return std::string(width - s.size(), ' ') + s;
}

// NaN and infinities print as the Fortran run-time prints them: "NaN", "Inf" or "Infinity",
// right-aligned, asterisks when even the short form does not fit.
std::string nonFinite(double value, int width) {
  if (std::isnan(value)) return padLeft("NaN", width);
  const bool negative = value < 0;
  const std::string sign = negative ? "-" : "";
  if (width >= 8 + (negative ? 1 : 0)) return padLeft(sign + "Infinity", width);
  return padLeft(sign + "Inf", width);
}

}  // namespace

std::string formatF(double value, int width, int decimals) {
  if (!std::isfinite(value)) return nonFinite(value, width);
  // to_chars rounds the exact binary value to nearest, ties to even, as the Fortran run-time does.
  char buf[400];
  const auto fixed = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::fixed, decimals < 0 ? 0 : decimals);
  if (fixed.ec != std::errc()) return stars(width);
  std::string digits(buf, fixed.ptr);
  if (decimals == 0) digits += '.';
  const bool negative = std::signbit(value);
  // The leading zero of a value below 1 is dropped when the field has no room for it.
  std::string body = digits;
  int needed = static_cast<int>(body.size()) + (negative ? 1 : 0);
  if (needed > width && body.size() > 1 && body[0] == '0' && body[1] == '.') {
    body.erase(0, 1);
    needed -= 1;
  }
  if (needed > width) return stars(width);
  return padLeft((negative ? "-" : "") + body, width);
}

std::string formatE(double value, int width, int decimals) {
  if (!std::isfinite(value)) return nonFinite(value, width);
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  std::string mantissa;
  int exponent = 0;
  if (magnitude == 0.0) {
    mantissa = std::string(decimals, '0');
  } else {
    // d significant digits: the mantissa 0.ddd times 10^exponent.
    char buf[64];
    const auto sci = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                                   decimals > 0 ? decimals - 1 : 0);
    if (sci.ec != std::errc()) return stars(width);
    // buf holds D.DDDe+XX
    std::string s(buf, sci.ptr);
    std::size_t epos = s.find('e');
    std::string digits;
    for (std::size_t c = 0; c < epos; ++c)
      if (s[c] != '.') digits += s[c];
    exponent = std::atoi(s.c_str() + epos + 1) + 1;
    if (decimals == 0) digits.clear();
    mantissa = digits;
  }
  // E+dd for exponents up to 99, +ddd (the letter dropped) up to 999.
  const int absExp = std::abs(exponent);
  if (absExp > 999) return stars(width);
  std::string exp = absExp <= 99 ? "E" : "";
  exp += exponent < 0 ? '-' : '+';
  if (absExp > 99) exp += static_cast<char>('0' + absExp / 100);
  exp += static_cast<char>('0' + absExp / 10 % 10);
  exp += static_cast<char>('0' + absExp % 10);
  std::string body = "0." + mantissa + exp;
  int needed = static_cast<int>(body.size()) + (negative ? 1 : 0);
  if (needed > width) {
    body.erase(0, 1);  // the optional leading zero
    needed -= 1;
  }
  if (needed > width) return stars(width);
  return padLeft((negative ? "-" : "") + body, width);
}

std::string formatI(long long value, int width, int minDigits) {
  if (minDigits == 0 && value == 0) return std::string(width, ' ');
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, magnitude).ptr;
  std::string s(buf, end);
  const int digits = minDigits < 1 ? 1 : (minDigits > 24 ? 24 : minDigits);
  if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
  if (value < 0) s = "-" + s;
  return padLeft(s, width);
}

std::string formatA(std::string_view text, int width) {
  std::string s(text.substr(0, static_cast<std::size_t>(width)));
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

Line& Line::x(int blanks) {
  text_.append(static_cast<std::size_t>(blanks > 0 ? blanks : 0), ' ');
  return *this;
}
Line& Line::f(int width, int decimals, double value) {
  text_ += formatF(value, width, decimals);
  return *this;
}
Line& Line::e(int width, int decimals, double value) {
  text_ += formatE(value, width, decimals);
  return *this;
}
Line& Line::i(int width, long long value, int minDigits) {
  text_ += formatI(value, width, minDigits);
  return *this;
}
Line& Line::a(std::string_view text, int width) {
  text_ += formatA(text, width);
  return *this;
}
Line& Line::t(std::string_view text) {
  text_ += text;
  return *this;
}
Line& Line::stars(int count) {
  text_.append(static_cast<std::size_t>(count > 0 ? count : 0), '*');
  return *this;
}

}  // namespace torva
