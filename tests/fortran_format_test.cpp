#include "model/fortran_format.hpp"

#include <gtest/gtest.h>

namespace torva {
namespace {

TEST(FortranFormat, FixedPoint) {
  EXPECT_EQ(formatF(0.125, 5, 2), " 0.12");
  EXPECT_EQ(formatF(-0.001, 5, 2), "-0.00");
  EXPECT_EQ(formatF(0.5, 4, 2), "0.50");
  EXPECT_EQ(formatF(-0.5, 4, 2), "-.50");
  EXPECT_EQ(formatF(2.5, 5, 0), "   2.");
  EXPECT_EQ(formatF(12345.0, 7, 2), "*******");
}

TEST(FortranFormat, Exponent) {
  EXPECT_EQ(formatE(9999999.0, 9, 2), " 0.10E+08");
  EXPECT_EQ(formatE(0.0, 9, 2), " 0.00E+00");
  EXPECT_EQ(formatE(0.5, 8, 2), "0.50E+00");
  EXPECT_EQ(formatE(1e100, 10, 3), " 0.100+101");
  EXPECT_EQ(formatE(0.9996, 10, 3), " 0.100E+01");
  EXPECT_EQ(formatE(-0.0, 16, 4), "     -0.0000E+00");
}

TEST(FortranFormat, Integer) {
  EXPECT_EQ(formatI(7, 5, 3), "  007");
  EXPECT_EQ(formatI(-7, 5, 3), " -007");
  EXPECT_EQ(formatI(0, 3, 0), "   ");
  EXPECT_EQ(formatI(526, 4), " 526");
  EXPECT_EQ(formatI(12345, 4), "****");
}

}  // namespace
}  // namespace torva
