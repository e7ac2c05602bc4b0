/*
 * Computes the thermal conductivity of a moist material from its dry value and optional curves
 * over water content, temperature and ice content. prepareCalculation turns a lone relative curve
 * into an absolute one, reads the dry value of the chosen direction and records in m_modelType
 * which curves exist. lambda_Thetal_T branches on that state and returns 0 as long as no model is
 * selected. checkLimits ends the preparation and mostly warns where curves and dry value disagree.
 */
#include <PORA/ThermalTransport.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <PORA/KeywordList.h>
#include <PORA/Material.h>

namespace PORA {

namespace {

const char * const ENUM_FUNCTIONS = "ThermalTransport::Functions";
const char * const GROUP_TEXT = "thermal transport model";

/*! Conductivity term of liquid water in W/mK per m3/m3. */
const double LAMBDA_WATER_TERM = 0.56;
/*! Conductivity term of ice in W/mK per m3/m3. */
const double LAMBDA_ICE_TERM = 2.33;
/*! Ratio of the densities of ice and liquid water. */
const double ICE_DENSITY_RATIO = 916.7 / 1000.0;
/*! Reference temperature of lambda(T) in C. */
const double T_REFERENCE_C = 23;
/*! Offset between K and C. */
const double KELVIN_OFFSET = 273.15;
/*! Tolerance of the checks of the functions. */
const double SPLINE_TOLERANCE = 0.001;
/*! Tolerance of the test for two relative functions. */
const double RELATIVE_TOLERANCE = 1e-10;

} // namespace


ThermalTransport::ThermalTransport() {
	clear();
}


void ThermalTransport::read(const std::vector<std::string> & data) {
	const char * const FUNC_ID = "[ThermalTransport::read]";
	try {
		const std::vector<std::string> functionLines = extractModelData(data);
		readFunctionLines(functionLines, ENUM_FUNCTIONS, m_functions, FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading thermal transport data!", FUNC_ID);
	}
}


void ThermalTransport::read(const std::string & data) {
	const char * const FUNC_ID = "[ThermalTransport::read]";
	try {
		const std::string functionPart = extractModelData(data);
		readFunctionLines(splitLines(functionPart), ENUM_FUNCTIONS, m_functions, FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading thermal transport data!", FUNC_ID);
	}
}


void ThermalTransport::readBinary(std::istream & in) {
	// Curves in index order, then models, as writeBinary puts them out. The model type and dry
	// value are not stored and come from prepareCalculation.
	for (ZEK::LinearSpline & spl : m_functions)
		spl.readBinary(in);
	readModelsBinary(in);
}


void ThermalTransport::write(std::ostream & out, unsigned int indent, int direction, bool writeEmpty) const {
	// errors (an invalid direction) reach the caller, so that a failed write is never taken for a complete one
	writeFunctionSection(out, indent, direction, writeEmpty, "HEAT_TRANSPORT", true, ENUM_FUNCTIONS,
						 m_functions, true, "[ThermalTransport::write]");
}


void ThermalTransport::writeBinary(std::ostream & out) const {
	for (const ZEK::LinearSpline & spl : m_functions)
		spl.writeBinary(out);
	writeModelsBinary(out);
}


void ThermalTransport::clear() {
	MaterialFunctionBase::clear();
	// While this is set, lambda_Thetal_T treats the material as dry whatever water content it is
	// given.
	m_noThetaEff = true;
	m_scaled = false;
	m_modelType = MT_NONE;
	m_lambda = 0;
	for (ZEK::LinearSpline & spl : m_functions)
		spl.clear();
}


void ThermalTransport::prepareCalculation(const Material & m, int direction) {
	const char * const FUNC_ID = "[ThermalTransport::prepareCalculation]";
	ZEK::postMessage("Initializing thermal transport functions.\n", ZEK::MessageType::Progress, FUNC_ID, 3);
	ZEK::MessageIndentor indent;
	try {
		// Stays in force on the early return below, so a direction without heat conduction
		// evaluates to 0.
		m_modelType = MT_NONE;
		denormalize(m);

		const double maxValue = std::numeric_limits<double>::max();
		// A missing effective water content is no error here; it only switches off the influence
		// of liquid water.
		m_noThetaEff = !checkStorageParameter(m, Material::MP_THETA_EFF, GROUP_TEXT, FUNC_ID, 1e-20, maxValue);

		int lambdaIndex = 0;
		switch (direction) {
			case 0 : lambdaIndex = Material::MP_LAMBDA; break;
			case 1 : lambdaIndex = Material::MP_LAMBDA_V; break;
			case 2 : lambdaIndex = Material::MP_LAMBDA_W; break;
			default :
				throw ZEK::Exception("Invalid value for material direction.", FUNC_ID);
		}
		// without a dry conductivity (or with exactly 0) the direction has no heat conduction; this is
		// no error, but any other value the model cannot use is refused with its reason
		if (!checkTransportParameter(m, lambdaIndex, GROUP_TEXT, FUNC_ID, 1e-20, maxValue)) {
			const std::string problem = switchParameterProblem(m.m_paraTransport[lambdaIndex],
				KeywordList::Keyword("Material::ParaTransport", lambdaIndex), "heat conduction", 1e-20, maxValue);
			if (!problem.empty())
				throw ZEK::Exception(problem, FUNC_ID);
			return;
		}
		m_lambda = m.m_paraTransport[lambdaIndex].value;

		const bool hasThetal = !m_functions[F_lambda_Thetal].empty();
		const bool hasT = !m_functions[F_lambda_T].empty();
		m_scaled = false;
		if (hasThetal && hasT) {
			m_modelType = MT_THETAL_T;
			const double a = m_functions[F_lambda_Thetal].value(0);
			const double b = m_functions[F_lambda_T].value(T_REFERENCE_C);
			// Both curves must be 1 at their reference points, 0 m3/m3 and 23 C, to count as
			// relative factors. Otherwise they are taken as absolute conductivities, and the
			// product in lambda_Thetal_T is divided by the dry value instead of multiplied by it.
			m_scaled = std::fabs(a - b) <= RELATIVE_TOLERANCE && std::fabs(a - 1) <= RELATIVE_TOLERANCE;
		}
		else if (hasThetal)
			m_modelType = MT_THETAL;
		else if (hasT)
			m_modelType = MT_T;
		else
			m_modelType = MT_STANDARD;

		// Runs last because it reads m_modelType, m_scaled, m_lambda and m_noThetaEff.
		checkLimits(m);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error initializing thermal transport functionality for calculation.", FUNC_ID);
	}
}


// Scales a relative curve in place, but only when it is the sole one of the two. A relative pair
// stays relative and is handled through m_scaled.
void ThermalTransport::denormalize(const Material & m) {
	const char * const FUNC_ID = "[ThermalTransport::denormalize]";
	const double lambdaDry = m.m_paraTransport[Material::MP_LAMBDA].value;
	ZEK::LinearSpline & lThetal = m_functions[F_lambda_Thetal];
	ZEK::LinearSpline & lT = m_functions[F_lambda_T];

	// A relative moisture curve runs from x = 0 to x = 1 and starts with the factor 1. With a
	// porosity of 0.4 and a dry value of 0.5 its point (1, 3) becomes (0.4, 1.5).
	if (!lThetal.empty() && lT.empty()
		&& std::fabs(lThetal.x().front()) <= SPLINE_TOLERANCE
		&& std::fabs(lThetal.x().back() - 1) <= SPLINE_TOLERANCE
		&& std::fabs(lThetal.y().front() - 1) <= SPLINE_TOLERANCE)
	{
		const double thetaPor = m.m_paraStorage[Material::MP_THETA_POR].value;
		std::vector<double> x = lThetal.x();
		std::vector<double> y = lThetal.y();
		for (double & v : x)
			v *= thetaPor;
		for (double & v : y)
			v *= lambdaDry;
		ZEK::postMessage("Denormalizing lambda(Theta_l) spline.\n", ZEK::MessageType::Progress, FUNC_ID, 2);
		try {
			lThetal.setValues(x, y);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Error creating denormalized lambda(Theta_l) spline.", FUNC_ID);
		}
	}

	// The temperature curve counts as relative when it gives 1 at 23 C; only its ordinates are
	// scaled, as the temperatures are already absolute.
	if (lThetal.empty() && !lT.empty() && std::fabs(lT.value(T_REFERENCE_C) - 1) <= SPLINE_TOLERANCE) {
		std::vector<double> y = lT.y();
		for (double & v : y)
			v *= lambdaDry;
		ZEK::postMessage("Denormalizing lambda(T) spline.\n", ZEK::MessageType::Progress, FUNC_ID, 2);
		try {
			lT.setValues(lT.x(), y);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Error creating denormalized lambda(T) spline.", FUNC_ID);
		}
	}
}


// Compares the curves in use with the dry value and the effective water content. Disagreements are
// posted as warnings and the calculation goes on; only a dry value of zero or less throws.
void ThermalTransport::checkLimits(const Material & m) const {
	const char * const FUNC_ID = "[ThermalTransport::checkLimits]";
	const std::string name = m.m_identification.m_name.string("en", false);
	const double theta = m_noThetaEff ? 0.0 : m.m_paraStorage[Material::MP_THETA_EFF].value;
	const ZEK::LinearSpline & lThetal = m_functions[F_lambda_Thetal];
	const ZEK::LinearSpline & lT = m_functions[F_lambda_T];

	auto warn = [&](const ZEK::MessageFormatter & msg) {
		ZEK::postFormattedMessage(msg, ZEK::MessageType::Warning, FUNC_ID, 2);
	};
	auto checkThetalAtZero = [&]() {
		if (std::fabs(lThetal.y().front() - m_lambda) > SPLINE_TOLERANCE)
			warn(ZEK::MessageFormatter("Material '%1' has an invalid lambda(Theta_l) spline:\n"
				"The lambda-value (%2 W/mK) at zero must match LAMBDA (%3 W/mK)!")
				.arg(name).arg(lThetal.y().front()).arg(m_lambda));
	};
	auto checkTAtReference = [&]() {
		const double l23 = lT.value(T_REFERENCE_C);
		if (std::fabs(l23 - m_lambda) > SPLINE_TOLERANCE)
			warn(ZEK::MessageFormatter("Material '%1' has an invalid lambda(T) spline:\n"
				"The lambda-value (%2 W/mK) at 23 C must match LAMBDA (%3 W/mK)!")
				.arg(name).arg(l23).arg(m_lambda));
	};
	auto checkDryValue = [&]() {
		if (m_lambda <= 0)
			throw ZEK::Exception(ZEK::MessageFormatter("Material '%1' has an invalid lambda dry-value (negative or zero).\n")
								 .arg(name), FUNC_ID);
	};

	switch (m_modelType) {
		case MT_THETAL : {
			if (std::fabs(lThetal.x().front()) > SPLINE_TOLERANCE)
				warn(ZEK::MessageFormatter("Material '%1' has an invalid lambda(Theta_l) spline:\n"
					"The minimum Theta_l value (%2 m3/m3) should be zero!").arg(name).arg(lThetal.x().front()));
			// The end of the curve can be compared only if the effective water content was
			// accepted.
			if (!m_noThetaEff && std::fabs(lThetal.x().back() - theta) > SPLINE_TOLERANCE)
				warn(ZEK::MessageFormatter("Material '%1' has an invalid lambda(Theta_l) spline:\n"
					"The maximum Thetal value (%2 m3/m3) should be equal to 'THETA_EFF' (%3 m3/m3)!")
					.arg(name).arg(lThetal.x().back()).arg(theta));
			checkThetalAtZero();
		} break;

		case MT_T :
			checkTAtReference();
			break;

		case MT_THETAL_T : {
			// The absolute form of the product divides by m_lambda, so zero must not get through.
			checkDryValue();
			if (m_scaled) {
				const double fT = lT.value(T_REFERENCE_C);
				if (!(fT > 0.999 && fT < 1.001))
					warn(ZEK::MessageFormatter("Material '%1' has an invalid lambda(T) spline:\n"
						"The lambda(T) scaling value (%2) at 23 C must be 1!").arg(name).arg(fT));
				const double fThetal = lThetal.value(0);
				if (!(fThetal > 0.999 && fThetal < 1.001))
					warn(ZEK::MessageFormatter("Material '%1' has an invalid lambda(Theta_l) spline:\n"
						"The lambda(Theta_l) scaling value (%2) at 0 m3/m3 must be 1!").arg(name).arg(fThetal));
			}
			else {
				checkThetalAtZero();
				checkTAtReference();
			}
		} break;

		case MT_STANDARD :
			checkDryValue();
			break;

		default : ;
	}
}


// T is expected in K and converted, since the temperature curve is tabulated in C. Thetaice is the
// ice volume fraction and enters either as a linear term or through the ice curve.
double ThermalTransport::lambda_Thetal_T(double Thetal, double T, double Thetaice) const {
	if (m_noThetaEff)
		Thetal = 0;
	const double iceTerm = LAMBDA_ICE_TERM * Thetaice;
	switch (m_modelType) {
		case MT_THETAL : {
			const ZEK::LinearSpline & lThetal = m_functions[F_lambda_Thetal];
			if (Thetaice > 0) {
				const ZEK::LinearSpline & lIce = m_functions[F_lambda_Thetaice];
				// Without an ice curve the ice adds a fixed amount per volume: 0.1 m3/m3
				// contributes 0.233 W/mK.
				if (lIce.empty())
					return lThetal.value(Thetal) + iceTerm;
				// both functions are evaluated at the total water content (ice counted by volume of
				// the water it holds) and weighted by (total - Theta_ice) / total, kept within
				// [0, 1] so that the result stays between the two functions
				const double total = Thetal + Thetaice * ICE_DENSITY_RATIO;
				// Limits the argument to the larger of the two curve ends.
				const double xe = std::min(total, std::max(lIce.x().back(), lThetal.x().back()));
				// The division is defined because Thetaice > 0 makes the total positive for Thetal
				// >= 0. With 0.1 liquid and 0.1 ice the total is 0.1917 and the weight about 0.48.
				// Without liquid the quotient is negative, and the bound 0 leaves the ice curve
				// alone.
				const double w = std::min(1.0, std::max(0.0, (total - Thetaice) / total));
				return w * lThetal.value(xe) + (1 - w) * lIce.value(xe);
			}
			return lThetal.value(Thetal);
		}

		case MT_T :
			return m_functions[F_lambda_T].value(T - KELVIN_OFFSET);

		case MT_THETAL_T : {
			const double Tc = T - KELVIN_OFFSET;
			// Both forms give the same result for matching data: with a dry value of 0.5, the
			// factors 1.2 and 1.1 yield 1.2 * 1.1 * 0.5 = 0.66, and the absolute values 0.6 and
			// 0.55 yield 0.6 * 0.55 / 0.5 = 0.66.
			if (m_scaled)
				return m_functions[F_lambda_Thetal].value(Thetal) * m_functions[F_lambda_T].value(Tc) * m_lambda + iceTerm;
			return m_functions[F_lambda_T].value(Tc) * m_functions[F_lambda_Thetal].value(Thetal) / m_lambda + iceTerm;
		}

		case MT_STANDARD :
			// Linear mixing on top of the dry value: 0.5 W/mK with 0.2 m3/m3 of liquid water gives
			// 0.112 + 0.5 = 0.612 W/mK.
			return LAMBDA_WATER_TERM * Thetal + m_lambda + iceTerm;

		default :
			return 0;
	}
}

} // namespace PORA
