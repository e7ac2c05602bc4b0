// Plausibility checks of a material's base parameters and functions (checkMaterial()).

#include <PORA/MaterialCheckEntry.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <ZEK/Exception.h>
#include <ZEK/LinearSpline.h>

#include <PORA/KeywordList.h>
#include <PORA/Material.h>

namespace PORA {

namespace {

// Shortens the many subject and code enumerators used below to E::S_... and E::C_...
typedef MaterialCheckEntry E;

/*! Tolerance of moisture contents, conductivities and x values. */
const double TOL = 0.001;

/*! Collects the findings of one check run. */
class CheckList {
public:
	/*! Adds a finding. Flags: error, warning. */
	void add(bool error, bool warning, int code, int subject, int related = E::S_None, int detail = 3,
			 const std::string & message = std::string())
	{
		// Entries keep the order in which the checks add them, and nothing is merged, so one
		// subject may appear several times.
		MaterialCheckEntry e(error, warning, code);
		e.m_subject = subject;
		e.m_relatedSubject = related;
		e.m_detail = detail;
		e.m_message = message;
		m_entries.push_back(e);
	}
	// Positive results are recorded too, with both flags clear. The presence of an entry therefore
	// does not mean a problem; readers have to look at its flags.
	void ok(int subject) { add(false, false, E::C_Usable, subject); }
	void error(int code, int subject, const std::string & message = std::string(), int related = E::S_None) {
		add(true, false, code, subject, related, 3, message);
	}
	void warning(int code, int subject, const std::string & message = std::string(), int related = E::S_None) {
		add(false, true, code, subject, related, 3, message);
	}
	/*! A monotony finding (error and warning, detail 1). */
	void notMonotonic(int subject, const std::string & message = std::string()) {
		// Setting both flags keeps the finding visible as an error, yet hygrothermalUsable() and
		// thermalUsable() skip entries with the warning flag, so broken monotony alone does not
		// exclude a material.
		add(true, true, E::C_NotMonotonic, subject, E::S_None, 1, message);
	}

	std::vector<MaterialCheckEntry> m_entries;
};

// The name decides, not the value: a parameter given as 0 is set, and the checks can tell it from
// one that is missing.
bool isSet(const ZEK::Parameter & p) {
	return !p.name.empty();
}

/*! True for a value the solver's models can divide by: finite and at least 1e-20 in its base unit. */
bool positive(const ZEK::Parameter & p) {
	// NaN fails both comparisons and infinity fails the upper one, so neither passes.
	return p.value >= 1e-20 && p.value <= std::numeric_limits<double>::max();
}

// Tells only that data were given, not that they can be used. Callers test valid() as well before
// they read slopes or the first and last points.
bool hasPoints(const ZEK::LinearSpline & s) {
	return !s.x().empty();
}

/*! True when any interval slope is negative (falling function). */
bool anySlopeBelowZero(const ZEK::LinearSpline & s) {
	const std::vector<double> & slopes = s.slopes();
	return std::any_of(slopes.begin(), slopes.end(), [](double v) { return v < 0; });
}

/*! True when any interval slope is positive (rising function). */
bool anySlopeAboveZero(const ZEK::LinearSpline & s) {
	const std::vector<double> & slopes = s.slopes();
	return std::any_of(slopes.begin(), slopes.end(), [](double v) { return v > 0; });
}

/*! True when any interval slope is 0 or positive. */
bool anySlopeNotFalling(const ZEK::LinearSpline & s) {
	// Stricter than anySlopeAboveZero(), since a flat interval counts as well. It serves functions
	// that must fall strictly.
	const std::vector<double> & slopes = s.slopes();
	return std::any_of(slopes.begin(), slopes.end(), [](double v) { return v >= 0; });
}


// Checks density, dry conductivity, the conductivity functions and heat storage. A thetaEff of -1
// means there is no usable value, and comparisons with it are then left out.
void checkThermal(const Material & m, double thetaEff, CheckList & list) {
	const ZEK::Parameter & rho = m.m_paraStorage[Material::MP_RHO];
	if (!isSet(rho))
		list.error(E::C_Missing, E::S_Rho);
	else if (!positive(rho))
		list.error(E::C_ValueOutOfRange, E::S_Rho, requiredParameterProblem(rho, "RHO", "thermal storage", 1e-20));
	else
		list.ok(E::S_Rho);

	// Stays 0 unless LAMBDA is usable. The function checks below compare with it only when it is
	// above 0, so a bad LAMBDA is reported once and not again as a mismatch of each function.
	double lambdaDry = 0;
	const ZEK::Parameter & lambda = m.m_paraTransport[Material::MP_LAMBDA];
	if (isSet(lambda) && lambda.value >= 1e-20) {
		list.ok(E::S_Lambda);
		lambdaDry = lambda.value;
	}
	else if (isSet(lambda) && lambda.value != 0) {
		// the solver's own reason for a conductivity it cannot use
		list.error(E::C_ValueOutOfRange, E::S_Lambda, switchParameterProblem(lambda, "LAMBDA", "heat conduction",
				   1e-20, std::numeric_limits<double>::max()));
	}
	else if (isSet(lambda)) {
		// Reached only by a LAMBDA of exactly 0. Other values below the limit, such as -0.5 or
		// 1e-25, were taken by the branch before, which adds the solver's reason.
		list.error(E::C_Excluded, E::S_Lambda, "LambdaDry is smaller than 1e-20");
	}
	else {
		list.error(E::C_Missing, E::S_Lambda);
	}

	const ThermalTransport & tt = m.m_thermalTransport[0];
	const ZEK::LinearSpline & lambdaThetal = tt.m_functions[ThermalTransport::F_lambda_Thetal];
	if (hasPoints(lambdaThetal)) {
		// The pattern of most function checks: an invalid function gives one error and no further
		// tests, because its points cannot be relied on. A valid one gets a usable entry, and
		// mismatches with the base parameters follow as separate warnings.
		if (lambdaThetal.valid()) {
			list.ok(E::S_LambdaThetal);
			if (std::fabs(lambdaThetal.x().front()) > TOL)
				list.warning(E::C_FirstXNotZero, E::S_LambdaThetal, "The minimum Theta_l value should be zero!");
			// With a THETA_EFF of 0.35, a last x of 0.3505 lies within the tolerance and passes,
			// while 0.36 gives the warning.
			if (thetaEff > 0 && std::fabs(lambdaThetal.x().back() - thetaEff) > TOL)
				list.warning(E::C_LastXMismatch, E::S_LambdaThetal, "The maximum Thetal value should be equal to THETA_EFF!",
							 E::S_ThetaEff);
			if (lambdaDry > 0 && std::fabs(lambdaThetal.y().front() - lambdaDry) > TOL)
				list.warning(E::C_FirstValueMismatch, E::S_LambdaThetal, "The lambda-value at zero must match LAMBDA!",
							 E::S_Lambda);
		}
		else {
			list.error(E::C_NotValid, E::S_LambdaThetal);
		}
	}

	const ZEK::LinearSpline & lambdaT = tt.m_functions[ThermalTransport::F_lambda_T];
	if (hasPoints(lambdaT)) {
		if (lambdaT.valid()) {
			if (lambdaDry > 0 && std::fabs(lambdaT.value(23) - lambdaDry) > TOL)
				list.warning(E::C_ValueOutOfRange, E::S_LambdaT, "The lambda-value at 23\xC2\xB0" "C must match LAMBDA!",
							 E::S_Lambda);
			list.ok(E::S_LambdaT);
		}
		else {
			list.error(E::C_NotValid, E::S_LambdaT);
		}
	}

	const ZEK::LinearSpline & lambdaIce = tt.m_functions[ThermalTransport::F_lambda_Thetaice];
	if (hasPoints(lambdaIce)) {
		if (lambdaIce.valid()) {
			// The entry for the usable function is added even after this warning, because a
			// mismatch with LAMBDA does not make the function unusable.
			if (lambdaDry > 0 && std::fabs(lambdaIce.y().front() - lambdaDry) > TOL)
				list.warning(E::C_FirstValueMismatch, E::S_LambdaThetaIce, "The lambda-value at zero must match LAMBDA!",
							 E::S_Lambda);
			list.ok(E::S_LambdaThetaIce);
		}
		else {
			list.error(E::C_NotValid, E::S_LambdaThetaIce, "Data for Lambda(ThetaIce) exist but function is not valid.!");
		}
	}

	const ZEK::LinearSpline & uT = m.m_thermalStorage.m_functions[ThermalStorage::F_u_T];
	const ZEK::Parameter & cePara = m.m_paraStorage[Material::MP_CE];
	const bool ce = isSet(cePara);
	// Heat storage can come from CE or from U(T). Without U(T), CE is required and must be
	// positive. With U(T), a missing CE is only a warning, but an invalid U(T) is an error even
	// when CE is given.
	if (!hasPoints(uT)) {
		if (ce && !positive(cePara))
			list.error(E::C_ValueOutOfRange, E::S_Ce, requiredParameterProblem(cePara, "CE", "thermal storage", 1e-20));
		else if (ce)
			list.ok(E::S_Ce);
		else
			list.error(E::C_Missing, E::S_Ce, "No data for thermal storage given (no parameter ce and no U(T) function)!");
	}
	else if (!uT.valid()) {
		list.error(E::C_NotValid, E::S_UT);
	}
	else if (ce) {
		list.ok(E::S_Ce);
	}
	else {
		list.warning(E::C_Missing, E::S_Ce, "U(T) function given but no parameter ce!");
	}
}


/*! Moisture storage checks; returns the porosity reference of the later steps. */
double checkMoistureStorage(const Material & m, double thetaEff, CheckList & list) {
	const MaterialIdentification & id = m.m_identification;
	const MoistureStorage & ms = m.m_moistureStorage;
	const ZEK::Parameter & thetaPorPara = m.m_paraStorage[Material::MP_THETA_POR];
	const ZEK::LinearSpline & thetalPC = ms.m_functions[MoistureStorage::F_Thetal_pC_de];
	const ZEK::LinearSpline & pCThetal = ms.m_functions[MoistureStorage::F_pC_Thetal_de];
	const ZEK::LinearSpline & thetalRH = ms.m_functions[MoistureStorage::F_Thetal_RH];
	const ZEK::LinearSpline & mwu = ms.m_functions[MoistureStorage::F_mwu_T];

	// Air needs no storage data, so the remaining storage checks are skipped and porosity values
	// that are present only give warnings.
	if (id.hasFlag(MaterialIdentification::AIR)) {
		list.ok(E::S_KindAir);
		if (thetaEff > 0)
			list.warning(E::C_Excluded, E::S_KindAir, "Material is air and Theta_Eff exist.", E::S_ThetaEff);
		if (isSet(thetaPorPara))
			list.warning(E::C_Excluded, E::S_KindAir, "Material is air and Theta_Por exist.", E::S_ThetaPor);
		// The porosity of air is taken as 1, its whole volume. checkVaporTransport() then expects
		// Kv(Thetal) to end at 1 and does not report a missing porosity.
		return 1;
	}
	// Both flags are needed to leave early. A material that is tight against only one of the two
	// still goes through the full storage check.
	if (id.hasFlag(MaterialIdentification::VAPOR_TIGHT) && id.hasFlag(MaterialIdentification::WATER_TIGHT)) {
		list.ok(E::S_KindWaterVaporTight);
		if (thetaEff > 0)
			list.warning(E::C_Excluded, E::S_KindWaterVaporTight, "Material is water and vapor tight and Theta_Eff exist.",
						 E::S_ThetaEff);
		if (isSet(thetaPorPara))
			list.warning(E::C_Excluded, E::S_KindWaterVaporTight, "Material is water and vapor tight and Theta_Por exist.",
						 E::S_ThetaPor);
		if (hasPoints(thetalPC))
			list.warning(E::C_UnusedData, E::S_KindWaterVaporTight,
						 "Material is water and vapor tight and moisture retention exist.", E::S_ThetalPC);
		if (hasPoints(thetalRH))
			list.warning(E::C_UnusedData, E::S_KindWaterVaporTight,
						 "Material is water and vapor tight and sorption isotherm exist.", E::S_ThetalRH);
		// No porosity reference exists here. The -1 has no effect later, since
		// checkVaporTransport() returns for vapor tight materials before it reads the value.
		return -1;
	}

	const ZEK::Parameter & thetaEffPara = m.m_paraStorage[Material::MP_THETA_EFF];
	// thetaEff is -1 both for a missing and for an unusable parameter. isSet() separates the two,
	// so the user learns whether to add a value or to correct one.
	if (thetaEff < 0 && isSet(thetaEffPara))
		list.error(E::C_ValueOutOfRange, E::S_ThetaEff,
				   requiredParameterProblem(thetaEffPara, "THETA_EFF", "moisture storage", 1e-20));
	else if (thetaEff < 0)
		list.error(E::C_Missing, E::S_ThetaEff, "Theta_Eff not given! It is necessary for moisture storage");
	else
		list.ok(E::S_ThetaEff);

	double thetaPor = -1;
	if (isSet(thetaPorPara)) {
		thetaPor = thetaPorPara.value;
		// Equal values are accepted. A Theta_Por of 0.30 with a Theta_Eff of 0.35 gives the
		// warning, because the pores cannot hold more water than their volume.
		if (thetaEff > 0 && thetaEff > thetaPor)
			list.warning(E::C_PorSmallerThanEff, E::S_ThetaPor, "Theta_Por is smaller than Theta_Eff!", E::S_ThetaEff);
		else
			list.ok(E::S_ThetaPor);
	}
	else {
		// Only a warning at this point, because a vapor tight material can do without the
		// porosity. checkVaporTransport() gets the -1 and raises an error if the material lets
		// vapor through.
		list.warning(E::C_Missing, E::S_ThetaPor, "Theta_Por not given!");
	}

	// A storage model matters only when neither the retention curve nor the sorption isotherm has
	// points. If either has points, the model data are not looked at, even when that function
	// turns out invalid.
	if (!hasPoints(thetalPC) && !hasPoints(thetalRH)) {
		if (ms.m_modelData.empty()) {
			list.error(E::C_NoMoistureStorage, E::S_MoistureStorage, "No moisture storage function or model given");
		}
		else if (ms.m_modelData.size() > 1) {
			list.error(E::C_MultipleModels, E::S_StorageModel, "More than one model for moisture storage given");
		}
		else {
			// The two tests above leave exactly one model, so begin() can be dereferenced.
			const auto & model = *ms.m_modelData.begin();
			// The key under which the model is stored serves as its type when the type field is
			// empty.
			const std::string type = model.second.m_type.empty() ? model.first : model.second.m_type;
			if (type == KeywordList::Keyword("MoistureStorage::ModelTypes", MoistureStorage::MT_GAUSS)) {
				// GAUSS gives two entries: a warning that the function is derived and not given,
				// and the usable mark for the model. The other model types end in a plain error,
				// which makes hygrothermalUsable() return false.
				list.warning(E::C_FunctionFromModel, E::S_GaussModel, "Moisture storage function is created from GAUSS model");
				list.ok(E::S_GaussModel);
			}
			else if (type == KeywordList::Keyword("MoistureStorage::ModelTypes", MoistureStorage::MT_VAN_GENUCHTEN)) {
				list.error(E::C_ModelNotSupported, E::S_VanGenuchtenModel,
						   "Only GAUSS model for moisture storage is currently supported");
			}
			else {
				list.error(E::C_UnknownModel, E::S_StorageModel, "Unknown model for moisture storage given");
			}
		}
	}

	// The sorption isotherm is examined only when no retention curve is given. Otherwise its
	// errors are not reported at all.
	if (!hasPoints(thetalPC) && hasPoints(thetalRH)) {
		if (thetalRH.valid()) {
			list.ok(E::S_ThetalRH);
			if (thetalRH.size() > 1 && anySlopeBelowZero(thetalRH))
				list.notMonotonic(E::S_ThetalRH);
			// the inverse: RH over moisture content
			ZEK::LinearSpline inverse;
			// The swapped points may not form a spline. Catching the exception keeps one such
			// isotherm from ending the whole check run; valid() then turns the failure into a
			// warning.
			try {
				inverse.setValues(thetalRH.y(), thetalRH.x());
			}
			catch (ZEK::Exception &) {
				// stays invalid
			}
			if (inverse.valid()) {
				if (anySlopeBelowZero(inverse))
					list.notMonotonic(E::S_RHThetal);
			}
			else {
				list.warning(E::C_NotValid, E::S_RHThetal, "Cannot create reverse function of Thetal(RH) function");
			}
		}
		else {
			list.error(E::C_NotValid, E::S_ThetalRH);
		}
	}

	// The retention curve gives moisture content over capillary pressure, so it must not rise,
	// although flat parts are accepted. It should start at Theta_Eff at zero pressure and end dry.
	if (hasPoints(thetalPC)) {
		if (thetalPC.valid()) {
			list.ok(E::S_ThetalPC);
			if (anySlopeAboveZero(thetalPC))
				list.notMonotonic(E::S_ThetalPC);
			// The -1 has to be caught before the comparison. A first value of 0.3 would otherwise
			// deviate by 1.3 and be reported as a mismatch with a Theta_Eff that does not exist.
			if (thetaEff < 0)
				list.warning(E::C_UnusedData, E::S_ThetalPC, "Thetal(pc) exist but not Theta_Eff.", E::S_ThetaEff);
			else if (std::fabs(thetalPC.y().front() - thetaEff) > TOL)
				list.warning(E::C_FirstValueMismatch, E::S_ThetalPC, "First value of Thetal(pc) is not Theta_Eff.", E::S_ThetaEff);
			// Compared exactly, without the tolerance: a last value of 0.0005 gives the warning.
			if (thetalPC.y().back() != 0)
				list.warning(E::C_LastValueMismatch, E::S_ThetalPC, "Last value of Thetal(pc) is not 0.");
			if (std::fabs(thetalPC.x().front()) > TOL)
				list.warning(E::C_FirstXNotZero, E::S_ThetalPC, "First x value of Thetal(pc) is not 0.");

			// The inverse curve is looked at only beside a valid retention curve, and its absence
			// is not reported.
			if (hasPoints(pCThetal)) {
				if (pCThetal.valid()) {
					list.ok(E::S_PCThetal);
					// A flat interval is reported here too, unlike in Thetal(pc), so each moisture
					// content must have a lower capillary pressure than the one before it.
					if (anySlopeNotFalling(pCThetal))
						list.notMonotonic(E::S_PCThetal);
					if (thetaEff < 0)
						list.warning(E::C_UnusedData, E::S_PCThetal, "pc(Thetal) exist but not Theta_Eff.", E::S_ThetaEff);
					else if (std::fabs(pCThetal.x().back() - thetaEff) > TOL)
						list.warning(E::C_LastXMismatch, E::S_PCThetal, "Last x value of pc(Thetal) is not Theta_Eff.", E::S_ThetaEff);
					if (std::fabs(pCThetal.x().front()) > TOL)
						list.warning(E::C_FirstXNotZero, E::S_PCThetal, "First x value of pc(Thetal) is not 0.");
					// The last point belongs to Theta_Eff, where the capillary pressure should
					// have dropped to 0. This mirrors the first point of Thetal(pc).
					if (std::fabs(pCThetal.y().back()) > TOL)
						list.warning(E::C_LastValueMismatch, E::S_PCThetal, "Last value of pc(Thetal) is not 0.");
				}
				else {
					list.error(E::C_NotValid, E::S_PCThetal);
				}
			}
		}
		else {
			list.error(E::C_NotValid, E::S_ThetalPC);
		}
	}

	if (hasPoints(mwu)) {
		if (mwu.valid()) {
			list.ok(E::S_MwuT);
			if (anySlopeBelowZero(mwu))
				list.notMonotonic(E::S_MwuT);
			// The x values are in kelvin, so the curve should end at 273.15 K, which is 0 °C. The
			// entry carries both flags, as monotony findings do, and so does not block the
			// material; detail 0 sets it apart from them.
			if (std::fabs(mwu.x().back() - 273.15) > TOL)
				list.add(true, true, E::C_LastXMismatch, E::S_MwuT, E::S_MwuZeroEnd, 0,
						 "Last x value of mwu(T) is bigger than 0\xC2\xB0" "C.");
		}
		else {
			list.error(E::C_NotValid, E::S_MwuT);
		}
	}
	return thetaPor;
}


// Tight and air materials need no liquid transport; others need Kl(Thetal) or Dl(Thetal). Data
// that contradict the material's kind are handled in the last block.
void checkLiquidTransport(const Material & m, double thetaEff, CheckList & list) {
	const MaterialIdentification & id = m.m_identification;
	const bool waterTight = id.hasFlag(MaterialIdentification::WATER_TIGHT);
	const bool air = id.hasFlag(MaterialIdentification::AIR);
	const MoistureTransport & mt = m.m_moistureTransport[0];
	const ZEK::LinearSpline & lgKl = mt.m_functions[MoistureTransport::F_lgKl_Thetal];
	const ZEK::LinearSpline & lgDl = mt.m_functions[MoistureTransport::F_lgDl_Thetal];
	const ZEK::Parameter & kleff = m.m_paraTransport[Material::MP_KLEFF];
	const ZEK::Parameter & dleff = m.m_paraTransport[Material::MP_DLEFF];
	const ZEK::Parameter & aw = m.m_paraTransport[Material::MP_AW];

	if (waterTight) {
		list.ok(E::S_KindWaterTight);
	}
	else if (!air) {
		if (!hasPoints(lgKl) && !hasPoints(lgDl)) {
			list.error(E::C_NoLiquidTransport, E::S_LiquidTransport,
					   "Material is not water tight and no liquid transport function exists.");
		}
		else {
			// Remembers that Kl(Thetal) can be used. If a valid Dl(Thetal) exists as well, the
			// later block warns that Kl takes precedence; an invalid Kl does not trigger that
			// warning.
			bool klValid = false;
			if (hasPoints(lgKl)) {
				if (lgKl.valid()) {
					klValid = true;
					list.ok(E::S_LgKl);
					if (isSet(kleff))
						list.ok(E::S_Kleff);
					else
						list.warning(E::C_Missing, E::S_Kleff, "Kl(Thetal) exist but Kleff not given!");
					// Aw is judged once for each valid function, so a material with both Kl and Dl
					// gets two entries for it.
					if (isSet(aw))
						list.ok(E::S_Aw);
					else if (isSet(kleff))
						list.warning(E::C_Missing, E::S_Aw, "Kl_eff exist but Aw doesn't exist. Scaling of Kl(Thetal) "
									 "by using Aw not possible.", E::S_Kleff);
					else
						list.warning(E::C_Missing, E::S_Aw);
					if (std::fabs(lgKl.x().front()) > TOL)
						list.warning(E::C_FirstXNotZero, E::S_LgKl, "First Thetal value in Kl(Thetal) must be 0.");
					if (thetaEff > 0 && std::fabs(lgKl.x().back() - thetaEff) > TOL)
						list.warning(E::C_LastXMismatch, E::S_LgKl, "Last Thetal value in Kl(Thetal) must be ThetaEff.",
									 E::S_ThetaEff);
					// The function stores the decimal logarithm while KLEFF is a plain value,
					// hence the power of ten. The deviation is relative because conductivities are
					// far smaller than the tolerance: a last y of -9 means 1e-9, so a KLEFF of
					// 1.1e-9 deviates by 0.1 and gives the warning, and 1.0005e-9 passes.
					const double klLast = std::pow(10.0, lgKl.y().back());
					if (isSet(kleff) && std::fabs(kleff.value - klLast) / klLast > TOL)
						list.warning(E::C_LastValueMismatch, E::S_LgKl, "Last Kl value in Kl(Thetal) must be KlEff.", E::S_Kleff);
					if (anySlopeBelowZero(lgKl))
						list.notMonotonic(E::S_LgKl, "Kl(Thetal) function must be monotonic increasing.");
				}
				else {
					list.error(E::C_NotValid, E::S_LgKl);
				}
			}
			if (hasPoints(lgDl)) {
				if (lgDl.valid()) {
					list.ok(E::S_LgDl);
					if (isSet(dleff))
						list.ok(E::S_Dleff);
					else
						list.warning(E::C_Missing, E::S_Dleff);
					if (isSet(aw))
						list.ok(E::S_Aw);
					else if (isSet(dleff))
						list.warning(E::C_Missing, E::S_Aw, "Dl_eff exist but Aw doesn't exist. Scaling of Dl(Thetal) "
									 "by using Aw not possible.", E::S_Dleff);
					else
						list.warning(E::C_Missing, E::S_Aw);
					if (klValid)
						list.warning(E::C_KlAndDl, E::S_LgDl, "Dl(Thetal) and Kl(Thetal) exist! Only Kl(Thetal) will be used.",
									 E::S_LgKl);
					if (std::fabs(lgDl.x().front()) > TOL)
						list.warning(E::C_FirstXNotZero, E::S_LgDl, "First Thetal value in Dl(Thetal) must be 0.");
					if (thetaEff > 0 && std::fabs(lgDl.x().back() - thetaEff) > TOL)
						list.warning(E::C_LastXMismatch, E::S_LgDl, std::string(), E::S_ThetaEff);
					// Same conversion and relative comparison as for Kl, here with DLEFF.
					const double dlLast = std::pow(10.0, lgDl.y().back());
					if (isSet(dleff) && std::fabs(dleff.value - dlLast) / dlLast > TOL)
						list.warning(E::C_LastValueMismatch, E::S_LgDl, "Last Dl value in Dl(Thetal) must be DlEff.", E::S_Dleff);
					if (anySlopeBelowZero(lgDl))
						list.notMonotonic(E::S_LgDl, "Dl(Thetal) function must be monotonic increasing.");
				}
				else {
					list.error(E::C_NotValid, E::S_LgDl);
				}
			}
		}
	}

	// Runs for air as well, and files its entries under S_KindWaterTight in both cases. Surplus
	// data only give warnings, so they do not exclude the material.
	if (waterTight || air) {
		if (isSet(kleff))
			list.warning(E::C_Excluded, E::S_KindWaterTight, "Material is water tight and Kl_Eff exist.", E::S_Kleff);
		if (isSet(dleff))
			list.warning(E::C_Excluded, E::S_KindWaterTight, "Material is water tight and Dl_Eff exist.", E::S_Dleff);
		if (isSet(aw))
			list.warning(E::C_Excluded, E::S_KindWaterTight, "Material is water tight and Aw exist.", E::S_Aw);
		if (hasPoints(lgKl))
			list.warning(E::C_UnusedData, E::S_KindWaterTight, "Material is water tight and Kl(Thetal) function exists.",
						 E::S_LgKl);
		if (hasPoints(lgDl))
			list.warning(E::C_UnusedData, E::S_KindWaterTight, "Material is water tight and Dl(Thetal) function exists.",
						 E::S_LgDl);
	}
}


// thetaPor comes from checkMoistureStorage(): 1 for air, the parameter's value if given, otherwise
// -1.
void checkVaporTransport(const Material & m, double thetaPor, CheckList & list) {
	const ZEK::Parameter & mew = m.m_paraTransport[Material::MP_MEW];
	if (m.m_identification.hasFlag(MaterialIdentification::VAPOR_TIGHT)) {
		list.ok(E::S_KindVaporTight);
		if (isSet(mew))
			list.warning(E::C_Excluded, E::S_KindVaporTight, "Material is vapor tight and myDry exist.", E::S_Mew);
		return;
	}

	// a resistance factor the solver cannot use is marked with the solver's reason; an exact 0
	// switches the diffusion off
	const std::string mewProblem = switchParameterProblem(mew, "MEW", "water vapor diffusion", 1e-20,
														  std::numeric_limits<double>::max());
	// An empty text means there is nothing to object to. A resistance factor that cannot be used
	// ends the check, even if Kv(Thetal) is given.
	if (!mewProblem.empty()) {
		list.error(E::C_ValueOutOfRange, E::S_Mew, mewProblem);
		return;
	}

	// The storage check only warned about this gap. Here it becomes an error, and since S_ThetaPor
	// belongs to the moisture storage subjects, hygrothermalUsable() returns false.
	if (thetaPor < 0)
		list.error(E::C_Missing, E::S_ThetaPor, "Material is not vapor tight and Theta_Por doesn't exist.", E::S_VaporTransport);
	const ZEK::LinearSpline & lgKv = m.m_moistureTransport[0].m_functions[MoistureTransport::F_lgKv_Thetal];
	// Without Kv(Thetal) the resistance factor alone has to describe the diffusion, so one of the
	// two must be present.
	if (!hasPoints(lgKv)) {
		if (!isSet(mew))
			list.error(E::C_Missing, E::S_Mew, "Material is not vapor tight and no vapor transport model exist "
					   "(no myDry and no Kv(Thetal)).", E::S_LgKv);
		else
			list.ok(E::S_Mew);
		return;
	}
	if (!lgKv.valid()) {
		list.error(E::C_NotValid, E::S_LgKv);
		return;
	}
	list.ok(E::S_LgKv);
	if (std::fabs(lgKv.x().front()) > TOL)
		list.warning(E::C_FirstXNotZero, E::S_LgKv, "First Thetal value in Kv(Thetal) must be 0.");
	// A thetaPor of -1 is skipped here because it was reported above.
	if (thetaPor > 0 && std::fabs(lgKv.x().back() - thetaPor) > TOL)
		list.warning(E::C_LastXMismatch, E::S_LgKv, "Last Thetal value in Kv(Thetal) must be ThetaPor.", E::S_ThetaPor);
	if (isSet(mew)) {
		// the dry vapour permeability of a still air layer divided by the resistance factor;
		// the reference is negative, so the deviation is taken relative to its absolute value
		const double reference = std::log10(2.662e-5 / (mew.value * 461.89 * 296.15));
		// For a MEW of 10 the reference is log10(1.946e-11), about -10.71, and the tolerance
		// allows about 0.011 around it. A first value of -10.705 passes, while -10.5 gives the
		// warning.
		if (std::fabs(lgKv.y().front() - reference) / std::fabs(reference) > TOL)
			list.warning(E::C_FirstValueMismatch, E::S_LgKv, "Thirst Kv value in Kv(Thetal) must correspond to myDry.",
						 E::S_Mew);
	}
	else {
		// With a valid Kv(Thetal) the missing resistance factor is no gap, so the subject is
		// marked usable.
		list.ok(E::S_Mew);
	}
}


void checkAirTransport(const Material & m, CheckList & list) {
	const MaterialIdentification & id = m.m_identification;
	const ZEK::Parameter & kgPara = m.m_paraTransport[Material::MP_KG];
	if (id.hasFlag(MaterialIdentification::AIR_TIGHT)) {
		list.ok(E::S_KindAirTight);
		if (isSet(kgPara))
			list.warning(E::C_Excluded, E::S_Kg, "Material is air tight and Kg exist.", E::S_KindAirTight);
		// An air tight material needs neither KG nor Kg(Thetal), so the function is not examined
		// even if it has points.
		return;
	}

	// The -1 marks a KG that is not given, which the tests below rely on.
	double kg = -1;
	if (isSet(kgPara)) {
		kg = kgPara.value;
		// These are plain errors on S_Kg, a subject that both usability tests look at, so a KG of
		// 0 on a material that is not air tight rules it out for thermal runs as well.
		if (kg < 1e-20)
			list.error(E::C_Excluded, E::S_Kg, "Material is not air tight and Kg is smaller than 1e-20s.");
		else
			list.ok(E::S_Kg);
	}
	else {
		list.error(E::C_Missing, E::S_Kg, "Material is not air tight and Kg doesn't exist.");
	}

	const ZEK::LinearSpline & kgThetal = m.m_airTransport[0].m_functions[AirTransport::F_Kg_Thetal];
	if (!hasPoints(kgThetal)) {
		// Adds a second entry when KG is missing or negative and there is no function either. A KG
		// of 0 gets only the error above.
		if (kg < 0)
			list.error(E::C_NoAirTransport, E::S_Kg, "Material is not air tight and transport function is given "
					   "(no Kg(Thetal) and no Para Kg).");
		return;
	}
	if (!kgThetal.valid()) {
		list.error(E::C_NotValid, E::S_KgThetal);
		return;
	}
	// From here on mismatches are errors and not warnings as in the other function checks. They
	// are filed under S_KgThetal, which neither usability test looks at, so they do not block the
	// material.
	list.ok(E::S_KgThetal);
	if (std::fabs(kgThetal.x().front()) > TOL)
		list.error(E::C_FirstXNotZero, E::S_KgThetal, "First Thetal value in Kg(Thetal) must be 0.");
	// Air uses its full volume of 1 as the end point, other materials their Theta_Por. If that is
	// missing or not positive, the end point is not tested.
	bool haveReference = false;
	double reference = 0;
	if (id.hasFlag(MaterialIdentification::AIR)) {
		haveReference = true;
		reference = 1;
	}
	else {
		const ZEK::Parameter & thetaPor = m.m_paraStorage[Material::MP_THETA_POR];
		if (isSet(thetaPor) && thetaPor.value > 0) {
			haveReference = true;
			reference = thetaPor.value;
		}
	}
	if (haveReference && std::fabs(kgThetal.x().back() - reference) > TOL)
		list.error(E::C_LastXMismatch, E::S_KgThetal, "Last Thetal value in Kg(Thetal) must be ThetaPor.", E::S_ThetaPor);
	if (kg > 0 && std::fabs(kgThetal.y().front() - kg) > TOL)
		list.error(E::C_FirstValueMismatch, E::S_KgThetal, "First y value in Kg(Thetal) must be Kg_dry.", E::S_Kg);
	// min_element() on an empty range returns its end, which must not be dereferenced. The returns
	// above for a function without points or an invalid one have to stay before this line.
	if (*std::min_element(kgThetal.y().begin(), kgThetal.y().end()) < 0)
		list.error(E::C_ValueOutOfRange, E::S_KgThetal, "All y values in Kg(Thetal) must be greater than 0.");
}

} // namespace


// Runs the checks in a fixed order and returns their findings in that order. Moisture storage has
// to come before vapor transport, because it supplies the porosity used there.
std::vector<MaterialCheckEntry> checkMaterial(const Material & m, bool thermalOnly) {
	CheckList list;
	// Every unusable THETA_EFF is reduced to -1 here, so the checks need only the sign to decide
	// whether they can compare with it. The reason for the failure is worked out again in
	// checkMoistureStorage().
	const double thetaEff = checkStorageParameter(m, Material::MP_THETA_EFF, "thermal transport model", "[checkMaterial]",
												  1e-20, std::numeric_limits<double>::max())
			? m.m_paraStorage[Material::MP_THETA_EFF].value : -1;

	checkThermal(m, thetaEff, list);
	// A thermal-only list holds no moisture or air findings. KG is therefore not checked, and
	// thermalUsable() on such a list cannot fail because of it.
	if (thermalOnly)
		return list.m_entries;

	const double thetaPor = checkMoistureStorage(m, thetaEff, list);
	checkLiquidTransport(m, thetaEff, list);
	checkVaporTransport(m, thetaPor, list);
	checkAirTransport(m, list);
	return list.m_entries;
}

} // namespace PORA
