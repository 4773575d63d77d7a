#pragma once
// Fixed-format editing of numbers and texts, as the report and plot layouts are defined:
// Fw.d, Ew.d, Iw, Iw.m, Aw and nX. A value too wide for its field prints as w asterisks.
// Rounding is to nearest of the exact binary value, ties to even, as Fortran run-times do; a
// negative value that rounds to zero keeps its minus sign (-0.00). NaN and infinities print as
// "NaN", "Inf" or "Infinity", as the Fortran run-time writes them.

#include <string>
#include <string_view>

namespace torva {

std::string formatF(double value, int width, int decimals);
std::string formatE(double value, int width, int decimals);
std::string formatI(long long value, int width, int minDigits = 1);
// Aw: the first w characters of the text, padded with blanks to w.
std::string formatA(std::string_view text, int width);

// The same fields appended to a line under construction, without a string of their own.
void appendF(std::string& out, double value, int width, int decimals);
void appendE(std::string& out, double value, int width, int decimals);
void appendI(std::string& out, long long value, int width, int minDigits = 1);

// One output line built from layout elements, left to right.
class Line {
 public:
  Line& x(int blanks);                                   // nX
  Line& f(int width, int decimals, double value);         // Fw.d
  Line& e(int width, int decimals, double value);         // Ew.d
  Line& i(int width, long long value, int minDigits = 1); // Iw, Iw.m
  Line& a(std::string_view text, int width);              // Aw
  Line& t(std::string_view text);                          // literal text
  Line& stars(int count);                                   // a run of asterisks
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

}  // namespace torva
