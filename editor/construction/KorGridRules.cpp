/*
 * Checks cell widths, coordinate outputs and interfaces against a grid and returns a translated
 * reason, or an empty text when nothing is wrong. The checks share no state and change nothing;
 * only moveCoordinatesIntoDepth() edits the assignments it is given. Positions are compared with
 * the sums of the cell widths. The interface check builds a temporary grid of the materials and
 * looks at the cells on both sides of the interface.
 */
#include "KorGridRules.h"

#include <cmath>
#include <numeric>

#include <QCoreApplication>

#include <ZEK/Exception.h>

#include <KORVINA/Assignment.h>
#include <KORVINA/Discretization.h>
#include <KORVINA/Disc.h>
#include <KORVINA/PhysicalRange.h>
#include <KORVINA/Project.h>

#include "KorDockListUtils.h"

namespace KorGridRules {

namespace {

/*! Tolerance of the solver when it places a coordinate into a cell. */
const double COORDINATE_TOLERANCE = 1e-12;

QString tr(const char * text) {
	return QCoreApplication::translate("KorGridRules", text);
}

double total(const std::vector<double> & steps) {
	return std::accumulate(steps.begin(), steps.end(), 0.0);
}

/*! True when c lies within 0 .. extent, with the solver's tolerance. */
bool within(double c, double extent) {
	return std::isfinite(c) && c >= -COORDINATE_TOLERANCE && c <= extent + COORDINATE_TOLERANCE;
}

} // namespace


QString widthProblem(double width) {
	return QString::fromStdString(KORVINA::PhysicalRange::problem(KORVINA::PhysicalRange::CellWidth, width));
}


QString stepsProblem(const KORVINA::Disc & disc) {
	// The entries hold references to the disc's own vectors, so the address comparison below can
	// tell the z direction from the others.
	const struct { const std::vector<double> & m_steps; const char * m_name; } directions[] = {
		{ disc.XSteps.m_data, "x" }, { disc.YSteps.m_data, "y" }, { disc.ZSteps.m_data, "z" }
	};
	for (const auto & d : directions) {
		// the single z width 0 of the rotation symmetric geometry
		if (&d.m_steps == &disc.ZSteps.m_data && d.m_steps.size() == 1 && d.m_steps[0] == 0)
			continue;
		for (std::size_t i = 0; i < d.m_steps.size(); ++i) {
			const QString problem = widthProblem(d.m_steps[i]);
			if (!problem.isEmpty())
				return tr("The cell width %1 m (%2 direction, cell #%3) is %4").arg(d.m_steps[i], 0, 'g', 10)
					.arg(QString::fromLatin1(d.m_name)).arg(i + 1).arg(problem);
		}
	}
	return QString();
}


QString coordinateProblem(const KORVINA::Assignment & a, const KORVINA::Disc & disc) {
	if (a.m_location != KORVINA::Assignment::AL_Coordinate)
		return QString();
	// A direction without steps has a total of 0, so only a coordinate of 0 passes there. A
	// coordinate that is not finite fails.
	if (within(a.m_x, total(disc.XSteps.m_data)) && within(a.m_y, total(disc.YSteps.m_data))
		&& within(a.m_z, total(disc.ZSteps.m_data)))
	{
		return QString();
	}
	return tr("Output file assignment '%1' to coordinate [%2,%3,%4] is outside of the defined geometry.")
		.arg(QString::fromStdString(a.m_reference)).arg(a.m_x).arg(a.m_y).arg(a.m_z);
}


QString interfaceProblem(const KORVINA::Assignment & a, const KORVINA::Project & project) {
	using KORVINA::Assignment;
	if (a.m_type != Assignment::AT_Interface)
		return QString();
	// This comes before the surface rule, because that rule accepts a side on the outer edge of
	// the grid.
	if (KorDockListUtils::isInterfaceOnRotationAxis(a, project.m_disc))
		return KorDockListUtils::rotationAxisInterfaceReason();
	const unsigned int nx = static_cast<unsigned int>(project.m_disc.XSteps.m_data.size());
	const unsigned int ny = static_cast<unsigned int>(project.m_disc.YSteps.m_data.size());
	// The assignment grid needs at least one layer, even for a disc without z steps.
	const unsigned int nz = std::max<unsigned int>(1, static_cast<unsigned int>(project.m_disc.ZSteps.m_data.size()));
	const KORVINA::Range & r = a.m_range;
	if (a.m_location < Assignment::AL_Left || a.m_location > Assignment::AL_Top || nx == 0 || ny == 0
		|| r.m_right >= nx || r.m_top >= ny || r.m_left > r.m_right || r.m_bottom > r.m_top)
	{
		return QString();	// other rules (or the 3D faces) apply
	}
	// the materials as the construction view shows them: the material assignments only
	std::vector<Assignment> materials;
	for (const Assignment & m : project.m_assignments.m_assignments)
		if (m.m_type == Assignment::AT_Material)
			materials.push_back(m);
	KORVINA::Discretization::AssignmentGrid grid;
	try {
		KORVINA::Discretization::updateDiscAssignmentGrid(nx, ny, nz, materials, project.m_materials.m_materials, grid);
	}
	catch (ZEK::Exception &) {
		return QString();	// a grid the assignment rules refuse elsewhere
	}
	const unsigned int k = r.m_back < nz ? r.m_back : 0;
	// The indices are signed so that the neighbour left of column 0 is -1 and counts as no
	// material. Unsigned arithmetic would wrap to a huge column.
	auto has = [&](long i, long j) {
		return i >= 0 && j >= 0 && i < long(nx) && j < long(ny) && grid.at(unsigned(i), unsigned(j), k).m_material != nullptr;
	};
	// Each cell along the side must hold material and its outer neighbour must hold none. For the
	// left side of column 2 over rows 0 to 3, material in column 1 of a single row is enough to
	// give the reason.
	bool surface = true;
	switch (a.m_location) {
		case Assignment::AL_Left :
			for (unsigned int j = r.m_bottom; j <= r.m_top; ++j)
				surface = surface && has(r.m_left, j) && !has(long(r.m_left) - 1, j);
			break;
		case Assignment::AL_Right :
			for (unsigned int j = r.m_bottom; j <= r.m_top; ++j)
				surface = surface && has(r.m_right, j) && !has(long(r.m_right) + 1, j);
			break;
		case Assignment::AL_Bottom :
			for (unsigned int i = r.m_left; i <= r.m_right; ++i)
				surface = surface && has(i, r.m_bottom) && !has(i, long(r.m_bottom) - 1);
			break;
		default :
			for (unsigned int i = r.m_left; i <= r.m_right; ++i)
				surface = surface && has(i, r.m_top) && !has(i, long(r.m_top) + 1);
			break;
	}
	if (surface)
		return QString();
	return tr("Interfaces must lie on a surface of the construction; this side lies in the interior of the "
		"construction (between two material elements) or at a void area, where the solver ignores the interface.");
}


// Outputs already within the depth keep their z. With a depth of 1 m a z of 3 becomes 0.5; with a
// depth of 0 it becomes 0.
unsigned int moveCoordinatesIntoDepth(std::vector<KORVINA::Assignment> & assignments, const KORVINA::Disc & disc) {
	const double depth = total(disc.ZSteps.m_data);
	unsigned int moved = 0;
	for (KORVINA::Assignment & a : assignments) {
		if (a.m_location != KORVINA::Assignment::AL_Coordinate || within(a.m_z, depth))
			continue;
		// the plane of a rotation symmetric geometry, else the middle of the depth
		a.m_z = depth > 0 ? depth / 2 : 0;
		++moved;
	}
	return moved;
}

} // namespace KorGridRules
