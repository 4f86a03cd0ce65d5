// Compiled with -Drbf=rbf_cr -DRBF_EXP_CORRECTLY_ROUNDED (and once more with
// RBF_EXP_SCALAR_LANES under other names), like the copy of the kernel it
// calls (bench/CMakeLists.txt). EXP_COST_NAMESPACE names its namespace.
#include "exp_cost_kernel_cr.h"

#include "rbf_cpu_features.h"
#include "rbf_kernel.h"
#include "rbf_lane_paths.h"

namespace EXP_COST_NAMESPACE {

// The build defines rbf as a macro, so each rbf:: in these forwarders names the copy of the kernel
// compiled with the same flags. Without that define they would call the default build, and the
// benchmark would compare it with itself.
double expansion_value(const double* weights, const double* centers, int32_t d, int32_t n,
                       const double* x, double sigma) {
  return rbf::expansion_value(weights, centers, d, n, x, sigma);
}

double expansion_norm(const double* weights, const double* centers, int32_t d, int32_t n,
                      double sigma) {
  return rbf::expansion_norm(weights, centers, d, n, sigma);
}

void expansion_value_at_points(const double* weights, const double* centers, int32_t d, int32_t n,
                               const double* points, int32_t m, double sigma, double* values) {
  rbf::expansion_value_at_points(weights, centers, d, n, points, m, sigma, values);
}

void expansion_gradient_at_points(const double* weights, const double* centers, int32_t d,
                                  int32_t n, const double* points, int32_t m, double sigma,
                                  double* gradients, double* values) {
  rbf::expansion_gradient_at_points(weights, centers, d, n, points, m, sigma, gradients, values);
}

// Columns j0 up to but not including j1: the benchmark passes 0 and 2000 to fill a 2000 x 2000
// matrix.
void kernel_matrix_columns(const double* a, int32_t d, int32_t m, const double* b, int32_t j0,
                           int32_t j1, double sigma, double* k) {
  rbf::kernel_matrix_columns(a, d, m, b, j0, j1, sigma, k);
}

void kernel_exps(const double* args, int32_t count, double* out) {
  // The path is chosen afresh from count on each call, so a short array may take other lanes than
  // a long one; exp_paths hands out each path's functions directly instead.
  rbf::paths::selected_path(2, count, count).kernel_exps(args, count, out);
}

int exp_paths(ExpPath* paths, int capacity) {
  int count = 0;
  for (const rbf::paths::LanePath& path : rbf::paths::lane_paths(rbf::cpu::features())) {
    // A path this CPU lacks must not be handed out, since calling it would execute unsupported
    // instructions. Once the array is full the remaining paths are passed over, so a result equal
    // to capacity may mean some were dropped.
    if (!path.runs_here || count == capacity) continue;
    const rbf::paths::Path f = path.path;
    // Only the name's pointer is stored, so its characters must outlive this loop.
    paths[count++] = {path.name, f.kernel_exps_function(), f.scalar_kernel_exp_function(), f.expansion_value_function()};
  }
  return count;
}

}  // namespace EXP_COST_NAMESPACE
