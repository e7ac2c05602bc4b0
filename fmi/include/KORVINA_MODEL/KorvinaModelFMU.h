#ifndef KORVINA_MODEL_KorvinaModelFMUH
#define KORVINA_MODEL_KorvinaModelFMUH

#include <map>
#include <string>

#include <ODEKIT/FMUModelInterface.h>

#include <KORVINA_MODEL/Model.h>

namespace KORVINA_MODEL {

/*! The simulation model as an FMU sees it: the model plus the tables that map value references
	to climate conditions (inputs), output definitions and pipe-collector interface outputs.

	Value references are numbered once by numberVariables(), from 101 on: first the inputs,
	then the outputs, then the interface outputs.
*/
class KorvinaModelFMU : public ODEKIT::FMUModelInterface, public Model {
public:
	/*! First value reference of the model's variables. */
	static const int FIRST_VALUE_REFERENCE = 101;

	/*! An output of a pipe-collector boundary condition on an interface. */
	struct InterfaceOutputRef {
		unsigned int	m_interfaceIndex = 0;
		int				m_output = 0;
		unsigned int	m_unitId = 0;
	};

	/*! Numbers the variables of the set-up project and writes one log line per variable. */
	void numberVariables();

	/*! Stores an input value (given in the unit of the climate condition's constant value).
		Ignored while there are no inputs. Throws ZEK::Exception. */
	void setRealParameter(int varID, double value) override;
	/*! Reads an output or interface output (in its unit) or an input (in the unit it is set in).
		Throws ZEK::Exception. */
	void getRealParameter(int varID, double & value) override;
	/*! The model has no integer, string or boolean variables: these always throw. */
	void getInteger(int varID, int & value) override;
	void getString(int varID, std::string & value) override;
	void getBoolean(int varID, int & value) override;

	void updateToIntegratorTime() override;
	/*! Sets the model time. */
	virtual void setTime(double t);
	/*! Appends the due lines to the result files. */
	void writeOutputs(double t, const double * y);

	/*! Why an input value (base unit) lies outside the physical range of its quantity, as the
		end of a sentence with the limits in the unit the host sets the input in ("below absolute
		zero (-273.15 C).", "below absolute zero (0 K)."); empty when it lies inside. */
	std::string inputRangeProblem(int varID, double baseValue) const;
	/*! inputRangeProblem() for a value in the unit the host sets the input in, compared with the
		range in that unit as the model description declares it (limits rounded to 1e-9): a value a
		rounding step beyond a limit is refused although it reads as the limit in the base unit, and
		a limit itself is taken. */
	std::string inputValueProblem(int varID, double value) const;
	/*! An input value in the unit it is set in, converted to the base unit; unchanged for a
		reference that names no input. */
	double inputInBaseUnit(int varID, double value) const;
	/*! The current value of an input (base unit); 0 for a reference that names no input. */
	double inputValue(int varID) const;
	/*! Sets an input from a value in the base unit (a restored state). */
	void setInputValue(int varID, double baseValue);

	/*! True when vr names an input. */
	bool isInput(int varID) const { return m_inputRefs.find(varID) != m_inputRefs.end(); }
	/*! The variable's name in quotes, or "with value reference N" for a reference that names no
		variable (or before the variables are numbered). */
	std::string variableLabel(int varID) const;

	std::map<int, unsigned int>			m_inputRefs;
	std::map<int, unsigned int>			m_outputRefs;
	std::map<int, InterfaceOutputRef>	m_interfaceOutputRefs;
	/*! Names of the numbered variables, as in the log. */
	std::map<int, std::string>			m_variableNames;

private:
	/*! Makes this model the process-wide current model. */
	void activate();
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_KorvinaModelFMUH
