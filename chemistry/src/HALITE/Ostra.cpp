/*
 * Computes ion and water activities and the saturation ratios of salts in a mixed electrolyte
 * solution with Pitzer's ion interaction model. init() comes first: it picks the ions and salts
 * and turns ion names into indexes. calculate() then evaluates the temperature functions, derives
 * the water activity from the osmotic sum, and finally the ion activities and saturation ratios.
 * It keeps intermediate values in the pair and triple records, so one object must not run two
 * calculations at the same time.
 */
#include <HALITE/Ostra.h>

#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>

#include <HALITE/HarvieJ.h>

#include "../ChemistryText.h"

namespace HALITE {

namespace {

/*! Pitzer's b. */
const double PITZER_B = 1.2;
/*! Molar mass of water used for the water activity in kg/mol. */
const double MOLAR_MASS_WATER = 0.01801534;
/*! Largest accepted ion molality in mol/kg. */
const double MAX_MOLALITY = 30.0;

/*! A text stream that writes numbers in the classic locale with six significant digits. */
class NumberText : public std::ostringstream {
public:
	// A new stream takes over the global locale, which could put a decimal comma or digit grouping
	// into the messages.
	NumberText() { imbue(std::locale::classic()); }
};

/*! g(x) = 2 [1 - (1 + x) e^-x] / x^2, 0 for x = 0. */
double g(double x) {
	// calculate() passes alpha*sqrt(I) with I > 0, so x is 0 for a pair whose alpha is 0. The
	// quotient would then be 0/0 and NaN would spread through all sums.
	if (x == 0)
		return 0;
	return 2.0*(1.0 - (1.0 + x)*std::exp(-x))/(x*x);
}

/*! g'(x) = 2 [(1 + x + x^2/2) e^-x - 1] / x^2, 0 for x = 0. */
double gprime(double x) {
	if (x == 0)
		return 0;
	return 2.0*((1.0 + x + 0.5*x*x)*std::exp(-x) - 1.0)/(x*x);
}

/*! Position of the first ion of that name, or -1. */
int ionIndex(const std::vector<Ostra::Ion> & ions, const std::string & name) {
	for (std::size_t i = 0; i < ions.size(); ++i)
		if (ions[i].m_name == name)
			return static_cast<int>(i);
	return -1;
}

/*! Looks up the first two ions of a pair or triple among the ions and stores their indexes.
	False (indexes unchanged) when one of them is not there. */
template <typename Group>
bool resolveFirstTwoIons(const std::vector<Ostra::Ion> & ions, Group & g) {
	const int i1 = ionIndex(ions, g.m_ion1);
	const int i2 = ionIndex(ions, g.m_ion2);
	// The test must precede the casts: -1 as an unsigned index would point far beyond the ion
	// list.
	if (i1 < 0 || i2 < 0)
		return false;
	g.m_index1 = static_cast<unsigned int>(i1);
	g.m_index2 = static_cast<unsigned int>(i2);
	return true;
}

[[noreturn]] void throwMolalityOutOfRange(double T, const double * m, std::size_t n) {
	NumberText msg;
	msg << "[Ostra]  Ion molality out of range. Input parameters were: " << "T = " << T << " K";
	for (std::size_t j = 0; j < n; ++j)
		msg << ", molal[" << j << "] = " << m[j] << " mol/kg";
	throw std::runtime_error(msg.str());
}

[[noreturn]] void throwWaterActivityOutOfRange(double T, const double * m, std::size_t n) {
	NumberText msg;
	msg << "[Ostra]  Calculated water activity out of range. Invalid input parameters: " << "T = " << T << " K, ";
	for (std::size_t j = 0; j < n; ++j)
		msg << "molal[" << j << "] = " << m[j] << " mol/kg, ";
	msg << "cannot continue with calculation!";
	throw std::runtime_error(msg.str());
}

} // namespace


// Debye-Hueckel parameter for the osmotic coefficient as a function of T in K, about 0.391 at
// 298.15 K. The expression has a pole at 222 K, which the temperature check in calculate() keeps
// out of reach.
double Ostra::Aphi(double T) {
	const double T2 = T*T;
	return -0.817653 - 0.8685276/(T - 222.0) + 19251.0/T2 + 0.005251284*T
		- 7.149397e-6*T2 + 9.338559e-12*T2*T2;
}


// Works on copies of the parameter lists and narrows them step by step: first the ions, then pairs
// and triples, then salts. An empty text keeps all ions and every salt whose ions are present. On
// failure the members may already be partly changed, so the object must be initialised again
// before use.
bool Ostra::init(const std::vector<Ion> & ions, const std::vector<IonPair> & ionPairs,
				 const std::vector<IonPairSameKind> & ionPairsSameKind,
				 const std::vector<IonTriple> & ionTriples, const std::vector<Salt> & salts,
				 const std::string & initText, std::string & errmsg)
{
	m_ions = ions;
	m_ionPairs = ionPairs;
	m_ionPairsSameKind = ionPairsSameKind;
	m_ionTriples = ionTriples;
	m_salts = salts;

	std::vector<std::string> requestedSalts;
	if (!initText.empty()) {
		std::vector<Ion> selected;
		detail::ClassicStream in(initText);
		std::string word;
		while (in >> word) {
			// Ion names are tried before salt names, so a word that is both counts as an ion.
			const int idx = ionIndex(m_ions, word);
			if (idx >= 0) {
				if (ionIndex(selected, word) >= 0) {
					errmsg = "Ion '" + word + "' defined twice!";
					return false;
				}
				selected.push_back(m_ions[static_cast<std::size_t>(idx)]);
				continue;
			}
			bool isSalt = false;
			for (const Salt & s : m_salts)
				if (s.m_name == word) {
					isSalt = true;
					break;
				}
			if (!isSalt) {
				errmsg = "No parameterisation data for '" + word + "' available!";
				return false;
			}
			// Whether a salt can be used depends on the complete ion selection, so requests are
			// just collected here. Ions and salts may therefore be mixed freely in the text.
			requestedSalts.push_back(word);
		}
		m_ions.swap(selected);
		// A text that is blank or names nothing but salts ends here.
		if (m_ions.empty()) {
			errmsg = "Empty or invalid initialisation string!";
			return false;
		}
	}

	// keep the pairs and triples whose ions were all selected
	std::vector<IonPair> keptPairs;
	// The loop variable is a copy that receives the indexes. These refer to the selected ions, so
	// this and the following loops must stay behind the swap of m_ions.
	for (IonPair p : m_ionPairs) {
		if (!resolveFirstTwoIons(m_ions, p))
			continue;
		keptPairs.push_back(p);
	}
	m_ionPairs.swap(keptPairs);

	std::vector<IonPairSameKind> keptSameKind;
	for (IonPairSameKind p : m_ionPairsSameKind) {
		if (!resolveFirstTwoIons(m_ions, p))
			continue;
		// The first ion's type stands for both; calculate() uses it to choose between the cation
		// and the anion sum.
		p.m_ionType = m_ions[p.m_index1].m_ionType;
		keptSameKind.push_back(p);
	}
	m_ionPairsSameKind.swap(keptSameKind);

	std::vector<IonTriple> keptTriples;
	for (IonTriple t : m_ionTriples) {
		const int i3 = ionIndex(m_ions, t.m_ion3);
		if (i3 < 0 || !resolveFirstTwoIons(m_ions, t))
			continue;
		t.m_index3 = static_cast<unsigned int>(i3);
		// The middle ion decides the kind: cation-cation-anion gives 0, cation-anion-anion gives
		// 1. calculate() relies on this order when it matches triples with pairs.
		t.m_ionType = m_ions[t.m_index2].m_ionType;
		keptTriples.push_back(t);
	}
	m_ionTriples.swap(keptTriples);

	// keep the salts whose ions are all selected ("Ice" also when salts were requested)
	std::vector<Salt> keptSalts;
	for (Salt s : m_salts) {
		bool complete = true;
		Salt resolved = s;
		resolved.m_ionNames.clear();
		resolved.m_ionIndexes.clear();
		resolved.m_stoichiometry.clear();
		for (std::size_t k = 0; k < s.m_ionNames.size(); ++k) {
			const int idx = ionIndex(m_ions, s.m_ionNames[k]);
			if (idx < 0) {
				complete = false;
				continue;
			}
			resolved.m_ionNames.push_back(s.m_ionNames[k]);
			resolved.m_ionIndexes.push_back(static_cast<unsigned int>(idx));
			// The three lists grow together, so one index k serves them all. A name without a
			// stoichiometric number gets 0 and adds nothing to the ion activity product.
			resolved.m_stoichiometry.push_back(k < s.m_stoichiometry.size() ? s.m_stoichiometry[k] : 0u);
		}
		// an incomplete salt that is kept keeps only its resolved terms, so that every index is valid
		if (complete || (!requestedSalts.empty() && s.m_name == "Ice"))
			keptSalts.push_back(resolved);
	}

	if (requestedSalts.empty()) {
		m_salts.swap(keptSalts);
	}
	else {
		m_salts.clear();
		// The salts end up in the order of the request, which is also the order of S and lnK in
		// calculate().
		for (const std::string & name : requestedSalts) {
			const Salt * found = nullptr;
			for (const Salt & s : keptSalts)
				if (s.m_name == name) {
					found = &s;
					break;
				}
			// A requested salt was dropped above if one of its ions was not selected, and
			// initialisation stops here.
			if (found == nullptr) {
				errmsg = "OSTRA Init Error (programming bug)!";
				return false;
			}
			for (const Salt & s : m_salts)
				if (s.m_name == name) {
					errmsg = "Salt '" + name + "' defined twice!";
					return false;
				}
			m_salts.push_back(*found);
		}
	}
	return true;
}


// The arrays m and lna follow the order of m_ions, S and lnK that of m_salts; the caller provides
// them in those lengths. lnaw and lna are natural logarithms of activities, while S is a plain
// ratio. Input outside the accepted ranges raises std::runtime_error.
void Ostra::calculate(double T, const double * m, double & lnaw, double * lna, double * S, double * lnK) {
	// the temperature functions hold ln(T - 225), so 225 K itself is refused as well
	if (!(T > 225.0 && T <= 375.15)) {
		NumberText msg;
		msg << "[Ostra::calculate]  Input temperature T=" << T << "K out of range!";
		throw std::runtime_error(msg.str());
	}
	const std::size_t n = m_ions.size();
	for (std::size_t i = 0; i < n; ++i) {
		if (m[i] < 0) {
			NumberText msg;
			msg << "[Ostra::calculate]  Input molality for ion (index=" << i << ") negative (m=" << m[i] << " mol/kg)!";
			throw std::runtime_error(msg.str());
		}
		if (m[i] > MAX_MOLALITY)
			throwMolalityOutOfRange(T, m, n);
	}

	// Done ahead of the return for zero ionic strength, so lnK is filled in that case as well.
	for (std::size_t s = 0; s < m_salts.size(); ++s)
		lnK[s] = temperatureFunction(m_salts[s].m_lnK, T);

	double I = 0;
	double Z = 0;
	double sumM = 0;
	for (std::size_t i = 0; i < n; ++i) {
		const double z = m_ions[i].m_charge;
		I += z*z*m[i];
		Z += std::fabs(z)*m[i];
		sumM += m[i];
	}
	I *= 0.5;
	// Without charged ions the terms below would divide by I = 0. The water activity is set to 1
	// (lnaw = 0) and lna is left unwritten, so the caller must not read it then.
	if (I == 0) {
		for (std::size_t s = 0; s < m_salts.size(); ++s)
			S[s] = 0;
		lnaw = 0;
		return;
	}
	const double sqrtI = std::sqrt(I);
	const double A = Aphi(T);

	for (IonPair & p : m_ionPairs) {
		p.m_CT = temperatureFunction(p.m_C, T);
		const double b0 = temperatureFunction(p.m_beta0, T);
		const double b1 = temperatureFunction(p.m_beta1, T);
		const double b2 = temperatureFunction(p.m_beta2, T);
		const double b3 = temperatureFunction(p.m_beta3, T);
		const double x1 = p.m_alpha1*sqrtI;
		const double x2 = p.m_alpha2*sqrtI;
		const double x3 = p.m_alpha3*sqrtI;
		// Three forms of the second virial coefficient: m_Bphi enters the osmotic sum, m_B the
		// activity coefficients and m_Bprime the common term F.
		p.m_Bphi = b0 + b1*std::exp(-x1) + b2*std::exp(-x2) + b3*std::exp(-x3);
		p.m_B = b0 + b1*g(x1) + b2*g(x2) + b3*g(x3);
		p.m_Bprime = (b1*gprime(x1) + b2*gprime(x2) + b3*gprime(x3))/I;
	}

	for (IonTriple & t : m_ionTriples)
		t.m_psiT = temperatureFunction(t.m_psi, T);

	for (IonPairSameKind & p : m_ionPairsSameKind) {
		const double theta = temperatureFunction(p.m_theta, T);
		const int zi = m_ions[p.m_index1].m_charge;
		const int zj = m_ions[p.m_index2].m_charge;
		double Etheta = 0;
		double EthetaPrime = 0;
		// Electrostatic mixing arises between like-signed ions of different charge. With equal
		// charges the three arguments coincide and the J terms would cancel anyway.
		if (zi != zj) {
			// Charges of equal sign make xij positive, as the fractional powers in harvieJ()
			// require. Charges 1 and 2 with A = 0.391 and I = 1 give xij = 4.69, xii = 2.35 and
			// xjj = 9.38.
			const double xij = 6.0*zi*zj*A*sqrtI;
			const double xii = 6.0*zi*zi*A*sqrtI;
			const double xjj = 6.0*zj*zj*A*sqrtI;
			double Jij, Jpij, Jii, Jpii, Jjj, Jpjj;
			harvieJ(xij, Jij, Jpij);
			harvieJ(xii, Jii, Jpii);
			harvieJ(xjj, Jjj, Jpjj);
			const double zz = static_cast<double>(zi*zj);
			Etheta = zz/(4.0*I)*(Jij - 0.5*Jii - 0.5*Jjj);
			// Derivative of Etheta with respect to I. The last term comes from the factor 1/I in
			// Etheta, the others from x growing with sqrt(I).
			EthetaPrime = zz/(8.0*I*I)*(xij*Jpij - 0.5*xii*Jpii - 0.5*xjj*Jpjj) - Etheta/I;
		}
		p.m_Phi = theta + Etheta;
		p.m_Phiprime = EthetaPrime;
		p.m_Phiphi = p.m_Phi + I*p.m_Phiprime;
	}

	// osmotic sum
	double pairSum = 0;
	for (const IonPair & p : m_ionPairs)
		pairSum += m[p.m_index1]*m[p.m_index2]*(p.m_Bphi + Z*p.m_CT);
	const double debyeHueckel = -A*I*sqrtI/(1.0 + PITZER_B*sqrtI);
	double cationSum = 0;
	double anionSum = 0;
	for (const IonPairSameKind & p : m_ionPairsSameKind) {
		double psiSum = 0;
		if (p.m_ionType == 0) {
			// Adds the anions' share for this cation pair. A triple may list the two cations in
			// either order, so both are compared.
			for (const IonTriple & t : m_ionTriples)
				if (t.m_ionType != 1 &&
					((t.m_index1 == p.m_index1 && t.m_index2 == p.m_index2) ||
					 (t.m_index1 == p.m_index2 && t.m_index2 == p.m_index1)))
				{
					psiSum += m[t.m_index3]*t.m_psiT;
				}
			cationSum += m[p.m_index1]*m[p.m_index2]*(p.m_Phiphi + psiSum);
		}
		else {
			// Mirror case for two anions: they sit in positions 2 and 3 of the triple, and the
			// cation's molality weights the term.
			for (const IonTriple & t : m_ionTriples)
				if (t.m_ionType != 0 &&
					((t.m_index2 == p.m_index1 && t.m_index3 == p.m_index2) ||
					 (t.m_index2 == p.m_index2 && t.m_index3 == p.m_index1)))
				{
					psiSum += m[t.m_index1]*t.m_psiT;
				}
			anionSum += m[p.m_index1]*m[p.m_index2]*(p.m_Phiphi + psiSum);
		}
	}
	double osmoticSum = pairSum;
	osmoticSum += debyeHueckel;
	osmoticSum += cationSum;
	osmoticSum += anionSum;
	osmoticSum *= 2.0;

	// The bracket is the osmotic coefficient times sumM. In the ideal case osmoticSum is 0, and
	// sumM = 2 mol/kg gives lnaw = -0.036, a water activity of about 0.965.
	lnaw = -MOLAR_MASS_WATER*(sumM + osmoticSum);
	// A positive logarithm would mean a water activity above 1, so the parameters do not fit this
	// composition.
	if (lnaw > 0)
		throwWaterActivityOutOfRange(T, m, n);

	// F collects the part shared by all ions, which is later scaled by the squared charge. The
	// literal 1.6667 is 2/PITZER_B = 2/1.2 and has to change together with that constant.
	double F = -A*(sqrtI/(1.0 + PITZER_B*sqrtI) + 1.6666666666666667*std::log(1.0 + PITZER_B*sqrtI));
	for (const IonPair & p : m_ionPairs)
		F += m[p.m_index1]*m[p.m_index2]*p.m_Bprime;
	for (const IonPairSameKind & p : m_ionPairsSameKind)
		F += m[p.m_index1]*m[p.m_index2]*p.m_Phiprime;

	// ln gamma, built in the output array
	for (std::size_t i = 0; i < n; ++i) {
		const double z = m_ions[i].m_charge;
		lna[i] = z*z*F;
	}
	double sumC = 0;
	for (const IonPair & p : m_ionPairs) {
		const double term = 2.0*p.m_B + Z*p.m_CT;
		lna[p.m_index1] += m[p.m_index2]*term;
		lna[p.m_index2] += m[p.m_index1]*term;
		sumC += m[p.m_index1]*m[p.m_index2]*p.m_CT;
	}
	// sumC has to be complete before it is spread over the ions, hence the separate loop.
	for (std::size_t i = 0; i < n; ++i)
		lna[i] += std::abs(m_ions[i].m_charge)*sumC;
	for (const IonPairSameKind & p : m_ionPairsSameKind) {
		lna[p.m_index1] += 2.0*m[p.m_index2]*p.m_Phi;
		lna[p.m_index2] += 2.0*m[p.m_index1]*p.m_Phi;
	}
	// Each of the three ions receives the product of the other two molalities.
	for (const IonTriple & t : m_ionTriples) {
		lna[t.m_index1] += m[t.m_index2]*m[t.m_index3]*t.m_psiT;
		lna[t.m_index2] += m[t.m_index3]*m[t.m_index1]*t.m_psiT;
		lna[t.m_index3] += m[t.m_index1]*m[t.m_index2]*t.m_psiT;
	}
	// Up to here lna holds ln gamma; adding ln m turns it into the log activity. For an absent ion
	// a huge finite number replaces minus infinity: exp() still gives 0, and a stoichiometric
	// number of 0 does not produce NaN.
	for (std::size_t i = 0; i < n; ++i) {
		if (m[i] > 0)
			lna[i] += std::log(m[i]);
		else
			lna[i] -= 1e50;
	}

	for (std::size_t s = 0; s < m_salts.size(); ++s) {
		const Salt & salt = m_salts[s];
		// Sum of the logarithms of the ion activity product, with the hydrate water included. A
		// salt left without ion terms depends on the water activity alone.
		double lnIAP = salt.m_waterCount*lnaw;
		for (std::size_t k = 0; k < salt.m_ionIndexes.size(); ++k)
			lnIAP += salt.m_stoichiometry[k]*lna[salt.m_ionIndexes[k]];
		// Ratio of ion activity product to solubility constant: equal logarithms give 1, the
		// saturated state.
		S[s] = std::exp(lnIAP - lnK[s]);
	}
}

} // namespace HALITE
