#pragma once
// The natural cubic spline shared by the table builders. Real is the type in which every
// intermediate is stored between steps (float or double); each expression is evaluated in double.
#include <cmath>
#include <cstddef>
#include <vector>

namespace faldrex {

template <class Real>
class NaturalSpline {
 public:
  // Coordinates that are not finite count as 0.
  NaturalSpline(std::vector<Real> x, std::vector<Real> y) : x_(std::move(x)), y_(std::move(y)) {
    for (auto* list : {&x_, &y_})
      for (Real& v : *list)
        if (!std::isfinite(v)) v = 0;
    solveSecondDerivatives();
  }

  // Samples the curve at position(i) for i = 0..count-1, in order, handing each value to store(i, v).
  // The bracket only moves forward, so a list whose x descends somewhere is taken in list order.
  // Precondition: at least one point.
  template <class Position, class Store>
  void sample(int count, Position position, Store store) const {
    const int n = int(x_.size());
    int hi = 0, lo = -1;
    for (int i = 0; i < count; ++i) {
      const Real t = position(i);
      while (hi < n && x_[hi] < t) lo = hi++;
      if (hi == n)
        store(i, y_[n - 1]);
      else if (lo == -1)
        store(i, y_[0]);
      else
        store(i, between(lo, hi, t));
    }
  }

 private:
  // Tridiagonal sweep with zero second derivatives at both ends. A knot whose neighbours share its
  // x (a zero-width interval) gets no curvature, where the plain sweep would divide by zero.
  void solveSecondDerivatives() {
    const std::size_t n = x_.size();
    d_.assign(n, Real(0));
    std::vector<Real> u(n, Real(0));
    for (std::size_t k = 1; k + 1 < n; ++k) {
      const double span = double(x_[k + 1]) - x_[k - 1];
      const double right = double(x_[k + 1]) - x_[k];
      const double left = double(x_[k]) - x_[k - 1];
      if (span == 0 || right == 0 || left == 0) continue;
      const Real s = Real(left / span);
      const Real p = Real(double(s) * d_[k - 1] + 2.0);
      if (p == 0) continue;
      d_[k] = Real((double(s) - 1.0) / p);
      const Real slopes = Real((double(y_[k + 1]) - y_[k]) / right - (double(y_[k]) - y_[k - 1]) / left);
      u[k] = Real((6.0 * slopes / span - double(s) * u[k - 1]) / p);
    }
    for (std::size_t k = n - 1; k-- > 0;) d_[k] = Real(double(d_[k]) * d_[k + 1] + u[k]);
  }

  Real between(int lo, int hi, Real t) const {
    const Real h = Real(double(x_[hi]) - x_[lo]);
    const Real a = Real((double(x_[hi]) - t) / h);
    const Real b = Real((double(t) - x_[lo]) / h);
    const double a3 = double(a) * a * a, b3 = double(b) * b * b;
    return Real(double(a) * y_[lo] + double(b) * y_[hi] +
                ((a3 - a) * d_[lo] + (b3 - b) * d_[hi]) * (double(h) * h) / 6.0);
  }

  std::vector<Real> x_, y_, d_;
};

}  // namespace faldrex
