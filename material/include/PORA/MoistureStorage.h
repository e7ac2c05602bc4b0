#ifndef PORA_MoistureStorageH
#define PORA_MoistureStorageH

#include <ZEK/LinearSpline.h>

#include <PORA/MaterialFunctionBase.h>
#include <PORA/MrcVG.h>

namespace PORA {

class Material;

/*! Moisture storage of a material: the liquid water content Theta_l in m3/m3 over the liquid
	pressure pl in Pa (negative when unsaturated) and back.

	The storage function comes from the first of these sources that the section gives: the moisture
	retention curve "Theta_l(pC)_de" (over log10 of the capillary pressure, optionally with its
	inverse "pC(Theta_l)_de"), the sorption isotherm "Theta_l(RH)", or one GAUSS model block from
	which a retention curve is tabulated. Above the saturation point (pl > 0) the water content rises
	linearly with m_oversaturationSlope.

	Usage: read() the section, prepareCalculation() once, then evaluate Thetal_pl() and pl_Thetal().
	Evaluation is const and stateless.
*/
class MoistureStorage : public MaterialFunctionBase {
public:
	/*! Tabulated functions of the section (keywords of "MoistureStorage::Functions"). */
	enum Functions {
		/*! Retention curve (desorption): x log10(pC), y Theta_l. */
		F_Thetal_pC_de,
		/*! Inverse retention curve (desorption): x Theta_l, y log10(pC). */
		F_pC_Thetal_de,
		/*! Sorption isotherm: x RH (0..1), y Theta_l. */
		F_Thetal_RH,
		/*! Retention curve (adsorption); carried only. */
		F_Thetal_pC_ad,
		/*! Inverse retention curve (adsorption); carried only. */
		F_pC_Thetal_ad,
		/*! Unfrozen water in kg/m3 over temperature in K. */
		F_mwu_T,
		/*! Carried only. */
		F_DE_pC,
		NUM_F
	};

	/*! Storage function in use after preparation. */
	enum FunctionType {
		/*! The retention curve (given or generated from a GAUSS block). */
		MRC,
		/*! The sorption isotherm with its inverse m_rhInverse. */
		SORPTION_ISOTHERM,
		/*! No storage function. */
		NONE
	};

	/*! Model types of a model block (keywords of "MoistureStorage::ModelTypes"). */
	enum ModelTypes {
		MT_GAUSS,
		MT_VAN_GENUCHTEN,
		NUM_MT
	};

	MoistureStorage();

	/*! Reads the section lines (without title). \throw ZEK::Exception "Error reading moisture storage material data!" */
	void read(const std::vector<std::string> & data) override;
	/*! Reads the section text (without title). \throw ZEK::Exception "Error reading moisture storage material data!" */
	void read(const std::string & data) override;
	/*! Reads the seven splines and the model list. */
	void readBinary(std::istream & in) override;
	/*! Writes the section "[MOISTURE_STORAGE]" (functions with 12 significant digits, then the model
		blocks); the direction is ignored.
	*/
	void write(std::ostream & out, unsigned int indent, int direction, bool writeEmpty) const override;
	/*! Writes the seven splines and the model list. */
	void writeBinary(std::ostream & out) const override;
	/*! Back to the constructed state: no functions, no model blocks, function type NONE. */
	void clear() override;

	/*! Water content in m3/m3 at the liquid pressure pl in Pa and the temperature T in K.
		\throw ZEK::Exception when the group has no storage function.
	*/
	double Thetal_pl(double pl, double T) const;

	/*! Liquid pressure in Pa at the water content Thetal in m3/m3 and the temperature T in K.
		\param plGuess The current liquid pressure; start of the iteration when the retention curve
			has no tabulated inverse.
		\throw ZEK::Exception when the group has no storage function.
	*/
	double pl_Thetal(double Thetal, double T, double plGuess) const;

	/*! log10(pC) at the water content Thetal by a safeguarded secant iteration on the retention
		curve: the root is kept in a bracket and found by bisection where secant steps do not
		help, so any non-increasing curve (flat intervals included) converges from any start.
		A curve that never falls to Thetal gives the dry end, log pC 14 or the table's last x.
		Never fails for lack of convergence: it warns and returns the last estimate.
		\throw ZEK::Exception when the storage function is not the retention curve.
	*/
	double pC_Thetal_iterative(double Thetal, double logpCStart) const;

	/*! Unfrozen water in kg/m3 at the temperature T in K (function "mwu(T)"). */
	double mwu_T(double T) const;

	/*! Chooses and prepares the storage function.
		\param m The material (its flags and THETA_EFF are used).
		\param moistureBalance If true, problems are thrown; otherwise they are reported and the
			group is left without storage function.
		\throw ZEK::Exception "Error initializing moisture storage functionality for calculation."
	*/
	void prepareCalculation(const Material & m, bool moistureBalance);

	/*! Scales curves given relative to THETA_EFF into absolute water contents. */
	void denormalize(const Material & m);
	/*! Warns about curves that violate the expected shape or limits. */
	void checkLimits(const Material & m) const;
	/*! Warns when the retention curve and its tabulated inverse disagree. */
	void doReverseCheck() const;

	/*! Tabulated functions, indexed by Functions. */
	ZEK::LinearSpline	m_functions[NUM_F];
	/*! Storage function in use. */
	FunctionType		m_functionType = NONE;
	/*! THETA_EFF of the material in m3/m3, copied by the preparation. */
	double				m_thetaEff = 0;
	/*! Slope of the water content above the saturation point in (m3/m3)/Pa. */
	double				m_oversaturationSlope = 1e-4;
	/*! Water content at the saturation point in m3/m3. */
	double				m_thetaSat = 0;
	/*! Liquid pressure at the saturation point in Pa. */
	double				m_plSat = 0;
	/*! Inverse sorption isotherm: x Theta_l, y RH. */
	ZEK::LinearSpline	m_rhInverse;
	/*! Type of the model block in use (ModelTypes). */
	int					m_modelType = MT_GAUSS;
	/*! Van Genuchten retention function; no reader fills it. */
	MrcVG				m_mrcVG;

private:
	/*! Refuses a moisture content outside 0..1 m3/m3 in the curve with the given index. */
	void checkMoistureContents(unsigned int index) const;
	/*! Reads the lines of a section; lineForm selects the checks of the line form. */
	void readLines(const std::vector<std::string> & lines, bool lineForm);
	/*! Chooses the source of the storage function (retention curve, isotherm, model block).
		\return False when the preparation stops here.
	*/
	bool selectFunction(bool moistureBalance);
	/*! Tabulates the retention curve from a GAUSS model block. */
	void generateGaussCurve(const ModelDataContainer & block);
};

} // namespace PORA

#endif // PORA_MoistureStorageH
