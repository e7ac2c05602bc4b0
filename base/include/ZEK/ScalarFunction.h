#ifndef ZEK_ScalarFunctionH
#define ZEK_ScalarFunctionH

namespace ZEK {

/*! Abstract function of one variable.
	Subclasses implement value(); the derivative defaults to a backward difference.
*/
class ScalarFunction {
public:
	virtual ~ScalarFunction();

	/*! Function value at x. */
	virtual double value(double x) const = 0;

	/*! Derivative at x, by default the backward difference with step |x|*1e-8 (1e-8 at x = 0). */
	virtual double derivative(double x) const;
};

} // namespace ZEK

#endif // ZEK_ScalarFunctionH
