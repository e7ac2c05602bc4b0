#ifndef ODEKIT_ModelInterfaceADIH
#define ODEKIT_ModelInterfaceADIH

#include <ODEKIT/ModelInterface.h>

namespace ODEKIT {

/*! What the alternating-direction integrator needs of a model on a structured grid.
	The unknowns are stored element by element: n = nElements() * nBalanceEquations().
*/
class ModelInterfaceADI : public ModelInterface {
public:
	/*! Selects the couplings of the following ydot() evaluations: 0 only along x lines,
		1 only along y lines, 3 all directions. */
	virtual void setADIDirection(int direction) = 0;
	/*! The direction code last set. */
	virtual int adiDirection() const = 0;
	/*! Permutation of the element indices in which consecutive entries are x neighbours. */
	virtual const unsigned int * elementOrderingX() const = 0;
	/*! The same along y lines. */
	virtual const unsigned int * elementOrderingY() const = 0;
	/*! Number of grid elements. */
	virtual unsigned int nElements() const = 0;
	/*! Number of balance equations per element. */
	virtual unsigned int nBalanceEquations() const = 0;
};

} // namespace ODEKIT

#endif // ODEKIT_ModelInterfaceADIH
