/*
 * Replaces the discretisation of the selected range in a project and writes the project to disk.
 * run works on copies held in WorkingGrid: it removes the existing steps in the chosen directions,
 * lets one of three modes refine them, prints statistics and checks the cell widths. The copies go
 * back into the project only when that check passes, so an earlier failure leaves it unchanged.
 * Steps, assignments and range change together, and the assignment grid derived from them has to
 * be rebuilt with updateGrid before it is read again.
 */
#include <CMD/GridRegeneration.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <KORVINA/Assignment.h>
#include <KORVINA/Disc.h>
#include <KORVINA/Discretization.h>

#include <CMD/DiscretiserSettings.h>

namespace CMD {

namespace {

const char * const FUNC_ID = "[main]";

void progress(const std::string & text, int level) {
	ZEK::postMessage(text, ZEK::MessageType::Progress, FUNC_ID, level);
}

void progress(const ZEK::MessageFormatter & text, int level) {
	ZEK::postFormattedMessage(text, ZEK::MessageType::Progress, FUNC_ID, level);
}

/*! The working copies of one run. */
struct WorkingGrid {
	KORVINA::Disc						disc;
	std::vector<KORVINA::Assignment>	assignments;
	KORVINA::Range						range;
	KORVINA::Discretization::AssignmentGrid grid;

	std::vector<double> & steps(int d) {
		return d == 0 ? disc.XSteps.m_data : (d == 1 ? disc.YSteps.m_data : disc.ZSteps.m_data);
	}
	// Bounds are inclusive step indices: a single column has low equal to high, and low > high
	// means an empty range. The reference lets a mode move the bound after refining.
	unsigned int & low(int d) { return d == 0 ? range.m_left : (d == 1 ? range.m_bottom : range.m_back); }
	unsigned int & high(int d) { return d == 0 ? range.m_right : (d == 1 ? range.m_top : range.m_front); }

	/*! Rebuilds the assignment grid for the current step counts. */
	void updateGrid(const std::vector<KORVINA::MaterialReference> & materials) {
		KORVINA::Discretization::updateDiscAssignmentGrid(static_cast<unsigned int>(steps(0).size()),
			static_cast<unsigned int>(steps(1).size()), static_cast<unsigned int>(steps(2).size()),
			assignments, materials, grid);
	}
};

const char * const DIRECTION_NAMES[3] = { "X", "Y", "Z" };

void skipMessage(int d) {
	progress(ZEK::MessageFormatter("Skipping discretization in %1-direction: range is invalid\n").arg(DIRECTION_NAMES[d]), 2);
}

void startMessage(int d) {
	progress(ZEK::MessageFormatter("Discretising in %1-direction\n").arg(DIRECTION_NAMES[d]), 2);
}

/*! Runs refine(d) for every direction d selected in the settings, announced and indented;
	a direction with an empty range is skipped with a message. */
template <typename F>
void forEachSelectedDirection(const DiscretiserSettings & s, WorkingGrid & w, F refine) {
	for (int d = 0; d < 3; ++d) {
		// Bit d stands for direction d: a mask of 5 (1 + 4) selects X and Z and leaves out Y.
		if (!(s.m_directions & (1 << d)))
			continue;
		if (w.low(d) > w.high(d)) {
			skipMessage(d);
			continue;
		}
		startMessage(d);
		ZEK::MessageIndentor indentDirection;
		refine(d);
	}
}

/*! Runs f and rethrows any failure with the mode's message added. */
template <typename F>
void guarded(const char * message, F f) {
	try {
		f();
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, message, FUNC_ID);
	}
	catch (std::exception & ex) {
		// Standard library failures, such as the out_of_range of x.at(i) in equidistantMode, leave
		// as ZEK::Exception too.
		throw ZEK::Exception(ex, ZEK::MessageFormatter(message), FUNC_ID);
	}
}


void automaticMode(DiscretiserSettings & s, WorkingGrid & w) {
	progress("Running in auto-discretization mode\n", 2);
	ZEK::MessageIndentor indent;
	guarded("Error during auto-discretization.", [&]() {
		forEachSelectedDirection(s, w, [&](int d) {
			KORVINA::Disc::autoDisc(w.grid, w.steps(0), w.steps(1), w.steps(2), w.assignments, 1 << d, w.range,
				s.m_minimum[d], s.m_maximum[d], s.m_stretch[d], true);
			progress(ZEK::MessageFormatter("Discretization range after discretization step: %1\n")
				.arg(w.range.formattedString()), 2);
			progress("Updating assignment grid...\n", 1);
			// autoDisc takes w.grid as input for the next direction, so the grid must match the
			// new step counts first. After X goes from 1 to 7 steps, a stale grid would still be
			// one column wide.
			w.updateGrid(s.m_project.m_materials.m_materials);
		});
	});
}


// Refines x steps only, column by column. The target width is an equal share of each column, one
// common width for the whole range, or the closest even split to m_d.
void equidistantMode(DiscretiserSettings & s, WorkingGrid & w) {
	guarded("Error during equidistant discretization.", [&]() {
		std::vector<double> & x = w.steps(0);
		double d = s.m_d;
		// A count for the whole range becomes one common width: columns of 0.2 and 0.1 with m_n =
		// 3 give d = 0.1. The sum is taken before the loop below changes the steps.
		if (s.m_useCount) {
			double sum = 0;
			for (unsigned int i = w.range.m_left; i <= w.range.m_right && i < x.size(); ++i)
				sum += x[i];
			d = sum / s.m_n;
		}
		if (!(s.m_directions & 1))
			return;
		if (w.range.m_left > w.range.m_right) {
			skipMessage(0);
			return;
		}
		startMessage(0);
		ZEK::MessageIndentor indent;
		unsigned int shift = 0;
		// c counts the columns as they were before refinement, and shift adds the steps gained so
		// far. m_right must stay fixed meanwhile, or the loop would run on into columns it has
		// just created.
		for (unsigned int c = w.range.m_left; c <= w.range.m_right; ++c) {
			const unsigned int i = c + shift;
			const double width = x.at(i);
			double target;
			if (s.m_perElement)
				target = width / s.m_n;
			else if (s.m_useCount)
				target = d;
			else {
				// Rounds to the nearest number of parts, at least one: width 0.2 with d = 0.03
				// gives floor(6.67 + 0.5) = 7 parts of 0.028571, while width 0.01 gives
				// floor(0.83) = 0, raised to 1, so the column stays whole.
				const double m = std::max(1.0, std::floor(width / d + 0.5));
				target = width / m;
			}
			KORVINA::Range column;
			column.set(i, 0, 0, i, 0, 0);
			KORVINA::Disc::discretizeRange(w.steps(0), w.steps(1), w.steps(2), w.assignments, 1, column,
				true, 0, target, 0, 0, false);
			// discretizeRange leaves the refined extent in column: a first column split into 7
			// comes back as 0..6, shift becomes 6, and the second original column is found at
			// index 7.
			shift += column.m_right - column.m_left;
		}
		// the range follows the refinement, so that the statistics cover the refined columns
		w.range.m_right += shift;
	});
}


void variableMode(DiscretiserSettings & s, WorkingGrid & w) {
	guarded("Error during variable discretization.", [&]() {
		forEachSelectedDirection(s, w, [&](int d) {
			// every element of the (merged) selection is refined on its own, later ones at their
			// shifted index
			unsigned int shift = 0;
			for (unsigned int c = w.low(d); c <= w.high(d); ++c) {
				const unsigned int i = c + shift;
				KORVINA::Range element;
				element.set(0, 0, 0, 0, 0, 0);
				unsigned int * lo[3] = { &element.m_left, &element.m_bottom, &element.m_back };
				unsigned int * hi[3] = { &element.m_right, &element.m_top, &element.m_front };
				*lo[d] = i;
				*hi[d] = i;
				KORVINA::Disc::discretizeRange(w.steps(0), w.steps(1), w.steps(2), w.assignments, 1 << d, element,
					false, s.m_discMode[d], s.m_minimum[d], s.m_maximum[d], s.m_stretch[d], false);
				shift += *hi[d] - *lo[d];
			}
			// Added only after the loop, whose condition reads this same bound. A range 0..1 whose
			// elements become 4 and 3 steps gets shift 3 + 2 = 5 and ends as 0..6.
			w.high(d) += shift;
		});
	});
}


/*! Smallest and largest step of the indices low..high (largest double and 0 for none). */
void minMax(const std::vector<double> & steps, unsigned int low, unsigned int high, double & mn, double & mx) {
	mn = std::numeric_limits<double>::max();
	mx = 0;
	for (std::size_t i = low; i <= high && i < steps.size(); ++i) {
		mn = std::min(mn, steps[i]);
		mx = std::max(mx, steps[i]);
	}
}


void statistics(DiscretiserSettings & s, WorkingGrid & w) {
	progress("Grid successfully discretised, updating assignment grid and counting elements...\n", 1);
	// The equidistant and variable modes do not rebuild the grid themselves, so without this call
	// the count would use the old steps.
	w.updateGrid(s.m_project.m_materials.m_materials);
	const std::size_t all = static_cast<std::size_t>(w.grid.xSize()) * w.grid.ySize() * w.grid.zSize();
	std::size_t used = 0;
	for (unsigned int z = 0; z < w.grid.zSize(); ++z)
		for (unsigned int y = 0; y < w.grid.ySize(); ++y)
			for (unsigned int x = 0; x < w.grid.xSize(); ++x)
				if (w.grid[z][y][x].m_material != nullptr)
					++used;
	progress(ZEK::MessageFormatter("  Elements (all/used): %1/%2\n").arg(all).arg(used), 1);

	double mn[3], mx[3];
	for (int d = 0; d < 3; ++d)
		minMax(w.steps(d), w.low(d), w.high(d), mn[d], mx[d]);
	progress("Min/Max element dimensions in discretisation range:\n", 1);
	progress(ZEK::MessageFormatter("  min: %1/%2/%3\n").arg(mn[0]).arg(mn[1]).arg(mn[2]), 1);
	progress(ZEK::MessageFormatter("  max: %1/%2/%3\n").arg(mx[0]).arg(mx[1]).arg(mx[2]), 1);

	// An empty vector is passed as 0..0 because size() - 1 would wrap around; minMax then visits
	// nothing.
	for (int d = 0; d < 3; ++d)
		minMax(w.steps(d), 0, w.steps(d).empty() ? 0 : static_cast<unsigned int>(w.steps(d).size() - 1), mn[d], mx[d]);
	progress("Min/Max element dimensions in entire grid:\n", 1);
	progress(ZEK::MessageFormatter("  min: %1/%2/%3\n").arg(mn[0]).arg(mn[1]).arg(mn[2]), 1);
	progress(ZEK::MessageFormatter("  max: %1/%2/%3\n").arg(mx[0]).arg(mx[1]).arg(mx[2]), 1);
}

} // namespace


GridRegeneration::result_t GridRegeneration::run(DiscretiserSettings & s) {
	WorkingGrid w;
	w.disc = s.m_project.m_disc;
	w.assignments = s.m_project.m_assignments.m_assignments;
	w.range = s.m_selection;
	const std::vector<KORVINA::MaterialReference> & materials = s.m_project.m_materials.m_materials;

	try {
		progress("Updating assignment grid...\n", 1);
		w.updateGrid(materials);
		KORVINA::Disc::removeDiscretization(w.grid, w.steps(0), w.steps(1), w.steps(2), w.assignments,
			s.m_directions, w.range);
		progress(ZEK::MessageFormatter("Discretization range after removal of existing grid: %1\n")
			.arg(w.range.formattedString()), 2);
		// Removal can change the step counts and the assignments, so the grid built for it no
		// longer fits.
		w.updateGrid(materials);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		ZEK::postMessage("Error while trying to update grid before actual discretisation takes place.",
			ZEK::MessageType::Error, FUNC_ID, -1);
		return R_PreparationFailed;
	}

	progress("Discretising now...\n", 1);
	// A failing mode is not caught here: its ZEK::Exception goes on to the caller of run, with the
	// project neither changed nor written.
	switch (s.m_mode) {
		case DiscretiserSettings::M_Automatic	: automaticMode(s, w); break;
		case DiscretiserSettings::M_Equidistant	: equidistantMode(s, w); break;
		case DiscretiserSettings::M_Variable	: variableMode(s, w); break;
	}

	statistics(s, w);

	// the solver's own rule: a grid it would refuse is not written
	const std::string problem = w.disc.cellWidthProblem();
	if (!problem.empty()) {
		ZEK::postMessage("Invalid discretization found in section 'Discretization', " + problem, ZEK::MessageType::Error,
			FUNC_ID, -1);
		ZEK::postMessage("The refined grid is not written, the project is left unchanged.", ZEK::MessageType::Error,
			FUNC_ID, -1);
		return R_CellTooSmall;
	}

	// From here on the project in memory holds the refined grid, even if writing then fails and
	// R_WriteFailed is returned.
	s.m_project.m_disc = w.disc;
	s.m_project.m_assignments.m_assignments = w.assignments;
	const std::string outputFile = s.m_outputFile.empty() ? s.m_projectFile : s.m_outputFile;
	progress(ZEK::MessageFormatter("Writing project to '%1'\n").arg(outputFile), 1);
	try {
		s.m_project.writeXML(outputFile, false);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		return R_WriteFailed;
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, FUNC_ID, -1);
		return R_WriteFailed;
	}
	return R_Written;
}

} // namespace CMD
