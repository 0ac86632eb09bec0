#pragma once

namespace tessarin {

// The nearest whole number, ties to the even one.
double RoundHalfEven(double x);

} // namespace tessarin
