#include <KORVINA/Interface.h>

#include <algorithm>
#include <cmath>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/KeywordList.h>

namespace KORVINA {

Interface::Interface() {
	m_para[IP_Orientation] = ZEK::Parameter("Orientation", 0, "Deg");
	m_para[IP_Inclination] = ZEK::Parameter("Inclination", 90, "Deg");
}


Interface::Interface(const Interface & other) :
	m_name(other.m_name),
	m_type(other.m_type),
	m_climateTypeIndoor(other.m_climateTypeIndoor),
	m_indoorWTAType(other.m_indoorWTAType),
	m_indoorASHRAE160OccupancyType(other.m_indoorASHRAE160OccupancyType),
	m_indoorASHRAE160VentilationType(other.m_indoorASHRAE160VentilationType),
	m_climateTypeOutdoor(other.m_climateTypeOutdoor),
	m_climateTypeGround(other.m_climateTypeGround),
	m_fmuInterfaceType(other.m_fmuInterfaceType),
	m_bcReferences(other.m_bcReferences),
	m_otherSideType(other.m_otherSideType),
	m_radiationSurfaceId(other.m_radiationSurfaceId),
	m_sideIndices(other.m_sideIndices),
	m_totalArea(other.m_totalArea),
	m_interfaceModel(other.m_interfaceModel)
{
	for (int i = 0; i < NUM_IP; ++i)
		m_para[i] = other.m_para[i];
	for (int i = 0; i < NUM_IF; ++i)
		m_flag[i] = other.m_flag[i];
	for (int i = 0; i < NUM_FIV; ++i)
		m_fmuInputs[i] = other.m_fmuInputs[i];
	for (int i = 0; i < BoundaryCond::NUM_BT; ++i)
		m_assignedBoundaryConds[i] = other.m_assignedBoundaryConds[i];
	// m_modelData has a single owner: the copy starts without physics data
}


Interface::Interface(Interface && other) noexcept = default;
Interface & Interface::operator=(Interface && other) noexcept = default;
Interface::~Interface() = default;


Interface & Interface::operator=(const Interface & other) {
	if (this != &other) {
		Interface copy(other);
		*this = std::move(copy);
	}
	return *this;
}


void Interface::checkParameters() const {
	const char * const FUNC_ID = "[Interface::checkParameters]";
	try {
		m_para[IP_Orientation].checkIfValueIsUpperBound(ZEK::Parameter("Orientation", 0, "Deg"), true);
		m_para[IP_Orientation].checkIfValueIsLowerBound(ZEK::Parameter("Orientation", 360, "Deg"), true);
		m_para[IP_Inclination].checkIfValueIsUpperBound(ZEK::Parameter("Inclination", 0, "Deg"), true);
		m_para[IP_Inclination].checkIfValueIsLowerBound(ZEK::Parameter("Inclination", 180, "Deg"), true);
		if (m_type == IT_External)
			m_para[IP_Area].checkIfValueIsUpperBound(ZEK::Parameter("Area", 0, "m2"), false);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error in Interface definition '%1'.").arg(m_name), FUNC_ID);
	}
}


void Interface::assignBoundaryCond(const std::vector<BoundaryCond> & bcs) {
	const char * const FUNC_ID = "[Interface::assignBoundaryCond]";
	for (auto & v : m_assignedBoundaryConds)
		v.clear();
	try {
		for (const std::string & ref : m_bcReferences) {
			auto it = std::find_if(bcs.begin(), bcs.end(),
								   [&ref](const BoundaryCond & bc) { return bc.m_name == ref; });
			if (it == bcs.end())
				throw ZEK::Exception(ZEK::MessageFormatter("Boundary condition '%1' referenced from interface '%2' not defined.")
									 .arg(ref).arg(m_name), FUNC_ID);
			// types outside the enumeration cannot be filed (readers never produce them)
			if (it->m_type >= 0 && it->m_type < BoundaryCond::NUM_BT)
				m_assignedBoundaryConds[it->m_type].push_back(&*it);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error assigning boundary conditions to interface.", FUNC_ID);
	}
}


namespace {

/*! A group of sides on one face of the pipe cell. */
struct SideGroup {
	std::vector<Interface::PipeSide*> sides;

	bool empty() const { return sides.empty(); }

	/*! Sorts the sides along the face and returns the group's length along the face. */
	double sortAndMeasure(bool alongY) {
		if (sides.empty())
			return 0;
		std::stable_sort(sides.begin(), sides.end(), [alongY](const Interface::PipeSide * a, const Interface::PipeSide * b) {
			return alongY ? a->m_y < b->m_y : a->m_x < b->m_x;
		});
		return upperEdge(*sides.back(), alongY) - lowerEdge(*sides.front(), alongY);
	}

	static double lowerEdge(const Interface::PipeSide & s, bool alongY) {
		return alongY ? s.m_y - 0.5*s.m_elementHeight : s.m_x - 0.5*s.m_elementWidth;
	}
	static double upperEdge(const Interface::PipeSide & s, bool alongY) {
		return alongY ? s.m_y + 0.5*s.m_elementHeight : s.m_x + 0.5*s.m_elementWidth;
	}

	/*! Writes the weights: the angle each side subtends at the pipe axis, divided by 2 pi.
		along = distance of the axis from the group's lower edge along the face,
		across = distance of the axis from the face.
	*/
	void computeWeights(bool alongY, double along, double across) {
		if (sides.empty())
			return;
		const double m = lowerEdge(*sides.front(), alongY);
		for (Interface::PipeSide * s : sides) {
			const double extent = alongY ? s->m_elementHeight : s->m_elementWidth;
			const double lo = lowerEdge(*s, alongY) - m;
			const double hi = upperEdge(*s, alongY) - m;
			const double d1 = std::sqrt((along - lo)*(along - lo) + across*across);
			const double d2 = std::sqrt((along - hi)*(along - hi) + across*across);
			double c = (d2*d2 + d1*d1 - extent*extent) * 0.5 / d1 / d2;
			// rounding may push the cosine a hair beyond [-1, 1]
			c = std::max(-1.0, std::min(1.0, c));
			s->m_weight = std::acos(c) * 0.5 / M_PI;
		}
	}
};

bool fractionFits(double f, double x, double tol) {
	return f == x || (f + tol >= x && f <= x + tol);
}

} // namespace


void Interface::updatePipeParameters(std::vector<PipeSide> & sides) {
	const char * const FUNC_ID = "[Interface::updatePipeParameters]";
	const BoundaryCond * pipeBC = nullptr;
	for (const BoundaryCond * bc : m_assignedBoundaryConds[BoundaryCond::BT_HeatConduction]) {
		if (bc->m_kind == BoundaryCond::BK_PipeCollectorModel) {
			pipeBC = bc;
			break;
		}
	}
	if (pipeBC == nullptr)
		return;
	const double f = pipeBC->m_para[BoundaryCond::BP_PipeCollectorModelFraction].value;
	auto error = [&](const char * text) {
		return ZEK::Exception(ZEK::MessageFormatter(std::string("Boundary condition '%1' referenced from interface '%2'. ") + text)
							  .arg(pipeBC->m_name).arg(m_name), FUNC_ID);
	};

	std::sort(m_sideIndices.begin(), m_sideIndices.end());
	m_sideIndices.erase(std::unique(m_sideIndices.begin(), m_sideIndices.end()), m_sideIndices.end());
	for (unsigned int idx : m_sideIndices) {
		if (idx >= sides.size())
			throw ZEK::Exception(ZEK::MessageFormatter("Side index %1 of interface '%2' is out of range.")
								 .arg(idx).arg(m_name), FUNC_ID);
	}

	m_totalArea = 0;
	SideGroup right, left, bottom, top;
	for (unsigned int idx : m_sideIndices) {
		PipeSide & s = sides[idx];
		m_totalArea += s.m_area;
		if (s.m_direction == 0)
			(s.m_hasLowerElement ? right : left).sides.push_back(&s);
		else if (s.m_direction == 1)
			(s.m_hasLowerElement ? top : bottom).sides.push_back(&s);
	}

	double H = right.sortAndMeasure(true);
	const double lengthL = left.sortAndMeasure(true);
	if (!left.empty()) {
		if (H > 0) {
			if (!(lengthL <= H + 1e-6 && H <= lengthL + 1e-6))
				throw error("Assignment on left and right not equal.");
		}
		else
			H = lengthL;
	}
	double W = bottom.sortAndMeasure(false);
	const double lengthT = top.sortAndMeasure(false);
	if (!top.empty()) {
		if (W > 0) {
			if (!(lengthT <= W + 1e-6 && W <= lengthT + 1e-6))
				throw error("Assignment on top and bottom not equal.");
		}
		else
			W = lengthT;
	}

	const int n = int(!right.empty()) + int(!left.empty()) + int(!bottom.empty()) + int(!top.empty());
	const char * const NO_FIT = "Assignment doesn't fit to heat pipe fraction";
	switch (n) {
		case 4:
			if (!fractionFits(f, 1.0, 0.01))
				throw error(NO_FIT);
			break;
		case 3:
			if (!fractionFits(f, 0.5, 0.01))
				throw error(NO_FIT);
			if (!right.empty() && !left.empty())
				H *= 2;
			else
				W *= 2;
			break;
		case 2:
			if (!fractionFits(f, 0.25, 0.01))
				throw error(NO_FIT);
			if ((right.empty() && left.empty()) || (bottom.empty() && top.empty()))
				throw error(NO_FIT);
			H *= 2;
			W *= 2;
			break;
		default:
			throw error("Too less assigned sides.");
	}

	const double a = H / 2;
	const double e = W / 2;
	right.computeWeights(true, a, e);
	left.computeWeights(true, a, e);
	bottom.computeWeights(false, e, a);
	top.computeWeights(false, e, a);

	double S = 0;
	for (unsigned int idx : m_sideIndices)
		S += sides[idx].m_weight;
	if (!fractionFits(S, f, 0.001))
		throw error(NO_FIT);
}

} // namespace KORVINA
