#ifndef ODEKIT_JacobianInterfaceH
#define ODEKIT_JacobianInterfaceH

#include <cstddef>

namespace ODEKIT {

class ModelInterface;

/*! Generator of the Jacobian J = d(ydot)/dy of a model. */
class JacobianInterface {
public:
	virtual ~JacobianInterface();

	/*! Binds the model and sizes the work data. */
	virtual void init(ModelInterface * model) = 0;
	/*! Regenerates the Jacobian at state y; ydot is the model's right-hand side there.
		0 = success. */
	virtual int setup(double t, const double * y, const double * ydot, double gamma) = 0;
	/*! Jv = J*v with the values of the last setup(); 0 = success. */
	virtual int jacTimesVec(const double * v, double * Jv) const = 0;
	/*! Number of model evaluations spent on Jacobian generation. */
	virtual unsigned int nRHSEvals() const = 0;

	/*! Bytes of the state; 0 = nothing stored. */
	virtual std::size_t serializationSize() const;
	/*! Writes the state at dataPtr and advances it. */
	virtual void serialize(void *& dataPtr) const;
	/*! Reads the state from dataPtr and advances it. */
	virtual void deserialize(void *& dataPtr);
};

} // namespace ODEKIT

#endif // ODEKIT_JacobianInterfaceH
