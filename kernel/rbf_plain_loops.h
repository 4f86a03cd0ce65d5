// The ground floor's plain loops: rbf_kernel.h's results computed one
// center at a time, exactly in the order it documents. They are the
// reference every lane path must match and the dispatch's last path; each
// has the name and arguments of the same entry point of a lane set
// (rbf_path.h), so the plain loop is a path like the others.
#ifndef RBF_PLAIN_LOOPS_H
#define RBF_PLAIN_LOOPS_H

#include <cstdint>

namespace rbf {
namespace plain {

constexpr int kWidth = 1;

double expansion_value(const double* weights, const double* centers, int32_t d, int32_t n,
                       const double* x, double sigma);
double expansion_norm(const double* weights, const double* centers, int32_t d, int32_t n,
                      double sigma);
double value_terms(const double* weights, const double* centers, int32_t d, int32_t j0,
                   int32_t j1, const double* x, double sigma, double sum);
double norm_terms(const double* weights, const double* centers, int32_t d, int32_t n,
                  int64_t p0, int64_t p1, double sigma, double total);
void kernel_values(const double* centers, int32_t d, int32_t n, const double* x, double sigma,
                   double* values);
void kernel_exps(const double* args, int32_t count, double* out);
double scalar_kernel_exp(double x);

}  // namespace plain
}  // namespace rbf

#endif
