#ifndef ODEKIT_LESBiCGStabH
#define ODEKIT_LESBiCGStabH

#include <ODEKIT/LESInterfaceIterative.h>

namespace ODEKIT {

/*! BiCGStab linear solver: SUNDIALS' SPBCGS solver attached to the CVODE integrator (the only
	integrator it works with). Its state cannot be serialised.
*/
class LESBiCGStab : public LESInterfaceIterative {
public:
	void init(ModelInterface * model, IntegratorInterface * integrator,
			  PrecondInterface * precond, JacobianInterface * jacobian) override;
	int setup(const double *, const double *, double) override { return 0; }
	int solve(double *) override { return 0; }
	/*! Always throws: BiCGStab cannot be used for FMUs with rollback. */
	std::size_t serializationSize() const override;
};

} // namespace ODEKIT

#endif // ODEKIT_LESBiCGStabH
