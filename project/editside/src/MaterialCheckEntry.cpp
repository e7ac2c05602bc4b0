// Subject groups and usability tests of material check findings, and the similarity measure
// of the material database.

#include <PORA/MaterialCheckEntry.h>

#include <cmath>
#include <limits>

#include <PORA/Material.h>

namespace PORA {

bool MaterialCheckEntry::isThermalStorageSubject(int subject) {
	return subject == S_UT || subject == S_Ce || subject == S_Rho;
}


bool MaterialCheckEntry::isThermalTransportSubject(int subject) {
	return subject == S_LambdaThetal || subject == S_LambdaThetaIce || subject == S_LambdaT || subject == S_Lambda;
}


// Besides storage functions, models and Theta_Eff/Theta_Por, the air flag counts here, because the
// storage check files its findings on air materials under S_KindAir.
bool MaterialCheckEntry::isMoistureStorageSubject(int subject) {
	switch (subject) {
		case S_MoistureStorageFunction : case S_ThetalPC : case S_PCThetal : case S_RHThetal :
		case S_ThetalRH : case S_MwuT : case S_ThetaEff : case S_ThetaPor : case S_GaussModel :
		case S_VanGenuchtenModel : case S_StorageModel : case S_MoistureStorage : case S_KindAir :
			return true;
		default :
			return false;
	}
}


bool MaterialCheckEntry::isMoistureTransportSubject(int subject) {
	switch (subject) {
		case S_LgKl : case S_LgDl : case S_LiquidTransport : case S_LgKv : case S_VaporTransport :
		case S_Kleff : case S_Dleff : case S_Aw : case S_Mew : case S_KindVaporTight :
		case S_KindWaterTight : case S_KindWaterVaporTight :
			return true;
		default :
			return false;
	}
}


bool MaterialCheckEntry::isAirTransportSubject(int subject) {
	return subject == S_KgThetal || subject == S_Kg || subject == S_KindAirTight;
}


// Only entries with the error flag set and the warning flag clear can block. Findings that carry
// both flags, such as broken monotony, are passed over, and an empty list counts as usable. Kg is
// tested by its own subject instead of the air transport group, so an error on Kg(Thetal) alone
// does not block.
bool MaterialCheckEntry::hygrothermalUsable(const std::vector<MaterialCheckEntry> & entries) {
	for (const MaterialCheckEntry & e : entries) {
		if (!e.m_error || e.m_warning)
			continue;
		// the solver prepares the air transport for every run and refuses it without a usable KG
		if (isThermalStorageSubject(e.m_subject) || isThermalTransportSubject(e.m_subject) ||
			isMoistureStorageSubject(e.m_subject) || isMoistureTransportSubject(e.m_subject) ||
			e.m_subject == S_Kg)
		{
			return false;
		}
	}
	return true;
}


// Applies the same flag filter but ignores moisture subjects: a missing Theta_Eff leaves the
// material usable here, while a plain error on Kg does not.
bool MaterialCheckEntry::thermalUsable(const std::vector<MaterialCheckEntry> & entries) {
	for (const MaterialCheckEntry & e : entries) {
		if (!e.m_error || e.m_warning)
			continue;
		if (isThermalStorageSubject(e.m_subject) || isThermalTransportSubject(e.m_subject) || e.m_subject == S_Kg)
			return false;
	}
	return true;
}


// Averages |value - reference| / value over the selected parameters. With selection 6, RHO 2000
// against 1800 and LAMBDA 1.0 against 1.2 give (0.1 + 0.2) / 2 = 0.15.
double meanRelativeDeviation(const Material & m, const std::vector<double> & references, unsigned int selection) {
	struct Pair {
		unsigned int			bit;
		const ZEK::Parameter &	para;
	};
	// The position in this table is also the index into references, so reordering rows changes
	// which reference a parameter meets. Bit 1 selects nothing here.
	const Pair pairs[7] = {
		{ 2, m.m_paraStorage[Material::MP_RHO] },
		{ 4, m.m_paraTransport[Material::MP_LAMBDA] },
		{ 8, m.m_paraTransport[Material::MP_MEW] },
		{ 16, m.m_paraTransport[Material::MP_AW] },
		{ 32, m.m_paraStorage[Material::MP_THETA_80] },
		{ 64, m.m_paraStorage[Material::MP_THETA_POR] },
		{ 128, m.m_paraStorage[Material::MP_THETA_EFF] }
	};
	double sum = 0;
	int count = 0;
	for (std::size_t k = 0; k < 7; ++k) {
		if ((selection & pairs[k].bit) == 0)
			continue;
		double value = pairs[k].para.value;
		// a water uptake coefficient of 0 stands for "none"
		if (pairs[k].bit == 16 && !(value > 0))
			value = 1e-10;
		// A short reference list is allowed: absent entries become -1 and fail the next test,
		// while a reference of 0 still takes part.
		const double ref = k < references.size() ? references[k] : -1;
		if (std::fabs(value) > 1e-10 && ref > -0.001) {
			sum += std::fabs(value - ref) / value;
			++count;
		}
	}
	// With nothing to compare, the largest double marks the material as least similar and avoids 0
	// / 0.
	if (count == 0)
		return std::numeric_limits<double>::max();
	return sum / count;
}

} // namespace PORA
