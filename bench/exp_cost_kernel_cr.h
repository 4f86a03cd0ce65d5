// The kernel built with the correctly rounded exp, under its own namespace,
// beside the default build in one benchmark binary (exp_cost_bench.cpp).
#ifndef RBF_BENCH_EXP_COST_KERNEL_CR_H
#define RBF_BENCH_EXP_COST_KERNEL_CR_H

#include <cstdint>

struct ExpPath {
  const char* name;
  void (*kernel_exps)(const double* args, int32_t count, double* out);
  double (*scalar_exp)(double x);
  double (*value)(const double* weights, const double* centers, int32_t d, int32_t n,
                  const double* x, double sigma);
};

// exp_cost_cr: the kernel as -DRBF_EXP=correctly_rounded builds it (the exp's
// fast path in lanes); exp_cost_cr_scalar: the same with the exp called lane
// by lane (RBF_EXP_SCALAR_LANES), as before the lanes had its fast path.
#define RBF_EXP_COST_DECLARATIONS                                                              \
  double expansion_value(const double* weights, const double* centers, int32_t d, int32_t n, \
                         const double* x, double sigma);                                     \
  double expansion_norm(const double* weights, const double* centers, int32_t d, int32_t n,   \
                        double sigma);                                                       \
  void expansion_value_at_points(const double* weights, const double* centers, int32_t d,    \
                                 int32_t n, const double* points, int32_t m, double sigma,   \
                                 double* values);                                            \
  void expansion_gradient_at_points(const double* weights, const double* centers, int32_t d, \
                                    int32_t n, const double* points, int32_t m,              \
                                    double sigma, double* gradients, double* values);        \
  void kernel_matrix_columns(const double* a, int32_t d, int32_t m, const double* b,         \
                             int32_t j0, int32_t j1, double sigma, double* k);               \
  /* out[i] = exp(args[i]) through the lanes the dispatch takes for count values */           \
  void kernel_exps(const double* args, int32_t count, double* out);                           \
  /* Every lane path this CPU runs, the dispatch's order: its name, its blocks' exp and the  \
     scalar exp it calls for the lanes they leave; returns how many (at most capacity). */    \
  int exp_paths(ExpPath* paths, int capacity);

namespace exp_cost_cr {
RBF_EXP_COST_DECLARATIONS
}  // namespace exp_cost_cr

namespace exp_cost_cr_scalar {
RBF_EXP_COST_DECLARATIONS
}  // namespace exp_cost_cr_scalar

#endif
