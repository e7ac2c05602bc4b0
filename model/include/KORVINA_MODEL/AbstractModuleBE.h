#ifndef KORVINA_MODEL_AbstractModuleBEH
#define KORVINA_MODEL_AbstractModuleBEH

#include <initializer_list>
#include <set>

#include <KORVINA_MODEL/AbstractModule.h>

namespace KORVINA {
	class InitialCond;
}

namespace KORVINA_MODEL {

/*! Balance-equation modules: the conserved quantities of every element, their initial values,
	the states derived from them and the assembly of the right-hand side.
*/
class AbstractModuleBE : public AbstractModule {
public:
	/*! Number n of conserved quantities per element. */
	virtual unsigned int balanceEquationCount() const = 0;
	/*! Writes the n balance-equation type codes. */
	virtual void balanceEquationTypes(int * types) const = 0;
	/*! Writes the element's n initial conserved values. */
	virtual void setInitialConditions(unsigned int element, double * y0) = 0;
	/*! Computes the element's states from its n conserved values; 0 success, 1 a recoverable
		problem, 2 a serious one. */
	virtual int updateStates(unsigned int element, const double * y) = 0;
	/*! Writes the element's n right-hand-side entries from the balance fluxes of its sides
		(only the sides of the given ADI direction; 3 all) plus its summed sources. */
	virtual void calculateBalance(unsigned int element, double * ydot, int direction);
	/*! calculateBalance() for all elements, ydot holding n entries per element. For all
		directions it reads the side lists the model keeps with the grid in one pass (a module
		that overrides calculateBalance() overrides this one as well). */
	virtual void calculateBalances(double * ydot, int direction);

	/*! Balance modules may look at the state vector as well; default: the module's t-only form. */
	virtual bool requiresPostStepUpdate(double t, const double * y);
	using AbstractModule::requiresPostStepUpdate;

	/*! The initial condition of one of the types (InitialCond::condition_t) assigned last to
		the element; null, or with throwIfMissing an exception naming the smallest type. */
	static const KORVINA::InitialCond * findInitialCond(const Element & element, const std::set<int> & types,
														bool throwIfMissing);
	/*! The same for one type. */
	static const KORVINA::InitialCond * findInitialCond(const Element & element, int type, bool throwIfMissing);
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_AbstractModuleBEH
