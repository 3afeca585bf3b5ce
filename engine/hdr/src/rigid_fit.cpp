#include "rigid_fit.h"

#include "parallel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Zal::hdr {

namespace {

// The affine warp's fixed point: positions in 1/1024 pixel, sampled at 1/32 pixel.
constexpr int kPositionBits = 10;
constexpr double kPositionScale = 1 << kPositionBits;
constexpr int kFractionBits = 5;
constexpr int kFractions = 1 << kFractionBits;

// The smoothed moving plane and its central differences, side by side for one gather per pixel.
struct Sample {
  float value, dx, dy;
};

// What one step needs of every pixel, summed over one row. The Jacobian of the warped value by
// (angle, shift x, shift y) is J = (j0, dx, dy); "inside" pixels map to a pixel of the moving plane,
// and only they count in the means and in the template's side.
struct Sums {
  double inside = 0;
  double value = 0, valueSquared = 0;               // warped value w, inside
  double reference = 0, referenceSquared = 0;       // template t, inside
  double product = 0;                               // t w, inside
  double jacobianValue[3] = {0, 0, 0};              // J w, every pixel
  double jacobianInside[3] = {0, 0, 0};             // J, inside
  double jacobianReference[3] = {0, 0, 0};          // J t, inside
  double hessian[6] = {0, 0, 0, 0, 0, 0};           // J J', every pixel: 00 01 02 11 12 22

  void add(const Sums& o) {
    inside += o.inside;
    value += o.value;
    valueSquared += o.valueSquared;
    reference += o.reference;
    referenceSquared += o.referenceSquared;
    product += o.product;
    for (int k = 0; k < 3; ++k) {
      jacobianValue[k] += o.jacobianValue[k];
      jacobianInside[k] += o.jacobianInside[k];
      jacobianReference[k] += o.jacobianReference[k];
    }
    for (int k = 0; k < 6; ++k) hessian[k] += o.hessian[k];
  }
};

// Bilinear weights of the 32 x 32 sub-pixel positions, as the warp's table holds them.
struct Weights {
  float w[kFractions * kFractions][4];
  Weights() {
    for (int fy = 0; fy < kFractions; ++fy)
      for (int fx = 0; fx < kFractions; ++fx) {
        const float y = float(fy) / float(kFractions), x = float(fx) / float(kFractions);
        float* t = w[fy * kFractions + fx];
        t[0] = (1.0f - y) * (1.0f - x);
        t[1] = (1.0f - y) * x;
        t[2] = y * (1.0f - x);
        t[3] = y * x;
      }
  }
};

const Weights& weights() {
  static const Weights table;
  return table;
}

// Index i of a run of n, reflected about its end pixels as OpenCV's default border does.
int reflected(int i, int n) {
  if (n == 1) return 0;
  while (i < 0 || i >= n) i = i < 0 ? -i : 2 * (n - 1) - i;
  return i;
}

// One tap of a filter: sums[x] += weight * in[x] for n columns.
void addTap(float weight, const float* __restrict in, int n, float* __restrict sums) {
  for (int x = 0; x < n; ++x) sums[x] += weight * in[x];
}

// The plane smoothed by a separable Gaussian of `size` taps (sigma as OpenCV derives it from the
// size), in strips on all cores.
cv::Mat smoothed(const cv::Mat& plane, int size) {
  const cv::Mat kernelMat = cv::getGaussianKernel(size, 0, CV_32F);
  const float* kernel = kernelMat.ptr<float>();
  const int reach = size / 2, width = plane.cols, height = plane.rows;
  cv::Mat out(plane.size(), CV_32F);
  std::vector<int> columns(std::size_t(width + 2 * reach));
  for (int x = -reach; x < width + reach; ++x) columns[std::size_t(x + reach)] = reflected(x, width);
  forEachRun(height, [&](int begin, int end) {
    // The strip's rows and those its kernel reaches, filtered along the rows first.
    const int first = begin - reach, count = end - begin + 2 * reach;
    std::vector<float> along(std::size_t(count) * std::size_t(width));
    // Columns whose taps all lie inside the row read it directly, tap by tap across the columns
    // (each sum still adds its taps in order), so that the compiler takes them a few at a time; the
    // others read through the reflected columns.
    const int innerBegin = std::min(reach, width), innerEnd = std::max(innerBegin, width - reach);
    for (int r = 0; r < count; ++r) {
      const float* in = plane.ptr<float>(reflected(first + r, height));
      float* row = &along[std::size_t(r) * std::size_t(width)];
      const auto reflectedTaps = [&](int x) {
        float sum = 0.0f;
        for (int k = 0; k < size; ++k) sum += kernel[k] * in[columns[std::size_t(x + k)]];
        row[x] = sum;
      };
      for (int x = 0; x < innerBegin; ++x) reflectedTaps(x);
      std::fill(row + innerBegin, row + innerEnd, 0.0f);
      for (int k = 0; k < size; ++k) addTap(kernel[k], in + innerBegin - reach + k, innerEnd - innerBegin, row + innerBegin);
      for (int x = innerEnd; x < width; ++x) reflectedTaps(x);
    }
    for (int y = begin; y < end; ++y) {
      float* row = out.ptr<float>(y);
      std::fill(row, row + width, 0.0f);
      for (int k = 0; k < size; ++k) addTap(kernel[k], &along[std::size_t(y - begin + k) * std::size_t(width)], width, row);
    }
  });
  return out;
}

class Fit {
 public:
  Fit(const cv::Mat& reference, const cv::Mat& moving, int smoothing)
      : width_(moving.cols), height_(moving.rows), reference_(smoothed(reference, smoothing)),
        samples_(std::size_t(moving.total())) {
    const cv::Mat blurred = smoothed(moving, smoothing);
    // Central differences halved, with the border reflected.
    forEachRun(height_, [&](int begin, int end) {
      for (int y = begin; y < end; ++y) {
        const float* row = blurred.ptr<float>(y);
        const float* above = blurred.ptr<float>(reflected(y - 1, height_));
        const float* below = blurred.ptr<float>(reflected(y + 1, height_));
        Sample* out = &samples_[std::size_t(y) * std::size_t(width_)];
        for (int x = 0; x < width_; ++x)
          out[x] = {row[x], 0.5f * (row[reflected(x + 1, width_)] - row[reflected(x - 1, width_)]),
                    0.5f * (below[x] - above[x])};
      }
    });
    rows_.resize(std::size_t(reference_.rows));
    columnsX_.resize(std::size_t(reference_.cols));
    columnsY_.resize(std::size_t(reference_.cols));
  }

  bool refine(cv::Matx23f& motion, int iterations, double settled) {
    double rho = -1.0, lastRho = -settled;
    for (int i = 1; i <= iterations && std::abs(rho - lastRho) >= settled; ++i) {
      const Sums s = sum(motion);
      const double n = s.inside;
      const double valueMean = s.value / n, referenceMean = s.reference / n;
      const double valueVariance = std::max(s.valueSquared / n - valueMean * valueMean, 0.0);
      const double referenceVariance = std::max(s.referenceSquared / n - referenceMean * referenceMean, 0.0);
      const double valueNorm = std::sqrt(n * valueVariance), referenceNorm = std::sqrt(n * referenceVariance);
      const double correlation = s.product - n * referenceMean * valueMean;
      lastRho = rho;
      rho = correlation / (valueNorm * referenceNorm);
      if (std::isnan(rho)) return false;

      const cv::Matx33d hessian(s.hessian[0], s.hessian[1], s.hessian[2], s.hessian[1], s.hessian[3], s.hessian[4],
                                s.hessian[2], s.hessian[4], s.hessian[5]);
      const cv::Matx33d inverse = hessian.inv();
      cv::Vec3d valueProjection, referenceProjection;
      for (int k = 0; k < 3; ++k) {
        valueProjection[k] = s.jacobianValue[k] - valueMean * s.jacobianInside[k];
        referenceProjection[k] = s.jacobianReference[k] - referenceMean * s.jacobianInside[k];
      }
      const cv::Vec3d solved = inverse * valueProjection;
      const double numerator = valueNorm * valueNorm - valueProjection.dot(solved);
      const double denominator = correlation - referenceProjection.dot(solved);
      // The step would minimise the correlation instead.
      if (!(denominator > 0.0)) return false;
      const double lambda = numerator / denominator;
      const cv::Vec3d step = inverse * (lambda * referenceProjection - valueProjection);
      update(motion, cv::Vec3f(step));
    }
    return true;
  }

 private:
  // The angle, then the shift; cos and sin rebuilt from the angle keep the motion rigid.
  static void update(cv::Matx23f& m, const cv::Vec3f& step) {
    const double angle = double(step[0]) + std::asin(double(m(1, 0)));
    m(0, 2) += step[1];
    m(1, 2) += step[2];
    m(0, 0) = m(1, 1) = float(std::cos(angle));
    m(1, 0) = float(std::sin(angle));
    m(0, 1) = -m(1, 0);
  }

  Sums sum(const cv::Matx23f& motion) {
    const cv::Matx23d m(motion);
    for (int x = 0; x < reference_.cols; ++x) {
      columnsX_[std::size_t(x)] = cv::saturate_cast<int>(m(0, 0) * x * kPositionScale);
      columnsY_[std::size_t(x)] = cv::saturate_cast<int>(m(1, 0) * x * kPositionScale);
    }
    forEachRun(reference_.rows, [&](int begin, int end) {
      for (int y = begin; y < end; ++y) rows_[std::size_t(y)] = sumRow(m, float(motion(1, 0)), float(motion(0, 0)), y);
    });
    // Row by row in order: the sums do not depend on how the rows were shared out.
    Sums total;
    for (const Sums& row : rows_) total.add(row);
    return total;
  }

  Sums sumRow(const cv::Matx23d& m, float sine, float cosine, int y) const {
    const int baseX = cv::saturate_cast<int>((m(0, 1) * y + m(0, 2)) * kPositionScale);
    const int baseY = cv::saturate_cast<int>((m(1, 1) * y + m(1, 2)) * kPositionScale);
    constexpr int kLinearRound = (1 << kPositionBits) / kFractions / 2;
    constexpr int kNearestRound = (1 << kPositionBits) / 2;
    const float* reference = reference_.ptr<float>(y);
    const float fy = float(y);
    const auto& table = weights();
    Sums s;
    for (int x = 0; x < reference_.cols; ++x) {
      const int px = baseX + columnsX_[std::size_t(x)], py = baseY + columnsY_[std::size_t(x)];
      // The moving plane's nearest pixel decides whether this pixel is inside.
      const int nx = (px + kNearestRound) >> kPositionBits, ny = (py + kNearestRound) >> kPositionBits;
      const bool inside = unsigned(nx) < unsigned(width_) && unsigned(ny) < unsigned(height_);
      const int lx = (px + kLinearRound) >> (kPositionBits - kFractionBits);
      const int ly = (py + kLinearRound) >> (kPositionBits - kFractionBits);
      const Sample v = sample(lx >> kFractionBits, ly >> kFractionBits,
                              table.w[(ly & (kFractions - 1)) * kFractions + (lx & (kFractions - 1))]);
      const float fx = float(x);
      const float hatX = -(fx * sine) - fy * cosine;
      const float hatY = fx * cosine - fy * sine;
      const double j[3] = {double(v.dx * hatX + v.dy * hatY), double(v.dx), double(v.dy)};
      const double w = double(v.value);
      s.hessian[0] += j[0] * j[0];
      s.hessian[1] += j[0] * j[1];
      s.hessian[2] += j[0] * j[2];
      s.hessian[3] += j[1] * j[1];
      s.hessian[4] += j[1] * j[2];
      s.hessian[5] += j[2] * j[2];
      for (int k = 0; k < 3; ++k) s.jacobianValue[k] += j[k] * w;
      if (!inside) continue;
      const double t = double(reference[x]);
      s.inside += 1.0;
      s.value += w;
      s.valueSquared += w * w;
      s.reference += t;
      s.referenceSquared += t * t;
      s.product += t * w;
      for (int k = 0; k < 3; ++k) {
        s.jacobianInside[k] += j[k];
        s.jacobianReference[k] += j[k] * t;
      }
    }
    return s;
  }

  // The bilinear sample at whole pixel (sx, sy) plus the fraction's weights; what lies outside
  // the plane counts as 0.
  Sample sample(int sx, int sy, const float* w) const {
    const auto at = [&](int x, int y) -> const Sample& {
      return samples_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
    };
    const auto mix = [&](const Sample& a, const Sample& b, const Sample& c, const Sample& d) {
      return Sample{a.value * w[0] + b.value * w[1] + c.value * w[2] + d.value * w[3],
                    a.dx * w[0] + b.dx * w[1] + c.dx * w[2] + d.dx * w[3],
                    a.dy * w[0] + b.dy * w[1] + c.dy * w[2] + d.dy * w[3]};
    };
    if (unsigned(sx) < unsigned(width_ - 1) && unsigned(sy) < unsigned(height_ - 1))
      return mix(at(sx, sy), at(sx + 1, sy), at(sx, sy + 1), at(sx + 1, sy + 1));
    if (sx >= width_ || sx + 1 < 0 || sy >= height_ || sy + 1 < 0) return {0.0f, 0.0f, 0.0f};
    static constexpr Sample kOutside{0.0f, 0.0f, 0.0f};
    const auto corner = [&](int x, int y) -> const Sample& {
      return x >= 0 && x < width_ && y >= 0 && y < height_ ? at(x, y) : kOutside;
    };
    return mix(corner(sx, sy), corner(sx + 1, sy), corner(sx, sy + 1), corner(sx + 1, sy + 1));
  }

  const int width_, height_;
  const cv::Mat reference_;
  std::vector<Sample> samples_;
  std::vector<Sums> rows_;
  std::vector<int> columnsX_, columnsY_;
};

}  // namespace

bool refineRigidMotion(const cv::Mat& reference, const cv::Mat& moving, cv::Matx23f& motion, int iterations,
                       double settled, int smoothing) {
  Fit fit(reference, moving, smoothing);
  return fit.refine(motion, iterations, settled);
}

}  // namespace Zal::hdr
