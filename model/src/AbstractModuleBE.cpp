/*
 * Turns side fluxes and sources into the time derivatives of the balance equations, element by
 * element. Each derivative is the net inflow through the sides divided by the element volume, plus
 * the source. When all directions count and the model holds its side lists, the balance runs over
 * those lists; otherwise the sides are collected from the element's links. Fluxes and source sums
 * are read from the current model and must be up to date before a balance is calculated. The
 * initial condition search is independent of this.
 */
#include <KORVINA_MODEL/AbstractModuleBE.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/InitialCond.h>
#include <KORVINA/KeywordList.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/Side.h>

namespace KORVINA_MODEL {

namespace {

/*! True when the model holds the side lists of its elements (set up with the grid). */
bool balanceSidesReady(const ModelImpl & model) {
	// Element i owns the entries from start[i] up to start[i + 1], so the array needs one entry
	// more than there are elements.
	return model.m_balanceSideStart.size() == model.m_elements.size() + 1;
}

/*! The balance of one element from its side list: all sides count. */
inline void balanceFromSides(const ModelImpl & model, unsigned int element, unsigned int n, double * ydot) {
	const ModelImpl::BalanceSide * first = model.m_balanceSides.data() + model.m_balanceSideStart[element];
	const ModelImpl::BalanceSide * last = model.m_balanceSides.data() + model.m_balanceSideStart[element + 1];
	const double * sources = model.m_elementSourceSums.empty() ? nullptr : model.m_elementSourceSums[element].data();
	const double volume = model.m_elements[element].m_volume;
	for (unsigned int i = 0; i < n; ++i) {
		double sum = 0;
		for (const ModelImpl::BalanceSide * side = first; side != last; ++side)
			sum += side->m_fluxes[i] * side->m_signedArea;
		// Sources are added after the division, so they must already be per volume. Example:
		// fluxes 2 and 3 with signed areas 0.5 and -0.5 sum to -0.5; with volume 0.25 and source 1
		// the result is -2 + 1 = -1.
		ydot[i] = sum / volume + (sources != nullptr ? sources[i] : 0.0);
	}
}

} // namespace


// Fills ydot with n consecutive values per element, so it must hold n times the element count.
// Requires a current model as soon as there are equations.
void AbstractModuleBE::calculateBalances(double * ydot, int direction) {
	const unsigned int n = balanceEquationCount();
	if (n == 0)
		return;
	const ModelImpl & model = *currentModel();
	const unsigned int count = model.m_nElements > 0 ? static_cast<unsigned int>(model.m_nElements) : 0;
	// Direction 3 stands for all directions; 0 to 2 restrict the balance to the sides of one
	// direction.
	if (direction == 3 && balanceSidesReady(model)) {
		for (unsigned int i = 0; i < count; ++i)
			balanceFromSides(model, i, n, ydot + i*n);
		return;
	}
	for (unsigned int i = 0; i < count; ++i)
		calculateBalance(i, ydot + i*n, direction);
}


void AbstractModuleBE::calculateBalance(unsigned int element, double * ydot, int direction) {
	const unsigned int n = balanceEquationCount();
	if (n == 0)
		return;
	const ModelImpl & model = *currentModel();
	const Element & e = model.m_elements[element];
	const double * sources = model.m_elementSourceSums.empty() ? nullptr : model.m_elementSourceSums[element].data();
	if (direction == 3 && balanceSidesReady(model)) {
		balanceFromSides(model, element, n, ydot);
		return;
	}
	// the sides of the element that count in this direction, looked up once for all equations
	const double * rows[Element::NUM_SL];
	double areas[Element::NUM_SL];
	bool lower[Element::NUM_SL];
	unsigned int count = 0;
	for (int s = 0; s < Element::NUM_SL; ++s) {
		// A negative index means that there is no side at this link.
		const int sideIndex = e.m_sides[s];
		if (sideIndex < 0)
			continue;
		const Side & side = model.m_sides[static_cast<unsigned int>(sideIndex)];
		// Sides whose own direction is outside 0 to 2 count in every direction.
		const bool inDirection = direction == 3 || side.m_direction == direction ||
								 side.m_direction < 0 || side.m_direction > 2;
		if (!inDirection)
			continue;
		rows[count] = model.m_sideFluxes[static_cast<unsigned int>(sideIndex)];
		areas[count] = side.m_area;
		// even link positions are the lower sides: inflow there, outflow through the upper ones
		lower[count] = s % 2 == 0;
		++count;
	}
	for (unsigned int i = 0; i < n; ++i) {
		double sum = 0;
		for (unsigned int c = 0; c < count; ++c) {
			const double flux = rows[c][i] * areas[c];
			if (lower[c])
				sum += flux;
			else
				sum -= flux;
		}
		ydot[i] = sum / e.m_volume + (sources != nullptr ? sources[i] : 0.0);
	}
}


// By default the state vector is ignored and the decision is left to the version that takes only
// the time.
bool AbstractModuleBE::requiresPostStepUpdate(double t, const double *) {
	return requiresPostStepUpdate(t);
}


// Searches from the last assigned condition backwards, so position decides and not the order of
// the types: for types 1 and 4 and a list with types 4, 1, 2, the condition of type 1 is returned.
const KORVINA::InitialCond * AbstractModuleBE::findInitialCond(const Element & element, const std::set<int> & types,
															   bool throwIfMissing)
{
	for (auto it = element.m_initialConds.rbegin(); it != element.m_initialConds.rend(); ++it) {
		if (types.count(static_cast<int>((*it)->m_type)) != 0)
			return *it;
	}
	if (!throwIfMissing)
		return nullptr;
	// The set is sorted, so its first entry is the smallest type; the message names only this one.
	const int smallest = types.empty() ? 0 : *types.begin();
	throw ZEK::Exception(ZEK::MessageFormatter("Missing initial condition of type '%1' for element %2 (grid cell %3,%4).")
						 .arg(KORVINA::KeywordList::Keyword("InitialCond::condition_t", smallest))
						 .arg(element.m_number).arg(element.m_i).arg(element.m_j),
						 "[AbstractModuleBE::findInitialCond]");
}


const KORVINA::InitialCond * AbstractModuleBE::findInitialCond(const Element & element, int type, bool throwIfMissing) {
	return findInitialCond(element, std::set<int>{ type }, throwIfMissing);
}

} // namespace KORVINA_MODEL
