#ifndef ODEKIT_IntegrationHelperH
#define ODEKIT_IntegrationHelperH

#include <algorithm>
#include <cmath>
#include <vector>

#include <ODEKIT/IntegratorInterface.h>
#include <ODEKIT/ModelInterface.h>

namespace ODEKIT_Test {

/*! Integrates from the model's start to time tOut (steps until the integrator passes it) and
	returns the interpolated state there. */
inline std::vector<double> integrateTo(ODEKIT::IntegratorInterface & integrator, ODEKIT::ModelInterface & model,
									   double tOut, ODEKIT::LESInterface * les,
									   ODEKIT::PrecondInterface * precond = nullptr,
									   ODEKIT::JacobianInterface * jacobian = nullptr)
{
	integrator.init(&model, model.t0(), model.y0(), les, precond, jacobian);
	while (integrator.t() < tOut) {
		if (integrator.step() != 1)
			return std::vector<double>();
	}
	const double * y = integrator.y_out(tOut);
	return std::vector<double>(y, y + model.n());
}

/*! Largest deviation of a from b relative to the largest magnitude of b. */
inline double maxRelDeviation(const std::vector<double> & a, const std::vector<double> & b) {
	if (a.size() != b.size() || b.empty())
		return 1e30;
	double scale = 0, dev = 0;
	for (std::size_t i = 0; i < b.size(); ++i) {
		scale = std::max(scale, std::fabs(b[i]));
		dev = std::max(dev, std::fabs(a[i] - b[i]));
	}
	return dev/scale;
}

} // namespace ODEKIT_Test

#endif // ODEKIT_IntegrationHelperH
